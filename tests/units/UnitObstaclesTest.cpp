// The units' terrain-object and sight queries on the sample castle field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

class UnitObstaclesTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
  }
  void TearDown() override {
    for (auto& u : m_units) m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
  }
  CUnit* Put(CPoint2i p, uint32_t dwState = 0) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = m_bf.get();
    u->m_dwStateFlags = dwState;
    u->SetPosition(CVector2d(p), true, true);
    return u;
  }
  CTerrain* FindKind(uint32_t dwKind) {
    for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
      if (t->m_dwType & dwKind) return t;
    return nullptr;
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  std::unique_ptr<CBattlefield> m_bf;
  std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(UnitObstaclesTest, NearestObjectOfTheKindsWithinTheMargin) {
  CTerrain* stairs = FindKind(TERRAIN_STAIRS);
  CTerrain* tower = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects)
    if ((t->m_dwType & TERRAIN_TOWER) && t->m_ptPosition == CPoint2i(3300, 660)) tower = t;
  ASSERT_NE(stairs, nullptr);
  ASSERT_NE(tower, nullptr);
  // Just below the stairs (y 2880..2960), 200 from the watchtower's rectangle.
  CUnit* u = Put(CPoint2i(3300, 380));
  CTerrainList collected;
  EXPECT_EQ(u->FindNearestTerrainObject(TERRAIN_STAIRS | TERRAIN_TOWER, 100, &collected), stairs);
  EXPECT_TRUE(collected.Contains(stairs));
  EXPECT_EQ(collected.Contains(tower), false) << "the tower lies beyond the margin";
  EXPECT_EQ(u->FindNearestTerrainObject(TERRAIN_TOWER, 200, nullptr), tower);
  EXPECT_EQ(u->FindNearestTerrainObject(TERRAIN_LADDER, 100, nullptr), nullptr);
  // A unit off any battlefield finds nothing.
  CUnit alone;
  EXPECT_EQ(alone.FindNearestTerrainObject(TERRAIN_STAIRS, 100000, nullptr), nullptr);
}

TEST_F(UnitObstaclesTest, InsideAnObjectOnTheUnitsLayerEdgesIncluded) {
  CTerrain* keep = FindKind(TERRAIN_KEEP);
  ASSERT_NE(keep, nullptr);
  const CPoint2i off = m_bf->GetOffsetPoint();
  ASSERT_EQ(off, CPoint2i(0, 0)) << "the sample field has no offset";
  EXPECT_TRUE(Put(CPoint2i(4000, 1360))->IsInsideObject(keep));
  EXPECT_TRUE(Put(CPoint2i(3680, 1040))->IsInsideObject(keep)) << "corner";
  EXPECT_FALSE(Put(CPoint2i(3679, 1360))->IsInsideObject(keep));
  EXPECT_FALSE(Put(CPoint2i(4000, 1360))->IsInsideObject(nullptr));
}

TEST_F(UnitObstaclesTest, TargetingAndSightFollowTheLineTestAndTheWallLayer) {
  // Inside the castle on either side of the keep: its cells stand between them.
  CUnit* west = Put(CPoint2i(3200, 1360));
  CUnit* east = Put(CPoint2i(4800, 1360));
  // South of the castle on open ground.
  CUnit* a = Put(CPoint2i(2000, 3760));
  CUnit* b = Put(CPoint2i(2400, 3760));
  EXPECT_FALSE(west->HasLineOfSightTo(east));
  EXPECT_FALSE(west->CanTarget(east, 1));
  EXPECT_TRUE(a->HasLineOfSightTo(b));
  EXPECT_TRUE(a->CanTarget(b, 1));
  // Only mode 1 targets, only visible units, never nobody.
  EXPECT_FALSE(a->CanTarget(b, 0));
  EXPECT_FALSE(a->CanTarget(nullptr, 1));
  b->m_fVisibility = 0.0f;
  EXPECT_FALSE(a->CanTarget(b, 1));
  // A unit on the wall top shoots over the keep, and is shot at over it.
  CUnit* onWall = Put(CPoint2i(3300, 1460), 0x10);
  EXPECT_TRUE(onWall->CanTarget(east, 1));
  EXPECT_TRUE(east->CanTarget(onWall, 1));
}

