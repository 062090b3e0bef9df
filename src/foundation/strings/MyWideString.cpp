/*
 * Holds UTF-16 text, lends it out as a zero-filled copy and passes it through file streams,
 * terminator included when writing. As the object owns m_pBuffer, Write frees any copy handed out
 * before.
 */
#include "foundation/strings/MyWideString.h"

#include <cstring>

#include "foundation/io/FileStream.h"

CMyWideString::~CMyWideString() { delete[] m_pBuffer; }

char16_t* CMyWideString::GetBufferCopy(int n) {
  delete[] m_pBuffer;
  size_t size = n < 0 ? 1 : static_cast<size_t>(n) + 1;
  m_pBuffer = new char16_t[size];
  size_t copy = m_strText.size() < size - 1 ? m_strText.size() : size - 1;
  std::memcpy(m_pBuffer, m_strText.data(), copy * sizeof(char16_t));
  for (size_t i = copy; i < size; ++i) m_pBuffer[i] = 0;
  return m_pBuffer;
}

bool CMyWideString::Write(CFileStream& fs) {
  char16_t* copy = GetBufferCopy(GetLength());
  bool ok = fs.Write(copy, (m_strText.size() + 1) * sizeof(char16_t));
  delete[] m_pBuffer;
  m_pBuffer = nullptr;
  return ok;
}

// A string cut short by the end of the file keeps what was read.
void CMyWideString::Read(CFileStream& fs) { (void)fs.ReadWideString(m_strText); }

// Four units of "ab" give a, b, 0, 0; "abcdef" gives abcd with no terminator.
void WideStrNCopy(char16_t* pDest, const char16_t* pSrc, int n) {
  int i = 0;
  for (; i < n && pSrc[i]; ++i) pDest[i] = pSrc[i];
  for (; i < n; ++i) pDest[i] = 0;
}

CMyWideString CMyWideStringList::PopFront() {
  if (m_lstStrings.empty()) return CMyWideString();
  // Copied out first, because pop_front destroys the element that front refers to.
  CMyWideString first = m_lstStrings.front();
  m_lstStrings.pop_front();
  return first;
}
