// The general events of Brask on the sample campaign: the new weapon's news by year, the
// shogunate's call when the strongest nation changes, the traders' prices, counters and answers,
// the hungry peasants and the treasure merchant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

constexpr uint32_t kRifleIntroduced = 0x100;
constexpr uint32_t kRifleFirstUsed = 0x200;
constexpr uint32_t kShogunCalled = 0x100000;
constexpr int32_t kPlayer = 12;

class BraskGeneralEventsTest : public SampleCampaignMapTest {
 protected:
  void SetUp() override {
    SampleCampaignMapTest::SetUp();
    C().m_nPlayerNationID = kPlayer;
    // A month without the merchant.
    C().m_date.m_nMonth = 2;
  }
  uint32_t& General() { return C().m_dwEventFlags[0]; }
  CNation* Player() { return Nation(kPlayer); }
  template <class T>
  T* Pending() {
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  // The answer picture the last closing showed carries the key's text.
  bool Shows(const char* pszKey) { return Carries(W().m_pCurrentDialog, pszKey); }
  // The nation holds at least n castles in its list (borrowed from the others, for the count).
  void GiveCastleCount(CNation* pNation, int n) {
    for (CCastle* p : C().m_castleList.m_lstCastles)
      if (pNation->m_castleList.GetCount() < n && !pNation->m_castleList.FindByID(p->m_nID))
        pNation->m_castleList.Add(p);
    while (pNation->m_castleList.GetCount() > n) pNation->m_castleList.m_lstCastles.pop_back();
  }
  void AddBuiltFacility(CCastle* pCastle, int32_t nID, int nType) {
    auto* pBlock = new CTerritory;
    pBlock->m_nID = nID;
    pBlock->m_nCastleID = pCastle->m_nID;
    pBlock->m_dwKindFlags = 0x2;  // a building block
    pBlock->m_nValueA = nType;
    pBlock->m_nValueH = 100;  // built
    C().m_territoryList.AddUnique(pBlock);
    pCastle->m_listFacilities.AddUnique(pBlock);
  }
  // A fresh sample campaign, as the fixture starts it.
  void SetUp_Fresh() {
    TearDown();
    SetUp();
  }
  void MakeStrongest(CNation* pNation) { pNation->m_intelligence.m_aanFigures[0][5] = 1000000; }
};

TEST_F(BraskGeneralEventsTest, TheNewWeaponsNewsComeInTheirYearsOnce) {
  const struct {
    int nYear;
    uint32_t dwBefore;
    bool bAutoPlay;
    uint32_t dwAfter;
    bool bShown;
  } cases[] = {
      {1543, 0, false, kRifleIntroduced, true},
      {1544, 0, false, 0, false},  // a campaign starting later never hears of its arrival
      {1549, 0, false, kRifleFirstUsed, true},
      {1549, kRifleIntroduced, false, kRifleIntroduced | kRifleFirstUsed, true},
      {1549, kRifleFirstUsed, false, kRifleFirstUsed, false},  // once only
      {1550, kRifleIntroduced, false, kRifleIntroduced, false},
      {1540, 0, true, kRifleIntroduced, false},  // under the computer: the flag, no picture
  };
  for (const auto& c : cases) {
    DropDialogs();
    C().m_date.m_nYear = c.nYear;
    General() = c.dwBefore;
    W().m_turn.m_bAutoPlay = c.bAutoPlay;
    W().m_turn.CheckForGeneralEventsBrask();
    EXPECT_EQ(General() & (kRifleIntroduced | kRifleFirstUsed), c.dwAfter) << c.nYear;
    EXPECT_EQ(dynamic_cast<CDDDlgClickableImage*>(W().m_pCurrentDialog) != nullptr, c.bShown) << c.nYear;
  }
  W().m_turn.m_bAutoPlay = false;
}

TEST_F(BraskGeneralEventsTest, TheShogunateCallsWhenAnotherNationBecomesTheStrongest) {
  CNation* pShogun = Nation(4);
  CNation* pStrong = Nation(9);
  ASSERT_NE(pShogun, nullptr);
  ASSERT_NE(pStrong, nullptr);
  MakeStrongest(pStrong);
  GiveCastleCount(pStrong, 12);
  // The first strongest nation seen is only recorded.
  W().m_turn.m_nStrongestNationID = -1;
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_EQ(W().m_turn.m_nStrongestNationID, 9);
  EXPECT_EQ(General() & kShogunCalled, 0u);
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
  // No change, no call.
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
  // The strongest was another nation before: the shogun calls the others against it and asks.
  W().m_turn.m_nStrongestNationID = 10;
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_NE(General() & kShogunCalled, 0u);
  EXPECT_EQ(pShogun->m_JointAttackInfo.m_nTargetNationID, 9);
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(W().m_pCurrentDialog);
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_anOwnerData[WRLD_DLG_VALUE1], 9);
  EXPECT_EQ(Player()->m_JointAttackInfo.m_nTargetNationID, -1);
  Answer(pQuestion, true);
  EXPECT_EQ(Player()->m_JointAttackInfo.m_nTargetNationID, 9);
  EXPECT_EQ(Player()->m_JointAttackInfo.m_nLeaderNationID, 4);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_ANSWER_SHOGUN_JOIN_ATTACK_YES"));
  // Once only.
  DropDialogs();
  W().m_turn.m_nStrongestNationID = 10;
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
}

