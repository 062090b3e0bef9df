/*
 * Feeds small texts through a reader laid over a file stream, taking lines and numbers in turn so
 * that each call must start exactly where the one before stopped. Number parsing from a plain
 * string is checked separately, as it needs no file.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/TextReader.h"
#include "support/TempWorkDir.h"

class TextReaderTest : public WorkDirTest {
 protected:
  CTextReader& Open(const std::string& bytes) {
    m_dir.WriteAll("t.txt", bytes);
    EXPECT_TRUE(m_fs.Open("t.txt", "rb"));
    m_pReader = std::make_unique<CTextReader>(m_fs);
    return *m_pReader;
  }
  // Declared before the reader so that it is destroyed after it.
  CFileStream m_fs;
  std::unique_ptr<CTextReader> m_pReader;
};

TEST_F(TextReaderTest, LinesReadAsTextModeGivesThemWithinTheirLimit) {
  CTextReader& in = Open("first\r\nsecond\rstill\nabcdefghij\nlast");
  // Room for 7 characters and the terminator, so "second\r" fills it exactly and "abcdefghij"
  // needs two calls.
  char line[8];
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "first\n");
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "second\r");  // a lone CR stays; the limit cut the line
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "still\n");
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "abcdefg");
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "hij\n");
  // A last line without a line end still counts as read; only the call after it fails, and that
  // one empties the buffer.
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "last");
  EXPECT_FALSE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "");
}

TEST_F(TextReaderTest, NumberLinesSkipTheWhiteSpaceAfterThem) {
  CTextReader& in = Open("  42 \r\n\r\n\t-7\nkey\n+x9\n99999999999\n");
  int32_t v = 0;
  ASSERT_TRUE(in.ReadNumberLine(v));
  EXPECT_EQ(v, 42);
  // The first call already consumed the blank line and the tab, so this one starts at the minus
  // sign.
  ASSERT_TRUE(in.ReadNumberLine(v));
  EXPECT_EQ(v, -7);
  EXPECT_FALSE(in.ReadNumberLine(v));  // a word: nothing consumed
  EXPECT_EQ(v, -7);
  char line[16];
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "key\n");
  EXPECT_FALSE(in.ReadNumberLine(v));  // the sign is consumed, the x is not
  ASSERT_TRUE(in.ReadLine(line, sizeof line));
  EXPECT_STREQ(line, "x9\n");
  ASSERT_TRUE(in.ReadNumberLine(v));
  // A number too large for 32 bits is held at the limit and still counts as read.
  EXPECT_EQ(v, INT32_MAX);
  EXPECT_FALSE(in.ReadNumberLine(v));
}

TEST(ParseLeadingIntTest, ReadsAsAtolDoes) {
  // Parsing stops at the first character that does not belong to the number; text without digits
  // gives 0, the same as a real zero.
  struct {
    const char* text;
    int32_t value;
  } cases[] = {{"12\n", 12},    {"  -5x", -5}, {"+8", 8},
               {"abc", 0},      {"", 0},       {"-99999999999", INT32_MIN},
               {"\t\r\n 7", 7}, {nullptr, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseLeadingInt(c.text), c.value) << (c.text ? c.text : "null");
}
