// The Brask after-battle screen on the results of a sample battle fought to its end: its pages,
// medals, captives and hand-back, as the player sees and works them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "afterbattle/AfterBattleTestSupport.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "menus/records/WorldInfo.h"
#include "persons/SpecialItem.h"
#include "sampledata/AfterBattleFiles.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/Paint.h"
#include "shell/ModeIds.h"
#include "support/ShownTexts.h"

namespace {

// Portrait sprites: 13 + 25 x side + division number; the enemy's side is 2.
int32_t FirstPortrait(CDDModeAfbt& mode, int nSide) {
  for (int k = 0; k < AFBT_DIVISIONS; ++k)
    if (mode.m_pScene->GetSprite(AFBT_FIRST_PORTRAIT + 25 * nSide + k))
      return AFBT_FIRST_PORTRAIT + 25 * nSide + k;
  return -1;
}

TEST_F(AfterBattleTest, SidePagesSwitchByTheirButtonsAndAnAbsentAllyHasNone) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  CTestAfbtScreen& screen = OpenScreen(MakeRecord(nWinner));
  const int32_t own = FirstPortrait(screen, 0);
  const int32_t enemy = FirstPortrait(screen, 2);
  ASSERT_NE(own, -1);
  ASSERT_NE(enemy, -1);
  EXPECT_FALSE(screen.m_bHasAlly);
  EXPECT_EQ(screen.m_pScene->GetSprite(AFBT_PAGE_ALLY), nullptr);
  EXPECT_TRUE(screen.m_pScene->GetSpriteState(own).bVisible);
  EXPECT_FALSE(screen.m_pScene->GetSpriteState(enemy).bVisible);
  // The player's rows show, the enemy's wait on their page.
  EXPECT_FALSE(screen.m_pScene->GetTextBlockState(2370 + own - 13).bHidden);
  EXPECT_TRUE(screen.m_pScene->GetTextBlockState(2396 + enemy - 63).bHidden);
  const CRect2i panels(0, 170, 1024, 680);
  const std::vector<uint32_t> ownPage = Compose(screen, panels);

  // Where the ally's button would stand nothing answers.
  Click(screen, 57, 225);
  EXPECT_EQ(screen.m_nCurrentPage, AFBT_PAGE_PLAYER);
  EXPECT_EQ(screen.m_nPressedSideButton, -1);

  const CPoint2i enemyButton = Centre(screen, AFBT_PAGE_ENEMY);
  Click(screen, enemyButton.m_nX, enemyButton.m_nY);
  EXPECT_EQ(screen.m_nCurrentPage, AFBT_PAGE_ENEMY);
  EXPECT_FALSE(screen.m_pScene->GetSpriteState(own).bVisible);
  EXPECT_TRUE(screen.m_pScene->GetSpriteState(enemy).bVisible);
  EXPECT_TRUE(screen.m_pScene->GetTextBlockState(2370 + own - 13).bHidden);
  EXPECT_FALSE(screen.m_pScene->GetTextBlockState(2396 + enemy - 63).bHidden);
  EXPECT_TRUE(screen.m_apSideButtons[2]->IsPressed());
  EXPECT_FALSE(screen.m_apSideButtons[0]->IsPressed());
  EXPECT_NE(Compose(screen, panels), ownPage);

  // A press on the page shown changes nothing; the player's button brings his page back whole.
  Click(screen, enemyButton.m_nX, enemyButton.m_nY);
  EXPECT_EQ(screen.m_nCurrentPage, AFBT_PAGE_ENEMY);
  const CPoint2i ownButton = Centre(screen, AFBT_PAGE_PLAYER);
  Click(screen, ownButton.m_nX, ownButton.m_nY);
  EXPECT_EQ(screen.m_nCurrentPage, AFBT_PAGE_PLAYER);
  EXPECT_EQ(Compose(screen, panels), ownPage);
}

