#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/Math3f.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Plane3f.h"
#include "engine3d/Quaternion.h"
#include "engine3d/Vector3f.h"

namespace {
void ExpectMatrixNear(const CMatrix3f& m, const CMatrix3f& e, float tol = 1e-6f) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.Get(r, c), e.Get(r, c), tol) << "row " << r << " col " << c;
}
CMatrix3f Rx(float a) { return {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)}; }
CMatrix3f Ry(float a) { return {std::cos(a), 0, std::sin(a), 0, 1, 0, -std::sin(a), 0, std::cos(a)}; }
CMatrix3f Rz(float a) { return {std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1}; }
}  // namespace

TEST(Vector3fTest, ExactComparisonSumsAndLength) {
  CVector3f a;
  a.Set(1, 2, 3);
  CVector3f b;
  b.Assign(a);
  EXPECT_FALSE(a != b);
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
  EXPECT_EQ(a.m01, 2.0f);
  EXPECT_EQ(a.m10, 4.0f);
  CMatrix3f b(9, 8, 7, 6, 5, 4, 3, 2, 1);
  CMatrix3f r;
  CMatrix3f& ret = a.Multiply(b, r);
  EXPECT_EQ(&ret, &r);
  ExpectMatrixNear(r, CMatrix3f(30, 24, 18, 84, 69, 54, 138, 114, 90), 0);
  a.Multiply(b, a);  // the result may be an operand
  ExpectMatrixNear(a, CMatrix3f(30, 24, 18, 84, 69, 54, 138, 114, 90), 0);
}

TEST(Matrix3fTest, EulerAnglesXYZ) {
  const float x = 0.3f, y = -0.7f, z = 1.1f;
  CMatrix3f yz, m;
  Ry(y).Multiply(Rz(z), yz);
  Rx(x).Multiply(yz, m);
  float ax, ay, az;
  EXPECT_TRUE(m.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_NEAR(ax, x, 1e-5);
  EXPECT_NEAR(ay, y, 1e-5);
  EXPECT_NEAR(az, z, 1e-5);

  CMatrix3f pole(0, 0, 1, 0.6f, 0.8f, 0, 0, 0, 0);
  EXPECT_FALSE(pole.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_EQ(ay, MATH3F_HALF_PI);
  EXPECT_EQ(az, 0.0f);
  EXPECT_FLOAT_EQ(ax, std::atan2(0.6f, 0.8f));
  pole.m02 = -1.5f;
  EXPECT_FALSE(pole.ToEulerAnglesXYZ(ax, ay, az));
  EXPECT_EQ(ay, -MATH3F_HALF_PI);
  EXPECT_FLOAT_EQ(ax, -std::atan2(0.6f, 0.8f));
}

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
  const float c = std::sqrt(0.5f);
  // A quarter turn about y.
  ExpectMatrixNear(CQuaternion(c, 0, c, 0).ToRotationMatrix(), CMatrix3f(0, 0, 1, 0, 1, 0, -1, 0, 0));
  CQuaternion q;
  q.Set(0.5f, 0.5f, 0.5f, 0.5f);
  CQuaternion copy;
  copy.Assign(q);
  // A third of a turn about (1, 1, 1) cycles the axes.
  ExpectMatrixNear(copy.ToRotationMatrix(), CMatrix3f(0, 0, 1, 1, 0, 0, 0, 1, 0));
}

TEST(QuaternionTest, AngleAxis) {
  float angle = -1;
  CVector3f axis;
  CQuaternion(1, 0, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_FALSE(axis != CVector3f(1, 0, 0));
  const float c = std::sqrt(0.5f);
  CQuaternion(c, 0, c, 0).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, MATH3F_HALF_PI, 1e-6);
  EXPECT_NEAR(axis.y, 1.0f, 1e-6);
  CQuaternion(0, 0, 0, 2).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, MATH3F_PI, 1e-6);
  EXPECT_EQ(axis.z, 1.0f) << "axis made unit";
  CQuaternion(-1.0f, 0.1f, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, MATH3F_TWO_PI);
  CQuaternion(1.5f, 0.1f, 0, 0).ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
}

TEST(Plane3fTest, SidesAndNormalizing) {
  CPlane3f p(CVector3f(0, 2, 0), 4);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 3, 5)), 1);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 1, 5)), 2);
  EXPECT_EQ(p.WhichSide(CVector3f(5, 2, 5)), 0);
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
