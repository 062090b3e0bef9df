// One 3D frame of the sample open and castle fields from the battle's starting camera, drawn by the
// OpenGL renderer (whatever GL the machine has; Mesa's software GL under SDL's offscreen driver
// without a display) and finished with glFinish through the frame read-back. Reports milliseconds
// per frame (mean and median) and the share of the 16.7 ms display period the battle draws every
// frame in ("budget_share" < 1 fits, from the median), and how many billboards passed culling. The
// "passes" benchmarks draw the same frames with each pass finished and counted apart: per frame,
// the milliseconds ("<pass>_ms") and the pixels that passed the depth test ("<pass>_px") of the
// terrain, opaque objects, sky, blended objects, billboards and overlay. Finishing every pass costs
// time of its own, so their sum exceeds the plain frame; the shares are what they show. Mesa's
// rasteriser threads are set with LP_NUM_THREADS (2 for a laptop without a graphics card). The
// renderer's switches are the ones the battle copies from a player's options when it starts: the
// defaults of a fresh options record, with anisotropic filtering off. The "anisotropic" frames turn
// that option on, as a player's options file may. The plain frames are timed in turns with the
// yardstick frame of PlainFrameYardstick.h, one full-screen textured quad and the same read-back,
// the first of the two alternating ("x_yardstick": the median of the turns' ratios), and report
// their processor time over all threads ("cpu_median_ms").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/MeshInst.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Point2i.h"
#include "sampledata/BattlefieldFiles.h"
#include "shell/DDMode.h"
#include "shell/OptionsInfo.h"
#include "view3d/FieldView.h"
#include "PlainFrameYardstick.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;  // the 60 Hz display period

// The field view's instance ids tell the opaque pass's instances apart.
ERenderPass OpaquePassOf(const CMeshInst* pInst) {
  if (pInst->m_nID == view3d::kSkyInstID) return RENDER_PASS_SKY;
  if (pInst->m_nID >= view3d::kTerrainInstBase && pInst->m_nID < view3d::kSkyInstID)
    return RENDER_PASS_TERRAIN;  // the terrain's patches and its skirts
  return RENDER_PASS_OBJECTS;
}

// The switches the battle applies at its start, through the same call, from a fresh options
// record (with the anisotropic option as given).
void ApplyBattleOptions(CGLRenderer& renderer, bool bAnisotropic) {
  COptionsInfo options;
  options.m_bAnisotropicFiltering = bAnisotropic;
  COptionsInfo* pOldOptions = g_pOptions;
  CRenderer* pOldRenderer = g_pRenderer;
  g_pOptions = &options;
  g_pRenderer = &renderer;
  CDDMode::ApplyVideoOptions();
  g_pOptions = pOldOptions;
  g_pRenderer = pOldRenderer;
}

