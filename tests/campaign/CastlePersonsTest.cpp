// The castle's persons: queries, reserve and army moves, costs, new persons and recruited
// generals, generals picked for an army, and what other nations may know of the castle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "nations/WorldArmy.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

// Copies the ids in list order, so comparing the result with a vector checks the order of the list
// as well as its members.
std::vector<int32_t> IdsOf(const CPersonList& list) {
  std::vector<int32_t> v;
  for (const CPerson* p : list.m_lstPersons) v.push_back(p->m_nID);
  return v;
}

// Nation 1 owns castle 1, and the castle is given its campaign by hand before a test uses it. The
// flags member is declared before the campaign, so it is built first and destroyed last.
class CastlePersonsTest : public ::testing::Test {
 protected:
  CastlePersonsTest() {
    m_nation = m_small.AddNation(1);
    m_castle = m_small.AddCastle(1, m_nation);
    m_castle->m_pCampaignData = &m_small.m_campaign;
    m_castle->m_nCulture = 1;
  }
  // The person starts out historical and at level 2, which passes the strictest filter below;
  // tests then change one property at a time. He joins the castle's persons but not its reserve,
  // so a test that needs a reserve general must add him to m_listReserveGenerals itself.
  CPerson* Add(int32_t nID, uint32_t dwJob = PERSON_JOB_GENERAL) {
    CPerson* p = m_small.AddPerson(nID, m_castle, dwJob);
    p->m_bHistorical = true;
    p->m_nLevel = 2;
    return p;
  }

  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
};

TEST_F(CastlePersonsTest, CollectPersonsByFilters) {
  Add(1);
  CPerson* b = Add(2);
  b->m_bHistorical = false;  // a generic general
  Add(3, PERSON_JOB_NINJA);
  Add(4, PERSON_JOB_FREE);
  Add(5)->m_nBusyTurns = 2;
  Add(6)->m_nLevel = 1;
  CPersonList all;
  // The level limit is exclusive: with 1, person 6 at level 1 drops out and the level 2 persons
  // stay. Busy person 5 is dropped here too.
  m_castle->CollectPersons(all, true, true, 1, true, false, true, false);
  EXPECT_EQ(IdsOf(all), (std::vector<int32_t>{1, 2, 3, 4}));
  CPersonList strict;
  // Person 5 stays although he is busy. The generic general 2, ninja 3, free person 4 and level 1
  // person 6 are filtered out.
  m_castle->CollectPersons(strict, false, false, 1, false, false, false, false);
  EXPECT_EQ(IdsOf(strict), (std::vector<int32_t>{1, 5}));
  CPersonList posts;
  // With a limit of 0, level 1 is high enough and person 6 is back; only free person 4 is missing.
  m_castle->CollectPersons(posts, false, true, 0, true, true, true, true);
  EXPECT_EQ(IdsOf(posts), (std::vector<int32_t>{1, 2, 3, 5, 6}));

  CPersonList withJob, withoutJob, availableWithoutJob;
  // The job mask matches when one of its bits fits: 3 holds only the ninja job and 4 only the free
  // one. The call without these jobs returns the other four persons, so the two lists split the
  // castle's six.
  m_castle->CollectPersonsWithJob(withJob, PERSON_JOB_NINJA | PERSON_JOB_FREE);
  EXPECT_EQ(IdsOf(withJob), (std::vector<int32_t>{3, 4}));
  m_castle->CollectPersonsWithoutJob(withoutJob, PERSON_JOB_NINJA | PERSON_JOB_FREE);
  EXPECT_EQ(IdsOf(withoutJob), (std::vector<int32_t>{1, 2, 5, 6}));
  // Compared with the list before, only busy person 5 is gone. Level plays no part, as person 6
  // stays.
  m_castle->CollectAvailablePersonsWithoutJob(availableWithoutJob, PERSON_JOB_NINJA | PERSON_JOB_FREE);
  EXPECT_EQ(IdsOf(availableWithoutJob), (std::vector<int32_t>{1, 2, 6}));
}

