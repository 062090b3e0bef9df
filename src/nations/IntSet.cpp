#include "nations/IntSet.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CIntSet::Write(CFileStream& fs) const {
  fs.WriteInt(2);
  fs.WriteInt(GetCount());
  for (int32_t v : m_setValues) fs.WriteInt(v);
  return true;
}

bool CIntSet::Read(CFileStream& fs) {
  RemoveAll();
  int32_t version = 0;
  int32_t count = 0;
  if (!fs.ReadInt(version)) return false;
  if (version != 1 && version != 2) {
    LogMessage(LOG_ERROR, "CIntSet::Read - unknown version (%d)\n", version);
    return false;
  }
  if (!fs.ReadInt(count)) return false;
  if (count < 0 || static_cast<uint32_t>(count) > fs.GetRemaining() / 4) {
    LogMessage(LOG_ERROR, "CIntSet::Read - count %d beyond the bytes left\n", count);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t v = 0;
    if (!fs.ReadInt(v)) {
      RemoveAll();
      return false;
    }
    m_setValues.insert(v);
  }
  return true;
}

std::string CIntSet::DescribeValue() const {
  std::string s;
  for (int32_t n : m_setValues) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}
