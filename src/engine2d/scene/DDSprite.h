// A sprite shows one cell of an image set: portraits, icons, flags, bars, markers and every
// clickable picture of the menus, dialogs and the campaign map. Sprites form trees: a child is
// placed, layered and shown relative to its parent, and moving, hiding or fading the parent
// carries the children along. A sprite may carry a caption (a text block drawn relative to it)
// and a tooltip bar that its owner shows after the mouse has rested on it.
#pragma once

#include <cstdint>
#include <list>

#include "engine2d/scene/RenderObj.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CDDImageSet;
class CDDSprite;
class CTextBlock;

// A list of sprite pointers (a sprite's children); it owns nothing.
class CDDSpriteList {
 public:
  void Add(CDDSprite* pSprite) { m_lstSprites.push_back(pSprite); }
  // The first sprite of the list with the id, or null.
  CDDSprite* FindByID(int32_t nID) const;
  // Finds the first sprite with the id and removes every entry holding that pointer; the sprite
  // is not deleted.
  void RemoveByID(int32_t nID);
  // Removes every entry holding the pointer.
  void Remove(const CDDSprite* pSprite) { m_lstSprites.remove(const_cast<CDDSprite*>(pSprite)); }
  int GetCount() const { return static_cast<int>(m_lstSprites.size()); }
  bool IsEmpty() const { return m_lstSprites.empty(); }

  std::list<CDDSprite*> m_lstSprites;
};

class CDDSprite : public CRenderObj {
 public:
  // A top-level sprite at (x, y) with depth z; its size is the image set's cell size.
  CDDSprite(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet);
  // With a parent, x, y and z are offsets from the parent's values and the sprite joins the
  // parent's children; without one they are absolute. The factory shows or hides the new child.
  CDDSprite(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
            CDDSprite* pParent);
  CDDSprite(const CDDSprite&) = delete;
  CDDSprite& operator=(const CDDSprite&) = delete;
  // Deletes the caption and the tooltip (letting go of its picture). The sprite also leaves
  // its parent's child list and its children forget it, so that owners may delete the sprites of
  // a tree in any order without leaving a dangling link behind.
  ~CDDSprite() override;

  // Hiding hides the whole subtree; showing shows the subtree except the children that are shown
  // separately (and what lies below them). A sprite whose visibility is not changeable keeps its
  // own state while its children still follow.
  void SetVisible(bool bShow);
  bool IsVisible() const { return (m_dwFlags & RF_HIDDEN) == 0; }
  // On this sprite and every descendant that is not shown separately.
  void SetVisibilityChangeable(bool bChangeable);
  // SetVisible on every descendant, ignoring m_bShowSeparately.
  void SetChildrenVisible(bool bShow);

  // Moves the sprite (its top-left, or its centre with bCentre) and the whole tree with it.
  void SetPosition(int32_t x, int32_t y, bool bCentre);
  void SetPosition(const CPoint2i& pt, bool bCentre) { SetPosition(pt.m_nX, pt.m_nY, bCentre); }
  void SetX(int32_t x);
  void SetY(int32_t y);
  CPoint2i GetPosition() const { return {m_nX, m_nY}; }
  // z is relative to the parent (absolute for a top-level sprite); capped at 32767. The children
  // keep their distance in depth from this sprite.
  void SetZOrder(int32_t z);

  // The cell shown; values outside the image set are stored too and draw nothing.
  void SetColumn(int32_t nColumn) { m_nColumn = nColumn; }
  void SetRow(int32_t nRow) { m_nRow = nRow; }
  int32_t GetColumn() const { return m_nColumn; }
  int32_t GetRow() const { return m_nRow; }
  bool IsOnLastCell() const;

  // Attaches a caption, which the sprite then owns (a previous caption is deleted). Command
  // buttons keep their captions in their own two members and refuse this call.
  void SetCaption(CTextBlock* pCaption);
  CTextBlock* GetCaption() const { return m_pCaption; }
  // Deletes the current tooltip (through DeleteTooltipBar, which lets go of its picture) and
  // keeps the new one.
  void SetTooltipSprite(CDDSprite* pTooltip);
  CDDSprite* GetTooltipSprite() const { return m_pTooltip; }
  void SetTooltipEnabled(bool bEnabled) { m_bTooltipEnabled = bEnabled; }

  // RF_TRANSLUCENT on this sprite, the whole subtree with their captions, and on this sprite's
  // own caption only with bOwnCaption.
  void SetTranslucent(bool bOn, bool bOwnCaption);
  // The alpha of this sprite, its direct children and their captions; this sprite's caption
  // only while the caption is translucent.
  void SetAlpha(float fAlpha);

  // Is the point (relative to the sprite's top-left) transparent in the cell shown? Mirrored
  // sprites look up the mirrored point; packed image sets reject points outside the cell's
  // content. A sprite without image set or with a cell outside it shows nothing: transparent.
  bool PtIsTransparent(int32_t x, int32_t y) const;
  // Does the point hit the sprite (or, with bChildren, one of its descendants)? With bViaParent
  // a child answers as its parent.
  bool HitTest(const CPoint2i& pt, bool bIgnoreTransparency, bool bChildren, bool bViaParent) const;
  // Is some descendant of pOther one with this sprite's id?
  bool IsChildOf(const CDDSprite* pOther) const;

  CDDSprite* GetParent() const { return m_pParent; }
  void SetRotationCentre(const CPoint2i& pt) { m_ptRotationCentre = pt; }
  CPoint2i GetRotationCentre() const { return m_ptRotationCentre; }
  void SetRotation(float fDegrees) { m_fRotation = fDegrees; }
  float GetRotation() const { return m_fRotation; }

  CDDSpriteList m_listChildren;        // in order of creation; not owned
  bool m_bShowSeparately = false;      // showing the parent does not show this sprite
  bool m_bIgnoreHits = false;          // never answers a hit test
  CRect2i m_rectTrim;                  // handed to the packed-sheet drawing by the renderer
  CDDImageSet* m_pImageSet = nullptr;  // not owned
  int32_t m_nColumn = 0;
  int32_t m_nRow = 0;
  CTextBlock* m_pCaption = nullptr;  // drawn at its own position plus the sprite's; owned
  CDDSprite* m_pTooltip = nullptr;   // owned; its picture as DeleteTooltipBar says
  bool m_bTooltipEnabled = true;
  CDDSprite* m_pParent = nullptr;
  bool m_bVisibilityChangeable = true;  // SetVisible may change this sprite's RF_HIDDEN
  bool m_bNotClickTarget = false;       // a release over it is no click of its owner
  CPoint2i m_ptRotationCentre;          // the construction position
  float m_fRotation = 0.0f;             // degrees; the OpenGL renderer turns the sprite by it

 private:
  void MoveChildrenBy(int32_t dx, int32_t dy);
};

// What a screen test or a screen's own logic reads of a sprite by id, without a window.
struct CSpriteState {
  bool bExists = false;   // the id names a sprite
  bool bVisible = false;  // RF_HIDDEN is clear (the sprite's own flag)
  int32_t nColumn = 0;
  int32_t nRow = 0;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nZ = 0;
  float fAlpha = 1.0f;
  bool bTranslucent = false;  // RF_TRANSLUCENT
  uint32_t dwFlags = 0;       // the whole render-flag word
};
// The state of a sprite; bExists false for null.
CSpriteState GetSpriteState(const CDDSprite* pSprite);
