// Building blocks and their facility counters, the computer's facility choice, and the order,
// religion, damage and trade values of a castle, and Brask's trade income of a turn.
#include <gtest/gtest.h>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// Runs castle methods on a one-nation, one-castle campaign and checks the numbers they leave in
// the castle, its blocks and its nation. A block goes from an order through StartBlock, which
// takes the price from the stock, to UpdateBlocksProgress, which moves it from the in-progress
// counter to the built one, and DestroyBlock, which lowers the counter it stands in. Tests often
// write progress, dates or stock straight into the fields instead of playing turns. The game
// variant is a global setting that changes slots, prices and formulas, so the place of a
// SetVariantFlag call among the checks matters.
class CastleBlocksTest : public ::testing::Test {
 protected:
  CastleBlocksTest() {
    m_nation = m_small.AddNation(1);
    m_castle = AddCastle(1);
  }
  // Sets the campaign pointer by hand, so that the castle's methods can reach the date and the
  // block list of this small campaign.
  CCastle* AddCastle(int32_t nID) {
    CCastle* c = m_small.AddCastle(nID, m_nation);
    c->m_pCampaignData = &m_small.m_campaign;
    return c;
  }
  // Each block costs 100, so a test must stock the castle first: the result is null when the
  // supplies do not cover the price. The month counts from 0 and is compared with the campaign
  // date to give the progress.
  CTerritory* Start(int nType, int nSlot, int nMonth) {
    CCastle::SBlockOrder order;
    order.nFacilityType = nType;
    order.date = CDate(1548, nMonth, 1, 0, 0);
    order.nPrice = 100;
    order.nSlot = nSlot;
    return m_castle->StartBlock(order);
  }
  // The index is that of a counter, not the facility type: type 9 counts in 6 and type 6 in 20.
  // The two arrays can also differ, as type 18 counts in 13 once built while a type 21 under way
  // counts in 18.
  int Built(int nSlot) const { return m_castle->m_resource.m_anBuiltFacilities[nSlot]; }
  int InProgress(int nSlot) const { return m_castle->m_resource.m_anFacilitiesInProgress[nSlot]; }

  // Members are built in this order and destroyed in reverse, so the flags holder exists before
  // the campaign and outlives it.
  ScopedGameFlags m_flags;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
};

TEST_F(CastleBlocksTest, SlotsPerVariantAndCastle) {
  struct SCase {
    EGameVariant v;
    int32_t nID;
    int nSlots;
  };
  const SCase kCases[] = {{EGameVariant::Pemra, 1, 9},  {EGameVariant::Pemra, 28, 0}, {EGameVariant::Pemra, 3, 3},
                          {EGameVariant::Pemra, 30, 0}, {EGameVariant::Brask, 23, 2}, {EGameVariant::Brask, 1, 8},
                          {EGameVariant::Brask, 38, 0}, {EGameVariant::Irda, 1, 0}};
  for (const SCase& c : kCases) {
    SetVariantFlag(c.v);
    // A bare castle outside the campaign is enough, as the slot count follows from the variant and
    // the castle ID.
    CCastle castle(c.nID);
    EXPECT_EQ(castle.GetSizeClass(), c.nSlots) << VariantName(c.v) << " " << c.nID;
    EXPECT_EQ(castle.GetFirstFreeSlot(), c.nSlots ? 0 : -1);
  }
  SetVariantFlag(EGameVariant::Brask);
  // Changing the ID turns the fixture's castle into one with two slots. Filling slots 0 and 1 then
  // moves the first free slot from 0 to 1 and on to -1, which means full.
  m_castle->m_nID = 23;
  m_castle->m_resource.m_nSupplies = 1000;
  ASSERT_NE(Start(1, 0, 0), nullptr);
  EXPECT_EQ(m_castle->GetFirstFreeSlot(), 1);
  ASSERT_NE(Start(1, 1, 0), nullptr);
  EXPECT_EQ(m_castle->GetFirstFreeSlot(), -1);
}

