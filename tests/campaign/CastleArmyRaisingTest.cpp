// Fleets manned from the reserve, the capital's army around its ruler, and the commander a castle
// would give a new army.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

// Checks how a castle creates armies: fleets manned from its reserve generals, a ship army for the
// nation, the capital's army around the ruler, and the choice of a commander. The fixture gives
// each test a fresh nation with a capital (castle 1), a second castle (castle 2) and a ruler
// living in the capital. The tests call the raising methods and then compare three views of the
// result: the returned pointer, the campaign's army count and the castle's own army list. A
// refused attempt must leave the count as it was.
class CastleArmyRaisingTest : public ::testing::Test {
 protected:
  CastleArmyRaisingTest() {
    m_nation = m_small.AddNation(1);
    m_nation->m_nCapitalID = 1;
    m_capital = m_small.AddCastle(1, m_nation);
    m_castle = m_small.AddCastle(2, m_nation);
    for (CCastle* c : {m_capital, m_castle}) {
      c->m_pCampaignData = &m_small.m_campaign;
      c->m_nCulture = 1;
    }
    m_ruler = General(100, m_capital, PERSON_JOB_RULER);
    m_nation->SetRuler(m_ruler, false);
  }
  // A person joins the castle's reserve list only with the general's job, so the ruler made by the
  // constructor is not in it. The title of 1 matters to the restricted commander choice, which
  // leaves out persons with title 0.
  CPerson* General(int32_t nID, CCastle* c, uint32_t dwJob = PERSON_JOB_GENERAL, int nLeadership = 50) {
    CPerson* p = m_small.AddPerson(nID, c, dwJob);
    p->m_nLeadership = nLeadership;
    p->m_nTitle = 1;
    if (dwJob == PERSON_JOB_GENERAL) c->m_listReserveGenerals.AddTail(p);
    return p;
  }
  int Armies() const { return m_small.m_campaign.m_worldArmyList.GetCount(); }

  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_capital = nullptr;
  CCastle* m_castle = nullptr;
  CPerson* m_ruler = nullptr;
};

TEST_F(CastleArmyRaisingTest, AFleetNeedsTheCastlesOwnShips) {
  for (int i = 0; i < 3; ++i) General(10 + i, m_castle);
  // Far more ships than a fleet needs, so the refusal below cannot come from the stock.
  m_castle->m_resource.m_nUnitType8 = 200;
  // Without a special unit nobody mans a ship, and no army is left behind.
  EXPECT_EQ(m_castle->RaiseFleet(WORLD_ARMY_TYPE_FLEET, 0x6425, 2, 0, 0), nullptr);
  EXPECT_EQ(Armies(), 0);
  EXPECT_EQ(m_castle->m_listArmies.GetCount(), 0);

  m_castle->m_nSpecialUnitID = 4;
  // Fewer ships in stock than the fleet's 24 divisions: nothing is created.
  m_castle->m_resource.m_nUnitType8 = 23;
  EXPECT_EQ(m_castle->RaiseFleet(WORLD_ARMY_TYPE_FLEET, 0x6425, 2, 0, 0), nullptr);
  EXPECT_EQ(Armies(), 0);

  // Generals, special unit and ships are now all there. The two refusals before must not have used
  // up the generals, or the count of three below would fail.
  m_castle->m_resource.m_nUnitType8 = 200;
  CWorldArmy* pFleet = m_castle->RaiseFleet(WORLD_ARMY_TYPE_FLEET, 0x6425, 2, 0, 0);
  ASSERT_NE(pFleet, nullptr);
  EXPECT_EQ(pFleet->m_nType, WORLD_ARMY_TYPE_FLEET);
  EXPECT_EQ(pFleet->m_dwMissionFlags, 0x20000u);
  EXPECT_FALSE(pFleet->m_bNationalArmy);
  EXPECT_TRUE(m_castle->m_listArmies.Contains(pFleet));
  // The three reserve generals (no name lists here: the castle cannot make up the rest).
  EXPECT_EQ(pFleet->m_listPersons.GetCount(), 3);
  // The stock must fall, but the exact number of ships each general takes is not fixed here.
  EXPECT_LT(m_castle->m_resource.m_nUnitType8, 200);
  for (const CPerson* p : pFleet->m_listPersons.m_lstPersons) {
    EXPECT_EQ(p->m_nTroopType, 8);
    EXPECT_GT(p->m_nTroopCount, 0);
    EXPECT_EQ(p->m_nWorldArmyID, pFleet->m_nID);
    // Joining the fleet takes a general out of the reserve, so he is not on offer for another army
    // while he serves.
    EXPECT_FALSE(m_castle->m_listReserveGenerals.Contains(p));
  }
  EXPECT_NE(pFleet->GetCommander(), nullptr);
  // The castle's fleet limit.
  EXPECT_EQ(m_castle->RaiseFleet(WORLD_ARMY_TYPE_FLEET, 0x6425, 1, 0, 0), nullptr);
  // The third argument is the limit: 2 let the first fleet through, while 1 is already reached by
  // the fleet that stands.
  EXPECT_EQ(Armies(), 1);
}

