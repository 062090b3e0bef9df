#include "engine2d/render/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/TextureLevelMemo.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/3DScene.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/FrameData.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector2f.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"

namespace {

constexpr const char* kWindowClass = "OpenGL";
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr double kNearPlane = 50.0;
constexpr double kFarPlane = 250000.0;

// The smallest power of two not below n, starting at `start` (1 or 2).
int PowerOfTwo(int n, int start) {
  int p = start;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

void ClearGLErrors() {
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

bool IsLevelCompressed(int nLevel) {
  GLint compressed = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_COMPRESSED_ARB, &compressed);
  return compressed != 0;
}

GLint InternalFormat(bool bAlpha, bool bCompressed) {
  if (bCompressed)
    return bAlpha ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT : GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
  return bAlpha ? GL_RGBA : GL_RGB;
}

// Scales tightly packed pixels (3 or 4 bytes each) to another size with GLU.
std::vector<uint8_t> ScalePixels(const uint8_t* pSrc, int w, int h, int nw, int nh, bool bAlpha) {
  const int bytes = bAlpha ? 4 : 3;
  std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * bytes);
  GLint packAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gluScaleImage(bAlpha ? GL_BGRA_EXT : GL_BGR_EXT, w, h, GL_UNSIGNED_BYTE, pSrc, nw, nh,
                GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  return out;
}

// Levels nFirst..nLast of the bound texture that are compressed are stored again as the plain
// texels GL decodes them to. A rasteriser on the processor then reads each texel as it is instead
// of decoding its block on every sample; the picture is the compressed one all the same.
void StoreCompressedLevelsDecoded(bool bAlpha, int nFirst, int nLast) {
  // Every level is read before any is stored again: storing a level in another format may
  // rebuild the texture's storage and lose the levels not yet read.
  struct SLevel {
    int nLevel;
    GLint w, h;
    std::vector<uint8_t> texels;
  };
  std::vector<SLevel> levels;
  // Tightly packed both ways, whatever rows the caller's upload had set; put back afterwards.
  GLint packAlignment = 4, packRowLength = 0, unpackAlignment = 4, unpackRowLength = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &packRowLength);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  for (int nLevel = nFirst; nLevel <= nLast; ++nLevel) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) break;
    if (!IsLevelCompressed(nLevel)) continue;
    SLevel& level = levels.emplace_back(SLevel{nLevel, w, h, {}});
    level.texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, nLevel, GL_RGBA, GL_UNSIGNED_BYTE, level.texels.data());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, packRowLength);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (const SLevel& level : levels)
    glTexImage2D(GL_TEXTURE_2D, level.nLevel, bAlpha ? GL_RGBA : GL_RGB, level.w, level.h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength);
}

// What CTextureLevelMemo knows the levels by: the size and kind, then the picture's rows as the
// upload reads them (its row length and alignment), tightly packed.
std::string LevelMemoSource(const uint8_t* pPixels, int w, int h, bool bAlpha) {
  GLint rowLength = 0, alignment = 4;
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  const size_t bytes = bAlpha ? 4 : 3;
  const size_t row = static_cast<size_t>(w) * bytes;
  size_t stride = static_cast<size_t>(rowLength > 0 ? rowLength : w) * bytes;
  if (alignment > 1) stride = (stride + alignment - 1) / alignment * alignment;
  const int32_t header[3] = {w, h, bAlpha ? 1 : 0};
  std::string source(reinterpret_cast<const char*>(header), sizeof header);
  source.reserve(sizeof header + row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    source.append(reinterpret_cast<const char*>(pPixels + stride * static_cast<size_t>(y)), row);
  return source;
}

// Every level of the bound texture as RGBA texels with its internal format; empty when a level
// is still compressed (its texels would be compressed again on the way back).
std::vector<CTextureLevelMemo::Level> ReadLevels() {
  std::vector<CTextureLevelMemo::Level> levels;
  GLint packAlignment = 4, packRowLength = 0;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &packRowLength);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  for (int nLevel = 0; nLevel < 32; ++nLevel) {
    GLint w = 0, h = 0, format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_HEIGHT, &h);
    if (w <= 0 || h <= 0) break;
    if (IsLevelCompressed(nLevel)) {
      levels.clear();
      break;
    }
    glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_INTERNAL_FORMAT, &format);
    CTextureLevelMemo::Level& level = levels.emplace_back();
    level.nWidth = w;
    level.nHeight = h;
    level.nInternalFormat = format;
    level.texels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glGetTexImage(GL_TEXTURE_2D, nLevel, GL_RGBA, GL_UNSIGNED_BYTE, level.texels.data());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, packRowLength);
  return levels;
}

// Stores remembered levels into the bound texture.
void UploadLevels(const std::vector<CTextureLevelMemo::Level>& levels) {
  GLint unpackAlignment = 4, unpackRowLength = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (size_t n = 0; n < levels.size(); ++n) {
    const CTextureLevelMemo::Level& level = levels[n];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), level.nInternalFormat, level.nWidth,
                 level.nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.texels.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength);
}

// Tells the driver, before the first level of the bound texture is stored, that a whole chain of
// levels follows down to 1 x 1 from a first level of w x h. Without it a driver may keep the
// first level in storage of its own and the rest in another, joined (and the first copy let go)
// only when the texture is first drawn: every texture made while loading would be held about
// twice as large until then. With the chain complete, the last level set is the last one that
// would be sampled anyway.
// A size that is not a power of two is brought to one by GLU as it builds the chain, by rounding
// of its own: such a texture's chain is left undeclared rather than declared one level too long,
// which would leave it incomplete and unsampled.
void DeclareMipmapChain(int w, int h) {
  const auto isPowerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
  if (!isPowerOfTwo(w) || !isPowerOfTwo(h)) return;
  int nLast = 0;
  while ((1 << nLast) < std::max(w, h) && nLast < 30) ++nLast;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, nLast);
}

// Mipmaps of the bound texture from tightly packed BGR or BGRA pixels: compressed when asked
// (stored decoded with bDecode), and again uncompressed when the driver did not compress them.
void BuildMipmaps(const uint8_t* pPixels, int w, int h, bool bAlpha, bool bCompress, bool bDecode) {
  const GLenum format = bAlpha ? GL_BGRA_EXT : GL_BGR_EXT;
  DeclareMipmapChain(w, h);
  if (bCompress) {
    // Levels stored decoded are plain texels, which the memo can give back as they were.
    const bool bMemo = bDecode && CTextureLevelMemo::IsEnabled();
    std::string source;
    if (bMemo) {
      source = LevelMemoSource(pPixels, w, h, bAlpha);
      if (const std::vector<CTextureLevelMemo::Level>* pLevels = CTextureLevelMemo::Find(source)) {
        UploadLevels(*pLevels);
        return;
      }
    }
    gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat(bAlpha, true), w, h, format, GL_UNSIGNED_BYTE,
                      pPixels);
    if (IsLevelCompressed(0)) {
      if (bDecode) StoreCompressedLevelsDecoded(bAlpha, 0, 1000);
      if (bMemo) CTextureLevelMemo::Remember(source, ReadLevels());
      return;
    }
    ClearGLErrors();  // a driver without S3TC refused the format
  }
  gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat(bAlpha, false), w, h, format, GL_UNSIGNED_BYTE,
                    pPixels);
}

// One level of the bound texture from BGRA pixels, with the same compression rule.
void UploadLevel(int nLevel, const uint8_t* pPixels, int w, int h, bool bCompress, bool bDecode) {
  if (bCompress) {
    glTexImage2D(GL_TEXTURE_2D, nLevel, InternalFormat(true, true), w, h, 0, GL_BGRA_EXT,
                 GL_UNSIGNED_BYTE, pPixels);
    if (IsLevelCompressed(nLevel)) {
      if (bDecode) StoreCompressedLevelsDecoded(true, nLevel, nLevel);
      return;
    }
    ClearGLErrors();
  }
  glTexImage2D(GL_TEXTURE_2D, nLevel, InternalFormat(true, false), w, h, 0, GL_BGRA_EXT,
               GL_UNSIGNED_BYTE, pPixels);
}

// Mipmaps from a texture picture, first halved in each direction when asked.
void BuildTextureMipmaps(const uint8_t* pPixels, int w, int h, bool bAlpha, bool bHalve,
                         bool bCompress, bool bDecode) {
  if (!bHalve) {
    BuildMipmaps(pPixels, w, h, bAlpha, bCompress, bDecode);
    return;
  }
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<uint8_t> half = ScalePixels(pPixels, w, h, hw, hh, bAlpha);
  BuildMipmaps(half.data(), hw, hh, bAlpha, bCompress, bDecode);
}

bool HasPixels(const CMyImage* pImage) {
  return pImage && pImage->m_pPixels && pImage->m_nWidth > 0 && pImage->m_nHeight > 0;
}

}  // namespace

CGLRenderer::CGLRenderer() {
  m_bFog = true;
  m_bSortBillboardsByDepth = true;
  m_bAnisotropicFiltering = true;
  m_bFullSizeTextures = true;
  m_bDustEffects = true;
  m_bFireEffects = true;
  m_bPrecipitationEffects = true;
  m_bNoTextureCompression = false;
}

CGLRenderer::~CGLRenderer() {
  // Normally Release took the context already; its texture names go with it either way.
  DeleteContext();
}

// ---- window and display ----

