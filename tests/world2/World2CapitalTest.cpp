// The player's capital on the second map as it shows: the upgrades' icons and buttons, the farm
// wheel, the gold coins' layout, the spending of a coin through the closed confirmation, and the
// news of a castle transfer.
#include <memory>

#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "World2Fixture.h"

namespace {

// A closed confirmation as the coin spending's question would leave it.
std::unique_ptr<CDDDlgConfirm> SpendQuestion(bool bYes) {
  auto p = std::make_unique<CDDDlgConfirm>(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0),
                                           CPoint2i(0, 0), "", false, 3, true);
  p->m_nType = DIALOG_TYPE_CONFIRM;
  p->m_nID = WRLD2_REQUEST_SPEND_COIN;
  p->m_bYes = bYes;
  return p;
}

class World2CapitalTest : public World2Test {
 protected:
  // The map of a new stage with gold coins from the source.
  std::unique_ptr<TestWrld2> StartWith(std::unique_ptr<CCampaignData> c, int32_t nGoldSource = 0) {
    return Start(c.release(), WORLD2_ENTRY_NEXT_STAGE, nGoldSource);
  }
  static CCastle& Capital(const CDDModeWrld2& m) { return *m.GetPlayerCapital(); }
  static CNation& Clan(const CDDModeWrld2& m) { return *m.GetPlayerClan(); }
  // A coin spent on the button, confirmed or refused.
  static void Spend(CDDModeWrld2& m, int32_t nButton, bool bYes, int32_t nCoin = WRLD2_SPRITE_COIN) {
    m.m_pCoinTarget = m.m_pScene->GetSprite(nButton);
    m.m_nSpentCoinId = nCoin;
    m.m_ptCoinDragStart = CPoint2i(11, 22);
    auto q = SpendQuestion(bYes);
    EXPECT_EQ(m.HandleDialogClosing(q.get()), 0);
  }
};

TEST_F(World2CapitalTest, TheFarmsLevelsSetTheCavalryProductionAndTurnTheWheel) {
  struct Case {
    int nLevel;  // before the upgrade
    double dCavalry;
    float fButtonAlpha;
    bool bWheel;
  };
  const Case cases[] = {{1, 15, 1.0f, false}, {2, 30, 1.0f, false}, {6, 60, 1.0f, false}, {14, 100, 0.5f, true}};
  for (const Case& k : cases) {
    auto c = MakeSubCampaign();
    Build(*c, WRLD2_FACILITY_FARM, k.nLevel);
    auto m = StartWith(std::move(c));
    m->UpgradeFarm();
    EXPECT_EQ(Capital(*m).GetFacilityValue(WRLD2_FACILITY_FARM), k.nLevel + 1);
    EXPECT_DOUBLE_EQ(Capital(*m).m_resource.m_dCavalryRate, k.dCavalry) << k.nLevel;
    EXPECT_FLOAT_EQ(m->m_pCavalryUpgradeButton->GetAlpha(), k.fButtonAlpha) << k.nLevel;
    CDDSprite* pWheel = m->m_pScene->GetSprite(WRLD2_SPRITE_FARM_WHEEL);
    ASSERT_NE(pWheel, nullptr);
    EXPECT_EQ(pWheel->IsVisible(), k.bWheel) << k.nLevel;
    if (!k.bWheel) continue;
    // Seven frames out of eight turn the wheel.
    m->m_nFrameCounter = 0;
    pWheel->SetColumn(0);
    for (int i = 0; i < 8; ++i) m->AnimateFarmWheel();
    EXPECT_EQ(pWheel->m_nColumn, 7 % std::max(1, pWheel->m_pImageSet->m_nCols));
  }
}

TEST_F(World2CapitalTest, UpgradesOfWhatIsNotBuiltAddNothing) {
  auto c = MakeSubCampaign();
  auto m = StartWith(std::move(c));
  const double dBefore = Capital(*m).m_resource.m_dRiflemenRate;
  m->UpgradeBlacksmith();
  m->UpgradeBarrack();
  EXPECT_DOUBLE_EQ(Capital(*m).m_resource.m_dRiflemenRate, dBefore);
  EXPECT_EQ(Capital(*m).GetFacilityValue(WRLD2_FACILITY_BLACKSMITH), 0);
  EXPECT_FALSE(m->m_pScene->GetSprite(WRLD2_SPRITE_BLACKSMITH_ICON)->IsVisible());
}