TEST_F(CastleBlocksTest, BlocksStartFinishAndAreDestroyedWithTheirCounters) {
  m_castle->m_resource.m_nSupplies = 150;
  // 150 in stock pays for one block at 100; the 50 left cannot pay for the second.
  CTerritory* b = Start(9, 0, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 50);
  EXPECT_EQ(Start(9, 1, 0), nullptr);  // too poor: nothing made, nothing paid
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, 50);
  EXPECT_TRUE(b->m_bFlagA);
  EXPECT_EQ(b->m_nValueG, 6);
  EXPECT_EQ(b->m_nAmount, 100);
  EXPECT_EQ(b->m_nCastleID, 1);
  EXPECT_TRUE(m_small.m_campaign.m_territoryList.FindById(b->m_nID));
  EXPECT_EQ(InProgress(6), 1);
  m_small.m_campaign.m_date = CDate(1548, 3, 1, 0, 0);
  m_castle->UpdateBlocksProgress();
  // Started in month 0 with 6 months to run, the block stands at 3 / 6 = 50 percent in month 3 and
  // is finished in month 6.
  EXPECT_EQ(b->m_nValueH, 50);
  EXPECT_TRUE(b->m_bFlagA);
  m_small.m_campaign.m_date = CDate(1548, 6, 1, 0, 0);
  m_castle->UpdateBlocksProgress();
  EXPECT_EQ(b->m_nValueH, 100);
  EXPECT_FALSE(b->m_bFlagA);
  EXPECT_EQ(Built(6), 1);
  EXPECT_EQ(InProgress(6), 0);
  EXPECT_EQ(m_castle->CountBuiltFacilities(9, 100), 1);
  EXPECT_EQ(m_castle->GetBlockProgress(9), 100);

  // Types 5 and 6 are built at once; types above 14 take 3 months.
  m_castle->m_resource.m_nSupplies = 1000;
  CTerritory* c = Start(6, 1, 0);
  EXPECT_EQ(Built(20), 1);
  EXPECT_EQ(c->m_nValueG, 6);

  // Destroying: an unfinished 21 lowers its in-progress counter, a finished 18 its built one.
  CTerritory* d = Start(21, 2, 6);
  CTerritory* e = Start(18, 3, 0);
  EXPECT_EQ(e->m_nValueG, 3);
  m_castle->UpdateBlocksProgress();
  EXPECT_EQ(d->m_nValueH, 0);
  // Progress is not cut at 100: 6 months passed on a 3-month block give 200.
  EXPECT_EQ(e->m_nValueH, 200);
  EXPECT_EQ(InProgress(18), 1);
  EXPECT_EQ(Built(13), 1);
  m_castle->DestroyBlock(2);
  EXPECT_EQ(InProgress(18), 0);
  // Copied while the block still exists, for the lookup after it has been destroyed.
  const int32_t nDestroyedID = e->m_nID;
  m_castle->DestroyBlock(3);
  EXPECT_EQ(Built(13), 0);
  EXPECT_EQ(m_castle->FindBlockOfType(18), nullptr);
  EXPECT_EQ(m_small.m_campaign.m_territoryList.FindById(nDestroyedID), nullptr);
  // A counter never goes below 0, an empty slot and a type without counter stay as they are.
  m_castle->m_resource.m_anBuiltFacilities[6] = 0;
  m_castle->DestroyBlock(0);
  EXPECT_EQ(Built(6), 0);
  m_castle->DestroyBlock(7);
  m_castle->DestroyBlock(1);
  // Four blocks were started and slots 2 and 3 emptied above, so a count of 1 means that the calls
  // for slots 0, 7 and 1 removed just one block between them.
  EXPECT_EQ(m_castle->m_listFacilities.GetCount(), 1);
}

