// The looks of the battlefield on the real renderer: weather, dust, splashes and effect
// billboards never change the battle, whatever the player's effect switches and the number of
// frames a pass runs; units fade in poor visibility and come back; finished effects give their
// billboard ids back.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleDigest.h"
#include "battle/BattleSetup.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "battlefield/Flag.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "engine2d/image/MyImage.h"
#include "engine3d/Mesh.h"
#include "battlefield/TerrainObjRecordList.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/Paint.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "army/Army.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "units/PopupMsgDataSet.h"
#include "units/FireObj.h"
#include "units/Unit.h"
#include "units/WaterWaveObj.h"
#include "units/WeatherObj.h"
#include "units/WeatherParams.h"
#include "support/SampleSet.h"
#include "BattleWindowTest.h"

namespace {

constexpr uint32_t kEffectsSeed = 777;
constexpr int kEffectsFrames = 150;
// Digests are compared every this many frames: a multiple of every pace tried.
constexpr int kEffectsEvery = 75;
// Where the castle battle's attackers start in the pace test: 740 south of the watchtower by
// the gate, whose garrison (the holders in the gateway) shoots at them within the test's frames.
const CPoint2i kBeforeTheWatchtower(4000, 3140);
// Weather kinds of the set-up record.
constexpr int kWeatherFog = 1;
constexpr int kWeatherRain = 3;

using EffectDigests = std::map<int, std::string>;

class BattleEffectsTest : public BattleWindowTest {
 protected:
  BattleEffectsTest() : BattleWindowTest(kEffectsSeed) {}

  // A copy of the sample record with the weather kind, in the work folder; with a start point,
  // army 0 starts there.
  static std::string WithWeather(const char* pszSetup, int nWeather,
                                 CPoint2i ptAttackers = CPoint2i(-1, -1)) {
    CBattleInfo info;
    {
      CFileStream in;
      EXPECT_TRUE(in.Open(pszSetup, "rb") && info.Read(in));
    }
    info.m_nWeather = nWeather;
    std::string name = pszSetup;
    name.insert(name.rfind('/') + 1, "weather" + std::to_string(nWeather) + "_");
    if (ptAttackers != CPoint2i(-1, -1)) {
      info.m_aArmyInfo[0].m_ptStartPosition = ptAttackers;
      name.insert(name.rfind('/') + 1, "near_");
    }
    CFileStream out;
    EXPECT_TRUE(out.Open(name.c_str(), "wb") && info.Write(out));
    return name;
  }

  EffectDigests RunTool(const std::string& setup) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strSetupFile = setup;
    options.nSeed = kEffectsSeed;
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    EffectDigests out;
    m_nFirstTowerShot = -1;
    for (int f = 1; f <= kEffectsFrames && !battle.IsOver(); ++f) {
      battle.RunFrame();
      if (f % kEffectsEvery == 0) out[f] = battle.GetDigest();
      for (const auto& p : battle.m_pBattlefield->m_Projectiles.m_lstProjectiles)
        if (m_nFirstTowerShot < 0 && p->m_pOwnerObject) m_nFirstTowerShot = f;
    }
    return out;
  }
  // The frame of the first shot from a tower in the last RunTool, -1 none.
  int m_nFirstTowerShot = -1;

  // The mode with nFramesPerPass frames a pass; its digests at every kEffectsEvery-th frame.
  // pnFaded counts the passes on which some unit was drawn less than fully.
  EffectDigests RunMode(const std::string& setup, int nFramesPerPass, int* pnFaded) {
    CDDModeBattle3D* pMode = StartMode(setup.c_str());
    EffectDigests out;
    if (!pMode) return out;
    pMode->m_nFramesPerStep = nFramesPerPass;
    for (int nPass = 0; nPass < 4 * kEffectsFrames && g_nBattleFrameCounter < kEffectsFrames; ++nPass) {
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      if (pMode->m_bModeChangeSignalled) break;
      if (g_nBattleFrameCounter % kEffectsEvery == 0 && !out.count(g_nBattleFrameCounter)) {
        CBattleDigest d(g_nBattleFrameCounter);
        d.AddBattle(*pMode->m_pBattlefield);
        out[g_nBattleFrameCounter] = d.GetText();
      }
      if (!pnFaded) continue;
      for (const CUnit* u : pMode->m_pBattlefield->m_Units.m_lstUnits) {
        if (u->m_fVisibility < 1.0f) {
          ++*pnFaded;
          break;
        }
      }
    }
    return out;
  }

  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsPtr{g_pOptions, &m_options};
};

// A field of the pace test: a sample set-up record, the weather it is fought in, and where army 0
// starts ((-1, -1): where the record has it).
struct SPaceField {
  const char* pszName;
  const char* pszSetup;
  int nWeather;
  CPoint2i ptAttackers;
};

// Each field is a test of its own: each runs sixteen battles in the mode, and under the
// sanitizers one test holding both took as long as a whole shard of the other tests.
class BattleEffectsPaceTest : public BattleEffectsTest, public testing::WithParamInterface<SPaceField> {};

