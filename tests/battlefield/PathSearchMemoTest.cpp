#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/BattlePathController.h"
#include "battlefield/PathSearchMemo.h"
#include "support/TempWorkDir.h"

namespace {

CPathSearchResult Result(std::initializer_list<CPoint2i> cells, bool bFound) {
  CPathSearchResult r;
  for (const CPoint2i& c : cells) r.m_Path.AddTail(c);
  r.m_bFound = bFound;
  return r;
}

TEST(PathSearchMemoTest, KeepsEachPairApartAndForgetsAllWhenFull) {
  CPathSearchMemo memo(3);
  const CPoint2i a(1, 2), b(2, 1), c(7, 7);
  memo.Store(a, b, Result({a, b}, true));
  memo.Store(b, a, Result({b, c, a}, false));
  ASSERT_NE(memo.Find(a, b), nullptr);
  ASSERT_NE(memo.Find(b, a), nullptr);
  EXPECT_EQ(memo.Find(a, a), nullptr);
  EXPECT_EQ(memo.Find(a, b)->m_Path.GetCount(), 2);
  EXPECT_TRUE(memo.Find(a, b)->m_bFound);
  EXPECT_EQ(memo.Find(b, a)->m_Path.GetCount(), 3);
  EXPECT_FALSE(memo.Find(b, a)->m_bFound);
  memo.Store(c, a, Result({c, a}, true));
  EXPECT_EQ(memo.GetCount(), 3u);
  // Replacing a held pair does not make room.
  memo.Store(a, b, Result({a, c, b}, true));
  EXPECT_EQ(memo.GetCount(), 3u);
  EXPECT_EQ(memo.Find(a, b)->m_Path.GetCount(), 3);
  // A fourth pair: the others are forgotten.
  memo.Store(c, b, Result({c, b}, true));
  EXPECT_EQ(memo.GetCount(), 1u);
  EXPECT_EQ(memo.Find(a, b), nullptr);
  ASSERT_NE(memo.Find(c, b), nullptr);
  memo.Clear();
  EXPECT_EQ(memo.Find(c, b), nullptr);
  // No room at all: nothing is kept.
  CPathSearchMemo none(0);
  none.Store(a, b, Result({a, b}, true));
  EXPECT_EQ(none.Find(a, b), nullptr);
}

std::vector<CPoint2i> Points(const CPt2iList& l) {
  return std::vector<CPoint2i>(l.m_lstPoints.begin(), l.m_lstPoints.end());
}

// Everything a query leaves behind that a later one or the caller can see.
std::string Describe(const CBattlePathController& pc) {
  std::string s = "nodes " + std::to_string(pc.GetNodeCount()) + " max " +
                  std::to_string(pc.m_Graph.GetMaxVertexID()) + " temp " +
                  std::to_string(pc.m_lstTemporaryNodes.GetCount());
  auto add = [&s](const char* name, const std::deque<CPt2iList>& lists) {
    s += std::string(" ") + name + ":";
    for (const CPt2iList& l : lists) {
      s += " [";
      for (const CPoint2i& p : Points(l))
        s += std::to_string(p.m_nX) + "," + std::to_string(p.m_nY) + " ";
      s += "]";
    }
  };
  add("found", pc.m_FoundPaths);
  add("failed", pc.m_FailedQueries);
  return s;
}

// 20 x 20 cells of 10 units: a wall down column 10 from row 0 to row 14, and a walled yard at
// columns 14-18, rows 15-19 (closed on every side but the grid's edge) that no walk enters.
void BuildField(CBattlePathController& pc, bool bDatabases) {
  ASSERT_TRUE(pc.m_PathMap.Init(200, 200, 10, 10, 0, 0, 0, nullptr, 0.0, 0.0));
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y) {
      const bool wall = (x == 10 && y < 15) || ((x == 14 || x == 18) && y >= 15) ||
                        (y == 15 && x >= 14 && x <= 18);
      pc.m_PathMap.SetCellCode(CPoint2i(x, y), wall ? 252 : 1);
    }
  pc.Init(bDatabases, nullptr, nullptr);
}

