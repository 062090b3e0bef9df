// The castle's supplies shared among its armies, the armies it sees around a point, a castle's
// sortie against an army, the castle found by move cost with the travel turns it gives, and the
// two small person and army helpers they use.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/BattleAutoResolve.h"
#include "support/ShellTestSupport.h"
#include "support/SmallCampaign.h"

namespace {

CPoint2i Cell(int x, int y) { return CPoint2i(x * 42, y * 28); }

// Irda. Nation 1 (castle 1 at cell (0, 0), castle 2 at (30, 0)) is at war with nation 2, whose
// capital is castle 3 at (0, 20); nation 4 (castle 4 at (60, 0)) is at peace with both.
class CastleArmySupportTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetVariant(EGameVariant::Irda);
    m_own = m_small.AddNation(1);
    m_sortie = m_small.AddNation(2);
    m_neutral = m_small.AddNation(4);
    m_own->m_setAtWar.Insert(2);
    m_sortie->m_setAtWar.Insert(1);
    m_sortie->m_nCapitalID = 3;
    m_home = Castle(1, m_own, 0, 0);
    m_second = Castle(2, m_own, 30, 0);
    m_fortress = Castle(3, m_sortie, 0, 20);
    m_other = Castle(4, m_neutral, 60, 0);
    SeedRandomStream(0, 12345);
  }
  CCastle* Castle(int32_t id, CNation* n, int x, int y) {
    CCastle* c = m_small.AddCastle(id, n);
    c->m_pCampaignData = &m_small.m_campaign;
    c->m_ptPosition = Cell(x, y);
    c->m_nCulture = 1;
    return c;
  }
  CWorldArmy* Army(CCastle* c, int32_t personID, int troops, int x, int y) {
    CWorldArmy* a = m_small.AddArmy(c, personID, troops);
    a->m_pCampaignData = &m_small.m_campaign;
    a->m_ptLocation = Cell(x, y);
    return a;
  }

  SmallCampaign m_small;
  CNation* m_own = nullptr;
  CNation* m_sortie = nullptr;
  CNation* m_neutral = nullptr;
  CCastle* m_home = nullptr;
  CCastle* m_second = nullptr;
  CCastle* m_fortress = nullptr;
  CCastle* m_other = nullptr;
};

TEST_F(CastleArmySupportTest, FindCastleByMoveCostAndTravelTurns) {
  CCastleList& list = m_small.m_campaign.m_castleList;
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(28, 0), INT_MAX), m_second);
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(2, 1), INT_MAX), m_home);
  // The limit is inclusive: castle 2 lies 2 cells (84) from (28, 0).
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(28, 0), 84), m_second);
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(28, 0), 83), nullptr);
  // A castle that blocks the search is passed over.
  m_second->m_bFlagS = true;
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(28, 0), INT_MAX), m_home);
  m_second->m_bFlagS = false;
  // Equal costs: the first castle of the list wins.
  EXPECT_EQ(list.FindCastleByMoveCost(Cell(15, 0), INT_MAX), m_home);
  CCastleList empty;
  EXPECT_EQ(empty.FindCastleByMoveCost(Cell(0, 0), INT_MAX), nullptr);

  // Turns from the castle nearest the start (castle 2) to the end point 45 cells from it:
  // 45 / 22.5 = 2, whichever castle asks.
  EXPECT_EQ(m_other->GetTravelTurnsBetween(Cell(29, 1), Cell(30, 45)), 2);
  EXPECT_EQ(m_home->GetTravelTurnsBetween(Cell(29, 1), Cell(30, 45)),
            m_home->GetTravelTurnsTo(m_second, Cell(30, 45)));
  // No castle of the campaign: no turns.
  CCastle lone(99);
  EXPECT_EQ(lone.GetTravelTurnsBetween(Cell(0, 0), Cell(50, 0)), 0);
}

