#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Ages are counted in the fixture's year, 1548.
CPerson* AddAged(SmallCampaign& c, int32_t nID, CCastle* pCastle, int nAge, bool bMale) {
  CPerson* p = c.AddPerson(nID, pCastle);
  p->m_nBirthYear = 1548 - nAge;
  p->m_bMale = bMale ? 1 : 0;
  return p;
}

TEST(PersonStandingTest, MarriageObstaclesByCase) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CNation* pOther = c.AddNation(4);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CCastle* pCastle2 = c.AddCastle(5, pOther);
  CPerson* pMan30 = AddAged(c, 10, pCastle, 30, true);
  CPerson* pWoman56 = AddAged(c, 11, pCastle, 56, false);
  CPerson* pMan20 = AddAged(c, 12, pCastle, 20, true);
  CPerson* pWoman44 = AddAged(c, 13, pCastle2, 44, false);
  CPerson* pGirl12 = AddAged(c, 14, pCastle2, 12, false);
  CPerson* pMan25 = AddAged(c, 15, pCastle2, 25, true);
  struct Case {
    CPerson* pA;
    CPerson* pB;
    int nExpected;
  } cases[] = {
      {pMan30, pWoman56, 0x40 | 0x80},
      {pMan20, pWoman44, 0x1},
      {pMan30, nullptr, 0x1},
      {pWoman56, nullptr, 0x80},
      {pMan30, pMan25, 0x4},
      {pMan30, pMan30, 0x4 | 0x8},
      {pMan20, pGirl12, 0x20 | 0x100},  // a child is no living adult
  };
  for (const Case& k : cases)
    EXPECT_EQ(k.pA->GetMarriageObstacles(k.pB), k.nExpected) << k.pA->m_nID << " " << (k.pB ? k.pB->m_nID : -1);
  pWoman44->m_nSpouseID = 99;
  pMan20->m_nBusyTurns = 3;
  EXPECT_EQ(pMan20->GetMarriageObstacles(pWoman44), 0x10 | 0x100);

  // Ruling families: a sister of the ruler living in another clan is of neither family until
  // she marries that clan's ruler; a sister in his own clan is of his family already.
  pWoman44->m_nSpouseID = -1;
  pMan20->m_nBusyTurns = 0;
  CPerson* pRuler = AddAged(c, 20, pCastle, 45, true);
  pRuler->m_dwJobFlag = PERSON_JOB_RULER;
  CPerson* pOtherRuler = AddAged(c, 21, pCastle2, 45, true);
  pOtherRuler->m_dwJobFlag = PERSON_JOB_RULER;
  CPerson* pAway = AddAged(c, 22, pCastle2, 40, false);
  CPerson* pHome = AddAged(c, 23, pCastle, 38, false);
  pAway->m_nFatherID = pHome->m_nFatherID = pRuler->m_nFatherID = 77;
  EXPECT_EQ(pRuler->GetMarriageObstacles(pAway), 0x1);
  EXPECT_EQ(pRuler->GetMarriageObstacles(pHome), 0x2);
  EXPECT_EQ(pMan20->GetMarriageObstacles(pHome), 0x1);  // he is of no ruling family
  pOtherRuler->m_nSpouseID = pAway->m_nID;
  EXPECT_EQ(pHome->GetMarriageObstacles(pOtherRuler), 0x10);  // only: he is married
}

