#include "engine3d/FrameData.h"

#include <algorithm>

#include "engine3d/Geometry3f.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
// The versions of the frame record, and the oldest one still read.
constexpr int32_t FRAME_OLDEST_RECORD_VERSION = 1;
// Version 2 stopped storing the box and the byte after the arrays.
constexpr int32_t FRAME_V2_NO_STORED_BOX = 2;
constexpr int32_t FRAME_RECORD_VERSION = 2;
static_assert(FRAME_OLDEST_RECORD_VERSION < FRAME_V2_NO_STORED_BOX);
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

template <class Io, class Self>
void CFrameData::Transfer(Io& io, Self& frame, int32_t nVersion) {
  // The counts written are those of the arrays, so the record always agrees with itself.
  int32_t nNormals = static_cast<int32_t>(frame.m_pNormals.size());
  int32_t nVertices = static_cast<int32_t>(frame.m_pVertices.size());
  io.Count(nNormals, sizeof(CVector3f), "normal count");
  io.Count(nVertices, sizeof(CVector3f), "vertex count");
  io.ValueBlock(frame.m_pNormals, static_cast<size_t>(nNormals), "normals");
  io.ValueBlock(frame.m_pVertices, static_cast<size_t>(nVertices), "positions");
  if (nVersion < FRAME_V2_NO_STORED_BOX) {
    io.Value(frame.m_vMax, "box maximum");
    io.Value(frame.m_vMin, "box minimum");
    uint8_t byValid = 0;
    io.Value(byValid, "box flag");
  }
}

bool CFrameData::Read(CFileStream& fs) {
  Clear();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion < FRAME_OLDEST_RECORD_VERSION ||
      nVersion > FRAME_RECORD_VERSION)
    return false;
  CRecordReader io(fs);
  Transfer(io, *this, nVersion);
  if (!io.Ok()) {
    Clear();
    return false;
  }
  m_nNormalCount = static_cast<int32_t>(m_pNormals.size());
  m_nVertexCount = static_cast<int32_t>(m_pVertices.size());
  // The stored box is not trusted, whatever the byte says.
  m_bBoundsValid = false;
  return true;
}

bool CFrameData::Write(CFileStream& fs) const {
  fs.WriteInt(FRAME_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, *this, FRAME_RECORD_VERSION);
  return !fs.HasError();
}

void CFrameData::ComputeBounds(int32_t n) {
  // With n of 0 the box becomes zero and still counts as valid.
  n = std::clamp(n, 0, static_cast<int32_t>(m_pVertices.size()));
  ComputeAxisAlignedBox(m_pVertices.data(), n, m_vMin, m_vMax);
  m_bBoundsValid = true;
}
