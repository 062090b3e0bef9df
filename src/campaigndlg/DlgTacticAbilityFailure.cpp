/*
 * Builds the whole notice in the constructor and afterwards does nothing but handle messages. The
 * texts are chosen by game variant, the result line by the flags. Message handling sits in a
 * static function that takes the dialog, so that another notice class can run the same rules.
 */
#include "campaigndlg/DlgTacticAbilityFailure.h"

#include <cstdio>

#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kFailureBannerID = 0;
constexpr int32_t kFailurePortraitID = 1;

}  // namespace

// The first matching flag decides, so several costs at once show as one line: 0xC has no death bit
// (0x2) and gives the lost-soldiers key. Other bits alone give null.
const char* CDlgTacticAbilityFailure::ResultKeyOf(uint32_t dwResultFlags) {
  const bool bIrda = GAME_IsIrda();
  if (dwResultFlags & TACTIC_RESULT_DEATH)
    return bIrda ? "LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_DEATH"
                 : "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_DEATH";
  if (dwResultFlags & TACTIC_RESULT_LOST_SOLDIERS)
    return bIrda ? "LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS"
                 : "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS";
  if (dwResultFlags & TACTIC_RESULT_ARMY_DELAYED)
    return bIrda ? "LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED"
                 : "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED";
  return nullptr;
}

CDlgTacticAbilityFailure::CDlgTacticAbilityFailure(CPerson* pPerson, uint32_t dwResultFlags)
    : CDDDialog("images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(213, 171), 0,
                DIALOG_TYPE_TACTIC_ABILITY_FAILURE, false),
      m_pPerson(pPerson),
      m_dwResultFlags(dwResultFlags) {
  m_bBlocking = false;
  NewTextBlockLike(0,
                   DLG_GetTextBlockByTag(GAME_IsIrda()
                                             ? "LOCALTEXT_Irda_DLGTACTICABILITYFAILURE_MAIN_MSG"
                                             : "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_MAIN_MSG"),
                   CPoint2i(50, 50));
  // Without a person the portrait and banner are left out, while the main message and the result
  // line still appear.
  if (pPerson) {
    NewSprite3WithText(pPerson->GetPortraitFileName(), pPerson->GetShortDisplayName(), kFailurePortraitID,
                       kFailurePortraitID, 30, 1, 1, 50, 150, 10, false, CPoint2i(-1, -1), true);
    if (const CNation* pNation = pPerson->GetNation()) {
      char szBanner[128];
      // The temporary folder string lives until snprintf returns, so its pointer is good here;
      // flag 7 is written as 007.
      std::snprintf(szBanner, sizeof szBanner, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                    FILE_AddVariantFolder("").c_str(), pNation->m_nFlagID);
      NewSprite2(NewButtonImageSet(szBanner, kFailureBannerID, -1, true), kFailureBannerID, 125, 0, 10);
    }
  }
  if (const char* pszResult = ResultKeyOf(dwResultFlags))
    NewTextBlockLike(1, DLG_GetTextBlockByTag(pszResult), CPoint2i(50, 100));
}

int CDlgTacticAbilityFailure::HandleNoticeMessage(CDDDialog& dialog, bool bIgnoreInput,
                                                  plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam, bool* pbPass) {
  // Set first, so that the ignored case also hands back a definite answer.
  if (pbPass) *pbPass = false;
  if (bIgnoreInput) return 0;
  if (nMessage == plat::WM_LBUTTONDOWN) dialog.m_bCloseRequested = true;
  // The qualified name calls the base class directly; a virtual call would come back here through
  // the override and never end.
  return dialog.CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int CDlgTacticAbilityFailure::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                    LPARAM lParam, bool* pbPass) {
  return HandleNoticeMessage(*this, m_bIgnoreInput, hwnd, nMessage, wParam, lParam, pbPass);
}
