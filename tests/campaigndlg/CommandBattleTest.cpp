// The command-the-battle prompt on a fixture: the player's nation 1 (two armies) against nation
// 2 (one army).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/WorldArmyList.h"
#include "shell/FileDefs.h"
#include "support/SmallCampaign.h"

namespace {

class CommandBattleTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    UseVariant(EGameVariant::Brask);
    m_pPlayer = m_small.AddNation(1);
    CNation* n2 = m_small.AddNation(2);
    m_pPlayer->m_nColourID = 1;
    n2->m_nColourID = 2;
    m_pOwnCastle = m_small.AddCastle(1, m_pPlayer);
    CCastle* c2 = m_small.AddCastle(2, n2);
    m_small.m_campaign.m_nPlayerNationID = 1;
    m_small.m_campaign.LinkOwners();
    m_own.Add(m_small.AddArmy(m_pOwnCastle, 101, 500));
    m_own.Add(m_small.AddArmy(m_pOwnCastle, 102, 300));
    m_enemy.Add(m_small.AddArmy(c2, 201, 700));
    for (CWorldArmyList* l : {&m_own, &m_enemy})
      for (CWorldArmy* a : l->m_lstArmies) a->m_pCampaignData = &m_small.m_campaign;
  }
  std::unique_ptr<CDDDlgWrldCommandBttleIrda> Prompt(CWorldArmyList& first, CWorldArmyList& second,
                                                     CCastle* pCastle) {
    return std::make_unique<CDDDlgWrldCommandBttleIrda>(CPoint2i(213, 171), m_pPlayer, &first, &second, -1,
                                                        pCastle, pCastle ? 201 : 0, 1539u, true);
  }
  int32_t Id(CWorldArmyList& l, int n) { return l.GetByIndex(n)->m_nID; }

  SmallCampaign m_small;
  CNation* m_pPlayer = nullptr;
  CCastle* m_pOwnCastle = nullptr;
  CWorldArmyList m_own, m_enemy;
};

TEST_F(CommandBattleTest, FieldAndCastleBackgroundsAndTheDefendingGeneral) {
  auto field = Prompt(m_own, m_enemy, nullptr);
  EXPECT_EQ(field->m_nType, DIALOG_TYPE_COMMAND_BATTLE);
  EXPECT_EQ(std::string(field->m_strBackground.GetString()), std::string(FILE_GetFileName(3457)));
  EXPECT_EQ(field->m_nDefendingGeneralID, 0);
  // At the player's castle his first army's marshal defends it.
  auto castle = Prompt(m_enemy, m_own, m_pOwnCastle);
  EXPECT_EQ(std::string(castle->m_strBackground.GetString()), std::string(FILE_GetFileName(3458)));
  EXPECT_EQ(castle->m_nDefendingGeneralID, 101);
}

TEST_F(CommandBattleTest, ThePlayersSideStandsLeftWithItsFirstArmyChosen) {
  // The first side is the enemy's: the second side's panels take the left.
  auto d = Prompt(m_enemy, m_own, nullptr);
  EXPECT_EQ(d->m_nSelectedArmyID, Id(m_own, 1));
  const CDDSprite* pOwnFlag = d->GetSprite(Id(m_own, 1) + COMMAND_BATTLE_FLAG);
  const CDDSprite* pEnemyFlag = d->GetSprite(Id(m_enemy, 1) + COMMAND_BATTLE_FLAG);
  ASSERT_NE(pOwnFlag, nullptr);
  ASSERT_NE(pEnemyFlag, nullptr);
  EXPECT_EQ(pOwnFlag->GetPosition(), CPoint2i(213 + 43, 171 + 149));
  EXPECT_EQ(pEnemyFlag->GetPosition(), CPoint2i(213 + 332, 171 + 149));
  // Brask's flags have three cells: the chosen one shows the third.
  EXPECT_EQ(pOwnFlag->GetColumn(), 2);
  EXPECT_EQ(pEnemyFlag->GetColumn(), 0);
  // The panel's values: soldiers, the marshal's leadership, morale and its fifth part.
  auto text = [&d](int32_t nID) {
    const CTextBlock* p = d->GetTextBlock(nID);
    return p && p->m_pszText ? std::u16string(p->m_pszText.get()) : std::u16string(u"<none>");
  };
  EXPECT_EQ(text(Id(m_own, 1) + COMMAND_BATTLE_UNITS), u"500");
  EXPECT_EQ(text(Id(m_own, 1) + COMMAND_BATTLE_LEADERSHIP), u"45");
  EXPECT_EQ(text(Id(m_own, 1) + COMMAND_BATTLE_MORALE), u"50 / (2)");
}