TEST_F(AfterBattleTest, RewardMedalsFollowTheScore) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  struct Case {
    int nScore;
    int nMedals;
  };
  for (const Case& k : {Case{999, 0}, Case{-2500, 0}, Case{4999, 4}, Case{12000, 5}}) {
    m_pScreen.reset();
    std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
    info->m_playerResults.m_nScore = k.nScore;
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    EXPECT_EQ(screen.m_listMedalSprites.GetCount(), k.nMedals) << k.nScore;
    for (int i = 0; i < AFBT_MAX_MEDALS; ++i)
      EXPECT_EQ(screen.m_pScene->GetSpriteState(AFBT_FIRST_MEDAL + i).bVisible, i < k.nMedals)
          << k.nScore << " medal " << i;
  }
}

TEST_F(AfterBattleTest, AMedalRaisesAGeneralOnceAndASecondIsRefused) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  info->m_playerResults.m_nScore = 3000;
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  ASSERT_EQ(screen.m_listMedalSprites.GetCount(), 3);
  // The first living general of the player's page.
  int32_t portrait = -1;
  CPerson* general = nullptr;
  for (int k = 0; k < AFBT_DIVISIONS && !general; ++k) {
    CPerson* p = screen.m_pAfbtInfo->GetSideGeneral(0, k);
    if (p && p->m_bAlive && screen.m_pScene->GetSprite(13 + k)) {
      general = p;
      portrait = 13 + k;
    }
  }
  ASSERT_NE(general, nullptr);
  general->m_reward.m_nRewardLevel = 0;
  const CPoint2i target = Centre(screen, portrait);

  const CPoint2i medal = Centre(screen, AFBT_FIRST_MEDAL);
  Drag(screen, medal.m_nX, medal.m_nY, target.m_nX, target.m_nY);
  auto* pAsk = dynamic_cast<CDDDlgConfirm*>(screen.m_pCurrentDialog);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_nID, 5331);
  pAsk->m_bYes = true;
  screen.CloseDialog();
  EXPECT_EQ(general->m_reward.m_nRewardLevel, 1);
  EXPECT_EQ(screen.m_listMedalSprites.GetCount(), 2);
  EXPECT_FALSE(screen.m_pScene->GetSpriteState(AFBT_FIRST_MEDAL).bVisible);
  // His star shows on the portrait.
  EXPECT_TRUE(screen.m_pScene->GetSpriteState(portrait - 7 + 26507).bVisible);

  // The second medal for him brings the pop-up and goes back where it was.
  const CPoint2i second = Centre(screen, AFBT_FIRST_MEDAL + 1);
  Drag(screen, second.m_nX, second.m_nY, target.m_nX, target.m_nY);
  ASSERT_NE(screen.m_pCurrentDialog, nullptr);
  EXPECT_EQ(screen.m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(Centre(screen, AFBT_FIRST_MEDAL + 1), second);
  EXPECT_EQ(screen.m_nDraggedMedalID, -1);
  EXPECT_EQ(general->m_reward.m_nRewardLevel, 1);
  screen.CloseDialog();

  // A refused question also sends the medal back.
  Drag(screen, second.m_nX, second.m_nY, 5, 5);
  EXPECT_EQ(Centre(screen, AFBT_FIRST_MEDAL + 1), second);
  EXPECT_EQ(screen.m_listMedalSprites.GetCount(), 2);
}

