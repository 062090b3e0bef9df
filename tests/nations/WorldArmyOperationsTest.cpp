#include <gtest/gtest.h>

#include <vector>

#include "campaign/Castle.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/ShellTestSupport.h"
#include "support/SmallCampaign.h"

namespace {

// A campaign of one nation with two castles on a 20 x 10 cell land map; armies are made by the
// campaign and placed at castle 1.
class WorldArmyOperationsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CCampaignData& c = m_small.m_campaign;
    ASSERT_TRUE(c.m_landPathMap.Init(20 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    ASSERT_TRUE(c.m_seaPathMap.Init(20 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 10; ++y) c.m_landPathMap.SetCellCode(CPoint2i(x, y), 2);
    m_nation = m_small.AddNation(1);
    m_castle = m_small.AddCastle(1, m_nation);
    m_castle->m_pCampaignData = &c;
    m_castle->m_ptPosition = CPoint2i(2 * 42 + 21, 2 * 28 + 14);
    CCastle* far = m_small.AddCastle(2, m_nation);
    far->m_pCampaignData = &c;
    far->m_ptPosition = CPoint2i(15 * 42 + 21, 8 * 28 + 14);
  }
  CWorldArmy* NewArmy() {
    CWorldArmy* a = m_small.m_campaign.CreateWorldArmy();
    a->Init(m_castle, WORLD_ARMY_TYPE_LAND);
    return a;
  }
  CPerson* General(int32_t id, int leadership, int troops) {
    CPerson* p = m_small.AddPerson(id, m_castle);
    p->m_nLeadership = static_cast<int8_t>(leadership);
    p->m_nTroopCount = troops;
    return p;
  }
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
};

TEST_F(WorldArmyOperationsTest, PlacementCellsAndReach) {
  CWorldArmy* a = NewArmy();
  EXPECT_EQ(a->m_pPathMap, &m_small.m_campaign.m_landPathMap);
  EXPECT_EQ(a->m_ptLocation, m_castle->m_ptPosition);
  EXPECT_EQ(a->m_ptGoal, m_castle->m_ptPosition);
  EXPECT_EQ(a->m_dwMissionFlags, 2u);
  EXPECT_EQ(a->m_nPlacementCode, 5);
  EXPECT_EQ(a->GetCellIndex(), 2 * 20 + 2);
  CWorldArmyList here;
  EXPECT_TRUE(m_small.m_campaign.GetArmiesAtCell(a->GetCellIndex(), here));
  EXPECT_TRUE(here.Contains(a));
  CPoint2i cell;
  a->GetLocation(cell, false);
  EXPECT_EQ(cell, CPoint2i(2, 2));
  EXPECT_EQ(a->GetNationID(), 1);
  // Brask: reach is two cells each way, close reach one.
  EXPECT_TRUE(a->IsWithinReach(CPoint2i(4 * 42, 4 * 28)));
  EXPECT_FALSE(a->IsWithinReach(CPoint2i(5 * 42, 2 * 28)));
  EXPECT_FALSE(a->IsWithinCloseReach(CPoint2i(4 * 42, 2 * 28)));
  EXPECT_TRUE(a->IsNearCastle(m_castle, 0));
  EXPECT_FALSE(a->IsNearCastle(nullptr, 5));
  EXPECT_FALSE(a->IsAtCoast());
  // A fleet of a castle without port stays where it was made, on the sea map.
  CWorldArmy fleet;
  fleet.m_pCampaignData = &m_small.m_campaign;
  fleet.Init(m_castle, WORLD_ARMY_TYPE_FLEET);
  EXPECT_EQ(fleet.m_pPathMap, &m_small.m_campaign.m_seaPathMap);
  EXPECT_EQ(fleet.m_dwMissionFlags, 0x20000u);
  EXPECT_TRUE(fleet.IsAtCoast());
  m_small.m_campaign.RemoveArmyFromCell(&fleet);
}

TEST_F(WorldArmyOperationsTest, CommanderFollowsThePersons) {
  CWorldArmy* a = NewArmy();
  CPerson* first = General(201, 30, 10);
  CPerson* second = General(202, 80, 10);
  a->AddPerson(first, false, false);
  EXPECT_EQ(a->m_nCommanderID, 201);  // the first person leads an army without commander
  EXPECT_EQ(first->m_nWorldArmyID, a->m_nID);
  a->AddPerson(second, false, true);
  EXPECT_EQ(second->m_nSuperiorID, 201);
  EXPECT_EQ(a->m_listPersons.GetFirst(), first);  // the commander stays in front
  EXPECT_TRUE(a->ChooseCommander(-1));            // the best leader when no ruler is there
  EXPECT_EQ(a->m_nCommanderID, 202);
  EXPECT_EQ(first->m_nSuperiorID, 202);
  a->SetCommander(first);
  EXPECT_EQ(second->m_nSuperiorID, 201);
  EXPECT_TRUE(a->RemovePerson(first, true));  // the commander leaves: a new one is chosen
  EXPECT_EQ(a->m_nCommanderID, 202);
  EXPECT_EQ(first->m_nWorldArmyID, -1);
  const int32_t id = a->m_nID;
  EXPECT_FALSE(a->RemovePerson(second, true));  // the last person leaves: the army goes
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.FindByID(id), nullptr);
}

TEST_F(WorldArmyOperationsTest, StrengthAndMorale) {
  CWorldArmy* a = NewArmy();
  EXPECT_EQ(a->GetStrength(true, true), 0);
  EXPECT_EQ(a->m_nStrength, 0);
  CPerson* p = General(201, 50, 40);
  a->m_listPersons.AddTail(p);  // no commander
  EXPECT_EQ(a->GetStrength(true, true), 0);
  a->m_nCommanderID = 201;
  a->m_nMorale = 50;
  const int base = static_cast<int>(p->GetTroopValue(p->m_nTroopType, -1));
  ASSERT_GT(base, 0);
  EXPECT_EQ(a->GetStrength(false, false), base);
  EXPECT_EQ(a->GetStrength(true, true), base);  // morale 50 and leadership 50 both give x 1
  a->m_nMorale = 100;
  EXPECT_EQ(a->GetStrength(true, false), static_cast<int>(base * 1.5f));
  EXPECT_EQ(a->GetTroops(-1), 40);
  EXPECT_EQ(a->GetTroops(3), 0);

  a->m_nSupplies = 100;
  struct Case {
    int morale, leadership, after;
  } cases[] = {{71, 95, 70}, {80, 5, 70}, {75, 5, 70}, {60, 5, 60}, {40, 10, 41}, {10, 99, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.morale);
    p->m_nLeadership = static_cast<int8_t>(c.leadership);
    a->m_nMorale = c.morale;
    a->UpdateMorale();
    EXPECT_EQ(a->m_nMorale, c.after);
  }
  a->m_nMorale = 90;
  EXPECT_EQ(a->AdjustMorale(30), 120);
  EXPECT_EQ(a->m_nMorale, 100);
}

// Without supplies an army far from its castle loses 20 morale; within a turn of it, none.
TEST_F(WorldArmyOperationsTest, HungerCostsMoraleFarFromTheCastle) {
  CCampaignData& c = m_small.m_campaign;
  c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
  for (int cell = 0; cell < 200; ++cell) c.m_influenceMap.SetMoveCostAt(0, cell, 100);
  c.m_influenceMap.SetMoveCostAt(0, 2 * 20 + 3, 20);  // beside the castle: under one turn
  CWorldArmy* a = NewArmy();
  a->m_nMorale = 60;
  a->m_nSupplies = -5;
  a->m_ptLocation = CPoint2i(3 * 42 + 1, 2 * 28 + 1);
  a->UpdateMorale();
  EXPECT_EQ(a->m_nMorale, 60);
  EXPECT_EQ(a->m_nSupplies, 0);
  a->m_ptLocation = CPoint2i(10 * 42, 5 * 28);
  a->UpdateMorale();
  EXPECT_EQ(a->m_nMorale, 40);
}

TEST_F(WorldArmyOperationsTest, TurnsAndCamps) {
  CWorldArmy* a = NewArmy();
  a->m_dMovePointsPerTurn = 15.0;
  a->m_nFalseNewsTurns = 2;
  EXPECT_EQ(a->NewTurn(), 1);
  EXPECT_EQ(a->m_dMovePointsLeft, 15.0);
  a->m_nDelayTurns = 2;
  a->m_dMovePointsLeft = 1.0;
  a->NewTurn();
  EXPECT_EQ(a->m_dMovePointsLeft, 1.0);
  EXPECT_EQ(a->m_nDelayTurns, 1);
  EXPECT_FALSE(a->Fortify());  // movement not full
  a->m_dMovePointsLeft = 15.0;
  a->m_ptTarget = CPoint2i(1, 1);
  EXPECT_TRUE(a->Fortify());
  EXPECT_TRUE(a->m_bFortified);
  EXPECT_EQ(a->m_ptTarget, a->m_ptLocation);
  EXPECT_EQ(a->m_dMovePointsLeft, 0.0);
  EXPECT_TRUE(a->Unfortify());
  EXPECT_FALSE(a->Unfortify());
}

TEST_F(WorldArmyOperationsTest, ListOrderSumsAndGroupEffects) {
  // Strengths grow with the troops: 5, 9, 9, 2 troops sort 9a, 9b, 5, 2.
  std::vector<CWorldArmy*> armies;
  int id = 300;
  for (int troops : {5, 9, 9, 2}) {
    CWorldArmy* a = NewArmy();
    CPerson* p = General(id++, 50, troops);
    a->AddPerson(p, true, false);
    armies.push_back(a);
  }
  CWorldArmyList list;
  for (CWorldArmy* a : armies) list.Add(a);
  list.SortByStrength();
  EXPECT_EQ(std::vector<CWorldArmy*>(list.m_lstArmies.begin(), list.m_lstArmies.end()),
            (std::vector<CWorldArmy*>{armies[1], armies[2], armies[0], armies[3]}));
  EXPECT_EQ(list.GetTotalTroops(-1), 25);
  armies[0]->m_nSupplies = 7;
  armies[3]->m_nSupplies = 5;
  EXPECT_EQ(list.GetTotalSupplies(), 12);
  int total = 0;
  for (CWorldArmy* a : armies) total += a->GetStrength(true, true);
  EXPECT_EQ(list.GetTotalStrength(true, true), total);

  for (CWorldArmy* a : armies) a->m_nMorale = 50;
  list.AdjustMorale(4.0, false);  // -10 / 4 = -2.5, truncated to -2
  EXPECT_EQ(armies[0]->m_nMorale, 48);
  list.AdjustMorale(3.0, true);
  EXPECT_EQ(armies[0]->m_nMorale, 63);
  list.AddMovePoints(2.5);
  EXPECT_EQ(armies[1]->m_dMovePointsLeft, 2.5);

  armies[2]->m_dwMissionFlags = 0x400;
  CWorldArmyList flagged;
  list.CollectByFlags(flagged, 0x402, WORLD_ARMY_TYPE_FLEET);
  EXPECT_EQ(flagged.GetCount(), 0);
  list.CollectByFlags(flagged, 0x400, -1);
  EXPECT_EQ(flagged.GetCount(), 1);
  armies[3]->m_ptLocation = CPoint2i(300, 200);
  CPt2iList points;
  list.CollectLocations(points, true);
  EXPECT_EQ(points.m_lstPoints.size(), 2u);
}

TEST_F(WorldArmyOperationsTest, DataLooksGoodFindsTheFirstFault) {
  CWorldArmy* a = NewArmy();
  a->AddPerson(General(201, 50, 10), true, false);
  CWorldArmyList list;
  list.Add(a);
  EXPECT_TRUE(list.DataLooksGood());
  a->m_nCommanderID = 999;  // persons but no commander among them
  EXPECT_FALSE(list.DataLooksGood());
  a->m_nCommanderID = 201;
  const int32_t id = a->m_nID;
  a->m_nID = -1;
  EXPECT_FALSE(list.DataLooksGood());
  a->m_nID = id;
  CPerson* stranger = m_small.AddPerson(202, m_small.m_campaign.m_castleList.FindByID(2));
  a->m_listPersons.AddTail(stranger);
  NewLog();
  EXPECT_FALSE(list.DataLooksGood());
  EXPECT_NE(NewLog().find("has different base castle(2) than his/her army's base castle(1)"),
            std::string::npos);
  CWorldArmyList holes;
  holes.Add(nullptr);
  EXPECT_FALSE(holes.DataLooksGood());
}

}  // namespace

