// How the platform layer reports trouble. It sits below the game's log, so it writes through a
// sink that the log installs (without one, lines go to stderr), and it keeps a per-thread
// last-error code for callers that log "GetLastError returned %u".
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace plat {

using LogSink = void (*)(uint32_t level, const char* text);

// Installs the sink (null returns to stderr) and returns the previous one.
LogSink SetLogSink(LogSink sink);

// printf-style line to the sink at the given level.
void PlatformLog(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Error codes the layer sets (Windows numbers).
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_BAD_DRIVER = 2001;

DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace plat
