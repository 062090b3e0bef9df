// The player's choices about persons on the map: the officials of a castle he took, the
// commander of an army that plunders, and the visitors who ask to stay at his court.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

// The turn's question of a visitor at the player's capital, as the turn asks it.
SCampaignQuestion VisitorQuestion(const CPerson& visitor) {
  return MakeCampaignQuestion(ECampaignQuestion::Visitor, "LOCALTEXT_STD_WRLD_VISITORDLG_MAIN_MSG", {visitor.m_nID, -1});
}

class MapChoicesTest : public SampleCampaignMapTest {
 protected:
  CNation* Player() { return Nation(C().m_nPlayerNationID); }
  CPerson* Ruler() { return Player() ? Player()->GetRuler(false) : nullptr; }

  // A castle of another nation, not its capital, with a governor and another person.
  CCastle* ForeignCastle() {
    for (CCastle* p : C().m_castleList.m_lstCastles) {
      CNation* pOwner = p ? p->m_pNation : nullptr;
      if (!pOwner || pOwner == Player() || pOwner->IsSpecialNation() || pOwner->GetCapital() == p ||
          !p->m_pGovernor || p->m_personList.GetCount() < 2)
        continue;
      return p;
    }
    return nullptr;
  }
  // A nation that is not the player's military ally.
  CNation* NonAlly() {
    for (CNation* p : C().m_nationList.m_lstNations)
      if (p && p != Player() && !p->IsSpecialNation() && p->GetRelationshipFlag(Player()) != 16) return p;
    return nullptr;
  }
  template <class T>
  std::vector<T*> Waiting() {
    std::vector<T*> out;
    if (auto* t = dynamic_cast<T*>(W().m_pCurrentDialog)) out.push_back(t);
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
    return out;
  }
  // A fresh sample campaign and screen, as the fixture starts them.
  void Fresh() {
    TearDown();
    SetUp();
  }
  void ClearDialogs() {
    delete W().m_pCurrentDialog;
    W().m_pCurrentDialog = nullptr;
    while (CDDDialog* p = W().m_pendingDialogs.PopFront()) delete p;
  }
};

TEST_F(MapChoicesTest, OnlyIrdaAndUlvoAskAboutTheOfficialsOfATakenCastle) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo, EGameVariant::Brask, EGameVariant::Ozul}) {
    SCOPED_TRACE(VariantName(v));
    Fresh();
    SetVariantFlag(v);
    CCastle* pCastle = ForeignCastle();
    ASSERT_NE(pCastle, nullptr);
    Ruler()->m_nVirtue = 50;
    W().ChangeCityClan(pCastle, C().m_nPlayerNationID, true, false, nullptr);
    const auto questions = Waiting<CDDDlgCapturedCityPersonnelChoice>();
    if (v == EGameVariant::Irda || v == EGameVariant::Ulvo) {
      ASSERT_EQ(questions.size(), 1u);
      EXPECT_EQ(questions[0]->m_anOwnerData[0], pCastle->m_nID);
      EXPECT_GT(questions[0]->m_nID, 0);
      // Nothing is done before the answer.
      EXPECT_EQ(Ruler()->m_nVirtue, 50);
    } else {
      EXPECT_TRUE(questions.empty());
      EXPECT_EQ(Ruler()->m_nVirtue, 51);
    }
  }
}

