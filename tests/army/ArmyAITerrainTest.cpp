// The terrain orders and the holding side's executor on the sample castle field.
#include <gtest/gtest.h>

#include "ArmyCastleFixture.h"
#include "army/ArmyAITypes.h"
#include "command/CommandTypes.h"

namespace {

using ArmyAITerrainTest = ArmyCastleTest;

TEST_F(ArmyAITerrainTest, DefendersManWallsFirstThenTowerAndGate) {
  CDivision* d1 = AddDivision(1, 1, {4000, 360});  // 160 behind the north wall's post
  CDivision* d2 = AddDivision(1, 2, {5000, 1360});  // 160 behind the east wall's post
  CDivision* d3 = AddDivision(1, 3, {4000, 2260});  // 260 inside the gate
  CDivision* d4 = AddDivision(1, 4, {3050, 410});  // 171 from the tower's post
  ASSERT_GE(d1->GetStrengthRatio(false), 0.35);
  Defender().ExecuteStanceGeneral();
  // Each stands 100 behind its post (against the post's heading), facing out with it.
  struct {
    CDivision* d;
    CPoint2i target;
    float facing;
  } expected[] = {{d1, {4000, 300}, 0.0f},
                  {d2, {5060, 1360}, 90.0f},
                  {d4, {3000, 360}, 315.0f},
                  {d3, {4000, 2420}, 180.0f}};
  for (const auto& e : expected) {
    EXPECT_EQ(e.d->m_Order.GetType(), ORDER_STAND_GROUND) << e.d->m_nDivID;
    EXPECT_EQ(e.d->m_Order.GetTargetPoint(), e.target) << e.d->m_nDivID;
    EXPECT_FLOAT_EQ(e.d->m_Order.m_Orientation.GetHeading(), e.facing) << e.d->m_nDivID;
    EXPECT_EQ(e.d->m_Order.m_nFormationID, 15);
    EXPECT_EQ(e.d->m_dwOrderFlags, DIV_FLAG_HOLD);
    EXPECT_EQ(e.d->m_nHoldTime, 50);
  }
  // Every post handed out carries the army's mark for the rest of the call.
  for (CTerrain* t : {m_pNorth, m_pEast, m_pTower, m_pGate})
    EXPECT_TRUE(t->m_dwType & TERRAIN_AI_MARK);
}

TEST_F(ArmyAITerrainTest, DefendersStayPutUntilEngagedAndSkipFallenPosts) {
  CDivision* d1 = AddDivision(1, 1, {4000, 360});
  Defender().m_bEngaged = false;
  Defender().ExecuteStanceGeneral();
  EXPECT_EQ(d1->m_Order.GetType(), -1);
  // A fallen wall post is manned while its third value is 50 or more; with 49 the division
  // goes to the next post in reach instead (none here: it gets no post order).
  Defender().m_bEngaged = true;
  m_pNorth->m_nDamageState = 3;
  m_pNorth->m_nSiegeValueC = 50;
  Defender().ExecuteStanceGeneral();
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), CPoint2i(4000, 300));
  d1->m_Order = COrder();
  m_pNorth->m_nSiegeValueC = 49;
  Defender().ExecuteStanceGeneral();
  EXPECT_NE(d1->m_Order.GetTargetPoint(), CPoint2i(4000, 300));
}

// The gate's post has fallen and is not worth manning any more (third value below 50), so the
// posts' manning passes it by; a division standing on it still takes its stand 30 behind it
// (with no enemy about, 5 further along the army's facing).
TEST_F(ArmyAITerrainTest, ADivisionOnTheFallenGatePostTakesItsStandBehindIt) {
  m_pGate->m_bPost = true;
  m_pGate->m_nDamageState = 3;
  CDivision* d1 = AddDivision(1, 1, {4000, 360});  // 160 behind the north wall's post
  CDivision* d2 = AddDivision(1, 2, {5000, 1360});  // 160 behind the east wall's post
  CDivision* atGate = AddDivision(1, 3, {4000, 2530});
  Defender().ExecuteStanceGeneral();
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), CPoint2i(4000, 300));
  EXPECT_EQ(d2->m_Order.GetTargetPoint(), CPoint2i(5060, 1360));
  EXPECT_EQ(atGate->m_Order.GetType(), ORDER_STAND_GROUND);
  EXPECT_EQ(atGate->m_Order.GetTargetPoint(), CPoint2i(4000, 2495));
  EXPECT_TRUE(m_pGate->m_dwType & TERRAIN_AI_MARK);
  // Without the post byte the same division is left to the rest of the executor.
  m_pGate->m_bPost = false;
  atGate->m_Order = COrder();
  Defender().ExecuteStanceGeneral();
  EXPECT_NE(atGate->m_Order.GetTargetPoint(), CPoint2i(4000, 2495));
}

