/*
 * Stores a frame as two raw arrays and derives its box on demand. Read empties the frame, checks
 * the counts against the bytes left, fills both arrays and only then sets the counts; a failure
 * empties it again. After a read the box counts as stale until ComputeBounds runs.
 */
#include "engine3d/FrameData.h"

#include <algorithm>

#include "engine3d/Geometry3f.h"
#include "foundation/io/FileStream.h"

namespace {
constexpr int32_t kFrameVersion = 2;
constexpr int32_t kOldFrameVersion = 1;
// The box (six floats) and a byte that old records keep after the arrays.
constexpr uint64_t kOldFrameTail = 6 * 4 + 1;
// The arrays are read and written as raw bytes at 12 per vector, so the vector may hold no
// padding.
static_assert(sizeof(CVector3f) == 12);
}  // namespace

// The counts are declared before the arrays and so initialised first, which lets the arrays be
// sized from the clamped values.
CFrameData::CFrameData(int32_t nVertexCount, int32_t nNormalCount)
    : m_nVertexCount(std::max(nVertexCount, 0)),
      m_nNormalCount(std::max(nNormalCount, 0)),
      m_pVertices(static_cast<size_t>(m_nVertexCount)),
      m_pNormals(static_cast<size_t>(m_nNormalCount)) {}

void CFrameData::Clear() {
  m_nVertexCount = m_nNormalCount = 0;
  m_pVertices.clear();
  m_pNormals.clear();
  m_bBoundsValid = false;
}

bool CFrameData::Read(CFileStream& fs) {
  Clear();
  int32_t nVersion = 0, nNormals = 0, nVertices = 0;
  if (!fs.ReadInt(nVersion) || (nVersion != kFrameVersion && nVersion != kOldFrameVersion))
    return false;
  if (!fs.ReadInt(nNormals) || !fs.ReadInt(nVertices) || nNormals < 0 || nVertices < 0)
    return false;
  // For 10 normals and 20 vertices this is 360 bytes, or 385 for version 1; checking it before the
  // resize keeps a damaged count from asking for huge arrays.
  uint64_t need = (static_cast<uint64_t>(nNormals) + static_cast<uint64_t>(nVertices)) * 12;
  if (nVersion == kOldFrameVersion) need += kOldFrameTail;
  if (need > fs.GetRemaining()) return false;
  m_pNormals.resize(static_cast<size_t>(nNormals));
  m_pVertices.resize(static_cast<size_t>(nVertices));
  if (!fs.Read(m_pNormals.data(), m_pNormals.size() * 12) ||
      !fs.Read(m_pVertices.data(), m_pVertices.size() * 12)) {
    Clear();
    return false;
  }
  if (nVersion == kOldFrameVersion) {
    uint8_t byValid = 0;
    if (!fs.ReadValue(m_vMax) || !fs.ReadValue(m_vMin) || !fs.ReadValue(byValid)) {
      Clear();
      return false;
    }
  }
  m_nNormalCount = nNormals;
  m_nVertexCount = nVertices;
  // The stored box is not trusted, whatever the byte says.
  m_bBoundsValid = false;
  return true;
}

bool CFrameData::Write(CFileStream& fs) const {
  // The counts written are those of the arrays, so the record always agrees with itself.
  return fs.WriteInt(kFrameVersion) && fs.WriteInt(static_cast<int32_t>(m_pNormals.size())) &&
         fs.WriteInt(static_cast<int32_t>(m_pVertices.size())) &&
         fs.Write(m_pNormals.data(), m_pNormals.size() * 12) &&
         fs.Write(m_pVertices.data(), m_pVertices.size() * 12);
}

void CFrameData::ComputeBounds(int32_t n) {
  // With n of 0 the box becomes zero and still counts as valid.
  n = std::clamp(n, 0, static_cast<int32_t>(m_pVertices.size()));
  ComputeAxisAlignedBox(m_pVertices.data(), n, m_vMin, m_vMax);
  m_bBoundsValid = true;
}