// Every combination of the fire, dust, precipitation and detail switches, with one or three
// frames a pass, gives the headless tool's battle: in fog on the open field with a player army
// (whose enemies fade out of sight), in rain on the castle field with the attackers starting
// within the watchtower's reach (its shots are in the battle).
TEST_P(BattleEffectsPaceTest, TheSwitchesAndThePaceNeverChangeTheBattle) {
  const SPaceField& field = GetParam();
  const std::string setup = WithWeather(field.pszSetup, field.nWeather, field.ptAttackers);
  SCOPED_TRACE(setup);
  const EffectDigests tool = RunTool(setup);
  ASSERT_EQ(tool.size(), 2u);
  if (field.ptAttackers != CPoint2i(-1, -1)) {
    ASSERT_GT(m_nFirstTowerShot, 0) << "the watchtower shoots";
    ASSERT_LT(m_nFirstTowerShot, kEffectsFrames) << "before the last compared frame";
  }
  int nFaded = 0;
  for (int combo = 0; combo < 16; ++combo) {
    SCOPED_TRACE("switches " + std::to_string(combo));
    m_options.m_bFireEffects = (combo & 1) != 0;
    m_options.m_bDustEffects = (combo & 2) != 0;
    m_options.m_bPrecipitationEffects = (combo & 4) != 0;
    m_options.m_bHighDetailUnits = m_options.m_bHighDetailTextures = (combo & 8) != 0;
    const EffectDigests mode = RunMode(setup, combo % 2 == 0 ? 1 : 3, &nFaded);
    DropMode();
    for (const auto& [nFrame, text] : tool) {
      auto it = mode.find(nFrame);
      ASSERT_NE(it, mode.end()) << "frame " << nFrame;
      ASSERT_EQ(it->second, text) << "frame " << nFrame;
    }
  }
  if (field.nWeather == kWeatherFog) {
    EXPECT_GT(nFaded, 0) << "units out of sight fade in the fog";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BattleEffectsPaceTest,
    testing::Values(SPaceField{"FogOnTheOpenField", sampledata::kSamplePlayerSetupFile, kWeatherFog,
                               CPoint2i(-1, -1)},
                    SPaceField{"RainAtTheCastle", sampledata::kSampleCastleSetupFile, kWeatherRain,
                               kBeforeTheWatchtower}),
    [](const testing::TestParamInfo<SPaceField>& info) { return std::string(info.param.pszName); });

}  // namespace

namespace {

// The pop-ups of the weather: heavy rain, then poor visibility (closing the rain first), heavy
// rain again (closing the poor visibility), and nothing new while the condition stays; clear
// weather leaves the last one standing.
TEST_F(BattleEffectsTest, WeatherPopupsCloseThePreviousOne) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  CWeatherParams& w = pMode->m_pBattlefield->m_Weather;
  const auto msgs = [pMode] {
    std::vector<int> ids;
    for (const CPopupMsgDataSet* m : pMode->m_listPopupMsgs.m_lstMsgs) ids.push_back(m->m_nMsgID);
    return ids;
  };
  pMode->m_listPopupMsgs.Clear();
  const struct {
    int nType;
    float fDraw;
    float fVisibility;
  } steps[] = {{2, 0.8f, 1.0f}, {2, 0.8f, 1.0f}, {2, 0.5f, 0.3f}, {2, 0.8f, 0.3f},
               {1, 0.2f, 1.0f}, {1, 0.8f, 1.0f}};
  for (const auto& s : steps) {
    w.m_nPrecipitationType = s.nType;
    w.m_Current.m_fPrecipDraw = s.fDraw;
    w.m_Current.m_fVisibility = s.fVisibility;
    w.m_Current.m_dwLightColour = 0xFFFFFF;
    w.m_nVisibilityFrame = -1;
    ++g_nBattleFrameCounter;
    pMode->CheckWeatherPopups();
  }
  EXPECT_EQ(msgs(), (std::vector<int>{55, 56, 59, 60, 55, 56, 57}));
  EXPECT_EQ(pMode->m_nWeatherPopupID, 57);
}

// The weather indicator beside the mini-map, from the sample set's pictures: its plate shows the
// sky the battle has (rain, snow, and the plain sky by the visibility when little falls), and the
// day dial over it is turned by the battle's hour.
TEST_F(BattleEffectsTest, TheWeatherIndicatorShowsTheSkyAndTheHour) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  CDDSprite* pIcon = pScene->GetSprite(23121);
  CDDSprite* pDial = pScene->GetSprite(23122);
  ASSERT_NE(pIcon, nullptr);
  ASSERT_NE(pDial, nullptr);
  ASSERT_NE(pIcon->m_pImageSet, nullptr);
  EXPECT_EQ(pIcon->m_pImageSet->m_nCols, 5);
  // The dial turns about the plate's middle: both lie on one centre.
  EXPECT_EQ(pDial->GetRotationCentre(),
            CPoint2i(141 + pIcon->m_pImageSet->m_nCellWidth / 2, 133 + pIcon->m_pImageSet->m_nCellHeight / 2));
  CWeatherParams& w = pMode->m_pBattlefield->m_Weather;
  const struct {
    int nType;
    float fDraw, fVisibility;
    int nColumn;
  } cases[] = {{2, 0.8f, 1.0f, 3}, {1, 0.8f, 1.0f, 2}, {1, 0.2f, 1.0f, 0},
               {1, 0.2f, 0.3f, 1}, {2, 0.2f, 0.5f, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.nType << " draw " << c.fDraw << " sight " << c.fVisibility);
    w.m_nPrecipitationType = c.nType;
    w.m_Current.m_fPrecipDraw = c.fDraw;
    w.m_Current.m_fVisibility = c.fVisibility;
    w.m_Current.m_dwLightColour = 0xFFFFFF;  // daylight: the night caps the visibility
    w.m_nVisibilityFrame = -1;
    ++g_nBattleFrameCounter;
    pMode->UpdateWeatherIndicator();
    EXPECT_EQ(pIcon->GetColumn(), c.nColumn);
  }
  for (int nHour : {0, 6, 12, 18}) {
    pMode->m_pBattlefield->m_DateA.m_nHour = nHour;
    pMode->UpdateWeatherIndicator();
    // Turned back by 15 degrees an hour from the sun at the top at noon (angles modulo 360).
    const int nWant = (360 - (nHour * 15 + 180) % 360) % 360;
    EXPECT_EQ((static_cast<int>(std::lround(pDial->GetRotation())) % 360 + 360) % 360, nWant)
        << "hour " << nHour;
  }
}

