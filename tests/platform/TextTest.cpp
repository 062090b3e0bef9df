/*
 * Checks the conversion between Windows-1252 and UTF-16 and the wide formatter against fixed
 * strings.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/CodePage.h"
#include "platform/WideFormat.h"

TEST(CodePageTest, Windows1252RoundTripsEveryByte) {
  std::string all;
  // Byte 0 is left out, so byte c stands at index c - 1 in the strings below.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::u16string wide = plat::AnsiToWide(all);
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(wide[0x80 - 1], u'\u20AC');  // euro sign
  EXPECT_EQ(wide[0x99 - 1], u'\u2122');  // trade mark
  EXPECT_EQ(wide[0xE9 - 1], u'\u00E9');
  // Includes bytes such as 0x81, to which the code page gives no character; they must survive too.
  EXPECT_EQ(plat::WideToAnsi(wide), all);
}

TEST(CodePageTest, CharactersWithoutAnsiFormBecomeTheDefault) {
  EXPECT_EQ(plat::WideToAnsi(u"a\u4E2Db"), "a?b");
  EXPECT_EQ(plat::WideToAnsi(u"x\U0001F600y"), "x?y");  // a surrogate pair is one character
  char c = 0;
  // The default is written even when the answer is false.
  EXPECT_FALSE(plat::WideCharToAnsi(u'\u0100', &c));
  EXPECT_EQ(c, '?');
  EXPECT_TRUE(plat::WideCharToAnsi(u'\u0153', &c));
  EXPECT_EQ(static_cast<unsigned char>(c), 0x9Cu);
}

// In a wide format %s takes wide text, while %hs and %S take narrow text.
TEST(WideFormatTest, FollowsTheWideFormatterRules) {
  struct Case {
    std::u16string got, want;
  } cases[] = {
      {plat::FormatWideString(u"%s|%ls", u"wide", u"also"), u"wide|also"},
      {plat::FormatWideString(u"%hs|%S", "narrow", "caf\xE9"), u"narrow|caf\u00E9"},
      {plat::FormatWideString(u"%c%lc%hc", u'A', u'\u00DF', 'z'), u"A\u00DFz"},
      {plat::FormatWideString(u"%d/%5d/%-4d|/%05.1f", -12, 42, 7, 3.14159),
       u"-12/   42/7   |/003.1"},
      {plat::FormatWideString(u"%x %X %u %ld %%", 255, 255, 4000000000u, -5),
       u"ff FF 4000000000 -5 %"},
      {plat::FormatWideString(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abcdef"),
       u"[    ab][ab    ][ab]"},
      {plat::FormatWideString(u"%*d", 4, 9), u"   9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(WideFormatTest, CutsToTheBufferAndTerminates) {
  char16_t buf[6];
  // Filled with non-zero bytes, so the terminator found below was written by the call.
  std::memset(buf, 0x55, sizeof buf);
  // The full text, "abcdef-1", has 8 characters; 5 fit beside the terminator, and the answer
  // counts those written, not those wanted.
  size_t n = plat::FormatWide(buf, 6, u"%s-%d", u"abcdef", 1);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::u16string(buf), u"abcde");
  EXPECT_EQ(plat::FormatWide(buf, 0, u"x"), 0u);
}
