// Rebellion chances and decisions, marriage, the family lists and the assassination attempt.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/containers/UIntMap.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// Tells which value from 1 to 100 a seed gives, then seeds again so that the code under test meets
// the same draw. Nothing may draw from stream 0 between this call and that code.
int PeekDraw(uint32_t dwSeed) {
  SeedRandomStream(0, dwSeed);
  const int v = RandomInt(1, 100, 0, __FILE__, __LINE__);
  SeedRandomStream(0, dwSeed);
  return v;
}

// A person who is not in the map reads as 0, the same as one stored with 0.
uint32_t Outcome(const CUIntMap& map, const CPerson* p) {
  uint32_t v = 0;
  return map.Find(static_cast<uint32_t>(p->m_nID), v) ? v : 0;
}

// Two nations for the tests to set against each other: the first holds castle 3, its capital, and
// castle 4; the second holds castle 5 alone. Each capital has a ruler, with IDs 10 and 20, so
// persons added by a test need other IDs. The pointers refer into the campaign and last as long as
// the fixture.
class PersonRebellionTest : public ::testing::Test {
 protected:
  PersonRebellionTest() {
    m_a = m_small.AddNation(1);
    m_b = m_small.AddNation(2);
    m_capital = m_small.AddCastle(3, m_a);
    m_castle = m_small.AddCastle(4, m_a);
    m_theirs = m_small.AddCastle(5, m_b);
    // The castles are linked to the campaign by hand before any person is placed in them.
    for (CCastle* c : {m_capital, m_castle, m_theirs}) c->m_pCampaignData = &m_small.m_campaign;
    m_a->m_nCapitalID = 3;
    m_b->m_nCapitalID = 5;
    m_ruler = m_small.AddPerson(10, m_capital, PERSON_JOB_RULER);
    m_otherRuler = m_small.AddPerson(20, m_theirs, PERSON_JOB_RULER);
    m_ruler->m_bMale = m_otherRuler->m_bMale = true;
  }
  // Declared first so that the game flags are in place while the campaign is built and until it is
  // gone.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  SmallCampaign m_small;
  CNation *m_a = nullptr, *m_b = nullptr;
  CCastle *m_capital = nullptr, *m_castle = nullptr, *m_theirs = nullptr;
  CPerson *m_ruler = nullptr, *m_otherRuler = nullptr;
};

TEST_F(PersonRebellionTest, ChancesToJoinARebel) {
  CPerson* governor = m_small.AddPerson(11, m_castle, PERSON_JOB_GOVERNOR);
  CPerson* leader = m_small.AddPerson(12, m_castle);
  leader->m_nPopularity = 500;
  // Asked about himself as the leader, he is certain to join.
  EXPECT_EQ(governor->GetChancesToJoinRebel(governor, 0, 0.0), 100);
  // A general with no government post never thinks of rebelling on his own; a disloyal governor
  // away from the capital might.
  CPerson* general = m_small.AddPerson(13, m_castle);
  general->m_nLoyalty = 10;
  EXPECT_EQ(general->GetChancesToJoinRebel(leader, 0, 0.0), 0);
  // The governor sits in castle 4, not in capital 3, and a factor of 0.0 asks for his own
  // inclination, without being drawn by the leader.
  governor->m_nLoyalty = 10;
  EXPECT_GT(governor->GetChancesToJoinRebel(leader, 0, 0.0), 0);
  // Drawn by a factor, the disloyal follow a popular leader; the loyal (90 and above) do not.
  const int nDisloyal = governor->GetChancesToJoinRebel(leader, 0, 0.5);
  EXPECT_GT(nDisloyal, 0);
  EXPECT_LE(nDisloyal, 100);
  governor->m_nLoyalty = 90;
  EXPECT_EQ(governor->GetChancesToJoinRebel(leader, 0, 0.5), 0);
  // Without a ruler to leave nobody follows.
  m_ruler->m_dwJobFlag = PERSON_JOB_GENERAL;
  // Loyalty goes back to 10, so the 0 expected next comes from the missing ruler and not from the
  // 90 set before.
  governor->m_nLoyalty = 10;
  EXPECT_EQ(governor->GetChancesToJoinRebel(leader, 0, 0.5), 0);
}

