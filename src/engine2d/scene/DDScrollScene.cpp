/*
 * Shows a large picture through a movable, zoomable view and keeps a viewport buffer and a
 * mini-map frame in step with it. Loading a background sets the field, viewport, zoom limits and
 * first view, so it has to come before scrolling, centring or zooming, which return early without
 * one. Those moves fit the view rectangle inside the field and finish in ViewChanged, which
 * redraws the buffer and moves the frame. The view rectangle is the shared state: point
 * conversion, culling and hit tests read it as well. The factory methods mark new objects as
 * zoomed or fixed, and that mark later decides whether an object is judged in field or screen
 * coordinates.
 */
#include "engine2d/scene/DDScrollScene.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine2d/image/MyImage.h"
#include "engine2d/image/TiledPicture.h"
#include "engine2d/scene/DDBkgnd.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"

namespace {

// Division rounded toward minus infinity (the divisor is positive).
int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero, so a negative quotient with a remainder needs one more
  // step down: -5 / 4 gives -1 with remainder -1, and the result is -2. An exact -8 / 4 stays -2.
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The absolute value makes the size independent of which edge holds the larger coordinate.
int32_t Width(const CRect2i& rc) { return std::abs(rc.m_nRight - rc.m_nLeft); }
int32_t Height(const CRect2i& rc) { return std::abs(rc.m_nTop - rc.m_nBottom); }

// A value scaled by a ratio taken first in floating point, truncated toward zero.
int32_t Scale(int32_t v, int32_t nNum, int32_t nDen) {
  // A zero denominator means that one of the rectangles has no size yet; the answer is then 0
  // instead of a division by zero.
  if (nDen == 0) return 0;
  return static_cast<int32_t>(v * (static_cast<double>(nNum) / nDen));
}

}  // namespace

// Marks a freshly made object with its layer flag and hands it back, so a factory can wrap the
// creating call directly. Null passes through, which lets a failed creation reach the caller as
// null. The zoomed flag goes through SetZoomed, other flags are set straight in the flag word.
template <class T>
T* CDDScrollScene::Flagged(T* p, uint32_t dwFlag) {
  if (!p) return nullptr;
  if (dwFlag == RF_ZOOMED)
    p->SetZoomed(true);
  else
    p->m_dwFlags |= dwFlag;
  return p;
}

CDDSprite* CDDScrollScene::NewFieldSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                                           int32_t z) {
  // DefaultZ replaces a z of -1 by y + 16383, so a sprite at y 200 gets 16583 and sprites lower in
  // the field cover those above them. Since -1 is the marker, it cannot be asked for as a real
  // depth.
  return Flagged(NewSprite1(nImageSetID, nID, x, y, DefaultZ(z, y, SCROLL_FIELD_Z)), RF_ZOOMED);
}

CDDSprite* CDDScrollScene::NewFieldSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                           int32_t y, int32_t z) {
  return Flagged(NewSprite2(pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIELD_Z)), RF_ZOOMED);
}

CDDSprite* CDDScrollScene::NewFieldChildSprite1(CDDSprite* pParent, int32_t nImageSetID,
                                                int32_t nID, int32_t x, int32_t y, int32_t z) {
  // Here y is the offset from the parent, and so is the default depth computed from it; an
  // explicit z of 1 puts the child just above its parent.
  return Flagged(NewSprite1(pParent, nImageSetID, nID, x, y, DefaultZ(z, y, SCROLL_FIELD_Z)),
                 RF_ZOOMED);
}

CDDSprite* CDDScrollScene::NewFieldChildSprite2(CDDSprite* pParent, CDDImageSet* pImageSet,
                                                int32_t nID, int32_t x, int32_t y, int32_t z) {
  return Flagged(NewSprite2(pParent, pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIELD_Z)),
                 RF_ZOOMED);
}

CDDSprite* CDDScrollScene::NewFixedSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                           int32_t y, int32_t z) {
  return Flagged(NewSprite2(pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z)), RF_FIXED);
}

