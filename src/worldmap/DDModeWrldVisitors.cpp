// Visitors at the capitals: who comes, the player's question about his own and the computer's
// decision about the others; the player's answer, a guest taken in (a paying guest only when the
// money is there) or turned away, calm or furious. The paying guests are paced by a cooldown kept
// in the campaign record.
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

const CPoint2i kVisitorAnswerAt(213, 171);
const CPoint2i kVisitorNoPoint(-1000, -1000);
constexpr uint32_t kGuestCooldownStep = 6;
constexpr uint32_t kGuestCooldownFurious = 12;
constexpr uint32_t kGuestCooldownCeiling = 24;

int32_t TextId(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

void SlowerGuests(uint32_t& nCooldown, uint32_t nStep) {
  if (nCooldown < kGuestCooldownCeiling) nCooldown += nStep;
}

}  // namespace

uint32_t& CDDModeWrld::GuestVisitorCooldown(CCampaignData& c) { return c.m_aWordsA[4]; }

void CDDModeWrld::AI_MainVisitors() {
  LogMessage(25, "Entering CDDModeWrld::AI_MainVisitors():\n");
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  std::vector<CPerson*> free;
  for (CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_FREE) free.push_back(p);
  for (CPerson* p : free) p->WanderToNearbyCastle();
  int nGuests = 0;
  std::vector<CCastle*> capitals;
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    for (const CPerson* p : pCastle->m_personList.m_lstPersons)
      if (p && p->m_bAlive && (p->m_dwStatusFlags & PERSON_STATUS_GUEST)) ++nGuests;
    if (pCastle->IsCapital()) capitals.push_back(pCastle);
  }
  for (CCastle* pCapital : capitals) HandleVisitorsAtCapital(pCapital, nGuests);
  LogMessage(25, "Leaving CDDModeWrld::AI_MainVisitors()\n");
}

