/*
 * Turns each noted swap into a text line of two clock readings, through one log created on first
 * request.
 */
#include "platform/SwapTimeLog.h"

#include <time.h>

#include <cinttypes>
#include <cstdlib>
#include <memory>

namespace plat {

namespace {

int64_t Read(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  // Widened before multiplying so the product is 64-bit: 2 s and 5 ns give 2000000005.
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

CSwapTimeLog* CSwapTimeLog::Get() {
  // Runs once, even with threads racing; a null result is kept too, so setting the variable later
  // does nothing.
  static const std::unique_ptr<CSwapTimeLog> s_log = [] {
    const char* pszPath = std::getenv("DRAVOLEN_SWAP_TIMES");
    // Mode "w" empties a file left by an earlier run.
    std::FILE* f = pszPath && *pszPath ? std::fopen(pszPath, "w") : nullptr;
    return std::unique_ptr<CSwapTimeLog>(f ? new CSwapTimeLog(f) : nullptr);
  }();
  return s_log.get();
}

CSwapTimeLog::~CSwapTimeLog() {
  if (m_pFile) std::fclose(m_pFile);
}

void CSwapTimeLog::NoteSwap() {
  Write(Read(CLOCK_MONOTONIC), Read(CLOCK_PROCESS_CPUTIME_ID));
}

void CSwapTimeLog::Write(int64_t nWallNs, int64_t nCpuNs) {
  std::fprintf(m_pFile, "%" PRId64 " %" PRId64 "\n", nWallNs, nCpuNs);
  // A reader watching the file while the program runs sees it a second or so behind.
  if (++m_nUnflushed >= 64) {
    std::fflush(m_pFile);
    m_nUnflushed = 0;
  }
}

}  // namespace plat
