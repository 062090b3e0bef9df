/*
 * Checks a map record's version, logs refusals and reads its texts; each function answers false on
 * failure, so a reader can return that result directly.
 */
#include "foundation/io/MapRecord.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool ReadMapVersion(CFileStream& fs, const char* pszOwner) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "%s::Read - record cut short\n", pszOwner);
    return false;
  }
  if (version != MAP_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "%s::Read - unknown record version (%d)\n", pszOwner, version);
    return false;
  }
  return true;
}

bool LogMapFailure(const char* pszOwner, const char* pszWhat) {
  LogMessage(LOG_ERROR, "%s::Read - record damaged or cut short at the %s; record refused\n",
             pszOwner, pszWhat ? pszWhat : "end");
  return false;
}

bool ReadMapText(CFileStream& fs, std::string& strText) {
  char buffer[MAP_TEXT_READ_BUFFER];
  bool ok = fs.ReadString(buffer, sizeof buffer);
  // Assigned even on failure: an over-long text arrives cut to 1024 bytes, so callers must check
  // the result.
  strText = buffer;
  return ok;
}
