// The check of what a person sees, on small layouts made here: a plate with its text, a marker
// over its panel and a dialog over another pass; a picture or text cut by the screen's edge or
// standing past its dialog's frame, two texts on one another, a picture drawn over a text it
// does not carry, two buttons on one another and a strip's picture showing past its window are
// each found.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaigndlg/DDDlgSpriteStrip.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/text/FontManager.h"
#include "screens/FrameLines.h"
#include "screens/ScreenCheck.h"
#include "support/FontFixtures.h"
#include "support/TempWorkDir.h"

namespace {

using screens::CScreenCheck;
using screens::EFinding;

constexpr uint32_t kKey = MakeColorValue(255, 0, 255);
constexpr uint32_t kPlate = MakeColorValue(90, 80, 70);

// Font 0: white glyphs, every letter 10 pixels wide and 12 high, the space 5 (the font's picture
// takes its colour key from its black top-left pixel).
void AddWhiteFont() {
  CMyImage img;
  ASSERT_TRUE(img.Create(16, 16, 48, IMGFMT_BGR24));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      img.SetPixel(x, y, x == 0 && y == 0 ? 0 : MakeColorValue(255, 255, 255));
  ASSERT_EQ(img.Save("white.bmp"), S_OK);
  std::string luf = "32 1 1 5 12 0 0\n";
  for (char c = 'A'; c <= 'z'; ++c) luf += std::to_string(c) + " 1 1 10 12 0 0\n";
  std::ofstream("white.luf", std::ios::binary) << luf;
  g_FontManager.SetFontFiles(0, "white.bmp", "white.luf");
}

// A one-cell set of the size in the colour; keyed sets have the key in their left half.
std::unique_ptr<CDDImageSet> Set(int id, int w, int h, uint32_t colour, bool leftHalfKeyed) {
  auto* p = new CMyImage;
  EXPECT_TRUE(p->Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->SetPixel(x, y, leftHalfKeyed && x < w / 2 ? kKey : colour);
  return std::make_unique<CDDImageSet>(id, 1, 1, w, h, leftHalfKeyed, false, p, nullptr);
}

class ScreenCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { AddWhiteFont(); }

 public:  // the table of cases builds its layouts with these

  // A sprite of the set at the place and depth, optionally carrying a text at the offset.
  CDDSprite* Sprite(CDDDialog& d, CDDImageSet* pSet, int id, int x, int y, int z,
                    const char16_t* pszCaption = nullptr, CPoint2i offset = {0, 0}) {
    CDDSprite* p = d.NewSprite2(pSet, id, x, y, z);
    if (pszCaption) {
      CTextBlock* pText = d.NewTextBlock(1000 + id, 0, pszCaption, offset);
      d.m_mapTextBlocks.Remove(1000 + id);
      pText->m_nX = offset.m_nX;
      pText->m_nY = offset.m_nY;
      p->SetCaption(pText);
    }
    return p;
  }
  static std::vector<EFinding> Kinds(const std::vector<screens::SFinding>& findings) {
    std::vector<EFinding> out;
    for (const auto& f : findings) out.push_back(f.kind);
    return out;
  }

  TempWorkDir m_dir;
  ScopedFontManager m_fonts;
  CScreenCheck m_check{1024, 768};
  std::unique_ptr<CDDImageSet> m_plate = Set(1, 100, 20, kPlate, false);
  std::unique_ptr<CDDImageSet> m_panel = Set(2, 300, 200, kPlate, false);
  std::unique_ptr<CDDImageSet> m_keyed = Set(3, 100, 20, kPlate, true);
};

TEST_F(ScreenCheckTest, TheInkOfATextIsWhereItsLettersAre) {
  CDDDialog d(CPoint2i(0, 0), 0, false);
  CTextBlock* p = d.NewTextBlock(1, 0, u"Ab c", CPoint2i(0, 0));
  // Two letters, a space and a letter: 10 + 10 + 5 + 10 pixels, 12 high.
  const screens::SBox ink = m_check.MeasureInk(*p, 300, 40);
  EXPECT_EQ(ink.left, 300);
  EXPECT_EQ(ink.top, 40);
  EXPECT_EQ(ink.right, 335);
  EXPECT_EQ(ink.bottom, 52);
  p->SetText(u"");
  EXPECT_TRUE(m_check.MeasureInk(*p, 300, 40).Empty());
}

TEST_F(ScreenCheckTest, StackingOnPurposeIsNoFinding) {
  CDDDialog d(CPoint2i(0, 0), 0, false);
  // A text on its own plate; a marker over its panel; a text over a panel drawn before it; a
  // picture above a text whose keyed half is all that lies over the text.
  Sprite(d, m_plate.get(), 1, 10, 10, 1, u"Plate", {5, 4});
  Sprite(d, m_panel.get(), 2, 10, 100, 1);
  Sprite(d, m_plate.get(), 3, 40, 120, 2);
  d.NewTextBlock(4, 0, u"Over the panel", CPoint2i(20, 200))->m_nZ = 3;
  d.NewTextBlock(5, 0, u"Text", CPoint2i(500, 10))->m_nZ = 1;
  Sprite(d, m_keyed.get(), 6, 500, 6, 5);
  // A text parked wholly off the screen until it slides in is not seen.
  d.NewTextBlock(7, 0, u"Parked", CPoint2i(1100, 10));
  // A dialog opened over this one covers its texts: each dialog is checked apart.
  auto* pChild = new CDDDialog(CPoint2i(0, 0), 0, false);
  Sprite(*pChild, m_panel.get(), 1, 0, 0, 1);
  d.SetChildDialog(pChild);
  for (const auto& f : m_check.CheckDialog(d)) ADD_FAILURE() << f.text;
}

TEST_F(ScreenCheckTest, EachKindOfFindingIsReported) {
  struct Case {
    const char* name;
    void (*build)(ScreenCheckTest&, CDDDialog&);
    std::vector<EFinding> expected;
  };
  const Case cases[] = {
      {"a picture cut by the right edge",
       [](ScreenCheckTest& t, CDDDialog& d) { t.Sprite(d, t.m_plate.get(), 1, 960, 10, 1); },
       {EFinding::Outside}},
      {"a text cut by the bottom edge",
       [](ScreenCheckTest&, CDDDialog& d) { d.NewTextBlock(1, 0, u"Low", CPoint2i(10, 760)); },
       {EFinding::Outside}},
      {"a caption running off its plate and the screen",
       [](ScreenCheckTest& t, CDDDialog& d) {
         t.Sprite(d, t.m_plate.get(), 1, 900, 10, 1, u"Far too long", {60, 0});
       },
       {EFinding::Outside}},
      {"two texts on one another",
       [](ScreenCheckTest&, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"Ruler", CPoint2i(100, 100));
         d.NewTextBlock(2, 0, u"Date", CPoint2i(130, 108));
       },
       {EFinding::TextsOverlap}},
      {"two captions of two plates on one another",
       [](ScreenCheckTest& t, CDDDialog& d) {
         t.Sprite(d, t.m_keyed.get(), 1, 100, 100, 1, u"Ruler", {0, 0});
         t.Sprite(d, t.m_keyed.get(), 2, 100, 100, 1, u"Date", {0, 8});
       },
       {EFinding::TextsOverlap}},
      {"a plate drawn over the text of another",
       [](ScreenCheckTest& t, CDDDialog& d) {
         t.Sprite(d, t.m_plate.get(), 1, 100, 100, 1, u"Slot", {4, 4});
         t.Sprite(d, t.m_plate.get(), 2, 120, 102, 1);
       },
       {EFinding::PictureCoversText}},
      {"a picture above a free text",
       [](ScreenCheckTest& t, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"Name", CPoint2i(40, 40))->m_nZ = 1;
         t.Sprite(d, t.m_plate.get(), 2, 30, 35, 2);
       },
       {EFinding::PictureCoversText}},
      {"a text block's number in place of its words, free and as a caption",
       [](ScreenCheckTest& t, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"#7174", CPoint2i(40, 40));
         t.Sprite(d, t.m_plate.get(), 2, 300, 300, 1, u"#0", {4, 4});
         // No text of the game begins with a number sign: whatever follows it, it is a stand-in.
         d.NewTextBlock(3, 0, u"#1 Army", CPoint2i(40, 200));
       },
       {EFinding::MissingText, EFinding::MissingText, EFinding::MissingText}},
      {"a text key in place of its words, alone or inside a sentence",
       [](ScreenCheckTest& t, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"LOCALTEXT_STD_MAINMENU_CREDITS", CPoint2i(40, 40));
         t.Sprite(d, t.m_plate.get(), 2, 300, 300, 1, u"BTTL_POPUP_DRUM", {4, 4});
         d.NewTextBlock(3, 0, u"Ask LOCALTEXT_x now", CPoint2i(40, 200));
       },
       {EFinding::MissingText, EFinding::MissingText, EFinding::MissingText}},
      {"a text and a plate drawn translucent without any opacity, over another text",
       [](ScreenCheckTest& t, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"Supplies", CPoint2i(100, 100))->m_nZ = 1;
         CTextBlock* pSeparator = d.NewTextBlock(2, 0, u"/ ", CPoint2i(150, 100));
         pSeparator->m_dwFlags |= RF_TRANSLUCENT;
         pSeparator->SetAlpha(0.0f);
         CDDSprite* pPlate = t.Sprite(d, t.m_plate.get(), 3, 120, 98, 2);
         pPlate->m_dwFlags |= RF_TRANSLUCENT;
         pPlate->SetAlpha(0.0f);
       },
       {}},
      {"a plate past the edge only where its cell is clear, and one that paints there",
       [](ScreenCheckTest& t, CDDDialog& d) {
         t.Sprite(d, t.m_keyed.get(), 1, -40, 10, 1);
         t.Sprite(d, t.m_plate.get(), 2, -40, 100, 1);
       },
       {EFinding::Outside}},
      {"words with capitals, digits or an underscore that are no key",
       [](ScreenCheckTest&, CDDDialog& d) {
         d.NewTextBlock(1, 0, u"HP_2 and KING", CPoint2i(40, 40));
         d.NewTextBlock(2, 0, u"save_game_01", CPoint2i(40, 200));
       },
       {}},
  };
  for (const Case& c : cases) {
    CDDDialog d(CPoint2i(0, 0), 0, false);
    c.build(*this, d);
    EXPECT_EQ(Kinds(m_check.CheckDialog(d)), c.expected) << c.name;
  }
}

