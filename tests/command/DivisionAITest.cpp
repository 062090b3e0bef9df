// The division's own AI: regroup points by facing and enemies, when the rout check runs and what
// a rout leads to (rally or retreat), the general's interventions, pursuit, support of engaged
// battalions and formation changes.
#include <gtest/gtest.h>

#include "command/CommandTestSupport.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "support/BattleForces.h"
#include "units/OpenFieldUnits.h"
#include "units/PopupMsgDataSet.h"

namespace {

// ---- Regroup points on the open field.

struct SRegroupCase {
  const char* pszName;
  float fFacing;
  CPoint2i ptDivision;
  int nFriendsAround;
  int nEnemiesAround;
  int nEnemiesAtP1;
  int nEnemiesAtP2;
  int nEnemiesAtP3;
  int nEnemiesAtP4;
  bool bFound;
  CPoint2i ptExpected;
};

class DivisionRegroupPointTest : public OpenFieldUnitsTest,
                                 public ::testing::WithParamInterface<SRegroupCase> {
 protected:
  void PutGroup(int nArmy, CPoint2i centre, int n) {
    for (int i = 0; i < n; ++i) Put(nArmy, centre + CPoint2i(-100 + 20 * i, -60 + 12 * i), i);
  }
};

TEST_P(DivisionRegroupPointTest, BehindTheDivisionWhereFewerEnemiesStand) {
  const SRegroupCase& c = GetParam();
  BattleForces forces(0);
  CArmy* pArmy = forces.Army();
  pArmy->m_Facing.SetHeading(c.fFacing);
  pArmy->m_Player.m_nRelations[0] = 1;
  pArmy->m_Player.m_nRelations[1] = 3;
  CDivision* d = forces.AddDivision(1, 0);
  d->m_pBattlefield = m_bf.get();
  d->m_ptPosition = c.ptDivision;

  // Candidates for an army facing east: (-n, 0), (-2n, 0), (-m, -m), (-m, m).
  const int n = 600, m = 450;
  PutGroup(0, c.ptDivision, c.nFriendsAround);
  PutGroup(1, c.ptDivision + CPoint2i(40, 40), c.nEnemiesAround);
  PutGroup(1, c.ptDivision + CPoint2i(-n, 0), c.nEnemiesAtP1);
  PutGroup(1, c.ptDivision + CPoint2i(-2 * n, 0), c.nEnemiesAtP2);
  PutGroup(1, c.ptDivision + CPoint2i(-m, -m), c.nEnemiesAtP3);
  PutGroup(1, c.ptDivision + CPoint2i(-m, m), c.nEnemiesAtP4);

  CPoint2i out(-7, -7);
  EXPECT_EQ(d->FindRegroupPoint(out, n), c.bFound) << c.pszName;
  EXPECT_EQ(out, c.bFound ? c.ptExpected : CPoint2i(-7, -7)) << c.pszName;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivisionRegroupPointTest,
    ::testing::Values(
        SRegroupCase{"nobody about: the far point", 90.0f, {4000, 2000}, 10, 0, 0, 0, 0, 0, true,
                     {2800, 2000}},
        SRegroupCase{"near the west edge: clamped", 90.0f, {1000, 2000}, 10, 0, 0, 0, 0, 0, true,
                     {100, 2000}},
        SRegroupCase{"enemies at the far point: the near one", 90.0f, {4000, 2000}, 0, 2, 0, 3, 0,
                     0, true, {3400, 2000}},
        SRegroupCase{"both back points held: the other diagonal", 90.0f, {4000, 2000}, 0, 4, 5,
                     0, 5, 0, true, {3550, 2450}},
        SRegroupCase{"alone with enemies behind: none", 90.0f, {4000, 2000}, 0, 0, 2, 0, 0, 0,
                     false, {0, 0}},
        SRegroupCase{"outnumbering friends: stay", 90.0f, {4000, 2000}, 10, 4, 5, 0, 5, 5, true,
                     {4000, 2000}}));

TEST_F(OpenFieldUnitsTest, RegroupPointsFollowTheArmyFacing) {
  BattleForces forces(0);
  CArmy* pArmy = forces.Army();
  pArmy->m_Player.m_nRelations[0] = 1;
  CDivision* d = forces.AddDivision(1, 0);
  d->m_pBattlefield = m_bf.get();
  d->m_ptPosition = CPoint2i(4000, 2000);
  struct {
    float fFacing;
    CPoint2i pt;
  } cases[] = {{270.0f, {5200, 2000}}, {0.0f, {4000, 3200}}, {180.0f, {4000, 800}},
               {45.0f, {4000, 800}}};
  for (const auto& c : cases) {
    pArmy->m_Facing.SetHeading(c.fFacing);
    CPoint2i out;
    ASSERT_TRUE(d->FindRegroupPoint(out, 600));
    EXPECT_EQ(out, c.pt) << c.fFacing;
  }
}

// ---- The AI step without a battlefield.

class DivisionThinkTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    SeedRandomStream(0, 99);
    m_general.m_nIntegrity = 50;
    m_general.m_nLoyalty = 99;
    m_pDiv = m_forces.AddDivision(3, 0, &m_general);
    m_pBatt = m_forces.AddBattalion(m_pDiv, 0, 0, 6, &m_general);
    m_pDiv->m_nInitialStrength = m_pDiv->GetCombatStrength(true, true);
    m_pDiv->m_nMorale = 3000;
    m_pDiv->m_nHitPoints = 200;
    m_pArmy = m_forces.Army();
    m_pArmy->m_Player.m_nControlType = 1;  // a computer army unless a test says otherwise
  }
  // Seeds stream 0 so that the rout draws (0..300 against hit points -1, 0..g against morale -1,
  // then 1..100) end in a rout (bRout) or not.
  static void SeedForRout(bool bRout, int g) {
    for (uint32_t seed = 1; seed < 1000; ++seed) {
      SeedRandomStream(0, seed);
      (void)RandomInt(0, 300, 0, __FILE__, __LINE__);
      (void)RandomInt(0, g, 0, __FILE__, __LINE__);
      if ((RandomInt(1, 100, 0, __FILE__, __LINE__) <= 30) == bRout) {
        SeedRandomStream(0, seed);
        return;
      }
    }
    FAIL() << "no seed found";
  }
  // The enemy's army linked as hostile, so that orders at its divisions find them.
  void LinkEnemy(BattleForces& enemy) {
    m_pArmy->m_apArmies[0] = m_pArmy;
    m_pArmy->m_apArmies[1] = enemy.Army();
    m_pArmy->m_Player.m_nRelations[0] = 1;
    m_pArmy->m_Player.m_nRelations[1] = 3;
  }
  void MakeRoutable() {
    m_pDiv->m_nHitPoints = -1;
    m_pDiv->m_nMorale = -1;
  }

  CPerson m_general;
  BattleForces m_forces{0};
  CArmy* m_pArmy = nullptr;
  CDivision* m_pDiv = nullptr;
  CBattalion* m_pBatt = nullptr;
};

