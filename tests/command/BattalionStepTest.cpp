#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Terrain.h"
#include "command/BattalionOrdersFixture.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "support/ScopedGlobals.h"

namespace {
class BattalionStepTest : public BattalionOnFieldTest {
 protected:
  // Working calls until the next engagement step: the call count runs 0..4.
  static void RunWorkingCalls(CBattalion* b, int n) {
    for (int i = 0; i < n; ++i) {
      g_nBattleFrameCounter = 8 * (i + 1) + b->m_nBattID;
      ASSERT_TRUE(b->Action());
    }
  }
  // Whether a battalion of the type attacking the target from (5000, 5000), with the enemy in the
  // sector given (-1: none), is far from its target after its state step.
  bool FarAfterStateStep(int nBattID, int nBattType, CPoint2i target, CUnit* pEnemy,
                         int nSector) {
    CBattalion* b = MakeBattalion(nBattID % 4, nBattType, 4, CPoint2i(5000, 5000));
    b->m_ptPosition = CPoint2i(5000, 5000);
    b->m_Order.m_nType = 2;
    b->UpdateEngageRange();
    b->m_Order.SetTargetPoint(target, __LINE__, __FILE__);
    if (nSector >= 0) b->m_aSectorUnits[nSector * 3 + 1].Add(pEnemy);
    b->UpdateState();
    if (nSector >= 0) b->m_aSectorUnits[nSector * 3 + 1].Clear(false);
    return b->m_bFarFromTarget;
  }
};

TEST_F(BattalionStepTest, BattalionsWorkOnTheirOwnFrameSlot) {
  CBattalion* b[4];
  for (int i = 0; i < 4; ++i) b[i] = MakeBattalion(i, 0, 3, CPoint2i(2000 + 500 * i, 5000));
  struct Case {
    int nFrame;
    int nWorking;  // -1: none
  };
  const Case cases[] = {{13, -1}, {10, 2}, {16, 0}, {-6, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nFrame);
    for (CBattalion* x : b) x->m_nActionCallCount = 0;
    g_nBattleFrameCounter = c.nFrame;
    m_bf->m_Battalions.Clear(false);
    for (CBattalion* x : b) m_bf->m_Battalions.AddTail(x);
    m_bf->m_Battalions.Action();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[i]->m_nActionCallCount, i == c.nWorking ? 1 : 0) << i;
  }
  m_bf->m_Battalions.Clear(false);
}

TEST_F(BattalionStepTest, PositionFollowsTheUnitsOnEveryFrame) {
  CBattalion* b = MakeBattalion(1, 4, 3, CPoint2i(5000, 5000));
  for (CUnit* u : Units(b)) u->SetPosition(CVector2d(5300, 5100), true, true);
  g_nBattleFrameCounter = 12;  // not its frame
  EXPECT_TRUE(b->Action());
  EXPECT_EQ(b->m_ptPosition, CPoint2i(5300, 5100));
  EXPECT_EQ(b->m_nActionCallCount, 0);
}

TEST_F(BattalionStepTest, BattalionsThatMayNotActReturnFalse) {
  ScopedValue<uint32_t> threshold(g_nLogThreshold, 0);
  auto log = [&] {
    CloseLogFile();
    return m_dir.ReadAll("result.txt");
  };
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  g_nBattleFrameCounter = 9;
  m_pDiv->m_nArrivalFrame = 300;
  EXPECT_FALSE(b->Action());
  m_pDiv->m_nArrivalFrame = -1;
  b->m_bIsDestroyed = true;
  EXPECT_FALSE(b->Action());
  b->m_bIsDestroyed = false;
  EXPECT_EQ(log().find("GetCount(true) is zero"), std::string::npos);
  for (CUnit* u : Units(b)) u->m_bAlive = false;
  EXPECT_FALSE(b->Action());
  EXPECT_NE(log().find("[CBattalion::Action] m_bIsStillInTheBattlefield is true, but "
                              "GetCount(true) is zero\n"),
            std::string::npos);
  EXPECT_EQ(b->m_nActionCallCount, 0);
}

