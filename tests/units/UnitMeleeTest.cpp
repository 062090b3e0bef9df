// Charge, blows, damage, death, flight and the enemy search.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

class UnitMeleeTest : public ::testing::Test {
 protected:
  void SetUp() override { SeedRandomStream(0, 2024); }
  // A loose unit with neutral factors (skill 1, morale factor 1, no shock) at a point.
  std::unique_ptr<CUnit> Loose(int nType, CPoint2i pos = CPoint2i(0, 0)) {
    auto u = std::make_unique<CUnit>();
    u->m_nUnitNum = u->m_nUnitID = 3;
    u->m_nBattID = 1;
    u->m_nDivID = 1;
    u->m_nUnitType = nType;
    u->m_dSkillFactor = 1.0;
    u->m_dMoraleFactor = 1.0;
    u->m_dShockValue = 0.0;
    u->m_dMorale = 2000;
    u->m_dFrontArmour = u->m_dRearArmour = u->m_dFlankArmour = 1.0;
    u->m_nReach = 20;
    u->SetPosition(CVector2d(pos), false, false);
    return u;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 100};
};
}  // namespace

TEST_F(UnitMeleeTest, DamageBySideArmourAndGuard) {
  // Same heading as the target: the blow comes from behind and ignores the guard.
  auto attacker = Loose(0);
  auto rear = Loose(0);
  rear->m_dRearArmour = 2.0;
  rear->m_dGuard = rear->m_dMaxGuard = 5000;
  rear->m_nArmyIndex = 1;
  rear->m_nArmyID = 1;
  EXPECT_EQ(rear->ApplyDamage(100, attacker.get(), false, false), 50);
  EXPECT_EQ(rear->m_nStrength, 150);
  EXPECT_EQ(rear->m_nRecentDamage, 50);
  EXPECT_EQ(rear->m_dGuard, 5000);
  EXPECT_EQ(rear->m_nFatigue, 4);
  // Head-on with a block chance of 97 (holding under a stand-ground order, M 2): almost every
  // blow goes into the guard, and a blow the guard takes whole costs no hit points.
  BattleForces forces;
  CDivision* pDiv = forces.AddDivision(1);
  BattleForces::SetOrder(pDiv, ORDER_STAND_GROUND);
  int nAbsorbed = 0;
  for (int i = 0; i < 40; ++i) {
    auto front = Loose(0);
    front->m_pDivision = pDiv;
    front->m_Action.SetType(3);
    front->m_dMoraleFactor = 2.0;
    front->m_hHeading = COrientation(8, 4);
    front->m_dGuard = front->m_dMaxGuard = 1000;
    ASSERT_EQ(front->GetBlockChance(), 97);
    front->ApplyDamage(60, attacker.get(), false, false);
    if (front->m_nStrength == 200) {
      ++nAbsorbed;
      EXPECT_EQ(front->m_dGuard, 940);
    } else {
      EXPECT_EQ(front->m_nStrength, 140);
      EXPECT_EQ(front->m_dGuard, 1000);
    }
  }
  EXPECT_GE(nAbsorbed, 34);
  // A guard smaller than the blow takes what it can: 60 - 25 = 35 hit points, guard 0.
  auto worn = Loose(0);
  worn->m_dGuard = 25;
  worn->m_dMaxGuard = 1000;
  worn->m_hHeading = COrientation(8, 4);
  worn->m_Action.SetType(3);
  worn->m_dMoraleFactor = 2.0;
  worn->m_pDivision = pDiv;
  int nTries = 0;
  while (worn->m_dGuard > 0 && nTries++ < 10) worn->ApplyDamage(60, attacker.get(), false, false);
  EXPECT_EQ(worn->m_dGuard, 0);
  // Without armour values the blow is not divided (no division by zero).
  auto bare = Loose(0);
  bare->m_dRearArmour = 0.0;
  EXPECT_EQ(bare->ApplyDamage(30, attacker.get(), true, false), 30);
  // From the side: flank armour and 5 morale.
  auto side = Loose(0);
  side->m_hHeading = COrientation(8, 2);
  side->m_dFlankArmour = 3.0;
  side->ApplyDamage(90, attacker.get(), true, false);
  EXPECT_EQ(side->m_nStrength, 170);
}

