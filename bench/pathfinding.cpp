// Path finding on a campaign-sized map: the grid search corner to corner and between 1,000 random
// pairs, the cost flood, and the shortest-path query on a 1,000-vertex graph. Each is timed by
// the wall clock in turns with a peer a programmer would write instead, the order of the two
// alternating, and its ratio ("vs_flat_astar", "vs_flat_dijkstra", "vs_plain": our time over the
// peer's) is the median of the turns' own ratios. The grid search's peer is a binary-heap A* over a
// flat copy of the grid with the same steps, costs and estimate; the flood's a binary-heap Dijkstra
// over the same copy. Each turn checks that the two gave the same answer (the same route, the same
// cells reached, or the same number of graph vertices) and counts the turns where they did not.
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
#include "Turns.h"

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

using bench::Median;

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
// Its arrays stay allocated between queries and are reset by a query stamp, not refilled. Like
// the grid search it answers the route as the centres of the cells after the start and then the
// exact destination (empty when the goal is not reached within the budget of cells taken).
class FlatAStar {
 public:
  bool Find(const FlatGrid& grid, const CPoint2i& from, const CPoint2i& to, int budget,
            std::vector<CPoint2i>& route) {
    route.clear();
    const size_t cells = grid.code.size();
    if (m_g.size() != cells) {
      m_g.assign(cells, 0.0);
      m_prev.assign(cells, -1);
      m_stamp.assign(cells, 0);
      m_taken.assign(cells, 0);
    }
    if (++m_nStamp == 0) {
      std::fill(m_stamp.begin(), m_stamp.end(), 0);
      std::fill(m_taken.begin(), m_taken.end(), 0);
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
      std::pop_heap(m_open.begin(), m_open.end(), Later());
      const Entry e = m_open.back();
      m_open.pop_back();
      const int x = e.cell % grid.stride - 1, y = e.cell / grid.stride - 1;
      const double g = m_g[static_cast<size_t>(e.cell)];
      if (e.f != g + Octile(x, y, goal.m_nX, goal.m_nY)) continue;
      if (e.cell == target) {
        route.push_back(to);
        for (int i = m_prev[static_cast<size_t>(e.cell)]; i >= 0 && i != first;
             i = m_prev[static_cast<size_t>(i)])
          route.push_back(map.CellCentre(CPoint2i(i % grid.stride - 1, i / grid.stride - 1)));
        std::reverse(route.begin(), route.end());
        return true;
      }
      if (m_taken[static_cast<size_t>(e.cell)] != m_nStamp) {
        m_taken[static_cast<size_t>(e.cell)] = m_nStamp;
        if (++taken > budget) return false;
      }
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
        std::push_heap(m_open.begin(), m_open.end(), Later());
      }
    }
    return false;
  }

 private:
  struct Entry {
    double f;
    uint32_t seq;
    int cell;
  };
  // A function object, not a function pointer: the heap's comparisons are inlined.
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.f > b.f || (a.f == b.f && a.seq < b.seq);
    }
  };
  void Reach(int cell, double g, int prev) {
    m_stamp[static_cast<size_t>(cell)] = m_nStamp;
    m_g[static_cast<size_t>(cell)] = g;
    m_prev[static_cast<size_t>(cell)] = prev;
  }
  std::vector<double> m_g;
  std::vector<int32_t> m_prev;
  std::vector<uint32_t> m_stamp, m_taken;
  uint32_t m_nStamp = 0;
  std::vector<Entry> m_open;
};

// Whether a route as the grid search answers it (the centres of the cells after the start's,
// then the exact destination) goes from the start's cell to the destination's by steps the
// search may take: to one of the eight neighbours, passable, a diagonal one only beside a free
// straight neighbour. Answers its cost by the map's step costs (negative when it is no route).
template <class Points>
double RouteCost(const CPathMapInformation& map, const CPoint2i& from, const Points& route) {
  CPoint2i at = map.PointToCell(from);
  double cost = 0;
  for (const CPoint2i& point : route) {
    const CPoint2i next = map.PointToCell(point);
    const int dx = next.m_nX - at.m_nX, dy = next.m_nY - at.m_nY;
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0) || !map.IsCellPassable(next))
      return -1;
    if (dx != 0 && dy != 0 && !map.IsCellPassable(CPoint2i(at.m_nX + dx, at.m_nY)) &&
        !map.IsCellPassable(CPoint2i(at.m_nX, at.m_nY + dy)))
      return -1;
    cost += map.GetMoveCost(next, at);
    at = next;
  }
  return route.empty() ? -1 : cost;
}

