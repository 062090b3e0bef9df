#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/strings/MyWideString.h"
#include "support/FontFixtures.h"
#include "support/ShellTestSupport.h"

namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Font 0 of the game's font manager: a uniform font 12 high.
class TextFittingTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    AddUniformFont(0, 12);
    m_pFont = FindOrLoadFont(g_FontManager, 0);
    ASSERT_NE(m_pFont, nullptr);
    ASSERT_EQ(m_pFont->GetLineHeight(), 12);
    m_block.m_nFontID = 0;
  }

  std::u16string Text() const { return m_block.GetText(); }

  std::vector<std::u16string> Pages(const char16_t* text, int width, int height) {
    CMyWideStringList list;
    GAME_SplitTextIntoPages(text, m_pFont, width, height, list);
    std::vector<std::u16string> pages;
    for (const CMyWideString& s : list.m_lstStrings) pages.push_back(s.GetString());
    return pages;
  }

  ScopedFontManager m_fonts;
  CGameFont* m_pFont = nullptr;
  CTextBlock m_block;
};

TEST_F(TextFittingTest, StringSizeIsTheWrappedTextsWidestLine) {
  const struct {
    const char16_t* text;
    int width, cx, cy;
  } cases[] = {
      {u"Ab cd ef", 50, 45, 24},
      {u"Ab cd ef", 0, 70, 12},
      {u"", 50, 0, 12},
      // A word split at every character: nothing of it is lost to the wrapping buffer.
      {u"Abcdefghijklmnopqrstu", 10, 10, 21 * 12},
  };
  for (const auto& c : cases) {
    const CSize2i size = GAME_GetStringSize(c.text, m_pFont, c.width);
    EXPECT_EQ(size.m_nCX, c.cx) << Narrow(c.text);
    EXPECT_EQ(size.m_nCY, c.cy) << Narrow(c.text);
  }
  const CSize2i none = GAME_GetStringSize(u"Ab", nullptr, 50);
  EXPECT_EQ(none.m_nCX, 0);
  EXPECT_EQ(none.m_nCY, 0);
}

TEST_F(TextFittingTest, TextSizeWrapsTheBlockAndMeasuresItsLastLine) {
  m_block.m_nWidth = 50;
  m_block.SetText(u"Ab cd ef");
  CSize2i size = GAME_GetTextSize(&m_block, 0, false);
  EXPECT_EQ(size.m_nCX, 70);
  EXPECT_EQ(size.m_nCY, 12);
  EXPECT_EQ(Text(), u"Ab cd ef");

  size = GAME_GetTextSize(&m_block, -1, true);  // the block's own width
  EXPECT_EQ(size.m_nCX, 20) << "the last line, ef";
  EXPECT_EQ(size.m_nCY, 24);
  EXPECT_EQ(Text(), u"Ab cd\nef") << "the block keeps the wrapped text";
  EXPECT_EQ(GAME_GetTextWidth(&m_block, 25), 20);
  EXPECT_EQ(Text(), u"Ab\ncd\nef");

  // A block without text measures as the empty text; one without a font measures nothing.
  CTextBlock empty;
  empty.m_nFontID = 0;
  size = GAME_GetTextSize(&empty, 100, true);
  EXPECT_EQ(size.m_nCX, 0);
  EXPECT_EQ(size.m_nCY, 12);
  CTextBlock noFont;
  noFont.SetText(u"Ab cd");
  size = GAME_GetTextSize(&noFont, 20, true);
  EXPECT_EQ(size.m_nCX, 0);
  EXPECT_EQ(size.m_nCY, 0);
  EXPECT_EQ(std::u16string(noFont.GetText()), u"Ab cd");
  EXPECT_EQ(NewLog(), "");
}

