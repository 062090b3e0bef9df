// The economy of the player's capital on the second map's turn: the facilities' levels and the
// productions they give, the city hall, the gold income, the coins' payment and the merchant.
#include <cstdint>
#include <memory>

#include "Wrld2TurnFixture.h"

namespace {

class Wrld2CapitalTest : public Wrld2TurnTest {
 protected:
  // Looked up anew on each call, so it follows the campaign last given to Hold(). The tests call
  // Hold() before using this or Clan(), as the pointer is dereferenced unchecked.
  CCastle& Capital() { return *m_turn.GetPlayerCapital(); }
  CNation& Clan() { return *m_turn.GetPlayerClan(); }
};

// Each case builds one facility at a level, raises it once and reads the rate of the new level: a
// farm raised from 2 to 3 gives 30. The farm drives the cavalry rate, the barrack the archers' and
// the blacksmith the riflemen's.
TEST_F(Wrld2CapitalTest, TheLevelsOfTheProductionFacilitiesSetTheirProduction) {
  struct Case {
    int nFacility;
    int nLevel;  // before the raise
    // A pointer to member lets one loop read whichever of the three rates the case is about.
    double CCastleResource::*pdRate;
    double dRate;
  };
  const Case cases[] = {
      {WRLD2_FACILITY_FARM, 1, &CCastleResource::m_dCavalryRate, 15},
      {WRLD2_FACILITY_FARM, 2, &CCastleResource::m_dCavalryRate, 30},
      {WRLD2_FACILITY_FARM, 6, &CCastleResource::m_dCavalryRate, 60},
      {WRLD2_FACILITY_FARM, 14, &CCastleResource::m_dCavalryRate, 100},
      {WRLD2_FACILITY_BARRACK, 0, &CCastleResource::m_dArchersRate, 100},
      {WRLD2_FACILITY_BARRACK, 20, &CCastleResource::m_dArchersRate, 500},
      {WRLD2_FACILITY_BLACKSMITH, 3, &CCastleResource::m_dRiflemenRate, 20},
      {WRLD2_FACILITY_BLACKSMITH, 13, &CCastleResource::m_dRiflemenRate, 40},
      {WRLD2_FACILITY_BLACKSMITH, 14, &CCastleResource::m_dRiflemenRate, 80},
  };
  for (const Case& k : cases) {
    // A fresh campaign per case, so no earlier raise carries over. Build() has to come before
    // Hold(), because the move leaves c empty.
    auto c = MakeSubCampaign();
    Build(*c, k.nFacility, k.nLevel);
    Hold(std::move(c));
    EXPECT_EQ(m_turn.RaiseFacility(k.nFacility), k.nLevel + 1) << k.nFacility << " " << k.nLevel;
    EXPECT_EQ(m_turn.GetFacilityLevel(k.nFacility), k.nLevel + 1);
    EXPECT_DOUBLE_EQ(Capital().m_resource.*k.pdRate, k.dRate) << k.nFacility << " " << k.nLevel;
  }
}

// Not built differs from built at level 0: a barrack at level 0 rises to 1 in the test above,
// while here the raise returns 0 and the rates stay.
TEST_F(Wrld2CapitalTest, RaisingWhatIsNotBuiltAddsNothing) {
  Hold(MakeSubCampaign());
  // A copy, not a reference; a reference would compare the resource with itself.
  const CCastleResource before = Capital().m_resource;
  for (int nFacility : {WRLD2_FACILITY_BLACKSMITH, WRLD2_FACILITY_BARRACK, WRLD2_FACILITY_FARM,
                        WRLD2_FACILITY_GOLD_MINE, WRLD2_FACILITY_NINJA_HOUSE})
    EXPECT_EQ(m_turn.RaiseFacility(nFacility), 0) << nFacility;
  EXPECT_DOUBLE_EQ(Capital().m_resource.m_dRiflemenRate, before.m_dRiflemenRate);
  EXPECT_DOUBLE_EQ(Capital().m_resource.m_dArchersRate, before.m_dArchersRate);
  EXPECT_DOUBLE_EQ(Capital().m_resource.m_dCavalryRate, before.m_dCavalryRate);
  // No ninja house: nobody is hired.
  const int nPersons = C().m_personList.GetCount();
  EXPECT_EQ(m_turn.HireNinja(false), nullptr);
  EXPECT_EQ(C().m_personList.GetCount(), nPersons);
}

TEST_F(Wrld2CapitalTest, TheCityHallIsBuiltForOneGoldWhileThereIsAny) {
  auto c = MakeSubCampaign();
  Build(*c, WRLD2_FACILITY_CITY_HALL, 0);
  Hold(std::move(c));
  // With an empty treasury the build must fail and leave level 0. With 2 gold it succeeds and
  // leaves 1.
  Clan().m_nTreasury = 0;
  EXPECT_FALSE(m_turn.BuildCityHall());
  EXPECT_EQ(m_turn.GetFacilityLevel(WRLD2_FACILITY_CITY_HALL), 0);
  Clan().m_nTreasury = 2;
  EXPECT_TRUE(m_turn.BuildCityHall());
  EXPECT_EQ(m_turn.GetFacilityLevel(WRLD2_FACILITY_CITY_HALL), 1);
  EXPECT_EQ(Clan().m_nTreasury, 1);
}

TEST_F(Wrld2CapitalTest, TheGoldIncomeFollowsTheSourceTheMineAndTheDifficulty) {
  struct Case {
    int32_t nSource;
    int nMineLevel;
    bool bEasy;
    int32_t nIncome;
  };
  // The mine's effect comes in steps: a source of 300 gives 1 at level 6 but 2 at level 7. Sources
  // 1000 and 1300 both give 5, and a negative source gives 0.
  const Case cases[] = {
      {0, 0, false, 0},   {1000, 0, false, 5}, {1300, 0, false, 5}, {300, 7, false, 2},
      {300, 0, true, 3},  {-500, 0, false, 0}, {300, 6, false, 1},  {300, 15, true, 4},
  };
  for (const Case& k : cases) {
    // Set or cleared for each case, so that no case inherits the difficulty of the one before.
    if (k.bEasy)
      g_dwGameFlags |= GAMEFLAG_DIFFICULTY_EASY;
    else
      g_dwGameFlags &= ~GAMEFLAG_DIFFICULTY_EASY;
    EXPECT_EQ(CWrld2Turn::GoldIncome(k.nSource, CWrld2Turn::GoldMineFactor(k.nMineLevel)), k.nIncome)
        << k.nSource << " " << k.nMineLevel << " " << k.bEasy;
  }
  // The factor falls as the mine grows, while the income it leads to rises.
  EXPECT_DOUBLE_EQ(CWrld2Turn::GoldMineFactor(0), 1.0);
  EXPECT_DOUBLE_EQ(CWrld2Turn::GoldMineFactor(2), 0.95);
  EXPECT_DOUBLE_EQ(CWrld2Turn::GoldMineFactor(6), 0.85);
  // Outside Brask there is no income.
  SetVariant(EGameVariant::Irda);
  EXPECT_EQ(CWrld2Turn::GoldIncome(1000, 1.0), 0);
}

TEST_F(Wrld2CapitalTest, TheIncomeAndTheCoinsPayKeepTheTreasuryInItsRange) {
  Hold(MakeSubCampaign());
  Clan().m_nTreasury = 4;
  m_turn.ReceiveGoldIncome(3);
  EXPECT_EQ(Clan().m_nTreasury, 7);
  // INT32_MAX - 1 + 5 does not fit in 32 bits, so the income has to stop at the maximum instead of
  // wrapping to a negative treasury.
  Clan().m_nTreasury = INT32_MAX - 1;
  m_turn.ReceiveGoldIncome(5);
  EXPECT_EQ(Clan().m_nTreasury, INT32_MAX);
  Clan().m_nTreasury = 1;
  m_turn.PayCoin();
  EXPECT_EQ(Clan().m_nTreasury, 0);
  m_turn.PayCoin();
  EXPECT_EQ(Clan().m_nTreasury, 0);  // never below 0
}

TEST_F(Wrld2CapitalTest, TheMerchantSellsForPiecesPaidTowardsAnyGood) {
  Hold(MakeSubCampaign());
  // A reference to the clan's counter, so assigning to it below sets up how many pieces are
  // already paid. The counter is shared by all three goods.
  int32_t& nPaid = Wrld2MerchantPaid(Clan());
  CCastleResource& r = Capital().m_resource;
  // One piece with gold 1, then one more with gold 0: 50 soldiers, gold back to 0.
  Clan().m_nTreasury = 1;
  const int nSoldiers = r.m_nArchers;
  // True pays a single piece. Soldiers take two, so the first call only counts up and the second
  // delivers 50 and clears the counter.
  m_turn.BuySoldiers(true);
  EXPECT_EQ(Clan().m_nTreasury, 0);
  EXPECT_EQ(nPaid, 1);
  m_turn.BuySoldiers(true);
  EXPECT_EQ(r.m_nArchers, nSoldiers + 50);
  EXPECT_EQ(nPaid, 0);
  EXPECT_EQ(Clan().m_nTreasury, 0);
  // Four paid towards horses, then a rifle bought at once: one gold comes back.
  nPaid = 4;
  Clan().m_nTreasury = 2;
  const int nRifles = r.m_nRiflemen;
  // False settles the whole price at once. Rifles cost 3 and 4 are already paid, so the treasury
  // goes from 2 to 3.
  m_turn.BuyRifles(false);
  EXPECT_EQ(Clan().m_nTreasury, 3);
  EXPECT_EQ(r.m_nRiflemen, nRifles + 10);
  EXPECT_EQ(nPaid, 0);
  // The horses at once with the gold: 30 of them for 5.
  Clan().m_nTreasury = 6;
  const int nHorses = r.m_nCavalry;
  m_turn.BuyHorses(false);
  EXPECT_EQ(Clan().m_nTreasury, 1);
  EXPECT_EQ(r.m_nCavalry, nHorses + 30);
  // The rest of a soldier purchase at once without the gold: nothing.
  nPaid = 1;
  Clan().m_nTreasury = 0;
  // One of the two pieces is paid and one is lacking, with no gold for it: the counter keeps its
  // 1, and the archers still show only the 50 bought earlier.
  m_turn.BuySoldiers(false);
  EXPECT_EQ(nPaid, 1);
  EXPECT_EQ(Clan().m_nTreasury, 0);
  EXPECT_EQ(r.m_nArchers, nSoldiers + 50);
}

}  // namespace
