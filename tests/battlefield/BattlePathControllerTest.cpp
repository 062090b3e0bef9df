#include <gtest/gtest.h>

#include <string>

#include "battlefield/BattlePathController.h"
#include "foundation/io/FileStream.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class BattlePathControllerTest : public WorkDirTest {
 protected:
  // 20 x 20 cells of 10 units; a wall down column 10 from row 0 to row 14.
  void BuildWalled(CBattlePathController& pc, bool bDatabases) {
    ASSERT_TRUE(pc.m_PathMap.Init(200, 200, 10, 10, 0, 0, 0, nullptr, 0.0, 0.0));
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 20; ++y)
        pc.m_PathMap.SetCellCode(CPoint2i(x, y), x == 10 && y < 15 ? 252 : 1);
    pc.Init(bDatabases, nullptr, nullptr);
  }
  static bool PathIsWalkable(const CBattlePathController& pc, const CPt2iList& cells) {
    const CPoint2i* prev = nullptr;
    for (const CPoint2i& p : cells.m_lstPoints) {
      if (prev && !pc.m_PathMap.IsLineFree(*prev, p)) return false;
      prev = &p;
    }
    return true;
  }
};

std::string Shorts(std::initializer_list<int16_t> values) {
  std::string s;
  for (int16_t v : values) s.append(reinterpret_cast<const char*>(&v), 2);
  return s;
}
std::string Byte(uint8_t b) { return std::string(1, static_cast<char>(b)); }

TEST_F(BattlePathControllerTest, RunListsAnswerByRow) {
  CBattlePathController pc;
  // Runs 4 (two rows, blocked) and 7 (three rows, free).
  pc.m_LineIsFreeDB.m_bPresent = true;
  pc.m_LineIsFreeDB.m_aNodes = {{{4, 7}}};
  const bool expected[] = {false, false, true, true, true, false};
  for (int row = 0; row < 6; ++row)
    EXPECT_EQ(pc.IsLineFreeFromNode(1, CPoint2i(0, row)), expected[row]) << row;
  EXPECT_FALSE(pc.IsLineFreeFromNode(1, CPoint2i(0, -1)));
  EXPECT_FALSE(pc.IsLineFreeFromNode(1, CPoint2i(1, 0)));  // no such column
  EXPECT_FALSE(pc.IsLineFreeFromNode(2, CPoint2i(0, 2)));  // no such node
  EXPECT_FALSE(pc.IsLineFreeFromNode(PATHNODE_NONE, CPoint2i(0, 2)));
  // Node-finding words: rows 0-2 node 0, rows 3-9 node 1.
  pc.m_NodeFindingDB.m_bPresent = true;
  pc.m_NodeFindingDB.m_aNodes = {{{0u | (3u << 10), 1u | (7u << 10)}}};
  EXPECT_EQ(pc.LookupNodeFinding(1, CPoint2i(0, 2)), 0);
  EXPECT_EQ(pc.LookupNodeFinding(1, CPoint2i(0, 3)), 1);
  EXPECT_EQ(pc.LookupNodeFinding(1, CPoint2i(0, 10)), -1);
}

TEST_F(BattlePathControllerTest, SideFilesCheckTheirCounts) {
  CBattlePathController pc;
  BuildWalled(pc, false);
  const int nodes = pc.GetNodeCount();
  ASSERT_GE(nodes, 2);
  // Present byte 0: the table is absent and every lookup answers false.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1}) + Byte(0),
                            [&](CFileStream& fs) { return pc.ReadLineIsFreeDB(fs, true); }));
  EXPECT_FALSE(pc.m_LineIsFreeDB.m_bPresent);
  // Node 1 absent, the others with one free run per column.
  std::string table = Ints({1}) + Byte(1) + Byte(0);
  for (int n = 2; n <= nodes; ++n) {
    table += Byte(1);
    for (int x = 0; x < 20; ++x)
      table += Shorts({1}) + Shorts({static_cast<int16_t>((20 << 1) | 1)});
  }
  ASSERT_TRUE(
      ReadFromBytes(m_dir, table, [&](CFileStream& fs) { return pc.ReadLineIsFreeDB(fs, true); }));
  EXPECT_TRUE(pc.m_LineIsFreeDB.m_bPresent);
  EXPECT_FALSE(pc.IsLineFreeFromNode(1, CPoint2i(3, 3)));
  EXPECT_TRUE(pc.IsLineFreeFromNode(2, CPoint2i(3, 3)));
  // Another version is ignored; counts that lie are refused and leave the table absent.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({2}) + Byte(0),
                            [&](CFileStream& fs) { return pc.ReadLineIsFreeDB(fs, true); }));
  EXPECT_TRUE(pc.m_LineIsFreeDB.m_bPresent);
  for (int16_t count : {int16_t{0x7fff}, int16_t{-1}, int16_t{21}}) {
    std::string bad = Ints({1}) + Byte(1) + Byte(1) + Shorts({count}) + Shorts({3, 3, 3});
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) {
      return pc.ReadLineIsFreeDB(fs, true);
    })) << count;
    EXPECT_FALSE(pc.m_LineIsFreeDB.m_bPresent);
  }
}

