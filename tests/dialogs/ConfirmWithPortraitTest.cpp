/*
 * Checks the confirmation dialog that shows a person, in its three layouts: person with cost,
 * picture, and item with messenger target. Court supplies a small campaign whose family links
 * decide which icon appears, and WithCost() builds the first layout from it. Tests change a person
 * or the variant first and build the dialog afterwards, then read sprites and text blocks by id.
 * Expected positions are sums of the dialog's corner, the portrait's or text's offset and a fixed
 * inset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/CampaignLending.h"
#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"

namespace {

constexpr const char* kPortraitTag = "LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT";

// A campaign with nation 1, its ruler 10, his spouse 11, his child 12 and a stranger 13.
struct Court {
  Court() : campaign(1) {
    nation.m_pCampaignData = &campaign;
    // The lists are given the addresses of Court's own members, so a Court has to stay where it
    // was built for as long as its campaign is used.
    campaign.m_nationList.Add(&nation);
    castle.m_strName = "Nowhere";
    campaign.m_castleList.Add(&castle);
    for (CPerson* p : {&ruler, &spouse, &child, &stranger}) {
      p->m_nNationID = 1;
      p->m_pCampaignData = &campaign;
      // One long name fills all the name fields, so whichever is shown has to be shortened; the
      // tests expect "Lieute.".
      std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Lieutenant");
      std::snprintf(p->m_szCommonName, sizeof p->m_szCommonName, "Lieutenant");
      p->m_strShortName = "Lieutenant";
      campaign.m_personList.AddTail(p);
    }
    ruler.m_nID = 10;
    ruler.m_dwJobFlag = PERSON_JOB_RULER;
    // Ruler and spouse point at each other, while the child is tied to the ruler by its father id
    // alone. The stranger has no family link and so must get no family icon.
    ruler.m_nSpouseID = 11;
    spouse.m_nID = 11;
    spouse.m_nSpouseID = 10;
    child.m_nID = 12;
    child.m_nFatherID = 10;
    stranger.m_nID = 13;
    stranger.m_nBaseCastleID = 5;
  }
  // Order matters: lent is built from campaign, so campaign must come first. Destruction runs
  // backwards, so persons, castle and nation go first, then lent, and last the campaign whose
  // lists refer to them.
  CCampaignData campaign;
  CLentToCampaign lent{campaign};
  CNation nation{1};
  CCastle castle{5};
  CPerson ruler, spouse, child, stranger;
};

class ConfirmWithPortraitTest : public DialogTest {
 protected:
  // A cost of -1 leaves the cost line out, while 0 is a real cost and is shown. Style 0x1800 gives
  // the OK and Cancel labels.
  std::unique_ptr<CDDDlgConfirmWithPortrait> WithCost(CPerson* p, int32_t nCost,
                                                      bool bMedium = false, bool bIcons = true) {
    const std::string bkgnd = FILE_GetFileName(3457);
    return std::make_unique<CDDDlgConfirmWithPortrait>(
        p, CPoint2i(213, 171), CPoint2i(36, 65), bkgnd.c_str(), CPoint2i(150, 60),
        CPoint2i(333, 298), CPoint2i(433, 298), kPortraitTag, 7, nCost, 0x1800u, true, bMedium, bIcons);
  }
};

}  // namespace

TEST_F(ConfirmWithPortraitTest, CostLineAndAnswers) {
  Court court;
  auto d = WithCost(&court.stranger, 0);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 46);
  EXPECT_EQ(d->m_nContext, 7);
  EXPECT_EQ(d->GetTextBlockState(1).strText, u"Cost:");
  // The amount follows its label, so the label is measured in font 0 and the expected x is the
  // text's left edge plus that width plus a gap of 5.
  const int width = GAME_GetStringSize(u"Cost:", FindOrLoadFont(g_FontManager, 0), 0).m_nCX;
  const CTextBlockState cost = d->GetTextBlockState(2);
  EXPECT_EQ(cost.strText, u"0");
  EXPECT_EQ(cost.nX, 213 + 150 + width + 5);
  EXPECT_EQ(cost.nFontID, 28);
  // The unnamed dialog lives until the end of the full expression, long enough for its state to be
  // read.
  EXPECT_FALSE(WithCost(&court.stranger, -1)->GetTextBlockState(1).bExists);
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"Delete this saved game?");
  // The message starts 150 into the 640 wide background and stops 125 short of its right edge,
  // which leaves 365.
  EXPECT_EQ(d->GetTextBlock(0)->m_nWidth, 640 - 125 - 150);
  EXPECT_EQ(std::u16string(d->GetSprite(2)->m_pCaption->GetText()), u"Lieute.") << "the short name";
  EXPECT_EQ(CaptionOf(*d, 0), u"OK");
  EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");

  // A release on the second button after pressing the first answers nothing.
  Down(*d, Centre(*d, 0));
  Up(*d, Centre(*d, 1));
  EXPECT_FALSE(d->IsCloseRequested());
  EXPECT_EQ(d->GetSpriteState(0).nColumn, 0);
  EXPECT_EQ(d->GetSpriteState(1).nColumn, 0);
  Down(*d, Centre(*d, 0));
  Up(*d, Centre(*d, 0));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);
  auto e = WithCost(&court.stranger, 5);
  // The letter keys work whatever the labels say: 'n' answers no although the buttons read OK and
  // Cancel.
  Send(*e, plat::WM_CHAR, 'n', 0);
  EXPECT_TRUE(e->IsCloseRequested());
  EXPECT_FALSE(e->m_bYes);
}

TEST_F(ConfirmWithPortraitTest, FamilyRewardAndTroopIcons) {
  Court court;
  struct {
    CPerson* p;
    int icon;
  } cases[] = {{&court.ruler, 6}, {&court.spouse, 7}, {&court.child, 8}, {&court.stranger, -1}};
  // All four ids from 6 to 9 are looked at for every person, so a second icon beside the right one
  // fails too. The stranger's -1 matches none of them.
  for (const auto& c : cases) {
    auto d = WithCost(c.p, -1);
    for (int id = 6; id <= 9; ++id)
      EXPECT_EQ(d->GetSpriteState(id).bExists, id == c.icon) << c.p->m_nID << " icon " << id;
  }
  court.stranger.m_reward.m_nRewardLevel = 7;
  court.stranger.m_nCommandRating = 500;
  court.stranger.m_nTroopType = 3;
  auto d = WithCost(&court.stranger, -1);
  const CSpriteState star = d->GetSpriteState(4);
  ASSERT_TRUE(star.bExists);
  EXPECT_EQ(star.nRow, 4) << "the fifth star row";
  // Insets count from the portrait's corner at (213 + 36, 171 + 65) = (249, 236): the star stands
  // at (254, 289) and the troop icon at (250, 341).
  EXPECT_EQ(CPoint2i(star.nX, star.nY), CPoint2i(213 + 36 + 5, 171 + 65 + 53));
  const CSpriteState unit = d->GetSpriteState(3);
  ASSERT_TRUE(unit.bExists);
  EXPECT_EQ(CPoint2i(unit.nX, unit.nY), CPoint2i(213 + 36 + 1, 171 + 65 + 105))
      << "the Brask place";
  // The column depends on the skill as well as the troop type, so it is worked out by the game's
  // own helper instead of being written as a number.
  EXPECT_EQ(unit.nColumn, GAME_GetAbilityIconCell(3, court.stranger.GetUnitSkill(3)).m_nX);
  court.stranger.m_reward.m_nRewardLevel = 0;
  EXPECT_FALSE(WithCost(&court.stranger, -1)->GetSpriteState(4).bExists);
  // The troop type and rating are still set here, so the icon is missing because of the last
  // argument and not because of the person.
  EXPECT_FALSE(WithCost(&court.stranger, -1, false, false)->GetSpriteState(3).bExists)
      << "no icons asked";
}

TEST_F(ConfirmWithPortraitTest, StampLabelsAndTheOtherLayouts) {
  Court court;
  for (EGameVariant v : kAllVariants) {
    SetVariant(v);
    // Here the medium portrait flag decides about the stamp in every variant, whereas the plain
    // question dialog decides by variant.
    EXPECT_TRUE(WithCost(&court.stranger, -1, true)->GetSpriteState(13).bExists) << VariantName(v);
    EXPECT_FALSE(WithCost(&court.stranger, -1, false)->GetSpriteState(13).bExists)
        << VariantName(v);
  }
  // The picture layout labels from the STD keys even in Ulvo.
  SetVariant(EGameVariant::Ulvo);
  const std::string bkgnd = FILE_GetFileName(3457);
  const std::string picture = FILE_AddVariantFolder("images\\cmn\\cmn_panel_JointAttack_Info.BMP");
  CDDDlgConfirmWithPortrait pic(picture.c_str(), bkgnd.c_str(), nullptr, kPortraitTag, nullptr, {0, 0},
                                {150, 60}, {20, 40}, {300, 40}, {333, 298}, {433, 298}, 0, 0x600,
                                true);
  EXPECT_EQ(std::u16string(pic.GetSprite(0)->m_pCaption->GetTag()),
            u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES");
  EXPECT_EQ(std::u16string(pic.GetSprite(1)->m_pCaption->GetTag()),
            u"LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO");
  EXPECT_TRUE(pic.m_bMediumPortrait);
  // In the person layout sprite 2 carries the short name; a bare picture has no name to show.
  EXPECT_EQ(pic.GetSprite(2)->m_pCaption, nullptr);
  // The counterpart in the same variant: the person layout does take the Ulvo label.
  auto ulvo = WithCost(&court.stranger, -1);
  EXPECT_EQ(std::u16string(ulvo->GetSprite(1)->m_pCaption->GetTag()),
            u"LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL");

  // Item and messenger target.
  SetVariant(EGameVariant::Brask);
  NewLog();     // past the other variants' pictures, which the Brask sample set does not hold
  Court brask;  // portrait paths are kept with the variant folder of their first use
  const std::string brBkgnd = FILE_GetFileName(3457);
  const std::string item =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  CDDDlgConfirmWithPortrait t(&brask.spouse, {100, 100}, {36, 65}, {300, 40}, item.c_str(),
                              brBkgnd.c_str(), {150, 60}, {333, 298}, {433, 298}, kPortraitTag,
                              "LOCALTEXT_Irda_BTTL_LOADING", 0, 0x603, false, true, false,
                              &brask.stranger, {250, 200});
  // Kept in a variable because NewLog() moves its mark forward; a second call for the failure
  // message would no longer return the same lines.
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
  EXPECT_TRUE(t.GetSpriteState(13).bExists) << "always stamped";
  EXPECT_EQ(t.GetSpriteState(11).nZ, 100);
  const CTextBlock* pItemText = t.GetTextBlock(5);
  ASSERT_NE(pItemText, nullptr);
  EXPECT_EQ(pItemText->m_nWidth, 140 - 45);
  // With the dialog at (100, 100) and the item at (300, 40), the text begins 36 to the right of
  // and 10 below the item's corner at (400, 140).
  EXPECT_EQ(CPoint2i(pItemText->m_nX, pItemText->m_nY), CPoint2i(436, 150));
  EXPECT_TRUE(t.GetSpriteState(14).bExists);
  EXPECT_EQ(t.GetTextBlockState(7).strText, u"Name:");
  EXPECT_EQ(t.GetTextBlockState(8).strText, u"Lieute.");
  // Blocks 7 and 9 are labels and 8 and 10 their values: a value stands 70 to the right of its
  // label, and the second row 20 below the first.
  EXPECT_EQ(t.GetTextBlockState(8).nX, t.GetTextBlockState(7).nX + 70);
  EXPECT_EQ(t.GetTextBlockState(9).nY, t.GetTextBlockState(7).nY + 20);
  EXPECT_EQ(t.GetTextBlockState(10).nX, t.GetTextBlockState(9).nX + 70);
  EXPECT_TRUE(t.GetTextBlockState(10).bExists);
  EXPECT_EQ(t.GetSprite(12)->m_nWidth, 64) << "the small portrait";
  EXPECT_EQ(CaptionOf(t, 0), u"Yes");
}
