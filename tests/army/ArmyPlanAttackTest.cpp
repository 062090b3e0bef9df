#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "ArmyAIFixture.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"

namespace {

// Army 0 faces east from (500, 600), its formation anchor moved by (100, 50). Every formation
// has slot n at (0, 100 n) and base direction east, so the slot point of division n is
// (600, 650 + 100 n); a row's (sideways, forward) offset adds (forward, sideways). Divisions 1 to
// 10 stand at (700, 670 + 100 n), away from every target; there is no enemy, so the movers
// march on past the row's point by their near distance along the row's facing.
class AttackScene {
 public:
  // The divisions of the numbers given as missing are not made.
  explicit AttackScene(std::initializer_list<int> missing = {}) {
    A().m_pArmyFormationList = &m_list;
    A().m_ptStart = CPoint2i(500, 600);
    A().m_ptAdvanceOffset = CPoint2i(100, 50);
    for (int n = 1; n <= 10; ++n)
      if (std::find(missing.begin(), missing.end(), n) == missing.end())
        m_div[n] = m_f.AddDivision(0, n, {700, 670 + 100 * n}, 0, 1);
  }
  ~AttackScene() { m_list.Clear(true); }
  AttackScene(const AttackScene&) = delete;
  AttackScene& operator=(const AttackScene&) = delete;

  CArmy& A() { return m_f.Army(0); }
  // A formation of the list: stage, base link and kind bits.
  CArmyFormation* AddFormation(int id, int stage = 0, int link = -1, uint32_t kind = 0) {
    auto* f = new CArmyFormation(id);
    f->m_bCustom = static_cast<uint8_t>(stage);
    f->m_nLinkedFromID = link;
    f->m_dwOrderTypes = kind;
    f->m_nParam3 = 1;
    for (int s = 0; s < 12; ++s) f->SetSlotPosition(s, CPoint2i(0, 100 * s));
    m_list.Add(f);
    return f;
  }
  void UsePlan(int id) { A().m_pArmyFormation = AddFormation(id); }
  void ClearOrders() {
    for (CDivision* d : m_div) {
      if (!d) continue;
      d->m_Order = COrder();
      d->m_dwOrderFlags = 0;
    }
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ArmyAIField m_f;
  CArmyFormationList m_list;
  CDivision* m_div[11] = {};
};

struct SExpectedOrder {
  int nDivision;
  int nType;
  CPoint2i ptTarget;
  float fHeading;
};

struct SPlanCase {
  int nPlan;
  std::vector<SExpectedOrder> orders;  // the divisions not named get no order
};

enum class EBody { Right, Left, Centre };

void RunBody(CArmy& army, EBody body) {
  switch (body) {
    case EBody::Right:
      army.GenericTacticA1();
      break;
    case EBody::Left:
      army.GenericTacticA2();
      break;
    case EBody::Centre:
      army.GenericTacticA3();
      break;
  }
}

void CheckPlanCases(EBody body, const std::vector<SPlanCase>& cases) {
  for (const SPlanCase& c : cases) {
    AttackScene f;
    f.UsePlan(c.nPlan);
    RunBody(f.A(), body);
    for (int n = 1; n <= 10; ++n) {
      const CDivision* d = f.m_div[n];
      const SExpectedOrder* e = nullptr;
      for (const SExpectedOrder& o : c.orders)
        if (o.nDivision == n) e = &o;
      if (!e) {
        EXPECT_EQ(d->m_Order.GetType(), -1) << "plan " << c.nPlan << " division " << n;
        continue;
      }
      EXPECT_EQ(d->m_Order.GetType(), e->nType) << "plan " << c.nPlan << " division " << n;
      EXPECT_EQ(d->m_Order.GetTargetPoint(), e->ptTarget)
          << "plan " << c.nPlan << " division " << n << ": " << d->m_Order.GetTargetPoint().m_nX
          << "," << d->m_Order.GetTargetPoint().m_nY;
      EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), e->fHeading)
          << "plan " << c.nPlan << " division " << n;
      EXPECT_EQ(d->m_dwOrderFlags, DIV_FLAG_HOLD) << "plan " << c.nPlan << " division " << n;
    }
  }
}