// Sight over the castle: the walls and the keep hide the ground behind them, open ground hides
// nothing, and a unit on the wall walk or a tower top looks over the ground's obstacles both ways.
TEST_F(UnitObstaclesTest, SightOverWallsTowersAndOpenGround) {
  struct Case {
    const char* name;
    CPoint2i from;
    uint32_t dwFromState;
    CPoint2i to;
    uint32_t dwToState;
    bool bSees;
  } cases[] = {
      {"open ground south of the castle", {2000, 3760}, 0, {2400, 3360}, 0, true},
      {"inside, across the keep", {3200, 1360}, 0, {4800, 1360}, 0, false},
      {"inside, out through the south wall", {3400, 2160}, 0, {3400, 2960}, 0, false},
      {"outside, in through the south wall", {3400, 2960}, 0, {3400, 2160}, 0, false},
      {"the wall walk, out over its wall", {3400, 2520}, 0x10, {3400, 2960}, 0, true},
      {"outside, up at the wall walk", {3400, 2960}, 0, {3400, 2520}, 0x10, true},
      {"the wall walk, down into the castle", {3400, 2520}, 0x10, {3400, 2160}, 0, true},
      {"a corner tower's top, out over the walls", {2840, 2520}, 0x10, {2500, 2960}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUnit* from = Put(c.from, c.dwFromState);
    CUnit* to = Put(c.to, c.dwToState);
    EXPECT_EQ(from->HasLineOfSightTo(to), c.bSees);
    // Sight and targeting agree.
    EXPECT_EQ(from->CanTarget(to, 1), c.bSees);
    if (!c.dwFromState && !c.dwToState) {
      EXPECT_EQ(m_bf->IsLineBlocked(c.from, c.to, 1, 1), !c.bSees) << "the ground's line test";
    }
  }
}

// What a unit does about a lowered flag within 100 of it, by its side and kind.
TEST_F(UnitObstaclesTest, FlagsInTheWayAreRaisedShotOrTaken) {
  CTerrain* flag = FindKind(TERRAIN_ARMY_FLAG);
  ASSERT_NE(flag, nullptr);
  const CPoint2i near(flag->m_ptPosition.m_nX, flag->m_ptPosition.m_nY + 80);
  CArmy defenders, attackers;
  defenders.m_bIsCastleDefender = true;
  attackers.m_bIsCastleAttacker = true;
  struct Case {
    CArmy* pArmy;
    int nType;
    int nState;  // the flag's shown state
    int nWantBehaviour;
    int nWantDamageState;
    int nWantLowerDelay;
    int nWantHitPoints;
  };
  const Case cases[] = {
      {&defenders, 0, 0, 12, 1, 25, 100},  // raised by the defenders
      {&attackers, 6, 0, 8, 0, 0, 97},     // shot at once by a missile unit
      {&attackers, 0, 0, 16, 0, 0, 100},   // taken by a melee unit
      {&attackers, 0, 1, 12, 1, 0, 100},   // already raised: passed over
  };
  for (const Case& c : cases) {
    flag->m_nState = c.nState;
    flag->m_nDamageState = c.nState;
    flag->m_nLowerDelay = 0;
    flag->m_bDestructible = true;
    flag->m_nHitPoints = 100;
    CUnit* u = Put(near);
    u->m_pArmy = c.pArmy;
    u->m_nUnitType = c.nType;
    u->m_Action.SetType(12);
    EXPECT_TRUE(u->HandleObstacles());
    EXPECT_EQ(u->m_Action.GetType(), c.nWantBehaviour) << c.nType << " " << c.nState;
    EXPECT_EQ(flag->m_nDamageState, c.nWantDamageState);
    EXPECT_EQ(flag->m_nLowerDelay, c.nWantLowerDelay);
    EXPECT_EQ(flag->m_nHitPoints, c.nWantHitPoints);
    if (c.nWantBehaviour == 16) {
      EXPECT_EQ(u->m_Action.GetTargetPoint(), flag->m_ptPosition);
    }
    m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
  }
  // Far from any flag nothing happens.
  CUnit* far = Put(CPoint2i(1000, 1000));
  far->m_pArmy = &attackers;
  far->m_Action.SetType(12);
  EXPECT_TRUE(far->HandleObstacles());
  EXPECT_EQ(far->m_Action.GetType(), 12);
}

TEST_F(UnitObstaclesTest, ApproachPointsLieOnTheFaceTheObjectTurnsOutwards) {
  CTerrain* east = nullptr;
  CTerrain* north = nullptr;
  for (CTerrain* t : m_bf->m_Terrain.m_lstObjects) {
    if (!(t->m_dwType & TERRAIN_WALL_WALK)) continue;
    if (t->m_ptPosition == CPoint2i(5160, 1360)) east = t;
    if (t->m_ptPosition == CPoint2i(4000, 200)) north = t;
  }
  ASSERT_NE(east, nullptr);
  ASSERT_NE(north, nullptr);
  // The walls' rectangles shrunk by 16: east 5136..5184, north 2816..2864.
  EXPECT_EQ(Put(CPoint2i(5300, 1360))->GetApproachPoint(east), CPoint2i(5184, 1360));
  EXPECT_EQ(Put(CPoint2i(5300, 3360))->GetApproachPoint(east), CPoint2i(5184, 2544));
  EXPECT_EQ(Put(CPoint2i(4100, 60))->GetApproachPoint(north), CPoint2i(4100, 176));
  // Without an object: 32 straight ahead.
  CUnit* u = Put(CPoint2i(1000, 1000));
  u->m_hHeading.SetHeading(90.0f);
  EXPECT_EQ(u->GetApproachPoint(nullptr), CPoint2i(1032, 1000));
}

TEST_F(UnitObstaclesTest, EscapePointTowardsTheTargetOrAsideWhenSurrounded) {
  SeedRandomStream(0, 7);
  CUnit* u = Put(CPoint2i(2000, 6400));
  // Open ground: the free direction whose point comes nearest the target, closer than the
  // square's half-size.
  EXPECT_EQ(u->FindEscapePoint(100, CPoint2i(2000, 6300), 60), CPoint2i(2000, 6340));
  EXPECT_EQ(u->FindEscapePoint(100, CPoint2i(2100, 6400), 60), CPoint2i(2060, 6400));
  // Surrounded on all eight sides: to the left or the right of the heading.
  for (int i = 0; i < 8; ++i) {
    CPoint2i v;
    v.SetFromPolar(COrientation(8, i), 40, true);
    Put(u->m_ptPosition + v);
  }
  const CPoint2i p = u->FindEscapePoint(100, CPoint2i(2000, 5000), 60);
  EXPECT_TRUE(p == CPoint2i(2060, 6400) || p == CPoint2i(1940, 6400)) << p.m_nX << "," << p.m_nY;
}

TEST_F(UnitObstaclesTest, AwayFromTheDivisionOutsideItsAreaAndBeyondTheDistance) {
  CDivInfo info;
  info.m_ptPosition = CPoint2i(2000, 6400);
  CDivision div(1, nullptr, nullptr, info, nullptr);
  div.m_ptPosition = CPoint2i(2000, 6400);
  div.m_aSectorRects[3] = CRect2i(1900, 6300, 1960, 6500);
  div.m_aSectorRects[4] = CRect2i(1960, 6300, 2040, 6500);
  div.m_aSectorRects[5] = CRect2i(2040, 6300, 2100, 6500);
  CArmy field;
  CUnit* inside = Put(CPoint2i(2100, 6500));
  CUnit* near = Put(CPoint2i(2000, 6700));
  CUnit* far = Put(CPoint2i(2000, 7000));
  for (CUnit* u : {inside, near, far}) {
    u->m_pDivision = &div;
    u->m_pArmy = &field;
  }
  EXPECT_FALSE(inside->IsAwayFromDivision(100)) << "the area's edge counts as inside";
  EXPECT_FALSE(near->IsAwayFromDivision(301));
  EXPECT_TRUE(near->IsAwayFromDivision(300)) << "exactly at the distance is away";
  EXPECT_TRUE(far->IsAwayFromDivision(500));
  field.m_bIsCastleAttacker = true;
  EXPECT_FALSE(far->IsAwayFromDivision(500)) << "never in a castle battle";
  CUnit loner;
  EXPECT_FALSE(loner.IsAwayFromDivision(0));
  EXPECT_FALSE(loner.IsAwayFromBattalion(0));
}

}  // namespace
