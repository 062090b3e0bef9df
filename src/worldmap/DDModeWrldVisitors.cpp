// Visitors at the player's capital as the map shows them: the question, and the player's answer,
// a guest taken in (a paying guest only when the money is there) or turned away, calm or furious.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

// Turns a visitor's arrival into a queued question and the player's answer into changes to the
// campaign. OnVisitorAsks puts the dialog at the end of m_pendingDialogs, PrepareVisitorQuestion
// says whether that dialog is still to be asked, and HandleVisitorAnswer reads the choice back
// from it. The answer gives the visitor a job or sends him off, may take the fee, and ends in a
// second dialog with his reaction. The guest cooldown kept with the campaign links one visitor to
// the next: refusals and missing money can raise it, a paid stay can lower it.
const CPoint2i kVisitorAnswerAt(213, 171);
const CPoint2i kVisitorNoPoint(-1000, -1000);
constexpr uint32_t kGuestCooldownStep = 6;
constexpr uint32_t kGuestCooldownFurious = 12;
constexpr uint32_t kGuestCooldownCeiling = 24;

// Gives -1 when there is no text manager, so callers can pass the result on without a check of
// their own.
int32_t TextId(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

// The ceiling is tested before the step is added, so the result can pass it: 23 with a step of 12
// becomes 35. From 24 on nothing more is added.
void SlowerGuests(uint32_t& nCooldown, uint32_t nStep) {
  if (nCooldown < kGuestCooldownCeiling) nCooldown += nStep;
}

}  // namespace

// Any alpha other than exactly zero counts as shown, so a picture that is still fading keeps this
// true. Without a scene or the sprite the answer is false.
bool CDDModeWrld::IsOpeningPictureShown() const {
  const CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pSplash = pScene ? pScene->GetSprite(WRLD_SPRITE_SPLASH) : nullptr;
  return pSplash && pSplash->GetAlpha() != 0.0f;
}

void CDDModeWrld::OnVisitorAsks(CPerson& visitor, int32_t nAmount) {
  m_pendingDialogs.AddTail(new CDlgNonVendorVisitor(&visitor, nAmount, true, 0));
}

