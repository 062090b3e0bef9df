/*
 * Stores texts under integer ids and saves them through the shared map record helpers. Read
 * collects all entries before it touches the map, which is why a record cut short changes nothing.
 */
#include "foundation/containers/IntToStrMap.h"

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"

void CIdToStrMap::SetAt(int32_t nKey, const char* pszText) {
  m_mapValues[nKey] = pszText ? pszText : "";
}

bool CIdToStrMap::Lookup(int32_t nKey, char* pBuffer, int nSize) const {
  auto it = m_mapValues.find(nKey);
  if (it == m_mapValues.end()) return false;
  // With a null buffer or a size of 0 or less, Lookup only tells whether the key is present.
  if (pBuffer && nSize > 0) std::strncpy(pBuffer, it->second.c_str(), static_cast<size_t>(nSize));
  return true;
}

bool CIdToStrMap::Write(CFileStream& fs) {
  bool ok = WriteMapHeader(fs, m_mapValues.size());
  for (const auto& [key, text] : m_mapValues) {
    ok = fs.WriteInt(key) && ok;
    ok = WriteMapText(fs, text) && ok;
  }
  return ok;
}

bool CIdToStrMap::Read(CFileStream& fs) {
  int32_t count = 0;
  if (!ReadMapHeader(fs, 5, count)) return false;
  std::vector<std::pair<int32_t, std::string>> entries(static_cast<size_t>(count));
  for (auto& [key, text] : entries)
    if (!fs.ReadInt(key) || !ReadMapText(fs, text)) return false;
  // An entry replaces the text already stored under its key, and the later of two equal keys in a
  // record wins.
  for (const auto& [key, text] : entries) m_mapValues[key] = text;
  return true;
}
