/*
 * Rotates plane vectors and solves two linear equations in two unknowns by Cramer's rule.
 */
#include "engine3d/Matrix2f.h"

#include <cmath>

CVector2f CMatrix2f::Transform(const CVector2f& v) const {
  return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y};
}

void CMatrix2f::FromAngle(float fAngle) {
  const float c = static_cast<float>(std::cos(static_cast<double>(fAngle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(fAngle)));
  m00 = c;
  m01 = -s;
  m10 = s;
  m11 = c;
}

bool CMatrix2f::Solve(const CVector2f& b, CVector2f& v) const {
  const float det = m00 * m11 - m01 * m10;
  if (std::fabs(det) < 1e-6f) return false;
  const float inv = 1.0f / det;
  // Both components are worked out before v is written, so b and v may be the same vector.
  v.Set((m11 * b.x - m01 * b.y) * inv, (m00 * b.y - m10 * b.x) * inv);
  return true;
}
