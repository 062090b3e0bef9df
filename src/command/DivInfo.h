// The set-up record the army fills for each division it creates.
#pragma once

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CArmy;
class CDivFormation;
class CPerson;

class CDivInfo {
 public:
  CDivInfo() = default;
  virtual ~CDivInfo() = default;

  CDivFormation* m_pFormation = nullptr;
  CPerson* m_pGeneral = nullptr;
  COrientation m_Orientation;
  CPoint2i m_ptPosition{-1000, -1000};
  CArmy* m_pArmy = nullptr;
};
