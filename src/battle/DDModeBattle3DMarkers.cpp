// The two marker pairs of order feedback: the destination marker where a dragged order leads and
// the wind marker of a directed special order, each a top and a bottom mesh standing 20 above the
// ground or the highest structure under it.
#include <string>

#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "engine2d/render/Renderer.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/FrameData.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Each number serves as mesh id and as instance id, and the functions below use it to find a part
// that already exists.
constexpr int32_t kDestTop = 45113;
constexpr int32_t kDestBottom = 45114;
constexpr int32_t kWindTop = 45115;
constexpr int32_t kWindBottom = 45116;
constexpr float kMarkerScale = 8.0f;
constexpr float kAboveGround = 20.0f;

bool IsWindVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Pemra;
}

// The instance of the id on its own mesh, from the mesh file, scaled, standing at the scene's
// origin, textured; null (nothing left behind) when the mesh file does not load.
CMeshInst* NewMarkerPart(C3DScrollScene& scene, CBattlefield* pBattlefield, int32_t nID, const char* pszMesh,
                         const char* pszTexture, int32_t nKey, uint32_t dwFlags) {
  const std::string variant = FILE_GetVariantFolder();
  CMesh* pMesh = scene.NewMesh(nID);
  if (!pMesh) return nullptr;
  // The mesh needs its one frame before the file is loaded into frame 0.
  pMesh->SetFrameCount(1);
  if (!scene.LoadMesh(pMesh, (variant + pszMesh).c_str(), 0) || !pMesh->GetFrame(0)) {
    LogMessage(LOG_WARNING, "CDDModeBattle3D - the marker mesh %s%s does not load\n", variant.c_str(), pszMesh);
    (void)scene.DeleteMesh(nID, true);
    return nullptr;
  }
  CMeshInst* pInst = scene.NewMeshInst(nID, nID, false, false);
  if (!pInst) return nullptr;
  pInst->m_pMesh = pMesh;
  // The scale goes into the vertices themselves, not into the instance: a vertex at 2.5 ends up at
  // 20. This must happen once per load, or the marker grows by another factor of 8.
  for (CVector3f& v : pMesh->GetFrame(0)->m_pVertices) v = v * kMarkerScale;
  // The vertices were changed in place, so the mesh takes a new stamp to tell this geometry from
  // the earlier one.
  pMesh->m_nGeometryStamp = CMesh::NewGeometryStamp();
  const CRect2i rc = scene.GetFieldRect();
  // The altitude is asked for in field coordinates, which are scene coordinates less the
  // rectangle's corner. The scene's origin is therefore the negated corner: with a left edge of
  // -400 it lies at field x 400.
  const double h = pBattlefield ? pBattlefield->GetAltitudeAt(CPoint2i(-rc.m_nLeft, -rc.m_nTop), true, false, nullptr, 1)
                                : 0.0;
  pInst->m_vPosition = CVector3f(0.0f, static_cast<float>(h) + kAboveGround, 0.0f);
  if (g_pRenderer) (void)g_pRenderer->LoadTexture((variant + pszTexture).c_str(), nKey, 0, nullptr, false);
  if (pMesh->GetMaterialCount() == 0) pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(nKey, 0);
  // Only the colours are replaced. The alpha from the mesh file is kept, here and in the ambient
  // line.
  pMesh->m_aMaterials[0].m_Diffuse.Set(0.5f, 0.5f, 0.5f, pMesh->m_aMaterials[0].m_Diffuse.a);
  pMesh->m_aMaterials[0].m_Ambient.Set(0.25f, 0.25f, 0.25f, pMesh->m_aMaterials[0].m_Ambient.a);
  // The instance gets its copy after the texture key and colours are set, so it starts with the
  // finished material.
  pInst->m_Material = pMesh->m_aMaterials[0];
  pInst->m_dwPickCategories = dwFlags;
  // Remembers the starting orientation, which the show functions put back each time a marker
  // appears.
  pInst->m_qOrientation2 = pInst->m_qOrientation;
  return pInst;
}