// The grid search and the flat A* over the given queries, one query of each per iteration in
// turns (the pairs taken in order, the first of the two alternating); range(0) is the node budget.
// "vs_flat_astar" is the median of the queries' ratios, "ours_us" and "flat_us" the medians of
// their times; the benchmark's time is ours. Every route found is checked to be one (from the
// start's cell to the destination by steps the rules allow); at the full budget both must find
// every route. The two count their budgets alike (cells taken from the open set), but where the
// estimate overshoots a step's cost (roads, diagonals) which of several close routes is taken
// depends on the open list's order: the grid search keeps an improved open cell where it stands
// and hands a closed cell's saving on to the cells it produced, the flat A* queues an improved
// cell again. So "differ" counts the queries whose routes were not the same points, and
// "cost_over_flat" is the median of our route's cost over the flat A*'s where both found one.
void GridVersusFlat(benchmark::State& state, const std::vector<std::pair<CPoint2i, CPoint2i>>& queries) {
  CPathMapInformation& map = CampaignMap();
  const FlatGrid& grid = CampaignFlatGrid();
  CPathFinder finder(500);
  FlatAStar peer;
  const int budget = static_cast<int>(state.range(0));
  const bool fullBudget = budget >= map.GetColumns() * map.GetRows();
  size_t next = 0;
  int64_t found = 0, differ = 0;
  std::vector<double> ours, flat, ratios, costs;
  CPt2iList route;
  std::vector<CPoint2i> flatRoute;
  bool oursFirst = true;
  for (auto _ : state) {
    const auto& [from, to] = queries[next];
    next = (next + 1) % queries.size();
    route.RemoveAll();
    bool ok = false, flatOk = false;
    const auto [o, p] = bench::InTurns(
        oursFirst, [&] { ok = finder.FindPath(from, to, false, &route, &map, budget, nullptr); },
        [&] { flatOk = peer.Find(grid, from, to, budget, flatRoute); });
    state.SetIterationTime(o);
    ours.push_back(o * 1e6);
    flat.push_back(p * 1e6);
    ratios.push_back(o / p);
    found += ok ? 1 : 0;
    const double cost = ok ? RouteCost(map, from, route.m_lstPoints) : 0;
    const double flatCost = flatOk ? RouteCost(map, from, flatRoute) : 0;
    if (cost < 0 || flatCost < 0 || route.m_lstPoints.empty() == ok ||
        (fullBudget && !(ok && flatOk))) {
      state.SkipWithError(cost < 0 || flatCost < 0 ? "a search answered a route that is none"
                                                   : "a search found no route in the whole grid");
      return;
    }
    if (ok && flatOk) costs.push_back(cost / flatCost);
    const bool same = ok == flatOk && route.m_lstPoints.size() == flatRoute.size() &&
                      std::equal(route.m_lstPoints.begin(), route.m_lstPoints.end(), flatRoute.begin());
    differ += same ? 0 : 1;
  }
  state.counters["vs_flat_astar"] = Median(ratios);
  state.counters["ours_us"] = Median(ours);
  state.counters["flat_us"] = Median(flat);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.counters["differ"] = static_cast<double>(differ);
  state.counters["cost_over_flat"] = Median(costs);
}

void BM_GridCornerToCorner(benchmark::State& state) {
  const CPathMapInformation& map = CampaignMap();
  GridVersusFlat(state, {{map.CellCentre(kCornerFrom), map.CellCentre(kCornerTo)}});
}
BENCHMARK(BM_GridCornerToCorner)->Arg(345 * 205)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The campaign map searches its legs with a budget of 1,000 cells; the whole grid is the budget
// at which every pair is reached.
void BM_GridRandomPairs(benchmark::State& state) { GridVersusFlat(state, RandomPairs()); }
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
  // Of the last flood, by flat index.
  bool Done(int i) const { return m_stamp[static_cast<size_t>(i)] == m_nStamp; }
  double Cost(int i) const { return m_cost[static_cast<size_t>(i)]; }

 private:
  std::vector<double> m_cost;
  std::vector<int32_t> m_prev;
  std::vector<uint32_t> m_stamp;
  uint32_t m_nStamp = 0;
  std::vector<std::pair<double, int>> m_open;
};

