// Division orders and army movement: every effect of the army on the field is an order to one
// of its divisions.
#include "army/Army.h"

CPoint2i CArmy::RotateOffsetToFacing(int a, int b) const {
  if (m_Facing.IsSameDirection16(COrientation(16, 4))) return CPoint2i(b, a);
  if (m_Facing.IsSameDirection16(COrientation(16, 12))) return CPoint2i(-b, -a);
  if (m_Facing.IsSameDirection16(COrientation(16, 0))) return CPoint2i(a, b);
  if (m_Facing.IsSameDirection16(COrientation(16, 8))) return CPoint2i(-a, -b);
  return CPoint2i(0, 0);
}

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