TEST_F(ArmyAITerrainTest, TerrainOrdersPointsFacingsAndCharge) {
  CDivision* d = AddDivision(0, 1, {4000, 3520});  // 1000 south of the gate's post
  CArmy& a = *m_armies[0];
  // Against a post: 30 behind it, facing it, the siege mark set.
  (void)a.OrderDivisionsAgainstTerrain(d, m_pGate, ORDER_ATTACK, false);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(4000, 2490));
  EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), 0.0f);
  EXPECT_EQ(d->m_Order.m_nFormationID, 17);
  EXPECT_EQ(d->m_pSiegeTarget, m_pGate);
  // To the post: a charge stays a charge at 1000, becomes an attack at 1001.
  (void)a.OrderDivisionToTerrainObject(d, m_pGate, ORDER_CHARGE);
  EXPECT_EQ(d->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d->m_pTerrainTarget, m_pGate);
  EXPECT_EQ(d->m_nHoldTime, 500);
  CDivision* far = AddDivision(0, 2, {4000, 3521});
  (void)a.OrderDivisionToTerrainObject(far, m_pGate, ORDER_CHARGE);
  EXPECT_EQ(far->m_Order.GetType(), ORDER_ATTACK);
  // Off the fourth tick the gated orders send nothing.
  d->m_Order = COrder();
  a.m_nAITickCount = 9;
  EXPECT_FALSE(a.OrderDivisionToTerrainObject(d, m_pGate, ORDER_ATTACK));
  EXPECT_FALSE(a.OrderDivisionsAgainstTerrain(d, m_pGate, ORDER_ATTACK, true));
  EXPECT_EQ(d->m_Order.GetType(), -1);
}

// An order to a castle wall: in Ulvo, where units storm the walls, the point stays on the wall,
// where the division's units will stand on its top, and the division's order aims at the wall;
// in Brask, whose walls are not climbed, it moves to free ground beside the wall.
TEST_F(ArmyAITerrainTest, AnOrderToAWallKeepsItsPointOnTheWallWhereWallsAreStormed) {
  CTerrain* wall = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_WALL_WALK) && t->m_ptPosition == CPoint2i(5160, 1360)) wall = t;
  ASSERT_NE(wall, nullptr) << "the east wall";
  for (const bool bUlvo : {true, false}) {
    ScopedGameFlags variant{bUlvo ? GAMEFLAG_ULVO : GAMEFLAG_BRASK};
    CDivision* d = AddDivision(0, bUlvo ? 1 : 2, {5600, 3000});
    d->m_pBattlefield = m_bf.get();  // the field that says where the division can stand
    for (CBattalion* b : d->m_BattList.m_lstBattalions) b->m_pBattlefield = m_bf.get();
    ASSERT_TRUE(m_armies[0]->OrderDivisionToTerrainObject(d, wall, ORDER_ATTACK));
    const CPoint2i t = d->m_Order.GetTargetPoint();
    if (bUlvo) {
      EXPECT_EQ(t, wall->m_ptPosition);
      EXPECT_TRUE(d->m_dwStateFlags & 0x10) << "the order aims at the wall";
    } else {
      EXPECT_NE(t, wall->m_ptPosition);
      EXPECT_TRUE(m_bf->m_Info.m_PathController[0].m_PathMap.IsPointPassable(t));
      EXPECT_FALSE(d->m_dwStateFlags & 0x10);
    }
  }
}

TEST_F(ArmyAITerrainTest, BreachTargetNeedsCastlePiecesNearThePoint) {
  CDivision* d = AddDivision(0, 1, {4000, 40});
  // Far from every wall: nothing collected, nothing drawn.
  SeedRandomStream(0, 99);
  const int before = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 99);
  EXPECT_EQ(m_armies[0]->FindTerrainTarget(CPoint2i(500, 500), 200, d), nullptr);
  EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), before);
  // At the north wall: a wall piece.
  CTerrain* t = m_armies[0]->FindTerrainTarget(CPoint2i(4000, 200), 3000, d);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->m_dwType & (TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN));
}

}  // namespace

namespace {

// In Ulvo the holders act before contact too: a division that holds a castle piece of its own
// takes post, facing out, at the piece nearest the enemy nearest it; once engaged, divisions
// with a piece of their own are left out of the manning.
TEST_F(ArmyAITerrainTest, UlvoHoldersFaceTheEnemyFromTheirPieceAndKeepIt) {
  ScopedGameFlags ulvo{GAMEFLAG_ULVO};
  CDivision* enemy = AddDivision(0, 1, {4000, 40});
  CDivision* holder = AddDivision(1, 1, {4000, 360});
  holder->m_dwStateFlags |= 0x10;
  Defender().m_bEngaged = false;
  Defender().ExecuteStanceUlvoPemra();
  EXPECT_EQ(holder->m_Order.GetType(), ORDER_DEFENSE);
  EXPECT_EQ(holder->m_Order.GetTargetPoint(), m_pNorth->m_ptPosition);
  // Without an enemy left to draw a chance attack on, the manning shows alone.
  enemy->m_bWithdrawn = true;

  CDivision* free = AddDivision(1, 2, {5000, 1360});  // 160 behind the east wall's post
  CDivision* keeper = AddDivision(1, 3, {4000, 460});
  keeper->m_dwStateFlags |= 0x10;
  Defender().m_bEngaged = true;
  Defender().ExecuteStanceUlvoPemra();
  EXPECT_EQ(free->m_Order.GetTargetPoint(), CPoint2i(5060, 1360));
  EXPECT_EQ(keeper->m_Order.GetType(), -1);
}

}  // namespace