TEST_F(UnitMeleeTest, HitPointsEndAtZeroAndTheKillIsBookedOnce) {
  BattleForces ours(0), theirs(1);
  auto killer = Loose(0);
  killer->m_pArmy = ours.Army();
  killer->m_nArmyID = 0;
  auto victim = Loose(0);
  victim->m_pArmy = theirs.Army();
  victim->m_nArmyIndex = 1;
  victim->m_nArmyID = 1;
  // Ours sees army 1 as hostile, theirs army 0.
  ours.Army()->m_Player.m_nRelations[1] = 3;
  theirs.Army()->m_Player.m_nRelations[0] = 3;
  ours.Army()->m_Player.m_nRelations[0] = 1;
  theirs.Army()->m_Player.m_nRelations[1] = 1;
  EXPECT_EQ(victim->ApplyDamage(500, killer.get(), true, true), 500);
  EXPECT_EQ(victim->m_nStrength, 0);
  EXPECT_TRUE(victim->m_bLossCounted);
  EXPECT_NEAR(killer->m_dMorale, 2015, 1e-9);  // an ordinary unit: + 15
  EXPECT_EQ(victim->ApplyDamage(500, killer.get(), true, true), 0);
  EXPECT_NEAR(killer->m_dMorale, 2015, 1e-9);
  // The army commander's unit is worth 500.
  auto lord = Loose(0);
  lord->m_nUnitNum = 0;
  lord->m_nBattID = 0;
  lord->m_nDivID = 0;
  lord->m_pArmy = theirs.Army();
  lord->m_nArmyIndex = 1;
  lord->m_nArmyID = 1;
  lord->ApplyDamage(1000, killer.get(), true, true);
  EXPECT_NEAR(killer->m_dMorale, 2515, 1e-9);
}

TEST_F(UnitMeleeTest, WoundsBelow25AndMissileHitsCostMorale) {
  auto u = Loose(0);
  u->m_nStrength = 40;
  u->ApplyDamage(20, nullptr, true, true);  // 40 -> 20: -10 for the wound, -30 below 25
  EXPECT_NEAR(u->m_dMorale, 2000 - 40 * kSmallLoss, 1e-9);
  EXPECT_EQ(u->m_nStrength, 20);
  auto archer = Loose(6);
  archer->ApplyDamage(10, nullptr, true, true);
  EXPECT_EQ(archer->m_dShockValue, 50);
  EXPECT_NEAR(archer->m_dMorale, 2000 - 110 * kSmallLoss, 1e-9);  // the hit and the wound
}

TEST_F(UnitMeleeTest, ABlowDoesAtMost127) {
  // A division general against a missile unit: hit chance 95; attack 10000 -> 2000 / 5 -> 127.
  auto general = Loose(0);
  general->m_nUnitNum = 0;
  general->m_nBattID = 0;
  general->m_nAttack = 10000;
  general->m_dSkillFactor = 10.0;
  int nHits = 0;
  for (int i = 0; i < 20; ++i) {
    auto target = Loose(6, CPoint2i(10, 0));
    target->m_nStrength = 500;
    target->m_nMaxStrength = 500;
    ASSERT_EQ(general->GetHitChance(target.get()), 95);
    const bool bHit = general->Strike(target.get());
    EXPECT_EQ(general->m_nMeleeContactTimer, 16);
    EXPECT_EQ(target->m_nMeleeContactTimer, 16);
    if (bHit) {
      ++nHits;
      EXPECT_EQ(target->m_nStrength, 500 - 127);
    } else {
      EXPECT_EQ(target->m_nStrength, 500);
    }
  }
  EXPECT_GE(nHits, 15);
}

