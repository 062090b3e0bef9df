// Ordered map from unsigned 32-bit keys to unsigned 32-bit values: cost tables, cell links, id
// indexes, sprite and texture lookups. Iterates in ascending (unsigned) key order.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CFileStream;

class CUIntMap {
 public:
  CUIntMap() = default;
  CUIntMap(const CUIntMap& other) = default;
  virtual ~CUIntMap() = default;
  // Empties this map and copies every entry of the other; nothing happens for itself.
  CUIntMap& operator=(const CUIntMap& other);

  bool Find(uint32_t nKey, uint32_t& nValue) const;
  void SetAt(uint32_t nKey, uint32_t nValue) { m_mapValues[nKey] = nValue; }
  // False when the key was absent.
  bool RemoveKey(uint32_t nKey) { return m_mapValues.erase(nKey) != 0; }
  void RemoveAll() { m_mapValues.clear(); }

  // version 1, count, (key, value) pairs in key order. True when every byte was written.
  bool Write(CFileStream& fs);
  // Merges the record's entries into the map (a present key takes the record's value); false and
  // the map unchanged for another version or a record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The entries as a digest shows them: "key:value", comma-separated, in ascending key order.
  std::string DescribeValue() const;

  std::map<uint32_t, uint32_t> m_mapValues;

 private:
  // The count and the (key, value) pairs behind the version word; a reader merges them only
  // when it could read them all.
  template <class Io>
  void Transfer(Io& io);
};
