// The castle's goods and troops: capacities, production, supplies and gold, income, supply
// figures, garrison and defence, the best general and the troops given to generals.
#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "foundation/math/MathLib.h"
#include "nations/WorldArmy.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// The nation owns castle 1 as its capital and castle 2 as an ordinary one. Most checks run on
// castle 2, because a capital follows its own rules for production, income and supply need.
class CastleEconomyTest : public ::testing::Test {
 protected:
  // The nation's capital ID is tied to the castle ID passed to AddCastle, so changing either 1
  // alone would leave the nation without the capital these tests expect.
  CastleEconomyTest() {
    m_nation = m_small.AddNation(1);
    m_nation->m_nCapitalID = 1;
    m_capital = AddCastle(1);
    m_castle = AddCastle(2);
  }

  CCastle* AddCastle(int32_t nID) {
    CCastle* c = m_small.AddCastle(nID, m_nation);
    c->m_pCampaignData = &m_small.m_campaign;
    // A full first philosophy weight keeps gold income undiminished. GoldIncomeByVariant sets it
    // to 0 and then sees half the gain, so a different start value would shift the expected
    // figures.
    c->m_adPhilosophyWeights[0] = 1.0;
    return c;
  }
  // A building block of the castle of the facility type at the progress given.
  CTerritory* AddBlock(CCastle* c, int nType, int nProgress) {
    CTerritory* t = m_small.m_campaign.CreateTerritory(-1);
    t->m_dwKindFlags = 2;
    t->m_nValueA = nType;
    t->m_nValueH = nProgress;
    // The count is read before the push, so it equals the index the block is about to get: 0 for
    // the first block, 1 for the second.
    t->m_nValueI = c->m_listFacilities.GetCount();
    c->m_listFacilities.m_lstTerritories.push_back(t);
    return t;
  }
  // A world army of the castle with one general leading the troops given.
  CWorldArmy* AddArmy(CCastle* c, int nTroops, int nType = 0) {
    // The ID grows with the length of the campaign's army list, which keeps the IDs of successive
    // armies apart as long as no army is removed in between.
    return m_small.AddArmy(c, 29000 + m_small.m_campaign.m_worldArmyList.GetCount(), nTroops, nType);
  }

  // Members are built in order of declaration and destroyed in reverse, so the flags guard is set
  // up before the campaign and outlives it. Keep it first.
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_capital = nullptr;
  CCastle* m_castle = nullptr;
};

// Every capacity gets a different value, so a mix-up of kinds shows at once. The kinds run 0 heavy
// infantry, 1 light infantry, 2 cavalry, 3 archers, 4 riflemen, 5 supplies. The blocks stay the
// same for all rows, and just the variant and the nation's bits change.
TEST_F(CastleEconomyTest, CapacitiesByVariantAndFacilities) {
  CCastleResource& r = m_castle->m_resource;
  r.m_nHeavyInfantryCapacity = 100;
  r.m_nLightInfantryCapacity = 200;
  r.m_nCavalryCapacity = 300;
  r.m_nArchersCapacity = 400;
  r.m_nRiflemenCapacity = 500;
  r.m_nSuppliesCapacity = 1000;
  AddBlock(m_castle, 13, 100);
  AddBlock(m_castle, 13, 50);  // unfinished: no capacity
  AddBlock(m_castle, 1, 100);
  AddBlock(m_castle, 3, 100);
  AddBlock(m_castle, 19, 100);
  AddBlock(m_castle, 8, 100);
  struct SCase {
    EGameVariant v;
    uint32_t dwNationBits;
    int anPlain[6];
    int anFacilities[6];
  };
  // The finished blocks add 200 light infantry and 500 supplies in Irda and Pemra, but 400 and 200
  // in Brask. Riflemen have capacity in Brask alone. Nation bit 0x10 raises the plain Pemra
  // figures, for example supplies from 1000 to 2000, and the blocks then add the same 500 on top.
  const SCase kCases[] = {
      {EGameVariant::Irda, 0, {100, 200, 300, 400, 0, 1000}, {100, 400, 300, 400, 0, 1500}},
      {EGameVariant::Brask, 0, {100, 200, 300, 400, 500, 1000}, {100, 600, 300, 400, 500, 1200}},
      {EGameVariant::Pemra, 0, {100, 200, 300, 400, 0, 1000}, {100, 400, 300, 400, 0, 1500}},
      {EGameVariant::Pemra, 0x10, {200, 400, 400, 500, 0, 2000}, {200, 600, 400, 500, 0, 2500}},
  };
  for (const SCase& c : kCases) {
    SetVariantFlag(c.v);
    m_nation->m_dwVariantBits = c.dwNationBits;
    int nSumPlain = 0, nSumFacilities = 0;
    for (int k = 0; k <= 5; ++k) {
      EXPECT_EQ(m_castle->GetResourceCapacity(k, false), c.anPlain[k]) << VariantName(c.v) << " kind " << k;
      EXPECT_EQ(m_castle->GetResourceCapacity(k, true), c.anFacilities[k]) << VariantName(c.v) << " kind " << k;
      // Supplies, kind 5, stay out of the sums, since the totals checked below cover troops only.
      if (k < 5) nSumPlain += c.anPlain[k], nSumFacilities += c.anFacilities[k];
    }
    // Kind -2 asks for the sum of the five troop kinds. The first row gives 100 + 200 + 300 + 400
    // + 0 = 1000.
    EXPECT_EQ(m_castle->GetResourceCapacity(-2, false), nSumPlain);
    EXPECT_EQ(m_castle->GetTotalTroops(true), nSumFacilities);
    // Kind 6 lies past the last kind and yields 0 even with facilities counted.
    EXPECT_EQ(m_castle->GetResourceCapacity(6, true), 0);
  }
}

// AddResource returns the stock after the change, and the calls build on each other. From 500,
// taking 10000 stops at 0, adding 10000 stops at the capacity of 2000, and without the clamp the
// next 10000 lands on top of that as 12000.
TEST_F(CastleEconomyTest, AddingClampsIntoCapacity) {
  m_castle->m_resource.m_nSuppliesCapacity = 2000;
  m_castle->m_resource.m_nSupplies = 500;
  EXPECT_EQ(m_castle->AddResource(-10000, 5, true), 0);
  EXPECT_EQ(m_castle->AddResource(10000, 5, true), 2000);
  EXPECT_EQ(m_castle->AddResource(10000, 5, false), 12000);
  // Riflemen outside Brask have no room.
  SetVariantFlag(EGameVariant::Ulvo);
  m_castle->m_resource.m_nRiflemenCapacity = 50;
  EXPECT_EQ(m_castle->AddResource(30, 4, true), 0);
  SetVariantFlag(EGameVariant::Brask);
  EXPECT_EQ(m_castle->AddResource(80, 4, true), 50);
  // Kinds outside the table change nothing.
  EXPECT_EQ(m_castle->AddResource(10, 7, true), 0);
  EXPECT_EQ(m_castle->AddResource(10, -2, false), 0);
}

