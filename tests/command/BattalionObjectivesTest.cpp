#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "battlefield/Terrain.h"
#include "command/BattalionOrdersFixture.h"
#include "command/Division.h"

namespace {
// Battalions on the open field south of the river, for the reactions whose unit orders show
// where the units go.
class BattalionObjectivesTest : public BattalionOnFieldTest {
 protected:
  // A battalion whose units stand at the points; its position is the first point.
  CBattalion* MakeAt(int nBattID, int nType, const std::vector<CPoint2i>& points) {
    CBattalion* b = MakeBattalion(nBattID, nType, static_cast<int>(points.size()), points[0]);
    b->m_ptPosition = points[0];
    int i = 0;
    for (CUnit* u : Units(b)) u->SetPosition(CVector2d(points[i++]), true, true);
    return b;
  }
  static bool Near(const CPoint2i& a, const CPoint2i& b, int r) {
    return std::abs(a.m_nX - b.m_nX) <= r && std::abs(a.m_nY - b.m_nY) <= r;
  }
};

TEST_F(BattalionObjectivesTest, DefendingSiegeBattalionAlsoTurnsToItsRear) {
  // A battalion holding at its target under order 512 (its division on the move): the front band
  // lies 800 from the target, too far to pursue, the rear band 100 behind it. A siege battalion
  // then still engages its rear in the same call; a line battalion with a threatened front does
  // nothing else.
  struct Case {
    int nType;
    bool bEngagesRear;
  } const cases[] = {{3, true}, {0, false}};
  int nBattID = 0;
  BattleForces::SetOrder(m_pDiv, 2);
  m_pDiv->m_bIdle = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nType);
    CBattalion* b = MakeAt(nBattID++, c.nType,
                           {CPoint2i(5000, 6000), CPoint2i(5040, 6000), CPoint2i(5000, 6040)});
    const CPoint2i centre =
        m_bf->GetNearestFreePoint(b->GetBattalionConcentrationRect().GetCentre(), 10000);
    b->m_Order.m_nType = 512;
    b->m_Order.SetTargetPoint(centre, __LINE__, __FILE__);
    b->m_nEngageRange = 312;
    CUnit* front = Put(1, CPoint2i(5000, 5200), 1);
    CUnit* rear = Put(1, CPoint2i(5000, 6100), 2);
    b->m_aSectorRects[1] = CRect2i(4900, 5150, 5100, 5250);
    b->m_aSectorUnits[1].Add(front);
    b->m_aSectorRects[7] = CRect2i(4900, 6050, 5100, 6150);
    b->m_aSectorUnits[7].Add(rear);

    b->CheckSituation();
    EXPECT_TRUE(b->m_bHoldPosition);
    // An engaged unit makes a detour to the rear enemy (its behaviour is its unit type's: the
    // missile units of a siege battalion shoot rather than close in).
    for (CUnit* u : Units(b)) {
      EXPECT_EQ(!u->m_bInPlace, c.bEngagesRear);
      if (c.bEngagesRear) {
        EXPECT_TRUE(Near(u->m_Action.GetTargetPoint(), rear->m_ptPosition, 100));
      }
    }
  }
}

TEST_F(BattalionObjectivesTest, ChargeStartsAnOrderAtTheEnemyConcentration) {
  CBattalion* b = MakeAt(0, 0, {CPoint2i(5000, 6000), CPoint2i(5040, 6000), CPoint2i(5000, 6040),
                                CPoint2i(5040, 6040)});
  b->m_Order.m_nType = 2;
  // The far-front enemies gather 1000 north: the charge runs 30 percent beyond them.
  b->m_ptFarFrontEnemyCentre = CPoint2i(5000, 5000);
  ASSERT_TRUE(b->ChargeEnemyConcentration());
  EXPECT_EQ(b->m_nTacticKind, 5);
  EXPECT_EQ(b->m_nTacticCountdown, 300);
  // The battalion's action is the charge (or its first leg); the last leg ends 30 percent
  // beyond the enemy centre.
  EXPECT_EQ(b->m_Action.GetType(), 4);
  COrder* last = b->m_OrderList.IsEmpty() ? nullptr : b->m_OrderList.m_lstOrders.back();
  const CPoint2i goal = last ? last->GetTargetPoint() : b->m_Action.GetTargetPoint();
  EXPECT_TRUE(Near(goal, CPoint2i(5000, 4700), 20));
}

