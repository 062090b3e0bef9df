#include "engine2d/render/GLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/Log.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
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

// Mipmaps of the bound texture from tightly packed BGR or BGRA pixels: compressed when asked,
// and again uncompressed when the driver did not compress them.
void BuildMipmaps(const uint8_t* pPixels, int w, int h, bool bAlpha, bool bCompress) {
  const GLenum format = bAlpha ? GL_BGRA_EXT : GL_BGR_EXT;
  if (bCompress) {
    gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat(bAlpha, true), w, h, format, GL_UNSIGNED_BYTE,
                      pPixels);
    if (IsLevelCompressed(0)) return;
    ClearGLErrors();  // a driver without S3TC refused the format
  }
  gluBuild2DMipmaps(GL_TEXTURE_2D, InternalFormat(bAlpha, false), w, h, format, GL_UNSIGNED_BYTE,
                    pPixels);
}

// One level of the bound texture from BGRA pixels, with the same compression rule.
void UploadLevel(int nLevel, const uint8_t* pPixels, int w, int h, bool bCompress) {
  if (bCompress) {
    glTexImage2D(GL_TEXTURE_2D, nLevel, InternalFormat(true, true), w, h, 0, GL_BGRA_EXT,
                 GL_UNSIGNED_BYTE, pPixels);
    if (IsLevelCompressed(nLevel)) return;
    ClearGLErrors();
  }
  glTexImage2D(GL_TEXTURE_2D, nLevel, InternalFormat(true, false), w, h, 0, GL_BGRA_EXT,
               GL_UNSIGNED_BYTE, pPixels);
}

// Mipmaps from a texture picture, first halved in each direction when asked.
void BuildTextureMipmaps(const uint8_t* pPixels, int w, int h, bool bAlpha, bool bHalve,
                         bool bCompress) {
  if (!bHalve) {
    BuildMipmaps(pPixels, w, h, bAlpha, bCompress);
    return;
  }
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<uint8_t> half = ScalePixels(pPixels, w, h, hw, hh, bAlpha);
  BuildMipmaps(half.data(), hw, hh, bAlpha, bCompress);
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
      LogMessage(LOG_ERROR, "Changed Display to %d by %d at %d bpp and %d hz\n", best.width, best.height,
                 best.bitsPerPixel, best.refreshRate);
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
  m_DisplayLists.RemoveAll();
  m_nBoundTexture = 0;
}

// ---- frames ----

HRESULT CGLRenderer::Present() {
  if (!m_hGLRC) return E_FAIL;
  const CMyImage* pBuffer = m_pImageBuffer;
  if (m_b2DFrame && HasPixels(pBuffer) &&
      (pBuffer->m_nFormat == IMGFMT_BGR24 || pBuffer->m_nFormat == IMGFMT_BGRA32)) {
    // Rows of any width are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(-1.0f, 1.0f);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(pBuffer->m_nWidth, pBuffer->m_nHeight,
                 pBuffer->m_nFormat == IMGFMT_BGR24 ? GL_BGR_EXT : GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                 pBuffer->m_pPixels);
  }
  return plat::SwapBuffers(m_hWnd) ? S_OK : E_FAIL;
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
  // The 3D frame itself is drawn by Render once 3D scenes are part of the program.
  return E_NOTIMPL;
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

CVector3f* CGLRenderer::ScreenToWorld(CVector3f* pOut, CPoint2i /*ptScreen*/, double /*dDepth*/,
                                      C3DScene* /*pScene*/) {
  // Unprojects through the camera of the 3D scene (UnprojectScreenPoint) once 3D scenes are part
  // of the program.
  return pOut;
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

void CGLRenderer::End3D() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (GLenum cap : {GL_CULL_FACE, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_BLEND, GL_FOG,
                     GL_SCISSOR_TEST, GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE})
    glDisable(cap);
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
                      !m_bNoTextureCompression);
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
      LogMessage(LOG_PROGRESS, "Unable to load specified texture: (%s,%s)\n", pszPath ? pszPath : "",
                 pszAlphaPath);
    else
      LogMessage(LOG_PROGRESS, "Unable to load specified texture: (%s)\n", pszPath ? pszPath : "");
  }
  CreateTexture(&image, nKey);
  return bLoaded;
}

