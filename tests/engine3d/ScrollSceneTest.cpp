// The 3D scene's lists and the battle scene's camera, mini-map mapping, terrain measuring, edge
// skirts, sky box and mesh picking, without a renderer (no unprojection: the camera's reference
// field point is not refreshed).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/image/AltitudeMap.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/SceneRenderer.h"
#include "engine3d/SkyBoxInfo.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "support/TempWorkDir.h"

namespace {

// Flat at height 0 west of x = 0, a cliff of 500 east of it.
class CliffMap : public CAltitudeMap {
 public:
  double GetAltitude(CPoint2i pt, bool) override { return pt.m_nX > 0 ? 500.0 : 0.0; }
};

// A flat square terrain tile of the size, centred at (cx, cz), at height h, two faces wound
// counter-clockwise seen from above.
CMesh* NewTile(int32_t id, float cx, float cz, float size, float h) {
  auto* pMesh = new CMesh;
  pMesh->SetMeshID(id);
  auto frame = std::make_unique<CFrameData>(4, 1);
  const float s = size / 2;
  frame->m_pVertices = {
      {cx - s, h, cz - s}, {cx + s, h, cz - s}, {cx + s, h, cz + s}, {cx - s, h, cz + s}};
  frame->m_pNormals[0] = CVector3f(0, 1, 0);
  pMesh->SetFrameCount(1);
  pMesh->m_apFrames[0] = std::move(frame);
  pMesh->m_nVertexCount = 4;
  pMesh->m_nNormalCount = 1;
  pMesh->m_pFaces.resize(2);
  const int32_t tri[2][3] = {{0, 2, 1}, {0, 3, 2}};
  for (int f = 0; f < 2; ++f)
    for (int c = 0; c < 3; ++c) pMesh->m_pFaces[static_cast<size_t>(f)].m_anVertex[c] = tri[f][c];
  pMesh->m_nFaceCount = 2;
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(0, 0);
  CFaceGroup g;
  g.m_anFaces = {0, 1};
  pMesh->m_aFaceGroups.push_back(g);
  return pMesh;
}

// A scene over a terrain of four 4000-unit tiles: the field is -4000..4000 both ways.
class ScrollSceneTest : public WorkDirTest {
 protected:
  void SetUp() override {
    CMeshList tiles;
    int id = 0;
    for (float cx : {-2000.0f, 2000.0f})
      for (float cz : {-2000.0f, 2000.0f}) tiles.Append(NewTile(id++, cx, cz, 4000.0f, 100.0f));
    CIntToStrMap textures;
    m_scene.BuildTerrain(tiles, textures, 100, 200, 300);
    m_scene.m_rcMiniMap = CRect2i(800, 600, 1000, 800);  // 200 x 200 pixels
  }
  C3DScrollScene m_scene{nullptr};
};

TEST_F(ScrollSceneTest, TerrainSpansAllTilesAndTheirMeshesAreRenumbered) {
  const CRect2i rc = m_scene.GetFieldRect();
  EXPECT_EQ(rc.m_nLeft, -4000);
  EXPECT_EQ(rc.m_nTop, -4000);
  EXPECT_EQ(rc.m_nRight, 4000);
  EXPECT_EQ(rc.m_nBottom, 4000);
  EXPECT_FLOAT_EQ(m_scene.m_fHighestPoint, 100.0f);
  for (int k = 0; k < 4; ++k) {
    CMeshInst* pInst = m_scene.GetMeshInst(200 + k);
    ASSERT_NE(pInst, nullptr) << k;
    EXPECT_TRUE(pInst->m_bPickable && pInst->m_bStatic);
    EXPECT_EQ(pInst->m_pMesh, m_scene.m_Meshes.FindByID(100 + k));
    EXPECT_EQ(pInst->m_pMesh->GetMaterialTextureID(0), 300);
  }
  EXPECT_EQ(m_scene.m_StaticInsts0.m_lstInsts.size(), 4u);
}

TEST_F(ScrollSceneTest, ZoomAndTiltStopAtTheModesBounds) {
  m_scene.SetZoom(90, false);
  m_scene.ZoomBy(100);
  EXPECT_EQ(m_scene.GetZoom(), 95);
  EXPECT_FLOAT_EQ(m_scene.m_Camera.m_vEye.y, 175.0f) << "3500 - 35 x 95 without altitude map";
  m_scene.ZoomBy(-100);
  EXPECT_EQ(m_scene.GetZoom(), 80);
  const CPoint2i cone[3] = {m_scene.m_aptViewCone[0], m_scene.m_aptViewCone[1],
                            m_scene.m_aptViewCone[2]};
  for (int step = 0; step < 10; ++step) m_scene.TiltBy(2.0f);
  EXPECT_FLOAT_EQ(m_scene.GetTilt(), 25.0f);
  for (int step = 0; step < 10; ++step) m_scene.TiltBy(-2.0f);
  EXPECT_FLOAT_EQ(m_scene.GetTilt(), 12.0f);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m_scene.m_aptViewCone[i], cone[i]) << "a tilt leaves the mini-map";
  m_scene.SetCameraMode(true);
  m_scene.ZoomBy(100);
  EXPECT_EQ(m_scene.GetZoom(), 100);
  m_scene.TiltBy(-100.0f);
  EXPECT_FLOAT_EQ(m_scene.GetTilt(), 1.0f);
  m_scene.TiltBy(200.0f);
  EXPECT_FLOAT_EQ(m_scene.GetTilt(), 90.0f);
}

