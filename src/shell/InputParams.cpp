#include "shell/InputParams.h"

#include <cstdint>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "shell/FileDefs.h"

namespace {

constexpr int kEnd = -1;

// Character reading of a text file as the C library's text mode gives it on the game's home
// platform: "\r\n" reads as "\n". Buffered, with one character of put-back.
class CTextReader {
 public:
  explicit CTextReader(CFileStream& fs) : m_fs(fs) {}

  int Get() {
    if (m_nPutBack != kEnd) {
      int c = m_nPutBack;
      m_nPutBack = kEnd;
      return c;
    }
    int c = Raw();
    if (c == '\r') {
      int next = Raw();
      if (next == '\n') return '\n';
      if (next != kEnd) --m_nPos;  // a lone CR stays a CR
    }
    return c;
  }
  void PutBack(int c) {
    if (c != kEnd) m_nPutBack = c;
  }

 private:
  int Raw() {
    if (m_nPos == m_nLength) {
      // Keep the last character so that a CR at the end of a block can be stepped back over.
      if (m_nLength > 0) {
        m_aBuffer[0] = m_aBuffer[m_nLength - 1];
        m_nPos = m_nLength = 1;
      }
      uint32_t want = static_cast<uint32_t>(sizeof m_aBuffer) - m_nLength;
      uint32_t remaining = m_fs.GetRemaining();
      if (want > remaining) want = remaining;
      if (want == 0 || !m_fs.Read(m_aBuffer + m_nLength, want)) return kEnd;
      m_nLength += want;
    }
    return static_cast<unsigned char>(m_aBuffer[m_nPos++]);
  }

  CFileStream& m_fs;
  char m_aBuffer[4096];
  uint32_t m_nPos = 0;
  uint32_t m_nLength = 0;
  int m_nPutBack = kEnd;
};

bool IsNumberSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Skips comment text before a value: a newline, a blank or '%' starts a skip of the rest of
// that line (a line read of at most 1,023 characters that ends after the next newline).
void SkipComments(CTextReader& in) {
  for (;;) {
    int c = in.Get();
    if (c != '\n' && c != ' ' && c != '%') {
      in.PutBack(c);
      return;
    }
    for (int n = 0; n < 1023; ++n) {
      int d = in.Get();
      if (d == kEnd || d == '\n') break;
    }
  }
}

// "%d": white space, an optional sign, digits. On failure the value is untouched and the
// position stays at the offending character. Values beyond 32 bits saturate.
bool ReadNumber(CTextReader& in, int32_t& nValue) {
  int c = in.Get();
  while (IsNumberSpace(c)) c = in.Get();
  bool negative = false;
  if (c == '+' || c == '-') {
    int next = in.Get();
    if (!IsDigit(next)) {
      in.PutBack(next);  // the sign itself is consumed, as the C library's scan does
      return false;
    }
    negative = c == '-';
    c = next;
  }
  if (!IsDigit(c)) {
    in.PutBack(c);
    return false;
  }
  int64_t value = 0;
  while (IsDigit(c)) {
    if (value <= INT64_C(0x100000000)) value = value * 10 + (c - '0');
    c = in.Get();
  }
  in.PutBack(c);
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < INT32_MIN) value = INT32_MIN;
  nValue = static_cast<int32_t>(value);
  return true;
}

}  // namespace

bool CInputParams::Read(int32_t nFileId) {
  LogMessage(25, "Entering CInputParams::Read(%d)\n", nFileId);
  CFileStream fs;
  if (!fs.Open(FILE_GetFileName(nFileId), "rb")) return false;
  CTextReader in(fs);
  int32_t* const order[10] = {&m_nParam1, &m_nParam2, &m_nParam3, &m_nParam5, &m_nParam4,
                              &m_nParam6, &m_nParam7, &m_nParam8, &m_nParam9, &m_nParam10};
  for (int32_t* member : order) {
    SkipComments(in);
    // A failed read leaves the position where it is; the next ones try again from there.
    ReadNumber(in, *member);
  }
  fs.Close();
  return true;
}
