// The palace's person and city lists on the sample campaign: the hover pop-up over the map, the
// rows of the five column sets, the transfers of persons between cities and the governor
// appointments, each read back from the palace's texts, its nested dialogs and the campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/DlgNewNation.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPersonInfo.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/CauseEffectList.h"
#include "nations/Nation.h"
#include "nations/NationalIntelligence.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WorldMapTestSupport.h"

namespace {

class PalacePeopleTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
  }
  void TearDown() override {
    m_pPalace.reset();
    WorldMapTest::TearDown();
  }
  CCampaignData& Campaign() { return *m_pMode->m_pCampaignData; }
  // A palace over the sample campaign in the variant, every help seen, on the page.
  CDDDlgPalace& Palace(EGameVariant v, int32_t nTab) {
    // The map starts on the sample (Brask) campaign; the palace then runs in the variant.
    if (!m_pMode) {
      SetVariant(EGameVariant::Brask);
      Start();
    }
    SetVariant(v);
    CDDModeWrld& w = *m_pMode;
    for (int32_t k : {PALACE_HELP_SHOWN_INDEX, 7, 8, 9, 13}) m_options.m_abHelpShown[k] = true;
    m_pPalace = std::make_unique<CDDDlgPalace>(&w);
    m_pPalace->HideCurrentPage(true, true);
    m_pPalace->EnterPage(nTab);
    return *m_pPalace;
  }
  CNation* Player() { return Campaign().m_nationList.GetNationByID(sampledata::kSamplePlayerNationID); }
  // A castle of the player's nation other than the capital (the n-th), or a foreign one.
  CCastle* OwnCastle(int n) {
    for (CCastle* c : Campaign().m_castleList.m_lstCastles)
      if (c && !c->IsSpecialCastle() && c->m_pNation == Player() && !c->IsCapital() && n-- == 0) return c;
    return nullptr;
  }
  CCastle* ForeignCastle() {
    for (CCastle* c : Campaign().m_castleList.m_lstCastles)
      if (c && !c->IsSpecialCastle() && c->m_pNation && c->m_pNation != Player()) return c;
    return nullptr;
  }
  // A general of the player's nation living in the castle (not its governor).
  CPerson* GeneralOf(const CCastle* pCastle) {
    for (CPerson* p : Campaign().m_personList.m_lstPersons)
      if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->GetBaseCastle() == pCastle &&
          p->IsAdult() && p->m_nBusyTurns == 0)
        return p;
    return nullptr;
  }
  // A general of the player's nation based outside the first castle; one is moved when none is.
  CPerson* GeneralElsewhere() {
    for (int n = 1; OwnCastle(n); ++n)
      if (CPerson* q = GeneralOf(OwnCastle(n))) return q;
    CPerson* q = GeneralOf(OwnCastle(0));
    if (q && OwnCastle(1)) OwnCastle(1)->TransferPerson(q);
    return q;
  }
  static std::u16string Text(const CDDDialog& d, int32_t nID) { return d.GetTextBlockState(nID).strText; }
  // The nested dialog's request id, or -1.
  static int32_t ChildRequest(const CDDDlgPalace& p) {
    return p.GetChildDialog() ? p.GetChildDialog()->m_nID : -1;
  }
  // Answers the first queued (else the open) question and hands it back to the palace.
  static void Answer(CDDDlgPalace& p, bool bYes) {
    CDDDialog* pDialog = p.m_qPendingDialogs.PopFront();
    const bool bQueued = pDialog != nullptr;
    if (!pDialog) pDialog = p.GetChildDialog();
    ASSERT_NE(pDialog, nullptr);
    if (auto* c = dynamic_cast<CDDDlgConfirm*>(pDialog)) c->m_bYes = bYes;
    if (auto* c = dynamic_cast<CDDDlgConfirmWithPortrait*>(pDialog)) c->m_bYes = bYes;
    p.HandleDialogClosing(pDialog);
    if (bQueued) delete pDialog;
  }

  std::unique_ptr<CDDDlgPalace> m_pPalace;
};

std::u16string palace_u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The pop-up's value texts: owner, city, governor, supplies, troops; the total and the reasons.
constexpr int32_t kGovernorText = 3091532;
constexpr int32_t kSuppliesText = 3091533;
constexpr int32_t kTroopsText = 3091534;
constexpr int32_t kTotalText = 3091539;
constexpr int32_t kFirstReasonText = 3091542;

TEST_F(PalacePeopleTest, TheHoverPopupFollowsTheCastleUnderTheMouse) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CCastle* pOwn = OwnCastle(0);
  CCastle* pForeign = ForeignCastle();
  ASSERT_TRUE(pOwn && pForeign && p.m_pCapitalCastle);
  const CDDSprite* pOwnFlag = p.GetSprite(PALACE_BASE_CASTLE_FLAG + pOwn->m_nID);
  ASSERT_NE(pOwnFlag, nullptr);

  // Off every castle: the capital.
  p.UpdateHoverInfo(CPoint2i(5, 5));
  EXPECT_EQ(p.m_nHoverCastleID, p.m_pCapitalCastle->m_nID);
  EXPECT_TRUE(p.m_bShowInfoPopup);
  // Over a castle's flag: that castle, with supplies and troops of the player's own castle.
  p.UpdateHoverInfo(Centre(pOwnFlag));
  EXPECT_EQ(p.m_nHoverCastleID, pOwn->m_nID);
  EXPECT_EQ(Text(p, kSuppliesText), palace_u16(std::to_string(pOwn->GetResourceAmount(5))));
  // Moving within the same castle does not write the pop-up again.
  p.GetTextBlock(kSuppliesText)->SetText(u"mark");
  p.UpdateHoverInfo(Centre(pOwnFlag));
  EXPECT_EQ(Text(p, kSuppliesText), u"mark");
  // A page switch hides the pop-up but keeps the castle: only another castle shows it again.
  p.HideCurrentPage(true, true);
  p.EnterPage(PALACE_TAB_MAIN);
  EXPECT_FALSE(p.m_bShowInfoPopup);
  p.UpdateHoverInfo(Centre(pOwnFlag));
  EXPECT_FALSE(p.m_bShowInfoPopup);
  p.UpdateHoverInfo(CPoint2i(5, 5));
  EXPECT_TRUE(p.m_bShowInfoPopup);
}

