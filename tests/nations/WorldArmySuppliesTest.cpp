#include <gtest/gtest.h>

#include <vector>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "campaign/CampaignData.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/PathFinder.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "support/ShellTestSupport.h"
#include "support/SmallCampaign.h"

namespace {

CPoint2i CellCentre(int x, int y) { return CPoint2i(x * 42 + 21, y * 28 + 14); }

// Three nations on a 20 x 10 cell land map: nation 1 (castle 1 at cell (2, 2), castle 2 at
// (15, 8)), its military ally 2 (castle 3 at (6, 2)) and its enemy 3 (castle 4 at (10, 6)).
class WorldArmySuppliesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetVariant(EGameVariant::Brask);
    CCampaignData& c = m_small.m_campaign;
    ASSERT_TRUE(c.m_landPathMap.Init(20 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 10; ++y) c.m_landPathMap.SetCellCode(CPoint2i(x, y), 2);
    m_own = m_small.AddNation(1);
    m_ally = m_small.AddNation(2);
    m_enemy = m_small.AddNation(3);
    m_own->m_setMilitaryTreaties.Insert(2);
    m_ally->m_setMilitaryTreaties.Insert(1);
    m_own->m_setAtWar.Insert(3);
    m_enemy->m_setAtWar.Insert(1);
    m_castle = Castle(1, m_own, 2, 2);
    m_far = Castle(2, m_own, 15, 8);
    m_allyCastle = Castle(3, m_ally, 6, 2);
    m_enemyCastle = Castle(4, m_enemy, 10, 6);
  }
  CCastle* Castle(int32_t id, CNation* n, int x, int y) {
    CCastle* c = m_small.AddCastle(id, n);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_ptPosition = CellCentre(x, y);
    c->m_nCulture = 1;
    return c;
  }
  // An army of the castle at the cell with one general of the troops given (unit type 0).
  CWorldArmy* Army(CCastle* castle, int x, int y, int troops, int32_t personID) {
    CWorldArmy* a = m_small.m_campaign.CreateWorldArmy();
    a->Init(castle, WORLD_ARMY_TYPE_LAND);
    castle->m_listArmies.Add(a);
    m_small.m_campaign.RemoveArmyFromCell(a);
    a->m_ptLocation = CellCentre(x, y);
    m_small.m_campaign.AddArmyToCell(a, a->GetCellIndex());
    CPerson* p = m_small.AddPerson(personID, castle);
    p->m_nTroopCount = troops;
    p->m_nTroopType = 0;
    p->m_nLeadership = 50;
    a->AddPerson(p, true, false);
    return a;
  }
  CTerritory* Territory(uint32_t kind, int x, int y) {
    CTerritory* t = m_small.m_campaign.CreateTerritory();
    t->m_dwKindFlags = kind;
    t->m_ptLocation = CellCentre(x, y);
    return t;
  }
  SmallCampaign m_small;
  CNation* m_own = nullptr;
  CNation* m_ally = nullptr;
  CNation* m_enemy = nullptr;
  CCastle* m_castle = nullptr;
  CCastle* m_far = nullptr;
  CCastle* m_allyCastle = nullptr;
  CCastle* m_enemyCastle = nullptr;
};

