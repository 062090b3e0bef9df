// The Irda after-battle screen, headless with the Irda game flags: the generals trees and their
// battalion icon rows, the statistics rows with their label column and the campaign totals they
// add to, the reward medals, the page switch and the hand-back by battle kind after a headless
// sample battle.
#include <gtest/gtest.h>

#include <filesystem>

#include "afterbattle/AfterBattleTestSupport.h"
#include "afterbattle/DDModeAfbtIrda.h"
#include "app/ModeFactory.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/TctcInfo.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "deployment/DDModeTctcIrda.h"
#include "foundation/io/FileStream.h"
#include "sampledata/DeploymentFiles.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/TextBlock.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/MultiArmyRecord.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

using CTestIrdaScreen = OwnedScreen<CDDModeAfbtIrda>;

// The screen is declared before the persons, so plain member destruction would free the persons
// first. TearDown resets the screen explicitly, while the persons its record points to still
// exist.
class IrdaAfbtTest : public AfterBattleTest {
 protected:
  void SetUp() override {
    AfterBattleTest::SetUp();
    UseVariant(EGameVariant::Irda);
  }
  void TearDown() override {
    // The screen goes first, still under the Irda variant it was opened with and before the base
    // fixture takes its own state down.
    m_pIrda.reset();
    SetVariant(EGameVariant::Brask);
    AfterBattleTest::TearDown();
  }
  // Takes the record over from the test. After the call the test's pointer is empty, so whatever
  // it needs later, such as the campaign data, must be fetched beforehand. A failed Init is only
  // recorded and the test runs on.
  CTestIrdaScreen& OpenIrda(std::unique_ptr<CAfbtInfo> info) {
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(info.release());
    // The new screen is built before the assignment destroys the old one. Tests that open several
    // screens therefore reset m_pIrda in between, so that two never exist together.
    m_pIrda = std::make_unique<CTestIrdaScreen>(pRecord);
    EXPECT_EQ(m_pIrda->Init(), 0);
    return *m_pIrda;
  }
  // A record whose player's army has the divisions 0..n-1, each led by a sample person, with
  // one battalion of the given counts in division 0.
  std::unique_ptr<CAfbtInfo> DivisionsRecord(int n, int nType, int nRemaining, int nLost, int nDead) {
    // n must be at least 1, because the battalion is hung on division 0 at the end.
    std::unique_ptr<CAfbtInfo> info = BareRecord(AFBT_BATTLE_CAMPAIGN, true);
    for (int i = 0; i < n; ++i) {
      // The record only refers to its persons: the test keeps them.
      auto* pPerson = m_persons.emplace_back(std::make_unique<CPerson>()).get();
      pPerson->m_nID = 20000 + i;
      pPerson->m_nNationID = kPlayerNation;
      Name(*pPerson);
      info->m_playerPersons.AddTail(pPerson);
      // A division finds its general by number: slot i holds the same ID as person i, so division
      // 2 belongs to person 20002.
      info->m_anPlayerGeneralIDs[i] = pPerson->m_nID;
      auto* pDiv = new CBattleResultsDiv;
      // Each division gets its own figures: with n = 3 the merits are 100, 200 and 300 and the
      // dead 0, 1 and 2. The battalion's counts below are set separately and are not added to
      // these.
      pDiv->m_nMerit = 100 * (i + 1);
      pDiv->m_nDead = i;
      info->m_playerResults.m_apDivisions[i] = pDiv;
      ++info->m_nPlayerDivisionCount;
    }
    auto* pBatt = new CBattleResults;
    pBatt->m_nTroopType = nType;
    pBatt->m_nRemaining = nRemaining;
    pBatt->m_nLost = nLost;
    pBatt->m_nDead = nDead;
    info->m_playerResults.m_apDivisions[0]->m_apBattalions[0] = pBatt;
    return info;
  }
  std::unique_ptr<CTestIrdaScreen> m_pIrda;
  std::vector<std::unique_ptr<CPerson>> m_persons;
};

}  // namespace

