// Single-precision 2x2 matrix stored row by row (m00, m01, m10, m11); it multiplies column
// vectors.
#pragma once

#include "engine3d/Vector2f.h"

class CMatrix2f {
 public:
  CMatrix2f() = default;
  CMatrix2f(float f00, float f01, float f10, float f11) : m00(f00), m01(f01), m10(f10), m11(f11) {}

  // (m00 x + m01 y, m10 x + m11 y).
  CVector2f Transform(const CVector2f& v) const;
  // The rotation [cos a, -sin a; sin a, cos a] (a in radians).
  void FromAngle(float fAngle);
  // Solves this x v = b. False (v untouched) when |det| is below 1e-6.
  bool Solve(const CVector2f& b, CVector2f& v) const;

  float m00 = 0.0f, m01 = 0.0f;
  float m10 = 0.0f, m11 = 0.0f;
};