TEST_F(PersonRebellionTest, DecisionToJoin) {
  CPerson* p = m_small.AddPerson(11, m_capital, PERSON_JOB_PRIME_MINISTER);
  CPerson* leader = m_small.AddPerson(12, m_castle);
  // As with the chances, a person asked to join himself agrees.
  EXPECT_TRUE(p->DecideToJoinRebel(p, 0, 0, 0));
  p->m_nIntegrity = 90;
  p->m_nLoyalty = 1;
  // Loyalty 1 and a popularity this high must still not win over someone of integrity 90.
  leader->m_nPopularity = 100000;
  EXPECT_FALSE(p->DecideToJoinRebel(leader, 1000, 0, 0));
}

TEST_F(PersonRebellionTest, RebellionNeedsDisloyaltyAndFollowingCastles) {
  CPerson* minister = m_small.AddPerson(11, m_capital, PERSON_JOB_PRIME_MINISTER);
  minister->m_nIntelligence = 60;
  // A start value of -1 lets the last check tell that a successful call wrote a share.
  int nShare = -1;
  minister->m_nLoyalty = 95;
  // The third argument forces the decision. Without it, a loyalty of 95 is enough to refuse.
  EXPECT_FALSE(minister->ConsiderRebellion(&nShare, 59, false, true));
  // Forced, with no castle to follow him, he cannot rebel.
  EXPECT_FALSE(minister->ConsiderRebellion(&nShare, 59, true, true));
  // A bold leader whose castle's general follows him rebels.
  CPerson* general = m_small.AddPerson(13, m_castle, PERSON_JOB_PRIME_MINISTER);
  general->m_nLoyalty = 1;
  general->m_nIntegrity = 10;
  // He gives castle 4 someone who can follow: disloyal, of low integrity and with troops, beside
  // the castle's archers.
  general->m_nTroopCount = 50;
  m_castle->m_resource.m_nArchers = 500;
  minister->m_nBoldness = 90;
  minister->m_nPopularity = 10000;
  // The minister's loyalty is still 95, so it is the forced call together with the castle that
  // follows him which makes the rebellion possible.
  EXPECT_TRUE(minister->ConsiderRebellion(&nShare, 59, true, true));
  EXPECT_GT(nShare, 0);
}

TEST_F(PersonRebellionTest, Marriages) {
  struct Case {
    EGameVariant variant;
    bool bFamily;  // the ruler's spouse becomes a family member
  } cases[] = {{EGameVariant::Ulvo, true}, {EGameVariant::Brask, false}};
  // Counts up across the rounds, so each variant gets a bride with an ID of her own.
  int nID = 30;
  for (const Case& c : cases) {
    SetVariantFlag(c.variant);
    CPerson* bride = m_small.AddPerson(nID++, m_theirs);
    bride->m_bMale = false;
    // She is entered in her old castle's reserve by hand, so that her leaving it can be checked.
    m_theirs->m_listReserveGenerals.AddTail(bride);
    // In the second round the ruler is still married to the first bride; the new marriage simply
    // takes her place.
    EXPECT_EQ(m_ruler->MarryPersons(bride), 0);
    EXPECT_EQ(bride->m_nSpouseID, m_ruler->m_nID);
    EXPECT_EQ(bride->m_nBaseCastleID, 3) << VariantName(c.variant);
    EXPECT_EQ(bride->m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER, c.bFamily) << VariantName(c.variant);
    // This binds only where the spouse becomes a family member; in the other variant she may stand
    // in the capital's reserve.
    EXPECT_FALSE(m_capital->m_listReserveGenerals.Contains(bride) && c.bFamily);
    EXPECT_FALSE(m_theirs->m_listReserveGenerals.Contains(bride));
  }
  // Two rulers: undone, with -1.
  EXPECT_EQ(m_ruler->MarryPersons(m_otherRuler), -1);
  EXPECT_EQ(m_ruler->m_nSpouseID, -1);
  EXPECT_EQ(m_otherRuler->m_nSpouseID, -1);
  // Two subjects: the wife goes to her husband and keeps her job.
  CPerson* husband = m_small.AddPerson(40, m_castle);
  husband->m_bMale = true;
  CPerson* wife = m_small.AddPerson(41, m_theirs, PERSON_JOB_GOVERNOR);
  wife->m_bMale = false;
  // The call is made on the wife this time, yet she is still the one who moves: castle 5 is left
  // for her husband's castle 4.
  wife->MarryPersons(husband);
  EXPECT_EQ(wife->m_nBaseCastleID, 4);
  EXPECT_EQ(husband->m_nBaseCastleID, 4);
  EXPECT_EQ(wife->m_dwJobFlag, PERSON_JOB_GOVERNOR);
}