TEST_F(ScreenCheckTest, APlateAPanelHidesWholeWithItsLabelIsUnseen) {
  // Three labelled plates under a panel risen over them: the first two lie wholly beneath it
  // (their labels on one another are not read either), the third reaches out of its right side.
  CDDDialog d(CPoint2i(0, 0), 0, false);
  Sprite(d, m_plate.get(), 1, 50, 120, 1, u"Hid", {4, 2});
  Sprite(d, m_plate.get(), 2, 50, 124, 1, u"Hid", {8, 2});
  Sprite(d, m_plate.get(), 3, 250, 150, 1, u"Half", {40, 2});
  Sprite(d, m_panel.get(), 4, 10, 100, 2);
  const auto findings = m_check.CheckDialog(d);
  ASSERT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::PictureCoversText}));
  EXPECT_NE(findings[0].text.find("\"Half\""), std::string::npos) << findings[0].text;
}

// A button picture of three state cells in one colour, or with a mark on its last cell (a check
// box shows its tick only when checked).
std::unique_ptr<CDDImageSet> StateCells(int id, bool bMarkLastCell) {
  auto* p = new CMyImage;
  EXPECT_TRUE(p->Create(20, 60, 60 * 3, IMGFMT_BGR24));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x)
      p->SetPixel(x, y, bMarkLastCell && x >= 48 && x < 52 ? MakeColorValue(250, 240, 150) : kPlate);
  return std::make_unique<CDDImageSet>(id, 1, 3, 20, 20, false, false, p, nullptr);
}

