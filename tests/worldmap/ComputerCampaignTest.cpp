// The sample campaign played by the computer alone, as the headless campaign plays it: the
// nations' armies march on the castles of their enemies, take them, wars end and treaties are
// signed.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "campaign/CampaignDataList.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"
#include "worldmap/DDModeWrld.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

class ComputerCampaignTest : public WorkDirTest {
 protected:
  void SetUp() override { CopySampleSet(m_dir.Path(), {"Brask"}); }
  ScopedGameFlags m_flags;
};

using Pairs = std::set<std::pair<int32_t, int32_t>>;

// The seeds the sample campaign is played with.
constexpr uint32_t kSeeds = 8;

// The pairs of nations at war, each pair once.
Pairs Wars(const CCampaignData& c) {
  Pairs wars;
  for (const CNation* a : c.m_nationList.m_lstNations)
    for (const CNation* b : c.m_nationList.m_lstNations)
      if (a && b && a->m_nID < b->m_nID && (a->IsAtWarWith(b) || b->IsAtWarWith(a)))
        wars.insert({a->m_nID, b->m_nID});
  return wars;
}

// The pairs of nations bound by a military treaty, each pair once.
Pairs Allies(const CCampaignData& c) {
  Pairs allies;
  for (const CNation* a : c.m_nationList.m_lstNations)
    for (const CNation* b : c.m_nationList.m_lstNations)
      if (a && b && a->m_nID < b->m_nID && a->HasMilitaryTreatyWith(b) &&
          b->HasMilitaryTreatyWith(a))
        allies.insert({a->m_nID, b->m_nID});
  return allies;
}

// The ids of the campaign's world armies.
std::set<int32_t> ArmyIds(const CCampaignData& c) {
  std::set<int32_t> ids;
  for (const CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p) ids.insert(p->m_nID);
  return ids;
}

// What happened in one run of the sample campaign.
struct Course {
  // A war ended in peace when both its nations are still there.
  bool bConquered = false, bWarBegun = false, bWarEnded = false, bPeace = false, bSigned = false;
  int nEngagements = 0;
  // Missions carried out in the run, and the armies raised in it that were seen under orders
  // (an enemy army or a castle to go for, or a route) at the end of a cycle.
  std::set<int32_t> missions, orderedArmies;
  int nArmiesRaised = 0;
  // Armies found at the end of a cycle that were not there at the end of the one before: the
  // raised armies that outlived the cycle they were raised in.
  int nArmiesOutlivingTheirCycle = 0;
  // What broke the campaign's rules at the end of a cycle, once each: a nation left to nobody
  // while the computer plays every clan, a person ruling twice, a nation with two rulers, an army
  // without supplies in its own nation's land, where it stood the cycle before (but for an enemy
  // agent's fire), a general leading more soldiers than his kind allows.
  std::set<std::string> broken;
};

// The hand-over record that enters the sample campaign as a new campaign from the start list.
CWorldInfo* NewSampleCampaignEntry() {
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
  pInfo->m_nCampaignID = sampledata::kSampleCampaignID;
  pInfo->m_ppNewCampaign = new CCampaignData*(CCampaignDataList::ReadOne(
      FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str(), sampledata::kSampleCampaignID));
  return pInfo;
}