TEST(ArmyPlanAttackRows, RightWingOrdersByPlan) {
  CheckPlanCases(
      EBody::Right,
      {
          // Advance 600 ahead, then 300 on eastward.
          {-999,
           {{3, ORDER_ATTACK, {1500, 950}, 90.0f},
            {6, ORDER_ATTACK, {1500, 1250}, 90.0f},
            {10, ORDER_ATTACK, {1500, 1650}, 90.0f}}},
          // Engage with the heading 7 degrees right of the army's: 300 along 97 degrees is
          // (298, 37); the order faces the nearest eighth (east). Division 6 charges (fit, within
          // 1200 of its point).
          {-995,
           {{3, ORDER_ATTACK, {1098, 1087}, 90.0f},
            {6, ORDER_CHARGE, {1598, 1487}, 90.0f},
            {10, ORDER_ATTACK, {1798, 1787}, 90.0f}}},
          // No row for division 3; division 6 in defence; division 10 turned to index 7 (north).
          {-994, {{6, ORDER_DEFENSE, {1400, 1350}, 90.0f}, {10, ORDER_ATTACK, {1400, 1550}, 0.0f}}},
          // Division 1 of the centre too; division 10 advances where the others engage.
          {-991,
           {{1, ORDER_ATTACK, {1300, 1050}, 90.0f},
            {3, ORDER_ATTACK, {1300, 1250}, 90.0f},
            {6, ORDER_ATTACK, {1300, 1250}, 90.0f},
            {10, ORDER_ATTACK, {1300, 1650}, 90.0f}}},
          // Behind the slots; division 10 ahead at heading 2 (200 along 92 degrees: (200, 7)).
          {-984,
           {{3, ORDER_ATTACK, {600, 1050}, 90.0f},
            {6, ORDER_ATTACK, {600, 1250}, 90.0f},
            {10, ORDER_ATTACK, {1700, 1757}, 90.0f}}},
          {102, {{6, ORDER_DEFENSE, {1200, 1050}, 0.0f}, {3, ORDER_ATTACK, {1400, 650}, 0.0f}}},
          {-990, {}},
          {101, {}},
          {-1000, {}},
      });
}

TEST(ArmyPlanAttackRows, LeftWingOrdersByPlan) {
  CheckPlanCases(
      EBody::Left,
      {
          // Side mode 1 and facing index 0 on all three rows.
          {-997,
           {{2, ORDER_ATTACK, {1200, 650}, 90.0f},
            {5, ORDER_ATTACK, {1600, 900}, 90.0f},
            {9, ORDER_ATTACK, {1800, 1450}, 90.0f}}},
          // Facing indexes 0, 1 (south) and 2 (west).
          {-996,
           {{2, ORDER_ATTACK, {1000, 750}, 90.0f},
            {5, ORDER_ATTACK, {1300, 1250}, 180.0f},
            {9, ORDER_ATTACK, {1200, 1450}, 270.0f}}},
          // Division 1 from the left (-300); division 2 pulled right (+300) like the right
          // wing's division 3; division 9 engages.
          {-991,
           {{1, ORDER_ATTACK, {1300, 450}, 90.0f},
            {2, ORDER_ATTACK, {1300, 1150}, 90.0f},
            {5, ORDER_ATTACK, {1300, 1150}, 90.0f},
            {9, ORDER_ATTACK, {1300, 1550}, 90.0f}}},
          // Heading 1: 200 along 91 degrees is (200, 3), 300 is (300, 5).
          {-988, {{5, ORDER_ATTACK, {1500, 853}, 90.0f}, {9, ORDER_ATTACK, {1800, 1155}, 90.0f}}},
          {102,
           {{5, ORDER_DEFENSE, {1200, 1350}, 180.0f}, {9, ORDER_ATTACK, {1400, 1850}, 180.0f}}},
          {-990, {}},
      });
}

