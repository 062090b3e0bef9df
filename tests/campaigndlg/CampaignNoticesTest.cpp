// The civil rewards, the successor choice and the notices of a coming of age and of tactic
// abilities, over a small campaign; and every dialog of them opened from the written sample set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgPopularityReward.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgSuccessorSel.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgCastleTakenByTacticAbility.h"
#include "campaigndlg/DlgComingOfAge.h"
#include "campaigndlg/DlgTacticAbilityFailure.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/text/TextFitting.h"
#include "support/SmallCampaign.h"

namespace {

// The player's nation 1 with castle 10 and its ruler 100.
class CampaignNoticesTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    // A new world for each test, made after the base set-up, so ids such as 100 and 101 can be
    // used again from test to test.
    m_world = std::make_unique<SmallCampaign>();
    m_world->m_campaign.m_nPlayerNationID = 1;
    m_pNation = m_world->AddNation(1);
    m_pNation->m_nFlagID = 1;
    m_pCastle = m_world->AddCastle(10, m_pNation);
    m_pCastle->m_strName = "Northwatch";  // a city the texts know
    m_pRuler = Person(100, PERSON_JOB_RULER);
  }
  void TearDown() override {
    // The world goes first, while the base fixture's sound system and sample set are still there.
    // Derived fixtures empty their person lists before they call this, so no list outlives the
    // persons it points to.
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  // Everyone made here gets the same names, so the tests tell persons apart by id and never by the
  // name shown.
  CPerson* Person(int32_t nID, uint32_t dwJob) {
    CPerson* p = m_world->AddPerson(nID, m_pCastle, dwJob);
    Name(*p);
    return p;
  }
  // The block's text with its line breaks taken for blanks (the dialogs break long texts).
  static std::u16string TextOf(const CDDDialog& d, int32_t nID) {
    const CTextBlock* p = d.GetTextBlock(nID);
    std::u16string s = p && p->HasText() ? std::u16string(p->GetText()) : u"<none>";
    for (char16_t& c : s)
      if (c == u'\n') c = u' ';
    return s;
  }
  // Fetches the expected wording from the loaded texts by its key, so the tests depend on the keys
  // and not on the wording of the sample set.
  static std::u16string TagText(const char* pszTag) {
    const CTextBlock* p = DLG_GetTextBlockByTag(pszTag);
    return p && p->HasText() ? std::u16string(p->GetText()) : u"<none>";
  }

  std::unique_ptr<SmallCampaign> m_world;
  CNation* m_pNation = nullptr;
  CCastle* m_pCastle = nullptr;
  CPerson* m_pRuler = nullptr;
};

