// The narrow string that records embed (names, file names, texts), the code-page conversions
// and the null-safe C-string copy.
#pragma once

#include <cstddef>
#include <string>

class CFileStream;

class CMyString {
 public:
  CMyString() = default;
  CMyString(const char* psz);  // NOLINT: implicit like the C strings it stands for
  CMyString(const CMyString& other) : m_strText(other.m_strText) {}
  CMyString(const std::string& str) : m_strText(str) {}  // NOLINT
  CMyString& operator=(const CMyString& other) {
    m_strText = other.m_strText;
    return *this;
  }
  virtual ~CMyString();

  void AssignText(const char* psz);
  void AssignFrom(const CMyString& other) { m_strText = other.m_strText; }
  const char* GetString() const { return m_strText.c_str(); }
  int GetLength() const { return static_cast<int>(m_strText.size()); }
  bool IsEqual(const char* psz) const;
  CMyString operator+(const CMyString& other) const;
  CMyString operator+(const char* psz) const;
  CMyString Left(int n) const;
  CMyString Right(int n) const;
  char* GetBufferCopy(int n);

  bool Write(CFileStream& fs);
  // Replaces the text by the next narrow string of the stream; stops at the end of the file.
  void Read(CFileStream& fs);

  char* m_pBuffer = nullptr;
  std::string m_strText;
};

// ANSI (Windows-1252) to UTF-16 and back into a buffer of len units (-1: the text's length + 1);
// a text that does not fit is cut, and a terminator is stored at len - 1 in every case.
void ConvertToWide(char16_t* pBuffer, const char* pszText, int nLen);
void ConvertToNarrow(char* pBuffer, const char16_t* pszText, int nLen);

// n == -1 copies with the terminator; otherwise at most n characters, padding with 0 when the
// source is shorter and writing no terminator when it is not. Null pointers: nothing happens.
void SafeStringCopy(char* pDest, const char* pSrc, int n);
