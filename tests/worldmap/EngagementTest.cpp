// Engagements, changes of a castle's nation, annexation and the campaign's callbacks on the
// small hand-painted map: nation 1 (castles 1, 38, 2) and the nations the tests add.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "campaigndlg/DDDlgBattleReportIrda.h"
#include "campaigndlg/DDDlgPopularityReward.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "nations/Government.h"
#include "nations/HistoryList.h"
#include "nations/JointAttackInfo.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "nations/WrldInfluenceMap.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrld.h"
#include "support/ScopedGlobals.h"
#include "WrldMapFixture.h"

namespace {

class EngagementTest : public WrldMapFixture {
 protected:
  void SetUp() override {
    WrldMapFixture::SetUp();
    CCampaignData& c = m_small.m_campaign;
    m_pN1 = c.m_nationList.GetNationByID(1);
    m_pN1->m_nColourID = 1;
    m_pN2 = m_small.AddNation(2);
    m_pN2->m_nColourID = 2;
    m_pN2->m_setAtWar.Insert(1);
    m_pN1->m_setAtWar.Insert(2);
    m_pCastle3 = m_small.AddCastle(3, m_pN2);
    m_pCastle3->m_ptPosition = Centre(7, 3);
    m_pN1->m_nCapitalID = 1;
    m_pN2->m_nCapitalID = 3;
    c.m_nPlayerNationID = 1;
    c.LinkOwners();
    m_pMode = std::make_unique<CDDModeWrld>(new CWorldInfo);
    m_pMode->m_pCampaignData = &c;
  }
  void TearDown() override {
    // The fixture owns the campaign.
    if (m_pMode) {
      m_pMode->m_pCampaignData = nullptr;
      delete m_pMode->m_pInterModeData;
      m_pMode->m_pInterModeData = nullptr;
    }
    m_pMode.reset();
    WrldMapFixture::TearDown();
  }
  // An army of the castle's nation at the point with one general leading the soldiers.
  CWorldArmy* Army(CCastle* pCastle, int32_t nGeneralID, int nTroops, const CPoint2i& at, int nLeadership = 45) {
    CWorldArmy* a = m_small.AddArmy(pCastle, nGeneralID, nTroops);
    a->m_pCampaignData = &m_small.m_campaign;
    a->m_pPathMap = &m_small.m_campaign.m_landPathMap;
    a->SetLocation(at);
    a->m_listPersons.m_lstPersons.front()->m_nLeadership = static_cast<int8_t>(nLeadership);
    if (CNation* n = pCastle->m_pNation) n->m_listWorldArmies.Add(a);
    return a;
  }
  bool Exists(const CWorldArmy* a) const { return m_small.m_campaign.m_worldArmyList.Contains(a); }
  // Ulvo (titles without requirements), the draws seeded: nation 1's ruler, of the title.
  CPerson* UlvoRuler(int32_t nTitle) {
    SetVariant(EGameVariant::Ulvo);
    m_small.m_campaign.m_nRandomSeed = 1542;
    SeedRandomStream(0, 7);
    CPerson* p = m_small.AddPerson(700, m_small.m_campaign.m_castleList.FindByID(1), PERSON_JOB_RULER);
    p->m_nTitle = nTitle;
    return p;
  }
  bool Noticed(const std::string& text) const {
    for (const std::string& s : m_pMode->m_turn.m_notices)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  // Nation 2's castle 3 owns every cell of the map (the influence map is released by the test).
  void GiveEveryCellToCastle3() {
    CCampaignData& c = m_small.m_campaign;
    c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
    const int nCity3 = c.m_influenceMap.GetCityIndex(3);
    ASSERT_GE(nCity3, 0);
    for (int k = 0; k < c.m_influenceMap.GetCityCount(); ++k)
      for (int n = 0; n < c.m_influenceMap.GetCellCount(); ++n)
        c.m_influenceMap.SetMoveCostAt(k, n, static_cast<uint16_t>(k == nCity3 ? 1 : 500));
    c.m_influenceMap.ComputeNearestCityMap();
  }

  CNation* m_pN1 = nullptr;
  CNation* m_pN2 = nullptr;
  CCastle* m_pCastle3 = nullptr;
  std::unique_ptr<CDDModeWrld> m_pMode;
};

TEST_F(EngagementTest, SimulationWeighsTheDefendersByTheCastleFactorAndAppliesLosses) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CWorldArmy* a = Army(c1, 101, 900, Centre(3, 1), 60);
  CWorldArmy* d = Army(m_pCastle3, 201, 800, Centre(4, 1), 60);
  const int32_t nA = a->m_nID, nD = d->m_nID;  // the loser may be gone afterwards
  CWorldArmyList att, def;
  att.Add(a);
  def.Add(d);
  m_pMode->m_turn.m_bAutoPlay = true;
  const bool bWon = m_pMode->m_turn.Engagements().HandleEngagement(att, def, a, true, true, 3, 201, -1, 1.5);
  const CCampaignEngagements::SEngagementRecord& r = m_pMode->m_turn.Engagements().m_lastEngagement;
  ASSERT_TRUE(r.bFought);
  EXPECT_EQ(bWon, r.bAttackersWon);
  EXPECT_DOUBLE_EQ(r.dEffA, 0.25 + 0.75 * 60 / 100.0);
  EXPECT_DOUBLE_EQ(r.dEffE, 0.25 + 0.75 * 60 / 100.0 * 1.5);
  EXPECT_EQ(r.nReportKind, bWon ? 10105 : 10107);
  // Each side lost soldiers in proportion to its strength lost, and the friendship fell.
  EXPECT_GT(r.killed.at(nA) + r.killed.at(nD), 0);
  EXPECT_LE(m_pN1->GetFriendship(m_pN2), 50);
}

TEST_F(EngagementTest, SidesWithoutCommandersFightNoBattle) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  // Armies without persons cannot appoint a commander.
  CWorldArmy* a = Army(c1, 101, 500, Centre(3, 1));
  CWorldArmy* d = Army(m_pCastle3, 201, 500, Centre(4, 1));
  a->m_listPersons.m_lstPersons.clear();
  a->m_nCommanderID = -1;
  d->m_listPersons.m_lstPersons.clear();
  d->m_nCommanderID = -1;
  CWorldArmyList att, def;
  att.Add(a);
  def.Add(d);
  EXPECT_FALSE(m_pMode->m_turn.Engagements().HandleEngagement(att, def, a, true, false, -1, 0, -1, 1.0));
  EXPECT_FALSE(m_pMode->m_turn.Engagements().m_lastEngagement.bFought);
  EXPECT_TRUE(m_pMode->m_turn.Engagements().m_lastEngagement.killed.empty());
  EXPECT_TRUE(Exists(a) && Exists(d));
  EXPECT_EQ(m_pMode->m_turn.Engagements().m_lastEngagement.nReportKind, 10108);
  // A side with a commander and no soldiers loses no share of nothing (no division by zero).
  CWorldArmy* e = Army(m_pCastle3, 202, 0, Centre(5, 1));
  CWorldArmy* f = Army(c1, 102, 600, Centre(5, 2));
  CWorldArmyList att2, def2;
  att2.Add(f);
  def2.Add(e);
  m_pMode->m_turn.m_bAutoPlay = true;
  m_pMode->m_turn.Engagements().HandleEngagement(att2, def2, f, true, false, -1, 0, -1, 1.0);
  EXPECT_TRUE(m_pMode->m_turn.Engagements().m_lastEngagement.bFought);
  EXPECT_EQ(m_pMode->m_turn.Engagements().m_lastEngagement.nStartE, 0);
}

TEST_F(EngagementTest, BeatenArmiesRetreatFrom480SoldiersAndBreakUpBelow) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  struct Case {
    int nTroops;
    bool bKept;
  };
  for (const Case& k : {Case{479, false}, Case{480, true}}) {
    SCOPED_TRACE(k.nTroops);
    CWorldArmy* w = Army(m_pCastle3, 300 + k.nTroops, 900, Centre(7, 1));
    CWorldArmy* l = Army(c1, 400 + k.nTroops, k.nTroops, Centre(2, 2));
    l->m_dMovePointsPerTurn = 100.0;
    CWorldArmyList att, def;
    att.Add(l);
    def.Add(w);
    m_pMode->m_turn.Engagements().ApplyEngagementOutcome(att, def, false);
    EXPECT_TRUE(Exists(w));
    ASSERT_EQ(Exists(l), k.bKept);
    if (k.bKept) {
      // The retreat costs a fifth of the soldiers.
      EXPECT_EQ(l->GetTroops(-1), 384);
      l->Disband(0.0, false, 0, false);
    }
    w->Disband(0.0, false, 0, false);  // the next case starts without them
  }
}

TEST_F(EngagementTest, AnArmyWithNowhereToGoBreaksUp) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  // The only cell it reaches lies next to the enemy's castle.
  CWorldArmy* l = Army(c1, 101, 2000, m_pCastle3->m_ptPosition);
  l->m_dMovePointsPerTurn = 0.0;
  m_pMode->m_turn.Engagements().RetreatArmy(l);
  EXPECT_FALSE(Exists(l));
}

TEST_F(EngagementTest, ARetreatEndsNearNoCastleButItsOwnOrAnAllys) {
  // The army cannot move: it stays on the spot beside castle 3, or breaks up when that castle
  // gives it no shelter.
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  struct Case {
    bool bAtWar, bAllied;
    bool bKept;
  } cases[] = {{true, false, false}, {false, false, false}, {false, true, true}};
  int32_t nGeneral = 170;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bAtWar << k.bAllied);
    for (CNation* n : {m_pN1, m_pN2}) {
      n->m_setAtWar.Erase(n == m_pN1 ? 2 : 1);
      n->m_setMilitaryTreaties.Erase(n == m_pN1 ? 2 : 1);
      if (k.bAtWar) n->m_setAtWar.Insert(n == m_pN1 ? 2 : 1);
      if (k.bAllied) n->m_setMilitaryTreaties.Insert(n == m_pN1 ? 2 : 1);
    }
    CWorldArmy* l = Army(c1, nGeneral++, 2000, m_pCastle3->m_ptPosition);
    l->m_dMovePointsPerTurn = 0.0;
    m_pMode->m_turn.Engagements().RetreatArmy(l);
    ASSERT_EQ(Exists(l), k.bKept);
    if (k.bKept) l->Disband(0.0, false, 0, false);
  }
}

