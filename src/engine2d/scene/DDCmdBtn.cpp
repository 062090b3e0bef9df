/*
 * Keeps a button's look in two values, the image-set column and the caption currently shown, and
 * changes both together when the button is pressed or released. The caption shown is a borrowed
 * pointer to one of the two owned blocks. Roll-over buttons replace the press rule and also move
 * their caption, while the list at the end only refers to such buttons.
 */
#include "engine2d/scene/DDCmdBtn.h"

#include <algorithm>

#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/TextBlock.h"

CDDCmdBtn::CDDCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet)
    : CDDCmdBtn(nID, x, y, z, pImageSet, nullptr) {}

CDDCmdBtn::CDDCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
                     CDDSprite* pParent)
    : CDDSprite(nID, x, y, z, pImageSet, pParent) {
  m_dwFlags |= RF_CMDBTN;
}

CDDCmdBtn::~CDDCmdBtn() {
  // The shown caption is cleared before the blocks are deleted, as the sprite part of the object
  // outlives them and would otherwise hold a dangling pointer.
  m_pCaption = nullptr;
  if (m_pNormalCaption == m_pPressedCaption) m_pNormalCaption = nullptr;
  delete m_pPressedCaption;
  delete m_pNormalCaption;
  m_pPressedCaption = m_pNormalCaption = nullptr;
}

void CDDCmdBtn::SetPressed(bool bPressed) {
  // A qualified call to CDDCmdBtn::SetPressed bypasses virtual dispatch, so the flag sends it to
  // the roll-over rule. The cast is unchecked: the flag may be set only on a real
  // CDDRolloverCmdBtn.
  if (m_bRollover) {
    static_cast<CDDRolloverCmdBtn*>(this)->CDDRolloverCmdBtn::SetPressed(bPressed);
    return;
  }
  if (bPressed) {
    if (m_nColumn == 0) m_nColumn = 1;
    m_pCaption = m_pPressedCaption;
  } else {
    // Release goes to column 0 from whatever column was shown, so it ends the greyed state as
    // well.
    m_nColumn = 0;
    m_pCaption = m_pNormalCaption;
  }
}

void CDDCmdBtn::SetGreyed(bool bGreyed) {
  // With four columns the greyed cell is column 3. Without an image set the column is 0.
  m_nColumn = bGreyed && m_pImageSet ? m_pImageSet->m_nCols - 1 : 0;
}

bool CDDCmdBtn::IsGreyed() const { return m_pImageSet && m_nColumn == m_pImageSet->m_nCols - 1; }

CDDRolloverCmdBtn::CDDRolloverCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z,
                                     CDDImageSet* pImageSet, bool bStaysPressed,
                                     const CPoint2i& ptPressedShift)
    : CDDRolloverCmdBtn(nID, x, y, z, pImageSet, nullptr, bStaysPressed, ptPressedShift) {}

CDDRolloverCmdBtn::CDDRolloverCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z,
                                     CDDImageSet* pImageSet, CDDSprite* pParent, bool bStaysPressed,
                                     const CPoint2i& ptPressedShift)
    : CDDCmdBtn(nID, x, y, z, pImageSet, pParent),
      m_bStaysPressed(bStaysPressed),
      m_ptPressedShift(ptPressedShift) {
  m_bRollover = true;
}

void CDDRolloverCmdBtn::SetPressed(bool bPressed) {
  if (bPressed) {
    m_pCaption = m_pPressedCaption;
    // The position is worked out from the offset each time, so repeated presses do not add up:
    // offset (0, 3) with shift (1, 2) gives (1, 5) every time.
    if (m_pCaption) {
      m_pCaption->m_nX = m_ptCaptionOffset.m_nX + m_ptPressedShift.m_nX;
      m_pCaption->m_nY = m_ptCaptionOffset.m_nY + m_ptPressedShift.m_nY;
    }
    m_nColumn = 2;
  } else {
    m_pCaption = m_pNormalCaption;
    if (m_pCaption) {
      m_pCaption->m_nX = m_ptCaptionOffset.m_nX;
      m_pCaption->m_nY = m_ptCaptionOffset.m_nY;
    }
    m_nColumn = 0;
  }
}

void CDDRolloverCmdBtn::SetRollover(bool bRollover) {
  // This takes a button out of the pressed column too, so a caller that wants it held down must
  // test for column 2 first, as CDDDialog::SpecificAction does.
  m_pCaption = m_pNormalCaption;
  m_nColumn = bRollover ? 1 : 0;
}

void CDDRolloverCmdBtn::SetDisabled(bool bDisabled, float fAlpha) {
  if (bDisabled) {
    SetTranslucent(true, true);
    SetAlpha(fAlpha);
    for (CTextBlock* pCaption : {m_pNormalCaption, m_pPressedCaption}) {
      if (!pCaption) continue;
      pCaption->m_dwFlags |= RF_TRANSLUCENT;
      pCaption->m_fAlpha = fAlpha;
    }
  } else {
    SetTranslucent(false, true);
    for (CTextBlock* pCaption : {m_pNormalCaption, m_pPressedCaption})
      if (pCaption) pCaption->m_dwFlags &= ~RF_TRANSLUCENT;
  }
}

void CDDRolloverCmdBtnList::Remove(const CDDSprite* pSprite) {
  // Only addresses are compared, so a sprite that is not in the list may be passed and removes
  // nothing.
  m_lstButtons.remove_if([pSprite](const CDDRolloverCmdBtn* p) { return p == pSprite; });
}

bool CDDRolloverCmdBtnList::Contains(const CDDSprite* pSprite) const {
  return std::any_of(m_lstButtons.begin(), m_lstButtons.end(),
                     [pSprite](const CDDRolloverCmdBtn* p) { return p == pSprite; });
}
