// Simulation frames of a battle without a window (the battle's own frame function): the sample
// two-army battle, the sample four-army set-up record (four computer armies, two against two, of
// 2,560 units: the largest sample battle, run as dravolen-battle runs it), and four armies built
// here with all 12 general slots filled. Each benchmark iteration is one simulation frame. The
// counters give the frames per second of the wall clock (what a player waits for), the
// per-frame median, 99th percentile and maximum in wall milliseconds beside the 16.7 ms display
// period the battle steps and draws in (a step and a frame's drawing share it), and the number
// of units on the field. The cpu_ counters give the same figures in the thread's processor
// time, which other work on a busy machine disturbs less than the wall clock; they are not
// what the player sees.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/SampleData.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "TemporarySampleSet.h"

namespace {

using Clock = std::chrono::steady_clock;

// The 60 Hz display period the 3D battle runs one step and one drawn frame in.
constexpr double kDisplayPeriodMs = 1000.0 / 60.0;

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The sample data set, written once per run into a temporary folder that becomes the working
// folder (the game reads its data from there), under the build's own game flags.
const std::string& DataDir() {
  static const std::string& dir = (GAME_SetBuildGameFlags(), bench::TemporarySampleSet("battle"));
  return dir;
}

// Four computer armies, two against two, with all 12 general slots of the formation filled.
void FilledSlotsSetup(CBattleInfo& info) {
  sampledata::BuildSampleBattleSetup(info);
  const CPoint2i starts[4] = {{4000, 6500}, {4000, 1500}, {1500, 4000}, {6500, 4000}};
  const float facings[4] = {0.0f, 180.0f, 90.0f, 270.0f};
  for (int a = 0; a < ARMY_MAX_ARMIES; ++a) {
    CArmyInfo& army = info.m_aArmyInfo[a];
    army.m_nNationID = a + 1;
    army.m_eCivilization = a % 2 ? 6 : 9;
    army.m_nArmyFormationID = 1 + a;
    army.m_Orientation.SetHeading(facings[a]);
    army.m_ptStartPosition = starts[a];
    army.m_listGenerals.RemoveAll();
    for (int s = 0; s < ARMY_MAX_DIVISIONS; ++s) {
      army.SetGeneralID(s, 1000 * (a + 1) + s);
      army.m_listGenerals.AddTail(1000 * (a + 1) + s);
    }
    army.m_Player.Reset();
    army.m_Player.m_nControlType = 1;
    army.m_Player.m_nSlot = a;
    for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
      army.m_Player.m_nRelations[i] = (i % 2) == (a % 2) ? 1 : 3;
  }
}

// Which battle a benchmark runs: a set-up record of the sample set, or the one built here.
enum class EBattle { kSample, kFourArmyRecord, kFilledSlots };

void RunFrames(benchmark::State& state, EBattle which) {
  if (DataDir().empty()) {
    state.SkipWithError("the sample data set could not be written");
    return;
  }
  std::filesystem::current_path(DataDir());
  battlesim::CHeadlessBattle battle;
  bool built = false;
  std::string error;
  if (which == EBattle::kFilledSlots) {
    FilledSlotsSetup(battle.m_Info);
    built = battle.Build(static_cast<uint32_t>(battle.m_Info.m_nRandomSeed), &error);
  } else {
    battlesim::SOptions options;
    options.strDataDir = DataDir();
    if (which == EBattle::kFourArmyRecord)
      options.strSetupFile = sampledata::kSampleFourArmySetupFile;
    built = battle.Load(options, &error);
  }
  if (!built) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> ms, cpu;
  // The digest of every 500th frame, hashed: equal labels of two builds say that their battles
  // ran alike (the filled-slots battle has no set-up record for dravolen-battle to run).
  uint64_t digestHash = 1469598103934665603ull;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    battle.RunFrame();
    cpu.push_back(ThreadCpuMs() - c0);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (ms.size() % 500 == 0) {
      state.PauseTiming();
      for (const char c : battle.GetDigest())
        digestHash = (digestHash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
      state.ResumeTiming();
    }
  }
  char label[32];
  std::snprintf(label, sizeof label, "digest=%016llx", static_cast<unsigned long long>(digestHash));
  state.SetLabel(label);
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  const auto at = [&](double q) { return ms[static_cast<size_t>(q * (ms.size() - 1))]; };
  const auto cpuAt = [&](double q) { return cpu[static_cast<size_t>(q * (cpu.size() - 1))]; };
  state.counters["armies"] = battle.GetArmyCount();
  state.counters["units"] = static_cast<double>(battle.m_pBattlefield->m_Units.m_lstUnits.size());
  double wallMs = 0;
  for (const double m : ms) wallMs += m;
  state.counters["frames_per_s"] =
      wallMs > 0 ? 1000.0 * static_cast<double>(ms.size()) / wallMs : 0.0;
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
  state.counters["cpu_median_ms"] = cpuAt(0.5);
  state.counters["cpu_p99_ms"] = cpuAt(0.99);
  state.counters["cpu_max_ms"] = cpu.back();
  state.counters["period_ms"] = kDisplayPeriodMs;
}

void BM_SampleBattleFrame(benchmark::State& state) { RunFrames(state, EBattle::kSample); }
void BM_FourArmyBattleFrame(benchmark::State& state) {
  RunFrames(state, EBattle::kFourArmyRecord);
}
void BM_FilledSlotsBattleFrame(benchmark::State& state) {
  RunFrames(state, EBattle::kFilledSlots);
}

// Building the units' firing table for the launch values of the filled-slots battle, which the
// battle does once when it starts (each iteration builds the table afresh from the same values).
void BM_BuildFiringTable(benchmark::State& state) {
  if (DataDir().empty()) {
    state.SkipWithError("the sample data set could not be written");
    return;
  }
  std::filesystem::current_path(DataDir());
  std::vector<int> values;
  {
    battlesim::CHeadlessBattle battle;
    FilledSlotsSetup(battle.m_Info);
    std::string error;
    if (!battle.Build(static_cast<uint32_t>(battle.m_Info.m_nRandomSeed), &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int v = FIRING_LAUNCH_MIN; v < FIRING_LAUNCH_MIN + FIRING_LAUNCH_COUNT; ++v)
      if (UNIT_HasFiringTableLaunchValue(v)) values.push_back(v);
  }
  for (auto _ : state) {
    state.PauseTiming();
    UNIT_FreeFiringTable();
    for (int v : values) UNIT_AddFiringTableLaunchValue(v);
    state.ResumeTiming();
    benchmark::DoNotOptimize(UNIT_BuildFiringTable());
  }
  UNIT_FreeFiringTable();
  state.counters["launch_values"] = static_cast<double>(values.size());
}

BENCHMARK(BM_BuildFiringTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleBattleFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourArmyBattleFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilledSlotsBattleFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
