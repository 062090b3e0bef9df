// Our stand-in for the part of DirectDraw 7 that the DirectDraw renderer uses: a display mode,
// surfaces in memory with lock, blit (colour fill, stretch, source colour key), fast blit and
// flip, 256-colour palettes, clippers bound to a window, lost surfaces and their restoring.
//
// The primary surface is what the window shows: every blit, fast blit or flip that changes it
// (and every palette change of an 8-bit one) draws it over the window's client area through the
// window's GL context and swaps the frame, converting its pixel format on the way. The display
// mode the layer offers has any of 8, 16 (5-6-5), 24 and 32 bits at a size of the display (full
// screen) or any size (a windowed program); a full-screen mode switches the window to the
// display's mode of that size. A windowed mode change is remembered so that RestoreDisplayMode
// can put the earlier one back. Setting a mode loses every surface of the object (their pixels
// are kept, but they must be restored before use), as a real mode switch does.
//
// The objects count references: AddRef and Release, the object goes at 0. Result codes and flag
// values are our own (DDERR_* in the 0x8876 facility; the generic ones are the COM codes).
// Everything here runs on the window's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

namespace plat {

constexpr HRESULT MakeDDResult(uint32_t code) {
  return static_cast<HRESULT>(0x88760000u | (code & 0xFFFFu));
}

// ---- result codes ----
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_SURFACELOST = MakeDDResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDResult(540);
// The other codes of the error-name table, numbered by their place in it (DirectDrawErrorName).
constexpr HRESULT DDERR_ALREADYINITIALIZED = MakeDDResult(1000);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = MakeDDResult(1001);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDResult(1004);
constexpr HRESULT DDERR_COLORKEYNOTSET = MakeDDResult(1010);
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDResult(1025);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDResult(1028);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDResult(1029);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDResult(1031);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDResult(1033);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDResult(1045);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDDResult(1047);
constexpr HRESULT DDERR_NODC = MakeDDResult(1048);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDResult(1054);
constexpr HRESULT DDERR_NOHWND = MakeDDResult(1058);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDResult(1066);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDResult(1078);
constexpr HRESULT DDERR_NOTFOUND = MakeDDResult(1079);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDResult(1082);
constexpr HRESULT DDERR_NOTPALETTIZED = MakeDDResult(1084);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDResult(1096);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDResult(1100);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = MakeDDResult(1111);
constexpr HRESULT DDERR_WRONGMODE = MakeDDResult(1115);

// The table's name of a code ("DDERR_SURFACELOST"), or null for a code it does not hold. 0 is
// not in it. The table holds 117 names.
const char* DirectDrawErrorName(HRESULT hr);
int DirectDrawErrorNameCount();

// ---- flags ----
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr DWORD DDSCL_FULLSCREEN = 0x1;

constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;

constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;

constexpr DWORD DDLOCK_WAIT = 0x1;

constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_KEYSRC = 0x8000;
constexpr DWORD DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_WAIT = 0x10;

constexpr DWORD DDCKEY_SRCBLT = 0x8;

constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x400;

// ---- descriptions ----
struct DDPIXELFORMAT {
  DWORD dwSize = sizeof(DDPIXELFORMAT);
  DWORD dwFlags = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
};

struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

struct DDSCAPS2 {
  DWORD dwCaps = 0;
};

struct DDSURFACEDESC2 {
  DWORD dwSize = sizeof(DDSURFACEDESC2);
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  LONG lPitch = 0;
  DWORD dwBackBufferCount = 0;
  DWORD dwRefreshRate = 0;
  void* lpSurface = nullptr;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
};

struct DDBLTFX {
  DWORD dwSize = sizeof(DDBLTFX);
  DWORD dwFillColor = 0;  // a pixel value of the destination's format
};

// A palette entry as the renderer keeps it: red, green, blue, flags.
struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};

// The display mode programs see: after a windowed SetDisplayMode, the mode it set; at start
// the display's current mode.
struct DirectDrawMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
};

class IDirectDraw7;

