// The millisecond clock of the game. It wraps at 32 bits like the system timer the game was
// written for. Tests freeze it and step it so that nothing has to sleep.
#pragma once

#include <cstdint>

namespace plat {

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t GetTime();

// Freezes the clock at `ms`; GetTime answers that value until stepped or released.
void SetTestClock(uint32_t ms);
// Advances a frozen clock (wrapping at 32 bits). Does nothing while the clock runs.
void StepTestClock(uint32_t ms);
// Returns to the real clock.
void ReleaseTestClock();
bool IsTestClock();

// The seconds field (0..59) of the local wall-clock time; tests fix it (-1 releases it).
int GetLocalSeconds();
void SetTestLocalSeconds(int nSeconds);

// Waits for the given time on the real clock; returns at once while the clock is frozen
// (after stepping the frozen clock by the same amount).
void Sleep(uint32_t ms);

}  // namespace plat