TEST_F(CastleBlocksTest, LookUpsPricesAndLocalFacilities) {
  m_castle->m_resource.m_nSupplies = 1000;
  EXPECT_TRUE(m_castle->HasNoFacilities());
  CTerritory* b = Start(4, 0, 0);
  b->m_nValueB = 7;
  b->m_nValueC = 30;
  Start(4, 1, 0)->m_nValueC = 99;  // only the first block of a type is read
  EXPECT_EQ(m_castle->GetFacilityValue(4), 30);
  EXPECT_EQ(m_castle->GetFacilitySecondValue(4), 7);
  EXPECT_EQ(m_castle->GetFacilityAdviceValue(4), 2100);
  EXPECT_EQ(m_castle->GetFacilityAdviceValue(8), 0);
  EXPECT_EQ(m_castle->GetFacilityAdviceValue(2), 0);  // no block of the type
  // The second type 4 block's 99 is left out here too; adding it would give 129.
  EXPECT_EQ(m_castle->SumFacilityValues(), 30);
  // A type of -1 counts blocks of every type, and a minimum progress of 0 lets unfinished ones in.
  EXPECT_EQ(m_castle->CountBuiltFacilities(-1, 0), 2);
  EXPECT_EQ(CCastle::GetFacilityPrice(9), 3000);
  EXPECT_EQ(CCastle::GetFacilityPrice(2), 0);
  EXPECT_FALSE(m_castle->IsLocalFacilityHere(15));
  SetVariantFlag(EGameVariant::Brask);
  // The price is a static call that reads the global variant: the type 9 that cost 3000 before the
  // switch has no price in Brask.
  EXPECT_EQ(CCastle::GetFacilityPrice(9), 0);
  EXPECT_EQ(CCastle::GetFacilityPrice(23), 1000);
  m_castle->m_nID = 4;
  EXPECT_TRUE(m_castle->IsLocalFacilityHere(15));
  EXPECT_TRUE(m_castle->IsLocalFacilityHere(23));
  EXPECT_FALSE(m_castle->IsLocalFacilityHere(4));
  EXPECT_FALSE(m_castle->IsLocalFacilityHere(1));
}

TEST_F(CastleBlocksTest, FacilityChoice) {
  SetVariantFlag(EGameVariant::Ulvo);
  EXPECT_EQ(m_castle->ChooseFacilityToBuild(), 1);
  SetVariantFlag(EGameVariant::Pemra);
  SeedRandomStream(0, 7);
  // Read after seeding, so that the difference below counts just the draws made by the choice.
  const int nDraws = GetRandomDrawCount();
  const int t = m_castle->ChooseFacilityToBuild();
  EXPECT_TRUE(t == 1 || t == 4 || t == 8 || t == 9 || t == 12 || t == 13 || t == 14) << t;
  EXPECT_GE(GetRandomDrawCount(), nDraws + 1);
  // The same seed gives the same choice.
  SeedRandomStream(0, 7);
  EXPECT_EQ(m_castle->ChooseFacilityToBuild(), t);
  // Brask castle 21 without blocks: the local type 21 weighs 100 and wins every draw below it.
  SetVariantFlag(EGameVariant::Brask);
  m_castle->m_nID = 21;
  // Indexed by facility type, so the choice must stay within 0 to 24.
  int anCount[25] = {};
  SeedRandomStream(0, 3);
  // Nothing is built between the draws, so all 200 are made for the same empty castle and only the
  // random stream moves on.
  for (int i = 0; i < 200; ++i) ++anCount[m_castle->ChooseFacilityToBuild()];
  EXPECT_GT(anCount[4], 0);  // weight 100 for the first type-4 block
  for (int k : {2, 5, 6, 7, 9, 11, 12, 13, 14, 18, 24}) EXPECT_EQ(anCount[k], 0) << k;
}

TEST_F(CastleBlocksTest, BlockConditionFactor) {
  EXPECT_DOUBLE_EQ(m_castle->GetBlockConditionFactor(), 1.0);
  m_castle->m_resource.m_nSupplies = 1000;
  CTerritory* b = Start(3, 0, 0);
  SetVariantFlag(EGameVariant::Pemra);
  // No progress update has run since the start, so the block still stands at 0 and pulls the
  // factor down to 0.
  EXPECT_DOUBLE_EQ(m_castle->GetBlockConditionFactor(), 0.0);
  b->m_nValueH = 100;
  EXPECT_DOUBLE_EQ(m_castle->GetBlockConditionFactor(), 1.0);
  SetVariantFlag(EGameVariant::Irda);
  // With progress back at 0, a factor of 1 shows that Irda does not read it and goes by the other
  // two values.
  b->m_nValueH = 0;
  b->m_nValueD = 900;
  b->m_nValueE = 500;
  EXPECT_DOUBLE_EQ(m_castle->GetBlockConditionFactor(), 1.0);
  // The getter also writes: a value of 900 above the limit of 500 is cut to 500 in the block
  // itself.
  EXPECT_EQ(b->m_nValueD, 500);
}