TEST_F(EngagementTest, HandOverFillsTheBattleRecordWithFirstAndLastArmies) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CWorldArmy* a1 = Army(c1, 101, 900, Centre(3, 1));
  CWorldArmy* a2 = Army(c1, 102, 700, Centre(3, 1));
  CWorldArmy* d1 = Army(m_pCastle3, 201, 900, Centre(4, 1));
  CWorldArmy* d2 = Army(m_pCastle3, 202, 800, Centre(4, 1));
  CWorldArmy* d3 = Army(m_pCastle3, 203, 700, Centre(4, 1));
  CWorldArmyList att, def;
  att.Add(a1);
  att.Add(a2);
  def.Add(d1);
  def.Add(d2);
  def.Add(d3);
  m_pMode->m_bModeChangeAllowed = true;
  EXPECT_FALSE(m_pMode->m_turn.Engagements().HandleEngagement(att, def, a1, false, false, -1, 0, -1, 1.0));
  ASSERT_NE(m_pMode->m_pInterModeData, nullptr);
  EXPECT_EQ(m_pMode->m_pInterModeData->m_nNextMode, MODE_TCTC);
  auto* pInfo = dynamic_cast<CTctcInfo*>(m_pMode->m_pInterModeData->m_pData);
  ASSERT_NE(pInfo, nullptr);
  EXPECT_EQ(pInfo->m_nNumArmies, 4);
  EXPECT_EQ(pInfo->m_nLordIDs[0], 101);
  EXPECT_EQ(pInfo->m_nLordIDs[1], 201);
  EXPECT_EQ(pInfo->m_nLordIDs[2], 102);
  EXPECT_EQ(pInfo->m_nLordIDs[3], 203);  // the middle defender stays on the map
  EXPECT_TRUE(pInfo->m_nStartDirections[1] == 0 || pInfo->m_nStartDirections[1] == 4);
  EXPECT_EQ(pInfo->m_nStartDirections[0], 4 - pInfo->m_nStartDirections[1]);
  EXPECT_EQ(pInfo->m_PlayerSet.m_aPlayers[0].m_nControlType, 0);  // the player's army leads
  EXPECT_EQ(pInfo->m_PlayerSet.m_aPlayers[1].m_nRelations[0], 3);
  EXPECT_EQ(pInfo->m_pCampaignData, &m_small.m_campaign);
  // The screen let go of the campaign; the fixture keeps it.
  EXPECT_EQ(m_pMode->m_pCampaignData, nullptr);
}

// The battle the player commanded comes back from the after-battle screen: its outcome is
// applied as a simulated one's is, a siege is settled and the report waits in the queue.
TEST_F(EngagementTest, ACommandedBattleIsSettledWhenTheMapComesBack) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  m_small.AddCastle(4, m_pN2)->m_ptPosition = Centre(9, 3);  // nation 2 outlives castle 3
  m_small.m_campaign.LinkOwners();
  CHistoryRecord reign1, reign2;
  reign1.m_nNationID = 1;
  reign2.m_nNationID = 2;
  m_small.AddPerson(11, c1, PERSON_JOB_RULER)->m_listHistoryIDs.AddTail(&reign1);
  m_small.AddPerson(12, m_pCastle3, PERSON_JOB_RULER)->m_listHistoryIDs.AddTail(&reign2);
  struct Case {
    const char* name;
    bool bAtCastle, bPlayerEngages, bPlayerWon;
    int nOwnAfter, nEnemyAfter;  // soldiers the battle left (900 each before)
    bool bOwnKept, bEnemyKept;
    int nOwnTroopsNow;  // after a retreat a fifth fewer
    int32_t nCastleOwner;
  };
  const Case cases[] = {
      {"the enemy engaged in the field and lost below 480", false, false, true, 700, 479, true, false, 700, 2},
      {"the player engaged in the field and lost with 480", false, true, false, 480, 800, true, true, 384, 2},
      {"the player's attack on castle 3 failed", true, true, false, 300, 800, false, true, 0, 2},
      {"the player's attack on castle 3 won", true, true, true, 600, 200, true, false, 600, 1},
  };
  int nArmy = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const CHistoryRecord before1 = reign1, before2 = reign2;
    while (CDDDialog* pOld = m_pMode->m_pendingDialogs.PopFront()) delete pOld;
    const CPoint2i ptOwn = k.bAtCastle ? m_pCastle3->m_ptPosition + CPoint2i(-20, 0) : Centre(2, 2);
    const CPoint2i ptEnemy = k.bAtCastle ? m_pCastle3->m_ptPosition + CPoint2i(10, 0) : Centre(7, 1);
    CWorldArmy* own = Army(c1, 100 + nArmy, 900, ptOwn);
    own->m_nID = 7000 + nArmy++;
    CWorldArmy* enemy = Army(m_pCastle3, 100 + nArmy, 900, ptEnemy);
    enemy->m_nID = 7000 + nArmy++;
    own->m_dMovePointsPerTurn = enemy->m_dMovePointsPerTurn = 100.0;
    // What the after-battle screen hands back.
    auto* o = new CWorldBattleOutcome;
    delete m_pMode->m_worldinfo.m_pBattleOutcome;
    m_pMode->m_worldinfo.m_pBattleOutcome = o;
    o->m_bWon = k.bPlayerWon ? 1 : 0;
    o->m_nLordID = own->m_nCommanderID;
    o->m_listOwnSideLords.AddTail(own->m_nCommanderID);
    o->m_listEnemySideLords.AddTail(enemy->m_nCommanderID);
    for (CWorldArmy* a : {own, enemy}) {
      o->m_mapIDsA.SetAt(static_cast<uint32_t>(a->m_nID), static_cast<uint32_t>(a->GetStrength(true, true)));
      o->m_mapIDsB.SetAt(static_cast<uint32_t>(a->m_nID), 900);
    }
    o->m_anEngagement[OUTCOME_ENGAGEMENT_A] = k.bAtCastle ? 1 : 0;
    o->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE] = k.bAtCastle ? 3 : -1;
    o->m_nEngagementC = k.bPlayerEngages ? own->m_nID : enemy->m_nID;
    // A failed siege leaves no attacker; the castle's defender is killed when the castle falls.
    if (k.nOwnAfter == 300) o->m_listResultIDsA.AddTail(own->m_nCommanderID);
    const int32_t nEnemyGeneral = enemy->m_nCommanderID;
    if (k.nCastleOwner == 1) o->m_listResultIDsA.AddTail(nEnemyGeneral);
    own->m_listPersons.m_lstPersons.front()->m_nTroopCount = k.nOwnAfter;
    enemy->m_listPersons.m_lstPersons.front()->m_nTroopCount = k.nEnemyAfter;
    const int32_t nOwnID = own->m_nID;

    m_pMode->ApplyBattleOutcome();

    const CCampaignEngagements::SEngagementRecord& r = m_pMode->m_turn.Engagements().m_lastEngagement;
    EXPECT_EQ(r.bAttackersWon, k.bPlayerEngages == k.bPlayerWon);
    EXPECT_EQ(r.killed.at(nOwnID), 900 - k.nOwnAfter);
    ASSERT_EQ(Exists(own), k.bOwnKept);
    ASSERT_EQ(Exists(enemy), k.bEnemyKept);
    if (k.bOwnKept) {
      EXPECT_EQ(own->GetTroops(-1), k.nOwnTroopsNow);
    }
    EXPECT_EQ(m_pCastle3->GetNationID(), k.nCastleOwner);
    // The report, from the player's side, keeps the armies still on the map.
    ASSERT_EQ(m_pMode->m_pendingDialogs.GetCount(), 1);
    auto* pReport = dynamic_cast<CDDDlgBattleReportIrda*>(m_pMode->m_pendingDialogs.GetFirst());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->m_bVictory, k.bPlayerWon);
    EXPECT_EQ(pReport->m_nEngagementCastleID, k.bAtCastle ? 3 : -1);
    EXPECT_EQ(pReport->m_listArmies.Contains(own), k.bOwnKept);
    EXPECT_EQ(pReport->m_listEnemyArmies.Contains(enemy), k.bEnemyKept);
    // Each nation's reign counts the battle; a siege also counts for the castle.
    const int nWon = HISTORY_BATTLES_WON, nLost = HISTORY_BATTLES_LOST;
    EXPECT_EQ(reign1.m_anFigures[k.bPlayerWon ? nWon : nLost], before1.m_anFigures[k.bPlayerWon ? nWon : nLost] + 1);
    EXPECT_EQ(reign2.m_anFigures[k.bPlayerWon ? nLost : nWon], before2.m_anFigures[k.bPlayerWon ? nLost : nWon] + 1);
    const int nRow = 3 - 1;
    if (!k.bAtCastle) {
      EXPECT_EQ(reign1.m_aanTable[nRow][CCampaignEngagements::kSiegeHeld], before1.m_aanTable[nRow][CCampaignEngagements::kSiegeHeld]);
    } else if (k.bPlayerWon) {
      EXPECT_EQ(reign1.m_aanTable[nRow][CCampaignEngagements::kSiegeCaptured], 1);
      EXPECT_EQ(reign2.m_aanTable[nRow][CCampaignEngagements::kSiegeLost], 1);
      EXPECT_EQ(m_small.m_campaign.m_personList.FindById(nEnemyGeneral), nullptr);  // killed
    } else {
      // A failed attack counts for both, though the attacking army is gone.
      EXPECT_EQ(reign1.m_aanTable[nRow][CCampaignEngagements::kSiegeHeld], 1);
      EXPECT_EQ(reign2.m_aanTable[nRow][CCampaignEngagements::kSiegeHeld], 1);
    }
    for (CWorldArmy* a : {own, enemy}) {
      if (Exists(a)) a->Disband(0.0, false, 0, false);  // the next case starts without them
    }
  }
  for (CPerson* p : m_small.m_campaign.m_personList.m_lstPersons)
    if (p) p->m_listHistoryIDs.m_lstRecords.clear();
}

// A land army that stops within 45 pixels of a castle of a nation at war attacks it, unless it
// stands at sea; a castle farther away or of a nation at peace is passed by.
TEST_F(EngagementTest, AMovingArmyAttacksAHostileCastleInReachButNotFromTheSea) {
  CCampaignData& c = m_small.m_campaign;
  c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
  CCastle* c1 = c.m_castleList.FindByID(1);
  struct Case {
    int nDistance, nCellType;
    bool bAtWar, bEngaged;
  };
  // The last case takes the castle and ends its nation.
  const Case cases[] = {{46, 0, true, false},
                        {45, 0, false, false},
                        {45, INFLUENCE_FIRST_COAST_TYPE, true, false},
                        {45, 0, true, true}};
  int32_t nGeneral = 110;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.nDistance << " " << k.nCellType << " " << k.bAtWar);
    const CPoint2i at = m_pCastle3->m_ptPosition + CPoint2i(-k.nDistance, 0);
    c.m_influenceMap.SetCellType(c.m_landPathMap.PointToCell(at), k.nCellType);
    if (k.bAtWar) m_pN1->m_setAtWar.Insert(2);
    else m_pN1->m_setAtWar.Erase(2);
    CWorldArmy* a = Army(c1, nGeneral++, 900, at);
    EXPECT_EQ(m_pMode->m_turn.Moves().CheckArmyReachedCastle(a), k.bEngaged);
    EXPECT_EQ(m_pCastle3->GetNationID(), k.bEngaged ? 1 : 2);
  }
}

TEST_F(EngagementTest, CastleSiegesByDistanceAndDefence) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  // Farther than 45: nothing happens.
  CWorldArmy* far = Army(c1, 101, 900, m_pCastle3->m_ptPosition + CPoint2i(-46, 0));
  {
    // The start is a call trace, below the details; the far army's end is always told.
    ScopedLogFile log(LOG_TRACE + 1);
    EXPECT_FALSE(m_pMode->m_turn.Engagements().HandleCastleEngagement(far, m_pCastle3));
    const std::string text = log.Text();
    EXPECT_EQ(text.find("HandleCastleEngagement - start"), std::string::npos) << text;
    EXPECT_NE(text.find("HandleCastleEngagement - end4"), std::string::npos) << text;
  }
  EXPECT_EQ(m_pCastle3->m_pNation, m_pN2);
  // An undefended castle that raises nobody falls at once, without siege counts.
  CWorldArmy* near = Army(c1, 102, 900, m_pCastle3->m_ptPosition + CPoint2i(-45, 0));
  EXPECT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(near, m_pCastle3));
  EXPECT_EQ(m_pCastle3->m_pNation, m_pN1);
  EXPECT_EQ(m_pMode->m_turn.m_nEngagementCount, 0);
}

