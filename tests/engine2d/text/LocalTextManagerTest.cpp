/*
 * Writes small UTF-16 text files into a temporary directory, has CLocalTextManager read them and
 * compares the blocks, tags and log text that come out. A block begins at a header holding
 * "LUID_", whose fields are separated by semicolons; the lines after it are the body. The
 * fixture's manager has room for 16 blocks and knows two font names. NewLog() hands over what was
 * logged since its last call, so each check of it also clears the way for the next one. The last
 * two tests cover lookups by index, by tag and through the attached name maps.
 */
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Writes the low byte of each unit first, whatever the host's byte order: u'A' becomes 0x41 0x00
// and the mark U+FEFF becomes 0xFF 0xFE.
std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A null block turns into "<null>", so a lookup that fails shows up as a text mismatch instead of
// crashing the test run.
std::u16string Text(const CTextBlock* p) { return p ? std::u16string(p->GetText()) : u"<null>"; }
std::u16string Tag(const CTextBlock* p) { return p ? std::u16string(p->GetTag()) : u"<null>"; }

class LocalTextManagerTest : public LogFileTest {
 protected:
  // The log has to be open before the first NewLog(), whose result is thrown away so that later
  // checks see just what the test itself caused. The two font names give the header's font field
  // something to resolve to: "Title" becomes 7.
  void SetUp() override {
    g_nLogThreshold = 75;
    ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
    NewLog();
    m_mgr.m_FontNameMap.SetAt(u"Default", 0);
    m_mgr.m_FontNameMap.SetAt(u"Title", 7);
  }

  // Each call overwrites the same text.txt and reads it into the same manager, so a second Load
  // shows what a new reading replaces and what it keeps. Blocks with an index below nFirst are
  // left alone.
  void Load(const std::u16string& text, int nFirst = 0) {
    m_dir.WriteAll("text.txt", Utf16Bytes(text));
    m_mgr.Read("text.txt", nFirst);
  }

  // Indices 0 to 15 are valid; 16 is the first one out of range.
  CLocalTextManager m_mgr{16};
};

}  // namespace

// The three headers cover a full set of fields, empty fields, and numbers with a sign or trailing
// junk followed by surplus fields.
TEST_F(LocalTextManagerTest, HeaderFieldsBodiesAndCollapsedSeparators) {
  Load(
      u"LUID_A;300;40;Default;CENTRE\r\nFirst line\r\nSecond line\r\n\r\n"
      u"LUID_B;;;;RIGHT\r\n"
      u"LUID_C;-12;+7x;Title;RIGHT;extra;fields\nbody C\n");
  CTextBlock* a = m_mgr.GetTextBlock(0);
  EXPECT_EQ(Tag(a), u"A");
  EXPECT_EQ(a->m_nWidth, 300);
  EXPECT_EQ(a->m_nHeight, 40);
  EXPECT_EQ(a->m_nFontID, 0);
  EXPECT_EQ(a->m_nAlignment, TEXTALIGN_CENTRE);
  // The break between the two lines stays in the body, while those before the next header are
  // trimmed.
  EXPECT_EQ(Text(a), u"First line\r\nSecond line");
  EXPECT_EQ(a->m_dwFlags, RF_TEXTBLOCK);

  // "RIGHT" is the second field once the separators collapse: a width of no digits.
  CTextBlock* b = m_mgr.GetTextBlock(1);
  EXPECT_EQ(Tag(b), u"B");
  EXPECT_EQ(b->m_nWidth, 0);
  EXPECT_EQ(b->m_nHeight, 0);
  EXPECT_EQ(b->m_nFontID, -1);
  EXPECT_EQ(b->m_nAlignment, 0);
  // A header with no body still counts as having text, though that text is empty. This sets block
  // 1 apart from block 3, which no header filled.
  EXPECT_TRUE(b->HasText());
  EXPECT_EQ(Text(b), u"");

  CTextBlock* c = m_mgr.GetTextBlock(2);
  // Signs are accepted and digits end at the first other character, so "+7x" gives 7. The fields
  // after the alignment are ignored.
  EXPECT_EQ(c->m_nWidth, -12);
  EXPECT_EQ(c->m_nHeight, 7);
  EXPECT_EQ(c->m_nFontID, 7);
  EXPECT_EQ(c->m_nAlignment, TEXTALIGN_RIGHT);
  EXPECT_EQ(Text(c), u"body C");

  EXPECT_FALSE(m_mgr.GetTextBlock(3)->HasText());
  EXPECT_EQ(NewLog(), "");
}