TEST_F(PalacePeopleTest, ThePopupTellsOnlyWhatThePlayerMaySeeAndTheOpinionByReason) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CCastle* pForeign = ForeignCastle();
  ASSERT_NE(pForeign, nullptr);
  CNation* pOwner = pForeign->m_pNation;
  ASSERT_FALSE(pForeign->IsInfoVisibleToNation(Player()));
  // Reasons towards the player: two of the first row's kind, nothing of the second, a loss in
  // the third; an entry about another nation counts nowhere.
  const CDate date;
  auto& memory = pOwner->m_history.m_listCauseEffects;
  memory.Clear(true);
  memory.AddRecord(0x4000, Player()->m_nID, pOwner->m_nID, 3, date, date);
  memory.AddRecord(0x4000, Player()->m_nID, pOwner->m_nID, 4, date, date);
  memory.AddRecord(0x8, Player()->m_nID, pOwner->m_nID, -6, date, date);
  memory.AddRecord(0x8, Player()->m_nID + 1000, pOwner->m_nID, 50, date, date);
  p.ShowCastleInfoPopup(pForeign, CPoint2i(30, 209));
  EXPECT_EQ(Text(p, kSuppliesText), u"????");
  EXPECT_EQ(Text(p, kTroopsText), u"????");
  EXPECT_EQ(Text(p, kFirstReasonText), u"+7");
  EXPECT_EQ(Text(p, kFirstReasonText + 2), u" 0");
  EXPECT_EQ(Text(p, kFirstReasonText + 4), u"-6");
  EXPECT_EQ(Text(p, kTotalText), palace_u16(std::to_string(pOwner->GetFriendship(Player()))));
  EXPECT_FALSE(p.GetTextBlockState(kTotalText).bHidden);
  EXPECT_TRUE(p.GetSpriteState(10228083).bVisible);
  // A castle of the selected nation hides the whole block.
  p.ShowCastleInfoPopup(OwnCastle(0), CPoint2i(30, 209));
  EXPECT_TRUE(p.GetTextBlockState(kTotalText).bHidden);
  EXPECT_TRUE(p.GetTextBlockState(kFirstReasonText).bHidden);
  EXPECT_FALSE(p.GetSpriteState(10228083).bVisible);
  // The capital of a nation without ruler leaves the governor field as it was.
  CPerson* pRuler = Player()->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  p.GetTextBlock(kGovernorText)->SetText(u"before");
  pRuler->m_dwJobFlag = PERSON_JOB_GENERAL;
  p.ShowCastleInfoPopup(p.m_pCapitalCastle, CPoint2i(30, 209));
  pRuler->m_dwJobFlag = PERSON_JOB_RULER;
  EXPECT_EQ(Text(p, kGovernorText), u"before");
}

TEST_F(PalacePeopleTest, TheArmyPanelShowsNothingWithTwoArmiesSelected) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  ASSERT_GE(Campaign().m_worldArmyList.m_lstArmies.size(), 2u);
  auto it = Campaign().m_worldArmyList.m_lstArmies.begin();
  const int32_t nFirst = (*it)->m_nID, nSecond = (*++it)->m_nID;
  p.m_lstSelectedArmyIDs.AddTail(nFirst);
  p.ShowArmyPanel(true);
  EXPECT_FALSE(p.GetTextBlockState(10652).bHidden);
  p.m_lstSelectedArmyIDs.AddTail(nSecond);
  p.ShowArmyPanel(true);
  EXPECT_TRUE(p.GetTextBlockState(10652).bHidden);
  EXPECT_TRUE(p.GetTextBlockState(10651).bHidden);
}

TEST_F(PalacePeopleTest, EveryVariantBuildsThePersonRowsItShows) {
  // Pemra, Irda and Ulvo show the person list too: their rows carry the person's columns, not a
  // blank plate under a count of persons.
  for (EGameVariant v : {EGameVariant::Pemra, EGameVariant::Irda, EGameVariant::Ulvo, EGameVariant::Ozul}) {
    SCOPED_TRACE(static_cast<int>(v));
    CDDDlgPalace& p = Palace(v, PALACE_TAB_MAIN);
    CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
    p.m_nColumnSet = 3;
    CDDSprite* pRow = p.CreatePersonRow(pRuler);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->m_nID, 104050 + pRuler->m_nID);
    for (int32_t nBase : {4048, 54049, 104050, 154051, 204052})
      EXPECT_TRUE(p.GetSpriteState(nBase + pRuler->m_nID).bExists) << nBase;
    EXPECT_EQ(p.CreatePersonRow(nullptr), nullptr);
    m_pPalace.reset();
  }
  // Pemra's main page lists the nation's persons by name in its first column set.
  CDDDlgPalace& p = Palace(EGameVariant::Pemra, PALACE_TAB_MAIN);
  ASSERT_GT(p.m_lstPersons.GetCount(), 0);
  const CPerson* pFirst = p.m_lstPersons.m_lstPersons.front();
  const CTextBlockState name = p.GetTextBlockState(131737 + pFirst->m_nID);
  EXPECT_TRUE(name.bExists);
  EXPECT_FALSE(name.bHidden);
}

TEST_F(PalacePeopleTest, ThePagesThatPickAPersonListTheNationsPersons) {
  // A governor is dragged from the governor page's list, a messenger from the messenger page's
  // (the page the palace opens on): neither list may stand empty while the nation has persons.
  const struct {
    EGameVariant v;
    int32_t nTab;
  } cases[] = {{EGameVariant::Pemra, PALACE_TAB_GOVERNOR}, {EGameVariant::Ozul, PALACE_TAB_GOVERNOR},
               {EGameVariant::Irda, PALACE_TAB_GOVERNOR},  {EGameVariant::Pemra, PALACE_TAB_MESSENGER},
               {EGameVariant::Ozul, PALACE_TAB_MESSENGER}, {EGameVariant::Irda, PALACE_TAB_MESSENGER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.v)) + " " + std::to_string(c.nTab));
    CDDDlgPalace& p = Palace(c.v, c.nTab);
    ASSERT_GT(p.m_lstPersons.GetCount(), 0);
    for (const CPerson* q : p.m_lstPersons.m_lstPersons) EXPECT_EQ(q->m_nNationID, Player()->m_nID);
    m_pPalace.reset();
  }
}

TEST_F(PalacePeopleTest, CityRowsShowTheColumnsOfTheirSet) {
  CDDDlgPalace& p = Palace(EGameVariant::Pemra, PALACE_TAB_MAIN);
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  const int32_t id = pCapital->m_nID;
  auto text = [&](int32_t nID) {
    const CTextBlock* b = p.GetTextBlock(nID);
    return b && !(b->m_dwFlags & RF_HIDDEN) ? std::u16string(b->GetText()) : std::u16string(u"<hidden>");
  };
  // Set 1: the city, its governor (the ruler for the capital), its persons, its facilities.
  const std::u16string city = p.CityColumnText(pCapital, 1, 1, 0);
  EXPECT_FALSE(city.empty());
  EXPECT_EQ(text(3591525 + id), city);
  EXPECT_EQ(text(121209 + id).substr(0, 3), std::u16string(Player()->GetRuler(false)->GetDisplayName()).substr(0, 3));
  EXPECT_EQ(text(122211 + id), palace_u16(std::to_string(pCapital->m_personList.GetCount())));
  EXPECT_TRUE(p.GetSpriteState(969086 + id).bVisible);
  EXPECT_EQ(text(124216 + id), u"<hidden>");
  // Set 2, sub-set 2: the stocks as amount/capacity; the first set's texts go out of view.
  p.m_nCitySet = 2;
  p.m_nCitySubSet = 2;
  p.ShowCityList(true);
  EXPECT_EQ(text(126722 + id), city);
  EXPECT_EQ(text(127223 + id), palace_u16(std::to_string(pCapital->GetResourceAmount(0)) + "/" +
                                          std::to_string(pCapital->GetResourceCapacity(0, true))));
  EXPECT_EQ(text(3591525 + id), u"<hidden>");
  EXPECT_FALSE(p.GetSpriteState(969086 + id).bVisible);
  // A castle of another nation shows its name and governor, "?" for its figures.
  CCastle* pForeign = ForeignCastle();
  ASSERT_NE(pForeign, nullptr);
  EXPECT_FALSE(p.CityColumnText(pForeign, 1, 1, 0).empty());
  EXPECT_EQ(p.CityColumnText(pForeign, 1, 1, 2), u"?");
  EXPECT_EQ(p.CityColumnText(pForeign, 3, 2, 1), u"?");
  p.ShowCityList(false);
  EXPECT_EQ(text(126722 + id), u"<hidden>");
}

