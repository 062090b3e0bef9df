// The OpenGL renderer's 3D frame on the sample battlefields (Mesa under SDL's offscreen driver):
// the frame is read back and looked at where known world points project, and picking is checked
// against the same projection.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine3d/Billboard.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MeshList.h"
#include "engine3d/Plane3f.h"
#include "foundation/geometry/Point2i.h"
#include "platform/Window.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "view3d/FieldView.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Sum() const { return r + g + b; }
  int DistanceTo(const Rgb& o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
  }
};

class Render3DTest : public WorkDirTest {
 protected:
  void SetUp() override {
    plat::ShutdownWindowing();
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask",
                                              m_dir.Path() + "/Brask");
    ASSERT_TRUE(view3d::StartRenderer(m_r, 1024, 768));
  }
  void TearDown() override {
    m_view.scene.reset();
    view3d::StopRenderer(m_r);
  }

  void Load(const char* name) {
    std::string error;
    ASSERT_TRUE(view3d::LoadField(m_dir.Path(), name, m_view, &error)) << error;
    view3d::BuildScene(m_dir.Path(), m_view, &m_r, 80);
  }

  // Atlas 1 of the scene: the sample tree picture as one cell anchored at its bottom centre, its
  // texture made.
  void AddTreeAtlas() {
    CBillboardAtlas* pAtlas = m_view.scene->NewBillboardAtlas(1, 5000, 1);
    const std::string image = m_dir.Path() + "/Brask/terrain/MeshTex_tree.bmp";
    pAtlas->BuildGrid(1, 1, image.c_str());
    pAtlas->m_ptOriginOffset = CPoint2i(-32, 0);
    CMyImage picture;
    ASSERT_TRUE(SUCCEEDED(picture.Load(image.c_str(), true)));
    m_r.CreateBillboardTextures(pAtlas, &picture);
  }

  void Frame() {
    m_view.scene->PrepareForRendering();
    ASSERT_EQ(m_r.Render(m_view.scene.get()), S_OK);
    ASSERT_TRUE(m_r.ReadFrame(&m_frame));
    if (const char* dump = std::getenv("DRAVOLEN_DUMP_FRAMES"))
      m_frame.Save((std::string(dump) + "/frame" + std::to_string(m_nFrames++) + ".bmp").c_str());
  }
  int m_nFrames = 0;

  Rgb At(const CMyImage& img, CPoint2i p) const {
    const int x = std::clamp(p.m_nX, 0, img.m_nWidth - 1),
              y = std::clamp(p.m_nY, 0, img.m_nHeight - 1);
    const uint8_t* px = img.m_pPixels + static_cast<size_t>(y) * img.m_nPitch + x * 3;
    return Rgb{px[2], px[1], px[0]};
  }
  Rgb At(CPoint2i p) const { return At(m_frame, p); }

  // Where a world point appears on the screen (top-left origin) for the scene's camera.
  CPoint2i Project(const CVector3f& w) {
    const CCamera& cam = m_view.scene->m_Camera;
    GLdouble proj[16], model[16];
    GLint viewport[4] = {0, 0, 1024, 768};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(m_r.m_dFieldOfView, 1024.0 / 768.0, 50.0, 250000.0);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(cam.m_vEye.x, cam.m_vEye.y, cam.m_vEye.z, cam.m_vTarget.x, cam.m_vTarget.y,
              cam.m_vTarget.z, cam.m_vUp.x, cam.m_vUp.y, cam.m_vUp.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    GLdouble x = 0, y = 0, z = 0;
    gluProject(w.x, w.y, w.z, model, proj, viewport, &x, &y, &z);
    return CPoint2i(static_cast<int>(std::lround(x)), 767 - static_cast<int>(std::lround(y)));
  }

  // The world point at a screen point (top-left origin) and a depth read back from the frame.
  CVector3f Unproject(CPoint2i pt, double dDepth) {
    const CCamera& cam = m_view.scene->m_Camera;
    GLdouble proj[16], model[16];
    GLint viewport[4] = {0, 0, 1024, 768};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(m_r.m_dFieldOfView, 1024.0 / 768.0, 50.0, 250000.0);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(cam.m_vEye.x, cam.m_vEye.y, cam.m_vEye.z, cam.m_vTarget.x, cam.m_vTarget.y,
              cam.m_vTarget.z, cam.m_vUp.x, cam.m_vUp.y, cam.m_vUp.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glPopMatrix();
    GLdouble x = 0, y = 0, z = 0;
    gluUnProject(pt.m_nX, 767 - pt.m_nY, dDepth, model, proj, viewport, &x, &y, &z);
    return CVector3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }

  CMeshInst* FirstObjectWithMesh(const char* file) {
    const std::string path = m_dir.Path() + "/Brask/terrain/" + file;
    CMesh* pMesh = m_view.scene->GetMeshByFileName(path.c_str());
    for (int id = view3d::kObjectInstBase; id < view3d::kObjectInstBase + 50; ++id) {
      CMeshInst* pInst = m_view.scene->GetMeshInst(id);
      if (pInst && pInst->m_pMesh == pMesh) return pInst;
    }
    return nullptr;
  }

  CGLRenderer m_r;
  view3d::FieldView m_view;
  CMyImage m_frame;
};

TEST_F(Render3DTest, OpenFieldShowsSkyTerrainWaterAndTheCampAtTheirPlaces) {
  Load(sampledata::kOpenFieldName);
  Frame();
  // Sky box above the horizon: the cleared frame would be black there.
  const Rgb sky = At(CPoint2i(512, 5));
  EXPECT_GT(sky.Sum(), 200);
  // The horizon: the sky box's bottom edge far away projects near where the far terrain ends;
  // the rows just above the field's far edge are sky, the rows under the camera terrain.
  const Rgb ground = At(CPoint2i(512, 740));
  EXPECT_GT(ground.Sum(), 150);
  EXPECT_GT(sky.DistanceTo(ground), 30) << "sky and ground differ";

  // The field's mini-map picture, read and shown in the lower right corner.
  ASSERT_TRUE(view3d::AddMiniMap(m_dir.Path(), m_view, m_r));
  const CSpriteState map = m_view.scene->GetSpriteState(view3d::kMiniMapSpriteID);
  EXPECT_TRUE(map.bExists && map.bVisible);
  EXPECT_EQ(CPoint2i(map.nX, map.nY), CPoint2i(1024 - 180, 768 - 180));
  EXPECT_EQ(map.nZ, 768 - 180 + FIXED_SPRITE_Z);

  // Water: the river crosses the field at z = 0 at height 480. Its pixel is bluer than the
  // yellowish ground around it.
  const CPoint2i river = Project(CVector3f(-600, 480, 0));
  ASSERT_TRUE(river.m_nX > 0 && river.m_nX < 1024 && river.m_nY > 0 && river.m_nY < 768);
  const Rgb water = At(river);
  EXPECT_GT(water.b - water.r, ground.b - ground.r + 20);

  // The camp (a mesh instance of a piece the battle builds) covers the pixel above its base.
  CMeshInst* pCamp = FirstObjectWithMesh("MeshObjCamp_CampS_00.obj");
  ASSERT_NE(pCamp, nullptr);
  m_view.scene->CentreOnFieldPoint(pCamp->GetGroundPoint());
  Frame();
  const CPoint2i campPt = Project(pCamp->m_vPosition + CVector3f(0, 40, 0));
  const Rgb withCamp = At(campPt);
  pCamp->m_bVisible = false;
  Frame();
  const Rgb withoutCamp = At(campPt);
  EXPECT_GT(withCamp.DistanceTo(withoutCamp), 20) << campPt.m_nX << "," << campPt.m_nY;
  pCamp->m_bVisible = true;

  // Picking through the same pixel finds the camp (made pickable) and the field point under it.
  pCamp->m_bPickable = true;
  CMeshInst* pHit = nullptr;
  const CPoint2i field = m_view.scene->ScreenToFieldInst(campPt, false, false, 0, &pHit);
  EXPECT_EQ(pHit, pCamp);
  EXPECT_LE(std::abs(field.m_nX - static_cast<int>(pCamp->m_vPosition.x)), 60);
  EXPECT_LE(std::abs(field.m_nY - static_cast<int>(pCamp->m_vPosition.z)), 60);
}

TEST_F(Render3DTest, TerrainIsShadedByItsSlopes) {
  Load(sampledata::kOpenFieldName);
  // Looking at the western hill (centre (-2000, -2000)).
  m_view.scene->CentreOnFieldPoint(CPoint2i(-2000, -1600));
  Frame();
  // Slopes facing the light and facing away from it.
  int lo = 1000, hi = 0;
  for (int y = 300; y < 760; y += 20)
    for (int x = 20; x < 1010; x += 20) {
      const int s = At(CPoint2i(x, y)).Sum();
      lo = std::min(lo, s);
      hi = std::max(hi, s);
    }
  EXPECT_GT(hi - lo, 40) << "lit and unlit slopes";
  m_r.m_bLighting = false;
  Frame();
  int lo2 = 1000, hi2 = 0;
  for (int y = 600; y < 760; y += 20)
    for (int x = 20; x < 1010; x += 20) {
      const int s = At(CPoint2i(x, y)).Sum();
      lo2 = std::min(lo2, s);
      hi2 = std::max(hi2, s);
    }
  EXPECT_LT(hi2 - lo2, 10) << "without the light the near ground is one colour";
}

TEST_F(Render3DTest, FogTurnsDistantTerrainTowardsTheFogColour) {
  Load(sampledata::kOpenFieldName);
  const uint32_t fog = m_view.info.m_dwFogColor;
  const Rgb fogRgb{static_cast<int>(fog & 0xFF), static_cast<int>((fog >> 8) & 0xFF),
                   static_cast<int>((fog >> 16) & 0xFF)};
  // Far terrain: the field's far edge, about 6000 units away; near terrain under the camera.
  const CPoint2i far = Project(CVector3f(0, 400, -3900));
  const CPoint2i nearPt(512, 740);
  struct Case {
    int32_t mode;
    float density, start, end;
  };
  for (const Case& c : {Case{FOG_MODE_LINEAR, 0, 1000, 9000}, Case{FOG_MODE_EXP, 0.0002f, 0, 0},
                        Case{FOG_MODE_EXP2, 0.0002f, 0, 0}}) {
    m_view.scene->m_nFogMode = c.mode;
    m_view.scene->m_fFogDensity = c.density;
    m_view.scene->m_fFogStart = c.start;
    m_view.scene->m_fFogEnd = c.end;
    m_r.m_bFog = false;
    Frame();
    const Rgb farClear = At(far), nearClear = At(nearPt);
    m_r.m_bFog = true;
    Frame();
    const Rgb farFog = At(far), nearFog = At(nearPt);
    EXPECT_LT(farFog.DistanceTo(fogRgb) + 30, farClear.DistanceTo(fogRgb)) << c.mode;
    EXPECT_GT(farClear.DistanceTo(farFog), nearClear.DistanceTo(nearFog)) << c.mode;
  }
}

// A static instance of an empty mesh of its own with one material of the texture key, glowing
// white so that it shows the texture's colour whatever the light.
CMeshInst* NewGlowingInst(C3DScene& scene, int id, int nTextureKey) {
  CMesh* pMesh = scene.NewMesh(id);
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(nTextureKey, 0);
  CMeshInst* pInst = scene.NewMeshInst(id, id, true, false);
  pInst->m_Material.m_Emissive.Set(1, 1, 1, 1);
  pInst->m_Material.m_Diffuse.Set(0, 0, 0, 1);
  pInst->m_Material.m_Ambient.Set(0, 0, 0, 1);
  return pInst;
}

// A texture of one colour (0x00BBGGRR) under the key.
void SolidTexture(CGLRenderer& r, int nKey, uint32_t dwColor) {
  CMyImage image;
  ASSERT_TRUE(image.Create(8, 8, 8 * 3, IMGFMT_BGR24));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.SetPixel(x, y, dwColor);
  r.CreateTexture(&image, nKey);
}

TEST_F(Render3DTest, GroundQuadsAndDecalsShowFromAboveOverTheTerrain) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  // Textures after the terrain's in the instance order, so the patches are drawn after it and
  // must win at its own depth.
  SolidTexture(m_r, 9500, 0x0000FF);  // red
  SolidTexture(m_r, 9501, 0xFF0000);  // blue
  const CPoint2i centre(1200, 1200);
  scene.CentreOnFieldPoint(centre);
  float top = -1e9f;
  for (int dx : {-150, 0, 150})
    for (int dz : {-150, 0, 150})
      top = std::max(top, scene.GetAltitudeAt(CPoint2i(centre.m_nX + dx, centre.m_nY + dz)));
  CGroundQuadInfo q;
  q.m_fLeft = static_cast<float>(centre.m_nX - 150);
  q.m_fRight = static_cast<float>(centre.m_nX + 150);
  q.m_fTop = static_cast<float>(centre.m_nY - 150);
  q.m_fBottom = static_cast<float>(centre.m_nY + 150);
  q.m_fBaseHeight = top + 20.0f;
  CMeshInst* pQuad = NewGlowingInst(scene, 9000, 9500);
  scene.NewGroundQuad(q, pQuad);

  CDetailTextureObj d;
  d.m_ptCentre = CPoint2i(centre.m_nX - 450, centre.m_nY);
  d.m_Size = CSize2i(300, 300);
  d.m_dAngle = 0.3;
  CMeshInst* pDecal = NewGlowingInst(scene, 9001, 9501);
  scene.NewGroundDecal(d, pDecal, CVector3f(0, 0, 0));
  ASSERT_GT(pDecal->m_pMesh->m_nFaceCount, 0);

  Frame();
  const CPoint2i quadPt = Project(
      CVector3f(static_cast<float>(centre.m_nX), q.m_fBaseHeight, static_cast<float>(centre.m_nY)));
  const Rgb quad = At(quadPt);
  EXPECT_GT(quad.r, 150) << "the quad faces up";
  EXPECT_LT(quad.g + quad.b, 80);
  const CPoint2i decalPt =
      Project(CVector3f(static_cast<float>(d.m_ptCentre.m_nX), scene.GetAltitudeAt(d.m_ptCentre),
                        static_cast<float>(d.m_ptCentre.m_nY)));
  const Rgb decal = At(decalPt);
  EXPECT_GT(decal.b, 150) << "the decal faces up and wins over the ground it copies";
  EXPECT_LT(decal.r + decal.g, 80);
}