TEST_F(ScreenCheckTest, AButtonPlateWithNoCaptionNoIconAndNoMarkIsBlank) {
  std::unique_ptr<CDDImageSet> plain = StateCells(7, false), toggle = StateCells(8, true);
  std::unique_ptr<CDDImageSet> icon = Set(9, 8, 8, MakeColorValue(200, 30, 30), false);
  CDDDialog d(CPoint2i(0, 0), 0, false);
  Sprite(d, plain.get(), 1, 100, 100, 1);                 // blank
  Sprite(d, plain.get(), 2, 200, 100, 1, u"Ok", {0, 4});  // its caption says what it does
  Sprite(d, plain.get(), 3, 300, 100, 1);
  Sprite(d, icon.get(), 4, 306, 106, 2);                  // an icon laid on it
  Sprite(d, plain.get(), 5, 400, 100, 1);
  d.NewTextBlock(6, 0, u"A", CPoint2i(402, 104))->m_nZ = 2;  // a text laid on it
  Sprite(d, toggle.get(), 7, 500, 100, 1);                // a check box left empty
  Sprite(d, m_plate.get(), 8, 600, 100, 1);               // a single picture, no button
  // Only screens looked at for plates report them.
  EXPECT_TRUE(m_check.CheckDialog(d).empty());
  m_check.SetPlatesChecked(true);
  const auto findings = m_check.CheckDialog(d);
  m_check.SetPlatesChecked(false);
  ASSERT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::BlankPlate}));
  EXPECT_NE(findings[0].text.find("sprite 1 "), std::string::npos) << findings[0].text;
}

// A 40 x 30 button of three state cells as a painter draws it: each pixel's colour from the cell
// (0 at rest, 1 lit, 2 pressed) and the place in it; the key where the painter gives none.
using Painter = std::function<std::optional<uint32_t>(int nCell, int x, int y)>;
std::unique_ptr<CDDImageSet> PaintedCells(int id, const Painter& paint) {
  constexpr int w = 40, h = 30;
  auto* p = new CMyImage;
  EXPECT_TRUE(p->Create(h, 3 * w, 3 * w * 3, IMGFMT_BGR24));
  for (int c = 0; c < 3; ++c)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p->SetPixel(c * w + x, y, paint(c, x, y).value_or(kKey));
  return std::make_unique<CDDImageSet>(id, 1, 3, w, h, true, false, p, nullptr);
}

uint32_t Grey(int v) {
  v = std::clamp(v, 0, 255);
  return MakeColorValue(v, v, v);
}

