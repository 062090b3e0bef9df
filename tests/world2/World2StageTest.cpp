// The second map's frame and stages: the mode factory's choice, the entry without campaign, the
// stage layout and advance, the gold income, the territory links, the region and flag sprites,
// the goals and the defeat, and who owns the campaign when the map is left.
#include <memory>

#include "app/ModeFactory.h"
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

std::vector<int32_t> Ids(const CIntList& l) { return {l.m_lstValues.begin(), l.m_lstValues.end()}; }

std::vector<int32_t> NeighbourIds(const CTerritory& t) {
  std::vector<int32_t> v;
  for (const CTerritory* n : t.m_listNeighbours.m_lstTerritories) v.push_back(n->m_nID);
  return v;
}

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
    delete pMode->m_pInterModeData;
    pMode->m_pInterModeData = nullptr;
    delete pMode;
    g_pCurrentMode = nullptr;
  }
}

TEST_F(World2Test, WithoutCampaignTheMapLeavesForTheMainMenu) {
  TestWrld2 m(nullptr);
  EXPECT_NE(NewLog().find("Error: invalid prevmodedata passed in"), std::string::npos);
  EXPECT_EQ(m.Init(), 0);
  ASSERT_TRUE(m.m_bModeChangeSignalled);
  EXPECT_EQ(m.m_pInterModeData->m_nNextMode, MODE_MENU);
  EXPECT_EQ(m.m_pScene, nullptr);
}

TEST_F(World2Test, TheStageAdvancesByItsFlagAndTheEventBits) {
  struct Case {
    uint32_t dwStage;
    uint32_t dwEvents;
    uint32_t dwNext;
  };
  const Case cases[] = {
      {WRLD2_STAGE_1, 0, WRLD2_STAGE_2},
      {WRLD2_STAGE_2, 0x8000, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x40000, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x20, WRLD2_STAGE_3A},
      {WRLD2_STAGE_2, 0x10, WRLD2_STAGE_3B},
      {WRLD2_STAGE_3A | WRLD2_STAGE_3B, 0, WRLD2_STAGE_4},
      {WRLD2_STAGE_4, 0, WRLD2_STAGE_1},
      {0, 0, WRLD2_STAGE_1},
  };
  for (const Case& k : cases) {
    auto c = MakeSubCampaign(k.dwStage);
    Wrld2EventFlags1(*c) = k.dwEvents;
    CCampaignData* pCampaign = c.release();
    TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, pCampaign));
    m.m_info.m_nStageValue = 4;
    m.PrepareNextStage();
    EXPECT_EQ(Wrld2StageFlags(*pCampaign), k.dwNext) << k.dwStage << " " << k.dwEvents;
    EXPECT_EQ(m.m_pCampaignData, nullptr);
    auto* pNext = dynamic_cast<CWorld2Info*>(m.m_pInterModeData->m_pData);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->m_eEntryKind, WORLD2_ENTRY_NEXT_STAGE);
    EXPECT_EQ(pNext->m_pCampaignData, pCampaign);
    EXPECT_EQ(pNext->m_nStageValue, 4);
    delete pCampaign;
  }
}

TEST_F(World2Test, InitLaysOutTheFirstStageOfTheFlagsInItsOrder) {
  auto c = MakeSubCampaign(WRLD2_STAGE_3A | WRLD2_STAGE_3B);
  auto m = Start(c.release());
  EXPECT_EQ(Ids(m->m_listStageTerritories), (std::vector<int32_t>{1, 8, 9, 10, 11, 43, 59}));
  EXPECT_EQ(Ids(m->m_listStageSideTerritories), (std::vector<int32_t>{49, 50, 51}));
  EXPECT_STREQ(m->GetStageStartTextKey(), "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_3A");
  // The start picture of 3A first; that of 3B on the next entry.
  EXPECT_EQ(Wrld2StartPictureFlags(*m->m_pCampaignData), WRLD2_STAGE_3A);
  m->ShowStartPicture();
  EXPECT_EQ(Wrld2StartPictureFlags(*m->m_pCampaignData), WRLD2_STAGE_3A | WRLD2_STAGE_3B);
  // The stage advance after 3A and 3B together is stage 4.
  EXPECT_EQ(Wrld2FirstStage(WRLD2_STAGE_3A | WRLD2_STAGE_3B)->dwFlag, WRLD2_STAGE_3A);
}

