/*
 * Checks the figures a nation derives from its castles, persons and armies: ratings, levy, policy
 * shares, gold demand, visitor chance and a governor's answer. Each test builds its own small
 * campaign, writes the input fields directly and compares the nation's result with numbers worked
 * out by hand. Steps within a test build on each other, since later checks reuse castles and
 * values that earlier ones changed. Where a result is drawn at random, the inputs are chosen so
 * that no draw can alter it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"

namespace {

TEST(NationRatingsTest, EconomyAndMilitaryRatingsStayOnTheirScale) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pA = c.AddCastle(3, pNation);
  CCastle* pB = c.AddCastle(4, pNation);
  pA->m_resource.m_nPopulation = 3000;
  pA->m_nGoldIncome = 300;  // 0.1 a head
  pB->m_resource.m_nPopulation = 1000;
  pB->m_nGoldIncome = 20;   // 0.02 a head
  {
    ScopedGameFlags flags(GAMEFLAG_ULVO);
    // (3000 x 0.1 + 1000 x 0.02) / 4000 = 0.08.
    EXPECT_NEAR(pNation->GetEconomyRating(), (0.08 - 0.001) / 0.139, 1e-12);
    // The mean becomes (3000 + 20) / 4000 = 0.755 and is cut to the top of the range.
    pA->m_nGoldIncome = 3000;  // far above 0.14 a head
    EXPECT_DOUBLE_EQ(pNation->GetEconomyRating(), 1.0);
    pA->m_resource.m_nPopulation = pB->m_resource.m_nPopulation = 0;
    EXPECT_EQ(pNation->GetEconomyRating(), 0.0);  // no people: the lowest value, no division
  }
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK);
    // Brask rates the summed supply value on 1..50000.
    const double x = std::clamp(static_cast<double>(pNation->m_castleList.GetTotalSupplyValue()), 1.0, 50000.0);
    EXPECT_DOUBLE_EQ(pNation->GetEconomyRating(), (x - 1.0) / 49999.0);
    // Without castles the supply is raised to the lower bound 1, which maps to exactly 0.
    CNation* pEmpty = c.AddNation(9);
    EXPECT_EQ(pEmpty->GetEconomyRating(), 0.0);
    // Under Brask, nation 24 is answered with -1, outside the 0..1 scale, so a caller has to tell
    // it apart from a low rating.
    CNation* pSpecial = c.AddNation(24);
    EXPECT_EQ(pSpecial->GetMilitaryRating(), -1.0);
    EXPECT_EQ(pSpecial->GetPublicOrderRating(), -1.0);
  }
  struct Case {
    int nFigure;
    double dRating;
  } cases[] = {{0, 0.0}, {1, 0.0}, {50000, 49999.0 / 99999.0}, {100000, 1.0}, {5000000, 1.0}};
  // The figure is clamped to 1..100000 before scaling, which is why 0 and 1 rate alike.
  for (const Case& k : cases) {
    pNation->m_intelligence.m_aanFigures[0][5] = k.nFigure;
    EXPECT_DOUBLE_EQ(pNation->GetMilitaryRating(), k.dRating) << k.nFigure;
  }
}

TEST(NationRatingsTest, LevySharesAndTheDominantShare) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pA = c.AddCastle(3, pNation);
  CCastle* pB = c.AddCastle(4, pNation);
  pA->m_resource.m_nPopulation = 1000;
  pA->m_nGoldIncome = 100;
  pA->m_dLocalTax = 0.3;
  pB->m_resource.m_nPopulation = 3000;
  pB->m_nGoldIncome = 30;
  pB->m_dLocalTax = 0.95;
  // A castle's own tax comes first: the nation takes its rate of b, but at most what the castle
  // has not kept.
  pNation->m_dLevyRate = 0.5;
  // A: b = 100 x 2 = 200, kept 60, levy min(100, 140) = 100.
  // B: b = 60, kept floor(57) = 57, levy min(30, 3) = 3.
  EXPECT_EQ(pNation->GetLevyTotal(0, 2.0), 103);
  EXPECT_EQ(pNation->GetLevyTotal(0, 0.0), 0);

  // Weighted by 1000 and 3000 people, all four shares come to 0.25, which sets up the tie below.
  const double a[4] = {0.1, 0.4, 0.4, 0.1};
  const double b[4] = {0.3, 0.2, 0.2, 0.3};
  for (int i = 0; i < 4; ++i) {
    pA->m_adPolicyWeight[i] = a[i];
    pB->m_adPolicyWeight[i] = b[i];
  }
  EXPECT_DOUBLE_EQ(pNation->GetCastleShareAverage(0), (0.1 * 1000 + 0.3 * 3000) / 4000);
  EXPECT_DOUBLE_EQ(pNation->GetCastleShareAverage(1), (0.4 * 1000 + 0.2 * 3000) / 4000);
  EXPECT_EQ(pNation->GetCastleShareAverage(4), -1.0);
  EXPECT_EQ(pNation->GetCastleShareAverage(-1), -1.0);
  EXPECT_EQ(pNation->GetDominantShareIndex(), 0);  // 0.25 against 0.25 and 0.25: the first
  // Share 2 rises to (500 + 600) / 4000 = 0.275.
  pA->m_adPolicyWeight[2] = 0.5;
  EXPECT_EQ(pNation->GetDominantShareIndex(), 2);  // only strictly larger moves on
  // Index 3 keeps its weights and still averages 0.25, yet the answer is -1: only the first three
  // shares compete, and a share of 0 cannot win.
  for (int i = 0; i < 3; ++i) pA->m_adPolicyWeight[i] = pB->m_adPolicyWeight[i] = 0.0;
  EXPECT_EQ(pNation->GetDominantShareIndex(), -1);

  CCastleList list;
  pB->m_adPolicyWeight[3] = 0.3;
  // The threshold is inclusive: B's 0.3 qualifies, A's 0.1 does not.
  pNation->CollectCastlesByShare(list, 3, 0.3);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.m_lstCastles.front(), pB);
  // An index outside the four shares adds nothing, even at threshold 0, and leaves the list's
  // contents in place.
  pNation->CollectCastlesByShare(list, 7, 0.0);
  EXPECT_EQ(list.GetCount(), 1);
}

// The demand is half the other's treasury times own strength / (own + other strength), never below
// 3000.
TEST(NationRatingsTest, GoldDemandAndVisitorChance) {
  SmallCampaign c;
  CNation* pOwn = c.AddNation(2);
  CNation* pOther = c.AddNation(4);
  EXPECT_EQ(pOwn->GetGoldDemandOn(pOther), 3000);  // no capital
  CCastle* pCapital = c.AddCastle(5, pOther);
  pCapital->m_pCampaignData = &c.m_campaign;
  pOther->m_nCapitalID = 5;
  pOther->m_nTreasury = 40000;
  pOwn->m_intelligence.m_aanFigures[4][5] = 300;
  pOther->m_intelligence.m_aanFigures[4][5] = 100;
  EXPECT_EQ(pOwn->GetGoldDemandOn(pOther), 15000);  // 40000 x 0.5 x 0.75
  pOwn->m_intelligence.m_aanFigures[4][5] = 10;
  EXPECT_EQ(pOwn->GetGoldDemandOn(pOther), 3000);  // 1818: raised to the least demand
  // The strength ratio would be 0 / 0 here; it counts as one half, so 40000 x 0.5 x 0.5.
  pOwn->m_intelligence.m_aanFigures[4][5] = pOther->m_intelligence.m_aanFigures[4][5] = 0;
  EXPECT_EQ(pOwn->GetGoldDemandOn(pOther), 10000);  // no strength on either side: even

  ScopedGameFlags flags(GAMEFLAG_BRASK);
  EXPECT_EQ(pOther->GetVisitorChance(0, 0), 250);
  EXPECT_EQ(pOther->GetVisitorChance(0x2000, 0), 250);
  // Six finished blocks would add 6 x 100 to the base of 250, but the chance stops at 500. They
  // count for 0x2000 and not for 0x1000.
  for (int i = 0; i < 6; ++i) {
    CCastle::SBlockOrder order;
    order.nFacilityType = 10;
    order.nSlot = i;
    CTerritory* pBlock = pCapital->StartBlock(order);
    ASSERT_NE(pBlock, nullptr);
    pBlock->m_nValueH = 100;  // finished
  }
  EXPECT_EQ(pOther->GetVisitorChance(0x2000, 0), 500);  // not 850
  EXPECT_EQ(pOther->GetVisitorChance(0x1000, 0), 250);
}

// The answer is 1 when a draw of 1..100 is strictly below a, otherwise 2. Values of a above 100 or
// at 1 therefore settle it without luck.
TEST(NationRatingsTest, GovernorAnswerFollowsTemperamentAndAmbition) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CCastle* pCastle = c.AddCastle(3, pNation);
  SeedRandomStream(0, 7);
  EXPECT_EQ(pNation->RollGovernorAnswer(pCastle), 2);  // no governor: a = 0
  EXPECT_EQ(pNation->RollGovernorAnswer(nullptr), 2);
  CPerson* pGovernor = c.AddPerson(10, pCastle, PERSON_JOB_GOVERNOR);
  pCastle->m_pGovernor = pGovernor;
  pGovernor->m_nPoliticalSkill = pGovernor->m_nCombatSkill = pGovernor->m_nIntelligence = 10;
  pGovernor->m_nLeadership = 10;
  pGovernor->m_nIntegrity = 1;
  pGovernor->m_nAmbition = 99;  // a = 99 + 19 = 118: every draw is below
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pNation->RollGovernorAnswer(pCastle), 1);
  pGovernor->m_nIntegrity = 99;
  pGovernor->m_nAmbition = 1;  // a = 1: no draw of 1..100 is below
  for (int i = 0; i < 20; ++i) EXPECT_EQ(pNation->RollGovernorAnswer(pCastle), 2);
}

// The value is cut to a whole number and held within 1..99, and it reaches only living persons of
// the nation's own castles.
TEST(NationRatingsTest, PersonsValueAndArmies) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  CNation* pOther = c.AddNation(4);
  CCastle* pCastle = c.AddCastle(3, pNation);
  CCastle* pFar = c.AddCastle(5, pOther);
  pCastle->m_ptPosition = CPoint2i(1000, 1000);
  pFar->m_ptPosition = CPoint2i(5000, 5000);
  CPerson* pA = c.AddPerson(10, pCastle);
  CPerson* pDead = c.AddPerson(11, pCastle);
  pDead->m_bAlive = false;
  CPerson* pForeign = c.AddPerson(12, pFar);
  const int nBefore = pForeign->m_nSpareValueF;
  struct Case {
    double dValue;
    int nStored;
  } cases[] = {{150.0, 99}, {0.5, 1}, {42.9, 42}, {-3.0, 1}};
  for (const Case& k : cases) {
    pNation->SetAllPersonsValue(k.dValue);
    EXPECT_EQ(pA->m_nSpareValueF, k.nStored) << k.dValue;
  }
  EXPECT_EQ(pDead->m_nSpareValueF, nBefore);
  EXPECT_EQ(pForeign->m_nSpareValueF, nBefore);

  CWorldArmy* pOwnArmy = c.AddArmy(pCastle, 20, 30);
  c.AddArmy(pCastle, 21, 12);
  CWorldArmy* pEnemy = c.AddArmy(pFar, 22, 50);
  // On one line, the enemy stands 300 from the castle and 200 from the own army, so radii of 400,
  // 250 and 150 separate the cases.
  pOwnArmy->SetLocation(CPoint2i(1100, 1000));
  pEnemy->SetLocation(CPoint2i(1300, 1000));
  EXPECT_EQ(pNation->GetArmyTroopCount(), 42);
  EXPECT_EQ(pOther->GetArmyTroopCount(), 50);

  EXPECT_TRUE(pNation->IsArmyNear(pEnemy, 400, true, false, false));
  EXPECT_FALSE(pNation->IsArmyNear(pEnemy, 250, true, false, false));
  EXPECT_TRUE(pNation->IsArmyNear(pEnemy, 250, false, false, true));  // 200 from the own army
  EXPECT_FALSE(pNation->IsArmyNear(pEnemy, 150, true, true, true));
  EXPECT_FALSE(pNation->IsArmyNear(nullptr, 10000, true, true, true));
  EXPECT_FALSE(pNation->IsArmyOnOwnTerritory(pEnemy));  // no influence map loaded

  EXPECT_EQ(pNation->CountArmiesTargetingArmy(pEnemy), 0);
  // The target is stored as an army ID. Only the asking nation's armies are counted, so the
  // enemy's owner still gets 0.
  pOwnArmy->m_nTargetArmyID = pEnemy->m_nID;
  EXPECT_EQ(pNation->CountArmiesTargetingArmy(pEnemy), 1);
  EXPECT_EQ(pOther->CountArmiesTargetingArmy(pEnemy), 0);
}

}  // namespace