TEST_F(EngagementTest, ACastlesDefenceShareWeighsItsDefendersInASiege) {
  // Castles that cannot raise a sortie, each held by a field army of nation 2 beside it; the
  // commanders on both sides lead with 60. The siege is simulated at once (the computer plays
  // every clan), or after the player chose not to command it.
  struct Case {
    double dShare;
    bool bAsked;
    double dFactor;
  } cases[] = {{0.5, false, 1.5}, {0.0, false, 1.0}, {1.0, false, 2.0}, {0.5, true, 1.5}};
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  int32_t nGeneral = 130;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dShare << (k.bAsked ? " asked" : ""));
    CCastle* pCastle = m_small.AddCastle(40 + nGeneral, m_pN2);
    pCastle->m_ptPosition = Centre(5, 3);
    pCastle->m_adPolicyWeight[1] = k.dShare;
    Army(pCastle, nGeneral++, 800, pCastle->m_ptPosition + CPoint2i(10, 0), 60);
    CWorldArmy* a = Army(c1, nGeneral++, 900, pCastle->m_ptPosition + CPoint2i(-20, 0), 60);
    m_pMode->m_turn.Engagements().m_lastEngagement = {};
    m_pMode->m_turn.m_bAutoPlay = !k.bAsked;
    ASSERT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(a, pCastle));
    if (k.bAsked) {
      auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttleIrda*>(m_pMode->m_pendingDialogs.m_lstDialogs.back());
      ASSERT_NE(pPrompt, nullptr);
      m_pMode->m_pendingDialogs.m_lstDialogs.pop_back();
      pPrompt->m_bYes = false;
      m_pMode->HandleDialogClosing(pPrompt);
      delete pPrompt;
    }
    const CCampaignEngagements::SEngagementRecord& r = m_pMode->m_turn.Engagements().m_lastEngagement;
    ASSERT_TRUE(r.bFought);
    EXPECT_DOUBLE_EQ(r.dEffA, 0.25 + 0.75 * 60 / 100.0);
    EXPECT_DOUBLE_EQ(r.dEffE, 0.25 + 0.75 * 60 / 100.0 * k.dFactor);
    while (CDDDialog* pOld = m_pMode->m_pendingDialogs.PopFront()) delete pOld;
  }
}

// The castle cannot raise a sortie (nobody lives there), so it falls at once and keeps 95% of
// what it held when the siege began.
TEST_F(EngagementTest, ANationWithStoresNeverDefendsACastleWithLessThan1000) {
  struct Case {
    int nHeavy, nLight;
    bool bStores;
    int nHeavyAfter, nLightAfter;
  } cases[] = {
      {0, 0, true, 0, 950},        // raised to 1000 recruits
      {300, 200, true, 285, 665},  // the missing 500 come as recruits
      {800, 400, true, 760, 380},  // 1200 already: nothing added
      {0, 0, false, 0, 0},
  };
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  int32_t nGeneral = 110;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.nHeavy << "+" << k.nLight << (k.bStores ? " with stores" : ""));
    // Each case takes a fresh castle of nation 2 beside its capital.
    CCastle* pCastle = m_small.AddCastle(40 + nGeneral, m_pN2);
    pCastle->m_ptPosition = Centre(5, 3);
    pCastle->m_resource.m_nHeavyInfantry = k.nHeavy;
    pCastle->m_resource.m_nLightInfantry = k.nLight;
    m_pN2->m_nAbilityFlags = k.bStores ? NATION_ABILITY_STORES : 0;
    CWorldArmy* a = Army(c1, nGeneral++, 900, pCastle->m_ptPosition + CPoint2i(-20, 0));
    ASSERT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(a, pCastle));
    EXPECT_EQ(pCastle->m_pNation, m_pN1);
    EXPECT_EQ(pCastle->m_resource.m_nHeavyInfantry, k.nHeavyAfter);
    EXPECT_EQ(pCastle->m_resource.m_nLightInfantry, k.nLightAfter);
  }
}

TEST_F(EngagementTest, APlunderingConquerorTakesTheRecruitsAndLeavesAQuarterOfTheTroops) {
  struct Case {
    bool bPlunder;
    int nHeavyAfter, nLightAfter;
  } cases[] = {{true, 100, 0}, {false, 380, 475}};
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  int32_t nGeneral = 120;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bPlunder ? "plundering" : "not plundering");
    CCastle* pCastle = m_small.AddCastle(40 + nGeneral, m_pN2);
    pCastle->m_ptPosition = Centre(5, 3);
    pCastle->m_resource.m_nHeavyInfantry = 400;
    pCastle->m_resource.m_nLightInfantry = 500;
    m_pN1->m_nAbilityFlags = k.bPlunder ? NATION_ABILITY_PLUNDER : 0;
    // Two generals with room for recruits.
    CWorldArmy* a = Army(c1, nGeneral++, 10, pCastle->m_ptPosition + CPoint2i(-20, 0));
    CPerson* pSecond = m_small.AddPerson(nGeneral++, c1);
    pSecond->m_nTroopCount = 5;
    pSecond->m_nTroopType = 0;
    a->m_listPersons.AddTail(pSecond);
    const int nBefore = a->GetTroops(-1);
    ASSERT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(a, pCastle));
    EXPECT_EQ(pCastle->m_pNation, m_pN1);
    EXPECT_EQ(pCastle->m_resource.m_nHeavyInfantry, k.nHeavyAfter);
    EXPECT_EQ(pCastle->m_resource.m_nLightInfantry, k.nLightAfter);
    if (k.bPlunder) {
      EXPECT_GT(a->GetTroops(-1), nBefore);
      EXPECT_LE(a->GetTroops(-1), nBefore + 500);
    } else {
      EXPECT_EQ(a->GetTroops(-1), nBefore);
    }
  }
}

// A castle nation 2 (a computer nation) has taken, with a governor and a general in it.
TEST_F(EngagementTest, AComputerConquerorTreatsTheCastlesPersonsByItsRulersHarshness) {
  struct Case {
    ECapturedPersonnelFate eFate;
    bool bGovernorStays, bGeneralStays;
    int nGovernorLoss, nGeneralLoss;
  } cases[] = {
      {CAPTURED_REMOVE_ALL, false, false, 0, 0},
      {CAPTURED_REMOVE_OFFICIALS, false, true, 0, 25},
      {CAPTURED_DISMISS_OFFICIALS, true, true, 10, 5},
  };
  int32_t nID = 300;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "fate " << k.eFate);
    CCastle* pCastle = m_small.AddCastle(nID, m_pN2);
    CPerson* pGovernor = m_small.AddPerson(nID + 1, pCastle, PERSON_JOB_GOVERNOR);
    pCastle->m_pGovernor = pGovernor;
    CPerson* pGeneral = m_small.AddPerson(nID + 2, pCastle, PERSON_JOB_GENERAL);
    pGovernor->m_nSatisfaction = pGeneral->m_nSatisfaction = 60;
    m_pMode->TreatCapturedPersonnel(pCastle, k.eFate);
    CPersonList& list = m_small.m_campaign.m_personList;
    CPerson* pGovernorNow = list.FindById(nID + 1);
    CPerson* pGeneralNow = list.FindById(nID + 2);
    EXPECT_EQ(pGovernorNow != nullptr, k.bGovernorStays);
    EXPECT_EQ(pGeneralNow != nullptr, k.bGeneralStays);
    EXPECT_EQ(pCastle->m_personList.GetCount(), int(k.bGovernorStays) + int(k.bGeneralStays));
    if (pGovernorNow) {
      EXPECT_EQ(pGovernorNow->m_nSatisfaction, 60 - k.nGovernorLoss);
      EXPECT_EQ(pGovernorNow->m_dwJobFlag, PERSON_JOB_GENERAL);  // dismissed
      EXPECT_EQ(pCastle->m_pGovernor, nullptr);
    }
    if (pGeneralNow) {
      EXPECT_EQ(pGeneralNow->m_nSatisfaction, 60 - k.nGeneralLoss);
    }
    nID += 10;
  }
  // Inside a conquest: a harsh ruler of nation 2 leaves nobody in the player's castle 2.
  CPerson* pRuler = m_small.AddPerson(399, m_pCastle3, PERSON_JOB_RULER);
  pRuler->m_nBoldness = pRuler->m_nAmbition = 99;
  pRuler->m_nCharisma = 1;
  m_pN2->SetRuler(pRuler, false);
  CCastle* c2 = m_small.m_campaign.m_castleList.FindByID(2);
  m_small.AddPerson(398, c2, PERSON_JOB_GENERAL)->m_bHistorical = true;  // kept by the hand-over's draws or not
  m_pMode->ChangeCityClan(c2, 2, true, false, nullptr);
  EXPECT_EQ(c2->m_pNation, m_pN2);
  EXPECT_EQ(c2->m_personList.GetCount(), 0);
}

TEST_F(EngagementTest, AHarshRulerChoosesAHarsherFateForTheCapturedPersonnel) {
  struct Case {
    int nBoldness, nAmbition, nCharisma;
    ECapturedPersonnelFate eFate;
  } cases[] = {
      {70, 70, 0, CAPTURED_REMOVE_ALL},         // exactly 0.8
      {70, 69, 0, CAPTURED_REMOVE_OFFICIALS},   // just below 0.8
      {55, 55, 0, CAPTURED_REMOVE_OFFICIALS},   // exactly 0.7
      {55, 54, 0, CAPTURED_DISMISS_OFFICIALS},  // just below 0.7
      {1, 1, 99, CAPTURED_DISMISS_OFFICIALS},
  };
  EXPECT_EQ(m_pN2->ChooseCapturedPersonnelFate(), CAPTURED_DISMISS_OFFICIALS);  // no ruler
  CPerson* pRuler = m_small.AddPerson(250, m_pCastle3, PERSON_JOB_RULER);
  m_pN2->SetRuler(pRuler, false);
  for (const Case& k : cases) {
    pRuler->m_nBoldness = k.nBoldness;
    pRuler->m_nAmbition = k.nAmbition;
    pRuler->m_nCharisma = k.nCharisma;
    EXPECT_EQ(m_pN2->ChooseCapturedPersonnelFate(), k.eFate) << k.nBoldness << " " << k.nAmbition << " " << k.nCharisma;
  }
}

TEST_F(EngagementTest, ConquestOfALastCastleEndsTheNationWithANotice) {
  m_pMode->ChangeCityClan(m_pCastle3, 1, true, false, nullptr);
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(2), nullptr);
  EXPECT_TRUE(m_pMode->m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_NATION_CONQUERED);
  EXPECT_TRUE(Noticed("WRLD_NATIONELIM_MSG_MILITARY"));
  // Outside auto-play the notice waits in the queue.
  EXPECT_EQ(m_pMode->m_pendingDialogs.GetCount(), 1);
}

TEST_F(EngagementTest, AConquestWhileTheCampaignEndsQueuesNothing) {
  m_pMode->m_bCampaignOver = true;
  m_pMode->ChangeCityClan(m_pCastle3, 1, true, false, nullptr);
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(2), nullptr);
  EXPECT_EQ(m_pCastle3->m_pNation, m_pN1);
  EXPECT_EQ(m_pMode->m_pendingDialogs.GetCount(), 0);
}