TEST_F(UnitMeleeTest, CloseFoesStepBackInsteadOfFighting) {
  // The struck unit stands in place (counter value 0: it always answers); the attacker is a
  // pike unit (it may be pushed) already fighting; both face each other 8 apart, reach 20.
  auto u = Loose(0, CPoint2i(100, 100));
  u->m_hHeading = COrientation(8, 0);  // towards -y
  auto att = Loose(4, CPoint2i(100, 92));
  att->m_hHeading = COrientation(8, 4);
  att->m_bFighting = true;
  ASSERT_EQ(u->GetCounterValue(att.get()), 0);
  EXPECT_TRUE(u->ReactToAttacker(att.get()));
  EXPECT_EQ(u->m_ptPosition, CPoint2i(100, 105));
  EXPECT_EQ(att->m_ptPosition, CPoint2i(100, 87));
  EXPECT_EQ(u->m_nStepCooldown, 8);
  EXPECT_EQ(att->m_nStepCooldown, 8);
  // At reach - 7 or farther (within reach) the unit takes the attacker as its target.
  auto u2 = Loose(0, CPoint2i(100, 100));
  auto att2 = Loose(4, CPoint2i(100, 85));
  EXPECT_TRUE(u2->ReactToAttacker(att2.get()));
  EXPECT_EQ(u2->m_Action.m_pTarget, att2.get());
  EXPECT_EQ(u2->m_Action.GetType(), 7);
  u2->m_Action.SetTarget(u2.get(), nullptr, true, false);
}

TEST_F(UnitMeleeTest, ChargeBuildsMomentumUntilExhaustion) {
  // Fatigue 7000 or less never ends a charge from exhaustion.
  for (int i = 0; i < 50; ++i) {
    auto u = Loose(0);
    u->m_nFatigue = 7000;
    u->m_Action.SetType(2);
    u->m_nMomentum = 10;
    u->m_dShockValue = 1.0;
    u->BHVR_Charge();
    ASSERT_EQ(u->m_Action.GetType(), 2);
    EXPECT_EQ(u->m_nMomentum, 12);
    EXPECT_NEAR(u->m_dShockValue, 0.9, 1e-12);
    EXPECT_NEAR(u->m_dMorale, 2001, 1e-9);  // + 1 (a unit without battalion: x 1)
  }
  // Full fatigue ends it at the decision (the draw 7000..10000 lies below 10000 but for one
  // value in 3001).
  int nStopped = 0;
  for (int i = 0; i < 50; ++i) {
    auto u = Loose(0);
    u->m_nFatigue = 10000;
    u->m_Action.SetType(2);
    u->BHVR_Charge();
    if (u->m_Action.GetType() == 1) {
      ++nStopped;
      EXPECT_TRUE(u->m_bReplanRequested);
      EXPECT_EQ(u->m_nMomentum, 0);
    }
  }
  EXPECT_GE(nStopped, 49);
  // A stuck unit stops too.
  auto stuck = Loose(0);
  stuck->m_Action.SetType(2);
  stuck->m_nStuckCount = 6;
  stuck->BHVR_Charge();
  EXPECT_EQ(stuck->m_Action.GetType(), 1);
}

TEST_F(UnitMeleeTest, DeathStepTakesTheUnitOutOnce) {
  BattleForces forces;
  CPerson general;
  general.m_nPopularity = 2000;  // h = 1 + 5 x 0.2 = 2
  general.m_nLeadership = 0;     // no command factor: the plain loss weights hold
  CDivision* d0 = forces.AddDivision(0, 0, &general);
  CBattalion* b0 = forces.AddBattalion(d0, 0, 0, 2);
  CDivision* d1 = forces.AddDivision(1);
  CBattalion* b1 = forces.AddBattalion(d1, 1, 0, 1);
  for (CBattalion* b : {b0, b1}) {
    b->m_dCommandFactor = 0.5;
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_dMorale = 3000;
      u->m_dSkillFactor = 1.0;
    }
  }
  CUnit* lord = BattleForces::Units(b0)[0];
  CUnit* man = BattleForces::Units(b0)[1];
  CUnit* other = BattleForces::Units(b1)[0];
  auto enemy = Loose(0);
  ASSERT_TRUE(enemy->m_Action.SetTarget(enemy.get(), lord, true, false));
  lord->m_nStrength = 0;
  // First step: the dying begins, attackers let go, the general is marked dead.
  EXPECT_TRUE(lord->Die());
  EXPECT_FALSE(lord->m_bAlive);
  EXPECT_TRUE(lord->m_bOnField);
  EXPECT_EQ(enemy->m_Action.m_pTarget, nullptr);
  EXPECT_FALSE(general.m_bAlive);
  EXPECT_EQ(static_cast<int>(lord->m_hHeading.GetHeading()) % 45, 0);
  EXPECT_EQ(other->m_dMorale, 3000);
  // Second step: the unit leaves; the army loses 2000 in every division (0.9 x), the lord's own
  // battalion and division 100 x h and 300 x h besides, then the battalion's own booking -50.
  EXPECT_TRUE(lord->Die());
  EXPECT_FALSE(lord->m_bOnField);
  EXPECT_TRUE(lord->m_bLost);
  EXPECT_EQ(lord->m_nRecallCooldown, -1);
  EXPECT_NEAR(other->m_dMorale, 3000 - 1800, 1e-9);
  EXPECT_NEAR(man->m_dMorale, 3000 - 50 * kSmallLoss - 200 * kSmallLoss - 600 * 0.9 - 1800, 1e-9);
  // Later death steps cost nothing more.
  lord->Die();
  lord->Die();
  EXPECT_NEAR(other->m_dMorale, 3000 - 1800, 1e-9);
}

