/*
 * Loads a battlefield description, turns it into a 3D scene and opens or closes the GL window that
 * shows it. FieldView carries the state between the steps: LoadField fills the description, object
 * types and objects, BuildScene makes the scene from them, and the mini-map and the crowd are
 * added to that scene afterwards. Terrain records take two paths by type: those the battle builds
 * become meshes straight from their records, the others become CTerrain objects drawn as pictures.
 */
#include "view3d/FieldView.h"

#include <cmath>
#include <map>

#include "battle/BattleSceneParts.h"
#include "battlefield/Battlefield.h"
#include "battlefield/TerrainObjRecordList.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/Billboard.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace view3d {

namespace {

// The view handles no messages of its own, so each one goes to the default procedure.
LRESULT ViewProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// The name includes its extension, as both .ted descriptions and the tree sheet are found here.
std::string TerrainPath(const std::string& dataDir, const std::string& name) {
  return dataDir + "/Brask/terrain/" + name;
}

// The placed objects of the description as the battle draws them, in the look of the flagged
// variants: the pieces the battle builds as their records' meshes, the ordinary objects as their
// types' pictures.
void AddObjects(FieldView& view, CRenderer* pRenderer, const std::string& dataDir) {
  C3DScrollScene& scene = *view.scene;
  const std::string variant = dataDir + "/Brask/";
  std::map<std::string, int32_t> textures;
  for (const CTerrainObjRecord* pRec : view.info.m_TerrainObjRecords.m_lstRecords) {
    // A battle-built record without mesh info shows nowhere, since LoadField makes no object for
    // that type either.
    if (pRec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || !pRec->m_pMeshInfo) continue;
    const double ground = MapToWorld(view, pRec->m_ptPosition, 0.0f).y;
    (void)BATTLE_NewRecordMeshInst(scene, view.info, *pRec, false, true, true, ground, variant.c_str(),
                                   pRenderer, textures);
  }
  // Asked once, so that loading the pictures and placing them below follow the same choice.
  const bool bFoliage = BATTLE_HasFoliageArt();
  for (const auto& pObject : view.objects) {
    const int32_t nType = pObject->m_nTerrainTypeID;
    BATTLE_LoadObjectPictures(scene, view.objectTypes->GetRecord(nType), nType, bFoliage, variant.c_str(),
                              pRenderer);
    // Pictures are placed 4 units above the ground, while the meshes above use the bare altitude.
    BATTLE_NewObjectPictures(scene, *pObject, bFoliage, MapToWorld(view, pObject->m_ptPosition, 4.0f),
                             view.info.m_aMaterials[3]);
  }
}

}  // namespace

// pError may be null. After a failure the view can hold a mix, because the description and types
// are replaced first while objects and name still have their earlier values; do not build a scene
// from it.
bool LoadField(const std::string& dataDir, const std::string& name, FieldView& view,
               std::string* pError) {
  const std::string path = TerrainPath(dataDir, name + ".ted");
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) {
    if (pError) *pError = "cannot open " + path;
    return false;
  }
  if (!view.info.Read(fs)) {
    if (pError) *pError = "cannot read " + path;
    return false;
  }
  const std::string types = dataDir + "/Brask/data/bttl/bttl_data_TerrainObjDB.tom";
  CFileStream typesFile;
  view.objectTypes = std::make_unique<CTerrainRectDB>();
  if (!typesFile.Open(types.c_str(), "rb") || !view.objectTypes->Read(typesFile)) {
    if (pError) *pError = "cannot read " + types;
    return false;
  }
  // Cleared so that loading a second field into the same view replaces the objects instead of
  // adding to them.
  view.objects.clear();
  for (const CTerrainObjRecord* pRec : view.info.m_TerrainObjRecords.m_lstRecords)
    if (pRec->m_nTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE)
      view.objects.emplace_back(CBattlefield::NewRecordObject(*pRec, *view.objectTypes, nullptr));
  view.name = name;
  return true;
}

// Moves the origin from the field's corner to its centre. On a field 4000 wide, map x 1000 becomes
// world x -1000. The map's y becomes world z, and world y is the altitude plus the offset.
CVector3f MapToWorld(const FieldView& view, CPoint2i ptMap, float fHeightOffset) {
  const CAltitudeMap3D& alt = view.info.m_AltitudeMap;
  const CPoint2i pt(ptMap.m_nX - alt.m_nFieldWidth / 2, ptMap.m_nY - alt.m_nFieldDepth / 2);
  const float h = static_cast<float>(const_cast<CAltitudeMap3D&>(alt).GetAltitude(pt, true));
  return CVector3f(static_cast<float>(pt.m_nX), h + fHeightOffset, static_cast<float>(pt.m_nY));
}

