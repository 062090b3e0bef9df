/*
 * Holds narrow text in a std::string and converts between ANSI and UTF-16 buffers. Null C strings
 * count as empty text when a string is built, assigned or appended. m_pBuffer is a second,
 * temporary store that the object owns: GetBufferCopy replaces it and Write frees it, so a pointer
 * from GetBufferCopy does not outlive the next call of either.
 */
#include "foundation/strings/MyString.h"

#include <cstring>

#include "foundation/io/FileStream.h"
#include "platform/CodePage.h"

CMyString::CMyString(const char* psz) : m_strText(psz ? psz : "") {}

CMyString::~CMyString() { delete[] m_pBuffer; }

void CMyString::AssignText(const char* psz) { m_strText = psz ? psz : ""; }

// Null equals nothing here, not even an empty text, although the constructor turns null into one.
bool CMyString::IsEqual(const char* psz) const { return psz && m_strText == psz; }

CMyString CMyString::operator+(const CMyString& other) const {
  return CMyString(m_strText + other.m_strText);
}

CMyString CMyString::operator+(const char* psz) const {
  return CMyString(m_strText + (psz ? psz : ""));
}

CMyString CMyString::Left(int n) const {
  if (n <= 0 || m_strText.empty()) return CMyString();
  return CMyString(m_strText.substr(0, static_cast<size_t>(n)));
}

CMyString CMyString::Right(int n) const {
  if (n <= 0 || m_strText.empty()) return CMyString();
  size_t take =
      static_cast<size_t>(n) < m_strText.size() ? static_cast<size_t>(n) : m_strText.size();
  return CMyString(m_strText.substr(m_strText.size() - take));
}

// n counts characters without the terminator: 3 on "abcde" allocates four chars and gives "abc". A
// negative n gives just a terminator.
char* CMyString::GetBufferCopy(int n) {
  delete[] m_pBuffer;
  size_t size = n < 0 ? 1 : static_cast<size_t>(n) + 1;
  m_pBuffer = new char[size];
  size_t copy = m_strText.size() < size - 1 ? m_strText.size() : size - 1;
  std::memcpy(m_pBuffer, m_strText.data(), copy);
  std::memset(m_pBuffer + copy, 0, size - copy);
  return m_pBuffer;
}

bool CMyString::Write(CFileStream& fs) {
  char* copy = GetBufferCopy(GetLength());
  bool ok = fs.Write(copy, m_strText.size() + 1);
  delete[] m_pBuffer;
  m_pBuffer = nullptr;
  return ok;
}

// A string cut short by the end of the file keeps what was read.
void CMyString::Read(CFileStream& fs) { (void)fs.ReadString(m_strText); }

void ConvertToWide(char16_t* pBuffer, const char* pszText, int nLen) {
  if (!pBuffer || !pszText) return;
  if (nLen == -1) nLen = static_cast<int>(std::strlen(pszText)) + 1;
  if (nLen <= 0) return;
  int i = 0;
  // With nLen 4, "abcdef" fills three units and the last takes the terminator; "ab" ends at unit 2
  // and unit 3 is zeroed too.
  for (; i < nLen - 1 && pszText[i]; ++i)
    pBuffer[i] = plat::AnsiCharToWide(static_cast<unsigned char>(pszText[i]));
  if (i < nLen - 1) pBuffer[i] = 0;
  pBuffer[nLen - 1] = 0;
}

void ConvertToNarrow(char* pBuffer, const char16_t* pszText, int nLen) {
  if (!pBuffer || !pszText) return;
  if (nLen == -1) nLen = static_cast<int>(plat::WStrLen(pszText)) + 1;
  if (nLen <= 0) return;
  // The whole source is converted before the cut, so it needs its own terminator even when nLen is
  // small.
  std::string narrow = plat::WideToAnsi(pszText);
  size_t n =
      narrow.size() < static_cast<size_t>(nLen - 1) ? narrow.size() : static_cast<size_t>(nLen - 1);
  std::memcpy(pBuffer, narrow.data(), n);
  if (n < static_cast<size_t>(nLen - 1)) pBuffer[n] = 0;
  pBuffer[nLen - 1] = 0;
}

void SafeStringCopy(char* pDest, const char* pSrc, int n) {
  if (!pDest || !pSrc) return;
  if (n == -1) {
    std::strcpy(pDest, pSrc);
    return;
  }
  if (n <= 0) return;
  std::strncpy(pDest, pSrc, static_cast<size_t>(n));
}
