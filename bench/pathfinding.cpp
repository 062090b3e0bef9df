// Path finding on a campaign-sized map: the grid search corner to corner and between 1,000 random
// pairs, the cost flood, and the shortest-path query on a 1,000-vertex graph. The grid search and
// the flood are each timed in turns with a fair peer in the same run: a binary-heap A* and a
// Dijkstra over a flat copy of the grid, with their arrays kept between queries, reporting
// "vs_flat_astar" and "vs_flat_dijkstra" (our time over the peer's). The corner-to-corner
// search is also shown beside a plain breadth-first flood ("vs_bfs").
#include <benchmark/benchmark.h>
#include <time.h>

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

// The map as a plain implementation would hold it for its own searches: the codes row after row
// with a blocked border of one cell (no bounds tests), the passable cells as bytes, and the step
// costs by the sum of the two codes (the map's own costs, read once).
struct FlatGrid {
  int cols = 0, rows = 0, stride = 0;
  std::vector<uint8_t> code, open;
  double straight[511] = {}, diagonal[511] = {};
  int offset[8] = {};
  int Index(const CPoint2i& c) const { return (c.m_nY + 1) * stride + c.m_nX + 1; }
};

const FlatGrid& CampaignFlatGrid() {
  static const FlatGrid grid = [] {
    const CPathMapInformation& map = CampaignMap();
    FlatGrid f;
    f.cols = map.GetColumns();
    f.rows = map.GetRows();
    f.stride = f.cols + 2;
    const size_t n = static_cast<size_t>(f.stride) * static_cast<size_t>(f.rows + 2);
    f.code.assign(n, PATHMAP_CODE_BLOCKED_B);
    f.open.assign(n, 0);
    for (int y = 0; y < f.rows; ++y)
      for (int x = 0; x < f.cols; ++x) {
        const CPoint2i c(x, y);
        const size_t i = static_cast<size_t>(f.Index(c));
        f.code[i] = map.GetCellCode(c);
        f.open[i] = map.IsCellPassable(c) ? 1 : 0;
      }
    for (int sum = 0; sum < 511; ++sum) {
      const uint8_t a = static_cast<uint8_t>(std::min(sum, 255));
      const uint8_t b = static_cast<uint8_t>(sum - a);
      f.straight[sum] = map.StepCost(a, b, false);
      f.diagonal[sum] = map.StepCost(a, b, true);
    }
    for (int d = 0; d < 8; ++d) {
      const CPoint2i o = CPathFinder::GetDirectionOffset(d);
      f.offset[d] = o.m_nY * f.stride + o.m_nX;
    }
    return f;
  }();
  return grid;
}

// The grid search's estimate, inlined.
inline int Octile(int ax, int ay, int bx, int by) {
  const int dx = std::abs(ax - bx), dy = std::abs(ay - by);
  return 3 * std::min(dx, dy) + 2 * (std::max(dx, dy) - std::min(dx, dy));
}

// A binary-heap A* over the flat grid with the grid search's rules: eight neighbours, a diagonal
// step only beside a free straight neighbour, the map's step costs, the same integer estimate, a
// closed cell opened again when a cheaper route reaches it, the newest entry first among equal f.
// Its arrays stay allocated between queries and are reset by a query stamp, not refilled. Answers
// the route's cell count (0 when the goal is not reached within the budget).
class FlatAStar {
 public:
  int Find(const FlatGrid& grid, const CPoint2i& from, const CPoint2i& to, int budget) {
    const size_t cells = grid.code.size();
    if (m_g.size() != cells) {
      m_g.assign(cells, 0.0);
      m_prev.assign(cells, -1);
      m_stamp.assign(cells, 0);
    }
    if (++m_nStamp == 0) {
      std::fill(m_stamp.begin(), m_stamp.end(), 0);
      m_nStamp = 1;
    }
    const CPathMapInformation& map = CampaignMap();
    const CPoint2i start = map.PointToCell(from);
    const CPoint2i goal = map.PointToCell(to);
    const int first = grid.Index(start), target = grid.Index(goal);
    m_open.clear();
    uint32_t seq = 0;
    Reach(first, 0.0, -1);
    m_open.push_back({static_cast<double>(Octile(start.m_nX, start.m_nY, goal.m_nX, goal.m_nY)),
                      seq++, first});
    int taken = 0;
    while (!m_open.empty()) {
      std::pop_heap(m_open.begin(), m_open.end(), Later);
      const Entry e = m_open.back();
      m_open.pop_back();
      const int x = e.cell % grid.stride - 1, y = e.cell / grid.stride - 1;
      const double g = m_g[static_cast<size_t>(e.cell)];
      if (e.f != g + Octile(x, y, goal.m_nX, goal.m_nY)) continue;
      if (e.cell == target) {
        int count = 0;
        for (int i = e.cell; i >= 0 && i != first; i = m_prev[static_cast<size_t>(i)]) ++count;
        return count + 1;
      }
      if (++taken > budget) return 0;
      const uint8_t* open = grid.open.data() + e.cell;
      const bool n = open[grid.offset[0]], e2 = open[grid.offset[2]], s2 = open[grid.offset[4]],
                 w = open[grid.offset[6]];
      const bool usable[8] = {n, open[grid.offset[1]] && (n || e2), e2,
                              open[grid.offset[3]] && (s2 || e2), s2,
                              open[grid.offset[5]] && (s2 || w), w,
                              open[grid.offset[7]] && (n || w)};
      const int here = grid.code[static_cast<size_t>(e.cell)];
      for (int d = 0; d < 8; ++d) {
        if (!usable[d]) continue;
        const int ni = e.cell + grid.offset[d];
        const int sum = here + grid.code[static_cast<size_t>(ni)];
        const double ng = g + ((d & 1) ? grid.diagonal[sum] : grid.straight[sum]);
        if (m_stamp[static_cast<size_t>(ni)] == m_nStamp && !(ng < m_g[static_cast<size_t>(ni)]))
          continue;
        Reach(ni, ng, e.cell);
        const int nx = ni % grid.stride - 1, ny = ni / grid.stride - 1;
        m_open.push_back({ng + Octile(nx, ny, goal.m_nX, goal.m_nY), seq++, ni});
        std::push_heap(m_open.begin(), m_open.end(), Later);
      }
    }
    return 0;
  }