TEST_F(CastlePersonsTest, AddPersonAndArmyMoves) {
  CCastle* pOther = m_small.AddCastle(2, m_small.AddNation(2));
  CPerson* g = m_small.AddPerson(10, pOther);
  EXPECT_EQ(g->m_nNationID, 2);
  // The general comes from castle 2 of nation 2, so joining must rewrite both his nation and his
  // base castle, besides entering him in the person list and the reserve.
  m_castle->AddPerson(g);
  m_castle->AddPerson(g);  // twice: one entry each
  EXPECT_EQ(g->m_nNationID, 1);
  EXPECT_EQ(g->m_nBaseCastleID, 1);
  EXPECT_EQ(m_castle->m_listReserveGenerals.GetCount(), 1);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 1);
  EXPECT_TRUE(m_castle->IsReserveGeneral(10, true));
  g->m_nBusyTurns = 1;
  // The second argument asks for a general who is also available. While busy he still belongs to
  // the reserve, but only the call with false says so.
  EXPECT_FALSE(m_castle->IsReserveGeneral(10, true));
  EXPECT_TRUE(m_castle->IsReserveGeneral(10, false));
  g->m_nBusyTurns = 0;

  auto* pArmy = new CWorldArmy;
  pArmy->m_nID = 77;
  m_small.m_campaign.m_worldArmyList.Add(pArmy);
  CPerson* h = Add(11);
  // Person 11 is among the castle's persons, yet the move is decided by the reserve list. The same
  // call works further down, once he has been added there.
  m_castle->MoveReserveGeneralToArmy(pArmy, h);  // not a reserve general: nothing
  EXPECT_EQ(pArmy->m_listPersons.GetCount(), 0);
  m_castle->m_listReserveGenerals.AddTail(h);
  m_castle->MoveReserveGeneralToArmy(pArmy, g);  // no commander yet: he commands
  EXPECT_EQ(pArmy->m_nCommanderID, 10);
  m_castle->MoveReserveGeneralToArmy(pArmy, h);
  EXPECT_EQ(h->m_nSuperiorID, 10);
  EXPECT_FALSE(m_castle->IsReserveGeneral(11, false));
  CPerson* pGovernor = Add(12, PERSON_JOB_GOVERNOR);
  // Rank decides the place in the list, not the command: the governor goes in front of 10 and 11,
  // while 10 stays commander and becomes the governor's superior.
  m_castle->AddGeneralToArmy(pArmy, pGovernor, false);  // higher rank: first in the list
  EXPECT_EQ(IdsOf(pArmy->m_listPersons), (std::vector<int32_t>{12, 10, 11}));
  EXPECT_EQ(pGovernor->m_nWorldArmyID, 77);
  EXPECT_EQ(pGovernor->m_nSuperiorID, 10);
  // Person 11 is in the army already; the true flag now gives him the command. The former
  // commander and the governor must both point to him afterwards, or the army would have two
  // chains of command.
  m_castle->AddGeneralToArmy(pArmy, h, true);
  EXPECT_EQ(pArmy->m_nCommanderID, 11);
  EXPECT_EQ(g->m_nSuperiorID, 11);
  EXPECT_EQ(pGovernor->m_nSuperiorID, 11);

  // The bit 0x10000 stays with the castle: of 0x10083 only 0x83 reaches the army. The army has to
  // be in m_listArmies before the mission is passed on.
  m_castle->m_dwWorldArmyMissionAssignedByNation = 0x10083;
  m_castle->m_listArmies.Add(pArmy);
  m_castle->PassMissionToArmies();
  EXPECT_EQ(pArmy->m_dwMissionFlags, 0x83u);
}

TEST_F(CastlePersonsTest, PersonnelCostUpkeepAndCounterRepair) {
  EXPECT_EQ(m_castle->GetUpkeep(), 0);
  Add(1);                             // rank 400: 10
  Add(2, PERSON_JOB_GOVERNOR);        // rank 500: 12.5 -> 12
  Add(3)->m_nLoyalty = -1;            // not counted
  Add(4)->m_nBusyTurns = 1;           // away: not counted
  m_castle->m_dPersonnelCostFactor = 1.5;
  // At factor 1.5 the two counted persons cost 10 * 1.5 = 15 and 12 * 1.5 = 18, together 33.
  EXPECT_EQ(m_castle->GetPersonnelCost(), 15 + 18);
  // Puts a facility block straight into the castle's list, with its type in m_nValueA, its upkeep
  // in m_nValueC and its progress in m_nValueH.
  auto block = [this](int nType, int nValue, int nProgress) {
    CTerritory* t = m_small.m_campaign.CreateTerritory(-1);
    t->m_dwKindFlags = 2;
    t->m_nValueA = nType;
    t->m_nValueC = nValue;
    t->m_nValueH = nProgress;
    m_castle->m_listFacilities.m_lstTerritories.push_back(t);
    return t;
  };
  CTerritory* t1 = block(1, 100, 0);
  CTerritory* t3 = block(3, 30, 0);
  block(7, 500, 0);
  // Blocks of type 1 and 3 add 100 + 30 to the personnel cost of 33, even at progress 0. The 500
  // of the type 7 block is left out.
  EXPECT_EQ(m_castle->GetUpkeep(), 130 + 33);
  // With special unit 2 the type 7 block counts as well: 130 + 500 = 630.
  m_castle->m_nSpecialUnitID = 2;
  EXPECT_EQ(m_castle->GetUpkeep(), 630 + 33);
  // The link step finishes blocks the counters already count.
  m_castle->m_resource.m_anBuiltFacilities[1] = 1;
  // The counter for type 1 stands at 1, so that block is set to 100. Type 3 has no count yet and
  // stays at 0 until m_nLegacyFacilityCount is raised below.
  m_castle->RepairFacilityCounters();
  EXPECT_EQ(t1->m_nValueH, 100);
  EXPECT_EQ(t3->m_nValueH, 0);
  m_castle->m_resource.m_nLegacyFacilityCount = 1;
  m_castle->RepairFacilityCounters();
  EXPECT_EQ(t3->m_nValueH, 100);
}

