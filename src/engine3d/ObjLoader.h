// Reads one animation frame of a mesh from a Wavefront OBJ text file: positions ("v"), normals
// ("vn"), texture coordinates ("vt") and triangles ("f"); every other line (comments, groups,
// material libraries and names, smoothing) is passed over. Animated meshes load one file per
// frame into the same mesh and keep the faces of the first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/Face.h"
#include "engine3d/Vector2f.h"
#include "engine3d/Vector3f.h"
#include "foundation/io/FileStream.h"

class CMesh;

class CObjLoader {
 public:
  CObjLoader() = default;
  CObjLoader(const CObjLoader&) = delete;
  CObjLoader& operator=(const CObjLoader&) = delete;

  // Reads the file into the frame of the mesh (the frame list must already hold the index) and
  // leaves the mesh one material and one face group of all faces. False, the mesh unchanged,
  // when the file cannot be opened, the frame index is outside the frame list, or the file does
  // not fit the mesh: a face index outside the positions, normals or texture coordinates read,
  // or, for a later frame, another number of positions than the mesh's.
  [[nodiscard]] bool LoadObj(CMesh* pMesh, int32_t nFrame, const char* pszPath);
  // Reads the open file and, when what was read fits the mesh, moves it in (FillInMeshInfo).
  [[nodiscard]] bool ReadObjFile(CMesh* pMesh, int32_t nFrame);
  void FillInMeshInfo(CMesh* pMesh, int32_t nFrame);
  // Vertex normals from the faces when the file had none: the mean of the right-hand normals
  // (p1 - p0) x (p2 - p1) of the faces at the vertex, negated and made unit; the faces' normal
  // indices become their vertex indices.
  void ComputeNormals(CMesh* pMesh, int32_t nFrame);

 private:
  void ParseLine(const char* pszLine);
  // Whether the faces the mesh will have after the load fit the frames it will have.
  bool FitsMesh(const CMesh& mesh, int32_t nFrame) const;
  void ClearLists();

  std::vector<CVector3f> m_aVertices;
  std::vector<CVector3f> m_aNormals;
  std::vector<CFace> m_apFaces;
  // Per face read: whether its line gave texture-coordinate indices.
  std::vector<bool> m_abFaceHasTexCoords;
  std::vector<CVector2f> m_aTexCoords;
  bool m_bHasNormals = false;
  bool m_bHasTexCoords = false;
  bool m_bHasFaces = false;
  CFileStream m_file;
  std::string m_strPath;
};