CPerson* CDDModeWrld::HandleVisitorsAtCapital(CCastle* pCapital, int nGuests) {
  if (!m_pCampaignData || !pCapital) return nullptr;
  CCampaignData& c = *m_pCampaignData;
  const EGameVariant v = GAME_GetVariant();
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  int nChance = std::max(200 - nGuests, 0);
  if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) nChance = 0;
  // No visitor comes while the campaign's opening picture still shows.
  const CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pSplash = pScene ? pScene->GetSprite(WRLD_SPRITE_SPLASH) : nullptr;
  const bool bSplashGone = !pSplash || pSplash->GetAlpha() == 0.0f;
  CPerson* pVisitor = nullptr;
  if (RandomInt(1, 200, 0, __FILE__, __LINE__) <= nChance && bSplashGone)
    pVisitor = pCapital->CreateRandomPerson(0, FILE_AddVariantFolder("data\\cmn").c_str(), nullptr);
  CNation* pNation = pCapital->m_pNation;
  if (!pVisitor || !pNation || !pNation->GetRuler(false)) return pVisitor;
  if (!pVisitor->IsLivingAdult()) return pVisitor;
  if (v == EGameVariant::Brask && pVisitor->m_nID >= 10020 && pVisitor->m_nID <= 10023) return pVisitor;
  if (pVisitor->m_dwStatusFlags & (0x8 | 0x41)) return pVisitor;
  const bool bGuest = (pVisitor->m_dwStatusFlags & PERSON_STATUS_GUEST) != 0;
  const bool bBrask = v == EGameVariant::Brask;
  const bool bUlvoOrIrda = v == EGameVariant::Ulvo || v == EGameVariant::Irda;
  auto attracted = [&] {
    return RandomInt(1, 100, 0, __FILE__, __LINE__) < pVisitor->GetAttractionToRuler(pNation, pCapital);
  };
  if (pVisitor->m_nNationID == c.m_nPlayerNationID) {
    if (bUlvoOrIrda) return pVisitor;
    int32_t nAmount = -1;
    if (bBrask && bGuest) {
      uint32_t& nHoldBack = GuestVisitorCooldown(c);
      // Half the checks keep the guest away.
      if (nHoldBack > 0 || c.GetRandomInt(1, 100) <= 50) {
        // The counter stops at 0: a word that wrapped round would hold guests back for ever.
        if (nHoldBack > 0) --nHoldBack;
        return pVisitor;
      }
      if (RandomInt(1, 1000, 0, __FILE__, __LINE__) > pNation->GetVisitorChance(PERSON_STATUS_GUEST, 0))
        return pVisitor;
      const CCastle* pHome = pNation->GetCapital();
      const int nMoney = bGold ? pNation->m_nTreasury : pHome ? pHome->m_resource.m_nSupplies : 0;
      if (nMoney < VISITOR_FEE) return pVisitor;
      nAmount = nMoney;
    } else {
      if (v != EGameVariant::Ozul &&
          RandomInt(1, 1000, 0, __FILE__, __LINE__) > pNation->GetVisitorChance(0, 0))
        return pVisitor;
      if (!pVisitor->HasAnyStatAbove(90) || !attracted()) return pVisitor;
    }
    // While the computer plays every nation nobody is asked.
    if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer)
      m_pendingDialogs.AddTail(new CDlgNonVendorVisitor(pVisitor, nAmount, true, 0));
    return pVisitor;
  }
  // Another nation decides about its visitor.
  CCastle* pHomeCapital = pNation->GetCapital();
  auto engage = [&](uint32_t dwJob) {
    if (CCastle* pBase = pVisitor->GetBaseCastle(); pBase && pHomeCapital)
      pBase->SendPersonToCastle(pVisitor, pHomeCapital, kVisitorNoPoint, true, false);
    pVisitor->SetJobFlag(dwJob);
    pVisitor->MarkChanged();
  };
  if (bUlvoOrIrda) {
    if (!bGuest) return pVisitor;
    const CPerson* pGovernor = pCapital->m_pGovernor;
    const int nSkill = pGovernor ? pGovernor->GetPoliticalSkill(false, false) : 30;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= nSkill || !pHomeCapital) return pVisitor;
    int32_t& nStock = bGold ? pHomeCapital->m_resource.m_nGold : pHomeCapital->m_resource.m_nSupplies;
    if (nStock < VISITOR_FEE) return pVisitor;
    engage(PERSON_JOB_NINJA);
    nStock -= VISITOR_FEE;
  } else if (bBrask && bGuest) {
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= pNation->GetVisitorChance(PERSON_STATUS_GUEST, 0))
      return pVisitor;
    if (bGold) {
      if (pNation->m_nTreasury < VISITOR_FEE) return pVisitor;
      engage(PERSON_JOB_NINJA);
      pNation->m_nTreasury -= VISITOR_FEE;
    } else {
      if (!pHomeCapital || pHomeCapital->m_resource.m_nSupplies < VISITOR_FEE) return pVisitor;
      engage(PERSON_JOB_NINJA);
      pHomeCapital->m_resource.m_nSupplies -= VISITOR_FEE;
    }
  } else if (attracted()) {
    engage(PERSON_JOB_GENERAL);
  }
  return pVisitor;
}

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
  uint32_t& nCooldown = GuestVisitorCooldown(*pCampaign);
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bIrda = eVariant == EGameVariant::Irda;
  const bool bPaying = (pVisitor->m_dwStatusFlags & PERSON_STATUS_GUEST) != 0;
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  CCastle* pCapital = pPlayer->GetCapital();
  CIntList messages;
  const char* pszReaction = nullptr;
  auto accept = [&](uint32_t dwJob) {
    pVisitor->SetJobFlag(dwJob);
    CNation* pHome = pVisitor->GetNation();
    CCastle* pHomeCapital = pHome ? pHome->GetCapital() : nullptr;
    CCastle* pBase = pVisitor->GetBaseCastle();
    if (pBase && pHomeCapital && pBase != pHomeCapital)
      pBase->SendPersonToCastle(pVisitor, pHomeCapital, kVisitorNoPoint, false, false);
    pVisitor->SetJobFlag(dwJob);
  };
  auto shortOfMoney = [&](const char* pszKey) {
    ShowOrQueueDialog(new CDDDlgClickableImage(kVisitorAnswerAt, pszKey,
                                               FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                               CPoint2i(65, 27), false));
  };
  if (pAsk->m_bYes) {
    LogMessage(LOG_ERROR, "answer was yes..\n");
    messages.AddTail(TextId("LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST_MAIN_MSG"));
    if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul ||
        (eVariant == EGameVariant::Brask && !bPaying)) {
      accept(PERSON_JOB_GENERAL);
      pszReaction = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
    } else if (eVariant == EGameVariant::Brask) {
      if (PlayerMoney() < VISITOR_FEE) {
        shortOfMoney(bGold ? "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"
                           : "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_SUPPLY");
        SlowerGuests(nCooldown, kGuestCooldownStep);
        return;
      }
      accept(PERSON_JOB_NINJA);
      pVisitor->m_nBusyTurns = 0;
      pszReaction = "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      (void)PayFromPlayerMoney(VISITOR_FEE);
      if (nCooldown > kGuestCooldownStep) nCooldown -= kGuestCooldownStep;
    } else {
      // Ulvo and Irda weigh every visitor against the capital's gold or supplies.
      const int nMoney = !pCapital ? 0 : bGold ? pCapital->m_resource.m_nGold : pCapital->m_resource.m_nSupplies;
      if (nMoney < VISITOR_FEE) {
        shortOfMoney("LOCALTEXT_Irda_EVENTS_GENERAL_ANSWER_SPECIAL_ITEM_MERCHANT_NOT_ENOUGH_GOLD");
        return;
      }
      accept(PERSON_JOB_NINJA);
      pszReaction = bIrda ? "LOCALTEXT_Irda_VISITORDLG_REACTION_ACCEPTED_AS_GUEST"
                          : "LOCALTEXT_STD_WRLD_VISITORDLG_REACTION_ACCEPTED_AS_GUEST";
      if (bPaying) (bGold ? pCapital->m_resource.m_nGold : pCapital->m_resource.m_nSupplies) -= VISITOR_FEE;
    }
    if (m_pSelectedCastle) RefreshCastleInfoPanel(m_pSelectedCastle);
    UpdateGameMenuTexts();
  } else {
    LogMessage(LOG_ERROR, "answer was no..\n");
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
  if (CTextBlock* pAmount = pDialog->GetTextBlock(VISITOR_TXT_AMOUNT)) pAmount->SetText(DLG_Decimal(nMoney).c_str());
  return true;
}
