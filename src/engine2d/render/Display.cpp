/*
 * Draws 2D frames through DirectDraw 7 and 3D frames through Direct3D 9 on one window, which
 * CreateAppWindow makes before InitDisplay can run. InitDisplay tries colour depths with the
 * full-screen or the windowed builder, and each builder first drops the old objects through
 * FreeDirectX. RenderScene picks the path for a frame and notes it in m_b2DFrame, which Present
 * reads to choose between a blit or flip and the device's own Present. With an owned image buffer,
 * DrawImageBuffer carries its pixels to the offscreen surface that Present shows.
 */
#include "engine2d/render/Display.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/Surface.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/3DScene.h"
#include "engine3d/Material.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MyDXMesh.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

// The class is registered, used for the window and unregistered under this one name, so the three
// places have to agree.
constexpr const char* kDisplayWindowClass = "DirectX";
// The size at creation only: CreateWindowedDisplay later moves the window to the size given to
// InitDisplay.
constexpr int kDisplayWindowWidth = 1024;
constexpr int kDisplayWindowHeight = 768;
// Near and far planes in world units. InitDisplay and ResetLostDevice build the same projection
// from them, so that a device reset does not change the view.
constexpr float kDisplayNear = 50.0f;
constexpr float kDisplayFar = 250000.0f;

plat::D3DCOLORVALUE ColorValue(const CColor4f& c) {
  return plat::D3DCOLORVALUE{c.r, c.g, c.b, c.a};
}

// Palette values (red in the lowest byte, flags in the highest) as DirectDraw entries.
void ToEntries(const uint32_t* pValues, plat::PALETTEENTRY* pEntries) {
  // Both arrays must hold 256 values; there is no length to check against.
  for (int i = 0; i < 256; ++i) {
    // The narrowing cast keeps the lowest byte. The value 0x00336699 gives red 0x99, green 0x66,
    // blue 0x33 and flags 0.
    pEntries[i].peRed = static_cast<BYTE>(pValues[i]);
    pEntries[i].peGreen = static_cast<BYTE>(pValues[i] >> 8);
    pEntries[i].peBlue = static_cast<BYTE>(pValues[i] >> 16);
    pEntries[i].peFlags = static_cast<BYTE>(pValues[i] >> 24);
  }
}

}  // namespace

// The flag is global and the destructor clears it, so the code counts on one display at a time.
// DrawMeshInst draws CMyDXMesh objects and skips meshes of other classes.
CDisplay::CDisplay() { g_bDirect3DMeshes = true; }

