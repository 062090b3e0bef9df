// An ordered list of divisions: an army's own divisions, every division of the battle, and the
// working sets the army's AI builds again and again (enemy, allied, in a zone), filters, sorts and
// draws from. The list never deletes its divisions. Removals take out every node holding the
// division.
#pragma once

#include <list>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CDivision;
class CUnitList;
class CUnit;

class CDivList {
 public:
  CDivList() = default;
  CDivList(const CDivList&) = delete;
  CDivList& operator=(const CDivList&) = delete;
  // Frees the nodes; the divisions stay.
  virtual ~CDivList() = default;

  void AddTail(CDivision* pDiv) { m_lstDivisions.push_back(pDiv); }
  // Appends the division unless it is null.
  void AddIfNotNull(CDivision* pDiv) {
    if (pDiv) AddTail(pDiv);
  }
  // When asked, deletes every division first (the army's own list); then empties the list.
  void Clear(bool bDeleteDivisions);
  bool IsEmpty() const { return m_lstDivisions.empty(); }

  // Queries.
  // The first division with the number; null when none or when that one is filtered out.
  CDivision* FindByNumber(int nNumber, bool bSkipWithdrawn, bool bSkipSelfOrdered) const;
  // 1-based; null outside 1..count.
  CDivision* GetAt(int nPosition) const;
  // The list must not be empty.
  CDivision* GetLast() const { return m_lstDivisions.back(); }
  // Unfiltered: the count. Filtered: divisions not withdrawn and, for a minimum ratio above 0,
  // whose living-unit ratio reaches it.
  int GetCount(bool bFiltered, double dMinRatio) const;
  // Divisions not withdrawn and present from the start (arrival frame -1).
  int GetPresentCount() const;
  // The units of every division with the unit-list filters passed through.
  int GetUnitCount(bool bNotWithdrawn, bool bActiveOnly) const;
  // Living units of the late divisions (12 and above) present but outside the battlefield.
  int GetLateUnitsOutsideField() const;
  // Largest attack + defence (refreshed by the call), first on ties; null when none exceeds
  // -1000.
  CDivision* FindStrongest() const;
  // Among those not withdrawn the largest strength band, first on ties; null when none is above
  // band 0.
  CDivision* FindWeakest() const;
  // The division strictly within the radius of the point, the first of equally near ones; only
  // sector 360 (no direction test) is ever asked.
  CDivision* FindNearest(const CPoint2i& pt, const COrientation& heading, bool bOnlyWithActiveUnits,
                         bool bSkipWithdrawn, int nRadius, int nDivType, int nSector) const;
  CDivision* FindNearestTo(const CDivision* pFrom, const COrientation& heading,
                           bool bOnlyWithActiveUnits, bool bSkipWithdrawn, int nRadius,
                           int nDivType, int nSector) const;
  // The divisions' general units within the radius (edge included), nearest first, into out;
  // the first of them or null.
  CUnit* CollectGeneralUnitsInRange(const CPoint2i& pt, int nRadius, CUnitList& out) const;
  // Appends the divisions standing in the rectangle (right and bottom excluded), in order.
  void CollectInRect(CDivList& out, const CRect2i& rc, bool bOnlyActive, int nMinUnits) const;

  // Changes.
  // Runs every division's step in order; true.
  bool Action();
  void ResetFallBackRearm();
  CDivision* Remove(CDivision* pDiv);
  CDivision* RemoveByNumber(int nNumber);
  void RemoveDivisions7And11();
  void RemoveDivisions12To17();
  void RemoveDivisions18And19();
  void RemoveList(const CDivList& other);
  void RemoveNotArrived();
  void RemoveWithoutActiveUnits();
  void RemoveWithdrawn();
  CDivision* GetFirst(bool bRemove);
  CDivision* RemoveHighestY();
  CDivision* RemoveHighestX();
  CDivision* RemoveNearest(const CPoint2i& pt, int nRadius);
  // The last division 7, else the last division 11, else the nearest to the point.
  CDivision* RemovePreferred(const CPoint2i& pt);
  void AppendList(const CDivList& other);
  // Before the first division strictly farther from the point, else at the end.
  void InsertByDistance(CDivision* pDiv, const CPoint2i& pt);
  // Before the first division whose key is at least the new one's, else at the end.
  void InsertBySortDistance(CDivision* pDiv);
  void InsertByRandomKey(CDivision* pDiv);
  // Before the first division whose army sort key is greater or equal.
  void InsertSortedByKey(CDivision* pDiv);
  void InsertByX(CDivision* pDiv);
  void InsertByY(CDivision* pDiv);
  void SortByX(bool bAscending);
  void SortByY(bool bAscending);

  std::list<CDivision*> m_lstDivisions;

 private:
  template <class Key>
  void InsertBeforeFirstAtLeast(CDivision* pDiv, Key key);
  template <class Pred>
  void RemoveIf(Pred pred);
  void SortBy(bool bByX, bool bAscending);
};
