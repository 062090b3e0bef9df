// Morale, hit points, guard, timers, fatigue and the booking of lost units, against values
// worked out by hand. With battalion command factor C = 0.5, skill factor S = 1, no general and
// no lord (H = 0) and full visibility (V = 1) a loss of x from -200 to 0 becomes
// 1.25 x (0.225 + 0.54 + 0.1) x 1.25 x 0.75 = 1.013671875 x, one below -200 becomes
// (0.1 + 0.36 + 0.5) x 0.9375 = 0.9 x.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

class UnitMoraleTest : public ::testing::Test {
 protected:
  // A battalion of n foot units (type 0) with morale 2500, skill factor 1 and command factor 0.5.
  CBattalion* Battalion(CDivision* pDiv, int nBattID, int nBattType, int n) {
    CBattalion* b = m_forces.AddBattalion(pDiv, nBattID, nBattType, n);
    b->m_dCommandFactor = 0.5;
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_nUnitType = 0;
      u->m_dMorale = 2500;
      u->m_dSkillFactor = 1.0;
    }
    return b;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  BattleForces m_forces;
};
}  // namespace

TEST_F(UnitMoraleTest, MoraleRuleForGainsAndLosses) {
  CDivision* pDiv = m_forces.AddDivision(1);
  CUnit* u = BattleForces::Units(Battalion(pDiv, 1, 0, 1))[0];
  CArmy* pArmy = m_forces.Army();
  struct Case {
    double dStart, dDelta, dExpected;
  } cases[] = {
      {1000, 100, 1100},                    // gain x (C + 0.5)
      {1000, -300, 730},                    // big loss: 0.9 x
      {1000, -100, 1000 - 101.3671875},     // small loss: 1.25 x 0.865 x 0.9375
      {1000, -200, 1000 - 202.734375},      // -200 still takes the small rule
      {50, -300, 0},                        // never below 0
      {2950, 100, 3000},                    // never above 3000
  };
  for (const Case& c : cases) {
    u->m_dMorale = c.dStart;
    u->AdjustMorale(c.dDelta);
    EXPECT_NEAR(u->m_dMorale, c.dExpected, 1e-9) << c.dStart << " " << c.dDelta;
  }
  // The gain follows the command factor: C = 0.2 gives 0.7 x.
  u->m_pBattalion->m_dCommandFactor = 0.2;
  u->m_dMorale = 1000;
  u->AdjustMorale(100);
  EXPECT_NEAR(u->m_dMorale, 1070, 1e-9);
  u->m_pBattalion->m_dCommandFactor = 0.5;
  // Poor visibility (1.75 - 0.5) and a castle defender's army (x 1.1) make losses heavier.
  pArmy->m_dVisibility = 0.5;
  u->m_dMorale = 1000;
  u->AdjustMorale(-100);
  EXPECT_NEAR(u->m_dMorale, 1000 - 108.125 * 1.25 * 1.25, 1e-9);
  pArmy->m_dVisibility = 1.0;
  pArmy->m_bIsCastleDefender = true;
  u->m_dMorale = 1000;
  u->AdjustMorale(-100);
  EXPECT_NEAR(u->m_dMorale, 1000 - 101.3671875 * 1.1, 1e-9);
  pArmy->m_bIsCastleDefender = false;
}

TEST_F(UnitMoraleTest, AGoodGeneralSoftensLosses) {
  // Leadership 60, no lord: F = 0.6 x 0.7 = 0.42 (lord weight 0.3), H = 0.21;
  // -100 -> 1.04 x (-86.5) x 1.04 x 0.75 = -70.1688. In Irda the lord weighs 0.7: F = 0.18,
  // H = 0.09, 1.16 x (-86.5) x 1.16 x 0.75 = -87.2958.
  CPerson general;
  general.m_nLeadership = 60;
  CDivision* pDiv = m_forces.AddDivision(1, 0, &general);
  CUnit* u = BattleForces::Units(Battalion(pDiv, 0, 0, 2))[1];
  u->m_dMorale = 1000;
  u->AdjustMorale(-100);
  EXPECT_NEAR(u->m_dMorale, 1000 - 70.1688, 1e-9);
  ScopedGameFlags irda(0);
  u->m_dMorale = 1000;
  u->AdjustMorale(-100);
  EXPECT_NEAR(u->m_dMorale, 1000 - 87.2958, 1e-9);
}