CDisplay::~CDisplay() {
  // Comes before the window is destroyed, because FreeDirectX still hands m_hWnd to DirectDraw
  // when it leaves exclusive mode.
  FreeDirectX();
  // The map holds the reference that LoadTexture got from CreateTexture, and this gives it back.
  for (auto& [key, pTexture] : m_TextureMap) pTexture->Release();
  m_TextureMap.clear();
  g_bDirect3DMeshes = false;
  if (m_hWnd) {
    plat::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  if (m_hAccel) {
    plat::DestroyAcceleratorTable(m_hAccel);
    m_hAccel = nullptr;
  }
  // Windows refuses to unregister a class while a window of it exists, so this follows
  // DestroyWindow.
  plat::UnregisterClass(kDisplayWindowClass, m_hInstance);
}

// ---- window and display ----

HRESULT CDisplay::CreateAppWindow(plat::HINSTANCE hInstance, int /*nUnused*/,
                                  plat::WNDPROC pfnWndProc, const char* pszTitle,
                                  bool bFullScreen) {
  // Kept because the destructor needs the same instance to unregister the class.
  m_hInstance = hInstance;
  plat::WNDCLASS wc;
  // Without CS_DBLCLKS the window would get two plain clicks in place of a double-click message.
  // The redraw styles repaint the whole client area when its size changes.
  wc.style = plat::CS_DBLCLKS | plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = pfnWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = plat::LoadSystemCursor(plat::IDC_ARROW);
  wc.lpszClassName = kDisplayWindowClass;
  if (!plat::RegisterClass(wc)) return E_FAIL;
  // The window starts as a bare popup, which suits a full screen; a windowed display adds a border
  // and the system menu. WS_VISIBLE is left out, so nothing shows until InitDisplay has a working
  // display.
  DWORD dwStyle = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;
  if (!bFullScreen) dwStyle |= plat::WS_BORDER | plat::WS_SYSMENU;
  m_hWnd = plat::CreateWindowEx(plat::WS_EX_APPWINDOW, kDisplayWindowClass,
                                pszTitle ? pszTitle : "", dwStyle, 0, 0, kDisplayWindowWidth,
                                kDisplayWindowHeight, nullptr, m_hInstance);
  // The class is taken back on failure so that a later attempt can register it again.
  if (!m_hWnd) {
    plat::UnregisterClass(kDisplayWindowClass, m_hInstance);
    return E_FAIL;
  }
  // Alt+X becomes the command IDM_EXIT_ALT_X, provided the message loop translates its messages
  // with m_hAccel.
  const plat::ACCEL exitKey{plat::FVIRTKEY | plat::FALT, 'X', IDM_EXIT_ALT_X};
  m_hAccel = plat::CreateAcceleratorTable(&exitKey, 1);
  return S_OK;
}

// Tries the depths in list order and stops at the first that works: with 32 then 16 in the list,
// 16 is tried only after 32 has failed. A null or empty list gives E_FAIL, otherwise a failure
// returns the last attempt's error. Both builders are asked for an image buffer.
HRESULT CDisplay::InitDisplay(CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) {
  LogMessage(LOG_TRACE, "Entering DDENG_InitDirectDraw()\n");
  // Stored before any attempt, since ChangeColourDepthDisplayMode starts again from these values
  // and ResetLostDevice rebuilds the viewport and projection from the size.
  m_bFullScreen = bFullScreen;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  HRESULT hr = E_FAIL;
  if (pDepths) {
    // A failed attempt may leave some objects in the members; the next builder call releases them
    // before it starts.
    for (int nDepth : pDepths->m_lstValues) {
      hr = bFullScreen ? CreateFullScreenDisplay(m_hWnd, nWidth, nHeight, true, nDepth)
                       : CreateWindowedDisplay(m_hWnd, nWidth, nHeight, true, nDepth);
      if (SUCCEEDED(hr)) break;
    }
  }
  if (FAILED(hr)) return hr;
  // Streams 0 and 1 carry the positions of the two key frames being blended and stream 2 the
  // texture coordinates. The sizes, three floats twice and then two floats, must match the strides
  // 12, 12 and 8 in DrawMeshInst.
  const plat::D3DVERTEXELEMENT9 decl[] = {
      {0, 0, plat::D3DDECLTYPE_FLOAT3, plat::D3DDECLMETHOD_DEFAULT, plat::D3DDECLUSAGE_POSITION, 0},
      {1, 0, plat::D3DDECLTYPE_FLOAT3, plat::D3DDECLMETHOD_DEFAULT, plat::D3DDECLUSAGE_POSITION, 1},
      {2, 0, plat::D3DDECLTYPE_FLOAT2, plat::D3DDECLMETHOD_DEFAULT, plat::D3DDECLUSAGE_TEXCOORD, 0},
      plat::D3DDECL_END};
  if (m_pVertexDecl) m_pVertexDecl->Release();
  m_pVertexDecl = nullptr;
  hr = m_pDevice->CreateVertexDeclaration(decl, &m_pVertexDecl);
  if (FAILED(hr)) return hr;
  plat::D3DXMATRIX proj;
  // The field of view is vertical and turned from degrees to radians: 45 becomes about 0.785. The
  // sides are cast before dividing, as 1024 / 768 in whole numbers would give 1 and not 1.333.
  plat::D3DXMatrixPerspectiveFovRH(&proj, static_cast<float>(m_dFieldOfView * 0.017453292519943295),
                                   static_cast<float>(nWidth) / static_cast<float>(nHeight),
                                   kDisplayNear, kDisplayFar);
  m_pDevice->SetTransform(plat::D3DTS_PROJECTION, &proj);
  // The window was created hidden and first appears here, once the device and surfaces exist.
  plat::ShowWindow(m_hWnd, plat::SW_SHOW);
  plat::SetForegroundWindow(m_hWnd);
  plat::SetFocus(m_hWnd);
  return hr;
}

// Shared by CreateDevice and ResetLostDevice, so that a reset asks for the same depth buffer and
// swap behaviour as the creation did.
plat::D3DPRESENT_PARAMETERS CDisplay::PresentParameters(plat::HWND hWnd, bool bWindowed) {
  plat::D3DPRESENT_PARAMETERS pp;
  pp.Windowed = bWindowed ? 1 : 0;
  // With this effect the back buffer's content is undefined after a Present, so a 3D frame has to
  // be cleared and drawn whole, as Render does.
  pp.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = 1;
  // DrawMeshInst's depth bias is worked out for these 24 depth bits; a change of format needs a
  // new bias there.
  pp.AutoDepthStencilFormat = plat::D3DFMT_D24S8;
  pp.BackBufferFormat = plat::D3DFMT_UNKNOWN;
  pp.hDeviceWindow = hWnd;
  return pp;
}

// Needs m_pD3D from the caller, else E_FAIL. The render states set here are lost in a device
// reset, so a state added here must be added to ResetLostDevice too.
HRESULT CDisplay::CreateDevice(plat::HWND hWnd, bool bWindowed) {
  plat::D3DPRESENT_PARAMETERS pp = PresentParameters(hWnd, bWindowed);
  if (!m_pD3D ||
      FAILED(m_pD3D->CreateDevice(plat::D3DADAPTER_DEFAULT, plat::D3DDEVTYPE_HAL, hWnd,
                                  plat::D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &m_pDevice)))
    return E_FAIL;
  // The meshes are wound clockwise seen from the side that shows (as the OpenGL renderer draws
  // them), so the faces culled are the counter-clockwise ones.
  m_pDevice->SetRenderState(plat::D3DRS_CULLMODE, plat::D3DCULL_CCW);
  m_pDevice->SetRenderState(plat::D3DRS_ZENABLE, plat::D3DZB_TRUE);
  return S_OK;
}

// Builds in the order mode, surfaces, device, image buffer. A failure returns at once and leaves
// what was made in the members, where the next FreeDirectX finds it. m_hWnd and m_bWindowed change
// only when the surfaces and the device have been made.
HRESULT CDisplay::CreateFullScreenDisplay(plat::HWND hWnd, int nWidth, int nHeight,
                                          bool bImageBuffer, int nDepth) {
  FreeDirectX();
  m_pD3D = plat::Direct3DCreate9(plat::D3D_SDK_VERSION);
  if (!m_pD3D) return E_FAIL;
  if (FAILED(plat::DirectDrawCreateEx(nullptr, &m_pDD, plat::IID_IDirectDraw7, nullptr)))
    return E_FAIL;
  // DirectDraw wants the exclusive level before a full-screen mode is set, and also before a
  // flipping surface can be created.
  if (FAILED(m_pDD->SetCooperativeLevel(hWnd, plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN)))
    return E_FAIL;
  if (FAILED(m_pDD->SetDisplayMode(nWidth, nHeight, nDepth, 0, 0))) return E_FAIL;
  LogMessage(LOG_WARNING,
             "CDisplay:CreateFullScreenDisplay() - created display with height %d, width %d, and "
             "bpp %d\n",
             nHeight, nWidth, nDepth);
  plat::DDSURFACEDESC2 ddsd;
  // With an image buffer the primary needs no flip chain, because Present copies the offscreen
  // surface onto it. Without one, a single back buffer is asked for and Present flips.
  if (bImageBuffer) {
    ddsd.dwFlags = plat::DDSD_CAPS;
    ddsd.ddsCaps.dwCaps = plat::DDSCAPS_PRIMARYSURFACE | plat::DDSCAPS_3DDEVICE;
    if (FAILED(m_pDD->CreateSurface(&ddsd, &m_pPrimary, nullptr))) return E_FAIL;
  } else {
    ddsd.dwFlags = plat::DDSD_CAPS | plat::DDSD_BACKBUFFERCOUNT;
    ddsd.dwBackBufferCount = 1;
    ddsd.ddsCaps.dwCaps = plat::DDSCAPS_PRIMARYSURFACE | plat::DDSCAPS_3DDEVICE |
                          plat::DDSCAPS_FLIP | plat::DDSCAPS_COMPLEX;
    if (FAILED(m_pDD->CreateSurface(&ddsd, &m_pPrimary, nullptr))) return E_FAIL;
    // The back buffer was created together with the primary and is only looked up here. The lookup
    // adds a reference, which FreeDirectX releases.
    plat::DDSCAPS2 caps;
    caps.dwCaps = plat::DDSCAPS_BACKBUFFER;
    if (FAILED(m_pPrimary->GetAttachedSurface(&caps, &m_pBackBuffer))) return E_FAIL;
  }
  // Every 3D operation draws on the device: the full-screen display has one too.
  if (FAILED(CreateDevice(hWnd, false))) return E_FAIL;
  m_hWnd = hWnd;
  m_bWindowed = false;
  SetScreenRect();
  // The pixel format has to be known first, because CreateImageBuffer makes the image in
  // m_nImageFormat.
  HRESULT hr = UpdateDestImageFormat();
  if (SUCCEEDED(hr) && bImageBuffer) hr = CreateImageBuffer();
  return FAILED(hr) ? hr : S_OK;
}

// Unlike the full-screen builder, this one makes the device first and takes the normal cooperative
// level. It also sets the display mode, which FreeDirectX later restores. Without an image buffer
// it makes an ordinary offscreen surface as back buffer.
HRESULT CDisplay::CreateWindowedDisplay(plat::HWND hWnd, int nWidth, int nHeight, bool bImageBuffer,
                                        int nDepth) {
  FreeDirectX();
  m_pD3D = plat::Direct3DCreate9(plat::D3D_SDK_VERSION);
  if (!m_pD3D) return E_FAIL;
  if (FAILED(CreateDevice(hWnd, true))) return E_FAIL;
  if (FAILED(plat::DirectDrawCreateEx(nullptr, &m_pDD, plat::IID_IDirectDraw7, nullptr)))
    return E_FAIL;
  if (FAILED(m_pDD->SetCooperativeLevel(hWnd, plat::DDSCL_NORMAL))) return E_FAIL;
  if (FAILED(m_pDD->SetDisplayMode(nWidth, nHeight, nDepth, 0, 0))) return E_FAIL;
  LogMessage(LOG_WARNING,
             "CDisplay:CreateWindowedDisplay() - created display with height %d, width %d, and "
             "bpp %d\n",
             nHeight, nWidth, nDepth);
  // The client area of the frame's size, the window's corner inside the screen.
  RECT rc{};
  plat::GetWindowRect(hWnd, &rc);
  // A window whose left edge is at -40 moves to 0, while one at 200 stays there.
  if (!plat::MoveWindow(hWnd, std::max<LONG>(rc.left, 0), std::max<LONG>(rc.top, 0), nWidth,
                        nHeight, false))
    return E_FAIL;
  // Covers the whole frame with depths from 0 to 1. ResetLostDevice sets the same viewport from
  // the stored size.
  plat::D3DVIEWPORT9 vp{0, 0, static_cast<DWORD>(nWidth), static_cast<DWORD>(nHeight), 0.0f, 1.0f};
  m_pDevice->SetViewport(&vp);
  plat::DDSURFACEDESC2 ddsd;
  ddsd.dwFlags = plat::DDSD_CAPS;
  ddsd.ddsCaps.dwCaps = plat::DDSCAPS_PRIMARYSURFACE;
  if (FAILED(m_pDD->CreateSurface(&ddsd, &m_pPrimary, nullptr))) return E_FAIL;
  // A windowed primary is the desktop itself and cannot flip, so a plain surface of the frame's
  // size serves as back buffer and Present blits it.
  if (!bImageBuffer) {
    plat::DDSURFACEDESC2 back;
    back.dwFlags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
    back.dwWidth = static_cast<DWORD>(nWidth);
    back.dwHeight = static_cast<DWORD>(nHeight);
    back.ddsCaps.dwCaps = plat::DDSCAPS_OFFSCREENPLAIN | plat::DDSCAPS_3DDEVICE;
    if (FAILED(m_pDD->CreateSurface(&back, &m_pBackBuffer, nullptr))) return E_FAIL;
  }
  // The primary covers the whole desktop; the clipper keeps blits inside the visible parts of this
  // window.
  plat::IDirectDrawClipper* pClipper = nullptr;
  if (FAILED(m_pDD->CreateClipper(0, &pClipper, nullptr))) return E_FAIL;
  HRESULT hr = pClipper->SetHWnd(0, hWnd);
  if (SUCCEEDED(hr)) hr = m_pPrimary->SetClipper(pClipper);
  // The primary took its own reference in SetClipper, so the local one goes in success and failure
  // alike.
  pClipper->Release();
  if (FAILED(hr)) return E_FAIL;
  m_hWnd = hWnd;
  m_bWindowed = true;
  SetScreenRect();
  hr = UpdateDestImageFormat();
  if (SUCCEEDED(hr) && bImageBuffer) hr = CreateImageBuffer();
  return FAILED(hr) ? hr : S_OK;
}

// Reads the format from the primary surface, so it can run only after that was created; without
// one it returns E_POINTER. On failure m_nImageFormat keeps its former value.
HRESULT CDisplay::UpdateDestImageFormat() {
  LogMessage(LOG_TRACE, "Entering CDisplay::UpdateDestImageFormat\n");
  plat::DDPIXELFORMAT pf;
  const HRESULT hr = m_pPrimary ? m_pPrimary->GetPixelFormat(&pf) : E_POINTER;
  if (FAILED(hr)) {
    LogMessage(LOG_ERROR, "Error (%s) retrieving pixel format in CDisplay::UpdateDestImageFormat\n",
               GetErrorString(hr));
    return hr;
  }
  m_nImageFormat = GetImageFormatForPixelFormat(static_cast<int>(pf.dwRGBBitCount), pf.dwRBitMask,
                                                pf.dwGBitMask, pf.dwBBitMask);
  LogMessage(LOG_TRACE, "image format set to %d\n", m_nImageFormat);
  return S_OK;
}

// Copies the primary's height, width and pitch into a memory image, then makes an offscreen
// surface of the same size. Taking over the pitch is what lets DrawImageBuffer move the picture in
// one block copy.
HRESULT CDisplay::CreateImageBuffer() {
  plat::DDSURFACEDESC2 ddsd;
  const HRESULT hr = m_pPrimary ? m_pPrimary->GetSurfaceDesc(&ddsd) : E_POINTER;
  if (FAILED(hr)) {
    LogMessage(LOG_ERROR,
               "CDisplay::CreateImageBuffer() : Could not create image buffer from backbuffer "
               "because getsurfacedesc failed\n");
    return hr;
  }
  // A buffer that the display does not own is left alone and merely replaced.
  if (m_bOwnsImageBuffer) delete m_pImageBuffer;
  m_bOwnsImageBuffer = true;
  m_pImageBuffer = new CMyImage;
  // The height comes before the width in this call.
  if (!m_pImageBuffer->Create(static_cast<int32_t>(ddsd.dwHeight),
                              static_cast<int32_t>(ddsd.dwWidth), ddsd.lPitch, m_nImageFormat))
    return E_OUTOFMEMORY;
  // The old pointer is overwritten, so FreeDirectX must have released the former surface; both
  // builders call it first.
  return CreateOffscreenSurface(&m_pImageSurface, static_cast<int>(ddsd.dwWidth),
                                static_cast<int>(ddsd.dwHeight), false);
}

// On success the caller owns the surface and deletes it. A failed creation sets the caller's
// pointer to null, but the two early returns leave it as it was. System memory is forced only on
// request; otherwise DirectDraw chooses where the surface lives.
HRESULT CDisplay::CreateOffscreenSurface(CSurface** ppSurface, int nWidth, int nHeight,
                                         bool bSystemMemory) {
  if (!m_pDD) return E_POINTER;
  if (!ppSurface) return E_INVALIDARG;
  plat::DDSURFACEDESC2 ddsd;
  ddsd.dwFlags = plat::DDSD_CAPS | plat::DDSD_HEIGHT | plat::DDSD_WIDTH;
  ddsd.ddsCaps.dwCaps =
      plat::DDSCAPS_OFFSCREENPLAIN | (bSystemMemory ? plat::DDSCAPS_SYSTEMMEMORY : 0);
  ddsd.dwWidth = static_cast<DWORD>(nWidth);
  ddsd.dwHeight = static_cast<DWORD>(nHeight);
  auto* pSurface = new CSurface;
  const HRESULT hr = pSurface->Create(m_pDD, &ddsd);
  if (FAILED(hr)) {
    delete pSurface;
    *ppSurface = nullptr;
    return hr;
  }
  *ppSurface = pSurface;
  return S_OK;
}

// Releases the DirectDraw and Direct3D objects and nulls the pointers, so a second call finds
// nothing left to release. The window, the loaded textures and the two palette arrays stay. The
// arrays let SetPalette(nullptr, false) make the palette again on a new display.
HRESULT CDisplay::FreeDirectX() {
  FreeImageBuffer();
  delete m_pImageSurface;
  m_pImageSurface = nullptr;
  if (m_pDD) {
    // The display mode this display set (windowed too) goes back to what it was.
    m_pDD->RestoreDisplayMode();
    // Follows RestoreDisplayMode, so that the mode is given back while the display still has the
    // level it was set under.
    m_pDD->SetCooperativeLevel(m_hWnd, plat::DDSCL_NORMAL);
  }
  if (m_pBackBuffer) m_pBackBuffer->Release();
  if (m_pPrimary) m_pPrimary->Release();
  if (m_pDD) m_pDD->Release();
  if (m_pDDPalette) m_pDDPalette->Release();
  if (m_pVertexDecl) m_pVertexDecl->Release();
  // Can go before the device, because a Direct3D device holds its own reference on the object that
  // created it.
  if (m_pD3D) m_pD3D->Release();
  if (m_pDevice) m_pDevice->Release();
  m_pBackBuffer = m_pPrimary = nullptr;
  m_pDD = nullptr;
  m_pDDPalette = nullptr;
  m_pVertexDecl = nullptr;
  m_pD3D = nullptr;
  m_pDevice = nullptr;
  return S_OK;
}

// Not a reference count: one call frees the DirectX objects, and InitDisplay can build them again
// afterwards.
BOOL CDisplay::Release() { return SUCCEEDED(FreeDirectX()) ? TRUE : FALSE; }

// Asks for the current display mode, not for the depth InitDisplay was given; 0 means there is no
// DirectDraw object or the question failed.
int CDisplay::GetBitsPerPixel() {
  plat::DDSURFACEDESC2 ddsd;
  if (!m_pDD || FAILED(m_pDD->GetDisplayMode(&ddsd))) return 0;
  return static_cast<int>(ddsd.ddpfPixelFormat.dwRGBBitCount);
}

// With bReinitialise the display is torn down and built again at the stored size. Otherwise only
// the mode is switched, and the surfaces are not made again here.
HRESULT CDisplay::ChangeColourDepthDisplayMode(int nBitsPerPixel, bool bReinitialise) {
  if (nBitsPerPixel == GetBitsPerPixel()) return S_OK;
  if (bReinitialise) {
    // A list of one depth, so there is no other to fall back on: if it fails, the display stays
    // down and the error is returned.
    CIntList depths;
    depths.AddTail(nBitsPerPixel);
    Release();
    return InitDisplay(&depths, m_nWidth, m_nHeight, m_bFullScreen);
  }
  if (!m_pDD) return E_POINTER;
  plat::DDSURFACEDESC2 ddsd;
  HRESULT hr = m_pDD->GetDisplayMode(&ddsd);
  if (FAILED(hr)) return hr;
  LogMessage(LOG_ERROR,
             "CDisplay::ChangeColourDepthDisplayMode() - Changing Display mode to %dbpp\n",
             nBitsPerPixel);
  return m_pDD->SetDisplayMode(ddsd.dwWidth, ddsd.dwHeight, static_cast<DWORD>(nBitsPerPixel), 0,
                               0);
}

bool CDisplay::IsHardwareAccelerated() { return true; }

const char* CDisplay::GetErrorString(HRESULT hr) {
  if (hr == plat::DD_OK) return "DD_OK ";
  const char* pszName = plat::DirectDrawErrorName(hr);
  if (!pszName) return "UNKNOWN DD ERROR";
  // One text per name, kept for the life of the program.
  static std::map<HRESULT, std::string> s_names;
  // The first lookup of a code inserts an empty text, which is filled once. Entries of a std::map
  // do not move, so pointers returned earlier stay good when new codes are added.
  std::string& text = s_names[hr];
  if (text.empty()) text = std::string(pszName) + " ";
  return text.c_str();
}

// ---- 2D frames ----

plat::IDirectDrawSurface7* CDisplay::DrawingSurface() const {
  // The offscreen surface when the display owns the image buffer, else the back buffer. Either may
  // be null, which the callers check.
  if (m_bOwnsImageBuffer) return m_pImageSurface ? m_pImageSurface->m_pdds : nullptr;
  return m_pBackBuffer;
}

// Static and scrolling scenes go to the base renderer. For 3D scenes the dialog chain is searched
// first, and only without a full-screen dialog is the world drawn. Scene types above
// SCENE_TYPE_3D_SCROLL are refused, and a null or refused scene leaves the frame marked as 2D.
HRESULT CDisplay::RenderScene(CScene* pScene) {
  m_b2DFrame = true;
  if (!pScene || pScene->m_nType > SCENE_TYPE_3D_SCROLL) return E_FAIL;
  if (pScene->m_nType == SCENE_TYPE_STATIC || pScene->m_nType == SCENE_TYPE_SCROLL)
    return CRenderer::RenderScene(pScene);
  // A 3D scene: a dialog covering the screen is shown alone, as a 2D frame.
  m_b2DFrame = false;
  for (CDDDialog* pDialog = pScene->m_pDialog; pDialog; pDialog = pDialog->m_pChildDialog) {
    // The first full-screen dialog in the chain wins: with a small dialog whose child covers the
    // screen, only the child is handed to RenderDialog.
    if (!pDialog->m_bFullScreen) continue;
    m_b2DFrame = true;
    const HRESULT hr = RenderDialog(pDialog);
    // The dialog went into the memory image, so it must be copied to the offscreen surface before
    // Present. The result returned is RenderDialog's, not the copy's.
    if (m_bOwnsImageBuffer) DrawImageBuffer();
    return hr;
  }
  // The type number alone is not relied on: an object that is not a C3DScene gives E_FAIL.
  C3DScene* p3D = dynamic_cast<C3DScene*>(pScene);
  return p3D ? Render(p3D) : E_FAIL;
}

// Overwrites the whole offscreen surface, so anything put there directly, by DrawText or
// ClearScreen, has to come after it to be seen.
HRESULT CDisplay::DrawImageBuffer() {
  LogMessage(LOG_TRACE, "Entering CDisplay::DrawImageBuffer()\n");
  plat::IDirectDrawSurface7* pSurface = m_pImageSurface ? m_pImageSurface->m_pdds : nullptr;
  if (!pSurface || !m_pImageBuffer) return E_POINTER;
  plat::DDSURFACEDESC2 ddsd;
  HRESULT hr = pSurface->Lock(nullptr, &ddsd, plat::DDLOCK_WAIT, nullptr);
  // A lost surface has lost its memory. It is restored, the palette is set again and the copy
  // starts over, which repeats for as long as the surface is lost again and can be restored.
  if (hr == plat::DDERR_SURFACELOST) {
    LogMessage(LOG_ERROR, "CDisplay::DrawImageBuffer: SurfaceLost error - trying to restore ... ");
    hr = pSurface->Restore();
    if (FAILED(hr)) {
      LogMessage(LOG_ERROR, "Error(%s): Unable to restore surface.\n", GetErrorString(hr));
      return E_FAIL;
    }
    LogMessage(LOG_ERROR, "Surface restored.\n");
    SetPalette(nullptr, false);
    return DrawImageBuffer();
  }
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "Error(%s) in CDisplay::DrawImageBuffer: Unable to lock surface.\n",
               GetErrorString(hr));
    return hr;
  }
  // One block copy works only when both sides have the same bytes per row and the same number of
  // rows.
  if (ddsd.lPitch != m_pImageBuffer->m_nPitch ||
      static_cast<int32_t>(ddsd.dwHeight) != m_pImageBuffer->m_nHeight) {
    // The surface is locked at this point and would stay locked without this call.
    pSurface->Unlock(nullptr);
    LogMessage(LOG_ERROR,
               "CDisplay::DrawImageBuffer: Image buffer pitch doesn't match with dest pitch\n");
    return E_FAIL;
  }
  // Padding at the row ends is copied too: a pitch of 2048 bytes and 768 rows make 1572864 bytes.
  std::memcpy(ddsd.lpSurface, m_pImageBuffer->m_pPixels,
              static_cast<size_t>(ddsd.lPitch) * ddsd.dwHeight);
  pSurface->Unlock(nullptr);
  return S_OK;
}