TEST_F(BraskGeneralEventsTest, TheShogunateNeedsAStrongestOfTwelveCastlesAndAsksNothingOfTheStrongestPlayer) {
  CNation* pShogun = Nation(4);
  ASSERT_NE(pShogun, nullptr);
  // Eleven castles are not enough.
  CNation* pStrong = Nation(9);
  MakeStrongest(pStrong);
  GiveCastleCount(pStrong, 11);
  W().m_turn.m_nStrongestNationID = 10;
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_EQ(General() & kShogunCalled, 0u);
  // The player is the strongest: the others are called against him and he is not asked.
  MakeStrongest(Player());
  Player()->m_intelligence.m_aanFigures[0][5] = 2000000;
  GiveCastleCount(Player(), 12);
  W().m_turn.m_nStrongestNationID = 10;
  W().m_turn.CheckShogunateJointAttack();
  EXPECT_NE(General() & kShogunCalled, 0u);
  EXPECT_EQ(pShogun->m_JointAttackInfo.m_nTargetNationID, kPlayer);
  EXPECT_FALSE(pShogun->m_JointAttackInfo.m_listMemberNationIDs.Contains(kPlayer));
  EXPECT_EQ(dynamic_cast<CDDDlgConfirm*>(W().m_pCurrentDialog), nullptr);
}

