// The nation's figures at the start of a turn: the war posture table, the blended strength row,
// the intelligence record, the population history, the officials' averages and the friendship
// drift with marriage ties.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/NationalIntelligence.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

TEST(NationalIntelligenceTest, WarPostureTable) {
  struct Case {
    int o, e, f, fr;  // own, at war, friends of enemies, friendly: row 1
    int a;
    double x;
    uint32_t dwPosture;
  } cases[] = {
      {900, 0, 0, 0, 5, 1.0, 8},       // at war with nobody, small
      {1001, 0, 0, 0, 5, 1.0, 4},      // at war with nobody, larger
      {0, 500, 0, 0, 5, 1.0, 8},       // no defence
      {4000, 999, 0, 0, 1, 1.0, 1},    // g = 4: a <= 1 takes the band's value
      {2500, 999, 0, 0, 1, 1.0, 2},    // g = 2.5
      {900, 999, 0, 0, 1, 1.0, 4},     // g = 0.9
      {700, 999, 0, 0, 1, 1.0, 8},     // g = 0.7
      {500, 999, 0, 0, 1, 1.0, 8},     // g = 0.5
      {4000, 999, 0, 0, 5, 1.0, 1},    // f = 4 > 3
      {4000, 999, 1000, 0, 5, 1.0, 2}, // f = 2 > 1.5
      {4000, 999, 3000, 0, 5, 1.0, 4}, // f = 1 > 0.85
      {4000, 999, 6000, 0, 5, 1.0, 8}, // f = 0.57 > 0.5
      {4000, 999, 9000, 0, 5, 1.0, 16},
      {500, 999, 0, 0, 5, 1.0, 16},    // g = 0.5, f = 0.5: desperate
      {500, 999, 0, 500, 5, 1.0, 8},   // f = 1.0 > 0.85
      {500, 999, 0, 0, 5, 2.0, 4},     // x doubles g and f to 1.0: band 0.85, f > 0.8
  };
  for (const Case& c : cases) {
    CNationalIntelligence intel;
    intel.m_dwProblemFlags = 0xFFFF0000u;
    intel.m_aanFigures[0][5] = c.o;
    intel.m_aanFigures[0][0] = c.e;
    intel.m_aanFigures[0][1] = c.f;
    intel.m_aanFigures[0][3] = c.fr;
    intel.SetWarPosture(c.a, c.x);
    EXPECT_EQ(intel.m_dwProblemFlags, c.dwPosture) << c.o << " " << c.e << " " << c.f << " " << c.a;
  }
}

TEST(NationalIntelligenceTest, BlendStrengthRows) {
  CNationalIntelligence intel;
  for (int i = 0; i < INTELLIGENCE_FIGURE_COLUMNS; ++i) {
    intel.m_aanFigures[0][i] = 100 * i;
    intel.m_aanFigures[2][i] = 10;
    intel.m_aanFigures[3][i] = 7;
  }
  intel.m_aanFigures[4][6] = 42;
  intel.BlendStrengthRows(1.5, 1.0, 0.5);
  EXPECT_EQ(intel.m_aanFigures[4][0], 4);   // (0 + 10 + 3.5) / 3 = 4.5 truncated
  EXPECT_EQ(intel.m_aanFigures[4][2], 104);  // (300 + 10 + 3.5) / 3 = 104.5
  EXPECT_EQ(intel.m_aanFigures[4][6], 42);   // the seventh column stays
}

