// The frame step of the castle battle in rain with every effect on (fire, dust, rain and snow,
// fog, high detail) beside the same step with every effect off. One step is one simulated frame
// of the battle mode with its looks (weather, dust and splashes, effect, projectile and terrain
// mesh updates); the two run in turns on one battle, so both step the same battle a frame apart.
// Reports the median of each in milliseconds and on/off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BattleModeBench.h"
#include "battle/DDModeBattle3D.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/OptionsInfo.h"
#include "Turns.h"

namespace {

constexpr int kRain = 3;

using bench::Median;

void SetEffects(COptionsInfo& o, bool bOn) {
  o.m_bFireEffects = o.m_bDustEffects = o.m_bPrecipitationEffects = o.m_bFog = bOn;
  o.m_bHighDetailUnits = o.m_bHighDetailTextures = bOn;
}

void BM_CastleEffectsStep(benchmark::State& state) {
  benchbattle::CBattleModeBench bench("dravolen-bench-effects-");
  if (bench.Error()) {
    state.SkipWithError(bench.Error());
    return;
  }
  COptionsInfo options;
  COptionsInfo* pOldOptions = g_pOptions;
  g_pOptions = &options;
  std::vector<double> on, off;
  CDDModeBattle3D* pMode = bench.StartBattle(sampledata::kSampleCastleSetupFile, kRain);
  if (!pMode) {
    g_pOptions = pOldOptions;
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
  state.counters["on_median_ms"] = Median(on);
  state.counters["off_median_ms"] = Median(off);
  state.counters["on_over_off"] = Median(on) / std::max(Median(off), 1e-9);
  g_pOptions = pOldOptions;
}

// Each iteration is one frame with every effect on and the next with every effect off.
BENCHMARK(BM_CastleEffectsStep)->Iterations(200)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
