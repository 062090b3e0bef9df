// A list of lobby players. Whether it owns them is the caller's choice when it clears the list:
// the lobby's own lists own their records, the lists of a set-up only refer to them.
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CMultiPlayerInfo;

class CMultiPlayerInfoList {
 public:
  CMultiPlayerInfoList() = default;
  CMultiPlayerInfoList(const CMultiPlayerInfoList&) = delete;
  CMultiPlayerInfoList& operator=(const CMultiPlayerInfoList&) = delete;
  // Clears with deletion: a list that only refers to its records clears itself without before.
  virtual ~CMultiPlayerInfoList();

  void Clear(bool bDeleteRecords);
  // Version 1, the count, each record's byte form in list order; sets the version word.
  bool Write(CFileStream& fs);
  // Appends the records read. Another version: version word 0, false. A count beyond the bytes
  // left or a record that cannot be read refuses the whole list (logged): nothing is appended.
  bool Read(CFileStream& fs);
  // The record itself, before the first one of a greater slot, else at the end.
  void InsertBySlot(CMultiPlayerInfo* pRecord);
  // Every record of the other list at the end, in its order; the records are shared.
  void AppendAll(const CMultiPlayerInfoList& other);
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  // The byte form through a temporary file of this process.
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nBytes);
  bool LoadFromBuffer(const void* pBuffer, int nBytes);

  std::list<CMultiPlayerInfo*> m_lstRecords;
  int32_t m_nVersion = 0;
};
