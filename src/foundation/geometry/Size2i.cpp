/*
 * Stores a size behind a version word and takes it back only when the version matches and both
 * numbers could be read.
 */
#include "foundation/geometry/Size2i.h"

#include "foundation/io/FileStream.h"

bool CSize2i::Write(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteInt(m_nCX);
  fs.WriteInt(m_nCY);
  return true;
}

void CSize2i::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return;
  int32_t cx = 0;
  int32_t cy = 0;
  if (!fs.ReadInt(cx) || !fs.ReadInt(cy)) return;
  m_nCX = cx;
  m_nCY = cy;
}