TEST_F(MapChoicesTest, TheAnswerAboutTheOfficialsKillsKeepsOrDismissesThem) {
  const struct {
    int nOption;  // -1: closed without an answer
    bool bGovernorStays;
    bool bOthersStay;
    int nVirtue;
    int nFriendship;
  } cases[] = {{0, false, false, 45, -5}, {1, false, true, 47, -2}, {2, true, true, 51, 0}, {-1, true, true, 50, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.nOption);
    Fresh();
    SetVariantFlag(EGameVariant::Irda);
    CCastle* pCastle = ForeignCastle();
    ASSERT_NE(pCastle, nullptr);
    CNation* pOther = NonAlly();
    ASSERT_NE(pOther, nullptr);
    W().ChangeCityClan(pCastle, C().m_nPlayerNationID, true, false, nullptr);
    // Who stayed through the conquest is chance: two persons of the player's capital are based
    // there now, one of them its governor.
    std::vector<CPerson*> movers;
    for (CPerson* p : Player()->GetCapital()->m_personList.m_lstPersons)
      if (p && p != Ruler() && p->IsAdult() && movers.size() < 2) movers.push_back(p);
    ASSERT_EQ(movers.size(), 2u);
    for (CPerson* p : movers) pCastle->TransferPerson(p);
    pCastle->SetGovernorByID(movers[0]->m_nID);
    ASSERT_EQ(pCastle->m_pGovernor, movers[0]);
    const int32_t nGovernor = movers[0]->m_nID;
    const int32_t nOther = movers[1]->m_nID;
    const int nFriendship = pOther->GetFriendship(Player());
    Ruler()->m_nVirtue = 50;
    const auto questions = Waiting<CDDDlgCapturedCityPersonnelChoice>();
    ASSERT_EQ(questions.size(), 1u);
    questions[0]->m_bConfirmed = k.nOption >= 0;
    questions[0]->m_nResultOption = k.nOption;
    Close(questions[0]);
    CPerson* pGovernor = C().m_personList.FindById(nGovernor);
    CPerson* pOtherPerson = C().m_personList.FindById(nOther);
    EXPECT_EQ(pGovernor != nullptr, k.bGovernorStays);
    EXPECT_EQ(pOtherPerson != nullptr, k.bOthersStay);
    if (pGovernor) {
      EXPECT_TRUE(pCastle->m_personList.Contains(pGovernor));
      // Kept, he still loses his post unless nothing was answered.
      EXPECT_EQ(pCastle->m_pGovernor == pGovernor, k.nOption == -1);
    }
    if (!k.bOthersStay) {
      EXPECT_EQ(pCastle->m_personList.GetCount(), 0);
    }
    EXPECT_EQ(Ruler()->m_nVirtue, k.nVirtue);
    EXPECT_EQ(pOther->GetFriendship(Player()), std::max(0, nFriendship + k.nFriendship));
  }
}

TEST_F(MapChoicesTest, AnArmyOutOfSuppliesMayPlunderAndYesPutsItsCommanderToDeath) {
  SetVariantFlag(EGameVariant::Irda);
  CCastle* pCapital = Player()->GetCapital();
  ASSERT_NE(pCapital, nullptr);
  CWorldArmy* pArmy = W().CreateWorldArmyAtCastle(pCapital, 25635, 3, 1);
  ASSERT_NE(pArmy, nullptr);
  // The other armies of the player keep their supplies.
  for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies)
    if (p && p != pArmy) p->m_nSupplies = 100000;
  CPerson* pCommander = pArmy->GetCommander();
  ASSERT_NE(pCommander, nullptr);
  if (pCommander == Ruler()) GTEST_SKIP() << "the sample's capital army is led by the ruler";
  pArmy->m_nSupplies = 0;
  auto ask = [&]() -> CDDDlgConfirmWithPortrait* {
    for (uint32_t nSeed = 1; nSeed <= 60; ++nSeed) {
      SeedRandomStream(0, nSeed);
      W().m_turn.CheckPlunderingArmyIrda();
      const auto asked = Waiting<CDDDlgConfirmWithPortrait>();
      EXPECT_LE(asked.size(), 1u);
      if (!asked.empty()) return asked[0];
    }
    return nullptr;
  };
  // A commander of even temper (the restlessness roll never passes 75) is never asked about.
  pCommander->m_nIntegrity = 75;
  EXPECT_EQ(ask(), nullptr);
  // Supplies left: no plunder either.
  pCommander->m_nIntegrity = 0;
  pArmy->m_nSupplies = 100000;
  EXPECT_EQ(ask(), nullptr);
  pArmy->m_nSupplies = 0;
  const int32_t nCommander = pCommander->m_nID;
  CDDDlgConfirmWithPortrait* pAsk = ask();
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_anOwnerData[WRLD_DLG_VALUE1], nCommander);
  EXPECT_FALSE(pAsk->m_bOwnerFlag);
  pAsk->m_bYes = false;
  Close(pAsk);
  EXPECT_NE(C().m_personList.FindById(nCommander), nullptr);
  EXPECT_EQ(Waiting<CDDDlgClickableImage>().size(), 1u);
  ClearDialogs();
  pAsk = ask();
  ASSERT_NE(pAsk, nullptr);
  pAsk->m_bYes = true;
  Close(pAsk);
  EXPECT_EQ(C().m_personList.FindById(nCommander), nullptr);
  EXPECT_EQ(Waiting<CDDDlgClickableImage>().size(), 1u);
}

