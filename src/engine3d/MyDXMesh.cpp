/*
 * Copies a loaded mesh's positions, face indices and texture coordinates into managed Direct3D 9
 * buffers, and advances the mesh's own key-frame blend. Loading and saving pass straight through
 * to CMesh. The buffers are snapshots of the CMesh arrays, so loading has to come before
 * CreateBuffers. Each create method releases the buffers it replaces and records the outcome in a
 * ready flag, and the destructor releases whatever is still held.
 */
#include "engine3d/MyDXMesh.h"

#include <cstring>

bool g_bDirect3DMeshes = false;

// The flag is looked at only here, at creation, so changing it later does not convert meshes that
// already exist. The caller owns the result.
CMesh* NewEngineMesh() {
  if (g_bDirect3DMeshes) return new CMyDXMesh;
  return new CMesh;
}

CMyDXMesh::~CMyDXMesh() {
  for (plat::IDirect3DVertexBuffer9* p : m_apVertexBuffers)
    if (p) p->Release();
  m_apVertexBuffers.clear();
  if (m_pIndexBuffer) m_pIndexBuffer->Release();
  if (m_pTexCoordBuffer) m_pTexCoordBuffer->Release();
}

bool CMyDXMesh::Read(CFileStream& fs) { return CMesh::Read(fs); }
bool CMyDXMesh::Write(CFileStream& fs) const { return CMesh::Write(fs); }
bool CMyDXMesh::LoadFrame(const char* pszPath, int32_t nFrame) {
  return CMesh::LoadFrame(pszPath, nFrame, 0);
}

namespace {

// A managed buffer of the bytes, filled once; null when the device refuses it.
plat::IDirect3DVertexBuffer9* FilledVertexBuffer(plat::IDirect3DDevice9* pDevice, const void* pData,
                                                 size_t nBytes, HRESULT* pResult) {
  plat::IDirect3DVertexBuffer9* pBuffer = nullptr;
  *pResult = nBytes == 0 || nBytes > 0x40000000u
                 ? E_FAIL
                 : pDevice->CreateVertexBuffer(static_cast<UINT>(nBytes), 0, 0,
                                               plat::D3DPOOL_MANAGED, &pBuffer, nullptr);
  if (FAILED(*pResult) || !pBuffer) return nullptr;
  void* pDest = nullptr;
  *pResult = pBuffer->Lock(0, 0, &pDest, 0);
  if (FAILED(*pResult)) {
    // The buffer exists but could not be filled, so its reference is dropped here; the caller sees
    // only null.
    pBuffer->Release();
    return nullptr;
  }
  std::memcpy(pDest, pData, nBytes);
  pBuffer->Unlock();
  return pBuffer;
}

}  // namespace

HRESULT CMyDXMesh::CreateVertexBuffers(plat::IDirect3DDevice9* pDevice) {
  if (!pDevice) return E_FAIL;
  for (plat::IDirect3DVertexBuffer9* p : m_apVertexBuffers)
    if (p) p->Release();
  // One slot per frame, all null, so a slot index is always the frame number even when some frames
  // get no buffer.
  m_apVertexBuffers.assign(m_apFrames.size(), nullptr);
  HRESULT hr = S_OK;
  for (size_t i = 0; i < m_apFrames.size(); ++i) {
    const CFrameData* pFrame = m_apFrames[i].get();
    // Starts as a failure, so a missing frame or one without positions counts against the result
    // just as a device error does.
    HRESULT r = E_FAIL;
    if (pFrame && !pFrame->m_pVertices.empty()) {
      static_assert(sizeof(CVector3f) == 12, "positions go to the device as three floats");
      m_apVertexBuffers[i] = FilledVertexBuffer(pDevice, pFrame->m_pVertices.data(),
                                                pFrame->m_pVertices.size() * 12, &r);
    }
    if (FAILED(r)) hr = E_FAIL;
  }
  // The empty test matters for a mesh without frames: the loop never runs and hr is still S_OK,
  // yet there is nothing to draw.
  m_bVertexBuffersReady = SUCCEEDED(hr) && !m_apVertexBuffers.empty();
  return m_bVertexBuffersReady ? S_OK : E_FAIL;
}

