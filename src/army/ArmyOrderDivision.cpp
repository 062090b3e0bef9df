// The order builders that the army AI's movers and plans use: an order of a type to a point with
// a facing rule, an attack on an enemy division, an interception, an approach to another
// division and a change of division formation. All send through CArmy::SendOrderToDivision.
#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"

void CArmy::OrderDivision(CDivision* pDivision, int nType, const CPoint2i& ptTarget,
                          uint32_t dwOrderFlags, int nFacingRule, bool bFormationForType,
                          int nHoldTime, int nScatter, int nTargetArmy, int nTargetDivision) {
  if (!pDivision) return;
  for (int32_t t : pDivision->m_aAbilityTimers)
    if (t > 0) return;
  const CPoint2i position = pDivision->GetPosition();

  COrientation facing(8, nFacingRule);
  if (nFacingRule == -2) {
    // Toward the target (as the division moves against it).
    facing = COrientation(position, ptTarget);
  } else if (nFacingRule == -3) {
    // Away from the army's first standing flag; with none standing, the army facing.
    const CPoint2i flag = GetNearestFlagPos(CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT), true);
    facing = flag.IsUnset() ? m_Facing : COrientation(flag, position);
  } else {
    facing += m_Facing;
  }

  // The division formation stays the current one; choosing one for a new order type joins with
  // the division's formation choice by order type.
  (void)bFormationForType;
  const int32_t formationID = pDivision->GetFormationID();

  CPoint2i target = ptTarget;
  if (nScatter != 0) {
    const int dx = RandomInt(-nScatter, nScatter, 0, __FILE__, __LINE__);
    const int dy = RandomInt(-nScatter, nScatter, 0, __FILE__, __LINE__);
    target = CPoint2i(target.m_nX + dx, target.m_nY + dy);
  }
  const int W = m_pBattlefield ? m_pBattlefield->m_nWidth : 0;
  const int H = m_pBattlefield ? m_pBattlefield->m_nHeight : 0;
  if (m_pBattlefield) {
    if (target.m_nX < 0)
      target.m_nX = 200;
    else if (target.m_nX > W - 200)
      target.m_nX = W - 200;
    if (target.m_nY < 0)
      target.m_nY = 200;
    else if (target.m_nY > H - 200)
      target.m_nY = H - 200;
  }

  int type = nType;
  if (type == ORDER_CHARGE &&
      !(pDivision->IsFitForAttack() && GetPointDistance(position, target) < 1200))
    type = ORDER_ATTACK;
  if (type == ORDER_STAND_GROUND && (pDivision->IsFrontPressed() || pDivision->IsOwnAreaPressed()))
    target = position;

  // An order the division is already carrying out is not sent again.
  if (facing.IsSameDirection16(pDivision->GetOrientation()) &&
      pDivision->GetFormationID() == formationID && GetPointDistance(position, target) < 100)
    return;

  auto pOrder = std::make_unique<COrder>(__LINE__, __FILE__, type, target, formationID, facing,
                                         ORDER_NEW, nTargetArmy);
  pOrder->m_nTargetDivision = nTargetDivision;
  (void)SendOrderToDivision(pDivision, std::move(pOrder),
                            {.bClearQueue = true, .bClearSteps = true});
  pDivision->m_bOrderedByArmy = true;
  pDivision->m_bOrdersDone = false;
  pDivision->m_dwOrderFlags = dwOrderFlags;
  pDivision->m_nHoldTime = nHoldTime;
}

void CArmy::OrderDivisionToAttack(CDivision* pDivision, CDivision* pEnemy, int nType) {
  if (!pDivision || !pEnemy || m_nAITickCount % 4 != 0 || !pEnemy->m_bHasActiveUnits) return;
  OrderDivision(pDivision, nType, pEnemy->GetPosition(), DIV_FLAG_HOLD, -2, false, 100, 0, -1, -1);
}

bool CArmy::OrderDivisionToIntercept(CDivision* pDivision, CDivision* pEnemy, int nDistance,
                                     int nType, const CRect2i& rcInner, const CRect2i& rcOuter,
                                     int nFacingRule) {
  if (!pDivision || !pEnemy || pDivision->m_bWithdrawn || pEnemy->m_bWithdrawn) return false;
  if (m_nAITickCount % 4 != 0) return true;
  const CPoint2i E = pEnemy->GetPosition();
  const CPoint2i D = pDivision->GetPosition();
  const CPoint2i F = GetNearestFlagPos(E, true);
  if (!rcOuter.Contains(E)) return false;
  auto attack = [&] {
    OrderDivision(pDivision, nType, E, DIV_FLAG_HOLD, -2, false, 100, 0, -1, -1);
  };
  if (rcInner.Contains(E)) {
    attack();
    return true;
  }
  const int d = GetPointDistance(E, D);
  const int e = GetPointDistance(E, F);
  if (d < 150 || (e < 300 && m_bHasFlags)) {
    attack();
    return true;
  }
  if (d > nDistance + 100) {
    // The distance short of the enemy on the line from the flag.
    const CPoint2i P = F + CPoint2i::MakeScaledDirection(E - F, e - nDistance);
    OrderDivision(pDivision, ORDER_STAND_GROUND, P, DIV_FLAG_HOLD, nFacingRule, false, 50, 0, -1,
                  -1);
  }
  return true;
}

bool CArmy::OrderDivisionToApproach(CDivision* pDivision, CDivision* pOther, int nDistance,
                                    int nType, int nFacingRule, const CPoint2i& ptOffset) {
  if (!pDivision || !pOther) return false;
  const CPoint2i R = pOther->GetPosition() + ptOffset;
  const CPoint2i P = pDivision->GetPosition();
  const int d = GetPointDistance(P, R);
  const CPoint2i target =
      d < nDistance + 100 ? P : P + CPoint2i::MakeScaledDirection(R - P, d - nDistance);
  OrderDivision(pDivision, nType, target, DIV_FLAG_HOLD, nFacingRule, false, 50, 0, -1, -1);
  return true;
}

void CArmy::SetDivisionFormation(CDivision* pDivision, int nFormationID) {
  if (!pDivision) return;
  auto pOrder = std::make_unique<COrder>(pDivision->m_Order);
  pOrder->m_nFormationID = nFormationID;
  (void)SendOrderToDivision(pDivision, std::move(pOrder),
                            {.bClearQueue = true, .bClearSteps = true});
}
