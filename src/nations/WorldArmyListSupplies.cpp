// Queries over a list of world armies by their relation to a nation, their supplies and the
// losses a battle deals to all of them.
#include <climits>
#include <cstdint>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/geometry/Point2i.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"

namespace {

// The sums run in 64 bits and are cut to the int range only at the end, so a huge total stops at
// the limit instead of wrapping round.
int ClampSum(int64_t n) { return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n); }

bool MatchesRelation(const CWorldArmy& army, int nMask, const CNation* pNation, int32_t nType) {
  if (nType != -1 && army.m_nType != nType) return false;
  // The call needs this output argument, but only its returned answer counts here.
  int nFlag = 0;
  return army.GetRelationFlags(pNation, nMask, nFlag);
}

}  // namespace

void CWorldArmyList::CollectByRelation(CWorldArmyList& out, int nMask, const CNation* pNation,
                                       int32_t nType) const {
  if (!pNation) return;
  for (CWorldArmy* p : m_lstArmies)
    if (p && MatchesRelation(*p, nMask, pNation, nType)) out.Add(p);
}

void CWorldArmyList::CollectByRelationWithinCost(CWorldArmyList& out, int nMask, const CNation* pNation,
                                                 int32_t nType, int nMaxCost, const CPoint2i& pt) const {
  if (!pNation) return;
  for (CWorldArmy* p : m_lstArmies) {
    // The base castle is tested first because the cost is asked of it below; an army without one
    // is left out, however near it stands.
    if (!p || !p->m_pBaseCastle || !MatchesRelation(*p, nMask, pNation, nType)) continue;
    if (p->m_pBaseCastle->GetTravelCostBetween(p->m_ptLocation, pt) < nMaxCost) out.Add(p);
  }
}

CWorldArmy* CWorldArmyList::FindNearest(const CPoint2i& pt, int nMask, const CNation* pNation,
                                        int32_t nType) const {
  CWorldArmyList found;
  CollectByRelation(found, nMask, pNation, nType);
  CWorldArmy* pBest = nullptr;
  int64_t nBest = 0;
  for (CWorldArmy* p : found.m_lstArmies) {
    // Widened before the subtraction, as the squares outgrow 32 bits: a distance of 50000 already
    // squares to 2500000000.
    const int64_t dx = int64_t{p->m_ptLocation.m_nX} - pt.m_nX;
    const int64_t dy = int64_t{p->m_ptLocation.m_nY} - pt.m_nY;
    // The first candidate is taken whatever its distance; afterwards only a strictly smaller one
    // replaces it.
    if (!pBest || dx * dx + dy * dy < nBest) {
      pBest = p;
      nBest = dx * dx + dy * dy;
    }
  }
  return pBest;
}

int CWorldArmyList::GetTotalSupplyUse(bool bStationary) const {
  int64_t n = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) n += p->GetSupplyUse(bStationary);
  return ClampSum(n);
}

int CWorldArmyList::GetTotalSupplyNeed() const {
  int64_t n = 0;
  for (const CWorldArmy* p : m_lstArmies)
    if (p) n += p->GetSupplyNeed();
  return ClampSum(n);
}

bool CWorldArmyList::ApplyBattleLosses(double dFraction, bool bRemoveDead) {
  // A copy: an army whose persons all die is deleted and may leave this very list.
  const std::vector<CWorldArmy*> armies(m_lstArmies.begin(), m_lstArmies.end());
  bool bAny = false;
  // The losses are applied inside the condition, so the loop must run to the end and may not stop
  // at the first true.
  for (CWorldArmy* p : armies)
    if (p && p->ApplyBattleLosses(dFraction, bRemoveDead)) bAny = true;
  return bAny;
}
