// A 2D oriented box: centre, two axes and the half extent along each.
#pragma once

#include "engine3d/Vector2f.h"

class CBox2f {
 public:
  // The corners c - e0 a0 - e1 a1, c + e0 a0 - e1 a1, c + e0 a0 + e1 a1, c - e0 a0 + e1 a1.
  void ComputeVertices(CVector2f aVertex[4]) const;

  CVector2f centre;
  CVector2f axis0;
  CVector2f axis1;
  float extent0 = 0.0f;
  float extent1 = 0.0f;
};