TEST_F(PalacePeopleTest, TheColumnsOfTheFiveSets) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  CPerson* pGeneral = GeneralOf(OwnCastle(0));
  ASSERT_TRUE(pRuler && pGeneral);
  // Loyalty "--" and the royal mark for the ruler; a plain general shows his loyalty.
  EXPECT_EQ(p.ColumnText(1, 5, pRuler), u"--");
  EXPECT_EQ(p.ColumnText(1, 7, pRuler), u"X");
  EXPECT_EQ(p.ColumnText(3, 4, pRuler), u"X");
  EXPECT_EQ(p.ColumnText(1, 5, pGeneral), palace_u16(std::to_string(pGeneral->m_nLoyalty)));
  if (!pGeneral->IsCloseRelativeOf(*pRuler)) {
    EXPECT_EQ(p.ColumnText(1, 7, pGeneral), u"");
  }
  // An unset title reads as no title and is not written back.
  pGeneral->m_nTitle = -1;
  const std::u16string none = p.ColumnText(4, 0, pGeneral);
  EXPECT_EQ(pGeneral->m_nTitle, -1);
  pGeneral->m_nTitle = 47;
  EXPECT_EQ(p.ColumnText(4, 0, pGeneral), none);

  // Filling: the set's texts show at the row's y; another set's stay hidden.
  ASSERT_NE(p.CreatePersonRow(pGeneral), nullptr);
  p.FillColumnSet(2, true, pGeneral, 500);
  p.FillColumnSet(1, false, pGeneral, 500);
  EXPECT_FALSE(p.GetTextBlockState(731750 + pGeneral->m_nID).bHidden);
  EXPECT_EQ(p.GetTextBlockState(731750 + pGeneral->m_nID).nY, 500);
  EXPECT_TRUE(p.GetTextBlockState(231739 + pGeneral->m_nID).bHidden);
  // Set 5 without spouse: no spouse portrait or name.
  pGeneral->m_nSpouseID = -1;
  p.FillColumnSet(5, true, pGeneral, 500);
  EXPECT_FALSE(p.GetSpriteState(1120091 + pGeneral->m_nID).bVisible);
  EXPECT_FALSE(p.GetTextBlockState(2031779 + pGeneral->m_nID).bExists &&
               !p.GetTextBlockState(2031779 + pGeneral->m_nID).bHidden);
}

TEST_F(PalacePeopleTest, TheLocationIconByHomeSpyingAndTravel) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CPerson* pGeneral = GeneralOf(OwnCastle(0));
  CPerson* pForeign = GeneralOf(ForeignCastle());
  ASSERT_TRUE(pGeneral && pForeign);
  ASSERT_NE(p.CreatePersonRow(pGeneral), nullptr);
  ASSERT_NE(p.CreatePersonRow(pForeign), nullptr);
  auto visible = [&](int32_t nBase, const CPerson* q) { return p.GetSpriteState(nBase + q->m_nID).bVisible; };
  // A foreign castle nobody spies on: no icon at all.
  ASSERT_FALSE(pForeign->GetBaseCastle()->IsSpiedOnByNation(Player()));
  p.FillColumnSet(1, true, pForeign, 450);
  EXPECT_FALSE(visible(7808705, pForeign) || visible(7858706, pForeign) || visible(7908707, pForeign));
  // At home: in the city; travelling: arriving with the turns; a travelling child: in the city.
  p.FillColumnSet(1, true, pGeneral, 450);
  EXPECT_TRUE(visible(7858706, pGeneral));
  pGeneral->m_nBusyTurns = 3;
  p.FillColumnSet(2, true, pGeneral, 450);
  EXPECT_TRUE(visible(8008710, pGeneral));
  EXPECT_FALSE(visible(8058711, pGeneral));
  const int32_t nBirth = pGeneral->m_nBirthYear;
  pGeneral->m_nBirthYear = pGeneral->GetCurrentYear() - 10;
  p.FillColumnSet(2, true, pGeneral, 450);
  EXPECT_FALSE(visible(8008710, pGeneral));
  EXPECT_TRUE(visible(8058711, pGeneral));
  pGeneral->m_nBirthYear = nBirth;
  pGeneral->m_nBusyTurns = 0;
}

TEST_F(PalacePeopleTest, DropsOfPersonsOnCities) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CCastle* pFrom = OwnCastle(0);
  CCastle* pTo = OwnCastle(1);
  CCastle* pForeign = ForeignCastle();
  CPerson* pGeneral = GeneralOf(pFrom);
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  ASSERT_TRUE(pFrom && pTo && pForeign && pGeneral && pRuler);
  p.m_lstPersons.Clear(false);
  p.m_lstPersons.AddTail(pRuler);
  p.m_lstPersons.AddTail(pGeneral);
  auto select = [&](std::initializer_list<int32_t> ids) {
    p.m_lstSelectedPersonIDs.RemoveAll();
    for (int32_t n : ids) p.m_lstSelectedPersonIDs.AddTail(n);
  };
  auto flag = [&](const CCastle* c) { return Centre(p, PALACE_BASE_CASTLE_FLAG + c->m_nID); };
  // A dragged portrait that every drop hides.
  CDDSprite* pDrag = p.GetSprite(PALACE_SPRITE_INFO_POPUP);
  auto drag = [&]() {
    pDrag->SetVisible(true);
    p.m_pSelectedPortrait = pDrag;
  };

  // A foreign city: notice 6640, nothing collected.
  select({pGeneral->m_nID});
  drag();
  p.DropPersonsOnCity(flag(pForeign));
  EXPECT_EQ(ChildRequest(p), 6640);
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
  EXPECT_FALSE(pDrag->IsVisible());
  // The city where a selected person already lives: notice 6641, and nothing stays collected.
  select({pRuler->m_nID, pGeneral->m_nID});
  p.DropPersonsOnCity(flag(pFrom));
  EXPECT_EQ(ChildRequest(p), 6641);
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
  // Only persons who may not move (the ruler): the question still comes, with nothing to move.
  select({pRuler->m_nID});
  p.DropPersonsOnCity(flag(pTo));
  EXPECT_EQ(ChildRequest(p), 5539);
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
  // A general to another city of the nation: asked, and moved on yes.
  select({pRuler->m_nID, pGeneral->m_nID});
  p.DropPersonsOnCity(flag(pTo));
  ASSERT_EQ(ChildRequest(p), 5539);
  EXPECT_EQ(p.m_nSelectedCastleID, pTo->m_nID);
  ASSERT_EQ(p.m_lstTransferPersons.GetCount(), 1);
  Answer(p, true);
  EXPECT_TRUE(pTo->m_listReserveGenerals.Contains(pGeneral) || pGeneral->m_nBaseCastleID == pTo->m_nID ||
              pGeneral->m_nBusyTurns > 0);
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
  EXPECT_TRUE(pRuler->IsRuler());
  // He is not moved twice.
  if (pTo->m_listReserveGenerals.Contains(pGeneral)) {
    EXPECT_FALSE(p.TransferPersonToCastle(pTo, pGeneral));
  }
}

TEST_F(PalacePeopleTest, TheOkButtonWayStartsFromAnEmptyList) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CCastle* pTo = OwnCastle(1);
  CPerson* pGeneral = GeneralOf(OwnCastle(0));
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  ASSERT_TRUE(pTo && pGeneral && pRuler);
  p.m_lstPersons.AddTail(pGeneral);
  p.m_lstTransferPersons.AddTail(pRuler);  // left over from an earlier drop
  p.m_lstSelectedPersonIDs.RemoveAll();
  p.m_lstSelectedPersonIDs.AddTail(pGeneral->m_nID);
  p.TransferSelectedPersonsByOk(pTo);
  EXPECT_EQ(ChildRequest(p), 5539);
  ASSERT_EQ(p.m_lstTransferPersons.GetCount(), 1);
  EXPECT_EQ(p.m_lstTransferPersons.m_lstPersons.front(), pGeneral);
  // No ... the list empties.
  Answer(p, false);
  EXPECT_EQ(p.m_lstTransferPersons.GetCount(), 0);
}

