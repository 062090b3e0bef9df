/*
 * Lets the player type a line of text straight into a buffer owned by the opener. Each accepted
 * key changes the buffer first, and ShowText then rebuilds the visible text and the caret place
 * from it, so the buffer is the one source of the text. SpecificAction blinks the caret between
 * messages. On closing, m_bOK tells whether the text was accepted; Cancel also empties the buffer.
 */
#include "dialogs/DDDlgUserInput.h"

#include <cstring>
#include <string>

#include "dialogs/DialogParts.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kPromptID = 0;
constexpr int32_t kInputID = 1;
// The caret and the field may share the number 2, because one is looked up among the text blocks
// and the other among the sprites.
constexpr int32_t kCaretID = 2;
constexpr int32_t kFieldID = 2;
constexpr int32_t kButtonZ = 2000;
constexpr uint32_t kCaretBlink = 500;
constexpr int kFieldInset = 10;

// Refuses the characters that Windows bars from file names. strchr would also find the terminator
// for 0, but the caller admits only 32 to 126.
bool IsRefused(int ch) { return std::strchr("\\/?|><:*\"", ch) != nullptr; }

}  // namespace

// The buffer is borrowed and has to outlive the dialog. A null buffer gets size 0, which makes
// BufferLength return 0 and turns every typed character away, so it is never written to.
CDDDlgUserInput::CDDDlgUserInput(CPoint2i ptPosition, CPoint2i ptOK, CPoint2i ptCancel,
                                 CPoint2i ptPrompt, CPoint2i ptField, char* pszBuffer,
                                 int32_t nBufferSize, const char* pszPromptTag,
                                 const char* pszBackground, const char* pszFieldImage)
    : CDDDialog(ptPosition, DIALOG_TYPE_USER_INPUT, false),
      m_nBufferSize(pszBuffer ? nBufferSize : 0),
      m_pszBuffer(pszBuffer) {
  // The opener's text ends inside its buffer, whatever it held.
  if (m_pszBuffer && m_nBufferSize > 0) m_pszBuffer[m_nBufferSize - 1] = '\0';
  Init(ptPrompt, ptOK, ptCancel, ptField, pszPromptTag, pszBackground, pszFieldImage);
}

// The search stops one short of the size, so the result leaves room for the terminator: at most 24
// for a buffer of 25.
int CDDDlgUserInput::BufferLength() const {
  if (!m_pszBuffer || m_nBufferSize <= 0) return 0;
  return static_cast<int>(strnlen(m_pszBuffer, static_cast<size_t>(m_nBufferSize - 1)));
}

// Measures in the font of the input block, so the width agrees with what is drawn.
int CDDDlgUserInput::TextWidth(const char16_t* pszText) const {
  const CTextBlock* pInput = GetTextBlock(kInputID);
  CGameFont* pFont = FindOrLoadFont(g_FontManager, pInput ? pInput->m_nFontID : 0);
  return GAME_GetStringSize(pszText, pFont, 0).m_nCX;
}

// The x position that text may reach: a field at 50 with a width of 200 gives 50 + 200 - 10 = 240.
// Without a field picture the limit lies so far to the right that it hardly restricts anything.
int CDDDlgUserInput::FieldLimit() const {
  const CDDSprite* pField = GetSprite(kFieldID);
  if (!pField) return m_rect.m_nLeft + 0x7FFF;
  return pField->m_nX + pField->m_nWidth - kFieldInset;
}

void CDDDlgUserInput::Init(CPoint2i ptPrompt, CPoint2i ptOK, CPoint2i ptCancel, CPoint2i ptField,
                           const char* pszPromptTag, const char* pszBackground,
                           const char* pszFieldImage) {
  LogMessage(LOG_TRACE, "Entering CDDDlgUserInput::Init\n");
  NewBackground(pszBackground);
  if (GAME_IsIrda()) {
    m_pOKButton = NewCmb3(FILE_GetFileName(215).c_str(), 0, 0, ptOK.m_nX, ptOK.m_nY, kButtonZ, true);
    m_pCancelButton =
        NewCmb3(FILE_GetFileName(216).c_str(), 1, 1, ptCancel.m_nX, ptCancel.m_nY, kButtonZ, true);
  } else {
    m_pOKButton = NewRolloverCmb3(FILE_GetFileName(215).c_str(), 0, 0, ptOK.m_nX, ptOK.m_nY, kButtonZ, true,
                                  false, CPoint2i(2, 2));
    m_pCancelButton = NewRolloverCmb3(FILE_GetFileName(216).c_str(), 1, 1, ptCancel.m_nX, ptCancel.m_nY,
                                      kButtonZ, true, false, CPoint2i(2, 2));
    DLG_SetButtonLabel(m_pOKButton, DLG_GetButtonLabelTag(EButtonLabel::Ok), 0, CPoint2i(0, 3));
    DLG_SetButtonLabel(m_pCancelButton, DLG_GetButtonLabelTag(EButtonLabel::Cancel), 1,
                       CPoint2i(0, 3));
  }
  if (const CTextBlock* pPrompt = DLG_GetTextBlockByTag(pszPromptTag))
    NewTextBlockLike(kPromptID, pPrompt, ptPrompt);

  // The text starts slightly inside the field: a field at (50, 80) puts it at (55, 81).
  CTextBlock* pInput = NewTextBlock(kInputID, 0, u"", ptField + CPoint2i(5, 1));
  pInput->m_dwFlags &= ~RF_HIDDEN;
  pInput->m_nZ = kButtonZ;

  if (CDDImageSet* pSet = NewImageSet(pszFieldImage, kFieldID, 1, 2, false)) {
    CDDSprite* pField = NewSprite2(pSet, kFieldID, ptField.m_nX, ptField.m_nY, 1);
    pField->SetVisible(true);
    pField->SetColumn(1);
  }

  // Uses the input's font so that the underscore matches the text. The place (0, 0) is
  // provisional; ShowText moves the caret, so it must be created before that call.
  CTextBlock* pCaret = NewTextBlock(kCaretID, pInput->m_nFontID, u"_", CPoint2i(0, 0));
  pCaret->m_nZ = kButtonZ;
  ShowText(false);  // the whole initial text; editing shows what fits

  if (DLG_IsStampVariant()) DLG_AddStampIcon(this, 3, 3);
}