TEST_F(CampaignNoticesTest, ComingOfAgeNamesTheRulersSonOrDaughter) {
  CPerson* pSon = Person(101, PERSON_JOB_FAMILY_MEMBER);
  pSon->m_nFatherID = 100;
  CPerson* pDaughter = Person(102, PERSON_JOB_FAMILY_MEMBER);
  pDaughter->m_nMotherID = 100;  // whichever parent the ruler is
  pDaughter->m_bMale = 0;
  CPerson* pGrandchild = Person(103, PERSON_JOB_FAMILY_MEMBER);
  // His father is the son, 101, and not the ruler, 100, so he counts as neither son nor daughter
  // and gets the generic message.
  pGrandchild->m_nFatherID = 101;
  const struct {
    CPerson* p;
    const char* pszStd;
    const char* pszIrda;
  } cases[] = {
      {pSon, "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_SON", "LOCALTEXT_Irda_COMINGOFAGEDLG_SON"},
      {pDaughter, "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_DAUGHTER", "LOCALTEXT_Irda_COMINGOFAGEDLG_DAUGHTER"},
      {pGrandchild, "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_GENERIC", "LOCALTEXT_Irda_COMINGOFAGEDLG_GENERIC"}};
  // Each case is checked twice: the key chosen for the person, then the text that the opened
  // dialog shows for that key.
  for (const auto& c : cases) {
    EXPECT_STREQ(CDlgComingOfAge::MessageKeyOf(c.p), c.pszStd);
    CDlgComingOfAge d(c.p);
    // 100 is the id of the dialog's message block here; that the ruler has the same number plays
    // no part.
    EXPECT_EQ(TextOf(d, 100), TagText(c.pszStd));
    EXPECT_NE(d.GetSprite(1), nullptr);  // the portrait
    EXPECT_NE(d.GetSprite(9), nullptr);  // the stamp
    EXPECT_EQ(d.m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
    Click(d, CPoint2i(400, 300));
    EXPECT_TRUE(d.IsCloseRequested());
  }
  // The same persons must now give the other set of keys: the key is worked out from the variant
  // in force at the call and is not kept from the loop above.
  UseVariant(EGameVariant::Irda);
  for (const auto& c : cases) EXPECT_STREQ(CDlgComingOfAge::MessageKeyOf(c.p), c.pszIrda);
  CDlgComingOfAge irda(pSon);
  // The panel's left edge is at x = 213, so the message has to start at 213 + 57 = 270 on the
  // screen.
  EXPECT_EQ(irda.GetTextBlockState(100).nX, 213 + 57);
  EXPECT_NE(irda.GetTextBlock(102), nullptr);  // the city
  EXPECT_EQ(TextOf(irda, 104), std::u16string(pSon->GetDisplayName()));
}

TEST_F(CampaignNoticesTest, TacticFailureShowsOneResultLineAndClosesOnALeftPress) {
  CPerson* pGeneral = Person(101, PERSON_JOB_GENERAL);
  const struct {
    uint32_t dwFlags;
    const char* pszLine;
  } cases[] = {{0, nullptr},
               {TACTIC_RESULT_LOST_SOLDIERS, "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_LOST_SOLDIERS"},
               {TACTIC_RESULT_DEATH | TACTIC_RESULT_LOST_SOLDIERS,
                "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_DEATH"},
               {TACTIC_RESULT_ARMY_DELAYED, "LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_RESULT_ARMY_DELAYED"}};
  for (const auto& c : cases) {
    CDlgTacticAbilityFailure d(pGeneral, c.dwFlags);
    EXPECT_EQ(d.m_nType, DIALOG_TYPE_TACTIC_ABILITY_FAILURE);
    EXPECT_EQ(TextOf(d, 0), TagText("LOCALTEXT_STD_WRLD_DLGTACTICABILITYFAILURE_MAIN_MSG"));
    EXPECT_NE(d.GetSprite(1), nullptr);  // portrait
    EXPECT_NE(d.GetSprite(0), nullptr);  // banner
    EXPECT_EQ(TextOf(d, 1), c.pszLine ? TagText(c.pszLine) : u"<none>") << c.dwFlags;
    // A right click or a key does not close it; a left press anywhere does.
    Send(d, plat::WM_RBUTTONDOWN, 0, At(CPoint2i(300, 300)));
    Send(d, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    EXPECT_FALSE(d.IsCloseRequested());
    // While the dialog ignores input, even the press that would otherwise close it must have no
    // effect; the same press is then repeated with the flag cleared.
    d.m_bIgnoreInput = true;
    Down(d, CPoint2i(5, 5));
    EXPECT_FALSE(d.IsCloseRequested());
    d.m_bIgnoreInput = false;
    Down(d, CPoint2i(5, 5));
    EXPECT_TRUE(d.IsCloseRequested());
  }
}

TEST_F(CampaignNoticesTest, CastleTakenShowsTheCastleAndThePerformer) {
  CPerson* pGeneral = Person(101, PERSON_JOB_GENERAL);
  // The castle belongs to nation 2 and the performer to nation 1, so the dialog has two different
  // flags to show.
  CNation* pOther = m_world->AddNation(2);
  pOther->m_nFlagID = 2;
  CCastle* pTaken = m_world->AddCastle(20, pOther);
  pTaken->m_strName = "Northwatch";  // a city the texts know
  CDlgCastleTakenByTacticAbility d(pTaken, pGeneral);
  EXPECT_EQ(d.m_nType, DIALOG_TYPE_CASTLE_TAKEN_BY_TACTIC);
  const CDDSprite* pFlag = d.GetSprite(8);
  ASSERT_NE(pFlag, nullptr);
  EXPECT_GT(pFlag->m_nX, 213 + 50);  // right of the message
  // The flag's top is level with the text of block 1, which puts the two on one line.
  EXPECT_EQ(d.GetTextBlockState(1).nY, pFlag->m_nY);
  EXPECT_NE(d.GetSprite(9), nullptr);   // the performer's flag
  EXPECT_NE(d.GetSprite(10), nullptr);  // the speech bubble
  EXPECT_EQ(d.GetTextBlock(2)->m_nZ, 32767);
  d.m_bIgnoreInput = true;
  Down(d, CPoint2i(700, 400));
  EXPECT_FALSE(d.IsCloseRequested());
  d.m_bIgnoreInput = false;
  Down(d, CPoint2i(700, 400));
  EXPECT_TRUE(d.IsCloseRequested());
}

// Adds a prime minister, seven governors and a reward fund to the campaign. Seven governors are
// one more than a page of the chart holds, so paging can be tested, and the fund of 1250 pays for
// twelve rewards of 100 with 50 left over.
class PopularityRewardTest : public CampaignNoticesTest {
 protected:
  void SetUp() override {
    CampaignNoticesTest::SetUp();
    m_pMinister = Person(101, PERSON_JOB_PRIME_MINISTER);
    for (int i = 0; i < 7; ++i) m_governors.push_back(Person(110 + i, PERSON_JOB_GOVERNOR));
    m_pNation->m_nCivilRewardFund = 1250;
  }
  void TearDown() override {
    // Clear(false) empties the list and leaves the persons alone; they came from the world, which
    // is taken down next.
    m_list.Clear(false);
    CampaignNoticesTest::TearDown();
  }
  // The world map's list: governors, then the government with the ruler.
  std::unique_ptr<CDDDlgPopularityReward> Open() {
    // Starts from an empty list, so opening the dialog again within a test does not list anyone
    // twice.
    m_list.Clear(false);
    for (CPerson* p : m_governors) m_list.AddTail(p);
    m_list.AddTail(m_pMinister);
    // The ruler is handed over last although the chart has to show him first, which proves that
    // the dialog does its own ordering.
    m_list.AddTail(m_pRuler);
    // Whole rewards only: 1250 / 100 gives 12, and the remaining 50 buy nothing.
    return std::make_unique<CDDDlgPopularityReward>(m_pNation->m_nCivilRewardFund / 100, &m_list);
  }
  // Plays a whole drag: press on the icon's centre, move to the target, release there. The icon
  // must still exist, since the starting point is taken from its sprite.
  void DragIcon(CDDDlgPopularityReward& d, int32_t nIcon, CPoint2i to) {
    Down(d, Centre(d, nIcon));
    Send(d, plat::WM_MOUSEMOVE, 0, At(to));
    Up(d, to);
  }
  // A portrait's sprite id is the person's id plus 1, so the ruler, 100, has sprite 101 and the
  // minister, 101, has sprite 102.
  static CPoint2i PortraitOf(CDDDlgPopularityReward& d, const CPerson* p) {
    return Centre(d, p->m_nID + 1);
  }
  CPerson* m_pMinister = nullptr;
  std::vector<CPerson*> m_governors;
  CPersonList m_list;
};

TEST_F(PopularityRewardTest, TwelveRewardsShowTenIconsAndTheGridPagesItsSevenPersons) {
  auto d = Open();
  EXPECT_EQ(d->m_nRewardCount, 12);
  for (int i = 0; i < 10; ++i) EXPECT_NE(d->GetSprite(POPREWARD_FIRST_ICON + i), nullptr) << i;
  // Only ten of the twelve rewards get an icon, ids +0 to +9, while the count itself stays at 12.
  EXPECT_EQ(d->GetSprite(POPREWARD_FIRST_ICON + 10), nullptr);
  // Chart order: ruler, minister, then the governors as handed.
  ASSERT_EQ(d->m_listPersons.GetCount(), 9);
  EXPECT_EQ(d->m_listPersons.GetFirst(), m_pRuler);
  // GetNth counts from 1, so 2 is the place right after the ruler.
  EXPECT_EQ(d->m_listPersons.GetNth(2), m_pMinister);
  // Sprite 101 is the ruler's portrait and not the minister's, whose person id is also 101; the
  // minister's is sprite 102 on the next line.
  EXPECT_EQ(d->GetSprite(101)->m_nX, 213 + 50);
  EXPECT_EQ(d->GetSprite(102)->m_nX, 213 + 165);
  // Only the governors are paged, six to a page: seven of them need two pages, and the last one
  // stands alone on the second.
  EXPECT_EQ(d->m_nPageCount, 2);
  auto shown = [&](int i) {
    const CDDSprite* p = d->GetSprite(m_governors[static_cast<size_t>(i)]->m_nID + 1);
    return p && p->IsVisible();
  };
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(shown(i)) << i;
  EXPECT_FALSE(shown(6));
  EXPECT_TRUE(d->GetSprite(POPREWARD_VLINE)->IsVisible());
  Click(*d, Centre(*d, POPREWARD_NEXT));
  EXPECT_EQ(d->m_nPage, 1);
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(6));
  EXPECT_FALSE(d->GetSprite(POPREWARD_VLINE)->IsVisible());
  // The castle name has the same id as the portrait and must be hidden along with it, or it would
  // stay behind on the next page.
  EXPECT_TRUE(d->GetTextBlock(m_governors[0]->m_nID + 1)->m_dwFlags & RF_HIDDEN);
  Click(*d, Centre(*d, POPREWARD_NEXT));  // after the last page, the first again
  EXPECT_EQ(d->m_nPage, 0);
  // Paging wraps backwards too: from page 0 the previous button leads to the last page, 1.
  Click(*d, Centre(*d, POPREWARD_PREV));
  EXPECT_EQ(d->m_nPage, 1);
  Click(*d, Centre(*d, POPREWARD_OK));
  EXPECT_TRUE(d->IsCloseRequested());
}

// Every portrait of the chart's first page, and the castle name under it, keeps clear of the
// others: the large portraits stood over their neighbours and the names over the next row.
TEST_F(PopularityRewardTest, ThePortraitsAndCastleNamesOfAPageLieApart) {
  auto d = Open();
  struct Box {
    CRect2i rc;
    int32_t nID;
  };
  std::vector<Box> boxes;
  for (const CPerson* p : d->m_listPersons.m_lstPersons) {
    const CDDSprite* pPortrait = d->GetSprite(p->m_nID + 1);
    // Governors of the other page are left out, as their places may well be the same as those of
    // the visible ones.
    if (!pPortrait || !pPortrait->IsVisible()) continue;
    boxes.push_back({pPortrait->GetBounds(), pPortrait->m_nID});
    CTextBlock* pName = d->GetTextBlock(p->m_nID + 1);
    ASSERT_NE(pName, nullptr);
    const CSize2i size = GAME_GetTextSize(pName, -1, false);
    // A name that measures zero wide covers nothing and gets no box. A name's box carries the
    // negative portrait id, so the failure message tells a name from a portrait.
    if (size.m_nCX > 0)
      boxes.push_back({CRect2i(pName->m_nX, pName->m_nY, pName->m_nX + size.m_nCX, pName->m_nY + size.m_nCY),
                       -pPortrait->m_nID});
  }
  // The ruler, the minister and six governors make eight portraits even if no name is drawn. With
  // fewer boxes the pairwise check below could pass without having compared the whole page.
  ASSERT_GE(boxes.size(), 8u);
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].rc.Intersects(boxes[j].rc)) << boxes[i].nID << " and " << boxes[j].nID << " overlap";
}

