/*
 * Milliseconds come from the steady clock unless a test has frozen them, in which case a stored
 * value is served and moved by hand. GetTime and Sleep both look at the same frozen flag, so code
 * that waits and then reads the time sees the two agree.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

namespace {
std::atomic<bool> g_frozen{false};
std::atomic<uint32_t> g_frozenValue{0};
std::atomic<int> g_testLocalSeconds{-1};
}  // namespace

uint32_t GetTime() {
  if (g_frozen.load()) return g_frozenValue.load();
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void SetTestClock(uint32_t ms) {
  // The value is stored before the flag is raised, so a reader that finds the clock frozen gets
  // the new value.
  g_frozenValue.store(ms);
  g_frozen.store(true);
}

void StepTestClock(uint32_t ms) {
  if (g_frozen.load()) g_frozenValue.fetch_add(ms);
}

void ReleaseTestClock() { g_frozen.store(false); }

bool IsTestClock() { return g_frozen.load(); }

int GetLocalSeconds() {
  const int nFixed = g_testLocalSeconds.load();
  if (nFixed >= 0) return nFixed;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_sec % 60;  // a leap second counts as 0
}

// Fixed seconds are folded into a minute: 75 is stored as 15.
void SetTestLocalSeconds(int nSeconds) { g_testLocalSeconds.store(nSeconds < 0 ? -1 : nSeconds % 60); }

void Sleep(uint32_t ms) {
  if (g_frozen.load()) {
    StepTestClock(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace plat