TEST(PersonStandingTest, ArmiesAndAvailability) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CCastle* pCapital = c.AddCastle(4, pNation);
  pNation->m_nCapitalID = 4;
  CWorldArmy* pArmy = c.AddArmy(pCastle, 10, 20);
  CPerson* pCommander = c.m_campaign.m_personList.FindById(10);
  CPerson* pOfficer = c.AddPerson(11, pCastle);
  pArmy->m_listPersons.AddTail(pOfficer);
  CPerson* pIdle = c.AddPerson(12, pCastle);
  EXPECT_EQ(pCommander->FindWorldArmy(), pArmy);
  EXPECT_EQ(pOfficer->FindWorldArmy(), pArmy);
  EXPECT_EQ(pIdle->FindWorldArmy(), nullptr);
  EXPECT_EQ(pCommander->FindCommandedWorldArmy(), pArmy);
  EXPECT_EQ(pOfficer->FindCommandedWorldArmy(), nullptr);
  EXPECT_TRUE(pCommander->IsWorldArmyCommander());
  EXPECT_FALSE(pOfficer->IsWorldArmyCommander());

  // A national army is found from the capital only.
  CWorldArmy* pNational = c.AddArmy(pCapital, 13, 5);
  pCapital->m_listArmies.Remove(pNational);
  pNation->m_listWorldArmies.Add(pNational);
  CPerson* pNationalGeneral = c.m_campaign.m_personList.FindById(13);
  EXPECT_EQ(pNationalGeneral->FindWorldArmy(), pNational);
  pNationalGeneral->SetBaseCastle(3, true, false, false);
  EXPECT_EQ(pNationalGeneral->FindWorldArmy(), nullptr);

  CPerson lone;
  lone.m_nSuperiorID = 7;
  EXPECT_TRUE(lone.IsWorldArmyCommander());
  EXPECT_EQ(lone.m_nSuperiorID, -1);
  EXPECT_EQ(lone.FindWorldArmy(), nullptr);

  EXPECT_FALSE(pOfficer->IsAvailableForAssignment());  // in an army
  EXPECT_TRUE(pIdle->IsAvailableForAssignment());
  EXPECT_EQ(pIdle->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 0x1);
  EXPECT_EQ(pOfficer->GetAvailabilityFlags(PERSON_CURRENT_YEAR), 0x10);
  struct Case {
    uint32_t dwJob;
    int nBusy;
    int nAge;
    bool bAvailable;
    int nFlags;
  } cases[] = {
      {PERSON_JOB_GENERAL, 0, 30, true, 0x1},
      {PERSON_JOB_NINJA, 0, 30, false, 0x2},
      {PERSON_JOB_RULER, 0, 30, false, 0x1},
      {PERSON_JOB_FREE, 0, 30, false, 0x1},
      {PERSON_JOB_GENERAL, 2, 30, false, 0x4 | 0x10},  // a busy adult counts as away
      {PERSON_JOB_GENERAL, 0, 8, false, 0x4 | 0x8},
  };
  for (const Case& k : cases) {
    pIdle->m_dwJobFlag = k.dwJob;
    pIdle->m_nBusyTurns = k.nBusy;
    pIdle->m_nBirthYear = 1548 - k.nAge;
    EXPECT_EQ(pIdle->IsAvailableForAssignment(), k.bAvailable) << k.dwJob << " " << k.nBusy << " " << k.nAge;
    EXPECT_EQ(pIdle->GetAvailabilityFlags(PERSON_CURRENT_YEAR), k.nFlags) << k.dwJob << " " << k.nBusy;
  }
}

