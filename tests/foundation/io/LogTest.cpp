/*
 * Checks the log by reading back the files it leaves in the test's folder, and the timer
 * statistics by plain arithmetic. The log file and its threshold are process-wide, so the log
 * tests rely on the fixture's teardown to close the one and reset the other. A message below the
 * threshold is dropped but still answers S_OK, and the first accepted message opens result.txt
 * when no log is open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "foundation/io/Log.h"
#include "support/TempWorkDir.h"

class LogTest : public WorkDirTest {
 protected:
  // Without the close, the next test would go on writing to this test's file; without the reset, a
  // lowered threshold would let extra lines into its exact comparisons.
  void TearDown() override {
    CloseLogFile();
    g_nLogThreshold = 101;
  }
};

TEST_F(LogTest, ThresholdDropsLowerLevels) {
  ASSERT_EQ(g_nLogThreshold, 101u);
  EXPECT_EQ(LogMessage(99, "dropped %d\n", 1), S_OK);
  EXPECT_FALSE(IsLogOpen()) << "a dropped message opens nothing";
  EXPECT_EQ(LogMessage(198, "The cmd line '%s' is invalid.\n", "-x"), S_OK);
  EXPECT_TRUE(IsLogOpen()) << "a message opens result.txt itself";
  // Read while the log is still open, so a message must reach the file without waiting for the
  // close.
  EXPECT_EQ(m_dir.ReadAll("result.txt"), "The cmd line '-x' is invalid.\n");
  EXPECT_EQ(LogMessage(198, nullptr), E_FAIL);
}

TEST_F(LogTest, ReopenClosesTheOldFileWithItsBannerAndEmptiesTheNew) {
  // At 101 the exact comparisons of the overlong-message test find no banner in the file, so the
  // banner checks need a lower threshold.
  g_nLogThreshold = 25;
  ASSERT_EQ(OpenLogFile("first.txt"), S_OK);
  // A level equal to the threshold is logged.
  LogMessage(25, "trace\n");
  ASSERT_EQ(OpenLogFile("second.txt"), S_OK);
  std::string first = m_dir.ReadAll("first.txt");
  EXPECT_EQ(first.rfind("*** Log File Opened ***\nTime: ", 0), 0u);
  EXPECT_NE(first.find("trace\n"), std::string::npos);
  EXPECT_NE(first.find("****************** Log file closed "), std::string::npos);
  m_dir.WriteAll("third.txt", "old content");
  ASSERT_EQ(OpenLogFile("third.txt"), S_OK);
  EXPECT_EQ(m_dir.ReadAll("third.txt").find("old content"), std::string::npos);
  // The old log is closed before the new one is tried, so a failed open leaves none open.
  EXPECT_EQ(OpenLogFile("no/such/folder/log.txt"), E_FAIL);
  EXPECT_FALSE(IsLogOpen());
}

TEST_F(LogTest, OverlongMessageIsCutToTheLineBuffer) {
  std::string big(2000, 'x');
  EXPECT_EQ(LogMessage(198, "%s", big.c_str()), S_OK);
  CloseLogFile();
  // The buffer's last place goes to the terminating 0, which leaves LOG_LINE_BUFFER - 1
  // characters.
  EXPECT_EQ(m_dir.ReadAll("result.txt"), std::string(LOG_LINE_BUFFER - 1, 'x'));
}

TEST_F(LogTest, AnOverlongLineIsCutButStillEndsItsLine) {
  std::string big(2000, 'x');
  LogMessage(198, "%s\n", big.c_str());
  LogMessage(198, "next\n");
  CloseLogFile();
  const std::string log = m_dir.ReadAll("result.txt");
  // The newline takes the last character's place, so one x fewer fits and the next entry starts on
  // its own line.
  EXPECT_EQ(log.substr(0, LOG_LINE_BUFFER - 1), std::string(LOG_LINE_BUFFER - 2, 'x') + "\n");
  EXPECT_EQ(log.substr(LOG_LINE_BUFFER - 1, 5), "next\n");
}

// A second program that opens the same log (two players started in one folder) empties it and
// writes its own entries; the first one's later entries go after them, none written over another.
TEST_F(LogTest, TwoProgramsOnOneLogInterleaveWholeEntries) {
  ASSERT_EQ(OpenLogFile("shared.txt"), S_OK);
  LogMessage(198, "first program: one\n");
  const std::string path = m_dir.Path() + "/shared.txt";
  // Mode "w" empties the file while the first program still has it open. Writing on at its old
  // position would then leave a gap or overwrite entries, and such a line would match none of the
  // expected texts.
  FILE* pOther = std::fopen(path.c_str(), "w");
  ASSERT_NE(pOther, nullptr);
  std::fclose(pOther);
  pOther = std::fopen(path.c_str(), "a");
  ASSERT_NE(pOther, nullptr);
  for (int i = 0; i < 20; ++i) std::fputs("second program: an entry of its own\n", pOther);
  // Puts the 20 entries into the file before the first program writes again.
  std::fflush(pOther);
  LogMessage(198, "first program: two\n");
  std::fputs("second program: last\n", pOther);
  std::fclose(pOther);
  CloseLogFile();
  std::istringstream lines(m_dir.ReadAll("shared.txt"));
  std::string line;
  int nLines = 0;
  bool bTwo = false;
  while (std::getline(lines, line)) {
    // Skips blank lines and the closing banner.
    if (line.empty() || line.rfind("******************", 0) == 0) continue;
    ++nLines;
    bTwo = bTwo || line == "first program: two";
    EXPECT_TRUE(line == "first program: two" || line == "second program: an entry of its own" ||
                line == "second program: last")
        << "a line that is no entry: \"" << line << "\"";
  }
  EXPECT_TRUE(bTwo);
  // 20 + 1 entries of the second program and one of the first; "first program: one" went when the
  // file was emptied.
  EXPECT_EQ(nLines, 22);
}

TEST(TimerStatTest, Rates) {
  CTimerStat t;
  EXPECT_FLOAT_EQ(t.GetAverageRate(), -1.0f);
  EXPECT_FLOAT_EQ(t.GetRecentRate(), 0.0f);
  // Newest first: samples 100 x 2 and then five of 10 ms; only the last five count as recent.
  for (uint32_t ms : {100u, 100u, 10u, 10u, 10u, 10u, 10u}) t.AddSample(ms);
  // Five samples of 10 ms: 5 * 1000 / 50 = 100 per second. The average takes all seven, 7000 / 250
  // = 28.
  EXPECT_FLOAT_EQ(t.GetRecentRate(), 100.0f);
  EXPECT_FLOAT_EQ(t.GetAverageRate(), 7.0f * 1000.0f / 250.0f);
}

TEST(TimerStatTest, LookupWithAndWithoutRegistry) {
  EXPECT_EQ(FindTimerStat("frame"), nullptr);
  CTimerStat stat;
  CTimerRegistry reg;
  reg.m_mapNameToIndex["frame"] = 0;
  reg.m_aStats.push_back(&stat);
  g_pTimerRegistry = &reg;
  EXPECT_EQ(FindTimerStat("frame"), &stat);
  EXPECT_EQ(FindTimerStat("other"), nullptr);
  // The registry is a local variable, so the global pointer must be cleared before it goes out of
  // scope.
  g_pTimerRegistry = nullptr;
}
