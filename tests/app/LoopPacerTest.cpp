// The message loop's pacing: steps and frames per second of simulated time, with passes that wait
// as long as the pacer allows. Nothing sleeps: the loop is replayed on a counted clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/LoopPacer.h"

namespace {

struct Counts {
  int nPasses = 0, nSteps = 0, nDraws = 0, nLongestGap = 0;
};

// One second of idle passes from dwStart as GAME_Main runs them: each pass that works costs
// dwWorkMs, a pass without work waits what WaitMs allows (at least a millisecond: the real wait
// returns after the time). GAME_Action's own rule steps the paced modes only after 34 ms.
Counts Replay(bool bUnpaced, uint32_t dwStart, uint32_t dwWorkMs) {
  CLoopPacer pacer;
  Counts c;
  uint32_t dwNow = dwStart, dwLastAction = dwStart - 1000, dwLastDraw = dwStart;
  while (dwNow - dwStart < 1000 && c.nPasses < 100000) {
    ++c.nPasses;
    bool bWorked = false;
    if (pacer.StepDue(bUnpaced, dwNow)) {
      const bool bStepped = bUnpaced || dwNow - dwLastAction > CLoopPacer::kFrameStepMs;
      if (bStepped) {
        dwLastAction = dwNow;
        ++c.nSteps;
      }
      if (pacer.DrawDue(bUnpaced, bStepped, dwNow)) {
        if (c.nDraws > 0 && static_cast<int>(dwNow - dwLastDraw) > c.nLongestGap)
          c.nLongestGap = static_cast<int>(dwNow - dwLastDraw);
        pacer.Drawn(dwNow);
        dwLastDraw = dwNow;
        ++c.nDraws;
        bWorked = true;
      }
    }
    if (bWorked) {
      dwNow += dwWorkMs;
    } else {
      const uint32_t dwWait = pacer.WaitMs(bUnpaced, dwNow, dwLastAction);
      EXPECT_GT(dwWait, 0u) << "a pass with nothing to do must wait";
      dwNow += dwWait > 0 ? dwWait : 1;
    }
  }
  return c;
}

TEST(LoopPacerTest, PassesRunAtTheDisplayRateAndIdlePassesWait) {
  struct Case {
    const char* name;
    bool bUnpaced;
    uint32_t dwStart, dwWorkMs;
    int nMinSteps, nMaxSteps, nMinDraws, nMaxDraws;
  };
  // 1000 ms: unpaced modes step and draw once per 16 ms period (62 or 63 times); the paced
  // modes step every 35 ms (28 or 29) and draw after each step and at 60 Hz in between.
  const Case kCases[] = {
      {"unpaced, quick frames", true, 5000, 2, 62, 63, 62, 63},
      {"unpaced, clock wraps", true, 0xFFFFFF00u, 2, 62, 63, 62, 63},
      {"unpaced, frames slower than the display", true, 5000, 40, 25, 26, 25, 26},
      {"paced, quick frames", false, 5000, 2, 28, 29, 62, 90},
      {"paced, clock wraps", false, 0xFFFFFF00u, 2, 28, 29, 62, 90},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    const Counts c = Replay(k.bUnpaced, k.dwStart, k.dwWorkMs);
    EXPECT_GE(c.nSteps, k.nMinSteps);
    EXPECT_LE(c.nSteps, k.nMaxSteps);
    EXPECT_GE(c.nDraws, k.nMinDraws);
    EXPECT_LE(c.nDraws, k.nMaxDraws);
    // No frame waits longer than a display period beyond the work of the pass before it.
    EXPECT_LE(c.nLongestGap, static_cast<int>(CLoopPacer::kDisplayPeriodMs + k.dwWorkMs));
    // Waiting passes are few: about one per frame, not one per millisecond.
    EXPECT_LE(c.nPasses, 3 * c.nDraws + 3);
  }
}

TEST(LoopPacerTest, FirstPassStepsAndDrawsAtOnce) {
  for (bool bUnpaced : {false, true}) {
    CLoopPacer pacer;
    EXPECT_FALSE(pacer.HasDrawn());
    EXPECT_TRUE(pacer.StepDue(bUnpaced, 123));
    EXPECT_TRUE(pacer.DrawDue(bUnpaced, false, 123));
    pacer.Drawn(123);
    EXPECT_TRUE(pacer.HasDrawn());
    EXPECT_EQ(pacer.StepDue(bUnpaced, 130), !bUnpaced);
    EXPECT_EQ(pacer.WaitMs(bUnpaced, 130, 123), 9u);  // the next frame comes before the next step
    EXPECT_TRUE(pacer.DrawDue(bUnpaced, true, 130));  // a step that ran is always shown
    EXPECT_EQ(pacer.DrawDue(bUnpaced, false, 130), bUnpaced);
    EXPECT_TRUE(pacer.StepDue(bUnpaced, 139));
    EXPECT_TRUE(pacer.DrawDue(bUnpaced, false, 139));
  }
}

}  // namespace