// The sample campaign entered as the headless campaign enters it (a new campaign from the start
// list, whose castles the entry moves from the start layout onto the map), every random stream
// seeded from the campaign's seed plus the offset, and played for the given cycles; the play
// stops early once castles were taken, a war ended in peace and a treaty was signed when
// bUntilSeen.
Course PlaySample(uint32_t nSeedOffset, int nCycles = 60, bool bUntilSeen = true) {
  CDDModeWrld world(NewSampleCampaignEntry());
  // As the shell does for a mode it ran, the hand-over record goes with the screen, whatever
  // the test's end.
  struct HandOver {
    CDDModeWrld& w;
    ~HandOver() {
      w.Release();
      delete w.m_pInterModeData;
      w.m_pInterModeData = nullptr;
    }
  } handOver{world};
  Course course;
  if (!world.InitCampaignData()) {
    ADD_FAILURE() << "the sample campaign does not start";
    return course;
  }
  CCampaignData& c = *world.m_pCampaignData;
  world.GetMapLoader().LoadMapData();
  world.m_turn.SetAllNationsByComputer(true);
  world.m_turn.m_bAutoPlay = true;
  c.m_nRandomSeed += static_cast<int32_t>(nSeedOffset);
  for (int n = 0; n < RANDOM_STREAM_COUNT; ++n)
    SeedRandomStream(n, static_cast<uint32_t>(c.m_nRandomSeed));

  // Every war that stood at some time; one has ended when its pair is no longer at war.
  Pairs seen = Wars(c);
  const Pairs warsAtStart = seen;
  const Pairs alliesAtStart = Allies(c);
  const std::set<int32_t> armiesAtStart = ArmyIds(c);
  std::set<int32_t> jobsAtStart;
  for (const CJob* p : c.m_jobList.m_lstJobs)
    if (p) jobsAtStart.insert(p->m_nID);
  std::set<int32_t> armiesBefore = armiesAtStart, armiesAtHome;
  for (int nTurn = 1; nTurn <= nCycles &&
                      !(bUntilSeen && course.bConquered && course.bPeace && course.bSigned);
       ++nTurn) {
    world.m_turn.RunCampaignCycle();
    for (const CJob* p : c.m_jobList.m_lstJobs)
      if (p && !jobsAtStart.count(p->m_nID) && p->m_dSuccess >= 0.0 &&
          p->m_dwResultType != JOB_RESULTS_NONE)
        course.missions.insert(p->m_nID);
    for (const CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
      if (p && !armiesAtStart.count(p->m_nID) &&
          (p->m_nTargetArmyID != -1 || p->m_nTargetCastleID != -1 || !p->m_listPath.IsEmpty()))
        course.orderedArmies.insert(p->m_nID);
    std::map<int32_t, int> rulers;
    for (const CNation* pNation : c.m_nationList.m_lstNations) {
      if (!pNation) continue;
      if (!pNation->m_bAIControlled) course.broken.insert("nation " + std::to_string(pNation->m_nID) + " played by nobody");
      if (const CPerson* pRuler = pNation->GetRuler(false))
        if (++rulers[pRuler->m_nID] > 1) course.broken.insert("person " + std::to_string(pRuler->m_nID) + " rules twice");
      int nHolders = 0;
      for (const CPerson* p : c.m_personList.m_lstPersons)
        nHolders += p && p->m_bAlive && p->m_nNationID == pNation->m_nID && (p->m_dwJobFlag & PERSON_JOB_RULER);
      if (nHolders > 1) course.broken.insert("nation " + std::to_string(pNation->m_nID) + " with two rulers");
    }
    // An army that stood in its own land when its nation's turn fed it (an army marching in
    // arrives as hungry as it set out).
    std::set<int32_t> atHome;
    for (const CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
      if (const CNation* pNation = p ? p->GetNation() : nullptr; pNation && pNation->IsArmyInTerritory(p)) {
        atHome.insert(p->m_nID);
        if (p->m_nSupplies <= 0 && p->m_nBurnedSuppliesTurns <= 0 && armiesAtHome.count(p->m_nID))
          course.broken.insert("army " + std::to_string(p->m_nID) + " starves in its own land");
      }
    armiesAtHome = atHome;
    // A general leads no more soldiers than his kind allows: the battle fields every soldier
    // the campaign counts.
    for (const CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
      if (p)
        for (const CPerson* q : p->m_listPersons.m_lstPersons)
          if (q && q->m_nTroopCount > GetMaxTroopsOfUnitType(q->m_nTroopType))
            course.broken.insert("general " + std::to_string(q->m_nID) + " leads " + std::to_string(q->m_nTroopCount) +
                                 " of troop type " + std::to_string(q->m_nTroopType));
    const std::set<int32_t> armiesNow = ArmyIds(c);
    for (int32_t nID : armiesNow) course.nArmiesOutlivingTheirCycle += armiesBefore.count(nID) ? 0 : 1;
    armiesBefore = armiesNow;
    for (const std::string& s : world.m_turn.m_notices)
      if (s.rfind("castle conquered", 0) == 0) course.bConquered = true;
    const Pairs now = Wars(c);
    for (const auto& war : seen)
      if (!now.count(war)) {
        course.bWarEnded = true;
        if (c.m_nationList.GetNationByID(war.first) && c.m_nationList.GetNationByID(war.second))
          course.bPeace = true;
      }
    for (const auto& war : now)
      if (!warsAtStart.count(war)) course.bWarBegun = true;
    seen.insert(now.begin(), now.end());
    // Both sides hold the treaty, as signing it writes it.
    for (const auto& pair : Allies(c))
      if (!alliesAtStart.count(pair)) course.bSigned = true;
  }
  course.nEngagements = world.m_turn.m_nEngagementCount;
  course.nArmiesRaised = world.m_turn.m_nArmiesRaised;
  return course;
}

// Under the switch the player's nation is the computer's from the moment the switch is set,
// through its cycles and again at once after a save and a load.
TEST_F(ComputerCampaignTest, ThePlayersNationStaysTheComputersThroughCyclesAndALoad) {
  GAME_SetBuildGameFlags();
  const std::string strSave = m_dir.Path() + "/computer.ste";
  int32_t nPlayer = -1;
  {
    CDDModeWrld world(NewSampleCampaignEntry());
    ASSERT_TRUE(world.InitCampaignData());
    world.GetMapLoader().LoadMapData();
    world.m_turn.m_bAutoPlay = true;
    nPlayer = world.m_pCampaignData->m_nPlayerNationID;
    const CNation* pPlayer = world.m_pCampaignData->m_nationList.GetNationByID(nPlayer);
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_FALSE(pPlayer->m_bAIControlled);
    world.m_turn.SetAllNationsByComputer(true);
    EXPECT_TRUE(pPlayer->m_bAIControlled);
    for (int nCycle = 1; nCycle <= 2; ++nCycle) {
      world.m_turn.RunCampaignCycle();
      pPlayer = world.m_pCampaignData->m_nationList.GetNationByID(nPlayer);
      ASSERT_NE(pPlayer, nullptr);
      EXPECT_TRUE(pPlayer->m_bAIControlled) << "cycle " << nCycle;
    }
    EXPECT_TRUE(world.SaveCampaignToPath(strSave.c_str()));
    world.Release();
    delete world.m_pInterModeData;
    world.m_pInterModeData = nullptr;
  }
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
  pInfo->m_nCampaignID = -1;
  CDDModeWrld world(pInfo);
  world.LoadCampaignFromPath(strSave.c_str());
  ASSERT_NE(world.m_pCampaignData, nullptr);
  world.m_turn.SetAllNationsByComputer(true);
  const CNation* pPlayer = world.m_pCampaignData->m_nationList.GetNationByID(nPlayer);
  ASSERT_NE(pPlayer, nullptr);
  EXPECT_TRUE(pPlayer->m_bAIControlled);
  world.m_turn.SetAllNationsByComputer(false);
  EXPECT_FALSE(pPlayer->m_bAIControlled);
  world.Release();
  delete world.m_pInterModeData;
  world.m_pInterModeData = nullptr;
}

// The course depends on every draw of the cycle, so it is judged over several seeds: in each the
// armies fight, and over them castles are taken, wars end (some in peace) and treaties are
// signed.
TEST_F(ComputerCampaignTest, ArmiesTakeEnemyCastlesWarsEndAndTreatiesAreSigned) {
  GAME_SetBuildGameFlags();
  int nConquered = 0, nWarEnded = 0, nPeace = 0, nSigned = 0;
  std::string strCourses;
  for (uint32_t nOffset = 0; nOffset < kSeeds; ++nOffset) {
    const Course course = PlaySample(nOffset);
    strCourses += "seed +" + std::to_string(nOffset) + ": conquered " +
                  std::to_string(course.bConquered) + ", war ended " +
                  std::to_string(course.bWarEnded) + ", peace " + std::to_string(course.bPeace) +
                  ", signed " + std::to_string(course.bSigned) +
                  ", engagements " + std::to_string(course.nEngagements) + "\n";
    EXPECT_GT(course.nEngagements, 0) << "seed +" << nOffset;
    nConquered += course.bConquered;
    nWarEnded += course.bWarEnded;
    nPeace += course.bPeace;
    nSigned += course.bSigned;
  }
  EXPECT_GT(nConquered, 0) << strCourses;
  EXPECT_GT(nWarEnded, 0) << strCourses;
  EXPECT_GT(nPeace, 0) << strCourses;
  EXPECT_GT(nSigned, 0) << strCourses;
}

// The runs dravolen-campaign makes: 48 cycles with every nation under the computer, here from
// the sample's own seed and the ones after it. In every run nations go to war, treaties are
// signed, agents are sent out on missions and the armies raised are led against the enemy; over
// the runs a war ends in peace, and most armies raised outlive the cycle they were raised in.
TEST_F(ComputerCampaignTest, FourYearsUnderTheComputerShowEveryKindOfDecision) {
  GAME_SetBuildGameFlags();
  int nPeace = 0, nRaised = 0, nOutliving = 0;
  std::string strCourses;
  for (uint32_t nOffset = 0; nOffset < kSeeds; ++nOffset) {
    const Course course = PlaySample(nOffset, 48, false);
    nRaised += course.nArmiesRaised;
    nOutliving += course.nArmiesOutlivingTheirCycle;
    const std::string strSeed = "seed +" + std::to_string(nOffset);
    strCourses += strSeed + ": war begun " + std::to_string(course.bWarBegun) + ", peace " +
                  std::to_string(course.bPeace) + ", signed " + std::to_string(course.bSigned) +
                  ", missions " + std::to_string(course.missions.size()) + ", armies raised " +
                  std::to_string(course.nArmiesRaised) + ", under orders " +
                  std::to_string(course.orderedArmies.size()) + ", outliving their cycle " +
                  std::to_string(course.nArmiesOutlivingTheirCycle) + "\n";
    for (const std::string& s : course.broken) ADD_FAILURE() << strSeed << ": " << s;
    EXPECT_TRUE(course.bWarBegun) << strSeed;
    EXPECT_TRUE(course.bSigned) << strSeed << "\n" << strCourses;
    EXPECT_FALSE(course.missions.empty()) << strSeed;
    EXPECT_FALSE(course.orderedArmies.empty()) << strSeed;
    nPeace += course.bPeace;
  }
  EXPECT_GT(nPeace, 0) << strCourses;
  EXPECT_GT(2 * nOutliving, nRaised) << strCourses;
}

}  // namespace
