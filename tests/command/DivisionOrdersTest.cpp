#include <gtest/gtest.h>

#include <set>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/DivisionOrderFixture.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {

// Every division number has a working frame, two divisions to a frame over twelve frames; the
// last number (24) shares frame 0 with divisions 0 and 1 instead of never working.
TEST_F(DivisionOrderTest, DivisionsWorkOnTheirOwnFrameOfTwelve) {
  const struct {
    int nDivID;
    std::set<int> frames;
  } cases[] = {{0, {0, 12}}, {1, {0, 12}}, {7, {3, 15}}, {23, {11, 23}}, {24, {0, 12}}};
  for (const auto& c : cases) {
    CDivision* d = m_forces.AddDivision(c.nDivID);
    std::set<int> worked;
    for (int f = 0; f < 24; ++f) {
      g_nBattleFrameCounter = f;
      const int nBefore = d->m_nStepCount;
      EXPECT_TRUE(d->Action());
      if (d->m_nStepCount != nBefore) worked.insert(f);
    }
    EXPECT_EQ(worked, c.frames) << "division " << c.nDivID;
  }
  // A withdrawn division answers false on its working frame only.
  CDivision* d = m_forces.AddDivision(5);
  d->m_bWithdrawn = true;
  g_nBattleFrameCounter = 2;
  EXPECT_FALSE(d->Action());
  g_nBattleFrameCounter = 3;
  EXPECT_TRUE(d->Action());
}

// An army order binds the division for its hold time, counted on the division's working frames;
// at 0 the hold mark and the army's ordered mark go, the group stays.
TEST_F(DivisionOrderTest, ArmyOrderHoldRunsOutOnWorkingFrames) {
  CDivision* d = m_forces.AddDivision(7);  // works on frames 3 and 15
  CDivision* unbound = m_forces.AddDivision(6);
  for (CDivision* x : {d, unbound}) {
    x->m_dwOrderFlags = DIV_FLAG_HOLD | DIV_GROUP_LEFT;
    x->m_bOrderedByArmy = true;
  }
  d->m_nHoldTime = 2;
  unbound->m_nHoldTime = 0;  // no hold time given: nothing runs out
  g_nBattleFrameCounter = 3;
  (void)d->Action();
  (void)unbound->Action();
  EXPECT_EQ(d->m_nHoldTime, 1);
  EXPECT_EQ(d->m_dwOrderFlags, DIV_FLAG_HOLD | DIV_GROUP_LEFT);
  EXPECT_TRUE(d->m_bOrderedByArmy);
  g_nBattleFrameCounter = 4;  // not its working frame
  (void)d->Action();
  EXPECT_EQ(d->m_nHoldTime, 1);
  g_nBattleFrameCounter = 15;
  (void)d->Action();
  (void)unbound->Action();
  EXPECT_EQ(d->m_nHoldTime, 0);
  EXPECT_EQ(d->m_dwOrderFlags, DIV_GROUP_LEFT);
  EXPECT_FALSE(d->m_bOrderedByArmy);
  EXPECT_EQ(unbound->m_dwOrderFlags, DIV_FLAG_HOLD | DIV_GROUP_LEFT);
  EXPECT_TRUE(unbound->m_bOrderedByArmy);
}

TEST_F(DivisionOrderTest, LateDivisionWaitsForItsArrivalFrame) {
  CDivision* d = m_forces.AddDivision(0);
  d->m_nArrivalFrame = 24;
  g_nBattleFrameCounter = 12;
  (void)d->Action();
  EXPECT_EQ(d->m_nArrivalFrame, 24);
  EXPECT_EQ(d->m_nStepCount, 0);
  g_nBattleFrameCounter = 24;
  (void)d->Action();
  EXPECT_EQ(d->m_nArrivalFrame, -1);
  EXPECT_EQ(d->m_nStepCount, 1);
}

