/*
 * Builds the clickable image dialog through its different constructors and checks which messages
 * close it, which are passed to the owner, and where its pictures and texts land. Input goes in
 * through Send and Passes, and the results are read from the close request and from the state of
 * numbered sprites and text blocks. The variant is global, so a dialog takes on the variant set
 * before it is built. NewLog hands over the lines logged since its last call, which ties a load
 * error to the dialogs built in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/containers/IntList.h"
#include "foundation/strings/StringList.h"
#include "persons/Person.h"
#include "sampledata/SampleImages.h"

namespace {

// In the sample texts this key reads "Save this formation?", which the tests below compare word
// for word.
constexpr const char* kTag = "LOCALTEXT_Irda_TCTC_SAVE_TACTIC_FORM_QUESTION";
constexpr const char* kMonk = "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK";

class ClickableImageTest : public DialogTest {
 protected:
  // The corner at (100, 50) is what the inside and outside clicks below are measured from.
  std::unique_ptr<CDDDlgClickableImage> Notice(bool bStamp = false) {
    return std::make_unique<CDDDlgClickableImage>(3724, CPoint2i(100, 50), bStamp);
  }
  // A picture of 400 x 300 in the suite's folder.
  static std::string Picture400x300() {
    // Writes the file into the suite's folder but returns the bare name, which is what the
    // constructors are given.
    sampledata::Panel panel;
    panel.width = 400;
    panel.height = 300;
    panel.label = "PICTURE";
    const std::string path = Folder() + "/picture400.bmp";
    EXPECT_TRUE(sampledata::WritePanel(path.c_str(), panel));
    return "picture400.bmp";
  }
  static int32_t Index(const char* pszTag) { return s_pManager->FindByTag(pszTag); }
};

}  // namespace

TEST_F(ClickableImageTest, WhatClosesItByItsSettings) {
  // Defaults: a left click anywhere or Esc closes; a right click or another key does not.
  struct {
    UINT msg;
    WPARAM wp;
    CPoint2i pt;
    bool closes;
  } defaults[] = {
      {plat::WM_LBUTTONDOWN, 0, {5, 5}, true},     {plat::WM_KEYDOWN, 27, {0, 0}, true},
      {plat::WM_RBUTTONDOWN, 0, {150, 80}, false}, {plat::WM_KEYDOWN, 'A', {0, 0}, false},
      {plat::WM_LBUTTONUP, 0, {150, 80}, false},   {plat::WM_CHAR, 'x', {0, 0}, false},
  };
  for (const auto& c : defaults) {
    // A new dialog for each row, so a close request from one message cannot be mistaken for the
    // effect of the next.
    auto d = Notice();
    Send(*d, c.msg, c.wp, At(c.pt));
    EXPECT_EQ(d->IsCloseRequested(), c.closes) << c.msg << " " << c.wp;
  }
  EXPECT_FALSE(HasLoadError(NewLog()));

  // Clicks inside only: outside clicks and every other message go on to the owner.
  auto d = Notice();
  d->m_bClicksInsideOnly = true;
  d->m_bCloseOnRightClick = true;
  // The point (50, 40) lies left of and above the corner (100, 50), so the click belongs to the
  // owner.
  EXPECT_TRUE(Passes(*d, plat::WM_LBUTTONDOWN, {50, 40}));
  EXPECT_TRUE(Passes(*d, plat::WM_MOUSEMOVE, {150, 80}));
  EXPECT_TRUE(Passes(*d, plat::WM_KEYDOWN, {0, 0}));
  EXPECT_FALSE(d->IsCloseRequested());
  // The background is 812 wide and 341 high, so from (100, 50) the last pixel inside is (100 +
  // 811, 50 + 340) = (911, 390).
  EXPECT_FALSE(Passes(*d, plat::WM_RBUTTONDOWN, {911, 390})) << "the bottom-right corner is inside";
  EXPECT_TRUE(d->IsCloseRequested());

  // Inside clicks only close; any key; passing everything on.
  auto e = Notice();
  // Closing on a click anywhere is on by default and has to be turned off, or the outside click
  // would close the dialog too.
  e->m_bCloseOnClick = false;
  e->m_bCloseOnClickInside = true;
  // One pixel outside the corner, followed by the corner itself, which already counts as inside.
  Send(*e, plat::WM_LBUTTONDOWN, 0, At({99, 49}));
  EXPECT_FALSE(e->IsCloseRequested());
  Send(*e, plat::WM_LBUTTONDOWN, 0, At({100, 50}));
  EXPECT_TRUE(e->IsCloseRequested());
  auto f = Notice();
  f->m_bCloseOnAnyKey = true;
  Send(*f, plat::WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(f->IsCloseRequested());
  auto g = Notice();
  g->m_bPassMessagesOn = true;
  EXPECT_TRUE(Passes(*g, plat::WM_LBUTTONDOWN, {150, 80}));
  // Passing messages on takes precedence over the default keys: even Esc no longer closes.
  Send(*g, plat::WM_KEYDOWN, 27, 0);
  EXPECT_FALSE(g->IsCloseRequested());
}

TEST_F(ClickableImageTest, StampTextPositionsAndTheTagText) {
  for (EGameVariant v : kAllVariants) {
    SetVariant(v);
    // Sprite 6 is the stamp. It needs both the constructor's request and one of these three
    // variants.
    const bool stamped =
        v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
    EXPECT_EQ(Notice(true)->GetSpriteState(6).bExists, stamped) << VariantName(v);
    EXPECT_FALSE(Notice(false)->GetSpriteState(6).bExists) << VariantName(v);
  }
  SetVariant(EGameVariant::Brask);
  const std::string bkgnd = FILE_GetFileName(3724);
  CDDDlgClickableImage a({10, 20}, kTag, bkgnd.c_str(), {-1, -1}, true);
  EXPECT_EQ(a.m_nType, 3);
  EXPECT_TRUE(a.m_bFullScreen);
  // From x 10 a background 812 wide ends at 10 + 811 = 821.
  EXPECT_EQ(a.m_rect.m_nRight, 821) << "the layout loads the background";
  // A text position of (-1, -1) selects the default offset of 5 and 20 from the dialog's corner.
  EXPECT_EQ(a.GetTextBlockState(0).nX, 10 + 5);
  EXPECT_EQ(a.GetTextBlockState(0).nY, 20 + 20);
  EXPECT_EQ(a.GetTextBlockState(0).strText, u"Save this formation?");
  CDDDlgClickableImage b({10, 20}, kTag, bkgnd.c_str(), {-1, 7}, false);
  // The default applies when both coordinates are -1. With (-1, 7) the -1 is an ordinary offset,
  // which gives x 9 and y 27.
  EXPECT_EQ(b.GetTextBlockState(0).nX, 10 - 1);
  EXPECT_EQ(b.GetTextBlockState(0).nY, 20 + 7);
}

TEST_F(ClickableImageTest, ParagraphListsSkipUnreadableEntries) {
  CIntList list;
  // The entry in the middle cannot be read. It makes no block, yet the third entry keeps number 2
  // and is placed directly below the first, with no gap left for the missing one.
  for (int32_t n : {5332, -1, 5333}) list.AddTail(n);
  const std::string bkgnd = FILE_GetFileName(3724);
  CDDDlgClickableImage d(bkgnd.c_str(), {0, 0}, list, {30, 40});
  ASSERT_TRUE(d.GetTextBlockState(0).bExists);
  EXPECT_FALSE(d.GetTextBlockState(1).bExists);
  ASSERT_TRUE(d.GetTextBlockState(2).bExists);
  // A number without a text shows as '#' and the number.
  EXPECT_EQ(d.GetTextBlockState(0).strText, u"#5332");
  EXPECT_EQ(d.GetTextBlockState(2).nY,
            40 + GAME_GetTextSize(d.GetTextBlock(0), -1, true).m_nCY + 20);

  // The same rule for a list of keys, except that the paragraphs stand 10 apart and not 20.
  CStringList tags;
  tags.AddTail(kTag);
  tags.AddTail("");
  tags.AddTail("LOCALTEXT_Irda_BTTL_LOADING");
  CDDDlgClickableImage e(bkgnd.c_str(), {0, 0}, tags, {30, 40});
  EXPECT_EQ(e.GetTextBlockState(0).strText, u"Save this formation?");
  EXPECT_FALSE(e.GetTextBlockState(1).bExists);
  EXPECT_EQ(e.GetTextBlockState(2).nY,
            40 + GAME_GetTextSize(e.GetTextBlock(0), -1, true).m_nCY + 10);
}

TEST_F(ClickableImageTest, PicturesPeopleAndTheMainText) {
  const std::string picture = Picture400x300();
  const std::string bkgnd = FILE_GetFileName(3724);
  const std::string frame = FILE_AddVariantFolder("images\\cmn\\cmn_panel_JointAttack_Info.BMP");
  CDDDlgClickableImage g(frame.c_str(), bkgnd.c_str(), picture.c_str(), kTag, {0, 0}, {10, 10},
                         {20, 20}, {30, 30}, 5);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(g.m_pPictureSprite, g.GetSprite(8));
  EXPECT_EQ(g.GetSpriteState(8).nZ, 100);
  const CTextBlock* pText = g.GetTextBlock(0);
  ASSERT_NE(pText, nullptr);
  // The text block takes its size from the layout and not from the length of the text, and its z
  // of 32767 puts it far above the picture's 100.
  EXPECT_EQ(pText->m_nWidth, 345);
  EXPECT_EQ(pText->m_nHeight, 300);
  EXPECT_EQ(pText->m_nZ, 32767);
  EXPECT_EQ(g.m_nContext, 5);
  EXPECT_FALSE(g.GetSpriteState(6).bExists) << "no stamp on a framed picture";

  CPerson person;
  person.m_nID = 4;
  std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
  std::snprintf(person.m_szCommonName, sizeof person.m_szCommonName, "Lieutenant");
  person.m_strShortName = "Lieutenant";  // too long for the short form: the common name is used
  CDDDlgClickableImage medium(bkgnd.c_str(), {0, 0}, {40, 60}, &person, 0, kMonk, {-1, -1}, true,
                              true);
  // Taking the log here leaves the check at the end to the icon form alone.
  const std::string mediumLog = NewLog();
  EXPECT_FALSE(HasLoadError(mediumLog)) << mediumLog;
  ASSERT_TRUE(medium.GetSpriteState(0).bExists);
  EXPECT_EQ(medium.GetSpriteState(0).nZ, 60);
  EXPECT_EQ(medium.GetSprite(0)->m_nWidth, 128) << "the medium portrait";
  EXPECT_EQ(std::u16string(medium.GetSprite(0)->m_pCaption->GetText()), u"Lieutenant");
  EXPECT_TRUE(medium.m_bContext);
  // Block 1001 is the label below the main text, placed at that text's height plus 5.
  const CTextBlockState label = medium.GetTextBlockState(1001);
  ASSERT_TRUE(label.bExists);
  EXPECT_EQ(label.strText, u"Units lost:");
  EXPECT_EQ(label.nY, GAME_GetTextSize(medium.GetTextBlock(0), -1, true).m_nCY + 5);

  // The icon form: the person's portrait with its status icons.
  CDDDlgClickableImage icons(3724, {0, 0}, {40, 60}, &person, 0, Index(kTag), {-1, -1}, false,
                             false);
  EXPECT_TRUE(icons.GetSpriteState(0).bExists);
  EXPECT_NE(icons.GetImageSet(510), nullptr);
  EXPECT_EQ(icons.GetTextBlockState(0).strText, u"Save this formation?");
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
}

TEST_F(ClickableImageTest, TheListLayoutsStampEveryVariantInTheirMediumForm) {
  const std::string picture = Picture400x300();
  const std::string bkgnd = FILE_GetFileName(3724);
  CPerson person;
  CIntList list;
  list.AddTail(12);
  list.AddTail(13);
  for (EGameVariant v : kAllVariants) {
    SetVariant(v);
    const bool stamped =
        v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
    CDDDlgClickableImage k(bkgnd.c_str(), picture.c_str(), {0, 0}, list, {20, 20}, {30, 30}, {5, 5},
                           {-1, -1}, kTag, &person, 0, true, false);
    // Sprite 9 marks the medium form and is present in every variant, unlike sprite 6, which
    // follows the three variants above.
    EXPECT_TRUE(k.GetSpriteState(9).bExists) << VariantName(v);
    // The two list entries take blocks 0 and 1, so the main text is block 2.
    EXPECT_EQ(k.GetTextBlockState(2).strText, u"Save this formation?")
        << "the main text after the list";
    EXPECT_EQ(k.GetTextBlockState(0).bExists && k.GetTextBlock(0)->m_nZ == 100, true);
    // The same layout in its icon form, with the main text given by number and not by key.
    CDDDlgClickableImage l(bkgnd.c_str(), picture.c_str(), {0, 0}, list, {20, 20}, {30, 30}, {5, 5},
                           {-1, -1}, 15, &person, 0, false, false);
    EXPECT_FALSE(l.GetSpriteState(9).bExists) << VariantName(v);
    EXPECT_EQ(l.GetSpriteState(6).bExists, stamped) << VariantName(v);
    EXPECT_EQ(l.GetSpriteState(8).nZ, 1) << "the picture under the icons";
    ASSERT_TRUE(l.GetTextBlockState(2).bExists);
    EXPECT_EQ(l.GetTextBlock(2)->m_nHeight, 300);
  }
}