TEST_F(BattlePathControllerTest, CellSquaresStayInTheGrid) {
  CBattlePathController pc;
  BuildWalled(pc, false);
  CRect2i r = pc.GetCellSquare(CPoint2i(0, 10), 5);
  EXPECT_EQ(r.m_nLeft, 0);
  EXPECT_EQ(r.m_nRight, 4);
  r = pc.GetCellSquare(CPoint2i(19, 19), 5);
  EXPECT_EQ(r.m_nLeft, 15);
  EXPECT_EQ(r.m_nRight, 19);
  EXPECT_EQ(r.m_nTop, 15);
  EXPECT_EQ(r.m_nBottom, 19);
}

TEST_F(BattlePathControllerTest, LineTestUsesTheTableOnlyForLongLinesFromNodes) {
  CBattlePathController pc;
  ASSERT_TRUE(pc.m_PathMap.Init(1000, 1000, 10, 10, 0, 0, 0, nullptr, 0.0, 0.0));
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) pc.m_PathMap.SetCellCode(CPoint2i(x, y), 1);
  pc.m_Graph.AddVertex(1, CPoint2i(0, 0));
  // A table that calls every line from node 1 blocked, on a map where every line is free.
  pc.m_LineIsFreeDB.m_bPresent = true;
  pc.m_LineIsFreeDB.m_aNodes.assign(
      1, std::vector<std::vector<uint16_t>>(100, {static_cast<uint16_t>(100 << 1)}));
  int32_t a = 0;
  int32_t b = 0;
  EXPECT_TRUE(pc.IsLineFree(CPoint2i(0, 0), CPoint2i(10, 50), a, b));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  a = b = 0;
  EXPECT_FALSE(pc.IsLineFree(CPoint2i(0, 0), CPoint2i(11, 50), a, b));
  // Without node slots (-1) the table is not used.
  a = b = -1;
  EXPECT_TRUE(pc.IsLineFree(CPoint2i(0, 0), CPoint2i(11, 50), a, b));
  EXPECT_FALSE(pc.IsLineBlocked(CPoint2i(0, 0), CPoint2i(110, 500), true));
}

TEST_F(BattlePathControllerTest, PathsGoAroundTheWallInBothModes) {
  CBattlePathController pc;
  BuildWalled(pc, true);
  ASSERT_TRUE(pc.m_LineIsFreeDB.m_bPresent);
  ASSERT_TRUE(pc.m_VicinityDB.m_bPresent);
  for (int mode : {3, 4}) {
    CPt2iList path;
    ASSERT_TRUE(pc.GetPath(CPoint2i(5, 3), CPoint2i(15, 3), false, &path, mode, nullptr)) << mode;
    EXPECT_EQ(path.GetFirst(), CPoint2i(5, 3));
    EXPECT_EQ(path.GetLast(), CPoint2i(15, 3));
    EXPECT_GE(path.GetCount(), 3);
    EXPECT_TRUE(PathIsWalkable(pc, path)) << mode;
    pc.InvalidateCaches();
  }
  // Map coordinates: the ends are the given points.
  CPt2iList path;
  ASSERT_TRUE(pc.GetPath(CPoint2i(53, 31), CPoint2i(157, 38), true, &path, 4, nullptr));
  EXPECT_EQ(path.GetFirst(), CPoint2i(53, 31));
  EXPECT_EQ(path.GetLast(), CPoint2i(157, 38));
  // Both ends outside the grid: the straight two-point path.
  path.RemoveAll();
  ASSERT_TRUE(pc.GetPath(CPoint2i(-5, -5), CPoint2i(30, 30), false, &path, 4, nullptr));
  EXPECT_EQ(path.GetCount(), 2);
  EXPECT_FALSE(pc.m_FoundPaths.empty());
  // A permanent node changes the graph: the caches are dropped.
  pc.AddNode(CPoint2i(2, 18), false, false, nullptr);
  EXPECT_TRUE(pc.m_FoundPaths.empty());
}

TEST_F(BattlePathControllerTest, BorderPointsAndTheFoundPathCache) {
  CBattlePathController pc;
  BuildWalled(pc, false);
  pc.m_lstBorderPoints.AddTail(CPoint2i(0, 5));
  pc.m_lstBorderPoints.AddTail(CPoint2i(0, 17));
  // One end outside the grid: the path enters through the nearest border point (smoothing may
  // then cut the corner) and keeps the given ends.
  CPt2iList path;
  ASSERT_TRUE(pc.GetPath(CPoint2i(-3, 16), CPoint2i(15, 3), false, &path, 3, nullptr));
  EXPECT_EQ(path.GetFirst(), CPoint2i(-3, 16));
  EXPECT_EQ(path.GetLast(), CPoint2i(15, 3));
  EXPECT_GE(path.GetCount(), 3);
  ASSERT_FALSE(pc.m_FoundPaths.empty());
  EXPECT_EQ(pc.m_FoundPaths.back().GetFirst(), CPoint2i(-3, 16));
  // Ten found paths are kept; the eleventh drops the oldest.
  pc.InvalidateCaches();
  for (int i = 0; i < 11; ++i) {
    CPt2iList p;
    ASSERT_TRUE(pc.GetPath(CPoint2i(1, i), CPoint2i(5, i), false, &p, 3, nullptr));
  }
  ASSERT_EQ(pc.m_FoundPaths.size(), 10u);
  EXPECT_EQ(pc.m_FoundPaths.front().GetFirst(), CPoint2i(1, 1));
  EXPECT_EQ(pc.m_FoundPaths.back().GetFirst(), CPoint2i(1, 10));
}