TEST_F(PalacePeopleTest, TheGovernorDecisionByCastleAndPerson) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_GOVERNOR);
  CCastle* pOwn = OwnCastle(0);
  CPerson* pGeneral = GeneralOf(pOwn);
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  ASSERT_TRUE(pOwn && pGeneral && pRuler && p.m_pCapitalCastle);
  struct Case {
    CPerson* pPerson;
    CCastle* pCastle;
    int32_t nRequest;
  };
  const Case cases[] = {
      {pGeneral, ForeignCastle(), 5757},  {pGeneral, p.m_pCapitalCastle, 5727},
      {pRuler, p.m_pCapitalCastle, 5728}, {pRuler, pOwn, 5720},
      {pGeneral, pOwn, 5719},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nRequest);
    p.DecideGovernorAppointment(c.pPerson, c.pCastle, true);
    EXPECT_EQ(ChildRequest(p), c.nRequest);
  }
  // The last question holds the person, the castle and Brask's cost of -1.
  EXPECT_EQ(p.m_nPendingGovernorID, pGeneral->m_nID);
  EXPECT_EQ(p.m_nPendingGovernorCastleID, pOwn->m_nID);
  EXPECT_EQ(p.m_nPendingGovernorCost, -1);
  // Yes: the present governor would be demoted, so he is warned about first; yes again and the
  // general governs, nothing is paid, the notice comes after what is queued.
  const int32_t nGold = Player()->m_nTreasury;
  CPerson* pFormer = pOwn->m_pGovernor;
  Answer(p, true);
  if (pFormer) {
    ASSERT_NE(p.m_qPendingDialogs.GetFirst(), nullptr);
    ASSERT_EQ(p.m_qPendingDialogs.GetFirst()->m_nID, 8318);
    Answer(p, true);
  }
  EXPECT_EQ(pOwn->m_pGovernor, pGeneral);
  EXPECT_EQ(Player()->m_nTreasury, nGold);
  ASSERT_NE(p.m_qPendingDialogs.m_lstDialogs.back(), nullptr);
  EXPECT_EQ(p.m_qPendingDialogs.m_lstDialogs.back()->m_nID, 5372);
  // The newcomer came from the same castle: the former governor gets no post, and stays a
  // general of the castle.
  if (pFormer) {
    EXPECT_EQ(pFormer->m_dwJobFlag, PERSON_JOB_GENERAL);
    EXPECT_EQ(pFormer->m_nNationID, sampledata::kSamplePlayerNationID);
  }
  // The present governor again: nothing happens.
  const size_t nQueued = p.m_qPendingDialogs.m_lstDialogs.size();
  p.AppointGovernor(pOwn, pGeneral, true, true, PERSON_JOB_GENERAL, pOwn, 500);
  EXPECT_EQ(p.m_qPendingDialogs.m_lstDialogs.size(), nQueued);
  EXPECT_EQ(Player()->m_nTreasury, nGold);
}

TEST_F(PalacePeopleTest, MoveCostsByVariant) {
  // Three turns to a city of 2000: 6.15 rounds to 6, the ruler's 9.225 to 9.
  EXPECT_EQ(CDDDlgPalace::GovernorMoveCostOf(3, 2000, false), 600);
  EXPECT_EQ(CDDDlgPalace::GovernorMoveCostOf(3, 2000, true), 900);
  EXPECT_EQ(CDDDlgPalace::GovernorMoveCostOf(0, 0, false), 0);
  CDDDlgPalace& p = Palace(EGameVariant::Ozul, PALACE_TAB_GOVERNOR);
  EXPECT_EQ(p.GetGovernorMoveCost(nullptr, OwnCastle(0), OwnCastle(1)), -1);
}

TEST_F(PalacePeopleTest, TwoWarningsInOrderThenTheRefusalFoundsANation) {
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_GOVERNOR);
  CCastle* pTarget = OwnCastle(0);
  ASSERT_TRUE(pTarget && pTarget->m_pGovernor);
  CPerson* pPresent = pTarget->m_pGovernor;
  // The newcomer: a general of another city of the nation, the smaller one.
  CPerson* pNew = nullptr;
  for (int n = 1; !pNew && OwnCastle(n); ++n) pNew = GeneralOf(OwnCastle(n));
  ASSERT_NE(pNew, nullptr);
  CCastle* pOther = pNew->GetBaseCastle();
  // Two governors of cities of one size trade places: neither city is larger than his own, so
  // the person's refusal predicts a warning about both. The newcomer is loyal enough to take the
  // post in the end; the present governor is not, and refuses.
  pOther->SetGovernorByID(pNew->m_nID);
  pNew->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  pNew->m_nLoyalty = 80;
  pNew->m_nIntegrity = 50;
  pPresent->m_nLoyalty = 1;
  pPresent->m_nIntegrity = 0;
  pTarget->m_resource.m_nPopulation = 5000;
  pOther->m_resource.m_nPopulation = 5000;
  ASSERT_TRUE(pNew->RefusesJobChange(PERSON_JOB_GOVERNOR, PERSON_JOB_GOVERNOR, pTarget, true, 100));
  ASSERT_FALSE(pNew->RefusesJobChange(PERSON_JOB_GOVERNOR, PERSON_JOB_GOVERNOR, pTarget, false, 100));
  const int32_t nNations = Campaign().m_nationList.GetCount();
  const int32_t nGold = Player()->m_nTreasury;

  p.AppointGovernor(pTarget, pNew, true, true, PERSON_JOB_GOVERNOR, pOther, 600);
  auto* pFirst = dynamic_cast<CDDDlgConfirmWithPersonInfo*>(p.m_qPendingDialogs.GetFirst());
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_nID, 8318);
  EXPECT_EQ(pFirst->m_pPerson, pNew);
  Answer(p, true);
  auto* pSecond = dynamic_cast<CDDDlgConfirmWithPersonInfo*>(p.m_qPendingDialogs.GetFirst());
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pSecond->m_pPerson, pPresent);
  EXPECT_EQ(pTarget->m_pGovernor, pPresent);
  Answer(p, true);
  // The present governor refused: a nation more, his castle keeps no newcomer, nothing paid.
  EXPECT_EQ(Campaign().m_nationList.GetCount(), nNations + 1);
  EXPECT_NE(pPresent->m_nNationID, sampledata::kSamplePlayerNationID);
  EXPECT_NE(pTarget->m_pGovernor, pNew);
  EXPECT_EQ(Player()->m_nTreasury, nGold);
  ASSERT_NE(p.m_qPendingDialogs.GetFirst(), nullptr);
  EXPECT_EQ(p.m_qPendingDialogs.GetFirst()->m_nID, 5371);
  // The map announces the new nation once the palace has closed.
  ASSERT_FALSE(m_pMode->m_pendingDialogs.m_lstDialogs.empty());
  auto* pAnnounced = dynamic_cast<CDlgNewNation*>(m_pMode->m_pendingDialogs.m_lstDialogs.front());
  ASSERT_NE(pAnnounced, nullptr);
}

