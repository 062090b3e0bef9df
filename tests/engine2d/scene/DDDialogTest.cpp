/*
 * Drives a dialog and checks how it builds sprites and image sets, shares its steps and messages
 * with a child dialog, and reacts to the mouse. HandleMessage stores the mouse point and handles
 * presses and releases at once, while rollovers and tooltips are worked out from the stored point
 * in the next Action, so a test sends a move and then calls Action. The order of calls between
 * parent and child is read from one shared log that recording dialogs write to. Time comes from a
 * test clock that stands still until it is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "support/SceneFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using fixtures::MakeSet;

namespace {

// A dialog kind that records what happens to it.
struct TestDialog : CDDDialog {
  TestDialog(std::vector<std::string>* pLog, const std::string& name, int type = 3)
      : CDDDialog(CPoint2i(0, 0), type, false), m_pLog(pLog), m_name(name) {}
  ~TestDialog() override { m_pLog->push_back(m_name + " deleted"); }
  // The cast holds because these tests attach nothing but TestDialog objects as children. The
  // child must still be alive here, since its name is read.
  int HandleDialogClosing(CDDDialog* pChild) override {
    m_pLog->push_back(m_name + " closing " + static_cast<TestDialog*>(pChild)->m_name);
    return 0;
  }
  // Returns m_nResult and drops the base result, so a distinct number in each dialog shows whose
  // result came out of Action.
  int SpecificAction() override {
    m_pLog->push_back(m_name + " step");
    CDDDialog::SpecificAction();
    return m_nResult;
  }
  // The base runs first, then its answer in *pbPass is overwritten with m_bPass. False means the
  // message is used up and the parent's handler does not run.
  int SpecificHandleMessage(plat::HWND hwnd, UINT msg, WPARAM wp, LPARAM lp,
                            bool* pbPass) override {
    CDDDialog::SpecificHandleMessage(hwnd, msg, wp, lp, pbPass);
    m_pLog->push_back(m_name + " message");
    *pbPass = m_bPass;
    return m_nResult;
  }
  std::vector<std::string>* m_pLog;
  std::string m_name;
  int m_nResult = 0;
  bool m_bPass = false;
};

// Packs a point as mouse messages carry it, x in the low word and y in the high word: At(3, 4)
// gives 0x00040003.
LPARAM At(int x, int y) { return plat::MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

class DDDialogTest : public LogFileTest {
 protected:
  void SetUp() override { plat::SetTestClock(1000); }
  void TearDown() override { plat::ReleaseTestClock(); }
  ScopedGameFlags m_flags;
  void Move(CDDDialog& d, int x, int y) {
    bool pass = false;
    d.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(x, y), &pass);
  }
  int Send(CDDDialog& d, UINT msg, int x, int y) {
    bool pass = false;
    return d.HandleMessage(nullptr, msg, 0, At(x, y), &pass);
  }
  std::vector<std::string> log;
};

}  // namespace

TEST_F(DDDialogTest, ConstructionAndPlacement) {
  CDDDialog d(CPoint2i(100, 50), 13, false);
  EXPECT_EQ(d.m_rect.ToString(), std::string("(l:100,t:50,r:100,b:50)"));
  EXPECT_EQ(d.m_nType, 13);
  EXPECT_TRUE(d.m_bBlocking);
  EXPECT_EQ(d.m_nTextIndex, -1);
  EXPECT_EQ(d.m_nOwnerID, -1);
  EXPECT_TRUE(d.m_ptMouse.IsUnset());
  EXPECT_STREQ(d.m_pszImageFolder, "images\\dialogs\\");
  CDDImageSet* set = MakeSet(1, 1, 1, 10, 10);
  d.m_listImageSets.m_lstSets.push_back(set);
  // The offset counts from the dialog's corner: (100, 50) + (10, 20) = (110, 70). Depth -1 takes
  // the depth from the y offset 20, not from the resulting position 70.
  CDDSprite* s = d.NewSprite2(set, 1, 10, 20, -1);
  EXPECT_EQ(s->GetPosition(), CPoint2i(110, 70));
  EXPECT_EQ(s->m_nZ, 20);
  CDDSprite* c = d.NewSprite2(s, set, 2, 1, 2, -1);  // offsets from the parent only
  EXPECT_EQ(c->GetPosition(), CPoint2i(111, 72));
  EXPECT_EQ(c->m_nZ, 22);
  EXPECT_EQ(d.NewSprite2(nullptr, set, 3, 0, 0, 0), nullptr);
  EXPECT_EQ(d.NewSprite2(s, nullptr, 3, 0, 0, 0), nullptr);
  EXPECT_EQ(d.NewCmb1(set, 4, 0, 5, -1)->GetPosition(), CPoint2i(100, 55));
  CDDRolloverCmdBtn* r = d.NewRolloverCmb1(set, 5, 1, 1, 7, true, {0, 0});
  EXPECT_EQ(r->GetPosition(), CPoint2i(101, 51));
  // The parent is hidden before the slave is made: the new button takes over that state and starts
  // hidden.
  s->SetVisible(false);
  CDDRolloverCmdBtn* slave = d.NewSlaveRolloverCmb(s, set, 6, 0, 0, 0, false, {0, 0});
  EXPECT_FALSE(d.GetSpriteState(6).bVisible);
  EXPECT_EQ(d.m_listRollovers.GetCount(), 2);
  EXPECT_EQ(d.GetSprite(6), slave);
  EXPECT_EQ(d.GetImageSet(1), set);

  // An owner value of -1 is stored as 0; the 5 passed in the next test is kept as it is.
  CDDDialog owned("", CPoint2i(0, 0), -1, 2, true);
  EXPECT_EQ(owned.m_nOwnerValue, 0);
  EXPECT_TRUE(owned.m_bFullScreen);
}

TEST_F(DDDialogTest, BackgroundAndImageSetsFromFiles) {
  ASSERT_TRUE(fixtures::WriteBmp("dlg.bmp", 60, 40));
  ASSERT_TRUE(fixtures::WriteBmp("btn.bmp", 90, 20));
  g_nLogThreshold = 99;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  CDDDialog d("dlg.bmp", CPoint2i(10, 20), 5, 3, false);
  ASSERT_NE(d.m_pBackground, nullptr);
  EXPECT_EQ(d.m_rect.ToString(), std::string("(l:10,t:20,r:70,b:60)"));
  EXPECT_EQ(d.m_nOwnerValue, 5);

  // Column count -1 leaves the choice to the game flags: three columns for the first three flags,
  // two for GAMEFLAG_ULVO or no flag at all.
  for (uint32_t flags : {GAMEFLAG_BRASK, GAMEFLAG_PEMRA, GAMEFLAG_OZUL, GAMEFLAG_ULVO, 0u}) {
    g_dwGameFlags = flags;
    CDDDialog e(CPoint2i(0, 0), 3, false);
    const int expected = (flags == GAMEFLAG_ULVO || flags == 0) ? 2 : 3;
    EXPECT_EQ(e.NewButtonImageSet("btn.bmp", 1, -1, false)->m_nCols, expected) << flags;
    EXPECT_EQ(
        e.NewRolloverCmb3("btn.bmp", 2, 1, 0, 0, 0, false, false, {0, 0})->m_pImageSet->m_nCols,
        expected);
    EXPECT_EQ(e.NewButtonImageSet("btn.bmp", 3, 5, false)->m_nCellWidth, 18);
  }
  // Asking twice for id 1 gives one set: whichever call runs second gets the existing set, and its
  // file name and column count have no effect.
  EXPECT_EQ(d.NewImageSet("btn.bmp", 1, 1, 3, true), d.NewImageSet("other.bmp", 1, 1, 1, false));
  // A missing file still gives a set, blank with cells 4 wide, so the caller gets no null; the
  // failure shows in the log.
  CDDImageSet* blank = d.NewImageSet("missing.bmp", 2, 1, 1, true);
  EXPECT_EQ(blank->m_nCellWidth, 4);
  EXPECT_EQ(blank->m_dwFlags, IMGSET_ALPHA);
  EXPECT_EQ(d.NewCmb3("btn.bmp", 4, 1, 0, 0, 0, false)->m_pImageSet->m_nCols, 2);
  CDDSprite* s = d.NewSprite3("btn.bmp", 5, 2, 2, 3, 1, 1, 0, false);
  EXPECT_EQ(s->m_nHeight, 10);
  EXPECT_EQ(s->GetPosition(), CPoint2i(11, 21));
  EXPECT_EQ(d.NewChildSprite3(s, "btn.bmp", 5, 3, 2, 3, 1, 1, 0, false)->GetPosition(),
            CPoint2i(12, 22));
  // A failed load leaves the dialog without the background it had before, so callers cannot count
  // on the old one.
  EXPECT_EQ(d.NewBackground("gone.bmp"), nullptr);
  EXPECT_EQ(d.m_pBackground, nullptr);
  const std::string text = Log();
  EXPECT_NE(text.find("Error in CDDDialog::NewImageSet - loading image missing.bmp failed\n"),
            std::string::npos);
  EXPECT_NE(text.find("Failed to create background from bitmap gone.bmp.\n"), std::string::npos);
}

TEST_F(DDDialogTest, BlockingChildStopsItsParentUntilItAsksToClose) {
  auto* parent = new TestDialog(&log, "parent");
  auto* child = new TestDialog(&log, "child");
  child->m_nResult = 7;
  EXPECT_EQ(parent->SetChildDialog(child), 0);
  EXPECT_EQ(parent->Action(), 7);  // the child's result; the parent's step does not run
  EXPECT_EQ(log, (std::vector<std::string>{"child step"}));
  log.clear();
  // The request is acted on after the child's step. Within one Action the child steps, is
  // announced to the parent and deleted, and then the parent's step runs, so the result changes
  // from 7 to 3.
  child->m_bCloseRequested = true;
  parent->m_nResult = 3;
  EXPECT_EQ(parent->Action(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"child step", "parent closing child", "child deleted",
                                           "parent step"}));
  EXPECT_EQ(parent->GetChildDialog(), nullptr);
  log.clear();
  delete parent;
  EXPECT_EQ(log, (std::vector<std::string>{"parent deleted"}));
}

TEST_F(DDDialogTest, NonBlockingChildRunsFirstAndNestedChildrenCloseInTurn) {
  TestDialog parent(&log, "parent");
  auto* child = new TestDialog(&log, "child");
  auto* grandchild = new TestDialog(&log, "grandchild");
  // The flag sits on the child and decides whether its parent steps. Left blocking, the child
  // would hold back the parent's step.
  child->m_bBlocking = false;
  parent.SetChildDialog(child);
  child->SetChildDialog(grandchild);
  grandchild->m_bBlocking = false;
  parent.Action();
  EXPECT_EQ(log, (std::vector<std::string>{"grandchild step", "child step", "parent step"}));
  log.clear();
  grandchild->m_bCloseRequested = true;
  parent.Action();
  EXPECT_EQ(log, (std::vector<std::string>{"grandchild step", "child closing grandchild",
                                           "grandchild deleted", "child step", "parent step"}));
  log.clear();
  // Setting another child while one is open drops the open one.
  parent.SetChildDialog(new TestDialog(&log, "other"));
  // No "closing" entry: a replaced child is deleted without a call to HandleDialogClosing.
  EXPECT_EQ(log, (std::vector<std::string>{"child deleted"}));
}

TEST_F(DDDialogTest, ChildSeesMessagesFirstAndMayConsumeThem) {
  TestDialog parent(&log, "parent");
  auto* child = new TestDialog(&log, "child");
  parent.SetChildDialog(child);
  child->m_nResult = 4;
  bool pass = true;
  EXPECT_EQ(parent.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(3, 4), &pass), 4);
  EXPECT_FALSE(pass);
  EXPECT_EQ(log, (std::vector<std::string>{"child message"}));
  // The parent's own handler did not run, yet its mouse point is set: HandleMessage stores the
  // point apart from SpecificHandleMessage, so an open child does not leave the parent with an old
  // position.
  EXPECT_EQ(parent.m_ptMouse, CPoint2i(3, 4));
  EXPECT_EQ(child->m_ptMouse, CPoint2i(3, 4));
  log.clear();
  child->m_bPass = true;
  parent.m_nResult = 9;
  EXPECT_EQ(parent.HandleMessage(nullptr, plat::WM_KEYDOWN, 0, 0, &pass), 9);
  EXPECT_EQ(log, (std::vector<std::string>{"child message", "parent message"}));
}

TEST_F(DDDialogTest, TooltipShowsAfterTheMouseRestsHalfASecond) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDImageSet* set = MakeSet(1, 1, 1, 10, 10);
  d.m_listImageSets.m_lstSets.push_back(set);
  CDDSprite* withTip = d.NewSprite2(set, 1, 0, 0, 0);
  d.NewSprite2(set, 2, 20, 0, 0);  // without tooltip
  CDDSprite* disabled = d.NewSprite2(set, 3, 40, 0, 0);
  CTextBlock tmpl;
  d.SetSpriteTooltip(withTip, &tmpl, 0, 700);
  d.SetSpriteTooltip(disabled, &tmpl, 0, 700);
  disabled->SetTooltipEnabled(false);
  CDDSprite* tip = withTip->GetTooltipSprite();
  EXPECT_EQ(tip->m_pImageSet->m_pImage->GetPixelColor(0, 0), 0u);
  EXPECT_EQ(tip->m_pImageSet->m_pImage->GetPixelColor(5, 5), 0x646464u);
  EXPECT_EQ(tip->GetPosition(), CPoint2i(0, 700));

  Move(d, 5, 5);
  d.Action();  // chosen at 1000
  EXPECT_EQ(d.GetPendingTooltip(), tip);
  EXPECT_FALSE(tip->IsVisible());
  // The wait counts from the Action that chose the tooltip: at 1499 it is one millisecond short,
  // at 1500 the full 500 have passed and it shows.
  plat::StepTestClock(499);
  d.Action();
  EXPECT_FALSE(tip->IsVisible());
  plat::StepTestClock(1);
  d.Action();
  EXPECT_TRUE(tip->IsVisible());
  d.BuildRenderList();
  EXPECT_EQ(d.GetRenderObj(d.GetRenderCount() - 1), tip);
  plat::StepTestClock(5000);
  d.Action();
  EXPECT_TRUE(tip->IsVisible());  // stays while the mouse rests

  Move(d, 25, 5);  // a sprite without tooltip: hidden at once
  d.Action();
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(d.GetPendingTooltip(), nullptr);

  Move(d, 45, 5);  // tooltip switched off: never shown
  d.Action();
  plat::StepTestClock(1000);
  d.Action();
  EXPECT_FALSE(disabled->GetTooltipSprite()->IsVisible());

  Move(d, 5, 5);
  d.Action();
  plat::StepTestClock(600);
  d.Action();
  EXPECT_TRUE(tip->IsVisible());
  withTip->SetTooltipEnabled(false);  // switched off while shown: hidden
  d.Action();
  EXPECT_FALSE(tip->IsVisible());
  withTip->SetTooltipEnabled(true);
  // This Action chooses the tooltip again and starts a new wait. Without it, the Action after the
  // step would be the first to choose it and nothing would show yet.
  d.Action();
  plat::StepTestClock(500);
  d.Action();
  EXPECT_TRUE(tip->IsVisible());
  Move(d, 500, 500);  // nothing under the mouse
  d.Action();
  EXPECT_FALSE(tip->IsVisible());
}

TEST_F(DDDialogTest, TooltipTimingSurvivesTheClockWrapping) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDImageSet* set = MakeSet(1, 1, 1, 10, 10);
  d.m_listImageSets.m_lstSets.push_back(set);
  CDDSprite* s = d.NewSprite2(set, 1, 0, 0, 0);
  CTextBlock tmpl;
  d.SetSpriteTooltip(s, &tmpl, 0, 0);
  plat::SetTestClock(0xFFFFFF00u);
  Move(d, 1, 1);
  d.Action();
  // The clock goes from 0xFFFFFF00 to 0x100. Unsigned subtraction still gives 0x200 = 512, over
  // the 500 needed, although the new time is the smaller number.
  plat::StepTestClock(0x200);  // past the wrap, 512 ms later
  d.Action();
  EXPECT_TRUE(s->GetTooltipSprite()->IsVisible());
}

TEST_F(DDDialogTest, RolloverButtonsFollowTheMouse) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDImageSet* set = MakeSet(1, 1, 3, 10, 10);
  d.m_listImageSets.m_lstSets.push_back(set);
  CDDRolloverCmdBtn* b = d.NewRolloverCmb1(set, 1, 0, 0, 0, false, {0, 0});
  CDDRolloverCmdBtn* sticky = d.NewRolloverCmb1(set, 2, 20, 0, 0, true, {0, 0});
  CDDRolloverCmdBtn* off = d.NewRolloverCmb1(set, 3, 40, 0, 0, false, {0, 0});
  off->SetDisabled(true, 0.5f);

  // No mouse message has come yet, so the stored point is unset and no button rolls over. A point
  // of (0, 0) would lie on b.
  d.Action();
  EXPECT_EQ(b->GetColumn(), 0);
  Move(d, 5, 5);
  d.Action();
  EXPECT_EQ(d.GetSpriteState(1).nColumn, 1);
  Send(d, plat::WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(b->GetColumn(), 2);
  d.Action();  // pressed: not rolled back
  EXPECT_EQ(b->GetColumn(), 2);
  // The release puts the button back to column 0, not 1, though the mouse is still over it.
  Send(d, plat::WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(b->GetColumn(), 0);
  EXPECT_TRUE(d.WasClicked());
  Send(d, plat::WM_LBUTTONDOWN, 100, 100);
  EXPECT_FALSE(d.WasClicked());  // cleared at each press

  Move(d, 25, 5);
  d.Action();
  EXPECT_EQ(b->GetColumn(), 0);  // mouse away
  Send(d, plat::WM_LBUTTONDOWN, 25, 5);
  Send(d, plat::WM_LBUTTONUP, 25, 5);
  EXPECT_EQ(sticky->GetColumn(), 2);  // stays pressed
  Move(d, 45, 5);
  d.Action();
  Send(d, plat::WM_LBUTTONDOWN, 45, 5);
  EXPECT_EQ(off->GetColumn(), 0);  // disabled: neither rolls over nor presses
}

TEST_F(DDDialogTest, ReleaseOverANonClickTargetIsNoClick) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDImageSet* set = MakeSet(1, 1, 1, 10, 10);
  d.m_listImageSets.m_lstSets.push_back(set);
  CDDSprite* panel = d.NewSprite2(set, 1, 0, 0, 0);
  panel->m_bNotClickTarget = true;
  Send(d, plat::WM_LBUTTONUP, 5, 5);
  EXPECT_FALSE(d.WasClicked());
  Send(d, plat::WM_LBUTTONUP, 50, 5);
  EXPECT_FALSE(d.WasClicked());
  // A child is hit wherever its parent is (through the parent), and it lies on top.
  CDDSprite* child = d.NewSprite2(panel, set, 2, 20, 0, 5);
  // The child covers x 20 to 29 and not this point, but the panel does, and the child's depth 5
  // beats the panel's 0. The hit is therefore the child, which is a click target.
  Send(d, plat::WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(d.WasClicked());
  child->m_bNotClickTarget = true;
  // The press clears the click left by the release above, so the check judges the next release
  // alone.
  Send(d, plat::WM_LBUTTONDOWN, 5, 5);
  Send(d, plat::WM_LBUTTONUP, 5, 5);
  EXPECT_FALSE(d.WasClicked());
}

TEST_F(DDDialogTest, HitTestAndRenderListPickTheTopMost) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDImageSet* set = MakeSet(1, 1, 1, 20, 20);
  d.m_listImageSets.m_lstSets.push_back(set);
  d.NewSprite2(set, 1, 0, 0, 9);
  d.NewSprite2(set, 2, 5, 5, 4);
  EXPECT_EQ(d.GetSpriteAtPoint({10, 10}, false, false, false)->m_nID, 1);
  d.GetSprite(1)->SetVisible(false);
  EXPECT_EQ(d.GetSpriteAtPoint({10, 10}, false, false, false)->m_nID, 2);
  auto* text = new CTextBlock;
  text->m_nID = 5;
  text->m_nZ = 3;
  d.m_mapTextBlocks.Add(text);
  text->SetText(u"Yes");
  d.BuildRenderList();
  // The hidden sprite 1 is left out. The list runs from low to high depth, so the text at 3 comes
  // before sprite 2 at 4.
  ASSERT_EQ(d.GetRenderCount(), 2);
  EXPECT_EQ(d.GetRenderObj(0), text);
  const CTextBlockState st = d.GetTextBlockState(5);
  EXPECT_TRUE(st.bExists);
  EXPECT_FALSE(st.bHidden);
  EXPECT_EQ(st.strText, u"Yes");
  EXPECT_FALSE(d.GetTextBlockState(6).bExists);
}

TEST_F(DDDialogTest, NameIndicesAndTextKeys) {
  CDDDialog d(CPoint2i(0, 0), 3, false);
  EXPECT_EQ(d.GetNameIndex("a"), 0);
  EXPECT_EQ(d.GetNameIndex("b"), 1);
  EXPECT_EQ(d.GetNameIndex("a"), 0);
  EXPECT_EQ(d.GetNameIndex("c"), 2);

  EXPECT_FALSE(d.HasTextKey("CMN_OK", 0));  // no text manager
  CLocalTextManager manager(10);
  CStrToIntMap defs;
  // The same key stands under three prefixes with different numbers. HasTextKey is true when the
  // number it looks up equals m_nTextIndex, so the index that matches tells which prefix was used.
  defs.SetAt("LOCALTEXT_STD_CMN_OK", 4);
  defs.SetAt("LOCALTEXT_Irda_CMN_OK", 5);
  defs.SetAt("LOCALTEXT_CMN_OK", 6);
  manager.SetTextDefsMap(&defs);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  g_dwGameFlags = GAMEFLAG_BRASK;
  d.m_nTextIndex = 4;
  EXPECT_TRUE(d.HasTextKey("CMN_OK", 0));
  // Without a flag, the lookup moves from the STD entry, 4, to the Irda entry, 5.
  g_dwGameFlags = 0;
  EXPECT_FALSE(d.HasTextKey("CMN_OK", 0));
  d.m_nTextIndex = 5;
  EXPECT_TRUE(d.HasTextKey("CMN_OK", 0));
  d.m_nTextIndex = 6;
  EXPECT_TRUE(d.HasTextKey("CMN_OK", 1));
}