// The rows under division 0 are 77 pixels apart and centred on x 480. A count of 4 leaves three
// rows, starting at 480 - 77 = 403. A count of 5 leaves four, starting at 480 - 115.5, cut to 364.
// A count of 12 leaves eleven, starting at 480 - 5 * 77 = 95.
TEST_F(IrdaAfbtTest, TreePositionsCentreTheDivisionsAfterTheFirstUnderIt) {
  // The positions depend on the index and the count alone, so a screen without a record and
  // without Init is enough.
  CTestIrdaScreen screen(nullptr);
  struct {
    int nCount;
    std::vector<int> xs;
  } cases[] = {{4, {403, 480, 557}}, {5, {364, 441, 518, 595}}, {2, {480}}, {12, {95, 172}}};
  EXPECT_EQ(screen.GetGeneralPanelPos(0, 7), CPoint2i(480, 52));
  for (const auto& c : cases)
    for (size_t k = 0; k < c.xs.size(); ++k)
      EXPECT_EQ(screen.GetGeneralPanelPos(static_cast<int>(k) + 1, c.nCount), CPoint2i(c.xs[k], 225)) << c.nCount;
}

// The labels of the player's and the first enemy's panels beside their side buttons.
TEST_F(IrdaAfbtTest, TheSidePanelsLabelTheirCounts) {
  // The enemy panel's text blocks carry the player's IDs plus 20: 3, 4 and 6 become 23, 24 and 26.
  CTestIrdaScreen& s = OpenIrda(DivisionsRecord(1, 0, 23, 0, 2));
  const struct {
    int32_t nID;
    const char16_t* pszWords;
  } labels[] = {{3, u"Fallen"}, {4, u"Lost"}, {6, u"Merit"}, {23, u"Fallen"}, {24, u"Lost"}, {26, u"Merit"}};
  for (const auto& l : labels) {
    const CTextBlock* p = s.m_pScene->GetTextBlock(l.nID);
    ASSERT_NE(p, nullptr) << l.nID;
    EXPECT_EQ(std::u16string(p->GetText()), l.pszWords) << l.nID;
  }
}

TEST_F(IrdaAfbtTest, ABattalionsIconRowsCountItsUnitsByTensAndOnes) {
  // 23 survivors give two ten-unit icons (516, 517) and three one-unit icons (518 to 520). The two
  // dead follow as 521 and 522. Sprite IDs run on through the whole row, so a change in one count
  // moves the IDs of all later icons.
  CTestIrdaScreen& s = OpenIrda(DivisionsRecord(1, 0, 23, 0, 2));
  CDDSprite* pTen = s.m_pScene->GetSprite(516);
  CDDSprite* pTen2 = s.m_pScene->GetSprite(517);
  ASSERT_NE(pTen, nullptr);
  ASSERT_NE(pTen2, nullptr);
  const int w10 = pTen->m_nWidth;
  EXPECT_EQ(pTen->m_pImageSet->m_nID, 516);
  EXPECT_EQ(pTen->GetPosition(), CPoint2i(360, 370));
  // Neighbouring icons overlap by 35 pixels, so each step is the icon's width less 35.
  EXPECT_EQ(pTen2->m_nX, 360 + w10 - 35);
  // Three one-unit icons, 5 pixels after the tens.
  const int32_t x1 = 360 + 2 * (w10 - 35) + 5;
  for (int u = 0; u < 3; ++u) {
    CDDSprite* p = s.m_pScene->GetSprite(518 + u);
    ASSERT_NE(p, nullptr) << u;
    EXPECT_EQ(p->m_pImageSet->m_nID, 508);
    EXPECT_EQ(p->m_nX, x1 + u * (p->m_nWidth - 35));
  }
  // The killed: two icons with red crosses, 30 pixels after the survivors.
  const CDDSprite* pOne = s.m_pScene->GetSprite(518);
  const int32_t xKilled = x1 + 3 * (pOne->m_nWidth - 35) + 30;
  EXPECT_EQ(s.m_pScene->GetSprite(521)->m_nX, xKilled);
  // A cross has its icon's place in the row added to its own base: icon 521 is place 5, so its red
  // cross is 9024 and a black one would be 17025.
  EXPECT_NE(s.m_pScene->GetSprite(9019 + 521 - 516), nullptr);
  EXPECT_EQ(s.m_pScene->GetSprite(17020 + 521 - 516), nullptr) << "no lost units, no black cross";
  // Two tens, three ones and two dead make seven icons, 516 to 522, so the next ID must be free.
  EXPECT_EQ(s.m_pScene->GetSprite(523), nullptr);
  // A unit type without pictures draws no icons.
  m_pIrda.reset();
  CTestIrdaScreen& t = OpenIrda(DivisionsRecord(1, 9, 23, 0, 0));
  EXPECT_EQ(t.m_pScene->GetSprite(516), nullptr);
  EXPECT_NE(t.m_pScene->GetTextBlock(646), nullptr) << "the counts all the same";
}

