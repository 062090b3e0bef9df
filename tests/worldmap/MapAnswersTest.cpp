// What the player's answers to the map's questions about other nations change: a nation asking
// to join him, and the treaties computer nations offer him.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignSave.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgConfirmTreaty.h"
#include "campaigndlg/DlgBreakTreaty.h"
#include "campaigndlg/DlgConfirmNationJoinPlayer.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/TreatyList.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "WorldMapTestSupport.h"

namespace {

constexpr int32_t kJoiningNation = 22;  // the sample's only computer nation with one castle
constexpr int32_t kOfferingNation = 9;

class MapAnswersTest : public SampleCampaignMapTest {
 protected:
  void SetUp() override {
    SampleCampaignMapTest::SetUp();
    ASSERT_NE(Player(), nullptr);
  }

  CNation* Player() { return Nation(C().m_nPlayerNationID); }
  template <class T>
  std::vector<T*> Pending() {
    std::vector<T*> out;
    for (CDDDialog* p : W().m_pendingDialogs.m_lstDialogs)
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
    return out;
  }
  // Nation 22 (one castle, a devoted ally next to the player's capital, far weaker, its lord far
  // less famous) asks the player to let it join, in a month in which it makes up its mind.
  CDlgConfirmNationJoinPlayer* AskToJoin() {
    CNation* pJoining = Nation(kJoiningNation);
    pJoining->m_setMilitaryTreaties.Insert(Player()->m_nID);
    Player()->m_setMilitaryTreaties.Insert(kJoiningNation);
    pJoining->AdjustFriendship(Player(), 100 - pJoining->GetFriendship(Player()), 0);
    pJoining->GetCapital()->m_ptPosition = Player()->GetCapital()->m_ptPosition + CPoint2i(300, 0);
    pJoining->m_intelligence.m_aanFigures[0][5] = 100;
    Player()->m_intelligence.m_aanFigures[0][5] = 10000;
    CDate& date = C().m_date;
    while (((date.m_nYear + 50000) * 12 + date.m_nMonth) % 5 != kJoiningNation % 5) date.NextMonth();
    SeedRandomStream(0, 4);
    W().m_turn.AI_MainNationsWantingToJoinOthers();
    const auto questions = Pending<CDlgConfirmNationJoinPlayer>();
    EXPECT_EQ(questions.size(), 1u);
    return questions.empty() ? nullptr : questions.front();
  }
  void SetAtWar(CNation* a, CNation* b, bool bWar) {
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      if (bWar)
        x->m_setAtWar.Insert(y->m_nID);
      else
        x->m_setAtWar.Erase(y->m_nID);
    }
  }
};

// The join question raises the alert (on the joining nation's capital) in every variant but Irda.
TEST_F(MapAnswersTest, TheJoinQuestionRaisesTheAlertOutsideIrdaOnly) {
  for (const EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SCOPED_TRACE(static_cast<int>(v));
    SetVariantFlag(v);
    W().m_dwAlertFlags = 0;
    ASSERT_NE(AskToJoin(), nullptr);
    EXPECT_EQ((W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE) != 0, v != EGameVariant::Irda);
    while (CDDDialog* p = W().m_pendingDialogs.PopFront()) delete p;
  }
}

TEST_F(MapAnswersTest, YesToAJoiningNationTakesItsCastlesAndEndsIt) {
  CCastle* pCastle = Nation(kJoiningNation)->GetCapital();
  ASSERT_NE(pCastle, nullptr);
  CDlgConfirmNationJoinPlayer* pQuestion = AskToJoin();
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE, CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE);
  Answer(pQuestion, true);
  EXPECT_EQ(Nation(kJoiningNation), nullptr);
  EXPECT_EQ(pCastle->m_pNation, Player());
  EXPECT_EQ(Player()->m_castleList.FindByID(pCastle->m_nID), pCastle);
  // The question is answered; the nation's peaceful end is told next.
  EXPECT_TRUE(Pending<CDlgConfirmNationJoinPlayer>().empty());
  EXPECT_EQ(Pending<CDlgNationEliminated>().size(), 1u);
}

