/*
 * Orders enter this queue at the tail and leave at the front, either handed to the caller or
 * destroyed. Ownership moves with the unique_ptr throughout.
 */
#include "command/OrderList.h"

#include "command/Order.h"

COrderList::~COrderList() { Clear(); }

void COrderList::AddTail(std::unique_ptr<COrder> pOrder) {
  // A null must stay out: TakeAll stops at the first null it pops.
  if (pOrder) m_lstOrders.push_back(std::move(pOrder));
}

std::unique_ptr<COrder> COrderList::PopFront() { return m_lstOrders.PopFront(); }

void COrderList::RemoveFront() { (void)m_lstOrders.PopFront(); }

CPoint2i COrderList::GetFrontTargetPoint() const {
  const COrder* p = GetFront();
  return p ? p->GetTargetPoint() : CPoint2i(-1000, -1000);
}

COrientation COrderList::GetFrontOrientation() const {
  const COrder* p = GetFront();
  return p ? p->m_Orientation : COrientation();
}

void COrderList::TakeAll(COrderList& other) {
  // Popping from and pushing onto the same list would never end.
  if (&other == this) return;
  while (auto p = other.PopFront()) m_lstOrders.push_back(std::move(p));
}

void COrderList::Clear() { m_lstOrders.clear(); }
