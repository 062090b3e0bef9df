#include <gtest/gtest.h>

#include <vector>

#include "ScriptedPlanFixture.h"

namespace {

constexpr int kNone = -1;

// The own divisions of the stance cases, all at x 200 (so the groups keep the order in which
// they were filled), and one enemy division in each strip at x 2300: left (2300, 400), centre
// (2300, 1200), right (2300, 2000). With the start point at (0, 0) no slot point comes within
// 1600 of an enemy, so every slot move marches 800 past its slot point: a slot s with forward
// offset f is ordered to (max(f, 50) + 800, 100 + 200 s). Attackers go for their enemy's point
// kept 200 inside the field (x 2200).
struct SOwn {
  int nDiv;
  int y;
};
const SOwn kOwn[] = {{0, 1150}, {1, 1200}, {2, 500},  {3, 1300},  {4, 1050},  {5, 800},  {6, 2000},
                     {7, 300},  {8, 2100}, {9, 1650}, {10, 1850}, {11, 2300}, {12, 700}, {20, 400}};

// One battle of a case: the field, its own divisions by number.
class ScriptedBodyCase {
 public:
  void Build(bool bEnemies = true) {
    for (const SOwn& o : kOwn) m_own[o.nDiv] = m_p.Own(o.nDiv, 200, o.y);
    if (!bEnemies) return;
    m_p.Enemy(1, 2300, 1200);
    m_p.Enemy(2, 2300, 400);
    m_p.Enemy(3, 2300, 2000);
  }
  void Expect(const std::vector<SScriptedOrder>& expected, const char* what) {
    for (const SScriptedOrder& e : expected) {
      const CDivision* d = m_own[e.nDiv];
      EXPECT_EQ(d->m_Order.GetType(), e.nType) << what << ", division " << e.nDiv;
      if (e.nType == kNone) continue;
      EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(e.x, e.y)) << what << ", division " << e.nDiv;
    }
  }
  // Divisions 0, 7, 11 and 12 never get an order from a body.
  void ExpectUntouched(const char* what) {
    Expect({{0, kNone}, {7, kNone}, {11, kNone}, {12, kNone}}, what);
  }

  ScriptedPlanField m_p;
  CDivision* m_own[25] = {};
};

// Slot s, offset f, order type t: where the march of the slot move ends.
SScriptedOrder Slot(int nDiv, int s, int f, int t) {
  return {nDiv, t, (f > 50 ? f : 50) + 800, 100 + 200 * s};
}
SScriptedOrder Attack(int nDiv, int y) { return {nDiv, ORDER_ATTACK, 2200, y}; }

