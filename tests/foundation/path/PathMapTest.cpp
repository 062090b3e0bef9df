/*
 * Checks CPathMapInformation: cell arithmetic, bounds, step costs, the line test, neighbour and
 * range queries, open bands and the binary record. Two helpers set up maps in memory, whose codes
 * the tests then change by SetCellCode or directly in m_ppCodes. The record tests build bytes with
 * MapRecord or ByteBuilder, pass them through a file and then look at the map, the bytes left
 * unread and the log. Codes are stored column by column while cell indices run row by row, so the
 * two formulas must not be mixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/PathDB.h"
#include "foundation/path/PathMapInformation.h"
#include "platform/Clock.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

using P = CPoint2i;
using R = CRect2i;

namespace {

// The campaign's land map: 345 x 205 cells of 42 x 28, byte-weighted costs, strict bounds.
void InitCampaignMap(CPathMapInformation& map) {
  // The counts follow from the sizes: 14490 / 42 = 345 columns and 5740 / 28 = 205 rows. A failed
  // ASSERT leaves just this helper, not the calling test.
  ASSERT_TRUE(map.Init(14490, 5740, 42, 28, 2, 1, 36, "", 60.0, 60.0));
}

// A map of cols x rows cells of 1 x 1 map unit, every cell code 2.
void InitSmallMap(CPathMapInformation& map, int cols, int rows, uint8_t strict = 1,
                  uint8_t uniform = 0) {
  ASSERT_TRUE(map.Init(cols, rows, 1, 1, uniform, strict, 0, "", 0, 0));
  // Cell (x, y) is entry x * rows + y, so (5, 2) of a map with 4 rows is entry 22.
  for (int x = 0; x < cols; ++x)
    for (int y = 0; y < rows; ++y) map.m_ppCodes[static_cast<size_t>(x * rows + y)] = 2;
}

std::vector<R> Rects(const CRect2iList& l) { return {l.m_lstRects.begin(), l.m_lstRects.end()}; }
bool Same(const R& a, const R& b) { return a.SameSides(b); }

// A path-map record of a 3 x 2 grid with cells of 10 x 5. Codes are 10 * column + row + 1.
struct MapRecord {
  // The version decides which parts exist: row lists from 2, presence bytes for codes and row
  // lists from 3, bands from 4, cell pairs in 5.
  int version = 5;
  bool grid = true;
  bool pairs = true;
  bool nearby = true;
  bool rowLists = true;
  R bounds = R(0, 0, 2, 1);
  std::string Bytes() const {
    ByteBuilder b;
    b.I32(version).I32(36).U8(1).U8(1).Size(10, 5).Size(3, 2).Rect(
        bounds.m_nLeft, bounds.m_nTop, bounds.m_nRight, bounds.m_nBottom);
    if (version >= 3) b.U8(grid ? 1 : 0);
    if (version < 3 || grid)
      for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) b.U8(static_cast<uint8_t>(10 * x + y + 1));
    if (version == 5) {
      b.U8(pairs ? 1 : 0);
      if (pairs)
        for (int i = 0; i < 6; ++i) b.I16(static_cast<int16_t>(i)).I16(static_cast<int16_t>(-i));
      // The second pair table is marked absent, so m_ppCellPairs[1] stays empty after a read.
      b.U8(0);
    }
    if (nearby) {
      // The table has a version of its own, 2, whatever the version of the map record. Its count
      // of 6 matches the 3 x 2 cells.
      b.I32(2).U8(1).I32(6);
      for (int i = 0; i < 6; ++i) b.U16(static_cast<uint16_t>(100 + i));
    } else {
      b.I32(2).U8(0);
    }
    if (version >= 3) b.U8(rowLists ? 1 : 0);
    if (version == 2 || (version >= 3 && rowLists)) {
      for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
          if (version >= 3) {
            // Cell (1, 0) is left out to show that the reader stays in step after an absent cell.
            const bool present = !(x == 1 && y == 0);
            b.U8(present ? 1 : 0);
            if (!present) continue;
          }
          // List k of cell (x, y) holds k + 1 values x * 100 + y * 10 + v.
          for (int k = 0; k < 2; ++k) {
            // The length comes before the values: list 1 of cell (2, 1) is written as 2, 210, 211.
            b.I16(static_cast<int16_t>(k + 1));
            for (int v = 0; v <= k; ++v) b.I16(static_cast<int16_t>(x * 100 + y * 10 + v));
          }
        }
      }
    }
    if (version >= 4) b.I32(1).I32(1).Rect(0, 0, 1, 1);
    return b.Str();
  }
};

// Runs record bytes through a file in the work directory. TearDown releases the clock because it
// also runs after a failed ASSERT, so a fixed time cannot leak into the next test.
class PathMapRecordTest : public LogFileTest {
 protected:
  void TearDown() override { plat::ReleaseTestClock(); }
  // Returns what Read returns. When left is given it receives the number of bytes not consumed, so
  // 0 shows that the record was taken to its last byte.
  bool ReadBytes(CPathMapInformation& map, const std::string& bytes, uint32_t* left = nullptr) {
    return ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return map.Read(fs); }, left);
  }
};

}  // namespace

TEST(PathMapTest, CampaignMapInit) {
  CPathMapInformation map;
  InitCampaignMap(map);
  EXPECT_EQ(map.GetColumns(), 345);
  EXPECT_EQ(map.GetRows(), 205);
  // The right edge is 344, the index of the last column. Under strict bounds that column itself is
  // outside, as BoundsRule checks.
  EXPECT_TRUE(Same(map.m_Bounds, R(0, 0, 344, 204)));
  EXPECT_EQ(map.m_nUserValue, 36);
  EXPECT_EQ(map.m_pPathDB, nullptr);
  EXPECT_DOUBLE_EQ(map.m_Hexagon.m_dHeight, 34.641016151377549);
  EXPECT_EQ(map.GetCellCode(P(100, 100)), PATHMAP_CODE_INITIAL);
  EXPECT_EQ(map.m_ppCellPairs[1].size(), 345u * 205u);
  EXPECT_EQ(map.m_ppCellPairs[1][7].m_nFirst, -1);
  // -5 / 42 and -5 / 28 are both 0 in integer division; rounding down would give (-1, -1).
  EXPECT_EQ(map.PointToCell(P(-5, -5)), P(0, 0)) << "truncation toward zero";
  EXPECT_EQ(map.PointToCell(P(85, 57)), P(2, 2));
  // The corner of cell (2, 2) is (84, 56), and half a cell, 21 and 14, is added.
  EXPECT_EQ(map.CellCentre(P(2, 2)), P(105, 70));
  // Cell indices are y * columns + x: 1042 is row 3, column 7. The code array uses x * rows + y
  // instead.
  EXPECT_EQ(map.CellIndexToCell(345 * 3 + 7), P(7, 3));
  EXPECT_EQ(map.CellIndexToCentre(345 * 3 + 7), map.CellCentre(P(7, 3)));

  CPathMapInformation bad;
  EXPECT_FALSE(bad.Init(100, 100, 0, 5, 1, 1, 0, "", 0, 0)) << "a zero cell width";
  EXPECT_FALSE(bad.HasGrid());
  EXPECT_FALSE(bad.IsPointPassable(P(3, 3))) << "no grid: nothing can be entered";
  EXPECT_EQ(bad.PointToCell(P(3, 3)), P(0, 0));
}

// Strict maps ignore writes outside m_Bounds and treat such cells as impassable; loose maps clamp
// the cell into range first.
TEST(PathMapTest, BoundsRule) {
  for (uint8_t strict : {0, 1}) {
    CPathMapInformation map;
    InitSmallMap(map, 6, 4, strict);
    // Written straight into the array, since SetCellCode would ignore this cell in strict mode.
    map.m_ppCodes[5 * 4 + 2] = 7;  // (5, 2): last column, outside Init's bounds
    map.SetCellCode(P(5, 2), 9);
    EXPECT_EQ(map.GetCellCode(P(5, 2)), strict ? 7 : 9) << "strict " << int(strict);
    EXPECT_EQ(map.IsCellPassable(P(5, 2)), !strict);
    map.SetCellCode(P(5, 1), PATHMAP_CODE_ROAD_A);
    map.SetCellCode(P(12, 1), PATHMAP_CODE_BLOCKED_A);  // clamps onto (5, 1) when not strict
    // Strict mode drops both writes and the code stays 2; in loose mode the second write replaces
    // the road by a blocked code. The answer is false either way, for different reasons.
    EXPECT_EQ(map.IsRoadCell(P(5, 1)), false) << "strict: ignored; not strict: overwritten";
    EXPECT_EQ(map.IsCellPassable(P(12, 2)), !strict) << "(12, 2) reads (5, 2)";
    EXPECT_EQ(map.IsCellPassable(P(-3, -3)), !strict) << "(-3, -3) reads (0, 0)";
    // GetCellCode does not clamp, so this holds in both modes.
    EXPECT_EQ(map.GetCellCode(P(-1, 0)), PATHMAP_CODE_BLOCKED_B) << "outside the grid";
  }
  CPathMapInformation map;
  InitSmallMap(map, 6, 4);
  map.SetCellCode(P(1, 1), PATHMAP_CODE_BLOCKED_A);
  map.SetCellCode(P(2, 1), PATHMAP_CODE_BLOCKED_B);
  map.SetCellCode(P(3, 1), PATHMAP_CODE_ROAD_B);
  map.SetCellCode(P(4, 1), PATHMAP_CODE_CLEAR);
  EXPECT_FALSE(map.IsCellPassable(P(1, 1)));
  EXPECT_FALSE(map.IsCellPassable(P(2, 1)));
  EXPECT_TRUE(map.IsCellPassable(P(3, 1)));
  EXPECT_TRUE(map.IsCellPassableOrRoad(P(3, 1), true));
  EXPECT_TRUE(map.IsCellPassableOrRoad(P(4, 1), true));
  EXPECT_FALSE(map.IsCellPassableOrRoad(P(0, 1), true)) << "code 2 is no road";
  EXPECT_TRUE(map.IsCellPassableOrRoad(P(0, 1), false));
}

TEST(PathMapTest, StepAndPathCosts) {
  CPathMapInformation map;
  InitSmallMap(map, 6, 4, 1);
  map.SetCellCode(P(1, 1), 3);
  map.SetCellCode(P(2, 1), 4);
  map.SetCellCode(P(2, 2), 4);
  // The half is cut before the diagonal factor comes in: 7 / 2 is 3, so the diagonal step below
  // costs 3 * sqrt(2), not 3.5 * sqrt(2).
  EXPECT_EQ(map.GetMoveCost(P(1, 1), P(2, 1)), 3.0) << "(3 + 4) / 2 in integers";
  EXPECT_DOUBLE_EQ(map.GetMoveCost(P(1, 1), P(2, 2)), 3.0 * std::sqrt(2.0));
  // With 1 the codes do not count: a straight step costs 2 and a diagonal one 3.
  map.m_bUniformCost = 1;
  EXPECT_EQ(map.GetMoveCost(P(1, 1), P(2, 1)), 2.0);
  EXPECT_EQ(map.GetMoveCost(P(1, 1), P(2, 2)), 3.0);
  // With 2 the codes count again. The route costs (3 + 4) / 2 = 3, then (4 + 4) / 2 = 4, and the
  // repeated point (2, 2) adds another 4 although nothing moves.
  map.m_bUniformCost = 2;
  CPt2iList route;
  for (const P& pt : {P(1, 1), P(2, 1), P(2, 2), P(2, 2)}) route.AddTail(pt);
  EXPECT_DOUBLE_EQ(map.GetPathCost(route), 3.0 + 4.0 + 4.0);
  EXPECT_EQ(map.GetPathCost(CPt2iList()), 0.0);
}

TEST(PathMapTest, LineTestCoversLongLines) {
  CPathMapInformation map;
  // 5000 columns allow lines far longer than 2048 cells. The far end is 4998 because column 4999
  // lies outside the strict bounds.
  InitSmallMap(map, 5000, 3);
  EXPECT_TRUE(map.IsLineFree(P(0, 1), P(4998, 1)));
  map.SetCellCode(P(3000, 1), PATHMAP_CODE_BLOCKED_A);
  EXPECT_FALSE(map.IsLineFree(P(0, 1), P(4998, 1))) << "a block beyond the first 2048 cells";
  EXPECT_FALSE(map.IsLineFree(P(4998, 1), P(0, 1)));
  // The line moves two rows over 4980 columns; at x = 3000 it is at 2990 * 2 / 4980, about 1.2, so
  // it passes through row 1.
  EXPECT_FALSE(map.IsLineFree(P(10, 0), P(4990, 2))) << "a slanted line over the block";
  EXPECT_TRUE(map.IsLineFree(P(0, 0), P(4998, 0)));
  EXPECT_FALSE(map.IsLineFree(P(3000, 1), P(3000, 1))) << "a cell to itself tests that cell";
  EXPECT_TRUE(map.IsLineFree(P(2999, 1), P(2999, 1)));
  EXPECT_FALSE(map.IsLineFree(P(2999, 1), P(4999, 1)))
      << "the last column is outside the strict bounds";
  EXPECT_TRUE(map.IsLineBlocked(P(2990, 1), P(3010, 1), false));
  EXPECT_FALSE(map.IsLineBlocked(P(2990, 0), P(3010, 0), true));

  // Both ends inside one open band: free across blocked cells, edges included.
  map.m_OpenBands.AddTail(R(2990, 0, 3010, 2));
  // The blocked cell (3000, 1) still lies between the ends. The band has to hold both ends, which
  // sit here on its left and right edges.
  EXPECT_TRUE(map.IsLineFree(P(2990, 1), P(3010, 1)));
  EXPECT_FALSE(map.IsLineFree(P(2989, 1), P(3010, 1))) << "one end outside the band";
}

// Every line between the cells of small maps (strict and loose bounds, bounds inside the grid,
// ends beyond the grid) answers as a cell-by-cell walk asking IsCellPassable.
TEST(PathMapTest, LineTestMatchesTheCellByCellWalk) {
  struct Case {
    uint8_t strict;
    R bounds;
  };
  const Case cases[] = {{1, R(0, 0, 11, 8)}, {0, R(0, 0, 11, 8)}, {1, R(2, 1, 9, 7)},
                        {0, R(2, 1, 9, 7)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strict);
    CPathMapInformation map;
    ASSERT_TRUE(map.Init(120, 90, 10, 10, 1, c.strict, 0, "", 0, 0));
    map.m_Bounds = c.bounds;
    // A fixed seed gives each case the same pattern of codes on each run, so a failure can be
    // repeated.
    unsigned seed = 17;
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 9; ++y) {
        seed = seed * 1103515245u + 12345u;
        // Takes higher bits, as the low bits of such a generator repeat after short periods. Two
        // of the eight values block, about a quarter of the cells.
        const unsigned r = (seed >> 16) % 8;
        map.m_ppCodes[static_cast<size_t>(x) * 9 + static_cast<size_t>(y)] =
            r == 0 ? PATHMAP_CODE_BLOCKED_A : r == 1 ? PATHMAP_CODE_BLOCKED_B : 2;
      }
    }
    int free = 0;
    int blocked = 0;
    for (int ax = -2; ax < 14; ++ax)
      for (int ay = -2; ay < 11; ay += 2)
        for (int bx = -1; bx < 13; bx += 1)
          for (int by = -1; by < 10; ++by) {
            const bool walk = WalkLinePoints(ax, ay, bx, by, [&](int x, int y) {
              return map.IsCellPassable(P(x, y));
            });
            // Stops at the first mismatch, as one wrong rule could otherwise print thousands of
            // failures.
            ASSERT_EQ(map.IsLineFree(P(ax, ay), P(bx, by)), walk)
                << ax << "," << ay << " -> " << bx << "," << by;
            (walk ? free : blocked) += 1;
          }
    // If nearly all lines gave the same answer, the comparison would prove little.
    EXPECT_GT(free, 100);
    EXPECT_GT(blocked, 100);
  }
}

TEST(PathMapTest, NeighboursRangeAndLinks) {
  CPathMapInformation map;
  InitSmallMap(map, 8, 6);
  P last(-7, -7);
  EXPECT_EQ(map.CountBlockedNeighbours(2, 2, last), 0);
  EXPECT_EQ(last, P(-7, -7)) << "untouched without a blocked neighbour";
  map.SetCellCode(P(3, 1), PATHMAP_CODE_BLOCKED_B);  // NE
  map.SetCellCode(P(1, 2), PATHMAP_CODE_BLOCKED_B);  // W, the last in the order
  map.SetCellCode(P(2, 3), PATHMAP_CODE_BLOCKED_B);  // S
  // The point returned is the neighbour visited last, W, not the one set last, S.
  EXPECT_EQ(map.CountBlockedNeighbours(2, 2, last), 3);
  EXPECT_EQ(last, P(1, 2));
  // For the corner (0, 0) the three neighbours above and two more to the left are off the grid: 3
  // + 2 = 5.
  EXPECT_EQ(map.CountBlockedNeighbours(0, 0, last), 5) << "off-grid neighbours count as blocked";
  EXPECT_EQ(last, P(-1, 0));

  EXPECT_TRUE(map.IsWithinRange(P(0, 0), P(3, 4), 6, false));
  EXPECT_FALSE(map.IsWithinRange(P(0, 0), P(3, 4), 5, false)) << "strictly below the range";
  EXPECT_FALSE(map.IsWithinRange(P(0, 0), P(0, 0), 1, true)) << "unset hexagon";
  CPathMapInformation campaign;
  InitCampaignMap(campaign);
  EXPECT_TRUE(campaign.IsWithinRange(P(0, 0), P(119, 34), 1, true))
      << "119 div 60 = 1, 34 div 34 = 1";
  // The height 34.64... is cut to 34 first; dividing 68 by the full height would give 1 and let
  // the point in. Unlike the plain distance, a quotient equal to the range is within it.
  EXPECT_FALSE(campaign.IsWithinRange(P(0, 0), P(119, 68), 1, true)) << "68 div 34 = 2";
  EXPECT_FALSE(campaign.IsWithinRange(P(0, 0), P(120, 0), 1, true));

  // Both cells are kept as row-by-row indices: (1, 2) is 2 * 8 + 1 = 17 and (5, 3) is 3 * 8 + 5 =
  // 29.
  map.LinkCells(P(1, 2), P(5, 3));
  uint32_t linked = 0;
  ASSERT_TRUE(map.m_CellLinks.Find(2 * 8 + 1, linked));
  EXPECT_EQ(linked, 3u * 8u + 5u);
}

TEST(PathMapTest, OpenBands) {
  auto bands = [](int clearTop, int clearBottom) {
    CPathMapInformation map;
    map.Init(8, 40, 1, 1, 0, 1, 0, "", 0, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 8; ++x)
        if (y < clearTop || y >= 40 - clearBottom)
          map.m_ppCodes[static_cast<size_t>(x * 40 + y)] = 1;
    CRect2iList list;
    map.BuildOpenBands(list);
    return Rects(list);
  };
  // Twelve rows are the least that make a band. Its edges are inclusive: rows 0 to 11 and columns
  // 0 to 7.
  auto top12 = bands(12, 0);
  ASSERT_EQ(top12.size(), 1u);
  EXPECT_TRUE(Same(top12[0], R(0, 0, 7, 11)));
  EXPECT_TRUE(bands(11, 11).empty()) << "11 clear rows make no band";
  auto both = bands(12, 13);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(Same(both[1], R(0, 27, 7, 39)));
  EXPECT_TRUE(bands(40, 0).empty()) << "an all-clear map has no band";
}

TEST_F(PathMapRecordTest, HighTrafficBuildRebuildsTheBandsAndWritesItsReport) {
  // A fixed clock makes the elapsed time in the report 0 seconds, so the text can be compared
  // whole.
  plat::SetTestClock(5000);
  CPathMapInformation map;
  map.Init(8, 30, 1, 1, 0, 1, 0, "", 0, 0);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 14; ++y) map.m_ppCodes[static_cast<size_t>(x * 30 + y)] = 1;
  // An old band that must be gone afterwards: this build replaces the list, whereas Read and
  // ReadOpenBands append to it.
  map.m_OpenBands.AddTail(R(1, 1, 2, 2));
  map.BuildHighTrafficDB();
  auto rects = Rects(map.m_OpenBands);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(Same(rects[0], R(0, 0, 7, 13)));
  EXPECT_EQ(m_dir.ReadAll("HighTrafficProgressData.txt"),
            "\n-----\nFinished initialized high traffic DB:\nTotal time: 0 seconds\nTotal memory "
            "used: 0 bytes\n"
            "\n-----\n");
  EXPECT_EQ(m_dir.List(), std::vector<std::string>{"HighTrafficProgressData.txt"})
      << "nothing else is written";
}

TEST_F(PathMapRecordTest, ReadsEveryVersion) {
  for (int version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    CPathMapInformation map;
    // A band and a vertex put in beforehand show what Read keeps.
    map.m_OpenBands.AddTail(R(5, 5, 6, 6));
    map.m_Graph.AddVertex(P(1, 1));
    MapRecord rec;
    rec.version = version;
    rec.bounds = R(-2, 0, 9, 9);
    uint32_t left = 1;
    ASSERT_TRUE(ReadBytes(map, rec.Bytes(), &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(map.m_nUserValue, 36);
    EXPECT_EQ(map.m_bUniformCost, 1);
    EXPECT_EQ(map.m_bStrictBounds, 1);
    EXPECT_EQ(map.m_CellSize.m_nCX, 10);
    EXPECT_EQ(map.GetColumns(), 3);
    EXPECT_EQ(map.GetRows(), 2);
    EXPECT_TRUE(Same(map.m_Bounds, R(0, 0, 2, 1))) << "bounds brought within the grid";
    // 10 * 2 + 1 + 1 = 22, and 10 * 1 + 0 + 1 = 11 below. A reader going row by row would get 2
    // for (1, 0).
    EXPECT_EQ(map.GetCellCode(P(2, 1)), 22);
    EXPECT_EQ(map.GetCellCode(P(1, 0)), 11);
    EXPECT_EQ(map.m_NearbyVertices.GetCount(), 6);
    EXPECT_EQ(map.m_NearbyVertices.m_pOwner, &map);
    EXPECT_EQ(map.m_NearbyVertices.GetAt(5), 105);
    EXPECT_EQ(map.m_pppRowLists.IsEmpty(), version == 1);
    std::vector<int16_t> list;
    if (version >= 2) {
      ASSERT_TRUE(map.m_pppRowLists.GetList(2, 1, 1, list));
      EXPECT_EQ(list, (std::vector<int16_t>{210, 211}));
      EXPECT_EQ(map.m_pppRowLists.HasCell(1, 0), version == 2)
          << "cells may be absent from version 3";
      EXPECT_FALSE(map.m_pppRowLists.GetList(2, 1, 2, list)) << "one list per row index";
    }
    EXPECT_EQ(map.m_ppCellPairs[0].size(), version == 5 ? 6u : 0u);
    EXPECT_TRUE(map.m_ppCellPairs[1].empty());
    if (version == 5) {
      EXPECT_EQ(map.m_ppCellPairs[0][4].m_nSecond, -4);
    }
    EXPECT_EQ(map.m_OpenBands.GetCount(), version >= 4 ? 2 : 1)
        << "the record's bands are appended";
    EXPECT_EQ(map.m_Graph.GetVertexCount(), 1) << "the graph is not part of the record";
  }
  MapRecord noGrid;
  // Absent codes do not make the record invalid: Read succeeds and leaves a map without a grid.
  noGrid.grid = false;
  noGrid.nearby = false;
  noGrid.rowLists = false;
  CPathMapInformation map;
  ASSERT_TRUE(ReadBytes(map, noGrid.Bytes()));
  EXPECT_FALSE(map.HasGrid());
  EXPECT_FALSE(map.IsCellPassable(P(0, 0)));
  EXPECT_FALSE(map.m_NearbyVertices.HasOwner()) << "a refused table has no owner";
}

TEST_F(PathMapRecordTest, CutAndInconsistentRecordsLeaveNoGrid) {
  g_nLogThreshold = 75;
  const std::string whole = MapRecord().Bytes();
  // Cuts the record after each possible byte, so each field is at some point the one that breaks
  // off. A fresh map per cut keeps the results apart.
  for (size_t n = 0; n < whole.size(); ++n) {
    CPathMapInformation map;
    EXPECT_FALSE(ReadBytes(map, whole.substr(0, n))) << "cut at " << n;
    EXPECT_FALSE(map.HasGrid()) << "cut at " << n;
    EXPECT_EQ(map.m_NearbyVertices.GetCount(), 0);
    EXPECT_TRUE(map.m_OpenBands.IsEmpty());
  }
  CPathMapInformation map;
  EXPECT_FALSE(ReadBytes(map, ByteBuilder().I32(6).Str())) << "unknown version";
  EXPECT_FALSE(ReadBytes(
      map, ByteBuilder().I32(1).I32(0).U8(0).U8(0).Size(0, 5).Size(3, 2).Rect(0, 0, 2, 1).Str()))
      << "zero cell width";
  // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits, so the cell count must be judged
  // without that wrap.
  EXPECT_FALSE(ReadBytes(
      map, ByteBuilder().I32(1).I32(0).U8(0).U8(0).Size(5, 5).Size(0x10000, 0x10000).Str()))
      << "too many cells";
  // Version 1 stores one byte per cell, so 9,000,000 bytes would have to follow where none do.
  EXPECT_FALSE(ReadBytes(
      map,
      ByteBuilder().I32(1).I32(0).U8(0).U8(0).Size(5, 5).Size(3000, 3000).Rect(0, 0, 9, 9).Str()))
      << "grid beyond the file";
  EXPECT_FALSE(
      ReadBytes(map, ByteBuilder().I32(1).I32(0).U8(0).U8(0).I32(2).I32(5).I32(5).Size(3, 2).Str()))
      << "a size record of another version";
  // A row-list count below zero.
  ByteBuilder negative;
  negative.I32(3)
      .I32(0)
      .U8(0)
      .U8(0)
      .Size(1, 1)
      .Size(1, 1)
      .Rect(0, 0, 0, 0)
      .U8(1)
      .U8(2)
      .I32(2)
      .U8(0)
      .U8(1)
      .U8(1)
      .I16(-1);
  EXPECT_FALSE(ReadBytes(map, negative));
  // The codes come before the bad list in the record, so this shows that a late failure leaves no
  // grid either.
  EXPECT_FALSE(map.HasGrid());

  // A nearby-vertex table of the wrong size is refused on its own; the map reads on in step.
  ByteBuilder mismatch;
  // Two cells but three table entries. Read has to pass over the three values even so; otherwise 6
  // bytes would be left.
  mismatch.I32(1)
      .I32(0)
      .U8(0)
      .U8(0)
      .Size(1, 1)
      .Size(2, 1)
      .Rect(0, 0, 1, 0)
      .U8(3)
      .U8(4)
      .I32(1)
      .I32(3)
      .U16(1)
      .U16(2)
      .U16(3);
  uint32_t left = 1;
  EXPECT_TRUE(ReadBytes(map, mismatch, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(map.HasGrid());
  EXPECT_EQ(map.m_NearbyVertices.GetCount(), 0);
  EXPECT_FALSE(map.m_NearbyVertices.HasOwner());

  const std::string log = Log();
  EXPECT_NE(log.find("CPathMapInformation::Read() - unknown path map version 6\n"),
            std::string::npos);
  EXPECT_NE(log.find("CPathMapInformation::Read() - a grid of 3000 x 3000 does not fit the file\n"),
            std::string::npos);
  EXPECT_NE(log.find("CNearbyVertexTable::Read() - 3 entries for a path map of 2 cells\n"),
            std::string::npos);
  EXPECT_NE(
      log.find(
          "CPathMapInformation::Read() - the row lists are cut off or hold a negative count\n"),
      std::string::npos);
}

TEST_F(PathMapRecordTest, OpenBandsFromASideFile) {
  CPathMapInformation map;
  map.m_OpenBands.AddTail(R(0, 0, 1, 1));
  EXPECT_TRUE(ReadFromBytes(m_dir, ByteBuilder().I32(1).I32(1).Rect(2, 2, 4, 4).Str(),
                            [&](CFileStream& fs) { return map.ReadOpenBands(fs); }));
  EXPECT_EQ(map.m_OpenBands.GetCount(), 2);
  // Announces two rectangles but breaks off four bytes into the second. The complete first one is
  // not added either.
  EXPECT_FALSE(ReadFromBytes(m_dir, ByteBuilder().I32(1).I32(2).Rect(2, 2, 4, 4).I32(2).Str(),
                             [&](CFileStream& fs) { return map.ReadOpenBands(fs); }));
  EXPECT_EQ(map.m_OpenBands.GetCount(), 2) << "a refused list adds nothing";
}

TEST_F(PathMapRecordTest, NearbyVertexTableRecord) {
  g_nLogThreshold = 75;
  CPathMapInformation map;
  InitSmallMap(map, 3, 2);
  CNearbyVertexTable loose;
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(loose.Write(fs)); }),
            ByteBuilder().I32(2).U8(0).Str())
      << "no owner: version and absence only";

  CNearbyVertexTable table;
  // Attach gives the table one entry per cell, 3 * 2 = 6, and the count in a record is checked
  // against that.
  ASSERT_TRUE(table.Attach(map));
  EXPECT_EQ(table.GetCount(), 6);
  for (int i = 0; i < 6; ++i) table.SetAt(i, static_cast<uint16_t>(i == 4 ? 0xFFFF : i * 3));
  const std::string bytes =
      WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(table.Write(fs)); });
  EXPECT_EQ(
      bytes,
      ByteBuilder().I32(2).U8(1).I32(6).U16(0).U16(3).U16(6).U16(9).U16(0xFFFF).U16(15).Str());

  CNearbyVertexTable back;
  ASSERT_TRUE(back.Attach(map));
  auto read = [&](CNearbyVertexTable& t, const std::string& b) {
    return ReadFromBytes(m_dir, b, [&](CFileStream& fs) { return t.Read(fs); });
  };
  ASSERT_TRUE(read(back, bytes));
  EXPECT_EQ(back.m_pIndices, table.m_pIndices);
  // Version 1 has no presence byte; the count follows the version at once.
  EXPECT_TRUE(
      read(back, ByteBuilder().I32(1).I32(6).U16(1).U16(1).U16(1).U16(1).U16(1).U16(7).Str()))
      << "version 1";
  EXPECT_EQ(back.GetAt(5), 7);

  const auto before = back.m_pIndices;
  // Fourteen bytes follow, enough for seven entries, so the refusal comes from the mismatch with
  // the six cells and not from a short file.
  EXPECT_FALSE(read(back, ByteBuilder().I32(2).U8(1).I32(7).Str() + std::string(14, '\1')))
      << "count beyond the map";
  EXPECT_FALSE(read(back, ByteBuilder().I32(2).U8(1).I32(6).U16(1).Str())) << "cut off";
  // An absent table is well formed, but Read still returns false here and keeps the old entries.
  EXPECT_FALSE(read(back, ByteBuilder().I32(2).U8(0).Str())) << "present 0";
  EXPECT_FALSE(read(back, ByteBuilder().I32(3).Str())) << "unknown version";
  EXPECT_EQ(back.m_pIndices, before) << "refused records change nothing";

  CNearbyVertexTable ownerless;
  EXPECT_TRUE(read(ownerless, bytes)) << "entries without an owner are read and dropped";
  EXPECT_EQ(ownerless.GetCount(), 0);

  CPathMapInformation noGrid;
  // A map without a grid has no cells to size the table by, so Attach refuses and sets no owner.
  EXPECT_FALSE(ownerless.Attach(noGrid));
  EXPECT_FALSE(ownerless.HasOwner());
  const std::string log = Log();
  EXPECT_NE(log.find("CNearbyVertexTable::Read() - 7 entries for a path map of 6 cells\n"),
            std::string::npos);
  EXPECT_NE(log.find("CNearbyVertexTable::Read() - 6 entries do not fit the file\n"),
            std::string::npos);
}