// Own and allied castles count as the army's own by cells; enemy castles never; territories of
// kind 8 only.
TEST_F(WorldArmySuppliesTest, NearbyOwnCastleAndTerritoryByCells) {
  CWorldArmy* a = Army(m_castle, 4, 2, 100, 201);
  EXPECT_EQ(a->GetNearbyOwnCastle(1), nullptr);  // castle 1 two cells west, ally castle 3 two east
  EXPECT_NE(a->GetNearbyOwnCastle(2), nullptr);
  a->m_ptLocation = CellCentre(7, 3);
  EXPECT_EQ(a->GetNearbyOwnCastle(1), m_allyCastle);
  a->m_ptLocation = CellCentre(10, 5);  // the enemy castle is beside it, its own far away
  EXPECT_EQ(a->GetNearbyOwnCastle(1), nullptr);
  EXPECT_EQ(a->GetNearbyOwnCastle(3), nullptr);  // the ally's castle is 4 columns off, 3 rows
  EXPECT_EQ(a->GetNearbyOwnCastle(4), m_allyCastle);

  Territory(4, 10, 5);  // another kind
  CTerritory* own = Territory(8, 11, 5);
  EXPECT_EQ(a->GetNearbyOwnTerritory(0), nullptr);
  EXPECT_EQ(a->GetNearbyOwnTerritory(1), own);
  EXPECT_TRUE(a->IsNearTerritory(own, 1));
  EXPECT_FALSE(a->IsNearTerritory(nullptr, 9));
  // Standing on an own territory's cell the army uses the least there is, 1, not 0.
  a->m_ptLocation = CellCentre(11, 5) + CPoint2i(5, 3);
  EXPECT_EQ(a->GetNearbyOwnTerritory(0), own);
  EXPECT_EQ(a->GetSupplyUse(false), 1);
  EXPECT_GT(a->GetSupplyUse(true), 1);
}

// Cells of own and allied armies are blocked for moves and left out of the reach; enemy armies
// and impassable cells are the path map's and the threat test's business.
TEST_F(WorldArmySuppliesTest, ReachAndBlockedCells) {
  CCampaignData& c = m_small.m_campaign;
  CWorldArmy* a = Army(m_castle, 5, 5, 100, 201);
  Army(m_castle, 6, 5, 100, 202);
  Army(m_allyCastle, 5, 6, 100, 203);
  Army(m_enemyCastle, 4, 5, 100, 204);
  c.m_landPathMap.SetCellCode(CPoint2i(5, 4), 255);
  a->m_dMovePointsPerTurn = 10.0;
  CPathFinder finder(4096);
  a->ComputeReachableCells(finder);
  auto reached = [&](int x, int y) {
    uint32_t v = 0;
    return a->m_mapReachableCells.Find(static_cast<uint32_t>(c.m_landPathMap.CellToIndex(CPoint2i(x, y))), v);
  };
  EXPECT_TRUE(reached(5, 5));
  EXPECT_FALSE(reached(6, 5));  // own army
  EXPECT_FALSE(reached(5, 6));  // allied army
  EXPECT_TRUE(reached(4, 5));   // an enemy does not block the search
  EXPECT_TRUE(reached(7, 5));   // round the own army
  EXPECT_FALSE(a->CanMoveTo(CellCentre(6, 5), false));
  EXPECT_TRUE(a->CanMoveTo(CellCentre(6, 5), true));
  EXPECT_FALSE(a->CanMoveTo(CellCentre(5, 4), true));  // impassable
  EXPECT_TRUE(a->CanMoveTo(CellCentre(5, 5), false));  // its own cell

  // The enemy army two cells away reaches the point (Brask: two cells); only the listed nations
  // count.
  CNationList enemies, none;
  enemies.Add(m_enemy);
  EXPECT_TRUE(a->IsThreatenedAt(CellCentre(5, 5), enemies));
  EXPECT_FALSE(a->IsThreatenedAt(CellCentre(5, 5), none));
  EXPECT_FALSE(a->IsThreatenedAt(CellCentre(15, 2), enemies));
}

TEST_F(WorldArmySuppliesTest, RelationFlagsByLevel) {
  CWorldArmy* a = Army(m_castle, 2, 2, 10, 201);
  struct Case {
    CNation* other;
    int mask;
    bool result;
    int out;
  } const kCases[] = {{m_enemy, 127, true, 1},  {m_ally, 127, true, 16}, {m_own, 127, true, 32},
                      {m_own, 16, false, 0},    {m_enemy, 0x7e, false, 0}, {nullptr, 127, false, 0}};
  for (const Case& k : kCases) {
    int out = -7;
    EXPECT_EQ(a->GetRelationFlags(k.other, k.mask, out), k.result);
    EXPECT_EQ(out, k.out);
  }
  CWorldArmy homeless;
  int out = 0;
  EXPECT_FALSE(homeless.GetRelationFlags(m_own, 127, out));
}