TEST_F(BraskGeneralEventsTest, TheRifleTraderCountsHisDiscountAndStaysAwayByHisCounter) {
  CNation* pPlayer = Player();
  pPlayer->m_nTreasury = 1000;  // ten rifles offered
  // Two gunsmiths: unit price 90, total 900, discount 45 x 2, asked 810.
  CCastle* pCapital = pPlayer->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  AddBuiltFacility(pCapital, 90001, 17);
  AddBuiltFacility(pCapital, 90002, 17);
  // The port is far from the sample's capital: a harbour brings the trader at all.
  const int nFarChance = pPlayer->GetRifleMerchantChance();
  AddBuiltFacility(pCapital, 90003, 23);
  EXPECT_EQ(pPlayer->GetRifleMerchantChance(), nFarChance + 20);
  EXPECT_EQ(pPlayer->GetMerchantUnitPrice(4), 90);
  EXPECT_EQ(pPlayer->GetMerchantOfferAmount(4), 10);
  // Draw until the trader comes (his own gates are rolls); the counter then rises by 2.
  CDDDlgConfirmWithPortrait* pAsk = nullptr;
  for (uint32_t nSeed = 1; nSeed < 400 && !pAsk; ++nSeed) {
    // The campaign's stream and the map's roll on seeds of their own.
    SeedRandomStream(0, nSeed);
    C().m_nRandomSeed = static_cast<int32_t>(nSeed / 20 + 1);
    CCampaignTurn::RifleMerchantCounter(C()) = 0;
    int nRoll = 0;
    W().m_turn.AskBraskTrader(4, nRoll);
    pAsk = Pending<CDDDlgConfirmWithPortrait>();
  }
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(CCampaignTurn::RifleMerchantCounter(C()), 2);
  EXPECT_EQ(pAsk->m_anOwnerData[WRLD_DLG_VALUE1], 10);
  EXPECT_EQ(pAsk->m_anOwnerData[WRLD_DLG_VALUE2], 810);
  // Yes pays and shortens his absence; the counter keeps 2 (not above 6).
  Answer(pAsk, true);
  EXPECT_EQ(pPlayer->m_nTreasury, 190);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_YES"));
  // A counter of 3 keeps him away three checks, each lowering it.
  for (int nExpected : {2, 1, 0}) {
    int nRoll = 0;
    CCampaignTurn::RifleMerchantCounter(C()) = nExpected + 1;
    W().m_turn.AskBraskTrader(4, nRoll);
    EXPECT_EQ(CCampaignTurn::RifleMerchantCounter(C()), nExpected);
  }
}

TEST_F(BraskGeneralEventsTest, TraderAndPeasantAnswersMoveTheirCountersAndPayOnlyWhatIsThere) {
  CNation* pPlayer = Player();
  const struct {
    const char* pszQuestion;
    bool bYes;
    int nTreasury;
    int nPrice;
    int nCounterBefore;
    int nCounterAfter;
    int nTreasuryAfter;
    const char* pszAnswer;
  } cases[] = {
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY", true, 500, 400, 8, 2, 100, "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_YES"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY", true, 300, 400, 2, 2, 300, "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY", false, 300, 400, 20, 26, 300, "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_HORSE_NO"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE", false, 300, 400, 24, 24, 300, "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_NO"},
      // A price equal to the player's gold is paid and leaves nothing.
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE", true, 400, 400, 6, 6, 0, "LOCALTEXT_STD_EVENTS_ANSWER_TRADE_RIFLES_YES"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS", true, 1000, 0, 10, 4, 0, "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_YES"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS", true, 999, 0, 3, 3, 999, "LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_PEASANT_NOT_ENOUGH_GOLD"},
      {"LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS", false, 999, 0, 3, 9, 999, "LOCALTEXT_Brask_EVENTS_GENERAL_ANSWER_HUNGRY_PEASANT_NO"},
  };
  for (const auto& c : cases) {
    DropDialogs();
    const std::string strKey = c.pszQuestion;
    int32_t& nCounter = strKey.find("CAVALRY") != std::string::npos ? CCampaignTurn::CavalryMerchantCounter(C())
                        : strKey.find("RIFLE") != std::string::npos ? CCampaignTurn::RifleMerchantCounter(C())
                                                                    : CCampaignTurn::PeasantsCounter(C());
    nCounter = c.nCounterBefore;
    pPlayer->m_nTreasury = c.nTreasury;
    auto* pAsk = new CDDDlgConfirmWithPortrait("", "", "", c.pszQuestion, "", CPoint2i(213, 171), CPoint2i(40, 30),
                                               CPoint2i(36, 65), CPoint2i(245, 70), CPoint2i(333, 298),
                                               CPoint2i(433, 298), 0, 1539, true);
    pAsk->m_nID = g_pLocalTextManager->FindByTag(c.pszQuestion);
    pAsk->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
    pAsk->m_anOwnerData[WRLD_DLG_VALUE1] = 40;
    pAsk->m_anOwnerData[WRLD_DLG_VALUE2] = c.nPrice;
    pAsk->m_bOwnerFlag = true;
    W().AskQuestion(pAsk, MakeCampaignQuestion(ECampaignQuestion::Event, c.pszQuestion, {40, c.nPrice},
                                               WRLD_EVENT_GENERAL));
    Answer(pAsk, c.bYes);
    EXPECT_EQ(nCounter, c.nCounterAfter) << c.pszQuestion << (c.bYes ? " yes" : " no");
    EXPECT_EQ(pPlayer->m_nTreasury, c.nTreasuryAfter) << c.pszQuestion << (c.bYes ? " yes" : " no");
    EXPECT_TRUE(Shows(c.pszAnswer)) << c.pszAnswer;
  }
}

