/*
 * Stores and finds ints by wide text, turning null keys away before a std::u16string is built from
 * them.
 */
#include "foundation/containers/WStrToIntMap.h"

void CWStrToIntMap::SetAt(const char16_t* pszKey, int32_t nValue) {
  if (pszKey) m_mapValues[pszKey] = nValue;
}

bool CWStrToIntMap::Lookup(const char16_t* pszKey, int32_t& nValue) const {
  if (!pszKey) return false;
  auto it = m_mapValues.find(pszKey);
  if (it == m_mapValues.end()) return false;
  nValue = it->second;
  return true;
}
