// Castles changing hands, by conquest or by treaty: the loot, the old nation's end or its moved
// capital, the old nation's armies looking to their new capital, the routes of the computer's
// armies and the captured officials. Whoever shows the turn is told each step through its hooks.
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The neutral colour: a nation of it ends without a notice.
constexpr int32_t kNeutralColour = 10;
// Shares of the castle's goods the new owner keeps... after a conquest and a peaceful change.
constexpr double kLootConquest = 0.95;
constexpr double kLootPeaceful = 0.25;
// A plundering conqueror leaves what a peaceful change leaves, and his army takes the recruits.
constexpr double kLootPlundered = 0.25;

std::vector<int32_t> CastleIDsOf(const CNation* pNation) {
  std::vector<int32_t> ids;
  if (pNation)
    for (const CCastle* k : pNation->m_castleList.m_lstCastles)
      if (k) ids.push_back(k->m_nID);
  return ids;
}
}  // namespace

void CCampaignTurn::ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bSuppressCapitalMoved,
                                   CPerson* pConqueror) {
  LogMessage(LOG_ERROR, "Entering CCampaignTurn::ChangeCityClan\n");
  if (!pCastle || !m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  c.DataLooksGood();
  CNation* pNew = FindNation(nNewNationID);
  CNation* pOld = pCastle->m_pNation;
  if (!pNew || pOld == pNew) {
    LogMessage(LOG_ERROR, "CCampaignTurn::ChangeCityClan - end\n");
    c.DataLooksGood();
    return;
  }
  const int32_t nOldID = pOld ? pOld->m_nID : -1;
  const bool bOldNeutral = !pOld || pOld->m_nColourID == kNeutralColour || pOld->m_nColourID < 0;
  const CCastle* pOldCapital = pOld ? pOld->GetCapital() : nullptr;
  const std::string strOld = NationLabel(pOld), strNew = NationLabel(pNew);
  // The old nation's castles before the change, for the display afterwards.
  const std::vector<int32_t> oldCastleIDs = CastleIDsOf(pOld);
  const std::string strElimKey =
      std::string(ClanTextPrefix()) + (bMilitary ? "WRLD_NATIONELIM_MSG_MILITARY" : "WRLD_NATIONELIM_MSG_PEACEFUL");
  // A fallen lord may find refuge; the question to the player waits for the old nation's end.
  const SFallenLordRefuge refuge = TakeInFallenLord(pOld, pNew);
  m_pHooks->OnCastleChanging(*pCastle, pOld, *pNew, bMilitary, bOldNeutral, strElimKey,
                             refuge.bAsk ? &refuge.question : nullptr);

  double dLoot = bMilitary ? kLootConquest : kLootPeaceful;
  if (bMilitary && pConqueror && (pNew->m_nAbilityFlags & NATION_ABILITY_PLUNDER)) {
    // The recruits go to the conqueror's army, full units a person; those it cannot take are lost.
    if (CWorldArmy* pArmy = c.m_worldArmyList.FindByPersonID(pConqueror->m_nID)) {
      const int nRecruits = pCastle->GetResourceAmount(CASTLE_RESOURCE_RECRUITS);
      pArmy->DistributeRecruits(0, nRecruits, 100);
      pCastle->AddResource(-nRecruits, CASTLE_RESOURCE_RECRUITS, false);
    }
    dLoot = kLootPlundered;
  }
  CCastle* pNewCapital = pCastle->ChangeOwner(pNew, 1.0 - dLoot, bMilitary);
  ++m_nClanChangeCount;
  QueueNotice(bMilitary ? "castle conquered" : "castle handed over",
              std::string(pCastle->m_strName.GetString()) + " from " + strOld + " to " + strNew);

  CNation* pOldNow = FindNation(nOldID);
  m_pHooks->OnCastleChangedHands(*pCastle, pOldNow, pNewCapital, oldCastleIDs);
  if (pOldNow && pNewCapital) {
    // The old nation's armies look to their new capital: contacts where they stand, and their
    // supplies shared out from the capital's stores.
    const std::vector<CWorldArmy*> armies(pOldNow->m_listWorldArmies.m_lstArmies.begin(),
                                          pOldNow->m_listWorldArmies.m_lstArmies.end());
    for (CWorldArmy* pArmy : armies)
      if (pArmy && c.m_worldArmyList.Contains(pArmy)) m_engagements.CheckArmyContact(pArmy);
    pNewCapital->ShareSuppliesAmongArmies();
    for (CCastle* k : c.m_castleList.m_lstCastles)
      if (k && k != pNewCapital) k->ShareSuppliesAmongArmies();
  }

  if (pOldNow) {
    // The nation lives on: no end notice, a capital-moved notice when the capital moved.
    const bool bCapitalMoved = !bOldNeutral && !bSuppressCapitalMoved && pNewCapital && pNewCapital != pOldCapital;
    if (bCapitalMoved)
      QueueNotice("capital moved", strOld + " to " + std::string(pNewCapital->m_strName.GetString()));
    m_pHooks->OnNationLostCastle(*pCastle, *pOldNow, *pNew, bCapitalMoved ? pNewCapital : nullptr);
  } else {
    // The player's nation gone, or the campaign's end already on its way: nothing more is told.
    if ((!FindNation(c.m_nPlayerNationID) && !m_bAllNationsByComputer) || m_pHooks->IsCampaignEnding()) {
      m_pHooks->OnNationEndedWithCastle(true);
      LogMessage(LOG_ERROR, "CCampaignTurn::ChangeCityClan - end\n");
      return;
    }
    if (!bOldNeutral) QueueNotice(strElimKey, strOld + " by " + strNew);
    m_pHooks->OnNationEndedWithCastle(false);
  }

  ReplanComputerArmyRoutes(-1);
  c.DataLooksGood();

  // The officials of a conquered castle.
  if (bMilitary) {
    CNation* pNewNow = FindNation(nNewNationID);
    if (pNewNow && nNewNationID != c.m_nPlayerNationID) {
      // The computer nation chooses as harshly as its ruler is aggressive.
      TreatCapturedPersonnel(pCastle, pNewNow->ChooseCapturedPersonnelFate());
    } else if (pNewNow) {
      AskCapturedCityPersonnel(pCastle);
    }
  }
  LogMessage(LOG_ERROR, "CCampaignTurn::ChangeCityClan - end\n");
  c.DataLooksGood();
}

void CCampaignTurn::ReplanComputerArmyRoutes(int32_t nNationID) {
  if (!m_pCampaign) return;
  const int32_t nPlayer = m_pCampaign->m_nPlayerNationID;
  for (CWorldArmy* pArmy : m_pCampaign->m_worldArmyList.m_lstArmies) {
    if (!pArmy || pArmy->m_listPath.IsEmpty()) continue;
    const int32_t nArmyNation = pArmy->GetNationID();
    if (nNationID != -1 && nArmyNation != nNationID) continue;
    if (nArmyNation == nPlayer && !pArmy->m_bComputerControlled) continue;
    m_routes.ReplanArmyRoute(pArmy);
  }
}

void CCampaignTurn::TreatCapturedPersonnel(CCastle* pCastle, ECapturedPersonnelFate eFate) {
  if (!pCastle) return;
  switch (eFate) {
    case CAPTURED_REMOVE_ALL:
      pCastle->RemoveAllPersons(0);
      break;
    case CAPTURED_REMOVE_OFFICIALS:
      pCastle->RemoveOfficials(0);  // the others lose 25 satisfaction
      break;
    case CAPTURED_DISMISS_OFFICIALS:
      pCastle->LowerPersonnelSatisfaction();  // the officials lose 10, the others 5
      pCastle->ReleaseOfficials();
      break;
  }
}

void CCampaignTurn::AskCapturedCityPersonnel(CCastle* pCastle) {
  if (!pCastle || !m_pCampaign) return;
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bAsks = eVariant == EGameVariant::Irda || eVariant == EGameVariant::Ulvo;
  if (bAsks && AsksPlayer()) {
    m_pHooks->OnAskCapturedCityPersonnel(
        MakeCampaignQuestion(ECampaignQuestion::CapturedPersonnel, std::string(ClanTextPrefix()) + "WRLD_CAPTURED_CITY_PERSONNEL_QUESTION",
                             {pCastle->m_nID}, 0, -1, 3),
        *pCastle);
    return;
  }
  // Without a player to ask (or where the build asks nothing) the officials lose their posts.
  pCastle->ReleaseOfficials();
  CNation* pPlayer = FindNation(m_pCampaign->m_nPlayerNationID);
  if (CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr) pRuler->AdjustVirtue(1);
}