TEST_F(PopularityRewardTest, EachDropPaysOneRewardAndRefusedDropsKeepTheIcon) {
  auto d = Open();
  CPerson* pFirst = m_governors[0];
  const int nPopularity = pFirst->GetPopularity(false);
  DragIcon(*d, POPREWARD_FIRST_ICON, PortraitOf(*d, pFirst));
  EXPECT_EQ(m_pNation->m_nCivilRewardFund, 1150);
  EXPECT_GT(pFirst->GetPopularity(false), nPopularity);
  // A paid reward uses up its icon, so the later drags have to take the next one.
  EXPECT_EQ(d->GetSprite(POPREWARD_FIRST_ICON), nullptr);
  EXPECT_TRUE(d->m_listRewarded.Contains(pFirst->m_nID));
  // No second reward to the same person; none to the ruler: the icon springs back.
  const CPoint2i second = d->GetSprite(POPREWARD_FIRST_ICON + 1)->GetPosition();
  DragIcon(*d, POPREWARD_FIRST_ICON + 1, PortraitOf(*d, pFirst));
  ASSERT_NE(d->GetChildDialog(), nullptr);
  EXPECT_EQ(TextOf(*d->GetChildDialog(), 0), TagText("LOCALTEXT_CIVILREWARD_TO_ONLY_ONE"));
  EXPECT_EQ(d->GetSprite(POPREWARD_FIRST_ICON + 1)->GetPosition(), second);
  // Takes the message away, so that the box found after the next drag can only have come from that
  // drag.
  d->SetChildDialog(nullptr);
  DragIcon(*d, POPREWARD_FIRST_ICON + 1, PortraitOf(*d, m_pRuler));
  ASSERT_NE(d->GetChildDialog(), nullptr);
  EXPECT_EQ(TextOf(*d->GetChildDialog(), 0), TagText("LOCALTEXT_CIVILREWARD_TO_SELF"));
  d->SetChildDialog(nullptr);
  // This is the point (813, 191) on the screen. A drop on nobody opens no payment: the icon
  // returns and the fund stays at 1150.
  DragIcon(*d, POPREWARD_FIRST_ICON + 1, CPoint2i(213 + 600, 171 + 20));  // beside every portrait
  EXPECT_EQ(d->GetSprite(POPREWARD_FIRST_ICON + 1)->GetPosition(), second);
  EXPECT_EQ(m_pNation->m_nCivilRewardFund, 1150);
  // The minister takes one; a budget without a full reward pays none and stays above 0.
  DragIcon(*d, POPREWARD_FIRST_ICON + 1, PortraitOf(*d, m_pMinister));
  EXPECT_EQ(m_pNation->m_nCivilRewardFund, 1050);
  // 60 is less than the 100 of one reward. The drop on a governor who has had none yet is refused
  // for the money alone, so fund, icon and rewarded list all stay as they were.
  m_pNation->m_nCivilRewardFund = 60;
  DragIcon(*d, POPREWARD_FIRST_ICON + 2, PortraitOf(*d, m_governors[1]));
  EXPECT_EQ(m_pNation->m_nCivilRewardFund, 60);
  EXPECT_NE(d->GetSprite(POPREWARD_FIRST_ICON + 2), nullptr);
  EXPECT_FALSE(d->m_listRewarded.Contains(m_governors[1]->m_nID));
}

