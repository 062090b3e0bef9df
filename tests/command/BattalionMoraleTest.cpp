// Battalion, division and army morale, the booking of lost units and the casualty step. Units
// have skill factor 1, battalion command factor 0.5, no general and no lord, so a morale loss x
// from -200 to 0 reaches them as 1.013671875 x and one below -200 as 0.9 x.
#include <gtest/gtest.h>

#include <vector>

#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

class BattalionMoraleTest : public ::testing::Test {
 protected:
  CBattalion* Battalion(CDivision* pDiv, int nBattID, int nBattType, int n) {
    CBattalion* b = m_forces.AddBattalion(pDiv, nBattID, nBattType, n);
    b->m_dCommandFactor = 0.5;
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_dMorale = 2000;
      u->m_dSkillFactor = 1.0;
    }
    return b;
  }
  static double MoraleOf(const CBattalion* b, size_t i) { return BattleForces::Units(b)[i]->m_dMorale; }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  BattleForces m_forces;
};
// Near the army's main target a battalion takes heart: (2200 - d) / 300 for a distance d below
// 2000, nothing from 2000 on.
TEST_F(BattalionMoraleTest, TheArmysMainTargetRaisesTheMoraleOfThoseNearIt) {
  CArmy* pArmy = m_forces.Army();
  pArmy->m_pCommander = nullptr;
  CDivision* d = m_forces.AddDivision(1);  // stands at (1000, 1000)
  const CPoint2i target = pArmy->GetMainTargetPos(CPoint2i(-1000, -1000));
  const struct {
    int nDistance;
    int nGain;
  } cases[] = {{300, 6}, {0, 7}, {1900, 1}, {1999, 0}, {2000, 0}, {5000, 0}};
  for (const auto& c : cases) {
    CBattalion* b = Battalion(d, 1, 0, 1);
    // On the side of the target away from the division, so that the division's own rule stays out.
    const CPoint2i away = target - d->GetPosition();
    b->m_ptPosition = target + CPoint2i(away.m_nX >= 0 ? c.nDistance : -c.nDistance, 0);
    ASSERT_GE(GetPointDistance(b->m_ptPosition, d->GetPosition()), 1000) << c.nDistance;
    const double dBefore = MoraleOf(b, 0);
    b->ApplyPresenceMorale();
    EXPECT_NEAR(MoraleOf(b, 0) - dBefore, c.nGain, 1e-9) << c.nDistance;
  }
}

}  // namespace

TEST_F(BattalionMoraleTest, BattalionMoraleReachesUnitsOnTheField) {
  CDivision* pDiv = m_forces.AddDivision(1);
  CBattalion* b = Battalion(pDiv, 1, 0, 3);
  BattleForces::Units(b)[2]->m_bOnField = false;
  b->AdjustMorale(-100);
  EXPECT_NEAR(MoraleOf(b, 0), 2000 - 100 * kSmallLoss, 1e-9);
  EXPECT_NEAR(MoraleOf(b, 1), 2000 - 100 * kSmallLoss, 1e-9);
  EXPECT_EQ(MoraleOf(b, 2), 2000);
  b->AdjustMorale(40);
  EXPECT_NEAR(MoraleOf(b, 0), 2040 - 100 * kSmallLoss, 1e-9);
}

TEST_F(BattalionMoraleTest, DivisionWeighsLossesBySiegeBattalions) {
  // A type-0 division: its type-3 battalion takes -200, its type-6 battalion -300 (big rule).
  CDivision* d = m_forces.AddDivision(1, 0);
  CBattalion* line = Battalion(d, 0, 0, 1);
  CBattalion* siege = Battalion(d, 3, 3, 1);
  CBattalion* archers = Battalion(d, 2, 6, 1);
  CBattalion* gone = Battalion(d, 1, 0, 1);
  gone->m_bIsStillInTheBattlefield = false;
  d->AdjustMorale(-100);
  EXPECT_NEAR(MoraleOf(line, 0), 2000 - 100 * kSmallLoss, 1e-9);
  EXPECT_NEAR(MoraleOf(siege, 0), 2000 - 200 * kSmallLoss, 1e-9);
  EXPECT_NEAR(MoraleOf(archers, 0), 2000 - 300 * 0.9, 1e-9);
  EXPECT_EQ(MoraleOf(gone, 0), 2000);
  // Gains are not weighed.
  d->AdjustMorale(10);
  EXPECT_NEAR(MoraleOf(siege, 0), 2010 - 200 * kSmallLoss, 1e-9);
  // A type-4 division passes the loss unweighed.
  CDivision* d4 = m_forces.AddDivision(2, 4);
  CBattalion* siege4 = Battalion(d4, 3, 3, 1);
  d4->AdjustMorale(-100);
  EXPECT_NEAR(MoraleOf(siege4, 0), 2000 - 100 * kSmallLoss, 1e-9);
}

