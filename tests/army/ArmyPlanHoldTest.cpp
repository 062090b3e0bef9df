#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ArmyAIFixture.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "support/ScopedGlobals.h"

namespace {

// One order a body should give, as the plan's row gives it: the division, the (sideways, forward)
// offset from its slot point, the near distance, the heading relative to the army facing (a
// 4-direction index x 90 for Advance rows, degrees for Engage rows, an 8-direction index x 45 for
// attack-advance rows) and the order type. With no enemy on the field every mover marches to the
// target point and on by the near distance along that heading, facing that way.
struct SExpected {
  int div;
  int side, fwd;
  int nearDistance;
  int heading;
  int type;
};
constexpr SExpected Adv(int div, int side, int fwd, int nearDistance, int index4, int type) {
  return {div, side, fwd, nearDistance, index4 * 90, type};
}
constexpr SExpected Eng(int div, int side, int fwd, int nearDistance, int degrees, int type) {
  return {div, side, fwd, nearDistance, degrees, type};
}
constexpr SExpected Att(int div, int side, int fwd, int nearDistance, int index8, int type) {
  return {div, side, fwd, nearDistance, index8 * 45, type};
}

struct SCase {
  std::string name;
  int plan;
  std::vector<SExpected> orders;  // every other division of 1..10 gets none
  std::set<int> destroyed = {};
  std::set<int> missing = {};
  int temperament = 1;
  int aiLevel = 1;
};

constexpr int S = ORDER_STAND_GROUND;
constexpr int D = ORDER_DEFENSE;
constexpr int A = ORDER_ATTACK;

// Army 0 faces east from (1200, 1200) on the 2400 x 2400 field with divisions 1..10 parked in the
// north-west corner, away from every target. Its army formation (base direction east, so slots
// are not turned) puts the front (x 1400), middle (1200) and rear (1000) of the left wing at y
// 800, of the centre at 1200, of the right wing at 1600. East-facing armies turn a (sideways,
// forward) offset into (x + forward, y + sideways).
class HoldLayout {
 public:
  HoldLayout() { Army().m_nAITickCount = 4; }

  CArmy& Army() { return m_f.Army(0); }

  static CPoint2i SlotOffset(int n) {
    switch (n) {
      case 1:
        return {200, 0};
      case 4:
        return {0, 0};
      case 8:
        return {-200, 0};
      case 2:
        return {200, -400};
      case 5:
        return {0, -400};
      case 9:
        return {-200, -400};
      case 3:
        return {200, 400};
      case 6:
        return {0, 400};
      case 10:
        return {-200, 400};
      default:
        return {-400, 0};
    }
  }

  void Setup(int plan, const SCase* c = nullptr) {
    CArmy& a = Army();
    m_formation = std::make_unique<CArmyFormation>(plan);
    m_formation->m_nParam3 = 1;
    for (int n = 0; n < ARMY_FORMATION_SLOTS; ++n) m_formation->SetSlotPosition(n, SlotOffset(n));
    m_list.Add(m_formation.get());
    a.m_pArmyFormationList = &m_list;
    a.m_pArmyFormation = m_formation.get();
    a.m_ptStart = CPoint2i(1200, 1200);
    for (int n = 1; n <= 10; ++n) {
      if (c && c->missing.count(n)) continue;
      CDivision* d = m_f.AddDivision(0, n, CPoint2i(100 + 10 * n, 100), 0, 1);
      d->m_bWithdrawn = c && c->destroyed.count(n);
      m_div[n] = d;
    }
    if (c) {
      a.m_nTemperament = c->temperament;
      a.m_nAILevel = c->aiLevel;
    }
  }