// Sets up four candidates who each stand in a different relation to the ruler, with family links,
// reward levels and the two maps from which the dialog reads children and marriage. The order in
// which they are added fixes their places: son, wife and brother fill the first column and the
// general opens the second.
class SuccessorSelTest : public CampaignNoticesTest {
 protected:
  // Candidates: the ruler's son (reward level 5), his wife (level 0), his brother and a general.
  void SetUp() override {
    CampaignNoticesTest::SetUp();
    // The brother below gets the same father id, 50, and that shared id is all that makes the two
    // brothers; no person 50 is added.
    m_pRuler->m_nFatherID = 50;
    m_pSon = Person(101, PERSON_JOB_FAMILY_MEMBER);
    m_pSon->m_nFatherID = 100;
    m_pSon->m_reward.m_nRewardLevel = 7;
    m_pWife = Person(102, PERSON_JOB_FAMILY_MEMBER);
    m_pWife->m_bMale = 0;
    // The marriage is entered on both persons, so it is found from whichever side it is looked up.
    m_pRuler->m_nSpouseID = 102;
    m_pWife->m_nSpouseID = 100;
    m_pBrother = Person(103, PERSON_JOB_FAMILY_MEMBER);
    m_pBrother->m_nFatherID = 50;
    m_pBrother->m_reward.m_nRewardLevel = 2;
    m_pGeneral = Person(104, PERSON_JOB_GENERAL);
    for (CPerson* p : {m_pSon, m_pWife, m_pBrother, m_pGeneral}) m_candidates.AddTail(p);
    // Both maps are keyed by person id: the son has 3 children, and the wife's 7 is a value other
    // than 0 and 1, to show that anything but 0 counts as married.
    m_children.SetAt(101, 3);
    m_married.SetAt(102, 7);
  }
  void TearDown() override {
    m_candidates.Clear(false);
    CampaignNoticesTest::TearDown();
  }
  std::unique_ptr<CDDDlgSuccessorSel> Open() {
    CTextBlockList names;
    // One name block for each candidate, in the order of the candidate list.
    for (CPerson* p : m_candidates.m_lstPersons) {
      auto* pName = new CTextBlock;
      pName->SetText(p->GetShortDisplayName());
      names.AddTail(pName);
    }
    const std::string bkgnd = FILE_AddVariantFolder("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp");
    return std::make_unique<CDDDlgSuccessorSel>(&m_candidates, &m_world->m_campaign, names,
                                                "LOCALTEXT_STD_CMPGNEND_CONTINUE_WITH_SUCCESSOR",
                                                bkgnd.c_str(), m_children, m_married, 2);
  }
  CPerson *m_pSon = nullptr, *m_pWife = nullptr, *m_pBrother = nullptr, *m_pGeneral = nullptr;
  CPersonList m_candidates;
  CUIntMap m_children, m_married;
};

