/*
 * Carries out a small part of Direct3D 9 on fixed-function OpenGL. The device mostly just records
 * what it is given (matrices, render states, light, buffers), and DrawIndexedPrimitive translates
 * the record into GL state and sends the triangles. Buffers and texture pixels live in ordinary
 * memory; a texture reaches GL when it is unlocked. GL work is preceded by making the window's
 * context current, and draws have to lie between BeginScene and EndScene. The D3DX functions at
 * the end are plain matrix arithmetic for row vectors.
 */
#include "platform/Direct3D9.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/DirectXInternal.h"
#include "platform/Window.h"

namespace plat {

namespace {

void ColorOfArgb(DWORD argb, float* out) {
  out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
}

void ColorOf(const D3DCOLORVALUE& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

D3DVECTOR Normalised(float x, float y, float z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  D3DVECTOR v;
  if (len > 0.0f) {
    v.x = x / len;
    v.y = y / len;
    v.z = z / len;
  }
  return v;
}

// A float vector read from a stream; false when it lies outside the buffer.
bool ReadFloats(const IDirect3DBuffer9* pBuffer, uint64_t offset, int count, float* out) {
  // Computed in 64 bits so that a large stream offset cannot wrap round and pass the test. A
  // missing buffer counts as out of range.
  if (!pBuffer || offset + static_cast<uint64_t>(count) * 4 > pBuffer->GetSize()) return false;
  std::memcpy(out, pBuffer->Data() + offset, static_cast<size_t>(count) * 4);
  return true;
}

}  // namespace

// ---- buffers and declarations ----

HRESULT IDirect3DBuffer9::Lock(UINT nOffset, UINT nSize, void** ppData, DWORD) {
  if (!ppData) return D3DERR_INVALIDCALL;
  // Comparing with the bytes left avoids a sum that could overflow: in a buffer of 100 bytes,
  // offset 40 with size 60 passes and size 61 does not. A size of 0 skips the length test.
  if (nOffset > m_Data.size() || (nSize && nSize > m_Data.size() - nOffset))
    return D3DERR_INVALIDCALL;
  *ppData = m_Data.data() + nOffset;
  ++m_nLocks;
  return D3D_OK;
}

HRESULT IDirect3DBuffer9::Unlock() {
  // Each Unlock has to match an earlier Lock; the count lets locks nest.
  if (m_nLocks == 0) return D3DERR_INVALIDCALL;
  --m_nLocks;
  return D3D_OK;
}

// ---- textures ----

IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* pDevice, UINT w, UINT h)
    : m_pDevice(pDevice), m_nWidth(w), m_nHeight(h), m_Pixels(static_cast<size_t>(w) * h * 4) {
  // Each texture holds a reference to its device, so the device and its GL context outlive the
  // texture's GL name.
  m_pDevice->AddRef();
}

IDirect3DTexture9::~IDirect3DTexture9() {
  // The GL name can be deleted only with the context current.
  if (m_nName && m_pDevice->Current()) {
    const GLuint name = m_nName;
    glDeleteTextures(1, &name);
  }
  // The device keeps the bound texture without a reference, so the pointer is cleared here;
  // otherwise the next draw would follow a dangling one.
  if (m_pDevice->m_pTexture == this) m_pDevice->m_pTexture = nullptr;
  // Comes last, because it may drop the last reference to the device that the lines above still
  // use.
  m_pDevice->Release();
}

HRESULT IDirect3DTexture9::LockRect(void** ppBits, int* pPitch) {
  if (!ppBits || !pPitch) return D3DERR_INVALIDCALL;
  *ppBits = m_Pixels.data();
  *pPitch = static_cast<int>(m_nWidth * 4);
  return D3D_OK;
}

// Uploads the whole picture from memory on each call. The GL name is made on the first unlock, and
// until then a draw treats the texture as absent.
HRESULT IDirect3DTexture9::UnlockRect() {
  if (!m_pDevice->Current()) return D3DERR_INVALIDCALL;
  GLuint name = m_nName;
  if (!name) glGenTextures(1, &name);
  m_nName = name;
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // No mipmaps are uploaded, and GL's default minifying filter needs them; without this setting
  // the texture would be incomplete and not be applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A8R8G8B8 lies in little-endian memory as B, G, R, A, which is what GL_BGRA with unsigned bytes
  // reads. The top row is uploaded first and so lands at coordinate 0, so Direct3D texture
  // coordinates need no flip.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_nWidth),
               static_cast<GLsizei>(m_nHeight), 0, GL_BGRA, GL_UNSIGNED_BYTE, m_Pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return D3D_OK;
}

// ---- Direct3D ----

IDirect3D9* Direct3DCreate9(UINT nVersion) {
  // Windowing must be running before a device can take a GL context, so a failure there shows up
  // as a null object, as a wrong SDK version does.
  if (nVersion != D3D_SDK_VERSION || !InitWindowing()) return nullptr;
  return new IDirect3D9;
}

HRESULT IDirect3D9::CreateDevice(UINT nAdapter, D3DDEVTYPE type, HWND hwnd, DWORD,
                                 D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  *ppDevice = nullptr;
  // Only a live top-level window is accepted; a child window is refused.
  if (nAdapter != D3DADAPTER_DEFAULT || type != D3DDEVTYPE_HAL || !pParams || !hwnd ||
      !IsWindow(hwnd) || GetParent(hwnd))
    return D3DERR_INVALIDCALL;
  if (!detail::AcquireDXContext(hwnd)) return D3DERR_NOTAVAILABLE;
  auto* p = new IDirect3DDevice9(hwnd, *pParams);
  // Tells the destructor that there is a context to give back.
  p->m_bContext = true;
  *ppDevice = p;
  return D3D_OK;
}

// ---- the device ----

IDirect3DDevice9::IDirect3DDevice9(HWND hwnd, const D3DPRESENT_PARAMETERS& params)
    : m_hwnd(hwnd), m_Params(params) {
  ResetState();
}

// Gives up the references taken by the setters. The bound texture is not among them, since
// SetTexture takes none.
IDirect3DDevice9::~IDirect3DDevice9() {
  if (m_pDecl) m_pDecl->Release();
  for (Stream& s : m_aStreams)
    if (s.pBuffer) s.pBuffer->Release();
  if (m_pIndices) m_pIndices->Release();
  if (m_bContext) detail::ReleaseDXContext(m_hwnd);
}

// Puts back the starting values for both the constructor and Reset. The bound declaration, buffers
// and texture are left as they are.
void IDirect3DDevice9::ResetState() {
  D3DXMatrixIdentity(&m_World);
  D3DXMatrixIdentity(&m_View);
  D3DXMatrixIdentity(&m_Projection);
  std::fill(std::begin(m_aStates), std::end(m_aStates), 0u);
  // States not named here start at 0. Those that hold a float, such as the fog density, store its
  // bit pattern in the DWORD, and the draw turns it back.
  m_aStates[D3DRS_ZENABLE] = m_Params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  m_aStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  m_aStates[D3DRS_LIGHTING] = TRUE;
  m_aStates[D3DRS_FOGDENSITY] = FloatToDword(1.0f);
  m_aStates[D3DRS_FOGEND] = FloatToDword(1.0f);
  m_aStates[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
  m_Light = D3DLIGHT9{};
  m_bLightSet = m_bLightOn = false;
  m_Material = D3DMATERIAL9{};
  RECT rc{};
  GetClientRect(m_hwnd, &rc);
  // The viewport starts as the whole client area, so the size is read again on a reset.
  m_Viewport = D3DVIEWPORT9{0, 0, static_cast<DWORD>(std::max<LONG>(rc.right, 0)),
                            static_cast<DWORD>(std::max<LONG>(rc.bottom, 0)), 0.0f, 1.0f};
}

bool IDirect3DDevice9::Current() { return detail::MakeDXContextCurrent(m_hwnd); }

// Sets the lost state that the other calls test: 1 means that Reset will bring the device back, 2
// that Reset is refused as well.
void IDirect3DDevice9::LoseDevice(bool bResettable) { m_nLost = bResettable ? 1 : 2; }

HRESULT IDirect3DDevice9::TestCooperativeLevel() {
  if (m_nLost == 1) return D3DERR_DEVICENOTRESET;
  if (m_nLost == 2) return D3DERR_DEVICELOST;
  return D3D_OK;
}

// Clears the lost state and any open scene, then goes back to default states, so callers have to
// set their transforms, light and render states again.
HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* pParams) {
  if (!pParams) return D3DERR_INVALIDCALL;
  if (m_nLost == 2) return D3DERR_DEVICELOST;
  m_Params = *pParams;
  m_nLost = 0;
  m_bInScene = false;
  ResetState();
  return D3D_OK;
}

HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
  if (m_nLost) return D3DERR_DEVICELOST;
  // A frame can be shown only after EndScene.
  if (m_bInScene || !Current()) return D3DERR_INVALIDCALL;
  return SwapBuffers(m_hwnd) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::Clear(DWORD, const RECT*, DWORD dwFlags, DWORD dwColor, float fZ,
                                DWORD dwStencil) {
  if (m_nLost) return D3DERR_DEVICELOST;
  if (!Current()) return D3DERR_INVALIDCALL;
  // The clear changes write masks and clear values, so the GL state is saved around it. The masks
  // are opened because GL applies them to clears too: with depth writes off, the depth buffer
  // would stay as it was.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_SCISSOR_TEST);
  GLbitfield mask = 0;
  if (dwFlags & D3DCLEAR_TARGET) {
    float c[4];
    ColorOfArgb(dwColor, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (dwFlags & D3DCLEAR_ZBUFFER) {
    glClearDepth(fZ);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (dwFlags & D3DCLEAR_STENCIL) {
    glClearStencil(static_cast<GLint>(dwStencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  glPopAttrib();
  return D3D_OK;
}

// Scenes do not nest: a second call without an EndScene between them is refused. A lost device
// cannot open one.
HRESULT IDirect3DDevice9::BeginScene() {
  if (m_bInScene) return D3DERR_INVALIDCALL;
  if (m_nLost) return D3DERR_DEVICELOST;
  m_bInScene = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene() {
  if (!m_bInScene) return D3DERR_INVALIDCALL;
  m_bInScene = false;
  return D3D_OK;
}

// Only stores the matrix; the draw loads it, so a change affects later draws and not earlier ones.
HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* pMatrix) {
  if (!pMatrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      m_World = *pMatrix;
      return D3D_OK;
    case D3DTS_VIEW:
      m_View = *pMatrix;
      return D3D_OK;
    case D3DTS_PROJECTION:
      m_Projection = *pMatrix;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* pMatrix) {
  if (!pMatrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      *pMatrix = m_World;
      return D3D_OK;
    case D3DTS_VIEW:
      *pMatrix = m_View;
      return D3D_OK;
    case D3DTS_PROJECTION:
      *pMatrix = m_Projection;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) {
  // The state number is an index into the array, so it is checked before use.
  if (state < 0 || state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  m_aStates[state] = dwValue;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue) {
  if (!pValue || state < 0 || state >= D3DRS_COUNT) return D3DERR_INVALIDCALL;
  *pValue = m_aStates[state];
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD nIndex, const D3DLIGHT9* pLight) {
  // There is one light, number 0, and it has to be directional.
  if (nIndex != 0 || !pLight || pLight->Type != D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
  m_Light = *pLight;
  m_bLightSet = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD nIndex, D3DLIGHT9* pLight) {
  if (nIndex != 0 || !pLight || !m_bLightSet) return D3DERR_INVALIDCALL;
  *pLight = m_Light;
  return D3D_OK;
}

// Switching on and describing the light are independent and may come in either order; the draw
// uses it only when both have happened.
HRESULT IDirect3DDevice9::LightEnable(DWORD nIndex, BOOL bEnable) {
  if (nIndex != 0) return D3DERR_INVALIDCALL;
  m_bLightOn = bEnable != 0;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* pMaterial) {
  if (!pMaterial) return D3DERR_INVALIDCALL;
  m_Material = *pMaterial;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::GetViewport(D3DVIEWPORT9* pViewport) {
  if (!pViewport) return D3DERR_INVALIDCALL;
  *pViewport = m_Viewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* pViewport) {
  // The depth range has to lie within 0 to 1 and not run backwards.
  if (!pViewport || pViewport->MinZ < 0 || pViewport->MaxZ > 1 ||
      pViewport->MinZ > pViewport->MaxZ)
    return D3DERR_INVALIDCALL;
  m_Viewport = *pViewport;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT nBytes, DWORD, DWORD, D3DPOOL,
                                             IDirect3DVertexBuffer9** ppBuffer, void*) {
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  *ppBuffer = nullptr;
  if (nBytes == 0 || nBytes > (1u << 30)) return D3DERR_INVALIDCALL;
  *ppBuffer = new IDirect3DBuffer9(nBytes);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT nBytes, DWORD, D3DFORMAT format, D3DPOOL,
                                            IDirect3DIndexBuffer9** ppBuffer, void*) {
  if (!ppBuffer) return D3DERR_INVALIDCALL;
  *ppBuffer = nullptr;
  // Index buffers hold 16-bit indices only; the draw relies on two bytes for each.
  if (format != D3DFMT_INDEX16 || nBytes == 0 || nBytes > (1u << 30)) return D3DERR_INVALIDCALL;
  *ppBuffer = new IDirect3DBuffer9(nBytes);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements,
                                                  IDirect3DVertexDeclaration9** ppDecl) {
  if (!ppDecl) return D3DERR_INVALIDCALL;
  *ppDecl = nullptr;
  if (!pElements) return D3DERR_INVALIDCALL;
  auto* p = new IDirect3DVertexDeclaration9;
  // Reads up to the end marker, stream 0xFF, but at most 64 elements, so a list without a marker
  // does not run on without limit.
  for (int i = 0; i < 64 && pElements[i].Stream != 0xFF; ++i) {
    const D3DVERTEXELEMENT9& e = pElements[i];
    // Stream numbers index the device's four streams, and the limit here keeps the draw's lookups
    // inside that array.
    if (e.Stream >= 4 || (e.Type != D3DDECLTYPE_FLOAT2 && e.Type != D3DDECLTYPE_FLOAT3)) {
      p->Release();
      return D3DERR_INVALIDCALL;
    }
    p->m_Elements.push_back(e);
  }
  *ppDecl = p;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) {
  // The new reference is taken before the old one is given up. When the same declaration is set
  // again, the other order could destroy it in between.
  if (pDecl) pDecl->AddRef();
  if (m_pDecl) m_pDecl->Release();
  m_pDecl = pDecl;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT nStream, IDirect3DVertexBuffer9* pBuffer,
                                          UINT nOffset, UINT nStride) {
  if (nStream >= 4) return D3DERR_INVALIDCALL;
  Stream& s = m_aStreams[nStream];
  // Same order as for the declaration: setting the buffer that is already bound must not free it.
  if (pBuffer) pBuffer->AddRef();
  if (s.pBuffer) s.pBuffer->Release();
  s = Stream{pBuffer, nOffset, nStride};
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* pBuffer) {
  if (pBuffer) pBuffer->AddRef();
  if (m_pIndices) m_pIndices->Release();
  m_pIndices = pBuffer;
  return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT w, UINT h, UINT, DWORD, D3DFORMAT format, D3DPOOL,
                                        IDirect3DTexture9** ppTexture, void*) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (w == 0 || h == 0 || w > 8192 || h > 8192 || format != D3DFMT_A8R8G8B8)
    return D3DERR_INVALIDCALL;
  *ppTexture = new IDirect3DTexture9(this, w, h);
  return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD nStage, IDirect3DTexture9* pTexture) {
  if (nStage != 0) return D3DERR_INVALIDCALL;
  m_pTexture = pTexture;  // as the device does, without a reference of its own here
  return D3D_OK;
}

// Checks the call, turns the recorded state into GL state, then reads each triangle's corners from
// the streams and sends them one by one. GL attributes and matrices are saved and restored around
// the work, so nothing carries over to the next draw. Triangles with unreadable data are dropped
// while the call still succeeds.
HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int nBaseVertex, UINT,
                                               UINT nVertices, UINT nStartIndex,
                                               UINT nPrimitives) {
  if (type != D3DPT_TRIANGLELIST || !m_pDecl || !m_pIndices || !m_bInScene)
    return D3DERR_INVALIDCALL;
  if (m_nLost) return D3DERR_DEVICELOST;
  const uint64_t nIndexCount = static_cast<uint64_t>(nPrimitives) * 3;
  // Two bytes per index: a 12-byte buffer holds 6 indices, so one triangle starting at index 3
  // needs exactly 12 bytes and passes, while a start at 4 needs 14 and is refused.
  if ((static_cast<uint64_t>(nStartIndex) + nIndexCount) * 2 > m_pIndices->GetSize())
    return D3DERR_INVALIDCALL;
  const D3DVERTEXELEMENT9 *pPos0 = nullptr, *pPos1 = nullptr, *pTex = nullptr, *pNormal = nullptr;
  for (const D3DVERTEXELEMENT9& e : m_pDecl->Elements()) {
    if (e.Usage == D3DDECLUSAGE_POSITION && e.UsageIndex == 0) pPos0 = &e;
    if (e.Usage == D3DDECLUSAGE_POSITION && e.UsageIndex == 1) pPos1 = &e;
    if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex == 0) pTex = &e;
    if (e.Usage == D3DDECLUSAGE_NORMAL && e.UsageIndex == 0) pNormal = &e;
  }
  // A position is the one element a draw cannot do without.
  if (!pPos0 || !Current()) return D3DERR_INVALIDCALL;
  // Tweening needs a second position; without one the first is drawn unchanged.
  const bool bTween = m_aStates[D3DRS_VERTEXBLEND] == D3DVBF_TWEENING && pPos1;
  const float t = DwordToFloat(m_aStates[D3DRS_TWEENFACTOR]);

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  int dw = 0, dh = 0;
  GetDrawableSize(m_hwnd, &dw, &dh);
  // Direct3D measures Y from the top of the window, GL from the bottom. In a drawable 600 high, a
  // viewport at Y 100 with height 200 starts at 600 - 100 - 200 = 300.
  glViewport(static_cast<GLint>(m_Viewport.X),
             dh - static_cast<GLint>(m_Viewport.Y) - static_cast<GLint>(m_Viewport.Height),
             static_cast<GLsizei>(m_Viewport.Width), static_cast<GLsizei>(m_Viewport.Height));
  glDepthRange(m_Viewport.MinZ, m_Viewport.MaxZ);
  // Direct3D's depth runs 0..1 after the projection, GL's -1..1: z' = 2z - w.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  // Written column by column. A depth of 0 with w = 1 becomes -1, 0.5 becomes 0 and 1 stays 1.
  const GLfloat depthFix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
  glLoadMatrixf(depthFix);
  glMultMatrixf(&m_Projection.m[0][0]);  // rows of a row-vector matrix are GL's columns
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // Only the view goes in at first. GL transforms a light's position by the matrix in force when
  // it is set, so the world matrix has to wait until after the lighting.
  glLoadMatrixf(&m_View.m[0][0]);
  const bool bLighting = m_aStates[D3DRS_LIGHTING] != 0;
  if (bLighting) {
    glEnable(GL_LIGHTING);
    float ambient[4];
    ColorOfArgb(m_aStates[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    if (m_bLightOn && m_bLightSet) {
      glEnable(GL_LIGHT0);
      float c[4];
      ColorOf(m_Light.Diffuse, c);
      glLightfv(GL_LIGHT0, GL_DIFFUSE, c);
      ColorOf(m_Light.Specular, c);
      glLightfv(GL_LIGHT0, GL_SPECULAR, c);
      ColorOf(m_Light.Ambient, c);
      glLightfv(GL_LIGHT0, GL_AMBIENT, c);
      // GL's directional light points towards the light, in world space under the view.
      const D3DVECTOR d = Normalised(-m_Light.Direction.x, -m_Light.Direction.y,
                                     -m_Light.Direction.z);
      // The 0 in the fourth place marks the light as directional, so the view's translation does
      // not move it.
      const GLfloat pos[4] = {d.x, d.y, d.z, 0.0f};
      glLightfv(GL_LIGHT0, GL_POSITION, pos);
    } else {
      glDisable(GL_LIGHT0);
    }
    float c[4];
    ColorOf(m_Material.Diffuse, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
    ColorOf(m_Material.Ambient, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
    ColorOf(m_Material.Specular, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
    ColorOf(m_Material.Emissive, c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
    // GL accepts exponents from 0 to 128 only and would ignore a value outside that range.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m_Material.Power, 0.0f, 128.0f));
  } else {
    glDisable(GL_LIGHTING);
  }
  // Now the light is fixed, so the world matrix moves the vertices alone.
  glMultMatrixf(&m_World.m[0][0]);
  // A scaling world matrix changes the length of the normals and with it the brightness; this
  // brings them back to unit length.
  if (m_aStates[D3DRS_NORMALIZENORMALS]) glEnable(GL_NORMALIZE);
  if (m_aStates[D3DRS_ZENABLE]) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Depth bias in depth-range units, as a 24-bit depth buffer counts them; the slope factor as
  // it is.
  const float fBias = DwordToFloat(m_aStates[D3DRS_DEPTHBIAS]);
  const float fSlope = DwordToFloat(m_aStates[D3DRS_SLOPESCALEDEPTHBIAS]);
  if (fBias != 0.0f || fSlope != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(fSlope, fBias * 16777216.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // What is culled: the faces whose corners run that way round on the screen.
  if (m_aStates[D3DRS_CULLMODE] == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The back faces are culled, so the winding that should stay is named as the front: to cull
    // counter-clockwise faces, clockwise ones become the front.
    glFrontFace(m_aStates[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_CW : GL_CCW);
  }
  if (m_aStates[D3DRS_FOGENABLE]) {
    glEnable(GL_FOG);
    float c[4];
    ColorOfArgb(m_aStates[D3DRS_FOGCOLOR], c);
    glFogfv(GL_FOG_COLOR, c);
    const DWORD table = m_aStates[D3DRS_FOGTABLEMODE];
    // The table mode comes first. Linear fog is used when either mode asks for it, and with no
    // usable mode fog is off even though it is enabled.
    if (table == D3DFOG_EXP || table == D3DFOG_EXP2) {
      glFogi(GL_FOG_MODE, table == D3DFOG_EXP ? GL_EXP : GL_EXP2);
      glFogf(GL_FOG_DENSITY, DwordToFloat(m_aStates[D3DRS_FOGDENSITY]));
    } else if (table == D3DFOG_LINEAR || m_aStates[D3DRS_FOGVERTEXMODE] == D3DFOG_LINEAR) {
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogf(GL_FOG_START, DwordToFloat(m_aStates[D3DRS_FOGSTART]));
      glFogf(GL_FOG_END, DwordToFloat(m_aStates[D3DRS_FOGEND]));
    } else {
      glDisable(GL_FOG);
    }
  } else {
    glDisable(GL_FOG);
  }
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  const bool bTexture = m_pTexture && m_pTexture->m_nName && pTex;
  if (bTexture) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_pTexture->m_nName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  glColor4f(1, 1, 1, 1);
  glNormal3f(0, 0, 0);  // a declaration without normals lights by ambient and emissive alone

  // Byte position of an element for vertex v: with a stream offset of 16, a stride of 32 and an
  // element offset of 12, vertex 2 is at 16 + 64 + 12 = 92.
  auto offsetOf = [this](const D3DVERTEXELEMENT9* e, int64_t v) {
    const Stream& s = m_aStreams[e->Stream];
    return static_cast<uint64_t>(s.nOffset) + static_cast<uint64_t>(v) * s.nStride + e->Offset;
  };
  const auto* indices = reinterpret_cast<const uint8_t*>(m_pIndices->Data());
  glBegin(GL_TRIANGLES);
  for (uint64_t tri = 0; tri < nPrimitives; ++tri) {
    // All three corners are read before any is sent. A corner that failed halfway would otherwise
    // leave a partial triangle and shift the grouping of those after it.
    float pos[3][3], tex[3][2] = {}, normal[3][3] = {};
    bool ok = true;
    for (int c = 0; c < 3 && ok; ++c) {
      // The index is put together from two bytes, low one first: 0x02, 0x01 is 258, and a base
      // vertex of 10 makes it 268. The base may be negative, hence the signed type.
      const uint64_t at = (nStartIndex + tri * 3 + c) * 2;
      const int64_t v = static_cast<int64_t>(indices[at] | (indices[at + 1] << 8)) + nBaseVertex;
      if (v < 0 || (nVertices && v >= static_cast<int64_t>(nVertices) + nBaseVertex)) {
        ok = false;
        break;
      }
      ok = ReadFloats(m_aStreams[pPos0->Stream].pBuffer, offsetOf(pPos0, v), 3, pos[c]);
      if (ok && bTween) {
        float b[3];
        ok = ReadFloats(m_aStreams[pPos1->Stream].pBuffer, offsetOf(pPos1, v), 3, b);
        for (int k = 0; k < 3; ++k) pos[c][k] = pos[c][k] * (1.0f - t) + b[k] * t;
      }
      // A texture-coordinate stream without a buffer reads (0, 0).
      if (ok && pTex && m_aStreams[pTex->Stream].pBuffer)
        ok = ReadFloats(m_aStreams[pTex->Stream].pBuffer, offsetOf(pTex, v), 2, tex[c]);
      if (ok && pNormal)
        ok = ReadFloats(m_aStreams[pNormal->Stream].pBuffer, offsetOf(pNormal, v), 3, normal[c]);
    }
    if (!ok) continue;  // a corner outside its buffers: the triangle is left out
    for (int c = 0; c < 3; ++c) {
      // glVertex sends the corner with the normal and texture coordinate current at that moment,
      // so those two go first.
      if (pNormal) glNormal3fv(normal[c]);
      if (pTex) glTexCoord2fv(tex[c]);
      glVertex3fv(pos[c]);
    }
  }
  glEnd();
  // The matrix stacks are not part of the saved attributes and are popped by hand. The attributes
  // come back last and restore the matrix mode as well.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  ++m_nDraws;
  return D3D_OK;
}

// ---- D3DX ----

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  *pOut = D3DXMATRIX{};
  for (int i = 0; i < 4; ++i) pOut->m[i][i] = 1.0f;
  return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB) {
  // The product is collected in a local matrix, so the output may also be one of the inputs, as in
  // D3DXVec3Unproject.
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += pA->m[i][k] * pB->m[k][j];
      r.m[i][j] = s;
    }
  *pOut = r;
  return pOut;
}

// Builds the camera's axes and puts them in the columns, with z pointing from the target back to
// the eye. For an eye at (0, 0, 5) looking at the origin with y up, the axes are the usual ones
// and m[3][2] is -5, so the origin ends up at z = -5, in front of the camera.
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
  const D3DVECTOR z = Normalised(pEye->x - pAt->x, pEye->y - pAt->y, pEye->z - pAt->z);
  const D3DVECTOR x = Normalised(pUp->y * z.z - pUp->z * z.y, pUp->z * z.x - pUp->x * z.z,
                                 pUp->x * z.y - pUp->y * z.x);
  const D3DVECTOR y{z.y * x.z - z.z * x.y, z.z * x.x - z.x * x.z, z.x * x.y - z.y * x.x};
  auto dot = [](const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  D3DXMatrixIdentity(pOut);
  const D3DVECTOR axes[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    pOut->m[0][c] = axes[c].x;
    pOut->m[1][c] = axes[c].y;
    pOut->m[2][c] = axes[c].z;
    pOut->m[3][c] = -dot(axes[c], *pEye);
  }
  return pOut;
}

// The camera looks along -z, and w becomes -z. Depth runs from 0 to 1: with near 1 and far 3,
// m[2][2] and m[3][2] are both -1.5, so z = -1 gives 0 / 1 = 0 and z = -3 gives 3 / 3 = 1. Near
// and far must differ, and the aspect must not be 0.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fFovY, float fAspect, float fNear,
                                       float fFar) {
  *pOut = D3DXMATRIX{};
  const float yScale = 1.0f / std::tan(fFovY / 2.0f);
  pOut->m[0][0] = yScale / fAspect;
  pOut->m[1][1] = yScale;
  pOut->m[2][2] = fFar / (fNear - fFar);
  pOut->m[2][3] = -1.0f;
  pOut->m[3][2] = fNear * fFar / (fNear - fFar);
  return pOut;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float x, float y, float z) {
  D3DXMatrixIdentity(pOut);
  pOut->m[0][0] = x;
  pOut->m[1][1] = y;
  pOut->m[2][2] = z;
  return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
  D3DXMatrixIdentity(pOut);
  // Vectors are rows multiplied from the left, so the offset sits in the last row.
  pOut->m[3][0] = x;
  pOut->m[3][1] = y;
  pOut->m[3][2] = z;
  return pOut;
}

// Expects a quaternion of unit length; another length would bring in scaling. For a quarter turn
// about z, z and w are about 0.7071, which makes m[0][0] 0 and m[0][1] 1, so (1, 0, 0) turns into
// (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, float x, float y, float z, float w) {
  D3DXMatrixIdentity(pOut);
  pOut->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  pOut->m[0][1] = 2.0f * (x * y + z * w);
  pOut->m[0][2] = 2.0f * (x * z - y * w);
  pOut->m[1][0] = 2.0f * (x * y - z * w);
  pOut->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  pOut->m[1][2] = 2.0f * (y * z + x * w);
  pOut->m[2][0] = 2.0f * (x * z + y * w);
  pOut->m[2][1] = 2.0f * (y * z - x * w);
  pOut->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM) {
  // Gauss-Jordan with partial pivoting, in doubles.
  double a[4][8];
  // The left half is a copy of the matrix and the right half the identity. The steps that turn the
  // left into the identity turn the right into the inverse.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 8; ++j) a[i][j] = j < 4 ? pM->m[i][j] : (j - 4 == i ? 1.0 : 0.0);
  double det = 1.0;
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    // No usable pivot means the matrix has no inverse. Null is returned and the output is left
    // untouched.
    if (std::fabs(a[p][c]) < 1e-30) return nullptr;
    if (p != c) {
      for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
      // Swapping two rows reverses the sign of the determinant, which is otherwise the product of
      // the pivots.
      det = -det;
    }
    det *= a[c][c];
    const double inv = 1.0 / a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pOut->m[i][j] = static_cast<float>(a[i][j + 4]);
  if (pDeterminant) *pDeterminant = static_cast<float>(det);
  return pOut;
}

// Goes from a window position back to the space before the world matrix, by inverting world * view
// * projection. A null matrix counts as the identity. Null is returned when the product cannot be
// inverted or the point has no finite position.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                               const D3DVIEWPORT9* pViewport, const D3DXMATRIX* pProjection,
                               const D3DXMATRIX* pView, const D3DXMATRIX* pWorld) {
  D3DXMATRIX m, inv;
  D3DXMatrixIdentity(&m);
  if (pWorld) D3DXMatrixMultiply(&m, &m, pWorld);
  if (pView) D3DXMatrixMultiply(&m, &m, pView);
  if (pProjection) D3DXMatrixMultiply(&m, &m, pProjection);
  if (!D3DXMatrixInverse(&inv, nullptr, &m)) return nullptr;
  // A missing viewport or a zero size falls back to 1, which avoids a division by zero.
  const float w = pViewport && pViewport->Width ? static_cast<float>(pViewport->Width) : 1.0f;
  const float h = pViewport && pViewport->Height ? static_cast<float>(pViewport->Height) : 1.0f;
  const float x0 = pViewport ? static_cast<float>(pViewport->X) : 0.0f;
  const float y0 = pViewport ? static_cast<float>(pViewport->Y) : 0.0f;
  const float zmin = pViewport ? pViewport->MinZ : 0.0f;
  const float zmax = pViewport ? pViewport->MaxZ : 1.0f;
  // Maps pixels to -1..1, with y turned over because window rows count downwards. In an 800 x 600
  // viewport at the origin, (400, 150) becomes (0, 0.5). An empty depth range leaves z as it is.
  const float v[4] = {(pV->x - x0) / w * 2.0f - 1.0f, 1.0f - (pV->y - y0) / h * 2.0f,
                      zmax > zmin ? (pV->z - zmin) / (zmax - zmin) : pV->z, 1.0f};
  float r[4];
  for (int c = 0; c < 4; ++c) {
    r[c] = 0.0f;
    for (int k = 0; k < 4; ++k) r[c] += v[k] * inv.m[k][c];
  }
  // The inverse of a perspective matrix leaves a w other than 1, and dividing by it gives the
  // point.
  if (r[3] == 0.0f) return nullptr;
  *pOut = D3DXVECTOR3(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
  return pOut;
}

}  // namespace plat