TEST_F(Render3DTest, RecordedInstancesTakeTheirNewLookAndGeometry) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  // A static instance whose material changes shows the change the next frame.
  CMeshInst* pTerrain = scene.GetMeshInst(view3d::kTerrainInstBase);
  ASSERT_NE(pTerrain, nullptr);
  ASSERT_TRUE(pTerrain->m_bStatic);
  const CPoint2i mid(512, 600);
  Frame();  // records the lists
  const Rgb before = At(mid);
  pTerrain->m_Material.m_Emissive.Set(1, 0, 0, 1);
  Frame();
  EXPECT_GT(At(mid).r, before.r + 20) << "the terrain glows red";
  pTerrain->m_Material = pTerrain->m_SavedMaterial;

  // A ground quad built again on its static instance shows where it lies now.
  SolidTexture(m_r, 9500, 0x0000FF);  // red
  CMeshInst* pQuad = NewGlowingInst(scene, 9000, 9500);
  CGroundQuadInfo q;
  const CPoint2i spots[2] = {CPoint2i(1200, 1200), CPoint2i(600, 1200)};
  scene.CentreOnFieldPoint(CPoint2i(900, 1200));
  for (int i = 0; i < 2; ++i) {
    q.m_fLeft = static_cast<float>(spots[i].m_nX - 150);
    q.m_fRight = static_cast<float>(spots[i].m_nX + 150);
    q.m_fTop = static_cast<float>(spots[i].m_nY - 150);
    q.m_fBottom = static_cast<float>(spots[i].m_nY + 150);
    q.m_fBaseHeight = scene.GetAltitudeAt(spots[i]) + 60.0f;
    scene.NewGroundQuad(q, pQuad);
    Frame();
    for (int k = 0; k < 2; ++k) {
      const CPoint2i pt = Project(CVector3f(static_cast<float>(spots[k].m_nX),
                                            scene.GetAltitudeAt(spots[k]) + 60.0f,
                                            static_cast<float>(spots[k].m_nY)));
      const Rgb c = At(pt);
      EXPECT_EQ(c.r > 150 && c.g + c.b < 80, k == i)
          << "quad at spot " << i << ", looking at " << k;
    }
  }

  // Skirts built again under the same ids show their new walls: four walls 800 high round a
  // square inside the field, seen from outside its south side.
  CMesh square;
  square.SetFrameCount(1);
  auto frame = std::make_unique<CFrameData>(4, 1);
  frame->m_pVertices = {
      {-1000, 800, -1000}, {1000, 800, -1000}, {1000, 800, 1000}, {-1000, 800, 1000}};
  square.m_apFrames[0] = std::move(frame);
  CMeshList terrain;
  terrain.Append(&square);
  scene.m_Camera.m_vEye = CVector3f(0, 700, 3000);
  scene.m_Camera.m_vTarget = CVector3f(0, 500, 1000);
  scene.m_Camera.m_vUp = CVector3f(0, 1, 0);
  const CPoint2i wall = Project(CVector3f(0, 500, 1000));
  Frame();
  const Rgb open = At(wall);
  scene.BuildEdgeSkirts(view3d::kSkirtMeshBase, view3d::kSkirtInstBase, terrain);
  Frame();
  EXPECT_GT(open.DistanceTo(At(wall)), 40) << "the new south wall stands there";
  EXPECT_LT(At(wall).Sum(), 200) << "dark, as skirts are";
  terrain.m_lstMeshes.clear();
}