TEST_F(SuccessorSelTest, RowsShowPortraitStarsFamilyIconsAndThreeLines) {
  auto d = Open();
  EXPECT_EQ(d->m_nType, DIALOG_TYPE_MESSAGE_WITH_OPTIONS);
  // The first column, then the fourth candidate opens the second at (369, 100).
  EXPECT_EQ(d->GetSprite(101 + SUCCESSOR_PORTRAIT)->GetPosition(), CPoint2i(213 + 101, 171 + 100));
  EXPECT_EQ(d->GetSprite(103 + SUCCESSOR_PORTRAIT)->GetPosition(), CPoint2i(213 + 101, 171 + 250));
  EXPECT_EQ(d->GetSprite(104 + SUCCESSOR_PORTRAIT)->GetPosition(), CPoint2i(213 + 369, 171 + 100));
  // RowOrigin counts from 0 and leaves out the panel's offset. Rows are 75 apart, so index 3 opens
  // the second column at y = 100 and index 6 lies three rows lower, at 100 + 3 x 75 = 325: the
  // second column does not break after three rows as the first does.
  EXPECT_EQ(CDDDlgSuccessorSel::RowOrigin(6), CPoint2i(369, 325));
  // Stars: level 7 shows the fifth row, level 2 the second, level 0 none.
  EXPECT_EQ(d->GetSprite(101 + SUCCESSOR_STARS)->GetRow(), 4);
  // Rows of the star picture count from 0, so level 2 is row 1. Level 7 would be row 6 by that
  // rule but is held at the fifth row, 4.
  EXPECT_EQ(d->GetSprite(103 + SUCCESSOR_STARS)->GetRow(), 1);
  EXPECT_EQ(d->GetSprite(102 + SUCCESSOR_STARS), nullptr);
  // Family: child, spouse, other member; the general none.
  EXPECT_NE(d->GetSprite(101 + SUCCESSOR_ICON_CHILD), nullptr);
  EXPECT_NE(d->GetSprite(102 + SUCCESSOR_ICON_SPOUSE), nullptr);
  EXPECT_NE(d->GetSprite(103 + SUCCESSOR_ICON_FAMILY), nullptr);
  for (int32_t icon : {SUCCESSOR_ICON_CHILD, SUCCESSOR_ICON_SPOUSE, SUCCESSOR_ICON_FAMILY})
    EXPECT_EQ(d->GetSprite(104 + icon), nullptr);
  // The lines: " %d" age, the married text for any value but 0, " %u" children (0 unlisted).
  EXPECT_EQ(TextOf(*d, 101 + SUCCESSOR_AGE), u" " + DLG_Decimal(m_pSon->GetAge(PERSON_CURRENT_YEAR)));
  EXPECT_EQ(TextOf(*d, 101 + SUCCESSOR_CHILDREN), u" 3");
  // The general has no entry in the map of children, which reads as 0 and is still written out.
  EXPECT_EQ(TextOf(*d, 104 + SUCCESSOR_CHILDREN), u" 0");
  EXPECT_EQ(TextOf(*d, 102 + SUCCESSOR_MARRIED), TagText("LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_MARRIED"));
  // The son is missing from the marriage map and so counts as single, even though he has children
  // listed.
  EXPECT_EQ(TextOf(*d, 101 + SUCCESSOR_MARRIED), TagText("LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_SINGLE"));
  EXPECT_EQ(d->GetTextBlock(101 + SUCCESSOR_AGE_LABEL)->m_nZ, 32767);
  const CDDSprite* pPortrait = d->GetSprite(101 + SUCCESSOR_PORTRAIT);
  EXPECT_EQ(d->GetTextBlockState(101 + SUCCESSOR_AGE_LABEL).nX, pPortrait->m_nX + pPortrait->m_nWidth + 10);
}

