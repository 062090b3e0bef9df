#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "shell/InputParams.h"
#include "support/ShellTestSupport.h"

namespace {

using ParamValues = std::array<int32_t, 10>;

class InputParamsTest : public ShellTest {
 protected:
  // Reads the file and answers the members in the order of the file's values.
  ParamValues ReadText(const std::string& text, bool* pbOpened = nullptr) {
    m_dir.WriteAll("Brask/Data/cmn/cmn_data_InputParams.ini", text);
    CInputParams p;
    bool opened = p.Read(10007);
    if (pbOpened) *pbOpened = opened;
    return {p.m_nParam1, p.m_nParam2, p.m_nParam3, p.m_nParam5, p.m_nParam4,
            p.m_nParam6, p.m_nParam7, p.m_nParam8, p.m_nParam9, p.m_nParam10};
  }
};

std::string Alternating(const char* eol) {
  std::string text;
  for (int i = 1; i <= 10; ++i)
    text += std::string("% value ") + std::to_string(i) + eol + std::to_string(i * 11) + eol;
  return text;
}

TEST_F(InputParamsTest, CommentLinesAndValueLinesAlternate) {
  const ParamValues expected = {11, 22, 33, 44, 55, 66, 77, 88, 99, 110};
  EXPECT_EQ(ReadText(Alternating("\n")), expected);
  EXPECT_EQ(ReadText(Alternating("\r\n")), expected) << "a file made on Windows reads the same";
  // The fourth value goes to the fifth member and the fifth to the fourth.
  m_dir.WriteAll("Brask/Data/cmn/cmn_data_InputParams.ini", Alternating("\n"));
  CInputParams p;
  EXPECT_TRUE(p.Read(10007));
  EXPECT_EQ(p.m_nParam4, 55);
  EXPECT_EQ(p.m_nParam5, 44);
}

TEST_F(InputParamsTest, TheLineAfterAValueIsAlwaysDiscarded) {
  std::string text;
  for (int i = 1; i <= 10; ++i) text += std::to_string(i) + "\n";
  EXPECT_EQ(ReadText(text), (ParamValues{1, 3, 5, 7, 9, 0, 0, 0, 0, 0}));
  // Lines that begin with a blank are comments too; "%d" skips white space inside a value line.
  EXPECT_EQ(ReadText(" blank comment\n\t  -12\n%\n+5\n"), (ParamValues{-12, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadText("%\n99999999999\n%\n-99999999999\n"),
            (ParamValues{INT32_MAX, INT32_MIN, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(InputParamsTest, ANonNumberStopsThatValueAndTheLaterOnes) {
  EXPECT_EQ(ReadText("%\n5\n%\nabc\n%\n7\n%\n8\n"), (ParamValues{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadText("%\n5\n%\n-x\n%\n7\n"), (ParamValues{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A line read takes at most 1,023 characters; what is left of a longer comment is examined anew.
TEST_F(InputParamsTest, OverlongCommentLines) {
  const std::string stuffed = "%" + std::string(1023, 'x');
  EXPECT_EQ(ReadText(stuffed + "% rest\n4\n"), (ParamValues{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ReadText(stuffed + " 6\n7\n"), (ParamValues{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "a rest that begins with a blank is discarded";
  EXPECT_EQ(ReadText(stuffed + "6\n%\n8\n"), (ParamValues{6, 8, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "a rest that begins with a digit is a value line";
}

TEST_F(InputParamsTest, MissingFileKeepsTheConstructedValues) {
  g_nLogThreshold = 25;
  NewLog();
  CInputParams p;
  EXPECT_FALSE(p.Read(10007));
  EXPECT_EQ(p.m_nParam1, 0);
  EXPECT_EQ(p.m_nParam10, 0);
  std::string log = NewLog();
  EXPECT_EQ(log.rfind("Entering CInputParams::Read(10007)\n", 0), 0u) << log;
  bool opened = true;
  EXPECT_EQ(ReadText("", &opened), (ParamValues{}));
  EXPECT_TRUE(opened);
}

}  // namespace
