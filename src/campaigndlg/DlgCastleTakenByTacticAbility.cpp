/*
 * Lays out the surrender notice from left to right, then from top to bottom: message, flag of the
 * castle's owner and city name in one line, and below it the performer with his spoken line and
 * his nation's flag. The positions in the first line depend on the measured width of what stands
 * before them. Init runs from the constructor, and input goes to the handler shared with
 * CDlgTacticAbilityFailure.
 */
#include "campaigndlg/DlgCastleTakenByTacticAbility.h"

#include <cstdio>
#include <string>

#include "campaign/Castle.h"
#include "campaigndlg/DlgTacticAbilityFailure.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// Each number serves as both image set id and sprite id. The performer's icons start from 11, so
// these must stay clear of it.
constexpr int32_t kCastleFlagID = 8;
constexpr int32_t kPerformerFlagID = 9;
constexpr int32_t kTakenBubbleID = 10;

// Pads the flag number to three digits: flag 7 ends in "NationFlag007.bmp". The variant folder is
// put in front, and the result is limited to 127 characters.
std::string TakenFlagPath(int32_t nFlag) {
  char sz[128];
  std::snprintf(sz, sizeof sz, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_AddVariantFolder("").c_str(), nFlag);
  return sz;
}

}  // namespace

CDlgCastleTakenByTacticAbility::CDlgCastleTakenByTacticAbility(CCastle* pCastle,
                                                               CPerson* pPerformer)
    : CDDDialog("images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(213, 171), 0,
                DIALOG_TYPE_CASTLE_TAKEN_BY_TACTIC, false),
      m_pPerformer(pPerformer),
      m_pCastle(pCastle) {
  m_bBlocking = false;
  // Init reads both pointers, which the initializer list has already set. The qualified name
  // spells out that this class's version runs; during construction no override further down could
  // be reached.
  CDlgCastleTakenByTacticAbility::Init();
}

int CDlgCastleTakenByTacticAbility::Init() {
  const bool bIrda = GAME_IsIrda();
  CTextBlock* pMessage = NewTextBlockLike(
      0,
      DLG_GetTextBlockByTag(bIrda ? "LOCALTEXT_Irda_DLGCASTLETAKENTACTIC_SURRENDER"
                                  : "LOCALTEXT_STD_WRLD_DLGCASTLETAKENTACTIC_SURRENDER"),
      CPoint2i(50, 50));
  // A missing message counts as width 0, so the next item starts at x = 60; a message 200 wide
  // puts it at 260.
  const int32_t nMessageWidth = pMessage ? GAME_GetTextWidth(pMessage, -1) : 0;
  if (m_pCastle) {
    CDDSprite* pFlag = nullptr;
    // A castle without a nation gets no flag, and the city name moves into the flag's place.
    if (const CNation* pOwner = m_pCastle->m_pNation)
      pFlag = NewSprite2(NewButtonImageSet(TakenFlagPath(pOwner->m_nFlagID).c_str(), kCastleFlagID, -1, true),
                         kCastleFlagID, 50 + nMessageWidth + 10, 50, 106);
    const CTextBlock* pCity = DLG_GetTextBlock(GAME_GetCityDisplayName(m_pCastle->GetName()));
    // The sprite's position includes the dialog's corner, while new text is placed relative to it,
    // so the corner is subtracted. With the dialog at 213 and the flag at 473 and 30 wide, the
    // name starts at 260 + 30 + 10 = 300.
    const CPoint2i ptCity = pFlag ? CPoint2i(pFlag->m_nX - m_rect.m_nLeft + pFlag->m_nWidth + 10,
                                             pFlag->m_nY - m_rect.m_nTop)
                                  : CPoint2i(50 + nMessageWidth + 10, 50);
    NewTextBlockLike(1, pCity, ptCity);
  }
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp").c_str(), kTakenBubbleID,
             kTakenBubbleID, 1, 1, 120, 150, 1, true);
  if (m_pPerformer) GAME_AddPersonStatusIcons(this, m_pPerformer, CPoint2i(50, 150), 11, nullptr, 200, 200);
  // The line lies over the speech bubble, so it gets the top layer while the bubble stays on layer
  // 1.
  if (CTextBlock* pTalk = NewTextBlockLike(
          2,
          DLG_GetTextBlockByTag(bIrda ? "LOCALTEXT_Irda_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK"
                                      : "LOCALTEXT_STD_WRLD_DLGCASTLETAKENTACTIC_TACTIC_PERFORMER_TALK"),
          CPoint2i(157, 161)))
    pTalk->m_nZ = DLG_TOP_Z;
  // No flag is drawn without a performer or when he has no nation.
  if (const CNation* pNation = m_pPerformer ? m_pPerformer->GetNation() : nullptr)
    NewSprite2(NewButtonImageSet(TakenFlagPath(pNation->m_nFlagID).c_str(), kPerformerFlagID, -1, true),
               kPerformerFlagID, 417, 190, DLG_TOP_Z - 1);
  return 0;
}

int CDlgCastleTakenByTacticAbility::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage,
                                                          WPARAM wParam, LPARAM lParam,
                                                          bool* pbPass) {
  return CDlgTacticAbilityFailure::HandleNoticeMessage(*this, m_bIgnoreInput, hwnd, nMessage,
                                                       wParam, lParam, pbPass);
}