TEST_F(IrdaAfbtTest, TheStatisticLinesJoinAsManyBattalionRowsAsThePanelHas) {
  std::unique_ptr<CAfbtInfo> info = DivisionsRecord(1, 0, 5, 0, 0);
  // The record already has battalion 0, so the two added here make three rows.
  for (int k = 1; k < 3; ++k) {
    auto* pBatt = new CBattleResults;
    pBatt->m_nTroopType = 0;
    pBatt->m_nRemaining = 4;
    info->m_playerResults.m_apDivisions[0]->m_apBattalions[k] = pBatt;
  }
  CTestIrdaScreen& s = OpenIrda(std::move(info));
  // Seventeen hidden lines for the player and the first enemy; none for an ally that did not fight.
  const int32_t kOffsets[AFBT_STAT_ICONS] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 31, 32, 33, 34};
  for (int32_t nBase : {25099, 25327})
    for (int32_t nOffset : kOffsets) {
      const CDDSprite* p = s.m_pScene->GetSprite(nBase + nOffset);
      ASSERT_NE(p, nullptr) << nBase + nOffset;
      EXPECT_FALSE(p->IsVisible()) << nBase + nOffset;
    }
  // The bases lie 114 apart for each side: 25099 + 114 = 25213 is the ally's first line, and
  // another 114 gives the enemy's 25327.
  EXPECT_EQ(s.m_pScene->GetSprite(25213), nullptr);
  EXPECT_EQ(s.m_pScene->GetSprite(25099)->m_pImageSet->m_nID, 527);
  EXPECT_EQ(s.m_pScene->GetSprite(25099 + 31)->m_pImageSet->m_nID, 528);
  EXPECT_EQ(s.m_pScene->GetSprite(25099 + 31)->GetPosition(), CPoint2i(272, 422));
  // Three battalion rows: the lines down to the third row show with the panel, the fourth's not.
  s.ShowGeneralPanel(0, true, 0);
  for (int k = 0; k < AFBT_STAT_ICONS; ++k) {
    // k is the place in kOffsets, not the offset itself. Places 13, 14 and 15 are offsets 31, 32
    // and 33. That leaves places 8 to 12 and 16 hidden.
    const bool bThirdRowOrAbove = k <= 7 || k == 13 || k == 14 || k == 15;
    EXPECT_EQ(s.m_pScene->GetSprite(25099 + kOffsets[k])->IsVisible(), bThirdRowOrAbove) << k;
  }
}

