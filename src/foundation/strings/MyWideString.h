// UTF-16 text that records embed, and a queue of such texts.
#pragma once

#include <list>
#include <string>

class CFileStream;

class CMyWideString {
 public:
  CMyWideString() = default;
  CMyWideString(const char16_t* psz) { Assign(psz); }  // NOLINT
  CMyWideString(const CMyWideString& other) : m_strText(other.m_strText) {}
  CMyWideString& operator=(const CMyWideString& other) {
    m_strText = other.m_strText;
    return *this;
  }
  virtual ~CMyWideString();

  void Assign(const char16_t* psz) { m_strText = psz ? psz : u""; }
  const char16_t* GetString() const { return m_strText.c_str(); }
  int GetLength() const { return static_cast<int>(m_strText.size()); }
  char16_t* GetBufferCopy(int n);

  bool Write(CFileStream& fs);
  // Replaces the text by the next wide string of the stream; stops at the end of the file.
  void Read(CFileStream& fs);

  char16_t* m_pBuffer = nullptr;
  std::u16string m_strText;
};

// Wide strncpy: copies at most n units, padding with zeros when the source is shorter.
void WideStrNCopy(char16_t* pDest, const char16_t* pSrc, int n);

class CMyWideStringList {
 public:
  CMyWideStringList() = default;
  virtual ~CMyWideStringList() { RemoveAll(); }

  void AddTail(const CMyWideString& str) { m_lstStrings.push_back(str); }
  // The first string, removed; an empty string when the list is empty.
  CMyWideString PopFront();
  void RemoveAll() { m_lstStrings.clear(); }
  int GetCount() const { return static_cast<int>(m_lstStrings.size()); }

  std::list<CMyWideString> m_lstStrings;
};