TEST(ArmyPlanAttackRows, CentreOrdersByPlan) {
  CheckPlanCases(
      EBody::Centre,
      {
          {-995,
           {{1, ORDER_DEFENSE, {1400, 750}, 90.0f},
            {4, ORDER_CHARGE, {1600, 850}, 90.0f},
            {8, ORDER_DEFENSE, {1800, 1650}, 90.0f}}},
          // Side modes 1, 0 and 2 with facing indexes 0, 7 (north) and 1 (south).
          {-984,
           {{1, ORDER_ATTACK, {1300, 750}, 90.0f},
            {4, ORDER_ATTACK, {1100, 850}, 0.0f},
            {8, ORDER_ATTACK, {1100, 1650}, 180.0f}}},
          // The wings' inner divisions pulled toward the middle.
          {-991,
           {{1, ORDER_ATTACK, {1300, 750}, 90.0f},
            {4, ORDER_ATTACK, {1300, 1050}, 90.0f},
            {8, ORDER_ATTACK, {1300, 1450}, 90.0f},
            {2, ORDER_ATTACK, {1300, 1150}, 90.0f},
            {3, ORDER_ATTACK, {1300, 650}, 90.0f}}},
          {102,
           {{1, ORDER_ATTACK, {1300, 750}, 90.0f},
            {4, ORDER_ATTACK, {1300, 1050}, 90.0f},
            {8, ORDER_ATTACK, {1300, 1450}, 90.0f},
            {2, ORDER_ATTACK, {1300, 950}, 90.0f},
            {3, ORDER_ATTACK, {1300, 850}, 90.0f}}},
          {-988, {{4, ORDER_ATTACK, {1600, 1050}, 90.0f}, {8, ORDER_ATTACK, {1600, 1450}, 90.0f}}},
          // Plans without centre rows.
          {-998, {}},
          {-997, {}},
          {-992, {}},
          {-990, {}},
      });
}

TEST(ArmyPlanAttackRows, HoldRowsActOnEveryTickWithScatterTheMoversOnlyOnEveryFourth) {
  // Plan -998 of the wing bodies: ATTACK and hold 500 at 1000 ahead, 300 to the army's left,
  // scattered by up to 20, on an AI tick that is not a
  // multiple of 4. The centre has no rows there; the movers of plan -999 wait for the next
  // fourth tick.
  for (EBody body : {EBody::Right, EBody::Left}) {
    AttackScene f;
    f.A().m_nAITickCount = 9;
    f.UsePlan(-998);
    const std::vector<int> divs =
        body == EBody::Right ? std::vector<int>{3, 6, 10} : std::vector<int>{2, 5, 9};
    // The first row draws its scatter first (dx, then dy); the division's own handling of an
    // order may draw too, so the later rows are only held to the 20 around their points.
    SeedRandomStream(0, 31);
    const int dx = RandomInt(-20, 20, 0, __FILE__, __LINE__);
    const int dy = RandomInt(-20, 20, 0, __FILE__, __LINE__);
    SeedRandomStream(0, 31);
    RunBody(f.A(), body);
    for (size_t i = 0; i < divs.size(); ++i) {
      const CDivision* d = f.m_div[divs[i]];
      const CPoint2i base(1600, 350 + 100 * divs[i]);
      const CPoint2i got = d->m_Order.GetTargetPoint();
      if (i == 0) {
        EXPECT_EQ(got, base + CPoint2i(dx, dy));
      } else {
        EXPECT_LE(std::abs(got.m_nX - base.m_nX), 20) << divs[i];
        EXPECT_LE(std::abs(got.m_nY - base.m_nY), 20) << divs[i];
      }
      EXPECT_EQ(d->m_Order.GetType(), ORDER_ATTACK);
      EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), 90.0f);
      EXPECT_EQ(d->m_nHoldTime, 500);
      EXPECT_EQ(d->m_dwOrderFlags, DIV_FLAG_HOLD);
    }
    f.ClearOrders();
    f.UsePlan(-999);
    RunBody(f.A(), body);
    for (int n : divs) EXPECT_EQ(f.m_div[n]->m_Order.GetType(), -1) << n;
    f.A().m_nAITickCount = 12;
    RunBody(f.A(), body);
    for (int n : divs) EXPECT_EQ(f.m_div[n]->m_Order.GetType(), ORDER_ATTACK) << n;
  }
}

