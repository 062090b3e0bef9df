/*
 * Supplies the shared half of the renderer: fallback bodies for the virtual operations, plus the
 * cursor, resolution, image buffer, tint and culling services. A frame goes from DrawScene through
 * RenderScene, which picks the 2D composition by the scene's type, to Present; the Present here
 * only answers E_FAIL, so showing anything depends on an override. Cursor objects have one owner
 * at a time, either m_pCursor or the stack, and the push and pop methods move that ownership.
 * Tinting and saving take one of two paths, depending on whether the colours live in a palette or
 * in the pixels.
 */
#include "engine2d/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/FrameData.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MeshList.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/Cursor.h"
#include "platform/FileSystem.h"

CRenderer* g_pRenderer = nullptr;
bool g_b3DBattleSceneShown = false;

CRenderer::CRenderer() : m_nImageFormat(IMGFMT_BGR24) {
  // MAKEINTRESOURCEA packs a resource number into a pointer, so the name given to this cursor is
  // an identifier and must not be read as text.
  const char* pszArrow = plat::MAKEINTRESOURCEA(plat::IDC_ARROW);
  m_pCursor = new CCursor(plat::LoadCursor(nullptr, pszArrow));
  m_pCursor->SetName(pszArrow);
  plat::SetCursor(m_pCursor->GetHandle());
}

CRenderer::~CRenderer() {
  FreeImageBuffer();
  delete m_pCursor;
  m_pCursor = nullptr;
  // The saved cursors belong to nobody else: leaving them would lose them.
  m_CursorStack.RemoveAll(true);
}

// ---- base bodies of the virtual operations ----

HRESULT CRenderer::ChangeColourDepthDisplayMode(int /*nBitsPerPixel*/, bool /*bReinitialise*/) {
  return E_FAIL;
}

bool CRenderer::IsHardwareAccelerated() { return true; }

void CRenderer::ReleaseImageSetTextures(const void* /*pOwner*/) {}

HRESULT CRenderer::DrawText(const void* /*hFont*/, const char* /*pszText*/, int /*x*/, int /*y*/,
                            uint32_t /*dwColor*/) {
  return E_FAIL;
}

// The result of RenderScene is dropped: a null scene or a type it does not handle still leads to
// Present, and only Present's result reaches the caller.
HRESULT CRenderer::DrawScene(CScene* pScene) {
  if (pScene) pScene->PrepareForRendering();
  RenderScene(pScene);
  return Present();
}

BOOL CRenderer::Release() { return TRUE; }

int CRenderer::GetBitsPerPixel() { return 0; }

const char* CRenderer::GetErrorString(HRESULT /*hr*/) { return ""; }

HRESULT CRenderer::InitDisplay(CIntList* /*pDepths*/, int /*nWidth*/, int /*nHeight*/,
                               bool /*bFullScreen*/) {
  return E_FAIL;
}

HRESULT CRenderer::CreateAppWindow(plat::HINSTANCE /*hInstance*/, int /*nUnused*/,
                                   plat::WNDPROC /*pfnWndProc*/, const char* /*pszTitle*/,
                                   bool /*bFullScreen*/) {
  return E_FAIL;
}

