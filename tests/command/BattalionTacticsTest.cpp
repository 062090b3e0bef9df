#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/CommandTestSupport.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "support/BattleForces.h"
#include "support/SampleSet.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {
// An attacking battalion before the north wall of the sample castle field, whose siege ladder
// stands at (4600, 120) against the wall's outer face.
class BattalionTacticsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SeedRandomStream(0, 4711);
    m_bf = LoadSampleCastleField();
    ASSERT_TRUE(m_bf);
    for (CTerrain* t : m_bf->m_aTerrainByKind[1].m_lstObjects)
      if (t->m_dwType & TERRAIN_LADDER) m_pLadder = t;
    ASSERT_TRUE(m_pLadder);
    m_forces.Army()->m_Player.m_nRelations[0] = 1;
  }

  // A battalion of the type whose units stand at the points (unit i at point i), filed on the
  // castle field; its division's order aims at a structure.
  CBattalion* MakeBattalion(int nType, const std::vector<CPoint2i>& points) {
    CDivision* d = m_forces.AddDivision(1);
    BattleForces::SetOrder(d, 2);
    d->m_dwStateFlags = 0x10;
    CBattalion* b = m_forces.AddBattalion(d, 0, nType, static_cast<int>(points.size()));
    b->m_pBattlefield = m_bf.get();
    b->m_ptPosition = points.front();
    int i = 0;
    for (CUnit* u : BattleForces::Units(b)) {
      u->m_pBattlefield = m_bf.get();
      u->m_dMorale = 3000;
      u->SetPosition(CVector2d(points[i++]), true, true);
    }
    return b;
  }

  std::unique_ptr<CBattlefield> m_bf;
  BattleForces m_forces{0};
  CTerrain* m_pLadder = nullptr;
};

// Units in a row outside the north wall: x 4300 + 50 i on the line y.
std::vector<CPoint2i> Row(int n, int y = 10) {
  std::vector<CPoint2i> pts;
  for (int i = 0; i < n; ++i) pts.emplace_back(4300 + 50 * i, y);
  return pts;
}

TEST_F(BattalionTacticsTest, ClimbersGoToARaisedLadderNearestFirst) {
  CBattalion* b = MakeBattalion(0, Row(10));
  std::vector<CUnit*> units = BattleForces::Units(b);
  // Two units already fight at the ladder: they take two of its twelve places.
  for (int i : {8, 9}) {
    units[i]->m_bFighting = true;
    units[i]->m_pTargetObject = m_pLadder;
  }
  units[0]->m_nTargetedBy = 3;
  m_pLadder->m_nState = 1;
  EXPECT_TRUE(b->AssignStructureTasks());
  // Eight free climbers, one ladder served: a quota of 8 / 3 + 1 = 3, the nearest to the ladder:
  // unit 6 (x 4600), then units 5 and 7 at equal distance (x 4550 and 4650).
  std::vector<int> sent;
  for (int i = 0; i < 8; ++i)
    if (units[i]->m_pTargetObject == m_pLadder) sent.push_back(i);
  EXPECT_EQ(sent, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(m_pLadder->m_nClimberRoom, 12 - 2 - 3);
  EXPECT_EQ(units[0]->m_nTargetedBy, 0);
}

TEST_F(BattalionTacticsTest, NoClimbingWithoutARaisedLadderOrAsDefender) {
  CBattalion* b = MakeBattalion(0, Row(4));
  m_pLadder->m_nState = 0;
  EXPECT_FALSE(b->AssignStructureTasks());
  m_pLadder->m_nState = 1;
  struct Case {
    const char* name;
    int nBattType;
    bool bDefender;
    uint32_t dwDivFlags;
  } const refusals[] = {
      {"missile battalion", 6, false, 0x10},
      {"castle defender", 0, true, 0x10},
      {"order not at a structure", 0, false, 0},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.name);
    b->m_nBattType = c.nBattType;
    m_forces.Army()->m_bIsCastleDefender = c.bDefender;
    b->m_pDivision->m_dwStateFlags = c.dwDivFlags;
    EXPECT_FALSE(b->AssignStructureTasks());
    for (CUnit* u : BattleForces::Units(b)) EXPECT_EQ(u->m_pTargetObject, nullptr);
  }
  b->m_nBattType = 1;
  m_forces.Army()->m_bIsCastleDefender = false;
  b->m_pDivision->m_dwStateFlags = 0x10;
  EXPECT_TRUE(b->AssignStructureTasks());
}

TEST_F(BattalionTacticsTest, FullLadderTakesNoMoreClimbers) {
  CBattalion* b = MakeBattalion(0, Row(14));
  std::vector<CUnit*> units = BattleForces::Units(b);
  for (int i = 2; i < 14; ++i) {
    units[i]->m_bFighting = true;
    units[i]->m_pTargetObject = m_pLadder;
  }
  m_pLadder->m_nState = 1;
  EXPECT_FALSE(b->AssignStructureTasks());
  EXPECT_EQ(m_pLadder->m_nClimberRoom, 0);
  EXPECT_EQ(units[0]->m_pTargetObject, nullptr);
}

TEST_F(BattalionTacticsTest, LadderCarrierLooksForTheNearestWall) {
  CBattalion* b = MakeBattalion(0, Row(4, 10));
  // Without a unit carrying a ladder nothing is looked for.
  CPoint2i pt(-1, -1);
  EXPECT_FALSE(b->FindStructureTarget(&pt));
  CUnit* carrier = BattleForces::Units(b)[1];
  carrier->m_pUsedObject = m_pLadder;
  // The north wall offers the free approach points of its third point list: the nearest one,
  // when it lies within 500 of the battalion.
  CTerrainList walls;
  m_bf->GetTerrainObjectsInRect(CRect2i(3700, 0, 4900, 260), &walls,
                                TERRAIN_WALL_WALK | TERRAIN_WALL_SPAN);
  CTerrain* wall = walls.FindNearest(b->m_ptPosition, 1200 * 1200, TERRAIN_WALL_STEP);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->m_ptPosition, CPoint2i(4000, 200));
  wall->m_aPointLists[2].RemoveAll();
  wall->m_aPointLists[2].AddTail(CPoint2i(3000, 120));
  EXPECT_FALSE(b->FindStructureTarget(&pt));
  wall->m_aPointLists[2].AddTail(CPoint2i(4300, 120));
  EXPECT_TRUE(b->FindStructureTarget(&pt));
  EXPECT_EQ(pt, CPoint2i(4300, 120));
  // A point also in the sixth list is not free.
  wall->m_aPointLists[5].AddTail(CPoint2i(4300, 120));
  EXPECT_FALSE(b->FindStructureTarget(&pt));
  wall->m_aPointLists[5].RemoveAll();
  // A carrier that is out of action finds nothing.
  carrier->m_nStrength = 0;
  EXPECT_FALSE(b->FindStructureTarget(&pt));
}
TEST_F(BattalionTacticsTest, OnlySomeVariantsCarryTheAssaultOnTheirOwn) {
  // The situation check sends climbers to a raised ladder in Ulvo, Pemra and Ozul only.
  m_pLadder->m_nState = 1;
  int nBattID = 0;
  for (EGameVariant v : kAllVariants) {
    SCOPED_TRACE(VariantName(v));
    SetVariantFlag(v);
    CBattalion* b = MakeBattalion(0, Row(4, 5 + 10 * nBattID++));
    b->CheckSituation();
    const bool bAssaults =
        v == EGameVariant::Ulvo || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
    for (CUnit* u : BattleForces::Units(b)) EXPECT_EQ(u->m_pTargetObject == m_pLadder, bAssaults);
  }
}
}  // namespace