TEST_F(PersonRebellionTest, AssassinationWritesOnlyTheMap) {
  CPerson* assassin = m_small.AddPerson(50, m_theirs, PERSON_JOB_NINJA);
  CPerson* target = m_small.AddPerson(51, m_castle);
  // Charm: the target dies, the assassin is caught; across nations the friendship falls.
  assassin->m_bMale = true;
  target->m_bMale = false;
  assassin->m_nCharisma = 80;
  assassin->m_nPoliticalSkill = 50;
  target->m_nIntelligence = 10;
  // The results are collected here by person ID; the persons themselves and their castle lists are
  // left for the caller to change.
  CUIntMap outcome;
  EXPECT_EQ(assassin->TryToAssassinateThisPerson(target, outcome), 0xE1);
  EXPECT_EQ(Outcome(outcome, target), 2u);
  EXPECT_EQ(Outcome(outcome, assassin), 4u);
  EXPECT_TRUE(target->m_bAlive);  // the caller removes him
  EXPECT_TRUE(m_castle->m_personList.Contains(target));
  EXPECT_EQ(m_a->GetFriendship(m_b), 0);

  // A ruler's guard of the same combat skill stops the assassin on draws 51..100.
  assassin->m_nCharisma = 0;
  // With both charm values at 0 and a male target, the rest of the test turns on combat skill.
  assassin->m_nPoliticalSkill = 0;
  CPerson* guard = m_small.AddPerson(52, m_capital, PERSON_JOB_HIGH_OFFICER);
  // The guard is found through the nation's post, so the job flag alone would not be enough to set
  // him up.
  m_a->m_apKeyPosts[NATION_POST_HIGH_OFFICER] = guard;
  guard->m_nCombatSkill = assassin->m_nCombatSkill = 60;
  m_ruler->m_nCombatSkill = 60;
  int nStopped = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    const int v = PeekDraw(seed);
    // A fresh map for each seed keeps an earlier outcome from being read as this one. The ruler
    // can be used thirty times because an attempt does not remove him.
    CUIntMap m;
    const int r = assassin->TryToAssassinateThisPerson(m_ruler, m);
    if (v > 50) {
      ++nStopped;
      EXPECT_EQ(r, 0xA4) << seed;
      EXPECT_EQ(Outcome(m, m_ruler), 0u);
    } else {
      EXPECT_NE(r & 0x21, 0) << seed;
    }
  }
  // Makes sure that the stopped branch was reached by at least one seed, since otherwise its
  // checks would have proved nothing.
  EXPECT_GT(nStopped, 0);
}

