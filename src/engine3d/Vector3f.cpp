#include "engine3d/Vector3f.h"

#include <cmath>

float CVector3f::Length() const {
  const float sum = x * x + y * y + z * z;
  return std::sqrt(sum);
}
