// The campaign map's highway caches on the sample map. Building the land nearby-vertex table is
// timed in turns with a fair peer: a plain multi-source Dijkstra from the highway vertices' cells
// over a flat copy of the same grid and step costs ("vs_multisource_dijkstra", our time over the
// peer's). Reading the land graph and table caches is timed in turns with reading the same
// files' bytes ("vs_read_bytes"). Both are timed in the thread's processor time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathMapInformation.h"
#include "sampledata/WorldMapFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/WrldMapLoader.h"

namespace {

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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

// The peer: every highway vertex's cell a source at cost 0; a cell takes the vertex whose flood
// reaches it first, over the same step costs, on a flat bordered copy of the grid.
class MultiSourceDijkstra {
 public:
  explicit MultiSourceDijkstra(const CPathMapInformation& map)
      : m_cols(map.GetColumns()), m_rows(map.GetRows()), m_stride(m_cols + 2) {
    const size_t cells = static_cast<size_t>(m_stride) * static_cast<size_t>(m_rows + 2);
    m_code.assign(cells, 0);
    m_open.assign(cells, 0);
    for (int y = 0; y < m_rows; ++y)
      for (int x = 0; x < m_cols; ++x) {
        const size_t i = Index(x, y);
        m_code[i] = map.GetCellCode(CPoint2i(x, y));
        m_open[i] = map.IsCellPassable(CPoint2i(x, y)) ? 1 : 0;
      }
    for (int s = 0; s < 511; ++s) {
      const uint8_t half = static_cast<uint8_t>(s / 2);
      m_straight[s] = map.StepCost(half, half, false);
      m_diagonal[s] = map.StepCost(half, half, true);
    }
    const int offsets[8] = {-m_stride, -m_stride + 1, 1,  m_stride + 1,
                            m_stride,  m_stride - 1,  -1, -m_stride - 1};
    std::copy(offsets, offsets + 8, m_offset);
    for (const auto& [id, pt] : map.m_Graph.m_mapPositions) {
      const CPoint2i cell = map.PointToCell(pt);
      if (map.IsCellInGrid(cell))
        m_sources.emplace_back(static_cast<int>(Index(cell.m_nX, cell.m_nY)), id);
    }
    m_cost.assign(cells, 0.0);
    m_owner.assign(cells, 0xFFFF);
  }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y + 1) * static_cast<size_t>(m_stride) + static_cast<size_t>(x + 1);
  }
  int Flood() {
    std::fill(m_owner.begin(), m_owner.end(), 0xFFFF);
    std::fill(m_cost.begin(), m_cost.end(), 1e300);
    m_heap.clear();
    for (const auto& [i, id] : m_sources) {
      m_cost[static_cast<size_t>(i)] = 0.0;
      m_owner[static_cast<size_t>(i)] = static_cast<uint16_t>(id);
      m_heap.push_back({0.0, i});
    }
    std::make_heap(m_heap.begin(), m_heap.end(), std::greater<>());
    int settled = 0;
    while (!m_heap.empty()) {
      std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<>());
      const auto [c, i] = m_heap.back();
      m_heap.pop_back();
      if (c != m_cost[static_cast<size_t>(i)]) continue;
      ++settled;
      const int here = m_code[static_cast<size_t>(i)];
      for (int d = 0; d < 8; ++d) {
        const int ni = i + m_offset[d];
        if (!m_open[static_cast<size_t>(ni)]) continue;
        const int sum = here + m_code[static_cast<size_t>(ni)];
        const double nc = c + ((d & 1) ? m_diagonal[sum] : m_straight[sum]);
        if (!(nc < m_cost[static_cast<size_t>(ni)])) continue;
        m_cost[static_cast<size_t>(ni)] = nc;
        m_owner[static_cast<size_t>(ni)] = m_owner[static_cast<size_t>(i)];
        m_heap.push_back({nc, ni});
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<>());
      }
    }
    benchmark::DoNotOptimize(m_owner.data());
    return settled;
  }

 private:
  int m_cols, m_rows, m_stride;
  std::vector<uint8_t> m_code, m_open;
  double m_straight[511] = {}, m_diagonal[511] = {};
  int m_offset[8] = {};
  std::vector<std::pair<int, int>> m_sources;
  std::vector<double> m_cost;
  std::vector<uint16_t> m_owner;
  std::vector<std::pair<double, int>> m_heap;
};

void BM_NearbyVertexTableBuild(benchmark::State& state) {
  SampleMap& map = Map();
  CPathMapInformation& land = map.campaign->m_landPathMap;
  MultiSourceDijkstra peer(land);
  double ours = 0, flat = 0;
  int settled = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    map.loader->BuildVertexTable(land, true);
    const double t = ThreadSeconds() - t0;
    ours += t;
    t0 = ThreadSeconds();
    settled = peer.Flood();
    flat += ThreadSeconds() - t0;
    state.SetIterationTime(t);
  }
  state.counters["vs_multisource_dijkstra"] = ours / flat;
  state.counters["vertices"] = land.m_Graph.GetVertexCount();
  state.counters["peer_cells"] = settled;
}
BENCHMARK(BM_NearbyVertexTableBuild)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The bytes of a data file, read whole into a buffer kept between reads.
size_t ReadBytes(int32_t id, std::vector<char>& buffer) {
  CFileStream fs;
  if (!FILE_Open(fs, id, "rb")) return 0;
  buffer.resize(fs.GetSize());
  if (!buffer.empty() && !fs.Read(buffer.data(), buffer.size())) return 0;
  return buffer.size();
}

void BM_HighwayCacheRead(benchmark::State& state) {
  SampleMap& map = Map();
  CPathMapInformation& land = map.campaign->m_landPathMap;
  std::vector<char> buffer;
  double ours = 0, bytes = 0;
  size_t total = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    const bool ok =
        map.loader->ReadHighwayGraph(land, true) && map.loader->ReadVertexTable(land, true);
    const double t = ThreadSeconds() - t0;
    if (!ok) state.SkipWithError("the caches were not read");
    ours += t;
    t0 = ThreadSeconds();
    total =
        ReadBytes(WRLD_FILE_GRAPH_LAND, buffer) + ReadBytes(WRLD_FILE_VERTEX_TABLE_LAND, buffer);
    bytes += ThreadSeconds() - t0;
    state.SetIterationTime(t);
  }
  state.counters["vs_read_bytes"] = ours / bytes;
  state.counters["file_bytes"] = static_cast<double>(total);
}
BENCHMARK(BM_HighwayCacheRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
