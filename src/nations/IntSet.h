// An ordered set of distinct ints: a nation's treaty, war and broken-treaty partners.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class CFileStream;

class CIntSet {
 public:
  bool Contains(int32_t nValue) const { return m_setValues.count(nValue) != 0; }
  // A value already held is not added again.
  void Insert(int32_t nValue) { m_setValues.insert(nValue); }
  void Erase(int32_t nValue) { m_setValues.erase(nValue); }
  void RemoveAll() { m_setValues.clear(); }
  int GetCount() const { return static_cast<int>(m_setValues.size()); }

  // Version 2, count, the values in ascending order; true.
  bool Write(CFileStream& fs);
  // Empties the set, then reads a record of version 1 or 2 (alike). Another version, a count
  // beyond the bytes left or a record cut short answers false and leaves the set empty.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The values as a digest shows them, comma-separated, in ascending order.
  std::string DescribeValue() const;

  std::set<int32_t> m_setValues;

 private:
  // The count and the values behind the version word; a reader adds the values only when it
  // could read them all.
  template <class Io>
  void Transfer(Io& io);
};