TEST_F(CastlePersonsTest, CreatePersonNamesHimAfterTheCastleAndCutsTheName) {
  TempWorkDir dir;
  CopySampleSet(dir.Path(), {"Brask"});
  // The recursive copy creates data/cmn but not its parent, so data must exist first. This test
  // sets no variant and keeps the name lists there; the recruiting test sets Brask and uses the
  // sample folder as copied.
  std::filesystem::create_directories(dir.Path() + "/data");
  std::filesystem::copy(dir.Path() + "/Brask/data/cmn", dir.Path() + "/data/cmn",
                        std::filesystem::copy_options::recursive);
  SeedRandomStream(0, 5);
  m_castle->m_nCulture = 2;  // a name list that takes the castle's name
  // With " of " and 300 letters the full name passes 256 characters whatever common name is drawn,
  // so the cut is reached for certain.
  m_castle->m_strName = std::string(300, 'x').c_str();
  CPerson* pRuler = m_small.AddPerson(50, m_castle, PERSON_JOB_RULER);
  m_castle->m_pGovernor = Add(51, PERSON_JOB_GOVERNOR);
  const int nBefore = m_small.m_campaign.m_personList.GetCount();
  // A new general goes into the campaign's list, the castle's persons and the reserve. His
  // superior is governor 51, although a ruler is present too.
  CPerson* p = m_castle->CreatePerson(-1, PERSON_JOB_GENERAL, 0.0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), nBefore + 1);
  EXPECT_TRUE(m_castle->m_personList.Contains(p));
  EXPECT_TRUE(m_castle->m_listReserveGenerals.Contains(p));
  EXPECT_EQ(p->m_nSuperiorID, 51);
  ASSERT_EQ(p->m_nNameList, 2);
  EXPECT_EQ(std::strlen(p->m_szFullName), 256u);
  EXPECT_EQ(std::string(p->m_szFullName).find(std::string(p->m_szCommonName) + " of x"), 0u);
  // A prime minister answers to the ruler instead and must not turn up in the reserve.
  CPerson* q = m_castle->CreatePerson(-1, PERSON_JOB_PRIME_MINISTER, 0.0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->m_nSuperiorID, pRuler->m_nID);
  EXPECT_FALSE(m_castle->m_listReserveGenerals.Contains(q));
}

TEST_F(CastlePersonsTest, CreatePersonWithoutNameListsLeavesNobody) {
  TempWorkDir dir;  // no name lists here
  const int nBefore = m_small.m_campaign.m_personList.GetCount();
  // A failed creation returns null and must leave no half-made person behind, neither in the
  // campaign nor in the castle.
  EXPECT_EQ(m_castle->CreatePerson(-1, PERSON_JOB_GENERAL, 0.5), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), nBefore);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 0);
  // Recruiting stops at the first failure.
  m_castle->m_resource.m_nLightInfantry = 80 * 48;
  m_castle->RecruitGenerals(false);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), nBefore);
}

TEST_F(CastlePersonsTest, RecruitGeneralsUpToTheTroops) {
  TempWorkDir dir;
  CopySampleSet(dir.Path(), {"Brask"});
  SetVariantFlag(EGameVariant::Brask);
  ScopedValue<bool> classic(g_bBuildClassicWorldMap, true);
  SeedRandomStream(0, 9);
  for (int i = 0; i < 10; ++i) Add(100 + i, i == 0 ? PERSON_JOB_GOVERNOR : PERSON_JOB_GENERAL);
  // One soldier short of the first 80, so nobody is recruited.
  m_castle->m_resource.m_nLightInfantry = 79;
  m_castle->RecruitGenerals(false);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 10);
  m_castle->m_resource.m_nLightInfantry = 80 * 9;  // fewer than the post holders
  m_castle->RecruitGenerals(false);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 10);
  m_castle->m_resource.m_nLightInfantry = 80 * 50;
  // On the classic map these troops raise the castle from 10 persons to 48, not 50.
  m_castle->RecruitGenerals(false);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 48);
  // The second map counts light infantry only, at most 12 a turn.
  g_bBuildClassicWorldMap = false;
  m_castle->RecruitGenerals(false);
  EXPECT_EQ(m_castle->m_personList.GetCount(), 60);
}

