// Kill merit by the rank of the fallen unit, the burning hazard and the fighting values taken from
// the commanders, against values worked out by hand.
#include <gtest/gtest.h>

#include <memory>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

// Two opposed armies, 0 and 1. The killer is unit 1 of a two-unit battalion, an ordinary soldier,
// since unit 0 is the leader's slot. Tests add their own victims to m_foe.
class UnitMeritTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SeedRandomStream(0, 99);
    m_own.Army()->m_Player.m_nControlType = 0;  // the local human player
    m_foe.Army()->m_Player.m_nControlType = 1;
    m_own.Army()->m_Player.m_nRelations[1] = 3;
    m_foe.Army()->m_Player.m_nRelations[0] = 3;
    m_pKillerDiv = m_own.AddDivision(2);
    m_pKillers = m_own.AddBattalion(m_pKillerDiv, 1, 0, 2);
    m_pKiller = BattleForces::Units(m_pKillers)[1];
    m_pKiller->m_nArmyIndex = 0;
    m_pKiller->m_dMorale = 1000;
  }

  // Members are destroyed in reverse order, so the scopes for the flags and the frame counter last
  // until both forces are gone.
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 0};
  BattleForces m_own{0};
  BattleForces m_foe{1};
  CDivision* m_pKillerDiv = nullptr;
  CBattalion* m_pKillers = nullptr;
  CUnit* m_pKiller = nullptr;
};

TEST_F(UnitMeritTest, KillsCountByTheRankOfTheFallen) {
  CPerson general;
  // One person leads both divisions, so rank comes from the slot: the first unit of battalion 0 is
  // army commander in division 0 but division general in division 1, and the first unit of
  // battalion 1 is only a battalion leader.
  CDivision* lords = m_foe.AddDivision(0, 0, &general);
  CDivision* second = m_foe.AddDivision(1, 0, &general);
  CBattalion* lordsOwn = m_foe.AddBattalion(lords, 0, 0, 2);
  CBattalion* generalsOwn = m_foe.AddBattalion(second, 0, 0, 2);
  CBattalion* line = m_foe.AddBattalion(second, 1, 0, 2);
  CUnit* commander = BattleForces::Units(lordsOwn)[0];
  CUnit* divGeneral = BattleForces::Units(generalsOwn)[0];
  CUnit* leader = BattleForces::Units(line)[0];
  CUnit* soldier = BattleForces::Units(line)[1];
  ASSERT_TRUE(commander->IsArmyCommander());
  ASSERT_TRUE(divGeneral->IsDivisionGeneral());
  ASSERT_TRUE(leader->IsBattalionLeader());

  // A reference, so k follows the later bookings: its unit count is 1 after the soldier, 2 after
  // the leader, 3 after the general and 4 at the end.
  const CReward& k = m_pKillers->m_Reward;
  soldier->BookKillMerit(m_pKiller, true);
  EXPECT_EQ(k.m_nUnitsKilled, 1);
  EXPECT_EQ(k.m_nOfficersKilled + k.m_nGeneralsKilled + k.m_nCommandersKilled, 0);
  leader->BookKillMerit(m_pKiller, true);
  EXPECT_EQ(k.m_nOfficersKilled, 1);
  EXPECT_EQ(k.m_nFirstLeaderKill, 0) << "a battalion leader is no general";
  EXPECT_TRUE(m_own.Army()->m_listPopupMsgs.IsEmpty());

  divGeneral->BookKillMerit(m_pKiller, true);
  EXPECT_EQ(k.m_nGeneralsKilled, 1);
  EXPECT_EQ(k.m_nLeadersKilled, 1);
  EXPECT_EQ(k.m_nFirstLeaderKill, 1);
  EXPECT_TRUE(m_own.Army()->m_bFirstKillMade);
  EXPECT_EQ(generalsOwn->m_Reward.m_nTally11, 1) << "the general's own battalion books its loss";
  ASSERT_EQ(m_own.Army()->m_listPopupMsgs.GetCount(), 1);
  EXPECT_EQ(m_own.Army()->m_listPopupMsgs.GetFirst()->m_nMsgID, 44);

  // The first kill counts once per army: another battalion's later commander kill does not.
  CBattalion* others = m_own.AddBattalion(m_pKillerDiv, 2, 0, 2);
  CUnit* second_killer = BattleForces::Units(others)[1];
  commander->BookKillMerit(second_killer, true);
  EXPECT_EQ(others->m_Reward.m_nCommandersKilled, 1);
  EXPECT_EQ(others->m_Reward.m_nFirstLeaderKill, 0);
  // The commander was credited to the other battalion, so this count stays at 3, while the pop-up
  // list belongs to the army and grows from 1 to 2.
  EXPECT_EQ(k.m_nUnitsKilled, 3);
  EXPECT_EQ(m_own.Army()->m_listPopupMsgs.GetCount(), 2);
  // A shot that kills books the merit without the pop-up.
  CUnit* other = BattleForces::Units(generalsOwn)[1];
  other->BookKillMerit(m_pKiller, false);
  EXPECT_EQ(m_own.Army()->m_listPopupMsgs.GetCount(), 2);
  EXPECT_EQ(k.m_nUnitsKilled, 4);
}