TEST_F(BattalionMoraleTest, ArmyMoraleSkipsDivisionsNotYetArrived) {
  CDivision* here = m_forces.AddDivision(0);
  CDivision* coming = m_forces.AddDivision(12);
  CDivision* left = m_forces.AddDivision(2);
  CBattalion* bHere = Battalion(here, 0, 0, 1);
  CBattalion* bComing = Battalion(coming, 0, 0, 1);
  CBattalion* bLeft = Battalion(left, 0, 0, 1);
  coming->m_nArrivalFrame = 500;
  left->m_bInTheField = false;
  m_forces.Army()->AdjustMorale(-100, false);
  EXPECT_LT(MoraleOf(bHere, 0), 2000);
  EXPECT_EQ(MoraleOf(bComing, 0), 2000);
  EXPECT_EQ(MoraleOf(bLeft, 0), 2000);
  m_forces.Army()->AdjustMorale(-100, true);
  EXPECT_LT(MoraleOf(bComing, 0), 2000);
  EXPECT_EQ(MoraleOf(bLeft, 0), 2000);
}

TEST_F(BattalionMoraleTest, LostUnitCostsMoreWhenItFellToDamage) {
  struct Case {
    int nBattType, nRecentDamage;
    double dLoss;
  } cases[] = {{6, 0, 50 * kSmallLoss}, {6, 5, 150 * kSmallLoss}, {3, 5, 100 * kSmallLoss},
               {0, 5, 50 * kSmallLoss}};
  for (const Case& c : cases) {
    BattleForces forces;
    CDivision* d = forces.AddDivision(1);
    CBattalion* b = forces.AddBattalion(d, 1, c.nBattType, 3);
    b->m_dCommandFactor = 0.5;
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_dMorale = 2000;
      u->m_dSkillFactor = 1.0;
    }
    CUnit* lost = BattleForces::Units(b)[1];
    lost->m_nRecentDamage = c.nRecentDamage;
    b->OnUnitLost(lost);
    EXPECT_NEAR(MoraleOf(b, 0), 2000 - c.dLoss, 1e-9) << c.nBattType << " " << c.nRecentDamage;
  }
}

TEST_F(BattalionMoraleTest, LivingUnitsKeepTheLowNumbers) {
  CDivision* d = m_forces.AddDivision(1);
  CBattalion* b = Battalion(d, 1, 0, 4);
  auto units = BattleForces::Units(b);
  b->OnUnitLost(units[1]);
  EXPECT_EQ(b->m_nUnitCount, 3);
  EXPECT_EQ(units[0]->m_nUnitID, 0);
  EXPECT_EQ(units[1]->m_nUnitID, 3);
  EXPECT_EQ(units[2]->m_nUnitID, 1);
  EXPECT_EQ(units[3]->m_nUnitID, 2);
  // Booked once: a second report only recounts.
  const double before = units[0]->m_dMorale;
  b->OnUnitLost(units[1]);
  EXPECT_EQ(b->m_nUnitCount, 3);
  EXPECT_EQ(units[0]->m_dMorale, before);
  b->OnUnitLost(units[0]);
  EXPECT_EQ(units[0]->m_nUnitID, 2);
  EXPECT_EQ(units[1]->m_nUnitID, 3);
  EXPECT_EQ(units[2]->m_nUnitID, 0);
  EXPECT_EQ(units[3]->m_nUnitID, 1);
}

TEST_F(BattalionMoraleTest, SpentBattalionsReachTheDivisionAndTheArmy) {
  CArmy* pArmy = m_forces.Army();
  pArmy->m_nLiveDivisionCount = 1;
  CDivision* d = m_forces.AddDivision(1);
  CBattalion* b0 = Battalion(d, 0, 0, 2);
  CBattalion* b1 = Battalion(d, 1, 0, 1);
  auto u0 = BattleForces::Units(b0);
  // Units that left the field alive: the battalion is no longer in the field.
  u0[0]->m_bOnField = false;
  b0->OnUnitLost(u0[0]);
  EXPECT_TRUE(b0->m_bIsStillInTheBattlefield);
  u0[1]->m_bOnField = false;
  b0->OnUnitLost(u0[1]);
  EXPECT_FALSE(b0->m_bIsStillInTheBattlefield);
  EXPECT_TRUE(b0->m_bHasActiveUnits);
  EXPECT_TRUE(b0->m_bIsDestroyed);
  EXPECT_EQ(d->m_nBattalionCount, 1);
  EXPECT_EQ(d->m_nBattalionsInField, 1);
  EXPECT_FALSE(d->m_bWithdrawn);
  // The last unit of the last battalion dies: every unit is lost and the army books the
  // division once.
  CUnit* last = BattleForces::Units(b1)[0];
  last->m_bAlive = false;
  b1->OnUnitLost(last);
  EXPECT_TRUE(b1->m_bIsDestroyed);
  EXPECT_FALSE(b1->m_bHasActiveUnits);
  EXPECT_EQ(d->m_nBattalionCount, 0);
  EXPECT_TRUE(d->m_bWithdrawn);
  EXPECT_EQ(pArmy->m_nLiveDivisionCount, 0);
  b1->OnUnitLost(last);
  EXPECT_EQ(pArmy->m_nLiveDivisionCount, 0);
  EXPECT_EQ(d->m_nBattalionCount, 0);
}