TEST(PersonStandingTest, CampaignActionsOnOnePerson) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CCastle* pCapital = c.AddCastle(4, pNation);
  pNation->m_nCapitalID = 4;
  CPerson* p = c.AddPerson(10, pCastle);

  // No castle within reach: the draw over 1..26 never picks one.
  pCastle->m_ptPosition = CPoint2i(100, 100);
  pCapital->m_ptPosition = CPoint2i(90000, 90000);
  SeedRandomStream(0, 3);
  for (int i = 0; i < 50; ++i) {
    p->WanderToNearbyCastle();
    ASSERT_EQ(p->m_nBaseCastleID, 3);
  }

  p->SpendOnBaseCastle(100);  // no special skill
  EXPECT_EQ(p->m_nSpareCounter, 0);
  p->m_dwSpecialSkills = 0x80;
  pCapital->m_resource.m_nSupplies = 500;
  pCastle->m_resource.m_nSuppliesCapacity = 1000;
  p->SpendOnBaseCastle(100);
  EXPECT_EQ(p->m_nSpareCounter, 10);
  EXPECT_EQ(pCapital->m_resource.m_nSupplies, 400);
  EXPECT_EQ(pCastle->m_resource.m_nSuppliesCapacity, 1100);

  c.m_campaign.m_dwEventFlags[0] = 0xFFFFFFFFu;
  c.m_campaign.m_dwEventFlags[1] = 0xFFFFFFFFu;
  c.m_campaign.m_dwEventFlags[2] = 0xFFFFFFFFu;
  c.m_campaign.m_dwEventFlags[4] = 0xFFFFFFFFu;
  p->ClearEventFlags();
  // Only the ruler's own general-event marks go; the three-kingdom question (clan word bit 0x1)
  // and the march (general bit 0x10) stay asked.
  EXPECT_EQ(c.m_campaign.m_dwEventFlags[0], ~(0x1u | 0x80u | 0x400u | 0x800u | 0x40000u));
  EXPECT_EQ(c.m_campaign.m_dwEventFlags[1], 0xFFFFFFFFu);
  EXPECT_EQ(c.m_campaign.m_dwEventFlags[2], 0xFFFFFFFFu);
  // Of the questions asked once, the conversion (0x1) and the religious name (0x4) may come again.
  EXPECT_EQ(c.m_campaign.m_dwEventFlags[4], ~(0x1u | 0x4u));

  // Offers on the castle's goals: capacity 300 and goal 100 (gap 200): n = round(10/200 + 1) = 1,
  // 1 x 10 - 300 = -290; capacity below the goal: -c - trunc(-0.2 g).
  CCastleResource& r = pCastle->m_resource;
  r.m_nHeavyInfantryCapacity = 300;
  r.m_nHeavyInfantryGoal = 100;
  EXPECT_EQ(p->GetResourceNeedValue(0), -290);
  r.m_nCavalryCapacity = 50;
  r.m_nCavalryGoal = 100;
  EXPECT_EQ(p->GetResourceNeedValue(2), -50 + 20);
  r.m_nArchersCapacity = 104;
  r.m_nArchersGoal = 100;  // gap 4: n = round(2.5 + 1) = 4 (halves up), 4 x 10 - 104
  EXPECT_EQ(p->GetResourceNeedValue(3), -64);
  EXPECT_EQ(p->GetResourceNeedValue(6), 0);
  EXPECT_EQ(p->GetResourceNeedValue(-1), 0);

  // The light infantry's deal cost counts the capacity its finished barracks add.
  r.m_nLightInfantryCapacity = 100;
  r.m_nLightInfantryGoal = 80;
  p->m_nPoliticalSkill = 50;
  EXPECT_EQ(p->GetResourceDealCost(1), 200);
  pCastle->m_pCampaignData = &c.m_campaign;
  CCastle::SBlockOrder order;
  order.nFacilityType = 13;
  CTerritory* pBlock = pCastle->StartBlock(order);
  ASSERT_NE(pBlock, nullptr);
  pBlock->m_nValueH = 100;
  EXPECT_EQ(p->GetResourceDealCost(1), 10 * (300 - 80));

  // Joining a new nation: a general moves to its capital; a governor takes his castle along.
  CNation* pNew = c.AddNation(9);
  CCastle* pNewCapital = c.AddCastle(6, pNew);
  pNew->m_nCapitalID = 6;
  p->JoinNewNation(pNew);
  EXPECT_EQ(p->m_nNationID, 9);
  EXPECT_EQ(p->m_nBaseCastleID, 6);
  EXPECT_TRUE(pNewCapital->m_personList.Contains(p));
  EXPECT_FALSE(pCastle->m_personList.Contains(p));
}

}  // namespace
