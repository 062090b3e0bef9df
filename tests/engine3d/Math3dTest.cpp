/*
 * Pins the numeric behaviour of the vector, matrix, quaternion, plane and box types and of the
 * distance and intersection queries built on them. Small reference rotations and comparison
 * helpers come first, and the tests set library results against them, against hand-worked numbers
 * or against brute-force sampling. Matrices are row-major and multiply column vectors, so the
 * rightmost factor of a product acts first. Results that must be exact use EXPECT_EQ, a zero
 * tolerance or a negated !=, and rounded ones use a small tolerance. Degenerate input has fixed
 * results too, so a change there is a change of contract.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine3d/Box2f.h"
#include "engine3d/Geometry3f.h"
#include "engine3d/Math3f.h"
#include "engine3d/Matrix2f.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Quaternion.h"
#include "engine3d/Sphere3f.h"
#include "engine3d/Vector3f.h"

namespace {
// A tolerance of 0 demands equal values, which suits products of small integers that float holds
// exactly. The default of 1e-6 is about eight float steps at 1.0, enough for a few rounded sines
// and products.
void ExpectMatrixNear(const CMatrix3f& m, const CMatrix3f& e, float tol = 1e-6f) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(m.Get(r, c), e.Get(r, c), tol) << "row " << r << " col " << c;
}
// The three reference rotations turn counter-clockwise about their axis for column vectors: a
// quarter turn takes y to z here, z to x in Ry and x to y in Rz. The sign of the sines fixes that
// direction, so they must change together.
CMatrix3f Rx(float a) {
  return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)};
}
CMatrix3f Ry(float a) {
  return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)};
}
CMatrix3f Rz(float a) {
  return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1};
}
}  // namespace

TEST(Vector3fTest, ExactComparisonSumsAndLength) {
  CVector3f a;
  a.Set(1, 2, 3);
  CVector3f b;
  b.Assign(a);
  EXPECT_FALSE(a != b);
  // The next float above 3 is the smallest possible difference, so any tolerance inside the
  // comparison would hide it.
  b.z = std::nextafter(3.0f, 4.0f);
  EXPECT_TRUE(a != b) << "no tolerance";
  CVector3f s = a + CVector3f(0.5f, -2, 1);
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, 0.0f);
  EXPECT_EQ(s.z, 4.0f);
  CVector3f d = a - CVector3f(1, 1, 1);
  EXPECT_EQ(d.y, 1.0f);
  EXPECT_EQ(CVector3f(3, 4, 12).Length(), 13.0f);
  EXPECT_EQ(CVector3f(1, 2, 2).Length(), 3.0f);
  // Squares and their sum are single precision before the root; sums in double would give
  // 1.25698102 here.
  EXPECT_EQ(CVector3f(1.00000036f, 0.300001204f, 0.699999988f).Length(), 1.25698113f);
  EXPECT_EQ(a.Dot(CVector3f(1, 1, 1)), 6.0f);
}

TEST(Matrix3fTest, ProductRowByColumn) {
  CMatrix3f a(1, 2, 3, 4, 5, 6, 7, 8, 9);
  // These two elements fix the constructor's argument order as row by row; read column by column,
  // they would be swapped.
  EXPECT_EQ(a.m01, 2.0f);
  EXPECT_EQ(a.m10, 4.0f);
  CMatrix3f b(9, 8, 7, 6, 5, 4, 3, 2, 1);
  CMatrix3f r;
  CMatrix3f& ret = a.Multiply(b, r);
  EXPECT_EQ(&ret, &r);
  ExpectMatrixNear(r, CMatrix3f(30, 24, 18, 84, 69, 54, 138, 114, 90), 0);
  // The first product went to r, so a still holds its original values here. Storing elements
  // directly into the result while reading the operands would spoil later sums, so the product has
  // to be finished before it is stored.
  a.Multiply(b, a);  // the result may be an operand
  ExpectMatrixNear(a, CMatrix3f(30, 24, 18, 84, 69, 54, 138, 114, 90), 0);
}

TEST(Matrix3fTest, EulerAnglesXYZ) {
  const float x = 0.3f, y = -0.7f, z = 1.1f;
  // The angles belong to the product Rx * Ry * Rz, built here from the right. In that product m02
  // is the sine of y, which is why the pole cases below only need to set m02.
  CMatrix3f yz, m;
  Ry(y).Multiply(Rz(z), yz);
  Rx(x).Multiply(yz, m);
  float ax, ay, az;
  EXPECT_TRUE(m.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_NEAR(ax, x, 1e-5);
  EXPECT_NEAR(ay, y, 1e-5);
  EXPECT_NEAR(az, z, 1e-5);

  // With m02 = 1 the x and z turns share one axis and only their sum is determined, so false is
  // returned, z is fixed at 0 and x takes the whole turn from m10 and m11, here atan2(0.6, 0.8),
  // about 0.6435.
  CMatrix3f pole(0, 0, 1, 0.6f, 0.8f, 0, 0, 0, 0);
  EXPECT_FALSE(pole.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_EQ(ay, MATH3F_HALF_PI);
  EXPECT_EQ(az, 0.0f);
  EXPECT_FLOAT_EQ(ax, std::atan2(0.6f, 0.8f));
  // A value beyond -1 has no arcsine and must count as the pole, or y would be NaN. At this pole
  // m10 and m11 hold the sine and cosine of z - x, so x changes sign once z is 0.
  pole.m02 = -1.5f;
  EXPECT_FALSE(pole.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_EQ(ay, -MATH3F_HALF_PI);
  EXPECT_FLOAT_EQ(ax, -std::atan2(0.6f, 0.8f));
}

// This product is Rz * Ry * Rx, the reverse of the one used by FromEulerAnglesXYZ. The two
// functions therefore give different matrices for the same three angles once more than one of them
// is non-zero, and cannot be exchanged.
TEST(Matrix3fTest, EulerRotationMatrixAppliesXThenYThenZ) {
  const double h = 3.141592653589793 / 2;
  ExpectMatrixNear(MakeEulerRotationMatrix(0, 0, h), CMatrix3f(0, -1, 0, 1, 0, 0, 0, 0, 1));
  // Ry(90) x Rx(90); the other order would give a first row of (0, 0, 1).
  ExpectMatrixNear(MakeEulerRotationMatrix(h, h, 0), CMatrix3f(0, 1, 0, 0, 0, -1, -1, 0, 0));
  CMatrix3f zy, expected;
  Rz(0.4f).Multiply(Ry(-1.2f), zy);
  zy.Multiply(Rx(2.0f), expected);
  ExpectMatrixNear(MakeEulerRotationMatrix(2.0, -1.2, 0.4), expected, 1e-6f);
}

TEST(QuaternionTest, RotationMatrix) {
  ExpectMatrixNear(CQuaternion().ToRotationMatrix(), CMatrix3f(1, 0, 0, 0, 1, 0, 0, 0, 1), 0);
  // Components are ordered w, x, y, z and hold the cosine and sine of half the angle, so a quarter
  // turn has cos 45 degrees = sqrt(0.5) in w and the same value in y.
  const float c = std::sqrt(0.5f);
  // A quarter turn about y.
  ExpectMatrixNear(CQuaternion(c, 0, c, 0).ToRotationMatrix(),
                   CMatrix3f(0, 0, 1, 0, 1, 0, -1, 0, 0));
  CQuaternion q;
  q.Set(0.5f, 0.5f, 0.5f, 0.5f);
  CQuaternion copy;
  copy.Assign(q);
  // A third of a turn about (1, 1, 1) cycles the axes.
  ExpectMatrixNear(copy.ToRotationMatrix(), CMatrix3f(0, 0, 1, 1, 0, 0, 0, 1, 0));
}

TEST(QuaternionTest, AngleAxis) {
  // The impossible starting angle shows that the call writes its output even for the identity,
  // which has no axis of its own and reports (1, 0, 0).
  float angle = -1;
  CVector3f axis;
  CQuaternion(1, 0, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_FALSE(axis != CVector3f(1, 0, 0));
  const float c = std::sqrt(0.5f);
  CQuaternion(c, 0, c, 0).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, MATH3F_HALF_PI, 1e-6);
  EXPECT_NEAR(axis.y, 1.0f, 1e-6);
  // With w = 0 the angle is 2 * acos(0) = pi whatever the length of the rest, and the axis (0, 0,
  // 2) is divided by its own length.
  CQuaternion(0, 0, 0, 2).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, MATH3F_PI, 1e-6);
  EXPECT_EQ(axis.z, 1.0f) << "axis made unit";
  // At w = -1 the angle is 2 * acos(-1), a full turn. Above 1, as in the next case, w is treated
  // as 1 and gives angle 0, where a bare arccosine would give NaN.
  CQuaternion(-1.0f, 0.1f, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, MATH3F_TWO_PI);
  CQuaternion(1.5f, 0.1f, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
}

TEST(Plane3fTest, SidesAndNormalizing) {
  // The plane is the set of points whose dot product with the normal equals the constant, here 2y
  // = 4. WhichSide returns 1 for a positive difference, 2 for a negative one and 0 on the plane: y
  // = 3 gives 6 - 4 = 2, so side 1.
  CPlane3f p(CVector3f(0, 2, 0), 4);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 3, 5)), 1);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 1, 5)), 2);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 2, 5)), 0);
  // Normal and constant must be divided by the same length, here 2, or the plane would move away
  // from y = 2.
  p.Normalize();
  EXPECT_EQ(p.normal.y, 1.0f);
  EXPECT_EQ(p.constant, 2.0f);
  EXPECT_EQ(p.WhichSide(CVector3f(0, 2, 0)), 0);
  CPlane3f flat;
  flat.constant = 3;
  flat.Normalize();
  EXPECT_EQ(flat.constant, 3.0f) << "a zero normal is left alone, not turned into NaN";
  EXPECT_EQ(flat.WhichSide(CVector3f(1, 1, 1)), 2);
}

TEST(Vector3fTest, ProductsScalingAndDivision) {
  CVector3f v(1, -2, 4);
  v += CVector3f(1, 1, 1);
  EXPECT_FALSE(v != CVector3f(2, -1, 5));
  EXPECT_FALSE(v * 2.0f != CVector3f(4, -2, 10));
  EXPECT_FALSE(0.5f * v != CVector3f(1, -0.5f, 2.5f));
  EXPECT_EQ(v.SquaredLength(), 30.0f);
  // Division multiplies by the reciprocal: 1/3 is rounded first.
  const CVector3f third = CVector3f(1, 2, 3) / 3.0f;
  EXPECT_EQ(third.x, 1.0f * (1.0f / 3.0f));
  EXPECT_EQ(third.y, 2.0f * (1.0f / 3.0f));
  const CVector3f inf = CVector3f(1, -2, 0) / 0.0f;
  EXPECT_EQ(inf.x, MATH3F_MAX);
  EXPECT_EQ(inf.y, MATH3F_MAX) << "the largest float whatever the sign";
  EXPECT_EQ(inf.z, MATH3F_MAX);

  struct {
    CVector3f a, b, cross;
  } const kCross[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, 0, 0}, {-4, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : kCross) {
    EXPECT_FALSE(c.a.Cross(c.b) != c.cross) << c.a.x << "," << c.a.y << "," << c.a.z;
    // Swapping the operands flips the sign of the result. Multiplying by -1 turns 0 into -0, so
    // the comparison has to treat the two zeros as equal.
    EXPECT_FALSE(c.b.Cross(c.a) != c.cross * -1.0f);
  }
  // The raw product is (0, 6, 0), which is then scaled to length 1. Parallel operands give a zero
  // product, which stays zero instead of being divided by its length.
  EXPECT_FALSE(CVector3f(3, 0, 0).UnitCross(CVector3f(0, 0, -2)) != CVector3f(0, 1, 0));
  EXPECT_FALSE(CVector3f(1, 1, 1).UnitCross(CVector3f(2, 2, 2)) != CVector3f()) << "parallel";
}

// The return value is the length before scaling, or 0 when the vector was too short and left as it
// was. A caller can thus tell a refused vector from a scaled one. A length equal to the threshold
// is refused: length 2 fails against 2.0 and passes against 1.9.
TEST(Vector3fTest, NormalizeByThreshold) {
  struct {
    CVector3f v;
    float threshold;
    float result;
    CVector3f after;
  } const kCases[] = {
      {{3, 0, 4}, 1e-6f, 5, {0.6f, 0, 0.8f}},   {{0, 0, 0}, 1e-6f, 0, {0, 0, 0}},
      {{0, 1e-7f, 0}, 1e-6f, 0, {0, 1e-7f, 0}},  // below the threshold: left alone
      {{0, 2, 0}, 2.0f, 0, {0, 2, 0}},           // the length must exceed it
      {{0, 2, 0}, 1.9f, 2, {0, 1, 0}},
  };
  for (const auto& c : kCases) {
    CVector3f v = c.v;
    EXPECT_EQ(v.Normalize(c.threshold), c.result);
    EXPECT_NEAR(v.x, c.after.x, 1e-7f);
    EXPECT_NEAR(v.y, c.after.y, 1e-7f);
    EXPECT_NEAR(v.z, c.after.z, 1e-7f);
  }
  CVector3f v(0, 0, 0);
  EXPECT_EQ(v.Normalize(), 0.0f);
  EXPECT_FALSE(v != CVector3f());
}

TEST(Vector2fTest, Operations) {
  CVector2f a(1, 2), b(3, -1);
  EXPECT_EQ((a + b).x, 4.0f);
  EXPECT_EQ((a - b).y, 3.0f);
  EXPECT_EQ((a * 3.0f).y, 6.0f);
  EXPECT_EQ((2.0f * b).x, 6.0f);
  // 1 * 3 + 2 * -1 = 1.
  EXPECT_EQ(a.Dot(b), 1.0f);
  CVector2f c(0, -5);
  EXPECT_EQ(c.Normalize(), 5.0f);
  EXPECT_EQ(c.y, -1.0f);
  CVector2f z;
  EXPECT_EQ(z.Normalize(), 0.0f);
  EXPECT_EQ(z.x, 0.0f);
}

TEST(Matrix3fTest, TransformIsMatrixTimesColumn) {
  const CMatrix3f m(1, 2, 3, 4, 5, 6, 7, 8, 10);
  const CVector3f r = m.Transform(CVector3f(1, -1, 2));
  EXPECT_FALSE(r != CVector3f(5, 11, 19));
  // The float cosine of MATH3F_HALF_PI is not exactly 0, so the expected x is taken from the
  // matrix itself; the sine does round to exactly 1.
  EXPECT_FALSE(Rz(MATH3F_HALF_PI).Transform(CVector3f(1, 0, 0)) !=
               CVector3f(Rz(MATH3F_HALF_PI).m00, 1, 0));
}

TEST(Matrix3fTest, EulerAnglesRoundTrip) {
  // The y angles stay inside plus or minus pi/2 and the others inside plus or minus pi, where one
  // rotation has one set of angles. Outside that range a different but equivalent set could come
  // back.
  const float kAngles[][3] = {{0, 0, 0},        {0.3f, -0.7f, 1.1f}, {-2.5f, 1.2f, 3.0f},
                              {1.0f, 0, -1.0f}, {0, 0.5f, 0},        {3.1f, -1.5f, -3.1f}};
  for (const auto& a : kAngles) {
    CMatrix3f m;
    m.FromEulerAnglesXYZ(a[0], a[1], a[2]);
    CMatrix3f yz, expected;
    Ry(a[1]).Multiply(Rz(a[2]), yz);
    Rx(a[0]).Multiply(yz, expected);
    ExpectMatrixNear(m, expected, 1e-6f);
    float x, y, z;
    EXPECT_TRUE(m.ToEulerAnglesXYZ(x, y, z));
    // The angle tolerance is wider than the matrix one because the matrix holds only the sine of
    // y: at y = -1.5 a rounding error in it grows by 1 / cos(1.5), about 14 times.
    EXPECT_NEAR(x, a[0], 2e-5f) << a[0] << " " << a[1] << " " << a[2];
    EXPECT_NEAR(y, a[1], 2e-5f);
    EXPECT_NEAR(z, a[2], 2e-5f);
  }
  // Straight up: y = pi/2, z folded into x.
  CMatrix3f m;
  m.FromEulerAnglesXYZ(0.4f, MATH3F_HALF_PI, 0.0f);
  // Setting m02 to exactly 1 reaches the pole however the sine of the float half pi was rounded.
  m.m02 = 1.0f;
  float x, y, z;
  EXPECT_FALSE(m.ToEulerAnglesXYZ(x, y, z));
  EXPECT_EQ(y, MATH3F_HALF_PI);
  EXPECT_EQ(z, 0.0f);
}

namespace {
// The matrix does not record which of the two signs it came from, so the sign of the dot product
// picks the nearer one before the components are compared.
void ExpectSameRotation(const CQuaternion& q, const CQuaternion& e, float tol = 1e-6f) {
  // q and -q are one rotation.
  const float sign = (q.w * e.w + q.x * e.x + q.y * e.y + q.z * e.z) < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(q.w, sign * e.w, tol);
  EXPECT_NEAR(q.x, sign * e.x, tol);
  EXPECT_NEAR(q.y, sign * e.y, tol);
  EXPECT_NEAR(q.z, sign * e.z, tol);
}
}  // namespace

// The trace of a rotation is 1 + 2 cos(angle). A half turn has trace -1 and is resolved through
// its largest diagonal element i, while the quarter turns in the table have trace 1 and check the
// signs taken from the off-diagonal differences.
TEST(QuaternionTest, FromRotationMatrixEveryBranch) {
  const float c = std::sqrt(0.5f);
  struct {
    CMatrix3f m;
    CQuaternion q;
  } const kCases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0}},    // trace > 0
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 0}},  // half turn about x: i = 0
      {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 1, 0}},  // about y: i = 1
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0, 1}},  // about z: i = 2
      {Rx(MATH3F_HALF_PI), {c, c, 0, 0}},
      {Ry(-MATH3F_HALF_PI), {c, 0, -c, 0}},
      {Rz(MATH3F_HALF_PI), {c, 0, 0, c}},
  };
  for (const auto& k : kCases) {
    CQuaternion q;
    q.FromRotationMatrix(k.m);
    ExpectSameRotation(q, k.q);
  }
  // Turns near a half turn about tilted axes go through the other branches; the matrix comes
  // back.
  const CVector3f kAxes[] = {{1, 0.2f, -0.1f}, {0.1f, -1, 0.3f}, {0.2f, 0.3f, 1}, {1, 1, 1}};
  // The axis is a copy, so it can be made unit without touching the const table.
  for (CVector3f axis : kAxes) {
    axis.Normalize();
    // The trace turns negative past 120 degrees, about 2.094, so 0.4 and 2.0 take the trace branch
    // and 3.0, 3.14 and -2.9 the diagonal ones. The axis (1, 1, 1) makes the three diagonal
    // elements nearly equal, so rounding may settle which is largest.
    for (float angle : {0.4f, 2.0f, 3.0f, 3.14f, -2.9f}) {
      CQuaternion q;
      q.FromAngleAxis(angle, axis);
      const CMatrix3f m = q.ToRotationMatrix();
      CQuaternion back;
      back.FromRotationMatrix(m);
      ExpectSameRotation(back, q, 2e-6f);
      ExpectMatrixNear(back.ToRotationMatrix(), m, 2e-6f);
    }
  }
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
  CQuaternion q;
  q.FromAngleAxis(0.0f, CVector3f(0, 1, 0));
  ExpectSameRotation(q, CQuaternion(1, 0, 0, 0), 0);
  q.FromAngleAxis(MATH3F_PI, CVector3f(0, 0, 2));  // the axis is not made unit
  EXPECT_NEAR(q.w, 0.0f, 1e-7f);
  // The vector part is sin(pi/2) times the axis as given, so an axis of length 2 yields 2; callers
  // wanting a unit quaternion must pass a unit axis.
  EXPECT_EQ(q.z, 2.0f);
  // Only positive angles are used, because a negative one would come back positive with its axis
  // reversed.
  for (float angle : {0.25f, 1.0f, 2.5f, 3.0f}) {
    CVector3f axis(0.3f, -0.4f, 0.5f);
    axis.Normalize();
    q.FromAngleAxis(angle, axis);
    float a;
    CVector3f ax;
    q.ToAngleAxis(a, ax);
    EXPECT_NEAR(a, angle, 2e-6f);
    EXPECT_NEAR(ax.x, axis.x, 1e-6f);
    EXPECT_NEAR(ax.y, axis.y, 1e-6f);
    EXPECT_NEAR(ax.z, axis.z, 1e-6f);
    // The quaternion's matrix is the rotation about the axis: it keeps the axis.
    const CVector3f kept = q.ToRotationMatrix().Transform(axis);
    EXPECT_NEAR(kept.x, axis.x, 1e-6f);
    EXPECT_NEAR(kept.z, axis.z, 1e-6f);
  }
}

TEST(Plane3fTest, FromPointsAndSpheres) {
  CPlane3f p;
  // The normal is the cross product of the edges from the first point, (1, 0, 0) x (0, 0, -1) =
  // (0, 1, 0), and the constant is its dot product with that point. Swapping the last two points
  // negates both, which is the same plane facing the other way.
  p.FromPoints(CVector3f(0, 2, 0), CVector3f(1, 2, 0), CVector3f(0, 2, -1));
  EXPECT_FALSE(p.normal != CVector3f(0, 1, 0)) << "counter-clockwise seen from above: normal up";
  EXPECT_EQ(p.constant, 2.0f);
  p.FromPoints(CVector3f(0, 2, 0), CVector3f(0, 2, -1), CVector3f(1, 2, 0));
  EXPECT_FALSE(p.normal != CVector3f(0, -1, 0));
  EXPECT_EQ(p.constant, -2.0f);
  CPlane3f line;
  // Points on one line define no plane, so normal and constant both become zero.
  line.FromPoints(CVector3f(1, 1, 1), CVector3f(2, 2, 2), CVector3f(4, 4, 4));
  EXPECT_FALSE(line.normal != CVector3f());
  EXPECT_EQ(line.constant, 0.0f);

  // Plane y = 2 with a normal of length 4 (constant 8) unless it is made unit first.
  const CPlane3f unit(CVector3f(0, 1, 0), 2);
  const CPlane3f scaled(CVector3f(0, 4, 0), 8);
  struct {
    CVector3f centre;
    float radius;
    bool behind;
  } const kSpheres[] = {
      {{0, 0, 0}, 1.0f, true},  {{0, 0, 0}, 2.0f, true},  // touching from behind counts
      {{0, 0, 0}, 2.5f, false}, {{5, 1.5f, 9}, 0.4f, true}, {{0, 3, 0}, 0.5f, false},
  };
  for (const auto& s : kSpheres) {
    const CSphere3f sphere(s.centre, s.radius);
    // The flag states that the normal already has length 1. A sphere is behind when its signed
    // distance is at most -radius: centre y = 0 is at -2, so radius 2 still counts and 2.5 does
    // not.
    EXPECT_EQ(unit.IsSphereBehind(sphere, true), s.behind) << s.centre.y << " r " << s.radius;
    EXPECT_EQ(scaled.IsSphereBehind(sphere, false), s.behind);
    EXPECT_EQ(unit.IsSphereBehind(sphere, false), s.behind);
  }
  // Taken as unit when it is not: 4 y - 8 <= -r.
  EXPECT_TRUE(scaled.IsSphereBehind(CSphere3f(CVector3f(0, 1, 0), 3.5f), true));
  EXPECT_FALSE(scaled.IsSphereBehind(CSphere3f(CVector3f(0, 1, 0), 3.5f), false));
  EXPECT_EQ(scaled.normal.y, 4.0f) << "the plane itself is left as it is";
}

TEST(Matrix2fTest, TransformRotationAndSolve) {
  const CMatrix2f m(1, 2, 3, 4);
  const CVector2f r = m.Transform(CVector2f(5, -1));
  EXPECT_EQ(r.x, 3.0f);
  EXPECT_EQ(r.y, 11.0f);
  CMatrix2f rot;
  rot.FromAngle(MATH3F_HALF_PI);
  const CVector2f turned = rot.Transform(CVector2f(1, 0));
  EXPECT_NEAR(turned.x, 0.0f, 1e-7f);
  EXPECT_EQ(turned.y, 1.0f);
  CVector2f v(7, 7);
  // Solve undoes Transform: (3, 11) is what the matrix made of (5, -1) above.
  EXPECT_TRUE(m.Solve(CVector2f(3, 11), v));
  EXPECT_NEAR(v.x, 5.0f, 1e-5f);
  EXPECT_NEAR(v.y, -1.0f, 1e-5f);
  // The values 7 are a marker, so the check after the two refusals shows that a failed Solve does
  // not write its output.
  v.Set(7, 7);
  EXPECT_FALSE(CMatrix2f(1, 2, 2, 4).Solve(CVector2f(1, 1), v));
  // The limit applies to the determinant itself, somewhere between 1e-7 and 1e-5, so an invertible
  // matrix with small entries is refused as well.
  EXPECT_FALSE(CMatrix2f(1e-4f, 0, 0, 1e-3f).Solve(CVector2f(1, 1), v)) << "det 1e-7";
  EXPECT_EQ(v.x, 7.0f) << "untouched";
  EXPECT_TRUE(CMatrix2f(1e-3f, 0, 0, 1e-2f).Solve(CVector2f(1, 1), v)) << "det 1e-5";
}

TEST(Box2fTest, VerticesInOrder) {
  CBox2f box;
  box.centre.Set(10, 20);
  box.axis0.Set(0, 1);
  box.axis1.Set(-1, 0);
  box.extent0 = 2;
  box.extent1 = 3;
  CVector2f v[4];
  // The corners run around the box from centre - e0 - e1, through + e0 - e1 and + e0 + e1, to - e0
  // + e1. Here e0 = (0, 2) and e1 = (-3, 0), so the first is (10 + 3, 20 - 2) = (13, 18).
  box.ComputeVertices(v);
  const float expected[4][2] = {{13, 18}, {13, 22}, {7, 22}, {7, 18}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x, expected[i][0]) << i;
    EXPECT_EQ(v[i].y, expected[i][1]) << i;
  }
}

TEST(Geometry3fTest, AxisAlignedBox) {
  const CVector3f pts[] = {{1, 5, -2}, {-3, 6, 0}, {2, -1, 4}};
  CVector3f lo, hi;
  ComputeAxisAlignedBox(pts, 3, lo, hi);
  EXPECT_FALSE(lo != CVector3f(-3, -1, -2));
  EXPECT_FALSE(hi != CVector3f(2, 6, 4));
  ComputeAxisAlignedBox(pts, 1, lo, hi);
  EXPECT_FALSE(lo != pts[0]);
  EXPECT_FALSE(hi != pts[0]);
  // With no points both corners are set to the origin, so an empty set cannot be told from a
  // single point at the origin by the result alone.
  ComputeAxisAlignedBox(pts, 0, lo, hi);
  EXPECT_FALSE(lo != CVector3f());
  EXPECT_FALSE(hi != CVector3f());
}

TEST(Geometry3fTest, TriangleOverlap2D) {
  using T = std::array<CVector2f, 3>;
  // Contact counts as overlap, even at a single corner. The "beyond the slanted edge" row has
  // overlapping bounding boxes and is separated only across the line x + y = 4, and in "crossing
  // edges" neither triangle has a corner inside the other, so testing corners alone would miss it.
  const T base = {CVector2f(0, 0), CVector2f(4, 0), CVector2f(0, 4)};
  struct {
    T other;
    bool overlap;
    const char* what;
  } const kCases[] = {
      {{CVector2f(1, 1), CVector2f(2, 1), CVector2f(1, 2)}, true, "inside"},
      {{CVector2f(-1, -1), CVector2f(10, -1), CVector2f(-1, 10)}, true, "around"},
      {{CVector2f(3, 3), CVector2f(6, 3), CVector2f(3, 6)}, false, "beyond the slanted edge"},
      {{CVector2f(4, 0), CVector2f(4, 4), CVector2f(0, 4)}, true, "sharing the slanted edge"},
      {{CVector2f(0, 0), CVector2f(0, -4), CVector2f(4, 0)}, true, "sharing the bottom edge"},
      {{CVector2f(4, 0), CVector2f(8, 0), CVector2f(8, 4)}, true, "one shared corner"},
      {{CVector2f(5, 0), CVector2f(9, 0), CVector2f(9, 4)}, false, "apart along x"},
      {{CVector2f(-3, 1), CVector2f(-1, 1), CVector2f(-2, 3)}, false, "left of it"},
      {{CVector2f(2, -1), CVector2f(3, 5), CVector2f(-2, 2)}, true, "crossing edges"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TrianglesOverlap2D(base.data(), c.other.data()), c.overlap) << c.what;
    // The answer must not depend on which triangle comes first.
    EXPECT_EQ(TrianglesOverlap2D(c.other.data(), base.data()), c.overlap) << c.what << " swapped";
  }
}

namespace {

// A small deterministic generator for the distance cross-checks.
struct Lcg {
  uint32_t state;
  float Next(float lo, float hi) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each platform with a
    // 32-bit state. The top 24 bits fit a float exactly and divided by 2^24 give a fraction from 0
    // up to but not including 1.
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  }
  // The braces guarantee that x, y and z are drawn in that order; as ordinary call arguments their
  // order would be unspecified and the cases could differ between compilers.
  CVector3f Vec(float lo, float hi) { return {Next(lo, hi), Next(lo, hi), Next(lo, hi)}; }
};

double SqDist(const CVector3f& a, const CVector3f& b) {
  // Each operand is widened before subtracting, so the reference distance does not carry float
  // rounding of its own.
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

TEST(DistanceTest, RaySegmentCases) {
  struct {
    // The fourth vector is the segment's direction, not its end point: the end is so + se. The
    // parameter t counts lengths of rd, so a direction of length 2 reaches x = 4 at t = 2.
    CVector3f ro, rd, so, se;
    float dist, t, s;
    const char* what;
  } const kCases[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, 1, -1}, {0, 0, 2}, 1, 2, 0.5f, "crossing above"},
      {{0, 0, 0}, {1, 0, 0}, {-3, 1, -1}, {0, 0, 2}, 10, 0, 0.5f, "segment behind the origin"},
      {{0, 0, 0}, {2, 0, 0}, {4, 0, 3}, {0, 0, 2}, 9, 2, 0, "segment start nearest"},
      {{0, 0, 0}, {1, 0, 0}, {4, 0, -3}, {0, 0, 2}, 1, 4, 1, "segment end nearest"},
      // Parallel: the part of the segment ahead of the origin is one unit away.
      {{0, 0, 0}, {1, 0, 0}, {-10, 1, 0}, {20, 0, 0}, 1, 10, 1, "parallel, same way"},
      {{0, 0, 0}, {1, 0, 0}, {10, 1, 0}, {-20, 0, 0}, 1, 10, 0, "parallel, other way"},
      {{0, 0, 0}, {1, 0, 0}, {-10, 1, 0}, {5, 0, 0}, 26, 0, 1, "parallel, wholly behind"},
  };
  for (const auto& c : kCases) {
    // Starting at -1, outside both valid ranges, exposes an output that was not written. In the
    // first two parallel rows many pairs are equally near, so t = 10 also pins which one is
    // chosen.
    float t = -1, s = -1;
    EXPECT_NEAR(SqrDistRaySegment(c.ro, c.rd, c.so, c.se, &t, &s), c.dist, 1e-5f) << c.what;
    EXPECT_NEAR(t, c.t, 1e-5f) << c.what;
    EXPECT_NEAR(s, c.s, 1e-5f) << c.what;
  }
}

TEST(DistanceTest, PointTriangleRegions) {
  // Triangle (0,0,0), (2,0,0), (0,2,0); the point's height adds 1 everywhere.
  const CVector3f o(0, 0, 0), e0(2, 0, 0), e1(0, 2, 0);
  // The three edge lines cut the plane into seven regions, and the table has one point in each.
  // For (2, 2, 1) the nearest point is (1, 1, 0), giving 1 + 1 + 1 = 3 with s = t = 0.5.
  struct {
    CVector3f p;
    float dist, s, t;
    const char* what;
  } const kCases[] = {
      {{0.5f, 0.5f, 1}, 1, 0.25f, 0.25f, "inside"},
      {{-1, -1, 1}, 3, 0, 0, "beyond the origin corner"},
      {{1, -2, 1}, 5, 0.5f, 0, "below edge 0"},
      {{-2, 1, 1}, 5, 0, 0.5f, "left of edge 1"},
      {{2, 2, 1}, 3, 0.5f, 0.5f, "beyond the slanted edge"},
      {{4, -1, 1}, 6, 1, 0, "beyond the corner of edge 0"},
      {{-1, 4, 1}, 6, 0, 1, "beyond the corner of edge 1"},
  };
  for (const auto& c : kCases) {
    float s = -1, t = -1;
    EXPECT_NEAR(SqrDistPointTriangle(c.p, o, e0, e1, &s, &t), c.dist, 1e-5f) << c.what;
    EXPECT_NEAR(s, c.s, 1e-6f) << c.what;
    EXPECT_NEAR(t, c.t, 1e-6f) << c.what;
  }
}

TEST(DistanceTest, RayTriangleHitsAndMisses) {
  const CVector3f o(0, 0, 0), e0(4, 0, 0), e1(0, 0, 4);  // on the ground, y = 0
  CVector3f hit;
  // Down through the interior.
  EXPECT_TRUE(IntersectRayTriangle(CVector3f(1, 10, 1), CVector3f(0, -2, 0), o, e0, e1, hit));
  EXPECT_NEAR(hit.x, 1.0f, 1e-6f);
  EXPECT_NEAR(hit.y, 0.0f, 1e-6f);
  EXPECT_NEAR(hit.z, 1.0f, 1e-6f);
  float t, s, u;
  EXPECT_EQ(SqrDistRayTriangle(CVector3f(1, 10, 1), CVector3f(0, -2, 0), o, e0, e1, &t, &s, &u),
            0.0f);
  // The direction has length 2, so a drop of 10 takes t = 5; s and u are 1 / 4 because both edges
  // have length 4.
  EXPECT_NEAR(t, 5.0f, 1e-6f);
  EXPECT_NEAR(s, 0.25f, 1e-6f);
  EXPECT_NEAR(u, 0.25f, 1e-6f);
  // Passing 0.001 beyond the slanted edge.
  const float off = 2.0f + 0.001f / std::sqrt(2.0f);
  EXPECT_FALSE(IntersectRayTriangle(CVector3f(off, 10, off), CVector3f(0, -1, 0), o, e0, e1, hit));
  EXPECT_NEAR(
      SqrDistRayTriangle(CVector3f(off, 10, off), CVector3f(0, -1, 0), o, e0, e1, &t, &s, &u),
      1e-6f, 1e-8f);
  // Pointing away: the origin above the triangle is the nearest ray point.
  EXPECT_FALSE(IntersectRayTriangle(CVector3f(1, 10, 1), CVector3f(0, 1, 0), o, e0, e1, hit));
  EXPECT_NEAR(SqrDistRayTriangle(CVector3f(1, 10, 1), CVector3f(0, 1, 0), o, e0, e1, &t, &s, &u),
              100.0f, 1e-4f);
  EXPECT_EQ(t, 0.0f);
  EXPECT_NEAR(s, 0.25f, 1e-6f);
  // Parallel to the triangle, 3 above it: the distance comes from the edges or the origin.
  EXPECT_NEAR(SqrDistRayTriangle(CVector3f(-5, 3, 1), CVector3f(1, 0, 0), o, e0, e1, &t, &s, &u),
              9.0f, 1e-5f);
  EXPECT_FALSE(IntersectRayTriangle(CVector3f(-5, 3, 1), CVector3f(1, 0, 0), o, e0, e1, hit));
  // In the plane of the triangle a parallel ray through it meets it.
  EXPECT_TRUE(IntersectRayTriangle(CVector3f(-5, 0, 1), CVector3f(1, 0, 0), o, e0, e1, hit));
  // Of all the shared points the hit is the one where the ray enters, on the edge x = 0.
  EXPECT_NEAR(hit.x, 0.0f, 1e-5f);
  // A pick ray far out on a battlefield: a long unnormalised direction, large coordinates.
  const CVector3f big(3000, 0, 5000);
  // The hit lies at t = 0.5 and at a quarter of each edge: y is 900.25 - 900 = 0.25 on the ray and
  // 0.75 - 0.5 = 0.25 on the triangle.
  EXPECT_TRUE(IntersectRayTriangle(CVector3f(3045, 900.25f, 4200), CVector3f(-40, -1800, 1650), big,
                                   CVector3f(100, 3, 0), CVector3f(0, -2, 100), hit));
  EXPECT_NEAR(hit.x, 3025.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 0.25f, 1e-3f);
  EXPECT_NEAR(hit.z, 5025.0f, 1e-3f);
}

// The distance queries against brute force over a fine grid of their parameter domains: the
// answer is never larger than any sampled pair, and its parameters give its distance.
TEST(DistanceTest, AgreeWithSampledMinimum) {
  // The fixed seed repeats the same 40 cases on each run. Adding, removing or reordering draws
  // changes every case after that point.
  Lcg rng{12345};
  for (int n = 0; n < 40; ++n) {
    const CVector3f ro = rng.Vec(-5, 5), rd = rng.Vec(-3, 3), p = rng.Vec(-5, 5);
    const CVector3f so = rng.Vec(-5, 5), se = rng.Vec(-4, 4), e1 = rng.Vec(-4, 4);
    const int kSteps = 200;
    // Cutting the sampled ray at t = 10 cannot cause a false failure: a sample is a real pair of
    // points, so the true minimum is never above it, and fewer samples only weaken the check.
    const float kRayLength = 10.0f;

    float t, s, u;
    const float rs = SqrDistRaySegment(ro, rd, so, se, &t, &s);
    ASSERT_GE(t, 0.0f);
    ASSERT_GE(s, 0.0f);
    ASSERT_LE(s, 1.0f);
    // Recomputing the distance from the returned parameters rules out a result that is too small,
    // which the sampled bound alone would accept.
    EXPECT_NEAR(rs, SqDist(ro + rd * t, so + se * s), 1e-3);
    double best = 1e30;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j)
        best = std::min(best,
                        SqDist(ro + rd * (kRayLength * i / kSteps), so + se * (float(j) / kSteps)));
    EXPECT_LE(rs, best + 1e-4) << "case " << n;

    const float pt = SqrDistPointTriangle(p, so, se, e1, &s, &u);
    ASSERT_GE(s, 0.0f);
    ASSERT_GE(u, 0.0f);
    // The sum of two rounded parameters may land just above 1, hence the slack that the single
    // limits do not get.
    ASSERT_LE(s + u, 1.0f + 1e-6f);
    EXPECT_NEAR(pt, SqDist(p, so + se * s + e1 * u), 1e-3);
    best = 1e30;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; i + j <= kSteps; ++j)
        best = std::min(best, SqDist(p, so + se * (float(i) / kSteps) + e1 * (float(j) / kSteps)));
    EXPECT_LE(pt, best + 1e-4) << "case " << n;

    const float rt = SqrDistRayTriangle(ro, rd, so, se, e1, &t, &s, &u);
    ASSERT_GE(t, 0.0f);
    ASSERT_GE(s, 0.0f);
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(s + u, 1.0f + 1e-6f);
    EXPECT_NEAR(rt, SqDist(ro + rd * t, so + se * s + e1 * u), 1e-3);
    best = 1e30;
    // Three nested parameters need a coarser grid: 161 ray points times 861 triangle points is
    // already about 139,000 distances per case.
    const int kCoarse = 40;
    for (int k = 0; k <= kCoarse * 4; ++k) {
      const CVector3f r = ro + rd * (kRayLength * k / (kCoarse * 4));
      for (int i = 0; i <= kCoarse; ++i)
        for (int j = 0; i + j <= kCoarse; ++j)
          best =
              std::min(best, SqDist(r, so + se * (float(i) / kCoarse) + e1 * (float(j) / kCoarse)));
    }
    EXPECT_LE(rt, best + 1e-4) << "case " << n;
  }
}