// Shows whichever frame RenderScene made last. A 3D frame goes through the device; a 2D frame is
// blitted in a window and copied or flipped on the full screen.
HRESULT CDisplay::Present() {
  if (!m_pPrimary && !m_pBackBuffer) return E_POINTER;
  if (!m_b2DFrame) {
    if (!m_pDevice) return E_FAIL;
    return m_pDevice->Present(nullptr, nullptr, nullptr, nullptr);
  }
  plat::IDirectDrawSurface7* pImage = m_pImageSurface ? m_pImageSurface->m_pdds : nullptr;
  HRESULT hr;
  // Calls made without a wait flag return at once while the hardware is busy, so they are repeated
  // until the answer is something else.
  for (;;) {
    if (m_bOwnsImageBuffer) {
      if (!pImage || !m_pPrimary) return E_POINTER;
      // BltFast does not work on a surface with a clipper, and the windowed primary has one, so a
      // window uses Blt.
      hr = m_bWindowed ? m_pPrimary->Blt(&m_rcScreen, pImage, &m_rcScreen, 0, nullptr)
                       : m_pPrimary->BltFast(0, 0, pImage, &m_rcScreen, plat::DDBLTFAST_NOCOLORKEY);
    } else {
      if (!m_pPrimary || !m_pBackBuffer) return E_POINTER;
      hr = m_bWindowed
               ? m_pPrimary->Blt(&m_rcScreen, m_pBackBuffer, nullptr, plat::DDBLT_WAIT, nullptr)
               : m_pPrimary->Flip(nullptr, 0);
    }
    if (hr != plat::DDERR_WASSTILLDRAWING) break;
  }
  // Restoring brings back the memory, not the picture. This frame is not shown again and the error
  // is still returned, so the picture returns with the next frame drawn.
  if (hr == plat::DDERR_SURFACELOST) {
    m_pPrimary->Restore();
    if (m_bOwnsImageBuffer) {
      if (pImage) pImage->Restore();
    } else if (m_pBackBuffer) {
      m_pBackBuffer->Restore();
    }
    // Null and false set the kept palette again, with any fade it has.
    SetPalette(nullptr, false);
  }
  return hr;
}

