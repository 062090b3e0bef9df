// Moving the army's divisions into the slots of an army formation and deciding when the army may
// take the next one: changing the current formation, placing the divisions in a formation at a
// point (the player's order), the readiness gate every plan asks, the walk through variants of
// the current formation and the formation-change step of the AI.
#include <cstdlib>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {

// m_dwFlags: the walk through formation variants is switched on.
constexpr uint32_t kArmyFlagVariantStepping = 0x10;
// Order flags of a division that carries out a charge of its own.
constexpr uint32_t kFormationsOwnCharge = 0x1 | 0x100;

bool FormationsIsSlot(const CDivision* d) { return d->m_nDivID >= 0 && d->m_nDivID <= 11; }

bool FormationsIsFixedSlot(int nSlot) { return nSlot == 0 || nSlot == 7 || nSlot == 11; }

// Fewer than half of the division's units are left.
bool FormationsBelowHalf(const CDivision* d) { return d->GetStrengthRatio(true) < 0.5; }

}  // namespace

void CArmy::OrderDivisionToSlot(CDivision* pDivision, const CArmyFormation* pFormation, int nSlot,
                                const CPoint2i& ptTarget, const COrientation& slotFacing) {
  auto pOrder = std::make_unique<COrder>(
      __LINE__, __FILE__, pFormation->m_aSlotInitBehaviour[nSlot], ptTarget,
      pFormation->m_aSlotDivFormationID[nSlot], slotFacing, ORDER_NEW, -1);
  (void)SendOrderToDivision(pDivision, std::move(pOrder),
                            {.bClearQueue = true, .bClearSteps = true});
}

void CArmy::ChangeFormation(CArmyFormation* pFormation, bool bAllDivisions, bool bResetAnchor) {
  if (!pFormation) return;
  if (m_ptPosition == CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT) || bResetAnchor) {
    m_ptAdvanceKept = CPoint2i(0, 0);
    m_ptPosition = m_ptStart;
  } else {
    (void)CalculatePosition();  // it stores m_ptPosition
  }
  // The anchor follows the army along its facing once it drifted more than 100 from it.
  const int dir = m_Facing.GetDirectionIndex(4, false);
  if (dir == 1 || dir == 3) {
    const int g = m_ptAdvanceOffset.m_nX + m_ptStart.m_nX - m_ptPosition.m_nX;
    if (std::abs(g) > 100)
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX = m_ptPosition.m_nX - m_ptStart.m_nX;
    else
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX;
  } else {
    const int g = m_ptAdvanceOffset.m_nY + m_ptStart.m_nY - m_ptPosition.m_nY;
    if (std::abs(g) > 100)
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY = m_ptPosition.m_nY - m_ptStart.m_nY;
    else
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY;
  }

  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const bool bHuman = m_Player.IsHuman();
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!FormationsIsSlot(d)) continue;
    const int s = d->m_nDivID;
    d->m_nFormationCooldown = 0;
    if (!bAllDivisions) {
      if (bHuman && FormationsIsFixedSlot(s)) continue;
      if (!bHuman && (d->m_dwOrderFlags & kFormationsOwnCharge)) continue;
    }
    // A weakened division busy with an order of the army's keeps carrying it out.
    if (d->m_bOrderedByArmy && FormationsBelowHalf(d) && !d->m_bOrdersDone) continue;
    d->m_bInFormation = true;
    CPoint2i target = m_ptStart + pFormation->GetSlotPosition(s, m_Facing, 1.0f);
    if (!FormationsIsFixedSlot(s)) target = target + m_ptAdvanceOffset;
    if (!bounds.ContainsInclusive(target)) target = d->GetPosition();
    OrderDivisionToSlot(d, pFormation, s, target, pFormation->GetSlotOrientation(s, m_Facing));
  }
  m_pArmyFormation = pFormation;
  m_nFormationHoldTicks = 5;
}

void CArmy::ChangeFormationByID(int nFormationID, bool bAllDivisions) {
  if (!m_pArmyFormationList) return;
  ChangeFormation(m_pArmyFormationList->FindByID(nFormationID), bAllDivisions, false);
}

bool CArmy::MoveToFormation(int nFormationID, const CPoint2i& ptCentre, COrientation facing,
                            bool bAllDivisions) {
  const CArmyFormation* f =
      m_pArmyFormationList ? m_pArmyFormationList->FindByID(nFormationID) : nullptr;
  if (!f) {
    // A peer's order may name a formation this army does not have.
    LogMessage(LOG_WARNING, "CArmy::MoveToFormation - unknown formation %d, order refused\n",
               nFormationID);
    return false;
  }
  const COrientation a = m_Facing + facing;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!FormationsIsSlot(d)) continue;
    const int s = d->m_nDivID;
    if (!bAllDivisions && FormationsIsFixedSlot(s)) continue;
    OrderDivisionToSlot(d, f, s, ptCentre + f->GetSlotPosition(s, a, 1.0f),
                        f->GetSlotOrientation(s, a));
  }
  return true;
}