HRESULT CGLRenderer::CreateAppWindow(plat::HINSTANCE hInstance, int /*nUnused*/,
                                     plat::WNDPROC pfnWndProc, const char* pszTitle,
                                     bool bFullScreen) {
  m_hInstance = hInstance;
  plat::WNDCLASS wc;
  wc.style = plat::CS_DBLCLKS | plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = pfnWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = plat::LoadSystemCursor(plat::IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  if (!plat::RegisterClass(wc)) return E_FAIL;

  DWORD dwStyle = plat::WS_POPUP | plat::WS_CLIPSIBLINGS | plat::WS_CLIPCHILDREN;
  if (!bFullScreen) dwStyle |= plat::WS_BORDER | plat::WS_SYSMENU;
  m_hWnd = plat::CreateWindowEx(plat::WS_EX_APPWINDOW, kWindowClass, pszTitle ? pszTitle : "",
                                dwStyle, 0, 0, kWindowWidth, kWindowHeight, nullptr, m_hInstance);
  if (!m_hWnd) {
    // Without its window the class would only stand in the way of the next attempt.
    plat::UnregisterClass(kWindowClass, m_hInstance);
    return E_FAIL;
  }
  const plat::ACCEL exitKey{plat::FVIRTKEY | plat::FALT, 'X', IDM_EXIT_ALT_X};
  m_hAccel = plat::CreateAcceleratorTable(&exitKey, 1);
  return S_OK;
}

HRESULT CGLRenderer::InitDisplay(CIntList* pDepths, int nWidth, int nHeight, bool bFullScreen) {
  m_bFullScreen = bFullScreen;
  int nDepth = 24;
  if (bFullScreen) {
    std::vector<int> depths;
    if (pDepths) depths.assign(pDepths->m_lstValues.begin(), pDepths->m_lstValues.end());
    plat::DisplayMode best, lowest;
    if (!plat::ChooseFullScreenMode(plat::EnumDisplayModes(), plat::GetCurrentDisplayMode(), nWidth,
                                    nHeight, depths.data(), static_cast<int>(depths.size()), &best,
                                    &lowest))
      return E_FAIL;
    if (plat::ChangeDisplayMode(&best)) {
      nDepth = best.bitsPerPixel;
      LogMessage(LOG_ERROR, "Changed Display to %d by %d at %d bpp and %d hz\n", best.width,
                 best.height, best.bitsPerPixel, best.refreshRate);
    } else if (plat::ChangeDisplayMode(&lowest)) {
      nDepth = lowest.bitsPerPixel;
      LogMessage(LOG_ERROR, "Changed Display to minimum settings: %d by %d at %d bpp and %d hz\n",
                 lowest.width, lowest.height, lowest.bitsPerPixel, lowest.refreshRate);
    } else {
      return E_FAIL;
    }
  }

  if (!m_bPixelFormatBuilt) {
    m_PixelFormat.colorBits = nDepth;
    m_PixelFormat.depthBits = 24;
    m_PixelFormat.stencilBits = 0;
    m_PixelFormat.doubleBuffer = true;
    m_bPixelFormatBuilt = true;
  }
  if (!m_hWnd || !plat::IsWindow(m_hWnd)) return E_FAIL;

  // A display set up again gets a new context: the old one goes, and every texture name and
  // display list that lived in it with it.
  DeleteContext();
  m_hGLRC = plat::CreateGLContext(m_hWnd, m_PixelFormat);
  if (!m_hGLRC) return E_FAIL;
  if (!plat::MakeCurrent(m_hWnd, m_hGLRC)) {
    DeleteContext();
    return E_FAIL;
  }

  m_nWidth = nWidth;
  m_nHeight = nHeight;
  plat::ShowWindow(m_hWnd, plat::SW_SHOW);
  plat::SetForegroundWindow(m_hWnd);
  plat::SetFocus(m_hWnd);

  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glViewport(0, 0, nWidth, nHeight);
  m_fMaxAnisotropy = 0.0f;
  m_bStoreCompressedDecoded = IsProcessorRasteriser(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  const char* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (pszExtensions && std::strstr(pszExtensions, "GL_EXT_texture_filter_anisotropic"))
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_fMaxAnisotropy);

  SetScreenRect();
  SetImageFormatForDepth(nDepth);
  return CreateImageBuffer();
}

HRESULT CGLRenderer::CreateImageBuffer() {
  // Only a buffer of the renderer's own is freed; one lent to it is just let go.
  if (m_bOwnsImageBuffer) delete m_pImageBuffer;
  m_pImageBuffer = new CMyImage;
  m_bOwnsImageBuffer = true;
  const int nBytes = CMyImage::GetBytesPerPixel(m_nImageFormat);
  if (!m_pImageBuffer->Create(m_nHeight, m_nWidth, m_nWidth * nBytes, m_nImageFormat))
    return E_OUTOFMEMORY;
  return S_OK;
}

void CGLRenderer::SetImageFormatForDepth(int nBitsPerPixel) {
  switch (nBitsPerPixel) {
    case 16:
    case 24:
    case 32:
      m_nImageFormat = IMGFMT_BGR24;
      break;
    case 8:
      break;
    default:
      m_nImageFormat = IMGFMT_BGRA32;
      break;
  }
}

int CGLRenderer::GetBitsPerPixel() { return CMyImage::GetBPPForImageFormat(m_nImageFormat); }

HRESULT CGLRenderer::ChangeColourDepthDisplayMode(int nBitsPerPixel, bool /*bReinitialise*/) {
  if (nBitsPerPixel == GetBitsPerPixel()) return S_OK;
  // The window stays: only the display mode and the context are made again, so nothing that
  // holds the window's handle is left with a destroyed one.
  if (!m_hWnd) return E_FAIL;
  CIntList depths;
  depths.AddTail(nBitsPerPixel);
  plat::MoveWindow(m_hWnd, 0, 0, m_nWidth, m_nHeight, m_bFullScreen);
  return InitDisplay(&depths, m_nWidth, m_nHeight, m_bFullScreen);
}

BOOL CGLRenderer::Release() {
  if (m_bFullScreen) {
    plat::ChangeDisplayMode(nullptr);
    plat::ShowCursor(true);
  }
  DeleteContext();
  if (m_hWnd) {
    plat::DestroyWindow(m_hWnd);
    // Gone or never valid: either way the handle must not be used again.
    m_hWnd = nullptr;
  }
  if (m_hAccel) {
    plat::DestroyAcceleratorTable(m_hAccel);
    m_hAccel = nullptr;
  }
  const bool bUnregistered = plat::UnregisterClass(kWindowClass, m_hInstance);
  if (!bUnregistered) m_hInstance = nullptr;
  return bUnregistered ? TRUE : FALSE;
}

void CGLRenderer::DeleteContext() {
  if (!m_hGLRC) return;
  plat::MakeCurrent(nullptr, nullptr);
  plat::DeleteGLContext(m_hGLRC);
  m_hGLRC = nullptr;
  ForgetContextObjects();
}

void CGLRenderer::ForgetContextObjects() {
  m_Textures.RemoveAll();
  m_OwnerTextures.clear();
  m_OwnerImageSetTextures.clear();
  m_SceneImageSetTextures.RemoveAll();
  m_DisplayLists.clear();
  m_BillboardTexParams.clear();
  m_OpaqueTextures.clear();
  m_nBoundTexture = 0;
  m_nFrameTexture = 0;
  m_nPassQuery = 0;
  m_nFrameTextureWidth = 0;
  m_nFrameTextureHeight = 0;
  m_bFrameShown = false;
  m_aShownFrame.clear();
  m_aShownFrame.shrink_to_fit();
}

// ---- frames ----

HRESULT CGLRenderer::Present() {
  if (!m_hGLRC) return E_FAIL;
  const CMyImage* pBuffer = m_pImageBuffer;
  if (m_b2DFrame && HasPixels(pBuffer) &&
      (pBuffer->m_nFormat == IMGFMT_BGR24 || pBuffer->m_nFormat == IMGFMT_BGRA32)) {
    const size_t bytes = static_cast<size_t>(pBuffer->m_nPitch) * pBuffer->m_nHeight;
    // The screen shows this very picture already: nothing to copy, nothing to swap.
    if (m_bFrameShown && m_nShownWidth == pBuffer->m_nWidth &&
        m_nShownHeight == pBuffer->m_nHeight && m_nShownFormat == pBuffer->m_nFormat &&
        m_aShownFrame.size() == bytes &&
        std::memcmp(m_aShownFrame.data(), pBuffer->m_pPixels, bytes) == 0)
      return S_OK;
    DrawFrameTexture(pBuffer);
    m_aShownFrame.assign(pBuffer->m_pPixels, pBuffer->m_pPixels + bytes);
    m_nShownWidth = pBuffer->m_nWidth;
    m_nShownHeight = pBuffer->m_nHeight;
    m_nShownFormat = pBuffer->m_nFormat;
    m_bFrameShown = true;
  } else if (m_bFrameShown || m_nFrameTexture) {
    // A 3D frame (the battle's, after its loading notice): the last 2D frame's copy and its
    // texture would be held for nothing until the next 2D frame, which makes them anew.
    glDeleteTextures(1, &m_nFrameTexture);
    m_nFrameTexture = 0;
    m_nFrameTextureWidth = 0;
    m_nFrameTextureHeight = 0;
    m_bFrameShown = false;
    m_aShownFrame.clear();
    m_aShownFrame.shrink_to_fit();
  }
  return plat::SwapBuffers(m_hWnd) ? S_OK : E_FAIL;
}

void CGLRenderer::DrawFrameTexture(const CMyImage* pBuffer) {
  const int w = pBuffer->m_nWidth;
  const int h = pBuffer->m_nHeight;
  const bool bgra = pBuffer->m_nFormat == IMGFMT_BGRA32;
  const int bytesPerPixel = bgra ? 4 : 3;
  const GLenum format = bgra ? GL_BGRA_EXT : GL_BGR_EXT;
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT |
               GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT);
  if (!m_nFrameTexture || w > m_nFrameTextureWidth || h > m_nFrameTextureHeight) {
    if (m_nFrameTexture) glDeleteTextures(1, &m_nFrameTexture);
    glGenTextures(1, &m_nFrameTexture);
    m_nFrameTextureWidth = PowerOfTwo(w, 1);
    m_nFrameTextureHeight = PowerOfTwo(h, 1);
    glBindTexture(GL_TEXTURE_2D, m_nFrameTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_nFrameTextureWidth, m_nFrameTextureHeight, 0,
                 GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
  } else {
    glBindTexture(GL_TEXTURE_2D, m_nFrameTexture);
  }
  // Rows of any width and pitch, image row 0 at texture row 0.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (pBuffer->m_nPitch % bytesPerPixel == 0) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pBuffer->m_nPitch / bytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pBuffer->m_pPixels);
  } else {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int y = 0; y < h; ++y)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, 1, format, GL_UNSIGNED_BYTE,
                      pBuffer->m_pPixels + static_cast<size_t>(y) * pBuffer->m_nPitch);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

  // One texel per pixel from the viewport's top-left corner down, as the picture lies.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glViewport(viewport[0], viewport[1] + viewport[3] - h, w, h);
  for (GLenum cap : {GL_DEPTH_TEST, GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE,
                     GL_SCISSOR_TEST, GL_STENCIL_TEST})
    glDisable(cap);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  const float s = static_cast<float>(w) / static_cast<float>(m_nFrameTextureWidth);
  const float t = static_cast<float>(h) / static_cast<float>(m_nFrameTextureHeight);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, t);
  glVertex2f(-1.0f, -1.0f);
  glTexCoord2f(s, t);
  glVertex2f(1.0f, -1.0f);
  glTexCoord2f(s, 0.0f);
  glVertex2f(1.0f, 1.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib();
}