TEST_F(ScrollSceneTest, CameraLooksDownAlongItsHeading) {
  m_scene.SetZoom(80, false);  // 700 above the ground
  const CVector3f& eye = m_scene.m_Camera.m_vEye;
  const CVector3f& target = m_scene.m_Camera.m_vTarget;
  EXPECT_FLOAT_EQ(eye.y, 700.0f);
  // Heading 0 looks towards -z, at 18.5 degrees below the horizon, onto height 0.
  EXPECT_NEAR(target.x, 0.0f, 1e-3f);
  EXPECT_NEAR(target.z, -700.0f / std::tan(18.5 * 3.14159265 / 180.0), 0.5);
  EXPECT_FLOAT_EQ(target.y, 0.0f);
  COrientation east;
  east.SetHeading(90.0f);
  m_scene.SetHeading(east);
  EXPECT_GT(m_scene.m_Camera.m_vTarget.x, 2000.0f) << "heading 90 looks towards +x";
  EXPECT_NEAR(m_scene.m_Camera.m_vTarget.z, 0.0f, 1.0f);
}

TEST_F(ScrollSceneTest, ScrollingStopsAtTheFieldGrownByTheMargin) {
  struct Case {
    bool bFree;
    int32_t nLimit;
  };
  for (const Case& c : {Case{false, 5000}, Case{true, 6000}}) {
    m_scene.SetCameraMode(c.bFree);
    for (int step = 0; step < 40; ++step) m_scene.ScrollBy(CPoint2i(500, -500), false);
    EXPECT_EQ(m_scene.GetCentre(), CPoint2i(c.nLimit, -c.nLimit)) << c.bFree;
    for (int step = 0; step < 40; ++step) m_scene.ScrollBy(CPoint2i(-500, 500), false);
    EXPECT_EQ(m_scene.GetCentre(), CPoint2i(-c.nLimit, c.nLimit)) << c.bFree;
  }
}

TEST_F(ScrollSceneTest, ScrollRelativeToHeadingFollowsTheView) {
  COrientation h;
  h.SetHeading(90.0f);
  m_scene.SetHeading(h);
  const CPoint2i before = m_scene.GetCentre();
  m_scene.ScrollBy(CPoint2i(0, -100), true);  // screen up
  EXPECT_EQ(m_scene.GetCentre(), CPoint2i(before.m_nX + 100, before.m_nY));
  h.SetHeading(0.0f);
  m_scene.SetHeading(h);
  m_scene.ScrollBy(CPoint2i(0, -100), true);
  EXPECT_EQ(m_scene.GetCentre(), CPoint2i(before.m_nX + 100, before.m_nY - 100));
}

TEST_F(ScrollSceneTest, SmoothUpdatesClimbACliffTenUnitsAtATime) {
  CliffMap map;
  m_scene.SetAltitudeMap(&map);
  m_scene.SetZoom(80, false);
  EXPECT_FLOAT_EQ(m_scene.m_Camera.m_vEye.y, 700.0f);
  m_scene.ScrollBy(CPoint2i(100, 0), false);  // over the cliff
  EXPECT_FLOAT_EQ(m_scene.m_Camera.m_vEye.y, 710.0f);
  m_scene.ScrollBy(CPoint2i(10, 0), false);
  EXPECT_FLOAT_EQ(m_scene.m_Camera.m_vEye.y, 720.0f);
  m_scene.SetCameraMode(true);
  m_scene.ScrollBy(CPoint2i(10, 0), false);
  EXPECT_FLOAT_EQ(m_scene.m_Camera.m_vEye.y, 1200.0f) << "free mode follows the ground at once";
}

TEST_F(ScrollSceneTest, CentreOnFieldPointPutsThePointUnderTheView) {
  CliffMap map;
  m_scene.SetAltitudeMap(&map);
  m_scene.SetZoom(80, false);
  m_scene.CentreOnFieldPoint(CPoint2i(-1500, 0));
  // The view ray from the eye meets height 0 near the point.
  EXPECT_NEAR(m_scene.m_Camera.m_vTarget.x, -1500.0f, 1.0f);
  // The search stops within 25 units of height: 25 / tan(18.5) = 75 units along the view.
  EXPECT_NEAR(m_scene.m_Camera.m_vTarget.z, 0.0f, 80.0f);
}

