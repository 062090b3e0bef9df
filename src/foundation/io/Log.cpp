#include "foundation/io/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"

uint32_t g_nLogThreshold = LOG_QUIET;
CTimerRegistry* g_pTimerRegistry = nullptr;

namespace {
FILE* g_pLogFile = nullptr;
bool g_bAtExitRegistered = false;

void FormatNow(const char* pszFormat, char* buf, size_t cap) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // strftime returns 0 when the text does not fit and leaves the buffer undefined, hence the empty
  // string.
  if (std::strftime(buf, cap, pszFormat, &local) == 0) buf[0] = 0;
}

// The platform layer (message boxes, cursor files, the display) reports through the log.
void LogFromPlatform(uint32_t nLevel, const char* pszText) { LogMessage(nLevel, "%s", pszText); }
// The constant exists for its initialiser: the comma expression installs the sink during static
// initialisation.
[[maybe_unused]] const bool g_bPlatformLogInstalled = (plat::SetLogSink(&LogFromPlatform), true);
}  // namespace

HRESULT OpenLogFile(const char* pszFileName) {
  if (g_pLogFile) CloseLogFile();
  if (!pszFileName) return E_FAIL;
  std::string path = plat::ResolvePath(pszFileName);
  // Emptied, then written at its end: each entry goes out in one write at the file's end, so
  // that two programs started in one folder (the two players of a network battle) interleave
  // whole entries instead of writing over each other's at their own offsets.
  FILE* pEmptied = std::fopen(path.c_str(), "w");
  if (!pEmptied) return E_FAIL;
  std::fclose(pEmptied);
  g_pLogFile = std::fopen(path.c_str(), "a");
  if (!g_pLogFile) return E_FAIL;
  if (!g_bAtExitRegistered) {
    std::atexit(CloseLogFile);
    g_bAtExitRegistered = true;
  }
  LogMessage(LOG_ERROR, "*** Log File Opened ***\n");
  LogCurrentTime(LOG_ERROR);
  return S_OK;
}

HRESULT LogMessage(uint32_t nLevel, const char* pszFormat, ...) {
  if (nLevel < g_nLogThreshold) return S_OK;
  if (!pszFormat) return E_FAIL;
  if (!g_pLogFile && FAILED(OpenLogFile("result.txt"))) return E_FAIL;
  char line[LOG_LINE_BUFFER];
  va_list args;
  va_start(args, pszFormat);
  const int n = std::vsnprintf(line, sizeof line, pszFormat, args);  // cuts an over-long message
  va_end(args);
  // A message cut short still ends its line when it was meant to, not joined to the next one.
  const size_t nFormat = std::strlen(pszFormat);
  if (n >= static_cast<int>(sizeof line) && nFormat > 0 && pszFormat[nFormat - 1] == '\n')
    line[sizeof line - 2] = '\n';
  std::fputs(line, g_pLogFile);
  std::fflush(g_pLogFile);
  return S_OK;
}

void CloseLogFile() {
  // Without this return the closing banner could make LogMessage open a new file.
  if (!g_pLogFile) return;
  // "%#c" is the long date form of the original runtime; glibc knows only "%c".
  char stamp[128];
  FormatNow("%c %p", stamp, sizeof stamp);
  char text[200];
  std::snprintf(text, sizeof text, "\n\n****************** Log file closed %s\n\n", stamp);
  LogMessage(LOG_ERROR, "%s", text);
  std::fclose(g_pLogFile);
  g_pLogFile = nullptr;
}

void LogCurrentTime(uint32_t nLevel) {
  char stamp[128];
  FormatNow("Time: %c %p \n", stamp, sizeof stamp);
  LogMessage(nLevel, "%s", stamp);
}

bool IsLogOpen() { return g_pLogFile != nullptr; }

void CTimerStat::AddSample(uint32_t dwMilliseconds) {
  // Newest goes in front because GetRecentRate walks from the beginning.
  m_lstSamples.push_front(dwMilliseconds);
  ++m_nSampleCount;
  ++m_nEventCount;
  m_dwTotalMilliseconds += dwMilliseconds;
}

float CTimerStat::GetAverageRate() const {
  if (m_dwTotalMilliseconds == 0) return -1.0f;
  // The product is formed in 32 bits and read as signed, as the statistics always did.
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(m_nEventCount) * 1000u);
  // Example: 30 events in 1500 ms give 30000 / 1500 = 20 per second. With no time recorded the
  // result is -1, whereas GetRecentRate gives 0.
  return static_cast<float>(product) / static_cast<float>(m_dwTotalMilliseconds);
}

float CTimerStat::GetRecentRate() const {
  int n = m_nSampleCount < 5 ? m_nSampleCount : 5;
  if (n <= 0) return 0.0f;
  uint32_t sum = 0;
  int i = 0;
  for (auto it = m_lstSamples.begin(); it != m_lstSamples.end() && i < n; ++it, ++i) sum += *it;
  if (sum == 0) return 0.0f;
  return static_cast<float>(n * 1000) / static_cast<float>(sum);
}

CTimerStat* FindTimerStat(const char* pszName) {
  if (!g_pTimerRegistry || !pszName) return nullptr;
  auto it = g_pTimerRegistry->m_mapNameToIndex.find(pszName);
  if (it == g_pTimerRegistry->m_mapNameToIndex.end()) return nullptr;
  // The map and the vector are separate public members, so an index is checked before use.
  if (it->second < 0 || it->second >= static_cast<int>(g_pTimerRegistry->m_aStats.size()))
    return nullptr;
  return g_pTimerRegistry->m_aStats[static_cast<size_t>(it->second)];
}
