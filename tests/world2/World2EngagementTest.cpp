// The engagements of the second map: the tactics record handed to the deployment screen, its
// round trip through the record's reader, the stops that change nothing, the yielding choice,
// the command prompt, and the report of a battle decided on the map with its closing.
#include <memory>

#include "battlefield/TctcInfo.h"
#include "campaigndlg/DDDlgBattleReportBrask.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/FileStream.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "shell/InterModeData.h"
#include "support/RecordBytes.h"
#include "World2Fixture.h"

namespace {

class World2EngagementTest : public World2Test {
 protected:
  static void ClearPending(CDDModeWrld2& m) {
    while (CDDDialog* p = m.m_listPendingDialogs.PopFront()) delete p;
  }
  template <class T>
  static T* PendingOf(CDDModeWrld2& m) {
    for (CDDDialog* p : m.m_listPendingDialogs.m_lstDialogs)
      if (auto* q = dynamic_cast<T*>(p)) return q;
    return nullptr;
  }
};

TEST_F(World2EngagementTest, AFoughtEngagementHandsARecordThatReadsBack) {
  auto c = MakeArmedCampaign();
  CCampaignData* pCampaign = c.get();
  auto m = Start(c.release());
  // What the missing choice of the attack would set: clan 7 attacks territory 11 of clan 5.
  m->m_nAttackerNationId = 7;
  m->m_turn.m_nEventTerritoryId = 11;
  m->m_turn.m_nSelectedCastleId = -1;
  NewLog();
  ASSERT_TRUE(m->HandleEngagementData()) << NewLog();
  ASSERT_TRUE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_TCTC);
  EXPECT_EQ(m->m_pCampaignData, nullptr);  // the record carries the campaign on
  auto* p = dynamic_cast<CTctcInfo*>(m->m_pInterModeData->m_pData);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_pCampaignData, pCampaign);
  EXPECT_EQ(p->m_nBattleKind, 1);
  EXPECT_EQ(p->m_nNumArmies, 2);
  EXPECT_EQ(p->m_nNationIDs[0], 7);
  EXPECT_EQ(p->m_nNationIDs[1], 5);
  EXPECT_EQ(p->m_PlayerSet.m_aPlayers[0].m_nControlType, 0);
  EXPECT_EQ(p->m_nTrailingIDs[2], 11);
  EXPECT_NE(NewLog().find("HandleEngagementData - end (go to battle)"), std::string::npos);
  // The deployment screen's reader takes the record whole.
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { p->Write(fs); });
  auto back = std::make_unique<CTctcInfo>();
  ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { back->Read(fs); });
  EXPECT_EQ(back->m_nNumArmies, 2);
  EXPECT_EQ(back->m_nNationIDs[0], 7);
  EXPECT_EQ(back->m_nTrailingIDs[0], p->m_nTrailingIDs[0]);
  EXPECT_STREQ(back->m_strTerrainDataName.GetString(), p->m_strTerrainDataName.GetString());
  ASSERT_NE(back->m_pCampaignData, nullptr);
  EXPECT_EQ(back->m_pCampaignData->m_nPlayerNationID, 7);
  delete back->m_pCampaignData;
  delete pCampaign;
}

TEST_F(World2EngagementTest, AnEngagementWithoutItsPartsChangesNothing) {
  struct Case {
    const char* pszWhat;
    int32_t nAttacker;
    int32_t nTerritory;
  };
  const Case cases[] = {
      {"no territory", 7, 99},
      {"no attacker", -1, 11},
      {"a defender without capital", 7, 3},  // clan 1 holds no castle
  };
  for (const Case& k : cases) {
    auto c = MakeArmedCampaign();
    auto* pArmy = new CWorldArmy;
    pArmy->m_nID = 9001;
    c->m_worldArmyList.Add(pArmy);
    auto m = Start(c.release());
    m->m_nAttackerNationId = k.nAttacker;
    m->m_turn.m_nEventTerritoryId = k.nTerritory;
    EXPECT_FALSE(m->HandleEngagementData()) << k.pszWhat;
    EXPECT_FALSE(m->m_bModeChangeSignalled) << k.pszWhat;
    EXPECT_EQ(m->m_pCampaignData->m_worldArmyList.GetCount(), 1) << k.pszWhat;  // nothing disbanded
  }
}

TEST_F(World2EngagementTest, YieldingGivesTheTerritoryToTheAttacker) {
  auto m = Start(MakeArmedCampaign().release());
  m->m_nAttackerNationId = 5;
  m->m_turn.m_nEventTerritoryId = 2;
  CDDDlgMessageWithOptions choice(CPoint2i(0, 0), "", CIntList(), "", CPoint2i(0, 0), 0, nullptr, 1,
                                  CPoint2i(0, 0), CPoint2i(0, 0), false, false, 0, CPoint2i(0, 0), 0, 0);
  choice.m_nType = DIALOG_TYPE_MESSAGE_WITH_OPTIONS;
  choice.m_nID = WRLD2_REQUEST_FIGHT_OR_YIELD;
  choice.m_nResultOption = 3;
  EXPECT_EQ(m->HandleDialogClosing(&choice), 0);
  EXPECT_EQ(m->m_pCampaignData->m_territoryList.FindById(2)->m_nNationID, 5);
}

