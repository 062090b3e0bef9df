// The cursor styles: the fifteen animated cursors loaded from the sample data set, made current
// through the renderer, pushed and popped; the system cursors of Irda.
#include <gtest/gtest.h>

#include <string>

#include "engine2d/render/GLRenderer.h"
#include "platform/Cursor.h"
#include "platform/Diagnostics.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "sampledata/CursorFiles.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

// Each test gets fresh windowing, an empty cursor table and its own renderer behind g_pRenderer.
// GAME_InitCursors fills g_ahCursors, GAME_SetCursorStyle makes one entry current through that
// renderer, and the tests compare the renderer's record, the platform's current cursor and the log
// text.
class CursorStylesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    plat::ShutdownWindowing();
    ASSERT_TRUE(plat::InitWindowing());
    // The table is global, so handles from an earlier test would still be in it; the tests that
    // expect null entries depend on this.
    for (plat::HCURSOR& h : g_ahCursors) h = nullptr;
    m_pRenderer = new CGLRenderer;  // cursors need no display
    g_pRenderer = m_pRenderer;
    g_nLogThreshold = 25;
    // Drops the lines logged during set-up, so that a test's first read holds only its own.
    NewLog();
  }
  void TearDown() override {
    // The global is cleared before the delete so that it never points at a freed renderer.
    g_pRenderer = nullptr;
    delete m_pRenderer;
    for (plat::HCURSOR& h : g_ahCursors) h = nullptr;
    plat::ShutdownWindowing();
    ShellTest::TearDown();
  }

  static plat::HCURSOR Current() { return g_pRenderer->m_pCursor->GetHandle(); }

  // The log without the path look-ups' own lines.
  std::string NewCursorLog() {
    std::string all = NewLog(), kept;
    size_t at = 0;
    while (at < all.size()) {
      size_t end = all.find('\n', at);
      // The end is moved past the line break, so kept lines keep theirs; a last line without one
      // ends with the text. For "ab\ncd" the ends are 3 and 5.
      end = end == std::string::npos ? all.size() : end + 1;
      std::string line = all.substr(at, end - at);
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test.
      if (line.rfind("Entering fn: ", 0) != 0) kept += line;
      at = end;
    }
    return kept;
  }

  CGLRenderer* m_pRenderer = nullptr;
};

// The style lines of a full load, in the order the cursors are loaded.
std::string LoadLog(const std::string& failingStyle) {
  const char* order[] = {"POINTER_1",          "POINTER_2",         "WAIT",
                         "DESTINATION",        "DESTINATION_2",     "TARGET",
                         "TARGET_2",           "SCROLL_TOP",        "SCROLL_TOPLEFT",
                         "SCROLL_LEFT",        "SCROLL_BOTTOMLEFT", "SCROLL_BOTTOM",
                         "SCROLL_BOTTOMRIGHT", "SCROLL_RIGHT",      "SCROLL_TOPRIGHT"};
  std::string log = "Entering GAME_SetCursorStyle()...\n";
  for (const char* name : order) {
    // The look-up's complaint comes before the style's own line. The file named is always that of
    // SCROLL_LEFT, so the text fits no other failing style.
    if (failingStyle == name)
      log += "Cursor file \"" +
             std::string(FILE_GetFileName(GAME_GetCursorStyleFileId(CURSOR_STYLE_SCROLL_LEFT))) +
             "\" not found\n";
    log += std::string(" eCursorStyle = CURSOR_STYLE_") + name + "\n";
    log += failingStyle == name
               ? " Attempt to load cursor from file failed! GetLastError returned 2\n"
               : " Attempt to load cursor from file succeeded!\n";
  }
  // The closing line is expected after a failed style too, because the load carries on to the last
  // cursor.
  return log + "Finished GAME_SetCursorStyle()\n";
}

