// The second map's frame and stages: the mode factory's choice, the entry without campaign, the
// stage layout and its hand-over to the next map, the status panel, the gold an entry brings, the
// region and flag sprites, the stage's end as shown, and who owns the campaign when the map is
// left.
#include <memory>

#include "app/ModeFactory.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "support/ScopedGlobals.h"
#include "menus/records/CmpgnEndInfo.h"
#include "worldmap/DDModeWrld.h"
#include "campaignturn/Wrld2Stages.h"
#include "World2Fixture.h"

namespace {

// Copies the ids out in list order, so the comparisons below check the order of the ids as well as
// their presence.
std::vector<int32_t> Ids(const CIntList& l) { return {l.m_lstValues.begin(), l.m_lstValues.end()}; }

// Both settings get the same record, so the global switch alone decides which class is made. The
// two casts are checked against opposite values: exactly one of them must succeed on each pass.
TEST_F(World2Test, TheFactoryMakesTheSecondMapOnlyWithTheClassicMapSwitchedOff) {
  for (bool bClassic : {true, false}) {
    g_bBuildClassicWorldMap = bClassic;
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(Entry(WORLD2_ENTRY_NEXT_STAGE, nullptr));
    (void)GAME_InitMode(MODE_WRLD, pRecord);
    CDDMode* pMode = g_pCurrentMode;
    ASSERT_NE(pMode, nullptr);
    EXPECT_EQ(dynamic_cast<CDDModeWrld2*>(pMode) != nullptr, !bClassic);
    EXPECT_EQ(dynamic_cast<CDDModeWrld*>(pMode) != nullptr, bClassic);
    // The record the mode still holds is freed and its pointer cleared before the mode is deleted,
    // so the mode's destructor finds no pointer to freed memory.
    delete pMode->m_pInterModeData;
    pMode->m_pInterModeData = nullptr;
    delete pMode;
    // The global would otherwise keep pointing at the deleted mode when the next pass calls the
    // factory.
    g_pCurrentMode = nullptr;
  }
}

// The log is read before Init runs, so the message must come from making the mode. Init then
// returns 0 although it has no campaign; the failure shows as a signalled change to the menu, with
// no scene built.
TEST_F(World2Test, WithoutCampaignTheMapLeavesForTheMainMenu) {
  TestWrld2 m(nullptr);
  EXPECT_NE(NewLog().find("Error: invalid prevmodedata passed in"), std::string::npos);
  EXPECT_EQ(m.Init(), 0);
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  EXPECT_EQ(m.m_pInterModeData->m_nNextMode, MODE_MENU);
  EXPECT_EQ(m.m_pScene, nullptr);
}

TEST_F(World2Test, TheNextStageIsHandedToTheNextMapWithTheCampaign) {
  auto c = MakeSubCampaign(WRLD2_STAGE_1);
  CCampaignData* pCampaign = c.release();
  TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, pCampaign));
  m.m_info.m_nStageValue = 4;
  m.PrepareNextStage();
  EXPECT_EQ(Wrld2StageFlags(*pCampaign), WRLD2_STAGE_2);
  EXPECT_EQ(m.m_pCampaignData, nullptr);
  auto* pNext = dynamic_cast<CWorld2Info*>(m.m_pInterModeData->m_pData);
  ASSERT_NE(pNext, nullptr);
  EXPECT_EQ(pNext->m_eEntryKind, WORLD2_ENTRY_NEXT_STAGE);
  EXPECT_EQ(pNext->m_pCampaignData, pCampaign);
  EXPECT_EQ(pNext->m_nStageValue, 4);
  delete pCampaign;
}