// The capital makes 200 itself and its three castles make 100 each. A share of 6 percent of those
// 300 gives 218, and Brask's 5 percent gives 215.
TEST_F(CastleEconomyTest, CapitalAddsAShareOfItsCastlesBaseProduction) {
  AddCastle(3);
  AddCastle(4);
  m_capital->m_resource.m_nPopulation = 200;
  for (CCastle* c : m_nation->m_castleList.m_lstCastles)
    if (c != m_capital) c->m_resource.m_nPopulation = 100;
  struct SCase {
    EGameVariant v;
    uint32_t dwFlags2;
    int nExpected;
  };
  // Only the hostile-army bit stops the share; the word's other bits do not.
  const SCase kCases[] = {{EGameVariant::Irda, 0, 218},
                          {EGameVariant::Pemra, 0, 218},
                          {EGameVariant::Brask, 0, 215},
                          {EGameVariant::Irda, CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE, 200},
                          {EGameVariant::Irda, 0x100, 218}};
  for (int k = 0; k <= 5; ++k)
    for (const SCase& c : kCases) {
      SetVariantFlag(c.v);
      for (CCastle* castle : m_nation->m_castleList.m_lstCastles) {
        CCastleResource& r = castle->m_resource;
        // All rates of both the capital and its castles go back to 0 first. Only kind k is then
        // set to 1.0, so production read from a wrong rate would come out as 0 or without the
        // share.
        r.m_dHeavyInfantryRate = r.m_dLightInfantryRate = r.m_dCavalryRate = r.m_dArchersRate =
            r.m_dRiflemenRate = r.m_dSuppliesRate = 0.0;
      }
      for (CCastle* castle : m_nation->m_castleList.m_lstCastles) {
        CCastleResource& r = castle->m_resource;
        double* apRates[6] = {&r.m_dHeavyInfantryRate, &r.m_dLightInfantryRate, &r.m_dCavalryRate,
                              &r.m_dArchersRate, &r.m_dRiflemenRate, &r.m_dSuppliesRate};
        *apRates[k] = 1.0;
      }
      m_capital->m_dwFlags2 = c.dwFlags2;
      // The ordinary castle stays at its own 100 in every row. The share flows to the capital
      // alone, and the flag word changed above belongs to the capital.
      EXPECT_EQ(m_castle->GetBaseProduction(k), 100);
      EXPECT_EQ(m_capital->GetBaseProduction(k), c.nExpected) << VariantName(c.v) << " kind " << k;
    }
}

// Base production is population times rate and needs nobody. GetProduction and GetFacilityBonus
// give 0 until the castle has a governor, even though finished blocks stand there.
TEST_F(CastleEconomyTest, ProductionNeedsThePersonInCharge) {
  SetVariantFlag(EGameVariant::Pemra);
  m_castle->m_resource.m_nPopulation = 1000;
  m_castle->m_resource.m_dSuppliesRate = 0.5;
  m_castle->m_resource.m_dCavalryRate = 0.2;
  for (int t : {9, 1, 4, 14, 8}) AddBlock(m_castle, t, 100);
  for (int k = 0; k <= 5; ++k) {
    EXPECT_EQ(m_castle->GetFacilityBonus(k), 0) << k;
    EXPECT_EQ(m_castle->GetProduction(k), 0) << k;
  }
  EXPECT_EQ(m_castle->GetBaseProduction(5), 500);
  CPerson* g = m_small.AddPerson(100, m_castle, PERSON_JOB_GOVERNOR);
  // Holding the governor's job does not put a person in charge of a castle. The castle's own
  // pointer has to be set as well, as the test PersonInCharge shows.
  m_castle->m_pGovernor = g;
  g->m_nPoliticalSkill = 60;
  // Cavalry is weighed by this skill and supplies by the political skill. The two differ, so using
  // the wrong one would change the results below.
  g->m_tableSkills.m_nUnitSkill2 = 20;
  EXPECT_EQ(m_castle->GetProduction(5), 750);  // 500 x 60 / 40
  EXPECT_EQ(m_castle->GetProduction(2), 100);  // 200 x 20 / 40
  g->m_nBusyTurns = 3;                         // away: a quarter of the weight
  // A quarter of 750 is 187.5, and the fraction is dropped.
  EXPECT_EQ(m_castle->GetProduction(5), 187);
  // The governor is still busy here, yet the bonuses are complete. His absence lowers the
  // production but leaves the facility bonus alone.
  const int anPemra[6] = {100, 200, 50, 200, 100, 200};
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(m_castle->GetFacilityBonus(k), anPemra[k]) << k;
  m_nation->m_dwVariantBits = 0x10;
  // Bit 0x10 of the nation lifts the Pemra supply bonus from 200 to 300. The bit stays set for the
  // Irda table that follows, where the supply bonus is 0 all the same.
  EXPECT_EQ(m_castle->GetFacilityBonus(5), 300);
  SetVariantFlag(EGameVariant::Irda);
  const int anIrda[6] = {100, 0, 0, 200, 0, 0};
  for (int k = 0; k <= 5; ++k) EXPECT_EQ(m_castle->GetFacilityBonus(k), anIrda[k]) << k;
}

TEST_F(CastleEconomyTest, BraskSupplyBonusDoublesPerBlockOfType22) {
  SetVariantFlag(EGameVariant::Brask);
  // Without a governor each bonus would be 0, whatever is built.
  m_castle->m_pGovernor = m_small.AddPerson(100, m_castle, PERSON_JOB_GOVERNOR);
  AddBlock(m_castle, 22, 100);
  AddBlock(m_castle, 22, 100);
  AddBlock(m_castle, 8, 100);
  EXPECT_EQ(m_castle->GetFacilityBonus(5), 200);
  AddBlock(m_castle, 3, 100);
  AddBlock(m_castle, 3, 100);
  // The two blocks of type 3 together raise the supply bonus from 200 to 240.
  EXPECT_EQ(m_castle->GetFacilityBonus(5), 240);
  AddBlock(m_castle, 15, 100);
  // The riflemen bonus is a small number here, not a percentage-like figure as for supplies: 2
  // with the block of type 15, and 4 once type 17 stands too.
  EXPECT_EQ(m_castle->GetFacilityBonus(4), 2);
  AddBlock(m_castle, 17, 100);
  EXPECT_EQ(m_castle->GetFacilityBonus(4), 4);
}