TEST_F(LocalTextManagerTest, FieldRulesTable) {
  // Expected values for one header line. A font of -1 means that the name is absent or unknown; an
  // alignment of 0 means that no known word was found. In the first row "Default" lands in the
  // height field, where it reads as 0, and no field is left for the font.
  struct Case {
    std::u16string header;
    int width, height, font, align;
  } cases[] = {
      {u"LUID_X;;20;Default", 20, 0, -1, 0},        // fields shift left past empty ones
      {u"LUID_X;1;2;Default;centre", 1, 2, 0, 0},   // alignment is case-sensitive
      {u"LUID_X;1;2;Default;CENTRE ", 1, 2, 0, 0},  // spaces belong to the field
      {u"LUID_X;1;2;default;RIGHT", 1, 2, -1, 2},   // font names are case-sensitive
      {u"LUID_X;  \t42abc;x9", 42, 0, -1, 0},       // leading blanks, trailing junk
      {u"LUID_X;99999999999;-99999999999", INT32_MAX, INT32_MIN, -1, 0},  // saturate
  };
  // All rows load into block 0 of one manager, so a value left over from the row before would
  // fail: the fifth row expects alignment 0 right after the fourth set 2.
  for (const auto& c : cases) {
    Load(c.header + u"\r\nbody");
    CTextBlock* b = m_mgr.GetTextBlock(0);
    EXPECT_EQ(b->m_nWidth, c.width);
    EXPECT_EQ(b->m_nHeight, c.height);
    EXPECT_EQ(b->m_nFontID, c.font);
    EXPECT_EQ(b->m_nAlignment, c.align);
    EXPECT_EQ(Tag(b), u"X");
  }
}

TEST_F(LocalTextManagerTest, ByteOrderMarkBlankLinesAndPreambleAreSkipped) {
  const std::u16string plain = u"LUID_A;10\r\nalpha\r\nLUID_B\r\nbeta";
  Load(plain);
  std::u16string a = Text(m_mgr.GetTextBlock(0)), b = Text(m_mgr.GetTextBlock(1));

  CLocalTextManager other(4);
  // The mark and three line breaks, two of them CRLF and one a bare LF, stand before the first
  // header and must change nothing in the blocks.
  m_dir.WriteAll("bom.txt", Utf16Bytes(u"\uFEFF\r\n\r\n\n" + plain));
  other.Read("bom.txt", 0);
  EXPECT_EQ(Text(other.GetTextBlock(0)), a);
  EXPECT_EQ(Text(other.GetTextBlock(1)), b);
  EXPECT_EQ(other.GetTextBlock(0)->m_nWidth, 10);

  // Lines before the first header, one holding "LUID_" in its middle, make no block.
  CLocalTextManager pre(4);
  m_dir.WriteAll("pre.txt", Utf16Bytes(u"comment line\r\nsee LUID_NOT;1 here\r\n" + plain));
  pre.Read("pre.txt", 0);
  EXPECT_EQ(Tag(pre.GetTextBlock(0)), u"A");
  EXPECT_EQ(Text(pre.GetTextBlock(0)), u"alpha");
  EXPECT_EQ(Tag(pre.GetTextBlock(1)), u"B");
}

// Once a body has begun, "LUID_" starts a header even in the middle of a line, unlike in the lines
// before the first header. The text before it, trailing space included, stays with the earlier
// block. The blank line between header B and its body is dropped.
TEST_F(LocalTextManagerTest, LuidInsideABodyStartsTheNextHeader) {
  Load(u"LUID_A\r\nsome text LUID_B;5;6\r\n\r\nbody of b\r\n");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"some text ");
  EXPECT_EQ(Tag(m_mgr.GetTextBlock(1)), u"B");
  EXPECT_EQ(m_mgr.GetTextBlock(1)->m_nHeight, 6);
  EXPECT_EQ(Text(m_mgr.GetTextBlock(1)), u"body of b");
}

