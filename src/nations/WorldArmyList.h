// An ordered list of world armies: the campaign's list of all armies owns them; a nation's, a
// castle's and every filtered list only refer to them. The holder says which when it clears,
// writes or reads the list.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/containers/IntList.h"
#include "nations/RecordIO.h"

class CFileStream;
class CRecordDigest;
class CPt2iList;
class CPerson;
class CWorldArmy;
class CNation;
class CPoint2i;

class CWorldArmyList {
 public:
  CWorldArmyList() = default;
  CWorldArmyList(const CWorldArmyList&) = delete;
  CWorldArmyList& operator=(const CWorldArmyList&) = delete;
  // Frees the nodes only.
  ~CWorldArmyList() = default;

  void Add(CWorldArmy* pArmy) { m_lstArmies.push_back(pArmy); }
  void AddHead(CWorldArmy* pArmy) { m_lstArmies.push_front(pArmy); }
  void AddAll(const CWorldArmyList& other);
  // Keeps the first occurrence of each army; null entries go.
  void RemoveDuplicates();
  // Removes every occurrence of the army.
  void Remove(const CWorldArmy* pArmy);
  // Empties the list (and the ids waiting for the link pass), deleting the armies when asked.
  void Clear(bool bDelete);
  // Takes each army out in turn, first to last, and disbands it (no losses, to its base castle).
  void DisbandAll();

  CWorldArmy* FindByID(int32_t nID) const;
  CWorldArmy* FindByPersonID(int32_t nPersonID) const;
  CWorldArmy* FindByCommanderID(int32_t nPersonID) const;
  // 1-based; null outside 1..count.
  CWorldArmy* GetByIndex(int n) const;
  bool Contains(const CWorldArmy* pArmy) const;
  bool ContainsID(int32_t nID) const;
  int CountByType(int32_t nType) const;
  // The smallest id, but never above 10000 (10000 for an empty list).
  int32_t GetLowestID() const;
  bool HasDuplicateIDs() const;
  int GetCount() const { return static_cast<int>(m_lstArmies.size()); }

  // Version 1, count, then the army ids (those of the armies, then the ids waiting for the link
  // pass) or the full army records.
  bool Write(CFileStream& fs, bool bIdsOnly);
  // Appends what the list record holds: ids wait for the link pass, full records become new
  // armies. A list of another version, a count beyond the bytes left or a damaged army answers
  // false, appends nothing and deletes the armies the read made.
  [[nodiscard]] bool Read(CFileStream& fs, bool bIdsOnly);
  // Each army as lines of the digest, under its id (or the ids of a list stored as ids).
  void Describe(CRecordDigest& io, bool bIdsOnly);
  // Appends the army of each waiting id in order; ids the map does not hold are logged and
  // dropped.
  void ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map);

  // ---- Queries and group effects ----
  // Before the first army of lower strength (morale and commander counted); equal strengths
  // keep the older army first.
  void InsertByStrength(CWorldArmy* pArmy);
  // Strongest first, stable for equal strengths.
  void SortByStrength();
  int GetTotalStrength(bool bMorale, bool bCommander) const;
  // The same total, leaving each army's stored strength as it was.
  int PeekTotalStrength(bool bMorale, bool bCommander) const;
  int GetTotalTroops(int nUnitType) const;
  int GetTotalSupplies() const;
  // An army of the nation is among the list's (false for a nation id below 0).
  bool HasNation(int32_t nNationID) const;
  // The commander of highest job rank among the armies' commanders; null when none has one.
  CPerson* GetTopCommander() const;
  // Appends the armies of the type (-1 any) whose mission flags share a bit with the mask.
  void CollectByFlags(CWorldArmyList& out, uint32_t dwMask, int32_t nType) const;
  void CollectAtCoast(CWorldArmyList& out) const;
  // Among the armies of the type (-1 any) other than the given one whose nation stands in a
  // relationship of the mask to the given army's nation, the one nearest to it (squared pixel
  // distance); the first of equal distances. Null when the given army has no nation.
  CWorldArmy* FindNearestTo(const CWorldArmy& army, int nMask, int32_t nType) const;
  // ---- Relations, supplies and losses (WorldArmyListSupplies.cpp) ----
  // Appends the armies of the type (-1 any) with a nation whose relationship level, as the given
  // nation holds it towards the army's nation, has its bit in the mask; nothing without nation.
  void CollectByRelation(CWorldArmyList& out, int nMask, const CNation* pNation, int32_t nType) const;
  // As above, and the travel cost from the army to the point is below the maximum.
  void CollectByRelationWithinCost(CWorldArmyList& out, int nMask, const CNation* pNation, int32_t nType,
                                   int nMaxCost, const CPoint2i& pt) const;
  // Among the armies collected by relation, the one nearest to the point (squared pixel
  // distance); the first of equal distances. Null without nation or match.
  CWorldArmy* FindNearest(const CPoint2i& pt, int nMask, const CNation* pNation, int32_t nType) const;
  int GetTotalSupplyUse(bool bStationary) const;
  int GetTotalSupplyNeed() const;
  // Every army takes the losses; true when any army changed. Armies whose persons all die are
  // deleted (and leave this list when it is the campaign's).
  bool ApplyBattleLosses(double dFraction, bool bRemoveDead);

  // Each army's position (pixels, or cell of the land map), duplicates removed.
  void CollectLocations(CPt2iList& points, bool bPixels) const;
  // Won: +5 x value; lost: -10 / value; truncated toward zero and clamped per army.
  void AdjustMorale(double dValue, bool bWon);
  void AddMovePoints(double dPoints);
  // Shares a side's battle outcome among its armies by their troop value.
  void DistributeBattleResult(double dK, int nOwnLosses, int nEnemyLosses, bool bWon,
                              bool bGrantExperience, double dE);
  // False at the first fault (null army, id outside 0..100000, no troops, a commander not among
  // the persons, a person of another base castle or missing from it); repairs nothing.
  bool DataLooksGood() const;

  std::list<CWorldArmy*> m_lstArmies;
  CIntList m_listLinkIDs;  // ids read and not yet linked

 private:
  template <class Io>
  void Transfer(Io& io, bool bIdsOnly);
};
