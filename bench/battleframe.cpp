// The drawn battle frame: the largest sample battle (four armies) built by the battle mode with its
// scene, at its starting camera, drawn by the OpenGL renderer and finished through the frame
// read-back, beside the bare terrain frame of the same view (every billboard switched off). Frames
// are timed one by one, in turns between the two; each run reports the median, the 99th percentile
// and the maximum in milliseconds and their shares of the 16.7 ms display period the battle draws
// every frame in, and the drawn frame's median as a ratio of the bare one. BM_BattleFramePasses
// draws the same drawn frame with each pass finished and counted apart (milliseconds and pixels per
// frame of the terrain, opaque objects, sky, blended objects, billboards and overlay), so a cut is
// chosen on evidence; finishing every pass costs time of its own, so its sum exceeds the plain
// frame. Beside them, in the same turns (each iteration starting with the next of the three),
// stands a yardstick, not a rival (no other renderer draws this game's battles): the least any
// renderer pays for such a frame, the whole view filled once by one textured, mipmapped, fogged
// quad in a single draw, and the same read-back. "drawn_over_bare", "drawn_x_yardstick" and
// "bare_x_yardstick" are the medians of the iterations' own ratios; each frame's processor time
// over all threads is marked "_cpu_".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BattleModeBench.h"
#include "PlainFrameYardstick.h"
#include "battle/DDModeBattle3D.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScrollScene.h"
#include "battle/BattleSceneParts.h"
#include "battle/BattleSceneParts.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "engine3d/MeshInst.h"
#include "sampledata/BattleSetupFile.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;  // the 60 Hz display period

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

// The four-army battle started in the bench's window; null (the benchmark skipped) when it cannot.
C3DScrollScene* StartFourArmyScene(benchmark::State& state, benchbattle::CBattleModeBench& bench) {
  if (bench.Error()) {
    state.SkipWithError(bench.Error());
    return nullptr;
  }
  CDDModeBattle3D* pMode = bench.StartBattle(sampledata::kSampleFourArmySetupFile);
  C3DScrollScene* pScene = pMode ? pMode->GetScene3D() : nullptr;
  if (!pScene) state.SkipWithError("no battle scene");
  return pScene;
}

void BM_BattleFrame(benchmark::State& state) {
  benchbattle::CBattleModeBench bench("dravolen-bench-battle-");
  C3DScrollScene* pScene = StartFourArmyScene(state, bench);
  if (!pScene) return;
  CGLRenderer& renderer = bench.m_renderer;
  // The billboards the battle shows at its start; the bare frame switches them off.
  std::vector<CBillboard*> shown;
  for (const auto& [id, b] : pScene->m_Billboards.m_map)
    if (b->m_bVisible) shown.push_back(b);
  CMyImage frame;
  std::vector<double> drawnCpu, bareCpu;
  const auto draw = [&](bool bUnits) {
    for (CBillboard* b : shown) b->m_bVisible = bUnits;
    const double c0 = benchyardstick::ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    pScene->PrepareForRendering();
    renderer.Render(pScene);
    (void)renderer.ReadFrame(&frame);  // waits for the frame to be finished
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    (bUnits ? drawnCpu : bareCpu).push_back(benchyardstick::ProcessCpuMs() - c0);
    return ms;
  };
  const benchyardstick::CPlainFrameYardstick yardstick;
  const auto drawYardstick = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    yardstick.Draw(renderer.m_nWidth, renderer.m_nHeight);
    (void)renderer.ReadFrame(&frame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  (void)draw(true);  // records the display lists
  (void)draw(false);
  (void)drawYardstick();
  drawnCpu.clear();
  bareCpu.clear();
  std::vector<double> drawn, bare, plain, drawnOverBare, drawnOverPlain, bareOverPlain;
  int first = 0;
  for (auto _ : state) {
    double d = 0, b = 0, p = 0;
    for (int k = 0; k < 3; ++k) {
      switch ((first + k) % 3) {
        case 0: d = draw(true); break;
        case 1: b = draw(false); break;
        default: p = drawYardstick(); break;
      }
    }
    first = (first + 1) % 3;
    drawn.push_back(d);
    bare.push_back(b);
    plain.push_back(p);
    drawnOverBare.push_back(d / std::max(b, 1e-9));
    drawnOverPlain.push_back(d / std::max(p, 1e-9));
    bareOverPlain.push_back(b / std::max(p, 1e-9));
  }
  Report(state, "drawn", drawn);
  Report(state, "bare", bare);
  Report(state, "yardstick", plain);
  state.counters["drawn_over_bare"] = Percentile(drawnOverBare, 0.5);
  state.counters["drawn_x_yardstick"] = Percentile(drawnOverPlain, 0.5);
  state.counters["bare_x_yardstick"] = Percentile(bareOverPlain, 0.5);
  // The processor time of a frame over all the program's threads (the rasteriser's among them):
  // what the frame costs whatever else the machine runs. A frame whose figure is inside the
  // budget fits it even on one free core.
  state.counters["drawn_cpu_median_ms"] = Percentile(drawnCpu, 0.5);
  state.counters["bare_cpu_median_ms"] = Percentile(bareCpu, 0.5);
  state.counters["billboards_shown"] = static_cast<double>(shown.size());
}

// The battle scene's ids tell the opaque pass's instances apart.
ERenderPass BattleOpaquePassOf(const CMeshInst* pInst) {
  if (pInst->m_nID == BATTLE_SKY_BOX) return RENDER_PASS_SKY;
  if ((pInst->m_nID >= BATTLE_TERRAIN_MESHES && pInst->m_nID < BATTLE_SKY_BOX) ||
      (pInst->m_nID >= BATTLE_EDGE_SKIRTS && pInst->m_nID < BATTLE_EDGE_SKIRTS + 4))
    return RENDER_PASS_TERRAIN;  // the terrain's patches and its skirts
  return RENDER_PASS_OBJECTS;
}

void BM_BattleFramePasses(benchmark::State& state) {
  benchbattle::CBattleModeBench bench("dravolen-bench-passes-");
  C3DScrollScene* pScene = StartFourArmyScene(state, bench);
  if (!pScene) return;
  CGLRenderer& renderer = bench.m_renderer;
  CMyImage frame;
  pScene->PrepareForRendering();
  renderer.Render(pScene);  // records the display lists
  SRenderPassStats passes;
  passes.pfnOpaquePassOf = &BattleOpaquePassOf;
  renderer.m_pPassStats = &passes;
  for (auto _ : state) {
    pScene->PrepareForRendering();
    renderer.Render(pScene);
    (void)renderer.ReadFrame(&frame);
  }
  renderer.m_pPassStats = nullptr;
  static const char* const kNames[RENDER_PASS_COUNT] = {"terrain", "objects", "sky", "blended", "billboards", "overlay"};
  for (int p = 0; p < RENDER_PASS_COUNT && passes.nFrames > 0; ++p) {
    state.counters[std::string(kNames[p]) + "_ms"] = passes.adMs[p] / passes.nFrames;
    state.counters[std::string(kNames[p]) + "_px"] = static_cast<double>(passes.anPixels[p]) / passes.nFrames;
  }
  state.counters["billboards_drawn"] = pScene->GetBillboardRenderCount();
}

// Each iteration is one drawn, one bare and one yardstick frame, in turn.
BENCHMARK(BM_BattleFrame)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BattleFramePasses)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
