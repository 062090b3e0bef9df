// The drawn battle frame: the largest sample battle (four armies) built by the battle mode with
// its scene, at its starting camera, drawn by the OpenGL renderer and finished through the frame
// read-back, beside the bare terrain frame of the same view (every billboard switched off).
// Frames are timed one by one, in turns between the two; each run reports the median, the 99th
// percentile and the maximum in milliseconds and their shares of the 34 ms frame, and the drawn
// frame's median as a ratio of the bare one.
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
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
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

namespace {

constexpr double kFrameBudgetMs = 34.0;

LRESULT BenchWindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[k];
}

void Report(benchmark::State& state, const char* pszName, const std::vector<double>& ms) {
  const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
  const double max = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  state.counters[std::string(pszName) + "_median_ms"] = median;
  state.counters[std::string(pszName) + "_p99_ms"] = p99;
  state.counters[std::string(pszName) + "_max_ms"] = max;
  state.counters[std::string(pszName) + "_budget_share"] = median / kFrameBudgetMs;
}

void BM_BattleFrame(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("dravolen-bench-battle-" + std::to_string(getpid()))).string();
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
      renderer.CreateAppWindow(nullptr, 0, &BenchWindowProc, "Dravolen", false) != S_OK ||
      renderer.InitDisplay(&depths, 1024, 768, false) != S_OK) {
    state.SkipWithError("no GL display");
    return;
  }
  g_pRenderer = &renderer;
  CDDModeBattle3D::SetSeedForTests(1);
  auto* pInfo = new CBattleInfo;
  {
    CFileStream fs;
    if (!fs.Open(sampledata::kSampleFourArmySetupFile, "rb") || !pInfo->Read(fs)) {
      delete pInfo;
      state.SkipWithError("no four-army set-up");
      return;
    }
  }
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  auto* pMode = GAME_InitMode(MODE_BTTL3D, pRecord) == S_OK ? dynamic_cast<CDDModeBattle3D*>(g_pCurrentMode)
                                                              : nullptr;
  C3DScrollScene* pScene = pMode ? pMode->GetScene3D() : nullptr;
  if (!pScene) {
    state.SkipWithError("no battle scene");
    return;
  }
  // The billboards the battle shows at its start; the bare frame switches them off.
  std::vector<CBillboard*> shown;
  for (const auto& [id, b] : pScene->m_Billboards.m_map)
    if (b->m_bVisible) shown.push_back(b);
  CMyImage frame;
  const auto draw = [&](bool bUnits) {
    for (CBillboard* b : shown) b->m_bVisible = bUnits;
    const auto t0 = std::chrono::steady_clock::now();
    pScene->PrepareForRendering();
    renderer.Render(pScene);
    (void)renderer.ReadFrame(&frame);  // waits for the frame to be finished
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  (void)draw(true);  // records the display lists
  (void)draw(false);
  std::vector<double> drawn, bare;
  for (auto _ : state) {
    drawn.push_back(draw(true));
    bare.push_back(draw(false));
  }
  Report(state, "drawn", drawn);
  Report(state, "bare", bare);
  state.counters["drawn_over_bare"] = Percentile(drawn, 0.5) / std::max(Percentile(bare, 0.5), 1e-9);
  state.counters["billboards_shown"] = static_cast<double>(shown.size());
  delete g_pCurrentMode->m_pInterModeData;
  g_pCurrentMode->m_pInterModeData = nullptr;
  delete g_pCurrentMode;
  g_pCurrentMode = nullptr;
  g_pRenderer = nullptr;
  renderer.Release();
  plat::ShutdownWindowing();
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}

// Each iteration is one drawn and one bare frame, in turn.
BENCHMARK(BM_BattleFrame)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