TEST_F(DivisionThinkTest, RoutCheckRunsBelowMorale1200OrOnWeakness) {
  m_pDiv->m_nMorale = 1200;
  int nBefore = GetRandomDrawCount();
  m_pDiv->Think();
  EXPECT_EQ(GetRandomDrawCount(), nBefore) << "whole and steady: no draw";
  m_pDiv->m_nMorale = 1199;
  nBefore = GetRandomDrawCount();
  m_pDiv->Think();
  EXPECT_GT(GetRandomDrawCount(), nBefore);
  // Hit points of 300 or more: the first draw (0..300) never exceeds them; the loyalty draw
  // follows, and a division of six units stays.
  m_pDiv->m_nHitPoints = 300;
  m_pDiv->m_bSelfOrdered = false;
  nBefore = GetRandomDrawCount();
  m_pDiv->Think();
  EXPECT_EQ(GetRandomDrawCount(), nBefore + 2);
  EXPECT_FALSE(m_pDiv->m_bSelfOrdered);
  // Before the battle is prepared the division counts as whole: no division by zero.
  m_pDiv->m_nInitialStrength = 0;
  m_pDiv->m_nMorale = 1200;
  nBefore = GetRandomDrawCount();
  m_pDiv->Think();
  EXPECT_EQ(GetRandomDrawCount(), nBefore);
}

TEST_F(DivisionThinkTest, AComputerArmysRoutingDivisionRetreats) {
  m_general.m_dwTraitFlags = 0x10;
  MakeRoutable();
  SeedForRout(true, (300 - 50) * 5);
  m_pDiv->Think();
  EXPECT_TRUE(m_pDiv->m_bSelfOrdered) << "the retreat is the division's own order";
  EXPECT_FALSE(m_pDiv->m_bAbilityUsed);
  EXPECT_EQ(m_pArmy->m_nRallyUses, 1);
}

