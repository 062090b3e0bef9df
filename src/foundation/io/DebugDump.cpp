/*
 * Appends text to a named file, opening and closing it for each call. The name, the started flag
 * and the logged flag belong together, and SetDumpFileName resets all three. The on/off switch is
 * separate and outlives a change of name.
 */
#include "foundation/io/DebugDump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/io/Log.h"

namespace {
std::string s_strDumpName;
// The file is truncated by the first write under a name, appended to afterwards.
bool s_bDumpStarted = false;
bool s_bDumpFailureLogged = false;
// -1 until first looked at.
int s_nDumpEnabled = -1;
}  // namespace

void SetDumpEnabled(bool bEnabled) { s_nDumpEnabled = bEnabled ? 1 : 0; }

bool IsDumpEnabled() {
  if (s_nDumpEnabled < 0) {
    const char* pszValue = std::getenv("DRAVOLEN_DEBUG_DUMP");
    // The environment is read once and the answer kept until SetDumpEnabled replaces it; any value
    // but exactly "1" means off.
    s_nDumpEnabled = pszValue && std::strcmp(pszValue, "1") == 0 ? 1 : 0;
  }
  return s_nDumpEnabled == 1;
}

void SetDumpFileName(const char* pszName) {
  s_strDumpName = pszName ? pszName : "";
  if (s_strDumpName.size() > static_cast<size_t>(DUMP_MAX_NAME)) s_strDumpName.resize(DUMP_MAX_NAME);
  s_bDumpStarted = false;
  s_bDumpFailureLogged = false;
}

const std::string& GetDumpFileName() { return s_strDumpName; }

bool AppendToDumpFile(const std::string& strText) {
  if (s_strDumpName.empty() || !IsDumpEnabled()) return false;
  std::FILE* f = std::fopen(s_strDumpName.c_str(), s_bDumpStarted ? "ab" : "wb");
  bool bOk = f != nullptr;
  if (f) {
    bOk = std::fwrite(strText.data(), 1, strText.size(), f) == strText.size();
    // fclose stands first in the && so that the file is closed even after a short write. Its
    // result counts too, because buffered bytes may fail only here.
    bOk = std::fclose(f) == 0 && bOk;
  }
  s_bDumpStarted = true;
  if (!bOk && !s_bDumpFailureLogged) {
    s_bDumpFailureLogged = true;
    LogMessage(LOG_WARNING, "The debug dump \"%s\" cannot be written.\n", s_strDumpName.c_str());
  }
  return bOk;
}