  // Where and how the row sends its division, worked out from the row on this layout.
  static void ExpectOrderOf(const CDivision* d, const SExpected& e, const std::string& where) {
    const CPoint2i slot = CPoint2i(1200, 1200) + SlotOffset(e.div);
    const CPoint2i target(slot.m_nX + e.fwd, slot.m_nY + e.side);
    CPoint2i on;
    on.SetFromPolar(COrientation(360, 90 + e.heading), e.nearDistance, true);
    const CPoint2i expected = target + on;
    // The layout keeps every target clear of the clamps of the field edge.
    ASSERT_TRUE(expected.m_nX >= 200 && expected.m_nX <= 2200 && expected.m_nY >= 200 &&
                expected.m_nY <= 2200)
        << where;
    EXPECT_EQ(d->m_Order.GetTargetPoint(), expected) << where;
    EXPECT_EQ(d->m_Order.GetType(), e.type) << where;
    const int facing = (COrientation(360, e.heading).GetDirectionIndex(8, true) * 45 + 90) % 360;
    EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), static_cast<float>(facing)) << where;
  }

  void ExpectOrders(const SCase& c) {
    std::set<int> ordered;
    for (const SExpected& e : c.orders) {
      const std::string where = c.name + ": division " + std::to_string(e.div);
      ASSERT_TRUE(m_div[e.div]) << where;
      ordered.insert(e.div);
      ExpectOrderOf(m_div[e.div], e, where);
    }
    for (int n = 1; n <= 10; ++n)
      if (m_div[n] && !ordered.count(n)) {
        EXPECT_EQ(m_div[n]->m_Order.GetType(), -1) << c.name << ": division " << n;
      }
  }

  ArmyAIField m_f;
  CArmyFormationList m_list;
  std::unique_ptr<CArmyFormation> m_formation;
  CDivision* m_div[11] = {};
};

