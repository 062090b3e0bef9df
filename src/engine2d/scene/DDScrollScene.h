// The scene of the campaign map: a field (one large background picture) seen through a viewport
// on the screen, scrolled and zoomed by its mode, with a mini-map that shows the whole field and
// a white frame around the visible part. Field objects (RF_ZOOMED) scroll and scale with the
// field and are culled outside the view; fixed objects (RF_FIXED) stay on the screen above it.
//
// Coordinates: screen (pixels of the display), field (pixels of the background picture, (0, 0)
// at its top-left) and mini-map (pixels from the mini-map's top-left on the screen).
#pragma once

#include <cstdint>

#include "engine2d/scene/Scene.h"
#include "foundation/geometry/Rect2i.h"

// Default depths: field objects lie at y + 16383, fixed objects at y + 25075; the renderer lays
// the tint between the two layers.
constexpr int32_t SCROLL_FIELD_Z = 16383;
constexpr int32_t SCROLL_FIXED_Z = 25075;
// The id of the mini-map frame rectangle.
constexpr int32_t SCROLL_MINIMAP_FRAME_ID = 0x7FFFFFFE;

class CDDScrollScene : public CDDScene {
 public:
  CDDScrollScene() { m_nType = SCENE_TYPE_SCROLL; }

  // Field objects (RF_ZOOMED); a z of -1 means y + 16383 (child forms: the offset y + 16383, to
  // which the parent's z is added).
  CDDSprite* NewFieldSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewFieldSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewFieldChildSprite1(CDDSprite* pParent, int32_t nImageSetID, int32_t nID, int32_t x,
                                  int32_t y, int32_t z);
  CDDSprite* NewFieldChildSprite2(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID,
                                  int32_t x, int32_t y, int32_t z);
  // Fixed objects (RF_FIXED); a z of -1 means y + 25075 (child forms: offset y + 25075 plus the
  // parent's z).
  CDDSprite* NewFixedSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewFixedChildSprite1(CDDSprite* pParent, int32_t nImageSetID, int32_t nID, int32_t x,
                                  int32_t y, int32_t z);
  CDDSprite* NewFixedChildSprite3(CDDSprite* pParent, const char* pszPath, int32_t nImageSetID,
                                  int32_t nID, int32_t nRows, int32_t nCols, int32_t x, int32_t y,
                                  int32_t z, bool bColorKey);
  CDDCmdBtn* NewFixedCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDRolloverCmdBtn* NewFixedRolloverCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                          int32_t z, bool bStaysPressed,
                                          const CPoint2i& ptPressedShift);
  CDDRolloverCmdBtn* NewFixedRolloverCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                          int32_t x, int32_t y, int32_t z, bool bColorKey,
                                          bool bStaysPressed, const CPoint2i& ptPressedShift);
  CDDSprite* NewFixedSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID,
                                      int32_t x, int32_t y, int32_t z, bool bStaysPressed,
                                      const CPoint2i& ptPressedShift);

  // Loads the field picture, makes the viewport buffer in the pitch and format given, sets the
  // zoom limits (largest 1.0; smallest where the field just fills the viewport in one direction)
  // and centres the view on the field. Null (the scene unchanged) when the picture cannot be
  // loaded.
  CDDBkgnd* NewBackground(const char* pszPath, const CRect2i* pViewport, int32_t nPitch,
                          int32_t nFormat);
  // The mini-map sprite at the rectangle's top-left, an optional overlay sprite, and the frame.
  // False (no frame) when the mini-map picture cannot be loaded.
  bool NewMiniMap(const char* pszMiniMapPath, const char* pszOverlayPath, int32_t nMiniMapSetID,
                  int32_t nOverlaySetID, int32_t nMiniMapSpriteID, int32_t nOverlaySpriteID,
                  int32_t nOverlayX, int32_t nOverlayY, const CRect2i* pMiniMapRect);

  // Moving the view keeps it inside the field and updates the buffer and the mini-map frame.
  void Scroll(const CPoint2i& ptDelta);
  void CentreOn(const CPoint2i& ptField);
  // Centres on the field point of a mini-map point; a point off the mini-map is logged and
  // nothing moves.
  void CentreOnMiniMapPoint(const CPoint2i& ptMiniMap);
  // Changes the zoom by the delta within the limits, keeping the view's centre. Answers 0.
  int Zoom(double dDelta);
  // Zooms to the value, or to the largest (-2.0), the smallest (-3.0) or the middle (-1.0) zoom.
  int SetZoom(double dZoom);
  void UpdateMiniMapFrame();

  // A point relative to the viewport's top-left -> field. Any int point converts without
  // overflow; points left of or above the viewport land left of or above the view.
  CPoint2i ScreenToField(const CPoint2i& pt) const;
  CPoint2i FieldToMiniMap(const CPoint2i& pt) const;
  CPoint2i MiniMapToField(const CPoint2i& pt) const;
  CPoint2i MiniMapToScreen(const CPoint2i& pt) const { return pt + m_rectMiniMap.GetTopLeft(); }
  CPoint2i ScreenToMiniMap(const CPoint2i& pt) const { return pt - m_rectMiniMap.GetTopLeft(); }

  // Field objects culled against the view; polygons are not drawn on a scrolling scene.
  void BuildRenderList() override;
  // The sprite on top at the point (relative to the viewport), field sprites tested at the
  // field point and the others at the point itself. The scene's form with id ranges stays.
  using CScene::GetSpriteAtPoint;
  CDDSprite* GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency, bool bChildren,
                              bool bViaParent);

  double GetZoom() const { return m_dZoom; }
  const CRect2i& GetView() const { return m_rectView; }

  uint32_t m_dwTintColor = 0;              // tint the renderer lays over the field layer
  float m_fTintFactor = 0.0f;              // 0 = no tint
  CRenderRect* m_pMiniMapFrame = nullptr;  // held in the rectangle list
  CRect2i m_rectMiniMap;                   // the mini-map on the screen
  CRect2i m_rectView;                      // the visible part of the field
  CRect2i m_rectField;                     // (0, 0, background width, background height)
  CRect2i m_rectViewport;                  // where the field is shown on the screen
  bool m_bHasMiniMap = false;
  double m_dZoom = 1.0;  // screen pixels per field pixel
  double m_dMinZoom = 1.0;
  double m_dMaxZoom = 1.0;

 private:
  static int32_t DefaultZ(int32_t z, int32_t y, int32_t nLayer) { return z == -1 ? y + nLayer : z; }
  template <class T>
  static T* Flagged(T* p, uint32_t dwFlag);
  // Keeps a view of w x h whose top-left is wanted at (left, top) inside the field.
  void PlaceView(int32_t nLeft, int32_t nTop, int32_t w, int32_t h);
  void ViewChanged();
};
