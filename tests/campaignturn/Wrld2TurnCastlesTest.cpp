// Castles changing hands on the second map's turn, the battles it decides on the map and the
// territories the battles and the yielding player give away.
#include <memory>

#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "Wrld2TurnFixture.h"

namespace {

// Runs m_turn against small test campaigns and judges each transfer or battle by two traces: the
// state left in the campaign and the calls written down in m_hooks. A test gives the turn its
// campaign through Hold, prepares holders or armies, and then calls one method of the turn. Castle
// transfers and settled battles take the territory at stake from m_nEventTerritoryId, so that id
// has to be set before the call. Clan 7 is the player's side, and several results depend on
// whether it attacks, defends or takes no part.
TEST_F(Wrld2TurnTest, CastleTransfersTellWhatBecameOfTheOldClan) {
  struct Case {
    const char* pszWhat;
    int32_t nCastle;
    int32_t nNew;
    bool bMilitary;
    int32_t nOldColour;
    bool bAnnounced;    // the old clan's end is prepared
    bool bElimination;  // and told
    bool bEnds;         // the sub-campaign ends
  };
  const Case cases[] = {
      {"peaceful, the old clan keeps castles", 17, 7, false, 5, true, false, false},
      {"conquest of a clan's last castle", 23, 7, true, 5, true, true, false},
      {"from a neutral holder", 23, 7, true, NATION_COLOUR_WHITE, false, false, false},
      {"the player's ruler is dead", 9, 5, true, 7, true, false, true},
  };
  for (const Case& k : cases) {
    auto c = MakeSubCampaign();
    // The rows for castle 23 need an old holder who loses everything with it. The other castles
    // keep the holders of the sub-campaign, and nOldColour is not read for them.
    if (k.nCastle == 23) {
      // Castle 23 is clan 1's only castle.
      HandCastle(*c, 23, 1);
      c->m_nationList.GetNationByID(1)->m_nColourID = k.nOldColour;
    }
    // With the ruler's id here the transfer ends the sub-campaign: OnSubCampaignLost is called,
    // and the checks on territory 9 are left out for that row.
    if (k.bEnds) c->m_nFallenPlayerRulerID = 10001;
    Hold(std::move(c));
    // Each row counts from empty records. The assignment keeps the address of m_hooks, which Hold
    // has already given to the turn.
    m_hooks = RecordedWrld2Hooks();
    // Read before the transfer, since afterwards the castle names the new clan.
    const int32_t nOld = m_turn.FindCastle(k.nCastle)->GetNationID();
    m_turn.m_nEventTerritoryId = 9;
    m_turn.ChangeCityClan(m_turn.FindCastle(k.nCastle), k.nNew, k.bMilitary, false, nullptr);
    EXPECT_EQ(C().m_castleList.FindByID(k.nCastle)->GetNationID(), k.nNew) << k.pszWhat;
    // One announcement or none. The assertion stops the test before changing[0] is read from an
    // empty list.
    ASSERT_EQ(m_hooks.changing.size(), k.bAnnounced ? 1u : 0u) << k.pszWhat;
    if (k.bAnnounced) {
      EXPECT_EQ(m_hooks.changing[0].nOld, nOld) << k.pszWhat;
      EXPECT_EQ(m_hooks.changing[0].nNew, k.nNew) << k.pszWhat;
      EXPECT_EQ(m_hooks.changing[0].strEndKey, k.bMilitary ? "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_MILITARY"
                                                           : "LOCALTEXT_Irda_WRLD_NATIONELIM_MSG_PEACEFUL")
          << k.pszWhat;
      // Whatever was prepared is told or dropped once the castle has passed.
      EXPECT_EQ(m_hooks.changed, std::vector<bool>{k.bElimination}) << k.pszWhat;
    }
    EXPECT_EQ(m_hooks.bLost, k.bEnds) << k.pszWhat;
    if (!k.bEnds) {
      EXPECT_EQ(C().m_territoryList.FindById(9)->m_nNationID, k.nNew) << k.pszWhat;
      EXPECT_EQ(m_hooks.territories, std::vector<int32_t>{9}) << k.pszWhat;
    }
  }
}

TEST_F(Wrld2TurnTest, ASimulatedBattleCostsBothSidesAndReportsToThePlayer) {
  Hold(MakeArmedCampaign());
  CWorldArmy* pOwn = Raise(C(), 12);
  CWorldArmy* pEnemy = Raise(C(), 11);
  ASSERT_TRUE(pOwn && pEnemy);
  const int nOwnBefore = pOwn->GetTroops(-1), nEnemyBefore = pEnemy->GetTroops(-1);
  ASSERT_GT(nOwnBefore, 0);
  ASSERT_GT(nEnemyBefore, 0);
  CWorldArmyList attackers, defenders;
  attackers.Add(pOwn);
  defenders.Add(pEnemy);
  // The third argument comes back as the report's nCastleID.
  m_turn.SimulateBattleResult(attackers, defenders, -1, 1.0);
  EXPECT_LE(pOwn->GetTroops(-1), nOwnBefore);
  EXPECT_LE(pEnemy->GetTroops(-1), nEnemyBefore);
  // One side may come through without loss, so the single checks allow equality; the sum must
  // fall, or nobody was hurt at all.
  EXPECT_LT(pOwn->GetTroops(-1) + pEnemy->GetTroops(-1), nOwnBefore + nEnemyBefore);
  // The player attacked: the report takes his side's view, with each army's losses.
  ASSERT_EQ(m_hooks.reports.size(), 1u);
  const RecordedWrld2Hooks::Report& r = m_hooks.reports[0];
  EXPECT_EQ(r.own, std::vector<int32_t>{pOwn->m_nID});
  EXPECT_EQ(r.other, std::vector<int32_t>{pEnemy->m_nID});
  EXPECT_EQ(r.nCastleID, -1);
  EXPECT_EQ(r.nDefendingCommanderID, defenders.GetTopCommander()->m_nID);
  // Own army first, then the other, because the hook walks the sides in that order. Both pairs are
  // expected, so the turn has to enter each army in the map of the killed, even with a loss of 0.
  const std::vector<std::pair<int32_t, int>> killed = {{pOwn->m_nID, nOwnBefore - pOwn->GetTroops(-1)},
                                                       {pEnemy->m_nID, nEnemyBefore - pEnemy->GetTroops(-1)}};
  EXPECT_EQ(r.killed, killed);
  // The side left with more strength won.
  if (r.nEndOwn != r.nEndOther) {
    EXPECT_EQ(r.bWon, r.nEndOwn > r.nEndOther);
  }
  // A battle between two other clans is not reported.
  CWorldArmy* pOther = Raise(C(), 11);
  ASSERT_NE(pOther, nullptr);
  CWorldArmyList a2, d2;
  a2.Add(pEnemy);
  d2.Add(pOther);
  m_turn.SimulateBattleResult(a2, d2, 11, 1.0);
  EXPECT_EQ(m_hooks.reports.size(), 1u);
  // pEnemy stands in defenders and in a2 at once, so no list may act as its owner when they are
  // emptied.
  attackers.Clear(false);
  defenders.Clear(false);
  a2.Clear(false);
  d2.Clear(false);
}

TEST_F(Wrld2TurnTest, TheCommandersAndTheDifficultyGiveTheSidesTheirShares) {
  Hold(MakeSubCampaign());
  struct Case {
    const char* pszWhat;
    int nLeadA, nLeadD;
    int32_t nAttackerNation;
    double dDefence;
    uint32_t dwDifficulty;
    double fA, fD;
  };
  // Each share is 0.25 plus 0.75 times leadership / 100: 40 gives 0.25 + 0.30 = 0.55. The defence
  // multiplies the second part for the defender, so 100 with 2.0 gives 0.25 + 1.50 = 1.75. On hard
  // a defender against the player gets 0.35 at leadership 0 and 1.2 at 100; on easy the attacking
  // player's 0.25 rises to 0.35.
  const Case cases[] = {
      {"equal commanders", 40, 40, 5, 1.0, 0, 0.55, 0.55},
      {"no leadership", 0, 0, 5, 1.0, 0, 0.25, 0.25},
      {"the defence scales the leadership only", 100, 100, 5, 2.0, 0, 1.0, 1.75},
      {"hard, the player attacks: the defender's floor", 0, 0, 7, 1.0, GAMEFLAG_DIFFICULTY_HARD, 0.25, 0.35},
      {"hard, the player attacks", 100, 100, 7, 1.0, GAMEFLAG_DIFFICULTY_HARD, 1.0, 1.2},
      {"easy, the player attacks", 0, 0, 7, 1.0, GAMEFLAG_DIFFICULTY_EASY, 0.35, 0.25},
      {"hard, the player defends: no change", 0, 0, 5, 1.0, GAMEFLAG_DIFFICULTY_HARD, 0.25, 0.25},
  };
  for (const Case& k : cases) {
    CPerson a, d;
    a.m_nLeadership = static_cast<int8_t>(k.nLeadA);
    d.m_nLeadership = static_cast<int8_t>(k.nLeadD);
    a.m_nNationID = k.nAttackerNation;
    d.m_nNationID = k.nAttackerNation == 7 ? 5 : 7;
    // The flags are global and carry over from row to row, so both bits are cleared before the
    // row's own is set.
    g_dwGameFlags &= ~(GAMEFLAG_DIFFICULTY_HARD | GAMEFLAG_DIFFICULTY_EASY);
    g_dwGameFlags |= k.dwDifficulty;
    double fA = 0.0, fD = 0.0;
    m_turn.GetSimulationFactors(a, d, k.dDefence, fA, fD);
    EXPECT_NEAR(fA, k.fA, 1e-9) << k.pszWhat;
    EXPECT_NEAR(fD, k.fD, 1e-9) << k.pszWhat;
  }
}

TEST_F(Wrld2TurnTest, ASideWithoutCommanderIsNotSimulated) {
  Hold(MakeArmedCampaign());
  CWorldArmy* pOwn = Raise(C(), 12);
  ASSERT_NE(pOwn, nullptr);
  const int nBefore = pOwn->GetTroops(-1);
  CWorldArmyList attackers, nobody;
  attackers.Add(pOwn);
  NewLog();
  // The empty list has no commander to take a leadership from, so the battle is left before losses
  // are dealt or a report is made.
  m_turn.SimulateBattleResult(attackers, nobody, -1, 1.0);
  EXPECT_NE(NewLog().find("a side without commander"), std::string::npos);
  EXPECT_EQ(pOwn->GetTroops(-1), nBefore);
  EXPECT_TRUE(m_hooks.reports.empty());
  attackers.Clear(false);
}

TEST_F(Wrld2TurnTest, TheBattleGivesTheTerritoryToTheWinnerAndTheYieldToTheAttacker) {
  const struct {
    bool bVictory;
    int32_t nOwner, nAfter;
  } cases[] = {{true, 5, 7}, {true, 7, 7}, {false, 7, 5}, {false, 5, 5}};
  for (const auto& k : cases) {
    Hold(MakeArmedCampaign());
    m_hooks = RecordedWrld2Hooks();
    CWorldArmy* pEnemy = Raise(C(), 11);
    ASSERT_NE(pEnemy, nullptr);
    CTerritory* pTerritory = C().m_territoryList.FindById(2);
    pTerritory->m_nNationID = k.nOwner;
    m_turn.m_nEventTerritoryId = 2;
    CWorldArmyList enemies;
    enemies.Add(pEnemy);
    // On a defeat the new owner comes from the enemy list, here an army of castle 11 and so of
    // clan 5.
    m_turn.SettleBattle(k.bVictory, enemies);
    EXPECT_EQ(pTerritory->m_nNationID, k.nAfter) << k.bVictory << " " << k.nOwner;
    // The hook is called just when the owner changes: once for 5 to 7, not at all for 7 to 7.
    EXPECT_EQ(m_hooks.territories.size(), k.nOwner != k.nAfter ? 1u : 0u) << k.bVictory << " " << k.nOwner;
    enemies.Clear(false);
  }
  // A lost battle without an enemy army leaves the territory as it was.
  Hold(MakeArmedCampaign());
  C().m_territoryList.FindById(2)->m_nNationID = 7;
  m_turn.m_nEventTerritoryId = 2;
  m_turn.SettleBattle(false, CWorldArmyList());
  EXPECT_EQ(C().m_territoryList.FindById(2)->m_nNationID, 7);
  // Yielded: the attacker takes it.
  m_turn.YieldTerritory(5);
  EXPECT_EQ(C().m_territoryList.FindById(2)->m_nNationID, 5);
  // The last row of the table changed no owner, so this entry comes from the yield.
  EXPECT_EQ(m_hooks.territories.back(), 2);
}

}  // namespace