TEST_F(BattalionMoraleTest, CasualtiesFollowTheDrawsInOrder) {
  CDivision* d = m_forces.AddDivision(1);
  CBattalion* b = Battalion(d, 1, 0, 6);
  auto units = BattleForces::Units(b);
  units[3]->m_bAlive = false;  // draws nothing
  for (CUnit* u : units) u->m_nFatigue = 100;
  // A zero rate changes nothing and draws nothing.
  SeedRandomStream(0, 777);
  b->ApplyCasualties(0.0, 0.5);
  const int nNext = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 777);
  EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), nNext);
  EXPECT_EQ(units[1]->m_nFatigue, 100);
  // Rate 0.5, spread 0.3: the unit falls when f < d x e + 50 (d 0..30, e -1..1, f 1..100).
  SeedRandomStream(0, 4242);
  std::vector<bool> falls(units.size(), false);
  for (size_t i = 0; i < units.size(); ++i) {
    if (i == 3) continue;
    const int dd = RandomInt(0, 30, 0, __FILE__, __LINE__);
    const int e = RandomInt(-1, 1, 0, __FILE__, __LINE__);
    const int f = RandomInt(1, 100, 0, __FILE__, __LINE__);
    falls[i] = i != 0 && f < dd * e + 50;
  }
  SeedRandomStream(0, 4242);
  b->ApplyCasualties(0.5, 0.3);
  int nFallen = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    if (i == 3) continue;
    EXPECT_EQ(units[i]->m_bLost, falls[i]) << i;
    EXPECT_EQ(units[i]->m_bAlive, !falls[i]) << i;
    if (falls[i]) {
      ++nFallen;
      EXPECT_EQ(units[i]->m_nStrength, 0);
      EXPECT_FALSE(units[i]->m_bOnField);
    }
    EXPECT_EQ(units[i]->m_nFatigue, 600) << i;  // + int(0.5 x 1000)
  }
  EXPECT_EQ(units[3]->m_nFatigue, 100);
  EXPECT_EQ(b->m_nUnitCount, 6 - nFallen);
  // A rate of 2 takes every living unit but the command unit; each unit drawn for loses
  // int(2 x -500) morale (0.9 x) and gains 2000 fatigue. The command unit, drawn for first, then
  // also bears the battalion's -50 for each of the three that fall.
  CBattalion* b2 = Battalion(d, 2, 0, 4);
  auto units2 = BattleForces::Units(b2);
  b2->ApplyCasualties(2.0, 0.0);
  EXPECT_TRUE(units2[0]->m_bAlive);
  EXPECT_NEAR(units2[0]->m_dMorale, 2000 - 900 - 3 * 50 * kSmallLoss, 1e-9);
  EXPECT_EQ(units2[0]->m_nFatigue, 2000);
  for (size_t i = 1; i < units2.size(); ++i) EXPECT_FALSE(units2[i]->m_bAlive) << i;
  EXPECT_EQ(b2->m_nUnitCount, 1);
  EXPECT_EQ(b2->m_nActiveUnitCount, 1);
}

TEST_F(BattalionMoraleTest, PresenceOfDivisionAndLord) {
  CPerson commander;
  commander.m_nLeadership = 60;
  CArmy* pArmy = m_forces.Army();
  pArmy->m_pCommander = &commander;
  CDivision* lordDiv = m_forces.AddDivision(0);
  CBattalion* lordBatt = Battalion(lordDiv, 0, 0, 1);
  BattleForces::Units(lordBatt)[0]->m_ptPosition = CPoint2i(3000, 3000);
  CDivision* d = m_forces.AddDivision(1);  // stands at (1000, 1000)
  CBattalion* b = Battalion(d, 1, 0, 1);
  // Within 1000 of the division: -1 (small rule).
  b->m_ptPosition = CPoint2i(1999, 1000);
  b->ApplyPresenceMorale();
  EXPECT_NEAR(MoraleOf(b, 0), 2000 - kSmallLoss, 1e-9);
  // 1000 away: nothing; within 800 of the lord: + 60 / 20 = 3 (x (C + 0.5) = 1).
  b->m_ptPosition = CPoint2i(2000, 1000);
  BattleForces::Units(lordBatt)[0]->m_ptPosition = CPoint2i(2799, 1000);
  b->ApplyPresenceMorale();
  EXPECT_NEAR(MoraleOf(b, 0), 2003 - kSmallLoss, 1e-9);
  // Without a commander person the lord's presence gives nothing.
  pArmy->m_pCommander = nullptr;
  b->ApplyPresenceMorale();
  EXPECT_NEAR(MoraleOf(b, 0), 2003 - kSmallLoss, 1e-9);
}
