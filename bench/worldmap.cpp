// The campaign map's highway caches on the sample map, timed by the wall clock. Building the
// land nearby-vertex table ("vs_searching_each") is compared with a yardstick, not a peer: the
// same table made as it is defined, the path finder run for every candidate of every cell (what
// the loader did before). Both give the same table, and the run checks it. Reading the land
// graph and table caches ("vs_read_bytes") is compared with reading the same files' bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/path/NearbyVertexChooser.h"
#include "foundation/path/PathMapInformation.h"
#include "sampledata/WorldMapFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "campaignturn/WrldMapLoader.h"
#include "Turns.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The sample map's pictures in a scratch working folder, its path maps loaded and the land
// highway caches built once.
struct SampleMap {
  std::unique_ptr<CCampaignData> campaign = std::make_unique<CCampaignData>(0);
  std::unique_ptr<CWrldMapLoader> loader;
  SampleMap() {
    g_nLogThreshold = LOG_QUIET;
    GAME_SetBuildGameFlags();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "dravolen-bench-worldmap";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    std::string error;
    if (!sampledata::WriteWorldMapPictures(".", &error)) std::abort();
    campaign->InitPathMaps();
    loader = std::make_unique<CWrldMapLoader>(campaign.get());
    if (FAILED(loader->InitPathFinderData())) std::abort();
    loader->InitHighwayGraph(true);
  }
};

SampleMap& Map() {
  static SampleMap* map = new SampleMap;
  return *map;
}

// The yardstick: the table made as it is defined, every candidate of every cell searched
// (the builder's own loop before it learnt to skip the searches that cannot win).
void TableBySearchingEach(CWrldMapLoader& loader, CPathMapInformation& map,
                          std::vector<uint16_t>& table) {
  const int cells = map.GetColumns() * map.GetRows();
  table.assign(static_cast<size_t>(cells), 0xFFFF);
  for (int c = 0; c < cells; ++c) {
    const int32_t v = CNearbyVertexChooser::ChooseBySearchingEach(
        map, c, loader.m_pathFinder, 5, WRLD_HIGHWAY_RADIUS, WRLD_HIGHWAY_SEARCH_LIMIT);
    if (v >= 0) table[static_cast<size_t>(c)] = static_cast<uint16_t>(v);
  }
}

using bench::Median;

// The whole land table as the loader builds it (progress lines, the result picture and the
// cache file included) against the yardstick, which only computes the entries: the two take
// turns, each run in the other order than the last, and the ratio is the median of the runs'
// ratios. Each run checks that both give the same table.
void BM_NearbyVertexTableBuild(benchmark::State& state) {
  SampleMap& map = Map();
  CPathMapInformation& land = map.campaign->m_landPathMap;
  std::vector<uint16_t> yardstick;
  std::vector<double> ratios;
  bool same = true;
  int run = 0;
  for (auto _ : state) {
    double ours = 0, each = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t0 = Clock::now();
      if ((turn + run) % 2 == 0) {
        map.loader->BuildVertexTable(land, true);
        ours = Seconds(Clock::now() - t0);
      } else {
        TableBySearchingEach(*map.loader, land, yardstick);
        each = Seconds(Clock::now() - t0);
      }
    }
    ++run;
    same = same && yardstick == land.m_NearbyVertices.m_pIndices;
    ratios.push_back(ours / each);
    state.SetIterationTime(ours);
  }
  if (!same) state.SkipWithError("the two tables differ");
  state.counters["vs_searching_each"] = Median(ratios);
  state.counters["vertices"] = land.m_Graph.GetVertexCount();
}
BENCHMARK(BM_NearbyVertexTableBuild)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The bytes of a cache file as the loader finds it (the player's copy first), read whole into a
// buffer kept between reads.
size_t ReadBytes(int32_t id, std::vector<char>& buffer) {
  CFileStream fs;
  if (!FILE_OpenPlayerCopyFirst(fs, id)) return 0;
  buffer.resize(fs.GetSize());
  if (!buffer.empty() && !fs.Read(buffer.data(), buffer.size())) return 0;
  return buffer.size();
}

// Reading the land graph and table caches against reading the same files' bytes, in turns
// (each run in the other order than the last), the median of the runs' ratios. Each run checks
// that the table read holds the entries the file's bytes give.
void BM_HighwayCacheRead(benchmark::State& state) {
  SampleMap& map = Map();
  CPathMapInformation& land = map.campaign->m_landPathMap;
  std::vector<char> graphBytes, tableBytes;
  std::vector<double> ratios;
  bool same = true;
  int run = 0;
  for (auto _ : state) {
    double ours = 0, bytes = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t0 = Clock::now();
      if ((turn + run) % 2 == 0) {
        if (!map.loader->ReadHighwayGraph(land, true) || !map.loader->ReadVertexTable(land, true))
          state.SkipWithError("the caches were not read");
        ours = Seconds(Clock::now() - t0);
      } else {
        ReadBytes(WRLD_FILE_GRAPH_LAND, graphBytes);
        ReadBytes(WRLD_FILE_VERTEX_TABLE_LAND, tableBytes);
        bytes = Seconds(Clock::now() - t0);
      }
    }
    ++run;
    // The table file: version, presence byte, count, then the entries.
    const std::vector<uint16_t>& entries = land.m_NearbyVertices.m_pIndices;
    same = same && tableBytes.size() == 9 + 2 * entries.size() &&
           std::memcmp(tableBytes.data() + 9, entries.data(), 2 * entries.size()) == 0;
    ratios.push_back(ours / bytes);
    state.SetIterationTime(ours);
  }
  if (!same) state.SkipWithError("the table read differs from its file");
  state.counters["vs_read_bytes"] = Median(ratios);
  state.counters["file_bytes"] = static_cast<double>(graphBytes.size() + tableBytes.size());
}
BENCHMARK(BM_HighwayCacheRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
