#include <gtest/gtest.h>

#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextFitting.h"
#include "platform/FileSystem.h"
#include "sampledata/FontFiles.h"
#include "sampledata/SampleImages.h"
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
    EXPECT_EQ(pFont->GetNumGlyphs(), static_cast<int>(sampledata::FontCharacters().size())) << id;
    EXPECT_EQ(pFont->GetLineHeight(), sampledata::kFontStyles[id].lineHeight) << id;
    EXPECT_EQ(pFont->GetImage()->GetPixelColor(0, 0), sampledata::kFontKeyColour);
    EXPECT_GT(pFont->GetTextSize(accented.c_str(), TEXTSIZE_WIDEST).m_nCX, 0);
  }
  EXPECT_EQ(NewLog(), "") << "no font, glyph or character is missing";

  // Proportional glyphs: H, e and o are five font pixels of ink, l three, each plus one of
  // spacing; doubled in a font drawn at twice the size.
  EXPECT_EQ(GAME_GetStringSize(u"Hello", g_FontManager.FindFont(0), 0).m_nCX, 6 + 6 + 4 + 4 + 6);
  EXPECT_EQ(GAME_GetStringSize(u"Hello", g_FontManager.FindFont(1), 0).m_nCX, 2 * 26);
  EXPECT_EQ(GAME_GetStringSize(u"a b", g_FontManager.FindFont(0), 0).m_nCX, 6 + 3 + 6);
  // Leaning rows widen the italic H by two font pixels.
  EXPECT_EQ(GAME_GetStringSize(u"H", g_FontManager.FindFont(28), 0).m_nCX, 8);
  CTextBlock block;
  block.m_nFontID = 0;
  block.SetText(u"Hello Hello");
  const CSize2i size = GAME_GetTextSize(&block, 40, true);
  EXPECT_EQ(size.m_nCX, 26);
  EXPECT_EQ(size.m_nCY, 24);

  // The picture holds each glyph where its look-up line says: the letter's font pixels in the
  // font's colour, its shadow one pixel down and right, the rest the key colour.
  CGameFont* pDefault = g_FontManager.FindFont(0);
  const CRect2i rc = pDefault->GetGlyphRect(u'T');
  const CMyImage& img = *pDefault->GetImage();
  const uint32_t colour = sampledata::kFontStyles[0].colour;
  for (int y = rc.m_nTop; y < rc.m_nBottom; ++y) {
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      const int gx = x - rc.m_nLeft, gy = y - rc.m_nTop - 1;  // one row of padding above
      const uint32_t pixel = img.GetPixelColor(x, y);
      if (sampledata::FontPixel('T', gx, gy))
        EXPECT_EQ(pixel, colour) << x << "," << y;
      else if (sampledata::FontPixel('T', gx - 1, gy - 1))
        EXPECT_NE(pixel, sampledata::kFontKeyColour) << "shadow at " << x << "," << y;
      else
        EXPECT_EQ(pixel, sampledata::kFontKeyColour) << x << "," << y;
    }
  }
}

TEST_F(FontSampleDataTest, TheWholeSetHoldsTheFonts) {
  CopySampleSet(m_dir.Path());
  // The working folder is the data folder: the game's own paths find the files.
  for (int32_t id : {0, 30}) {
    EXPECT_TRUE(plat::FileExists(FILE_GetFileName(FILE_ID_FONT_IMAGE + id))) << id;
    EXPECT_TRUE(plat::FileExists(FILE_GetFileName(FILE_ID_FONT_LOOKUP + id))) << id;
  }
}
