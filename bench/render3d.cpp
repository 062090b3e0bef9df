// One 3D frame of the sample open and castle fields from the battle's starting camera, drawn by
// the OpenGL renderer (whatever GL the machine has; Mesa's software GL under SDL's offscreen
// driver without a display) and finished with glFinish through the frame read-back. Reports
// milliseconds per frame and the share of the 34 ms frame budget ("budget_share" < 1 fits).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "sampledata/BattlefieldFiles.h"
#include "view3d/FieldView.h"

namespace {

constexpr double kFrameBudgetMs = 34.0;

void BM_Frame(benchmark::State& state, const char* field) {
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
  view3d::BuildScene(dir, view, &renderer, 80);
  (void)view3d::AddMiniMap(dir, view, renderer);  // the battle screen shows it; drawn when found
  CMyImage frame;
  view.scene->PrepareForRendering();
  renderer.Render(view.scene.get());  // records the display lists
  double totalMs = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    view.scene->PrepareForRendering();
    renderer.Render(view.scene.get());
    renderer.ReadFrame(&frame);  // waits for the frame to be finished
    const auto t1 = std::chrono::steady_clock::now();
    totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
  }
  const double ms = totalMs / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_share"] = ms / kFrameBudgetMs;
  view.scene.reset();
  view3d::StopRenderer(renderer);
  std::filesystem::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_Frame, open_field, sampledata::kOpenFieldName)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, castle_field, sampledata::kCastleFieldName)
    ->Unit(benchmark::kMillisecond);

}  // namespace