TEST_F(Render3DTest, TexturedMeshesAreFilteredWithTheLargestAnisotropy) {
  if (m_r.m_fMaxAnisotropy <= 0.0f) GTEST_SKIP() << "this GL has no anisotropic filtering";
  Load(sampledata::kOpenFieldName);
  ASSERT_TRUE(m_r.m_bAnisotropicFiltering);
  Frame();
  uint32_t nName = 0;
  ASSERT_TRUE(m_r.m_Textures.Find(view3d::kTerrainTextureBase, nName));
  glBindTexture(GL_TEXTURE_2D, nName);
  m_r.m_nBoundTexture = nName;
  GLfloat fAnisotropy = 0.0f;
  glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &fAnisotropy);
  EXPECT_EQ(fAnisotropy, m_r.m_fMaxAnisotropy);
}

ERenderPass FieldOpaquePassOf(const CMeshInst* pInst) {
  if (pInst->m_nID == view3d::kSkyInstID) return RENDER_PASS_SKY;
  if (pInst->m_nID >= view3d::kTerrainInstBase && pInst->m_nID < view3d::kSkyInstID)
    return RENDER_PASS_TERRAIN;
  return RENDER_PASS_OBJECTS;
}

TEST_F(Render3DTest, PassFiguresCountEachPassesPixelsAndLeaveThePictureAlone) {
  Load(sampledata::kOpenFieldName);
  Frame();  // records the display lists
  Frame();
  CMyImage plain;
  ASSERT_TRUE(m_r.ReadFrame(&plain));
  SRenderPassStats stats;
  stats.pfnOpaquePassOf = &FieldOpaquePassOf;
  m_r.m_pPassStats = &stats;
  Frame();
  Frame();
  m_r.m_pPassStats = nullptr;
  int differing = 0;
  for (int y = 0; y < 768; y += 3)
    for (int x = 0; x < 1024; x += 3)
      differing += At(plain, CPoint2i(x, y)).DistanceTo(At(CPoint2i(x, y))) > 3;
  EXPECT_EQ(differing, 0) << "a measured frame shows what an unmeasured one does";
  EXPECT_EQ(stats.nFrames, 2);
  // The ground and the sky fill the frame between them: every pixel passes the depth test at
  // least once in the opaque pass, and the sky only where no ground is in front.
  const uint64_t opaque = stats.anPixels[RENDER_PASS_TERRAIN] +
                          stats.anPixels[RENDER_PASS_OBJECTS] + stats.anPixels[RENDER_PASS_SKY];
  EXPECT_GE(opaque, 2u * 1024u * 768u);
  EXPECT_GT(stats.anPixels[RENDER_PASS_TERRAIN], 2u * 1024u * 768u / 4u);
  EXPECT_GT(stats.anPixels[RENDER_PASS_SKY], 0u);
  EXPECT_LT(stats.anPixels[RENDER_PASS_SKY], 2u * 1024u * 768u);
  EXPECT_EQ(stats.anPixels[RENDER_PASS_BILLBOARDS], 0u) << "no billboard in this scene";
  for (int p = 0; p < RENDER_PASS_COUNT; ++p) EXPECT_GE(stats.adMs[p], 0.0);
  EXPECT_GT(stats.adMs[RENDER_PASS_TERRAIN], 0.0);
}

