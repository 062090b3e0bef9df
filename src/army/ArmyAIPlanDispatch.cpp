// The decision step of decision mode 2 and the common end of every plan step. The step decides
// whether the army gives its formation plans up to the stance logic, walks to the next stage of
// its plan formation, changes formation by the battle conditions, runs the plan entry that the
// AI-plan id of its formation names or runs the plan selector of the variant. Every plan step
// ends by placing the two flank divisions, 7 and 11, by the army stance and temperament.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {

// Order flags of a flank division that carries out a charge of its own: it is left alone.
constexpr uint32_t kDispatchOwnCharge = 0x1 | 0x100;
// The stances of the right-hand and of the left-hand group (bits of m_dwStance).
constexpr uint32_t kDispatchRightStances = 0x2b2;
constexpr uint32_t kDispatchLeftStances = 0x16a;
// The special formation that runs the variant's plan selector.
constexpr int32_t kDispatchSelectorFormation = 32;

enum class EDispatchStanceGroup { Inactive, Right, Left, Centre };

EDispatchStanceGroup DispatchStanceGroup(uint32_t dwStance) {
  if (!(dwStance & ARMY_STANCE_ACTIVE_MASK)) return EDispatchStanceGroup::Inactive;
  if (dwStance & kDispatchRightStances) return EDispatchStanceGroup::Right;
  if (dwStance & kDispatchLeftStances) return EDispatchStanceGroup::Left;
  return EDispatchStanceGroup::Centre;
}

// A flank division that is on the field and free for the army's step.
CDivision* DispatchFlankDivision(const CDivList& list, int nNumber) {
  CDivision* d = list.FindByNumber(nNumber, true, false);
  return d && !(d->m_dwOrderFlags & kDispatchOwnCharge) ? d : nullptr;
}

}  // namespace

void CArmy::ExecuteFormationPlan() {
  if (m_dwStance == ARMY_STANCE_ATTACK_ALL) {
    HandOverToStanceDecision();
    return;
  }
  // Formation plans are for a full battle: eight own divisions against six, or a side-A army.
  const int nOwn = m_listDivisions.GetCount(true, 0.0);
  CDivList enemies;
  GetEnemyDivisions(&enemies, true, true, true);
  if (!((nOwn >= 8 && enemies.GetCount(true, 0.0) >= 6) || m_bSideA)) {
    HandOverToStanceDecision();
    return;
  }
  if (!m_pArmyFormation || !m_pArmyFormationList) {
    // Without a formation there is no plan to follow; the flank divisions still act.
    FinishPlanStepAndWait();
    return;
  }

  if (m_pArmyFormation->GetBaseLink() >= 1 && m_nPlanStage <= 0) {
    if (m_nPlanStage < 0) return;
    RunPlanFormationStage();
    return;
  }

  const int32_t id = m_pArmyFormation->m_nFormationID;
  const EGameVariant variant = GAME_GetVariant();
  if (m_pArmyFormationList->IsBattleTypeFormationID(id) ||
      CArmyFormationList::IsSpecialFormationID(id)) {
    if (variant != EGameVariant::Irda) {
      if (id != kDispatchSelectorFormation) {
        HandOverToStanceDecision();
        return;
      }
      if (variant == EGameVariant::Ulvo || variant == EGameVariant::Pemra)
        SelectPlanByFormationTypeUlvoPemra();
      else
        DecideAdvanceByFormationType();
    }
    FinishPlanStepAndWait();
    return;
  }

  CArmyFormation* pNext =
      m_pArmyFormationList->PickByBattleConditions(m_pArmyFormation, m_BattleConditionFormation);
  if (m_nFormationHoldTicks <= 0 && pNext && pNext != m_pArmyFormation) {
    ChangeFormation(pNext, false, false);
  } else if (variant == EGameVariant::Ulvo || variant == EGameVariant::Pemra) {
    SelectPlanByFormationTypeUlvoPemra();
  } else if (variant == EGameVariant::Irda) {
    SelectPlanByFormationTypeIrda();
  } else {
    DecideAdvanceByFormationType();
  }
  FinishPlanStepAndWait();
}

