// The mesh that scenes, mesh lists and detail-texture objects make while the Direct3D renderer
// runs: a CMesh that can also put itself into Direct3D buffers, one vertex buffer of positions
// per frame, one index buffer shared by every frame and one buffer of texture coordinates. The
// buffers are made once, after loading, and never refilled. It also keeps its own key-frame
// blend, so that each mesh's animation steps by its own draws.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/Mesh.h"
#include "platform/Direct3D9.h"

// Set by the Direct3D renderer while it exists: the engine then makes its meshes as CMyDXMesh.
extern bool g_bDirect3DMeshes;
// A new empty mesh of the kind the running renderer draws.
CMesh* NewEngineMesh();

class CMyDXMesh : public CMesh {
 public:
  CMyDXMesh() = default;
  ~CMyDXMesh() override;

  [[nodiscard]] bool Read(CFileStream& fs) override;
  bool Write(CFileStream& fs) const override;
  using CMesh::LoadFrame;
  // CMesh::LoadFrame with 0 as its last argument.
  [[nodiscard]] bool LoadFrame(const char* pszPath, int32_t nFrame);

  // 0 or E_FAIL; a frame whose buffer cannot be made leaves the others standing.
  HRESULT CreateVertexBuffers(plat::IDirect3DDevice9* pDevice);
  // The device's result or E_FAIL (no device, no faces, or a vertex index above 65535).
  HRESULT CreateIndexBuffer(plat::IDirect3DDevice9* pDevice);
  HRESULT CreateTexCoordBuffer(plat::IDirect3DDevice9* pDevice);
  // The three in the order vertex, index, texture coordinates; E_FAIL when any failed.
  HRESULT CreateBuffers(plat::IDirect3DDevice9* pDevice);

  plat::IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndexBuffer; }
  plat::IDirect3DVertexBuffer9* GetTexCoordBuffer() const { return m_pTexCoordBuffer; }
  // Null when there is no array or the index lies outside the frames.
  plat::IDirect3DVertexBuffer9* GetVertexBuffer(int32_t nFrame) const;
  // Indices in the index buffer (at most three per face).
  int32_t GetIndexCount() const { return m_nIndexCount; }

  // The blend between two key frames that each draw of this mesh moves on: a tenth a draw, both
  // frames one on at a whole step, each wrapping at the frame count.
  void StepKeyFrameBlend();

  int32_t m_nDXValue = 0;
  plat::IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
  std::vector<plat::IDirect3DVertexBuffer9*> m_apVertexBuffers;
  plat::IDirect3DVertexBuffer9* m_pTexCoordBuffer = nullptr;
  bool m_bIndexBufferReady = false;
  bool m_bVertexBuffersReady = false;
  bool m_bTexCoordBufferReady = false;

  int32_t m_nBlendFrameA = 0;
  int32_t m_nBlendFrameB = 1;
  float m_fBlendFraction = 0.0f;

 private:
  int32_t m_nIndexCount = 0;
  int32_t m_nBlendTenths = 0;
};