TEST_F(CursorStylesTest, AllFifteenLoadFromTheSampleDataSet) {
  CopySampleSet(m_dir.Path());
  // Discards whatever copying the sample set logged, since the load's log is compared whole.
  NewLog();
  EXPECT_TRUE(GAME_InitCursors());
  EXPECT_EQ(NewCursorLog(), LoadLog(""));
  for (int style = 0; style < CURSOR_STYLE_COUNT; ++style) {
    ASSERT_NE(g_ahCursors[style], nullptr) << GAME_GetCursorStyleName(style);
    plat::CursorInfo info;
    ASSERT_TRUE(plat::GetCursorInfo(g_ahCursors[style], &info));
    EXPECT_FALSE(info.system);
    EXPECT_GE(info.frameCount, 2) << "animated: " << GAME_GetCursorStyleName(style);
    EXPECT_EQ(info.width, 32);
    // Comparing with every earlier style covers each pair once and shows that no two styles share
    // a handle.
    for (int other = 0; other < style; ++other) EXPECT_NE(g_ahCursors[other], g_ahCursors[style]);
  }
  // Hot spots where the shapes point: the pointer's tip, the hourglass's middle, the scroll
  // arrows at their edges.
  struct Hot {
    // In a cursor 32 wide, 16 is the middle and 31 the last column.
    int style, x, y;
  } hots[] = {{CURSOR_STYLE_POINTER_1, 0, 0},
              {CURSOR_STYLE_WAIT, 16, 16},
              {CURSOR_STYLE_SCROLL_LEFT, 0, 16},
              {CURSOR_STYLE_SCROLL_BOTTOMRIGHT, 31, 31}};
  for (const Hot& h : hots) {
    plat::CursorInfo info;
    ASSERT_TRUE(plat::GetCursorInfo(g_ahCursors[h.style], &info));
    EXPECT_EQ(info.hotX, h.x) << GAME_GetCursorStyleName(h.style);
    EXPECT_EQ(info.hotY, h.y) << GAME_GetCursorStyleName(h.style);
  }
}

TEST_F(CursorStylesTest, StylesAreSetOrPushedAndPoppedBack) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteCursorFiles(m_dir.Path(), &error)) << error;
  ASSERT_TRUE(GAME_InitCursors());
  // As at start: the pointer pushed, then the stack emptied.
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_1, true);
  // Emptying the stack keeps the pointer current but forgets what it was pushed over. Otherwise
  // that entry would remain after the single pop below, and the final empty check would fail.
  g_pRenderer->ClearCursorStack();
  EXPECT_EQ(Current(), g_ahCursors[CURSOR_STYLE_POINTER_1]);
  EXPECT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_POINTER_1]);
  EXPECT_TRUE(g_pRenderer->m_CursorStack.IsEmpty());

  NewLog();
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  EXPECT_EQ(NewLog(),
            "Entering GAME_SetCursorStyle()...\n eCursorStyle = CURSOR_STYLE_WAIT\n Success! "
            "Cursor not NULL!\nFinished GAME_SetCursorStyle()\n");
  EXPECT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_WAIT]);
  EXPECT_FALSE(g_pRenderer->m_pCursor->HasName()) << "a file cursor carries no resource name";
  GAME_SetCursorStyle(CURSOR_STYLE_SCROLL_TOP, false);  // replaces the wait cursor
  EXPECT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_SCROLL_TOP]);
  // Setting without a push leaves the stack alone: it still holds just the pointer saved under the
  // wait cursor, so the pop returns there and not to the wait cursor.
  EXPECT_EQ(g_pRenderer->m_CursorStack.m_lstCursors.size(), 1u);
  g_pRenderer->PopCursor();
  EXPECT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_POINTER_1]);
  EXPECT_TRUE(g_pRenderer->m_CursorStack.IsEmpty());
}

