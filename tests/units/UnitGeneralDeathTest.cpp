// Whether a lost command unit's commander keeps it alive, the persons' death roll behind it, the
// army's last leader standing, and the lift an inspiring leader gives the morale test.
#include <gtest/gtest.h>

#include <memory>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

TEST(PersonDeathRollTest, DrawRangeByVariantAndTheSparedPersons) {
  CPerson p;
  p.m_nSurvivalRating = 40;
  struct Case {
    uint32_t dwVariant;
    int nRisk, nLow;
  };
  for (const Case c : {Case{GAMEFLAG_BRASK, 3, -900}, Case{GAMEFLAG_ULVO, 1, -300},
                       Case{GAMEFLAG_PEMRA, 3, -200}, Case{0, 3, -200}}) {
    ScopedGameFlags flags(c.dwVariant);
    int nDied = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
      SeedRandomStream(0, seed);
      const bool bExpected = RandomInt(c.nLow, 100, 0, __FILE__, __LINE__) > 40;
      SeedRandomStream(0, seed);
      EXPECT_EQ(p.RollDeath(c.nRisk), bExpected) << c.dwVariant << " seed " << seed;
      nDied += bExpected;
    }
    EXPECT_GT(nDied, 0) << c.dwVariant;
  }
  // A rating of 100 spares without a draw; the never-dies skill draws and spares.
  ScopedGameFlags brask(GAMEFLAG_BRASK);
  SeedRandomStream(0, 7);
  const int nNext = RandomInt(0, 1000000, 0, __FILE__, __LINE__);
  p.m_nSurvivalRating = 100;
  SeedRandomStream(0, 7);
  EXPECT_FALSE(p.RollDeath(1));
  EXPECT_EQ(RandomInt(0, 1000000, 0, __FILE__, __LINE__), nNext);
  p.m_nSurvivalRating = -1000;
  p.m_dwSpecialSkills = 8;
  SeedRandomStream(0, 7);
  EXPECT_FALSE(p.RollDeath(1));
  EXPECT_NE(RandomInt(0, 1000000, 0, __FILE__, __LINE__), nNext);
  EXPECT_EQ(p.GetEffectiveSurvivalRating(), 100);
}

class UnitGeneralDeathTest : public ::testing::Test {
 protected:
  // Four divisions, each with a battalion 0 of two units led by its general.
  void SetUp() override {
    for (int d = 0; d < 4; ++d) {
      CDivision* div = m_forces.AddDivision(d, 0, &m_generals[d]);
      m_batts[d] = m_forces.AddBattalion(div, 0, 0, 2, &m_generals[d]);
      for (CUnit* u : BattleForces::Units(m_batts[d])) {
        u->m_nStrength = 100;
        u->m_dMorale = 2000;
      }
    }
  }
  CUnit* Leader(int d) { return BattleForces::Units(m_batts[d])[0]; }

  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  ScopedValue<int32_t> m_frame{g_nBattleFrameCounter, 100};
  CPerson m_generals[4];
  BattleForces m_forces;
  CBattalion* m_batts[4] = {};
};