// The steps share one state, so their order matters. Production is 1000 x 1.0 = 1000, and the
// local tax of 0.05 turns it into the 50 that reach the capital's supplies and the nation's
// treasury, while the castle keeps its full 1000.
TEST_F(CastleEconomyTest, SuppliesAndGoldGoToTheCapital) {
  m_castle->m_resource.m_nPopulation = 1000;
  m_castle->m_resource.m_dSuppliesRate = 1.0;
  m_castle->m_resource.m_nSuppliesCapacity = 5000;
  m_castle->m_resource.m_nSupplies = 70;
  m_capital->m_resource.m_nSupplies = 0;
  m_castle->ProduceSuppliesAndGold();
  EXPECT_DOUBLE_EQ(m_castle->m_dLocalTax, 0.05);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 1070);
  EXPECT_EQ(m_capital->m_resource.m_nSupplies, 50);
  EXPECT_EQ(m_nation->m_nTreasury, 50);

  // The nation's treasury: gold stays gold, and a rich capital buys the castle supplies.
  g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
  // The start value is chosen so that the 50 of this step carry the capital past 99999, the amount
  // above which it buys supplies for the castle.
  m_capital->m_resource.m_nGold = 99980;
  m_castle->m_resource.m_nSupplies = 4990;
  m_castle->ProduceSuppliesAndGold();
  EXPECT_EQ(m_castle->m_resource.m_nGold, 50);
  EXPECT_EQ(m_nation->m_nTreasury, 100);
  // 4990 + 1000 clamps to 5000: no room left to buy.
  EXPECT_EQ(m_capital->m_resource.m_nGold, 100030);
  m_castle->m_resource.m_nSupplies = 3000;
  // With no production the next step can change the stock only by buying. The capital spends what
  // it holds above 99999, 100030 - 99999 = 31, and the castle gains 31 supplies, one for each
  // gold.
  m_castle->m_resource.m_dSuppliesRate = 0.0;
  m_castle->ProduceSuppliesAndGold();
  EXPECT_EQ(m_capital->m_resource.m_nGold, 99999);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 3031);

  // Revolt and a hostile army stop the step.
  m_castle->m_dLocalTax = 0.3;
  m_castle->m_bRevolt = true;
  m_castle->ProduceSuppliesAndGold();
  // The revolt is cleared before the flag is set, so each of the two conditions is tried on its
  // own.
  m_castle->m_bRevolt = false;
  m_castle->m_dwFlags2 = CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  m_castle->ProduceSuppliesAndGold();
  EXPECT_DOUBLE_EQ(m_castle->m_dLocalTax, 0.3);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 3031);

  m_castle->m_resource.m_nSupplies = 250;
  // The hostile-army bit is still set from the step above. Decay therefore goes on under a hostile
  // army, although production stops.
  m_castle->DecaySupplies();
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 248);
}

// The ratio is the stock divided by the soldiers to be fed, counted as at least 250: 1000 / 250 =
// 4. With 100 soldiers the floor still holds, and with 100 + 400 = 500 the ratio falls to 2.
TEST_F(CastleEconomyTest, SupplyNeedRatioAndValue) {
  m_castle->m_resource.m_nSupplies = 1000;
  EXPECT_DOUBLE_EQ(m_castle->GetSupplyRatio(), 4.0);
  AddArmy(m_castle, 100);
  EXPECT_DOUBLE_EQ(m_castle->GetSupplyRatio(), 4.0);  // the 250 floor
  AddArmy(m_castle, 400);
  EXPECT_DOUBLE_EQ(m_castle->GetSupplyRatio(), 2.0);
  struct SCase {
    uint32_t dwMission;
    int nNeed;
  };
  // Each row is the need of the same 500 soldiers under a different mission. Most missions listed
  // raise the 750 of an idle castle, while 0x400 lowers it to 125, less than the floor of 250 used
  // by the ratio.
  const SCase kCases[] = {{0, 750}, {0x80, 2750}, {0x4, 1750}, {0x4000, 1250}, {0x1, 1000}, {0x400, 125}};
  for (const SCase& c : kCases) {
    m_castle->m_dwWorldArmyMissionAssignedByNation = c.dwMission;
    EXPECT_EQ(m_castle->GetSupplyNeed(), c.nNeed) << std::hex << c.dwMission;
  }
  // A capital counts its nation's armies, scaled by its ruler's boldness (75 / 30 = 2.5 -> 1.75 -> 2).
  auto* a = new CWorldArmy;
  m_small.m_campaign.m_worldArmyList.Add(a);
  CPerson* p = m_small.AddPerson(300, m_capital);
  p->m_nTroopCount = 200;
  a->m_listPersons.AddTail(p);
  // The army joins the nation's list and not the capital's own, which is what shows that a capital
  // looks at the whole nation.
  m_nation->m_listWorldArmies.Add(a);
  // Without a ruler the soldiers count once: 250 + 200 = 450. The factor 2 below makes it 250 + 2
  // x 200 = 650.
  EXPECT_EQ(m_capital->GetSupplyNeed(), 450);
  CPerson* pRuler = m_small.AddPerson(301, m_capital, PERSON_JOB_RULER);
  pRuler->m_nBoldness = 30;
  EXPECT_EQ(m_capital->GetSupplyNeed(), 650);
  pRuler->m_nBoldness = 0;  // no division by zero: the largest factor
  EXPECT_EQ(m_capital->GetSupplyNeed(), 650);

  // Supply value outside Brask: the capacity with facilities / 100.
  m_castle->m_resource.m_nSuppliesCapacity = 799;
  AddBlock(m_castle, 3, 100);
  // The finished block of type 3 adds 500 to the 799, and 1299 / 100 is cut to 12.
  EXPECT_EQ(m_castle->GetSupplyValue(), 12);
  SetVariantFlag(EGameVariant::Brask);
  m_castle->m_resource.m_nPopulation = 100;
  m_castle->m_resource.m_dSuppliesRate = 1.0;
  // Brask goes by the stock instead, the 1000 set at the start, plus three turns of production at
  // 100 x 1.0.
  EXPECT_EQ(m_castle->GetSupplyValue(), 1000 + 3 * 100);
}

