/*
 * Checks the graph from its edge lists up to its stored form. Small hand-built graphs fix which
 * path, tie order and length the search modes must give, and a seeded random run compares the edge
 * lists with a simple model that is searched in full. The record tests assemble bytes field by
 * field to cover the current version, older ones and refused input. Successful searches put their
 * path in front of what the caller's list holds, and failed ones leave it alone, so several tests
 * fill the list beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "foundation/path/Graph.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

using P = CPoint2i;

namespace {

// Gives a braced list a type, since EXPECT_EQ cannot deduce one from bare braces.
std::list<int32_t> Ids(std::initializer_list<int32_t> v) { return v; }

// Vertices 1 (0, 0), 2 (10, 0), 3 (20, 0) with edges 1 <-> 2 and 2 <-> 3 of length 10.
void BuildLine(CGraph& g) {
  g.AddVertex(1, P(0, 0));
  g.AddVertex(2, P(10, 0));
  g.AddVertex(3, P(20, 0));
  g.AddEdge(1, 2, 10, 0, true);
  g.AddEdge(2, 3, 10, 0, true);
}

// Keeps the order of the edge list, so comparisons check order as well as content. The id must be
// a vertex: GetEdges answers null for a removed one, and the result is dereferenced here.
std::vector<std::pair<int32_t, int32_t>> EdgeEnds(const CGraph& g, int32_t id) {
  std::vector<std::pair<int32_t, int32_t>> ends;
  for (const CGraphEdge* e : g.GetEdges(id)->m_lstEdges) ends.emplace_back(e->m_nFrom, e->m_nTo);
  return ends;
}

// Has a log file besides the work folder, because some refusals are checked by their log line as
// well.
class GraphRecordTest : public LogFileTest {
 protected:
  bool ReadBytes(CGraph& g, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return g.Read(fs); });
  }
};

}  // namespace

TEST(GraphTest, SearchModesFindTheLinePath) {
  CGraph g;
  BuildLine(g);
  for (int mode : {GRAPH_PATH_FIFO, GRAPH_PATH_DIJKSTRA, GRAPH_PATH_BESTFIRST}) {
    CIntList path;
    // An entry already in the list, to show where the path goes.
    path.AddTail(99);
    EXPECT_TRUE(g.GetPath(1, 3, path, mode)) << mode;
    EXPECT_EQ(path.m_lstValues, Ids({1, 2, 3, 99})) << "mode " << mode << " puts the path in front";
    CIntList self;
    // Start and goal being the same vertex gives a path of that one vertex, not a failure.
    EXPECT_TRUE(g.GetPath(1, 1, self, mode));
    EXPECT_EQ(self.m_lstValues, Ids({1})) << mode;
  }
  CPt2iList points;
  // The point-list form yields positions in place of ids. Walking from 3 to 1 also uses the
  // reverse edges that BuildLine asked for.
  EXPECT_TRUE(g.GetPath(3, 1, points, GRAPH_PATH_DIJKSTRA));
  EXPECT_EQ(points.m_lstPoints, (std::list<P>{P(20, 0), P(10, 0), P(0, 0)}));
}

// Searches between changes of the graph see each change: new and removed vertices and edges,
// an edge set again with another length, and a graph read afresh.
TEST(GraphTest, SearchesFollowChangesOfTheGraph) {
  CGraph g;
  BuildLine(g);
  // Turns a failed search into an empty list, so Ids({}) below means that no path was found.
  auto path = [&g](int32_t from, int32_t to, int mode) {
    CIntList out;
    return g.GetPath(from, to, out, mode) ? out.m_lstValues : std::list<int32_t>{};
  };
  for (int mode : {GRAPH_PATH_FIFO, GRAPH_PATH_DIJKSTRA, GRAPH_PATH_BESTFIRST}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(path(1, 3, mode), Ids({1, 2, 3}));
    g.AddVertex(4, P(10, 5));
    // The way over 4 costs 3 + 3 = 6 against 10 + 10 = 20 over 2.
    g.AddEdge(1, 4, 3, 0, true);
    g.AddEdge(4, 3, 3, 0, true);
    EXPECT_EQ(path(1, 3, mode), Ids({1, 4, 3})) << "a new vertex with cheaper edges";
    // Changes the direction 4 -> 3 alone; the way over 4 now costs 3 + 100 = 103, more than the 20
    // over 2.
    g.AddEdge(4, 3, 100, 0, false);
    EXPECT_EQ(path(1, 3, mode), Ids({1, 2, 3})) << "an edge set again, dearer";
    // The dear way over 4 is now the one left, so a search still using edges from before the
    // removal would show up.
    g.RemoveVertex(2);
    EXPECT_EQ(path(1, 3, mode), Ids({1, 4, 3})) << "the old way's vertex removed";
    g.RemoveVertex(4);
    EXPECT_EQ(path(1, 3, mode), Ids({})) << "no way left";
    // Every mode starts from the same plain line, with vertex 4 gone again.
    g.Clear();
    BuildLine(g);
  }
}

TEST(GraphTest, SearchFailuresLeaveTheListAlone) {
  CGraph g;
  BuildLine(g);
  g.AddVertex(4, P(50, 0));
  g.AddEdge(4, 3, 1, 0, false);  // 4 reaches 3, nothing reaches 4
  for (int mode : {0, 1, 2}) {
    CIntList path;
    // A marker that must be all the list holds after the three failed searches.
    path.AddTail(7);
    EXPECT_FALSE(g.GetPath(1, 4, path, mode)) << mode;
    EXPECT_FALSE(g.GetPath(1, 42, path, mode)) << "unknown goal, mode " << mode;
    EXPECT_FALSE(g.GetPath(42, 1, path, mode)) << "unknown start, mode " << mode;
    EXPECT_EQ(path.m_lstValues, Ids({7}));
  }
  CIntList path;
  EXPECT_FALSE(g.GetPath(1, 3, path, 5)) << "no such mode";
  EXPECT_FALSE(g.GetPath(1, 3, path, GRAPH_PATH_TABLE))
      << "the table mode needs the point-list form";
  CPt2iList points;
  EXPECT_FALSE(g.GetPath(1, 4, points, GRAPH_PATH_TABLE));
  EXPECT_TRUE(points.IsEmpty());
}

// S = 1 reaches the goal 4 through A = 2 or B = 3 at the same cost. Dijkstra closes equal
// distances in the order they were opened (edge order); best-first takes the newest entry of
// equal estimate; first-in first-out keeps the first route found.
TEST(GraphTest, TieOrdersOfTheSearchModes) {
  // Swapping the order in which the two edges are added tells a tie settled by edge order from one
  // settled by vertex id.
  for (bool aFirst : {true, false}) {
    CGraph g;
    g.AddVertex(1, P(0, 0));
    // Vertices 2 and 3 mirror each other across the line from 1 to 4, so their straight distances
    // to the goal are equal and the estimates tie.
    g.AddVertex(2, P(10, 5));
    g.AddVertex(3, P(10, -5));
    g.AddVertex(4, P(20, 0));
    g.AddEdge(1, aFirst ? 2 : 3, 11, 0, false);
    g.AddEdge(1, aFirst ? 3 : 2, 11, 0, false);
    g.AddEdge(2, 4, 11, 0, false);
    g.AddEdge(3, 4, 11, 0, false);
    const int32_t first = aFirst ? 2 : 3;
    const int32_t second = aFirst ? 3 : 2;
    CIntList fifo;
    CIntList dijkstra;
    CIntList best;
    ASSERT_TRUE(g.GetPath(1, 4, fifo, GRAPH_PATH_FIFO));
    ASSERT_TRUE(g.GetPath(1, 4, dijkstra, GRAPH_PATH_DIJKSTRA));
    ASSERT_TRUE(g.GetPath(1, 4, best, GRAPH_PATH_BESTFIRST));
    EXPECT_EQ(fifo.m_lstValues, Ids({1, first, 4}));
    EXPECT_EQ(dijkstra.m_lstValues, Ids({1, first, 4}));
    EXPECT_EQ(best.m_lstValues, Ids({1, second, 4}));
  }
}

TEST(GraphTest, DijkstraReopensAVertexOnACheaperRoute) {
  CGraph g;
  for (int id = 1; id <= 4; ++id) g.AddVertex(id, P(id, 0));
  // Vertex 4 is first reached at cost 10 and must be lowered to 1.5 + 1 + 1 = 3.5 once the way
  // over 2 and 3 gets there.
  g.AddEdge(1, 4, 10, 0, false);  // direct but dear
  g.AddEdge(1, 2, 1, 0.5, false);
  g.AddEdge(2, 3, 1, 0, false);
  g.AddEdge(3, 4, 1, 0, false);
  CIntList path;
  ASSERT_TRUE(g.GetPath(1, 4, path, GRAPH_PATH_DIJKSTRA));
  EXPECT_EQ(path.m_lstValues, Ids({1, 2, 3, 4}));
  EXPECT_DOUBLE_EQ(g.GetPathLength(path), 3.5) << "length plus extra cost";
}

// Y is taken first (it lies toward the goal) and offers X at a dearer cost than X already has:
// X must stay open, for it is the only way on.
TEST(GraphTest, BestFirstKeepsAnOpenVertexOfferedADearerRoute) {
  CGraph g;
  g.AddVertex(1, P(0, 0));   // S
  g.AddVertex(2, P(0, 20));  // X
  g.AddVertex(3, P(18, 5));  // Y
  g.AddVertex(4, P(20, 0));  // G
  g.AddEdge(1, 2, 1, 0, true);
  g.AddEdge(1, 3, 1, 0, true);
  // The straight distance to the goal is about 28.3 from X and 5.4 from Y. Y offers X at 1 + 5 = 6
  // while X is already open at 1; the way on over X costs 1 + 1 = 2.
  g.AddEdge(3, 2, 5, 0, true);
  g.AddEdge(2, 4, 1, 0, true);
  CIntList path;
  ASSERT_TRUE(g.GetPath(1, 4, path, GRAPH_PATH_BESTFIRST));
  EXPECT_EQ(path.m_lstValues, Ids({1, 2, 4}));
}

TEST(GraphTest, FifoEndsOnANegativeCycle) {
  CGraph g;
  BuildLine(g);
  g.AddVertex(4, P(30, 0));
  // Sets both directions between 2 and 3 to -30, so every round trip lowers the cost by 60. Vertex
  // 4 has no edges, so the search must stop by itself and report failure.
  g.AddEdge(2, 3, -30, 0, true);
  CIntList path;
  EXPECT_FALSE(g.GetPath(1, 4, path, GRAPH_PATH_FIFO));
  EXPECT_TRUE(path.IsEmpty());
}

TEST(GraphTest, PathLength) {
  CGraph g;
  BuildLine(g);
  auto length = [&](std::initializer_list<int32_t> ids) {
    CIntList l;
    for (int32_t id : ids) l.AddTail(id);
    return g.GetPathLength(l);
  };
  EXPECT_EQ(length({1, 2, 3}), 20.0);
  // A path of just two ids without an edge between them falls back to the distance between their
  // positions.
  EXPECT_EQ(length({1, 3}), 20.0) << "rounded straight distance without an edge";
  // The step 1 -> 3 has no edge and counts 0, then 3 -> 2 adds 10.
  EXPECT_EQ(length({1, 3, 2}), 10.0) << "a missing step of a longer path adds nothing";
  EXPECT_EQ(length({}), 0.0);
  EXPECT_EQ(length({2}), 0.0);
  // Steps are looked up by id value, not by place in the list: an id equal to the last one adds
  // nothing, giving 10 + 0 + 10 + 0.
  EXPECT_EQ(length({1, 2, 1, 2}), 20.0) << "each 1 measures its step; each 2 equals the last value";
  // 3 -> 2 and 2 -> 3 add 10 each, and the second 3 finds 3 -> 2 again for another 10. Taken by
  // place, 3 -> 1 has no edge and the sum would be 20.
  EXPECT_EQ(length({3, 2, 3, 1}), 30.0) << "the second 3 measures the step after the first 3";
}

TEST(GraphTest, VerticesAndEdges) {
  CGraph g;
  EXPECT_EQ(g.GetMaxVertexID(), 0);
  // Without a given id the vertex gets the largest id plus one; an empty graph counts as 0, so
  // numbering starts at 1.
  EXPECT_EQ(g.AddVertex(P(5, 5)), 1);
  EXPECT_EQ(g.AddVertex(P(6, 6)), 2);
  EXPECT_FALSE(g.AddVertex(2, P(0, 0))) << "an id is given once";
  EXPECT_EQ(g.GetVertexPosition(2), P(6, 6));
  // An unknown id answers this fixed point instead of failing, so callers cannot tell it from a
  // vertex that really lies there.
  EXPECT_EQ(g.GetVertexPosition(9), P(-1000, -1000));
  EXPECT_EQ(g.FindVertexAtPoint(P(7, 7)), -1);
  // An explicit id may be 0. It shares its point with vertex 2, so the lookup has two candidates.
  g.AddVertex(0, P(6, 6));
  EXPECT_EQ(g.FindVertexAtPoint(P(6, 6)), 0) << "the smallest id";
  EXPECT_FALSE(g.AddEdge(9, 1, 1, 0, true)) << "from must be a vertex";
  // The refused call asked for both directions; the reverse edge 1 -> 9 must not have been added
  // either.
  EXPECT_TRUE(g.GetEdges(1)->IsEmpty());

  CGraph line;
  BuildLine(line);
  // 2 -> 1 exists from BuildLine and came before 2 -> 3. Setting it again replaces its costs, 7 +
  // 1 = 8, and must not create a second edge.
  line.AddEdge(2, 1, 7, 1, false);
  EXPECT_EQ(EdgeEnds(line, 2), (std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {2, 1}}))
      << "the edge is reused and moves to the end";
  EXPECT_EQ(line.GetEdges(2)->m_lstEdges.back()->GetCost(), 8.0);
  line.RemoveVertex(2);
  EXPECT_FALSE(line.HasVertex(2));
  // A removed vertex has no edge list at all, whereas a vertex without edges has an empty one, as
  // 1 and 3 show below.
  EXPECT_EQ(line.GetEdges(2), nullptr);
  EXPECT_TRUE(line.GetEdges(1)->IsEmpty()) << "1 -> 2 went with the vertex";
  EXPECT_TRUE(line.GetEdges(3)->IsEmpty()) << "3 -> 2 went with the vertex";
  EXPECT_EQ(line.GetVertexCount(), 2);
}

// Random additions and removals of vertices and edges, checked after each step against plain
// lists that hold each vertex's edge ends and are searched whole: a vertex linked last and
// removed soon after, as a path search's own vertices are, and edges to ids that are not (yet)
// vertices, which a graph can hold as well.
TEST(GraphTest, EdgeListsFollowAddsAndRemovalsAsPlainListsDo) {
  using Ends = std::vector<std::pair<int32_t, int32_t>>;
  for (const bool bToNonVertices : {false, true}) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
      CGraph g;
      std::map<int32_t, Ends> model;
      // Unsigned arithmetic wraps by definition, so a seed gives the same steps on every platform
      // and a failure can be repeated.
      uint32_t r = seed * 2654435761u;
      // Returns 0 to n - 1. The low bits of such a generator repeat after few steps, so they are
      // shifted out first.
      const auto next = [&](uint32_t n) {
        r = r * 1664525u + 1013904223u;
        return static_cast<int32_t>((r >> 8) % n);
      };
      // Models AddEdge: an edge set again moves to the end. Indexing the model creates a missing
      // owner, so callers must make sure that the from id is a vertex.
      const auto setEdge = [&](int32_t from, int32_t to) {
        Ends& ends = model[from];
        const auto it = std::find(ends.begin(), ends.end(), std::make_pair(from, to));
        if (it != ends.end()) ends.erase(it);
        ends.emplace_back(from, to);
      };
      for (int step = 0; step < 200; ++step) {
        const int32_t a = 1 + next(10);
        // The wider range reaches 11 and 12, beyond the ids 1 to 10 that a can take.
        const int32_t b = 1 + next(bToNonVertices ? 12 : 10);
        // Of ten values, 0 and 1 add a vertex, 2 and 3 add a fully linked one, 4 to 7 set edges,
        // and 8 and 9 remove a vertex.
        const int op = next(10);
        if (op < 2) {
          g.AddVertex(a, P(a, 0));
          // Leaves the ends of an existing vertex as they are, matching AddVertex, which refuses
          // an id already given.
          model.try_emplace(a);
        } else if (op < 4) {
          // A new vertex linked both ways to every other, then, now and again, removed.
          const int32_t id = g.AddVertex(P(0, 0));
          model.try_emplace(id);
          for (const auto& [other, pos] : g.m_mapPositions) {
            // The new vertex is already among the positions and must not be linked to itself.
            if (other == id) continue;
            g.AddEdge(other, id, 1, 0, true);
            setEdge(other, id);
            setEdge(id, other);
          }
          if (next(2) == 0) {
            g.RemoveVertex(id);
            model.erase(id);
            // Edges that end at the removed vertex sit in other vertices' lists, so the model
            // scans them all.
            for (auto& [owner, ends] : model)
              std::erase_if(ends, [&](const auto& e) { return e.first == id || e.second == id; });
          }
        } else if (op < 8) {
          // Values 4 and 6 set both directions, 5 and 7 just one.
          const bool bBoth = op % 2 == 0;
          const bool bAdded = g.AddEdge(a, b, 1, 0, bBoth);
          // Success depends on the from id alone; b may be an id without a vertex.
          EXPECT_EQ(bAdded, model.count(a) != 0);
          if (bAdded) {
            setEdge(a, b);
            // The reverse edge needs b as its owner, so it is left out when b is no vertex, though
            // the call still answers true.
            if (bBoth && model.count(b)) setEdge(b, a);
          }
        } else {
          // The id may not be a vertex at all. Edges that end at it are dropped even then, as the
          // model's scan does.
          g.RemoveVertex(a);
          model.erase(a);
          for (auto& [owner, ends] : model)
            std::erase_if(ends, [&](const auto& e) { return e.first == a || e.second == a; });
        }
        // ASSERT ends the test at the first difference; later steps would build on it and bury the
        // step that caused it.
        ASSERT_EQ(g.GetVertexCount(), static_cast<int>(model.size()));
        for (const auto& [id, ends] : model)
          ASSERT_EQ(EdgeEnds(g, id), ends)
              << "vertex " << id << ", step " << step << ", seed " << seed
              << (bToNonVertices ? ", with edges to non-vertices" : "");
      }
    }
  }
}

TEST(GraphTest, NearestVertices) {
  CGraph g;
  BuildLine(g);
  CIntList list;
  // The distances from (11, 0) are 1 to vertex 2, 9 to vertex 3 and 11 to vertex 1, so 1 is left
  // out.
  EXPECT_EQ(g.GetNearestVertices(2, P(11, 0), list), 2);
  EXPECT_EQ(list.m_lstValues, Ids({2, 3}));
  CIntList none;
  EXPECT_EQ(g.GetNearestVertices(0, P(11, 0), none), 0);
  CIntList ties;
  // Vertices 1 and 3 both lie 10 away; 3 comes before 1.
  EXPECT_EQ(g.GetNearestVertices(3, P(10, 0), ties), 3);
  EXPECT_EQ(ties.m_lstValues, Ids({2, 3, 1})) << "later ids first among equal distances";
  CIntList held;
  held.AddTail(3);
  // The held 3 lies 20 away and loses its place to 1 at 0 and 2 at 10. The list stays at the two
  // entries asked for.
  EXPECT_EQ(g.GetNearestVertices(2, P(0, 0), held), 2);
  EXPECT_EQ(held.m_lstValues, Ids({1, 2})) << "a held entry competes with the vertices";
}

TEST(GraphTest, TableModeUsesTheBestNeighbourPair) {
  // 1 - 2 - 3 - 4 - 5 on a line, plus 6 beside 1 and 7 beside 5 on a dearer side track.
  CGraph g;
  for (int id = 1; id <= 7; ++id) g.AddVertex(id, P(id * 10, id == 6 || id == 7 ? 5 : 0));
  for (int id = 1; id < 5; ++id) g.AddEdge(id, id + 1, 10, 0, true);
  g.AddEdge(1, 6, 1, 0, true);
  g.AddEdge(5, 7, 1, 0, true);
  g.m_PreComputedPath.Allocate(7);
  // Table rows and columns count from 0 while the ids here start at 1, hence the - 1.
  auto fill = [&](int i, int j, std::initializer_list<int32_t> ids, double d) {
    CIntList& cell = g.m_PreComputedPath.m_ppPaths[i - 1][j - 1];
    for (int32_t id : ids) cell.AddTail(id);
    g.m_PreComputedPath.m_ppDistances[i - 1][j - 1] = d;
  };
  // Vertex 1 has neighbours 2 and 6, and 5 has 4 and 7, so four pairs compete. With the connecting
  // edges, (2, 4) comes to 10 + 20 + 10 = 40 and (6, 7) to 1 + 100 + 1 = 102.
  fill(2, 4, {2, 3, 4}, 20);
  fill(6, 7, {6, 99, 7}, 100);  // dearer than the way over 2 .. 4
  // (6, 4) and (2, 7) stay empty: no known path, so they must not win with distance 0.
  CPt2iList points;
  ASSERT_TRUE(g.GetPath(1, 5, points, GRAPH_PATH_TABLE));
  EXPECT_EQ(points.m_lstPoints, (std::list<P>{P(10, 0), P(20, 0), P(30, 0), P(40, 0), P(50, 0)}));

  CPt2iList neighbours;
  // The cell for 1 and 2 was never filled, so the answer has to come from the edge itself.
  ASSERT_TRUE(g.GetPath(1, 2, neighbours, GRAPH_PATH_TABLE));
  EXPECT_EQ(neighbours.GetCount(), 2) << "neighbours take the direct step";

  g.m_PreComputedPath.Clear();
  CPt2iList searched;
  ASSERT_TRUE(g.GetPath(1, 5, searched, GRAPH_PATH_TABLE)) << "no table cell: best-first search";
  EXPECT_EQ(searched.GetCount(), 5);
  g.AddVertex(8, P(80, 0));
  CPt2iList isolated;
  // Vertex 8 has no edges and therefore no neighbour to start a pair from; the search in place of
  // the table finds nothing either.
  EXPECT_FALSE(g.GetPath(1, 8, isolated, GRAPH_PATH_TABLE));
}

TEST_F(GraphRecordTest, WrittenGraphReadsBackTheSame) {
  CGraph g;
  BuildLine(g);
  g.AddVertex(7, P(-3, 4));
  // One-way edges, a negative coordinate and fractions that a double holds exactly, so the values
  // can be compared for equality after reading.
  g.AddEdge(7, 1, 2.5, 0.25, false);
  g.AddEdge(7, 3, 1.0, 0.0, false);
  // The table's size is stored by itself: 2 here, although the graph has 4 vertices.
  g.m_PreComputedPath.Allocate(2);
  g.m_PreComputedPath.m_ppDistances[0][1] = 10.0;
  g.m_PreComputedPath.m_ppPaths[0][1].AddTail(1);
  g.m_PreComputedPath.m_ppPaths[0][1].AddTail(2);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(g.Write(fs)); });

  CGraph back;
  back.AddVertex(P(1, 1));  // replaced by the read
  // Starts at 1 so that the 0 below must come from the read. All bytes must be used up, or
  // whatever followed the graph in a file would be read from the wrong place.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.m_mapPositions, g.m_mapPositions);
  for (const auto& [id, pos] : g.m_mapPositions)
    EXPECT_EQ(EdgeEnds(back, id), EdgeEnds(g, id)) << id;
  EXPECT_EQ(back.GetEdges(7)->m_lstEdges.front()->m_dExtraCost, 0.25);
  ASSERT_EQ(back.m_PreComputedPath.m_nCount, 2);
  EXPECT_EQ(back.m_PreComputedPath.m_ppDistances[0][1], 10.0);
  EXPECT_EQ(back.m_PreComputedPath.m_ppPaths[0][1].m_lstValues, Ids({1, 2}));

  CGraph empty;
  const std::string none =
      WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(empty.Write(fs)); });
  // Graph version 3, no vertices, table version 2, size 0 and a presence byte of 0.
  EXPECT_EQ(none, ByteBuilder().I32(3).I32(0).I32(2).I32(0).U8(0).Str()) << "no table: n 0, absent";
}

TEST_F(GraphRecordTest, OlderVersionsNumberTheVerticesInFileOrder) {
  // Builds an edge list record: list version 1, the count, then for each edge its own version 1,
  // both ends, the length and the extra cost.
  auto edges = [](std::initializer_list<std::pair<int, int>> e) {
    ByteBuilder b;
    b.I32(1).I32(static_cast<int32_t>(e.size()));
    for (auto [from, to] : e) b.I32(1).I32(from).I32(to).F64(4.0).F64(0.0);
    return b.Str();
  };
  CGraph g;
  // A version 2 record stores ids 5 and 7, but the vertices become 0 and 1 by their place in the
  // file. No table follows the vertices.
  ASSERT_TRUE(ReadBytes(g, ByteBuilder()
                               .I32(2)
                               .I32(2)
                               .I32(5)
                               .I32(1)
                               .I32(2)
                               .Bytes(edges({{5, 7}}))
                               .I32(7)
                               .I32(3)
                               .I32(4)
                               .Bytes(edges({}))
                               .Str()));
  EXPECT_EQ(g.m_mapPositions, (std::map<int32_t, P>{{0, P(1, 2)}, {1, P(3, 4)}}));
  EXPECT_EQ(EdgeEnds(g, 0), (std::vector<std::pair<int32_t, int32_t>>{{5, 7}}))
      << "edges keep their stored ends";

  // Version 1 stores no ids: the vertex is its position (8, 9) and its edge list.
  ASSERT_TRUE(ReadBytes(g, ByteBuilder().I32(1).I32(1).I32(8).I32(9).Bytes(edges({})).Str()));
  EXPECT_EQ(g.m_mapPositions, (std::map<int32_t, P>{{0, P(8, 9)}}));

  // A table of another version is left out; the graph still counts as read.
  ASSERT_TRUE(
      ReadBytes(g, ByteBuilder().I32(3).I32(1).I32(4).I32(0).I32(0).Bytes(edges({})).I32(9).Str()));
  EXPECT_EQ(g.GetVertexCount(), 1);
  EXPECT_TRUE(g.m_PreComputedPath.IsEmpty());
  // Table version 1 has no presence byte.
  ByteBuilder v1;
  // With no presence byte, the distance 0.5 comes right after the table's version and size.
  v1.I32(3).I32(1).I32(1).I32(0).I32(0).Bytes(edges({})).I32(1).I32(1).F64(0.5).I32(1).I32(1).I32(
      1);
  ASSERT_TRUE(ReadBytes(g, v1));
  ASSERT_EQ(g.m_PreComputedPath.m_nCount, 1);
  EXPECT_EQ(g.m_PreComputedPath.m_ppDistances[0][0], 0.5);
  EXPECT_EQ(g.m_PreComputedPath.m_ppPaths[0][0].m_lstValues, Ids({1}));
}

TEST_F(GraphRecordTest, CutAndInconsistentRecordsAreRefused) {
  // Lets messages from level 75 upward into the log, which the checks at the end search.
  g_nLogThreshold = 75;
  CGraph source;
  BuildLine(source);
  source.m_PreComputedPath.Allocate(3);
  // Gives the table a path, so that some cuts fall inside the table's part of the record as well.
  source.m_PreComputedPath.m_ppPaths[0][2].AddTail(1);
  const std::string whole = WrittenBytes(m_dir, [&](CFileStream& fs) { source.Write(fs); });
  CGraph g;
  for (size_t n = 0; n < whole.size(); ++n) {
    // Filled again for every cut, since a refused read leaves the graph empty; otherwise the count
    // of 0 below would prove nothing.
    BuildLine(g);
    EXPECT_FALSE(ReadBytes(g, whole.substr(0, n))) << "cut at " << n;
    EXPECT_EQ(g.GetVertexCount(), 0) << "cut at " << n;
    EXPECT_TRUE(g.m_PreComputedPath.IsEmpty()) << "cut at " << n;
  }
  // List version 1 and no edges, so the records below are wrong in just the one place they test.
  const std::string emptyEdges = ByteBuilder().I32(1).I32(0).Str();
  EXPECT_FALSE(ReadBytes(g, ByteBuilder().I32(4).Str())) << "unknown version";
  // 0x10000000 is the 268435456 that the log line below names.
  EXPECT_FALSE(ReadBytes(g, ByteBuilder().I32(3).I32(0x10000000).Str()))
      << "vertex count beyond the file";
  EXPECT_FALSE(ReadBytes(g, ByteBuilder().I32(3).I32(-1).Str())) << "negative vertex count";
  // Both vertices carry the id 4; everything else in the record is well formed.
  EXPECT_FALSE(ReadBytes(g, ByteBuilder()
                                .I32(3)
                                .I32(2)
                                .I32(4)
                                .I32(0)
                                .I32(0)
                                .Bytes(emptyEdges)
                                .I32(4)
                                .I32(1)
                                .I32(1)
                                .Bytes(emptyEdges)
                                .I32(2)
                                .I32(0)
                                .U8(0)
                                .Str()))
      << "an id twice";
  // The list is version 1 with one edge, but that edge, 4 -> 4, begins with version 2.
  EXPECT_FALSE(ReadBytes(g, ByteBuilder()
                                .I32(3)
                                .I32(1)
                                .I32(4)
                                .I32(0)
                                .I32(0)
                                .I32(1)
                                .I32(1)
                                .I32(2)
                                .I32(4)
                                .I32(4)
                                .F64(1)
                                .F64(0)
                                .I32(2)
                                .I32(0)
                                .U8(0)
                                .Str()))
      << "an edge of another version";
  EXPECT_FALSE(
      ReadBytes(g, ByteBuilder().I32(3).I32(1).I32(4).I32(0).I32(0).I32(1).I32(50000).Str()))
      << "edge count beyond the file";
  // 60000 * 60000 is 3600000000 cells, more than a signed 32-bit number holds, so the size check
  // has to be made in a wider type.
  EXPECT_FALSE(ReadBytes(g, ByteBuilder().I32(3).I32(0).I32(2).I32(60000).U8(1).F64(0).Str()))
      << "table beyond the file";
  EXPECT_EQ(g.GetVertexCount(), 0);

  const std::string log = Log();
  // The log is searched for whole messages, so their wording and numbers are part of what this
  // test fixes.
  EXPECT_NE(log.find("CGraph::Read() - vertex id 4 appears twice\n"), std::string::npos);
  EXPECT_NE(log.find("CGraph::Read() - 268435456 vertices do not fit the file\n"),
            std::string::npos);
  EXPECT_NE(log.find("CGraphEdgeList::Read() - 50000 edges do not fit the file\n"),
            std::string::npos);
  EXPECT_NE(
      log.find("CGraphPreComputedPath::Read() - a table of 60000 x 60000 does not fit the file\n"),
      std::string::npos);
  EXPECT_EQ(log.find("version 4"), std::string::npos) << "an unknown graph version is not logged";
}
