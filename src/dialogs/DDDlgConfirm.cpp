/*
 * Builds a question box entirely inside its constructor and later turns keys and mouse releases
 * into result flags. Both constructors store their arguments first and then run one build:
 * background, message, stamp icon, buttons. The background has to come before the message, whose
 * size is taken from it. The message handler writes the answer into m_bYes and the flags for
 * buttons 2 to 5, sets m_bCloseRequested, and still hands every message on to CDDDialog, even the
 * one that has just answered the question.
 */
#include "dialogs/DDDlgConfirm.h"

#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"

namespace {

constexpr int kMessageMargin = 125;

// A caption block with the template's font and alignment and a copy of its text.
CTextBlock* IndexedCaption(int32_t nIndex, int32_t nID) {
  auto* pBlock = new CTextBlock;
  pBlock->m_nID = nID;
  // An index without a text block gives an empty caption instead of null, so AddButtons can pass
  // the result on unchecked.
  if (const CTextBlock* pTemplate = DLG_GetTextBlock(nIndex)) {
    pBlock->m_nFontID = pTemplate->m_nFontID;
    pBlock->m_nAlignment = pTemplate->m_nAlignment;
    pBlock->m_nWidth = pTemplate->m_nWidth;
    pBlock->m_nHeight = pTemplate->m_nHeight;
    pBlock->SetText(pTemplate->GetText());
  } else {
    pBlock->SetText(u"");
  }
  pBlock->m_nX = 5;
  pBlock->m_nY = 5;
  return pBlock;
}

}  // namespace

CDDDlgConfirm::CDDDlgConfirm(CPoint2i ptPosition, const char* pszBackground,
                             const char* pszButton1Image, const char* pszButton2Image,
                             CPoint2i ptText, CPoint2i ptButton1, CPoint2i ptButton2,
                             int32_t nTextIndex, int32_t nButton1PressedCaption,
                             int32_t nButton1Caption, int32_t nButton2PressedCaption,
                             int32_t nButton2Caption, uint32_t dwStyle, bool bRollover)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM, false),
      m_strBackground(pszBackground ? pszBackground : ""),
      m_strButton1Image(pszButton1Image ? pszButton1Image : ""),
      m_strButton2Image(pszButton2Image ? pszButton2Image : ""),
      m_ptText(ptText),
      m_ptButton1(ptButton1),
      m_ptButton2(ptButton2),
      m_nTextIndex(nTextIndex),
      m_nButton1PressedCaption(nButton1PressedCaption),
      m_nButton1Caption(nButton1Caption),
      m_nButton2PressedCaption(nButton2PressedCaption),
      m_nButton2Caption(nButton2Caption),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover) {
  m_nID = -1;
  // The build reads the members set above, so it has to run in the body. The qualified name fixes
  // this class's version; an override in a derived class could not be reached during this
  // constructor anyway.
  CDDDlgConfirm::Init();
}

CDDDlgConfirm::CDDDlgConfirm(CPoint2i ptPosition, const char* pszBackground,
                             const char* pszButton1Image, const char* pszButton2Image,
                             CPoint2i ptText, CPoint2i ptButton1, CPoint2i ptButton2,
                             const char* pszTextTag, bool bFullScreen, uint32_t dwStyle,
                             bool bRollover)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM, bFullScreen),
      m_strButton1Image(pszButton1Image ? pszButton1Image : ""),
      m_strButton2Image(pszButton2Image ? pszButton2Image : ""),
      m_ptText(ptText),
      m_ptButton1(ptButton1),
      m_ptButton2(ptButton2),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover) {
  m_nID = -1;
  // The background path goes straight to the build and is not kept in m_strBackground. The text
  // index and the four caption indices stay at -1.
  InitFromTag(pszBackground, pszTextTag);
}

// Returns null without a template, so an unknown index or tag gives a box with no message. With a
// background 600 wide and a text x of 40, the width is 600 - 125 - 40 = 435 and the right edge
// lies at 475. The size has to be set before the wrap, because the line breaks depend on the
// width. Without a background the block is neither resized nor wrapped here.
CTextBlock* CDDDlgConfirm::AddMessage(const CTextBlock* pTemplate) {
  if (!pTemplate) return nullptr;
  CTextBlock* pBlock = NewTextBlockLike(CONFIRM_MESSAGE_ID, pTemplate, m_ptText);
  if (pBlock && m_pBackground) {
    pBlock->m_nWidth = m_pBackground->GetWidth() - kMessageMargin - m_ptText.m_nX;
    pBlock->m_nHeight = m_pBackground->GetHeight() - kMessageMargin - m_ptText.m_nY;
    WrapTextBlock(pBlock, true);
  }
  return pBlock;
}

CDDCmdBtn* CDDDlgConfirm::AddButton(const CMyString& strImage, int32_t nID, const CPoint2i& pt) {
  // Depth follows the vertical position: with an owner value of 1000, a button at y 300 gets z
  // 1300, and one placed lower gets more.
  const int32_t z = pt.m_nY + m_nOwnerValue;
  if (m_bRollover)
    return NewRolloverCmb3(strImage.GetString(), nID, nID, pt.m_nX, pt.m_nY, z, true, false,
                           CPoint2i(2, 2));
  return NewCmb3(strImage.GetString(), nID, nID, pt.m_nX, pt.m_nY, z, true);
}