// The field's mini-map fills the window its frame leaves, where the armies' marks are placed
// (120 x 120 from (40, 40)): a larger picture would run over the frame and away from the marks.
TEST_F(BattleEffectsTest, TheMiniMapFillsItsWindow) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  const CDDSprite* pMap = pMode->GetScene3D()->GetSprite(302);
  ASSERT_NE(pMap, nullptr);
  ASSERT_NE(pMap->m_pImageSet, nullptr);
  EXPECT_EQ(pMap->m_nX, 40);
  EXPECT_EQ(pMap->m_nY, 40);
  EXPECT_EQ(pMap->m_pImageSet->m_nCellWidth, 120);
  EXPECT_EQ(pMap->m_pImageSet->m_nCellHeight, 120);
}

// Dust made by the mode takes an id from its pool and a billboard; once the dust has faded the
// billboard goes and the id comes back, also in Irda with the fog switch off.
TEST_F(BattleEffectsTest, FinishedEffectsGiveTheirIdsBack) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  ASSERT_NE(pScene, nullptr);
  for (const bool bIrda : {false, true}) {
    SCOPED_TRACE(bIrda ? "Irda, fog off" : "Brask");
    m_options.m_bFog = !bIrda;
    m_options.m_bDustEffects = false;  // only the dust made here
    const int32_t nFree = pMode->m_nNumFreeDustIDs;
    const int32_t id = pMode->m_aFreeDustIDs[static_cast<size_t>(nFree - 1)];
    // Fades below its end alpha on the first weather step.
    pMode->CreateDust(CPoint2i(4000, 4000), 6421, 0.5, 0.5, 1.0, 0.05, 0.3);
    EXPECT_EQ(pMode->m_nNumFreeDustIDs, nFree - 1);
    ASSERT_NE(pScene->GetBillboard(id), nullptr);
    if (bIrda) g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
    pMode->ProcessFrame();
    if (bIrda) g_dwGameFlags |= GAMEFLAG_BRASK;
    EXPECT_EQ(pMode->m_nNumFreeDustIDs, nFree);
    EXPECT_EQ(pMode->m_aFreeDustIDs[static_cast<size_t>(nFree - 1)], id);
    EXPECT_EQ(pScene->GetBillboard(id), nullptr);
  }
  // An empty pool makes nothing.
  const int32_t nFree = pMode->m_nNumFreeDustIDs;
  pMode->m_nNumFreeDustIDs = 0;
  const size_t before = pMode->m_pBattlefield->m_Weather.m_lstFadeObjs.size();
  pMode->CreateDust(CPoint2i(4000, 4000), 6421, 1.0, 0.9, 1.0, 0.05, 0.1);
  EXPECT_EQ(pMode->m_pBattlefield->m_Weather.m_lstFadeObjs.size(), before);
  pMode->m_nNumFreeDustIDs = nFree;
}

// The sighting in the shared frame: on the first frames a foreign unit out of sight drops at
// once, one of the player's nation keeps its value; once visibility is back, 20 frames bring a
// hidden unit back and clear the pending flag.
TEST_F(BattleEffectsTest, UnitsOutOfSightFadeAndComeBack) {
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.strSetupFile = WithWeather(sampledata::kSamplePlayerSetupFile, kWeatherFog);
  options.nSeed = kEffectsSeed;
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  CBattlefield& bf = *battle.m_pBattlefield;
  ASSERT_NE(bf.m_pPlayerArmy, nullptr);
  ASSERT_LT(bf.m_Weather.GetVisibility(), 35);
  const int nPlayer = bf.m_pPlayerArmy->m_nNationID;
  CUnit* pOwn = nullptr;
  CUnit* pForeign = nullptr;
  for (CUnit* u : bf.m_Units.m_lstUnits) (u->GetNationID() == nPlayer ? pOwn : pForeign) = u;
  ASSERT_TRUE(pOwn && pForeign);
  pOwn->m_fVisibility = 0.5f;
  g_nBattleFrameCounter = 1;
  bf.UpdateUnitSighting();
  EXPECT_EQ(pForeign->m_fVisibility, 0.0f) << "far from every allied division";
  EXPECT_EQ(pOwn->m_fVisibility, 0.5f) << "the player's nation is never hidden";
  EXPECT_TRUE(bf.m_bSightingPending);
  // Clear weather: 0.05 a frame.
  bf.m_Weather.m_Current.m_fVisibility = 1.0f;
  bf.m_Weather.m_Current.m_dwLightColour = 0xFFFFFF;
  for (int i = 0; i < 19; ++i) {
    bf.m_Weather.m_nVisibilityFrame = -1;
    ++g_nBattleFrameCounter;
    bf.UpdateUnitSighting();
  }
  EXPECT_LT(pForeign->m_fVisibility, 1.0f);
  EXPECT_TRUE(bf.m_bSightingPending);
  ++g_nBattleFrameCounter;
  bf.UpdateUnitSighting();
  EXPECT_EQ(pForeign->m_fVisibility, 1.0f);
  EXPECT_FALSE(bf.m_bSightingPending);
  EXPECT_EQ(pOwn->m_fVisibility, 0.5f);
}

}  // namespace

