#include "command/OrderList.h"

#include "command/Order.h"
#include "foundation/containers/OwnedObjectList.h"

COrderList::~COrderList() { Clear(true); }

void COrderList::AddTail(COrder* pOrder, int, const char*) { AddTail(pOrder); }

void COrderList::AddTail(COrder* pOrder) { m_lstOrders.push_back(pOrder); }

void COrderList::RemoveFront() {
  if (m_lstOrders.empty()) return;
  COrder* p = m_lstOrders.front();
  m_lstOrders.pop_front();
  delete p;
}

CPoint2i COrderList::GetFrontTargetPoint() const {
  const COrder* p = GetFront();
  return p ? p->GetTargetPoint() : CPoint2i(-1000, -1000);
}

COrientation COrderList::GetFrontOrientation() const {
  const COrder* p = GetFront();
  return p ? p->m_Orientation : COrientation();
}

void COrderList::AppendList(const COrderList& other, int, const char*) {
  if (&other == this) return;
  for (COrder* p : other.m_lstOrders) m_lstOrders.push_back(p);
}

void COrderList::Clear(bool bDeleteOrders) { ClearOwnedObjectList(m_lstOrders, bDeleteOrders); }
