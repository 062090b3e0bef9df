// A test with the battle mode on the real renderer (offscreen driver) in a work folder holding
// the Brask sample set: the window, the platform clock at 1000, the mode's seed; the mode goes
// as the shell deletes it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ModeFactory.h"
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
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

class BattleWindowTest : public WorkDirTest {
 protected:
  explicit BattleWindowTest(uint32_t nSeed) : m_nSeed(nSeed) {}

  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    m_pRenderer = new CGLRenderer;
    ASSERT_EQ(m_pRenderer->CreateAppWindow(nullptr, 0, &WindowProc, "Dravolen", false), S_OK);
    CIntList depths;
    for (int d : {24, 32, 16}) depths.AddTail(d);
    ASSERT_EQ(m_pRenderer->InitDisplay(&depths, 1024, 768, false), S_OK);
    g_pRenderer = m_pRenderer;
    plat::SetTestClock(1000);
    CDDModeBattle3D::SetSeedForTests(m_nSeed);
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

  // The battle mode made by the mode factory from the set-up record; null (a failure) when the
  // factory makes another.
  static CDDModeBattle3D* StartMode(const char* pszSetup) {
    auto* pInfo = new CBattleInfo;
    {
      CFileStream fs;
      EXPECT_TRUE(fs.Open(pszSetup, "rb") && pInfo->Read(fs));
    }
    return StartMode(pInfo);
  }
  // The same from a set-up record made by the test; the mode takes it.
  static CDDModeBattle3D* StartMode(CBattleInfo* pInfo) {
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    EXPECT_EQ(GAME_InitMode(MODE_BTTL3D, pRecord), S_OK);
    auto* pMode = dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
    if (!pMode) ADD_FAILURE() << "mode 4 is not the battle";
    return pMode;
  }

  // The headless tool's digests of a replay file (a path in the work folder) at frames 0, 100,
  // ... up to nFrames; empty (a failure) when the tool cannot load it.
  std::map<int, std::string> ToolReplayDigests(const std::string& strReplay, int nFrames) {
    battlesim::CHeadlessBattle tool;
    battlesim::SOptions options;
    options.strDataDir = m_dir.Path();
    options.strReplayFile = strReplay;
    std::string error;
    if (!tool.Load(options, &error)) {
      ADD_FAILURE() << error;
      return {};
    }
    std::map<int, std::string> out;
    out[0] = tool.GetDigest();
    for (int f = 1; f <= nFrames; ++f) {
      tool.RunFrame();
      if (f % 100 == 0) out[f] = tool.GetDigest();
    }
    return out;
  }

  // The same frames with the same digests; a difference is named by its frame and first line
  // (a whole digest is too long to print).
  static void ExpectSameDigests(const std::map<int, std::string>& want, const std::map<int, std::string>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (const auto& [nFrame, text] : want) {
      auto it = got.find(nFrame);
      ASSERT_NE(it, got.end()) << "frame " << nFrame;
      if (it->second == text) continue;
      size_t nAt = 0;
      while (nAt < text.size() && nAt < it->second.size() && text[nAt] == it->second[nAt]) ++nAt;
      const size_t nLine = text.rfind('\n', nAt) == std::string::npos ? 0 : text.rfind('\n', nAt) + 1;
      ADD_FAILURE() << "frame " << nFrame << " differs first at\n  "
                    << text.substr(nLine, text.find('\n', nLine) - nLine) << "\nagainst\n  "
                    << it->second.substr(nLine, it->second.find('\n', nLine) - nLine);
      return;
    }
  }

  CGLRenderer* m_pRenderer = nullptr;
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};

 private:
  static LRESULT WindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }

  uint32_t m_nSeed;
};