TEST_F(WorldArmySuppliesTest, CommanderSuperior) {
  CWorldArmy* a = Army(m_castle, 2, 2, 10, 201);
  CPerson* commander = a->GetCommander();
  a->SetCommanderSuperior(77);
  EXPECT_EQ(commander->m_nSuperiorID, 77);
  // A castle's army answers to the castle's best general; alone, the commander is that general
  // himself and answers to nobody.
  a->SetCommanderSuperior(-1);
  EXPECT_EQ(commander->m_nSuperiorID, -1);
  CPerson* general = m_small.AddPerson(202, m_castle, PERSON_JOB_RULER);
  commander->m_dwJobFlag = PERSON_JOB_GENERAL;
  ASSERT_EQ(m_castle->GetBestGeneral(), general);
  a->SetCommanderSuperior(-1);
  EXPECT_EQ(commander->m_nSuperiorID, 202);
  // A national army answers to the nation's person in charge: none without a capital.
  a->m_bNationalArmy = true;
  a->SetCommanderSuperior(-1);
  EXPECT_EQ(commander->m_nSuperiorID, -1);
}

// Troop value at full strength, and the ratio of the present strength to it.
TEST_F(WorldArmySuppliesTest, TroopValueAndStrengthRatio) {
  CWorldArmy* a = Army(m_castle, 2, 2, 10, 201);
  CPerson* p = a->GetCommander();
  const int full = static_cast<int>(p->GetTroopValue(0, GetMaxTroopsOfUnitType(0)));
  ASSERT_GT(full, 0);
  EXPECT_EQ(a->GetTroopValue(false, false), full);
  EXPECT_EQ(a->GetTroopValue(true, false), static_cast<int>(full * 1.5));
  EXPECT_EQ(a->GetTroopValue(true, true), static_cast<int>(full * 1.5 * (50 * 0.01f + 0.5f)));
  a->m_nMorale = 50;
  const double ratio = a->GetStrengthRatio();
  EXPECT_DOUBLE_EQ(ratio, static_cast<double>(a->GetStrength(true, true)) / a->GetTroopValue(true, true));
  EXPECT_LT(ratio, 1.0);
  a->m_nCommanderID = -1;
  EXPECT_EQ(a->GetTroopValue(true, true), 0);
  EXPECT_EQ(a->GetStrengthRatio(), 0.0);
}

// Consumption: a fifth less with nation flag 0x40; the castle counts it; Pemra caps at six turns'
// use standing still, Brask only at 99999.
TEST_F(WorldArmySuppliesTest, ConsumptionAndCaps) {
  CWorldArmy* a = Army(m_castle, 9, 2, 800, 201);
  const int use = a->GetSupplyUse(false);
  ASSERT_GT(use, 5);
  a->m_nSupplies = 50000;
  a->ConsumeSupplies();
  EXPECT_EQ(a->m_nSupplies, 50000 - use);
  EXPECT_EQ(m_castle->m_nArmySuppliesConsumed, use);
  m_own->m_dwVariantBits |= 0x40;
  a->ConsumeSupplies();
  EXPECT_EQ(a->m_nSupplies, 50000 - use - static_cast<int>(use * 0.8));
  SetVariant(EGameVariant::Pemra);
  a->ConsumeSupplies();
  EXPECT_EQ(a->m_nSupplies, 6 * a->GetSupplyUse(true));
  a->m_nSupplies = 3;
  a->ConsumeSupplies();
  EXPECT_EQ(a->m_nSupplies, 0);  // never below 0
}