TEST_F(CastleBlocksTest, PublicOrderMovesAQuarterTowardItsTarget) {
  CPerson* pRuler = m_small.AddPerson(100, m_castle, PERSON_JOB_RULER);
  pRuler->m_nCharisma = 50;  // a mood of 1 moves his popularity by 1
  m_castle->m_adPhilosophyWeights[0] = 1.0;
  m_castle->m_dLocalTax = 0.0;  // contentment 1
  m_castle->m_resource.m_nPopulation = 1000;
  m_castle->m_nPublicOrder = 40;
  // Kept before the first update, because each update may move the ruler's popularity.
  const int nPopularity = pRuler->m_nPopularity;
  m_castle->UpdatePublicOrder();
  EXPECT_DOUBLE_EQ(m_castle->m_dTaxContentment, 1.0);
  // f = 98 plus the small safety and faith parts: target 98 or 99.
  const int nTarget = std::max(1, RoundToInt(100 * (0.98 + 0.01 * m_castle->m_dOrderSafety + 0.01 * m_castle->m_dOrderFaith)));
  // Three quarters of the old order stay, 40 x 0.75 = 30, and a quarter of the target is added.
  // With a target of 99, 24.75 rounds to 25 and the order becomes 55, a change of +15.
  EXPECT_EQ(m_castle->m_nPublicOrder, RoundToInt(nTarget * 0.25) + 30);
  EXPECT_EQ(m_castle->m_nPublicOrderChange, m_castle->m_nPublicOrder - 40);
  EXPECT_EQ(pRuler->m_nPopularity, nPopularity + 1);
  // Unhappy taxpayers: E below 0.5 lowers the target; the order falls and the ruler loses.
  m_castle->m_dLocalTax = 0.7;
  m_castle->m_nPublicOrder = 45;
  m_castle->UpdatePublicOrder();
  EXPECT_LT(m_castle->m_nPublicOrderChange, 0);
  // The point won by the first update is lost again, which brings him back to the starting value.
  EXPECT_EQ(pRuler->m_nPopularity, nPopularity);
  // A large castle weighs the three components equally.
  m_castle->m_resource.m_nPopulation = 260000;
  m_castle->m_dLocalTax = 0.0;
  // From an old order of 0 nothing is carried over, so the result is the rounded quarter of the
  // target alone.
  m_castle->m_nPublicOrder = 0;
  m_castle->UpdatePublicOrder();
  const double f = 100 * (m_castle->m_dTaxContentment + m_castle->m_dOrderSafety + m_castle->m_dOrderFaith) * 0.33333333;
  EXPECT_EQ(m_castle->m_nPublicOrder, RoundToInt(std::max(1, RoundToInt(f)) * 0.25));
}

TEST_F(CastleBlocksTest, ReligionSharesAlwaysSumToOne) {
  CPerson* pRuler = m_small.AddPerson(100, m_castle, PERSON_JOB_RULER);
  CCastle* pNear = AddCastle(2);
  // Sharing one position leaves no distance between the castles, so the spread of religion can
  // reach the second one.
  pNear->m_ptPosition = m_castle->m_ptPosition;
  SeedRandomStream(0, 11);
  for (int nReligion : {0, 1, 2}) {
    pRuler->m_nReligion = nReligion;
    // The shares are not reset between religions, so each ruler's faith starts from what the 30
    // rounds before left behind. The sum is compared with a tolerance because repeated additions
    // of doubles leave small rounding errors.
    for (int i = 0; i < 30; ++i) {
      m_castle->UpdateReligionShares();
      const double* s = m_castle->m_adPhilosophyWeights;
      EXPECT_NEAR(s[0] + s[1] + s[2], 1.0, 1e-12);
      EXPECT_EQ(m_castle->m_nPhilosophy, nReligion);
    }
  }
  // Religion 2 spreads to the castle next door; without nation 2, religion 1 is held at its cap.
  EXPECT_GT(pNear->m_adPhilosophyWeights[2], 0.0);
  EXPECT_DOUBLE_EQ(pNear->m_adPhilosophyWeights[1], 0.0);
  // Nation 2's castles follow religion 1.
  CNation* p2 = m_small.AddNation(2);
  // The ruler still holds religion 2 from the last round, yet the castle reports 1 as soon as it
  // belongs to nation 2.
  m_castle->m_pNation = p2;
  m_castle->UpdateReligionShares();
  EXPECT_EQ(m_castle->m_nPhilosophy, 1);
  EXPECT_DOUBLE_EQ(m_castle->GetReligionFactor(3), 1.0);
  m_castle->m_adPhilosophyWeights[0] = m_castle->m_adPhilosophyWeights[1] = m_castle->m_adPhilosophyWeights[2] = 0.0;
  // A share of 0 gives half the effect rather than none; in Brask the same empty share gives the
  // full 1.0.
  EXPECT_DOUBLE_EQ(m_castle->GetReligionFactor(0), 0.5);
  SetVariantFlag(EGameVariant::Brask);
  EXPECT_DOUBLE_EQ(m_castle->GetReligionFactor(0), 1.0);
}