TEST_F(BraskGeneralEventsTest, ThePeasantsReadTheLastRollOfTheCheck) {
  // With the gate open the peasants come when the roll handed on is at most min(5, c / 2 + 1).
  const int nCastles = Player()->m_castleList.GetCount();
  const int nLimit = std::min(5, nCastles / 2 + 1);
  for (int nRoll : {nLimit, nLimit + 1}) {
    DropDialogs();
    // A campaign seed whose next draw lets the peasants past their own gate.
    bool bGateOpen = false;
    int32_t nSeed = 1;
    for (; nSeed < 200 && !bGateOpen; ++nSeed) {
      C().m_nRandomSeed = nSeed;
      bGateOpen = C().GetRandomInt(1, 100) > 50;
    }
    ASSERT_TRUE(bGateOpen);
    C().m_nRandomSeed = nSeed - 1;
    CCampaignTurn::PeasantsCounter(C()) = -3;
    W().m_turn.AskHungryPeasantsBrask(nRoll);
    EXPECT_EQ(CCampaignTurn::PeasantsCounter(C()), 0);
    EXPECT_EQ(Pending<CDDDlgConfirmWithPortrait>() != nullptr, nRoll <= nLimit) << nRoll;
  }
}

TEST_F(BraskGeneralEventsTest, TheTradersAndPeasantsGatesOpenInSomeChecksAndNotInOthers) {
  // The gates are the campaign's own draws, which move from check to check: some checks pass
  // them and others do not.
  Player()->m_nTreasury = 1000;  // the traders have something to offer
  SeedRandomStream(0, 5);
  struct Gate {
    const char* pszName;
    int32_t& (*counter)(CCampaignData&);
    int nKind;  // the trader's kind, -1 the peasants
  };
  for (const Gate& g : {Gate{"peasants", &CCampaignTurn::PeasantsCounter, -1},
                        Gate{"rifle trader", &CCampaignTurn::RifleMerchantCounter, 4}}) {
    SCOPED_TRACE(g.pszName);
    int nOpen = 0, nShut = 0;
    for (int k = 0; k < 40; ++k) {
      DropDialogs();
      // A shut gate lowers the counter below 0; an open one leaves it at 0 or more.
      g.counter(C()) = 0;
      int nRoll = 100;  // too high for the peasants' question
      if (g.nKind < 0)
        W().m_turn.AskHungryPeasantsBrask(nRoll);
      else
        W().m_turn.AskBraskTrader(g.nKind, nRoll);
      (g.counter(C()) < 0 ? nShut : nOpen) += 1;
    }
    EXPECT_GT(nOpen, 0);
    EXPECT_GT(nShut, 0);
  }
}

