/*
 * Numbers and names temporary files; the atomic increment returns its own result, so concurrent
 * callers get different numbers.
 */
#include "foundation/io/TempFileCopy.h"

#include <atomic>

#include "platform/FileSystem.h"

namespace {
std::atomic<int> g_nTempFileCounter{0};
}

int TempFile_NextNumber() { return ++g_nTempFileCounter; }

std::string TempFile_Name(const char* pszPrefix, int nNumber) {
  return plat::TempFileName(".", pszPrefix, static_cast<unsigned>(nNumber));
}