TEST_F(World2EngagementTest, ASimulatedBattleOfThePlayerWaitsAsHisReport) {
  auto m = Start(MakeArmedCampaign().release());
  CCampaignData& c = *m->m_pCampaignData;
  CWorldArmy* pOwn = Raise(c, 12);
  CWorldArmy* pEnemy = Raise(c, 11);
  ASSERT_TRUE(pOwn && pEnemy);
  const int nEnemyBefore = pEnemy->GetTroops(-1);
  ClearPending(*m);
  CWorldArmyList attackers, defenders;
  attackers.Add(pOwn);
  defenders.Add(pEnemy);
  m->m_turn.SimulateBattleResult(attackers, defenders, 11, 1.0);
  // The player attacked: the report takes his side's view, with each army's losses.
  auto* pReport = PendingOf<CDDDlgBattleReportBrask>(*m);
  ASSERT_NE(pReport, nullptr);
  EXPECT_EQ(m->m_pCurrentDialog, nullptr);  // it waits for the closing dialog to go
  EXPECT_EQ(pReport->m_nType, DIALOG_TYPE_BATTLE_REPORT);
  EXPECT_TRUE(pReport->m_listArmies.Contains(pOwn));
  EXPECT_TRUE(pReport->m_listEnemyArmies.Contains(pEnemy));
  EXPECT_EQ(pReport->m_pLeadArmy, pOwn);
  EXPECT_EQ(pReport->m_nEngagementCastleID, 11);
  uint32_t nLost = 0;
  ASSERT_TRUE(pReport->m_mapKilledSoldiers.Find(static_cast<uint32_t>(pEnemy->m_nID), nLost));
  EXPECT_EQ(static_cast<int>(nLost), nEnemyBefore - pEnemy->GetTroops(-1));
  // The side left with more strength won.
  if (pReport->m_nArmiesStrengthAtEnd != pReport->m_nEnemyStrengthAtEnd) {
    EXPECT_EQ(pReport->m_bVictory, pReport->m_nArmiesStrengthAtEnd > pReport->m_nEnemyStrengthAtEnd);
  }
  attackers.Clear(false);
  defenders.Clear(false);
}

TEST_F(World2EngagementTest, TheClosedReportGivesTheTerritoryToTheWinnerAndReturnsToTheMap) {
  const struct {
    bool bVictory;
    int32_t nOwner, nAfter;
  } cases[] = {{true, 5, 7}, {false, 7, 5}};
  for (const auto& k : cases) {
    auto m = Start(MakeArmedCampaign().release());
    CCampaignData* pCampaign = m->m_pCampaignData;
    CWorldArmy* pOwn = Raise(*pCampaign, 12);
    CWorldArmy* pEnemy = Raise(*pCampaign, 11);
    ASSERT_TRUE(pOwn && pEnemy);
    CTerritory* pTerritory = pCampaign->m_territoryList.FindById(2);
    ASSERT_NE(pTerritory, nullptr);
    pTerritory->m_nNationID = k.nOwner;
    m->m_turn.m_nEventTerritoryId = 2;
    CWorldArmyList own, other;
    own.Add(pOwn);
    other.Add(pEnemy);
    CDDDlgBattleReportBrask report(k.bVictory, CPoint2i(213, 171), 1.0, 1.0, pOwn, own, other, CUIntMap(), 0, -1,
                                   -1, 1, 1, 1, 1, CDDDlgBattleReport::BackgroundFor(k.bVictory, false));
    EXPECT_EQ(m->HandleDialogClosing(&report), 0);
    EXPECT_EQ(pTerritory->m_nNationID, k.nAfter) << k.bVictory << " " << k.nOwner;
    // The map opens again as a return, carrying the campaign.
    ASSERT_NE(m->m_pInterModeData, nullptr);
    EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_WRLD);
    auto* pNext = dynamic_cast<CWorld2Info*>(m->m_pInterModeData->m_pData);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->m_eEntryKind, WORLD2_ENTRY_RETURN);
    EXPECT_EQ(pNext->m_pCampaignData, pCampaign);
    EXPECT_EQ(m->m_pCampaignData, nullptr);
    own.Clear(false);
    other.Clear(false);
    m.reset();
    delete pCampaign;
  }
}

