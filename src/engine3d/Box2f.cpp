/*
 * Builds the four corners so that consecutive ones, wrapping round, share a side.
 */
#include "engine3d/Box2f.h"

void CBox2f::ComputeVertices(CVector2f aVertex[4]) const {
  const CVector2f e0 = axis0 * extent0;
  const CVector2f e1 = axis1 * extent1;
  aVertex[0] = centre - e0 - e1;
  aVertex[1] = centre + e0 - e1;
  aVertex[2] = centre + e0 + e1;
  aVertex[3] = centre - e0 + e1;
}
