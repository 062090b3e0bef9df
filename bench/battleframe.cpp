// The drawn battle: the four-army sample battle recorded as a replay by the battle mode (its AI
// fights it, the mode records it as a player's battle is recorded), then that replay played back by
// a second battle mode and run frame after frame as the game's loop runs the battle: the step, then
// the frame (terrain, sky, every unit's figure, effects, the interface over them) presented, and the
// wait until the rasteriser has finished it. The battle takes the screen mode given by the
// benchmark's arguments (width, height), 1024 x 768 and 1280 x 1024, and switches the window to it
// as the game does (an X display's window grows to it; SDL's offscreen driver keeps the first
// size, and the larger mode then fails). BM_BattleReplayFrame reports the median, 95th and 99th percentile and maximum in
// milliseconds of the replay's step and frame together ("frame_*") and the shares of the 16.7 ms
// display period the battle steps and draws in. Beside each, in turns with the first alternating,
// stands a yardstick, not a rival (no other renderer draws this game's battles): the least any
// renderer pays for such a frame, the whole view filled once by one textured, mipmapped, fogged quad
// in a single draw, presented and finished the same way; "x_yardstick" is the median of the frames'
// own ratios. Processor time over all threads is marked "_cpu_".
//
// The frame's split by pass ("pass_*_ms", with "pass_*_px" the pixels each wrote): at every tenth
// frame of the replay the same frame is drawn again, untimed in the figures above, with each pass
// finished and timed apart (terrain, opaque objects, sky, blended objects, billboards, overlay), the
// step's own time beside them; the figures are medians over those frames. Finishing every pass costs
// time of its own, so their sum exceeds the plain frame.
//
// That the figures are drawn is checked, not assumed: at a few frames of the replay the frame is
// read back, drawn again with every unit's figure hidden and read back again, and the pixels that
// differ are counted ("figure_pixels_min", the least over those frames); the run fails if a frame
// shows no figure. "figures_drawn" is the median count of unit figures that passed the view's cull;
// "figure_batches" and "overlay_sprite_draws" the median draws they and the overlay's sprites took.
// With DRAVOLEN_BENCH_FRAMES=DIR set, the frames read back at those frames are written into DIR
// (frame_WWWWxHHHH_NNNN.bmp), so that two builds' pictures can be compared.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "BattleModeBench.h"
#include "PlainFrameYardstick.h"
#include "Turns.h"
#include "app/GameMain.h"
#include "battle/BattleSceneParts.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "engine3d/MeshInst.h"
#include "platform/Window.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/OptionsInfo.h"
#include "units/Unit.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;  // the 60 Hz display period
constexpr int kReplayFrames = 2000;
constexpr const char* kReplayName = "BenchFourArmies";
// The replay frames at which the figures are checked in the picture (and the frames written out).
constexpr int kCheckFrames[] = {1, 400, 1000, 1600, kReplayFrames};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
  return v[k];
}

void Report(benchmark::State& state, const char* pszName, const std::vector<double>& ms) {
  const double median = Percentile(ms, 0.5), p95 = Percentile(ms, 0.95), p99 = Percentile(ms, 0.99);
  const double max = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
  state.counters[std::string(pszName) + "_median_ms"] = median;
  state.counters[std::string(pszName) + "_p95_ms"] = p95;
  state.counters[std::string(pszName) + "_p99_ms"] = p99;
  state.counters[std::string(pszName) + "_max_ms"] = max;
  state.counters[std::string(pszName) + "_budget_share"] = median / kFrameBudgetMs;
  state.counters[std::string(pszName) + "_p95_budget_share"] = p95 / kFrameBudgetMs;
}

// The battle as the game's loop runs it: a step on every pass (the game speed 0: as fast as the
// frames are drawn), no first-battle help over the field.
void SetPlayerOptions() {
  if (!g_pOptions) return;
  g_pOptions->m_nGameSpeed = 0;
  g_pOptions->m_abHelpShown[BATTLE_HELP_SHOWN_INDEX] = true;
}

// Records the four-army battle over the replay's frames as the replay kReplayName; false when
// the battle or the file fails.
bool RecordFourArmyReplay(benchbattle::CBattleModeBench& bench) {
  CDDModeBattle3D::SetSeedForTests(1);
  auto* pInfo = new CBattleInfo;
  CFileStream fs;
  if (!fs.Open(sampledata::kSampleFourArmySetupFile, "rb") || !pInfo->Read(fs)) {
    delete pInfo;
    return false;
  }
  fs.Close();
  pInfo->m_bRecordReplay = true;
  std::strncpy(pInfo->m_szReplayName, kReplayName, sizeof pInfo->m_szReplayName - 1);
  CDDModeBattle3D* pMode = bench.StartBattle(pInfo);
  if (!pMode || !pMode->m_pBattlefield) return false;
  for (int f = 0; f < kReplayFrames; ++f) (void)pMode->Action();
  const bool bWritten = pMode->WriteReplay();
  bench.DropMode();
  return bWritten;
}