TEST_F(IrdaAfbtTest, StatisticsLabelsFollowTheLeftmostRowButNeverLeftOfThirty) {
  // One division has no row under it and so no labels. Three divisions put their leftmost row at
  // 441, and the labels at 441 + 10 - 100 = 351. Twelve put it at 95, which would give 5, so the
  // limit of 30 applies.
  struct {
    int nDivisions;
    bool bLabels;
    int32_t x;
  } cases[] = {{1, false, 0}, {3, true, 441 + 10 - 100}, {12, true, 30}};
  for (const auto& c : cases) {
    CTestIrdaScreen& s = OpenIrda(DivisionsRecord(c.nDivisions, 0, 1, 0, 0));
    const CTextBlock* pLabel = s.m_pScene->GetTextBlock(53);
    // This checks absence as well as presence: a label where none is expected fails too.
    ASSERT_EQ(pLabel != nullptr, c.bLabels) << c.nDivisions;
    EXPECT_NE(s.m_pScene->GetTextBlock(135), nullptr);
    EXPECT_FALSE(s.m_pScene->GetTextBlock(135)->m_dwFlags & RF_HIDDEN) << "page 2 is shown";
    if (pLabel) {
      EXPECT_EQ(pLabel->m_nX, c.x) << c.nDivisions;
      EXPECT_FALSE(pLabel->m_dwFlags & RF_HIDDEN);
    }
    m_pIrda.reset();
  }
}

TEST_F(IrdaAfbtTest, MedalsComeOnePerThousandOfScoreAndAtMostFive) {
  // The score is divided by 1000 with the remainder dropped, then capped: 4999 gives 4, while
  // 12000 would give 12 and is held at 5. The pairs sit on both sides of the first step and of the
  // cap.
  for (auto [nScore, nMedals] : {std::pair{0, 0}, {999, 0}, {1000, 1}, {4999, 4}, {5000, 5}, {12000, 5}}) {
    auto info = DivisionsRecord(1, 0, 1, 0, 0);
    info->m_playerResults.m_nScore = nScore;
    CTestIrdaScreen& s = OpenIrda(std::move(info));
    EXPECT_EQ(s.m_listMedalSprites.GetCount(), nMedals) << nScore;
    m_pIrda.reset();
  }
}

TEST_F(IrdaAfbtTest, AfterASampleBattleTheTotalsGrowAndOkHandsTheCampaignToTheMapOnce) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  int nKilled = 0, nHeads = 0;
  // The expected sums are worked out before the record moves into the screen. Sides 0 and 2 alone
  // enter them, and empty division slots are skipped.
  for (int side : {0, 2})
    for (const CBattleResultsDiv* p : info->GetSideResults(side).m_apDivisions)
      if (p) {
        nKilled += p->m_nDead;
        nHeads += p->m_Reward.m_nGeneralsKilled + p->m_Reward.m_nCommandersKilled;
      }
  CCampaignData* pCampaign = info->m_pCampaignData;
  // A starting value other than zero tells adding to the total apart from overwriting it.
  pCampaign->m_aTotals[0] = 7;
  CTestIrdaScreen& s = OpenIrda(std::move(info));
  EXPECT_EQ(pCampaign->m_aTotals[0], 7 + nKilled);
  EXPECT_EQ(pCampaign->m_aTotals[3], nHeads);
  EXPECT_GT(s.m_listPortraits.GetCount(), 0);
  // A general's information is the personnel information on the campaign.
  CPerson general;
  general.m_nID = 20000;
  Name(general);
  CPerson* pGeneral = &general;
  s.ShowGeneralInfo(pGeneral);
  ASSERT_NE(s.m_pCurrentDialog, nullptr);
  EXPECT_EQ(s.m_pCurrentDialog->m_nType, DIALOG_TYPE_PERSONNEL_INFO);
  EXPECT_EQ(static_cast<CDDDlgPersonnelInfo*>(s.m_pCurrentDialog)->m_pCampaign, pCampaign);
  EXPECT_EQ(static_cast<CDDDlgPersonnelInfo*>(s.m_pCurrentDialog)->m_pPerson, pGeneral);
  // The dialog points to the local person, who dies before the fixture's screen does, so it is
  // closed while he still exists.
  s.CloseDialog();
  // The enemy's page by its button, then OK.
  const CPoint2i enemy = Centre(s, AFBT_PAGE_ENEMY);
  Click(s, enemy.m_nX, enemy.m_nY);
  EXPECT_EQ(s.m_nCurrentPage, AFBT_PAGE_ENEMY);
  // Both pages' text blocks exist all the time; switching only moves the hidden flag from one
  // page's blocks to the other's.
  EXPECT_FALSE(s.m_pScene->GetTextBlock(432)->m_dwFlags & RF_HIDDEN);
  EXPECT_TRUE(s.m_pScene->GetTextBlock(135)->m_dwFlags & RF_HIDDEN);
  const CPoint2i ok = Centre(s, 0);
  Click(s, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(s.m_bModeChangeSignalled);
  EXPECT_EQ(s.m_pInterModeData->m_nNextMode, MODE_WRLD);
  auto* pWorld = dynamic_cast<CWorldInfo*>(s.m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->m_eEntryKind, WORLD_ENTRY_BATTLE_RETURN);
  ASSERT_NE(pWorld->m_pBattleOutcome, nullptr);
  EXPECT_EQ(pWorld->m_pCampaignData, pCampaign);
  // The screen lets go of the campaign record when it hands it over. A second signal therefore has
  // nothing left to give and returns null.
  EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData, nullptr);
  EXPECT_EQ(s.SignalModeChange(MODE_WRLD), nullptr) << "handed once";
  // The test stands in for the campaign map as the new owner: it frees the record and then clears
  // the pointer in the hand-over data, so nothing reaches freed memory when that data goes.
  delete pCampaign;  // the campaign map's
  pWorld->m_pCampaignData = nullptr;
}

