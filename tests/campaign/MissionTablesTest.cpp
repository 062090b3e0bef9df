// The scripted campaign's tables: the next mission over the story's branches, the name keys, the
// side leaders, the grants at a mission's end, and the neutral answers outside the tables and
// outside the Ulvo build.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "campaign/tables/MissionTables.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

namespace {

TEST(MissionTablesTest, NextMissionFollowsTheStoryAndItsBranches) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  struct SCase {
    int32_t mission;
    bool won;
    int32_t branch, fallback, next;
  };
  const SCase cases[] = {
      {3, true, 1, 53, 8},   {3, true, 2, 53, 4},  {3, false, 1, 53, 53}, {3, false, 1, 54, 54},
      {3, false, 1, 12, 0},  {3, false, 1, -1, 0}, {31, true, 1, 53, 0},  {0, true, 1, 53, 0},
      {-5, false, 0, 53, 0}, {1, true, 0, 0, 2},   {7, true, 1, 0, 13},   {8, true, 1, 0, 9},
      {8, true, 0, 0, 10},   {11, true, 1, 0, 12}, {11, true, 0, 0, 7},   {16, true, 1, 0, 17},
      {16, true, 0, 0, 21},  {20, true, 0, 0, 25}, {25, true, 1, 0, 27},  {25, true, 0, 0, 26},
      {26, true, 1, 0, 29},  {26, true, 0, 0, 28}, {27, true, 1, 0, 26},  {29, true, 0, 0, 28},
      {30, true, 1, 0, 52},  {12, true, 1, 0, 7},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(MISSION_GetNextMission(c.mission, c.won, c.branch, c.fallback), c.next)
        << "mission " << c.mission << (c.won ? " won" : " lost") << " branch " << c.branch
        << " fallback " << c.fallback;
  // Every won mission leads on, to a mission of the table or to the campaign's end (52).
  for (int32_t m = 1; m <= MISSION_COUNT; ++m)
    for (int32_t branch : {0, 1}) {
      const int32_t next = MISSION_GetNextMission(m, true, branch, 0);
      EXPECT_TRUE((next > m && next <= MISSION_COUNT) || next == 52 || m == 11 || m == 12 ||
                  m == 27 || m == 29)
          << m;
      EXPECT_NE(next, m);
    }
}

TEST(MissionTablesTest, OtherBuildsHaveNoNextMissionNorGrants) {
  for (EGameVariant v : kAllVariants) {
    if (v == EGameVariant::Ulvo) continue;
    ScopedGameFlags flags;
    SetVariantFlag(v);
    EXPECT_EQ(MISSION_GetNextMission(3, true, 1, 53), -1) << VariantName(v);
    EXPECT_TRUE(MISSION_GetEndGrants(8, -1, {1, 3}).empty()) << VariantName(v);
  }
}

TEST(MissionTablesTest, NameKeysAndLeaders) {
  EXPECT_EQ(MISSION_GetNameKey(7), "LOCALTEXT_Ulvo_MISSION07_NAME");
  EXPECT_EQ(MISSION_GetNameKey(1), "LOCALTEXT_Ulvo_MISSION01_NAME");
  EXPECT_EQ(MISSION_GetNameKey(30), "LOCALTEXT_Ulvo_MISSION30_NAME");
  for (int32_t m : {0, 31, -1, 1000000}) EXPECT_EQ(MISSION_GetNameKey(m), "") << m;
  const std::map<int32_t, int32_t> lords = {{13, 10146}, {21, 10146}, {14, 10055}, {22, 10055},
                                            {17, 10171}, {18, 10171}, {24, 10171}, {19, 10054}};
  for (int32_t m = -1; m <= 31; ++m) {
    const auto it = lords.find(m);
    EXPECT_EQ(MISSION_GetLordID(m), it == lords.end() ? MISSION_NO_LORD : it->second) << m;
  }
}

TEST(MissionTablesTest, DebriefFactorsWeighTheValue) {
  EXPECT_DOUBLE_EQ(GetDebriefFactorA(0), 1.0);
  EXPECT_DOUBLE_EQ(GetDebriefFactorA(30), 1.25);
  EXPECT_DOUBLE_EQ(GetDebriefFactorB(0), 1.0);
  EXPECT_NEAR(GetDebriefFactorB(30), 1.4285714285714286, 1e-12);
}

// What each capital holds after the grants, from empty troops (a clear sets them to 0).
std::map<int32_t, std::array<int32_t, 4>> Apply(const std::vector<SMissionGrant>& grants,
                                                std::map<int32_t, std::array<int32_t, 4>> held) {
  for (const SMissionGrant& g : grants) {
    auto& h = held[g.nNationID];
    for (int k = 0; k < MISSION_GRANT_KINDS; ++k)
      h[k] = g.eOp == SMissionGrant::EOp::ClearTroops ? 0 : h[k] + g.anAmounts[k];
  }
  return held;
}

TEST(MissionTablesTest, MissionEndGrantsGoToNationOneAndTheStepsOpponent) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  // Step 8 adds 0 to nation 1's four kinds (four additions all the same) and 200, 300, 40, 300
  // to nation 3; nations 2 and 5 receive nothing.
  const std::vector<SMissionGrant> grants = MISSION_GetEndGrants(8, 4, {2, 3, 1, 5});
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[0].nNationID, 3);  // in the order of the nation list
  EXPECT_EQ(grants[1].nNationID, 1);
  const auto held = Apply(grants, {{1, {5, 6, 7, 8}}, {3, {1, 1, 1, 1}}});
  EXPECT_EQ(held.at(1), (std::array<int32_t, 4>{5, 6, 7, 8}));
  EXPECT_EQ(held.at(3), (std::array<int32_t, 4>{201, 301, 41, 301}));
  // Step 1 and steps outside 2..30 grant nothing to a campaign that runs its own mission.
  for (int32_t step : {1, 0, 31, -7}) EXPECT_TRUE(MISSION_GetEndGrants(step, 4, {1, 3}).empty());
  // Step 30 grants the last row.
  const auto last = Apply(MISSION_GetEndGrants(30, 2, {1, 8}), {});
  EXPECT_EQ(last.at(1), (std::array<int32_t, 4>{100, 100, 40, 100}));
  EXPECT_EQ(last.at(8), (std::array<int32_t, 4>{100, 300, 40, 400}));
}

