// One animation frame of a mesh: a full set of vertex positions and normals, and their box.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/Vector3f.h"

class CFileStream;

class CFrameData {
 public:
  CFrameData() = default;
  // Both arrays allocated and zeroed (negative counts count as 0), zero bounds.
  CFrameData(int32_t nVertexCount, int32_t nNormalCount);
  virtual ~CFrameData() = default;

  // The frame record: int32 version (2 written; 1 also read, with the box and a byte after the
  // arrays), int32 normal count, int32 vertex count, the normals, then the positions (three
  // floats each). Reading clears m_bBoundsValid. Another version, a negative count or arrays
  // longer than the file are refused; the frame is then empty.
  [[nodiscard]] virtual bool Read(CFileStream& fs);
  virtual bool Write(CFileStream& fs) const;

  // The box of the first n positions (at most the frame's own); sets m_bBoundsValid.
  void ComputeBounds(int32_t n);
  // The sizes of the arrays as they are (what indices may reach).
  int32_t GetPositionCount() const { return static_cast<int32_t>(m_pVertices.size()); }
  int32_t GetNormalCount() const { return static_cast<int32_t>(m_pNormals.size()); }

  int32_t m_nVertexCount = 0;
  int32_t m_nNormalCount = 0;
  std::vector<CVector3f> m_pVertices;  // m_nVertexCount positions
  std::vector<CVector3f> m_pNormals;   // m_nNormalCount normals
  CVector3f m_vMax;
  CVector3f m_vMin;
  bool m_bBoundsValid = false;

 private:
  void Clear();
  // The record's items after its version word, for reading (Self = CFrameData) and writing
  // (Self = const CFrameData).
  template <class Io, class Self>
  static void Transfer(Io& io, Self& frame, int32_t nVersion);
};