// A newcomer leaving a ministry for a city's governorship: the displaced governor is appointed to
// that ministry by his nation, and only the done appointment is paid.
TEST_F(PalacePeopleTest, TheDisplacedGovernorTakesTheNewcomersMinistryThroughHisNation) {
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_GOVERNOR);
  CCastle* pTarget = OwnCastle(0);
  ASSERT_TRUE(pTarget && pTarget->m_pGovernor);
  CPerson* pPresent = pTarget->m_pGovernor;
  CPerson* pNew = GeneralElsewhere();
  ASSERT_NE(pNew, nullptr);
  for (CPerson* q : {pPresent, pNew}) {
    q->m_nLoyalty = 99;
    q->m_nIntegrity = 99;
  }
  ASSERT_EQ(Player()->AppointMinister(pNew, -1, PERSON_JOB_ECONOMIC_MINISTER), 1);
  ASSERT_EQ(pNew->m_dwJobFlag, PERSON_JOB_ECONOMIC_MINISTER);
  CCastle* pFrom = pNew->GetBaseCastle();
  Player()->m_nTreasury = 1000;
  p.AppointGovernor(pTarget, pNew, false, false, PERSON_JOB_ECONOMIC_MINISTER, pFrom, 300);
  EXPECT_EQ(pTarget->m_pGovernor, pNew);
  EXPECT_EQ(pNew->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  EXPECT_EQ(Player()->GetEconomicMinister(false), pPresent);
  EXPECT_EQ(pPresent->m_dwJobFlag, PERSON_JOB_ECONOMIC_MINISTER);
  EXPECT_EQ(Player()->m_nTreasury, 700);
  ASSERT_NE(p.m_qPendingDialogs.m_lstDialogs.back(), nullptr);
  EXPECT_EQ(p.m_qPendingDialogs.m_lstDialogs.back()->m_nID, 5372);
}

// Every castle has its flag, colour and portrait in both selection panels, hidden until its panel
// shows the selected castle.
TEST_F(PalacePeopleTest, TheSelectionPanelsShowTheSelectedCastlesFlagColourAndPortrait) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CCastle* pCastle = OwnCastle(0);
  CCastle* pOther = OwnCastle(1);
  ASSERT_TRUE(pCastle && pOther && pCastle->m_pGovernor);
  const int32_t kSprites[] = {1593711, 1594212, 567572, 1594716, 1595217, 568073};
  for (const CCastle* c : {pCastle, pOther})
    for (int32_t nBase : kSprites) {
      const CDDSprite* s = p.GetSprite(nBase + c->m_nID);
      ASSERT_NE(s, nullptr) << nBase << " " << c->m_nID;
      EXPECT_FALSE(s->IsVisible()) << nBase;
    }
  p.m_nSelectedCastleID = pCastle->m_nID;
  p.ShowCastlePanel(true);
  p.ShowGovernorPanel(true);
  for (int32_t nBase : kSprites) {
    EXPECT_TRUE(p.GetSprite(nBase + pCastle->m_nID)->IsVisible()) << nBase;
    EXPECT_FALSE(p.GetSprite(nBase + pOther->m_nID)->IsVisible()) << nBase;
  }
  p.ShowCastlePanel(false);
  p.ShowGovernorPanel(false);
  for (int32_t nBase : kSprites) EXPECT_FALSE(p.GetSprite(nBase + pCastle->m_nID)->IsVisible()) << nBase;
}

// The open question answered and handed back as the palace's frame does: taken off first.
void AnswerOpen(CDDDlgPalace& p, bool bYes) {
  CDDDialog* pChild = p.GetChildDialog();
  ASSERT_NE(pChild, nullptr);
  if (auto* c = dynamic_cast<CDDDlgConfirmWithPortrait*>(pChild)) c->m_bYes = bYes;
  p.m_pChildDialog = nullptr;
  p.HandleDialogClosing(pChild);
  delete pChild;
}

TEST_F(PalacePeopleTest, AConfirmedMoveKeepsTheFormerGovernorInHisCastleAndIrdaNeedsTheGold) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SCOPED_TRACE(static_cast<int>(v));
    CDDDlgPalace& p = Palace(v, PALACE_TAB_GOVERNOR);
    CCastle* pTarget = OwnCastle(0);
    ASSERT_TRUE(pTarget && pTarget->m_pGovernor);
    CPerson* pFormer = pTarget->m_pGovernor;
    CPerson* pNew = GeneralElsewhere();
    ASSERT_NE(pNew, nullptr);
    ASSERT_NE(pNew->GetBaseCastle(), pTarget);
    // Loyal and content on both sides: no warning comes between.
    for (CPerson* q : {pFormer, pNew}) {
      q->m_nLoyalty = 99;
      q->m_nIntegrity = 99;
    }
    p.DecideGovernorAppointment(pNew, pTarget, true);
    ASSERT_EQ(ChildRequest(p), 5719);
    const int32_t nCost = p.m_nPendingGovernorCost;
    if (v == EGameVariant::Irda) {
      // One gold short: text 5837 and nothing changes.
      ASSERT_GT(nCost, 0);
      Player()->m_nTreasury = nCost - 1;
      AnswerOpen(p, true);
      EXPECT_EQ(ChildRequest(p), 5837);
      EXPECT_EQ(pTarget->m_pGovernor, pFormer);
      EXPECT_EQ(Player()->m_nTreasury, nCost - 1);
      AnswerOpen(p, true);
      p.DecideGovernorAppointment(pNew, pTarget, true);
      Player()->m_nTreasury = nCost + 5;
    } else {
      EXPECT_EQ(nCost, -1);
    }
    const int32_t nGold = Player()->m_nTreasury;
    AnswerOpen(p, true);
    while (CDDDialog* pWarning = p.m_qPendingDialogs.GetFirst()) {
      if (pWarning->m_nID != 8318) break;
      Answer(p, true);
    }
    EXPECT_EQ(pTarget->m_pGovernor, pNew);
    // The displaced governor stays in the castle as a general, whatever post the newcomer left.
    EXPECT_EQ(pFormer->GetBaseCastle(), pTarget);
    EXPECT_EQ(pFormer->m_dwJobFlag, PERSON_JOB_GENERAL);
    EXPECT_EQ(Player()->m_nTreasury, v == EGameVariant::Irda ? nGold - nCost : nGold);
    EXPECT_TRUE(p.m_lstSelectedPersonIDs.IsEmpty());
    m_pPalace.reset();
  }
}

