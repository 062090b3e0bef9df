// The unit list's frame step over its units and its nearest-available-unit search.
#include <cstdint>
#include <iterator>

#include "battlefield/Battlefield.h"
#include "units/Unit.h"
#include "units/UnitList.h"

void CUnitList::RunActions() {
  for (auto it = m_lstUnits.begin(); it != m_lstUnits.end(); ++it) {
    const auto next = std::next(it);
    if (next != m_lstUnits.end() && *next) (*next)->PrefetchForStep();
    if (*it) (void)(*it)->Action();  // the step's result means nothing to the list
  }
}

CUnit* CUnitList::FindNearestAvailable(const CPoint2i& ptFrom, int nMaxDistance,
                                       int nMaxAttackers, bool bCheckSight,
                                       const CRect2i& area) const {
  CUnit* pBest = nullptr;
  const int64_t max2 = static_cast<int64_t>(nMaxDistance) * nMaxDistance;
  int64_t best2 = max2;
  const bool bArea = area.GetLeft() != 0 || area.GetTop() != 0 || area.GetRight() != 0 ||
                     area.GetBottom() != 0;
  for (CUnit* t : m_lstUnits) {
    if (!t || !t->m_bOnField) continue;
    // The place first: most units are too far, and the other tests ask the unit more.
    const CPoint2i p = t->m_ptPosition;
    if (bArea && !(p.m_nX >= area.GetLeft() && p.m_nX < area.GetRight() &&
                   p.m_nY >= area.GetTop() && p.m_nY < area.GetBottom()))
      continue;
    const int64_t dx = static_cast<int64_t>(p.m_nX) - ptFrom.m_nX;
    const int64_t dy = static_cast<int64_t>(p.m_nY) - ptFrom.m_nY;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 > max2 || d2 > best2) continue;
    int64_t nLimit = nMaxAttackers;
    if (t->IsArmyCommander())
      nLimit *= 3;
    else if (t->IsDivisionGeneral())
      nLimit *= 2;
    if (t->m_lstAttackers.GetCount(false, false, -1) >= nLimit) continue;
    // The line of sight last: it is the costly test, and a unit farther than the best so far
    // cannot win whatever it shows.
    if (bCheckSight) {
      if (!(t->m_fVisibility > 0.0f)) continue;
      if (t->m_pBattlefield && t->m_pBattlefield->IsLineBlocked(ptFrom, p, t->GetLayer(), 1))
        continue;
    }
    best2 = d2;
    pBest = t;
  }
  return pBest;
}