HRESULT CGLRenderer::RenderScene(CScene* pScene) {
  m_b2DFrame = true;
  if (!pScene || pScene->m_nType > SCENE_TYPE_3D_SCROLL) return E_FAIL;
  if (pScene->m_nType == SCENE_TYPE_STATIC || pScene->m_nType == SCENE_TYPE_SCROLL)
    return CRenderer::RenderScene(pScene);
  // A 3D scene: a dialog covering the screen is shown alone, as a 2D frame.
  m_b2DFrame = false;
  for (CDDDialog* pDialog = pScene->m_pDialog; pDialog; pDialog = pDialog->m_pChildDialog) {
    if (!pDialog->m_bFullScreen) continue;
    m_b2DFrame = true;
    if (m_hGLRC) End3D();
    const HRESULT hr = RenderDialog(pDialog);
    if (m_bOwnsImageBuffer) DrawImageBuffer();
    return hr;
  }
  // The type number alone does not make a 3D scene: one that is not cannot be drawn in 3D.
  C3DScene* p3D = dynamic_cast<C3DScene*>(pScene);
  return p3D ? Render(p3D) : E_FAIL;
}

HRESULT CGLRenderer::ClearScreen(uint32_t /*dwColor*/) {
  if (!m_hGLRC) return E_FAIL;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return S_OK;
}

HRESULT CGLRenderer::RestoreSurfaces() { return S_OK; }
HRESULT CGLRenderer::DrawImageBuffer() { return S_OK; }
HRESULT CGLRenderer::SetPalette(const uint32_t* /*pPalette*/, bool /*bStore*/) { return S_OK; }
HRESULT CGLRenderer::FadePalette(uint32_t /*dwColor*/, float /*fFactor*/) { return S_OK; }
bool CGLRenderer::IsOpenGL() { return true; }

bool CGLRenderer::IsAcceleratedDriver(const char* pszVendor, const char* pszVersion) {
  const bool bGenericSoftware = pszVendor && pszVersion &&
                                std::strcmp(pszVendor, "Microsoft Corporation") == 0 &&
                                std::strcmp(pszVersion, "1.1.0") == 0;
  return !bGenericSoftware;
}

bool CGLRenderer::IsProcessorRasteriser(const char* pszRenderer) {
  if (!pszRenderer) return false;
  for (const char* pszName : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(pszRenderer, pszName)) return true;
  return false;
}

