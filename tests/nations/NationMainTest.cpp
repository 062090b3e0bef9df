#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "sampledata/SampleCampaign.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "AINationWorld.h"

namespace {

// Nation 1 with agents at its capital, at war with nation 2, whose castle 20 sees an army of
// nation 1 close in, whose army stands at its capital and whose second castle has a governor.
struct NinjaWorld : AINationWorld {
  CNation* own = AddNation(1, 0);
  CNation* target = AddNation(2, 300);
  CCastle* town = AddCastle(21, target, 400);
  CWorldArmy* ownArmy = nullptr;
  CWorldArmy* targetArmy = nullptr;
  explicit NinjaWorld(int nAgents) {
    InitFriendships();
    SetWar(own, target);
    own->m_intelligence.m_nTargetNationID = 2;
    own->GetCapital()->m_resource.m_nGold = 100;
    for (int k = 0; k < nAgents; ++k) {
      CPerson* p = c.AddPerson(500 + k, own->GetCapital(), PERSON_JOB_NINJA);
      p->m_dwSpecialAbilities = 0x2000;
      p->m_nIntelligence = 80;
    }
    ownArmy = c.AddArmy(own->GetCapital(), 600, 20);
    targetArmy = c.AddArmy(target->GetCapital(), 601, 20);
    target->GetCapital()->m_listNearbyArmiesA.Add(ownArmy);
    town->m_pGovernor = c.AddPerson(602, town, PERSON_JOB_GOVERNOR);
  }
  int Jobs() { return c.m_campaign.m_jobList.GetCount(); }
};

TEST(NationNinjaMissionsTest, MissionsAgainstTheWarTarget) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  {
    // No war target, or too few agents (2 x 0.4 = 0): no mission.
    NinjaWorld w(5);
    w.own->m_intelligence.m_nTargetNationID = -1;
    EXPECT_EQ(w.own->AI_HandleNinjaMissions(-1), nullptr);
    NinjaWorld few(2);
    SeedRandomStream(0, 8);
    EXPECT_EQ(few.own->AI_HandleNinjaMissions(-1), nullptr);
    EXPECT_EQ(w.Jobs() + few.Jobs(), 0);
  }
  {
    // Five agents: two missions against another nation, none handed back.
    NinjaWorld w(5);
    SeedRandomStream(0, 8);
    EXPECT_EQ(w.own->AI_HandleNinjaMissions(-1), nullptr);
    ASSERT_EQ(w.Jobs(), 2);
    for (const CJob* j : w.c.m_campaign.m_jobList.m_lstJobs) {
      EXPECT_NE(j->m_dwResultType, JOB_RESULTS_NONE);
      EXPECT_EQ(j->GetTargetNationID(), 2);
      EXPECT_GE(j->m_nAgentID, 500);
      EXPECT_LE(j->m_nAgentID, 504);
    }
    // With bit 0x100 the nation wants three.
    NinjaWorld more(5);
    more.own->m_dwPolicyFlags = 0x100;
    SeedRandomStream(0, 8);
    more.own->AI_HandleNinjaMissions(-1);
    EXPECT_EQ(more.Jobs(), 3);
  }
  {
    // The first mission against the player's nation is handed back at once.
    NinjaWorld w(5);
    w.Campaign().m_nPlayerNationID = 2;
    SeedRandomStream(0, 8);
    CJob* pJob = w.own->AI_HandleNinjaMissions(-1);
    ASSERT_NE(pJob, nullptr);
    EXPECT_EQ(w.Jobs(), 1);
    EXPECT_EQ(pJob->GetTargetNationID(), 2);
  }
  {
    // Pemra: the castle's clever generals are the agents.
    ScopedGameFlags pemra(GAMEFLAG_PEMRA);
    NinjaWorld w(0);
    for (int k = 0; k < 5; ++k) {
      CPerson* g = w.c.AddPerson(700 + k, w.own->GetCapital(), PERSON_JOB_GENERAL);
      g->m_nIntelligence = k < 3 ? 70 : 40;
      w.own->GetCapital()->m_listReserveGenerals.AddTail(g);
    }
    SeedRandomStream(0, 8);
    w.own->AI_HandleNinjaMissions(w.own->GetCapital()->m_nID);
    ASSERT_EQ(w.Jobs(), 1);  // three agents x 0.4
    EXPECT_GE(w.c.m_campaign.m_jobList.m_lstJobs.front()->m_nAgentID, 700);
    EXPECT_LE(w.c.m_campaign.m_jobList.m_lstJobs.front()->m_nAgentID, 702);
  }
}