TEST_F(BraskGeneralEventsTest, TheMerchantSellsAnItemOnlyForTheMoneyAndAnItemGoneCostsNothing) {
  CNation* pPlayer = Player();
  CSpecialItem* pItem = C().m_specialItemList.m_lstItems.front();
  ASSERT_NE(pItem, nullptr);
  pItem->m_nOwnerID = -1;
  pItem->m_nNationID = -1;
  const auto offer = [&](int32_t nItemID, int nPrice, bool bYes) {
    DropDialogs();
    auto* pOffer = new CDlgConfirmSpecialItem(pItem, nPrice);
    pOffer->m_nID = g_pLocalTextManager->FindByTag("LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM");
    pOffer->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
    pOffer->m_anOwnerData[WRLD_DLG_VALUE1] = nItemID;
    pOffer->m_anOwnerData[WRLD_DLG_VALUE2] = nPrice;
    pOffer->m_bOwnerFlag = true;
    W().AskQuestion(pOffer, MakeCampaignQuestion(ECampaignQuestion::MerchantItem,
                                                 "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM",
                                                 {nItemID, nPrice}));
    Answer(pOffer, bYes);
  };
  pPlayer->m_nTreasury = 500;
  offer(pItem->m_nID, 600, true);
  EXPECT_EQ(pPlayer->m_nTreasury, 500);
  EXPECT_EQ(pItem->m_nNationID, -1);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_NOT_ENOUGH_GOLD"));
  offer(pItem->m_nID, 400, false);
  EXPECT_EQ(pPlayer->m_nTreasury, 500);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_NO"));
  offer(-77, 400, true);  // the item is gone: nothing is paid, and nothing said bought
  EXPECT_EQ(pPlayer->m_nTreasury, 500);
  EXPECT_FALSE(Shows("LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_YES"));
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_NO"));
  offer(pItem->m_nID, 400, true);
  EXPECT_EQ(pPlayer->m_nTreasury, 100);
  EXPECT_EQ(pItem->m_nNationID, kPlayer);
  EXPECT_TRUE(pItem->m_bClaimed);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_GENERAL_ANSWER_MERCHANT_SPECITEM_YES"));
}

TEST_F(BraskGeneralEventsTest, TheThreeClanAllianceComesLateOnAHighRollToOthersClans) {
  const struct {
    int nYear;
    int nRoll;
    int32_t nPlayer;
    bool bForms;
  } cases[] = {
      {1550, 97, 9, true}, {1550, 96, 9, false}, {1549, 100, 9, false}, {1564, 100, 9, true},
      {1565, 100, 9, false}, {1550, 100, 10, false}, {1550, 100, 11, false}, {1550, 100, 12, false},
  };
  for (const auto& c : cases) {
    SetUp_Fresh();
    for (int32_t n : {10, 11}) GiveCastleCount(Nation(n), 2);
    C().m_date.m_nYear = c.nYear;
    C().m_nPlayerNationID = c.nPlayer;
    W().m_turn.CheckThreeClanAllianceBrask(c.nRoll);
    const bool bAllied = Nation(10)->HasMilitaryTreatyWith(Nation(11)) && Nation(10)->HasMilitaryTreatyWith(Nation(12)) &&
                         Nation(11)->HasMilitaryTreatyWith(Nation(12)) && Nation(12)->HasMilitaryTreatyWith(Nation(10));
    EXPECT_EQ(bAllied, c.bForms) << c.nYear << " roll " << c.nRoll << " player " << c.nPlayer;
    EXPECT_EQ((General() & 0x8) != 0, c.bForms);
    if (c.bForms) {
      EXPECT_FALSE(Nation(10)->IsAtWarWith(Nation(12)));
      EXPECT_NE(W().m_pCurrentDialog, nullptr);
    }
  }
}

