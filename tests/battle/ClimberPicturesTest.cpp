// Units with pictures of their own for climbing, falling, the walls and ladders: the picture the
// battle shows, and the frames the unit plays, which every peer steps alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/BattleProcessFrame.h"
#include "battle/DDModeBattle3D.h"
#include "battle/BillboardAtlasInfo.h"
#include "battlefield/Battlefield.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/UnitSheets.h"
#include "BattleWindowTest.h"
#include "support/ScopedGlobals.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

TEST(BattleSpecialStateTest, PicturesOfTheSpecialStates) {
  const struct {
    int32_t own;
    bool local;
    bool leader;
    int32_t shown;
  } cases[] = {
      // The local army's foot and horse: leaders 9344, the rest 9345; its archers keep theirs.
      {9347, true, false, 9345}, {9349, true, true, 9344}, {9350, true, false, 9345},
      {9348, true, true, 9348},  {9466, true, false, 9466},
      // Other armies: the same colour of the special set, from each of the three sets' ends.
      {9466, false, false, 9371}, {9484, false, true, 9389}, {9447, false, false, 9371},
      {9465, false, false, 9389}, {9409, false, false, 9371}, {9427, false, false, 9389},
      // Outside the sets, and the local army's own pictures seen as another army's.
      {9428, false, false, 9428}, {9485, false, false, 9485}, {9408, false, false, 9408},
      {9347, false, true, 9347},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CDDModeBattle3D::GetSpecialStatePictureID(c.own, c.local, c.leader), c.shown)
        << c.own << (c.local ? " local" : " other") << (c.leader ? " leader" : "");
}

std::vector<int8_t> Ranges(const CUnit& u) {
  return std::vector<int8_t>(std::begin(u.m_aAnimRanges), std::end(u.m_aAnimRanges));
}

std::vector<int8_t> RangesOf(int nType, int nCiv) {
  int8_t r[UNIT_ANIM_RANGE_VALUES] = {};
  EXPECT_TRUE(CUnit::GetAnimationRangesOf(nType, nCiv, r, nullptr, nullptr));
  return std::vector<int8_t>(std::begin(r), std::end(r));
}

TEST(BattleSpecialStateTest, UnitsInASpecialStatePlayTheClimbersFrames) {
  const struct {
    EGameVariant variant;
    int civ;
    int type;
    bool alive;
    bool switches;
  } cases[] = {
      {EGameVariant::Ulvo, 6, 0, true, true},    {EGameVariant::Pemra, 6, 7, true, true},
      {EGameVariant::Ulvo, 6, 2, true, true},    {EGameVariant::Ulvo, 6, 6, true, false},
      {EGameVariant::Brask, 6, 0, true, false},  {EGameVariant::Irda, 6, 0, true, false},
      {EGameVariant::Ulvo, 5, 0, true, false},   {EGameVariant::Ulvo, 6, 0, false, false},
  };
  for (const auto& c : cases) {
    ScopedGameFlags flags;
    SetVariantFlag(c.variant);
    const std::string where = std::string(VariantName(c.variant)) + " civ " + std::to_string(c.civ) +
                              " type " + std::to_string(c.type) + (c.alive ? "" : " dead");
    const std::vector<int8_t> own = RangesOf(c.type, c.civ);
    const std::vector<int8_t> climbing = RangesOf(4, c.civ);
    ASSERT_NE(own, climbing) << where;
    CArmy army;
    army.m_eCivilization = c.civ;
    CBattlefield bf;
    auto u = std::make_unique<CUnit>();
    u->m_pArmy = &army;
    u->m_nUnitType = c.type;
    u->m_bAlive = c.alive;
    u->SetupAnimationRanges();
    bf.m_Units.Add(u.get());
    for (uint32_t bit : {0x2u, 0x8u, 0x10u, 0x20u}) {
      u->m_dwStateFlags = bit | 0x100;
      BATTLE_UpdateSpecialStateAnimations(bf);
      EXPECT_EQ(Ranges(*u), c.switches ? climbing : own) << where << " state " << bit;
      // Once the state ends, its own frames again.
      u->m_dwStateFlags = 0x100;
      BATTLE_UpdateSpecialStateAnimations(bf);
      EXPECT_EQ(Ranges(*u), own) << where;
    }
    bf.m_Units.Clear(false);
  }
}

class ClimberSceneTest : public BattleWindowTest {
 protected:
  ClimberSceneTest() : BattleWindowTest(3) {}
};