TEST_F(AfterBattleTest, CaptivesAreAskedAboutOneAfterAnotherAndOkHandsTheOutcomeBack) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  ASSERT_TRUE(info->m_bPlayerWon);
  CCampaignData* pCampaign = info->m_pCampaignData;
  // One fallen enemy general carried an item: it is the reward, listed before the questions.
  CPerson* pFallen = nullptr;
  for (CPerson* p : info->m_aEnemyPersons[0].m_lstPersons)
    if (p->m_nID != info->m_anEnemyLordIDs[0]) pFallen = p;
  ASSERT_NE(pFallen, nullptr);
  auto* pItem = new CSpecialItem;
  pItem->m_nID = 3;
  pItem->m_nOwnerID = pFallen->m_nID;
  pCampaign->m_specialItemList.m_lstItems.push_back(pItem);
  pCampaign->m_personList.AddTail(pFallen);  // the campaign knows him (not owned: removed below)
  pFallen->m_bAlive = false;
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  pCampaign->m_personList.RemovePerson(pFallen);

  ASSERT_EQ(screen.m_listCapturedItems.size(), 1u);
  EXPECT_EQ(pItem->m_nNationID, kPlayerNation);
  // Every living enemy but one can be asked about.
  const int nLiving = screen.m_pAfbtInfo->m_aEnemyPersons[0].GetCount(true);
  const int nQuestions = screen.m_PendingDialogs.GetCount() - 1;
  EXPECT_EQ(nQuestions, nLiving - 1);
  ASSERT_GE(nQuestions, 2);

  // The item list opens first, each question after the one before has closed.
  screen.Action();
  ASSERT_NE(screen.m_pCurrentDialog, nullptr);
  EXPECT_EQ(screen.m_pCurrentDialog->m_nType, DIALOG_TYPE_SPECIAL_ITEMS_LIST);
  EXPECT_EQ(static_cast<CDDDlgSpecialItemsList*>(screen.m_pCurrentDialog)->m_listItems.front(),
            pItem);
  screen.CloseDialog();
  CIntList killed, hired;
  for (int q = 0; q < nQuestions; ++q) {
    screen.Action();
    auto* pAsk = dynamic_cast<CDDDlgCapturedCityPersonnelChoice*>(screen.m_pCurrentDialog);
    ASSERT_NE(pAsk, nullptr) << q;
    EXPECT_EQ(pAsk->m_nID, 7514);
    screen.Action();  // no other question opens over it
    EXPECT_EQ(screen.m_pCurrentDialog, pAsk);
    pAsk->m_bConfirmed = true;
    pAsk->m_nResultOption = q % 3;  // kill, hire, release
    if (q % 3 == 0) killed.AddTail(pAsk->m_pPerson->m_nID);
    if (q % 3 == 1) hired.AddTail(pAsk->m_pPerson->m_nID);
    screen.CloseDialog();
  }
  screen.Action();
  EXPECT_EQ(screen.m_pCurrentDialog, nullptr);
  // A captive to be executed shows the mark on his portrait.
  int32_t marked = -1;
  for (int32_t id = 63; id < 88; ++id)
    if (screen.m_pScene->GetSprite(id) && screen.GetSpriteValue(id) == killed.GetFirst()) marked = id;
  ASSERT_NE(marked, -1);
  EXPECT_TRUE(screen.m_pScene->GetSprite(29562 + 29662 - marked)->IsChildOf(screen.m_pScene->GetSprite(marked)));

  const int32_t lord = screen.m_pAfbtInfo->m_nPlayerLordID;
  const int32_t enemyLord = screen.m_pAfbtInfo->m_anEnemyLordIDs[0];
  const CPoint2i ok = Centre(screen, 0);
  Click(screen, ok.m_nX, ok.m_nY);
  ASSERT_TRUE(screen.m_bModeChangeSignalled);
  EXPECT_EQ(screen.m_pInterModeData->m_nNextMode, MODE_WRLD);
  auto* pWorld = dynamic_cast<CWorldInfo*>(screen.m_pInterModeData->m_pData);
  ASSERT_NE(pWorld, nullptr);
  EXPECT_EQ(pWorld->m_eEntryKind, WORLD_ENTRY_BATTLE_RETURN);
  ASSERT_NE(pWorld->m_pBattleOutcome, nullptr);
  const CWorldBattleOutcome& outcome = *pWorld->m_pBattleOutcome;
  EXPECT_EQ(outcome.m_bWon, 1);
  EXPECT_EQ(outcome.m_nLordID, lord);
  EXPECT_EQ(outcome.m_listOwnSideLords.m_lstValues, std::list<int32_t>({lord}));
  EXPECT_EQ(outcome.m_listEnemySideLords.m_lstValues, std::list<int32_t>({enemyLord}));
  EXPECT_EQ(outcome.m_listResultIDsA.m_lstValues, killed.m_lstValues);
  EXPECT_EQ(outcome.m_listResultIDsB.m_lstValues, hired.m_lstValues);
  // The campaign record went with the payload; the screen keeps none.
  EXPECT_EQ(pWorld->m_pCampaignData, pCampaign);
  EXPECT_EQ(screen.m_pAfbtInfo->m_pCampaignData, nullptr);
  // A second signal hands nothing on twice.
  EXPECT_EQ(screen.SignalModeChange(MODE_MENU), nullptr);
  delete pWorld->m_pCampaignData;  // the campaign map's, once it takes it
  pWorld->m_pCampaignData = nullptr;
}

}  // namespace

