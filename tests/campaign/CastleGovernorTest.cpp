// The castle's governor appointed, replaced and refused; an empty post filled; the officials of a
// taken castle; random persons and agents; persons taken over by id; free persons and agents.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

namespace {

// Ids come back in list order, so comparing the result with an expected vector checks the order of
// the persons as well as who is present.
std::vector<int32_t> GovernorTestIds(const CPersonList& list) {
  std::vector<int32_t> v;
  for (const CPerson* p : list.m_lstPersons) v.push_back(p->m_nID);
  return v;
}

class CastleGovernorTest : public ::testing::Test {
 protected:
  // Three castles of one nation, castle 1 being its capital. They start with equal populations, so
  // no move is to a smaller castle until a test changes a population.
  CastleGovernorTest() {
    m_nation = m_small.AddNation(1);
    m_capital = AddCastle(1, m_nation);
    m_castle = AddCastle(2, m_nation);
    m_far = AddCastle(3, m_nation);
    m_nation->m_nCapitalID = 1;
  }
  // Links the castle to the campaign and sets a fixed baseline: the public orders of 45 and 25
  // expected further down are 50 - 5 and 50 - 25.
  CCastle* AddCastle(int32_t nID, CNation* pNation) {
    CCastle* c = m_small.AddCastle(nID, pNation);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_nCulture = 1;
    c->m_nPublicOrder = 50;
    c->m_resource.m_nPopulation = 1000;
    return c;
  }
  // A loyal, upright person (who never refuses a post).
  CPerson* Add(int32_t nID, CCastle* pCastle, uint32_t dwJob = PERSON_JOB_GENERAL) {
    // The job word alone puts nobody in a post, so a general is also listed in the reserve and a
    // governor also set in the castle's pointer; other jobs get neither. Adding a second governor
    // to one castle replaces the pointer while the first man keeps his job word, as happens to
    // castle 3 in the ruler test.
    CPerson* p = m_small.AddPerson(nID, pCastle, dwJob);
    p->m_nLoyalty = 100;
    p->m_nIntegrity = 95;
    p->m_nIntelligence = 60;
    if (dwJob == PERSON_JOB_GENERAL) pCastle->m_listReserveGenerals.AddTail(p);
    if (dwJob == PERSON_JOB_GOVERNOR) pCastle->m_pGovernor = p;
    return p;
  }
  // A governor who would rather rebel than lose his post or take a smaller castle.
  static void MakeDisloyal(CPerson* p) {
    // Overwrites the values set by Add, so it has to be called after it.
    p->m_nLoyalty = 20;
    p->m_nIntegrity = 40;
    p->m_nIntelligence = 10;
  }

