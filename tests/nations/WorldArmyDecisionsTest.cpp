#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "support/ShellTestSupport.h"
#include "support/SmallCampaign.h"

namespace {

// Two nations on a 40 x 10 cell land map: nation 1 holds castle 10 at cell (3, 5), nation 2
// castle 20 at cell (30, 5); each castle is its nation's capital with a ruler. Without an
// influence map travel costs are straight cell distances.
class WorldArmyDecisionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    CCampaignData& c = m_small.m_campaign;
    ASSERT_TRUE(c.m_landPathMap.Init(40 * 42, 10 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 10; ++y) c.m_landPathMap.SetCellCode(CPoint2i(x, y), 2);
    m_a = m_small.AddNation(1);
    m_b = m_small.AddNation(2);
    m_home = AddCapital(10, m_a, 3, 101);
    m_enemy = AddCapital(20, m_b, 30, 102);
    for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, 1234);
  }
  CCastle* AddCapital(int32_t id, CNation* n, int cellX, int32_t rulerID) {
    CCastle* p = m_small.AddCastle(id, n);
    p->m_pCampaignData = &m_small.m_campaign;
    p->m_ptPosition = CPoint2i(cellX * 42 + 21, 5 * 28 + 14);
    n->m_nCapitalID = id;
    CPerson* r = m_small.AddPerson(rulerID, p, PERSON_JOB_RULER);
    Personality(r, 50, 50, 50);
    return p;
  }
  static void Personality(CPerson* p, int boldness, int ambition, int charisma) {
    p->m_nBoldness = static_cast<int8_t>(boldness);
    p->m_nAmbition = static_cast<int8_t>(ambition);
    p->m_nCharisma = static_cast<int8_t>(charisma);
    p->m_nIntelligence = 50;
    p->m_nLoyalty = 80;
  }
  // An army of the castle at the cell, led by a general of the leadership with the troops given.
  CWorldArmy* Army(CCastle* castle, int32_t generalID, int cellX, int troops, int leadership = 50) {
    CWorldArmy* a = m_small.AddArmy(castle, generalID, troops);
    a->m_pCampaignData = &m_small.m_campaign;
    a->m_pPathMap = &m_small.m_campaign.m_landPathMap;
    a->m_ptLocation = a->m_ptTarget = a->m_ptGoal = CPoint2i(cellX * 42 + 21, 5 * 28 + 14);
    a->m_nSupplies = 500;
    a->m_nMorale = 70;
    a->m_dMovePointsLeft = a->m_dMovePointsPerTurn;
    CPerson* g = a->GetCommander();
    g->m_nLeadership = static_cast<int8_t>(leadership);
    Personality(g, 50, 50, 50);
    castle->m_pNation->m_listWorldArmies.Add(a);
    return a;
  }
  void War() {
    m_a->m_setAtWar.Insert(2);
    m_b->m_setAtWar.Insert(1);
  }
  SmallCampaign m_small;
  CNation* m_a = nullptr;
  CNation* m_b = nullptr;
  CCastle* m_home = nullptr;
  CCastle* m_enemy = nullptr;
};

TEST_F(WorldArmyDecisionsTest, FleetWithoutTargetReturnsToItsCastlesPoint) {
  CWorldArmy* f = Army(m_home, 500, 8, 40);
  f->m_nType = WORLD_ARMY_TYPE_FLEET;
  f->DecideMove();
  EXPECT_EQ(f->m_ptTarget, m_home->m_ptPosition);
  EXPECT_EQ(f->m_ptGoal, m_home->m_ptPosition);
  // An enemy fleet is chased.
  War();
  CWorldArmy* e = Army(m_enemy, 501, 20, 40);
  e->m_nType = WORLD_ARMY_TYPE_FLEET;
  f->DecideMove();
  EXPECT_EQ(f->m_nTargetArmyID, e->m_nID);
  EXPECT_EQ(f->m_nTargetCastleID, -1);
  EXPECT_EQ(f->m_ptTarget, e->m_ptLocation);
}

