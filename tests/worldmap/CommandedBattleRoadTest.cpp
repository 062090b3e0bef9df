// The road of a battle the player commands, through the mode machine as the shell drives it: the
// campaign map on the sample saved game, the command-the-battle prompt answered with the Y key,
// the deployment screen started from the map's hand-over record, its set-up for the battle, the
// after-battle screen's return record, and the map started again from that record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "app/ModeFactory.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/BattleResults.h"
#include "campaign/CampaignData.h"
#include "battlefield/TctcInfo.h"
#include "campaigndlg/DDDlgBattleReportIrda.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "deployment/DDModeTctcBrask.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "dialogs/DDDlgEscMenu.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "WorldMapTestSupport.h"
#include "support/SampleSet.h"
#include "support/WonBattle.h"

namespace {

class CommandedBattleRoadTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    GAME_RegisterEscMenu();
  }
  void TearDown() override {
    MODE_SetEscMenuMaker(nullptr, nullptr);
    DropCurrentMode();
    WorldMapTest::TearDown();
  }
  // The mode the road ended in is the shell's, with the record it holds: both go.
  static void DropCurrentMode() {
    if (!g_pCurrentMode) return;
    delete g_pCurrentMode->m_pInterModeData;
    g_pCurrentMode->m_pInterModeData = nullptr;
    delete g_pCurrentMode;
    g_pCurrentMode = nullptr;
  }
  // The first land army of the player's nation and the first of any other.
  static void FirstLandArmies(CCampaignData& campaign, CWorldArmy*& pOwn, CWorldArmy*& pEnemy) {
    for (CWorldArmy* p : campaign.m_worldArmyList.m_lstArmies) {
      if (!p || p->m_nType != WORLD_ARMY_TYPE_LAND) continue;
      if (!pOwn && p->GetNationID() == sampledata::kSamplePlayerNationID) pOwn = p;
      if (!pEnemy && p->GetNationID() != sampledata::kSamplePlayerNationID) pEnemy = p;
    }
  }
  // The map, started and idle, becomes the shell's current mode.
  CDDModeWrld& MapAsCurrentMode() {
    StartIdle();
    g_pCurrentMode = m_pMode.release();
    return *static_cast<CDDModeWrld*>(g_pCurrentMode);
  }
  // The map as the shell's current mode, the player's first land army and the first other one at
  // war with each other, the enemy standing beside it (the armies null when the sample has none).
  CDDModeWrld& MapWithEnemyBeside(CWorldArmy*& pOwn, CWorldArmy*& pEnemy) {
    CDDModeWrld& w = MapAsCurrentMode();
    CCampaignData& c = *w.m_pCampaignData;
    pOwn = pEnemy = nullptr;
    FirstLandArmies(c, pOwn, pEnemy);
    if (!pOwn || !pEnemy) return w;
    pOwn->GetNation()->m_setAtWar.Insert(pEnemy->GetNationID());
    pEnemy->GetNation()->m_setAtWar.Insert(pOwn->GetNationID());
    CPoint2i ptOwn;
    pOwn->GetLocation(ptOwn, true);
    c.RemoveArmyFromCell(pEnemy);
    pEnemy->SetLocation(ptOwn + CPoint2i(6, 0));
    c.AddArmyToCell(pEnemy);
    return w;
  }
  // The army's contact with the enemy asks, Y answers, and the shell starts the deployment screen,
  // which hands its set-up on to the battle: the deployment screen, or null.
  CDDModeTctcBrask* CommandTheBattle(CDDModeWrld& w, CWorldArmy& own) {
    EXPECT_TRUE(w.m_turn.Engagements().CheckArmyContact(&own));
    Step(w);
    Char(w, 'Y');
    Step(w);
    EXPECT_TRUE(w.m_bModeChangeSignalled);
    EXPECT_EQ(GAME_ChangeModes(MODE_TCTC), 0) << NewLog();
    auto* pDeploy = dynamic_cast<CDDModeTctcBrask*>(g_pCurrentMode);
    if (!pDeploy || !pDeploy->SignalModeChange(MODE_BTTL3D)) return nullptr;
    return pDeploy;
  }
  static void Step(CDDMode& m) {
    plat::StepTestClock(WRLD_MAP_TICK_MS);
    m.Action();
  }
  static void Char(CDDMode& m, char ch) { m.HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(ch), 0); }
  // One side's results as the battle fills them: each of the army's generals (campaign persons,
  // found by the set-up's ids) commanded a division that lost the thousandths of his soldiers.
  // The soldiers each general lost go into `lost`.
  static void Fill(CBattleResultsArmy& r, const CArmyInfo& army, const CPersonList& persons,
                   int nLossPerMille, std::map<int32_t, int>& lost) {
    int nSlot = 0;
    for (int32_t id : army.m_listGenerals.m_lstValues) {
      CPerson* p = persons.FindById(id);
      if (!p || nSlot >= BATTLE_RESULTS_DIVISIONS) continue;
      auto* d = new CBattleResultsDiv;
      d->m_pCommander = p;
      d->m_nDead = p->m_nTroopCount * nLossPerMille / 1000;
      d->m_nRemaining = p->m_nTroopCount - d->m_nDead;
      r.m_apDivisions[nSlot++] = d;
      r.m_nDead += d->m_nDead;
      r.m_nRemaining += d->m_nRemaining;
      lost[id] = d->m_nDead;
    }
  }

  // The battle hands its set-up's maps, engagement values and campaign on to the after-battle
  // screen with its results, and the deployment screen goes. The after-battle screen, now the
  // shell's current mode.
  static CDDModeAfbtBrask* StartAfterBattle(CDDModeTctcBrask* pDeploy, CBattleInfo* pSetup,
                                            std::unique_ptr<CAfbtInfo> pResult) {
    pResult->m_mapIDsA = pSetup->m_aIDMaps[0];
    pResult->m_mapIDsB = pSetup->m_aIDMaps[1];
    pResult->m_nEngagementA = pSetup->m_anResultSetup[0];
    pResult->m_nEngagementCastleID = pSetup->m_anResultSetup[1];
    pResult->m_nEngagementB = pSetup->m_anResultSetup[2];
    pResult->m_nEngagementC = pSetup->m_anResultSetup[3];
    pResult->m_pCampaignData = pSetup->m_pCampaignData;
    pSetup->m_pCampaignData = nullptr;
    delete pDeploy->m_pInterModeData;
    pDeploy->m_pInterModeData = nullptr;
    delete pDeploy;
    auto* pHandOver = new CDDInterModeData;
    pHandOver->SetData(pResult.release());
    auto* pAfter = new CDDModeAfbtBrask(pHandOver);
    g_pCurrentMode = pAfter;
    return pAfter;
  }

  // The map has handed the battle over: the shell starts the deployment screen, which hands its
  // set-up on to the battle; the battle ends with the given side's victory and each side's
  // losses in thousandths, the after-battle screen credits them to the generals and builds its
  // return record, and the shell starts the map again. The map that came back, or null; the
  // soldiers each general lost go into `lost`.
  CDDModeWrld* FightAndReturn(bool bPlayerWon, int nOwnLossPerMille, int nEnemyLossPerMille,
                              std::map<int32_t, int>& lost) {
    EXPECT_EQ(GAME_ChangeModes(MODE_TCTC), 0) << NewLog();
    auto* pDeploy = dynamic_cast<CDDModeTctcBrask*>(g_pCurrentMode);
    if (!pDeploy) return nullptr;
    int nPlayerSlot = -1;
    for (int s = 0; s < pDeploy->m_TctcInfo.m_nNumArmies; ++s)
      if (pDeploy->m_TctcInfo.m_PlayerSet.m_aPlayers[s].m_nControlType == 0) nPlayerSlot = s;
    EXPECT_NE(nPlayerSlot, -1);
    if (nPlayerSlot < 0 || !pDeploy->SignalModeChange(MODE_BTTL3D)) return nullptr;
    auto* pSetup = dynamic_cast<CBattleInfo*>(pDeploy->m_pInterModeData->m_pData);
    if (!pSetup) return nullptr;
    auto pResult = std::make_unique<CAfbtInfo>();
    pResult->m_nBattleKind = AFBT_BATTLE_CAMPAIGN;
    pResult->m_bPlayerWon = bPlayerWon ? 1 : 0;
    pResult->m_nPlayerLordID = pSetup->m_aArmyInfo[nPlayerSlot].m_nLordID;
    pResult->m_anEnemyLordIDs[0] = pSetup->m_aArmyInfo[1 - nPlayerSlot].m_nLordID;
    EXPECT_NE(pSetup->m_pCampaignData, nullptr);
    if (!pSetup->m_pCampaignData) return nullptr;
    const CPersonList& persons = pSetup->m_pCampaignData->m_personList;
    Fill(pResult->m_playerResults, pSetup->m_aArmyInfo[nPlayerSlot], persons, nOwnLossPerMille, lost);
    Fill(pResult->m_aEnemyResults[0], pSetup->m_aArmyInfo[1 - nPlayerSlot], persons, nEnemyLossPerMille, lost);
    // What the after-battle screen's set-up does with the results.
    pResult->m_playerResults.ApplyToPersons(-1);
    pResult->m_aEnemyResults[0].ApplyToPersons(-1);
    CDDModeAfbtBrask* pAfter = StartAfterBattle(pDeploy, pSetup, std::move(pResult));
    // The after-battle screen hands the return record on in its own hand-over record.
    if (!pAfter->m_pInterModeData) pAfter->m_pInterModeData = new CDDInterModeData;
    pAfter->m_pInterModeData->SetData(pAfter->NewBattleReturn());
    EXPECT_EQ(GAME_ChangeModes(MODE_WRLD), 0) << NewLog();
    return dynamic_cast<CDDModeWrld*>(g_pCurrentMode);
  }
};

