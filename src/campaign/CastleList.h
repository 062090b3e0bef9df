// An ordered list of castles: the campaign's own list of all castles (the only one that owns and
// stores them) and the short-lived lists built from it. The list owns nothing by itself: the
// holder deletes the castles with Clear(true). Searches pass the variant's special castles over;
// the plain list operations treat them like any other.
#pragma once

#include <cstdint>
#include <list>

class CCastle;
class CFileStream;
class CRecordDigest;
class CPoint2i;
class CNation;
class CWorldArmy;
class CWorldArmyList;
class CPersonList;
class CIntList;

class CCastleList {
 public:
  CCastleList() = default;
  CCastleList(const CCastleList&) = delete;
  CCastleList& operator=(const CCastleList&) = delete;
  // Frees the nodes only.
  virtual ~CCastleList() = default;

  // Appends the stored castles (version 1, count, full castle records) to the list. False, with
  // nothing appended, for another version, a count beyond the bytes left or a castle that cannot
  // be read; the reason is logged and the castles made are deleted.
  virtual bool Read(CFileStream& fs);
  // Each record of the list as lines of the digest, under its id.
  void Describe(CRecordDigest& io);
  // Version 1, the count, every castle's record in order.
  virtual bool Write(CFileStream& fs);
  // Empties the list; with bDeleteCastles the castles are deleted first.
  void Clear(bool bDeleteCastles);

  // Appends the castle; null is ignored.
  void Add(CCastle* pCastle) {
    if (pCastle) m_lstCastles.push_back(pCastle);
  }
  // Appends unless null or already held.
  void AddIfAbsent(CCastle* pCastle);
  // Appends every non-null castle of the other list in its order.
  void AddAll(const CCastleList& other);
  // Clear without deleting, then AddAll.
  CCastleList& Assign(const CCastleList& other);
  // Appends every castle of this list that is not special to the destination.
  void CopyNonSpecialTo(CCastleList& dest) const;
  // Removes every entry holding the castle.
  void Remove(const CCastle* pCastle);
  // Removes every castle that the other list holds.
  void RemoveCastlesOf(const CCastleList& other);
  // Takes the army out of the three army lists of every castle that is not special.
  void RemoveWorldArmy(const CWorldArmy* pArmy);

  int GetCount() const { return static_cast<int>(m_lstCastles.size()); }
  // The first castle whose id equals the argument, else null.
  CCastle* FindByID(int32_t nID) const;
  // The first castle whose id is the nation's capital id, else null.
  CCastle* FindCapitalOfNation(const CNation* pNation) const;
  // The n-th castle counted from 1; null outside 1..count.
  CCastle* GetAt(int n) const;
  // The castle after (before) the given one, wrapping round; null when it is not held.
  CCastle* GetNext(const CCastle* pCastle) const;
  CCastle* GetPrevious(const CCastle* pCastle) const;

  // Searches over the castles that are not special.
  // The castle of the nation (-1: of any) with the largest population; the first of equals.
  CCastle* GetLargestCastle(int32_t nNationID) const;
  // The castle nearest to the point, not farther than the limit, by map distance (rounded, halves
  // up) or with bByMoveCost by its move cost to the point; with a nation given only castles whose
  // relationship towards it is one of the mask's levels. Among equals the last one wins. Null
  // when none.
  CCastle* FindNearestCastle(const CPoint2i& pt, int nLimit, const CNation* pNation = nullptr, int nMask = 0,
                             bool bByMoveCost = false) const;
  // Appends every castle whose nearby armies (bOwn: the owner's own, else those at war with him)
  // have a total strength strictly between the bounds.
  void GetCastlesByArmyStrength(CCastleList& dest, bool bOwn, int nUpper, int nLower) const;
  // Walks the castles while the count lasts and appends each one threatened by armies at war
  // with its owner: the owner's own armies hold less than three quarters of both sides'
  // strength, or less than the population / 100. Each castle taken uses up one of the count.
  void PickThreatenedCastles(CCastleList& dest, int nCount) const;
  // Of the armies of the type (-1 any) whose relationship towards the nation is one of the
  // mask's levels (an army without a nation needs none) and which lie within the castle limit of
  // a castle of this list, the one with the smallest move cost from the point, not above the
  // army limit; the first of equals. Null when none.
  CWorldArmy* FindNearestWorldArmy(const CPoint2i& pt, const CNation* pNation, int nMask,
                                   const CWorldArmyList& armies, int nCastleLimit, int nArmyLimit,
                                   int32_t nType) const;
  // The castle with the smallest move cost to the point not above the limit, passing over those
  // that block the search (m_bFlagS); the first of equals. Null when none.
  CCastle* FindCastleByMoveCost(const CPoint2i& pt, int nLimit) const;
  // Inserts every castle (special ones too) of the nation into the destination, highest id
  // first (equal ids keep their order).
  void GetCastlesOfNation(int32_t nNationID, CCastleList& dest) const;
  // Appends every castle in revolt.
  void GetRevoltingCastles(CCastleList& dest) const;

