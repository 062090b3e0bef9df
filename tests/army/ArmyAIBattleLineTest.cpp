#include <gtest/gtest.h>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 (computer, facing east, no commander) against army 1 on the bare field.
class ArmyAIBattleLineTest : public ::testing::Test {
 protected:
  ArmyAIBattleLineTest() {
    for (int i = 0; i < 2; ++i) {
      CArmy& a = m_f.Army(i);
      a.m_Player.m_nControlType = 1;
      a.m_nAITickCount = 8;
      for (auto& row : a.m_anSectorFriendly)
        for (int32_t& v : row) v = 0;
      for (auto& row : a.m_anSectorHostile)
        for (int32_t& v : row) v = 0;
    }
    SeedRandomStream(0, 3);
  }
  CArmy& A() { return m_f.Army(0); }
  CArmy& E() { return m_f.Army(1); }
  static bool Ordered(const CDivision* d) { return d->m_Order.GetType() != -1; }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  ArmyAIField m_f;
};

TEST_F(ArmyAIBattleLineTest, SituationWordOfAnEmptySurvey) {
  A().UpdateBattleConditions();
  // Empty wings and centre, a threatened rear (nothing friendly there), a clear front band, an
  // even share, the always-set bit and the base bits.
  EXPECT_EQ(A().m_dwSituation,
            0x4u | 0x20u | 0x100u | 0xe00u | 0x1c0000u | 0x18000u | 0x2000u | 0x1000000u);
  EXPECT_FLOAT_EQ(A().m_fEngagedShare, 0.5f);
}

TEST_F(ArmyAIBattleLineTest, LeftWingIsStrongestOnlyWhenItsForwardColumnsAreFriendly) {
  // F' = 900 and H = 100 in the left wing give x = 0.5 x 900 / 101 = 4.46.
  A().m_anSectorHostile[0][5] = 100;
  A().m_nHostileTotal = 100;
  A().m_anSectorFriendly[0][5] = 600;  // 1.5 x 600, in column 5
  A().m_nFriendlyTotal = 600;
  A().UpdateBattleConditions();
  EXPECT_EQ(A().m_dwSituation & 0x1c0u, 0xc0u);
  A().m_anSectorFriendly[0][5] = 0;
  A().m_anSectorFriendly[0][8] = 500;  // 1.8 x 500, in the forward columns 8-9
  A().m_nFriendlyTotal = 500;
  A().UpdateBattleConditions();
  EXPECT_EQ(A().m_dwSituation & 0x1c0u, 0x40u);
  // The share of the whole army: 500 against 100.
  EXPECT_EQ(A().m_dwSituation & 0x38000u, 0x8000u);
  EXPECT_FLOAT_EQ(A().m_fEngagedShare, 500.0f / 600.0f);
}

TEST_F(ArmyAIBattleLineTest, SingleChargingDivisionIsPlacedAboutTheAnchor) {
  A().CreateArmyFlag(0, 0, CPoint2i(1000, 1200));  // the anchor
  CDivision* R = m_f.AddDivision(0, 3, {500, 1200}, 0, 1);
  CDivision* S = m_f.AddDivision(1, 1, {1300, 1200}, 0, 1);
  struct {
    CPoint2i division, enemy, target;
    float facing;
  } cases[] = {
      // The enemy 300 from the anchor, the division 500 from it: to the anchor itself.
      {{500, 1200}, {1300, 1200}, {1000, 1200}, 90.0f},
      // The division 200 from the anchor: 100 beyond it, away from the enemy.
      {{800, 1200}, {1300, 1200}, {900, 1200}, 90.0f},
      // The enemy 1000 from the anchor and far from the division: 400 ahead of the anchor.
      {{200, 200}, {2000, 1200}, {1400, 1200}, 90.0f},
      // The enemy 1000 from the anchor and near the division: 400 toward the enemy, facing it.
      {{1000, 400}, {1000, 2200}, {1000, 1600}, 180.0f},
  };
  for (const auto& c : cases) {
    R->m_ptPosition = c.division;
    S->m_ptPosition = c.enemy;
    R->m_Order = COrder();
    R->m_dwOrderFlags = DIV_FLAG_CHARGING;
    A().Engage();
    EXPECT_EQ(R->m_Order.GetTargetPoint(), c.target) << c.division.m_nX << "," << c.division.m_nY;
    EXPECT_EQ(R->m_Order.GetType(), ORDER_STAND_GROUND);
    EXPECT_FLOAT_EQ(R->m_Order.m_Orientation.GetHeading(), c.facing);
    EXPECT_EQ(R->m_dwOrderFlags, 0x101u);
    EXPECT_EQ(R->m_nHoldTime, 200);
  }
  // Held divisions do not charge; without a charging division nobody is placed.
  R->m_Order = COrder();
  R->m_dwOrderFlags = DIV_FLAG_CHARGING | DIV_FLAG_HOLD;
  A().Engage();
  EXPECT_FALSE(Ordered(R));
}