TEST_F(EngagementTest, APeacefulChangeTellsOfAMovedCapitalOnly) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CCastle* c2 = m_small.m_campaign.m_castleList.FindByID(2);
  m_pMode->ChangeCityClan(c2, 2, false, false, nullptr);
  EXPECT_NE(m_small.m_campaign.m_nationList.GetNationByID(1), nullptr);
  EXPECT_FALSE(Noticed("NATIONELIM"));
  EXPECT_FALSE(Noticed("capital moved"));
  EXPECT_EQ(m_pMode->m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE, 0u);
  (void)c1;
}

TEST_F(EngagementTest, AChangeThatEndsNoNationLeavesTheAlertsAsItFoundThem) {
  // Nation 1 keeps its capital: neither change ends it, so neither raises an alert of a nation's
  // end, and the alerts raised before for other nations stay up.
  struct Case {
    int32_t nCastle;
    bool bMilitary;
    uint32_t dwBefore;
  } cases[] = {{2, false, 0u},
               {38, true, CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE | CDDModeWrld::WRLD_ALERT_NATION_CONQUERED}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nCastle);
    m_pMode->m_dwAlertFlags = k.dwBefore;
    m_pMode->ChangeCityClan(m_small.m_campaign.m_castleList.FindByID(k.nCastle), 2, k.bMilitary, false, nullptr);
    EXPECT_EQ(m_small.m_campaign.m_castleList.FindByID(k.nCastle)->m_pNation, m_pN2);
    EXPECT_EQ(m_pMode->m_dwAlertFlags, k.dwBefore);
  }
}

TEST_F(EngagementTest, AnnexingAThreeCastleNationChangesThreeCastlesAndEndsItOnce) {
  CNation* n3 = m_small.AddNation(3);
  n3->m_nColourID = 3;
  for (int32_t id : {4, 5, 6}) m_small.AddCastle(id, n3)->m_ptPosition = Centre(id - 3, 2);
  n3->m_nCapitalID = 4;
  m_small.m_campaign.LinkOwners();
  m_pMode->ProcessNationAnnexation(m_pN2, n3);
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(3), nullptr);
  EXPECT_EQ(m_pMode->m_turn.m_nClanChangeCount, 3);
  for (int32_t id : {4, 5, 6}) EXPECT_EQ(m_small.m_campaign.m_castleList.FindByID(id)->m_pNation, m_pN2);
  EXPECT_FALSE(Noticed("capital moved"));
  EXPECT_EQ(std::count_if(m_pMode->m_turn.m_notices.begin(), m_pMode->m_turn.m_notices.end(),
                          [](const std::string& s) { return s.find("NATIONELIM") != std::string::npos; }),
            1);
}

TEST_F(EngagementTest, CallbacksNoticeOnlyWhatMatters) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CPerson* minor = m_small.AddPerson(501, c1);
  minor->m_nBirthYear = m_small.m_campaign.m_date.m_nYear - 5;
  minor->m_nLeadership = 95;
  CPerson* foreign = m_small.AddPerson(502, m_pCastle3);
  foreign->m_nLeadership = 95;
  m_pMode->OnPersonDied(foreign, 0);
  EXPECT_TRUE(m_pMode->m_turn.m_notices.empty());
  m_pMode->OnPersonDied(minor, 7);
  EXPECT_TRUE(m_pMode->m_turn.m_notices.empty());
  m_pMode->OnPersonDied(foreign, 7);
  EXPECT_TRUE(Noticed("person died: 502"));
  m_pMode->m_turn.m_bAutoPlay = true;
  m_pMode->OnPersonCameOfAge(minor);
  EXPECT_FALSE(Noticed("came of age"));
  // A ruler's death sets the value of every living person of his nation to its lowest; the other
  // nation's persons keep theirs.
  CPerson* ruler = m_small.AddPerson(503, m_pCastle3, PERSON_JOB_RULER);
  minor->m_nSpareValueF = 50;
  foreign->m_nSpareValueF = 50;
  m_pMode->OnPersonDied(ruler, 7);
  EXPECT_TRUE(Noticed("ruler died: 503"));
  EXPECT_EQ(foreign->m_nSpareValueF, 1);
  EXPECT_EQ(minor->m_nSpareValueF, 50);
}

TEST_F(EngagementTest, TheOldVelmarLordsDeathInTelethServiceIsAskedAboutOnceWhileVelmarWarsOnTeleth) {
  CCampaignData& c = m_small.m_campaign;
  CNation* pTeleth = m_small.AddNation(11);
  CNation* pVelmar = m_small.AddNation(12);
  CCastle* k = m_small.AddCastle(11, pTeleth);
  CPerson* lord = m_small.AddPerson(312, k);
  CPerson* other = m_small.AddPerson(313, k);
  c.LinkOwners();
  const int32_t nQuestion = CDDModeWrld::EventTextIndex("LOCALTEXT_Irda_EVENTS_VELMAR_QUESTION_SICKNESS_RETURN_TO_CAPITAL");
  auto asked = [&] {
    int n = 0;
    for (const CDDDialog* d : m_pMode->m_pendingDialogs.m_lstDialogs)
      if (const auto* q = dynamic_cast<const CDDDlgConfirm*>(d); q && q->m_nID == nQuestion && !q->m_bOwnerFlag) ++n;
    return n;
  };
  struct Case {
    const char* pszWhat;
    CPerson* pDead;
    int nCause;
    bool bAtWar;
    bool bAskedBefore;
    bool bAutoPlay;
    bool bMarked;
    bool bAsked;
  };
  for (const Case& t : {Case{"another person", other, 7, true, false, false, false, false},
                        Case{"a death without cause", lord, 0, true, false, false, false, false},
                        Case{"at peace", lord, 7, false, false, false, false, false},
                        Case{"asked before", lord, 7, true, true, false, true, false},
                        Case{"under auto-play", lord, 7, true, false, true, true, false},
                        Case{"at war", lord, 7, true, false, false, true, true}}) {
    SCOPED_TRACE(t.pszWhat);
    while (CDDDialog* pOld = m_pMode->m_pendingDialogs.PopFront()) delete pOld;
    pVelmar->m_setAtWar.RemoveAll();
    if (t.bAtWar) pVelmar->m_setAtWar.Insert(11);
    c.m_bMarkerB = t.bAskedBefore ? WRLD_MARK_RULER_DEATH_ASKED : 0;
    m_pMode->m_turn.m_bAutoPlay = t.bAutoPlay;
    m_pMode->OnPersonDied(t.pDead, t.nCause);
    EXPECT_EQ((c.m_bMarkerB & WRLD_MARK_RULER_DEATH_ASKED) != 0, t.bMarked);
    EXPECT_EQ(asked(), t.bAsked ? 1 : 0);
  }
  // The mark is saved with the campaign.
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("marked.ste", "wb"));
    ASSERT_TRUE(c.Write(fs));
  }
  CCampaignData loaded(0);
  CFileStream fs;
  ASSERT_TRUE(fs.Open("marked.ste", "rb"));
  ASSERT_TRUE(loaded.Read(fs));
  EXPECT_TRUE(loaded.m_bMarkerB & WRLD_MARK_RULER_DEATH_ASKED);
  while (CDDDialog* pOld = m_pMode->m_pendingDialogs.PopFront()) delete pOld;
}

TEST_F(EngagementTest, ThePlayersEngagementsQueueTheReportAndTheQuestion) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CWorldArmy* a = Army(c1, 101, 900, Centre(3, 1), 60);
  CWorldArmy* d = Army(m_pCastle3, 201, 2000, Centre(4, 1), 60);
  CWorldArmyList att, def;
  att.Add(a);
  def.Add(d);
  const bool bWon = m_pMode->m_turn.Engagements().HandleEngagement(att, def, a, true, false, -1, 0, -1, 1.0);
  ASSERT_EQ(m_pMode->m_pendingDialogs.GetCount(), 1);
  auto* pReport = dynamic_cast<CDDDlgBattleReportIrda*>(m_pMode->m_pendingDialogs.GetFirst());
  ASSERT_NE(pReport, nullptr);
  EXPECT_EQ(pReport->m_bVictory, bWon);  // from the attacking player's view
  EXPECT_EQ(pReport->m_nEngagementCastleID, -1);
  // The report keeps only armies the outcome left in the campaign.
  for (const CWorldArmy* p : pReport->m_listArmies.m_lstArmies) EXPECT_TRUE(Exists(p));
  for (const CWorldArmy* p : pReport->m_listEnemyArmies.m_lstArmies) EXPECT_TRUE(Exists(p));
  // A defended castle of the enemy: the player is asked whether to command the battle.
  CWorldArmy* b = Army(c1, 102, 900, m_pCastle3->m_ptPosition + CPoint2i(-20, 0));
  CWorldArmy* g = Army(m_pCastle3, 202, 900, m_pCastle3->m_ptPosition + CPoint2i(10, 0));
  EXPECT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(b, m_pCastle3));
  EXPECT_TRUE(m_pMode->m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_ARMY_CONTACT);
  auto* pPrompt = dynamic_cast<CDDDlgWrldCommandBttleIrda*>(m_pMode->m_pendingDialogs.m_lstDialogs.back());
  ASSERT_NE(pPrompt, nullptr);
  EXPECT_EQ(pPrompt->m_anOwnerData[0], b->m_nID);
  EXPECT_EQ(pPrompt->m_pCastle, m_pCastle3);
  EXPECT_EQ(pPrompt->m_listSecondArmies.FindByID(g->m_nID), g);
  EXPECT_EQ(m_pCastle3->m_pNation, m_pN2);  // nothing decided yet
}

TEST_F(EngagementTest, ContactIsMadeByTheEnemiesWarsAndASallyByTheArmysOwn) {
  // Nation 1's army meets a small army of nation 2 beside castle 3, which holds full stores and
  // generals in reserve. Nation 2's armies attack when nation 2 is at war with nation 1; the
  // castle sallies when nation 1 is at war with nation 2.
  m_pCastle3->m_pCampaignData = &m_small.m_campaign;
  CCastleResource& r = m_pCastle3->m_resource;
  r.m_nSuppliesCapacity = 6000;
  r.m_nHeavyInfantryCapacity = 500;
  r.m_nLightInfantryCapacity = 400;
  r.m_nArchersCapacity = 400;
  r.m_nRiflemenCapacity = 300;
  r.m_nCavalryCapacity = 200;
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  struct Case {
    bool bOneAtWar, bTwoAtWar;
    bool bContact, bSally;
  } cases[] = {{true, false, false, false}, {false, true, true, false}, {true, true, true, true}};
  int32_t nGeneral = 150;
  std::vector<int32_t> fieldIDs;  // nation 2's field armies (those of earlier cases stay)
  m_pMode->m_turn.m_bAutoPlay = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bOneAtWar << k.bTwoAtWar);
    r.m_nSupplies = 6000, r.m_nHeavyInfantry = 500, r.m_nLightInfantry = 400, r.m_nArchers = 400;
    r.m_nRiflemen = 300, r.m_nCavalry = 200;
    for (int n = 0; n < 2; ++n) {
      CPerson* g = m_small.AddPerson(nGeneral++, m_pCastle3);
      g->m_nTitle = 20;
      m_pCastle3->m_listReserveGenerals.AddTail(g);
    }
    m_pN1->m_setAtWar.Erase(2);
    m_pN2->m_setAtWar.Erase(1);
    if (k.bOneAtWar) m_pN1->m_setAtWar.Insert(2);
    if (k.bTwoAtWar) m_pN2->m_setAtWar.Insert(1);
    CWorldArmy* a = Army(c1, nGeneral++, 900, m_pCastle3->m_ptPosition + CPoint2i(-20, 0));
    CWorldArmy* d = Army(m_pCastle3, nGeneral++, 10, m_pCastle3->m_ptPosition + CPoint2i(-14, 0));
    fieldIDs.push_back(d->m_nID);
    m_pMode->m_turn.Engagements().m_lastEngagement = {};
    EXPECT_EQ(m_pMode->m_turn.Engagements().CheckArmyContact(a), k.bContact);
    if (!k.bContact) continue;
    ASSERT_TRUE(m_pMode->m_turn.Engagements().m_lastEngagement.bFought);
    ASSERT_FALSE(m_pMode->m_turn.Engagements().m_lastEngagement.defenderIDs.empty());
    // A sortie army outweighs the small field army and takes its place.
    const int32_t nDefender = m_pMode->m_turn.Engagements().m_lastEngagement.defenderIDs.front();
    EXPECT_EQ(std::find(fieldIDs.begin(), fieldIDs.end(), nDefender) == fieldIDs.end(), k.bSally);
  }
}

