// The battlefield's questions about its armies: how engaged an army stands, and whether a person
// leads a division of an army of a given relation to the player.
#include <gtest/gtest.h>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "persons/Person.h"
#include "support/BattleForces.h"

namespace {

class BattlefieldArmiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Army 0 is the player's: army 1 its ally, army 2 its enemy.
    m_player.Army()->m_Player.m_anRelations[1] = 1;
    m_player.Army()->m_Player.m_anRelations[2] = 3;
    for (BattleForces* f : {&m_player, &m_ally, &m_enemy})
      m_bf.m_Armies.m_lstArmies.push_back(f->Army());
    m_bf.m_pPlayerArmy = m_player.Army();
  }
  // The forces own the armies; the battlefield only lists them here.
  void TearDown() override { m_bf.m_Armies.m_lstArmies.clear(); }

  CBattlefield m_bf;
  BattleForces m_player{0}, m_ally{1}, m_enemy{2};
};

TEST_F(BattlefieldArmiesTest, EngagementStateFollowsActivityAndTheEngagedShare) {
  CArmy* a = m_enemy.Army();
  a->m_bEngaged = true;
  struct Case {
    bool bActive;
    float fShare;
    int nState;
  } cases[] = {
      {true, 0.9f, 2},  {true, 0.85f, 1}, {true, 0.5f, 1},
      {true, 0.3f, 1},  {true, 0.29f, 3}, {true, 0.0f, 3},
      {false, 0.9f, 0}, {false, 0.1f, 0},
  };
  for (const Case& c : cases) {
    a->m_bActive = c.bActive;
    a->m_fEngagedShare = c.fShare;
    EXPECT_EQ(m_bf.GetArmyEngagementState(2), c.nState) << c.bActive << " " << c.fShare;
  }
  // An army that has not been engaged counts as half engaged.
  a->m_bActive = true;
  a->m_bEngaged = false;
  a->m_fEngagedShare = 0.0f;
  EXPECT_EQ(m_bf.GetArmyEngagementState(2), 1);
  EXPECT_EQ(m_bf.GetArmyEngagementState(3), 4);
}

TEST_F(BattlefieldArmiesTest, APersonIsGeneralOfTheRelationOfTheArmyWhoseSlotHeLeads) {
  CPerson enemyGeneral, allyGeneral, extraGeneral, nobody;
  m_enemy.AddDivision(3, 0, &enemyGeneral);
  m_ally.AddDivision(0, 0, &allyGeneral);
  m_enemy.AddDivision(24, 0, &extraGeneral);
  m_enemy.AddDivision(25, 0, &nobody);  // no general slot has that number
  m_enemy.AddDivision(5, 0, nullptr);

  EXPECT_TRUE(m_bf.IsPersonGeneralOfRelation(&enemyGeneral, 3));
  EXPECT_FALSE(m_bf.IsPersonGeneralOfRelation(&enemyGeneral, 1));
  EXPECT_TRUE(m_bf.IsPersonGeneralOfRelation(&allyGeneral, 1));
  EXPECT_FALSE(m_bf.IsPersonGeneralOfRelation(&allyGeneral, 3));
  EXPECT_TRUE(m_bf.IsPersonGeneralOfRelation(&extraGeneral, 3));
  EXPECT_FALSE(m_bf.IsPersonGeneralOfRelation(&nobody, 3));
  EXPECT_FALSE(m_bf.IsPersonGeneralOfRelation(nullptr, 3));

  // Without a player's army no relation can be read.
  m_bf.m_pPlayerArmy = nullptr;
  EXPECT_FALSE(m_bf.IsPersonGeneralOfRelation(&enemyGeneral, 3));
}

}  // namespace