TEST_F(UnitMoraleTest, HealAddsWholePointsUpToTheMaximum) {
  struct Case {
    int nStrength;
    double dAmount;
    int nExpected;
    bool bResult;
  } cases[] = {{100, 0.9, 100, true},   // truncated to nothing, but the unit was below
               {200, 0.9, 200, false},  // already full
               {150, 80, 200, true},    // capped
               {100, 0, 100, false}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_nMaxStrength = 200;
    u.m_nStrength = c.nStrength;
    EXPECT_EQ(u.Heal(c.dAmount), c.bResult) << c.nStrength << " " << c.dAmount;
    EXPECT_EQ(u.m_nStrength, c.nExpected) << c.nStrength << " " << c.dAmount;
  }
}

TEST_F(UnitMoraleTest, AbilityBonusRaisesDamageAndLevel) {
  CUnit archer;
  archer.m_nUnitType = 6;
  archer.m_nMissileDamage = 50;
  archer.m_nAttack = 40;
  archer.m_nLevel = 50;
  archer.ApplyAbilityBonus(0.5);
  EXPECT_EQ(archer.m_nMissileDamage, 52);  // trunc(1.05 x 50)
  EXPECT_EQ(archer.m_nAttack, 40);
  EXPECT_EQ(archer.m_nLevel, 62);  // trunc(1.25 x 50)
  EXPECT_NEAR(archer.m_dSkillFactor, std::log(6.3) * 0.55, 1e-12);
  CUnit foot;
  foot.m_nUnitType = 0;
  foot.m_nAttack = 100;
  foot.m_nLevel = 90;
  foot.ApplyAbilityBonus(0.5);
  EXPECT_EQ(foot.m_nAttack, 150);
  EXPECT_EQ(foot.m_nLevel, 99);  // trunc(112.5), capped
}

TEST_F(UnitMoraleTest, GuardMaximumByDefenceAndOrder) {
  struct DefenceCase {
    int nDefence;
    double dMax;
  } defences[] = {{0, 3000},  {14, 3000}, {15, 4000}, {19, 4000}, {20, 4400}, {24, 4400},
                  {25, 5000}, {29, 5000}, {30, 6000}, {39, 6000}, {40, 7000}, {180, 7000}};
  for (const DefenceCase& c : defences) {
    CUnit u;
    u.m_nDefence = c.nDefence;
    u.ResetMaxGuard();
    EXPECT_EQ(u.m_dMaxGuard, c.dMax) << c.nDefence;
  }
  CDivision* pDiv = m_forces.AddDivision(1);
  struct OrderCase {
    int nOrder;
    double dMax;
  } orders[] = {{1, 2400}, {2, 2700}, {4096, 2700}, {64, 3000},
                {512, 3000}, {128, 3000}, {16, 900}, {-1, 900}};
  for (const OrderCase& c : orders) {
    CUnit u;
    u.m_pDivision = pDiv;
    u.m_nDefence = 10;
    u.m_dGuard = 3000;
    BattleForces::SetOrder(pDiv, c.nOrder);
    u.UpdateMaxGuard();
    EXPECT_NEAR(u.m_dMaxGuard, c.dMax, 1e-9) << c.nOrder;
    EXPECT_NEAR(u.m_dGuard, c.dMax, 1e-9) << c.nOrder;  // cut to the new maximum
  }
}

