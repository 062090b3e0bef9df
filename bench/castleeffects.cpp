// The frame step of the castle battle in rain with every effect on (fire, dust, rain and snow,
// fog, high detail) beside the same step with every effect off. One step is one simulated frame
// of the battle mode with its looks (weather, dust and splashes, effect, projectile and terrain
// mesh updates); the two run in turns on one battle, so both step the same battle a frame apart.
// Reports the median of each in milliseconds and on/off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ModeFactory.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleInfo.h"
#include "engine2d/render/GLRenderer.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/SampleData.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {

constexpr int kRain = 3;

LRESULT EffectsBenchWindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void SetEffects(COptionsInfo& o, bool bOn) {
  o.m_bFireEffects = o.m_bDustEffects = o.m_bPrecipitationEffects = o.m_bFog = bOn;
  o.m_bHighDetailUnits = o.m_bHighDetailTextures = bOn;
}

// A battle mode of the castle record in rain; it stays the shell's current mode until the next.
CDDModeBattle3D* StartCastleBattle() {
  auto* pInfo = new CBattleInfo;
  CFileStream fs;
  if (!fs.Open(sampledata::kSampleCastleSetupFile, "rb") || !pInfo->Read(fs)) {
    delete pInfo;
    return nullptr;
  }
  pInfo->m_nWeather = kRain;
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  if (GAME_InitMode(MODE_BTTL3D, pRecord) != S_OK) return nullptr;
  return dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode);
}

void DropCurrentMode() {
  if (!g_pCurrentMode) return;
  delete g_pCurrentMode->m_pInterModeData;
  g_pCurrentMode->m_pInterModeData = nullptr;
  delete g_pCurrentMode;
  g_pCurrentMode = nullptr;
}

void BM_CastleEffectsStep(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("dravolen-bench-effects-" + std::to_string(getpid())))
                              .string();
  std::string error;
  if (!sampledata::WriteSampleData(dir, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  CGLRenderer renderer;
  CIntList depths;
  for (int d : {24, 32, 16}) depths.AddTail(d);
  if (!plat::InitWindowing() ||
      renderer.CreateAppWindow(nullptr, 0, &EffectsBenchWindowProc, "Dravolen", false) != S_OK ||
      renderer.InitDisplay(&depths, 1024, 768, false) != S_OK) {
    state.SkipWithError("no GL display");
    return;
  }
  g_pRenderer = &renderer;
  COptionsInfo options;
  COptionsInfo* pOldOptions = g_pOptions;
  g_pOptions = &options;
  CDDModeBattle3D::SetSeedForTests(1);
  std::vector<double> on, off;
  CDDModeBattle3D* pMode = StartCastleBattle();
  if (!pMode) {
    state.SkipWithError("no castle battle");
    return;
  }
  const auto step = [&](bool bOn) {
    SetEffects(options, bOn);
    const auto t0 = std::chrono::steady_clock::now();
    pMode->ProcessFrame();
    pMode->UpdateBattlefieldLooks();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    on.push_back(step(true));
    off.push_back(step(false));
  }
  DropCurrentMode();
  state.counters["on_median_ms"] = Median(on);
  state.counters["off_median_ms"] = Median(off);
  state.counters["on_over_off"] = Median(on) / std::max(Median(off), 1e-9);
  g_pOptions = pOldOptions;
  g_pRenderer = nullptr;
  renderer.Release();
  plat::ShutdownWindowing();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

// Each iteration is one frame with every effect on and the next with every effect off.
BENCHMARK(BM_CastleEffectsStep)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
