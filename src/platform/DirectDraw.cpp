/*
 * Emulates DirectDraw with surfaces kept as plain byte arrays in memory, and puts the primary
 * surface on screen by drawing its pixels through an OpenGL context. A DirectDraw object takes its
 * window and its hold on that context at the cooperative level, which must be set before a display
 * mode or a surface. Blits, flips, palette changes and released device contexts on a primary end
 * in Show, which converts, draws and swaps. A mode change marks the registered surfaces lost, and
 * they refuse work until restored. Contexts are counted per window, and the mode programs see is
 * one value shared by all DirectDraw objects.
 */
#include "platform/DirectDraw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "platform/DirectXInternal.h"
#include "platform/SystemFont.h"
#include "platform/Window.h"

namespace plat {

// What a surface's device context remembers between calls.
struct DeviceContext {
  IDirectDrawSurface7* pSurface = nullptr;
  // Opaque to begin with, so TextOutA fills the whole cell of each character unless SetBkMode is
  // called first.
  int nBkMode = OPAQUE;
  COLORREF textColour = 0;
  COLORREF bkColour = 0xFFFFFF;
  // Kept only so that SelectObject can hand back the previous object; TextOutA draws with the
  // system glyphs whatever is stored here.
  HGDIOBJ hFont = nullptr;
};

namespace {

// The order matters: an entry's index goes into its code, so inserting or removing a name
// renumbers the entries after it, except those CodeOfEntry lists with their own values.
const char* const kDDErrorNames[] = {
    "DDERR_ALREADYINITIALIZED",
    "DDERR_BLTFASTCANTCLIP",
    "DDERR_CANNOTATTACHSURFACE",
    "DDERR_CANNOTDETACHSURFACE",
    "DDERR_CANTCREATEDC",
    "DDERR_CANTDUPLICATE",
    "DDERR_CANTLOCKSURFACE",
    "DDERR_CANTPAGELOCK",
    "DDERR_CANTPAGEUNLOCK",
    "DDERR_CLIPPERISUSINGHWND",
    "DDERR_COLORKEYNOTSET",
    "DDERR_CURRENTLYNOTAVAIL",
    "DDERR_DCALREADYCREATED",
    "DDERR_DDSCAPSCOMPLEXREQUIRED",
    "DDERR_DEVICEDOESNTOWNSURFACE",
    "DDERR_DIRECTDRAWALREADYCREATED",
    "DDERR_EXCEPTION",
    "DDERR_EXCLUSIVEMODEALREADYSET",
    "DDERR_EXPIRED",
    "DDERR_GENERIC",
    "DDERR_HEIGHTALIGN",
    "DDERR_HWNDALREADYSET",
    "DDERR_HWNDSUBCLASSED",
    "DDERR_IMPLICITLYCREATED",
    "DDERR_INCOMPATIBLEPRIMARY",
    "DDERR_INVALIDCAPS",
    "DDERR_INVALIDCLIPLIST",
    "DDERR_INVALIDDIRECTDRAWGUID",
    "DDERR_INVALIDMODE",
    "DDERR_INVALIDOBJECT",
    "DDERR_INVALIDPARAMS",
    "DDERR_INVALIDPIXELFORMAT",
    "DDERR_INVALIDPOSITION",
    "DDERR_INVALIDRECT",
    "DDERR_INVALIDSTREAM",
    "DDERR_INVALIDSURFACETYPE",
    "DDERR_LOCKEDSURFACES",
    "DDERR_MOREDATA",
    "DDERR_NEWMODE",
    "DDERR_NO3D",
    "DDERR_NOALPHAHW",
    "DDERR_NOBLTHW",
    "DDERR_NOCLIPLIST",
    "DDERR_NOCLIPPERATTACHED",
    "DDERR_NOCOLORCONVHW",
    "DDERR_NOCOLORKEY",
    "DDERR_NOCOLORKEYHW",
    "DDERR_NOCOOPERATIVELEVELSET",
    "DDERR_NODC",
    "DDERR_NODDROPSHW",
    "DDERR_NODIRECTDRAWHW",
    "DDERR_NODIRECTDRAWSUPPORT",
    "DDERR_NODRIVERSUPPORT",
    "DDERR_NOEMULATION",
    "DDERR_NOEXCLUSIVEMODE",
    "DDERR_NOFLIPHW",
    "DDERR_NOFOCUSWINDOW",
    "DDERR_NOGDI",
    "DDERR_NOHWND",
    "DDERR_NOMIPMAPHW",
    "DDERR_NOMIRRORHW",
    "DDERR_NOMONITORINFORMATION",
    "DDERR_NONONLOCALVIDMEM",
    "DDERR_NOOPTIMIZEHW",
    "DDERR_NOOVERLAYDEST",
    "DDERR_NOOVERLAYHW",
    "DDERR_NOPALETTEATTACHED",
    "DDERR_NOPALETTEHW",
    "DDERR_NORASTEROPHW",
    "DDERR_NOROTATIONHW",
    "DDERR_NOSTEREOHARDWARE",
    "DDERR_NOSTRETCHHW",
    "DDERR_NOSURFACELEFT",
    "DDERR_NOT4BITCOLOR",
    "DDERR_NOT4BITCOLORINDEX",
    "DDERR_NOT8BITCOLOR",
    "DDERR_NOTAOVERLAYSURFACE",
    "DDERR_NOTEXTUREHW",
    "DDERR_NOTFLIPPABLE",
    "DDERR_NOTFOUND",
    "DDERR_NOTINITIALIZED",
    "DDERR_NOTLOADED",
    "DDERR_NOTLOCKED",
    "DDERR_NOTPAGELOCKED",
    "DDERR_NOTPALETTIZED",
    "DDERR_NOVSYNCHW",
    "DDERR_NOZBUFFERHW",
    "DDERR_NOZOVERLAYHW",
    "DDERR_OUTOFCAPS",
    "DDERR_OUTOFMEMORY",
    "DDERR_OUTOFVIDEOMEMORY",
    "DDERR_OVERLAPPINGRECTS",
    "DDERR_OVERLAYCANTCLIP",
    "DDERR_OVERLAYCOLORKEYONLYONEACTIVE",
    "DDERR_OVERLAYNOTVISIBLE",
    "DDERR_PALETTEBUSY",
    "DDERR_PRIMARYSURFACEALREADYEXISTS",
    "DDERR_REGIONTOOSMALL",
    "DDERR_SURFACEALREADYATTACHED",
    "DDERR_SURFACEALREADYDEPENDENT",
    "DDERR_SURFACEBUSY",
    "DDERR_SURFACEISOBSCURED",
    "DDERR_SURFACELOST",
    "DDERR_SURFACENOTATTACHED",
    "DDERR_TESTFINISHED",
    "DDERR_TOOBIGHEIGHT",
    "DDERR_TOOBIGSIZE",
    "DDERR_TOOBIGWIDTH",
    "DDERR_UNSUPPORTED",
    "DDERR_UNSUPPORTEDFORMAT",
    "DDERR_UNSUPPORTEDMASK",
    "DDERR_UNSUPPORTEDMODE",
    "DDERR_VERTICALBLANKINPROGRESS",
    "DDERR_VIDEONOTACTIVE",
    "DDERR_WASSTILLDRAWING",
    "DDERR_WRONGMODE",
    "DDERR_XALIGN",
};
constexpr int kDDErrorNameCount =
    static_cast<int>(sizeof(kDDErrorNames) / sizeof(kDDErrorNames[0]));

// The code of the table's entry: its place from 1000 on, but for the codes with a value of their
// own (the generic COM codes and the two a renderer waits on).
HRESULT CodeOfEntry(int i) {
  // Skips the six characters of "DDERR_", so the short names below can be compared directly.
  const char* name = kDDErrorNames[i] + 6;
  const struct {
    const char* name;
    HRESULT code;
  } kOwn[] = {{"GENERIC", DDERR_GENERIC},         {"INVALIDPARAMS", DDERR_INVALIDPARAMS},
              {"OUTOFMEMORY", DDERR_OUTOFMEMORY}, {"UNSUPPORTED", DDERR_UNSUPPORTED},
              {"SURFACELOST", DDERR_SURFACELOST}, {"WASSTILLDRAWING", DDERR_WASSTILLDRAWING}};
  for (const auto& o : kOwn)
    if (std::strcmp(name, o.name) == 0) return o.code;
  // Entry 0 becomes MakeDDResult(1000), entry 1 (DDERR_BLTFASTCANTCLIP) MakeDDResult(1001), and so
  // on.
  return MakeDDResult(static_cast<uint32_t>(1000 + i));
}

// The display mode programs see (a windowed mode change is only ours to keep).
DirectDrawMode& ProgramMode() {
  // Read from the real display once, at the first call. After that the value changes only when a
  // caller assigns through the returned reference, as SetDisplayMode and RestoreDisplayMode do.
  static DirectDrawMode mode = [] {
    const DisplayMode m = GetCurrentDisplayMode();
    return DirectDrawMode{m.width, m.height, m.bitsPerPixel};
  }();
  return mode;
}

// One GL context for a window and the number of acquisitions not yet released; the context is
// deleted when that number falls to zero.
struct SharedContext {
  HGLRC context = nullptr;
  int users = 0;
};
std::map<HWND, SharedContext>& Contexts() {
  static std::map<HWND, SharedContext> contexts;
  return contexts;
}

bool IsDepth(DWORD bpp) { return bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// 5 or 6 bits widened to 8 by repeating the top bits.
uint8_t Widen(uint32_t v, int bits) {
  // For 5 bits this is v << 3 | v >> 2, so 31 gives 248 + 7 = 255 and 16 gives 128 + 4 = 132. For
  // 6 bits it is v << 2 | v >> 4, so 63 gives 255. Full intensity thus stays full, which a plain
  // shift would not achieve.
  return static_cast<uint8_t>((v << (8 - bits)) | (v >> (2 * bits - 8)));
}

}  // namespace

// Recomputes each entry's code and compares, so names and codes cannot drift apart. Null means the
// code belongs to no entry; otherwise the string is static and must not be freed.
const char* DirectDrawErrorName(HRESULT hr) {
  for (int i = 0; i < kDDErrorNameCount; ++i)
    if (CodeOfEntry(i) == hr) return kDDErrorNames[i];
  return nullptr;
}

int DirectDrawErrorNameCount() { return kDDErrorNameCount; }

DirectDrawMode GetDirectDrawDisplayMode() { return ProgramMode(); }

// Any depth other than 8 or 16 gets the 8-8-8 masks, so 24 and 32 bits differ only in
// dwRGBBitCount. Blt relies on that count and the red mask to tell formats apart.
DDPIXELFORMAT DirectDrawPixelFormat(int nBitsPerPixel) {
  DDPIXELFORMAT pf;
  pf.dwRGBBitCount = static_cast<DWORD>(nBitsPerPixel);
  if (nBitsPerPixel == 8) {
    pf.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
  } else if (nBitsPerPixel == 16) {
    pf.dwFlags = DDPF_RGB;
    pf.dwRBitMask = 0xF800;
    pf.dwGBitMask = 0x07E0;
    pf.dwBBitMask = 0x001F;
  } else {
    pf.dwFlags = DDPF_RGB;
    pf.dwRBitMask = 0xFF0000;
    pf.dwGBitMask = 0x00FF00;
    pf.dwBBitMask = 0x0000FF;
  }
  return pf;
}

// ---- the shared GL context ----

namespace detail {

// Each successful call adds one user and needs one ReleaseDXContext with the same window. A failed
// call adds none.
bool AcquireDXContext(HWND hwnd) {
  SharedContext& c = Contexts()[hwnd];
  // Making the context current doubles as the test that it still exists. If that fails a new one
  // is made below, while the user count carries on for those who acquired the old one.
  if (c.context && !MakeCurrent(hwnd, c.context)) c.context = nullptr;  // went with its window
  if (!c.context) {
    PixelFormat pf;
    pf.colorBits = 24;
    pf.depthBits = 24;
    pf.stencilBits = 8;
    c.context = CreateGLContext(hwnd, pf);
    if (!c.context) {
      // The lookup above created the entry, so it is removed if nobody uses it. With users left it
      // stays, without a context, so that their releases still find their count.
      if (c.users == 0) Contexts().erase(hwnd);
      return false;
    }
  }
  ++c.users;
  return true;
}

// An unknown window is ignored, so a release without an entry does nothing.
void ReleaseDXContext(HWND hwnd) {
  auto it = Contexts().find(hwnd);
  if (it == Contexts().end()) return;
  if (--it->second.users > 0) return;
  if (it->second.context) {
    // The context is unbound before it is deleted, so the thread is not left with a deleted
    // context as its current one.
    if (GetCurrentContext() == it->second.context) MakeCurrent(nullptr, nullptr);
    DeleteGLContext(it->second.context);  // false when it went with its window
  }
  Contexts().erase(it);
}

bool MakeDXContextCurrent(HWND hwnd) {
  auto it = Contexts().find(hwnd);
  if (it == Contexts().end() || !it->second.context) return false;
  // Avoids a needless switch when the context is already bound, as on repeated Show calls.
  if (GetCurrentContext() == it->second.context) return true;
  return MakeCurrent(hwnd, it->second.context);
}

}  // namespace detail

// ---- objects ----

uint32_t DXObject::Release() {
  // The count is copied first because the member is gone once the object has deleted itself.
  const uint32_t n = --m_nRefs;
  if (n == 0) delete this;
  return n;
}

// ---- palette ----

IDirectDrawPalette::~IDirectDrawPalette() {
  // Surfaces hold references: none uses the palette any more.
  if (!m_pOwner) return;
  // The owner's list holds plain pointers without references. A palette left in it would be
  // written to after its death when the DirectDraw object's destructor clears the owners.
  auto& v = m_pOwner->m_Palettes;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

HRESULT IDirectDrawPalette::GetEntries(DWORD, DWORD dwBase, DWORD dwCount, PALETTEENTRY* pEntries) {
  // Comparing the count with 256 - dwBase cannot wrap round, as dwBase + dwCount could. Base 250
  // with count 7 fails since 7 > 6; base 256 with count 0 passes and copies nothing.
  if (!pEntries || dwBase > 256 || dwCount > 256 - dwBase) return DDERR_INVALIDPARAMS;
  std::copy(m_aEntries + dwBase, m_aEntries + dwBase + dwCount, pEntries);
  return DD_OK;
}

HRESULT IDirectDrawPalette::SetEntries(DWORD, DWORD dwBase, DWORD dwCount,
                                       const PALETTEENTRY* pEntries) {
  if (!pEntries || dwBase > 256 || dwCount > 256 - dwBase) return DDERR_INVALIDPARAMS;
  std::copy(pEntries, pEntries + dwCount, m_aEntries + dwBase);
  // The primary's pixels are palette indices that become colours only in Show, so new entries
  // reach the screen by drawing again, with no pixel changed.
  if (m_pOwner && m_pOwner->m_pPrimary && m_pOwner->m_pPrimary->m_pPalette == this)
    m_pOwner->m_pPrimary->Show();
  return DD_OK;
}

// ---- clipper ----

HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND hwnd) {
  // A null window is accepted and detaches the clipper; Blt then clips to the surface alone.
  if (hwnd && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
  m_hwnd = hwnd;
  return DD_OK;
}

HRESULT IDirectDrawClipper::GetHWnd(HWND* phwnd) {
  if (!phwnd) return DDERR_INVALIDPARAMS;
  *phwnd = m_hwnd;
  return DD_OK;
}

// ---- surfaces ----

IDirectDrawSurface7::IDirectDrawSurface7(IDirectDraw7* pOwner, int w, int h,
                                         const DDPIXELFORMAT& pf, DWORD caps)
    : m_pOwner(pOwner),
      m_nWidth(w),
      m_nHeight(h),
      m_nPitch(w * static_cast<int>(pf.dwRGBBitCount / 8)),
      m_Format(pf),
      m_dwCaps(caps),
      m_Pixels(static_cast<size_t>(m_nPitch) * h, 0),
      m_bPrimary((caps & DDSCAPS_PRIMARYSURFACE) != 0) {
  // Registered without a reference, so that a mode change can mark the surface lost and the
  // owner's destructor can detach it. The destructor takes it out again.
  if (m_pOwner) m_pOwner->m_Surfaces.push_back(this);
}

// A device context still out dies with its surface. The back buffer is released rather than
// deleted, since a caller may hold a reference from GetAttachedSurface.
IDirectDrawSurface7::~IDirectDrawSurface7() {
  delete m_pDC;
  if (m_pPalette) m_pPalette->Release();
  if (m_pClipper) m_pClipper->Release();
  if (m_pBackBuffer) m_pBackBuffer->Release();
  if (m_pOwner) {
    auto& v = m_pOwner->m_Surfaces;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Without this CreateSurface would go on refusing a new primary, and SetEntries would follow a
    // dead pointer.
    if (m_pOwner->m_pPrimary == this) m_pOwner->m_pPrimary = nullptr;
  }
}

HRESULT IDirectDrawSurface7::Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, DWORD, void*) {
  if (!pDesc) return DDERR_INVALIDPARAMS;
  if (m_bLost) return DDERR_SURFACELOST;
  RECT r{0, 0, m_nWidth, m_nHeight};
  if (pRect) {
    // A lock is never clipped: a rectangle that is empty or reaches outside the surface is
    // refused.
    if (pRect->left < 0 || pRect->top < 0 || pRect->right > m_nWidth || pRect->bottom > m_nHeight ||
        pRect->left >= pRect->right || pRect->top >= pRect->bottom)
      return DDERR_INVALIDRECT;
    r = *pRect;
  }
  // This overwrites the caller's whole structure, so the pointer and its flag have to be set
  // afterwards.
  GetSurfaceDesc(pDesc);
  pDesc->dwFlags |= DDSD_LPSURFACE;
  // Points at the rectangle's top left pixel, while lPitch stays that of the full surface. With a
  // pitch of 1280 at 16 bits, left 10 and top 5 give offset 5 * 1280 + 10 * 2 = 6420.
  pDesc->lpSurface = Row(r.top) + static_cast<size_t>(r.left) * BytesPerPixel();
  // Locks nest and each needs its own Unlock; until the count is back at zero, Blt and GetDC
  // answer DDERR_SURFACEBUSY.
  ++m_nLocks;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(const RECT*) {
  if (m_nLocks == 0) return DDERR_NOTLOCKED;
  --m_nLocks;
  return DD_OK;
}

// Fills or copies with nearest-pixel stretching. The destination may reach beyond the surface and
// is clipped, but the source rectangle must lie wholly inside its surface.
HRESULT IDirectDrawSurface7::Blt(const RECT* pDest, IDirectDrawSurface7* pSource,
                                 const RECT* pSourceRect, DWORD dwFlags, const DDBLTFX* pFx) {
  if (m_bLost || (pSource && pSource->m_bLost)) return DDERR_SURFACELOST;
  if (m_nLocks > 0 || (pSource && pSource->m_nLocks > 0)) return DDERR_SURFACEBUSY;
  RECT d = pDest ? *pDest : RECT{0, 0, m_nWidth, m_nHeight};
  if (d.left >= d.right || d.top >= d.bottom) return DDERR_INVALIDRECT;
  // What may be written: the surface, and of a primary the client area of the clipper's window.
  RECT clip{0, 0, m_nWidth, m_nHeight};
  // Applies to whichever surface has the clipper. The window's client area starts at pixel 0, 0 of
  // the surface, matching where Show draws, so only the right and bottom edges need limiting.
  if (m_pClipper && m_pClipper->m_hwnd) {
    RECT client;
    if (GetClientRect(m_pClipper->m_hwnd, &client)) {
      clip.right = std::min(clip.right, client.right);
      clip.bottom = std::min(clip.bottom, client.bottom);
    }
  }
  const int bpp = BytesPerPixel();
  if (dwFlags & DDBLT_COLORFILL) {
    if (!pFx) return DDERR_INVALIDPARAMS;
    const int x0 = std::max(d.left, clip.left), x1 = std::min(d.right, clip.right);
    const int y0 = std::max(d.top, clip.top), y1 = std::min(d.bottom, clip.bottom);
    // The fill value is copied byte for byte, so it must already be in the surface's pixel format:
    // an index at 8 bits, 5-6-5 at 16. A fully clipped rectangle runs no loop and still succeeds.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        std::memcpy(Row(y) + static_cast<size_t>(x) * bpp, &pFx->dwFillColor, bpp);
    ShowIfPrimary();
    return DD_OK;
  }
  if (!pSource) return DDERR_INVALIDPARAMS;
  // Pixels are copied raw with no conversion, so both surfaces must share depth and red mask.
  if (pSource->m_Format.dwRGBBitCount != m_Format.dwRGBBitCount ||
      pSource->m_Format.dwRBitMask != m_Format.dwRBitMask)
    return DDERR_INVALIDPIXELFORMAT;
  const RECT s = pSourceRect ? *pSourceRect : RECT{0, 0, pSource->m_nWidth, pSource->m_nHeight};
  if (s.left < 0 || s.top < 0 || s.right > pSource->m_nWidth || s.bottom > pSource->m_nHeight ||
      s.left >= s.right || s.top >= s.bottom)
    return DDERR_INVALIDRECT;
  const bool bKey = (dwFlags & DDBLT_KEYSRC) != 0;
  if (bKey && !pSource->m_bColorKey) return DDERR_NOCOLORKEY;
  // 64-bit sizes keep the products of offset and source size below from overflowing.
  const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
  // Nearest source pixel of each destination pixel; a copy of the same size maps one to one.
  std::vector<uint8_t> copy;
  const bool bSame = pSource == this;
  // Within one surface the rectangles may overlap, so the source is read from a snapshot;
  // otherwise pixels already written would be copied again.
  if (bSame) copy = m_Pixels;
  const uint8_t* src = bSame ? copy.data() : pSource->m_Pixels.data();
  const int y0 = std::max(d.top, clip.top), y1 = std::min(d.bottom, clip.bottom);
  const int x0 = std::max(d.left, clip.left), x1 = std::min(d.right, clip.right);
  for (int y = y0; y < y1; ++y) {
    // The offset counts from the unclipped top, so clipping cuts the picture without shifting or
    // rescaling it. Stretching 2 rows to 4 maps offsets 0, 1, 2, 3 to source rows 0, 0, 1, 1. The
    // result stays below s.bottom because y - d.top is less than dh.
    const int64_t sy = s.top + (y - d.top) * sh / dh;
    const uint8_t* srow = src + sy * pSource->m_nPitch;
    uint8_t* drow = Row(y);
    for (int x = x0; x < x1; ++x) {
      const int64_t sx = s.left + (x - d.left) * sw / dw;
      const uint8_t* sp = srow + sx * bpp;
      if (bKey) {
        // Zeroed because fewer than four bytes may be copied in; the unused bytes must not affect
        // the comparison.
        uint32_t v = 0;
        std::memcpy(&v, sp, bpp);
        // Both ends of the key range are transparent too. The pixel is compared as one number, not
        // channel by channel, and at 32 bits that includes the fourth byte.
        if (v >= pSource->m_ColorKey.dwColorSpaceLowValue &&
            v <= pSource->m_ColorKey.dwColorSpaceHighValue)
          continue;
      }
      std::memcpy(drow + static_cast<size_t>(x) * bpp, sp, bpp);
    }
  }
  ShowIfPrimary();
  return DD_OK;
}

HRESULT IDirectDrawSurface7::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* pSource,
                                     const RECT* pSourceRect, DWORD dwTrans) {
  if (!pSource) return DDERR_INVALIDPARAMS;
  // There is no clipping here: a surface with a clipper is refused, and the destination must fit
  // completely.
  if (m_pClipper) return DDERR_BLTFASTCANTCLIP;
  const RECT s = pSourceRect ? *pSourceRect : RECT{0, 0, pSource->m_nWidth, pSource->m_nHeight};
  const int64_t w = s.right - s.left, h = s.bottom - s.top;
  // The sums are made in 64 bits, so a negative position passed as a huge DWORD is rejected
  // instead of wrapping back into range.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(x) + w > m_nWidth ||
      static_cast<int64_t>(y) + h > m_nHeight)
    return DDERR_INVALIDRECT;
  const RECT d{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w),
               static_cast<LONG>(y + h)};
  // Both rectangles have the same size, so Blt copies one to one. It also checks for lost or
  // locked surfaces, the formats and the source's bounds.
  return Blt(&d, pSource, &s, (dwTrans & DDBLTFAST_SRCCOLORKEY) ? DDBLT_KEYSRC : 0, nullptr);
}

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7*, DWORD) {
  if (m_bLost) return DDERR_SURFACELOST;
  if (!m_bPrimary || !m_pBackBuffer) return DDERR_NOTFLIPPABLE;
  if (m_pBackBuffer->m_bLost) return DDERR_SURFACELOST;
  // Only the pixel arrays change places; both objects stay valid for their holders. The back
  // buffer then contains the frame shown before, not an empty one.
  m_Pixels.swap(m_pBackBuffer->m_Pixels);
  Show();
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(const DDSCAPS2* pCaps,
                                                IDirectDrawSurface7** ppSurface) {
  if (!pCaps || !ppSurface) return DDERR_INVALIDPARAMS;
  *ppSurface = nullptr;
  if (!(pCaps->dwCaps & DDSCAPS_BACKBUFFER) || !m_pBackBuffer) return DDERR_NOTFOUND;
  // The caller gets a reference of its own and has to release it.
  m_pBackBuffer->AddRef();
  *ppSurface = m_pBackBuffer;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* pFormat) {
  if (!pFormat) return DDERR_INVALIDPARAMS;
  *pFormat = m_Format;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* pDesc) {
  if (!pDesc) return DDERR_INVALIDPARAMS;
  *pDesc = DDSURFACEDESC2{};
  pDesc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  pDesc->dwWidth = static_cast<DWORD>(m_nWidth);
  pDesc->dwHeight = static_cast<DWORD>(m_nHeight);
  pDesc->lPitch = m_nPitch;
  pDesc->ddpfPixelFormat = m_Format;
  pDesc->ddsCaps.dwCaps = m_dwCaps;
  // Only a primary made with a flip chain has a back buffer, and the chain length is fixed at one.
  if (m_pBackBuffer) {
    pDesc->dwFlags |= DDSD_BACKBUFFERCOUNT;
    pDesc->dwBackBufferCount = 1;
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(DWORD dwFlags, const DDCOLORKEY* pKey) {
  if (!(dwFlags & DDCKEY_SRCBLT)) return DDERR_INVALIDPARAMS;
  // A null key removes the current one, after which a keyed Blt from this surface fails with
  // DDERR_NOCOLORKEY.
  m_bColorKey = pKey != nullptr;
  if (pKey) m_ColorKey = *pKey;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::GetColorKey(DWORD dwFlags, DDCOLORKEY* pKey) {
  if (!(dwFlags & DDCKEY_SRCBLT) || !pKey) return DDERR_INVALIDPARAMS;
  if (!m_bColorKey) return DDERR_NOCOLORKEY;
  *pKey = m_ColorKey;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetPalette(IDirectDrawPalette* pPalette) {
  if (m_bLost) return DDERR_SURFACELOST;
  if (pPalette && m_Format.dwRGBBitCount != 8) return DDERR_NOTPALETTIZED;
  // The new reference is taken before the old one is dropped; setting the same palette again could
  // otherwise delete it in between.
  if (pPalette) pPalette->AddRef();
  if (m_pPalette) m_pPalette->Release();
  m_pPalette = pPalette;
  ShowIfPrimary();
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* pClipper) {
  // Same order as in SetPalette, for the same reason.
  if (pClipper) pClipper->AddRef();
  if (m_pClipper) m_pClipper->Release();
  m_pClipper = pClipper;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::IsLost() { return m_bLost ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface7::Restore() {
  // A surface of a released DirectDraw object, or of another display mode, cannot come back.
  if (!m_pOwner) return DDERR_INVALIDOBJECT;
  const DirectDrawMode mode = ProgramMode();
  // Only a primary is tied to the mode. After a change of size or depth it must be released and
  // created anew, while off-screen surfaces come back in any mode.
  if (m_bPrimary && (mode.width != m_nWidth || mode.height != m_nHeight ||
                     mode.bitsPerPixel != static_cast<int>(m_Format.dwRGBBitCount)))
    return DDERR_WRONGMODE;
  // Losing a surface sets only this flag, so the pixels are still there after the restore.
  m_bLost = false;
  if (m_pBackBuffer) m_pBackBuffer->m_bLost = false;
  return DD_OK;
}

// Draws the surface unscaled at the top left of the window and swaps. Without an owner, a window
// or a usable context it returns quietly, and the pixels in memory stay as they are.
void IDirectDrawSurface7::Show() {
  HWND hwnd = m_pOwner ? m_pOwner->m_hwnd : nullptr;
  if (!hwnd || !detail::MakeDXContextCurrent(hwnd)) return;
  // Rows converted to blue-green-red where the GL cannot take the format as it is.
  const int bits = static_cast<int>(m_Format.dwRGBBitCount);
  std::vector<uint8_t> converted;
  const uint8_t* pixels = m_Pixels.data();
  GLenum format = bits == 32 ? GL_BGRA : GL_BGR;
  int rowPixels = m_nWidth;
  if (bits == 24) {
    // GL counts row length in pixels, the pitch is in bytes; at 24 bits a pitch of 1920 is 640
    // pixels.
    rowPixels = m_nPitch / 3;
  } else if (bits == 32) {
    rowPixels = m_nPitch / 4;
  } else {
    // 8 and 16 bit rows are rewritten as three bytes a pixel without padding, so the row length
    // stays m_nWidth.
    converted.resize(static_cast<size_t>(m_nWidth) * m_nHeight * 3);
    for (int y = 0; y < m_nHeight; ++y) {
      const uint8_t* row = Row(y);
      uint8_t* out = converted.data() + static_cast<size_t>(y) * m_nWidth * 3;
      for (int x = 0; x < m_nWidth; ++x, out += 3) {
        if (bits == 8) {
          PALETTEENTRY e;
          if (m_pPalette) e = m_pPalette->m_aEntries[row[x]];
          out[0] = e.peBlue;
          out[1] = e.peGreen;
          out[2] = e.peRed;
        } else {
          // Low byte first, the order PutPixel writes. A pixel of 0xF800 has red 31 and the others
          // 0, which Widen turns into 255, 0, 0.
          const uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
          out[0] = Widen(v & 0x1F, 5);
          out[1] = Widen((v >> 5) & 0x3F, 6);
          out[2] = Widen((v >> 11) & 0x1F, 5);
        }
      }
    }
    pixels = converted.data();
    format = GL_BGR;
  }
  int dw = m_nWidth, dh = m_nHeight;
  GetDrawableSize(hwnd, &dw, &dh);
  // The context is shared with other users of the window, so their state is saved here and put
  // back below. Matrices and pixel store settings are not covered by this call and are pushed
  // separately.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, dw, dh);
  // Pixels drawn by glDrawPixels still pass through texturing, fog and the fragment tests, so
  // whatever another user left enabled could alter or discard them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 0);
  // Blackens the part of the window that a smaller surface does not cover.
  glClear(GL_COLOR_BUFFER_BIT);
  // Rows of three-byte pixels need not end on a multiple of 4, GL's default alignment. At width 5
  // a row is 15 bytes, and GL would otherwise step 16 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  // The primary's top row at the top of the client area.
  glRasterPos2f(-1.0f, 1.0f);
  // glDrawPixels stacks rows upwards from the raster position, whereas surface rows run from top
  // to bottom. The negative zoom makes them go down from the top edge.
  glPixelZoom(1.0f, -1.0f);
  // Crops to the smaller of surface and window; the row length set above still steps over the full
  // source row.
  glDrawPixels(std::min(m_nWidth, dw), std::min(m_nHeight, dh), format, GL_UNSIGNED_BYTE, pixels);
  // The matrices are popped before glPopAttrib, which brings back the caller's matrix mode.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
  SwapBuffers(hwnd);
}

// ---- DirectDraw ----

HRESULT DirectDrawCreateEx(void*, IDirectDraw7** ppDD, int iid, void*) {
  if (!ppDD) return DDERR_INVALIDPARAMS;
  *ppDD = nullptr;
  if (iid != IID_IDirectDraw7) return DDERR_INVALIDPARAMS;
  if (!InitWindowing()) return DDERR_GENERIC;
  *ppDD = new IDirectDraw7;
  return DD_OK;
}

IDirectDraw7::IDirectDraw7() = default;

// Palettes and surfaces are detached, not deleted, as their holders still own references.
IDirectDraw7::~IDirectDraw7() {
  // Surfaces that outlive their object stay valid memory but can no longer be restored or shown.
  for (IDirectDrawSurface7* s : m_Surfaces) {
    s->m_pOwner = nullptr;
    s->m_bLost = true;
  }
  for (IDirectDrawPalette* p : m_Palettes) p->m_pOwner = nullptr;
  // Gives up only this object's use; the context lives on while another user of the window
  // remains.
  if (m_bContext) detail::ReleaseDXContext(m_hwnd);
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
  const bool bExclusive = (dwFlags & DDSCL_EXCLUSIVE) != 0;
  if (!(dwFlags & (DDSCL_NORMAL | DDSCL_EXCLUSIVE))) return DDERR_INVALIDPARAMS;
  // Exclusive and full screen are accepted only together; either one alone is an error.
  if (bExclusive != ((dwFlags & DDSCL_FULLSCREEN) != 0)) return DDERR_INVALIDPARAMS;
  if (hwnd && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
  // The exclusive level needs a top-level window, so none at all or a child window is refused.
  if (bExclusive && (!hwnd || GetParent(hwnd))) return DDERR_NOHWND;
  // Repeating the call with the same window must not acquire again, or the user count would never
  // return to zero.
  if (hwnd != m_hwnd) {
    if (m_bContext) detail::ReleaseDXContext(m_hwnd);
    m_bContext = false;
    m_hwnd = hwnd;
    if (hwnd) {
      if (!detail::AcquireDXContext(hwnd)) {
        m_hwnd = nullptr;
        return DDERR_GENERIC;
      }
      m_bContext = true;
    }
  }
  // Leaving the exclusive level gives the display back.
  if (!bExclusive && m_bFullScreenSwitched) {
    // Only the real display is switched back; the mode programs see stays as set until
    // RestoreDisplayMode.
    ChangeDisplayMode(nullptr);
    m_bFullScreenSwitched = false;
  }
  // A value other than zero also records that a level was set, which SetDisplayMode and
  // CreateSurface require.
  m_dwCoopFlags = dwFlags;
  return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD, DWORD) {
  if (!m_dwCoopFlags) return DDERR_NOCOOPERATIVELEVELSET;
  if (!IsDepth(dwBPP) || dwWidth == 0 || dwHeight == 0 || dwWidth > 16384 || dwHeight > 16384)
    return DDERR_INVALIDMODE;
  // At the normal level the display is left alone and only the mode reported to programs changes.
  if (m_dwCoopFlags & DDSCL_EXCLUSIVE) {
    // The display's own mode of that size carries any of the depths.
    const DisplayMode* pFound = nullptr;
    // pFound points into this list, so the list has to live until ChangeDisplayMode has used it.
    const std::vector<DisplayMode> modes = EnumDisplayModes();
    for (const DisplayMode& m : modes)
      if (m.width == static_cast<int32_t>(dwWidth) && m.height == static_cast<int32_t>(dwHeight) &&
          (!pFound || m.bitsPerPixel > pFound->bitsPerPixel))
        pFound = &m;
    if (!pFound || !ChangeDisplayMode(pFound)) return DDERR_UNSUPPORTEDMODE;
    m_bFullScreenSwitched = true;
  }
  // Saved at the first change only. After 800x600 and then 640x480, RestoreDisplayMode returns to
  // the mode before both.
  if (!m_bModeChanged) m_Before = ProgramMode();
  m_bModeChanged = true;
  ProgramMode() = DirectDrawMode{static_cast<int32_t>(dwWidth), static_cast<int32_t>(dwHeight),
                                 static_cast<int32_t>(dwBPP)};
  // Callers have to restore their surfaces after each successful mode change, even one to the same
  // mode.
  LoseAllSurfaces();
  return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
  if (m_bFullScreenSwitched) {
    ChangeDisplayMode(nullptr);
    m_bFullScreenSwitched = false;
  }
  // Separate from the flag above because a change at the normal level never switched the display,
  // yet must still be undone for programs.
  if (m_bModeChanged) {
    ProgramMode() = m_Before;
    m_bModeChanged = false;
    LoseAllSurfaces();
  }
  return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* pDesc) {
  if (!pDesc) return DDERR_INVALIDPARAMS;
  const DirectDrawMode m = ProgramMode();
  *pDesc = DDSURFACEDESC2{};
  pDesc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  pDesc->dwWidth = static_cast<DWORD>(m.width);
  pDesc->dwHeight = static_cast<DWORD>(m.height);
  // Matches the unpadded pitch of surfaces: 800 pixels at 16 bits give 1600 bytes.
  pDesc->lPitch = m.width * (m.bitsPerPixel / 8);
  pDesc->ddpfPixelFormat = DirectDrawPixelFormat(m.bitsPerPixel);
  return DD_OK;
}

// A primary takes its size and format from the current mode, whatever the description says; other
// surfaces must give both width and height. On failure after the argument check the caller's
// pointer is null.
HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* pDesc, IDirectDrawSurface7** ppSurface, void*) {
  if (!pDesc || !ppSurface) return DDERR_INVALIDPARAMS;
  *ppSurface = nullptr;
  if (!m_dwCoopFlags) return DDERR_NOCOOPERATIVELEVELSET;
  if (!(pDesc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDCAPS;
  const DWORD caps = pDesc->ddsCaps.dwCaps;
  const DirectDrawMode mode = ProgramMode();
  DDPIXELFORMAT pf = DirectDrawPixelFormat(mode.bitsPerPixel);
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (m_pPrimary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const bool bChain = (caps & DDSCAPS_FLIP) != 0;
    // A flip chain must be marked complex and ask for exactly one back buffer.
    if (bChain && (!(caps & DDSCAPS_COMPLEX) || !(pDesc->dwFlags & DDSD_BACKBUFFERCOUNT) ||
                   pDesc->dwBackBufferCount != 1))
      return DDERR_INVALIDCAPS;
    if (bChain && !(m_dwCoopFlags & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    auto* p = new IDirectDrawSurface7(this, mode.width, mode.height, pf, caps);
    // The primary keeps the back buffer's first reference and releases it in its destructor.
    if (bChain)
      p->m_pBackBuffer = new IDirectDrawSurface7(this, mode.width, mode.height, pf,
                                                 DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE);
    m_pPrimary = p;
    *ppSurface = p;
    return DD_OK;
  }
  if (!(pDesc->dwFlags & DDSD_WIDTH) || !(pDesc->dwFlags & DDSD_HEIGHT) || pDesc->dwWidth == 0 ||
      pDesc->dwHeight == 0 || pDesc->dwWidth > 16384 || pDesc->dwHeight > 16384)
    return DDERR_INVALIDPARAMS;
  if (pDesc->dwFlags & DDSD_PIXELFORMAT) {
    if (!IsDepth(pDesc->ddpfPixelFormat.dwRGBBitCount)) return DDERR_INVALIDPIXELFORMAT;
    // Only the bit count of the request is used. Asking for 16 bits with other masks still yields
    // 5-6-5, which keeps surfaces of equal depth compatible in Blt.
    pf = DirectDrawPixelFormat(static_cast<int>(pDesc->ddpfPixelFormat.dwRGBBitCount));
  }
  *ppSurface = new IDirectDrawSurface7(this, static_cast<int>(pDesc->dwWidth),
                                       static_cast<int>(pDesc->dwHeight), pf, caps);
  return DD_OK;
}

HRESULT IDirectDraw7::CreatePalette(DWORD dwFlags, const PALETTEENTRY* pEntries,
                                    IDirectDrawPalette** ppPalette, void*) {
  if (!ppPalette) return DDERR_INVALIDPARAMS;
  *ppPalette = nullptr;
  if (!(dwFlags & DDPCAPS_8BIT) || !pEntries) return DDERR_INVALIDPARAMS;
  auto* p = new IDirectDrawPalette(this);
  m_Palettes.push_back(p);
  // Always reads 256 entries, so the caller's array must be that long.
  std::copy(pEntries, pEntries + 256, p->m_aEntries);
  *ppPalette = p;
  return DD_OK;
}

HRESULT IDirectDraw7::CreateClipper(DWORD, IDirectDrawClipper** ppClipper, void*) {
  if (!ppClipper) return DDERR_INVALIDPARAMS;
  *ppClipper = new IDirectDrawClipper;
  return DD_OK;
}

HRESULT IDirectDraw7::RestoreAllSurfaces() {
  HRESULT hr = DD_OK;
  for (IDirectDrawSurface7* s : m_Surfaces) {
    const HRESULT r = s->Restore();
    // One failure does not stop the loop; the others are still restored, and the last error is
    // returned.
    if (r < 0) hr = r;
  }
  return hr;
}

void IDirectDraw7::LoseAllSurfaces() {
  // Back buffers are registered as well, so they are lost together with their primary.
  for (IDirectDrawSurface7* s : m_Surfaces) s->m_bLost = true;
}

// ---- device contexts ----

HRESULT IDirectDrawSurface7::GetDC(HDC* phdc) {
  if (!phdc) return DDERR_INVALIDPARAMS;
  *phdc = nullptr;
  if (m_bLost) return DDERR_SURFACELOST;
  // One device context at a time, and none while the surface is locked.
  if (m_pDC || m_nLocks > 0) return DDERR_SURFACEBUSY;
  // Each context starts from the defaults; colours and modes set on an earlier one do not carry
  // over.
  m_pDC = new DeviceContext;
  m_pDC->pSurface = this;
  *phdc = m_pDC;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::ReleaseDC(HDC hdc) {
  if (!hdc || hdc != m_pDC) return DDERR_NODC;
  delete m_pDC;
  m_pDC = nullptr;
  // PutPixel never draws to the window, so text on a primary appears only at this point.
  ShowIfPrimary();
  return DD_OK;
}

void IDirectDrawSurface7::PutPixel(int x, int y, COLORREF colour) {
  // Pixels outside are dropped silently, which lets TextOutA run over any edge.
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  // A COLORREF has red in its lowest byte, the reverse of the surface's byte order.
  const int r = static_cast<int>(colour & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
            b = static_cast<int>((colour >> 16) & 0xFF);
  uint8_t* p = Row(y) + static_cast<size_t>(x) * BytesPerPixel();
  switch (m_Format.dwRGBBitCount) {
    case 8: {
      int best = 0, bestDistance = INT32_MAX;
      // Picks the entry with the smallest squared distance; on a tie the lower index wins. Without
      // a palette the loop does not run and index 0 is written.
      for (int i = 0; m_pPalette && i < 256; ++i) {
        const PALETTEENTRY& e = m_pPalette->m_aEntries[i];
        const int d = (e.peRed - r) * (e.peRed - r) + (e.peGreen - g) * (e.peGreen - g) +
                      (e.peBlue - b) * (e.peBlue - b);
        if (d < bestDistance) bestDistance = d, best = i;
      }
      p[0] = static_cast<uint8_t>(best);
      break;
    }
    case 16: {
      // Low bits are cut off, not rounded. Red 255, green 128, blue 0 become 31, 32, 0, which is
      // 0xFC00, stored as 0x00 then 0xFC.
      const uint32_t v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
      p[0] = static_cast<uint8_t>(v);
      p[1] = static_cast<uint8_t>(v >> 8);
      break;
    }
    default:  // 24 and 32 bits: blue, green, red (and alpha, left as it is)
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      break;
  }
}

int SetBkMode(HDC hdc, int nMode) {
  if (!hdc) return 0;
  // Returns the previous setting, as the setters below do, so a caller can put it back later.
  return std::exchange(hdc->nBkMode, nMode);
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
  if (!hdc) return 0;
  // The mask drops the top byte and keeps just the three colour channels.
  return std::exchange(hdc->textColour, colour & 0xFFFFFF);
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
  if (!hdc) return 0;
  return std::exchange(hdc->bkColour, colour & 0xFFFFFF);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject) {
  if (!hdc) return nullptr;
  return std::exchange(hdc->hFont, hObject);
}

bool TextOutA(HDC hdc, int x, int y, const char* pszText, int nCount) {
  if (!hdc || !hdc->pSurface || !pszText || nCount < 0) return false;
  IDirectDrawSurface7& s = *hdc->pSurface;
  // Stops at the count or at the terminating zero, whichever comes first.
  for (int i = 0; i < nCount && pszText[i]; ++i) {
    // All characters advance by the same width, which is also the width of the cell painted below,
    // so opaque backgrounds join without gaps.
    const int left = x + i * SYSTEM_GLYPH_ADVANCE;
    for (int gy = 0; gy < SYSTEM_GLYPH_HEIGHT; ++gy)
      for (int gx = 0; gx < SYSTEM_GLYPH_ADVANCE; ++gx) {
        // In any mode but OPAQUE the unset pixels are skipped, and the surface shows through
        // between the strokes.
        if (IsSystemGlyphPixelSet(pszText[i], gx, gy))
          s.PutPixel(left + gx, y + gy, hdc->textColour);
        else if (hdc->nBkMode == OPAQUE)
          s.PutPixel(left + gx, y + gy, hdc->bkColour);
      }
  }
  return true;
}

}  // namespace plat
