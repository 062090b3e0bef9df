// A list of int32 values (ids of persons, nations, castles, graph vertices, ...).
#pragma once

#include <cstdint>
#include <list>
#include <string>

class CFileStream;

class CIntList {
 public:
  CIntList() = default;
  CIntList(const CIntList& other) : m_lstValues(other.m_lstValues) {}
  ~CIntList() = default;
  CIntList& operator=(const CIntList& other);

  void AddTail(int32_t nValue) { m_lstValues.push_back(nValue); }
  void RemoveAll() { m_lstValues.clear(); }
  int GetCount() const { return static_cast<int>(m_lstValues.size()); }
  bool IsEmpty() const { return m_lstValues.empty(); }
  int32_t GetFirst() const { return m_lstValues.empty() ? -1 : m_lstValues.front(); }
  int32_t GetLast() const { return m_lstValues.empty() ? -1 : m_lstValues.back(); }
  int32_t PopFront();
  // 1-based position; false when it is 0 or below or beyond the count.
  bool GetAt(int nPosition, int32_t& nValue) const;
  bool Contains(int32_t nValue) const;
  // The value after the first occurrence of the given one; -1 when it is absent or last.
  int32_t GetNextAfter(int32_t nValue) const;
  // A value at a position drawn on random stream 0; -1 (and no draw) when the list is empty.
  int32_t GetRandom() const;
  // The smallest value >= nStart that the list does not hold.
  int32_t GetFirstUnusedValue(int32_t nStart) const;
  void Append(const CIntList& other);
  // Keeps the first occurrence of each value, in order; true when something was removed.
  bool RemoveDuplicates();
  // Ascending, stable.
  void Sort() { m_lstValues.sort(); }

  // version 1, count, values; Read appends and refuses other versions.
  bool Write(CFileStream& fs);
  [[nodiscard]] bool Read(CFileStream& fs);
  // The values as a digest shows them, comma-separated, in order.
  std::string DescribeValue() const;

  // Copies through a temporary file (prefix "LIS"): 8 + 4n bytes.
  int GetSerializedSize();
  void CopyToBuffer(void* pBuffer, int nSize);
  bool CopyFromBuffer(const void* pBuffer, int nSize);

  std::list<int32_t> m_lstValues;
};