// The frame drawn with the opaque groups' alpha test and blending left on and with them off is
// the same in every pixel (within the tolerance of these tests): on both fields, with a crowd of
// billboards, and with towers whose material is made half transparent, which must still blend
// with the opaque groups taken out.
TEST_F(Render3DTest, OpaqueGroupsDrawnWithoutBlendingLeaveEveryPixelAsItWas) {
  // Into *pSkipped the frame drawn with the opaque groups taken out.
  auto both = [this](const char* what, CMyImage* pSkipped, int* pnFarFromOpaque,
                     const CMyImage* pOpaque) {
    CMyImage plain;
    CMyImage* frames[2] = {&plain, pSkipped};
    for (bool skip : {false, true}) {
      m_r.m_bOpaqueWritesSkipBlending = skip;
      Frame();
      Frame();
      ASSERT_TRUE(m_r.ReadFrame(frames[skip]));
    }
    int differing = 0, worst = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const int d = At(plain, CPoint2i(x, y)).DistanceTo(At(*pSkipped, CPoint2i(x, y)));
        differing += d > 3;
        worst = std::max(worst, d);
      }
    EXPECT_EQ(differing, 0) << what << ", worst " << worst;
    if (pnFarFromOpaque && pOpaque)
      for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
          *pnFarFromOpaque +=
              At(*pOpaque, CPoint2i(x, y)).DistanceTo(At(*pSkipped, CPoint2i(x, y))) > 3;
  };
  Load(sampledata::kOpenFieldName);
  both("open field", &m_frame, nullptr, nullptr);
  const CVector3f& target = m_view.scene->m_Camera.m_vTarget;
  ASSERT_TRUE(view3d::AddBillboardCrowd(m_dir.Path(), m_view, m_r, 400,
                                        CPoint2i(static_cast<int>(target.x),
                                                 static_cast<int>(target.z))));
  both("open field with a crowd", &m_frame, nullptr, nullptr);

  m_view.scene.reset();
  Load(sampledata::kCastleFieldName);
  CMyImage opaque;
  both("castle field", &opaque, nullptr, nullptr);
  CMeshInst* pTower = FirstObjectWithMesh("MeshObjCastle_Tower_00.obj");
  ASSERT_NE(pTower, nullptr);
  CMesh* pMesh = pTower->m_pMesh;
  // The towers' alpha: the material's (on the mesh and on each instance) and their texture.
  auto setTowers = [&](float fAlpha, int32_t nTextureKey) {
    for (int32_t i = 0; i < pMesh->GetMaterialCount(); ++i) {
      pMesh->GetMaterial(i)->m_Diffuse.a = fAlpha;
      pMesh->GetMaterial(i)->m_Color.a = fAlpha;
      if (nTextureKey >= 0) pMesh->GetMaterial(i)->m_nTextureID = nTextureKey;
    }
    for (int id = view3d::kObjectInstBase; id < view3d::kObjectInstBase + 50; ++id)
      if (CMeshInst* pInst = m_view.scene->GetMeshInst(id); pInst && pInst->m_pMesh == pMesh) {
        pInst->m_Material.m_Diffuse.a = fAlpha;
        pInst->m_Material.m_Color.a = fAlpha;
      }
  };
  setTowers(0.5f, -1);
  int nBlended = 0;
  both("castle field with half-transparent towers", &m_frame, &nBlended, &opaque);
  EXPECT_GT(nBlended, 500) << "the towers let the field behind them show";

  // Opaque materials again, under a texture whose texels are in stripes transparent.
  constexpr int32_t kStripedKey = 987654;
  CMyImage striped;
  ASSERT_TRUE(striped.Create(64, 64, 64 * 4, IMGFMT_BGRA32));
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = striped.m_pPixels + y * striped.m_nPitch + x * 4;
      p[0] = 40;
      p[1] = 40;
      p[2] = 220;
      p[3] = (x / 8) % 2 ? 255 : 0;
    }
  m_r.CreateTexture(&striped, kStripedKey);
  setTowers(1.0f, kStripedKey);
  int nSeeThrough = 0;
  both("castle field with striped towers", &m_frame, &nSeeThrough, &opaque);
  EXPECT_GT(nSeeThrough, 500) << "the towers' texture shows";
  m_r.m_bOpaqueWritesSkipBlending = true;
}

// Compressed textures kept as their decoded texels draw the picture the compressed ones draw.
TEST_F(Render3DTest, CompressedTexturesKeptDecodedDrawTheSamePicture) {
  if (!plat::IsS3TCSupported()) GTEST_SKIP() << "no compressed textures on this GL";
  ASSERT_FALSE(m_r.m_bNoTextureCompression);
  m_r.m_bStoreCompressedDecoded = false;
  Load(sampledata::kOpenFieldName);
  Frame();
  Frame();
  CMyImage compressed;
  ASSERT_TRUE(m_r.ReadFrame(&compressed));
  m_view.scene.reset();
  m_r.m_bStoreCompressedDecoded = true;
  view3d::FieldView decoded;
  std::string error;
  ASSERT_TRUE(view3d::LoadField(m_dir.Path(), sampledata::kOpenFieldName, decoded, &error)) << error;
  view3d::BuildScene(m_dir.Path(), decoded, &m_r, 80);
  decoded.scene->PrepareForRendering();
  ASSERT_EQ(m_r.Render(decoded.scene.get()), S_OK);
  ASSERT_EQ(m_r.Render(decoded.scene.get()), S_OK);
  ASSERT_TRUE(m_r.ReadFrame(&m_frame));
  int differing = 0;
  for (int y = 0; y < 768; y += 3)
    for (int x = 0; x < 1024; x += 3)
      differing += At(compressed, CPoint2i(x, y)).DistanceTo(At(CPoint2i(x, y))) > 3;
  EXPECT_EQ(differing, 0);
  decoded.scene.reset();
}

