// Burning terrain, boiling oil and the roaming hazard in the battle's frame: objects past their burn threshold light
// fires at their fire points (one per point, none beside a burning one), ruins burn in Brask,
// tipped oil pots pour 25 fires, and the fires' ids come from and go back to the battle's pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "units/Unit.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/TerrainFixtures.h"
#include "support/Variants.h"
#include "units/FireObj.h"
#include "units/WeatherObj.h"
#include "foundation/math/RandStream.h"

namespace {

class BurningTerrainTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SetVariantFlag(EGameVariant::Brask);
    SeedRandomStream(0, 99);
    g_nBattleFrameCounter = 0;
    m_bf = LoadSampleCastleField();
    ASSERT_NE(m_bf, nullptr);
  }
  ~BurningTerrainTest() override { g_dwGameFlags = m_dwOldFlags; }

  // An object of the kind with its fire points, filed into the lists its kind belongs to.
  CTerrain* AddBurnable(uint32_t dwKind, std::initializer_list<CPoint2i> firePoints, int nHP,
                        int nBurn) {
    auto* t = new CTerrain();
    t->m_nTerrainTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
    t->m_dwType = dwKind;
    t->m_ptPosition = *firePoints.begin();
    for (const CPoint2i& p : firePoints) t->m_lstFireSpreadPoints.AddTail(p);
    t->m_nFireSpreadsLeft = static_cast<int>(firePoints.size());
    t->m_nHitPoints = nHP;
    t->m_nBurnTimer = nBurn;
    m_bf->AddTerrainObject(t);
    if (dwKind & TERRAIN_DB_OBJECT) m_bf->m_aTerrainByKind[4].Add(t);
    else m_bf->m_aTerrainByKind[11].Add(t);
    return t;
  }

  int Fires(int nType = WEATHEROBJ_FIRE) const {
    int n = 0;
    for (const auto& o : m_bf->m_Weather.m_lstFadeObjs) n += o->m_nType == nType ? 1 : 0;
    return n;
  }

  uint32_t m_dwOldFlags = g_dwGameFlags;
  std::unique_ptr<CBattlefield> m_bf;
};

TEST_F(BurningTerrainTest, APlacedObjectPastItsThresholdLightsOneFirePerPoint) {
  SetVariantFlag(EGameVariant::Ulvo);
  m_bf->FillFireIDs();
  // Two points far apart and one beside the first: the third gets no fire.
  CTerrain* t = AddBurnable(TERRAIN_DB_OBJECT | TERRAIN_TOWER,
                            {{1000, 1000}, {2000, 1000}, {1100, 1000}}, 100, 1000);
  m_bf->ProcessBurningTerrain();
  EXPECT_EQ(Fires(), 2);
  EXPECT_EQ(t->m_nFireSpreadsLeft, 1);
  EXPECT_TRUE(t->m_bBurning);
  EXPECT_EQ(m_bf->m_aFreeFireIDs.size(), static_cast<size_t>(BATTLEFIELD_FIRE_POOL - 2));
  // Below the threshold, or between the 34 frames of a hundred, nothing more starts.
  AddBurnable(TERRAIN_DB_OBJECT | TERRAIN_TOWER, {{3000, 1000}}, 100, 999);
  m_bf->ProcessBurningTerrain();
  EXPECT_EQ(Fires(), 2);
  g_nBattleFrameCounter = 34;
  AddBurnable(TERRAIN_DB_OBJECT | TERRAIN_TOWER, {{4000, 1000}}, 100, 1000);
  m_bf->ProcessBurningTerrain();
  EXPECT_EQ(Fires(), 2);
  g_nBattleFrameCounter = 133;
  m_bf->ProcessBurningTerrain();
  EXPECT_EQ(Fires(), 3);
}

