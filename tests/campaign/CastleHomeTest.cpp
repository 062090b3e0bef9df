/*
 * Checks that a person's home, nation, job and place in the castle's lists stay in step when he
 * changes castles. Persons arrive by three ways: the castle takes them in with AddPerson, the
 * person moves himself with SetBaseCastle, or CreateRandomCharacter makes him for a castle. The
 * first two must agree on putting a general at the front of the reserve. The tests look at both
 * the old and the new castle, since a link left behind would list a person twice.
 */
#include <gtest/gtest.h>

#include "campaign/CampaignSupport.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Castles 3 and 4 share nation 2 while castle 5 belongs to nation 6, so a move can stay within a
// nation or cross into another.
class CastleHomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pNation = m_c.AddNation(2);
    m_pA = m_c.AddCastle(3, m_pNation);
    m_pB = m_c.AddCastle(4, m_pNation);
    m_pForeign = m_c.AddCastle(5, m_c.AddNation(6));
    for (CCastle* p : {m_pA, m_pB, m_pForeign}) p->m_pCampaignData = &m_c.m_campaign;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  SmallCampaign m_c;
  CNation* m_pNation = nullptr;
  CCastle* m_pA = nullptr;
  CCastle* m_pB = nullptr;
  CCastle* m_pForeign = nullptr;
};

TEST_F(CastleHomeTest, AddedPersonsLiveHereOnceAndServeTheOwner) {
  CPerson* pFirst = m_c.AddPerson(10, m_pForeign);
  CPerson* pSecond = m_c.AddPerson(11, m_pForeign);
  m_pA->AddPerson(pFirst);
  m_pA->AddPerson(pSecond);
  m_pA->AddPerson(pSecond);
  // Taking in a foreign person changes his nation from 6 to 2 and his home from 5 to 3. The
  // repeated call for person 11 adds no second entry to either list.
  EXPECT_EQ(pSecond->m_nNationID, 2);
  EXPECT_EQ(pSecond->m_nBaseCastleID, 3);
  EXPECT_EQ(m_pA->m_listReserveGenerals.m_lstPersons.front(), pSecond);  // the front
  EXPECT_EQ(m_pA->m_listReserveGenerals.GetCount(), 2);
  EXPECT_EQ(m_pA->m_personList.GetCount(), 2);
  EXPECT_FALSE(m_pForeign->m_personList.Contains(pFirst));
  EXPECT_TRUE(m_pA->IsReserveGeneral(10, false));
  pFirst->m_nBusyTurns = 2;  // on his way
  // With true as the second argument a person with busy turns does not count, though he is still
  // listed in the reserve.
  EXPECT_FALSE(m_pA->IsReserveGeneral(10, true));
  EXPECT_TRUE(m_pA->IsReserveGeneral(11, true));
  // A general serving in an army stays out of the reserve.
  CPerson* pInArmy = m_c.AddPerson(12, m_pForeign);
  // No army 77 is made here; the id alone keeps him out of the reserve, while he still lives in
  // the castle.
  pInArmy->m_nWorldArmyID = 77;
  m_pA->AddPerson(pInArmy);
  EXPECT_FALSE(m_pA->IsReserveGeneral(12, false));
  EXPECT_TRUE(m_pA->m_personList.Contains(pInArmy));
}

TEST_F(CastleHomeTest, AMoveTakesThePostsOfTheOldCastleAndKeepsOrDropsTheJob) {
  CPerson* pGovernor = m_c.AddPerson(10, m_pA, PERSON_JOB_GOVERNOR);
  m_pA->m_pGovernor = pGovernor;
  pGovernor->SetBaseCastle(4, false, false, true);
  EXPECT_EQ(m_pA->m_pGovernor, nullptr);
  EXPECT_FALSE(m_pA->m_personList.Contains(pGovernor));
  EXPECT_TRUE(m_pB->m_personList.Contains(pGovernor));
  EXPECT_EQ(pGovernor->GetBaseCastle(), m_pB);
  EXPECT_EQ(pGovernor->m_dwJobFlag, PERSON_JOB_GOVERNOR);  // kept
  // The third argument decides about the job: false kept the governor's job on the first move,
  // true makes him a free person.
  pGovernor->SetBaseCastle(3, false, true, true);
  EXPECT_EQ(pGovernor->m_dwJobFlag, PERSON_JOB_FREE);  // dropped
  EXPECT_FALSE(m_pB->m_personList.Contains(pGovernor));

  // A reserve general leaves the old reserve and joins the front of the new one, as a general
  // the castle takes in does; a ruler rules on.
  CPerson* pWaiting = m_c.AddPerson(13, m_pB);
  // Someone already waiting in the reserve makes the check for the front meaningful; in an empty
  // list front and back would be the same.
  m_pB->m_listReserveGenerals.AddTail(pWaiting);
  CPerson* pGeneral = m_c.AddPerson(11, m_pA);
  m_pA->m_listReserveGenerals.AddTail(pGeneral);
  pGeneral->SetBaseCastle(4, false, false, true);
  EXPECT_FALSE(m_pA->IsReserveGeneral(11, false));
  EXPECT_TRUE(m_pB->IsReserveGeneral(11, false));
  EXPECT_EQ(m_pB->m_listReserveGenerals.m_lstPersons.front(), pGeneral);
  EXPECT_EQ(m_pB->m_listReserveGenerals.GetCount(), 2);
  CPerson* pRuler = m_c.AddPerson(12, m_pA, PERSON_JOB_RULER);
  CAMPAIGN_SetRuler(*m_pNation, pRuler);
  pRuler->SetBaseCastle(4, false, false, true);
  EXPECT_EQ(CAMPAIGN_GetRulerID(m_pNation), 12);
  EXPECT_EQ(pRuler->m_dwJobFlag, PERSON_JOB_RULER);
  // Loading only links.
  pRuler->SetBaseCastle(3, true, false, false);
  // With true as the second argument the home link changes, but castle 4's person list still holds
  // him.
  EXPECT_EQ(pRuler->GetBaseCastle(), m_pA);
  EXPECT_TRUE(m_pB->m_personList.Contains(pRuler));
}

// A person made for a castle whose name cannot be drawn joins neither the castle nor the
// campaign.
TEST_F(CastleHomeTest, ARandomPersonWithoutNameJoinsNothing) {
  CPerson* p = new CPerson;
  // Handed over at once, since the test itself never deletes him and the failed creation links him
  // to no list.
  m_c.Adopt(p);
  EXPECT_FALSE(p->CreateRandomCharacter(100, "/nonexistent", m_pA, &m_c.m_campaign, -1, true,
                                        nullptr, -1, -1, nullptr));
  EXPECT_FALSE(m_pA->m_personList.Contains(p));
  EXPECT_FALSE(m_pA->m_listReserveGenerals.Contains(p));
  EXPECT_FALSE(m_c.m_campaign.m_personList.Contains(p));
  EXPECT_FALSE(m_c.m_campaign.m_listChangedPersons.Contains(p));
  EXPECT_EQ(p->m_nBaseCastleID, -1);
}

}  // namespace
