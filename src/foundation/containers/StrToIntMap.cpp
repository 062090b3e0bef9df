/*
 * Keeps numbers by text key and moves them to and from a file record; Read mirrors the header,
 * text, value order of Write.
 */
#include "foundation/containers/StrToIntMap.h"

#include <utility>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/MapRecord.h"

void CStrToIdMap::SetAt(const char* pszKey, int32_t nValue) {
  if (pszKey) m_mapValues[pszKey] = nValue;
}

bool CStrToIdMap::Lookup(const char* pszKey, int32_t& nValue) const {
  if (!pszKey) return false;
  auto it = m_mapValues.find(pszKey);
  if (it == m_mapValues.end()) return false;
  nValue = it->second;
  return true;
}

bool CStrToIdMap::Write(CFileStream& fs) {
  bool ok = WriteMapHeader(fs, m_mapValues.size());
  for (const auto& [text, value] : m_mapValues) {
    // The call stands before && ok so that it still runs after an earlier failure.
    ok = WriteMapText(fs, text) && ok;
    ok = fs.WriteInt(value) && ok;
  }
  return ok;
}

bool CStrToIdMap::Read(CFileStream& fs) {
  int32_t count = 0;
  if (!ReadMapHeader(fs, 5, count)) return false;
  // Entries are staged here so a failed read leaves the map untouched; of equal keys the last
  // wins.
  std::vector<std::pair<std::string, int32_t>> entries(static_cast<size_t>(count));
  for (auto& [text, value] : entries)
    if (!ReadMapText(fs, text) || !fs.ReadInt(value)) return false;
  for (const auto& [text, value] : entries) m_mapValues[text] = value;
  return true;
}