TEST_F(PalacePeopleTest, TheGeneralInformationsOutcomeRefreshesTheListsAndQueuesItsNotice) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  // The dialog as the palace's right click opens it, its outcome set as its questions leave it.
  auto closeInfo = [&](CPerson* pShown, auto setOutcome) {
    auto* pInfo = new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pShown, CPersonList(), &Campaign(), true, true, true,
                                            true, true, true, true, true, true, false, true);
    setOutcome(*pInfo);
    p.HandleDialogClosing(pInfo);
    delete pInfo;
  };
  auto lastQueued = [&] { return p.m_qPendingDialogs.m_lstDialogs.empty() ? -1 : p.m_qPendingDialogs.m_lstDialogs.back()->m_nID; };

  // Nothing happened: nothing is said.
  CPerson* pStays = GeneralOf(OwnCastle(0));
  ASSERT_NE(pStays, nullptr);
  closeInfo(pStays, [](CDDDlgUlvoGeneralInfo&) {});
  EXPECT_EQ(lastQueued(), -1);

  // Dismissed: the person list is gathered again (a stray entry goes), and 7332 follows.
  CPerson* pStray = nullptr;
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_bAlive && q->m_nNationID != sampledata::kSamplePlayerNationID) pStray = q;
  ASSERT_NE(pStray, nullptr);
  p.m_lstPersons.AddTail(pStray);
  ASSERT_EQ(Player()->FirePerson(pStays, pRuler), 0);
  closeInfo(pStays, [](CDDDlgUlvoGeneralInfo& d) { d.m_bFired = true; });
  EXPECT_FALSE(p.m_lstPersons.Contains(pStray));
  EXPECT_EQ(lastQueued(), 7332);

  // Executed (the dialog no longer shows him) and fled: 7333 and 7334.
  const int32_t nStays = pStays->m_nID;
  closeInfo(pStays, [nStays](CDDDlgUlvoGeneralInfo& d) {
    d.m_bExecuted = true;
    d.m_pPerson = nullptr;
    d.m_anOwnerData[0] = -1;
    d.m_anOwnerData[1] = nStays;
  });
  EXPECT_EQ(lastQueued(), 7333);
  closeInfo(pStays, [](CDDDlgUlvoGeneralInfo& d) { d.m_bFled = true; });
  EXPECT_EQ(lastQueued(), 7334);

  // A rebel founds a nation that he rules, leaves the candidates, and 7335 closes the palace.
  CPerson* pRebel = GeneralElsewhere();
  ASSERT_NE(pRebel, nullptr);
  p.m_lstGovernorCandidates.AddTail(pRebel);
  const int32_t nNations = Campaign().m_nationList.GetCount();
  closeInfo(pRebel, [](CDDDlgUlvoGeneralInfo& d) { d.m_bRebelled = true; });
  EXPECT_EQ(Campaign().m_nationList.GetCount(), nNations + 1);
  EXPECT_NE(pRebel->m_nNationID, sampledata::kSamplePlayerNationID);
  EXPECT_TRUE(pRebel->IsRuler());
  EXPECT_FALSE(p.m_lstGovernorCandidates.Contains(pRebel));
  EXPECT_EQ(lastQueued(), 7335);

  // The ruler retires: the map leaves for the campaign's end, once.
  ASSERT_FALSE(m_pMode->m_bCampaignOver);
  closeInfo(pRuler, [](CDDDlgUlvoGeneralInfo& d) { d.m_bRetireRequested = true; });
  EXPECT_TRUE(m_pMode->m_bCampaignOver);
  EXPECT_TRUE(m_pMode->m_bModeChangeSignalled);
  ASSERT_NE(m_pMode->m_pInterModeData, nullptr);
  EXPECT_EQ(m_pMode->m_pInterModeData->m_nNextMode, MODE_CMPGNEND);
}

TEST_F(PalacePeopleTest, TheCandidatePanelShowsRowsDetailsAndDragsACandidateOntoACity) {
  // Pemra and Brask have no panel; Ozul has it.
  EXPECT_EQ(Palace(EGameVariant::Brask, PALACE_TAB_GOVERNOR).GetSprite(9166798), nullptr);
  m_pPalace.reset();
  EXPECT_NE(Palace(EGameVariant::Ozul, PALACE_TAB_GOVERNOR).GetSprite(9166798), nullptr);
  m_pPalace.reset();

  // Ulvo: the sample set holds its map flags.
  CDDDlgPalace& p = Palace(EGameVariant::Ulvo, PALACE_TAB_GOVERNOR);
  for (int32_t nID : {9166798, 9166799, 9166802, 9166803, 9166804})
    EXPECT_TRUE(p.GetSprite(nID) && p.GetSprite(nID)->IsVisible()) << nID;
  ASSERT_GE(p.m_lstGovernorCandidates.GetCount(), 2);
  // Every candidate has a row; the ruler's city cell names his city.
  for (const CPerson* q : p.m_lstGovernorCandidates.m_lstPersons) {
    const CDDSprite* pRow = p.GetSprite(9166805 + q->m_nID);
    ASSERT_NE(pRow, nullptr) << q->m_nID;
    EXPECT_TRUE(pRow->IsVisible());
  }
  CPerson* pRuler = Campaign().m_personList.FindById(sampledata::kSamplePlayerRulerID);
  ASSERT_TRUE(p.m_lstGovernorCandidates.Contains(pRuler));

  // A click on a row shows that candidate's details; another click swaps them.
  CPerson* pNew = GeneralElsewhere();
  ASSERT_NE(pNew, nullptr);
  p.BuildGovernorCandidateRows();
  ASSERT_TRUE(p.m_lstGovernorCandidates.Contains(pNew));
  auto click = [&](const CPerson* q) {
    const CPoint2i pt = Centre(p, 9166805 + q->m_nID);
    p.OnLButtonDown(0, pt);
    p.OnLButtonUp(pt);
  };
  click(pRuler);
  EXPECT_EQ(p.m_nSelectedPersonID, pRuler->m_nID);
  const CDDSprite* pRulersLoyalty = p.GetSprite(9666815 + pRuler->m_nID);
  ASSERT_TRUE(pRulersLoyalty && pRulersLoyalty->IsVisible());
  EXPECT_EQ(std::u16string(pRulersLoyalty->GetCaption()->GetText()), u"--");
  click(pNew);
  EXPECT_FALSE(pRulersLoyalty->IsVisible());
  const CDDSprite* pAge = p.GetSprite(9716816 + pNew->m_nID);
  ASSERT_TRUE(pAge && pAge->IsVisible());
  EXPECT_EQ(std::u16string(pAge->GetCaption()->GetText()),
            palace_u16(std::to_string(pNew->GetAge(pNew->GetCurrentYear()))));

  // Pressed and moved past 4 pixels, his drag image follows; dropped on a city of the nation it
  // asks the move question.
  CCastle* pTarget = OwnCastle(0);
  ASSERT_NE(pTarget, pNew->GetBaseCastle());
  const CPoint2i from = Centre(p, 9166805 + pNew->m_nID);
  p.OnLButtonDown(0, from);
  p.OnMouseMove(CPoint2i(from.m_nX + 2, from.m_nY));
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);  // not yet
  // The sample set has no flag pictures for this variant's map: the city's flag is stood in.
  if (!p.GetSprite(PALACE_BASE_CASTLE_FLAG + pTarget->m_nID)) {
    ASSERT_NE(p.NewSprite2(p.GetImageSet(205737), PALACE_BASE_CASTLE_FLAG + pTarget->m_nID, 300, 300, 2000), nullptr);
  }
  const CPoint2i flag = Centre(p, PALACE_BASE_CASTLE_FLAG + pTarget->m_nID);
  p.OnMouseMove(flag);
  ASSERT_EQ(p.m_pSelectedPortrait, p.GetSprite(668576 + pNew->m_nID));
  EXPECT_TRUE(p.m_pSelectedPortrait->IsVisible());
  p.OnLButtonUp(flag);
  EXPECT_EQ(ChildRequest(p), 5719);
  EXPECT_EQ(p.m_nPendingGovernorID, pNew->m_nID);
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
}

TEST_F(PalacePeopleTest, CandidatesSortAndScrollWithinTheLastTwenty) {
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_GOVERNOR);
  CPerson* pAny = Campaign().m_personList.m_lstPersons.front();
  while (p.m_lstGovernorCandidates.GetCount() < 25) p.m_lstGovernorCandidates.AddTail(pAny);
  p.m_nCandidateFirstRow = 9;
  p.LayoutGovernorCandidateRows();
  EXPECT_EQ(p.m_nCandidateFirstRow, 5);
  p.m_nCandidateFirstRow = -2;
  p.LayoutGovernorCandidateRows();
  EXPECT_EQ(p.m_nCandidateFirstRow, 0);
  // The first click on the name turns its flag and sorts A to Z, the second Z to A.
  p.BuildGovernorCandidateList();
  ASSERT_GE(p.m_lstGovernorCandidates.GetCount(), 2);
  auto names = [&]() {
    std::vector<std::string> v;
    for (const CPerson* q : p.m_lstGovernorCandidates.m_lstPersons) v.push_back(q->m_szCommonName);
    return v;
  };
  p.m_abCandidateSortDirection[0] = !p.m_abCandidateSortDirection[0];
  p.SortGovernorCandidates(0);
  const std::vector<std::string> up = names();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  p.m_abCandidateSortDirection[0] = !p.m_abCandidateSortDirection[0];
  p.SortGovernorCandidates(0);
  const std::vector<std::string> down = names();
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
}