namespace {

TEST_F(AfterBattleTest, TheTalliesBandAddsBothSidesDivisionsToBothNations) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  CCampaignData* pCampaign = info->m_pCampaignData;
  CNation* pOwn = pCampaign->m_nationList.GetNationByID(kPlayerNation);
  CNation* pEnemy = pCampaign->m_nationList.GetNationByID(kEnemyNation);
  pOwn->m_anBattleTallies[0] = 1000;  // earlier battles' stay
  // Each side's divisions: A their units killed, B their generals and commanders killed.
  int a[2] = {0, 0}, b[2] = {0, 0};
  for (int s = 0; s < 2; ++s)
    for (const CBattleResultsDiv* d : info->GetSideResults(s == 0 ? 0 : 2).m_apDivisions)
      if (d) {
        a[s] += d->m_nDead;
        b[s] += d->m_Reward.m_nGeneralsKilled + d->m_Reward.m_nCommandersKilled;
      }
  ASSERT_GT(a[0] + a[1], 0);
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  EXPECT_EQ(pOwn->m_anBattleTallies[0], 1000 + a[0]);
  EXPECT_EQ(pOwn->m_anBattleTallies[1], a[1]);
  EXPECT_EQ(pOwn->m_anBattleTallies[2], b[1]);
  EXPECT_EQ(pOwn->m_anBattleTallies[3], b[0]);
  EXPECT_EQ(pEnemy->m_anBattleTallies[0], a[1]);
  EXPECT_EQ(pEnemy->m_anBattleTallies[1], a[0]);
  // The band shows the player nation's four counters: opponents' B, own A, own B, opponents' A.
  const int shown[4] = {b[1], 1000 + a[0], b[0], a[1]};
  for (int i = 0; i < 4; ++i) {
    CTextBlock* p = screen.m_pScene->GetTextBlock(1858 + i);
    ASSERT_NE(p, nullptr) << i;
    char text[16];
    std::snprintf(text, sizeof text, "%5d", shown[i]);
    EXPECT_EQ(std::u16string(p->GetText()), std::u16string(text, text + std::strlen(text))) << i;
  }
}

}  // namespace

TEST_F(AfterBattleTest, AGeneralsInformationPagesThroughHisOwnSideAndLevelsOnlyThePlayers) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  CTestAfbtScreen& screen = OpenScreen(MakeRecord(nWinner));
  CAfbtInfo& info = *screen.m_pAfbtInfo;
  ASSERT_GT(info.m_playerPersons.GetCount(), 0);
  ASSERT_GT(info.m_aEnemyPersons[0].GetCount(), 0);
  struct {
    CPersonList* pSide;
    bool bOwn;
  } cases[] = {{&info.m_playerPersons, true}, {&info.m_aEnemyPersons[0], false}};
  for (const auto& c : cases) {
    CPerson* pPerson = c.pSide->m_lstPersons.front();
    screen.ShowGeneralInfo(pPerson);
    auto* pDlg = dynamic_cast<CDDDlgUlvoGeneralInfo*>(screen.m_pCurrentDialog);
    ASSERT_NE(pDlg, nullptr) << c.bOwn;
    EXPECT_EQ(pDlg->m_pPerson, pPerson);
    EXPECT_EQ(pDlg->m_Persons.GetCount(), c.pSide->GetCount()) << "pages through his own side";
    EXPECT_EQ(pDlg->m_pCampaign, info.m_pCampaignData);
    EXPECT_EQ(pDlg->m_abCategoryAllowed[5], c.bOwn) << "level up";
    EXPECT_FALSE(pDlg->m_abCategoryAllowed[1]) << "division type";
    EXPECT_TRUE(pDlg->m_abCategoryAllowed[2]) << "rank outside a network battle";
    EXPECT_FALSE(pDlg->m_bMultiPlay);
    screen.CloseDialog();
  }
  // Somebody who fought on no side of the record opens nothing.
  CPerson stranger;
  stranger.m_nID = 987654;
  screen.ShowGeneralInfo(&stranger);
  EXPECT_EQ(screen.m_pCurrentDialog, nullptr);
}