void CArmy::RunPlanFormationStage() {
  if (!IsFormationReady(100)) {
    if (m_nFormationWaitTicks > 1000) m_bFormationAdvanceStopped = true;
    return;
  }
  CArmyFormation* pNext =
      m_pArmyFormationList->FindFormationForStance(m_pArmyFormation, m_dwStanceFormationMask);
  if (pNext && pNext != m_pArmyFormation) {
    // At most one stage further per AI tick; the advance in formation follows.
    ChangeFormation(pNext, true, false);
    Advance(true, true, 200, CPoint2i(0, 0));
    return;
  }
  if (m_pArmyFormation->GetStage() < 4) {
    ReconsiderStance();
    return;
  }
  RunPlanEntry(m_pArmyFormationList->GetAIPlanIDByID(m_pArmyFormation->m_nFormationID));
  FinishPlanStep();
}

void CArmy::RunPlanEntry(int32_t nPlanID) {
  switch (nPlanID) {
    case 102:
      ExecuteFormationPlan102();
      break;
    case 103:
      ExecuteFormationPlan103();
      break;
    case -999:
      ExecuteFormationPlan999();
      break;
    case -998:
      ExecuteFormationPlan998();
      break;
    case -997:
      ExecuteFormationPlan997();
      break;
    case -996:
      ExecuteFormationPlan996();
      break;
    case -995:
      ExecuteFormationPlan995();
      break;
    case -994:
      ExecuteFormationPlan994();
      break;
    case -993:
      ExecuteFormationPlan993();
      break;
    case -992:
      ExecuteFormationPlan992();
      break;
    case -991:
      ExecuteFormationPlan991();
      break;
    case -989:
      ExecuteFormationPlan989();
      break;
    case -988:
      ExecuteFormationPlan988();
      break;
    case -987:
      ExecuteFormationPlan987();
      break;
    case -986:
      ExecuteFormationPlan986();
      break;
    case -985:
      ExecuteFormationPlan985();
      break;
    case -984:
      ExecuteFormationPlan984();
      break;
    case -801:
      ExecuteFormationPlan801();
      break;
    case -802:
      ExecuteFormationPlan802();
      break;
    case -803:
      ExecuteFormationPlan803();
      break;
    case -804:
      ExecuteFormationPlan804();
      break;
    case -805:
      ExecuteFormationPlan805();
      break;
    case -806:
      ExecuteFormationPlan806();
      break;
    case -807:
      ExecuteFormationPlan807();
      break;
    case -808:
      ExecuteFormationPlan808();
      break;
    case -809:
      ExecuteFormationPlan809();
      break;
    case -810:
      ExecuteFormationPlan810();
      break;
    case -811:
      ExecuteFormationPlan811();
      break;
    case -812:
      ExecuteFormationPlan812();
      break;
    case -813:
      ExecuteFormationPlan813();
      break;
    case -814:
      ExecuteFormationPlan814();
      break;
    case -815:
      ExecuteFormationPlan815();
      break;
    case -816:
      ExecuteFormationPlan816();
      break;
    case -817:
      ExecuteFormationPlan817();
      break;
    case -818:
      ExecuteFormationPlan818();
      break;
    case -819:
      ExecuteFormationPlan819();
      break;
    case -820:
      ExecuteFormationPlan820();
      break;
    case -821:
      ExecuteFormationPlan821();
      break;
    case -822:
      ExecuteFormationPlan822();
      break;
    case -823:
      ExecuteFormationPlan823();
      break;
    case -824:
      ExecuteFormationPlan824();
      break;
    case -825:
      ExecuteFormationPlan825();
      break;
    case -826:
      ExecuteFormationPlan826();
      break;
    default:
      // Any other plan id has no entry of its own: only the common end runs.
      break;
  }
}

void CArmy::FinishPlanStepAndWait() {
  FinishPlanStep();
  if (m_nFormationWaitTicks > 1000 && !m_bSideA) {
    m_bFormationAdvanceStopped = true;
    ReconsiderStance();
  }
}

CPoint2i CArmy::GetPlanSlotPoint(int nSlot) const {
  const CPoint2i slot =
      m_pArmyFormation ? m_pArmyFormation->GetSlotPosition(nSlot, m_Facing, 1.0f) : CPoint2i(0, 0);
  return slot + m_ptStart + m_ptAdvanceOffset;
}

