#include "engine3d/Plane3f.h"

void CPlane3f::FromPoints(const CVector3f& p0, const CVector3f& p1, const CVector3f& p2) {
  normal = (p1 - p0).UnitCross(p2 - p0);
  constant = normal.Dot(p0);
}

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

bool CPlane3f::IsSphereBehind(const CSphere3f& sphere, bool bUnit) const {
  CVector3f n = normal;
  float c = constant;
  if (!bUnit) {
    const float len = n.Normalize(MATH3F_ZERO_LENGTH);
    // A degenerate plane keeps its constant rather than turning it into infinity.
    if (len > 0.0f) c = c / len;
  }
  return n.Dot(sphere.centre) - c <= -sphere.radius;
}
