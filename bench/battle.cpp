// Simulation frames of a battle without a window (the battle's own frame function): the sample
// two-army battle (993 units), the sample four-army set-up record (four computer armies, two
// against two, of 2,027 units, run as dravolen-battle runs it), and four armies built here with
// all 12 general slots filled (3,184 units). Each benchmark iteration is one simulation frame. The
// counters give the frames per second of the wall clock (what a player waits for), the
// per-frame median, 95th and 99th percentile and maximum in wall milliseconds beside the 16.7 ms
// display period the battle steps and draws in (a step and a frame's drawing share it; the
// `_share` counters are the figure over the period), the median's cost per unit on the field
// (`us_per_unit`), and the number of units. The cpu_ counters give the same figures in the
// thread's processor time, which other work on a busy machine disturbs less than the wall clock;
// they are not what the player sees.
//
// BM_FourVersusTwoArmies sets four armies against two with the same units: two armies of 12
// divisions, and four armies of 6 where each side's 12 divisions are shared between two allies
// standing side by side. Each battle runs in a child process of its own (the battle's state is
// the process's), the two step one frame each in turns, the first alternating, and
// `four_x_two` is the median of the per-frame ratios.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/TroopLimits.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/SampleData.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "TemporarySampleSet.h"
#include "Turns.h"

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

