// Single-precision 3D vector; the engine's y axis points up (x and z run across the ground).
#pragma once

#include "engine3d/Math3f.h"

class CVector3f {
 public:
  CVector3f() = default;
  CVector3f(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}

  void Set(float fx, float fy, float fz) {
    x = fx;
    y = fy;
    z = fz;
  }
  void Assign(const CVector3f& other) { *this = other; }
  // Exact comparison: any component that differs at all.
  bool operator!=(const CVector3f& other) const {
    return x != other.x || y != other.y || z != other.z;
  }
  CVector3f operator+(const CVector3f& other) const {
    return {x + other.x, y + other.y, z + other.z};
  }
  CVector3f operator-(const CVector3f& other) const {
    return {x - other.x, y - other.y, z - other.z};
  }
  CVector3f& operator+=(const CVector3f& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
  }
  CVector3f operator*(float s) const { return {x * s, y * s, z * s}; }
  // Multiplies by 1/s; s = 0 gives the largest float in every component instead of a trap.
  CVector3f operator/(float s) const;

  float Dot(const CVector3f& other) const { return x * other.x + y * other.y + z * other.z; }
  float SquaredLength() const { return x * x + y * y + z * z; }
  // Square root of the single-precision sum of squares.
  float Length() const;
  CVector3f Cross(const CVector3f& other) const {
    return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
  }
  // The cross product made unit; parallel vectors give the zero vector.
  CVector3f UnitCross(const CVector3f& other) const;
  // When the length exceeds the threshold: divides by it and answers it; otherwise answers 0
  // and leaves the vector as it is.
  float Normalize(float fThreshold = MATH3F_ZERO_LENGTH);

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline CVector3f operator*(float s, const CVector3f& v) { return v * s; }