TEST_F(WorldArmySuppliesTest, ResupplyFromCastleTerritoryAndStock) {
  CWorldArmy* a = Army(m_castle, 9, 2, 800, 201);
  const int use = a->GetSupplyUse(true);
  m_castle->m_resource.m_nSupplies = 1000;
  a->m_nSupplies = 0;
  a->ResupplyFromCastle(m_castle);  // no forecast: nothing wanted
  EXPECT_EQ(a->m_nSupplies, 0);
  a->m_listSupplyForecast.AddTail(300);
  a->m_nFalseNewsTurns = 1;
  a->ResupplyFromCastle(m_castle);
  EXPECT_EQ(a->m_nSupplies, 0);
  a->m_nFalseNewsTurns = 0;
  a->ResupplyFromCastle(m_castle);
  EXPECT_EQ(a->m_nSupplies, std::min(300, 6 * use));
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 1000 - a->m_nSupplies);

  // Territory: only near an own territory (rounded distance below 45), up to 100 at a time.
  a->m_nSupplies = 0;
  a->ResupplyFromTerritory(6.0, false);
  EXPECT_EQ(a->m_nSupplies, 0);
  Territory(8, 9, 3);  // 28 pixels away
  a->ResupplyFromTerritory(6.0, false);
  EXPECT_EQ(a->m_nSupplies, std::min(100, static_cast<int>(use * 6.0)));
  EXPECT_EQ(a->m_nResuppliedTurns, 2);

  // Castle stock: the nearest own or allied castle within 135, at most one turn's use.
  a->m_nSupplies = 0;
  a->m_nResuppliedTurns = 0;
  m_allyCastle->m_resource.m_nSupplies = 5000;
  a->ResupplyFromCastleStock(3.0, nullptr);  // cell (9, 2) is 126 pixels from the ally's castle
  EXPECT_EQ(a->m_nSupplies, use);
  EXPECT_EQ(m_allyCastle->m_resource.m_nSupplies, 5000 - use);
  a->m_ptLocation = CellCentre(14, 2);
  a->m_nSupplies = 0;
  a->ResupplyFromCastleStock(3.0, nullptr);  // no castle within reach
  EXPECT_EQ(a->m_nSupplies, 0);
  m_castle->m_resource.m_nSupplies = 2;
  a->ResupplyFromCastleStock(3.0, m_castle);  // the stock limits
  EXPECT_EQ(a->m_nSupplies, 2);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 0);
}

// Beyond the reach of every castle, an army standing in its own nation's land draws a turn's use
// from the castle whose land it is; in another nation's land it gets nothing.
TEST_F(WorldArmySuppliesTest, ArmyInItsOwnLandDrawsOnTheCastleOfThatLand) {
  CCampaignData& c = m_small.m_campaign;
  CWorldArmy* a = Army(m_castle, 14, 2, 800, 201);  // 174 pixels from castle 2, the nearest
  const int use = a->GetSupplyUse(true);
  struct Case {
    CCastle* pLand;
    int nSupplies;
  };
  for (const Case& k : {Case{m_far, use}, Case{m_enemyCastle, 0}, Case{m_allyCastle, 0}}) {
    c.m_influenceMap.Init(&c.m_landPathMap, c.m_nationList, c.m_castleList);
    const int nLand = c.m_influenceMap.GetCityIndex(k.pLand->m_nID);
    ASSERT_GE(nLand, 0);
    for (int i = 0; i < c.m_influenceMap.GetCityCount(); ++i)
      for (int n = 0; n < c.m_influenceMap.GetCellCount(); ++n)
        c.m_influenceMap.SetMoveCostAt(i, n, static_cast<uint16_t>(i == nLand ? 1 : 500));
    c.m_influenceMap.ComputeNearestCityMap();
    for (CCastle* castle : {m_castle, m_far, m_allyCastle, m_enemyCastle}) castle->m_resource.m_nSupplies = 1000;
    a->m_nSupplies = 0;
    a->ResupplyFromCastleStock(3.0, nullptr);
    EXPECT_EQ(a->m_nSupplies, k.nSupplies) << "in the land of castle " << k.pLand->m_nID;
    EXPECT_EQ(k.pLand->m_resource.m_nSupplies, 1000 - k.nSupplies);
    c.m_influenceMap.Release();
  }
}

