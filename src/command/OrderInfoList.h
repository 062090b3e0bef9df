// One frame's order-info records, sorted by (frame, army index, division number). Owns the
// records and, through them, their orders. Its record is a wire and replay format.
#pragma once

#include <memory>

#include "command/OrderInfo.h"
#include "foundation/containers/OwnedPtrList.h"

class CFileStream;

class COrderInfoList {
 public:
  COrderInfoList() = default;
  COrderInfoList(const COrderInfoList&) = delete;
  COrderInfoList& operator=(const COrderInfoList&) = delete;
  virtual ~COrderInfoList() = default;

  // Deletes every record (and its order).
  void Clear() { m_lstRecords.clear(); }
  bool Write(CFileStream& fs) const;
  // Version 1, a count and that many records, each inserted sorted. A count beyond the bytes left
  // or a record that fails refuses the whole list: nothing of it is kept, false.
  bool Read(CFileStream& fs);
  bool Contains(const COrderInfo* pRecord) const;
  // Before the first entry with a greater key; equal keys keep their arrival order.
  void InsertSorted(std::unique_ptr<COrderInfo> pRecord);
  // The first record, taken out of the list; null when the list is empty.
  std::unique_ptr<COrderInfo> PopFront() { return m_lstRecords.PopFront(); }
  // Moves every record of the other list to the end of this one, in their order.
  void TakeAll(COrderInfoList& other);
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  COwnedPtrList<COrderInfo> m_lstRecords;
};
