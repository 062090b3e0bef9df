#include "engine3d/Quaternion.h"

#include <cmath>

#include "engine3d/Math3f.h"

CMatrix3f CQuaternion::ToRotationMatrix() const {
  return CMatrix3f(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                   2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                   2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

void CQuaternion::ToAngleAxis(float& fAngle, CVector3f& axis) const {
  const float s = x * x + y * y + z * z;
  if (s > 0.0f) {
    if (w <= -1.0f)
      fAngle = MATH3F_TWO_PI;
    else if (w >= 1.0f)
      fAngle = 0.0f;
    else
      fAngle = 2.0f * std::acos(w);
    const float inv = 1.0f / std::sqrt(s);
    axis.Set(x * inv, y * inv, z * inv);
  } else {
    fAngle = 0.0f;
    axis.Set(1.0f, 0.0f, 0.0f);
  }
}