TEST_F(CommandedBattleRoadTest, YesLeadsToTheDeploymentScreenAndTheLostBattleBackToTheMapWithItsRetreat) {
  CDDModeWrld& w = MapAsCurrentMode();
  CCampaignData* pCampaign = w.m_pCampaignData;
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pEnemy = nullptr;
  FirstLandArmies(*pCampaign, pOwn, pEnemy);
  ASSERT_TRUE(pOwn && pEnemy);
  CNation* pOwnNation = pOwn->GetNation();
  CNation* pEnemyNation = pEnemy->GetNation();
  ASSERT_TRUE(pOwnNation && pEnemyNation);
  pOwnNation->m_setAtWar.Insert(pEnemyNation->m_nID);
  pEnemyNation->m_setAtWar.Insert(pOwnNation->m_nID);
  // The enemy stands beside the player's army, out of any castle's reach.
  CPoint2i ptOwn;
  pOwn->GetLocation(ptOwn, true);
  pCampaign->RemoveArmyFromCell(pEnemy);
  pEnemy->SetLocation(ptOwn + CPoint2i(6, 0));
  pCampaign->AddArmyToCell(pEnemy);
  const int32_t nOwnID = pOwn->m_nID, nEnemyID = pEnemy->m_nID;
  const int32_t nOwnLord = pOwn->m_nCommanderID, nEnemyLord = pEnemy->m_nCommanderID;
  // An army of 600 goes into the battle: one that loses it with 480 left stays together.
  pOwn->m_listPersons.FindById(nOwnLord)->m_nTroopCount = 600 - pOwn->GetTroops(-1) +
                                                         pOwn->m_listPersons.FindById(nOwnLord)->m_nTroopCount;

  // The contact asks; the prompt opens on the next frame and the Y key answers it.
  ASSERT_TRUE(w.m_turn.Engagements().CheckArmyContact(pOwn));
  Step(w);
  ASSERT_NE(dynamic_cast<CDDDlgWrldCommandBttleIrda*>(w.m_pCurrentDialog), nullptr);
  Char(w, 'Y');
  Step(w);
  ASSERT_TRUE(w.m_bModeChangeSignalled);
  ASSERT_NE(w.m_pInterModeData, nullptr);
  EXPECT_EQ(w.m_pInterModeData->m_nNextMode, MODE_TCTC);
  EXPECT_EQ(w.m_pCampaignData, nullptr);  // the record carries the campaign on

  // The shell changes modes: the deployment screen starts with the record the map filled.
  ASSERT_EQ(GAME_ChangeModes(MODE_TCTC), 0) << NewLog();
  auto* pDeploy = dynamic_cast<CDDModeTctcBrask*>(g_pCurrentMode);
  ASSERT_NE(pDeploy, nullptr);
  const CTctcInfo& t = pDeploy->m_TctcInfo;
  EXPECT_EQ(t.m_pCampaignData, pCampaign);
  EXPECT_EQ(t.m_nBattleKind, TCTC_KIND_CAMPAIGN);
  EXPECT_EQ(t.m_nNumArmies, 2);
  EXPECT_EQ(t.m_bCastleBattle, 0);
  EXPECT_EQ(t.m_nLordIDs[0], nOwnLord);
  EXPECT_EQ(t.m_nLordIDs[1], nEnemyLord);
  EXPECT_EQ(t.m_PlayerSet.m_aPlayers[0].m_nControlType, 0);
  EXPECT_EQ(t.m_PlayerSet.m_aPlayers[1].m_nControlType, 1);
  EXPECT_EQ(t.m_nEngagementExtra, nOwnID);
  uint32_t nTroopsBefore = 0;
  ASSERT_TRUE(t.m_mapArmyTroops.Find(static_cast<uint32_t>(nOwnID), nTroopsBefore));
  EXPECT_EQ(static_cast<int>(nTroopsBefore), pOwn->GetTroops(-1));

  // Its set-up for the battle keeps the campaign and the engagement's values.
  ASSERT_NE(pDeploy->SignalModeChange(MODE_BTTL3D), nullptr);
  auto* pSetup = dynamic_cast<CBattleInfo*>(pDeploy->m_pInterModeData->m_pData);
  ASSERT_NE(pSetup, nullptr);
  ASSERT_EQ(pSetup->m_pCampaignData, pCampaign);
  EXPECT_EQ(pSetup->m_anResultSetup[3], nOwnID);

  // The battle was lost with 480 soldiers left. The after-battle screen gets the set-up's maps
  // and values, as the battle hands them over, and builds the map's return record.
  for (CPerson* p : pOwn->m_listPersons.m_lstPersons) p->m_nTroopCount = 0;
  pOwn->m_listPersons.FindById(nOwnLord)->m_nTroopCount = 480;
  CPoint2i ptBefore;
  pOwn->GetLocation(ptBefore, true);
  pOwn->m_dMovePointsPerTurn = 100.0;
  auto pResult = std::make_unique<CAfbtInfo>();
  pResult->m_bPlayerWon = 0;
  pResult->m_nPlayerLordID = pSetup->m_aArmyInfo[0].m_nLordID;
  pResult->m_anEnemyLordIDs[0] = pSetup->m_aArmyInfo[1].m_nLordID;
  CDDModeAfbtBrask* pAfter = StartAfterBattle(pDeploy, pSetup, std::move(pResult));
  CWorldInfo* pReturn = pAfter->NewBattleReturn();
  ASSERT_EQ(pReturn->m_eEntryKind, WORLD_ENTRY_BATTLE_RETURN);
  // The after-battle screen hands the return record on in its own hand-over record.
  if (!pAfter->m_pInterModeData) pAfter->m_pInterModeData = new CDDInterModeData;
  pAfter->m_pInterModeData->SetData(pReturn);

  // The map comes back with the campaign, settles the battle and queues its report.
  ASSERT_EQ(GAME_ChangeModes(MODE_WRLD), 0) << NewLog();
  auto* pMap = dynamic_cast<CDDModeWrld*>(g_pCurrentMode);
  ASSERT_NE(pMap, nullptr);
  ASSERT_EQ(pMap->m_pCampaignData, pCampaign);
  const CCampaignEngagements::SEngagementRecord& r = pMap->m_turn.Engagements().m_lastEngagement;
  EXPECT_TRUE(r.bFought);
  EXPECT_FALSE(r.bAttackersWon);
  EXPECT_EQ(r.killed.at(nOwnID), static_cast<int>(nTroopsBefore) - 480);
  // The beaten army kept 480 soldiers, enough to stay together: it retreats and loses a fifth.
  CWorldArmy* pBack = pCampaign->m_worldArmyList.FindByID(nOwnID);
  ASSERT_NE(pBack, nullptr);
  EXPECT_EQ(pBack->GetTroops(-1), 384);
  CPoint2i ptAfter;
  pBack->GetLocation(ptAfter, true);
  EXPECT_NE(ptAfter, ptBefore);
  EXPECT_NE(pCampaign->m_worldArmyList.FindByID(nEnemyID), nullptr);
  CDDDlgBattleReportIrda* pReport = nullptr;
  for (CDDDialog* p : pMap->m_pendingDialogs.m_lstDialogs)
    if (auto* q = dynamic_cast<CDDDlgBattleReportIrda*>(p)) pReport = q;
  ASSERT_NE(pReport, nullptr);
  EXPECT_FALSE(pReport->m_bVictory);
  EXPECT_TRUE(pReport->m_listArmies.Contains(pBack));

  // The report opens over the map and its closing leaves the map idle, the armies as they were.
  for (int i = 0; i < 8 && pMap->m_pCurrentDialog != pReport; ++i) {
    if (pMap->m_pCurrentDialog) pMap->CloseDialog();
    Step(*pMap);
  }
  ASSERT_EQ(pMap->m_pCurrentDialog, pReport);
  pMap->CloseDialog();
  EXPECT_EQ(pMap->m_pCurrentDialog, nullptr);
  EXPECT_EQ(pCampaign->m_worldArmyList.FindByID(nOwnID), pBack);
  EXPECT_EQ(pBack->GetTroops(-1), 384);
}

