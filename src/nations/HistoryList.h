// An ordered list of history records. It owns its records (the campaign's reigns, a person's
// heads taken: stored in full) or refers to records owned elsewhere (a person's reigns: stored as
// ids, which stay in the entries until the holder's link pass).
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CHistoryRecord;

class CHistoryList {
 public:
  CHistoryList() = default;
  CHistoryList(const CHistoryList&) = delete;
  CHistoryList& operator=(const CHistoryList&) = delete;
  // Frees the nodes only: the holder says whether the records go (Clear).
  ~CHistoryList() = default;

  // Removes every entry, deleting the records when asked.
  void Clear(bool bDelete);
  void AddTail(CHistoryRecord* pRecord) { m_lstRecords.push_back(pRecord); }
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  // Version 1, the count, then the ids or the full records.
  void Write(CFileStream& fs, bool bIdsOnly);
  // Appends the stored entries. False for a version other than 1, a count beyond the bytes left
  // or a record that fails; the records this read created are then deleted again and the list
  // is as it was.
  [[nodiscard]] bool Read(CFileStream& fs, bool bIdsOnly);

  std::list<CHistoryRecord*> m_lstRecords;
  // After an ids-only read, the stored ids in list order, until the link pass.
  std::list<int32_t> m_lstIDs;
};
