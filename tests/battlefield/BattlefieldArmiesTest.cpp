// The battlefield's questions about its armies: how engaged an army stands, whether a person
// leads a division of an army of a given relation to the player, and the special-order texts
// that depend on it.
#include <gtest/gtest.h>

#include <string>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/PersonOrderTexts.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "persons/Person.h"
#include "support/BattleForces.h"
#include "support/ScopedGlobals.h"

namespace {

class BattlefieldArmiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Army 0 is the player's: army 1 its ally, army 2 its enemy.
    m_player.Army()->m_Player.m_nRelations[1] = 1;
    m_player.Army()->m_Player.m_nRelations[2] = 3;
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
      {true, 0.9f, 2},  {true, 0.85f, 1}, {true, 0.5f, 1},  {true, 0.3f, 1},
      {true, 0.29f, 3}, {true, 0.0f, 3},  {false, 0.9f, 0}, {false, 0.1f, 0},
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

TEST(SpecialOrderTextKeyTest, OrdersKindsAndVariantsMakeTheKeys) {
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(1, 0, 0),
            "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CHANGE_WIND_USE_0");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(0x10000, 2, 3),
            "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_RAISE_HEALTH_FAILURE_3");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(512, 3, 1),
            "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_END_1");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(256, 3, 2),
            "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_CONTROL_ENEMY_DIV_END_2");
  // Only the two lasting orders have an end text; unknown orders, kinds and variants none.
  for (int order : {1, 2, 4, 8, 16, 32, 64, 128, 0x10000})
    EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(order, 3, 0), "") << order;
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(3, 0, 0), "");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(1, 4, 0), "");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(1, -1, 0), "");
  EXPECT_EQ(BATTLE_GetSpecialOrderTextKey(1, 0, 4), "");
}

// Every key of the table has a text block of its own.
class SpecialOrderTextTest : public BattlefieldArmiesTest {
 protected:
  void SetUp() override {
    BattlefieldArmiesTest::SetUp();
    m_manager.SetTextDefsMap(&m_defs);
    int id = 1000;
    for (int order : kSpecialOrderFlags)
      for (int kind = 0; kind < SPECIAL_ORDER_TEXT_KINDS; ++kind)
        for (int variant = 0; variant < SPECIAL_ORDER_TEXT_VARIANTS; ++variant) {
          const std::string key = BATTLE_GetSpecialOrderTextKey(order, kind, variant);
          if (!key.empty()) m_defs.SetAt(key.c_str(), id++);
        }
  }
  int IdOf(int order, int kind, int variant) {
    int32_t id = -1;
    EXPECT_TRUE(m_defs.Lookup(BATTLE_GetSpecialOrderTextKey(order, kind, variant).c_str(), id));
    return id;
  }

  CStrToIntMap m_defs;
  CLocalTextManager m_manager{16};
  ScopedValue<CLocalTextManager*> m_texts{g_pLocalTextManager, &m_manager};
};

TEST_F(SpecialOrderTextTest, TheVariantFollowsTheSideTheGeneralLeads) {
  CPerson enemyGeneral, allyGeneral, ownText;
  m_enemy.AddDivision(2, 0, &enemyGeneral);
  m_ally.AddDivision(2, 0, &allyGeneral);
  ownText.m_nID = 10173;
  m_enemy.AddDivision(4, 0, &ownText);

  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(enemyGeneral, 512, 3, &m_bf), IdOf(512, 3, 1));
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(enemyGeneral, 16, 1, &m_bf), IdOf(16, 1, 1));
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(allyGeneral, 256, 3, &m_bf), IdOf(256, 3, 0));
  // The one general with a text of his own has it only for lowering morale.
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(ownText, 32, 0, &m_bf), IdOf(32, 0, 3));
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(ownText, 16, 0, &m_bf), IdOf(16, 0, 1));

  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(allyGeneral, 1, 3, &m_bf), -1);
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(allyGeneral, 3, 0, &m_bf), -1);
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(allyGeneral, 1, 4, &m_bf), -1);
  EXPECT_EQ(BATTLE_GetSpecialOrderTextID(allyGeneral, 1, 0, nullptr), -1);
}

}  // namespace