TEST_F(BattalionStepTest, StateFollowsTheUnits) {
  CBattalion* b = MakeBattalion(1, 0, 10, CPoint2i(5000, 5000));
  b->UpdateState();
  EXPECT_EQ(b->m_nSectorMinEnemies, 3);
  EXPECT_FALSE(b->m_bMostlyInMelee);
  Units(b)[3]->m_bFighting = true;
  b->UpdateState();
  EXPECT_FALSE(b->m_bMostlyInMelee);  // 1 of 10
  Units(b)[4]->m_bFighting = true;
  b->UpdateState();
  EXPECT_TRUE(b->m_bMostlyInMelee);  // 2 of 10
  b->m_nUnitCount = 2;
  b->UpdateState();
  EXPECT_EQ(b->m_nSectorMinEnemies, 1);
}

TEST_F(BattalionStepTest, PositionTrailKeepsTwentyPointsMoreThan200Apart) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(1000, 5000));
  b->m_ptPosition = CPoint2i(1000, 5000);
  b->UpdateState();
  ASSERT_EQ(b->m_PositionTrail.GetCount(), 1);
  b->m_ptPosition = CPoint2i(1200, 5000);  // exactly 200: no new point
  b->UpdateState();
  EXPECT_EQ(b->m_PositionTrail.GetCount(), 1);
  for (int i = 1; i <= 30; ++i) {
    b->m_ptPosition = CPoint2i(1000 + 201 * i, 5000);
    b->UpdateState();
  }
  EXPECT_EQ(b->m_PositionTrail.GetCount(), 20);
  EXPECT_EQ(b->m_PositionTrail.GetLast(), CPoint2i(1000 + 201 * 30, 5000));
  EXPECT_EQ(b->m_PositionTrail.GetFirst(), CPoint2i(1000 + 201 * 11, 5000));
}

TEST_F(BattalionStepTest, EngagementOfLineBattalionsFromTheOwnArea) {
  CBattalion* b = MakeBattalion(1, 0, 6, CPoint2i(5000, 5000));
  // No enemy near: a tenth for every unit in close contact.
  Units(b)[1]->m_dwCellFlags = 0x4;
  Units(b)[2]->m_dwCellFlags = 0x4;
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.2);
  // Two enemies in the own area: 1 - 6 / 8. Four in the front count as front enemies.
  CUnit* e1 = Put(1, CPoint2i(5100, 5100), 1);
  CUnit* e2 = Put(1, CPoint2i(5120, 5100), 2);
  b->m_aSectorUnits[4].Add(e1);
  b->m_aSectorUnits[5].Add(e2);
  for (int i = 0; i < 4; ++i) b->m_aSectorUnits[i % 3].Add(e1);
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.25);
  EXPECT_EQ(b->m_nFrontEnemyCount, 4);
  EXPECT_EQ(b->m_ScratchUnits.GetCount(false, false, -1), 2);
  // A charge runs: fully engaged.
  b->m_Action.m_nType = 4;
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 1.0);
}

TEST_F(BattalionStepTest, SiegeBattalionsEngageEnemiesWithin1000) {
  CArmy enemy;
  enemy.m_nArmyID = 1;
  m_forces.Army()->m_apArmies[1] = &enemy;
  m_forces.Army()->m_Player.m_nRelations[1] = 3;
  CBattalion* b = MakeBattalion(1, 6, 3, CPoint2i(5000, 5000));
  b->m_ptPosition = CPoint2i(5000, 5000);
  CUnit* far = Put(1, CPoint2i(6100, 5000), 1);
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.0);
  for (CUnit* u : Units(b)) u->m_bReplanRequested = false;
  far->SetPosition(CVector2d(5900, 5000), true, true);
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 1.0);
  EXPECT_EQ(b->m_ScratchUnits.GetCount(false, false, -1), 1) << "the missile units' candidates";
  for (CUnit* u : Units(b)) EXPECT_TRUE(u->m_bReplanRequested);
  far->SetPosition(CVector2d(6100, 5000), true, true);
  b->UpdateEngagement();
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.0);
  m_forces.Army()->m_apArmies[1] = nullptr;
}

