// The record form shared by the persistent maps: version 1, count, entries in key order.
// A reader stages the entries and merges them only when the whole record was read, so a refused
// or cut file leaves the map as it was.
#pragma once

#include <cstdint>
#include <string>

class CFileStream;

// Longest text a map record carries; the reader's buffer holds one more and the terminator.
constexpr size_t MAP_TEXT_MAX = 1023;
constexpr size_t MAP_TEXT_READ_BUFFER = 1025;

// Writes version 1 and the count.
bool WriteMapHeader(CFileStream& fs, size_t nCount);
// Reads the version and the count. False for a version other than 1, a short read, or a count
// that the rest of the file cannot hold at nMinEntryBytes an entry. A count of 0 or less reads
// as 0 entries.
[[nodiscard]] bool ReadMapHeader(CFileStream& fs, uint32_t nMinEntryBytes, int32_t& nCount);
// A text as stored (at most MAP_TEXT_MAX bytes of it) and one 0 byte.
bool WriteMapText(CFileStream& fs, const std::string& strText);
// A text and its 0 byte into the reader's buffer; false when it does not fit or is cut off by
// the end of the file.
[[nodiscard]] bool ReadMapText(CFileStream& fs, std::string& strText);