TEST_F(CommandedBattleRoadTest, ABattleFoughtToItsEndAndBackOnTheMapLeavesEveryFileTheSampleShipsAsItWas) {
  const CSampleFilesSnapshot shipped(Folder());
  ASSERT_GT(shipped.GetCount(), 100u);
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pEnemy = nullptr;
  CDDModeWrld& w = MapWithEnemyBeside(pOwn, pEnemy);
  ASSERT_TRUE(pOwn && pEnemy);
  ASSERT_NE(CommandTheBattle(w, *pOwn), nullptr);
  // The battle is won; the after-battle screen leads back to the map, which settles it.
  ASSERT_TRUE(WinHandedOverBattle()) << NewLog();
  ASSERT_EQ(GAME_ChangeModes(MODE_AFBT), 0) << NewLog();
  ASSERT_EQ(LeaveAfterBattle(), MODE_WRLD);
  ASSERT_EQ(GAME_ChangeModes(MODE_WRLD), 0) << NewLog();
  auto* pMap = dynamic_cast<CDDModeWrld*>(g_pCurrentMode);
  ASSERT_NE(pMap, nullptr);
  EXPECT_TRUE(pMap->m_turn.Engagements().m_lastEngagement.bFought);
  for (int i = 0; i < 8; ++i) {
    if (pMap->m_pCurrentDialog) pMap->CloseDialog();
    Step(*pMap);
  }
  EXPECT_NE(pMap->m_pCampaignData->m_worldArmyList.FindByID(pOwn->m_nID), nullptr);
  for (const std::string& rel : shipped.ChangedSince()) ADD_FAILURE() << rel << " was written";
}