TEST(ArmyPlanAttackRows, MissingAndDestroyedDivisionsAreSkipped) {
  // Plan -991 through the three bodies: division 1 (named by all three) is destroyed, the left
  // wing lacks division 5 and the right wing's division 3 is destroyed; every other row still
  // orders its division, in the same points as with all divisions there.
  AttackScene f({5});
  f.UsePlan(-991);
  f.m_div[1]->m_bWithdrawn = true;
  f.m_div[3]->m_bWithdrawn = true;
  f.A().GenericTacticA1();
  EXPECT_EQ(f.m_div[1]->m_Order.GetType(), -1);
  EXPECT_EQ(f.m_div[3]->m_Order.GetType(), -1);
  EXPECT_EQ(f.m_div[6]->m_Order.GetTargetPoint(), CPoint2i(1300, 1250));
  EXPECT_EQ(f.m_div[10]->m_Order.GetTargetPoint(), CPoint2i(1300, 1650));
  f.A().GenericTacticA2();
  EXPECT_EQ(f.m_div[1]->m_Order.GetType(), -1);
  EXPECT_EQ(f.m_div[2]->m_Order.GetTargetPoint(), CPoint2i(1300, 1150));
  EXPECT_EQ(f.m_div[9]->m_Order.GetTargetPoint(), CPoint2i(1300, 1550));
  f.ClearOrders();
  f.A().GenericTacticA3();
  EXPECT_EQ(f.m_div[1]->m_Order.GetType(), -1);
  EXPECT_EQ(f.m_div[3]->m_Order.GetType(), -1);
  for (int n : {2, 4, 8}) EXPECT_EQ(f.m_div[n]->m_Order.GetType(), ORDER_ATTACK) << n;
  // Without a formation list or a formation nothing is ordered.
  f.ClearOrders();
  f.A().m_pArmyFormation = nullptr;
  f.A().GenericTacticA3();
  f.A().m_pArmyFormationList = nullptr;
  f.A().GenericTacticA1();
  for (int n : {2, 4, 6, 8, 10}) EXPECT_EQ(f.m_div[n]->m_Order.GetType(), -1) << n;
}

TEST(ArmyPlanAttackRows, EntriesRunTheBodiesInTheirOrder) {
  // Plan -991 with the right wing, the left wing and the centre attacking, in this order:
  // division 1 is named by all three bodies and keeps the centre's order, divisions 2 and 3
  // the centre's pull toward the middle; each wing's outer divisions and the centre's own get
  // their body's order.
  AttackScene f;
  f.UsePlan(-991);
  using EStep = CArmy::EGenericPlanStep;
  f.A().RunGenericPlanSteps({{EStep::TacticA1, 0}, {EStep::TacticA2, 0}, {EStep::TacticA3, 0}});
  const struct {
    int n;
    CPoint2i target;
  } expected[] = {{1, {1300, 750}},  {2, {1300, 1150}}, {3, {1300, 650}},
                  {4, {1300, 1050}}, {5, {1300, 1150}}, {6, {1300, 1250}},
                  {8, {1300, 1450}}, {9, {1300, 1550}}, {10, {1300, 1650}}};
  for (const auto& e : expected) EXPECT_EQ(f.m_div[e.n]->m_Order.GetTargetPoint(), e.target) << e.n;
  EXPECT_EQ(f.m_div[7]->m_Order.GetType(), -1);
}

// Plan 103: the root formation 103 and, per body, formations of its plan with the body's kind
// bits. A division re-forming makes the army not ready; a wait count at the limit makes the
// next readiness call answer ready.
class ArmyPlanAttackStagedTest : public ::testing::Test {
 protected:
  ArmyPlanAttackStagedTest() { m_root = s.AddFormation(103); }
  CArmy& A() { return s.A(); }
  void NotReady() { s.m_div[1]->m_nFormationCooldown = 5; }
  void Ready(int nMaxWait) {
    s.m_div[1]->m_nFormationCooldown = 0;
    A().m_nFormationWaitTicks = nMaxWait;
  }
  void Start(CArmyFormation* pFormation, int nStage) {
    A().m_pArmyFormation = pFormation;
    A().m_nPlanStage = nStage;
  }
  AttackScene s;
  CArmyFormation* m_root = nullptr;
};