TEST_F(IrdaAfbtTest, AMultiplayerBattleBuildsItsRowsAndChangesNoTotal) {
  // The divisions have 0, 1 and 2 dead, so a total that was wrongly added to would no longer be
  // zero.
  auto info = DivisionsRecord(3, 0, 5, 1, 4);
  info->m_nBattleKind = AFBT_BATTLE_MULTIPLAYER;
  CCampaignData* pCampaign = info->m_pCampaignData;
  CTestIrdaScreen& s = OpenIrda(std::move(info));
  // The statistics rows are numbered from 135 by division, so 137 is the row of the third.
  EXPECT_NE(s.m_pScene->GetTextBlock(135 + 2), nullptr);
  for (int32_t v : pCampaign->m_aTotals) EXPECT_EQ(v, 0);
  EXPECT_TRUE(s.m_listCapturedItems.empty());
}

TEST_F(IrdaAfbtTest, OkLeadsByTheBattleKind) {
  struct {
    int32_t nKind;
    int nNext;
  } cases[] = {{AFBT_BATTLE_QUICK, MODE_MENU},
               {AFBT_BATTLE_TOURNAMENT, MODE_TOURNAMENT},
               {AFBT_BATTLE_MISSION, MODE_MISSION},
               {AFBT_BATTLE_MULTIPLAYER, MODE_MCONN},
               {AFBT_BATTLE_CAMPAIGN, MODE_WRLD}};
  for (const auto& c : cases) {
    auto info = DivisionsRecord(1, 0, 1, 0, 0);
    info->m_nBattleKind = c.nKind;
    CCampaignData* pCampaign = info->m_pCampaignData;
    CTestIrdaScreen& s = OpenIrda(std::move(info));
    const CPoint2i ok = Centre(s, 0);
    Click(s, ok.m_nX, ok.m_nY);
    ASSERT_TRUE(s.m_bModeChangeSignalled) << c.nKind;
    EXPECT_EQ(s.m_pInterModeData->m_nNextMode, c.nNext) << c.nKind;
    // Only the campaign map takes the campaign record.
    const bool bTaken = c.nNext == MODE_WRLD;
    EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData == nullptr, bTaken) << c.nKind;
    // In the other four cases the record stays with the screen's own data, and deleting it here
    // would free it twice.
    if (bTaken) {
      delete pCampaign;
      static_cast<CWorldInfo*>(s.m_pInterModeData->m_pData)->m_pCampaignData = nullptr;
    }
    m_pIrda.reset();
  }
}

