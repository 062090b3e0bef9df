/*
 * Builds a notice with a heading, the nation's banner and name, and one line for each broken
 * treaty. All of it is made once in the constructor from the copied list, so changing the members
 * afterwards does not alter the display.
 */
#include "campaigndlg/DlgBreakTreaty.h"

#include <string>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

CDlgBreakTreaty::CDlgBreakTreaty(CNation* pNation, const CIntList& listTreatyKinds)
    : CDDDlgClickableImage(std::string(FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp")).c_str(),
                           CPoint2i(213, 171), true),
      m_listTreatyKinds(listTreatyKinds),
      m_pNation(pNation) {
  m_bCloseOnRightClick = true;
  AddTreatyTexts();
  AddNationFlagAndName();
}

void CDlgBreakTreaty::AddTreatyTexts() {
  const bool bIrda = GAME_IsIrda();
  NewTextBlockLike(0, DLG_GetTextBlockByTag(bIrda ? "LOCALTEXT_Irda_WRLD_BREAK_TREATY" : "LOCALTEXT_STD_WRLD_BREAK_TREATY"),
                   CPoint2i(65, 27));
  static const char* const kStdLines[] = {"LOCALTEXT_STD_WRLD_BREAK_TREATY_MILITARY",
                                          "LOCALTEXT_STD_WRLD_BREAK_TREATY_POLITICAL",
                                          "LOCALTEXT_STD_WRLD_BREAK_TREATY_TRADE"};
  static const char* const kIrdaLines[] = {"LOCALTEXT_Irda_WRLD_BREAK_TREATY_MILITARY",
                                           "LOCALTEXT_Irda_WRLD_BREAK_TREATY_POLITICAL",
                                           "LOCALTEXT_Irda_WRLD_BREAK_TREATY_TRADE"};
  // Text ids 0 and 1 belong to the heading and the nation's name, so the treaty lines start at 2.
  // Kinds 2, 9, 1 give id 2 at y 102, a gap at 127 and id 4 at y 152.
  int32_t nPosition = 1;
  int32_t y = 102;
  for (int32_t nKind : m_listTreatyKinds.m_lstValues) {
    // An unknown kind leaves its line empty.
    if (nKind >= 1 && nKind <= 3)
      NewTextBlockLike(nPosition + 1, DLG_GetTextBlockByTag((bIrda ? kIrdaLines : kStdLines)[nKind - 1]),
                       CPoint2i(75, y));
    ++nPosition;
    y += 25;
  }
}

void CDlgBreakTreaty::AddNationFlagAndName() {
  // Without a nation the heading and treaty lines still appear, with no banner or name.
  if (!m_pNation) return;
  CDLG_AddNationBanner(*this, m_pNation, 1, 1, 0, 0, CPoint2i(75, 52), 1);
  CDLG_AddNationName(*this, m_pNation, 1, CPoint2i(125, 52), true);
}