TEST_F(CastleEconomyTest, IncomeAndSupplyRate) {
  g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
  m_castle->m_resource.m_nPopulation = 10000;
  m_castle->m_dLocalTax = 0.05;
  const double dRate = m_castle->GetSupplyRate();
  // With the national treasury on, a fixed 0.07 takes the place of the castle's own supplies rate.
  // With the flag off, the same factor multiplies m_dSuppliesRate.
  EXPECT_DOUBLE_EQ(dRate, m_castle->GetSupplyFactor() * 0.07);
  EXPECT_GT(dRate, 0.0);
  // The yield is cut to a whole number before the tax is applied, and the product is then rounded.
  // Doing both at the end could differ by one.
  EXPECT_EQ(m_castle->GetExpectedIncome(false, 1.0), RoundToInt(static_cast<int>(dRate * 10000) * 0.05));
  g_dwGameFlags &= ~GAMEFLAG_NATIONAL_TREASURY;
  m_castle->m_resource.m_dSuppliesRate = 0.5;
  EXPECT_DOUBLE_EQ(m_castle->GetSupplyRate(), m_castle->GetSupplyFactor() * 0.5);
  // A market adds its value to the yield.
  AddBlock(m_castle, 3, 100)->m_nValueC = 2000;
  // The market's 2000 is added after the yield is cut and before the tax, so it is taxed like the
  // yield itself.
  const int nBase = static_cast<int>(m_castle->GetSupplyRate() * 10000);
  EXPECT_EQ(m_castle->GetExpectedIncome(false, 1.0), RoundToInt((nBase + 2000) * 0.05));

  // A capital expects the nation's tax income, and counts it twice in its total.
  m_nation->m_dLevyRate = 0.1;
  m_capital->m_resource.m_nPopulation = 20000;
  m_capital->m_resource.m_dSuppliesRate = 0.5;
  const int nTax = m_capital->GetExpectedIncome(false, 1.0);
  EXPECT_GT(nTax, 0);
  // Both arguments differ from the call above and the result is the same, so for a capital neither
  // changes the expected income.
  EXPECT_EQ(m_capital->GetExpectedIncome(true, 3.0), nTax);
  EXPECT_EQ(m_capital->GetTotalIncome(), 2 * nTax);
}

// The income adds up from call to call, so each expected value rests on the ones before: 2000,
// then half of another 2000 makes 3000.
TEST_F(CastleEconomyTest, GoldIncomeByVariant) {
  m_castle->m_resource.m_nPopulation = 1000;
  m_castle->m_resource.m_dRiflemenRate = 2.0;  // raw production 2000
  SetVariantFlag(EGameVariant::Ulvo);
  m_castle->UpdateGoldIncome(1.0);
  EXPECT_EQ(m_castle->m_nGoldIncome, 2000);  // 2000 x 0.001 x 1000
  m_castle->m_adPhilosophyWeights[0] = 0.0;      // no faith: half
  m_castle->UpdateGoldIncome(1.0);
  EXPECT_EQ(m_castle->m_nGoldIncome, 3000);
  // Another 1000 would reach 5000500, and the limit of 5000000 cuts it off.
  m_castle->m_nGoldIncome = 4999500;
  m_castle->UpdateGoldIncome(1.0);
  EXPECT_EQ(m_castle->m_nGoldIncome, 5000000);

  SetVariantFlag(EGameVariant::Pemra);
  m_castle->m_nGoldIncome = 100;
  m_castle->UpdateGoldIncome(1.0);  // d = 4 x 2000: the nation gets it, the castle keeps 100
  EXPECT_EQ(m_castle->m_nGoldIncome, 100);
  // The 8000 is spread over the nation's two castles, the capital and this one. Another castle in
  // the fixture would change the divisor.
  EXPECT_EQ(m_nation->m_nCastleMeanGold, 8000 / 2);
  m_castle->UpdateGoldIncome(-2.0);  // below 0: the nation is paid back the castle's income
  EXPECT_EQ(m_castle->m_nGoldIncome, 0);
  EXPECT_EQ(m_castle->GetInfluence(), 0);
}

// The first flag adds the soldiers of the castle's armies, the second those of the reserve
// generals. The governor's own troops count without either flag.
TEST_F(CastleEconomyTest, FillRatio) {
  CCastleResource& r = m_castle->m_resource;
  r.m_nCavalryCapacity = 200;
  r.m_nCavalry = 50;
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(2, false, false), 0.25);
  AddArmy(m_castle, 51, 2);  // 50 riders and the general
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(2, true, false), 0.5);
  CPerson* g = m_small.AddPerson(100, m_castle, PERSON_JOB_GOVERNOR);
  m_castle->m_pGovernor = g;
  g->m_nTroopType = 2;
  g->m_nTroopCount = 20;
  // The army's riders are left out again and the governor's 20 come in: (50 + 20) / 200 = 0.35.
  // The reserve's 30 then make 100 / 200 = 0.5.
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(2, false, false), 0.35);
  m_castle->m_listReserveGenerals.AddTail(m_small.AddPerson(101, m_castle));
  m_castle->m_listReserveGenerals.GetFirst()->m_nTroopType = 2;
  m_castle->m_listReserveGenerals.GetFirst()->m_nTroopCount = 30;
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(2, false, true), 0.5);
  // No capacity: empty is 0, anything held is full; no division by zero.
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(4, false, false), 0.0);
  r.m_nRiflemen = 5;
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(4, false, false), 1.0);
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(6, true, true), 0.0);
  r.m_nSuppliesCapacity = 1000;
  r.m_nSupplies = 100;
  m_castle->m_listArmies.GetByIndex(1)->m_nSupplies = 400;
  // For supplies the armies' stores count as well: (100 + 400) / 1000.
  EXPECT_DOUBLE_EQ(m_castle->GetFillRatio(5, true, true), 0.5);
}

