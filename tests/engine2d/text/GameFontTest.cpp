/*
 * Tests a bitmap font built from a picture and a text file of glyph lines, and the manager that
 * loads such fonts on first use. The fixture writes a small picture and opens the log; a test then
 * writes its glyph lines, loads them and checks rectangles, text sizes, wrapping or the logged
 * messages. Glyph x values count from one pixel right of the picture's edge, so a rectangle starts
 * at the x in the file plus 1. NewLog hands out what was logged since its last call, so leftovers
 * have to be read away before an exact comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "foundation/io/Log.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

constexpr uint32_t kKey = MakeColorValue(255, 0, 255);

// Space 5, A 7 and B 8 pixels wide, all 12 high, side by side in a 32 x 16 picture.
const char kLuf[] =
    "32 0 0 5 12 0 0\n"
    "65 9 0 7 12 0 0\n"
    "66 17 0 8 12 0 0\n";

class GameFontTest : public LogFileTest {
 protected:
  void SetUp() override {
    g_nLogThreshold = 75;
    ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
    // Drops what opening the log wrote, so tests can compare the next text exactly.
    NewLog();
    WritePicture("font.bmp", 32, 16);
  }

  // A 24-bit picture whose pixel (0, 0) is the key colour and the rest grey.
  void WritePicture(const char* name, int width, int height) {
    CMyImage img;
    // Rows are padded to a multiple of four bytes: width 32 needs 96 and stays 96, while width 33
    // would need 99 and get 100.
    ASSERT_TRUE(img.Create(height, width, (width * 3 + 3) & ~3, IMGFMT_BGR24));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) img.SetPixel(x, y, MakeColorValue(90, 90, 90));
    // Comes after the grey fill, which would overwrite it. The font takes its colour key from this
    // pixel.
    img.SetPixel(0, 0, kKey);
    ASSERT_EQ(img.Save(name), S_OK);
  }

  // Tests call this several times on one font without Unload, so a load has to replace the glyphs
  // of the one before.
  void Load(const std::string& luf) {
    m_dir.WriteAll("font.luf", luf);
    m_font.Load(3, "font.bmp", "font.luf");
  }

  std::u16string Wrap(const std::u16string& text, int length, int width) {
    // The length counts characters without the terminator, so the buffer has one place for that
    // and one more as a guard. For length 3 it is five long: index 3 must become the terminator
    // and index 4 must stay '#'.
    std::u16string buffer(static_cast<size_t>(length) + 2, u'#');
    m_font.WrapText(text.c_str(), buffer.data(), length, width);
    EXPECT_EQ(buffer[static_cast<size_t>(length)], u'\0') << "always terminated";
    EXPECT_EQ(buffer[static_cast<size_t>(length) + 1], u'#') << "nothing written past the end";
    // Going through c_str cuts the result at the first terminator, dropping the filler behind it.
    return buffer.c_str();
  }

  CGameFont m_font;
};

}  // namespace

TEST_F(GameFontTest, OnlyLinesEndingWithALineFeedAreGlyphs) {
  const struct {
    const char* luf;
    int glyphs;
  } cases[] = {
      {"32 0 0 5 12 0 0\n65 9 0 7 12 0 0\n66 17 0 8 12 0 0\n", 3},
      {"32 0 0 5 12 0 0\n65 9 0 7 12 0 0\n66 17 0 8 12 0 0", 2},
      {"32 0 0 5 12 0 0\r\n65 9 0 7 12 0 0\r\n", 2},
      {"65 9 0 7 12 0 0", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    Load(c.luf);
    EXPECT_EQ(m_font.GetNumGlyphs(), c.glyphs) << c.luf;
    EXPECT_EQ(m_font.m_nFontID, 3);
    // Without glyphs there is no tallest one, and the line height is 0.
    EXPECT_EQ(m_font.GetLineHeight(), c.glyphs ? 12 : 0);
    ASSERT_NE(m_font.GetImage(), nullptr);
    EXPECT_EQ(m_font.GetImage()->m_nWidth, 32) << "the picture loads whatever the glyphs";
  }
  EXPECT_EQ(NewLog(), "");
}

TEST_F(GameFontTest, GlyphRectanglesLineHeightAndColourKey) {
  Load("32 0 0 5 12 0 0\n65 9 0 7 12 0 0\n66 17 2 8 14 9 9\n");
  CGlyphInfo a;
  m_font.GetGlyph(u'A', &a);
  EXPECT_EQ(a.m_wWidth, 7);
  EXPECT_EQ(a.m_wHeight, 12);
  EXPECT_EQ(a.m_wX, 9);
  EXPECT_EQ(a.m_wY, 0);
  // GetGlyph gives the x as written, 9, but the rectangle starts one pixel further right: 10 to 10
  // + 7 = 17. The y is not shifted.
  EXPECT_TRUE(m_font.GetGlyphRect(u'A').SameSides(CRect2i(10, 0, 17, 12)));
  EXPECT_TRUE(m_font.GetGlyphRect(u'B').SameSides(CRect2i(18, 2, 26, 16)));
  EXPECT_EQ(m_font.GetLineHeight(), 14) << "the tallest glyph";
  EXPECT_TRUE(m_font.GetImage()->m_bUsesColorKey);
  EXPECT_EQ(m_font.GetImage()->m_dwColorKey, m_font.GetImage()->GetPixel(0, 0));
  EXPECT_NE(m_font.GetImage()->m_dwColorKey, m_font.GetImage()->GetPixel(1, 0));

  m_font.Unload();
  EXPECT_EQ(m_font.m_nFontID, -1);
  EXPECT_EQ(m_font.GetNumGlyphs(), 0);
  EXPECT_EQ(m_font.GetImage(), nullptr);
}

TEST_F(GameFontTest, LaterLinesWinAndMissingNumbersCarryOver) {
  // The second A replaces the first; "66" alone takes x, y, width and height of the line before;
  // a line of no numbers repeats the whole line before.
  Load("65 9 0 7 12 0 0\n65 1 2 3 4\n66\nnot a number\n");
  // Each line adds a record, even one that repeats a character or holds no number.
  EXPECT_EQ(m_font.GetNumGlyphs(), 4);
  // The second A has x 1, y 2, width 3 and height 4, which gives 2 to 5 across and 2 to 6 down.
  EXPECT_TRUE(m_font.GetGlyphRect(u'A').SameSides(CRect2i(2, 2, 5, 6)));
  EXPECT_TRUE(m_font.GetGlyphRect(u'B').SameSides(CRect2i(2, 2, 5, 6)));
  EXPECT_EQ(m_font.m_pGlyphs[0].m_wWidth, 7) << "the first record stays, without a character";
  uint32_t index = 0;
  ASSERT_TRUE(m_font.m_mapCharToGlyph.Find(u'B', index));
  // The line without numbers repeats code 66 as well, so the last record, index 3, is the one B
  // ends up with.
  EXPECT_EQ(index, 3u);
  // The replaced record still counts for the line height: 12 comes from the first A, although no
  // character leads to it any more.
  EXPECT_EQ(m_font.GetLineHeight(), 12);
}

// The table the renderers look glyphs up in answers as the map does for every code, up to and
// past the highest one, with later lines winning.
TEST_F(GameFontTest, GlyphTableAnswersAsTheMap) {
  // Code 0 and code 1040 are the two ends of the table, and 65 appears twice. The loop runs on to
  // 1099 to cover codes past the end.
  Load("0 0 0 1 1\n65 9 0 7 12\n1040 1 0 3 4\n65 1 2 3 4\n");
  for (uint32_t code = 0; code < 1100; ++code) {
    uint32_t index = 0;
    const bool inMap = m_font.m_mapCharToGlyph.Find(code, index);
    const CGlyphInfo* p = m_font.FindGlyph(static_cast<char16_t>(code));
    ASSERT_EQ(p != nullptr, inMap) << code;
    if (inMap) {
      // Compares addresses, so the table must lead to the very record the map names, not to an
      // equal one.
      EXPECT_EQ(p, &m_font.m_pGlyphs[index]) << code;
    }
  }
  EXPECT_EQ(m_font.FindGlyph(u'A')->m_wX, 1) << "the later line";
  EXPECT_EQ(m_font.FindGlyph(u'\uFFFF'), nullptr);
  m_font.Unload();
  EXPECT_EQ(m_font.FindGlyph(u'A'), nullptr);
}

TEST_F(GameFontTest, DamagedLookUpFilesLeaveTheFontWithoutGlyphs) {
  // Eleven characters and 1100 spaces go past the limit of 1023, though the numbers themselves are
  // good.
  const std::string longLine = "65 9 0 7 12" + std::string(1100, ' ') + "\n";
  // The outside cases turn on the extra pixel: x 25 + 1 + 7 = 33 is beyond a width of 32. In the
  // last case the sum 65535 + 1 + 65535 does not fit in 16 bits, so a check done in that width
  // would wrap and miss it.
  const struct {
    std::string luf;
    const char* why;
  } cases[] = {
      {"65 70000 0 7 12 0 0\n", "line 1 holds a number beyond 65535"},
      {"32 0 0 5 12 0 0\n65536 9 0 7 12 0 0\n", "line 2 holds a number beyond 65535"},
      {"32 0 0 5 12 0 0\n" + longLine, "line 2 is longer than 1023 characters"},
      {"65 25 0 7 12 0 0\n", "the glyph of line 1 (x 25, y 0, 7 x 12) lies outside"},
      {"65 0 0 7 17 0 0\n", "the glyph of line 1 (x 0, y 0, 7 x 17) lies outside"},
      {"32 0 0 5 12 0 0\n65 0 9 0 7 0 0\n66 65535 65535 65535 65535\n",
       "the glyph of line 3 (x 65535, y 65535, 65535 x 65535) lies outside"},
  };
  for (const auto& c : cases) {
    Load(c.luf);
    // One bad line costs the font its glyphs altogether, including those of good lines before it;
    // only the picture stays.
    EXPECT_EQ(m_font.GetNumGlyphs(), 0) << c.why;
    EXPECT_EQ(m_font.GetLineHeight(), 0);
    EXPECT_EQ(m_font.GetImage()->m_nWidth, 32);
    const std::string log = NewLog();
    // A result of 0 from rfind with start 0 means the log begins with this text.
    EXPECT_EQ(log.rfind("CGameFont::Load - Bad look up file font.luf: ", 0), 0u) << log;
    EXPECT_NE(log.find(c.why), std::string::npos) << log;
    // Measuring a font without glyphs is harmless.
    EXPECT_EQ(m_font.GetTextSize(u"AB", TEXTSIZE_WIDEST).m_nCX, 0);
    // Reads away anything the measuring logged, so the next case starts with an empty log.
    NewLog();
  }
  // A glyph that ends exactly at the picture's edges is inside.
  Load("65 24 4 7 12 0 0\n");
  // 24 + 1 + 7 = 32 and 4 + 12 = 16 meet the picture's right and bottom edges exactly.
  EXPECT_EQ(m_font.GetNumGlyphs(), 1);
  EXPECT_EQ(NewLog(), "");
}

TEST_F(GameFontTest, MissingFilesAreLogged) {
  m_font.Load(4, "font.bmp", "absent.luf");
  EXPECT_EQ(NewLog(), "CGameFont::Load - Error opening look up file absent.luf\n");
  EXPECT_EQ(m_font.GetNumGlyphs(), 0);
  EXPECT_EQ(m_font.GetImage()->m_nWidth, 32) << "the picture is loaded all the same";

  m_dir.WriteAll("font.luf", kLuf);
  m_font.Load(4, "absent.bmp", "font.luf");
  const std::string log = NewLog();
  EXPECT_NE(log.find("CGameFont::Load - Font picture absent.bmp could not be loaded; font 4 has "
                     "no glyphs\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(m_font.GetNumGlyphs(), 0) << "no rectangle may point into a picture that is not there";
  // The image object is still there after the failed load, only empty, so callers can read its
  // size.
  EXPECT_EQ(m_font.GetImage()->m_nWidth, 0);
  EXPECT_EQ(m_font.m_nFontID, 4);
}

TEST_F(GameFontTest, MissingCharactersAreLoggedAndTakeTheSpace) {
  Load(kLuf);
  EXPECT_TRUE(m_font.GetGlyphRect(u'Z').SameSides(m_font.GetGlyphRect(u' ')));
  EXPECT_EQ(NewLog(), "Character looked up not found! (char == Z)\n");
  // A is 7 wide, and each Z counts as a space of 5.
  EXPECT_EQ(m_font.GetTextSize(u"AZZ", TEXTSIZE_WIDEST).m_nCX, 7 + 5 + 5);
  EXPECT_EQ(NewLog(),
            "Character looked up not found! (char == Z)\n"
            "Character looked up not found! (char == Z)\n");
  // The code's low byte is what the line shows.
  m_font.GetGlyphRect(u'\u0141');
  // The code 0x0141 has the low byte 0x41, which is the letter A.
  EXPECT_EQ(NewLog(), "Character looked up not found! (char == A)\n");

  // Without a space an unknown character is an empty glyph.
  Load("65 9 0 7 12 0 0\n");
  // The empty glyph has x 0 and no size, so with the usual shift of one its rectangle runs from 1
  // to 1.
  EXPECT_TRUE(m_font.GetGlyphRect(u'Z').SameSides(CRect2i(1, 0, 1, 0)));
  EXPECT_EQ(m_font.GetTextSize(u"AZ", TEXTSIZE_WIDEST).m_nCX, 7);
}

TEST_F(GameFontTest, TextSizeByMode) {
  Load(kLuf);
  // The height is 12 for each line, and each line feed adds a line even with nothing after it: two
  // feeds alone give 3 x 12 = 36. A mode that is neither of the two named ones leaves the width at
  // 0.
  const struct {
    const char16_t* text;
    int mode;
    int cx, cy;
  } cases[] = {
      {u"AB", TEXTSIZE_WIDEST, 15, 12},
      {u"AB\nA", TEXTSIZE_WIDEST, 15, 24},
      {u"AB\nA", TEXTSIZE_LAST_LINE, 7, 24},
      {u"AB\n", TEXTSIZE_LAST_LINE, 15, 24},  // the last printable character ends line one
      {u"AB", 2, 0, 12},
      {u"", TEXTSIZE_WIDEST, 0, 12},
      {u"A\r\nB A", TEXTSIZE_WIDEST, 20, 24},
      {u"AB\rA", TEXTSIZE_WIDEST, 15, 12},  // a carriage return starts the running width again
      {u"\n\n", TEXTSIZE_WIDEST, 0, 36},
  };
  for (const auto& c : cases) {
    const CSize2i size = m_font.GetTextSize(c.text, c.mode);
    EXPECT_EQ(size.m_nCX, c.cx) << std::string(c.text,
                                               c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(size.m_nCY, c.cy);
  }
  // A null text is measured like an empty one: one line high.
  EXPECT_EQ(m_font.GetTextSize(nullptr, TEXTSIZE_WIDEST).m_nCY, 12);
  EXPECT_EQ(NewLog(), "") << "line breaks are never looked up";
}

TEST_F(GameFontTest, WrapTextBreaksAtSpacesAndSplitsLongWords) {
  Load(kLuf);
  // Width 0 turns wrapping off. With 35, "AB AB" just fits (15 + 5 + 15), and the space after it
  // becomes the line feed. With 17, "A" and two spaces fit exactly (7 + 5 + 5), so only the second
  // space is replaced. The length limits the output, line feeds included, which is why the last
  // case ends in one.
  const struct {
    const char16_t* text;
    int length, width;
    const char16_t* wrapped;
  } cases[] = {
      {u"AB AB", 50, 20, u"AB\nAB"},
      {u"AB AB", 50, 0, u"AB AB"},
      {u"A\r\nB\rA", 50, 0, u"A\nBA"},  // carriage returns vanish
      {u"ABAB", 50, 10, u"A\nB\nA\nB"},
      {u"AAAAA", 3, 0, u"AAA"},
      {u"AB AB AB", 50, 35, u"AB AB\nAB"},
      {u"A B", 50, 19, u"A\nB"},  // 7 + 5 + 8 = 20 > 19
      {u"A B", 50, 20, u"A B"},
      {u"AB\nAB AB", 50, 35, u"AB\nAB AB"},  // a line feed starts the count again
      {u"A BBBB", 50, 20, u"A\nBB\nBB"},     // the space before a long word, then the word split
      {u"B", 50, 5, u"B"},                   // a line holding nothing takes any glyph
      {u"A  B", 50, 17, u"A \nB"},
      {u"AB AB", 3, 20, u"AB\n"},
  };
  for (const auto& c : cases) {
    const std::u16string text = c.text;
    EXPECT_EQ(Wrap(text, c.length, c.width), std::u16string(c.wrapped))
        << std::string(text.begin(), text.end()) << " at " << c.width;
  }
  EXPECT_EQ(NewLog(), "");
}

TEST_F(GameFontTest, TheManagerLoadsEachFontOnceOnFirstUse) {
  m_dir.WriteAll("font.luf", kLuf);
  CFontManager manager;
  manager.SetFontFiles(3, "font.bmp", "font.luf");
  manager.SetFontFiles(7, "font.bmp", "absent.luf");
  // Font 7 has both names but a missing look-up file, while font 9 has no look-up name at all. The
  // first loads without glyphs; the second is not loaded.
  manager.m_mapImageFiles.SetAt(9, "font.bmp");  // no look-up file for 9

  EXPECT_EQ(manager.FindFont(3), nullptr) << "finding never loads";
  manager.GetFont(3);
  CGameFont* pFont = manager.FindFont(3);
  ASSERT_NE(pFont, nullptr);
  EXPECT_EQ(pFont->GetNumGlyphs(), 3);
  manager.GetFont(3);
  EXPECT_EQ(manager.m_listFonts.size(), 1u);
  // FindOrLoadFont returns the font already in the list, not a second copy.
  EXPECT_EQ(FindOrLoadFont(manager, 3), pFont);

  for (int32_t id : {5, 9, -1}) {
    manager.GetFont(id);
    EXPECT_EQ(FindOrLoadFont(manager, id), nullptr) << id;
  }
  // The three failed requests have left no empty entries behind.
  EXPECT_EQ(manager.m_listFonts.size(), 1u);

  // A font whose look-up file is missing stays loaded as it is and is not tried again.
  EXPECT_NE(FindOrLoadFont(manager, 7), nullptr);
  manager.GetFont(7);
  // The exact comparison shows a single message for two requests: the second did not open the file
  // again.
  EXPECT_EQ(NewLog(), "CGameFont::Load - Error opening look up file absent.luf\n");
  EXPECT_EQ(manager.m_listFonts.size(), 2u);
  EXPECT_EQ(manager.m_listFonts.back()->m_nFontID, 7);

  // pFont must not be used after this.
  manager.RemoveAllFonts(true);
  EXPECT_TRUE(manager.m_listFonts.empty());
  EXPECT_EQ(manager.FindFont(3), nullptr);
  EXPECT_NE(FindOrLoadFont(manager, 3), nullptr) << "the file tables are kept";
  manager.RemoveAllFontFiles();
  // Both calls are needed: with only the file tables cleared, the loaded font 3 would still be
  // found in the list.
  manager.RemoveAllFonts(true);
  EXPECT_EQ(FindOrLoadFont(manager, 3), nullptr);
}