// A plain plate as a painter shades one: a soft gradient with a grain of a few shades, lit or
// pressed by its cell, a bevel light above and left and dark below and right, a gold line inside
// it; the key round it.
std::optional<uint32_t> ShadedPlate(int nCell, int x, int y) {
  if (x == 0 || y == 0 || x == 39 || y == 29) return std::nullopt;
  const int lift = nCell == 1 ? 30 : nCell == 2 ? -20 : 0;
  if (y <= 3 || x <= 3) return Grey(170 + lift);
  if (y >= 26 || x >= 36) return Grey(40 + lift);
  if (y == 4 || y == 25 || x == 4 || x == 35) return MakeColorValue(112 + lift, 80 + lift, 30);
  return Grey(80 + lift + x / 4 + ((x * 7 + y * 3) % 5));
}

TEST_F(ScreenCheckTest, AShadedPlateWithoutAMarkIsBlankButItsWordOrEmblemIsAMark) {
  const struct {
    const char* what;
    Painter paint;
    bool bBlank;
  } cases[] = {
      {"a shaded plate with its bevel and gold line", ShadedPlate, true},
      {"a round plate on a clear ground",
       [](int nCell, int x, int y) -> std::optional<uint32_t> {
         if ((x - 20) * (x - 20) + (y - 15) * (y - 15) > 14 * 14) return std::nullopt;
         return MakeColorValue(214 + (nCell == 1 ? 30 : 0), 176, 88);
       },
       true},
      {"the shaded plate with a word's strokes",
       [](int nCell, int x, int y) -> std::optional<uint32_t> {
         if (y >= 11 && y < 19 && x >= 10 && x < 30 && (x % 4 == 0 || y == 11 || y == 18)) return Grey(20);
         return ShadedPlate(nCell, x, y);
       },
       false},
      {"the shaded plate with an emblem in its corner",
       [](int nCell, int x, int y) -> std::optional<uint32_t> {
         if (x >= 5 && x < 11 && y >= 5 && y < 11) return MakeColorValue(220, 180, 60);
         return ShadedPlate(nCell, x, y);
       },
       false},
      {"a flag of three stripes",
       [](int, int x, int y) -> std::optional<uint32_t> {
         if (x == 0 || y == 0 || x == 39 || y == 29) return std::nullopt;
         return y < 10 || y >= 20 ? MakeColorValue(30, 60, 170) : MakeColorValue(240, 230, 200);
       },
       false},
  };
  m_check.SetPlatesChecked(true);
  for (const auto& c : cases) {
    std::unique_ptr<CDDImageSet> set = PaintedCells(7, c.paint);
    CDDDialog d(CPoint2i(0, 0), 0, false);
    Sprite(d, set.get(), 1, 100, 100, 1);
    EXPECT_EQ(Kinds(m_check.CheckDialog(d)), c.bBlank ? std::vector<EFinding>{EFinding::BlankPlate} : std::vector<EFinding>{})
        << c.what;
  }
  // A slot the player fills (a free title's place) is empty on purpose.
  std::unique_ptr<CDDImageSet> slot = PaintedCells(7, ShadedPlate);
  CDDDialog d(CPoint2i(0, 0), 0, false);
  Sprite(d, slot.get(), 1, 100, 100, 1);
  Sprite(d, slot.get(), 2, 200, 100, 1);
  m_check.SetOpenSlots({2});
  const auto findings = m_check.CheckDialog(d);
  m_check.SetOpenSlots({});
  m_check.SetPlatesChecked(false);
  ASSERT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::BlankPlate}));
  EXPECT_NE(findings[0].text.find("sprite 1 "), std::string::npos) << findings[0].text;
}

TEST_F(ScreenCheckTest, OnlyALoweredPanelsOwnPictureMayReachPastTheBottomEdge) {
  CDDDialog d(CPoint2i(0, 0), 0, false);
  m_check.SetDrawers({1, 2});
  // The lowered panel shows its top strip; a panel of the same kind cut at the right edge, and
  // a text the panel carries below the edge, are cut all the same.
  Sprite(d, m_panel.get(), 1, 10, 748, 1);
  Sprite(d, m_plate.get(), 2, 980, 100, 1);
  Sprite(d, m_plate.get(), 3, 400, 760, 2);
  d.NewTextBlock(4, 0, u"Tab", CPoint2i(20, 762))->m_nZ = 3;
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), (std::vector<EFinding>{EFinding::Outside, EFinding::Outside,
                                                                   EFinding::Outside}));
  m_check.SetDrawers({});
}

TEST_F(ScreenCheckTest, ATextSharingAPixelWithAScrollArrowIsFoundAboveOrBeneathIt) {
  // The arrow 5 at (300, 100); a header caption running on over it (drawn above it), a free
  // text beneath it, and a text beside it.
  CDDDialog d(CPoint2i(0, 0), 0, false);
  std::unique_ptr<CDDImageSet> arrow = Set(4, 20, 20, kPlate, false);
  m_check.SetScrollBars({5});
  Sprite(d, arrow.get(), 5, 300, 100, 2);
  Sprite(d, m_plate.get(), 1, 190, 101, 3, u"Where", {70, 2});
  d.NewTextBlock(2, 0, u"Low", CPoint2i(310, 112))->m_nZ = 1;
  d.NewTextBlock(3, 0, u"Clear", CPoint2i(330, 100))->m_nZ = 1;
  const auto findings = m_check.CheckDialog(d);
  std::vector<std::string> lines;
  for (const auto& f : findings)
    if (f.kind == EFinding::TextUnderScrollBar) lines.push_back(f.text);
  ASSERT_EQ(lines.size(), 2u);
  const std::string both = lines[0] + lines[1];
  EXPECT_NE(both.find("\"Where\""), std::string::npos) << both;
  EXPECT_NE(both.find("\"Low\""), std::string::npos) << both;
  EXPECT_EQ(both.find("\"Clear\""), std::string::npos) << both;
  // The same arrow named by nobody is no scroll bar: the caption above it passes.
  m_check.SetScrollBars({});
  for (const auto& f : m_check.CheckDialog(d)) EXPECT_NE(f.kind, EFinding::TextUnderScrollBar) << f.text;
}