TEST_F(BraskGeneralEventsTest, YesToTheVelmarAllianceAlliesTheThreeAndQueuesTheWeddingsNews) {
  CNation* q = Nation(10);
  CNation* v = Nation(12);
  CNation* t = Nation(11);
  q->m_setAtWar.Insert(12);
  v->m_setAtWar.Insert(10);
  const int nFriendship = q->GetFriendship(v);
  // Two allies already, at peace and cool towards each other: the alliance only warms them,
  // by 70 for the pair.
  q->m_setMilitaryTreaties.Insert(11);
  t->m_setMilitaryTreaties.Insert(10);
  q->AdjustFriendship(t, 10 - q->GetFriendship(t), 0);
  ASSERT_EQ(t->GetFriendship(q), 10);
  auto* pQuestion = W().RaiseEventQuestion("LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE", 10035,
                                           WRLD_EVENT_VELMAR);
  Answer(dynamic_cast<CDDDlgConfirm*>(pQuestion), true);
  EXPECT_EQ(q->GetFriendship(t), 80);
  EXPECT_EQ(t->GetFriendship(q), 80);
  EXPECT_FALSE(q->IsAtWarWith(v));
  EXPECT_TRUE(q->HasMilitaryTreatyWith(v));
  EXPECT_TRUE(v->HasMilitaryTreatyWith(Nation(11)));
  EXPECT_GT(q->GetFriendship(v), nFriendship);
  EXPECT_NE(C().m_dwEventFlags[2] & 0x8, 0u);
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_YES"));
  ASSERT_FALSE(W().m_pendingDialogs.m_lstDialogs.empty());
  // Another question of the same clan is no alliance.
  DropDialogs();
  auto* pOther = W().RaiseEventQuestion("LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY", 10035,
                                        WRLD_EVENT_VELMAR);
  Answer(dynamic_cast<CDDDlgConfirm*>(pOther), true);
  EXPECT_EQ(W().m_pCurrentDialog, nullptr);
}

TEST_F(BraskGeneralEventsTest, YesToTheVarekWarningBeatsTheQuelmArmiesAndTheirLord) {
  CNation* q = Nation(10);
  ASSERT_NE(q, nullptr);
  ASSERT_NE(C().m_personList.FindById(266), nullptr);
  int nQuelmArmies = 0;
  for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies) nQuelmArmies += p && p->GetNationID() == 10;
  auto* pQuestion = W().RaiseEventQuestion("LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY", 10084,
                                           WRLD_EVENT_VAREK);
  Answer(dynamic_cast<CDDDlgConfirm*>(pQuestion), true);
  for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies) EXPECT_NE(p->GetNationID(), 10);
  const CPerson* pLord = C().m_personList.FindById(266);
  EXPECT_TRUE(pLord == nullptr || !pLord->m_bAlive) << nQuelmArmies;
  EXPECT_TRUE(Shows("LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNING_OF_QUELM_ARMY_YES"));
}

TEST_F(BraskGeneralEventsTest, TheVarekScoutsWarnOnceWhenTheRivalBattlesOutweighTheRoll) {
  C().m_nPlayerNationID = 9;
  CPerson* pLord = C().m_personList.FindById(266);
  ASSERT_NE(pLord, nullptr);
  ASSERT_FALSE(C().m_worldArmyList.m_lstArmies.empty());
  CWorldArmy* pArmy = C().m_worldArmyList.m_lstArmies.front();
  // Not in an army: no warning whatever the tally.
  CDDModeWrld::RivalBattleTally(C()) = 1000;
  EXPECT_FALSE(W().CheckForVarekClanEventsBrask());
  pArmy->m_listPersons.AddTail(pLord);
  CDDModeWrld::RivalBattleTally(C()) = 0;  // no battles: the roll always wins
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(W().CheckForVarekClanEventsBrask());
  CDDModeWrld::RivalBattleTally(C()) = 100;  // every roll is below
  EXPECT_TRUE(W().CheckForVarekClanEventsBrask());
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(W().m_pCurrentDialog);
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_VAREK);
  EXPECT_FALSE(W().CheckForVarekClanEventsBrask());  // once only
  pArmy->m_listPersons.m_lstPersons.remove(pLord);
}