// Creates the part unless the scene has it; the member points at the part either way.
bool LoadMarkerPart(C3DScrollScene* pScene, CBattlefield* pBattlefield, bool bVariant, CMeshInst*& pMember,
                    int32_t nID, const char* pszMesh, const char* pszTexture, int32_t nKey, uint32_t dwFlags) {
  // True means that the part was made by this very call. False covers a wrong variant, a missing
  // scene, a failed load and also a part that was already there, so it must not be read as failure
  // alone. In the wrong variant or without a scene the member is left alone.
  if (!bVariant || !pScene) return false;
  if (CMeshInst* p = pScene->GetMeshInst(nID)) {
    pMember = p;
    return false;
  }
  // A failed load sets the member to null, and the functions below test for that.
  pMember = NewMarkerPart(*pScene, pBattlefield, nID, pszMesh, pszTexture, nKey, dwFlags);
  return pMember != nullptr;
}
}  // namespace

// Top and bottom read the same texture file, but each under a key of its own, 32677 and 32678.
bool CDDModeBattle3D::LoadDestMarkerTop() {
  return LoadMarkerPart(GetScene3D(), m_pBattlefield, !GAME_IsIrda(), m_pDestMarkerTop, kDestTop,
                        "data\\bttl\\destination_marker_top.obj", "images\\bttl\\destination_marker_texture.bmp", 32677,
                        16);
}

bool CDDModeBattle3D::LoadDestMarkerBottom() {
  return LoadMarkerPart(GetScene3D(), m_pBattlefield, !GAME_IsIrda(), m_pDestMarkerBottom, kDestBottom,
                        "data\\bttl\\destination_marker_bottom.obj",
                        "images\\bttl\\destination_marker_texture.bmp", 32678, 16);
}

// The wind marker borrows the meshes of the destination marker and differs in its texture, its ids
// and its pick category, 128 instead of 16.
bool CDDModeBattle3D::LoadWindMarkerTop() {
  return LoadMarkerPart(GetScene3D(), m_pBattlefield, IsWindVariant(), m_pWindMarkerTop, kWindTop,
                        "data\\bttl\\destination_marker_top.obj", "images\\bttl\\wind_marker_texture.BMP", 32679, 128);
}

bool CDDModeBattle3D::LoadWindMarkerBottom() {
  return LoadMarkerPart(GetScene3D(), m_pBattlefield, IsWindVariant(), m_pWindMarkerBottom, kWindBottom,
                        "data\\bttl\\destination_marker_bottom.obj", "images\\bttl\\wind_marker_texture.bmp", 32680,
                        128);
}

// Moves both parts of a pair to the pointer, whichever of the two ids is given. Any id that is not
// a wind id means the destination pair. Returns the structure the markers stand on, or null for
// bare ground and when nothing could be placed.
CTerrain* CDDModeBattle3D::PlaceMarkersAtPointer(int32_t nMarkerID) {
  C3DScrollScene* pScene = GetScene3D();
  if (GAME_IsIrda() || !pScene || !m_pBattlefield) return nullptr;
  const bool bWind = nMarkerID == kWindTop || nMarkerID == kWindBottom;
  CMeshInst* pTop = pScene->GetMeshInst(bWind ? kWindTop : kDestTop);
  CMeshInst* pBottom = pScene->GetMeshInst(bWind ? kWindBottom : kDestBottom);
  const CPoint2i S = pScene->ScreenToField(m_ptPointer, false, true, 148);
  const CRect2i rc = pScene->GetFieldRect();
  // S is in scene coordinates, where the markers stand, and P in field coordinates, which the
  // battlefield expects. With a left edge of -400, scene x 100 is field x 500.
  const CPoint2i P(S.m_nX - rc.m_nLeft, S.m_nY - rc.m_nTop);
  CTerrainList objects;
  m_pBattlefield->GetTerrainObjectsAtPoint(P, &objects, false, true, 1);
  CTerrain* pHighest = nullptr;
  // The start value lies far below the heights to be compared, so the first object wins even on
  // low ground.
  double h = -100000.0;
  for (CTerrain* t : objects.m_lstObjects) {
    const double top = t->GetHeightAt(P);
    // The comparison is strict: of two structures with equal height the earlier one in the list is
    // kept.
    if (top > h) {
      h = top;
      pHighest = t;
    }
  }
  if (!pHighest) h = m_pBattlefield->GetAltitudeAt(P, true, true, nullptr, 1);
  for (CMeshInst* p : {pTop, pBottom})
    if (p) p->m_vPosition = CVector3f(static_cast<float>(S.m_nX), static_cast<float>(h) + kAboveGround,
                                      static_cast<float>(S.m_nY));
  return pHighest;
}