TEST_F(World2CapitalTest, TheGoldMinesLevelSetsTheIncomeFactor) {
  auto c = MakeSubCampaign();
  Build(*c, WRLD2_FACILITY_GOLD_MINE, 6);
  auto m = StartWith(std::move(c), 300);
  EXPECT_DOUBLE_EQ(m->m_dGoldMineFactor, 0.85);  // Init: level 6, no level added
  m->UpgradeGoldMine(true);
  EXPECT_DOUBLE_EQ(m->m_dGoldMineFactor, 0.75);
  m->UpdateGoldIncome();
  EXPECT_EQ(m->m_nGoldIncome, 2);  // trunc(300 / 150)
}

TEST_F(World2CapitalTest, CoinsLieInRowsOfTenNineAndSoOn) {
  const CPoint2i b(606, 370);
  const int w = 35;  // a step of 20
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 0, w), CPoint2i(606, 390));
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 4, w), CPoint2i(686, 390));
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 9, w), CPoint2i(786, 390));
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 10, w), CPoint2i(616, 378));
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 11, w), CPoint2i(636, 378));
  EXPECT_EQ(CDDModeWrld2::GoldCoinPosition(b, 19, w), CPoint2i(626, 366));
}

TEST_F(World2CapitalTest, SpendingACoinUpgradesAndPays) {
  auto c = MakeSubCampaign();
  Build(*c, WRLD2_FACILITY_FARM, 1);
  Build(*c, WRLD2_FACILITY_CITY_HALL, 0);
  auto m = StartWith(std::move(c), 1000);
  CNation& clan = Clan(*m);
  ASSERT_EQ(m->m_listGoldCoins.GetCount(), 5);
  // The farm with gold 0: the level rises, the gold stays 0.
  clan.m_nTreasury = 0;
  Spend(*m, WRLD2_BUTTON_FARM, true, WRLD2_SPRITE_COIN);
  EXPECT_EQ(Capital(*m).GetFacilityValue(WRLD2_FACILITY_FARM), 2);
  EXPECT_EQ(clan.m_nTreasury, 0);
  EXPECT_EQ(m->m_nSpentCoinId, -1);
  EXPECT_EQ(m->m_listGoldCoins.GetCount(), 4);
  // The city hall takes two gold in all.
  clan.m_nTreasury = 3;
  Spend(*m, WRLD2_BUTTON_CITY_HALL, true, WRLD2_SPRITE_COIN + 1);
  EXPECT_EQ(Capital(*m).GetFacilityValue(WRLD2_FACILITY_CITY_HALL), 1);
  EXPECT_EQ(clan.m_nTreasury, 1);
  // A later visit opens the merchant for one gold; a purchase piece takes none in the handler.
  Spend(*m, WRLD2_BUTTON_CITY_HALL, true, WRLD2_SPRITE_COIN + 2);
  EXPECT_TRUE(m->m_bMerchantOpen);
  EXPECT_TRUE(m->m_pScene->GetSprite(WRLD2_SPRITE_MERCHANT)->IsVisible());
  EXPECT_EQ(clan.m_nTreasury, 0);
  clan.m_nTreasury = 2;
  Spend(*m, WRLD2_BUTTON_BUY_HORSES, true, WRLD2_SPRITE_COIN + 3);
  EXPECT_EQ(clan.m_nTreasury, 1);
  EXPECT_EQ(Wrld2MerchantPaid(clan), 1);
  EXPECT_EQ(m->m_pScene->GetSprite(1439)->GetCaption()->GetText(), std::u16string(u"30"));
}

