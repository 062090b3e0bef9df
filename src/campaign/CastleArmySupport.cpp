// The castle's part in the armies around it: its supplies shared among its own armies, and the
// armies it can see within reach of a point.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/WorldArmy.h"

void CCastle::ShareSuppliesAmongArmies() {
  const auto& armies = m_listArmies.m_lstArmies;
  const int64_t n = std::count_if(armies.begin(), armies.end(), [](const CWorldArmy* p) { return p != nullptr; });
  if (n == 0) return;
  const int64_t s = std::max(0, m_resource.m_nSupplies);
  const int64_t b = (s / n) / 4;
  const int64_t nTotalUse = std::max(1, m_listArmies.GetTotalSupplyUse(false));
  // The armies' forecasts read the stock as it stands, so every army is handed its share of the
  // same amount.
  for (CWorldArmy* pArmy : armies) {
    if (!pArmy) continue;
    const int64_t c = pArmy->GetSupplyUse(false);
    const double f = static_cast<double>(b + c * (s - b) / nTotalUse) / (static_cast<double>(s) + 1.0);
    pArmy->ComputeSupplyForecast(this, f);
  }
}

void CCastle::CollectArmiesInRange(int nMask, const CPoint2i& pt, CWorldArmyList& out, int nStrengthLimit,
                                   int nMaxCost) const {
  if (!m_pCampaignData) return;
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    if (!pArmy) continue;
    if (const CNation* pNation = pArmy->GetNation(); pNation && !TestRelation(pNation, nMask, nullptr, nullptr))
      continue;
    CPoint2i ptArmy;
    pArmy->GetLocation(ptArmy, true);
    if (GetTravelCostBetween(pt, ptArmy) > nMaxCost) continue;
    if (nStrengthLimit >= 0 && pArmy->GetStrength(true, true) > nStrengthLimit) continue;
    out.Add(pArmy);
  }
}
