/*
 * Checks integer and floating-point helpers for grid and screen geometry: sine tables, rounding,
 * distances and angles, line points, bit masks, multiples, clamping, and turns. Most functions
 * depend on their arguments alone; the sine and cosine tables are shared state and must be filled
 * before a value is taken. The cases sit mainly on edges, such as halves, negative values, exact
 * hits, full buffers and the ends of the int range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/math/MathLib.h"

namespace {
std::vector<CPoint2i> Points(const CPt2iList& list) {
  return {list.m_lstPoints.begin(), list.m_lstPoints.end()};
}
// The buffer starts at full capacity because the function writes into it; its return value then
// cuts the vector to the points written.
std::vector<CPoint2i> Line(int x1, int y1, int x2, int y2, int capacity = 64) {
  std::vector<CPoint2i> pts(static_cast<size_t>(capacity));
  int n = GetLinePoints(x1, y1, x2, y2, pts.data(), capacity);
  pts.resize(static_cast<size_t>(n));
  return pts;
}
using P = CPoint2i;
}  // namespace

TEST(MathLibTest, SinCosTablesUseSinglePrecisionAngles) {
  InitSinCosTables();
  ASSERT_TRUE(AreSinCosTablesFilled());
  EXPECT_EQ(GetSinTableValue(0), 0.0f);
  EXPECT_EQ(GetCosTableValue(0), 1.0f);
  EXPECT_EQ(GetSinTableValue(90), 1.0f);
  EXPECT_EQ(GetCosTableValue(180), -1.0f);
  EXPECT_NEAR(GetSinTableValue(30), 0.5f, 1e-7);
  // The angle is rounded to a float before the cosine: pi/2 as a float lies just past it.
  EXPECT_FLOAT_EQ(GetCosTableValue(90), -4.371138828673793e-08f);
  const float before = GetSinTableValue(217);
  InitSinCosTables();
  EXPECT_EQ(GetSinTableValue(217), before) << "filling twice gives the same values";
}

TEST(MathLibTest, Rounding) {
  struct Case {
    // Halves go up, not away from zero: -1.5 gives -1 and 2.5 gives 3, as floor(x + 0.5) does.
    double x;
    int expected;
  };
  for (Case c : {Case{-0.5, 0}, Case{-1.5, -1}, Case{-2.5, -2}, Case{2.5, 3}, Case{0.49999, 0},
                 Case{-0.51, -1}}) {
    EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
  }
  EXPECT_EQ(RoundFloatToInt(45.5f), 46);
  EXPECT_EQ(RoundFloatToInt(45.4f), 45);
  // 0.49999997f + 0.5 rounds to 1.0 in single precision.
  EXPECT_EQ(RoundFloatToInt(0.49999997f), 1);
  // In double precision the sum stays just below 1, so the same number rounds to 0.
  EXPECT_EQ(RoundToInt(0.49999997), 0);
  // The edges of the int range and what lies past them.
  EXPECT_EQ(RoundToInt(2147483646.4), 2147483646);
  EXPECT_EQ(RoundToInt(2147483646.5), 2147483647);
  // Values past the range stop at its ends instead of wrapping, and a value that is no number
  // gives 0.
  EXPECT_EQ(RoundToInt(1e12), 2147483647);
  EXPECT_EQ(RoundToInt(-2147483647.6), -2147483647 - 1);
  EXPECT_EQ(RoundToInt(-1e12), -2147483647 - 1);
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
  EXPECT_EQ(RoundFloatToInt(3e9f), 2147483647);
  EXPECT_EQ(RoundFloatToInt(-3e9f), -2147483647 - 1);
  EXPECT_EQ(RoundFloatToInt(std::nanf("")), 0);
  // Negative and positive values around each whole number and half.
  for (int k = -3000; k <= 3000; ++k) {
    // Quarter steps from -750 to 750; the tiny addend takes the sign of k and moves many values
    // just off the exact halves.
    const double x = k * 0.25 + (k % 7) * 1e-9;
    EXPECT_EQ(RoundToInt(x), static_cast<int>(std::floor(x + 0.5))) << x;
    const float f = static_cast<float>(x);
    EXPECT_EQ(RoundFloatToInt(f), static_cast<int>(std::floor(f + 0.5f))) << f;
  }
}

TEST(MathLibTest, Distances) {
  // Squares are compared and the limit itself is outside: 9 + 16 = 25 against 5 x 5.
  EXPECT_FALSE(IsWithinDistance(P(0, 0), P(3, 4), 5)) << "25 is not below 25";
  EXPECT_TRUE(IsWithinDistance(0, 0, 3, 4, 6));
  EXPECT_FALSE(IsWithinDistance(P(), P(0, 0), 1000)) << "an unset point is far, not wrapped";
  EXPECT_EQ(ApproxDistance(10, 0), 10);
  // An estimate: the true distance is about 14.14. The signs of the offsets do not matter.
  EXPECT_EQ(ApproxDistance(10, 10), 13);
  EXPECT_EQ(ApproxDistance(-10, 10), 13);
  EXPECT_DOUBLE_EQ(GetDistance(1, 1, 4, 5), 5.0);
}

TEST(MathLibTest, AngleBetween) {
  const double pi = 3.141592653589793;
  EXPECT_EQ(GetAngleBetween(5, 5, 5, 5, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(GetAngleBetween(1, 0, 0, 1, 0, 0), pi / 2);
  // The angle runs in one direction from the first point to the second, so swapping them gives the
  // rest of the full turn, not the same quarter.
  EXPECT_DOUBLE_EQ(GetAngleBetween(0, 1, 1, 0, 0, 0), 3 * pi / 2);
  EXPECT_DOUBLE_EQ(GetAngleBetween(11, 10, 9, 10, 10, 10), pi) << "about another centre";
}

TEST(MathLibTest, LinePoints) {
  // One point for each step along the longer axis, both ends included: 3 steps give 4 points.
  EXPECT_EQ(Line(0, 0, 3, 1), (std::vector<P>{P(0, 0), P(1, 0), P(2, 1), P(3, 1)}));
  EXPECT_EQ(Line(0, 0, 2, 2), (std::vector<P>{P(0, 0), P(1, 1), P(2, 2)}));
  EXPECT_EQ(Line(0, 0, -1, -3), (std::vector<P>{P(0, 0), P(0, -1), P(-1, -2), P(-1, -3)}));
  EXPECT_EQ(Line(4, 4, 4, 4), (std::vector<P>{P(4, 4)}));
  // Three elements for a capacity of two; the third stands guard against a write too far.
  std::vector<P> two(3, P(7, 7));
  EXPECT_EQ(GetLinePoints(0, 0, 3, 1, two.data(), 2), 2);
  EXPECT_EQ(two[1], P(1, 0));
  EXPECT_EQ(two[2], P(7, 7)) << "nothing past the capacity";
}

TEST(MathLibTest, GridLinePointsAppend) {
  CPt2iList list;
  list.AddTail(P(-1, -1));
  // Steps of 10 turn the offset (30, 10) into a line of 3 by 1 cells, whose points are scaled back
  // up.
  AppendGridLinePoints(0, 0, 30, 10, list, 10, 10);
  EXPECT_EQ(Points(list), (std::vector<P>{P(-1, -1), P(0, 0), P(10, 0), P(20, 10), P(30, 10)}));
  list.RemoveAll();
  AppendGridLinePoints(0, 0, -20, 25, list, 10, 5);  // negative count flips its step
  // 25 / 5 = 5 steps down against 2 across, so the longer count gives 5 + 1 points.
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetFirst(), P(0, 0));
  EXPECT_EQ(list.GetLast(), P(-20, 25));
}

TEST(MathLibTest, MaskShiftAndWidth) {
  struct Case {
    uint32_t mask;
    int shift, width;
  };
  // The shift is the position of the lowest set bit and the width the number of bits: 0xF800
  // covers bits 11 to 15. An empty mask gives 0 for both.
  for (Case c : {Case{0xF800, 11, 5}, Case{0x07E0, 5, 6}, Case{0x1F, 0, 5}, Case{0, 0, 0},
                 Case{0x80000000u, 31, 1}, Case{0xFFFFFFFFu, 0, 32}}) {
    int shift = -1, width = -1;
    EXPECT_EQ(GetMaskShiftAndWidth(c.mask, &shift, &width), S_OK);
    EXPECT_EQ(shift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(width, c.width) << std::hex << c.mask;
  }
  int width = 7;
  EXPECT_EQ(GetMaskShiftAndWidth(0xF0, nullptr, &width), E_INVALIDARG);
  EXPECT_EQ(width, 7) << "nothing written";
}

TEST(MathLibTest, Multiples) {
  struct Case {
    int v, step, up, down;
  };
  // Up means towards the larger number even below zero: -7 goes up to -5 and down to -10, where
  // plain division would give -5 for both.
  for (Case c : {Case{-7, 5, -5, -10}, Case{10, 5, 10, 10}, Case{11, 5, 15, 10}, Case{0, 5, 0, 0},
                 Case{-10, 5, -10, -10}, Case{4, 5, 5, 0}}) {
    EXPECT_EQ(RoundUpToMultiple(c.v, c.step), c.up) << c.v;
    EXPECT_EQ(RoundDownToMultiple(c.v, c.step), c.down) << c.v;
  }
}

TEST(MathLibTest, ClampPointToRectWithMargin) {
  CRect2i r(0, 0, 100, 50);
  // The margin leaves columns 10 to 90 and rows 10 to 40.
  EXPECT_EQ(ClampPointToRect(r, P(150, -5), 10), P(90, 10));
  EXPECT_EQ(ClampPointToRect(r, P(-5, 60), 10), P(10, 40));
  EXPECT_EQ(ClampPointToRect(r, P(50, 25), 10), P(50, 25));
  // On a rectangle narrower than twice the margin the upper bound is tested first.
  EXPECT_EQ(ClampPointToRect(CRect2i(0, 0, 10, 10), P(9, 1), 8), P(2, 8));
}

TEST(MathLibTest, SegmentIntersectsRect) {
  CRect2i r(10, 10, 20, 20);
  EXPECT_TRUE(SegmentIntersectsRect(P(0, 15), P(30, 15), r));
  EXPECT_FALSE(SegmentIntersectsRect(P(0, 0), P(30, 0), r));
  EXPECT_TRUE(SegmentIntersectsRect(P(0, 30), P(30, 0), r)) << "crosses from below to above";
  // Vertical segments compare only the rows: x is not looked at.
  EXPECT_TRUE(SegmentIntersectsRect(P(100, 0), P(100, 30), r));
  EXPECT_FALSE(SegmentIntersectsRect(P(15, 20), P(15, 30), r)) << "must pass below the bottom";
  // The segment ends exactly on the top row; touching an edge is not crossing it.
  EXPECT_FALSE(SegmentIntersectsRect(P(15, 0), P(15, 10), r));
}

TEST(MathLibTest, ShortestTurn) {
  struct Case {
    int from, to, turn;
    bool clockwise;
  };
  // Angles are brought into one full turn first, so -90 to 720 is 270 to 0, a clockwise 90. A half
  // turn, equal both ways, and no turn at all both report false.
  for (Case c : {Case{350, 10, 20, true}, Case{10, 350, 20, false}, Case{0, 180, 180, false},
                 Case{90, 90, 0, false}, Case{-90, 720, 90, true}}) {
    int turn = -1;
    EXPECT_EQ(GetShortestTurn(c.from, c.to, turn), c.clockwise) << c.from << "->" << c.to;
    EXPECT_EQ(turn, c.turn) << c.from << "->" << c.to;
  }
}