  // Declared before the campaign, so the flags are constructed first and destroyed last.
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_capital = nullptr;
  CCastle* m_castle = nullptr;
  CCastle* m_far = nullptr;
};

TEST_F(CastleGovernorTest, ReplacingTheGovernorMovesTheNewOneAndKeepsTheOldAsGeneral) {
  CPerson* pOld = Add(10, m_castle, PERSON_JOB_GOVERNOR);
  CPerson* pNew = Add(11, m_far);
  // In these calls the second argument is the candidate's present job. Naming the man who already
  // governs returns 0 and costs no order.
  EXPECT_EQ(m_castle->SetGovernor(pOld, PERSON_JOB_GOVERNOR, PERSON_JOB_GENERAL, m_castle), 0);
  EXPECT_EQ(m_castle->m_nPublicOrder, 50);
  // A dead candidate also gives 0 and stays at home. He is revived afterwards so that the same man
  // can show the successful change.
  pNew->m_bAlive = false;
  EXPECT_EQ(m_castle->SetGovernor(pNew, PERSON_JOB_GENERAL, PERSON_JOB_GENERAL, m_castle), 0);
  EXPECT_EQ(m_castle->m_pGovernor, pOld);
  EXPECT_EQ(pNew->m_nBaseCastleID, 3);
  pNew->m_bAlive = true;

  // Result 1 means the post changed hands. Both ends of the move are checked, because the newcomer
  // must leave the person list and the reserve of castle 3 as well as enter castle 2.
  EXPECT_EQ(m_castle->SetGovernor(pNew, PERSON_JOB_GENERAL, PERSON_JOB_GENERAL, m_castle), 1);
  EXPECT_EQ(m_castle->m_pGovernor, pNew);
  EXPECT_EQ(pNew->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  EXPECT_EQ(pNew->m_nBaseCastleID, 2);
  EXPECT_TRUE(m_castle->m_personList.Contains(pNew));
  EXPECT_FALSE(m_far->m_personList.Contains(pNew));
  EXPECT_FALSE(m_far->m_listReserveGenerals.Contains(pNew));
  EXPECT_GT(pNew->m_nBusyTurns, -1);
  // The old governor stays as a reserve general of the castle.
  EXPECT_EQ(pOld->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_TRUE(m_castle->m_listReserveGenerals.Contains(pOld));
  // 50 - 5 = 45: one deduction for the one real change, none for the two calls that returned 0.
  EXPECT_EQ(m_castle->m_nPublicOrder, 45);

  // Order falls by 5 on every change, never below 0; dismissing leaves the post empty.
  m_castle->m_nPublicOrder = 3;
  // A null candidate dismisses the governor and still counts as a change. 3 - 5 would be -2, so
  // the order stops at 0.
  EXPECT_EQ(m_castle->SetGovernor(nullptr, 0, PERSON_JOB_GENERAL, m_far), 1);
  EXPECT_EQ(m_castle->m_pGovernor, nullptr);
  EXPECT_EQ(m_castle->m_nPublicOrder, 0);
  EXPECT_EQ(pNew->m_dwJobFlag, PERSON_JOB_FREE);  // he was sent nowhere as a general
}

TEST_F(CastleGovernorTest, RefusalsChangeNoPostAndCostOrder) {
  // The new man governs a larger castle and refuses a smaller one: his home loses order.
  CPerson* pOld = Add(10, m_castle, PERSON_JOB_GOVERNOR);
  // Both men hold governor's posts, so a successful change would empty one castle's post while
  // filling the other's.
  CPerson* pNew = Add(11, m_far, PERSON_JOB_GOVERNOR);
  MakeDisloyal(pNew);
  m_far->m_resource.m_nPopulation = 5000;
  // Moving from 5000 people to 1000 is a step down for a disloyal man. Result 4 marks the
  // newcomer's refusal, and the 25 points come off castle 3, where he governs: 50 - 25 = 25.
  EXPECT_EQ(m_castle->SetGovernor(pNew, PERSON_JOB_GOVERNOR, PERSON_JOB_GENERAL, m_castle), 4);
  EXPECT_EQ(m_far->m_nPublicOrder, 25);
  EXPECT_EQ(m_castle->m_nPublicOrder, 50);
  EXPECT_EQ(m_castle->m_pGovernor, pOld);
  EXPECT_EQ(m_far->m_pGovernor, pNew);
  EXPECT_EQ(pNew->m_nBaseCastleID, 3);
  // Offered a larger castle he goes.
  m_castle->m_resource.m_nPopulation = 9000;
  // With 9000 people against 5000 the newcomer no longer objects, which leaves the old governor's
  // consent as the deciding point.
  MakeDisloyal(pOld);
  // ... but now the old governor refuses to be demoted to general: this castle loses order.
  EXPECT_EQ(m_castle->SetGovernor(pNew, PERSON_JOB_GOVERNOR, PERSON_JOB_GENERAL, m_castle), 2);
  // Result 2 marks the old governor's refusal, paid for by castle 2: 50 - 25 = 25. The newcomer
  // must still hold castle 3, so a refusal may not leave a half-finished move behind.
  EXPECT_EQ(m_castle->m_nPublicOrder, 25);
  EXPECT_EQ(m_castle->m_pGovernor, pOld);
  EXPECT_EQ(pOld->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  EXPECT_EQ(m_far->m_pGovernor, pNew);
  // A loyal old governor steps down and the larger castle is taken.
  pOld->m_nLoyalty = 100;
  // Loyalty alone was restored; integrity 40 and intelligence 10 still stand, so loyalty of 100 is
  // enough here to make him step down.
  EXPECT_EQ(m_castle->SetGovernor(pNew, PERSON_JOB_GOVERNOR, PERSON_JOB_GENERAL, m_castle), 1);
  EXPECT_EQ(m_castle->m_pGovernor, pNew);
  // A governor who takes another castle leaves his former post empty; nobody is promoted into it
  // by this call.
  EXPECT_EQ(m_far->m_pGovernor, nullptr);
}

TEST_F(CastleGovernorTest, ARulerGovernsInPersonAndAForeignRulerNever) {
  CPerson* pRuler = Add(20, m_capital, PERSON_JOB_RULER);
  // The job word and the nation's own record of its ruler are separate, so both are set.
  m_nation->SetRuler(pRuler, false);
  Add(21, m_castle, PERSON_JOB_GOVERNOR);
  // The call succeeds although the post ends up empty: the capital moves from castle 1 to castle 2
  // with the ruler, and the displaced governor is not replaced by a governor pointer to the ruler.
  EXPECT_EQ(m_castle->SetGovernor(pRuler, PERSON_JOB_RULER, PERSON_JOB_GENERAL, m_castle), 1);
  EXPECT_EQ(m_nation->m_nCapitalID, 2);
  EXPECT_EQ(m_castle->m_pGovernor, nullptr);
  EXPECT_EQ(pRuler->m_nBaseCastleID, 2);
  EXPECT_TRUE(pRuler->IsRuler());
  // Made governor by id, the ruler keeps his job, his nation keeps him and the castle its
  // governor.
  CPerson* pFarGov = Add(22, m_far, PERSON_JOB_GOVERNOR);
  // Unlike SetGovernor above, the call by id does not move the ruler: his home and the capital's
  // former governor arrangements aside, castle 3 keeps its own man.
  m_far->SetGovernorByID(pRuler->m_nID);
  EXPECT_EQ(pRuler->m_dwJobFlag, PERSON_JOB_RULER);
  EXPECT_EQ(m_nation->GetRuler(false), pRuler);
  EXPECT_EQ(m_far->m_pGovernor, pFarGov);
  EXPECT_EQ(pRuler->m_nBaseCastleID, 2);

  CNation* pOther = m_small.AddNation(2);
  CCastle* pForeign = AddCastle(9, pOther);
  pOther->m_nCapitalID = 9;
  CPerson* pKing = Add(30, pForeign, PERSON_JOB_RULER);
  pOther->SetRuler(pKing, false);
  // Takes over the governor pointer of castle 3 from person 22, so person 31 is the one who must
  // still be there after the refusal.
  CPerson* pGov = Add(31, m_far, PERSON_JOB_GOVERNOR);
  // Result 0, and neither side changes: the foreign king keeps his home and his nation keeps
  // capital 9.
  EXPECT_EQ(m_far->SetGovernor(pKing, PERSON_JOB_RULER, PERSON_JOB_GENERAL, m_far), 0);
  EXPECT_EQ(m_far->m_pGovernor, pGov);
  EXPECT_EQ(pKing->m_nBaseCastleID, 9);
  EXPECT_EQ(pOther->m_nCapitalID, 9);
}

TEST_F(CastleGovernorTest, AnEmptyPostGetsTheBestGeneralButNotInTheCapital) {
  CPerson* a = Add(40, m_castle);
  CPerson* b = Add(41, m_castle);
  a->m_nLeadership = 30;
  b->m_nLeadership = 90;
  // Equal troop counts leave leadership, 30 against 90, as the difference set between the two
  // generals.
  b->m_nTroopCount = a->m_nTroopCount = 100;
  // Asked before the appointment, while both generals are still in the reserve; the test then
  // compares with this answer instead of fixing one of them itself.
  CPerson* pBest = m_castle->GetBestGeneral();
  ASSERT_NE(pBest, nullptr);
  m_castle->AppointGovernorIfNone();
  EXPECT_EQ(m_castle->m_pGovernor, pBest);
  EXPECT_EQ(pBest->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  // The appointed man must leave the reserve, or he would be both governor and available general.
  EXPECT_FALSE(m_castle->m_listReserveGenerals.Contains(pBest));
  // A governor in place, or a capital, is left alone.
  m_castle->AppointGovernorIfNone();
  EXPECT_EQ(m_castle->m_pGovernor, pBest);
  // The capital gets a candidate of its own, so its post stays empty because it is the capital and
  // not for want of a general.
  Add(42, m_capital);
  m_capital->AppointGovernorIfNone();
  EXPECT_EQ(m_capital->m_pGovernor, nullptr);
}

TEST_F(CastleGovernorTest, TheOfficialsOfATakenCastleLoseMoreThanTheOthers) {
  CPerson* pGov = Add(50, m_castle, PERSON_JOB_GOVERNOR);
  CPerson* pGen = Add(51, m_castle);
  // Equal starting values make the losses comparable: the governor drops 10 to 50, the reserve
  // general 5 to 55. The governor keeps his post throughout.
  pGov->m_nSatisfaction = pGen->m_nSatisfaction = 60;
  m_castle->LowerPersonnelSatisfaction();
  EXPECT_EQ(pGov->m_nSatisfaction, 50);
  EXPECT_EQ(pGen->m_nSatisfaction, 55);
  EXPECT_EQ(m_castle->m_pGovernor, pGov);
}

TEST_F(CastleGovernorTest, TransferByIDAndConfirmingTheGovernorsJob) {
  // A free person taken over by id becomes a general and joins the reserve, besides changing his
  // home from castle 3 to castle 2.
  CPerson* g = Add(60, m_far, PERSON_JOB_FREE);
  m_castle->TransferPersonByID(60);
  EXPECT_EQ(g->m_nBaseCastleID, 2);
  EXPECT_EQ(g->m_dwJobFlag, PERSON_JOB_GENERAL);
  EXPECT_TRUE(m_castle->m_listReserveGenerals.Contains(g));
  m_castle->TransferPersonByID(12345);  // nobody: nothing happens
  EXPECT_EQ(m_castle->m_personList.GetCount(), 1);

  // The castle's governor whose job word was lost gets it back; a stale second holder of the
  // governor's job gives it up.
  CPerson* pGov = Add(61, m_castle);
  // Add points the castle at person 62, and the next line points it back at 61. That leaves one
  // man with the post but a general's job word, and one with the job word but no post.
  CPerson* pStale = Add(62, m_castle, PERSON_JOB_GOVERNOR);
  m_castle->m_pGovernor = pGov;
  EXPECT_TRUE(pGov->ConfirmGovernorJob());
  EXPECT_EQ(m_castle->m_pGovernor, pGov);
  EXPECT_EQ(pGov->m_dwJobFlag, PERSON_JOB_GOVERNOR);
  // Tests the governor bit alone, leaving open which job he has afterwards. The castle's pointer
  // decides: whoever it does not name cannot confirm the job.
  EXPECT_FALSE(pStale->m_dwJobFlag & PERSON_JOB_GOVERNOR);
  EXPECT_FALSE(pStale->ConfirmGovernorJob());
}

TEST_F(CastleGovernorTest, FreePersonsAndAgentsByAbility) {
  CPerson* a = Add(70, m_castle, PERSON_JOB_FREE);
  CPerson* b = Add(71, m_castle, PERSON_JOB_FREE);
  CPerson* c = Add(72, m_castle, PERSON_JOB_NINJA);
  CPerson* d = Add(73, m_castle, PERSON_JOB_NINJA);
  Add(74, m_castle);
  // Abilities are matched as bits: 0x2001 contains 0x2000 and qualifies, 0x4 does not. Person 71
  // has the bit but is left out for his busy turns.
  a->m_dwSpecialAbilities = 0x2000;
  b->m_dwSpecialAbilities = 0x2000;
  b->m_nBusyTurns = 3;  // away
  c->m_dwSpecialAbilities = 0x2001;
  d->m_dwSpecialAbilities = 0x4;
  CPersonList free, agents, none;
  m_castle->CollectFreePersons(free, 0x2000);
  EXPECT_EQ(GovernorTestIds(free), (std::vector<int32_t>{70}));
  m_castle->GetNinjas(agents, 0x2000);
  EXPECT_EQ(GovernorTestIds(agents), (std::vector<int32_t>{72}));
  // Neither 0x2001 nor 0x4 contains 0x8, so the list stays empty.
  m_castle->GetNinjas(none, 0x8);
  EXPECT_TRUE(none.m_lstPersons.empty());
}

class CastleRandomPersonTest : public CastleGovernorTest {
 protected:
  // The tests pass the relative path data\cmn, so the name lists of the sample set are copied up
  // to that place. The parent directory is made first because a recursive copy does not create
  // missing parents.
  void SetUp() override {
    CopySampleSet(m_dir.Path(), {"Brask"});
    std::filesystem::create_directories(m_dir.Path() + "/data");
    std::filesystem::copy(m_dir.Path() + "/Brask/data/cmn", m_dir.Path() + "/data/cmn",
                          std::filesystem::copy_options::recursive);
  }
  TempWorkDir m_dir;
};

TEST_F(CastleRandomPersonTest, AgentsComeOnlyFromACapital) {
  // A fixed seed makes the draws repeatable; the abilities are still checked as ranges, not as
  // exact values.
  SeedRandomStream(0, 3);
  const int nBefore = m_small.m_campaign.m_personList.GetCount();
  CPerson* pAgent = m_capital->CreateRandomPerson(100, "data\\cmn", nullptr);
  ASSERT_NE(pAgent, nullptr);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), nBefore + 1);
  EXPECT_EQ(pAgent->m_dwJobFlag, PERSON_JOB_NINJA);
  EXPECT_EQ(pAgent->m_dwStatusFlags, 0x2000u);
  EXPECT_GE(pAgent->m_nCombatSkill, 65);
  EXPECT_LE(pAgent->m_nCombatSkill, 90);
  EXPECT_GE(pAgent->m_nIntelligence, 35);
  EXPECT_LE(pAgent->m_nIntelligence, 75);
  EXPECT_EQ(pAgent->m_nBirthCastleID, 1);
  EXPECT_EQ(pAgent->m_nNationID, 1);
  EXPECT_TRUE(m_capital->m_personList.Contains(pAgent));
  EXPECT_FALSE(m_capital->m_listReserveGenerals.Contains(pAgent));
  EXPECT_NE(pAgent->m_szPortrait[0], '\0');

  // The same call on a castle that is not the capital gives a free person instead of an agent.
  CPerson* pFree = m_castle->CreateRandomPerson(100, "data\\cmn", nullptr);
  ASSERT_NE(pFree, nullptr);
  EXPECT_EQ(pFree->m_dwJobFlag, PERSON_JOB_FREE);
  EXPECT_TRUE(pFree->IsStatusValid());
  EXPECT_TRUE(m_castle->m_personList.Contains(pFree));
}

TEST_F(CastleGovernorTest, ARandomPersonWithoutNameListsLeavesNobody) {
  // This test uses the plain fixture and an empty directory, so no name can be drawn. The call
  // must return null and leave both the campaign's and the castle's person counts as they were.
  TempWorkDir dir;  // no name lists
  const int nBefore = m_small.m_campaign.m_personList.GetCount();
  EXPECT_EQ(m_capital->CreateRandomPerson(100, "data\\cmn", nullptr), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_personList.GetCount(), nBefore);
  EXPECT_EQ(m_capital->m_personList.GetCount(), 0);
}

}  // namespace
