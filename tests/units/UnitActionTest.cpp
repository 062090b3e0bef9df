/*
 * Checks how a unit takes, changes and drops a target, and how targets are approached and ranked.
 * SetTarget keeps two sides in step: the attacker's action holds the target, and the target lists
 * the attacker in one of two lists chosen by the attack mode. The frame counter stamps each
 * assignment, so the fixture fixes it at a known value. The last tests cover approach points and
 * target priority, which need no frame.
 */
#include <gtest/gtest.h>

#include "battlefield/BattleFrame.h"
#include "command/AttackableObj.h"
#include "foundation/math/RandStream.h"
#include "units/Unit.h"

namespace {
class UnitActionTest : public ::testing::Test {
 protected:
  // 40 differs from both the reset counter and the -1000 of an action without a target, so a
  // stamped frame is easy to tell apart.
  void SetUp() override { g_nBattleFrameCounter = 40; }
  void TearDown() override { g_nBattleFrameCounter = 0; }
};
}  // namespace

TEST_F(UnitActionTest, NewUnitAction) {
  CUnit u;
  const CUnitAction& a = u.m_Action;
  EXPECT_EQ(a.GetType(), -1);
  EXPECT_EQ(a.m_ptWaypoint, CPoint2i(-1000, -1000));
  EXPECT_EQ(a.m_nTargetFrame, -1000);
  EXPECT_EQ(a.m_nTargetLeash, 150);
  EXPECT_EQ(a.m_pTarget, nullptr);
  EXPECT_FALSE(a.m_bAttackMode);
  EXPECT_EQ(u.m_dwKindFlags & 1u, 1u) << "units carry the unit kind bit";
  EXPECT_EQ(u.GetMaxAttackers(), 5);
}

// The third argument picks the list, true for m_lstAttackers and false for m_lstOtherAttackers.
// The fourth asks for the limit on attackers to be respected.
TEST_F(UnitActionTest, SetTargetMovesTheAttackerBetweenLists) {
  CUnit attacker;
  CUnit first;
  CUnit second;
  EXPECT_TRUE(attacker.m_Action.SetTarget(&attacker, nullptr, true, true));
  EXPECT_EQ(attacker.m_Action.m_nTargetFrame, -1000) << "no target: frame -1000, still true";

  EXPECT_TRUE(attacker.m_Action.SetTarget(&attacker, &first, true, true));
  EXPECT_EQ(attacker.m_Action.m_nTargetFrame, 40);
  EXPECT_TRUE(first.m_lstAttackers.Contains(&attacker));
  EXPECT_EQ(attacker.m_Action.GetTargetUnit(), &first);

  // The same target in the other mode: true, frame refreshed, the unit stays in its old list.
  g_nBattleFrameCounter = 41;
  // Asking again for the current target only renews the frame. The mode passed here is ignored, so
  // m_bAttackMode stays true and agrees with the list the unit is still in.
  EXPECT_TRUE(attacker.m_Action.SetTarget(&attacker, &first, false, true));
  EXPECT_EQ(attacker.m_Action.m_nTargetFrame, 41);
  EXPECT_TRUE(first.m_lstAttackers.Contains(&attacker));
  EXPECT_TRUE(first.m_lstOtherAttackers.IsEmpty());
  EXPECT_TRUE(attacker.m_Action.m_bAttackMode);

  // With a new target the mode does take effect: the attacker leaves the first unit's list and
  // enters the other list of the second.
  EXPECT_TRUE(attacker.m_Action.SetTarget(&attacker, &second, false, true));
  EXPECT_TRUE(first.m_lstAttackers.IsEmpty());
  EXPECT_TRUE(second.m_lstOtherAttackers.Contains(&attacker));
  EXPECT_TRUE(attacker.m_Action.SetTarget(&attacker, nullptr, false, false));
  EXPECT_TRUE(second.m_lstOtherAttackers.IsEmpty());
  EXPECT_EQ(attacker.m_Action.GetTargetUnit(), nullptr);
}