// A return record that contradicts the armies it names is refused whole: the map says why in its
// log, and the armies stay where the battle found them, neither retreating nor disbanded.
TEST_F(CommandedBattleRoadTest, AnOutcomeThatContradictsItsArmiesIsRefusedAndTheCampaignGoesOn) {
  enum class EFault { WonWithNobodyLeft, LordOnBothSides };
  for (EFault eFault : {EFault::WonWithNobodyLeft, EFault::LordOnBothSides}) {
    SCOPED_TRACE(static_cast<int>(eFault));
    CWorldArmy* pOwn = nullptr;
    CWorldArmy* pEnemy = nullptr;
    CDDModeWrld& w = MapWithEnemyBeside(pOwn, pEnemy);
    ASSERT_TRUE(pOwn && pEnemy);
    CCampaignData* pCampaign = w.m_pCampaignData;
    CPoint2i ptOwn;
    pOwn->GetLocation(ptOwn, true);
    const int32_t nOwnID = pOwn->m_nID, nEnemyID = pEnemy->m_nID;
    CDDModeTctcBrask* pDeploy = CommandTheBattle(w, *pOwn);
    ASSERT_NE(pDeploy, nullptr);
    auto* pSetup = dynamic_cast<CBattleInfo*>(pDeploy->m_pInterModeData->m_pData);
    ASSERT_NE(pSetup, nullptr);
    auto pResult = std::make_unique<CAfbtInfo>();
    pResult->m_bPlayerWon = 1;
    pResult->m_nPlayerLordID = pSetup->m_aArmyInfo[0].m_nLordID;
    pResult->m_anEnemyLordIDs[0] = pSetup->m_aArmyInfo[1].m_nLordID;
    if (eFault == EFault::WonWithNobodyLeft)
      for (CPerson* p : pOwn->m_listPersons.m_lstPersons) p->m_nTroopCount = 0;
    else
      pResult->m_anEnemyLordIDs[1] = pResult->m_nPlayerLordID;
    const int nEnemyTroops = pEnemy->GetTroops(-1);
    CDDModeAfbtBrask* pAfter = StartAfterBattle(pDeploy, pSetup, std::move(pResult));
    if (!pAfter->m_pInterModeData) pAfter->m_pInterModeData = new CDDInterModeData;
    pAfter->m_pInterModeData->SetData(pAfter->NewBattleReturn());
    (void)NewLog();
    ASSERT_EQ(GAME_ChangeModes(MODE_WRLD), 0) << NewLog();
    auto* pMap = dynamic_cast<CDDModeWrld*>(g_pCurrentMode);
    ASSERT_NE(pMap, nullptr);
    EXPECT_NE(NewLog().find("the battle's outcome is refused: "), std::string::npos);
    ASSERT_EQ(pMap->m_pCampaignData, pCampaign);
    CWorldArmy* pOwnAfter = pCampaign->m_worldArmyList.FindByID(nOwnID);
    CWorldArmy* pEnemyAfter = pCampaign->m_worldArmyList.FindByID(nEnemyID);
    ASSERT_TRUE(pOwnAfter && pEnemyAfter);
    CPoint2i ptAfter;
    pOwnAfter->GetLocation(ptAfter, true);
    EXPECT_EQ(ptAfter, ptOwn);
    EXPECT_EQ(pEnemyAfter->GetTroops(-1), nEnemyTroops);
    EXPECT_FALSE(pMap->m_turn.Engagements().m_lastEngagement.bFought);
    for (CDDDialog* p : pMap->m_pendingDialogs.m_lstDialogs)
      EXPECT_EQ(dynamic_cast<CDDDlgBattleReportIrda*>(p), nullptr);
    // The next case starts from a fresh sample campaign.
    DropCurrentMode();
    m_pMode.reset();
  }
}