// The stance an order gets: the division's kept stance, or the one its type suggests while the
// division keeps none; a stance-only order becomes an order of its stance's type.
TEST_F(DivisionOrderTest, OrdersTakeTheKeptStance) {
  const struct {
    int nOrderType;
    int nOrderStance;
    int nKeptStance;
    int nWantType;
    int nWantStance;
  } cases[] = {
      {ORDER_STANCE_ONLY, ORDER_NEW, ORDER_DEFENSE, ORDER_DEFENSE, ORDER_DEFENSE},
      {ORDER_STANCE_ONLY, ORDER_ATTACK, ORDER_DEFENSE, ORDER_ATTACK, ORDER_ATTACK},
      {ORDER_MOVE, ORDER_NEW, ORDER_NEW, ORDER_MOVE, ORDER_DEFENSE},
      {ORDER_CHARGE, ORDER_NEW, ORDER_NEW, ORDER_CHARGE, ORDER_ATTACK},
      {ORDER_RETREAT, ORDER_NEW, ORDER_NEW, ORDER_RETREAT, ORDER_STAND_GROUND},
      {ORDER_MOVE, ORDER_NEW, ORDER_STAND_GROUND, ORDER_MOVE, ORDER_STAND_GROUND},
  };
  int nDivID = 0;
  for (const auto& c : cases) {
    CDivision* d = MakeDivision(nDivID++, 2, 10);
    d->m_Order.SetStance(c.nKeptStance);
    auto o = NewOrder(c.nOrderType, CPoint2i(1500, 1000));
    o->SetStance(c.nOrderStance);
    EXPECT_TRUE(d->HandleOrder(std::move(o), {.bClearSteps = true, .bCommandFlag = true}));
    EXPECT_EQ(d->m_Order.GetType(), c.nWantType) << c.nOrderType << " " << c.nOrderStance;
    EXPECT_EQ(d->m_Order.GetStance(), c.nWantStance) << c.nOrderType << " " << c.nOrderStance;
    EXPECT_TRUE(d->m_bCommandFlag);
  }
}

TEST_F(DivisionOrderTest, RunningAbilitiesRefuseAllButRetreatAndRegroup) {
  CDivision* d = MakeDivision(1, 2, 10);
  d->m_aAbilityTimers[2] = 5;
  EXPECT_FALSE(d->HandleOrder(NewOrder(ORDER_ATTACK, CPoint2i(1500, 1000)), {.bClearSteps = true}));
  EXPECT_EQ(d->GetOrderType(), ACTION_NONE);
  EXPECT_TRUE(d->HandleOrder(NewOrder(ORDER_ATTACK, CPoint2i(1500, 1000)),
                             {.bClearSteps = true, .bForce = true}));
  EXPECT_EQ(d->GetOrderType(), ORDER_ATTACK);

  d->m_aAbilityTimers[0] = 5;
  EXPECT_FALSE(d->HandleOrder(NewOrder(ORDER_MOVE, CPoint2i(1200, 1000)),
                              {.bClearSteps = true, .bForce = true}));
  EXPECT_EQ(d->GetOrderType(), ORDER_ATTACK);
  EXPECT_TRUE(d->HandleOrder(NewOrder(ORDER_RETREAT, CPoint2i(1000, 2000)), {.bClearSteps = true}));
  EXPECT_EQ(d->GetOrderType(), ORDER_RETREAT);
  EXPECT_TRUE(d->m_OrderQueue.IsEmpty());

  // A division without live battalions deletes whatever it gets.
  CDivision* empty = m_forces.AddDivision(2);
  EXPECT_FALSE(
      empty->HandleOrder(NewOrder(ORDER_ATTACK, CPoint2i(1500, 1000)), {.bClearSteps = true}));
  EXPECT_EQ(empty->GetOrderType(), ACTION_NONE);
  EXPECT_TRUE(empty->m_OrderQueue.IsEmpty());
}

