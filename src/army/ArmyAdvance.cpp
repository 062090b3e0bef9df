// The army-wide moves the AI main step drives: the advance of the whole army (keeping each
// division's order, or re-forming the army formation around a moving anchor), its halt, the
// retreat of every division, and two small queries the main step and the battle line ask:
// whether there is a main target, and which division is free for a task.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "units/Unit.h"

namespace {

// Order targets of an advance stay this far inside the battlefield.
constexpr int kAdvanceEdgeMargin = 250;
// A free division is looked for no farther than this.
constexpr int kFreeDivisionLimit = 10000;

bool AdvanceIsEligible(const CDivision* d, bool bSkipFixedSlots) {
  const int n = d->m_nDivID;
  if (n > 11) return false;
  if (bSkipFixedSlots && (n == 0 || n == 7 || n == 11)) return false;
  return !d->m_bOrderedByArmy && d->m_bOrdersDone && !d->m_bWithdrawn && !d->m_bSelfOrdered &&
         d->GetOrderType() != ORDER_REGROUP && !(d->m_dwOrderFlags & DIV_FLAG_HOLD);
}

// A charge goes out only against an enemy close ahead; otherwise the division attacks.
int AdvanceOrderType(const CDivision* d, int nType) {
  if (nType == ORDER_CHARGE && !d->FindEnemyDivision(1000, -1, 160)) return ORDER_ATTACK;
  return nType;
}

}  // namespace

void CArmy::Advance(bool bFormationMove, bool bSkipFixedSlots, int nDistance, CPoint2i ptOffset) {
  LogMessage(LOG_TRACE, "Entering CArmy::Advance\n");
  const bool bOffsetGiven = ptOffset != CPoint2i(0, 0);
  if (!bOffsetGiven) {
    if (nDistance != 0) ptOffset.SetFromPolar(m_Facing, nDistance, true);
    m_nLastAdvanceDistance = nDistance;
    (void)CalculatePosition();  // it stores m_ptPosition
  }
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();

  if (!bFormationMove) {
    for (CDivision* d : m_listDivisions.m_lstDivisions) {
      if (!AdvanceIsEligible(d, bSkipFixedSlots) || d->m_nArrivalFrame != -1 ||
          !bounds.Contains(d->GetPosition()))
        continue;
      const CPoint2i target =
          bounds.ClampPointWithMargin(d->GetPosition() + ptOffset, kAdvanceEdgeMargin);
      auto pOrder =
          std::make_unique<COrder>(__LINE__, __FILE__, AdvanceOrderType(d, d->GetOrderType()),
                                   target, d->GetFormationID(), d->GetOrientation(), ORDER_NEW, -1);
      (void)SendOrderToDivision(d, std::move(pOrder),
                                {.bClearQueue = true, .bClearSteps = true, .bCommandFlag = true});
    }
    return;
  }

  if (m_bFormationAdvanceStopped) return;
  if (bOffsetGiven) (void)CalculatePosition();
  // The anchor is re-based on the facing's axis once the army drifted more than 100 from it.
  const int dir = m_Facing.GetDirectionIndex(4, false);
  if (dir == 1 || dir == 3) {
    const int v = m_ptStart.m_nX - m_ptPosition.m_nX + m_ptAdvanceOffset.m_nX;
    m_ptAdvanceOffset.m_nY = 0;
    if (v > 100 || v < -100)
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX = m_ptPosition.m_nX - m_ptStart.m_nX;
    else
      m_ptAdvanceOffset.m_nX = m_ptAdvanceKept.m_nX;
  } else {
    const int v = m_ptStart.m_nY - m_ptPosition.m_nY + m_ptAdvanceOffset.m_nY;
    m_ptAdvanceOffset.m_nX = 0;
    if (v > 100 || v < -100)
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY = m_ptPosition.m_nY - m_ptStart.m_nY;
    else
      m_ptAdvanceOffset.m_nY = m_ptAdvanceKept.m_nY;
  }
  if (nDistance != 0) {
    m_ptAdvanceOffset = m_ptAdvanceOffset + ptOffset;
    const int dir8 = m_Facing.GetDirectionIndex(8, false);
    if (dir8 == 2 || dir8 == 6)
      m_ptAdvanceKept.m_nX = m_ptAdvanceOffset.m_nX;
    else
      m_ptAdvanceKept.m_nY = m_ptAdvanceOffset.m_nY;
  }
  const CPoint2i anchor =
      bounds.ClampPointWithMargin(m_ptStart + m_ptAdvanceOffset, kAdvanceEdgeMargin);

  // Without an army formation there are no slots to re-form into.
  if (!m_pArmyFormation) return;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (!AdvanceIsEligible(d, bSkipFixedSlots)) continue;
    const int s = d->m_nDivID;
    if (s < 0) continue;
    CPoint2i target = d->GetPosition();
    if (nDistance != 0)
      target = bounds.ClampPointWithMargin(
          m_pArmyFormation->GetSlotPosition(s, m_Facing, 1.0f) + anchor, kAdvanceEdgeMargin);
    const int type = AdvanceOrderType(d, m_pArmyFormation->m_aSlotInitBehaviour[s]);
    auto pOrder = std::make_unique<COrder>(
        __LINE__, __FILE__, type, target, m_pArmyFormation->m_aSlotDivFormationID[s],
        m_pArmyFormation->GetSlotOrientation(s, m_Facing), ORDER_NEW, -1);
    (void)SendOrderToDivision(d, std::move(pOrder),
                              {.bClearQueue = true, .bClearSteps = true, .bCommandFlag = true});
  }
}

void CArmy::StopAdvance() {
  (void)CalculatePosition();  // it stores m_ptPosition
  Advance(true, true, 0, CPoint2i(0, 0));
  m_nLastAdvanceDistance = 0;
}

void CArmy::OrderRetreat() {
  const COrientation heading = m_Facing.GetOpposite();
  CPoint2i offset;
  offset.SetFromPolar(heading, 10000.0, true);
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn || d->m_nArrivalFrame != -1) continue;
    auto pOrder =
        std::make_unique<COrder>(__LINE__, __FILE__, ORDER_RETREAT, d->GetPosition() + offset,
                                 d->GetFormationID(), heading, ORDER_NEW, -1);
    (void)SendOrderToDivision(d, std::move(pOrder), {.bClearQueue = true, .bClearSteps = true});
  }
  m_bRetreatOrdered = true;
}

bool CArmy::HasMainTarget() const {
  if (!NoEnemyHasFlags()) return true;
  const CUnit* lord = GetEnemyLordUnit(false);
  return lord && !lord->m_bLost && m_aZoneRects[4].Contains(lord->GetPosition(false));
}

CDivision* CArmy::FindNearestFreeDivision(const CPoint2i& pt, int nRadius) const {
  CDivision* pBest = nullptr;
  int best = 0;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn || d->m_nDivID == 0 || d->GetStrengthRatio(false) < 0.3 ||
        d->m_nStrengthBand >= 2 || (d->m_dwOrderFlags & DIV_FLAG_RESERVE))
      continue;
    const int dist = GetPointDistance(d->GetConcentrationRect().GetCentre(), pt);
    if (dist > nRadius || dist >= kFreeDivisionLimit) continue;
    if (!pBest || dist < best) {
      pBest = d;
      best = dist;
    }
  }
  return pBest;
}