bool CArmy::IsFormationReady(int nMaxWait) {
  // Only a division still on the field can be re-forming: one that has left it or is gone no
  // longer counts its cooldown down, and would hold the whole army back for the rest of the
  // battle.
  for (const CDivision* d : m_listDivisions.m_lstDivisions)
    if (d->m_nFormationCooldown > 0 && !d->m_bWithdrawn && d->m_bInTheField &&
        d->m_bHasActiveUnits)
      return false;
  int n = 0, k = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!FormationsIsSlot(d) || (d->m_dwOrderFlags & DIV_FLAG_CHARGING) || d->m_bOrderedByArmy ||
        FormationsBelowHalf(d) || d->m_bWithdrawn || !d->m_bOrdersDone || d->IsStrengthBelow(0.3))
      continue;
    ++n;
    if (d->m_bIdle) ++k;
  }
  const float ratio = m_pArmyFormation ? m_pArmyFormation->m_fThresholdRatio : 1.0f;
  if (n > 0 && (static_cast<double>(k) / static_cast<double>(n) >= static_cast<double>(ratio) ||
                m_nReadyCountdown <= 0)) {
    m_nReadyCountdown = 200;
    m_nFormationWaitTicks = 0;
    return true;
  }
  if (n > 0) --m_nReadyCountdown;
  if (++m_nFormationWaitTicks > nMaxWait) {
    m_nFormationWaitTicks = 0;
    return true;
  }
  return false;
}

void CArmy::StepFormationVariant(bool bAllDivisions) {
  if (!m_pArmyFormation || !m_pArmyFormationList) return;
  if (!IsFormationReady(5)) return;
  if (!(m_dwFlags & kArmyFlagVariantStepping)) return;
  CArmyFormation* v = m_pArmyFormationList->PickRandomVariant(m_pArmyFormation);
  if (v && v != m_pArmyFormation) {
    ChangeFormation(v, bAllDivisions, false);
    ++m_nFormationVariantSteps;
  } else if (m_nFormationVariantSteps != -1 || v == m_pArmyFormation) {
    // The walk ends: the army halts in its last formation.
    StopAdvance();
    m_dwFlags &= ~kArmyFlagVariantStepping;
    m_nFormationVariantSteps = -1;
  }
}

void CArmy::HandOverToStanceDecision() {
  ReconsiderStance();
  m_bFormationAdvanceStopped = true;
  ResolveStanceByEnemyCount();
}

void CArmy::ExecuteFormationChanges() {
  // Once the battle is on the formation phase ends: side B and side A armies go to their own
  // decision modes, the others to the stance decision.
  if (m_nAITickCount > 35 || m_dwStance == ARMY_STANCE_ATTACK_ALL || m_dEngagementLevel > 0.0 ||
      g_nBattleFrameCounter > 5400) {
    if (m_bSideB)
      m_nDecisionMode = DECISION_MODE_VERSUS_SIDE_A;
    else if (m_bSideA)
      m_nDecisionMode = DECISION_MODE_SIDE_A;
    else
      HandOverToStanceDecision();
    return;
  }
  if (m_listDivisions.GetCount(true, 0.0) < 6 && !m_bSideA) {
    HandOverToStanceDecision();
    return;
  }
  if (!IsFormationReady(100) || !m_pArmyFormationList) return;

  CArmyFormation* pNext = nullptr;
  if (m_bSideA) {
    pNext = m_pArmyFormationList->PickRandomVariantByMask(m_pArmyFormation, 0xffffffffu);
  } else {
    const int32_t id = m_pArmyFormation ? m_pArmyFormation->m_nFormationID : -1;
    const bool bFixed = m_pArmyFormationList->IsBattleTypeFormationID(id) ||
                        CArmyFormationList::IsSpecialFormationID(id);
    if (!bFixed)
      pNext = m_pArmyFormationList->PickByBattleConditions(m_pArmyFormation,
                                                           m_BattleConditionFormation);
    if (m_nFormationHoldTicks > 0) pNext = nullptr;
  }
  if (pNext && pNext != m_pArmyFormation) {
    const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
    if (!pNext->FitsInsideRect(m_Facing, 1.0f, m_ptStart, bounds)) {
      HandOverToStanceDecision();
      return;
    }
    ChangeFormation(pNext, true, true);
  }
  FinishPlanStepAndWait();
}