// Resets the device only when Direct3D reports that it is ready for it. S_OK therefore also covers
// a device that is still lost, and calling again later picks up the moment when a reset becomes
// possible.
HRESULT CDisplay::ResetLostDevice() {
  if (!m_pDevice) return E_POINTER;
  if (m_pDevice->TestCooperativeLevel() != plat::D3DERR_DEVICENOTRESET) return S_OK;
  plat::D3DPRESENT_PARAMETERS pp = PresentParameters(m_hWnd, m_bWindowed);
  // Textures made by LoadTexture live in the managed pool, which Direct3D keeps through a reset.
  const HRESULT hr = m_pDevice->Reset(&pp);
  if (FAILED(hr)) return hr;
  // A reset device starts from its defaults: the display's states and projection come back.
  m_pDevice->SetRenderState(plat::D3DRS_CULLMODE, plat::D3DCULL_CCW);
  m_pDevice->SetRenderState(plat::D3DRS_ZENABLE, plat::D3DZB_TRUE);
  plat::D3DVIEWPORT9 vp{0,    0,   static_cast<DWORD>(m_nWidth), static_cast<DWORD>(m_nHeight),
                        0.0f, 1.0f};
  m_pDevice->SetViewport(&vp);
  plat::D3DXMATRIX proj;
  plat::D3DXMatrixPerspectiveFovRH(&proj, static_cast<float>(m_dFieldOfView * 0.017453292519943295),
                                   static_cast<float>(m_nWidth) / static_cast<float>(m_nHeight),
                                   kDisplayNear, kDisplayFar);
  // The view is not restored here, nor are lights and fog: Render sets the view for each frame,
  // and the other two when they are switched on.
  m_pDevice->SetTransform(plat::D3DTS_PROJECTION, &proj);
  return hr;
}

