// An ordered, non-owning list of units (a battalion's units, the attackers of an object, sector
// and scratch lists) with the counting, averaging, filtering and nearest-unit queries its users
// share. Duplicates are allowed unless AddUnique is used. The units are held in one contiguous
// array: the battle refills and walks these lists every frame, and a walk over an array stays in
// the cache where one over separate nodes does not. Adding or removing a unit may move the others
// in memory, so a list must not change while it is being walked.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CUnit;

class CUnitList {
 public:
  CUnitList() = default;
  CUnitList(const CUnitList&) = delete;
  CUnitList& operator=(const CUnitList&) = delete;
  // Frees the array; the units stay.
  ~CUnitList() = default;

  // When asked, deletes every unit first (the battalion's own list); then empties the list.
  void Clear(bool bDeleteUnits);
  void Add(CUnit* pUnit) { m_lstUnits.push_back(pUnit); }
  bool AddUnique(CUnit* pUnit);
  // Removes the first place holding the unit.
  void Remove(CUnit* pUnit);
  void Append(const CUnitList& other);
  void AddUniqueFrom(const CUnitList& other);
  // Before the first unit with a greater sort key, so equal keys keep their order.
  void InsertSorted(CUnit* pUnit);
  bool IsEmpty() const { return m_lstUnits.empty(); }
  bool Contains(const CUnit* pUnit) const;

  // No flag: every unit; otherwise alive units, and with bNotWithdrawn also without recall
  // cooldown and not lost. A layer other than -1 keeps only units of that layer.
  int GetCount(bool bNotWithdrawn, bool bActiveOnly, int nLayer) const;
  CUnit* FindByNumber(int nNumber, bool bAny, bool bExcludeOffField) const;
  CUnit* FindByUnitNum(int nNumber, bool bAny, bool bExcludeOffField) const;
  // Null when empty (no draw); else the unit at RandomInt(0, n - 1) of stream 0.
  CUnit* PickRandom() const;
  void CollectFiltered(CUnitList* pOut, int nLayer, bool bOnFieldOnly, uint32_t dwRequiredBits,
                       uint32_t dwExcludedBits, int nUnitType) const;
  // Empties `pOut` and fills it with the units not lost within the radius (edge included),
  // nearest first, each unit's sort key set to its squared distance.
  void CollectWithinRadiusSorted(const CPoint2i& ptCentre, int nRadius, CUnitList* pOut) const;
  int CountInRect(const CRect2i& area) const;
  int CountInMeleeContact() const;
  int GetTotalBlowDamage(bool bSkipLost) const;
  int GetTotalDefence(bool bSkipLost) const;
  int GetCombatStrength(bool bActiveOnly, bool bNotLost) const;
  // Averages over the units not lost (integer division; 0 when there is none).
  int GetAverageMorale() const;
  int GetAverageStrength() const;
  int GetAverageFatigue() const;
  double GetAverageMoraleFactor() const;
  // For the units on the field and not lost.
  void SetEmote(int nEmote, int nTimer);
  void SetEmoteTimer(int nTimer);
  // For the units on the field with hit points left: + int(amount), capped at the maximum.
  void AddStrength(double dAmount);
  void UpdateMoraleFactors();
  void ResetTargetedBy();
  // Every unit but the army commander's and the division generals' is set to -10 hit points
  // when percent is 100 or more, or when a draw 1..100 (stream 0) is at most percent.
  void KillPercent(int nPercent);

  // Unit steps and nearest-unit search of the frame step (UnitListStep.cpp).
  // CUnit::Action for every unit, in list order.
  void RunActions();
  // The nearest unit on the field within maxDistance (squared, edge included) whose attackers are
  // below its limit (maxAttackers; three times for an army commander's unit, twice for a division
  // general's), visible and in a clear line when bCheckSight, inside the area (left and top
  // inclusive) unless the area is all zero. Equal distances go to the later unit.
  CUnit* FindNearestAvailable(const CPoint2i& ptFrom, int nMaxDistance, int nMaxAttackers,
                              bool bCheckSight, const CRect2i& area) const;

  std::vector<CUnit*> m_lstUnits;
};