TEST_F(PersonRebellionTest, RelativesComeOldestFirstWithTheFlagsDecidingSpouseSelfForeignersAndChildren) {
  const int32_t nYear = m_small.m_campaign.m_date.m_nYear;
  // Ages are turned into birth years counted back from the campaign's current year, so the order
  // does not depend on the date the campaign starts with.
  auto family = [&](int32_t nID, CCastle* pCastle, int nAge) {
    CPerson* p = m_small.AddPerson(nID, pCastle);
    p->m_nBirthYear = nYear - nAge;
    return p;
  };
  m_ruler->m_nBirthYear = nYear - 50;
  CPerson* father = family(60, m_capital, 75);
  m_ruler->m_nFatherID = father->m_nID;
  CPerson* wife = family(61, m_capital, 45);
  m_ruler->m_nSpouseID = wife->m_nID;
  wife->m_nSpouseID = m_ruler->m_nID;
  CPerson* son = family(62, m_castle, 20);
  CPerson* daughter = family(63, m_castle, 25);
  CPerson* infant = family(64, m_capital, 3);
  for (CPerson* c : {son, daughter, infant}) c->m_nFatherID = m_ruler->m_nID;
  // A brother serving the other nation, a dead son and a stranger.
  CPerson* brother = family(65, m_theirs, 48);
  brother->m_nFatherID = father->m_nID;
  CPerson* dead = family(66, m_castle, 30);
  dead->m_nFatherID = m_ruler->m_nID;
  dead->m_bAlive = false;
  // The stranger is older than everyone else, so he would stand first in the results if he were
  // let in.
  family(67, m_castle, 80);

  auto ids = [&](bool bSpouse, bool bSelf, bool bOther, bool bChildren) {
    CPersonList list;
    m_ruler->GetRelatives(list, bSpouse, bSelf, bOther, bChildren);
    std::vector<int32_t> v;
    for (const CPerson* p : list.m_lstPersons) v.push_back(p->m_nID);
    // The list is emptied before it goes out of scope, while the persons it named stay in the
    // campaign for the next call.
    list.m_lstPersons.clear();
    return v;
  };
  // Father 75, daughter 25, son 20. The infant of 3 waits for the last flag, and the dead son is
  // left out whatever the flags.
  EXPECT_EQ(ids(false, false, false, false), (std::vector<int32_t>{60, 63, 62}));
  EXPECT_EQ(ids(true, false, false, false), (std::vector<int32_t>{60, 61, 63, 62}));
  // He is put in first, and his elders go before him.
  EXPECT_EQ(ids(false, true, false, false), (std::vector<int32_t>{60, 10, 63, 62}));
  EXPECT_EQ(ids(false, false, true, false), (std::vector<int32_t>{60, 65, 63, 62}));
  // With every flag set the ages run 75, 50, 48, 45, 25, 20 and 3.
  EXPECT_EQ(ids(true, true, true, true), (std::vector<int32_t>{60, 10, 65, 61, 63, 62, 64}));
}

TEST_F(PersonRebellionTest, ListedCharactersAreTheRulerAndAdultsOtherThanHisSpouseAndGenericPersons) {
  CPerson* wife = m_small.AddPerson(70, m_capital, PERSON_JOB_FAMILY_MEMBER);
  // Being historical would get her listed, so this shows that being the ruler's spouse weighs
  // more.
  wife->m_bHistorical = true;
  m_ruler->m_nSpouseID = wife->m_nID;
  wife->m_nSpouseID = m_ruler->m_nID;
  CPerson* historical = m_small.AddPerson(71, m_castle);
  historical->m_bHistorical = true;
  CPerson* child = m_small.AddPerson(72, m_castle, PERSON_JOB_FAMILY_MEMBER);
  child->m_nFatherID = m_ruler->m_nID;
  // Five years old, and so too young to be listed although he is the ruler's child.
  child->m_nBirthYear = m_small.m_campaign.m_date.m_nYear - 5;
  CPerson* son = m_small.AddPerson(73, m_castle);
  // Neither historical nor in office: it is his father that sets him apart from the generic person
  // below.
  son->m_nFatherID = m_ruler->m_nID;
  CPerson* generic = m_small.AddPerson(74, m_castle);
  struct Case {
    CPerson* p;
    bool bListed;
  } cases[] = {{m_ruler, true}, {wife, false}, {historical, true}, {child, false}, {son, true}, {generic, false}};
  for (const Case& c : cases) EXPECT_EQ(c.p->IsListedCharacter(), c.bListed) << c.p->m_nID;
  // The ruler is listed though he was made without a history.
  m_ruler->m_bHistorical = false;
  EXPECT_TRUE(m_ruler->IsListedCharacter());
}

}  // namespace
