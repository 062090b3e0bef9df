// Shared set-up of the shell tests: a fresh working folder, the game-flags words and switches put
// back afterwards, and the log read as it grows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

class ShellTest : public LogFileTest {
 protected:
  void SetUp() override {
    GAME_SetBuildGameFlags();  // the Brask build
    g_nLogThreshold = 75;
    ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
    NewLog();  // past the log's opening banner
  }

  static void SetVariant(EGameVariant v) { SetVariantFlag(v); }

  // Put back after every test (the game-flags words start at 0).
  ScopedGameFlags m_flags;
  ScopedValue<bool> m_classicWorldMap{g_bBuildClassicWorldMap};
  ScopedValue<COptionsInfo*> m_options{g_pOptions};
};