class NationStatisticsTest : public ::testing::Test {
 protected:
  NationStatisticsTest() {
    m_a = m_small.AddNation(1);
    m_b = m_small.AddNation(2);
    m_ca = AddCastle(3, m_a, CPoint2i(0, 0), 1000);
    m_cb = AddCastle(4, m_b, CPoint2i(5000, 0), 3000);
    m_a->m_nCapitalID = 3;
    m_b->m_nCapitalID = 4;
    m_rulerA = m_small.AddPerson(10, m_ca, PERSON_JOB_RULER);
    m_rulerB = m_small.AddPerson(20, m_cb, PERSON_JOB_RULER);
    m_a->m_apKeyPosts[NATION_POST_RULER] = m_rulerA;
    m_b->m_apKeyPosts[NATION_POST_RULER] = m_rulerB;
    m_a->InitFriendships();
    SeedRandomStream(0, 7);
  }
  CCastle* AddCastle(int32_t nID, CNation* pNation, const CPoint2i& pt, int nPopulation) {
    CCastle* c = m_small.AddCastle(nID, pNation);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_ptPosition = pt;
    c->m_resource.m_nPopulation = nPopulation;
    return c;
  }
  void Marry(int32_t nHis, int32_t nHers) {
    CPerson* his = m_small.AddPerson(nHis, m_ca, PERSON_JOB_FAMILY_MEMBER);
    CPerson* hers = m_small.AddPerson(nHers, m_cb, PERSON_JOB_FAMILY_MEMBER);
    his->m_nSpouseID = nHers;
    hers->m_nSpouseID = nHis;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  SmallCampaign m_small;
  CNation* m_a = nullptr;
  CNation* m_b = nullptr;
  CCastle* m_ca = nullptr;
  CCastle* m_cb = nullptr;
  CPerson* m_rulerA = nullptr;
  CPerson* m_rulerB = nullptr;
};

TEST_F(NationStatisticsTest, IntelligenceSortsArmiesAndStrengthsByRelationship) {
  m_a->m_setAtWar.Insert(2);
  m_b->m_setAtWar.Insert(1);
  CWorldArmy* theirs = m_small.AddArmy(m_cb, 21, 30);
  CWorldArmy* ours = m_small.AddArmy(m_ca, 11, 30);
  theirs->SetLocation(CPoint2i(100, 0));
  m_cb->m_resource.m_nLightInfantry = 500;
  m_a->m_aAICastleLists[0].Add(m_ca);
  m_a->UpdateIntelligence(&m_small.m_campaign);
  const CNationalIntelligence& intel = m_a->m_intelligence;
  EXPECT_EQ(intel.m_listAllArmies.GetCount(), 2);
  EXPECT_TRUE(intel.m_listEnemyArmies.Contains(theirs));
  EXPECT_FALSE(intel.m_listEnemyArmies.Contains(ours));
  EXPECT_EQ(intel.m_aanFigures[0][0], m_b->m_castleList.GetTotalDefenceStrength());
  EXPECT_EQ(intel.m_aanFigures[0][5], m_a->m_castleList.GetTotalDefenceStrength());
  // Only their army stands near our border (within 500 of a front-line castle).
  EXPECT_EQ(intel.m_aanFigures[1][0], theirs->GetStrength(true, true));
  EXPECT_EQ(intel.m_nStrongestNationID, 2);
  EXPECT_EQ(intel.m_nWeakestNationID, 2);
  EXPECT_NE(intel.m_dwProblemFlags & 0x1F, 0u);
}

// The refresh at every turn's start keeps the war target the foreign policy chose on an earlier
// turn, so that the missions against it go on; a target nation that is gone is forgotten.
TEST_F(NationStatisticsTest, IntelligenceRefreshKeepsTheWarTargetWhileItsNationLasts) {
  struct Case {
    int32_t nTarget, nAfter;
  };
  for (const Case& k : {Case{2, 2}, Case{7, -1}, Case{-1, -1}}) {
    m_a->m_intelligence.m_nTargetNationID = k.nTarget;
    m_a->UpdateTurnStatistics();
    EXPECT_EQ(m_a->m_intelligence.m_nTargetNationID, k.nAfter) << k.nTarget;
  }
}

TEST_F(NationStatisticsTest, PopulationHistoryKeepsTwelveTurns) {
  for (int i = 0; i < 15; ++i) {
    m_ca->m_resource.m_nPopulation = 1000 + i;
    m_a->UpdateTurnStatistics();
  }
  const CIntList& history = m_a->m_history.m_listB;
  ASSERT_EQ(history.GetCount(), 12);
  EXPECT_EQ(history.m_lstValues.front(), 1003);
  EXPECT_EQ(history.m_lstValues.back(), 1014);
}

TEST_F(NationStatisticsTest, OfficialsAverages) {
  m_rulerA->m_nLeadership = 60;
  CPerson* minister = m_small.AddPerson(12, m_ca, PERSON_JOB_PRIME_MINISTER);
  minister->m_nLeadership = 41;
  m_a->UpdateTurnStatistics();
  EXPECT_EQ(m_a->m_anForeignPolicyValues[2], 50);  // (60 + 41) / 2
  EXPECT_GT(m_a->m_dForeignPolicyValue, 0.0);
  // A nation without officials: every average is -1.
  m_ca->m_personList.RemovePerson(m_rulerA);
  m_ca->m_personList.RemovePerson(minister);
  m_a->UpdateTurnStatistics();
  EXPECT_EQ(m_a->m_dForeignPolicyValue, -1.0);
  EXPECT_EQ(m_a->m_anForeignPolicyValues[0], -1);
  EXPECT_EQ(m_a->m_anForeignPolicyValues[3], -1);
}

TEST_F(NationStatisticsTest, MarriageTiesMoveFriendship) {
  Marry(13, 23);
  Marry(14, 24);
  EXPECT_EQ(m_a->CountMarriageTiesWith(m_b), 2);
  // Equal rulers' popularity, no treaties: the ties give 20, the drift at most one step.
  int nBefore = m_a->GetFriendship(m_b);
  m_a->UpdateTurnStatistics();
  EXPECT_NEAR(m_a->GetFriendship(m_b), nBefore + 20, 1);
  EXPECT_EQ(m_b->GetFriendship(m_a), m_a->GetFriendship(m_b));
  // At war the same ties cost 40.
  m_a->m_setAtWar.Insert(2);
  m_b->m_setAtWar.Insert(1);
  nBefore = m_a->GetFriendship(m_b);
  m_a->UpdateTurnStatistics();
  EXPECT_NEAR(m_a->GetFriendship(m_b), nBefore - 40, 1);
}

}  // namespace
