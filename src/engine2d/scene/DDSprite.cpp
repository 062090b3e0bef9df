/*
 * Keeps a tree of sprites whose positions and depths are stored as absolute values, although a
 * child is created with offsets from its parent. Because of that, moving a sprite or changing its
 * depth has to be carried down to its descendants, which the setters do by passing on differences
 * or re-derived offsets. Visibility and translucency also travel down the tree, with exceptions
 * for children that are shown separately. Hit tests can go down to the children or up to the
 * parent, and end in a transparency lookup in the image set.
 */
#include "engine2d/scene/DDSprite.h"

#include <algorithm>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/ScenePieces.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"

namespace {
// Depths above this are never stored.
constexpr int32_t kMaxZ = 32767;
}  // namespace

CDDSprite* CDDSpriteList::FindByID(int32_t nID) const {
  // Null entries are skipped, and with duplicate ids the first one in the list is the answer.
  for (CDDSprite* p : m_lstSprites)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

void CDDSpriteList::RemoveByID(int32_t nID) {
  if (CDDSprite* p = FindByID(nID)) Remove(p);
}

CDDSprite::CDDSprite(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet)
    : CDDSprite(nID, x, y, z, pImageSet, nullptr) {}

CDDSprite::CDDSprite(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
                     CDDSprite* pParent)
    : m_pImageSet(pImageSet), m_pParent(pParent) {
  m_nID = nID;
  // Turns the offsets into absolute values: a child at (10, 5) with z 1 under a parent at (100,
  // 50) with z 200 is stored at (110, 55) with z 201. The rotation centre below uses the same
  // converted x and y.
  if (pParent) {
    x += pParent->m_nX;
    y += pParent->m_nY;
    z += pParent->m_nZ;
    pParent->m_listChildren.Add(this);
  }
  m_nX = x;
  m_nY = y;
  m_nZ = z;
  if (pImageSet) {
    m_nWidth = pImageSet->m_nCellWidth;
    m_nHeight = pImageSet->m_nCellHeight;
  }
  m_ptRotationCentre = CPoint2i(x, y);
}

// The sprite deletes its caption and gives up its tooltip, but its children live on without a
// parent.
CDDSprite::~CDDSprite() {
  delete m_pCaption;
  m_pCaption = nullptr;
  SetTooltipSprite(nullptr);
  if (m_pParent) m_pParent->m_listChildren.Remove(this);
  m_pParent = nullptr;
  // A child that kept the pointer would later reach into this destroyed sprite from its own
  // destructor.
  for (CDDSprite* pChild : m_listChildren.m_lstSprites)
    if (pChild && pChild->m_pParent == this) pChild->m_pParent = nullptr;
}

void CDDSprite::SetVisible(bool bShow) {
  // A locked sprite keeps its own flag, yet the request still goes to its children.
  if (m_bVisibilityChangeable) {
    if (bShow)
      m_dwFlags &= ~RF_HIDDEN;
    else
      m_dwFlags |= RF_HIDDEN;
  }
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) {
    // Hiding reaches each child; showing passes over those marked as shown separately, together
    // with what hangs below them.
    if (!bShow)
      pChild->SetVisible(false);
    else if (!pChild->m_bShowSeparately)
      pChild->SetVisible(true);
  }
}

void CDDSprite::SetVisibilityChangeable(bool bChangeable) {
  m_bVisibilityChangeable = bChangeable;
  for (CDDSprite* pChild : m_listChildren.m_lstSprites)
    if (!pChild->m_bShowSeparately) pChild->SetVisibilityChangeable(bChangeable);
}

void CDDSprite::SetChildrenVisible(bool bShow) {
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) {
    // This call shows separately shown children too. The second call is needed for such children
    // further down, which SetVisible passes over.
    pChild->SetVisible(bShow);
    pChild->SetChildrenVisible(bShow);
  }
}

void CDDSprite::SetPosition(int32_t x, int32_t y, bool bCentre) {
  // The old position is needed after it is overwritten: a child at 15 under a parent moving from
  // 10 to 100 goes to 105. Children get absolute corners, hence no centring for them.
  const int32_t nOldX = m_nX, nOldY = m_nY;
  m_nX = x;
  m_nY = y;
  if (bCentre) {
    m_nX -= m_nWidth >> 1;
    m_nY -= m_nHeight >> 1;
  }
  for (CDDSprite* pChild : m_listChildren.m_lstSprites)
    pChild->SetPosition(pChild->m_nX - nOldX + m_nX, pChild->m_nY - nOldY + m_nY, false);
}

