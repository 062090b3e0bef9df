// The units' fighting values derived from their commanders before the battle, and the army's
// preparation that drives it: leadership scaling and the commander's nation's bonuses.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/CampaignData.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"
#include "units/Unit.h"

namespace {

class BattalionAbilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The battalion's commander: skill 50 with unit type 0 (factor 1.0) and the ratings r1 60,
    // r2 40, r4 80 of his first table.
    m_commander.m_tableSkills.m_nUnitSkill0 = 50;
    m_commander.m_tableSkills.m_nStrengthRating1 = 60;
    m_commander.m_tableSkills.m_nStrengthRating2 = 40;
    m_commander.m_tableSkills.m_nMeritRating1 = 80;
    // The division's general: leadership 40, combat skill 50, skill 60 with his troop type 1.
    m_general.m_nLeadership = 40;
    m_general.m_nCombatSkill = 50;
    m_general.m_nTroopType = 1;
    m_general.m_tableSkills.m_nUnitSkill1 = 60;
    m_lord.m_nLeadership = 60;
    m_forces.Army()->m_pCommander = &m_lord;
    m_div = m_forces.AddDivision(1, 0, &m_general);
    m_batt = m_forces.AddBattalion(m_div, 0, 0, 3, &m_commander);
    for (CUnit* u : BattleForces::Units(m_batt)) {
      u->m_nAttack = 100;
      u->m_nDefence = 100;
      u->m_dMorale = 2000;
      u->m_dMaxGuard = 10;
      u->m_nStrength = 120;
      u->m_nMaxStrength = 200;
    }
    BattleForces::Units(m_batt)[2]->m_dMorale = 1000;
  }
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
  CPerson m_commander, m_general, m_lord;
  BattleForces m_forces;
  CDivision* m_div = nullptr;
  CBattalion* m_batt = nullptr;
};

// Worked by hand: command (100 x 0.05 + (0.3 + 0.2) x 80 x 0.95) / 100 = 0.43; attack factor
// (60/200 x 0.05 + 0.55 x 0.95) x 0.65 + 0.35 = 0.699375; defence factor 0.696125; level
// int(((80/200 x 0.05 + 0.5 x 0.95) x 0.65 + 0.35) x 100) = 67.
TEST_F(BattalionAbilitiesTest, UnitsTakeTheirValuesFromTheirCommanders) {
  m_batt->DeriveUnitAbilities(7.0, 0.25);
  EXPECT_DOUBLE_EQ(m_batt->m_dCommandFactor, 0.43);
  const std::vector<CUnit*> u = BattleForces::Units(m_batt);
  for (const CUnit* unit : u) {
    EXPECT_EQ(unit->m_nLevel, 67);
    EXPECT_EQ(unit->m_nAttack, 69);
    EXPECT_EQ(unit->m_nDefence, 69);
    EXPECT_EQ(unit->m_nFatigue, 3750);
  }
  EXPECT_DOUBLE_EQ(u[1]->m_dMorale, 1580.0);
  EXPECT_DOUBLE_EQ(u[2]->m_dMorale, 1500.0);  // 790 is raised to the floor
  // Only the command unit starts at full strength with the general's guard.
  EXPECT_EQ(u[0]->m_nStrength, 200);
  EXPECT_DOUBLE_EQ(u[0]->m_dMaxGuard, 10.0);  // combat skill 50 / 50
  EXPECT_EQ(u[1]->m_nStrength, 120);
}