  // The defence strength summed over the castles that are not special.
  int32_t GetTotalDefenceStrength() const;
  // Rebuilds the list in descending order of defence strength (equal values keep their order).
  void SortDescending();

  // ---- Totals, averages, per-castle actions and the turn (CastleListTotals.cpp) ----
  // Special castles are passed over. "Of a nation": of all castles for -1.
  int32_t GetTotalPopulation(int32_t nNationID) const;
  // The facilities of the type (-1 any) built to at least the progress in the non-special castles.
  int32_t CountBuiltFacilities(int nFacilityType, int nMinimumProgress) const;
  int32_t GetTotalInfluence() const;
  int32_t GetTotalSupplyValue() const;
  int32_t GetTotalCombinedStrength() const;
  // Without bAll only castles with at least one facility count.
  int32_t GetTotalRiflemenRate(bool bAll) const;
  int32_t GetTotalCavalryRate(bool bAll) const;
  int32_t GetTotalInfantryArcherRate(bool bAll) const;
  // The castles' troops of the kind plus the limits (own troops for infantry and archers) of the
  // generals picked there, the governors and the capitals' governments, each person once.
  int32_t GetTotalRiflemenWithPersons(bool bAll) const;
  int32_t GetTotalCavalryWithPersons(bool bAll) const;
  int32_t GetTotalInfantryArchersWithPersons(bool bAll) const;
  // Population-weighted; 0 when the castles hold no population at all.
  double GetAveragePublicOrder(int32_t nNationID) const;
  double GetGoldIncomePerPopulation(int32_t nNationID) const;
  double GetAverageSupplyRate(int32_t nNationID) const;
  // Rounded, halves up; 0 when there is no unrest or no population.
  int GetAverageUnrest(int32_t nNationID) const;
  void ProduceSuppliesAndGold(int32_t nNationID, double dFactor);
  void AdjustSatisfactionBelowPopularity(int nAmount, int nPopularity, int nCause);
  void AdjustSatisfaction(int nAmount, int nCause);
  // Lowers public order by the amount, never below 0, then caps it at 100.
  void ReducePublicOrder(int nAmount);
  void RescanNearbyArmies();
  // The generals each castle picks with the values, appended once each.
  void CollectGenerals(CPersonList& dest, bool bAvailableOnly, int nWanted, bool bKeepStrongHome, bool bSkipWeak,
                       uint32_t dwExcludedJobs, const CIntList* pPreferred) const;
  // Appends every castle within the move cost of the point (no limit when negative) that, with a
  // nation given, matches the relationship mask towards it.
  void GetCastlesInRange(const CPoint2i& pt, CCastleList& dest, int nMask, int nMaxCost, const CNation* pNation) const;
  // The castles' turn for the nation (-1 all): suspended castles wait, the others update their
  // economy (and, outside Brask, Pemra and Ozul, unrest, religion and order) and produce troops.
  void ProcessTurn(int32_t nNationID, double dFactor);