TEST_F(DivisionOrderTest, BreakingOffARegroupCostsMorale) {
  // Two regrouping divisions: one goes on regrouping, the other is ordered to attack.
  double adMorale[2] = {0.0, 0.0};
  const int types[] = {ORDER_REGROUP, ORDER_ATTACK};
  for (int i = 0; i < 2; ++i) {
    CDivision* d = MakeDivision(i + 1, 1, 10);
    for (CUnit* u : BattleForces::Units(Battalions(d)[0])) u->m_dMorale = 2000;
    d->m_bRegrouping = true;
    (void)d->HandleOrder(NewOrder(types[i], CPoint2i(1000, 900)), {.bClearSteps = true});
    adMorale[i] = BattleForces::Units(Battalions(d)[0])[3]->m_dMorale;
  }
  EXPECT_GT(adMorale[0] - adMorale[1], 100.0);
}

// An order through the army: queued, planned into its single step (no battlefield: one step),
// started, and every battalion given its slot of the formation around the target.
TEST_F(DivisionOrderTest, OrderReachesTheBattalionsInFormation) {
  CDivision* d = MakeDivision(3, 2, 10);
  CArmy* army = m_forces.Army();
  EXPECT_TRUE(army->SendOrderToDivision(d, NewOrder(ORDER_ATTACK, CPoint2i(1000, 500)),
                                        {.bClearQueue = true, .bClearSteps = true}));
  EXPECT_TRUE(d->m_OrderQueue.IsEmpty());
  EXPECT_TRUE(d->m_StepList.IsEmpty());
  EXPECT_FALSE(d->m_bIdle);
  EXPECT_EQ(d->m_Action.GetType(), ORDER_ATTACK);
  EXPECT_EQ(d->m_Action.GetTargetPoint(), CPoint2i(1000, 500));
  EXPECT_EQ(d->m_Action.m_pFormation, Formation(5));
  // Formation 5 is scaled by 1.25 outside the commander's division.
  const CPoint2i slots[] = {CPoint2i(1000, 500), CPoint2i(875, 500)};
  for (CBattalion* b : Battalions(d)) {
    EXPECT_EQ(b->m_Order.GetType(), 2);
    EXPECT_EQ(b->m_Order.GetTargetPoint(), slots[b->m_nBattID]) << b->m_nBattID;
    EXPECT_EQ(b->m_Order.m_nFormationID, 15);
    EXPECT_TRUE(b->m_bCanAttack);
  }
}

TEST_F(DivisionOrderTest, ArmyRefusesOrdersToAbsentOrRetreatingDivisions) {
  CArmy* army = m_forces.Army();
  army->m_Player.m_nControlType = 1;  // the computer
  CDivision* late = MakeDivision(1, 1, 10);
  late->m_nArrivalFrame = 500;
  EXPECT_FALSE(army->SendOrderToDivision(late, NewOrder(ORDER_ATTACK, CPoint2i(0, 0)),
                                         {.bClearQueue = true, .bClearSteps = true}));
  CDivision* gone = MakeDivision(2, 1, 10);
  gone->m_bWithdrawn = true;
  EXPECT_FALSE(army->SendOrderToDivision(gone, NewOrder(ORDER_ATTACK, CPoint2i(0, 0)),
                                         {.bClearQueue = true, .bClearSteps = true}));
  CDivision* retreating = MakeDivision(4, 1, 10);
  retreating->m_Order.m_nType = ORDER_RETREAT;
  EXPECT_FALSE(army->SendOrderToDivision(retreating, NewOrder(ORDER_ATTACK, CPoint2i(0, 0)),
                                         {.bClearQueue = true, .bClearSteps = true}));
  EXPECT_EQ(retreating->GetOrderType(), ORDER_RETREAT);
  // Refused orders are dropped (the sanitizer build's leak checker sees one kept): to no
  // division, and to a battalion the division lacks.
  EXPECT_FALSE(army->SendOrderToDivision(nullptr, NewOrder(ORDER_ATTACK, CPoint2i(0, 0)), {}));
  EXPECT_FALSE(
      late->GiveBattalionOrder(7, NewOrder(ORDER_ATTACK, CPoint2i(0, 0)), {.bClearPending = true}));
  // A computer army's type-2 division defends where it was told to stand.
  CDivision* archers = MakeDivision(5, 1, 10, 2);
  EXPECT_TRUE(army->SendOrderToDivision(archers, NewOrder(ORDER_STAND_GROUND, CPoint2i(1000, 800)),
                                        {.bClearQueue = true, .bClearSteps = true}));
  EXPECT_EQ(archers->GetOrderType(), ORDER_DEFENSE);
}

