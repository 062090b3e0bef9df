/*
 * Checks the rules a CPerson applies to its job, title, age, level, ratings, troops and transfer.
 * The tests write fields of a person directly, call the query or update under test, and compare
 * the result with worked values. Much of the outcome depends on state outside the person: the
 * current year comes through m_pCampaignData, posts and reserves through m_pBaseCastle, and some
 * rules through the global variant flags. These links and flags must therefore be set before the
 * call they affect.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {
// A person of the campaign, born in the given year.
struct CampaignPerson {
  // Declared before the person so that it is destroyed after it, which keeps m_pCampaignData valid
  // for the person's whole life.
  CCampaignData campaign{1};
  CPerson person;
  explicit CampaignPerson(int32_t nBirthYear, int32_t nYear = 1560) {
    campaign.m_date.m_nYear = nYear;
    person.m_pCampaignData = &campaign;
    person.m_nBirthYear = nBirthYear;
  }
};
}  // namespace

TEST(PersonJobs, JobRanksIndexesAndDowngrades) {
  CPerson p;
  p.m_dwJobFlag = PERSON_JOB_PRIME_MINISTER;
  EXPECT_EQ(p.GetJobRank(0), 900);
  EXPECT_EQ(p.GetJobRank(4), 0);
  EXPECT_EQ(p.GetJobRank(128), 0);
  // A flag's index is its bit position plus one, so 0x4000 (bit 14) pairs with index 15. 0x30 has
  // bits 4 and 5 set and gives 5: the lowest bit decides. 0x20000 would be index 18, which is out
  // of range in both directions and gives -1, while 0 maps to 0.
  EXPECT_EQ(JobFlagToJobIndex(0x30), 5);
  EXPECT_EQ(JobFlagToJobIndex(0x20000), -1);
  EXPECT_EQ(JobFlagToJobIndex(0), 0);
  EXPECT_EQ(JobIndexToJobFlag(18), -1);
  EXPECT_EQ(JobIndexToJobFlag(0), 0);
  EXPECT_EQ(JobIndexToJobFlag(15), 0x4000);
  EXPECT_TRUE(p.IsJobDowngrade(1024, 64));
  EXPECT_FALSE(p.IsJobDowngrade(16, 64));
  EXPECT_TRUE(p.IsJobDowngrade(PERSON_JOB_GOVERNOR, PERSON_JOB_PRIME_MINISTER));
  // The pair 1024 and 64 was a downgrade for the prime minister above, so the answer depends on
  // the job held as well as on the two arguments.
  p.m_dwJobFlag = PERSON_JOB_GENERAL;
  EXPECT_FALSE(p.IsJobDowngrade(1024, 64));
}

TEST(PersonJobs, TitleTables) {
  // Titles -1 and 48 lie just outside the range: they grant no bonus, keep the base of 12
  // divisions and have the requirement INT_MAX. The requirement does not simply fall as the code
  // rises: it is 52 for title 28 but 60 for 46 and 47.
  struct Case {
    int32_t title;
    int popularity, leadership, political, divisions, requirement;
  } cases[] = {
      {0, 9999, 20, 20, 24, 99999}, {9, 2200, 15, 5, 22, 87}, {20, 1200, 5, 5, 15, 65},
      {28, 250, 2, 0, 14, 52},      {46, 15, 0, 0, 12, 60},   {47, 0, 0, 0, 12, 60},
      {48, 0, 0, 0, 12, INT_MAX},   {-1, 0, 0, 0, 12, INT_MAX},
  };
  for (const Case& c : cases) {
    CPerson p;
    p.m_nTitle = c.title;
    EXPECT_EQ(p.GetPopularityBonusByTitle(), c.popularity) << c.title;
    EXPECT_EQ(p.GetLeadershipBonusByTitle(), c.leadership) << c.title;
    EXPECT_EQ(p.GetPoliticalSkillBonusByTitle(), c.political) << c.title;
    EXPECT_EQ(p.GetMaxDivisionsByTitle(), c.divisions) << c.title;
    EXPECT_EQ(CPerson::GetTitleRequirement(c.title), c.requirement) << c.title;
  }
}

TEST(PersonJobs, AgesByVariant) {
  ScopedGameFlags flags;
  // Born two years after the current year: a child only when the unborn count.
  CampaignPerson unborn(1562);
  EXPECT_TRUE(unborn.person.IsChild(true));
  EXPECT_FALSE(unborn.person.IsChild(false));
  EXPECT_FALSE(unborn.person.IsAdult());
  // The age is a plain difference that may be negative: 1560 - 1562 = -2. An explicit year
  // replaces the campaign's: 1600 - 1562 = 38.
  EXPECT_EQ(unborn.person.GetAge(PERSON_CURRENT_YEAR), -2);
  EXPECT_EQ(unborn.person.GetAge(1600), 38);

  // Adulthood starts at 15, but id 72 under Irda and id 10261 under Pemra are adults much earlier,
  // though still children at age 0. At that age IsLivingAdult is already true for them while
  // IsAdult is false, so it is not simply IsAdult combined with m_bAlive.
  struct Case {
    EGameVariant variant;
    int32_t id, age;
    bool child, adult, livingAdult;
  } cases[] = {
      {EGameVariant::Irda, 5, 14, true, false, false},
      {EGameVariant::Irda, 5, 15, false, true, true},
      {EGameVariant::Irda, 72, 9, false, true, true},
      {EGameVariant::Irda, 72, 0, true, false, true},
      {EGameVariant::Ulvo, 72, 9, true, false, false},
      {EGameVariant::Pemra, 10261, 3, false, true, true},
      {EGameVariant::Pemra, 10261, 0, true, false, true},
      {EGameVariant::Brask, 10261, 3, true, false, false},
  };
  for (const Case& c : cases) {
    // Set before the queries because the same person is judged differently by variant: id 72 at
    // age 9 is an adult under Irda and a child under Ulvo.
    SetVariantFlag(c.variant);
    CampaignPerson cp(1560 - c.age);
    cp.person.m_nID = c.id;
    EXPECT_EQ(cp.person.IsChild(true), c.child) << VariantName(c.variant) << c.id << " " << c.age;
    EXPECT_EQ(cp.person.IsAdult(), c.adult) << VariantName(c.variant) << c.id << " " << c.age;
    EXPECT_EQ(cp.person.IsLivingAdult(), c.livingAdult) << VariantName(c.variant) << c.id;
    cp.person.m_bAlive = false;
    EXPECT_FALSE(cp.person.IsLivingAdult());
  }

  // Without campaign data the current year is 1548.
  CPerson outside;
  // 1548 - 1540 = 8 is a child; 1548 - 1533 = 15 just reaches adulthood.
  outside.m_nBirthYear = 1540;
  EXPECT_TRUE(outside.IsChild(true));
  outside.m_nBirthYear = 1533;
  EXPECT_TRUE(outside.IsAdult());

  CampaignPerson served(1500);
  served.person.m_dateJoined.m_nYear = 1555;
  // The joining year counts in full: 1560 - 1555 + 1 = 6. A year before the joining gives 0, not a
  // negative number.
  EXPECT_EQ(served.person.GetYearsOfService(PERSON_CURRENT_YEAR), 6);
  EXPECT_EQ(served.person.GetYearsOfService(1550), 0);
}

TEST(PersonJobs, BraskRulerIsNeverAChild) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CCampaignData campaign(1);
  campaign.m_date.m_nYear = 1560;
  CNation nation(1);
  campaign.m_nationList.Add(&nation);
  CPerson ruler;
  ruler.m_pCampaignData = &campaign;
  ruler.m_nID = 4;
  ruler.m_nNationID = 1;
  ruler.m_dwJobFlag = PERSON_JOB_RULER;
  // Five years old in 1560, so by age alone he would be a child.
  ruler.m_nBirthYear = 1555;
  campaign.m_personList.AddTail(&ruler);
  nation.m_pCampaignData = &campaign;
  CCastle capital(1);
  capital.m_pNation = &nation;
  ruler.m_pBaseCastle = &capital;
  ruler.m_nBaseCastleID = 1;
  campaign.m_castleList.Add(&capital);
  // Tested first so that a badly wired fixture reports itself instead of looking like a broken age
  // rule.
  if (nation.GetRuler(false) == &ruler) {
    EXPECT_TRUE(ruler.IsRuler());
    EXPECT_FALSE(ruler.IsChild(true));
    EXPECT_TRUE(ruler.IsAdult());
  } else {
    ADD_FAILURE() << "the fixture's nation does not find its ruler";
  }
  // The lists hold addresses of locals that are destroyed before the campaign, which was declared
  // ahead of them. Emptying them here keeps the campaign from holding dead pointers, and
  // Clear(false) leaves the persons and castles themselves undeleted.
  campaign.m_personList.Clear(false);
  campaign.m_nationList.m_lstNations.clear();
  campaign.m_castleList.Clear(false);
}

TEST(PersonJobs, LevelsAndLevelPoints) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  CPerson p;
  p.m_reward.m_nMeritAdjustment = 900;
  // The level results below rest on this merit, so the test stops here if it differs.
  ASSERT_EQ(p.m_reward.GetMeritValue(true), 900);
  EXPECT_TRUE(p.CheckLevelUp());
  // Merit 900 lifts a new person from level 1 to 4 in one call, at one point per level under
  // Pemra. Under Ulvo the same merit brings 6 points, two per level. A repeated call finds nothing
  // to raise and returns false.
  EXPECT_EQ(p.GetLevel(), 4);
  EXPECT_EQ(p.GetAvailableLevelPoints(), 3);
  EXPECT_TRUE(p.IsLevelUpPending());
  EXPECT_FALSE(p.CheckLevelUp());

  SetVariantFlag(EGameVariant::Ulvo);
  CPerson u;
  u.m_reward.m_nMeritAdjustment = 900;
  EXPECT_TRUE(u.CheckLevelUp());
  EXPECT_EQ(u.GetAvailableLevelPoints(), 6);

  CPerson top;
  // One step below the cap of 99: however large the merit, only one level and its 2 points are
  // gained, and further calls add no points.
  top.m_nLevel = 98;
  top.m_reward.m_nMeritAdjustment = 1000000;
  EXPECT_TRUE(top.CheckLevelUp());
  EXPECT_EQ(top.GetLevel(), 99);
  EXPECT_EQ(top.GetAvailableLevelPoints(), 2);
  EXPECT_FALSE(top.CheckLevelUp());
  EXPECT_EQ(top.GetAvailableLevelPoints(), 2);

  EXPECT_FALSE(top.RaiseLevel());
  EXPECT_EQ(top.GetLevel(), 99);
  // A value out of range is clamped and stored, and false reports the clamping: level 0 becomes 1,
  // and -3 points become 0.
  EXPECT_FALSE(top.SetLevel(0));
  EXPECT_EQ(top.GetLevel(), 1);
  EXPECT_TRUE(top.SetLevel(50));
  EXPECT_FALSE(top.SetAvailableLevelPoints(-3));
  EXPECT_EQ(top.GetAvailableLevelPoints(), 0);

  CPerson s;
  s.m_nIntelligence = 95;
  s.m_nLevelPoints = 3;
  // Ten points are asked for but only 3 are held, so 95 rises to 98 and the points stop at 0.
  s.SpendPointsOnIntelligence(10, 0);
  EXPECT_EQ(s.m_nIntelligence, 98);
  EXPECT_EQ(s.m_nLevelPoints, 0);
  s.SpendPointsOnIntelligence(1, 0);  // no points left
  EXPECT_EQ(s.m_nIntelligence, 98);
}

TEST(PersonJobs, RatingsFromMeritAndClampedAdjusters) {
  CPerson p;
  p.m_tableRatingsSaved.m_nStrengthRating1 = 60;
  p.m_tableRatingsSaved.m_nStrengthRating2 = 40;
  p.m_tableRatingsSaved.m_nMeritRating2 = 40;
  p.m_reward.m_nTroopMeritTotal = 4500;
  p.m_reward.m_nTroopMerit0 = 1000;
  // Reads the saved table as the base and writes the live one. Both strength ratings gain a
  // quarter here: 60 becomes 75 and 40 becomes 50.
  p.UpdateRatingsFromMerit();
  EXPECT_EQ(p.m_tableRatings.m_nMeritRating2, 99);
  EXPECT_EQ(p.m_tableRatings.m_nStrengthRating1, 75);
  EXPECT_EQ(p.m_tableRatings.m_nStrengthRating2, 50);
  EXPECT_EQ(p.m_tableRatings.m_nUnitSkill0, p.m_tableRatingsSaved.m_nUnitSkill0 + 10);

  CPerson g;
  g.m_nInitialIntegrity = 40;
  g.m_nIntegrity = 60;
  EXPECT_EQ(g.GetIntegrityTrend(), 75);
  // An initial value of 150 is out of range, so the getter itself overwrites the field with the
  // current integrity, 60. With both equal the trend is the neutral 50; a rise from 40 to 60 gave
  // 75.
  g.m_nInitialIntegrity = 150;
  EXPECT_EQ(g.GetIntegrityTrend(), 50);
  EXPECT_EQ(g.m_nInitialIntegrity, 60);

  CPerson a;
  a.m_nLeadership = 5;
  a.AdjustLeadership(-10);
  EXPECT_EQ(a.m_nLeadership, 0);
  a.m_nLoyalty = 70;
  EXPECT_EQ(a.AdjustLoyalty(50), 99);
  // The lower bounds differ: boldness stops at 1, leadership and the runtime counter at 0.
  EXPECT_EQ(a.AdjustBoldness(-200), 1);
  a.AdjustBattleRating(500);
  EXPECT_EQ(a.m_tableRatings.m_nBattleRating, 99);
  a.AddToRuntimeCounter(-5);
  EXPECT_EQ(a.m_nRuntimeCounter, 0);
}

TEST(PersonJobs, SoldiersStrengthAndUnitTypes) {
  // Troop types and soldier classes are numbered differently: type 3 serves in class 6 and type 4
  // in class 3. Class -1 counts the whole troop, general included, and an empty troop gives 0
  // rather than -1.
  struct Case {
    int32_t type, count, cls, soldiers;
  } cases[] = {
      // Every soldier but the general serves in the general's class, however many there are.
      {0, 60, 0, 59}, {0, 60, 3, 0},  {0, 100, 0, 99}, {0, 100, 3, 0},   {2, 100, 2, 99},
      {1, 100, 1, 99}, {1, 100, 0, 0}, {3, 70, 6, 69}, {4, 70, 3, 69},   {4, 70, 4, 0},
      {0, 100, -1, 100}, {7, 100, 0, 0}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CPerson p;
    p.m_nTroopType = c.type;
    p.m_nTroopCount = c.count;
    EXPECT_EQ(p.GetSoldiersOfClass(c.cls), c.soldiers) << c.type << " " << c.count << " " << c.cls;
  }

  CPerson p;
  EXPECT_EQ(p.GetSkillStrength(5), 0);
  EXPECT_EQ(p.GetSkillStrength(9), 0);
  EXPECT_EQ(p.GetSkillStrength(3), p.m_tableSkills.GetStrength(6));
  // Troop strength has a floor of 1.0, even for an unknown type with no soldiers.
  EXPECT_GE(p.GetTroopStrength(9, 0), 1.0);
  p.m_nTroopCount = 10;
  p.m_nCavalryLimit = 4;
  // Strength per soldier blends 70% skill with 30% rating. A count of -1 stands for the person's
  // own 10 troops.
  const double dInfantry = 0.7 * p.m_tableSkills.GetStrength(0) + 0.3 * p.m_tableRatings.GetStrength(0);
  EXPECT_DOUBLE_EQ(p.GetTroopStrength(0, -1), dInfantry * 10);
  const double dCavalry = 0.7 * p.m_tableSkills.GetStrength(2) + 0.3 * p.m_tableRatings.GetStrength(2);
  // Cavalry counts threefold; the 2 riders asked for are within the limit of 4.
  EXPECT_DOUBLE_EQ(p.GetTroopStrength(2, 2), dCavalry * 2 * 3);

  // Switching unit type against the base castle's reserve.
  CCampaignData campaign(1);
  CCastle castle(1);
  p.m_pCampaignData = &campaign;
  p.m_pBaseCastle = &castle;
  p.m_nTroopType = 0;
  castle.m_resource.m_nCavalry = 6;
  EXPECT_TRUE(p.CanLeadUnitType(0, 0.5, 1));
  EXPECT_TRUE(p.CanLeadUnitType(2, 0.5, 1));    // 6 > 5
  EXPECT_FALSE(p.CanLeadUnitType(2, 0.7, 1));   // 6 < 7 and < 10
  EXPECT_FALSE(p.CanLeadUnitType(2, 0.5, 11));  // fewer troops than the minimum
  EXPECT_FALSE(p.CanLeadUnitType(5, 0.5, 1));
}

TEST(PersonJobs, JobFlagCheckedAgainstTheBaseCastle) {
  CCampaignData campaign(1);
  CNation nation(1);
  nation.m_nCapitalID = 1;
  CCastle capital(1), town(2);
  capital.m_pNation = town.m_pNation = &nation;
  std::vector<std::unique_ptr<CPerson>> persons;
  // The vector owns the persons through unique_ptr, so the returned pointers stay valid as it
  // grows. Ids run from 1, the size after each insertion.
  auto person = [&](CCastle& c, uint32_t job) {
    persons.push_back(std::make_unique<CPerson>());
    CPerson* p = persons.back().get();
    p->m_nID = static_cast<int32_t>(persons.size());
    p->m_pCampaignData = &campaign;
    p->m_pBaseCastle = &c;
    p->m_dwJobFlag = job;
    p->m_nBirthYear = 1500;
    return p;
  };
  CPerson* governor = person(town, PERSON_JOB_GOVERNOR);
  town.m_pGovernor = governor;
  CPerson* reserve = person(town, PERSON_JOB_GENERAL);
  town.m_listReserveGenerals.AddTail(reserve);
  // Has the same job and castle as the reserve general but is in none of the town's lists, so his
  // flag has nothing to back it.
  CPerson* idle = person(town, PERSON_JOB_GENERAL);
  CPerson* ninja = person(town, PERSON_JOB_NINJA);
  CPerson* lostMinister = person(town, PERSON_JOB_CULTURE_MINISTER);
  CPerson* child = person(town, PERSON_JOB_FAMILY_MEMBER);
  child->m_nBirthYear = 1545;
  EXPECT_TRUE(governor->CheckJobFlag());
  EXPECT_TRUE(reserve->CheckJobFlag());
  EXPECT_FALSE(idle->CheckJobFlag());
  EXPECT_TRUE(ninja->CheckJobFlag());
  EXPECT_FALSE(lostMinister->CheckJobFlag());
  EXPECT_TRUE(child->CheckJobFlag());
  CPerson noCastle;
  noCastle.m_pCampaignData = &campaign;
  EXPECT_FALSE(noCastle.CheckJobFlag());
}

// Only an available person who is neither free, agent nor ruler and stands in no world army may
// be sent to another castle.
TEST(PersonJobs, WhoCanBeTransferred) {
  ScopedGameFlags flags;
  SmallCampaign small;
  CCastle* pCastle = small.AddCastle(3, small.AddNation(1));
  // A general leading a world army stays with it.
  CPerson* pInArmy = small.AddArmy(pCastle, 50, 100)->m_listPersons.m_lstPersons.front();
  EXPECT_FALSE(pInArmy->CanBeTransferred());
  struct Case {
    uint32_t dwJob;
    int nAge;
    int nBusyTurns;
    bool bAlive;
    bool bTransferable;
  };
  // The failing rows each change one value of the first row, so a failure points to the rule
  // concerned: job, age, busy turns or death.
  const Case kCases[] = {
      {PERSON_JOB_GENERAL, 30, 0, true, true},        {PERSON_JOB_GOVERNOR, 30, 0, true, true},
      {PERSON_JOB_PRIME_MINISTER, 30, 0, true, true}, {PERSON_JOB_FREE, 30, 0, true, false},
      {PERSON_JOB_NINJA, 30, 0, true, false},         {PERSON_JOB_RULER, 30, 0, true, false},
      {PERSON_JOB_GENERAL, 5, 0, true, false},        {PERSON_JOB_GENERAL, 30, 2, true, false},
      {PERSON_JOB_GENERAL, 30, 0, false, false},
  };
  int32_t nID = 60;
  for (const Case& k : kCases) {
    CPerson* p = small.AddPerson(nID++, pCastle, k.dwJob);
    // Derived from the campaign's own year, so the ages hold whatever year the fixture starts in.
    p->m_nBirthYear = small.m_campaign.m_date.m_nYear - k.nAge;
    p->m_nBusyTurns = k.nBusyTurns;
    p->m_bAlive = k.bAlive;
    EXPECT_EQ(p->CanBeTransferred(), k.bTransferable) << k.dwJob << " " << k.nAge << " " << k.nBusyTurns;
  }
}