TEST_F(CastleArmySupportTest, CollectArmiesInRangeByRelationCostAndStrength) {
  CWorldArmy* nearOwn = Army(m_home, 101, 100, 0, 5);
  CWorldArmy* farOwn = Army(m_home, 102, 100, 0, 47);      // 27 cells from the fortress
  CWorldArmy* edgeOwn = Army(m_second, 103, 400, 0, 46);   // 26 cells: 1092
  CWorldArmy* neutral = Army(m_other, 104, 100, 0, 21);
  CWorldArmy* stateless = Army(m_home, 105, 100, 1, 20);
  stateless->m_pBaseCastle = nullptr;

  CWorldArmyList out;
  m_fortress->CollectArmiesInRange(1, m_fortress->GetPosition(), out, -1, 1125);
  EXPECT_TRUE(out.Contains(nearOwn));
  EXPECT_TRUE(out.Contains(edgeOwn));
  EXPECT_FALSE(out.Contains(farOwn));
  EXPECT_FALSE(out.Contains(neutral));   // at peace with the fortress' nation
  EXPECT_TRUE(out.Contains(stateless));  // an army without nation always passes
  EXPECT_EQ(out.GetCount(), 3);

  // The strength limit keeps only the armies not stronger than it.
  const int nWeak = nearOwn->GetStrength(true, true);
  ASSERT_LT(nWeak, edgeOwn->GetStrength(true, true));
  CWorldArmyList weak;
  m_fortress->CollectArmiesInRange(1, m_fortress->GetPosition(), weak, nWeak, 1125);
  EXPECT_TRUE(weak.Contains(nearOwn));
  EXPECT_FALSE(weak.Contains(edgeOwn));

  // A castle outside the campaign sees nothing.
  CCastle lone(98);
  CWorldArmyList none;
  lone.CollectArmiesInRange(127, Cell(0, 0), none, -1, INT_MAX);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(CastleArmySupportTest, ShareSuppliesAmongArmiesByUse) {
  // No armies: nothing to share, and no division by zero.
  m_home->m_resource.m_nSupplies = 100000;
  m_home->ShareSuppliesAmongArmies();

  CCampaignData& c = m_small.m_campaign;
  ASSERT_TRUE(c.m_landPathMap.Init(64 * 42, 64 * 28, 42, 28, 2, 1, 36, nullptr, 0, 0));
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) c.m_landPathMap.SetCellCode(CPoint2i(x, y), 2);
  // Away from every castle, so that their supply use on the move counts.
  CWorldArmy* a = Army(m_home, 101, 100, 10, 10);
  CWorldArmy* b = Army(m_home, 102, 300, 10, 12);
  CWorldArmy* stranger = Army(m_second, 103, 100, 30, 0);
  stranger->m_listSupplyForecast.AddTail(77);
  for (CWorldArmy* p : {a, b}) {
    p->m_pPathMap = &c.m_landPathMap;
    p->m_listPath.AddTail(CPoint2i(2 * 42 + 21, 2 * 28 + 14));
    p->m_listPath.AddTail(CPoint2i(2 * 42 + 21, 3 * 28 + 14));
  }
  const double leg = c.m_landPathMap.GetMoveCost(CPoint2i(2, 2), CPoint2i(2, 3)) / 15.0 * 70.0;
  ASSERT_GT(leg, 0.0);
  const int64_t s = 100000, ua = a->GetSupplyUse(false), ub = b->GetSupplyUse(false);
  ASSERT_NE(ua, ub);
  const int64_t q = (s / 2) / 4;
  const double fa = static_cast<double>(q + ua * (s - q) / (ua + ub)) / (s + 1.0);
  const double fb = static_cast<double>(q + ub * (s - q) / (ua + ub)) / (s + 1.0);
  m_home->ShareSuppliesAmongArmies();
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(), RoundToInt(fa * s - leg));
  EXPECT_EQ(b->m_listSupplyForecast.GetFirst(), RoundToInt(fb * s - leg));
  // Another castle's army keeps its forecast; the stock is only read.
  EXPECT_EQ(stranger->m_listSupplyForecast.GetFirst(), 77);
  EXPECT_EQ(m_home->m_resource.m_nSupplies, 100000);
  // An empty (or overdrawn) stock gives nothing to carry.
  m_home->m_resource.m_nSupplies = -50;
  m_home->ShareSuppliesAmongArmies();
  EXPECT_EQ(a->m_listSupplyForecast.GetFirst(), 0);
}

TEST_F(CastleArmySupportTest, RemovePersonByIDAndOriginName) {
  CWorldArmy* a = Army(m_home, 101, 100, 0, 0);
  CPerson* second = m_small.AddPerson(102, m_home);
  a->AddPerson(second, false, false);
  EXPECT_TRUE(a->RemovePersonByID(555, true));  // not in the army: nothing changes
  EXPECT_EQ(a->m_listPersons.GetCount(), 2);
  EXPECT_TRUE(a->RemovePersonByID(101, true));  // the commander leaves, the other takes over
  EXPECT_EQ(a->m_nCommanderID, 102);
  EXPECT_EQ(a->m_listPersons.GetCount(), 1);
  const int nArmies = m_small.m_campaign.m_worldArmyList.GetCount();
  EXPECT_FALSE(a->RemovePersonByID(102, false));  // emptied, but kept when not asked
  EXPECT_EQ(m_small.m_campaign.m_worldArmyList.GetCount(), nArmies);
  EXPECT_EQ(second->m_nWorldArmyID, -1);

  CPerson p;
  p.SetOriginName("Harbour of Velm");
  EXPECT_STREQ(p.m_szFullName, "Harbour of Velm");
  const std::string strLong(400, 'x');
  p.SetOriginName(strLong.c_str());
  EXPECT_EQ(std::strlen(p.m_szFullName), sizeof p.m_szFullName - 1);
  p.SetOriginName(nullptr);
  EXPECT_STREQ(p.m_szFullName, "");
}

