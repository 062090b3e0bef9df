/*
 * Creates text blocks and sprite captions through CDDStaticScene and CDDDialog and checks their
 * wrapping, position and depth. Both measure text with the fonts of the global font manager, where
 * the fixture puts a font whose letters are 10 pixels wide. A caption position of (-1, -1) asks
 * for placement by the sprite's height, with a box that shortens long names; other positions are
 * taken as given. The scene and the dialog differ when a font is missing: one keeps the text as it
 * is, the other looks for another font first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "support/FontFixtures.h"
#include "support/SceneFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using fixtures::MakeSet;

namespace {

// Font 3 of the game's font manager: a uniform font 14 high.
class SceneTextTest : public WorkDirTest {
 protected:
  void SetUp() override { AddUniformFont(3, 14); }
  // A missing block reads as "(none)", which differs from the empty text of a block that exists.
  static std::u16string Text(const CTextBlock* p) { return p ? p->GetText() : u"(none)"; }
  static CPoint2i Pos(const CTextBlock* p) { return {p->m_nX, p->m_nY}; }

  // Members are destroyed in reverse order, so the scene and its text blocks go before this font
  // manager scope ends.
  ScopedFontManager m_fonts;
  CDDStaticScene scene;
  ScopedGameFlags m_flags;
};

}  // namespace

TEST_F(SceneTextTest, SceneTextBlocksAreWrappedToTheirWidth) {
  CTextBlock* plain = scene.NewTextBlock(1, 3, u"Ab cd ef", CPoint2i(7, 8));
  EXPECT_EQ(Text(plain), u"Ab cd ef");  // a new block has no width: no breaking
  EXPECT_EQ(scene.GetTextBlock(1), plain);
  const CTextBlockState st = scene.GetTextBlockState(1);
  EXPECT_EQ(st.nX, 7);
  EXPECT_EQ(st.nY, 8);
  EXPECT_EQ(st.nFontID, 3);
  EXPECT_EQ(plain->m_nAlignment, 0);

  CTextBlock tmpl;
  tmpl.m_nFontID = 3;
  tmpl.m_nWidth = 50;
  tmpl.m_nAlignment = TEXTALIGN_RIGHT;
  tmpl.m_nZ = 9;
  tmpl.SetText(u"Ab cd ef");
  CTextBlock* copy = scene.NewTextBlockLike(2, &tmpl, CPoint2i(1, 2));
  // "Ab cd" takes 5 x 10 = 50 pixels and just fits the width of 50; the space after it becomes the
  // line break.
  EXPECT_EQ(Text(copy), u"Ab cd\nef");
  EXPECT_EQ(copy->m_nID, 2);
  EXPECT_EQ(copy->m_nAlignment, TEXTALIGN_RIGHT);
  EXPECT_EQ(copy->m_nZ, 9);
  EXPECT_EQ(Pos(copy), CPoint2i(1, 2));
  EXPECT_EQ(std::u16string(tmpl.GetText()), u"Ab cd ef");  // the template is untouched

  CTextBlock* empty = scene.NewTextBlockLike(3, nullptr, CPoint2i(0, 0));
  EXPECT_EQ(Text(empty), u"");
  EXPECT_EQ(empty->m_nAlignment, 0);
  // A font that cannot be had leaves the scene's text as it is.
  tmpl.m_nFontID = 17;
  // Without a font nothing can be measured, so the text stays unbroken even though the template
  // has a width of 50.
  EXPECT_EQ(Text(scene.NewTextBlockLike(4, &tmpl, CPoint2i(0, 0))), u"Ab cd ef");
  scene.DeleteTextBlock(4, true);
  EXPECT_FALSE(scene.GetTextBlockState(4).bExists);
}

TEST_F(SceneTextTest, PortraitCaptionsArePlacedByTheSpriteHeight) {
  // Heights 128 and 256 have fixed positions and box widths. Another height puts the caption 3
  // pixels above the bottom: 50 - 14 for the font - 3 = 33.
  const struct {
    int height;
    CPoint2i pos;
    int width;
  } cases[] = {{128, {0, 88}, 78}, {256, {0, 222}, 216}, {50, {0, 33}, 50}};
  int id = 1;
  for (const auto& c : cases) {
    CDDImageSet* set = MakeSet(id, 1, 1, 40, c.height);
    scene.m_listImageSets.m_lstSets.push_back(set);
    CDDSprite* s = scene.NewPortraitSprite(set, id, u"Abcdefghij", 3, 10, 20, 5, {-1, -1}, true);
    const CTextBlock* cap = s->GetCaption();
    ASSERT_NE(cap, nullptr);
    // The position is relative to the sprite: the sprite stands at (10, 20), yet that does not
    // enter into it.
    EXPECT_EQ(Pos(cap), c.pos) << c.height;
    EXPECT_EQ(cap->m_nWidth, c.width);
    EXPECT_EQ(cap->m_nAlignment, TEXTALIGN_CENTRE);
    // One above the sprite's own depth of 5, so the caption is ordered after its picture.
    EXPECT_EQ(cap->m_nZ, 6);
    EXPECT_EQ(cap->m_nFontID, 3);
    EXPECT_EQ(scene.m_mapTextBlocks.GetCount(), 0);  // captions are not in the map
    ++id;
  }
  // 100 pixels of letters in a 78-pixel box: shortened, ending with one dot.
  EXPECT_EQ(Text(scene.GetSprite(1)->GetCaption()), u"Abcdef.");
  EXPECT_EQ(Text(scene.GetSprite(2)->GetCaption()), u"Abcdefghij");

  // Any other position is taken as it is, without a box.
  CDDSprite* free = scene.NewPortraitSprite2(1, 10, u"Abcdefghij", 3, 0, 0, 0, {4, 83}, true);
  EXPECT_EQ(Pos(free->GetCaption()), CPoint2i(4, 83));
  EXPECT_EQ(free->GetCaption()->m_nWidth, 0);
  EXPECT_EQ(free->GetCaption()->m_nAlignment, 0);
  EXPECT_EQ(Text(free->GetCaption()), u"Abcdefghij");
  // With the last argument false no caption is made, even though a text is given.
  EXPECT_EQ(scene.NewPortraitSprite2(1, 11, u"x", 3, 0, 0, 0, {-1, -1}, false)->GetCaption(),
            nullptr);
}

TEST_F(SceneTextTest, PortraitBadgeSitsByVariant) {
  CDDImageSet* set = MakeSet(1, 1, 1, 80, 128);
  CDDImageSet* badge = MakeSet(2, 1, 1, 10, 10);
  scene.m_listImageSets.m_lstSets.push_back(set);
  scene.m_listImageSets.m_lstSets.push_back(badge);
  // The flag picks the badge's offset from the portrait: (24, 104) with it, (0, 93) without. The
  // vertical offset is also added to the depth, so the first badge gets 7 + 104.
  g_dwGameFlags = GAMEFLAG_BRASK;
  scene.NewPortraitSprite(set, badge, 1, 2, u"Aldo", 3, 100, 50, 7, {-1, -1}, true);
  CSpriteState st = scene.GetSpriteState(2);
  EXPECT_EQ(CPoint2i(st.nX, st.nY), CPoint2i(124, 154));
  EXPECT_EQ(st.nZ, 7 + 104);
  EXPECT_EQ(scene.GetSprite(2)->GetParent(), scene.GetSprite(1));
  g_dwGameFlags = 0;
  // Hiding the first portrait must not affect the badge of the pair created next.
  scene.GetSprite(1)->SetVisible(false);
  scene.NewPortraitSprite(set, badge, 3, 4, u"Bert", 3, 0, 0, 0, {-1, -1}, true);
  st = scene.GetSpriteState(4);
  EXPECT_EQ(CPoint2i(st.nX, st.nY), CPoint2i(0, 93));
  EXPECT_EQ(st.nZ, 93);
  EXPECT_TRUE(st.bVisible);
}

TEST_F(SceneTextTest, DialogTextBlocksAndCaptions) {
  CDDDialog d(CPoint2i(100, 50), 3, false);
  CTextBlock* t = d.NewTextBlock(1, 3, u"Yes", CPoint2i(10, 20));
  // The dialog adds its own corner: (100, 50) + (10, 20). Captions further down stay relative to
  // their sprite.
  EXPECT_EQ(Pos(t), CPoint2i(110, 70));
  EXPECT_EQ(d.GetTextBlock(1), t);

  CTextBlock tmpl;
  tmpl.m_nFontID = 3;
  tmpl.m_nWidth = 50;
  tmpl.SetText(u"Ab cd ef");
  EXPECT_EQ(Text(d.NewTextBlockLike(2, &tmpl, CPoint2i(0, 0))), u"Ab cd\nef");
  // A font that cannot be had: the first loaded font breaks the text.
  tmpl.m_nFontID = 17;
  EXPECT_EQ(Text(d.NewTextBlockLike(3, &tmpl, CPoint2i(0, 0))), u"Ab cd\nef");
  // No font loaded at all: the text is dropped.
  g_FontManager.RemoveAllFonts(true);
  EXPECT_EQ(Text(d.NewTextBlockLike(4, &tmpl, CPoint2i(0, 0))), u"");
  EXPECT_EQ(d.GetTextBlockState(4).strText, u"");

  CDDImageSet* set = MakeSet(1, 1, 1, 80, 128);
  d.m_listImageSets.m_lstSets.push_back(set);
  // Font 3 was removed above, yet the caption is shortened just as in the scene, so making the
  // sprite has to bring the font back.
  CDDSprite* s = d.NewSprite2WithText(set, 5, u"Abcdefghij", 3, 0, 0, 1, {-1, -1}, true);
  EXPECT_EQ(Pos(s->GetCaption()), CPoint2i(0, 88));
  EXPECT_EQ(Text(s->GetCaption()), u"Abcdef.");
  EXPECT_EQ(d.NewSprite3WithText("none.bmp", u"x", 2, 6, 3, 0, 1, 0, 0, 0, false, {-1, -1}, true),
            nullptr);  // no cells: no set, no sprite
  CDDSprite* blank =
      d.NewSprite3WithText("none.bmp", u"Ab", 2, 6, 3, 1, 1, 0, 0, 0, false, {1, 2}, true);
  // The same missing picture with one cell does give a sprite, and its caption sits at the
  // position asked for.
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(Pos(blank->GetCaption()), CPoint2i(1, 2));

  CGameFont* font = FindOrLoadFont(g_FontManager, 3);
  EXPECT_EQ(GetPortraitCaptionOffset(128, font), CPoint2i(0, 88));
  EXPECT_EQ(GetPortraitCaptionOffset(256, font), CPoint2i(0, 222));
  // Without a font the letter height counts as 0: 20 - 0 - 3 = 17.
  EXPECT_EQ(GetPortraitCaptionOffset(20, nullptr), CPoint2i(0, 17));
}