// A besieged castle with full stores and two generals raises two sortie armies; the defenders
// are cut to the strongest of them all, and every sortie army left out goes back into the castle.
TEST_F(EngagementTest, ACastleThatRaisesTwoSortiesFightsWithTheStrongestDefenderOnly) {
  m_pCastle3->m_pCampaignData = &m_small.m_campaign;
  CCastleResource& r = m_pCastle3->m_resource;
  r.m_nSuppliesCapacity = r.m_nSupplies = 60000;
  r.m_nHeavyInfantryCapacity = r.m_nHeavyInfantry = 7500;
  r.m_nLightInfantryCapacity = r.m_nLightInfantry = 6000;
  r.m_nArchersCapacity = r.m_nArchers = 6000;
  r.m_nRiflemenCapacity = r.m_nRiflemen = 4500;
  r.m_nCavalryCapacity = r.m_nCavalry = 3000;
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  m_pMode->m_turn.m_bAutoPlay = true;
  int32_t nGeneral = 170;
  std::vector<CPerson*> reserve;
  // A sortie army takes up to 24 generals: the second needs more.
  for (int n = 0; n < 30; ++n) {
    CPerson* g = m_small.AddPerson(nGeneral++, m_pCastle3);
    g->m_nTitle = 20;
    m_pCastle3->m_listReserveGenerals.AddTail(g);
    reserve.push_back(g);
  }
  // A field army of the castle's nation far stronger than any sortie stands at the gate.
  CWorldArmy* pField = Army(m_pCastle3, nGeneral++, 60000, m_pCastle3->m_ptPosition + CPoint2i(10, 0), 90);
  CWorldArmy* a = Army(c1, nGeneral++, 900, m_pCastle3->m_ptPosition + CPoint2i(-20, 0));
  {
    // The castle can raise two sortie armies.
    CWorldArmyList sorties;
    ASSERT_EQ(m_pMode->m_turn.Engagements().RaiseSortieArmies(m_pCastle3, sorties), 2);
    for (CWorldArmy* p : sorties.m_lstArmies) p->Disband(0.0, false, 9, false);
  }
  // What the castle holds with both sent home.
  const int nCastleTroops = m_pCastle3->GetResourceAmount(-2);
  std::set<int32_t> before;
  for (const CWorldArmy* p : m_small.m_campaign.m_worldArmyList.m_lstArmies) before.insert(p->m_nID);
  m_pMode->m_turn.Engagements().m_lastEngagement = {};
  ASSERT_TRUE(m_pMode->m_turn.Engagements().HandleCastleEngagement(a, m_pCastle3));
  const CCampaignEngagements::SEngagementRecord& rec = m_pMode->m_turn.Engagements().m_lastEngagement;
  ASSERT_TRUE(rec.bFought);
  EXPECT_EQ(rec.defenderIDs, std::vector<int32_t>{pField->m_nID});
  // Both sortie armies were raised and both went back: no army is left of them, their generals
  // wait in the castle again and its soldiers are home.
  for (const CWorldArmy* p : m_small.m_campaign.m_worldArmyList.m_lstArmies)
    EXPECT_TRUE(before.count(p->m_nID)) << "army " << p->m_nID << " stayed out";
  for (const CPerson* g : reserve) {
    EXPECT_EQ(g->m_nWorldArmyID, -1) << g->m_nID;
    EXPECT_TRUE(m_pCastle3->m_listReserveGenerals.Contains(g)) << g->m_nID;
  }
  EXPECT_EQ(m_pCastle3->GetResourceAmount(-2), nCastleTroops);
}

TEST_F(EngagementTest, WarriorMonksFallOnArmiesInIrdaWhileTheirNationIsAtWar) {
  // Castle 3 of nation 2 puts all its weight on defence: its monks sally whenever the draw lets
  // them, but they are few against the army, which holds its ground.
  m_pCastle3->m_pCampaignData = &m_small.m_campaign;
  m_pCastle3->m_resource.m_nPopulation = 300;
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  struct Case {
    EGameVariant eVariant;
    bool bAtWar, bAutoPlay;
    bool bAmbush;
  };
  const Case cases[] = {{EGameVariant::Irda, true, false, true},
                        {EGameVariant::Irda, true, true, true},
                        {EGameVariant::Ulvo, true, false, false},
                        {EGameVariant::Irda, false, false, false}};
  int32_t nGeneral = 160;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(k.eVariant) << k.bAtWar << k.bAutoPlay);
    SetVariant(k.eVariant);
    SeedRandomStream(0, 7);
    m_pN1->m_setAtWar.Erase(2);
    m_pN2->m_setAtWar.Erase(1);
    if (k.bAtWar) {
      m_pN1->m_setAtWar.Insert(2);
      m_pN2->m_setAtWar.Insert(1);
    }
    m_pMode->m_turn.m_bAutoPlay = k.bAutoPlay;
    for (double& w : m_pCastle3->m_adPolicyWeight) w = 0.0;
    m_pCastle3->m_adPolicyWeight[1] = 1.0;  // a sally lowers it
    delete m_pMode->m_pCurrentDialog;
    m_pMode->m_pCurrentDialog = nullptr;
    CWorldArmy* a = Army(c1, nGeneral++, 2000, m_pCastle3->m_ptPosition + CPoint2i(-20, 0));
    CPerson* pCommander = a->GetCommander();
    const CPoint2i ptBefore = a->m_ptLocation;
    m_pMode->m_turn.m_pMovingArmy = a;
    // No enemy army stands near: only the monks can make contact.
    EXPECT_EQ(m_pMode->m_turn.Engagements().CheckArmyContact(a), k.bAmbush);
    ASSERT_TRUE(Exists(a));
    EXPECT_EQ(a->m_ptLocation, ptBefore);  // it held its ground
    const int nLost = 2000 - a->GetTroops(-1);
    EXPECT_EQ(nLost > 0, k.bAmbush);
    EXPECT_EQ(m_pMode->m_turn.m_pMovingArmy == nullptr, k.bAmbush);  // its move is over
    // The player sees what befell his army: the picture, his commander and the soldiers lost.
    const auto* d = dynamic_cast<const CDDDlgClickableImage*>(m_pMode->m_pCurrentDialog);
    ASSERT_EQ(d != nullptr, k.bAmbush && !k.bAutoPlay);
    if (d) {
      EXPECT_EQ(d->m_pPerson, pCommander);
      EXPECT_EQ(d->GetTextBlockState(1002).strText, DLG_Decimal(nLost));
    }
    m_pMode->m_turn.m_pMovingArmy = nullptr;
    a->Disband(0.0, false, 0, false);
  }
}

TEST_F(EngagementTest, ForeignArmiesAngerTheTerritorysNationOrBringWar) {
  CCampaignData& c = m_small.m_campaign;
  ASSERT_NO_FATAL_FAILURE(GiveEveryCellToCastle3());
  CCastle* c1 = c.m_castleList.FindByID(1);
  Army(c1, 101, 500, Centre(5, 2));
  struct Case {
    int nFriendship;
    bool bAutoPlay;
    bool bWar;
    int nAfter;
  };
  for (const Case& k : {Case{20, false, false, 10}, Case{19, false, true, -1}, Case{19, true, true, -1}}) {
    SCOPED_TRACE(testing::Message() << k.nFriendship << k.bAutoPlay);
    for (CNation* n : {m_pN1, m_pN2}) n->m_setAtWar.Erase(n == m_pN1 ? 2 : 1);
    m_pN2->AdjustFriendship(m_pN1, k.nFriendship - m_pN2->GetFriendship(m_pN1), 0);
    m_pMode->m_turn.m_bAutoPlay = k.bAutoPlay;
    m_pMode->m_dwAlertFlags = 0;
    const int nQueued = m_pMode->m_pendingDialogs.GetCount();
    m_pMode->m_turn.AI_CheckForArmiesInNationsTerritory(*m_pN1);
    EXPECT_EQ(m_pN2->IsAtWarWith(m_pN1), k.bWar);
    // The player's army angering a nation is told in a pop-up; a war declared on him in the
    // declaration's notice under the war alert. Nothing waits for the player under auto-play,
    // and the declaration's record is used up all the same.
    const bool bTold = !k.bAutoPlay;
    ASSERT_EQ(m_pMode->m_pendingDialogs.GetCount() - nQueued, bTold ? 1 : 0);
    EXPECT_EQ((m_pMode->m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_WAR_DECLARED) != 0, k.bWar && bTold);
    if (bTold) {
      EXPECT_EQ(dynamic_cast<CDlgDeclarationOfWar*>(m_pMode->m_pendingDialogs.m_lstDialogs.back()) != nullptr, k.bWar);
    }
    if (k.bWar) {
      EXPECT_TRUE(c.m_treatyList.m_lstTreaties.empty());
    } else {
      EXPECT_EQ(m_pN2->GetFriendship(m_pN1), k.nAfter);  // a war sets its own
    }
  }
  c.m_influenceMap.Release();
}

TEST_F(EngagementTest, ForeignArmiesAreWeighedWhenTheirNationsMovesAreOverNotBefore) {
  CCampaignData& c = m_small.m_campaign;
  ASSERT_NO_FATAL_FAILURE(GiveEveryCellToCastle3());
  Army(c.m_castleList.FindByID(1), 101, 500, Centre(5, 2));
  for (CNation* n : {m_pN1, m_pN2}) n->m_setAtWar.Erase(n == m_pN1 ? 2 : 1);
  m_pN2->AdjustFriendship(m_pN1, 19 - m_pN2->GetFriendship(m_pN1), 0);
  // The computer's turn of nation 1 alone: its strategic step first, then its armies' moves
  // (all on nation 2's land), and only then nation 2 looks at the army standing there.
  m_pMode->m_turn.m_bComputerTurn = true;
  m_pMode->SetActiveNation(-1);
  m_pMode->m_turn.m_turnOrder = {1};
  m_pMode->m_turn.m_nTurnPos = 0;
  m_pMode->m_turn.ProcessEndTurn();
  ASSERT_EQ(m_pMode->GetActiveNationID(), 1);
  EXPECT_FALSE(m_pN2->IsAtWarWith(m_pN1));
  m_pMode->m_turn.FinishComputerTurns();
  EXPECT_TRUE(m_pN2->IsAtWarWith(m_pN1));
  EXPECT_FALSE(m_pMode->m_turn.m_bComputerTurn);  // the cycle is over
  c.m_influenceMap.Release();
}

