// The battle's own terrain objects turn toward their target state's angles once per battle
// frame: banners and toppling pieces tilt the shorter way and lock their tilt once on their side,
// flags turn on their pole a degree a frame, ladders and oil pots swing in steps, loose pieces
// only while knocked loose. The damage step waits for these angles, so a destroyed flag now
// reaches its fallen state.
#include <gtest/gtest.h>

#include <vector>

#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "support/Variants.h"

namespace {

// A battle-built object of the kind with states 0..4 and the shown and target state.
struct TurnFixture {
  CTerrain t;
  explicit TurnFixture(uint32_t dwKind, int nShown, int nTarget) {
    t.m_nTerrainTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
    t.m_dwType = dwKind;
    for (int i = 0; i < 5; ++i) t.m_apStates[i] = new CTerrainState(i, t.m_ptPosition, nullptr);
    t.m_nState = nShown;
    t.m_nDamageState = nTarget;
  }
  CTerrainState& S(int i) { return *t.m_apStates[i]; }
};

std::vector<int> TurnFrames(TurnFixture& f, float CTerrain::*pAngle, int nFrames) {
  std::vector<int> seen;
  for (int i = 0; i < nFrames; ++i) {
    f.t.TurnTowardTargetAngles();
    seen.push_back(static_cast<int>(f.t.*pAngle));
  }
  return seen;
}

TEST(TerrainTurningTest, ABannerTiltsTheShorterWayAndLocksItsTiltOnItsSide) {
  TurnFixture f(TERRAIN_BANNER, 0, 3);
  f.S(0).m_nStepZ = 4;
  f.S(0).m_nStepX = 1;
  f.S(3).m_fAngleZ = 275.0f;
  f.S(3).m_fAngleX = 150.0f;
  // 0 -> 275 is shorter downwards: 356, 352, ...
  EXPECT_EQ(TurnFrames(f, &CTerrain::m_fRotZ, 3), (std::vector<int>{356, 352, 348}));
  // Close to lying on its side (within 270..280) the x tilt stops where it stands.
  f.t.m_fRotZ = 281.0f;
  f.t.m_fRotX = 20.0f;
  f.t.TurnTowardTargetAngles();
  EXPECT_EQ(static_cast<int>(f.t.m_fRotZ), 277);
  EXPECT_FLOAT_EQ(f.S(3).m_fAngleX, 21.0f);
  f.t.TurnTowardTargetAngles();
  EXPECT_FLOAT_EQ(f.t.m_fRotX, 21.0f);
}

TEST(TerrainTurningTest, AFallenPieceKeepsItsAngles) {
  TurnFixture fallen(TERRAIN_TOPPLING, 4, 4);
  fallen.S(4).m_fAngleZ = 85.0f;
  fallen.S(4).m_nStepZ = 4;
  fallen.t.TurnTowardTargetAngles();
  EXPECT_FLOAT_EQ(fallen.t.m_fRotZ, 0.0f);
}

TEST(TerrainTurningTest, AFlagTurnsOnItsPoleOneDegreeAFrameThroughNorth) {
  TurnFixture f(TERRAIN_ARMY_FLAG, 0, 1);
  f.t.m_fRotY = 10.0f;
  f.S(1).m_fAngleY = 350.0f;
  const std::vector<int> seen = TurnFrames(f, &CTerrain::m_fRotY, 22);
  EXPECT_EQ(seen[0], 9);
  EXPECT_EQ(seen[9], 0);
  EXPECT_EQ(seen[10], 359);
  EXPECT_EQ(seen[19], 350);
  EXPECT_EQ(seen[21], 350);
}

TEST(TerrainTurningTest, LaddersOilPotsAndLoosePiecesSwingInSteps) {
  struct Case {
    const char* what;
    uint32_t kind;
    int shown, target;
    float from, to;
    std::vector<int> x;
  } cases[] = {
      {"raised ladder", TERRAIN_LADDER, 0, 1, 270.0f, 21.0f, {273, 276, 279}},
      {"ladder near its angle lands", TERRAIN_LADDER, 0, 1, 18.0f, 21.0f, {21, 21, 21}},
      {"ladder of state 3 stays", TERRAIN_LADDER, 0, 3, 270.0f, 21.0f, {270, 270, 270}},
      {"tipped oil pot", TERRAIN_OIL, 0, 3, 0.0f, 80.0f, {3, 6, 9}},
      {"oil pot of state 1 stays", TERRAIN_OIL, 0, 1, 0.0f, 80.0f, {0, 0, 0}},
      {"loose piece at rest", TERRAIN_LOOSE, 0, 0, 0.0f, 80.0f, {0, 0, 0}},
      {"loose piece knocked", TERRAIN_LOOSE, 1, 0, 0.0f, 80.0f, {3, 6, 9}},
  };
  for (const Case& c : cases) {
    TurnFixture f(c.kind, c.shown, c.target);
    f.t.m_fRotX = c.from;
    f.S(c.target).m_fAngleX = c.to;
    EXPECT_EQ(TurnFrames(f, &CTerrain::m_fRotX, 3), c.x) << c.what;
  }
}

TEST(TerrainTurningTest, OnlyTheBattlesOwnObjectsTurn) {
  TurnFixture f(TERRAIN_ARMY_FLAG, 0, 1);
  f.t.m_nTerrainTypeID = 7;
  f.S(1).m_fAngleY = 90.0f;
  f.t.TurnTowardTargetAngles();
  EXPECT_FLOAT_EQ(f.t.m_fRotY, 0.0f);
}

}  // namespace