TEST_F(ArmyPlanAttackStagedTest, RightWingStepsThroughTheStagesAndSendsNineDivisions) {
  CArmyFormation* r2 = s.AddFormation(2001, 2, 103, 0x20000);
  CArmyFormation* r3 = s.AddFormation(2002, 3, 2001, 0x20000);
  CArmyFormation* r4 = s.AddFormation(2003, 4, 2002, 0x20000);
  CArmyFormation* l2 = s.AddFormation(2101, 2, 103, 0x10000);
  // A formation without the right wing's bits (the left wing's, left at stage 3): back to the
  // base formation, stage 1 at once, into the plan's formation for the bits.
  Start(l2, 3);
  A().GenericTacticA1();
  EXPECT_EQ(A().m_pArmyFormation, r2);
  EXPECT_EQ(A().m_nPlanStage, 2);
  // Not ready: the advance stops only after more than 1000 not-ready answers.
  NotReady();
  A().m_nFormationWaitTicks = 1000;
  A().GenericTacticA1();
  EXPECT_FALSE(A().m_bFormationAdvanceStopped);
  A().m_nFormationWaitTicks = 1001;
  A().GenericTacticA1();
  EXPECT_TRUE(A().m_bFormationAdvanceStopped);
  EXPECT_EQ(A().m_pArmyFormation, r2);
  EXPECT_EQ(A().m_nPlanStage, 2);
  // Ready: one formation stage per call; reaching stage 4 ends the formation changes.
  Ready(100);
  A().GenericTacticA1();
  EXPECT_EQ(A().m_pArmyFormation, r3);
  EXPECT_EQ(A().m_nPlanStage, 2);
  Ready(100);
  A().GenericTacticA1();
  EXPECT_EQ(A().m_pArmyFormation, r4);
  EXPECT_EQ(A().m_nPlanStage, 3);
  // Stage 3 waits for readiness with the limit 30, then the army steps 200 forward.
  A().m_bFormationAdvanceStopped = false;
  NotReady();
  A().GenericTacticA1();
  EXPECT_EQ(A().m_nPlanStage, 3);
  EXPECT_EQ(A().m_nLastAdvanceDistance, 0);
  Ready(30);
  A().GenericTacticA1();
  EXPECT_EQ(A().m_nPlanStage, 4);
  EXPECT_EQ(A().m_nLastAdvanceDistance, 200);

  // Stage 4, on every call: the army steps forward, then nine divisions engage from 200 behind
  // their slots around the moved anchor, marching on by their near distance (300 for 2 and 5,
  // else 200).
  s.ClearOrders();
  A().m_nLastAdvanceDistance = 0;
  const CPoint2i before(100, 50);
  A().m_ptAdvanceOffset = before;
  for (int n = 1; n <= 10; ++n) s.m_div[n]->m_ptPosition = CPoint2i(200, 670 + 100 * n);
  A().GenericTacticA1();
  EXPECT_EQ(A().m_nPlanStage, 4);
  EXPECT_EQ(A().m_pArmyFormation, r4);
  EXPECT_EQ(A().m_nLastAdvanceDistance, 200);
  const CPoint2i moved = A().m_ptAdvanceOffset;
  EXPECT_NE(moved, before);
  struct {
    int n, type, near;
  } rows[] = {{2, ORDER_DEFENSE, 300}, {5, ORDER_DEFENSE, 300}, {3, ORDER_DEFENSE, 200},
              {1, ORDER_DEFENSE, 200}, {6, ORDER_ATTACK, 200},  {4, ORDER_ATTACK, 200},
              {9, ORDER_ATTACK, 200},  {10, ORDER_ATTACK, 200}, {8, ORDER_ATTACK, 200}};
  for (const auto& r : rows) {
    EXPECT_EQ(s.m_div[r.n]->m_Order.GetType(), r.type) << r.n;
    const CPoint2i slotPoint = CPoint2i(0, 100 * r.n) + A().m_ptStart + moved;
    EXPECT_EQ(s.m_div[r.n]->m_Order.GetTargetPoint(), slotPoint + CPoint2i(r.near - 200, 0)) << r.n;
  }
  EXPECT_EQ(s.m_div[7]->m_Order.GetType(), -1);
}