TEST_F(DivisionThinkTest, AHumanGeneralWithTheTraitRalliesOnce) {
  m_pArmy->m_Player.m_nControlType = 0;
  m_general.m_dwTraitFlags = 0x10;
  m_general.m_nLeadership = 40;
  MakeRoutable();
  SeedForRout(true, (300 - 50) * 5);
  const double dMorale = BattleForces::Units(m_pBatt)[1]->m_dMorale;
  m_pDiv->Think();
  EXPECT_TRUE(m_pDiv->m_bAbilityUsed);
  EXPECT_EQ(m_pArmy->m_nRallyUses, 0);
  EXPECT_FALSE(m_pDiv->m_bSelfOrdered);
  EXPECT_GT(BattleForces::Units(m_pBatt)[1]->m_dMorale, dMorale);
  ASSERT_FALSE(m_pArmy->m_listPopupMsgs.IsEmpty());
  EXPECT_EQ(m_pArmy->m_listPopupMsgs.m_lstMsgs.back()->m_nMsgID, 15);

  // The next rout finds the ability used: the division retreats.
  MakeRoutable();
  SeedForRout(true, (300 - 50) * 5);
  m_pDiv->Think();
  EXPECT_TRUE(m_pDiv->m_bSelfOrdered);
}

TEST_F(DivisionThinkTest, TheCommandersDivisionIsNeverRallied) {
  CDivision* pLord = m_forces.AddDivision(0, 0, &m_general);
  m_forces.AddBattalion(pLord, 0, 0, 6, &m_general);
  pLord->m_nInitialStrength = pLord->GetCombatStrength(true, true);
  m_pArmy->m_Player.m_nControlType = 0;
  m_general.m_dwTraitFlags = 0x10;
  pLord->m_nHitPoints = -1;
  pLord->m_nMorale = -1;
  SeedForRout(true, (300 - 50) * 5);
  pLord->Think();
  EXPECT_FALSE(pLord->m_bAbilityUsed);
  EXPECT_TRUE(pLord->m_bSelfOrdered);
}

// A battered division (two of its six units lost: below 0.7 of its strength and of its units)
// may be taken off the field by its general, but only by a general with a nerve rating: no
// record or rule gives a general one, and against the 0 every general has the nerve test would
// always pass. The regroup stays open to a general without one.
TEST_F(DivisionThinkTest, OnlyAGeneralWithANerveRatingWithdrawsABatteredDivision) {
  m_general.m_nLoyalty = 75;  // below 80: loyalty does not hold him back
  const auto units = BattleForces::Units(m_pBatt);
  units[4]->m_bAlive = false;
  units[5]->m_bAlive = false;
  m_pBatt->m_nUnitCount = 4;
  for (const int nNerve : {0, 20}) {
    m_general.m_nNerve = static_cast<int8_t>(nNerve);
    m_pArmy->m_nWithdrawUses = 3;
    int nWithdrawals = 0, nRegroups = 0;
    for (int i = 0; i < 300 && nWithdrawals == 0; ++i) {
      m_pDiv->m_bAbilityUsed = false;
      m_pDiv->m_bRegrouping = false;
      m_pDiv->m_bWithdrawn = false;
      m_pDiv->m_nMorale = 3000;
      m_pDiv->m_Order.m_nType = ORDER_ATTACK;
      m_pArmy->m_nRegroupUses = 3;
      m_pDiv->Think();
      nWithdrawals += 3 - m_pArmy->m_nWithdrawUses;
      nRegroups += 3 - m_pArmy->m_nRegroupUses;
    }
    if (nNerve == 0) {
      EXPECT_EQ(nWithdrawals, 0) << "a general without a nerve rating withdrew the division";
      EXPECT_GT(nRegroups, 0) << "nor did he regroup it";
    } else {
      EXPECT_EQ(nWithdrawals, 1) << "a general of nerve " << nNerve << " never withdrew";
      EXPECT_TRUE(m_pDiv->m_bSelfOrdered) << "the withdrawal is the division's own retreat";
    }
  }
}

TEST_F(DivisionThinkTest, AWithdrawnRegroupingOrRetreatingDivisionDoesNotThink) {
  MakeRoutable();
  for (int k = 0; k < 3; ++k) {
    m_pDiv->m_bWithdrawn = k == 0;
    m_pDiv->m_bRegrouping = k == 1;
    m_pDiv->m_Order.m_nType = k == 2 ? ORDER_RETREAT : ORDER_ATTACK;
    const int nBefore = GetRandomDrawCount();
    m_pDiv->Think();
    EXPECT_EQ(GetRandomDrawCount(), nBefore) << k;
  }
}

