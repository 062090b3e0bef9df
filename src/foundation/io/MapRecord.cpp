/*
 * Writes and reads the header and texts of map records, with the reading side checking version,
 * count and text length.
 */
#include "foundation/io/MapRecord.h"

#include "foundation/io/FileStream.h"

bool WriteMapHeader(CFileStream& fs, size_t nCount) {
  bool ok = fs.WriteInt(1);
  // The count is written even if the version failed; ok comes last so that && cannot skip the
  // write.
  return fs.WriteInt(static_cast<int32_t>(nCount)) && ok;
}

// nMinEntryBytes must not be 0, as it divides the bytes left: 100 bytes at 8 an entry allow 12, so
// 13 is refused.
bool ReadMapHeader(CFileStream& fs, uint32_t nMinEntryBytes, int32_t& nCount) {
  nCount = 0;
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t count = 0;
  if (!fs.ReadInt(count)) return false;
  if (count <= 0) return true;
  // Never trust a count beyond what the bytes left in the file can hold.
  if (static_cast<uint32_t>(count) > fs.GetRemaining() / nMinEntryBytes) return false;
  nCount = count;
  return true;
}

bool WriteMapText(CFileStream& fs, const std::string& strText) {
  size_t n = strText.size() < MAP_TEXT_MAX ? strText.size() : MAP_TEXT_MAX;
  bool ok = fs.Write(strText.data(), n);
  return fs.Write("", 1) && ok;
}

bool ReadMapText(CFileStream& fs, std::string& strText) {
  char buffer[MAP_TEXT_READ_BUFFER];
  bool ok = fs.ReadString(buffer, sizeof buffer);
  strText = buffer;
  return ok;
}