TEST_F(WorldArmyDecisionsTest, RulerOfAWeakArmyGoesHomeBeforeAnyAttack) {
  CWorldArmy* a = Army(m_home, 500, 12, GetMaxTroopsOfUnitType(0) / 3);
  // The ruler commands his troops at a third of full strength: the strength (morale factor
  // 0.4 + 0.5, leadership factor 0 + 0.5) against the full troop value (x 1.5, the same
  // leadership factor) is well below 0.5.
  CPerson* ruler = m_a->GetRuler(false);
  ASSERT_NE(ruler, nullptr);
  a->AddPerson(ruler, true, false);
  ruler->m_nLeadership = 0;
  ruler->m_nTroopCount = GetMaxTroopsOfUnitType(ruler->m_nTroopType) / 3;
  a->m_nMorale = 40;
  ASSERT_LT(a->GetStrengthRatio(), 0.5);
  a->DecideMove();
  EXPECT_EQ(a->m_ptTarget, m_home->m_ptPosition);
  EXPECT_EQ(a->m_nTargetCastleID, m_home->m_nID);
  EXPECT_TRUE(a->m_dwOrderFlags & 2);
  EXPECT_TRUE(m_home->m_listNearbyArmiesB.Contains(a));
}

TEST_F(WorldArmyDecisionsTest, LowMoraleOfAnAggressiveCommanderRetreats) {
  struct Case {
    int morale;
    bool retreats;
  };
  for (const Case& k : {Case{10, true}, Case{20, false}}) {
    SCOPED_TRACE(k.morale);
    CWorldArmy* a = Army(m_home, 500 + k.morale, 12, 200, 90);
    Personality(a->GetCommander(), 100, 100, 0);  // aggression 1.0: 35 - 20 = 15
    a->m_nMorale = k.morale;
    a->m_dwMissionFlags = 0;  // no move rule beyond the retreat and defence tests
    const CPoint2i before = a->m_ptTarget;
    a->DecideMove();
    EXPECT_EQ(a->m_ptTarget == m_home->m_ptPosition, k.retreats);
    if (!k.retreats) {
      EXPECT_EQ(a->m_ptTarget, before);
    }
  }
}

TEST_F(WorldArmyDecisionsTest, EngagesAWeakerEnemyArmyNearby) {
  War();
  CWorldArmy* a = Army(m_home, 500, 12, 800);
  CWorldArmy* e = Army(m_enemy, 501, 15, 20);
  m_a->m_intelligence.m_listAllArmies.Add(e);
  ASSERT_TRUE(a->ConsiderEngagement(m_small.m_campaign.m_castleList, 900, false, false));
  EXPECT_EQ(a->m_nTargetArmyID, e->m_nID);
  EXPECT_EQ(a->m_nTargetCastleID, -1);
  EXPECT_EQ(a->m_ptTarget, e->m_ptLocation);
  EXPECT_TRUE(a->m_dwOrderFlags & 2);
  EXPECT_GE(a->m_nOrderTurns, 0);
  EXPECT_LE(a->m_nOrderTurns, 4);
}

TEST_F(WorldArmyDecisionsTest, StrongerEnemyArmyCostsADrawAndNoOrder) {
  War();
  CWorldArmy* a = Army(m_home, 500, 12, 20);
  CWorldArmy* e = Army(m_enemy, 501, 15, 800);
  m_a->m_intelligence.m_listAllArmies.Add(e);
  const CPoint2i before = a->m_ptTarget;
  const int draws = GetRandomDrawCount();
  EXPECT_FALSE(a->ConsiderEngagement(m_small.m_campaign.m_castleList, 900, false, false));
  EXPECT_EQ(GetRandomDrawCount(), draws + 1);
  EXPECT_EQ(a->m_ptTarget, before);
  EXPECT_EQ(a->m_nTargetArmyID, -1);
}

