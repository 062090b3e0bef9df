// Where the Brask after-battle screen leads by the kind of battle, and who holds the campaign
// record afterwards: exactly one owner on every road (the sanitizer build's leak check watches
// the records the screen frees itself).
#include <gtest/gtest.h>

#include "afterbattle/AfterBattleTestSupport.h"
#include "app/ModeFactory.h"
#include "campaign/Castle.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "dialogs/DDDlgClickableImage.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/MultiArmyRecord.h"
#include "foundation/io/FileStream.h"
#include "shell/FileDefs.h"
#include "shell/InterModeData.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/ModeIds.h"

namespace {

// The tests here open the after-battle screen on a prepared record, drive it by clicks, Action,
// CloseDialog or a direct signal, and then read the next mode and payload from its
// m_pInterModeData. A payload that carries the campaign leaves the test to delete it, while a
// campaign still held by the screen goes with m_pScreen.reset(), which also ends each loop pass.
// Whatever a test needs from the screen must therefore be read before that reset. CampaignOf finds
// the campaign by trying the three payload types that can hold one, and gives null for a null
// payload or another type.
CCampaignData* CampaignOf(CDDInterModeDataObj* pPayload) {
  if (auto* p = dynamic_cast<CWorldInfo*>(pPayload)) return p->m_pCampaignData;
  if (auto* p = dynamic_cast<CMissionInfo*>(pPayload)) return p->m_pCampaignData;
  if (auto* p = dynamic_cast<CTournamentInfo*>(pPayload)) return p->m_pCampaignData;
  return nullptr;
}

TEST_F(AfterBattleTest, OkLeadsByTheBattleKindAndTheCampaignRecordHasOneOwner) {
  struct Case {
    int32_t nKind;
    // The mode OK must lead to, or -1 when it must signal no mode change at all.
    int nNext;
    bool bPayloadTakesCampaign;
  };
  const Case cases[] = {
      // A quick battle was started from the main menu: it goes back there, not to a campaign.
      {AFBT_BATTLE_QUICK, MODE_MENU, false},      {AFBT_BATTLE_CAMPAIGN, MODE_WRLD, true},
      {AFBT_BATTLE_TOURNAMENT, MODE_TOURNAMENT, true}, {AFBT_BATTLE_MISSION, MODE_MISSION, true},
      {AFBT_BATTLE_MULTIPLAYER, MODE_MENU, false},
      // A kind no screen follows: OK leads nowhere.
      {7, -1, false},
  };
  for (const Case& k : cases) {
    std::unique_ptr<CAfbtInfo> info = BareRecord(k.nKind, true);
    // Taken before the move below, which leaves info empty; the pointer is what both ownership
    // checks compare with.
    CCampaignData* pCampaign = info->m_pCampaignData;
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    const CPoint2i ok = Centre(screen, 0);
    Click(screen, ok.m_nX, ok.m_nY);
    // Without a signal there is no payload to look at, so this case ends here and the campaign
    // goes with the screen.
    if (k.nNext == -1) {
      EXPECT_FALSE(screen.m_bModeChangeSignalled) << k.nKind;
      m_pScreen.reset();
      continue;
    }
    ASSERT_TRUE(screen.m_bModeChangeSignalled) << k.nKind;
    EXPECT_EQ(screen.m_pInterModeData->m_nNextMode, k.nNext) << k.nKind;
    CDDInterModeDataObj* pPayload = screen.m_pInterModeData->m_pData;
    // The two branches are exclusive: either the payload has the campaign and the screen's pointer
    // is null, or the screen has it and there is no payload. Both holding it would free it twice,
    // neither would leak it.
    if (k.bPayloadTakesCampaign) {
      EXPECT_EQ(CampaignOf(pPayload), pCampaign) << k.nKind;
      EXPECT_EQ(screen.m_pAfbtInfo->m_pCampaignData, nullptr) << k.nKind;
      delete pCampaign;  // the next screen's
    } else {
      // The main menu takes nothing: the record stays with the screen, which frees it.
      EXPECT_EQ(pPayload, nullptr) << k.nKind;
      EXPECT_EQ(screen.m_pAfbtInfo->m_pCampaignData, pCampaign) << k.nKind;
    }
    m_pScreen.reset();
  }
}

TEST_F(AfterBattleTest, TheEndingPopupAndTheFilmLeadToTheMainMenuKeepingTheCampaign) {
  for (bool bFilm : {false, true}) {
    CTestAfbtScreen& screen = OpenScreen(BareRecord(AFBT_BATTLE_CAMPAIGN, true));
    if (bFilm) {
      // Called directly, so that no film has to play for its end to be tested.
      screen.OnVideoFinished();
    } else {
      auto* pPopup = new CDDDlgClickableImage(3724, CPoint2i(213, 171), false);
      // The number is set before the dialog opens. No click on OK follows in this test: closing
      // the pop-up must itself signal the change of mode.
      pPopup->m_nID = 71;
      screen.NewDialog(pPopup);
      screen.CloseDialog();
    }
    ASSERT_TRUE(screen.m_bModeChangeSignalled);
    EXPECT_EQ(screen.m_pInterModeData->m_nNextMode, MODE_MENU);
    EXPECT_EQ(screen.m_pInterModeData->m_pData, nullptr);
    // OK after a campaign battle would pass the campaign to the map; on these two roads it must
    // still be with the screen.
    EXPECT_NE(screen.m_pAfbtInfo->m_pCampaignData, nullptr);
    m_pScreen.reset();
  }
}

TEST_F(AfterBattleTest, ACastleWonOnTheSecondMapSendsItsPersonsAndShowsThem) {
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  std::unique_ptr<CAfbtInfo> info = BareRecord(AFBT_BATTLE_CAMPAIGN, true);
  CCampaignData& campaign = *info->m_pCampaignData;
  CNation* pEnemy = campaign.m_nationList.GetNationByID(2);
  // Both castles start as the enemy's: 16 is the one fought over, 12 the one its persons are
  // expected to move to.
  for (int32_t id : {12, 16}) {
    auto* pCastle = new CCastle(id);
    pCastle->m_pNation = pEnemy;
    campaign.m_castleList.Add(pCastle);
  }
  CCastle* pWon = campaign.m_castleList.FindByID(16);
  for (int32_t id : {10040, 10050}) {
    auto* p = new CPerson;
    p->m_nID = id;
    // Each person is tied to castle 16 from both sides, by his own number and pointer and by the
    // castle's list, and stands in the campaign's list too, where the checks below look him up.
    p->m_pCampaignData = &campaign;
    p->m_nBaseCastleID = 16;
    p->m_pBaseCastle = pWon;
    pWon->m_personList.AddTail(p);
    campaign.m_personList.AddTail(p);
  }
  info->m_nEngagementCastleID = 16;
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  // Opening the screen alone has moved both persons from 16 to 12; no dialog has been worked yet.
  // The list of persons only comes up with the Action that follows.
  EXPECT_EQ(campaign.m_personList.FindById(10040)->m_nBaseCastleID, 12);
  EXPECT_EQ(campaign.m_personList.FindById(10050)->m_nBaseCastleID, 12);
  screen.Action();
  ASSERT_NE(screen.m_pCurrentDialog, nullptr);
  EXPECT_EQ(screen.m_pCurrentDialog->m_nType, DIALOG_TYPE_PERSONS_LIST);
  screen.CloseDialog();
  // The outcome names the castle fought over.
  const CPoint2i ok = Centre(screen, 0);
  Click(screen, ok.m_nX, ok.m_nY);
  auto* pWorld = dynamic_cast<CWorldInfo*>(screen.m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->m_pBattleOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE], 16);
  delete pWorld->m_pCampaignData;
}