TEST_F(LocalTextManagerTest, BodyKeepsInnerBreaksAndMarksButStopsAtNul) {
  // The s suffix keeps the characters after \0 in the string; a plain literal would be cut there
  // before reaching the file. The headers here end in a bare LF and a bare CR, and both work.
  Load(u"LUID_A\nline1\r\n\r\nline2\uFEFF\nLUID_B\rtext\0LUID_C\r\nnever"s);
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"line1\r\n\r\nline2\uFEFF");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(1)), u"text");
  // The NUL ends the whole reading, not just the body of B, so LUID_C makes no block.
  EXPECT_FALSE(m_mgr.GetTextBlock(2)->HasText());
  EXPECT_EQ(Tag(m_mgr.GetTextBlock(2)), u"");
}

TEST_F(LocalTextManagerTest, BitmapFontDefinitionEndsTheReading) {
  // Neither the font definition nor the ordinary LUID_C block after it is stored: index 2 stays
  // without text and with a null tag.
  Load(u"LUID_A\r\na\r\nLUID_B\r\nb\r\nLUID_SPECIAL_BITMAP_FONT_DEF;x\r\nfont\r\nLUID_C\r\nc");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"a");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(1)), u"b");
  EXPECT_FALSE(m_mgr.GetTextBlock(2)->HasText());
  EXPECT_EQ(m_mgr.GetTextBlock(2)->m_pszTag, nullptr);
}

TEST_F(LocalTextManagerTest, FirstIndexKeepsEarlierBlocks) {
  Load(u"LUID_A\r\nold0\r\nLUID_B\r\nold1\r\nLUID_C\r\nold2\r\nLUID_D\r\nold3\r\n");
  // The edit would be lost if the second reading touched block 1 at all.
  m_mgr.GetTextBlock(1)->SetText(u"changed in place");
  // Blocks keep their position in the file: W, X and Y are numbers 0 to 2 and are passed over, Z
  // goes to index 3 and Q to index 4. The first block stored is therefore not the first one in the
  // file.
  Load(u"LUID_W\r\nnew0\r\nLUID_X\r\nnew1\r\nLUID_Y\r\nnew2\r\nLUID_Z;8\r\nnew3\r\nLUID_Q\r\nnew4",
       3);
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"old0");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(1)), u"changed in place");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(2)), u"old2");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(3)), u"new3");
  EXPECT_EQ(Tag(m_mgr.GetTextBlock(3)), u"Z");
  EXPECT_EQ(m_mgr.GetTextBlock(3)->m_nWidth, 8);
  EXPECT_EQ(Text(m_mgr.GetTextBlock(4)), u"new4");
}

TEST_F(LocalTextManagerTest, FilesWithoutHeadersOrUnreadableLeaveDefaults) {
  Load(u"just some words\r\nand no header at all\r\n");
  for (int i = 0; i < m_mgr.GetNumTextBlocks(); ++i) {
    EXPECT_FALSE(m_mgr.GetTextBlock(i)->HasText());
    EXPECT_EQ(m_mgr.GetTextBlock(i)->m_nFontID, -1);
  }
  EXPECT_EQ(NewLog(), "");

  // A file that cannot be opened logs an error and leaves the blocks of the earlier reading in
  // place.
  Load(u"LUID_A\r\nkept");
  m_mgr.Read("missing.txt", 0);
  EXPECT_EQ(NewLog(), "CLocalTextManager::Read - Error opening LocalTextFile\n");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"kept");

  // An empty file and a file of one stray byte read as no blocks, without reading past them.
  m_dir.WriteAll("empty.txt", "");
  m_mgr.Read("empty.txt", 0);
  m_dir.WriteAll("odd.txt", Utf16Bytes(u"LUID_Odd\r\nabc") + "d");
  m_mgr.Read("odd.txt", 0);
  EXPECT_EQ(Tag(m_mgr.GetTextBlock(0)), u"Odd");
  EXPECT_EQ(Text(m_mgr.GetTextBlock(0)), u"abcd");  // the last half unit reads as 'd'
  EXPECT_EQ(NewLog(), "");
}

TEST_F(LocalTextManagerTest, LongHeadersAndBodiesAreCutAndExtraBlocksIgnored) {
  std::u16string longHeader = u"LUID_" + std::u16string(2000, u'h') + u";5";
  std::u16string longBody(5000, u'b');
  std::u16string file = longHeader + u"\r\n" + longBody + u"\r\n";
  // One long block and 40 short ones make 41, against room for 16.
  for (int i = 0; i < 40; ++i) file += u"LUID_N\r\nx\r\n";
  Load(file);
  CTextBlock* a = m_mgr.GetTextBlock(0);
  // The header limit counts the five characters of "LUID_" too, so the tag is five shorter than
  // the limit.
  EXPECT_EQ(Tag(a), std::u16string(LOCALTEXT_MAX_HEADER - 5, u'h'));
  EXPECT_EQ(a->m_nWidth, 0);  // the width lay past the cut
  EXPECT_EQ(a->GetTextLength(), LOCALTEXT_MAX_BODY);
  EXPECT_EQ(Text(m_mgr.GetTextBlock(15)), u"x");  // capacity 16: the rest is dropped
  EXPECT_EQ(m_mgr.GetTextBlock(16), nullptr);
}