TEST_F(BattalionAbilitiesTest, VariantWeightsMissingCommandersAndTheSwitch) {
  {
    ScopedGameFlags irda(0);  // p = q = 0.5: attack factor (0.015 + 0.75 x 0.95) x 0.65 + 0.35
    m_batt->DeriveUnitAbilities(0.0, 1.0);
    EXPECT_EQ(BattleForces::Units(m_batt)[1]->m_nAttack, 82);
    EXPECT_EQ(BattleForces::Units(m_batt)[1]->m_nFatigue, 0);
  }
  // Without a commander of its own the battalion is led by the general (leadership 40 and a
  // fit condition of 100): (5 + (0.3 + 0.2) x 76) / 100 again, since the lord still leads.
  CBattalion* lone = m_forces.AddBattalion(m_div, 1, 0, 2);
  lone->DeriveUnitAbilities(0.0, 1.0);
  EXPECT_DOUBLE_EQ(lone->m_dCommandFactor, 0.43);
  m_commander.m_nCondition = 0;
  m_batt->DeriveUnitAbilities(0.0, 1.0);
  EXPECT_DOUBLE_EQ(m_batt->m_dCommandFactor, 0.38);
  // Game-flags bit 0x40 keeps the units as they are.
  ScopedGameFlags keep(GAMEFLAG_BRASK | 0x40);
  CBattalion* kept = m_forces.AddBattalion(m_div, 2, 0, 2, &m_commander);
  BattleForces::Units(kept)[0]->m_nAttack = 100;
  kept->DeriveUnitAbilities(0.0, 1.0);
  EXPECT_EQ(BattleForces::Units(kept)[0]->m_nAttack, 100);
  EXPECT_DOUBLE_EQ(kept->m_dCommandFactor, 0.0);
}

// The army's preparation derives every battalion's values and applies the commander's nation's
// bonus: Pemra's nation 5 gives battalion type 0 +0.2 attack and +0.1 level, morale factor 0.
TEST_F(BattalionAbilitiesTest, PreparationAppliesTheCommandersNationBonus) {
  CCampaignData campaign(1);
  CNation nation(5);
  campaign.m_nationList.m_lstNations.push_back(&nation);
  m_lord.m_pCampaignData = &campaign;
  m_lord.m_nNationID = 5;
  ScopedGameFlags pemra(GAMEFLAG_PEMRA);
  m_forces.Army()->PrepareForBattle(1.0);
  const CUnit* u = BattleForces::Units(m_batt)[1];
  EXPECT_EQ(u->m_nAttack, 82);  // int(100 x 0.699375) = 69, x 1.2
  EXPECT_EQ(u->m_nLevel, 73);   // 67 x 1.1
  EXPECT_DOUBLE_EQ(m_batt->m_dCommandFactor, 0.43);
  EXPECT_DOUBLE_EQ(m_forces.Army()->m_dNationMoraleFactor, 0.0);
  EXPECT_GT(m_div->m_nInitialStrength, 0);
  campaign.m_nationList.m_lstNations.clear();
  m_lord.m_pCampaignData = nullptr;
}

// Nation 7 of Ulvo fights worse and lowers morale by a sixth; without a nation nothing is added
// and the morale factor is 0.
TEST_F(BattalionAbilitiesTest, NationMoraleFactorAndNoNation) {
  CCampaignData campaign(1);
  CNation nation(7);
  campaign.m_nationList.m_lstNations.push_back(&nation);
  m_lord.m_pCampaignData = &campaign;
  m_lord.m_nNationID = 7;
  {
    ScopedGameFlags ulvo(GAMEFLAG_ULVO);
    m_forces.Army()->ApplyNationBonuses(true);
  }
  const CUnit* u = BattleForces::Units(m_batt)[1];
  EXPECT_EQ(u->m_nAttack, 50);  // 100 x 0.5
  EXPECT_NEAR(u->m_dMorale, 2000.0 * (1.0 - 0.5 / 3), 1e-9);
  EXPECT_DOUBLE_EQ(m_batt->m_dNationFactor, -0.25);
  EXPECT_DOUBLE_EQ(m_forces.Army()->m_dNationMoraleFactor, -0.5);
  campaign.m_nationList.m_lstNations.clear();
  m_lord.m_pCampaignData = nullptr;
  m_forces.Army()->ApplyNationBonuses(true);
  EXPECT_EQ(u->m_nAttack, 50);
  EXPECT_DOUBLE_EQ(m_forces.Army()->m_dNationMoraleFactor, 0.0);
}

}  // namespace
