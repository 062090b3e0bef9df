/*
 * Builds, multiplies and takes apart 3x3 rotation matrices. Both builders make one matrix per axis
 * and join them through Multiply, but in opposite orders, so the same three angles generally give
 * different matrices. ToEulerAnglesXYZ undoes the product of FromEulerAnglesXYZ, not that of
 * MakeEulerRotationMatrix.
 */
#include "engine3d/Matrix3f.h"

#include <cmath>

#include "engine3d/Math3f.h"

void CMatrix3f::Set(float f00, float f01, float f02, float f10, float f11, float f12, float f20,
                    float f21, float f22) {
  m00 = f00;
  m01 = f01;
  m02 = f02;
  m10 = f10;
  m11 = f11;
  m12 = f12;
  m20 = f20;
  m21 = f21;
  m22 = f22;
}

float CMatrix3f::Get(int nRow, int nCol) const {
  // Neither index is checked; both must be 0, 1 or 2.
  const float* rows[3][3] = {{&m00, &m01, &m02}, {&m10, &m11, &m12}, {&m20, &m21, &m22}};
  return *rows[nRow][nCol];
}

CMatrix3f& CMatrix3f::Multiply(const CMatrix3f& other, CMatrix3f& result) const {
  float r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float sum = Get(i, 0) * other.Get(0, j);
      sum = sum + Get(i, 1) * other.Get(1, j);
      sum = sum + Get(i, 2) * other.Get(2, j);
      r[i][j] = sum;
    }
  // Formed in a scratch first, so the result may be this matrix or the other.
  result.Set(r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2]);
  return result;
}

CVector3f CMatrix3f::Transform(const CVector3f& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
          m20 * v.x + m21 * v.y + m22 * v.z};
}

bool CMatrix3f::ToEulerAnglesXYZ(float& fX, float& fY, float& fZ) const {
  // In this product m02 is sin y, while -m12 and m22 are sin x and cos x, both times cos y, which
  // cancels in atan2. The two tests also keep asin within its range.
  if (m02 < 1.0f) {
    if (m02 > -1.0f) {
      fX = std::atan2(-m12, m22);
      fY = std::asin(m02);
      fZ = std::atan2(-m01, m00);
      return true;
    }
    // Here m10 and m11 are sin(z - x) and cos(z - x), so only x - z can be recovered; x takes all
    // of it.
    fX = -std::atan2(m10, m11);
    fY = -MATH3F_HALF_PI;
    fZ = 0.0f;
    return false;
  }
  // Here they hold the sum: x = 0.3 and z = 0.2 come back as 0.5 and 0.
  fX = std::atan2(m10, m11);
  fY = MATH3F_HALF_PI;
  fZ = 0.0f;
  return false;
}

void CMatrix3f::FromEulerAnglesXYZ(float fX, float fY, float fZ) {
  const float cx = static_cast<float>(std::cos(static_cast<double>(fX)));
  const float sx = static_cast<float>(std::sin(static_cast<double>(fX)));
  const float cy = static_cast<float>(std::cos(static_cast<double>(fY)));
  const float sy = static_cast<float>(std::sin(static_cast<double>(fY)));
  const float cz = static_cast<float>(std::cos(static_cast<double>(fZ)));
  const float sz = static_cast<float>(std::sin(static_cast<double>(fZ)));
  const CMatrix3f rx(1, 0, 0, 0, cx, -sx, 0, sx, cx);
  const CMatrix3f ry(cy, 0, sy, 0, 1, 0, -sy, 0, cy);
  const CMatrix3f rz(cz, -sz, 0, sz, cz, 0, 0, 0, 1);
  CMatrix3f yz;
  ry.Multiply(rz, yz);
  rx.Multiply(yz, *this);
}

CMatrix3f MakeEulerRotationMatrix(double dAngleX, double dAngleY, double dAngleZ) {
  const float ca = static_cast<float>(std::cos(dAngleX));
  const float sa = static_cast<float>(std::sin(dAngleX));
  const float cb = static_cast<float>(std::cos(dAngleY));
  const float sb = static_cast<float>(std::sin(dAngleY));
  const float cc = static_cast<float>(std::cos(dAngleZ));
  const float sc = static_cast<float>(std::sin(dAngleZ));
  const CMatrix3f rx(1, 0, 0, 0, ca, -sa, 0, sa, ca);
  const CMatrix3f ry(cb, 0, sb, 0, 1, 0, -sb, 0, cb);
  const CMatrix3f rz(cc, -sc, 0, sc, cc, 0, 0, 0, 1);
  CMatrix3f rzy;
  // A column vector is thus turned about x first, then y, then z.
  rz.Multiply(ry, rzy);
  CMatrix3f result;
  rzy.Multiply(rx, result);
  return result;
}
