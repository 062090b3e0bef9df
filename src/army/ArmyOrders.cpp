// Division orders and army movement: every effect of the army on the field is an order to one
// of its divisions.
#include "army/Army.h"

#include "command/CommandTypes.h"
#include "command/Division.h"

// Only the four facings tested here turn the offset: at 8, (-300, 1000) becomes (300, -1000). Any
// other facing gives (0, 0), which leaves a plan row's target on the slot itself.
CPoint2i CArmy::RotateOffsetToFacing(int a, int b) const {
  if (m_Facing.IsSameDirection16(COrientation(16, 4))) return CPoint2i(b, a);
  if (m_Facing.IsSameDirection16(COrientation(16, 12))) return CPoint2i(-b, -a);
  if (m_Facing.IsSameDirection16(COrientation(16, 0))) return CPoint2i(a, b);
  if (m_Facing.IsSameDirection16(COrientation(16, 8))) return CPoint2i(-a, -b);
  return CPoint2i(0, 0);
}

// Both targets take copies, so the caller keeps its order; null and types outside 13 to 19 change
// nothing.
void CArmy::StoreStandingOrder(const COrder* pOrder) {
  if (!pOrder) return;
  switch (pOrder->m_nType) {
    case 14:
    case 16:
    case 18:
      m_StandingOrder.CopyFrom(*pOrder);
      break;
    case 13:
    case 15:
    case 17:
    case 19:
      m_StoredOrder.CopyFrom(*pOrder);
      break;
    default:
      break;
  }
}

bool CArmy::SendOrderToDivision(CDivision* pDiv, std::unique_ptr<COrder> pOrder,
                                SDivisionOrderOptions options) {
  if (!pDiv || !pOrder) return false;
  if (options.bClearQueue) pDiv->m_OrderQueue.Clear();
  if (pDiv->m_bWithdrawn || pDiv->m_nArrivalFrame != -1 || pDiv->GetOrderType() == ORDER_RETREAT)
    return false;
  if (!m_Player.IsHuman() && pOrder->m_nType == ORDER_STAND_GROUND && pDiv->m_nDivType == 2)
    pOrder->m_nType = ORDER_DEFENSE;
  // The nearest point where the division can stand: on a castle structure's top (or a gate
  // roof) that is where the division storming it stands, though the ground below is closed.
  if (!pDiv->FindStructureAt(pOrder->GetTargetPoint(), nullptr))
    pOrder->SetTargetPoint(pDiv->GetFreePointNear(pOrder->GetTargetPoint()), __LINE__, __FILE__);
  if (pDiv->m_Action.GetType() == ACTION_NONE) {
    pDiv->m_Action.m_pFormation = pDiv->m_pFormation;
    pDiv->m_Action.Set(__LINE__, __FILE__, pOrder->GetType(), pOrder->GetTargetPoint(),
                       pOrder->m_Orientation);
  }
  return pDiv->HandleOrder(std::move(pOrder), options);
}
