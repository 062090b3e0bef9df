// The campaign-wide steps of a campaign turn that the campaign screen's turn calls: the nations'
// statistics at its start, trade, production and spending, and each nation's own turn (army
// supplies, morale and desertion, empty armies removed).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
int32_t ClampedSum(int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)); }
}  // namespace

void CCampaignData::UpdateTurnStatistics() {
  const std::vector<CNation*> nations(m_nationList.m_lstNations.begin(), m_nationList.m_lstNations.end());
  for (CNation* pNation : nations)
    if (pNation && !pNation->IsSpecialNation()) pNation->UpdateTurnStatistics();
}

void CCampaignData::UpdateIntelligenceOfNations() {
  for (CNation* pNation : m_nationList.m_lstNations)
    if (pNation && !pNation->IsSpecialNation()) pNation->UpdateIntelligence(this);
}

void CCampaignData::CollectTradeIncome() {
  // A market counts once it is finished.
  constexpr int kMarket = 3;
  auto hasMarket = [](const CCastle* c) { return c->CountBuiltFacilities(kMarket, 100) > 0; };
  for (CNation* pNation : m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation()) continue;
    pNation->m_nTradeIncomeThisTurn = 0;
    pNation->m_nTaxIncomeThisTurn = 0;
    for (CCastle* c : m_castleList.m_lstCastles) {
      if (!c || c->IsSpecialCastle() || c->GetNationID() != pNation->m_nID) continue;
      int64_t nIncome = 0;
      if (hasMarket(c))
        for (const CCastle* d : m_castleList.m_lstCastles)
          if (d && d != c && !d->IsSpecialCastle() && hasMarket(d)) nIncome += c->GetTradeIncomeWith(d);
      c->m_nTradeIncomeThisTurn = ClampedSum(std::max<int64_t>(nIncome, 0));
      const int32_t n = c->m_nTradeIncomeThisTurn;
      if (g_dwGameFlags & GAMEFLAG_NATIONAL_TREASURY) {
        pNation->m_nTradeIncomeThisTurn = ClampedSum(int64_t{pNation->m_nTradeIncomeThisTurn} + n);
        pNation->m_nTreasury = ClampedSum(int64_t{pNation->m_nTreasury} + n);
      } else {
        c->AddResource(n, 5, false);
      }
    }
  }
}

void CCampaignData::AI_MainProductionAndSpending() {
  LogMessage(25, "Entering CDDModeWrld::AI_MainProductionAndSpending():\n");
  if (GAME_GetVariant() == EGameVariant::Brask) CollectTradeIncome();
  m_castleList.ProduceSuppliesAndGold(-1, 1.0);
  m_castleList.ProcessTurn(-1, 1.0);
}

void CCampaignData::ShareCastleSupplies(int32_t nNationID) {
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && (nNationID == -1 || pCastle->IsSpecialCastle() || pCastle->GetNationID() == nNationID))
      pCastle->ShareSuppliesAmongArmies();
}

void CCampaignData::ProcessArmySupplies(int32_t nNationID) {
  for (CCastle* pCastle : m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && (nNationID == -1 || pCastle->GetNationID() == nNationID))
      pCastle->m_resource.m_nSuppliesDrawnThisTurn = 0;
  std::vector<CWorldArmy*> armies;
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies)
    if (pArmy && (nNationID == -1 || pArmy->GetNationID() == nNationID)) armies.push_back(pArmy);
  // Each army eats, then draws from its castle's stock, in list order.
  for (CWorldArmy* pArmy : armies) {
    pArmy->ConsumeSupplies();
    pArmy->ResupplyFromCastle(pArmy->m_pBaseCastle);
  }
  for (CWorldArmy* pArmy : armies) {
    pArmy->ResupplyFromTerritory(6.0, false);
    pArmy->ResupplyFromCastleStock(3.0, nullptr);
  }
  // Every army's morale follows its supplies once in every nation's turn.
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies)
    if (pArmy) pArmy->UpdateMorale();
  const EGameVariant eVariant = GAME_GetVariant();
  if (eVariant == EGameVariant::Irda || eVariant == EGameVariant::Ulvo)
    for (CCastle* pCastle : m_castleList.m_lstCastles)
      if (pCastle && (nNationID == -1 || pCastle->GetNationID() == nNationID)) pCastle->DecaySupplies();
}

void CCampaignData::ProcessArmyDesertion(int32_t nNationID) {
  // Collected first: an army whose persons all die leaves the list.
  std::vector<int32_t> demoralised;
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies)
    if (pArmy && (nNationID == -1 || pArmy->GetNationID() == nNationID) && pArmy->GetMorale() <= 0)
      demoralised.push_back(pArmy->m_nID);
  for (int32_t nID : demoralised)
    if (CWorldArmy* pArmy = m_worldArmyList.FindByID(nID)) pArmy->ApplyBattleLosses(0.1, true);
}

void CCampaignData::RemoveEmptyArmies() {
  std::vector<CWorldArmy*> empty;
  for (CWorldArmy* pArmy : m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->m_listPersons.GetCount(true, false) == 0) empty.push_back(pArmy);
  for (CWorldArmy* pArmy : empty) {
    // Dead persons still listed leave the army first: the campaign deletes only empty armies.
    pArmy->m_listPersons.Clear(false);
    DeleteWorldArmy(pArmy);
  }
}

void CCampaignData::RunNationTurn(int32_t nNationID) {
  // A computer nation whose ruler is gone gets a new one before it acts.
  if (CNation* pNation = m_nationList.GetNationByID(nNationID); pNation && nNationID != m_nPlayerNationID)
    pNation->AppointSuccessor(CPersonList(), -1);
  ShareCastleSupplies(nNationID);
  ProcessArmySupplies(nNationID);
  ProcessArmyDesertion(nNationID);
  RemoveEmptyArmies();
}
