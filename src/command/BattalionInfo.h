// The set-up record a division fills for each battalion it creates.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CDivision;
class CPerson;

class CBattalionInfo {
 public:
  CBattalionInfo() { Reset(); }
  virtual ~CBattalionInfo() = default;

  // Every field to its start value; the position is left alone.
  void Reset();

  COrientation m_Orientation;
  int32_t m_nFormationID = -1;
  CDivision* m_pDivision = nullptr;
  int32_t m_nBattType = 0;
  int32_t m_nUnitCount = -1;
  CPerson* m_pCommander = nullptr;
  CPoint2i m_ptPosition;
};
