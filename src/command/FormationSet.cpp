/*
 * Stores four formation lists as one unit, in a stream or a memory buffer. After a version number,
 * writing and reading both take the battalion, division, army and extra army lists in that order.
 * The set deletes its formations when destroyed, before each read and after a failed one.
 */
#include "command/FormationSet.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"

CFormationSet::~CFormationSet() { Clear(); }

void CFormationSet::Clear() {
  m_ArmyFormations.Clear(true);
  m_DivFormations.Clear(true);
  m_BattFormations.Clear(true);
  m_ExtraArmyFormations.Clear(true);
}

bool CFormationSet::Write(CFileStream& fs) {
  fs.WriteInt(FORMATION_SET_RECORD_VERSION);
  m_BattFormations.Write(fs);
  m_DivFormations.Write(fs);
  m_ArmyFormations.Write(fs);
  m_ExtraArmyFormations.Write(fs);
  return true;
}

bool CFormationSet::Read(CFileStream& fs) {
  Clear();
  int32_t version = 0;
  if (!fs.ReadInt(version) || (version != 1 && version != 2)) {
    LogMessage(LOG_WARNING, "CFormationSet::Read() - invalid version %d\n", version);
    return false;
  }
  bool ok = m_BattFormations.Read(fs) && m_DivFormations.Read(fs) && m_ArmyFormations.Read(fs);
  // A version 1 set ends before this list, which then stays empty from the Clear above.
  if (ok && version == 2) ok = m_ExtraArmyFormations.Read(fs);
  if (!ok) {
    LogMessage(LOG_WARNING, "CFormationSet::Read() - a formation list of the set is damaged\n");
    // Lists read before the damaged one are already filled, so they are emptied as well.
    Clear();
    return false;
  }
  return true;
}

int CFormationSet::GetSerializedSize() { return TempFile_GetSize(*this, "FS"); }

void CFormationSet::SaveToBuffer(void* pBuffer, int nSize) {
  TempFile_SaveToBuffer(*this, "FS", pBuffer, nSize);
}

bool CFormationSet::LoadFromBuffer(const void* pBuffer, int nSize) {
  return TempFile_LoadFromBuffer(*this, "FS", pBuffer, nSize);
}