namespace {

// On the castle field every piece the battle built from the placement records is drawn by a
// mesh instance of the record's mesh; pieces of one texture share one texture key. Each pass puts
// the instance where the object stands, turned as the battle turned it.
TEST_F(BattleEffectsTest, CastlePiecesHaveMeshesThatFollowTheirObjects) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  int nPieces = 0;
  for (const CTerrain* t : bf.m_Terrain.m_lstObjects) {
    // The pieces of the records (id = record id + 100; the army flags have none).
    if (t->m_nTerrainTypeID != TERRAINOBJ_TYPE_BUILT_BY_BATTLE || t->m_nPlacementID < 0 ||
        t->m_nObjectID != t->m_nPlacementID + 100)
      continue;
    ++nPieces;
    auto it = pMode->m_mapTerrainMeshInsts.find(t);
    ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end()) << "piece " << t->m_nObjectID;
    const CMeshInst* pInst = pScene->GetMeshInst(it->second);
    ASSERT_NE(pInst, nullptr);
    ASSERT_NE(pInst->m_pMesh, nullptr);
    EXPECT_EQ(it->second, t->m_nPlacementID + 55106);
  }
  EXPECT_GT(nPieces, 5);
  EXPECT_GE(pMode->m_mapMeshTextureIDs.size(), 1u);
  EXPECT_LT(pMode->m_mapMeshTextureIDs.size(), static_cast<size_t>(nPieces)) << "keys shared";
  for (const auto& [name, key] : pMode->m_mapMeshTextureIDs) EXPECT_GE(key, 22663) << name;

  // A piece turned by the battle (tilted 90 degrees about z) is drawn turned.
  CTerrain* pTurned = const_cast<CTerrain*>(pMode->m_mapTerrainMeshInsts.begin()->first);
  CMeshInst* pInst = pScene->GetMeshInst(pMode->m_mapTerrainMeshInsts.begin()->second);
  pMode->AnimateTerrainMeshes();
  const CQuaternion before = pInst->m_qOrientation;
  pTurned->m_fRotZ += 90.0f;
  pMode->AnimateTerrainMeshes();
  const CQuaternion after = pInst->m_qOrientation;
  EXPECT_FALSE(before.w == after.w && before.x == after.x && before.y == after.y &&
               before.z == after.z);
  const CRect2i rc = pScene->GetFieldRect();
  EXPECT_EQ(pInst->m_vPosition.x, static_cast<float>(rc.m_nLeft + pTurned->m_ptPosition.m_nX));
  EXPECT_EQ(pInst->m_vPosition.z, static_cast<float>(rc.m_nTop + pTurned->m_ptPosition.m_nY));
}

}  // namespace

namespace {

// The army flags wave on flag meshes with the default ruler's textures, every battalion of a
// commanded division carries a banner that follows its lead unit, and a camp stands behind every
// army that does not hold the castle.
TEST_F(BattleEffectsTest, FlagsBannersAndCampsStandOnTheSampleFields) {
  const struct {
    const char* pszSetup;
    size_t nCamps;
  } fields[] = {{sampledata::kSampleBattleSetupFile, 2u}, {sampledata::kSampleCastleSetupFile, 1u}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.pszSetup);
    CDDModeBattle3D* pMode = StartMode(field.pszSetup);
    ASSERT_NE(pMode, nullptr);
    C3DScrollScene* pScene = pMode->GetScene3D();
    CBattlefield& bf = *pMode->m_pBattlefield;
    int nFlags = 0;
    for (const CTerrain* t : bf.m_Terrain.m_lstObjects) {
      if (!dynamic_cast<const CFlag*>(t)) continue;
      ++nFlags;
      auto it = pMode->m_mapTerrainMeshInsts.find(t);
      ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end());
      const CMeshInst* pInst = pScene->GetMeshInst(it->second);
      ASSERT_TRUE(pInst && pInst->m_pMesh);
      EXPECT_NE(pInst->m_pMesh->GetFrame(4), nullptr) << "a waving flag has five frames";
    }
    EXPECT_EQ(nFlags, 2 * bf.m_Armies.GetCount());
    EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_FlagBig1_Velmar1.bmp"), 1u);
    EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_FlagBig1_Velmar2.bmp"), 1u);
    size_t nCamps = 0;
    for (const CTerrain* t : bf.m_Terrain.m_lstObjects) {
      if (!(t->m_dwType & TERRAIN_CAMP) || t->m_nPlacementID >= 0) continue;
      ++nCamps;
      auto it = pMode->m_mapTerrainMeshInsts.find(t);
      ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end());
      EXPECT_NE(pScene->GetMeshInst(it->second), nullptr);
    }
    EXPECT_EQ(nCamps, field.nCamps);

    size_t nCommanded = 0;
    for (const CDivision* d : bf.m_Divisions.m_lstDivisions)
      if (d->m_pGeneral)
        for (const CBattalion* b : d->m_BattList.m_lstBattalions)
          if (b->GetLeadUnit(false, true, false)) ++nCommanded;
    EXPECT_GT(nCommanded, 0u);
    EXPECT_EQ(pMode->m_mapBannerInsts.size(), nCommanded);
    for (int i = 0; i < 20; ++i) pMode->ProcessFrame();
    pMode->AnimateTerrainMeshes();
    const CRect2i rc = pScene->GetFieldRect();
    for (const auto& [pBattalion, nInstID] : pMode->m_mapBannerInsts) {
      const CUnit* pLead = pBattalion->GetLeadUnit(false, true, false);
      const CMeshInst* pInst = pScene->GetMeshInst(nInstID);
      ASSERT_NE(pInst, nullptr);
      if (!pLead) continue;
      EXPECT_EQ(pInst->m_vPosition.x, static_cast<float>(rc.m_nLeft + pLead->m_ptPosition.m_nX));
      EXPECT_EQ(pInst->m_vPosition.z, static_cast<float>(rc.m_nTop + pLead->m_ptPosition.m_nY));
    }
    DropMode();
  }
}

// A banner cloth of the set: square at the banners' size, its middle the colour, a little shaded.
void ExpectColourCloth(const CMyImage& cloth, uint32_t want) {
  EXPECT_EQ(cloth.m_nWidth, sampledata::kBannerTextureSize);
  EXPECT_EQ(cloth.m_nHeight, sampledata::kBannerTextureSize);
  const uint32_t got = cloth.GetPixelColor(cloth.m_nWidth / 2, cloth.m_nHeight / 2);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF),
                24)
        << std::hex << got << " is not " << want;
}

