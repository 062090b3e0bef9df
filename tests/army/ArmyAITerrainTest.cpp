// The terrain orders and the holding side's executor on the sample castle field, with a post on
// the north and east walls, the north-west tower and the gate.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Terrain.h"
#include "command/BattalionInfo.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/math/RandStream.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "units/Unit.h"

namespace {

class ArmyAITerrainTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 1234);
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
    m_pNorth = AddPost({4000, 2840}, 0.0f, 1);
    m_pEast = AddPost({5160, 4000}, 90.0f, 1);
    m_pTower = AddPost({2840, 2840}, 0.0f, 0);
    m_pGate = AddPost({4000, 5160}, 180.0f, 0);
    for (int i = 0; i < 2; ++i) {
      m_armies[i] = std::make_unique<CArmy>();
      CArmy& a = *m_armies[i];
      a.m_nArmyID = i;
      a.m_pBattlefield = m_bf.get();
      a.m_Facing.SetHeading(i == 0 ? 0.0f : 180.0f);
      a.m_Player.m_anRelations[i] = 1;
      a.m_Player.m_anRelations[1 - i] = 3;
      a.m_nAITickCount = 8;
      a.InitSectors();
    }
    for (auto& a : m_armies) {
      a->m_apArmies[0] = m_armies[0].get();
      a->m_apArmies[1] = m_armies[1].get();
    }
    // Army 1 holds the castle.
    Defender().m_bSideA = true;
    Defender().m_bEngaged = true;
  }
  CArmy& Defender() { return *m_armies[1]; }
  CTerrain* AddPost(const CPoint2i& pt, float fHeading, int nSiegeValueB) {
    auto* t = new CTerrain();
    t->m_dwType = TERRAIN_POST_FLAG;
    t->m_ptPosition = pt;
    t->m_Orientation.SetHeading(fHeading);
    t->m_nSiegeValueB = nSiegeValueB;
    m_bf->AddTerrainObject(t);
    m_bf->m_aTerrainByKind[0].Add(t);
    return t;
  }
  // A division of one battalion of ten units on the point, its start strength taken.
  CDivision* AddDivision(int nArmy, int nDivID, const CPoint2i& pt) {
    CDivInfo info;
    info.m_pArmy = m_armies[nArmy].get();
    info.m_ptPosition = pt;
    auto* d = new CDivision(nDivID, nullptr, nullptr, info, nullptr);
    m_armies[nArmy]->m_listDivisions.AddTail(d);
    CBattalionInfo binfo;
    binfo.m_pDivision = d;
    binfo.m_nUnitCount = 10;
    binfo.m_ptPosition = pt;
    auto* b = new CBattalion(0, nullptr, nullptr, binfo);
    d->m_BattList.AddTail(b);
    d->m_nBattalionCount = 1;
    for (CUnit* u : b->m_UnitList.m_lstUnits) {
      u->m_nStrength = 100;
      u->m_bOnField = true;
      u->m_bAlive = true;
      u->m_bPresent = true;
    }
    d->PrepareStrength();
    return d;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::unique_ptr<CArmy> m_armies[2];
  CTerrain* m_pNorth = nullptr;
  CTerrain* m_pEast = nullptr;
  CTerrain* m_pTower = nullptr;
  CTerrain* m_pGate = nullptr;
};