TEST_F(CastleArmyRaisingTest, ANationsEmptyFleetIsKept) {
  // This castle has neither reserve generals nor a special unit, the state in which RaiseFleet
  // gives back null. A national ship army is kept even with nobody aboard.
  CWorldArmy* pFleet = m_castle->RaiseShipArmy(WORLD_ARMY_TYPE_FLEET, 2, 0, 1.0, 0, true, 0);
  ASSERT_NE(pFleet, nullptr);
  EXPECT_TRUE(pFleet->m_bNationalArmy);
  EXPECT_EQ(pFleet->m_listPersons.GetCount(), 0);
  // A national army is counted by the campaign but does not enter the list of the castle that
  // raised it.
  EXPECT_FALSE(m_castle->m_listArmies.Contains(pFleet));
  EXPECT_EQ(Armies(), 1);
}

TEST_F(CastleArmyRaisingTest, TheRulersArmyTakesThoseWithEnoughTroops) {
  EXPECT_EQ(m_castle->RaiseRulerArmy(1), nullptr);  // no capital
  EXPECT_EQ(Armies(), 0);
  CPerson* a = General(20, m_capital);
  m_capital->m_resource.m_nHeavyInfantry = 100;
  m_capital->m_resource.m_nLightInfantry = 60;
  CWorldArmy* pArmy = m_capital->RaiseRulerArmy(1);
  ASSERT_NE(pArmy, nullptr);
  EXPECT_EQ(pArmy->m_nCommanderID, m_ruler->m_nID);
  EXPECT_TRUE(pArmy->m_listPersons.Contains(m_ruler));
  EXPECT_TRUE(m_capital->m_listArmies.Contains(pArmy));
  EXPECT_FALSE(pArmy->m_bNationalArmy);
  for (const CPerson* p : pArmy->m_listPersons.m_lstPersons) {
    // The minimum passed to RaiseRulerArmy holds for whoever joined, the ruler included. Whether
    // the general came along is not checked.
    EXPECT_GE(p->m_nTroopCount, 1);
    EXPECT_EQ(p->m_nWorldArmyID, pArmy->m_nID);
  }
  (void)a;
  // A minimum nobody reaches leaves no army behind.
  CCastle* pThird = m_small.AddCastle(3, m_nation);
  pThird->m_pCampaignData = &m_small.m_campaign;
  // Castle 3 becomes the capital and gets its own ruler, so that the call passes the capital check
  // and fails on the minimum alone.
  m_nation->m_nCapitalID = 3;
  CPerson* pKing = General(101, pThird, PERSON_JOB_RULER);
  m_nation->SetRuler(pKing, false);
  // The army raised above still exists, so the count is compared with its value before the call
  // and not with 0.
  const int nBefore = Armies();
  EXPECT_EQ(pThird->RaiseRulerArmy(1000000), nullptr);
  EXPECT_EQ(Armies(), nBefore);
  EXPECT_EQ(pThird->m_listArmies.GetCount(), 0);
}

TEST_F(CastleArmyRaisingTest, TheCommanderIsTheRulerElseTheBestLeader) {
  EXPECT_EQ(m_castle->ChooseArmyCommander(false), nullptr);
  General(30, m_capital, PERSON_JOB_GENERAL, 40);
  CPerson* pBest = General(31, m_capital, PERSON_JOB_GENERAL, 90);
  General(32, m_capital, PERSON_JOB_GENERAL, 60)->m_nTitle = 0;
  // The ruler comes first whatever his leadership: he has 50 and the best general 90.
  EXPECT_EQ(m_capital->ChooseArmyCommander(false), m_ruler);
  // Restricted: the ruler is not offered, and persons without title are left out.
  EXPECT_EQ(m_capital->ChooseArmyCommander(true), pBest);
  // Someone already serving in an army is not chosen.
  CWorldArmy* a = m_small.AddArmy(m_capital, 40, 10);
  // Nothing here takes him out of the capital's reserve list, so it is his place in the army that
  // must rule him out.
  a->m_listPersons.AddTail(pBest);
  CPerson* pNext = m_capital->ChooseArmyCommander(true);
  ASSERT_NE(pNext, nullptr);
  EXPECT_NE(pNext, pBest);
}

TEST_F(CastleArmyRaisingTest, AppendingPersonsAndDroppingEmptyEntries) {
  CWorldArmy* a = m_small.AddArmy(m_castle, 50, 10);
  CPerson* g = General(51, m_castle);
  a->m_listPersons.m_lstPersons.push_back(nullptr);
  a->AppendPerson(g);
  EXPECT_EQ(a->m_listPersons.m_lstPersons.back(), g);
  // The army's first person, the null entry and the new one: appending a person leaves the null in
  // place.
  EXPECT_EQ(a->m_listPersons.m_lstPersons.size(), 3u);
  a->AppendPerson(nullptr);
  // Appending null adds nothing and drops the null entries, which leaves persons 50 and 51 in
  // their order.
  EXPECT_EQ(a->m_listPersons.m_lstPersons.size(), 2u);
  EXPECT_EQ(a->m_listPersons.m_lstPersons.front()->m_nID, 50);
}

}  // namespace
