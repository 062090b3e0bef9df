/*
 * Finds the places from which attackers can approach an object and makes its attackers let go.
 * Both point queries use the first point list and fall back to the object's position when it is
 * empty.
 */
#include "command/AttackableObj.h"

#include "foundation/math/RandStream.h"
#include "units/Unit.h"

void CAttackableObj::ReleaseAttackers() {
  // The loop runs over a copy, so changes that SetTarget makes to the attacker lists cannot
  // disturb it.
  CUnitList attackers;
  attackers.Append(m_lstAttackers);
  attackers.Append(m_lstOtherAttackers);
  for (CUnit* unit : attackers.m_lstUnits)
    if (unit) unit->m_Action.SetTarget(unit, nullptr, true, true);
  attackers.Clear(false);
}

CPoint2i CAttackableObj::GetNearestApproachPoint(const CPoint2i& ptFrom) const {
  const CPt2iList& points = m_aPointLists[0];
  if (points.IsEmpty()) return m_ptPosition;
  const CPoint2i* best = nullptr;
  int64_t bestD = 0;
  for (const CPoint2i& p : points.m_lstPoints) {
    // Widened to 64 bits because a difference of 50000 squares to 2500000000, beyond a 32-bit int.
    const int64_t dx = static_cast<int64_t>(p.m_nX) - ptFrom.m_nX;
    const int64_t dy = static_cast<int64_t>(p.m_nY) - ptFrom.m_nY;
    const int64_t d = dx * dx + dy * dy;
    if (!best || d < bestD) {
      best = &p;
      bestD = d;
    }
  }
  return *best;
}

CPoint2i CAttackableObj::GetRandomApproachPoint() const {
  const CPt2iList& points = m_aPointLists[0];
  if (points.IsEmpty()) return m_ptPosition;
  // Positions passed to GetAt count from 1.
  const int k = RandomInt(1, points.GetCount(), 0, __FILE__, __LINE__);
  CPoint2i pt = m_ptPosition;
  points.GetAt(k, pt);
  return pt;
}