TEST_F(UnitMeleeTest, FleeingUnitHeadsAwayFromItsArmysFacing) {
  BattleForces forces;
  forces.Army()->m_Facing = COrientation(8, 0);  // the army faces -y
  for (int i = 0; i < 10; ++i) {
    auto u = Loose(0, CPoint2i(5000, 5000));
    u->m_pArmy = forces.Army();
    u->m_Action.SetType(7);
    u->Flee();
    EXPECT_EQ(u->m_Order.GetType(), 5);
    EXPECT_FALSE(u->m_bInPlace);
    EXPECT_EQ(u->m_Action.GetType(), 5);
    // 180 +- 45 degrees from the facing, 10000 away: at least 7071 towards +y.
    EXPECT_GT(u->m_Order.GetTargetPoint().m_nY, 5000 + 7000);
  }
}

TEST_F(UnitMeleeTest, MoraleTestFlightChances) {
  // Morale 0 without bonus: f = 1500 is not below c, so the flight draw is made. One hit point
  // gives 5000 in 10000; a healthy unit at c = 0 gives 1000 (at most 50).
  int nFled1 = 0, nFledHealthy = 0;
  for (int i = 0; i < 400; ++i) {
    auto u = Loose(0);
    u->m_dMorale = 0;
    u->m_nStrength = 1;
    u->m_Action.SetType(1);
    u->MoraleTest();
    if (u->m_Action.GetType() == 5) ++nFled1;
    auto v = Loose(0);
    v->m_dMorale = 0;
    v->m_Action.SetType(1);
    v->MoraleTest();
    if (v->m_Action.GetType() == 5) ++nFledHealthy;
  }
  EXPECT_GT(nFled1, 150);
  EXPECT_LT(nFled1, 250);
  EXPECT_GT(nFledHealthy, 15);
  EXPECT_LT(nFledHealthy, 70);
  // A unit whose morale stands above the command threshold does not draw: it only drifts.
  auto brave = Loose(0);
  brave->m_dMorale = 2000;
  brave->m_Action.SetType(1);
  brave->MoraleTest();
  EXPECT_EQ(brave->m_Action.GetType(), 1);
}

namespace {
// Enemies on an empty 8000 x 8000 field: army 0 against army 1.
class EnemySearchTest : public UnitMeleeTest {
 protected:
  void SetUp() override {
    UnitMeleeTest::SetUp();
    m_bf.InitCellGrid(8000, 8000, 80);
    // Open ground everywhere: no line of sight is blocked until a test blocks cells.
    ASSERT_TRUE(m_bf.m_Info.m_PathController[0].m_PathMap.Init(8000, 8000, 10, 10, 0, 0, 0, nullptr,
                                                                0.0, 0.0));
    m_a.Army()->m_Player.m_nRelations[0] = 1;
    m_a.Army()->m_Player.m_nRelations[1] = 3;
    m_b.Army()->m_Player.m_nRelations[0] = 3;
    m_b.Army()->m_Player.m_nRelations[1] = 1;
    m_bf.m_Armies.m_lstArmies.push_back(m_a.Army());
    m_bf.m_Armies.m_lstArmies.push_back(m_b.Army());
  }
  void TearDown() override {
    m_bf.m_Armies.m_lstArmies.clear();
    for (auto& u : m_units) {
      u->m_lstAttackers.Clear(false);
      m_bf.UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
    }
  }
  CUnit* Put(int nArmy, CPoint2i pos) {
    m_units.push_back(Loose(0));
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = &m_bf;
    u->m_nArmyIndex = u->m_nArmyID = nArmy;
    u->m_pArmy = nArmy == 0 ? m_a.Army() : m_b.Army();
    u->SetPosition(CVector2d(pos), true, true);
    return u;
  }