// The frame, with state.range(0) billboards of one sheet in view (the battle's men); with
// bPasses each pass is measured apart.
void RunFrames(benchmark::State& state, const char* field, bool bPasses,
               bool bAnisotropic = false) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("dravolen-bench-3d-" + std::to_string(getpid())))
          .string();
  std::string error;
  if (!sampledata::WriteBattlefieldFiles(dir, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  CGLRenderer renderer;
  view3d::FieldView view;
  if (!view3d::StartRenderer(renderer, 1024, 768) || !view3d::LoadField(dir, field, view, &error)) {
    state.SkipWithError("no GL display or no field");
    return;
  }
  ApplyBattleOptions(renderer, bAnisotropic);
  view3d::BuildScene(dir, view, &renderer, 80);
  (void)view3d::AddMiniMap(dir, view, renderer);  // the battle screen shows it; drawn when found
  const int nBillboards = static_cast<int>(state.range(0));
  if (nBillboards > 0) {
    // In the middle of the view: the camera's target.
    const CVector3f& target = view.scene->m_Camera.m_vTarget;
    if (!view3d::AddBillboardCrowd(
            dir, view, renderer, nBillboards,
            CPoint2i(static_cast<int>(target.x), static_cast<int>(target.z)))) {
      state.SkipWithError("no billboard sheet");
      return;
    }
  }
  CMyImage frame;
  view.scene->PrepareForRendering();
  renderer.Render(view.scene.get());  // records the display lists
  SRenderPassStats passes;
  passes.pfnOpaquePassOf = &OpaquePassOf;
  if (bPasses) renderer.m_pPassStats = &passes;
  std::vector<double> frameMs, cpuMs, yardstickMs, ratios;
  const benchyardstick::CPlainFrameYardstick yardstick;
  const auto drawYardstick = [&] {
    const auto p0 = std::chrono::steady_clock::now();
    yardstick.Draw(renderer.m_nWidth, renderer.m_nHeight);
    renderer.ReadFrame(&frame);
    yardstickMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count());
  };
  bool frameFirst = true;
  for (auto _ : state) {
    if (!bPasses && !frameFirst) drawYardstick();
    const double c0 = benchyardstick::ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    view.scene->PrepareForRendering();
    renderer.Render(view.scene.get());
    renderer.ReadFrame(&frame);  // waits for the frame to be finished
    const auto t1 = std::chrono::steady_clock::now();
    frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    cpuMs.push_back(benchyardstick::ProcessCpuMs() - c0);
    if (bPasses) continue;
    if (frameFirst) drawYardstick();
    frameFirst = !frameFirst;
    ratios.push_back(frameMs.back() / std::max(yardstickMs.back(), 1e-9));
  }
  renderer.m_pPassStats = nullptr;
  double totalMs = 0;
  for (double ms : frameMs) totalMs += ms;
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs.empty() ? 0 : frameMs[frameMs.size() / 2];
  state.counters["ms_per_frame"] = totalMs / static_cast<double>(state.iterations());
  state.counters["median_ms"] = median;
  state.counters["budget_share"] = median / kFrameBudgetMs;
  std::sort(cpuMs.begin(), cpuMs.end());
  state.counters["cpu_median_ms"] = cpuMs.empty() ? 0 : cpuMs[cpuMs.size() / 2];
  if (!yardstickMs.empty()) {
    std::sort(yardstickMs.begin(), yardstickMs.end());
    std::sort(ratios.begin(), ratios.end());
    state.counters["yardstick_median_ms"] = yardstickMs[yardstickMs.size() / 2];
    state.counters["x_yardstick"] = ratios[ratios.size() / 2];
  }
  if (bPasses && passes.nFrames > 0) {
    static const char* const kNames[RENDER_PASS_COUNT] = {"terrain",   "objects",    "sky",
                                                           "blended",   "billboards", "overlay"};
    for (int p = 0; p < RENDER_PASS_COUNT; ++p) {
      state.counters[std::string(kNames[p]) + "_ms"] = passes.adMs[p] / passes.nFrames;
      state.counters[std::string(kNames[p]) + "_px"] =
          static_cast<double>(passes.anPixels[p]) / passes.nFrames;
    }
  }
  view.scene->PrepareForRendering();
  renderer.Render(view.scene.get());
  state.counters["billboards_drawn"] = view.scene->GetBillboardRenderCount();
  view.scene.reset();
  view3d::StopRenderer(renderer);
  std::filesystem::remove_all(dir);
}

void BM_Frame(benchmark::State& state, const char* field) { RunFrames(state, field, false); }
void BM_Passes(benchmark::State& state, const char* field) { RunFrames(state, field, true); }
void BM_FrameAnisotropic(benchmark::State& state, const char* field) {
  RunFrames(state, field, false, true);
}

// Without billboards and with the 1,280 men of a large battle: the difference over 1,280 is the
// cost of one billboard. 50 frames each, the median the figure to hold to the budget.
// Iterations are counted in wall time: the rasteriser's own threads do most of a frame's work.
BENCHMARK_CAPTURE(BM_Frame, open_field, sampledata::kOpenFieldName)
    ->Arg(0)
    ->Arg(1280)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, castle_field, sampledata::kCastleFieldName)
    ->Arg(0)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAnisotropic, open_field, sampledata::kOpenFieldName)
    ->Arg(0)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAnisotropic, castle_field, sampledata::kCastleFieldName)
    ->Arg(0)
    ->Iterations(50)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Passes, open_field, sampledata::kOpenFieldName)
    ->Arg(0)
    ->Arg(1280)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Passes, castle_field, sampledata::kCastleFieldName)
    ->Arg(0)
    ->Iterations(20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