CDDSprite* CDDScrollScene::NewFixedChildSprite1(CDDSprite* pParent, int32_t nImageSetID,
                                                int32_t nID, int32_t x, int32_t y, int32_t z) {
  return Flagged(NewSprite1(pParent, nImageSetID, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z)),
                 RF_FIXED);
}

CDDSprite* CDDScrollScene::NewFixedChildSprite3(CDDSprite* pParent, const char* pszPath,
                                                int32_t nImageSetID, int32_t nID, int32_t nRows,
                                                int32_t nCols, int32_t x, int32_t y, int32_t z,
                                                bool bColorKey) {
  return Flagged(NewChildSprite3(pParent, pszPath, nImageSetID, nID, nRows, nCols, x, y,
                                 DefaultZ(z, y, SCROLL_FIXED_Z), bColorKey),
                 RF_FIXED);
}

CDDCmdBtn* CDDScrollScene::NewFixedCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                        int32_t z) {
  return Flagged(NewCmb1(pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z)), RF_FIXED);
}

CDDRolloverCmdBtn* CDDScrollScene::NewFixedRolloverCmb1(CDDImageSet* pImageSet, int32_t nID,
                                                        int32_t x, int32_t y, int32_t z,
                                                        bool bStaysPressed,
                                                        const CPoint2i& ptPressedShift) {
  return Flagged(NewRolloverCmb1(pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z),
                                 bStaysPressed, ptPressedShift),
                 RF_FIXED);
}

CDDRolloverCmdBtn* CDDScrollScene::NewFixedRolloverCmb3(const char* pszPath, int32_t nImageSetID,
                                                        int32_t nID, int32_t x, int32_t y,
                                                        int32_t z, bool bColorKey,
                                                        bool bStaysPressed,
                                                        const CPoint2i& ptPressedShift) {
  return Flagged(NewRolloverCmb3(pszPath, nImageSetID, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z),
                                 bColorKey, bStaysPressed, ptPressedShift),
                 RF_FIXED);
}

CDDSprite* CDDScrollScene::NewFixedSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet,
                                                    int32_t nID, int32_t x, int32_t y, int32_t z,
                                                    bool bStaysPressed,
                                                    const CPoint2i& ptPressedShift) {
  return Flagged(NewSlaveRolloverCmb(pParent, pImageSet, nID, x, y, DefaultZ(z, y, SCROLL_FIXED_Z),
                                     bStaysPressed, ptPressedShift),
                 RF_FIXED);
}

// The new background is built completely before the old one is touched, so a failed load can
// return null and leave the scene as it was. The viewport is required: a null one takes the same
// failure path as an unreadable picture.
CDDBkgnd* CDDScrollScene::NewBackground(const char* pszPath, const CRect2i* pViewport,
                                        int32_t nPitch, int32_t nFormat) {
  LogMessage(LOG_TRACE, "CDDScrollScene::NewBackground\n");
  // A JPEG field is held in coded tiles (a few megabytes where its decoded pixels would take
  // hundreds) and only the part in view is decoded into the viewport buffer.
  CDDBkgnd* pNew = nullptr;
  // Tiles are tried just for the BGR24 format. When Open yields nothing, pNew stays null and the
  // ordinary image loader below gets its turn.
  if (pszPath && pViewport && nFormat == IMGFMT_BGR24)
    if (std::unique_ptr<CTiledPicture> pTiled = CTiledPicture::Open(pszPath))
      pNew = new CDDBkgnd(std::move(pTiled));
  if (!pNew) {
    auto* pImage = new CMyImage;
    // The null tests come first, so Load is not called with a null path. Until a CDDBkgnd takes
    // the image, this method has to delete it.
    if (!pszPath || !pViewport || FAILED(pImage->Load(pszPath, false))) {
      LogMessage(LOG_ERROR, "Failed to image from file %s.\n", pszPath ? pszPath : "");
      delete pImage;
      return nullptr;
    }
    pNew = new CDDBkgnd(pImage);
  }
  // From here on nothing returns early; the old background can go because its replacement exists.
  delete m_pBackground;
  m_pBackground = pNew;
  m_rectField.Set(0, 0, m_pBackground->GetWidth(), m_pBackground->GetHeight());
  m_rectViewport = *pViewport;
  m_pBackground->InitBuffer(pViewport, nPitch, nFormat);
  m_dMaxZoom = 1.0;
  const int32_t fw = Width(m_rectField), fh = Height(m_rectField);
  const double dx = fw ? static_cast<double>(Width(m_rectViewport)) / fw : 1.0;
  const double dy = fh ? static_cast<double>(Height(m_rectViewport)) / fh : 1.0;
  // The larger ratio is the limit, because a smaller zoom would need a view larger than the field
  // in one direction. A viewport of 800 x 600 on a field of 3200 x 1200 gives 0.25 and 0.5; at 0.5
  // the view is 1600 x 1200 and spans the full height.
  m_dMinZoom = std::max(dx, dy);
  // The first view has the viewport's own size, one field pixel per screen pixel, and is then
  // moved to the middle of the field.
  m_rectView = m_rectViewport;
  m_rectView.CenterOn(m_rectField.GetCentre());
  m_pBackground->UpdateBuffer(&m_rectView);
  return m_pBackground;
}

