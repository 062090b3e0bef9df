// A river of the battle's own building on the castle field, described by its placement record
// with three wave lists: in Ulvo its banks (the first two lists) bound the water, and the battle
// frame runs the waves along the third.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "battle/BattleCastleSetup.h"
#include "battle/BattleProcessFrame.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "units/Unit.h"
#include "units/WaterWaveObj.h"
#include "units/WeatherParams.h"

namespace {

// The river runs west to east north of the castle, on flat ground.
const CRect2i kRiverBanks(1000, 1800, 7000, 2200);
constexpr int kWavePathY = 2000;

CWaterWave* NewWave(CPoint2i p, float fHeading) {
  auto* w = new CWaterWave();
  w->m_ptPosition = p;
  w->m_Orientation.SetHeading(fHeading);
  return w;
}

class BattleWaterTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
  }
  // The castle field (of the sample set's Brask folder) with the river's record in place of its
  // pond's, built by the battle's set-up; then the variant is switched to the given one and the
  // water area taken anew.
  std::unique_ptr<CBattlefield> LoadWithRiver(EGameVariant v) {
    SetVariantFlag(EGameVariant::Brask);
    auto bf = std::make_unique<CBattlefield>();
    if (!bf->Init(sampledata::kCastleFieldName)) return nullptr;
    auto& records = bf->m_Info.m_TerrainObjRecords.m_lstRecords;
    records.remove_if([](CTerrainObjRecord* r) {
      const bool bWater = r->m_nTypeID == TERRAINOBJ_TYPE_BUILT_BY_BATTLE && (r->m_dwType & TERRAIN_WATER);
      if (bWater) delete r;
      return bWater;
    });
    auto* rec = new CTerrainObjRecord();
    rec->m_nID = 500;
    rec->m_nTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
    rec->m_dwType = TERRAIN_WATER;
    rec->m_ptPosition = CPoint2i(4000, kWavePathY);
    // Its surface stands 40 above the ground at its position.
    rec->m_fHeightOffset = -600.0f;
    rec->m_lstRects.AddTail(kRiverBanks);
    rec->m_lstWaves[0].m_lstWaves = {NewWave(CPoint2i(1000, 1800), 90.0f),
                                     NewWave(CPoint2i(7000, 1800), 90.0f)};
    rec->m_lstWaves[1].m_lstWaves = {NewWave(CPoint2i(1000, 2200), 90.0f),
                                     NewWave(CPoint2i(7000, 2200), 90.0f)};
    for (int x : {2000, 3000, 4000, 5000})
      rec->m_lstWaves[2].m_lstWaves.push_back(NewWave(CPoint2i(x, kWavePathY), 90.0f));
    bf->m_Info.m_TerrainObjRecords.Append(rec);
    BATTLE_InitCastleObjects(*bf, nullptr);
    SetVariantFlag(v);
    bf->UpdateWaterArea();
    return bf;
  }
  CUnit* StandAt(CBattlefield& bf, CPoint2i p) {
    m_units.push_back(std::make_unique<CUnit>());
    CUnit* u = m_units.back().get();
    u->m_pBattlefield = &bf;
    u->SetPosition(CVector2d(p), true, true);
    u->UpdateAltitude();
    return u;
  }
  static double Ground(CBattlefield& bf, CPoint2i p) {
    return bf.GetAltitudeAt(p, true, false, nullptr, 1);
  }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  std::vector<std::unique_ptr<CUnit>> m_units;
};