TEST_F(AfterBattleTest, InANetworkBattleTheGeneralsInformationShowsNoRank) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> record = MakeRecord(nWinner);
  record->m_nBattleKind = AFBT_BATTLE_MULTIPLAYER;
  CTestAfbtScreen& screen = OpenScreen(std::move(record));
  screen.ShowGeneralInfo(screen.m_pAfbtInfo->m_playerPersons.m_lstPersons.front());
  auto* pDlg = dynamic_cast<CDDDlgUlvoGeneralInfo*>(screen.m_pCurrentDialog);
  ASSERT_NE(pDlg, nullptr);
  EXPECT_TRUE(pDlg->m_bMultiPlay);
  EXPECT_FALSE(pDlg->m_abCategoryAllowed[2]);
  screen.CloseDialog();
}

// Every text the screen shows has its words in the sample set: the text manager's stand-in for a
// block without text ("#" and the block's number) would show the player a number instead of a
// label. Checked after a quick, a campaign and a network battle, on the player's page and in the
// information of his first general that a click on the portrait opens over it.
TEST_F(AfterBattleTest, EveryShownTextHasItsWords) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  for (const int32_t nKind : {AFBT_BATTLE_QUICK, AFBT_BATTLE_CAMPAIGN, AFBT_BATTLE_MULTIPLAYER}) {
    std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
    info->m_nBattleKind = nKind;
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    (void)Compose(screen, CRect2i(0, 0, 1024, 768));
    const std::vector<std::string> numbers = ShownBlockNumbers(*screen.m_pScene);
    EXPECT_TRUE(numbers.empty()) << "battle kind " << nKind << ": " << ::testing::PrintToString(numbers);
    // The OK button carries its word itself; no copy of it floats at the screen's corner.
    ASSERT_NE(screen.m_pOkButton, nullptr);
    ASSERT_NE(screen.m_pOkButton->m_pNormalCaption, nullptr);
    EXPECT_EQ(screen.m_pScene->GetTextBlock(1863), nullptr);
    // The side's four numbers stand on four lines beside their labels, not on one another.
    std::set<int32_t> lines;
    for (const int32_t id : {7, 8, 9, 11})
      if (const CTextBlock* p = screen.m_pScene->GetTextBlock(id)) lines.insert(p->m_nY);
    EXPECT_EQ(lines.size(), 4u) << "battle kind " << nKind;
    // Medals and the nation's tallies come after a battle of the campaign only.
    const bool bCampaign = nKind == AFBT_BATTLE_CAMPAIGN;
    EXPECT_EQ(screen.m_pScene->GetTextBlock(1853) != nullptr, bCampaign) << "battle kind " << nKind;
    if (!bCampaign) {
      EXPECT_EQ(screen.m_nRewardMedals, 0);
      EXPECT_EQ(screen.m_pScene->GetSprite(25477), nullptr);
    }
    ASSERT_GT(screen.m_pAfbtInfo->m_playerPersons.GetCount(), 0);
    screen.ShowGeneralInfo(screen.m_pAfbtInfo->m_playerPersons.m_lstPersons.front());
    ASSERT_NE(screen.m_pCurrentDialog, nullptr);
    const std::vector<std::u16string> texts = DialogTexts(*screen.m_pCurrentDialog);
    EXPECT_GE(texts.size(), 5u) << "battle kind " << nKind;
    for (const std::u16string& text : texts)
      EXPECT_NE(text[0], u'#') << "battle kind " << nKind << ", the general's information: " << Narrow(text);
    screen.CloseDialog();
    m_pScreen.reset();
  }
}