// Errs towards drawing: when the planes, mesh, frame or positions are missing there is nothing to
// judge by, and the answer is false (not culled).
bool CRenderer::IsMeshInstCulled(CMeshInst* pInst, const CPlane3f* pPlanes) {
  // An instance blending two frames is always drawn.
  if (!pInst || !pPlanes || pInst->m_nFrameA != pInst->m_nFrameB || !pInst->m_pMesh) return false;
  CFrameData* pFrame = pInst->m_pMesh->GetFrame(pInst->m_nFrameA);
  if (!pFrame || pFrame->GetPositionCount() == 0) return false;
  // The bounds are computed on first use and stay with the frame, so code that changes its
  // positions has to clear m_bBoundsValid or the instance is culled by its old box.
  if (!pFrame->m_bBoundsValid) pFrame->ComputeBounds(pFrame->GetPositionCount());
  // The frame's box as the instance is drawn: turned and scaled, then moved. The box around the
  // turned box is used, so that a turned piece seen in part (a long wall across the view's edge)
  // is never taken for one outside the view.
  const CMatrix3f turn = pInst->m_qOrientation.ToRotationMatrix();
  const CVector3f& lo = pFrame->m_vMin;
  const CVector3f& hi = pFrame->m_vMax;
  CVector3f a, b;
  for (int c = 0; c < 8; ++c) {
    const CVector3f corner((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
    // Scale comes first, then rotation, then position. Without rotation, a box from -1 to 1 in x
    // at scale 2 and position 10 spans 8 to 12.
    const CVector3f w = turn.Transform(corner * pInst->m_fScale) + pInst->m_vPosition;
    // The first corner seeds both extremes; starting from a default vector could pull an unrelated
    // point into the box.
    if (c == 0) {
      a = b = w;
      continue;
    }
    a = CVector3f(std::min(a.x, w.x), std::min(a.y, w.y), std::min(a.z, w.z));
    b = CVector3f(std::max(b.x, w.x), std::max(b.y, w.y), std::max(b.z, w.z));
  }
  // The maximum is passed before the minimum, which changes nothing: the test visits all eight
  // combinations of the two corners.
  return !IsBoxInFrustum(pPlanes, b, a);
}

HRESULT CRenderer::Present() { return E_FAIL; }

HRESULT CRenderer::RenderScene(CScene* pScene) {
  if (!pScene) return E_FAIL;
  if (pScene->m_nType == SCENE_TYPE_STATIC) return RenderStaticScene(pScene);
  if (pScene->m_nType == SCENE_TYPE_SCROLL) return RenderScrollScene(pScene);
  return E_FAIL;
}

HRESULT CRenderer::ShowLoadingScreen(bool bWithText) {
  ClearScreen(0);
  // The result is ignored on purpose of the flow: where DrawText answers E_FAIL, as the base body
  // does, the cleared screen is still presented without text.
  if (bWithText) DrawText(nullptr, "Loading...", 505, 384, 0xFFFFFF);
  return Present();
}

HRESULT CRenderer::RestoreSurfaces() { return E_FAIL; }

HRESULT CRenderer::SetPalette(const uint32_t* /*pPalette*/, bool /*bStore*/) { return E_FAIL; }

bool CRenderer::IsOpenGL() { return false; }

HRESULT CRenderer::FadePalette(uint32_t /*dwColor*/, float /*fFactor*/) { return E_FAIL; }

HRESULT CRenderer::ClearScreen(uint32_t /*dwColor*/) { return E_FAIL; }

HRESULT CRenderer::DrawImageBuffer() { return E_FAIL; }

void CRenderer::ShowPaletteTest() {}

// ---- cursors ----

CCursor* CRenderer::NewCursor(plat::HCURSOR hCursor, bool bFlag) {
  CCursor* pCursor = new CCursor(hCursor);
  if (bFlag) pCursor->SetFlags(pCursor->GetFlags() | 0x1);
  return pCursor;
}

// Takes ownership of pCursor and deletes the current object first. The argument must therefore be
// non-null and must not be the current cursor itself, or its handle would be read after the
// delete.
void CRenderer::MakeCurrentCursor(CCursor* pCursor) {
  delete m_pCursor;
  m_pCursor = pCursor;
  plat::SetCursor(pCursor->GetHandle());
}

void CRenderer::SetCursorFromResource(const char* pszName, plat::HINSTANCE hInstance, bool bFlag) {
  CCursor* pCursor = NewCursor(plat::LoadCursor(hInstance, pszName), bFlag);
  pCursor->SetName(pszName);
  MakeCurrentCursor(pCursor);
}

void CRenderer::SetCursor(plat::HCURSOR hCursor, plat::HINSTANCE /*hUnused*/, bool bFlag) {
  MakeCurrentCursor(NewCursor(hCursor, bFlag));
}

void CRenderer::PushCursor(plat::HCURSOR hCursor, plat::HINSTANCE /*hUnused*/, bool bFlag) {
  CCursor* pCursor = NewCursor(hCursor, bFlag);
  // The current object moves to the stack and stays alive. MakeCurrentCursor cannot be used here
  // because it would delete the very cursor being saved.
  m_CursorStack.Push(m_pCursor);
  m_pCursor = pCursor;
  plat::SetCursor(hCursor);
}

void CRenderer::PushCursorFromResource(const char* pszName, plat::HINSTANCE hInstance, bool bFlag) {
  PushCursor(plat::LoadCursor(hInstance, pszName), hInstance, bFlag);
}

void CRenderer::PopCursor() {
  if (m_CursorStack.IsEmpty()) return;
  CCursor* pSaved = m_CursorStack.m_lstCursors.front();
  // Ownership passes from the stack to m_pCursor before the entry is removed; pop_front drops just
  // the pointer, not the object. A null entry is discarded and leaves the current cursor in place.
  if (pSaved) MakeCurrentCursor(pSaved);
  m_CursorStack.m_lstCursors.pop_front();
}

void CRenderer::ClearCursorStack() { m_CursorStack.RemoveAll(true); }

// ---- display resolutions ----

std::vector<plat::DisplayMode> CRenderer::GetUsableResolutions(
    const std::vector<plat::DisplayMode>& modes, const plat::DisplayMode& current,
    bool bLargeOnly) {
  std::vector<plat::DisplayMode> kept;
  for (const plat::DisplayMode& m : modes) {
    const bool usableDepth = m.bitsPerPixel == 32 || m.bitsPerPixel == 24 || m.bitsPerPixel == 16;
    if (!usableDepth || m.refreshRate > current.refreshRate) continue;
    if (bLargeOnly && !(m.width > 1023 && m.height > 767)) continue;
    bool seen = false;
    // Only width and height are compared, so 1024 x 768 listed at 32 and then at 16 bits yields
    // one entry, the 32-bit one. The order of the input list decides which mode stands for a size.
    for (const plat::DisplayMode& k : kept) seen |= k.width == m.width && k.height == m.height;
    if (!seen) kept.push_back(m);
  }
  return kept;
}

HRESULT CRenderer::GetSupportedResolutions(int32_t** ppEntries, int nCount, bool bLargeOnly) {
  if (!ppEntries && nCount > 0) return E_POINTER;
  // Every non-null entry is marked unused before the modes are read. With 3 sizes and 5 entries,
  // the last two keep (-1, -1).
  for (int i = 0; i < nCount; ++i) {
    if (!ppEntries[i]) continue;
    ppEntries[i][0] = -1;
    ppEntries[i][1] = -1;
  }
  std::vector<plat::DisplayMode> kept =
      GetUsableResolutions(plat::EnumDisplayModes(), plat::GetCurrentDisplayMode(), bLargeOnly);
  for (int i = 0; i < nCount && i < static_cast<int>(kept.size()); ++i) {
    // A null entry uses up its index: the size at that position is skipped, not moved to the next
    // entry. Sizes beyond nCount are dropped without an error.
    if (!ppEntries[i]) continue;
    ppEntries[i][0] = kept[i].width;
    ppEntries[i][1] = kept[i].height;
  }
  return S_OK;
}

int CRenderer::DumpAvailableResolutions(bool bLargeOnly) {
  plat::HFILE hFile = plat::OpenFile(AVAILABLE_RESOLUTIONS_FILE, plat::OpenMode::Write);
  // A file that cannot be opened only turns the writing off; the sizes are still counted and
  // answered.
  const bool bOpen = hFile != plat::InvalidFile();
  auto write = [&](const char* pszText) {
    if (bOpen) plat::WriteFile(hFile, pszText, std::strlen(pszText));
  };
  write("Width:\tHeight:\tBits Per Pixel:\tDisplay Frequency\n");
  // The file holds the header alone: the sizes are counted, not listed.
  const std::vector<plat::DisplayMode> kept =
      GetUsableResolutions(plat::EnumDisplayModes(), plat::GetCurrentDisplayMode(), bLargeOnly);
  if (bOpen) plat::CloseFile(hFile);
  return static_cast<int>(kept.size());
}

// ---- image buffer ----

void CRenderer::FreeImageBuffer() {
  // A buffer that is not owned is neither deleted nor cleared here, so m_pImageBuffer may still
  // point to it afterwards.
  if (m_bOwnsImageBuffer) {
    delete m_pImageBuffer;
    m_pImageBuffer = nullptr;
    m_bOwnsImageBuffer = false;
  }
  // Each copy is freed on its own: one may exist without the other.
  delete[] m_pOriginalPalette;
  m_pOriginalPalette = nullptr;
  delete[] m_pDisplayPalette;
  m_pDisplayPalette = nullptr;
}

HRESULT CRenderer::SaveImageBuffer(const char* pszPath) {
  if (!m_pImageBuffer) return E_FAIL;
  if (CMyImage::GetBPPForImageFormat(m_pImageBuffer->m_nFormat) != 8)
    return m_pImageBuffer->Save(pszPath);
  // The display palette is lent to the buffer while it is saved.
  uint32_t* pOldPalette = m_pImageBuffer->m_pPalette;
  const bool bOldOwns = m_pImageBuffer->m_bOwnsPalette;
  m_pImageBuffer->m_pPalette = m_pDisplayPalette;
  // Clearing the ownership flag keeps the image from treating the lent palette as its own. Both
  // fields are put back whether or not Save succeeded.
  m_pImageBuffer->m_bOwnsPalette = false;
  HRESULT hr = m_pImageBuffer->Save(pszPath);
  m_pImageBuffer->m_pPalette = pOldPalette;
  m_pImageBuffer->m_bOwnsPalette = bOldOwns;
  return hr;
}

bool CRenderer::IsPalettised() const { return m_nImageFormat == IMGFMT_PAL8; }

HRESULT CRenderer::SetTint(uint32_t dwColor, float fFactor, const CRect2i* pArea) {
  if (IsPalettised()) {
    // A scrolling scene asks every frame: the palette is only faded again when the tint moved.
    if (GetColorDistanceSquared(m_dwTintColor, dwColor) <= 10 &&
        std::fabs(m_fTintFactor - fFactor) <= 0.025f)
      return S_OK;
    // The stored tint is the last one applied, not the last one asked for, so small steps add up:
    // from 0.50, requests for 0.51 and 0.52 are skipped, but 0.53 differs by 0.03 and fades the
    // palette.
    m_dwTintColor = dwColor;
    m_fTintFactor = fFactor;
    return FadePalette(dwColor, fFactor);
  }
  m_dwTintColor = dwColor;
  m_fTintFactor = fFactor;
  if (!m_pImageBuffer) return E_FAIL;
  // Works on the pixels already in the buffer, so every call tints again what an earlier call
  // tinted; it belongs once in a freshly composed frame.
  return m_pImageBuffer->Blend(dwColor, fFactor, pArea ? *pArea : CRect2i(m_rcScreen));
}

// Has to follow every change of m_nWidth or m_nHeight: 2D clipping and the default tint area read
// m_rcScreen, not the size fields.
void CRenderer::SetScreenRect() { m_rcScreen = RECT{0, 0, m_nWidth, m_nHeight}; }

// ---- culling ----

void CRenderer::MergeInInstanceOrder(const CMeshInstList& first, const CMeshInstList& second,
                                     std::vector<CMeshInst*>& out) {
  // A plain merge that relies on both lists being sorted already. The second list's instance is
  // taken only when the first's comes strictly after it, which is what puts the first list ahead
  // at equal places.
  out.clear();
  auto a = first.m_lstInsts.begin(), b = second.m_lstInsts.begin();
  const auto aEnd = first.m_lstInsts.end(), bEnd = second.m_lstInsts.end();
  while (a != aEnd && b != bEnd) out.push_back((*a)->IsAfter(**b) ? *b++ : *a++);
  out.insert(out.end(), a, aEnd);
  out.insert(out.end(), b, bEnd);
}

// The test is conservative: a box is rejected only when a single plane has all eight corners
// behind it. One lying outside past an edge of the frustum, with corners behind different planes,
// still counts as inside and is merely drawn in vain.
bool CRenderer::IsBoxInFrustum(const CPlane3f* pPlanes, const CVector3f& a, const CVector3f& b) {
  if (!pPlanes) return true;
  for (int p = 0; p < FRUSTUM_PLANE_COUNT; ++p) {
    int nBehind = 0;
    for (int c = 0; c < 8; ++c) {
      // Each bit of c picks one axis from b or a: c = 5 gives (b.x, a.y, b.z).
      const CVector3f corner((c & 1) ? b.x : a.x, (c & 2) ? b.y : a.y, (c & 4) ? b.z : a.z);
      if (pPlanes[p].WhichSide(corner) == 2) ++nBehind;
    }
    if (nBehind == 8) return false;
  }
  return true;
}
