// The computer's castle-level army decisions: troop goal, fleet and army tests, readiness.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

class CastleArmyDecisionsTest : public ::testing::Test {
 protected:
  CastleArmyDecisionsTest() {
    m_nation = m_small.AddNation(1);
    m_nation->m_nCapitalID = 1;
    m_capital = m_small.AddCastle(1, m_nation);
    m_castle = m_small.AddCastle(2, m_nation);
    for (CCastle* c : {m_capital, m_castle}) c->m_pCampaignData = &m_small.m_campaign;
    m_ruler = m_small.AddPerson(100, m_capital, PERSON_JOB_RULER);
  }
  CWorldArmy* AddArmy(CCastle* c, int nTroops, int nSupplies) {
    CWorldArmy* a = m_small.AddArmy(c, 200 + m_small.m_campaign.m_worldArmyList.GetCount(), nTroops);
    a->m_nSupplies = nSupplies;
    return a;
  }

  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_capital = nullptr;
  CCastle* m_castle = nullptr;
  CPerson* m_ruler = nullptr;
};

TEST_F(CastleArmyDecisionsTest, TroopGoal) {
  m_castle->m_resource.m_nLightInfantryCapacity = 2000;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 768);  // no best general
  CPerson* g = m_small.AddPerson(10, m_castle);
  g->m_nBoldness = 60;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 1152);
  g->m_nBoldness = 100;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 768);
  g->m_nBoldness = 0;
  m_castle->m_resource.m_nLightInfantryCapacity = 20000;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 5000 * 100 / 80 + 768);
  m_castle->m_dwPolicyFlags = 0x10000;  // front line: a tenth
  EXPECT_EQ(m_castle->GetTroopGoal(0), 2000 * 100 / 80 + 768);
  m_ruler->m_nIntelligence = 35;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 768);
  m_ruler->m_nIntelligence = 50;
  m_castle->m_dwFlags = 1;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 768);
  EXPECT_EQ(m_castle->GetTroopGoal(1), 0);
  EXPECT_EQ(m_castle->GetTroopGoal(2), 0);
  m_castle->m_dwWorldArmyMissionAssignedByNation = 0x400;
  EXPECT_EQ(m_castle->GetTroopGoal(0), 0);
  // A capital whose nation has an army keeps its share whoever commands.
  m_capital->m_resource.m_nLightInfantryCapacity = 8000;
  auto* a = new CWorldArmy;
  m_small.m_campaign.m_worldArmyList.Add(a);
  m_nation->m_listWorldArmies.Add(a);
  EXPECT_EQ(m_capital->GetTroopGoal(0), 2000);
}

TEST_F(CastleArmyDecisionsTest, FleetsAndArmies) {
  m_castle->m_resource.m_nUnitType8 = 100;
  CTerritory* t = m_small.m_campaign.CreateTerritory(-1);
  t->m_dwKindFlags = 2;
  t->m_nValueA = 7;
  t->m_nValueH = 99;
  m_castle->m_listFacilities.m_lstTerritories.push_back(t);
  EXPECT_FALSE(m_castle->CanRaiseFleet(0));
  t->m_nValueH = 100;
  EXPECT_TRUE(m_castle->CanRaiseFleet(0));
  // 20 ships of the standard code, a quarter of them may be missing: 15 are enough.
  m_castle->m_resource.m_nUnitType8 = 14;
  EXPECT_FALSE(m_castle->CanRaiseFleet(0));
  m_castle->m_resource.m_nUnitType8 = 15;
  EXPECT_TRUE(m_castle->CanRaiseFleet(0));
  EXPECT_FALSE(m_castle->HasSpecialTroopsForComposition(CASTLE_ARMY_COMP_STANDARD, 0.25, 1));

  CCastleResource& r = m_castle->m_resource;
  r.m_nLightInfantry = 1632;
  EXPECT_TRUE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD, 0.0, 0));
  EXPECT_FALSE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD, 0.0, 1));
  EXPECT_TRUE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD, 0.5, 816));
  EXPECT_TRUE(m_castle->CanRaiseArmy(0x640F, 0.0, 1632));  // factor 0 asks for nothing
  // Codes that ask for a pool need its least.
  EXPECT_FALSE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD | 0x200000, 0.0, 0));
  r.m_nCavalry = 5;
  EXPECT_TRUE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD | 0x200000, 0.0, 0));
  EXPECT_FALSE(m_castle->CanRaiseArmy(CASTLE_ARMY_COMP_STANDARD | 0x1000000, 0.0, 0));
}

