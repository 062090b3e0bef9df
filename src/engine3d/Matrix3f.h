// Single-precision 3x3 matrix stored row by row (m00, m01, m02, m10, ..., m22); it multiplies
// column vectors.
#pragma once

#include "engine3d/Vector3f.h"

class CMatrix3f {
 public:
  CMatrix3f() = default;
  CMatrix3f(float f00, float f01, float f02, float f10, float f11, float f12, float f20, float f21,
            float f22) {
    Set(f00, f01, f02, f10, f11, f12, f20, f21, f22);
  }

  void Set(float f00, float f01, float f02, float f10, float f11, float f12, float f20, float f21,
           float f22);
  // Element by row and column (0..2).
  float Get(int nRow, int nCol) const;

  // result = this x other, row by column in single precision; returns the result.
  CMatrix3f& Multiply(const CMatrix3f& other, CMatrix3f& result) const;
  // this x v (v a column vector), single precision.
  CVector3f Transform(const CVector3f& v) const;
  // Angles with this = Rx(x) Ry(y) Rz(z); false (and z = 0) at the poles, where y is +-pi/2.
  bool ToEulerAnglesXYZ(float& fX, float& fY, float& fZ) const;
  // this = Rx(x) (Ry(y) Rz(z)); sines and cosines are taken in double and stored as floats.
  void FromEulerAnglesXYZ(float fX, float fY, float fZ);

  float m00 = 0.0f, m01 = 0.0f, m02 = 0.0f;
  float m10 = 0.0f, m11 = 0.0f, m12 = 0.0f;
  float m20 = 0.0f, m21 = 0.0f, m22 = 0.0f;
};

// (Rz x Ry) x Rx for rotations about x, y and z by the angles in radians; each sine and cosine
// is taken in double and stored as float, the products are single precision.
CMatrix3f MakeEulerRotationMatrix(double dAngleX, double dAngleY, double dAngleZ);
