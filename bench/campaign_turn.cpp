// Campaign cycles of the sample campaign with every nation under the computer (the nations'
// computer players, the castles' and the calendar's steps of the headless campaign screen, on the
// sample map with its path maps and highways loaded, as dravolen-campaign plays it), timed by the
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

#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/SampleData.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "campaignturn/WrldMapLoader.h"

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

// A headless campaign screen playing the file's campaign on the loaded map, every nation under
// the computer.
struct Screen {
  CDDModeWrld world{new CWorldInfo};
  bool Load() {
    world.LoadCampaignFromPath(CampaignFile().c_str());
    if (!world.m_pCampaignData) return false;
    world.GetMapLoader().LoadMapData();
    world.m_turn.m_bAllNationsByComputer = true;
    world.m_turn.m_bAutoPlay = true;
    for (CNation* n : world.m_pCampaignData->m_nationList.m_lstNations) n->m_bAIControlled = true;
    for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 1542);
    return true;
  }
  ~Screen() {
    world.Release();
    delete world.m_pInterModeData;
    world.m_pInterModeData = nullptr;
  }
};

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
  Screen play, yardstick;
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
    auto cycle = [&] { return WallMicroseconds([&] { play.world.m_turn.RunCampaignCycle(); }); };
    auto load = [&] {
      return WallMicroseconds([&] { yardstick.world.LoadCampaignFromPath(CampaignFile().c_str()); });
    };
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
  if (!yardstick.world.m_pCampaignData) {
    state.SkipWithError("the yardstick's campaign was not loaded");
    return;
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
