/*
 * Checks the depth order, rectangles, flags and ownership of render objects, and the text blocks
 * and containers built on them. Small objects are built on the stack to check values, while heap
 * objects with counting destructors show who deletes what. The lists and the map delete what they
 * still hold, whereas an object taken out by a remove call belongs to the test again. A counter
 * therefore has to outlive the container whose objects write to it, and inner scopes end a list
 * before its count is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/scene/TextBlockMap.h"
#include "foundation/containers/Pt2iList.h"
#include "support/SceneFixtures.h"

// A block that counts its destruction, to see who deletes it.
using fixtures::CountedBlock;

namespace {

// The position arguments run z, y, x, in the order the depth comparison weighs them, so Obj(0, 20,
// 10, 1) sits at x 10, y 20.
CRenderObj Obj(int z, int y, int x, int id) {
  CRenderObj o;
  o.m_nZ = z;
  o.m_nY = y;
  o.m_nX = x;
  o.m_nID = id;
  return o;
}

// The comparison takes pointers to pointers, as a sort over an array of pointers passes them, so
// the addresses need named locals to point at.
int Compare(const CRenderObj& a, const CRenderObj& b) {
  const CRenderObj* pa = &a;
  const CRenderObj* pb = &b;
  return CompareRenderObjDepth(&pa, &pb);
}

}  // namespace

TEST(RenderObjTest, FreshAndResetValues) {
  CRenderObj o;
  EXPECT_EQ(o.m_dwFlags, 0u);
  EXPECT_EQ(o.m_nID, -1);
  EXPECT_EQ(o.m_fAlpha, 1.0f);
  EXPECT_FALSE(o.m_bZoomed);

  o = Obj(4, 5, 6, 7);
  o.m_dwFlags = RF_HIDDEN | RF_TRANSLUCENT;
  o.m_nWidth = 8;
  o.m_nHeight = 9;
  o.SetAlpha(0.25f);
  // This sets both the flag bit and the separate bool. Reset then zeroes the flags but keeps the
  // bool, so the two disagree afterwards.
  o.SetZoomed(true);
  o.Reset();
  EXPECT_EQ(o.m_dwFlags, 0u);
  EXPECT_EQ(o.m_nZ, 0);
  EXPECT_EQ(o.m_nX, 0);
  EXPECT_EQ(o.m_nY, 0);
  EXPECT_EQ(o.m_nID, -1);
  EXPECT_EQ(o.m_nWidth, 0);
  EXPECT_EQ(o.m_nHeight, 0);
  EXPECT_EQ(o.GetAlpha(), 1.0f);
  EXPECT_TRUE(o.m_bZoomed);  // Reset leaves the zoomed mark alone
}

TEST(RenderObjTest, ZoomedFlagFollowsSetZoomed) {
  CRenderObj o;
  // An unrelated bit is set first to show that switching zoom on and off touches just its own bit.
  o.m_dwFlags = RF_FIXED;
  o.SetZoomed(true);
  EXPECT_EQ(o.m_dwFlags, RF_FIXED | RF_ZOOMED);
  EXPECT_TRUE(o.m_bZoomed);
  o.SetZoomed(false);
  EXPECT_EQ(o.m_dwFlags, RF_FIXED);
  EXPECT_FALSE(o.m_bZoomed);
}

TEST(RenderObjTest, RectangleHasRightAndBottomOutside) {
  CRenderObj o = Obj(0, 20, 10, 1);
  o.m_nWidth = 5;
  o.m_nHeight = 7;
  // The rectangle starts with other sides, so the check fails if GetRect leaves one of them
  // unwritten. The returned reference is the caller's own object.
  CRect2i rc(1, 1, 1, 1);
  CRect2i& r = o.GetRect(rc);
  EXPECT_EQ(&r, &rc);
  EXPECT_TRUE(rc.SameSides(CRect2i(10, 20, 15, 27)));
  EXPECT_TRUE(o.GetBounds().SameSides(rc));
  // With x 10 and width 5 the right side is 15, so 14 is the last column inside; with y 20 and
  // height 7, row 26 is the last one.
  EXPECT_TRUE(rc.Contains({14, 26}));
  EXPECT_FALSE(rc.Contains({15, 26}));
}

TEST(RenderObjTest, DepthOrderSortsByZThenYThenXThenId) {
  std::vector<CRenderObj> objs = {Obj(5, 10, 0, 1), Obj(5, 3, 0, 2), Obj(2, 50, 0, 3)};
  std::vector<const CRenderObj*> arr;
  for (const auto& o : objs) arr.push_back(&o);
  // std::sort wants a strict "less than", so the three-way result is tested against zero. Id 3
  // comes first for z 2 despite its y of 50; the other two share z 5, and y 3 goes before y 10.
  std::sort(arr.begin(), arr.end(), [](const CRenderObj* a, const CRenderObj* b) {
    return CompareRenderObjDepth(&a, &b) < 0;
  });
  EXPECT_EQ(arr[0]->m_nID, 3);
  EXPECT_EQ(arr[1]->m_nID, 2);
  EXPECT_EQ(arr[2]->m_nID, 1);

  struct Case {
    CRenderObj a, b;
    int expected;
  } cases[] = {
      {Obj(1, 0, 0, 0), Obj(0, 99, 99, 99), 1},  // z decides before anything else
      {Obj(0, 5, 0, 0), Obj(0, 6, -9, 9), -1},   // then y
      {Obj(0, 5, 7, 0), Obj(0, 5, 3, 99), 1},    // then x
      {Obj(0, 5, 7, 2), Obj(0, 5, 7, 3), -1},    // then id
      {Obj(-3, 5, 7, 2), Obj(-3, 5, 7, 2), 0},   // all equal
      {Obj(-2, 0, 0, 0), Obj(-1, 0, 0, 0), -1},  // negative depths
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b), c.expected);
    // Swapping the arguments must flip the sign, or a sort could not rely on the order; for equal
    // objects both results are 0.
    EXPECT_EQ(Compare(c.b, c.a), -c.expected);
  }
}

TEST(RenderObjTest, PrimitivesCarryTheirKindFlag) {
  CRenderLine line;
  EXPECT_EQ(line.m_dwFlags, RF_LINE);
  EXPECT_EQ(line.m_ptStart, CPoint2i(0, 0));
  EXPECT_EQ(line.m_ptEnd, CPoint2i(0, 0));

  CRenderRect rect(CRect2i(1, 2, 3, 4));
  EXPECT_EQ(rect.m_dwFlags, RF_RECT);
  EXPECT_TRUE(rect.GetRect().SameSides(CRect2i(1, 2, 3, 4)));
  EXPECT_EQ(rect.m_nX, 0);  // position waits for the owner
  EXPECT_EQ(rect.m_nWidth, 0);

  CPt2iList pts;
  pts.AddTail({0, 0});
  pts.AddTail({10, 0});
  pts.AddTail({0, 10});
  CPolygon poly;
  poly.Set(pts, {1, 1});
  CRenderPoly rp(poly);
  EXPECT_EQ(rp.m_dwFlags, RF_POLY);
  poly.Clear();  // the render polygon holds its own copy
  ASSERT_EQ(rp.m_polygon.GetCount(), 3);
  // Points are kept relative to the reference point (1, 1), so (10, 0) becomes (9, -1).
  EXPECT_EQ(rp.m_polygon.GetRelativePoint(1), CPoint2i(9, -1));

  CTextBlock tb;
  EXPECT_EQ(tb.m_dwFlags, RF_TEXTBLOCK);
}

TEST(RenderObjTest, SetRectKeepsSidesAndNormalisesPositionAndSize) {
  // The braces matter: with parentheses this line would declare a function instead of an object.
  CRenderRect rect{CRect2i()};
  // Left 10 and right 2 are swapped, so x becomes the smaller side, 2, and the width 10 - 2 = 8;
  // likewise y is 8 and the height 32. The stored rectangle keeps the sides as given.
  rect.SetRect(10, 40, 2, 8);
  EXPECT_EQ(rect.m_nX, 2);
  EXPECT_EQ(rect.m_nWidth, 8);
  EXPECT_EQ(rect.m_nY, 8);
  EXPECT_EQ(rect.m_nHeight, 32);
  EXPECT_TRUE(rect.GetRect().SameSides(CRect2i(10, 40, 2, 8)));
  rect.SetRect(-5, 3, 5, 13);
  EXPECT_EQ(rect.m_nX, -5);
  EXPECT_EQ(rect.m_nWidth, 10);
  EXPECT_EQ(rect.m_nY, 3);
  EXPECT_EQ(rect.m_nHeight, 10);
}

TEST(RenderObjTest, PrimitiveListRemovesByIdAndPointerAndDeletesTheRest) {
  int deaths = 0;
  // Counts through a pointer because the count must be read after the object is gone. The virtual
  // destructor lets the list delete it as a base object.
  struct CountedLine : CRenderLine {
    CountedLine(int* p, int id) : m_p(p) { m_nID = id; }
    ~CountedLine() override { ++*m_p; }
    int* m_p;
  };
  CountedLine* a = new CountedLine(&deaths, 7);
  CountedLine* b = new CountedLine(&deaths, 7);
  CountedLine* c = new CountedLine(&deaths, 9);
  {
    CRenderObjList list;
    list.AddTail(a);
    list.AddTail(b);
    list.AddTail(c);
    EXPECT_EQ(list.RemoveByID(7), a);  // the first of that id
    EXPECT_EQ(list.RemoveByID(8), nullptr);
    EXPECT_TRUE(list.Remove(c));
    EXPECT_FALSE(list.Remove(c));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(deaths, 0);  // taking out never deletes
  }
  EXPECT_EQ(deaths, 1);  // the list deleted b
  delete a;
  delete c;
  EXPECT_EQ(deaths, 3);
}

TEST(TextBlockTest, NewBlockHasNoTextButAnEmptyString) {
  CTextBlock tb;
  ASSERT_NE(tb.GetText(), nullptr);
  EXPECT_EQ(std::u16string(tb.GetText()), u"");
  EXPECT_EQ(tb.GetTextLength(), 0);
  // HasText tells whether a text was set, not whether GetText returns a pointer; after
  // SetText(u"") it is true although the length is 0.
  EXPECT_FALSE(tb.HasText());
  EXPECT_EQ(tb.m_pszTag, nullptr);
  EXPECT_EQ(tb.m_nFontID, -1);
  EXPECT_EQ(tb.m_nAlignment, 0);
  EXPECT_EQ(tb.m_nID, -1);
}

TEST(TextBlockTest, SetTextCopiesAndAcceptsItsOwnText) {
  std::u16string src = u"Two\nlines";
  CTextBlock tb;
  tb.SetText(src.c_str());
  src[0] = u'X';
  EXPECT_EQ(std::u16string(tb.GetText()), u"Two\nlines");
  EXPECT_EQ(tb.GetTextLength(), 9);
  // The argument points into the buffer being replaced, so the new copy must be made before the
  // old buffer is released.
  tb.SetText(tb.GetText());  // its own text
  EXPECT_EQ(std::u16string(tb.GetText()), u"Two\nlines");
  tb.SetText(u"");
  EXPECT_TRUE(tb.HasText());
  EXPECT_EQ(tb.GetTextLength(), 0);
}

TEST(TextBlockTest, SetTextFromNarrowConvertsWindows1252) {
  CTextBlock tb;
  // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it tells the
  // two apart. Each byte here gives one UTF-16 unit, eight in all.
  tb.SetTextFromNarrow("Caf\xE9 \x80 5");
  EXPECT_EQ(std::u16string(tb.GetText()), u"Caf\u00E9 \u20AC 5");
  EXPECT_EQ(tb.GetTextLength(), 8);
}

TEST(TextBlockTest, CopyFromCopiesEverythingButAlphaAndZoomed) {
  CTextBlock src;
  src.SetText(u"Hello");
  src.SetTag(u"MENU_OK");
  src.m_nFontID = 4;
  src.m_nAlignment = TEXTALIGN_RIGHT;
  src.m_dwFlags = RF_TEXTBLOCK | RF_TRANSLUCENT | RF_HIDDEN;
  src.SetAlpha(0.5f);
  src.m_nX = 1;
  src.m_nY = 2;
  src.m_nZ = 3;
  src.m_nID = 4;
  src.m_nWidth = 300;
  src.m_nHeight = 40;
  // Comes after the assignment to m_dwFlags, which would otherwise wipe the zoomed bit.
  src.SetZoomed(true);

  CTextBlock dst;
  // A value other than 1 shows that CopyFrom resets the target's alpha rather than leaving it
  // alone.
  dst.SetAlpha(0.7f);
  dst.CopyFrom(src);
  EXPECT_EQ(std::u16string(dst.GetText()), u"Hello");
  EXPECT_EQ(std::u16string(dst.GetTag()), u"MENU_OK");
  EXPECT_NE(dst.m_pszText.get(), src.m_pszText.get());
  EXPECT_EQ(dst.m_nFontID, 4);
  EXPECT_EQ(dst.m_nAlignment, TEXTALIGN_RIGHT);
  EXPECT_EQ(dst.m_dwFlags, src.m_dwFlags);  // RF_TRANSLUCENT and RF_ZOOMED come along
  EXPECT_EQ(dst.GetAlpha(), 1.0f);          // but a copy is opaque
  EXPECT_FALSE(dst.m_bZoomed);
  EXPECT_EQ(dst.m_nX, 1);
  EXPECT_EQ(dst.m_nY, 2);
  EXPECT_EQ(dst.m_nZ, 3);
  EXPECT_EQ(dst.m_nID, 4);
  EXPECT_EQ(dst.m_nWidth, 300);
  EXPECT_EQ(dst.m_nHeight, 40);

  // A source without text or tag clears them.
  CTextBlock empty;
  dst.CopyFrom(empty);
  EXPECT_FALSE(dst.HasText());
  EXPECT_EQ(dst.m_pszTag, nullptr);
  EXPECT_EQ(dst.m_nFontID, -1);
  EXPECT_EQ(dst.m_dwFlags, RF_TEXTBLOCK);
}

TEST(TextBlockTest, ListDeletesItsBlocksAndAppendsPointers) {
  int deaths = 0;
  {
    CTextBlockList a;
    {
      CTextBlockList b;
      b.AddTail(new CountedBlock(&deaths, 1));
      b.AddTail(new CountedBlock(&deaths, 2));
      a.AddTail(new CountedBlock(&deaths, 0));
      a.Append(b);
      ASSERT_EQ(a.GetCount(), 3);
      EXPECT_EQ(a.m_lstBlocks.back(), b.m_lstBlocks.back());  // the same block, not a copy
      // Append shares the pointers, so without this both lists would delete blocks 1 and 2.
      b.m_lstBlocks.clear();                                  // handed over
    }
    EXPECT_EQ(deaths, 0);
    int id = 0;
    // Ids 0, 1, 2 in a row show that the appended blocks follow the existing one in their own
    // order.
    for (CTextBlock* p : a.m_lstBlocks) EXPECT_EQ(p->m_nID, id++);
  }
  EXPECT_EQ(deaths, 3);
}

TEST(TextBlockMapTest, AddFindRemoveAndClear) {
  int deaths = 0;
  CTextBlockMap map;
  auto* first = new CountedBlock(&deaths, 5);
  auto* second = new CountedBlock(&deaths, 5);
  auto* other = new CountedBlock(&deaths, 2);
  map.Add(first);
  map.Add(first);  // the same block again: kept
  EXPECT_EQ(deaths, 0);
  map.Add(second);  // another under the same id: the first is deleted
  EXPECT_EQ(deaths, 1);
  map.Add(other);
  EXPECT_EQ(map.GetCount(), 2);
  EXPECT_EQ(map.Find(5), second);
  EXPECT_EQ(map.m_mapBlocks.begin()->first, 2);  // ascending ids

  EXPECT_EQ(map.Remove(7), nullptr);
  EXPECT_EQ(map.GetCount(), 2);
  // Remove hands the block back without deleting it, so the count stays at 1 and the test must
  // keep the pointer.
  EXPECT_EQ(map.Remove(5), second);
  EXPECT_EQ(map.Find(5), nullptr);
  EXPECT_EQ(deaths, 1);

  // Passing false empties the map but leaves the blocks alive, which is why both can be added
  // again below. Clear(true) then deletes them, taking the count from 1 to 3.
  map.Clear(false);
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(deaths, 1);

  map.Add(other);
  map.Add(second);
  map.Clear(true);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(map.Find(2), nullptr);
}