// Every flag and banner the battle puts up is drawn with a texture the set holds (a missing one
// falls back to the plain default flags), and a battalion's banner is the cloth of its army's
// colour: the general's own battalion flies the general's banner, the others the captain's.
TEST_F(BattleEffectsTest, EveryBannerFliesItsArmysColourFromTheSampleSet) {
  for (const char* pszSetup :
       {sampledata::kSamplePlayerSetupFile, sampledata::kSampleFourArmySetupFile,
        sampledata::kSampleCastleSetupFile}) {
    SCOPED_TRACE(pszSetup);
    CDDModeBattle3D* pMode = StartMode(pszSetup);
    ASSERT_NE(pMode, nullptr);
    C3DScrollScene* pScene = pMode->GetScene3D();
    const std::string strTerrain = std::string(FILE_GetVariantFolder()) + "Terrain\\";
    std::map<int32_t, std::string> names;
    for (const auto& [name, nKey] : pMode->m_mapMeshTextureIDs) {
      names[nKey] = name;
      EXPECT_FALSE(plat::FindFiles((strTerrain + name).c_str()).empty()) << name << " is missing";
    }
    ASSERT_FALSE(pMode->m_mapBannerInsts.empty());
    for (const auto& [pBattalion, nInstID] : pMode->m_mapBannerInsts) {
      const CMeshInst* pInst = pScene->GetMeshInst(nInstID);
      ASSERT_TRUE(pInst && pInst->m_pMesh && pInst->m_pMesh->GetMaterialCount() > 0);
      const auto name = names.find(pInst->m_pMesh->GetMaterialTextureID(0));
      ASSERT_NE(name, names.end());
      const int nArmy = pBattalion->m_pDivision->m_nArmyID;
      const int nColour = pMode->m_BattleInfo.m_aArmyInfo[nArmy].m_nNationColor;
      SCOPED_TRACE(testing::Message()
                   << name->second << ", army " << nArmy << ", colour " << nColour);
      EXPECT_EQ(
          name->second.rfind(
              pBattalion->m_nBattID == 0 ? "MeshTex_flagGeneral_" : "MeshTex_flagCaptain_", 0),
          0u);
      CMyImage cloth;
      ASSERT_TRUE(SUCCEEDED(
          cloth.Load(plat::ResolvePath((strTerrain + name->second).c_str()).c_str(), false)));
      const uint32_t want = sampledata::NationColour(nColour);
      ExpectColourCloth(cloth, want);
    }
    DropMode();
  }
  // A network player may choose any colour (0-18), and Ulvo's generals fall back to their
  // colour's default banner: the set holds each colour's, colour 18's under the empty word, and
  // the battle panel's flag background of each colour word.
  for (int nColour = 0; nColour <= 18; ++nColour) {
    const std::string strColour = CNation::GetColorName(nColour);
    for (const char* pszSize : {"Mini", ""}) {
      const std::string path = std::string("Brask/images/cmn/nationflags/cmn_btn_NationFlagBkgnd") +
                                FILE_GetColourWord(nColour) + pszSize + ".bmp";
      SCOPED_TRACE(path);
      CMyImage field;
      ASSERT_TRUE(SUCCEEDED(field.Load((SharedSampleSetDir() + "/" + path).c_str(), false)));
      const uint32_t got = field.GetPixelColor(field.m_nWidth / 4, field.m_nHeight / 2);
      const uint32_t want = sampledata::NationColour(nColour);
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 48)
            << std::hex << got << " is not " << want;
    }
    for (const std::string& path :
         {"Brask/terrain/MeshTex_flagGeneral_Color_" + strColour + ".bmp",
          "Brask/terrain/MeshTex_flagCaptain_Color_" + strColour + ".bmp",
          "Ulvo/terrain/MeshTex_FlagBig1_" + strColour + "_default.bmp"}) {
      SCOPED_TRACE(path);
      CMyImage cloth;
      ASSERT_TRUE(SUCCEEDED(cloth.Load((SharedSampleSetDir() + "/" + path).c_str(), false)));
      ExpectColourCloth(cloth, sampledata::NationColour(nColour));
    }
  }
  // In Pemra and Ozul a general with no banner of his own nor of a ruler falls back to his
  // colour's default cloth, a JPEG the game finds and reads in the variant's terrain folder.
  const uint32_t dwBrask = g_dwGameFlags;
  for (uint32_t dwVariant : {GAMEFLAG_PEMRA, GAMEFLAG_OZUL}) {
    g_dwGameFlags = (dwBrask & ~GAMEFLAG_ANY_VARIANT) | dwVariant;
    for (int nColour = 0; nColour <= 18; ++nColour) {
      const CPerson general;
      const std::string name = general.GetBannerTextureName(false, nColour);
      const std::string path = std::string(FILE_GetVariantFolder()) + "Terrain\\" + name;
      SCOPED_TRACE(path);
      EXPECT_EQ(name, "MeshTex_FlagBig1_" + std::string(CNation::GetColorName(nColour)) +
                          "_Default.jpg");
      CMyImage cloth;
      ASSERT_TRUE(SUCCEEDED(
          cloth.Load(plat::ResolvePath((SharedSampleSetDir() + "/" + path).c_str()).c_str(), false)));
      ExpectColourCloth(cloth, sampledata::NationColour(nColour));
    }
  }
  g_dwGameFlags = dwBrask;
}

}  // namespace