TEST_F(AfterBattleTest, ABattleWithoutCampaignShowsItsPagesWithoutTheCampaignParts) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = BattleRecord(nWinner);
  // The kind is still a campaign battle, so it is the absent campaign, not the kind, that must
  // take the tallies band away. The medals need no campaign: a score of 3000 still gives three.
  info->m_nBattleKind = AFBT_BATTLE_CAMPAIGN;
  info->m_playerResults.m_nScore = 3000;
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  EXPECT_NE(screen.m_pScene->GetSprite(AFBT_PAGE_PLAYER), nullptr);
  EXPECT_EQ(screen.m_listMedalSprites.GetCount(), 3);
  EXPECT_EQ(screen.m_pScene->GetTextBlock(1853), nullptr);  // no tallies band
  EXPECT_TRUE(screen.m_listCapturedItems.empty());
  const CPoint2i ok = Centre(screen, 0);
  Click(screen, ok.m_nX, ok.m_nY);
  auto* pWorld = dynamic_cast<CWorldInfo*>(screen.m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  // OK still leads on with a payload for the map, only without a campaign in it.
  EXPECT_EQ(pWorld->m_pCampaignData, nullptr);
}

TEST_F(AfterBattleTest, TheResultMusicFollowsTheOutcome) {
  for (bool bWon : {true, false}) {
    OpenScreen(BareRecord(AFBT_BATTLE_CAMPAIGN, bWon));
    ASSERT_NE(g_pSoundX, nullptr);
    // The other sound is checked as well: in the second pass 48 must be there and 47, from the
    // pass before, must be gone.
    EXPECT_NE(g_pSoundX->FindSound(bWon ? 47 : 48), nullptr) << bWon;
    EXPECT_EQ(g_pSoundX->FindSound(bWon ? 48 : 47), nullptr) << bWon;
    m_pScreen.reset();
  }
}