TEST_F(World2Test, TheStatusPanelShowsTheSeasonAndTheYearWithItsEra) {
  CStrToIntMap defs;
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
  ASSERT_EQ(m->m_pCampaignData->m_date.m_nMonth, 4);
  ScopedValue<CLocalTextManager*> current(g_pLocalTextManager, &texts);
  m->UpdateDate();
  CScene& s = *m->m_pScene;
  ASSERT_NE(s.GetSprite(WRLD2_SPRITE_STATUS_PANEL), nullptr);
  auto year = [&] { return std::u16string(s.GetTextBlock(WRLD2_TEXT_YEAR)->GetText()); };
  auto era = [&] { return std::u16string(s.GetTextBlock(WRLD2_TEXT_ERA)->GetText()); };
  auto season = [&] {
    int nShown = -1, nCount = 0;
    for (int i = 0; i < 4; ++i)
      if (s.GetSprite(WRLD2_SPRITE_SEASON_WINTER + i)->IsVisible()) nShown = i, ++nCount;
    return nCount == 1 ? nShown : -1;
  };
  EXPECT_EQ(season(), 1);
  EXPECT_EQ(year(), u"1560");
  EXPECT_EQ(era(), u"AD");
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

TEST_F(World2Test, TheGoldIncomeFollowsTheSourceTheMineAndTheDifficulty) {
  struct Case {
    int32_t nSource;
    double dFactor;
    bool bEasy;
    int32_t nIncome;
  };
  const Case cases[] = {
      {0, 1.0, false, 0}, {1000, 1.0, false, 5}, {1300, 1.0, false, 5}, {300, 0.75, false, 2},
      {300, 1.0, true, 3}, {-500, 1.0, false, 0},
  };
  for (const Case& k : cases) {
    TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, nullptr, k.nSource));
    m.m_dGoldMineFactor = k.dFactor;
    if (k.bEasy)
      g_dwGameFlags |= GAMEFLAG_DIFFICULTY_EASY;
    else
      g_dwGameFlags &= ~GAMEFLAG_DIFFICULTY_EASY;
    m.UpdateGoldIncome();
    EXPECT_EQ(m.m_nGoldIncome, k.nIncome) << k.nSource << " " << k.dFactor;
  }
}

TEST_F(World2Test, AnEntryWithoutGoldSourceAddsNoGoldAndNoCoins) {
  auto c = MakeSubCampaign();
  c->m_nationList.GetNationByID(7)->m_nTreasury = 4;
  auto m = Start(c.release(), WORLD2_ENTRY_NEXT_STAGE, 0);
  EXPECT_EQ(m->GetPlayerClan()->m_nTreasury, 4);
  EXPECT_TRUE(m->m_listGoldCoins.IsEmpty());
  auto c2 = MakeSubCampaign();
  auto m2 = Start(c2.release(), WORLD2_ENTRY_NEXT_STAGE, 1000);
  EXPECT_EQ(m2->GetPlayerClan()->m_nTreasury, 5);
  EXPECT_EQ(m2->m_listGoldCoins.GetCount(), 5);
}