bool CGLRenderer::IsHardwareAccelerated() {
  return IsAcceleratedDriver(reinterpret_cast<const char*>(glGetString(GL_VENDOR)),
                             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

// ---- view ----

void CGLRenderer::SetLookAt(float fEyeX, float fEyeY, float fEyeZ, float fTargetX, float fTargetY,
                            float fTargetZ, float fUpX, float fUpY, float fUpZ) {
  gluLookAt(fEyeX, fEyeY, fEyeZ, fTargetX, fTargetY, fTargetZ, fUpX, fUpY, fUpZ);
}

void CGLRenderer::SetLookAtVec(const CVector3f* pEye, const CVector3f* pTarget,
                               const CVector3f* pUp) {
  if (!pEye || !pTarget || !pUp) return;
  SetLookAt(pEye->x, pEye->y, pEye->z, pTarget->x, pTarget->y, pTarget->z, pUp->x, pUp->y, pUp->z);
}

void CGLRenderer::GetViewFrustum(CPlane3f* pPlanes) {
  if (!pPlanes) return;
  GLfloat proj[16], model[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  glGetFloatv(GL_MODELVIEW_MATRIX, model);
  // clip = projection x modelview; GL stores column after column.
  float clip[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + r] * model[c * 4 + k];
      clip[c * 4 + r] = sum;
    }
  auto at = [&clip](int r, int c) { return clip[c * 4 + r]; };
  // Row 4 plus or minus rows 1, 2, 3: left, right, top, bottom, near, far.
  const struct {
    int row;
    float sign;
  } kPlanes[FRUSTUM_PLANE_COUNT] = {{0, 1.0f}, {0, -1.0f}, {1, -1.0f},
                                    {1, 1.0f}, {2, 1.0f},  {2, -1.0f}};
  for (int p = 0; p < FRUSTUM_PLANE_COUNT; ++p) {
    float v[4];
    for (int c = 0; c < 4; ++c) v[c] = at(3, c) + kPlanes[p].sign * at(kPlanes[p].row, c);
    pPlanes[p] = CPlane3f(CVector3f(v[0], v[1], v[2]), -v[3]);
    pPlanes[p].Normalize();
  }
}

CVector3f* CGLRenderer::ScreenToWorld(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                      C3DScene* pScene) {
  if (!pOut || !pScene) return pOut;
  const CCamera& cam = pScene->m_Camera;
  return UnprojectScreenPoint(pOut, ptScreen, dDepth, cam.m_vEye, cam.m_vTarget, cam.m_vUp);
}

CVector3f* CGLRenderer::UnprojectScreenPoint(CVector3f* pOut, CPoint2i ptScreen, double dDepth,
                                             const CVector3f& vEye, const CVector3f& vTarget,
                                             const CVector3f& vUp) {
  if (!pOut) return nullptr;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble proj[16], model[16];
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The aspect is a real quotient: a whole-number one would stretch 4:3 frames by a third.
  gluPerspective(m_dFieldOfView, m_nHeight > 0 ? static_cast<double>(m_nWidth) / m_nHeight : 1.0,
                 kNearPlane, kFarPlane);
  glGetDoublev(GL_PROJECTION_MATRIX, proj);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  SetLookAtVec(&vEye, &vTarget, &vUp);
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glPopMatrix();
  GLdouble x = 0, y = 0, z = 0;
  gluUnProject(ptScreen.m_nX, m_nHeight - ptScreen.m_nY - 1, dDepth, model, proj, viewport, &x, &y,
               &z);
  pOut->Set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  return pOut;
}

bool CGLRenderer::Begin3D() {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glRasterPos4i(0, 0, 0, 1);
  glPixelZoom(1.0f, 1.0f);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glViewport(0, 0, m_nWidth, m_nHeight);
  return true;
}

bool CGLRenderer::ReadFrame(CMyImage* pOut) {
  if (!pOut || !m_hGLRC || m_nWidth <= 0 || m_nHeight <= 0) return false;
  if (!pOut->Create(m_nHeight, m_nWidth, m_nWidth * 3, IMGFMT_BGR24)) return false;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  std::vector<uint8_t> rows(static_cast<size_t>(m_nWidth) * m_nHeight * 3);
  glReadPixels(0, 0, m_nWidth, m_nHeight, GL_BGR_EXT, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom to top.
  for (int y = 0; y < m_nHeight; ++y)
    std::memcpy(pOut->m_pPixels + static_cast<size_t>(y) * pOut->m_nPitch,
                rows.data() + static_cast<size_t>(m_nHeight - 1 - y) * m_nWidth * 3,
                static_cast<size_t>(m_nWidth) * 3);
  return true;
}

void CGLRenderer::End3D() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (GLenum cap : {GL_CULL_FACE, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_BLEND, GL_FOG,
                     GL_SCISSOR_TEST, GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE})
    glDisable(cap);
  glFrontFace(GL_CCW);
  glRasterPos4i(0, 0, 0, 1);
  glPixelZoom(1.0f, 1.0f);
}

// ---- textures ----

uint32_t CGLRenderer::NewBoundTexture() {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint nName = 0;
  glGenTextures(1, &nName);
  glBindTexture(GL_TEXTURE_2D, nName);
  m_nBoundTexture = nName;
  return nName;
}

void CGLRenderer::DeleteTextureName(uint32_t nName) {
  const GLuint name = nName;
  glDeleteTextures(1, &name);
  // The name may come back for another texture.
  m_BillboardTexParams.erase(nName);
  m_OpaqueTextures.erase(nName);
  if (m_nBoundTexture == nName) m_nBoundTexture = 0;
}

void CGLRenderer::RecordTexture(CUIntMap& map, uint32_t nKey, uint32_t nName) {
  // A key holds one texture: the one it had would otherwise stay in video memory for good.
  uint32_t nOld = 0;
  if (map.Find(nKey, nOld) && nOld != nName) DeleteTextureName(nOld);
  map.SetAt(nKey, nName);
}

void CGLRenderer::CreateTexture(CMyImage* pImage, int nKey) {
  if (!HasPixels(pImage)) return;
  const uint32_t nName = NewBoundTexture();
  RecordTexture(m_Textures, static_cast<uint32_t>(nKey), nName);

  const int nBits = CMyImage::GetBPPForImageFormat(pImage->m_nFormat);
  const bool bOpaque = nBits < 32 && !pImage->m_bUsesColorKey;
  const int w = PowerOfTwo(pImage->m_nWidth, 2), h = PowerOfTwo(pImage->m_nHeight, 2);
  const int nFormat = bOpaque ? IMGFMT_BGR24 : IMGFMT_BGRA32;
  CMyImage temp;
  if (!temp.Create(h, w, w * CMyImage::GetBytesPerPixel(nFormat), nFormat)) return;
  const CRect2i rcSrc(0, 0, pImage->m_nWidth, pImage->m_nHeight), rcDest(0, 0, w, h);
  // Keyed pixels are not drawn and stay fully transparent in the cleared picture.
  const int nStyle = (bOpaque || nBits == 32) ? DRAWSTYLE_COPY : DRAWSTYLE_COLORKEY;
  pImage->Draw2(temp.m_pPixels, nFormat, temp.m_nPitch, &rcSrc, &rcDest, nStyle, nullptr);
  BuildTextureMipmaps(temp.m_pPixels, w, h, !bOpaque, !m_bFullSizeTextures,
                      !m_bNoTextureCompression, m_bStoreCompressedDecoded);
}

bool CGLRenderer::LoadTexture(const char* pszPath, int nKey, int /*nUnused*/,
                              const char* pszAlphaPath, bool bQuiet) {
  CMyImage image;
  const bool bWithAlpha = pszAlphaPath && *pszAlphaPath;
  HRESULT hr = E_FAIL;
  if (pszPath)
    hr = bWithAlpha ? image.LoadBmp(pszPath, pszAlphaPath, true) : image.Load(pszPath, true);
  const bool bLoaded = SUCCEEDED(hr) && HasPixels(&image);
  if (!bLoaded) {
    if (bQuiet) return false;
    image.Reset();
    (void)image.Create(32, 32, 32 * 3, IMGFMT_BGR24);  // if even this fails: an empty texture
    if (bWithAlpha)
      LogMessage(LOG_PROGRESS, "Unable to load specified texture: (%s,%s)\n",
                 pszPath ? pszPath : "", pszAlphaPath);
    else
      LogMessage(LOG_PROGRESS, "Unable to load specified texture: (%s)\n", pszPath ? pszPath : "");
  }
  CreateTexture(&image, nKey);
  return bLoaded;
}

void CGLRenderer::CreateDetailTexture(const char* pszPath, int nKey) {
  CMyImage image;
  if (!pszPath || FAILED(image.Load(pszPath, false)) || !HasPixels(&image)) {
    LogMessage(LOG_PROGRESS,
               "Error in CGLRenderer::CreateDetailTexture - loading image '%s' failed\n",
               pszPath ? pszPath : "");
    return;
  }
  const uint32_t nName = NewBoundTexture();
  RecordTexture(m_Textures, static_cast<uint32_t>(nKey), nName);

  const int w0 = PowerOfTwo(image.m_nWidth, 2), h0 = PowerOfTwo(image.m_nHeight, 2);
  CMyImage temp;
  if (!temp.Create(h0, w0, w0 * 4, IMGFMT_BGRA32)) return;
  const CRect2i rcSrc(0, 0, image.m_nWidth, image.m_nHeight), rcDest(0, 0, w0, h0);
  image.Draw2(temp.m_pPixels, IMGFMT_BGRA32, temp.m_nPitch, &rcSrc, &rcDest, DRAWSTYLE_COPY,
              nullptr);

  // Level by level, each scaled from the whole picture, with a transparent one-pixel frame so
  // that the tiles blend into what lies under them. Half-size textures skip the first level.
  int nLevel = 0, w = w0, h = h0;
  int nSkip = m_bFullSizeTextures ? 0 : 1;
  DeclareMipmapChain(nSkip ? std::max(1, w0 / 2) : w0, nSkip ? std::max(1, h0 / 2) : h0);
  for (;;) {
    std::vector<uint8_t> level = ScalePixels(temp.m_pPixels, w0, h0, w, h, true);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
          level[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
    const bool bLast = w == 1 && h == 1;
    if (nSkip == 0 || bLast) {
      UploadLevel(nLevel, level.data(), w, h, !m_bNoTextureCompression, m_bStoreCompressedDecoded);
      ++nLevel;
    } else {
      --nSkip;
    }
    if (bLast) break;
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
}

uint32_t CGLRenderer::CreateImageSetTexture(CDDImageSet* pImageSet, const void* pOwner,
                                            bool bWholeOwner) {
  if (!pImageSet || !HasPixels(pImageSet->m_pImage)) return 0;
  const uint32_t nName = NewBoundTexture();
  if (bWholeOwner) {
    auto it = m_OwnerTextures.find(pOwner);
    if (it != m_OwnerTextures.end() && it->second != nName) DeleteTextureName(it->second);
    m_OwnerTextures[pOwner] = nName;
  } else {
    RecordTexture(*GetImageSetTextureMap(pOwner, true), static_cast<uint32_t>(pImageSet->m_nID),
                  nName);
  }

  CMyImage* pImage = pImageSet->m_pImage;
  const bool bCompress = !m_bNoTextureCompression;
  // Whether every texel of the 32-bit pixels is opaque: scaled and compressed, such texels stay
  // opaque.
  const auto noteOpacity = [this, nName](const uint8_t* pPixels, int nWidth, int nHeight, int nPitch) {
    for (int y = 0; y < nHeight; ++y) {
      const uint8_t* p = pPixels + static_cast<std::ptrdiff_t>(y) * nPitch;
      for (int x = 0; x < nWidth; ++x)
        if (p[4 * x + 3] != 0xFF) {
          m_OpaqueTextures.erase(nName);
          return;
        }
    }
    m_OpaqueTextures.insert(nName);
  };
  if (CMyImage::GetBPPForImageFormat(pImage->m_nFormat) == 32) {
    // The picture as it is; GLU brings it to a power-of-two size.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pImage->m_nPitch / 4);
    BuildMipmaps(pImage->m_pPixels, pImage->m_nWidth, pImage->m_nHeight, true, bCompress, m_bStoreCompressedDecoded);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    noteOpacity(pImage->m_pPixels, pImage->m_nWidth, pImage->m_nHeight, pImage->m_nPitch);
    return nName;
  }
  const int w = PowerOfTwo(pImage->m_nWidth, 2), h = PowerOfTwo(pImage->m_nHeight, 2);
  CMyImage temp;
  if (!temp.Create(h, w, w * 4, IMGFMT_BGRA32)) return nName;
  const CRect2i rcSrc(0, 0, pImage->m_nWidth, pImage->m_nHeight), rcDest(0, 0, w, h);
  pImage->Draw2(temp.m_pPixels, IMGFMT_BGRA32, temp.m_nPitch, &rcSrc, &rcDest,
                pImage->m_bUsesColorKey ? DRAWSTYLE_COLORKEY : DRAWSTYLE_COPY, nullptr);
  BuildMipmaps(temp.m_pPixels, w, h, true, bCompress, m_bStoreCompressedDecoded);
  noteOpacity(temp.m_pPixels, w, h, temp.m_nPitch);
  return nName;
}

uint32_t CGLRenderer::CreateBillboardCellTexture(int nKey, CMyImage* pAtlasImage,
                                                 const CRect2i& rcCell, float* pfRight,
                                                 float* pfBottom) {
  if (!HasPixels(pAtlasImage)) return 0;
  // The cell's pixels, kept inside the picture.
  const int x0 = std::clamp(rcCell.m_nLeft, 0, pAtlasImage->m_nWidth);
  const int y0 = std::clamp(rcCell.m_nTop, 0, pAtlasImage->m_nHeight);
  const int x1 = std::clamp(rcCell.m_nRight, x0, pAtlasImage->m_nWidth);
  const int y1 = std::clamp(rcCell.m_nBottom, y0, pAtlasImage->m_nHeight);
  const int cw = std::max(1, x1 - x0), ch = std::max(1, y1 - y0);
  const uint32_t nName = NewBoundTexture();
  RecordTexture(m_Textures, static_cast<uint32_t>(nKey), nName);

  const int w = PowerOfTwo(cw, 1), h = PowerOfTwo(ch, 1);
  CMyImage temp;
  if (!temp.Create(h, w, w * 4, IMGFMT_BGRA32)) return nName;
  if (x1 > x0 && y1 > y0) {
    const CRect2i rcSrc(x0, y0, x1, y1), rcDest(0, 0, x1 - x0, y1 - y0);
    pAtlasImage->Draw2(temp.m_pPixels, IMGFMT_BGRA32, temp.m_nPitch, &rcSrc, &rcDest,
                       DRAWSTYLE_COPY, nullptr);
  }
  if (pfRight) *pfRight = static_cast<float>(cw) / static_cast<float>(w);
  if (pfBottom) *pfBottom = static_cast<float>(ch) / static_cast<float>(h);
  BuildTextureMipmaps(temp.m_pPixels, w, h, true, !m_bFullSizeTextures, !m_bNoTextureCompression,
                      m_bStoreCompressedDecoded);
  SetBillboardTextureDefaults(nName);
  return nName;
}

void CGLRenderer::CreateBillboardTextures(CBillboardAtlas* pAtlas, CMyImage* pAtlasImage) {
  if (!pAtlas || !HasPixels(pAtlasImage)) return;
  if (pAtlas->m_nTextureCount == 1) {
    // One texture for the whole picture: the cells' texture rectangles address it directly.
    CreateTexture(pAtlasImage, pAtlas->m_nTextureKeyBase);
    uint32_t nName = 0;
    if (m_Textures.Find(static_cast<uint32_t>(pAtlas->m_nTextureKeyBase), nName))
      SetBillboardTextureDefaults(nName);
    return;
  }
  // One texture per cell, cut from the picture by the cell's texture rectangle; the cell then
  // covers the part of its texture the cut came to.
  for (int32_t r = 0; r < pAtlas->m_nRows; ++r)
    for (int32_t c = 0; c < pAtlas->m_nColumns; ++c) {
      CBillboardTexRect* pTex = const_cast<CBillboardTexRect*>(pAtlas->GetCellTexRect(r, c));
      if (!pTex) continue;
      const CRect2i rc(static_cast<int>(std::lround(pTex->m_fLeft * pAtlasImage->m_nWidth)),
                       static_cast<int>(std::lround(pTex->m_fTop * pAtlasImage->m_nHeight)),
                       static_cast<int>(std::lround(pTex->m_fRight * pAtlasImage->m_nWidth)),
                       static_cast<int>(std::lround(pTex->m_fBottom * pAtlasImage->m_nHeight)));
      float fRight = 1.0f, fBottom = 1.0f;
      // A cell without a texture draws untextured; its corners below still fit the cell.
      (void)CreateBillboardCellTexture(pAtlas->GetTextureKey(r, c), pAtlasImage, rc, &fRight,
                                       &fBottom);
      pTex->m_fLeft = 0.0f;
      pTex->m_fTop = 0.0f;
      pTex->m_fRight = fRight;
      pTex->m_fBottom = fBottom;
    }
}

CUIntMap* CGLRenderer::GetImageSetTextureMap(const void* pOwner, bool bCreate) {
  if (!pOwner) return &m_SceneImageSetTextures;
  auto it = m_OwnerImageSetTextures.find(pOwner);
  if (it != m_OwnerImageSetTextures.end()) return it->second.get();
  if (!bCreate) return nullptr;
  CUIntMap* pMap = new CUIntMap;
  m_OwnerImageSetTextures[pOwner].reset(pMap);
  return pMap;
}

void CGLRenderer::DeleteTexture(int nKey, int /*nUnused*/) {
  uint32_t nName = 0;
  if (!m_Textures.Find(static_cast<uint32_t>(nKey), nName)) return;
  DeleteTextureName(nName);
  m_Textures.RemoveKey(static_cast<uint32_t>(nKey));
}

void CGLRenderer::ReleaseImageSetTextures(const void* pOwner) {
  if (pOwner) {
    auto it = m_OwnerImageSetTextures.find(pOwner);
    if (it != m_OwnerImageSetTextures.end()) {
      for (const auto& [id, name] : it->second->m_mapValues) DeleteTextureName(name);
      m_OwnerImageSetTextures.erase(it);
    }
    auto jt = m_OwnerTextures.find(pOwner);
    if (jt != m_OwnerTextures.end()) {
      DeleteTextureName(jt->second);
      m_OwnerTextures.erase(jt);
    }
    return;
  }
  // Every owner's; the sprites that belong to no dialog keep theirs.
  for (const auto& [owner, pMap] : m_OwnerImageSetTextures)
    for (const auto& [id, name] : pMap->m_mapValues) DeleteTextureName(name);
  m_OwnerImageSetTextures.clear();
  for (const auto& [owner, name] : m_OwnerTextures) DeleteTextureName(name);
  m_OwnerTextures.clear();
}

void CGLRenderer::ReleaseAllTextures(bool bImageSetsToo) {
  std::vector<uint32_t> keys;
  for (const auto& [key, name] : m_Textures.m_mapValues) keys.push_back(key);
  for (uint32_t key : keys) DeleteTexture(static_cast<int>(key), 0);
  if (bImageSetsToo) ReleaseImageSetTextures(nullptr);
  if (m_hGLRC)
    for (const auto& [id, lists] : m_DisplayLists) glDeleteLists(lists.nFirstList, lists.nLists);
  m_DisplayLists.clear();
}

// ---- the 3D frame ----

namespace {

GLint MagFilter(int32_t nCode) { return nCode == 0 ? GL_NEAREST : GL_LINEAR; }

GLint MinFilter(int32_t nCode) {
  static const GLint kModes[6] = {GL_NEAREST,
                                  GL_LINEAR,
                                  GL_NEAREST_MIPMAP_NEAREST,
                                  GL_NEAREST_MIPMAP_LINEAR,
                                  GL_LINEAR_MIPMAP_NEAREST,
                                  GL_LINEAR_MIPMAP_LINEAR};
  return nCode >= 0 && nCode < 6 ? kModes[nCode] : GL_LINEAR_MIPMAP_LINEAR;
}

GLint WrapMode(int32_t nCode) {
  if (nCode == 0) return GL_REPEAT;
  if (nCode == 1) return GL_CLAMP_TO_EDGE;
  return GL_CLAMP;
}

void ColorFromBytes(uint32_t dw, float fScale, float fAlpha, GLfloat* pOut) {
  pOut[0] = static_cast<float>(dw & 0xFF) / 255.0f * fScale;
  pOut[1] = static_cast<float>((dw >> 8) & 0xFF) / 255.0f * fScale;
  pOut[2] = static_cast<float>((dw >> 16) & 0xFF) / 255.0f * fScale;
  pOut[3] = fAlpha;
}

}  // namespace

void CGLRenderer::SetFog(C3DScene* pScene) {
  if (!pScene) return;
  GLfloat colour[4];
  ColorFromBytes(pScene->m_dwFogColor, 1.0f, 1.0f, colour);
  glFogfv(GL_FOG_COLOR, colour);
  switch (pScene->m_nFogMode) {
    case FOG_MODE_EXP:
    case FOG_MODE_EXP2:
      glFogi(GL_FOG_MODE, pScene->m_nFogMode == FOG_MODE_EXP ? GL_EXP : GL_EXP2);
      glFogf(GL_FOG_DENSITY, pScene->m_fFogDensity);
      glHint(GL_FOG_HINT, GL_DONT_CARE);
      break;
    case FOG_MODE_LINEAR:
      glFogi(GL_FOG_MODE, GL_LINEAR);
      glFogf(GL_FOG_START, pScene->m_fFogStart);
      glFogf(GL_FOG_END, pScene->m_fFogEnd);
      break;
    default:
      break;
  }
}

void CGLRenderer::SetLights(C3DScene* pScene, bool bOverhead) {
  if (!pScene) return;
  GLfloat diffuse[4], ambient[4];
  ColorFromBytes(pScene->m_dwLightColor, 1.0f, 1.0f, diffuse);
  const GLfloat specular[4] = {0, 0, 0, 0};
  const float k = bOverhead ? 0.8f : 0.4f;
  ColorFromBytes(pScene->m_dwLightColor, k, k, ambient);
  // w = 0: a directional light. GL's vector points towards the light, the scene's along it.
  // The billboards' light is the fixed vector (0, -1, 0): their normal (0, 0, -1) is square to
  // it, so they are lit by the stronger ambient alone.
  GLfloat position[4] = {0.0f, -1.0f, 0.0f, 0.0f};
  if (!bOverhead) {
    position[0] = -pScene->m_vLightDir.x;
    position[1] = -pScene->m_vLightDir.y;
    position[2] = -pScene->m_vLightDir.z;
  }
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
}

bool CGLRenderer::SetGroupLook(CMeshInst* pInst, const CFaceGroup& group, bool* pbOpaque) {
  CMesh* pMesh = pInst->m_pMesh;
  const CMaterial* pMat = group.m_pMaterial ? group.m_pMaterial : pMesh->GetMaterial(0);
  const int32_t nKey = pMat && m_bTextures ? pMat->m_nTextureID : -1;
  bool bTextureOpaque = true;
  if (nKey == -1) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
    uint32_t nName = 0;
    if (m_Textures.Find(static_cast<uint32_t>(nKey), nName) && nName != m_nBoundTexture) {
      glBindTexture(GL_TEXTURE_2D, nName);
      m_nBoundTexture = nName;
    }
    // A texture without an alpha channel gives every texel alpha 1.
    GLint nAlphaBits = 1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &nAlphaBits);
    bTextureOpaque = nAlphaBits == 0;
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter(pMat->m_nMagFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(pMat->m_nMinFilter));
    if (m_bAnisotropicFiltering && m_fMaxAnisotropy > 0.0f)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, m_fMaxAnisotropy);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(pMat->m_nWrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(pMat->m_nWrap));
  }
  if (pMat) glColor4fv(pMat->m_Color.Data());
  const CMaterial* pLook = pMesh->GetMaterialCount() == 1 ? &pInst->m_Material : pMat;
  if (pbOpaque) {
    // The fragments' alpha is the texel's times the lit diffuse alpha (the colour's unlit).
    const CMaterial* pAlphaFrom = m_bLighting ? pLook : pMat;
    *pbOpaque = bTextureOpaque && pAlphaFrom &&
                (m_bLighting ? pAlphaFrom->m_Diffuse.a : pAlphaFrom->m_Color.a) >= 1.0f;
  }
  if (pLook) {
    glMaterialfv(GL_FRONT, GL_SPECULAR, pLook->m_Specular.Data());
    glMaterialf(GL_FRONT, GL_SHININESS, std::clamp(pLook->m_fPower, 0.0f, 128.0f));
    glMaterialfv(GL_FRONT, GL_DIFFUSE, pLook->m_Diffuse.Data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, pLook->m_Ambient.Data());
    glMaterialfv(GL_FRONT, GL_EMISSION, pLook->m_Emissive.Data());
  }
  return nKey != -1;
}

void CGLRenderer::SendGroupGeometry(CMeshInst* pInst, const CFaceGroup& group, bool bRecording) {
  CMesh* pMesh = pInst->m_pMesh;
  const int32_t nFrameA = pInst->m_nFrameA, nFrameB = pInst->m_nFrameB;
  CFrameData* pA = pMesh->GetFrame(nFrameA);
  CFrameData* pB = pMesh->GetFrame(nFrameB);
  if (!pB) pB = pA;
  if (!pA) pA = pB;
  if (!pB) return;
  const bool bBlend = nFrameA != nFrameB;
  const float t = pInst->m_fFrameBlend;
  const int32_t nVerts = std::min(pA->GetPositionCount(), pB->GetPositionCount());
  const int32_t nNormals = std::min(pA->GetNormalCount(), pB->GetNormalCount());
  const int32_t nTex = static_cast<int32_t>(pMesh->m_pTexCoords.size());
  const int32_t nFaces = static_cast<int32_t>(pMesh->m_pFaces.size());
  // Texture coordinates go along whether the group is drawn textured or not (they change
  // nothing untextured), so that a recorded list serves every later look of the group.
  if (m_bVertexArrays && !bRecording && SendGroupArrays(pInst, group, *pA, *pB)) return;
  glBegin(GL_TRIANGLES);
  for (int32_t f : group.m_anFaces) {
    if (f < 0 || f >= nFaces) continue;
    const CFace& face = pMesh->m_pFaces[static_cast<size_t>(f)];
    for (int c = 0; c < 3; ++c) {
      const int32_t v = face.m_anVertex[c], n = face.m_anNormal[c], tc = face.m_anTexCoord[c];
      if (v < 0 || v >= nVerts) continue;
      if (n >= 0 && n < nNormals) {
        const CVector3f& nb = pB->m_pNormals[static_cast<size_t>(n)];
        if (bBlend) {
          const CVector3f nn = pA->m_pNormals[static_cast<size_t>(n)] * (1.0f - t) + nb * t;
          glNormal3f(nn.x, nn.y, nn.z);
        } else {
          glNormal3f(nb.x, nb.y, nb.z);
        }
      }
      if (tc >= 0 && tc < nTex)
        glTexCoord2f(pMesh->m_pTexCoords[static_cast<size_t>(tc)].x,
                     pMesh->m_pTexCoords[static_cast<size_t>(tc)].y);
      const CVector3f& vb = pB->m_pVertices[static_cast<size_t>(v)];
      if (bBlend) {
        const CVector3f vv = vb * t + pA->m_pVertices[static_cast<size_t>(v)] * (1.0f - t);
        glVertex3f(vv.x, vv.y, vv.z);
      } else {
        glVertex3f(vb.x, vb.y, vb.z);
      }
    }
  }
  glEnd();
}

bool CGLRenderer::SendGroupArrays(CMeshInst* pInst, const CFaceGroup& group, const CFrameData& a,
                                  const CFrameData& b) {
  const CMesh* pMesh = pInst->m_pMesh;
  const bool bBlend = pInst->m_nFrameA != pInst->m_nFrameB;
  const float t = pInst->m_fFrameBlend;
  const int32_t nVerts = std::min(a.GetPositionCount(), b.GetPositionCount());
  const int32_t nNormals = std::min(a.GetNormalCount(), b.GetNormalCount());
  const int32_t nTex = static_cast<int32_t>(pMesh->m_pTexCoords.size());
  const int32_t nFaces = static_cast<int32_t>(pMesh->m_pFaces.size());
  std::vector<float>& out = m_aGroupVertices;
  out.clear();
  // Only a group whose every corner has its position, normal and texture coordinates: a corner
  // without one takes the one before it, which the triangles one call at a time give as they go.
  for (int32_t f : group.m_anFaces) {
    if (f < 0 || f >= nFaces) return false;
    const CFace& face = pMesh->m_pFaces[static_cast<size_t>(f)];
    for (int c = 0; c < 3; ++c) {
      const int32_t v = face.m_anVertex[c], n = face.m_anNormal[c], tc = face.m_anTexCoord[c];
      if (v < 0 || v >= nVerts || n < 0 || n >= nNormals || tc < 0 || tc >= nTex) return false;
      const CVector2f& uv = pMesh->m_pTexCoords[static_cast<size_t>(tc)];
      // The very sums the corner-by-corner calls send.
      const CVector3f& nb = b.m_pNormals[static_cast<size_t>(n)];
      const CVector3f nn = bBlend ? a.m_pNormals[static_cast<size_t>(n)] * (1.0f - t) + nb * t : nb;
      const CVector3f& vb = b.m_pVertices[static_cast<size_t>(v)];
      const CVector3f vv = bBlend ? vb * t + a.m_pVertices[static_cast<size_t>(v)] * (1.0f - t) : vb;
      out.insert(out.end(), {uv.x, uv.y, nn.x, nn.y, nn.z, vv.x, vv.y, vv.z});
    }
  }
  if (out.empty()) return true;
  glInterleavedArrays(GL_T2F_N3F_V3F, 0, out.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(out.size() / 8));
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // The current normal and texture coordinates the last corner's calls would leave.
  const float* pLast = out.data() + out.size() - 8;
  glTexCoord2f(pLast[0], pLast[1]);
  glNormal3f(pLast[2], pLast[3], pLast[4]);
  ++m_nArrayGroups;
  return true;
}

CGLRenderer::CInstGeometry* CGLRenderer::FindInstGeometry(CMeshInst* pInst, bool* pbRecord) {
  *pbRecord = false;
  const CMesh* pMesh = pInst->m_pMesh;
  const int32_t nGroups = static_cast<int32_t>(pMesh->m_aFaceGroups.size());
  auto it = m_DisplayLists.find(pInst->m_nID);
  if (it != m_DisplayLists.end() &&
      (it->second.nStamp != pMesh->m_nGeometryStamp || it->second.nLists != nGroups)) {
    // The mesh was built anew (or another mesh came under the id): the lists are stale.
    glDeleteLists(it->second.nFirstList, it->second.nLists);
    m_DisplayLists.erase(it);
    it = m_DisplayLists.end();
  }
  if (it != m_DisplayLists.end()) return &it->second;
  if (nGroups == 0) return nullptr;
  const GLuint nFirst = glGenLists(nGroups);
  if (nFirst == 0) return nullptr;
  *pbRecord = true;
  return &m_DisplayLists
              .emplace(pInst->m_nID, CInstGeometry{pMesh->m_nGeometryStamp, nFirst, nGroups})
              .first->second;
}

void CGLRenderer::SetOpaqueWrites(bool bOpaque) {
  if (bOpaque == m_bOpaqueWrites) return;
  m_bOpaqueWrites = bOpaque;
  if (bOpaque) {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
  }
}

void CGLRenderer::ReleaseMeshInstGeometry(int nInstID) {
  auto it = m_DisplayLists.find(nInstID);
  if (it == m_DisplayLists.end()) return;
  if (m_hGLRC) glDeleteLists(it->second.nFirstList, it->second.nLists);
  m_DisplayLists.erase(it);
}

int CGLRenderer::SkyFloorRow(C3DScene* pScene) {
  if (!pScene || pScene->m_nType != SCENE_TYPE_3D_SCROLL || m_nWidth <= 0 || m_nHeight <= 0)
    return 0;
  auto* pScroll = static_cast<C3DScrollScene*>(pScene);
  CVector3f lo, hi;
  if (!pScroll->GetClosedRim(lo, hi)) return 0;
  // The eye above the ground (the camera keeps it so) and above the floor rectangle.
  const CVector3f& eye = pScene->m_Camera.m_vEye;
  const bool bOverField = eye.x > lo.x && eye.x < hi.x && eye.z > lo.z && eye.z < hi.z;
  if (!(eye.y > lo.y)) return 0;
  if (bOverField && !(eye.y > hi.y)) {
    const CPoint2i under(static_cast<int32_t>(eye.x), static_cast<int32_t>(eye.z));
    if (!(eye.y > pScroll->GetAltitudeAt(under))) return 0;
  }
  GLdouble mv[16], pr[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  // The floor rectangle in clip space, cut to the depth range drawn (-w <= z <= w).
  std::vector<std::array<double, 4>> poly;
  for (const auto& [x, z] : {std::pair{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}}) {
    double e[4], c[4];
    for (int r = 0; r < 4; ++r) e[r] = mv[r] * x + mv[4 + r] * lo.y + mv[8 + r] * z + mv[12 + r];
    for (int r = 0; r < 4; ++r)
      c[r] = pr[r] * e[0] + pr[4 + r] * e[1] + pr[8 + r] * e[2] + pr[12 + r] * e[3];
    poly.push_back({c[0], c[1], c[2], c[3]});
  }
  for (const double side : {1.0, -1.0}) {
    std::vector<std::array<double, 4>> kept;
    for (size_t i = 0; i < poly.size(); ++i) {
      const auto& p = poly[i];
      const auto& q = poly[(i + 1) % poly.size()];
      const double dp = p[3] + side * p[2], dq = q[3] + side * q[2];
      if (dp >= 0) kept.push_back(p);
      if ((dp >= 0) != (dq >= 0)) {
        const double t = dp / (dp - dq);
        std::array<double, 4> m;
        for (int k = 0; k < 4; ++k) m[k] = p[k] + t * (q[k] - p[k]);
        kept.push_back(m);
      }
    }
    poly.swap(kept);
  }
  if (poly.size() < 3) return 0;
  // Drawn, it is a convex polygon of the window; each pixel inside it shows the ground or a
  // skirt. A row lies wholly inside where both its ends do: the rows from the bottom up to the
  // lowest top of the polygon's spans over the window's left and right edges.
  std::vector<std::array<double, 2>> win;
  for (const auto& c : poly) {
    if (!(c[3] > 1e-9)) return 0;
    win.push_back({(c[0] / c[3] + 1.0) * 0.5 * m_nWidth, (c[1] / c[3] + 1.0) * 0.5 * m_nHeight});
  }
  double top = std::numeric_limits<double>::infinity();
  for (const double xEdge : {0.0, static_cast<double>(m_nWidth)}) {
    double y0 = std::numeric_limits<double>::infinity(), y1 = -y0;
    for (size_t i = 0; i < win.size(); ++i) {
      const auto& p = win[i];
      const auto& q = win[(i + 1) % win.size()];
      if ((p[0] - xEdge) * (q[0] - xEdge) > 0 || p[0] == q[0]) continue;
      const double y = p[1] + (xEdge - p[0]) / (q[0] - p[0]) * (q[1] - p[1]);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    if (!(y0 <= 0.0)) return 0;  // the bottom row is not covered at this end
    top = std::min(top, y1);
  }
  // Whole rows, two below the top for the rasteriser's rounding.
  if (!(top > 3.0)) return 0;
  return std::min(static_cast<int>(std::floor(top)) - 2, m_nHeight);
}

void CGLRenderer::DrawMeshInst(CMeshInst* pInst, const CPlane3f* pPlanes) {
  if (!pInst || !pInst->m_pMesh) return;
  if (IsMeshInstCulled(pInst, pPlanes)) return;
  glPushMatrix();
  glTranslatef(pInst->m_vPosition.x, pInst->m_vPosition.y, pInst->m_vPosition.z);
  float fAngle = 0.0f;
  CVector3f axis;
  pInst->m_qOrientation.ToAngleAxis(fAngle, axis);
  glRotatef(fAngle * 180.0f / 3.14159265f, axis.x, axis.y, axis.z);
  const bool bBlend = pInst->m_nFrameA != pInst->m_nFrameB;
  if (pInst->m_fScale != 1.0f) {
    glScalef(pInst->m_fScale, pInst->m_fScale, pInst->m_fScale);
    glEnable(GL_NORMALIZE);
  } else if (bBlend) {
    glEnable(GL_NORMALIZE);
  }
  if (pInst->m_bGroundPatch) {
    // A patch shares the terrain's depth where it copies its faces: pulled one step (and more
    // on slopes) towards the eye, it wins over the ground in whichever order the two are drawn.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
  }
  // A static instance's geometry is kept in display lists, one per material group; texture,
  // colour and material are set on every draw, so a changed look shows at once.
  bool bRecord = false;
  CInstGeometry* pLists =
      !bBlend && pInst->m_bStatic && m_bDisplayLists ? FindInstGeometry(pInst, &bRecord) : nullptr;
  GLuint nList = pLists ? pLists->nFirstList : 0;
  for (const CFaceGroup& group : pInst->m_pMesh->m_aFaceGroups) {
    bool bOpaque = false;
    const bool bTextured = SetGroupLook(pInst, group, m_bOpaquePass ? &bOpaque : nullptr);
    if (m_bOpaquePass) SetOpaqueWrites(bOpaque);
    if (!pLists) {
      SendGroupGeometry(pInst, group, false);
    } else if (bRecord) {
      glNewList(nList, GL_COMPILE_AND_EXECUTE);
      SendGroupGeometry(pInst, group, true);
      glEndList();
    } else {
      glCallList(nList);
    }
    ++nList;
    if (bTextured) {
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_NORMALIZE);
    }
  }
  if (pInst->m_bGroundPatch) glDisable(GL_POLYGON_OFFSET_FILL);
  glPopMatrix();
}

// ---- billboards ----
//
// Billboards are drawn in batches: the corners of each quad are turned and placed on the
// processor and gathered until the texture, its filtering or the material changes; each batch
// is one array of quads. The turn of a billboard (its own orientation's angles, the y angle less
// the camera heading, about the axes it turns about) is worked out once and shared by the
// billboards after it that have the same orientation and axes, as men of one sheet do.

namespace {

// A 3 x 3 matrix, row by row.
struct Turn3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The matrix of glRotatef(angle, axis) for a unit axis along x (0), y (1) or z (2).
Turn3 AxisRotation(int nAxis, double dRadians) {
  const float c = static_cast<float>(std::cos(dRadians)),
              s = static_cast<float>(std::sin(dRadians));
  Turn3 r;
  const int a = (nAxis + 1) % 3, b = (nAxis + 2) % 3;
  r.m[a][a] = c;
  r.m[a][b] = -s;
  r.m[b][a] = s;
  r.m[b][b] = c;
  return r;
}

// What a billboard's material sets before it is drawn: shininess, then the specular, diffuse,
// ambient and emission colours, then the drawing colour. With the colour flag set, the colour
// factor (the billboard's tint and opacity) multiplies the four lit colours, alpha too: lit, GL
// draws with the material and not with the drawing colour, so a fallen unit's darkening and an
// unseen enemy's opacity reach the picture only through them.
void MakeBillboardLook(const CMaterial& mat, float (&look)[21]) {
  look[0] = std::clamp(mat.m_fPower, 0.0f, 128.0f);
  std::memcpy(look + 1, mat.m_Specular.Data(), 4 * sizeof(float));
  std::memcpy(look + 5, mat.m_Diffuse.Data(), 4 * sizeof(float));
  std::memcpy(look + 9, mat.m_Ambient.Data(), 4 * sizeof(float));
  std::memcpy(look + 13, mat.m_Emissive.Data(), 4 * sizeof(float));
  std::memcpy(look + 17, mat.m_Color.Data(), 4 * sizeof(float));
  if (!mat.m_bFlag) return;
  for (int k = 1; k < 17; ++k) look[k] *= look[17 + (k - 1) % 4];
}

Turn3 operator*(const Turn3& l, const Turn3& r) {
  Turn3 t;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      t.m[i][j] = l.m[i][0] * r.m[0][j] + l.m[i][1] * r.m[1][j] + l.m[i][2] * r.m[2][j];
  return t;
}

}  // namespace

void CGLRenderer::SetBillboardTextureParams(uint32_t nName, const CBillboardTexParams& params) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter(params.nMag));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(params.nMin));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(params.nWrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(params.nWrap));
  m_BillboardTexParams[nName] = params;
}

