/*
 * Keeps the meshes, mesh instances and billboards of a 3D scene and puts them in order for drawing
 * and picking. Meshes come first, because an instance looks its mesh up by id when it is made;
 * billboards likewise need their atlas beforehand. Adding or removing a static instance sets a
 * flag that PrepareForRendering uses up, so static lists are sorted only after a change.
 * Billboards take a separate path: CullBillboards fills the render array and its count, and one of
 * the two sorts then reorders just that many entries.
 */
#include "engine3d/3DScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MyDXMesh.h"
#include "engine3d/Plane3f.h"
#include "foundation/io/Log.h"

C3DScene::C3DScene() : m_apBillboardRender(new CBillboard*[BILLBOARD_RENDER_CAPACITY]()) {
  m_nType = SCENE_TYPE_3D;
}

// Only the first billboard map is emptied with deletion; the billboards of the second belong to
// someone else and must outlive or be freed apart from the scene.
C3DScene::~C3DScene() {
  m_Meshes.Clear(true);
  for (CMeshInstList* pList :
       {&m_StaticInsts0, &m_DynamicInsts0, &m_StaticInsts1, &m_DynamicInsts1}) {
    for (CMeshInst* pInst : pList->m_lstInsts) delete pInst;
    pList->m_lstInsts.clear();
  }
  for (CBillboardAtlas* pAtlas : m_lstAtlases) delete pAtlas;
  m_lstAtlases.clear();
  m_Billboards.DeleteAll(true);
  m_Billboards2.DeleteAll(false);
}

void C3DScene::PrepareForRendering() {
  if (m_bStaticListsNeedSorting) {
    m_StaticInsts0.Sort();
    m_StaticInsts1.Sort();
    m_bStaticListsNeedSorting = false;
  }
  m_DynamicInsts0.Sort();
  m_DynamicInsts1.Sort();
  BuildRenderList();
}

// ---- meshes ----

CMesh* C3DScene::NewMesh(int32_t nMeshID) {
  CMesh* pMesh = NewEngineMesh();
  pMesh->SetMeshID(nMeshID);
  m_Meshes.Append(pMesh);
  return pMesh;
}

// The extension is not searched for: the last four characters are dropped whatever they are.
// "data/mesh/tower.mmf" gives "/tower.mmf", ten characters, of which six stay, and the slash is
// turned, so the key is "\tower". A bare "tower.mmf" gives "tower" without the backslash, which is
// a different key. Names shorter than four characters give an empty key.
void C3DScene::GetMeshKey(const char* pszPath, char* pBuffer, int nSize) {
  if (!pBuffer || nSize <= 0) return;
  pBuffer[0] = 0;
  if (!pszPath) return;
  // Paths reach the scene with either separator; the key starts at the last one.
  const char* pStart = pszPath;
  for (const char* p = pszPath; *p; ++p)
    if (*p == '\\' || *p == '/') pStart = p;
  size_t n = std::strlen(pStart);
  // At most 256 characters are left after the extension goes, so the 264-byte buffers of the
  // callers hold every key with its end.
  if (n > 260) n = 260;
  n = n >= 4 ? n - 4 : 0;
  if (n >= static_cast<size_t>(nSize)) n = static_cast<size_t>(nSize) - 1;
  std::memcpy(pBuffer, pStart, n);
  pBuffer[n] = 0;
  if (pBuffer[0] == '/') pBuffer[0] = '\\';
}

// A failed load leaves both name maps as they were. The key has no folder in it, so files of the
// same name in different folders share one key.
bool C3DScene::LoadMesh(CMesh* pMesh, const char* pszPath, int32_t nFrame) {
  if (!pMesh || !pszPath) return false;
  if (!pMesh->LoadFrame(pszPath, nFrame, 0)) return false;
  char key[264];
  GetMeshKey(pszPath, key, sizeof(key));
  m_mapMeshNameToID.SetAt(key, pMesh->m_nMeshID);
  m_mapMeshIDToName.SetAt(pMesh->m_nMeshID, key);
  return true;
}

CMesh* C3DScene::GetMeshByFileName(const char* pszPath) {
  char key[264];
  GetMeshKey(pszPath, key, sizeof(key));
  int32_t nID = 0;
  if (!m_mapMeshNameToID.Lookup(key, nID)) return nullptr;
  return m_Meshes.FindByID(nID);
}

// Neither the name maps nor the instances that point at the mesh are updated here.
bool C3DScene::DeleteMesh(int32_t nMeshID, bool bDelete) {
  return m_Meshes.Remove(nMeshID, bDelete);
}

// ---- mesh instances ----