// Gives lost surfaces their memory back but not their pixels, which have to be drawn again.
// Success codes other than S_OK are turned into S_OK.
HRESULT CDisplay::RestoreSurfaces() {
  LogMessage(LOG_TRACE, "::RestoreSurfaces\n");
  if (!m_pDD) return E_POINTER;
  const HRESULT hr = m_pDD->RestoreAllSurfaces();
  return hr < 0 ? hr : S_OK;
}

// With bStore the given 256 colours replace both kept arrays. Without it, or with a null pointer,
// pPalette is not used and the kept display colours are set again. That is how the palette returns
// after lost surfaces.
HRESULT CDisplay::SetPalette(const uint32_t* pPalette, bool bStore) {
  LogMessage(LOG_ERROR, "Entering CDisplay::SetPalette()\n");
  if (bStore && pPalette) {
    // Two copies are kept: the original stays untouched as the source for FadePalette, and the
    // display copy holds the colours as shown.
    delete[] m_pOriginalPalette;
    delete[] m_pDisplayPalette;
    m_pOriginalPalette = new uint32_t[256];
    m_pDisplayPalette = new uint32_t[256];
    // 1024 bytes are 256 colours of 4 bytes, so the caller's array must be at least that long.
    std::memcpy(m_pOriginalPalette, pPalette, 1024);
    std::memcpy(m_pDisplayPalette, pPalette, 1024);
    m_fTintFactor = 1.0f;
    m_dwTintColor = 0xFFFFFF;
  }
  // Drops only the display's own reference; a surface that still uses the palette holds another.
  if (m_pDDPalette) m_pDDPalette->Release();
  m_pDDPalette = nullptr;
  plat::PALETTEENTRY entries[256];
  // The entries are filled only when colours are kept; otherwise CreatePalette is given null and
  // they are not read.
  if (m_pDisplayPalette) ToEntries(m_pDisplayPalette, entries);
  HRESULT hr =
      m_pDD ? m_pDD->CreatePalette(plat::DDPCAPS_8BIT | plat::DDPCAPS_ALLOW256,
                                   m_pDisplayPalette ? entries : nullptr, &m_pDDPalette, nullptr)
            : E_POINTER;
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "Error in CDisplay::SetColorTable (creating color table) - (%s)\n",
               GetErrorString(hr));
    return hr;
  }
  hr = m_pPrimary ? m_pPrimary->SetPalette(m_pDDPalette) : E_POINTER;
  if (FAILED(hr))
    LogMessage(LOG_WARNING, "Error in CDisplay::SetColorTable (setting palette) - (%s)\n",
               GetErrorString(hr));
  return hr;
}

