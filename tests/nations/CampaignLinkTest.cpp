// A small campaign's nations, armies, jobs and reigns written, read back into fresh objects and
// linked: every stored id finds its object again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/io/FileStream.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/TempWorkDir.h"

namespace {

// Persons and castles are owned by the two vectors, and personList and castleList merely point at
// them. rulerJobs and rulerReigns hold the same objects as jobs and reigns, so one record sits in
// two lists but has one owner.
struct Campaign {
  std::vector<std::unique_ptr<CPerson>> persons;
  std::vector<std::unique_ptr<CCastle>> castles;
  CPersonList personList;
  CCastleList castleList;
  CNationList nations;
  CWorldArmyList armies;  // owning
  CJobList jobs;          // owning
  CHistoryList reigns;    // owning
  CJobList rulerJobs;     // the ruler's own lists, by id
  CHistoryList rulerReigns;

  // The body runs before the members are destroyed, so persons and castles still exist while the
  // records that point at them go. The ruler's lists are left out on purpose: clearing them with
  // true as well would delete the shared jobs and reigns twice.
  ~Campaign() {
    nations.DeleteAll();
    armies.Clear(true);
    jobs.Clear(true);
    reigns.Clear(true);
  }
};

// Two nations with capitals 10 and 20, a ruler and a general each.
void Build(Campaign& c) {
  // Castles and persons come first because the armies and nations below look them up by id and
  // store the pointers.
  for (int32_t castleID : {10, 20}) {
    c.castles.push_back(std::make_unique<CCastle>(castleID));
    c.castleList.Add(c.castles.back().get());
  }
  // Ids follow a pattern the checks rely on: castle = nation x 10, ruler = nation x 100 + 1,
  // general = nation x 100 + 2.
  const struct {
    int32_t id, nation, castle;
    uint32_t job;
  } people[] = {{101, 1, 10, PERSON_JOB_RULER},
                {102, 1, 10, PERSON_JOB_GENERAL},
                {201, 2, 20, PERSON_JOB_RULER},
                {202, 2, 20, PERSON_JOB_GENERAL}};
  for (const auto& p : people) {
    c.persons.push_back(std::make_unique<CPerson>());
    CPerson& person = *c.persons.back();
    person.m_nID = p.id;
    person.m_nNationID = p.nation;
    person.m_nBaseCastleID = p.castle;
    person.m_dwJobFlag = p.job;
    c.personList.AddTail(&person);
  }
  for (int32_t nationID : {1, 2}) {
    // Army ids are 7 and 14. The general is stored twice, as the commander's id and as a pointer
    // in the person list, and the test later checks that the two still agree.
    auto* army = new CWorldArmy;
    army->m_nID = nationID * 7;
    army->m_pBaseCastle = c.castleList.FindByID(nationID * 10);
    army->m_nCommanderID = nationID * 100 + 2;
    army->m_listPersons.AddTail(c.personList.FindById(nationID * 100 + 2));
    c.armies.Add(army);
  }
  for (int32_t nationID : {1, 2}) {
    auto* nation = new CNation(nationID);
    nation->m_nCapitalID = nationID * 10;
    nation->m_apKeyPosts[NATION_POST_RULER] = c.personList.FindById(nationID * 100 + 1);
    nation->m_government.SetNation(nation);
    nation->m_government.m_anPosts[0] = nationID * 100 + 1;
    // 3 - nationID is the other nation: 1 gives 2 and 2 gives 1.
    nation->m_nMirrorNationID = 3 - nationID;
    nation->m_history.m_reign.m_nID = nationID;
    nation->m_history.m_listCauseEffects.AddRecord(4, 3 - nationID, nationID, -3, CDate(), CDate());
    // Nation 1 knows army 14 as an enemy and owns army 7, nation 2 the reverse, so mixing up the
    // two lists on reading would show.
    nation->m_intelligence.m_listEnemyArmies.Add(c.armies.FindByID((3 - nationID) * 7));
    nation->m_listWorldArmies.Add(c.armies.FindByID(nationID * 7));
    c.nations.Add(nation);
  }
  for (int32_t n = 1; n <= 2; ++n)
    c.nations.GetNationByID(n)->m_intelligence.m_listAllArmies.AddAll(c.armies);
  // The ids start at 0, so a reader that took 0 for "no object" would lose the first job and the
  // first reign.
  for (int32_t id : {0, 1}) {
    auto* job = new CJob(101, 0x1, 20);
    job->m_nID = id;
    job->m_listAttackerIDs.AddTail(101);
    c.jobs.AddTail(job);
    c.rulerJobs.AddTail(job);
    auto* reign = new CHistoryRecord;
    reign->m_nID = id;
    reign->m_nPersonID = 101;
    reign->m_nNationID = 1;
    c.reigns.AddTail(reign);
    c.rulerReigns.AddTail(reign);
  }
}

// Writes the lists in the order in which the test reads them back; the stream has no other guide
// to where a list begins. False writes the records themselves, true the ruler's lists as ids. The
// inner block ends the stream before the file is read again.
std::string Save(const TempWorkDir& dir, Campaign& c) {
  {
    CFileStream fs;
    EXPECT_TRUE(fs.Open("campaign.bin", "wb"));
    c.nations.Write(fs);
    c.armies.Write(fs, false);
    c.jobs.Write(fs, false);
    c.reigns.Write(fs, false);
    c.rulerJobs.Write(fs, true);
    c.rulerReigns.Write(fs, true);
  }
  return dir.ReadAll("campaign.bin");
}

class CampaignLinkTest : public WorkDirTest {};

TEST_F(CampaignLinkTest, EveryIdFindsItsObjectAfterReading) {
  Campaign before;
  Build(before);
  const std::string saved = Save(m_dir, before);

  // The persons and castles stay: their records belong to other folders' readers.
  Campaign after;
  // These are the same objects that `before` owns, so `before` must outlive `after`. Being
  // declared first, it is destroyed last.
  for (auto& p : before.persons) after.personList.AddTail(p.get());
  for (auto& c : before.castles) after.castleList.Add(c.get());
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("campaign.bin", "rb"));
    ASSERT_TRUE(after.nations.Read(fs));
    ASSERT_TRUE(after.armies.Read(fs, false));
    ASSERT_TRUE(after.jobs.Read(fs, false));
    ASSERT_TRUE(after.reigns.Read(fs, false));
    ASSERT_TRUE(after.rulerJobs.Read(fs, true));
    ASSERT_TRUE(after.rulerReigns.Read(fs, true));
    // Nothing may be left over: a reader that took fewer bytes than were written would be noticed
    // here even if its fields looked right.
    EXPECT_EQ(fs.GetRemaining(), 0u);
  }

  const CPersonIDMap persons = MakePersonIDMap(after.personList);
  const CCastleIDMap castles = MakeCastleIDMap(after.castleList);
  // The maps are filled from the lists just read, so a link can lead to a fresh army, nation, job
  // or reign and not to its counterpart in `before`.
  CWorldArmyIDMap armies;
  for (CWorldArmy* p : after.armies.m_lstArmies) armies[p->m_nID] = p;
  CNationIDMap nations;
  for (CNation* p : after.nations.m_lstNations) nations[p->m_nID] = p;
  CJobIDMap jobs;
  for (CJob* p : after.jobs.m_lstJobs) jobs[p->m_nID] = p;
  CHistoryIDMap reigns;
  for (CHistoryRecord* p : after.reigns.m_lstRecords) reigns[p->m_nID] = p;

  // All maps must be complete by now. Armies need castles and persons, nations need armies and
  // persons, and a government needs the nations, including the one that comes later in the list.
  for (CWorldArmy* p : after.armies.m_lstArmies) p->ConvertLinkIDsToRealPointers(castles, persons);
  for (CNation* p : after.nations.m_lstNations) {
    p->ConvertLinkIDsToRealPointers(armies, persons);
    p->m_government.ConvertLinkIDsToRealPointers(nations);
  }
  after.rulerJobs.ConvertLinkIDsToRealPointers(jobs);
  after.rulerReigns.ConvertLinkIDsToRealPointers(reigns);

  // For n = 2 the expected objects are ruler 201, own army 14, enemy army 7, castle 20 and general
  // 202.
  for (int32_t n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    CNation* nation = after.nations.GetNationByID(n);
    ASSERT_NE(nation, nullptr);
    EXPECT_EQ(nation->GetKeyPost(NATION_POST_RULER), persons.at(n * 100 + 1));
    EXPECT_EQ(nation->m_government.m_pNation, nation);
    // GetByIndex counts from 1, so this is the single army the nation was given.
    EXPECT_EQ(nation->m_listWorldArmies.GetByIndex(1), armies.at(n * 7));
    EXPECT_EQ(nation->m_intelligence.m_listEnemyArmies.GetByIndex(1), armies.at((3 - n) * 7));
    EXPECT_EQ(nation->m_intelligence.m_listAllArmies.GetCount(), 2);
    EXPECT_EQ(nation->m_history.m_listCauseEffects.GetCount(), 1);
    CWorldArmy* army = armies.at(n * 7);
    EXPECT_EQ(army->m_pBaseCastle, castles.at(n * 10));
    EXPECT_EQ(army->m_listPersons.GetFirst(), persons.at(n * 100 + 2));
    EXPECT_NE(army->m_listPersons.FindById(army->m_nCommanderID), nullptr);
  }
  ASSERT_EQ(after.rulerJobs.GetCount(), 2);
  // Comparing pointers proves that the ruler's list shares the job with the owning list, and
  // taking the last one proves that the order was kept.
  EXPECT_EQ(after.rulerJobs.m_lstJobs.back(), jobs.at(1));
  ASSERT_EQ(after.rulerReigns.GetCount(), 2);
  // The two reigns differ in nothing but their ids and were given no dates, so neither is later;
  // the first in the list, id 0, is the one expected.
  EXPECT_EQ(after.rulerReigns.FindLatest(1), reigns.at(0));

  // Linked, the campaign saves the same bytes again.
  EXPECT_EQ(Save(m_dir, after), saved);
}

}  // namespace