TEST_F(CastleBlocksTest, DamageCountsDown) {
  // Points into the castle's own array, so later reads through it see what the countdown has done.
  int32_t* t = m_castle->m_anCountdowns;
  t[0] = 0;
  t[2] = 2;
  t[5] = 1;
  m_castle->m_nCountdownValue = 0x30;
  m_castle->m_nCountdownSourceID = 5;
  EXPECT_EQ(m_castle->GetMaxDamageTurns(), 2);
  m_castle->CountDownDamage();
  // The first counter was already 0: the marks went at once (and stay gone).
  EXPECT_EQ(m_castle->m_nCountdownValue, 0u);
  EXPECT_EQ(m_castle->m_nCountdownSourceID, -1);
  EXPECT_EQ(t[2], 1);
  EXPECT_EQ(t[5], 0);
  m_castle->m_nCountdownValue = 0x30;
  m_castle->m_nCountdownSourceID = 5;
  // The first counter governs the marks: while it runs 3, 2, 1 they stay, and the call that brings
  // it to 0 clears them. The counter at index 2 is already 0 after the next call, so the maximum
  // of 2 checked there comes from this one.
  t[0] = 3;
  m_castle->CountDownDamage();
  EXPECT_EQ(m_castle->m_nCountdownValue, 0x30u);
  EXPECT_EQ(m_castle->GetMaxDamageTurns(), 2);
  for (int i = 0; i < 2; ++i) m_castle->CountDownDamage();
  EXPECT_EQ(m_castle->GetMaxDamageTurns(), 0);
  EXPECT_EQ(m_castle->m_nCountdownValue, 0u);
}

TEST_F(CastleBlocksTest, TradeBetweenMarkets) {
  SetVariantFlag(EGameVariant::Pemra);
  CCastle* pOther = AddCastle(2);
  pOther->m_ptPosition = CPoint2i(m_castle->m_ptPosition.m_nX + 42 * 2, m_castle->m_ptPosition.m_nY);
  m_castle->m_resource.m_dSuppliesRate = 100.0;
  pOther->m_resource.m_dSuppliesRate = 50.0;
  EXPECT_EQ(m_castle->GetTradeValue(m_castle), 0);
  // Two cells of 42 give the route cost of 84.
  EXPECT_DOUBLE_EQ(m_castle->GetTradeRouteCost(pOther), 84.0);
  EXPECT_EQ(m_castle->GetTradeValue(pOther), 35);  // 0.7 x min(100, 50)
  // An enemy army on the castle stops its production, and with it the trade.
  m_castle->m_dwFlags2 = CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE;
  EXPECT_EQ(m_castle->GetTradeValue(pOther), 0);
  m_castle->m_dwFlags2 = 0;
  // Income needs a finished market on both sides and a partner.
  EXPECT_EQ(m_castle->GetTradeIncome(), 0);
  m_castle->m_resource.m_nSupplies = pOther->m_resource.m_nSupplies = 10000;
  // Progress is set to 100 by hand to finish the market at once. With a market on this side only,
  // the income stays 0.
  Start(3, 0, 0)->m_nValueH = 100;
  EXPECT_EQ(m_castle->GetTradeIncome(), 0);
  // Ordered by hand because the Start helper builds only in the fixture's first castle.
  CCastle::SBlockOrder order;
  order.nFacilityType = 3;
  pOther->StartBlock(order)->m_nValueH = 100;
  EXPECT_EQ(m_castle->GetTradeIncome(), 35);
  CNation* p2 = m_small.AddNation(2);
  pOther->m_pNation = p2;
  EXPECT_EQ(m_castle->GetTradeIncome(), 0);
  // The treaty is entered only for the nation whose castle asks; the partner's nation needs no
  // entry of its own for this income.
  m_nation->m_setTradeTreaties.Insert(2);
  EXPECT_EQ(m_castle->GetTradeIncome(), 35);
}