namespace {

// Every projectile in flight is drawn on the arrow or bullet sheet under the id the battle gave it
// from its pool, lit as the soldiers' pictures are; the ids of the projectiles that landed are back
// in the pool and their pictures gone. A bullet leaving a gun makes smoke.
TEST_F(BattleEffectsTest, ProjectilesAreDrawnWithPooledIds) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  pMode->m_nFramesPerStep = 5;
  bool bChecked = false;
  for (int nPass = 0; nPass < 600 && !bChecked; ++nPass) {
    plat::StepTestClock(20);
    ASSERT_GE(pMode->Action(), 0);
    int nFlying = 0;
    int nCarried = 0;
    for (const auto& p : bf.m_Projectiles.m_lstProjectiles) {
      if (p->m_nVisualID >= 0) ++nCarried;
      // A shot made after this pass's projectile step leaves (and is drawn) on the next.
      if (!p->m_bActive || !p->m_bLaunched) continue;
      ++nFlying;
      auto it = pMode->m_mapProjectileBillboards.find(p->m_nVisualID);
      ASSERT_NE(it, pMode->m_mapProjectileBillboards.end());
      EXPECT_EQ(it->second.first, p.get());
      const CBillboard* b = pScene->GetBillboard(it->first);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->m_pAtlas ? b->m_pAtlas->m_nID : -1, p->m_nKind == 2 ? 6414 : 6413);
      // Lit as the soldiers are: the sample's pictures glow a little of their own.
      const CMaterial& soldiers = bf.m_Info.m_aMaterials[3];
      ASSERT_GT(soldiers.m_Emissive.r, 0.0f);
      EXPECT_EQ(b->m_Material.m_Emissive.r, soldiers.m_Emissive.r);
      EXPECT_EQ(b->m_Material.m_Ambient.g, soldiers.m_Ambient.g);
      EXPECT_GE(it->first, BATTLE_PROJECTILE_IDS);
      EXPECT_LT(it->first, BATTLE_PROJECTILE_IDS + BATTLE_PROJECTILE_POOL);
    }
    EXPECT_EQ(static_cast<int>(bf.m_aFreeProjectileIDs.size()) + nCarried, BATTLE_PROJECTILE_POOL);
    EXPECT_EQ(pMode->m_mapProjectileBillboards.size(), static_cast<size_t>(nFlying));
    for (const auto& [id, shot] : pMode->m_mapProjectileBillboards)
      EXPECT_NE(pScene->GetBillboard(id), nullptr);
    bChecked = nFlying >= 10;
  }
  ASSERT_TRUE(bChecked) << "the armies shot";
  EXPECT_LT(pMode->m_nNumFreeGunSmokeIDs, BATTLE_EFFECT_POOL) << "the guns smoked";
}

}  // namespace

namespace {

// The camp flags of the clans and missions, and the clan variants' army flags wearing them.
TEST_F(BattleEffectsTest, CampFlagTexturesByClanAndMission) {
  EXPECT_STREQ(CDDModeBattle3D::GetMissionCampFlagTexture(1).GetString(),
               "MeshTex_NewFlag_Yellow.bmp");
  EXPECT_STREQ(CDDModeBattle3D::GetMissionCampFlagTexture(2).GetString(),
               "MeshTex_mission2_campFlag.bmp");
  EXPECT_STREQ(CDDModeBattle3D::GetMissionCampFlagTexture(30).GetString(),
               "MeshTex_mission30_campFlag.BMP");
  EXPECT_STREQ(CDDModeBattle3D::GetMissionCampFlagTexture(31).GetString(),
               "MeshTex_NewFlag_Yellow.bmp");
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  // Brask: thirteen clans with pictures of their own, the yellow flag for any other.
  const std::string first = pMode->GetClanCampFlagTexture(1).GetString();
  EXPECT_EQ(first.rfind("MeshTex_clan_", 0), 0u);
  EXPECT_NE(first, pMode->GetClanCampFlagTexture(13).GetString());
  EXPECT_STREQ(pMode->GetClanCampFlagTexture(14).GetString(), "MeshTex_NewFlag_Yellow.bmp");
  // Pemra: a clan whose picture is missing falls back to the colour's, then to yellow.
  const uint32_t flags = g_dwGameFlags;
  g_dwGameFlags = (g_dwGameFlags & ~0x2700000u) | GAMEFLAG_PEMRA;
  EXPECT_STREQ(pMode->GetClanCampFlagTexture(1).GetString(), "MeshTex_clan_Yellow_campFlag.jpg");
  g_dwGameFlags = (g_dwGameFlags & ~0x2700000u);
  EXPECT_STREQ(pMode->GetClanCampFlagTexture(1).GetString(), "");
  g_dwGameFlags = flags;
  DropMode();
}

// The fires the battle lights get their pictures from the mode, on the fire atlases.
TEST_F(BattleEffectsTest, FiresTheBattleLightsAreShown) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  CBattlefield& bf = *pMode->m_pBattlefield;
  const CBattleFireLook look{0.9, 0.9, 1.07, 1.0, 0.01, 6446, CVector3f(0.0f, 10.0f, 0.0f)};
  CFireObj* f = bf.LightFire(CPoint2i(1200, 1200), look, 0, nullptr);
  ASSERT_NE(f, nullptr);
  pMode->ShowFires();
  const CBillboard* b = pMode->GetScene3D()->GetBillboard(f->m_nID);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(f->m_nID, BATTLEFIELD_FIRE_IDS);
  // Its flame, tilted back at first, rights itself pass by pass.
  if (g_pOptions) g_pOptions->m_bFireEffects = true;
  for (int i = 0; i < 40; ++i) pMode->UpdateEffectBillboards();
  const float x = pMode->m_mapFireLean[f->m_nID].first;
  EXPECT_GT(x, -45.0f);
  EXPECT_LE(x, 0.0f);
  DropMode();
}

}  // namespace

