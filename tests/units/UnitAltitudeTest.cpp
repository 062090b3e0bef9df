// The units' altitude: the ground of the open field, the walkable objects of the castle field,
// falling, water, and the slope with its hold counter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "OpenFieldUnits.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"

namespace {

class UnitAltitudeTest : public OpenFieldUnitsTest {
 protected:
  double Ground(const CBattlefield& bf, CPoint2i p) {
    return const_cast<CBattlefield&>(bf).GetAltitudeAt(p, true, false, nullptr, 1);
  }
  // Moves the unit as its frame step does (the previous position first) and files its cell
  // flags as its movement step does, then runs the altitude update.
  static void StepAndUpdate(CUnit* u, CPoint2i p) {
    u->m_ptPrevPosition = u->m_ptPosition;
    u->SetPosition(CVector2d(p), true, true);
    u->m_dwCellFlags = u->m_pBattlefield->GetBlockageFlags(u->m_rcBody.Translated(p), u);
    u->UpdateAltitude();
  }
  // A unit standing alone on another battlefield (the castle field).
  CUnit* StandOn(CBattlefield& bf, CPoint2i p, uint32_t dwState) {
    m_others.push_back(std::make_unique<CUnit>());
    CUnit* u = m_others.back().get();
    u->m_pBattlefield = &bf;
    u->m_dwStateFlags = dwState;
    StepAndUpdate(u, p);
    return u;
  }
  void TearDown() override {
    for (auto& u : m_others)
      u->m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
    m_others.clear();
    OpenFieldUnitsTest::TearDown();
  }
  static CTerrain* FindKind(CBattlefield& bf, uint32_t dwKind, uint32_t dwWithout = 0) {
    for (CTerrain* t : bf.m_Terrain.m_lstObjects)
      if ((t->m_dwType & dwKind) && !(t->m_dwType & dwWithout)) return t;
    return nullptr;
  }
  std::vector<std::unique_ptr<CUnit>> m_others;
};

TEST_F(UnitAltitudeTest, FollowsTheGroundAndHoldsTheSlopeOfTheLastChange) {
  CUnit* u = Put(0, CPoint2i(2200, 3600), 7);
  StepAndUpdate(u, CPoint2i(2200, 3600));  // the first update always measures
  const double g0 = Ground(*m_bf, CPoint2i(2200, 3600));
  EXPECT_DOUBLE_EQ(u->m_dAltitude, g0);
  EXPECT_DOUBLE_EQ(u->m_dPrevAltitude, 0.0);
  // Up the hill's flank: every step takes the ground and its rise as the slope.
  double prev = g0;
  for (int y = 3500; y >= 3000; y -= 100) {
    StepAndUpdate(u, CPoint2i(2200, y));
    const double g = Ground(*m_bf, CPoint2i(2200, y));
    EXPECT_DOUBLE_EQ(u->m_dAltitude, g) << y;
    EXPECT_DOUBLE_EQ(u->m_dSlope, g - prev) << y;
    EXPECT_GT(u->m_dSlope, 0.0) << y;
    EXPECT_EQ(u->m_nSlopeHoldFrames, 24) << y;
    prev = g;
  }
  // Standing still it is not measured again; a unit that just reached a wall top is, once.
  const double dSlope = u->m_dSlope;
  u->m_dAltitude = -1.0;
  u->m_ptPrevPosition = u->m_ptPosition;
  u->UpdateAltitude();
  EXPECT_DOUBLE_EQ(u->m_dAltitude, -1.0);
  EXPECT_DOUBLE_EQ(u->m_dSlope, dSlope);
  u->m_bReachedWallTop = true;
  u->UpdateAltitude();
  EXPECT_DOUBLE_EQ(u->m_dAltitude, prev);
  EXPECT_FALSE(u->m_bReachedWallTop);

  // Onto the flat ground by the river: one change, then short steps within the same whole
  // height count the hold down while the slope keeps that change.
  StepAndUpdate(u, CPoint2i(4600, 3400));
  const double dDrop = u->m_dSlope;
  EXPECT_LT(dDrop, -100.0);
  for (int i = 1; i <= 24; ++i) {
    StepAndUpdate(u, CPoint2i(4600 + i, 3400));
    ASSERT_EQ(std::trunc(u->m_dAltitude), std::trunc(u->m_dPrevAltitude)) << "flat ground " << i;
    EXPECT_EQ(u->m_nSlopeHoldFrames, 24 - i);
    EXPECT_DOUBLE_EQ(u->m_dSlope, dDrop);
  }
  // Run out: the slope is the last small change again.
  StepAndUpdate(u, CPoint2i(4625, 3400));
  EXPECT_DOUBLE_EQ(u->m_dSlope, u->m_dAltitude - u->m_dPrevAltitude);
  EXPECT_LT(std::fabs(u->m_dSlope), 1.0);
}

TEST_F(UnitAltitudeTest, AFallAcceleratesUntilTheUnitLandsBelowTheFloor) {
  CUnit* u = Put(0, CPoint2i(6000, 3400), 7);
  const double g = Ground(*m_bf, CPoint2i(6000, 3400));
  u->m_dAltitude = g + 148.0;
  u->m_dwStateFlags = 0x8 | 0x10 | 0x20;
  double expected = u->m_dAltitude;
  int n = 0;
  // The fall is measured every update although the unit does not move.
  while ((u->m_dwStateFlags & 0x8) && n < 100) {
    ++n;
    StepAndUpdate(u, CPoint2i(6000, 3400));
    expected -= 0.5886 * n;
    EXPECT_EQ(u->m_dwStateFlags & 0x30, 0u) << n;
    if (u->m_dwStateFlags & 0x8) {
      EXPECT_NEAR(u->m_dAltitude, expected, 1e-9) << n;
    }
  }
  EXPECT_EQ(n, 22);  // 0.5886 x 22 x 23 / 2 = 148.9 reaches the ground
  EXPECT_DOUBLE_EQ(u->m_dAltitude, g - 2.0);
  EXPECT_EQ(u->m_dwStateFlags & 0x38, 0u);
}

TEST_F(UnitAltitudeTest, WaterBelowItsLevelSlowsTheUnitOnlyWhereTheLevelIsKnown) {
  // A water object in the river; its level stands 40 above the ground at its position.
  const CTerrainRectRecord none;
  auto* water = new CTerrain(1, 900, COrientation(), CPoint2i(4000, 4000), CPoint2i(-1000, -1000));
  water->m_dwType = TERRAIN_WATER;
  water->LoadStates(&none, m_bf.get());
  water->AddBlockedRect(CRect2i(0, 3840, 8000, 4160), -1);
  water->m_nBaseHeight = -600;
  m_bf->AddTerrainObject(water);
  m_bf->FinalizeTerrain();
  const double level = Ground(*m_bf, CPoint2i(4000, 4000)) + 40.0;

  // Without the level measured (Irda has no water objects to measure it): dry everywhere.
  SetVariantFlag(EGameVariant::Irda);
  CUnit* dry = Put(0, CPoint2i(4000, 4000), 7);
  StepAndUpdate(dry, CPoint2i(4000, 4000));
  EXPECT_FALSE(dry->m_bInWater);
  EXPECT_DOUBLE_EQ(dry->m_dAltitude, Ground(*m_bf, CPoint2i(4000, 4000)));
  EXPECT_EQ(m_bf->m_dWaterLevel, 0.0);

  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ozul}) {
    SetVariantFlag(v);
    m_bf->UpdateWaterArea();  // Ozul's water area is the whole field
    m_bf->m_dWaterLevel = 0.0;
    // In the river the unit wades 33 below the surface and the level is kept.
    CUnit* wading = Put(0, CPoint2i(4000, 4000), 7);
    StepAndUpdate(wading, CPoint2i(4000, 4000));
    EXPECT_TRUE(wading->m_bInWater) << VariantName(v);
    EXPECT_DOUBLE_EQ(m_bf->m_dWaterLevel, level) << VariantName(v);
    EXPECT_DOUBLE_EQ(wading->m_dAltitude, level - 33.0) << VariantName(v);
    // On the hill above the level it is dry and on the ground.
    CUnit* hill = Put(0, CPoint2i(2200, 2200), 8);
    StepAndUpdate(hill, CPoint2i(2200, 2200));
    EXPECT_FALSE(hill->m_bInWater) << VariantName(v);
    EXPECT_DOUBLE_EQ(hill->m_dAltitude, Ground(*m_bf, CPoint2i(2200, 2200))) << VariantName(v);
    for (CUnit* u : {wading, hill}) {
      m_bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
      u->m_bOnField = false;
    }
  }
}

