/*
 * Drives the cursor functions through handles: system cursors looked up by number, cursors loaded
 * from files, the frame shown at a given time, destruction and the display counter. Files are
 * first written by the sampledata writers and then loaded by name. The animation test freezes the
 * clock, steps it by hand and pumps messages, so the shown frame depends on no real time. The
 * current cursor and the last error are shared state, which the tests set to a known value before
 * checking a change.
 */
#include <string>

#include "platform/Cursor.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "sampledata/AniWriter.h"
#include "support/TempWorkDir.h"
#include "support/WindowTestSupport.h"

using namespace plat;

namespace {

class CursorTest : public WindowTest {
 protected:
  TempWorkDir m_dir;

  // Four frames; steps 0, 1, 2, 3, 1 of 6, 6, 12, 6, 30 jiffies (100, 100, 200, 100, 500 ms).
  std::string WriteWaitCursor(const char* name) {
    EXPECT_TRUE(CreateDirectories("Brask/images/cmn"));
    std::vector<sampledata::CursorFrame> frames;
    for (uint32_t c : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u})
      frames.push_back(sampledata::MakeArrowFrame(c, 3, 4));
    // Frame 1 is shown by step 1 and again by step 4, so code that mixes up step and frame numbers
    // gives a wrong frame at the end of the period.
    EXPECT_TRUE(sampledata::WriteAniFile(name, frames, 6, {6, 6, 12, 6, 30}, {0, 1, 2, 3, 1}));
    return name;
  }
};

}  // namespace

TEST_F(CursorTest, SystemCursorsAreSharedByNumber) {
  const uintptr_t ids[] = {IDC_ARROW,  IDC_IBEAM,   IDC_WAIT,     IDC_CROSS,    IDC_UPARROW,
                           IDC_SIZE,   IDC_ICON,    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                           IDC_SIZENS, IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING};
  for (uintptr_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(IsSystemCursorId(id));
    HCURSOR c = LoadSystemCursor(id);
    ASSERT_NE(c, nullptr);
    // A second load by the same number must give the same handle, not a copy.
    EXPECT_EQ(LoadSystemCursor(id), c);
    CursorInfo info;
    ASSERT_TRUE(GetCursorInfo(c, &info));
    EXPECT_TRUE(info.system);
    EXPECT_EQ(info.systemId, id);
    EXPECT_FALSE(DestroyCursor(c));  // shared: stays
  }
  EXPECT_NE(LoadSystemCursor(IDC_ARROW), LoadSystemCursor(IDC_WAIT));
  EXPECT_FALSE(IsSystemCursorId(0));
  // This number is a gap between IDC_SIZEALL and IDC_NO, so a plain range check would wrongly
  // accept it.
  EXPECT_FALSE(IsSystemCursorId(32647));
  EXPECT_EQ(LoadSystemCursor(12345), nullptr);
}

