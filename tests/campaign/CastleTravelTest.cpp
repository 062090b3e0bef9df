// Persons travelling between castles with their families, reserve generals taken over, armies
// handed to another castle and travellers joining their armies; the move costs, travel turns,
// trade routes and religion range the campaign's influence map gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

const CPoint2i kUnset(-1000, -1000);

class CastleTravelTest : public ::testing::Test {
 protected:
  CastleTravelTest() {
    m_nation = m_small.AddNation(1);
    m_other = m_small.AddNation(2);
    m_a = AddCastle(3, m_nation, CPoint2i(0, 0));
    m_b = AddCastle(4, m_nation, CPoint2i(42 * 45, 0));  // 45 cells: 2 turns
    m_c = AddCastle(5, m_other, CPoint2i(0, 28 * 90));   // 90 cells: 4 turns
  }
  CCastle* AddCastle(int32_t nID, CNation* pNation, const CPoint2i& pt) {
    CCastle* c = m_small.AddCastle(nID, pNation);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_ptPosition = pt;
    return c;
  }

  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CNation* m_other = nullptr;
  CCastle* m_a = nullptr;
  CCastle* m_b = nullptr;
  CCastle* m_c = nullptr;
};

TEST_F(CastleTravelTest, TravelTimeAndNoMoves) {
  CPerson* g = m_small.AddPerson(10, m_a);
  m_a->SendPersonToCastle(g, m_a, kUnset, false, false);
  EXPECT_EQ(g->m_nBusyTurns, 0);
  // From a point far away back to his own castle: busy for the way home, still based here.
  m_a->SendPersonToCastle(g, m_a, m_b->m_ptPosition, false, false);
  EXPECT_EQ(g->m_nBusyTurns, 2);
  EXPECT_EQ(g->m_nBaseCastleID, 3);
  EXPECT_EQ(m_a->m_personList.GetCount(), 1);
  m_a->SendPersonToCastle(g, m_b, kUnset, false, false);
  EXPECT_EQ(g->m_nBusyTurns, 4);
  EXPECT_EQ(g->m_nBaseCastleID, 4);
  EXPECT_EQ(g->m_nOriginCastleID, 3);
  EXPECT_FALSE(m_a->m_personList.Contains(g));
  EXPECT_TRUE(m_b->m_personList.Contains(g));
  EXPECT_TRUE(m_b->m_listReserveGenerals.Contains(g));
  m_b->SendPersonToCastle(g, m_a, kUnset, false, true);
  EXPECT_EQ(g->m_nBusyTurns, 0);
  // The dead stay where they are.
  g->m_bAlive = false;
  m_a->SendPersonToCastle(g, m_b, kUnset, false, false);
  EXPECT_EQ(g->m_nBaseCastleID, 3);
  // The second map of Brask has no travel time.
  ScopedValue<bool> classic(g_bBuildClassicWorldMap, false);
  g_dwGameFlags |= GAMEFLAG_BRASK;
  EXPECT_EQ(m_a->GetTravelTurnsTo(m_c, m_a->m_ptPosition), 0);
  g_dwGameFlags &= ~GAMEFLAG_BRASK;
  EXPECT_EQ(m_a->GetTravelTurnsTo(m_c, m_a->m_ptPosition), 4);
}

TEST_F(CastleTravelTest, AnAgentOnAFreshSpyMissionIsAwayLonger) {
  m_small.m_campaign.m_date = CDate(1548, 4, 1, 0, 0);
  CPerson* pAgent = m_small.AddPerson(11, m_a, PERSON_JOB_NINJA);
  pAgent->m_dwStatusFlags = PERSON_STATUS_GUEST;
  CJob job(11, 1, 4);
  job.m_date = CDate(1548, 4, 1, 0, 0);
  pAgent->m_listMissions.m_lstJobs.push_back(&job);
  m_a->SendPersonToCastle(pAgent, m_b, kUnset, false, false);
  EXPECT_EQ(pAgent->m_nBusyTurns, 2 + 12);
  job.m_dwMissionType = 2;  // another mission: at least one turn
  m_b->SendPersonToCastle(pAgent, m_b, m_b->m_ptPosition, false, false);
  EXPECT_EQ(pAgent->m_nBusyTurns, 14);
  pAgent->m_nBusyTurns = 0;
  m_b->SendPersonToCastle(pAgent, m_b, m_b->m_ptPosition, false, false);
  EXPECT_EQ(pAgent->m_nBusyTurns, 1);
  pAgent->m_listMissions.m_lstJobs.clear();
}