TEST_F(WorldArmyDecisionsTest, ApproachesAnUndefendedEnemyCastle) {
  War();
  CWorldArmy* a = Army(m_home, 500, 24, 800);
  ASSERT_TRUE(a->ConsiderEngagement(m_small.m_campaign.m_castleList, 900, false, false));
  EXPECT_EQ(a->m_nTargetCastleID, m_enemy->m_nID);
  EXPECT_EQ(a->m_ptTarget, m_enemy->m_ptPosition);
  // It heads the castle's list of armies aiming at it and of hostile armies closing in.
  EXPECT_EQ(m_enemy->m_listNearbyArmiesB.m_lstArmies.front(), a);
  EXPECT_EQ(m_enemy->m_listNearbyArmiesA.m_lstArmies.front(), a);
}

TEST_F(WorldArmyDecisionsTest, FortifiesBeforeAStrongDefenceAndOnlyBreaksCampNextOrder) {
  War();
  m_enemy->m_resource.m_nHeavyInfantry = 5000;
  CWorldArmy* a = Army(m_home, 500, 24, 50);
  CWorldArmy* d = Army(m_enemy, 501, 30, 900);  // stands on the castle
  (void)d;
  a->m_nMorale = 80;
  bool fortified = false;
  for (int seed = 1; seed < 20 && !fortified; ++seed) {
    for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, seed);
    a->m_dMovePointsLeft = a->m_dMovePointsPerTurn;
    a->m_ptTarget = a->m_ptGoal = a->m_ptLocation;
    a->m_nTargetCastleID = -1;
    if (a->ConsiderEngagement(m_small.m_campaign.m_castleList, 900, false, true)) fortified = a->m_bFortified;
  }
  ASSERT_TRUE(fortified);
  EXPECT_EQ(a->m_ptTarget, a->m_ptLocation);
  // A fortified army ordered home only breaks camp.
  EXPECT_FALSE(a->ReturnHome());
  EXPECT_FALSE(a->m_bFortified);
  EXPECT_EQ(a->m_ptTarget, a->m_ptLocation);
  EXPECT_TRUE(a->ReturnHome());
  EXPECT_EQ(a->m_ptTarget, m_home->m_ptPosition);
}

// A castle far off is weighed as a near one: a small army does not set out against a castle
// held by a garrison and an army many times its strength (it would reach the walls and be beaten
// there in one move), while a strong one sets out against an undefended castle under every draw.
TEST_F(WorldArmyDecisionsTest, AFarCastleIsWeighedBeforeTheArmySetsOut) {
  War();
  struct Case {
    int nTroops, nGarrison, nDefenders;
    bool bSetsOut;
  };
  int32_t nGeneral = 500;
  for (const Case& k : {Case{800, 0, 0, true}, Case{50, 5000, 900, false}}) {
    SCOPED_TRACE(k.nTroops);
    m_enemy->m_resource.m_nHeavyInfantry = k.nGarrison;
    if (k.nDefenders > 0) Army(m_enemy, nGeneral++, 30, k.nDefenders);  // stands on the castle
    CWorldArmy* a = Army(m_home, nGeneral++, 4, k.nTroops);
    ASSERT_GE(m_enemy->GetTravelCostTo(a->m_ptLocation), 810);
    for (int seed = 1; seed <= 12; ++seed) {
      for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, seed);
      a->m_ptTarget = a->m_ptGoal = a->m_ptLocation;
      a->m_nTargetCastleID = -1;
      a->m_bFortified = false;
      a->ConsiderEngagement(m_small.m_campaign.m_castleList, 5000 * 900, true, false);
      // A draw of 5 or less of a hundred sends any army on; none of these seeds draws it.
      EXPECT_EQ(a->m_nTargetCastleID == m_enemy->m_nID, k.bSetsOut) << seed;
    }
    a->Disband(0.0, false, 0, false);
  }
}

