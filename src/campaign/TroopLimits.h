// How many troops of a unit type one general may lead.
#pragma once

#include <cstdint>

// Brask and Pemra: 60 heavy infantry (type 1); every variant: 40 cavalry (2), 3 of the types 5
// and 6, 1 of the types 7 and 8, and 80 of any other type.
int32_t GetMaxTroopsOfUnitType(int32_t nUnitType);

// The most division slots an army of the nation gives to cavalry (troop type 2) and to riflemen
// (troop type 3) on the battlefield of that number when it fills its slots by troop type.
struct STroopTypeQuotas {
  int nCavalry;
  int nRiflemen;
};
STroopTypeQuotas GetTroopTypeQuotas(int32_t nNationID, int32_t nBattlefieldNumber);

class CPersonList;

// The cost of one soldier of a unit type when a pool is shared among generals: every type costs
// one unit of its pool.
int GetUnitTypeFactorByKind(int nUnitType);
// The gold cost of one soldier of a unit type (0..8) in a culture (1..9); 0 for unit type -1, 1
// for any other type or culture.
int GetUnitTypeFactorByKind(int nUnitType, int nCulture);
// Splits the pool over the generals of the list: each first gets pool / count (at most the room
// below percent of his maximum, at least 1), then in list order what is left up to that limit.
// The pool shrinks by what they take.
void ShareTroopsAmongGenerals(const CPersonList& list, int& nPool, int nPercent, int nCulture);
void ShareAllTroopsAmongGenerals(const CPersonList& list, int& nPool, int nCulture);