bool CDDScrollScene::NewMiniMap(const char* pszMiniMapPath, const char* pszOverlayPath,
                                int32_t nMiniMapSetID, int32_t nOverlaySetID,
                                int32_t nMiniMapSpriteID, int32_t nOverlaySpriteID,
                                int32_t nOverlayX, int32_t nOverlayY, const CRect2i* pMiniMapRect) {
  if (!pMiniMapRect) return false;
  // The rectangle is copied, so the later steps do not depend on the caller's object.
  const CRect2i rc = *pMiniMapRect;
  // A mini-map picture that cannot be loaded leaves a blank set and no sprite.
  bool bLoaded = false;
  CDDImageSet* pSet = NewImageSet(pszMiniMapPath, nMiniMapSetID, 1, 1, nullptr, false, &bLoaded);
  CDDSprite* pMiniMap = pSet && bLoaded ? NewSprite2(pSet, nMiniMapSpriteID, rc.m_nLeft, rc.m_nTop,
                                                     rc.m_nTop + SCROLL_FIXED_Z)
                                        : nullptr;
  Flagged(pMiniMap, RF_FIXED);
  // The overlay is independent of the mini-map picture: it is created even when that failed and
  // the method goes on to return false.
  if (pszOverlayPath && pszOverlayPath[0])
    Flagged(NewSprite3(pszOverlayPath, nOverlaySetID, nOverlaySpriteID, 1, 1, nOverlayX, nOverlayY,
                       nOverlayY + SCROLL_FIXED_Z, true),
            RF_FIXED);
  if (!pMiniMap) return false;
  m_bHasMiniMap = true;
  m_rectMiniMap = rc;
  // The frame starts empty and hidden, 100 above the mini-map sprite. UpdateMiniMapFrame gives it
  // its place and shows it, but leaves it hidden while the field has no size. m_rectMiniMap must
  // be set before that call, as the frame is computed from it.
  m_pMiniMapFrame =
      NewRect(SCROLL_MINIMAP_FRAME_ID, CRect2i(0, 0, 0, 0), 0xFFFFFF, pMiniMap->m_nZ + 100);
  m_pMiniMapFrame->m_dwFlags |= RF_HIDDEN;
  UpdateMiniMapFrame();
  return true;
}

// Has to follow a change of m_rectView; otherwise the buffer and the frame would still show the
// old part of the field.
void CDDScrollScene::ViewChanged() {
  if (m_pBackground) m_pBackground->UpdateBuffer(&m_rectView);
  UpdateMiniMapFrame();
}

