/*
 * Division, length and normalization of 3D vectors, with UnitCross built on Normalize and
 * Normalize on Length.
 */
#include "engine3d/Vector3f.h"

#include <cmath>

CVector3f CVector3f::operator/(float s) const {
  if (s == 0.0f) return {MATH3F_MAX, MATH3F_MAX, MATH3F_MAX};
  const float inv = 1.0f / s;
  return {x * inv, y * inv, z * inv};
}

float CVector3f::Length() const {
  const float sum = x * x + y * y + z * z;
  return std::sqrt(sum);
}

CVector3f CVector3f::UnitCross(const CVector3f& other) const {
  CVector3f c = Cross(other);
  // A product no longer than the threshold is returned as it is, so the result is not always of
  // unit length.
  c.Normalize(MATH3F_ZERO_LENGTH);
  return c;
}

float CVector3f::Normalize(float fThreshold) {
  const float len = Length();
  if (len > fThreshold) {
    *this = *this / len;
    return len;
  }
  return 0.0f;
}