TEST_F(CursorTest, AnimatedCursorShowsTheFrameOfTheClock) {
  MakeMainWindow();
  WriteWaitCursor("Brask/images/cmn/wait.ani");
  // Data sets mix letter cases; the file is found all the same.
  HCURSOR ani = LoadCursorFromFile("brask\\Images\\CMN\\WAIT.ANI");
  ASSERT_NE(ani, nullptr);
  CursorInfo info;
  ASSERT_TRUE(GetCursorInfo(ani, &info));
  EXPECT_FALSE(info.system);
  // Four frames but five steps; 6 + 6 + 12 + 6 + 30 = 60 jiffies of 1/60 s make the period of 1000
  // ms.
  EXPECT_EQ(info.frameCount, 4);
  EXPECT_EQ(info.stepCount, 5);
  EXPECT_EQ(info.periodMs, 1000u);
  EXPECT_EQ(info.width, 32);
  EXPECT_EQ(info.hotX, 3);
  EXPECT_EQ(info.hotY, 4);

  SetTestClock(5000);
  HCURSOR arrow = LoadSystemCursor(IDC_ARROW);
  SetCursor(arrow);
  EXPECT_EQ(GetShownCursorFrame(), 0);
  EXPECT_EQ(SetCursor(ani), arrow);
  EXPECT_EQ(GetCursor(), ani);
  struct Step {
    uint32_t advance;
    int frame;
  };
  // The advances add up to 0, 99, 100, 200, 399, 400, 500, 999 and 1000 ms. Frame 1 returns at 500
  // for the long last step, and 1000 starts the next period at frame 0.
  const Step steps[] = {{0, 0}, {99, 0},  {1, 1},   {100, 2}, {199, 2},
                        {1, 3}, {100, 1}, {499, 1}, {1, 0}};
  for (const Step& s : steps) {
    StepTestClock(s.advance);
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);  // the pump moves the animation along
    EXPECT_EQ(GetShownCursorFrame(), s.frame) << "after " << GetTime() - 5000 << " ms";
  }
  // Setting it again keeps the animation going; changing cursors restarts it.
  StepTestClock(150);
  // The clock stands 1150 ms after the first set, 150 ms into the second pass, hence frame 1. A
  // restart would show frame 0, as it does below after the change to the arrow and back.
  SetCursor(ani);
  EXPECT_EQ(GetShownCursorFrame(), 1);
  SetCursor(arrow);
  SetCursor(ani);
  EXPECT_EQ(GetShownCursorFrame(), 0);
  // This call takes a time since the start instead of the clock: 1250 is 250 ms into the second
  // pass, inside step 2 (200 to 400 ms).
  EXPECT_EQ(GetCursorFrameAt(ani, 1250), 2);
  EXPECT_EQ(GetCursorFrameAt(arrow, 1250), 0);
  EXPECT_EQ(GetCursorFrameAt(nullptr, 0), -1);

  // The cursor in use cannot be destroyed; once replaced it can, once.
  EXPECT_FALSE(DestroyCursor(ani));
  SetCursor(arrow);
  EXPECT_TRUE(DestroyCursor(ani));
  EXPECT_FALSE(DestroyCursor(ani));
  EXPECT_FALSE(GetCursorInfo(ani, &info));
  SetCursor(ani);  // a stale handle changes nothing
  EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(CursorTest, MissingAndBrokenFilesFailWithTheirErrors) {
  // Clearing the error first keeps a leftover code from an earlier call from satisfying the check.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadCursorFromFile("Brask/images/cmn/none.ani"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  m_dir.WriteAll("bad.ani", "RIFF\x10\0\0\0ACONanih");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadCursorFromFile("bad.ani"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  // A plain cursor file is a still cursor.
  m_dir.WriteAll("still.cur", sampledata::BuildCurBytes(sampledata::MakeArrowFrame(0xFFFFFFFFu)));
  HCURSOR still = LoadCursorFromFile("still.cur");
  ASSERT_NE(still, nullptr);
  CursorInfo info;
  ASSERT_TRUE(GetCursorInfo(still, &info));
  EXPECT_EQ(info.frameCount, 1);
  // A single frame has nothing to repeat, so its period is 0.
  EXPECT_EQ(info.periodMs, 0u);
}

// Rates from the file may add up past 32 bits of milliseconds: the period does not wrap.
TEST_F(CursorTest, PeriodOfHugeRatesHasSixtyFourBits) {
  const auto frame = sampledata::MakeArrowFrame(0xFFFFFFFFu);
  m_dir.WriteAll("slow.ani",
                 sampledata::BuildAniBytes({frame, frame}, 10, {0xFFFFFFFFu, 0xFFFFFFFFu}, {1, 0}));
  HCURSOR slow = LoadCursorFromFile("slow.ani");
  ASSERT_NE(slow, nullptr);
  CursorInfo info;
  ASSERT_TRUE(GetCursorInfo(slow, &info));
  EXPECT_EQ(info.stepCount, 2);
  // The product is formed in 64 bits before the division: 143165576500 ms in all. Each step lasts
  // half of that, far beyond the largest 32-bit time asked for below.
  EXPECT_EQ(info.periodMs, uint64_t{0xFFFFFFFFu} * 2 * 1000 / 60);
  EXPECT_EQ(GetCursorFrameAt(slow, 0xFFFFFFFFu), 1) << "still the first step, which shows frame 1";
  EXPECT_TRUE(DestroyCursor(slow));
}

// A cursor is visible only if one is set and the counter is not negative. The counter starts at 0,
// falls to -2 and climbs back, so the first show after two hides is not enough; at the end a null
// cursor hides it even with the counter at 1.
TEST_F(CursorTest, ShowCursorKeepsADisplayCounter) {
  EXPECT_FALSE(IsCursorShown());  // no cursor yet
  SetCursor(LoadSystemCursor(IDC_ARROW));
  EXPECT_TRUE(IsCursorShown());
  EXPECT_EQ(ShowCursor(false), -1);
  EXPECT_FALSE(IsCursorShown());
  EXPECT_EQ(ShowCursor(false), -2);
  EXPECT_EQ(ShowCursor(true), -1);
  EXPECT_FALSE(IsCursorShown());
  EXPECT_EQ(ShowCursor(true), 0);
  EXPECT_TRUE(IsCursorShown());
  EXPECT_EQ(ShowCursor(true), 1);
  SetCursor(nullptr);
  EXPECT_FALSE(IsCursorShown());
  EXPECT_EQ(GetShownCursorFrame(), -1);
}
