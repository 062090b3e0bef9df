/*
 * Checks the arithmetic of persons and their tables against exact results. The tests set fields
 * directly, call one adjusting method and compare the fields afterwards, with inputs chosen to
 * cross a limit, so that scaling, rounding and clamping all show. Several steps build on the value
 * left by the step before, so their order matters. The last part of the leadership test covers
 * sorting a list of persons.
 */
#include <gtest/gtest.h>

#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/Table.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"

TEST(PersonBattleTest, PopularityGainsAreScaledAndTheRangeKept) {
  CPerson p;
  p.m_nCharisma = 50;  // gains x 1.0
  p.m_nPopularity = 100;
  p.AdjustPopularity(10, 1);
  EXPECT_EQ(p.m_nPopularity, 110);
  p.m_nCharisma = 100;  // gains x 1.25, cut toward zero
  // 3 x 1.25 = 3.75, cut to 3, which takes 110 to 113.
  p.AdjustPopularity(3, 1);
  EXPECT_EQ(p.m_nPopularity, 113);
  p.AdjustPopularity(-13, 1);  // losses are not scaled
  EXPECT_EQ(p.m_nPopularity, 100);
  p.AdjustPopularity(-20000, 1);
  EXPECT_EQ(p.m_nPopularity, 1);  // never 0
  // With the gain factor of 1.25 this is 2,500,000,000, more than an int32_t holds, and it must
  // still end at the upper limit.
  p.AdjustPopularity(2000000000, 1);
  EXPECT_EQ(p.m_nPopularity, 10000);

  p.m_nPopularity = 1000;
  p.AdjustPopularityByFactor(-0.5, 3);
  EXPECT_EQ(p.m_nPopularity, 500);
}

TEST(PersonBattleTest, RewardLevelByVariant) {
  for (EGameVariant v : kAllVariants) {
    ScopedGameFlags flags;
    SetVariantFlag(v);
    CPerson p;
    p.m_nCharisma = 50;
    p.m_nLevel = 3;
    p.m_reward.m_nRewardLevel = 4;
    // 4 + 3 would be 7, but the level stops at 5. The Irda variant pays out in popularity, 500 on
    // top of the initial 75, and the others in merit.
    p.AdjustRewardLevel(3);
    EXPECT_EQ(p.m_reward.m_nRewardLevel, 5) << VariantName(v);
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(p.m_reward.m_nMeritAdjustment, 0);
      EXPECT_EQ(p.m_nPopularity, 75 + 500);
    } else {
      // 300, then the shortfall below 3 x 300 = 900.
      EXPECT_EQ(p.m_reward.m_nMeritAdjustment, 900) << VariantName(v);
      EXPECT_EQ(p.m_nPopularity, 75);
    }
    const CReward before = p.m_reward;
    p.AdjustRewardLevel(1);  // already at 5: nothing
    EXPECT_EQ(p.m_reward.m_nMeritAdjustment, before.m_nMeritAdjustment);
  }
}

TEST(PersonBattleTest, RatingDeathAndLeadershipOrder) {
  CPerson p;
  p.m_nRating = 97;
  p.AdjustRating(3);
  EXPECT_EQ(p.GetRating(), 99);
  p.AdjustRating(-200);
  EXPECT_EQ(p.GetRating(), 0);

  p.SetAlive(false, -1);
  EXPECT_FALSE(p.m_bAlive);
  EXPECT_EQ(p.m_nDeathYear, -1);
  EXPECT_EQ(p.m_nBusyTurns, -1);

  CPerson a, b, c;
  a.m_nLeadership = 40;
  b.m_nLeadership = 90;
  c.m_nLeadership = 40;
  CPersonList list;
  list.AddTail(&a);
  // The null doesn't count: four calls leave three entries.
  list.AddTail(nullptr);
  list.AddTail(&b);
  list.AddTail(&c);
  list.SortByLeadershipDescending(false);
  ASSERT_EQ(list.GetCount(), 3);
  auto it = list.m_lstPersons.begin();
  EXPECT_EQ(*it++, &b);
  EXPECT_EQ(*it++, &a);  // equal leadership keeps its order
  EXPECT_EQ(*it, &c);
}

TEST(PersonBattleTest, TableStrengthAndBattleRating) {
  CTable t;
  EXPECT_EQ(t.GetRatingFactor(8), 1.0);
  EXPECT_EQ(t.GetRatingFactor(-1), 1.0);
  EXPECT_EQ(t.GetStrength(8), 21);  // 0.5 x 25 x B(70) x 1.2 X(65)^2
  t.m_nUnitSkill0 = 100;
  EXPECT_EQ(t.GetStrength(0), 40);  // kind 0: C = 1.2 X
  t.m_nUnitSkill3 = 0;
  EXPECT_EQ(t.GetStrength(3), 1);  // skill 0: never below 1

  CTable zero;
  zero.m_nStrengthRating1 = zero.m_nStrengthRating2 = zero.m_nMeritRating1 = 0;
  zero.m_nBattleRating = 0;
  EXPECT_EQ(zero.GetStrength(8), 1);
  zero.m_nBattleRating = -5;  // no logarithm: the smallest factor
  zero.m_nMeritRating1 = -3;
  EXPECT_EQ(zero.GetStrength(8), 1);

  t.AddToBattleRating(-200);
  EXPECT_EQ(t.m_nBattleRating, 0);
  t.m_nBattleRating = 70;
  // 70 + 50 = 120, cut to 100.
  t.AddToBattleRating(50);
  EXPECT_EQ(t.m_nBattleRating, 100);
}