// The campaign's move-cost flood from the map's centre (its table of packed costs and
// predecessors, as the campaign keeps it) and the flat Dijkstra from the same cell, in turns
// with the first alternating; "vs_flat_dijkstra" is the median of the floods' ratios, the
// benchmark's time ours. "differ" counts the floods whose tables did not hold the cells the peer
// reached, each at the peer's cost with its fraction cut off (the packing's). The two may keep
// different predecessors where two routes cost alike, so those are not compared.
void BM_CostFlood(benchmark::State& state) {
  CPathMapInformation& map = CampaignMap();
  const FlatGrid& grid = CampaignFlatGrid();
  CPathFinder finder(500);
  FlatDijkstra peer;
  size_t entries = 0;
  int reached = 0;
  int64_t differ = 0;
  std::vector<double> ratios;
  bool oursFirst = true;
  for (auto _ : state) {
    CUIntMap table;
    const auto [o, p] = bench::InTurns(
        oursFirst, [&] { finder.Search(map.CellCentre(kFloodCentre), 10000000.0, &table, &map, nullptr); },
        [&] { reached = peer.Flood(grid, kFloodCentre); });
    state.SetIterationTime(o);
    ratios.push_back(o / p);
    entries = table.m_mapValues.size();
    bool same = entries == static_cast<size_t>(reached);
    for (const auto& [index, value] : table.m_mapValues) {
      const CPoint2i cell(static_cast<int>(index) % grid.cols, static_cast<int>(index) / grid.cols);
      const int flat = grid.Index(cell);
      same = same && peer.Done(flat) &&
             static_cast<uint32_t>(peer.Cost(flat)) == (value & PATHFINDER_MAX_COST);
    }
    differ += same ? 0 : 1;
  }
  state.counters["vs_flat_dijkstra"] = Median(ratios);
  state.counters["cells"] = static_cast<double>(entries);
  state.counters["flat_cells"] = reached;
  state.counters["differ"] = static_cast<double>(differ);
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
// over them that stops when the goal is taken and answers the path's length (infinite when the
// goal is not reached); `vertices` gets the path's vertex count.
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

double PlainDijkstra(const PlainGraph& g, int from, int to, int& vertices) {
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
  vertices = 0;
  for (int v = to; v >= 0 && vertices <= static_cast<int>(n); v = pred[static_cast<size_t>(v)]) {
    ++vertices;
    if (v == from) break;
  }
  return dist[static_cast<size_t>(to)];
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

// The graph's query and the plain Dijkstra, one pair of each per iteration in turns (the first
// alternating); "vs_plain" is the median of the queries' ratios. The distance-ordered search must
// find a path as short as the plain Dijkstra's ("differ" counts those that did not); the
// best-first search trades length for speed, and "length_over_shortest" is the median of its
// paths' lengths over the shortest.
void BM_GraphShortestPath(benchmark::State& state) {
  const CGraph& graph = LatticeGraph();
  const PlainGraph& plain = LatticeArrays();
  const auto& pairs = GraphPairs();
  const bool shortest = state.range(0) == GRAPH_PATH_DIJKSTRA;
  size_t next = 0;
  int64_t differ = 0;
  std::vector<double> ratios, lengths;
  bool oursFirst = true;
  for (auto _ : state) {
    const auto& [a, b] = pairs[next];
    next = (next + 1) % pairs.size();
    CIntList path;
    bool ok = false;
    double best = 0;
    int vertices = 0;
    const auto [o, p] = bench::InTurns(
        oursFirst, [&] { ok = graph.GetPath(a, b, path, static_cast<int>(state.range(0))); },
        [&] { best = PlainDijkstra(plain, a - 1, b - 1, vertices); });
    state.SetIterationTime(o);
    ratios.push_back(o / p);
    if (!ok) {
      state.SkipWithError("no path");
      return;
    }
    const double length = a == b ? 0.0 : graph.GetPathLength(path);
    if (shortest) differ += std::abs(length - best) > 1e-9 * std::max(1.0, best) ? 1 : 0;
    if (best > 0) lengths.push_back(length / best);
  }
  state.counters["vs_plain"] = Median(ratios);
  if (shortest)
    state.counters["differ"] = static_cast<double>(differ);
  else
    state.counters["length_over_shortest"] = Median(lengths);
}
BENCHMARK(BM_GraphShortestPath)
    ->Arg(GRAPH_PATH_DIJKSTRA)
    ->Arg(GRAPH_PATH_BESTFIRST)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