  CBattlefield m_bf;
  BattleForces m_a{0}, m_b{1};
  std::vector<std::unique_ptr<CUnit>> m_units;
};
}  // namespace

TEST_F(EnemySearchTest, NearestAvailableEnemyAroundThePoint) {
  CUnit* me = Put(0, CPoint2i(1000, 1000));
  Put(0, CPoint2i(1010, 1000));  // a friend is never found
  CUnit* far = Put(1, CPoint2i(1090, 1000));
  CUnit* near = Put(1, CPoint2i(1040, 1000));
  CUnit* dead = Put(1, CPoint2i(1020, 1000));
  dead->m_nStrength = 0;
  EXPECT_EQ(me->FindEnemyNearForEngage(me->m_ptPosition, 100, false), near);
  EXPECT_EQ(me->FindEnemyNearForEngage(me->m_ptPosition, 30, false), nullptr);
  // A target with its maximum of attackers is passed over.
  for (int i = 0; i < near->GetMaxAttackers(); ++i) near->m_lstAttackers.Add(me);
  EXPECT_EQ(me->FindEnemyNearForEngage(me->m_ptPosition, 100, false), far);
  near->m_lstAttackers.Clear(false);
  // The excluded sector: enemies within the steps of it are skipped unless within its distance.
  // The action faces 0; the enemies lie at 90 degrees.
  EXPECT_EQ(me->FindEnemyNear(me->m_ptPosition, 100, false, false, COrientation(360, 90), 1, 0),
            nullptr);
  EXPECT_EQ(me->FindEnemyNear(me->m_ptPosition, 100, false, false, COrientation(360, 90), 1, 50),
            near);
  EXPECT_EQ(me->FindEnemyNear(me->m_ptPosition, 100, false, false, COrientation(360, 270), 1, 0),
            near);
}

// The sight test: an enemy behind blocked ground is neither found near a point nor chosen as a
// target, unless the chooser is told to skip the test.
TEST_F(EnemySearchTest, EnemiesOutOfSightAreNotFoundNorChosen) {
  CUnit* me = Put(0, CPoint2i(1000, 1000));
  CUnit* hidden = Put(1, CPoint2i(1040, 1000));
  CUnit* seen = Put(1, CPoint2i(1000, 1060));
  CPathMapInformation& map = m_bf.m_Info.m_PathController[0].m_PathMap;
  for (int y = 95; y <= 105; ++y) map.SetCellCode(CPoint2i(102, y), PATHMAP_CODE_BLOCKED_A);
  EXPECT_FALSE(me->HasLineOfSightTo(hidden));
  EXPECT_TRUE(me->HasLineOfSightTo(seen));
  EXPECT_EQ(me->FindEnemyNearForEngage(me->m_ptPosition, 100, false), seen);
  CUnitList candidates;
  candidates.Add(hidden);
  candidates.Add(seen);
  const CRect2i area(900, 900, 1100, 1100);
  EXPECT_EQ(me->ChooseTargetInRect(area, &candidates, false, -1), seen);
  EXPECT_EQ(me->ChooseTargetInRect(area, &candidates, true, -1), hidden);
  for (int y = 95; y <= 105; ++y) map.SetCellCode(CPoint2i(102, y), PATHMAP_CODE_CLEAR);
  EXPECT_EQ(me->FindEnemyNearForEngage(me->m_ptPosition, 100, false), hidden);
}

