#include <gtest/gtest.h>

#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextFitting.h"
#include "platform/FileSystem.h"
#include "sampledata/FontFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "support/FontFixtures.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

class FontSampleDataTest : public ShellTest {
 protected:
  ScopedFontManager m_fonts;
};

}  // namespace

TEST_F(FontSampleDataTest, EveryFontLoadsThroughTheGameAndMeasuresText) {
  std::string error;
  g_dwGameFlags = 0;
  ASSERT_TRUE(sampledata::WriteFontFiles(m_dir.Path(), &error)) << error;
  EXPECT_EQ(g_dwGameFlags, 0u) << "the flags are put back";
  GAME_SetBuildGameFlags();
  EXPECT_FALSE(m_dir.ReadAll("Brask/images/cmn/fonts/cmn_anim_EnglishFontPortrait.bmp").empty());
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/fonts/cmn_data_EnglishFontDefault.luf").empty());

  GAME_LoadFonts();
  const std::u16string accented =
      u"\u00C7a va? \u0152uvre \u00ABel\u00E8ve\u00BB \u0160\u017D\u00DF "
      u"\u2018\u2019\u201C\u201D \u2013\u2014\u2026 \u20AC";
  for (int32_t id = 0; id < GAME_NUM_FONTS; ++id) {
    CGameFont* pFont = FindOrLoadFont(g_FontManager, id);
    ASSERT_NE(pFont, nullptr) << id;
    EXPECT_EQ(pFont->GetNumGlyphs(), static_cast<int>(sampledata::FontFileCharacters().size()))
        << id;
    const int lineHeight = sampledata::FontLineHeight(sampledata::kFontStyles[id]);
    EXPECT_EQ(pFont->GetLineHeight(), lineHeight) << id;
    // Readable: at least as tall as the em plus a descender.
    EXPECT_GE(lineHeight, sampledata::kFontStyles[id].size * 6 / 5) << id;
    EXPECT_EQ(pFont->GetImage()->GetPixelColor(0, 0), sampledata::kFontKeyColour);
    EXPECT_EQ(pFont->GetImage()->m_nFormat, IMGFMT_BGRA32) << "glyph edges in the alpha";
    EXPECT_GT(pFont->GetTextSize(accented.c_str(), TEXTSIZE_WIDEST).m_nCX, 0);
  }
  EXPECT_EQ(NewLog(), "") << "no font, glyph or character is missing";

  // Proportional faces: an l is narrower than an m; bigger sizes measure wider; the Mono face
  // gives every character the same advance.
  auto width = [](const char16_t* text, int32_t id) {
    return GAME_GetStringSize(text, g_FontManager.FindFont(id), 0).m_nCX;
  };
  EXPECT_LT(width(u"l", 0), width(u"m", 0));
  EXPECT_GT(width(u"Hello", 5), 2 * width(u"Hello", 0) - 2) << "the exit title is large";
  EXPECT_EQ(width(u"1", 30), width(u"W", 30));
  EXPECT_EQ(width(u"0123456789", 30), 10 * width(u"0", 30));
  EXPECT_EQ(width(u"a b", 0), width(u"a", 0) + width(u" ", 0) + width(u"b", 0));
  CTextBlock block;
  block.m_nFontID = 0;
  block.SetText(u"Hello Hello");
  const CSize2i size = GAME_GetTextSize(&block, width(u"Hello", 0) + 2, true);
  EXPECT_EQ(size.m_nCX, width(u"Hello", 0));
  EXPECT_EQ(size.m_nCY, 2 * sampledata::FontLineHeight(sampledata::kFontStyles[0]));

  // The picture holds each glyph where its look-up line says: opaque pixels of the font's colour
  // in its stem, antialiased edges (alpha between 0 and 255), nothing but the key colour with
  // alpha 0 outside the ink, and a shadow darker than the letter.
  CGameFont* pDefault = g_FontManager.FindFont(0);
  const CRect2i rc = pDefault->GetGlyphRect(u'T');
  const CMyImage& img = *pDefault->GetImage();
  const uint32_t colour = sampledata::kFontStyles[0].colour;
  int opaque = 0, edge = 0, shadow = 0, clear = 0;
  for (int y = rc.m_nTop; y < rc.m_nBottom; ++y) {
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      const uint32_t alpha = img.GetPixel(x, y) >> 24;
      const uint32_t pixel = img.GetPixelColor(x, y);
      if (alpha == 0) {
        EXPECT_EQ(pixel, sampledata::kFontKeyColour) << x << "," << y;
        ++clear;
      } else if (alpha == 255 && pixel == colour) {
        ++opaque;
      } else if (ColorRed(pixel) < ColorRed(colour) / 2) {
        ++shadow;
      } else {
        ++edge;
      }
    }
  }
  EXPECT_GE(opaque, 8) << "the T's stem and bar";
  EXPECT_GT(edge + shadow, 0);
  EXPECT_GT(shadow, 0);
  EXPECT_GT(clear, opaque) << "a T leaves most of its cell empty";
  // Accents fit in the line: the ring of an A with ring starts above the A's own top row.
  auto firstInkedRow = [&](char16_t ch) {
    const CRect2i r = pDefault->GetGlyphRect(ch);
    for (int y = r.m_nTop; y < r.m_nBottom; ++y)
      for (int x = r.m_nLeft; x < r.m_nRight; ++x)
        if ((img.GetPixel(x, y) >> 24) > 128) return y - r.m_nTop;
    return -1;
  };
  EXPECT_GE(firstInkedRow(u'\u00C5'), 0);
  EXPECT_LT(firstInkedRow(u'\u00C5'), firstInkedRow(u'A'));
}

TEST_F(FontSampleDataTest, TheWholeSetHoldsTheFonts) {
  CopySampleSet(m_dir.Path());
  // The working folder is the data folder: the game's own paths find the files.
  for (int32_t id : {0, 30}) {
    EXPECT_TRUE(plat::FileExists(FILE_GetFileName(FILE_ID_FONT_IMAGE + id).c_str())) << id;
    EXPECT_TRUE(plat::FileExists(FILE_GetFileName(FILE_ID_FONT_LOOKUP + id).c_str())) << id;
  }
}
