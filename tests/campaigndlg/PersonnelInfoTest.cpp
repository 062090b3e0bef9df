/*
 * Checks the dialog with a person's record, from the values and places of its rows to its buttons
 * and the dialogs they open. A small world with one nation is built for each test; the tests
 * change a person first and then open the dialog on him, since the texts are checked as they stand
 * after its making. Clicks and frames go to the outer dialog even while a child is open, and the
 * child is expected to be gone after the frames that follow its closing. The set-up form runs
 * without a campaign and opens recruitment by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgRecruitment.h"
#include "campaigndlg/DlgHeadsCut.h"
#include "dialogs/DDDlgClickableImage.h"
#include "nations/HistoryList.h"
#include "shell/TextKeys.h"
#include "support/SmallCampaign.h"

namespace {

// Nation 1 with castle 10 ("the base city"), its ruler 100 and general 101.
class PersonnelInfoTest : public CampaignDlgTest {
 protected:
  // Each step uses the one before: the castle needs its nation and the persons need the castle.
  // Both are named so that the name rows have something to show.
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    m_pNation = m_world->AddNation(1);
    m_pCastle = m_world->AddCastle(10, m_pNation);
    m_pRuler = m_world->AddPerson(100, m_pCastle, PERSON_JOB_RULER);
    m_pGeneral = m_world->AddPerson(101, m_pCastle, PERSON_JOB_GENERAL);
    Name(*m_pRuler);
    Name(*m_pGeneral);
  }
  void TearDown() override {
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  // The log is emptied just before the dialog is made, so a caller's next NewLog returns the
  // messages of this making. Later messages mix in if other work comes between.
  std::unique_ptr<CDDDlgPersonnelInfo> Open(CPerson* pPerson, bool bFamilyIcon = true) {
    NewLog();
    return std::make_unique<CDDDlgPersonnelInfo>(
        "images\\cmn\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171), pPerson,
        &m_world->m_campaign, nullptr, false, false, false, nullptr, 1, false, false, false,
        bFamilyIcon);
  }
  // The set-up's form: no campaign, recruitment at once from the pool.
  std::unique_ptr<CDDDlgPersonnelInfo> OpenForSetup(CPerson* pPerson, int32_t* pGold,
                                                    bool bRecharge = false) {
    // Differs from Open in its null campaign, in the gold it is lent and in the culture 9, which
    // the recruitment dialog must receive. The gold is passed by pointer and changed by
    // recruitment, so the caller's variable has to outlive the dialog.
    NewLog();
    return std::make_unique<CDDDlgPersonnelInfo>(
        "Images\\multi\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171), pPerson, nullptr,
        nullptr, true, true, false, pGold, 9, bRecharge, true, true, true);
  }
  static std::u16string Text(const CDDDialog& d, int32_t nID) {
    return d.GetTextBlockState(nID).strText;
  }
  void AddHeads(CPerson& person, int n) {
    // The numbers start at 0 on every call, so a second call for the same person would repeat
    // them. With n = 0 the list stays as it was.
    for (int i = 0; i < n; ++i) {
      auto* p = new CHistoryRecord;
      p->m_nID = i;
      p->m_wstrShortName = u"Fallen";
      p->m_nRankingValue = 40;
      person.m_listHeadsTaken.AddTail(p);
    }
  }

  std::unique_ptr<SmallCampaign> m_world;
  CNation* m_pNation = nullptr;
  CCastle* m_pCastle = nullptr;
  CPerson* m_pRuler = nullptr;
  CPerson* m_pGeneral = nullptr;
};

}  // namespace

TEST_F(PersonnelInfoTest, ShowsThePersonsRecordOnOnePage) {
  CPerson& g = *m_pGeneral;
  // The figures are chosen so that the rows below can be worked out by hand: 4 battles won and 3
  // lost give the 7 of the first record row, while reward level 2 gives star row 1, as rows count
  // from 0.
  g.m_nLoyalty = 63;
  g.m_reward.m_nRewardLevel = 2;
  g.m_reward.m_nBattlesWon = 4;
  g.m_reward.m_nBattlesLost = 3;
  g.m_reward.m_nFlagsCut = 5;
  g.m_reward.m_nMeritAdjustment = 250;
  AddHeads(g, 2);
  auto d = Open(&g);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 37);
  EXPECT_FALSE(d->m_bBlocking);
  EXPECT_EQ(d->m_nPersonID, 101);

  const CSpriteState portrait = d->GetSpriteState(PERSONNEL_PORTRAIT);
  ASSERT_TRUE(portrait.bVisible);
  EXPECT_EQ(portrait.nX, 213 + 14);
  EXPECT_EQ(portrait.nY, 171 + 26);
  EXPECT_EQ(d->GetSpriteState(PERSONNEL_REWARD_STARS).nRow, 1);
  // The rows of the first column start under the portrait, 15 apart, values 125 to the right.
  const int32_t y0 = portrait.nY + d->GetSprite(PERSONNEL_PORTRAIT)->m_nHeight + 1;
  EXPECT_EQ(d->GetTextBlockState(1).nY, y0);
  EXPECT_EQ(d->GetTextBlockState(PERSONNEL_TXT_FULL_NAME).nX, 213 + 14 + 125);
  EXPECT_EQ(Text(*d, 16), u"Age:");
  // Row n stands at y0 + 15 x n: the age is row 2, 30 pixels down, and the base city row 7, 105
  // pixels down.
  EXPECT_EQ(d->GetTextBlockState(16).nY, y0 + 2 * 15);
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_AGE), u"30");
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_LOYALTY), u"63");
  EXPECT_NE(Text(*d, PERSONNEL_TXT_JOB), u"Job:");
  // This and several other values are compared with what the person's own functions return, so the
  // test checks that the dialog shows the right figure and leaves the formula behind it alone.
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_IDENTITY), GAME_GetPalaceRankTitle(g.m_nTitle)->GetText());
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_INFLUENCE), DLG_Decimal(g.GetPopularity(false)));
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_BASE_CITY_LABEL), u"Base city:");
  EXPECT_EQ(d->GetTextBlockState(PERSONNEL_TXT_BASE_CITY_LABEL).nY, y0 + 7 * 15);
  EXPECT_TRUE(d->GetTextBlockState(PERSONNEL_TXT_BASE_CITY).bExists);
  // The second column, the unit skills and the battle record.
  EXPECT_EQ(d->GetTextBlockState(112).nX, 213 + 312);
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_LEADERSHIP), DLG_Decimal(g.GetLeadership(true, true)));
  // The skill blocks are 4 ids apart: skill 2 fills the first and skill 3 the one at + 4, whereas
  // the unit icons follow each other by 1.
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_UNIT_SKILL), DLG_Decimal(g.GetUnitSkill(2, false)));
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_UNIT_SKILL + 4), DLG_Decimal(g.GetUnitSkill(3, false)));
  EXPECT_EQ(d->GetSpriteState(PERSONNEL_UNIT_ICON + 1).nX, 213 + 371);
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_RECORD), u"7");
  // 5 x 300 / 3 = 500 and the merit of 250 make 750, which in whole hundreds is 7. It equals the
  // battle count above by chance; the two rows have different sources.
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_RECORD + 1), u"7") << "merit 250 + 5 flags x 300 / 3";
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_RECORD + 2), u"5");
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_RECORD + 3), u"2");
  ASSERT_NE(d->GetSprite(PERSONNEL_RECORD_ICON + 1)->m_pTooltip, nullptr);
  // A general outside the ruler's family has no family icon.
  for (int32_t id = PERSONNEL_FAMILY_RULER; id <= PERSONNEL_FAMILY_OTHER; ++id)
    EXPECT_FALSE(d->GetSpriteState(id).bExists) << id;
  EXPECT_TRUE(d->GetSpriteState(PERSONNEL_HEADS_CUT).bVisible);
  EXPECT_FALSE(d->IsCloseRequested());
}

TEST_F(PersonnelInfoTest, StarsBraveryAndFamilyFollowTheRecord) {
  // Reward level -> the stars' row (-1: none); merit with bonus -> bravery.
  const struct {
    // A level from 1 up to 5 maps to level - 1, and higher ones stay at row 4, so 7 gives the same
    // stars as 5. Level 0 gives -1, which stands for no sprite.
    int level, row;
  } stars[] = {{0, -1}, {1, 0}, {5, 4}, {7, 4}};
  for (const auto& c : stars) EXPECT_EQ(CDDDlgPersonnelInfo::RewardStarRow(c.level), c.row) << c.level;
  const struct {
    // Bravery is the merit in whole hundreds, cut towards zero: 250 gives 2, -150 gives -1 and not
    // -2, and both 99 and -99 give 0.
    int merit, bravery;
  } merits[] = {{250, 2}, {-150, -1}, {99, 0}, {-99, 0}};
  for (const auto& c : merits) {
    CPerson p;
    p.m_reward.m_nMeritAdjustment = c.merit;
    EXPECT_EQ(CDDDlgPersonnelInfo::BraveryOf(p), c.bravery) << c.merit;
  }
  // Reward level 7 shows five stars.
  m_pGeneral->m_reward.m_nRewardLevel = 7;
  EXPECT_EQ(Open(m_pGeneral)->GetSpriteState(PERSONNEL_REWARD_STARS).nRow, 4);
  m_pGeneral->m_reward.m_nRewardLevel = 0;
  EXPECT_FALSE(Open(m_pGeneral)->GetSpriteState(PERSONNEL_REWARD_STARS).bExists);

  // The ruler: his icon, even without a nation, and no loyalty.
  m_pRuler->m_nNationID = 77;
  // No nation 77 exists in this world, so the icon cannot come from a search through the ruler's
  // nation.
  auto d = Open(m_pRuler);
  EXPECT_TRUE(d->GetSpriteState(PERSONNEL_FAMILY_RULER).bVisible);
  EXPECT_EQ(d->GetSprite(PERSONNEL_FAMILY_RULER)->m_nX, d->GetSprite(PERSONNEL_PORTRAIT)->m_nX + 2);
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_LOYALTY), u"--");
  // Asked without the family icon, none shows.
  EXPECT_FALSE(Open(m_pRuler, false)->GetSpriteState(PERSONNEL_FAMILY_RULER).bExists);
  // Puts the ruler back into his nation before the family checks, which would otherwise run with a
  // ruler who belongs nowhere.
  m_pRuler->m_nNationID = 1;
  // The ruler's wife and son.
  CPerson* pWife = m_world->AddPerson(102, m_pCastle, PERSON_JOB_FAMILY_MEMBER);
  pWife->m_bMale = 0;
  // The marriage is entered on both sides, and the son below names both parents; the family icon
  // is worked out from these numbers, not from the job alone.
  m_pRuler->m_nSpouseID = 102;
  pWife->m_nSpouseID = 100;
  CPerson* pSon = m_world->AddPerson(103, m_pCastle, PERSON_JOB_FAMILY_MEMBER);
  pSon->m_nFatherID = 100;
  pSon->m_nMotherID = 102;
  EXPECT_EQ(CDDDlgPersonnelInfo::FamilyIconOf(*pWife), PERSONNEL_FAMILY_RULER + 1);
  EXPECT_EQ(CDDDlgPersonnelInfo::FamilyIconOf(*pSon), PERSONNEL_FAMILY_RULER + 2);
  // Zero means that the person has no family icon; the general is neither ruler nor kin.
  EXPECT_EQ(CDDDlgPersonnelInfo::FamilyIconOf(*m_pGeneral), 0);
  EXPECT_TRUE(Open(pSon)->GetSpriteState(PERSONNEL_FAMILY_RULER + 2).bVisible);
}

TEST_F(PersonnelInfoTest, NamesThatResolveToUnknownShowDashes) {
  UseVariant(EGameVariant::Irda);
  // Irda reads the stored name keys: one the texts hold, one they do not.
  std::snprintf(m_pGeneral->m_szOtherName, sizeof m_pGeneral->m_szOtherName, "NoSuchName");
  auto d = Open(m_pGeneral);
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_FULL_NAME), u"Lieutenant");
  EXPECT_EQ(Text(*d, PERSONNEL_TXT_OTHER_NAME), u"--");
  // The label's style carries the value.
  EXPECT_EQ(d->GetTextBlockState(PERSONNEL_TXT_OTHER_NAME).nFontID, d->GetTextBlockState(3).nFontID);
  // Names as long as the buffer allows are cut, never overrun.
  std::string strLong(sizeof m_pGeneral->m_szFullName - 1, 'x');
  // The text is one character shorter than the buffer, which leaves room for the closing zero: the
  // longest name the field can hold.
  std::snprintf(m_pGeneral->m_szFullName, sizeof m_pGeneral->m_szFullName, "%s", strLong.c_str());
  auto d2 = Open(m_pGeneral);
  EXPECT_TRUE(d2->GetTextBlockState(PERSONNEL_TXT_FULL_NAME).bExists);
}

TEST_F(PersonnelInfoTest, ButtonsOpenTheHeadsAndTheWholeDescriptionAndAClickBesideCloses) {
  AddHeads(*m_pGeneral, 3);
  auto d = Open(m_pGeneral);
  // The fictional description does not fit its box: cut with dots, the more button shown.
  const std::u16string cut = Text(*d, PERSONNEL_TXT_DESCRIPTION);
  // The size has to be known first: with fewer than 3 characters the unsigned subtraction below
  // would wrap round and substr would throw.
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
  ASSERT_TRUE(d->GetSpriteState(PERSONNEL_MORE).bVisible);

  Click(*d, Centre(*d, PERSONNEL_HEADS_CUT));
  EXPECT_FALSE(d->IsCloseRequested());
  ASSERT_NE(d->GetChildDialog(), nullptr);
  EXPECT_EQ(d->GetChildDialog()->m_nType, DIALOG_TYPE_HEADS_CUT);
  EXPECT_EQ(static_cast<CDlgHeadsCut*>(d->GetChildDialog())->m_listHeadsCut.GetCount(), 3);
  // The table's Return closes it; the personnel information stays.
  Click(*d, Centre(*d->GetChildDialog(), HEADSCUT_RETURN));
  Frame(*d, 20);
  EXPECT_EQ(d->GetChildDialog(), nullptr);
  EXPECT_FALSE(d->IsCloseRequested());

  Click(*d, Centre(*d, PERSONNEL_MORE));
  ASSERT_NE(d->GetChildDialog(), nullptr);
  EXPECT_EQ(d->GetChildDialog()->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(d->GetChildDialog()->GetTextBlockState(0).strText.substr(0, 8), u"A person");
  // With a child open, a click outside closes the child alone. The press further down, with no
  // child left, closes the personnel dialog itself.
  Click(*d, CPoint2i(5, 5));  // closes the whole description
  Frame(*d, 20);
  EXPECT_EQ(d->GetChildDialog(), nullptr);
  EXPECT_FALSE(d->IsCloseRequested());

  // A press beside the buttons, even outside the dialog, closes it.
  Down(*d, CPoint2i(1000, 760));
  EXPECT_TRUE(d->IsCloseRequested());
}

TEST_F(PersonnelInfoTest, HiddenButtonsDoNotCatchTheClick) {
  // No heads: no heads-cut button; a click where it would be closes the dialog.
  auto d = Open(m_pGeneral);
  ASSERT_FALSE(d->GetSpriteState(PERSONNEL_HEADS_CUT).bVisible);
  // The hidden button still has a place, so its centre can be aimed at. If the hit test ignored
  // visibility, the click would open an empty table of heads instead of closing the dialog.
  Click(*d, Centre(*d, PERSONNEL_HEADS_CUT));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_EQ(d->GetChildDialog(), nullptr);
}

TEST_F(PersonnelInfoTest, SetupFormOpensRecruitmentAtOnceAndReportsItsAnswer) {
  AddHeads(*m_pGeneral, 2);
  m_pGeneral->m_nTroopType = 0;
  m_pGeneral->m_nTroopCount = 10;
  int32_t gold = 100;
  // The gold and the troops carry over between the passes. The first buys 10 more soldiers and
  // leaves 90 gold; the second starts with 20 and 90, so asking for 20 changes nothing and the
  // same end figures hold for a cancel.
  for (bool bAccept : {true, false}) {
    auto d = OpenForSetup(m_pGeneral, &gold);
    EXPECT_FALSE(HasLoadError(NewLog()));
    EXPECT_EQ(Text(*d, PERSONNEL_TXT_AGE), u"?");
    EXPECT_FALSE(d->GetTextBlockState(PERSONNEL_TXT_BASE_CITY_LABEL).bExists);
    EXPECT_FALSE(d->GetSpriteState(PERSONNEL_HEADS_CUT).bVisible) << "no heads outside a campaign";
    EXPECT_EQ(d->m_nGoldAtStart, gold);
    EXPECT_EQ(d->GetChildDialog(), nullptr);
    // Recruitment is not opened while the dialog is being made but in the frames after it, so the
    // child is null before this call and present after it.
    Frame(*d, 20);
    ASSERT_NE(d->GetChildDialog(), nullptr);
    auto& r = static_cast<CDDDlgRecruitment&>(*d->GetChildDialog());
    ASSERT_EQ(r.m_nType, DIALOG_TYPE_RECRUITMENT);
    EXPECT_EQ(r.m_rect.m_nLeft, 213);
    EXPECT_EQ(r.m_rect.m_nTop, 455);
    EXPECT_EQ(r.m_nCulture, 9);
    // Twenty light infantry instead of ten: ten more gold.
    ASSERT_TRUE(r.SetUnitCount(20, true));
    // This is the last use of r: the answer closes the child it refers to, and after the next
    // frames the reference would be dangling.
    Click(*d, Centre(r, bAccept ? RECRUIT_OK : RECRUIT_CANCEL));
    Frame(*d, 20);
    EXPECT_EQ(d->GetChildDialog(), nullptr) << "opened once only";
    EXPECT_EQ(d->m_bRecruitmentAccepted, bAccept);
    // Either answer ends recruitment alone; the personnel dialog stays open and keeps the outcome
    // in m_bRecruitmentAccepted for its caller.
    EXPECT_FALSE(d->IsCloseRequested());
    EXPECT_EQ(m_pGeneral->m_nTroopCount, 20);
    EXPECT_EQ(gold, 90);
    EXPECT_FALSE(d->m_bFired || d->m_bExecuted || d->m_bRetired);
  }
}