CMeshInst* C3DScene::NewMeshInst(int32_t nInstID, int32_t nMeshID, bool bStatic, bool bGroup1) {
  CMeshInst* pInst = new CMeshInst;
  pInst->m_pMesh = m_Meshes.FindByID(nMeshID);
  pInst->m_nID = nInstID;
  pInst->m_bStatic = bStatic;
  // An unknown mesh id still gives an instance, with no mesh and its default material. Otherwise
  // the instance gets its own copy of the mesh's first material, so changing it leaves the mesh
  // alone.
  if (pInst->m_pMesh && pInst->m_pMesh->GetMaterialCount() > 0)
    pInst->m_Material = *pInst->m_pMesh->GetMaterial(0);
  pInst->m_SavedMaterial = pInst->m_Material;
  // With static lists switched off, a static instance joins the moving ones but keeps its
  // m_bStatic mark.
  if (bStatic && m_bUseStaticLists) {
    (bGroup1 ? m_StaticInsts1 : m_StaticInsts0).Append(pInst);
    m_bStaticListsNeedSorting = true;
  } else {
    (bGroup1 ? m_DynamicInsts1 : m_DynamicInsts0).Append(pInst);
  }
  return pInst;
}

// The moving lists are searched first, and the first instance with the id wins; NewMeshInst does
// not check ids for duplicates.
CMeshInst* C3DScene::GetMeshInst(int32_t nInstID) {
  for (CMeshInstList* pList :
       {&m_DynamicInsts0, &m_DynamicInsts1, &m_StaticInsts0, &m_StaticInsts1})
    if (CMeshInst* pInst = pList->FindByID(nInstID)) return pInst;
  return nullptr;
}

bool C3DScene::DeleteMeshInst(int32_t nInstID, bool bDelete) {
  // The search stops at the first list that held the id, so one call takes the instance out of one
  // list only. MeshInstRemoved runs after the removal and gets just the id, as the instance may
  // already be deleted.
  if (m_StaticInsts0.Remove(nInstID, bDelete) || m_StaticInsts1.Remove(nInstID, bDelete)) {
    m_bStaticListsNeedSorting = true;
    MeshInstRemoved(nInstID);
    return true;
  }
  if (m_DynamicInsts0.Remove(nInstID, bDelete) || m_DynamicInsts1.Remove(nInstID, bDelete)) {
    MeshInstRemoved(nInstID);
    return true;
  }
  return false;
}

void C3DScene::CollectPickableMeshInsts(CMeshInstList& out) {
  // Only group 0 can be picked. When static lists are off, the moving list holds the static
  // instances too, so it is searched instead.
  const CMeshInstList& list = m_bUseStaticLists ? m_StaticInsts0 : m_DynamicInsts0;
  for (CMeshInst* pInst : list.m_lstInsts)
    if (pInst->m_bPickable) out.Append(pInst);
}

// A mesh is appended once for each pickable instance that uses it, not once overall.
void C3DScene::CollectPickableMeshes(CMeshList& out) {
  const CMeshInstList& list = m_bUseStaticLists ? m_StaticInsts0 : m_DynamicInsts0;
  for (CMeshInst* pInst : list.m_lstInsts)
    if (pInst->m_bPickable) out.Append(pInst->m_pMesh);
}

void C3DScene::CollectMeshInstsByMask(CMeshInstList& out, bool bPickableOnly, bool bFromDynamic,
                                      uint32_t dwMask) {
  // This choice overrides both the mask and bFromDynamic.
  if (bPickableOnly) {
    CollectPickableMeshInsts(out);
    return;
  }
  const CMeshInstList* pList = nullptr;
  if (bFromDynamic)
    pList = &m_DynamicInsts0;
  else if (m_bUseStaticLists)
    pList = &m_StaticInsts0;
  if (!pList) return;
  // One shared bit is enough: categories 4 match mask 6, while a mask of 0 collects nothing.
  for (CMeshInst* pInst : pList->m_lstInsts)
    if (pInst->m_dwPickCategories & dwMask) out.Append(pInst);
}

// ---- billboards ----

CBillboardAtlas* C3DScene::NewBillboardAtlas(int32_t nAtlasID, int32_t nTextureKeyBase,
                                             int32_t nTextureCount) {
  auto* pAtlas = new CBillboardAtlas(nAtlasID);
  pAtlas->m_nTextureKeyBase = nTextureKeyBase;
  pAtlas->m_nTextureCount = nTextureCount;
  m_lstAtlases.push_back(pAtlas);
  return pAtlas;
}

CBillboardAtlas* C3DScene::GetBillboardAtlas(int32_t nAtlasID) {
  for (CBillboardAtlas* pAtlas : m_lstAtlases)
    if (pAtlas->m_nID == nAtlasID) return pAtlas;
  return nullptr;
}

CBillboard* C3DScene::NewBillboard(int32_t nID, int32_t nAtlasID, bool bSecondMap) {
  CBillboardAtlas* pAtlas = GetBillboardAtlas(nAtlasID);
  // The id is checked against the first map even when the billboard is meant for the second.
  if (!pAtlas || m_Billboards.Find(nID)) return nullptr;
  // Every billboard of the first map may pass culling in one frame: the render array must hold
  // them all.
  if (!bSecondMap && m_Billboards.GetCount() >= static_cast<size_t>(BILLBOARD_RENDER_CAPACITY)) {
    LogMessage(LOG_WARNING,
               "C3DScene::NewBillboard - billboard %d refused: the scene holds %d billboards\n",
               nID, BILLBOARD_RENDER_CAPACITY);
    return nullptr;
  }
  auto* pBillboard = new CBillboard;
  pBillboard->m_pAtlas = pAtlas;
  pBillboard->m_nID = nID;
  (bSecondMap ? m_Billboards2 : m_Billboards).Add(pBillboard);
  return pBillboard;
}