void CDDScrollScene::Scroll(const CPoint2i& ptDelta) {
  LogMessage(LOG_TRACE, "CDDScrollScene::Scroll(%d,%d)\n", ptDelta.m_nX, ptDelta.m_nY);
  if (!m_pBackground) return;
  const int32_t w = m_rectView.m_nRight - m_rectView.m_nLeft;
  const int32_t h = m_rectView.m_nBottom - m_rectView.m_nTop;
  const int32_t bw = m_pBackground->GetWidth(), bh = m_pBackground->GetHeight();
  // The view is moved first and then pushed back, each axis on its own, with its size kept. With a
  // field 3200 wide, a view of 2500 to 3500 after the move becomes 2200 to 3200. While the view is
  // no larger than the field it can cross just one of two opposite edges, so an else is enough.
  CRect2i rc = m_rectView.Translated(ptDelta);
  if (rc.m_nRight > bw) {
    rc.m_nRight = bw;
    rc.m_nLeft = bw - w;
  } else if (rc.m_nLeft < 0) {
    rc.m_nLeft = 0;
    rc.m_nRight = w;
  }
  if (rc.m_nBottom > bh) {
    rc.m_nBottom = bh;
    rc.m_nTop = bh - h;
  } else if (rc.m_nTop < 0) {
    rc.m_nTop = 0;
    rc.m_nBottom = h;
  }
  m_rectView = rc;
  ViewChanged();
}

// Expects w and h no larger than the field; Zoom caps them and CentreOn passes the current size.
// An edge that sticks out is set to the border and the opposite one follows: a wanted left of -50
// with w 800 gives 0 to 800.
void CDDScrollScene::PlaceView(int32_t nLeft, int32_t nTop, int32_t w, int32_t h) {
  CRect2i rc(nLeft, nTop, nLeft + w, nTop + h);
  if (rc.m_nLeft < 0) {
    rc.m_nLeft = 0;
    rc.m_nRight = w;
  } else if (rc.m_nRight > m_rectField.m_nRight) {
    rc.m_nRight = m_rectField.m_nRight;
    rc.m_nLeft = m_rectField.m_nRight - w;
  }
  if (rc.m_nTop < 0) {
    rc.m_nTop = 0;
    rc.m_nBottom = h;
  } else if (rc.m_nBottom > m_rectField.m_nBottom) {
    rc.m_nBottom = m_rectField.m_nBottom;
    rc.m_nTop = m_rectField.m_nBottom - h;
  }
  m_rectView = rc;
  ViewChanged();
}

void CDDScrollScene::CentreOn(const CPoint2i& ptField) {
  if (!m_pBackground) return;
  const int32_t w = m_rectView.m_nRight - m_rectView.m_nLeft;
  const int32_t h = m_rectView.m_nBottom - m_rectView.m_nTop;
  // The halves are truncated, so an odd width of 801 puts 400 pixels left of the point. Near a
  // border the point is not in the middle, because PlaceView shifts the view back inside.
  PlaceView(ptField.m_nX - w / 2, ptField.m_nY - h / 2, w, h);
}

void CDDScrollScene::CentreOnMiniMapPoint(const CPoint2i& ptMiniMap) {
  // The screen form serves the containment test alone, since m_rectMiniMap is in screen
  // coordinates. The conversion to the field below needs the point relative to the mini-map.
  const CPoint2i ptScreen = MiniMapToScreen(ptMiniMap);
  if (!m_rectMiniMap.Contains(ptScreen)) {
    LogMessage(LOG_WARNING,
               "Error Centering field at mini map point:  Point given was not on mini map\n");
    return;
  }
  CentreOn(MiniMapToField(ptMiniMap));
}

int CDDScrollScene::Zoom(double dDelta) {
  if (!m_pBackground) return 0;
  m_dZoom += dDelta;
  // The upper limit is applied last and therefore wins. This matters for a field smaller than the
  // viewport, where the smallest zoom comes out above 1.0.
  if (m_dZoom < m_dMinZoom) m_dZoom = m_dMinZoom;
  if (m_dZoom > m_dMaxZoom) m_dZoom = m_dMaxZoom;
  // A viewport 800 wide at zoom 0.5 shows 1600 field pixels. The cap at the field's size keeps
  // rounding, or a field smaller than the viewport, from asking for more than there is, as
  // PlaceView relies on it.
  const int32_t w = std::min(Width(m_rectField), RoundToInt(Width(m_rectViewport) / m_dZoom));
  const int32_t h = std::min(Height(m_rectField), RoundToInt(Height(m_rectViewport) / m_dZoom));
  // The centre is taken from the old view before PlaceView replaces it.
  const int32_t cx = (m_rectView.m_nLeft + m_rectView.m_nRight) / 2;
  const int32_t cy = (m_rectView.m_nTop + m_rectView.m_nBottom) / 2;
  PlaceView(cx - w / 2, cy - h / 2, w, h);
  return 0;
}

