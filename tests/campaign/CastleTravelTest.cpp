// Persons travelling between castles with their families, reserve generals taken over, armies
// handed to another castle and travellers joining their armies.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "nations/Job.h"
#include "nations/WorldArmy.h"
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

}  // namespace