// Three battalions: one finished, one in melee, one that has not moved for 500 checks. The
// third is marked stuck at the next check, and the check after that moves the division on.
TEST_F(DivisionOrderTest, StuckBattalionLetsTheDivisionMoveOn) {
  CDivision* d = MakeDivision(1, 3, 10);
  (void)d->HandleOrder(NewOrder(ORDER_ATTACK, CPoint2i(1000, 400), 5, 90), {.bClearSteps = true});
  std::vector<CBattalion*> b = Battalions(d);
  d->m_Action.SetType(ORDER_MOVE);  // a route step of the attack
  d->m_Orientation = COrientation();
  b[0]->m_bOrderComplete = true;
  b[1]->m_bOrderComplete = false;
  b[1]->m_bMostlyInMelee = true;
  b[2]->m_bOrderComplete = false;
  b[2]->m_Action.SetTargetPoint(CPoint2i(3000, 3000), __LINE__, __FILE__);
  b[2]->m_nWaitCounter = 500;

  d->CheckBattalionsDone();
  EXPECT_TRUE(b[2]->m_bStuck);
  EXPECT_EQ(b[1]->m_nWaitCounter, 0);
  EXPECT_EQ(d->m_Action.GetType(), ORDER_MOVE);
  EXPECT_EQ(d->m_Orientation.GetHeading(), 0.0f);

  d->CheckBattalionsDone();
  // The division took the step's heading; with nothing left it holds by the stance it kept
  // (defensive: a division's reset order keeps that one).
  EXPECT_EQ(d->m_Orientation.GetHeading(), 90.0f);
  EXPECT_EQ(d->m_Action.GetType(), ORDER_DEFENSE);
}

TEST_F(DivisionOrderTest, PositionFollowsTheUnitsOnlyWithATarget) {
  CDivision* d = MakeDivision(1, 2, 10);
  std::vector<CBattalion*> b = Battalions(d);
  for (CUnit* u : BattleForces::Units(b[0])) u->m_ptPosition = CPoint2i(2000, 1000);
  for (CUnit* u : BattleForces::Units(b[1])) u->m_ptPosition = CPoint2i(1000, 3000);
  // Recalled and lost units do not count.
  BattleForces::Units(b[1])[0]->m_nRecallCooldown = 5;
  BattleForces::Units(b[1])[0]->m_ptPosition = CPoint2i(90000, 90000);
  BattleForces::Units(b[1])[1]->m_bLost = true;
  BattleForces::Units(b[1])[1]->m_ptPosition = CPoint2i(90000, 90000);
  CPoint2i pt;
  EXPECT_EQ(d->UpdatePosition(pt), CPoint2i(1000, 1000));
  d->m_Action.SetTargetPoint(CPoint2i(0, 0), __LINE__, __FILE__);
  // (10 x 2000 + 8 x 1000) / 18 and (10 x 1000 + 8 x 3000) / 18, truncated.
  EXPECT_EQ(d->UpdatePosition(pt), CPoint2i(1555, 1888));
}