int CDDScrollScene::SetZoom(double dZoom) {
  if (dZoom == m_dZoom) return 0;
  double dTarget = dZoom;
  // The three negative values are commands, not zooms. With limits 0.5 and 1.0 the middle is 0.75.
  // Other values go on unchanged and are limited in Zoom, which works with a difference and also
  // refreshes the view.
  if (dZoom == -2.0)
    dTarget = m_dMaxZoom;
  else if (dZoom == -3.0)
    dTarget = m_dMinZoom;
  else if (dZoom == -1.0)
    dTarget = (m_dMaxZoom + m_dMinZoom) * 0.5;
  return Zoom(dTarget - m_dZoom);
}

// Scales the view down to the mini-map and moves the result to the mini-map's place on the screen.
// For a mini-map 200 wide at x 600, a field 3200 wide and a view from 1600 to 2400, the frame is
// 50 wide and starts at 100 + 600 + 1 = 701.
void CDDScrollScene::UpdateMiniMapFrame() {
  if (!m_pMiniMapFrame) return;
  const int32_t mw = Width(m_rectMiniMap), mh = Height(m_rectMiniMap);
  const int32_t fw = Width(m_rectField), fh = Height(m_rectField);
  // The field sizes and edges are divisors below; without a field the frame keeps its last state.
  if (fw == 0 || fh == 0 || m_rectField.m_nRight == 0 || m_rectField.m_nBottom == 0) return;
  const int32_t nFrameW = Scale(mw, Width(m_rectView), fw);
  const int32_t nFrameH = Scale(mh, Height(m_rectView), fh);
  const int32_t nLeft =
      RoundToInt(mw * (static_cast<double>(m_rectView.m_nLeft) / m_rectField.m_nRight)) +
      m_rectMiniMap.m_nLeft + 1;
  const int32_t nTop =
      RoundToInt(mh * (static_cast<double>(m_rectView.m_nTop) / m_rectField.m_nBottom)) +
      m_rectMiniMap.m_nTop + 1;
  m_pMiniMapFrame->SetRect(nLeft, nTop, nLeft + nFrameW, nTop + nFrameH);
  m_pMiniMapFrame->m_dwFlags &= ~RF_HIDDEN;
}

CPoint2i CDDScrollScene::ScreenToField(const CPoint2i& pt) const {
  LogMessage(LOG_TRACE, "CDDScrollScene::ScreenToField(%d, %d)\n", pt.m_nX, pt.m_nY);
  // The values are widened before abs because the smallest int has no positive counterpart. The
  // check merely logs; the point is converted all the same.
  if (std::abs(static_cast<int64_t>(pt.m_nX)) >= 32768 ||
      std::abs(static_cast<int64_t>(pt.m_nY)) >= 32768)
    LogMessage(LOG_WARNING, "CDDScrollScene::ScreenToField:: danger of overflow!!\n");
  // Exact integer scaling in 64 bits, rounded toward minus infinity: no int point can overflow,
  // and points left of or above the viewport land left of or above the view by the same scale
  // (a 16-bit fixed-point ratio would wrap for large points and lose a pixel on the way).
  const int64_t vpw = Width(m_rectViewport), vph = Height(m_rectViewport);
  // Without a viewport there is no scale, and the view's corner is the answer.
  if (vpw == 0 || vph == 0) return m_rectView.GetTopLeft();
  const int64_t vw = m_rectView.m_nRight - m_rectView.m_nLeft;
  const int64_t vh = m_rectView.m_nBottom - m_rectView.m_nTop;
  // With a view 1000 wide starting at 100 and a viewport 800 wide, x = -1 gives -1000 / 800,
  // rounded down to -2, and so field x 98.
  const int64_t fx = m_rectView.m_nLeft + FloorDiv(static_cast<int64_t>(pt.m_nX) * vw, vpw);
  const int64_t fy = m_rectView.m_nTop + FloorDiv(static_cast<int64_t>(pt.m_nY) * vh, vph);
  // Limits the 64-bit result before narrowing, so a far point ends at the int range's border
  // instead of wrapping.
  auto clampInt = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {clampInt(fx), clampInt(fy)};
}

