#include "army/Army.h"

#include <cstdio>
#include <cstring>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"

bool CArmy::LoadUnitTypeTable() {
  char path[256];
  std::memset(path, 0, sizeof path);
  std::snprintf(path, sizeof path, "%sData\\bttl\\civ_unittype_data.udb", FILE_GetVariantFolder());
  CFileStream fs;
  if (!fs.Open(path, "rb")) return false;
  for (int i = 0; i < UNIT_TYPE_TABLE_SIZE; ++i) {
    if (!m_aUnitTypeData[i].Read(fs)) {
      LogMessage(LOG_ERROR,
                 "CArmy::LoadUnitTypeTable - record %d of %s unreadable, table not used\n", i,
                 path);
      for (CUnitTypeData& record : m_aUnitTypeData) record = CUnitTypeData();
      return false;
    }
  }
  return true;
}
