// The castle's turn: unrest and revolts, the problem word, reinforcement of armies from the
// castle's stock, the armies around the castle; and the castle list's totals, averages, actions
// and turn.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// The next draws of stream 0 from the seed, without disturbing a run that reseeds afterwards.
std::vector<int> PeekDraws(uint32_t dwSeed, const std::vector<std::pair<int, int>>& ranges) {
  SeedRandomStream(0, dwSeed);
  std::vector<int> out;
  for (auto [lo, hi] : ranges) out.push_back(RandomInt(lo, hi, 0, __FILE__, __LINE__));
  SeedRandomStream(0, dwSeed);
  return out;
}

class CastleTurnTest : public ::testing::Test {
 protected:
  CastleTurnTest() {
    m_nation = m_small.AddNation(1);
    m_castle = m_small.AddCastle(3, nullptr);
    m_castle->m_pCampaignData = &m_small.m_campaign;
    m_castle->m_resource.m_nPopulation = 100000;
    m_castle->m_nPublicOrder = 100;
  }
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
};

TEST_F(CastleTurnTest, LowOrderRaisesUnrestHalvedByTheFlag) {
  struct Case {
    uint32_t dwFlags;
    int nExpected;  // 15 (or 8) from order 0, then 5 % decay rounded
  } cases[] = {{0, 14}, {0x80000, 8}};
  for (const Case& c : cases) {
    m_castle->m_nPublicOrder = 0;
    m_castle->m_nUnrest = 0;
    m_castle->m_dwFlags = c.dwFlags;
    m_castle->UpdateUnrest();
    EXPECT_EQ(m_castle->m_nUnrest, c.nExpected) << c.dwFlags;
    EXPECT_FALSE(m_castle->m_bRevolt);
  }
}

TEST_F(CastleTurnTest, GarrisonAndNeighboursInTheUnrestModel) {
  // Neighbours of the owner within reach add a fifth of their population-weighted unrest.
  m_castle->m_pNation = m_nation;
  m_nation->m_castleList.Add(m_castle);
  CCastle* other = m_small.AddCastle(4, m_nation);
  other->m_pCampaignData = &m_small.m_campaign;
  other->m_ptPosition = m_castle->m_ptPosition;
  other->m_resource.m_nPopulation = 100000;
  other->m_nUnrest = 60;
  m_castle->m_nUnrest = 0;
  m_castle->UpdateUnrest();
  EXPECT_EQ(m_castle->m_nUnrest, 6);  // average 30 / 5 = 6, decay 5.7 -> 6
  // A garrison of 400 soldiers holds down 400 x 0.25 x 2.25 x 5 = 1125 restless people.
  m_castle->m_resource.m_nPopulation = 10000;
  m_castle->m_resource.m_nLightInfantry = 400;
  m_castle->m_nUnrest = 40;
  other->m_nUnrest = 0;
  m_castle->UpdateUnrest();
  // 40 -> 38; 3800 - 1125 = 2675 -> 26
  EXPECT_EQ(m_castle->m_nUnrest, 26);
}