// Mixes the original colours with dwColor: factor 0 gives the originals, 1 gives dwColor. Starting
// from the originals each time keeps repeated fades from adding up. The factor must lie between 0
// and 1, since 255 - k is unsigned and wraps once k is over 255.
HRESULT CDisplay::FadePalette(uint32_t dwColor, float fFactor) {
  if (!m_pOriginalPalette || !m_pDisplayPalette) return E_FAIL;
  const uint32_t k = static_cast<uint32_t>(static_cast<int>(fFactor * 255.0f));
  const uint32_t colour[3] = {dwColor & 0xFF, (dwColor >> 8) & 0xFF, (dwColor >> 16) & 0xFF};
  for (int i = 0; i < 256; ++i) {
    uint32_t v = m_pDisplayPalette[i] & 0xFF000000u;  // the fourth byte stays
    for (int c = 0; c < 3; ++c) {
      const uint32_t o = (m_pOriginalPalette[i] >> (8 * c)) & 0xFF;
      // With factor 0.5, k is 127; an original 200 fading to 0 gives (0 * 127 + 200 * 128) / 255 =
      // 100. The two weights add up to 255, so the result stays within one byte.
      v |= ((colour[c] * k + o * (255 - k)) / 255) << (8 * c);
    }
    m_pDisplayPalette[i] = v;
  }
  // The kept colours have already changed at this point, so a later SetPalette(nullptr, false)
  // shows the fade even though this call fails.
  if (!m_pDDPalette) return E_FAIL;
  plat::PALETTEENTRY entries[256];
  ToEntries(m_pDisplayPalette, entries);
  return m_pDDPalette->SetEntries(0, 0, 256, entries);
}

// dwColor goes to the blitter as a raw pixel value, so it must be in the surface's own pixel
// format.
HRESULT CDisplay::ClearScreen(uint32_t dwColor) {
  plat::IDirectDrawSurface7* pSurface = DrawingSurface();
  if (!pSurface) return E_POINTER;
  plat::DDBLTFX fx;
  fx.dwFillColor = dwColor;
  return pSurface->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL | plat::DDBLT_WAIT, &fx);
}

// Writes on the surface that Present shows, not into the memory image. In image-buffer mode it
// therefore belongs after DrawImageBuffer, which would cover the text.
HRESULT CDisplay::DrawText(const void* hFont, const char* pszText, int x, int y, uint32_t dwColor) {
  plat::IDirectDrawSurface7* pSurface = DrawingSurface();
  if (!pSurface || !pszText) return E_INVALIDARG;
  HRESULT hr = pSurface->Restore();
  if (FAILED(hr)) return hr;
  plat::HDC hdc = nullptr;
  hr = pSurface->GetDC(&hdc);
  if (FAILED(hr)) return hr;
  // Only the letters are painted, and the picture between them stays.
  plat::SetBkMode(hdc, plat::TRANSPARENT);
  plat::SetTextColor(hdc, dwColor);
  if (hFont) plat::SelectObject(hdc, hFont);
  const bool bDrawn = plat::TextOutA(hdc, x, y, pszText, static_cast<int>(std::strlen(pszText)));
  // Runs before the result of the text call is looked at, because the surface stays locked until
  // its device context is given back.
  hr = pSurface->ReleaseDC(hdc);
  if (!bDrawn) return E_FAIL;
  return hr;
}

void CDisplay::ShowPaletteTest() {
  auto* pImage = new CMyImage;
  if (FAILED(pImage->Load("images\\cmn\\cmn_icon_PaletteTest.bmp", false))) {
    delete pImage;
    return;
  }
  const int w = pImage->m_nWidth, h = pImage->m_nHeight;
  // The picture becomes an image set of one row, one column and one cell, so that the ordinary
  // cell drawing can put it at 10, 10.
  CDDImageSet set(0, 1, 1, w, h, false, false, pImage, nullptr);
  const CRect2i rc(0, 0, w, h);
  DrawImageSetCell(10, 10, &set, &rc, 1.0f);
}

// ---- textures: meshes are drawn untextured, billboards not at all ----

void CDisplay::ReleaseImageSetTextures(const void* /*pOwner*/) {}
void CDisplay::CreateDetailTexture(const char* /*pszPath*/, int /*nKey*/) {}
void CDisplay::CreateTexture(CMyImage* /*pImage*/, int /*nKey*/) {}
uint32_t CDisplay::CreateImageSetTexture(CDDImageSet* /*pImageSet*/, const void* /*pOwner*/,
                                         bool /*bWholeOwner*/) {
  return 0;
}
void CDisplay::CreateBillboardTextures(CBillboardAtlas* /*pAtlas*/, CMyImage* /*pAtlasImage*/) {}
void CDisplay::ReleaseAllTextures(bool /*bImageSetsToo*/) {}
void CDisplay::DeleteTexture(int /*nKey*/, int /*nUnused*/) {}
void CDisplay::DrawBillboards(CBillboard* /*pBillboard*/, COrientation /*cameraHeading*/) {}

// Returns true only when a new texture was stored under the key. A key already in the map gives
// false and keeps its texture, so the file is not read again.
bool CDisplay::LoadTexture(const char* pszPath, int nKey, int /*nUnused*/,
                           const char* /*pszAlphaPath*/, bool /*bQuiet*/) {
  if (m_TextureMap.count(nKey) || !m_pDevice || !pszPath) return false;
  // The picture is read by the engine's own image reader and handed over as 32-bit pixels.
  CMyImage image;
  if (FAILED(image.Load(pszPath, false)) || image.m_nWidth <= 0 || image.m_nHeight <= 0)
    return false;
  plat::IDirect3DTexture9* pTexture = nullptr;
  // One level without smaller copies, in the managed pool, where Direct3D keeps a copy in system
  // memory.
  if (FAILED(m_pDevice->CreateTexture(
          static_cast<UINT>(image.m_nWidth), static_cast<UINT>(image.m_nHeight), 1, 0,
          plat::D3DFMT_A8R8G8B8, plat::D3DPOOL_MANAGED, &pTexture, nullptr)))
    return false;
  void* pBits = nullptr;
  int nPitch = 0;
  if (FAILED(pTexture->LockRect(&pBits, &nPitch))) {
    pTexture->Release();
    return false;
  }
  auto* pDest = static_cast<uint8_t*>(pBits);
  for (int y = 0; y < image.m_nHeight; ++y)
    for (int x = 0; x < image.m_nWidth; ++x) {
      const uint32_t c = image.GetPixelColor(x, y);  // 0x00BBGGRR
      // Rows are stepped by the pitch, which can be larger than width * 4.
      uint8_t* p = pDest + static_cast<size_t>(y) * nPitch + static_cast<size_t>(x) * 4;
      // A8R8G8B8 lies in memory as blue, green, red, alpha. The colour 0x00336699 is stored as
      // 0x33, 0x66, 0x99 and 255, which is opaque.
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
      p[3] = 255;
    }
  pTexture->UnlockRect();
  // The map now owns the reference, and the destructor releases it.
  m_TextureMap[nKey] = pTexture;
  return true;
}

// ---- 3D frames ----

void CDisplay::SetLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                         float fTargetZ, float fUpX, float fUpY, float fUpZ) {
  if (!m_pDevice) return;
  const plat::D3DXVECTOR3 eye(fEyeX, fEyeY, fEyeZ), at(fTargetX, fTargetY, fTargetZ),
      up(fUpX, fUpY, fUpZ);
  plat::D3DXMATRIX view;
  // Right-handed, like the projection in InitDisplay and ResetLostDevice; mixing the two kinds
  // would put the scene behind the eye.
  plat::D3DXMatrixLookAtRH(&view, &eye, &at, &up);
  m_pDevice->SetTransform(plat::D3DTS_VIEW, &view);
}

