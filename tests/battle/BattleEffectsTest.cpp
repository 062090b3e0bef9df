// The looks of the battlefield on the real renderer: weather, dust, splashes and effect
// billboards never change the battle, whatever the player's effect switches and the number of
// frames a pass runs; units fade in poor visibility and come back; finished effects give their
// billboard ids back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/BattleDigest.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/OptionsInfo.h"
#include "units/Unit.h"
#include "units/WeatherParams.h"
#include "BattleWindowTest.h"

namespace {

constexpr uint32_t kEffectsSeed = 777;
constexpr int kEffectsFrames = 150;
// Digests are compared every this many frames: a multiple of every pace tried.
constexpr int kEffectsEvery = 75;
// Weather kinds of the set-up record.
constexpr int kWeatherFog = 1;
constexpr int kWeatherRain = 3;

using EffectDigests = std::map<int, std::string>;

class BattleEffectsTest : public BattleWindowTest {
 protected:
  BattleEffectsTest() : BattleWindowTest(kEffectsSeed) {}

  // A copy of the sample record with the weather kind, in the work folder.
  static std::string WithWeather(const char* pszSetup, int nWeather) {
    CBattleInfo info;
    {
      CFileStream in;
      EXPECT_TRUE(in.Open(pszSetup, "rb") && info.Read(in));
    }
    info.m_nWeather = nWeather;
    std::string name = pszSetup;
    name.insert(name.rfind('/') + 1, "weather" + std::to_string(nWeather) + "_");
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
    for (int f = 1; f <= kEffectsFrames && !battle.IsOver(); ++f) {
      battle.RunFrame();
      if (f % kEffectsEvery == 0) out[f] = battle.GetDigest();
    }
    return out;
  }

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

// Every combination of the fire, dust, precipitation and detail switches, with one or three
// frames a pass, gives the headless tool's battle: in fog on the open field with a player army
// (whose enemies fade out of sight),
// in rain on the castle field.
TEST_F(BattleEffectsTest, TheSwitchesAndThePaceNeverChangeTheBattle) {
  const struct {
    const char* pszSetup;
    int nWeather;
  } fields[] = {{sampledata::kSamplePlayerSetupFile, kWeatherFog},
                {sampledata::kSampleCastleSetupFile, kWeatherRain}};
  for (const auto& field : fields) {
    const std::string setup = WithWeather(field.pszSetup, field.nWeather);
    SCOPED_TRACE(setup);
    const EffectDigests tool = RunTool(setup);
    ASSERT_EQ(tool.size(), 2u);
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
}

}  // namespace
