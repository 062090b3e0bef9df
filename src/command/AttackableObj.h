// The base of everything a battle unit can attack (units and terrain objects): the units
// attacking it, the points attackers gather at, and its integer position.
#pragma once

#include <cstdint>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "units/UnitList.h"

class CBattlefield;

constexpr int ATTACKABLE_POINT_LISTS = 6;

class CAttackableObj {
 public:
  CAttackableObj() = default;
  CAttackableObj(const CAttackableObj&) = delete;
  CAttackableObj& operator=(const CAttackableObj&) = delete;
  virtual ~CAttackableObj() = default;

  // How attractive the object is as a target; the base answers 0.
  virtual int GetTargetPriority() const { return 0; }
  // The most units that may attack it at once in attack mode; the base sets no limit.
  virtual int GetMaxAttackers() const { return 2147483647; }

  // Makes every unit attacking the object drop it; both attacker lists end empty.
  void ReleaseAttackers();
  // The approach point nearest to the point (the earlier on ties); the position without any.
  CPoint2i GetNearestApproachPoint(const CPoint2i& ptFrom) const;
  // A point drawn on stream 0 (one draw whenever there is a point); the position without any.
  CPoint2i GetRandomApproachPoint() const;

  CBattlefield* m_pBattlefield = nullptr;
  CUnitList m_lstAttackers;
  CUnitList m_lstOtherAttackers;
  // The first list holds the approach points.
  CPt2iList m_aPointLists[ATTACKABLE_POINT_LISTS];
  CPoint2i m_ptPosition;
  CPoint2i m_ptPrevPosition;
  // Terrain objects set and read it; units keep their own altitude.
  double m_dObjectAltitude = 0.0;
  // Bit 0: the object is a unit.
  uint32_t m_dwKindFlags = 0;
};