TEST_F(CastleTurnTest, RevoltCostsPopularityAndEndsBelowThirty) {
  m_castle->m_pNation = m_nation;
  CPerson* ruler = m_small.AddPerson(10, m_castle, PERSON_JOB_RULER);
  CPerson* governor = m_small.AddPerson(11, m_castle, PERSON_JOB_GOVERNOR);
  m_castle->m_pGovernor = governor;
  const int nRuler = ruler->m_nPopularity;
  const int nGovernor = governor->m_nPopularity;
  // During a revolt order adds nothing: 60 in a castle of 1000 people becomes 57.
  m_castle->m_resource.m_nPopulation = 1000;
  m_castle->m_nPublicOrder = 0;
  m_castle->m_nUnrest = 60;
  m_castle->m_bRevolt = true;
  m_castle->UpdateUnrest();
  EXPECT_EQ(m_castle->m_nUnrest, 57);
  EXPECT_TRUE(m_castle->m_bRevolt);
  EXPECT_EQ(ruler->m_nPopularity, nRuler - 3);
  EXPECT_EQ(governor->m_nPopularity, nGovernor - 1);

  // Unrest 21 decays to 20: a draw above 20 ends the revolt and halves it to 10.
  int nEnded = 0, nGoingOn = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    const std::vector<int> d = PeekDraws(seed, {{1, 21}, {1, 50}});
    m_castle->m_resource.m_nPopulation = 100000;
    m_castle->m_nUnrest = 21;
    m_castle->m_bRevolt = true;
    m_castle->UpdateUnrest();
    if (d[1] > 20) {
      ++nEnded;
      EXPECT_FALSE(m_castle->m_bRevolt) << seed;
      EXPECT_EQ(m_castle->m_nUnrest, 10) << seed;
    } else {
      ++nGoingOn;
      EXPECT_TRUE(m_castle->m_bRevolt) << seed;
      EXPECT_EQ(m_castle->m_nUnrest, 20) << seed;
    }
  }
  EXPECT_GT(nEnded, 0);
  EXPECT_GT(nGoingOn, 0);
}

TEST_F(CastleTurnTest, RevoltStartsWithTheSquareOfUnrest) {
  // Unrest 60 decays to 57 before the roll: a revolt starts when the draw is at most 57².
  int nStarted = 0, nCalm = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    const int v = PeekDraws(seed, {{0, 20000}})[0];
    m_castle->m_nUnrest = 60;
    m_castle->m_bRevolt = false;
    m_castle->UpdateUnrest();
    EXPECT_EQ(m_castle->m_bRevolt, v <= 57 * 57) << seed;
    (m_castle->m_bRevolt ? nStarted : nCalm)++;
  }
  EXPECT_GT(nStarted, 0);
  EXPECT_GT(nCalm, 0);
}

TEST_F(CastleTurnTest, UnrestWithoutPopulationOwnerOrGovernorIsSafe) {
  m_castle->m_resource.m_nPopulation = 0;
  m_castle->m_nPublicOrder = 0;
  m_castle->m_nUnrest = 90;
  m_castle->m_bRevolt = true;
  m_castle->UpdateUnrest();
  EXPECT_EQ(m_castle->m_nUnrest, 0);
  EXPECT_FALSE(m_castle->IsRevoltLikely());
  // The screen's setting block: a range of 45 x 2; unrest 61 with no army near is likely.
  int32_t settings[4] = {0, 0, 0, 2};
  m_castle->m_pReservedPointer = settings;
  m_castle->m_nUnrest = 61;
  EXPECT_FALSE(m_castle->IsRevoltLikely());  // still no owner
  m_castle->m_pNation = m_nation;
  EXPECT_TRUE(m_castle->IsRevoltLikely());
  m_castle->m_nUnrest = 60;
  EXPECT_FALSE(m_castle->IsRevoltLikely());
}

