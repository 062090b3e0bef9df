// The units' terrain-object and sight queries on the sample castle field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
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
  CTerrain* tower = FindKind(TERRAIN_TOWER);
  ASSERT_NE(stairs, nullptr);
  ASSERT_NE(tower, nullptr);
  // Just below the stairs (y 2960..3040), 120 from the watchtower's rectangle.
  CUnit* u = Put(CPoint2i(3300, 3100));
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
  EXPECT_TRUE(Put(CPoint2i(4000, 4000))->IsInsideObject(keep));
  EXPECT_TRUE(Put(CPoint2i(3680, 3680))->IsInsideObject(keep)) << "corner";
  EXPECT_FALSE(Put(CPoint2i(3679, 4000))->IsInsideObject(keep));
  EXPECT_FALSE(Put(CPoint2i(4000, 4000))->IsInsideObject(nullptr));
}

TEST_F(UnitObstaclesTest, TargetingAndSightFollowTheLineTestAndTheWallLayer) {
  // Inside the castle on either side of the keep: its cells stand between them.
  CUnit* west = Put(CPoint2i(3200, 4000));
  CUnit* east = Put(CPoint2i(4800, 4000));
  // South of the castle on open ground.
  CUnit* a = Put(CPoint2i(2000, 6400));
  CUnit* b = Put(CPoint2i(2400, 6400));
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
  CUnit* onWall = Put(CPoint2i(3300, 4100), 0x10);
  EXPECT_TRUE(onWall->CanTarget(east, 1));
  EXPECT_TRUE(east->CanTarget(onWall, 1));
}

}  // namespace
