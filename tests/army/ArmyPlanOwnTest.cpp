#include <gtest/gtest.h>

#include <cstdlib>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east from (0, 1200) without an army formation (every slot point is its anchor);
// its AI tick is a multiple of 4. The enemy stands in the centre strip (rows 2-3: y 800..1599).
class ArmyPlanOwnTest : public ::testing::Test {
 protected:
  ArmyPlanOwnTest() {
    A().m_nAITickCount = 8;
    A().m_ptStart = CPoint2i(0, 1200);
  }
  CArmy& A() { return m_f.Army(0); }
  CDivision* Own(int n, const CPoint2i& pt) { return m_f.AddDivision(0, n, pt, 0, 1); }
  static void ExpectNear(const CDivision* d, const CPoint2i& pt, int type, int slack) {
    EXPECT_EQ(d->m_Order.GetType(), type);
    EXPECT_LE(std::abs(d->m_Order.GetTargetPoint().m_nX - pt.m_nX), slack);
    EXPECT_LE(std::abs(d->m_Order.GetTargetPoint().m_nY - pt.m_nY), slack);
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  const CPoint2i T{1400, 1200};
};

TEST_F(ArmyPlanOwnTest, Plan988ReinforcesAThinAttackGroupAndHandsOutRoles) {
  // Only 1, 5 and 6: 1 alone in the attack group, so 5 and 6 join it from the flanks. The roles
  // go to the division nearest the (one) slot point in turn: 6, then 5, then 1.
  m_f.AddDivision(1, 1, T, 0, 1);
  CDivision* d1 = Own(1, {1000, 1200});
  CDivision* d5 = Own(5, {300, 400});
  CDivision* d6 = Own(6, {200, 2000});
  A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  A().GenericPlan988();
  // Role 0 at the target itself, role 1 (facing east) 350 to the south; both far: they stand.
  ExpectNear(d6, T, ORDER_STAND_GROUND, 50);
  ExpectNear(d5, CPoint2i(1300, 1550), ORDER_STAND_GROUND, 50);
  EXPECT_EQ(d6->m_nHoldTime, 100);
  // 400 from the target and fit: it charges the target division.
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), T);
}

TEST_F(ArmyPlanOwnTest, Plan988DistanceRuleAtItsBounds) {
  struct {
    int nDistance;
    int nType;
  } cases[] = {{450, ORDER_STAND_GROUND}, {449, ORDER_CHARGE}, {201, ORDER_CHARGE},
               {200, ORDER_ATTACK}};
  for (const auto& c : cases) {
    ArmyAIField f;
    f.Army(0).m_nAITickCount = 4;
    f.Army(0).m_ptStart = CPoint2i(0, 1200);
    f.AddDivision(1, 1, T, 0, 1);
    CDivision* d = f.AddDivision(0, 1, CPoint2i(T.m_nX - c.nDistance, T.m_nY), 0, 1);
    f.Army(0).m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
    f.Army(0).GenericPlan988();
    EXPECT_EQ(d->m_Order.GetType(), c.nType) << c.nDistance;
  }
}

TEST_F(ArmyPlanOwnTest, Plan988WithoutTargetOrOutsideItsStancesOrdersNothing) {
  CDivision* d1 = Own(1, {1000, 1200});
  Own(2, {1000, 400});
  for (uint32_t stance : {ARMY_STANCE_ATTACK_CENTRE, ARMY_STANCE_NONE, ARMY_STANCE_DEFEND}) {
    A().m_dwStance = stance;
    A().GenericPlan988();
    EXPECT_EQ(d1->m_Order.GetType(), -1) << stance;
  }
  // Under DEFEND nothing fills the groups even with a target in the rear half.
  m_f.AddDivision(1, 1, CPoint2i(900, 1200), 0, 1);
  A().GenericPlan988();
  EXPECT_EQ(d1->m_Order.GetType(), -1);
}

TEST_F(ArmyPlanOwnTest, Plan997ColumnLeaderAttacksFollowersCloseUpOuterDivisionsIntercept) {
  // Under DEFEND the target is the strongest enemy in the rear half (x below 1200), which lies
  // outside the main group's box: the column rule. The leader attacks it (it is inside zone 1),
  // the follower 200 behind the leader stays where it is; division 8 intercepts the nearest
  // centre enemy, which stands in the inner zone: a DEFENSE order straight at it.
  CDivision* e = m_f.AddDivision(1, 1, CPoint2i(1000, 1200), 0, 1);
  CDivision* d1 = Own(1, {200, 1100});
  CDivision* d2 = Own(2, {200, 1300});
  CDivision* d8 = Own(8, {400, 1200});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().GenericPlan997();
  EXPECT_EQ(d1->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), e->GetPosition());
  EXPECT_EQ(d2->m_Order.GetType(), ORDER_STAND_GROUND);
  EXPECT_EQ(d2->m_Order.GetTargetPoint(), CPoint2i(200, 1300));
  EXPECT_EQ(d8->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(d8->m_Order.GetTargetPoint(), e->GetPosition());
}

TEST_F(ArmyPlanOwnTest, Plan997FollowersCloseOnTheirLeader) {
  // A follower 1000 behind the leader moves to 200 short of it.
  m_f.AddDivision(1, 1, CPoint2i(1000, 1200), 0, 1);
  Own(1, {200, 1200});
  CDivision* d4 = Own(4, {200, 2200});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().GenericPlan997();
  EXPECT_EQ(d4->m_Order.GetType(), ORDER_STAND_GROUND);
  EXPECT_EQ(d4->m_Order.GetTargetPoint(), CPoint2i(200, 1400));
}

TEST_F(ArmyPlanOwnTest, Plan997WithoutMainGroupLeavesTheOuterDivisionsAlone) {
  m_f.AddDivision(1, 1, CPoint2i(1000, 1200), 0, 1);
  CDivision* d8 = Own(8, {400, 1200});
  A().m_dwStance = ARMY_STANCE_DEFEND;
  A().GenericPlan997();
  EXPECT_EQ(d8->m_Order.GetType(), -1);
}

}  // namespace
