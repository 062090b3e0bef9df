/*
 * Turns the bytes of a stream into characters, numbers and lines, with a CR LF pair folded into
 * one newline. The reader's scans pull characters through Get, which empties the put-back slot
 * first and otherwise takes bytes from the block that Raw refills. Number and space scans read one
 * character too far and return it to the slot, so the next call starts there.
 */
#include "foundation/io/TextReader.h"

#include "foundation/io/FileStream.h"

namespace {
int32_t Saturate(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}
}  // namespace

int CTextReader::Get() {
  if (m_nPutBack != kEnd) {
    int c = m_nPutBack;
    m_nPutBack = kEnd;
    return c;
  }
  int c = Raw();
  if (c == '\r') {
    int next = Raw();
    if (next == '\n') return '\n';
    // Steps back within the block and leaves the put-back slot free, as the caller may need it for
    // this CR.
    if (next != kEnd) --m_nPos;  // a lone CR stays a CR
  }
  return c;
}

int CTextReader::Raw() {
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
  // The cast keeps byte 0xFF at 255; as a negative char it would look like kEnd.
  return static_cast<unsigned char>(m_aBuffer[m_nPos++]);
}

bool CTextReader::ReadNumber(int32_t& nValue) {
  int c = Get();
  while (IsScanSpace(c)) c = Get();
  bool negative = false;
  if (c == '+' || c == '-') {
    int next = Get();
    if (!IsScanDigit(next)) {
      PutBack(next);  // the sign itself is consumed, as the C library's scan does
      return false;
    }
    negative = c == '-';
    c = next;
  }
  if (!IsScanDigit(c)) {
    PutBack(c);
    return false;
  }
  int64_t value = 0;
  while (IsScanDigit(c)) {
    // Growth stops above 2^32, so the value never exceeds 42949672969: no 64-bit overflow, yet
    // still far enough out for Saturate to clamp. Further digits are consumed all the same.
    if (value <= INT64_C(0x100000000)) value = value * 10 + (c - '0');
    c = Get();
  }
  PutBack(c);
  nValue = Saturate(negative ? -value : value);
  return true;
}

void CTextReader::SkipSpace() {
  int c = Get();
  while (IsScanSpace(c)) c = Get();
  PutBack(c);
}

bool CTextReader::ReadNumberLine(int32_t& nValue) {
  if (!ReadNumber(nValue)) return false;
  SkipSpace();
  return true;
}

bool CTextReader::ReadLine(char* pBuffer, size_t nCapacity) {
  if (!pBuffer || nCapacity == 0) return false;
  size_t n = 0;
  // A longer line comes in pieces: capacity 4 splits "abcdef" and its newline into "abc", "def"
  // and the newline.
  while (n + 1 < nCapacity) {
    int c = Get();
    if (c == kEnd) break;
    pBuffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  pBuffer[n] = 0;
  return n > 0;
}

int32_t ParseLeadingInt(const char* psz) {
  if (!psz) return 0;
  while (IsScanSpace(static_cast<unsigned char>(*psz))) ++psz;
  bool negative = false;
  if (*psz == '+' || *psz == '-') negative = *psz++ == '-';
  int64_t value = 0;
  for (; IsScanDigit(static_cast<unsigned char>(*psz)); ++psz)
    if (value <= INT64_C(0x100000000)) value = value * 10 + (*psz - '0');
  return Saturate(negative ? -value : value);
}
