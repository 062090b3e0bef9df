// Every screen of the game is a scene: the mode fills it with a background, sprites, buttons,
// text blocks and a few drawn primitives, changes them while it runs, and the renderer draws it
// once per frame. CScene is the container and factory of all of it: it owns what it creates,
// finds it by id, sorts the visible objects into a render array each frame, answers which sprite
// lies under a point, keeps the roll-over buttons and the button groups, and holds the mode's
// current dialog so that the renderer draws it over the scene. CDDScene adds the background and
// the factories of sprites, buttons, image sets and text blocks.
//
// Screen logic is tested without a window through the state of sprite ids and text-block ids
// (GetSpriteState, GetTextBlockState).
#pragma once

#include <cstdint>
#include <memory>

#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDSpriteMap.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/scene/TextBlockMap.h"
#include "foundation/containers/UIntMap.h"

class CDDBkgnd;
class CDDDialog;
class CIntList;
class CPolygon;

// Scene types read by the renderer.
constexpr int32_t SCENE_TYPE_STATIC = 0;
constexpr int32_t SCENE_TYPE_SCROLL = 1;
constexpr int32_t SCENE_TYPE_3D = 2;
constexpr int32_t SCENE_TYPE_3D_SCROLL = 3;

// Entries of a scene's render array: no scene ever holds more visible objects.
constexpr int SCENE_RENDER_ARRAY_SIZE = 330240;

// The depth of tooltip bars: above everything else of a screen.
constexpr int32_t TOOLTIP_Z = 32767;

class CScene {
 public:
  CScene();
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;
  // Deletes the dialog, the roll-over buttons, the other sprites (ascending id), the image sets,
  // the lines, rectangles and polygons, and the text blocks, in this order.
  virtual ~CScene();

