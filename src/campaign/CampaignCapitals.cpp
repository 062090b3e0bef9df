// The capitals' contest of the tournament: which nation is still standing, resupplying the
// capitals between battles, and which side defends its castle.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"

namespace {

constexpr int kCapitalResources = 4;

CCastle* CapitalOf(const CCampaignData& c, int32_t nNationID) {
  const CNation* n = c.m_nationList.GetNationByID(nNationID);
  return n ? n->GetCapital() : nullptr;
}

}  // namespace

bool CCampaignData::IsNationDefeated(int32_t nNationID) const {
  const CCastle* pCapital = CapitalOf(*this, nNationID);
  if (!pCapital) return true;
  if (pCapital->GetTotalTroops(false) < 200) return true;
  return pCapital->m_personList.CountCommandersWithTroops(1, true) == 0;
}

void CCampaignData::ResupplyCapitals(bool bFresh) {
  static const int kFresh[kCapitalResources] = {200, 1000, 120, 200};
  static const int kRest[kCapitalResources] = {40, 160, 20, 20};
  static const int kRestCap[kCapitalResources] = {1000, 2000, 1000, 1000};
  for (CNation* n : m_nationList.m_lstNations) {
    CCastle* pCapital = n ? n->GetCapital() : nullptr;
    if (!pCapital) continue;
    if (bFresh) {
      for (int k = 0; k < kCapitalResources; ++k) pCapital->AddResource(kFresh[k], k, false);
      continue;
    }
    if (IsNationDefeated(n->m_nID)) continue;
    for (int k = 0; k < kCapitalResources; ++k) {
      const int nNow = pCapital->AddResource(kRest[k], k, false);
      if (nNow > kRestCap[k]) pCapital->AddResource(kRestCap[k] - nNow, k, false);
    }
  }
}

bool CCampaignData::ShouldDefendCastle(int32_t nNationID) const {
  const CCastle* pCapital = CapitalOf(*this, nNationID);
  if (!pCapital) return false;
  int nGenerals = 0;
  for (const CPerson* p : pCapital->m_listReserveGenerals.m_lstPersons)
    if (p && p->IsLivingAdult() && p->m_nBusyTurns == 0) ++nGenerals;
  return nGenerals <= 7 || pCapital->GetTotalTroops(false) < 900;
}

int32_t CCampaignData::GetMissionCommanderID(int32_t nMission, int32_t /*nNationID*/) {
  switch (nMission) {
    case 13:
    case 21: return 10146;
    case 14:
    case 22: return 10055;
    case 17:
    case 18:
    case 24: return 10171;
    case 19: return 10054;
    default: return -1;
  }
}
