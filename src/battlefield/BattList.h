// An ordered list of battalions: a division's own battalions, every battalion of the battle,
// and the army's working sets. The list never deletes its battalions (their creator does); it
// sums their strength figures and finds them by number or by distance.
#pragma once

#include <list>

#include "foundation/geometry/Point2i.h"

class CBattalion;

class CBattList {
 public:
  CBattList() = default;
  CBattList(const CBattList&) = delete;
  CBattList& operator=(const CBattList&) = delete;
  // Frees the nodes; the battalions stay.
  virtual ~CBattList() = default;

  void AddTail(CBattalion* pBatt) { m_lstBattalions.push_back(pBatt); }
  // When asked, deletes every battalion first (the division's own list); then empties the list.
  void Clear(bool bDeleteBattalions);
  // Removes every node holding the battalion.
  void Remove(CBattalion* pBatt);
  bool IsEmpty() const { return m_lstBattalions.empty(); }
  CBattalion* GetFirst() const {
    return m_lstBattalions.empty() ? nullptr : m_lstBattalions.front();
  }

  // The first battalion with the number; null when there is none or that one is filtered out
  // (destroyed with bSkipDestroyed, running its own tactic without bAllowTactic).
  CBattalion* FindByNumber(int nNumber, bool bSkipDestroyed, bool bAllowTactic) const;
  // Every battalion, or those not destroyed.
  int GetCount(bool bNotDestroyedOnly) const;
  // Sums of the battalions' blow damage and defence of their units not lost, doubled for
  // battalion type 3.
  int GetTotalAttack() const;
  int GetTotalDefence() const;
  int GetTotalCombatStrength(bool bActiveOnly, bool bNotLost) const;
  // bLiving: the battalions' living-unit counts; otherwise every listed unit.
  int GetUnitCount(bool bLiving) const;
  // Units alive (and, with bNotWithdrawn, neither recalled nor lost).
  int GetActiveUnitCount(bool bNotWithdrawn) const;
  void UpdateMoraleFactors();
  // The battalion strictly nearer than the radius to the point, the earlier on ties; null when
  // none is.
  CBattalion* FindNearest(const CPoint2i& pt, bool bSkipDestroyed, int nRadius) const;
  // The nearest battalion not destroyed, taken out of the list (every occurrence).
  CBattalion* PopNearest(const CPoint2i& pt, int nRadius);
  void AppendAll(const CBattList& other);
  // The battalion step of every battalion, in list order (the battle frame runs it once).
  void Action();

  std::list<CBattalion*> m_lstBattalions;
};