TEST_F(ScrollSceneTest, MiniMapMappingsAndTheOffMapRefusal) {
  EXPECT_EQ(m_scene.FieldToMiniMap(CPoint2i(-4000, -4000)), CPoint2i(0, 0));
  EXPECT_EQ(m_scene.FieldToMiniMap(CPoint2i(0, 0)), CPoint2i(100, 100));
  EXPECT_EQ(m_scene.FieldToMiniMap(CPoint2i(-3961, 0)), CPoint2i(0, 100)) << "truncates";
  EXPECT_EQ(m_scene.MiniMapToField(CPoint2i(1, 100)), CPoint2i(-3960, 0)) << "rounds";
  EXPECT_EQ(m_scene.MiniMapToScreen(CPoint2i(5, 6)), CPoint2i(805, 606));
  EXPECT_EQ(m_scene.ScreenToMiniMap(CPoint2i(805, 606), false), CPoint2i(5, 6));
  COrientation h;
  h.SetHeading(90.0f);
  m_scene.SetHeading(h);
  // Turned about the mini-map's centre (900, 700): above the centre on a map turned with the
  // view (looking towards +x) is east of it on the field.
  EXPECT_EQ(m_scene.ScreenToMiniMap(CPoint2i(900, 650), true), CPoint2i(150, 100));

  g_nLogThreshold = 50;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  const CPoint2i centre = m_scene.GetCentre();
  m_scene.CentreOnMiniMapPoint(CPoint2i(200, 50));  // one pixel right of the map
  CloseLogFile();
  g_nLogThreshold = 101;
  EXPECT_EQ(m_scene.GetCentre(), centre);
  std::ifstream in(m_dir.Path() + "/result.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(log.find("Error Centering field at mini map point:  Point given was not on mini map\n"),
            std::string::npos);
}

TEST_F(ScrollSceneTest, ViewConeSitsAtTheEyeOnTheMiniMapAndTurns) {
  m_scene.SetZoom(100, false);
  m_scene.m_bHasMiniMap = true;
  m_scene.ScrollBy(CPoint2i(0, 0), false);
  EXPECT_EQ(m_scene.m_aptViewCone[0], CPoint2i(900, 700));
  EXPECT_EQ(m_scene.m_aptViewCone[1], CPoint2i(906, 691));  // k = 0.75: (6, -9)
  EXPECT_EQ(m_scene.m_aptViewCone[2], CPoint2i(894, 691));
  COrientation h;
  h.SetHeading(90.0f);
  m_scene.SetHeading(h);
  EXPECT_EQ(m_scene.m_aptViewCone[1], CPoint2i(909, 706));
}

TEST_F(ScrollSceneTest, EdgeSkirtsFollowTheOuterEdgesAndAreReplaced) {
  CMeshList terrain;
  for (int k = 0; k < 4; ++k) terrain.Append(m_scene.m_Meshes.FindByID(100 + k));
  for (int pass = 0; pass < 2; ++pass) m_scene.BuildEdgeSkirts(500, 600, terrain);
  int skirts = 0;
  for (CMesh* pMesh : m_scene.m_Meshes.m_lstMeshes)
    skirts += pMesh->m_nMeshID >= 500 && pMesh->m_nMeshID < 504;
  EXPECT_EQ(skirts, 4);
  // East edge: four corner points of two tiles on x = 4000 (two pairs share z = 0): 4 walls.
  CMesh* pEast = m_scene.m_Meshes.FindByID(500);
  ASSERT_NE(pEast, nullptr);
  EXPECT_EQ(pEast->m_nFaceCount, 2 * 4 - 2);
  for (const CVector3f& v : pEast->GetFrame(0)->m_pVertices) EXPECT_FLOAT_EQ(v.x, 4000.0f);
  EXPECT_FLOAT_EQ(pEast->GetFrame(0)->m_pVertices[1].y, 0.0f) << "walls hang down to 0";
  EXPECT_EQ(pEast->GetMaterialTextureID(0), -1);
  for (int k = 0; k < 4; ++k) EXPECT_NE(m_scene.GetMeshInst(600 + k), nullptr);
}