class ArmyPlanHoldTest : public ::testing::Test {
 protected:
  static void RunCases(const std::vector<SCase>& cases, void (CArmy::*body)()) {
    for (const SCase& c : cases) {
      HoldLayout t;
      t.Setup(c.plan, &c);
      (t.Army().*body)();
      t.ExpectOrders(c);
    }
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  HoldLayout m_l;
};

TEST_F(ArmyPlanHoldTest, LeftWingPlaysThePlanRows) {
  const std::vector<SCase> cases = {
      {"102", 102, {Adv(5, 0, 0, 200, 0, S), Adv(2, 0, 0, 300, 0, D)}},
      {"-999",
       -999,
       {Adv(2, 0, -300, 300, 0, S), Adv(5, 0, -300, 300, 0, S), Adv(9, 0, -300, 300, 0, S)}},
      {"-998 pair", -998, {Adv(5, 0, -200, 200, 6, D), Adv(9, 0, -300, 300, 6, A)}},
      {"-998 without 9", -998, {Adv(5, 0, -200, 200, 7, D)}, {9}},
      {"-998 without 5", -998, {Adv(9, 0, -300, 300, 7, D)}, {}, {5}},
      {"-997",
       -997,
       {Adv(2, 0, -400, 400, 0, S), Adv(5, 0, -300, 300, 7, D), Adv(9, 0, -150, 200, 0, D)}},
      {"-996",
       -996,
       {Adv(2, -500, -400, 400, 1, S), Adv(5, -400, -300, 300, 1, D),
        Adv(9, 300, -150, 200, 7, D)}},
      {"-995 low",
       -995,
       {Adv(2, 0, -200, 200, 0, D), Adv(5, -200, -200, 200, 0, D), Adv(9, 200, -200, 200, 0, D)}},
      // No enemy in the strip: the Intercept row falls back to its Advance.
      {"-995 high",
       -995,
       {Adv(5, -200, -300, 300, 7, D), Adv(2, 0, -200, 200, 0, D), Adv(9, 200, -200, 200, 0, D)},
       {},
       {},
       1,
       2},
      {"-994 pair", -994, {Adv(5, 0, 0, 200, 6, S), Adv(9, 200, -50, 300, 0, D)}},
      {"-994 without 9", -994, {Adv(5, -100, -100, 200, 7, D)}, {9}},
      {"-994 without 5", -994, {Adv(9, 300, 150, 300, 7, D)}, {5}},
      {"-993",
       -993,
       {Adv(2, -300, -50, 200, 1, A), Adv(5, -400, -200, 200, 1, A), Adv(9, 100, -200, 200, 0, A)}},
      {"-992 level 1", -992, {Adv(5, 200, -300, 300, 1, D), Adv(9, 100, -300, 300, 1, A)}},
      {"-992 level 2",
       -992,
       {Adv(5, -200, -300, 300, 7, D), Adv(9, -100, -300, 300, 7, A)},
       {},
       {},
       1,
       2},
      {"-991",
       -991,
       {Adv(2, 0, -800, 300, 0, A), Adv(5, 0, -700, 300, 0, A), Adv(9, 0, -700, 300, 0, A)}},
      {"-989",
       -989,
       {Eng(9, 0, -200, 200, 0, A), Eng(2, 0, -200, 200, 0, S), Eng(5, 0, -200, 200, 0, S)}},
      {"-988", -988, {Adv(5, 0, -200, 200, 0, S), Adv(9, -50, 0, 450, 0, D)}},
      {"-987 temperament 1",
       -987,
       {Adv(2, 0, -300, 300, 0, S), Adv(5, 0, -300, 300, 0, D), Adv(9, 0, -300, 300, 0, A)}},
      {"-987 temperament 2",
       -987,
       {Adv(2, 0, -300, 300, 0, S), Eng(5, 0, -300, 300, 0, D), Eng(9, 0, -300, 300, 0, A)},
       {},
       {},
       2},
      {"-987 temperament 3", -987, {}, {}, {}, 3},
      {"-987 temperament 5", -987, {}, {}, {}, 5},
      {"-986 temperament 1", -986, {Adv(2, -100, -200, 200, 1, A), Adv(9, 0, -300, 300, 1, A)}},
      {"-986 temperament 4",
       -986,
       {Eng(2, 0, -200, 200, 1, A), Eng(9, 0, -300, 300, 1, A)},
       {},
       {},
       4},
      {"-985", -985, {Adv(5, 200, -200, 200, 7, S), Adv(9, 0, -200, 200, 0, D)}},
      {"-985 without 5", -985, {Adv(9, 0, -200, 200, 0, D)}, {5}},
      {"-985 without 5 and 9", -985, {Adv(2, 150, -150, 150, 7, D)}, {5}, {9}},
      {"-984",
       -984,
       {Adv(5, -200, -200, 200, 2, S), Adv(2, -150, -150, 150, 0, S),
        Adv(9, 100, -200, 200, 0, A)}},
      {"-984 without 5", -984, {Adv(2, -150, -150, 150, 0, S), Adv(9, 100, -200, 200, 0, A)}, {5}},
      {"-984 without 5 and 2", -984, {Adv(9, 300, -100, 300, 0, A)}, {5, 2}},
      // Plans the wings have no rows for.
      {"103", 103, {}},
      {"-990", -990, {}},
      {"-983", -983, {}},
      {"8", 8, {}},
  };
  RunCases(cases, &CArmy::GenericTacticB1);
}

TEST_F(ArmyPlanHoldTest, RightWingPlaysThePlanRows) {
  const std::vector<SCase> cases = {
      {"102", 102, {Adv(6, 0, 0, 200, 0, S), Adv(10, 0, 0, 300, 0, D)}},
      {"-999",
       -999,
       {Adv(3, 0, -300, 300, 0, S), Adv(6, 0, -300, 300, 0, S), Adv(10, 0, -300, 300, 0, S)}},
      {"-998 pair", -998, {Adv(6, 0, -200, 200, 2, D), Adv(10, 0, -300, 300, 2, A)}},
      {"-998 without 10", -998, {Adv(6, 0, -200, 200, 1, D)}, {10}},
      {"-998 without 6", -998, {Adv(10, 0, -300, 300, 1, D)}, {6}},
      {"-997",
       -997,
       {Adv(3, 0, -400, 400, 0, S), Adv(6, 0, -300, 300, 7, D), Adv(10, 0, -150, 200, 0, D)}},
      {"-996",
       -996,
       {Adv(3, 500, -400, 400, 7, S), Adv(6, 400, -300, 300, 7, D),
        Adv(10, -300, -150, 200, 1, D)}},
      {"-995 low",
       -995,
       {Adv(3, 0, -200, 200, 0, D), Adv(6, -200, -200, 200, 0, D), Adv(10, 200, -200, 200, 0, D)}},
      {"-995 high",
       -995,
       {Adv(6, -200, -300, 300, 7, D), Adv(3, 0, -200, 200, 0, D), Adv(10, -100, -300, 300, 7, A)},
       {},
       {},
       1,
       3},
      {"-994 pair", -994, {Adv(6, 0, 0, 200, 2, S), Adv(10, -200, -50, 300, 0, D)}},
      {"-994 without 10", -994, {Adv(6, 100, -100, 200, 1, D)}, {}, {10}},
      {"-994 without 6", -994, {Adv(10, -300, 150, 300, 1, D)}, {6}},
      {"-993",
       -993,
       {Adv(3, 300, -50, 300, 7, A), Adv(6, 400, -300, 300, 7, A), Adv(10, -100, -150, 200, 1, A)}},
      {"-992 level 1", -992, {Eng(6, -200, -300, 300, 7, D), Eng(10, -100, -300, 300, 7, A)}},
      {"-992 level 2",
       -992,
       {Adv(6, -200, -300, 300, 7, D), Adv(10, -100, -300, 300, 7, A)},
       {},
       {},
       1,
       2},
      {"-991",
       -991,
       {Adv(3, 0, -800, 300, 0, A), Adv(6, 0, -700, 300, 0, A), Adv(10, 0, -700, 300, 0, A)}},
      {"-989",
       -989,
       {Eng(10, 0, -200, 200, 0, A), Eng(3, 0, -200, 200, 0, S), Eng(6, 0, -200, 200, 0, S)}},
      {"-988", -988, {Adv(6, 0, -200, 200, 0, S), Adv(10, 50, 0, 450, 0, D)}},
      {"-987 temperament 1",
       -987,
       {Adv(3, 0, -300, 300, 0, S), Adv(6, 0, -300, 300, 0, D), Adv(10, 0, -300, 300, 0, A)}},
      // Unlike the left wing, the right wing also acts at temperament 3 and above.
      {"-987 temperament 4",
       -987,
       {Adv(3, 0, -300, 300, 0, S), Eng(6, 0, -300, 300, 0, D), Eng(10, 0, -300, 300, 0, A)},
       {},
       {},
       4},
      {"-986 temperament 1", -986, {Adv(3, 100, 200, 200, 7, S), Adv(10, 0, 300, 300, 7, D)}},
      {"-986 temperament 2",
       -986,
       {Eng(3, 100, 200, 200, 7, S), Eng(10, 0, 300, 300, 7, D)},
       {},
       {},
       2},
      {"-985", -985, {Adv(6, -200, -200, 200, 1, S), Adv(10, 0, -200, 200, 0, D)}},
      {"-985 without 6 and 10", -985, {Adv(3, -150, -150, 150, 1, D)}, {6, 10}},
      {"-984",
       -984,
       {Adv(6, 200, -200, 200, 2, S), Adv(3, 150, -150, 150, 0, S),
        Adv(10, -100, -200, 200, 0, A)}},
      {"-984 without 6", -984, {Adv(3, 150, -150, 150, 0, S), Adv(10, -100, -200, 200, 0, A)}, {6}},
      {"-984 without 6 and 3", -984, {Adv(10, -300, -100, 300, 0, A)}, {6}, {3}},
      {"103", 103, {}},
      {"-990", -990, {}},
  };
  RunCases(cases, &CArmy::GenericTacticB3);
}

TEST_F(ArmyPlanHoldTest, CentrePlaysThePlanRows) {
  const std::vector<SCase> cases = {
      // Every division from 1 to 10 but 7; 1 and 4 advance attacking (near distance 100).
      {"103",
       103,
       {Eng(2, 0, -200, 200, 0, D), Eng(5, 0, -200, 200, 0, D), Eng(3, 0, -200, 200, 0, D),
        Att(1, 0, 0, 100, 0, D), Eng(6, 0, -200, 200, 0, A), Att(4, 0, -200, 100, 0, D),
        Eng(9, 0, -200, 200, 0, A), Eng(10, 0, -200, 200, 0, A), Eng(8, 0, -200, 200, 0, A)}},
      {"102",
       102,
       {Adv(1, 0, -200, 200, 0, S), Adv(8, 0, -200, 200, 0, D), Adv(4, 0, -200, 200, 0, D)}},
      {"-999",
       -999,
       {Adv(1, 0, -300, 300, 0, S), Adv(4, 0, -300, 300, 0, S), Adv(8, 0, -300, 300, 0, S)}},
      {"-998",
       -998,
       {Adv(1, 0, -300, 300, 0, A), Adv(4, 0, -300, 300, 0, A), Adv(8, 0, -300, 300, 0, A)}},
      {"-997",
       -997,
       {Adv(1, 0, -600, 400, 0, D), Adv(8, 0, -100, 300, 0, D), Adv(4, 0, -400, 300, 0, D)}},
      {"-996", -996, {Adv(1, 0, -400, 400, 0, D), Adv(8, 0, -400, 400, 0, D)}},
      {"-996 without 1", -996, {Adv(8, 0, -400, 400, 0, D)}, {1}},
      {"-996 without 1 and 8", -996, {Adv(4, 0, -400, 400, 0, D)}, {1}, {8}},
      {"-995",
       -995,
       {Adv(1, 0, -300, 300, 0, D), Adv(4, -200, -300, 300, 0, D), Adv(8, 200, -300, 300, 0, D)},
       {},
       {},
       1,
       3},
      {"-994",
       -994,
       {Adv(1, 0, -300, 300, 0, S), Adv(4, 0, -300, 300, 0, D), Adv(8, 0, -300, 300, 0, A)}},
      {"-993", -993, {Adv(8, 0, -200, 200, 0, D), Adv(4, 0, -200, 200, 0, D)}},
      {"-993 without 4", -993, {Adv(8, 0, -200, 200, 0, D), Adv(1, 0, -400, 400, 0, D)}, {4}},
      {"-993 without 8", -993, {Adv(4, 0, -200, 200, 0, D), Adv(1, 0, -400, 400, 0, D)}, {}, {8}},
      {"-991",
       -991,
       {Adv(1, 0, -800, 300, 0, A), Adv(4, 0, -700, 300, 0, A), Adv(8, 0, -700, 300, 0, A)}},
      {"-989",
       -989,
       {Adv(1, 0, -300, 300, 0, S), Adv(4, 0, -300, 300, 0, S), Adv(8, 0, -300, 300, 0, S)}},
      {"-988",
       -988,
       {Adv(1, 0, -600, 400, 0, D), Adv(8, 0, -100, 400, 0, D), Adv(4, 0, -100, 400, 0, D),
        Adv(2, 50, -250, 200, 0, A), Adv(3, -50, -250, 200, 0, A)}},
      {"-987 temperament 1",
       -987,
       {Adv(1, 0, -300, 300, 0, S), Adv(4, 0, -300, 300, 0, D), Adv(8, 0, -300, 300, 0, A)}},
      {"-987 temperament 5",
       -987,
       {Adv(1, 0, -300, 300, 0, S), Eng(4, 0, -100, 100, 0, D), Eng(8, 0, -100, 100, 0, A)},
       {},
       {},
       5},
      {"-986",
       -986,
       {Adv(1, 0, -400, 200, 0, 8), Adv(8, -250, 0, 200, 6, D), Adv(4, 250, 0, 200, 2, D)}},
      {"-985", -985, {Adv(8, 0, -300, 300, 0, D)}},
      {"-984", -984, {Adv(1, 0, -300, 300, 0, D)}},
      // The front-row rule of -992: the wing fronts close in; the centre front steps forward on
      // the side a wing front is missing, division 4 standing in for a missing 1.
      {"-992 both fronts",
       -992,
       {Adv(3, -300, 0, 300, 2, S), Adv(2, 300, 0, 300, 6, S), Adv(8, 0, -300, 300, 0, D)}},
      {"-992 without 2",
       -992,
       {Adv(3, -300, 0, 300, 2, S), Adv(1, 0, -300, 300, 6, S), Adv(8, 0, -300, 300, 0, D)},
       {2}},
      {"-992 without 3",
       -992,
       {Adv(2, 300, 0, 300, 6, S), Adv(1, 0, -300, 300, 2, S), Adv(8, 0, -300, 300, 0, D)},
       {},
       {3}},
      {"-992 without 2 and 3",
       -992,
       {Adv(1, 0, -300, 300, 0, S), Adv(8, 0, -300, 300, 0, D)},
       {2, 3}},
      {"-992 without 1 and 2",
       -992,
       {Adv(3, -300, 0, 300, 2, S), Adv(4, 0, -300, 300, 0, D), Adv(8, 0, -300, 300, 0, D)},
       {1, 2}},
      {"-992 without 1 and 3",
       -992,
       {Adv(2, 300, 0, 300, 6, S), Adv(4, 0, -300, 300, 0, D), Adv(8, 0, -300, 300, 0, D)},
       {1},
       {3}},
      {"-992 without 1, 2 and 3",
       -992,
       {Adv(4, 0, -300, 300, 0, D), Adv(8, 0, -300, 300, 0, D)},
       {1, 2, 3}},
      {"-992 without 1 and 8",
       -992,
       {Adv(3, -300, 0, 300, 2, S), Adv(2, 300, 0, 300, 6, S)},
       {1, 8}},
      {"-990", -990, {}},
      {"-983", -983, {}},
  };
  RunCases(cases, &CArmy::GenericTacticB2);
}

// In -992 the side in which the centre front heeds enemies follows the missing wing front: with
// division 2 gone it heeds enemies south of its target (side mode 0), with 3 gone those north
// (2), with both gone those west or north (1). An enemy 1000 south of the target is approached
// (the division stops 300 toward it) only in side mode 0; otherwise the division marches on.
TEST_F(ArmyPlanHoldTest, CentreFrontSideModeFollowsTheMissingWingFront) {
  const struct {
    std::set<int> missing;
    int div;
    CPoint2i target;  // slot point + (0, -300) turned
    CPoint2i expected;
  } cases[] = {
      {{2}, 1, {1100, 1200}, {1100, 1500}},    {{3}, 1, {1100, 1200}, {800, 1200}},
      {{2, 3}, 1, {1100, 1200}, {1400, 1200}}, {{1, 2}, 4, {900, 1200}, {900, 1500}},
      {{1, 3}, 4, {900, 1200}, {1200, 1200}},  {{1, 2, 3}, 4, {900, 1200}, {1200, 1200}},
  };
  for (const auto& c : cases) {
    SCase setup{"", -992, {}};
    setup.missing = c.missing;
    HoldLayout t;
    t.Setup(-992, &setup);
    t.m_f.AddDivision(1, 1, CPoint2i(c.target.m_nX, 2200), 0, 1);
    t.Army().GenericTacticB2();
    EXPECT_EQ(t.m_div[c.div]->m_Order.GetTargetPoint(), c.expected)
        << c.div << " " << c.expected.m_nX;
  }
}

TEST_F(ArmyPlanHoldTest, RowsFollowTheFormationWhenItMovesOrTurns) {
  m_l.Setup(-999);
  m_l.Army().m_ptAdvanceOffset = CPoint2i(150, -60);
  m_l.Army().GenericTacticB2();
  // Slot (1400, 1200) moved by the advance offset, 300 back along x, 300 on east.
  EXPECT_EQ(m_l.m_div[1]->m_Order.GetTargetPoint(), CPoint2i(1550, 1140));

  // Facing north the formation's east-based slots turn a quarter to the left: the front slot
  // (200, 0) stands at (0, -200) from the start. A north-facing army turns (sideways, forward)
  // into (x + sideways, y + forward), and the division marches on 300 to the north.
  ArmyAIField north(0.0f, 180.0f);
  CArmyFormation formation(-999);
  formation.m_nParam3 = 1;
  formation.SetSlotPosition(1, HoldLayout::SlotOffset(1));
  CArmyFormationList list;
  list.Add(&formation);
  CArmy& a = north.Army(0);
  a.m_nAITickCount = 8;
  a.m_pArmyFormationList = &list;
  a.m_pArmyFormation = &formation;
  a.m_ptStart = CPoint2i(1200, 1200);
  CDivision* d = north.AddDivision(0, 1, CPoint2i(100, 100), 0, 1);
  a.GenericTacticB2();
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(1200, 400));
  EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), 0.0f);
}