TEST_F(CastleArmyDecisionsTest, ReadinessAtFullRisk) {
  CCastleResource& r = m_castle->m_resource;
  r.m_nHeavyInfantryCapacity = r.m_nLightInfantryCapacity = r.m_nCavalryCapacity = r.m_nArchersCapacity = 100;
  r.m_nSuppliesCapacity = 1000;
  r.m_nHeavyInfantry = 37;  // > 0.36
  r.m_nLightInfantry = 64;  // > 0.63
  r.m_nCavalry = 46;        // > 0.45
  r.m_nArchers = 24;        // > 0.23
  r.m_nSupplies = 636;      // > 0.635
  // R = 171 / 400 is short of 0.55, and there is no army: W = 0.
  EXPECT_FALSE(m_castle->IsWellSupplied(1.0));
  r.m_nLightInfantry = 100;
  r.m_nHeavyInfantry = 100;
  EXPECT_FALSE(m_castle->IsWellSupplied(1.0));  // W still 0
  AddArmy(m_castle, 10, 60);                    // six turns of supplies
  EXPECT_GT(m_castle->GetArmiesWeightedAverage(), 0.365);
  EXPECT_LE(m_castle->GetArmiesWeightedAverage(), 6.0);
  EXPECT_TRUE(m_castle->IsWellSupplied(1.0));
  r.m_nArchers = 23;
  EXPECT_FALSE(m_castle->IsWellSupplied(1.0));
  // A front-line castle only needs R and W above 0.165.
  m_castle->m_dwPolicyFlags = 0x10000;
  EXPECT_TRUE(m_castle->IsWellSupplied(1.0));
  r.m_nLightInfantry = r.m_nHeavyInfantry = r.m_nCavalry = 0;
  r.m_nArchers = 55;  // R = (55 + the army's 9 foot) / 400 = 0.16
  EXPECT_FALSE(m_castle->IsWellSupplied(1.0));
  r.m_nArchers = 80;
  EXPECT_TRUE(m_castle->IsWellSupplied(1.0));
}

}  // namespace

// Army orders, the military plan and the troop distribution, on a 20 x 10 cell land map.
class CastleArmyOrdersTest : public CastleArmyDecisionsTest {
 protected:
  CastleArmyOrdersTest() {
    CCampaignData& c = m_small.m_campaign;
    EXPECT_TRUE(c.m_landPathMap.Init(20 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    m_castle->m_ptPosition = CPoint2i(2 * 42 + 21, 2 * 28 + 14);
    m_capital->m_ptPosition = CPoint2i(15 * 42 + 21, 8 * 28 + 14);
    m_castle->m_resource.m_nHeavyInfantry = 1000;  // safe: three times any threat
  }
  CWorldArmy* ArmyAt(CCastle* c, const CPoint2i& pt) {
    CWorldArmy* a = AddArmy(c, 100, 100);
    a->m_pCampaignData = &m_small.m_campaign;
    a->m_pPathMap = &m_small.m_campaign.m_landPathMap;
    a->m_ptLocation = a->m_ptTarget = a->m_ptGoal = pt;
    return a;
  }
};

TEST_F(CastleArmyOrdersTest, SafeCastleDisbandsArmiesBesideItAndCallsOthersHome) {
  CWorldArmy* beside = ArmyAt(m_castle, m_castle->m_ptPosition);
  CWorldArmy* away = ArmyAt(m_castle, CPoint2i(9 * 42, 6 * 28));
  CWorldArmy* manual = ArmyAt(m_castle, CPoint2i(9 * 42, 6 * 28));
  manual->m_bComputerControlled = false;
  const int32_t nBeside = beside->m_nID;
  m_castle->DirectArmies(0);
  EXPECT_GE(m_castle->m_dThreatRatio, 3.0);
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.FindByID(nBeside), nullptr);
  EXPECT_EQ(m_castle->m_listArmies.FindByID(nBeside), nullptr);
  EXPECT_EQ(away->m_ptTarget, m_castle->m_ptPosition);
  EXPECT_EQ(away->m_nTargetCastleID, m_castle->m_nID);
  EXPECT_TRUE(away->m_dwOrderFlags & 2);
  EXPECT_EQ(manual->m_ptTarget, CPoint2i(9 * 42, 6 * 28));
}

// An army the castle raised this cycle, under the orders it had before its nation's turn, is not
// broken up in the same cycle when the new orders find it no longer needed; the cycle after, it is.
TEST_F(CastleArmyOrdersTest, ArmyRaisedThisCycleOutlivesItsCycle) {
  CWorldArmy* raised = ArmyAt(m_castle, m_castle->m_ptPosition);
  raised->m_bRaisedThisCycle = true;
  const int32_t nRaised = raised->m_nID;
  m_castle->DirectArmies(0);
  EXPECT_GE(m_castle->m_dThreatRatio, 3.0);
  ASSERT_EQ(m_small.m_campaign.m_worldArmyList.FindByID(nRaised), raised);
  EXPECT_EQ(raised->m_ptTarget, m_castle->m_ptPosition);
  raised->m_bRaisedThisCycle = false;
  m_castle->DirectArmies(0);
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.FindByID(nRaised), nullptr);
}

