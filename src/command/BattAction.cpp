/*
 * Pairs an action with its battalion formation and turns the two into a new order. The formation
 * pointer is only borrowed, so it must stay valid until MakeOrder has read its id.
 */
#include "command/BattAction.h"

#include "command/BattFormation.h"
#include "command/CommandTypes.h"
#include "command/Order.h"

bool CBattAction::SetFrom(int nLine, const char* pszFile, const CAction& other,
                          CBattFormation* pFormation) {
  CopyFrom(nLine, pszFile, other);
  m_pFormation = pFormation;
  return true;
}

void CBattAction::MakeOrder(int nLine, const char* pszFile, COrder& order) const {
  const int32_t formationId = m_pFormation ? m_pFormation->m_nFormationID : -1;
  order.Set(nLine, pszFile, m_nType, m_ptTarget, formationId, m_Orientation, ORDER_NEW, -1, -1);
}
