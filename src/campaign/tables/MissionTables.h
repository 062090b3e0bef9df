// The fixed tables of the Ulvo build's scripted campaign of 30 missions: each mission's name key,
// the mission a battle leads to, the persons who lead a side in some missions, the troops the
// capitals receive when a mission ends, and the two factors of the debriefing. Outside the tables
// (another build, a mission or step out of range) every answer is the neutral one: an empty key,
// -1 or 0 as each function says, and no grants.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t MISSION_COUNT = 30;
// A mission whose sides are led by their nations' rulers.
constexpr int32_t MISSION_NO_LORD = -1;

// "LOCALTEXT_Ulvo_MISSION07_NAME" for mission 7; empty outside 1..30.
std::string MISSION_GetNameKey(int32_t nMission);

// The mission that follows the battle of a mission. Outside the Ulvo build -1. The fallback
// counts only when it is 53 or 54 (any other value is 0); a mission outside 1..30 gives 0; a lost
// battle gives the fallback; a won one the table's next mission, which on the story's branches
// depends on whether the branch is 1.
int32_t MISSION_GetNextMission(int32_t nMission, bool bWon, int32_t nBranch, int32_t nFallback);

// The person who leads a side in the mission, or MISSION_NO_LORD (the caller then takes the
// nation's ruler).
int32_t MISSION_GetLordID(int32_t nMission);

// The debriefing's two weightings of a value.
double GetDebriefFactorA(int32_t nValue);
double GetDebriefFactorB(int32_t nValue);

// Troop kinds of a castle's resources that the grants add to, in the order they are added.
constexpr int MISSION_GRANT_KINDS = 4;

// One step of what the end of a mission does to a nation's capital: add the amounts of the four
// kinds (a 0 is still an addition), or clear the capital's troops.
struct SMissionGrant {
  enum class EOp { Add, ClearTroops };
  int32_t nNationID = -1;
  EOp eOp = EOp::Add;
  int32_t anAmounts[MISSION_GRANT_KINDS] = {};
};

// What the end of a mission step grants, in the order it is to be applied, for the nations of
// the campaign (their ids in list order; the caller leaves out nations without a capital).
// nMissionNumber -1 (the campaign runs no mission of its own) also restocks every capital. Empty
// outside the Ulvo build.
std::vector<SMissionGrant> MISSION_GetEndGrants(int32_t nStep, int32_t nMissionNumber,
                                                const std::vector<int32_t>& nationIDs);