// The same two generals are compared again and again with one value changed at a time, so each
// step depends on the values left by the earlier ones.
TEST_F(CastleEconomyTest, BestGeneralAndDefence) {
  EXPECT_EQ(m_castle->GetBestGeneral(), nullptr);
  CPerson* a = m_small.AddPerson(100, m_castle);
  CPerson* b = m_small.AddPerson(101, m_castle);
  a->m_nPoliticalSkill = 50;
  b->m_nPoliticalSkill = 50;
  EXPECT_EQ(m_castle->GetBestGeneral(), a);  // equals: the first stays
  b->m_nPoliticalSkill = 51;
  EXPECT_EQ(m_castle->GetBestGeneral(), b);
  b->m_nPoliticalSkill = 40;
  // Ten points less skill are outweighed by 100 more popularity, but not by the single point tried
  // next. The values are weighed together and skill does not simply come first.
  b->m_nPopularity = 300;
  a->m_nPopularity = 200;
  EXPECT_EQ(m_castle->GetBestGeneral(), b);
  b->m_nPopularity = 201;
  EXPECT_EQ(m_castle->GetBestGeneral(), a);
  // Lower ambition speaks for a general: at 30 he wins although nothing else has changed. It is
  // put back to 50 so that it does not disturb the cases below.
  b->m_nAmbition = 30;
  EXPECT_EQ(m_castle->GetBestGeneral(), b);
  b->m_nAmbition = 50;
  // A higher post wins by rank; agents, the dead and guests from elsewhere never count.
  CPerson* g = m_small.AddPerson(102, m_castle, PERSON_JOB_GOVERNOR);
  g->m_nPoliticalSkill = 1;
  EXPECT_EQ(m_castle->GetBestGeneral(), g);
  g->m_dwJobFlag = PERSON_JOB_NINJA;
  EXPECT_EQ(m_castle->GetBestGeneral(), a);
  g->m_dwJobFlag = PERSON_JOB_GOVERNOR;
  g->m_nBaseCastleID = 1;
  EXPECT_EQ(m_castle->GetBestGeneral(), a);
  a->m_dwJobFlag = PERSON_JOB_FREE;
  EXPECT_EQ(m_castle->GetBestGeneral(), b);

  // Defence: garrison x supply ratio within 0.5..1.
  m_castle->m_personList.Clear(false);
  CCastleResource& r = m_castle->m_resource;
  r.m_nHeavyInfantry = 100;
  r.m_nLightInfantry = 200;
  r.m_nArchers = 300;
  r.m_nSupplies = 70;
  EXPECT_EQ(m_castle->GetGarrisonSoldiers(0), 600);
  EXPECT_EQ(m_castle->GetGarrisonSoldiers(2), 0);
  // The supply ratio divides by at least 250. 70 / 250 = 0.28 is lifted to 0.5, giving 600 x 0.5 =
  // 300. 200 / 250 = 0.8 gives 480, and 5000 / 250 = 20 is held at 1.
  EXPECT_EQ(m_castle->GetDefenceStrength(), 300);
  r.m_nSupplies = 200;
  EXPECT_EQ(m_castle->GetDefenceStrength(), 480);
  r.m_nSupplies = 5000;
  EXPECT_EQ(m_castle->GetDefenceStrength(), 600);
  // With a best general his troop values count.
  m_castle->m_personList.AddTail(b);
  // Troop types are numbered differently from resource kinds: 0 is light infantry, 1 heavy
  // infantry and 4 archers. Each value is cut to a whole number before the sum, so cutting the sum
  // once could come out higher.
  EXPECT_EQ(m_castle->GetGarrisonSoldiers(0),
            static_cast<int>(b->GetTroopValue(1, 100)) + static_cast<int>(b->GetTroopValue(0, 200)) +
                static_cast<int>(b->GetTroopValue(4, 300)));
  // An army adds its strength.
  m_castle->m_personList.Clear(false);
  CWorldArmy* pArmy = AddArmy(m_castle, 40, 0);
  // The list is emptied once more after the army is added, so that no best general changes the
  // garrison's 600 and the difference comes from the army alone.
  m_castle->m_personList.Clear(false);
  EXPECT_GT(m_castle->GetDefenceStrength(), 600);
  pArmy->m_nCommanderID = -1;  // without commander an army adds nothing
  EXPECT_EQ(m_castle->GetDefenceStrength(), 600);
}

// Brask's second map counts the persons' troops and the garrison in the pools together, without
// the supply ratio: an empty castle has no defence, a garrison without persons has its soldiers'.
TEST_F(CastleEconomyTest, SecondMapDefenceCountsPersonsAndGarrison) {
  SetVariantFlag(EGameVariant::Brask);
  ScopedValue<bool> secondMap(g_bBuildClassicWorldMap, false);
  m_castle->m_personList.Clear(false);
  CCastleResource& r = m_castle->m_resource;
  r.m_nSupplies = 0;
  EXPECT_EQ(m_castle->GetDefenceStrength(), 0);
  r.m_nHeavyInfantry = 100;
  r.m_nArchers = 200;
  // With no supplies the other rule would halve this to 150. The full 300 shows that the ratio
  // plays no part on this map.
  EXPECT_EQ(m_castle->GetDefenceStrength(), 300);
  CPerson* p = m_small.AddPerson(101, m_castle, PERSON_JOB_GENERAL);
  p->m_nTroopType = 0;
  p->m_nTroopCount = 50;
  const double dPerson = p->GetTroopValue(0, -1);
  // If the person were worth nothing, the sums below would hold without proving that he is
  // counted, so the test ends here in that case.
  ASSERT_GT(dPerson, 0.0);
  // The garrison is asked for again instead of written as 300, since the person now present can be
  // the best general and change its value. The sum is cut once, after the addition.
  EXPECT_EQ(m_castle->GetDefenceStrength(),
            static_cast<int>(m_castle->GetGarrisonSoldiers(0) + dPerson));
  r.m_nHeavyInfantry = r.m_nArchers = 0;
  EXPECT_EQ(m_castle->GetDefenceStrength(), static_cast<int>(dPerson));
}