TEST_F(ArmyPlanAttackStagedTest, LeftWingStopsAtOnceAndWaitsForTheNextStage) {
  CArmyFormation* l2 = s.AddFormation(2101, 2, 103, 0x10000);
  CArmyFormation* l3 = s.AddFormation(2102, 3, 2101, 0x10000);
  Start(m_root, 1);
  A().GenericTacticA2();
  EXPECT_EQ(A().m_pArmyFormation, l2);
  NotReady();
  A().GenericTacticA2();
  EXPECT_TRUE(A().m_bFormationAdvanceStopped) << "the left wing does not wait";
  Ready(100);
  A().GenericTacticA2();
  EXPECT_EQ(A().m_pArmyFormation, l3);
  // No variant of stage 4: the army stays in stage 2 whatever the readiness.
  for (int i = 0; i < 3; ++i) {
    Ready(100);
    A().GenericTacticA2();
    EXPECT_EQ(A().m_pArmyFormation, l3);
    EXPECT_EQ(A().m_nPlanStage, 2);
  }
  // A stage outside 1 to 4 does nothing.
  Start(l3, 7);
  Ready(100);
  A().GenericTacticA2();
  EXPECT_EQ(A().m_pArmyFormation, l3);
  EXPECT_EQ(A().m_nPlanStage, 7);
}

TEST_F(ArmyPlanAttackStagedTest, CentreChangesUntilNoOtherFormationThenStaysInStageThree) {
  CArmyFormation* c2 = s.AddFormation(3001, 2, 103, 0x1000);
  CArmyFormation* c3 = s.AddFormation(3002, 3, 103, 0x1000);
  CArmyFormation* c4 = s.AddFormation(3003, 4, 103, 0x1000);
  Start(m_root, 1);
  A().GenericTacticA3();
  EXPECT_EQ(A().m_pArmyFormation, c2);
  EXPECT_EQ(A().m_nPlanStage, 2);
  NotReady();
  A().m_nFormationWaitTicks = 1000;
  A().GenericTacticA3();
  EXPECT_FALSE(A().m_bFormationAdvanceStopped);
  A().m_nFormationWaitTicks = 1001;
  A().GenericTacticA3();
  EXPECT_TRUE(A().m_bFormationAdvanceStopped);
  // Each change is followed by a step forward; with no other formation left the stage becomes
  // 3 without a step.
  for (CArmyFormation* next : {c3, c4}) {
    Ready(100);
    A().m_nLastAdvanceDistance = 0;
    A().GenericTacticA3();
    EXPECT_EQ(A().m_pArmyFormation, next);
    EXPECT_EQ(A().m_nPlanStage, 2);
    EXPECT_EQ(A().m_nLastAdvanceDistance, 200);
  }
  Ready(100);
  A().m_nLastAdvanceDistance = 0;
  A().GenericTacticA3();
  EXPECT_EQ(A().m_pArmyFormation, c4);
  EXPECT_EQ(A().m_nPlanStage, 3);
  EXPECT_EQ(A().m_nLastAdvanceDistance, 0);
  // Stage 3 steps forward on every call and orders no division of its own (the stopped
  // formation advance re-forms nobody).
  s.ClearOrders();
  A().GenericTacticA3();
  EXPECT_EQ(A().m_nPlanStage, 3);
  EXPECT_EQ(A().m_nLastAdvanceDistance, 200);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(s.m_div[n]->m_Order.GetType(), -1) << n;
}

}  // namespace