TEST_F(ScrollSceneTest, SkyBoxSidesTakeTheirPicturesOrThePlainColour) {
  CSkyBoxInfo sky;
  for (int i = 0; i < 6; ++i) sky.m_astrFaceImage[i].AssignText(i == 3 ? "" : "face.bmp");
  sky.m_dwColor = 0x0000FF;  // red
  sky.m_nSizeFactor = 2;
  sky.m_dHeightFactor = 0.5;
  CMeshInst* pInst = m_scene.NewSkyBox(sky, 700, 701, 800, "dir");
  ASSERT_NE(pInst, nullptr);
  CMesh* pMesh = pInst->m_pMesh;
  ASSERT_EQ(pMesh->GetMaterialCount(), 6);
  // Material 4 (z = +S/2) takes the fourth picture, which is empty.
  EXPECT_EQ(pMesh->GetMaterialTextureID(4), -1);
  EXPECT_FLOAT_EQ(pMesh->GetMaterial(4)->m_Color.r, 1.0f);
  EXPECT_FLOAT_EQ(pMesh->GetMaterial(4)->m_Color.g, 0.0f);
  EXPECT_EQ(pMesh->GetMaterialTextureID(3), 803);
  EXPECT_EQ(pMesh->GetMaterial(1)->m_nWrap, 0);
  EXPECT_FLOAT_EQ(pMesh->m_pTexCoords[7].x, 20.0f) << "the bottom repeats 10 x the size factor";
  // S = 2 x 8000; top at 0.5 S - 10.
  EXPECT_FLOAT_EQ(pMesh->GetFrame(0)->m_vMax.y, 7990.0f);
  EXPECT_FLOAT_EQ(pMesh->GetFrame(0)->m_vMax.x, 8000.0f);
}

// A keep 900 tall over x and z -300..300 on flat ground at 0: an eye that must not stand in it
// nor look through it at the point it was sent to.
class KeepTest : public ScrollSceneTest {
 protected:
  void SetUp() override {
    ScrollSceneTest::SetUp();
    m_scene.SetAltitudeMap(&m_map);
    auto* pMesh = new CMesh;
    pMesh->SetMeshID(900);
    auto frame = std::make_unique<CFrameData>(2, 1);
    frame->m_pVertices = {{-300.0f, 0.0f, -300.0f}, {300.0f, 900.0f, 300.0f}};
    pMesh->SetFrameCount(1);
    pMesh->m_apFrames[0] = std::move(frame);
    pMesh->m_nVertexCount = 2;
    m_scene.m_Meshes.Append(pMesh);
    m_pKeep = m_scene.NewMeshInst(900, 900, true, false);
    m_pKeep->m_bSolid = true;
    m_scene.ZoomBy(95);  // the closest zoom: 175 above the ground
    m_scene.TiltBy(-90.0f);
  }
  static bool InKeep(const CVector3f& p, float fMargin) {
    return std::fabs(p.x) < 300.0f + fMargin && std::fabs(p.z) < 300.0f + fMargin && p.y < 900.0f + fMargin;
  }
  class FlatMap : public CAltitudeMap {
   public:
    double GetAltitude(CPoint2i, bool) override { return 0.0; }
  } m_map;
  CMeshInst* m_pKeep = nullptr;
};

// Looking north (heading 0) the eye stands 823 units south of the point it is sent to: for a point
// 700 north of the keep's middle that is inside the keep, for one 400 north of it behind the keep.
// Either way the view turns about the point until the eye stands clear of the keep and sees the
// point past it; a point the keep does not hide, or a keep that is no solid, leaves the view as
// it was.
TEST_F(KeepTest, AJumpBesideATallSolidLeavesTheEyeOutsideItSeeingThePoint) {
  const struct {
    CPoint2i focus;
    bool bSolid;
    bool bTurns;
  } cases[] = {{{0, -700}, true, true},
               {{0, -400}, true, true},
               {{-1500, 0}, true, false},
               {{0, -700}, false, false}};
  const CVector3f& eye = m_scene.m_Camera.m_vEye;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.focus.m_nX << ", " << c.focus.m_nY
                                      << (c.bSolid ? "" : ", not solid"));
    m_pKeep->m_bSolid = c.bSolid;
    m_scene.SetHeading(COrientation());
    m_scene.CentreOnFieldPoint(c.focus);
    // Still looking at the point: the view ray meets the ground near it (the search stops within
    // 25 units of height, 25 / tan(12) = 118 units along the view).
    const CVector3f& target = m_scene.m_Camera.m_vTarget;
    EXPECT_LT(std::hypot(target.x - static_cast<float>(c.focus.m_nX), target.z - static_cast<float>(c.focus.m_nY)), 120.0f);
    if (!c.bTurns) {
      EXPECT_EQ(m_scene.m_CameraHeading.GetHeading(), 0.0f);
      EXPECT_NEAR(eye.z, static_cast<float>(c.focus.m_nY) + 823.0f, 120.0f);
      continue;
    }
    EXPECT_NE(m_scene.m_CameraHeading.GetHeading(), 0.0f);
    EXPECT_FALSE(InKeep(eye, C3DScrollScene::kSolidMargin)) << eye.x << ", " << eye.y << ", " << eye.z;
    EXPECT_NEAR(eye.y, 175.0f, 0.5f) << "the eye keeps its zoom height over the ground";
    // Every point of the sight line from the eye to the point's men is outside the keep.
    const CVector3f men(static_cast<float>(c.focus.m_nX), 20.0f, static_cast<float>(c.focus.m_nY));
    int nFirstInside = -1;
    for (int i = 100; i >= 0; --i)
      if (InKeep(eye + (men - eye) * (static_cast<float>(i) / 100.0f), 0.0f)) nFirstInside = i;
    EXPECT_EQ(nFirstInside, -1) << "the sight line runs through the keep (hundredths from the eye)";
  }
}