// Before a garrison too strong for it, an army with no enemy army near takes a standing point
// two cells from the castle, and once it stands there it holds it: the same draws that sent it
// to the point keep it there rather than send it against the walls.
TEST_F(WorldArmyDecisionsTest, TakesAStandingPointBeforeAStrongGarrisonAndHoldsIt) {
  War();
  m_enemy->m_resource.m_nHeavyInfantry = 5000;
  CPathMapInformation& map = m_small.m_campaign.m_landPathMap;
  // The road to the castle: standing points lie on roads.
  for (int x = 24; x <= 32; ++x) map.SetCellCode(CPoint2i(x, 5), 1);
  const CPoint2i standing = map.CellCentre(CPoint2i(28, 5));
  CWorldArmy* a = Army(m_home, 500, 27, 800);
  // Some draws approach at once (one in twenty); the others take the point.
  std::vector<bool> taken;
  auto decide = [&](CPoint2i from, int seed) {
    for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, seed);
    a->SetLocation(from);
    a->m_ptTarget = a->m_ptGoal = a->m_ptLocation;
    EXPECT_TRUE(a->ConsiderEngagement(m_small.m_campaign.m_castleList, 900, false, true)) << seed;
    EXPECT_EQ(a->m_nTargetCastleID, m_enemy->m_nID);
    if (a->m_ptTarget != standing) {
      EXPECT_EQ(a->m_ptTarget, m_enemy->m_ptPosition) << seed;
    }
    return a->m_ptTarget == standing;
  };
  for (int seed = 1; seed <= 12; ++seed) taken.push_back(decide(map.CellCentre(CPoint2i(27, 5)), seed));
  EXPECT_GT(std::count(taken.begin(), taken.end(), true), 6);
  EXPECT_FALSE(a->m_bFortified);
  for (int seed = 1; seed <= 12; ++seed) EXPECT_EQ(decide(standing, seed), taken[seed - 1]) << seed;
}

TEST_F(WorldArmyDecisionsTest, DefendsItsThreatenedCastle) {
  War();
  CWorldArmy* a = Army(m_home, 500, 6, 100);
  // An enemy army far stronger than the castle's side stands beside it.
  CWorldArmy* e = Army(m_enemy, 501, 4, 5000, 90);
  (void)e;
  Personality(a->GetCommander(), 100, 100, 0);
  // Draw 1..5 against aggression x 100 / ratio: a tiny ratio always calls the army home.
  EXPECT_TRUE(a->ConsiderDefendingCastle(m_home, 2, 1.0));
  EXPECT_EQ(a->m_ptTarget, m_home->m_ptPosition);
  EXPECT_EQ(a->m_nTargetCastleID, m_home->m_nID);
  // An ally's castle is relieved by going there.
  CNation* ally = m_small.AddNation(3);
  CCastle* allied = AddCapital(30, ally, 8, 103);
  m_a->m_setMilitaryTreaties.Insert(3);
  ally->m_setMilitaryTreaties.Insert(1);
  ally->m_setAtWar.Insert(2);
  m_b->m_setAtWar.Insert(3);
  CWorldArmy* b = Army(m_home, 502, 9, 100);
  Personality(b->GetCommander(), 100, 100, 0);
  e->m_ptLocation = CPoint2i(9 * 42 + 21, 5 * 28 + 14);
  CCastleList only;
  only.Add(allied);
  EXPECT_TRUE(b->ConsiderDefendingAllies(only, 2, 0.85));
  EXPECT_EQ(b->m_nTargetCastleID, allied->m_nID);
  EXPECT_GE(b->m_nOrderTurns, 3);
  EXPECT_LE(b->m_nOrderTurns, 5);
  only.Clear(false);
}