TEST_F(MapChoicesTest, EveryOwnArmyWithACommanderDrawsItsUnrestBeforeItsSuppliesAreSeen) {
  SetVariantFlag(EGameVariant::Irda);
  // Armies with supplies never plunder, yet each with a commander takes one draw of 1..75;
  // armies of other nations take none.
  auto drawsOfCheck = [&]() {
    for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies)
      if (p) p->m_nSupplies = 100000;
    SeedRandomStream(0, 17);
    W().m_turn.CheckPlunderingArmyIrda();
    const int nAfter = RandomInt(1, 1000000, 0, __FILE__, __LINE__);
    EXPECT_TRUE(Waiting<CDDDlgConfirmWithPortrait>().empty());
    for (int n = 0; n <= 16; ++n) {
      SeedRandomStream(0, 17);
      for (int k = 0; k < n; ++k) (void)RandomInt(1, 75, 0, __FILE__, __LINE__);
      if (RandomInt(1, 1000000, 0, __FILE__, __LINE__) == nAfter) return n;
    }
    return -1;
  };
  auto commanded = [&]() {
    int n = 0;
    for (CWorldArmy* p : C().m_worldArmyList.m_lstArmies)
      if (p && p->GetNationID() == Player()->m_nID && p->GetCommander()) ++n;
    return n;
  };
  const int nBefore = commanded();
  EXPECT_EQ(drawsOfCheck(), nBefore);
  // Two more armies, raised where the player's castles still have someone to lead them.
  int nRaised = 0;
  for (CCastle* p : Player()->m_castleList.m_lstCastles)
    while (nRaised < 2 && p && !p->IsSpecialCastle() && W().CreateWorldArmyAtCastle(p, 25635, 3, 1)) ++nRaised;
  ASSERT_EQ(nRaised, 2);
  ASSERT_EQ(commanded(), nBefore + 2);
  EXPECT_EQ(drawsOfCheck(), nBefore + 2);
}