TEST_F(CastleEconomyTest, YieldRateByVariantDifficultyAndPhilosophy) {
  CCastleResource& r = m_castle->m_resource;
  // With each rate at 10.0, an expected value is ten times the multiplier under test.
  r.m_dHeavyInfantryRate = r.m_dLightInfantryRate = r.m_dCavalryRate = 10.0;
  r.m_dArchersRate = r.m_dRiflemenRate = r.m_dSuppliesRate = 10.0;
  const double w[3] = {0.2, 0.6, 0.2};
  for (int i = 0; i < 3; ++i) m_castle->m_adPhilosophyWeights[i] = w[i];
  struct SCase {
    EGameVariant v;
    uint32_t dwGameFlags;
    bool bAI;
    int nPhilosophy, nKind, nYear;
    double dExpected;
  };
  // For Ulvo, an unknown philosophy counts as weight 0.5: 0.3 x (0.5 x 0.5 + 0.75) = 0.3, which
  // gives 3.0. Brask's riflemen reach half the rate, 5.0, from 1565 on, and two years earlier they
  // are 2.0 short of it.
  const SCase kCases[] = {
      {EGameVariant::Pemra, 0, true, 1, 1, 1548, 10.0},
      {EGameVariant::Pemra, 0x4, false, 1, 0, 1548, 4.5},   // the easy setting for the player
      {EGameVariant::Pemra, 0x4, true, 1, 0, 1548, 10.0},   // ... but not for the computer
      {EGameVariant::Pemra, 0x8, true, 1, 0, 1548, 4.5},
      {EGameVariant::Pemra, 0x8, false, 1, 0, 1548, 15.0},
      {EGameVariant::Ulvo, 0, true, 1, 1, 1548, 3.15},      // 0.3 x (0.5 x 0.6 + 0.75)
      {EGameVariant::Ulvo, 0, true, 2, 3, 1548, 2.55},      // philosophy 2 reads weight 0
      {EGameVariant::Ulvo, 0, true, 0, 4, 1548, 3.3},       // 0.3 x (weight 2 + 0.9)
      {EGameVariant::Ulvo, 0, true, 7, 1, 1548, 3.0},       // any other philosophy: 0.5
      {EGameVariant::Ulvo, 0, true, 1, 5, 1548, 3.0},
      {EGameVariant::Brask, 0, true, 1, 2, 1548, 5.0},
      {EGameVariant::Brask, 0, true, 1, 4, 1563, 3.0},      // two years before 1565
      {EGameVariant::Brask, 0, true, 1, 4, 1548, 0.0},      // never below 0
      {EGameVariant::Brask, 0, true, 1, 4, 1600, 5.0},
      {EGameVariant::Brask, 0, true, 1, 6, 1548, 1.0},      // not a kind
  };
  for (const SCase& c : kCases) {
    SetVariantFlag(c.v);
    // Both difficulty bits are cleared before the row's own are set, so none carries over from the
    // row before. The other game flags stay as they are.
    g_dwGameFlags = (g_dwGameFlags & ~0xcu) | c.dwGameFlags;
    m_nation->m_bAIControlled = c.bAI;
    m_castle->m_nPhilosophy = c.nPhilosophy;
    m_small.m_campaign.m_date.m_nYear = c.nYear;
    EXPECT_NEAR(m_castle->GetYieldRate(c.nKind), c.dExpected, 1e-12)
        << static_cast<int>(c.v) << " flags " << c.dwGameFlags << " kind " << c.nKind << " year " << c.nYear;
  }
  // An enemy army on the castle stops every kind, whatever the variant.
  m_castle->m_dwFlags2 = CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  for (EGameVariant v : {EGameVariant::Pemra, EGameVariant::Irda})
    for (int k = 0; k <= 6; ++k) {
      SetVariantFlag(v);
      // The result is a tiny positive number and not 0. It also replaces the 1.0 that Brask gives
      // for kind 6, which is not a kind.
      EXPECT_DOUBLE_EQ(m_castle->GetYieldRate(k), 0.00001) << k;
    }
}

TEST_F(CastleEconomyTest, TaxContentmentIsFullUpToALightTax) {
  struct SCase {
    double dNational, dLocal, dExpected;
  };
  // The two rates are added, and up to 0.15 they cost nothing. Beyond that the excess is taken
  // off: 0.3 + 0.1 = 0.4 gives 1 - 0.25 = 0.75. A sum of 1.3 would fall below 0 and ends at 0.15,
  // and a negative sum gives no more than 1.
  const SCase kCases[] = {{0.05, 0.05, 1.0}, {0.1, 0.05, 1.0}, {0.3, 0.1, 0.75},
                          {0.9, 0.4, 0.15}, {-0.5, 0.2, 1.0}};
  for (const SCase& c : kCases) {
    m_nation->m_dLevyRate = c.dNational;
    m_castle->m_dLocalTax = c.dLocal;
    EXPECT_NEAR(m_castle->GetTaxContentment(), c.dExpected, 1e-12) << c.dNational << " + " << c.dLocal;
  }
}

TEST_F(CastleEconomyTest, GovernanceValueOfTheGovernorAlone) {
  EXPECT_DOUBLE_EQ(m_castle->GetGovernanceValue(0, CASTLE_GOVERNANCE_SKILL_ONLY), 0.0);
  CPerson* pGovernor = m_small.AddPerson(300, m_castle, PERSON_JOB_GOVERNOR);
  pGovernor->m_nPoliticalSkill = 60;
  m_castle->m_pGovernor = pGovernor;
  // The skill counts in hundredths, so 60 becomes 0.6.
  EXPECT_DOUBLE_EQ(m_castle->GetGovernanceValue(3, CASTLE_GOVERNANCE_SKILL_ONLY), 0.6);
  // Any other mode blends x = 0.9 g + 0.1 with the nation's factor d.
  const double x = 0.9 * 0.6 + 0.1;
  const double d = m_nation->GetPoliticalRating(3);
  // The three weights add up to 1, so the blend reaches 1 when both parts are 1. The same index
  // goes to the nation's rating and to the castle, or the two sides would not match.
  EXPECT_NEAR(m_castle->GetGovernanceValue(3, 0), 0.15 * d + 0.15 * x + 0.7 * d * x, 1e-12);
}

TEST_F(CastleEconomyTest, FacilityAndBatchTables) {
  // Types 0 and 8 have no value here, while the batch table below answers 10 for type 9 rather
  // than 0.
  const int kUnitValue[] = {0, 100, 300, 300, 300, 200, 300, 800, 0};
  for (int t = 0; t <= 8; ++t) EXPECT_EQ(CCastle::GetFacilityUnitValue(t), kUnitValue[t]) << t;
  const int kBatch[] = {10, 10, 5, 10, 10, 1, 1, 1, 1, 10};
  for (int t = 0; t <= 9; ++t) EXPECT_EQ(CCastle::GetUnitTypeBatchSize(t), kBatch[t]) << t;
  CTerritory facility;
  for (int nType : {0, 1, 14, 15}) {
    facility.m_nValueA = nType;
    // The same object serves all four types, so the counter is set to 3 again each time. A 3
    // afterwards means it was left alone, which is expected for 0 and 15, just outside the range 1
    // to 14.
    facility.m_nValueG = 3;
    CCastle::InitFacilityCounter(facility);
    EXPECT_EQ(facility.m_nValueG, nType >= 1 && nType <= 14 ? 6 : 3) << nType;
  }
}

