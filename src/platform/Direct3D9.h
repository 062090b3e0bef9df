// Our stand-in for the part of Direct3D 9 and D3DX 9 that the DirectDraw renderer and the
// Direct3D mesh use, drawn with the window's OpenGL context (shared with the DirectDraw
// stand-in): a device with world, view and projection transforms, one directional light,
// materials, fog, the render states below, vertex and index buffers in memory, vertex
// declarations with two position streams blended by the tween factor, textures, and the lost
// state with its reset. The matrix helpers are the right-handed ones, in Direct3D's row-vector
// convention (a point times the matrix); depth runs 0..1 as in Direct3D.
//
// Values of the enumerations and result codes are our own, but for the device-lost pair whose
// values callers compare with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DirectDraw.h"

namespace plat {

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_DEVICELOST = MakeDDResult(2152);
constexpr HRESULT D3DERR_DEVICENOTRESET = MakeDDResult(2153);
constexpr HRESULT D3DERR_INVALIDCALL = MakeDDResult(2156);
constexpr HRESULT D3DERR_NOTAVAILABLE = MakeDDResult(2154);

struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};
struct D3DXVECTOR3 : D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(float a, float b, float c) {
    x = a;
    y = b;
    z = c;
  }
};
struct D3DCOLORVALUE {
  float r = 0, g = 0, b = 0, a = 0;
};
struct D3DMATRIX {
  float m[4][4] = {};
};
using D3DXMATRIX = D3DMATRIX;

struct D3DVIEWPORT9 {
  DWORD X = 0, Y = 0, Width = 0, Height = 0;
  float MinZ = 0.0f, MaxZ = 1.0f;
};

enum D3DLIGHTTYPE { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };
struct D3DLIGHT9 {
  D3DLIGHTTYPE Type = D3DLIGHT_DIRECTIONAL;
  D3DCOLORVALUE Diffuse, Specular, Ambient;
  D3DVECTOR Position, Direction;
  float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
  float Theta = 0, Phi = 0;
};
struct D3DMATERIAL9 {
  D3DCOLORVALUE Diffuse, Ambient, Specular, Emissive;
  float Power = 0;
};

enum D3DFORMAT { D3DFMT_UNKNOWN = 0, D3DFMT_A8R8G8B8 = 21, D3DFMT_D24S8 = 75, D3DFMT_INDEX16 = 101 };
enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1 };
enum D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1 };
enum D3DPRIMITIVETYPE { D3DPT_TRIANGLELIST = 4 };
enum D3DTRANSFORMSTATETYPE { D3DTS_VIEW = 2, D3DTS_PROJECTION = 3, D3DTS_WORLD = 256 };

enum D3DRENDERSTATETYPE {
  D3DRS_ZENABLE = 7,
  D3DRS_CULLMODE = 22,
  D3DRS_FOGENABLE = 28,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_TWEENFACTOR = 170,
  D3DRS_SLOPESCALEDEPTHBIAS = 175,
  D3DRS_DEPTHBIAS = 195,
  D3DRS_COUNT = 256
};
constexpr DWORD D3DZB_FALSE = 0, D3DZB_TRUE = 1;
constexpr DWORD D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3;
constexpr DWORD D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3;
constexpr DWORD D3DVBF_DISABLE = 0, D3DVBF_TWEENING = 255;

constexpr DWORD D3DCLEAR_TARGET = 0x1, D3DCLEAR_ZBUFFER = 0x2, D3DCLEAR_STENCIL = 0x4;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr UINT D3DADAPTER_DEFAULT = 0;
constexpr UINT D3D_SDK_VERSION = 32;

// A float render state travels as its bits.
inline DWORD FloatToDword(float f) {
  DWORD d;
  static_assert(sizeof d == sizeof f);
  __builtin_memcpy(&d, &f, sizeof d);
  return d;
}
inline float DwordToFloat(DWORD d) {
  float f;
  __builtin_memcpy(&f, &d, sizeof f);
  return f;
}

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth = 0, BackBufferHeight = 0;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  UINT BackBufferCount = 0;
  D3DSWAPEFFECT SwapEffect = static_cast<D3DSWAPEFFECT>(0);
  HWND hDeviceWindow = nullptr;
  BOOL Windowed = 0;
  BOOL EnableAutoDepthStencil = 0;
  D3DFORMAT AutoDepthStencilFormat = D3DFMT_UNKNOWN;
};

