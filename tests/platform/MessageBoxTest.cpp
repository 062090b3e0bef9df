/*
 * With no display to show them on, message boxes must return an affirmative answer at once and
 * write caption and text to the log when their last argument reaches the threshold.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/io/Log.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using namespace plat;

namespace {

class MessageBoxTest : public LogFileTest {
 protected:
  void SetUp() override { ASSERT_EQ(OpenLogFile("result.txt"), S_OK); }
};

}  // namespace

TEST_F(MessageBoxTest, BoxesWithoutADisplayAreLoggedAndAnsweredAtOnce) {
  ASSERT_TRUE(IsHeadless()) << "the tests run on the offscreen driver";
  // At a threshold of 50 the boxes with 99 and 75 are logged, while the one with 10 is answered
  // but leaves no line.
  g_nLogThreshold = 50;
  EXPECT_EQ(MessageBox(nullptr, "Invalid Mode specified", "Dravolen - Error", MB_OK, 99), IDOK);
  EXPECT_EQ(MessageBox(nullptr, "Save?", "Question", MB_YESNO | MB_ICONQUESTION, 75), IDYES);
  EXPECT_EQ(MessageBox(nullptr, "Retry?", "Disk", MB_RETRYCANCEL, 75), IDRETRY);
  EXPECT_EQ(MessageBox(nullptr, "hidden", "below the threshold", MB_OK, 10), IDOK);
  std::string log = Log();
  EXPECT_NE(log.find("Message box \"Dravolen - Error\": Invalid Mode specified\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Message box \"Question\": Save?\n"), std::string::npos);
  EXPECT_EQ(log.find("hidden"), std::string::npos);
}