void CDDSprite::MoveChildrenBy(int32_t dx, int32_t dy) {
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) {
    pChild->m_nX += dx;
    pChild->m_nY += dy;
    pChild->MoveChildrenBy(dx, dy);
  }
}

void CDDSprite::SetX(int32_t x) {
  if (x == m_nX) return;
  // The distance must be taken before m_nX changes, since the descendants move by it.
  const int32_t dx = x - m_nX;
  m_nX = x;
  MoveChildrenBy(dx, 0);
}

void CDDSprite::SetY(int32_t y) {
  if (y == m_nY) return;
  const int32_t dy = y - m_nY;
  m_nY = y;
  MoveChildrenBy(0, dy);
}

void CDDSprite::SetZOrder(int32_t z) {
  // The argument is relative to the parent; what is compared and stored is the absolute depth,
  // so that a child whose offset happens to equal its absolute depth still follows its parent.
  int64_t nNewZ = z;
  if (m_pParent) nNewZ += m_pParent->m_nZ;
  // The sum is made in 64 bits and capped at 32767, so near the cap a parent and its child can end
  // at the same depth.
  nNewZ = std::min<int64_t>(nNewZ, kMaxZ);
  if (nNewZ == m_nZ) return;
  const int32_t nOldZ = m_nZ;
  m_nZ = static_cast<int32_t>(nNewZ);
  // The children's old offsets are recovered from the old depth. m_nZ must already hold the new
  // value, because the nested call adds it back.
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) pChild->SetZOrder(pChild->m_nZ - nOldZ);
}

bool CDDSprite::IsOnLastCell() const {
  // Without an image set there is no last cell, and the answer is false.
  return m_pImageSet && m_nColumn == m_pImageSet->m_nCols - 1;
}

void CDDSprite::SetCaption(CTextBlock* pCaption) {
  if (m_dwFlags & RF_CMDBTN) {
    LogMessage(LOG_WARNING, "CDDSprite::SetCaption: a command button keeps its own captions\n");
    return;
  }
  // Setting the same caption again must not delete it. Otherwise the sprite takes the new caption
  // over and deletes it later; the refusal above leaves it with the caller.
  if (pCaption == m_pCaption) return;
  delete m_pCaption;
  m_pCaption = pCaption;
}

void CDDSprite::SetTooltipSprite(CDDSprite* pTooltip) {
  if (pTooltip == m_pTooltip) return;
  DeleteTooltipBar(m_pTooltip);
  m_pTooltip = pTooltip;
}

namespace {
void SetTranslucentFlag(CRenderObj* pObj, bool bOn) {
  if (!pObj) return;
  if (bOn)
    pObj->m_dwFlags |= RF_TRANSLUCENT;
  else
    pObj->m_dwFlags &= ~RF_TRANSLUCENT;
}
}  // namespace

// The switch for the own caption concerns this sprite alone; captions of descendants follow in
// either case.
void CDDSprite::SetTranslucent(bool bOn, bool bOwnCaption) {
  SetTranslucentFlag(this, bOn);
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) {
    pChild->SetTranslucent(bOn, true);
    SetTranslucentFlag(pChild->m_pCaption, bOn);
  }
  if (bOwnCaption) SetTranslucentFlag(m_pCaption, bOn);
}

// Reaches the direct children and their captions, not deeper levels. The own caption follows just
// when it is already translucent, so that flag has to be set first.
void CDDSprite::SetAlpha(float fAlpha) {
  m_fAlpha = fAlpha;
  for (CDDSprite* pChild : m_listChildren.m_lstSprites) {
    pChild->m_fAlpha = fAlpha;
    if (pChild->m_pCaption) pChild->m_pCaption->m_fAlpha = fAlpha;
  }
  if (m_pCaption && (m_pCaption->m_dwFlags & RF_TRANSLUCENT)) m_pCaption->m_fAlpha = fAlpha;
}