TEST_F(CastleTurnTest, ProblemFlags) {
  EXPECT_EQ(m_castle->GetProblemFlags(nullptr, 0xFFFF'FFFFu), 0xFFFF'FFFFu);
  CPerson* p = m_small.AddPerson(10, m_castle);
  m_castle->m_nPublicOrder = 40;
  m_castle->m_dTaxContentment = 0.9;
  m_castle->m_dOrderSafety = 0.7;
  m_castle->m_dOrderFaith = 0.2;
  m_castle->m_resource.m_nSupplies = 1000000;
  const uint32_t w = m_castle->GetProblemFlags(p, 0x1 | 0x400);
  EXPECT_EQ(w & 0x1, 0x1u);  // other bits are kept
  EXPECT_EQ(w & 0x200, 0x200u);
  EXPECT_EQ(w & 0x400, 0u);  // cleared: safety is fine
  EXPECT_EQ(w & 0x800, 0x800u);
  EXPECT_EQ(w & 0x10, 0u);
  m_castle->m_nPublicOrder = 50;
  EXPECT_EQ(m_castle->GetProblemFlags(p, 0) & 0xE00, 0u);
}

TEST_F(CastleTurnTest, ReinforceArmySharesTheStock) {
  CWorldArmy* army = m_small.AddArmy(m_castle, 100, 0, 2);
  army->m_nSupplies = 10;
  for (int i = 1; i < 10; ++i) {
    CPerson* g = m_small.AddPerson(100 + i, m_castle);
    g->m_nTroopType = 2;
    g->m_nTroopCount = 0;
    army->m_listPersons.AddTail(g);
  }
  // A stock of 5 among ten cavalry generals: the first five get one each.
  m_castle->m_resource.m_nCavalry = 5;
  m_castle->ReinforceArmy(army, 25, false, nullptr);
  std::vector<int> counts;
  for (const CPerson* g : army->m_listPersons.m_lstPersons) counts.push_back(g->m_nTroopCount);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m_castle->m_resource.m_nCavalry, 0);
  // With plenty of stock 25 % of the cap (40) is the most a turn gives; a full one stops at 40.
  army->m_listPersons.GetFirst()->m_nTroopCount = 35;
  m_castle->m_resource.m_nCavalry = 1000;
  m_castle->ReinforceArmy(army, 25, false, nullptr);
  counts.clear();
  for (const CPerson* g : army->m_listPersons.m_lstPersons) counts.push_back(g->m_nTroopCount);
  EXPECT_EQ(counts, (std::vector<int>{40, 11, 11, 11, 11, 10, 10, 10, 10, 10}));
  EXPECT_EQ(m_castle->m_resource.m_nCavalry, 1000 - 5 - 40 - 50);
  // No supplies: nobody gets anything.
  army->m_nSupplies = 0;
  m_castle->ReinforceArmy(army, 25, false, nullptr);
  EXPECT_EQ(m_castle->m_resource.m_nCavalry, 905);
}

TEST_F(CastleTurnTest, HostileArmyFlagAndNearbyArmies) {
  m_castle->m_pNation = m_nation;
  CNation* enemy = m_small.AddNation(2);
  m_nation->m_setAtWar.Insert(2);
  enemy->m_setAtWar.Insert(1);
  CCastle* theirs = m_small.AddCastle(4, enemy);
  theirs->m_pCampaignData = &m_small.m_campaign;
  theirs->m_ptPosition = CPoint2i(5000, 5000);
  CWorldArmy* a = m_small.AddArmy(theirs, 50, 10);
  a->SetLocation(m_castle->m_ptPosition);
  CWorldArmy* own = m_small.AddArmy(m_castle, 60, 10);
  own->SetLocation(m_castle->m_ptPosition);
  own->m_ptTarget = m_castle->m_ptPosition;
  EXPECT_TRUE(m_castle->UpdateHostileArmyFlag());
  EXPECT_EQ(m_castle->m_dwFlags2, 8u);
  EXPECT_EQ(m_castle->ScanNearbyArmies(2), 2);
  EXPECT_TRUE(m_castle->m_listNearbyArmiesA.Contains(a));
  EXPECT_TRUE(m_castle->m_listNearbyArmiesB.Contains(own));
  a->SetLocation(CPoint2i(4000, 4000));
  EXPECT_FALSE(m_castle->UpdateHostileArmyFlag());
  EXPECT_EQ(m_castle->m_dwFlags2, 0u);
}

