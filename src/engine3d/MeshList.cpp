/*
 * Keeps meshes and mesh instances in pointer lists that are searched by id, and moves whole mesh
 * lists to and from a stream. Reading goes through temporary owners and reaches the list only once
 * every record has been read. Ownership is by convention: deletion happens only where a caller
 * passes bDelete. Null nodes are tolerated throughout, as lookups, writing and sorting test for
 * them.
 */
#include "engine3d/MeshList.h"

#include <memory>
#include <vector>

#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MyDXMesh.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

constexpr int32_t kSingleMeshVersion = 1;
constexpr int32_t kMeshListVersion = 20001;
// The smallest ".mmf" record: seven int32, the flag byte, texture-coordinate count and id.
constexpr uint64_t kMinMeshBytes = 7 * 4 + 1 + 2 * 4;

// Searches by id but removes by pointer value: all nodes holding the found object go, while a
// different object with the same id stays. Unlinking comes before the delete, so no node is left
// pointing at freed memory.
template <class T, class GetID>
bool RemoveFirstWithID(std::list<T*>& lst, int32_t nID, bool bDelete, GetID getID) {
  T* pFound = nullptr;
  for (T* p : lst)
    if (p && getID(*p) == nID) {
      pFound = p;
      break;
    }
  if (!pFound) return false;
  lst.remove(pFound);
  if (bDelete) delete pFound;
  return true;
}

// The mesh created for each record of a mesh list.
std::unique_ptr<CMesh> NewMesh() {
  return std::unique_ptr<CMesh>(NewEngineMesh());
}

}  // namespace

void CMeshList::Clear(bool bDelete) {
  if (bDelete) {
    // A mesh held by several nodes is deleted once.
    std::vector<CMesh*> deleted;
    for (CMesh*& p : m_lstMeshes) {
      CMesh* pMesh = p;
      // Emptied ahead of the delete, so this node no longer refers to the mesh while its
      // destructor runs.
      p = nullptr;
      if (!pMesh) continue;
      bool bSeen = false;
      for (CMesh* q : deleted) bSeen = bSeen || q == pMesh;
      if (bSeen) continue;
      deleted.push_back(pMesh);
      delete pMesh;
    }
  }
  m_lstMeshes.clear();
}

CMesh* CMeshList::FindByID(int32_t nID) const {
  for (CMesh* p : m_lstMeshes)
    if (p && p->m_nMeshID == nID) return p;
  return nullptr;
}

bool CMeshList::Remove(int32_t nID, bool bDelete) {
  return RemoveFirstWithID(m_lstMeshes, nID, bDelete, [](const CMesh& m) { return m.m_nMeshID; });
}

bool CMeshList::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_WARNING, "CMeshList::Read - no mesh list record\n");
    return false;
  }
  // Owns the new meshes until the end, so an early return deletes them and leaves m_lstMeshes as
  // it was.
  std::vector<std::unique_ptr<CMesh>> meshes;
  if (nVersion == kSingleMeshVersion) {
    // The mesh record begins with this same word.
    fs.SeekRelative(-4);
    auto pMesh = NewMesh();
    if (!pMesh->Read(fs)) {
      LogMessage(LOG_WARNING, "CMeshList::Read - the mesh is damaged\n");
      return false;
    }
    pMesh->SetMeshID(0);
    pMesh->SetMaterialTextureID(0, 0);
    meshes.push_back(std::move(pMesh));
  } else if (nVersion == kMeshListVersion) {
    int32_t nCount = 0;
    // Refuses an impossible count before anything is allocated: 100 meshes need at least 100 * 37
    // = 3700 remaining bytes. The 64-bit product cannot overflow. A negative count skips the size
    // test and the loop, so it reads as an empty list.
    if (!fs.ReadInt(nCount) ||
        (nCount > 0 && static_cast<uint64_t>(nCount) * kMinMeshBytes > fs.GetRemaining())) {
      LogMessage(LOG_WARNING, "CMeshList::Read - the mesh count does not fit the file\n");
      return false;
    }
    for (int32_t i = 0; i < nCount; ++i) {
      auto pMesh = NewMesh();
      if (!pMesh->Read(fs)) {
        LogMessage(LOG_WARNING, "CMeshList::Read - mesh %d of %d is damaged\n", i, nCount);
        return false;
      }
      meshes.push_back(std::move(pMesh));
    }
  } else {
    LogMessage(LOG_WARNING, "CMeshList::Read - unknown mesh list version %d\n", nVersion);
    return false;
  }
  for (auto& pMesh : meshes) m_lstMeshes.push_back(pMesh.release());
  return true;
}

bool CMeshList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(kMeshListVersion);
  int32_t count = 0;
  // Null nodes are not written, so they must not be counted, or a reader would expect more records
  // than follow.
  for (const CMesh* p : m_lstMeshes) count += p ? 1 : 0;
  ok = fs.WriteInt(count) && ok;
  for (const CMesh* p : m_lstMeshes)
    if (p) ok = p->Write(fs) && ok;
  return ok;
}

CMeshInst* CMeshInstList::FindByID(int32_t nID) const {
  for (CMeshInst* p : m_lstInsts)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

bool CMeshInstList::Remove(int32_t nID, bool bDelete) {
  return RemoveFirstWithID(m_lstInsts, nID, bDelete, [](const CMeshInst& m) { return m.m_nID; });
}

// The parameter is a copy, so splicing its nodes over leaves the caller's list intact, even when a
// list is appended to itself.
void CMeshInstList::AppendAll(CMeshInstList lstOther) {
  m_lstInsts.splice(m_lstInsts.end(), lstOther.m_lstInsts);
}

void CMeshInstList::Sort() {
  // std::list::sort is a stable merge sort.
  m_lstInsts.sort([](const CMeshInst* a, const CMeshInst* b) {
    if (!a || !b) return !a && b;  // empty nodes first, in their order
    return b->IsAfter(*a);
  });
}
