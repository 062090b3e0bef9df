// Small checked reads shared by the battlefield's record readers: each answers false, having
// changed nothing it was given, when the bytes left cannot hold what it reads.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/io/FileStream.h"

// A heading record (version 1: a 16-direction index; 2: float degrees; another version is its
// version word alone and leaves the heading as it was). A heading no writer stores is refused.
inline bool ReadOrientationRecord(CFileStream& fs, COrientation& heading) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  fs.SeekRelative(-4);
  if ((version == 1 || version == 2) && fs.GetRemaining() < 8) return false;
  return heading.Read(fs);
}

// A count read from the file that must be 0 or more and whose elements, each at least
// nLeastBytes long, must fit the bytes left.
inline bool ReadCount(CFileStream& fs, int32_t& count, uint64_t nLeastBytes) {
  int32_t n = 0;
  if (!fs.ReadInt(n) || n < 0 || static_cast<uint64_t>(n) * nLeastBytes > fs.GetRemaining())
    return false;
  count = n;
  return true;
}
