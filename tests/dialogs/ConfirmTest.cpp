/*
 * Exercises the yes/no question dialog and the formation save prompt by building them on the
 * sample files, sending them key and mouse messages, and reading back sprites, captions, the close
 * request and m_bYes. The fixture's Question() supplies a standard dialog at (213, 171), so
 * expected screen positions are that corner plus the offset handed to the constructor. Owner takes
 * the parent's part where a dialog is nested. A variant is set before the dialog that depends on
 * it is built, and every answer is tried on a dialog that has not been answered before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgSaveTaticForm.h"
#include "dialogs/DialogParts.h"

namespace {

constexpr const char* kDeleteTag = "LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT";

class ConfirmTest : public DialogTest {
 protected:
  // The save dialogs' delete question: first form, roll-over buttons.
  CDDDlgConfirm* Question(uint32_t dwStyle, CPoint2i ptText = {65, 27}, int32_t nCaption = -1,
                          int32_t nPressedCaption = -1) {
    // The paths are looked up at each call rather than kept, so they follow the variant that is
    // set at that moment.
    const std::string bkgnd = FILE_GetFileName(3457);
    const std::string ok = FILE_GetFileName(215);
    const std::string cancel = FILE_GetFileName(216);
    // The constructor takes the pressed caption before the normal one, the reverse of this
    // helper's own parameters. Swapping them would make the button show "OK" at rest in the
    // indexed caption test.
    return new CDDDlgConfirm({213, 171}, bkgnd.c_str(), ok.c_str(), cancel.c_str(), ptText,
                             {333, 298}, {433, 298}, s_pManager->FindByTag(kDeleteTag),
                             nPressedCaption, nCaption, -1, -1, dwStyle, true);
  }
};

// A dialog that records which child closed and what it answered.
struct Owner : CDDDialog {
  Owner() : CDDDialog(CPoint2i(0, 0), 99, false) {}
  // The answer is copied out here because the child is gone once the owner's Action() returns; a
  // test can look at these lists afterwards but not at the child.
  int HandleDialogClosing(CDDDialog* pChild) override {
    closed.push_back(pChild->m_nType);
    // The type check guards the cast: m_bYes belongs to CDDDlgConfirm, and a child of another type
    // must not be read as one.
    if (pChild->m_nType == DIALOG_TYPE_CONFIRM)
      answers.push_back(static_cast<CDDDlgConfirm*>(pChild)->m_bYes);
    ids.push_back(pChild->m_nID);
    return 0;
  }
  std::vector<int> closed;
  std::vector<bool> answers;
  std::vector<int> ids;
};

}  // namespace

TEST_F(ConfirmTest, BuildsTheQuestionFromTheSampleSetAndAnswersWithYAndN) {
  // Style 0x603 carries the yes bit 0x200 and the no bit 0x400. The text point differs from the
  // helper's default, so the size and position checks below show that it is really used.
  std::unique_ptr<CDDDlgConfirm> d(Question(0x603, {40, 60}));
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 2);
  EXPECT_EQ(d->m_nID, -1);
  EXPECT_FALSE(d->m_bFullScreen);
  // 640 x 340 background, message at (40, 60): it ends 125 short of both edges.
  const CTextBlock* pMessage = d->GetTextBlock(8);
  ASSERT_NE(pMessage, nullptr);
  // 640 - 40 - 125 = 475 across, and 340 - 60 - 125 = 155 down.
  EXPECT_EQ(pMessage->m_nWidth, 475);
  EXPECT_EQ(pMessage->m_nHeight, 155);
  EXPECT_EQ(d->GetTextBlockState(8).strText, u"Delete this saved game?");
  // Text blocks hold screen coordinates: 213 + 40 = 253 and 171 + 60 = 231.
  EXPECT_EQ(CPoint2i(pMessage->m_nX, pMessage->m_nY), CPoint2i(253, 231));
  EXPECT_EQ(d->GetSpriteState(0).nX, 213 + 333);
  EXPECT_EQ(d->GetSpriteState(1).nY, 171 + 298);
  EXPECT_EQ(d->GetSpriteState(6).nX, 213 + 30) << "the stamp of the Brask variant";
  EXPECT_EQ(CaptionOf(*d, 0), u"Yes");
  EXPECT_EQ(CaptionOf(*d, 1), u"No");

  struct {
    int ch;
    bool closes;
    bool yes;
  } keys[] = {{'x', false, false},
              {'Y', true, true},
              {'y', true, true},
              {'N', true, false},
              {'n', true, false}};
  for (const auto& k : keys) {
    std::unique_ptr<CDDDlgConfirm> q(Question(0x603));
    // Starts from the opposite answer, so a key that closes the dialog without writing m_bYes
    // fails the check below.
    q->m_bYes = !k.yes;
    Send(*q, plat::WM_KEYDOWN, 27, 0);  // Esc does nothing here
    EXPECT_FALSE(q->IsCloseRequested());
    Send(*q, plat::WM_CHAR, k.ch, 0);
    EXPECT_EQ(q->IsCloseRequested(), k.closes) << static_cast<char>(k.ch);
    if (k.closes) {
      EXPECT_EQ(q->m_bYes, k.yes) << static_cast<char>(k.ch);
    }
    // The keys must leave the flags of the extra buttons alone, or a derived dialog would take a
    // typed answer for one of its own buttons.
    EXPECT_FALSE(q->m_bButton2Pressed || q->m_bButton3Pressed || q->m_bButton4Pressed ||
                 q->m_bButton5Pressed);
  }
}

TEST_F(ConfirmTest, ButtonsAnswerOnlyWhenReleasedOnThePressedButton) {
  std::unique_ptr<CDDDlgConfirm> d(Question(0x603));
  const CPoint2i yes = Centre(*d, 0), no = Centre(*d, 1);
  Down(*d, yes);
  // A roll-over button has three cells and shows column 2 while pressed; a plain one has two and
  // shows column 1.
  EXPECT_EQ(d->GetSpriteState(0).nColumn, 2) << "pressed";
  Up(*d, CPoint2i(yes.m_nX, yes.m_nY + 100));
  EXPECT_FALSE(d->IsCloseRequested());
  EXPECT_EQ(d->GetSpriteState(0).nColumn, 0) << "released off the button";
  // The two buttons start 100 apart, at 333 and 433, so this release lands on a live button. It
  // still must not count, since the press began elsewhere.
  Down(*d, yes);
  Up(*d, no);
  EXPECT_FALSE(d->IsCloseRequested()) << "released on the other button";
  EXPECT_EQ(d->GetSpriteState(0).nColumn, 0);
  Down(*d, yes);
  Up(*d, yes);
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);

  std::unique_ptr<CDDDlgConfirm> e(Question(0x603));
  e->m_bYes = true;
  // The point was measured on the first dialog; it holds here because both come from the same
  // Question() arguments.
  Down(*e, no);
  Up(*e, no);
  EXPECT_TRUE(e->IsCloseRequested());
  EXPECT_FALSE(e->m_bYes);

  // A single ok button.
  std::unique_ptr<CDDDlgConfirm> ok(Question(0x801));
  // Style 0x801 has the ok bit 0x800 but neither no nor cancel, so the second button is not
  // created at all. The single button still answers yes.
  EXPECT_EQ(ok->GetSprite(1), nullptr);
  EXPECT_EQ(CaptionOf(*ok, 0), u"OK");
  Down(*ok, Centre(*ok, 0));
  Up(*ok, Centre(*ok, 0));
  EXPECT_TRUE(ok->IsCloseRequested());
  EXPECT_TRUE(ok->m_bYes);
}

// The style bits seen here are 0x200 yes, 0x400 no, 0x800 ok and 0x1000 cancel. Yes and ok compete
// for button 0, no and cancel for button 1. For example 0xA03 holds 0x800 and 0x200, and button 0
// takes the yes label.
TEST_F(ConfirmTest, LabelsByStyleAndVariant) {
  struct {
    uint32_t style;
    const char16_t* tag1;
    const char16_t* tag2;
  } cases[] = {
      {0x603, u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES", u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO"},
      {0xA03, u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES", u"<none>"},  // yes wins over ok
      {0x1803, u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK",
       u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL"},
      {0x1403, u"<none>", u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO"},  // no wins over cancel
      {0x3, u"<none>", u"<none>"},
  };
  auto tagOf = [](const CDDDialog& d, int id) -> std::u16string {
    const CDDSprite* p = d.GetSprite(id);
    return p && p->m_pCaption ? std::u16string(p->m_pCaption->GetTag()) : u"<none>";
  };
  for (const auto& c : cases) {
    std::unique_ptr<CDDDlgConfirm> d(Question(c.style));
    EXPECT_EQ(tagOf(*d, 0), c.tag1) << std::hex << c.style;
    EXPECT_EQ(tagOf(*d, 1), c.tag2) << std::hex << c.style;
  }
  // Per variant: the label keys, the button cells and the stamp.
  for (EGameVariant v : kAllVariants) {
    SetVariant(v);
    std::unique_ptr<CDDDlgConfirm> d(Question(0x1803));
    const bool ulvo = v == EGameVariant::Ulvo;
    // One condition serves two checks: the variants with a stamp are also those whose buttons have
    // three cells. The others get two cells although Question() asks for roll-over buttons.
    const bool stamped =
        v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
    EXPECT_EQ(tagOf(*d, 1), ulvo ? u"LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL"
                                 : u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL")
        << VariantName(v);
    EXPECT_EQ(tagOf(*d, 0), ulvo ? u"LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK"
                                 : u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK");
    ASSERT_NE(d->GetImageSet(0), nullptr);
    EXPECT_EQ(d->GetImageSet(0)->m_nCols, stamped ? 3 : 2) << VariantName(v);
    EXPECT_EQ(d->GetSpriteState(6).bExists, stamped) << VariantName(v);
  }
}

// The sample's labels stand in the middle of their buttons: the columns that the word changes
// leave as much of the button on its left as on its right (the word's own shape may tip it by a
// pixel or two), in both label sets.
TEST_F(ConfirmTest, TheLabelWordsStandInTheMiddleOfTheirButtons) {
  // The screen must hold the whole dialog, which ends at 213 + 640 = 853 and 171 + 340 = 511.
  // Pixels() clips to the buffer, and a clipped row would upset the column arithmetic below.
  BufferRenderer screen(1024, 768);
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo}) {
    SetVariant(v);
    // Has to follow SetVariant(), because the pictures go to the folder of the variant that is
    // running.
    WriteVariantPictures();
    for (uint32_t style : {0x603u, 0x1803u}) {
      std::unique_ptr<CDDDlgConfirm> d(Question(style));
      for (int32_t id : {0, 1}) {
        CDDSprite* pButton = d->GetSprite(id);
        ASSERT_TRUE(pButton && pButton->m_pCaption);
        const CRect2i rc(pButton->m_nX, pButton->m_nY, pButton->m_nX + pButton->m_nWidth,
                         pButton->m_nY + pButton->m_nHeight);
        screen.Compose(*d);
        const std::vector<uint32_t> with = screen.Pixels(rc);
        CTextBlock* pCaption = pButton->m_pCaption;  // a button draws its caption with itself
        // Taking the caption off and composing again leaves the word as the sole difference
        // between the two pictures. The pointer is put back right after, so the button is whole
        // again for the rest of the test.
        pButton->m_pCaption = nullptr;
        screen.Compose(*d);
        pButton->m_pCaption = pCaption;
        const std::vector<uint32_t> without = screen.Pixels(rc);
        ASSERT_EQ(with.size(), without.size());
        // Both start outside the button on the wrong side, so that the first changed pixel sets
        // both. If nothing changed, left stays greater than right and the check below reports a
        // missing word.
        int left = rc.m_nRight, right = rc.m_nLeft - 1;
        for (size_t i = 0; i < with.size(); ++i) {
          if (with[i] == without[i]) continue;
          // Pixels come row by row, so the remainder by the button's width is the column within
          // the button.
          const int x = rc.m_nLeft + static_cast<int>(i % static_cast<size_t>(pButton->m_nWidth));
          left = std::min(left, x);
          right = std::max(right, x);
        }
        const std::string what = std::string(VariantName(v)) + " style " + std::to_string(style) +
                                 " button " + std::to_string(id);
        ASSERT_LE(left, right) << what << ": no word on the button";
        EXPECT_GE(left - rc.m_nLeft, 10) << what;
        // right is the last changed column itself, hence the extra 1. On a button covering columns
        // 0 to 99 with a word from 20 to 78, the margins are 20 and 100 - 1 - 78 = 21, which
        // passes.
        EXPECT_NEAR(left - rc.m_nLeft, rc.m_nRight - 1 - right, 2) << what;
      }
    }
  }
}

TEST_F(ConfirmTest, IndexedCaptionsTheSecondFormAndAMissingBackground) {
  const int32_t nNormal = s_pManager->FindByTag("LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES");
  const int32_t nPressed = s_pManager->FindByTag("LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK");
  // Style 0x3 has no label bits, so the captions can come from nothing but the two indices.
  std::unique_ptr<CDDDlgConfirm> d(Question(0x3, {65, 27}, nNormal, nPressed));
  EXPECT_EQ(CaptionOf(*d, 0), u"Yes");
  Down(*d, Centre(*d, 0));
  EXPECT_EQ(CaptionOf(*d, 0), u"OK") << "the pressed caption";
  // A release far from the button must bring back the normal caption as well as drop the press.
  Up(*d, CPoint2i(0, 0));
  EXPECT_EQ(CaptionOf(*d, 0), u"Yes");

  // Second form: message by tag on top, full screen as asked, no background -> template size.
  const std::string ok = FILE_GetFileName(215);
  // The last argument asks for plain buttons, which gives two cells even in Brask, where the first
  // form's roll-over buttons have three.
  CDDDlgConfirm e({0, 0}, "no\\such.bmp", ok.c_str(), ok.c_str(), {40, 60}, {10, 10}, {110, 10},
                  kDeleteTag, true, 0x603, false);
  EXPECT_NE(NewLog().find("Failed to create background from bitmap no\\such.bmp."),
            std::string::npos);
  EXPECT_TRUE(e.m_bFullScreen);
  const CTextBlock* pMessage = e.GetTextBlock(8);
  ASSERT_NE(pMessage, nullptr);
  EXPECT_EQ(pMessage->m_nZ, 32667);
  // Without a background there is no width to subtract margins from, so the message keeps the
  // width of its template.
  EXPECT_EQ(pMessage->m_nWidth, s_pManager->GetTextBlockByTag(kDeleteTag)->m_nWidth);
  EXPECT_EQ(e.GetImageSet(0)->m_nCols, 2) << "plain buttons have two cells";
  Down(e, Centre(e, 1));
  EXPECT_EQ(e.GetSpriteState(1).nColumn, 1);
  Up(e, Centre(e, 1));
  EXPECT_TRUE(e.IsCloseRequested());
  EXPECT_FALSE(e.m_bYes);
}

TEST_F(ConfirmTest, ButtonsTwoToFiveOfADerivedDialogAndTheOwnerReadsTheAnswer) {
  struct WithMore : CDDDlgConfirm {
    using CDDDlgConfirm::CDDDlgConfirm;
  };
  const std::string bkgnd = FILE_GetFileName(3457), ok = FILE_GetFileName(215);
  auto* d = new WithMore({0, 0}, bkgnd.c_str(), ok.c_str(), ok.c_str(), {65, 27}, {10, 10},
                         {110, 10}, -1, -1, -1, -1, -1, 0x3, false);
  // Button 4 is added after construction; a click on it must set its own flag and leave m_bYes
  // untouched.
  d->NewCmb3(ok.c_str(), 0, 4, 210, 10, 10, true);
  Down(*d, Centre(*d, 4));
  Up(*d, Centre(*d, 4));
  EXPECT_TRUE(d->m_bButton4Pressed);
  EXPECT_FALSE(d->m_bYes || d->m_bButton2Pressed || d->m_bButton3Pressed || d->m_bButton5Pressed);

  // As the nested child of a dialog: the child takes the keys; the owner reads it and deletes it.
  Owner owner;
  CDDDlgConfirm* q = Question(0x603);
  // Question() leaves the id at -1, so 77 in the owner's list proves that the id was read from
  // this child.
  q->m_nID = 77;
  owner.SetChildDialog(q);
  Send(owner, plat::WM_CHAR, 'y', 0);
  owner.Action();
  EXPECT_EQ(owner.GetChildDialog(), nullptr);
  EXPECT_EQ(owner.closed, std::vector<int>{2});
  EXPECT_EQ(owner.answers, std::vector<bool>{true});
  EXPECT_EQ(owner.ids, std::vector<int>{77});
  // d was never handed to an owner, unlike q, which must not be deleted or touched here.
  delete d;
}

TEST_F(ConfirmTest, FormationSavePrompt) {
  std::unique_ptr<CDDDlgSaveTaticForm> d(new CDDDlgSaveTaticForm({213, 171}));
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 1);
  EXPECT_EQ(d->GetTextBlockState(4).strText, u"Save this formation?");
  EXPECT_EQ(CaptionOf(*d, 0), u"OK");
  EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");
  EXPECT_EQ(d->GetSpriteState(0).nX, 213 + 323);
  EXPECT_EQ(d->GetSpriteState(0).nZ, 50);

  // Pressing yes and releasing on no answers nothing; both end released.
  Down(*d, Centre(*d, 0));
  Up(*d, Centre(*d, 1));
  EXPECT_FALSE(d->IsCloseRequested());
  EXPECT_EQ(d->GetSpriteState(0).nColumn, 0);
  EXPECT_EQ(d->GetSpriteState(1).nColumn, 0);
  Down(*d, Centre(*d, 1));
  Up(*d, Centre(*d, 1));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_FALSE(d->m_bYes);

  for (auto [ch, yes] : {std::pair{'y', true}, std::pair{'N', false}, std::pair{'Y', true}}) {
    CDDDlgSaveTaticForm e({0, 0});
    // Preset to the opposite answer, so the key has to write it. The 'q' sent first must leave the
    // dialog open.
    e.m_bYes = !yes;
    Send(e, plat::WM_CHAR, 'q', 0);
    EXPECT_FALSE(e.IsCloseRequested());
    Send(e, plat::WM_CHAR, ch, 0);
    EXPECT_TRUE(e.IsCloseRequested());
    EXPECT_EQ(e.m_bYes, yes) << ch;
  }

  // In Irda the prompt's first button moves from x offset 323 to 333, and neither button carries a
  // caption.
  SetVariant(EGameVariant::Irda);
  CDDDlgSaveTaticForm irda({213, 171});
  EXPECT_EQ(CPoint2i(irda.GetSpriteState(0).nX, irda.GetSpriteState(0).nY),
            CPoint2i(213 + 333, 171 + 298));
  EXPECT_EQ(CPoint2i(irda.GetSpriteState(1).nX, irda.GetSpriteState(1).nY),
            CPoint2i(213 + 433, 171 + 298));
  EXPECT_EQ(CaptionOf(irda, 0), u"<none>");
  EXPECT_EQ(CaptionOf(irda, 1), u"<none>");
  EXPECT_FALSE(static_cast<CDDCmdBtn*>(irda.GetSprite(0))->m_bRollover) << "plain buttons";
}