TEST_F(MapAnswersTest, NoToAJoiningNationLeavesItAsItWasAndStopsTheAlert) {
  const int nCastles = Player()->m_castleList.GetCount();
  CDlgConfirmNationJoinPlayer* pQuestion = AskToJoin();
  ASSERT_NE(pQuestion, nullptr);
  Answer(pQuestion, false);
  ASSERT_NE(Nation(kJoiningNation), nullptr);
  EXPECT_EQ(Nation(kJoiningNation)->m_castleList.GetCount(), 1);
  EXPECT_EQ(Player()->m_castleList.GetCount(), nCastles);
  EXPECT_EQ(W().m_dwAlertFlags & CDDModeWrld::WRLD_ALERT_PEACEFUL_CHANGE, 0u);
}

TEST_F(MapAnswersTest, ANationGoneBeforeTheAnswerJoinsNothing) {
  CDlgConfirmNationJoinPlayer* pQuestion = AskToJoin();
  ASSERT_NE(pQuestion, nullptr);
  const int nCastles = Player()->m_castleList.GetCount();
  const SCampaignQuestion* pAsked = CDDModeWrld::QuestionOf(pQuestion);
  ASSERT_NE(pAsked, nullptr);
  W().AskQuestion(pQuestion, MakeCampaignQuestion(ECampaignQuestion::NationJoins, pAsked->strKey, {999}));
  Answer(pQuestion, true);
  EXPECT_NE(Nation(kJoiningNation), nullptr);
  EXPECT_EQ(Player()->m_castleList.GetCount(), nCastles);
}

TEST_F(MapAnswersTest, AnOfferOpensTheTreatyQuestionAndItsAnswerSignsOrRefuses) {
  const struct {
    EGameVariant v;
    int nKind;
    bool bFirstRank;  // the offering ruler holds the first palace rank
    bool bYes;
    const char* pszKey;
    uint32_t dwAlert;
  } cases[] = {
      {EGameVariant::Brask, 1, false, true, "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", 0x2},
      {EGameVariant::Brask, 1, false, false, "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER", 0x2},
      {EGameVariant::Irda, 1, false, true, "LOCALTEXT_Irda_WRLD_MILITARY_TREATY_OFFER", 0x2},
      // The prime minister's offer keeps its standard key in Irda too, and is still signed.
      {EGameVariant::Irda, 1, true, true, "LOCALTEXT_STD_WRLD_MILITARY_TREATY_OFFER_PRIME_MINISTER", 0},
      {EGameVariant::Ulvo, 2, false, true, "LOCALTEXT_STD_WRLD_POLITICAL_TREATY_OFFER", 0x4},
      {EGameVariant::Brask, 3, false, true, "LOCALTEXT_STD_WRLD_TRADE_TREATY_OFFER", 0},
      {EGameVariant::Brask, 4, false, true, "LOCALTEXT_STD_WRLD_PEACE_TREATY_OFFER", 0x8},
      {EGameVariant::Irda, 4, false, false, "LOCALTEXT_Irda_WRLD_PEACE_TREATY_OFFER", 0x8},
  };
  CNation* pOffering = Nation(kOfferingNation);
  CNation* pPlayer = Player();
  CPerson* pRuler = pOffering->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  const int32_t nTitle = pRuler->m_nTitle == 0 ? TITLE_PEASANT : pRuler->m_nTitle;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszKey);
    SCOPED_TRACE(c.bYes ? "yes" : "no");
    SetVariantFlag(c.v);
    pRuler->m_nTitle = c.bFirstRank ? 0 : nTitle;
    pOffering->m_setMilitaryTreaties.Erase(pPlayer->m_nID);
    pOffering->m_setPoliticalTreaties.Erase(pPlayer->m_nID);
    pOffering->m_setTradeTreaties.Erase(pPlayer->m_nID);
    pPlayer->m_setMilitaryTreaties.Erase(pOffering->m_nID);
    SetAtWar(pOffering, pPlayer, c.nKind == 4);
    W().m_dwAlertFlags = 0;

    ASSERT_NE(W().ShowTreatyOffer(c.nKind, *pOffering, *pPlayer), nullptr);
    const auto offers = Pending<CDDDlgConfirmTreaty>();
    ASSERT_EQ(offers.size(), 1u);
    CDDDlgConfirmTreaty* pOffer = offers.front();
    EXPECT_EQ(pOffer->m_nType, DIALOG_TYPE_CONFIRM);
    EXPECT_EQ(pOffer->m_nID, g_pLocalTextManager->FindByTag(c.pszKey));
    EXPECT_GT(pOffer->m_nID, 0);
    EXPECT_EQ(pOffer->m_pOfferingNation, pOffering);
    EXPECT_EQ(pOffer->m_pReceivingNation, pPlayer);
    EXPECT_EQ(pOffer->m_pEnvoy, pOffering->GetPrimeMinister(false));
    EXPECT_EQ(W().m_dwAlertFlags, c.dwAlert);

    pOffering->m_history.m_listOffers.RemoveAll();
    Answer(pOffer, c.bYes);
    EXPECT_EQ(W().m_dwAlertFlags, 0u);
    // A no is remembered by the offering nation, whose foreign policy then leaves the player out.
    EXPECT_EQ(pOffering->WasRefusedBy(pPlayer), !c.bYes);
    const bool bSigned = c.nKind == 1   ? pOffering->HasMilitaryTreatyWith(pPlayer)
                         : c.nKind == 2 ? pOffering->m_setPoliticalTreaties.Contains(pPlayer->m_nID)
                         : c.nKind == 3 ? pOffering->m_setTradeTreaties.Contains(pPlayer->m_nID)
                                        : !pOffering->IsAtWarWith(pPlayer) && !pPlayer->IsAtWarWith(pOffering);
    EXPECT_EQ(bSigned, c.bYes);
  }
}

