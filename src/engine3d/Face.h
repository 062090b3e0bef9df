// One triangle of a mesh: vertex, normal and texture-coordinate indices of its three corners.
#pragma once

#include <cstdint>

class CFileStream;
class CMesh;

class CFace {
 public:
  CFace() = default;
  virtual ~CFace() = default;
  CFace(const CFace&) = default;
  CFace& operator=(const CFace&) = default;

  // The face record of the ".mmf" file. Written: int32 3, then per corner the vertex, normal and
  // texture-coordinate index. Older records with a leading 1 or 2 are read too: int32 (ignored),
  // int32 corner count k (at least 3), for a leading 1 one more int32 (ignored), then k index
  // triples of which the first three are kept. Another leading value, a corner count below 3 or
  // a record longer than the file is refused (the face is then left as it was).
  [[nodiscard]] bool Read(CFileStream& fs);
  bool Write(CFileStream& fs) const;

  // Whether the indices fit arrays of these sizes; a texture-coordinate index of -1 means the
  // face has none (meshes without texture coordinates).
  bool FitsCounts(int32_t nVertexCount, int32_t nNormalCount, int32_t nTexCoordCount) const;

  CMesh* m_pMesh = nullptr;  // the owning mesh, not owned
  int32_t m_anVertex[3] = {0, 0, 0};
  int32_t m_anNormal[3] = {0, 0, 0};
  int32_t m_anTexCoord[3] = {0, 0, 0};
};
