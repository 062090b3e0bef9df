// The queue of orders a division, battalion or unit still has to carry out (front = next). It
// owns its orders.
#pragma once

#include <list>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class COrder;

class COrderList {
 public:
  COrderList() = default;
  COrderList(const COrderList&) = delete;
  COrderList& operator=(const COrderList&) = delete;
  virtual ~COrderList();

  void AddTail(COrder* pOrder, int nLine, const char* pszFile);
  void AddTail(COrder* pOrder);
  // Unlinks and deletes the first order; nothing on an empty list.
  void RemoveFront();
  // (-1000, -1000) when empty.
  CPoint2i GetFrontTargetPoint() const;
  // Heading 0 when empty.
  COrientation GetFrontOrientation() const;
  COrder* GetFront() const { return m_lstOrders.empty() ? nullptr : m_lstOrders.front(); }
  // Appends the other list's pointers; the caller then empties it with Clear(false).
  void AppendList(const COrderList& other, int nLine, const char* pszFile);
  void Clear(bool bDeleteOrders);
  int GetCount() const { return static_cast<int>(m_lstOrders.size()); }
  bool IsEmpty() const { return m_lstOrders.empty(); }

  std::list<COrder*> m_lstOrders;
};
