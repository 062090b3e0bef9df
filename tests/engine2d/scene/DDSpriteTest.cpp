/*
 * Checks sprites, buttons and the containers that hold them, without a dialog or scene around
 * them. A sprite points to its image set and links itself into its parent's child list; changes of
 * position, depth, visibility and translucency then travel from the parent down the tree, with
 * different rules about which children they reach. Captions and tooltips are deleted with their
 * sprite, while child sprites and the sprite's own image set are left to their creator. Buttons
 * build on this by turning pressed, rolled over and greyed states into cell columns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDSpriteMap.h"
#include "engine2d/scene/TextBlock.h"
#include "support/SceneFixtures.h"

using fixtures::CountedBlock;
using fixtures::CountedSprite;
using fixtures::MakeSet;

namespace {

// A parent with children and a grandchild, all on one 10 x 10 set.
struct Tree {
  // The set is declared first and so destroyed last; the sprites below hold plain pointers to it
  // and to one another.
  std::unique_ptr<CDDImageSet> set{MakeSet(1, 1, 1, 10, 10)};
  CDDSprite parent{1, 100, 50, 7, set.get()};
  CDDSprite child{2, 5, 6, 1, set.get(), &parent};
  CDDSprite separate{3, -4, 0, 2, set.get(), &parent};
  CDDSprite grandchild{4, 1, 1, 1, set.get(), &separate};
  Tree() { separate.m_bShowSeparately = true; }
};

bool Hidden(const CDDSprite& s) { return (s.m_dwFlags & RF_HIDDEN) != 0; }

}  // namespace

TEST(DDSpriteTest, ConstructionTakesCellSizeAndOffsetsFromParent) {
  Tree t;
  EXPECT_EQ(t.parent.m_nWidth, 10);
  EXPECT_EQ(t.parent.m_nHeight, 10);
  EXPECT_EQ(t.parent.GetRotationCentre(), CPoint2i(100, 50));
  EXPECT_EQ(t.child.GetPosition(), CPoint2i(105, 56));
  EXPECT_EQ(t.child.m_nZ, 8);
  // Offsets add up along the chain: 100 - 4 + 1 = 97 and 50 + 0 + 1 = 51, with depth 7 + 2 + 1 =
  // 10.
  EXPECT_EQ(t.grandchild.GetPosition(), CPoint2i(97, 51));
  EXPECT_EQ(t.grandchild.m_nZ, 10);
  EXPECT_EQ(t.parent.m_listChildren.GetCount(), 2);
  EXPECT_EQ(t.child.GetParent(), &t.parent);
  EXPECT_EQ(t.parent.m_listChildren.FindByID(3), &t.separate);
  // IsChildOf follows the parents all the way up, so a grandchild counts; null gives false.
  EXPECT_TRUE(t.grandchild.IsChildOf(&t.parent));
  EXPECT_TRUE(t.grandchild.IsChildOf(&t.separate));
  EXPECT_FALSE(t.grandchild.IsChildOf(&t.child));
  EXPECT_FALSE(t.parent.IsChildOf(&t.child));
  EXPECT_FALSE(t.parent.IsChildOf(nullptr));
}

TEST(DDSpriteTest, HidingAndShowingTheTree) {
  Tree t;
  // Hiding reaches every descendant, but showing stops at a sprite marked m_bShowSeparately and
  // leaves what is under it hidden; that sprite needs its own SetVisible call.
  t.parent.SetVisible(false);
  for (const CDDSprite* s : {&t.parent, &t.child, &t.separate, &t.grandchild})
    EXPECT_TRUE(Hidden(*s)) << s->m_nID;
  t.parent.SetVisible(true);
  EXPECT_FALSE(Hidden(t.parent));
  EXPECT_FALSE(Hidden(t.child));
  EXPECT_TRUE(Hidden(t.separate));    // shown separately
  EXPECT_TRUE(Hidden(t.grandchild));  // below it
  t.separate.SetVisible(true);
  EXPECT_FALSE(Hidden(t.grandchild));

  // SetChildrenVisible reaches every descendant, shown separately or not.
  t.parent.SetChildrenVisible(false);
  EXPECT_FALSE(Hidden(t.parent));
  EXPECT_TRUE(Hidden(t.child) && Hidden(t.separate) && Hidden(t.grandchild));
  t.parent.SetChildrenVisible(true);
  EXPECT_FALSE(Hidden(t.child) || Hidden(t.separate) || Hidden(t.grandchild));
}

TEST(DDSpriteTest, UnchangeableVisibilityKeepsOwnStateWhileChildrenFollow) {
  Tree t;
  // The lock goes down to the children except those shown separately. It guards a sprite's own
  // state and does not stop SetVisible from going on to the children.
  t.parent.SetVisibilityChangeable(false);
  EXPECT_FALSE(t.child.m_bVisibilityChangeable);
  EXPECT_TRUE(t.separate.m_bVisibilityChangeable);  // shown separately: not reached
  t.child.m_bVisibilityChangeable = true;
  t.parent.SetVisible(false);
  EXPECT_FALSE(Hidden(t.parent));
  EXPECT_TRUE(Hidden(t.child));
  EXPECT_TRUE(Hidden(t.separate));
}

TEST(DDSpriteTest, PositionMovesTheWholeTree) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 1, 31, 20));
  CDDSprite s(1, 0, 0, 0, set.get());
  CDDSprite c(2, 5, 5, 0, set.get(), &s);
  CDDSprite g(3, 1, 2, 0, set.get(), &c);
  // True centres the sprite on the point: half of 31 is taken as 15 and half of 20 as 10, giving
  // (85, 90). The children move by the same amount and keep their offsets.
  s.SetPosition(100, 100, true);
  EXPECT_EQ(s.GetPosition(), CPoint2i(85, 90));
  EXPECT_EQ(c.GetPosition(), CPoint2i(90, 95));
  EXPECT_EQ(g.GetPosition(), CPoint2i(91, 97));
  s.SetPosition(CPoint2i(-3, -3), false);
  EXPECT_EQ(c.GetPosition(), CPoint2i(2, 2));
  s.SetX(10);
  s.SetY(-1);
  EXPECT_EQ(s.GetPosition(), CPoint2i(10, -1));
  EXPECT_EQ(c.GetPosition(), CPoint2i(15, 4));
  EXPECT_EQ(g.GetPosition(), CPoint2i(16, 6));
  // Centring an odd size rounds the half toward minus infinity.
  s.SetPosition(-1, -1, true);
  EXPECT_EQ(s.GetPosition(), CPoint2i(-16, -11));
}

TEST(DDSpriteTest, DepthIsRelativeToTheParentAndCapped) {
  Tree t;  // parent 7, child 8, separate 9, grandchild 10
  t.parent.SetZOrder(20);
  EXPECT_EQ(t.parent.m_nZ, 20);
  EXPECT_EQ(t.child.m_nZ, 21);
  EXPECT_EQ(t.separate.m_nZ, 22);
  EXPECT_EQ(t.grandchild.m_nZ, 23);
  // For a child the argument is added to the parent's depth, 20 + 5 = 25; for a sprite without a
  // parent it is the depth itself.
  t.child.SetZOrder(5);  // relative to the parent
  EXPECT_EQ(t.child.m_nZ, 25);
  t.parent.SetZOrder(40000);
  EXPECT_EQ(t.parent.m_nZ, 32767);
  EXPECT_EQ(t.child.m_nZ, 32767);
  EXPECT_EQ(t.grandchild.m_nZ, 32767);
  // A child's offset is taken as the difference between the two current depths. Both were capped
  // at 32767, so the difference is 0 and the child lands at 100 like its parent.
  t.parent.SetZOrder(100);
  EXPECT_EQ(t.child.m_nZ, 100);  // it was capped, so its offset is gone
}

TEST(DDSpriteTest, ChildWhoseOffsetEqualsItsDepthStillFollowsItsParent) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 1, 4, 4));
  CDDSprite parent(1, 0, 0, 0, set.get());
  // With the parent at depth 0, offset and absolute depth are the same number. The child must
  // still be treated as relative and end at 10 + 5.
  CDDSprite child(2, 0, 0, 5, set.get(), &parent);  // offset 5, absolute 5
  parent.SetZOrder(10);
  EXPECT_EQ(child.m_nZ, 15);
}

TEST(DDSpriteTest, HitTestPixelsHiddenIgnoredAndChildren) {
  // Left half of the 8 x 4 cell transparent (alpha 20), right half opaque (alpha 21).
  std::unique_ptr<CDDImageSet> set(
      MakeSet(1, 1, 2, 8, 4, [](int x, int) { return (x % 8) < 4 ? 0x14FFFFFFu : 0x15FFFFFFu; }));
  CDDSprite s(1, 10, 10, 0, set.get());
  // The flags ask, in order, to accept transparent pixels, to test children too, and to let the
  // parent answer. Local point (1, 1) has alpha 20 and counts as transparent; alpha 21 does not.
  EXPECT_FALSE(s.HitTest({11, 11}, false, false, false));
  EXPECT_TRUE(s.HitTest({11, 11}, true, false, false));
  EXPECT_TRUE(s.HitTest({15, 11}, false, false, false));
  EXPECT_FALSE(s.HitTest({18, 11}, true, false, false));  // right edge lies outside
  EXPECT_FALSE(s.HitTest({9, 11}, true, false, false));

  s.m_dwFlags |= RF_MIRRORED;  // local x 0 tests the cell's last column
  EXPECT_TRUE(s.HitTest({10, 11}, false, false, false));
  EXPECT_FALSE(s.HitTest({17, 11}, false, false, false));
  s.m_dwFlags &= ~RF_MIRRORED;

  s.SetColumn(1);  // the second cell has the same pattern
  EXPECT_TRUE(s.HitTest({15, 11}, false, false, false));
  s.SetColumn(2);  // outside the set: the point is read from the first cell
  EXPECT_TRUE(s.HitTest({15, 11}, false, false, false));
  EXPECT_FALSE(s.HitTest({11, 11}, false, false, false));
  EXPECT_TRUE(s.HitTest({11, 11}, true, false, false));
  s.SetColumn(0);

  s.m_bIgnoreHits = true;
  EXPECT_FALSE(s.HitTest({15, 11}, true, false, false));
  s.m_bIgnoreHits = false;
  s.SetVisible(false);
  EXPECT_FALSE(s.HitTest({15, 11}, true, false, false));
  s.SetVisible(true);

  CDDSprite child(2, 20, 0, 0, set.get(), &s);  // at (30, 10)
  EXPECT_FALSE(s.HitTest({35, 11}, false, false, false));
  EXPECT_TRUE(s.HitTest({35, 11}, false, true, false));
  // Through the parent a child answers exactly as the parent does.
  EXPECT_TRUE(child.HitTest({35, 11}, false, false, false));
  // The parent covers x 10 to 17, so it misses (35, 11) although the child itself lies there; in
  // turn (15, 11) hits through the parent where the child is absent.
  EXPECT_FALSE(child.HitTest({35, 11}, false, false, true));
  EXPECT_TRUE(child.HitTest({15, 11}, false, false, true));
  EXPECT_TRUE(child.HitTest({35, 11}, false, true, true));  // the parent's children count
}

TEST(DDSpriteTest, PackedSetRejectsPointsOutsideTheContentAndLooksUpThePackedPicture) {
  // One 10 x 10 cell whose content (2, 3)-(6, 8) lies packed at (0, 0) of a 4 x 5 picture with
  // an opaque left column only.
  auto* shrink = new CImageShrinkData;
  shrink->Allocate(1, 1);
  shrink->m_aaCellRects[0][0] = CRect2i(0, 0, 10, 10);
  shrink->m_aaContentRects[0][0] = CRect2i(2, 3, 6, 8);
  shrink->m_aaPackedRects[0][0] = CRect2i(0, 0, 4, 5);
  CDDImageSet set(1, 1, 1, 10, 10, false, true,
                  fixtures::MakeImage(4, 5, [](int x, int) { return x == 0 ? 0xFF000000u : 0u; }),
                  shrink);
  CDDSprite s(1, 0, 0, 0, &set);
  // Points are local to the 10 x 10 cell. One inside the content is shifted by the content's
  // corner to find its packed pixel: (2, 7) becomes (0, 4). Outside the content no pixel is
  // stored, and the point counts as transparent.
  EXPECT_TRUE(s.PtIsTransparent(1, 4));   // outside the content
  EXPECT_FALSE(s.PtIsTransparent(2, 3));  // packed (0, 0)
  EXPECT_FALSE(s.PtIsTransparent(2, 7));  // packed (0, 4)
  EXPECT_TRUE(s.PtIsTransparent(3, 3));   // packed (1, 0)
  EXPECT_TRUE(s.PtIsTransparent(2, 8));   // bottom edge of the content lies outside
}

TEST(DDSpriteTest, TranslucencyAndAlphaReachChildrenAndCaptions) {
  Tree t;
  auto* own = new CTextBlock;
  auto* childCaption = new CTextBlock;
  auto* grandCaption = new CTextBlock;
  t.parent.SetCaption(own);
  t.child.SetCaption(childCaption);
  t.grandchild.SetCaption(grandCaption);

  // The second argument covers the sprite's own caption and nothing else: the children's captions
  // turn translucent either way.
  t.parent.SetTranslucent(true, false);
  EXPECT_TRUE(t.parent.m_dwFlags & RF_TRANSLUCENT);
  EXPECT_TRUE(t.grandchild.m_dwFlags & RF_TRANSLUCENT);
  EXPECT_TRUE(childCaption->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_TRUE(grandCaption->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_FALSE(own->m_dwFlags & RF_TRANSLUCENT);

  // SetAlpha goes one level down, where SetTranslucent goes all the way. The sprite's own caption
  // takes the alpha only while it is translucent, so it changes after SetTranslucent(true, true).
  t.parent.SetAlpha(0.25f);
  EXPECT_EQ(t.parent.GetAlpha(), 0.25f);
  EXPECT_EQ(t.child.GetAlpha(), 0.25f);
  EXPECT_EQ(childCaption->GetAlpha(), 0.25f);
  EXPECT_EQ(t.grandchild.GetAlpha(), 1.0f);  // direct children only
  EXPECT_EQ(own->GetAlpha(), 1.0f);          // its caption is opaque
  t.parent.SetTranslucent(true, true);
  t.parent.SetAlpha(0.5f);
  EXPECT_EQ(own->GetAlpha(), 0.5f);

  t.parent.SetTranslucent(false, true);
  EXPECT_FALSE((t.grandchild.m_dwFlags | own->m_dwFlags | grandCaption->m_dwFlags) &
               RF_TRANSLUCENT);
  const CSpriteState st = GetSpriteState(&t.child);
  EXPECT_TRUE(st.bExists && st.bVisible && !st.bTranslucent);
  EXPECT_EQ(st.fAlpha, 0.5f);
  EXPECT_FALSE(GetSpriteState(nullptr).bExists);
}

TEST(DDSpriteTest, CaptionAndTooltipAreOwned) {
  int blocks = 0, sprites = 0;
  {
    std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 1, 4, 4));
    CDDSprite s(1, 0, 0, 0, set.get());
    s.SetCaption(new CountedBlock(&blocks));
    // The same block must be recognised; deleting the old caption first would leave the sprite
    // with a dead pointer.
    s.SetCaption(s.GetCaption());  // the same block: kept
    EXPECT_EQ(blocks, 0);
    s.SetCaption(new CountedBlock(&blocks));
    EXPECT_EQ(blocks, 1);

    // No one but the tooltip holds this set, so it has to be deleted along with the tooltip, as
    // does the tooltip's caption. An ordinary sprite leaves its set alone.
    auto* tip = new CountedSprite(&sprites, -1, 0, 0, 0, MakeSet(-1, 1, 1, 2, 2));
    tip->SetCaption(new CountedBlock(&blocks));
    s.SetTooltipSprite(tip);
    s.SetTooltipSprite(tip);
    EXPECT_EQ(sprites, 0);
    s.SetTooltipSprite(new CountedSprite(&sprites, -1, 0, 0, 0, MakeSet(-1, 1, 1, 2, 2)));
    EXPECT_EQ(sprites, 1);  // the old tooltip with its set (the sanitizer build checks the set)
    EXPECT_EQ(blocks, 2);
  }
  EXPECT_EQ(sprites, 2);
  EXPECT_EQ(blocks, 3);
}

TEST(DDSpriteTest, DeletingASpriteUnlinksItFromItsTree) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 1, 4, 4));
  auto* parent = new CDDSprite(1, 0, 0, 0, set.get());
  auto* a = new CDDSprite(2, 0, 0, 0, set.get(), parent);
  auto* b = new CDDSprite(3, 0, 0, 0, set.get(), parent);
  auto* grand = new CDDSprite(4, 0, 0, 0, set.get(), b);
  // The destructor takes the sprite out of its parent's list; SetPosition below would otherwise
  // walk into freed memory.
  delete a;
  ASSERT_EQ(parent->m_listChildren.GetCount(), 1);
  EXPECT_EQ(parent->m_listChildren.m_lstSprites.front(), b);
  parent->SetPosition(5, 5, false);  // walks the remaining children only
  EXPECT_EQ(b->GetPosition(), CPoint2i(5, 5));
  // Children are not deleted with their parent. Their parent pointer becomes null and they live
  // on, so whoever created them must delete them.
  delete parent;
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(b->HitTest({6, 6}, true, false, true));  // no parent left to ask
  delete b;
  EXPECT_EQ(grand->GetParent(), nullptr);
  delete grand;
}

TEST(DDSpriteTest, SpriteListAndMap) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 1, 4, 4));
  int deaths = 0;
  CDDSpriteMap map;
  auto* parent = new CountedSprite(&deaths, 5, 0, 0, 0, set.get());
  auto* child = new CountedSprite(&deaths, 2, 0, 0, 0, set.get(), parent);
  map.Add(parent);
  map.Add(child);
  EXPECT_EQ(map.Find(2), child);
  EXPECT_EQ(map.Remove(2), child);
  EXPECT_EQ(map.Find(2), nullptr);
  EXPECT_EQ(map.Remove(2), nullptr);
  map.Add(child);
  EXPECT_EQ(map.RemoveSprite(parent), parent);
  map.Add(parent);

  CDDSpriteList list;
  list.Add(child);
  list.Add(parent);
  list.Add(child);
  EXPECT_EQ(list.FindByID(5), parent);
  list.RemoveByID(2);  // every entry of that pointer
  EXPECT_EQ(list.GetCount(), 1);
  list.RemoveByID(99);
  EXPECT_EQ(list.GetCount(), 1);

  // The child (id 2) dies first, then its parent; the reverse order is just as safe.
  map.Clear(true);
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(DDCmdBtnTest, PlainButtonStates) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 3, 4, 4));
  CDDCmdBtn b(1, 0, 0, 0, set.get());
  auto* normal = new CTextBlock;
  auto* pressed = new CTextBlock;
  // The two captions are set directly because a button refuses SetCaption; the button deletes them
  // when it goes.
  b.m_pNormalCaption = normal;
  b.m_pPressedCaption = pressed;
  EXPECT_TRUE(b.m_dwFlags & RF_CMDBTN);
  EXPECT_EQ(b.GetGroup(), -1);
  EXPECT_EQ(b.GetCaptionOffset(), CPoint2i(0, 3));
  EXPECT_FALSE(b.IsPressed());

  b.SetPressed(true);
  EXPECT_EQ(b.GetColumn(), 1);
  EXPECT_EQ(b.GetCaption(), pressed);
  EXPECT_TRUE(b.IsPressed());
  b.SetPressed(false);
  EXPECT_EQ(b.GetColumn(), 0);
  EXPECT_EQ(b.GetCaption(), normal);

  b.SetGreyed(true);
  EXPECT_EQ(b.GetColumn(), 2);
  EXPECT_TRUE(b.IsGreyed());
  EXPECT_TRUE(b.IsOnLastCell());
  b.SetPressed(true);  // a greyed button stays greyed but shows the pressed caption
  EXPECT_EQ(b.GetColumn(), 2);
  EXPECT_EQ(b.GetCaption(), pressed);
  b.SetGreyed(false);
  EXPECT_EQ(b.GetColumn(), 0);
  EXPECT_EQ(b.GetCaption(), pressed);  // greying does not touch the caption

  // This block is on the stack: had the button taken it, its destructor would delete memory that
  // never came from new.
  CTextBlock refused;
  b.SetCaption(&refused);  // refused: a button keeps its two captions
  EXPECT_EQ(b.GetCaption(), pressed);
  EXPECT_FALSE(b.IsDisabled());
}

TEST(DDCmdBtnTest, TwoColumnButtonGreysIntoThePressedCell) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 2, 4, 4));
  CDDCmdBtn b(1, 0, 0, 0, set.get());
  // Column 2 does not exist in this set, so greying takes the last one, 1, which is also the
  // pressed cell. The column alone then does not tell pressed from greyed.
  b.SetGreyed(true);
  EXPECT_EQ(b.GetColumn(), 1);
  b.SetPressed(false);
  b.SetPressed(true);
  EXPECT_TRUE(b.IsGreyed());
}

TEST(DDCmdBtnTest, RolloverButtonStatesAndCaptionPlacement) {
  // No third column; the top-left pixel of the first cell is clear.
  std::unique_ptr<CDDImageSet> set(
      MakeSet(1, 1, 2, 4, 4, [](int x, int y) { return x == 0 && y == 0 ? 0u : 0xFFFFFFFFu; }));
  CDDRolloverCmdBtn b(1, 10, 10, 0, set.get(), true, CPoint2i(2, 1));
  auto* normal = new CTextBlock;
  auto* pressed = new CTextBlock;
  b.m_pNormalCaption = normal;
  b.m_pPressedCaption = pressed;
  // Stores the offset for later: SetPressed places the caption it shows. Pressed adds the shift
  // (2, 1) from the constructor, so (4, 5) becomes (6, 6); released, the caption goes to plain (4,
  // 5).
  b.SetCaptionOffset({4, 5});
  EXPECT_TRUE(b.m_bRollover);
  EXPECT_TRUE(b.StaysPressed());

  b.SetRollover(true);
  EXPECT_EQ(b.GetColumn(), 1);
  EXPECT_EQ(b.GetCaption(), normal);
  EXPECT_EQ(normal->m_nX, 0);  // rolling over does not move the caption

  // Through the plain button's operation, called by name, the roll-over rule still holds.
  b.CDDCmdBtn::SetPressed(true);
  // A plain button would show column 1 here. The roll-over button keeps 1 for the mouse and uses 2
  // for pressed, even in a set with two columns.
  EXPECT_EQ(b.GetColumn(), 2);
  EXPECT_EQ(b.GetCaption(), pressed);
  EXPECT_EQ(pressed->m_nX, 6);
  EXPECT_EQ(pressed->m_nY, 6);
  // Column 2 of a two-column set has no cell: the point is read from the top-left cell, so the
  // release over the pressed button still hits it.
  EXPECT_TRUE(b.PtIsTransparent(0, 0));
  EXPECT_FALSE(b.PtIsTransparent(1, 1));
  EXPECT_FALSE(b.HitTest({10, 10}, false, false, false));
  EXPECT_TRUE(b.HitTest({11, 11}, false, false, false));

  static_cast<CDDCmdBtn&>(b).SetPressed(false);
  EXPECT_EQ(b.GetColumn(), 0);
  EXPECT_EQ(b.GetCaption(), normal);
  EXPECT_EQ(normal->m_nX, 4);
  EXPECT_EQ(normal->m_nY, 5);
}

TEST(DDCmdBtnTest, DisablingMakesButtonAndCaptionsTranslucent) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 3, 4, 4));
  CDDRolloverCmdBtn b(1, 0, 0, 0, set.get(), false, CPoint2i(0, 0));
  CDDSprite badge(2, 0, 0, 0, set.get(), &b);
  b.m_pNormalCaption = new CTextBlock;
  b.m_pPressedCaption = new CTextBlock;
  // Disabling reaches the child sprite and both captions, including the one not shown, so a later
  // change of caption keeps the look.
  b.SetDisabled(true, 0.3f);
  EXPECT_TRUE(b.IsDisabled());
  EXPECT_EQ(b.GetAlpha(), 0.3f);
  EXPECT_TRUE(badge.m_dwFlags & RF_TRANSLUCENT);
  EXPECT_EQ(badge.GetAlpha(), 0.3f);
  for (CTextBlock* c : {b.m_pNormalCaption, b.m_pPressedCaption}) {
    EXPECT_TRUE(c->m_dwFlags & RF_TRANSLUCENT);
    EXPECT_EQ(c->GetAlpha(), 0.3f);
  }
  b.SetDisabled(false, 0.9f);
  EXPECT_FALSE(b.IsDisabled());
  EXPECT_FALSE(badge.m_dwFlags & RF_TRANSLUCENT);
  EXPECT_FALSE(b.m_pPressedCaption->m_dwFlags & RF_TRANSLUCENT);
  EXPECT_EQ(b.m_pPressedCaption->GetAlpha(), 0.3f);  // alphas are left
}

TEST(DDCmdBtnTest, SharedCaptionIsDeletedOnce) {
  int deaths = 0;
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 2, 4, 4));
  {
    CDDCmdBtn b(1, 0, 0, 0, set.get());
    b.m_pNormalCaption = b.m_pPressedCaption = new CountedBlock(&deaths);
    // Now the shown caption points to this block too: three pointers to one block, which the
    // destructor must delete once.
    b.SetPressed(true);
  }
  EXPECT_EQ(deaths, 1);
  {
    CDDCmdBtn b(1, 0, 0, 0, set.get());
    b.m_pNormalCaption = new CountedBlock(&deaths);
    b.m_pPressedCaption = new CountedBlock(&deaths);
  }
  // One from the first scope and two from this one: the caption not shown is deleted as well.
  EXPECT_EQ(deaths, 3);
}

TEST(DDCmdBtnTest, RolloverListRemovesByPointer) {
  std::unique_ptr<CDDImageSet> set(MakeSet(1, 1, 3, 4, 4));
  CDDRolloverCmdBtn a(1, 0, 0, 0, set.get(), false, CPoint2i(0, 0));
  CDDRolloverCmdBtn b(2, 0, 0, 0, set.get(), false, CPoint2i(0, 0));
  CDDRolloverCmdBtnList list;
  // The buttons live on the stack, so the list must hold bare pointers and delete nothing.
  list.Add(&a);
  list.Add(&b);
  EXPECT_TRUE(list.Contains(&a));
  list.Remove(&a);
  EXPECT_FALSE(list.Contains(&a));
  EXPECT_EQ(list.GetCount(), 1);
}