TEST_F(TextFittingTest, FittingShortensWithDots) {
  const struct {
    const char16_t* text;
    int width, height, dots;
    bool charWrap;
    const char16_t* fitted;
  } cases[] = {
      {u"Hello", 60, -1, 3, false, u"Hello"},  // fits: untouched
      {u"Hello", 60, 1, 3, false, u"Hello"},   // height 1 is one line too, not one pixel
      {u"Abcdefgh", 55, -1, 3, false, u"Ab..."},
      {u"Abcdefgh", 55, -1, 3, true, u"Abcd."},
      {u"Abcdefgh", 55, 1, 1, false, u"Abcd."},
      {u"Abcdefgh", 15, -1, 3, false, u"."},  // fewer characters left than dots
      {u"Abcdefgh", 55, -1, 0, false, u"Abcde"},
      {u"Abcdefgh", 5, -1, 3, false, u""},  // nothing fits
      // Wrapped at the width, cut until two lines remain; the copy carries the line feeds.
      {u"Ab cd ef gh ij", 50, 24, 3, false, u"Ab cd\nef..."},
      {u"Ab cd ef gh ij", 50, 24, 3, true, u"Ab cd\nef g."},
      {u"Ab cd ef gh ij", 50, 36, 3, false, u"Ab cd\nef gh\nij"},
  };
  for (const auto& c : cases) {
    g_dwGameFlags =
        c.charWrap ? g_dwGameFlags | GAMEFLAG_CHAR_WRAP : g_dwGameFlags & ~GAMEFLAG_CHAR_WRAP;
    m_block.SetText(c.text);
    GAME_FitTextToWidth(&m_block, c.width, c.height, c.dots);
    EXPECT_EQ(Narrow(Text()), Narrow(c.fitted))
        << Narrow(c.text) << " in " << c.width << " x " << c.height << ", " << c.dots
        << " dots, char wrap " << c.charWrap;
  }

  CTextBlock noFont;
  noFont.SetText(u"Abcdefgh");
  GAME_FitTextToWidth(&noFont, 15, -1, 3);
  EXPECT_EQ(std::u16string(noFont.GetText()), u"Abcdefgh") << "nothing measured, nothing cut";
}

TEST_F(TextFittingTest, PagesEndBeforeBreaksOrAtAnyCharacter) {
  using Pages_ = std::vector<std::u16string>;
  const struct {
    const char16_t* text;
    int width, height;
    bool charWrap;
    Pages_ pages;
  } cases[] = {
      {u" Ab cd", 100, -1, false, {u" Ab cd"}},  // fits whole: one page, untouched
      {u"Ab cd ef gh ij kl", 50, 24, false, {u"Ab cd ef gh", u"ij kl"}},
      {u"Ab cd ef gh ij kl", 50, 24, true, {u"Ab cd ef gh", u"ij kl"}},
      {u"Ab cdefghijkl", 50, 24, false, {u"Ab", u"cdefghijkl"}},
      {u"Ab cdefghijkl", 50, 24, true, {u"Ab cdefg", u"hijkl"}},
      {u"Ab\ncd\nef", 50, 24, false, {u"Ab\ncd", u"ef"}},
      {u"Ab\r\ncd\r\nef", 50, 24, false, {u"Ab\r\ncd", u"ef"}},  // both ends of a CR LF go
      // A word bigger than the box is cut where it stops fitting.
      {u"Abcdefghijklmnop", 50, 12, false, {u"Abcde", u"fghij", u"klmno", u"p"}},
      // A box lower than a line: a character a page, and the text is still used up.
      {u"Ab cd", 100, 5, false, {u"A", u"b", u"c", u"d"}},
  };
  for (const auto& c : cases) {
    g_dwGameFlags =
        c.charWrap ? g_dwGameFlags | GAMEFLAG_CHAR_WRAP : g_dwGameFlags & ~GAMEFLAG_CHAR_WRAP;
    const Pages_ pages = Pages(c.text, c.width, c.height);
    std::string got;
    for (const auto& p : pages) got += "[" + Narrow(p) + "]";
    std::string want;
    for (const auto& p : c.pages) want += "[" + Narrow(p) + "]";
    EXPECT_EQ(got, want) << Narrow(c.text) << " in " << c.width << " x " << c.height
                         << ", char wrap " << c.charWrap;
  }

  // Pages are appended to what the list holds; without a font the text is one page.
  CMyWideStringList list;
  list.AddTail(CMyWideString(u"before"));
  GAME_SplitTextIntoPages(u"Ab cd ef", nullptr, 10, 5, list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(std::u16string(list.m_lstStrings.back().GetString()), u"Ab cd ef");
  EXPECT_EQ(NewLog(), "");
}

}  // namespace