TEST(ScriptedPlanBodyTest, SharedBodyOrdersByStance) {
  // Worked out from the stance's attack group and target, then the strip picks of the target
  // assignment (each the free division nearest to that strip's enemy), then the slot table.
  struct {
    uint32_t dwStance;
    std::vector<SScriptedOrder> orders;
  } cases[] = {
      // Centre attack: 8, 4, 3, 5, 1 attack the centre enemy; right wing 6, 10, 9 and left wing
      // 20, 2 move forward of their slots.
      {ARMY_STANCE_ATTACK_CENTRE,
       {Attack(8, 1200), Attack(4, 1200), Attack(3, 1200), Attack(5, 1200), Attack(1, 1200),
        Slot(6, 6, 400, 128), Slot(10, 10, 200, 512), Slot(9, 10, 200, 512), Slot(20, 4, 400, 128),
        Slot(2, 5, 200, 128)}},
      // Left attack: 2, 5, 9 attack the left enemy; centre 1, 3, 4; right 6, 8 and 10, which as
      // the right wing's third gets no order; left 20.
      {ARMY_STANCE_ATTACK_LEFT,
       {Attack(2, 400),
        Attack(5, 400),
        Attack(9, 400),
        Slot(1, 8, 0, 128),
        Slot(3, 4, 0, 512),
        Slot(4, 5, 0, 512),
        Slot(6, 6, 0, 128),
        Slot(8, 10, 0, 512),
        {10, kNone, 0, 0},
        Slot(20, 2, 0, 128)}},
      {ARMY_STANCE_ATTACK_RIGHT,
       {Attack(3, 2000), Attack(6, 2000), Attack(10, 2000), Slot(1, 1, 0, 128), Slot(4, 4, 0, 512),
        Slot(5, 8, 0, 512), Slot(20, 2, 0, 128), Slot(2, 9, 0, 128), Slot(9, 9, 0, 128),
        Slot(8, 3, 0, 128)}},
      {ARMY_STANCE_PRESS_LEFT,
       {Attack(2, 400), Attack(8, 400), Attack(9, 400), Attack(5, 400), Attack(4, 400),
        Slot(1, 1, 700, 128), Slot(3, 4, 500, 512), Slot(10, 5, 300, 512), Slot(6, 6, 0, 128),
        Slot(20, 10, 0, 512)}},
      {ARMY_STANCE_PRESS_RIGHT,
       {Attack(3, 2000), Attack(6, 2000), Attack(10, 2000), Attack(1, 2000), Attack(4, 2000),
        Slot(5, 1, 700, 128), Slot(9, 1, 500, 512), Slot(2, 8, 300, 512), Slot(20, 4, 0, 128),
        Slot(8, 5, 0, 128)}},
      // Defending with no enemy in the own half: no target, every free division is paired.
      {ARMY_STANCE_DEFEND,
       {Slot(1, 4, 0, 128), Slot(3, 1, 0, 512), Slot(4, 4, 0, 512), Slot(9, 4, 0, 512),
        Slot(6, 6, 0, 128), Slot(8, 10, 0, 512), Slot(10, 3, 0, 512), Slot(20, 9, 0, 128),
        Slot(2, 5, 0, 512), Slot(5, 2, 0, 512)}},
      // No stance yet: no strip group; every free division attacks the enemy nearest to the
      // grid's centre, and none is placed.
      {ARMY_STANCE_NONE,
       {Attack(1, 1200), Attack(2, 1200), Attack(3, 1200), Attack(4, 1200), Attack(5, 1200),
        Attack(6, 1200), Attack(8, 1200), Attack(9, 1200), Attack(10, 1200), Attack(20, 1200)}},
  };
  for (const auto& c : cases) {
    ScriptedBodyCase t;
    t.Build();
    t.m_p.A().m_dwStance = c.dwStance;
    t.m_p.A().ScriptedFormationPlan();
    const std::string what = "stance " + std::to_string(c.dwStance);
    t.Expect(c.orders, what.c_str());
    t.ExpectUntouched(what.c_str());
  }
}

TEST(ScriptedPlanBodyTest, DefendingWithoutEnemiesPlacesTheLeftOversBehindTheirSlots) {
  ScriptedBodyCase t;
  // Nothing to pair or attack: the free divisions form the attack group, which (ordered by
  // ascending y) takes slots 8, 6, 4 at 300 behind and slot 8 at 500 behind, ready to attack.
  // The start point 600 east keeps the offsets apart.
  t.Build(false);
  t.m_p.A().m_ptStart = CPoint2i(600, 0);
  t.m_p.A().m_dwStance = ARMY_STANCE_DEFEND;
  t.m_p.A().ScriptedFormationPlan();
  auto at = [](int nDiv, int s, int f) {
    return SScriptedOrder{nDiv, ORDER_ATTACK, 600 + f + 800, 100 + 200 * s};
  };
  // y order: 20 (400), 2 (500), 5 (800), 4 (1050), 1 (1200), 3 (1300), 9, 10, 6, 8.
  t.Expect({at(20, 8, -300), at(2, 6, -300), at(5, 4, -300), at(4, 8, -500), at(1, 8, -500),
            at(8, 8, -500)},
           "defend");
  t.ExpectUntouched("defend");
}