// The queries of units walking about in map units (GetUnitPathLength's mode 4, no via points):
// more pairs than the found-path cache holds, asked again after the cache has dropped them, ends
// in the same cells at other points, one end off the grid, the yard that cannot be reached, and
// queries in other modes and through via points that are not remembered.
struct Query {
  CPoint2i from, to;
  int nMode;
  bool bVia;
};
std::vector<Query> Queries() {
  std::vector<Query> q;
  for (int i = 0; i < 12; ++i)
    q.push_back({CPoint2i(15 + 5 * i, 25 + 10 * i), CPoint2i(175 - 4 * i, 35 + 3 * i), 4, false});
  // The first pairs in the other mode, and the first through a via point, now that the cache has
  // dropped them: searched again.
  for (int i = 0; i < 3; ++i)
    q.push_back({CPoint2i(15 + 5 * i, 25 + 10 * i), CPoint2i(175 - 4 * i, 35 + 3 * i), 3, false});
  q.push_back({CPoint2i(15, 25), CPoint2i(175, 35), 4, true});
  for (int i = 0; i < 12; ++i)  // the same cells again, the first ones no longer cached
    q.push_back({CPoint2i(17 + 5 * i, 22 + 10 * i), CPoint2i(171 - 4 * i, 38 + 3 * i), 4, false});
  q.push_back({CPoint2i(35, 45), CPoint2i(165, 175), 4, false});   // into the yard: no way
  q.push_back({CPoint2i(35, 45), CPoint2i(165, 175), 4, false});   // the failure remembered
  q.push_back({CPoint2i(165, 172), CPoint2i(35, 45), 4, false});   // out of the yard
  q.push_back({CPoint2i(-30, 45), CPoint2i(165, 35), 4, false});   // one end off the grid
  q.push_back({CPoint2i(-30, 45), CPoint2i(-65, 305), 4, false});  // both
  q.push_back({CPoint2i(55, 55), CPoint2i(155, 55), 3, false});
  q.push_back({CPoint2i(55, 55), CPoint2i(155, 55), 4, true});
  q.push_back({CPoint2i(55, 55), CPoint2i(155, 55), 4, false});
  q.push_back({CPoint2i(55, 55), CPoint2i(75, 65), 4, false});  // in sight: no search
  q.push_back({CPoint2i(105, 165), CPoint2i(105, 175), 4, false});
  for (int i = 0; i < 12; ++i)
    q.push_back({CPoint2i(15 + 5 * i, 25 + 10 * i), CPoint2i(175 - 4 * i, 35 + 3 * i), 4, false});
  return q;
}

// The controller that takes the searches' shortcuts (the memo, the entry node in sight) answers
// every query of the table as the one that searches each time in full, and leaves the same
// caches, in the same order, and the same graph; also after the field changed under both. (Building the databases writes progress files into the
// working folder: a folder of its own.)
class PathSearchMemoControllerTest : public WorkDirTest {};

TEST_F(PathSearchMemoControllerTest, ShortcutsAnswerAsFullSearches) {
  for (bool bDatabases : {false, true}) {
    CBattlePathController plain, shortcut;
    plain.m_bSearchShortcuts = false;
    BuildField(plain, bDatabases);
    BuildField(shortcut, bDatabases);
    CPt2iList via;
    via.AddTail(CPoint2i(105, 165));
    auto run = [&](const char* stage) {
      const std::vector<Query> queries = Queries();
      for (size_t i = 0; i < queries.size(); ++i) {
        const Query& q = queries[i];
        CPt2iList a, b;
        const bool ra = plain.GetPath(q.from, q.to, true, &a, q.nMode, q.bVia ? &via : nullptr);
        const bool rb =
            shortcut.GetPath(q.from, q.to, true, &b, q.nMode, q.bVia ? &via : nullptr);
        SCOPED_TRACE(std::string(stage) + " databases " + std::to_string(bDatabases) +
                     " query " + std::to_string(i));
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(Points(a), Points(b));
        EXPECT_EQ(Describe(plain), Describe(shortcut));
      }
    };
    // Searches in cells from all over the field to targets behind the wall and in the yard,
    // mode 4 (which the databases answer from a node in sight, when there are databases).
    auto sweep = [&](const char* stage) {
      for (int x = 0; x < 20; x += 3)
        for (int y = 0; y < 20; y += 2)
          for (const CPoint2i& t : {CPoint2i(15, 3), CPoint2i(12, 11), CPoint2i(17, 13),
                                    CPoint2i(16, 17), CPoint2i(4, 18)}) {
            CPt2iList a, b;
            const CPoint2i s(x, y);
            const bool ra = plain.GetPath(s, t, false, &a, 4, nullptr);
            const bool rb = shortcut.GetPath(s, t, false, &b, 4, nullptr);
            SCOPED_TRACE(std::string(stage) + " databases " + std::to_string(bDatabases) +
                         " cells " + std::to_string(x) + "," + std::to_string(y) + " to " +
                         std::to_string(t.m_nX) + "," + std::to_string(t.m_nY));
            ASSERT_EQ(ra, rb);
            ASSERT_EQ(Points(a), Points(b));
            ASSERT_EQ(Describe(plain), Describe(shortcut));
          }
    };
    sweep("sweep");
    run("first");
    // The table does reach the memo and the caches' edges.
    EXPECT_GT(shortcut.GetSearchMemo().GetCount(), 10u);
    EXPECT_EQ(plain.GetSearchMemo().GetCount(), 0u);
    EXPECT_EQ(plain.m_FoundPaths.size(), 10u);
    EXPECT_FALSE(plain.m_FailedQueries.empty());
    // A gap opens in the long wall (as a passage opening): the routes change.
    for (CBattlePathController* pc : {&plain, &shortcut}) {
      for (int y = 5; y < 8; ++y) pc->m_PathMap.SetCellCode(CPoint2i(10, y), 1);
      pc->RebuildAfterCellChange();
    }
    run("opened");
    sweep("sweep opened");
    // A permanent node: the graph changes again.
    plain.AddNode(CPoint2i(12, 2), false, false, nullptr);
    shortcut.AddNode(CPoint2i(12, 2), false, false, nullptr);
    run("node added");
  }
}

}  // namespace