TEST_F(BattlePathControllerTest, NoPathIsReportedAsFailureAndRemembered) {
  CBattlePathController pc;
  BuildWalled(pc, false);
  // Close the gap below the wall: the right half cannot be reached.
  for (int y = 15; y < 20; ++y) pc.m_PathMap.SetCellCode(CPoint2i(10, y), 255);
  pc.Init(false, nullptr, nullptr);
  CPt2iList path;
  EXPECT_FALSE(pc.GetPath(CPoint2i(50, 30), CPoint2i(150, 30), true, &path, 4, nullptr));
  EXPECT_TRUE(path.IsEmpty());
  ASSERT_EQ(pc.m_FailedQueries.size(), 1u);
  EXPECT_FALSE(pc.GetPath(CPoint2i(50, 30), CPoint2i(150, 30), true, &path, 4, nullptr));
  EXPECT_EQ(pc.m_FailedQueries.size(), 1u);
  // Queries in cells are not remembered.
  EXPECT_FALSE(pc.GetPath(CPoint2i(4, 4), CPoint2i(16, 4), false, &path, 3, nullptr));
  EXPECT_EQ(pc.m_FailedQueries.size(), 1u);
  EXPECT_TRUE(pc.m_lstTemporaryNodes.IsEmpty());
}

TEST_F(BattlePathControllerTest, NodeIdsStayBelowTheNoneMarker) {
  CBattlePathController pc;
  ASSERT_TRUE(pc.m_PathMap.Init(100, 100, 10, 10, 0, 0, 0, nullptr, 0.0, 0.0));
  for (int id = 1; id <= PATHNODE_MAX_ID; ++id)
    pc.m_Graph.AddVertex(id, CPoint2i(id % 10, id / 100));
  bool isolated = false;
  EXPECT_EQ(pc.AddNode(CPoint2i(5, 5), false, true, &isolated), -1);
  EXPECT_TRUE(isolated);
  // A stored graph that reaches id 511 is refused.
  pc.m_Graph.AddVertex(PATHNODE_NONE, CPoint2i(1, 1));
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { pc.Write(fs); });
  CBattlePathController back;
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.GetNodeCount(), 0);
}

TEST_F(BattlePathControllerTest, BlockVersionsAndRoundTrip) {
  CBattlePathController pc;
  BuildWalled(pc, true);
  pc.m_lstBorderPoints.AddTail(CPoint2i(0, 19));
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { pc.Write(fs); });
  CBattlePathController back;
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.GetNodeCount(), pc.GetNodeCount());
  EXPECT_EQ(back.m_nBuiltNodeCount, pc.GetNodeCount());
  EXPECT_EQ(back.m_lstBorderPoints.GetCount(), 1);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);

  // Versions 1 and 7 hold the path map, graph and temporary list only; version 2 adds the
  // crossing lists, whose duplicates go and whose B is cut to A's length.
  const std::string head = WrittenBytes(m_dir, [&](CFileStream& fs) {
    pc.m_PathMap.Write(fs);
    pc.m_Graph.Write(fs);
    CIntList().Write(fs);
  });
  for (int version : {1, 7}) {
    CBattlePathController v;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, Ints({version}) + head, [&](CFileStream& fs) { return v.Read(fs); }, &left));
    EXPECT_EQ(left, 0u) << version;
    EXPECT_EQ(v.GetNodeCount(), pc.GetNodeCount());
    EXPECT_FALSE(v.m_LineIsFreeDB.m_bPresent);
  }
  CBattlePathController v2;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, Ints({2}) + head + Ints({1, 3, 4, 4, 5}) + Ints({1, 4, 7, 8, 9, 10}),
      [&](CFileStream& fs) { return v2.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v2.m_lstCrossingsA.GetCount(), 2);
  EXPECT_EQ(v2.m_lstCrossingsB.GetCount(), 2);

  // Damaged copies of the block and of a side file.
  for (const DamagedCopy& d : MakeDamagedCopies(bytes)) {
    const bool ok = ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return back.Read(fs); });
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(back.GetNodeCount(), 0) << d.offset;
    }
  }
  const std::string side = WrittenBytes(m_dir, [&](CFileStream& fs) { pc.WriteVicinityDB(fs); });
  for (const DamagedCopy& d : MakeDamagedCopies(side)) {
    const bool ok =
        ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return pc.ReadVicinityDB(fs, true); });
    if (!ok) {
      EXPECT_FALSE(pc.m_VicinityDB.m_bPresent) << d.offset;
    }
  }
}

}  // namespace
