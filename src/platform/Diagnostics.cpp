/*
 * Formats messages into one line for a process-wide sink, or stderr when none is set, and keeps
 * the last-error code separately for each thread.
 */
#include "platform/Diagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace plat {

namespace {
std::atomic<LogSink> g_sink{nullptr};
thread_local DWORD t_lastError = ERROR_SUCCESS;
}  // namespace

LogSink SetLogSink(LogSink sink) { return g_sink.exchange(sink); }

void PlatformLog(uint32_t level, const char* format, ...) {
  // Longer messages are cut to 1023 characters.
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (LogSink sink = g_sink.load())
    sink(level, line);
  else
    std::fputs(line, stderr);
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

}  // namespace plat