TEST(NationMainTest, StepsOfTheTurn) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  NinjaWorld w(5);
  CNation* n = w.own;
  n->m_history.m_listA.AddTail(9);
  for (int k = 0; k < 7; ++k) n->m_history.m_listPeace.AddTail(k);
  n->m_nJointAttackCountdown = 1;
  // A friendship change of seven months ago goes; one of five months ago stays.
  CDate old = w.Campaign().m_date, recent = w.Campaign().m_date;
  for (int k = 0; k < 7; ++k) old.PrevMonth();
  for (int k = 0; k < 5; ++k) recent.PrevMonth();
  n->m_history.m_listCauseEffects.AddRecord(1, 2, 1, -5, old, old);
  n->m_history.m_listCauseEffects.AddRecord(1, 2, 1, -6, recent, recent);
  // The player's nation without the computer's help: its own decisions are not taken.
  w.Campaign().m_nPlayerNationID = 1;
  n->m_bAIControlled = false;
  n->m_dLevyRate = 0.9;
  // A castle of the nation without governor, and a general at the capital who could take it.
  CCastle* fort = w.AddCastle(11, n, 30);
  CPerson* pGeneral = w.c.AddPerson(700, n->GetCapital(), PERSON_JOB_GENERAL);
  pGeneral->m_nLevel = 80;
  pGeneral->m_nLeadership = 95;
  SeedRandomStream(0, 8);
  n->AI_Main(false);
  EXPECT_EQ(fort->m_pGovernor, nullptr);  // the player appoints his own governors
  EXPECT_EQ(n->m_nJointAttackCountdown, 0);
  EXPECT_EQ(n->m_history.m_listA.GetCount(), 2);
  EXPECT_EQ(n->m_history.m_listA.GetLast(), -1);
  EXPECT_EQ(n->m_history.m_listPeace.GetCount(), 6);
  EXPECT_EQ(n->m_history.m_listPeace.GetFirst(), 2);
  EXPECT_EQ(n->m_history.m_listCauseEffects.GetCount(), 1);
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.9);
  EXPECT_EQ(w.Jobs(), 0);
  EXPECT_EQ(n->m_aAICastleLists[1].GetCount(), 2);  // the lines are drawn for every nation
  EXPECT_EQ(n->GetCapital()->m_dwFlags & 7u, 0u);    // the player's castles keep their roles
  // Under the computer: the policy, the missions and the castle policy.
  n->AI_Main(true);
  EXPECT_NE(fort->m_pGovernor, nullptr);  // the empty governor post is filled
  EXPECT_EQ(n->m_nJointAttackCountdown, 0);
  EXPECT_DOUBLE_EQ(n->m_dLevyRate, 0.15);
  EXPECT_EQ(w.Jobs(), 2);
  EXPECT_NE(n->GetCapital()->m_dwFlags & 3u, 0u);
  // A nation without a capital keeps its problem word.
  CNation* bare = w.c.AddNation(3);
  bare->m_intelligence.m_dwProblemFlags = 0x1234;
  bare->AI_Main(true);
  EXPECT_EQ(bare->m_intelligence.m_dwProblemFlags, 0x1234u);
}

// The sample campaign, every nation under the computer for two years, twice from one seed.
std::string PlaySample(int nTurns) {
  std::unique_ptr<CCampaignData> c = sampledata::BuildSampleCampaign();
  for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 1542);
  std::string strLog;
  for (int t = 0; t < nTurns; ++t) {
    for (CNation* n : c->m_nationList.m_lstNations) {
      if (n->IsSpecialNation()) continue;
      int nReason = 0;
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) < 25) {
        EXPECT_EQ(n->AI_SetForeignPolicy(true, &nReason), 0);
      }
      n->AI_Main(true);
    }
    c->AdvanceMonths(1);
  }
  for (const CNation* n : c->m_nationList.m_lstNations) {
    strLog += "n" + std::to_string(n->m_nID) + " war";
    for (int32_t id : n->m_setAtWar.m_setValues) strLog += " " + std::to_string(id);
    strLog += " allies";
    for (int32_t id : n->m_setMilitaryTreaties.m_setValues) strLog += " " + std::to_string(id);
    strLog += " problems " + std::to_string(n->m_intelligence.m_dwProblemFlags) + "\n";
  }
  for (const CJob* j : c->m_jobList.m_lstJobs)
    strLog += "job " + std::to_string(j->m_nID) + " " + std::to_string(j->m_dwMissionType) + " " +
              std::to_string(j->m_dwResultType) + "\n";
  return strLog;
}

TEST(NationMainTest, SampleCampaignUnderTheComputer) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  const std::string a = PlaySample(24);
  EXPECT_EQ(a, PlaySample(24));
  // The start has one war (12 and 9); the computer players declare more and send agents.
  size_t nWars = 0;
  for (size_t p = a.find(" war "); p != std::string::npos; p = a.find(" war ", p + 1)) ++nWars;
  EXPECT_GT(nWars, 2u) << a;
  EXPECT_NE(a.find("job "), std::string::npos) << a;
}

}  // namespace