// The route's supply cost: legs into a foreign city's reach cost ten times more, threatened legs
// 9999 times; the forecast counts castles near the leg instead of cities.
TEST_F(WorldArmySuppliesTest, RouteCostNeedAndForecast) {
  CWorldArmy* a = Army(m_castle, 2, 2, 100, 201);
  EXPECT_EQ(a->GetRouteSupplyCost(), 0.0);
  EXPECT_EQ(a->GetSupplyNeed(), a->GetSupplyUse(true));
  for (int x = 2; x <= 5; ++x) a->m_listPath.AddTail(CellCentre(x, 2));
  const double step = m_small.m_campaign.m_landPathMap.GetMoveCost(CPoint2i(2, 2), CPoint2i(3, 2));
  EXPECT_DOUBLE_EQ(a->GetRouteSupplyCost(), 3 * step / 15.0 * 70.0);
  EXPECT_EQ(a->GetSupplyNeed(), static_cast<int>(3 * step / 15.0 * 70.0) + a->GetSupplyUse(true));

  m_castle->m_resource.m_nSupplies = 1000;
  a->ComputeSupplyForecast(nullptr, 0.5);
  // Legs to (3, 2) and (4, 2) stay near the own castle; (5, 2) is within 55 of the ally's.
  std::vector<int> got(a->m_listSupplyForecast.m_lstValues.begin(), a->m_listSupplyForecast.m_lstValues.end());
  ASSERT_EQ(got.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i], RoundToInt(500.0 - (i + 1) * step / 15.0 * 70.0)) << i;

  // A route into the enemy's castle: everything is used up at once.
  a->m_listPath.RemoveAll();
  a->m_listPath.AddTail(CellCentre(9, 6));
  a->m_listPath.AddTail(CellCentre(10, 6));
  a->ComputeSupplyForecast(nullptr, 1.0);
  ASSERT_EQ(a->m_listSupplyForecast.GetCount(), 1);
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(), 0);
  a->m_listPath.RemoveAll();
  a->ComputeSupplyForecast(nullptr, 1.0);
  ASSERT_EQ(a->m_listSupplyForecast.GetCount(), 1);  // no route: a single 0
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(), 0);
}

// A negative fraction shares the castle's stock among its armies; a castle whose army list is
// empty counts the army itself instead of dividing by zero.
TEST_F(WorldArmySuppliesTest, ForecastShareOfTheCastleStock) {
  CWorldArmy* a = Army(m_castle, 2, 2, 100, 201);
  CWorldArmy* b = Army(m_castle, 2, 3, 300, 202);
  a->m_listPath.AddTail(CellCentre(2, 2));
  a->m_listPath.AddTail(CellCentre(2, 3));
  m_castle->m_resource.m_nSupplies = 1000;
  const double leg = m_small.m_campaign.m_landPathMap.GetMoveCost(CPoint2i(2, 2), CPoint2i(2, 3)) / 15.0 * 70.0;
  const int ua = a->GetSupplyUse(false), ub = b->GetSupplyUse(false);
  const int q = (1000 / 2) / 4;
  a->ComputeSupplyForecast(nullptr, -1.0);
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(),
            std::max(0, RoundToInt(q + ua * (1000 - q) / (ua + ub) - leg)));
  m_castle->m_listArmies.Clear(false);
  a->ComputeSupplyForecast(nullptr, -1.0);
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(), std::max(0, RoundToInt(250 + ua * (1000 - 250) / ua - leg)));
}

TEST_F(WorldArmySuppliesTest, BattleLossesOnArmiesAndLists) {
  CWorldArmy* a = Army(m_castle, 2, 2, 100, 201);
  CWorldArmy* b = Army(m_castle, 3, 2, 50, 202);
  a->m_nSupplies = 1000;
  EXPECT_TRUE(a->ApplyBattleLosses(0.25, true));
  EXPECT_EQ(a->m_nSupplies, 750);
  EXPECT_EQ(a->GetCommander()->m_nTroopCount, 75);
  EXPECT_EQ(a->m_nStrength, a->GetTotalTroopValue());
  EXPECT_FALSE(a->ApplyBattleLosses(0.0, true));  // nobody changed

  CWorldArmyList both;
  both.Add(a);
  both.Add(b);
  EXPECT_TRUE(both.ApplyBattleLosses(0.5, true));
  EXPECT_EQ(a->GetCommander()->m_nTroopCount, 38);
  EXPECT_EQ(b->GetCommander()->m_nTroopCount, 25);
  // Every person of b dies: b leaves the campaign with him.
  const int32_t idB = b->m_nID;
  CWorldArmyList onlyB;
  onlyB.Add(b);
  EXPECT_TRUE(onlyB.ApplyBattleLosses(1.0, true));
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.FindByID(idB), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_personList.FindById(202), nullptr);  // killed in battle
}

