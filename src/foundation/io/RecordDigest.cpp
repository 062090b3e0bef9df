/*
 * Turns the items of a record walk into text lines, using a stack of scopes that each hold a
 * dotted path and their own name counts. Opening a nested record pushes a scope and closing pops
 * it; a line is prefix, current path, item name and value. Opens and closes must pair, or later
 * lines carry the wrong path.
 */
#include "foundation/io/RecordDigest.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

CRecordDigest::CRecordDigest(std::string& strOut, std::string strLinePrefix)
    : m_strOut(strOut), m_strLinePrefix(std::move(strLinePrefix)) {
  m_scopes.push_back(SScope{});
}

void CRecordDigest::String(CMyString& str, const char* pszWhat) { Line(pszWhat, str.GetString()); }

void CRecordDigest::Text(char* psz, size_t nCapacity, const char* pszWhat) {
  Line(pszWhat, std::string(psz, strnlen(psz, nCapacity)));
}

void CRecordDigest::WideString(CMyWideString& str, const char* pszWhat) {
  std::string text;
  // Each unit is encoded alone, so a surrogate pair gives two three-byte sequences, not one of
  // four.
  for (const char16_t* p = str.GetString(); p && *p; ++p) {
    const uint32_t c = *p;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xc0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      text += static_cast<char>(0xe0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      text += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  Line(pszWhat, text);
}

std::string CRecordDigest::FormatReal(double d) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%a", d);
  return sz;
}

std::string CRecordDigest::NameOf(const char* pszWhat) {
  std::string name;
  name.reserve(32);
  bool bUpper = false;
  for (const char* p = pszWhat; *p; ++p) {
    if (*p == ' ') {
      bUpper = !name.empty();
      continue;
    }
    name += bUpper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    bUpper = false;
  }
  const int n = ++m_scopes.back().seen[name];
  if (n > 1) name += "." + std::to_string(n);
  return name;
}

void CRecordDigest::Line(const char* pszWhat, const std::string& strValue) {
  m_strOut += m_strLinePrefix;
  m_strOut += m_scopes.back().strPath;
  m_strOut += NameOf(pszWhat);
  m_strOut += '=';
  m_strOut += strValue;
  m_strOut += '\n';
}

void CRecordDigest::Open(const char* pszWhat) {
  // NameOf runs before the push, so a repeated record is numbered in its parent's scope.
  std::string path = m_scopes.back().strPath + NameOf(pszWhat) + ".";
  m_scopes.push_back(SScope{std::move(path), {}});
}

void CRecordDigest::OpenElement(long long nID) {
  // The id bypasses NameOf, so two elements with the same id share one path.
  m_scopes.push_back(SScope{m_scopes.back().strPath + std::to_string(nID) + ".", {}});
}

void CRecordDigest::Close() {
  // The root scope stays, as Line and NameOf use the last scope unchecked.
  if (m_scopes.size() > 1) m_scopes.pop_back();
}