 private:
  struct Entry {
    double f;
    uint32_t seq;
    int cell;
  };
  static bool Later(const Entry& a, const Entry& b) {
    return a.f > b.f || (a.f == b.f && a.seq < b.seq);
  }
  void Reach(int cell, double g, int prev) {
    m_stamp[static_cast<size_t>(cell)] = m_nStamp;
    m_g[static_cast<size_t>(cell)] = g;
    m_prev[static_cast<size_t>(cell)] = prev;
  }
  std::vector<double> m_g;
  std::vector<int32_t> m_prev;
  std::vector<uint32_t> m_stamp;
  uint32_t m_nStamp = 0;
  std::vector<Entry> m_open;
};

void BM_GridFlatAStar(benchmark::State& state) {
  const FlatGrid& grid = CampaignFlatGrid();
  const auto& pairs = RandomPairs();
  FlatAStar search;
  size_t next = 0;
  for (auto _ : state) {
    const auto& [from, to] = pairs[next];
    next = (next + 1) % pairs.size();
    benchmark::DoNotOptimize(search.Find(grid, from, to, static_cast<int>(state.range(0))));
  }
}
BENCHMARK(BM_GridFlatAStar)->Arg(1000)->Arg(345 * 205)->Unit(benchmark::kMicrosecond);

// The turns are timed in the thread's processor time: both searches run on this thread alone,
// and other work on a busy machine disturbs it far less than the wall clock.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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

// One iteration is one query of the grid search and the same query of the flat A*, timed in
// turns; the pairs are taken in turn. range(0) is the node budget. The benchmark's time is the
// grid search's processor time; "vs_flat_astar" is its time divided by the flat A*'s over the
// same queries. The two count their budgets alike (cells taken from the open set), but the
// grid search reorders an improved open cell differently, so a tight budget may end the two
// apart ("mismatched"): the full budget is the like-for-like figure.
void BM_GridRandomPairs(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  const FlatGrid& grid = CampaignFlatGrid();
  const auto& pairs = RandomPairs();
  CPathFinder finder(500);
  FlatAStar peer;
  const int budget = static_cast<int>(state.range(0));
  size_t next = 0;
  int64_t found = 0, mismatched = 0;
  double ours = 0, flat = 0;
  CPt2iList route;
  for (auto _ : state) {
    const auto& [from, to] = pairs[next];
    next = (next + 1) % pairs.size();
    route.RemoveAll();
    double t0 = ThreadSeconds();
    const bool ok = finder.FindPath(from, to, false, &route, &map, budget, nullptr);
    const double t = ThreadSeconds() - t0;
    ours += t;
    t0 = ThreadSeconds();
    const int cells = peer.Find(grid, from, to, budget);
    flat += ThreadSeconds() - t0;
    state.SetIterationTime(t);
    found += ok ? 1 : 0;
    mismatched += ok != (cells > 0) ? 1 : 0;
  }
  state.counters["vs_flat_astar"] = ours / flat;
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  // Queries that one search answered and the other did not (the budgets count alike).
  state.counters["mismatched"] = static_cast<double>(mismatched);
}
BENCHMARK(BM_GridRandomPairs)
    ->Arg(1000)
    ->Arg(345 * 205)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