TEST_F(World2Test, ANewSubCampaignsCastleTerritoriesJoinTheirCastles) {
  auto c = MakeSubCampaign();
  // The start makes the territories itself.
  for (CTerritory* t : c->m_territoryList.m_lstTerritories) delete t;
  c->m_territoryList.m_lstTerritories.clear();
  CCampaignData* pCampaign = c.release();
  TestWrld2 m(Entry(WORLD2_ENTRY_START, pCampaign));
  // The map takes the campaign and builds its start as it is made.
  ASSERT_EQ(m.m_pCampaignData, pCampaign);
  int nJoined = 0;
  for (const CTerritory* t : pCampaign->m_territoryList.m_lstTerritories) {
    const CCastle* pCastle = pCampaign->m_castleList.FindByID(t->m_nCastleID);
    int nHolders = 0;
    for (const CCastle* p : pCampaign->m_castleList.m_lstCastles)
      for (const CTerritory* b : p->m_listBlocks.m_lstTerritories) nHolders += b == t;
    // Exactly its own castle lists it; a territory of a castle the campaign lacks, or of none, is
    // listed by no castle.
    EXPECT_EQ(nHolders, pCastle ? 1 : 0) << t->m_nID;
    if (pCastle) {
      EXPECT_TRUE(pCastle->m_listBlocks.Contains(t->m_nID)) << t->m_nID;
      ++nJoined;
    }
  }
  // The sub-campaign's castles 12, 11, 9, 23, 17, 18 and 22 hold territories 1, 2, 3, 7, 9, 11, 15.
  EXPECT_EQ(nJoined, 7);
}

TEST_F(World2Test, TheTerritoryLinksAreTheSameAfterASecondRun) {
  auto c = MakeSubCampaign();
  CTerritory* pUnknown = c->CreateTerritory(30);
  pUnknown->m_listNeighbours.AddUnique(c->m_territoryList.FindById(1));
  TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
  m.m_turn.BuildTerritoryLinks();
  const CTerritoryList& all = m.m_pCampaignData->m_territoryList;
  const std::vector<int32_t> links44 = NeighbourIds(*all.FindById(44));
  EXPECT_EQ(links44, (std::vector<int32_t>{9, 12, 13, 60, 11}));  // 16 is not in the campaign
  m.m_turn.BuildTerritoryLinks();
  EXPECT_EQ(NeighbourIds(*all.FindById(44)), links44);
  EXPECT_EQ(NeighbourIds(*all.FindById(1)), (std::vector<int32_t>{38, 43, 8}));
  EXPECT_TRUE(NeighbourIds(*all.FindById(30)).empty());
}