// The campaign map is told each lord once, the player's own first, and never an empty slot; a
// network battle asks about no captives and hands none back; a released captive is handed back
// in neither list.
TEST_F(AfterBattleTest, TheOutcomeListsEachLordOnceAndANetworkBattleNoCaptives) {
  for (int32_t nKind : {AFBT_BATTLE_CAMPAIGN, AFBT_BATTLE_MULTIPLAYER}) {
    SCOPED_TRACE(nKind);
    std::unique_ptr<CAfbtInfo> info = BareRecord(nKind, true);
    // For the own side 10001 comes first, then 7; -1, the second 7 and the repeated 10001 drop
    // out, leaving {10001, 7}. The enemies shrink in the same way to {10002, 9}.
    const int32_t allies[4] = {7, -1, 7, 10001};  // the second 7 and the player's own lord repeat
    const int32_t enemies[4] = {10002, 10002, -1, 9};
    for (int k = 0; k < 4; ++k) {
      info->m_anAllyLordIDs[k] = allies[k];
      info->m_anEnemyLordIDs[k] = enemies[k];
    }
    CCampaignData* pCampaign = info->m_pCampaignData;
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    CPerson captive, released;
    captive.m_nID = 4711;
    released.m_nID = 4712;  // set free: he stays where the campaign has him
    // One captive goes into both lists, so 4711 is the expected content of both result lists after
    // a campaign battle.
    screen.m_listKilledCaptives.AddTail(&captive);
    screen.m_listHiredCaptives.AddTail(&captive);
    screen.m_listReleasedCaptives.AddTail(&released);
    (void)screen.SignalModeChange(MODE_WRLD);
    // The signal names the map directly, because OK after a network battle would go to the menu
    // and give no outcome to read.
    auto* pWorld = dynamic_cast<CWorldInfo*>(screen.m_pInterModeData->m_pData);
    ASSERT_NE(pWorld, nullptr);
    const CWorldBattleOutcome& outcome = *pWorld->m_pBattleOutcome;
    EXPECT_EQ(outcome.m_listOwnSideLords.m_lstValues, std::list<int32_t>({10001, 7}));
    EXPECT_EQ(outcome.m_listEnemySideLords.m_lstValues, std::list<int32_t>({10002, 9}));
    const std::list<int32_t> want = nKind == AFBT_BATTLE_MULTIPLAYER ? std::list<int32_t>{} : std::list<int32_t>{4711};
    EXPECT_EQ(outcome.m_listResultIDsA.m_lstValues, want);
    EXPECT_EQ(outcome.m_listResultIDsB.m_lstValues, want);
    // The captives live on the stack, so the lists are emptied without deleting them before the
    // screen goes.
    screen.m_listKilledCaptives.Clear(false);
    screen.m_listHiredCaptives.Clear(false);
    screen.m_listReleasedCaptives.Clear(false);
    delete pCampaign;
    pWorld->m_pCampaignData = nullptr;
    m_pScreen.reset();
  }
}