// The render array is not touched, so a deleted billboard must not be sorted or drawn from it
// before the next cull.
void C3DScene::DeleteBillboard(int32_t nID, bool bSecondMap, bool bDelete) {
  CBillboard* p = (bSecondMap ? m_Billboards2 : m_Billboards).Remove(nID);
  if (p && bDelete) delete p;
}

void C3DScene::CullBillboards(const CPlane3f* pPlanes) {
  // The first 50,000 entries past the count are kept empty; of those only the ones the last cull
  // filled can hold a billboard.
  std::fill_n(m_apBillboardRender.get(), std::min(m_nBillboardRenderCount, 50000), nullptr);
  // Reset only after the clearing above, which needs the previous count.
  m_nBillboardRenderCount = 0;
  m_Billboards.ForEach([&](CBillboard* pBillboard) {
    if (!pBillboard->m_bVisible || m_nBillboardRenderCount >= BILLBOARD_RENDER_CAPACITY) return;
    bool bTaken = true;
    // A plane's inner side is the positive one. With normal (1, 0, 0) and constant 100, a
    // billboard at x = -40 gives -140 and stays, while one at x = -50 gives -150 and is dropped.
    // Only the position is tested, not the picture's size.
    if (pPlanes)
      for (int i = 0; i < 6 && bTaken; ++i)
        bTaken = pPlanes[i].normal.Dot(pBillboard->m_vPosition) - pPlanes[i].constant > -150.0f;
    if (bTaken) m_apBillboardRender[static_cast<size_t>(m_nBillboardRenderCount++)] = pBillboard;
  });
}

namespace {

// Depth along the camera's horizontal direction; height plays no part.
struct DepthAxis {
  float s, c;
  float Depth(const CBillboard* p) const { return p->m_vPosition.z * c + p->m_vPosition.x * s; }
};

DepthAxis AxisOf(const COrientation& heading) {
  // The heading is in degrees and is negated: at 0 the depth is z, at 90 it is -x.
  const double h = -heading.GetHeading() * 3.14159265358979323846 / 180.0;
  return DepthAxis{static_cast<float>(std::sin(h)), static_cast<float>(std::cos(h))};
}

}  // namespace

// Depth decides only among billboards of equal layer, bias and texture key, so those sharing a
// texture stand together. The id settles what is left, as std::sort does not keep the order of
// equal entries.
void C3DScene::SortBillboards() {
  const DepthAxis axis = AxisOf(m_CameraHeading);
  std::sort(m_apBillboardRender.get(), m_apBillboardRender.get() + m_nBillboardRenderCount,
            [&axis](const CBillboard* a, const CBillboard* b) {
              if (a->m_nLayer != b->m_nLayer) return a->m_nLayer < b->m_nLayer;
              if (a->m_fSortBias != b->m_fSortBias) return a->m_fSortBias < b->m_fSortBias;
              const int32_t ka = a->GetTextureKey(), kb = b->GetTextureKey();
              if (ka != kb) return ka < kb;
              const float da = axis.Depth(a), db = axis.Depth(b);
              if (da != db) return da < db;
              return a->m_nID < b->m_nID;
            });
}

void C3DScene::SortBillboardsByDepth() {
  // Each billboard's depth is worked out once rather than in every comparison, and the sort reads
  // the keys side by side rather than from the billboards spread in memory. The ids are unique,
  // so the order is the one the comparison gives whatever the sort's steps.
  const DepthAxis axis = AxisOf(m_CameraHeading);
  CBillboard** apRender = m_apBillboardRender.get();
  m_aDepthKeys.resize(static_cast<size_t>(m_nBillboardRenderCount));
  for (int32_t i = 0; i < m_nBillboardRenderCount; ++i) {
    const CBillboard* p = apRender[i];
    // Here the bias shifts the depth instead of ranking ahead of it: depth 120 with bias -30
    // counts as 90 and comes before depth 100 with no bias. Texture keys are ignored.
    m_aDepthKeys[static_cast<size_t>(i)] = {p->m_nLayer, axis.Depth(p) + p->m_fSortBias, p->m_nID, apRender[i]};
  }
  std::sort(m_aDepthKeys.begin(), m_aDepthKeys.end(), [](const SDepthKey& a, const SDepthKey& b) {
    if (a.nLayer != b.nLayer) return a.nLayer < b.nLayer;
    const float d = a.fDepth - b.fDepth;
    if (d != 0.0f) return d < 0.0f;
    return a.nID < b.nID;
  });
  for (int32_t i = 0; i < m_nBillboardRenderCount; ++i) apRender[i] = m_aDepthKeys[static_cast<size_t>(i)].pBillboard;
}