TEST_F(ScreenCheckTest, WhatADialogShowsKeepsInsideItsFrame) {
  // A 300 x 100 frame at (200, 200): a button and a caption below it, a picture past its right
  // edge; a button inside, one whose keyed half alone reaches past the left edge, and a text
  // inside are no finding. A dialog without a background has no frame to keep in.
  CMyImage frame;
  ASSERT_TRUE(frame.Create(100, 300, 300 * 3, IMGFMT_BGR24));
  ASSERT_EQ(frame.Save("frame.bmp"), S_OK);
  CDDDialog d("frame.bmp", CPoint2i(200, 200), 0, 0, false);
  ASSERT_NE(d.m_pBackground, nullptr);
  Sprite(d, m_plate.get(), 1, 10, 70, 1, u"Yes", {4, 4});  // inside, up to y 90
  Sprite(d, m_keyed.get(), 2, -50, 10, 1);                  // only its clear half outside
  d.NewTextBlock(3, 0, u"Delete", CPoint2i(100, 20));
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), std::vector<EFinding>{});
  Sprite(d, m_plate.get(), 4, 100, 95, 1, u"No", {4, 4});  // its plate and caption below
  Sprite(d, m_plate.get(), 5, 250, 40, 1);                 // past the right edge
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)),
            (std::vector<EFinding>{EFinding::OutsideFrame, EFinding::OutsideFrame,
                                   EFinding::OutsideFrame}));
  m_check.SetFramed(false);
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), std::vector<EFinding>{});
  m_check.SetFramed(true);
  CDDDialog bare(CPoint2i(200, 200), 0, false);
  Sprite(bare, m_plate.get(), 1, 100, 400, 1);
  EXPECT_EQ(Kinds(m_check.CheckDialog(bare)), std::vector<EFinding>{});
}

TEST_F(ScreenCheckTest, TwoButtonsPaintingOnePixelAreFound) {
  // 100 wide, 80 apart: OK and Cancel share 20 pixels of every row.
  CDDDialog d(CPoint2i(0, 0), 0, false);
  d.NewCmb1(m_plate.get(), 1, 560, 286, 1);
  d.NewCmb1(m_plate.get(), 2, 800, 286, 1);
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), std::vector<EFinding>{});
  d.NewCmb1(m_plate.get(), 3, 640, 286, 1);
  const auto findings = m_check.CheckDialog(d);
  ASSERT_EQ(Kinds(findings), std::vector<EFinding>{EFinding::ButtonsOverlap});
  EXPECT_NE(findings[0].text.find("sprite 1"), std::string::npos) << findings[0].text;
  EXPECT_NE(findings[0].text.find("sprite 3"), std::string::npos) << findings[0].text;
  // Buttons whose shared part is clear in one of them, and a plain picture under a button (its
  // plate), share no pixel a click is taken by.
  CDDDialog e(CPoint2i(0, 0), 0, false);
  e.NewCmb1(m_plate.get(), 1, 100, 100, 1);
  e.NewCmb1(m_keyed.get(), 2, 160, 100, 1);  // only its clear left half over the first
  Sprite(e, m_panel.get(), 3, 50, 50, 0);
  EXPECT_EQ(Kinds(m_check.CheckDialog(e)), std::vector<EFinding>{});
  // The screen's own buttons likewise: Start and Back 97 apart.
  CDDStaticScene scene;
  scene.NewCmb1(m_plate.get(), 1, 786, 709, 5);
  EXPECT_EQ(Kinds(m_check.CheckScene(scene)), std::vector<EFinding>{});
  scene.NewCmb1(m_plate.get(), 2, 883, 709, 5);
  EXPECT_EQ(Kinds(m_check.CheckScene(scene)), std::vector<EFinding>{EFinding::ButtonsOverlap});
}

