// Shared set-up of the shell tests: a fresh working folder, the game-flags words and switches put
// back afterwards, and the log read as it grows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/io/Log.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/TempWorkDir.h"

class ShellTest : public WorkDirTest {
 protected:
  void SetUp() override {
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();  // the Brask build
    g_nLogThreshold = 75;
    OpenLogFile("result.txt");
    NewLog();  // past the log's opening banner
  }
  void TearDown() override {
    CloseLogFile();
    g_nLogThreshold = 101;
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    g_bBuildClassicWorldMap = true;
    g_pOptions = nullptr;
  }

  // Only the variant bit of the variant (none for Irda).
  static void SetVariant(EGameVariant v) {
    g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
    switch (v) {
      case EGameVariant::Irda: break;
      case EGameVariant::Ulvo: g_dwGameFlags |= GAMEFLAG_ULVO; break;
      case EGameVariant::Brask: g_dwGameFlags |= GAMEFLAG_BRASK; break;
      case EGameVariant::Pemra: g_dwGameFlags |= GAMEFLAG_PEMRA; break;
      case EGameVariant::Ozul: g_dwGameFlags |= GAMEFLAG_OZUL; break;
    }
  }

  // What the log received since the last call.
  std::string NewLog() {
    std::ifstream in(m_dir.Path() + "/result.txt", std::ios::binary);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < m_nLogSeen) m_nLogSeen = 0;
    std::string fresh(static_cast<size_t>(size > m_nLogSeen ? size - m_nLogSeen : 0), '\0');
    in.seekg(m_nLogSeen);
    in.read(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    m_nLogSeen = size > 0 ? size : 0;
    return fresh;
  }

  std::streamoff m_nLogSeen = 0;
};
