// One frame's order-info records, sorted by (frame, army index, division number). Owns the
// records and, through them, their orders. Its record is a wire and replay format.
#pragma once

#include <list>

class CFileStream;
class COrderInfo;

class COrderInfoList {
 public:
  COrderInfoList() = default;
  COrderInfoList(const COrderInfoList&) = delete;
  COrderInfoList& operator=(const COrderInfoList&) = delete;
  virtual ~COrderInfoList();

  // With bDeleteRecords each record (and its order) is deleted; the list is emptied either way.
  void Clear(bool bDeleteRecords);
  bool Write(CFileStream& fs) const;
  // Version 1, a count and that many records, each inserted sorted. A count beyond the bytes left
  // or a record that fails refuses the whole list: nothing of it is kept, false.
  bool Read(CFileStream& fs);
  bool Contains(const COrderInfo* pRecord) const;
  // Before the first entry with a greater key; equal keys keep their arrival order.
  void InsertSorted(COrderInfo* pRecord);
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  std::list<COrderInfo*> m_lstRecords;
};