TEST_F(World2Test, RegionsAndFlagsOfStageFour) {
  auto c = MakeSubCampaign(WRLD2_STAGE_4);
  // Clan 7 owns 9; 44 is its neighbour; 15 belongs to another clan far away; 60 to clan 8.
  c->m_territoryList.FindById(9)->m_nNationID = 7;
  c->m_territoryList.FindById(60)->m_nNationID = 8;
  auto m = Start(c.release());
  CScene& s = *m->m_pScene;
  for (int32_t t : {13, 14, 15}) {
    EXPECT_EQ(s.GetSprite(t + WRLD2_SPRITE_REGION), nullptr) << t;  // their pictures are not loaded
    EXPECT_NE(s.GetSprite(t + WRLD2_SPRITE_FLAG), nullptr) << t;
  }
  ASSERT_NE(s.GetSprite(9 + WRLD2_SPRITE_REGION), nullptr);
  EXPECT_FLOAT_EQ(s.GetSprite(9 + WRLD2_SPRITE_REGION)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetSprite(44 + WRLD2_SPRITE_FLAG)->GetAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetSprite(15 + WRLD2_SPRITE_FLAG)->GetAlpha(), 0.2f);
  EXPECT_EQ(s.GetSprite(9 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1607);
  EXPECT_EQ(s.GetSprite(15 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1603);
  EXPECT_EQ(s.GetSprite(60 + WRLD2_SPRITE_FLAG)->m_pImageSet->m_nID, 1607);  // clan 8 has no flag
  EXPECT_EQ(m->m_listCastleRegions.GetCount() + m->m_listFieldRegions.GetCount(), m->m_listRegions.GetCount());
}

TEST_F(World2Test, TheGoalsAndTheDefeatOfTheStages) {
  auto c = MakeSubCampaign(WRLD2_STAGE_2);
  TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
  CCampaignData& k = *m.m_pCampaignData;
  EXPECT_FALSE(m.m_turn.IsStageGoalMet());
  Wrld2EventFlags1(k) = 0x8000;
  EXPECT_TRUE(m.m_turn.IsStageGoalMet());
  Wrld2EventFlags1(k) = 0;
  k.m_castleList.FindByID(23)->m_pNation = k.m_nationList.GetNationByID(7);
  EXPECT_TRUE(m.m_turn.IsStageGoalMet());
  // Stage 2's home castle is 11, held by clan 5: lost.
  EXPECT_TRUE(m.m_turn.IsHomeCastleLost());
  Wrld2StageFlags(k) = WRLD2_STAGE_1;
  EXPECT_FALSE(m.m_turn.IsHomeCastleLost());
  // Without clan 7 nothing is lost and no goal met.
  k.m_castleList.FindByID(12)->m_pNation = nullptr;
  CNation* p7 = k.m_nationList.GetNationByID(7);
  k.m_nationList.m_lstNations.remove(p7);
  NewLog();
  EXPECT_FALSE(m.m_turn.IsHomeCastleLost());
  EXPECT_NE(NewLog().find("IsHomeCastleLost - nation 7 or castle 12 missing"), std::string::npos);
  EXPECT_FALSE(m.m_turn.IsStageGoalMet());
  delete p7;
}

TEST_F(World2Test, TheStageEndHandsTheTerritoriesOverAndAsksTheAllianceOnce) {
  auto c = MakeSubCampaign(WRLD2_STAGE_1);
  TestWrld2 m(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
  m.m_turn.GiveStageTerritories();
  CCampaignData& k = *m.m_pCampaignData;
  for (int32_t t : {1, 2, 3, 4, 38, 39, 40, 41}) EXPECT_EQ(k.m_territoryList.FindById(t)->m_nNationID, 7) << t;
  EXPECT_NE(k.m_territoryList.FindById(8)->m_nNationID, 7);
  EXPECT_TRUE(m.m_turn.m_bStageEnded);
  EXPECT_NE(m.m_pCurrentDialog, nullptr);
  EXPECT_EQ(m.m_listPendingDialogs.GetCount(), 1);
  EXPECT_EQ(Wrld2EventFlags2(k) & 0x1, 0x1u);
  m.m_turn.EndStage();
  EXPECT_EQ(m.m_listPendingDialogs.GetCount(), 1);  // asked once only
}

TEST_F(World2Test, LeavingForTheMenuDeletesTheCampaignAndForTheDeploymentKeepsIt) {
  {
    auto m = Start(MakeSubCampaign().release());
    m->SignalModeChange(MODE_MENU);
    EXPECT_EQ(m->m_pCampaignData, nullptr);  // deleted: the sanitizer build sees no leak
  }
  {
    auto c = MakeSubCampaign();
    CCampaignData* p = c.get();
    auto m = Start(c.release());
    m->SignalModeChange(MODE_TCTC);
    EXPECT_EQ(m->m_pCampaignData, nullptr);
    EXPECT_EQ(p->m_nPlayerNationID, 7);  // still alive: the tactics record carries it
    delete p;
  }
}

TEST_F(World2Test, QueuedDialogsOpenOnePerFrameWhenNoneIsOpen) {
  auto m = Start(MakeSubCampaign(WRLD2_STAGE_1).release());
  // What the entry opened and queued (the stage end, the events) is set aside.
  m->CloseDialog();
  while (CDDDialog* d = m->m_listPendingDialogs.PopFront()) delete d;
  CDDDialog* pFirst = m->MakeEventPopup(10207, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_1");
  CDDDialog* pSecond = m->MakeEventPopup(10207, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_2");
  m->m_listPendingDialogs.AddTail(pFirst);
  m->m_listPendingDialogs.AddTail(pSecond);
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
  p->m_castleList.FindByID(12)->m_pNation = p->m_nationList.GetNationByID(5);
  // Clan 7's capital moved to castle 9 so the end screen has one.
  p->m_nationList.GetNationByID(7)->m_nCapitalID = 9;
  m->SpecificAction();
  ASSERT_TRUE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_CMPGNEND);
  auto* pEnd = dynamic_cast<CCmpgnEndInfo*>(m->m_pInterModeData->m_pData);
  ASSERT_NE(pEnd, nullptr);
  EXPECT_FALSE(pEnd->m_bVictory);
  EXPECT_EQ(pEnd->m_pCampaignData, p);
  delete p;
}

}  // namespace