// A nation's turn: its armies eat, then draw what their castle sends them along their route
// (the castle shares its stock out first); another nation's army waits for its own turn. In Ulvo and Irda the
// nation's castles' stocks decay by a hundredth. A demoralised army loses a tenth.
TEST_F(WorldArmySuppliesTest, TheNationsTurnFeedsItsArmiesAndDemoralisedOnesDesert) {
  CCampaignData& c = m_small.m_campaign;
  CWorldArmy* a = Army(m_castle, 9, 2, 800, 201);
  CWorldArmy* enemy = Army(m_enemyCastle, 10, 8, 800, 203);
  m_castle->m_resource.m_nSupplies = 3000;
  m_enemyCastle->m_resource.m_nSupplies = 3000;
  m_allyCastle->m_resource.m_nSupplies = 0;  // the ally's castle nearby has nothing to give
  a->m_nSupplies = 0;
  // Only an army on a route is sent supplies by its castle.
  a->m_listPath.AddTail(CellCentre(2, 2));
  a->m_listPath.AddTail(CellCentre(3, 2));
  enemy->m_nSupplies = 500;
  c.ShareCastleSupplies(1);
  ASSERT_FALSE(a->m_listSupplyForecast.IsEmpty());
  EXPECT_TRUE(enemy->m_listSupplyForecast.IsEmpty());
  c.ProcessArmySupplies(1);
  EXPECT_GT(a->m_nSupplies, 0);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies + a->m_nSupplies, 3000);
  EXPECT_EQ(m_castle->m_nArmySuppliesConsumed, a->GetSupplyUse(false));
  EXPECT_EQ(enemy->m_nSupplies, 500);
  EXPECT_EQ(m_enemyCastle->m_resource.m_nSupplies, 3000);

  SetVariant(EGameVariant::Ulvo);
  a->m_listSupplyForecast.RemoveAll();
  a->m_nSupplies = 6 * a->GetSupplyUse(true);  // full: it draws nothing
  m_castle->m_resource.m_nSupplies = 2599;
  c.ProcessArmySupplies(1);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 2599 - 25);
  EXPECT_EQ(m_enemyCastle->m_resource.m_nSupplies, 3000);

  a->m_nMorale = 0;
  a->m_nSupplies = 300;
  enemy->m_nMorale = 0;
  c.ProcessArmyDesertion(1);
  EXPECT_EQ(a->GetCommander()->m_nTroopCount, 720);
  EXPECT_EQ(a->m_nSupplies, 270);
  EXPECT_EQ(enemy->GetCommander()->m_nTroopCount, 800);
  // Every nation's armies at once.
  c.ProcessArmyDesertion(-1);
  EXPECT_EQ(enemy->GetCommander()->m_nTroopCount, 720);
  EXPECT_EQ(a->GetCommander()->m_nTroopCount, 648);
}

