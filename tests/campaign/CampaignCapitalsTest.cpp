// The capitals' stocks: the threat test that empties a beaten capital, the tournament's
// resupply, the weak-capital test, and the scripted campaign's grants at a mission's end.
#include <gtest/gtest.h>

#include <array>

#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

using Stocks = std::array<int, 4>;

Stocks StocksOf(const CCastle& c) {
  Stocks s{};
  for (int k = 0; k < 4; ++k) s[k] = c.GetResourceAmount(k);
  return s;
}

void SetStocks(CCastle& c, const Stocks& s) {
  for (int k = 0; k < 4; ++k) c.AddResource(s[k] - c.GetResourceAmount(k), k, false);
}

class CampaignCapitalsTest : public ::testing::Test {
 protected:
  // A nation whose capital (castle id = nation id + 100) holds the stocks and a general leading
  // the troops given.
  CCastle* AddCapital(int32_t nNationID, const Stocks& stocks, int nGeneralTroops = 100) {
    CNation* n = m_sc.AddNation(nNationID);
    CCastle* c = m_sc.AddCastle(nNationID + 100, n);
    n->m_nCapitalID = c->m_nID;
    SetStocks(*c, stocks);
    CPerson* g = m_sc.AddPerson(nNationID * 100, c);
    g->m_nTroopCount = nGeneralTroops;
    return c;
  }
  void NameInBattleHandOver(int32_t nNationID) {
    CCampaignData& cd = m_sc.m_campaign;
    cd.m_bBattlePending = 1;
    cd.m_nBattleNationA = nNationID;
    cd.m_bBattleFlag = nNationID == cd.m_nPlayerNationID ? 0 : 1;
  }

  SmallCampaign m_sc;
};

TEST_F(CampaignCapitalsTest, AThreatenedCapitalLosesItsStocks) {
  CCampaignData& cd = m_sc.m_campaign;
  CCastle* strong = AddCapital(1, {300, 300, 0, 0});
  CCastle* thin = AddCapital(2, {100, 99, 0, 0});
  CCastle* leaderless = AddCapital(3, {300, 300, 50, 50}, 0);
  CCastle* named = AddCapital(4, {300, 300, 50, 50});
  m_sc.AddNation(5);  // no capital
  NameInBattleHandOver(4);
  EXPECT_FALSE(cd.CheckCapitalThreat(1));
  EXPECT_EQ(StocksOf(*strong), (Stocks{300, 300, 0, 0}));
  for (auto [id, c] : {std::pair{2, thin}, std::pair{3, leaderless}, std::pair{4, named}}) {
    EXPECT_TRUE(cd.CheckCapitalThreat(id)) << id;
    EXPECT_EQ(StocksOf(*c), (Stocks{0, 0, 0, 0})) << id;
  }
  EXPECT_TRUE(cd.CheckCapitalThreat(5));
  EXPECT_TRUE(cd.CheckCapitalThreat(77));
  // The hand-over names the player's own nation only when its flag is clear.
  cd.m_nPlayerNationID = 1;
  cd.m_nBattleNationA = 1;
  EXPECT_FALSE(cd.CheckCapitalThreat(1));
  cd.m_bBattleFlag = 0;
  EXPECT_TRUE(cd.CheckCapitalThreat(1));
}

TEST_F(CampaignCapitalsTest, AFreshStartGivesEveryCapitalTheSameStocks) {
  CCastle* a = AddCapital(1, {5000, 7, 0, 9});
  CCastle* b = AddCapital(2, {0, 0, 0, 0}, 0);
  for (EGameVariant v : kAllVariants) {
    ScopedGameFlags flags;
    SetVariantFlag(v);
    SetStocks(*a, {5000, 7, 0, 9});
    m_sc.m_campaign.SetCapitalResources(true);
    const Stocks want = v == EGameVariant::Irda ? Stocks{5000, 7, 0, 9} : Stocks{200, 1000, 120, 200};
    EXPECT_EQ(StocksOf(*a), want) << VariantName(v);
    EXPECT_EQ(StocksOf(*b), v == EGameVariant::Irda ? Stocks{} : want) << VariantName(v);
  }
}