TEST_F(ArmyAIBattleLineTest, StoredOrderQuotaCountsTheChargeAtTheEnemyFlag) {
  E().CreateArmyFlag(0, 0, CPoint2i(1000, 700));
  CDivision* e = m_f.AddDivision(1, 1, {1800, 1200}, 0, 1);
  CDivision* ds[5];
  ds[0] = m_f.AddDivision(0, 1, {1000, 300}, 0, 1);  // 400 from the enemy flag
  for (int i = 1; i < 5; ++i) ds[i] = m_f.AddDivision(0, i + 1, {200, 1100 + 200 * i}, 0, 1);
  A().m_StoredOrder.m_nType = 13;
  A().m_StoredOrder.SetTargetPoint(CPoint2i(1800, 1200), __LINE__, __FILE__);
  A().ExecuteStoredOrder();
  // Five eligible divisions: a quota of 2, of which the charge uses one.
  EXPECT_EQ(ds[0]->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(ds[0]->m_dwOrderFlags, DIV_FLAG_HOLD);
  EXPECT_EQ(ds[1]->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(ds[1]->m_Order.GetTargetPoint(), e->GetPosition());
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(Ordered(ds[i])) << i;

  // Without a stored order the stored-order mark of every division is cleared.
  ds[3]->m_dwOrderFlags = 0x10000 | 0x20;
  A().m_StoredOrder = COrder();
  A().ExecuteStoredOrder();
  EXPECT_EQ(ds[3]->m_dwOrderFlags, 0x20u);
}

TEST_F(ArmyAIBattleLineTest, CommandersDivisionAloneRetreatsOrAttacks) {
  CDivision* lord = m_f.AddDivision(0, 0, {600, 1200}, 0, 1);
  m_f.AddDivision(1, 1, {1500, 1200}, 0, 1);
  A().m_fEngagedShare = 0.25f;
  A().ManageLordDivision();
  EXPECT_EQ(lord->m_Order.GetType(), ORDER_RETREAT);

  lord->m_Order = COrder();
  A().m_fEngagedShare = 0.3f;
  A().ManageLordDivision();
  EXPECT_EQ(lord->m_Order.GetType(), ORDER_ATTACK);
  EXPECT_EQ(lord->m_Order.GetTargetPoint(), CPoint2i(1500, 1200));
}

TEST_F(ArmyAIBattleLineTest, AssaultGoesForTheEnemyFlag) {
  E().CreateArmyFlag(0, 0, CPoint2i(2300, 100));
  CDivision* near = m_f.AddDivision(0, 1, {1500, 300}, 0, 1);  // 825 from the flag
  CDivision* mid = m_f.AddDivision(0, 2, {1000, 1000}, 0, 1);  // 1581 from it
  CDivision* far = m_f.AddDivision(0, 3, {100, 2300}, 0, 1);   // 3111 from it
  A().AssaultMainTarget();
  EXPECT_EQ(near->m_Order.GetType(), ORDER_CHARGE);  // within 1000 of an enemy flag
  // The flag, kept 200 inside the field's right edge.
  EXPECT_EQ(near->m_Order.GetTargetPoint(), CPoint2i(2200, 100));
  EXPECT_TRUE(near->m_dwOrderFlags & DIV_FLAG_RESERVE);
  EXPECT_EQ(mid->m_Order.GetType(), ORDER_ATTACK);  // within 2000 of the target, 900 or more
  EXPECT_FALSE(Ordered(far));
  // A division on its assault is not sent again, unless an enemy flag stands close to it.
  near->m_Order = COrder();
  mid->m_nStepCount = 0;
  A().AssaultMainTarget();
  EXPECT_EQ(near->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(mid->m_nStepCount, 0);
}

TEST_F(ArmyAIBattleLineTest, DivisionStormingAWallIsLeftAtIt) {
  E().CreateArmyFlag(0, 0, CPoint2i(2300, 100));
  CDivision* d = m_f.AddDivision(0, 1, {1000, 1000}, 0, 1);  // 1581 from the flag
  const CPoint2i wall(1200, 900);
  struct {
    uint32_t dwState;  // 0x10: the order aims at a castle structure
    int32_t order;
    bool sent;  // sent on at the flag
  } cases[] = {
      {0x10, ORDER_ATTACK, false},
      {0x10, ORDER_CHARGE, false},
      {0x10, ORDER_STAND_GROUND, true},  // the storm is over
      {0, ORDER_ATTACK, true},           // an attack on open ground
  };
  for (const auto& c : cases) {
    d->m_Order = COrder();
    d->m_Order.m_nType = c.order;
    d->m_Order.SetTargetPoint(wall, __LINE__, __FILE__);
    d->m_dwStateFlags = c.dwState;
    d->m_dwOrderFlags = DIV_FLAG_HOLD;
    A().AssaultMainTarget();
    EXPECT_EQ(d->m_Order.GetTargetPoint() != wall, c.sent) << c.dwState << " " << c.order;
  }
}

TEST_F(ArmyAIBattleLineTest, AssaultMarkGoesOnceTheAssaultHasEnded) {
  // The main target, 3111 from the division: nothing would send it there again.
  E().CreateArmyFlag(0, 0, CPoint2i(2300, 100));
  m_f.AddDivision(1, 1, {2000, 400}, 0, 1);
  m_f.AddDivision(1, 2, {2100, 300}, 0, 1);
  CDivision* d = m_f.AddDivision(0, 1, {100, 2300}, 0, 1);
  d->m_nInitialStrength = d->GetCombatStrength(true, true);
  struct {
    int32_t order;
    bool marked;  // the mark after the assault step
  } cases[] = {
      {ORDER_ATTACK, true},  {ORDER_CHARGE, true},        {ORDER_STAND_GROUND, false},
      {ORDER_REGROUP, false}, {ORDER_DEFENSE, false},     {-1, false},
  };
  for (const auto& c : cases) {
    d->m_Order = COrder();
    d->m_Order.m_nType = c.order;
    d->m_dwOrderFlags = DIV_GROUP_RIGHT | DIV_FLAG_RESERVE;
    A().AssaultMainTarget();
    EXPECT_EQ((d->m_dwOrderFlags & DIV_FLAG_RESERVE) != 0, c.marked) << c.order;
    EXPECT_EQ(d->m_Order.GetType(), c.order) << c.order;
  }
  // Unmarked, the division is one of its group again: the general attack sends it.
  d->m_Order = COrder();
  d->m_Order.m_nType = ORDER_STAND_GROUND;
  d->m_dwOrderFlags = DIV_GROUP_RIGHT | DIV_FLAG_RESERVE;
  A().AssaultMainTarget();
  A().ExecuteStance2();
  EXPECT_NE(d->m_pTargetDivision, nullptr);
}

}  // namespace
