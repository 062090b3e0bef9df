/*
 * Turns a division's action into an order, with formation ID -1 when none is set and the stance
 * left open.
 */
#include "command/DivAction.h"

#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/Order.h"

void CDivAction::MakeOrder(int nLine, const char* pszFile, COrder& order) const {
  const int32_t formationId = m_pFormation ? m_pFormation->m_nFormationID : -1;
  order.Set(nLine, pszFile, m_nType, m_ptTarget, formationId, m_Orientation, ORDER_NEW, -1, -1);
}