// A battalion marching to a far order target takes up no fight on the way, unless enemies already
// stand in its own area (sector 1): the target of an attack is where the enemy stood when it was
// ordered, and the enemies that came into the battalion are its fight. A missile battalion's fight
// starts where its volleys fall, at its front (sector 0) or its far front (sector 3): marching on
// there, it would be shot down by enemies it could answer.
TEST_F(BattalionStepTest, FarFromTargetUnlessEnemiesStandInTheOwnArea) {
  struct Case {
    int nBattType;
    CPoint2i target;
    int nSector;  // where the enemy stands; -1: nowhere near
    bool bEnemyAlive;
    bool bFar;
  };
  const CPoint2i far(5000, 2000);
  const Case cases[] = {
      // Melee battalion: only its own area stops the march.
      {0, far, -1, true, true},
      {0, far, 1, true, false},
      {0, far, 0, true, true},
      {0, far, 3, true, true},
      // Missile battalion: its own area, its front or its far front; not its flanks or rear.
      {6, far, -1, true, true},
      {6, far, 1, true, false},
      {6, far, 0, true, false},
      {3, far, 0, true, false},
      {6, far, 3, true, false},
      {3, far, 3, true, false},
      {6, far, 5, true, true},
      {6, far, 2, true, true},
      // An enemy out of the fight stops nothing.
      {0, far, 1, false, true},
      {6, far, 0, false, true},
      {6, far, 3, false, true},
      // Near the target, or without one, a battalion is never far.
      {6, {5000, 4700}, -1, true, false},
      {0, {5000, 4700}, -1, true, false},
      {6, {-1000, -1000}, -1, true, false},
  };
  CUnit* e = Put(1, CPoint2i(5000, 4800), 1);
  int nBattID = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.nBattType << " target y " << c.target.m_nY
                                    << " sector " << c.nSector << " alive " << c.bEnemyAlive);
    e->m_bAlive = c.bEnemyAlive;
    EXPECT_EQ(FarAfterStateStep(nBattID++, c.nBattType, c.target, e, c.nSector), c.bFar);
  }
}

// On a castle field a battalion keeps near its post and is never far from its target, except one
// of the side coming against the castle whose division storms a post that still stands: it
// judges the way to its target as on open ground, so that its missile units march on rather than
// halt to trade volleys with the garrison from afar. Enemies in its own area, its front or its far
// front still stop it; a fallen post, or a storming division of the holders, does not count.
TEST_F(BattalionStepTest, OnACastleFieldOnlyAttackersStormingAPostMarchFarFromTheirTarget) {
  enum Post { kNone, kStanding, kFallen };
  struct Case {
    const char* name;
    bool bHolder;
    Post post;
    int nBattType;
    int nSector;  // where an enemy stands; -1: nowhere near
    CPoint2i target;
    bool bFar;
  };
  const CPoint2i far(5000, 2000);
  const Case cases[] = {
      {"storming missile battalion", false, kStanding, 6, -1, far, true},
      {"storming foot battalion", false, kStanding, 0, -1, far, true},
      {"attackers without a post", false, kNone, 6, -1, far, false},
      {"attackers at a fallen post", false, kFallen, 6, -1, far, false},
      {"holders", true, kStanding, 6, -1, far, false},
      {"holders' foot", true, kNone, 0, -1, far, false},
      {"storming, enemy at the front", false, kStanding, 6, 0, far, false},
      {"storming, enemy at the far front", false, kStanding, 3, 3, far, false},
      {"storming, enemy in the own area", false, kStanding, 0, 1, far, false},
      {"storming, near the post", false, kStanding, 6, -1, {5000, 4700}, false},
  };
  CTerrain post;
  post.m_ptPosition = far;
  CArmy& army = *m_forces.Army();
  CUnit* e = Put(1, CPoint2i(5000, 4800), 1);
  int nBattID = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    army.m_bSideA = army.m_bIsCastleDefender = c.bHolder;
    army.m_bSideB = army.m_bIsCastleAttacker = !c.bHolder;
    post.m_nDamageState = c.post == kFallen ? 3 : 0;
    m_pDiv->m_pSiegeTarget = c.post == kNone ? nullptr : &post;
    EXPECT_EQ(FarAfterStateStep(nBattID++, c.nBattType, c.target, e, c.nSector), c.bFar);
  }
  m_pDiv->m_pSiegeTarget = nullptr;
  army.m_bSideA = army.m_bIsCastleDefender = army.m_bSideB = army.m_bIsCastleAttacker = false;
}