bool CDDSprite::PtIsTransparent(int32_t x, int32_t y) const {
  LogMessage(LOG_TRACE, "CDDSprite::PtIsTransparent(%d, %d)\n", x, y);
  if (!m_pImageSet) return true;
  // A cell outside the set has no rectangle: the point is then read from the picture's top-left
  // cell. A roll-over button of a two-cell picture shows its third cell while it is pressed, and
  // the release over it must still hit it.
  CRect2i rcCell;
  const bool bInSet = m_nRow >= 0 && m_nColumn >= 0 && m_nRow < m_pImageSet->m_nRows &&
                      m_nColumn < m_pImageSet->m_nCols;
  if (bInSet) m_pImageSet->GetSrcRect(m_nRow, m_nColumn, &rcCell);
  // Mirroring counts from the cell's right edge: in a cell from 128 to 192, x = 0 reads column
  // 191.
  int32_t px = (m_dwFlags & RF_MIRRORED) ? rcCell.m_nRight - 1 - x : x + rcCell.m_nLeft;
  int32_t py = y + rcCell.m_nTop;
  if (const CImageShrinkData* pShrink = m_pImageSet->m_pShrinkData) {
    // The kept rectangles exist only for the set's own cells.
    if (!bInSet || static_cast<uint32_t>(m_nRow) >= pShrink->m_nRows ||
        static_cast<uint32_t>(m_nColumn) >= pShrink->m_nCols)
      return true;
    const CRect2i& rcKept = pShrink->m_aaContentRects[m_nRow][m_nColumn];
    const CRect2i& rcPacked = pShrink->m_aaPackedRects[m_nRow][m_nColumn];
    // Points outside the kept rectangle were cut away from the picture and count as transparent.
    // The others are moved to where the rectangle was packed: kept left 130 and packed left 10
    // turn 135 into 15.
    if (!rcKept.Contains(CPoint2i(px, py))) return true;
    px += rcPacked.m_nLeft - rcKept.m_nLeft;
    py += rcPacked.m_nTop - rcKept.m_nTop;
  }
  return m_pImageSet->PtIsTransparent(px, py);
}

bool CDDSprite::HitTest(const CPoint2i& pt, bool bIgnoreTransparency, bool bChildren,
                        bool bViaParent) const {
  if (m_bIgnoreHits) return false;
  // The 64-bit difference cannot overflow, and the bounds are checked before the values are
  // narrowed for the transparency lookup.
  const int64_t lx = static_cast<int64_t>(pt.m_nX) - m_nX;
  const int64_t ly = static_cast<int64_t>(pt.m_nY) - m_nY;
  bool bHit =
      lx >= 0 && lx < m_nWidth && ly >= 0 && ly < m_nHeight && (m_dwFlags & RF_HIDDEN) == 0 &&
      (bIgnoreTransparency || !PtIsTransparent(static_cast<int32_t>(lx), static_cast<int32_t>(ly)));
  if (bChildren) {
    for (const CDDSprite* pChild : m_listChildren.m_lstSprites) {
      if (bHit) break;
      // The last argument must be false: a child that went back up to its parent would start this
      // loop again without end.
      bHit = pChild->HitTest(pt, bIgnoreTransparency, bChildren, false);
    }
  }
  // The parent's answer replaces the own one, and the climb goes on up to the topmost sprite.
  if (bViaParent && m_pParent)
    return m_pParent->HitTest(pt, bIgnoreTransparency, bChildren, bViaParent);
  return bHit;
}

namespace {
// Searches depth first and compares ids, not pointers, so another sprite with the same id also
// counts as a match. The starting sprite itself is not compared.
bool HasDescendantWithID(const CDDSprite* pSprite, int32_t nID) {
  for (const CDDSprite* pChild : pSprite->m_listChildren.m_lstSprites) {
    if (pChild->m_nID == nID) return true;
    if (HasDescendantWithID(pChild, nID)) return true;
  }
  return false;
}
}  // namespace

bool CDDSprite::IsChildOf(const CDDSprite* pOther) const {
  return pOther && HasDescendantWithID(pOther, m_nID);
}

CSpriteState GetSpriteState(const CDDSprite* pSprite) {
  CSpriteState state;
  // A null sprite gives the default state, so callers can ask without checking first.
  if (!pSprite) return state;
  state.bExists = true;
  state.bVisible = (pSprite->m_dwFlags & RF_HIDDEN) == 0;
  state.nColumn = pSprite->m_nColumn;
  state.nRow = pSprite->m_nRow;
  state.nX = pSprite->m_nX;
  state.nY = pSprite->m_nY;
  state.nZ = pSprite->m_nZ;
  state.fAlpha = pSprite->m_fAlpha;
  state.bTranslucent = (pSprite->m_dwFlags & RF_TRANSLUCENT) != 0;
  state.dwFlags = pSprite->m_dwFlags;
  return state;
}
