/*
 * Pins down headings in degrees, where 0 points up the screen and the angle grows clockwise, and
 * the vectors that are turned into them. SetHeading brings its input into [0, 360), and the tests
 * of arithmetic, direction indexes, differences and records build on that. Much of the data sits
 * on or just beside a sector boundary, because the precise, integer and vector-based roundings
 * each place their ties differently. Records come in two versions, a direction index of 16 and a
 * plain float, and both end in the same range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Vector2d.h"
#include "support/RecordBytes.h"

using OrientationRecordTest = WorkDirTest;

namespace {
// Goes through SetHeading, so the argument is wrapped before a test sees it.
COrientation H(float heading) {
  COrientation o;
  o.SetHeading(heading);
  return o;
}
}  // namespace

TEST(OrientationTest, HeadingWrapsIntoOneTurn) {
  struct Case {
    float in, out;
  };
  // Whole turns are added or taken off until the value fits: 1000 - 2 * 360 = 280, and -720.5 + 3
  // * 360 = 359.5.
  for (Case c : {Case{-90, 270}, Case{-360, 0}, Case{720, 0}, Case{359.9f, 359.9f}, Case{360, 0},
                 Case{-0.0001f, 359.9999f}, Case{-720.5f, 359.5f}, Case{1000, 280}}) {
    EXPECT_FLOAT_EQ(H(c.in).GetHeading(), c.out) << c.in;
  }
  // Every value ends in [0, 360), also those just beside a multiple of 360.
  for (float d : {-1e-6f, -359.99997f, 719.99994f, 1079.9999f, -1079.9999f, 360.00003f}) {
    float h = H(d).GetHeading();
    EXPECT_GE(h, 0.0f) << d;
    EXPECT_LT(h, 360.0f) << d;
  }
}

// Far past the range where the single-precision quotient is good to a turn, and past the finite
// range: each ends at once, in one turn (whole floats by their exact remainder), the others at 0.
TEST(OrientationTest, HeadingOfAnyMagnitudeEndsAtOnceInOneTurn) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  };
  // 16777216 = 46603 * 360 + 136, and its negative gives 360 - 136 = 224. The largest float, (2^24
  // - 1) * 2^104, is a true multiple of 360, so its 0 is a real remainder, unlike the 0 for
  // infinity and NaN.
  for (Case c : {Case{0, 0}, Case{359.99f, 359.99f}, Case{360, 0}, Case{-1e-3f, 360.0f - 1e-3f},
                 Case{16777216.0f, 136}, Case{-16777216.0f, 224}, Case{1e10f, 280},
                 Case{3e38f, 152}, Case{-3e38f, 208}, Case{std::numeric_limits<float>::max(), 0},
                 Case{-std::numeric_limits<float>::max(), 0}, Case{kInf, 0}, Case{-kInf, 0},
                 Case{std::nanf(""), 0}}) {
    const float h = H(c.in).GetHeading();
    EXPECT_EQ(h, c.out) << c.in;
    // EXPECT_EQ takes -0.0 as equal to 0, so the sign needs its own check; a remainder such as
    // fmod keeps the sign of a negative input even when it is zero.
    EXPECT_FALSE(std::signbit(h)) << c.in;
  }
}

TEST(OrientationTest, ConstructorsAndArithmetic) {
  // The first argument is the number of directions in a turn, the second an index that wraps in
  // either direction: 9 of 8 is index 1, or 45 degrees, and -1 of 16 is index 15, or 337.5.
  EXPECT_EQ(COrientation(4, 3).GetHeading(), 270.0f);
  EXPECT_EQ(COrientation(8, 9).GetHeading(), 45.0f);
  EXPECT_EQ(COrientation(16, 15).GetHeading(), 337.5f);
  EXPECT_EQ(COrientation(16, -1).GetHeading(), 337.5f);
  EXPECT_EQ(COrientation(360, 400).GetHeading(), 40.0f);
  EXPECT_EQ(COrientation(5, 3).GetHeading(), 0.0f) << "unknown system";
  EXPECT_EQ(COrientation(CPoint2i(10, 10), CPoint2i(20, 10)).GetHeading(), 90.0f);
  COrientation o = H(350);
  o += 20.0f;
  EXPECT_FLOAT_EQ(o.GetHeading(), 10.0f);
  o += H(355);
  EXPECT_FLOAT_EQ(o.GetHeading(), 5.0f);
  EXPECT_FLOAT_EQ((H(10) - H(20)).GetHeading(), 350.0f);
  EXPECT_FLOAT_EQ((H(200) + H(200)).GetHeading(), 40.0f);
  EXPECT_FLOAT_EQ(H(270).GetOpposite().GetHeading(), 90.0f);
  // The math angle runs counter-clockwise from the right, so it is 90 minus the heading, wrapped:
  // heading 180 gives -90, which becomes 270.
  EXPECT_DOUBLE_EQ(H(0).GetMathAngle(), 90.0);
  EXPECT_DOUBLE_EQ(H(180).GetMathAngle(), 270.0);
  EXPECT_DOUBLE_EQ(H(90).GetMathAngle(), 0.0);
}

TEST(OrientationTest, HeadingFromVectorIsExactOnTheAxes) {
  struct Case {
    int x, y;
    float heading;
  };
  for (Case c : {Case{0, -1, 0}, Case{1, 0, 90}, Case{0, 1, 180}, Case{-1, 0, 270}, Case{0, 0, 0},
                 Case{0, -100, 0}, Case{1, -1, 45}, Case{-1, 1, 225}}) {
    COrientation o;
    o.SetFromVector(CPoint2i(c.x, c.y));
    // On an axis no tolerance is given, since the result must be the exact float there; diagonals
    // may be off by 0.0001. The zero vector has no direction and yields 0.
    EXPECT_NEAR(o.GetHeading(), c.heading, c.x == 0 || c.y == 0 ? 0.0 : 1e-4) << c.x << "," << c.y;
  }
}

TEST(OrientationTest, DirectionIndexBoundaries) {
  struct Case {
    float heading;
    int n;
    bool precise;
    int index;
  };
  // In precise form a sector of 16 is centred on its direction and a tie stays with the lower
  // index: 236.25 / 22.5 = 10.5 gives 10. With four directions the precise limit lies at 45.5, not
  // 45. In integer form 45.4 gives 0 and 45.5 gives 1, but the wrap back to 0 is sharper for 4 and
  // 8 directions: 315.0 is still 3 and 315.1 already 0. A count of 0 answers 0.
  for (Case c :
       {Case{236.25f, 16, true, 10}, Case{236.3f, 16, true, 11},  Case{348.75f, 16, true, 15},
        Case{348.8f, 16, true, 0},   Case{11.25f, 16, true, 0},   Case{11.3f, 16, true, 1},
        Case{45.5f, 4, true, 0},     Case{45.6f, 4, true, 1},     Case{315.5f, 4, true, 3},
        Case{315.6f, 4, true, 0},    Case{22.5f, 8, true, 0},     Case{337.6f, 8, true, 0},
        Case{337.5f, 8, true, 7},    Case{45.4f, 4, false, 0},    Case{45.5f, 4, false, 1},
        Case{225.4f, 4, false, 2},   Case{225.5f, 4, false, 3},   Case{315.0f, 4, false, 3},
        Case{315.1f, 4, false, 0},   Case{315.3f, 8, false, 7},   Case{337.2f, 8, false, 0},
        Case{337.0f, 8, false, 7},   Case{22.4f, 8, false, 0},    Case{22.5f, 8, false, 1},
        Case{11.4f, 16, false, 0},   Case{11.5f, 16, false, 1},   Case{236.4f, 16, false, 10},
        Case{236.5f, 16, false, 11}, Case{349.4f, 16, false, 15}, Case{349.5f, 16, false, 0},
        Case{123.0f, 0, true, 0},    Case{123.0f, 0, false, 0}}) {
    EXPECT_EQ(H(c.heading).GetDirectionIndex(c.n, c.precise), c.index)
        << c.heading << " n=" << c.n << (c.precise ? " precise" : " integer");
  }
  EXPECT_EQ(H(100).GetDirection4(true), 1);
}

TEST(OrientationTest, DifferencesAndSteps) {
  EXPECT_EQ(H(10).GetAngleDifference(H(350)), 20);
  EXPECT_EQ(H(0).GetAngleDifference(H(180.7f)), 180);
  // The fraction is dropped before the angle is folded to the shorter way round: 181.5 becomes
  // 181, and 360 - 181 = 179. Folding first would give 178.5 and so 178.
  EXPECT_EQ(H(0).GetAngleDifference(H(181.5f)), 179);
  EXPECT_TRUE(H(0).IsSameDirection16(H(11.25f)));
  // This compares the angle between the headings, with half a sector allowed on both sides. The
  // precise direction index would differ, as it puts 348.75 into direction 15.
  EXPECT_TRUE(H(0).IsSameDirection16(H(348.75f)));
  EXPECT_FALSE(H(0).IsSameDirection16(H(11.3f)));
  EXPECT_EQ(H(337.5f).GetClockwiseSteps16(H(22.5f)), 2);
  EXPECT_EQ(H(337.5f).GetClockwiseSteps8(H(22.5f)), 1);
  EXPECT_EQ(H(22.5f).GetClockwiseSteps16(H(337.5f)), 14);
  // The clockwise count is nine steps here; the step difference takes the shorter way, 16 - 9 = 7.
  EXPECT_EQ(H(0).GetStepDifference16(H(202.5f)), 7);
  EXPECT_EQ(H(0).GetStepDifference16(H(180)), 8);
  EXPECT_EQ(H(0).GetStepDifference8(H(270)), 2);
  EXPECT_EQ(H(350).GetClockwiseDifference(10.9f, 360), 20);
  // Headings lose their fraction before the subtraction: 350 - 10 = 340, where cutting the true
  // difference of 339.1 would give 339. The second argument sets the unit of the answer, degrees
  // for 360 and sectors for 16 or 8.
  EXPECT_EQ(H(10.9f).GetClockwiseDifference(350, 360), 340);
  EXPECT_EQ(H(337.5f).GetClockwiseDifference(22.5f, 16), 2);
  EXPECT_EQ(H(337.5f).GetClockwiseDifference(22.5f, 8), 1);
}

TEST_F(OrientationRecordTest, RecordVersions) {
  EXPECT_EQ(WrittenBytes(m_dir, [](CFileStream& fs) { H(22.5f).Write(fs); }),
            Ints({2}) + Floats({22.5f}));
  // One object is carried through all the reads below, so their order matters: each refused record
  // must leave the heading set by the last accepted one.
  COrientation o = H(1);
  ReadFromBytes(m_dir, Ints({1, 4}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 90.0f);
  // 17 * 22.5 = 382.5, one turn too many, which comes back as 22.5.
  ReadFromBytes(m_dir, Ints({1, 17}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 22.5f) << "old indexes wrap";
  ReadFromBytes(m_dir, Ints({2}) + Floats({123.25f}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 123.25f);
  ReadFromBytes(m_dir, Ints({3}) + Floats({5}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 123.25f) << "unknown version";
  ReadFromBytes(m_dir, Ints({2}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 123.25f) << "short file";
  ReadFromBytes(m_dir, Ints({2}) + Floats({std::nanf("")}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 123.25f) << "not a heading";
  ReadFromBytes(m_dir, Ints({2}) + Floats({-90}), [&](CFileStream& fs) { o.Read(fs); });
  EXPECT_EQ(o.GetHeading(), 270.0f) << "kept in one turn";
}

// What the reader answers: a record it takes, its version word alone for another version, false
// with the heading unchanged for one cut short or a heading no writer stores.
TEST_F(OrientationRecordTest, ReadAnswersWhetherTheHeadingWasTaken) {
  struct Case {
    std::string bytes;
    bool taken;
    float heading;
  };
  const float kInf = std::numeric_limits<float>::infinity();
  // Both versions share one limit of 1048576 degrees, itself still accepted: 1048576 - 2912 * 360
  // = 256. Index 46603 stays below it and wraps to 11 * 22.5 = 247.5, while 46604 would be 1048590
  // degrees and is refused. The record of version 3 counts as taken although the heading keeps its
  // 45.
  const Case cases[] = {
      {Ints({2}) + Floats({359.99f}), true, 359.99f},
      {Ints({2}) + Floats({-1e-3f}), true, 360.0f - 1e-3f},
      {Ints({2}) + Floats({1048576.0f}), true, 256.0f},
      {Ints({1, 46603}), true, 247.5f},  // 1048567.5 degrees
      {Ints({3, 0}), true, 45.0f},
      {Ints({2}) + Floats({1048577.0f}), false, 45.0f},
      {Ints({2}) + Floats({3e38f}), false, 45.0f},
      {Ints({2}) + Floats({-3e38f}), false, 45.0f},
      {Ints({2}) + Floats({kInf}), false, 45.0f},
      {Ints({2}) + Floats({-kInf}), false, 45.0f},
      {Ints({2}) + Floats({std::nanf("")}), false, 45.0f},
      {Ints({1, 46604}), false, 45.0f},
      {Ints({1, INT32_MAX}), false, 45.0f},
      {Ints({1, INT32_MIN}), false, 45.0f},
      {Ints({1}), false, 45.0f},
      {Ints({2}) + "\x01\x02", false, 45.0f},
  };
  for (const Case& c : cases) {
    COrientation o = H(45);
    EXPECT_EQ(ReadFromBytes(m_dir, c.bytes, [&](CFileStream& fs) { return o.Read(fs); }), c.taken)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(o.GetHeading(), c.heading) << testing::PrintToString(c.bytes);
  }
}

TEST(OrientationTest, SixteenConstants) {
  for (int k = 0; k < 16; ++k) EXPECT_EQ(COrientation::GetConstant16(k).GetHeading(), k * 22.5f);
}

TEST(Vector2dTest, ToOrientation) {
  struct Case {
    double x, y;
    int n;
    float heading;
  };
  // The vector is snapped to the nearest of n directions, with y growing downward. A boundary case
  // is a float literal widened to double, so that it is the tie itself; the double 0.1989 is a
  // slightly different number and would fall beside it. The zero vector gives 270 here, not the 0
  // that SetFromVector gives.
  for (Case c :
       {Case{0, 0, 8, 270}, Case{1, -1, 8, 45}, Case{3, -1, 8, 90}, Case{1, -1, 4, 90},
        Case{1, 1, 360, 135}, Case{5, 0, 16, 90}, Case{0, -5, 16, 0}, Case{0, 5, 4, 180},
        Case{-5, 0, 4, 270},
        // 16 directions up-right, both sides of every boundary (ties go clockwise).
        Case{1, -static_cast<double>(0.1989f), 16, 90}, Case{1, -0.2, 16, 67.5},
        Case{1, -1, 16, 45}, Case{1, -static_cast<double>(5.0273f), 16, 22.5},
        Case{1, -5.03, 16, 0},
        // Down-right: clockwise is toward 180, so a tie goes to the steeper sector.
        Case{1, 1, 4, 180}, Case{1, 0.5, 4, 90}, Case{1, 1, 16, 135},
        // Down-left: clockwise toward 270.
        Case{-1, 1, 4, 270}, Case{-1, 2, 4, 180},
        // Up-left: clockwise toward 360.
        Case{-1, -1, 4, 0}, Case{-1, -0.5, 4, 270}, Case{-1, -1, 16, 315}, Case{-2, -1, 16, 292.5},
        // 8 directions: a tie goes to the nearer axis.
        Case{1, -static_cast<double>(0.4142f), 8, 90}, Case{1, -static_cast<double>(2.4142f), 8, 0},
        Case{-1, static_cast<double>(0.4142f), 8, 270},
        Case{-1, static_cast<double>(2.4142f), 8, 180}, Case{1, 1, 8, 135}, Case{-1, -1, 8, 315},
        Case{-2, 1, 8, 225}, Case{-1, -2.5, 8, 0}, Case{2.5, 1, 8, 90}}) {
    EXPECT_FLOAT_EQ(CVector2d(c.x, c.y).ToOrientation(c.n).GetHeading(), c.heading)
        << "(" << c.x << ", " << c.y << ") n=" << c.n;
  }
  EXPECT_FLOAT_EQ(CVector2d(1, -2).ToOrientation(360).GetHeading(), 26.0f) << "26.57 truncated";
}

TEST(Vector2dTest, RotationAndLength) {
  CVector2d v(1, 0);
  v.RotateByDegrees(-270);
  EXPECT_EQ(v.m_dX, 0.0);
  EXPECT_EQ(v.m_dY, 1.0);
  v = CVector2d(1, 0);
  v.RotateByDegrees(1);
  // Exact comparison works because whole degrees take their sine and cosine from six-decimal
  // values; the true cosine of 1 degree has more digits.
  EXPECT_EQ(v.m_dX, 0.999848);
  EXPECT_EQ(v.m_dY, 0.017452);
  v = CVector2d(1, 0);
  v.RotateByDegrees(30 + 720);
  EXPECT_EQ(v.m_dX, 0.866025);
  v = CVector2d(1, 0);
  v.RotateByDegrees(-390);  // remainder -30, then one turn added: 330
  EXPECT_EQ(v.m_dX, 0.866025);
  EXPECT_EQ(v.m_dY, -0.5);
  v = CVector2d(3, 4);
  v.RotateByDegrees(360);
  EXPECT_EQ(v.m_dX, 3.0);
  v.Rotate(90.0, false);  // whole degrees use the six-decimal table
  // A quarter turn gives x = 3 * 0 - 4 * 1 = -4 and y = 3 * 1 + 4 * 0 = 3.
  EXPECT_EQ(v.m_dX, -4.0);
  EXPECT_EQ(v.m_dY, 3.0);
  v = CVector2d(1, 0);
  v.Rotate(0.5, false);
  // Half a degree is not in the table, so the result must match the library sine closely.
  EXPECT_DOUBLE_EQ(v.m_dY, std::sin(0.5 * 3.141592653589793 / 180.0));
  v = CVector2d(1, 0);
  v.Rotate(3.141592653589793, true);
  EXPECT_DOUBLE_EQ(v.m_dX, -1.0);

  v = CVector2d(0, 0);
  // A vector without direction cannot be stretched and stays zero rather than dividing by its
  // length.
  v.SetLength(5);
  EXPECT_EQ(v.m_dX, 0.0);
  EXPECT_EQ(v.m_dY, 0.0);
  v = CVector2d(3, 4);
  v.SetLength(10);
  EXPECT_EQ(v.m_dX, 6.0);
  EXPECT_EQ(v.m_dY, 8.0);
}

TEST(Vector2dTest, AngleComparisonAndRange) {
  CVector2d v(0, -1);
  // The unflipped angle is asked first because the flipped call negates y in the vector, and a
  // later call would start from that.
  EXPECT_DOUBLE_EQ(v.GetAngle(false), 3 * 3.141592653589793 / 2);
  EXPECT_DOUBLE_EQ(v.GetAngle(true), 3.141592653589793 / 2);
  EXPECT_EQ(v.m_dY, 1.0) << "the flip changes the vector itself";
  // Equality allows a small gap in each part: 0.000009 still passes, 0.00002 does not.
  EXPECT_TRUE(CVector2d(1, 1) == CVector2d(1.000009, 0.999991));
  EXPECT_FALSE(CVector2d(1, 1) == CVector2d(1.00002, 1));
  EXPECT_TRUE(CVector2d(-100000, 100000).IsInRange(-100000, 100000));
  EXPECT_FALSE(CVector2d(-100000.5, 0).IsInRange(-100000, 100000));
  CVector2d w = (CVector2d(1, 2) + CVector2d(3, 4)) * 2;
  w *= 0.5;
  EXPECT_EQ(w.m_dX, 4.0);
  EXPECT_EQ((w - CVector2d(1, 1)).m_dY, 5.0);
}