// Sent onto the keep's roof the eye stands the zoom height above the roof, and a wheel notch
// back lifts it further; scrolled onto the keep from beside it, it rises over the keep at once.
TEST_F(KeepTest, TheEyeOverASolidStandsAboveItAndTheWheelLiftsIt) {
  const CVector3f& eye = m_scene.m_Camera.m_vEye;
  m_scene.CentreOnFieldPoint(CPoint2i(0, 0));
  EXPECT_FLOAT_EQ(eye.y, 900.0f + 175.0f);
  m_scene.ZoomBy(-2);
  EXPECT_FLOAT_EQ(eye.y, 900.0f + 175.0f + 70.0f);
  m_scene.ZoomBy(2);
  m_scene.CentreOnFieldPoint(CPoint2i(-1500, 0));
  EXPECT_FLOAT_EQ(eye.y, 175.0f);
  m_scene.ScrollBy(CPoint2i(-static_cast<int32_t>(eye.x), -static_cast<int32_t>(eye.z)), false);
  EXPECT_GT(eye.y, 900.0f + C3DScrollScene::kClearance - 0.5f) << "a smooth scroll does not climb through it";
}

TEST_F(ScrollSceneTest, RayHitsTheNearestFaceOfAnInstance) {
  CMeshInst* pInst = m_scene.GetMeshInst(201);  // tile at (-2000, +2000)
  CPickRay ray{CVector3f(-2000, 1000, 2000), CVector3f(0, -1, 0)};
  CVector3f hit;
  ASSERT_TRUE(m_scene.RayHitsMeshInst(ray, pInst, hit, false));
  EXPECT_NEAR(hit.y, 100.0f, 1e-3f);
  ray.m_vOrigin = CVector3f(2000, 1000, 2000);  // over another tile
  EXPECT_FALSE(m_scene.RayHitsMeshInst(ray, pInst, hit, false));
  pInst->m_vPosition = CVector3f(4000, 50, 0);  // the instance's position moves its faces
  ASSERT_TRUE(m_scene.RayHitsMeshInst(ray, pInst, hit, true));
  EXPECT_NEAR(hit.y, 150.0f, 1e-3f);
}

void SavePicture(const char* path, int w, int h) {
  CMyImage image;
  ASSERT_TRUE(image.Create(h, w, w * 3, IMGFMT_BGR24));
  ASSERT_TRUE(SUCCEEDED(image.Save(path)));
}

std::vector<CPoint2i> ConePoints(const C3DScrollScene& scene) {
  std::vector<CPoint2i> out;
  const CPolygon& poly = scene.GetViewCone()->m_polygon;
  for (int i = 0; i < poly.GetCount(); ++i)
    out.push_back(poly.m_ptOrigin + poly.GetRelativePoint(i));
  return out;
}

TEST_F(ScrollSceneTest, MiniMapSpritesAndTheViewConeFollowSteppedScrolling) {
  SavePicture("map.bmp", 200, 200);
  SavePicture("frame.bmp", 220, 220);
  m_scene.SetZoom(100, false);
  ASSERT_TRUE(
      m_scene.SetMiniMap("map.bmp", "frame.bmp", 50, 51, 302, 303, 790, 590, m_scene.m_rcMiniMap));
  EXPECT_TRUE(m_scene.m_bHasMiniMap);
  const CSpriteState map = m_scene.GetSpriteState(302), frame = m_scene.GetSpriteState(303);
  ASSERT_TRUE(map.bExists && frame.bExists);
  EXPECT_EQ(CPoint2i(map.nX, map.nY), CPoint2i(800, 600));
  EXPECT_EQ(map.nZ, 600 + FIXED_SPRITE_Z);
  EXPECT_EQ(map.dwFlags & (RF_FIXED | RF_ROTATES_WITH_VIEW), RF_FIXED | RF_ROTATES_WITH_VIEW);
  EXPECT_EQ(CPoint2i(frame.nX, frame.nY), CPoint2i(790, 590));
  EXPECT_EQ(frame.nZ, 590 + FIXED_SPRITE_Z);
  EXPECT_EQ(frame.dwFlags & (RF_FIXED | RF_ROTATES_WITH_VIEW), RF_FIXED) << "the frame stays put";

  CRenderPoly* pCone = m_scene.GetViewCone();
  ASSERT_NE(pCone, nullptr);
  EXPECT_EQ(pCone->m_nID, VIEW_CONE_POLY_ID);
  EXPECT_EQ(pCone->m_nZ, map.nZ + 100);
  EXPECT_TRUE(pCone->m_dwFlags & RF_HIDDEN) << "drawn by the renderer's own step only";
  EXPECT_EQ(ConePoints(m_scene), (std::vector<CPoint2i>{{900, 700}, {906, 691}, {894, 691}}));

  // 400 field units are 10 mini-map pixels; the camera stops 1000 beyond the field's east edge.
  for (int step = 1; step <= 15; ++step) {
    m_scene.ScrollBy(CPoint2i(400, 0), false);
    const int x = 900 + std::min(400 * step, 5000) / 40;
    ASSERT_EQ(ConePoints(m_scene)[0], CPoint2i(x, 700)) << step;
  }
  // A tilt leaves the cone; switched off, it becomes four zero points.
  const std::vector<CPoint2i> before = ConePoints(m_scene);
  m_scene.TiltBy(3.0f);
  EXPECT_EQ(ConePoints(m_scene), before);
  m_scene.m_bShowViewCone = false;
  m_scene.UpdateMiniMapView();
  EXPECT_EQ(ConePoints(m_scene), std::vector<CPoint2i>(4, CPoint2i(0, 0)));

  // Clicks stepped across the mini-map centre the view on their field points.
  CliffMap cliff;
  m_scene.SetAltitudeMap(&cliff);
  for (int mx : {20, 60, 100}) {
    m_scene.CentreOnMiniMapPoint(CPoint2i(mx, 100));
    EXPECT_NEAR(m_scene.m_Camera.m_vTarget.x, -4000 + 40 * mx, 1.0f) << mx;
  }
}