// A reference-counted object of the layer.
class DXObject {
 public:
  DXObject() = default;
  DXObject(const DXObject&) = delete;
  DXObject& operator=(const DXObject&) = delete;
  uint32_t AddRef() { return ++m_nRefs; }
  // Answers the count left; the object is deleted at 0.
  uint32_t Release();

 protected:
  virtual ~DXObject() = default;

 private:
  uint32_t m_nRefs = 1;
};

class IDirectDrawPalette : public DXObject {
 public:
  HRESULT GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwCount, PALETTEENTRY* pEntries);
  // Changes entries; the primary surface it is attached to is shown again.
  HRESULT SetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwCount, const PALETTEENTRY* pEntries);

 private:
  friend class IDirectDraw7;
  friend class IDirectDrawSurface7;
  explicit IDirectDrawPalette(IDirectDraw7* pOwner) : m_pOwner(pOwner) {}
  ~IDirectDrawPalette() override;
  IDirectDraw7* m_pOwner;
  PALETTEENTRY m_aEntries[256];
};

class IDirectDrawClipper : public DXObject {
 public:
  HRESULT SetHWnd(DWORD dwFlags, HWND hwnd);
  HRESULT GetHWnd(HWND* phwnd);

 private:
  friend class IDirectDraw7;
  friend class IDirectDrawSurface7;
  IDirectDrawClipper() = default;
  HWND m_hwnd = nullptr;
};

// A surface's device context (IDirectDrawSurface7::GetDC): text drawn into the surface with the
// layer's system font (platform/SystemFont.h), in the text colour, over the cells' background
// when the background mode is OPAQUE.
struct DeviceContext;
using HDC = DeviceContext*;
using COLORREF = DWORD;  // 0x00BBGGRR
using HGDIOBJ = const void*;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
// Each answers the previous setting (0 for a null context).
int SetBkMode(HDC hdc, int nMode);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
// Fonts other than the system font are not known here: selecting one changes nothing.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);
// Draws the first nCount characters with the cell's top left corner at (x, y), clipped to the
// surface. False for a null context or text.
bool TextOutA(HDC hdc, int x, int y, const char* pszText, int nCount);

class IDirectDrawSurface7 : public DXObject {
 public:
  // One context at a time, not while the surface is locked or lost; ReleaseDC gives it back.
  HRESULT GetDC(HDC* phdc);
  HRESULT ReleaseDC(HDC hdc);
  // The whole surface (null rectangle) or a part: the description gets the first pixel of it
  // and the pitch. Locks may nest; each needs its Unlock.
  HRESULT Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, DWORD dwFlags, void* hEvent);
  HRESULT Unlock(const RECT* pRect);
  // Copies the source rectangle (whole surface when null) into the destination rectangle (whole
  // surface when null), scaled to it by nearest pixels; DDBLT_KEYSRC leaves the source's
  // colour-key pixels out; DDBLT_COLORFILL fills the destination with the effect's fill value.
  // Both surfaces need the same pixel format. Rectangles are clipped to the destination (and to
  // the client area of an attached clipper's window).
  HRESULT Blt(const RECT* pDest, IDirectDrawSurface7* pSource, const RECT* pSource2, DWORD dwFlags,
              const DDBLTFX* pFx);
  // An unscaled copy to (x, y); refused with a clipper attached, and for rectangles that do not
  // fit the destination.
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* pSource, const RECT* pSourceRect,
                  DWORD dwTrans);
  // The back buffer's pixels become the primary's (and the primary's the back buffer's).
  HRESULT Flip(IDirectDrawSurface7* pTarget, DWORD dwFlags);
  // The back buffer of a flip chain (DDSCAPS_BACKBUFFER), with a reference added.
  HRESULT GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface);
  HRESULT GetPixelFormat(DDPIXELFORMAT* pFormat);
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* pDesc);
  HRESULT SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey);
  HRESULT GetColorKey(DWORD dwFlags, DDCOLORKEY* pKey);
  // Attaches (null: detaches) a palette; only 8-bit surfaces take one.
  HRESULT SetPalette(IDirectDrawPalette* pPalette);
  HRESULT SetClipper(IDirectDrawClipper* pClipper);
  // DDERR_SURFACELOST after a mode change until Restore.
  HRESULT IsLost();
  HRESULT Restore();
  bool IsPrimary() const { return m_bPrimary; }

 private:
  friend class IDirectDraw7;
  friend class IDirectDrawPalette;
  IDirectDrawSurface7(IDirectDraw7* pOwner, int w, int h, const DDPIXELFORMAT& pf, DWORD caps);
  ~IDirectDrawSurface7() override;
  int BytesPerPixel() const { return static_cast<int>(m_Format.dwRGBBitCount / 8); }
  uint8_t* Row(int y) { return m_Pixels.data() + static_cast<size_t>(y) * m_nPitch; }
  // Draws the primary over the window and swaps the frame.
  void Show();
  void ShowIfPrimary() {
    if (m_bPrimary) Show();
  }

  IDirectDraw7* m_pOwner;
  int m_nWidth, m_nHeight, m_nPitch;
  DDPIXELFORMAT m_Format;
  DWORD m_dwCaps;
  std::vector<uint8_t> m_Pixels;
  bool m_bPrimary;
  bool m_bLost = false;
  int m_nLocks = 0;
  bool m_bColorKey = false;
  DDCOLORKEY m_ColorKey;
  IDirectDrawPalette* m_pPalette = nullptr;
  IDirectDrawClipper* m_pClipper = nullptr;
  IDirectDrawSurface7* m_pBackBuffer = nullptr;
  DeviceContext* m_pDC = nullptr;
  friend bool TextOutA(HDC hdc, int x, int y, const char* pszText, int nCount);
  // Writes one pixel of colour (0x00BBGGRR) in the surface's format; an 8-bit surface takes the
  // nearest entry of its palette (index 0 without one).
  void PutPixel(int x, int y, COLORREF colour);
};

