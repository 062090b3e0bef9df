// Campaign cycles of the sample campaign with every nation under the computer (the nations'
// computer players, the castles' and the calendar's steps of the headless campaign screen, on the
// sample map with its path maps and highways loaded, as dravolen-campaign plays it), timed in
// turns with its fair peer: loading the same campaign from its campaign list file, the other
// whole-campaign pass the screen makes. Counters: the median, 99th percentile and maximum
// processor time of one cycle ("cycle_median_us", "cycle_p99_us", "cycle_max_us"), the median
// load ("load_median_us") and "vs_load", the cycle's median over the load's. The campaign is
// loaded afresh (untimed) every 48 cycles so that every run plays the same four years.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
#include "worldmap/WrldMapLoader.h"

namespace {

double ThreadMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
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
    world.m_bAllNationsByComputer = true;
    world.m_bAutoPlay = true;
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
  Screen play, peer;
  if (!play.Load()) {
    state.SkipWithError("the sample campaign could not be loaded");
    return;
  }
  std::vector<double> cycles, loads;
  int nCycle = 0;
  for (auto _ : state) {
    if (++nCycle % 48 == 0 && !play.Load()) {
      state.SkipWithError("the sample campaign could not be loaded again");
      return;
    }
    double t0 = ThreadMicroseconds();
    play.world.RunCampaignCycle();
    const double t = ThreadMicroseconds() - t0;
    cycles.push_back(t);
    t0 = ThreadMicroseconds();
    peer.world.LoadCampaignFromPath(CampaignFile().c_str());
    loads.push_back(ThreadMicroseconds() - t0);
    state.SetIterationTime(t * 1e-6);
  }
  const double load = Percentile(loads, 0.5);
  state.counters["cycle_median_us"] = Percentile(cycles, 0.5);
  state.counters["cycle_p99_us"] = Percentile(cycles, 0.99);
  state.counters["cycle_max_us"] = cycles.empty() ? 0 : *std::max_element(cycles.begin(), cycles.end());
  state.counters["load_median_us"] = load;
  state.counters["vs_load"] = load > 0 ? Percentile(cycles, 0.5) / load : 0;
}
BENCHMARK(BM_CampaignCycle)->UseManualTime()->Iterations(480)->Unit(benchmark::kMicrosecond);

}  // namespace