TEST_F(CastleTravelTest, AnotherNationCostsJobAndTitleButNotTheFamily) {
  CPerson* g = m_small.AddPerson(10, m_a, PERSON_JOB_GOVERNOR);
  g->m_nTitle = 5;
  m_nation->m_government.m_anPosts[5] = 10;
  CPerson* f = m_small.AddPerson(12, m_a, PERSON_JOB_FAMILY_MEMBER);
  m_a->SendPersonToCastle(g, m_c, kUnset, false, false);
  EXPECT_EQ(g->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_EQ(g->m_nTitle, -1);
  EXPECT_EQ(m_nation->m_government.m_anPosts[5], GOVERNMENT_POST_OPEN);
  EXPECT_EQ(g->m_nNationID, 2);
  m_a->SendPersonToCastle(f, m_c, kUnset, false, false);
  EXPECT_EQ(f->m_dwJobFlag, PERSON_JOB_FAMILY_MEMBER);
  // Within one nation the job stays; with bDropJob it goes.
  CPerson* h = m_small.AddPerson(13, m_a, PERSON_JOB_GOVERNOR);
  m_a->SendPersonToCastle(h, m_b, kUnset, false, false);
  EXPECT_EQ(h->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  m_b->SendPersonToCastle(h, m_a, kUnset, true, false);
  EXPECT_EQ(h->m_dwJobFlag, PERSON_JOB_FREE);
}

TEST_F(CastleTravelTest, ChildrenAndWifeFollowTheFather) {
  CPerson* pFather = m_small.AddPerson(10, m_a);
  pFather->m_bMale = 1;
  CPerson* pWife = m_small.AddPerson(11, m_a, PERSON_JOB_FAMILY_MEMBER);
  pFather->m_nSpouseID = 11;
  CPerson* pChild = m_small.AddPerson(12, m_a, PERSON_JOB_FAMILY_MEMBER);
  pChild->m_nFatherID = 10;
  pChild->m_nBirthYear = m_small.m_campaign.m_date.m_nYear - 5;
  CPerson* pGrown = m_small.AddPerson(13, m_a);
  pGrown->m_nFatherID = 10;  // an adult son stays
  CPerson* pStranger = m_small.AddPerson(14, m_a);
  const CPoint2i pt(42 * 45, 28 * 90);
  m_a->SendPersonToCastle(pFather, m_b, pt, false, false);
  EXPECT_EQ(pFather->m_nBaseCastleID, 4);
  EXPECT_EQ(pChild->m_nBaseCastleID, 4);
  EXPECT_EQ(pChild->m_nBusyTurns, pFather->m_nBusyTurns);
  EXPECT_EQ(pChild->m_dwJobFlag, PERSON_JOB_FAMILY_MEMBER);
  EXPECT_EQ(pWife->m_nBaseCastleID, 4);
  EXPECT_EQ(pWife->m_dwJobFlag, PERSON_JOB_FAMILY_MEMBER);
  EXPECT_EQ(pGrown->m_nBaseCastleID, 3);
  EXPECT_EQ(pStranger->m_nBaseCastleID, 3);
  // Nobody went missing from the person lists.
  EXPECT_EQ(m_a->m_personList.GetCount() + m_b->m_personList.GetCount(), 5);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), 5);
}

