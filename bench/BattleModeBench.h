// What the benchmarks of the battle mode's frame share: the sample data set written into a
// folder of their own, worked in, the OpenGL renderer's window, the battle mode of a
// sample set-up record, and all of it taken down again when the benchmark ends. The screen mode
// the battle takes is the one given, 1024 x 768 unless told otherwise: the window is made at
// 1024 x 768 as the game's is, and the battle mode sets the display up for its mode as the game's
// does (a window SDL's offscreen driver made does not grow; an X display's does). The battle reads
// a fresh options record, as a new player's: it switches the renderer as a player's game does
// (without one the renderer would keep its own defaults, anisotropic filtering among them).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ModeFactory.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleInfo.h"
#include "engine2d/render/GLRenderer.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/SampleData.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"

namespace benchbattle {

inline LRESULT WindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

class CBattleModeBench {
 public:
  // The folder is named by the prefix and the process; Error() says what failed, if anything.
  explicit CBattleModeBench(const char* pszPrefix, int nModeWidth = 1024, int nModeHeight = 768) {
    // The only screen mode on offer: the one the battle takes.
    m_anMode[0] = nModeWidth;
    m_anMode[1] = nModeHeight;
    m_apModeRows[0] = m_anMode;
    m_ppOldModes = g_ppScreenModes;
    m_nOldModeCount = g_nScreenModeCount;
    m_nOldMode = g_nCurrentScreenMode;
    g_ppScreenModes = m_apModeRows;
    g_nScreenModeCount = 1;
    g_nCurrentScreenMode = 0;
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_dir = std::filesystem::temp_directory_path() /
            (std::string(pszPrefix) + std::to_string(getpid()));
    if (!sampledata::WriteSampleData(m_dir.string(), &m_strError)) {
      if (m_strError.empty()) m_strError = "no sample data";
      return;
    }
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_dir);
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();
    CIntList depths;
    for (int d : {24, 32, 16}) depths.AddTail(d);
    m_bWindowing = plat::InitWindowing();
    if (!m_bWindowing ||
        m_renderer.CreateAppWindow(nullptr, 0, &WindowProc, "Dravolen", false) != S_OK ||
        m_renderer.InitDisplay(&depths, 1024, 768, false) != S_OK) {
      m_strError = "no GL display";
      return;
    }
    g_pRenderer = &m_renderer;
    m_pOldOptions = g_pOptions;
    g_pOptions = &m_options;
  }

  ~CBattleModeBench() {
    DropMode();
    if (g_pRenderer == &m_renderer) g_pRenderer = nullptr;
    if (g_pOptions == &m_options) g_pOptions = m_pOldOptions;
    m_renderer.Release();
    g_ppScreenModes = m_ppOldModes;
    g_nScreenModeCount = m_nOldModeCount;
    g_nCurrentScreenMode = m_nOldMode;
    if (m_bWindowing) plat::ShutdownWindowing();
    if (!m_old.empty()) std::filesystem::current_path(m_old);
    std::filesystem::remove_all(m_dir);
  }

  const char* Error() const { return m_strError.empty() ? nullptr : m_strError.c_str(); }

  // The battle mode of the record on seed 1, with the record's weather replaced unless nWeather
  // is -1; it stays the shell's current mode until the benchmark ends. Null when the record does
  // not load or the mode does not start.
  CDDModeBattle3D* StartBattle(const char* pszSetupFile, int nWeather = -1) {
    CDDModeBattle3D::SetSeedForTests(1);
    auto* pInfo = new CBattleInfo;
    CFileStream fs;
    if (!fs.Open(pszSetupFile, "rb") || !pInfo->Read(fs)) {
      delete pInfo;
      return nullptr;
    }
    if (nWeather != -1) pInfo->m_nWeather = nWeather;
    return StartBattle(pInfo);
  }

  // The battle mode of a set-up the caller made (the mode takes it), in place of the one before.
  CDDModeBattle3D* StartBattle(CBattleInfo* pInfo) {
    DropMode();
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pInfo);
    if (GAME_InitMode(MODE_BTTL3D, pRecord) != S_OK) return nullptr;
    return dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
  }

  // The current mode deleted as the shell deletes it.
  static void DropMode() {
    if (!g_pCurrentMode) return;
    delete g_pCurrentMode->m_pInterModeData;
    g_pCurrentMode->m_pInterModeData = nullptr;
    delete g_pCurrentMode;
    g_pCurrentMode = nullptr;
  }

  CGLRenderer m_renderer;

 private:
  COptionsInfo m_options;
  COptionsInfo* m_pOldOptions = nullptr;
  std::filesystem::path m_dir, m_old;
  std::string m_strError;
  bool m_bWindowing = false;
  int32_t m_anMode[2] = {};
  int32_t* m_apModeRows[1] = {};
  int32_t** m_ppOldModes = nullptr;
  int m_nOldModeCount = 0, m_nOldMode = 0;
};

}  // namespace benchbattle