TEST_F(Render3DTest, InstancesSharingAMeshEachReplayTheirOwnList) {
  Load(sampledata::kCastleFieldName);
  // The four corner towers share one mesh; the first two are those of the eastern wall.
  CMeshInst* pFirst = FirstObjectWithMesh("MeshObjCastle_Tower_00.obj");
  ASSERT_NE(pFirst, nullptr);
  std::vector<CMeshInst*> towers;
  for (int id = view3d::kObjectInstBase; id < view3d::kObjectInstBase + 50; ++id)
    if (CMeshInst* p = m_view.scene->GetMeshInst(id))
      if (p->m_pMesh == pFirst->m_pMesh) towers.push_back(p);
  ASSERT_EQ(towers.size(), 4u);
  std::stable_partition(towers.begin(), towers.end(),
                        [](const CMeshInst* p) { return p->m_vPosition.x > 0.0f; });
  ASSERT_GT(towers[1]->m_vPosition.x, 0.0f);
  m_view.scene->SetCameraMode(true);
  m_view.scene->SetZoom(0, false);
  m_view.scene->TiltBy(30.0f);
  m_view.scene->CentreOnFieldPoint(
      CPoint2i(static_cast<int>(towers[0]->m_vPosition.x + towers[1]->m_vPosition.x) / 2,
               static_cast<int>(towers[0]->m_vPosition.z + towers[1]->m_vPosition.z) / 2));

  Frame();  // records the display lists
  CMyImage first;
  ASSERT_TRUE(m_r.ReadFrame(&first));
  EXPECT_GE(m_r.m_DisplayLists.size(), 4u);
  Frame();  // replays them
  int differing = 0;
  for (int y = 0; y < 768; y += 7)
    for (int x = 0; x < 1024; x += 7)
      differing += At(first, CPoint2i(x, y)).DistanceTo(At(CPoint2i(x, y))) > 3;
  EXPECT_EQ(differing, 0) << "a replayed frame equals the recorded one";

  // Both towers are drawn where they stand in a replayed frame, seen against the field: the
  // castle's other pieces, built of the same stone, are hidden.
  for (int id = view3d::kObjectInstBase; id < view3d::kObjectInstBase + 50; ++id)
    if (CMeshInst* p = m_view.scene->GetMeshInst(id))
      if (p->m_pMesh != pFirst->m_pMesh) p->m_bVisible = false;
  Frame();
  std::vector<Rgb> with;
  std::vector<CPoint2i> pts;
  for (int i = 0; i < 2; ++i) {
    pts.push_back(Project(towers[static_cast<size_t>(i)]->m_vPosition + CVector3f(0, 30, 0)));
    with.push_back(At(pts.back()));
  }
  for (CMeshInst* p : towers) p->m_bVisible = false;
  Frame();
  for (size_t i = 0; i < 2; ++i)
    EXPECT_GT(with[i].DistanceTo(At(pts[i])), 15)
        << i << " at " << pts[i].m_nX << "," << pts[i].m_nY;
}

// The frame's caller prepares the scene; the renderer draws it as prepared.
class CountingScene : public C3DScene {
 public:
  void PrepareForRendering() override {
    ++m_nPrepared;
    C3DScene::PrepareForRendering();
  }
  int m_nPrepared = 0;
};

TEST_F(Render3DTest, AFrameIsPreparedOnce) {
  CountingScene scene;
  ASSERT_EQ(m_r.DrawScene(&scene), S_OK);
  EXPECT_EQ(scene.m_nPrepared, 1);
}

TEST_F(Render3DTest, CastleFieldShowsTheKeepNorthOfTheFieldCentre) {
  Load(sampledata::kCastleFieldName);
  Frame();
  EXPECT_GT(At(CPoint2i(5, 5)).Sum(), 200) << "sky box";
  CMeshInst* pKeep = FirstObjectWithMesh("MeshObjCastle_Keep_00.obj");
  ASSERT_NE(pKeep, nullptr);
  EXPECT_NEAR(pKeep->m_vPosition.x, 0.0f, 1.0f);
  EXPECT_NEAR(pKeep->m_vPosition.z, -static_cast<float>(sampledata::kCastleNorthOfCentre), 1.0f);
  m_view.scene->CentreOnFieldPoint(pKeep->GetGroundPoint());
  Frame();
  // A quarter up the keep: its foot lies behind the south wall and its gate, seen from the south.
  const CFrameData* pFrame = pKeep->m_pMesh->GetFrame(0);
  ASSERT_NE(pFrame, nullptr);
  const CPoint2i pt = Project(pKeep->m_vPosition + CVector3f(0, pFrame->m_vMax.y * 0.25f, 0));
  ASSERT_TRUE(pt.m_nX > 0 && pt.m_nX < 1024 && pt.m_nY > 0 && pt.m_nY < 768);
  const Rgb with = At(pt);
  pKeep->m_bVisible = false;
  Frame();
  EXPECT_GT(with.DistanceTo(At(pt)), 20);
}

