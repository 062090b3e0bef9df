/*
 * Checks how a battalion turns an order into movement: cutting the way into legs, giving units
 * their slots, moving on when the units arrive, and dealing with orders that repeat. An order goes
 * in through HandleOrder or PlanRoute, which take ownership of it. The legs still to come wait in
 * m_OrderList, while m_Action is the step being carried out and m_Order decides what the battalion
 * does once it holds. No simulation loop runs here, so the tests place the units and call
 * CheckOrderDone themselves. The steps must keep their order, because an arrival counts against
 * the orders the units hold at that moment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "command/BattalionOrdersFixture.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"

namespace {
// Hands the order back in a unique_ptr because HandleOrder and PlanRoute consume it. A test that
// needs the order afterwards has to keep a raw pointer or its own copy of the values.
std::unique_ptr<COrder> BattOrder(int nType, CPoint2i pt, int nFormationID,
                                  COrientation heading = COrientation()) {
  return std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, nFormationID, heading, ORDER_NEW,
                                  -1);
}

// Adds the arrival step to the battalion fixture, so that a test can finish a movement without
// simulating it.
class BattalionRouteTest : public BattalionOnFieldTest {
 protected:
  // Every unit stands on its order's target and counts as in place.
  static void ArriveAll(CBattalion* b) {
    // The target is read from the unit's order at the time of the call. Once the battalion gives
    // new orders, the units have to be brought to their targets again before the next completion
    // check. Clearing the busy timer also lets a later nonzero timer show that a unit was ordered
    // anew.
    for (CUnit* u : Units(b)) {
      u->SetPosition(CVector2d(u->m_Order.GetTargetPoint()), true, true);
      u->m_bInPlace = true;
      u->m_nBusyTimer = 0;
    }
  }
};

// Covers the choice of one leg at a time: a null result means that nothing is left to insert and
// the final order itself comes next. PlanNextLeg gets the route by reference and removes the front
// waypoint when the leg reaches it.
TEST_F(BattalionRouteTest, NextLegByOrderTypeAndWaypointDistance) {
  CBattalion* b = MakeBattalion(1, 0, 4, CPoint2i(5000, 5000));
  const CPoint2i start(5000, 5000);
  struct Case {
    const char* name;
    int nType;
    CPoint2i target;
    CPoint2i waypoint;  // the route's front point; (-1000, -1000): no route given
    bool bCommandFlag;
    COrientation heading;  // the battalion's heading at the start (the final facing is 0)
    bool bFinal;
    int nLegType;
    CPoint2i legTarget;
    bool bWaypointTaken;
  };
  const CPoint2i none(-1000, -1000);
  // The distances count from (5000, 5000). An assault on (5000, 6000) has 1000 to go, so the
  // transit (type 256) ends 200 before the target, at y 5800. With the waypoint at x 5450 the leg
  // stops at x 5200 and the waypoint stays in the route for the next call. At x 5800 the transit
  // goes all the way and uses the waypoint up, unless the division's command flag is set. In the
  // rows with bFinal true the leg columns are only fillers.
  const Case cases[] = {
      {"assault far away: transit to 200 short", 0x20000, {5000, 6000}, none, true, {}, false,
       256, {5000, 5800}, false},
      {"assault within 300", 0x20000, {5000, 5250}, none, true, {}, true, 0, {}, false},
      {"regroup takes no route", 32, {5000, 7000}, none, true, {}, true, 0, {}, false},
      {"waypoint 450 away: 200 along", 8, {5450, 5450}, {5450, 5000}, false, {}, false, 8,
       {5200, 5000}, false},
      {"waypoint 800 away: transit to it", 8, {5800, 5450}, {5800, 5000}, false, {}, false, 256,
       {5800, 5000}, true},
      {"waypoint 800 away, division in command: 200 along", 8, {5800, 5450}, {5800, 5000}, true,
       {}, false, 8, {5200, 5000}, false},
      {"waypoint 250 away facing the other way: turn there first", 8, {5250, 5450},
       {5250, 5000}, false, COrientation(4, 2), false, 8, {5250, 5000}, true},
      {"waypoint 250 away: the final order", 8, {5250, 5450}, {5250, 5000}, false, {}, true, 0,
       {}, false},
      {"the waypoint is the target", 8, {5800, 5000}, {5800, 5000}, false, {}, true, 0, {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pDiv->m_bCommandFlag = c.bCommandFlag;
    std::unique_ptr<COrder> final = BattOrder(c.nType, c.target, 7);
    CPt2iList route;
    if (c.waypoint != none) {
      route.AddTail(c.waypoint);
      route.AddTail(c.target);
    }
    std::unique_ptr<COrder> leg = b->PlanNextLeg(start, c.heading, *final, route);
    // Leaves before the leg checks, since there is no leg to look at. What the route holds
    // afterwards is not checked for these rows.
    if (c.bFinal) {
      EXPECT_EQ(leg, nullptr) << "the final order itself";
      continue;
    }
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->GetType(), c.nLegType);
    EXPECT_EQ(leg->GetTargetPoint(), c.legTarget);
    EXPECT_EQ(leg->m_nFormationID, 7);
    // A route starts with two points, the waypoint and the target: 1 remains if the waypoint was
    // used up, 2 if the leg stopped short of it. Without a waypoint the list was empty and must
    // stay so.
    EXPECT_EQ(route.GetCount(), c.waypoint == none ? 0 : (c.bWaypointTaken ? 1 : 2));
  }
}

// Chains two calls on the same route, the way a planner walks along it. The first leg covers 200
// of the 450 and leaves the waypoint in the list.
TEST_F(BattalionRouteTest, StraightStretchOf450GivesOneLegThenTheFinalOrder) {
  CBattalion* b = MakeBattalion(1, 0, 4, CPoint2i(5000, 5000));
  m_pDiv->m_bCommandFlag = false;
  const auto final = BattOrder(8, CPoint2i(5500, 5000), 7, COrientation(4, 1));
  CPt2iList route;
  route.AddTail(CPoint2i(5450, 5000));
  route.AddTail(final->GetTargetPoint());
  const auto leg = b->PlanNextLeg(CPoint2i(5000, 5000), COrientation(4, 1), *final, route);
  ASSERT_NE(leg, nullptr);
  EXPECT_EQ(leg->GetTargetPoint(), CPoint2i(5200, 5000));
  // The second call starts where the first leg ends, with that leg's heading: 5450 - 5200 = 250
  // remain, and the battalion already faces along the way, so no further leg is inserted.
  EXPECT_EQ(b->PlanNextLeg(leg->GetTargetPoint(), leg->m_Orientation, *final, route), nullptr)
      << "then the final order itself";
}

TEST_F(BattalionRouteTest, RouteAcrossTheRiverEndsInTheOrderItself) {
  // The ford lies at x 3600..4399: from the west bank the route bends towards it.
  CBattalion* b = MakeBattalion(1, 0, 4, CPoint2i(1000, 3000));
  auto pOrder = BattOrder(8, CPoint2i(1000, 5000), 7);
  // Taken before the move, because pOrder is null afterwards. The pointer allows a check that the
  // list ends in this very object and not in a copy.
  const COrder* order = pOrder.get();
  ASSERT_TRUE(b->PlanRoute(std::move(pOrder)));
  // More than one entry means that at least one leg comes before the order itself.
  ASSERT_GT(b->m_OrderList.GetCount(), 1);
  EXPECT_EQ(b->m_OrderList.m_lstOrders.back(), order);
  for (const COrder* leg : b->m_OrderList.m_lstOrders) {
    // The last entry is the order with its own type 8; the legs before it are either of that type
    // or transits, and they carry the order's formation too.
    EXPECT_TRUE(leg->GetType() == 8 || leg->GetType() == 256) << leg->GetType();
    EXPECT_EQ(leg->m_nFormationID, 7);
  }
  EXPECT_FALSE(b->PlanRoute(nullptr));
}

// With five units on open ground the slots come from the order's own formation, 7. The expected
// points use the heading and target of m_Action, as HandleOrder left them, and the same slot scale
// as the battalion.
TEST_F(BattalionRouteTest, UnitsDeployIntoTheirSlotsOnOpenGround) {
  CBattalion* b = MakeBattalion(1, 0, 5, CPoint2i(5000, 5000));
  b->m_nEngageRange = 375;
  ASSERT_TRUE(b->HandleOrder(BattOrder(8, CPoint2i(5000, 5300), 7), true));
  EXPECT_EQ(b->m_Action.GetType(), 8);
  EXPECT_EQ(b->m_Action.m_pFormation, Formation(7));
  EXPECT_FALSE(b->m_bOrderComplete);
  const float s = b->GetSlotScale();
  for (CUnit* u : Units(b)) {
    SCOPED_TRACE(u->m_nUnitID);
    const CPoint2i slot = Formation(7)->GetSlotOffset(u->m_nUnitID, b->m_Action.m_Orientation, s);
    EXPECT_EQ(u->m_Order.GetTargetPoint(), b->m_Action.GetTargetPoint() + slot);
    // Action 8 gives every unit behaviour 11.
    EXPECT_EQ(u->m_Order.GetType(), 11);
  }
}

TEST_F(BattalionRouteTest, SmallBattalionSpreadsOverTheSpreadFormation) {
  // Fewer than 4 units never count as on open ground: unit 0 goes to the target itself, the
  // others to slots 1, 2 of formation 16.
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  ASSERT_TRUE(b->HandleOrder(BattOrder(32, CPoint2i(5000, 5200), 7), true));
  const CPoint2i t = b->m_Action.GetTargetPoint();
  const float s = b->GetSlotScale();
  const COrientation h = b->m_Action.m_Orientation;
  EXPECT_EQ(Units(b)[0]->m_Order.GetTargetPoint(), t);
  EXPECT_EQ(Units(b)[1]->m_Order.GetTargetPoint(), t + Formation(16)->GetSlotOffset(1, h, s));
  EXPECT_EQ(Units(b)[2]->m_Order.GetTargetPoint(), t + Formation(16)->GetSlotOffset(2, h, s));
  for (CUnit* u : Units(b)) EXPECT_EQ(u->m_Order.GetType(), 0);
}

// Completion takes two arrivals: the first ends the ordered action and starts the hold, the second
// ends the hold and sets m_bOrderComplete.
TEST_F(BattalionRouteTest, CompletionGoesToTheHoldActionAndIsReportedOnce) {
  CBattalion* b = MakeBattalion(1, 0, 5, CPoint2i(5000, 5000));
  // The hold action is chosen by the type of m_Order, not by the action under way, so the type is
  // set here as well; 32 leads to hold type 8.
  b->m_Order.m_nType = 32;
  ASSERT_TRUE(b->HandleOrder(BattOrder(32, CPoint2i(5000, 5200), 7), true));
  EXPECT_EQ(b->m_Action.GetType(), 32);
  // Not in place yet: nothing moves on.
  b->CheckOrderDone();
  EXPECT_EQ(b->m_Action.GetType(), 32);

  ArriveAll(b);
  b->CheckOrderDone();
  EXPECT_EQ(b->m_Action.GetType(), 8) << "the battalion holds on its target";
  EXPECT_FALSE(b->m_bOrderComplete);

  // The hold gave the units new targets, so they must arrive a second time before the order can
  // count as complete.
  ArriveAll(b);
  b->CheckOrderDone();
  EXPECT_TRUE(b->m_bOrderComplete);
  // Told once: later checks give the units nothing new.
  ArriveAll(b);
  b->CheckOrderDone();
  b->CheckOrderDone();
  EXPECT_TRUE(b->m_bOrderComplete);
  // ArriveAll set the timers to 0, so a nonzero one would show that a repeated check had ordered
  // the units again.
  for (CUnit* u : Units(b)) EXPECT_EQ(u->m_nBusyTimer, 0);
}

// A null order makes the battalion take up the hold action that belongs to the type of m_Order.
// Types 0x800 and 2 hold as themselves, 0x20000 holds as 2, and 4 and 256 hold as 8.
TEST_F(BattalionRouteTest, HoldActionFollowsTheOrderType) {
  struct Case {
    int nOrderType;
    int nHold;
  };
  const Case cases[] = {{0x800, 0x800}, {2, 2}, {0x20000, 2}, {4, 8}, {256, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nOrderType);
    CBattalion* b = MakeBattalion(1, 0, 5, CPoint2i(5000, 5000));
    b->m_Order.m_nType = c.nOrderType;
    ASSERT_TRUE(b->HandleOrder(nullptr, false));
    EXPECT_EQ(b->m_Action.GetType(), c.nHold);
    // Taken out of the division's list before the delete, so that the list keeps no pointer to a
    // freed battalion when the next case runs.
    m_pDiv->m_BattList.Remove(b);
    delete b;
  }
}

// An order counts as a repeat when it resembles m_PrevOrder, and it is dropped only while a unit
// is fighting. The three battalions vary this: b fights and gets a near repeat, c gets one without
// fighting, d fights but its target lies too far from the previous one.
TEST_F(BattalionRouteTest, RepeatedOrderWhileFightingIsDroppedAndResumed) {
  // Across the river the route bends to the ford: legs remain after the first has started.
  CBattalion* b = MakeBattalion(1, 0, 5, CPoint2i(1000, 3000));
  // The division keeps the order it gave; a tactic of the battalion's own comes in between.
  b->m_PrevOrder.CopyFrom(COrder(__LINE__, __FILE__, 8, CPoint2i(1000, 5000), 7, COrientation(),
                                 ORDER_NEW, -1));
  ASSERT_TRUE(b->HandleOrder(BattOrder(1, CPoint2i(1200, 3400), 7), true));
  ASSERT_TRUE(b->HandleOrder(BattOrder(8, CPoint2i(1000, 5000), 7), true));
  ASSERT_FALSE(b->m_OrderList.IsEmpty());
  Units(b)[2]->m_Action.m_nType = 7;  // one unit in melee
  // The target is 150 from the one in m_PrevOrder, near enough for a repeat. The call still
  // returns true although the order is not carried out: the remaining legs are cleared and
  // m_bResumeOrder marks that the order is to be taken up again.
  ASSERT_TRUE(b->HandleOrder(BattOrder(8, CPoint2i(1150, 5000), 7), true));
  EXPECT_TRUE(b->m_OrderList.IsEmpty());
  EXPECT_TRUE(b->m_bResumeOrder);

  // Not fighting: the new order replaces the legs.
  CBattalion* c = MakeBattalion(2, 0, 5, CPoint2i(1500, 3000));
  c->m_PrevOrder.CopyFrom(COrder(__LINE__, __FILE__, 8, CPoint2i(1500, 5000), 7, COrientation(),
                                 ORDER_NEW, -1));
  ASSERT_TRUE(c->HandleOrder(BattOrder(8, CPoint2i(1500, 5000), 7), true));
  ASSERT_TRUE(c->HandleOrder(BattOrder(8, CPoint2i(1650, 5000), 7), true));
  EXPECT_FALSE(c->m_bResumeOrder);
  ASSERT_FALSE(c->m_OrderList.IsEmpty());
  EXPECT_EQ(c->m_OrderList.m_lstOrders.back()->GetTargetPoint().m_nX, 1650);

  // Fighting, but the order that was given before points elsewhere: no repeat.
  CBattalion* d = MakeBattalion(3, 0, 5, CPoint2i(2500, 3000));
  d->m_PrevOrder.CopyFrom(COrder(__LINE__, __FILE__, 8, CPoint2i(2500, 5000), 7, COrientation(),
                                 ORDER_NEW, -1));
  ASSERT_TRUE(d->HandleOrder(BattOrder(8, CPoint2i(2800, 5000), 7), true));
  Units(d)[1]->m_Action.m_nType = 7;
  // The same order as the call before, yet no repeat: the comparison is with m_PrevOrder, whose
  // target at x 2500 is 300 away.
  ASSERT_TRUE(d->HandleOrder(BattOrder(8, CPoint2i(2800, 5000), 7), true));
  EXPECT_FALSE(d->m_bResumeOrder);
  EXPECT_FALSE(d->m_OrderList.IsEmpty());
}

// Units that are not alive do not count as active. The order is refused with false and must not
// stay behind in the pending list either.
TEST_F(BattalionRouteTest, BattalionWithoutActiveUnitsDropsOrders) {
  CBattalion* b = MakeBattalion(1, 0, 2, CPoint2i(5000, 5000));
  for (CUnit* u : Units(b)) u->m_bAlive = false;
  EXPECT_FALSE(b->HandleOrder(BattOrder(8, CPoint2i(5000, 5300), 7), true));
  EXPECT_TRUE(b->m_PendingOrders.IsEmpty());
}

TEST_F(BattalionRouteTest, RejoinRadiusGrowsWithTheBattalion) {
  struct Case {
    int nUnits;
    int nDistance;
    bool bOrdered;
  };
  // At a distance of 150, ten units are still near enough to the battalion they rejoin, while nine
  // are not and get orders to close up. Twelve units stay put at 150 but move at 250, so the
  // radius has its limit for larger battalions too.
  const Case cases[] = {{12, 150, false}, {12, 250, true}, {10, 150, false}, {9, 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nUnits * 1000 + c.nDistance);
    CBattalion* other = MakeBattalion(2, 0, 4, CPoint2i(5000, 5000));
    other->m_ptPosition = CPoint2i(5000, 5000);
    other->m_bOrderComplete = false;
    CBattalion* b = MakeBattalion(1, 0, c.nUnits, CPoint2i(5000 + c.nDistance, 5000));
    b->m_ptPosition = CPoint2i(5000 + c.nDistance, 5000);
    b->m_pRejoinBattalion = other;
    b->m_Order.m_nType = 8;
    for (CUnit* u : Units(b)) u->m_bInPlace = true;
    b->CheckOrderDone();
    int nBusy = 0;
    // The timers tell whether CheckOrderDone gave orders, as it locks the units it sends.
    for (CUnit* u : Units(b)) nBusy += u->m_nBusyTimer > 0;
    EXPECT_EQ(nBusy > 0, c.bOrdered);
    // The link stays set in both outcomes, so a later check can measure the distance again.
    EXPECT_EQ(b->m_pRejoinBattalion, other);
    for (CBattalion* x : {b, other}) {
      m_pDiv->m_BattList.Remove(x);
      delete x;
    }
  }
}

}  // namespace

namespace {
// The route is looked for in the battalion's kept waypoints first and then in the units' own
// orders. Points found with a unit are copied into m_WaypointList, so they outlive that unit's
// orders.
TEST_F(BattalionRouteTest, RouteComesFromTheWaypointsOrTheLeadUnitsPath) {
  CBattalion* b = MakeBattalion(1, 0, 3, CPoint2i(5000, 5000));
  CPt2iList out;
  b->GetRoute(out);
  EXPECT_TRUE(out.IsEmpty());
  // The lead unit has no waypoints: the first unit that has some gives them.
  for (int y : {5100, 5200})
    Units(b)[2]->m_OrderList.AddTail(BattOrder(0, CPoint2i(5000, y), -1));
  b->GetRoute(out);
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetLast(), CPoint2i(5000, 5200));
  EXPECT_EQ(b->m_WaypointList.GetCount(), 2) << "kept for the other units";
  // Kept points come first from now on.
  Units(b)[2]->m_OrderList.Clear();
  // A fresh list, so the two points counted below can only come from this call; the unit's orders
  // are gone by now, which leaves m_WaypointList as their source.
  CPt2iList again;
  b->GetRoute(again);
  EXPECT_EQ(again.GetCount(), 2);
}
}  // namespace
