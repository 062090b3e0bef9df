/*
 * Runs a nation's personnel decisions on a small court: appointments, refusals, dismissals,
 * banishment, followers, the ruler's family and the fate of a captive. Each test builds a fresh
 * court, since the calls move people, change public order and may remove persons from the
 * campaign. Effects are read from three places: the return code, the person's own fields, and the
 * side effects on castles, witnesses or the ruler's reign record. Once a person may have been
 * removed, the checks look him up by id instead of using his pointer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "campaign/Castle.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/SmallCampaign.h"

namespace {

// Nation 1: capital castle 1 with the ruler 101 (and his reign record), castle 2; both castles
// at order 50.
struct KeyPostCourt {
  // Members are initialised in declaration order and each builds on earlier ones: the nation needs
  // the campaign, the castles need the nation, the ruler needs the capital. Reordering them would
  // use uninitialised pointers.
  SmallCampaign c;
  CNation* n = c.AddNation(1);
  CCastle* capital = c.AddCastle(1, n);
  CCastle* town = c.AddCastle(2, n);
  CPerson* ruler = c.AddPerson(101, capital, PERSON_JOB_RULER);
  CHistoryRecord* reign = new CHistoryRecord;
  KeyPostCourt() {
    n->m_nCapitalID = 1;
    for (CCastle* k : {capital, town}) {
      k->m_pCampaignData = &c.m_campaign;
      k->m_nPublicOrder = 50;
    }
    reign->m_nID = 1;
    reign->m_nNationID = 1;
    reign->m_nPersonID = 101;
    // The same record goes into the campaign's list and the ruler's own; the dismissal test then
    // reads its count of removed persons.
    c.m_campaign.m_historyList.AddTail(reign);
    ruler->m_listHistoryIDs.AddTail(reign);
  }
  // A loyal person of the castle.
  CPerson* Loyal(int32_t id, CCastle* k, uint32_t job = PERSON_JOB_GENERAL) {
    CPerson* p = c.AddPerson(id, k, job);
    // High enough that the appointments below are accepted without a refusal.
    p->m_nLoyalty = 99;
    return p;
  }
  // A government-post holder of the town who would rebel rather than take a lower post.
  CPerson* Disloyal(int32_t id, uint32_t job) {
    CPerson* p = c.AddPerson(id, town, job);
    p->m_nLoyalty = 10;
    p->m_nIntegrity = 10;
    p->m_nIntelligence = 10;
    return p;
  }
  // Appointments cost order across the whole nation, so capital and town must always agree.
  void ExpectOrder(int order) const {
    EXPECT_EQ(capital->m_nPublicOrder, order);
    EXPECT_EQ(town->m_nPublicOrder, order);
  }
};

TEST(NationAppointmentsTest, AppointmentsBringThePersonToTheCapital) {
  KeyPostCourt k;
  // With nobody to appoint, this post returns 0 and costs no order, whereas AppointMinister below
  // accepts null and still charges for it.
  EXPECT_EQ(k.n->AppointPost4000(nullptr, 101), 0);
  k.ExpectOrder(50);
  CPerson* officer = k.Loyal(201, k.town);
  // The officer starts in castle 2; a successful appointment moves his base to capital 1 and takes
  // 5 order, 50 to 45.
  EXPECT_EQ(k.n->AppointPost4000(officer, 101), 1);
  EXPECT_EQ(officer->m_nBaseCastleID, 1);
  EXPECT_EQ(officer->m_dwJobFlag, PERSON_JOB_HIGH_OFFICER);
  EXPECT_EQ(k.n->GetKeyPost(NATION_POST_HIGH_OFFICER), officer);
  k.ExpectOrder(45);
  EXPECT_EQ(k.n->AppointMinister(nullptr, 101, PERSON_JOB_MILITARY_MINISTER), 1);  // nobody: order only
  k.ExpectOrder(42);
  CPerson* minister = k.Loyal(202, k.town);
  // A minister costs 3 order whether or not somebody fills the post: 45 to 42 for nobody, then 42
  // to 39 here.
  EXPECT_EQ(k.n->AppointMinister(minister, 101, PERSON_JOB_CULTURE_MINISTER), 1);
  EXPECT_EQ(k.n->GetKeyPost(NATION_POST_CULTURE_MINISTER), minister);
  EXPECT_EQ(minister->m_dwJobFlag, PERSON_JOB_CULTURE_MINISTER);
  k.ExpectOrder(39);
  CPerson* prime = k.Loyal(203, k.capital);
  // The prime minister costs 5, taking 39 to 34.
  EXPECT_EQ(k.n->AppointPrimeMinister(prime, 101), 1);
  EXPECT_EQ(k.n->GetKeyPost(NATION_POST_PRIME_MINISTER), prime);
  k.ExpectOrder(34);
  // The ById setters look the person up; an unknown id empties the post.
  EXPECT_FALSE(k.n->SetMilitaryMinisterByID(999));
  EXPECT_EQ(k.n->GetKeyPost(NATION_POST_MILITARY_MINISTER), nullptr);
  // Person 203 is already prime minister, and the setter accepts him for a second post all the
  // same.
  EXPECT_TRUE(k.n->SetMilitaryMinisterByID(203));
  EXPECT_EQ(k.n->GetKeyPost(NATION_POST_MILITARY_MINISTER), prime);
}

// A refusal leaves the person where he is and still costs order everywhere.
TEST(NationAppointmentsTest, RefusedAppointments) {
  struct Case {
    int kind;  // 0 high officer, 1 minister, 2 prime minister
    uint32_t held;
    int result;
    // Order starts at 50, so refusals cost 5, 10 and 15 for the three kinds, against 5, 3 and 5
    // when accepted.
    int order;
  } const kCases[] = {{0, PERSON_JOB_ECONOMIC_MINISTER, 64, 45},
                      {1, PERSON_JOB_ECONOMIC_MINISTER, 8, 40},
                      {2, PERSON_JOB_PRIME_MINISTER, 4, 35}};
  for (const Case& t : kCases) {
    SCOPED_TRACE(t.kind);
    KeyPostCourt k;
    CPerson* p = k.Disloyal(201, t.held);
    // Guards the setup: if the person were willing, the case would test an acceptance. The third
    // case offers the post he already holds, which he refuses because the capital is no larger
    // than his town.
    ASSERT_TRUE(p->RefusesJobChange(t.kind == 0   ? PERSON_JOB_HIGH_OFFICER
                                    : t.kind == 1 ? PERSON_JOB_CULTURE_MINISTER
                                                  : PERSON_JOB_PRIME_MINISTER,
                                    t.held, k.capital, true, 100));
    const int r = t.kind == 0   ? k.n->AppointPost4000(p, 101)
                  : t.kind == 1 ? k.n->AppointMinister(p, 101, PERSON_JOB_CULTURE_MINISTER)
                                : k.n->AppointPrimeMinister(p, 101);
    EXPECT_EQ(r, t.result);
    EXPECT_EQ(p->m_nBaseCastleID, 2);
    EXPECT_EQ(p->m_dwJobFlag, t.held);
    k.ExpectOrder(t.order);
  }
}

TEST(NationAppointmentsTest, RefusesJobChangeOnlyWhenDisloyalAndDemoted) {
  KeyPostCourt k;
  CPerson* p = k.Disloyal(201, PERSON_JOB_ECONOMIC_MINISTER);
  EXPECT_TRUE(p->RefusesJobChange(PERSON_JOB_HIGH_OFFICER, PERSON_JOB_ECONOMIC_MINISTER, k.capital, false, 100));
  // A promotion is welcome.
  EXPECT_FALSE(p->RefusesJobChange(PERSON_JOB_PRIME_MINISTER, PERSON_JOB_ECONOMIC_MINISTER, k.capital, false, 100));
  // The same post in a larger castle is welcome too.
  k.capital->m_resource.m_nPopulation = 5000;
  EXPECT_FALSE(p->RefusesJobChange(PERSON_JOB_ECONOMIC_MINISTER, PERSON_JOB_ECONOMIC_MINISTER, k.capital, false, 100));
  // Loyal beyond the threshold: no thought of it.
  EXPECT_TRUE(p->RefusesJobChange(PERSON_JOB_HIGH_OFFICER, PERSON_JOB_ECONOMIC_MINISTER, k.capital, true, 59));
  // With a threshold of 59, loyalty 10 still refuses and 60 no longer does.
  p->m_nLoyalty = 60;
  EXPECT_FALSE(p->RefusesJobChange(PERSON_JOB_HIGH_OFFICER, PERSON_JOB_ECONOMIC_MINISTER, k.capital, true, 59));
}

TEST(NationAppointmentsTest, DismissPerson) {
  KeyPostCourt k;
  CPerson* free = k.Loyal(201, k.capital, PERSON_JOB_FREE);
  // The ruler, a person already free and null all give -1, with nothing done.
  EXPECT_EQ(k.n->DismissPerson(k.ruler, 0), -1);
  EXPECT_EQ(k.n->DismissPerson(free, 0), -1);
  EXPECT_EQ(k.n->DismissPerson(nullptr, 0), -1);
  // A popular general goes (cause 8); the castles' persons resent it by his popularity.
  CPerson* general = k.Loyal(202, k.capital);
  general->m_nPopularity = 2000;
  // The witness sits in the town, not the capital, which shows that the resentment reaches other
  // castles: popularity 2000 costs him 10.
  CPerson* witness = k.Loyal(203, k.town);
  const int before = witness->m_nSatisfaction;
  EXPECT_EQ(k.n->DismissPerson(general, 0), 0);
  EXPECT_EQ(witness->m_nSatisfaction, before - 10);
  EXPECT_EQ(k.c.m_campaign.m_personList.FindById(202), nullptr);  // gone from the campaign
  // The reign record counts the general's removal. It still reads 1 at the end of the test, so
  // letting agents go is not counted, even when the agent disappears.
  EXPECT_EQ(k.reign->m_anFigures[HISTORY_PERSONS_REMOVED], 1);
  // An agent is let go: free while he has a status, gone without one.
  CPerson* agent = k.Loyal(204, k.capital, PERSON_JOB_NINJA);
  agent->m_dwStatusFlags = PERSON_STATUS_GUEST;
  // Agents return 1 where the general returned 0. The guest status keeps this one in the campaign,
  // so his pointer can still be read.
  EXPECT_EQ(k.n->DismissPerson(agent, 0), 1);
  EXPECT_EQ(agent->m_dwJobFlag, PERSON_JOB_FREE);
  EXPECT_EQ(agent->m_nBusyTurns, 0);
  CPerson* plain = k.Loyal(205, k.capital, PERSON_JOB_NINJA);
  EXPECT_EQ(k.n->DismissPerson(plain, 0), 1);
  EXPECT_EQ(k.c.m_campaign.m_personList.FindById(205), nullptr);
  EXPECT_EQ(k.reign->m_anFigures[HISTORY_PERSONS_REMOVED], 1);
}

// The ruler's wife banished: her children suffer; she remembers who sent her away.
TEST(NationAppointmentsTest, BanishTheRulersSpouse) {
  KeyPostCourt k;
  CPerson* wife = k.Loyal(201, k.capital, PERSON_JOB_FAMILY_MEMBER);
  wife->m_bMale = 0;
  wife->m_dwStatusFlags = PERSON_STATUS_GUEST;
  k.ruler->m_nSpouseID = 201;
  // The marriage is entered on both sides, as each person stores only the other's id.
  wife->m_nSpouseID = 101;
  CPerson* son = k.Loyal(202, k.town);
  // This id is what marks him as her child: he falls from 90 to 5, while the unrelated person in
  // the same castle keeps his 90.
  son->m_nMotherID = 201;
  son->m_nSatisfaction = 90;
  CPerson* other = k.Loyal(203, k.town);
  other->m_nSatisfaction = 90;
  EXPECT_EQ(k.n->BanishPerson(wife, k.ruler), 0);
  EXPECT_EQ(son->m_nSatisfaction, 5);
  EXPECT_EQ(other->m_nSatisfaction, 90);
  EXPECT_EQ(wife->m_dwJobFlag, PERSON_JOB_FREE);
  // The second argument is the one who banished her, and his id goes into her dislikes.
  EXPECT_TRUE(wife->m_memory.m_listDislikedIDs.Contains(101));
  EXPECT_EQ(k.n->BanishPerson(k.ruler, nullptr), -1);
}

TEST(NationAppointmentsTest, FollowingGovernors) {
  KeyPostCourt k;
  CPerson* official = k.Loyal(201, k.capital, PERSON_JOB_PRIME_MINISTER);
  official->m_nPopularity = 1000;
  CPerson* governor = k.Disloyal(202, PERSON_JOB_GOVERNOR);
  governor->m_nPopularity = 100;
  k.town->m_pGovernor = governor;
  CPersonList out;
  // The governor follows because all conditions hold: popularity 100 against 1000, loyalty 10, and
  // an official based in the capital.
  k.n->CollectFollowingGovernors(official, out);
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(out.GetFirst(), governor);
  // Too popular to follow; loyal; an official outside the capital: nobody.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    // Each pass resets the other two values, so exactly one condition fails at a time: popularity
    // 900, loyalty 99, or an official based in castle 2.
    governor->m_nPopularity = variant == 0 ? 900 : 100;
    governor->m_nLoyalty = variant == 1 ? 99 : 10;
    official->m_nBaseCastleID = variant == 2 ? 2 : 1;
    CPersonList none;
    k.n->CollectFollowingGovernors(official, none);
    EXPECT_EQ(none.GetCount(), 0);
  }
}

// The ruler's family, oldest first, by the switches.
TEST(NationAppointmentsTest, RulersFamily) {
  KeyPostCourt k;
  CNation* other = k.c.AddNation(2);
  CCastle* abroad = k.c.AddCastle(3, other);
  const int32_t year = k.c.m_campaign.m_date.m_nYear;
  k.ruler->m_nFatherID = 90;
  k.ruler->m_nBirthYear = year - 45;
  CPerson* brother = k.Loyal(304, abroad);
  // The brother is recognised by the shared father id 90, though no person with that id is created
  // here. At 50 he is older than the ruler at 45, so he sorts first.
  brother->m_nFatherID = 90;
  brother->m_nBirthYear = year - 50;
  CPerson* wife = k.Loyal(301, k.capital, PERSON_JOB_FAMILY_MEMBER);
  wife->m_nBirthYear = year - 40;
  k.ruler->m_nSpouseID = 301;
  wife->m_nSpouseID = 101;
  CPerson* son = k.Loyal(302, k.town);
  son->m_nFatherID = 101;
  son->m_nBirthYear = year - 20;
  CPerson* daughter = k.Loyal(303, k.capital, PERSON_JOB_FAMILY_MEMBER);
  daughter->m_nFatherID = 101;
  daughter->m_nBirthYear = year - 5;
  k.Loyal(305, k.capital);  // no relative
  struct Case {
    bool ruler, abroad, children, spouse;
    // The son of 20 appears in every row, even with children off; that switch decides on the
    // daughter of 5. Ages 50, 40, 20 and 5 give the order 304, 301, 302, 303.
    std::vector<int32_t> ids;
  } const kCases[] = {{true, false, false, false, {101, 302}},
                      {false, false, false, true, {301, 302}},
                      {false, true, true, true, {304, 301, 302, 303}},
                      {false, false, true, false, {302, 303}}};
  for (const Case& t : kCases) {
    CPersonList out;
    // The switches are passed in the order ruler, abroad, children, spouse, with the list between
    // the first two.
    k.n->GetRulersFamily(t.ruler, 0, out, t.abroad, t.children, t.spouse, 0);
    std::vector<int32_t> got;
    for (const CPerson* p : out.m_lstPersons) got.push_back(p->m_nID);
    EXPECT_EQ(got, t.ids) << t.ruler << t.abroad << t.children << t.spouse;
  }
  // No castle has id 7, so even with every switch on the list stays empty.
  k.n->m_nCapitalID = 7;  // no capital: nobody
  CPersonList none;
  k.n->GetRulersFamily(true, 0, none, true, true, true, 0);
  EXPECT_EQ(none.GetCount(), 0);
}


// A captive of temperament 60 (integrity): executing him hardens the ruler and costs the gentler
// persons 5 satisfaction; releasing him to his army with 100..300 supplies softens the ruler and
// costs the harder ones.
TEST(NationAppointmentsTest, CapturedPersonFate) {
  for (const bool bExecute : {true, false}) {
    SCOPED_TRACE(bExecute);
    KeyPostCourt k;
    k.c.m_campaign.m_nPlayerNationID = 1;
    CNation* enemy = k.c.AddNation(2);
    CCastle* theirs = k.c.AddCastle(3, enemy);
    CWorldArmy* army = k.c.AddArmy(theirs, 501, 10);
    CPerson* captive = army->GetCommander();
    // Ties the captive to his army, which receives the supplies when he is released.
    captive->m_nWorldArmyID = army->m_nID;
    captive->m_nIntegrity = 60;
    // Starting from zero makes the final figure equal to the amount granted.
    army->m_nSupplies = 0;
    CPerson* gentle = k.Loyal(201, k.town);
    gentle->m_nIntegrity = 40;
    CPerson* hard = k.Loyal(202, k.town);
    hard->m_nIntegrity = 80;
    // One starting value serves both witnesses, because Loyal creates them alike and neither
    // satisfaction is changed before the call.
    const int before = gentle->m_nSatisfaction;
    k.n->DecideCapturedPersonFate(captive, bExecute);
    EXPECT_EQ(k.ruler->m_nIntegrity, bExecute ? 51 : 47);
    // The captive's 60 lies between the witnesses' 40 and 80, so each outcome offends exactly one
    // of them by 5.
    EXPECT_EQ(gentle->m_nSatisfaction, bExecute ? before - 5 : before);
    EXPECT_EQ(hard->m_nSatisfaction, bExecute ? before : before - 5);
    if (bExecute) {
      EXPECT_EQ(k.c.m_campaign.m_personList.FindById(501), nullptr);
    } else {
      // The grant varies between runs in steps of 100, so any of the three amounts is accepted.
      EXPECT_TRUE(army->m_nSupplies == 100 || army->m_nSupplies == 200 || army->m_nSupplies == 300);
    }
  }
}

}  // namespace