TEST_F(UnitMoraleTest, TimersCountDownOncePerFrame) {
  CUnit u;
  u.m_nMeleeContactTimer = 5;
  u.m_nStepCooldown = 1;
  u.m_nBreakOffTimer = 10;
  u.m_nBusyTimer = 0;
  u.m_nBurnTimer = -1;
  u.m_nRecentDamage = 10;
  u.m_nHoldTimer = 3;
  u.m_nRecallCooldown = -1;
  u.m_dMaxGuard = 1000;
  u.m_dGuard = 100;
  u.TickTimers();
  EXPECT_EQ(u.m_nMeleeContactTimer, 3);
  EXPECT_EQ(u.m_nStepCooldown, 0);
  EXPECT_EQ(u.m_nBreakOffTimer, 9);
  EXPECT_EQ(u.m_nBusyTimer, 0);
  EXPECT_EQ(u.m_nBurnTimer, -1);  // a unit that never burned stays unmarked
  EXPECT_EQ(u.m_nRecentDamage, 7);
  EXPECT_EQ(u.m_nHoldTimer, 2);
  EXPECT_EQ(u.m_nRecallCooldown, -1);  // a lost unit's mark stays
  EXPECT_EQ(u.m_dGuard, 600);
  u.m_nRecentDamage = 2;
  u.TickTimers();
  EXPECT_EQ(u.m_nRecentDamage, 0);  // never negative
  EXPECT_EQ(u.m_dGuard, 1000);      // at most the maximum
  EXPECT_EQ(u.m_nMeleeContactTimer, 1);
  u.TickTimers();
  EXPECT_EQ(u.m_nMeleeContactTimer, -1);
  u.TickTimers();
  EXPECT_EQ(u.m_nMeleeContactTimer, -1);
}

TEST_F(UnitMoraleTest, FatigueRuleKeepsItsFloors) {
  struct Case {
    int nStart, nDelta, nExpected, nResult;
  } cases[] = {{850, -100, 800, 750},      {50, -100, 0, -50},       {9800, 500, 10000, 10000},
               {100, 50, 150, 150},        {799, 1, 800, 800},       {10000, -1, 9999, 9999},
               {0, 2147483647, 10000, 10000}};
  for (const Case& c : cases) {
    CUnit u;
    u.m_nFatigue = c.nStart;
    EXPECT_EQ(u.AddFatigue(c.nDelta), c.nResult) << c.nStart << " " << c.nDelta;
    EXPECT_EQ(u.m_nFatigue, c.nExpected) << c.nStart << " " << c.nDelta;
  }
}

TEST_F(UnitMoraleTest, BattleFatigueGrowsWithTheBattle) {
  struct Case {
    uint32_t dwFlags;
    int nFrame, nArmyID;
    bool bAttacker, bDefender;
    int nGain;
  } cases[] = {
      {GAMEFLAG_BRASK, 2399, 0, false, false, 0},   // t = 5
      {GAMEFLAG_BRASK, 2400, 0, false, false, 7},   // t = 6: 3 + 2 x 2
      {GAMEFLAG_BRASK, 2400, 1, false, false, 5},   // armies 1 and 3: 3 + 2
      {GAMEFLAG_BRASK, 2000, 0, true, false, 8},    // castle attacker, t = 5: t + 3
      {GAMEFLAG_BRASK, 2400, 0, true, false, 7},    // after that the ordinary rule
      {GAMEFLAG_BRASK, 4000, 2, false, true, 0},    // castle defender: c = 0
      {GAMEFLAG_BRASK, 399, 0, true, false, 0},     // t = 0: nothing
      {0, 2400, 0, false, false, 0},                // Irda: t = 6 - 36
      {0, 16000, 0, true, false, 7},                // Irda: t = 4 (at most 36): t + 3
      {0, 30000, 0, false, false, 29},              // Irda: t = 39: 3 + 2 x 13
  };
  for (const Case& c : cases) {
    ScopedGameFlags flags(c.dwFlags);
    BattleForces forces(c.nArmyID);
    forces.Army()->m_bIsCastleAttacker = c.bAttacker;
    forces.Army()->m_bIsCastleDefender = c.bDefender;
    CUnit u;
    u.m_pArmy = forces.Army();
    u.m_nFatigue = 1000;
    g_nBattleFrameCounter = c.nFrame;
    u.UpdateBattleFatigue();
    EXPECT_EQ(u.m_nFatigue, 1000 + c.nGain) << c.nFrame << " army " << c.nArmyID;
  }
}