namespace {

TEST_F(WorldArmyOperationsTest, RecruitsGoInRoundsByJobRank) {
  CWorldArmy* a = NewArmy();
  CPerson* low = General(201, 50, 0);
  CPerson* full = General(202, 50, 70);
  CPerson* high = General(203, 50, 10);
  high->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  CPerson* other = General(204, 50, 5);
  other->m_nTroopType = 2;
  for (CPerson* p : {low, full, high, other}) a->AddPerson(p, false, false);
  // Infantry: at most 80 a general, rounds of 25 % = 20. Round 1 shares 45 / 3 = 15: the
  // governor first (25), the full one takes only its missing 10 and leaves, then 15. Round 2
  // shares 5 / 2 = 2 each, round 3 the last one.
  a->DistributeRecruits(0, 45, 25);
  EXPECT_EQ(high->m_nTroopCount, 28);
  EXPECT_EQ(full->m_nTroopCount, 80);
  EXPECT_EQ(low->m_nTroopCount, 17);
  EXPECT_EQ(other->m_nTroopCount, 5);
  EXPECT_EQ(a->m_nRecruitedTurns, 2);
  CWorldArmy* none = NewArmy();
  none->DistributeRecruits(0, 45, 25);
  EXPECT_EQ(none->m_nRecruitedTurns, 0);
}

TEST_F(WorldArmyOperationsTest, BattlePopularity) {
  CWorldArmy* a = NewArmy();
  CPerson* commander = General(201, 50, 10);
  CPerson* second = General(202, 50, 10);
  CPerson* governor = General(203, 50, 10);
  m_castle->m_pGovernor = governor;
  a->AddPerson(commander, true, false);
  a->AddPerson(second, false, false);
  for (CPerson* p : {commander, second, governor}) p->m_nPopularity = 100;
  // Won: d = 1000 / 25 = 40, tripled to 120; others a tenth; the governor e = 12.
  a->AwardBattlePopularity(1000, 0, 1.0, true);
  EXPECT_EQ(commander->m_nPopularity, 220);
  EXPECT_EQ(second->m_nPopularity, 112);
  EXPECT_EQ(governor->m_nPopularity, 112);
  // Lost with factor 2: d = -80, the commander still gains 1, the governor loses 80 / 5.
  a->AwardBattlePopularity(0, 1000, 2.0, false);
  EXPECT_EQ(commander->m_nPopularity, 221);
  EXPECT_EQ(second->m_nPopularity, 112);
  EXPECT_EQ(governor->m_nPopularity, 96);
  // Lost with a small factor: nobody in the army gains.
  a->AwardBattlePopularity(0, 1000, 1.0, false);
  EXPECT_EQ(commander->m_nPopularity, 221);
}

}  // namespace