// In the drawn battle, a unit of the fixed-colour sets shows its own sheet, the climbers' sheet
// (with the climbing frames, read with its layout) while it climbs, and its own again after. The
// sheets keep their fixed colours: no purple is left in them.
TEST_F(ClimberSceneTest, TheDrawnUnitSwitchesToTheClimbersSheetAndBack) {
  CopySampleSet(m_dir.Path(), {"Ulvo"});
  CDDModeBattle3D* pMode = StartMode(sampledata::kSamplePlayerSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene& scene = *pMode->GetScene3D();
  ScopedValue<uint32_t> ulvo{g_dwGameFlags, (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO};
  const auto atlasOf = [](int32_t nFile) {
    CBillboardAtlasInfo info;
    CDDModeBattle3D::GetBillboardAtlasInfo(nFile, info);
    return info.m_nAtlasID;
  };
  int8_t climbing[UNIT_ANIM_RANGE_VALUES] = {};
  ASSERT_TRUE(CUnit::GetAnimationRangesOf(4, 6, climbing, nullptr, nullptr));
  const int nLastFrame = *std::max_element(std::begin(climbing), std::end(climbing));
  // A foot or horse unit of each army: the local army's as the player's own side (nation 1 in
  // Ulvo without a campaign), the other's in the red set.
  for (const bool bLocal : {true, false}) {
    CUnit* pUnit = nullptr;
    for (CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits)
      if (u->m_bAlive && (u->m_nArmyID == pMode->m_nLocalArmyID) == bLocal &&
          (u->m_nUnitType <= 2 || u->m_nUnitType == 7)) {
        pUnit = u;
        break;
      }
    ASSERT_NE(pUnit, nullptr) << bLocal;
    const std::string where = bLocal ? "local" : "other";
    CArmy& army = *pUnit->m_pArmy;
    army.m_eCivilization = 6;
    if (bLocal) army.m_nNationID = 1;
    pUnit->SetupAnimationRanges();
    CBillboard* b = scene.GetBillboard(CDDModeBattle3D::GetUnitIndex(*pUnit));
    ASSERT_NE(b, nullptr);
    const int32_t nOwn = pMode->GetUnitBillboardID(*pUnit);
    ASSERT_GE(nOwn, bLocal ? 9344 : 9352) << where;
    ASSERT_LE(nOwn, bLocal ? 9350 : 9484) << where;
    const bool bLeader = pUnit->IsBattalionLeader() || pUnit->IsDivisionGeneral();
    const int32_t nClimber = CDDModeBattle3D::GetSpecialStatePictureID(nOwn, bLocal, bLeader);
    ASSERT_NE(atlasOf(nClimber), atlasOf(nOwn)) << where;

    pUnit->m_dwStateFlags |= 0x2;
    BATTLE_UpdateSpecialStateAnimations(*pMode->m_pBattlefield);
    pMode->UpdateUnitBillboard(*pUnit);
    ASSERT_NE(b->m_pAtlas, nullptr);
    EXPECT_EQ(b->m_pAtlas->m_nID, atlasOf(nClimber)) << where;
    EXPECT_EQ(b->m_pAtlas->m_nColumns, nLastFrame + 1) << where;
    const CRect2i* pCell = b->m_pAtlas->GetCellRect(0, nLastFrame);
    ASSERT_NE(pCell, nullptr) << where;
    EXPECT_GT(pCell->m_nRight, pCell->m_nLeft) << where << ": the sheet's picture was read";

    pUnit->m_dwStateFlags &= ~0x2u;
    BATTLE_UpdateSpecialStateAnimations(*pMode->m_pBattlefield);
    pMode->UpdateUnitBillboard(*pUnit);
    EXPECT_EQ(b->m_pAtlas->m_nID, atlasOf(nOwn)) << where;

    for (int32_t nFile : {nOwn, nClimber}) {
      CMyImage img;
      ASSERT_TRUE(SUCCEEDED(img.Load(FILE_GetFileName(nFile).c_str(), false))) << nFile;
      int nPurple = 0, nInk = 0;
      for (int y = 0; y < img.m_nHeight; ++y)
        for (int x = 0; x < img.m_nWidth; ++x) {
          if ((img.GetPixel(x, y) >> 24) < 128) continue;
          ++nInk;
          const uint32_t c = img.GetPixelColor(x, y) & 0xFFFFFF;
          nPurple += c == sampledata::kUnitPurple || c == sampledata::kUnitPurpleDark ||
                     c == sampledata::kUnitPurpleLight;
        }
      EXPECT_GT(nInk, 0) << nFile;
      EXPECT_EQ(nPurple, 0) << nFile;
    }
  }
}

}  // namespace
