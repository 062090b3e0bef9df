// Path finding on a campaign-sized map: the grid search corner to corner and between 1,000 random
// pairs, the cost flood, and the shortest-path query on a 1,000-vertex graph. Each grid figure is
// shown beside a plain breadth-first flood of the same grid, measured in the same run; the
// "vs_bfs" counter is the time of one query divided by the time of one such flood.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/path/Graph.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"

namespace {

using Clock = std::chrono::steady_clock;

// 345 x 205 cells of 42 x 28 with byte-weighted costs: plains (2), roads (1), rough ground (5)
// and mountain ridges (255) with passes, laid by a fixed seed.
CPathMapInformation& CampaignMap() {
  static CPathMapInformation* map = [] {
    auto* m = new CPathMapInformation;
    m->Init(14490, 5740, 42, 28, 2, 1, 36, "", 60.0, 60.0);
    std::mt19937 rng(1234);
    for (int x = 0; x < 345; ++x)
      for (int y = 0; y < 205; ++y) m->SetCellCode(CPoint2i(x, y), rng() % 6 == 0 ? 5 : 2);
    for (int ridge = 0; ridge < 40; ++ridge) {
      int x = static_cast<int>(rng() % 345);
      int y = static_cast<int>(rng() % 205);
      const int dx = static_cast<int>(rng() % 3) - 1;
      const int dy = dx == 0 ? 1 : static_cast<int>(rng() % 3) - 1;
      const int length = 20 + static_cast<int>(rng() % 60);
      for (int i = 0; i < length; ++i, x += dx, y += dy)
        if (i % 17 != 8) m->SetCellCode(CPoint2i(x, y), PATHMAP_CODE_BLOCKED_B);
    }
    for (int x = 0; x < 345; ++x) m->SetCellCode(CPoint2i(x, 100), PATHMAP_CODE_CLEAR);
    for (int y = 0; y < 205; ++y) m->SetCellCode(CPoint2i(170, y), PATHMAP_CODE_CLEAR);
    return m;
  }();
  return *map;
}

const CPoint2i kCornerFrom(1, 1);
const CPoint2i kCornerTo(342, 202);

// Cells reached by a plain breadth-first flood over the 8 neighbours.
int BreadthFirstFlood(const CPathMapInformation& map, const CPoint2i& start) {
  const int cols = map.GetColumns();
  const int rows = map.GetRows();
  std::vector<uint8_t> seen(static_cast<size_t>(cols * rows), 0);
  std::deque<int> queue;
  seen[static_cast<size_t>(start.m_nY * cols + start.m_nX)] = 1;
  queue.push_back(start.m_nY * cols + start.m_nX);
  int reached = 0;
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    ++reached;
    const CPoint2i cell(i % cols, i / cols);
    for (int d = 0; d < 8; ++d) {
      const CPoint2i nb = cell + CPathFinder::GetDirectionOffset(d);
      if (!map.IsCellInGrid(nb) || !map.IsCellPassable(nb)) continue;
      const int ni = nb.m_nY * cols + nb.m_nX;
      if (seen[static_cast<size_t>(ni)]) continue;
      seen[static_cast<size_t>(ni)] = 1;
      queue.push_back(ni);
    }
  }
  return reached;
}

