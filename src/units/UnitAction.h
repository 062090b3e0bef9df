// What one unit is doing: its behaviour number in the type word, where it moves and animates,
// and which attackable object it attacks. Changing the target keeps the target's attacker lists
// up to date.
#pragma once

#include <cstdint>

#include "command/Action.h"
#include "foundation/geometry/Point2i.h"

class CAttackableObj;
class CUnit;

class CUnitAction : public CAction {
 public:
  CUnitAction() = default;
  CUnitAction(const CUnitAction&) = delete;
  CUnitAction& operator=(const CUnitAction&) = delete;

  // Takes the attacker off the old target's list and onto the new one's (attack mode: the
  // limited list). With bCheckMaxAttackers a full target is refused (false, nothing changes).
  bool SetTarget(CUnit* pAttacker, CAttackableObj* pTarget, bool bAttackMode,
                 bool bCheckMaxAttackers);
  // The target when it is a unit (kind bit 0), else null.
  CUnit* GetTargetUnit() const;
  // The target's position lies strictly within the leash of the action's target point. Requires
  // a target (false without one).
  bool IsTargetNearActionPoint() const;

  bool m_bMoving = false;
  bool m_bReverse = false;
  bool m_bAttacking = false;
  bool m_bPlayOnce = false;
  int32_t m_nMoveValue = 0;
  int8_t m_nAnimFirst = 0;
  int8_t m_nAnimLast = 0;
  CPoint2i m_ptWaypoint{-1000, -1000};
  int32_t m_nTargetFrame = -1000;
  bool m_bAttackMode = false;
  CAttackableObj* m_pTarget = nullptr;
  int32_t m_nTargetLeash = 150;
};
