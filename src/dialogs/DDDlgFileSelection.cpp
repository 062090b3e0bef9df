/*
 * Lets the player pick one file of a folder from a scrolling list, or have one drawn by chance.
 * Construction makes the buttons, reads the folder into m_listEntries and then makes one hidden
 * row button per entry, showing those that fit from the top. Row ids follow the list order, so
 * m_nFirstRow is both the id of the top visible row and the scroll position. A mouse press marks a
 * row or arms a button, and the release on the same button carries it out. The outcome is left in
 * m_bChosen, m_bRandom and m_szName, with m_bCloseRequested set.
 */
#include "dialogs/DDDlgFileSelection.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// These ids share one number space with the rows, because GetSprite looks up both.
// FILESEL_FIRST_ROW has to stay above the highest of them.
constexpr int32_t kPickerOK = 0;
constexpr int32_t kPickerCancel = 1;
constexpr int32_t kRandom = 2;
constexpr int32_t kScrollUp = 3;
constexpr int32_t kScrollDown = 4;

// Picks the layout in Build. With one of these flags set no random button is made, so the message
// handler tests that pointer before each use.
bool HasRollovers() {
  return (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA)) != 0;
}

// A listed name that the opener may put behind its folder: no folder part, no way up.
bool IsPlainName(const std::string& strName) {
  return strName != "." && strName != ".." && strName.find_first_of("\\/") == std::string::npos;
}

}  // namespace

CDDDlgFileSelection::CDDDlgFileSelection(CPoint2i ptPosition, const CTextBlock* pTitleTemplate,
                                         const char* pszFolder, const char* pszExtension,
                                         bool bKeepExtension)
    : CDDDialog(ptPosition, DIALOG_TYPE_FILE_SELECTION, false), m_ptPosition(ptPosition) {
  Build(pTitleTemplate, pszFolder, pszExtension, bKeepExtension);
}

// The result includes the dialog's own position. With the dialog at (100, 50), visible row 2
// stands at (134, 154): 100 + 34 and 50 + 54 + 2 * 25.
CPoint2i CDDDlgFileSelection::GetRowPosition(int32_t nVisibleRow) const {
  return {m_ptPosition.m_nX + 34, m_ptPosition.m_nY + 54 + 25 * nVisibleRow};
}

void CDDDlgFileSelection::ListFolder(const char* pszFolder, const char* pszExtension,
                                     bool bKeepExtension) {
  const std::string strFolder = pszFolder ? pszFolder : "";
  const bool bSlash = !strFolder.empty() && strFolder.back() == '\\';
  // A folder with a closing backslash gets no second one: "Saves" and "Saves\" with "abc" both
  // give "Saves\*.abc".
  const std::string strPattern =
      strFolder + (bSlash ? "*." : "\\*.") + (pszExtension ? pszExtension : "");
  for (const plat::FindData& found : plat::FindFiles(strPattern.c_str())) {
    if (found.isDirectory || !IsPlainName(found.name)) continue;
    std::string strName = found.name;
    // The cut is a fixed four characters, a dot and three letters, so "duel.abc" becomes "duel".
    // An extension of another length needs bKeepExtension.
    if (!bKeepExtension) strName = strName.size() >= 4 ? strName.substr(0, strName.size() - 4) : "";
    // Measured after the cut, so only the listed part counts. A name of exactly FILESEL_NAME_SIZE
    // characters is refused too, since the terminating zero needs the last place in the buffer
    // that reads it back.
    if (strName.size() >= static_cast<size_t>(FILESEL_NAME_SIZE)) {
      LogMessage(LOG_WARNING, "CDDDlgFileSelection: the name %s is too long to be chosen\n",
                 found.name.c_str());
      continue;
    }
    m_listEntries.AddTail(strName.c_str());
  }
}

