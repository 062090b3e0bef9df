/*
 * Moves one triangle between the file and three index arrays, interleaved per corner in the file
 * and split by kind in memory. Read does not check the indices; FitsCounts does that once the
 * array sizes are known.
 */
#include "engine3d/Face.h"

#include "foundation/io/FileStream.h"

namespace {
constexpr int32_t kFaceVersion = 3;
}

bool CFace::Read(CFileStream& fs) {
  int32_t nLead = 0;
  if (!fs.ReadInt(nLead)) return false;
  int32_t a[9];
  if (nLead == kFaceVersion) {
    if (!fs.ReadValue(a)) return false;
  } else if (nLead == 1 || nLead == 2) {
    int32_t nIgnored = 0, nCorners = 0;
    if (!fs.ReadInt(nIgnored) || !fs.ReadInt(nCorners)) return false;
    if (nLead == 1 && !fs.ReadInt(nIgnored)) return false;
    // Each corner takes three int32, 12 bytes; the 64-bit product cannot wrap.
    if (nCorners < 3 || static_cast<uint64_t>(nCorners) * 12 > fs.GetRemaining()) return false;
    if (!fs.ReadValue(a)) return false;
    // Consumes the corners past the third so the stream stops at the record's end; with k = 5 two
    // triples are skipped.
    for (int32_t i = 3; i < nCorners; ++i) {
      int32_t extra[3];
      if (!fs.ReadValue(extra)) return false;
    }
  } else {
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    m_anVertex[i] = a[3 * i];
    m_anNormal[i] = a[3 * i + 1];
    m_anTexCoord[i] = a[3 * i + 2];
  }
  return true;
}

bool CFace::Write(CFileStream& fs) const {
  int32_t a[10] = {kFaceVersion};
  for (int i = 0; i < 3; ++i) {
    a[1 + 3 * i] = m_anVertex[i];
    a[2 + 3 * i] = m_anNormal[i];
    a[3 + 3 * i] = m_anTexCoord[i];
  }
  return fs.WriteValue(a);
}

bool CFace::FitsCounts(int32_t nVertexCount, int32_t nNormalCount, int32_t nTexCoordCount) const {
  for (int i = 0; i < 3; ++i) {
    if (m_anVertex[i] < 0 || m_anVertex[i] >= nVertexCount) return false;
    if (m_anNormal[i] < 0 || m_anNormal[i] >= nNormalCount) return false;
    if (m_anTexCoord[i] < -1 || m_anTexCoord[i] >= nTexCoordCount) return false;
  }
  return true;
}
