// Campaign cycles of the sample campaign with every nation under the computer (the nations'
// computer players, the castles' and the calendar's steps of the campaign turn with the headless
// host, on the sample map with its path maps and highways loaded, as dravolen-campaign plays it,
// the player's questions answered yes), timed by the
// wall clock: the time a player waits after ending a turn, before the screen animates the
// armies' moves. No other program plays this game's campaign, so there is no peer. The figures
// are the cycle's own, the median, 99th percentile and maximum ("cycle_median_us",
// "cycle_p99_us", "cycle_max_us"), and the median as display periods of 16.7 ms
// ("cycle_periods", the frames the screen would stand still if it waited for the cycle). Beside
// them, in turns with the first alternating, stands a yardstick, not a rival: loading the same
// campaign from its campaign list file, the other pass over the whole campaign the screen makes
// ("load_median_us", "x_load_yardstick": the median of the turns' ratios, cycle over load). The
// campaign is loaded afresh (untimed) every 48 cycles so that every run plays the same four years.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <memory>

#include "campaign/CampaignData.h"
#include "campaign/CampaignEntry.h"
#include "campaign/CampaignSave.h"
#include "campaignsim/HeadlessCampaignHost.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/WrldMapLoader.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "shell/GameFlags.h"

namespace {

constexpr double kDisplayPeriodUs = 1e6 / 60.0;

template <class Work>
double WallMicroseconds(Work&& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The scratch folder, removed when the program ends (at namespace scope so that it outlives the
// exit handler).
std::filesystem::path g_scratchDir;

// The sample data set in the scratch folder, which becomes the working folder (the map data is
// read from there), and the sample campaign in it as a campaign list file.
const std::string& CampaignFile() {
  static const std::string path = [] {
    g_nLogThreshold = LOG_QUIET;
    GAME_SetBuildGameFlags();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("dravolen-bench-campaign-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    g_scratchDir = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(g_scratchDir, ec);
    });
    std::string error;
    if (!sampledata::WriteSampleData(dir.string(), &error) ||
        !sampledata::WriteSampleCampaignList(dir.string(), "sample.ste", &error))
      return std::string();
    std::filesystem::current_path(dir);
    return (dir / "sample.ste").string();
  }();
  return path;
}

// The file's campaign played as dravolen-campaign plays it: the campaign turn with the headless
// host, on the loaded map, every nation under the computer and the player's questions answered
// yes after the cycle that asked them.
struct Player {
  CCampaignData* pCampaign = nullptr;
  std::unique_ptr<CCampaignTurn> pTurn;
  std::unique_ptr<campaignsim::CHeadlessCampaignHost> pHost;
  bool Load() {
    LetGo();
    (void)CAMPAIGN_ReadCampaignFile(CampaignFile().c_str(), -1, &pCampaign);
    if (!pCampaign) return false;
    pTurn = std::make_unique<CCampaignTurn>(pCampaign);
    pHost = std::make_unique<campaignsim::CHeadlessCampaignHost>(*pTurn);
    CAMPAIGN_TakeUp(*pCampaign, pHost.get());
    pTurn->SetHooks(pHost.get());
    CWrldMapLoader(pCampaign).LoadMapData();
    pTurn->SetAllNationsByComputer(true);
    pTurn->m_bAutoPlay = true;
    pTurn->m_bPlayerAnswers = true;
    for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 1542);
    return true;
  }
  void Cycle() {
    pTurn->RunCampaignCycle();
    for (size_t k = 0; k < pHost->m_questions.size(); ++k) {
      SCampaignAnswer yes;
      yes.bYes = true;
      yes.nOption = 1;
      pTurn->AnswerQuestion(pHost->m_questions[k], yes);
    }
    pHost->m_questions.clear();
  }
  void LetGo() {
    if (!pCampaign) return;
    CAMPAIGN_LetGo(*pCampaign, pHost.get());
    pTurn.reset();
    pHost.reset();
    delete pCampaign;
    pCampaign = nullptr;
  }
  ~Player() { LetGo(); }
};

// The yardstick: the same campaign file read again.
double LoadOnce() {
  CCampaignData* pLoaded = nullptr;
  const double d = WallMicroseconds([&] { (void)CAMPAIGN_ReadCampaignFile(CampaignFile().c_str(), -1, &pLoaded); });
  delete pLoaded;
  return d;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void BM_CampaignCycle(benchmark::State& state) {
  if (CampaignFile().empty()) {
    state.SkipWithError("the sample campaign could not be written");
    return;
  }
  Player play;
  if (!play.Load()) {
    state.SkipWithError("the sample campaign could not be loaded");
    return;
  }
  std::vector<double> cycles, loads, ratios;
  int nCycle = 0;
  bool cycleFirst = true;
  for (auto _ : state) {
    if (++nCycle % 48 == 0 && !play.Load()) {
      state.SkipWithError("the sample campaign could not be loaded again");
      return;
    }
    auto cycle = [&] { return WallMicroseconds([&] { play.Cycle(); }); };
    auto load = [&] { return LoadOnce(); };
    double c = 0, l = 0;
    if (cycleFirst) {
      c = cycle();
      l = load();
    } else {
      l = load();
      c = cycle();
    }
    cycleFirst = !cycleFirst;
    cycles.push_back(c);
    loads.push_back(l);
    ratios.push_back(c / l);
    state.SetIterationTime(c * 1e-6);
  }
  const double median = Percentile(cycles, 0.5);
  state.counters["cycle_median_us"] = median;
  state.counters["cycle_p99_us"] = Percentile(cycles, 0.99);
  state.counters["cycle_max_us"] = cycles.empty() ? 0 : *std::max_element(cycles.begin(), cycles.end());
  state.counters["cycle_periods"] = median / kDisplayPeriodUs;
  state.counters["load_median_us"] = Percentile(loads, 0.5);
  state.counters["x_load_yardstick"] = Percentile(ratios, 0.5);
}
BENCHMARK(BM_CampaignCycle)->UseManualTime()->Iterations(480)->Unit(benchmark::kMicrosecond);

}  // namespace