// An engagement at an enemy castle that the player leaves to be decided without him: the result
// gives each side's strength before the battle as the command-the-battle prompt showed it, and
// its soldiers and losses as the campaign counts them.
TEST_F(CommandedBattleRoadTest, AnEngagementDecidedWithoutThePlayerShowsThePromptsStrengthsInItsResult) {
  CDDModeWrld& w = MapAsCurrentMode();
  CCampaignData* pCampaign = w.m_pCampaignData;
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pEnemy = nullptr;
  FirstLandArmies(*pCampaign, pOwn, pEnemy);
  ASSERT_TRUE(pOwn && pEnemy);
  CCastle* pCastle = pEnemy->m_pBaseCastle;
  ASSERT_NE(pCastle, nullptr);
  CNation* pOwnNation = pOwn->GetNation();
  CNation* pEnemyNation = pCastle->m_pNation;
  ASSERT_TRUE(pOwnNation && pEnemyNation);
  pOwnNation->m_setAtWar.Insert(pEnemyNation->m_nID);
  pEnemyNation->m_setAtWar.Insert(pOwnNation->m_nID);
  // The enemy's army stands in its castle; the player's at its gate.
  pCampaign->RemoveArmyFromCell(pEnemy);
  pEnemy->SetLocation(pCastle->m_ptPosition);
  pCampaign->AddArmyToCell(pEnemy);
  pCampaign->RemoveArmyFromCell(pOwn);
  pOwn->SetLocation(pCastle->m_ptPosition + CPoint2i(-20, 0));
  pCampaign->AddArmyToCell(pOwn);
  ASSERT_TRUE(w.m_turn.Engagements().HandleCastleEngagement(pOwn, pCastle));
  Step(w);
  auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttleIrda*>(w.m_pCurrentDialog);
  ASSERT_NE(pPrompt, nullptr);
  auto number = [](const CDDDialog& d, int32_t nID) {
    const CTextBlock* p = d.GetTextBlock(nID);
    if (!p || !p->GetText()) return -1;
    std::string s;
    for (const char16_t* q = p->GetText(); *q; ++q)
      if (*q >= u'0' && *q <= u'9') s += static_cast<char>(*q);
    return s.empty() ? -1 : std::stoi(s);
  };
  // Each side's strength and soldiers as the prompt shows them.
  auto shown = [&](const CWorldArmyList& side, int32_t nRow) {
    int n = 0;
    for (const CWorldArmy* p : side.m_lstArmies) n += number(*pPrompt, p->m_nID + nRow);
    return n;
  };
  const bool bOwnFirst = pPrompt->m_listFirstArmies.Contains(pOwn);
  const CWorldArmyList& own = bOwnFirst ? pPrompt->m_listFirstArmies : pPrompt->m_listSecondArmies;
  const CWorldArmyList& enemy = bOwnFirst ? pPrompt->m_listSecondArmies : pPrompt->m_listFirstArmies;
  ASSERT_EQ(own.GetCount(), 1);
  ASSERT_EQ(enemy.GetCount(), 1);
  const int nOwnStrength = shown(own, COMMAND_BATTLE_STRENGTH);
  const int nEnemyStrength = shown(enemy, COMMAND_BATTLE_STRENGTH);
  const int nOwnSoldiers = shown(own, COMMAND_BATTLE_UNITS);
  const int nEnemySoldiers = shown(enemy, COMMAND_BATTLE_UNITS);
  EXPECT_GT(nOwnStrength, 0);
  EXPECT_GT(nEnemyStrength, 0);
  const int32_t nOwnID = pOwn->m_nID, nEnemyID = enemy.m_lstArmies.front()->m_nID;

  Char(w, 'N');
  CDDDlgBattleReportIrda* pReport = nullptr;
  for (int i = 0; i < 8 && !pReport; ++i) {
    Step(w);
    pReport = dynamic_cast<CDDDlgBattleReportIrda*>(w.m_pCurrentDialog);
  }
  ASSERT_NE(pReport, nullptr) << NewLog();
  EXPECT_EQ(number(*pReport, BATTLE_REPORT_START_LABELS + 2), nOwnStrength);
  EXPECT_EQ(number(*pReport, BATTLE_REPORT_START_LABELS + 3), nEnemyStrength);
  EXPECT_EQ(number(*pReport, nOwnID + BATTLE_REPORT_TOTAL), nOwnSoldiers);
  EXPECT_EQ(number(*pReport, nEnemyID + BATTLE_REPORT_TOTAL), nEnemySoldiers);
  // What is left is no more than what went in, on both sides, and the loser lost someone.
  EXPECT_LE(number(*pReport, BATTLE_REPORT_END_LABELS + 2), nOwnStrength);
  EXPECT_LE(number(*pReport, BATTLE_REPORT_END_LABELS + 3), nEnemyStrength);
  EXPECT_GT(number(*pReport, (pReport->m_bVictory ? nEnemyID : nOwnID) + BATTLE_REPORT_KILLED), 0);
}

