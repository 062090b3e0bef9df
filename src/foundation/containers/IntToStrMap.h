// Ordered maps from signed 32-bit ids to narrow texts (font files, music tracks, texture names).
// CIntToStrMap and CLongToStrMap differ only in name: a long is 32 bits in every record.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CFileStream;
class CRecordDigest;

class CIdToStrMap {
 public:
  // map[key] = copy of the text (null stores an empty text).
  void SetAt(int32_t nKey, const char* pszText);
  // False when the key is absent; else copies at most nSize bytes of the text, filling the rest
  // of the buffer with 0 bytes (a text of nSize bytes or more is left unterminated), and true.
  bool Lookup(int32_t nKey, char* pBuffer, int nSize) const;

  // version 1, count, (key, text) in key order. True when every byte was written.
  bool Write(CFileStream& fs);
  // Merges the record's entries into the map; false (the item logged) and the map unchanged for
  // another version, a negative count or one beyond the bytes left, a text too long or a record
  // cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The count and each entry as lines of the digest.
  void Describe(CRecordDigest& io);

  std::map<int32_t, std::string> m_mapValues;

 private:
  // The one walk of the record behind its version word.
  template <class Io>
  void Transfer(Io& io);
};

class CIntToStrMap : public CIdToStrMap {};
class CLongToStrMap : public CIdToStrMap {};