// The result is relative to the mini-map's corner and truncated, so going there and back loses
// detail: with a field 3200 wide and a mini-map 200 wide, 1615 becomes 100, and MiniMapToField
// turns 100 into 1600.
CPoint2i CDDScrollScene::FieldToMiniMap(const CPoint2i& pt) const {
  return {Scale(pt.m_nX, Width(m_rectMiniMap), Width(m_rectField)),
          Scale(pt.m_nY, Height(m_rectMiniMap), Height(m_rectField))};
}

CPoint2i CDDScrollScene::MiniMapToField(const CPoint2i& pt) const {
  return {Scale(pt.m_nX, Width(m_rectField), Width(m_rectMiniMap)),
          Scale(pt.m_nY, Height(m_rectField), Height(m_rectMiniMap))};
}

void CDDScrollScene::BuildRenderList() {
  // The old pointers are cleared while the old count is still known; resetting the count first
  // would leave them in the array.
  std::fill(m_apRenderArray.get(), m_apRenderArray.get() + m_nRenderCount, nullptr);
  m_nRenderCount = 0;
  // Culling applies to zoomed objects alone, as their bounds are in field coordinates like the
  // view. Comparing a fixed object's screen position with the view would drop it wrongly.
  auto addIfSeen = [this](CRenderObj* p) {
    if (p->m_dwFlags & RF_HIDDEN) return;
    if ((p->m_dwFlags & RF_ZOOMED) && !p->GetBounds().Intersects(m_rectView)) return;
    AddToRenderArray(p);
  };
  for (auto& [id, p] : m_mapSprites.m_mapSprites) addIfSeen(p);
  // The tooltip is kept outside the sprite map and is not tested against the view.
  if (m_pTooltipSprite && !(m_pTooltipSprite->m_dwFlags & RF_HIDDEN))
    AddToRenderArray(m_pTooltipSprite);
  for (auto& [id, p] : m_mapTextBlocks.m_mapBlocks) addIfSeen(p);
  for (CRenderObj* p : m_listLines.m_lstObjects) addIfSeen(p);
  for (CRenderObj* p : m_listRects.m_lstObjects) addIfSeen(p);
  // Sorting comes last because the objects were gathered by kind, not by depth.
  SortRenderArray();
}

CDDSprite* CDDScrollScene::GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency,
                                            bool bChildren, bool bViaParent) {
  LogMessage(LOG_TRACE, "CDDScrollScene::GetSpriteAtPoint(%d, %d, %s)\n", pt.m_nX, pt.m_nY,
             bIgnoreTransparency ? "true" : "false");
  const CPoint2i ptField = ScreenToField(pt);
  CDDSprite* pBest = nullptr;
  for (auto& [id, p] : m_mapSprites.m_mapSprites) {
    if (p->m_dwFlags & RF_HIDDEN) continue;
    // The flag picks the coordinate system the sprite's position is stored in, so both kinds can
    // be tested in one loop.
    const CPoint2i& ptTest = (p->m_dwFlags & RF_ZOOMED) ? ptField : pt;
    if (!p->HitTest(ptTest, bIgnoreTransparency, bChildren, bViaParent)) continue;
    // The comparison takes pointers to object pointers, as a sorting callback does. A sprite must
    // compare strictly greater to replace the best one, so at equal depth the one found first
    // stays.
    const CRenderObj* a = p;
    const CRenderObj* b = pBest;
    if (!pBest || CompareRenderObjDepth(&a, &b) > 0) pBest = p;
  }
  return pBest;
}