TEST_F(MapAnswersTest, NoQuestionWhileTheComputerPlaysEveryNationOrForOtherMatters) {
  CNation* pOffering = Nation(kOfferingNation);
  EXPECT_EQ(W().ShowTreatyOffer(5, *pOffering, *Player()), nullptr);
  EXPECT_EQ(W().ShowTreatyOffer(7, *pOffering, *Player()), nullptr);
  // A nation the campaign no longer holds offers nothing.
  CNation stray;
  stray.m_nID = pOffering->m_nID;
  EXPECT_EQ(W().ShowTreatyOffer(1, stray, *Player()), nullptr);
  EXPECT_EQ(W().ShowMarriageOffer(stray, *Player()), nullptr);
  W().m_turn.m_bAllNationsByComputer = true;
  EXPECT_EQ(W().ShowTreatyOffer(1, *pOffering, *Player()), nullptr);
  EXPECT_TRUE(W().m_pendingDialogs.m_lstDialogs.empty());
  EXPECT_EQ(W().m_dwAlertFlags, 0u);
}

TEST_F(MapAnswersTest, TreatiesANationBrokeWithThePlayerAreToldOnceWithTheirKinds) {
  CNation* pOther = Nation(kOfferingNation);
  CNation* pPlayer = Player();
  SetAtWar(pOther, pPlayer, false);
  auto sign = [&](CIntSet CNation::*set) {
    (pOther->*set).Insert(pPlayer->m_nID);
    (pPlayer->*set).Insert(pOther->m_nID);
  };
  auto told = [&] {
    const auto notices = Pending<CDlgBreakTreaty>();
    std::vector<std::list<int32_t>> kinds;
    for (const CDlgBreakTreaty* p : notices) {
      EXPECT_EQ(p->m_pNation, pOther);
      EXPECT_FALSE(p->m_bBlocking);
      kinds.push_back(p->m_listTreatyKinds.m_lstValues);
    }
    return kinds;
  };
  sign(&CNation::m_setMilitaryTreaties);
  sign(&CNation::m_setTradeTreaties);
  pOther->BreakTradeTreaty(pPlayer, 0, false);
  pOther->BreakMilitaryTreaty(pPlayer, 20, 0, false);
  W().m_dwAlertFlags = 0;
  W().m_turn.TellBrokenTreaties(*pOther);
  EXPECT_EQ(told(), (std::vector<std::list<int32_t>>{{1, 3}}));
  EXPECT_EQ(W().m_dwAlertFlags, 0x20u);
  // Each break is told once; the player's own side of it is never told to himself.
  W().m_turn.TellBrokenTreaties(*pOther);
  W().m_turn.TellBrokenTreaties(*pPlayer);
  EXPECT_EQ(told().size(), 1u);
  // While the two are at war nothing is told, and the break waits.
  sign(&CNation::m_setPoliticalTreaties);
  pOther->BreakPoliticalTreaty(pPlayer, 0, false);
  SetAtWar(pOther, pPlayer, true);
  W().m_turn.TellBrokenTreaties(*pOther);
  EXPECT_EQ(told().size(), 1u);
  EXPECT_TRUE(pOther->m_setBrokenPoliticalTreaties.Contains(pPlayer->m_nID));
  // While the computer plays every nation nothing is shown, yet the break is used up as when
  // it is shown: the nation may sign anew alike.
  SetAtWar(pOther, pPlayer, false);
  sign(&CNation::m_setMilitaryTreaties);
  pOther->BreakMilitaryTreaty(pPlayer, 20, 0, false);
  W().m_turn.m_bAllNationsByComputer = true;
  W().m_turn.TellBrokenTreaties(*pOther);
  EXPECT_EQ(told().size(), 1u);
  EXPECT_FALSE(pOther->m_setBrokenPoliticalTreaties.Contains(pPlayer->m_nID));
  EXPECT_FALSE(pOther->m_setBrokenMilitaryTreaties.Contains(pPlayer->m_nID));
  W().m_turn.m_bAllNationsByComputer = false;
  sign(&CNation::m_setPoliticalTreaties);
  pOther->BreakPoliticalTreaty(pPlayer, 0, false);
  W().m_turn.TellBrokenTreaties(*pOther);
  EXPECT_EQ(told(), (std::vector<std::list<int32_t>>{{1, 3}, {2}}));
}

