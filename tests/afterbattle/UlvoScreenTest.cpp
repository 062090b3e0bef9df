// The Ulvo after-battle screen, headless with the Ulvo game flags: OK back into the mission flow
// by battle kind and mission step with one owner of the campaign record, the side buttons'
// pictures, the hover line, and the road from a headless sample battle through the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "afterbattle/AfterBattleTestSupport.h"
#include "afterbattle/DDModeAfbtUlvo.h"
#include "app/ModeFactory.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/TctcInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "deployment/DDModeTctcUlvo.h"
#include "foundation/io/FileStream.h"
#include "sampledata/DeploymentFiles.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "sampledata/BattleSetupFile.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "support/Variants.h"

namespace {

using CTestUlvoScreen = OwnedScreen<CDDModeAfbtUlvo>;

// The fixture runs each test with the Ulvo variant selected and owns the screen under test, so the
// screen can be destroyed while that variant is still in force. Tests hold only references and raw
// pointers into the screen, and these die with m_pUlvo.
class UlvoAfbtTest : public AfterBattleTest {
 protected:
  void SetUp() override {
    AfterBattleTest::SetUp();
    UseVariant(EGameVariant::Ulvo);
  }
  // The screen goes before the variant is switched back and before the base fixture is torn down,
  // the reverse of the order in which they were set up.
  void TearDown() override {
    m_pUlvo.reset();
    SetVariant(EGameVariant::Brask);
    AfterBattleTest::TearDown();
  }
  // Ownership passes along a chain: the unique_ptr gives the results up to the inter-mode record,
  // and the record's raw pointer goes to the screen. The assignment builds the new screen before
  // it deletes an earlier one, so a test that opens several in a loop resets m_pUlvo at the end of
  // each round.
  CTestUlvoScreen& OpenUlvo(std::unique_ptr<CAfbtInfo> info) {
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(info.release());
    m_pUlvo = std::make_unique<CTestUlvoScreen>(pRecord);
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A failed Init
    // is therefore reported, but the test goes on with the screen.
    EXPECT_EQ(m_pUlvo->Init(), 0);
    return *m_pUlvo;
  }
  // Finds the campaign in whichever of the three payload types OK has produced. A null payload
  // fails all three casts and gives nullptr, as does a payload of another type, so the caller
  // needs no check of its own.
  static CCampaignData* CampaignOf(CDDInterModeDataObj* p) {
    if (auto* q = dynamic_cast<CMissionInfo*>(p)) return q->m_pCampaignData;
    if (auto* q = dynamic_cast<CTournamentInfo*>(p)) return q->m_pCampaignData;
    if (auto* q = dynamic_cast<CCmpgnEndInfo*>(p)) return q->m_pCampaignData;
    return nullptr;
  }
  std::unique_ptr<CTestUlvoScreen> m_pUlvo;
};

}  // namespace