TEST_F(EngagementTest, JanuaryRewardsAreSpentByTheComputerNationsAndOfferedToThePlayer) {
  CPerson* g3 = m_small.AddPerson(703, m_pCastle3, PERSON_JOB_GOVERNOR);
  m_pCastle3->m_pGovernor = g3;
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CPerson* g1 = m_small.AddPerson(701, c1, PERSON_JOB_GOVERNOR);
  c1->m_pGovernor = g1;
  const int nPopularity = g3->m_nPopularity;
  struct Case {
    int nMonth;
    bool bAutoPlay;
    int nPlayerFund;
    int nComputerFundAfter;  // of 250
    int nPlayerFundAfter;
    int nOffered;  // rewards the player is offered to hand out, 0 for no dialog
  };
  // One reward of 100 to the computer nation's only governor; the player's nation spends its
  // own only under auto-play, and otherwise is offered one reward per full 100 in January.
  const Case cases[] = {{5, false, 250, 250, 250, 0}, {0, false, 250, 150, 250, 2},
                        {0, false, 99, 150, 99, 0}, {0, true, 250, 150, 150, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nMonth * 10 + k.bAutoPlay);
    m_small.m_campaign.m_date.m_nMonth = k.nMonth;
    m_pMode->m_turn.m_bAutoPlay = k.bAutoPlay;
    m_pN1->m_nCivilRewardFund = k.nPlayerFund;
    m_pN2->m_nCivilRewardFund = 250;
    g1->m_nLoyalty = g3->m_nLoyalty = 50;
    g3->m_nPopularity = nPopularity;
    m_pMode->m_turn.AI_YearlyRewards(*m_pN2);
    m_pMode->m_turn.AI_YearlyRewards(*m_pN1);
    EXPECT_EQ(m_pN2->m_nCivilRewardFund, k.nComputerFundAfter);
    EXPECT_EQ(g3->m_nPopularity > nPopularity, k.nComputerFundAfter < 250);
    EXPECT_EQ(m_pN1->m_nCivilRewardFund, k.nPlayerFundAfter);
    ASSERT_EQ(m_pMode->m_pendingDialogs.m_lstDialogs.size(), k.nOffered ? 1u : 0u);
    if (!k.nOffered) continue;
    auto* pOffer = dynamic_cast<CDDDlgPopularityReward*>(m_pMode->m_pendingDialogs.m_lstDialogs.front());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->m_nRewardCount, k.nOffered);
    EXPECT_TRUE(pOffer->m_listPersons.Contains(g1));
    EXPECT_FALSE(pOffer->m_listPersons.Contains(g3));
    delete m_pMode->m_pendingDialogs.PopFront();
  }
}

TEST_F(EngagementTest, TitlesByVariant) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CPerson* ruler = m_small.AddPerson(700, c1, PERSON_JOB_RULER);
  const int nPost = 10;
  const int nNeeded = 50 * CPerson::GetTitleRequirement(nPost);
  m_pN1->m_nEmperorFavour = 100;
  struct Case {
    EGameVariant v;
    int nPopularity;
    bool bQualifies;
  };
  for (const Case& k : {Case{EGameVariant::Brask, nNeeded - 1, false}, Case{EGameVariant::Brask, nNeeded, true},
                        Case{EGameVariant::Ozul, nNeeded - 1, false}, Case{EGameVariant::Ozul, nNeeded, true},
                        Case{EGameVariant::Ulvo, 1, true}, Case{EGameVariant::Irda, 1, true},
                        Case{EGameVariant::Pemra, nNeeded, false}}) {
    SCOPED_TRACE(static_cast<int>(k.v));
    SetVariant(k.v);
    ruler->m_nPopularity = k.nPopularity - (ruler->GetPopularity(false) - ruler->m_nPopularity);
    ASSERT_EQ(ruler->GetPopularity(false), k.nPopularity);
    EXPECT_EQ(CCampaignTurn::RulerQualifiesForTitle(*m_pN1, *ruler, nPost), k.bQualifies);
  }
}

TEST_F(EngagementTest, ARulerSeeksAHigherTitleInSomeTurnsAndNotInOthers) {
  // Ulvo: a ruler without a court rises one title whenever his nation's turn comes up.
  CPerson* ruler = UlvoRuler(46);
  for (int k = 0; k < 40; ++k) m_pMode->m_turn.AI_MainCheckForEmperorVisit();
  EXPECT_GT(m_pMode->m_turn.m_nPromotionCount, 2);
  EXPECT_LT(m_pMode->m_turn.m_nPromotionCount, 30);
  EXPECT_EQ(ruler->m_nTitle, 46 - m_pMode->m_turn.m_nPromotionCount);
}

TEST_F(EngagementTest, ARulerRisesAtItsCourtOnePostAtATimeAndNeverDown) {
  // Ulvo (no requirement): nation 1's ruler serves at the court of nation 2, whose ruler holds
  // post 0. Posts 28 and 27 are open, post 26 is held by a courtier of nation 2, the rest are
  // closed.
  CPerson* ruler = UlvoRuler(47);
  m_small.AddPerson(800, m_pCastle3, PERSON_JOB_RULER)->m_nTitle = 0;
  CPerson* courtier = m_small.AddPerson(801, m_pCastle3);
  courtier->m_nTitle = 26;
  m_small.m_campaign.LinkOwners();
  CGovernment& court = m_pN2->m_government;
  court.SetNation(m_pN2);
  m_pN1->m_government.SetNation(m_pN1);
  court.m_anPosts[0] = 800;
  court.m_anPosts[26] = 801;
  court.m_anPosts[27] = court.m_anPosts[28] = GOVERNMENT_POST_OPEN;
  m_pN1->m_nMirrorNationID = 2;
  auto untilPromoted = [this](int nCount) {
    for (int k = 0; k < 100 && m_pMode->m_turn.m_nPromotionCount < nCount; ++k) m_pMode->m_turn.AI_MainCheckForEmperorVisit();
  };
  // Without a post he starts at the court's lowest open rank, then rises one post.
  untilPromoted(1);
  EXPECT_EQ(ruler->m_nTitle, 28);
  EXPECT_EQ(court.m_anPosts[28], 700);
  untilPromoted(2);
  EXPECT_EQ(ruler->m_nTitle, 27);
  EXPECT_EQ(court.m_anPosts[28], GOVERNMENT_POST_OPEN);
  // Above him the courtier's post is not the court's to give, and the open post 28 lies below
  // him: however often his turn comes, he keeps post 27.
  for (int k = 0; k < 40; ++k) m_pMode->m_turn.AI_MainCheckForEmperorVisit();
  EXPECT_EQ(m_pMode->m_turn.m_nPromotionCount, 2);
  EXPECT_EQ(ruler->m_nTitle, 27);
  EXPECT_EQ(courtier->m_nTitle, 26);
  EXPECT_EQ(court.m_anPosts[26], 801);
}

// Nations 3 and 8 (who make up their minds in the same months) hold one castle each next to
// nation 2, are its devoted allies and far weaker, and their lords far less famous. Nation 13, as
// weak and as friendly but without a treaty, keeps its land. The month is one in which they decide.
class NationsJoiningTest : public EngagementTest {
 protected:
  void SetUp() override {
    EngagementTest::SetUp();
    SetUpJoiners();
  }
  void SetUpJoiners();
};

void NationsJoiningTest::SetUpJoiners() {
  m_pN1->m_setAtWar.Erase(2);
  m_pN2->m_setAtWar.Erase(1);
  m_pN2->m_intelligence.m_aanFigures[0][5] = 10000;
  m_small.AddPerson(802, m_pCastle3, PERSON_JOB_RULER)->m_nPopularity = 5000;
  const struct {
    int32_t nID;
    int nColumn;
    bool bAllied;
  } joiners[] = {{3, 3, true}, {8, 5, true}, {13, 4, false}};
  for (const auto& j : joiners) {
    CNation* n = m_small.AddNation(j.nID);
    n->m_nColourID = j.nID;
    CCastle* k = m_small.AddCastle(j.nID + 1, n);
    k->m_ptPosition = Centre(j.nColumn, 2);
    n->m_nCapitalID = j.nID + 1;
    m_small.AddPerson(800 + j.nID, k, PERSON_JOB_RULER)->m_nPopularity = 100;
    n->m_intelligence.m_aanFigures[0][5] = 100;
    n->AdjustFriendship(m_pN2, 100 - n->GetFriendship(m_pN2), 0);
    if (j.bAllied) {
      n->m_setMilitaryTreaties.Insert(2);
      m_pN2->m_setMilitaryTreaties.Insert(j.nID);
    }
  }
  m_small.m_campaign.LinkOwners();
  CDate& date = m_small.m_campaign.m_date;
  while (((date.m_nYear + 50000) * 12 + date.m_nMonth) % 5 != 3) date.NextMonth();
  SeedRandomStream(0, 4);
}

TEST_F(NationsJoiningTest, TwoNationsJoinOneHostInOneTurn) {
  // The player's nation is no host here: it stands apart from the computer's joins.
  m_pMode->m_turn.m_bAllNationsByComputer = true;
  m_pMode->m_turn.AI_MainNationsWantingToJoinOthers();
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(3), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(8), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_castleList.FindByID(4)->m_pNation, m_pN2);
  EXPECT_EQ(m_small.m_campaign.m_castleList.FindByID(9)->m_pNation, m_pN2);
  EXPECT_EQ(m_pMode->m_turn.m_nAnnexationCount, 2);
  ASSERT_NE(m_small.m_campaign.m_nationList.GetNationByID(13), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_castleList.FindByID(14)->GetNationID(), 13);
  // Each join is told under its notice's key.
  const std::string strKey = std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_" : "LOCALTEXT_STD_") +
                             "WRLD_NATION_AI_NATIONS_JOINING";
  EXPECT_EQ(std::count_if(m_pMode->m_turn.m_notices.begin(), m_pMode->m_turn.m_notices.end(),
                          [&](const std::string& s) { return s.rfind(strKey + ": ", 0) == 0; }),
            2);
  // While the computer plays every clan nothing waits for the player.
  EXPECT_EQ(m_pMode->m_pendingDialogs.GetCount(), 0);
}

TEST_F(NationsJoiningTest, ThePlayerIsShownEachJoinOfComputerNations) {
  // With a player at the map, each join queues its pop-up naming the joining nation, then the
  // host (nations of the fixture have no name text: their rulers stand for them).
  m_pMode->m_turn.AI_MainNationsWantingToJoinOthers();
  EXPECT_EQ(m_pMode->m_turn.m_nAnnexationCount, 2);
  auto line = [](const CDDDialog* d, int32_t nID) {
    const CTextBlock* p = d->GetTextBlock(nID);
    return p && p->m_pszText ? std::u16string(p->m_pszText.get()) : std::u16string(u"<none>");
  };
  auto ruler = [this](int32_t nID) {
    return std::u16string(m_small.m_campaign.m_personList.FindById(nID)->GetDisplayName());
  };
  std::vector<std::pair<std::u16string, std::u16string>> shown;
  for (const CDDDialog* d : m_pMode->m_pendingDialogs.m_lstDialogs)
    if (d->m_nType == DIALOG_TYPE_CLICKABLE_IMAGE) shown.emplace_back(line(d, 1), line(d, 3));
  const std::vector<std::pair<std::u16string, std::u16string>> expected = {{ruler(803), ruler(802)},
                                                                            {ruler(808), ruler(802)}};
  EXPECT_EQ(shown, expected);
}

