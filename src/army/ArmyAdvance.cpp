// The army-wide advance: every free division of the formation slots moves by the same step,
// either keeping its own order (the player's advance) or re-forming the army formation around an
// anchor that walks along the army facing (the plans' advance and pull-back).
#include <cstdlib>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"

namespace {

// Targets stay this far inside the battlefield bounds.
constexpr int kAdvanceMargin = 250;

// Free for an army-wide move: a slot division that is not busy with an order or a hold of the
// army's, nor with a manoeuvre or a regrouping of its own.
bool AdvanceIsEligible(const CDivision* d, bool bSkipSpecial) {
  const int n = d->m_nDivID;
  if (n < 0 || n > 11) return false;
  if (bSkipSpecial && (n == 0 || n == 7 || n == 11)) return false;
  return !d->m_bOrderedByArmy && d->m_bOrdersDone && !d->m_bWithdrawn && !d->m_bSelfOrdered &&
         d->GetOrderType() != ORDER_REGROUP && (d->m_dwOrderFlags & DIV_FLAG_HOLD) == 0;
}

// A charge is kept only with an enemy ahead to charge.
int AdvanceOrderType(const CDivision* d, int nType) {
  if (nType == ORDER_CHARGE && !d->FindEnemyDivision(1000, -1, 160)) return ORDER_ATTACK;
  return nType;
}

}  // namespace

void CArmy::Advance(bool bFormationMove, bool bSkipSpecial, int nDistance, CPoint2i offset) {
  LogMessage(LOG_TRACE, "Entering CArmy::Advance\n");
  const bool bOffsetGiven = !(offset == CPoint2i(0, 0));
  if (!bOffsetGiven) {
    if (nDistance != 0) offset.SetFromPolar(m_Facing, nDistance, true);
    m_nLastAdvanceDistance = nDistance;
    (void)CalculatePosition();  // it stores m_ptPosition
  }
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();

  if (!bFormationMove) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) {
      if (!AdvanceIsEligible(d, bSkipSpecial) || d->m_nArrivalFrame != -1 ||
          !bounds.Contains(d->GetPosition()))
        continue;
      d->m_bInFormation = true;
      const CPoint2i target =
          bounds.ClampPointWithMargin(d->GetPosition() + offset, kAdvanceMargin);
      auto* pOrder = new COrder(__LINE__, __FILE__, AdvanceOrderType(d, d->GetOrderType()), target,
                                d->GetFormationID(), d->GetOrientation(), ORDER_NEW, -1);
      (void)SendOrderToDivision(d, pOrder, true, true, true, false);
    }
    return;
  }

  if (m_bFormationAdvanceStopped) return;
  if (bOffsetGiven) (void)CalculatePosition();
  // The anchor follows the army along its facing once it drifted more than 100 from it.
  const int dir = m_Facing.GetDirectionIndex(4, false);
  if (dir == 1 || dir == 3) {
    const int v = m_ptStart.m_nX - m_ptPosition.m_nX + m_ptAdvanceOffset.m_nX;
    m_ptAdvanceOffset.m_nY = 0;
    if (std::abs(v) > 100)
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX = m_ptPosition.m_nX - m_ptStart.m_nX;
    else
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX;
  } else {
    const int v = m_ptStart.m_nY - m_ptPosition.m_nY + m_ptAdvanceOffset.m_nY;
    m_ptAdvanceOffset.m_nX = 0;
    if (std::abs(v) > 100)
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY = m_ptPosition.m_nY - m_ptStart.m_nY;
    else
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY;
  }
  if (nDistance != 0) {
    m_ptAdvanceOffset = m_ptAdvanceOffset + offset;
    const int dir8 = m_Facing.GetDirectionIndex(8, false);
    if (dir8 == 2 || dir8 == 6)
      m_ptAdvanceKept.m_nX = m_ptAdvanceOffset.m_nX;
    else
      m_ptAdvanceKept.m_nY = m_ptAdvanceOffset.m_nY;
  }
  if (!m_pArmyFormation) return;
  const CPoint2i anchor =
      bounds.ClampPointWithMargin(m_ptStart + m_ptAdvanceOffset, kAdvanceMargin);
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!AdvanceIsEligible(d, bSkipSpecial)) continue;
    const int s = d->m_nDivID;
    d->m_bInFormation = true;
    const CPoint2i target =
        nDistance == 0
            ? d->GetPosition()
            : bounds.ClampPointWithMargin(
                  m_pArmyFormation->GetSlotPosition(s, m_Facing, 1.0f) + anchor, kAdvanceMargin);
    auto* pOrder = new COrder(__LINE__, __FILE__,
                              AdvanceOrderType(d, m_pArmyFormation->m_aSlotInitBehaviour[s]),
                              target, m_pArmyFormation->m_aSlotDivFormationID[s],
                              m_pArmyFormation->GetSlotOrientation(s, m_Facing), ORDER_NEW, -1);
    (void)SendOrderToDivision(d, pOrder, true, true, true, false);
  }
}