TEST_F(DivisionThinkTest, PursuitRenewsFromThreeHundredOn) {
  BattleForces enemy(1);
  LinkEnemy(enemy);
  CDivision* pTarget = enemy.AddDivision(2, 0);
  pTarget->m_ptPosition = CPoint2i(1300, 1000);
  m_pDiv->m_pTargetDivision = pTarget;
  m_pDiv->m_Order.m_ptTarget = CPoint2i(1001, 1000);
  EXPECT_FALSE(m_pDiv->KeepPursuingTarget()) << "299 away";
  m_pDiv->m_Order.m_ptTarget = CPoint2i(1000, 1000);
  EXPECT_TRUE(m_pDiv->KeepPursuingTarget()) << "300 away";
  EXPECT_EQ(m_pDiv->m_pTargetDivision, pTarget);
  EXPECT_TRUE(m_pDiv->m_bSelfOrdered);
  pTarget->m_bWithdrawn = true;
  EXPECT_FALSE(m_pDiv->KeepPursuingTarget());
  EXPECT_EQ(m_pDiv->m_pTargetDivision, nullptr);
}

TEST_F(DivisionThinkTest, AttackingWaitsForARunningAbilityUnlessForced) {
  BattleForces enemy(1);
  LinkEnemy(enemy);
  CDivision* pTarget = enemy.AddDivision(2, 0);
  m_pDiv->m_aAbilityTimers[2] = 5;
  m_pDiv->AttackDivision(pTarget, false);
  EXPECT_EQ(m_pDiv->m_pTargetDivision, nullptr);
  EXPECT_FALSE(m_pDiv->m_bSelfOrdered);
  m_pDiv->AttackDivision(pTarget, true);
  EXPECT_EQ(m_pDiv->m_pTargetDivision, pTarget);
  EXPECT_TRUE(m_pDiv->m_bSelfOrdered);
}

struct SSupportCase {
  int nBattalions;
  int aFighting[3];  // fighting units of six in battalions 0..2
  bool bReinforced;
};

class DivisionSupportTest : public DivisionThinkTest,
                            public ::testing::WithParamInterface<SSupportCase> {};

TEST_P(DivisionSupportTest, APairIsFoundOrTheRoutineEndsEarly) {
  const SSupportCase& c = GetParam();
  CBattalion* batts[3] = {m_pBatt, nullptr, nullptr};
  for (int i = 1; i < c.nBattalions; ++i) batts[i] = m_forces.AddBattalion(m_pDiv, i, 0, 6);
  for (int i = 0; i < c.nBattalions; ++i) {
    int k = 0;
    for (CUnit* u : BattleForces::Units(batts[i]))
      if (k++ < c.aFighting[i]) u->m_Action.SetType(7);
  }
  m_pDiv->m_bReinforced = false;
  m_pDiv->SupportWeakBattalions();
  EXPECT_EQ(m_pDiv->m_bReinforced, c.bReinforced);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, DivisionSupportTest,
    ::testing::Values(SSupportCase{3, {3, 0, 0}, true},    // 0.5, 0, 0: battalion 1 helps 0
                      SSupportCase{3, {0, 3, 0}, true},    // no pattern: set all the same
                      SSupportCase{2, {3, 3, 0}, false},   // the sent battalion 2 is missing
                      SSupportCase{3, {3, 3, 3}, true}));  // all fight: no pair

TEST_F(DivisionThinkTest, FormationChangeCooldowns) {
  CDivFormationList formations;
  auto* pFirst = new CDivFormation(4);
  pFirst->m_nLinkedFromID = -1;
  formations.m_lstFormations.push_back(pFirst);
  m_pDiv->m_pFormationList = &formations;
  m_pDiv->m_pFormation = pFirst;
  // No linked formation: the formation stays; with both cooldowns at 0 the battalions re-form
  // and both cooldowns restart.
  m_pDiv->ChangeFormation(true, true, -1);
  EXPECT_EQ(m_pDiv->m_pFormation, pFirst);
  EXPECT_EQ(m_pDiv->m_nFormationCooldown, 80);
  EXPECT_EQ(m_pDiv->m_nAutoFormationCooldown, 200);
  // While cooling down nothing more happens.
  m_pDiv->m_nFormationCooldown = 10;
  m_pDiv->ChangeFormation(true, false, -1);
  EXPECT_EQ(m_pDiv->m_nFormationCooldown, 10);
  // An unknown id falls back to the old formation.
  m_pDiv->m_nFormationCooldown = 0;
  m_pDiv->ChangeFormation(true, false, 77);
  EXPECT_EQ(m_pDiv->m_pFormation, pFirst);
  EXPECT_EQ(m_pDiv->m_nFormationCooldown, 0);
  // Aimed at a structure: no change at all.
  m_pDiv->m_dwStateFlags |= 0x10;
  m_pDiv->ChangeFormation(true, true, 4);
  EXPECT_EQ(m_pDiv->m_nFormationCooldown, 0);
  m_pDiv->m_pFormationList = nullptr;
  formations.Clear(true);
}

}  // namespace
