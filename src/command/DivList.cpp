/*
 * Searches, filters and reorders one std::list of raw division pointers. Queries read the
 * divisions' current state, so the same call can answer differently as the battle moves on; two of
 * them also write, FindStrongest to the divisions' stored strengths and CollectGeneralUnitsInRange
 * to the units' sort keys. Removal by number, condition or position ends in Remove, which erases
 * nodes, so no loop here goes on iterating over the list after calling it. The sorted insertions
 * expect a list already ordered by the same key, and SortBy builds one from empty.
 */
#include "command/DivList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "units/Unit.h"
#include "units/UnitList.h"

namespace {
// Widening to 64 bits comes before the subtraction and the squares: an offset of 50000 squares to
// 2,500,000,000, already past the signed 32-bit limit.
int64_t DivSquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}
}  // namespace

void CDivList::Clear(bool bDeleteDivisions) {
  if (bDeleteDivisions)
    for (CDivision*& d : m_lstDivisions) {
      CDivision* p = d;
      // The slot is nulled before the delete, so anything that looks at this list while the
      // division is being destroyed meets null and not a dangling pointer.
      d = nullptr;
      delete p;
    }
  m_lstDivisions.clear();
}

CDivision* CDivList::FindByNumber(int nNumber, bool bSkipWithdrawn, bool bSkipSelfOrdered) const {
  for (CDivision* d : m_lstDivisions) {
    if (d->m_nDivID != nNumber) continue;
    if (bSkipWithdrawn && d->m_bWithdrawn) return nullptr;
    if (bSkipSelfOrdered && d->m_bSelfOrdered) return nullptr;
    return d;
  }
  return nullptr;
}

CDivision* CDivList::GetAt(int nPosition) const {
  if (nPosition < 1 || nPosition > static_cast<int>(m_lstDivisions.size())) return nullptr;
  auto it = m_lstDivisions.begin();
  // List nodes have no index, so this walks: position 3 moves two nodes on from the front.
  std::advance(it, nPosition - 1);
  return *it;
}

int CDivList::GetCount(bool bFiltered, double dMinRatio) const {
  if (!bFiltered) return static_cast<int>(m_lstDivisions.size());
  int n = 0;
  for (const CDivision* d : m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    // A ratio equal to the minimum passes: 20 living units of 40 listed count for 0.5.
    if (dMinRatio > 0 && d->GetStrengthRatio(true) < dMinRatio) continue;
    ++n;
  }
  return n;
}

int CDivList::GetPresentCount() const {
  int n = 0;
  for (const CDivision* d : m_lstDivisions)
    if (!d->m_bWithdrawn && d->m_nArrivalFrame == -1) ++n;
  return n;
}

int CDivList::GetUnitCount(bool bNotWithdrawn, bool bActiveOnly) const {
  int n = 0;
  for (const CDivision* d : m_lstDivisions) n += d->GetUnitCount(bNotWithdrawn, bActiveOnly, -1);
  return n;
}

int CDivList::GetLateUnitsOutsideField() const {
  int n = 0;
  for (const CDivision* d : m_lstDivisions) {
    if (d->m_nDivID < 12 || d->m_nArrivalFrame != -1 || !d->m_pBattlefield) continue;
    // The division's own position decides for all its units, and a position on the edge of the
    // field counts as inside.
    if (d->m_pBattlefield->GetBoundsRect().ContainsInclusive(d->GetPosition())) continue;
    n += d->GetUnitCount(true, false, -1);
  }
  return n;
}

CDivision* CDivList::FindStrongest() const {
  CDivision* pBest = nullptr;
  int nBest = -1000;
  for (CDivision* d : m_lstDivisions) {
    // Both calls store fresh totals in the division, so this query changes the divisions although
    // the list itself is const.
    const int n = d->UpdateAttackStrength() + d->UpdateDefenceStrength();
    if (n > nBest) {
      nBest = n;
      pBest = d;
    }
  }
  return pBest;
}

CDivision* CDivList::FindWeakest() const {
  CDivision* pBest = nullptr;
  int nBest = 0;
  for (CDivision* d : m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    // CreateBattalions sets the band to 0, so a division whose band has not been raised since
    // cannot be returned.
    if (d->m_nStrengthBand > nBest) {
      nBest = d->m_nStrengthBand;
      pBest = d;
    }
  }
  return pBest;
}

CDivision* CDivList::FindNearest(const CPoint2i& pt, const COrientation& heading,
                                 bool bOnlyWithActiveUnits, bool bSkipWithdrawn, int nRadius,
                                 int nDivType, int nSector) const {
  // The squared radius serves as the first best distance, which makes it the limit as well: with
  // radius 100 a division exactly 100 away has 10000 and is not below it.
  int64_t best = static_cast<int64_t>(nRadius) * nRadius;
  CDivision* pBest = nullptr;
  for (CDivision* d : m_lstDivisions) {
    if (bOnlyWithActiveUnits && !d->m_bHasActiveUnits) continue;
    if (bSkipWithdrawn && d->m_bWithdrawn) continue;
    if (nDivType != -1 && d->m_nDivType != nDivType) continue;
    // A division standing on the point itself has no direction from it and skips the sector test.
    // With sector 90 an angle difference of 45 is kept and 46 is dropped.
    const CPoint2i pos = d->GetPosition();
    // A narrower sector keeps the divisions whose direction from the point lies within half the
    // sector of the heading.
    if (nSector < 360 && pos != pt &&
        2 * heading.GetAngleDifference(COrientation(pt, pos)) > nSector)
      continue;
    const int64_t dist = DivSquaredDistance(pt, pos);
    if (dist < best) {
      best = dist;
      pBest = d;
    }
  }
  return pBest;
}