TEST_F(BattalionObjectivesTest, UnitsGoForTheFlagsApproachPoints) {
  auto flag = std::make_unique<CTerrain>();
  flag->m_dwType = TERRAIN_ARMY_FLAG;
  flag->m_ptPosition = CPoint2i(5040, 6300);
  // Two approach points within reach: the farther one, (5040, 6060), is where the candidates
  // must stand within 100; the targets are the points nearest first, then that point again.
  flag->m_aPointLists[0].AddTail(CPoint2i(5040, 6060));
  flag->m_aPointLists[0].AddTail(CPoint2i(5020, 6040));
  m_bf->m_aTerrainByKind[0].Add(flag.get());

  // Unit 0 on the battalion point, the others nearer to (5040, 6060): units 3, 2, 1.
  CBattalion* b = MakeAt(0, 0, {CPoint2i(4950, 6000), CPoint2i(5015, 6000), CPoint2i(5031, 6000),
                                CPoint2i(5046, 6000)});
  b->m_Action.SetType(2);
  m_pDiv->m_bRouteBlocked = false;
  EXPECT_FALSE(b->SendUnitsToFlags());  // neither a blocked route nor a unit on a flag cell
  m_pDiv->m_bRouteBlocked = true;
  EXPECT_TRUE(b->SendUnitsToFlags());
  const std::vector<CUnit*> u = Units(b);
  EXPECT_EQ(u[3]->m_Action.GetType(), 16);
  EXPECT_EQ(u[3]->m_Action.GetTargetPoint(), CPoint2i(5020, 6040));
  EXPECT_EQ(u[2]->m_Action.GetTargetPoint(), CPoint2i(5040, 6060));
  EXPECT_EQ(u[1]->m_Action.GetTargetPoint(), CPoint2i(5040, 6060));
  EXPECT_NE(u[0]->m_Action.GetType(), 16);

  // A taken flag (shown state 1) and a castle defender draw nobody.
  CBattalion* b2 = MakeAt(1, 0, {CPoint2i(4950, 6000), CPoint2i(5015, 6000)});
  b2->m_Action.SetType(2);
  flag->m_nState = 1;
  EXPECT_FALSE(b2->SendUnitsToFlags());
  flag->m_nState = 0;
  m_forces.Army()->m_bIsCastleDefender = true;
  EXPECT_FALSE(b2->SendUnitsToFlags());
  m_forces.Army()->m_bIsCastleDefender = false;
  m_bf->m_aTerrainByKind[0].Remove(flag.get(), false);
  flag->ReleaseAttackers();
}

