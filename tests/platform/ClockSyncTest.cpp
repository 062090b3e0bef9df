/*
 * Exercises the replaceable clock and the thread primitives of the platform layer. The clock is
 * shared by free functions, so the test that freezes it also releases it; the lock test probes
 * from a second thread, and the event test is set from one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Clock.h"
#include "platform/Sync.h"

TEST(ClockTest, FrozenClockStepsAndWrapsAt32Bits) {
  plat::SetTestClock(0xFFFFFFF0u);
  EXPECT_EQ(plat::GetTime(), 0xFFFFFFF0u);
  plat::StepTestClock(0x20);
  // 0xFFFFFFF0 + 0x20 passes 32 bits and keeps 0x10; the sleep then adds 100 (0x64) and gives
  // 0x74.
  EXPECT_EQ(plat::GetTime(), 0x10u);
  plat::Sleep(100);  // a frozen clock does not wait, it steps
  EXPECT_EQ(plat::GetTime(), 0x74u);
  plat::ReleaseTestClock();
  EXPECT_FALSE(plat::IsTestClock());
  plat::StepTestClock(5);  // no effect on the real clock
}

TEST(SyncTest, CriticalSectionIsRecursive) {
  plat::CriticalSection cs;
  cs.Enter();
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
  bool other = true;
  std::thread t([&] { other = cs.TryEnter(); });
  t.join();
  EXPECT_FALSE(other) << "another thread must not enter while held";
  cs.Leave();
}

TEST(SyncTest, AutoResetEventReleasesOneWaitThenResets) {
  plat::Event e;
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0)) << "auto-reset";
  plat::Event manual(true);
  manual.Set();
  EXPECT_TRUE(manual.Wait(0));
  EXPECT_TRUE(manual.Wait(0));
  std::thread t([&] { e.Set(); });
  EXPECT_TRUE(e.Wait(plat::kInfinite));
  t.join();
}