// The river object takes its record's wave lists as wave paths of its own; in Ulvo the water is
// what the two banks span, so a unit in the river wades and one beside it stands dry, while in
// Brask the one water object makes the whole field its water.
TEST_F(BattleWaterTest, UlvoWaterLiesBetweenTheBanks) {
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Brask}) {
    auto bf = LoadWithRiver(v);
    ASSERT_NE(bf, nullptr);
    ASSERT_EQ(bf->m_aTerrainByKind[5].GetCount(), 1) << VariantName(v);
    const CTerrain* river = bf->m_aTerrainByKind[5].m_lstObjects.front();
    const CTerrainObjRecord* rec = bf->m_Info.m_TerrainObjRecords.FindByID(500);
    ASSERT_NE(rec, nullptr);
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(river->m_aWavePaths[i].GetCount(), rec->m_lstWaves[i].GetCount()) << i;
      EXPECT_NE(river->m_aWavePaths[i].m_lstWaves.front(), rec->m_lstWaves[i].m_lstWaves.front())
          << "the object owns copies of its record's waves";
      EXPECT_EQ(river->m_aWavePaths[i].m_lstWaves.back()->m_ptPosition,
                rec->m_lstWaves[i].m_lstWaves.back()->m_ptPosition);
    }
    const bool bUlvo = v == EGameVariant::Ulvo;
    EXPECT_TRUE(bf->m_rcWaterArea.SameSides(bUlvo ? kRiverBanks : bf->GetBoundsRect()))
        << VariantName(v);

    const double level = Ground(*bf, CPoint2i(4000, kWavePathY)) + 40.0;
    CUnit* wading = StandAt(*bf, CPoint2i(4000, 2100));
    EXPECT_TRUE(wading->m_bInWater) << VariantName(v);
    EXPECT_DOUBLE_EQ(bf->m_dWaterLevel, level) << VariantName(v);
    // Beside the river, away from the castle's plateau, the ground lies as low as in the river.
    const CPoint2i beside(2000, 2400);
    ASSERT_LT(Ground(*bf, beside), level);
    CUnit* bank = StandAt(*bf, beside);
    EXPECT_EQ(bank->m_bInWater, !bUlvo) << VariantName(v);
    if (bUlvo) {
      EXPECT_DOUBLE_EQ(bank->m_dAltitude, Ground(*bf, beside));
    }
    for (CUnit* u : {wading, bank}) bf->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
    m_units.clear();
  }
}

// In the battle frame of Ulvo (and Brask) a wave that follows the path heads for the node after
// the one nearest to it and runs towards it by its speed each frame; Irda's frame has no wave
// step, and its wave stays where it was laid.
TEST_F(BattleWaterTest, TheBattleFrameRunsTheWavesAlongTheWavePath) {
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Brask, EGameVariant::Irda}) {
    auto bf = LoadWithRiver(v);
    ASSERT_NE(bf, nullptr);
    const CTerrain* river = bf->m_aTerrainByKind[5].m_lstObjects.front();
    CWaterWaveObj* wave = bf->m_Weather.CreateWaterWave(
        1, CPoint2i(2100, kWavePathY), 1.0, 1.0, 0, 0, 1.0, 1.0, 0.0, CVector3f(0.0f, 0.0f, 0.0f),
        1, COrientation(4, 1), 0, 0);
    ASSERT_NE(wave, nullptr);
    wave->m_dSpeed = 30.0;
    for (int f = 0; f < 10; ++f) BATTLE_ProcessFrame(*bf);
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(wave->m_ptPosition, CPoint2i(2100, kWavePathY));
      EXPECT_EQ(wave->m_pCurrentNode, nullptr);
      continue;
    }
    EXPECT_TRUE(wave->IsActive()) << VariantName(v);
    EXPECT_EQ(wave->m_ptPosition, CPoint2i(2400, kWavePathY)) << VariantName(v);
    const CWaterWave* second = *std::next(river->m_aWavePaths[2].m_lstWaves.begin());
    EXPECT_EQ(wave->m_pCurrentNode, second) << VariantName(v);
    // Past the second node it heads for the third.
    for (int f = 0; f < 25; ++f) BATTLE_ProcessFrame(*bf);
    const CWaterWave* third = *std::next(river->m_aWavePaths[2].m_lstWaves.begin(), 2);
    EXPECT_EQ(wave->m_pCurrentNode, third) << VariantName(v);
    EXPECT_GT(wave->m_ptPosition.m_nX, 3000) << VariantName(v);
    EXPECT_EQ(wave->m_ptPosition.m_nY, kWavePathY) << VariantName(v);
  }
}

}  // namespace