TEST_F(SuccessorSelTest, RightClickOnAPortraitOpensTheInformationOnTop) {
  auto d = Open();
  Send(*d, plat::WM_RBUTTONDOWN, 0, At(CPoint2i(213 + 10, 171 + 10)));  // the panel
  EXPECT_EQ(d->GetChildDialog(), nullptr);
  Send(*d, plat::WM_RBUTTONDOWN, 0, At(Centre(*d, 104 + SUCCESSOR_PORTRAIT)));
  // The cast gives null both when no child dialog opened and when it is of another class, so the
  // one assertion below covers both.
  auto* pInfo = dynamic_cast<CDDDlgUlvoGeneralInfo*>(d->GetChildDialog());
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_pPerson, m_pGeneral);
  EXPECT_EQ(pInfo->m_rect.GetTopLeft(), CPoint2i(162, 88));
  EXPECT_FALSE(pInfo->m_abCategoryAllowed[1]);  // no division type
  EXPECT_TRUE(pInfo->m_abCategoryAllowed[0] && pInfo->m_abCategoryAllowed[5]);
  EXPECT_FALSE(pInfo->GetSprite(GENINFO_SPR_FIRE));
  EXPECT_FALSE(d->IsCloseRequested());
  // Without candidates the dialog is the bare option dialog.
  m_candidates.Clear(false);
  auto bare = Open();
  // Emptying the list did not delete the persons, so their ids can still be used to ask for the
  // portraits that must now be absent.
  for (CPerson* p : {m_pSon, m_pGeneral}) EXPECT_EQ(bare->GetSprite(p->m_nID + SUCCESSOR_PORTRAIT), nullptr);
  EXPECT_NE(bare->m_pOKButton, nullptr);
  EXPECT_NE(bare->m_pCancelButton, nullptr);
}