// Behaviour 3 while engaged: an enemy at the point the unit heads for is engaged when allies stand
// close ahead or when it is within reach; other than melee-type units then fight it at once
// without walking up; otherwise the unit keeps heading for the point.
TEST_F(EnemySearchTest, AttackMoveMeetsAnEnemyNearItsPoint) {
  struct Case {
    int nType;  // 0: a melee type, 4: another foot type
    bool bAllyAhead;
    bool bInReach;
    int nBehaviour;  // after the decision
  };
  const Case cases[] = {
      {0, true, false, 1}, {0, false, true, 1}, {0, false, false, 3}, {0, true, true, 1},
      {4, true, false, 1}, {4, false, true, 7}, {4, false, false, 3}, {4, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.nType << " ally " << c.bAllyAhead << " reach "
                                    << c.bInReach);
    TearDown();
    m_units.clear();
    const CPoint2i at(3000, 3000);
    CUnit* me = Put(0, at);
    me->m_nUnitType = c.nType;
    const CPoint2i ahead(3000, 2900);
    me->m_hHeading = COrientation(at, ahead);
    if (c.bAllyAhead) Put(0, CPoint2i(3000, 2970));
    CUnit* enemy = Put(1, c.bInReach ? CPoint2i(3012, 3000) : CPoint2i(3000, 2900));
    me->m_Action.SetType(3);
    me->m_Action.SetTargetPoint(enemy->m_ptPosition, __LINE__, __FILE__);
    me->m_bCloseToEnemies = true;
    me->BHVR_AttackMove();
    EXPECT_EQ(me->m_Action.GetType(), c.nBehaviour);
    if (c.nBehaviour == 1) {
      EXPECT_EQ(me->m_Action.GetTargetPoint(), enemy->m_ptPosition);
    }
  }
  // Not engaged, the unit does not look: it walks on to its point.
  TearDown();
  m_units.clear();
  CUnit* me = Put(0, CPoint2i(3000, 3000));
  CUnit* enemy = Put(1, CPoint2i(3012, 3000));
  me->m_Action.SetType(3);
  me->m_Action.SetTargetPoint(CPoint2i(3000, 2500), __LINE__, __FILE__);
  me->BHVR_AttackMove();
  EXPECT_EQ(me->m_Action.GetType(), 3);
  EXPECT_TRUE(me->m_Action.m_bMoving);
  (void)enemy;
}

// A blow at a target that has no hit points left is not struck: the unit looks for another fight.
TEST_F(EnemySearchTest, StrikeTargetStopsAtADeadTarget) {
  CUnit* me = Put(0, CPoint2i(1000, 1000));
  CUnit* target = Put(1, CPoint2i(1015, 1000));
  me->m_hHeading = COrientation(me->m_ptPosition, target->m_ptPosition);
  me->m_Action.SetType(7);
  ASSERT_TRUE(me->m_Action.SetTarget(me, target, true, true));
  target->m_nStrength = 0;
  EXPECT_FALSE(me->StrikeTarget());
  EXPECT_EQ(me->m_Action.GetType(), 1);
  EXPECT_EQ(target->m_nMeleeContactTimer, 0) << "no blow";
  // A living target is struck.
  target->m_nStrength = 200;
  me->m_Action.SetType(7);
  ASSERT_TRUE(me->m_Action.SetTarget(me, target, true, true));
  EXPECT_TRUE(me->StrikeTarget());
  EXPECT_EQ(target->m_nMeleeContactTimer, 16);
  me->m_Action.SetTarget(me, nullptr, true, false);
}

TEST_F(EnemySearchTest, WithdrawingUnitsAreCountedOutAndLeaveOverTheEdge) {
  m_bf.m_nWidth = 8000;
  m_bf.m_nHeight = 8000;
  BattleForces forces;
  CDivision* d = forces.AddDivision(1);
  CBattalion* b = forces.AddBattalion(d, 1, 0, 2);
  CUnit* u = BattleForces::Units(b)[1];
  u->m_nUnitType = 4;
  u->m_pBattlefield = &m_bf;
  u->m_Action.SetType(5);
  u->SetPosition(CVector2d(4000, 4000), true, true);
  u->m_ptPrevPosition = CPoint2i(3990, 4000);  // it moved: no flight draw
  u->BHVR_Withdraw();
  EXPECT_TRUE(u->m_bLost);
  EXPECT_TRUE(u->m_bOnField);
  EXPECT_EQ(b->m_nUnitCount, 1);
  // Past the edge it leaves the battle.
  u->SetPosition(CVector2d(8010, 4000), true, true);
  ASSERT_GE(u->GetRect().GetRight(), 8010);
  u->BHVR_Withdraw();
  EXPECT_FALSE(u->m_bOnField);
  EXPECT_EQ(u->m_ptPosition, CPoint2i(-1000, -1000));
  EXPECT_EQ(b->m_nPresentUnitCount, 1);
  EXPECT_EQ(b->m_nUnitCount, 1);  // booked once
}

