// A list of int32 values (ids of persons, nations, castles, graph vertices, ...).
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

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

  // version 1, count, values; Read appends (only when every value was read) and refuses other
  // versions.
  bool Write(CFileStream& fs);
  [[nodiscard]] bool Read(CFileStream& fs);
  // The walk behind the version word: the count and the values, these on one line of a digest
  // under pszWhat. A reader appends the values only when it could read them all.
  template <class Io>
  void Transfer(Io& io, const char* pszWhat = "values");
  // The values as a digest shows them, comma-separated, in order.
  std::string DescribeValue() const;

  // Copies through a temporary file (prefix "LIS"): 8 + 4n bytes.
  int GetSerializedSize();
  void CopyToBuffer(void* pBuffer, int nSize);
  bool CopyFromBuffer(const void* pBuffer, int nSize);

  std::list<int32_t> m_lstValues;
};

template <class Io>
void CIntList::Transfer(Io& io, const char* pszWhat) {
  std::vector<int32_t> values;
  if constexpr (Io::kWriting) values.assign(m_lstValues.begin(), m_lstValues.end());
  int32_t nCount = static_cast<int32_t>(values.size());
  io.Count(nCount, sizeof(int32_t), "count");
  // The count was checked against the bytes left before this allocation.
  if constexpr (!Io::kWriting) values.resize(static_cast<size_t>(nCount));
  io.Values(values.data(), values.size(), pszWhat);
  if constexpr (!Io::kWriting)
    if (io.Ok()) m_lstValues.insert(m_lstValues.end(), values.begin(), values.end());
}
