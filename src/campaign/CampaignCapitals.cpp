// The capitals' contest of the tournament: which nation is still standing, resupplying the
// capitals between battles, and which side defends its castle.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

namespace {

// Also the length of the tables below, whose positions are the resource indexes 0 to 3.
constexpr int kCapitalResources = 4;

CCastle* CapitalOf(const CCampaignData& c, int32_t nNationID) {
  const CNation* n = c.m_nationList.GetNationByID(nNationID);
  return n ? n->GetCapital() : nullptr;
}

void ClearStocks(CCastle& castle) {
  for (int k = 0; k < kCapitalResources; ++k)
    castle.AddResource(-castle.GetResourceAmount(k, false, false, false, false), k, false);
}

}  // namespace

// More than a query: a threatened capital loses all four stocks in the call. A nation without a
// capital counts as threatened, and 199 troops are too few where 200 are enough.
bool CCampaignData::CheckCapitalThreat(int32_t nNationID) {
  CCastle* pCapital = CapitalOf(*this, nNationID);
  if (!pCapital) return true;
  const bool bThreatened = pCapital->GetTotalTroops(false) < 200 ||
                           pCapital->m_personList.CountCommandersWithTroops(1, true) == 0 ||
                           IsBattleNation(nNationID);
  if (bThreatened) ClearStocks(*pCapital);
  return bThreatened;
}

void CCampaignData::SetCapitalResources(bool bFresh) {
  if (GAME_GetVariant() == EGameVariant::Irda) return;
  static const int kFresh[kCapitalResources] = {200, 1000, 120, 200};
  static const int kRest[kCapitalResources] = {40, 160, 20, 20};
  static const int kRestCap[kCapitalResources] = {1000, 2000, 1000, 1000};
  static const int kPlayerShare[kCapitalResources] = {80, 200, 60, 60};
  for (CNation* n : m_nationList.m_lstNations) {
    CCastle* pCapital = n ? n->GetCapital() : nullptr;
    if (!pCapital) continue;
    if (bFresh) {
      ClearStocks(*pCapital);
      for (int k = 0; k < kCapitalResources; ++k) pCapital->AddResource(kFresh[k], k, false);
      continue;
    }
    // The check has already emptied a threatened capital, so it gets no supplies. If its nation is
    // the battle nation, the player's capital receives the share instead.
    if (CheckCapitalThreat(n->m_nID)) {
      if (!IsBattleNation(n->m_nID)) continue;
      if (CCastle* pPlayers = CapitalOf(*this, m_nPlayerNationID))
        for (int k = 0; k < kCapitalResources; ++k) pPlayers->AddResource(kPlayerShare[k], k, false);
      continue;
    }
    for (int k = 0; k < kCapitalResources; ++k) {
      // Adds first and then takes back the excess: resource 0 at 980 rises to 1020 and is cut by
      // 20 to its cap of 1000.
      const int nNow = pCapital->AddResource(kRest[k], k, false);
      if (nNow > kRestCap[k]) pCapital->AddResource(kRestCap[k] - nNow, k, false);
    }
  }
}

bool CCampaignData::IsNationWeak(int32_t nNationID) {
  CCastle* pCapital = CapitalOf(*this, nNationID);
  if (!pCapital) return true;
  CPersonList picked;
  pCapital->PickGenerals(&picked, true, -1, false, false, 0, nullptr);
  // Not weak takes at least eight picked generals and 900 troops; seven generals, or 899 troops,
  // make the nation weak.
  return !(picked.GetCount(true, true) + 1 > 8 && pCapital->GetTotalTroops(false) >= 900);
}