TEST_F(BattalionStepTest, EngagementAndMissileHitsEveryFifthWorkingCall) {
  CBattalion* b = MakeBattalion(1, 0, 6, CPoint2i(5000, 5000));
  b->m_nMissileHits = 2;
  Units(b)[1]->m_dwCellFlags = 0x4;
  RunWorkingCalls(b, 4);
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.0);
  EXPECT_EQ(b->m_nMissileHits, 2);
  RunWorkingCalls(b, 1);
  EXPECT_DOUBLE_EQ(b->m_dEngagement, 0.1);
  EXPECT_EQ(b->m_nMissileHits, 1);
  EXPECT_EQ(b->m_nActionCallCount, 0);
}

TEST_F(BattalionStepTest, TacticCountdownRunsOnWorkingCalls) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  // Units on their way and a division at work: neither the order check nor the situation check
  // starts anything that ends the tactic.
  for (CUnit* u : Units(b)) u->m_bInPlace = false;
  m_pDiv->m_bIdle = false;
  b->m_nTacticCountdown = 2;
  RunWorkingCalls(b, 2);
  EXPECT_TRUE(b->m_bTacticActive);
  EXPECT_EQ(b->m_nTacticCountdown, 0);
  RunWorkingCalls(b, 1);
  EXPECT_FALSE(b->m_bTacticActive);
}

TEST_F(BattalionStepTest, StepsCarryAnOrderThroughToCompletion) {
  // The battalion and its units run their own frames until the order is done and reported.
  CBattalion* b = MakeBattalion(1, 0, 5, CPoint2i(5000, 5000));
  m_bf->m_Battalions.AddTail(b);
  for (CUnit* u : Units(b)) m_bf->m_Units.Add(u);
  // An attack of a division at work: the units engage on their way and take their next order
  // at their slots.
  m_pDiv->m_bIdle = false;
  b->m_Order.m_nType = 2;
  ASSERT_TRUE(b->HandleOrder(std::make_unique<COrder>(__LINE__, __FILE__, 2, CPoint2i(5000, 5400),
                                                      7, COrientation(), ORDER_NEW, -1),
                             true));
  g_nBattleFrameCounter = 0;
  int nFrames = 0;
  for (; nFrames < 3000 && !b->m_bOrderComplete; ++nFrames) {
    ++g_nBattleFrameCounter;
    m_bf->m_Battalions.Action();
    m_bf->m_Units.RunActions();
  }
  EXPECT_TRUE(b->m_bOrderComplete) << "after " << nFrames << " frames";
  EXPECT_GT(nFrames, 40) << "the units walked there";
  EXPECT_EQ(b->m_Action.GetType(), 2) << "an attack holds as an attack";
  EXPECT_LT(std::abs(b->m_ptPosition.m_nY - 5400), 100);
  m_bf->m_Battalions.Clear(false);
  m_bf->m_Units.Clear(false);
}

}  // namespace
