/*
 * Pulls stored items from the stream one at a time and keeps the name of the first one that
 * failed. Once that name is set, later calls read nothing more, so a caller can walk a whole
 * record and test Ok() once at the end.
 */
#include "foundation/io/RecordReader.h"

#include <vector>

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

void CRecordReader::Flag(bool& b, const char* pszWhat) {
  // Value leaves n alone on failure, so b then keeps its old value.
  uint8_t n = b ? 1 : 0;
  Value(n, pszWhat);
  b = n != 0;
}

void CRecordReader::Count(int32_t& n, uint32_t nMinBytes, const char* pszWhat) {
  int32_t read = 0;
  Value(read, pszWhat);
  // The 64-bit product cannot overflow. A minimum size of 0 counts as 1, so a count of 10 still
  // needs 10 bytes left.
  const uint64_t nNeeded = static_cast<uint64_t>(read < 0 ? 0 : read) * (nMinBytes ? nMinBytes : 1);
  if (m_pszFailed || read < 0 || nNeeded > m_fs.GetRemaining()) {
    Fail(pszWhat);
    n = 0;
    return;
  }
  n = read;
}

void CRecordReader::Skip(size_t n, const char* pszWhat) {
  char dropped[64];
  while (n > 0 && !m_pszFailed) {
    const size_t nChunk = n < sizeof dropped ? n : sizeof dropped;
    if (!m_fs.Read(dropped, nChunk)) m_pszFailed = pszWhat;
    n -= nChunk;
  }
}

void CRecordReader::String(CMyString& str, const char* pszWhat) {
  if (m_pszFailed) return;
  if (!m_fs.ReadString(str.m_strText)) m_pszFailed = pszWhat;
}

void CRecordReader::Text(char* psz, size_t nCapacity, const char* pszWhat) {
  if (m_pszFailed) return;
  if (!m_fs.ReadString(psz, nCapacity)) m_pszFailed = pszWhat;
}

void CRecordReader::Bytes(void* p, size_t n, const char* pszWhat) {
  if (m_pszFailed) return;
  if (!m_fs.Read(p, n)) m_pszFailed = pszWhat;
}

void CRecordReader::BoundedString(CMyString& str, size_t nCapacity, const char* pszWhat) {
  if (m_pszFailed) return;
  // At least one byte, so that a capacity of 0 still gives ReadString a real buffer.
  std::vector<char> text(nCapacity ? nCapacity : 1, '\0');
  if (m_fs.ReadString(text.data(), text.size()))
    str.AssignText(text.data());
  else
    m_pszFailed = pszWhat;
}

void CRecordReader::WideString(CMyWideString& str, const char* pszWhat) {
  if (m_pszFailed) return;
  if (!m_fs.ReadWideString(str.m_strText)) m_pszFailed = pszWhat;
}
