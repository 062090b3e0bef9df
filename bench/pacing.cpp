// The message loop's pacing: the game's own loop (GAME_RunMessageLoop) runs one mode for a
// stretch of the real clock, with the OpenGL renderer presenting every frame drawn (Mesa's
// software GL under SDL's offscreen driver when there is no display). Each drawn frame changes a
// column of the 1024 x 768 picture, so every present copies a frame. Cases: a paced screen (the
// main menu's id), the 3D battle's id and an Irda screen; the last two step on every loop pass.
// Counters per second of the clock: frame steps ("steps_per_s"), frames drawn ("draws_per_s")
// and the processor time of the process ("cpu_ms_per_s": 1000 is one core kept busy).
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "platform/Messages.h"
#include "shell/DDMode.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int g_nSteps = 0, g_nDraws = 0;
Clock::time_point g_tStop;

// Counts its frame steps and frames; quits once the stretch is over.
class CPacingMode : public CDDMode {
 public:
  explicit CPacingMode(int nId) { SetModeId(nId); }
  HRESULT Init() override { return S_OK; }
  void Release() override {}
  HRESULT SpecificAction() override {
    ++g_nSteps;
    if (Clock::now() >= g_tStop) plat::PostQuitMessage(0);
    return S_OK;
  }
  void PrepareScene() override {}
  void DrawScene() override {
    ++g_nDraws;
    CMyImage* b = g_pRenderer ? g_pRenderer->m_pImageBuffer : nullptr;
    if (!b || !b->m_pPixels) return;
    g_pRenderer->m_b2DFrame = true;
    const int x = (g_nDraws * 7) % b->m_nWidth;
    for (int y = 0; y < b->m_nHeight; ++y)
      b->m_pPixels[static_cast<size_t>(y) * b->m_nPitch + static_cast<size_t>(x) * 3] ^= 0x5A;
  }
};

CDDMode* CreatePacingMode(int nModeId, const char*, CDDInterModeData* pRecord) {
  delete pRecord;
  return new CPacingMode(nModeId);
}

// range(0): the mode id; range(1): 1 for Irda.
void BM_Loop(benchmark::State& state) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  static bool s_bRenderer = [] {
    char arg0[] = "bench", arg1[] = "-win";
    char* argv[] = {arg0, arg1};
    (void)GAME_CreateRenderer(true, 2, argv, "bench");  // always 0; the renderer says the rest
    return g_pRenderer != nullptr;
  }();
  if (!s_bRenderer || !g_bAppActive) {
    state.SkipWithError("no GL window");
    return;
  }
  const int nModeId = static_cast<int>(state.range(0));
  const bool bIrda = state.range(1) != 0;
  state.SetLabel(bIrda ? "Irda" : nModeId == MODE_BTTL3D ? "3D battle" : "paced screen");
  GAME_SetBuildGameFlags();
  if (bIrda) g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  GAME_SetModeCreatorForTests(&CreatePacingMode);
  double seconds = 0, cpu = 0;
  int steps = 0, draws = 0;
  for (auto _ : state) {
    if (GAME_InitMode(nModeId, nullptr) != S_OK) {
      state.SkipWithError("no mode");
      break;
    }
    g_nSteps = g_nDraws = 0;
    const auto t0 = Clock::now();
    g_tStop = t0 + std::chrono::milliseconds(2000);
    const double c0 = CpuMs();
    const SLoopEnd end = GAME_RunMessageLoop(g_pRenderer->m_hWnd, nullptr);
    cpu += CpuMs() - c0;
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    steps += g_nSteps;
    draws += g_nDraws;
    delete g_pCurrentMode;
    g_pCurrentMode = nullptr;
    if (end.nKind != SLoopEnd::kQuit) {
      state.SkipWithError("the loop failed");
      break;
    }
  }
  GAME_SetModeCreatorForTests(nullptr);
  GAME_SetBuildGameFlags();
  if (seconds > 0) {
    state.counters["steps_per_s"] = steps / seconds;
    state.counters["draws_per_s"] = draws / seconds;
    state.counters["cpu_ms_per_s"] = cpu / seconds;
  }
}

}  // namespace

BENCHMARK(BM_Loop)
    ->Args({MODE_MENU, 0})
    ->Args({MODE_BTTL3D, 0})
    ->Args({MODE_MENU, 1})
    ->ArgNames({"mode", "irda"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