TEST(ScriptedPlanBodyTest, ALoneAttackerTakesTheNearestFreeDivisionAlong) {
  ScriptedBodyCase t;
  // Centre attack with 8, 4, 3, 5 and 1 lost: division 20 (y 1250), nearest to the centre
  // enemy, joins the attack before the strips are filled.
  t.Build();
  for (int n : {1, 3, 4, 5, 8}) t.m_own[n]->m_bWithdrawn = true;
  t.m_own[20]->m_ptPosition = CPoint2i(200, 1250);
  t.m_p.A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  t.m_p.A().ScriptedFormationPlan();
  t.Expect({Attack(20, 1200), {1, kNone, 0, 0}}, "lone attacker");
}

TEST(ScriptedPlanBodyTest, TheAttackGroupChargesOnlyWithin800OfTheEnemyFlag) {
  // No stance: division 1 alone is the attack group, its centre its own point (1000, 1200).
  for (int flagX : {1799, 1800}) {
    ScriptedPlanField p;
    CDivision* d = p.Own(1, 1000, 1200);
    p.Enemy(1, 2300, 1200);
    ASSERT_NE(p.E().CreateArmyFlag(7, 0, CPoint2i(flagX, 1200)), nullptr);
    p.A().ScriptedFormationPlan();
    if (flagX == 1799) {
      // Toward the flag (the main target), scattered by up to 50, held for 50 steps.
      EXPECT_EQ(d->m_Order.GetType(), ORDER_CHARGE);
      EXPECT_EQ(d->m_nHoldTime, 50);
      EXPECT_LE(std::abs(d->m_Order.GetTargetPoint().m_nX - flagX), 50);
    } else {
      EXPECT_EQ(d->m_Order.GetType(), ORDER_ATTACK);
      EXPECT_EQ(d->m_nHoldTime, 100);
      EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(2200, 1200));
    }
  }
}

TEST(ScriptedPlanBodyTest, Body819PlacesEveryAttackingStanceByOneTable) {
  ScriptedBodyCase t;
  // The centre attack of the shared case: the right wing 6, 10, 9 goes to slots 6, 10, 3 and
  // the left wing 20, 2 to slots 2, 9, none of them forward of the slot.
  t.Build();
  t.m_p.A().m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
  t.m_p.A().ScriptedFormationPlan819();
  t.Expect({Attack(8, 1200), Attack(1, 1200), Slot(6, 6, 0, 128), Slot(10, 10, 0, 512),
            Slot(9, 3, 0, 512), Slot(20, 2, 0, 128), Slot(2, 9, 0, 512)},
           "819");
  t.ExpectUntouched("819");
}

TEST(ScriptedPlanBodyTest, Body824ChargesAttackersCloseToTheirEnemy) {
  // Left attack on the enemy at (2000, 400): 2 (type 2) stands 1000 from it, 5 stands 799 and
  // 9 stands 800 away. The shared body attacks with all three.
  struct {
    int nTemperament;
    bool b824;
    int type2, type5, type9;
  } cases[] = {
      {3, true, ORDER_CHARGE, ORDER_CHARGE, ORDER_ATTACK},
      {2, true, ORDER_ATTACK, ORDER_CHARGE, ORDER_ATTACK},
      {5, false, ORDER_ATTACK, ORDER_ATTACK, ORDER_ATTACK},
  };
  for (const auto& c : cases) {
    ScriptedPlanField p;
    CDivision* d2 = p.Own(2, 1000, 400, 2);
    CDivision* d5 = p.Own(5, 1201, 400);
    CDivision* d9 = p.Own(9, 1200, 400);
    p.Enemy(1, 2000, 400);
    p.A().m_dwStance = ARMY_STANCE_ATTACK_LEFT;
    p.A().m_nTemperament = c.nTemperament;
    if (c.b824)
      p.A().ScriptedFormationPlan824();
    else
      p.A().ScriptedFormationPlan();
    EXPECT_EQ(d2->m_Order.GetType(), c.type2) << c.nTemperament;
    EXPECT_EQ(d5->m_Order.GetType(), c.type5) << c.nTemperament;
    EXPECT_EQ(d9->m_Order.GetType(), c.type9) << c.nTemperament;
    for (const CDivision* d : {d2, d5, d9})
      EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(2000, 400));
  }
}

}  // namespace