TEST_F(PalacePeopleTest, TheMainPageHelpOnFirstEntries) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  auto enter = [&]() -> int32_t {
    p.SetChildDialog(nullptr);
    p.HideCurrentPage(true, true);
    p.EnterPage(PALACE_TAB_MAIN);
    const auto* pHelp = dynamic_cast<const CDlgHelp*>(p.GetChildDialog());
    return pHelp ? static_cast<int32_t>(pHelp->m_eHelpContext) : -1;
  };
  // The palace help seen: the main page's help once, then none.
  m_options.m_abHelpShown[7] = false;
  EXPECT_EQ(enter(), 6);
  EXPECT_EQ(enter(), -1);
  // Neither seen: the palace help first, the main page's on the next entry.
  m_options.m_abHelpShown[PALACE_HELP_SHOWN_INDEX] = false;
  m_options.m_abHelpShown[7] = false;
  EXPECT_EQ(enter(), PALACE_HELP_CONTEXT);
  EXPECT_EQ(enter(), 6);
  EXPECT_EQ(enter(), -1);
}

TEST_F(PalacePeopleTest, CityTabsRowsAndTheOkButton) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  // Set tab 3: set 3 with sub-set 1, whatever the sub-set was.
  p.m_nCitySubSet = 2;
  ASSERT_TRUE(p.GetSpriteState(7808620).bVisible);
  p.OnCityListLButtonDown(Centre(p, 7808620));
  EXPECT_EQ(p.m_nCitySet, 3);
  EXPECT_EQ(p.m_nCitySubSet, 1);
  EXPECT_EQ(p.GetSpriteState(7808620).nColumn, 2);
  EXPECT_EQ(p.GetSpriteState(7808618).nColumn, 0);
  p.OnCityListLButtonDown(Centre(p, 7808618));
  ASSERT_EQ(p.m_nCitySet, 1);
  // A city row: the only selected city; pressed again it stays selected and becomes the anchor.
  ASSERT_FALSE(p.m_listCities.m_lstCastles.empty());
  CCastle* pFirst = p.m_listCities.m_lstCastles.front();
  const CPoint2i row = Centre(p, 1539 + pFirst->m_nID);
  ASSERT_EQ(p.GetSpriteAtPoint(row, true, false, false), p.GetSprite(1539 + pFirst->m_nID));
  Down(p, row);
  Up(p, row);
  ASSERT_EQ(p.m_lstSelectedCastleIDs.GetCount(), 1);
  EXPECT_EQ(p.m_lstSelectedCastleIDs.m_lstValues.front(), pFirst->m_nID);
  EXPECT_EQ(p.m_nCityAnchorRow, -1);
  Down(p, row);
  Up(p, row);
  EXPECT_EQ(p.m_nCityAnchorRow, 0);
  EXPECT_EQ(p.m_lstSelectedCastleIDs.GetCount(), 1);
  // The OK button shows only with a city and a person selected.
  EXPECT_FALSE(p.GetSpriteState(10228080).bVisible);
  p.m_lstSelectedPersonIDs.AddTail(sampledata::kSamplePlayerRulerID);
  p.ShowCityList(true);
  EXPECT_TRUE(p.GetSpriteState(10228080).bVisible);
  p.m_lstSelectedCastleIDs.RemoveAll();
  p.ShowCityList(true);
  EXPECT_FALSE(p.GetSpriteState(10228080).bVisible);
}

TEST_F(PalacePeopleTest, CityArrowsScrollByVariant) {
  struct Case {
    EGameVariant v;
    int32_t nDown;
    int32_t nUp;
  };
  const Case cases[] = {{EGameVariant::Brask, 10, 10}, {EGameVariant::Pemra, 10, 10},
                        {EGameVariant::Ozul, 1, 10},   {EGameVariant::Irda, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    CDDDlgPalace& p = Palace(c.v, PALACE_TAB_MAIN);
    // Thirty cities made of the campaign's.
    std::vector<CCastle*> all;
    for (CCastle* q : Campaign().m_castleList.m_lstCastles)
      if (q && !q->IsSpecialCastle()) all.push_back(q);
    p.m_listCities.m_lstCastles.clear();
    for (size_t i = 0; i < 30; ++i) p.m_listCities.m_lstCastles.push_back(all[i % all.size()]);
    p.m_nFirstCityRow = 5;
    p.GetSprite(PALACE_SPRITE_CITY_DOWN)->SetColumn(2);
    p.OnCityPanelLButtonUp(CPoint2i(2, 2));
    EXPECT_EQ(p.m_nFirstCityRow, 5 + c.nDown);
    EXPECT_EQ(p.GetSpriteState(PALACE_SPRITE_CITY_DOWN).nColumn, 0);
    p.m_nFirstCityRow = 15;
    p.GetSprite(PALACE_SPRITE_CITY_UP)->SetColumn(2);
    p.OnCityPanelLButtonUp(CPoint2i(2, 2));
    EXPECT_EQ(p.m_nFirstCityRow, 15 - c.nUp);
    // Nine cities below the first row: the down arrow does nothing.
    p.m_nFirstCityRow = 20;
    p.ScrollCityListDown(10);
    EXPECT_EQ(p.m_nFirstCityRow, 20);
    m_pPalace.reset();
  }
}

TEST_F(PalacePeopleTest, CityHeadersTurnTheirDirectionAndResetTheirGroup) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  for (int k : {1, 2, 3, 5, 7}) p.m_abCitySortDirection[k] = false;
  CDDSprite* pGovernorHeader = p.GetSprite(7808631);
  ASSERT_TRUE(pGovernorHeader && pGovernorHeader->IsVisible());
  pGovernorHeader->SetColumn(2);
  p.OnCityListHeaderClick(Centre(pGovernorHeader));
  EXPECT_TRUE(p.m_abCitySortDirection[1]);   // turned
  EXPECT_TRUE(p.m_abCitySortDirection[2]);   // reset with set 1
  EXPECT_TRUE(p.m_abCitySortDirection[3]);
  EXPECT_TRUE(p.m_abCitySortDirection[5]);
  EXPECT_FALSE(p.m_abCitySortDirection[7]);  // set 2 keeps its own
  EXPECT_EQ(p.m_nCitySortKey, 1);
}

