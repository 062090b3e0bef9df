// The program's log "result.txt" and the named timing statistics.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

// Levels of the messages, by what they report (the log itself only compares numbers).
constexpr uint32_t LOG_TRACE = 25;          // call traces ("Entering ...")
constexpr uint32_t LOG_DETAIL = 50;         // detail: cursor loading, per-step values
constexpr uint32_t LOG_WARNING = 75;        // warnings and recoverable errors
constexpr uint32_t LOG_ERROR = 99;          // errors, data repairs, start-up messages, banners
constexpr uint32_t LOG_PROGRESS = 100;      // initialisation progress
constexpr uint32_t LOG_QUIET = 101;         // the threshold while the debug log is off
constexpr uint32_t LOG_COMMAND_LINE = 198;  // command-line errors, written even when quiet

// Messages below this level are dropped. LOG_QUIET at start.
extern uint32_t g_nLogThreshold;

// Size of the line buffer a message is formatted into; longer messages are cut.
constexpr int LOG_LINE_BUFFER = 512;

[[nodiscard]] HRESULT OpenLogFile(const char* pszFileName);
HRESULT LogMessage(uint32_t nLevel, const char* pszFormat, ...)
    __attribute__((format(printf, 2, 3)));
void CloseLogFile();
void LogCurrentTime(uint32_t nLevel);
bool IsLogOpen();

// Statistics of one named timer: recent interval samples (newest first) and totals.
class CTimerStat {
 public:
  void AddSample(uint32_t dwMilliseconds);  // records an interval and counts one event
  float GetAverageRate() const;             // events per second over the whole life
  float GetRecentRate() const;              // events per second over the last (up to 5) samples

  std::list<uint32_t> m_lstSamples;
  int32_t m_nSampleCount = 0;
  int32_t m_nEventCount = 0;
  uint32_t m_dwTotalMilliseconds = 0;
};

// Registry of named timers; none exists unless a profiler creates one.
struct CTimerRegistry {
  std::map<std::string, int> m_mapNameToIndex;
  std::vector<CTimerStat*> m_aStats;  // not owned
};
extern CTimerRegistry* g_pTimerRegistry;

CTimerStat* FindTimerStat(const char* pszName);