// Leaving the screen of a network battle counts it in the player's army record, a win or a
// loss by the battle's outcome, once.
TEST_F(AfterBattleTest, ANetworkBattleCountsItsWinOrLossInTheArmyRecord) {
  // Gives the wins and losses now on file, or those of a fresh record if the file does not open.
  // The persons read along are deleted by hand, and Clear(false) then drops their pointers without
  // deleting them again.
  auto read = [] {
    CMultiArmyRecord record;
    CFileStream fs;
    if (FILE_Open(fs, 3730, "rb")) (void)record.Read(fs);
    for (CPerson* p : record.m_lstPersons) delete p;
    record.Clear(false);
    return std::pair{record.m_nWins, record.m_nLosses};
  };
  for (bool bWon : {true, false}) {
    SCOPED_TRACE(bWon);
    // The counts before the battle are the base, so the test does not depend on what earlier tests
    // left in the file.
    const auto [nWins, nLosses] = read();
    CTestAfbtScreen& screen = OpenScreen(BareRecord(AFBT_BATTLE_MULTIPLAYER, bWon));
    const CPoint2i ok = Centre(screen, 0);
    Click(screen, ok.m_nX, ok.m_nY);
    // OK has signalled once and a second signal follows on purpose: a win must still turn (w, l)
    // into (w + 1, l), not (w + 2, l).
    ASSERT_TRUE(screen.m_bModeChangeSignalled);
    (void)screen.SignalModeChange(MODE_MENU);
    m_pScreen.reset();
    EXPECT_EQ(read(), std::pair(nWins + (bWon ? 1 : 0), nLosses + (bWon ? 0 : 1)));
  }
}

TEST_F(AfterBattleTest, TheFirstVisitOpensTheHelpOnce) {
  m_options.m_abHelpShown[5] = false;
  CTestAfbtScreen& screen = OpenScreen(BareRecord(AFBT_BATTLE_CAMPAIGN, false));
  ASSERT_NE(screen.m_pCurrentDialog, nullptr);
  EXPECT_EQ(screen.m_pCurrentDialog->m_nType, DIALOG_TYPE_HELP);
  // The flag is already set while the help is still open, so leaving without closing it also
  // counts as shown.
  EXPECT_TRUE(m_options.m_abHelpShown[5]);
  m_pScreen.reset();
  // The options belong to the fixture and outlast the first screen, which is how the second one
  // knows of the visit.
  CTestAfbtScreen& again = OpenScreen(BareRecord(AFBT_BATTLE_CAMPAIGN, false));
  EXPECT_EQ(again.m_pCurrentDialog, nullptr);
}

}  // namespace

namespace {

TEST_F(AfterBattleTest, TheModeFactoryMakesTheBraskScreenInItsThreeVariants) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Pemra, EGameVariant::Ozul}) {
    // Made anew in each pass, so that SetVariant's change to the global flags stays within that
    // pass.
    ScopedGameFlags flags(g_dwGameFlags, g_dwGameFlags2);
    SetVariant(v);
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(BareRecord(AFBT_BATTLE_CAMPAIGN, true).release());
    // The sample set holds the Brask build's pictures only: the others lack the background.
    EXPECT_EQ(GAME_InitMode(MODE_AFBT, pRecord), v == EGameVariant::Brask ? S_OK : E_FAIL)
        << VariantName(v);
    // The screen is expected in g_pCurrentMode even where starting it failed, so the checks and
    // the clean-up run for all three variants.
    auto* pScreen = dynamic_cast<CDDModeAfbtBrask*>(g_pCurrentMode);
    ASSERT_NE(pScreen, nullptr) << VariantName(v);
    EXPECT_EQ(pScreen->m_nModeId, MODE_AFBT);
    EXPECT_NE(pScreen->m_pAfbtInfo->m_pCampaignData, nullptr);
    // No fixture holds this screen, so the test frees the mode data and the screen itself and
    // clears both pointers, leaving none to freed memory for the next pass.
    delete pScreen->m_pInterModeData; pScreen->m_pInterModeData = nullptr;
    delete pScreen;
    g_pCurrentMode = nullptr;
  }
}

}  // namespace