void CGLRenderer::SetBillboardTextureDefaults(uint32_t nName) {
  // Made with the filtering and wrap of a billboard's default material; a billboard asking for
  // others changes them when it is drawn.
  const CMaterial defaults;
  SetBillboardTextureParams(nName,
                            {defaults.m_nMagFilter, defaults.m_nMinFilter, defaults.m_nWrap});
  if (m_bAnisotropicFiltering && m_fMaxAnisotropy > 0.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, m_fMaxAnisotropy);
}

void CGLRenderer::BeginBillboards(COrientation cameraHeading) {
  m_dBillboardHeading = cameraHeading.GetHeading() * 3.14159265358979323846 / 180.0;
  m_bBillboardLook = false;
  m_bBillboardTurn = false;
  m_bBillboardTexture = false;
  m_aBillboardVertices.clear();
  glEnable(GL_TEXTURE_2D);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CGLRenderer::FlushBillboards() {
  if (m_aBillboardVertices.empty()) return;
  // Texture coordinates, normal and position per corner, four corners per billboard.
  ++m_nBillboardBatches;
  glInterleavedArrays(GL_T2F_N3F_V3F, 0, m_aBillboardVertices.data());
  glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_aBillboardVertices.size() / 8));
  m_aBillboardVertices.clear();
}