TEST_F(SuccessorSelTest, IrdaRowsUseMiniPortraitsAndOpenThePersonnelInformation) {
  UseVariant(EGameVariant::Irda);
  auto d = Open();
  const CDDSprite* p = d->GetSprite(104 + SUCCESSOR_PORTRAIT);
  ASSERT_NE(p, nullptr);
  // The portrait's image set is the person's mini set, which sets these rows apart from those of
  // the other layout.
  EXPECT_EQ(p->m_pImageSet->m_nID, 104 + SUCCESSOR_SET_MINI);
  EXPECT_NE(d->GetTextBlock(104 + SUCCESSOR_AGE_LABEL)->m_nZ, 32767);
  Send(*d, plat::WM_RBUTTONDOWN, 0, At(Centre(*d, 104 + SUCCESSOR_PORTRAIT)));
  ASSERT_NE(d->GetChildDialog(), nullptr);
  EXPECT_EQ(d->GetChildDialog()->m_nType, DIALOG_TYPE_PERSONNEL_INFO);
  EXPECT_EQ(static_cast<CDDDlgPersonnelInfo*>(d->GetChildDialog())->m_nPersonID, 104);
  EXPECT_FALSE(d->IsCloseRequested());
}

TEST_F(CampaignNoticesTest, EveryDialogOpensFromTheSampleSet) {
  g_nLogThreshold = 25;
  CPerson* pSon = Person(101, PERSON_JOB_FAMILY_MEMBER);
  pSon->m_nFatherID = 100;
  pSon->m_reward.m_nRewardLevel = 2;
  CPerson* pGeneral = Person(102, PERSON_JOB_GOVERNOR);
  CPersonList persons;
  persons.AddTail(pGeneral);
  persons.AddTail(m_pRuler);
  CUIntMap children, married;
  // The dialogs are kept as functions and constructed one at a time in the loop, so that whatever
  // each one logs while loading can be told apart from the others.
  std::vector<std::pair<std::string, std::function<CDDDialog*()>>> dialogs;
  dialogs.push_back({"general information", [&] {
                       return new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pGeneral, persons,
                                                        &m_world->m_campaign, true, true, true,
                                                        true, true, true, true, true, true, false,
                                                        true);
                     }});
  dialogs.push_back({"civil rewards", [&] { return new CDDDlgPopularityReward(3, &persons); }});
  dialogs.push_back({"successor", [&] {
                       CTextBlockList names;
                       names.AddTail(new CTextBlock);
                       const std::string bkgnd =
                           FILE_AddVariantFolder("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp");
                       return new CDDDlgSuccessorSel(&persons, &m_world->m_campaign, names,
                                                     "LOCALTEXT_STD_CMPGNEND_CONTINUE_WITH_SUCCESSOR",
                                                     bkgnd.c_str(), children, married, 2);
                     }});
  dialogs.push_back({"coming of age", [&] { return new CDlgComingOfAge(pSon); }});
  dialogs.push_back({"tactic failure", [&] { return new CDlgTacticAbilityFailure(pGeneral, 4); }});
  dialogs.push_back({"castle taken", [&] { return new CDlgCastleTakenByTacticAbility(m_pCastle, pGeneral); }});
  // Drops what the set-up has logged so far; otherwise it would be charged to the first dialog.
  NewLog();
  for (auto& [name, make] : dialogs) {
    std::unique_ptr<CDDDialog> d(make());
    // Each page of the information dialog.
    if (auto* pInfo = dynamic_cast<CDDDlgUlvoGeneralInfo*>(d.get()))
      for (int32_t k = 1; k <= 6; ++k) {
        // The page is switched directly, without clicks, so all six are loaded whether or not a
        // button leads to them.
        pInfo->m_nCategory = k;
        pInfo->ShowCategory(k);
      }
    d->Action();
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << name << "\n" << log;
    EXPECT_FALSE(HasMissingText(log)) << name << "\n" << log;
    // An empty dialog would log no errors either, so at least one sprite is required as proof that
    // something was loaded.
    EXPECT_GT(d->m_mapSprites.GetCount(), 0) << name;
  }
  // Empties the local list without deleting its persons, who came from the fixture's world.
  persons.Clear(false);
}

}  // namespace