TEST_F(CastleTravelTest, TransferAndArmies) {
  CPerson* g = m_small.AddPerson(10, m_a);
  m_a->m_listReserveGenerals.AddTail(g);
  m_a->TransferPerson(g);  // already a reserve general here
  EXPECT_EQ(g->m_nBusyTurns, 0);
  EXPECT_EQ(m_a->m_listReserveGenerals.GetCount(), 1);
  CPerson* pGovernor = m_small.AddPerson(11, m_b, PERSON_JOB_GOVERNOR);
  m_b->m_pGovernor = pGovernor;
  m_a->TransferPerson(pGovernor);
  EXPECT_EQ(pGovernor->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_EQ(m_a->m_listReserveGenerals.GetFirst(), pGovernor);
  EXPECT_EQ(pGovernor->m_nBusyTurns, 2);

  auto* pArmy = new CWorldArmy;
  pArmy->m_nID = 5;
  m_small.m_campaign.m_worldArmyList.Add(pArmy);
  pArmy->m_pBaseCastle = m_a;
  m_a->m_listArmies.Add(pArmy);
  CPerson* pHere = m_small.AddPerson(12, m_b);
  pArmy->m_listPersons.AddTail(pHere);
  m_a->MoveArmyToCastle(m_b, pArmy, nullptr);  // its man is based at the destination already
  EXPECT_EQ(pArmy->m_pBaseCastle, m_b);
  EXPECT_TRUE(m_b->m_listArmies.Contains(pArmy));
  EXPECT_FALSE(m_a->m_listArmies.Contains(pArmy));
  EXPECT_EQ(pHere->m_nBusyTurns, 0);
  pArmy->m_listPersons.AddTail(g);
  m_b->MoveArmyToCastle(m_a, pArmy, nullptr);
  EXPECT_EQ(pHere->m_nBaseCastleID, 3);
  EXPECT_TRUE(m_a->m_personList.Contains(pHere));
  EXPECT_FALSE(m_b->m_personList.Contains(pHere));

  // A traveller who has arrived joins his army; a stale one is reset.
  CPerson* t = m_small.AddPerson(20, m_a);
  t->m_nWorldArmyID = 5;
  m_a->JoinArrivedPersonsToArmies();
  EXPECT_TRUE(pArmy->m_listPersons.Contains(t));
  CPerson* s = m_small.AddPerson(21, m_b, PERSON_JOB_FREE);
  s->m_nWorldArmyID = 99;
  s->m_nBusyTurns = 3;
  m_b->JoinArrivedPersonsToArmies();
  EXPECT_EQ(s->m_nWorldArmyID, -1);
  EXPECT_EQ(s->m_nBusyTurns, 0);
}

// A 10 x 4 cell land map with three cities whose move costs grow by 9, 10 and 8 a cell (column
// plus row steps) from their castles: A (3, nation 1) at cell (1, 1), B (4, nation 1) at (8, 1)
// and C (5, nation 2) at (1, 3). A and B lie 7 cells apart, but their move cost is 63 from A and
// 70 from B. Cells 5..8 of row 1 are B's area, cells 1..4 A's. The trade path A -> B runs along
// row 1 from cell 2 to cell 8.
class CastleMoveCostTest : public ::testing::Test {
 protected:
  CastleMoveCostTest() {
    CCampaignData& c = m_small.m_campaign;
    EXPECT_TRUE(c.m_landPathMap.Init(10 * 42, 4 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    m_one = m_small.AddNation(1);
    m_two = m_small.AddNation(2);
    m_a = AddCastle(3, m_one, CPoint2i(1, 1));
    m_b = AddCastle(4, m_one, CPoint2i(8, 1));
    m_c = AddCastle(5, m_two, CPoint2i(1, 3));
    c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
    const int kStep[3] = {9, 10, 8};
    const CCastle* kCities[3] = {m_a, m_b, m_c};
    for (int k = 0; k < 3; ++k) {
      const CPoint2i home = c.m_landPathMap.PointToCell(kCities[k]->m_ptPosition);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
          c.m_influenceMap.SetMoveCostAt(k, y * 10 + x,
                                         static_cast<uint16_t>(kStep[k] * (std::abs(x - home.m_nX) + std::abs(y - home.m_nY))));
    }
    c.m_influenceMap.ComputeNearestCityMap();
    std::vector<int32_t> path;
    for (int x = 2; x <= 8; ++x) path.push_back(10 + x);
    EXPECT_TRUE(c.m_influenceMap.SetPairPathCells(0, 1, path));
  }
  CCastle* AddCastle(int32_t nID, CNation* pNation, const CPoint2i& cell) {
    CCastle* c = m_small.AddCastle(nID, pNation);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_ptPosition = Centre(cell);
    return c;
  }
  static CPoint2i Centre(const CPoint2i& cell) { return CPoint2i(cell.m_nX * 42 + 21, cell.m_nY * 28 + 14); }

  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_one = nullptr;
  CNation* m_two = nullptr;
  CCastle* m_a = nullptr;
  CCastle* m_b = nullptr;
  CCastle* m_c = nullptr;
};

TEST_F(CastleMoveCostTest, CostsAndTurnsComeFromTheInfluenceMap) {
  CWrldInfluenceMap& map = m_small.m_campaign.m_influenceMap;
  EXPECT_EQ(m_a->GetTravelCostTo(m_b->m_ptPosition), 63 * 42);
  EXPECT_EQ(m_b->GetTravelCostTo(m_a->m_ptPosition), 70 * 42);
  // Between two points: from the city whose area holds the first point, whoever is asked.
  EXPECT_EQ(m_c->GetTravelCostBetween(Centre(CPoint2i(6, 1)), m_a->m_ptPosition), 70 * 42);
  EXPECT_EQ(m_c->GetTravelCostBetween(Centre(CPoint2i(3, 0)), m_b->m_ptPosition), 63 * 42);
  // Turns are the destination's cost to the starting cell / 22.5: A's 63 -> 3; C's 8 x 6 = 48 -> 2
  // (B, whose area holds the start, would take 90).
  EXPECT_EQ(m_b->GetTravelTurnsTo(m_a, m_b->m_ptPosition), 3);
  EXPECT_EQ(m_b->GetTravelTurnsTo(m_c, Centre(CPoint2i(6, 2))), 2);
  CPerson* g = m_small.AddPerson(10, m_b);
  m_b->SendPersonToCastle(g, m_a, CPoint2i(-1000, -1000), false, false);
  EXPECT_EQ(g->m_nBusyTurns, 3);

  // Where the map knows no cost, the straight distance in cells stands in: a cell never reached,
  // a point off the grid, a campaign without a loaded map.
  map.SetMoveCostAt(0, 18, INFLUENCE_COST_NONE);
  EXPECT_EQ(m_a->GetTravelCostTo(m_b->m_ptPosition), 7 * 42);
  EXPECT_EQ(m_a->GetTravelCostTo(Centre(CPoint2i(31, 1))), 30 * 42);
  map.Release();
  EXPECT_EQ(m_b->GetTravelCostTo(m_a->m_ptPosition), 7 * 42);
  EXPECT_EQ(m_b->GetTravelTurnsTo(m_a, m_b->m_ptPosition), 0);
}

TEST_F(CastleMoveCostTest, TradeRoutesWalkTheStoredPath) {
  // Seven steps of 9 along A's grid; the same path back from B.
  EXPECT_DOUBLE_EQ(m_a->GetTradeRouteCost(m_b), 63.0 * 42);
  EXPECT_DOUBLE_EQ(m_b->GetTradeRouteCost(m_a), 63.0 * 42);
  EXPECT_DOUBLE_EQ(m_a->GetTradeRouteCost(m_a), 0.0);
  // B's area goes to nation 2: its four steps cost a million times more unless nation 2 trades
  // with A's owner; seen from B the three steps through A's area are the foreign ones.
  m_b->m_pNation = m_two;
  EXPECT_DOUBLE_EQ(m_a->GetTradeRouteCost(m_b), 3 * 9 * 42.0 + 4 * 9 * 42.0 * 1000000.0);
  EXPECT_DOUBLE_EQ(m_b->GetTradeRouteCost(m_a), 3 * 9 * 42.0 * 1000000.0 + 4 * 9 * 42.0);
  m_one->m_setTradeTreaties.Insert(2);
  EXPECT_DOUBLE_EQ(m_a->GetTradeRouteCost(m_b), 63.0 * 42);
  // No stored path (A and C): the travel cost, 8 x 2.
  EXPECT_DOUBLE_EQ(m_c->GetTradeRouteCost(m_a), 16.0 * 42);
}

// A cell's nearest city is the one of smallest cost; on a tie the lower city index wins, and a
// map without cities names none.
TEST_F(CastleMoveCostTest, TiesInTheNearestCityMapGoToTheLowerCityIndex) {
  CWrldInfluenceMap& map = m_small.m_campaign.m_influenceMap;
  struct Case {
    uint16_t anCost[3];
    int nNearest;
  };
  const Case kCases[] = {{{40, 40, 40}, 0}, {{50, 40, 40}, 1}, {{50, 41, 40}, 2}, {{39, 40, 39}, 0}};
  const int nCell = 10 + 5;  // (5, 1)
  for (const Case& k : kCases) {
    for (int i = 0; i < 3; ++i) map.SetMoveCostAt(i, nCell, k.anCost[i]);
    map.ComputeNearestCityMap();
    EXPECT_EQ(map.GetNearestCityIndex(nCell), k.nNearest) << k.anCost[0] << " " << k.anCost[1] << " " << k.anCost[2];
    EXPECT_EQ(map.GetCityAt(CPoint2i(5, 1)), map.GetCity(k.nNearest));
  }
  CWrldInfluenceMap empty;
  CCastleList none;
  empty.Init(&m_small.m_campaign.m_landPathMap, m_small.m_campaign.m_nationList, none);
  empty.ComputeNearestCityMap();
  EXPECT_EQ(empty.GetNearestCityIndex(nCell), -1);
  EXPECT_EQ(empty.GetCityAt(CPoint2i(5, 1)), nullptr);
}

TEST_F(CastleMoveCostTest, ReligionSpreadsWithinTheMoveCostRange) {
  CPerson* pRuler = m_small.AddPerson(100, m_a, PERSON_JOB_RULER);
  pRuler->m_nReligion = 2;
  SeedRandomStream(0, 11);
  for (CCastle* c : {m_b, m_c}) c->m_adPhilosophyWeights[2] = 0.0;
  // C's cost to A is 16 x 42; B's is 70 x 42, beyond 2700 although B is only 7 cells away.
  m_a->UpdateReligionShares();
  EXPECT_GT(m_c->m_adPhilosophyWeights[2], 0.0);
  EXPECT_DOUBLE_EQ(m_b->m_adPhilosophyWeights[2], 0.0);
  m_small.m_campaign.m_influenceMap.Release();
  m_a->UpdateReligionShares();
  EXPECT_GT(m_b->m_adPhilosophyWeights[2], 0.0);
}

}  // namespace