// Three of the four combinations of place and answer are played. A yes at a castle leads to the
// deployment screen; a yes in the field and a no at a castle both end in a simulated battle with a
// report.
TEST_F(World2EngagementTest, TheCommandPromptSimulatesUnlessTheCastleBattleIsCommanded) {
  auto m = Start(MakeArmedCampaign().release());
  // Handed to the deployment screen below, the campaign is then the test's to delete.
  CCampaignData* pCampaign = m->m_pCampaignData;
  // Bound to the campaign itself and not read through the map, since the castle list is still
  // needed after the map has handed the campaign over.
  CCampaignData& c = *pCampaign;
  CWorldArmy* pOwn = Raise(c, 12);
  CWorldArmy* pEnemy = Raise(c, 11);
  ASSERT_TRUE(pOwn && pEnemy);
  CNation* pPlayer = c.m_nationList.GetNationByID(7);
  const int nEnemyBefore = pEnemy->GetTroops(-1);
  CWorldArmyList first, second;
  first.Add(pOwn);
  second.Add(pEnemy);
  // Commanded at a castle: the deployment screen takes the battle, nothing is decided here.
  CDDDlgWrldCommandBttleIrda atCastle(CPoint2i(0, 0), pPlayer, &first, &second, 0, c.m_castleList.FindByID(11), -1, 0,
                                      false);
  atCastle.m_nType = DIALOG_TYPE_COMMAND_BATTLE;
  atCastle.m_listFirstArmies.Add(pOwn);
  atCastle.m_listSecondArmies.Add(pEnemy);
  atCastle.m_bYes = true;
  ClearPending(*m);
  EXPECT_EQ(m->HandleDialogClosing(&atCastle), 0);
  ASSERT_NE(m->m_pInterModeData, nullptr);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_TCTC);
  // Unchanged troops and no report show that the battle was passed on and not simulated as well.
  EXPECT_EQ(pEnemy->GetTroops(-1), nEnemyBefore);
  EXPECT_EQ(PendingOf<CDDDlgBattleReportBrask>(*m), nullptr);
  // A yes in the field, as a no at a castle, leaves the battle to the simulation.
  for (CCastle* pCastle : {static_cast<CCastle*>(nullptr), c.m_castleList.FindByID(11)}) {
    // A fresh map for each round, because the first one has already left for the deployment screen
    // with its campaign.
    auto m2 = Start(MakeArmedCampaign().release());
    CCampaignData& c2 = *m2->m_pCampaignData;
    CWorldArmy* pA = Raise(c2, 12);
    CWorldArmy* pD = Raise(c2, 11);
    ASSERT_TRUE(pA && pD);
    // The ids must differ because the report keeps its losses by army id; adding the same 100 to
    // both below keeps them apart.
    ASSERT_NE(pA->m_nID, pD->m_nID);
    // Army ids as a running campaign has them: the report's sprite ids are the army id plus small
    // offsets, which for the first few ids meet the report's own sprites.
    pA->m_nID += 100;
    pD->m_nID += 100;
    // The loop's castle belongs to the first campaign, so its counterpart is looked up by id in
    // this one.
    CCastle* pAt = pCastle ? c2.m_castleList.FindByID(pCastle->m_nID) : nullptr;
    CDDDlgWrldCommandBttleIrda prompt(CPoint2i(0, 0), c2.m_nationList.GetNationByID(7), &first, &second, 0, pAt, -1,
                                      0, false);
    prompt.m_nType = DIALOG_TYPE_COMMAND_BATTLE;
    // This round's armies go in here; the lists given to the constructor still hold those of the
    // first campaign.
    prompt.m_listFirstArmies.Add(pA);
    prompt.m_listSecondArmies.Add(pD);
    // Yes without a castle, no with one: the two answers that must lead to the simulation.
    prompt.m_bYes = pAt == nullptr;
    ClearPending(*m2);
    EXPECT_EQ(m2->HandleDialogClosing(&prompt), 0);
    auto* pReport = PendingOf<CDDDlgBattleReportBrask>(*m2);
    ASSERT_NE(pReport, nullptr) << (pAt != nullptr);
    EXPECT_EQ(pReport->m_nEngagementCastleID, pAt ? pAt->m_nID : -1);
    // Other data for a next mode would be acceptable; only a change to the deployment screen is
    // ruled out.
    EXPECT_FALSE(m2->m_pInterModeData && m2->m_pInterModeData->m_nNextMode == MODE_TCTC);
  }
  first.Clear(false);
  second.Clear(false);
  m.reset();
  delete pCampaign;
}

TEST_F(World2EngagementTest, ADefenderWithoutArmySurrenders) {
  auto c = MakeArmedCampaign();
  // Clan 5's capital has nobody to lead an army.
  CCastle* p11 = c->m_castleList.FindByID(11);
  for (CPerson* p : p11->m_personList.m_lstPersons) p->m_nTroopCount = 0;
  p11->m_resource.m_nLightInfantry = p11->m_resource.m_nHeavyInfantry = p11->m_resource.m_nCavalry = 0;
  p11->m_resource.m_nRiflemen = p11->m_resource.m_nArchers = 0;
  auto m = Start(c.release());
  ClearPending(*m);
  m->m_nAttackerNationId = 7;
  m->m_turn.m_nEventTerritoryId = 11;
  EXPECT_FALSE(m->HandleEngagementData());
  EXPECT_FALSE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), 1);  // the surrender
  EXPECT_EQ(m->m_pCampaignData->m_worldArmyList.GetCount(), 0);  // the player's army went home
}

}  // namespace