void CGLRenderer::EndBillboards() {
  FlushBillboards();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_NORMALIZE);
}

void CGLRenderer::AddBillboard(const CBillboard* pBillboard, const float* pCorners) {
  if (!pBillboard || !pBillboard->m_pAtlas) return;
  const CBillboardAtlas* pAtlas = pBillboard->m_pAtlas;
  const CRect2i* pCell = pAtlas->GetCellRect(pBillboard->m_nRow, pBillboard->m_nColumn);
  const CBillboardTexRect* pTex = pAtlas->GetCellTexRect(pBillboard->m_nRow, pBillboard->m_nColumn);
  if (!pCell || !pTex) return;
  const CMaterial& mat = pBillboard->m_Material;

  // State: texture, its filtering, material; a change ends the batch first. The billboard
  // before this one most often had the same texture key and codes: then nothing is looked up.
  const int32_t nKey = pBillboard->GetTextureKey();
  const CBillboardTexParams params{mat.m_nMagFilter, mat.m_nMinFilter, mat.m_nWrap};
  if (!m_bBillboardTexture || nKey != m_nBillboardKey || !(params == m_BillboardParams)) {
    uint32_t nName = m_nBoundTexture;
    const bool bFound = m_Textures.Find(static_cast<uint32_t>(nKey), nName);
    if (!bFound) {
      LogMessage(LOG_ERROR, "Error in GLRenderer::Render - couldn't find texname\n");
      nName = m_nBoundTexture;  // drawn with the texture bound before
    }
    if (nName != m_nBoundTexture) {
      FlushBillboards();
      glBindTexture(GL_TEXTURE_2D, nName);
      m_nBoundTexture = nName;
    }
    if (nName != 0) {
      auto it = m_BillboardTexParams.find(nName);
      if (it == m_BillboardTexParams.end() || !(it->second == params)) {
        FlushBillboards();
        SetBillboardTextureParams(nName, params);
      }
    }
    // A key without texture is looked up (and logged) again for each billboard.
    m_bBillboardTexture = bFound;
    m_nBillboardKey = nKey;
    m_BillboardParams = params;
  }
  float look[21];
  MakeBillboardLook(mat, look);
  if (!m_bBillboardLook || std::memcmp(look, m_afBillboardLook, sizeof look) != 0) {
    FlushBillboards();
    glMaterialf(GL_FRONT, GL_SHININESS, look[0]);
    glMaterialfv(GL_FRONT, GL_SPECULAR, look + 1);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, look + 5);
    glMaterialfv(GL_FRONT, GL_AMBIENT, look + 9);
    glMaterialfv(GL_FRONT, GL_EMISSION, look + 13);
    glColor4fv(look + 17);
    std::memcpy(m_afBillboardLook, look, sizeof look);
    m_bBillboardLook = true;
  }

  if (pCorners) {
    m_aBillboardVertices.insert(m_aBillboardVertices.end(), pCorners, pCorners + kBillboardCornerFloats);
    return;
  }
  float corners[4][8];
  BillboardCorners(pBillboard, pCell, pTex, corners);
  for (const auto& c : corners) m_aBillboardVertices.insert(m_aBillboardVertices.end(), c, c + 8);
}