namespace {

TEST_F(WorldArmyOperationsTest, BattleResultRewardsAndCounts) {
  CWorldArmy* a = NewArmy();
  CPerson* commander = General(201, 50, 10);
  CPerson* veteran = General(202, 95, 10);  // a stat above 90: gains experience
  a->AddPerson(commander, true, false);
  a->AddPerson(veteran, false, false);
  m_small.m_campaign.m_nPlayerNationID = 1;
  commander->m_nIntegrity = 50;
  // One draw for the random order of the persons, which changes nothing.
  SeedRandomStream(0, 7);
  a->ApplyBattleResult(5, 0.0, 10, 200, true, false, 1.0);
  const int after = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 7);
  (void)RandomInt(1, 3, 0, __FILE__, __LINE__);
  EXPECT_EQ(RandomInt(1, 1000000, 0, __FILE__, __LINE__), after);
  EXPECT_EQ(commander->m_reward.m_nRewardLevel, 1);  // one step for an integrity of 30 or more
  EXPECT_EQ(commander->m_reward.m_nBattlesWon, 1);
  EXPECT_EQ(veteran->m_reward.m_nBattlesWon, 1);
  // Experience: the veteran's share of the kills, weighed 1.5 / 3, under his unit type's kind.
  const int share =
      static_cast<int>(veteran->GetTroopValue(0, -1) * 100.0 / a->GetTotalTroopValue());
  a->ApplyBattleResult(0, 0.0, 10, 200, false, true, 1.0);
  EXPECT_EQ(veteran->m_reward.m_nTroopMerit0,
            static_cast<int>(static_cast<int>(share * 200.0 / 100.0) * 1.5 / 3.0));
  EXPECT_EQ(commander->m_reward.m_nTroopMerit0, 0);  // no stat above 90
  EXPECT_EQ(veteran->m_reward.m_nBattlesLost, 1);
}

