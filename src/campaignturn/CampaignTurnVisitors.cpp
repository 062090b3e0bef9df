// Visitors at the capitals: who comes, the player's question about his own and the computer's
// decision about the others. The paying guests are paced by a cooldown kept in the campaign
// record; the player's answer is taken by whoever shows him the question.
#include <algorithm>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
const CPoint2i kVisitorNoPoint(-1000, -1000);
}  // namespace

// The word is one of the campaign's stored words shared by index: slots 0 to 3 of the same array
// hold the second map's stage and event flags, so a new use must not take this one. The reference
// lets the caller count down in place.
uint32_t& CCampaignTurn::GuestVisitorCooldown(CCampaignData& c) { return c.m_aWordsA[4]; }

void CCampaignTurn::AI_MainVisitors() {
  LogMessage(25, "Entering CCampaignTurn::AI_MainVisitors():\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  std::vector<CPerson*> free;
  for (CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_FREE) free.push_back(p);
  // The free persons were gathered first, so that moving them cannot disturb the walk through the
  // list.
  for (CPerson* p : free) p->WanderToNearbyCastle();
  // Guests are counted over all ordinary castles before the first capital is handled. Every
  // capital then gets the same count, and a visitor who turns up at one does not lower the chance
  // at the next.
  int nGuests = 0;
  std::vector<CCastle*> capitals;
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    for (const CPerson* p : pCastle->m_personList.m_lstPersons)
      if (p && p->m_bAlive && (p->m_dwStatusFlags & PERSON_STATUS_GUEST)) ++nGuests;
    if (pCastle->IsCapital()) capitals.push_back(pCastle);
  }
  for (CCastle* pCapital : capitals) HandleVisitorsAtCapital(pCapital, nGuests);
  LogMessage(25, "Leaving CCampaignTurn::AI_MainVisitors()\n");
}

// Returns the person who came, or null if nobody did. A visitor who is refused, not asked about or
// too dear is still returned, so the result does not tell whether he was engaged.
CPerson* CCampaignTurn::HandleVisitorsAtCapital(CCastle* pCapital, int nGuests) {
  if (!m_pCampaign || !pCapital) return nullptr;
  CCampaignData& c = *m_pCampaign;
  const EGameVariant v = GAME_GetVariant();
  const bool bGold = (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) != 0;
  // Measured against a draw from 1 to 200: with no guests somebody comes for certain, with 50
  // guests in 150 cases of 200, and from 200 guests on nobody.
  int nChance = std::max(200 - nGuests, 0);
  if (v == EGameVariant::Pemra || v == EGameVariant::Ozul) nChance = 0;
  // The draw is made either way; only the visitor waits for the opening picture to go.
  CPerson* pVisitor = nullptr;
  if (RandomInt(1, 200, 0, __FILE__, __LINE__) <= nChance && !m_pHooks->IsOpeningPictureShown())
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
    // The roll must be below the attraction: 60 succeeds on 1 to 59, and 1 or less never does.
    // Each call draws anew.
    return RandomInt(1, 100, 0, __FILE__, __LINE__) < pVisitor->GetAttractionToRuler(pNation, pCapital);
  };
  // The visitor's own nation decides which half runs, not the capital's.
  if (pVisitor->m_nNationID == c.m_nPlayerNationID) {
    if (bUlvoOrIrda) return pVisitor;
    int32_t nAmount = -1;
    if (bBrask && bGuest) {
      // Held by reference, so the countdown below is written to the campaign. While it is above 0
      // the second draw is skipped.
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
      // The question carries all the money at hand, not the fee; -1 marks a visitor who asks for
      // none.
      nAmount = nMoney;
    } else {
      if (v != EGameVariant::Ozul &&
          RandomInt(1, 1000, 0, __FILE__, __LINE__) > pNation->GetVisitorChance(0, 0))
        return pVisitor;
      if (!pVisitor->HasAnyStatAbove(90) || !attracted()) return pVisitor;
    }
    // While the computer plays every nation nobody is asked.
    if (AsksPlayer())
      m_pHooks->OnVisitorAsks(MakeCampaignQuestion(ECampaignQuestion::Visitor, "LOCALTEXT_STD_WRLD_VISITORDLG_MAIN_MSG", {pVisitor->m_nID, nAmount}),
                              *pVisitor, nAmount);
    return pVisitor;
  }
  // Another nation decides about its visitor.
  CCastle* pHomeCapital = pNation->GetCapital();
  // Sends the visitor to his nation's capital if he has a base castle, then gives him the job. The
  // fee is not taken here: the callers check the money before and subtract it after.
  auto engage = [&](uint32_t dwJob) {
    if (CCastle* pBase = pVisitor->GetBaseCastle(); pBase && pHomeCapital)
      pBase->SendPersonToCastle(pVisitor, pHomeCapital, kVisitorNoPoint, true, false);
    pVisitor->SetJobFlag(dwJob);
    pVisitor->MarkChanged();
  };
  if (bUlvoOrIrda) {
    if (!bGuest) return pVisitor;
    const CPerson* pGovernor = pCapital->m_pGovernor;
    // Without a governor the skill counts as 30, which lets 29 rolls of 100 through.
    const int nSkill = pGovernor ? pGovernor->GetPoliticalSkill(false, false) : 30;
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= nSkill || !pHomeCapital) return pVisitor;
    // Bound once, so that the stock tested for the fee is also the one that pays it.
    int32_t& nStock = bGold ? pHomeCapital->m_resource.m_nGold : pHomeCapital->m_resource.m_nSupplies;
    if (nStock < VISITOR_FEE) return pVisitor;
    engage(PERSON_JOB_NINJA);
    nStock -= VISITOR_FEE;
  } else if (bBrask && bGuest) {
    // Drawn out of 100 and required to be below the chance, unlike the player's test out of 1000:
    // a value of 30 passes here in 29 cases of 100, there in 30 of 1000.
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= pNation->GetVisitorChance(PERSON_STATUS_GUEST, 0))
      return pVisitor;
    if (bGold) {
      // Here the nation's treasury pays, not the gold of its capital as in the branch above.
      if (pNation->m_nTreasury < VISITOR_FEE) return pVisitor;
      engage(PERSON_JOB_NINJA);
      pNation->m_nTreasury -= VISITOR_FEE;
    } else {
      if (!pHomeCapital || pHomeCapital->m_resource.m_nSupplies < VISITOR_FEE) return pVisitor;
      engage(PERSON_JOB_NINJA);
      pHomeCapital->m_resource.m_nSupplies -= VISITOR_FEE;
    }
  } else if (attracted()) {
    // Whoever reaches this branch and is attracted joins as a general, without a fee.
    engage(PERSON_JOB_GENERAL);
  }
  return pVisitor;
}