TEST_F(BraskGeneralEventsTest, BattlesOfLargeVarekAndQuelmArmiesAfterTheMarchAddToTheTally) {
  ASSERT_GE(C().m_worldArmyList.m_lstArmies.size(), 2u);
  CWorldArmy* a = C().m_worldArmyList.m_lstArmies.front();
  CWorldArmy* b = C().m_worldArmyList.m_lstArmies.back();
  CCastle* pOldA = a->m_pBaseCastle;
  CCastle* pOldB = b->m_pBaseCastle;
  a->m_pBaseCastle = Nation(9)->GetCapital();
  b->m_pBaseCastle = Nation(10)->GetCapital();
  ASSERT_FALSE(a->m_listPersons.m_lstPersons.empty());
  ASSERT_FALSE(b->m_listPersons.m_lstPersons.empty());
  a->m_listPersons.m_lstPersons.front()->m_nTroopCount += 300;
  b->m_listPersons.m_lstPersons.front()->m_nTroopCount += 300;
  CWorldArmyList attackers, defenders;
  attackers.Add(a);
  defenders.Add(b);
  const int nTroops = a->GetTroops(-1) + b->GetTroops(-1);
  ASSERT_GT(a->GetTroops(-1), 200);
  ASSERT_GT(b->GetTroops(-1), 200);
  W().m_turn.Engagements().NoteRivalBattle(attackers, defenders);
  EXPECT_EQ(CDDModeWrld::RivalBattleTally(C()), 0);  // before the march nothing counts
  General() |= 0x10;
  W().m_turn.Engagements().NoteRivalBattle(attackers, defenders);
  EXPECT_EQ(CDDModeWrld::RivalBattleTally(C()), nTroops / 50) << nTroops;
  W().m_turn.Engagements().NoteRivalBattle(defenders, attackers);  // either side may attack
  EXPECT_EQ(CDDModeWrld::RivalBattleTally(C()), 2 * (nTroops / 50));
  attackers.m_lstArmies.clear();
  defenders.m_lstArmies.clear();
  a->m_listPersons.m_lstPersons.front()->m_nTroopCount -= 300;
  b->m_listPersons.m_lstPersons.front()->m_nTroopCount -= 300;
  a->m_pBaseCastle = pOldA;
  b->m_pBaseCastle = pOldB;
}

TEST_F(BraskGeneralEventsTest, InIrdaTheNewWeaponArrivesAtOnceAndFromFifteenFortyNineIsUsedInTheSameCheck) {
  SetVariantFlag(EGameVariant::Irda);
  const struct {
    int nYear;
    uint32_t dwAfter;
    int nShown;
  } cases[] = {{1545, kRifleIntroduced, 1}, {1549, kRifleIntroduced | kRifleFirstUsed, 2}};
  for (const auto& c : cases) {
    DropDialogs();
    General() = 0;
    C().m_date.m_nYear = c.nYear;
    W().m_turn.CheckForGeneralEventsIrda();
    EXPECT_EQ(General() & (kRifleIntroduced | kRifleFirstUsed), c.dwAfter) << c.nYear;
    // The second news waits behind the first, neither is dropped.
    const int nShown = (W().m_pCurrentDialog ? 1 : 0) + static_cast<int>(W().m_pendingDialogs.m_lstDialogs.size());
    EXPECT_EQ(nShown, c.nShown) << c.nYear;
    W().m_turn.CheckForGeneralEventsIrda();  // once only
    EXPECT_EQ((W().m_pCurrentDialog ? 1 : 0) + static_cast<int>(W().m_pendingDialogs.m_lstDialogs.size()), c.nShown);
  }
}

