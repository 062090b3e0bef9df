// The Direct3D mesh: its buffers on a device of our Direct3D stand-in, and what the engine makes
// while the Direct3D renderer runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine3d/3DScene.h"
#include "engine3d/MyDXMesh.h"
#include "platform/Direct3D9.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

// The window class needs a procedure. The tests handle no messages themselves, so each one goes to
// the default handler.
LRESULT MeshTestProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// Gives each test a fresh window, Direct3D object and device. The order matters: the class must be
// registered before the window is created, and the device is created for that window.
class MyDXMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends windowing that may still be running from an earlier test, so that the class name can be
    // registered anew.
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    plat::WNDCLASS wc;
    wc.lpfnWndProc = &MeshTestProc;
    wc.lpszClassName = "MeshTest";
    ASSERT_NE(plat::RegisterClass(wc), 0);
    m_hwnd = plat::CreateWindowEx(0, "MeshTest", "mesh", 0, 0, 0, 64, 64, nullptr, nullptr);
    ASSERT_NE(m_hwnd, nullptr);
    m_pD3D = plat::Direct3DCreate9(plat::D3D_SDK_VERSION);
    ASSERT_NE(m_pD3D, nullptr);
    plat::D3DPRESENT_PARAMETERS pp;
    pp.Windowed = 1;
    pp.EnableAutoDepthStencil = 1;
    ASSERT_EQ(m_pD3D->CreateDevice(plat::D3DADAPTER_DEFAULT, plat::D3DDEVTYPE_HAL, m_hwnd, 0, &pp,
                                   &m_pDevice),
              plat::D3D_OK);
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT stopped SetUp halfway, so either pointer may still be
    // null. The device goes before the object that created it, and the windowing that holds its
    // window goes last.
    if (m_pDevice) m_pDevice->Release();
    if (m_pD3D) m_pD3D->Release();
    plat::ShutdownWindowing();
  }

  // A mesh of `frames` frames of four vertices, two faces and four texture coordinates.
  static void Fill(CMesh& mesh, int frames) {
    // Makes the frame slots that the loop below assigns by index.
    mesh.SetFrameCount(frames);
    for (int f = 0; f < frames; ++f) {
      auto frame = std::make_unique<CFrameData>();
      for (int v = 0; v < 4; ++v)
        frame->m_pVertices.emplace_back(static_cast<float>(v), static_cast<float>(f),
                                        static_cast<float>(v * f));
      // The frame was built without sizes and filled by hand, so its count has to be set to match
      // the vector.
      frame->m_nVertexCount = 4;
      mesh.m_apFrames[static_cast<size_t>(f)] = std::move(frame);
    }
    mesh.m_pFaces.resize(2);
    const int32_t corners[2][3] = {{0, 1, 2}, {2, 3, 0}};
    // Twelve bytes are the three 32-bit vertex indices of one face.
    for (int f = 0; f < 2; ++f) std::memcpy(mesh.m_pFaces[f].m_anVertex, corners[f], 12);
    mesh.m_nFaceCount = 2;
    mesh.m_nVertexCount = 4;
    mesh.m_pTexCoords = {CVector2f(0, 0), CVector2f(1, 0), CVector2f(1, 1), CVector2f(0, 1)};
    mesh.m_aFaceGroups.push_back(CFaceGroup{{0, 1}, nullptr});
  }

  plat::HWND m_hwnd = nullptr;
  plat::IDirect3D9* m_pD3D = nullptr;
  plat::IDirect3DDevice9* m_pDevice = nullptr;
};

