/*
 * Checks how CCampaignData::DataLooksGood() mends a damaged campaign and what it logs while doing
 * so. Each test hands Repair() a lambda that breaks chosen fields of a freshly built fixture, then
 * compares the returned log text and the state left in m_campaign. A repair is pinned by its exact
 * log line as well as by the mended value, so rewording a message breaks tests here. Some faults
 * are only reported and some are mended silently, and the tests keep these cases apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/CampaignFixture.h"
#include "support/ScopedGlobals.h"

namespace {

class CampaignRepairTest : public LogFileTest {
 protected:
  // The assertions read the log, so the threshold must be down before the first pass; otherwise a
  // test that expects no line could pass for the wrong reason.
  void SetUp() override { g_nLogThreshold = 0; }
  // The repair pass over the fixture after the fault was made; its lines of level 100 and 99.
  std::string Repair(const std::function<void(CCampaignData&)>& makeFault) {
    // Replaces the campaign of any earlier call, so faults don't add up within a test and pointers
    // taken from the previous campaign must not be used again.
    m_campaign = fixture::MakeCampaign();
    makeFault(*m_campaign);
    // Drops what building and breaking the fixture logged, so the returned text holds the repair
    // pass alone.
    NewLog();
    // The pass is expected to return true even when it had to mend something; the log tells
    // whether it did.
    EXPECT_TRUE(m_campaign->DataLooksGood());
    return NewLog();
  }
  // Looks in the current campaign and gives nullptr once the repair has removed the person.
  CPerson* Person(int32_t id) { return m_campaign->m_personList.FindById(id); }
  CCastle* Castle(int32_t id) { return m_campaign->m_castleList.FindByID(id); }
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::unique_ptr<CCampaignData> m_campaign;
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

TEST_F(CampaignRepairTest, TheConsistentFixtureNeedsNoRepair) {
  const std::string log = Repair([](CCampaignData&) {});
  // This is the baseline for the other tests: with no repair lines here, a line found there comes
  // from the fault made there.
  EXPECT_EQ(Count(log, "DataLooksGood() - "), 0u) << log;
  EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
}

TEST_F(CampaignRepairTest, SharedColoursAreReportedButNotChanged) {
  std::string log = Repair([](CCampaignData& c) {
    // Colour 10 may be shared without a report, while sharing 3 below gives one line for the pair,
    // not one for each nation.
    for (CNation* p : c.m_nationList.m_lstNations) p->m_nColourID = 10;
  });
  EXPECT_EQ(Count(log, "have been assigned color"), 0u);
  log = Repair([](CCampaignData& c) {
    for (CNation* p : c.m_nationList.m_lstNations) p->m_nColourID = 3;
  });
  EXPECT_EQ(Count(log, "Both nations North and South in campaign 21 have been assigned color 3"), 1u)
      << log;
  for (CNation* p : m_campaign->m_nationList.m_lstNations) EXPECT_EQ(p->m_nColourID, 3);
}

TEST_F(CampaignRepairTest, CastleRepairs) {
  std::string log = Repair([](CCampaignData& c) {
    CCastle* p = c.m_castleList.FindByID(fixture::kBorderCastle);
    p->m_resource.m_nSupplies = -5;
    // With false the persons themselves survive; Dagny is still found through m_personList and can
    // be put back.
    p->m_listReserveGenerals.Clear(false);
    p->m_dwWorldArmyMissionAssignedByNation = 0x10002;
  });
  EXPECT_EQ(Castle(fixture::kBorderCastle)->m_resource.m_nSupplies, 0);
  EXPECT_EQ(log.find("Supplies"), std::string::npos) << "no line for the supplies";
  EXPECT_TRUE(Castle(fixture::kBorderCastle)->m_listReserveGenerals.Contains(Person(fixture::kReserve)));
  EXPECT_EQ(Count(log, "Adding General Dagny (10004) into castle with ID = 3 "
                       "m_listReserveGenerals"), 1u) << log;
  EXPECT_EQ(Castle(fixture::kBorderCastle)->m_dwWorldArmyMissionAssignedByNation, 0x8000u);
  EXPECT_EQ(Count(log, "Setting Castle Borderwatch (3) m_dwWorldArmyMissionAssignedByNation = "
                       "WRLD_ARMY_MISSION_IDLE"), 1u);
  // A general in an army of the campaign is no reserve general.
  EXPECT_FALSE(Castle(fixture::kCapital)->m_listReserveGenerals.Contains(Person(fixture::kGeneral)));

  log = Repair([](CCampaignData& c) {
    CCastle* pBorder = c.m_castleList.FindByID(fixture::kBorderCastle);
    // The castle's governor pointer wins: the repair moves Cedric's base castle to 3 instead of
    // replacing the governor.
    pBorder->m_pGovernor = c.m_personList.FindById(fixture::kGeneral);
  });
  EXPECT_EQ(Person(fixture::kGeneral)->m_nBaseCastleID, fixture::kBorderCastle);
  EXPECT_EQ(Count(log, "Transferring governor Cedric (10003) into castle Borderwatch (3)"), 1u);
}

TEST_F(CampaignRepairTest, PersonRepairs) {
  std::string log = Repair([](CCampaignData& c) {
    CPerson* p = c.m_personList.FindById(fixture::kReserve);
    p->m_nSpouseID = 0;
    p->m_nLevel = 0;
    p->m_nLevelPoints = -3;
    // No army of the fixture has this id, so the reference is reset to -1.
    p->m_nWorldArmyID = 4444;
    p->m_nPopularity = 12000;
    p->m_szPortrait[0] = '\0';
    // Dagny's own base castle still names Borderwatch, which is how the repair knows where to add
    // her again.
    c.m_castleList.FindByID(fixture::kBorderCastle)->m_personList.Clear(false);
  });
  // Fetched only after Repair(), because the lambda's pointer was local to it.
  CPerson* p = Person(fixture::kReserve);
  EXPECT_EQ(p->m_nSpouseID, -1);
  EXPECT_EQ(p->m_nLevel, 1);
  EXPECT_EQ(p->m_nLevelPoints, 0);
  EXPECT_EQ(p->m_nWorldArmyID, -1);
  EXPECT_EQ(p->m_nPopularity, 12000) << "reported only";
  EXPECT_TRUE(Castle(fixture::kBorderCastle)->m_personList.Contains(p));
  for (const char* line :
       {"Setting person Dagny (10004) Spouse ID from 0 to -1",
        "Person Dagny (10004) level is <= 0, setting it to lvl1.",
        "Person Dagny (10004) available level points is < 0, setting it to 0.",
        "Person Dagny (10004) m_nWorldArmyID = 4444 doesn't exist.",
        "Adding person Dagny (10004) into castle Borderwatch (3) m_personList",
        "Warning: Person id:10004 name:Dagny in campaign:21 has no portrait",
        "has popularity(12000) > MAX_POPULARITY(10000)"})
    EXPECT_EQ(Count(log, line), 1u) << line << "\n" << log;

  // The fallen ruler is exempt from every person rule.
  log = Repair([](CCampaignData& c) {
    c.m_nFallenPlayerRulerID = fixture::kReserve;
    // The same fault was raised to level 1 above, so a level that stays 0 shows that the rule was
    // skipped.
    c.m_personList.FindById(fixture::kReserve)->m_nLevel = 0;
  });
  EXPECT_EQ(Person(fixture::kReserve)->m_nLevel, 0);
  EXPECT_EQ(log.find("Dagny"), std::string::npos) << log;
}

TEST_F(CampaignRepairTest, AFamilyMemberWhoGrewUpWithoutSpouseBecomesAReserveGeneral) {
  const std::string log = Repair([](CCampaignData& c) {
    CPerson* p = c.m_personList.FindById(fixture::kChild);
    // Twenty years before the fixture's year makes him an adult; the job flag is left alone, as
    // turning it into general is the repair's work.
    p->m_nBirthYear = fixture::kYear - 20;
    p->m_bHistorical = true;
  });
  EXPECT_EQ(Person(fixture::kChild)->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_TRUE(Castle(fixture::kCapital)->m_listReserveGenerals.Contains(Person(fixture::kChild)));
  EXPECT_EQ(Count(log, "Person Finn (10006) (no spouse or dead spouse) is missing from castle "
                       "Northhold (1) m_listReserveGenerals"), 1u) << log;
  // Once in the reserve, no line.
  NewLog();
  // Called directly, since Repair() would rebuild the fixture and lose the mended state this
  // second pass is about.
  m_campaign->DataLooksGood();
  EXPECT_EQ(NewLog().find("Finn"), std::string::npos);
}

TEST_F(CampaignRepairTest, AnAdultSpouseOfNoRulerWhoIsNoHistoricalPersonLeaves) {
  // Married to the other nation's ruler: she is sent to him, and then leaves, being neither the
  // spouse of her own nation's ruler nor a historical person.
  const std::string log = Repair([](CCampaignData& c) {
    CPerson* p = c.m_personList.FindById(fixture::kRulerSpouse);
    p->m_bHistorical = false;
    p->m_nSpouseID = fixture::kOtherRuler;
  });
  EXPECT_EQ(Person(fixture::kRulerSpouse), nullptr);
  // These lines trace her way out, from the transfer to castle 2 to the dimming; Count() checks
  // that each appears once, not their order.
  EXPECT_EQ(Count(log, "Spouse Bertil (10002) is Ruler of Nation South (2) will be transferred to "
                       "castle Southhold (2)"), 1u) << log;
  EXPECT_EQ(Count(log, "Person Edda (10005) is a spouse but not of Ruler Aldric (10001)"), 1u)
      << log;
  EXPECT_EQ(Count(log, "Setting Person Edda (10005) to become PERSON_DIMMED."), 1u);
}

TEST_F(CampaignRepairTest, APersonInAnArmyOfAnotherCastleGoesHome) {
  const std::string log = Repair([](CCampaignData& c) {
    CPerson* p = c.m_personList.FindById(fixture::kReserve);
    // Both sides of the link are set and the army exists, so the unknown-army rule doesn't apply;
    // what remains wrong is base castle 3 against the army's 1.
    p->m_nWorldArmyID = fixture::kArmy;
    c.m_worldArmyList.FindByID(fixture::kArmy)->m_listPersons.AddTail(p);
  });
  // The repair must undo both sides, the army's list and the person's army id, or they would
  // disagree.
  EXPECT_FALSE(m_campaign->m_worldArmyList.FindByID(fixture::kArmy)->m_listPersons.Contains(
      Person(fixture::kReserve)));
  EXPECT_EQ(Person(fixture::kReserve)->m_nWorldArmyID, -1);
  EXPECT_EQ(Count(log, "Person Dagny (10004) in Army (9999) base castle Borderwatch (3) does not "
                       "match army's base castle Northhold (1)"), 1u) << log;
}

}  // namespace