// An order's turn count is the campaign's running draw: given again and again, an order comes
// with every count of its range, never with one count frozen.
TEST_F(WorldArmyDecisionsTest, RepeatedOrdersDrawEveryTurnCountOfTheirRange) {
  CWorldArmy* a = Army(m_home, 500, 6, 100);
  CTerritory land;
  land.m_ptLocation = CPoint2i(12 * 42 + 21, 5 * 28 + 14);
  const struct {
    const char* pszOrder;
    std::function<bool()> give;
    int nLo, nHi;
  } orders[] = {
      {"go to a castle", [&] { return a->GoToCastle(m_enemy); }, 3, 5},
      {"return home", [&] { return a->ReturnHome(); }, 0, 4},
      {"move to a territory", [&] { return a->MoveToTerritory(&land); }, 0, 4},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.pszOrder);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      ASSERT_TRUE(o.give());
      ASSERT_GE(a->m_nOrderTurns, o.nLo);
      ASSERT_LE(a->m_nOrderTurns, o.nHi);
      seen.insert(a->m_nOrderTurns);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(o.nHi - o.nLo + 1));
  }
}

TEST_F(WorldArmyDecisionsTest, QuellsUnrestInAnOwnCastleNobodyHelps) {
  CCastle* restless = m_small.AddCastle(11, m_a);
  restless->m_pCampaignData = &m_small.m_campaign;
  restless->m_ptPosition = CPoint2i(10 * 42 + 21, 5 * 28 + 14);
  restless->m_bRevolt = true;
  CWorldArmy* a = Army(m_home, 500, 6, 100);
  EXPECT_FALSE(a->GoToUnrest(2));
  EXPECT_TRUE(a->GoToUnrest(900));
  EXPECT_EQ(a->m_nTargetCastleID, restless->m_nID);
  // With an army aiming at it the castle is no longer a goal.
  CWorldArmy* b = Army(m_home, 501, 6, 100);
  EXPECT_FALSE(b->GoToUnrest(900));
}

TEST_F(WorldArmyDecisionsTest, RetreatsToASafeInnerCastleWithSupplies) {
  War();
  CCastle* inner = m_small.AddCastle(12, m_a);
  inner->m_pCampaignData = &m_small.m_campaign;
  inner->m_ptPosition = CPoint2i(7 * 42 + 21, 5 * 28 + 14);
  inner->m_dwFlags = 2;
  inner->m_resource.m_nSupplies = 600;
  inner->m_resource.m_nHeavyInfantry = 3000;
  m_home->m_resource.m_nSupplies = 900;  // not an inner castle
  CWorldArmy* a = Army(m_home, 500, 9, 100);
  EXPECT_TRUE(a->RetreatToSafeCastle(3));
  EXPECT_EQ(a->m_ptTarget, inner->m_ptPosition);
  // No castle within reach: nothing.
  CWorldArmy* b = Army(m_home, 501, 20, 100);
  EXPECT_FALSE(b->RetreatToSafeCastle(0));
}

TEST_F(WorldArmyDecisionsTest, NearestArmyOfTheRelationFirstOfEquals) {
  War();
  CWorldArmy* a = Army(m_home, 500, 10, 100);
  CWorldArmy* e1 = Army(m_enemy, 501, 12, 100);
  CWorldArmy* e2 = Army(m_enemy, 502, 8, 100);
  CWorldArmy* own = Army(m_home, 503, 11, 100);
  const CWorldArmyList& all = m_small.m_campaign.m_worldArmyList;
  EXPECT_EQ(all.FindNearestTo(*a, 1, -1), e1);
  EXPECT_EQ(all.FindNearestTo(*a, 32, -1), own);
  EXPECT_EQ(all.FindNearestTo(*a, 16, -1), nullptr);
  e1->m_nType = WORLD_ARMY_TYPE_FLEET;
  EXPECT_EQ(all.FindNearestTo(*a, 1, WORLD_ARMY_TYPE_LAND), e2);
}

}  // namespace
