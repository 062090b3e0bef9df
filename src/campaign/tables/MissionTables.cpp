/*
 * Answers from fixed tables and two small formulas what belongs to a mission and what follows it.
 * The functions keep no state and can be called in any order. Mission numbers count from 1 and
 * grant steps from 2, so a table lookup first tests the range and then subtracts that base; a
 * table and its test have to change together. The grants come back as an ordered list of steps,
 * built nation by nation, which the caller applies.
 */
#include "campaign/tables/MissionTables.h"

#include <cstdio>

#include "shell/GameFlags.h"

namespace {

bool InRange(int32_t nMission) { return nMission >= 1 && nMission <= MISSION_COUNT; }

// The mission after a won battle: the plain successor, and where the story branches the one taken
// on branch 1 (0 where it does not branch).
struct SNext {
  int32_t nNext;
  int32_t nOnBranch;
};
// Entry i belongs to mission i + 1. Mission 3 is {4, 8}: 4 normally, 8 on branch 1. Mission 30
// leads to 52, which lies outside the table.
constexpr SNext kNext[MISSION_COUNT] = {
    {2, 0},  {3, 0},  {4, 8},  {5, 0},  {6, 0},   {7, 0},   {13, 0}, {10, 9}, {10, 0}, {11, 0},
    {7, 12}, {7, 0},  {14, 0}, {15, 0}, {16, 0},  {21, 17}, {18, 0}, {19, 0}, {20, 0}, {25, 0},
    {22, 0}, {23, 0}, {24, 0}, {25, 0}, {26, 27}, {28, 29}, {26, 0}, {30, 0}, {28, 0}, {52, 0},
};

// Nation 1's grant, then the opposing nation and its grant, for steps 2..30.
struct SStepGrant {
  int32_t anFirst[MISSION_GRANT_KINDS];
  int32_t nOpponent;
  int32_t anOpponent[MISSION_GRANT_KINDS];
};
constexpr int32_t kFirstGrantStep = 2;
// Entry 0 is step 2 and the last entry, 28, is step 30; step 1 has no row.
constexpr SStepGrant kStepGrants[MISSION_COUNT - 1] = {
    {{100, 440, 40, 160}, 3, {100, 300, 20, 200}}, {{40, 200, 60, 40}, 2, {200, 300, 0, 100}},
    {{40, 200, 40, 40}, 3, {200, 300, 120, 300}},  {{40, 100, 40, 40}, 2, {200, 300, 40, 100}},
    {{80, 80, 40, 80}, 8, {200, 300, 40, 100}},    {{50, 150, 20, 100}, 8, {200, 300, 40, 100}},
    {{0, 0, 0, 0}, 3, {200, 300, 40, 300}},        {{40, 40, 20, 0}, 4, {200, 300, 40, 100}},
    {{40, 300, 40, 40}, 2, {200, 300, 40, 100}},   {{40, 160, 20, 40}, 8, {200, 300, 120, 100}},
    {{0, 0, 0, 0}, 4, {200, 500, 120, 200}},       {{40, 360, 80, 40}, 8, {200, 500, 100, 120}},
    {{40, 200, 40, 40}, 8, {200, 300, 160, 200}},  {{0, 0, 0, 0}, 8, {200, 400, 120, 160}},
    {{40, 100, 20, 40}, 8, {200, 300, 40, 100}},   {{100, 200, 40, 40}, 6, {200, 300, 40, 100}},
    {{20, 80, 40, 40}, 6, {200, 300, 40, 100}},    {{200, 400, 80, 40}, 8, {200, 300, 40, 100}},
    {{40, 200, 0, 40}, 8, {200, 300, 120, 100}},   {{40, 160, 80, 40}, 8, {200, 300, 80, 100}},
    {{20, 60, 0, 20}, 8, {200, 300, 40, 100}},     {{20, 60, 0, 20}, 8, {200, 300, 80, 100}},
    {{0, 80, 0, 80}, 6, {200, 400, 120, 200}},     {{80, 200, 80, 40}, 8, {200, 300, 80, 200}},
    {{60, 300, 40, 40}, 8, {200, 300, 800, 100}},  {{100, 100, 0, 100}, 8, {100, 300, 40, 200}},
    {{40, 100, 40, 100}, 8, {100, 300, 40, 300}},  {{100, 100, 0, 100}, 8, {100, 300, 40, 200}},
    {{100, 100, 40, 100}, 8, {100, 300, 40, 400}},
};
constexpr int32_t kFirstNation = 1;

// The restock of a campaign without a mission of its own: every capital after the first step,
// then each nation by its id.
constexpr int32_t kRestockAfterFirstStep[MISSION_GRANT_KINDS] = {200, 800, 20, 300};
constexpr int32_t kRestockNation1[MISSION_GRANT_KINDS] = {80, 200, 0, 200};
constexpr int32_t kRestockNation3[MISSION_GRANT_KINDS] = {200, 2000, 120, 240};
constexpr int32_t kRestockNation7[MISSION_GRANT_KINDS] = {160, 2000, 80, 25};
constexpr int32_t kRestockOther[MISSION_GRANT_KINDS] = {160, 2000, 80, 800};

SMissionGrant Add(int32_t nNation, const int32_t (&anAmounts)[MISSION_GRANT_KINDS]) {
  SMissionGrant g;
  g.nNationID = nNation;
  for (int k = 0; k < MISSION_GRANT_KINDS; ++k) g.anAmounts[k] = anAmounts[k];
  return g;
}

}  // namespace