void CDDDlgFileSelection::Build(const CTextBlock* pTitleTemplate, const char* pszFolder,
                                const char* pszExtension, bool bKeepExtension) {
  NewBackground(FILE_AddVariantFolder("Images\\cmn\\dlgFileSel_bkgnd.bmp").c_str());
  NewTextBlockLike(0, pTitleTemplate, CPoint2i(34, 35));
  if (HasRollovers()) {
    NewRolloverCmb3(FILE_AddVariantFolder("Images\\cmn\\cmn_btn_short_scrollUp.bmp").c_str(), kScrollUp,
                    kScrollUp, 637, 55, 2, true, false, CPoint2i(0, 0));
    NewRolloverCmb3(FILE_AddVariantFolder("Images\\cmn\\cmn_btn_short_scrollDn.bmp").c_str(), kScrollDown,
                    kScrollDown, 637, 155, 2, true, false, CPoint2i(0, 0));
    m_pOKButton = NewRolloverCmb3(FILE_GetFileName(215).c_str(), kPickerOK, kPickerOK, 420, 266, 1, true,
                                  false, CPoint2i(0, 0));
    DLG_SetButtonLabel(m_pOKButton, DLG_GetButtonLabelTag(EButtonLabel::Ok), 0, CPoint2i(0, 3));
    m_pCancelButton = NewRolloverCmb3(FILE_GetFileName(216).c_str(), kPickerCancel, kPickerCancel, 540, 266,
                                      1, true, false, CPoint2i(0, 0));
    DLG_SetButtonLabel(m_pCancelButton, DLG_GetButtonLabelTag(EButtonLabel::Cancel), 1,
                       CPoint2i(0, 0));
  } else {
    // The plain buttons are cut into the cells the variant's button pictures have (three in
    // Ozul): cut in two, a button would show one cell and a half of the next.
    auto button = [&](int32_t nFileID, int32_t nID, int32_t x, int32_t y, int32_t z) {
      CDDImageSet* pSet = NewButtonImageSet(FILE_GetFileName(nFileID).c_str(), nID, -1, true);
      return pSet ? NewCmb1(pSet, nID, x, y, z) : nullptr;
    };
    button(300, kScrollUp, 637, 55, 2);
    button(299, kScrollDown, 637, 240, 2);
    m_pRandomButton = NewCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_randomReplay.bmp").c_str(),
                              kRandom, kRandom, 480, 286, 1, true);
    m_pOKButton = button(215, kPickerOK, 560, 286, 1);
    m_pCancelButton = button(216, kPickerCancel, 640, 286, 1);
    // The three stand 80 apart: buttons wider than that would lie on one another, and a click
    // on the shared part would take one of them at random to the player's eye. The Cancel
    // button keeps its place at the right; the others step left until a gap lies between.
    constexpr int32_t kButtonGap = 10;
    // Works from right to left, each button measured against the one already placed. If all were
    // 100 wide, OK would go from 560 to 530 (640 - 10 - 100), and the random button from 480 to
    // 420 (530 - 10 - 100). A button that could not be made is skipped and the next is measured
    // against the last one present.
    CDDCmdBtn* pRight = m_pCancelButton;
    for (CDDCmdBtn* pLeft : {m_pOKButton, m_pRandomButton}) {
      if (!pLeft) continue;
      if (pRight && pLeft->m_nX + pLeft->m_nWidth + kButtonGap > pRight->m_nX)
        pLeft->SetPosition(pRight->m_nX - kButtonGap - pLeft->m_nWidth, pLeft->m_nY, false);
      pRight = pLeft;
    }
    // The Ozul build labels these pictures in its other dialogs: here too, or nothing would
    // tell the two apart. The Irda pictures carry their words.
    if (!GAME_IsIrda()) {
      DLG_SetButtonLabel(m_pOKButton, DLG_GetButtonLabelTag(EButtonLabel::Ok), 0, CPoint2i(0, 3));
      DLG_SetButtonLabel(m_pCancelButton, DLG_GetButtonLabelTag(EButtonLabel::Cancel), 1,
                         CPoint2i(0, 3));
    }
  }

  // Has to come before the rows, which are made from the list it fills.
  ListFolder(pszFolder, pszExtension, bKeepExtension);

  m_nFirstRow = FILESEL_FIRST_ROW;
  const std::string strRowImage = FILE_AddVariantFolder("Images\\cmn\\dlgFileSel_btn_entrySel.bmp");
  int32_t i = 0;
  for (const std::string& strEntry : m_listEntries.m_lstStrings) {
    // Entries past the id limit get no row but stay in the list, so GetCount can exceed the number
    // of rows.
    if (i + FILESEL_FIRST_ROW >= FILESEL_ROW_LIMIT) break;
    const int32_t nID = i + FILESEL_FIRST_ROW;
    CDDCmdBtn* pRow = NewCmb3(strRowImage.c_str(), nID, nID, 0, 0, 2, true);
    if (pRow) {
      auto* pCaption = new CTextBlock;
      pCaption->m_nID = i + 1;
      pCaption->m_nFontID = pTitleTemplate ? pTitleTemplate->m_nFontID : 0;
      pCaption->SetText(plat::AnsiToWide(strEntry).c_str());
      // One caption serves both the normal and the pressed state. OK later reads the file name
      // back from its text, so it must hold the entry unaltered.
      DLG_SetButtonCaptions(pRow, pCaption, pCaption, CPoint2i(4, 2));
      pCaption->m_nZ = 3;
      pRow->SetPressed(false);
      // Rows are made at (0, 0) and hidden. Those beyond the first window get their place only
      // when ScrollTo brings them in.
      pRow->SetVisible(false);
      if (i < FILESEL_VISIBLE_ROWS) {
        pRow->SetPosition(GetRowPosition(i), false);
        pRow->SetVisible(true);
      }
    }
    ++i;
  }
}

void CDDDlgFileSelection::ScrollTo(int32_t nFirst) {
  // The old window must be hidden before m_nFirstRow changes, as the ids to hide are counted from
  // it. A row that stays in view keeps its id and only moves. Ids without a row, as in a short
  // list, are passed over.
  for (int32_t r = 0; r < FILESEL_VISIBLE_ROWS; ++r)
    if (CDDSprite* pRow = GetSprite(m_nFirstRow + r)) pRow->SetVisible(false);
  m_nFirstRow = nFirst;
  for (int32_t r = 0; r < FILESEL_VISIBLE_ROWS; ++r)
    if (CDDSprite* pRow = GetSprite(m_nFirstRow + r)) {
      pRow->SetPosition(GetRowPosition(r), false);
      pRow->SetVisible(true);
    }
}