  // ---- Orderings (CastleListOrder.cpp) ----
  // Each insert puts the castle in front of the first element whose key is strictly greater
  // (ascending) or smaller (descending), else at the end; each sort inserts the castles again in
  // their order, so equal keys keep their order. The name sorts drop the special castles.
  // Production keys: base production + production + facility bonus of the kind in Brask, Pemra
  // and Ozul, the stored rate elsewhere.
  void InsertByNameDescending(CCastle* pCastle);
  void SortByNameDescending();
  void InsertByNameAscending(CCastle* pCastle);
  void SortByNameAscending();
  void InsertByReligionAscending(CCastle* pCastle);
  void SortByReligionAscending();
  void InsertByFlagsAscending(CCastle* pCastle);
  void SortByFlagsAscending();
  void InsertByFlagsDescending(CCastle* pCastle);
  void SortByFlagsDescending();
  void InsertByGovernorNameDescending(CCastle* pCastle);
  void SortByGovernorNameDescending();
  void InsertByGovernorNameAscending(CCastle* pCastle);
  void SortByGovernorNameAscending();
  void InsertByGeneralCountAscending(CCastle* pCastle);
  void SortByGeneralCountAscending();
  void InsertByGeneralCountDescending(CCastle* pCastle);
  void SortByGeneralCountDescending();
  void InsertBySuppliesProductionAscending(CCastle* pCastle);
  void SortBySuppliesProductionAscending();
  void InsertBySuppliesProductionDescending(CCastle* pCastle);
  void SortBySuppliesProductionDescending();
  void InsertByHeavyInfantryProductionAscending(CCastle* pCastle);
  void SortByHeavyInfantryProductionAscending();
  void InsertByHeavyInfantryProductionDescending(CCastle* pCastle);
  void SortByHeavyInfantryProductionDescending();
  void InsertByLightInfantryProductionAscending(CCastle* pCastle);
  void SortByLightInfantryProductionAscending();
  void InsertByLightInfantryProductionDescending(CCastle* pCastle);
  void SortByLightInfantryProductionDescending();
  void InsertByArchersProductionAscending(CCastle* pCastle);
  void SortByArchersProductionAscending();
  void InsertByArchersProductionDescending(CCastle* pCastle);
  void SortByArchersProductionDescending();
  void InsertByCavalryProductionAscending(CCastle* pCastle);
  void SortByCavalryProductionAscending();
  void InsertByCavalryProductionDescending(CCastle* pCastle);
  void SortByCavalryProductionDescending();
  void InsertByRiflemenProductionAscending(CCastle* pCastle);
  void SortByRiflemenProductionAscending();
  void InsertByRiflemenProductionDescending(CCastle* pCastle);
  void SortByRiflemenProductionDescending();
  void InsertBySuppliesAscending(CCastle* pCastle);
  void SortBySuppliesAscending();
  void InsertBySuppliesDescending(CCastle* pCastle);
  void SortBySuppliesDescending();
  void InsertByHeavyInfantryAscending(CCastle* pCastle);
  void SortByHeavyInfantryAscending();
  void InsertByHeavyInfantryDescending(CCastle* pCastle);
  void SortByHeavyInfantryDescending();
  void InsertByLightInfantryAscending(CCastle* pCastle);
  void SortByLightInfantryAscending();
  void InsertByLightInfantryDescending(CCastle* pCastle);
  void SortByLightInfantryDescending();
  void InsertByArchersAscending(CCastle* pCastle);
  void SortByArchersAscending();
  void InsertByArchersDescending(CCastle* pCastle);
  void SortByArchersDescending();
  void InsertByCavalryAscending(CCastle* pCastle);
  void SortByCavalryAscending();
  void InsertByCavalryDescending(CCastle* pCastle);
  void SortByCavalryDescending();
  void InsertByRiflemenAscending(CCastle* pCastle);
  void SortByRiflemenAscending();
  void InsertByRiflemenDescending(CCastle* pCastle);
  void SortByRiflemenDescending();
  void InsertByBuiltFacilitiesAscending(CCastle* pCastle);
  void SortByBuiltFacilitiesAscending();
  void InsertByBuiltFacilitiesDescending(CCastle* pCastle);
  void SortByBuiltFacilitiesDescending();
  void InsertByTotalTroopsDescending(CCastle* pCastle);
  void SortByTotalTroopsDescending();
  void InsertByTotalTroopsAscending(CCastle* pCastle);
  void SortByTotalTroopsAscending();
  void InsertByPopulationDescending(CCastle* pCastle);
  void SortByPopulationDescending();
  void InsertByIDDescending(CCastle* pCastle);
  void SortByIDDescending();
  // Descending by a selected key: 0 public order, 4 influence, 5 supply value, 6 defence strength,
  // 8 combined strength; with another selector castles are appended (the order stays).
  void InsertByKey(CCastle* pCastle, int nSelector);
  void SortByKey(int nSelector);
  // The non-special castles of this list's first n entries, appended to the destination and
  // sorted there by the selected key.
  void GetFirstCastlesSorted(int nSelector, CCastleList& dest, int n) const;

  std::list<CCastle*> m_lstCastles;  // owned only where the holder says so

 private:
  template <class Io>
  void Transfer(Io& io);
  // By the short name of the governor (a capital: the ruler); a castle without one is appended.
  void InsertByGovernorName(CCastle* pCastle, bool bAscending);
};
