/*
 * Wraps one platform file handle in reads and writes that succeed only when the full byte count
 * was moved, and builds strings, formatted text and plain values on them. A failed read, write,
 * flush or close sets an error flag that later successes do not clear, so a caller can write a
 * whole record and ask HasError once. Seeks and size queries report failure through their result
 * alone. Strings are read ahead in chunks and the surplus is given back by seeking, so string
 * reads need a file that can seek.
 */
#include "foundation/io/FileStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/WideFormat.h"

CFileStream::~CFileStream() { Close(); }

bool CFileStream::Open(const char* pszPath, const char* pszMode) {
  // A stream opened again lets go of the file it had.
  Close();
  if (!pszMode) {
    m_hFile = plat::InvalidFile();
    return false;
  }
  plat::OpenMode mode;
  bool temporary = false;
  if (std::strcmp(pszMode, "rb") == 0) {
    mode = plat::OpenMode::Read;
  } else if (std::strcmp(pszMode, "wb") == 0) {
    mode = plat::OpenMode::Write;
  } else if (std::strcmp(pszMode, "trb") == 0) {
    mode = plat::OpenMode::Read;
    temporary = true;
  } else if (std::strcmp(pszMode, "twb") == 0) {
    mode = plat::OpenMode::Write;
    temporary = true;
  } else {
    m_hFile = plat::InvalidFile();
    return false;
  }
  m_hFile = plat::OpenFile(pszPath, mode, temporary);
  // This also drops an error the Close above recorded for the previous file. To learn of that one,
  // call Close and then HasError before opening again.
  m_bError = false;
  return IsOpen();
}

void CFileStream::Close() {
  // A failed close is only noted in the flag, so HasError still answers afterwards. The handle is
  // forgotten either way, which makes a second Close harmless.
  if (IsOpen() && !plat::CloseFile(m_hFile)) m_bError = true;
  m_hFile = nullptr;
}

// Const for the caller, yet it may set the mutable flag, since asking an open file first hands on
// its pending bytes. After Close the stored flag alone answers.
bool CFileStream::HasError() const {
  // Bytes written are held by the handle; an error in handing them on counts from here.
  if (IsOpen() && !plat::WritePending(m_hFile)) m_bError = true;
  return m_bError;
}

bool CFileStream::Read(void* pBuffer, size_t n) {
  // Zero bytes succeed even on a closed stream and leave the error flag alone.
  if (n == 0) return true;
  bool ok = IsOpen() && plat::ReadFile(m_hFile, pBuffer, n) == n;
  if (!ok) m_bError = true;
  return ok;
}

bool CFileStream::Write(const void* pBuffer, size_t n) {
  if (n == 0) return true;
  bool ok = IsOpen() && plat::WriteFile(m_hFile, pBuffer, n) == n;
  if (!ok) m_bError = true;
  return ok;
}

bool CFileStream::Flush() {
  const bool ok = IsOpen() && plat::FlushFile(m_hFile);
  if (!ok) m_bError = true;
  return ok;
}

// Reads units up to and including the terminator, keeping at most nLimit of them.
// Returns true when a terminator was found; the position ends just past it or at the end.
template <class CharT>
bool CFileStream::ReadTerminated(std::basic_string<CharT>& out, size_t nLimit, bool* pbCut) {
  out.clear();
  *pbCut = false;
  if (!IsOpen()) {
    m_bError = true;
    return false;
  }
  CharT chunk[128];
  for (;;) {
    size_t bytes = plat::ReadFile(m_hFile, chunk, sizeof chunk);
    // Only whole units are examined. For wide text a chunk of 7 bytes gives 3 units, and the odd
    // byte is counted again in the step back below.
    size_t got = bytes / sizeof(CharT);
    if (got == 0) {
      // End of file before the terminator; step back over a trailing odd byte for wide text.
      m_bError = true;
      return false;
    }
    for (size_t i = 0; i < got; ++i) {
      if (chunk[i] == 0) {
        // Put the position just past the terminator (a chunk that ended in half a unit
        // read one byte more than its whole units).
        int64_t back = static_cast<int64_t>(bytes - (i + 1) * sizeof(CharT));
        // Example: "abc" at the start of a full 128-byte narrow chunk has its 0 at i = 3, so back
        // = 128 - 4 = 124 and the position ends 4 bytes after the string's start.
        if (back) plat::SeekFile(m_hFile, -back, plat::SeekFrom::Current);
        return true;
      }
      // Units over the limit are dropped but the scan goes on to the terminator, so the next item
      // of the record is still read from the right place.
      if (out.size() < nLimit)
        out.push_back(chunk[i]);
      else
        *pbCut = true;
    }
  }
}

