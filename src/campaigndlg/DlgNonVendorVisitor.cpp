/*
 * Extends the portrait confirmation with a side picture, a question and optional lines about gold,
 * supplies and cost. All of it is done in the constructor, where the visitor's status and the
 * amount decide which lines appear and two early returns end the list.
 */
#include "campaigndlg/DlgNonVendorVisitor.h"

#include "dialogs/DialogParts.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kVvValueFont = 28;
constexpr int32_t kVvSideLayer = 1;

}  // namespace

CDlgNonVendorVisitor::CDlgNonVendorVisitor(CPerson* pVisitor, int32_t nAmount, bool bRollover,
                                           int32_t nContext)
    : CDDDlgConfirmWithPortrait(pVisitor, CPoint2i(213, 171), CPoint2i(36, 65),
                                FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(),
                                CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298),
                                "LOCALTEXT_STD_WRLD_VISITORDLG_MAIN_MSG", nContext, 0x603,
                                bRollover, false, false),
      m_pVisitor(pVisitor) {
  m_nType = DIALOG_TYPE_NON_VENDOR_VISITOR;
  // The x is the dialog's own width, so the picture starts where the background ends.
  NewSprite3("Brask\\Images\\wrld\\dlgEventWithOptions_DialogRight.bmp", VISITOR_SIDE_PICTURE,
             VISITOR_SIDE_PICTURE, 1, 1, m_rect.m_nRight - m_rect.m_nLeft, 0, kVvSideLayer, true);
  NewTextBlockLike(VISITOR_TXT_QUESTION,
                   DLG_GetTextBlockByTag("LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA"),
                   CPoint2i(245, 60));
  // A null visitor counts as status 0, which shows neither the gold line nor the fee.
  const uint32_t dwStatus = pVisitor ? pVisitor->m_dwStatusFlags : 0;
  if (dwStatus == VISITOR_STATUS_GOLD_REQUEST)
    NewTextBlockLike(VISITOR_TXT_GOLD_REQUESTED, DLG_GetTextBlockByTag("LOCALTEXT_GOLD_REQUESTED"),
                     CPoint2i(163, 150));
  // Only -1 means no amount; an amount of 0 is shown. Returning here also leaves out the cost,
  // which therefore appears only together with an amount.
  if (nAmount == -1) return;
  const char* pszLabel =
      GAME_IsIrda() ? "LOCALTEXT_Irda_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD"
      : (g_dwGameFlags & 0x4000) ? "LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_GOLD"
                                 : "LOCALTEXT_STD_WRLD_VISITORDLG_BASICQUESTION_NINJA_PLAYERS_SUPPLIES";
  NewTextBlockLike(VISITOR_TXT_AMOUNT_LABEL, DLG_GetTextBlockByTag(pszLabel), CPoint2i(300, 210));
  NewTextBlock(VISITOR_TXT_AMOUNT, kVvValueFont, DLG_Decimal(nAmount).c_str(), CPoint2i(450, 210));
  // The cost is for the other layouts only and stands 15 pixels above the amount line.
  if (GAME_IsIrda() || dwStatus != VISITOR_STATUS_FEE) return;
  NewTextBlockLike(VISITOR_TXT_COST_LABEL, DLG_GetTextBlockByTag("LOCALTEXT_STD_WRLD_EVENTS_COST_LABEL"),
                   CPoint2i(300, 195));
  NewTextBlock(VISITOR_TXT_COST, kVvValueFont, DLG_Decimal(VISITOR_FEE).c_str(), CPoint2i(450, 195));
}