TEST_F(BattalionObjectivesTest, IdleUnitsJoinTheFightsOfTheirBattalion) {
  // Two of four units fight two enemies; the two standing in place each take one of them.
  CBattalion* b = MakeAt(0, 0, {CPoint2i(5000, 6000), CPoint2i(5040, 6000), CPoint2i(5000, 6040),
                                CPoint2i(5040, 6040)});
  b->m_nEngageRange = 562;
  std::vector<CUnit*> u = Units(b);
  CUnit* e1 = Put(1, CPoint2i(5000, 5800), 1);
  CUnit* e2 = Put(1, CPoint2i(5200, 5800), 2);
  for (CUnit* e : {e1, e2}) e->m_dwKindFlags |= 1;
  ASSERT_TRUE(u[0]->m_Action.SetTarget(u[0], e1, false, false));
  ASSERT_TRUE(u[1]->m_Action.SetTarget(u[1], e2, false, false));
  u[0]->m_nBusyTimer = u[1]->m_nBusyTimer = 10;
  u[2]->m_bInPlace = u[3]->m_bInPlace = true;
  b->JoinFight();
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(u[i]->m_Action.GetType(), 1);
  }
  // Unit 2 takes the nearer enemy (240 away against 312), unit 3 the one left.
  EXPECT_TRUE(Near(u[2]->m_Action.GetTargetPoint(), e1->m_ptPosition, 100));
  EXPECT_TRUE(Near(u[3]->m_Action.GetTargetPoint(), e2->m_ptPosition, 100));
  for (CUnit* x : {u[0], u[1]}) (void)x->m_Action.SetTarget(x, nullptr, false, false);

  // Too few targets for the living units (1 of 4 is below 0.3) changes nothing.
  CBattalion* b2 = MakeAt(1, 0, {CPoint2i(5000, 6500), CPoint2i(5040, 6500), CPoint2i(5000, 6540),
                                 CPoint2i(5040, 6540)});
  std::vector<CUnit*> v = Units(b2);
  ASSERT_TRUE(v[0]->m_Action.SetTarget(v[0], e1, false, false));
  v[0]->m_nBusyTimer = 10;
  for (CUnit* x : v) x->m_bInPlace = true;
  b2->JoinFight();
  for (int i = 1; i < 4; ++i) EXPECT_NE(v[i]->m_Action.GetType(), 1);
  (void)v[0]->m_Action.SetTarget(v[0], nullptr, false, false);
}
}  // namespace

namespace {
TEST_F(BattalionObjectivesTest, QuietOwnAreaSendsUnitsBackToTheirSlots) {
  // Four units: unit 0 stands on its slot (the battalion point), the others 300 away go back.
  CBattalion* b = MakeAt(0, 0, {CPoint2i(5000, 6000), CPoint2i(5300, 6300), CPoint2i(4700, 6300),
                                CPoint2i(5000, 6400)});
  b->EngageOwnArea();
  const std::vector<CUnit*> u = Units(b);
  EXPECT_TRUE(u[0]->m_bInPlace);
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(u[i]->m_bInPlace);
    EXPECT_EQ(u[i]->m_nBusyTimer, 0);
    EXPECT_TRUE(Near(u[i]->m_Action.GetTargetPoint(), b->m_ptPosition, 100));
  }
  // With three active units the strays seek the lead instead, locked for 80 frames.
  CBattalion* small = MakeAt(1, 0, {CPoint2i(5000, 6000), CPoint2i(5300, 6300),
                                    CPoint2i(4700, 6300)});
  small->EngageOwnArea();
  const std::vector<CUnit*> v = Units(small);
  EXPECT_EQ(v[0]->m_nBusyTimer, 0);
  EXPECT_EQ(v[1]->m_nBusyTimer, 80);
  EXPECT_EQ(v[2]->m_nBusyTimer, 80);
}

TEST_F(BattalionObjectivesTest, OwnAreaFightTakesTheBusiestBand) {
  // Bands 0, 1, 2 of the own area hold 1, 1 and 3 enemies: band 2 beats 1 x 1.3.
  CBattalion* b = MakeAt(0, 0, {CPoint2i(5000, 6000), CPoint2i(5040, 6000), CPoint2i(5000, 6040),
                                CPoint2i(5040, 6040)});
  int id = 1;
  const int counts[3] = {1, 1, 3};
  for (int band = 0; band < 3; ++band) {
    const int left = 4400 + 400 * band;
    b->m_aSectorRects[3 + band] = CRect2i(left, 5900, left + 400, 6100);
    for (int k = 0; k < counts[band]; ++k)
      b->m_aSectorUnits[3 + band].Add(Put(1, CPoint2i(left + 200, 5920 + 60 * k), id++));
  }
  b->EngageOwnArea();
  // Every unit engages an enemy of band 2 (x 5400), the point scattered by up to 100.
  for (CUnit* u : Units(b)) {
    EXPECT_EQ(u->m_Action.GetType(), 1);
    EXPECT_GE(u->m_Action.GetTargetPoint().m_nX, 5300);
    EXPECT_LE(u->m_Action.GetTargetPoint().m_nX, 5500);
  }
}
}  // namespace