TEST_F(UlvoAfbtTest, OkLeadsBackIntoTheMissionFlowAndTheCampaignRecordHasOneOwner) {
  // The mission step matters within one battle kind: a mission battle at step 4 returns to the
  // mission screen, while at step 30 it goes to the campaign's end. bTaken tells whether the next
  // payload takes the campaign over. A multiplayer battle changes to the menu without doing so,
  // and a campaign battle signals no mode change at all.
  struct {
    int32_t nKind, nStep;
    int nNext;  // -1: OK stays
    bool bTaken;
  } cases[] = {{AFBT_BATTLE_MISSION, 4, MODE_MISSION, true},
               {AFBT_BATTLE_MISSION, 30, MODE_CMPGNEND, true},
               {AFBT_BATTLE_TOURNAMENT, 4, MODE_TOURNAMENT, true},
               {AFBT_BATTLE_MULTIPLAYER, 4, MODE_MENU, false},
               {AFBT_BATTLE_CAMPAIGN, 4, -1, false}};
  for (const auto& c : cases) {
    auto info = BareRecord(c.nKind, true);
    info->m_pCampaignData->m_nMissionStep = c.nStep;
    // The address is kept before the record is moved away, because the checks below are about
    // identity: the same campaign object must turn up in exactly one place.
    CCampaignData* pCampaign = info->m_pCampaignData;
    CTestUlvoScreen& s = OpenUlvo(std::move(info));
    const CPoint2i ok = Centre(s, 0);
    Click(s, ok.m_nX, ok.m_nY);
    // A missing or unwanted mode change ends the test here, before the payload is looked at.
    ASSERT_EQ(s.m_bModeChangeSignalled, c.nNext != -1) << c.nKind << "/" << c.nStep;
    if (c.nNext != -1) {
      EXPECT_EQ(s.m_pInterModeData->m_nNextMode, c.nNext);
    }
    // The inter-mode record is tested for null first, and a null payload is acceptable to
    // CampaignOf and to the cast below.
    CDDInterModeDataObj* pPayload = s.m_pInterModeData ? s.m_pInterModeData->m_pData : nullptr;
    // When the campaign is handed on, the screen's own pointer must be null. If both kept it, the
    // screen's destruction would free a campaign that the next mode still uses.
    if (c.bTaken) {
      EXPECT_EQ(CampaignOf(pPayload), pCampaign);
      EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData, nullptr);
      if (auto* pEnd = dynamic_cast<CCmpgnEndInfo*>(pPayload)) {
        // The end screen learns which battle ended the campaign; the campaign is not won by it.
        EXPECT_EQ(pEnd->m_nOrigin, AFBT_BATTLE_MISSION);
        EXPECT_FALSE(pEnd->m_bVictory);
      }
      // No next mode is built here to adopt the campaign, so the test deletes it.
      delete pCampaign;
    } else {
      EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData, pCampaign) << "freed with the screen";
    }
    // Ends the round's screen, and with it any campaign it kept, before the next round opens
    // another.
    m_pUlvo.reset();
  }
}

TEST_F(UlvoAfbtTest, SideButtonsShowBannersInATournamentAndTheMissionsClanPanelElse) {
  // The flag counts only in a tournament: flag 6 gives banner 006, while flag 9 falls back to
  // banner 001. Otherwise the mission step picks the clan panel, so step 12 gives the mission 12
  // picture, and steps 31 and 0 both end at the mission 3 picture. Each row outside the tournament
  // keeps flag 6 to show that it has no effect there.
  struct {
    int32_t nKind, nStep, nFlag;
    const char* pszEnd;
  } cases[] = {{AFBT_BATTLE_TOURNAMENT, 4, 6, "ulvo_cmn_btn_NationBanner006.bmp"},
               {AFBT_BATTLE_TOURNAMENT, 4, 9, "ulvo_cmn_btn_NationBanner001.bmp"},
               {AFBT_BATTLE_MISSION, 12, 6, "afbt_ClanInfoPanel_mission12enemy.BMP"},
               {AFBT_BATTLE_MISSION, 31, 6, "afbt_ClanInfoPanel_mission3enemy.BMP"},
               {AFBT_BATTLE_MULTIPLAYER, 0, 6, "afbt_ClanInfoPanel_mission3enemy.BMP"}};
  for (const auto& c : cases) {
    auto info = BareRecord(c.nKind, true);
    info->m_pCampaignData->m_nMissionStep = c.nStep;
    // The flag is set on the player's nation, which is also the lord's nation below, so the
    // picture asked for the lord depends on this value.
    info->m_pCampaignData->m_nationList.GetNationByID(kPlayerNation)->m_nFlagID = c.nFlag;
    CPerson lord;
    CPerson* pLord = &lord;  // the record only refers to it
    pLord->m_nID = 10001;
    pLord->m_nNationID = kPlayerNation;
    info->m_playerPersons.AddTail(pLord);
    CTestUlvoScreen& s = OpenUlvo(std::move(info));
    const std::string path = s.SideButtonPicture(pLord);
    // Only the end of the path is compared, so its folder is left open. The length check must come
    // first: the subtraction is unsigned and would wrap for a shorter path, and compare throws
    // when its start lies beyond the end.
    EXPECT_TRUE(path.size() >= std::strlen(c.pszEnd) && path.compare(path.size() - std::strlen(c.pszEnd), std::string::npos, c.pszEnd) == 0)
        << path;
    EXPECT_NE(s.m_pScene->GetSprite(AFBT_PAGE_PLAYER), nullptr);
    // The screen must go before lord leaves scope at the end of the round, since its person list
    // still points at him.
    m_pUlvo.reset();
  }
}

