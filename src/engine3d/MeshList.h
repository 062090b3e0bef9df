// Lists of meshes and of mesh instances by pointer, in insertion order; neither deletes its
// elements when it is destroyed. The same pointer may be held more than once.
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CMesh;
class CMeshInst;

class CMeshList {
 public:
  CMeshList() = default;
  virtual ~CMeshList() = default;

  // Deletes every mesh when asked (once per node), then empties the list.
  void Clear(bool bDelete);
  // The first mesh with the id, or null.
  CMesh* FindByID(int32_t nID) const;
  // Takes out every node of the first mesh with the id and deletes it when asked; false when no
  // mesh has the id.
  bool Remove(int32_t nID, bool bDelete);
  void Append(CMesh* pMesh) { m_lstMeshes.push_back(pMesh); }
  // Appends the meshes of a mesh-list stream: version 1 (one ".mmf" record, which begins with
  // that same version word; the mesh gets id 0 and texture id 0) or 20001 (an int32 count, then
  // that many ".mmf" records). Another version is refused with nothing appended; so is a stream
  // with a damaged mesh, whose meshes are all deleted again. The meshes belong to the caller.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Version 20001, the count, then each mesh's ".mmf" record. True when every byte was written.
  bool Write(CFileStream& fs) const;

  std::list<CMesh*> m_lstMeshes;
};

class CMeshInstList {
 public:
  CMeshInstList() = default;
  virtual ~CMeshInstList() = default;

  // The first instance with the id, or null.
  CMeshInst* FindByID(int32_t nID) const;
  // As CMeshList::Remove.
  bool Remove(int32_t nID, bool bDelete);
  void Append(CMeshInst* pInst) { m_lstInsts.push_back(pInst); }
  // Appends the pointers of the copy in its order.
  void AppendAll(CMeshInstList lstOther);
  // Stable sort into the instance order: a goes before b when b is after a (CMeshInst::IsAfter).
  void Sort();

  std::list<CMeshInst*> m_lstInsts;
};