TEST_F(BurningTerrainTest, RuinsBurnInBraskAtTheirFireHeight) {
  m_bf->FillFireIDs();
  CTerrain* tower = AddBurnable(TERRAIN_TOWER, {{1500, 1500}}, 0, 0);
  CTerrain* standing = AddBurnable(TERRAIN_TOWER, {{2500, 1500}}, 50, 0);
  m_bf->ProcessBurningTerrain();
  ASSERT_EQ(Fires(), 1);
  const auto& f = *m_bf->m_Weather.m_lstFadeObjs.back();
  EXPECT_EQ(f.m_ptPosition, CPoint2i(1500, 1500));
  const double ground = m_bf->GetAltitudeAt(CPoint2i(1500, 1500), true, false, nullptr, 1);
  EXPECT_DOUBLE_EQ(f.m_dRise, ground + 4.0 + 200.0);
  EXPECT_EQ(tower->m_nFireSpreadsLeft, 0);
  EXPECT_EQ(standing->m_nFireSpreadsLeft, 1);
}

TEST_F(BurningTerrainTest, IrdaSetsNothingAlightButCountsTheTries) {
  SetVariantFlag(EGameVariant::Irda);
  m_bf->FillFireIDs();
  CTerrain* tower = AddBurnable(TERRAIN_TOWER, {{1500, 1500}}, 0, 0);
  m_bf->ProcessBurningTerrain();
  EXPECT_EQ(Fires(), 0);
  EXPECT_EQ(tower->m_nFireSpreadsLeft, 0);
  EXPECT_TRUE(tower->m_bBurning);
}

TEST_F(BurningTerrainTest, ATippedOilPotPoursTwentyFiveFiresFromItsSpout) {
  m_bf->FillFireIDs();
  auto* pot = new CTerrain();
  pot->m_dwType = TERRAIN_OIL | TERRAIN_CONTESTED;
  pot->m_ptPosition = CPoint2i(1200, 1200);
  m_bf->AddTerrainObject(pot);
  m_bf->PourBoilingOil();
  EXPECT_EQ(pot->m_dwType, TERRAIN_OIL);
  EXPECT_EQ(Fires(WEATHEROBJ_FALLING), 0);  // not tipped yet
  pot->m_dwKindFlags |= 0x100000;
  for (int i = 0; i < 30; ++i) m_bf->PourBoilingOil();
  EXPECT_EQ(Fires(WEATHEROBJ_FALLING), 25);
  EXPECT_EQ(pot->m_nEffectCount, 25);
  // Facing north: the spout is 25 ahead, and the oil runs north.
  const auto& f = static_cast<const CFireObj&>(*m_bf->m_Weather.m_lstFadeObjs.front());
  EXPECT_EQ(f.m_ptPosition, CPoint2i(1200, 1175));
  EXPECT_LT(f.m_dDriftY, 0.0);
}

TEST_F(BurningTerrainTest, FiresThatGoOutGiveTheirIdsBack) {
  m_bf->FillFireIDs();
  AddBurnable(TERRAIN_TOWER, {{1500, 1500}, {2500, 1500}}, 0, 0);
  m_bf->ProcessBurningTerrain();
  ASSERT_EQ(Fires(), 2);
  const int32_t gone = m_bf->m_Weather.m_lstFadeObjs.front()->m_nID;
  m_bf->m_Weather.m_lstFadeObjs.front()->SetActive(false);
  m_bf->m_Weather.Update(false);
  m_bf->ReturnFireIDs();
  EXPECT_EQ(m_bf->m_aFreeFireIDs.size(), static_cast<size_t>(BATTLEFIELD_FIRE_POOL - 1));
  EXPECT_EQ(m_bf->m_aFreeFireIDs.back(), gone);
  // The pool never takes an id twice, nor one of another range.
  m_bf->ReturnFireIDs();
  EXPECT_EQ(m_bf->m_aFreeFireIDs.size(), static_cast<size_t>(BATTLEFIELD_FIRE_POOL - 1));
}