// What the sortie of the fortress against the army should come to, from the stream's present
// state (put back afterwards): castles 1 and 2 draw first (no chance), then the fortress (a
// chance of 10000 in 10000 unless it draws the top value); the resolver runs on the given sides.
struct SExpected {
  int nTroopsLeft = 0;
  double dRatioLeft = 0.0, dBattleRatio = 0.0, dCastleLeft = 0.0;
  bool bWon = false;
};
SExpected ExpectSortie(CWorldArmy& army, const CWorldArmyList& around, int nCastleStrength, double dArmyFactor,
                       double dCastleFactor) {
  const CRandStream saved = GetRandomStream(0);
  RandomInt(1, 10000, 0, __FILE__, __LINE__);
  RandomInt(1, 10000, 0, __FILE__, __LINE__);
  EXPECT_LT(RandomInt(1, 10000, 0, __FILE__, __LINE__), 10000);
  const int nArmyStrength = around.GetTotalStrength(true, false);
  SExpected e;
  int sa = 0, sc = 0;
  double inv = 0.0;
  GAME_ResolveBattleLosses(nArmyStrength, nCastleStrength, dArmyFactor, dCastleFactor, false, sa, sc, e.dBattleRatio,
                           inv, e.bWon);
  GetRandomStream(0) = saved;
  e.nTroopsLeft = static_cast<int>(int64_t{sa} * army.GetTroops(-1) / (nArmyStrength + 1));
  e.dRatioLeft = static_cast<double>(sa) / nArmyStrength;
  e.dCastleLeft = static_cast<double>(sc) / nCastleStrength;
  return e;
}

// Runs the sortie and compares what it gives with the expectation.
void CheckSortie(CWorldArmy& army, const SExpected& e) {
  int nTroops = -1;
  double dRatio = -1.0, dBattle = -1.0;
  bool bWon = !e.bWon;
  ASSERT_TRUE(army.ResolveSortie(nTroops, dRatio, dBattle, bWon));
  EXPECT_EQ(nTroops, e.nTroopsLeft);
  EXPECT_LE(nTroops, army.GetTroops(-1));
  EXPECT_DOUBLE_EQ(dRatio, e.dRatioLeft);
  EXPECT_DOUBLE_EQ(dBattle, e.dBattleRatio);
  EXPECT_EQ(bWon, e.bWon);
}

double CommanderFactor(const CWorldArmy& army) {
  return 0.25 + 0.75 * army.GetCommander()->GetLeadership(false, false) / 100.0;
}

TEST_F(CastleArmySupportTest, SortieFromTheFortress) {
  CWorldArmy* a = Army(m_home, 101, 2000, 0, 18);
  CWorldArmy* ally = Army(m_second, 102, 1000, 1, 18);  // joins the strength around the castle
  a->GetCommander()->m_nLeadership = 60;
  // The defence share alone weighs the sally; the faith shares do not.
  for (double& w : m_fortress->m_adPolicyWeight) w = 0.0;
  m_fortress->m_adPolicyWeight[1] = 1.0;
  m_fortress->m_adPhilosophyWeights[0] = 0.5;
  m_fortress->m_adPhilosophyWeights[1] = 0.0;
  m_fortress->m_adPhilosophyWeights[2] = 0.5;
  m_fortress->m_resource.m_nPopulation = 4000;
  CPerson* governor = m_small.AddPerson(301, m_fortress, PERSON_JOB_GOVERNOR);
  governor->m_nLeadership = 80;
  governor->m_nCombatSkill = 50;
  m_fortress->m_pGovernor = governor;

  CWorldArmyList around;
  around.Add(a);
  around.Add(ally);
  // The governor leads the sally on his leadership alone: his combat skill (50) scales nothing.
  const double dCastleFactor = 0.25 + 0.75 * governor->GetLeadership(false, false) / 100.0;
  ASSERT_DOUBLE_EQ(dCastleFactor, 0.85);
  const SExpected e = ExpectSortie(*a, around, 6000, CommanderFactor(*a), dCastleFactor);
  CheckSortie(*a, e);
  // The castle's defence share falls by a quarter of the share of its strength left.
  ASSERT_GT(e.dCastleLeft, 0.0);
  EXPECT_DOUBLE_EQ(m_fortress->GetDefenceShare(), 1.0 - 0.25 * e.dCastleLeft);
  EXPECT_DOUBLE_EQ(m_fortress->m_adPhilosophyWeights[1], 0.0);
  EXPECT_DOUBLE_EQ(m_fortress->m_adPhilosophyWeights[0], 0.5);
}