TEST(MissionTablesTest, ACampaignWithoutItsOwnMissionRestocksEveryCapital) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  const std::map<int32_t, std::array<int32_t, 4>> before = {
      {1, {999, 999, 999, 999}}, {3, {7, 7, 7, 7}}, {7, {1, 2, 3, 4}}, {9, {5, 5, 5, 5}}};
  // Step 1: the troops are cleared and only each nation's own share comes in.
  auto held = Apply(MISSION_GetEndGrants(1, -1, {1, 3, 7, 9}), before);
  EXPECT_EQ(held.at(1), (std::array<int32_t, 4>{80, 200, 0, 200}));
  EXPECT_EQ(held.at(3), (std::array<int32_t, 4>{200, 2000, 120, 240}));
  EXPECT_EQ(held.at(7), (std::array<int32_t, 4>{160, 2000, 80, 25}));
  EXPECT_EQ(held.at(9), (std::array<int32_t, 4>{160, 2000, 80, 800}));
  // A later step's own grant is cleared with the rest; the common restock comes before the share.
  held = Apply(MISSION_GetEndGrants(2, -1, {1, 3}), before);
  EXPECT_EQ(held.at(1), (std::array<int32_t, 4>{280, 1000, 20, 500}));
  EXPECT_EQ(held.at(3), (std::array<int32_t, 4>{400, 2800, 140, 540}));
}

}  // namespace
