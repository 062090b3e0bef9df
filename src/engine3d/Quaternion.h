// Rotation quaternion (w, x, y, z), a unit quaternion wherever it orients a mesh or billboard.
#pragma once

#include "engine3d/Matrix3f.h"
#include "engine3d/Vector3f.h"

class CQuaternion {
 public:
  CQuaternion() = default;
  CQuaternion(float fw, float fx, float fy, float fz) : w(fw), x(fx), y(fy), z(fz) {}

  void Set(float fw, float fx, float fy, float fz) {
    w = fw;
    x = fx;
    y = fy;
    z = fz;
  }
  void Assign(const CQuaternion& other) { *this = other; }
  // The rotation matrix of a unit quaternion.
  CMatrix3f ToRotationMatrix() const;
  // The quaternion of a rotation matrix (from its trace, or from its largest diagonal element
  // when the trace is not positive).
  void FromRotationMatrix(const CMatrix3f& m);
  // Angle in radians and unit axis; angle 0 and axis (1, 0, 0) when x, y and z are all 0.
  void ToAngleAxis(float& fAngle, CVector3f& axis) const;
  // w = cos(angle / 2), (x, y, z) = sin(angle / 2) axis; the axis is taken as it is (a unit
  // quaternion needs a unit axis).
  void FromAngleAxis(float fAngle, const CVector3f& axis);

  float w = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
