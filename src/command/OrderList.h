// The queue of orders a division, battalion or unit still has to carry out (front = next). It
// owns its orders.
#pragma once

#include <memory>

#include "foundation/containers/OwnedPtrList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class COrder;

class COrderList {
 public:
  COrderList() = default;
  COrderList(const COrderList&) = delete;
  COrderList& operator=(const COrderList&) = delete;
  ~COrderList();

  void AddTail(std::unique_ptr<COrder> pOrder);
  // The first order, taken out of the queue; null on an empty queue.
  std::unique_ptr<COrder> PopFront();
  // Deletes the first order; nothing on an empty list.
  void RemoveFront();
  // (-1000, -1000) when empty.
  CPoint2i GetFrontTargetPoint() const;
  // Heading 0 when empty.
  COrientation GetFrontOrientation() const;
  COrder* GetFront() const { return m_lstOrders.empty() ? nullptr : m_lstOrders.front(); }
  // Moves the other list's orders to the end of this one, in their order.
  void TakeAll(COrderList& other);
  // Deletes every order.
  void Clear();
  int GetCount() const { return static_cast<int>(m_lstOrders.size()); }
  bool IsEmpty() const { return m_lstOrders.empty(); }

  COwnedPtrList<COrder> m_lstOrders;
};