TEST_F(CampaignCapitalsTest, TheResupplyFeedsStandingCapitalsUpToTheirCaps) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CCampaignData& cd = m_sc.m_campaign;
  CCastle* player = AddCapital(1, {300, 300, 0, 0});
  CCastle* nearCap = AddCapital(2, {990, 1900, 1000, 5}, 50);
  CCastle* beaten = AddCapital(3, {100, 0, 0, 0});
  CCastle* named = AddCapital(4, {400, 400, 400, 400});
  cd.m_nPlayerNationID = 1;
  NameInBattleHandOver(4);
  cd.SetCapitalResources(false);
  // The player's capital gets its own share, then the bounty for the named (beaten) nation.
  EXPECT_EQ(StocksOf(*player), (Stocks{300 + 40 + 80, 300 + 160 + 200, 20 + 60, 20 + 60}));
  EXPECT_EQ(StocksOf(*nearCap), (Stocks{1000, 2000, 1000, 25}));
  EXPECT_EQ(StocksOf(*beaten), (Stocks{0, 0, 0, 0}));
  EXPECT_EQ(StocksOf(*named), (Stocks{0, 0, 0, 0}));
  // A beaten nation the hand-over does not name brings the player nothing.
  cd.m_bBattlePending = 0;
  SetStocks(*player, {300, 300, 0, 0});
  cd.SetCapitalResources(false);
  EXPECT_EQ(StocksOf(*player), (Stocks{340, 460, 20, 20}));
}

TEST_F(CampaignCapitalsTest, ACapitalIsWeakWithFewGeneralsOrFewSoldiers) {
  CCampaignData& cd = m_sc.m_campaign;
  struct SCase {
    int generals, busy, soldiers;
    bool weak;
  };
  const SCase cases[] = {{8, 0, 900, false}, {7, 0, 900, true}, {8, 0, 899, true},
                         {9, 1, 900, false}, {9, 2, 2000, true}};
  int32_t nNation = 10;
  for (const SCase& s : cases) {
    CCastle* c = AddCapital(nNation, {s.soldiers, 0, 0, 0}, 0);
    for (int i = 0; i < s.generals; ++i) {
      CPerson* g = m_sc.AddPerson(nNation * 100 + 1 + i, c);
      g->m_nBusyTurns = i < s.busy ? 3 : 0;
      g->m_nTroopCount = 0;  // the castle's own soldiers are the ones counted
      c->m_listReserveGenerals.AddTail(g);
    }
    EXPECT_EQ(cd.IsNationWeak(nNation), s.weak) << s.generals << " generals, " << s.busy << " away, "
                                                << s.soldiers << " soldiers";
    ++nNation;
  }
  EXPECT_TRUE(cd.IsNationWeak(99));
}

TEST_F(CampaignCapitalsTest, AMissionsEndGrantsReachTheCapitals) {
  ScopedGameFlags flags(GAMEFLAG_ULVO);
  CCampaignData& cd = m_sc.m_campaign;
  CCastle* first = AddCapital(1, {5, 6, 7, 8});
  CCastle* third = AddCapital(3, {1, 1, 1, 1});
  CCastle* seventh = AddCapital(7, {9, 9, 9, 9});
  m_sc.AddNation(8);  // the opponent of many steps, without a capital: passed over
  cd.m_nMissionNumber = 4;
  cd.ApplyMissionEndGrants(8, true);
  EXPECT_EQ(StocksOf(*first), (Stocks{5, 6, 7, 8}));
  EXPECT_EQ(StocksOf(*third), (Stocks{201, 301, 41, 301}));
  EXPECT_EQ(StocksOf(*seventh), (Stocks{9, 9, 9, 9}));
  cd.ApplyMissionEndGrants(6, false);  // the opponent is nation 8: only nation 1 gains
  EXPECT_EQ(StocksOf(*first), (Stocks{85, 86, 47, 88}));
  // Without a mission of its own the troops are cleared before the restock.
  first->m_resource.m_nRiflemen = 44;
  cd.m_nMissionNumber = -1;
  cd.ApplyMissionEndGrants(1, true);
  EXPECT_EQ(StocksOf(*first), (Stocks{80, 200, 0, 200}));
  EXPECT_EQ(first->m_resource.m_nRiflemen, 0);
  EXPECT_EQ(StocksOf(*seventh), (Stocks{160, 2000, 80, 25}));
  // Other builds grant nothing.
  ScopedGameFlags brask(GAMEFLAG_BRASK);
  cd.ApplyMissionEndGrants(8, true);
  EXPECT_EQ(StocksOf(*third), (Stocks{200, 2000, 120, 240}));
}

}  // namespace
