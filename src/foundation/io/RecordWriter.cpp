/*
 * Writes skipped ranges as zeros, at most 64 bytes at a time, and hands texts to the stream. Write
 * results are not kept here; CDate::Write asks the stream instead.
 */
#include "foundation/io/RecordWriter.h"

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

void CRecordWriter::Skip(size_t n, const char*) {
  const char zeros[64] = {};
  while (n > 0) {
    const size_t nChunk = n < sizeof zeros ? n : sizeof zeros;
    m_fs.Write(zeros, nChunk);
    n -= nChunk;
  }
}

void CRecordWriter::String(CMyString& str, const char*) { m_fs.WriteString(str.GetString()); }

void CRecordWriter::WideString(CMyWideString& str, const char*) { m_fs.WriteWideString(str.GetString()); }