TEST_F(UnitGeneralDeathTest, CommanderKeepsHisUnitAliveByConditionAndRoll) {
  CUnit* u = Leader(1);
  CPerson& g = m_generals[1];
  struct Case {
    uint32_t dwVariant;
    int nCondition, nSurvival;
    bool bLastLeader;
    int nExpected;
  };
  // Without a draw: a fit commander always keeps the unit; a rating of 100 rolls no death, which
  // outside Irda lets the unit fall and in Irda keeps it, unless the army is down to its last
  // leader; a roll that always kills after heavy damage lets it fall in Irda.
  for (const Case c : {Case{GAMEFLAG_BRASK, 100, 100, false, 1}, Case{GAMEFLAG_BRASK, 50, 100, false, 0},
                       Case{0, 50, 100, false, 1}, Case{0, 50, 100, true, 0},
                       Case{0, 50, -1000, false, 0}}) {
    ScopedGameFlags flags(c.dwVariant);
    g.m_nCondition = c.nCondition;
    g.m_nSurvivalRating = c.nSurvival;
    m_forces.Army()->m_bLastLeaderMark = c.bLastLeader;
    u->m_nStrength = 0;
    u->m_nRecentDamage = 50;
    u->CheckGeneralDeath();
    EXPECT_EQ(u->m_nStrength, c.nExpected) << c.dwVariant << " " << c.nCondition << " " << c.nSurvival;
  }
  // Outside Irda a death roll that comes out while the damage stays below twice the rating keeps
  // the unit with 1 hit point.
  g.m_nCondition = 50;
  g.m_nSurvivalRating = 40;
  int nKept = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SeedRandomStream(0, seed);
    const bool bRoll = RandomInt(-300, 100, 0, __FILE__, __LINE__) > 40;
    SeedRandomStream(0, seed);
    u->m_nStrength = 0;
    u->m_nRecentDamage = 79;
    u->CheckGeneralDeath();
    EXPECT_EQ(u->m_nStrength, bRoll ? 1 : 0) << seed;
    nKept += bRoll;
  }
  EXPECT_GT(nKept, 0);
}

TEST_F(UnitGeneralDeathTest, LastLeaderStandingIsMarkedOnce) {
  // Two leaders left: nothing; one left in an army of four divisions: marked.
  Leader(2)->m_bLost = Leader(3)->m_bLost = true;
  BattleForces::Units(m_batts[0])[1]->OnLost();
  EXPECT_FALSE(m_forces.Army()->m_bLastLeaderMark);
  Leader(1)->m_bLost = true;
  BattleForces::Units(m_batts[1])[1]->OnLost();
  EXPECT_TRUE(m_forces.Army()->m_bLastLeaderMark);
  EXPECT_TRUE(m_forces.Army()->m_bLastLeaderMarkedOnce);
  EXPECT_EQ(m_batts[1]->m_Reward.m_nTally5, 1);
}

TEST_F(UnitGeneralDeathTest, InspiringLeaderLiftsMorale) {
  CUnit* u = BattleForces::Units(m_batts[2])[1];
  // A division of two units loses 1 and 100 morale outright (no army morale bonus), then the
  // lift, then the drift of a steady unit above 1500.
  auto twin = [&](double dLift) {
    u->m_dMorale = 2000 - 1 - 100;
    u->AdjustMorale(dLift);
    u->AdjustMorale(-1);
    const double d = u->m_dMorale;
    u->m_dMorale = 2000;
    return d;
  };
  const double dPlain = twin(0);
  u->MoraleTest();
  EXPECT_DOUBLE_EQ(u->m_dMorale, dPlain);
  // The division's general inspires (trait bit 0x40) while his unit stands.
  m_generals[2].m_dwTraitFlags = 0x40;
  const double dLifted = twin(25);
  EXPECT_GT(dLifted, dPlain);
  u->MoraleTest();
  EXPECT_DOUBLE_EQ(u->m_dMorale, dLifted);
  // So does the army's lord (ability bit 0x40000000), but not once his unit is down to 1.
  m_generals[2].m_dwTraitFlags = 0;
  m_generals[0].m_dwSpecialAbilities = 0x40000000u;
  u->m_dMorale = 2000;
  u->MoraleTest();
  EXPECT_DOUBLE_EQ(u->m_dMorale, dLifted);
  Leader(0)->m_nStrength = 1;
  u->m_dMorale = 2000;
  u->MoraleTest();
  EXPECT_DOUBLE_EQ(u->m_dMorale, dPlain);
}

TEST_F(UnitGeneralDeathTest, PanicResistanceHoldsTheRanks) {
  m_forces.Army()->m_nPanicResistance = 200;  // 1000 / 1400: no chance left
  SeedRandomStream(0, 5);
  for (int i = 0; i < 200; ++i) {
    CUnit* u = BattleForces::Units(m_batts[1])[1];
    u->m_dMorale = 0;
    u->m_Action.SetType(1);
    u->MoraleTest();
    ASSERT_EQ(u->m_Action.GetType(), 1) << i;
  }
}

}  // namespace