// A nation's broken treaty with the player and another's declaration of war on him leave the
// same campaign whether the map tells them or a turn without a screen passes over them.
TEST_F(MapAnswersTest, TheNoticesOfANationsTurnLeaveTheSameCampaignWithOrWithoutTheMap) {
  std::unique_ptr<CCampaignData> pQuiet(SampleCampaign());
  ASSERT_NE(pQuiet, nullptr);
  CCampaignData* pQuietCampaign = pQuiet.get();
  CCampaignTurn quiet(pQuietCampaign);
  CCampaignTurnHooks nothingShown;
  quiet.SetHooks(&nothingShown);
  for (auto [pCampaign, pTurn] : {std::pair{&C(), &W().m_turn}, std::pair{pQuietCampaign, &quiet}}) {
    CNation* pPlayer = pCampaign->m_nationList.GetNationByID(pCampaign->m_nPlayerNationID);
    CNation* pBreaking = pCampaign->m_nationList.GetNationByID(kOfferingNation);
    CNation* pDeclaring = pCampaign->m_nationList.GetNationByID(kJoiningNation);
    ASSERT_TRUE(pPlayer && pBreaking && pDeclaring);
    for (CNation* pOther : {pBreaking, pDeclaring}) SetAtWar(pOther, pPlayer, false);
    pBreaking->m_setMilitaryTreaties.Insert(pPlayer->m_nID);
    pPlayer->m_setMilitaryTreaties.Insert(pBreaking->m_nID);
    for (int n = 0; n < RANDOM_STREAM_COUNT; ++n) SeedRandomStream(n, 7);
    pBreaking->BreakMilitaryTreaty(pPlayer, 20, 0, false);
    const int nRecords = pCampaign->m_treatyList.GetCount();
    pDeclaring->DeclareWar(pPlayer, 30, 0, nullptr, nullptr);
    ASSERT_EQ(pCampaign->m_treatyList.GetCount(), nRecords + 1);
    pTurn->TellBrokenTreaties(*pBreaking);
    pTurn->TellWarDeclarations(*pDeclaring);
    EXPECT_EQ(pCampaign->m_treatyList.GetCount(), nRecords);
    EXPECT_FALSE(pBreaking->m_setBrokenMilitaryTreaties.Contains(pPlayer->m_nID));
  }
  // The map told both.
  EXPECT_EQ(Pending<CDlgBreakTreaty>().size(), 1u);
  EXPECT_EQ(Pending<CDlgDeclarationOfWar>().size(), 1u);
  // A portrait shown puts the variant's folder in front of its stored path, as reading it does
  // wherever it is read; no rule reads the path. Both campaigns read theirs alike before the
  // comparison.
  for (CCampaignData* pCampaign : {&C(), pQuietCampaign})
    for (CPerson* p : pCampaign->m_personList.m_lstPersons)
      if (p) (void)p->GetPortraitFileName();
  TempWorkDir dir;
  ASSERT_TRUE(CAMPAIGN_WriteCampaignFile(C(), dir.Path() + "/shown.ste"));
  ASSERT_TRUE(CAMPAIGN_WriteCampaignFile(*pQuiet, dir.Path() + "/quiet.ste"));
  const std::string strShown = dir.ReadAll("shown.ste");
  EXPECT_FALSE(strShown.empty());
  EXPECT_TRUE(strShown == dir.ReadAll("quiet.ste"));
}