TEST_F(EngagementTest, FrontLineCastlesRaiseArmiesUpToTheirLimits) {
  // Castle 3 of the computer's nation 2 on the front line against castle 1: full stores of the
  // sample's sizes (no pool can hold a whole army on top of the troop goal) and, each turn, two
  // new generals in reserve (an army takes every general it can use).
  m_pCastle3->m_pCampaignData = &m_small.m_campaign;
  m_pCastle3->m_dwFlags = 1;
  m_pCastle3->m_nTargetCastleID = 1;
  m_pCastle3->m_dwAIDesiredArmyComposition = 37;
  CCastleResource& r = m_pCastle3->m_resource;
  r.m_nSuppliesCapacity = 6000;
  r.m_nHeavyInfantryCapacity = 500;
  r.m_nLightInfantryCapacity = 400;
  r.m_nArchersCapacity = 400;
  r.m_nRiflemenCapacity = 300;
  r.m_nCavalryCapacity = 200;
  int32_t nNextGeneral = 610;
  auto newTurn = [&] {
    r.m_nSupplies = 6000, r.m_nSuppliesDrawnThisTurn = 0;
    r.m_nHeavyInfantry = 500, r.m_nLightInfantry = 400, r.m_nArchers = 400, r.m_nRiflemen = 300, r.m_nCavalry = 200;
    for (int n = 0; n < 2; ++n) {
      CPerson* g = m_small.AddPerson(nNextGeneral++, m_pCastle3);
      g->m_nTitle = 20;
      m_pCastle3->m_listReserveGenerals.AddTail(g);
    }
  };
  newTurn();
  ASSERT_GT(768 + 1920, r.GetTroops(false, true, 0, -1));
  // The player's castle 1 is not the computer's: it raises nothing however it stands.
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  c1->m_pCampaignData = &m_small.m_campaign;
  c1->m_dwFlags = 1;
  c1->m_nTargetCastleID = 3;
  c1->m_resource = r;
  m_small.AddPerson(690, c1)->m_nTitle = 20;
  c1->m_listReserveGenerals.AddTail(m_small.m_campaign.m_personList.FindById(690));

  m_pMode->m_turn.AI_MainCastles();
  EXPECT_EQ(m_pMode->m_turn.m_nArmiesRaised, 1);
  ASSERT_EQ(m_pCastle3->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND), 1);
  EXPECT_EQ(c1->m_listArmies.GetCount(), 0);
  const CWorldArmy* a = m_pCastle3->m_listArmies.m_lstArmies.front();
  EXPECT_TRUE(a->m_bComputerControlled);
  EXPECT_GT(a->GetTroops(-1), 0);
  // Turn after turn: the castle's own kind stops at three armies.
  for (int n = 0; n < 4; ++n) {
    newTurn();
    m_pMode->m_turn.AI_MainCastles();
  }
  EXPECT_EQ(m_pCastle3->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND), 3);
  EXPECT_EQ(m_pMode->m_turn.m_nArmiesRaised, 3);
  // A standard army needs a whole army's soldiers in store; it stops at four.
  r.m_nHeavyInfantryCapacity = 1500;
  for (int n = 0; n < 3; ++n) {
    newTurn();
    r.m_nHeavyInfantry = 1500;
    m_pMode->m_turn.AI_MainCastles();
  }
  EXPECT_EQ(m_pCastle3->m_listArmies.CountByType(WORLD_ARMY_TYPE_LAND), 4);
  EXPECT_EQ(m_pMode->m_turn.m_nArmiesRaised, 4);

  // Without a target and with no enemy near, a castle raises nothing.
  m_pCastle3->m_nTargetCastleID = 0;
  m_pCastle3->m_listArmies.m_lstArmies.clear();
  newTurn();
  m_pMode->m_turn.AI_MainCastles();
  EXPECT_EQ(m_pCastle3->m_listArmies.GetCount(), 0);
  EXPECT_EQ(m_pMode->m_turn.m_nArmiesRaised, 4);
}

TEST_F(EngagementTest, AResolvedEngagementMovesMoralePopularityAndMovementBySidesAndStrengths) {
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  // The winner gains its ratio x 5 in morale, the loser loses 10 / its ratio.
  struct Case {
    bool bAttackersWon;
    int nMoraleA, nMoraleD;
  } cases[] = {{true, 60, 30}, {false, 45, 52}};
  int32_t nID = 500;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bAttackersWon);
    CWorldArmy* a = Army(c1, nID++, 3000, Centre(3, 1));
    CWorldArmy* d = Army(m_pCastle3, nID++, 1000, Centre(4, 1));
    CWorldArmyList att, def;
    att.Add(a);
    def.Add(d);
    for (CWorldArmy* w : {a, d}) {
      w->m_nMorale = 50;
      w->m_dMovePointsLeft = 100.0;
      w->GetCommander()->m_nPopularity = 0;
    }
    CCampaignEngagements::ApplyEngagementResults(att, def, k.bAttackersWon, 0.1, 0.5, 2.0, 0.5, 3000, 1000);
    EXPECT_EQ(a->m_nMorale, k.nMoraleA);
    EXPECT_EQ(d->m_nMorale, k.nMoraleD);
    // An attacker three times as strong spends 1.5 + 15 x 1/3; the weaker side 1.5 + 15 x 3.
    EXPECT_DOUBLE_EQ(a->m_dMovePointsLeft, 100.0 - 6.5);
    EXPECT_DOUBLE_EQ(d->m_dMovePointsLeft, 100.0 - 46.5);
    // The winner's commander gains at least 50; defenders who win get exactly that, their losses
    // never exceeding their own strength at the start.
    if (k.bAttackersWon) {
      EXPECT_GE(a->GetCommander()->m_nPopularity, 50);
      EXPECT_EQ(d->GetCommander()->m_nPopularity, 0);
    } else {
      EXPECT_EQ(d->GetCommander()->m_nPopularity, 50);
    }
  }
}

TEST_F(EngagementTest, AnArmyOnAnEnemyBlockWearsItDownAndOccupiesItUntilNothingIsLeft) {
  CCampaignData& c = m_small.m_campaign;
  CCastle* c1 = c.m_castleList.FindByID(1);
  CTerritory* pBlock = c.CreateTerritory(-1);
  pBlock->m_dwKindFlags = 2;
  pBlock->m_nCastleID = m_pCastle3->m_nID;
  pBlock->m_ptLocation = Centre(6, 3);
  pBlock->m_nAmount = 100;
  CWorldArmy* a = Army(c1, 101, 500, Centre(5, 3));
  // A cell away, on its own block, or at peace: nothing happens.
  EXPECT_FALSE(m_pMode->m_turn.Engagements().OccupyTerritory(a));
  EXPECT_FALSE(m_pMode->m_turn.Engagements().OccupyTerritory(nullptr));
  a->SetLocation(Centre(6, 3));
  m_pN1->m_setAtWar.Erase(2);
  m_pN2->m_setAtWar.Erase(1);
  EXPECT_FALSE(m_pMode->m_turn.Engagements().OccupyTerritory(a));
  m_pN1->m_setAtWar.Insert(2);
  m_pN2->m_setAtWar.Insert(1);
  ASSERT_TRUE(m_pMode->m_turn.Engagements().OccupyTerritory(a));
  EXPECT_EQ(pBlock->m_nAmount, 9);
  EXPECT_TRUE(pBlock->m_bFlagB);
  ASSERT_TRUE(m_pMode->m_turn.Engagements().OccupyTerritory(a));
  EXPECT_EQ(pBlock->m_nAmount, 0);
  EXPECT_FALSE(pBlock->m_bFlagB);
}

}  // namespace

TEST_F(EngagementTest, ComputerCastlesBuildOnTheirFreeSlotsWhileTheirSuppliesPay) {
  // Brask: castle 3 has nine slots and every facility it chooses costs 1000 supplies.
  SetVariant(EGameVariant::Brask);
  m_pCastle3->m_pCampaignData = &m_small.m_campaign;
  m_pCastle3->m_resource.m_nSupplies = 2500;
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  c1->m_pCampaignData = &m_small.m_campaign;
  c1->m_resource.m_nSupplies = 100000;
  m_pMode->m_turn.AI_MainCastles();
  // Two are paid for; the third stops the castle's building for the turn.
  EXPECT_EQ(m_pCastle3->m_listFacilities.GetCount(), 2);
  EXPECT_EQ(m_pCastle3->m_resource.m_nSupplies, 500);
  EXPECT_EQ(m_pCastle3->GetFirstFreeSlot(), 2);
  EXPECT_EQ(m_pMode->m_turn.m_nFacilitiesBuilt, 2);
  // The player's castle builds only what he orders.
  EXPECT_EQ(c1->m_listFacilities.GetCount(), 0);
  EXPECT_EQ(c1->m_resource.m_nSupplies, 100000);
  // With supplies enough the castle fills its slots and then builds no more.
  m_pCastle3->m_resource.m_nSupplies = 100000;
  EXPECT_EQ(m_pMode->m_turn.BuildComputerFacilities(*m_pCastle3), 7);
  EXPECT_EQ(m_pCastle3->m_listFacilities.GetCount(), 9);
  EXPECT_EQ(m_pCastle3->GetFirstFreeSlot(), -1);
  EXPECT_EQ(m_pMode->m_turn.BuildComputerFacilities(*m_pCastle3), 0);
  EXPECT_EQ(m_pCastle3->m_resource.m_nSupplies, 100000 - 7000);
  // Under auto-play the player's castle is the computer's as well.
  m_pMode->m_turn.m_bAutoPlay = true;
  m_pMode->m_turn.AI_MainCastles();
  EXPECT_EQ(c1->m_listFacilities.GetCount(), c1->GetSizeClass());
}

TEST_F(EngagementTest, ThePersonsStepRunsEveryLivingPersonsTurnAndMarksThePlayersNotables) {
  SetVariant(EGameVariant::Brask);
  CCastle* c2 = m_small.m_campaign.m_castleList.FindByID(2);
  // Officers away from the capital, loyalty 50 above satisfaction 20, modest and of middling
  // integrity: loyalty drifts to 49, then the turn's contentment gives 1 satisfaction and 1
  // loyalty back.
  auto officer = [&](int32_t nID, CCastle* pCastle, int nPolitical) {
    CPerson* p = m_small.AddPerson(nID, pCastle, PERSON_JOB_HIGH_OFFICER);
    p->m_nLoyalty = 50;
    p->m_nSatisfaction = 20;
    p->m_nAmbition = 20;
    p->m_nIntegrity = 50;
    p->m_nCharisma = 50;
    p->m_nPopularity = 100;
    p->m_nPoliticalSkill = nPolitical;
    p->m_dwStatusFlags = 0x3;
    return p;
  };
  CPerson* notable = officer(801, c2, 95);
  CPerson* plain = officer(802, c2, 50);
  CPerson* foreign = officer(803, m_pCastle3, 95);
  CPerson* guest = officer(804, c2, 95);
  guest->m_dwStatusFlags = PERSON_STATUS_GUEST;
  m_pMode->m_turn.AI_MainPeople();
  for (const CPerson* p : {notable, plain, foreign}) {
    SCOPED_TRACE(p->m_nID);
    EXPECT_EQ(p->m_nLoyalty, 50);
    EXPECT_EQ(p->m_nSatisfaction, 21);
    EXPECT_EQ(p->m_nPopularity, 101);
  }
  // The player's notable might rebel at this loyalty and is unhappy; the marks of his plain
  // officer are cleared, another nation's are left as they were.
  EXPECT_EQ(notable->m_dwStatusFlags, 0x3u);
  EXPECT_EQ(plain->m_dwStatusFlags, 0u);
  EXPECT_EQ(foreign->m_dwStatusFlags, 0x3u);
  // A visitor's turn is not run.
  EXPECT_EQ(guest->m_nLoyalty, 50);
  EXPECT_EQ(guest->m_nSatisfaction, 20);
  // Content and loyal again, the notable loses both marks.
  notable->m_nSatisfaction = 80;
  notable->m_nLoyalty = 80;
  m_pMode->m_turn.AI_MainPeople();
  EXPECT_EQ(notable->m_dwStatusFlags, 0u);
}