void CArmy::FinishPlanStep() {
  if (m_nTemperament < 2) {
    if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
    if (m_dEngagementLevel < 0.05) return;
  }
  // The battle conditions hold the front gap of the last survey; it is read from the same
  // sector tables here.
  if (GetFrontGap() > 1500) return;

  CDivision* d7 = DispatchFlankDivision(m_listDivisions, 7);
  CDivision* d11 = DispatchFlankDivision(m_listDivisions, 11);
  const EDispatchStanceGroup group = DispatchStanceGroup(m_dwStance);

  if (d7 && d11) {
    struct SRow {
      int nSlot, a, b, nMode;
    };
    // D7's row, then D11's, by stance group (inactive, right, left, centre).
    static const SRow kRows[4][2] = {{{0, 0, 0, 1}, {0, 0, 0, 1}},
                                     {{3, -600, 100, 0}, {3, 0, 600, 0}},
                                     {{2, 600, 100, 2}, {2, 0, 600, 2}},
                                     {{4, 0, 600, 1}, {8, 0, 600, 1}}};
    const SRow* rows = kRows[static_cast<int>(group)];
    CDivision* both[2] = {d7, d11};
    for (int i = 0; i < 2; ++i) {
      const SRow& r = rows[i];
      AdvanceDivisionToPoint(both[i], r.nMode,
                             GetPlanSlotPoint(r.nSlot) + RotateOffsetToFacing(r.a, r.b), 1000, 0,
                             ORDER_ATTACK, false);
    }
    return;
  }
  CDivision* D = d7 ? d7 : d11;
  if (!D) return;

  // The group's slot and side mode for a lone flank division.
  const int nGroupSlot = group == EDispatchStanceGroup::Right  ? 3
                         : group == EDispatchStanceGroup::Left ? 2
                                                               : 1;
  const int nGroupMode = group == EDispatchStanceGroup::Right  ? 0
                         : group == EDispatchStanceGroup::Left ? 2
                                                               : 1;
  switch (m_nTemperament) {
    case 1:
      D->m_dwOrderFlags &= ~DIV_FLAG_HOLD;
      if (group != EDispatchStanceGroup::Inactive)
        AdvanceDivisionToPoint(D, nGroupMode,
                               GetPlanSlotPoint(nGroupSlot) + RotateOffsetToFacing(0, 1000), 1000,
                               0, ORDER_ATTACK, false);
      else
        AdvanceDivisionToPoint(D, 1, GetPlanSlotPoint(0), 1200, 0, ORDER_CHARGE, false);
      break;
    case 2:
      D->m_dwOrderFlags &= ~DIV_FLAG_HOLD;
      if (group != EDispatchStanceGroup::Inactive) {
        CDivision* e =
            group == EDispatchStanceGroup::Right  ? FindStrongestEnemyInRightWing(false, false)
            : group == EDispatchStanceGroup::Left ? FindStrongestEnemyInLeftWing(false, false)
                                                  : FindStrongestEnemyInCentre(false, false);
        if (!e) e = FindStrongestEnemyDivisionInRect(m_aZoneRects[8], false, false);
        if (e)
          OrderDivisionToAttack(D, e, ORDER_CHARGE);
        else
          MoveDivisionEngagingEnemy(D, 1, GetMainTargetPos(D->GetPosition()), 600, 800, 1200, 0,
                                    ORDER_CHARGE, false);
      } else {
        AdvanceDivisionToPoint(D, 1, GetPlanSlotPoint(0), 1000, 0, ORDER_CHARGE, false);
      }
      break;
    case 3:
    case 4:
    case 5: {
      CDivision* t = m_apInterceptTargets[0];
      if (!t) {
        t = FindStrongestEnemyType2Division();
        if (!t) t = FindStrongestEnemyDivisionInRect(m_aZoneRects[8], false, true);
        if (!t) t = FindStrongestEnemyDivisionInRect(m_aZoneRects[8], false, false);
        m_apInterceptTargets[0] = t;
      }
      if (!t) return;
      if (t->m_bWithdrawn) {
        m_apInterceptTargets[0] = nullptr;
        D->m_dwOrderFlags &= ~DIV_FLAG_HOLD;
        return;
      }
      D->m_dwOrderFlags &= DIV_FLAG_HOLD;
      if (group != EDispatchStanceGroup::Inactive) {
        const bool bNear = GetPointDistance(D->GetPosition(), t->GetPosition()) < 1000;
        OrderDivisionToAttack(D, t, bNear ? ORDER_CHARGE : ORDER_ATTACK);
      } else {
        // Whether it was sent or not, the step has nothing else for the division.
        (void)OrderDivisionToIntercept(D, t, 800, ORDER_CHARGE, GetSectorRect(2, 3, 0, 2),
                                       GetSectorRect(0, 5, 0, 5), 0);
      }
      break;
    }
    default:
      break;
  }
}