void CDisplay::SetLookAtVec(const CVector3f* pEye, const CVector3f* pTarget, const CVector3f* pUp) {
  if (!pEye || !pTarget || !pUp) return;
  SetLookAt(pEye->x, pEye->y, pEye->z, pTarget->x, pTarget->y, pTarget->z, pUp->x, pUp->y, pUp->z);
}

// Takes the planes from view times projection as the device holds them, so the view must be set
// first. pPlanes needs room for FRUSTUM_PLANE_COUNT planes and is left unchanged without a device.
void CDisplay::GetViewFrustum(CPlane3f* pPlanes) {
  if (!pPlanes || !m_pDevice) return;
  plat::D3DXMATRIX view, proj, m;
  m_pDevice->GetTransform(plat::D3DTS_VIEW, &view);
  m_pDevice->GetTransform(plat::D3DTS_PROJECTION, &proj);
  plat::D3DXMatrixMultiply(&m, &view, &proj);
  // Column 4 plus or minus columns 1, 2, 3: left, right, top, bottom, near, far.
  const struct {
    int column;
    float sign;
  } kPlanes[FRUSTUM_PLANE_COUNT] = {{0, 1.0f}, {0, -1.0f}, {1, -1.0f},
                                    {1, 1.0f}, {2, 1.0f},  {2, -1.0f}};
  for (int p = 0; p < FRUSTUM_PLANE_COUNT; ++p) {
    float v[4];
    // Points are row vectors here, so a clip coordinate is the point times one column. The left
    // edge is x >= -w, which is column 4 plus column 1 >= 0; the right edge is x <= w, column 4
    // minus column 1.
    for (int r = 0; r < 4; ++r) v[r] = m.m[r][3] + kPlanes[p].sign * m.m[r][kPlanes[p].column];
    // A point p is inside when normal * p >= -v[3], so the normals point inwards and the fourth
    // value changes sign. Normalizing then makes distances come out in world units.
    pPlanes[p] = CPlane3f(CVector3f(v[0], v[1], v[2]), -v[3]);
    pPlanes[p].Normalize();
  }
}

// Turns a pixel and a depth from 0 (near plane) to 1 (far plane) into a world point, using the
// view last set. Depth is not linear: with planes at 50 and 250000, 0.5 lies only about 100 units
// in front of the eye. Without a device, or when the calculation fails, *pOut keeps its value.
CVector3f* CDisplay::ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                   C3DScene* /*pScene*/) {
  if (!pOut || !m_pDevice) return pOut;
  plat::D3DVIEWPORT9 vp;
  plat::D3DXMATRIX proj, view, world;
  m_pDevice->GetViewport(&vp);
  m_pDevice->GetTransform(plat::D3DTS_PROJECTION, &proj);
  m_pDevice->GetTransform(plat::D3DTS_VIEW, &view);
  // An identity world matrix makes the result come out in world space and not in some mesh's own
  // space.
  plat::D3DXMatrixIdentity(&world);
  const plat::D3DXVECTOR3 in(static_cast<float>(ptScreen.m_nX), static_cast<float>(ptScreen.m_nY),
                             static_cast<float>(dDepth));
  plat::D3DXVECTOR3 out;
  if (plat::D3DXVec3Unproject(&out, &in, &vp, &proj, &view, &world))
    *pOut = CVector3f(out.x, out.y, out.z);
  return pOut;
}

