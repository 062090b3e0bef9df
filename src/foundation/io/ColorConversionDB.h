// Named recolourings ("Purple to blue", ...): each entry pairs the colour values of one palette
// with those of another. The game reads one table and hands an entry's pairs to the image
// recolouring.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/UIntMap.h"
#include "foundation/strings/MyString.h"

class CFileStream;

// Longest entry name ("%s to %s" of the two palette names); longer names are cut.
constexpr int COLORCONVERSION_NAME_MAX = 511;

class CColorConversion {
 public:
  // Reads one entry (version 1, pair count, from name, to name, pairs). False for another
  // version or an entry cut short; the entry is empty then.
  [[nodiscard]] bool Read(CFileStream& fs);
  CMyString GetName() const;
  // The pairs as a recolouring map; a later pair for the same colour replaces an earlier one.
  CUIntMap ToMap() const;

  int32_t m_nCount = 0;          // number of colour pairs
  std::vector<int32_t> m_aFrom;  // m_nCount colour values (0x00BBGGRR) to replace
  std::vector<int32_t> m_aTo;    // their replacements, pair by pair
  CMyString m_strFrom;
  CMyString m_strTo;

 private:
  void Clear();
};

class CColorConversionDB {
 public:
  // Replaces the entries by the file's. False for a file version other than 1, and for a table
  // whose entries cannot all be read (logged); no entries are kept then.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Index of the first entry whose name equals the given one, ASCII letters compared without
  // case; -1 when none does.
  int FindByName(const char* pszName) const;
  // The entry of the name, or null.
  const CColorConversion* Find(const char* pszName) const;

  int32_t m_nCount = 0;
  std::vector<CColorConversion> m_aConversions;

 private:
  void Clear();
};