TEST_F(CastleArmySupportTest, SortieWithoutLeaderAwayFromTheCapital) {
  CWorldArmy* a = Army(m_home, 101, 500, 0, 19);
  m_sortie->m_nCapitalID = 7;  // the sortie nation's capital is elsewhere: a quarter of the strength
  for (double& w : m_fortress->m_adPolicyWeight) w = 0.0;
  m_fortress->m_adPolicyWeight[1] = 1.0;
  m_fortress->m_resource.m_nPopulation = 1000;
  CWorldArmyList around;
  around.Add(a);
  CheckSortie(*a, ExpectSortie(*a, around, 375, CommanderFactor(*a), 0.25));
}

TEST_F(CastleArmySupportTest, SortieLedByTheRulerWithoutGovernor) {
  CWorldArmy* a = Army(m_home, 101, 500, 0, 19);
  for (double& w : m_fortress->m_adPolicyWeight) w = 0.0;
  m_fortress->m_adPolicyWeight[1] = 1.0;
  m_fortress->m_resource.m_nPopulation = 1000;
  CPerson* ruler = m_small.AddPerson(302, m_fortress, PERSON_JOB_RULER);
  ruler->m_nLeadership = 40;
  ruler->m_nCombatSkill = 90;
  ASSERT_EQ(m_sortie->GetRuler(false), ruler);
  CWorldArmyList around;
  around.Add(a);
  // The ruler stands in for the missing governor, on his leadership: 0.25 + 0.75 x 0.4.
  CheckSortie(*a, ExpectSortie(*a, around, 1500, CommanderFactor(*a), 0.55));
}

TEST_F(CastleArmySupportTest, NoSortie) {
  for (double& w : m_fortress->m_adPolicyWeight) w = 0.0;
  m_fortress->m_adPolicyWeight[1] = 1.0;
  m_fortress->m_resource.m_nPopulation = 1000;
  CWorldArmy* a = Army(m_home, 101, 500, 0, 19);
  int nTroops = 123;
  double dRatio = 0.5, dBattle = 0.5;
  bool bWon = true;
  auto Sortie = [&] { return a->ResolveSortie(nTroops, dRatio, dBattle, bWon); };

  SetVariant(EGameVariant::Brask);
  EXPECT_FALSE(Sortie());
  SetVariant(EGameVariant::Irda);
  // A commander proof against sorties.
  a->GetCommander()->m_dwSpecialSkills = 0x4000000;
  EXPECT_FALSE(Sortie());
  a->GetCommander()->m_dwSpecialSkills = 0;
  // The sortie nation at peace with the army's.
  m_sortie->m_setAtWar.Erase(1);
  m_own->m_setAtWar.Erase(2);
  EXPECT_FALSE(Sortie());
  m_sortie->m_setAtWar.Insert(1);
  m_own->m_setAtWar.Insert(2);
  // No castle sallies: no defence share, or the army out of reach.
  m_fortress->m_adPolicyWeight[1] = 0.0;
  m_fortress->m_adPhilosophyWeights[1] = 1.0;
  EXPECT_FALSE(Sortie());
  m_fortress->m_adPolicyWeight[1] = 1.0;
  a->m_ptLocation = Cell(0, 60);
  EXPECT_FALSE(Sortie());
  EXPECT_EQ(nTroops, 123);
  EXPECT_DOUBLE_EQ(m_fortress->GetDefenceShare(), 1.0);
  // No sortie nation at all.
  a->m_ptLocation = Cell(0, 19);
  m_small.m_campaign.m_nationList.m_lstNations.remove(m_sortie);
  EXPECT_FALSE(Sortie());
  m_small.m_campaign.m_nationList.Add(m_sortie);
  EXPECT_TRUE(Sortie());
}

}  // namespace
