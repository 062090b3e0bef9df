// Single-precision 2D vector (u, v texture coordinates, ground-plane points of the 3D engine).
#pragma once

#include "engine3d/Math3f.h"

class CVector2f {
 public:
  CVector2f() = default;
  CVector2f(float fx, float fy) : x(fx), y(fy) {}

  void Set(float fx, float fy) {
    x = fx;
    y = fy;
  }
  CVector2f operator+(const CVector2f& other) const { return {x + other.x, y + other.y}; }
  CVector2f operator-(const CVector2f& other) const { return {x - other.x, y - other.y}; }
  CVector2f operator*(float s) const { return {x * s, y * s}; }
  float Dot(const CVector2f& other) const { return x * other.x + y * other.y; }
  float Length() const;
  // As CVector3f::Normalize: divides by the length when it exceeds the threshold and answers
  // it; otherwise answers 0 and leaves the vector.
  float Normalize(float fThreshold = MATH3F_ZERO_LENGTH);

  float x = 0.0f;
  float y = 0.0f;
};

inline CVector2f operator*(float s, const CVector2f& v) { return v * s; }