// A unit told to engage while its battalion is still far from its order's target marches on to
// its own point without looking for a fight; near the target it engages as before. Missile units
// and units of a moving division are left as they are.
TEST_F(UnitMeleeTest, EngagingUnitsMarchOnWhileTheirBattalionIsFar) {
  struct SCase {
    int nBattType;
    bool bFar;
    int nDivisionOrder;
    bool bMoves;
  } const cases[] = {
      {0, true, ORDER_ATTACK, true},   // far: walks to its point
      {0, false, ORDER_ATTACK, true},  // near, no enemy about: walks to its point as well
      {6, true, ORDER_ATTACK, false},  // a missile unit keeps still while far
      {0, true, ORDER_MOVE, false},    // a moving division's units wait for its own orders
  };
  for (const SCase& c : cases) {
    BattleForces forces;
    CDivision* d = forces.AddDivision(1, 0);
    CBattalion* b = forces.AddBattalion(d, 0, c.nBattType, 3);
    BattleForces::SetOrder(d, c.nDivisionOrder);
    b->m_bFarFromTarget = c.bFar;
    CUnit* u = BattleForces::Units(b)[1];
    u->m_Action.SetType(1);
    u->m_Action.SetTargetPoint(u->m_ptPosition + CPoint2i(0, -600), __LINE__, __FILE__);
    u->m_Action.m_bMoving = false;
    u->BHVR_Engage();
    EXPECT_EQ(u->m_Action.m_bMoving, c.bMoves)
        << "type " << c.nBattType << " far " << c.bFar << " order " << c.nDivisionOrder;
    if (c.bMoves) {
      EXPECT_EQ(u->m_Action.m_ptWaypoint, u->m_ptPosition + CPoint2i(0, -600));
    }
    EXPECT_EQ(u->m_Action.m_pTarget, nullptr);
  }
}

// Marching on while its battalion is far, an engaging unit gathers the speed of a moving unit,
// whatever speed it had when the order came; and at each waypoint of its path it takes the next
// one.
TEST_F(UnitMeleeTest, AMarchingEngagingUnitKeepsPaceAndTakesItsWaypointsInTurn) {
  BattleForces forces;
  CDivision* d = forces.AddDivision(1, 0);
  CBattalion* b = forces.AddBattalion(d, 0, 0, 3);
  BattleForces::SetOrder(d, ORDER_ATTACK);
  b->m_bFarFromTarget = true;
  CUnit* u = BattleForces::Units(b)[1];
  u->m_nUnitType = 4;
  u->m_dBaseSpeed = 4.0;
  u->m_dSpeed = 1.0;
  u->m_aAnimRanges[UNIT_ANIM_WALK * 2] = 3;
  u->m_aAnimRanges[UNIT_ANIM_WALK * 2 + 1] = 9;
  const CPoint2i here = u->m_ptPosition;
  u->m_Action.SetType(1);
  u->m_Action.SetTargetPoint(here + CPoint2i(0, -600), __LINE__, __FILE__);
  for (int i = 0; i < 3; ++i) u->BHVR_Engage();
  EXPECT_DOUBLE_EQ(u->m_dSpeed, 0.825 * 4.0);
  EXPECT_EQ(u->m_Action.m_nAnimFirst, 3);  // the walk
  EXPECT_EQ(u->m_Action.m_nAnimLast, 9);

  // Standing on the first waypoint of its path, facing on: the unit takes the next waypoint
  // and walks to it.
  const CPoint2i next = here + CPoint2i(0, -400);
  u->m_Action.SetTargetPoint(here, __LINE__, __FILE__);
  u->m_hDesiredHeading = u->m_hHeading;
  u->m_OrderList.AddTail(
      std::make_unique<COrder>(__LINE__, __FILE__, 1, next, -1, u->m_hHeading, ORDER_NEW, -1));
  u->m_Order.Set(__LINE__, __FILE__, 1, next, -1, u->m_hHeading, ORDER_NEW, -1, -1);
  u->BHVR_Engage();
  EXPECT_TRUE(u->m_OrderList.IsEmpty());
  EXPECT_EQ(u->m_Action.GetTargetPoint(), next);
  EXPECT_EQ(u->m_Action.GetType(), 1);
  u->BHVR_Engage();
  EXPECT_TRUE(u->m_Action.m_bMoving);
  EXPECT_EQ(u->m_Action.m_ptWaypoint, next);
}