TEST_F(ScrollSceneTest, MiniMapWithoutItsPictureIsRefused) {
  EXPECT_FALSE(m_scene.SetMiniMap("missing.bmp", "", 50, 51, 302, 303, 0, 0, m_scene.m_rcMiniMap));
  EXPECT_FALSE(m_scene.m_bHasMiniMap);
  EXPECT_FALSE(m_scene.GetSpriteState(302).bExists);
  EXPECT_EQ(m_scene.GetViewCone(), nullptr);
}

TEST_F(ScrollSceneTest, FixedSpritesSitInTheFixedBandAndCarryCaptions) {
  SavePicture("icon.bmp", 32, 32);
  CDDSprite* p3 = m_scene.NewFixedSprite3("icon.bmp", 60, 1, 1, 1, 10, 20, -1, false);
  ASSERT_NE(p3, nullptr);
  EXPECT_EQ(p3->m_nZ, 20 + FIXED_SPRITE_Z);
  EXPECT_TRUE(p3->m_dwFlags & RF_FIXED);
  CDDSprite* p1 = m_scene.NewFixedSprite1(60, 2, 30, 40, 7);
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->m_nZ, 7);
  CDDSprite* pChild = m_scene.NewFixedSprite2(p3->m_pImageSet, p3, 3, 5, 5, -1);
  ASSERT_NE(pChild, nullptr);
  EXPECT_EQ(pChild->GetParent(), p3);
  EXPECT_TRUE(pChild->m_dwFlags & RF_FIXED);
  CDDSprite* pCap =
      m_scene.NewFixedSpriteWithCaption(p3->m_pImageSet, 4, u"Reserve", 2, 50, 60, -1);
  ASSERT_NE(pCap, nullptr);
  EXPECT_EQ(pCap->m_nZ, 60) << "the caption form's z of -1 is y";
  ASSERT_NE(pCap->GetCaption(), nullptr);
  EXPECT_EQ(CPoint2i(pCap->GetCaption()->m_nX, pCap->GetCaption()->m_nY), CPoint2i(7, 83));
  EXPECT_EQ(pCap->GetCaption()->m_nZ, 61);
  EXPECT_EQ(std::u16string(pCap->GetCaption()->GetText()), u"Reserve");
}

// Remembers the textures the scene registers.
class TextureRecorder : public CSceneRenderer {
 public:
  bool LoadTexture(const char* pszPath, int nKey, int, const char*, bool) override {
    loaded.emplace_back(pszPath, nKey);
    return true;
  }
  CVector3f* ScreenToWorld(CVector3f* pOut, CPoint2i, double dDepth, C3DScene*) override {
    *pOut = CVector3f(0, dDepth > 0.5 ? 0.0f : 100.0f, 0);
    return pOut;
  }
  std::vector<std::pair<std::string, int>> loaded;
};

