/*
 * Fixes the exact results of the small geometry values: integer points, sizes, integer and float
 * rectangles, and their records. Most checks are about a choice that callers depend on, such as
 * which edge belongs to a rectangle, which way a half is rounded, or whether a failed operation
 * changes its target. The record tests write the values one after another and read them back in
 * the same order, which works only if each reader takes exactly its own bytes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2f.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Size2i.h"
#include "foundation/geometry/Vector2d.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "support/RecordBytes.h"

using P = CPoint2i;
using R = CRect2i;
using ValueRecordTest = WorkDirTest;

namespace {
// Takes the sides in the order left, top, right, bottom. The checks are not fatal, and a mismatch
// is reported with a line of this helper, not of its caller.
void ExpectSides(const CRect2i& r, int l, int t, int rt, int b) {
  EXPECT_EQ(r.m_nLeft, l);
  EXPECT_EQ(r.m_nTop, t);
  EXPECT_EQ(r.m_nRight, rt);
  EXPECT_EQ(r.m_nBottom, b);
}
}  // namespace

TEST(PointTest, UnsetMarkerAndArithmetic) {
  CPoint2i p;
  EXPECT_TRUE(p.IsUnset());
  EXPECT_EQ(p.m_nX, -999999999);
  EXPECT_FALSE(P(-1000, -1000).IsUnset());
  // Both coordinates must hold the marker; one alone is an ordinary point.
  EXPECT_FALSE(P(-999999999, 0).IsUnset());
  p = P(1, 2);
  p.SetUnset();
  EXPECT_TRUE(p.IsUnset());
  EXPECT_EQ(P(3, 4) + P(1, -1), P(4, 3));
  EXPECT_EQ(P(3, 4) - P(1, -1), P(2, 5));
  EXPECT_EQ(P(3, 4) * 0.5f, P(1, 2));
  EXPECT_EQ(P(3, 4) * -0.5f, P(-1, -2)) << "truncated toward zero";
  EXPECT_TRUE(P(1, 2) != P(1, 3));
  // Rounding is by floor(v + 0.5), so -2.5 goes to -2, unlike the float product above, which is
  // cut toward zero.
  EXPECT_EQ(P(CVector2d(2.5, -2.5)), P(3, -2)) << "halves go up";
  EXPECT_EQ(GetPointDistance(P(0, 0), P(1, 1)), 1);
  EXPECT_EQ(GetPointDistance(P(0, 0), P(3, 4)), 5);
  EXPECT_TRUE(IsInRange(5, 5, 6));
  EXPECT_FALSE(IsInRange(7, 5, 6));
}

TEST(PointTest, PolarRotationAndScaling) {
  InitSinCosTables();
  struct Polar {
    float heading;
    double length;
    bool flip;
    P expected;
  };
  // With the flip, y grows downward as on the screen: heading 45 at length 100 gives 70.7 in both
  // parts, rounded to (71, -71). Without it heading 0 points to positive y.
  for (Polar c : {Polar{90, 10, true, P(10, 0)}, Polar{0, 10, true, P(0, -10)},
                  Polar{0, 10, false, P(0, 10)}, Polar{180, 10, true, P(0, 10)},
                  Polar{45, 100, true, P(71, -71)}, Polar{22.5f, 100, true, P(38, -92)}}) {
    COrientation o;
    o.SetHeading(c.heading);
    CPoint2i p;
    p.SetFromPolar(o, c.length, c.flip);
    EXPECT_EQ(p, c.expected) << c.heading << " flip " << c.flip;
  }
  CPoint2i r(10, 0);
  r.Rotate(3.141592653589793 / 2, false);
  EXPECT_EQ(r, P(0, 10));
  r = P(10, 0);
  r.Rotate(3.141592653589793 / 2, true);
  EXPECT_EQ(r, P(0, -10)) << "flipped: counter-clockwise on the screen";
  r = P(12, 5);
  // Only the offset from the pivot turns: (2, 0) becomes (-2, 0), and adding (10, 5) back gives
  // (8, 5).
  r.RotateAround(P(10, 5), 180, false);
  EXPECT_EQ(r, P(8, 5));

  EXPECT_EQ(CPoint2i::MakeScaledDirection(P(3, 4), 10), P(6, 8));
  // A negative length reverses the direction, and the zero vector below stays zero because it has
  // none to scale.
  EXPECT_EQ(CPoint2i::MakeScaledDirection(P(3, 4), -5.0), P(-3, -4));
  EXPECT_EQ(CPoint2i::MakeScaledDirection(P(0, 0), 10), P(0, 0));
  EXPECT_EQ(CPoint2i::MakeScaledDirection(P(1, 1), 1.0), P(1, 1)) << "0.707 rounds to 1";

  EXPECT_EQ(P(0, -5).GetOrientation(true).GetHeading(), 0.0f);
  EXPECT_EQ(P(0, 5).GetOrientation(false).GetHeading(), 0.0f) << "y-up vector";
  EXPECT_EQ(P(5, 0).GetOrientation(false).GetHeading(), 90.0f);
}

TEST(RectTest, EdgesAndCentre) {
  R r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains(P(0, 0)));
  EXPECT_TRUE(r.Contains(P(9, 9)));
  EXPECT_FALSE(r.Contains(P(10, 5))) << "right edge outside";
  EXPECT_FALSE(r.Contains(P(5, 10))) << "bottom edge outside";
  EXPECT_FALSE(r.Contains(P(-1, 5)));
  EXPECT_TRUE(r.ContainsInclusive(P(10, 10)));
  EXPECT_FALSE(r.ContainsInclusive(P(11, 10)));
  // The sum -3 halves to -1.5 and goes down to -2; plain integer division would give -1 and shift
  // centres left of zero.
  EXPECT_EQ(R(-3, 0, 0, 0).GetCentre(), P(-2, 0)) << "odd negative sums go down";
  EXPECT_EQ(R(0, 0, 3, 5).GetCentre(), P(1, 2));
  EXPECT_EQ(R(P(1, 2), P(3, 4)).GetBottomRight(), P(3, 4));
  RECT rc;
  rc.left = 1;
  rc.top = 2;
  rc.right = 3;
  rc.bottom = 4;
  ExpectSides(R(rc), 1, 2, 3, 4);
}

TEST(RectTest, Reshaping) {
  R r(10, 20, 0, 5);
  r.Normalize();
  ExpectSides(r, 0, 5, 10, 20);
  r.Inflate(1, 2);
  ExpectSides(r, -1, 3, 11, 22);
  r.Deflate(1, 2);
  ExpectSides(r, 0, 5, 10, 20);
  r.InflateSides(1, 2, 3, 4);
  // The arguments go left, right, top, bottom, unlike the order of the sides: the 2 moves right
  // from 10 to 12 and the 3 moves top from 5 to 2.
  ExpectSides(r, -1, 2, 12, 24);
  r = R(0, 0, 10, 4);
  r.CenterOn(P(100, 100));
  ExpectSides(r, 95, 98, 105, 102);
  ExpectSides(R(0, 0, 10, 4).Translated(P(-1, 1)), -1, 1, 9, 5);
  // The clamped point may lie on the right or bottom edge, so Contains can still reject it.
  EXPECT_EQ(R(0, 0, 10, 10).ClampPoint(P(15, -3)), P(10, 0)) << "edges inclusive";
  EXPECT_EQ(R(0, 0, 10, 10).ClampPointWithMargin(P(15, -3), 2), P(8, 2));
  // A margin of 2 in a rectangle 3 wide crosses the limits, 2 below and 1 above. The lower one is
  // applied last and wins: y = 9 goes to 1, then to 2.
  EXPECT_EQ(R(0, 0, 3, 3).ClampPointWithMargin(P(0, 9), 2), P(2, 2)) << "lower bound last";
}

TEST(RectTest, IntersectionAndUnion) {
  R r(1, 1, 2, 2);
  // Touching edges count as an intersection, here of zero width. When there is none, as below, the
  // target keeps its old sides.
  EXPECT_TRUE(r.IntersectOf(R(0, 0, 10, 10), R(10, 0, 20, 10)));
  ExpectSides(r, 10, 0, 10, 10);
  r = R(1, 1, 2, 2);
  EXPECT_FALSE(r.IntersectOf(R(0, 0, 10, 10), R(11, 0, 20, 10)));
  ExpectSides(r, 1, 1, 2, 2);
  EXPECT_TRUE(R(0, 0, 10, 10).Intersects(R(5, 5, 6, 6)));
  EXPECT_FALSE(R(0, 0, 10, 10).Intersects(R(0, 11, 10, 20)));
  // The form that returns a value has no old sides to keep and answers all zeros.
  ExpectSides(R(0, 0, 10, 10).GetIntersection(R(20, 20, 30, 30)), 0, 0, 0, 0);
  ExpectSides(R(0, 0, 10, 10).GetIntersection(R(5, -5, 15, 5)), 5, 0, 10, 5);

  // A rectangle with neither width nor height is skipped, so its position does not stretch the
  // union.
  EXPECT_TRUE(r.UnionOf(R(5, 5, 5, 5), R(0, 0, 2, 2)));
  ExpectSides(r, 0, 0, 2, 2);
  EXPECT_TRUE(r.UnionOf(R(0, 0, 2, 2), R(5, 5, 5, 5)));
  ExpectSides(r, 0, 0, 2, 2);
  // With two empty inputs the answer is false, yet the target is still overwritten, here with the
  // first input; this differs from IntersectOf.
  EXPECT_FALSE(r.UnionOf(R(5, 5, 5, 5), R(7, 7, 7, 7)));
  ExpectSides(r, 5, 5, 5, 5);
  ExpectSides(R(0, 0, 2, 2).GetUnion(R(-1, 3, 1, 4)), -1, 0, 2, 4);
  // A zero-width rectangle with height is not empty.
  ExpectSides(R(0, 0, 2, 2).GetUnion(R(5, 0, 5, 9)), 0, 0, 5, 9);
  r = R(0, 0, 2, 2);
  EXPECT_TRUE(r.UnionWith(R(1, 1, 4, 3)));
  ExpectSides(r, 0, 0, 4, 3);
}

TEST(RectTest, SnapToGrid) {
  R r(-7, 3, 11, 12);
  // Sides move outward to the grid: -7 goes down to -10 and 11 up to 15. The flag says that top is
  // the smaller y; with false the top rounds up and the bottom down, so the rectangle still only
  // grows.
  r.SnapToGrid(5, true);
  ExpectSides(r, -10, 0, 15, 15);
  R flipped(-7, 12, 11, 3);  // top is the larger y
  flipped.SnapToGrid(5, false);
  ExpectSides(flipped, -10, 15, 15, 0);
}

TEST(RectTest, RandomPointDrawsYThenXWithEdgesIncluded) {
  SeedRandomStream(1, 1);
  CPoint2i p = R(0, 0, 6, 60).GetRandomPoint(1, __FILE__, __LINE__);
  // Seeding again replays the same numbers, so the two direct draws must match the point. The
  // unequal ranges, 60 and 6, make a swapped order show up, and such a swap would change seeded
  // sequences. The file and line arguments differ between the calls and must not affect the
  // number.
  SeedRandomStream(1, 1);
  int y = RandomInt(0, 60, 1, "", 0);
  int x = RandomInt(0, 6, 1, "", 0);
  EXPECT_EQ(p, P(x, y));
  std::set<int> xs;
  for (int i = 0; i < 500; ++i) {
    CPoint2i q = R(0, 0, 2, 2).GetRandomPoint(1, "", 0);
    ASSERT_TRUE(R(0, 0, 2, 2).ContainsInclusive(q));
    xs.insert(q.m_nX);
  }
  EXPECT_EQ(xs, (std::set<int>{0, 1, 2})) << "the right edge can be drawn";
}

TEST(RectTest, ToStringNeverOverrunsItsBuffer) {
  EXPECT_STREQ(R(1, 2, 3, 4).ToString(), "(l:1,t:2,r:3,b:4)");
  std::string longText = R(-2000000000, -2000000000, -2000000000, -2000000000).ToString();
  // The full text would need 57 characters; it is cut to 31, which with the terminator makes 32
  // bytes.
  EXPECT_EQ(longText.size(), 31u);
  EXPECT_EQ(longText.substr(0, 14), "(l:-2000000000");
}

TEST_F(ValueRecordTest, PointSizeAndRectRoundTrips) {
  std::string bytes = WrittenBytes(m_dir, [](CFileStream& fs) {
    EXPECT_TRUE(P(-5, 7).Write(fs));
    EXPECT_TRUE(CSize2i(640, 480).Write(fs));
    EXPECT_TRUE(R(1, 2, 3, 4).Write(fs));
    EXPECT_TRUE(CRect2f(0.5f, 1.5f, 2.5f, 3.5f).Write(fs));
  });
  // A point is stored as two bare integers, while the size and both rectangles begin with a
  // version word of 1.
  EXPECT_EQ(bytes, Ints({-5, 7}) + Ints({1, 640, 480}) + Ints({1, 1, 2, 3, 4}) + Ints({1}) +
                       Floats({0.5f, 1.5f, 2.5f, 3.5f}));
  // Starts at a value other than 0, so the check at the end proves that it was set and that no
  // byte was left over.
  uint32_t left = 99;
  ReadFromBytes(
      m_dir, bytes,
      [](CFileStream& fs) {
        CPoint2i p;
        EXPECT_TRUE(p.Read(fs));
        EXPECT_EQ(p, P(-5, 7));
        CSize2i s;
        s.Read(fs);
        EXPECT_EQ(s.m_nCX, 640);
        EXPECT_EQ(s.m_nCY, 480);
        R r;
        EXPECT_TRUE(r.Read(fs));
        ExpectSides(r, 1, 2, 3, 4);
        CRect2f f;
        EXPECT_TRUE(f.Read(fs));
        EXPECT_EQ(f.m_fLeft, 0.5f);
        EXPECT_EQ(f.m_fBottom, 3.5f);
      },
      &left);
  EXPECT_EQ(left, 0u);
}

TEST_F(ValueRecordTest, UnknownVersionsAndShortFilesLeaveValuesUnchanged) {
  R r(9, 9, 9, 9);
  EXPECT_FALSE(
      ReadFromBytes(m_dir, Ints({2, 1, 2, 3, 4}), [&](CFileStream& fs) { return r.Read(fs); }));
  ExpectSides(r, 9, 9, 9, 9);
  // The two sides that are present must not be taken over either: a record is applied whole or not
  // at all.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 1, 2}), [&](CFileStream& fs) { return r.Read(fs); }));
  ExpectSides(r, 9, 9, 9, 9);

  CSize2i s(3, 4);
  ReadFromBytes(m_dir, Ints({2, 640, 480}), [&](CFileStream& fs) { s.Read(fs); });
  EXPECT_EQ(s.m_nCX, 3);
  ReadFromBytes(m_dir, Ints({1, 640}), [&](CFileStream& fs) { s.Read(fs); });
  EXPECT_EQ(s.m_nCX, 3);

  CRect2f f(1, 1, 1, 1);
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({0}) + Floats({5, 5, 5, 5}),
                             [&](CFileStream& fs) { return f.Read(fs); }));
  EXPECT_EQ(f.m_fLeft, 1.0f);

  CPoint2i p(1, 2);
  // A point has no version to refuse, so only a short file can make it fail.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({5}), [&](CFileStream& fs) { return p.Read(fs); }));
  EXPECT_EQ(p, P(1, 2));
}

TEST(Rect2fTest, OverlapAndCentre) {
  CRect2f a(2, 3, 0, 1);
  a.Normalize();
  EXPECT_EQ(a.m_fLeft, 0.0f);
  EXPECT_EQ(a.m_fTop, 1.0f);
  // The only shared point is (2, 3), since the edges belong to both rectangles.
  EXPECT_TRUE(a.Intersects(CRect2f(2, 3, 4, 5))) << "touching corners overlap";
  EXPECT_FALSE(a.Intersects(CRect2f(2.5f, 0, 4, 5)));
  CRect2f c(9, 9, 9, 9);
  EXPECT_FALSE(c.IntersectOf(a, CRect2f(2.5f, 0, 4, 5)));
  EXPECT_EQ(c.m_fLeft, 9.0f);
  // The float centre keeps its half: (0 + 3) / 2 = 1.5, where the integer rectangle would go down
  // to 1.
  CVector2d centre = CRect2f(0, 1, 3, 2).GetCentre();
  EXPECT_EQ(centre.m_dX, 1.5);
  EXPECT_EQ(centre.m_dY, 1.5);
}