TEST_F(Render3DTest, CastlePiecesAreSolidSeenFromOutside) {
  Load(sampledata::kCastleFieldName);
  C3DScrollScene& scene = *m_view.scene;
  for (const char* file : {"MeshObjCastle_Keep_00.obj", "MeshObjCastle_Tower_00.obj"}) {
    CMeshInst* pInst = FirstObjectWithMesh(file);
    ASSERT_NE(pInst, nullptr) << file;
    const CFrameData* pFrame = pInst->m_pMesh->GetFrame(0);
    ASSERT_NE(pFrame, nullptr);
    // A quarter up: tall pieces then still show their point at the screen's middle.
    const CVector3f middle =
        pInst->m_vPosition + CVector3f(0, pFrame->m_vMin.y * 0.75f + pFrame->m_vMax.y * 0.25f, 0);
    scene.CentreOnFieldPoint(pInst->GetGroundPoint());
    Frame();
    const CPoint2i pt = Project(middle);
    ASSERT_TRUE(pt.m_nX > 0 && pt.m_nX < 1024 && pt.m_nY > 0 && pt.m_nY < 768)
        << file << " at " << pt.m_nX << "," << pt.m_nY;
    // The surface drawn there is the piece's near side, in front of the point; drawn inside out
    // it would be the inner face of its far side, behind it.
    GLfloat depth = 1.0f;
    glReadPixels(pt.m_nX, 767 - pt.m_nY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    const CVector3f& eye = scene.m_Camera.m_vEye;
    const float fSurface = (Unproject(pt, depth) - eye).Length();
    EXPECT_LT(fSurface, (middle - eye).Length() - 5.0f) << file;
  }
}

TEST_F(Render3DTest, BillboardsTurnToFaceTheCamera) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  ASSERT_NO_FATAL_FAILURE(AddTreeAtlas());
  const CPoint2i field(300, 900);
  const float h = scene.GetAltitudeAt(field);
  CBillboard* pTurning = scene.NewBillboard(1, 1, false);
  pTurning->m_vPosition = CVector3f(300, h, 900);
  pTurning->m_fScaleX = 4.0f;  // 256 x 256 units
  CBillboard* pFixed = scene.NewBillboard(2, 1, false);
  pFixed->m_vPosition = CVector3f(-300, scene.GetAltitudeAt(CPoint2i(-300, 900)), 900);
  pFixed->m_fScaleX = 4.0f;
  pFixed->m_nRotationAxes = 0;  // never turns

  for (float heading : {0.0f, 90.0f}) {
    COrientation o;
    o.SetHeading(heading);
    scene.SetHeading(o);
    scene.CentreOnFieldPoint(CPoint2i(0, 900));
    const CPoint2i a = Project(pTurning->m_vPosition + CVector3f(0, 128, 0));
    const CPoint2i b = Project(pFixed->m_vPosition + CVector3f(0, 128, 0));
    Frame();
    const Rgb aWith = At(a), bWith = At(b);
    pTurning->m_bVisible = pFixed->m_bVisible = false;
    Frame();
    EXPECT_GT(aWith.DistanceTo(At(a)), 20) << "turning billboard at heading " << heading;
    if (heading == 0.0f)
      EXPECT_GT(bWith.DistanceTo(At(b)), 20) << "a fixed billboard faces heading 0";
    else
      EXPECT_LE(bWith.DistanceTo(At(b)), 3) << "seen edge-on, the fixed one is not drawn";
    pTurning->m_bVisible = pFixed->m_bVisible = true;
  }
  // Picking: the fixed billboard (its quad in the x-y plane, as drawn at heading 0) is found
  // through its middle; the smaller id wins where two overlap; a hidden one is never found.
  COrientation north;
  north.SetHeading(0.0f);
  scene.SetHeading(north);
  scene.CentreOnFieldPoint(CPoint2i(-300, 900));
  const CPoint2i mid = Project(pFixed->m_vPosition + CVector3f(0, 128, 0));
  EXPECT_EQ(scene.GetBillboardAtPoint(mid), pFixed);
  pTurning->m_vPosition = pFixed->m_vPosition + CVector3f(0, 0, -50);
  pTurning->m_nRotationAxes = 0;
  EXPECT_EQ(scene.GetBillboardAtPoint(mid), pTurning) << "id 1 before id 2, though farther";
  pTurning->m_bVisible = false;
  EXPECT_EQ(scene.GetBillboardAtPoint(mid), pFixed);
  EXPECT_EQ(scene.GetBillboardAtPoint(CPoint2i(5, 760)), nullptr);
}

TEST_F(Render3DTest, ABillboardsColourFactorTintsItAndSetsItsOpacityWhenItsFlagIsSet) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  ASSERT_NO_FATAL_FAILURE(AddTreeAtlas());
  CBillboard* pFigure = scene.NewBillboard(1, 1, false);
  pFigure->m_vPosition = CVector3f(300, scene.GetAltitudeAt(CPoint2i(300, 900)), 900);
  pFigure->m_fScaleX = 4.0f;
  COrientation north;
  north.SetHeading(0.0f);
  scene.SetHeading(north);
  scene.CentreOnFieldPoint(CPoint2i(300, 900));
  const CPoint2i at = Project(pFigure->m_vPosition + CVector3f(0, 128, 0));
  const auto shade = [&](bool bFlag, float r, float g, float b, float a) {
    pFigure->m_Material.m_bFlag = bFlag;
    pFigure->m_Material.m_Color.Set(r, g, b, a);
    Frame();
    return At(at);
  };
  for (const bool bLit : {true, false}) {
    m_r.m_bLighting = bLit;
    const char* pszLit = bLit ? "lit" : "unlit";
    pFigure->m_bVisible = false;
    Frame();
    const Rgb bare = At(at);
    pFigure->m_bVisible = true;
    const Rgb full = shade(true, 1, 1, 1, 1);
    ASSERT_GT(full.DistanceTo(bare), 30) << pszLit;
    // An enemy out of sight has opacity 0; one coming into view half of it.
    EXPECT_LE(shade(true, 1, 1, 1, 0).DistanceTo(bare), 3) << pszLit;
    const Rgb half = shade(true, 1, 1, 1, 0.5f);
    const Rgb mid{(full.r + bare.r) / 2, (full.g + bare.g) / 2, (full.b + bare.b) / 2};
    EXPECT_LE(half.DistanceTo(mid), 9) << pszLit;
    // A fallen unit darkens.
    const Rgb dark = shade(true, 0.5f, 0.5f, 0.5f, 1);
    EXPECT_LT(dark.Sum(), full.Sum() * 3 / 4) << pszLit;
    EXPECT_GT(dark.DistanceTo(bare), 20) << pszLit;
  }
  m_r.m_bLighting = true;
  // Without the flag the material's own colours light it, whatever the factor says.
  const Rgb full = shade(true, 1, 1, 1, 1);
  EXPECT_LE(shade(false, 1, 1, 1, 0).DistanceTo(full), 3);
}