TEST_F(UnitMoraleTest, LosingAUnitCostsItsRanksMoraleOnce) {
  CDivision* pDiv = m_forces.AddDivision(1);
  CBattalion* b = Battalion(pDiv, 1, 0, 3);
  auto units = BattleForces::Units(b);
  CUnit* lost = units[2];
  lost->m_nStrength = 0;
  lost->OnLost();
  // A foot unit: battalion -150, division -350, army -1500 (through the division), then the
  // battalion's own booking -50.
  const double expected = 2500 - 150 * kSmallLoss - 350 * 0.9 - 1500 * 0.9 - 50 * kSmallLoss;
  EXPECT_NEAR(units[0]->m_dMorale, expected, 1e-9);
  EXPECT_TRUE(lost->m_bLost);
  EXPECT_EQ(lost->m_nRecallCooldown, -1);
  EXPECT_EQ(b->m_nUnitCount, 2);
  lost->OnLost();
  EXPECT_NEAR(units[0]->m_dMorale, expected, 1e-9);
  EXPECT_EQ(b->m_nUnitCount, 2);
  // A type-4 unit costs its ranks nothing beyond the battalion's booking.
  units[1]->m_nUnitType = 4;
  units[1]->OnLost();
  EXPECT_NEAR(units[0]->m_dMorale, expected - 50 * kSmallLoss, 1e-9);
}

TEST_F(UnitMoraleTest, RemovedUnitLeavesTheFieldAndItsAttackers) {
  CDivision* pDiv = m_forces.AddDivision(1);
  CBattalion* b = Battalion(pDiv, 1, 0, 2);
  CUnit* u = BattleForces::Units(b)[1];
  CUnit enemy;
  ASSERT_TRUE(enemy.m_Action.SetTarget(&enemy, u, true, false));
  CUnit other;
  ASSERT_TRUE(u->m_Action.SetTarget(u, &other, true, false));
  EXPECT_TRUE(u->RemoveFromField());
  EXPECT_FALSE(u->m_bOnField);
  EXPECT_TRUE(u->m_bLost);
  EXPECT_EQ(u->m_ptPosition, CPoint2i(-1000, -1000));
  EXPECT_EQ(enemy.m_Action.m_pTarget, nullptr);
  EXPECT_EQ(u->m_Action.m_pTarget, nullptr);
  EXPECT_TRUE(other.m_lstAttackers.IsEmpty());
  EXPECT_EQ(b->m_nPresentUnitCount, 1);
  CUnit odd;
  odd.m_nUnitType = 10;
  EXPECT_FALSE(odd.RemoveFromField());
  EXPECT_TRUE(odd.m_bOnField);
}

TEST_F(UnitMoraleTest, EmotesFollowTheDivisionsAbilities) {
  CDivision* pDiv = m_forces.AddDivision(1);
  CUnit u;
  u.m_pDivision = pDiv;
  EXPECT_TRUE(u.SetEmote(2, 15));
  u.UpdateEmote();
  EXPECT_EQ(u.m_nEmote, 2);
  pDiv->m_aAbilityTimers[1] = 10;
  u.UpdateEmote();
  EXPECT_EQ(u.m_nEmote, 6);
  EXPECT_EQ(u.m_nEmoteTimer, -1);
  pDiv->m_aAbilityTimers[0] = 10;
  u.UpdateEmote();
  EXPECT_EQ(u.m_nEmote, 4);
  EXPECT_EQ(u.ClearEmote(), 1);
  EXPECT_EQ(u.m_nEmote, 0);
  EXPECT_EQ(u.m_nEmoteTimer, 0);
  u.AddBurnTime(30);
  EXPECT_EQ(u.m_nBurnTimer, 29);
}

TEST_F(UnitMoraleTest, HeavyRainCoolsTheTroopsButSnowDoesNot) {
  CBattlefield bf;
  CUnit u;
  u.m_pBattlefield = &bf;
  u.m_nFatigue = 1000;
  g_nBattleFrameCounter = 100;  // t = 0: no fatigue from the battle's length
  struct Case {
    int nType;
    float fAmount;
    int nExpected;
  } cases[] = {{2, 0.8f, 999}, {2, 0.76f, 999}, {2, 0.75f, 1000}, {1, 0.9f, 1000}};
  for (const Case& c : cases) {
    bf.m_Weather.m_nPrecipitationType = c.nType;
    bf.m_Weather.m_Current.m_fPrecipAmount = c.fAmount;
    u.m_nFatigue = 1000;
    u.UpdateBattleFatigue();
    EXPECT_EQ(u.m_nFatigue, c.nExpected) << c.nType << " " << c.fAmount;
  }
}