TEST_F(WorldArmyOperationsTest, UlvoBattleResultRaisesLeadership) {
  SetVariant(EGameVariant::Ulvo);
  CWorldArmy* a = NewArmy();
  CPerson* commander = General(201, 50, 10);
  a->AddPerson(commander, true, false);
  // A fresh record of 3000 kills is worth 1500 merit: 3 x (1500 / 1000) = 3 leadership.
  a->ApplyBattleResult(0, 0.0, 0, 3000, true, false, 1.0);
  EXPECT_EQ(commander->m_nLeadership, 53);
  EXPECT_EQ(commander->m_reward.m_nUnitsKilled, 300);
}

}  // namespace

namespace {

// The side's merit (3 x enemy losses - 2 x own, times k, in thousands) and losses go to each
// army by its share of the troop value.
TEST_F(WorldArmyOperationsTest, BattleResultIsSharedByTroopValue) {
  SetVariant(EGameVariant::Ulvo);  // the commander's kills show each army's share of the losses
  CWorldArmy* big = NewArmy();
  CWorldArmy* small = NewArmy();
  CPerson* a = General(201, 50, 30);
  CPerson* b = General(202, 50, 10);
  big->AddPerson(a, true, false);
  small->AddPerson(b, true, false);
  CWorldArmyList list;
  list.Add(big);
  list.Add(small);
  // Shares as they stand before the outcome (the leadership it raises changes the values).
  const int bigValue = big->GetTotalTroopValue();
  const int smallValue = small->GetTotalTroopValue();
  const double total = bigValue + smallValue;
  ASSERT_GT(bigValue, smallValue);
  list.DistributeBattleResult(1.0, 100, 4000, true, false, 1.0);
  EXPECT_EQ(a->m_reward.m_nUnitsKilled,
            static_cast<int>(static_cast<int>(4000 * (bigValue / total)) * 0.1));
  EXPECT_EQ(b->m_reward.m_nUnitsKilled,
            static_cast<int>(static_cast<int>(4000 * (smallValue / total)) * 0.1));
  EXPECT_EQ(a->m_reward.m_nBattlesWon + b->m_reward.m_nBattlesWon, 2);
  CWorldArmyList none;
  none.DistributeBattleResult(1.0, 100, 4000, true, false, 1.0);  // nothing to share, no fault
}

}  // namespace