void CGLRenderer::BillboardCorners(const CBillboard* pBillboard, const CRect2i* pCell,
                                   const CBillboardTexRect* pTex, float (&out)[4][8]) {
  const CBillboardAtlas* pAtlas = pBillboard->m_pAtlas;
  // The turn: rotations about x, then y, then z of the orientation's angles, y less the heading.
  const CQuaternion& q = pBillboard->m_qOrientation;
  if (!m_bBillboardTurn || q.x != m_qBillboardTurn.x || q.y != m_qBillboardTurn.y ||
      q.z != m_qBillboardTurn.z || q.w != m_qBillboardTurn.w ||
      pBillboard->m_nRotationAxes != m_nBillboardTurnAxes) {
    float fx = 0.0f, fy = 0.0f, fz = 0.0f;
    q.ToRotationMatrix().ToEulerAnglesXYZ(fx, fy, fz);
    const double angles[3] = {fx, fy - m_dBillboardHeading, fz};
    Turn3 turn;
    for (int axis = 0; axis < 3; ++axis) {
      if (!(pBillboard->m_nRotationAxes & (1 << axis))) continue;
      // As glRotatef takes it: degrees in single precision.
      const float fDegrees = static_cast<float>(angles[axis] * (180.0 / 3.14159265358979323846));
      turn = turn *
             AxisRotation(axis, static_cast<double>(fDegrees) * (3.14159265358979323846 / 180.0));
    }
    std::memcpy(m_afBillboardTurn, turn.m, sizeof turn.m);
    m_qBillboardTurn = q;
    m_nBillboardTurnAxes = pBillboard->m_nRotationAxes;
    m_bBillboardTurn = true;
  }
  const float(&m)[3][3] = m_afBillboardTurn;

  // The quad in the billboard's x-y plane (y up, t below b), scaled, turned and placed.
  float l = static_cast<float>(pCell->m_nLeft + pAtlas->m_ptOriginOffset.m_nX);
  float r = static_cast<float>(pCell->m_nRight + pAtlas->m_ptOriginOffset.m_nX);
  const float t = static_cast<float>(pCell->m_nTop + pAtlas->m_ptOriginOffset.m_nY);
  const float b = static_cast<float>(pCell->m_nBottom + pAtlas->m_ptOriginOffset.m_nY);
  float ul = pTex->m_fLeft, ur = pTex->m_fRight;
  if (pBillboard->m_bMirrored) {
    const float nl = -r, nr = -l;
    l = nl;
    r = nr;
    std::swap(ul, ur);
  }
  float sx = 1.0f, sy = 1.0f;
  if (pBillboard->m_fScaleX != 1.0f) {
    sx = sy = pBillboard->m_fScaleX;
  } else if (pBillboard->m_fScaleY != 1.0f || pBillboard->m_fScaleZ != 1.0f) {
    sx = pBillboard->m_fScaleY;
    sy = pBillboard->m_fScaleZ;
  }
  // The normal (0, 0, -1) turned; scaling keeps its direction.
  const float n[3] = {-m[0][2], -m[1][2], -m[2][2]};
  const CVector3f& p = pBillboard->m_vPosition;
  // Clockwise seen from the side the turn points at the camera, from the top right corner (so
  // the quad is split along the diagonal from top right to bottom left); the picture's top row
  // at the top.
  const float corners[4][4] = {{r, b, ur, pTex->m_fTop},
                               {r, t, ur, pTex->m_fBottom},
                               {l, t, ul, pTex->m_fBottom},
                               {l, b, ul, pTex->m_fTop}};
  for (int k = 0; k < 4; ++k) {
    const float(&c)[4] = corners[k];
    const float x = c[0] * sx, y = c[1] * sy;
    const float v[8] = {c[2], c[3], n[0], n[1], n[2], p.x + m[0][0] * x + m[0][1] * y,
                        p.y + m[1][0] * x + m[1][1] * y, p.z + m[2][0] * x + m[2][1] * y};
    std::memcpy(out[k], v, sizeof v);
  }
}

// ---- billboards in batches of one look ----
//
// The billboards come depth-sorted, and neighbours in that order often differ in texture (the
// figures of different sheets, one per unit type and team colour, stand mixed in depth), which
// would end a batch at almost every billboard. They are regrouped by COverlapBatches: those whose
// pixels cannot meet (no shared cell of its screen grid) may be drawn in any order, those that
// may meet keep theirs, so the picture is the same.