TEST_F(BraskGeneralEventsTest, InIrdaTheThreeClansAllyOnTheChecksRollOf97EvenWhenThePlayerLeadsOne) {
  // The roll of the whole check decides; a Teleth player does not stop it in Irda.
  const struct {
    int nRoll;
    bool bForms;
  } cases[] = {{97, true}, {96, false}};
  for (const auto& k : cases) {
    SetUp_Fresh();
    SetVariantFlag(EGameVariant::Irda);
    C().m_nPlayerNationID = 11;
    C().m_date.m_nYear = 1550;
    General() |= kRifleIntroduced | kRifleFirstUsed;
    for (int32_t n : {10, 11}) GiveCastleCount(Nation(n), 2);
    uint32_t nSeed = 1;
    for (;; ++nSeed) {
      ASSERT_LT(nSeed, 20000u);
      SeedRandomStream(0, nSeed);
      if (RandomInt(1, 100, 0, __FILE__, __LINE__) == k.nRoll) break;
    }
    SeedRandomStream(0, nSeed);
    W().m_turn.CheckForGeneralEventsIrda();
    const int32_t ids[] = {10, 11, 12};
    for (int32_t a : ids) {
      for (int32_t b : ids) {
        if (a != b) {
          EXPECT_EQ(Nation(a)->HasMilitaryTreatyWith(Nation(b)), k.bForms) << a << "-" << b << " roll " << k.nRoll;
        }
      }
    }
    EXPECT_EQ((General() & 0x8) != 0, k.bForms) << k.nRoll;
  }
}

}  // namespace

namespace {

// The player's ruler and a wife at his castle: a child comes at most once in the year of a
// birth, and only to a couple married long enough and young enough.
TEST_F(BraskGeneralEventsTest, ThePlayersRulerHasAChildOnlyWhenTheCoupleMay) {
  struct Case {
    const char* name;
    int nMonthsMarried;
    int nWifeAge;
    int nChildren;  // born in forty checks of one year
  };
  const Case cases[] = {
      {"married a year, wife of 25", 12, 25, 1},
      {"married eight months", 8, 25, 0},
      {"wife of 56", 12, 56, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp_Fresh();
    CPerson* ruler = Player()->GetRuler(false);
    ASSERT_NE(ruler, nullptr);
    CCastle* home = ruler->GetBaseCastle();
    ASSERT_NE(home, nullptr);
    const int nYear = C().m_date.m_nYear;
    ruler->m_bMale = 1;
    ruler->m_nBirthYear = nYear - 40;
    // His own earlier children are grown up.
    for (CPerson* p : C().m_personList.m_lstPersons)
      if (p && (p->m_nFatherID == ruler->m_nID || p->m_nMotherID == ruler->m_nID)) p->m_nFatherID = p->m_nMotherID = -1;
    CPerson* wife = C().CreatePerson(-1);
    ASSERT_NE(wife, nullptr);
    wife->m_pCampaignData = &C();
    wife->m_bMale = 0;
    wife->m_bAlive = true;
    wife->m_nBirthYear = nYear - k.nWifeAge;
    wife->m_nNationID = ruler->m_nNationID;
    wife->m_nBaseCastleID = home->m_nID;
    home->m_personList.AddTail(wife);
    ruler->m_nSpouseID = wife->m_nID;
    wife->m_nSpouseID = ruler->m_nID;
    const int32_t nMonths = C().m_date.m_nYear * 12 + C().m_date.m_nMonth - k.nMonthsMarried;
    wife->m_dateMarried = ruler->m_dateMarried = CDate(nMonths / 12, nMonths % 12, 1, 0, 0);
    ASSERT_EQ(C().m_date.GetMonthsSince(wife->m_dateMarried), k.nMonthsMarried);
    auto children = [&] {
      int n = 0;
      for (const CPerson* p : C().m_personList.m_lstPersons)
        if (p && p->m_nFatherID == ruler->m_nID && p->m_nMotherID == wife->m_nID) ++n;
      return n;
    };
    for (int i = 0; i < 40; ++i) {
      W().m_turn.CheckForGeneralEventsBrask();
      DropDialogs();
    }
    EXPECT_EQ(children(), k.nChildren);
  }
}

}  // namespace
