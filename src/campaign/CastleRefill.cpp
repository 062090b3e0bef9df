// Topping up a list of generals between battles, from a castle's reserve or with gold. One call
// adds at most a share of each general's full strength, so the reserve or the gold goes round the
// whole list in repeated calls instead of to the first generals alone.
#include <algorithm>
#include <cstdint>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "persons/Person.h"

namespace {
// What one call may add to the general: his missing troops, at most nPercent of his maximum
// (at least one soldier while any is missing).
int32_t TopUpRoom(const CPerson& p, int nPercent) {
  const int32_t nMax = GetMaxTroopsOfUnitType(p.m_nTroopType);
  const int32_t nMissing = std::max(nMax - p.m_nTroopCount, 0);
  const int32_t nStep = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(nMax) * std::clamp(nPercent, 0, 100) / 100));
  return std::min(nMissing, nStep);
}
}  // namespace

void CCastle::RefillArmyTroops(int nPercent, const CPersonList& generals) {
  for (CPerson* p : generals.m_lstPersons) {
    if (!p || p->m_nTroopType < 0 || p->m_nTroopType > 4) continue;
    int32_t* pPool = GetUnitTypePool(p->m_nTroopType);
    if (!pPool) continue;
    const int32_t n = std::clamp(*pPool, 0, TopUpRoom(*p, nPercent));
    *pPool -= n;
    p->SetTroopCount(p->m_nTroopCount + n);
  }
}

void CCastle::BuyTroopsForGenerals(const CPersonList& generals, int32_t& nGold, int nPercent, int nPriceLevel) {
  for (CPerson* p : generals.m_lstPersons) {
    if (!p || p->m_nTroopType < 0 || nGold <= 0) continue;
    const int32_t nPrice = std::max(1, GetUnitTypeFactorByKind(p->m_nTroopType, nPriceLevel));
    const int32_t n = std::min(TopUpRoom(*p, nPercent), nGold / nPrice);
    if (n <= 0) continue;
    nGold -= n * nPrice;
    p->SetTroopCount(p->m_nTroopCount + n);
  }
}