TEST_F(ScrollSceneTest, BackgroundFromAMeshListOrOneMeshFile) {
  {
    CMeshList tiles;
    tiles.Append(NewTile(0, -500, 0, 1000, 10));
    tiles.Append(NewTile(1, 500, 0, 1000, 30));
    tiles.m_lstMeshes.back()->SetMaterialTextureID(1, 0);
    for (CMesh* pTile : tiles.m_lstMeshes) pTile->SetTexCoordCount(1);  // the record wants them
    CFileStream fs;
    ASSERT_TRUE(fs.Open("land.mmf", "wb"));
    ASSERT_TRUE(tiles.Write(fs));
    tiles.Clear(true);
  }
  {
    std::ofstream obj("land.obj");
    obj << "v -300 0 -200\nv 300 0 -200\nv 300 40 200\nv -300 0 200\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 1 0\n"
           "f 1/1/1 3/3/1 2/2/1\nf 1/1/1 4/4/1 3/3/1\n";
  }
  TextureRecorder recorder;
  C3DScrollScene listScene(&recorder);
  CIntToStrMap textures;
  textures.SetAt(0, "a.bmp");
  textures.SetAt(1, "b.bmp");
  listScene.NewBackground("land.mmf", textures, 100, 200, 300);
  EXPECT_EQ(recorder.loaded,
            (std::vector<std::pair<std::string, int>>{{"a.bmp", 300}, {"b.bmp", 301}}));
  const CRect2i rc = listScene.GetFieldRect();
  EXPECT_EQ(std::vector<int>({rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom}),
            std::vector<int>({-1000, -500, 1000, 500}));
  for (int k = 0; k < 2; ++k) {
    CMeshInst* pInst = listScene.GetMeshInst(200 + k);
    ASSERT_NE(pInst, nullptr) << k;
    EXPECT_TRUE(pInst->m_bPickable);
    EXPECT_EQ(pInst->m_pMesh->GetMaterialTextureID(0), 300 + k);
  }
  EXPECT_FLOAT_EQ(listScene.m_fHighestPoint, 30.0f);

  recorder.loaded.clear();
  C3DScrollScene objScene(&recorder);
  objScene.NewBackgroundWithTexture("land.obj", "ground.bmp", 10, 20, 30);
  EXPECT_EQ(recorder.loaded, (std::vector<std::pair<std::string, int>>{{"ground.bmp", 30}}));
  CMeshInst* pInst = objScene.GetMeshInst(20);
  ASSERT_NE(pInst, nullptr);
  EXPECT_EQ(pInst->m_pMesh, objScene.m_Meshes.FindByID(10));
  EXPECT_EQ(pInst->m_pMesh->GetMaterialTextureID(0), 30);
  EXPECT_EQ(objScene.m_Meshes.m_lstMeshes.size(), 1u) << "registered once";
  EXPECT_EQ(objScene.GetFieldRect().m_nRight, 300);
  EXPECT_FLOAT_EQ(objScene.m_fHighestPoint, 40.0f);

  // A terrain file that is not there gives no terrain and no crash.
  C3DScrollScene noScene(nullptr);
  noScene.NewBackground("nothing.mmf", textures, 1, 2, 3);
  EXPECT_TRUE(noScene.m_StaticInsts0.m_lstInsts.empty());
}

TEST_F(ScrollSceneTest, GroundQuadIsRebuiltInPlaceWithItsSlopes) {
  CMesh* pMesh = m_scene.NewMesh(900);
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(77, 0);
  CMeshInst* pInst = m_scene.NewMeshInst(901, 900, false, false);
  CGroundQuadInfo q;
  q.m_fLeft = -100;
  q.m_fRight = 100;
  q.m_fTop = -50;
  q.m_fBottom = 50;
  q.m_fBaseHeight = 200;
  q.m_fTexRight = 0.5f;
  struct Case {
    float slopeX, slopeZ;
    float y[4];
  };
  // sin 30 = 0.5: hx = 100 x 0.5 = 50, hz = 50 x 0.5 = 25.
  for (const Case& c : {Case{0, 0, {200, 200, 200, 200}}, Case{30, 0, {150, 250, 250, 150}},
                        Case{0, 30, {225, 225, 175, 175}}}) {
    q.m_fSlopeX = c.slopeX;
    q.m_fSlopeZ = c.slopeZ;
    m_scene.NewGroundQuad(q, pInst);
    ASSERT_EQ(pInst->m_pMesh, pMesh) << "the instance keeps its mesh";
    CFrameData* pFrame = pMesh->GetFrame(0);
    ASSERT_NE(pFrame, nullptr);
    ASSERT_EQ(pFrame->GetPositionCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pFrame->m_pVertices[i].y, c.y[i], 1e-3f) << i;
    EXPECT_FLOAT_EQ(pFrame->m_pVertices[1].x, 100.0f);
    EXPECT_FLOAT_EQ(pFrame->m_pVertices[2].z, 50.0f);
    EXPECT_EQ(pMesh->m_nFaceCount, 2);
    EXPECT_EQ(pMesh->GetMaterialCount(), 1);
    EXPECT_EQ(pMesh->GetMaterialTextureID(0), 77);
    EXPECT_FLOAT_EQ(pMesh->m_pTexCoords[1].x, 0.5f);
    EXPECT_TRUE(pMesh->AreFacesValid());
  }
}