// Seconds of one flood: the median of 21 runs, taken once.
double FloodSeconds() {
  static const double seconds = [] {
    std::vector<double> runs;
    for (int i = 0; i < 21; ++i) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(BreadthFirstFlood(CampaignMap(), kCornerFrom));
      runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

void ReportAgainstFlood(benchmark::State& state, Clock::time_point started) {
  const double perQuery = std::chrono::duration<double>(Clock::now() - started).count() /
                          static_cast<double>(state.iterations());
  state.counters["vs_bfs"] = perQuery / FloodSeconds();
}

// 1,000 pairs of passable cell centres.
const std::vector<std::pair<CPoint2i, CPoint2i>>& RandomPairs() {
  static const std::vector<std::pair<CPoint2i, CPoint2i>> pairs = [] {
    std::vector<std::pair<CPoint2i, CPoint2i>> v;
    std::mt19937 rng(99);
    CPathMapInformation& map = CampaignMap();
    auto pick = [&] {
      for (;;) {
        CPoint2i cell(static_cast<int>(rng() % 344), static_cast<int>(rng() % 204));
        if (map.IsCellPassable(cell)) return map.CellCentre(cell);
      }
    };
    while (v.size() < 1000) v.emplace_back(pick(), pick());
    return v;
  }();
  return pairs;
}

void BM_BreadthFirstFlood(benchmark::State& state) {
  const CPathMapInformation& map = CampaignMap();
  int reached = 0;
  for (auto _ : state) reached = BreadthFirstFlood(map, kCornerFrom);
  state.counters["cells"] = reached;
}
BENCHMARK(BM_BreadthFirstFlood)->Unit(benchmark::kMicrosecond);

// A binary-heap A* with the grid search's rules: eight neighbours, a diagonal step only beside a
// free straight neighbour, the map's step costs, the same integer estimate, a closed cell opened
// again when a cheaper route reaches it, the newest entry first among equal f. Answers the
// route's cell count (0 when the goal is not reached within the budget).
int HeapAStar(const CPathMapInformation& map, const CPoint2i& from, const CPoint2i& to,
              int budget) {
  const int cols = map.GetColumns();
  const int rows = map.GetRows();
  const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  std::vector<double> g(cells, std::numeric_limits<double>::infinity());
  std::vector<int32_t> prev(cells, -1);
  struct Entry {
    double f;
    uint64_t seq;
    int cell;
  };
  auto later = [](const Entry& a, const Entry& b) {
    return a.f > b.f || (a.f == b.f && a.seq < b.seq);
  };
  std::vector<Entry> open;
  uint64_t seq = 0;
  const CPoint2i start = map.PointToCell(from);
  const CPoint2i goal = map.PointToCell(to);
  const int first = start.m_nY * cols + start.m_nX;
  g[static_cast<size_t>(first)] = 0.0;
  open.push_back({static_cast<double>(CPathFinder::Heuristic(start, goal)), seq++, first});
  int taken = 0;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const Entry e = open.back();
    open.pop_back();
    const CPoint2i cell(e.cell % cols, e.cell / cols);
    if (e.f != g[static_cast<size_t>(e.cell)] + CPathFinder::Heuristic(cell, goal)) continue;
    if (cell == goal) {
      int count = 0;
      for (int i = e.cell; i >= 0 && i != first; i = prev[static_cast<size_t>(i)]) ++count;
      return count + 1;
    }
    if (++taken > budget) return 0;
    auto passable = [&](int dx, int dy) {
      const CPoint2i c(cell.m_nX + dx, cell.m_nY + dy);
      return map.IsCellInGrid(c) && map.IsCellPassable(c);
    };
    const bool n = passable(0, -1), e2 = passable(1, 0), s2 = passable(0, 1), w = passable(-1, 0);
    const bool usable[8] = {n, passable(1, -1) && (n || e2), e2, passable(1, 1) && (s2 || e2),
                            s2, passable(-1, 1) && (s2 || w), w, passable(-1, -1) && (n || w)};
    for (int d = 0; d < 8; ++d) {
      if (!usable[d]) continue;
      const CPoint2i nb = cell + CPathFinder::GetDirectionOffset(d);
      const size_t ni = static_cast<size_t>(nb.m_nY * cols + nb.m_nX);
      const double ng = g[static_cast<size_t>(e.cell)] + map.GetMoveCost(nb, cell);
      if (!(ng < g[ni])) continue;
      g[ni] = ng;
      prev[ni] = e.cell;
      open.push_back({ng + CPathFinder::Heuristic(nb, goal), seq++, static_cast<int>(ni)});
      std::push_heap(open.begin(), open.end(), later);
    }
  }
  return 0;
}

// Seconds of one heap A* query over the first `queries` random pairs taken in turn (the pairs a
// benchmark of that many iterations used): the median of 5 rounds.
double HeapAStarSeconds(int budget, int64_t queries) {
  const auto& pairs = RandomPairs();
  std::vector<double> runs;
  for (int round = 0; round < 5; ++round) {
    const auto t0 = Clock::now();
    for (int64_t q = 0; q < queries; ++q) {
      const auto& [a, b] = pairs[static_cast<size_t>(q) % pairs.size()];
      benchmark::DoNotOptimize(HeapAStar(CampaignMap(), a, b, budget));
    }
    runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count() /
                   static_cast<double>(queries));
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

void BM_GridHeapAStar(benchmark::State& state) {
  const auto& pairs = RandomPairs();
  size_t next = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[next];
    next = (next + 1) % pairs.size();
    benchmark::DoNotOptimize(
        HeapAStar(CampaignMap(), from, to, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_GridHeapAStar)->Arg(1000)->Arg(345 * 205)->Unit(benchmark::kMicrosecond);

void BM_GridCornerToCorner(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  CPathFinder finder(500);
  FloodSeconds();
  int used = 0;
  const auto started = Clock::now();
  for (auto _ : state) {
    CPt2iList route;
    if (!finder.FindPath(map.CellCentre(kCornerFrom), map.CellCentre(kCornerTo), false, &route,
                         &map, 345 * 205, &used))
      state.SkipWithError("no route corner to corner");
  }
  ReportAgainstFlood(state, started);
  state.counters["nodes"] = used;
}
BENCHMARK(BM_GridCornerToCorner)->Unit(benchmark::kMicrosecond);

// One iteration is one query; the pairs are taken in turn. range(0) is the node budget.
void BM_GridRandomPairs(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  const auto& pairs = RandomPairs();
  CPathFinder finder(500);
  FloodSeconds();
  size_t next = 0;
  int64_t found = 0;
  const auto started = Clock::now();
  for (auto _ : state) {
    const auto& [from, to] = pairs[next];
    next = (next + 1) % pairs.size();
    CPt2iList route;
    found +=
        finder.FindPath(from, to, false, &route, &map, static_cast<int>(state.range(0)), nullptr)
            ? 1
            : 0;
  }
  const double perQuery = std::chrono::duration<double>(Clock::now() - started).count() /
                          static_cast<double>(state.iterations());
  ReportAgainstFlood(state, started);
  state.counters["vs_heap_astar"] =
      perQuery / HeapAStarSeconds(static_cast<int>(state.range(0)), state.iterations());
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridRandomPairs)->Arg(1000)->Arg(345 * 205)->Unit(benchmark::kMicrosecond);

const CPoint2i kFloodCentre(172, 102);

// A plain binary-heap Dijkstra over the same cells and step costs as the cost flood (8
// neighbours, the map's step cost, costs kept in a row-major vector); answers the cells reached.
int HeapDijkstra(const CPathMapInformation& map, const CPoint2i& start) {
  const int cols = map.GetColumns();
  const int rows = map.GetRows();
  const size_t cells = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  std::vector<double> cost(cells, std::numeric_limits<double>::infinity());
  std::vector<int32_t> prev(cells, -1);
  std::vector<uint8_t> done(cells, 0);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const int first = start.m_nY * cols + start.m_nX;
  cost[static_cast<size_t>(first)] = 0.0;
  open.push({0.0, first});
  int reached = 0;
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    if (done[static_cast<size_t>(i)]) continue;
    done[static_cast<size_t>(i)] = 1;
    ++reached;
    const CPoint2i cell(i % cols, i / cols);
    for (int d = 0; d < 8; ++d) {
      const CPoint2i nb = cell + CPathFinder::GetDirectionOffset(d);
      if (!map.IsCellInGrid(nb) || !map.IsCellPassable(nb)) continue;
      const size_t ni = static_cast<size_t>(nb.m_nY * cols + nb.m_nX);
      const double nc = c + map.GetMoveCost(nb, cell);
      if (nc < cost[ni]) {
        cost[ni] = nc;
        prev[ni] = i;
        open.push({nc, static_cast<int>(ni)});
      }
    }
  }
  benchmark::DoNotOptimize(prev.data());
  return reached;
}

// Seconds of one heap Dijkstra from the centre: the median of 21 runs, taken once.
double DijkstraSeconds() {
  static const double seconds = [] {
    std::vector<double> runs;
    for (int i = 0; i < 21; ++i) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(HeapDijkstra(CampaignMap(), kFloodCentre));
      runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

void BM_HeapDijkstra(benchmark::State& state) {
  const CPathMapInformation& map = CampaignMap();
  int reached = 0;
  for (auto _ : state) reached = HeapDijkstra(map, kFloodCentre);
  state.counters["cells"] = reached;
}
BENCHMARK(BM_HeapDijkstra)->Unit(benchmark::kMillisecond);

// The campaign's move-cost flood from the map's centre; "vs_dijkstra" is one flood divided by
// the median heap Dijkstra of the same run.
void BM_CostFlood(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  CPathFinder finder(500);
  FloodSeconds();
  DijkstraSeconds();
  size_t entries = 0;
  const auto started = Clock::now();
  for (auto _ : state) {
    CUIntMap table;
    finder.Search(map.CellCentre(kFloodCentre), 10000000.0, &table, &map, nullptr);
    entries = table.m_mapValues.size();
  }
  const double perFlood = std::chrono::duration<double>(Clock::now() - started).count() /
                          static_cast<double>(state.iterations());
  ReportAgainstFlood(state, started);
  state.counters["vs_dijkstra"] = perFlood / DijkstraSeconds();
  state.counters["cells"] = static_cast<double>(entries);
}
BENCHMARK(BM_CostFlood)->Unit(benchmark::kMillisecond);

// 1,000 vertices on a jittered 40 x 25 lattice, each joined both ways to its right, lower and
// lower-right neighbours by the rounded distance.
CGraph& LatticeGraph() {
  static CGraph* graph = [] {
    auto* g = new CGraph;
    std::mt19937 rng(5);
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 40; ++x)
        g->AddVertex(y * 40 + x + 1, CPoint2i(x * 300 + static_cast<int>(rng() % 120),
                                              y * 200 + static_cast<int>(rng() % 80)));
    auto join = [&](int a, int b) {
      const CPoint2i pa = g->GetVertexPosition(a);
      const CPoint2i pb = g->GetVertexPosition(b);
      const double d = std::hypot(static_cast<double>(pa.m_nX - pb.m_nX),
                                  static_cast<double>(pa.m_nY - pb.m_nY));
      g->AddEdge(a, b, std::floor(d + 0.5), 0.0, true);
    };
    for (int y = 0; y < 25; ++y) {
      for (int x = 0; x < 40; ++x) {
        const int id = y * 40 + x + 1;
        if (x + 1 < 40) join(id, id + 1);
        if (y + 1 < 25) join(id, id + 40);
        if (x + 1 < 40 && y + 1 < 25 && rng() % 2 == 0) join(id, id + 41);
      }
    }
    return g;
  }();
  return *graph;
}

// The lattice graph as plain arrays (ids 1..1000 at indices 0..999), and a binary-heap Dijkstra
// over them that stops when the goal is taken and answers the path's vertex count.
struct PlainGraph {
  std::vector<std::vector<std::pair<int, double>>> edges;
};

const PlainGraph& LatticeArrays() {
  static const PlainGraph plain = [] {
    PlainGraph p;
    const CGraph& graph = LatticeGraph();
    p.edges.resize(1000);
    for (int id = 1; id <= 1000; ++id)
      for (const CGraphEdge* e : graph.GetEdges(id)->m_lstEdges)
        p.edges[static_cast<size_t>(id - 1)].emplace_back(e->m_nTo - 1, e->GetCost());
    return p;
  }();
  return plain;
}

int PlainDijkstra(const PlainGraph& g, int from, int to) {
  const size_t n = g.edges.size();
  std::vector<double> dist(n, std::numeric_limits<double>::infinity());
  std::vector<int> pred(n, -1);
  std::vector<uint8_t> done(n, 0);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  dist[static_cast<size_t>(from)] = 0.0;
  open.push({0.0, from});
  while (!open.empty()) {
    const auto [d, v] = open.top();
    open.pop();
    if (done[static_cast<size_t>(v)]) continue;
    done[static_cast<size_t>(v)] = 1;
    if (v == to) break;
    for (const auto& [w, cost] : g.edges[static_cast<size_t>(v)]) {
      const double c = d + cost;
      if (c < dist[static_cast<size_t>(w)]) {
        dist[static_cast<size_t>(w)] = c;
        pred[static_cast<size_t>(w)] = v;
        open.push({c, w});
      }
    }
  }
  int count = 0;
  for (int v = to; v >= 0 && count <= static_cast<int>(n); v = pred[static_cast<size_t>(v)]) {
    ++count;
    if (v == from) break;
  }
  return count;
}

const std::vector<std::pair<int, int>>& GraphPairs() {
  static const std::vector<std::pair<int, int>> pairs = [] {
    std::mt19937 rng(11);
    std::vector<std::pair<int, int>> v;
    for (int i = 0; i < 1000; ++i)
      v.emplace_back(1 + static_cast<int>(rng() % 1000), 1 + static_cast<int>(rng() % 1000));
    return v;
  }();
  return pairs;
}

// Seconds of one plain Dijkstra query over the 1,000 pairs: the median of 7 rounds, taken once.
double PlainDijkstraSeconds() {
  static const double seconds = [] {
    const PlainGraph& g = LatticeArrays();
    std::vector<double> runs;
    for (int round = 0; round < 7; ++round) {
      const auto t0 = Clock::now();
      for (const auto& [a, b] : GraphPairs()) benchmark::DoNotOptimize(PlainDijkstra(g, a - 1, b - 1));
      runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count() /
                     static_cast<double>(GraphPairs().size()));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

void BM_GraphPlainDijkstra(benchmark::State& state) {
  const PlainGraph& g = LatticeArrays();
  const auto& pairs = GraphPairs();
  size_t next = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[next];
    next = (next + 1) % pairs.size();
    benchmark::DoNotOptimize(PlainDijkstra(g, a - 1, b - 1));
  }
}
BENCHMARK(BM_GraphPlainDijkstra)->Unit(benchmark::kMicrosecond);

// "vs_plain" is one query divided by the plain Dijkstra's median query in the same run.
void BM_GraphShortestPath(benchmark::State& state) {
  const CGraph& graph = LatticeGraph();
  const auto& pairs = GraphPairs();
  PlainDijkstraSeconds();
  size_t next = 0;
  const auto started = Clock::now();
  for (auto _ : state) {
    const auto& [a, b] = pairs[next];
    next = (next + 1) % pairs.size();
    CIntList path;
    if (!graph.GetPath(a, b, path, static_cast<int>(state.range(0))))
      state.SkipWithError("no path");
    benchmark::DoNotOptimize(path.GetCount());
  }
  const double perQuery = std::chrono::duration<double>(Clock::now() - started).count() /
                          static_cast<double>(state.iterations());
  state.counters["vs_plain"] = perQuery / PlainDijkstraSeconds();
}
BENCHMARK(BM_GraphShortestPath)
    ->Arg(GRAPH_PATH_DIJKSTRA)
    ->Arg(GRAPH_PATH_BESTFIRST)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
