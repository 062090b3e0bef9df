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

namespace {

constexpr uint32_t kModeSeed = 4242;
constexpr int kModeFrames = 2000;

LRESULT BattleWindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

using Digests = std::map<int, std::string>;

class BattleModeTest : public WorkDirTest {
 protected:
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    m_pRenderer = new CGLRenderer;
    ASSERT_EQ(m_pRenderer->CreateAppWindow(nullptr, 0, &BattleWindowProc, "Dravolen", false), S_OK);
    CIntList depths;
    for (int d : {24, 32, 16}) depths.AddTail(d);
    ASSERT_EQ(m_pRenderer->InitDisplay(&depths, 1024, 768, false), S_OK);
    g_pRenderer = m_pRenderer;
    plat::SetTestClock(1000);
    CDDModeBattle3D::SetSeedForTests(kModeSeed);
  }
  void TearDown() override {
    DropMode();
    CDDModeBattle3D::SetSeedForTests(-1);
    SetDumpFileName(nullptr);
    g_pRenderer = nullptr;
    if (m_pRenderer) {
      m_pRenderer->Release();
      delete m_pRenderer;
    }
    plat::ReleaseTestClock();
    plat::ShutdownWindowing();
  }

  // The mode goes as the shell deletes it: its hand-over record is the shell's to delete.
  static void DropMode() {
    if (!g_pCurrentMode) return;
    delete g_pCurrentMode->m_pInterModeData;
    g_pCurrentMode->m_pInterModeData = nullptr;
    delete g_pCurrentMode;
    g_pCurrentMode = nullptr;
  }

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
    auto* pInfo = new CBattleInfo;
    {
      CFileStream fs;
      EXPECT_TRUE(fs.Open(pszSetup, "rb") && pInfo->Read(fs));
    }
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    EXPECT_EQ(GAME_InitMode(MODE_BTTL3D, pRecord), S_OK);
    auto* pMode = dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
    Digests out;
    if (!pMode) {
      ADD_FAILURE() << "mode 4 is not the battle";
      return out;
    }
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

  CGLRenderer* m_pRenderer = nullptr;
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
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