// Any other kind of dialog, or none, makes the cast give null, and the method then returns without
// changing anything.
void CDDModeWrld::HandleVisitorAnswer(CDDDialog* pDialog) {
  auto* pAsk = dynamic_cast<CDlgNonVendorVisitor*>(pDialog);
  CCampaignData* pCampaign = m_pCampaignData;
  CNation* pPlayer = pCampaign ? FindNation(pCampaign->m_nPlayerNationID) : nullptr;
  // The visitor must still be a person of the campaign.
  CPerson* pVisitor = pAsk && pCampaign && pAsk->m_pVisitor &&
                              pCampaign->m_personList.Contains(pAsk->m_pVisitor)
                          ? pAsk->m_pVisitor
                          : nullptr;
  if (!pVisitor || !pPlayer) return;
  // This is a reference into the campaign's own counter: each change below takes effect at once,
  // also on the paths that return early.
  uint32_t& nCooldown = CCampaignTurn::GuestVisitorCooldown(*pCampaign);
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bIrda = eVariant == EGameVariant::Irda;
  const bool bPaying = (pVisitor->m_dwStatusFlags & PERSON_STATUS_GUEST) != 0;
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  CCastle* pCapital = pPlayer->GetCapital();
  CIntList messages;
  const char* pszReaction = nullptr;
  // Gives the visitor his job and moves him to the capital of his own nation when his base is
  // another castle. Without a base or a home capital he stays where he is.
  auto accept = [&](uint32_t dwJob) {
    pVisitor->SetJobFlag(dwJob);
    CNation* pHome = pVisitor->GetNation();
    CCastle* pHomeCapital = pHome ? pHome->GetCapital() : nullptr;
    CCastle* pBase = pVisitor->GetBaseCastle();
    if (pBase && pHomeCapital && pBase != pHomeCapital)
      pBase->SendPersonToCastle(pVisitor, pHomeCapital, kVisitorNoPoint, false, false);
    // Set once more after the move, so that he ends with this job whatever the transfer did to his
    // flags.
    pVisitor->SetJobFlag(dwJob);
  };
  // Only shows the message; the callers return right after it, so that no reaction dialog follows
  // and the visitor gets no job.
  auto shortOfMoney = [&](const char* pszKey) {
    ShowOrQueueDialog(new CDDDlgClickableImage(kVisitorAnswerAt, pszKey,
                                               FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                               CPoint2i(65, 27), false));
  };
  if (pAsk->m_bYes) {
    LogMessage(LOG_ERROR, "answer was yes..\n");
    messages.AddTail(TextId("LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST_MAIN_MSG"));
    // Under Pemra and Ozul every accepted visitor becomes a general at no cost, under Brask only
    // one without the guest flag. Neither the money nor the cooldown is touched here.
    if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul ||
        (eVariant == EGameVariant::Brask && !bPaying)) {
      accept(PERSON_JOB_GENERAL);
      pszReaction = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
    } else if (eVariant == EGameVariant::Brask) {
      // The money is checked before accept, because the visitor's job and base are changed there
      // and nothing here takes that back.
      if (m_turn.PlayerMoney() < VISITOR_FEE) {
        shortOfMoney(bGold ? "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"
                           : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_SUPPLY");
        SlowerGuests(nCooldown, kGuestCooldownStep);
        return;
      }
      accept(PERSON_JOB_NINJA);
      pVisitor->m_nBusyTurns = 0;
      pszReaction = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      (void)m_turn.PayFromPlayerMoney(VISITOR_FEE);
      // The strict comparison keeps the unsigned counter from wrapping and from reaching zero
      // here: 7 becomes 1, while 6 stays 6.
      if (nCooldown > kGuestCooldownStep) nCooldown -= kGuestCooldownStep;
    } else {
      // Ulvo and Irda weigh every visitor against the capital's gold or supplies.
      const int nMoney = !pCapital ? 0 : bGold ? pCapital->m_resource.m_nGold : pCapital->m_resource.m_nSupplies;
      // A missing capital counts as no money, so with a fee above zero the method leaves before
      // the payment below uses pCapital. A visitor without the guest flag must find the fee there
      // too, though it is not taken for him.
      if (nMoney < VISITOR_FEE) {
        shortOfMoney("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD");
        return;
      }
      accept(PERSON_JOB_NINJA);
      pszReaction = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"
                          : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      if (bPaying) (bGold ? pCapital->m_resource.m_nGold : pCapital->m_resource.m_nSupplies) -= VISITOR_FEE;
    }
    // The panel and the menu texts are brought up to date after the job, the move and the payment,
    // so that they show the result of all three.
    if (m_pSelectedCastle) RefreshCastleInfoPanel(m_pSelectedCastle);
    UpdateGameMenuTexts();
  } else {
    LogMessage(LOG_ERROR, "answer was no..\n");
    // A draw of 0 makes him furious, anything else leaves him calm. For a paying guest under Irda
    // with the cooldown at 10, fury gives 22 and calm gives 16. Under the other variants a furious
    // guest leaves the counter alone, while a calm one adds 6 if he is a paying guest.
    if (RandomInt(0, 1, 0, __FILE__, __LINE__) == 0) {
      messages.AddTail(TextId("LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS_MAIN_MSG"));
      pszReaction = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS"
                          : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_FURIOUS";
      if (bIrda && bPaying) SlowerGuests(nCooldown, kGuestCooldownFurious);
    } else {
      messages.AddTail(TextId("LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY_MAIN_MSG"));
      pszReaction = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_TURNED_AWAY"
                          : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_TURNED_AWAY";
      if (bPaying) SlowerGuests(nCooldown, kGuestCooldownStep);
    }
  }
  LogMessage(LOG_ERROR, "popping up visitor reaction dlg...\n");
  const std::string strBackground = FILE_GetFileName(3724);
  const std::string strSide = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  auto* pReaction = new CDDDlgClickableImage(
      strBackground.c_str(), strSide.c_str(),
      kVisitorAnswerAt, messages, CPoint2i(65, 27), CPoint2i(281, 80), CPoint2i(36, 65),
      CPoint2i(245, 70), pszReaction, pVisitor, 1, true, false);
  ShowOrQueueDialog(pReaction);
}

// False means that the question is to be dropped. Other dialogs, and all questions under Pemra and
// Ozul, where accepting costs nothing, pass with true and unchanged.
bool CDDModeWrld::PrepareVisitorQuestion(CDDDialog* pDialog) {
  const EGameVariant v = GAME_GetVariant();
  if (!pDialog || pDialog->m_nType != DIALOG_TYPE_NON_VENDOR_VISITOR || v == EGameVariant::Pemra ||
      v == EGameVariant::Ozul || !m_pCampaignData)
    return true;
  // The player's money may have gone since the visitor came: below the fee he is not asked.
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  const int32_t nMoney = bGold ? (pPlayer ? pPlayer->m_nTreasury : 0) : (pCapital ? pCapital->m_resource.m_nGold : 0);
  if (nMoney < VISITOR_FEE) return false;
  // The text gets the money counted just now, so it fits the moment of asking and not the moment
  // when the dialog was queued.
  if (CTextBlock* pAmount = pDialog->GetTextBlock(VISITOR_TXT_AMOUNT)) pAmount->SetText(DLG_Decimal(nMoney).c_str());
  return true;
}