TEST_F(IrdaAfbtTest, TheModeFactoryMakesTheIrdaScreenWithoutAVariantBit) {
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(DivisionsRecord(1, 0, 1, 0, 0).release());
  // The variant set in SetUp decides which class the mode number stands for, so the name is
  // checked before the factory builds the mode.
  ASSERT_EQ(std::string(GAME_GetModeClassName(MODE_AFBT)), "CDDModeAfbtIrda");
  EXPECT_EQ(GAME_InitMode(MODE_AFBT, pRecord), 0);
  EXPECT_NE(dynamic_cast<CDDModeAfbtIrda*>(g_pCurrentMode), nullptr);
  // The hand-over record is freed and its pointer cleared while the mode still exists. The global
  // is cleared last, so later tests do not find a deleted mode.
  delete g_pCurrentMode->m_pInterModeData;
  g_pCurrentMode->m_pInterModeData = nullptr;
  delete g_pCurrentMode;
  g_pCurrentMode = nullptr;
}

// The whole road of the Irda build: the deployment screen from the sample hand-over record, the
// generals placed and the battle started; that set-up fought headless to its end; the after-battle
// screen on its results, OK, and the campaign map's entry holding the campaign record once.
TEST_F(IrdaAfbtTest, TheRoadFromTheDeploymentThroughAShortBattleToTheCampaignMap) {
  auto* pTctc = new CTctcInfo;
  sampledata::BuildSampleTctcInfo(*pTctc);
  OwnedScreen<CDDModeTctcIrda> deploy(pTctc);
  ASSERT_EQ(deploy.Init(), 0);
  deploy.CloseDialog();
  // The generals must be placed before the battle starts, since the set-up record handed over
  // carries their IDs.
  deploy.AutoAssignGenerals();
  deploy.StartBattle();
  ASSERT_TRUE(deploy.m_bModeChangeSignalled);
  auto* pSetup = dynamic_cast<CBattleInfo*>(deploy.m_pInterModeData->m_pData);
  ASSERT_NE(pSetup, nullptr);
  EXPECT_EQ(pSetup->m_aArmyInfo[0].m_nGeneralIDs[0], sampledata::kSampleTctcLords[0]);
  const std::string file = "irda_road_setup.bin";
  {
    // The inner scope closes the stream, so the file is complete before the battle reads it back.
    CFileStream fs;
    ASSERT_TRUE(fs.Open(file.c_str(), "wb"));
    ASSERT_TRUE(pSetup->Write(fs));
  }
  const int nWinner = FightSampleBattle(file.c_str());
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  CCampaignData* pCampaign = info->m_pCampaignData;
  CTestIrdaScreen& s = OpenIrda(std::move(info));
  EXPECT_GT(s.m_listPortraits.GetCount(), 1);
  const CPoint2i ok = Centre(s, 0);
  Click(s, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(s.m_bModeChangeSignalled);
  auto* pWorld = dynamic_cast<CWorldInfo*>(s.m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->m_pCampaignData, pCampaign);
  EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData, nullptr);
  // Freed here for the same reason as after the sample battle: the campaign map, which would own
  // it now, never runs.
  delete pCampaign;
  pWorld->m_pCampaignData = nullptr;
}

