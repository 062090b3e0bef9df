/*
 * Tests the story dialog that shows a long text part by part, and the queue that holds waiting
 * dialogs. In the story dialog a mouse release moves to the next part or, after the last one, asks
 * to close, while Action drives the animated marker. The expected parts come from the same
 * splitting function with the same font and size, so the tests check the paging and not where the
 * text is cut. The queue test shows that the list keeps order without owning its dialogs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/DDDialogList.h"
#include "dialogs/DDDlgWithContinuedText.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/strings/MyWideString.h"

namespace {

// Resolves to "What shall become of this general?", the text that the tests split and compare.
constexpr const char* kCapturedTag = "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION";

class ContinuedTextTest : public DialogTest {
 protected:
  // The text rectangle is given in screen coordinates, whereas the marker and the extra picture
  // are placed relative to the dialog at (100, 50). The 15 is the number of marker columns.
  std::unique_ptr<CDDDlgWithContinuedText> Story(CRect2i rcText, const char* pszExtra = "",
                                                 CPoint2i ptExtra = CPoint2i()) {
    const std::string bkgnd = FILE_GetFileName(3724);
    const std::string anim = FILE_AddVariantFolder("images\\cmn\\cmn_icon_JobType.bmp");
    return std::make_unique<CDDDlgWithContinuedText>(CPoint2i(100, 50), bkgnd.c_str(), kCapturedTag, rcText,
                                                     anim.c_str(), CPoint2i(500, 350), 1, 15,
                                                     pszExtra, ptExtra, 1, 1);
  }
};

}  // namespace

TEST_F(ContinuedTextTest, EachReleaseShowsTheNextPartAndTheLastCloses) {
  // One line of 70 pixels: the question needs several parts.
  const CRect2i rc(150, 100, 220, 112);
  std::vector<std::u16string> parts;
  {
    CMyWideStringList list;
    // 70 and 12 are the width and height of rc, and must be changed along with it or the expected
    // parts no longer match the dialog's.
    GAME_SplitTextIntoPages(u"What shall become of this general?", FindOrLoadFont(g_FontManager, 0),
                            70, 12, list);
    while (list.GetCount()) parts.push_back(list.PopFront().GetString());
  }
  // At least three parts are needed for a middle one, where a release must neither close the
  // dialog nor stay on the same text.
  ASSERT_GE(parts.size(), 3u);
  auto d = Story(rc);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 75);
  const CTextBlockState text = d->GetTextBlockState(0);
  EXPECT_EQ(CPoint2i(text.nX, text.nY), CPoint2i(150, 100)) << "the rectangle is on the screen";
  EXPECT_EQ(d->m_pText->m_nWidth, 70);
  EXPECT_EQ(d->m_pText->m_nHeight, 12);
  EXPECT_EQ(d->m_pText->m_nZ, 2);
  // One release per part: with three parts, the first two releases turn the page and the third
  // closes. The check before each release shows that neither Esc nor the press alone does
  // anything.
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(d->GetTextBlockState(0).strText, parts[i]) << i;
    Send(*d, plat::WM_KEYDOWN, 27, 0);
    Send(*d, plat::WM_LBUTTONDOWN, 0, At({5, 5}));
    EXPECT_FALSE(d->IsCloseRequested());
    Up(*d, {5, 5});
  }
  EXPECT_TRUE(d->IsCloseRequested()) << "the release after the last part";

  // A text that fits: the first release closes.
  auto e = Story(CRect2i(150, 100, 750, 300));
  EXPECT_EQ(e->GetTextBlockState(0).strText, u"What shall become of this general?");
  Up(*e, {5, 5});
  EXPECT_TRUE(e->IsCloseRequested());
}

TEST_F(ContinuedTextTest, TheMarkerCyclesAndTheSecondPicture) {
  auto d = Story(CRect2i(150, 100, 750, 300));
  EXPECT_EQ(d->GetSpriteState(0).nZ, 3);
  EXPECT_FALSE(d->GetSpriteState(1).bExists) << "no path and no position: no second picture";
  std::vector<int> columns;
  // The marker starts at column 0 and advances one column per Action, so after n steps it stands
  // at n modulo 15: step 14 gives 14, step 15 gives 0 and step 16 gives 1.
  for (int i = 0; i < 16; ++i) {
    d->Action();
    columns.push_back(d->GetSpriteState(0).nColumn);
  }
  EXPECT_EQ(columns.front(), 1);
  EXPECT_EQ(columns[13], 14);
  EXPECT_EQ(columns[14], 0) << "wraps after the last of 15 columns";
  EXPECT_EQ(columns[15], 1);

  auto e = Story(CRect2i(150, 100, 750, 300), "", CPoint2i(10, 10));
  EXPECT_TRUE(e->GetSpriteState(1).bExists) << "a set position makes the sprite (blank)";
  const std::string stamp = FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp");
  // Drops what the dialogs above have logged, so the next check sees the stamp picture's messages
  // alone.
  NewLog();
  auto f = Story(CRect2i(150, 100, 750, 300), stamp.c_str(), CPoint2i(20, 30));
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(f->GetSpriteState(1).nX, 120);
  EXPECT_EQ(f->GetSpriteState(1).nZ, 1);

  // Paths that do not fit their 260 bytes are cut, not written past the buffer.
  const std::string longPath(400, 'x');
  CDDDlgWithContinuedText g({0, 0}, longPath.c_str(), kCapturedTag, CRect2i(0, 0, 100, 100),
                            longPath.c_str(), {0, 0}, 1, 1, longPath.c_str(), {0, 0}, 1, 1);
  // One of the 260 bytes is the closing zero, which leaves 259 of the 400 characters.
  EXPECT_EQ(std::string(g.m_szBackground).size(), 259u);
  EXPECT_EQ(std::string(g.m_szExtraImage).size(), 259u);
}

TEST(DialogListTest, DialogsComeOutInTheOrderQueuedAndStayTheOwners) {
  // Declared outside the inner block so that they outlive the list and can be read after it is
  // destroyed.
  CDDDialog a({0, 0}, 3, false), b({0, 0}, 3, false), c({0, 0}, 3, false);
  {
    CDDDialogList list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    // Taking from an empty list gives null and leaves the list usable.
    EXPECT_EQ(list.PopFront(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(list.AddTail(&a));
    list.AddTail(&b);
    list.AddTail(&c);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetFirst(), &a);
    EXPECT_EQ(list.PopFront(), &a);
    EXPECT_EQ(list.PopFront(), &b);
    EXPECT_EQ(list.GetCount(), 1);
    // A dialog that has been taken out may be queued again and goes to the end.
    list.AddTail(&a);
  }  // destroyed with c and a queued: the dialogs themselves stay
  EXPECT_EQ(c.m_nType, 3);
  EXPECT_EQ(a.m_nType, 3);
}
