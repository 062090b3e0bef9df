/*
 * Converts a quaternion to and from a rotation matrix, and to and from an angle in radians about
 * an axis. Nothing here normalizes its input: the formulas hold for unit quaternions, pure
 * rotation matrices and unit axes.
 */
#include "engine3d/Quaternion.h"

#include <cmath>

#include "engine3d/Math3f.h"

CMatrix3f CQuaternion::ToRotationMatrix() const {
  return CMatrix3f(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                   2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                   2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

void CQuaternion::FromRotationMatrix(const CMatrix3f& m) {
  const float trace = m.m00 + m.m11 + m.m22;
  if (trace > 0.0f) {
    // For a rotation the trace plus 1 equals 4w², so r is 2w. The identity has trace 3, giving r =
    // 2 and w = 1.
    float r = std::sqrt(trace + 1.0f);
    w = r * 0.5f;
    r = 0.5f / r;
    x = (m.m21 - m.m12) * r;
    y = (m.m02 - m.m20) * r;
    z = (m.m10 - m.m01) * r;
    return;
  }
  // Cyclic successor of each axis. Starting from the largest diagonal element keeps the root, and
  // so the divisor, well away from zero.
  static const int kNext[3] = {1, 2, 0};
  int i = 0;
  if (m.m11 > m.m00) i = 1;
  if (m.m22 > m.Get(i, i)) i = 2;
  const int j = kNext[i];
  const int k = kNext[j];
  float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
  float* q[3] = {&x, &y, &z};
  *q[i] = r * 0.5f;
  r = 0.5f / r;
  w = (m.Get(k, j) - m.Get(j, k)) * r;
  *q[j] = (m.Get(j, i) + m.Get(i, j)) * r;
  *q[k] = (m.Get(k, i) + m.Get(i, k)) * r;
}

void CQuaternion::FromAngleAxis(float fAngle, const CVector3f& axis) {
  const double half = static_cast<double>(fAngle * 0.5f);
  const float s = static_cast<float>(std::sin(half));
  w = static_cast<float>(std::cos(half));
  x = s * axis.x;
  y = s * axis.y;
  z = s * axis.z;
}

void CQuaternion::ToAngleAxis(float& fAngle, CVector3f& axis) const {
  const float s = x * x + y * y + z * z;
  if (s > 0.0f) {
    // Rounding can push w slightly past ±1, where acos would return NaN.
    if (w <= -1.0f)
      fAngle = MATH3F_TWO_PI;
    else if (w >= 1.0f)
      fAngle = 0.0f;
    else
      fAngle = 2.0f * std::acos(w);
    const float inv = 1.0f / std::sqrt(s);
    axis.Set(x * inv, y * inv, z * inv);
  } else {
    // No vector part means no rotation axis, so x is chosen arbitrarily.
    fAngle = 0.0f;
    axis.Set(1.0f, 0.0f, 0.0f);
  }
}
