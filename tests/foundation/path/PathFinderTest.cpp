/*
 * Checks the route search and the cost flood of CPathFinder against answers worked out
 * independently of it. Most tests build a map with InitMap, mark cells with SetCellCode and then
 * ask for a route through Route or for a cost table through Search; the codes have to be set after
 * the map is initialised. Expected routes are written out by hand or come from PlainAStar, whose
 * Find drives Expand, Offer and Propagate over one pair of open and closed lists. Expected flood
 * costs come from a plain Dijkstra inside the tests and are compared with the packed table that
 * Decode splits. The log fixture serves the tests that read warnings back or need a route database
 * file on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathDB.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "support/ByteBuilder.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using P = CPoint2i;

namespace {

// A map of cols x rows cells of 10 x 10 map units, all code 2. Strict bounds leave the last
// column and row outside.
void InitMap(CPathMapInformation& map, int cols, int rows, uint8_t uniform = 1) {
  // The extents are in map units, so 12 columns become a width of 120. A failed ASSERT leaves this
  // helper but not the calling test, which then goes on with the map as it stands.
  ASSERT_TRUE(map.Init(cols * 10, rows * 10, 10, 10, uniform, 1, 0, "", 0, 0));
  // The last column and row get the code too, so a test that later switches strict bounds off
  // finds those cells passable.
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) map.SetCellCode(P(x, y), 2);
}

P Centre(const CPathMapInformation& map, int x, int y) { return map.CellCentre(P(x, y)); }

// Runs one FindPath query on a fresh list and returns its points. The default budget is far above
// what the small maps need, so a search there ends by reaching the goal or by running out of
// cells. A caller that must tell failure from success passes found, since a failure shows up here
// just as an empty list.
std::list<P> Route(CPathFinder& finder, CPathMapInformation& map, const P& from, const P& to,
                   bool turns, int budget = 100000, int* used = nullptr, bool* found = nullptr) {
  CPt2iList out;
  const bool ok = finder.FindPath(from, to, turns, &out, &map, budget, used);
  if (found) *found = ok;
  // A failed query must leave no partial route in the caller's list.
  if (!ok) {
    EXPECT_TRUE(out.IsEmpty());
  }
  return out.m_lstPoints;
}

// The route's cells from the start cell on must be neighbours in turn and never cut a corner
// between two blocked straight neighbours.
void ExpectWalkable(const CPathMapInformation& map, const P& from, const std::list<P>& route) {
  // Fits routes listed cell by cell; a route reduced to its turns has gaps and would fail the
  // neighbour checks. The start cell is not part of a route, so the walk begins from it here.
  P prev = map.PointToCell(from);
  for (const P& pt : route) {
    const P cell = map.PointToCell(pt);
    ASSERT_LE(std::abs(cell.m_nX - prev.m_nX), 1);
    ASSERT_LE(std::abs(cell.m_nY - prev.m_nY), 1);
    ASSERT_TRUE(map.IsCellPassable(cell));
    // A step that changes both axes is diagonal. From (4, 1) to (5, 2) the two cells beside it are
    // (5, 1) and (4, 2), and one of them being free is enough.
    if (cell.m_nX != prev.m_nX && cell.m_nY != prev.m_nY) {
      EXPECT_TRUE(map.IsCellPassable(P(cell.m_nX, prev.m_nY)) ||
                  map.IsCellPassable(P(prev.m_nX, cell.m_nY)))
          << "corner cut at " << cell.m_nX << "," << cell.m_nY;
    }
    prev = cell;
  }
}

// The grid search written the plain way: a linked open list walked for every insertion and
// lookup. The path finder must give exactly its answers.
class PlainAStar {
 public:
  // A node's f is kept equal to g + h whenever g changes. The children are the nodes offered from
  // this one, whether or not they took it as parent. Eight slots are enough because a node is
  // expanded once and offers at most its eight neighbours.
  struct Node {
    double f = 0, h = 0, g = 0;
    P cell;
    Node* parent = nullptr;
    Node* children[8] = {};
  };
  // Searches from one point's cell to the other's and writes the route front to back. The count in
  // used is the number of loop rounds begun, including the round that finds the open list empty or
  // goes over the budget: a budget of 10 that runs out gives 11.
  bool Find(const CPathMapInformation& map, const P& from, const P& to, bool turns, int maxNodes,
            std::list<P>& route, int& used) {
    map_ = &map;
    const P start = map.PointToCell(from);
    const P goal = map.PointToCell(to);
    Node* s = New(start);
    s->h = CPathFinder::Heuristic(start, goal);
    s->f = s->h;
    open_.push_back(s);
    Node* found = nullptr;
    int counter = 0;
    for (;;) {
      ++counter;
      if (open_.empty()) break;
      Node* n = open_.front();
      open_.pop_front();
      closed_.push_front(n);
      // The goal test comes before the budget test, so a goal taken in round maxNodes + 1 still
      // counts as found. Swapping the two would change the answers for routes that just fit.
      if (n->cell == goal) {
        found = n;
        break;
      }
      if (counter > maxNodes) break;
      Expand(n, goal);
    }
    used = counter;
    if (!found) return false;
    // The route ends in the exact destination point, not in the centre of its cell. The other
    // points are cell centres, added in front while the parents are followed back.
    route.push_back(to);
    int last = -1;
    // Holds the direction of the step leaving the node looked at next. When start and goal share a
    // cell there is no parent and no step, and the loop below does not run either.
    if (turns && found->parent)
      last = COrientation(found->parent->cell, found->cell).GetDirectionIndex(8, false);
    // Stops before the start cell, which keeps it out of the route and guarantees that n->parent
    // exists in the body.
    for (Node* n = found->parent; n && n->cell != start; n = n->parent) {
      if (!turns) {
        route.push_front(map.CellCentre(n->cell));
        continue;
      }
      // A cell is a turn when the step into it differs from the step out of it. On the way (3, 1),
      // (4, 1), (5, 2) the cell (4, 1) is entered eastwards and left diagonally, so it is kept.
      int d = COrientation(n->parent->cell, n->cell).GetDirectionIndex(8, false);
      if (d != last) {
        route.push_front(map.CellCentre(n->cell));
        last = d;
      }
    }
    return true;
  }

 private:
  // The vector owns the nodes through unique_ptr, so the raw pointers in the lists, parents and
  // children stay valid while the vector grows.
  Node* New(const P& c) {
    nodes_.push_back(std::make_unique<Node>());
    nodes_.back()->cell = c;
    return nodes_.back().get();
  }
  // The grid test must come first: with loose bounds IsCellPassable answers for the clamped cell,
  // and the search would walk off the map.
  bool Pass(int x, int y) const {
    return map_->IsCellInGrid(P(x, y)) && map_->IsCellPassable(P(x, y));
  }
  // Offers the passable neighbours clockwise from north, where north is y - 1. The order matters,
  // as later offers go in front of earlier ones with the same f. A diagonal needs its own cell
  // free and at least one of the two straight cells beside it.
  void Expand(Node* n, const P& goal) {
    const int x = n->cell.m_nX, y = n->cell.m_nY;
    const bool N = Pass(x, y - 1), E = Pass(x + 1, y), S = Pass(x, y + 1), W = Pass(x - 1, y);
    if (N) Offer(n, P(x, y - 1), goal);
    if (Pass(x + 1, y - 1) && (N || E)) Offer(n, P(x + 1, y - 1), goal);
    if (E) Offer(n, P(x + 1, y), goal);
    if (Pass(x + 1, y + 1) && (S || E)) Offer(n, P(x + 1, y + 1), goal);
    if (S) Offer(n, P(x, y + 1), goal);
    if (Pass(x - 1, y + 1) && (S || W)) Offer(n, P(x - 1, y + 1), goal);
    if (W) Offer(n, P(x - 1, y), goal);
    if (Pass(x - 1, y - 1) && (N || W)) Offer(n, P(x - 1, y - 1), goal);
  }
  // Brings cell c into the search by way of p. A cell has at most one node, found in the open
  // list, then in the closed list, and made only if neither has it. A known node changes only when
  // the new way is strictly cheaper, so on equal cost the earlier parent stays.
  void Offer(Node* p, const P& c, const P& goal) {
    const double g = p->g + map_->GetMoveCost(c, p->cell);
    Node* node = nullptr;
    for (Node* o : open_)
      if (o->cell == c) node = node ? node : o;
    if (node) {
      // The node keeps its place in the open list although its f falls, so the list is not
      // strictly sorted afterwards. Moving it would change the order of expansion and with it the
      // answers compared.
      if (g < node->g) {
        node->g = g;
        node->parent = p;
        node->f = g + node->h;
      }
    } else {
      for (Node* o : closed_)
        if (o->cell == c) node = node ? node : o;
      if (node) {
        // A closed node is not reopened. Its lower cost is passed on to the nodes already offered
        // from it instead.
        if (g < node->g) {
          node->g = g;
          node->parent = p;
          node->f = g + node->h;
          Propagate(node);
        }
      } else {
        node = New(c);
        node->parent = p;
        node->g = g;
        node->h = CPathFinder::Heuristic(c, goal);
        node->f = g + node->h;
        // Goes in before the first node whose f is not smaller, so among equal estimates the
        // newest is taken first. With f values 4, 6, 6 a new 6 lands right after the 4.
        auto it = open_.begin();
        while (it != open_.end() && (*it)->f < node->f) ++it;
        open_.insert(it, node);
      }
    }
    // Recorded for known nodes as well as new ones, so that Propagate can later reroute a node
    // that has another parent now.
    for (Node*& child : p->children)
      if (!child) {
        child = node;
        break;
      }
  }
  // Carries a lowered g down through the children with an explicit stack instead of recursion. A
  // child is pushed only when its own g strictly falls, so branches that gain nothing end at once.
  // Open nodes reached this way keep their list position too.
  void Propagate(Node* n) {
    std::vector<Node*> stack;
    auto relax = [&](Node* x) {
      for (Node* c : x->children) {
        // Slots are filled from the front, so the first empty one ends the children.
        if (!c) break;
        const double g = x->g + map_->GetMoveCost(c->cell, x->cell);
        if (g < c->g) {
          c->g = g;
          c->parent = x;
          c->f = g + c->h;
          stack.push_back(c);
        }
      }
    };
    relax(n);
    while (!stack.empty()) {
      Node* x = stack.back();
      stack.pop_back();
      relax(x);
    }
  }
  const CPathMapInformation* map_ = nullptr;
  std::list<Node*> open_;
  std::list<Node*> closed_;
  std::vector<std::unique_ptr<Node>> nodes_;
};

// Decoded entries of a packed cost table.
struct Entry {
  // The predecessor is a cell index, row * columns + column, as are the table's keys.
  uint32_t prev;
  uint32_t cost;
};
// Splits each value into the predecessor in the high bits and the cost in the low
// PATHFINDER_COST_BITS. It makes sense for packed tables only, not for those Search fills with
// plain rounded costs under the largest double as limit.
std::map<uint32_t, Entry> Decode(const CUIntMap& table) {
  std::map<uint32_t, Entry> out;
  for (const auto& [key, v] : table.m_mapValues)
    out[key] = {v >> PATHFINDER_COST_BITS, v & PATHFINDER_MAX_COST};
  return out;
}

class PathFinderLogTest : public LogFileTest {};

}  // namespace

TEST(PathFinderTest, HeuristicAndDirections) {
  // The offsets are 3 and 5, so 3 diagonal steps at 3 and the remaining 2 straight steps at 2 give
  // 13.
  EXPECT_EQ(CPathFinder::Heuristic(P(0, 0), P(3, 5)), 3 * 3 + 2 * 2);
  EXPECT_EQ(CPathFinder::Heuristic(P(4, 1), P(0, 1)), 8);
  // Directions run clockwise from north with y growing downwards, and an index past the last one
  // gives no movement.
  EXPECT_EQ(CPathFinder::GetDirectionOffset(0), P(0, -1));
  EXPECT_EQ(CPathFinder::GetDirectionOffset(3), P(1, 1));
  EXPECT_EQ(CPathFinder::GetDirectionOffset(7), P(-1, -1));
  EXPECT_EQ(CPathFinder::GetDirectionOffset(8), P(0, 0));
}

TEST(PathFinderTest, TrivialAndRefusedQueries) {
  CPathMapInformation map;
  InitMap(map, 6, 6);
  CPathFinder finder(500);
  int used = -1;
  bool found = false;
  EXPECT_EQ(Route(finder, map, P(21, 21), P(28, 24), false, 10, &used, &found),
            std::list<P>{P(28, 24)})
      << "same cell: only the destination";
  EXPECT_TRUE(found);
  // The first round takes the start cell, which is already the goal.
  EXPECT_EQ(used, 1);
  for (int budget : {0, -5}) {
    Route(finder, map, P(5, 5), P(35, 35), false, budget, &used, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(used, 0) << "no search ran";
  }
  map.SetCellCode(P(3, 3), PATHMAP_CODE_BLOCKED_A);
  Route(finder, map, P(5, 5), P(35, 35), false, 100, &used, &found);
  EXPECT_FALSE(found) << "blocked destination";
  Route(finder, map, P(35, 35), P(5, 5), false, 100, &used, &found);
  EXPECT_FALSE(found) << "blocked start";
  // The finder must not keep a pointer to the caller's map once a query is over.
  EXPECT_EQ(finder.m_pMap, nullptr);
}

TEST(PathFinderTest, WalledInStartAndUnreachableGoalEnd) {
  CPathMapInformation map;
  InitMap(map, 12, 12);
  // Blocks the ring of eight cells around (2, 2) and leaves that cell itself free.
  for (int x = 1; x <= 3; ++x)
    for (int y = 1; y <= 3; ++y)
      if (x != 2 || y != 2) map.SetCellCode(P(x, y), PATHMAP_CODE_BLOCKED_B);
  CPathFinder finder(500);
  int used = -1;
  bool found = true;
  Route(finder, map, Centre(map, 2, 2), Centre(map, 8, 8), false, 1000, &used, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(used, 2) << "one expansion, then the empty open list";

  // A wall from edge to edge: every reachable cell is closed, then the search ends.
  CPathMapInformation walled;
  InitMap(walled, 12, 12);
  for (int y = 0; y < 12; ++y) walled.SetCellCode(P(6, y), PATHMAP_CODE_BLOCKED_A);
  // Strict bounds drop row 11, so columns 0 to 5 with rows 0 to 10 make 66 cells, and round 67
  // finds the list empty.
  Route(finder, walled, Centre(walled, 1, 1), Centre(walled, 9, 9), false, 100000, &used, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(used, 6 * 11 + 1) << "the 6 x 11 cells left of the wall, then the empty list";
  Route(finder, walled, Centre(walled, 1, 1), Centre(walled, 9, 9), false, 10, &used, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(used, 11) << "the budget ends it";
}

// Without strict bounds a cell outside the grid answers as its clamped cell does; the search
// must not take that for room to walk in, nor end outside the grid.
TEST(PathFinderTest, LooseBoundsKeepTheSearchInTheGrid) {
  CPathMapInformation map;
  InitMap(map, 16, 12);
  // The bounds are loosened after the cells are set; now column 15 and row 11 count as room to
  // walk in.
  map.m_bStrictBounds = 0;
  for (int y = 0; y < 12; ++y) map.SetCellCode(P(8, y), PATHMAP_CODE_BLOCKED_A);
  CPathFinder finder(1 << 20);
  int used = -1;
  bool found = true;
  Route(finder, map, Centre(map, 2, 5), Centre(map, 12, 5), false, 1 << 20, &used, &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(used, 8 * 12 + 1) << "the 8 x 12 cells left of the wall, then the empty list";

  // An end outside the grid is passable here; the route leads to the edge, then to the point.
  CPathMapInformation open;
  InitMap(open, 16, 12);
  open.m_bStrictBounds = 0;
  // The point lies in column 20, five past the last one, and in row 5, so its clamped cell is (15,
  // 5).
  const P beyond(16 * 10 + 45, 55);
  const std::list<P> route =
      Route(finder, open, Centre(open, 12, 5), beyond, false, 1 << 20, &used, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(route, (std::list<P>{Centre(open, 13, 5), Centre(open, 14, 5), beyond}))
      << "the goal's cell is the edge cell (15, 5), which the point itself stands for";
}

TEST(PathFinderTest, CorridorRoutes) {
  // A corridor of 10 cells along row 1 (rows 0 and 2 are walls).
  CPathMapInformation map;
  InitMap(map, 12, 4);
  for (int x = 0; x < 12; ++x) {
    map.SetCellCode(P(x, 0), PATHMAP_CODE_BLOCKED_A);
    map.SetCellCode(P(x, 2), PATHMAP_CODE_BLOCKED_A);
  }
  CPathFinder finder(500);
  const P from(3, 14);  // cell (0, 1)
  const P to(97, 16);   // cell (9, 1)
  EXPECT_EQ(Route(finder, map, from, to, true), std::list<P>{to})
      << "no turn: the destination alone";
  std::list<P> all;
  // The cells strictly between (0, 1) and (9, 1) are columns 1 to 8; the ends appear as the given
  // point and not at all.
  for (int x = 1; x <= 8; ++x) all.push_back(Centre(map, x, 1));
  all.push_back(to);
  EXPECT_EQ(Route(finder, map, from, to, false), all);

  // An L: along the row, then down a column; only the corner cell is a turn.
  CPathMapInformation ell;
  InitMap(ell, 8, 8);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      if (!(y == 1 && x <= 5) && !(x == 5 && y >= 1))
        ell.SetCellCode(P(x, y), PATHMAP_CODE_BLOCKED_B);
  // The corner is cut diagonally from (4, 1) to (5, 2): (5, 1) beside it is free.
  const P down = Centre(ell, 5, 6);
  EXPECT_EQ(Route(finder, ell, Centre(ell, 0, 1), down, true),
            (std::list<P>{Centre(ell, 4, 1), Centre(ell, 5, 2), down}));
  const std::list<P> every = Route(finder, ell, Centre(ell, 0, 1), down, false);
  // Four cells along the row, (1, 1) to (4, 1), four down the column, (5, 2) to (5, 5), and the
  // destination.
  EXPECT_EQ(every.size(), 9u);
  ExpectWalkable(ell, Centre(ell, 0, 1), every);
}

TEST(PathFinderTest, DiagonalStepsNeedAFreeSide) {
  CPathFinder finder(500);
  CPathMapInformation map;
  InitMap(map, 5, 5);
  map.SetCellCode(P(1, 1), PATHMAP_CODE_BLOCKED_A);  // N of the start
  map.SetCellCode(P(2, 2), PATHMAP_CODE_BLOCKED_A);  // E of the start
  const P from = Centre(map, 1, 2);
  const P to = Centre(map, 2, 1);
  const std::list<P> around = Route(finder, map, from, to, false);
  EXPECT_GT(around.size(), 1u) << "the corner between two blocks is not cut";
  ExpectWalkable(map, from, around);
  map.SetCellCode(P(2, 2), 2);
  EXPECT_EQ(Route(finder, map, from, to, false), std::list<P>{to})
      << "one free side allows the step";
}

// Start (1, 0), goal (1, 2), (1, 1) blocked: the ways round by (0, 1) and (2, 1) have equal
// estimates. (0, 1) was offered after (2, 1), so it is taken first.
TEST(PathFinderTest, NewestOfEqualEstimatesGoesFirst) {
  CPathMapInformation map;
  InitMap(map, 4, 4);
  map.SetCellCode(P(1, 1), PATHMAP_CODE_BLOCKED_A);
  CPathFinder finder(500);
  const P to = Centre(map, 1, 2);
  EXPECT_EQ(Route(finder, map, Centre(map, 1, 0), to, false),
            (std::list<P>{Centre(map, 0, 1), to}));
}

// Random maps with byte-weighted costs (where the estimate can overshoot and closed nodes get
// cheaper routes), small ones and a few large ones: the path finder answers exactly as the plain
// linked-list search does, and the cost it gives alone is that of its route.
TEST(PathFinderTest, SameAnswersAsThePlainSearch) {
  std::mt19937 rng(20240611);
  // Repeated values make cheap cells more frequent. The high codes and 0 are there so that costly
  // cells and the special codes turn up in the same maps.
  const uint8_t codes[] = {1, 1, 2, 3, 5, 9, 250, 251, 252, 255, 0};
  CPathFinder finder(500);
  int compared = 0;
  for (int round = 0; round < 40; ++round) {
    CPathMapInformation map;
    // Every eighth map is large enough for an open list of hundreds of nodes.
    const bool large = round % 8 == 7;
    const int cols = large ? 80 : 10 + static_cast<int>(rng() % 30);
    const int rows = large ? 60 : 10 + static_cast<int>(rng() % 20);
    InitMap(map, cols, rows, round % 5 == 0 ? 1 : 0);
    // Every seventh map, from round 0 on, has loose bounds, so the edge handling of both searches
    // is compared as well.
    map.m_bStrictBounds = static_cast<uint8_t>(round % 7 != 0);
    for (int x = 0; x < cols; ++x)
      for (int y = 0; y < rows; ++y) map.SetCellCode(P(x, y), codes[rng() % sizeof codes]);
    for (int q = 0; q < 6; ++q) {
      const P from(static_cast<int>(rng() % (cols * 10)), static_cast<int>(rng() % (rows * 10)));
      const P to(static_cast<int>(rng() % (cols * 10)), static_cast<int>(rng() % (rows * 10)));
      // Blocked ends are skipped because PlainAStar does not test the start or goal itself; the
      // finder's refusal of them has its own test.
      if (!map.IsPointPassable(from) || !map.IsPointPassable(to)) continue;
      const bool turns = (q & 1) != 0;
      // Three queries run with room to spare and three with 40 rounds, so that the count and the
      // result at a budget stop are compared too. Odd queries ask for turns only.
      const int budget = q < 3 ? 100000 : 40;
      std::list<P> expected;
      int expectedUsed = 0;
      // A new PlainAStar per query is needed, as its lists are not cleared between searches. The
      // finder is reused on purpose and must carry nothing over.
      const bool expectedFound =
          PlainAStar().Find(map, from, to, turns, budget, expected, expectedUsed);
      int used = 0;
      bool found = false;
      const std::list<P> route = Route(finder, map, from, to, turns, budget, &used, &found);
      ASSERT_EQ(found, expectedFound) << "round " << round << " query " << q;
      ASSERT_EQ(used, expectedUsed) << "round " << round << " query " << q;
      ASSERT_EQ(route, expected) << "round " << round << " query " << q;
      if (found && !turns) ExpectWalkable(map, from, route);
      // The cost alone is that of the same route.
      double cost = -1.0;
      ASSERT_EQ(finder.FindPathCost(from, to, &map, budget, cost), expectedFound)
          << "round " << round << " query " << q;
      if (expectedFound) {
        CPt2iList full;
        // The path cost needs the route cell by cell, so a query for turns is run again with turns
        // off.
        full.m_lstPoints = turns ? Route(finder, map, from, to, false, budget) : route;
        EXPECT_EQ(cost, map.GetPathCost(full)) << "round " << round << " query " << q;
      }
      ++compared;
    }
  }
  // Skipped queries could otherwise leave the test passing with next to nothing compared.
  EXPECT_GT(compared, 100);
}

TEST(PathFinderTest, CampaignMapBudget) {
  CPathMapInformation map;
  // 14490 / 42 gives 345 columns and 5740 / 28 gives 205 rows.
  ASSERT_TRUE(map.Init(14490, 5740, 42, 28, 2, 1, 36, "", 60.0, 60.0));
  for (int x = 0; x < 345; ++x)
    for (int y = 0; y < 205; ++y) map.SetCellCode(P(x, y), 2);
  // The wall leaves rows 0 to 19 open above and, within the strict bounds, rows 200 to 203 below.
  // From row 100 that is 81 rows up against 100 down.
  for (int y = 20; y < 200; ++y) map.SetCellCode(P(150, y), PATHMAP_CODE_BLOCKED_B);
  CPathFinder finder(500);
  int used = 0;
  bool found = false;
  const P from = map.CellCentre(P(140, 100));
  const P to = map.CellCentre(P(160, 100));
  Route(finder, map, from, to, false, 1000, &used, &found);
  EXPECT_FALSE(found) << "the way round the wall needs more than 1000 nodes";
  // The count goes well past the 500 given to the constructor, so for a plain grid search the
  // budget argument is what limits FindPath.
  EXPECT_EQ(used, 1001);
  const std::list<P> route = Route(finder, map, from, to, false, 100000, &used, &found);
  ASSERT_TRUE(found);
  EXPECT_EQ(route.back(), to);
  ExpectWalkable(map, from, route);
  int top = 1000;
  for (const P& pt : route) top = std::min(top, map.PointToCell(pt).m_nY);
  EXPECT_EQ(top, 19) << "round the wall's nearer, top end";
  const std::list<P> turns = Route(finder, map, from, to, true, 100000, &used, &found);
  ASSERT_TRUE(found);
  EXPECT_LT(turns.size(), route.size() / 4);
  for (const P& pt : turns)
    EXPECT_NE(std::find(route.begin(), route.end(), pt), route.end()) << "turns lie on the route";
}

TEST(PathFinderTest, CostFloodMatchesTheCheapestCosts) {
  CPathMapInformation map;
  InitMap(map, 9, 7, 0);
  std::mt19937 rng(7);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 7; ++y) map.SetCellCode(P(x, y), static_cast<uint8_t>(1 + rng() % 9));
  map.SetCellCode(P(3, 2), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(P(3, 3), PATHMAP_CODE_BLOCKED_A);
  CPathFinder finder(500);
  CUIntMap table;
  const P start = Centre(map, 1, 3);
  // The limit is far above any cost on this map, so the flood is stopped by blocks and bounds
  // alone.
  finder.Search(start, 10000.0, &table, &map, nullptr);

  // The cheapest costs by a plain Dijkstra over the same 8 steps (no corner rule) inside the
  // bounds (0..7 x 0..5).
  std::vector<double> best(9 * 7, 1e300);
  using QE = std::pair<double, int>;
  std::priority_queue<QE, std::vector<QE>, std::greater<QE>> q;
  best[3 * 9 + 1] = 0;
  q.push({0, 3 * 9 + 1});
  while (!q.empty()) {
    auto [c, i] = q.top();
    q.pop();
    // A cell can be queued several times as its cost falls; entries that are no longer the best
    // are dropped here.
    if (c > best[i]) continue;
    const P cell(i % 9, i / 9);
    for (int d = 0; d < 8; ++d) {
      const P nb = cell + CPathFinder::GetDirectionOffset(d);
      if (nb.m_nX < 0 || nb.m_nY < 0 || nb.m_nX >= 8 || nb.m_nY >= 6 || !map.IsCellPassable(nb))
        continue;
      const double nc = c + map.GetMoveCost(nb, cell);
      // The index uses the full 9 columns although column 8 cannot be entered, because the table's
      // keys do the same.
      const int ni = nb.m_nY * 9 + nb.m_nX;
      if (nc < best[ni]) {
        best[ni] = nc;
        q.push({nc, ni});
      }
    }
  }
  const auto entries = Decode(table);
  int reached = 0;
  for (int i = 0; i < 9 * 7; ++i) {
    if (best[i] >= 1e300) {
      EXPECT_EQ(entries.count(static_cast<uint32_t>(i)), 0u) << i;
      continue;
    }
    ++reached;
    ASSERT_EQ(entries.count(static_cast<uint32_t>(i)), 1u) << i;
    const Entry e = entries.at(static_cast<uint32_t>(i));
    EXPECT_NEAR(e.cost, std::trunc(best[i]), 1.0) << i;
    // Following the predecessors leads back to the start.
    uint32_t at = static_cast<uint32_t>(i);
    // There are 63 cells, so a sound chain ends well before 100 steps; the cap turns a cycle into
    // a failure instead of a hang.
    for (int steps = 0; at != 3u * 9u + 1u && steps < 100; ++steps) at = entries.at(at).prev;
    EXPECT_EQ(at, 3u * 9u + 1u) << i;
  }
  EXPECT_EQ(static_cast<int>(entries.size()), reached);
  EXPECT_EQ(entries.at(3 * 9 + 1).prev, 3u * 9u + 1u) << "the start names itself";

  CUIntMap again;
  finder.Search(start, 10000.0, &again, &map, nullptr);
  EXPECT_EQ(again.m_mapValues, table.m_mapValues) << "two runs, one table";

  CUIntMap rounded;
  // With the largest double as limit the table holds the bare cost rounded up, with no predecessor
  // packed in.
  finder.Search(start, std::numeric_limits<double>::max(), &rounded, &map, nullptr);
  for (const auto& [key, v] : rounded.m_mapValues)
    EXPECT_EQ(v, static_cast<uint32_t>(std::ceil(best[key])));
}

// Larger maps of mixed codes, walls and loose or strict bounds: every cell gets the cheapest cost
// exactly (as packed and as rounded up), every predecessor is a neighbour on a cheapest route,
// and where routes tie the predecessor is the one settled first (lowest cost, then lowest index).
TEST(PathFinderTest, CostFloodIsCheapestFirstWithAFixedTieRule) {
  struct Case {
    uint8_t uniform;
    uint8_t strict;
    unsigned seed;
    int cols;
    int rows;
  };
  const Case cases[] = {{1, 1, 1, 40, 30}, {1, 0, 2, 33, 41}, {0, 1, 3, 50, 20},
                        {0, 0, 4, 37, 37}, {0, 1, 5, 64, 48}, {1, 1, 6, 25, 60},
                        {0, 0, 7, 40, 30}};
  // One finder for every map (the last of the size of the first): a flood must leave nothing
  // behind for the next.
  CPathFinder finder(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    CPathMapInformation map;
    ASSERT_TRUE(
        map.Init(c.cols * 10, c.rows * 10, 10, 10, c.uniform, c.strict, 0, "", 0, 0));
    std::mt19937 rng(c.seed);
    for (int x = 0; x < c.cols; ++x) {
      for (int y = 0; y < c.rows; ++y) {
        const unsigned r = rng() % 10;
        const uint8_t code = r < 2   ? PATHMAP_CODE_BLOCKED_B
                             : r < 4 ? PATHMAP_CODE_CLEAR
                                     : static_cast<uint8_t>(2 + rng() % 200);
        map.SetCellCode(P(x, y), code);
      }
    }
    // Drawn from the columns and rows inside the bounds, then given a passable code, so the flood
    // has somewhere to begin.
    const P startCell(static_cast<int>(rng() % (c.cols - 1)), static_cast<int>(rng() % (c.rows - 1)));
    map.SetCellCode(startCell, 2);
    const int cols = c.cols;
    const int cells = c.cols * c.rows;
    // Neighbours inside the bounds, which leave out the last column and row.
    auto enters = [&](const P& nb) {
      return nb.m_nX >= 0 && nb.m_nY >= 0 && nb.m_nX < c.cols - 1 && nb.m_nY < c.rows - 1 &&
             map.IsCellPassable(nb);
    };
    std::vector<double> best(static_cast<size_t>(cells), 1e300);
    using QE = std::pair<double, int>;
    std::priority_queue<QE, std::vector<QE>, std::greater<QE>> q;
    const int first = startCell.m_nY * cols + startCell.m_nX;
    best[first] = 0;
    q.push({0, first});
    while (!q.empty()) {
      auto [cost, i] = q.top();
      q.pop();
      if (cost > best[i]) continue;
      const P cell(i % cols, i / cols);
      for (int d = 0; d < 8; ++d) {
        const P nb = cell + CPathFinder::GetDirectionOffset(d);
        if (!enters(nb)) continue;
        const double nc = cost + map.GetMoveCost(nb, cell);
        const int ni = nb.m_nY * cols + nb.m_nX;
        if (nc < best[ni]) {
          best[ni] = nc;
          q.push({nc, ni});
        }
      }
    }
    CUIntMap table;
    finder.Search(map.CellCentre(startCell), 1e7, &table, &map, nullptr);
    CUIntMap rounded;
    finder.Search(map.CellCentre(startCell), std::numeric_limits<double>::max(), &rounded, &map,
                  nullptr);
    const auto entries = Decode(table);
    int reached = 0;
    for (int i = 0; i < cells; ++i) {
      if (best[i] >= 1e300) continue;
      ++reached;
      ASSERT_EQ(entries.count(static_cast<uint32_t>(i)), 1u) << i;
      const Entry e = entries.at(static_cast<uint32_t>(i));
      // The packed cost is cut to a whole number and capped, the other table rounds up: 12.4 gives
      // 12 here and 13 there, and 20000 is stored as 16383.
      EXPECT_EQ(e.cost, static_cast<uint32_t>(std::min(best[i], 16383.0))) << i;
      EXPECT_EQ(rounded.m_mapValues.at(static_cast<uint32_t>(i)),
                static_cast<uint32_t>(std::ceil(best[i])))
          << i;
      if (i == first) {
        EXPECT_EQ(e.prev, static_cast<uint32_t>(first));
        continue;
      }
      const P cell(i % cols, i / cols);
      const P from(static_cast<int>(e.prev) % cols, static_cast<int>(e.prev) / cols);
      ASSERT_LE(std::abs(cell.m_nX - from.m_nX), 1) << i;
      ASSERT_LE(std::abs(cell.m_nY - from.m_nY), 1) << i;
      // The step from the stored predecessor must account for the whole cost. A small tolerance is
      // needed where weighted costs are fractions.
      EXPECT_NEAR(best[e.prev] + map.GetMoveCost(cell, from), best[i], 0.001) << i;
      // With fractional costs rounding could decide a tie, so the exact rule is checked only where
      // sums are whole numbers.
      if (!c.uniform) continue;
      // Whole-number costs: the tie rule decides alone.
      int expected = -1;
      for (int d = 0; d < 8; ++d) {
        const P nb = cell + CPathFinder::GetDirectionOffset(d);
        if (!enters(nb) && nb != startCell) continue;
        const int ni = nb.m_nY * cols + nb.m_nX;
        if (best[ni] >= 1e300 || best[ni] + map.GetMoveCost(cell, nb) != best[i]) continue;
        // Cells are settled by lowest cost, then by lowest index, so among predecessors giving the
        // same total the first in that order is the one expected.
        if (expected < 0 || best[ni] < best[expected] ||
            (best[ni] == best[expected] && ni < expected))
          expected = ni;
      }
      EXPECT_EQ(e.prev, static_cast<uint32_t>(expected)) << i;
    }
    // Every reached cell was found above, so equal sizes mean that the table has no extra entries.
    EXPECT_EQ(static_cast<int>(entries.size()), reached);
  }
}

TEST(PathFinderTest, CostFloodLimitsAndExclusions) {
  CPathMapInformation map;
  InitMap(map, 8, 5);
  CPathFinder finder(500);
  CUIntMap table;
  finder.Search(Centre(map, 2, 2), 0.0, &table, &map, nullptr);
  // The start (2, 2) has index 2 * 8 + 2 = 18 and names itself as predecessor, with cost 0 in the
  // low 14 bits.
  EXPECT_EQ(table.m_mapValues, (std::map<uint32_t, uint32_t>{{18, 18u << 14}})) << "only the start";

  // A column of blocks with one gap at (4, 1); excluding the gap leaves the right side unreached.
  for (int y = 0; y < 5; ++y)
    if (y != 1) map.SetCellCode(P(4, y), PATHMAP_CODE_BLOCKED_A);
  CPt2iList excluded;
  excluded.AddTail(P(4, 1));
  CUIntMap cut;
  finder.Search(Centre(map, 1, 1), 1000.0, &cut, &map, &excluded);
  EXPECT_EQ(cut.m_mapValues.count(1 * 8 + 4), 0u);
  for (int x = 5; x < 7; ++x)
    for (int y = 0; y < 4; ++y)
      EXPECT_EQ(cut.m_mapValues.count(static_cast<uint32_t>(y * 8 + x)), 0u);
  EXPECT_EQ(cut.m_mapValues.size(), 4u * 4u) << "the 4 x 4 cells left of the column";
  EXPECT_EQ(cut.m_mapValues.count(4 * 8 + 0), 0u) << "row 4 lies outside the bounds";
  CUIntMap open;
  finder.Search(Centre(map, 1, 1), 1000.0, &open, &map, nullptr);
  // The 16 cells on the left, the gap itself, and columns 5 and 6 with 4 rows each make 25.
  EXPECT_EQ(open.m_mapValues.size(), 4u * 4u + 1u + 2u * 4u);

  CUIntMap none;
  finder.Search(P(-50, 10), 1000.0, &none, &map, nullptr);
  EXPECT_TRUE(none.m_mapValues.empty()) << "a start off the grid";
}

TEST_F(PathFinderLogTest, PackedValuesThatDoNotFitAreNotCorrupted) {
  // Set before the finder is made, because the constructor's own line is among those looked for in
  // the log.
  g_nLogThreshold = 99;
  CPathFinder finder(500);
  // Costs: 200 a straight step; 82 steps pass 16383.
  CPathMapInformation costly;
  // Strict bounds leave columns 0 to 98 of the passable row, which gives the 99 entries expected
  // below.
  ASSERT_TRUE(costly.Init(1000, 30, 10, 10, 0, 1, 0, "", 0, 0));
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 3; ++y) costly.SetCellCode(P(x, y), y == 0 ? 200 : PATHMAP_CODE_BLOCKED_A);
  CUIntMap table;
  finder.Search(P(5, 5), 1e7, &table, &costly, nullptr);
  const auto entries = Decode(table);
  ASSERT_EQ(entries.size(), 99u);
  EXPECT_EQ(entries.at(81).cost, 16200u);
  EXPECT_EQ(entries.at(81).prev, 80u);
  EXPECT_EQ(entries.at(82).cost, PATHFINDER_MAX_COST) << "16400 saturates";
  EXPECT_EQ(entries.at(82).prev, 81u) << "the predecessor stays intact";
  EXPECT_EQ(entries.at(98).cost, PATHFINDER_MAX_COST);

  // More cells than 18 bits can number: a cell whose predecessor lies beyond gets no entry.
  CPathMapInformation wide;
  // With one unit per cell and two rows, the strict bounds leave a single row, so the cell index
  // equals x and passes 262143, the largest value 18 bits hold.
  ASSERT_TRUE(wide.Init(262200, 2, 1, 1, 1, 1, 0, "", 0, 0));
  for (int x = 262130; x < 262160; ++x) wide.SetCellCode(P(x, 0), 2);
  CUIntMap far;
  finder.Search(P(262140, 0), 20.0, &far, &wide, nullptr);
  for (uint32_t i = 262130; i <= 262150; ++i) {
    // Cell 262144 is still stored, as its predecessor 262143 fits and the key itself is not
    // packed. From 262145 on the predecessor needs a 19th bit and the entry is left out.
    const bool fits = i <= 262144;  // the predecessor of cell i > 262140 is i - 1
    EXPECT_EQ(far.m_mapValues.count(i), fits ? 1u : 0u) << i;
  }
  EXPECT_EQ(Decode(far).at(262144).prev, 262143u);

  const std::string log = Log();
  EXPECT_NE(log.find("Entering CPathFinder::CPathFinder\n"), std::string::npos);
  EXPECT_NE(log.find("Warning::Overflow in pathfinder cost. Path from (0,0) to (82, 0) cost 16400, "
                     "which is > allowed "
                     "max of 16383Reduce cost of travel in world (add more roads/plains, take out "
                     "mountains)\n"),
            std::string::npos);
  EXPECT_NE(log.find("Warning::Overflow in pathfinder data.  Predecessor with index 262144 found "
                     "(max allowed is "
                     "262143).  Reduce grid size (either shrink playable area or increase size of "
                     "each cell)\n"),
            std::string::npos);
}

TEST_F(PathFinderLogTest, DatabaseRouteComesFirst) {
  ByteBuilder db;
  // The stored cells need not be neighbours: from (4, 3) to (5, 5) the route jumps two rows.
  db.I32(2).U32(1).U8(4).U8(2).U8(2).U8(3).U8(3).U8(4).U8(3).U8(5).U8(
      5);  // (2,2) (3,3) (4,3) (5,5)
  m_dir.WriteAll("route.pdb", db);
  CPathMapInformation map;
  ASSERT_TRUE(map.Init(2500, 1500, 10, 10, 1, 1, 0, "route.pdb", 0, 0));
  for (int x = 0; x < 250; ++x)
    for (int y = 0; y < 150; ++y) map.SetCellCode(P(x, y), 2);
  CPathFinder finder(50);
  const P from(21, 22);  // cell (2, 2)
  const P to(57, 58);    // cell (5, 5)
  int flags = -1;
  CPt2iList out;
  ASSERT_TRUE(finder.FindDatabasePath(from, to, false, &out, &map, 1000, nullptr, &flags));
  // The first stored cell is dropped as the start, inner cells become centres, and the exact
  // destination stands for the last cell.
  EXPECT_EQ(out.m_lstPoints, (std::list<P>{P(35, 35), P(45, 35), to}));
  EXPECT_EQ(flags, 0);
  out.RemoveAll();
  // The same stored route serves the way back, walked from its end, and the flag tells the caller
  // so.
  ASSERT_TRUE(finder.FindDatabasePath(to, from, false, &out, &map, 1000, nullptr, &flags));
  EXPECT_EQ(out.m_lstPoints, (std::list<P>{P(45, 35), P(35, 35), from}));
  EXPECT_EQ(flags, PATHDB_FLAG_REVERSED);

  // Not stored: the grid route with the smaller of the two budgets.
  out.RemoveAll();
  int used = 0;
  ASSERT_TRUE(finder.FindDatabasePath(from, P(95, 25), false, &out, &map, 1000, &used, &flags));
  EXPECT_EQ(flags, PATHFINDER_DB_FALLBACK);
  EXPECT_EQ(out.GetCount(), 7) << "6 cells between, then the destination";
  out.RemoveAll();
  // The goal in cell (120, 100) is over 100 steps away, more than 50 rounds can cover. Unlike the
  // plain search, this fallback obeys the constructor's limit, which gives 50 + 1 rounds.
  EXPECT_FALSE(
      finder.FindDatabasePath(from, P(1205, 1005), false, &out, &map, 1000, &used, &flags));
  EXPECT_EQ(used, 51) << "the finder's own limit caps the budget";
  EXPECT_TRUE(out.IsEmpty());

  // Ends outside the database area are clamped into it; the route leads in and out.
  out.RemoveAll();
  const P outside(2205, 65);  // cell (220, 6) clamps to (199, 6)
  ASSERT_TRUE(
      finder.FindDatabasePath(P(1955, 65), outside, false, &out, &map, 1000, &used, &flags));
  EXPECT_EQ(flags, PATHFINDER_DB_CLAMPED | PATHFINDER_DB_FALLBACK);
  EXPECT_EQ(out.m_lstPoints.back(), outside);
  EXPECT_EQ(out.GetCount(), 5) << "cells 196..198, the clamped goal's centre, the destination";
  // The last point is left out because the hop from cell 199 to cell 220 is not a step between
  // neighbours.
  ExpectWalkable(map, P(1955, 65),
                 std::list<P>(out.m_lstPoints.begin(), std::prev(out.m_lstPoints.end())));

  // FindPath takes the database route when the map has one.
  CPt2iList viaFind;
  ASSERT_TRUE(finder.FindPath(from, to, false, &viaFind, &map, 1000, nullptr));
  EXPECT_EQ(viaFind.m_lstPoints, (std::list<P>{P(35, 35), P(45, 35), to}));
}
