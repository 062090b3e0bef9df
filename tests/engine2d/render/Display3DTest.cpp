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

#include <filesystem>
#include <string>
#include <vector>

#include "engine2d/render/Display.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScene.h"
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

}  // namespace