TEST_F(UnitAltitudeTest, WallsStairsBridgesAndTheKeepCarryTheUnit) {
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra, EGameVariant::Brask,
                         EGameVariant::Irda}) {
    // The field is read and its pieces filed as Brask does; the heights follow the variant.
    SetVariantFlag(EGameVariant::Brask);
    auto bf = LoadSampleCastleField();
    ASSERT_NE(bf, nullptr);
    // The pieces are placed without meshes, as a battle without its scene places them: their
    // records' rectangles carry the units.
    SetVariantFlag(v);
    const bool bCastle = v == EGameVariant::Ulvo || v == EGameVariant::Pemra;
    auto ground = [&](CPoint2i p) { return Ground(*bf, p); };

    // On the north wall: 148 above the wall's ground, on the wall top, in Ulvo and Pemra only.
    const CPoint2i w(4000, 200);
    CTerrain* wall = bf->FindTerrainObjectAtPoint(w, false, TERRAIN_WALL_WALK);
    ASSERT_NE(wall, nullptr);
    CUnit* onWall = StandOn(*bf, w, 0x20);
    if (bCastle) {
      EXPECT_DOUBLE_EQ(onWall->m_dAltitude, ground(wall->m_ptPosition) + 148.0) << VariantName(v);
      EXPECT_EQ(onWall->m_dwStateFlags & 0x30, 0x10u) << VariantName(v);
    } else {
      EXPECT_DOUBLE_EQ(onWall->m_dAltitude, ground(w)) << VariantName(v);
      EXPECT_EQ(onWall->m_dwStateFlags & 0x10, 0u) << VariantName(v);
    }

    // On the stairs: their ramp height (92.5 at their centre), with the roof bit.
    CTerrain* stairs = FindKind(*bf, TERRAIN_STAIRS);
    ASSERT_NE(stairs, nullptr);
    CUnit* onStairs = StandOn(*bf, stairs->m_ptPosition, 0x10);
    if (bCastle) {
      EXPECT_DOUBLE_EQ(onStairs->m_dAltitude, ground(stairs->m_ptPosition) + 92.5)
          << VariantName(v);
      EXPECT_EQ(onStairs->m_dwStateFlags & 0x30, 0x20u) << VariantName(v);
    } else {
      EXPECT_DOUBLE_EQ(onStairs->m_dAltitude, ground(stairs->m_ptPosition)) << VariantName(v);
    }

    // On the arched bridge in every variant: 50 on its centre line (Irda: its ground).
    CTerrain* bridge = FindKind(*bf, TERRAIN_BRIDGE, TERRAIN_GATE);
    ASSERT_NE(bridge, nullptr);
    const CPoint2i b = bridge->m_ptPosition;
    CUnit* onBridge = StandOn(*bf, b, 0x20);
    const double deck = v == EGameVariant::Irda ? 0.0 : 50.0;
    EXPECT_NEAR(onBridge->m_dAltitude, ground(b) + deck, 1e-9) << VariantName(v);
    EXPECT_EQ(onBridge->m_dwStateFlags & 0x20, 0u) << VariantName(v);
    // Walking off its end brings the unit down to the ground.
    StepAndUpdate(onBridge, CPoint2i(b.m_nX, b.m_nY + 400));
    EXPECT_DOUBLE_EQ(onBridge->m_dAltitude, ground(CPoint2i(b.m_nX, b.m_nY + 400)))
        << VariantName(v);

    // On the keep: its platform height, in Ulvo and Pemra.
    CTerrain* keep = FindKind(*bf, TERRAIN_KEEP);
    ASSERT_NE(keep, nullptr);
    const CPoint2i k = keep->m_ptPosition;
    CUnit* onKeep = StandOn(*bf, k, 0);
    EXPECT_DOUBLE_EQ(onKeep->m_dAltitude, bCastle ? keep->GetHeightAt(k) : ground(k))
        << VariantName(v);
    if (bCastle) {
      EXPECT_GT(onKeep->m_dAltitude, ground(k)) << VariantName(v);
    }

    for (auto& u : m_others)
      u->m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u.get());
    m_others.clear();
  }
}

}  // namespace