enum D3DDECLTYPE { D3DDECLTYPE_FLOAT2 = 1, D3DDECLTYPE_FLOAT3 = 2, D3DDECLTYPE_UNUSED = 17 };
enum D3DDECLMETHOD { D3DDECLMETHOD_DEFAULT = 0 };
enum D3DDECLUSAGE { D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_NORMAL = 3, D3DDECLUSAGE_TEXCOORD = 5 };
struct D3DVERTEXELEMENT9 {
  WORD Stream;
  WORD Offset;
  BYTE Type;
  BYTE Method;
  BYTE Usage;
  BYTE UsageIndex;
};
constexpr D3DVERTEXELEMENT9 D3DDECL_END = {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

class IDirect3DDevice9;

// A buffer in memory: positions, texture coordinates or 16-bit indices.
class IDirect3DBuffer9 : public DXObject {
 public:
  // Offset and size 0: the whole buffer.
  HRESULT Lock(UINT nOffset, UINT nSize, void** ppData, DWORD dwFlags);
  HRESULT Unlock();
  UINT GetSize() const { return static_cast<UINT>(m_Data.size()); }
  const uint8_t* Data() const { return m_Data.data(); }

 private:
  friend class IDirect3DDevice9;
  explicit IDirect3DBuffer9(UINT nBytes) : m_Data(nBytes, 0) {}
  std::vector<uint8_t> m_Data;
  int m_nLocks = 0;
};
using IDirect3DVertexBuffer9 = IDirect3DBuffer9;
using IDirect3DIndexBuffer9 = IDirect3DBuffer9;

class IDirect3DVertexDeclaration9 : public DXObject {
 public:
  const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_Elements; }

 private:
  friend class IDirect3DDevice9;
  IDirect3DVertexDeclaration9() = default;
  std::vector<D3DVERTEXELEMENT9> m_Elements;
};

// A 32-bit texture (blue, green, red, alpha) of one level.
class IDirect3DTexture9 : public DXObject {
 public:
  UINT GetWidth() const { return m_nWidth; }
  UINT GetHeight() const { return m_nHeight; }
  // The level's pixels, rows of width x 4 bytes; the upload happens at Unlock.
  HRESULT LockRect(void** ppBits, int* pPitch);
  HRESULT UnlockRect();

 private:
  friend class IDirect3DDevice9;
  IDirect3DTexture9(IDirect3DDevice9* pDevice, UINT w, UINT h);
  ~IDirect3DTexture9() override;
  IDirect3DDevice9* m_pDevice;
  UINT m_nWidth, m_nHeight;
  std::vector<uint8_t> m_Pixels;
  uint32_t m_nName = 0;  // the GL texture, made at the first unlock
};