class IDirectDraw7 : public DXObject {
 public:
  // DDSCL_NORMAL, or DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN for a top-level window.
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwFlags);
  // 8, 16, 24 or 32 bits; the refresh rate and flags are not used.
  HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate,
                         DWORD dwFlags);
  // Puts back the mode from before this object's first SetDisplayMode.
  HRESULT RestoreDisplayMode();
  HRESULT GetDisplayMode(DDSURFACEDESC2* pDesc);
  HRESULT CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void* pUnused);
  // 256 entries; DDPCAPS_8BIT is required.
  HRESULT CreatePalette(DWORD dwFlags, const PALETTEENTRY* pEntries, IDirectDrawPalette** ppPalette,
                        void* pUnused);
  HRESULT CreateClipper(DWORD dwFlags, IDirectDrawClipper** ppClipper, void* pUnused);
  HRESULT RestoreAllSurfaces();
  // What another program's mode switch does: every surface of the object is lost.
  void LoseAllSurfaces();

 private:
  friend class IDirectDrawSurface7;
  friend class IDirectDrawPalette;
  friend HRESULT DirectDrawCreateEx(void*, IDirectDraw7**, int, void*);
  IDirectDraw7();
  ~IDirectDraw7() override;

  HWND m_hwnd = nullptr;
  DWORD m_dwCoopFlags = 0;
  bool m_bContext = false;
  bool m_bModeChanged = false;
  bool m_bFullScreenSwitched = false;
  DirectDrawMode m_Before;                    // the mode before this object's first SetDisplayMode
  IDirectDrawSurface7* m_pPrimary = nullptr;  // not a reference
  std::vector<IDirectDrawPalette*> m_Palettes;   // every live palette (not references)
  std::vector<IDirectDrawSurface7*> m_Surfaces;  // every live surface (not references)
};

// The only interface id the layer knows.
constexpr int IID_IDirectDraw7 = 7;
// A DirectDraw object for the default display.
HRESULT DirectDrawCreateEx(void* pGuid, IDirectDraw7** ppDD, int iid, void* pUnused);

DirectDrawMode GetDirectDrawDisplayMode();
// The pixel format of a depth: 8 palettised, 16 as 5-6-5, 24 and 32 as 8 bits each.
DDPIXELFORMAT DirectDrawPixelFormat(int nBitsPerPixel);

}  // namespace plat
