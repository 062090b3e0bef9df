/*
 * Checks a diamond-shaped cell 60 wide and the lattice built from it: which points a cell holds,
 * which cell holds a point, and how cells are numbered. The lookups are tested against each other,
 * from slot centre to cell and back, then point by point over an area. Rows and columns of the
 * lattice count from 1, blocks and their eight slots from 0, and -1 or an unset point means no
 * cell. The last test covers 90 degrees, where rows and columns come from staggered squares and
 * blocks do not apply.
 */
#include <gtest/gtest.h>

#include "foundation/geometry/Hexagon2i.h"

using P = CPoint2i;

namespace {
CHexagon2i Hex60() {
  CHexagon2i h;
  h.Init(60, 60);
  return h;
}
}  // namespace

TEST(HexagonTest, InitSetsTheHeightFromTheAngle) {
  CHexagon2i h = Hex60();
  // The height is the width times the tangent of half the angle: 60 * tan(30) = 34.641.
  EXPECT_DOUBLE_EQ(h.m_dHeight, 34.641016151377549);
  h.Init(0, 0);
  EXPECT_EQ(h.m_dAngle, 60.0) << "both zero leave it unchanged";
  EXPECT_EQ(h.m_dWidth, 60.0);
  CHexagon2i unset;
  EXPECT_FALSE(unset.IsSet());
  EXPECT_FALSE(unset.IsPointInCell(P(0, 0), P(0, 0)));
  EXPECT_EQ(unset.GetRowNumber(P(75, 42)), -1);
  EXPECT_TRUE(unset.FindCellCentre(P(75, 42)).IsUnset());
}

TEST(HexagonTest, PointInCellEdges) {
  const CHexagon2i h = Hex60();
  // With a height of 34.64 the cell round this centre reaches from 45 to 105 in x and from 24.68
  // to 59.32 in y. The slanted edges mirror each other: 10 in from the right corner the limit is
  // 42 + 5 + 1 = 48.
  const P c(75, 42);
  struct Case {
    P pt;
    bool inside;
    const char* what;
  } cases[] = {
      {P(75, 42), true, "centre"},
      {P(75, 25), true, "top corner band (cy - H/2 = 24.68)"},
      {P(75, 24), false, "above the top corner"},
      {P(75, 59), true, "just above the bottom corner"},
      {P(75, 60), false, "the bottom corner lies outside"},
      {P(45, 42), true, "left corner"},
      {P(105, 42), true, "right corner"},
      {P(44, 42), false, "left of the left corner"},
      {P(106, 42), false, "right of the right corner"},
      {P(55, 36), true,
       "upper left edge, 10 in from the corner: k = trunc(s * 10) = 5, one unit allowed"},
      {P(55, 35), false, "beyond the allowance"},
      {P(95, 48), true, "lower right edge"},
      {P(95, 49), false, "below the lower right edge"},
  };
  for (const Case& t : cases) EXPECT_EQ(h.IsPointInCell(c, t.pt), t.inside) << t.what;
  CHexagon2i other;
  other.Init(90, 60);
  EXPECT_FALSE(other.IsPointInCell(c, c)) << "only the 60-degree diamond answers";
}