// The level picks one bit, 1 << level, and the call succeeds if the mask holds it. Level 0 gives
// 0x01, level 2 gives 0x04 and level 5 gives 0x20.
TEST_F(CastleEconomyTest, TestRelationSetsTheMatchingLevelBit) {
  CNation* pEnemy = m_small.AddNation(2);
  // Only the second nation lists the first as an enemy. Seen from the first the two are still
  // neutral, which is why m_nation towards pEnemy matches 0x04.
  pEnemy->m_setAtWar.Insert(1);
  struct SCase {
    const CNation* pAsker;
    const CNation* pOther;
    int nMask;
    int nExpectedBits;  // the level is 0 at war, 5 towards itself, 2 neutral
  };
  // A null second nation stands for the castle's owner. A null asker matches nothing, even with
  // seven bits in the mask.
  const SCase kCases[] = {{pEnemy, nullptr, 0x7f, 0x01}, {pEnemy, nullptr, 0x7e, 0},
                          {m_nation, nullptr, 0x20, 0x20}, {m_nation, nullptr, 0x1f, 0},
                          {pEnemy, pEnemy, 0x20, 0x20},    {m_nation, pEnemy, 0x04, 0x04},
                          {nullptr, nullptr, 0x7f, 0}};
  for (const SCase& c : kCases) {
    // The start value is neither 0 nor one of the expected bits, so the check shows that the
    // output is written on failure too.
    int nBits = -1;
    EXPECT_EQ(m_castle->TestRelation(c.pAsker, c.nMask, &nBits, c.pOther), c.nExpectedBits != 0) << c.nMask;
    EXPECT_EQ(nBits, c.nExpectedBits) << c.nMask;
  }
  // A castle without owner matches nothing.
  m_castle->m_pNation = nullptr;
  int nBits = -1;
  EXPECT_FALSE(m_castle->TestRelation(pEnemy, 0x7f, &nBits, nullptr));
  EXPECT_EQ(nBits, 0);
}

TEST_F(CastleEconomyTest, UnitTypesAndFactors) {
  struct SCase {
    int nCulture;
    const char* pszAvailable;  // types 0..8
  };
  const SCase kCases[] = {{1, "111010000"}, {4, "111010000"}, {7, "111010000"}, {2, "111010100"},
                          {5, "111010100"}, {3, "111110000"}, {9, "111110000"}, {0, "000000000"},
                          {10, "000000000"}};
  for (const SCase& c : kCases) {
    m_castle->m_nCulture = c.nCulture;
    for (int t = 0; t <= 8; ++t)
      EXPECT_EQ(m_castle->IsUnitTypeAvailable(t), c.pszAvailable[t] == '1') << c.nCulture << " type " << t;
    // Type -1 passes for every culture, even those whose list is empty, while type 9 is refused.
    EXPECT_TRUE(m_castle->IsUnitTypeAvailable(-1));
    EXPECT_FALSE(m_castle->IsUnitTypeAvailable(9));
  }
  m_castle->m_nSpecialUnitID = 4;
  // The culture is still 10 from the last row, which offers no type at all. The special unit alone
  // opens type 8.
  EXPECT_TRUE(m_castle->IsUnitTypeAvailable(8));

  m_castle->m_nCulture = 7;
  EXPECT_EQ(m_castle->GetUnitTypeFactor(2), 30);
  EXPECT_EQ(m_castle->GetUnitTypeFactor(-1), 0);
  // Outside the table the two ends differ: a type below it gives 0, a type above it gives 1.
  EXPECT_EQ(m_castle->GetUnitTypeFactor(9), 1);
  m_castle->m_nCulture = 2;
  EXPECT_EQ(m_castle->GetUnitTypeFactor(8), 90);
  m_castle->m_nCulture = 8;
  EXPECT_EQ(m_castle->GetUnitTypeFactor(0), 0);
  SetVariantFlag(EGameVariant::Ozul);
  EXPECT_EQ(m_castle->GetUnitTypeFactor(2), 0);

  EXPECT_DOUBLE_EQ(CCastle::GetCompositionFactor(0x10003), 0.85);
  EXPECT_DOUBLE_EQ(CCastle::GetCompositionFactor(15), 0.0);
  EXPECT_DOUBLE_EQ(CCastle::GetCompositionFactor(2), 1.0);
  EXPECT_DOUBLE_EQ(PowInt(2.0, 3), 8.0);
  // A negative exponent gives the reciprocal, 1 / (2 x 2).
  EXPECT_DOUBLE_EQ(PowInt(2.0, -2), 0.25);
}

