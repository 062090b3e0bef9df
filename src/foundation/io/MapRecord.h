// The record form shared by the persistent maps: version 1, count, entries in key order.
// A reader stages the entries and merges them only when the whole record was read, so a refused
// or cut file leaves the map as it was.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/strings/MyString.h"

class CFileStream;

// The version word of every map record.
constexpr int32_t MAP_RECORD_VERSION = 1;
// Longest text a map record carries; the reader's buffer holds one more and the terminator.
constexpr size_t MAP_TEXT_MAX = 1023;
constexpr size_t MAP_TEXT_READ_BUFFER = 1025;
// The shortest entry: a value and an empty text's 0 byte.
constexpr uint32_t kMinMapEntryBytes = 5;

// Reads a map record's version word: false (logged under the owner's name) when the file ends
// first or the record is of another version.
[[nodiscard]] bool ReadMapVersion(CFileStream& fs, const char* pszOwner);
// Logs the item a map record could not be read at; false.
bool LogMapFailure(const char* pszOwner, const char* pszWhat);
// A text and its 0 byte into the reader's buffer; false when it does not fit or is cut off by
// the end of the file.
[[nodiscard]] bool ReadMapText(CFileStream& fs, std::string& strText);

// The walk step of a map record's entry count: a count of 0 or less reads as no entries (as
// every map record reads it); one the bytes left cannot hold fails before anything is allocated.
template <class Io>
void TransferMapCount(Io& io, int32_t& nCount, uint32_t nMinEntryBytes) {
  io.Value(nCount, "count");
  if constexpr (!Io::kWriting) {
    if (nCount < 0) nCount = 0;
    if (io.Ok() && static_cast<uint64_t>(nCount) * nMinEntryBytes > io.Stream().GetRemaining()) io.Fail("count");
  }
}

// The walk step of an entry's text: written as at most MAP_TEXT_MAX bytes of it and one 0 byte,
// read back when it fits the reader's buffer.
template <class Io>
void TransferMapText(Io& io, CMyString& str, const char* pszWhat) {
  if constexpr (Io::kWriting) {
    if (str.m_strText.size() > MAP_TEXT_MAX) str.m_strText.resize(MAP_TEXT_MAX);
    io.String(str, pszWhat);
  } else {
    io.BoundedString(str, MAP_TEXT_READ_BUFFER, pszWhat);
  }
}
