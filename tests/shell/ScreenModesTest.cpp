/*
 * Checks which size GAME_GetScreenSize reports. The fixture builds a two-entry mode list in the
 * shell's globals, the tests set the running mode and the selected index, and Size reads the
 * answer back as a pair. TearDown frees the list and restores the mode id, so nothing of the list
 * remains for later tests.
 */
#include <gtest/gtest.h>

#include "shell/DDMode.h"
#include "shell/ModeIds.h"
#include "shell/ScreenModes.h"

namespace {

// The list as start-up builds it: {width, height} pairs.
class ScreenModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ppScreenModes = new int32_t* [2] {
      new int32_t[2]{800, 600}, new int32_t[2] { 1600, 1200 }
    };
    g_nScreenModeCount = 2;
    g_nCurrentScreenMode = 1;
    m_nModeBefore = g_nCurrentModeId;
  }
  void TearDown() override {
    for (int i = 0; i < g_nScreenModeCount; ++i) delete[] g_ppScreenModes[i];
    delete[] g_ppScreenModes;
    g_ppScreenModes = nullptr;
    g_nScreenModeCount = 0;
    g_nCurrentScreenMode = 0;
    g_nCurrentModeId = m_nModeBefore;
  }
  static std::pair<int, int> Size() {
    CSize2i s = GAME_GetScreenSize();
    return {s.m_nCX, s.m_nCY};
  }
  int32_t m_nModeBefore = 0;
};

TEST_F(ScreenModesTest, TheBattleRunsInTheSelectedModeEveryOtherScreenIn1024x768) {
  g_nCurrentModeId = MODE_BTTL3D;
  EXPECT_EQ(Size(), std::make_pair(1600, 1200));
  g_nCurrentScreenMode = 0;
  EXPECT_EQ(Size(), std::make_pair(800, 600));
  for (int32_t mode : {0, 1, 3, 5, 13}) {
    g_nCurrentModeId = mode;
    EXPECT_EQ(Size(), std::make_pair(1024, 768)) << mode;
  }
  EXPECT_EQ(GAME_GetCurrentScreenModeSize().m_nCX, 800) << "the selection, whatever mode runs";
}

TEST_F(ScreenModesTest, AnIndexOutsideTheListFallsBackTo1024x768) {
  g_nCurrentModeId = MODE_BTTL3D;
  // Two entries make 0 and 1 the valid indexes, so -1 lies just below the list and 2 just past its
  // end.
  for (int index : {-1, 2, 1000}) {
    g_nCurrentScreenMode = index;
    EXPECT_EQ(Size(), std::make_pair(1024, 768)) << index;
  }
}

}  // namespace
