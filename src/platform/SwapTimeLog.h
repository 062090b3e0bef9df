// The times of the window's buffer swaps, for measuring the frames a player sees: when the
// setting DRAVOLEN_SWAP_TIMES names a file, every swap appends a line "WALL_NS CPU_NS" (the
// monotonic clock and the process's processor time over all its threads, in nanoseconds) to it.
// Without the setting nothing is kept or written. The lines are buffered and the file is closed
// when the program ends, so a program killed by a signal loses its last buffer at most.
#pragma once

#include <cstdint>
#include <cstdio>

namespace plat {

class CSwapTimeLog {
 public:
  // The log the setting asks for (opened on the first call), or null when it asks for none or
  // the file cannot be opened.
  static CSwapTimeLog* Get();

  explicit CSwapTimeLog(std::FILE* pFile) : m_pFile(pFile) {}
  ~CSwapTimeLog();
  CSwapTimeLog(const CSwapTimeLog&) = delete;
  CSwapTimeLog& operator=(const CSwapTimeLog&) = delete;

  // Appends the line for a swap made now.
  void NoteSwap();
  // Appends a line of the given times (the clocks' readings of NoteSwap).
  void Write(int64_t nWallNs, int64_t nCpuNs);

 private:
  std::FILE* m_pFile;
  int m_nUnflushed = 0;
};

}  // namespace plat