TEST_F(UnitMeritTest, ABlowThatKillsBooksTheKillOnce) {
  CDivision* d = m_foe.AddDivision(1);
  CUnit* victim = BattleForces::Units(m_foe.AddBattalion(d, 1, 0, 2))[1];
  victim->m_nArmyIndex = 1;
  // 5 points against a blow of 50: the first hit kills, and strength must stop at 0 instead of
  // going negative.
  victim->m_nStrength = 5;
  m_pKiller->m_hHeading = COrientation(8, 0);
  victim->m_hHeading = COrientation(8, 0);  // struck from behind: no block
  victim->m_dRearArmour = 1.0;
  (void)victim->ApplyDamage(50.0, m_pKiller, true, false);
  EXPECT_EQ(victim->m_nStrength, 0);
  EXPECT_EQ(m_pKillers->m_Reward.m_nUnitsKilled, 1);
  EXPECT_TRUE(victim->m_bLossCounted);
  (void)victim->ApplyDamage(50.0, m_pKiller, true, false);
  EXPECT_EQ(m_pKillers->m_Reward.m_nUnitsKilled, 1);
}

TEST_F(UnitMeritTest, BurningHurtsWhileTheTimerIsAbove50AndFeedsOnStrength) {
  CUnit* u = m_pKiller;
  u->m_nStrength = 200;
  u->m_nMaxStrength = 200;
  u->m_nBurnTimer = 100;
  u->Burn(nullptr, CPoint2i(u->m_ptPosition.m_nX - 10, u->m_ptPosition.m_nY));
  // Timer 99: 2.97 damage, 2 whole points; then 99 + round(198 x 0.2) = 139.
  EXPECT_EQ(u->m_nStrength, 198);
  EXPECT_EQ(u->m_nBurnTimer, 139);

  // The timer is lowered before it is tested: 51 becomes 50, which is not above the limit, so
  // there is neither damage nor growth from strength.
  u->m_nBurnTimer = 51;
  u->Burn(nullptr, u->m_ptPosition);
  EXPECT_EQ(u->m_nStrength, 198) << "at 50 the fire only dies down";
  EXPECT_EQ(u->m_nBurnTimer, 50);

  // The timer falls to 199; at the rate of the first step, 2.97 for 99, that is about 5.97 damage
  // against 3 points. Strength stops at 0 and the fire goes out.
  u->m_nStrength = 3;
  u->m_nBurnTimer = 200;
  u->Burn(nullptr, u->m_ptPosition);
  EXPECT_EQ(u->m_nStrength, 0);
  EXPECT_EQ(u->m_nBurnTimer, 0);
  u->m_nBurnTimer = 200;
  u->Burn(nullptr, u->m_ptPosition);
  EXPECT_EQ(u->m_nBurnTimer, 200) << "the dead do not burn";
}

TEST_F(UnitMeritTest, CommanderAbilitiesScaleTheFightingValues) {
  struct Case {
    int nAttack, nDefence, nLevel;
    double dMorale, dFatigueShare;
    int nWantAttack, nWantDefence, nWantLevel, nWantFatigue;
    double dWantMorale;
  };
  // Attack 160 x 1.2 = 192 is cut to 180, and level 120 to 100. Fatigue is 5000 x (1 - share):
  // 3750 for 0.25, and 0 rather than a negative value for 1.5. The wanted morale fits 0.79 times
  // the start, 2000 to 1580, with a floor of 1500 that lifts the 1000.
  const Case cases[] = {
      {100, 100, 60, 2000.0, 0.25, 120, 90, 60, 3750, 1580.0},
      {160, 200, 120, 1000.0, 0.0, 180, 180, 100, 5000, 1500.0},
      {10, 10, 1, 3000.0, 1.5, 12, 9, 1, 0, 2370.0},
  };
  for (const Case& c : cases) {
    CUnit* u = m_pKiller;
    u->m_nAttack = c.nAttack;
    u->m_nDefence = c.nDefence;
    u->m_dMorale = c.dMorale;
    u->ApplyCommanderAbilities(1.2, 0.9, c.nLevel, c.dFatigueShare, 0.0);
    EXPECT_EQ(u->m_nAttack, c.nWantAttack);
    EXPECT_EQ(u->m_nDefence, c.nWantDefence);
    EXPECT_EQ(u->m_nLevel, c.nWantLevel);
    EXPECT_EQ(u->m_nFatigue, c.nWantFatigue);
    EXPECT_DOUBLE_EQ(u->m_dMorale, c.dWantMorale);
    // The factor uses the level after the cut. Level 60 gives ln(6.1) x 0.55, about 0.995; level 1
    // gives ln(0.2) x 0.55, about -0.885, so it can be negative.
    EXPECT_DOUBLE_EQ(u->m_dSkillFactor, std::log((c.nWantLevel + 1) * 0.1) * 0.55);
  }
  // A command unit's guard follows the general's combat skill and it starts at full strength.
  CUnit* lead = BattleForces::Units(m_pKillers)[0];
  lead->m_dMaxGuard = 3000.0;
  lead->m_nStrength = 10;
  // The last argument scales the guard, 3000 x 1.5 = 4500; the cases above pass 0.0 for an
  // ordinary soldier and do not check its guard.
  lead->ApplyCommanderAbilities(1.0, 1.0, 50, 0.0, 1.5);
  EXPECT_DOUBLE_EQ(lead->m_dMaxGuard, 4500.0);
  EXPECT_EQ(lead->m_nStrength, lead->m_nMaxStrength);
}

}  // namespace