CDivision* CDivList::FindNearestTo(const CDivision* pFrom, const COrientation& heading,
                                   bool bOnlyWithActiveUnits, bool bSkipWithdrawn, int nRadius,
                                   int nDivType, int nSector) const {
  // If pFrom is in this list and passes the filters, it lies at distance 0 and can be the result;
  // take it out first when another division is wanted.
  return FindNearest(pFrom->GetPosition(), heading, bOnlyWithActiveUnits, bSkipWithdrawn, nRadius,
                     nDivType, nSector);
}

CUnit* CDivList::CollectGeneralUnitsInRange(const CPoint2i& pt, int nRadius, CUnitList& out) const {
  const int64_t r2 = static_cast<int64_t>(nRadius) * nRadius;
  for (const CDivision* d : m_lstDivisions) {
    CUnit* u = d->GetGeneralUnit(false, true, true);
    if (!u) continue;
    const int64_t dist = DivSquaredDistance(pt, u->m_ptPosition);
    if (dist > r2) continue;
    // The key is 32 bits wide, so larger squared distances are capped; from 46341 on the square no
    // longer fits. The key lives in the unit, and a later range query overwrites it.
    u->m_nSortKey = static_cast<int32_t>(std::min<int64_t>(dist, INT32_MAX));
    out.InsertSorted(u);
  }
  // The list is not emptied at the start, so units already in it can be returned here, even when
  // no division has one in range.
  return out.IsEmpty() ? nullptr : out.m_lstUnits.front();
}

void CDivList::CollectInRect(CDivList& out, const CRect2i& rc, bool bOnlyActive,
                             int nMinUnits) const {
  for (CDivision* d : m_lstDivisions) {
    if (!rc.Contains(d->GetPosition())) continue;
    if (bOnlyActive && (!d->m_bHasActiveUnits || d->m_bWithdrawn)) continue;
    if (nMinUnits > 0 && d->SumBattalionUnitCounts() < nMinUnits) continue;
    out.AddTail(d);
  }
}

void CDivList::ResetFallBackRearm() {
  for (CDivision* d : m_lstDivisions) d->m_nFallBackRearm = 0;
}

CDivision* CDivList::Remove(CDivision* pDiv) {
  // Returns the pointer even when the list did not hold it, so the result does not prove that
  // anything was removed.
  m_lstDivisions.remove(pDiv);
  return pDiv;
}

CDivision* CDivList::RemoveByNumber(int nNumber) {
  for (CDivision* d : m_lstDivisions)
    if (d->m_nDivID == nNumber) return Remove(d);
  return nullptr;
}

void CDivList::RemoveDivisions7And11() {
  // Numbers not in the list are passed over, as RemoveByNumber then just returns null.
  for (int n : {7, 11}) RemoveByNumber(n);
}

void CDivList::RemoveDivisions12To17() {
  for (int n = 12; n <= 17; ++n) RemoveByNumber(n);
}

void CDivList::RemoveDivisions18And19() {
  for (int n : {18, 19}) RemoveByNumber(n);
}

void CDivList::RemoveList(const CDivList& other) {
  // The copy keeps the loop valid when a list is removed from itself.
  const std::list<CDivision*> copy = other.m_lstDivisions;
  for (CDivision* d : copy) Remove(d);
}

template <class Pred>
void CDivList::RemoveIf(Pred pred) {
  // Matches are gathered first and removed afterwards, because Remove would erase the node under
  // the running iterator.
  std::vector<CDivision*> found;
  for (CDivision* d : m_lstDivisions)
    if (pred(d)) found.push_back(d);
  for (CDivision* d : found) Remove(d);
}

void CDivList::RemoveNotArrived() {
  RemoveIf([](const CDivision* d) { return d->m_nArrivalFrame != -1; });
}

void CDivList::RemoveWithoutActiveUnits() {
  RemoveIf([](const CDivision* d) { return !d->m_bHasActiveUnits; });
}

void CDivList::RemoveWithdrawn() {
  RemoveIf([](const CDivision* d) { return d->m_bWithdrawn; });
}

CDivision* CDivList::GetFirst(bool bRemove) {
  if (m_lstDivisions.empty()) return nullptr;
  CDivision* d = m_lstDivisions.front();
  if (bRemove) m_lstDivisions.pop_front();
  return d;
}