TEST_F(ArmyPlanHoldTest, ArmyOrderedDivisionsStillTakeTheirRowsButNoneWithoutAFormation) {
  m_l.Setup(-991);
  m_l.m_div[2]->m_bOrderedByArmy = true;
  m_l.Army().m_pArmyFormation = nullptr;
  m_l.Army().GenericTacticB1();
  for (int n : {2, 5, 9}) EXPECT_EQ(m_l.m_div[n]->m_Order.GetType(), -1) << n;
  m_l.Army().m_pArmyFormation = m_l.m_formation.get();
  m_l.Army().GenericTacticB1();
  HoldLayout::ExpectOrderOf(m_l.m_div[2], Adv(2, 0, -800, 300, 0, A), "army-ordered division 2");
}

// The wings' intercept: an enemy division deep in the wing's strip is cached and met; the
// fallback Advance runs only while the strip holds none.
TEST_F(ArmyPlanHoldTest, WingsCacheTheirInterceptTargetAndFallBackWithoutOne) {
  struct {
    void (CArmy::*body)();
    int cacheEntry;
    int otherEntry;
    int middle;  // the division of the Intercept row
    CPoint2i intruder;
    CPoint2i elsewhere;  // in the other wing's strip, far from every target
    CPoint2i fallback;   // the fallback Advance's point
  } wings[] = {
      {&CArmy::GenericTacticB1, 2, 1, 5, {500, 300}, {2300, 2300}, {900, 300}},
      {&CArmy::GenericTacticB3, 1, 2, 6, {500, 2100}, {2300, 100}, {900, 1100}},
  };
  for (const auto& w : wings) {
    for (int plan : {-995, -992}) {
      const std::string where = std::to_string(w.middle) + " in " + std::to_string(plan);
      SCase c{"", plan, {}};
      c.aiLevel = 2;
      HoldLayout t;
      t.Setup(plan, &c);
      CArmy& a = t.Army();
      // Nothing in the wing's strip: fallback, and nothing cached.
      CDivision* enemy = t.m_f.AddDivision(1, 4, w.elsewhere, 0, 1);
      (a.*w.body)();
      EXPECT_EQ(a.m_apInterceptTargets[w.cacheEntry], nullptr) << where;
      HoldLayout::ExpectOrderOf(t.m_div[w.middle], Adv(w.middle, -200, -300, 300, 7, D), where);
      EXPECT_EQ(t.m_div[w.middle]->m_Order.GetTargetPoint(), w.fallback) << where;

      // The enemy comes into the strip: the next call finds and keeps it, and the fallback
      // does not run.
      t.m_div[w.middle]->m_Order = COrder();
      enemy->m_ptPosition = w.intruder;
      (a.*w.body)();
      EXPECT_EQ(a.m_apInterceptTargets[w.cacheEntry], enemy) << where;
      EXPECT_EQ(a.m_apInterceptTargets[w.otherEntry], nullptr) << where;
      EXPECT_EQ(a.m_apInterceptTargets[0], nullptr) << where;
      // It stands in the wing's three rearmost columns: the row's division attacks it with the
      // row's intercept order type.
      EXPECT_EQ(t.m_div[w.middle]->m_Order.GetTargetPoint(), w.intruder) << where;
      EXPECT_EQ(t.m_div[w.middle]->m_Order.GetType(), plan == -995 ? D : A) << where;

      // Cached, it is not searched for again while it lives, even out of the strip; plan -992
      // and -995 share it.
      enemy->m_ptPosition = w.elsewhere;
      a.m_pArmyFormation->m_nFormationID = plan == -995 ? -992 : -995;
      (a.*w.body)();
      EXPECT_EQ(a.m_apInterceptTargets[w.cacheEntry], enemy) << where;

      // Once destroyed it is dropped; a new intruder is found.
      enemy->m_bWithdrawn = true;
      CDivision* next = t.m_f.AddDivision(1, 5, w.intruder, 0, 1);
      (a.*w.body)();
      EXPECT_EQ(a.m_apInterceptTargets[w.cacheEntry], next) << where;
    }
  }
}

// Orders leave only on every fourth AI tick; the intercept search happens on every call.
TEST_F(ArmyPlanHoldTest, OtherTicksOnlyRefreshTheInterceptTarget) {
  SCase c{"", -995, {}};
  c.aiLevel = 2;
  m_l.Setup(-995, &c);
  m_l.Army().m_nAITickCount = 5;
  CDivision* enemy = m_l.m_f.AddDivision(1, 4, {500, 300}, 0, 1);
  m_l.Army().GenericTacticB1();
  m_l.Army().GenericTacticB2();
  m_l.Army().GenericTacticB3();
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(m_l.m_div[n]->m_Order.GetType(), -1) << n;
  EXPECT_EQ(m_l.Army().m_apInterceptTargets[2], enemy);
}

}  // namespace