// A castle without target raises an army against enemies near it only while its threat ratio
// keeps armies at home: from 3 up the same cycle's orders would break the army up again.
TEST_F(CastleArmyOrdersTest, MilitaryPlanWithoutTargetRaisesOnlyArmiesItKeeps) {
  CNation* enemy = m_small.AddNation(2);
  CCastle* enemyCastle = m_small.AddCastle(3, enemy);
  m_nation->m_setAtWar.Insert(2);
  enemy->m_setAtWar.Insert(1);
  CWorldArmy* near = ArmyAt(enemyCastle, CPoint2i(4 * 42 + 21, 2 * 28 + 14));
  const int nEnemy = near->GetStrength(true, true);
  ASSERT_GT(nEnemy, 0);
  m_castle->m_nTargetCastleID = 0;
  struct Case {
    int nGarrison;
    bool bRaises;
  };
  // Garrison over twice the enemy: 2.5 times it is kept, 4 times it is not needed.
  for (const Case& k : {Case{nEnemy * 5 / 2, true}, Case{nEnemy * 4, false}, Case{nEnemy * 3 / 2, false}}) {
    m_castle->m_resource.m_nHeavyInfantry = k.nGarrison;
    m_castle->m_dThreatRatio = 2.5;
    EXPECT_EQ(m_castle->PlanMilitary(true, false), k.bRaises) << "garrison " << k.nGarrison << " enemy " << nEnemy;
    EXPECT_EQ(m_castle->m_listNearbyArmiesA.GetCount(), 1);
  }
}

TEST_F(CastleArmyOrdersTest, BoldGovernorPursuesTheNearestEnemy) {
  CNation* enemy = m_small.AddNation(2);
  CCastle* enemyCastle = m_small.AddCastle(3, enemy);
  m_nation->m_setAtWar.Insert(2);
  enemy->m_setAtWar.Insert(1);
  CPerson* gov = m_small.AddPerson(20, m_castle, PERSON_JOB_GOVERNOR);
  gov->m_nBoldness = 60;
  m_castle->m_pGovernor = gov;
  CWorldArmy* own = ArmyAt(m_castle, CPoint2i(5 * 42, 5 * 28));
  CWorldArmy* far = ArmyAt(enemyCastle, CPoint2i(12 * 42, 5 * 28));
  CWorldArmy* near = ArmyAt(enemyCastle, CPoint2i(7 * 42, 5 * 28));
  m_castle->m_listNearbyArmiesA.Add(far);
  m_castle->m_listNearbyArmiesA.Add(near);
  m_castle->DirectArmies(0);
  EXPECT_EQ(own->m_nTargetArmyID, near->m_nID);
  EXPECT_EQ(own->m_nTargetCastleID, -1);
  EXPECT_EQ(own->m_ptTarget, near->m_ptLocation);
  EXPECT_EQ(own->m_ptGoal, near->m_ptLocation);
}

TEST_F(CastleArmyOrdersTest, MilitaryPlanWithoutTargetNeedsEnemiesNearby) {
  m_castle->m_nTargetCastleID = 0;
  m_castle->m_resource.m_nHeavyInfantry = 100000;
  EXPECT_FALSE(m_castle->PlanMilitary(true, false));
  EXPECT_EQ(m_castle->m_listNearbyArmiesA.GetCount(), 0);
}

TEST_F(CastleArmyOrdersTest, TroopDistributionFillsWithinEachMaximum) {
  CCastleResource& r = m_castle->m_resource;
  r.m_nCavalry = -5;
  r.m_nRiflemen = -1;
  r.m_nLightInfantry = 30;
  CPersonList none;
  m_castle->DistributeTroops(&none);
  EXPECT_EQ(r.m_nCavalry, 0);
  EXPECT_EQ(r.m_nRiflemen, 0);
  EXPECT_EQ(r.m_nLightInfantry, 30);
  CPerson* g = m_small.AddPerson(30, m_castle);
  g->m_nTroopCount = 0;
  r.m_nCavalry = 100;
  r.m_nRiflemen = 100;
  r.m_nLightInfantry = 50;
  CPersonList one;
  one.AddTail(g);
  m_castle->DistributeTroops(&one);
  EXPECT_EQ(g->m_nCavalryLimit, 40);
  EXPECT_EQ(r.m_nCavalry, 60);
  EXPECT_EQ(g->m_nRiflemanLimit, 80);
  EXPECT_EQ(r.m_nRiflemen, 20);
  EXPECT_EQ(g->m_nTroopCount, 50);
  EXPECT_EQ(r.m_nLightInfantry, 0);
  one.Clear(false);
  none.Clear(false);
}