TEST_F(UlvoAfbtTest, TheRoadFromASampleBattleThroughTheScreenToTheMissionScreen) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  // Kind and step are set before the screen opens. With a mission battle at step 4, OK leads to
  // the mission screen.
  info->m_nBattleKind = AFBT_BATTLE_MISSION;
  info->m_pCampaignData->m_nMissionStep = 4;
  CCampaignData* pCampaign = info->m_pCampaignData;
  CTestUlvoScreen& s = OpenUlvo(std::move(info));
  // The general panels stand three to a row from (11, 171); their backgrounds from 29663.
  int n = 0;
  // Sprite ids follow the division's slot k, but places follow n, which counts only the filled
  // slots, so an empty slot leaves a gap in the ids and none on the screen. With slots 0 and 2
  // filled, sprite 29665 has n = 1 and stands at (11 + 336 + 78, 171) = (425, 171). The fourth
  // filled slot has n = 3 and starts the second row at (89, 303).
  for (int k = 0; k < AFBT_DIVISIONS; ++k) {
    if (!s.m_pAfbtInfo->m_playerResults.m_apDivisions[k]) continue;
    const CDDSprite* pPanel = s.m_pScene->GetSprite(29663 + k);
    ASSERT_NE(pPanel, nullptr) << k;
    EXPECT_EQ(pPanel->GetPosition(), CPoint2i(11 + 336 * (n % 3) + 78, 171 + 132 * (n / 3))) << k;
    ++n;
  }
  // Without this a record with no divisions would pass the loop with nothing checked.
  ASSERT_GT(n, 0);
  // The hover line names what the cursor is on.
  const CPoint2i ok = Centre(s, 0);
  // The mouse position travels in lParam, x in the low word and y in the high word. The hover line
  // is read before the click, because the click leaves the screen.
  s.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(static_cast<WORD>(ok.m_nX), static_cast<WORD>(ok.m_nY)));
  const CTextBlock* pLine = s.m_pScene->GetTextBlock(AFBT_ULVO_HOVER_TEXT);
  ASSERT_NE(pLine, nullptr);
  // Both texts are copied into strings so that their characters are compared and not their
  // addresses. The Ulvo screen takes its OK tooltip from a text tagged Irda.
  EXPECT_EQ(std::u16string(pLine->GetText()), std::u16string(DLG_GetTextBlockByTag("LOCALTEXT_Irda_TOOLTIP_AFBT_OK")->GetText()));
  Click(s, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(s.m_bModeChangeSignalled);
  auto* pMission = dynamic_cast<CMissionInfo*>(s.m_pInterModeData->m_pData);
  ASSERT_NE(pMission, nullptr);
  EXPECT_EQ(pMission->m_pCampaignData, pCampaign);
  EXPECT_EQ(pMission->m_nGameKind, AFBT_BATTLE_MISSION);
  delete pCampaign;
  // The payload still sits in the screen's inter-mode record, so its pointer to the deleted
  // campaign is cleared before the fixture destroys them.
  pMission->m_pCampaignData = nullptr;
}