TEST_F(CursorStylesTest, AMissingFileFailsTheLoadAndLeavesThatStyleUnchanged) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteCursorFiles(m_dir.Path(), &error)) << error;
  ASSERT_TRUE(
      plat::DeleteFile(FILE_GetFileName(GAME_GetCursorStyleFileId(CURSOR_STYLE_SCROLL_LEFT)).c_str()));
  NewLog();
  EXPECT_FALSE(GAME_InitCursors());
  EXPECT_EQ(NewCursorLog(), LoadLog("SCROLL_LEFT"));
  // Requires null for exactly the style whose file was deleted, so those loaded after it must be
  // present as well.
  for (int style = 0; style < CURSOR_STYLE_COUNT; ++style)
    EXPECT_EQ(g_ahCursors[style] == nullptr, style == CURSOR_STYLE_SCROLL_LEFT) << style;

  // Makes a loaded cursor current first, so that the failed set below has something it must leave
  // in place.
  GAME_SetCursorStyle(CURSOR_STYLE_SCROLL_RIGHT, false);
  ASSERT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_SCROLL_RIGHT]);
  NewLog();
  // The set reports the last error as it finds it, so it is fixed here to get the 2 in the
  // expected text.
  plat::SetLastError(plat::ERROR_FILE_NOT_FOUND);
  GAME_SetCursorStyle(CURSOR_STYLE_SCROLL_LEFT, true);
  EXPECT_EQ(NewLog(),
            "Entering GAME_SetCursorStyle()...\n eCursorStyle = CURSOR_STYLE_SCROLL_LEFT\n Failed! "
            "Cursor == NULL! GetLastError returned 2\nFinished GAME_SetCursorStyle()\n");
  EXPECT_EQ(plat::GetCursor(), g_ahCursors[CURSOR_STYLE_SCROLL_RIGHT]);
  EXPECT_TRUE(g_pRenderer->m_CursorStack.IsEmpty()) << "nothing pushed";
}

TEST_F(CursorStylesTest, IrdaUsesTheSystemCursors) {
  SetVariant(EGameVariant::Irda);
  NewLog();
  EXPECT_TRUE(GAME_InitCursors());
  // With system cursors the load succeeds after its entry line alone, with no style lines and no
  // closing line.
  EXPECT_EQ(NewLog(), "Entering GAME_SetCursorStyle()...\n");
  for (plat::HCURSOR h : g_ahCursors) EXPECT_EQ(h, nullptr);

  // The styles 15 and -1 lie just outside the table's 0 to 14 and fall back to the arrow.
  struct Case {
    int style;
    uintptr_t system;
  } cases[] = {{CURSOR_STYLE_WAIT, plat::IDC_WAIT},
               {CURSOR_STYLE_TARGET, plat::IDC_CROSS},
               {CURSOR_STYLE_DESTINATION_2, plat::IDC_CROSS},
               {CURSOR_STYLE_SCROLL_LEFT, plat::IDC_ARROW},
               {15, plat::IDC_ARROW},
               {-1, plat::IDC_ARROW}};
  for (const Case& c : cases) {
    GAME_SetCursorStyle(c.style, false);
    EXPECT_EQ(plat::GetCursor(), plat::LoadSystemCursor(c.system)) << c.style;
    // Unlike a file cursor, a system cursor carries its resource number as its name.
    EXPECT_EQ(plat::RESOURCE_NUMBER(g_pRenderer->m_pCursor->GetName()), c.system) << c.style;
  }
  // Covers all the sets of the loop, as the log was last read before it.
  EXPECT_EQ(NewLog().find("eCursorStyle"), std::string::npos);
  // The loop's last case left the arrow current, which is what the pop must bring back.
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  EXPECT_EQ(plat::GetCursor(), plat::LoadSystemCursor(plat::IDC_WAIT));
  g_pRenderer->PopCursor();
  EXPECT_EQ(plat::GetCursor(), plat::LoadSystemCursor(plat::IDC_ARROW));
}

TEST_F(CursorStylesTest, StylesOutsideTheTableTakeTheSystemArrowInEveryVariant) {
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, false);  // not loaded: nothing changes
  EXPECT_EQ(plat::GetCursor(), plat::LoadSystemCursor(plat::IDC_ARROW));
  // The arrow is already current, so another cursor is put in place first; otherwise a set that
  // did nothing would pass too.
  g_pRenderer->SetCursor(plat::LoadSystemCursor(plat::IDC_IBEAM), nullptr, false);
  GAME_SetCursorStyle(CURSOR_STYLE_COUNT, false);
  EXPECT_EQ(plat::GetCursor(), plat::LoadSystemCursor(plat::IDC_ARROW));
  EXPECT_STREQ(GAME_GetCursorStyleName(CURSOR_STYLE_COUNT), "");
  EXPECT_EQ(GAME_GetCursorStyleFileId(-1), -1);
  EXPECT_STREQ(GAME_GetCursorStyleName(CURSOR_STYLE_SCROLL_TOPRIGHT),
               "CURSOR_STYLE_SCROLL_TOPRIGHT");
  EXPECT_EQ(GAME_GetCursorStyleFileId(CURSOR_STYLE_TARGET), 10136);
}

}  // namespace
