// A plane: the points p with normal . p = constant.
#pragma once

#include "engine3d/Sphere3f.h"
#include "engine3d/Vector3f.h"

class CPlane3f {
 public:
  CPlane3f() = default;
  CPlane3f(const CVector3f& vNormal, float fConstant) : normal(vNormal), constant(fConstant) {}

  // The plane through three points: normal = unit cross product of (p1 - p0) and (p2 - p0), so
  // the point order fixes the side the normal points to; constant = normal . p0. Collinear
  // points give a zero normal and constant 0.
  void FromPoints(const CVector3f& p0, const CVector3f& p1, const CVector3f& p2);
  // d = normal . p - constant: 1 when d > 0, 2 when d < 0, 0 on the plane.
  int WhichSide(const CVector3f& pt) const;
  // Divides the normal and the constant by the normal's length (a zero normal stays as it is).
  void Normalize();
  // True when the whole sphere lies behind the plane: normal . centre - constant <= -radius.
  // Unless bUnit says the plane is already unit, the test runs on a unit copy of it (a normal
  // of length 1e-6 or less is taken as it is).
  bool IsSphereBehind(const CSphere3f& sphere, bool bUnit) const;

  CVector3f normal;
  float constant = 0.0f;
};