TEST_F(WorldArmySuppliesTest, ListQueriesByRelation) {
  CWorldArmy* own = Army(m_castle, 2, 2, 100, 201);
  CWorldArmy* ally = Army(m_allyCastle, 6, 2, 100, 202);
  CWorldArmy* enemy = Army(m_enemyCastle, 3, 2, 100, 203);
  const CWorldArmyList& all = m_small.m_campaign.m_worldArmyList;
  CWorldArmyList out;
  all.CollectByRelation(out, 1 | 16, m_own, -1);
  ASSERT_EQ(out.GetCount(), 2);
  EXPECT_EQ(out.GetByIndex(1), ally);
  EXPECT_EQ(out.GetByIndex(2), enemy);
  out.Clear(false);
  all.CollectByRelation(out, 127, nullptr, -1);
  all.CollectByRelation(out, 127, m_own, WORLD_ARMY_TYPE_FLEET);
  EXPECT_EQ(out.GetCount(), 0);
  all.CollectByRelationWithinCost(out, 127, m_own, -1, 1000000, CellCentre(2, 2));
  EXPECT_EQ(out.GetCount(), 3);
  out.Clear(false);
  all.CollectByRelationWithinCost(out, 127, m_own, -1, 42, CellCentre(15, 8));
  EXPECT_EQ(out.GetCount(), 0);

  EXPECT_EQ(all.FindNearest(CellCentre(4, 2), 127, m_own, -1), enemy);
  EXPECT_EQ(all.FindNearest(CellCentre(4, 2), 32 | 16, m_own, -1), own);  // the first of equals
  EXPECT_EQ(all.FindNearest(CellCentre(5, 2), 32 | 16, m_own, -1), ally);
  EXPECT_EQ(all.FindNearest(CellCentre(4, 2), 2, m_own, -1), nullptr);
  EXPECT_EQ(all.FindNearest(CellCentre(4, 2), 127, nullptr, -1), nullptr);
  EXPECT_EQ(all.FindNearestTo(*own, 1, -1), enemy);

  EXPECT_EQ(all.GetTotalSupplyUse(true),
            own->GetSupplyUse(true) + ally->GetSupplyUse(true) + enemy->GetSupplyUse(true));
  EXPECT_EQ(all.GetTotalSupplyNeed(), own->GetSupplyNeed() + ally->GetSupplyNeed() + enemy->GetSupplyNeed());
}

TEST_F(WorldArmySuppliesTest, TurnTerritoryAndMarkers) {
  CWorldArmy* a = Army(m_castle, 2, 2, 100, 201);
  CWorldArmy* b = Army(m_castle, 3, 2, 100, 202);
  a->m_dMovePointsPerTurn = 10.0;
  m_own->m_dwVariantBits |= 0x200;
  a->NewTurn();
  EXPECT_DOUBLE_EQ(a->m_dMovePointsLeft, 10.0);  // Brask: no bonus
  SetVariant(EGameVariant::Pemra);
  a->NewTurn();
  EXPECT_DOUBLE_EQ(a->m_dMovePointsLeft, 12.0);

  // A neighbour within one turn of travel with another marker.
  EXPECT_FALSE(a->HasDifferentMarkedNeighbour());
  b->m_bMarker = true;
  EXPECT_TRUE(a->HasDifferentMarkedNeighbour());
  b->m_ptLocation = CellCentre(60, 2);  // more than a turn away
  EXPECT_FALSE(a->HasDifferentMarkedNeighbour());

  // A territory at the army, of the capital; none without a capital.
  EXPECT_EQ(a->CreateTerritoryHere(16), nullptr);
  m_own->m_nCapitalID = m_castle->m_nID;
  CTerritory* t = a->CreateTerritoryHere(16);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_ptLocation, a->m_ptLocation);
  EXPECT_EQ(t->m_nCastleID, 1);
  EXPECT_EQ(t->m_nNationID, 1);
  EXPECT_EQ(t->m_dwKindFlags, 16u);
  EXPECT_NE(m_castle->m_listFacilities.FindById(t->m_nID), nullptr);
  EXPECT_NE(m_small.m_campaign.m_territoryList.FindById(t->m_nID), nullptr);
  // The owning second list never gets a territory the campaign's list owns already.
  EXPECT_EQ(m_small.m_campaign.m_territoryList2.FindById(t->m_nID), nullptr);
}

// A fraction outside 0..1 is taken as its nearest bound: the castle never gets more supplies
// than the army carried, nor loses any.
TEST_F(WorldArmySuppliesTest, DisbandKeepsTheFractionWithinBounds) {
  const struct {
    double fraction;
    int returned;
  } kCases[] = {{2.0, 0}, {-1.0, 400}, {0.25, 300}};
  m_castle->m_resource.m_nSuppliesCapacity = 10000;
  int32_t id = 201;
  for (const auto& k : kCases) {
    CWorldArmy* a = Army(m_castle, 2, 2, 100, id++);
    a->m_nSupplies = 400;
    m_castle->m_resource.m_nSupplies = 1000;
    a->Disband(k.fraction, true, 0, false);
    EXPECT_EQ(m_castle->m_resource.m_nSupplies, 1000 + k.returned) << k.fraction;
  }
}

}  // namespace