std::string MISSION_GetNameKey(int32_t nMission) {
  if (!InRange(nMission)) return {};
  // The range test keeps the number to two digits, so the key takes 29 characters and its
  // terminator, within the 40.
  char sz[40];
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_MISSION%02d_NAME", static_cast<int>(nMission));
  return sz;
}

int32_t MISSION_GetNextMission(int32_t nMission, bool bWon, int32_t nBranch, int32_t nFallback) {
  if (GAME_GetVariant() != EGameVariant::Ulvo) return -1;
  if (nFallback != 53 && nFallback != 54) nFallback = 0;
  // Tested before the outcome of the battle, so mission 31 gives 0 even when it was lost with
  // fallback 53.
  if (!InRange(nMission)) return 0;
  if (!bWon) return nFallback;
  const SNext& next = kNext[nMission - 1];
  // Mission 8 leads to 9 on branch 1 and to 10 on any other. Mission 9 has 0 as its branch entry,
  // so branch 1 leads to 10 there too.
  return nBranch == 1 && next.nOnBranch != 0 ? next.nOnBranch : next.nNext;
}

int32_t MISSION_GetLordID(int32_t nMission) {
  switch (nMission) {
    case 13:
    case 21:
      return 10146;
    case 14:
    case 22:
      return 10055;
    case 17:
    case 18:
    case 24:
      return 10171;
    case 19:
      return 10054;
    default:
      return MISSION_NO_LORD;
  }
}

// Scaled so that value 0 gives 1 (0.8 * 1.25) and value 30 gives 1.25. The product with 0.2 comes
// first and is a double, so the division by 30 keeps its fraction.
double GetDebriefFactorA(int32_t nValue) { return (nValue * 0.2 / 30 + 0.8) * 1.25; }

// Again about 1 for value 0 (0.7 * 1.42857), but steeper: value 30 gives about 1.4286.
double GetDebriefFactorB(int32_t nValue) {
  return (nValue * 0.3 / 30 + 0.7) * 1.4285714285714286;
}

std::vector<SMissionGrant> MISSION_GetEndGrants(int32_t nStep, int32_t nMissionNumber,
                                                const std::vector<int32_t>& nationIDs) {
  std::vector<SMissionGrant> out;
  if (GAME_GetVariant() != EGameVariant::Ulvo) return out;
  const bool bStepGrants = nStep >= kFirstGrantStep && nStep <= MISSION_COUNT;
  for (int32_t nNation : nationIDs) {
    if (bStepGrants) {
      const SStepGrant& g = kStepGrants[nStep - kFirstGrantStep];
      // At step 2 nation 1 gets {100, 440, 40, 160} and nation 3 gets {100, 300, 20, 200}; other
      // nations get no step grant. A nation absent from nationIDs is passed over.
      if (nNation == kFirstNation) out.push_back(Add(nNation, g.anFirst));
      if (nNation == g.nOpponent) out.push_back(Add(nNation, g.anOpponent));
    }
    if (nMissionNumber != -1) continue;
    // The clearing has to stand before the restocks: the list is applied in order, and after them
    // it would remove what they add.
    SMissionGrant clear;
    clear.nNationID = nNation;
    clear.eOp = SMissionGrant::EOp::ClearTroops;
    out.push_back(clear);
    // At any step but 1 both restocks count. Nation 3 then receives 200 + 200, 800 + 2000, 20 +
    // 120 and 300 + 240 of the four kinds; at step 1 it receives only its own row, {200, 2000,
    // 120, 240}.
    if (nStep != 1) out.push_back(Add(nNation, kRestockAfterFirstStep));
    out.push_back(Add(nNation, nNation == 1   ? kRestockNation1
                               : nNation == 3 ? kRestockNation3
                               : nNation == 7 ? kRestockNation7
                                              : kRestockOther));
  }
  return out;
}