void BuildScene(const std::string& dataDir, FieldView& view, CRenderer* pRenderer, int nZoom) {
  // Replaces an earlier scene together with its mini-map and crowd, so those have to be added
  // after this call.
  view.scene = std::make_unique<C3DScrollScene>(pRenderer);
  C3DScrollScene& scene = *view.scene;
  CBattlefieldInfo& info = view.info;
  // The field as the battle builds it, from the data folder's Brask files, in the colours of
  // the flagged variants.
  const std::string variant = dataDir + "/Brask/";
  (void)BATTLE_BuildField(scene, info, variant.c_str(), true, true);
  BATTLE_AddWaterBoxes(scene, info, variant.c_str(), pRenderer);
  AddObjects(view, pRenderer, dataDir);

  // The camera as a battle starts: the first camera view's target and heading.
  const CBattlefieldCameraView& cv = info.m_aCameraViews[0];
  const CVector3f target = MapToWorld(view, cv.m_ptTarget, 0.0f);
  // The screen's middle, 512, 384 at 1024 x 768; without a renderer it is 0, 0.
  scene.m_ptRefScreen =
      CPoint2i(pRenderer ? pRenderer->m_nWidth / 2 : 0, pRenderer ? pRenderer->m_nHeight / 2 : 0);
  scene.m_CameraHeading.SetHeading(cv.m_Heading.GetHeading());
  scene.SetZoom(nZoom, false);
  // The target is already measured from the field's centre, so its x and z are passed on
  // unchanged.
  scene.CentreOnFieldPoint(
      CPoint2i(static_cast<int32_t>(target.x), static_cast<int32_t>(target.z)));
}

bool AddMiniMap(const std::string& dataDir, FieldView& view, const CGLRenderer& renderer) {
  if (!view.scene) return false;
  const std::string path = dataDir + "/Brask/Images/bttl/mapdata/" + view.name + "Minimap.bmp";
  const int w = renderer.m_nWidth, h = renderer.m_nHeight;
  // A 160-pixel square, 20 pixels from the right and bottom edges: at 1024 x 768 it spans 844, 588
  // to 1004, 748.
  return view.scene->SetMiniMap(path.c_str(), "", kMiniMapSetID, -1, kMiniMapSpriteID, -1, 0, 0,
                                CRect2i(w - 180, h - 180, w - 20, h - 20));
}

bool AddBillboardCrowd(const std::string& dataDir, FieldView& view, CGLRenderer& renderer, int n,
                       CPoint2i ptCentre) {
  if (!view.scene) return false;
  C3DScrollScene& scene = *view.scene;
  const std::string sheet = TerrainPath(dataDir, "MeshTex_tree.bmp");
  CMyImage picture;
  if (FAILED(picture.Load(sheet.c_str(), true))) return false;
  // A repeated call reuses the atlas already in the scene under this id.
  CBillboardAtlas* pAtlas = scene.GetBillboardAtlas(kCrowdAtlasID);
  if (!pAtlas) pAtlas = scene.NewBillboardAtlas(kCrowdAtlasID, kCrowdTextureKey, 1);
  pAtlas->BuildGrid(4, 4, sheet.c_str());
  // An eighth of the sheet is half a cell, as the grid has four columns: a sheet 256 wide has
  // cells of 64 and an offset of -32.
  pAtlas->m_ptOriginOffset = CPoint2i(-picture.m_nWidth / 8, 0);  // anchored at the feet
  renderer.CreateBillboardTextures(pAtlas, &picture);
  constexpr int kPerRow = 40;
  for (int i = 0; i < n; ++i) {
    CBillboard* pBillboard = scene.NewBillboard(kCrowdBillboardBase + i, kCrowdAtlasID, false);
    if (!pBillboard) continue;
    // Columns run from -20 to 19 about the centre. With n = 100, n / 40 / 2 is 1, so rows 0 to 2
    // stand at -40, 0 and 40. ptCentre is used as world x and z directly, without MapToWorld's
    // shift.
    const CPoint2i pt(ptCentre.m_nX + (i % kPerRow - kPerRow / 2) * 40,
                      ptCentre.m_nY + (i / kPerRow - n / kPerRow / 2) * 40);
    pBillboard->m_vPosition = CVector3f(static_cast<float>(pt.m_nX), scene.GetAltitudeAt(pt),
                                        static_cast<float>(pt.m_nY));
    // The cells repeat after 16 billboards; number 6 takes row 1, column 2 and is not mirrored.
    pBillboard->m_nRow = (i / 4) % 4;
    pBillboard->m_nColumn = i % 4;
    pBillboard->m_bMirrored = i % 2 == 1;
    pBillboard->m_fScaleX = 1.5f;
  }
  return true;
}

// The order is fixed: windowing, then the window, then the display, then 3D. The first step that
// fails ends the start with false.
bool StartRenderer(CGLRenderer& renderer, int nWidth, int nHeight) {
  if (!plat::InitWindowing()) return false;
  if (renderer.CreateAppWindow(nullptr, 0, &ViewProc, "Dravolen 3D view", false) != S_OK)
    return false;
  CIntList depths;
  for (int d : {24, 32, 16}) depths.AddTail(d);
  if (renderer.InitDisplay(&depths, nWidth, nHeight, false) != S_OK) return false;
  return renderer.Begin3D();
}

// Undoes StartRenderer in reverse order; the viewer resets its scene before calling this, while
// the renderer still exists.
void StopRenderer(CGLRenderer& renderer) {
  renderer.End3D();
  renderer.Release();
  plat::ShutdownWindowing();
}

}  // namespace view3d