TEST_F(World2CapitalTest, ARefusedOrImpossibleSpendingKeepsTheCoin) {
  auto c = MakeSubCampaign();
  Build(*c, WRLD2_FACILITY_NINJA_HOUSE, 1);
  auto m = StartWith(std::move(c), 1000);
  CNation& clan = Clan(*m);
  clan.m_nTreasury = 5;
  // Refused: the coin goes back to where it was taken, still in the list, not laid out.
  Spend(*m, WRLD2_BUTTON_FARM, false, WRLD2_SPRITE_COIN + 4);
  const CDDSprite* pCoin = m->m_pScene->GetSprite(WRLD2_SPRITE_COIN + 4);
  EXPECT_EQ(CPoint2i(pCoin->m_nX, pCoin->m_nY), CPoint2i(11, 22));
  EXPECT_EQ(m->m_nSpentCoinId, -1);
  EXPECT_EQ(clan.m_nTreasury, 5);
  // Refused without a coin: nothing, logged.
  NewLog();
  Spend(*m, WRLD2_BUTTON_FARM, false, -1);
  EXPECT_NE(NewLog().find("a refused spending without a coin"), std::string::npos);
  // With five ninjas the ninja house is full: no gold spent, a pop-up, the coin kept.
  for (int i = 0; i < 5; ++i) {
    auto* p = new CPerson;
    p->m_nID = 10500 + i;
    m->m_pCampaignData->m_personList.AddTail(p);
    m->AddNinjaIcon(p, CPoint2i(200 + 40 * i, 712));
  }
  ASSERT_EQ(m->m_listNinjas.GetCount(), 5);
  const int nCoins = m->m_listGoldCoins.GetCount();
  Spend(*m, WRLD2_BUTTON_NINJA, true, WRLD2_SPRITE_COIN);
  EXPECT_EQ(clan.m_nTreasury, 5);
  EXPECT_EQ(m->m_listNinjas.GetCount(), 5);
  EXPECT_EQ(m->m_listGoldCoins.GetCount(), nCoins);
  EXPECT_NE(m->m_pCurrentDialog, nullptr);
  EXPECT_EQ(m->m_pScene->GetSprite(WRLD2_SPRITE_NINJA + 10504)->m_nY, 732);
}

TEST_F(World2CapitalTest, ACastleTransferShowsTheEliminationOrEndsTheSubCampaign) {
  for (bool bEnds : {false, true}) {
    auto c = MakeSubCampaign();
    // Clan 5 takes castle 23, clan 1's only castle; or the player's ruler is dead and castle 9 is
    // lost.
    HandCastle(*c, 23, 1);
    if (bEnds) c->m_nFallenPlayerRulerID = 10001;
    CCampaignData* pCampaign = c.get();
    auto m = StartWith(std::move(c));
    m->m_turn.m_nEventTerritoryId = 2;
    const int nQueued = m->m_listPendingDialogs.GetCount();
    if (bEnds)
      m->m_turn.ChangeCityClan(m->FindCastle(9), 5, true, false, nullptr);
    else
      m->m_turn.ChangeCityClan(m->FindCastle(23), 5, true, false, nullptr);
    int nEliminations = 0;
    for (CDDDialog* d : m->m_listPendingDialogs.m_lstDialogs)
      nEliminations += dynamic_cast<CDlgNationEliminated*>(d) != nullptr;
    EXPECT_EQ(nEliminations, bEnds ? 0 : 1);
    EXPECT_EQ(m->m_listPendingDialogs.GetCount(), nQueued + (bEnds ? 0 : 1));
    EXPECT_EQ(m->m_bModeChangeSignalled, bEnds);
    if (bEnds) {
      EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_CMPGNEND);
      delete pCampaign;  // no capital left: the end screen got no payload, the map let it go
      m->m_pCampaignData = nullptr;
    } else {
      // The engagement's territory (the player's since the stage's end) shows its new owner's flag.
      const CDDSprite* pFlag = m->m_pScene->GetSprite(2 + WRLD2_SPRITE_FLAG);
      ASSERT_NE(pFlag, nullptr);
      EXPECT_EQ(pFlag->m_pImageSet->m_nID, CDDModeWrld2::GetClanFlagImageSet(5));
    }
  }
}

TEST_F(World2CapitalTest, AHandOverWithoutCastleChangesNothing) {
  auto m = StartWith(MakeSubCampaign());
  m->m_turn.m_nSelectedCastleId = 99;
  CDDDlgClickableImage popup("", CPoint2i(0, 0), true);
  popup.m_nType = DIALOG_TYPE_CLICKABLE_IMAGE;
  popup.m_nID = WRLD2_REQUEST_TRANSFER_CASTLE;
  NewLog();
  EXPECT_EQ(m->HandleDialogClosing(&popup), 0);
  EXPECT_NE(NewLog().find("castle 99 to hand over is missing"), std::string::npos);
  m->m_turn.m_nSelectedCastleId = 23;
  m->m_turn.m_nEventTerritoryId = 7;
  EXPECT_EQ(m->HandleDialogClosing(&popup), 0);
  EXPECT_EQ(m->FindCastle(23)->GetNationID(), 7);
}

}  // namespace