TEST_F(ScreenCheckTest, AStripsPicturesShowOnlyInsideItsWindow) {
  // The window is (400, 250)-(800, 370): 90-wide pictures 95 apart from its left edge, the fifth
  // reaching past its right edge at 870, one parked left of it at 305 and a hidden one further.
  std::unique_ptr<CDDImageSet> portrait = Set(10, 90, 100, kPlate, false);
  auto build = [&](CDDDlgSpriteStrip& d) {
    for (int k = -1; k < 6; ++k) {
      CDDSprite* p = Sprite(d, portrait.get(), 20 + k, 400 + 95 * k, 253, 1, u"Name", {3, 80});
      if (k == 5) p->SetVisible(false);
      d.m_listStripSprites.Add(p);
    }
  };
  CDDDlgSpriteStrip bare(CPoint2i(0, 0), 76, CRect2i(400, 250, 800, 370), 1, 2, 3);
  build(bare);
  const auto findings = m_check.CheckDialog(bare);
  ASSERT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::OutsideWindow, EFinding::OutsideWindow}));
  EXPECT_NE(findings[0].text.find("sprite 19 shows at (305, 253)-(395, 353)"), std::string::npos)
      << findings[0].text;
  EXPECT_NE(findings[1].text.find("sprite 24 shows at (800, 253)-(870, 353)"), std::string::npos)
      << findings[1].text;
  // A layer drawn over the strip, clear in the window, covers what lies past it; the names
  // passing under its edges with their pictures are no text it covers.
  CDDDlgSpriteStrip covered(CPoint2i(0, 0), 76, CRect2i(400, 250, 800, 370), 1, 2, 3);
  build(covered);
  auto* pLayer = new CMyImage;
  ASSERT_TRUE(pLayer->Create(400, 1000, 1000 * 3, IMGFMT_BGR24));
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 1000; ++x)
      pLayer->SetPixel(x, y, x >= 400 && x < 800 && y >= 250 && y < 370 ? kKey : kPlate);
  pLayer->SetPixel(0, 0, kKey);
  CDDImageSet layerSet(11, 1, 1, 1000, 400, true, false, pLayer, nullptr);
  Sprite(covered, &layerSet, 30, 0, 0, 2);
  EXPECT_EQ(Kinds(m_check.CheckDialog(covered)), std::vector<EFinding>{});
  // Nothing past the window is checked in a dialog that is no strip.
  CDDDialog plain(CPoint2i(0, 0), 0, false);
  for (int k = -1; k < 5; ++k) Sprite(plain, portrait.get(), 20 + k, 400 + 95 * k, 253, 1);
  EXPECT_EQ(Kinds(m_check.CheckDialog(plain)), std::vector<EFinding>{});
}

TEST_F(ScreenCheckTest, AFieldMarkerOverTheFixedPanelsIsFoundWhereTheViewShowsIt) {
  // The view shows the field from (1000, 500) on: a marker at (1110, 605) on the field stands at
  // (110, 105) on the screen, over a label of the fixed panel when drawn above it; one under it,
  // one elsewhere and one across the screen's edge are the field as it is.
  CDDScrollScene scene;
  scene.m_rectView = CRect2i(1000, 500, 2024, 1268);
  scene.NewTextBlock(1, 0, u"Army", CPoint2i(100, 100))->m_nZ = 30000;
  scene.NewFieldSprite2(m_plate.get(), 2, 1500, 900, 31000);
  scene.NewFieldSprite2(m_plate.get(), 3, 1090, 598, 20000);
  scene.NewFieldSprite2(m_plate.get(), 4, 980, 700, 31000);
  EXPECT_EQ(Kinds(m_check.CheckScene(scene)), std::vector<EFinding>{});
  scene.NewFieldSprite2(m_plate.get(), 5, 1110, 605, 31000);
  EXPECT_EQ(Kinds(m_check.CheckScene(scene)), std::vector<EFinding>{EFinding::PictureCoversText});
}

TEST_F(ScreenCheckTest, MagentaLeftInTheFrameIsReported) {
  CMyImage frame;
  ASSERT_TRUE(frame.Create(768, 1024, 1024 * 3, IMGFMT_BGR24));
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) frame.SetPixel(x, y, kPlate);
  // Near magenta is a colour of its own.
  frame.SetPixel(5, 5, MakeColorValue(254, 0, 255));
  frame.SetPixel(6, 5, MakeColorValue(255, 1, 255));
  EXPECT_TRUE(m_check.CheckFrame(frame).empty());
  // A key border left round a button: every pixel of it counts, the box spans them.
  for (int x = 200; x < 300; ++x) {
    frame.SetPixel(x, 400, kKey);
    frame.SetPixel(x, 429, kKey);
  }
  const auto findings = m_check.CheckFrame(frame);
  ASSERT_EQ(Kinds(findings), std::vector<EFinding>{EFinding::ColourKeyShown});
  EXPECT_NE(findings[0].text.find("200 magenta pixels in (200, 400)-(300, 430)"), std::string::npos)
      << findings[0].text;
}

}  // namespace