TEST_F(LocalTextManagerTest, IndexAndTagLookups) {
  Load(u"LUID_Zero\r\nzero\r\nLUID_One\r\none\r\nLUID_Two\r\ntwo");
  EXPECT_EQ(m_mgr.GetTextBlock(-1), nullptr);
  EXPECT_EQ(m_mgr.GetTextBlock(16), nullptr);
  // The last index is valid although the file filled just three blocks: it gives an empty block,
  // not null.
  EXPECT_EQ(Text(m_mgr.GetTextBlock(15)), u"");

  // Without a text-definitions map: index 0, silently.
  EXPECT_EQ(m_mgr.FindByTag("LOCALTEXT_STD_OK"), 0);
  EXPECT_EQ(Text(m_mgr.GetTextBlockByTag("LOCALTEXT_STD_OK")), u"zero");
  EXPECT_EQ(NewLog(), "");

  CStrToIntMap defs;
  defs.SetAt("LOCALTEXT_STD_OK", 2);
  // Values outside the block range may stand in the map. The tag is then found, so no warning is
  // logged, and the range check of GetTextBlock turns the index into null.
  defs.SetAt("LOCALTEXT_STD_FAR", 16);
  defs.SetAt("LOCALTEXT_STD_NEG", -3);
  m_mgr.SetTextDefsMap(&defs);
  EXPECT_EQ(m_mgr.FindByTag("LOCALTEXT_STD_OK"), 2);
  EXPECT_EQ(Text(m_mgr.GetTextBlockByTag("LOCALTEXT_STD_OK")), u"two");
  EXPECT_EQ(m_mgr.GetTextBlockByTag("LOCALTEXT_STD_FAR"), nullptr);
  EXPECT_EQ(m_mgr.GetTextBlockByTag("LOCALTEXT_STD_NEG"), nullptr);
  EXPECT_EQ(NewLog(), "");
  // The key is compared exactly: another case is missing, and gives block 0 with a warning.
  EXPECT_EQ(Text(m_mgr.GetTextBlockByTag("localtext_std_ok")), u"zero");
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag localtext_std_ok not found!\n");
}

TEST_F(LocalTextManagerTest, NameMapsAreLookedUpApart) {
  // One key with four different values shows at once if a lookup asks the wrong map.
  CStrToIntMap city, nation, person, item;
  city.SetAt("Rome", 11);
  nation.SetAt("Rome", 12);
  person.SetAt("Rome", 13);
  item.SetAt("Rome", 14);
  EXPECT_EQ(m_mgr.FindCityByTag("Rome"), 0);  // nothing attached yet
  EXPECT_EQ(NewLog(), "");
  m_mgr.SetCityNameMap(&city);
  m_mgr.SetNationNameMap(&nation);
  m_mgr.SetPersonNameMap(&person);
  m_mgr.SetSpecialItemNameMap(&item);
  EXPECT_EQ(m_mgr.FindCityByTag("Rome"), 11);
  EXPECT_EQ(m_mgr.FindNationByTag("Rome"), 12);
  EXPECT_EQ(m_mgr.FindPersonByTag("Rome"), 13);
  EXPECT_EQ(m_mgr.FindSpecialItemByTag("Rome"), 14);
  EXPECT_EQ(NewLog(), "");
  // With a map attached, a missing name gives 0 and a warning, while the lookup before any map was
  // set gave 0 silently. The warning speaks of a text block even for a person.
  EXPECT_EQ(m_mgr.FindPersonByTag("Athens"), 0);
  EXPECT_EQ(NewLog(), "Warning: Text Block with tag Athens not found!\n");
  // The maps stay the shell's: replacing one is allowed at any time.
  CStrToIntMap person2;
  person2.SetAt("Athens", 5);
  m_mgr.SetPersonNameMap(&person2);
  EXPECT_EQ(m_mgr.FindPersonByTag("Athens"), 5);
}
