// One 3D frame of the sample open and castle fields from the battle's starting camera, drawn by
// the OpenGL renderer (whatever GL the machine has; Mesa's software GL under SDL's offscreen
// driver without a display) and finished with glFinish through the frame read-back. Reports
// milliseconds per frame and the share of the 34 ms frame budget ("budget_share" < 1 fits), and
// how many billboards passed culling.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Point2i.h"
#include "sampledata/BattlefieldFiles.h"
#include "view3d/FieldView.h"

namespace {

constexpr double kFrameBudgetMs = 34.0;

// The frame, with state.range(0) billboards of one sheet in view (the battle's men).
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
  view.scene->PrepareForRendering();
  renderer.Render(view.scene.get());
  state.counters["billboards_drawn"] = view.scene->GetBillboardRenderCount();
  view.scene.reset();
  view3d::StopRenderer(renderer);
  std::filesystem::remove_all(dir);
}

// Without billboards and with the 1,280 men of a large battle: the difference over 1,280 is the
// cost of one billboard.
// Iterations are counted in wall time: the rasteriser's own threads do most of a frame's work.
BENCHMARK_CAPTURE(BM_Frame, open_field, sampledata::kOpenFieldName)
    ->Arg(0)
    ->Arg(1280)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Frame, castle_field, sampledata::kCastleFieldName)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