void CDDDlgFileSelection::SetName(const char* pszName) {
  // A null name becomes an empty one, and one too long for m_szName is cut but still terminated.
  std::snprintf(m_szName, sizeof m_szName, "%s", pszName ? pszName : "");
}

int CDDDlgFileSelection::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgFileSelection::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  auto hits = [&](CDDSprite* p) { return p && p->HitTest(pt, false, false, false); };
  CDDCmdBtn* pUp = static_cast<CDDCmdBtn*>(GetSprite(kScrollUp));
  CDDCmdBtn* pDown = static_cast<CDDCmdBtn*>(GetSprite(kScrollDown));
  const int32_t nCount = m_listEntries.GetCount();

  if (nMessage == plat::WM_LBUTTONDOWN) {
    // OK and Cancel are left out so that the marked row survives until the release that reads it.
    // A press elsewhere, the arrows included, first drops the selection, so a marked row never
    // scrolls out of the window while still pressed.
    if (nCount > 0 && !hits(m_pOKButton) && !hits(m_pCancelButton)) {
      m_nSelectedRow = -1;
      for (int32_t nID = m_nFirstRow; nID < m_nFirstRow + FILESEL_VISIBLE_ROWS; ++nID) {
        auto* pRow = static_cast<CDDCmdBtn*>(GetSprite(nID));
        if (!pRow) continue;
        // The right and lower edges do not belong to the row, so two rows that touch cannot both
        // take the same point.
        const bool bIn = pt.m_nX >= pRow->m_nX && pt.m_nX < pRow->m_nX + pRow->m_nWidth &&
                         pt.m_nY >= pRow->m_nY && pt.m_nY < pRow->m_nY + pRow->m_nHeight;
        pRow->SetPressed(bIn);
        if (bIn) m_nSelectedRow = nID;
      }
    }
    for (CDDCmdBtn* p : {pUp, pDown})
      if (hits(p)) p->SetPressed(true);
    for (CDDCmdBtn* p : {m_pOKButton, m_pCancelButton, m_pRandomButton})
      if (p) p->SetPressed(hits(p));
  } else if (nMessage == plat::WM_LBUTTONUP) {
    if (pUp && pUp->IsPressed() && hits(pUp) && nCount > FILESEL_VISIBLE_ROWS &&
        m_nFirstRow != FILESEL_FIRST_ROW)
      ScrollTo(m_nFirstRow - 1);
    // Stops when the last entry is in view: with two entries more than fit, it scrolls twice and
    // no further. The last test keeps the window from running past the highest row id.
    if (pDown && pDown->IsPressed() && hits(pDown) && nCount > FILESEL_VISIBLE_ROWS &&
        m_nFirstRow - FILESEL_FIRST_ROW + FILESEL_VISIBLE_ROWS < nCount &&
        m_nFirstRow + FILESEL_VISIBLE_ROWS - 1 != FILESEL_ROW_LIMIT - 1)
      ScrollTo(m_nFirstRow + 1);
    // The scroll buttons are released on every release, so none stays pressed off the mouse.
    for (CDDCmdBtn* p : {pUp, pDown})
      if (p) p->SetPressed(false);

    if (m_pRandomButton && m_pRandomButton->IsPressed() && hits(m_pRandomButton)) {
      // A random draw closes the dialog with m_bChosen false, so m_bRandom is what tells it from
      // Cancel. An empty list leaves the name empty.
      m_bRandom = true;
      m_bChosen = false;
      m_bCloseRequested = true;
      SetName("");
      if (nCount > 0) {
        // Every entry can be drawn, each with the same chance.
        const int n = RandomInt(0, nCount - 1, 0, __FILE__, __LINE__);
        char szEntry[FILESEL_NAME_SIZE] = {};
        if (m_listEntries.GetAt(n, szEntry, sizeof szEntry)) SetName(szEntry);
      }
    }
    if (m_pOKButton && m_pOKButton->IsPressed() && hits(m_pOKButton)) {
      // OK with no row marked still sets m_bChosen, with an empty name.
      m_bChosen = true;
      m_bCloseRequested = true;
      SetName("");
      auto* pRow =
          m_nSelectedRow == -1 ? nullptr : static_cast<CDDCmdBtn*>(GetSprite(m_nSelectedRow));
      // Turns the caption back with the reverse of the conversion Build used to make it.
      if (pRow && pRow->m_pNormalCaption)
        SetName(plat::WideToAnsi(pRow->m_pNormalCaption->GetText()).c_str());
    }
    if (m_pCancelButton && m_pCancelButton->IsPressed() && hits(m_pCancelButton)) {
      m_bChosen = false;
      m_bCloseRequested = true;
      SetName("");
    }
    // Comes after the tests above, which need the pressed state to know where the click began. It
    // also disarms a button when the mouse is released away from it.
    for (CDDCmdBtn* p : {m_pOKButton, m_pCancelButton, m_pRandomButton})
      if (p) p->SetPressed(false);
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