// One billboard as a quad of its own under GL's matrices: moved to its place, turned about the
// axes it turns about (its orientation's angles, y less the heading), scaled; the way the
// batches must reproduce. Texture and material as the billboard asks.
void DrawBillboardAlone(CGLRenderer& r, const CBillboard& bb, double dHeadingRadians) {
  const CBillboardAtlas* pAtlas = bb.m_pAtlas;
  const CRect2i* pCell = pAtlas->GetCellRect(bb.m_nRow, bb.m_nColumn);
  const CBillboardTexRect* pTex = pAtlas->GetCellTexRect(bb.m_nRow, bb.m_nColumn);
  uint32_t nName = 0;
  ASSERT_TRUE(r.m_Textures.Find(static_cast<uint32_t>(bb.GetTextureKey()), nName));
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, nName);
  r.m_nBoundTexture = nName;
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const CMaterial& mat = bb.m_Material;
  glMaterialf(GL_FRONT, GL_SHININESS, mat.m_fPower);
  glMaterialfv(GL_FRONT, GL_SPECULAR, mat.m_Specular.Data());
  glMaterialfv(GL_FRONT, GL_DIFFUSE, mat.m_Diffuse.Data());
  glMaterialfv(GL_FRONT, GL_AMBIENT, mat.m_Ambient.Data());
  glMaterialfv(GL_FRONT, GL_EMISSION, mat.m_Emissive.Data());
  glPushMatrix();
  float fx = 0, fy = 0, fz = 0;
  bb.m_qOrientation.ToRotationMatrix().ToEulerAnglesXYZ(fx, fy, fz);
  const double kDeg = 180.0 / 3.14159265358979323846;
  glTranslatef(bb.m_vPosition.x, bb.m_vPosition.y, bb.m_vPosition.z);
  if (bb.m_nRotationAxes & 1) glRotatef(static_cast<float>(fx * kDeg), 1, 0, 0);
  if (bb.m_nRotationAxes & 2) glRotatef(static_cast<float>((fy - dHeadingRadians) * kDeg), 0, 1, 0);
  if (bb.m_nRotationAxes & 4) glRotatef(static_cast<float>(fz * kDeg), 0, 0, 1);
  glScalef(bb.m_fScaleX, bb.m_fScaleX, bb.m_fScaleX);
  glEnable(GL_NORMALIZE);
  float l = static_cast<float>(pCell->m_nLeft + pAtlas->m_ptOriginOffset.m_nX);
  float rr = static_cast<float>(pCell->m_nRight + pAtlas->m_ptOriginOffset.m_nX);
  const float t = static_cast<float>(pCell->m_nTop + pAtlas->m_ptOriginOffset.m_nY);
  const float b = static_cast<float>(pCell->m_nBottom + pAtlas->m_ptOriginOffset.m_nY);
  float ul = pTex->m_fLeft, ur = pTex->m_fRight;
  if (bb.m_bMirrored) {
    std::swap(l, rr);
    l = -l;
    rr = -rr;
    std::swap(ul, ur);
  }
  glNormal3f(0, 0, -1);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(ul, pTex->m_fTop);
  glVertex3f(l, b, 0);
  glTexCoord2f(ur, pTex->m_fTop);
  glVertex3f(rr, b, 0);
  glTexCoord2f(ul, pTex->m_fBottom);
  glVertex3f(l, t, 0);
  glTexCoord2f(ur, pTex->m_fBottom);
  glVertex3f(rr, t, 0);
  glEnd();
  glPopMatrix();
  glDisable(GL_NORMALIZE);
}

TEST_F(Render3DTest, ABillboardCrowdDrawsAsEachBillboardAlone) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  const CVector3f target = scene.m_Camera.m_vTarget;
  ASSERT_TRUE(
      view3d::AddBillboardCrowd(m_dir.Path(), m_view, m_r, 1280,
                                CPoint2i(static_cast<int>(target.x), static_cast<int>(target.z))));
  ASSERT_TRUE(m_r.m_bSortBillboardsByDepth);
  std::vector<CBillboard*> crowd;
  scene.m_Billboards.ForEach([&](CBillboard* pBillboard) { crowd.push_back(pBillboard); });
  for (float heading : {0.0f, 35.0f}) {
    COrientation o;
    o.SetHeading(heading);
    scene.SetHeading(o);
    Frame();
    CMyImage batched;
    ASSERT_TRUE(m_r.ReadFrame(&batched));
    // The same frame without them, then each drawn alone in the frame's order and state.
    for (CBillboard* p : crowd) p->m_bVisible = false;
    Frame();
    for (CBillboard* p : crowd) p->m_bVisible = true;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(m_r.m_dFieldOfView, 1024.0 / 768.0, 50.0, 250000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_r.SetLookAtVec(&scene.m_Camera.m_vEye, &scene.m_Camera.m_vTarget, &scene.m_Camera.m_vUp);
    CPlane3f planes[6];
    m_r.GetViewFrustum(planes);
    scene.CullBillboards(planes);
    scene.SortBillboardsByDepth();
    ASSERT_GT(scene.GetBillboardRenderCount(), 300);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    m_r.SetFog(&scene);
    glEnable(GL_FOG);
    m_r.SetLights(&scene, true);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const double h = heading * 3.14159265358979323846 / 180.0;
    for (int i = 0; i < scene.GetBillboardRenderCount(); ++i)
      DrawBillboardAlone(m_r, *scene.GetBillboardRenderArray()[i], h);
    for (GLenum cap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_ALPHA_TEST, GL_FOG, GL_LIGHTING,
                       GL_LIGHT0, GL_TEXTURE_2D})
      glDisable(cap);
    glDepthMask(GL_TRUE);
    CMyImage alone;
    ASSERT_TRUE(m_r.ReadFrame(&alone));
    // Corners placed by the processor rather than by GL's matrices land within rounding of
    // each other: a texel's shade may differ by a step or two, nothing more.
    int nDiffering = 0, nWorst = 0, nCovered = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const int d = At(batched, CPoint2i(x, y)).DistanceTo(At(alone, CPoint2i(x, y)));
        nWorst = std::max(nWorst, d);
        nDiffering += d > 6;
        nCovered += At(m_frame, CPoint2i(x, y)).DistanceTo(At(alone, CPoint2i(x, y))) > 20;
      }
    EXPECT_GT(nCovered, 10000) << "the crowd covers a good part of the frame at " << heading;
    EXPECT_LT(nDiffering, 20) << "at heading " << heading << ", worst " << nWorst;
  }
}

// A picture of one colour; with a second colour, its top-left quarter takes that one.
void SavePicture(const std::string& path, int w, int h, uint32_t dwColor, uint32_t dwCorner) {
  CMyImage image;
  ASSERT_TRUE(image.Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, x < w / 2 && y < h / 2 ? dwCorner : dwColor);
  ASSERT_TRUE(SUCCEEDED(image.Save(path.c_str())));
}

