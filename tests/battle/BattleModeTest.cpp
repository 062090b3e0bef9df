// The 3D battle mode made by the mode factory on the real renderer (offscreen driver): it builds
// its battle through the shared set-up and runs the shared frame, so it computes the battle the
// headless tool computes with the same record and seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "app/ModeFactory.h"
#include "battle/BattleDigest.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/CampaignData.h"
#include "engine2d/render/GLRenderer.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "BattleWindowTest.h"

namespace {

constexpr uint32_t kModeSeed = 4242;
constexpr int kModeFrames = 2000;

using Digests = std::map<int, std::string>;

// A battle of a sample set-up record, run for up to nFrames frames; with a date it is a
// campaign's battle on that day from that hour (months from 1), fought in the weather kind given
// (-1: the record's).
struct SBattle {
  const char* pszSetup;
  int nWeather = -1;
  int anDate[4] = {0, 0, 0, 0};
  int nFrames = kModeFrames;
};

class BattleModeTest : public BattleWindowTest {
 protected:
  BattleModeTest() : BattleWindowTest(kModeSeed) {}

  // The tool's digests at frames 0, 100, ... until its battle is over or its frames are run.
  Digests RunTool(const SBattle& b) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strSetupFile = b.pszSetup;
    options.nSeed = kModeSeed;
    options.nWeather = b.nWeather;
    std::copy(std::begin(b.anDate), std::end(b.anDate), options.anDate);
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    Digests out;
    out[0] = battle.GetDigest();
    for (int f = 1; f <= b.nFrames && !battle.IsOver(); ++f) {
      battle.RunFrame();
      if (f % 100 == 0) out[f] = battle.GetDigest();
    }
    return out;
  }

  // The mode made by the factory from the record, as a campaign hands it a dated battle (a
  // campaign record and the day in the set-up), stepped 20 ms at a time on the platform clock
  // until its last frame or its end; its digests at frames 0, 100, ...
  Digests RunMode(const SBattle& b) {
    auto* pInfo = new CBattleInfo;
    {
      CFileStream fs;
      EXPECT_TRUE(fs.Open(b.pszSetup, "rb") && pInfo->Read(fs));
    }
    if (b.nWeather >= 0) pInfo->m_nWeather = b.nWeather;
    if (b.anDate[0] > 0) {
      pInfo->m_pCampaignData = new CCampaignData(0);  // the mode deletes it with itself
      pInfo->m_Date = CDate(b.anDate[0], b.anDate[1] - 1, b.anDate[2], b.anDate[3], 0);
    }
    CDDModeBattle3D* pMode = StartMode(pInfo);
    Digests out;
    if (!pMode) return out;
    auto digest = [&] {
      CBattleDigest d(g_nBattleFrameCounter);
      d.AddBattle(*pMode->m_pBattlefield);
      return d.GetText();
    };
    out[0] = digest();
    int nLast = 0;
    for (int nPass = 0; nPass < 4 * b.nFrames && g_nBattleFrameCounter < b.nFrames; ++nPass) {
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      if (pMode->m_bModeChangeSignalled) break;
      if (g_nBattleFrameCounter != nLast && g_nBattleFrameCounter % 100 == 0)
        out[g_nBattleFrameCounter] = digest();
      nLast = g_nBattleFrameCounter;
    }
    return out;
  }

  // Both run until their battle is over; every frame both reached is the same battle.
  static void ExpectEqual(const Digests& tool, const Digests& mode) {
    ASSERT_GE(tool.size(), 2u);
    int nCompared = 0;
    for (const auto& [nFrame, text] : tool) {
      auto it = mode.find(nFrame);
      if (it == mode.end()) continue;
      ++nCompared;
      ASSERT_EQ(it->second, text) << "frame " << nFrame;
    }
    EXPECT_GE(nCompared, std::min(tool.size(), mode.size()));
    EXPECT_GE(mode.size(), tool.size() - 1) << "the mode stopped early";
  }
};

// Each sample set-up record, and each field of the rain, is a test of its own: under the
// sanitizers one test holding them all took as long as a whole shard of the other tests.
struct SSetup {
  const char* pszName;
  const char* pszSetup;
};
std::string SetupName(const testing::TestParamInfo<SSetup>& info) { return info.param.pszName; }

class BattleModeSetupTest : public BattleModeTest, public testing::WithParamInterface<SSetup> {};

TEST_P(BattleModeSetupTest, ComputesTheToolsBattle) {
  const char* pszSetup = GetParam().pszSetup;
  SCOPED_TRACE(pszSetup);
  const Digests tool = RunTool({pszSetup});
  const Digests mode = RunMode({pszSetup});
  DropMode();
  ExpectEqual(tool, mode);
}

INSTANTIATE_TEST_SUITE_P(EverySampleSetup, BattleModeSetupTest,
                         testing::Values(SSetup{"OpenField", sampledata::kSampleBattleSetupFile},
                                         SSetup{"Castle", sampledata::kSampleCastleSetupFile},
                                         SSetup{"FourArmies", sampledata::kSampleFourArmySetupFile}),
                         SetupName);

// A campaign's battle by day in the rain of a spring morning: the shower, the light of the hour
// and the sight it leaves the armies make the same battle in the mode and in the tool, on the
// open field and at the castle.
class BattleModeRainTest : public BattleModeTest, public testing::WithParamInterface<SSetup> {};

TEST_P(BattleModeRainTest, ComputesTheToolsBattleInTheRainByDay) {
  constexpr int kRain = 3;
  const char* pszSetup = GetParam().pszSetup;
  SCOPED_TRACE(pszSetup);
  // The shower is under way by frame 600: 1000 frames of it are enough.
  const SBattle rain{pszSetup, kRain, {1560, 5, 15, 10}, 1000};
  const Digests tool = RunTool(rain);
  const Digests mode = RunMode(rain);
  DropMode();
  // It rains, in daylight.
  ASSERT_TRUE(tool.count(600));
  EXPECT_NE(tool.at(600).find("weather.state=precip=0x1.99999ap-1 "), std::string::npos);
  EXPECT_NE(tool.at(0).find("battle.clock=1560-4-15 10:0\n"), std::string::npos);
  ExpectEqual(tool, mode);
}

INSTANTIATE_TEST_SUITE_P(Fields, BattleModeRainTest,
                         testing::Values(SSetup{"OpenField", sampledata::kSampleBattleSetupFile},
                                         SSetup{"Castle", sampledata::kSampleCastleSetupFile}),
                         SetupName);

}  // namespace
