#include "engine3d/Plane3f.h"

int CPlane3f::WhichSide(const CVector3f& pt) const {
  const float d = normal.Dot(pt) - constant;
  if (d > 0.0f) return 1;
  if (d < 0.0f) return 2;
  return 0;
}

void CPlane3f::Normalize() {
  const float len = normal.Length();
  // A degenerate plane has no direction to keep; dividing by 0 would only fill it with NaN.
  if (len == 0.0f) return;
  normal.Set(normal.x / len, normal.y / len, normal.z / len);
  constant = constant / len;
}
