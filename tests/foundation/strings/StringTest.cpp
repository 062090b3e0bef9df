/*
 * Pins the text helpers at their edges: slicing and copying strings, the bytes that strings and
 * lists leave in a file, and the conversions between narrow and wide text. The tests that need
 * files run in a work directory reached through m_dir; they write with a stream, close it and open
 * it again to read. Sizes and bytes are spelled out by hand, so a change of the record format
 * fails here even when reader and writer change together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"
#include "foundation/strings/StringList.h"
#include "support/TempWorkDir.h"

using StringTest = WorkDirTest;

TEST(MyStringTest, LeftRightAndConcatenation) {
  CMyString s("abcd");
  // Counts past the length give the whole text and counts of zero or below give none: of the four
  // letters, Left(10) is "abcd" and Left(-1) is empty.
  struct Case {
    CMyString got;
    const char* want;
  } cases[] = {{s.Left(2), "ab"},          {s.Left(10), "abcd"}, {s.Left(0), ""},
               {s.Left(-1), ""},           {s.Right(3), "bcd"},  {s.Right(9), "abcd"},
               {CMyString().Right(2), ""}, {s + "ef", "abcdef"}, {s + CMyString("!"), "abcd!"}};
  for (const Case& c : cases) EXPECT_STREQ(c.got.GetString(), c.want);
  EXPECT_TRUE(s.IsEqual("abcd"));
  EXPECT_FALSE(s.IsEqual(nullptr));
  CMyString copy(s);
  // A change to the copy must not show in the source, so the two may not share their text.
  copy.AssignText("x");
  EXPECT_STREQ(s.GetString(), "abcd");
}

TEST_F(StringTest, RecordsRoundTripVerbatim) {
  std::string longText(1500, 'L');
  CMyString texts[] = {CMyString(""), CMyString("50% off %s %d"), CMyString(longText)};
  CMyWideString wide;
  wide.Assign(u"ab");
  CFileStream fs;
  ASSERT_TRUE(fs.Open("s.bin", "wb"));
  for (auto& t : texts) EXPECT_TRUE(t.Write(fs));
  EXPECT_TRUE(wide.Write(fs));
  fs.Close();
  // A narrow text takes its length and a closing zero: 0 + 1, 13 + 1 and 1500 + 1 bytes. The wide
  // one takes two bytes a character, the zero included: 3 * 2 = 6.
  EXPECT_EQ(m_dir.ReadAll("s.bin").size(), 1u + 14u + 1501u + 6u);
  EXPECT_EQ(texts[0].m_pBuffer, nullptr) << "the scratch copy is released after writing";

  ASSERT_TRUE(fs.Open("s.bin", "rb"));
  for (auto& t : texts) {
    CMyString back("junk");
    back.Read(fs);
    EXPECT_EQ(back.m_strText, t.m_strText);
  }
  CMyWideString wback;
  wback.Read(fs);
  EXPECT_EQ(wback.m_strText, u"ab");
  CMyString atEnd("junk");
  atEnd.Read(fs);  // nothing left: the reader stops at the end of the file
  EXPECT_STREQ(atEnd.GetString(), "");
}

TEST_F(StringTest, StringListAccessAndRecord) {
  CStringList list;
  for (const char* s : {"a", "b", "c"}) list.AddTail(s);
  char buf[4];
  // Positions count from 1. Anything below gives the first string; 4, one past the three strings,
  // fails and leaves the cleared buffer empty.
  struct Case {
    int index;
    bool ok;
    const char* want;
  } cases[] = {{-3, true, "a"}, {0, true, "a"}, {1, true, "b"},
               {2, true, "c"},  {3, true, "c"}, {4, false, ""}};
  for (const Case& c : cases) {
    std::memset(buf, 0, sizeof buf);
    EXPECT_EQ(list.GetAt(c.index, buf, sizeof buf), c.ok) << c.index;
    EXPECT_STREQ(buf, c.want) << c.index;
  }
  ASSERT_TRUE(list.GetLast(buf, sizeof buf));
  EXPECT_STREQ(buf, "c");
  EXPECT_FALSE(CStringList().GetLast(buf, sizeof buf));

  CFileStream fs;
  ASSERT_TRUE(fs.Open("l.bin", "wb"));
  EXPECT_TRUE(list.Write(fs));
  fs.Close();
  // Version 1 and count 3 in four bytes each, low byte first, then each letter with its zero: 4 +
  // 4 + 6 = 14. The length is passed because the literal contains zeros.
  EXPECT_EQ(m_dir.ReadAll("l.bin"), std::string("\1\0\0\0\3\0\0\0a\0b\0c\0", 14));
  CStringList into;
  into.AddTail("z");
  ASSERT_TRUE(fs.Open("l.bin", "rb"));
  EXPECT_TRUE(into.Read(fs));
  // Reading appends: the string already in the list stays in front.
  EXPECT_EQ(into.m_lstStrings, (std::list<std::string>{"z", "a", "b", "c"}));
}

TEST_F(StringTest, StringListRefusesBadRecords) {
  struct Case {
    std::string bytes;
    bool ok;
    size_t count;
  } cases[] = {
      {std::string("\2\0\0\0\1\0\0\0a\0", 10), false, 0},    // unknown version
      // A refused list appends none of its strings.
      {std::string("\1\0\0\0\x10\0\0\0a\0", 10), false, 0},  // count beyond the file
      {std::string("\1\0\0\0\1\0\0\0abc", 11), false, 0},    // unterminated at the end
      {std::string("\1\0\0\0\1\0\0\0", 8) + std::string(600, 'x') + '\0', true, 1},  // cut to 515
  };
  for (const Case& c : cases) {
    m_dir.WriteAll("bad.bin", c.bytes);
    CFileStream fs;
    ASSERT_TRUE(fs.Open("bad.bin", "rb"));
    CStringList list;
    EXPECT_EQ(list.Read(fs), c.ok);
    EXPECT_EQ(list.m_lstStrings.size(), c.count);
    for (const auto& s : list.m_lstStrings) EXPECT_LE(s.size(), 515u);
  }
}

TEST(WideStringListTest, PopFrontOnEmptyIsEmpty) {
  CMyWideStringList list;
  list.AddTail(CMyWideString(u"one"));
  list.AddTail(CMyWideString(u"two"));
  EXPECT_EQ(list.PopFront().m_strText, u"one");
  EXPECT_EQ(list.PopFront().m_strText, u"two");
  EXPECT_EQ(list.PopFront().m_strText, u"");
}

TEST(ConversionTest, ConvertCutsAndTerminates) {
  char16_t wide[8];
  std::fill(std::begin(wide), std::end(wide), u'#');
  // The limit includes the terminator, so 4 leaves room for three letters; -1 sets no limit.
  ConvertToWide(wide, "hello", 4);
  EXPECT_EQ(std::u16string(wide), u"hel");
  ConvertToWide(wide, "caf\xE9", -1);
  EXPECT_EQ(std::u16string(wide), u"caf\u00E9");
  char narrow[8];
  // The euro sign has the single byte 0x80 in Windows-1252; the last character has none there and
  // turns into a question mark.
  ConvertToNarrow(narrow, u"\u20ACx\u4E2D", -1);
  EXPECT_STREQ(narrow, "\x80x?");
  ConvertToNarrow(narrow, u"abcdefghij", 8);
  EXPECT_STREQ(narrow, "abcdefg");
  ConvertToNarrow(nullptr, u"a", 2);  // null buffers do nothing
}

TEST(ConversionTest, SafeStringCopyCountedRule) {
  // The x's show how far a call writes. A count of 4 pads "ab" with zeros to four bytes; the zero
  // after "abc" is left over from that call.
  char dest[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  SafeStringCopy(dest, nullptr, 6);
  EXPECT_EQ(dest[0], 'x');
  SafeStringCopy(dest, "ab", 4);
  EXPECT_EQ(std::string(dest, 6), std::string("ab\0\0xx", 6));
  SafeStringCopy(dest, "abcdef", 3);
  EXPECT_EQ(std::string(dest, 6), std::string("abc\0xx", 6))
      << "no terminator when it does not fit";
  SafeStringCopy(dest, "hi", -1);
  EXPECT_STREQ(dest, "hi");
}