TEST_F(CastleBlocksTest, BraskTradeGoesToTheNationsTreasuryOrWithoutItToTheCastlesStock) {
  SetVariantFlag(EGameVariant::Brask);
  CCastle* pPartner = AddCastle(2);
  CCastle* pNoMarket = AddCastle(3);
  for (CCastle* c : {pPartner, pNoMarket})
    c->m_ptPosition = CPoint2i(m_castle->m_ptPosition.m_nX + 42 * 2, m_castle->m_ptPosition.m_nY);
  m_castle->m_resource.m_dSuppliesRate = 100.0;
  pPartner->m_resource.m_dSuppliesRate = pNoMarket->m_resource.m_dSuppliesRate = 50.0;
  for (CCastle* c : {m_castle, pPartner}) {
    c->m_resource.m_nSupplies = 1000;
    CCastle::SBlockOrder order;
    order.nFacilityType = 3;
    order.nPrice = 100;
    // Both castles pay 100 out of 1000, which leaves their stocks equal for the comparisons below.
    c->StartBlock(order)->m_nValueH = 100;
  }
  // A market still being built does not trade.
  CCastle::SBlockOrder order;
  order.nFacilityType = 3;
  pNoMarket->m_resource.m_nSupplies = 1000;
  pNoMarket->StartBlock(order)->m_nValueH = 99;
  EXPECT_EQ(m_castle->GetTradeIncomeWith(m_castle), 0);
  // Starting values that are not 0 show what is added and what is reset: the treasury should go
  // from 10 to 10 + 70 = 80, and the 5 of tax income should be cleared without being paid in.
  m_nation->m_nTreasury = 10;
  m_nation->m_nTaxIncomeThisTurn = 5;
  g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
  m_small.m_campaign.CollectTradeIncome();
  // Each of the two markets earns 0.7 x min(100, 50) from the other.
  EXPECT_EQ(m_castle->m_nTradeIncomeThisTurn, 35);
  EXPECT_EQ(pPartner->m_nTradeIncomeThisTurn, 35);
  EXPECT_EQ(pNoMarket->m_nTradeIncomeThisTurn, 0);
  EXPECT_EQ(m_nation->m_nTradeIncomeThisTurn, 70);
  EXPECT_EQ(m_nation->m_nTaxIncomeThisTurn, 0);
  EXPECT_EQ(m_nation->m_nTreasury, 80);
  // Base for the second run, in which each market castle's stock must grow by its 35.
  const int nStock = m_castle->m_resource.m_nSupplies;
  EXPECT_EQ(pPartner->m_resource.m_nSupplies, nStock);

  g_dwGameFlags &= ~GAMEFLAG_NATIONAL_TREASURY;
  const int nNoMarketStock = pNoMarket->m_resource.m_nSupplies;
  m_small.m_campaign.CollectTradeIncome();
  // The nation's income of the turn is set anew by each call, so the 70 of the first run does not
  // linger once the castles keep their own trade.
  EXPECT_EQ(m_nation->m_nTradeIncomeThisTurn, 0);
  EXPECT_EQ(m_nation->m_nTreasury, 80);
  EXPECT_EQ(m_castle->m_resource.m_nSupplies, nStock + 35);
  EXPECT_EQ(pPartner->m_resource.m_nSupplies, nStock + 35);
  EXPECT_EQ(pNoMarket->m_resource.m_nSupplies, nNoMarketStock);
}

}  // namespace
