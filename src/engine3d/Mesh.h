// The engine's triangle mesh: one face list and texture-coordinate list shared by one or more
// animation frames, each a full set of positions and normals. Loaded from Wavefront OBJ text
// (one file per frame) or from the engine's binary ".mmf" record, which this class writes too.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine3d/Face.h"
#include "engine3d/FrameData.h"
#include "engine3d/Material.h"
#include "engine3d/Vector2f.h"

class CFileStream;

// Faces drawn with one material: indices into the mesh's faces and a material that the group
// does not own (null: the mesh's own material).
struct CFaceGroup {
  std::vector<int32_t> m_anFaces;
  CMaterial* m_pMaterial = nullptr;
};

class CMesh {
 public:
  CMesh();
  virtual ~CMesh();
  CMesh(const CMesh&) = delete;
  CMesh& operator=(const CMesh&) = delete;

  // By the exact last three letters of the path: "obj" loads one frame through CObjLoader (the
  // frame list must already hold the index), "mmf" reads the whole mesh from the file (the frame
  // index is not used). Another ending is logged and refused. A missing or damaged ".mmf" file
  // leaves an empty mesh and answers false. The third argument is not used.
  [[nodiscard]] virtual bool LoadFrame(const char* pszPath, int32_t nFrame, int32_t nUnused);
  // The ".mmf" record. A record whose version is not 1, whose counts are negative or larger than
  // the file, whose frames or faces are damaged, or whose faces point outside the frames or
  // texture coordinates is refused (logged) and leaves an empty mesh.
  [[nodiscard]] virtual bool Read(CFileStream& fs);
  // Writes the ".mmf" record; an empty frame slot is written as a frame without positions (and
  // read back as an empty slot), a mesh without material writes the untextured id -1.
  virtual bool Write(CFileStream& fs) const;

  // Given the path of frame 0, whose name ends in two digits and ".obj", and k from 2 to 11:
  // loads frames k-1 down to 1 from the same stem with "%02d.obj" through LoadFrame. Another k
  // does nothing. True when every frame loaded.
  [[nodiscard]] bool LoadNumberedFrames(const char* pszPath, int32_t k);

  // n empty frame slots (the old frames are deleted).
  void SetFrameCount(int32_t n);
  // Deletes frames, faces and texture coordinates, zeroes the counts, leaves no face group and no
  // material; the mesh id becomes -1 only with bResetID.
  void Reset(bool bResetID);
  // n zeroed texture coordinates in place of the old ones.
  void SetTexCoordCount(int32_t n);
  bool HasFrames() const { return m_nFrameCount > 0; }

  void SetMeshID(int32_t nID) { m_nMeshID = nID; }
  int32_t GetMaterialCount() const { return static_cast<int32_t>(m_aMaterials.size()); }
  // Null for an index outside the materials.
  CMaterial* GetMaterial(int32_t nIndex);
  const CMaterial* GetMaterial(int32_t nIndex) const;
  // -1 for an index outside the materials.
  int32_t GetMaterialTextureID(int32_t nIndex) const;
  // Ignored for an index outside the materials.
  void SetMaterialTextureID(int32_t nTextureID, int32_t nIndex);

  // The frame at an index, null for an empty slot or an index outside the list.
  CFrameData* GetFrame(int32_t nIndex) const;
  // Whether every face's indices lie inside every frame (positions and normals) and the texture
  // coordinates.
  bool AreFacesValid() const;

  std::vector<CFaceGroup> m_aFaceGroups;
  std::vector<std::unique_ptr<CFrameData>> m_apFrames;  // owned; a slot may be empty
  std::vector<CFace> m_pFaces;                          // m_nFaceCount faces
  std::vector<CVector2f> m_pTexCoords;                  // the texture coordinates (u, v)
  bool m_bMeshFlag = true;
  std::deque<CMaterial> m_aMaterials;  // a deque, so face groups may point into it
  int32_t m_nFaceCount = 0;
  int32_t m_nMeshID = -1;
  int32_t m_nVertexCount = 0;
  int32_t m_nNormalCount = 0;
  int32_t m_nTexCoordCount = -1;  // 0 after a reset
  int32_t m_nFrameCount = 0;
  int32_t m_nMeshValue = 0;
  // Unique to this mesh's geometry: given at construction and again whenever the frames, faces
  // or texture coordinates are built anew (loading, SetFrameCount, Reset), so that what a
  // renderer keeps of the geometry (display lists) knows when it is stale. Whoever changes the
  // geometry in place otherwise calls NewGeometryStamp for it.
  uint64_t m_nGeometryStamp;
  static uint64_t NewGeometryStamp();

 private:
  [[nodiscard]] bool ReadRecord(CFileStream& fs);
  // One group of all faces in order, without material.
  void MakeSingleFaceGroup();

  friend class CObjLoader;
};