namespace {

// A framed picture: a mottled ground (no two neighbouring pixels alike), a border of lines 3 deep
// and an inner line 6 in, each one colour from end to end.
void PaintFramed(CMyImage& img, int w, int h) {
  ASSERT_TRUE(img.Create(h, w, w * 3, IMGFMT_BGR24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = std::min({x, y, w - 1 - x, h - 1 - y});
      const int n = (x * 7 + y * 13) % 40;
      img.SetPixel(x, y, d < 3 ? MakeColorValue(200, 160, 60) : d == 6 ? MakeColorValue(150, 120, 40)
                                                           : MakeColorValue(40 + n, 30 + n / 2, 20));
    }
}

}  // namespace

TEST_F(ScreenCheckTest, AFramesLinesAreFoundInsideItsPaintedPartAndAFlatPlateHasNone) {
  CMyImage img;
  PaintFramed(img, 200, 120);
  auto read = [&img](int32_t x, int32_t y, uint32_t* pColour) {
    *pColour = img.GetPixelColor(x, y);
    return true;
  };
  const screens::SFrameLines lines = screens::FindFrameLines(200, 120, read);
  EXPECT_TRUE(lines.bFramed);
  EXPECT_EQ(lines.outer.right, 200);
  EXPECT_EQ(lines.inner.left, 7);
  EXPECT_EQ(lines.inner.top, 7);
  EXPECT_EQ(lines.inner.right, 193);
  EXPECT_EQ(lines.inner.bottom, 113);
  // The painted part of a picture clear around it is what is framed.
  const screens::SFrameLines clear = screens::FindFrameLines(260, 160, [&img](int32_t x, int32_t y, uint32_t* pColour) {
    if (x < 30 || y < 20 || x >= 230 || y >= 140) return false;
    *pColour = img.GetPixelColor(x - 30, y - 20);
    return true;
  });
  EXPECT_EQ(clear.inner.left, 37);
  EXPECT_EQ(clear.inner.bottom, 133);
  // One colour throughout, or mottled to the edge: no line to keep off.
  EXPECT_FALSE(screens::FindFrameLines(200, 120, [](int32_t, int32_t, uint32_t* pColour) {
                 *pColour = kPlate;
                 return true;
               }).bFramed);
  EXPECT_FALSE(screens::FindFrameLines(200, 120, [](int32_t x, int32_t y, uint32_t* pColour) {
                 *pColour = MakeColorValue(40 + (x * 7 + y * 13) % 40, 30, 20);
                 return true;
               }).bFramed);
}

TEST_F(ScreenCheckTest, ButtonsAndTextsOnTheLinesOfTheirFrameOrPanelAreFound) {
  // The dialog's background at (100, 100), 400 x 200, its lines within 7 of its edges; an inner
  // frame at (30, 60) across it, 340 x 120, a framed panel of half its width and a flat plate
  // (dialog coordinates throughout).
  CMyImage frame;
  PaintFramed(frame, 400, 200);
  ASSERT_EQ(frame.Save("framed.bmp"), S_OK);
  auto* pPanelImage = new CMyImage;
  PaintFramed(*pPanelImage, 340, 120);
  CDDImageSet panel(9, 1, 1, 340, 120, false, false, pPanelImage, nullptr);
  auto* pHalfImage = new CMyImage;
  PaintFramed(*pHalfImage, 200, 30);
  CDDImageSet half(10, 1, 1, 200, 30, false, false, pHalfImage, nullptr);
  CDDDialog d("framed.bmp", CPoint2i(100, 100), 0, 0, false);
  ASSERT_NE(d.m_pBackground, nullptr);
  Sprite(d, &panel, 1, 30, 60, 1);
  Sprite(d, m_plate.get(), 2, 260, 40, 1);
  Sprite(d, &half, 10, 40, 150, 2);
  d.NewTextBlock(3, 0, u"Title", CPoint2i(15, 10))->m_nZ = 5;      // inside the frame's lines
  d.NewTextBlock(4, 0, u"Strength", CPoint2i(50, 70))->m_nZ = 5;   // inside the panel's
  d.NewTextBlock(5, 0, u"Edge", CPoint2i(265, 35))->m_nZ = 5;      // across the flat plate's edge
  d.NewTextBlock(11, 0, u"Row", CPoint2i(60, 147))->m_nZ = 5;      // across the half panel's edge
  d.NewCmb1(m_plate.get(), 6, 250, 100, 5);                       // inside the frame's lines
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), std::vector<EFinding>{});
  // A text on the panel's lower line, another on the background's top lines and a button on its
  // right ones.
  d.NewTextBlock(7, 0, u"After", CPoint2i(260, 165))->m_nZ = 5;
  d.NewTextBlock(8, 0, u"High", CPoint2i(200, 2))->m_nZ = 5;
  d.NewCmb1(m_plate.get(), 9, 295, 15, 5);
  const auto findings = m_check.CheckDialog(d);
  std::string all;
  for (const auto& f : findings) all += f.text + "\n";
  EXPECT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::OnFrameLine, EFinding::OnFrameLine,
                                                    EFinding::OnFrameLine}))
      << all;
  EXPECT_NE(all.find("\"After\" (text 7)"), std::string::npos) << all;
  EXPECT_NE(all.find("on the frame of sprite 1"), std::string::npos) << all;
  EXPECT_NE(all.find("\"High\" (text 8)"), std::string::npos) << all;
  EXPECT_NE(all.find("sprite 9 at"), std::string::npos) << all;
}

