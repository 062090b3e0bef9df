// A plane: the points p with normal . p = constant.
#pragma once

#include "engine3d/Vector3f.h"

class CPlane3f {
 public:
  CPlane3f() = default;
  CPlane3f(const CVector3f& vNormal, float fConstant) : normal(vNormal), constant(fConstant) {}

  // d = normal . p - constant: 1 when d > 0, 2 when d < 0, 0 on the plane.
  int WhichSide(const CVector3f& pt) const;
  // Divides the normal and the constant by the normal's length (a zero normal stays as it is).
  void Normalize();

  CVector3f normal;
  float constant = 0.0f;
};
