/*
 * Holds the troop limits and costs by unit type and shares a pool of troops among the generals of
 * a list. The sharing takes each general's ceiling from GetMaxTroopsOfUnitType and the price of a
 * soldier from the one-argument factor, which is 1, so the culture passed to it has no effect
 * there.
 */
#include "campaign/TroopLimits.h"

#include <algorithm>

#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

int32_t GetMaxTroopsOfUnitType(int32_t nUnitType) {
  switch (nUnitType) {
    case 1: {
      const EGameVariant v = GAME_GetVariant();
      return v == EGameVariant::Brask || v == EGameVariant::Pemra ? 60 : 80;
    }
    case 2:
      return 40;
    case 5:
    case 6:
      return 3;
    case 7:
    case 8:
      return 1;
    default:
      return 80;
  }
}

STroopTypeQuotas GetTroopTypeQuotas(int32_t nNationID, int32_t nBattlefieldNumber) {
  switch (nNationID) {
    case 3:
      return nBattlefieldNumber == 26 ? STroopTypeQuotas{3, 9} : STroopTypeQuotas{4, 3};
    case 6:
      return nBattlefieldNumber == 24 ? STroopTypeQuotas{6, 2} : STroopTypeQuotas{4, 3};
    case 2:
      if (nBattlefieldNumber == 31) return {8, 2};
      if (nBattlefieldNumber == 15) return {12, 12};
      return {4, 4};
    case 4:
      if (nBattlefieldNumber == 25) return {6, 2};
      if (nBattlefieldNumber == 8) return {2, 8};
      if (nBattlefieldNumber == 10) return {3, 10};
      return {4, 5};
    default:
      return {4, 3};
  }
}

int GetUnitTypeFactorByKind(int /*nUnitType*/) { return 1; }

// The -1 test must come before the range test, which would otherwise give it 1 instead of 0. Type
// 3 costs 30 in culture 7 but 6 in culture 1.
int GetUnitTypeFactorByKind(int nUnitType, int nCulture) {
  if (nUnitType == -1) return 0;
  if (nUnitType < 0 || nUnitType >= 9 || nCulture < 1 || nCulture > 9) return 1;
  static const int kFactors[10][9] = {
      {},                                    // culture 0: unused
      {1, 2, 10, 6, 1, 25, 50, 60, 180},     // 1
      {1, 2, 10, 6, 1, 25, 50, 60, 90},      // 2
      {1, 2, 8, 6, 1, 25, 50, 60, 180},      // 3
      {1, 2, 10, 6, 1, 25, 50, 60, 180},     // 4
      {1, 2, 10, 6, 1, 25, 50, 60, 180},     // 5
      {1, 2, 10, 6, 1, 25, 50, 60, 180},     // 6
      {1, 2, 30, 30, 1, 25, 50, 60, 180},    // 7
      {0, 2, 10, 6, 1, 25, 50, 60, 180},     // 8
      {1, 2, 10, 30, 1, 1, 1, 1, 1}};        // 9
  return kFactors[nCulture][nUnitType];
}

void ShareTroopsAmongGenerals(const CPersonList& list, int& nPool, int nPercent, int /*nCulture*/) {
  const int nCount = list.GetCount();
  if (nCount <= 0 || nPool <= 0) return;
  auto limitOf = [nPercent](const CPerson* p) {
    const int nMax = GetMaxTroopsOfUnitType(p->m_nTroopType);
    // The division rounds down, so a maximum of 1 at 50 percent would give 0; the floor keeps it
    // at 1.
    return std::max(1, nMax * nPercent / 100);
  };
  // With a pool of 100 and three cavalry generals at 100 percent (limit 40), the first already
  // leading 10, the share is 33: they take 30, 33 and 33. The second pass offers the remaining 4
  // in list order; the first is full, so the second takes them. A null entry counts in the share
  // but takes nothing.
  const int nShare = nPool / nCount;
  for (int nPass = 0; nPass < 2; ++nPass)
    for (CPerson* p : list.m_lstPersons) {
      if (!p) continue;
      const int nCost = std::max(1, GetUnitTypeFactorByKind(p->m_nTroopType));
      // A general already above his limit gets no room rather than losing troops.
      const int nRoom = std::max(0, limitOf(p) - p->m_nTroopCount);
      const int nWant = nPass == 0 ? nShare / nCost : nPool / nCost;
      const int n = std::max(0, std::min(nWant, nRoom));
      p->m_nTroopCount += n;
      nPool -= n * nCost;
    }
}

void ShareAllTroopsAmongGenerals(const CPersonList& list, int& nPool, int nCulture) {
  ShareTroopsAmongGenerals(list, nPool, 100, nCulture);
}