namespace {

// Several frames a pass: the effects that end on any frame of the pass lose their pictures and
// give their ids back, so every id of a pool is either free or shown by a live effect.
TEST_F(BattleEffectsTest, EffectsEndingInsideAPassLeaveNoPictures) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  pMode->m_nFramesPerStep = 5;
  const struct {
    int nType;
    const int32_t* pnFree;
    int32_t nFirst;
    const char* pszName;
  } pools[] = {{WEATHEROBJ_DUST, &pMode->m_nNumFreeDustIDs, BATTLE_DUST_IDS, "dust"},
               {WEATHEROBJ_DUST_CLOUD, &pMode->m_nNumFreeGunSmokeIDs, BATTLE_GUN_SMOKE_IDS,
                "gun smoke"},
               {WEATHEROBJ_SMOKE, &pMode->m_nNumFreeSmokeIDs, BATTLE_SMOKE_IDS, "smoke"},
               {WEATHEROBJ_UNIT_SPLASH, &pMode->m_nNumFreeSplashIDs, BATTLE_SPLASH_IDS, "splash"}};
  int nEnded = 0;
  std::map<int32_t, int> live;
  for (int nPass = 0; nPass < 30; ++nPass) {
    // Effects of every kind that fade out after one to a dozen weather steps: most end on a
    // frame inside a pass.
    const CPoint2i pt(4000 + 10 * nPass, 4000);
    for (const double dFade : {0.5, 0.7, 0.8, 0.9}) {
      pMode->CreateDust(pt, 6421, 1.0, dFade, 1.0, 0.05, 0.3);
      pMode->CreateGunSmoke(pt, 6457, 1.0, dFade, 1.0, 0.05, 0.3, 20.0);
      pMode->CreateSmoke(pt, 6433, 1.0, dFade, 1.0, 0.05, 0.3, nullptr);
      pMode->CreateUnitSplash(pt, 1.0, dFade, true, 1.0, 0.05);
    }
    plat::StepTestClock(20);
    ASSERT_GE(pMode->Action(), 0);
    if (pMode->m_bModeChangeSignalled) break;
    std::map<int32_t, int> now;
    for (const auto& o : bf.m_Weather.m_lstFadeObjs) now[o->m_nID] = o->m_nType;
    for (const auto& [id, type] : live) nEnded += now.count(id) ? 0 : 1;
    live = now;
    for (const auto& pool : pools) {
      int nLive = 0;
      for (const auto& [id, type] : live) nLive += type == pool.nType ? 1 : 0;
      ASSERT_EQ(*pool.pnFree + nLive, BATTLE_EFFECT_POOL) << pool.pszName << ", pass " << nPass;
    }
  }
  EXPECT_GT(nEnded, 100) << "effects came and went";
  for (const auto& pool : pools)
    for (int32_t id = pool.nFirst; id < pool.nFirst + BATTLE_EFFECT_POOL; ++id)
      ASSERT_EQ(pScene->GetBillboard(id) != nullptr, live.count(id) == 1) << pool.pszName << " " << id;
  DropMode();
}

}  // namespace

namespace {

// A general who owns motto items carries the banner of the first of them in item order, a battle
// object 20 behind the lead unit of his own battalion, drawn as a waving motto flag; generals
// without one carry none, and only Brask's generals carry them.
TEST_F(BattleEffectsTest, GeneralsWithAMottoCarryItsBanner) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleBattleSetupFile);
  ASSERT_NE(pMode, nullptr);
  CBattlefield& bf = *pMode->m_pBattlefield;
  CDivision* pMotto = nullptr;
  for (CDivision* d : bf.m_Divisions.m_lstDivisions) {
    if (!d->m_pGeneral) continue;
    d->m_pGeneral->m_listSpecialItems.RemoveAll();
    if (!pMotto && d->m_BattList.FindByNumber(0, false, true)) pMotto = d;
  }
  ASSERT_NE(pMotto, nullptr);
  pMotto->m_pGeneral->m_listSpecialItems.AddTail(43);
  pMotto->m_pGeneral->m_listSpecialItems.AddTail(41);
  const size_t nBefore = bf.m_Terrain.m_lstObjects.size();
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  CBattleSetup::CreateMottoBanners(bf);
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_BRASK;
  EXPECT_EQ(bf.m_Terrain.m_lstObjects.size(), nBefore) << "no motto banners outside Brask";
  CBattleSetup::CreateMottoBanners(bf);
  ASSERT_EQ(bf.m_Terrain.m_lstObjects.size(), nBefore + 1);
  CTerrain* pBanner = bf.m_Terrain.m_lstObjects.back();
  const CUnit* pLead = pMotto->m_BattList.FindByNumber(0, false, true)->GetLeadUnit(false, true, false);
  ASSERT_NE(pLead, nullptr);
  EXPECT_EQ(pBanner->m_ptPosition, pLead->m_ptPosition + CPoint2i(0, 20));
  EXPECT_EQ(pBanner->m_dwType, TERRAIN_BANNER);
  EXPECT_EQ(pBanner->m_dwSubType, 0x100000u) << "item 41 comes before item 43";
  EXPECT_EQ(pBanner->m_nArmyID, pMotto->m_nArmyID);
  EXPECT_EQ(pBanner->m_nTerrainTypeID, TERRAINOBJ_TYPE_BUILT_BY_BATTLE);
  for (const CTerrain* t : bf.m_Terrain.m_lstObjects) {
    if (t != pBanner) {
      EXPECT_LT(t->m_nObjectID, pBanner->m_nObjectID) << "the next free id";
    }
  }
  pMode->InitMottoBannerMeshes();
  auto it = pMode->m_mapTerrainMeshInsts.find(pBanner);
  ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end());
  const CMeshInst* pInst = pMode->GetScene3D()->GetMeshInst(it->second);
  ASSERT_TRUE(pInst && pInst->m_pMesh);
  EXPECT_NE(pInst->m_pMesh->GetFrame(4), nullptr) << "a waving banner has five frames";
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_Flag_Rin.bmp"), 1u);
  DropMode();
}