// With 3A and 3B both set, the layout, the start text and the first picture must all come from 3A.
// Nothing of 3B is mixed in until its picture is asked for.
TEST_F(World2Test, InitLaysOutTheFirstStageOfTheFlagsInItsOrder) {
  auto c = MakeSubCampaign(WRLD2_STAGE_3A | WRLD2_STAGE_3B);
  auto m = Start(c.release());
  EXPECT_EQ(Ids(m->m_listStageTerritories), (std::vector<int32_t>{1, 8, 9, 10, 11, 43, 59}));
  EXPECT_EQ(Ids(m->m_listStageSideTerritories), (std::vector<int32_t>{49, 50, 51}));
  EXPECT_STREQ(m->GetStageStartTextKey(), "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_3A");
  // The start picture of 3A first; that of 3B on the next entry.
  EXPECT_EQ(Wrld2StartPictureFlags(*m->m_pCampaignData), WRLD2_STAGE_3A);
  // Init has already marked 3A's picture as shown. This second call finds 3A marked and moves on
  // to 3B, adding its bit and leaving the first in place.
  m->ShowStartPicture();
  EXPECT_EQ(Wrld2StartPictureFlags(*m->m_pCampaignData), WRLD2_STAGE_3A | WRLD2_STAGE_3B);
  // The stage advance after 3A and 3B together is stage 4.
  EXPECT_EQ(Wrld2FirstStage(WRLD2_STAGE_3A | WRLD2_STAGE_3B)->dwFlag, WRLD2_STAGE_3A);
}

TEST_F(World2Test, TheStatusPanelShowsTheSeasonAndTheYearWithItsEra) {
  CStrToIntMap defs;
  // The keys lead to ids 1 and 2, and the same ids pick the text blocks filled below. A key mapped
  // to another id would leave the era text without its word.
  defs.SetAt("LOCALTEXT_Brask_WRLD_GAMEMENU_BCE_PREFIX", 1);
  defs.SetAt("LOCALTEXT_Brask_WRLD_GAMEMENU_AD_PREFIX", 2);
  CLocalTextManager texts(3);
  texts.SetTextDefsMap(&defs);
  texts.GetTextBlock(1)->SetText(u"BC");
  texts.GetTextBlock(2)->SetText(u"AD");
  // The entry shows the spring of 1560 (the texts are known from here on).
  auto c = MakeSubCampaign();
  c->m_date = CDate(1560, 4, 1, 0, 0);
  auto m = Start(c.release());
  ASSERT_NE(m->m_pScene, nullptr);
  // The entry must not have moved the date on, since the first season check depends on month 4.
  ASSERT_EQ(m->m_pCampaignData->m_date.m_nMonth, 4);
  // Declared after the texts and the mode, so on leaving the test the old manager is put back
  // before either of them is destroyed.
  ScopedValue<CLocalTextManager*> current(g_pLocalTextManager, &texts);
  // The panel was first filled before these texts were current, so it has to be refreshed for the
  // era to appear.
  m->UpdateDate();
  CScene& s = *m->m_pScene;
  ASSERT_NE(s.GetSprite(WRLD2_SPRITE_STATUS_PANEL), nullptr);
  auto year = [&] { return std::u16string(s.GetTextBlock(WRLD2_TEXT_YEAR)->GetText()); };
  auto era = [&] { return std::u16string(s.GetTextBlock(WRLD2_TEXT_ERA)->GetText()); };
  // Gives the index of the visible season sprite, or -1 when none or several are visible. A season
  // left showing beside the new one therefore fails the check instead of passing by chance.
  auto season = [&] {
    int nShown = -1, nCount = 0;
    for (int i = 0; i < 4; ++i)
      if (s.GetSprite(WRLD2_SPRITE_SEASON_WINTER + i)->IsVisible()) nShown = i, ++nCount;
    return nCount == 1 ? nShown : -1;
  };
  EXPECT_EQ(season(), 1);
  EXPECT_EQ(year(), u"1560");
  EXPECT_EQ(era(), u"AD");
  // Months count from 0 and three make a season: month 2 is still season 0, month 3 starts season
  // 1, month 8 ends season 2 and month 9 starts season 3. A negative year is shown without its
  // sign, so -44 reads 44 BC. The rows depend on their order: year 0 expects BC because the row
  // before it set BC.
  const struct {
    int nYear, nMonth, nSeason;
    const char16_t* pszYear;
    const char16_t* pszEra;
  } cases[] = {{1561, 0, 0, u"1561", u"AD"}, {1561, 2, 0, u"1561", u"AD"}, {1561, 3, 1, u"1561", u"AD"},
               {1561, 8, 2, u"1561", u"AD"}, {1561, 9, 3, u"1561", u"AD"}, {-44, 11, 3, u"44", u"BC"},
               // Year 0 keeps the era it had.
               {0, 6, 2, u"0", u"BC"}};
  for (const auto& k : cases) {
    m->m_pCampaignData->m_date = CDate(k.nYear, k.nMonth, 1, 0, 0);
    m->UpdateDate();
    EXPECT_EQ(season(), k.nSeason) << k.nYear << "/" << k.nMonth;
    EXPECT_EQ(year(), k.pszYear) << k.nYear;
    EXPECT_EQ(era(), k.pszEra) << k.nYear;
  }
}