// The fallen lord's nation 16 (castle 16, its ruler away on a task and the lord 387 in charge at
// the capital, castle 17 besides) and the Dorrim clan 22 (castle 22, the heir 495).
class FallenLordTest : public EngagementTest {
 protected:
  void SetUp() override {
    EngagementTest::SetUp();
    CCampaignData& c = m_small.m_campaign;
    m_pN16 = m_small.AddNation(16);
    m_pN16->m_nColourID = 4;
    m_pN22 = m_small.AddNation(22);
    m_pN22->m_nColourID = 5;
    m_pK16 = m_small.AddCastle(16, m_pN16);
    m_pK16->m_ptPosition = Centre(4, 2);
    m_pK22 = m_small.AddCastle(22, m_pN22);
    m_pK22->m_ptPosition = Centre(7, 2);
    for (CCastle* k : {m_pK16, m_pK22}) k->m_pCampaignData = &c;
    m_pN16->m_nCapitalID = 16;
    m_pN22->m_nCapitalID = 22;
    m_small.AddPerson(600, m_pK16, PERSON_JOB_RULER)->m_nBusyTurns = 4;
    m_pLord = m_small.AddPerson(387, m_pK16);
    m_pHeir = m_small.AddPerson(495, m_pK22, PERSON_JOB_RULER);
    m_pN22->m_government.SetNation(m_pN22);
    m_pN22->m_government.m_anPosts[4] = GOVERNMENT_POST_OPEN;
    c.LinkOwners();
  }
  uint32_t RefugeFlag() const {
    return m_small.m_campaign.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & WRLD_CLAN2_REFUGE_GRANTED;
  }
  const CDDDialog* RefugeQuestion() const {
    for (const CDDDialog* d : m_pMode->m_pendingDialogs.m_lstDialogs)
      if (d->m_bOwnerFlag && d->m_anOwnerData[WRLD_DLG_CATEGORY] == WRLD_EVENT_DORRIM) return d;
    return nullptr;
  }
  CNation* m_pN16 = nullptr;
  CNation* m_pN22 = nullptr;
  CCastle* m_pK16 = nullptr;
  CCastle* m_pK22 = nullptr;
  CPerson* m_pLord = nullptr;
  CPerson* m_pHeir = nullptr;
};

TEST_F(FallenLordTest, TheDorrimClanTakesInTheLordAtOnceWhenThePlayerLeadsAnother) {
  m_pMode->ChangeCityClan(m_pK16, 2, true, false, nullptr);
  EXPECT_EQ(m_small.m_campaign.m_nationList.GetNationByID(16), nullptr);
  EXPECT_NE(RefugeFlag(), 0u);
  EXPECT_EQ(m_pHeir->m_nBusyTurns, 15);
  EXPECT_EQ(m_pLord->m_nBaseCastleID, 22);
  EXPECT_EQ(m_pLord->m_nNationID, 22);
  EXPECT_EQ(m_pN22->m_government.m_anPosts[4], 387);
  // The refuge's news and the end of nation 16 wait for the player; he is asked nothing.
  EXPECT_EQ(RefugeQuestion(), nullptr);
  EXPECT_EQ(m_pMode->m_pendingDialogs.GetCount(), 2);
}

TEST_F(FallenLordTest, TheDorrimPlayerIsAskedOnlyWhenTheLordsNationEnds) {
  m_small.m_campaign.m_nPlayerNationID = 22;
  CCastle* k17 = m_small.AddCastle(17, m_pN16);
  k17->m_ptPosition = Centre(5, 3);
  k17->m_pCampaignData = &m_small.m_campaign;
  m_small.m_campaign.LinkOwners();
  // The nation keeps its capital: the question is dropped and may come another time.
  m_pMode->ChangeCityClan(k17, 2, true, false, nullptr);
  EXPECT_EQ(RefugeQuestion(), nullptr);
  EXPECT_EQ(RefugeFlag(), 0u);
  // Its last castle falls: the player is asked, the lord has not moved yet.
  m_pMode->ChangeCityClan(m_pK16, 2, true, false, nullptr);
  EXPECT_NE(RefugeQuestion(), nullptr);
  EXPECT_NE(RefugeFlag(), 0u);
  EXPECT_EQ(m_pHeir->m_nBusyTurns, 0);
  // The conqueror may have taken the lord out of the campaign with his castle's persons.
  const CPerson* pLord = m_small.m_campaign.m_personList.FindById(387);
  EXPECT_TRUE(!pLord || pLord->m_nBaseCastleID != 22);
}

TEST_F(FallenLordTest, NoRefugeWithoutTheLordInChargeForThePlayersConquestOrASecondTime) {
  struct Case {
    const char* pszWhat;
    int32_t nConqueror;
    int32_t nRulerBusy;
    bool bAllByComputer;
    bool bTakenInBefore;
  };
  uint32_t& dwClan2 = m_small.m_campaign.m_dwEventFlags[WRLD_EVENT_WORD_CLAN2];
  for (const Case& k : {Case{"the ruler at home", 2, 0, false, false}, Case{"the player conquers", 1, 4, false, false},
                        Case{"the computer plays every nation", 2, 4, true, false},
                        Case{"taken in before", 2, 4, false, true}}) {
    SCOPED_TRACE(k.pszWhat);
    m_pN16->GetRuler(false)->m_nBusyTurns = k.nRulerBusy;
    m_pMode->m_turn.m_bAllNationsByComputer = k.bAllByComputer;
    dwClan2 = k.bTakenInBefore ? WRLD_CLAN2_REFUGE_GRANTED : 0;
    EXPECT_FALSE(m_pMode->m_turn.TakeInFallenLord(m_pN16, m_small.m_campaign.m_nationList.GetNationByID(k.nConqueror)).bAsk);
    EXPECT_EQ(RefugeFlag() != 0, k.bTakenInBefore);
    EXPECT_EQ(m_pHeir->m_nBusyTurns, 0);
    EXPECT_EQ(m_pLord->m_nBaseCastleID, 16);
  }
}

TEST_F(EngagementTest, InJanuaryARulersStandingRubsOffOnHisChildrenUpToNineTenths) {
  // The spouse's switch is off: a January draw for a marriage leaves everything as it was.
  const uint32_t dwFlags2 = g_dwGameFlags2;
  g_dwGameFlags2 &= ~0x8u;
  SeedRandomStream(0, 3);
  CCastle* c1 = m_small.m_campaign.m_castleList.FindByID(1);
  CPerson* ruler = m_small.AddPerson(700, c1, PERSON_JOB_RULER);
  ruler->m_nPopularity = 10000;
  CPerson* child = m_small.AddPerson(701, c1, PERSON_JOB_FAMILY_MEMBER);
  child->m_nFatherID = 700;
  child->m_nPopularity = 100;
  int nGrown = 0, nSame = 0;
  for (int k = 0; k < 20; ++k) {
    const int32_t nBefore = child->m_nPopularity;
    m_pMode->m_turn.AI_YearlyRulerFamilyUpdate(*m_pN1);
    const int32_t nGain = child->m_nPopularity - nBefore;
    if (nGain == 0) {
      ++nSame;
    } else {
      ++nGrown;
      EXPECT_TRUE(nGain >= 200 && nGain <= 400) << nGain;  // 2 to 4 percent of 10000
    }
  }
  EXPECT_GT(nGrown, 0);
  EXPECT_GT(nSame, 0);
  EXPECT_EQ(ruler->m_nSpouseID, -1);
  // Nine tenths of the ruler's popularity is the ceiling.
  child->m_nPopularity = 8900;
  for (int k = 0; k < 20 && child->m_nPopularity == 8900; ++k) m_pMode->m_turn.AI_YearlyRulerFamilyUpdate(*m_pN1);
  EXPECT_EQ(child->m_nPopularity, 9000);
  // A ruler of 45 or more without children is left alone, unless his spouse is younger than
  // 45: the age limit follows the younger partner.
  child->m_bAlive = false;
  const int32_t nYear = m_small.m_campaign.m_date.m_nYear;
  ruler->m_nBirthYear = nYear - 45;
  CPerson* spouse = m_small.AddPerson(702, c1, PERSON_JOB_FAMILY_MEMBER);
  struct Case {
    int nSpouseAge;  // -1: no spouse
    bool bLooksAfterFamily;
  };
  for (const Case& k : {Case{-1, false}, Case{30, true}, Case{44, true}, Case{45, false}, Case{50, false}}) {
    SCOPED_TRACE(k.nSpouseAge);
    ruler->m_nSpouseID = k.nSpouseAge < 0 ? -1 : 702;
    spouse->m_nBirthYear = nYear - k.nSpouseAge;
    spouse->m_nSpouseID = ruler->m_nSpouseID < 0 ? -1 : 700;
    EXPECT_EQ(m_pMode->m_turn.RulerFamilyAgeLimit(*ruler), k.nSpouseAge < 0 ? 45 : std::max(45, 45 + 45 - k.nSpouseAge));
    const int32_t nDraws = GetRandomDrawCount();
    m_pMode->m_turn.AI_YearlyRulerFamilyUpdate(*m_pN1);
    EXPECT_EQ(GetRandomDrawCount() != nDraws, k.bLooksAfterFamily);
  }
  // A dead spouse keeps the limit no longer.
  spouse->m_nBirthYear = nYear - 30;
  ruler->m_nSpouseID = 702;
  spouse->m_bAlive = false;
  EXPECT_EQ(m_pMode->m_turn.RulerFamilyAgeLimit(*ruler), 45);
  g_dwGameFlags2 = dwFlags2;
}

TEST_F(EngagementTest, AJointAttackEndsTwelveMonthsAfterItWasSigned) {
  struct Case {
    int nMonthsAgo;
    bool bRunsOn;
  };
  for (const Case& k : {Case{11, true}, Case{12, false}}) {
    SCOPED_TRACE(k.nMonthsAgo);
    CJointAttackInfo& joint = m_pN2->m_JointAttackInfo;
    joint.Reset();
    joint.m_nLeaderNationID = 2;
    joint.m_nTargetNationID = 1;
    joint.m_listMemberNationIDs.AddTail(2);
    joint.m_date = m_small.m_campaign.m_date;
    for (int n = 0; n < k.nMonthsAgo; ++n) joint.m_date.PrevMonth();
    m_pMode->m_turn.m_notices.clear();
    m_pMode->m_turn.RunNationTurn(2);
    EXPECT_EQ(m_pN2->m_JointAttackInfo.IsActive(), k.bRunsOn);
    EXPECT_EQ(Noticed("JOINT_MILITARY_ATTACK_DISCONTINUE"), !k.bRunsOn);
    if (k.bRunsOn) {
      EXPECT_EQ(joint.m_nRemainingDuration, 1);
    }
  }
}