TEST_F(IrdaAfbtTest, OkAfterANetworkBattleKeepsTheSurvivingGeneralsAndTheScoreInTheArmyRecord) {
  struct {
    bool bWon;
    int32_t nScore;
    // A win pays its score as bonus gold, 2500 for 2500. The lost battle's -300 becomes 0, not a
    // debt, yet the bonus is still marked as pending.
    int32_t nBonus;
  } cases[] = {{true, 2500, 2500}, {false, -300, 0}};
  for (const auto& c : cases) {
    auto info = DivisionsRecord(3, 0, 5, 1, 4);
    info->m_nBattleKind = AFBT_BATTLE_MULTIPLAYER;
    info->m_bPlayerWon = c.bWon ? 1 : 0;
    info->m_playerResults.m_nScore = c.nScore;
    // Division 1 is led by person 20001, so he is the one missing from the surviving IDs below.
    info->m_playerResults.m_apDivisions[1]->m_bCommanderKilled = true;
    CTestIrdaScreen& s = OpenIrda(std::move(info));
    ASSERT_NE(s.m_pMultiArmyRecord, nullptr);
    // The counts are set after opening and before OK, because the click is what updates them: 3
    // and 2 become 4 and 2 after a win, or 3 and 3 after a loss.
    s.m_pMultiArmyRecord->m_nWins = 3;
    s.m_pMultiArmyRecord->m_nLosses = 2;
    const CPoint2i ok = Centre(s, 0);
    Click(s, ok.m_nX, ok.m_nY);
    ASSERT_TRUE(s.m_bModeChangeSignalled);
    EXPECT_EQ(s.m_pInterModeData->m_nNextMode, MODE_MCONN);
    const CMultiArmyRecord& r = *s.m_pMultiArmyRecord;
    std::vector<int32_t> ids;
    for (const CPerson* p : r.m_lstPersons) ids.push_back(p->m_nID);
    EXPECT_EQ(ids, (std::vector<int32_t>{20000, 20002})) << "the general of the fallen division is gone";
    EXPECT_EQ(r.m_nBonusGold, c.nBonus);
    EXPECT_TRUE(r.m_bBonusGoldPending);
    EXPECT_EQ(r.m_nWins, c.bWon ? 4 : 3);
    EXPECT_EQ(r.m_nLosses, c.bWon ? 2 : 3);
    // A second update of the same battle counts nothing more.
    EXPECT_FALSE(s.UpdateMultiArmyRecord());
    EXPECT_EQ(r.m_nWins + r.m_nLosses, 6);
    m_pIrda.reset();
  }
}

TEST_F(IrdaAfbtTest, OkAfterACampaignBattleWritesEveryPersonOfTheSidesIntoThePersonsFile) {
  auto info = DivisionsRecord(2, 0, 5, 1, 4);
  CPerson* pEnemy = m_persons.emplace_back(std::make_unique<CPerson>()).get();
  pEnemy->m_nID = 20500;
  Name(*pEnemy);
  info->m_aEnemyPersons[0].AddTail(pEnemy);
  // An enemy list past the first empty lord slot is not written.
  CPerson* pBeyond = m_persons.emplace_back(std::make_unique<CPerson>()).get();
  pBeyond->m_nID = 20600;
  Name(*pBeyond);
  info->m_aEnemyPersons[2].AddTail(pBeyond);
  // List 2 has a lord of its own, so it is left out because of the empty slot before it and not
  // for want of a lord.
  info->m_anEnemyLordIDs[2] = 20600;
  info->m_nResultFileID = 3733;
  CCampaignData* pCampaign = info->m_pCampaignData;
  CTestIrdaScreen& s = OpenIrda(std::move(info));
  // Only Irda's own data folder is there, as where Irda alone is installed.
  TempWorkDir dir;
  std::filesystem::create_directories(std::filesystem::path(dir.Path()) / "data" / "cmn");
  const CPoint2i ok = Centre(s, 0);
  Click(s, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(s.m_bModeChangeSignalled);
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(dir.Path()) / "data" / "cmn" /
                                               "cmn_data_MultiplayerBattle.per"));
  CPersonList read;
  {
    CFileStream fs;
    // The file is read back by its number, which must lead to the same path the screen wrote. The
    // temporary folder therefore has to last until the reading is done.
    ASSERT_TRUE(FILE_Open(fs, 3733, "rb"));
    ASSERT_TRUE(read.Read(fs, false));
  }
  std::vector<int32_t> ids;
  for (const CPerson* p : read.m_lstPersons) ids.push_back(p->m_nID);
  // The order counts too: the player's persons come first, then those of the first enemy.
  EXPECT_EQ(ids, (std::vector<int32_t>{20000, 20001, 20500}));
  read.Clear(true);
  delete pCampaign;
  static_cast<CWorldInfo*>(s.m_pInterModeData->m_pData)->m_pCampaignData = nullptr;
}