  // Gathers the visible sprites, the tooltip, the visible text blocks and primitives into the
  // render array and sorts it by depth.
  virtual void BuildRenderList();
  // The renderer calls it once per frame before drawing.
  virtual void PrepareForRendering() { BuildRenderList(); }
  // The sprite drawn on top at the point among the visible sprites that the point hits, leaving
  // out the ids of the excluded ranges (pairs low, high, both inclusive; an odd last value is
  // removed from the caller's list first). Null when none.
  virtual CDDSprite* GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency,
                                      CIntList* pExcludedRanges, bool bChildren, bool bViaParent);

  // A hidden tooltip bar of 970 x 22 (transparent black) at (x, y) with depth 32767 and a copy of
  // the template as caption at (5, 5). Not put into the sprite map: its owner sprite owns it.
  CDDSprite* NewTooltipSprite(const CTextBlock* pTemplate, int32_t x, int32_t y);
  // Gives the sprite a new tooltip bar made by NewTooltipSprite.
  void SetSpriteTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate, int32_t x, int32_t y);
  // Primitives; a z of -1 means the first point's y, the rectangle's top, the polygon's
  // smallest y.
  CRenderLine* NewLine(int32_t nID, const CPoint2i& pt1, const CPoint2i& pt2, uint32_t dwColor,
                       int32_t z);
  CRenderRect* NewRect(int32_t nID, const CRect2i& rect, uint32_t dwColor, int32_t z);
  CRenderPoly* NewPoly(int32_t nID, const CPolygon& polygon, uint32_t dwColor, int32_t z);

  CDDSprite* GetSprite(int32_t nID) const { return m_mapSprites.Find(nID); }
  CTextBlock* GetTextBlock(int32_t nID) const { return m_mapTextBlocks.Find(nID); }
  CDDImageSet* GetImageSet(int32_t nID) const { return m_listImageSets.FindByID(nID); }
  // Takes the sprite out of the map. With bDelete its subtree (the children the map holds) goes
  // too and everything is deleted (null is returned); without it only that sprite leaves the map
  // and is returned to the caller, who owns it from then on.
  CDDSprite* DeleteSprite(int32_t nID, bool bDelete);
  void DeleteTextBlock(int32_t nID, bool bDelete);
  // Sprites that showed the set show nothing from then on.
  void DeleteImageSet(int32_t nID, bool bDelete);
  void DeleteLine(int32_t nID, bool bDelete);

  // The button joins the group (and m_nGroup is set); false for no button or group -1.
  bool SetButtonGroup(CDDCmdBtn* pButton, int32_t nGroup);
  // Presses or releases every button of the group (ascending button id).
  void SetGroupPressed(int32_t nGroup, bool bPressed);

  void SetDialog(CDDDialog* pDialog) { m_pDialog = pDialog; }
  void ClearDialog() { m_pDialog = nullptr; }
  CDDDialog* GetDialog() const { return m_pDialog; }
  // Shows or hides the mouse cursor by stepping the display counter until it is 0 or more (show)
  // or below 0 (hide); returns the last count.
  int SetCursorVisible(bool bShow);

  // The state of the sprite or text block of an id (bExists false when there is none).
  CSpriteState GetSpriteState(int32_t nID) const { return ::GetSpriteState(GetSprite(nID)); }
  CTextBlockState GetTextBlockState(int32_t nID) const {
    return ::GetTextBlockState(GetTextBlock(nID));
  }
  // The render array of the last BuildRenderList, first drawn first.
  int GetRenderCount() const { return m_nRenderCount; }
  CRenderObj* GetRenderObj(int nIndex) const {
    return nIndex >= 0 && nIndex < m_nRenderCount ? m_apRenderArray[nIndex] : nullptr;
  }

  int32_t m_nType = SCENE_TYPE_STATIC;
  CDDSprite* m_pTooltipSprite = nullptr;  // shown over the scene by the mode; not owned
  CDDDialog* m_pDialog = nullptr;         // the mode's current dialog; deleted with the scene
  bool m_bShowPaletteTest = false;
  std::unique_ptr<CRenderObj*[]> m_apRenderArray;  // SCENE_RENDER_ARRAY_SIZE entries
  int32_t m_nRenderCount = 0;
  CDDSpriteMap m_mapSprites;        // every sprite and button, children included; owned
  CDDImageSetList m_listImageSets;  // owned
  CTextBlockMap m_mapTextBlocks;    // owned
  CRenderObjList m_listLines;
  CRenderObjList m_listRects;
  CRenderObjList m_listPolys;
  CDDRolloverCmdBtnList m_listRollovers;  // also in m_mapSprites
  CUIntMap m_mapButtonGroups;             // button id -> group id

 protected:
  // Appends to the render array while there is room.
  void AddToRenderArray(CRenderObj* pObj);
  void SortRenderArray();
  // Deletes the sprite and the children of its subtree that the map holds, and forgets every
  // pointer the scene keeps to them.
  void DeleteSpriteTree(CDDSprite* pSprite);
};

class CDDScene : public CScene {
 public:
  CDDScene() = default;
  // Deletes the background first, then the rest as CScene does.
  ~CDDScene() override;

