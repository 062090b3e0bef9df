// Ordered map from wide texts (UTF-16 unit by unit, case-sensitive) to ints: the font names.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class CWStrToIntMap {
 public:
  virtual ~CWStrToIntMap() = default;

  // map[key] = value; a null key stores nothing.
  void SetAt(const char16_t* pszKey, int32_t nValue);
  // False when absent (or null); else the value and true.
  bool Lookup(const char16_t* pszKey, int32_t& nValue) const;

  std::map<std::u16string, int32_t> m_mapValues;
};