TEST_F(CastlePersonsTest, PickGeneralsKeepsStrongOnesHome) {
  std::vector<CPerson*> strong, weak;
  for (int i = 0; i < 4; ++i) {
    CPerson* p = Add(10 + i);
    p->m_nLeadership = static_cast<int8_t>(95 - i);
    p->m_nIntelligence = 50;
    strong.push_back(p);
  }
  for (int i = 0; i < 6; ++i) {
    CPerson* p = Add(20 + i);
    p->m_nLeadership = static_cast<int8_t>(60 - i);
    p->m_nIntelligence = 40;
    weak.push_back(p);
  }
  // The reserve in mixed order: the pick sorts it by leadership.
  for (int i = 0; i < 6; ++i) m_castle->m_listReserveGenerals.AddTail(weak[i]);
  // The strong generals go in last, so taking the list as it stands would put the weak ones first.
  for (CPerson* p : strong) m_castle->m_listReserveGenerals.AddTail(p);
  CPersonList three;
  // Sorted by leadership the reserve runs 10, 11, 12, 13, 20 and on. The pick takes 10, leaves 11
  // and 12 at home and fills up with 13 and 20.
  m_castle->PickGenerals(&three, true, 3, true, false, 0, nullptr);
  EXPECT_EQ(IdsOf(three), (std::vector<int32_t>{10, 13, 20}));
  // Every reserve general that passes, nobody created; preferred ids first, unknown ids ignored.
  CIntList preferred;
  preferred.m_lstValues = {25, 999};
  CPersonList all;
  weak[1]->m_nBusyTurns = 1;
  // A count of -1 sets no limit. Preferred general 25 comes first and is not repeated at his
  // sorted place; busy general 21 is left out.
  m_castle->PickGenerals(&all, true, -1, false, false, 0, &preferred);
  EXPECT_EQ(IdsOf(all), (std::vector<int32_t>{25, 10, 11, 12, 13, 20, 22, 23, 24}));
  CPersonList noGovernors;
  strong[0]->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  weak[2]->m_bMale = 0;
  weak[2]->m_nCombatSkill = 10;
  // The job mask shuts out 10, now a governor, and 22 drops out as a woman with combat skill 10.
  // General 21 is back although he is still busy.
  m_castle->PickGenerals(&noGovernors, false, -1, false, true, PERSON_JOB_GOVERNOR, nullptr);
  EXPECT_EQ(IdsOf(noGovernors), (std::vector<int32_t>{11, 12, 13, 20, 21, 23, 24, 25}));
}

TEST_F(CastlePersonsTest, SpyMissionsShowTheCastleForTwelveMonths) {
  CNation* pSpying = m_small.AddNation(2);
  CCastle* pCapital = m_small.AddCastle(5, pSpying);
  pSpying->m_nCapitalID = 5;
  CPerson* pSpy = m_small.AddPerson(60, pCapital, PERSON_JOB_NINJA);
  pSpy->m_dwStatusFlags = PERSON_STATUS_GUEST;
  CJob job(60, 1, m_castle->m_nID);
  job.m_dwResultType = 0x2;
  job.m_date = CDate(1547, 0, 1, 0, 0);
  pSpy->m_listMissions.m_lstJobs.push_back(&job);
  m_small.m_campaign.m_date = CDate(1548, 0, 1, 0, 0);
  EXPECT_TRUE(m_castle->IsSpiedOnByNation(pSpying));
  EXPECT_TRUE(m_castle->IsInfoVisibleToNation(pSpying));
  // Months count from 0, so this is February 1548, thirteen months after the mission. In January,
  // exactly twelve months on, it still counted.
  m_small.m_campaign.m_date = CDate(1548, 1, 1, 0, 0);
  EXPECT_FALSE(m_castle->IsSpiedOnByNation(pSpying));
  EXPECT_FALSE(m_castle->IsInfoVisibleToNation(pSpying));
  // A military treaty on the owner's side opens the castle without any spy, and the owner sees it
  // in any case.
  m_nation->m_setMilitaryTreaties.Insert(2);
  EXPECT_TRUE(m_castle->IsInfoVisibleToNation(pSpying));
  EXPECT_TRUE(m_castle->IsInfoVisibleToNation(m_nation));
  // The job is a local variable, so its address must leave the mission list before the fixture
  // tears down the campaign.
  pSpy->m_listMissions.m_lstJobs.clear();
}

}  // namespace