// The unit figures of the battle: each unit's billboard.
std::vector<CBillboard*> UnitFigures(CDDModeBattle3D& mode, C3DScrollScene& scene) {
  std::vector<CBillboard*> figures;
  for (CUnit* u : mode.m_pBattlefield->m_Units.m_lstUnits)
    if (CBillboard* b = scene.GetBillboard(CDDModeBattle3D::GetUnitIndex(*u))) figures.push_back(b);
  return figures;
}

int CountDifferentPixels(const CMyImage& a, const CMyImage& b) {
  if (a.m_nWidth != b.m_nWidth || a.m_nHeight != b.m_nHeight) return -1;
  int n = 0;
  for (int y = 0; y < a.m_nHeight; ++y) {
    const uint8_t* pa = a.m_pPixels + static_cast<size_t>(y) * a.m_nPitch;
    const uint8_t* pb = b.m_pPixels + static_cast<size_t>(y) * b.m_nPitch;
    for (int x = 0; x < a.m_nWidth; ++x)
      if (std::memcmp(pa + 3 * x, pb + 3 * x, 3) != 0) ++n;
  }
  return n;
}

// The battle scene's ids tell the opaque pass's instances apart.
ERenderPass BattleOpaquePassOf(const CMeshInst* pInst) {
  if (pInst->m_nID == BATTLE_SKY_BOX) return RENDER_PASS_SKY;
  if ((pInst->m_nID >= BATTLE_TERRAIN_MESHES && pInst->m_nID < BATTLE_SKY_BOX) ||
      (pInst->m_nID >= BATTLE_EDGE_SKIRTS && pInst->m_nID < BATTLE_EDGE_SKIRTS + 4))
    return RENDER_PASS_TERRAIN;  // the terrain's patches and its skirts
  return RENDER_PASS_OBJECTS;
}