class IDirect3DDevice9 : public DXObject {
 public:
  HRESULT TestCooperativeLevel();
  HRESULT Reset(D3DPRESENT_PARAMETERS* pParams);
  // Shows the frame drawn since the last Present (swaps the window's GL frame).
  HRESULT Present(const RECT*, const RECT*, HWND, const void*);
  HRESULT Clear(DWORD nRects, const RECT* pRects, DWORD dwFlags, DWORD dwColor, float fZ,
                DWORD dwStencil);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* pMatrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* pMatrix);
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue);
  // Light 0 only.
  HRESULT SetLight(DWORD nIndex, const D3DLIGHT9* pLight);
  HRESULT GetLight(DWORD nIndex, D3DLIGHT9* pLight);
  HRESULT LightEnable(DWORD nIndex, BOOL bEnable);
  HRESULT SetMaterial(const D3DMATERIAL9* pMaterial);
  HRESULT GetViewport(D3DVIEWPORT9* pViewport);
  HRESULT SetViewport(const D3DVIEWPORT9* pViewport);
  HRESULT CreateVertexBuffer(UINT nBytes, DWORD dwUsage, DWORD dwFVF, D3DPOOL pool,
                             IDirect3DVertexBuffer9** ppBuffer, void* pUnused);
  HRESULT CreateIndexBuffer(UINT nBytes, DWORD dwUsage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** ppBuffer, void* pUnused);
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* pElements,
                                  IDirect3DVertexDeclaration9** ppDecl);
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl);
  HRESULT SetStreamSource(UINT nStream, IDirect3DVertexBuffer9* pBuffer, UINT nOffset,
                          UINT nStride);
  HRESULT SetIndices(IDirect3DIndexBuffer9* pBuffer);
  HRESULT CreateTexture(UINT w, UINT h, UINT nLevels, DWORD dwUsage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** ppTexture, void* pUnused);
  HRESULT SetTexture(DWORD nStage, IDirect3DTexture9* pTexture);
  // Triangles of the indices from nStartIndex, the vertices read from the streams through the
  // declaration; with D3DVBF_TWEENING position 0 and position 1 blend by the tween factor.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int nBaseVertex, UINT nMinIndex,
                               UINT nVertices, UINT nStartIndex, UINT nPrimitives);
  // What a switch to another program does to a full-screen device: lost until reset. With
  // bResettable false it stays lost (TestCooperativeLevel says D3DERR_DEVICELOST) until
  // LoseDevice(true).
  void LoseDevice(bool bResettable);
  HWND GetWindow() const { return m_hwnd; }
  int GetDrawCount() const { return m_nDraws; }

 private:
  friend class IDirect3D9;
  friend class IDirect3DTexture9;
  IDirect3DDevice9(HWND hwnd, const D3DPRESENT_PARAMETERS& params);
  ~IDirect3DDevice9() override;
  void ResetState();
  bool Current();

  HWND m_hwnd;
  bool m_bContext = false;
  D3DPRESENT_PARAMETERS m_Params;
  int m_nLost = 0;  // 0 working, 1 lost and resettable, 2 lost
  bool m_bInScene = false;
  D3DMATRIX m_World, m_View, m_Projection;
  DWORD m_aStates[D3DRS_COUNT] = {};
  D3DLIGHT9 m_Light;
  bool m_bLightSet = false, m_bLightOn = false;
  D3DMATERIAL9 m_Material;
  D3DVIEWPORT9 m_Viewport;
  IDirect3DVertexDeclaration9* m_pDecl = nullptr;
  struct Stream {
    IDirect3DVertexBuffer9* pBuffer = nullptr;
    UINT nOffset = 0, nStride = 0;
  } m_aStreams[4];
  IDirect3DIndexBuffer9* m_pIndices = nullptr;
  IDirect3DTexture9* m_pTexture = nullptr;
  int m_nDraws = 0;
};

class IDirect3D9 : public DXObject {
 public:
  // A device on the window (its client area is the back buffer).
  HRESULT CreateDevice(UINT nAdapter, D3DDEVTYPE type, HWND hwnd, DWORD dwFlags,
                       D3DPRESENT_PARAMETERS* pParams, IDirect3DDevice9** ppDevice);

 private:
  friend IDirect3D9* Direct3DCreate9(UINT);
  IDirect3D9() = default;
};
// Null for another SDK version or without a windowing system.
IDirect3D9* Direct3DCreate9(UINT nVersion);

// ---- D3DX helpers ----
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB);
D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* pOut, float fFovY, float fAspect, float fNear,
                                       float fFar);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float x, float y, float z);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
// The rotation of a unit quaternion (x, y, z, w).
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, float x, float y, float z, float w);
// Null when the matrix cannot be inverted.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, float* pDeterminant, const D3DXMATRIX* pM);
// A screen point (x, y in pixels of the viewport, z in 0..1) back to world space.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                               const D3DVIEWPORT9* pViewport, const D3DXMATRIX* pProjection,
                               const D3DXMATRIX* pView, const D3DXMATRIX* pWorld);

}  // namespace plat