// Characters are dropped from the front of a copy until the rest fits, so the end being typed
// stays visible and the buffer keeps the whole text. With the text at 55 and a limit of 240, a
// width of 190 reaches 245 and loses its first character; at 182 it ends at 237 and stays.
void CDDDlgUserInput::ShowText(bool bDropUntilInside) {
  CTextBlock* pInput = GetTextBlock(kInputID);
  CTextBlock* pCaret = GetTextBlock(kCaretID);
  if (!pInput) return;
  std::u16string strShown =
      plat::AnsiToWide(std::string(m_pszBuffer ? m_pszBuffer : "", BufferLength()));
  if (bDropUntilInside) {
    const int nLimit = FieldLimit();
    while (!strShown.empty() && pInput->m_nX + TextWidth(strShown.c_str()) >= nLimit)
      strShown.erase(0, 1);
  }
  pInput->SetText(strShown.c_str());
  pInput->m_dwFlags &= ~RF_HIDDEN;
  if (pCaret) {
    pCaret->m_nX = pInput->m_nX + TextWidth(strShown.c_str());
    pCaret->m_nY = pInput->m_nY;
  }
}

int CDDDlgUserInput::SpecificAction() {
  const uint32_t dwNow = plat::GetTime();
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 100 it gives 356,
  // still below 500.
  if (dwNow - m_dwCaretTime >= kCaretBlink) {
    if (CTextBlock* pCaret = GetTextBlock(kCaretID)) pCaret->m_dwFlags ^= RF_HIDDEN;
    m_dwCaretTime = dwNow;
  }
  return CDDDialog::SpecificAction();
}

int CDDDlgUserInput::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                           LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgUserInput DDDlgOptions::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  CTextBlock* pCaret = GetTextBlock(kCaretID);
  if (nMessage == plat::WM_CHAR) {
    const int ch = static_cast<int>(wParam & 0xFF);
    const int nLength = BufferLength();
    // Enter closes the dialog only when there is text; otherwise typing goes on.
    if (ch == 10 || ch == 13) {
      if (pCaret) pCaret->m_dwFlags |= RF_HIDDEN;
      if (nLength > 0) {
        m_bOK = true;
        m_bCloseRequested = true;
      }
    } else if (ch == 8) {
      // The length test also covers a null buffer, whose length is 0.
      if (nLength > 0) m_pszBuffer[nLength - 1] = '\0';
      ShowText(true);
    } else if (ch >= 32 && ch <= 126 && nLength < m_nBufferSize - 1 && !IsRefused(ch)) {
      m_pszBuffer[nLength] = static_cast<char>(ch);
      m_pszBuffer[nLength + 1] = '\0';
      const CTextBlock* pInput = GetTextBlock(kInputID);
      // The character is stored on trial and the whole text measured with it; if it does not fit,
      // the terminator takes its place again.
      const std::u16string strWhole = plat::AnsiToWide(std::string(m_pszBuffer, nLength + 1));
      if (pInput && pInput->m_nX + TextWidth(strWhole.c_str()) > FieldLimit())
        m_pszBuffer[nLength] = '\0';  // it would end beyond the field
      ShowText(true);
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    if (pCaret) pCaret->m_dwFlags &= ~RF_HIDDEN;
    for (CDDCmdBtn* pButton : {m_pOKButton, m_pCancelButton})
      if (pButton) pButton->SetPressed(pButton->HitTest(pt, false, false, false));
  } else if (nMessage == plat::WM_LBUTTONUP) {
    if (m_pOKButton && m_pOKButton->IsPressed() && m_pOKButton->HitTest(pt, false, false, false)) {
      m_bOK = true;
      m_bCloseRequested = true;
    } else if (m_pCancelButton && m_pCancelButton->IsPressed() &&
               m_pCancelButton->HitTest(pt, false, false, false)) {
      m_bOK = false;
      m_bCloseRequested = true;
      // The opener's buffer is emptied, so the name first offered is gone as well.
      if (m_pszBuffer && m_nBufferSize > 0) m_pszBuffer[0] = '\0';
    }
    for (CDDCmdBtn* pButton : {m_pOKButton, m_pCancelButton})
      if (pButton) pButton->SetPressed(false);
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