TEST_F(CommandBattleTest, OnlyFriendlyFlagsChooseAndOnlyAReleaseOverAPressedButtonAnswers) {
  auto d = Prompt(m_own, m_enemy, nullptr);
  // The two own panels share one place: the later one lies on top.
  Down(*d, Centre(*d, Id(m_enemy, 1) + COMMAND_BATTLE_FLAG));
  EXPECT_EQ(d->m_nSelectedArmyID, Id(m_own, 1));
  Down(*d, Centre(*d, Id(m_own, 2) + COMMAND_BATTLE_FLAG));
  EXPECT_EQ(d->m_nSelectedArmyID, Id(m_own, 2));
  EXPECT_EQ(d->GetSprite(Id(m_own, 1) + COMMAND_BATTLE_FLAG)->GetColumn(), 0);
  EXPECT_EQ(d->GetSprite(Id(m_own, 1) + COMMAND_BATTLE_FLAG_BACK)->GetColumn(), 0);
  // A flag chosen by a click shows its second cell over the background's second cell.
  EXPECT_EQ(d->GetSprite(Id(m_own, 2) + COMMAND_BATTLE_FLAG)->GetColumn(), 1);
  EXPECT_EQ(d->GetSprite(Id(m_own, 2) + COMMAND_BATTLE_FLAG_BACK)->GetColumn(), 1);
  // Pressed and released elsewhere: still open.
  Down(*d, Centre(*d, 0));
  Up(*d, CPoint2i(5, 5));
  EXPECT_FALSE(d->IsCloseRequested());
  Down(*d, Centre(*d, 0));
  Up(*d, Centre(*d, 0));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);
  // N answers no and closes.
  auto n = Prompt(m_own, m_enemy, nullptr);
  Type(*n, "n");
  EXPECT_TRUE(n->IsCloseRequested());
  EXPECT_FALSE(n->m_bYes);
}


// An army listed twice, on one side or on both, has one panel, in the first place it is listed:
// a second panel would number its flag, portrait and texts with the first one's ids and put its
// sprites over the first panel's (the sanitizer build's leak check watches those).
TEST_F(CommandBattleTest, AnArmyListedTwiceHasOnePanel) {
  UseVariant(EGameVariant::Irda);
  CWorldArmy* pTwice = m_own.GetByIndex(1);
  CWorldArmy* pEnemy = m_enemy.GetByIndex(1);
  CWorldArmyList once, twice, enemy, enemyAndTwice;
  once.Add(pTwice);
  twice.Add(pTwice);
  twice.Add(pTwice);
  enemy.Add(pEnemy);
  enemyAndTwice.Add(pEnemy);
  enemyAndTwice.Add(pTwice);
  const int32_t a = pTwice->m_nID;
  const auto Place = [a](const CDDDialog& d) {
    const CDDSprite* pFlag = d.GetSprite(a + COMMAND_BATTLE_FLAG);
    const CTextBlock* pUnits = d.GetTextBlock(a + COMMAND_BATTLE_UNITS);
    return pFlag && pUnits ? std::vector<int>{pFlag->m_nX, pFlag->m_nY, pUnits->m_nX, pUnits->m_nY}
                           : std::vector<int>{};
  };
  auto single = Prompt(once, enemy, nullptr);
  auto doubled = Prompt(twice, enemyAndTwice, nullptr);
  ASSERT_FALSE(Place(*single).empty());
  EXPECT_EQ(Place(*doubled), Place(*single));
  EXPECT_EQ(doubled->m_nSelectedArmyID, a);
  EXPECT_EQ(doubled->GetSprite(a + COMMAND_BATTLE_FLAG)->GetColumn(), 1) << "still the chosen one";
  // The enemy keeps its own panel.
  EXPECT_EQ(doubled->GetSprite(pEnemy->m_nID + COMMAND_BATTLE_FLAG)->GetPosition(),
            single->GetSprite(pEnemy->m_nID + COMMAND_BATTLE_FLAG)->GetPosition());
}

}  // namespace