// The battle's frame steps the fires in Brask too: a fire over a ruin, with nothing left under
// it that burns, goes out on its next step and its id goes back to the pool.
TEST_F(BurningTerrainTest, ABraskFireGoesOutOnceNothingUnderItBurns) {
  m_bf->FillFireIDs();
  AddBurnable(TERRAIN_TOWER, {{1500, 1500}}, 0, 0);
  m_bf->ProcessBurningTerrain();
  ASSERT_EQ(Fires(), 1);
  for (int i = 0; i < 3; ++i) BATTLE_ProcessFrame(*m_bf);
  EXPECT_EQ(Fires(), 0);
  EXPECT_EQ(m_bf->m_aFreeFireIDs.size(), static_cast<size_t>(BATTLEFIELD_FIRE_POOL));
}

}  // namespace

namespace {

// The roaming hazard on the same field: it walks toward the nearest division while no unit is
// near, then strikes every unit but the generals.
class RoamingHazardTest : public BurningTerrainTest {
 protected:
  CUnit* PlaceUnit(CPoint2i pos, int nDiv, int nBatt, int nNum) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_nArmyIndex = 0;
    u->m_nDivID = nDiv;
    u->m_nBattID = nBatt;
    u->m_nUnitNum = nNum;
    u->m_ptPosition = pos;
    m_bf->UpdateUnitRect(CRect2i(pos.m_nX - 5, pos.m_nY - 5, pos.m_nX + 5, pos.m_nY + 5), u);
    return u;
  }
  std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(RoamingHazardTest, WithoutAHazardNothingHappens) {
  CUnit* u = PlaceUnit(CPoint2i(1000, 1000), 1, 1, 1);
  for (int i = 0; i < 200; ++i) m_bf->UpdateRoamingHazard();
  EXPECT_GT(u->m_nStrength, 0);
}

TEST_F(RoamingHazardTest, ItWalksTowardTheNearestDivisionThenStrikesAllButTheGenerals) {
  CDivInfo info;
  CDivision far(1, nullptr, nullptr, info, nullptr), near(2, nullptr, nullptr, info, nullptr);
  far.m_ptPosition = CPoint2i(3000, 1000);
  near.m_ptPosition = CPoint2i(1000, 1400);
  m_bf->m_Divisions.AddTail(&far);
  m_bf->m_Divisions.AddTail(&near);
  m_bf->m_RoamingHazard.m_bPresent = true;
  m_bf->m_RoamingHazard.m_ptPosition = CPoint2i(1000, 1000);
  m_bf->UpdateRoamingHazard();
  EXPECT_EQ(m_bf->m_RoamingHazard.m_ptPosition, CPoint2i(1000, 1008));
  EXPECT_TRUE(m_bf->m_RoamingHazard.m_bRoaming);
  // Units near it: the generals are spared, about one in twenty of the others falls a frame.
  std::vector<CUnit*> troops;
  for (int i = 0; i < 10; ++i) troops.push_back(PlaceUnit(CPoint2i(990 + 2 * i, 1060), 2, 1, i));
  CUnit* lord = PlaceUnit(CPoint2i(1000, 1050), 0, 0, 0);
  CUnit* general = PlaceUnit(CPoint2i(1010, 1050), 2, 0, 0);
  for (int i = 0; i < 60; ++i) m_bf->UpdateRoamingHazard();
  EXPECT_FALSE(m_bf->m_RoamingHazard.m_bRoaming);
  EXPECT_EQ(m_bf->m_RoamingHazard.m_ptPosition, CPoint2i(1000, 1008));
  int fallen = 0;
  for (CUnit* u : troops) fallen += u->m_nStrength == -10 ? 1 : 0;
  EXPECT_GT(fallen, 0);
  EXPECT_GT(lord->m_nStrength, 0);
  EXPECT_GT(general->m_nStrength, 0);
  m_bf->m_Divisions.m_lstDivisions.clear();
}

}  // namespace
