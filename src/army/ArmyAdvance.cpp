// The whole army moves forward: either the army formation's anchor moves and every free division
// re-forms in its slot around it, or every free division steps by the same offset keeping the
// order it carries out. Divisions held by an order of the army's, busy with a manoeuvre of their
// own, regrouping or not done with their orders stay where they are.
#include <cstdlib>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"

namespace {

// Orders of the advance keep this far inside the battlefield bounds.
constexpr int kAdvanceBoundsMargin = 250;

bool AdvanceIsFixedSlot(int n) { return n == 0 || n == 7 || n == 11; }

bool AdvanceIsEligible(const CDivision* d, bool bSkipFixedSlots) {
  if (d->m_nDivID < 0 || d->m_nDivID > 11) return false;
  if (bSkipFixedSlots && AdvanceIsFixedSlot(d->m_nDivID)) return false;
  return !d->m_bOrderedByArmy && d->m_bOrdersDone && !d->m_bWithdrawn && !d->m_bSelfOrdered &&
         d->GetOrderType() != ORDER_REGROUP && !(d->m_dwOrderFlags & DIV_FLAG_HOLD);
}

// A charge goes on only with an enemy within 1000 ahead; otherwise the division attacks.
int AdvanceOrderType(const CDivision* d, int nType) {
  if (nType == ORDER_CHARGE && !d->FindEnemyDivision(1000, -1, 160)) return ORDER_ATTACK;
  return nType;
}

}  // namespace

void CArmy::Advance(bool bFormationMove, bool bSkipFixedSlots, int nDistance, CPoint2i offset) {
  LogMessage(LOG_TRACE, "Entering CArmy::Advance\n");
  const bool bOffsetGiven = offset != CPoint2i(0, 0);
  if (!bOffsetGiven) {
    if (nDistance != 0) offset.SetFromPolar(m_Facing, nDistance, true);
    m_nLastAdvanceDistance = nDistance;
    (void)CalculatePosition();  // it stores m_ptPosition
  }
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const auto clampToField = [&](const CPoint2i& pt) {
    return m_pBattlefield ? bounds.ClampPointWithMargin(pt, kAdvanceBoundsMargin) : pt;
  };

  if (!bFormationMove) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) {
      if (!AdvanceIsEligible(d, bSkipFixedSlots) || d->m_nArrivalFrame != -1) continue;
      if (m_pBattlefield && !bounds.Contains(d->GetPosition())) continue;
      auto* pOrder = new COrder(__LINE__, __FILE__, AdvanceOrderType(d, d->GetOrderType()),
                                clampToField(d->GetPosition() + offset), d->GetFormationID(),
                                d->GetOrientation(), ORDER_NEW, -1);
      (void)SendOrderToDivision(d, pOrder, true, true, true, false);
    }
    return;
  }

  if (m_bFormationAdvanceStopped) return;
  if (bOffsetGiven) (void)CalculatePosition();
  // The anchor is re-based on the facing axis when the army drifted more than 100 from it; the
  // cross axis starts again from 0.
  const int dir4 = m_Facing.GetDirectionIndex(4, false);
  if (dir4 == 1 || dir4 == 3) {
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
  const CPoint2i anchor = clampToField(m_ptStart + m_ptAdvanceOffset);
  if (!m_pArmyFormation) return;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!AdvanceIsEligible(d, bSkipFixedSlots)) continue;
    const int n = d->m_nDivID;
    const CPoint2i target =
        nDistance == 0
            ? d->GetPosition()
            : clampToField(m_pArmyFormation->GetSlotPosition(n, m_Facing, 1.0f) + anchor);
    auto* pOrder = new COrder(__LINE__, __FILE__,
                              AdvanceOrderType(d, m_pArmyFormation->m_aSlotInitBehaviour[n]),
                              target, m_pArmyFormation->m_aSlotDivFormationID[n],
                              m_pArmyFormation->GetSlotOrientation(n, m_Facing), ORDER_NEW, -1);
    (void)SendOrderToDivision(d, pOrder, true, true, true, false);
  }
}