namespace {
TEST_F(BattalionObjectivesTest, IdleDivisionsBattalionReturnsToItsOrderPoint) {
  // Far from its order's point (by path) a battalion of an idle division moves back there; an
  // order without a point sends it nowhere.
  BattleForces::SetOrder(m_pDiv, 2);
  struct Case {
    CPoint2i target;
    bool bMoves;
  } const cases[] = {{CPoint2i(5000, 7000), true}, {CPoint2i(-1000, -1000), false}};
  int nBattID = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bMoves);
    CBattalion* b = MakeAt(nBattID++, 0, {CPoint2i(5000, 6000), CPoint2i(5040, 6000)});
    b->m_Order.m_nType = 2;
    b->m_Order.SetTargetPoint(c.target, __LINE__, __FILE__);
    b->UpdateEngageRange();
    b->CheckSituation();
    EXPECT_EQ(b->m_bTacticActive, c.bMoves);
    if (c.bMoves) {
      EXPECT_EQ(b->m_nTacticCountdown, 100);
      EXPECT_EQ(b->m_Action.GetType(), 32);
    }
  }
}
}  // namespace

namespace {
TEST_F(BattalionObjectivesTest, UnitsCloseInOnAnEnemyGeneralNearby) {
  BattleForces enemy(1);
  CDivision* pEnemyDiv = enemy.AddDivision(1);
  CUnit* g = BattleForces::Units(enemy.AddBattalion(pEnemyDiv, 0, 0, 1))[0];
  g->SetPosition(CPoint2i(5000, 5900), false);
  ASSERT_TRUE(g->IsDivisionGeneral());
  m_forces.Army()->m_apArmies[1] = enemy.Army();
  m_forces.Army()->m_Player.m_nRelations[1] = 3;
  BattleForces::SetOrder(m_pDiv, 2);

  // Units within 150 of the general whose own orders lead there too; unit 2 already fights.
  struct Case {
    int nOtherAttackers;
    std::vector<int> sent;
  } const cases[] = {{0, {0, 1, 3}}, {4, {0, 1}}, {5, {}}};
  int nBattID = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nOtherAttackers);
    CBattalion* b = MakeAt(nBattID++, 0, {CPoint2i(5000, 6000), CPoint2i(5040, 6000),
                                          CPoint2i(5000, 6040), CPoint2i(5040, 6040)});
    b->m_Action.SetType(2);
    b->m_Order.m_nType = 2;
    std::vector<CUnit*> u = Units(b);
    for (CUnit* x : u) x->m_Order.SetTargetPoint(g->m_ptPosition, __LINE__, __FILE__);
    u[2]->m_bFighting = true;
    g->m_lstAttackers.Clear(false);
    for (int k = 0; k < c.nOtherAttackers; ++k) g->m_lstAttackers.Add(u[2]);
    // The walk over the units goes on while the candidates number at most the quota (5 less the
    // attackers): with quota 1 it stops after two of them.
    (void)b->InterceptEnemyGenerals();
    std::vector<int> sent;
    for (int i = 0; i < 4; ++i)
      if (u[i]->m_Action.GetType() == 1 && u[i]->m_Action.GetTargetPoint() == g->m_ptPosition)
        sent.push_back(i);
    EXPECT_EQ(sent, c.sent);
  }
  g->m_lstAttackers.Clear(false);
  m_forces.Army()->m_apArmies[1] = nullptr;
}
}  // namespace
