/*
 * Loads a table of colour conversions from a stream and finds them by name. Each conversion holds
 * two parallel lists, where the value at an index in the first maps to the one at the same index
 * in the second. The table reads its entries one after another and publishes them only when all
 * succeed; a failed load leaves it empty.
 */
#include "foundation/io/ColorConversionDB.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

bool EqualIgnoringAsciiCase(const char* a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(static_cast<unsigned char>(*a)) != lower(static_cast<unsigned char>(*b)))
      return false;
  // The loop stops at the shorter string's end, so this is true only when both ended together:
  // "ab" and "ABC" differ.
  return *a == *b;
}

// Smallest entry the file can hold: version, pair count and two empty names.
constexpr uint32_t kMinEntryBytes = 4 + 4 + 1 + 1;

}  // namespace

void CColorConversion::Clear() {
  m_nCount = 0;
  m_aFrom.clear();
  m_aTo.clear();
  m_strFrom.AssignText("");
  m_strTo.AssignText("");
}

bool CColorConversion::Read(CFileStream& fs) {
  // Emptying first means that a failed read leaves an empty conversion, not the previous one.
  Clear();
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  std::string from, to;
  if (!fs.ReadInt(count) || !fs.ReadString(from) || !fs.ReadString(to)) return false;
  // A negative count is read as an entry without pairs; it must be raised to 0 before the unsigned
  // cast below.
  if (count < 0) count = 0;
  // Each pair is eight bytes: a count the rest of the file cannot hold is a cut or broken entry.
  if (static_cast<uint32_t>(count) > fs.GetRemaining() / 8) return false;
  std::vector<int32_t> aFrom(static_cast<size_t>(count)), aTo(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i)
    if (!fs.ReadInt(aFrom[i]) || !fs.ReadInt(aTo[i])) return false;
  m_nCount = count;
  m_aFrom = std::move(aFrom);
  m_aTo = std::move(aTo);
  m_strFrom.AssignText(from.c_str());
  m_strTo.AssignText(to.c_str());
  return true;
}

CMyString CColorConversion::GetName() const {
  char name[COLORCONVERSION_NAME_MAX + 1];
  // A longer name is cut to COLORCONVERSION_NAME_MAX characters, and FindByName compares against
  // this cut form.
  std::snprintf(name, sizeof name, "%s to %s", m_strFrom.GetString(), m_strTo.GetString());
  return CMyString(name);
}

void CColorConversionDB::Clear() {
  m_nCount = 0;
  m_aConversions.clear();
}

bool CColorConversionDB::Read(CFileStream& fs) {
  Clear();
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count)) return false;
  if (count <= 0) return true;
  // Checked before the allocation, so a broken count cannot request a huge vector. With 25 bytes
  // left at most 2 entries of 10 bytes fit, and a count of 3 is refused.
  if (static_cast<uint32_t>(count) > fs.GetRemaining() / kMinEntryBytes) {
    LogMessage(LOG_WARNING, "CColorConversionDB::Read() - %d conversions do not fit the file\n",
               count);
    return false;
  }
  std::vector<CColorConversion> entries(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // A broken entry would leave every later one out of step: the table is refused instead.
    if (!entries[i].Read(fs)) {
      LogMessage(LOG_WARNING, "CColorConversionDB::Read() - cannot read conversion %d\n", i);
      return false;
    }
  }
  m_aConversions = std::move(entries);
  m_nCount = count;
  return true;
}

// Linear search that builds each name anew; among equal names the first wins, and null finds
// nothing.
int CColorConversionDB::FindByName(const char* pszName) const {
  if (!pszName) return -1;
  for (int i = 0; i < m_nCount; ++i)
    if (EqualIgnoringAsciiCase(m_aConversions[i].GetName().GetString(), pszName)) return i;
  return -1;
}

CUIntMap CColorConversion::ToMap() const {
  CUIntMap map;
  // The count and lists are public to change separately as far as this method assumes, so the
  // shortest of the three bounds the loop.
  const size_t n = std::min({static_cast<size_t>(m_nCount < 0 ? 0 : m_nCount), m_aFrom.size(), m_aTo.size()});
  for (size_t i = 0; i < n; ++i) map.SetAt(static_cast<uint32_t>(m_aFrom[i]), static_cast<uint32_t>(m_aTo[i]));
  return map;
}

const CColorConversion* CColorConversionDB::Find(const char* pszName) const {
  const int n = FindByName(pszName);
  // The pointer refers into the table's own vector, so it must not be kept across Clear or another
  // Read.
  return n < 0 || static_cast<size_t>(n) >= m_aConversions.size() ? nullptr : &m_aConversions[static_cast<size_t>(n)];
}