TEST_F(ScrollSceneTest, GroundDecalTakesEveryTerrainFaceItTouches) {
  CMesh* pMesh = m_scene.NewMesh(910);
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(88, 0);
  CMeshInst* pInst = m_scene.NewMeshInst(911, 910, false, false);
  CDetailTextureObj decal;
  // Inside the tile at (-2000, -2000), below its diagonal from (-4000, -4000) to (0, 0).
  decal.m_ptCentre = CPoint2i(-1000, -3000);
  decal.m_Size = CSize2i(200, 100);
  decal.m_dAngle = 0.0;
  m_scene.NewGroundDecal(decal, pInst, CVector3f(0, 2, 0));
  // The rectangle lies in one triangle of one tile; that whole triangle is taken.
  EXPECT_EQ(pMesh->m_nFaceCount, 1);
  CFrameData* pFrame = pMesh->GetFrame(0);
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(pFrame->GetPositionCount(), 3);
  EXPECT_EQ(pMesh->GetMaterialTextureID(0), 88);
  EXPECT_EQ(pMesh->GetMaterial(0)->m_nWrap, 1);
  EXPECT_TRUE(pMesh->AreFacesValid());
  // The rectangle maps onto 0..1 from its corner (-1100, -3050); the triangle's corners lie
  // far outside it.
  for (int i = 0; i < 3; ++i) {
    const CVector3f& v = pFrame->m_pVertices[i];
    const CVector2f& st = pMesh->m_pTexCoords[i];
    EXPECT_NEAR(st.x, (v.x + 1100.0f) / 200.0f, 1e-3f) << i;
    EXPECT_NEAR(st.y, (v.z + 3050.0f) / 100.0f, 1e-3f) << i;
  }
  EXPECT_FALSE(pInst->m_vPosition != CVector3f(0, 2, 0))
      << "the last terrain tile's place + offset";

  // Turned by 45 degrees over the middle of the field it touches all four tiles.
  decal.m_ptCentre = CPoint2i(0, 0);
  decal.m_dAngle = 3.14159265 / 4;
  m_scene.NewGroundDecal(decal, pInst, CVector3f(0, 0, 0));
  EXPECT_GE(pMesh->m_nFaceCount, 4);
  EXPECT_TRUE(pMesh->AreFacesValid());
}

TEST(C3DSceneTest, ListsKeysAndSorting) {
  C3DScene scene;
  EXPECT_EQ(scene.m_nType, SCENE_TYPE_3D);
  CMesh* pMesh = scene.NewMesh(7);
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(42, 0);
  scene.m_mapMeshNameToID.SetAt("\\tree", 7);
  EXPECT_EQ(scene.GetMeshByFileName("a\\b\\tree.obj"), pMesh);
  EXPECT_EQ(scene.GetMeshByFileName("c/tree.mmf"), pMesh) << "same key from another folder";
  char key[32];
  C3DScene::GetMeshKey("x\\tree.obj", key, sizeof(key));
  EXPECT_STREQ(key, "\\tree");

  scene.PrepareForRendering();
  EXPECT_FALSE(scene.m_bStaticListsNeedSorting);
  CMeshInst* pStatic = scene.NewMeshInst(1, 7, true, false);
  EXPECT_EQ(pStatic->m_Material.m_nTextureID, 42);
  EXPECT_EQ(pStatic->m_SavedMaterial.m_nTextureID, 42);
  EXPECT_TRUE(scene.m_bStaticListsNeedSorting);
  scene.PrepareForRendering();
  EXPECT_TRUE(scene.DeleteMeshInst(1, true));
  EXPECT_TRUE(scene.m_bStaticListsNeedSorting) << "a static removal re-sorts";
  EXPECT_FALSE(scene.DeleteMeshInst(1, true));

  scene.m_bUseStaticLists = false;
  scene.PrepareForRendering();
  CMeshInst* pInst = scene.NewMeshInst(2, 7, true, true);
  EXPECT_FALSE(scene.m_bStaticListsNeedSorting);
  EXPECT_EQ(scene.m_DynamicInsts1.FindByID(2), pInst);
  EXPECT_EQ(scene.GetMeshInst(2), pInst);
  CMeshInst* pNoMesh = scene.NewMeshInst(3, 99, false, false);
  EXPECT_EQ(pNoMesh->m_pMesh, nullptr);
  pNoMesh->m_bPickable = true;
  pNoMesh->m_dwPickCategories = 4;
  CMeshInstList picked, masked;
  scene.CollectPickableMeshInsts(picked);
  EXPECT_EQ(picked.m_lstInsts.size(), 1u) << "dynamic group 0 without static lists";
  scene.CollectMeshInstsByMask(masked, false, true, 6);
  EXPECT_EQ(masked.m_lstInsts.size(), 1u);
  EXPECT_TRUE(scene.DeleteMesh(7, true));
  EXPECT_FALSE(scene.DeleteMesh(7, true));
}

}  // namespace
