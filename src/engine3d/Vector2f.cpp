/*
 * Normalizes by a length taken from the squared components: (3, 4) becomes (0.6, 0.8) and answers
 * 5.
 */
#include "engine3d/Vector2f.h"

#include <cmath>

float CVector2f::Length() const {
  const float sum = x * x + y * y;
  return std::sqrt(sum);
}

float CVector2f::Normalize(float fThreshold) {
  const float len = Length();
  if (len > fThreshold) {
    const float inv = 1.0f / len;
    x *= inv;
    y *= inv;
    return len;
  }
  return 0.0f;
}