CDivision* CDivList::RemoveHighestY() {
  CDivision* pBest = nullptr;
  int nBest = -10000;
  // With >= the last of equally placed divisions wins, unlike the distance searches. One below
  // -10000 is not considered, so the result can be null for a list that is not empty.
  for (CDivision* d : m_lstDivisions)
    if (d->GetPosition().m_nY >= nBest) {
      nBest = d->GetPosition().m_nY;
      pBest = d;
    }
  return pBest ? Remove(pBest) : nullptr;
}

CDivision* CDivList::RemoveHighestX() {
  CDivision* pBest = nullptr;
  int nBest = -10000;
  for (CDivision* d : m_lstDivisions)
    if (d->GetPosition().m_nX >= nBest) {
      nBest = d->GetPosition().m_nX;
      pBest = d;
    }
  return pBest ? Remove(pBest) : nullptr;
}

CDivision* CDivList::RemoveNearest(const CPoint2i& pt, int nRadius) {
  // The default heading has no effect, as sector 360 skips the direction test; withdrawn divisions
  // and those without active units are left out.
  CDivision* d = FindNearest(pt, COrientation(), true, true, nRadius, -1, 360);
  return d ? Remove(d) : nullptr;
}

CDivision* CDivList::RemovePreferred(const CPoint2i& pt) {
  if (m_lstDivisions.empty()) return nullptr;
  CDivision* p7 = nullptr;
  CDivision* p11 = nullptr;
  for (CDivision* d : m_lstDivisions) {
    if (d->m_nDivID == 7) p7 = d;
    if (d->m_nDivID == 11) p11 = d;
  }
  CDivision* pChosen = p7 ? p7 : p11;
  if (!pChosen) {
    // 100,000,000 is 10000 squared: when no division 7 or 11 is present and the others are all
    // 10000 or more away, nothing is removed and null is returned.
    int64_t best = 100000000;
    for (CDivision* d : m_lstDivisions) {
      const int64_t dist = DivSquaredDistance(pt, d->GetPosition());
      if (dist < best) {
        best = dist;
        pChosen = d;
      }
    }
  }
  return pChosen ? Remove(pChosen) : nullptr;
}

void CDivList::AppendList(const CDivList& other) {
  // Without the copy, appending a list to itself would never reach its end.
  const std::list<CDivision*> copy = other.m_lstDivisions;
  for (CDivision* d : copy)
    if (d) m_lstDivisions.push_back(d);
}

void CDivList::InsertByDistance(CDivision* pDiv, const CPoint2i& pt) {
  if (!pDiv) return;
  // Equally distant divisions are passed over, so the new one goes behind them and ties keep the
  // order of insertion.
  const int64_t own = DivSquaredDistance(pt, pDiv->GetPosition());
  auto it = m_lstDivisions.begin();
  while (it != m_lstDivisions.end() && DivSquaredDistance(pt, (*it)->GetPosition()) <= own) ++it;
  m_lstDivisions.insert(it, pDiv);
}

template <class Key>
void CDivList::InsertBeforeFirstAtLeast(CDivision* pDiv, Key key) {
  if (!pDiv) return;
  // A tie puts the new division in front: inserting key 5 into 3, 5, 5 gives 3, new, 5, 5. The
  // keys are only read here, so stored ones must be filled in before the call.
  const auto own = key(pDiv);
  auto it = m_lstDivisions.begin();
  while (it != m_lstDivisions.end() && key(*it) < own) ++it;
  m_lstDivisions.insert(it, pDiv);
}

void CDivList::InsertBySortDistance(CDivision* pDiv) {
  InsertBeforeFirstAtLeast(pDiv, [](const CDivision* d) { return d->m_nSortDistance; });
}

void CDivList::InsertByRandomKey(CDivision* pDiv) {
  InsertBeforeFirstAtLeast(pDiv, [](const CDivision* d) { return d->m_nRandomKey; });
}

void CDivList::InsertSortedByKey(CDivision* pDiv) {
  InsertBeforeFirstAtLeast(pDiv, [](const CDivision* d) { return d->m_nArmySortKey; });
}

void CDivList::InsertByX(CDivision* pDiv) {
  InsertBeforeFirstAtLeast(pDiv, [](const CDivision* d) { return d->GetPosition().m_nX; });
}

void CDivList::InsertByY(CDivision* pDiv) {
  InsertBeforeFirstAtLeast(pDiv, [](const CDivision* d) { return d->GetPosition().m_nY; });
}

void CDivList::SortBy(bool bByX, bool bAscending) {
  // The insertions reverse divisions with equal coordinates, A then B becoming B, A. Ascending
  // order keeps that reversal; descending order pushes to the front and so restores A, B.
  CDivList sorted;
  for (CDivision* d : m_lstDivisions) {
    if (bByX)
      sorted.InsertByX(d);
    else
      sorted.InsertByY(d);
  }
  m_lstDivisions.clear();
  for (CDivision* d : sorted.m_lstDivisions) {
    if (bAscending)
      m_lstDivisions.push_back(d);
    else
      m_lstDivisions.push_front(d);
  }
}

void CDivList::SortByX(bool bAscending) { SortBy(true, bAscending); }

void CDivList::SortByY(bool bAscending) { SortBy(false, bAscending); }