class CastleListTurnTest : public ::testing::Test {
 protected:
  CastleListTurnTest() {
    m_nation = m_small.AddNation(1);
    for (int32_t id : {3, 4, 38}) {
      CCastle* c = m_small.AddCastle(id, m_nation);
      c->m_pCampaignData = &m_small.m_campaign;
      m_castles.push_back(c);
    }
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  std::vector<CCastle*> m_castles;  // 38 is Brask's special castle
};

TEST_F(CastleListTurnTest, TotalsAndAveragesPassSpecialCastlesOver) {
  CCastleList& list = m_small.m_campaign.m_castleList;
  const int pop[] = {1000, 3000, 50000};
  const int order[] = {20, 60, 0};
  const int unrest[] = {10, 30, 100};
  for (int i = 0; i < 3; ++i) {
    m_castles[i]->m_resource.m_nPopulation = pop[i];
    m_castles[i]->m_nPublicOrder = order[i];
    m_castles[i]->m_nUnrest = unrest[i];
  }
  EXPECT_EQ(list.GetTotalPopulation(-1), 4000);
  EXPECT_EQ(list.GetTotalPopulation(1), 4000);
  EXPECT_EQ(list.GetTotalPopulation(7), 0);
  EXPECT_DOUBLE_EQ(list.GetAveragePublicOrder(-1), 50.0);
  EXPECT_EQ(list.GetAverageUnrest(-1), 25);
  EXPECT_EQ(list.GetAverageUnrest(7), 0);
  // No population at all: the averages are 0, not a division by zero.
  for (CCastle* c : m_castles) c->m_resource.m_nPopulation = 0;
  EXPECT_EQ(list.GetAveragePublicOrder(-1), 0.0);
  EXPECT_EQ(list.GetGoldIncomePerPopulation(-1), 0.0);
  EXPECT_EQ(list.GetAverageSupplyRate(-1), 0.0);
  EXPECT_EQ(list.GetAverageUnrest(-1), 0);
}

TEST_F(CastleListTurnTest, ReducePublicOrder) {
  CCastleList& list = m_small.m_campaign.m_castleList;
  m_castles[0]->m_nPublicOrder = 20;
  m_castles[1]->m_nPublicOrder = 140;
  m_castles[2]->m_nPublicOrder = 20;
  list.ReducePublicOrder(30);
  EXPECT_EQ(m_castles[0]->m_nPublicOrder, 0);
  EXPECT_EQ(m_castles[1]->m_nPublicOrder, 100);
  EXPECT_EQ(m_castles[2]->m_nPublicOrder, 20);  // special
}

TEST_F(CastleListTurnTest, SuspendedCastlesWaitTheirTurns) {
  CCastleList& list = m_small.m_campaign.m_castleList;
  m_castles[0]->m_nSuspendedTurns = 2;
  m_castles[2]->m_nSuspendedTurns = 2;
  // A castle that takes its turn produces troops into free room.
  for (CCastle* c : m_castles) {
    c->m_resource.m_nPopulation = 10000;
    c->m_resource.m_dLightInfantryRate = 0.01;
    c->m_resource.m_nLightInfantryCapacity = 100000;
  }
  const int nBefore = m_castles[0]->m_resource.m_nLightInfantry;
  list.ProcessTurn(-1, 1.0);
  list.ProcessTurn(-1, 1.0);
  EXPECT_EQ(m_castles[0]->m_nSuspendedTurns, 0);
  EXPECT_EQ(m_castles[0]->m_resource.m_nLightInfantry, nBefore);
  EXPECT_EQ(m_castles[2]->m_nSuspendedTurns, 2);  // special castles never take part
  list.ProcessTurn(-1, 1.0);
  EXPECT_GT(m_castles[0]->m_resource.m_nLightInfantry, nBefore);
  EXPECT_GT(m_castles[1]->m_resource.m_nLightInfantry, 0);
}

TEST_F(CastleListTurnTest, UnrestRunsOutsideTheEconomyVariants) {
  for (EGameVariant v : kAllVariants) {
    SetVariantFlag(v);
    m_castles[0]->m_nPublicOrder = 0;
    m_castles[0]->m_nUnrest = 0;
    m_castles[0]->m_resource.m_nPopulation = 100000;
    m_small.m_campaign.m_castleList.ProcessTurn(1, 1.0);
    const bool bUnrestModel = v == EGameVariant::Irda || v == EGameVariant::Ulvo;
    EXPECT_EQ(m_castles[0]->m_nUnrest > 0, bUnrestModel) << VariantName(v);
  }
}

}  // namespace