// The style decides what appears: 0x603 is 0x1 + 0x2 + 0x200 + 0x400, both buttons labelled Yes
// and No. If both label bits of a button are set, Yes wins over Ok and No over Cancel. A button
// whose own bit is missing is not created, and the release handler skips its id.
void CDDDlgConfirm::AddButtons(bool bIndexedCaptions) {
  if (DLG_IsStampVariant()) DLG_AddStampIcon(this, 6, 6);
  const CPoint2i ptOffset(0, 3);
  if (m_dwStyle & CONFIRM_BUTTON1) {
    CDDCmdBtn* pButton = AddButton(m_strButton1Image, 0, m_ptButton1);
    if (m_dwStyle & CONFIRM_LABEL_YES)
      DLG_SetButtonLabel(pButton, DLG_GetButtonLabelTag(EButtonLabel::Yes), 0, ptOffset);
    else if (m_dwStyle & CONFIRM_LABEL_OK)
      DLG_SetButtonLabel(pButton, DLG_GetButtonLabelTag(EButtonLabel::Ok), 0, ptOffset);
    // Each call fills one caption and passes null for the other. The caption ids are 0 (pressed)
    // and 1 here, 2 (pressed) and 3 on the second button.
    if (bIndexedCaptions && m_nButton1Caption != -1)
      DLG_SetButtonCaptions(pButton, nullptr, IndexedCaption(m_nButton1Caption, 1), ptOffset);
    if (bIndexedCaptions && m_nButton1PressedCaption != -1)
      DLG_SetButtonCaptions(pButton, IndexedCaption(m_nButton1PressedCaption, 0), nullptr,
                            ptOffset);
  }
  if (m_dwStyle & CONFIRM_BUTTON2) {
    CDDCmdBtn* pButton = AddButton(m_strButton2Image, 1, m_ptButton2);
    if (m_dwStyle & CONFIRM_LABEL_NO)
      DLG_SetButtonLabel(pButton, DLG_GetButtonLabelTag(EButtonLabel::No), 1, ptOffset);
    else if (m_dwStyle & CONFIRM_LABEL_CANCEL)
      DLG_SetButtonLabel(pButton, DLG_GetButtonLabelTag(EButtonLabel::Cancel), 1, ptOffset);
    if (bIndexedCaptions && m_nButton2Caption != -1)
      DLG_SetButtonCaptions(pButton, nullptr, IndexedCaption(m_nButton2Caption, 3), ptOffset);
    if (bIndexedCaptions && m_nButton2PressedCaption != -1)
      DLG_SetButtonCaptions(pButton, IndexedCaption(m_nButton2PressedCaption, 2), nullptr,
                            ptOffset);
  }
}

int CDDDlgConfirm::Init() {
  LogMessage(LOG_TRACE, "Entering CDDDlgConfirm::Init\n");
  NewBackground(m_strBackground.GetString());
  if (m_nTextIndex != -1) AddMessage(DLG_GetTextBlock(m_nTextIndex));
  AddButtons(true);
  return 0;
}

int CDDDlgConfirm::InitFromTag(const char* pszBackground, const char* pszTag) {
  LogMessage(LOG_TRACE, "Entering CDDDlgConfirm::Init\n");
  NewBackground(pszBackground);
  // A tag without a text block yields no message, hence the test before the depth is changed.
  if (CTextBlock* pMessage = AddMessage(DLG_GetTextBlockByTag(pszTag))) pMessage->m_nZ = 32667;
  AddButtons(false);
  return 0;
}

int CDDDlgConfirm::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                         LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "Entering CDDDlgConfirm::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  // Y and N answer whichever buttons the style created, so they close an OK box too.
  if (nMessage == plat::WM_CHAR) {
    const int ch = static_cast<int>(wParam & 0xFF);
    if (ch == 'Y' || ch == 'y' || ch == 'N' || ch == 'n') {
      m_bYes = ch == 'Y' || ch == 'y';
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    CDDSprite* pSprite = GetSpriteAtPoint(pt, false, false, false);
    // The flag test must precede the cast, since the sprite under the mouse may be a plain
    // picture.
    if (pSprite && (pSprite->m_dwFlags & RF_CMDBTN))
      static_cast<CDDCmdBtn*>(pSprite)->SetPressed(true);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    // A click counts when the release hits the button that was pressed. Releasing elsewhere lifts
    // the button and leaves the dialog open.
    for (int32_t nID = 0; nID <= 5; ++nID) {
      CDDSprite* pSprite = GetSprite(nID);
      if (!pSprite || !(pSprite->m_dwFlags & RF_CMDBTN)) continue;
      auto* pButton = static_cast<CDDCmdBtn*>(pSprite);
      if (!pButton->IsPressed()) continue;
      const bool bHit = pButton->HitTest(pt, false, false, false);
      pButton->SetPressed(false);
      if (!bHit) continue;
      // Id 1 sets none of these flags, which means No. Ids 2 to 5 leave m_bYes false as well, so
      // their own flags must be read before a false m_bYes is taken as No.
      m_bYes = nID == 0;
      m_bButton2Pressed = nID == 2;
      m_bButton3Pressed = nID == 3;
      m_bButton4Pressed = nID == 4;
      m_bButton5Pressed = nID == 5;
      m_bCloseRequested = true;
      break;
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