void CGLRenderer::CreateDetailTexture(const char* pszPath, int nKey) {
  CMyImage image;
  if (!pszPath || FAILED(image.Load(pszPath, false)) || !HasPixels(&image)) {
    LogMessage(LOG_PROGRESS, "Error in CGLRenderer::CreateDetailTexture - loading image '%s' failed\n",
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
  for (;;) {
    std::vector<uint8_t> level = ScalePixels(temp.m_pPixels, w0, h0, w, h, true);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (y == 0 || y == h - 1 || x == 0 || x == w - 1)
          level[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
    const bool bLast = w == 1 && h == 1;
    if (nSkip == 0 || bLast) {
      UploadLevel(nLevel, level.data(), w, h, !m_bNoTextureCompression);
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
  if (CMyImage::GetBPPForImageFormat(pImage->m_nFormat) == 32) {
    // The picture as it is; GLU brings it to a power-of-two size.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pImage->m_nPitch / 4);
    BuildMipmaps(pImage->m_pPixels, pImage->m_nWidth, pImage->m_nHeight, true, bCompress);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return nName;
  }
  const int w = PowerOfTwo(pImage->m_nWidth, 2), h = PowerOfTwo(pImage->m_nHeight, 2);
  CMyImage temp;
  if (!temp.Create(h, w, w * 4, IMGFMT_BGRA32)) return nName;
  const CRect2i rcSrc(0, 0, pImage->m_nWidth, pImage->m_nHeight), rcDest(0, 0, w, h);
  pImage->Draw2(temp.m_pPixels, IMGFMT_BGRA32, temp.m_nPitch, &rcSrc, &rcDest,
                pImage->m_bUsesColorKey ? DRAWSTYLE_COLORKEY : DRAWSTYLE_COPY, nullptr);
  BuildMipmaps(temp.m_pPixels, w, h, true, bCompress);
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
  BuildTextureMipmaps(temp.m_pPixels, w, h, true, !m_bFullSizeTextures, !m_bNoTextureCompression);
  return nName;
}

void CGLRenderer::CreateBillboardTextures(CBillboardAtlas* pAtlas, CMyImage* pAtlasImage) {
  if (!pAtlas || !pAtlasImage) return;
  // Each cell of the atlas (its key, its texture rectangle in the picture) goes through
  // CreateBillboardCellTexture once billboard atlases are part of the program.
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
  if (!m_DisplayLists.m_mapValues.empty()) {
    uint32_t nFirst = UINT32_MAX, nLast = 0;
    for (const auto& [key, list] : m_DisplayLists.m_mapValues) {
      nFirst = std::min(nFirst, list);
      nLast = std::max(nLast, list);
    }
    glDeleteLists(nFirst, static_cast<GLsizei>(nLast - nFirst + 1));
  }
  m_DisplayLists.RemoveAll();
}

// ---- the 3D frame ----
// Meshes, billboards, fog, lights and the overlay of 3D frames are drawn once the 3D engine's
// scenes, meshes and billboards are part of the program; until then a 3D frame draws nothing.

void CGLRenderer::SetFog(C3DScene* /*pScene*/) {}
void CGLRenderer::SetLights(C3DScene* /*pScene*/, bool /*bOverhead*/) {}
void CGLRenderer::DrawMeshInst(CMeshInst* /*pInst*/, const CPlane3f* /*pPlanes*/) {}
void CGLRenderer::DrawBillboards(CBillboard* /*pBillboard*/, COrientation /*cameraHeading*/) {}
HRESULT CGLRenderer::Render(C3DScene* /*pScene*/) { return E_NOTIMPL; }
int CGLRenderer::DrawGlyph(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha) {
  return CRenderer::DrawGlyph(pFont, x, y, wch, fAlpha);
}