TEST_F(UlvoAfbtTest, AMissionBattleShowsTheUlvoRowsTheTalliesBandAndMedalsOnTheHoverLine) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  info->m_nBattleKind = AFBT_BATTLE_MISSION;
  info->m_pCampaignData->m_nMissionStep = 4;
  CCampaignData* pCampaign = info->m_pCampaignData;
  // pOwn points into the campaign's nation list. It stays valid to the end of the test because OK
  // is not clicked here, so the campaign remains with the screen.
  CNation* pOwn = pCampaign->m_nationList.GetNationByID(kPlayerNation);
  ASSERT_NE(pOwn, nullptr);
  CTestUlvoScreen& s = OpenUlvo(std::move(info));
  // Each general's rows start 3 pixels into his panel, in the Ulvo texts.
  int nRows = 0;
  for (int k = 0; k < AFBT_DIVISIONS; ++k) {
    const CDDSprite* pPanel = s.m_pScene->GetSprite(29663 + k);
    const CTextBlock* pLevel = s.m_pScene->GetTextBlock(2268 + k);
    // Panel and row ids run in parallel by slot, so slot 2 has panel 29665 and level text 2270. A
    // slot lacking either one is passed over, and the count after the loop makes sure that at
    // least one was checked.
    if (!pPanel || !pLevel) continue;
    ++nRows;
    EXPECT_EQ(CPoint2i(pLevel->m_nX, pLevel->m_nY), pPanel->GetPosition() + CPoint2i(3, 3)) << k;
    EXPECT_EQ(std::u16string(pLevel->GetText()),
              std::u16string(DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_GENERAL_INFO_CURRENT_DIV_GENERALS_LEVEL")->GetText()));
    EXPECT_EQ(std::u16string(s.m_pScene->GetTextBlock(1864 + k)->GetText()), std::u16string(DLG_GetTextBlock(2846)->GetText()));
  }
  EXPECT_GT(nRows, 0);
  // The band of the player nation's tallies, heading and caption at their Ulvo places.
  const CTextBlock* pHeading = s.m_pScene->GetTextBlock(1853);
  ASSERT_NE(pHeading, nullptr);
  EXPECT_EQ(CPoint2i(pHeading->m_nX, pHeading->m_nY), CPoint2i(8, 5));
  const CTextBlock* pCaption = s.m_pScene->GetTextBlock(2422);
  ASSERT_NE(pCaption, nullptr);
  EXPECT_EQ(CPoint2i(pCaption->m_nX, pCaption->m_nY), CPoint2i(8, 59));
  // The band does not show the tallies in the order they are stored. Tallies of 10, 20, 30 and 40
  // at indices 0 to 3 appear in blocks 1858 to 1861 as 30, 10, 40 and 20.
  const int shown[4] = {pOwn->m_anBattleTallies[2], pOwn->m_anBattleTallies[0], pOwn->m_anBattleTallies[3],
                        pOwn->m_anBattleTallies[1]};
  for (int i = 0; i < 4; ++i) {
    const CTextBlock* p = s.m_pScene->GetTextBlock(1858 + i);
    ASSERT_NE(p, nullptr) << i;
    char text[16];
    // Numbers are right-aligned in five places, so 7 becomes four spaces and a 7. The characters
    // are plain ASCII, which is why the string can be widened to UTF-16 one by one for the
    // comparison.
    std::snprintf(text, sizeof text, "%5d", shown[i]);
    EXPECT_EQ(std::u16string(p->GetText()), std::u16string(text, text + std::strlen(text))) << i;
    EXPECT_NE(std::u16string(s.m_pScene->GetTextBlock(1854 + i)->GetText()).substr(0, 1), u"#") << i;
  }
  // A medal has no tooltip bar: the hover line tells of it.
  if (s.m_pScene->GetSprite(AFBT_FIRST_MEDAL)) {
    EXPECT_EQ(s.m_pScene->GetSprite(AFBT_FIRST_MEDAL)->GetTooltipSprite(), nullptr);
    const CPoint2i medal = Centre(s, AFBT_FIRST_MEDAL);
    s.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0,
                    plat::MAKELPARAM(static_cast<WORD>(medal.m_nX), static_cast<WORD>(medal.m_nY)));
    EXPECT_EQ(std::u16string(s.m_pScene->GetTextBlock(AFBT_ULVO_HOVER_TEXT)->GetText()),
              std::u16string(DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_TOOLTIP_AFBT_REWARD_MEDAL")->GetText()));
  }
}

TEST_F(UlvoAfbtTest, TheModeFactoryMakesTheUlvoScreenWithTheUlvoBit) {
  auto* pRecord = new CDDInterModeData;
  // The factory receives the filled record as a raw pointer, with the payload already owned by
  // that record.
  pRecord->SetData(BareRecord(AFBT_BATTLE_MISSION, true).release());
  EXPECT_EQ(GAME_InitMode(MODE_AFBT, pRecord), 0);
  EXPECT_NE(dynamic_cast<CDDModeAfbtUlvo*>(g_pCurrentMode), nullptr);
  // The record is deleted before the mode, and its pointer is cleared so that the mode's
  // destructor cannot meet a dangling one. Clearing g_pCurrentMode keeps the next test from
  // finding a deleted mode.
  delete g_pCurrentMode->m_pInterModeData;
  g_pCurrentMode->m_pInterModeData = nullptr;
  delete g_pCurrentMode;
  g_pCurrentMode = nullptr;
}

// The whole road of the Ulvo build: the deployment screen from the sample hand-over record with
// the generals placed and every division set aggressive, the battle started; that set-up fought
// headless to its end; the after-battle screen of a mission battle on its results, and OK to the
// mission screen, which takes the campaign record.
TEST_F(UlvoAfbtTest, TheRoadFromTheDeploymentThroughAShortBattleToTheMissionScreen) {
  auto* pTctc = new CTctcInfo;
  sampledata::BuildSampleTctcInfo(*pTctc);
  OwnedScreen<CDDModeTctcUlvo> deploy(pTctc);
  ASSERT_EQ(deploy.Init(), 0);
  deploy.CloseDialog();
  deploy.AutoAssignGenerals();
  // This must come before StartBattle, because the behaviour is carried in the battle set-up. The
  // check below expects it there as the value 2.
  deploy.StepInitBehaviour(true);  // aggressive
  deploy.StartBattle();
  ASSERT_TRUE(deploy.m_bModeChangeSignalled);
  // StartBattle leaves the set-up as the payload for the next mode. The test takes it from there
  // and does not build the battle mode.
  auto* pSetup = dynamic_cast<CBattleInfo*>(deploy.m_pInterModeData->m_pData);
  ASSERT_NE(pSetup, nullptr);
  EXPECT_EQ(pSetup->m_aArmyInfo[0].GetDivInitBehaviour(1), 2);
  const std::string file = "ulvo_road_setup.bin";
  {
    // The inner scope ends the stream's life before the battle opens the same file for reading.
    CFileStream fs;
    ASSERT_TRUE(fs.Open(file.c_str(), "wb"));
    ASSERT_TRUE(pSetup->Write(fs));
  }
  const int nWinner = FightSampleBattle(file.c_str());
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  info->m_nBattleKind = AFBT_BATTLE_MISSION;
  // Step 7 is an ordinary step like 4, so OK must lead to the mission screen and not to the
  // campaign's end.
  info->m_pCampaignData->m_nMissionStep = 7;
  CCampaignData* pCampaign = info->m_pCampaignData;
  CTestUlvoScreen& s = OpenUlvo(std::move(info));
  const CPoint2i ok = Centre(s, 0);
  Click(s, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(s.m_bModeChangeSignalled);
  EXPECT_EQ(s.m_pInterModeData->m_nNextMode, MODE_MISSION);
  auto* pMission = dynamic_cast<CMissionInfo*>(s.m_pInterModeData->m_pData);
  ASSERT_NE(pMission, nullptr);
  EXPECT_EQ(pMission->m_pCampaignData, pCampaign);
  EXPECT_EQ(s.m_pAfbtInfo->m_pCampaignData, nullptr);
  delete pCampaign;
  pMission->m_pCampaignData = nullptr;
}

TEST_F(UlvoAfbtTest, AGeneralsInformationShowsEveryPageOnlyForThePlayersOwn) {
  // The persons live on the test's stack and the lists only point at them. The stranger is put in
  // neither list.
  CPerson own, foe, stranger;
  own.m_nID = 30001;
  foe.m_nID = 30002;
  stranger.m_nID = 30003;
  for (CPerson* p : {&own, &foe, &stranger}) Name(*p);
  auto info = BareRecord(AFBT_BATTLE_MISSION, true);
  info->m_playerPersons.AddTail(&own);
  info->m_aEnemyPersons[0].AddTail(&foe);
  CTestUlvoScreen& s = OpenUlvo(std::move(info));
  struct {
    CPerson* pPerson;
    bool bOwn;
  } cases[] = {{&own, true}, {&foe, false}};
  for (const auto& c : cases) {
    s.ShowGeneralInfo(c.pPerson);
    auto* pDlg = dynamic_cast<CDDDlgUlvoGeneralInfo*>(s.m_pCurrentDialog);
    ASSERT_NE(pDlg, nullptr) << c.bOwn;
    EXPECT_EQ(pDlg->m_pPerson, c.pPerson);
    EXPECT_EQ(pDlg->m_Persons.GetCount(), 1);
    // Biography and kills always; division, rank, items and level up for the player's own.
    const std::array<bool, 6> expected = {true, c.bOwn, c.bOwn, c.bOwn, true, c.bOwn};
    EXPECT_EQ(pDlg->m_abCategoryAllowed, expected) << c.bOwn;
    // The dialog is closed after each round so that the null check for the stranger below really
    // means that none was opened, and not that an old one was found.
    s.CloseDialog();
  }
  s.ShowGeneralInfo(&stranger);
  EXPECT_EQ(s.m_pCurrentDialog, nullptr);
  m_pUlvo.reset();  // before the persons it lists
}