void BM_BattleReplayFrame(benchmark::State& state) {
  benchbattle::CBattleModeBench bench("dravolen-bench-battle-", static_cast<int>(state.range(0)),
                                      static_cast<int>(state.range(1)));
  if (bench.Error()) {
    state.SkipWithError(bench.Error());
    return;
  }
  SetPlayerOptions();
  if (!RecordFourArmyReplay(bench)) {
    state.SkipWithError("the four-army battle was not recorded");
    return;
  }
  auto* pInfo = new CBattleInfo;
  std::strncpy(pInfo->m_szReplayName, kReplayName, sizeof pInfo->m_szReplayName - 1);
  pInfo->m_bPlayReplay = true;
  CDDModeBattle3D* pMode = bench.StartBattle(pInfo);
  C3DScrollScene* pScene = pMode ? pMode->GetScene3D() : nullptr;
  if (!pScene || !pMode->m_pBattlefield || !pMode->IsReplayPlayback()) {
    state.SkipWithError("the replay does not play");
    return;
  }
  CGLRenderer& renderer = bench.m_renderer;
  if (renderer.m_nWidth != state.range(0) || renderer.m_nHeight != state.range(1)) {
    state.SkipWithError("the battle did not take the screen mode's size");
    return;
  }
  const char* pszFramesDir = std::getenv("DRAVOLEN_BENCH_FRAMES");
  // The frame as the game's loop draws it (prepared, drawn, presented), and then finished: what
  // a player waits for before the picture is on the screen.
  const auto drawFrame = [&] {
    (void)GAME_DrawScene();
    glFinish();
  };
  double dStep = 0;
  // The loop's pass: the step, then the frame.
  const auto stepAndDraw = [&] {
    dStep = bench::TimedSeconds([] { (void)GAME_Action(); }) * 1e3;
    drawFrame();
  };
  const benchyardstick::CPlainFrameYardstick yardstick;
  const auto drawYardstick = [&] {
    yardstick.Draw(renderer.m_nWidth, renderer.m_nHeight);
    (void)renderer.Present();
    glFinish();
  };
  drawFrame();  // records the display lists
  drawYardstick();
  std::vector<double> frameMs, stepMs, frameCpuMs, yardstickMs, ratios, figuresDrawn, figureBatches,
      overlayDraws;
  std::vector<double> passMs[RENDER_PASS_COUNT], passPx[RENDER_PASS_COUNT];
  int nFigurePixelsMin = -1;
  bool bFirstIsFrame = true;
  int nFrame = 0;
  CMyImage shown, bare;
  for (auto _ : state) {
    ++nFrame;
    double dFrame = 0, dYardstick = 0, dCpu = 0;
    const auto timedFrame = [&] {
      const double c0 = benchyardstick::ProcessCpuMs();
      dFrame = bench::TimedSeconds(stepAndDraw) * 1e3;
      dCpu = benchyardstick::ProcessCpuMs() - c0;
    };
    const auto timedYardstick = [&] { dYardstick = bench::TimedSeconds(drawYardstick) * 1e3; };
    if (bFirstIsFrame) {
      timedFrame();
      timedYardstick();
    } else {
      timedYardstick();
      timedFrame();
    }
    bFirstIsFrame = !bFirstIsFrame;
    frameMs.push_back(dFrame);
    stepMs.push_back(dStep);
    frameCpuMs.push_back(dCpu);
    yardstickMs.push_back(dYardstick);
    ratios.push_back(dFrame / std::max(dYardstick, 1e-9));
    state.SetIterationTime(dFrame / 1e3);
    const std::vector<CBillboard*> figures = UnitFigures(*pMode, *pScene);
    const std::unordered_set<const CBillboard*> figureSet(figures.begin(), figures.end());
    int nDrawn = 0;
    CBillboard* const* apDrawn = pScene->GetBillboardRenderArray();
    for (int32_t i = 0; i < pScene->GetBillboardRenderCount(); ++i) nDrawn += figureSet.count(apDrawn[i]) ? 1 : 0;
    figuresDrawn.push_back(nDrawn);
    figureBatches.push_back(renderer.m_nBillboardBatches);
    overlayDraws.push_back(renderer.m_nOverlaySpriteDraws);
    if (nFrame % 10 == 0) {
      // The same frame again, each pass finished and timed apart.
      SRenderPassStats passes;
      passes.pfnOpaquePassOf = &BattleOpaquePassOf;
      renderer.m_pPassStats = &passes;
      drawFrame();
      renderer.m_pPassStats = nullptr;
      for (int p = 0; p < RENDER_PASS_COUNT; ++p) {
        passMs[p].push_back(passes.adMs[p]);
        passPx[p].push_back(static_cast<double>(passes.anPixels[p]));
      }
    }
    if (std::find(std::begin(kCheckFrames), std::end(kCheckFrames), nFrame) == std::end(kCheckFrames)) continue;
    // The figures' own pixels: the same frame again (the scene unchanged) with every figure
    // hidden, then shown as they were.
    drawFrame();
    (void)renderer.ReadFrame(&shown);
    std::vector<bool> visible;
    for (CBillboard* b : figures) {
      visible.push_back(b->m_bVisible);
      b->m_bVisible = false;
    }
    drawFrame();
    (void)renderer.ReadFrame(&bare);
    for (size_t i = 0; i < figures.size(); ++i) figures[i]->m_bVisible = visible[i];
    const int nPixels = CountDifferentPixels(shown, bare);
    nFigurePixelsMin = nFigurePixelsMin < 0 ? nPixels : std::min(nFigurePixelsMin, nPixels);
    if (pszFramesDir) {
      char szName[48];
      std::snprintf(szName, sizeof szName, "/frame_%04dx%04d_%04d.bmp", renderer.m_nWidth,
                    renderer.m_nHeight, nFrame);
      (void)shown.Save((std::string(pszFramesDir) + szName).c_str());
    }
    if (nPixels <= 0 || nDrawn == 0) {
      state.SkipWithError("a checked frame shows no unit figure");
      return;
    }
  }
  // The interface lies along the window's top: drawn nowhere, the window did not grow to the
  // screen mode, as under SDL's offscreen driver.
  if (Percentile(passPx[RENDER_PASS_OVERLAY], 0.5) <= 0) {
    state.SkipWithError("the window did not take the screen mode's size (run on an X display)");
    return;
  }
  // The figures depend on the video driver the frames were drawn and presented with.
  state.SetLabel(std::string("video driver ") + plat::GetVideoDriverName());
  Report(state, "frame", frameMs);
  Report(state, "yardstick", yardstickMs);
  state.counters["x_yardstick"] = Percentile(ratios, 0.5);
  // The processor time of a frame over all the program's threads (the rasteriser's among them):
  // what the frame costs whatever else the machine runs.
  state.counters["frame_cpu_median_ms"] = Percentile(frameCpuMs, 0.5);
  state.counters["pass_step_ms"] = Percentile(stepMs, 0.5);
  static const char* const kNames[RENDER_PASS_COUNT] = {"terrain", "objects", "sky", "blended", "billboards", "overlay"};
  for (int p = 0; p < RENDER_PASS_COUNT; ++p) {
    state.counters[std::string("pass_") + kNames[p] + "_ms"] = Percentile(passMs[p], 0.5);
    state.counters[std::string("pass_") + kNames[p] + "_px"] = Percentile(passPx[p], 0.5);
  }
  state.counters["figures_drawn"] = Percentile(figuresDrawn, 0.5);
  // The draws the figures and the overlay's sprites took (medians): each costs the driver a
  // fixed amount on the sending thread whatever it holds.
  state.counters["figure_batches"] = Percentile(figureBatches, 0.5);
  state.counters["overlay_sprite_draws"] = Percentile(overlayDraws, 0.5);
  state.counters["figure_pixels_min"] = nFigurePixelsMin;
  state.counters["replay_frames"] = nFrame;
}

// Each iteration is one pass of the replay (step and frame) and one yardstick frame, in turns;
// the arguments are the screen mode the battle takes.
BENCHMARK(BM_BattleReplayFrame)
    ->Args({1024, 768})
    ->Args({1280, 1024})
    ->Iterations(kReplayFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