const CPoint2i kFloodCentre(172, 102);

// A binary-heap Dijkstra over the flat grid with the cost flood's steps (8 neighbours, the map's
// step cost), its arrays kept between floods and reset by a stamp; answers the cells reached.
class FlatDijkstra {
 public:
  int Flood(const FlatGrid& grid, const CPoint2i& start) {
    const size_t cells = grid.code.size();
    if (m_cost.size() != cells) {
      m_cost.assign(cells, 0.0);
      m_prev.assign(cells, -1);
      m_stamp.assign(cells, 0);
    }
    // Stamp 2k-1 marks a cell reached in flood k, 2k a cell done.
    m_nStamp += 2;
    if (m_nStamp < 2) {
      std::fill(m_stamp.begin(), m_stamp.end(), 0);
      m_nStamp = 2;
    }
    const uint32_t reachedMark = m_nStamp - 1, doneMark = m_nStamp;
    const int first = grid.Index(start);
    m_cost[static_cast<size_t>(first)] = 0.0;
    m_stamp[static_cast<size_t>(first)] = reachedMark;
    m_open.clear();
    m_open.push_back({0.0, first});
    int reached = 0;
    while (!m_open.empty()) {
      std::pop_heap(m_open.begin(), m_open.end(), std::greater<>());
      const auto [c, i] = m_open.back();
      m_open.pop_back();
      if (m_stamp[static_cast<size_t>(i)] == doneMark) continue;
      m_stamp[static_cast<size_t>(i)] = doneMark;
      ++reached;
      const int here = grid.code[static_cast<size_t>(i)];
      for (int d = 0; d < 8; ++d) {
        const int ni = i + grid.offset[d];
        if (!grid.open[static_cast<size_t>(ni)]) continue;
        const uint32_t mark = m_stamp[static_cast<size_t>(ni)];
        if (mark == doneMark) continue;
        const int sum = here + grid.code[static_cast<size_t>(ni)];
        const double nc = c + ((d & 1) ? grid.diagonal[sum] : grid.straight[sum]);
        if (mark == reachedMark && !(nc < m_cost[static_cast<size_t>(ni)])) continue;
        m_stamp[static_cast<size_t>(ni)] = reachedMark;
        m_cost[static_cast<size_t>(ni)] = nc;
        m_prev[static_cast<size_t>(ni)] = i;
        m_open.push_back({nc, ni});
        std::push_heap(m_open.begin(), m_open.end(), std::greater<>());
      }
    }
    benchmark::DoNotOptimize(m_prev.data());
    return reached;
  }

 private:
  std::vector<double> m_cost;
  std::vector<int32_t> m_prev;
  std::vector<uint32_t> m_stamp;
  uint32_t m_nStamp = 0;
  std::vector<std::pair<double, int>> m_open;
};

void BM_FlatDijkstra(benchmark::State& state) {
  const FlatGrid& grid = CampaignFlatGrid();
  FlatDijkstra peer;
  int reached = 0;
  for (auto _ : state) reached = peer.Flood(grid, kFloodCentre);
  state.counters["cells"] = reached;
}
BENCHMARK(BM_FlatDijkstra)->Unit(benchmark::kMillisecond);

// The campaign's move-cost flood from the map's centre and the flat Dijkstra from the same cell,
// timed in turns (processor time); the benchmark's time is the flood's, "vs_flat_dijkstra" is
// its time divided by the flat Dijkstra's.
void BM_CostFlood(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  const FlatGrid& grid = CampaignFlatGrid();
  CPathFinder finder(500);
  FlatDijkstra peer;
  size_t entries = 0;
  int reached = 0;
  double ours = 0, flat = 0;
  for (auto _ : state) {
    CUIntMap table;
    double t0 = ThreadSeconds();
    finder.Search(map.CellCentre(kFloodCentre), 10000000.0, &table, &map, nullptr);
    const double t = ThreadSeconds() - t0;
    ours += t;
    t0 = ThreadSeconds();
    reached = peer.Flood(grid, kFloodCentre);
    flat += ThreadSeconds() - t0;
    state.SetIterationTime(t);
    entries = table.m_mapValues.size();
  }
  state.counters["vs_flat_dijkstra"] = ours / flat;
  state.counters["cells"] = static_cast<double>(entries);
  state.counters["flat_cells"] = reached;
}
BENCHMARK(BM_CostFlood)->UseManualTime()->Unit(benchmark::kMillisecond);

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