// The scene's colour has red in the lowest byte while Direct3D wants it in the third, so red and
// blue change places: 0x00336699 becomes 0xFF996633.
void CDisplay::SetFog(C3DScene* pScene) {
  if (!pScene || !m_pDevice) return;
  const uint32_t c = pScene->m_dwFogColor;
  m_pDevice->SetRenderState(plat::D3DRS_FOGENABLE, TRUE);
  m_pDevice->SetRenderState(plat::D3DRS_FOGCOLOR,
                            0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
  const int32_t mode = pScene->m_nFogMode;
  // A negative mode leaves fog on with the new colour and keeps the mode and distances set before.
  if (mode < 0) return;
  if (mode == FOG_MODE_EXP || mode == FOG_MODE_EXP2) {
    // Exponential fog is worked out per pixel from a density. Linear fog, below, is worked out per
    // vertex between a start and an end, by true distance from the eye.
    m_pDevice->SetRenderState(plat::D3DRS_FOGTABLEMODE,
                              mode == FOG_MODE_EXP ? plat::D3DFOG_EXP : plat::D3DFOG_EXP2);
    m_pDevice->SetRenderState(plat::D3DRS_FOGDENSITY, plat::FloatToDword(pScene->m_fFogDensity));
  } else if (mode == FOG_MODE_LINEAR) {
    m_pDevice->SetRenderState(plat::D3DRS_RANGEFOGENABLE, TRUE);
    m_pDevice->SetRenderState(plat::D3DRS_FOGVERTEXMODE, plat::D3DFOG_LINEAR);
    m_pDevice->SetRenderState(plat::D3DRS_FOGSTART, plat::FloatToDword(pScene->m_fFogStart));
    m_pDevice->SetRenderState(plat::D3DRS_FOGEND, plat::FloatToDword(pScene->m_fFogEnd));
  }
}

// Sets one directional light and an ambient part of the same colour. Render calls it with the
// scene's own direction before the meshes and with bOverhead after them, so the downward light
// stays set when the frame ends.
void CDisplay::SetLights(C3DScene* pScene, bool bOverhead) {
  if (!pScene || !m_pDevice) return;
  const uint32_t c = pScene->m_dwLightColor;
  const uint32_t rgb[3] = {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  plat::D3DLIGHT9 light;
  light.Type = plat::D3DLIGHT_DIRECTIONAL;
  light.Diffuse = plat::D3DCOLORVALUE{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
  light.Direction = bOverhead ? plat::D3DVECTOR{0.0f, -1.0f, 0.0f}
                              : plat::D3DVECTOR{pScene->m_vLightDir.x, pScene->m_vLightDir.y,
                                                pScene->m_vLightDir.z};
  // A colour byte of 255 gives ambient 102 with the scene's light and 204 with the overhead one.
  const float k = bOverhead ? 0.8f : 0.4f;
  uint32_t ambient = 0xFF000000u;
  for (int i = 0; i < 3; ++i)
    ambient |= static_cast<uint32_t>(static_cast<float>(rgb[i]) * k) << (16 - 8 * i);
  m_pDevice->SetRenderState(plat::D3DRS_AMBIENT, ambient);
  m_pDevice->SetRenderState(plat::D3DRS_LIGHTING, TRUE);
  m_pDevice->LightEnable(0, TRUE);
  m_pDevice->SetLight(0, &light);
}

// Draws one 3D frame without showing it, which is left to Present. If BeginScene fails, the frame
// stays cleared and the result is still S_OK.
HRESULT CDisplay::Render(C3DScene* pScene) {
  if (!pScene || !m_pDevice) return E_FAIL;
  const uint32_t dwStart = plat::GetTime();
  const DWORD dwClear = plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER;
  m_pDevice->Clear(0, nullptr, dwClear, 0xFFFF0000u, 1.0f, 0);
  // Must come before GetViewFrustum, which reads the view back from the device; otherwise meshes
  // would be culled against the former camera.
  SetLookAtVec(&pScene->m_Camera.m_vEye, &pScene->m_Camera.m_vTarget, &pScene->m_Camera.m_vUp);
  CPlane3f planes[FRUSTUM_PLANE_COUNT];
  GetViewFrustum(planes);
  m_pDevice->Clear(0, nullptr, dwClear, 0xFFFF0000u, 1.0f, 0);
  if (SUCCEEDED(m_pDevice->BeginScene())) {
    if (m_bFog) SetFog(pScene);
    if (m_bLighting) SetLights(pScene, false);
    MergeInInstanceOrder(pScene->m_DynamicInsts0, pScene->m_StaticInsts0, m_aDrawOrder);
    for (CMeshInst* pInst : m_aDrawOrder) {
      // Comes before the visibility test, so a hidden instance goes on pulsing.
      if (pInst->m_bPulsing) pInst->UpdatePulse();
      if (pInst->m_bVisible) DrawMeshInst(pInst, planes);
    }
    if (m_bLighting) SetLights(pScene, true);
    m_pDevice->EndScene();
  }
  // Covers the work of this method only; the time spent in Present is not in it.
  m_dwRenderTime = plat::GetTime() - dwStart;
  return S_OK;
}

// Makes missing buffers, culls, sets the transform and states, steps the blend and draws. Buffers
// are made before the culling test, so a mesh outside the view has them ready when it comes in. A
// culled instance leaves before the blend step, so that call does not advance its animation.
void CDisplay::DrawMeshInst(CMeshInst* pInst, const CPlane3f* pPlanes) {
  if (!pInst || !m_pDevice) return;
  auto* pMesh = dynamic_cast<CMyDXMesh*>(pInst->m_pMesh);
  if (!pMesh) return;  // a mesh made while no Direct3D renderer ran has no buffers to draw
  // Each buffer still missing is made on the device (a failure leaves it for the next draw); a
  // mesh without texture coordinates draws without their buffer.
  if (!pMesh->m_bVertexBuffersReady) (void)pMesh->CreateVertexBuffers(m_pDevice);
  if (!pMesh->m_bIndexBufferReady) (void)pMesh->CreateIndexBuffer(m_pDevice);
  if (!pMesh->m_bTexCoordBufferReady && !pMesh->m_pTexCoords.empty())
    (void)pMesh->CreateTexCoordBuffer(m_pDevice);
  if (IsMeshInstCulled(pInst, pPlanes)) return;
  const float s = pInst->m_fScale;
  plat::D3DXMATRIX world, m;
  plat::D3DXMatrixIdentity(&world);
  // Matrices apply from left to right: scale, then rotation, then translation. With scale 2, no
  // rotation and position x = 100, a mesh point at x = 1 lands at 102; another order would scale
  // or turn the position too.
  if (s != 1.0f) plat::D3DXMatrixScaling(&world, s, s, s);
  const CQuaternion& q = pInst->m_qOrientation;
  plat::D3DXMatrixRotationQuaternion(&m, q.x, q.y, q.z, q.w);
  plat::D3DXMatrixMultiply(&world, &world, &m);
  plat::D3DXMatrixTranslation(&m, pInst->m_vPosition.x, pInst->m_vPosition.y, pInst->m_vPosition.z);
  plat::D3DXMatrixMultiply(&world, &world, &m);
  m_pDevice->SetTransform(plat::D3DTS_WORLD, &world);
  // Scaling changes the length of normals, and so does mixing those of two frames; lighting needs
  // them at length 1.
  m_pDevice->SetRenderState(plat::D3DRS_NORMALIZENORMALS,
                            s != 1.0f || pInst->m_nFrameA != pInst->m_nFrameB ? TRUE : FALSE);
  // A ground patch is pulled towards the eye so that it shows over the terrain it lies on.
  const bool bPatch = pInst->m_bGroundPatch;
  // A 24-bit depth buffer has 16777216 steps, so the patch moves two steps nearer. The slope bias
  // below adds more where the surface is seen at a slant. Other meshes set both to 0.
  m_pDevice->SetRenderState(plat::D3DRS_DEPTHBIAS,
                            plat::FloatToDword(bPatch ? -2.0f / 16777216.0f : 0.0f));
  m_pDevice->SetRenderState(plat::D3DRS_SLOPESCALEDEPTHBIAS,
                            plat::FloatToDword(bPatch ? -1.0f : 0.0f));
  // Material 0 serves the whole mesh. Without one, the material set last on the device stays in
  // use.
  if (const CMaterial* pMat = pMesh->GetMaterial(0)) {
    plat::D3DMATERIAL9 mat;
    mat.Diffuse = ColorValue(pMat->m_Diffuse);
    mat.Ambient = ColorValue(pMat->m_Ambient);
    mat.Specular = ColorValue(pMat->m_Specular);
    mat.Emissive = ColorValue(pMat->m_Emissive);
    mat.Power = pMat->m_fPower;
    m_pDevice->SetMaterial(&mat);
  }
  // Each mesh steps its own key-frame blend.
  pMesh->StepKeyFrameBlend();
  plat::IDirect3DVertexBuffer9* pA = pMesh->GetVertexBuffer(pMesh->m_nBlendFrameA);
  plat::IDirect3DVertexBuffer9* pB = pMesh->GetVertexBuffer(pMesh->m_nBlendFrameB);
  // With no buffer for the second frame the first is used twice, and the blend between equal
  // positions shows it unchanged.
  if (!pB) pB = pA;
  if (!pA || !pMesh->GetIndexBuffer()) return;
  // Direct3D mixes streams 0 and 1 as A * (1 - f) + B * f: with f = 0.25, a height of 10 in A and
  // 18 in B gives 12.
  m_pDevice->SetRenderState(plat::D3DRS_VERTEXBLEND, plat::D3DVBF_TWEENING);
  m_pDevice->SetRenderState(plat::D3DRS_TWEENFACTOR, plat::FloatToDword(pMesh->m_fBlendFraction));
  m_pDevice->SetVertexDeclaration(m_pVertexDecl);
  m_pDevice->SetIndices(pMesh->GetIndexBuffer());
  // The strides are bytes per vertex: three floats of position for each frame, two floats of
  // texture coordinates.
  m_pDevice->SetStreamSource(0, pA, 0, 12);
  m_pDevice->SetStreamSource(1, pB, 0, 12);
  m_pDevice->SetStreamSource(2, pMesh->GetTexCoordBuffer(), 0, 8);
  // As many triangles as the index buffer holds (face groups may list fewer than every face).
  m_pDevice->DrawIndexedPrimitive(plat::D3DPT_TRIANGLELIST, 0, 0,
                                  static_cast<UINT>(std::max<int32_t>(pMesh->m_nVertexCount, 0)), 0,
                                  static_cast<UINT>(pMesh->GetIndexCount() / 3));
  // The states changed for this mesh go back to neutral, so that later drawing on the device is
  // not blended or biased.
  m_pDevice->SetVertexDeclaration(nullptr);
  m_pDevice->SetRenderState(plat::D3DRS_VERTEXBLEND, plat::D3DVBF_DISABLE);
  m_pDevice->SetRenderState(plat::D3DRS_NORMALIZENORMALS, FALSE);
  m_pDevice->SetRenderState(plat::D3DRS_DEPTHBIAS, 0);
  m_pDevice->SetRenderState(plat::D3DRS_SLOPESCALEDEPTHBIAS, 0);
}