// In Ulvo (as in Irda) the castle's holders (the second side) fly a flag on every big-flag and every
// small-flag point of the field: banner-kind battle objects of their army, drawn as waving castle
// flags in the holders' colours (parts nobody names stay empty). Brask flies none.
TEST_F(BattleEffectsTest, TheHoldersFlyFlagsOnTheCastlesFlagPointsInUlvo) {
  CopySampleSet(m_dir.Path(), {"Ulvo"});
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  CBattlefield& bf = *pMode->m_pBattlefield;
  const std::vector<CPoint2i> big = {CPoint2i(3700, 1200), CPoint2i(4300, 1200)};
  const CPoint2i small(4000, 900);
  for (const CPoint2i& p : big) bf.m_Info.m_aPointLists[4].AddTail(p);
  bf.m_Info.m_aPointLists[5].AddTail(small);
  const size_t nBefore = bf.m_Terrain.m_lstObjects.size();
  CBattleSetup::CreateCastlePointFlags(bf);
  EXPECT_EQ(bf.m_Terrain.m_lstObjects.size(), nBefore) << "none in Brask";
  const uint32_t dwBrask = g_dwGameFlags;
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  CBattleSetup::CreateCastlePointFlags(bf);
  ASSERT_EQ(bf.m_Terrain.m_lstObjects.size(), nBefore + 3) << "the castle has one holding army";
  std::vector<CTerrain*> flags(std::next(bf.m_Terrain.m_lstObjects.begin(), static_cast<long>(nBefore)),
                               bf.m_Terrain.m_lstObjects.end());
  for (size_t i = 0; i < flags.size(); ++i) {
    const CTerrain* t = flags[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(t->m_ptPosition, i < 2 ? big[i] : small);
    EXPECT_EQ(t->m_dwType, TERRAIN_BANNER);
    EXPECT_EQ(t->m_dwSubType, i < 2 ? 0u : BATTLE_SMALL_CASTLE_FLAG);
    EXPECT_EQ(t->m_nArmyID, 1);
    EXPECT_EQ(t->m_nTerrainTypeID, TERRAINOBJ_TYPE_BUILT_BY_BATTLE);
    EXPECT_TRUE(i == 0 || t->m_nObjectID > flags[i - 1]->m_nObjectID) << "each the next free id";
  }
  pMode->InitCastlePointFlagMeshes();
  for (size_t i = 0; i < flags.size(); ++i) {
    SCOPED_TRACE(i);
    auto it = pMode->m_mapTerrainMeshInsts.find(flags[i]);
    ASSERT_NE(it, pMode->m_mapTerrainMeshInsts.end());
    const CMeshInst* pInst = pMode->GetScene3D()->GetMeshInst(it->second);
    ASSERT_TRUE(pInst && pInst->m_pMesh);
    EXPECT_NE(pInst->m_pMesh->GetFrame(4), nullptr) << "a waving flag has five frames";
  }
  // The sample battle has no campaign to name the lord's nation colour and ruler.
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_FlagBig1___1.bmp"), 0u);
  EXPECT_EQ(pMode->m_mapMeshTextureIDs.count("MeshTex_FlagBig1__1.bmp"), 1u);
  g_dwGameFlags = dwBrask;
  DropMode();
}

}  // namespace

namespace {

// The castle field's pond laps with waves once the screen is set up: one at every second point
// of its wave path, each id from the first wave pool, its picture lying on the water beside the
// point, its wave object of kind 3 standing still in the battle's effects. Laying them again
// adds none (each point has its wave near), and an empty pool lays none.
TEST_F(BattleEffectsTest, TheCastlePondLapsWithWaves) {
  CDDModeBattle3D* pMode = StartMode(sampledata::kSampleCastleSetupFile);
  ASSERT_NE(pMode, nullptr);
  C3DScrollScene* pScene = pMode->GetScene3D();
  CBattlefield& bf = *pMode->m_pBattlefield;
  const CTerrain* pond = nullptr;
  for (const CTerrain* t : bf.m_Terrain.m_lstObjects)
    if (t->IsWater()) pond = t;
  ASSERT_NE(pond, nullptr);
  const auto& path = pond->m_aWavePaths[2].m_lstWaves;
  ASSERT_GE(path.size(), 4u);
  auto waves = [&] {
    std::vector<const CWaterWaveObj*> out;
    for (const auto& o : bf.m_Weather.m_lstFadeObjs)
      if (o->m_nType == WEATHEROBJ_WAVE) out.push_back(static_cast<const CWaterWaveObj*>(o.get()));
    return out;
  };
  const std::vector<const CWaterWaveObj*> laid = waves();
  ASSERT_EQ(laid.size(), path.size() / 2);
  EXPECT_EQ(pMode->m_nNumFreeWave1IDs, BATTLE_EFFECT_POOL - static_cast<int32_t>(laid.size()));
  const CRect2i rc = pScene->GetFieldRect();
  auto item = std::next(path.begin());
  for (const CWaterWaveObj* w : laid) {
    ASSERT_NE(item, path.end());
    EXPECT_EQ(w->m_nWaveValue, 3);
    EXPECT_EQ(w->m_ptPosition, (*item)->m_ptPosition);
    EXPECT_GE(w->m_nID, BATTLE_WAVE1_IDS);
    EXPECT_LT(w->m_nID, BATTLE_WAVE1_IDS + BATTLE_EFFECT_POOL);
    const CBillboard* b = pScene->GetBillboard(w->m_nID);
    ASSERT_NE(b, nullptr) << w->m_nID;
    EXPECT_EQ(b->m_vPosition.x, static_cast<float>(rc.m_nLeft + w->m_ptPosition.m_nX));
    EXPECT_EQ(b->m_vPosition.z, static_cast<float>(rc.m_nTop + w->m_ptPosition.m_nY));
    EXPECT_NEAR(b->m_vPosition.y, pond->GetWaterLevel() + 3.0, 0.01);
    EXPECT_EQ(b->m_nRotationAxes & 0x7, 0x5) << "lies flat, does not face the camera";
    EXPECT_LT(b->m_fSortBias, 0.0f);
    ++item;
    if (item != path.end()) ++item;
  }
  // They stay where they were laid while the battle runs.
  for (int i = 0; i < 10; ++i) pMode->ProcessFrame();
  ASSERT_EQ(waves().size(), laid.size());
  auto item2 = std::next(path.begin());
  for (const CWaterWaveObj* w : waves()) {
    EXPECT_EQ(w->m_ptPosition, (*item2)->m_ptPosition);
    if (++item2 != path.end()) ++item2;
  }

  pMode->CreateMoatWaves();
  EXPECT_EQ(waves().size(), laid.size()) << "every point has its wave near";
  bf.m_Weather.m_lstFadeObjs.clear();
  const int32_t nFree = pMode->m_nNumFreeWave1IDs;
  pMode->m_nNumFreeWave1IDs = 0;
  pMode->CreateMoatWaves();
  EXPECT_TRUE(waves().empty()) << "no ids, no waves";
  pMode->m_nNumFreeWave1IDs = nFree;
}

}  // namespace