// Shows or hides the destination pair where it stands. Only the height is worked out anew, so
// PlaceMarkersAtPointer has to set the position first. Nothing happens until the top part is
// loaded, while the bottom part may be missing.
void CDDModeBattle3D::ShowDestinationMarkers(bool bShow) {
  C3DScrollScene* pScene = GetScene3D();
  if (GAME_IsIrda() || !pScene || !m_pBattlefield || !m_pDestMarkerTop) return;
  const CRect2i rc = pScene->GetFieldRect();
  const CPoint2i g = m_pDestMarkerTop->GetGroundPoint();
  const CPoint2i P(g.m_nX - rc.m_nLeft, g.m_nY - rc.m_nTop);
  // The timer restarts on showing and on hiding alike.
  m_nDestMarkerTimer = 0;
  if (bShow) {
    CTerrainList objects;
    m_pBattlefield->GetTerrainObjectsAtPoint(P, &objects, false, false, 1);
    const double h = objects.m_lstObjects.empty() ? m_pBattlefield->GetAltitudeAt(P, true, true, nullptr, 1)
                                                  : objects.m_lstObjects.front()->GetHeightAt(P);
    for (CMeshInst* p : {m_pDestMarkerTop, m_pDestMarkerBottom})
      if (p) {
        p->m_vPosition.y = static_cast<float>(h) + kAboveGround;
        p->m_bVisible = true;
      }
    m_bDestMarkerShown = true;
    // Undoes any turning since the marker was last shown. Only the top part is reset.
    m_pDestMarkerTop->m_qOrientation = m_pDestMarkerTop->m_qOrientation2;
  } else {
    for (CMeshInst* p : {m_pDestMarkerTop, m_pDestMarkerBottom})
      if (p) p->m_bVisible = false;
    // Hiding also clears the lowest cursor flag, while showing leaves the flags as they are.
    m_dwCursorFlags &= ~0x01u;
    m_bDestMarkerShown = false;
  }
}

void CDDModeBattle3D::ShowWindMarker(bool bShow) {
  C3DScrollScene* pScene = GetScene3D();
  // Hidden means not shown, whatever the variant or scene.
  if (!bShow) m_bWindMarkerShown = false;
  if (!IsWindVariant() || !pScene) return;
  if (m_pWindMarkerTop) {
    m_pWindMarkerTop->m_bVisible = bShow;
    if (bShow) m_pWindMarkerTop->m_qOrientation = m_pWindMarkerTop->m_qOrientation2;
  }
  // The bottom part is looked up in the scene on every call, which refreshes the member, while the
  // top part is used as the member holds it.
  m_pWindMarkerBottom = pScene->GetMeshInst(kWindBottom);
  if (m_pWindMarkerBottom) m_pWindMarkerBottom->m_bVisible = bShow;
  // Counts as shown if at least one part exists, so a request to show without loaded parts leaves
  // the flag false.
  m_bWindMarkerShown = bShow && (m_pWindMarkerTop || m_pWindMarkerBottom);
  // The pair is moved to the pointer at once, so it does not appear at the place where it was last
  // hidden.
  if (m_bWindMarkerShown) MoveWindMarkerToPointer();
}

// Passing the top id is enough, since placing works on the whole pair. The structure found under
// the pointer is not needed here.
void CDDModeBattle3D::MoveWindMarkerToPointer() {
  if (!IsWindVariant()) return;
  (void)PlaceMarkersAtPointer(kWindTop);
}