TEST_F(CastleEconomyTest, AssignTroopsToAGeneral) {
  CCastleResource& r = m_castle->m_resource;
  CPerson* g = m_small.AddPerson(100, m_castle);
  // Share 0.1 of 40 riders is 4; a pool of 3 gives them only to a strict request reaching 4.
  g->m_nTroopType = 2;
  g->m_nTroopCount = 0;
  r.m_nCavalry = 3;
  // True says that the request was valid, not that anyone was moved. He has 0 and the pool 3,
  // which together miss the 4, so both stay as they were.
  EXPECT_TRUE(m_castle->AssignTroops(g, 0.1, 2, true));
  EXPECT_EQ(g->m_nTroopCount, 0);
  EXPECT_EQ(r.m_nCavalry, 3);
  g->m_nTroopCount = 1;
  EXPECT_TRUE(m_castle->AssignTroops(g, 0.1, 2, false));
  EXPECT_EQ(g->m_nTroopCount, 1);
  // His own rider counts towards the target: 1 + 3 = 4, and the pool is emptied.
  EXPECT_TRUE(m_castle->AssignTroops(g, 0.1, 2, true));
  EXPECT_EQ(g->m_nTroopCount, 4);
  EXPECT_EQ(r.m_nCavalry, 0);
  // A new type: the riders go back (up to the capacity), then the light infantry is drawn.
  r.m_nCavalryCapacity = 2;
  r.m_nLightInfantry = 100;
  // Four riders are handed back but the pool has room for two, so the other two are lost. Half of
  // the 80 foot soldiers he may lead are then drawn, 100 - 40 = 60 left.
  EXPECT_TRUE(m_castle->AssignTroops(g, 0.5, 0, true));
  EXPECT_EQ(r.m_nCavalry, 2);
  EXPECT_EQ(g->m_nTroopType, 0);
  EXPECT_EQ(g->m_nTroopCount, 40);
  EXPECT_EQ(r.m_nLightInfantry, 60);
  // Type -1 keeps his type and fills up to the maximum.
  EXPECT_TRUE(m_castle->AssignTroops(g, 1.0, -1, false));
  EXPECT_EQ(g->m_nTroopCount, 80);
  EXPECT_EQ(r.m_nLightInfantry, 20);
  // An unknown type is refused, and the general keeps the soldiers he has.
  EXPECT_FALSE(m_castle->AssignTroops(g, 1.0, 9, false));
  EXPECT_EQ(g->m_nTroopCount, 80);

  // Sharing a pool among generals.
  CPersonList list;
  CPerson* h = m_small.AddPerson(101, m_castle);
  CPerson* i = m_small.AddPerson(102, m_castle);
  h->m_nTroopType = 2;
  h->m_nTroopCount = 0;
  i->m_nTroopType = 0;
  i->m_nTroopCount = 0;
  list.AddTail(h);
  list.AddTail(i);
  // The pool is passed as a variable because the call takes the soldiers out of it, and what
  // remains is read back afterwards.
  int nPool = 100;
  ShareAllTroopsAmongGenerals(list, nPool, 0);
  // He leads cavalry and is full at 40. The remaining 60 go to the second general, who could lead
  // up to 80.
  EXPECT_EQ(h->m_nTroopCount, 40);
  EXPECT_EQ(i->m_nTroopCount, 60);
  EXPECT_EQ(nPool, 0);
  // Both generals start from 0 again, since soldiers they already hold would leave less room for
  // the share.
  h->m_nTroopCount = i->m_nTroopCount = 0;
  nPool = 100;
  // The 25 is a percentage of what each general may lead, not of the pool: 40 x 0.25 = 10 and 80 x
  // 0.25 = 20, leaving 70.
  ShareTroopsAmongGenerals(list, nPool, 25, 0);
  EXPECT_EQ(h->m_nTroopCount, 10);
  EXPECT_EQ(i->m_nTroopCount, 20);
  EXPECT_EQ(nPool, 70);
}

TEST_F(CastleEconomyTest, ProduceTroopsIntoTheRoomLeft) {
  CCastleResource& r = m_castle->m_resource;
  r.m_nPopulation = 1000;
  r.m_dLightInfantryRate = 0.1;  // 100 a turn
  r.m_nLightInfantryCapacity = 150;
  r.m_nLightInfantry = 80;
  r.m_dArchersRate = 0.05;
  r.m_nArchersCapacity = 1000;
  m_castle->ProduceTroops();
  // A turn yields 100, but just 150 - 80 = 70 fit.
  EXPECT_EQ(r.m_nLightInfantry, 150);
  EXPECT_EQ(r.m_nArchers, 50);
  // The armies' soldiers take room too.
  r.m_nLightInfantry = 0;
  AddArmy(m_castle, 61, 0);  // 60 foot soldiers under the general, all of his class
  m_castle->ProduceTroops();
  // The army's 60 soldiers use up part of the 150, so 90 of the 100 produced are taken in.
  EXPECT_EQ(r.m_nLightInfantry, 90);
  m_castle->m_dwFlags2 = CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  m_castle->ProduceTroops();
  EXPECT_EQ(r.m_nLightInfantry, 90);
  // The flag has to be cleared, or the riflemen below would not be produced either.
  m_castle->m_dwFlags2 = 0;
  // Brask riflemen: the rate grows toward 1 and is never below 0.025.
  SetVariantFlag(EGameVariant::Brask);
  r.m_dRiflemenRate = 0.0;
  r.m_dRiflemenBaseRate = 0.2;
  r.m_nRiflemenCapacity = 500;
  m_castle->ProduceTroops();
  EXPECT_DOUBLE_EQ(r.m_dRiflemenRate, 0.025);
  EXPECT_EQ(r.m_nRiflemen, 25);
  m_castle->ProduceTroops();
  EXPECT_DOUBLE_EQ(r.m_dRiflemenRate, 0.025 * 1.07);
  // 1000 x 0.02675 = 26.75 is rounded, not cut, so 27 join the 25 already there.
  EXPECT_EQ(r.m_nRiflemen, 52);
  r.m_dRiflemenRate = 1.0;
  r.m_dRiflemenBaseRate = 3.0;
  m_castle->ProduceTroops();
  // From 1.0 the rate goes to the higher base rate of 3.0. That would bring 3000 riflemen, and the
  // capacity stops the stock at 500.
  EXPECT_DOUBLE_EQ(r.m_dRiflemenRate, 3.0);
  EXPECT_EQ(r.m_nRiflemen, 500);
}

TEST_F(CastleEconomyTest, PersonInCharge) {
  CPerson* pRuler = m_small.AddPerson(100, m_capital, PERSON_JOB_RULER);
  CPerson* g = m_small.AddPerson(101, m_castle, PERSON_JOB_GOVERNOR);
  // The capital finds its ruler through his job, with no pointer set. An ordinary castle knows its
  // governor solely through m_pGovernor, so g does not count yet although he holds the job.
  EXPECT_EQ(m_capital->GetPersonInCharge(false), pRuler);
  EXPECT_EQ(m_castle->GetPersonInCharge(false), nullptr);
  m_castle->m_pGovernor = g;
  EXPECT_EQ(m_castle->GetPersonInCharge(true), g);
  g->m_nBusyTurns = 2;
  // The argument asks for someone who is present. A busy governor is passed over with true and
  // still returned with false.
  EXPECT_EQ(m_castle->GetPersonInCharge(true), nullptr);
  EXPECT_EQ(m_castle->GetPersonInCharge(false), g);
  // He is still busy at this point, so being away does not take the charge from him.
  EXPECT_EQ(m_castle->IsPersonInCharge(101), 1);
  EXPECT_EQ(m_castle->IsPersonInCharge(100), 0);
  EXPECT_EQ(m_capital->IsPersonInCharge(100), 1);
  // The ID -1 stands for nobody and must not match, even in a castle with a ruler.
  EXPECT_EQ(m_capital->IsPersonInCharge(-1), 0);
}

}  // namespace