bool CGLRenderer::OrderBillboardsInBatches(CBillboard* const* apBillboards, int32_t nCount) {
  m_aBillboardOrder.clear();
  if (nCount <= 1) return false;
  GLfloat proj[16], model[16];
  glGetFloatv(GL_PROJECTION_MATRIX, proj);
  glGetFloatv(GL_MODELVIEW_MATRIX, model);
  float mvp[16];  // column after column, as GL keeps them
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += proj[k * 4 + r] * model[c * 4 + k];
      mvp[c * 4 + r] = sum;
    }
  if (m_nWidth <= 0 || m_nHeight <= 0) return false;
  m_BillboardBatches.Begin(m_nWidth, m_nHeight);
  m_LookIds.clear();
  m_aBatchedBillboards.clear();
  m_aBatchedCorners.clear();
  int nLook = -1;
  int32_t nLookKey = 0;
  SBillboardLook prevLook;
  for (int32_t i = 0; i < nCount; ++i) {
    CBillboard* pBillboard = apBillboards[i];
    if (!pBillboard || !pBillboard->m_pAtlas) continue;  // draws nothing
    const CBillboardAtlas* pAtlas = pBillboard->m_pAtlas;
    const CRect2i* pCell = pAtlas->GetCellRect(pBillboard->m_nRow, pBillboard->m_nColumn);
    const CBillboardTexRect* pTex = pAtlas->GetCellTexRect(pBillboard->m_nRow, pBillboard->m_nColumn);
    if (!pCell || !pTex) continue;
    // The look: what AddBillboard binds and sets. A key without a texture is drawn with the
    // texture bound before it, which depends on the order: then the order stays as it is.
    SBillboardLook look;
    const CMaterial& mat = pBillboard->m_Material;
    const int32_t nKey = pBillboard->GetTextureKey();
    look.params = {mat.m_nMagFilter, mat.m_nMinFilter, mat.m_nWrap};
    MakeBillboardLook(mat, look.afLook);
    // Men of one unit come one after another: the look of the billboard before, when it is this
    // one's, is not looked up again.
    if (nLook < 0 || nKey != nLookKey || !(look.params == prevLook.params) ||
        std::memcmp(look.afLook, prevLook.afLook, sizeof look.afLook) != 0) {
      if (!m_Textures.Find(static_cast<uint32_t>(nKey), look.nName)) return false;
      nLook = m_LookIds.emplace(look, static_cast<int>(m_LookIds.size())).first->second;
      nLookKey = nKey;
      prevLook = look;
    }
    m_aBatchedBillboards.push_back(pBillboard);
    // The screen box of the quad: its corners projected; a corner at or behind the eye may
    // reach anywhere.
    // Kept for the draw: a billboard's corners are the same whenever they are worked out.
    float corners[4][8];
    BillboardCorners(pBillboard, pCell, pTex, corners);
    m_aBatchedCorners.insert(m_aBatchedCorners.end(), &corners[0][0], &corners[0][0] + kBillboardCornerFloats);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool bAnywhere = false;
    for (const auto& v : corners) {
      const float x = v[5], y = v[6], z = v[7];
      const float cx = mvp[0] * x + mvp[4] * y + mvp[8] * z + mvp[12];
      const float cy = mvp[1] * x + mvp[5] * y + mvp[9] * z + mvp[13];
      const float cw = mvp[3] * x + mvp[7] * y + mvp[11] * z + mvp[15];
      if (!(cw > 1e-3f)) {
        bAnywhere = true;
        break;
      }
      const float sx = (cx / cw * 0.5f + 0.5f) * static_cast<float>(m_nWidth);
      const float sy = (cy / cw * 0.5f + 0.5f) * static_cast<float>(m_nHeight);
      x0 = std::min(x0, sx);
      x1 = std::max(x1, sx);
      y0 = std::min(y0, sy);
      y1 = std::max(y1, sy);
    }
    if (bAnywhere)
      m_BillboardBatches.AddAnywhere(nLook);
    else
      m_BillboardBatches.Add(nLook, x0, y0, x1, y1);
  }
  for (const int k : m_BillboardBatches.Order()) m_aBillboardOrder.push_back(k);
  return true;
}

void CGLRenderer::DrawBillboards(CBillboard* pBillboard, COrientation cameraHeading) {
  if (!pBillboard || !pBillboard->m_pAtlas) return;
  BeginBillboards(cameraHeading);
  AddBillboard(pBillboard);
  EndBillboards();
}

// The occlusion query entry points (core since GL 1.5), which the system's GL library exports
// whether or not the headers declared them.
extern "C" {
GLAPI void APIENTRY glGenQueries(GLsizei n, GLuint* ids);
GLAPI void APIENTRY glBeginQuery(GLenum target, GLuint id);
GLAPI void APIENTRY glEndQuery(GLenum target);
GLAPI void APIENTRY glGetQueryObjectuiv(GLuint id, GLenum pname, GLuint* params);
}

namespace {
double MonotonicMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void CGLRenderer::BeginPassMeasure() {
  if (!m_pPassStats) return;
  if (!m_nPassQuery) glGenQueries(1, &m_nPassQuery);
  glFinish();
  m_dPassStartMs = MonotonicMs();
  glBeginQuery(GL_SAMPLES_PASSED, m_nPassQuery);
}

void CGLRenderer::EndPassMeasure(ERenderPass ePass) {
  if (!m_pPassStats) return;
  glEndQuery(GL_SAMPLES_PASSED);
  glFinish();
  m_pPassStats->adMs[ePass] += MonotonicMs() - m_dPassStartMs;
  GLuint nSamples = 0;
  glGetQueryObjectuiv(m_nPassQuery, GL_QUERY_RESULT, &nSamples);
  m_pPassStats->anPixels[ePass] += nSamples;
}

HRESULT CGLRenderer::Render(C3DScene* pScene) {
  if (!pScene || !m_hGLRC) return E_FAIL;
  if (m_pPassStats) ++m_pPassStats->nFrames;
  const uint32_t dwStart = plat::GetTime();
  glViewport(0, 0, m_nWidth, m_nHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(m_dFieldOfView, m_nHeight > 0 ? static_cast<double>(m_nWidth) / m_nHeight : 1.0,
                 kNearPlane, kFarPlane);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Every mesh of the 3D pass (the mesh files, the terrain, the skirts, the sky box, the ground
  // patches and the billboards) is wound clockwise seen from the side that shows.
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  ClearScreen(0);
  HideFieldUnderOverlay(pScene);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  SetLookAtVec(&pScene->m_Camera.m_vEye, &pScene->m_Camera.m_vTarget, &pScene->m_Camera.m_vUp);
  CPlane3f planes[FRUSTUM_PLANE_COUNT];
  GetViewFrustum(planes);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glAlphaFunc(GL_GREATER, 0.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (m_bFog) {
    SetFog(pScene);
    glEnable(GL_FOG);
  }
  if (m_bLighting) {
    SetLights(pScene, false);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  }
  MergeInInstanceOrder(pScene->m_DynamicInsts0, pScene->m_StaticInsts0, m_aDrawOrder);
  if (m_bGroundFirst)
    std::stable_partition(m_aDrawOrder.begin(), m_aDrawOrder.end(),
                          [](const CMeshInst* p) { return p->m_bPickable; });
  bool bGroundSent = false;
  m_nArrayGroups = 0;
  m_nSkyFloorRow = m_bSkyAboveRim ? SkyFloorRow(pScene) : 0;
  m_bOpaquePass = m_bOpaqueWritesSkipBlending;
  // Measured by runs of instances of one pass: finishing every instance apart would add the
  // rasteriser's start and stop to each of a battle's hundreds of pieces.
  ERenderPass eMeasured = RENDER_PASS_COUNT;
  for (CMeshInst* pInst : m_aDrawOrder) {
    if (pInst->m_bPulsing) pInst->UpdatePulse();
    if (m_bGroundFirst && !bGroundSent && !pInst->m_bPickable) {
      // The ground is sent: filled while the rest of the pass is sent.
      bGroundSent = true;
      if (m_bFlushAfterOpaquePass) glFlush();
    }
    if (!pInst->m_bVisible) continue;
    if (m_pPassStats) {
      const ERenderPass ePass = m_pPassStats->pfnOpaquePassOf
                                    ? m_pPassStats->pfnOpaquePassOf(pInst)
                                    : RENDER_PASS_OBJECTS;
      if (ePass != eMeasured) {
        if (eMeasured != RENDER_PASS_COUNT) EndPassMeasure(eMeasured);
        BeginPassMeasure();
        eMeasured = ePass;
      }
    }
    const bool bCutSky = pInst->m_bSkyBox && m_nSkyFloorRow > 0;
    if (bCutSky) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, m_nSkyFloorRow, m_nWidth, m_nHeight - m_nSkyFloorRow);
    }
    DrawMeshInst(pInst, planes);
    if (bCutSky) glDisable(GL_SCISSOR_TEST);
  }
  if (eMeasured != RENDER_PASS_COUNT) EndPassMeasure(eMeasured);
  // A rasteriser on the processor fills nothing until the frame is flushed: sent now, the opaque
  // pass (most of the frame's pixels) is filled while the rest of the frame is still being sent.
  if (m_bFlushAfterOpaquePass) glFlush();
  if (m_bOpaquePass) SetOpaqueWrites(false);
  m_bOpaquePass = false;
  glDepthMask(GL_FALSE);
  BeginPassMeasure();
  MergeInInstanceOrder(pScene->m_DynamicInsts1, pScene->m_StaticInsts1, m_aDrawOrder);
  for (CMeshInst* pInst : m_aDrawOrder)
    if (pInst->m_bVisible) DrawMeshInst(pInst, planes);
  EndPassMeasure(RENDER_PASS_BLENDED);
  BeginPassMeasure();
  pScene->CullBillboards(planes);
  if (m_bSortBillboardsByDepth) {
    pScene->SortBillboardsByDepth();
  } else {
    glDepthMask(GL_TRUE);
    pScene->SortBillboards();
    glAlphaFunc(GL_GREATER, 0.25f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (m_bLighting) SetLights(pScene, true);
  const COrientation heading =
      pScene->m_nType == SCENE_TYPE_3D_SCROLL ? pScene->GetCameraHeading() : COrientation();
  CBillboard* const* apBillboards = pScene->GetBillboardRenderArray();
  const int32_t nBillboards = pScene->GetBillboardRenderCount();
  BeginBillboards(heading);
  m_nBillboardBatches = 0;
  if (m_bBillboardBatchesByOverlap && OrderBillboardsInBatches(apBillboards, nBillboards)) {
    for (const int k : m_aBillboardOrder)
      AddBillboard(m_aBatchedBillboards[static_cast<size_t>(k)],
                   &m_aBatchedCorners[static_cast<size_t>(k) * kBillboardCornerFloats]);
  } else {
    for (int32_t i = 0; i < nBillboards; ++i) AddBillboard(apBillboards[i]);
  }
  EndBillboards();
  EndPassMeasure(RENDER_PASS_BILLBOARDS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
  if (m_bFog) glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  if (pScene->m_nType == SCENE_TYPE_3D_SCROLL) {
    auto* pScroll = static_cast<C3DScrollScene*>(pScene);
    const CVector3f& a = pScroll->m_vDebugRayStart;
    const CVector3f& b = pScroll->m_vDebugRayEnd;
    if (a != b) {
      glDisable(GL_TEXTURE_2D);
      glColor3f(1, 0, 0);
      glLineWidth(1.0f);
      glBegin(GL_LINES);
      glVertex3f(a.x, a.y, a.z);
      glVertex3f(b.x, b.y, b.z);
      glEnd();
      glColor3f(0.6f, 0, 0);
      glPointSize(4.0f);
      glBegin(GL_POINTS);
      glVertex3f(a.x, a.y, a.z);
      glEnd();
    }
  }
  BeginPassMeasure();
  RenderOrthoInnerLoop(pScene);
  EndPassMeasure(RENDER_PASS_OVERLAY);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  m_dwRenderTime = plat::GetTime() - dwStart;
  return S_OK;
}

int CGLRenderer::DrawGlyph(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha) {
  if (!m_b2DFrame) return DrawGlyphInFrame(pFont, x, y, wch, fAlpha);
  return CRenderer::DrawGlyph(pFont, x, y, wch, fAlpha);
}
