/*
 * Moves a row of sprites behind a fixed window and reacts to its arrow and OK sprites. A mouse
 * release on an arrow sets a target index and a pixel distance; SpecificAction then shifts the
 * sprites a little on each call, and the first shown index changes only when that distance is used
 * up. m_bScrolling links the two: while it is set, input is not acted on here and goes straight on
 * to the base dialog.
 */
#include "campaigndlg/DDDlgSpriteStrip.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/DialogParts.h"
#include "platform/Messages.h"

// The strip rectangle is turned into screen coordinates here, because UpdateStripVisibility
// compares it with the sprites' own positions.
CDDDlgSpriteStrip::CDDDlgSpriteStrip(CPoint2i ptCorner, int32_t nType, const CRect2i& rectStrip,
                                     int32_t nOkID, int32_t nNextID, int32_t nPrevID)
    : CDDDialog(ptCorner, nType, false),
      m_rectStrip(ptCorner.m_nX + rectStrip.m_nLeft, ptCorner.m_nY + rectStrip.m_nTop,
                  ptCorner.m_nX + rectStrip.m_nRight, ptCorner.m_nY + rectStrip.m_nBottom),
      m_nOkID(nOkID),
      m_nNextID(nNextID),
      m_nPrevID(nPrevID) {
  m_bBlocking = false;
}

void CDDDlgSpriteStrip::LayOutStrip(int32_t nFirst) {
  // With 8 pictures the index may run from 0 to 3; with five or fewer it can only be 0.
  m_nFirstShown = std::clamp(nFirst, 0, std::max(StripCount() - STRIP_SHOWN, 0));
  int32_t k = 0;
  for (CDDSprite* pSprite : m_listStripSprites.m_lstSprites)
    pSprite->SetPosition(m_rectStrip.m_nLeft + m_nPlaceWidth * k++, m_rectStrip.m_nTop + m_nStripTop,
                         false);
}

void CDDDlgSpriteStrip::UpdateStripVisibility() {
  for (CDDSprite* pSprite : m_listStripSprites.m_lstSprites) {
    const CRect2i rc(pSprite->m_nX, pSprite->m_nY, pSprite->m_nX + pSprite->m_nWidth,
                     pSprite->m_nY + pSprite->m_nHeight);
    // A sprite that is only partly inside the strip stays visible, so pictures can slide in and
    // out at its edges.
    pSprite->SetVisible(rc.Intersects(m_rectStrip));
  }
}

void CDDDlgSpriteStrip::StartScroll(int32_t nStep) {
  const int32_t nMaxFirst = std::max(StripCount() - STRIP_SHOWN, 0);
  m_bScrollBackward = nStep < 0;
  // At either end no slide starts: m_bScrolling stays false, so the next click is handled as
  // usual.
  if ((m_nFirstShown == 0 && m_bScrollBackward) || (m_nFirstShown >= nMaxFirst && nStep > 0)) {
    m_nTargetFirst = m_nFirstShown;
    return;
  }
  m_nTargetFirst = std::max(0, m_nFirstShown + nStep);
  // One step over a 95-pixel place takes four calls of SpecificAction, which move 25, 25, 25 and
  // 20 pixels; the shortened last move makes the pictures stop exactly on a place.
  m_nScrollRemaining = std::abs(nStep) * m_nPlaceWidth;
  m_bScrolling = true;
}

int CDDDlgSpriteStrip::SpecificAction() {
  if (m_bScrolling) {
    const int32_t d = std::min(m_nScrollRemaining, STRIP_SLIDE_STEP);
    const int32_t dx = m_bScrollBackward ? d : -d;
    for (CDDSprite* pSprite : m_listStripSprites.m_lstSprites) pSprite->SetX(pSprite->m_nX + dx);
    UpdateStripVisibility();
    m_nScrollRemaining -= STRIP_SLIDE_STEP;
    if (m_nScrollRemaining <= 0) {
      m_nScrollRemaining = 0;
      m_bScrolling = false;
      m_nFirstShown = m_nTargetFirst;
      m_nTargetFirst = -1;
    }
  }
  return CDDDialog::SpecificAction();
}

int CDDDlgSpriteStrip::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                             LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  if (!m_bScrolling) {
    const int nKey = static_cast<int>(wParam);
    if ((nMessage == plat::WM_KEYDOWN || nMessage == plat::WM_KEYUP) &&
        (nKey == plat::VK_LEFT || nKey == plat::VK_RIGHT)) {
      // The keys only show which arrow they stand for; they never slide the strip.
      if (CDDSprite* pArrow = GetSprite(nKey == plat::VK_LEFT ? m_nNextID : m_nPrevID))
        pArrow->SetColumn(nMessage == plat::WM_KEYDOWN ? 2 : 0);
    } else if (nMessage == plat::WM_LBUTTONUP) {
      const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false);
      const int32_t nID = pHit ? pHit->m_nID : -1;
      if (nID == m_nOkID) {
        m_bCloseRequested = true;
      } else if (nID == m_nNextID || nID == m_nPrevID) {
        UpdateStripVisibility();
        StartScroll(nID == m_nNextID ? 1 : -1);
      }
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