TEST_F(ScreenCheckTest, APortraitSharingAPixelWithALabelIsFoundAboveOrBeneathIt) {
  // Portrait 7 at (100, 100), 64 x 76; a label drawn over its lower half, one under its right
  // edge, one beside it and the portrait's own caption on it.
  CDDDialog d(CPoint2i(0, 0), 0, false);
  std::unique_ptr<CDDImageSet> face = Set(7, 64, 76, kPlate, false);
  d.NewTextBlock(1, 0, u"Marshal", CPoint2i(90, 130))->m_nZ = 5;
  d.NewTextBlock(2, 0, u"Nation", CPoint2i(150, 110))->m_nZ = 1;
  d.NewTextBlock(3, 0, u"Clear", CPoint2i(230, 110))->m_nZ = 1;
  Sprite(d, face.get(), 7, 100, 100, 3, u"Aldric", {2, 60});
  m_check.SetPortraits({7});
  const auto findings = m_check.CheckDialog(d);
  std::string all;
  for (const auto& f : findings) all += f.text + "\n";
  EXPECT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::PortraitOverText, EFinding::PortraitOverText})) << all;
  EXPECT_NE(all.find("under \"Marshal\""), std::string::npos) << all;
  EXPECT_NE(all.find("over \"Nation\""), std::string::npos) << all;
  // The same picture as no portrait is a plate for the label above it, and covers the one below.
  m_check.SetPortraits({});
  EXPECT_EQ(Kinds(m_check.CheckDialog(d)), std::vector<EFinding>{EFinding::PictureCoversText});
}

TEST_F(ScreenCheckTest, OnlyWhatHidesAPixelOfALineAndIsNotSetAgainstTheEdgeStandsOnTheFrame) {
  // The background at (100, 100), 400 x 200, framed like the one above, but its foot a dark bar
  // 24 rows high that its side lines stop at (dialog coordinates throughout).
  CMyImage frame;
  PaintFramed(frame, 400, 200);
  for (int y = 176; y < 200; ++y)
    for (int x = 0; x < 400; ++x) frame.SetPixel(x, y, MakeColorValue(16, 12, 8));
  ASSERT_EQ(frame.Save("barred.bmp"), S_OK);
  CDDDialog d("barred.bmp", CPoint2i(100, 100), 0, 0, false);
  ASSERT_NE(d.m_pBackground, nullptr);
  // A tooltip in the bar at its left end, a button set against the top edge over the lines.
  d.NewTextBlock(1, 0, u"Tip", CPoint2i(2, 182))->m_nZ = 5;
  d.NewCmb1(m_plate.get(), 2, 150, 0, 5);
  for (const auto& f : m_check.CheckDialog(d)) ADD_FAILURE() << f.text;
  // The same text on the side lines above the bar, the same button two rows short of the edge.
  d.NewTextBlock(3, 0, u"Tip", CPoint2i(2, 100))->m_nZ = 5;
  d.NewCmb1(m_plate.get(), 4, 280, 2, 5);
  const auto findings = m_check.CheckDialog(d);
  std::string all;
  for (const auto& f : findings) all += f.text + "\n";
  EXPECT_EQ(Kinds(findings), (std::vector<EFinding>{EFinding::OnFrameLine, EFinding::OnFrameLine})) << all;
  EXPECT_NE(all.find("(text 3)"), std::string::npos) << all;
  EXPECT_NE(all.find("sprite 4 at"), std::string::npos) << all;
}

TEST_F(ScreenCheckTest, ABoxHidesAFrameLineOnlyWhereTheLineRunsInItsColour) {
  CMyImage img;
  PaintFramed(img, 200, 120);
  // A seam of another colour across the left lines at row 50 (they still run the rest of the side).
  for (int y = 50; y < 51; ++y)
    for (int x = 0; x < 10; ++x) img.SetPixel(x, y, MakeColorValue(16, 12, 8));
  auto read = [&img](int32_t x, int32_t y, uint32_t* pColour) {
    if (x < 0 || y < 0 || x >= 200 || y >= 120) return false;
    *pColour = img.GetPixelColor(x, y);
    return true;
  };
  const screens::SFrameLines lines = screens::FindFrameLines(200, 120, read);
  ASSERT_TRUE(lines.bFramed);
  using screens::SBox;
  EXPECT_TRUE(screens::CoversFrameLine(lines, SBox{1, 30, 20, 40}, read));    // on the outer lines
  EXPECT_TRUE(screens::CoversFrameLine(lines, SBox{100, 6, 110, 9}, read));  // on the inner line at the top
  EXPECT_FALSE(screens::CoversFrameLine(lines, SBox{3, 30, 6, 40}, read));   // the ground between them
  EXPECT_FALSE(screens::CoversFrameLine(lines, SBox{0, 50, 10, 51}, read));  // on the seam
  EXPECT_FALSE(screens::CoversFrameLine(lines, SBox{50, 40, 80, 60}, read)); // well inside
}