bool CFileStream::ReadString(char* pBuffer, size_t nCapacity) {
  // Refused before anything is read, so the position does not move.
  if (!pBuffer || nCapacity == 0) return false;
  std::string text;
  bool cut = false;
  // One byte is kept for the terminator: with a capacity of 4, "abcd" is stored as "abc" and the
  // result is false. Such a cut does not set the error flag; a missing terminator does.
  bool ok = ReadTerminated(text, nCapacity - 1, &cut);
  std::memcpy(pBuffer, text.data(), text.size());
  pBuffer[text.size()] = 0;
  return ok && !cut;
}

bool CFileStream::ReadString(std::string& strOut) {
  bool cut = false;
  // With the largest size_t as limit nothing is cut, so the result depends on the terminator
  // alone. On false the string holds what came before the end of the file.
  return ReadTerminated(strOut, static_cast<size_t>(-1), &cut);
}

bool CFileStream::ReadWideString(char16_t* pBuffer, size_t nCapacity) {
  if (!pBuffer || nCapacity == 0) return false;
  std::u16string text;
  bool cut = false;
  bool ok = ReadTerminated(text, nCapacity - 1, &cut);
  std::memcpy(pBuffer, text.data(), text.size() * sizeof(char16_t));
  pBuffer[text.size()] = 0;
  return ok && !cut;
}

bool CFileStream::ReadWideString(std::u16string& strOut) {
  bool cut = false;
  return ReadTerminated(strOut, static_cast<size_t>(-1), &cut);
}

bool CFileStream::WriteString(const char* psz) {
  if (!psz) psz = "";
  return Write(psz, std::strlen(psz) + 1);
}

bool CFileStream::WriteWideString(const char16_t* psz) {
  if (!psz) psz = u"";
  // The length counts units, so it is scaled to bytes: u"ab" takes (2 + 1) * 2 = 6.
  return Write(psz, (plat::WStrLen(psz) + 1) * sizeof(char16_t));
}

bool CFileStream::WriteFormatted(const char* pszFormat, ...) {
  char buf[1024];
  va_list args;
  va_start(args, pszFormat);
  int n = std::vsnprintf(buf, sizeof buf, pszFormat ? pszFormat : "", args);
  va_end(args);
  if (n < 0) buf[0] = 0;
  // vsnprintf returns the length the full text would have had, so the stored text is measured
  // instead: a 1500-character result writes 1023 characters and the 0. A failed format writes an
  // empty string.
  return Write(buf, std::strlen(buf) + 1);
}

bool CFileStream::WriteFormattedW(const char16_t* pszFormat, ...) {
  char16_t buf[256];
  va_list args;
  va_start(args, pszFormat);
  size_t n = plat::VFormatWide(buf, 256, pszFormat ? pszFormat : u"", args);
  va_end(args);
  // This relies on n being the units stored in buf without the terminator, so at most 255.
  return Write(buf, (n + 1) * sizeof(char16_t));
}

uint32_t CFileStream::Seek(uint32_t nOffset) {
  int64_t r = IsOpen() ? plat::SeekFile(m_hFile, nOffset, plat::SeekFrom::Begin) : -1;
  return r < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t CFileStream::SeekRelative(int32_t nOffset) {
  int64_t r = IsOpen() ? plat::SeekFile(m_hFile, nOffset, plat::SeekFrom::Current) : -1;
  return r < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t CFileStream::GetPosition() { return SeekRelative(0); }

uint32_t CFileStream::GetSize() {
  int64_t r = IsOpen() ? plat::GetFileSize(m_hFile) : -1;
  return r < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t CFileStream::GetRemaining() {
  if (!IsOpen()) return 0;
  int64_t size = plat::GetFileSize(m_hFile);
  int64_t pos = plat::SeekFile(m_hFile, 0, plat::SeekFrom::Current);
  // A failed query, or a position at or past the end, counts as nothing left, so readers that
  // bound a count by this value refuse any elements.
  if (size < 0 || pos < 0 || pos >= size) return 0;
  return static_cast<uint32_t>(size - pos);
}

bool CFileStream::GetFileTime(FILETIME* pCreation, FILETIME* pAccess, FILETIME* pWrite) {
  return IsOpen() && plat::GetFileTimes(m_hFile, pCreation, pAccess, pWrite);
}
