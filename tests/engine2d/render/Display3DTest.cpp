// The DirectDraw renderer's 3D frame (our Direct3D stand-in over Mesa) on a sample battlefield,
// against the OpenGL renderer's frame of the same scene, and its key-frame blending per mesh.
//
// The two renderers differ by design in what they put on the meshes: the Direct3D device gets
// positions and texture coordinates only (no normals, no textures), clears to its own colour and
// draws neither the translucent instances nor billboards. So the frames are compared by what
// the geometry covers: with the sky and the translucent instances hidden, every pixel is either
// ground and objects or the cleared background, and the two renderers must agree on which for
// at least 99% of the pixels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/render/Display.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScene.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MyDXMesh.h"
#include "foundation/containers/IntList.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "view3d/FieldView.h"

namespace {

LRESULT Display3DProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// The back buffer, bottom row first, red-green-blue.
std::vector<uint8_t> BackBuffer(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  return px;
}

// Which pixels are not the cleared background.
std::vector<bool> Covered(const std::vector<uint8_t>& px, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<bool> out(px.size() / 3);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = px[3 * i] != r || px[3 * i + 1] != g || px[3 * i + 2] != b;
  return out;
}

// The sky box and the translucent instances go: both renderers then draw the same geometry.
void HideSkyAndTranslucent(C3DScene& scene) {
  if (CMeshInst* pSky = scene.GetMeshInst(view3d::kSkyInstID)) pSky->m_bVisible = false;
  for (CMeshInstList* pList : {&scene.m_DynamicInsts1, &scene.m_StaticInsts1})
    for (CMeshInst* pInst : pList->m_lstInsts) pInst->m_bVisible = false;
}

// Sides of a closed box of half-size 200 at the origin as a mesh file: each side its own four
// corners, wound clockwise seen from outside as the game's mesh files are, without normals (the
// loader makes them point out). Side 0 faces +z.
std::string BoxSidesObj(int nFirst, int nCount) {
  const CVector3f sides[6][2] = {// outward normal, the side's up as seen from outside
                                 {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
                                 {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}};
  std::string obj, faces;
  for (int i = 0; i < nCount; ++i) {
    const CVector3f normal = sides[nFirst + i][0], up = sides[nFirst + i][1];
    const CVector3f right = up.Cross(normal);  // the viewer's right, looking at the side
    // Top left, top right, bottom right, bottom left: clockwise as seen.
    for (const auto& [su, sv] : {std::pair{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}) {
      const CVector3f p =
          (normal + right * static_cast<float>(su) + up * static_cast<float>(sv)) * 200.0f;
      obj +=
          "v " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
    }
    const int n = 4 * i;
    const std::string a = std::to_string(n + 1), b = std::to_string(n + 2),
                      c = std::to_string(n + 3), d = std::to_string(n + 4);
    faces += "f " + a + " " + b + " " + c + "\nf " + a + " " + c + " " + d + "\n";
  }
  return obj + faces;
}

// The box loaded into the scene from two mesh files, the near side (+z) glowing red and the
// other five blue, seen head-on from outside. Drawn inside out, the near side is culled and the
// inner face of the far side shows, blue.
void AddBox(C3DScene& scene, const std::string& dir) {
  const struct {
    int first, count;
    float r, b;
  } kParts[2] = {{0, 1, 1.0f, 0.0f}, {1, 5, 0.0f, 1.0f}};
  for (int i = 0; i < 2; ++i) {
    const std::string path = dir + "/box" + std::to_string(i) + ".obj";
    FILE* pFile = std::fopen(path.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    const std::string text = BoxSidesObj(kParts[i].first, kParts[i].count);
    std::fwrite(text.data(), 1, text.size(), pFile);
    std::fclose(pFile);
    CMesh* pMesh = scene.NewMesh(i + 1);
    pMesh->SetFrameCount(1);
    ASSERT_TRUE(scene.LoadMesh(pMesh, path.c_str(), 0));
    CMaterial& m = pMesh->m_aMaterials[0];
    m.m_nTextureID = -1;
    m.m_Color.Set(kParts[i].r, 0.0f, kParts[i].b, 1.0f);
    m.m_Emissive = m.m_Color;
    m.m_Diffuse.Set(0, 0, 0, 1);
    m.m_Ambient.Set(0, 0, 0, 1);
    m.m_Specular.Set(0, 0, 0, 1);
    ASSERT_NE(scene.NewMeshInst(i + 1, i + 1, true, false), nullptr);
  }
  scene.m_Camera.m_vEye = CVector3f(0, 0, 1500);
  scene.m_Camera.m_vTarget = CVector3f(0, 0, 0);
  scene.m_Camera.m_vUp = CVector3f(0, 1, 0);
}

// Red, as the near side is drawn, at the centre of the back buffer.
void ExpectNearSideAtCentre(const char* renderer) {
  const std::vector<uint8_t> px = BackBuffer(1024, 768);
  const uint8_t* c = &px[(static_cast<size_t>(384) * 1024 + 512) * 3];
  EXPECT_GT(c[0], 150) << renderer;
  EXPECT_LT(c[1], 40) << renderer;
  EXPECT_LT(c[2], 40) << renderer;
}

class Display3DTest : public WorkDirTest {
 protected:
  void SetUp() override {
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask",
                                              m_dir.Path() + "/Brask");
  }
  void TearDown() override { plat::ShutdownWindowing(); }

  // The display made before the field is read, so that the field's meshes are Direct3D ones.
  void StartDisplay(CDisplay& d) {
    ASSERT_EQ(d.CreateAppWindow(nullptr, 0, &Display3DProc, "Velmar 3", false), S_OK);
    CIntList depths;
    for (int x : {24, 32, 16}) depths.AddTail(x);
    ASSERT_EQ(d.InitDisplay(&depths, 1024, 768, false), S_OK);
  }
  void LoadField(view3d::FieldView& view, CRenderer* pRenderer) {
    std::string error;
    ASSERT_TRUE(view3d::LoadField(m_dir.Path(), sampledata::kOpenFieldName, view, &error)) << error;
    view3d::BuildScene(m_dir.Path(), view, pRenderer, 80);
  }
};

TEST_F(Display3DTest, TheBattlefieldCoversWhatTheOpenGLFrameCovers) {
  std::vector<bool> glCovered;
  {
    CGLRenderer gl;
    ASSERT_TRUE(view3d::StartRenderer(gl, 1024, 768));
    view3d::FieldView view;
    LoadField(view, &gl);
    HideSkyAndTranslucent(*view.scene);
    view.scene->PrepareForRendering();
    ASSERT_EQ(gl.Render(view.scene.get()), S_OK);
    glCovered = Covered(BackBuffer(1024, 768), 0, 0, 0);
    view.scene.reset();
    view3d::StopRenderer(gl);
  }
  ASSERT_TRUE(plat::InitWindowing());
  CDisplay d;
  StartDisplay(d);
  view3d::FieldView view;
  LoadField(view, &d);
  HideSkyAndTranslucent(*view.scene);
  int nDXMeshes = 0;
  for (CMesh* pMesh : view.scene->m_Meshes.m_lstMeshes)
    nDXMeshes += dynamic_cast<CMyDXMesh*>(pMesh) != nullptr;
  EXPECT_EQ(nDXMeshes, static_cast<int>(view.scene->m_Meshes.m_lstMeshes.size()));
  view.scene->PrepareForRendering();
  ASSERT_EQ(d.RenderScene(view.scene.get()), S_OK);
  EXPECT_FALSE(d.m_b2DFrame);
  // Instances out of view are culled; the coverage below shows the rest were drawn.
  EXPECT_GT(d.m_pDevice->GetDrawCount(), 0);
  const std::vector<bool> dxCovered = Covered(BackBuffer(1024, 768), 255, 0, 0);
  ASSERT_EQ(d.Present(), S_OK);

  size_t agree = 0, covered = 0;
  for (size_t i = 0; i < dxCovered.size(); ++i) {
    agree += dxCovered[i] == glCovered[i];
    covered += dxCovered[i];
  }
  const double share = static_cast<double>(agree) / static_cast<double>(dxCovered.size());
  EXPECT_GE(share, 0.99);
  // Neither an empty frame nor a full one: the field's far edge leaves background above it.
  EXPECT_GT(covered, dxCovered.size() / 4);
  EXPECT_LT(covered, dxCovered.size() * 95 / 100);
  view.scene.reset();
}

TEST_F(Display3DTest, EachMeshStepsItsOwnKeyFrames) {
  CDisplay d;
  StartDisplay(d);
  C3DScene scene;
  CMesh* pA = scene.NewMesh(1);
  CMesh* pB = scene.NewMesh(2);
  for (CMesh* pMesh : {pA, pB}) {
    // Three frames of one triangle.
    pMesh->SetFrameCount(3);
    for (int f = 0; f < 3; ++f) {
      auto frame = std::make_unique<CFrameData>();
      frame->m_pVertices = {CVector3f(0, 0, -500), CVector3f(100, 0, -500),
                            CVector3f(0, 100.0f + f, -500)};
      frame->m_nVertexCount = 3;
      pMesh->m_apFrames[static_cast<size_t>(f)] = std::move(frame);
    }
    pMesh->m_pFaces.resize(1);
    pMesh->m_pFaces[0].m_anVertex[0] = 0;
    pMesh->m_pFaces[0].m_anVertex[1] = 1;
    pMesh->m_pFaces[0].m_anVertex[2] = 2;
    pMesh->m_nFaceCount = 1;
    pMesh->m_nVertexCount = 3;
    pMesh->m_aFaceGroups.push_back(CFaceGroup{{0}, nullptr});
  }
  CMeshInst* pInstA = scene.NewMeshInst(1, 1, false, false);
  CMeshInst* pInstB = scene.NewMeshInst(2, 2, false, false);
  ASSERT_NE(pInstA, nullptr);
  ASSERT_NE(pInstB, nullptr);
  auto* pDXA = dynamic_cast<CMyDXMesh*>(pA);
  auto* pDXB = dynamic_cast<CMyDXMesh*>(pB);
  ASSERT_NE(pDXA, nullptr);
  ASSERT_NE(pDXB, nullptr);
  ASSERT_EQ(d.m_pDevice->BeginScene(), plat::D3D_OK);
  for (int i = 0; i < 10; ++i) d.DrawMeshInst(pInstA, nullptr);
  d.DrawMeshInst(pInstB, nullptr);
  d.m_pDevice->EndScene();
  EXPECT_TRUE(pDXA->m_bVertexBuffersReady && pDXA->m_bIndexBufferReady);
  EXPECT_EQ(pDXA->m_nBlendFrameA, 1);
  EXPECT_EQ(pDXA->m_nBlendFrameB, 2);
  EXPECT_FLOAT_EQ(pDXA->m_fBlendFraction, 0.0f);
  EXPECT_EQ(pDXB->m_nBlendFrameA, 0) << "another mesh's draws do not move this one";
  EXPECT_EQ(pDXB->m_nBlendFrameB, 1);
  EXPECT_FLOAT_EQ(pDXB->m_fBlendFraction, 0.1f);
  // Another ten: frame B wraps to 0 at the frame count.
  ASSERT_EQ(d.m_pDevice->BeginScene(), plat::D3D_OK);
  for (int i = 0; i < 10; ++i) d.DrawMeshInst(pInstA, nullptr);
  d.m_pDevice->EndScene();
  EXPECT_EQ(pDXA->m_nBlendFrameA, 2);
  EXPECT_EQ(pDXA->m_nBlendFrameB, 0);
  EXPECT_EQ(d.m_pDevice->GetDrawCount(), 21);
}

TEST_F(Display3DTest, AClosedBoxShowsItsNearSideFromOutsideInBothRenderers) {
  {
    CGLRenderer gl;
    ASSERT_TRUE(view3d::StartRenderer(gl, 1024, 768));
    C3DScene scene;
    AddBox(scene, m_dir.Path());
    scene.PrepareForRendering();
    ASSERT_EQ(gl.RenderScene(&scene), S_OK);
    ExpectNearSideAtCentre("OpenGL");
    view3d::StopRenderer(gl);
  }
  ASSERT_TRUE(plat::InitWindowing());
  CDisplay d;
  StartDisplay(d);
  C3DScene scene;
  AddBox(scene, m_dir.Path());
  for (CMesh* pMesh : scene.m_Meshes.m_lstMeshes)
    ASSERT_NE(dynamic_cast<CMyDXMesh*>(pMesh), nullptr);
  scene.PrepareForRendering();
  ASSERT_EQ(d.RenderScene(&scene), S_OK);
  ExpectNearSideAtCentre("DirectDraw");
}

TEST_F(Display3DTest, ATerrainFromAMeshFileIsOfTheRenderersKind) {
  CDisplay d;
  StartDisplay(d);
  const std::string path = m_dir.Path() + "/ground.obj";
  FILE* pFile = std::fopen(path.c_str(), "w");
  ASSERT_NE(pFile, nullptr);
  const std::string text = BoxSidesObj(4, 1);  // the top side: a square facing up
  std::fwrite(text.data(), 1, text.size(), pFile);
  std::fclose(pFile);
  C3DScrollScene scene(&d);
  scene.NewBackgroundWithTexture(path.c_str(), "", 10, 20, 30);
  CMesh* pMesh = scene.m_Meshes.FindByID(10);
  ASSERT_NE(pMesh, nullptr);
  EXPECT_NE(dynamic_cast<CMyDXMesh*>(pMesh), nullptr);
  EXPECT_EQ(pMesh->m_nFaceCount, 2);
  EXPECT_EQ(pMesh->GetMaterialTextureID(0), 30);
}

TEST_F(Display3DTest, ADecalShowsOverTheTerrainItCopies) {
  CDisplay d;
  StartDisplay(d);
  view3d::FieldView view;
  LoadField(view, &d);
  C3DScrollScene& scene = *view.scene;
  HideSkyAndTranslucent(scene);
  const CPoint2i centre(600, 1200);
  scene.CentreOnFieldPoint(centre);
  CMesh* pMesh = scene.NewMesh(9000);
  pMesh->m_aMaterials.emplace_back();
  pMesh->SetMaterialTextureID(-1, 0);
  CMeshInst* pDecal = scene.NewMeshInst(9000, 9000, true, false);
  CDetailTextureObj decal;
  decal.m_ptCentre = centre;
  decal.m_Size = CSize2i(400, 400);
  scene.NewGroundDecal(decal, pDecal, CVector3f(0, 0, 0));
  ASSERT_GT(pMesh->m_nFaceCount, 0);
  // The device takes the mesh's own material: the decal glows red.
  CMaterial& m = pMesh->m_aMaterials[0];
  m.m_Emissive.Set(1, 0, 0, 1);
  m.m_Ambient.Set(0, 0, 0, 1);
  m.m_Diffuse.Set(0, 0, 0, 1);
  scene.PrepareForRendering();
  ASSERT_EQ(d.RenderScene(&scene), S_OK);
  // The view centre is the decal's centre.
  const std::vector<uint8_t> px = BackBuffer(1024, 768);
  const uint8_t* c = &px[(static_cast<size_t>(384) * 1024 + 512) * 3];
  EXPECT_GT(c[0], 150);
  EXPECT_LT(c[1] + c[2], 80);
}

}  // namespace
