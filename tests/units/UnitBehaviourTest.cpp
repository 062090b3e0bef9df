/*
 * Takes units of the open field through their orders, from planning a path to acting on it. A
 * unit's own order is its goal; PlanOrderPath turns that into a list of waypoint orders, and
 * TakeNextOrder makes the next one the unit's current behaviour, or settles the unit in place when
 * the list is empty. Running frames then moves the unit and takes further orders as points are
 * reached. Behaviours and order types are written as plain numbers, and a waypoint order's type
 * becomes the behaviour of the same number. Some tests skip the frames and call the behaviour code
 * directly to fix its inputs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "OpenFieldUnits.h"
#include "command/CommandTypes.h"
#include "command/Order.h"

namespace {
// Adds a builder for waypoint orders to the shared open field setup.
class UnitBehaviourTest : public OpenFieldUnitsTest {
 protected:
  static std::unique_ptr<COrder> NewOrder(int nType, CPoint2i pt, float fHeading = 0.0f) {
    COrientation h;
    h.SetHeading(fHeading);
    return std::make_unique<COrder>(__LINE__, __FILE__, nType, pt, -1, h, ORDER_NEW, -1);
  }
};
}  // namespace

// For unit types 6 and 9, the requests 3, 7 and 13 are stored as 11, while 12 passes unchanged. In
// a division under a move order, 1 and 13 become 0, but 3 is kept.
TEST_F(UnitBehaviourTest, ChangingBehaviourSetsItsFlagsAndMapsMissileUnits) {
  struct Case {
    int nType, nAsked;
    bool bLadder, bDivisionMoving;
    int nStored;
    bool bFighting, bMoveBehaviour;
  } cases[] = {
      {4, 0, false, false, 0, false, false},   {4, 7, false, false, 7, true, false},
      {4, 18, false, false, 18, true, false},  {4, 4, false, false, 4, false, true},
      {4, 5, false, false, 5, false, true},    {4, 12, false, false, 12, false, false},
      {9, 7, false, false, 11, true, false},   {6, 13, false, false, 11, false, false},
      {6, 3, false, false, 11, false, false},  {9, 12, false, false, 12, false, false},
      {4, 13, false, true, 0, false, false},   {4, 1, false, true, 0, false, false},
      {9, 1, false, true, 0, false, false},    {4, 3, false, true, 3, false, false},
      {4, 7, true, false, 19, true, false},  // on a ladder: stays
  };
  CDivision* moving = MakeDivision(CPoint2i(1000, 1000));
  moving->m_Order.m_nType = ORDER_MOVE;
  for (const Case& c : cases) {
    CUnit u;
    u.m_nUnitType = c.nType;
    u.m_bFighting = c.bLadder;
    if (c.bDivisionMoving) u.m_pDivision = moving;
    // The ladder case needs both behaviour 19 and state bit 0x2 in place beforehand; the request
    // for 7 then leaves 19 standing.
    if (c.bLadder) {
      u.m_Action.SetType(19);
      u.m_dwStateFlags |= 0x2;
    }
    u.SetBehaviour(c.nAsked);
    EXPECT_EQ(u.m_Action.GetType(), c.nStored) << "type " << c.nType << " asked " << c.nAsked;
    EXPECT_EQ(u.m_bFighting, c.bFighting) << "type " << c.nType << " asked " << c.nAsked;
    EXPECT_EQ(u.m_bMoveBehaviour, c.bMoveBehaviour) << "type " << c.nType << " asked " << c.nAsked;
  }
  // A dead unit keeps its behaviour; the direct change skips the missile mapping.
  CUnit dead;
  dead.m_nStrength = 0;
  EXPECT_EQ(dead.SetBehaviour(12), 0);
  // -1 is the type of an action that was never set, so the refused request left no trace.
  EXPECT_EQ(dead.m_Action.GetType(), -1);
  CUnit archer;
  archer.m_nUnitType = 9;
  archer.ChangeBehaviourDirect(7);
  EXPECT_EQ(archer.m_Action.GetType(), 7);
}

TEST_F(UnitBehaviourTest, WalkAdvanceSeekAndHoldOrdersAreTakenInTurn) {
  // Waypoint orders: walk to A, advance to B, seek to C, hold at D (the unit's order).
  CUnit* u = Put(0, CPoint2i(2600, 2400), 4);
  const CPoint2i a(2600, 2200), b(2800, 2200), c(2800, 2400), d(2700, 2500);
  u->m_OrderList.AddTail(NewOrder(12, a, 0.0f));
  u->m_OrderList.AddTail(NewOrder(3, b, 90.0f));
  u->m_OrderList.AddTail(NewOrder(13, c, 180.0f));
  u->m_OrderList.AddTail(NewOrder(0, d, 225.0f));
  // The unit's own order repeats the last waypoint, heading included: direction 5 of 8 is 5 x 45 =
  // 225 degrees.
  u->m_Order.Set(__LINE__, __FILE__, 0, d, -1, COrientation(8, 5), ORDER_NEW, -1, -1);
  // The list was filled by hand rather than planned, so the unit is marked as not in place and its
  // path as valid before the first order is taken.
  u->m_bInPlace = false;
  u->m_bPathInvalid = false;
  ASSERT_EQ(u->TakeNextOrder(), 1);

  struct Change {
    int nFrame, nBehaviour;
    CPoint2i pt;
  };
  std::vector<Change> changes{{0, u->m_Action.GetType(), u->m_ptPosition}};
  // The legs are 200, 200, 200 and about 141 long, so 800 frames have to cover about 741 in all,
  // turns included.
  for (int f = 1; f <= 800; ++f) {
    RunFrames(1);
    // A change of order shows up here because neighbouring orders in the list have different
    // types.
    if (u->m_Action.GetType() != changes.back().nBehaviour)
      changes.push_back({f, u->m_Action.GetType(), u->m_ptPosition});
  }
  ASSERT_EQ(changes.size(), 4u);
  const int expected[] = {12, 3, 13, 0};
  const CPoint2i reached[] = {CPoint2i(2600, 2400), a, b, c};
  for (size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].nBehaviour, expected[i]) << i;
    // Each order is taken where the one before it ended.
    const int64_t dx = changes[i].pt.m_nX - reached[i].m_nX, dy = changes[i].pt.m_nY - reached[i].m_nY;
    // Squared distances are compared, so the limit is 16 from the point, the same reach as the
    // IsNear check below.
    EXPECT_LT(dx * dx + dy * dy, 16 * 16) << "order " << i << " taken at " << changes[i].pt.m_nX
                                          << "," << changes[i].pt.m_nY;
  }
  // The hold order ends at D, facing its heading; holding takes no further order.
  EXPECT_TRUE(u->IsNear(d, 16, false));
  EXPECT_TRUE(u->IsFacing(COrientation(8, 5)));
  EXPECT_EQ(u->m_Action.GetType(), 0);
  EXPECT_TRUE(u->m_OrderList.IsEmpty());
}

// The unit already stands on its order's point with an empty list, so TakeNextOrder returns 0 and
// settles the behaviour. A reached charge, order type 2, ends in 11, or in 0 when the division is
// regrouping.
TEST_F(UnitBehaviourTest, ReachedOrdersEndWithoutCharging) {
  struct Case {
    int nBehaviour, nOrderType, nUnitType;
    bool bDivisionMoving;
    int nExpected;
    bool bReplan;
  } cases[] = {
      {12, 2, 4, false, 11, true},  {12, 2, 4, true, 0, true},   {7, 2, 0, false, 11, true},
      {12, 3, 4, false, 3, true},   {0, 0, 9, false, 11, false}, {0, 0, 4, false, 0, false},
      {13, 13, 4, false, 13, false},
  };
  CDivision* moving = MakeDivision(CPoint2i(1000, 1000));
  moving->m_Order.m_nType = ORDER_REGROUP;
  for (const Case& c : cases) {
    CUnit* u = Put(0, CPoint2i(3000, 3000), 2, c.nUnitType);
    if (c.bDivisionMoving) u->m_pDivision = moving;
    u->m_Action.SetType(c.nBehaviour);
    u->m_Order.Set(__LINE__, __FILE__, c.nOrderType, CPoint2i(3000, 3000), -1, COrientation(),
                   ORDER_NEW, -1, -1);
    u->m_bInPlace = false;
    EXPECT_EQ(u->TakeNextOrder(), 0);
    EXPECT_TRUE(u->m_bInPlace);
    EXPECT_EQ(u->m_Action.GetType(), c.nExpected)
        << "behaviour " << c.nBehaviour << " order " << c.nOrderType;
    // In these rows the replan request goes with the behaviour the unit was in, not with a change
    // of it: from 12 and 7 it is made, while type 9 going from 0 to 11 makes none.
    EXPECT_EQ(u->m_bReplanRequested, c.bReplan)
        << "behaviour " << c.nBehaviour << " order " << c.nOrderType;
    EXPECT_EQ(u->m_nStuckCount, 0);
    // The next case puts its unit on the same point, so this one's rectangle is moved off the
    // field first.
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  }
}

TEST_F(UnitBehaviourTest, PathsAcrossTheRiverGoByTheFord) {
  // South of the river, west of the ford, ordered to charge a point north of it.
  CUnit* u = Put(0, CPoint2i(2000, 4600), 4);
  u->m_Order.Set(__LINE__, __FILE__, 2, CPoint2i(2000, 3400), -1, COrientation(8, 6), ORDER_NEW,
                 -1, -1);
  ASSERT_TRUE(u->PlanOrderPath(nullptr));
  EXPECT_FALSE(u->m_bPathInvalid);
  // The straight line is cut by the river, so at least one waypoint has to come before the goal.
  ASSERT_GE(u->m_OrderList.GetCount(), 2);
  bool bFord = false;
  // Starting from the unit's position makes the first leg count too when looking for the crossing.
  CPoint2i prev = u->m_ptPosition;
  int i = 0;
  for (const COrder* o : u->m_OrderList.m_lstOrders) {
    const CPoint2i p = o->GetTargetPoint();
    // The leg that crosses the river runs inside the ford.
    if (prev.m_nY >= 4160 && p.m_nY < 3840 && prev.m_nX >= 3600 && prev.m_nX < 4400 &&
        p.m_nX >= 3600 && p.m_nX < 4400)
      bFord = true;
    const bool bLast = ++i == u->m_OrderList.GetCount();
    if (bLast) {
      EXPECT_EQ(p, CPoint2i(2000, 3400));
      EXPECT_EQ(o->GetType(), 2);  // the last keeps the charge
      // Direction 6 of 8 is 6 x 45 = 270 degrees: the last waypoint takes the order's heading,
      // whereas the earlier ones face along their own leg.
      EXPECT_FLOAT_EQ(o->m_Orientation.GetHeading(), 270.0f);
    } else {
      EXPECT_EQ(o->GetType(), 1);  // charges on the way become engage orders
      EXPECT_FLOAT_EQ(o->m_Orientation.GetHeading(), COrientation(prev, p).GetHeading());
    }
    prev = p;
  }
  EXPECT_TRUE(bFord);
  // Bit 0x2000 marks a unit that follows its guide; a path found by search leaves it clear.
  EXPECT_EQ(u->m_dwStateFlags & 0x2000, 0u);

  // A free line needs no search: one copy of the order.
  CUnit* v = Put(0, CPoint2i(2600, 2400), 5);
  v->m_Order.Set(__LINE__, __FILE__, 12, CPoint2i(3000, 2400), -1, COrientation(), ORDER_NEW, -1,
                 -1);
  ASSERT_TRUE(v->PlanOrderPath(nullptr));
  ASSERT_EQ(v->m_OrderList.GetCount(), 1);
  EXPECT_EQ(v->m_OrderList.GetFront()->GetTargetPoint(), CPoint2i(3000, 2400));

  // With followers on, a follower behind the river follows its guide instead of searching.
  ScopedGameFlags followers(GAMEFLAG_BRASK | 0x20000);
  CUnit* w = Put(0, CPoint2i(2200, 4600), 6);
  w->m_Order.Set(__LINE__, __FILE__, 12, CPoint2i(2200, 3400), -1, COrientation(), ORDER_NEW, -1,
                 -1);
  ASSERT_TRUE(w->PlanOrderPath(nullptr));
  EXPECT_EQ(w->m_OrderList.GetCount(), 1);
  EXPECT_EQ(w->m_dwStateFlags & 0x2000, 0x2000u);
}

TEST_F(UnitBehaviourTest, AnUnsetOrderBecomesAnAttackMoveOnTheSpot) {
  CUnit* u = Put(0, CPoint2i(2600, 2400), 4);
  ASSERT_TRUE(u->PlanOrderPath(nullptr));
  EXPECT_EQ(u->m_Order.GetType(), 3);
  EXPECT_EQ(u->m_Order.GetTargetPoint(), CPoint2i(2600, 2400));
  ASSERT_EQ(u->m_OrderList.GetCount(), 1);
  EXPECT_EQ(u->m_OrderList.GetFront()->GetType(), 3);
  EXPECT_EQ(u->m_nPathFailures, 0);
}

TEST_F(UnitBehaviourTest, MissileUnitsDoNotSeekAndRunSlowlyAtFullCost) {
  CUnit* archer = Put(0, CPoint2i(2600, 2400), 4, 9);
  // Set directly, because a request through SetBehaviour may already be mapped to 11; here
  // RunBehaviour itself has to drop the seek.
  archer->ChangeBehaviourDirect(13);
  archer->m_Action.SetTargetPoint(CPoint2i(2600, 2000), __LINE__, __FILE__);
  archer->RunBehaviour();
  EXPECT_EQ(archer->m_Action.GetType(), 11);
  EXPECT_FALSE(archer->m_Action.m_bMoving);

  CUnit* slinger = Put(0, CPoint2i(2800, 2400), 5, 6);
  slinger->ChangeBehaviourDirect(4);
  slinger->m_Action.SetTargetPoint(CPoint2i(2800, 2000), __LINE__, __FILE__);
  slinger->m_dBaseSpeed = 10.0;
  // A deliberately high speed shows that the behaviour replaces it: 4.2 is below even the base
  // speed of 10.
  slinger->m_dSpeed = 100.0;
  slinger->RunBehaviour();
  EXPECT_DOUBLE_EQ(slinger->m_dSpeed, 4.2);
  EXPECT_TRUE(slinger->m_Action.m_bMoving);
  EXPECT_EQ(slinger->m_Action.m_nMoveValue, 4);
  EXPECT_EQ(slinger->m_Action.m_ptWaypoint, CPoint2i(2800, 2000));

  // A stuck seeker gives up and holds.
  CUnit* stuck = Put(0, CPoint2i(3000, 2400), 6, 0);
  stuck->ChangeBehaviourDirect(13);
  // A count of 21 is enough to end the seek, in 0 rather than the archer's 11.
  stuck->m_nStuckCount = 21;
  stuck->RunBehaviour();
  EXPECT_EQ(stuck->m_Action.GetType(), 0);
}

TEST_F(UnitBehaviourTest, AWithdrawingUnitStuckForLongDiesInPlace) {
  CUnit* u = Put(0, CPoint2i(2600, 2400), 4);
  u->ChangeBehaviourDirect(5);
  u->m_Action.SetTargetPoint(CPoint2i(2600, 100), __LINE__, __FILE__);
  // Equal positions mean the unit did not move, and calling the behaviour without frames keeps it
  // that way.
  u->m_ptPrevPosition = u->m_ptPosition;
  // The limit lies between 100 and 101: this unit can die, while the one below with 100 survives
  // 300 calls.
  u->m_nStuckCount = 101;
  int nCalls = 0;
  // The cap ends the loop if the unlucky draw never comes; the strength check after it then fails.
  while (u->m_nStrength > 0 && nCalls < 1000) {
    u->BHVR_Withdraw();
    ++nCalls;
  }
  EXPECT_EQ(u->m_nStrength, 0);
  EXPECT_GT(nCalls, 1);  // an unlucky draw is needed, not only the stuck count
  // Not stuck long enough: the unlucky draw does not kill.
  CUnit* v = Put(0, CPoint2i(2800, 2400), 5);
  v->ChangeBehaviourDirect(5);
  v->m_Action.SetTargetPoint(CPoint2i(2800, 100), __LINE__, __FILE__);
  v->m_ptPrevPosition = v->m_ptPosition;
  v->m_nStuckCount = 100;
  for (int i = 0; i < 300; ++i) v->BHVR_Withdraw();
  EXPECT_GT(v->m_nStrength, 0);
}

TEST_F(UnitBehaviourTest, EnemiesWalkingHeadOnStopAtEachOtherWithoutOverlapping) {
  CUnit* a = Put(0, CPoint2i(5000, 2000), 3);
  CUnit* b = Put(1, CPoint2i(5000, 2400), 8);
  // The two start 400 apart, and each is sent to the other's starting point, so their paths must
  // meet.
  a->m_Order.Set(__LINE__, __FILE__, 12, CPoint2i(5000, 2400), -1, COrientation(8, 4), ORDER_NEW,
                 -1, -1);
  b->m_Order.Set(__LINE__, __FILE__, 12, CPoint2i(5000, 2000), -1, COrientation(8, 0), ORDER_NEW,
                 -1, -1);
  for (CUnit* u : {a, b}) u->m_bInPlace = false;
  // They walk, meet and block each other; a unit stuck for 7 steps is tested as a point and may
  // squeeze through (the melee contact of a real fight keeps the full rectangle), so the test
  // ends there.
  int f = 0;
  while (a->m_nStuckCount < 7 && b->m_nStuckCount < 7 && f < 600) {
    RunFrames(1);
    ++f;
    ASSERT_FALSE(a->GetRect().Intersects(b->GetRect())) << "frame " << f;
  }
  // Stopping short of the cap means that one of them really got stuck.
  EXPECT_LT(f, 600);
  // Each has covered at least 150 of the 200 to the midpoint at 2200, so neither simply waited for
  // the other.
  EXPECT_GT(a->m_ptPosition.m_nY, 2150);  // both walked...
  EXPECT_LT(b->m_ptPosition.m_nY, 2250);
  EXPECT_LE(std::abs(a->m_ptPosition.m_nY - b->m_ptPosition.m_nY), 12);  // ...into contact
  EXPECT_GT(a->m_nBlockedSteps + b->m_nBlockedSteps, 0);
}
