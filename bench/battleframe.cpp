// The drawn battle frame: the largest sample battle (four armies) built by the battle mode with
// its scene, at its starting camera, drawn by the OpenGL renderer and finished through the frame
// read-back, beside the bare terrain frame of the same view (every billboard switched off).
// Frames are timed one by one, in turns between the two; each run reports the median, the 99th
// percentile and the maximum in milliseconds and their shares of the 34 ms frame, and the drawn
// frame's median as a ratio of the bare one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BattleModeBench.h"
#include "battle/DDModeBattle3D.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "sampledata/BattleSetupFile.h"

namespace {

constexpr double kFrameBudgetMs = 34.0;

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
  benchbattle::CBattleModeBench bench("dravolen-bench-battle-");
  if (bench.Error()) {
    state.SkipWithError(bench.Error());
    return;
  }
  CGLRenderer& renderer = bench.m_renderer;
  CDDModeBattle3D* pMode = bench.StartBattle(sampledata::kSampleFourArmySetupFile);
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
}

// Each iteration is one drawn and one bare frame, in turn.
BENCHMARK(BM_BattleFrame)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
