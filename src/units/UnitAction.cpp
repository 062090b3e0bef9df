/*
 * Keeps an action's target and that target's two attacker lists in step: whoever sets a target is
 * entered on one list, and the stored mode later tells which list to clear.
 */
#include "units/UnitAction.h"

#include "battlefield/BattleFrame.h"
#include "command/AttackableObj.h"
#include "units/Unit.h"

bool CUnitAction::SetTarget(CUnit* pAttacker, CAttackableObj* pTarget, bool bAttackMode,
                            bool bCheckMaxAttackers) {
  if (pTarget) {
    if (bCheckMaxAttackers &&
        pTarget->m_lstAttackers.GetCount(false, false, -1) >= pTarget->GetMaxAttackers())
      return false;
    m_nTargetFrame = g_nBattleFrameCounter;
  } else {
    m_nTargetFrame = -1000;
  }
  if (pTarget == m_pTarget) return true;
  // The old m_bAttackMode still names the list that holds the attacker, so it must not be
  // overwritten before this removal.
  if (m_pTarget)
    (m_bAttackMode ? m_pTarget->m_lstAttackers : m_pTarget->m_lstOtherAttackers).Remove(pAttacker);
  if (pTarget)
    (bAttackMode ? pTarget->m_lstAttackers : pTarget->m_lstOtherAttackers).Add(pAttacker);
  m_bAttackMode = bAttackMode;
  m_pTarget = pTarget;
  return true;
}

CUnit* CUnitAction::GetTargetUnit() const {
  if (m_pTarget && (m_pTarget->m_dwKindFlags & 0x1)) return static_cast<CUnit*>(m_pTarget);
  return nullptr;
}

bool CUnitAction::IsTargetNearActionPoint() const {
  if (!m_pTarget) return false;
  const CPoint2i pos = m_pTarget->m_ptPosition;
  const int64_t dx = static_cast<int64_t>(pos.m_nX) - m_ptTarget.m_nX;
  const int64_t dy = static_cast<int64_t>(pos.m_nY) - m_ptTarget.m_nY;
  // Squares are compared, so no root is needed: with a leash of 150, offsets 90 and 120 give
  // 22500, which is not less than 22500.
  const int64_t leash = m_nTargetLeash;
  return dx * dx + dy * dy < leash * leash;
}