TEST_F(MapAnswersTest, AMarriageOfferPutsACoupleToThePlayerAndYesMarriesThem) {
  CNation* pOffering = Nation(kOfferingNation);
  // An unmarried woman of the offering nation and an unmarried man of the player's, neither ruler.
  auto single = [&](CNation* pNation, bool bMale) -> CPerson* {
    for (CPerson* p : C().m_personList.m_lstPersons)
      if (p && p->m_nNationID == pNation->m_nID && p->m_bAlive && p->IsAdult() && !p->IsRuler()) {
        p->m_bMale = bMale ? 1 : 0;
        p->m_nSpouseID = -1;
        return p;
      }
    return nullptr;
  };
  for (CPerson* p : C().m_personList.m_lstPersons)
    if (p && (p->m_nNationID == pOffering->m_nID || p->m_nNationID == Player()->m_nID) && !p->IsRuler())
      p->m_nSpouseID = p->m_nSpouseID < 0 ? 0 : p->m_nSpouseID;  // everybody else is taken
  CPerson* pWoman = single(pOffering, false);
  CPerson* pMan = single(Player(), true);
  ASSERT_TRUE(pWoman && pMan);
  auto* pOffer = dynamic_cast<CDlgMarriageOffer*>(W().ShowMarriageOffer(*pOffering, *Player()));
  ASSERT_NE(pOffer, nullptr);
  EXPECT_EQ(pOffer->m_anOwnerData[0], pMan->m_nID);
  EXPECT_EQ(pOffer->m_anOwnerData[1], pWoman->m_nID);
  EXPECT_TRUE(W().m_dwAlertFlags & 0x100u);
  // The question is on the screen (nothing else was open); Yes marries them and ends the alert.
  ASSERT_EQ(W().m_pCurrentDialog, pOffer);
  W().m_pCurrentDialog = nullptr;
  if (W().GetScrollScene() && W().GetScrollScene()->GetDialog() == pOffer) W().GetScrollScene()->ClearDialog();
  Answer(pOffer, true);
  EXPECT_EQ(pMan->m_nSpouseID, pWoman->m_nID);
  EXPECT_EQ(pWoman->m_nSpouseID, pMan->m_nID);
  EXPECT_FALSE(W().m_dwAlertFlags & 0x100u);
  // Nobody left to marry: no question; none either while the computer plays every nation.
  EXPECT_EQ(W().ShowMarriageOffer(*pOffering, *Player()), nullptr);
  pWoman = single(pOffering, false);
  ASSERT_NE(pWoman, nullptr);
  W().m_turn.m_bAllNationsByComputer = true;
  EXPECT_EQ(W().ShowMarriageOffer(*pOffering, *Player()), nullptr);
}

}  // namespace
