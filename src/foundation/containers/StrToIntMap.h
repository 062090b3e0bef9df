// Ordered maps from narrow texts (compared byte by byte as unsigned bytes, case-sensitive) to
// signed 32-bit values: name indexes, portrait and mesh names. CStrToIntMap and CStrToLongMap
// share one record layout and differ only in name: a long is 32 bits in every record.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CFileStream;
class CRecordDigest;

class CStrToIdMap {
 public:
  virtual ~CStrToIdMap() = default;

  // map[key] = value; a null key stores nothing.
  void SetAt(const char* pszKey, int32_t nValue);
  // False when absent (or null); else the value and true.
  bool Lookup(const char* pszKey, int32_t& nValue) const;
  void RemoveAll() { m_mapValues.clear(); }

  // version 1, count, (text, value) in key order. True when every byte was written.
  bool Write(CFileStream& fs);
  // Merges the record's entries into the map; false (the item logged) and the map unchanged for
  // another version, a negative count or one beyond the bytes left, a text too long or a record
  // cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The count and each entry as lines of the digest.
  void Describe(CRecordDigest& io);

  std::map<std::string, int32_t> m_mapValues;

 private:
  // The one walk of the record behind its version word.
  template <class Io>
  void Transfer(Io& io);
};

class CStrToIntMap : public CStrToIdMap {};
class CStrToLongMap : public CStrToIdMap {};