// Flattens the faces group by group into one 16-bit list, so each group's triangles lie together
// in the buffer. The list is complete before the old buffer is released, so a mesh with no usable
// face or too large an index keeps the buffer it had.
HRESULT CMyDXMesh::CreateIndexBuffer(plat::IDirect3DDevice9* pDevice) {
  if (!pDevice) return E_FAIL;
  const size_t nMax = static_cast<size_t>(m_nFaceCount > 0 ? m_nFaceCount : 0) * 3;
  std::vector<uint16_t> indices;
  indices.reserve(nMax);
  for (const CFaceGroup& group : m_aFaceGroups) {
    for (int32_t f : group.m_anFaces) {
      // Both sizes are multiples of three, so testing before each face is enough to stay within
      // nMax. The break leaves only this group; later groups stop at their first face.
      if (indices.size() >= nMax) break;
      if (f < 0 || static_cast<size_t>(f) >= m_pFaces.size()) continue;
      for (int32_t v : m_pFaces[static_cast<size_t>(f)].m_anVertex) {
        // A 16-bit index cannot hold it: the mesh is too large for this buffer.
        if (v < 0 || v > 0xFFFF) return E_FAIL;
        indices.push_back(static_cast<uint16_t>(v));
      }
    }
  }
  if (indices.empty()) return E_FAIL;
  if (m_pIndexBuffer) m_pIndexBuffer->Release();
  m_pIndexBuffer = nullptr;
  // Set again only after the copy, so a failed create or lock leaves it false.
  m_bIndexBufferReady = false;
  // Two bytes per index: 2 triangles give 6 indices and 12 bytes.
  HRESULT hr = pDevice->CreateIndexBuffer(static_cast<UINT>(indices.size() * 2),
                                          plat::D3DUSAGE_WRITEONLY, plat::D3DFMT_INDEX16,
                                          plat::D3DPOOL_MANAGED, &m_pIndexBuffer, nullptr);
  if (FAILED(hr) || !m_pIndexBuffer) return FAILED(hr) ? hr : E_FAIL;
  void* pDest = nullptr;
  hr = m_pIndexBuffer->Lock(0, 0, &pDest, 0);
  if (FAILED(hr)) return hr;
  std::memcpy(pDest, indices.data(), indices.size() * 2);
  m_pIndexBuffer->Unlock();
  m_nIndexCount = static_cast<int32_t>(indices.size());
  m_bIndexBufferReady = true;
  return hr;
}

HRESULT CMyDXMesh::CreateTexCoordBuffer(plat::IDirect3DDevice9* pDevice) {
  if (!pDevice) return E_FAIL;
  if (m_pTexCoordBuffer) m_pTexCoordBuffer->Release();
  m_pTexCoordBuffer = nullptr;
  static_assert(sizeof(CVector2f) == 8, "texture coordinates go to the device as two floats");
  // Remains the answer when the mesh has no texture coordinates.
  HRESULT hr = E_FAIL;
  if (!m_pTexCoords.empty())
    m_pTexCoordBuffer =
        FilledVertexBuffer(pDevice, m_pTexCoords.data(), m_pTexCoords.size() * 8, &hr);
  m_bTexCoordBufferReady = m_pTexCoordBuffer != nullptr;
  return hr;
}

// All three run even if an earlier one fails, so E_FAIL can still leave usable buffers; the ready
// flags tell which.
HRESULT CMyDXMesh::CreateBuffers(plat::IDirect3DDevice9* pDevice) {
  const HRESULT a = CreateVertexBuffers(pDevice);
  const HRESULT b = CreateIndexBuffer(pDevice);
  const HRESULT c = CreateTexCoordBuffer(pDevice);
  return FAILED(a) || FAILED(b) || FAILED(c) ? E_FAIL : S_OK;
}

plat::IDirect3DVertexBuffer9* CMyDXMesh::GetVertexBuffer(int32_t nFrame) const {
  if (m_apVertexBuffers.empty() || nFrame < 0 ||
      nFrame >= static_cast<int32_t>(m_apVertexBuffers.size()))
    return nullptr;
  return m_apVertexBuffers[static_cast<size_t>(nFrame)];
}

// With 3 frames the pair starts at (0, 1), becomes (1, 2) after ten calls, (2, 0) after twenty and
// (0, 1) again after thirty. The fraction runs 0.1 to 0.9, then returns to 0 on the call that
// moves the frames.
void CMyDXMesh::StepKeyFrameBlend() {
  // Counted in whole tenths: ten float additions of 0.1 need not reach 1.0 exactly.
  if (++m_nBlendTenths >= 10) {
    ++m_nBlendFrameA;
    ++m_nBlendFrameB;
    m_nBlendTenths = 0;
  }
  m_fBlendFraction = static_cast<float>(m_nBlendTenths) / 10.0f;
  if (m_nBlendFrameA >= m_nFrameCount) m_nBlendFrameA = 0;
  if (m_nBlendFrameB >= m_nFrameCount) m_nBlendFrameB = 0;
}