TEST_F(MapChoicesTest, AVisitorIsTakenInForTheFeeOrTurnedAway) {
  const struct {
    EGameVariant v;
    bool bPaying;
    bool bGoldFlag;
    int nMoney;  // the nation's gold with the flag, else the capital's supplies
    bool bYes;
    bool bAccepted;
    int nMoneyAfter;
    bool bReaction;  // the reaction pop-up (else the short-of-money notice)
    int nCooldownDelta;  // from 12
  } cases[] = {
      {EGameVariant::Brask, true, true, 249, true, false, 249, false, 6},
      {EGameVariant::Brask, true, true, 250, true, true, 0, true, -6},
      {EGameVariant::Brask, true, false, 300, true, true, 50, true, -6},
      {EGameVariant::Brask, false, true, 0, true, true, 0, true, 0},
      {EGameVariant::Pemra, true, true, 0, true, true, 0, true, 0},
      // Ulvo and Irda weigh every visitor but only a paying one pays.
      {EGameVariant::Irda, false, true, 249, true, false, 249, false, 0},
      {EGameVariant::Irda, false, true, 250, true, true, 250, true, 0},
      {EGameVariant::Ulvo, true, false, 250, true, true, 0, true, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(VariantName(k.v)) + " money " + std::to_string(k.nMoney));
    Fresh();
    SetVariantFlag(k.v);
    if (k.bGoldFlag)
      g_dwGameFlags |= GAMEFLAG_NATIONAL_TREASURY;
    else
      g_dwGameFlags &= ~GAMEFLAG_NATIONAL_TREASURY;
    CCastle* pCapital = Player()->GetCapital();
    ASSERT_NE(pCapital, nullptr);
    CCastle* pForeign = ForeignCastle();
    ASSERT_NE(pForeign, nullptr);
    CPerson* pVisitor = pForeign->m_pGovernor;
    pVisitor->m_dwStatusFlags = k.bPaying ? PERSON_STATUS_GUEST : 0;
    pVisitor->m_dwJobFlag = PERSON_JOB_FREE;
    // Brask and the others pay from the nation's gold with the flag; Irda and Ulvo from the
    // capital's.
    const bool bCapitalGold = k.v == EGameVariant::Irda || k.v == EGameVariant::Ulvo;
    int& nMoney = !k.bGoldFlag ? pCapital->m_resource.m_nSupplies
                  : bCapitalGold ? pCapital->m_resource.m_nGold
                                 : Player()->m_nTreasury;
    nMoney = k.nMoney;
    CCampaignTurn::GuestVisitorCooldown(C()) = 12;
    auto* pAsk = new CDlgNonVendorVisitor(pVisitor, -1, false, 0);
    pAsk->m_bYes = k.bYes;
    W().AskQuestion(pAsk, VisitorQuestion(*pVisitor));
    W().m_pendingDialogs.AddTail(pAsk);
    Close(pAsk);
    EXPECT_EQ(pVisitor->m_dwJobFlag != PERSON_JOB_FREE, k.bAccepted);
    EXPECT_EQ(nMoney, k.nMoneyAfter);
    EXPECT_EQ(static_cast<int>(CCampaignTurn::GuestVisitorCooldown(C())), 12 + k.nCooldownDelta);
    const auto shown = Waiting<CDDDlgClickableImage>();
    ASSERT_EQ(shown.size(), 1u);
  }
}

TEST_F(MapChoicesTest, ATurnedAwayVisitorLeavesCalmOrFuriousAndOnlyAPayingGuestSlowsTheNext) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Brask}) {
    SCOPED_TRACE(VariantName(v));
    SetVariantFlag(v);
    CPerson* pVisitor = ForeignCastle()->m_pGovernor;
    pVisitor->m_dwStatusFlags = PERSON_STATUS_GUEST;
    const uint32_t dwJob = pVisitor->m_dwJobFlag;
    std::vector<uint32_t> deltas;
    for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
      SeedRandomStream(0, nSeed);
      CCampaignTurn::GuestVisitorCooldown(C()) = 12;
      auto* pAsk = new CDlgNonVendorVisitor(pVisitor, -1, false, 0);
      pAsk->m_bYes = false;
      W().AskQuestion(pAsk, VisitorQuestion(*pVisitor));
      W().m_pendingDialogs.AddTail(pAsk);
      Close(pAsk);
      EXPECT_EQ(pVisitor->m_dwJobFlag, dwJob);
      EXPECT_EQ(Waiting<CDDDlgClickableImage>().size(), 1u);
      ClearDialogs();
      deltas.push_back(CCampaignTurn::GuestVisitorCooldown(C()) - 12);
    }
    // Calm: six more turns; furious: twelve in Irda, none elsewhere. Both come.
    const uint32_t nFurious = v == EGameVariant::Irda ? 12 : 0;
    EXPECT_NE(std::find(deltas.begin(), deltas.end(), 6u), deltas.end());
    EXPECT_NE(std::find(deltas.begin(), deltas.end(), nFurious), deltas.end());
    for (uint32_t d : deltas) EXPECT_TRUE(d == 6u || d == nFurious) << d;
  }
}

}  // namespace
