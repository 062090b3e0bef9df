// A sphere: centre and radius (bounding volumes of the 3D engine).
#pragma once

#include "engine3d/Vector3f.h"

class CSphere3f {
 public:
  CSphere3f() = default;
  CSphere3f(const CVector3f& vCentre, float fRadius) : centre(vCentre), radius(fRadius) {}

  CVector3f centre;
  float radius = 0.0f;
};