TEST_F(ArmyAITerrainTest, DefendersManWallsFirstThenTowerAndGate) {
  CDivision* d1 = AddDivision(1, 1, {4000, 3000});  // 160 behind the north wall's post
  CDivision* d2 = AddDivision(1, 2, {5000, 4000});  // 160 behind the east wall's post
  CDivision* d3 = AddDivision(1, 3, {4000, 4900});  // 260 inside the gate
  CDivision* d4 = AddDivision(1, 4, {3000, 3000});  // 226 from the tower's post
  ASSERT_GE(d1->GetStrengthRatio(false), 0.35);
  Defender().ExecuteStanceGeneral();
  // Each stands 100 behind its post (against the post's heading), facing out with it.
  struct {
    CDivision* d;
    CPoint2i target;
    float facing;
  } expected[] = {{d1, {4000, 2940}, 0.0f},
                  {d2, {5060, 4000}, 90.0f},
                  {d4, {2840, 2940}, 0.0f},
                  {d3, {4000, 5060}, 180.0f}};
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
  CDivision* d1 = AddDivision(1, 1, {4000, 3000});
  Defender().m_bEngaged = false;
  Defender().ExecuteStanceGeneral();
  EXPECT_EQ(d1->m_Order.GetType(), -1);
  // A fallen wall post is manned while its third value is 50 or more; with 49 the division
  // goes to the next post in reach instead (none here: it gets no post order).
  Defender().m_bEngaged = true;
  m_pNorth->m_nDamageState = 3;
  m_pNorth->m_nSiegeValueC = 50;
  Defender().ExecuteStanceGeneral();
  EXPECT_EQ(d1->m_Order.GetTargetPoint(), CPoint2i(4000, 2940));
  d1->m_Order = COrder();
  m_pNorth->m_nSiegeValueC = 49;
  Defender().ExecuteStanceGeneral();
  EXPECT_NE(d1->m_Order.GetTargetPoint(), CPoint2i(4000, 2940));
}

TEST_F(ArmyAITerrainTest, TerrainOrdersPointsFacingsAndCharge) {
  CDivision* d = AddDivision(0, 1, {4000, 1840});  // 1000 north of the north wall's post
  CArmy& a = *m_armies[0];
  // Against a post: 30 behind it, facing it, the siege mark set.
  (void)a.OrderDivisionsAgainstTerrain(d, m_pNorth, ORDER_ATTACK, false);
  EXPECT_EQ(d->m_Order.GetTargetPoint(), CPoint2i(4000, 2870));
  EXPECT_FLOAT_EQ(d->m_Order.m_Orientation.GetHeading(), 180.0f);
  EXPECT_EQ(d->m_Order.m_nFormationID, 17);
  EXPECT_EQ(d->m_pSiegeTarget, m_pNorth);
  // To the post: a charge stays a charge at 1000, becomes an attack at 1001.
  (void)a.OrderDivisionToTerrainObject(d, m_pNorth, ORDER_CHARGE);
  EXPECT_EQ(d->m_Order.GetType(), ORDER_CHARGE);
  EXPECT_EQ(d->m_pTerrainTarget, m_pNorth);
  EXPECT_EQ(d->m_nHoldTime, 500);
  CDivision* far = AddDivision(0, 2, {4000, 1839});
  (void)a.OrderDivisionToTerrainObject(far, m_pNorth, ORDER_CHARGE);
  EXPECT_EQ(far->m_Order.GetType(), ORDER_ATTACK);
  // Off the fourth tick the gated orders send nothing.
  d->m_Order = COrder();
  a.m_nAITickCount = 9;
  EXPECT_FALSE(a.OrderDivisionToTerrainObject(d, m_pNorth, ORDER_ATTACK));
  EXPECT_FALSE(a.OrderDivisionsAgainstTerrain(d, m_pNorth, ORDER_ATTACK, true));
  EXPECT_EQ(d->m_Order.GetType(), -1);
}

TEST_F(ArmyAITerrainTest, BreachTargetNeedsCastlePiecesNearThePoint) {
  CDivision* d = AddDivision(0, 1, {4000, 2000});
  // Far from every wall: nothing collected, nothing drawn.
  SeedRandomStream(0, 99);
  const int before = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 99);
  EXPECT_EQ(m_armies[0]->FindTerrainTarget(CPoint2i(500, 500), 200, d), nullptr);
  EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), before);
  // At the north wall: a wall piece.
  CTerrain* t = m_armies[0]->FindTerrainTarget(CPoint2i(4000, 2840), 3000, d);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->m_dwType & (TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN));
}

}  // namespace
