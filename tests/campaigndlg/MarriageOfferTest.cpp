/*
 * Opens the marriage offer and four nation notices over one small campaign and compares their
 * sprites, texts and positions with fixed values. SetUp() builds the campaign, and
 * NationNoticeTest is an alias of the same fixture, so the notices use the same two nations. Ids
 * link test and dialog: many are a nation's or person's id plus a fixed offset. The offer reads
 * its campaign through m_mode, which must be set before Open(); the notices are handed their
 * nations or castles directly. Positions are written as 213 and 171 plus the place inside the box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationColorChange.h"
#include "campaigndlg/DlgNewNation.h"
#include "shell/GameFlags.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "campaigndlg/NationTexts.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DDDialogList.h"
#include "engine2d/scene/DDImageSet.h"
#include "support/SmallCampaign.h"

namespace {

// The map's part the offer reads: the campaign. The rest of the map is absent.
class FakeWorldMode : public CWorldModeInterface {
 public:
  explicit FakeWorldMode(CCampaignData* p) : m_pCampaign(p) {}
  CCampaignData* GetCampaignData() const override { return m_pCampaign; }
  CScene* GetMapScene() const override { return nullptr; }
  CPoint2i GetMapSize() const override { return CPoint2i(0, 0); }
  CWrldInfluenceMap* GetInfluenceMap() const override { return nullptr; }
  CPathMapInformation* GetPathTable() const override { return nullptr; }
  CDDDialogList& GetPendingDialogs() override { return m_pending; }
  void OpenDialog(CDDDialog*) override {}
  // Public so that a test can swap the campaign between two dialogs; a null pointer stands for a
  // map without a campaign.
  CCampaignData* m_pCampaign;
  CDDDialogList m_pending;
};

// The groom's nation 1 (two cities, four allies of strengths 10, 40, 30, 20, one enemy) and the
// bride's nation 2 (no flag, no name text, no allies).
class MarriageOfferTest : public CampaignDlgTest {
 protected:
  // The base set-up runs first, then the campaign, then the nations, since Nation() and Ruler()
  // both add to m_world. Ids must stay distinct: nation n brings castle n * 10, so nation 1 holds
  // castle 10 and the extra castle 11.
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    m_pHusbandSide = Nation(1, 1, 2);
    m_world->AddCastle(11, m_pHusbandSide);
    m_pWifeSide = Nation(2, -1, 3);
    m_pHusband = Ruler(100, m_pHusbandSide);
    // The bride is a family member, not the ruler. Person 200 rules nation 2, so a text that falls
    // back to the ruler's name can be told from one that names the bride.
    m_pWife = m_world->AddPerson(201, m_pWifeSide->m_castleList.m_lstCastles.front(),
                                 PERSON_JOB_FAMILY_MEMBER);
    Name(*m_pWife);
    m_pWife->m_bMale = 0;
    Ruler(200, m_pWifeSide);
    // Unsorted on purpose of the order check: nations 3, 4, 5 and 6 get 10, 40, 30 and 20, so
    // listing them by id would give a different row than listing them by strength.
    const int strengths[4] = {10, 40, 30, 20};
    for (int i = 0; i < 4; ++i) {
      CNation* p = Nation(3 + i, 3 + i, 4 + i);
      // The treaty is entered on the ally's side only: nations 3 to 6 each hold nation 1 in their
      // set, and nation 1's own set is left alone. The war of nation 7 below is entered the same
      // way.
      p->m_setMilitaryTreaties.Insert(1);
      p->m_intelligence.m_aanFigures[4][5] = strengths[i];
    }
    Nation(7, 7, 8)->m_setAtWar.Insert(1);
    // Entered in the husband's map under the bride's nation id; the offer shows this 37 as text
    // 19.
    m_pHusbandSide->m_mapFriendship.SetAt(2, 37);
  }
  // Frees the campaign before the base class tears down, the reverse of SetUp(). The raw nation
  // and person pointers of the fixture point into it and must not be used after this.
  void TearDown() override {
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  // Gives each nation a castle straight away, because Ruler() and SetUp() take the front of the
  // castle list and an empty list has no front.
  CNation* Nation(int32_t nID, int32_t nFlag, int32_t nColour) {
    CNation* p = m_world->AddNation(nID);
    p->m_nFlagID = nFlag;
    p->m_nColourID = nColour;
    p->m_strName = "Northmark";  // a name the texts know
    m_world->AddCastle(nID * 10, p);
    return p;
  }
  CPerson* Ruler(int32_t nID, CNation* pNation) {
    CPerson* p = m_world->AddPerson(nID, pNation->m_castleList.m_lstCastles.front(), PERSON_JOB_RULER);
    Name(*p);
    return p;
  }
  // Builds a new offer on each call. The background path is worked out here, so a test that
  // switches the variant has to do it before calling this.
  std::unique_ptr<CDlgMarriageOffer> Open() {
    const std::string bkgnd = FILE_AddVariantFolder("images\\wrld\\dlg_marriage_interface.BMP");
    return std::make_unique<CDlgMarriageOffer>(m_pHusband, m_pWife, 0, "LOCALTEXT_STD_WRLD_MARRIAGE_OFFER",
                                               bkgnd.c_str(), &m_mode);
  }
  std::unique_ptr<SmallCampaign> m_world;
  // Made together with the fixture, before SetUp() creates the campaign, hence the null start.
  FakeWorldMode m_mode{nullptr};
  CNation *m_pHusbandSide = nullptr, *m_pWifeSide = nullptr;
  CPerson *m_pHusband = nullptr, *m_pWife = nullptr;
};

TEST_F(MarriageOfferTest, TheBoxComparesBothNations) {
  m_mode.m_pCampaign = &m_world->m_campaign;
  m_pWifeSide->m_strName = "Nowhere";  // no name text
  auto d = Open();
  EXPECT_EQ(d->m_nType, DIALOG_TYPE_CONFIRM);
  EXPECT_NE(d->GetSprite(8), nullptr);
  EXPECT_NE(d->GetSprite(9), nullptr);
  // The sum is (436, 321): the box's corner (213, 171) plus (223, 150) inside it.
  EXPECT_EQ(d->GetSprite(8)->GetPosition(), CPoint2i(213 + 223, 171 + 150));
  // Banners: the bride's nation has no flag and shows flag 62.
  ASSERT_NE(d->GetSprite(12), nullptr);
  EXPECT_EQ(CDLG_NationFlagPath(-1), CDLG_NationFlagPath(62));
  EXPECT_NE(d->GetImageSet(2 + 10), nullptr);
  // The three strongest allies in strength order, left to right; the weakest left out.
  const CDDSprite* pFirst = d->GetSprite(4 + 14);   // strength 40
  const CDDSprite* pSecond = d->GetSprite(5 + 14);  // 30
  const CDDSprite* pThird = d->GetSprite(6 + 14);   // 20
  ASSERT_TRUE(pFirst && pSecond && pThird);
  EXPECT_EQ(pFirst->GetPosition(), CPoint2i(213 + 55, 171 + 175));
  // Each ally starts 12 pixels after the right edge of the one before. Using the sprite's own
  // width keeps the check independent of the size of the sample images.
  EXPECT_EQ(pSecond->m_nX, pFirst->m_nX + pFirst->m_nWidth + 12);
  EXPECT_EQ(pThird->m_nX, pSecond->m_nX + pSecond->m_nWidth + 12);
  EXPECT_EQ(d->GetSprite(3 + 14), nullptr);
  // Two missing sprites would both be null and compare equal, so this also demands that at least
  // one of the ids 518 and 519 exists.
  EXPECT_NE(d->GetSprite(3 + 515), d->GetSprite(4 + 515));
  EXPECT_EQ(d->GetSprite(7 + 14)->GetPosition(), CPoint2i(213 + 55, 171 + 250));  // the enemy
  // The bride's side lists nobody.
  for (int32_t n = 3; n <= 7; ++n) EXPECT_EQ(d->GetSprite(n + 1016), nullptr);
  auto text = [&](int32_t nID) { return d->GetTextBlockState(nID).strText; };
  // City counts: the groom's nation has castles 10 and 11, the bride's only castle 20.
  EXPECT_EQ(text(22), u"2");
  EXPECT_EQ(text(24), u"1");
  EXPECT_EQ(text(19), u"37");
  EXPECT_EQ(text(15), std::u16string(m_pHusband->GetDisplayName()));
  // A nation whose name has no text shows its ruler's name.
  EXPECT_EQ(text(12), std::u16string(m_pWifeSide->GetRuler(false)->GetDisplayName()));
  EXPECT_GT(d->GetTextBlockState(19).nX, d->GetTextBlockState(18).nX);
  EXPECT_EQ(d->GetTextBlock(19)->m_nZ, 32767);
}

// Each answer gets a dialog of its own, because an answer asks the dialog to close. One key is
// sent in lower case and the other in upper case. Sprite 0 is the button that accepts, sprite 1
// the one that refuses.
TEST_F(MarriageOfferTest, AnswersByKeyAndByButton) {
  m_mode.m_pCampaign = &m_world->m_campaign;
  auto yes = Open();
  Send(*yes, plat::WM_CHAR, 'y', 0);
  EXPECT_TRUE(yes->m_bYes);
  EXPECT_TRUE(yes->IsCloseRequested());
  auto no = Open();
  Send(*no, plat::WM_CHAR, 'N', 0);
  // A false flag alone would not show that the key was handled; the close request on the next line
  // does.
  EXPECT_FALSE(no->m_bYes);
  EXPECT_TRUE(no->IsCloseRequested());
  auto click = Open();
  Click(*click, Centre(*click, 1));
  EXPECT_FALSE(click->m_bYes);
  EXPECT_TRUE(click->IsCloseRequested());
  auto accept = Open();
  Click(*accept, Centre(*accept, 0));
  EXPECT_TRUE(accept->m_bYes);
  // Without a campaign the persons still show; the box has no banners.
  m_mode.m_pCampaign = nullptr;
  auto bare = Open();
  EXPECT_NE(bare->GetSprite(8), nullptr);
  EXPECT_EQ(bare->GetSprite(10), nullptr);
}

TEST_F(MarriageOfferTest, OpensFromTheSampleSetInBothLayouts) {
  m_mode.m_pCampaign = &m_world->m_campaign;
  g_nLogThreshold = 25;
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    NewLog();
    // The log is taken once before opening and once after, so that the text checked here belongs
    // to this variant's dialog and not to the previous pass.
    auto d = Open();
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << log;
    EXPECT_FALSE(HasMissingText(log)) << log;
    // Sprite 10 stands at (255, 239) in Irda and at (251, 272) in Brask, which shows that the
    // layout really changed with the variant.
    EXPECT_EQ(d->GetSprite(10)->GetPosition(),
              v == EGameVariant::Irda ? CPoint2i(213 + 42, 171 + 68) : CPoint2i(213 + 38, 171 + 101));
  }
}

}  // namespace

namespace {

// The nation notices over the same nations: the husband's nation 1 takes over the bride's 2.
using NationNoticeTest = MarriageOfferTest;

// The notice needs only the nation, so m_mode stays unset. A new dialog is made in each pass,
// after the variant is chosen, and the right click at its end must make it ask to close.
TEST_F(NationNoticeTest, ColourChangeShowsTheNationsFigures) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    const bool bIrda = v == EGameVariant::Irda;
    m_pWifeSide->m_strName = "Nowhere";  // no name text
    CDlgNationColorChange d(m_pWifeSide);
    EXPECT_EQ(d.m_nType, DIALOG_TYPE_NATION_COLOR_CHANGE);
    EXPECT_EQ(d.GetTextBlockState(7).strText, u"1");
    EXPECT_EQ(d.GetTextBlockState(7).nX, 213 + (bIrda ? 158 : 150));
    EXPECT_EQ(d.GetTextBlockState(6).strText, DLG_Decimal(m_pWifeSide->GetPopulation()));
    // Without a name text: the ruler's name, in Irda nothing.
    EXPECT_EQ(d.GetTextBlockState(5).strText,
              bIrda ? u"" : std::u16string(m_pWifeSide->GetRuler(false)->GetDisplayName()));
    ASSERT_NE(d.GetSprite(1), nullptr);  // flag 62 over
    EXPECT_NE(d.GetSprite(0), nullptr);  // the colour
    EXPECT_EQ(d.GetSprite(1)->m_nZ, 181);
    Send(d, plat::WM_RBUTTONDOWN, 0, At(CPoint2i(300, 300)));
    EXPECT_TRUE(d.IsCloseRequested());
  }
}

TEST_F(NationNoticeTest, EliminatedShowsBothNationsAndTheirRulers) {
  m_mode.m_pCampaign = &m_world->m_campaign;
  // Set before the dialogs are built, as the star's row is chosen from it. Rows count from 0, so
  // the expected row 4 is the fifth.
  m_pHusband->m_reward.m_nRewardLevel = 9;
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    const bool bIrda = v == EGameVariant::Irda;
    g_nLogThreshold = 25;
    NewLog();
    CDlgNationEliminated d(false, m_pWifeSide, m_pHusbandSide,
                           bIrda ? "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_MILITARY"
                                 : "LOCALTEXT_STD_WRLD_NATIONELIM_MSG_MILITARY");
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << log;
    EXPECT_FALSE(HasMissingText(log)) << log;
    EXPECT_EQ(d.m_nType, DIALOG_TYPE_NATION_ELIMINATED);
    // The portraits are those of the rulers, 200 and 100, not of the bride 201. Portrait ids are
    // person id + 4, here 204 and 104; the star of the victor's ruler is 100 + 400005 = 400105.
    const int32_t E = m_pWifeSide->GetRuler(false)->m_nID;
    const int32_t T = m_pHusband->m_nID;
    ASSERT_NE(d.GetSprite(E + 4), nullptr);
    ASSERT_NE(d.GetSprite(T + 4), nullptr);
    EXPECT_EQ(d.GetSprite(T + 4)->GetPosition(),
              bIrda ? CPoint2i(213 + 337, 171 + 150) : CPoint2i(213 + 530, 171 + 70));
    EXPECT_EQ(d.GetTextBlockState(10).strText, std::u16string(m_pHusband->GetDisplayName()));
    // Compares presence with the variant in one line: text block 5 must exist in Brask and must be
    // missing in Irda.
    EXPECT_EQ(d.GetTextBlock(5) != nullptr, !bIrda);
    // The Irda portraits carry the reward star (level 9 shows the fifth row) but no job icon.
    EXPECT_EQ(d.GetSprite(T + 400005) != nullptr, bIrda);
    if (bIrda) {
      EXPECT_EQ(d.GetSprite(T + 400005)->GetRow(), 4);
    }
    EXPECT_EQ(d.GetSprite(T + 800006), nullptr);
    for (int32_t id : {0, 1, 2, 3, 1600008, 1600009}) EXPECT_NE(d.GetSprite(id), nullptr) << id;
  }
}

}  // namespace

namespace {

// Runs four cases, both variants times both players. The moved capital belongs to nation 2, so
// with player 2 the message addresses the player, and with player 1 it is the general one.
TEST_F(NationNoticeTest, CapitalMovedNamesBothCapitalsAndNations) {
  CCastle* pOld = m_pWifeSide->m_castleList.m_lstCastles.front();
  CCastle* pNew = m_world->AddCastle(21, m_pWifeSide);
  for (CCastle* p : {pOld, pNew}) p->m_strName = "Northwatch";
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    const bool bIrda = v == EGameVariant::Irda;
    for (int32_t nPlayer : {2, 1}) {
      // Must be set before the dialog is built, since the message is picked according to the
      // player's nation.
      m_world->m_campaign.m_nPlayerNationID = nPlayer;
      g_nLogThreshold = 25;
      NewLog();
      CDlgCapitalMoved d(pOld, pNew, m_pWifeSide, m_pHusbandSide);
      const std::string log = NewLog();
      EXPECT_FALSE(HasLoadError(log)) << log;
      EXPECT_FALSE(HasMissingText(log)) << log;
      EXPECT_EQ(d.m_nType, DIALOG_TYPE_CAPITAL_MOVED);
      // Irda with player 2, for example, gives LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_MSG_PLAYER. The
      // expected words are then fetched by that tag, so the test does not depend on the wording of
      // the sample texts.
      const std::string key = std::string(bIrda ? "LOCALTEXT_Irda" : "LOCALTEXT_STD") +
                              "_WRLD_CAPITALMOVEDDLG_" + (nPlayer == 2 ? "MSG_PLAYER" : "MSG");
      EXPECT_EQ(d.GetTextBlockState(0).strText,
                std::u16string(DLG_GetTextBlockByTag(key.c_str())->GetText()));
      EXPECT_EQ(d.GetTextBlock(4)->m_nFontID, d.GetTextBlock(3)->m_nFontID);
      EXPECT_EQ(d.GetTextBlockState(6).nY, 171 + (bIrda ? 155 : 120));
      EXPECT_EQ(d.GetSprite(5) != nullptr, !bIrda);  // the box
      ASSERT_NE(d.GetSprite(3), nullptr);
      EXPECT_EQ(d.GetSprite(3)->GetPosition(),
                bIrda ? CPoint2i(213 + 58, 171 + 235) : CPoint2i(213 + 322, 171 + 100));
    }
  }
}

}  // namespace

namespace {

// Both layouts hold the portrait's condition icons (20 rows of 5), its four family icons and the
// reward-star, job and division-type icons.
void ExpectPortraitIconSets(CDlgNewNation& d) {
  const struct {
    int32_t nID, nRows, nCols;
  } kSets[] = {{12, 20, 5}, {8, 1, 1}, {9, 1, 1}, {10, 1, 1}, {11, 1, 1}, {1, 5, 1}, {2, 1, 15}, {3, 5, 5}};
  for (const auto& k : kSets) {
    // Image sets and sprites are numbered separately: set 3 holds the 5 by 5 icons, while sprite 3
    // of the same dialog is a banner.
    const CDDImageSet* p = d.GetImageSet(k.nID);
    // A failed ASSERT leaves only this helper, and the calling test goes on after it. ASSERT also
    // needs a function returning void.
    ASSERT_NE(p, nullptr) << k.nID;
    EXPECT_EQ(p->m_nRows, k.nRows) << k.nID;
    EXPECT_EQ(p->m_nCols, k.nCols) << k.nID;
  }
}

// Chooses no variant itself, so the dialog opens in the one the base set-up leaves.
TEST_F(NationNoticeTest, NewNationShowsBothNationsBesideTheNewRuler) {
  m_pWifeSide->m_strName = "Nowhere";  // the new nation's name has no text yet
  // Castle 20 is nation 2's own city. Nation 1 is given no capital, which is why text 25 is filled
  // and text 30 stays empty.
  m_pWifeSide->m_nCapitalID = 20;
  for (CCastle* p : m_pWifeSide->m_castleList.m_lstCastles) p->m_strName = "Northwatch";
  g_nLogThreshold = 25;
  NewLog();
  CDlgNewNation d(m_pWifeSide, m_pHusbandSide);
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
  EXPECT_EQ(d.m_nType, DIALOG_TYPE_NEW_NATION);
  CPerson* pNewRuler = m_pWifeSide->GetRuler(false);
  // With no text for the nation's name, both text 5 and text 3 show the new ruler's name.
  EXPECT_EQ(d.GetTextBlockState(5).strText, std::u16string(pNewRuler->GetDisplayName()));
  EXPECT_EQ(d.GetTextBlockState(3).strText, std::u16string(pNewRuler->GetDisplayName()));
  EXPECT_EQ(d.GetTextBlockState(24).strText, u"1");
  EXPECT_EQ(d.GetTextBlockState(29).strText, u"2");
  EXPECT_NE(d.GetTextBlockState(25).strText, u"");  // the new nation's capital
  EXPECT_EQ(d.GetTextBlockState(30).strText, u"");  // the former nation has none
  EXPECT_EQ(d.GetTextBlockState(30).nY, 171 + 274);
  EXPECT_GT(d.GetTextBlockState(1).nX, d.GetTextBlockState(0).nX);
  for (int32_t id : {0, 1, 2, 3, 4, 3200013}) EXPECT_NE(d.GetSprite(id), nullptr) << id;
  EXPECT_NE(d.GetSprite(3)->m_pImageSet, d.GetSprite(14)->m_pImageSet);  // banner, not stamp
  EXPECT_EQ(d.GetSprite(2)->m_nZ, 32668);
  ExpectPortraitIconSets(d);
}

// The Irda layout: both nations' figures side by side (ratings as whole percentages), the new
// lord under the description, his portrait with its icons at (58, 92) and no panel.
TEST_F(NationNoticeTest, NewNationInIrdaShowsBothClansFiguresSideBySide) {
  UseVariant(EGameVariant::Irda);
  m_pWifeSide->m_nCapitalID = 20;
  for (CCastle* p : m_pWifeSide->m_castleList.m_lstCastles) p->m_strName = "Northwatch";
  g_nLogThreshold = 25;
  NewLog();
  CDlgNewNation d(m_pWifeSide, m_pHusbandSide);
  const std::string log = NewLog();
  EXPECT_FALSE(HasLoadError(log)) << log;
  // The labels are the Irda texts (the small campaign's lord has no name text of his own).
  for (int32_t id : {0, 2, 4, 6, 7, 11, 12, 13, 14, 15}) EXPECT_FALSE(d.GetTextBlockState(id).strText.empty()) << id;
  EXPECT_EQ(d.GetSprite(3200013), nullptr) << "no panel";
  const CPoint2i at(213, 171);
  EXPECT_EQ(d.GetTextBlockState(0).nX, at.m_nX + 72);
  const struct {
    int32_t nLabel, nNew, nFormer, y;
  } rows[] = {{11, 21, 26, 213}, {12, 22, 27, 231}, {13, 23, 28, 249}, {14, 24, 29, 267}, {15, 25, 30, 285}};
  for (const auto& r : rows) {
    EXPECT_EQ(d.GetTextBlockState(r.nLabel).nX, at.m_nX + 58) << r.nLabel;
    EXPECT_EQ(d.GetTextBlockState(r.nNew).nX, at.m_nX + 190) << r.nNew;
    EXPECT_EQ(d.GetTextBlockState(r.nFormer).nX, at.m_nX + 379) << r.nFormer;
    for (int32_t id : {r.nLabel, r.nNew, r.nFormer}) EXPECT_EQ(d.GetTextBlockState(id).nY, at.m_nY + r.y) << id;
  }
  // Widens the digits one by one, which is enough because a decimal number has only ASCII
  // characters.
  auto decimal = [](long n) {
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
  };
  // Ratings are fractions, so 0.456 would be shown as 46; lround takes halves away from zero. Text
  // 21 is checked for the new nation and 27 for the former, one from each column.
  EXPECT_EQ(d.GetTextBlockState(21).strText, decimal(std::lround(100.0 * m_pWifeSide->GetMilitaryRating())));
  EXPECT_EQ(d.GetTextBlockState(27).strText, decimal(std::lround(100.0 * m_pHusbandSide->GetEconomyRating())));
  EXPECT_EQ(d.GetTextBlockState(23).strText, decimal(m_pWifeSide->GetPopulation()));
  EXPECT_EQ(d.GetTextBlockState(24).strText, u"1");
  EXPECT_EQ(d.GetTextBlockState(29).strText, u"2");
  EXPECT_NE(d.GetTextBlockState(25).strText, u"");
  EXPECT_EQ(d.GetTextBlockState(30).strText, u"") << "the former clan has no capital";
  // The new lord's name follows its label, and the label stands below the clan's name.
  EXPECT_GT(d.GetTextBlockState(3).nX, d.GetTextBlockState(2).nX);
  EXPECT_GT(d.GetTextBlockState(2).nY, d.GetTextBlockState(4).nY);
  EXPECT_FALSE(d.GetTextBlockState(3).strText.empty());
  const CDDSprite* pPortrait = d.GetSprite(0);
  ASSERT_NE(pPortrait, nullptr);
  EXPECT_EQ(pPortrait->GetPosition(), CPoint2i(at.m_nX + 58, at.m_nY + 92));
  CPerson* pNewRuler = m_pWifeSide->GetRuler(false);
  // The icon is demanded only while the game flag is on; with the flag off nothing is checked. For
  // ruler 200 the id is 1600209.
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) {
    EXPECT_NE(d.GetSprite(pNewRuler->m_nID + 1600009), nullptr) << "the ruler's icon";
  }
  ASSERT_NE(d.GetSprite(1), nullptr);
  EXPECT_EQ(d.GetSprite(1)->GetPosition(), CPoint2i(at.m_nX + 170, at.m_nY + 170));
  ASSERT_NE(d.GetSprite(3), nullptr);
  EXPECT_EQ(d.GetSprite(3)->GetPosition(), CPoint2i(at.m_nX + 475, at.m_nY + 170));
  ExpectPortraitIconSets(d);
}

}  // namespace
