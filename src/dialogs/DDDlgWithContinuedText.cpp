/*
 * Runs a paged text dialog on top of CDDDialog. The constructor stores the paths, sizes and
 * positions, then calls Init, which builds the sprites and one text block, cuts the text into
 * m_listParts and shows the first part. From then on m_listParts is a queue: a left-button release
 * takes its front part through ShowNextPart, and an empty queue turns the release into a close
 * request. SpecificAction steps the marker's animation independently of the text.
 */
#include "dialogs/DDDlgWithContinuedText.h"

#include <cstdio>
#include <cstdlib>

#include "dialogs/DialogParts.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"

namespace {

// The path in the buffer, cut to fit (the buffers hold 259 characters and the terminator).
void CopyPath(char* pszOut, const char* pszIn) {
  std::snprintf(pszOut, CONTINUED_TEXT_PATH_SIZE, "%s", pszIn ? pszIn : "");
}

}  // namespace

CDDDlgWithContinuedText::CDDDlgWithContinuedText(CPoint2i ptPosition, const char* pszBackground,
                                                 const char* pszTextTag, CRect2i rcText,
                                                 const char* pszAnimImage, CPoint2i ptAnim,
                                                 int32_t nAnimRows, int32_t nAnimColumns,
                                                 const char* pszExtraImage, CPoint2i ptExtra,
                                                 int32_t nExtraRows, int32_t nExtraColumns)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONTINUED_TEXT, false),
      m_rcText(rcText),
      m_ptAnim(ptAnim),
      m_ptExtra(ptExtra),
      m_nAnimColumns(nAnimColumns),
      m_nAnimRows(nAnimRows),
      m_nExtraColumns(nExtraColumns),
      m_nExtraRows(nExtraRows) {
  CopyPath(m_szBackground, pszBackground);
  CopyPath(m_szTextTag, pszTextTag);
  CopyPath(m_szAnimImage, pszAnimImage);
  CopyPath(m_szExtraImage, pszExtraImage);
  m_listParts.RemoveAll();
  CDDDlgWithContinuedText::Init();
}

int CDDDlgWithContinuedText::Init() {
  NewBackground(m_szBackground);
  NewSprite3(m_szAnimImage, 0, 0, m_nAnimRows, m_nAnimColumns, m_ptAnim.m_nX, m_ptAnim.m_nY, 3,
             true);
  // Either a path or a set position is enough to create the second picture.
  if (m_szExtraImage[0] || !m_ptExtra.IsUnset())
    NewSprite3(m_szExtraImage, 1, 1, m_nExtraRows, m_nExtraColumns, m_ptExtra.m_nX, m_ptExtra.m_nY,
               1, true);
  const CTextBlock* pSource = DLG_GetTextBlockByTag(m_szTextTag);
  // The rectangle is in screen coordinates while the block's position is relative to the dialog,
  // so the dialog's corner is subtracted: left 300 in a dialog at 100 gives 200.
  m_pText =
      NewTextBlock(0, pSource ? pSource->m_nFontID : 0, u"",
                   CPoint2i(m_rcText.m_nLeft - m_rect.m_nLeft, m_rcText.m_nTop - m_rect.m_nTop));
  m_pText->m_nZ = 2;
  // The absolute values keep the size positive when the edges come in swapped. Both sizes must be
  // set before the split, which measures the parts against them.
  m_pText->m_nWidth = std::abs(m_rcText.m_nRight - m_rcText.m_nLeft);
  m_pText->m_nHeight = std::abs(m_rcText.m_nTop - m_rcText.m_nBottom);
  GAME_SplitTextIntoPages(pSource ? pSource->GetText() : u"",
                          FindOrLoadFont(g_FontManager, m_pText->m_nFontID), m_pText->m_nWidth,
                          m_pText->m_nHeight, m_listParts);
  ShowNextPart();
  return 0;
}

bool CDDDlgWithContinuedText::ShowNextPart() {
  if (m_listParts.GetCount() == 0) return false;
  // The local string keeps the characters alive until SetText has returned; the part is already
  // out of the list by then.
  const CMyWideString strPart = m_listParts.PopFront();
  if (m_pText) m_pText->SetText(strPart.GetString());
  return true;
}

int CDDDlgWithContinuedText::SpecificAction() {
  if (CDDSprite* pAnim = GetSprite(0)) {
    // The column wraps to 0 after the last one: with 4 columns it runs 0, 1, 2, 3, 0. A sprite
    // without an image set counts as one column and stays at 0.
    const int32_t nColumns = pAnim->m_pImageSet ? pAnim->m_pImageSet->m_nCols : 1;
    pAnim->SetColumn(pAnim->GetColumn() + 1 >= nColumns ? 0 : pAnim->GetColumn() + 1);
  }
  return 0;
}

int CDDDlgWithContinuedText::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                   LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  // The message test comes first, so other messages take no part off the list. With three parts,
  // Init shows the first, two releases show the others and the third release requests the close.
  if (nMessage == plat::WM_LBUTTONUP && !ShowNextPart()) m_bCloseRequested = true;
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
