/*
 * Keeps raw battalion pointers in insertion order and answers questions about them by walking the
 * list from the front. Totals and counts are computed afresh on each call, so they follow the
 * battalions' current state. Searches return a pointer still in the list, except the one that also
 * takes its result out.
 */
#include "battlefield/BattList.h"

#include <algorithm>
#include <cstdint>

#include "command/Battalion.h"
#include "units/UnitList.h"

namespace {
int64_t BattSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  // Widened before subtracting: a difference of 50000 squares to 2500000000, which no longer fits
  // 32 bits.
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}
}  // namespace

void CBattList::Clear(bool bDeleteBattalions) {
  if (bDeleteBattalions)
    for (CBattalion*& b : m_lstBattalions) {
      CBattalion* p = b;
      // The node is nulled before the delete, so a Remove of this battalion during its destruction
      // matches nothing and cannot erase the node this loop stands on.
      b = nullptr;
      delete p;
    }
  m_lstBattalions.clear();
}

void CBattList::Remove(CBattalion* pBatt) { m_lstBattalions.remove(pBatt); }

CBattalion* CBattList::FindByNumber(int nNumber, bool bSkipDestroyed, bool bAllowTactic) const {
  for (CBattalion* b : m_lstBattalions) {
    if (b->m_nBattID != nNumber) continue;
    if (bSkipDestroyed && b->m_bIsDestroyed) return nullptr;
    if (!bAllowTactic && b->m_bTacticActive) return nullptr;
    return b;
  }
  return nullptr;
}

int CBattList::GetCount(bool bNotDestroyedOnly) const {
  if (!bNotDestroyedOnly) return static_cast<int>(m_lstBattalions.size());
  return static_cast<int>(std::count_if(m_lstBattalions.begin(), m_lstBattalions.end(),
                                        [](const CBattalion* b) { return !b->m_bIsDestroyed; }));
}

int CBattList::GetTotalAttack() const {
  int n = 0;
  for (const CBattalion* b : m_lstBattalions) n += b->GetTotalBlowDamage(true);
  return n;
}

int CBattList::GetTotalDefence() const {
  int n = 0;
  for (const CBattalion* b : m_lstBattalions) n += b->GetTotalDefence(true);
  return n;
}

int CBattList::GetTotalCombatStrength(bool bActiveOnly, bool bNotLost) const {
  int n = 0;
  for (const CBattalion* b : m_lstBattalions) n += b->GetCombatStrength(bActiveOnly, bNotLost);
  return n;
}

int CBattList::GetUnitCount(bool bLiving) const {
  int n = 0;
  for (const CBattalion* b : m_lstBattalions)
    n += bLiving ? b->m_nUnitCount : b->m_UnitList.GetCount(false, false, -1);
  return n;
}

int CBattList::GetActiveUnitCount(bool bNotWithdrawn) const {
  int n = 0;
  for (const CBattalion* b : m_lstBattalions) n += b->m_UnitList.GetCount(bNotWithdrawn, true, -1);
  return n;
}

void CBattList::UpdateMoraleFactors() {
  for (CBattalion* b : m_lstBattalions) b->UpdateMoraleFactors();
}

CBattalion* CBattList::FindNearest(const CPoint2i& pt, bool bSkipDestroyed, int nRadius) const {
  // Squares are compared, so no root is needed. With radius 100 the bound starts at 10000: an
  // offset of (60, 80) gives exactly 10000 and is refused, (60, 79) gives 9841 and becomes the new
  // bound. Radius 0 finds nothing.
  int64_t best = static_cast<int64_t>(nRadius) * nRadius;
  CBattalion* pBest = nullptr;
  for (CBattalion* b : m_lstBattalions) {
    if (bSkipDestroyed && b->m_bIsDestroyed) continue;
    const int64_t d = BattSquaredDistance(pt, b->GetPosition());
    if (d < best) {
      best = d;
      pBest = b;
    }
  }
  return pBest;
}

CBattalion* CBattList::PopNearest(const CPoint2i& pt, int nRadius) {
  CBattalion* p = FindNearest(pt, true, nRadius);
  if (p) Remove(p);
  return p;
}

void CBattList::AppendAll(const CBattList& other) {
  // The copy lets a list be appended to itself; walking the live list while pushing onto it would
  // never end.
  const std::list<CBattalion*> copy = other.m_lstBattalions;
  for (CBattalion* b : copy) m_lstBattalions.push_back(b);
}

void CBattList::Action() {
  // A battalion's step must not remove its own node from this list, as the loop still needs it to
  // advance.
  for (CBattalion* b : m_lstBattalions) (void)b->Action();
}