// Four computer armies, two against two, with the first nSlots general slots of the formation
// filled (all 12 by default: 3,184 units; the first four give the same battle with 1,280).
void FilledSlotsSetup(CBattleInfo& info, int nSlots = ARMY_MAX_DIVISIONS) {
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
    for (int s = 0; s < ARMY_MAX_DIVISIONS; ++s) army.SetGeneralID(s, -1);
    for (int s = 0; s < nSlots; ++s) {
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
  state.counters["p95_ms"] = at(0.95);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
  state.counters["median_share"] = at(0.5) / kDisplayPeriodMs;
  state.counters["p95_share"] = at(0.95) / kDisplayPeriodMs;
  state.counters["p99_share"] = at(0.99) / kDisplayPeriodMs;
  state.counters["us_per_unit"] =
      1000.0 * at(0.5) / std::max<double>(1.0, state.counters["units"]);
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

// The same units in two armies or in four: two armies of all 12 general slots, or four armies,
// two a side standing side by side as in the four-army record, each of slots 0-3, 7 and 8. The
// generals are the set-up's own persons, so that each side leads the same troops either way (a
// battle's made generals take riflemen and cavalry within each army's quotas, which two allies
// hold twice): the two-army side's slots 0-11 lead the types of kSideTypes, and the four armies'
// first ally's slots 0-3, 7 and 8 those of the same slots, the second ally's those of slots 10,
// 4, 5, 6, 9 and 11 (a foot division in slot 10 stands as the second lord's division). Each side
// holds 796 units either way.
constexpr int kSideTypes[ARMY_MAX_DIVISIONS] = {0, 3, 3, 3, 2, 2, 2, 2, 0, 0, 0, 0};
void SameUnitsSetup(CBattleInfo& info, bool bFour, std::vector<std::unique_ptr<CPerson>>& persons) {
  if (bFour)
    sampledata::BuildSampleFourArmySetup(info);
  else
    sampledata::BuildSampleBattleSetup(info);
  // A person's rating tables draw from the random streams when it is made: seeded here, the
  // persons are the same whatever the process ran before (the battle seeds the streams again).
  for (int n = 0; n < RANDOM_STREAM_COUNT; ++n)
    SeedRandomStream(n, static_cast<uint32_t>(info.m_nRandomSeed));
  static const int kHalf[] = {0, 1, 2, 3, 7, 8};
  static const int kOtherHalf[] = {10, 4, 5, 6, 9, 11};
  for (int a = 0; a < (bFour ? 4 : 2); ++a) {
    CArmyInfo& army = info.m_aArmyInfo[a];
    army.m_listGenerals.RemoveAll();
    army.m_apGenerals.clear();
    for (int s = 0; s < ARMY_MAX_DIVISIONS; ++s) army.SetGeneralID(s, -1);
    auto fill = [&](int s, int nSideSlot) {
      const int id = 1000 * (a + 1) + s;
      army.SetGeneralID(s, id);
      army.m_listGenerals.AddTail(id);
      army.SetDivInitBehaviour(s, 128);
      auto person = std::make_unique<CPerson>();
      person->m_nID = id;
      person->SetTroopType(kSideTypes[nSideSlot]);
      person->SetTroopCount(GetMaxTroopsOfUnitType(kSideTypes[nSideSlot]));
      army.m_apGenerals.push_back(person.get());
      persons.push_back(std::move(person));
    };
    if (bFour) {
      // Armies 0 and 2 stand on one side, 1 and 3 on the other (their relations in the record).
      for (int i = 0; i < 6; ++i) fill(kHalf[i], a < 2 ? kHalf[i] : kOtherHalf[i]);
    } else {
      for (int s = 0; s < ARMY_MAX_DIVISIONS; ++s) fill(s, s);
    }
  }
}

// One battle stepped by a child process on request: a byte 'f' runs a frame and answers its
// wall milliseconds; 'q' answers the hash of the digests of every 500th frame and ends.
class CBattleChild {
 public:
  // Fills the battle's set-up; persons it makes for the battle stay alive in the vector.
  using Setup = std::function<void(CBattleInfo&, std::vector<std::unique_ptr<CPerson>>&)>;
  bool Start(const Setup& setup, std::string* pError) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
      *pError = "no pipe";
      return false;
    }
    m_pid = fork();
    if (m_pid < 0) {
      *pError = "no fork";
      return false;
    }
    if (m_pid == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      // _exit: the parent's exit handlers (the sample set's removal) are the parent's alone.
      _exit(Serve(setup, toChild[0], fromChild[1]));
    }
    close(toChild[0]);
    close(fromChild[1]);
    m_nTo = toChild[1];
    m_nFrom = fromChild[0];
    uint8_t ready = 0;
    if (!Receive(&ready, 1) || ready != 1 || !Receive(&m_nUnits, sizeof m_nUnits)) {
      *pError = "the battle was not built";
      return false;
    }
    return true;
  }
  // The units on the field when the battle was built.
  uint64_t Units() const { return m_nUnits; }
  // The wall milliseconds of one frame; negative when the child failed.
  double Frame() {
    double ms = -1;
    return Send('f') && Receive(&ms, sizeof ms) ? ms : -1;
  }
  uint64_t Finish() {
    uint64_t hash = 0;
    if (!Send('q') || !Receive(&hash, sizeof hash)) hash = 0;
    Stop();
    return hash;
  }
  ~CBattleChild() { Stop(); }

 private:
  static int Serve(const Setup& setup, int nIn, int nOut) {
    std::filesystem::current_path(DataDir());
    battlesim::CHeadlessBattle battle;
    std::vector<std::unique_ptr<CPerson>> persons;
    setup(battle.m_Info, persons);
    std::string error;
    const uint8_t built =
        battle.Build(static_cast<uint32_t>(battle.m_Info.m_nRandomSeed), &error) ? 1 : 0;
    if (write(nOut, &built, 1) != 1 || !built) return 1;
    const uint64_t units = battle.m_pBattlefield->m_Units.m_lstUnits.size();
    if (write(nOut, &units, sizeof units) != sizeof units) return 1;
    uint64_t hash = 1469598103934665603ull;
    for (int n = 1;; ++n) {
      char c = 0;
      if (read(nIn, &c, 1) != 1) return 1;
      if (c == 'q') return write(nOut, &hash, sizeof hash) == sizeof hash ? 0 : 1;
      const auto t0 = Clock::now();
      battle.RunFrame();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (n % 500 == 0)
        for (const char d : battle.GetDigest())
          hash = (hash ^ static_cast<uint8_t>(d)) * 1099511628211ull;
      if (write(nOut, &ms, sizeof ms) != sizeof ms) return 1;
    }
  }
  bool Send(char c) { return m_nTo >= 0 && write(m_nTo, &c, 1) == 1; }
  bool Receive(void* p, size_t n) {
    auto* b = static_cast<char*>(p);
    while (n > 0) {
      const ssize_t r = m_nFrom >= 0 ? read(m_nFrom, b, n) : -1;
      if (r <= 0) return false;
      b += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  void Stop() {
    for (int* fd : {&m_nTo, &m_nFrom})
      if (*fd >= 0) close(*fd), *fd = -1;
    if (m_pid > 0) waitpid(m_pid, nullptr, 0), m_pid = -1;
  }
  pid_t m_pid = -1;
  uint64_t m_nUnits = 0;
  int m_nTo = -1, m_nFrom = -1;
};

// Steps two battles a frame each per iteration, in turns with the first alternating, into their
// frames' wall milliseconds, and labels the run with both battles' digest hashes; false (the
// benchmark skipped) when a battle's process failed.
bool StepInTurns(benchmark::State& state, CBattleChild& a, CBattleChild& b,
                 std::vector<double>* pAMs, std::vector<double>* pBMs) {
  bool bAFirst = true;
  for (auto _ : state) {
    double ta = 0, tb = 0;
    if (bAFirst) {
      ta = a.Frame();
      tb = b.Frame();
    } else {
      tb = b.Frame();
      ta = a.Frame();
    }
    bAFirst = !bAFirst;
    if (ta < 0 || tb < 0) {
      state.SkipWithError("a battle's process failed");
      return false;
    }
    pAMs->push_back(ta);
    pBMs->push_back(tb);
  }
  char label[64];
  std::snprintf(label, sizeof label, "digests=%016llx,%016llx",
                static_cast<unsigned long long>(a.Finish()),
                static_cast<unsigned long long>(b.Finish()));
  state.SetLabel(label);
  return true;
}

// The median of the frames' ratios of b's time to a's, times dScale; a frame in which a took no
// time is left out.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b, double dScale) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] > 0) ratios.push_back(dScale * b[i] / a[i]);
  return bench::Median(ratios);
}

void BM_FourVersusTwoArmies(benchmark::State& state) {
  if (DataDir().empty()) {
    state.SkipWithError("the sample data set could not be written");
    return;
  }
  CBattleChild two, four;
  std::string error;
  const auto sameUnits = [](bool bFour) {
    return [bFour](CBattleInfo& info, std::vector<std::unique_ptr<CPerson>>& persons) {
      SameUnitsSetup(info, bFour, persons);
    };
  };
  if (!two.Start(sameUnits(false), &error) || !four.Start(sameUnits(true), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (two.Units() != four.Units()) {
    const std::string why = "the two battles hold different numbers of units: " +
                            std::to_string(two.Units()) + " and " + std::to_string(four.Units());
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["units"] = static_cast<double>(two.Units());
  std::vector<double> twoMs, fourMs;
  if (!StepInTurns(state, two, four, &twoMs, &fourMs)) return;
  state.counters["two_median_ms"] = bench::Median(twoMs);
  state.counters["four_median_ms"] = bench::Median(fourMs);
  state.counters["four_x_two"] = MedianRatio(twoMs, fourMs, 1.0);
}

// The filled-slots battle at two sizes: four armies of 4 general slots each (1,280 units) and of
// all 12 (3,184 units), the same armies on the same field and the same set-up but for the slots
// left empty. Each runs in a process of its own, a frame each in turns with the first
// alternating; `per_unit_growth` is the median of the per-frame ratios of the large battle's
// wall time per unit to the small one's (1 where a unit costs the same in either).
void BM_PerUnitGrowth(benchmark::State& state) {
  if (DataDir().empty()) {
    state.SkipWithError("the sample data set could not be written");
    return;
  }
  const auto slots = [](int nSlots) {
    return [nSlots](CBattleInfo& info, std::vector<std::unique_ptr<CPerson>>&) {
      FilledSlotsSetup(info, nSlots);
    };
  };
  CBattleChild small, large;
  std::string error;
  if (!small.Start(slots(4), &error) || !large.Start(slots(ARMY_MAX_DIVISIONS), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double nSmall = static_cast<double>(small.Units());
  const double nLarge = static_cast<double>(large.Units());
  if (!(nSmall > 0 && nLarge > nSmall)) {
    state.SkipWithError("the large battle holds no more units than the small one");
    return;
  }
  std::vector<double> smallMs, largeMs;
  if (!StepInTurns(state, small, large, &smallMs, &largeMs)) return;
  state.counters["small_units"] = nSmall;
  state.counters["large_units"] = nLarge;
  state.counters["small_us_per_unit"] = 1000.0 * bench::Median(smallMs) / nSmall;
  state.counters["large_us_per_unit"] = 1000.0 * bench::Median(largeMs) / nLarge;
  state.counters["per_unit_growth"] = MedianRatio(smallMs, largeMs, nSmall / nLarge);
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
BENCHMARK(BM_FourVersusTwoArmies)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerUnitGrowth)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