// With its orders carried out, a division holds by its order's stance; in Irda a division that
// moved stands its ground.
TEST_F(DivisionOrderTest, IdleDivisionHoldsByItsStance) {
  const struct {
    uint32_t dwVariant;
    int nStance;
    int nWant;
  } cases[] = {{GAMEFLAG_BRASK, ORDER_ATTACK, ORDER_ATTACK},
               {GAMEFLAG_BRASK, ORDER_NEW, ORDER_DEFENSE},
               {0, ORDER_ATTACK, ORDER_STAND_GROUND}};
  int nDivID = 0;
  for (const auto& c : cases) {
    g_dwGameFlags = c.dwVariant;
    CDivision* d = MakeDivision(nDivID++, 1, 10);
    d->m_Order.Set(__LINE__, __FILE__, ORDER_MOVE, CPoint2i(1000, 700), 5, COrientation(),
                   c.nStance, -1, -1);
    d->m_Action.SetType(ORDER_MOVE);
    EXPECT_TRUE(d->HandleOrder(nullptr, {}));
    EXPECT_EQ(d->m_Action.GetType(), c.nWant) << c.dwVariant << " " << c.nStance;
    EXPECT_TRUE(d->m_bNewAction);
    // Aligned once, the next call finds nothing to change.
    EXPECT_TRUE(d->HandleOrder(nullptr, {}));
    EXPECT_TRUE(d->m_bIdle);
  }
  // A division that was never ordered stays where it is.
  CDivision* fresh = MakeDivision(nDivID, 1, 10);
  EXPECT_TRUE(fresh->HandleOrder(nullptr, {}));
  EXPECT_TRUE(fresh->m_bIdle);
  EXPECT_EQ(fresh->m_Action.GetType(), ACTION_NONE);
  EXPECT_EQ(Battalions(fresh)[0]->m_PendingOrders.GetCount(), 0);
}

TEST_F(DivisionOrderTest, RepeatedOrderIsSentAgain) {
  CDivision* d = MakeDivision(1, 2, 10);
  d->m_Order.Set(__LINE__, __FILE__, ORDER_ATTACK, CPoint2i(1000, 600), 5, COrientation(),
                 ORDER_ATTACK, -1, -1);
  d->m_bRepeatOrder = true;
  d->m_bSelfOrdered = true;
  EXPECT_TRUE(d->HandleOrder(nullptr, {}));
  EXPECT_FALSE(d->m_bRepeatOrder);
  EXPECT_FALSE(d->m_bSelfOrdered);
  EXPECT_EQ(d->m_Action.GetType(), ORDER_ATTACK);
  EXPECT_EQ(d->m_Action.GetTargetPoint(), CPoint2i(1000, 600));
}

}  // namespace

namespace {

// An order naming an enemy division finds it among the hostile armies' divisions; an unknown
// number leaves the division without a target, and an order without target words drops it.
TEST_F(DivisionOrderTest, OrderFindsItsTargetDivision) {
  BattleForces enemy(1);
  CArmy* own = m_forces.Army();
  CArmy* foe = enemy.Army();
  for (CArmy* a : {own, foe}) {
    a->m_apArmies[0] = own;
    a->m_apArmies[1] = foe;
    a->m_Player.m_nRelations[a->m_nArmyID] = 1;
    a->m_Player.m_nRelations[1 - a->m_nArmyID] = 3;
  }
  CDivision* target = enemy.AddDivision(4);
  CDivision* d = MakeDivision(1, 2, 10);
  const struct {
    int nArmy;
    int nDivision;
    CDivision* pWant;
  } cases[] = {{1, 4, target}, {1, 9, nullptr}, {1, 4, target}, {-1, -1, nullptr}};
  for (const auto& c : cases) {
    auto o = NewOrder(ORDER_ATTACK, CPoint2i(1000, 500));
    o->m_nTargetArmy = c.nArmy;
    o->m_nTargetDivision = c.nDivision;
    (void)d->HandleOrder(std::move(o), {.bClearSteps = true});
    EXPECT_EQ(d->m_pTargetDivision, c.pWant) << c.nDivision;
  }
}

}  // namespace
