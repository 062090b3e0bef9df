#include <gtest/gtest.h>

#include <vector>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east on the 2400 x 2400 field; its AI tick is a multiple of 4.
class ArmyAIMovesTest : public ::testing::Test {
 protected:
  ArmyAIMovesTest() {
    A().m_nAITickCount = 8;
    m_own = m_f.AddDivision(0, 1, {200, 1200}, 0, 1);
  }
  CArmy& A() { return m_f.Army(0); }
  // What the division was ordered: target, type and facing, hold time and flags.
  void ExpectOrder(const CPoint2i& target, int type, float facing, int hold) {
    EXPECT_EQ(m_own->m_Order.GetTargetPoint(), target);
    EXPECT_EQ(m_own->m_Order.GetType(), type);
    EXPECT_FLOAT_EQ(m_own->m_Order.m_Orientation.GetHeading(), facing);
    EXPECT_EQ(m_own->m_nHoldTime, hold);
    EXPECT_EQ(m_own->m_dwOrderFlags, DIV_FLAG_HOLD);
    EXPECT_TRUE(m_own->m_bOrderedByArmy);
    EXPECT_FALSE(m_own->m_bOrdersDone);
  }
  void Reset() {
    m_own->m_Order = COrder();
    m_own->m_dwOrderFlags = 0;
    m_own->m_nHoldTime = 0;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CDivision* m_own = nullptr;
  const CPoint2i T{1200, 1200};
};

TEST_F(ArmyAIMovesTest, EngagingAttacksApproachesOrMarchesByDistance) {
  // Near 300, attack 800, search 1500, every bearing.
  CDivision* e = m_f.AddDivision(1, 1, {1700, 1200}, 0, 1);
  A().MoveDivisionEngagingEnemy(m_own, 4, T, 300, 800, 1500, 0, ORDER_ATTACK, false);
  ExpectOrder(CPoint2i(1700, 1200), ORDER_ATTACK, 90.0f, 100);
  // 1000 away: to 300 from the target toward it, facing it.
  Reset();
  e->m_ptPosition = CPoint2i(2200, 1200);
  A().MoveDivisionEngagingEnemy(m_own, 4, T, 300, 800, 1500, 0, ORDER_ATTACK, false);
  ExpectOrder(CPoint2i(1500, 1200), ORDER_ATTACK, 90.0f, 50);
  // Beyond the search distance: 300 past the target along the heading (90 clockwise of the
  // army's facing: south), facing that way.
  Reset();
  e->m_ptPosition = CPoint2i(2300, 2300);
  A().MoveDivisionEngagingEnemy(m_own, 4, T, 300, 800, 1500, 90, ORDER_MOVE, false);
  ExpectOrder(CPoint2i(1200, 1500), ORDER_MOVE, 180.0f, 50);
  // Not on an AI tick that is a multiple of 4.
  Reset();
  A().m_nAITickCount = 9;
  A().MoveDivisionEngagingEnemy(m_own, 4, T, 300, 800, 1500, 90, ORDER_MOVE, false);
  EXPECT_EQ(m_own->m_Order.GetType(), -1);
  EXPECT_EQ(m_own->m_dwOrderFlags, 0u);
}

TEST_F(ArmyAIMovesTest, EngagingSectorsByMode) {
  // An enemy 500 from the target ahead of, right of, behind or left of the heading (the army's
  // facing): a mode whose sector holds it attacks, the others march on.
  struct {
    CPoint2i enemy;
    int acceptingMode;
  } cases[] = {{{1700, 1200}, 3}, {{1200, 1700}, 0}, {{700, 1200}, 1}, {{1200, 700}, 2}};
  for (const auto& c : cases) {
    for (int mode = 0; mode <= 5; ++mode) {
      ArmyAIField f;
      f.Army(0).m_nAITickCount = 4;
      CDivision* own = f.AddDivision(0, 1, {200, 2200}, 0, 1);
      f.AddDivision(1, 1, c.enemy, 0, 1);
      f.Army(0).MoveDivisionEngagingEnemy(own, mode, T, 300, 800, 1500, 0, ORDER_ATTACK, false);
      const bool attacked = own->m_Order.GetTargetPoint() == c.enemy;
      const bool accepts = mode == c.acceptingMode || mode == 4;
      EXPECT_EQ(attacked, accepts)
          << "enemy " << c.enemy.m_nX << "," << c.enemy.m_nY << " mode " << mode;
      if (!accepts) {
        EXPECT_EQ(own->m_Order.GetTargetPoint(), CPoint2i(1500, 1200));
      }
    }
  }
}

TEST_F(ArmyAIMovesTest, AdvanceToPointMarchesWithoutEnemiesAndStopsShortOfOne) {
  // No enemy at all: 400 past the target at index 1 (90 clockwise of east: south).
  A().AdvanceDivisionToPoint(m_own, 0, T, 400, 1, ORDER_MOVE, false);
  ExpectOrder(CPoint2i(1200, 1600), ORDER_MOVE, 180.0f, 50);
  // An enemy within the near distance (2000): the division (1000 from the target) stops at the
  // target when the enemy is nearer to the target than it or as near, else short of the target
  // by the difference, away from the enemy. It faces the enemy's bearing from the target.
  struct {
    int enemyY;
    CPoint2i expected;
  } cases[] = {{1700, {1200, 1200}}, {2200, {1200, 1200}}, {2350, {1200, 1050}}};
  for (const auto& c : cases) {
    ArmyAIField f;
    f.Army(0).m_nAITickCount = 0;
    CDivision* own = f.AddDivision(0, 1, {200, 1200}, 0, 1);
    f.AddDivision(1, 1, {1200, c.enemyY}, 0, 1);
    f.Army(0).AdvanceDivisionToPoint(own, 0, T, 2000, 0, ORDER_MOVE, false);
    EXPECT_EQ(own->m_Order.GetTargetPoint(), c.expected) << c.enemyY;
    EXPECT_FLOAT_EQ(own->m_Order.m_Orientation.GetHeading(), 180.0f);
  }
  // Side test: in mode 0 an enemy south of the target counts up to 1500 (approach), one north
  // of it not (march).
  Reset();
  CDivision* e = m_f.AddDivision(1, 1, {1200, 2300}, 0, 1);
  A().AdvanceDivisionToPoint(m_own, 0, T, 400, 0, ORDER_MOVE, false);
  ExpectOrder(CPoint2i(1200, 1600), ORDER_MOVE, 180.0f, 50);
  Reset();
  e->m_ptPosition = CPoint2i(1200, 100);
  A().AdvanceDivisionToPoint(m_own, 0, T, 400, 0, ORDER_MOVE, false);
  ExpectOrder(CPoint2i(1600, 1200), ORDER_MOVE, 90.0f, 50);
}

TEST_F(ArmyAIMovesTest, AdvanceAttackingBacksOffFromAnEnemyOutsideTheAttackDistance) {
  // Search 1500, attack 500, near 200; the enemy east of the target passes the side test. 800
  // from the target: the division steps 300 back from it.
  m_own->m_ptPosition = CPoint2i(600, 1200);
  CDivision* e = m_f.AddDivision(1, 1, {2000, 1200}, 0, 1);
  A().AdvanceDivisionAttacking(m_own, 0, T, 1500, 500, 200, 0, ORDER_ATTACK, false);
  ExpectOrder(CPoint2i(300, 1200), ORDER_ATTACK, 90.0f, 50);
  Reset();
  e->m_ptPosition = CPoint2i(1600, 1200);
  A().AdvanceDivisionAttacking(m_own, 0, T, 1500, 500, 200, 0, ORDER_ATTACK, false);
  ExpectOrder(CPoint2i(1600, 1200), ORDER_ATTACK, 90.0f, 100);
}

TEST_F(ArmyAIMovesTest, OrderDivisionClampsRetypesAndDropsRepeats) {
  struct {
    CPoint2i target, expected;
  } clamps[] = {{{-1, 1200}, {200, 1200}},
                {{150, 1200}, {150, 1200}},
                {{2300, 1200}, {2200, 1200}},
                {{1000, 2399}, {1000, 2200}}};
  for (const auto& c : clamps) {
    Reset();
    A().OrderDivision(m_own, ORDER_MOVE, c.target, 0x4000, 0, false, 50, 0, -1, -1);
    EXPECT_EQ(m_own->m_Order.GetTargetPoint(), c.expected);
  }
  // A charge is kept only within 1200 (strict) of a fit division.
  A().OrderDivision(m_own, ORDER_CHARGE, CPoint2i(1400, 1200), 0, 0, false, 7, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_ATTACK);
  A().OrderDivision(m_own, ORDER_CHARGE, CPoint2i(1399, 1200), 0, 0, false, 7, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_CHARGE);
  // The same order again while the division stands within 99 of the target, faces that way and
  // keeps its formation: nothing is sent and the marks stay.
  m_own->m_ptPosition = CPoint2i(1350, 1200);
  m_own->m_Orientation = A().m_Facing;
  m_own->m_nHoldTime = 7;
  A().OrderDivision(m_own, ORDER_MOVE, CPoint2i(1400, 1200), 0, 0, false, 99, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(m_own->m_nHoldTime, 7);
  // A division under a timed state takes nothing.
  m_own->m_ptPosition = CPoint2i(200, 1200);
  m_own->m_aAbilityTimers[1] = 3;
  A().OrderDivision(m_own, ORDER_MOVE, CPoint2i(1400, 1200), 0, 0, false, 99, 0, -1, -1);
  EXPECT_EQ(m_own->m_nHoldTime, 7);
  m_own->m_aAbilityTimers[1] = 0;
  // A computer army's stand-ground order to a division of type 2 arrives as defence.
  m_own->m_nDivType = 2;
  A().OrderDivision(m_own, ORDER_STAND_GROUND, CPoint2i(1400, 1200), 0, 0, false, 1, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_DEFENSE);
  A().m_Player.m_nControlType = 0;  // human
  A().OrderDivision(m_own, ORDER_STAND_GROUND, CPoint2i(1500, 1200), 0, 0, false, 1, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_STAND_GROUND);
  // A retreating division refuses the order; the army's marks are set all the same.
  m_own->m_Order.m_nType = ORDER_RETREAT;
  A().OrderDivision(m_own, ORDER_MOVE, CPoint2i(1000, 1000), 0x1234, 0, false, 42, 0, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetType(), ORDER_RETREAT);
  EXPECT_EQ(m_own->m_dwOrderFlags, 0x1234u);
  EXPECT_EQ(m_own->m_nHoldTime, 42);
  // Scatter draws dx then dy from stream 0.
  m_own->m_Order.m_nType = ORDER_MOVE;
  SeedRandomStream(0, 77);
  const int dx = RandomInt(-50, 50, 0, __FILE__, __LINE__);
  const int dy = RandomInt(-50, 50, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 77);
  A().OrderDivision(m_own, ORDER_MOVE, CPoint2i(1000, 1000), 0, 0, false, 1, 50, -1, -1);
  EXPECT_EQ(m_own->m_Order.GetTargetPoint(), CPoint2i(1000 + dx, 1000 + dy));
}

class ArmyAIAssignTest : public ::testing::Test {
 protected:
  ArmyAIAssignTest() {
    // Enemy targets in army 0's left wing, centre and right wing.
    m_f.AddDivision(1, 1, {1800, 400});
    m_f.AddDivision(1, 2, {1800, 1200});
    m_f.AddDivision(1, 3, {1800, 2000});
    a = m_f.AddDivision(0, 1, {500, 2100});
    b = m_f.AddDivision(0, 2, {500, 300});
    c = m_f.AddDivision(0, 3, {900, 1900});
    for (CDivision* d : {a, b, c}) m_candidates.AddTail(d);
  }
  static std::vector<CDivision*> V(const CDivList& l) {
    return {l.m_lstDivisions.begin(), l.m_lstDivisions.end()};
  }
  void Assign(uint32_t stance) {
    m_f.Army(0).m_dwStance = stance;
    m_f.Army(0).AssignDivisionsToTargets(&m_candidates, &m_left, &m_centre, &m_right, &m_rest,
                                         CRect2i(0, 0, 2400, 2400));
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CDivision *a, *b, *c;
  CDivList m_candidates, m_left, m_centre, m_right, m_rest;
};

TEST_F(ArmyAIAssignTest, AttackCentreHandsOutRightLeftRight) {
  Assign(ARMY_STANCE_ATTACK_CENTRE);
  // Picks R, L, R: c is nearest the right target, b the left one, then a; the right group
  // front first (x descending for an army facing east).
  EXPECT_EQ(V(m_right), (std::vector<CDivision*>{c, a}));
  EXPECT_EQ(V(m_left), (std::vector<CDivision*>{b}));
  EXPECT_TRUE(m_centre.IsEmpty());
  EXPECT_TRUE(m_rest.IsEmpty());
  EXPECT_EQ(V(m_candidates), (std::vector<CDivision*>{a, b, c})) << "the candidates stay";
}

TEST_F(ArmyAIAssignTest, StanceWithoutPicksPutsEveryoneInTheRest) {
  Assign(ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(V(m_rest), (std::vector<CDivision*>{c, a, b}));
  EXPECT_TRUE(m_left.IsEmpty() && m_centre.IsEmpty() && m_right.IsEmpty());
}

TEST_F(ArmyAIAssignTest, DiagonalFacingKeepsInsertionOrderAndMissingTargetsAreSkipped) {
  m_f.Army(0).m_Facing.SetHeading(45.0f);
  m_f.Army(0).InitSectors();
  Assign(ARMY_STANCE_ATTACK_ALL);
  EXPECT_EQ(V(m_rest), (std::vector<CDivision*>{a, b, c}));
  // Facing west, no enemies: every pick is skipped and the rest is sorted x ascending.
  ArmyAIField f(270.0f, 90.0f);
  CDivision* p = f.AddDivision(0, 1, {900, 100});
  CDivision* q = f.AddDivision(0, 2, {300, 100});
  CDivList cands, l, ce, r, rest;
  cands.AddTail(p);
  cands.AddTail(q);
  f.Army(0).m_dwStance = ARMY_STANCE_DEFEND;
  f.Army(0).AssignDivisionsToTargets(&cands, &l, &ce, &r, &rest, CRect2i());
  EXPECT_EQ(V(rest), (std::vector<CDivision*>{q, p}));
}

}  // namespace