  // Sprites. Positions are absolute scene coordinates (child forms: offsets from the parent); a
  // z of -1 means the y given. A child is shown exactly when its parent is shown.
  CDDSprite* NewSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewSprite2(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID, int32_t x,
                        int32_t y, int32_t z);
  CDDSprite* NewSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDSprite* NewSprite1(CDDSprite* pParent, int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                        int32_t z);
  // NewImageSet (no shrink data) then NewSprite2; null when no image set results.
  CDDSprite* NewSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t nRows,
                        int32_t nCols, int32_t x, int32_t y, int32_t z, bool bColorKey);
  // The same as a child; null when the set or the parent is null.
  CDDSprite* NewChildSprite3(CDDSprite* pParent, const char* pszPath, int32_t nImageSetID,
                             int32_t nID, int32_t nRows, int32_t nCols, int32_t x, int32_t y,
                             int32_t z, bool bColorKey);

  // Buttons; NewCmb3 cuts the picture into 1 row of 2 columns, NewRolloverCmb3 into 3.
  CDDCmdBtn* NewCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDCmdBtn* NewCmb2(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z);
  CDDCmdBtn* NewCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                     int32_t z, bool bColorKey);
  CDDRolloverCmdBtn* NewRolloverCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                     int32_t z, bool bStaysPressed, const CPoint2i& ptPressedShift);
  CDDRolloverCmdBtn* NewRolloverCmb2(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                                     int32_t z, bool bStaysPressed, const CPoint2i& ptPressedShift);
  CDDRolloverCmdBtn* NewRolloverCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                     int32_t x, int32_t y, int32_t z, bool bColorKey,
                                     bool bStaysPressed, const CPoint2i& ptPressedShift);
  // A roll-over button made as a child of the parent, shown exactly when the parent is.
  CDDSprite* NewSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                 int32_t y, int32_t z, bool bStaysPressed,
                                 const CPoint2i& ptPressedShift);

  // The set of the id when the scene has one; else the picture cut into rows x columns (or by
  // the shrink data of the path's ".isd" file). A picture that cannot be loaded becomes a blank
  // 4 x 4 one; a shrink-data file that cannot be read gives null.
  CDDImageSet* NewImageSet(const char* pszPath, int32_t nID, int32_t nRows, int32_t nCols,
                           const char* pszShrinkPath, bool bColorKey) {
    return NewImageSet(pszPath, nID, nRows, nCols, pszShrinkPath, bColorKey, nullptr);
  }
  // The same, telling whether the set shows the picture (an existing set counts as loaded) or
  // the blank one.
  CDDImageSet* NewImageSet(const char* pszPath, int32_t nID, int32_t nRows, int32_t nCols,
                           const char* pszShrinkPath, bool bColorKey, bool* pbLoaded);
  // A colour picture with an alpha picture; null when the pair cannot be loaded.
  CDDImageSet* NewAlphaImageSet(const char* pszColorPath, const char* pszAlphaPath, int32_t nID,
                                int32_t nRows, int32_t nCols);

  // Text blocks at the position, broken into lines of their width in their font (a new block's
  // width is 0: no breaking; a copy has the template's).
  CTextBlock* NewTextBlock(int32_t nID, int32_t nFontID, const char16_t* pszText,
                           const CPoint2i& ptPosition);
  CTextBlock* NewTextBlockLike(int32_t nID, const CTextBlock* pTemplate,
                               const CPoint2i& ptPosition);
  // A sprite with an optional portrait caption of the text (placed automatically at (-1, -1), see
  // NewPortraitCaption).
  CDDSprite* NewPortraitSprite(CDDImageSet* pImageSet, int32_t nID, const char16_t* pszText,
                               int32_t nFontID, int32_t x, int32_t y, int32_t z,
                               const CPoint2i& ptCaption, bool bCaption);
  // The same with a badge below the portrait: a child from the badge set at (0, 93), or (24, 104)
  // in the Brask variant, whose depth is the portrait's plus that y offset.
  CDDSprite* NewPortraitSprite(CDDImageSet* pImageSet, CDDImageSet* pBadgeSet, int32_t nID,
                               int32_t nBadgeID, const char16_t* pszText, int32_t nFontID,
                               int32_t x, int32_t y, int32_t z, const CPoint2i& ptCaption,
                               bool bCaption);
  CDDSprite* NewPortraitSprite2(int32_t nImageSetID, int32_t nID, const char16_t* pszText,
                                int32_t nFontID, int32_t x, int32_t y, int32_t z,
                                const CPoint2i& ptCaption, bool bCaption);

  CDDBkgnd* GetBackground() const { return m_pBackground; }

  CDDBkgnd* m_pBackground = nullptr;  // owned

 protected:
  // Stores a new sprite or button in the map (roll-over buttons in the roll-over list too).
  template <class T>
  T* Register(T* pSprite);
  // Shows a new child exactly when its parent is shown.
  static void MatchParentVisibility(CDDSprite* pSprite, const CDDSprite* pParent);
};
