#include <gtest/gtest.h>

#include <climits>

#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "support/SmallCampaign.h"

namespace {

// Nation 1 asks, nation 2 answers; both have a capital (castles 1 and 2) and strength 100.
struct AnswerWorld {
  SmallCampaign c;
  CNation* asking = Add(1);
  CNation* answering = Add(2);
  CNation* Add(int32_t nID) {
    CNation* n = c.AddNation(nID);
    c.AddCastle(nID, n);
    n->m_nCapitalID = nID;
    n->m_intelligence.m_aanFigures[4][5] = 100;
    return n;
  }
};

TEST(NationTreatyAnswersTest, PeaceCostsHalfTheTreasuryByShareAndAtLeast3000) {
  struct Case {
    int32_t treasury, mine, theirs;
    bool capital;
    int expected;
  };
  const Case cases[] = {
      {100000, 100, 100, true, 25000},
      {20001, 100, 100, true, 5000},       // 5000.25 rounded
      {100000, 300, 100, true, 37500},     // three quarters of half
      {5000, 100, 100, true, 3000},        // 1250 is below the least price
      {100000, 0, 0, true, 3000},          // no strength on either side
      {-50000, 100, 100, true, 3000},      // a debt asks nothing of it
      {100000, 100, 100, false, 3000},     // no capital
      {INT_MAX, 100, 100, true, 536870912},
  };
  for (const Case& k : cases) {
    AnswerWorld w;
    w.asking->m_nTreasury = k.treasury;
    w.answering->m_intelligence.m_aanFigures[4][5] = k.mine;
    w.asking->m_intelligence.m_aanFigures[4][5] = k.theirs;
    if (!k.capital) w.asking->m_nCapitalID = -1;
    EXPECT_EQ(w.answering->GetPeaceGoldDemand(w.asking), k.expected) << k.treasury << " " << k.mine;
  }
  AnswerWorld w;
  EXPECT_EQ(w.answering->GetPeaceGoldDemand(nullptr), 3000);
}

TEST(NationTreatyAnswersTest, AMessengerIsExecutedOnlyWhenThereIsOne) {
  AnswerWorld w;
  EXPECT_FALSE(w.answering->DecidesToExecuteMessenger(w.asking, nullptr));
  CPerson* pMessenger = w.c.AddPerson(11, w.asking->GetCapital());
  // No one in charge at the answering court: a friendship of 100 (+50) beats any draw.
  w.asking->m_mapFriendship.SetAt(2, 100);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(w.answering->DecidesToExecuteMessenger(w.asking, pMessenger));
  // A proud, clever and ambitious judge facing a nobody: certain, and no overflow.
  CPerson* pJudge = w.c.AddPerson(21, w.answering->GetCapital(), PERSON_JOB_RULER);
  pJudge->m_nPopularity = 10000;
  pJudge->m_nIntelligence = 99;
  pJudge->m_nCharisma = 1;
  pJudge->m_nAmbition = 99;
  pMessenger->m_nPopularity = 1;
  pMessenger->m_nIntelligence = 1;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(w.answering->DecidesToExecuteMessenger(w.asking, pMessenger));
}

TEST(NationTreatyAnswersTest, ARefusedJointAttackCostsTenFriendshipAndNamesNoPrice) {
  AnswerWorld w;
  CNation* target = w.Add(3);
  // Friends of the target, cool towards the asking nation: 0 - 100 + 30 never beats a draw.
  w.answering->m_mapFriendship.SetAt(3, 100);
  w.answering->m_mapFriendship.SetAt(1, 30);
  int nGold = 77, nLoss = 0;
  EXPECT_FALSE(w.answering->AgreesToJointAttack(w.asking, target, &nGold, &nLoss));
  EXPECT_EQ(nLoss, -10);
  EXPECT_EQ(nGold, 77);
  EXPECT_EQ(w.answering->GetFriendship(w.asking), 20);
  // At war with the target and fond of the asking nation: 50 + 100 beats any draw.
  w.answering->m_setAtWar.Insert(3);
  w.answering->m_mapFriendship.SetAt(1, 100);
  w.answering->m_mapFriendship.SetAt(3, 0);
  nLoss = 0;
  EXPECT_TRUE(w.answering->AgreesToJointAttack(w.asking, target, &nGold, &nLoss));
  EXPECT_EQ(nLoss, 0);
}

TEST(NationTreatyAnswersTest, RemoveTailTakesTheLastNation) {
  AnswerWorld w;
  CNationList list;
  EXPECT_EQ(list.RemoveTail(), nullptr);
  list.Add(w.asking);
  list.Add(w.answering);
  EXPECT_EQ(list.RemoveTail(), w.answering);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.RemoveTail(), w.asking);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_FALSE(w.asking->IsArmyInTerritory(nullptr));
}

}  // namespace
