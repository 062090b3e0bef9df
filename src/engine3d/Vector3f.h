// Single-precision 3D vector; the engine's y axis points up (x and z run across the ground).
#pragma once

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
  bool operator!=(const CVector3f& other) const { return x != other.x || y != other.y || z != other.z; }
  CVector3f operator+(const CVector3f& other) const { return {x + other.x, y + other.y, z + other.z}; }
  CVector3f operator-(const CVector3f& other) const { return {x - other.x, y - other.y, z - other.z}; }
  float Dot(const CVector3f& other) const { return x * other.x + y * other.y + z * other.z; }
  // Square root of the single-precision sum of squares.
  float Length() const;

  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