TEST_F(MyDXMeshTest, EveryFrameGetsItsPositionsAndTheFacesOneIndexBuffer) {
  CMyDXMesh mesh;
  Fill(mesh, 2);
  ASSERT_EQ(mesh.CreateBuffers(m_pDevice), S_OK);
  EXPECT_TRUE(mesh.m_bVertexBuffersReady && mesh.m_bIndexBufferReady &&
              mesh.m_bTexCoordBufferReady);
  ASSERT_EQ(mesh.m_apVertexBuffers.size(), 2u);
  EXPECT_EQ(mesh.GetVertexBuffer(2), nullptr);
  EXPECT_EQ(mesh.GetVertexBuffer(-1), nullptr);
  for (int f = 0; f < 2; ++f) {
    plat::IDirect3DVertexBuffer9* pBuffer = mesh.GetVertexBuffer(f);
    ASSERT_NE(pBuffer, nullptr);
    // Four positions of three floats take 48 bytes.
    ASSERT_EQ(pBuffer->GetSize(), 48u);
    float xyz[12];
    std::memcpy(xyz, pBuffer->Data(), sizeof xyz);
    // Vertex 3 starts at float 9. Fill placed it at (3, f, 3 * f), so frame 1 must hold 3, 1, 3
    // and frame 0 must hold 3, 0, 0.
    EXPECT_EQ(xyz[3 * 3 + 0], 3.0f);
    EXPECT_EQ(xyz[3 * 3 + 1], static_cast<float>(f));
    EXPECT_EQ(xyz[3 * 3 + 2], static_cast<float>(3 * f));
  }
  // Two faces of three 16-bit indices take 12 bytes, although the faces themselves hold 32-bit
  // indices.
  ASSERT_EQ(mesh.GetIndexBuffer()->GetSize(), 12u);
  uint16_t idx[6];
  std::memcpy(idx, mesh.GetIndexBuffer()->Data(), sizeof idx);
  const uint16_t expected[6] = {0, 1, 2, 2, 3, 0};
  EXPECT_EQ(std::memcmp(idx, expected, sizeof idx), 0);
  EXPECT_EQ(mesh.GetTexCoordBuffer()->GetSize(), 32u);
}

TEST_F(MyDXMeshTest, FaceGroupsNeverGiveMoreThanThreeIndicesAFace) {
  CMyDXMesh mesh;
  Fill(mesh, 1);
  mesh.m_aFaceGroups.push_back(CFaceGroup{{1, 0, 1, 7, -1}, nullptr});  // again, and out of range
  // Fill already lists both faces in a first group. Taking the three valid entries of the second
  // group too would give 15 indices, but the buffer stays at two faces times three.
  ASSERT_EQ(mesh.CreateIndexBuffer(m_pDevice), S_OK);
  EXPECT_EQ(mesh.GetIndexCount(), 6);
  EXPECT_EQ(mesh.GetIndexBuffer()->GetSize(), 12u);
}

TEST_F(MyDXMeshTest, WhatCannotBeMadeLeavesItsFlagClear) {
  CMyDXMesh mesh;
  Fill(mesh, 2);
  EXPECT_EQ(mesh.CreateVertexBuffers(nullptr), E_FAIL);
  EXPECT_EQ(mesh.CreateIndexBuffer(nullptr), E_FAIL);
  EXPECT_EQ(mesh.CreateTexCoordBuffer(nullptr), E_FAIL);
  // Without a device the combined call fails just like each single one, and no ready flag may be
  // set.
  EXPECT_EQ(mesh.CreateBuffers(nullptr), E_FAIL);
  EXPECT_FALSE(mesh.m_bVertexBuffersReady || mesh.m_bIndexBufferReady ||
               mesh.m_bTexCoordBufferReady);
  EXPECT_EQ(mesh.GetIndexBuffer(), nullptr);

  // A vertex index a 16-bit buffer cannot hold, an empty frame slot, no texture coordinates.
  mesh.m_pFaces[1].m_anVertex[1] = 70000;
  mesh.m_apFrames[1].reset();
  mesh.m_pTexCoords.clear();
  // All three kinds of buffer have a reason to fail here. 70000 is above 65535, the largest 16-bit
  // value, and would turn into another vertex if it were cut down.
  EXPECT_EQ(mesh.CreateBuffers(m_pDevice), E_FAIL);
  EXPECT_FALSE(mesh.m_bIndexBufferReady);
  // The flag stands for the whole set of frames, so one empty slot keeps it clear even though
  // frame 0 has its buffer.
  EXPECT_FALSE(mesh.m_bVertexBuffersReady);
  EXPECT_NE(mesh.GetVertexBuffer(0), nullptr) << "the other frames keep their buffers";
  EXPECT_EQ(mesh.GetVertexBuffer(1), nullptr);
  EXPECT_FALSE(mesh.m_bTexCoordBufferReady);
}

TEST_F(MyDXMeshTest, TheEngineMakesDirect3DMeshesWhileTheRendererAsksForThem) {
  C3DScene scene;
  EXPECT_EQ(dynamic_cast<CMyDXMesh*>(scene.NewMesh(1)), nullptr);
  // The scene already exists when the global changes, so the choice is made at each NewMesh call
  // and not when the scene is built.
  g_bDirect3DMeshes = true;
  EXPECT_NE(dynamic_cast<CMyDXMesh*>(scene.NewMesh(2)), nullptr);
  // The global outlives this test and is put back for the others. EXPECT rather than ASSERT above
  // makes sure that this line is reached after a failed check.
  g_bDirect3DMeshes = false;
}

}  // namespace