// In the engagement slot the player's army on its standing order meets the enemy in the player's
// part of the computer's turn. The battle breaks into that turn, which goes on after it.
TEST_F(CommandedBattleRoadTest, TheEngagementSlotsCampaignMeetsTheEnemyAtTheFirstEndOfTurnAndAsks) {
  CDDModeWrld& w = Start(SavedGameEntry(SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleEngagementSlot));
  w.CloseDialog();
  while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
  for (int i = 0; i < 40; ++i) w.StepMapLook();
  g_pCurrentMode = m_pMode.release();
  ASSERT_NE(w.m_pCampaignData, nullptr);
  CCampaignData* pCampaign = w.m_pCampaignData;
  const int32_t nPlayer = pCampaign->m_nPlayerNationID;
  const int32_t nMonth = pCampaign->m_date.m_nYear * 12 + pCampaign->m_date.m_nMonth;
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  w.SpecificHandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_RETURN, 0);
  w.SpecificHandleMessage(nullptr, plat::WM_KEYUP, plat::VK_RETURN, 0);
  ASSERT_TRUE(w.m_turn.m_bComputerTurn);
  // The player's army and the enemy beside it meet before the month is over (the enemy may step
  // into the player's army first): the command-the-battle prompt opens.
  // The turn passes January, so the player closes his civil-reward offer first.
  bool bOffered = false;
  for (int i = 0; i < 400 && w.m_turn.m_bComputerTurn &&
                  !dynamic_cast<CDDDlgWrldCommandBttleIrda*>(w.m_pCurrentDialog);
       ++i) {
    bOffered = CloseRewardOffer(w) || bOffered;
    Step(w);
  }
  EXPECT_TRUE(bOffered);
  ASSERT_NE(dynamic_cast<CDDDlgWrldCommandBttleIrda*>(w.m_pCurrentDialog), nullptr) << NewLog();
  EXPECT_TRUE(w.m_turn.m_bComputerTurn);
  // The soldiers of both armies as the battle takes them over.
  std::map<int32_t, int> troopsBefore;
  std::map<int32_t, std::vector<int32_t>> personsOf;
  for (const CWorldArmy* p : pCampaign->m_worldArmyList.m_lstArmies) {
    if (!p) continue;
    troopsBefore[p->m_nID] = p->GetTroops(-1);
    for (const CPerson* q : p->m_listPersons.m_lstPersons)
      if (q) personsOf[p->m_nID].push_back(q->m_nID);
  }
  Char(w, 'Y');
  Step(w);
  ASSERT_TRUE(w.m_bModeChangeSignalled);
  ASSERT_NE(w.m_pInterModeData, nullptr);
  EXPECT_EQ(w.m_pInterModeData->m_nNextMode, MODE_TCTC);
  EXPECT_TRUE(pCampaign->m_bTurnBrokenByBattle);

  // The player wins, losing a fifth of his soldiers; the enemy loses a tenth.
  std::map<int32_t, int> lost;
  CDDModeWrld* pMap = FightAndReturn(true, 200, 100, lost);
  ASSERT_NE(pMap, nullptr);
  ASSERT_EQ(pMap->m_pCampaignData, pCampaign);
  EXPECT_FALSE(pCampaign->m_bTurnBrokenByBattle);
  // The turn the battle broke into goes on, but the battle's report comes first.
  EXPECT_TRUE(pMap->m_turn.m_bComputerTurn);
  Step(*pMap);
  auto* pReport = dynamic_cast<CDDDlgBattleReportIrda*>(pMap->m_pCurrentDialog);
  ASSERT_NE(pReport, nullptr);
  EXPECT_TRUE(pReport->m_bVictory);
  EXPECT_TRUE(pMap->m_turn.m_bComputerTurn);
  const CCampaignEngagements::SEngagementRecord& r = pMap->m_turn.Engagements().m_lastEngagement;
  ASSERT_TRUE(r.bFought);
  ASSERT_FALSE(r.killed.empty());
  int nAllLost = 0;
  for (const auto& [nArmyID, nKilled] : r.killed) {
    const CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(nArmyID);
    const bool bOwn = std::find(pReport->m_listArmies.m_lstArmies.begin(), pReport->m_listArmies.m_lstArmies.end(),
                                pArmy) != pReport->m_listArmies.m_lstArmies.end();
    // The report counts the soldiers the after-battle screen took from the army's generals.
    int nFromGenerals = 0;
    for (int32_t id : personsOf[nArmyID])
      if (lost.count(id)) nFromGenerals += lost.at(id);
    nAllLost += nFromGenerals;
    EXPECT_EQ(nKilled, nFromGenerals) << nArmyID << (bOwn ? " own" : " enemy");
  }
  EXPECT_GT(nAllLost, 0);
  EXPECT_EQ(pReport->m_listArmies.GetCount(), 1);

  // Closed, the report lets the turn run on to the next month and the player's turn; whatever
  // the month's end asks is answered on the way. Every dialog the map holds is the one its scene
  // draws: an undrawn one would keep the map modal with nothing to click.
  for (int i = 0; i < 2000 && pMap->m_turn.m_bComputerTurn; ++i) {
    if (pMap->m_pCurrentDialog) {
      EXPECT_EQ(pMap->GetMapScene()->GetDialog(), pMap->m_pCurrentDialog) << i;
      pMap->CloseDialog();
    }
    Step(*pMap);
  }
  ASSERT_FALSE(pMap->m_turn.m_bComputerTurn);
  EXPECT_EQ(pCampaign->m_date.m_nYear * 12 + pCampaign->m_date.m_nMonth, nMonth + 1);
  EXPECT_EQ(pMap->GetActiveNationID(), nPlayer);
  for (int i = 0; i < 200 && (pMap->m_pCurrentDialog || pMap->m_pendingDialogs.GetCount() > 0); ++i) {
    if (pMap->m_pCurrentDialog) {
      EXPECT_EQ(pMap->GetMapScene()->GetDialog(), pMap->m_pCurrentDialog) << i;
      pMap->CloseDialog();
    }
    Step(*pMap);
  }
  // The map is the player's again: Esc opens the pause menu over it.
  pMap->HandleMessage(nullptr, plat::WM_KEYDOWN, static_cast<WPARAM>(plat::VK_ESCAPE), 0);
  EXPECT_NE(dynamic_cast<CDDDlgEscMenu*>(pMap->m_pCurrentDialog), nullptr);
}

}  // namespace
