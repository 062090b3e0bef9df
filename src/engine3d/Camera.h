// The view of a 3D scene: eye, target and up, and their values at the previous camera update.
#pragma once

#include "engine3d/Vector3f.h"

class CCamera {
 public:
  CCamera() = default;
  virtual ~CCamera() = default;

  CVector3f m_vEye{0, 40, 40};
  CVector3f m_vTarget{0, 0, 0};
  // Handed to the look-at transform as it is (not unit).
  CVector3f m_vUp{0, 1, -1};
  CVector3f m_vPrevEye{m_vEye};
  CVector3f m_vPrevTarget{m_vTarget};
  CVector3f m_vPrevUp{m_vUp};
};
