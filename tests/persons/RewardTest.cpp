#include <gtest/gtest.h>

#include "persons/Reward.h"

TEST(RewardTest, MeritValueWeighsTheTalliesAndTruncates) {
  struct Case {
    const char* name;
    void (*fill)(CReward&);
    int withoutBonus;
    int withBonus;
  };
  const Case cases[] = {
      {"three lost", [](CReward& r) { r.m_nUnitsLost = 3; }, -1, -1},
      {"two kills", [](CReward& r) { r.m_nUnitsKilled = 2; }, 1, 1},
      {"one kill", [](CReward& r) { r.m_nUnitsKilled = 1; }, 0, 0},
      {"bonus after truncation",
       [](CReward& r) {
         r.m_nUnitsKilled = 1;
         r.m_nMeritBonus = 7;
       },
       0, 7},
      {"commander, flag, lost after battle, adjustment",
       [](CReward& r) {
         r.m_nCommandersKilled = 1;  // 1000
         r.m_nFlagsCut = 1;          // 300
         r.m_nUnitsLostAfterBattle = 2;  // -5
         r.m_nMeritAdjustment = 10;
       },
       (1300 - 5) / 3 + 10, (1300 - 5) / 3 + 10},
      {"huge tallies stay in range", [](CReward& r) { r.m_nCommandersKilled = 2000000000; },
       2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    CReward r;
    c.fill(r);
    EXPECT_EQ(r.GetMeritValue(false), c.withoutBonus) << c.name;
    EXPECT_EQ(r.GetMeritValue(true), c.withBonus) << c.name;
  }
}

TEST(RewardTest, MeritBaseLeavesOutLossesAdjustmentAndBonus) {
  CReward r;
  r.m_nOfficersKilled = 1;  // 30
  r.m_nUnitsKilled = 4;     // 6
  r.m_nUnitsLost = 50;
  r.m_nUnitsLostAfterBattle = 10;
  r.m_nMeritAdjustment = 1000;
  r.m_nMeritBonus = 1000;
  EXPECT_EQ(r.GetMeritBase(), 12);
}

TEST(RewardTest, UnitTypeCountsAndAddAndClear) {
  CReward r;
  r.AddUnitTypeCount(5, 40);
  r.AddUnitTypeCount(9, 40);
  EXPECT_EQ(r.m_nTroopMeritTotal, 80);
  EXPECT_EQ(r.m_nTroopMerit0 + r.m_nTroopMerit1 + r.m_nTroopMerit2 + r.m_nTroopMerit3 +
                r.m_nTroopMerit4 + r.m_nTroopMerit6 + r.m_nTroopMerit7,
            0);
  r.AddUnitTypeCount(4, 5);
  r.AddUnitTypeCount(6, 6);
  EXPECT_EQ(r.m_nTroopMerit4, 5);
  EXPECT_EQ(r.m_nTroopMerit6, 6);

  CReward sum;
  sum.m_nBattlesWon = 1;
  r.m_nUnitsKilled = 3;
  r.m_nRewardLevel = 2;
  r.m_nBattlesWon = 4;
  r.m_nValue3 = 9;
  sum.Add(r);
  sum.Add(r);
  EXPECT_EQ(sum.m_nUnitsKilled, 6);
  EXPECT_EQ(sum.m_nTroopMeritTotal, 182);
  EXPECT_EQ(sum.m_nTroopMerit4, 10);
  EXPECT_EQ(sum.m_nRewardLevel, 4);
  EXPECT_EQ(sum.m_nBattlesWon, 1);  // not summed
  EXPECT_EQ(sum.m_nValue3, 0);

  sum.Clear();
  EXPECT_EQ(sum.m_nUnitsKilled, 0);
  EXPECT_EQ(sum.m_nBattlesWon, 0);
  EXPECT_EQ(sum.GetMeritValue(true), 0);
}