TEST_F(Render3DTest, OverlayDrawsSpritesTheTurningMiniMapItsViewConeAndDialogs) {
  Load(sampledata::kOpenFieldName);
  C3DScrollScene& scene = *m_view.scene;
  const uint32_t red = MakeColorValue(220, 20, 20), blue = MakeColorValue(20, 20, 220);
  const uint32_t green = MakeColorValue(20, 220, 20), grey = MakeColorValue(128, 128, 128);
  SavePicture("map.bmp", 200, 200, blue, red);  // red top-left quarter
  SavePicture("icon.bmp", 64, 32, green, green);
  SavePicture("panel.bmp", 160, 100, grey, grey);
  const CRect2i rcMap(800, 540, 1000, 740);  // centre (900, 640)
  ASSERT_TRUE(scene.SetMiniMap("map.bmp", "", 140, 141, 1302, 1303, 0, 0, rcMap));
  ASSERT_NE(scene.NewFixedSprite3("icon.bmp", 42, 10, 1, 1, 30, 40, -1, false), nullptr);
  scene.SetDialog(new CDDDialog("panel.bmp", CPoint2i(400, 100), 0, 2, false));

  struct Case {
    float heading;
    CPoint2i redAt, blueAt;  // a point of the red quarter and one of the map that is blue
  };
  // Turned by the heading about the map's centre: at 90 degrees the top-left quarter is drawn
  // bottom-left (counter-clockwise on the screen, as the map turns with the view).
  for (const Case& c : {Case{0.0f, {850, 590}, {950, 690}}, Case{90.0f, {850, 690}, {850, 590}}}) {
    SCOPED_TRACE(c.heading);
    COrientation o;
    o.SetHeading(c.heading);
    scene.SetHeading(o);
    Frame();
    const Rgb r = At(c.redAt), b = At(c.blueAt);
    EXPECT_GT(r.r, 150);
    EXPECT_LT(r.b, 90);
    EXPECT_GT(b.b, 150);
    EXPECT_LT(b.r, 90);
    const Rgb sprite = At(CPoint2i(60, 55)), panel = At(CPoint2i(480, 150));
    EXPECT_GT(sprite.g, 150);
    EXPECT_LT(sprite.r + sprite.b, 120) << "the fixed sprite";
    EXPECT_LE(panel.DistanceTo(Rgb{128, 128, 128}), 30) << "the dialog's background";
    EXPECT_GT(At(CPoint2i(30, 80)).DistanceTo(sprite), 40) << "below the sprite: the field";

    // The view triangle's bright tip sits at the camera's place on the map, turned with it;
    // the triangle always opens towards the top of the screen.
    const CPoint2i apex = scene.m_aptViewCone[0];
    const double a = c.heading * 3.14159265358979 / 180.0;
    const double dx = apex.m_nX - 900, dy = 640 - apex.m_nY;  // y up
    const CPoint2i tip(static_cast<int>(std::lround(900 + dx * std::cos(a) - dy * std::sin(a))),
                       static_cast<int>(std::lround(640 - (dx * std::sin(a) + dy * std::cos(a)))));
    const Rgb near = At(CPoint2i(tip.m_nX, tip.m_nY - 2));
    const Rgb under = At(CPoint2i(tip.m_nX, tip.m_nY + 6));
    EXPECT_GT(near.Sum(), under.Sum() + 150) << tip.m_nX << "," << tip.m_nY;
  }
  // A hidden sprite is not drawn.
  scene.GetSprite(10)->SetVisible(false);
  Frame();
  const Rgb hidden = At(CPoint2i(60, 55));
  EXPECT_FALSE(hidden.g > 150 && hidden.r + hidden.b < 120) << "the sky, not the green sprite";
}

TEST_F(Render3DTest, OverlayTextGoesStraightIntoTheFrameWithoutItsKeyColour) {
  // 'A': 8 x 12 from picture column 1, white in its upper half but for picture column 3, keyed
  // below (the top-left pixel gives a font's key colour).
  CMyImage font;
  ASSERT_TRUE(font.Create(12, 10, 30, IMGFMT_BGR24));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 10; ++x)
      font.SetPixel(
          x, y,
          y < 6 && x != 0 && x != 3 ? MakeColorValue(255, 255, 255) : MakeColorValue(255, 0, 255));
  ASSERT_TRUE(SUCCEEDED(font.Save("glyphs.bmp")));
  m_dir.WriteAll("glyphs.luf", "65 0 0 8 12 0 0\n");
  g_FontManager.SetFontFiles(9, "glyphs.bmp", "glyphs.luf");
  Load(sampledata::kOpenFieldName);
  ASSERT_NE(m_view.scene->NewTextBlock(5, 9, u"AA", CPoint2i(100, 300)), nullptr);
  Frame();
  const Rgb field = At(CPoint2i(100, 320));
  for (int x : {101, 109, 114}) EXPECT_GT(At(CPoint2i(x, 302)).Sum(), 700) << x;
  for (const CPoint2i& p : {CPoint2i(102, 302), CPoint2i(110, 302), CPoint2i(101, 309)})
    EXPECT_LE(At(p).DistanceTo(field), 40) << "keyed: " << p.m_nX << "," << p.m_nY;
  g_FontManager.RemoveAllFonts(true);
  g_FontManager.RemoveAllFontFiles();
}

TEST_F(Render3DTest, PickingAScreenPointFindsTheTerrainPointThatProjectsThere) {
  Load(sampledata::kOpenFieldName);
  for (const CPoint2i& field : {CPoint2i(0, 600), CPoint2i(-900, 300), CPoint2i(700, -800)}) {
    const float h = m_view.scene->GetAltitudeAt(field);
    const CPoint2i screen =
        Project(CVector3f(static_cast<float>(field.m_nX), h, static_cast<float>(field.m_nY)));
    CMeshInst* pHit = nullptr;
    const CPoint2i picked = m_view.scene->ScreenToFieldInst(screen, false, false, 0, &pHit);
    ASSERT_NE(pHit, nullptr);
    EXPECT_GE(pHit->m_nID, view3d::kTerrainInstBase);
    // One pixel at this range spans a few field units; the sample terrain is a grid of planes
    // that the height map only approximates, so allow 40 units.
    EXPECT_LE(std::abs(picked.m_nX - field.m_nX), 40) << field.m_nX << "," << field.m_nY;
    EXPECT_LE(std::abs(picked.m_nY - field.m_nY), 40) << field.m_nX << "," << field.m_nY;
  }
  // Above the horizon the ray is turned down and the point lands on the field's edge.
  const CPoint2i sky = m_view.scene->ScreenToField(CPoint2i(512, 2), false, false, 0);
  EXPECT_EQ(sky.m_nY, m_view.scene->GetFieldRect().m_nTop);
}

}  // namespace
