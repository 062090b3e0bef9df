/*
 * Pins down the drawing helpers for sample images, from single font pixels up to whole panels
 * saved and reloaded. The font tests turn glyphs into strings, so shapes can be compared, searched
 * and cut by row. The drawing tests paint on a small CMyImage canvas and probe pixels at positions
 * worked out from cell size and scale. The panel tests write files, read them back through
 * CMyImage::Load and compare pixels, so a write has to succeed before its load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine2d/image/MyImage.h"
#include "sampledata/SampleImages.h"
#include "support/TempWorkDir.h"

using namespace sampledata;

namespace {

class SampleImagesTest : public WorkDirTest {};

// The glyph of a character as rows of '#' and '.'.
std::string Glyph(char ch) {
  std::string s;
  // A row is five characters and a newline, so offsets into the result go in sixes: 12 skips two
  // rows, 42 skips seven, and the whole glyph is 54.
  for (int y = 0; y < kFontGlyphHeight; ++y) {
    for (int x = 0; x < kFontGlyphWidth; ++x) s += FontPixel(ch, x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

}  // namespace

TEST(SampleFontTest, GlyphsAreDistinctAndSitOnTheirLines) {
  std::set<std::string> seen;
  // Ends at 126, so the increment stays within a signed char.
  for (char ch = '!'; ch <= '~'; ++ch) {
    const std::string g = Glyph(ch);
    EXPECT_NE(g.find('#'), std::string::npos) << "'" << ch << "' has no pixel";
    // insert() reports false in second when an equal glyph is already in the set.
    EXPECT_TRUE(seen.insert(g).second) << "'" << ch << "' looks like another character";
  }
  EXPECT_EQ(Glyph(' ').find('#'), std::string::npos);
  EXPECT_EQ(Glyph('\x01'), Glyph('?')) << "unknown characters are drawn as '?'";
  EXPECT_EQ(Glyph('\x81'), Glyph('?')) << "a byte Windows-1252 leaves unused";
  EXPECT_EQ(Glyph('\xD7'), Glyph('?'));
  // Capitals stay above the descender rows; 'g' and 'y' use them.
  for (char ch = 'A'; ch <= 'Z'; ++ch)
    for (int x = 0; x < kFontGlyphWidth; ++x) EXPECT_FALSE(FontPixel(ch, x, 7)) << ch;
  EXPECT_TRUE(FontPixel('g', 1, 8));
  EXPECT_TRUE(FontPixel('y', 4, 7));
  EXPECT_EQ(Glyph('T').substr(0, 12), "#####\n..#..\n");
  // Column 5 is one past the glyph and row -1 is above it; coordinates outside the glyph read as
  // unset.
  EXPECT_FALSE(FontPixel('A', 5, 0));
  EXPECT_FALSE(FontPixel('A', 0, -1));
}

TEST(SampleFontTest, WindowsLettersHaveGlyphsOfTheirOwn) {
  // Every letter of Windows-1252 and the usual typographic signs.
  const std::string letters =
      "\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA"
      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
      "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
      "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
      "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"
      "\x80\x85\x91\x92\x93\x94\x96\x97\xA1\xA3\xAB\xB0\xB7\xBB\xBF";
  std::set<std::string> seen;
  for (char ch : FontCharacters()) {
    EXPECT_TRUE(FontHasGlyph(ch));
    EXPECT_TRUE(seen.insert(Glyph(ch)).second)
        << "byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " looks like another";
  }
  // The 95 are the ASCII characters from space to '~'. With the 87 bytes above that makes 182, so
  // a character added to the font must be added to the list too.
  EXPECT_EQ(FontCharacters().size(), 95 + letters.size());
  for (char ch : letters) EXPECT_TRUE(FontHasGlyph(ch)) << static_cast<int>(ch & 0xFF);
  EXPECT_FALSE(FontHasGlyph('\x81'));
  EXPECT_FALSE(FontHasGlyph('\n'));
  // Plain char may be signed, which would sort bytes from 0x80 up before the ASCII ones; the casts
  // compare them as 0 to 255.
  EXPECT_TRUE(std::is_sorted(FontCharacters().begin(), FontCharacters().end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  }));

  // An accented small letter keeps its body and takes the accent above it; an accented capital
  // is six rows high under a one-row accent; a cedilla hangs below.
  EXPECT_EQ(Glyph('\xE9'), "...#.\n..#..\n" + Glyph('e').substr(12));
  EXPECT_EQ(Glyph('\xEF').substr(12), Glyph('i').substr(12)) << "the i without its dot";
  // Row 0 holds the accent, rows 1 to 6 the letter, and the two descender rows stay empty.
  EXPECT_EQ(Glyph('\xC9'), "...#.\n#####\n#....\n####.\n#....\n#....\n#####\n.....\n.....\n");
  EXPECT_EQ(Glyph('\xC7').substr(0, 42), Glyph('C').substr(0, 42));
  EXPECT_EQ(Glyph('\xC7').substr(42), "..#..\n.##..\n");
}

TEST(SampleFontTest, TextIsScaledAndClipped) {
  CMyImage img;
  ASSERT_TRUE(MakeCanvas(img, 40, 25));
  const uint32_t white = MakeColorValue(255, 255, 255);
  DrawText(img, 1, 2, "T\nL", white, 2);
  // 'T' top bar: font pixels (0..4, 0) -> image (1..10, 2..3) at scale 2.
  for (int x = 1; x <= 10; ++x) {
    EXPECT_EQ(img.GetPixelColor(x, 2), white) << x;
    EXPECT_EQ(img.GetPixelColor(x, 3), white) << x;
  }
  EXPECT_EQ(img.GetPixelColor(11, 2), 0u);
  EXPECT_EQ(img.GetPixelColor(1, 4), 0u) << "below the bar only the stem";
  // Image (5, 4) maps back to font pixel ((5-1)/2, (4-2)/2) = (2, 1), the stem of the 'T'.
  EXPECT_EQ(img.GetPixelColor(5, 4), white);
  // The second line starts one cell (10 font pixels) lower: 'L' stem at image x 1..2, y 22...
  EXPECT_EQ(img.GetPixelColor(1, 22), white);
  EXPECT_EQ(img.GetPixelColor(3, 22), 0u);
  DrawText(img, 30, 20, "WWWW", white, 3);  // runs off the canvas without harm
  // The longest line counts: 4 characters in cells 6 wide, doubled, give 48. The height is 2 lines
  // of 10, doubled, so 40.
  EXPECT_EQ(TextWidth("ab\nabcd", 2), 4 * 6 * 2);
  EXPECT_EQ(TextHeight("ab\nabcd", 2), 2 * 10 * 2);
  EXPECT_EQ(TextHeight("", 2), 0);
  EXPECT_EQ(FitTextScale(CRect2i(0, 0, 100, 100), "ABC"), 5) << "18 x 10 font pixels fit 5 times";
  // 18 font pixels don't fit into 10, yet the scale doesn't drop below 1.
  EXPECT_EQ(FitTextScale(CRect2i(0, 0, 10, 10), "ABC"), 1);
}

TEST(SampleFontTest, FramesAndGradients) {
  CMyImage img;
  ASSERT_TRUE(MakeCanvas(img, 10, 6, IMGFMT_BGRA32));
  // The rectangle reaches past the canvas on all sides, so the fill has to clip it.
  FillRect(img, CRect2i(-5, -5, 50, 50), MakeColorValue(1, 2, 3) | 0xFF000000);
  DrawFrame(img, CRect2i(0, 0, 10, 6), 2, MakeColorValue(9, 9, 9) | 0xFF000000);
  std::string frame;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      frame += img.GetPixelColor(x, y) == MakeColorValue(9, 9, 9) ? '#' : '.';
  EXPECT_EQ(frame,
            "##########"
            "##########"
            "##......##"
            "##......##"
            "##########"
            "##########");
  // GetPixel keeps the alpha in the top byte, while GetPixelColor leaves it out, as the
  // comparisons above rely on.
  EXPECT_EQ(img.GetPixel(4, 3) >> 24, 0xFFu);

  FillGradient(img, CRect2i(0, 0, 10, 6), MakeColorValue(0, 0, 0) | 0x80000000,
               MakeColorValue(90, 180, 255), false);
  EXPECT_EQ(img.GetPixelColor(0, 5), MakeColorValue(0, 0, 0));
  EXPECT_EQ(img.GetPixelColor(9, 0), MakeColorValue(90, 180, 255));
  // Ten columns have nine steps between them, so column 3 lies at 3/9 and both end columns get the
  // exact colours.
  EXPECT_EQ(img.GetPixelColor(3, 2), LerpColor(0, MakeColorValue(90, 180, 255), 3.0 / 9));
  EXPECT_EQ(img.GetPixel(5, 5) >> 24, 0x80u) << "alpha from the first colour";
  // With true the gradient runs from top to bottom: row 0 has the first colour, row 5 the second.
  FillGradient(img, CRect2i(0, 0, 10, 6), 0, MakeColorValue(0, 250, 0), true);
  EXPECT_EQ(img.GetPixelColor(7, 5), MakeColorValue(0, 250, 0));
  EXPECT_EQ(img.GetPixelColor(7, 0), 0u);
}

TEST_F(SampleImagesTest, LabelledPanelWrittenAsBitmapLoadsBackPixelForPixel) {
  Panel panel;
  // 61 pixels of 3 bytes make 183, padded to 184 in the file.
  panel.width = 61;  // odd width: the bitmap rows are padded
  panel.height = 23;
  panel.label = "Hi";
  CMyImage drawn;
  ASSERT_TRUE(DrawPanel(drawn, panel));
  EXPECT_FALSE(WritePanel("images/panel.bmp", panel)) << "the folder does not exist";
  ASSERT_TRUE(WritePanel("panel.bmp", panel));

  CMyImage loaded;
  ASSERT_EQ(loaded.Load("panel.bmp", false), S_OK);
  ASSERT_EQ(loaded.m_nFormat, IMGFMT_BGR24);
  ASSERT_EQ(loaded.m_nWidth, 61);
  ASSERT_EQ(loaded.m_nHeight, 23);
  // Counting gives one failure at the end instead of up to 1403 separate ones.
  int mismatches = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 61; ++x) mismatches += loaded.GetPixel(x, y) != drawn.GetPixel(x, y);
  EXPECT_EQ(mismatches, 0);

  // Frame, fill and label where they belong: the inner area (4..57 x 4..19) fits "Hi" (12 x 10
  // font pixels) at scale 1; the glyphs (11 x 9 without the trailing blank) are centred in it.
  EXPECT_EQ(loaded.GetPixelColor(0, 0), panel.frame);
  EXPECT_EQ(loaded.GetPixelColor(60, 22), panel.frame);
  EXPECT_EQ(loaded.GetPixelColor(2, 2), panel.fill);
  // Works out to x0 = 4 + 21 = 25 and y0 = 4 + 3 = 7.
  const int x0 = 4 + (53 - 11) / 2, y0 = 4 + (15 - 9) / 2;
  int textPixels = 0;
  for (int gy = 0; gy < kFontGlyphHeight; ++gy) {
    for (int gx = 0; gx < kFontGlyphWidth; ++gx) {
      EXPECT_EQ(loaded.GetPixelColor(x0 + gx, y0 + gy),
                FontPixel('H', gx, gy) ? panel.text : panel.fill);
      // The 'i' starts one cell further on: five glyph columns and a blank one.
      EXPECT_EQ(loaded.GetPixelColor(x0 + 6 + gx, y0 + gy),
                FontPixel('i', gx, gy) ? panel.text : panel.fill);
      textPixels += FontPixel('H', gx, gy) + FontPixel('i', gx, gy);
    }
  }
  int counted = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 61; ++x) counted += loaded.GetPixelColor(x, y) == panel.text;
  // The glyph areas already matched, so an equal total rules out stray text pixels. This needs a
  // text colour different from frame and fill.
  EXPECT_EQ(counted, textPixels) << "no text pixel anywhere else";
}

TEST_F(SampleImagesTest, LargePanelsAndImageRecords) {
  Panel panel;
  panel.width = 1024;
  panel.height = 768;
  panel.format = IMGFMT_BGRA32;
  panel.fill = MakeColorValue(10, 60, 20) | 0xFF000000;
  panel.frame = MakeColorValue(250, 250, 250) | 0xFF000000;
  panel.text = MakeColorValue(255, 220, 0) | 0xFF000000;
  panel.label = "Main menu\nbackground";
  ASSERT_TRUE(WritePanel("menu.bmp", panel));
  ASSERT_TRUE(WritePanel("menu.mif", panel));
  CMyImage bmp, mif;
  ASSERT_EQ(bmp.Load("menu.bmp", false), S_OK);
  ASSERT_EQ(mif.Load("menu.mif", false), S_OK);
  EXPECT_EQ(bmp.m_nFormat, IMGFMT_BGRA32);
  // Equal pitch comes first because the buffers are then compared as flat blocks of 1024 * 4 bytes
  // per row. The explicit length keeps zero bytes from ending the strings early.
  EXPECT_EQ(bmp.m_nPitch, mif.m_nPitch);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bmp.m_pPixels), 1024 * 4 * 768),
            std::string(reinterpret_cast<char*>(mif.m_pPixels), 1024 * 4 * 768));
  // The label is drawn large: "background" (10 cells) across most of the width.
  const int scale = FitTextScale(CRect2i(4, 4, 1020, 764), panel.label);
  // The width decides: 1016 / (10 * 6) gives 16, while the height would allow 760 / (2 * 10) = 38.
  EXPECT_EQ(scale, 16);
  int text = 0;
  // Sampling every fourth pixel both ways hits each 16 x 16 font pixel 16 times, so 1000 hits
  // stand for about 62 font pixels.
  for (int y = 0; y < 768; y += 4)
    for (int x = 0; x < 1024; x += 4) text += bmp.GetPixelColor(x, y) == (panel.text & 0xFFFFFF);
  EXPECT_GT(text, 1000);
}
