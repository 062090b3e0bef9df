#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/path/NearbyVertexChooser.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"

using P = CPoint2i;

namespace {

// The campaign's cells (42 x 28 map units), its radius and its search limit on smaller maps.
constexpr int kCellW = 42, kCellH = 28, kRadius = 1000, kLimit = 1000;

struct Case {
  const char* what;
  int cols, rows;
  int vertices;
  int limit;
  uint8_t uniform, strict;
  bool walls;  // long walls with gaps: routes much dearer than the distance, some cut off
};

// Random maps of road, plain, rough and blocked cells with vertices on a coarse lattice (many
// at equal distances from a cell's centre, some on blocked cells, some sharing a cell): for every
// cell the chooser names the vertex that searching every candidate names.
TEST(NearbyVertexChooserTest, ChoosesAsSearchingEveryCandidate) {
  const Case cases[] = {
      {"open country", 50, 36, 20, kLimit, 0, 1, false},
      {"walls and roads", 56, 40, 24, kLimit, 0, 1, true},
      {"few vertices far apart", 64, 32, 6, kLimit, 0, 1, true},
      {"many vertices, a tight search limit", 40, 32, 50, 40, 0, 1, true},
      {"uniform costs", 40, 30, 16, kLimit, 1, 1, true},
      {"loose bounds, vertices off the grid", 40, 30, 20, kLimit, 0, 0, true},
  };
  const uint8_t codes[] = {1, 1, 4, 4, 4, 4, 7, 9, 255, 252};
  std::mt19937 rng(1191);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPathMapInformation map;
    ASSERT_TRUE(map.Init(c.cols * kCellW, c.rows * kCellH, kCellW, kCellH, c.uniform, c.strict,
                         0, "", 0, 0));
    for (int x = 0; x < c.cols; ++x)
      for (int y = 0; y < c.rows; ++y) map.SetCellCode(P(x, y), codes[rng() % sizeof codes]);
    if (c.walls) {
      for (int x = 8; x < c.cols; x += 13)
        for (int y = 0; y < c.rows; ++y)
          if (y % 17 != 3) map.SetCellCode(P(x, y), 255);
      for (int y = 11; y < c.rows; y += 15)
        for (int x = 0; x < c.cols; ++x)
          if (x % 23 != 5) map.SetCellCode(P(x, y), 252);
    }
    // A lattice of 84 x 56 map units: two cells apart, so a centre often lies halfway between.
    for (int id = 0; id < c.vertices; ++id) {
      P pt(static_cast<int>(rng() % static_cast<unsigned>(c.cols / 2)) * 2 * kCellW,
           static_cast<int>(rng() % static_cast<unsigned>(c.rows / 2)) * 2 * kCellH);
      if (!c.strict && id % 5 == 0) pt.m_nX = c.cols * kCellW + 30;  // beyond the right edge
      map.m_Graph.AddVertex(id * 3 + 1, pt);  // ids with gaps
    }
    CPathFinder finder(500), plain(500);
    CNearbyVertexChooser chooser(map, 5, kRadius);
    int chosen = 0, none = 0;
    for (int cell = 0; cell < c.cols * c.rows; ++cell) {
      const int32_t expected =
          CNearbyVertexChooser::ChooseBySearchingEach(map, cell, plain, 5, kRadius, c.limit);
      ASSERT_EQ(chooser.Choose(cell, finder, c.limit), expected)
          << "cell " << cell % c.cols << "," << cell / c.cols;
      ++(expected >= 0 ? chosen : none);
    }
    // Both answers occur: cells with a vertex, and blocked or cut-off cells without one.
    EXPECT_GT(chosen, c.cols * c.rows / 4);
    EXPECT_GT(none, 0);
  }
}

// Two vertices at the same distance and the same route cost: the later id comes first among the
// candidates and wins. A vertex on a blocked cell is never chosen, nor one at the radius or
// beyond; a map without vertices chooses none.
TEST(NearbyVertexChooserTest, TiesBlockedVerticesAndTheRadius) {
  constexpr int kCols = 70;
  CPathMapInformation map;
  ASSERT_TRUE(map.Init(kCols * kCellW, 10 * kCellH, kCellW, kCellH, 0, 1, 0, "", 0, 0));
  for (int x = 0; x < kCols; ++x)
    for (int y = 0; y < 10; ++y) map.SetCellCode(P(x, y), 4);
  auto index = [](int x, int y) { return y * kCols + x; };
  CPathFinder finder(500);
  {
    CNearbyVertexChooser empty(map, 5, kRadius);
    EXPECT_EQ(empty.Choose(index(10, 5), finder, kLimit), -1);
  }
  const P centre = map.CellCentre(P(10, 5));
  map.m_Graph.AddVertex(7, P(centre.m_nX - 2 * kCellW, centre.m_nY));
  map.m_Graph.AddVertex(9, P(centre.m_nX + 2 * kCellW, centre.m_nY));
  map.m_Graph.AddVertex(2, map.CellCentre(P(10, 4)));  // nearest, but blocked
  map.SetCellCode(P(10, 4), 255);
  // Exactly the radius right of cell 40's centre; vertex 9 lies further from it.
  const P far(map.CellCentre(P(40, 5)).m_nX + kRadius, centre.m_nY);
  map.m_Graph.AddVertex(3, far);
  CNearbyVertexChooser chooser(map, 5, kRadius);
  EXPECT_EQ(chooser.Choose(index(10, 5), finder, kLimit), 9);
  EXPECT_EQ(chooser.Choose(index(10, 4), finder, kLimit), -1) << "a blocked cell";
  EXPECT_EQ(chooser.Choose(index(10, 3), finder, kLimit), 9) << "past the blocked vertex";
  EXPECT_EQ(chooser.Choose(index(40, 5), finder, kLimit), -1) << "vertex 3 at the radius";
  EXPECT_EQ(chooser.Choose(index(41, 5), finder, kLimit), 3);
}

}  // namespace