TEST_F(UnitActionTest, AFullTargetRefusesASixthAttacker) {
  CUnit target;
  CUnit attackers[7];
  // This attacker uses the other mode and so takes none of the five places that the loop fills
  // next.
  ASSERT_TRUE(attackers[5].m_Action.SetTarget(&attackers[5], &target, false, true));
  for (int i = 0; i < 5; ++i) {
    attackers[i].m_bAlive = (i % 2) == 0;  // whatever their state, they count
    ASSERT_TRUE(attackers[i].m_Action.SetTarget(&attackers[i], &target, true, true))
        << "units attacking in the other mode do not count";
  }
  EXPECT_FALSE(attackers[6].m_Action.SetTarget(&attackers[6], &target, true, true));
  EXPECT_EQ(attackers[6].m_Action.m_pTarget, nullptr);
  EXPECT_EQ(attackers[6].m_Action.m_nTargetFrame, -1000) << "a refusal changes nothing";
  // Without the limit check the same request succeeds and makes a sixth entry. Attackers 1 and 3
  // are not alive but are counted, and attacker 5 is in the other list.
  EXPECT_TRUE(attackers[6].m_Action.SetTarget(&attackers[6], &target, true, false));
  EXPECT_EQ(target.m_lstAttackers.GetCount(false, false, -1), 6);

  // Releasing clears every attacker's target and both lists.
  target.ReleaseAttackers();
  EXPECT_TRUE(target.m_lstAttackers.IsEmpty());
  EXPECT_TRUE(target.m_lstOtherAttackers.IsEmpty());
  for (CUnit& a : attackers) EXPECT_EQ(a.m_Action.m_pTarget, nullptr);
  // A second release finds both lists empty and must do no harm.
  target.ReleaseAttackers();
}

TEST_F(UnitActionTest, TargetNearTheActionPoint) {
  CUnit unit;
  CUnit target;
  // Without a target the answer is false, whatever the action point.
  EXPECT_FALSE(unit.m_Action.IsTargetNearActionPoint());
  unit.m_Action.SetTarget(&unit, &target, true, false);
  unit.m_Action.SetTargetPoint(CPoint2i(0, 0), __LINE__, __FILE__);
  target.m_ptPosition = CPoint2i(90, 119);  // 149.6 away
  EXPECT_TRUE(unit.m_Action.IsTargetNearActionPoint());
  // 90 x 90 + 120 x 120 = 22500, the square of 150, which is also the default leash of a new
  // action.
  target.m_ptPosition = CPoint2i(90, 120);  // exactly 150: not strictly within
  EXPECT_FALSE(unit.m_Action.IsTargetNearActionPoint());
  // The target was declared last and is destroyed first, so the unit lets go of it while both
  // still exist.
  unit.m_Action.SetTarget(&unit, nullptr, true, false);
}

TEST(AttackableObjTest, ApproachPoints) {
  CAttackableObj obj;
  obj.m_ptPosition = CPoint2i(7, 7);
  SeedRandomStream(0, 3);
  int32_t before = GetRandomDrawCount();
  // Without approach points both queries fall back to the object's own position.
  EXPECT_EQ(obj.GetNearestApproachPoint(CPoint2i(0, 0)), CPoint2i(7, 7));
  EXPECT_EQ(obj.GetRandomApproachPoint(), CPoint2i(7, 7));
  EXPECT_EQ(GetRandomDrawCount(), before) << "no points, no draw";
  EXPECT_EQ(obj.GetMaxAttackers(), 2147483647);
  EXPECT_EQ(obj.GetTargetPriority(), 0);

  obj.m_aPointLists[0].AddTail(CPoint2i(10, 0));
  EXPECT_EQ(obj.GetRandomApproachPoint(), CPoint2i(10, 0));
  EXPECT_EQ(GetRandomDrawCount(), before + 1) << "one point still draws";
  obj.m_aPointLists[0].AddTail(CPoint2i(0, 10));
  obj.m_aPointLists[0].AddTail(CPoint2i(-3, -3));
  // The squared distances from (0, 0) are 100, 100 and 18, so the last point wins. From (5, 5)
  // they are 50, 50 and 128, and the first of the equal pair is taken.
  EXPECT_EQ(obj.GetNearestApproachPoint(CPoint2i(0, 0)), CPoint2i(-3, -3));
  EXPECT_EQ(obj.GetNearestApproachPoint(CPoint2i(5, 5)), CPoint2i(10, 0)) << "ties: the earlier";
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(obj.m_aPointLists[0].Contains(obj.GetRandomApproachPoint()));
}

TEST(UnitRankTest, PriorityByRankAndStrength) {
  // Number 0 in battalion 0 scores 100 in division 0 but 70 in division 3, and battalion 1 lowers
  // it to 30. Number 4 scores 30 at strength 50 and 60 at 49, so weakness begins below 50. A dead
  // unit scores 0 even with the highest rank.
  const struct {
    int unitNum, battId, divId, strength;
    bool alive;
    int priority;
  } cases[] = {
      {0, 0, 0, 200, true, 100}, {0, 0, 3, 200, true, 70}, {0, 1, 3, 200, true, 30},
      {4, 0, 0, 49, true, 60},   {4, 0, 0, 50, true, 30},  {0, 0, 0, 200, false, 0},
  };
  for (const auto& c : cases) {
    CUnit u;
    u.m_nUnitNum = c.unitNum;
    u.m_nBattID = c.battId;
    u.m_nDivID = c.divId;
    u.m_nStrength = c.strength;
    u.m_bAlive = c.alive;
    EXPECT_EQ(u.GetTargetPriority(), c.priority) << c.unitNum << c.battId << c.divId;
  }
}
