// The 3D battle mode made by the mode factory on the real renderer (offscreen driver): it builds
// its battle through the shared set-up and runs the shared frame, so it computes the battle the
// headless tool computes with the same record and seed.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ModeFactory.h"
#include "battle/BattleDigest.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlesim/HeadlessBattle.h"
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

class BattleModeTest : public BattleWindowTest {
 protected:
  BattleModeTest() : BattleWindowTest(kModeSeed) {}

  // The tool's digests at frames 0, 100, ... until its battle is over.
  Digests RunTool(const char* pszSetup) {
    battlesim::CHeadlessBattle battle;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strSetupFile = pszSetup;
    options.nSeed = kModeSeed;
    std::string error;
    EXPECT_TRUE(battle.Load(options, &error)) << error;
    Digests out;
    out[0] = battle.GetDigest();
    for (int f = 1; f <= kModeFrames && !battle.IsOver(); ++f) {
      battle.RunFrame();
      if (f % 100 == 0) out[f] = battle.GetDigest();
    }
    return out;
  }

  // The mode made by the factory from the record, stepped 20 ms at a time on the platform clock
  // until frame 2000 or its end; its digests at frames 0, 100, ...
  Digests RunMode(const char* pszSetup) {
    CDDModeBattle3D* pMode = StartMode(pszSetup);
    Digests out;
    if (!pMode) return out;
    auto digest = [&] {
      CBattleDigest d(g_nBattleFrameCounter);
      d.AddBattle(*pMode->m_pBattlefield);
      return d.GetText();
    };
    out[0] = digest();
    int nLast = 0;
    for (int nPass = 0; nPass < 4 * kModeFrames && g_nBattleFrameCounter < kModeFrames; ++nPass) {
      plat::StepTestClock(20);
      EXPECT_GE(pMode->Action(), 0);
      if (pMode->m_bModeChangeSignalled) break;
      if (g_nBattleFrameCounter != nLast && g_nBattleFrameCounter % 100 == 0)
        out[g_nBattleFrameCounter] = digest();
      nLast = g_nBattleFrameCounter;
    }
    return out;
  }
};

TEST_F(BattleModeTest, ComputesTheToolsBattleForEverySampleSetup) {
  for (const char* pszSetup : {sampledata::kSampleBattleSetupFile, sampledata::kSampleCastleSetupFile,
                               sampledata::kSampleFourArmySetupFile}) {
    SCOPED_TRACE(pszSetup);
    const Digests tool = RunTool(pszSetup);
    const Digests mode = RunMode(pszSetup);
    DropMode();
    ASSERT_GE(tool.size(), 2u);
    // Both run until their battle is over; every frame both reached is the same battle.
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
}

}  // namespace
