// A test with the battle mode on the real renderer (offscreen driver) in a work folder holding
// the Brask sample set: the window, the platform clock at 1000, the mode's seed; the mode goes
// as the shell deletes it.
#pragma once

#include <gtest/gtest.h>

#include "app/ModeFactory.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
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

  CGLRenderer* m_pRenderer = nullptr;
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};

 private:
  static LRESULT WindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }

  uint32_t m_nSeed;
};