TEST_F(PalacePeopleTest, PersonHeadersSortOnTheirReleaseAndResetTheirGroup) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  ASSERT_GE(p.m_lstPersons.GetCount(), 3);
  const int32_t nYear = p.m_lstPersons.m_lstPersons.front()->GetCurrentYear();
  // Spread the ages so that both orders differ.
  int32_t nAge = 20;
  for (CPerson* q : p.m_lstPersons.m_lstPersons) q->m_nBirthYear = nYear - (nAge += 3);
  auto ages = [&] {
    std::vector<int> v;
    for (const CPerson* q : p.m_lstPersons.m_lstPersons) v.push_back(q->GetAge(nYear));
    return v;
  };
  // A press and release on a header, as the player clicks it.
  auto clickHeader = [&](int32_t nID) {
    const CDDSprite* pHeader = p.GetSprite(nID);
    ASSERT_TRUE(pHeader && pHeader->IsVisible()) << nID;
    const CPoint2i pt = Centre(p, nID);
    p.OnLButtonDown(0, pt);
    p.OnLButtonUp(pt);
    EXPECT_EQ(pHeader->GetColumn(), 0) << nID;  // released again
  };
  // The age header (set 1): its member starts true, so the first click turns it to the second
  // order (oldest first) and sets the group's other members back to true.
  p.m_abPersonSortDirection[19] = false;  // the popularity header of the same group
  p.m_abPersonSortDirection[7] = false;   // a member of set 2 only
  clickHeader(7808661);
  EXPECT_EQ(p.m_nPersonSortKey, 4);
  EXPECT_FALSE(p.m_abPersonSortDirection[1]);
  EXPECT_TRUE(p.m_abPersonSortDirection[19]);
  EXPECT_TRUE(p.m_abPersonSortDirection[15]);   // the name member belongs to every group
  EXPECT_FALSE(p.m_abPersonSortDirection[7]);   // another set's member stays
  std::vector<int> v = ages();
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), std::greater<>()));
  // The second click goes back to the first order (youngest first) and resets nothing.
  p.m_abPersonSortDirection[19] = false;
  clickHeader(7808661);
  EXPECT_TRUE(p.m_abPersonSortDirection[1]);
  EXPECT_FALSE(p.m_abPersonSortDirection[19]);
  v = ages();
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  // The rows follow the new order: the first person's row is the top one.
  const CDDSprite* pFirst = p.GetSprite(CDDDlgPalace::PersonRowID(p.m_lstPersons.m_lstPersons.front()->m_nID, 1));
  const CDDSprite* pSecond = p.GetSprite(CDDDlgPalace::PersonRowID((*std::next(p.m_lstPersons.m_lstPersons.begin()))->m_nID, 1));
  ASSERT_TRUE(pFirst && pSecond);
  EXPECT_LT(pFirst->m_nY, pSecond->m_nY);

  // A release over a header whose press began elsewhere sorts nothing.
  const CPoint2i loyalty = Centre(p, 7808665);
  p.OnLButtonUp(loyalty);
  EXPECT_EQ(p.m_nPersonSortKey, 4);

  // The sex header of set 5 shares its member with set 1's; female first, then male first.
  p.OnLButtonDown(0, Centre(p, 7808616));
  p.OnLButtonUp(Centre(p, 7808616));
  ASSERT_EQ(p.m_nColumnSet, 5);
  clickHeader(7808698);
  EXPECT_EQ(p.m_nPersonSortKey, 50);
  std::vector<int> male;
  for (const CPerson* q : p.m_lstPersons.m_lstPersons) male.push_back(q->m_bMale ? 1 : 0);
  EXPECT_TRUE(std::is_sorted(male.begin(), male.end(), std::greater<>()));  // men first

  // The location header sorts by duty only for a list whose first person the player can place.
  const int32_t nKey = p.m_nPersonSortKey;
  p.m_lstPersons.m_lstPersons.front()->m_nBaseCastleID = ForeignCastle()->m_nID;
  const bool bMember = p.m_abPersonSortDirection[21];
  clickHeader(7808702);
  EXPECT_NE(p.m_abPersonSortDirection[21], bMember);  // toggled
  EXPECT_EQ(p.m_nPersonSortKey, nKey);                 // but not sorted
}

TEST_F(PalacePeopleTest, TheMessengerPageSortsItsListByTheHeaders) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MESSENGER);
  ASSERT_GE(p.m_lstPersons.GetCount(), 2);
  int32_t nLoyalty = 10;
  for (CPerson* q : p.m_lstPersons.m_lstPersons) q->m_nLoyalty = (nLoyalty += 7);
  const CPoint2i pt = Centre(p, 7808665);
  p.OnLButtonDown(0, pt);
  p.OnLButtonUp(pt);
  EXPECT_EQ(p.m_nPersonSortKey, 8);
  std::vector<int> v;
  for (const CPerson* q : p.m_lstPersons.m_lstPersons) v.push_back(q->m_nLoyalty);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), std::greater<>()));  // the second order: descending
}

TEST_F(PalacePeopleTest, TheListReleaseSelectsScrollsAndHandsTheDropToThePage) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SCOPED_TRACE(static_cast<int>(v));
    CDDDlgPalace& p = Palace(v, PALACE_TAB_MAIN);
    std::vector<CPerson*> all;
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q) all.push_back(q);
    p.m_lstPersons.Clear(false);
    for (size_t i = 0; i < 30; ++i) p.m_lstPersons.m_lstPersons.push_back(all[i % all.size()]);
    // A click without Ctrl leaves one person selected.
    p.m_lstSelectedPersonIDs.AddTail(all[1]->m_nID);
    p.m_nSelectedPersonID = all[0]->m_nID;
    p.m_bAddToSelection = false;
    p.OnPersonListLButtonUp(CPoint2i(2, 2));
    ASSERT_EQ(p.m_lstSelectedPersonIDs.GetCount(), 1);
    EXPECT_EQ(p.m_lstSelectedPersonIDs.m_lstValues.front(), all[0]->m_nID);
    p.m_nSelectedPersonID = -1;
    p.m_nFirstRow = 0;
    p.GetSprite(PALACE_SPRITE_PERSON_DOWN)->SetColumn(2);
    p.OnPersonListLButtonUp(CPoint2i(2, 2));
    EXPECT_EQ(p.m_nFirstRow, v == EGameVariant::Brask ? 12 : 1);
    m_pPalace.reset();
  }
  // On the governor page a drop over the person list goes to the governor drop: it hits no
  // city, asks nothing and ends the drag.
  CDDDlgPalace& g = Palace(EGameVariant::Brask, PALACE_TAB_GOVERNOR);
  CDDSprite* pDrag = g.GetSprite(PALACE_SPRITE_INFO_POPUP);
  pDrag->SetVisible(true);
  g.m_pSelectedPortrait = pDrag;
  g.OnPersonListLButtonUp(CPoint2i(100, 500));
  EXPECT_EQ(g.m_pSelectedPortrait, nullptr);
  EXPECT_FALSE(pDrag->IsVisible());
  EXPECT_EQ(g.GetChildDialog(), nullptr);
  // A drop on a foreign city's flag there: notice 5757.
  CCastle* pForeign = ForeignCastle();
  g.m_eMapViewMode = 0;
  g.RefreshPage(true, false);
  const CPoint2i flag = Centre(g, PALACE_BASE_CASTLE_FLAG + pForeign->m_nID);
  ASSERT_NE(g.GetSpriteAtPoint(flag, true, false, false), nullptr);
  g.m_pSelectedPortrait = pDrag;
  g.DropPersonOnGovernorCity(flag);
  EXPECT_EQ(ChildRequest(g), 5757);
}

TEST_F(PalacePeopleTest, PemraPlacesTheFiguresAfterTheirCaptions) {
  CDDDlgPalace& p = Palace(EGameVariant::Pemra, PALACE_TAB_MAIN);
  const CTextBlockState caption = p.GetTextBlockState(3091513);
  const CTextBlockState value = p.GetTextBlockState(3091520);
  ASSERT_TRUE(caption.bExists && value.bExists);
  EXPECT_EQ(value.nX, caption.nX + p.GetTextBlock(3091513)->m_nWidth + 110);
  EXPECT_FALSE(value.bHidden);
}

}  // namespace