TEST(HexagonTest, FirstCellOfTheLattice) {
  const CHexagon2i h = Hex60();
  EXPECT_EQ(h.FindCellCentre(P(75, 42)), P(75, 42));
  EXPECT_EQ(h.GetRowNumber(P(75, 42)), 1);
  EXPECT_EQ(h.GetColumnNumber(P(75, 42)), 1);
  EXPECT_EQ(h.GetBlockSlot(P(75, 42)), 0);
  EXPECT_EQ(h.GetBlockRow(P(75, 42)), 0);
  EXPECT_EQ(h.GetBlockColumn(P(75, 42)), 0);
  // Points above and left of the first cell must give -1, not some negative block worked out from
  // their coordinates.
  for (const P& pt : {P(0, 0), P(-500, -500)}) {
    EXPECT_TRUE(h.FindCellCentre(pt).IsUnset());
    EXPECT_EQ(h.GetRowNumber(pt), -1);
    EXPECT_EQ(h.GetColumnNumber(pt), -1);
    EXPECT_EQ(h.GetBlockRow(pt), -1);
    EXPECT_EQ(h.GetBlockColumn(pt), -1);
    EXPECT_EQ(h.GetBlockSlot(pt), -1);
  }
  // Corners are cut to whole points: 24.68 becomes 24, which IsPointInCell puts outside the cell,
  // while 59.32 becomes 59, which is inside.
  EXPECT_EQ(h.GetTopCorner(P(75, 42)), P(75, 24));
  EXPECT_EQ(h.GetBottomCorner(P(75, 42)), P(75, 59));
  EXPECT_EQ(h.GetLeftCorner(P(75, 42)), P(45, 42));
  EXPECT_EQ(h.GetRightCorner(P(75, 42)), P(105, 42));
}

// Every slot centre of the first blocks finds its own cell with the numbers of the slot table.
TEST(HexagonTest, SlotCentresFindThemselves) {
  const CHexagon2i h = Hex60();
  // Slots run row by row with three, two and three cells. Each block adds three to both numbers,
  // so slot 4 of block column 1, block row 2 is row 3 * 2 + 2 = 8 and column 3 * 1 + 2 = 5.
  const int rows[8] = {1, 1, 1, 2, 2, 3, 3, 3};
  const int columns[8] = {1, 2, 3, 1, 2, 1, 2, 3};
  EXPECT_EQ(h.GetSlotCentre(1, 2, 4), P(120 + 30 + 105, 2 * 69 + 25 + 51))
      << "block origin (150, 163)";
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 8; ++k) {
        const P c = h.GetSlotCentre(i, j, k);
        EXPECT_EQ(h.FindCellCentre(c), c) << i << "," << j << "," << k;
        EXPECT_EQ(h.GetBlockColumn(c), i);
        EXPECT_EQ(h.GetBlockRow(c), j);
        EXPECT_EQ(h.GetBlockSlot(c), k);
        EXPECT_EQ(h.GetRowNumber(c), 3 * j + rows[k]);
        EXPECT_EQ(h.GetColumnNumber(c), 3 * i + columns[k]);
      }
    }
  }
}

// Away from the lattice's top and left margin every point has a cell, and that cell holds it.
TEST(HexagonTest, TiledAreaHasNoGaps) {
  const CHexagon2i h = Hex60();
  for (int y = 100; y < 400; ++y) {
    for (int x = 100; x < 500; ++x) {
      const P c = h.FindCellCentre(P(x, y));
      ASSERT_FALSE(c.IsUnset()) << x << "," << y;
      ASSERT_TRUE(h.IsPointInCell(c, P(x, y))) << x << "," << y;
    }
  }
}

TEST(HexagonTest, StaggeredRectanglesAtNinetyDegrees) {
  CHexagon2i h;
  h.Init(90, 40);
  ASSERT_NEAR(h.m_dHeight, 40.0, 1e-9);
  // The tangent may miss 40 by a rounding error; the exact height keeps that out of the row checks
  // below.
  h.m_dHeight = 40.0;
  // Even columns are shifted down by half a cell.
  EXPECT_EQ(h.GetRowNumber(P(10, 10)), 0);
  // The shift of 20 leaves y = 10 above the first cell, in row 0, and puts y = 30 into row 1.
  EXPECT_EQ(h.GetRowNumber(P(10, 30)), 1);
  EXPECT_EQ(h.GetRowNumber(P(50, 10)), 1) << "odd column, no shift";
  // Even rows are shifted right by half a cell.
  EXPECT_EQ(h.GetColumnNumber(P(10, 10)), 0);
  EXPECT_EQ(h.GetColumnNumber(P(30, 10)), 1);
  EXPECT_EQ(h.GetColumnNumber(P(10, 50)), 1) << "odd row, no shift";
  EXPECT_EQ(h.GetBlockSlot(P(10, 10)), -1) << "blocks only exist at 60 degrees";
}