// The player's and the enemy's side buttons carry their nations' banners for the flags the
// sample campaign's nations fly (a missing banner leaves the side without its button), and each
// banner shows the nation's flag in its colour, not a bare plate.
// Twelve generals on the player's side and on the enemy's, the sample battle's own and copies of
// their first: each page shows the twelve portraits with their panels in four rows, inside the
// screen and above the strip where the background names the outcome, which shows as the picture
// has it.
TEST_F(AfterBattleTest, TwelveGeneralsASideStandAboveTheOutcomesTitle) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
  for (const int nSide : {0, 2}) FillSide(*info, nSide, 12);
  CTestAfbtScreen& screen = OpenScreen(std::move(info));
  const CRect2i title = sampledata::OutcomeTitleBox();
  for (const int nSide : {0, 2}) {
    SCOPED_TRACE(testing::Message() << "side " << nSide);
    const CPoint2i button = Centre(screen, nSide == 0 ? AFBT_PAGE_PLAYER : AFBT_PAGE_ENEMY);
    Click(screen, button.m_nX, button.m_nY);
    int nPortraits = 0;
    for (int k = 0; k < AFBT_DIVISIONS; ++k) {
      const int32_t p = AFBT_FIRST_PORTRAIT + 25 * nSide + k;
      CDDSprite* pPortrait = screen.m_pScene->GetSprite(p);
      if (!pPortrait) continue;
      ++nPortraits;
      EXPECT_TRUE(screen.m_pScene->GetSpriteState(p).bVisible) << p;
      for (CDDSprite* pPart : {pPortrait, screen.m_pScene->GetSprite(29764 + p - 13)}) {
        ASSERT_NE(pPart, nullptr) << p;
        EXPECT_LE(pPart->m_nX + pPart->m_nWidth, 1024) << p;
        EXPECT_LE(pPart->m_nY + pPart->m_nHeight, title.m_nTop) << "the general of sprite " << p << " covers the title";
      }
    }
    EXPECT_EQ(nPortraits, 12);
    const std::vector<uint32_t> shown = Compose(screen, title);
    std::vector<uint32_t> picture;
    for (int y = title.m_nTop; y < title.m_nBottom; ++y)
      for (int x = title.m_nLeft; x < title.m_nRight; ++x)
        picture.push_back(screen.m_pStaticScene->m_pBackground->GetPixelColor(x, y));
    EXPECT_TRUE(shown == picture) << "something is drawn over the outcome's title";
  }
}

TEST_F(AfterBattleTest, BothSidesShowTheirNationsBanners) {
  const int nWinner = FightSharedSampleBattle(sampledata::kSampleBattleSetupFile);
  for (const int32_t nFlag : {2, 12, 24}) {
    std::unique_ptr<CAfbtInfo> info = MakeRecord(nWinner);
    info->m_nBattleKind = AFBT_BATTLE_QUICK;
    for (CNation* pNation : info->m_pCampaignData->m_nationList.m_lstNations) pNation->m_nFlagID = nFlag;
    CTestAfbtScreen& screen = OpenScreen(std::move(info));
    for (const int nSide : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "flag " << nFlag << ", side " << nSide);
      CDDCmdBtn* pButton = screen.m_apSideButtons[nSide];
      ASSERT_NE(pButton, nullptr);
      ASSERT_NE(pButton->m_pImageSet, nullptr);
      const CMyImage* pImage = pButton->m_pImageSet->m_pImage;
      ASSERT_NE(pImage, nullptr);
      // The flag's field near its upper right corner, inside the gold frame: every pattern
      // leaves it in the nation's colour (the flag number's colour in the sample set).
      const uint32_t got = pImage->GetPixelColor(pButton->m_pImageSet->m_nCellWidth * 17 / 20,
                                                 pButton->m_pImageSet->m_nCellHeight / 5);
      const uint32_t want = sampledata::NationColour(nFlag % 18);
      for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 48)
            << std::hex << got << " is not " << want;
    }
    m_pScreen.reset();
  }
}