TEST_F(World2Test, AnEntryWithoutGoldSourceAddsNoGoldAndNoCoins) {
  auto c = MakeSubCampaign();
  // A treasury other than zero shows both possible errors: gold added by mistake and a treasury
  // reset on entry.
  c->m_nationList.GetNationByID(7)->m_nTreasury = 4;
  auto m = Start(c.release(), WORLD2_ENTRY_NEXT_STAGE, 0);
  EXPECT_EQ(m->GetPlayerClan()->m_nTreasury, 4);
  EXPECT_TRUE(m->m_listGoldCoins.IsEmpty());
  auto c2 = MakeSubCampaign();
  // Source 1000 is worth 5, as in the income table, so the treasury ends at 5 and the coin list
  // holds one coin for each piece of gold.
  auto m2 = Start(c2.release(), WORLD2_ENTRY_NEXT_STAGE, 1000);
  EXPECT_EQ(m2->GetPlayerClan()->m_nTreasury, 5);
  EXPECT_EQ(m2->m_listGoldCoins.GetCount(), 5);
}

TEST_F(World2Test, RegionsAndFlagsOfStageFour) {
  auto c = MakeSubCampaign(WRLD2_STAGE_4);
  // Clan 7 owns 9; 44 is its neighbour; 15 belongs to another clan far away; 60 to clan 8.
  c->m_territoryList.FindById(9)->m_nNationID = 7;
  c->m_territoryList.FindById(60)->m_nNationID = 8;
  auto m = Start(c.release());
  CScene& s = *m->m_pScene;
  // A territory can have a flag but no region sprite, so code that looks up a region by its id
  // must expect null.
  for (int32_t t : {13, 14, 15}) {
    EXPECT_EQ(s.GetSprite(t + WRLD2_SPRITE_REGION), nullptr) << t;  // their pictures are not loaded
    EXPECT_NE(s.GetSprite(t + WRLD2_SPRITE_FLAG), nullptr) << t;
  }
  ASSERT_NE(s.GetSprite(9 + WRLD2_SPRITE_REGION), nullptr);
  // Own territory and its neighbours are drawn in full, while a distant one is faded to 0.2.
  EXPECT_FLOAT_EQ(s.GetSprite(9 + WRLD2_SPRITE_REGION)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetSprite(44 + WRLD2_SPRITE_FLAG)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetSprite(15 + WRLD2_SPRITE_FLAG)->GetAlpha(), 0.2f);
  EXPECT_EQ(s.GetSprite(9 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1607);
  EXPECT_EQ(s.GetSprite(15 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1603);
  EXPECT_EQ(s.GetSprite(60 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1607);  // clan 8 has no flag
  // The castle and field lists split the full region list, so their counts must add up to it; a
  // region left out of both or put in both would break the sum.
  EXPECT_EQ(m->m_listCastleRegions.GetCount() + m->m_listFieldRegions.GetCount(), m->m_listRegions.GetCount());
}

TEST_F(World2Test, TheStageEndOpensItsMessageAndQueuesTheAllianceQuestion) {
  auto m = Start(MakeSubCampaign(WRLD2_STAGE_1).release());
  // Stage 1's goal is met on entry: the end shows at once, the question waits behind it.
  ASSERT_TRUE(m->m_turn.m_bStageEnded);
  auto* pEnd = dynamic_cast<CDDDlgClickableImage*>(m->m_pCurrentDialog);
  ASSERT_NE(pEnd, nullptr);
  EXPECT_TRUE(pEnd->m_bOwnerFlag);
  int nQuestions = 0;
  for (CDDDialog* d : m->m_listPendingDialogs.m_lstDialogs) nQuestions += dynamic_cast<CDDDlgConfirm*>(d) != nullptr;
  EXPECT_EQ(nQuestions, 1);
  // The handed territories show the player's flag.
  EXPECT_EQ(m->m_pScene->GetSprite(2 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, CDDModeWrld2::GetClanFlagImageSet(7));
}

TEST_F(World2Test, LeavingForTheMenuDeletesTheCampaignAndForTheDeploymentKeepsIt) {
  {
    auto m = Start(MakeSubCampaign().release());
    m->SignalModeChange(MODE_MENU);
    EXPECT_EQ(m->m_pCampaignData, nullptr);  // deleted: the sanitizer build sees no leak
  }
  {
    auto c = MakeSubCampaign();
    // Taken before the release, because the unique pointer is empty afterwards and the mode clears
    // its own pointer on leaving.
    CCampaignData* p = c.get();
    auto m = Start(c.release());
    m->SignalModeChange(MODE_TCTC);
    EXPECT_EQ(m->m_pCampaignData, nullptr);
    EXPECT_EQ(p->m_nPlayerNationID, 7);  // still alive: the tactics record carries it
    // The test frees the campaign while the mode still exists, so the mode's destructor must not
    // delete it as well.
    delete p;
  }
}

TEST_F(World2Test, QueuedDialogsOpenOnePerFrameWhenNoneIsOpen) {
  auto m = Start(MakeSubCampaign(WRLD2_STAGE_1).release());
  // What the entry opened and queued (the stage end, the events) is set aside.
  m->CloseDialog();
  while (CDDDialog* d = m->m_listPendingDialogs.PopFront()) delete d;
  // Two separate popups, so the checks can tell by address which one is open; the queue must give
  // them back first in, first out.
  CDDDialog* pFirst = m->MakeEventPopup(10207, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_1");
  CDDDialog* pSecond = m->MakeEventPopup(10207, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_2");
  m->m_listPendingDialogs.AddTail(pFirst);
  m->m_listPendingDialogs.AddTail(pSecond);
  // One call stands for one frame and opens at most one dialog, taking it out of the queue. That
  // is why the count is 0 at the end while the second popup is still open.
  m->SpecificAction();
  EXPECT_EQ(m->m_pCurrentDialog, pFirst);
  m->SpecificAction();
  EXPECT_EQ(m->m_pCurrentDialog, pFirst);  // waits while one is open
  m->CloseDialog();
  m->SpecificAction();
  EXPECT_EQ(m->m_pCurrentDialog, pSecond);
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), 0);
}

TEST_F(World2Test, LosingTheHomeCastleEndsTheSubCampaignWithItsPayload) {
  auto c = MakeSubCampaign(WRLD2_STAGE_1);
  CCampaignData* p = c.get();
  auto m = Start(c.release());
  // In stage 1 the home castle is 12, so giving it to clan 5 is enough for defeat; the next frame
  // must notice it without any event.
  p->m_castleList.FindByID(12)->m_pNation = p->m_nationList.GetNationByID(5);
  // Clan 7's capital moved to castle 9 so the end screen has one.
  p->m_nationList.GetNationByID(7)->m_nCapitalID = 9;
  m->SpecificAction();
  ASSERT_TRUE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_CMPGNEND);
  auto* pEnd = dynamic_cast<CCmpgnEndInfo*>(m->m_pInterModeData->m_pData);
  ASSERT_NE(pEnd, nullptr);
  EXPECT_FALSE(pEnd->m_bVictory);
  // The end screen's data now carries the campaign, which has to outlive the map. The test frees
  // it, as nobody else does here.
  EXPECT_EQ(pEnd->m_pCampaignData, p);
  delete p;
}

}  // namespace
