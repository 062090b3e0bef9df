// Reading a text file as the C library's text mode gives it on the game's home platform: "\r\n"
// reads as "\n". Buffered over a CFileStream, with one character of put-back, and the few scan
// operations the game's text files are read with (a "%d", a line of bounded length).
#pragma once

#include <cstddef>
#include <cstdint>

class CFileStream;

class CTextReader {
 public:
  static constexpr int kEnd = -1;

  explicit CTextReader(CFileStream& fs) : m_fs(fs) {}
  CTextReader(const CTextReader&) = delete;
  CTextReader& operator=(const CTextReader&) = delete;

  // The next character (0-255), or kEnd.
  int Get();
  // Gives one character back to the next Get (kEnd gives nothing back).
  void PutBack(int c) {
    if (c != kEnd) m_nPutBack = c;
  }

  // "%d": white space, an optional sign, digits. On failure the value is untouched and the
  // position stays at the offending character (a sign without digits is consumed). Values
  // beyond 32 bits saturate.
  [[nodiscard]] bool ReadNumber(int32_t& nValue);
  // A white-space directive of a scan format: skips every blank, tab, newline and the like.
  void SkipSpace();
  // "%d\n": ReadNumber, and when it succeeded, SkipSpace.
  [[nodiscard]] bool ReadNumberLine(int32_t& nValue);
  // fgets: at most nCapacity - 1 characters, up to and including a newline, then a 0. False
  // (and an empty buffer) at the end of the file with nothing read.
  [[nodiscard]] bool ReadLine(char* pBuffer, size_t nCapacity);

 private:
  int Raw();

  CFileStream& m_fs;
  char m_aBuffer[4096];
  uint32_t m_nPos = 0;
  uint32_t m_nLength = 0;
  int m_nPutBack = kEnd;
};

// White space as the C library's scans skip it (blank, \t, \n, \v, \f, \r).
inline bool IsScanSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool IsScanDigit(int c) { return c >= '0' && c <= '9'; }
// atol of a text: white space, an optional sign, then digits up to the first other character;
// no digits give 0. Values beyond 32 bits saturate.
int32_t ParseLeadingInt(const char* psz);
