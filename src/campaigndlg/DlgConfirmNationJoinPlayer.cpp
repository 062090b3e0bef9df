/*
 * Extends the yes-or-no dialog with the joining nation's banner and name. The base constructor
 * sets up the question and both buttons; AddNationFlagAndName then places its row below the
 * finished message. GetMessageKey is static, so the caller can choose the key before the dialog
 * exists.
 */
#include "campaigndlg/DlgConfirmNationJoinPlayer.h"

#include <string>

#include "campaigndlg/NationTexts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

CDlgConfirmNationJoinPlayer::CDlgConfirmNationJoinPlayer(CNation* pNation, const char* pszMessageKey)
    : CDDDlgConfirm(CPoint2i(213, 171),
                    std::string(FILE_AddVariantFolder("images\\wrld\\dlgConfirmNationJoinPlayer_bkgnd.bmp")).c_str(),
                    std::string(FILE_GetFileName(215)).c_str(), std::string(FILE_GetFileName(216)).c_str(),
                    CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), pszMessageKey, false, 1539, true) {
  AddNationFlagAndName(pNation);
}

const char* CDlgConfirmNationJoinPlayer::GetMessageKey(const CNation& joining, const CNation& player) {
  // Both sides must hold the war; if only one of them does, the peaceful text is chosen.
  const bool bAtWar = joining.IsAtWarWith(&player) && player.IsAtWarWith(&joining);
  if (GAME_IsIrda())
    return bAtWar ? "LOCALTEXT_Irda_WRLD_NATION_JOIN_PLAYERS_SURRENDER"
                  : "LOCALTEXT_Irda_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY";
  return bAtWar ? "LOCALTEXT_STD_WRLD_NATION_JOIN_PLAYERS_SURRENDER"
                : "LOCALTEXT_STD_WRLD_NATION_JOIN_PLAYERS_PEACEFULLY";
}

void CDlgConfirmNationJoinPlayer::AddNationFlagAndName(CNation* pNation) {
  if (!pNation) return;
  // Fallback when the message block is missing: the row then starts at the message's own place.
  CPoint2i pt = m_ptText;
  if (CTextBlock* pMessage = GetTextBlock(CONFIRM_MESSAGE_ID)) {
    // Turns the block's position into one relative to the dialog and goes below the text. With the
    // dialog's top at 171, a message at 198 and 40 high gives 27 + 40 + 10 = 77.
    pt = CPoint2i(pMessage->m_nX - m_rect.m_nLeft,
                  pMessage->m_nY - m_rect.m_nTop + GAME_GetTextSize(pMessage, -1, true).m_nCY + 10);
  }
  const CDDSprite* pFlag = CDLG_AddNationBanner(*this, pNation, 8, 8, 9, 9, pt, 100);
  // The name follows the banner by 7 pixels; without a banner its width counts as 0.
  CDLG_AddNationName(*this, pNation, 10, CPoint2i(pt.m_nX + (pFlag ? pFlag->m_nWidth : 0) + 7, pt.m_nY),
                     true);
}
