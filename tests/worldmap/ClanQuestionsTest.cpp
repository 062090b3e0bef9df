// The clan questions of Brask and Irda on the sample campaign: each check raises its question
// once, in its clan's words, only while its conditions hold; each No (and the Brask refuge Yes)
// does what it says to the campaign and shows its answer picture, skipping what is missing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

using Checker = CDDModeWrld::EEventChecker;

class ClanQuestionsTest : public SampleCampaignMapTest {
 protected:
  uint32_t& Clan() { return C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN]; }
  uint32_t& Clan2() { return C().m_dwEventFlags[WRLD_EVENT_WORD_CLAN2]; }
  CPerson* Person(int32_t nID) { return C().m_personList.FindById(nID); }
  // A living adult of the nation at the castle, made for the event (or the sample's, made fit).
  CPerson* Make(int32_t nID, int32_t nNation, int32_t nCastle, int nAge, bool bMale) {
    CPerson* p = Person(nID);
    if (!p) {
      p = C().CreatePerson(nID);
      p->m_nNationID = nNation;
      C().m_castleList.FindByID(nCastle)->AddPerson(p);
    }
    p->m_nBirthYear = C().m_date.m_nYear - nAge;
    p->m_bMale = bMale ? 1 : 0;
    p->m_nSpouseID = -1;
    return p;
  }
  void ClearRelations() {
    for (CNation* p : C().m_nationList.m_lstNations) {
      p->m_setAtWar.RemoveAll();
      p->m_setMilitaryTreaties.RemoveAll();
    }
  }
  static void SetFriendship(CNation* a, CNation* b, int n) {
    a->m_mapFriendship.SetAt(static_cast<uint32_t>(b->m_nID), static_cast<uint32_t>(n));
    b->m_mapFriendship.SetAt(static_cast<uint32_t>(a->m_nID), static_cast<uint32_t>(n));
  }
  CDDDlgConfirm* Question() { return dynamic_cast<CDDDlgConfirm*>(W().m_pCurrentDialog); }
  // The answer picture on screen and the text of its block 0 ("<none>" without one).
  std::u16string AnswerText() {
    const CDDDialog* p = W().m_pCurrentDialog;
    if (!p || p->m_nType != DIALOG_TYPE_CLICKABLE_IMAGE) return u"<no picture>";
    const CTextBlock* b = p->GetTextBlock(0);
    return b ? std::u16string(b->GetText()) : u"<none>";
  }
  static std::u16string KeyText(const char* pszKey) {
    const CTextBlock* p = g_pLocalTextManager->GetTextBlockByTag(pszKey);
    return p ? std::u16string(p->GetText()) : u"<missing key>";
  }
  // The three couples of the alliance exist and may marry; the three rulers rule.
  void SetUpThreeKingdoms() {
    C().m_date.m_nYear = 1555;
    ClearRelations();
    const struct {
      int32_t nMan, nWoman;
    } couples[] = {{339, 528}, {271, 10002}, {290, 10003}};
    for (const auto& c : couples) {
      CPerson* pMan = Make(c.nMan, 4, 5, 30, true);
      CPerson* pWoman = Make(c.nWoman, 10, 28, 25, false);
      ASSERT_TRUE(pMan->GetMarriageObstacles(pWoman) & 0x1) << c.nMan;
    }
    for (int32_t nRuler : {312, 266, 284}) ASSERT_TRUE(Person(nRuler) && Person(nRuler)->IsRuler()) << nRuler;
  }
};

TEST_F(ClanQuestionsTest, BraskAsksEachAllianceClanOnceInItsOwnWords) {
  const struct {
    int32_t nPlayer;
    Checker checker;
    const char* pszKey;
    int32_t nCategory;
  } cases[] = {
      {12, Checker::VelmarClanBrask, "LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE", WRLD_EVENT_VELMAR},
      {10, Checker::QuelmClanBrask, "LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE", WRLD_EVENT_QUELM},
      {11, Checker::TelethClanBrask, "LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE", WRLD_EVENT_TELETH},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszKey);
    DropDialogs();
    Clan() = 0;
    SetUpThreeKingdoms();
    C().m_nPlayerNationID = c.nPlayer;
    W().m_turn.RunEventChecker(c.checker);
    CDDDlgConfirm* pAsk = Question();
    ASSERT_NE(pAsk, nullptr);
    EXPECT_EQ(pAsk->m_nID, g_pLocalTextManager->FindByTag(c.pszKey));
    EXPECT_GT(pAsk->m_nID, 0);
    EXPECT_EQ(pAsk->m_anOwnerData[WRLD_DLG_CATEGORY], c.nCategory);
    EXPECT_TRUE(pAsk->m_bOwnerFlag);
    EXPECT_EQ(Clan() & 0x1, 0x1u);
    // Raised once: the flag holds it back even though nobody answered.
    DropDialogs();
    W().m_turn.RunEventChecker(c.checker);
    EXPECT_EQ(W().m_pCurrentDialog, nullptr);
  }
}

TEST_F(ClanQuestionsTest, BraskAllianceQuestionWaitsWhileAConditionFails) {
  C().m_nPlayerNationID = 12;
  const struct {
    const char* pszWhat;
    int32_t nFrom, nTo;  // a military treaty from one to the other; 0: none
    int nYear;
    int32_t nDeadRuler;      // 0: all rule
    int32_t nMarriedPerson;  // 0: all free
  } cases[] = {
      {"player to 11", 12, 11, 1555, 0, 0}, {"player to 10", 12, 10, 1555, 0, 0},
      {"10 to player", 10, 12, 1555, 0, 0}, {"10 to 11", 10, 11, 1555, 0, 0},
      {"11 to player", 11, 12, 1555, 0, 0}, {"11 to 10", 11, 10, 1555, 0, 0},
      {"1552", 0, 0, 1552, 0, 0},           {"1559", 0, 0, 1559, 0, 0},
      {"ruler 284 dead", 0, 0, 1555, 284, 0}, {"bride 10003 married", 0, 0, 1555, 0, 10003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    Clan() = 0;
    SetUpThreeKingdoms();
    C().m_date.m_nYear = c.nYear;
    if (c.nFrom) Nation(c.nFrom)->m_setMilitaryTreaties.Insert(c.nTo);
    if (c.nDeadRuler) Person(c.nDeadRuler)->m_bAlive = false;
    if (c.nMarriedPerson) Person(c.nMarriedPerson)->m_nSpouseID = 1;
    W().m_turn.RunEventChecker(Checker::VelmarClanBrask);
    EXPECT_EQ(W().m_pCurrentDialog, nullptr);
    EXPECT_EQ(Clan() & 0x1, 0u);
    if (c.nDeadRuler) Person(c.nDeadRuler)->m_bAlive = true;
    // Once the condition holds again, within the years, the question comes.
    if (c.nYear == 1555) {
      SetUpThreeKingdoms();
      W().m_turn.RunEventChecker(Checker::VelmarClanBrask);
      EXPECT_NE(Question(), nullptr);
      DropDialogs();
    }
  }
}

TEST_F(ClanQuestionsTest, BraskNoAnswersActOnlyOnTheirOwnQuestion) {
  const char* kAlliance[] = {"LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE",
                             "LOCALTEXT_STD_EVENTS_QUELM_QUESTION_THREE_KINGDOM_ALLIANCE",
                             "LOCALTEXT_STD_EVENTS_TELETH_QUESTION_THREE_KINGDOM_ALLIANCE"};
  const char* kWarning = "LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY";
  const struct {
    const char* pszKey;
    int32_t nCategory;
    bool bActs;                // the question is the handler's own
    const char* pszAnswerKey;  // the answer picture's text; null: no picture
  } cases[] = {
      {kAlliance[0], WRLD_EVENT_VELMAR, true, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO"},
      {kAlliance[1], WRLD_EVENT_QUELM, true, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO"},
      {kAlliance[2], WRLD_EVENT_TELETH, true, "LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO"},
      {kWarning, WRLD_EVENT_VAREK, true, "LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNIING_OF_QUELM_ARMY_NO"},
      // Another clan's question under this category: nothing happens, nothing shows.
      {kAlliance[0], WRLD_EVENT_QUELM, false, nullptr},
      {kWarning, WRLD_EVENT_VELMAR, false, nullptr},
      {kAlliance[2], WRLD_EVENT_VAREK, false, nullptr},
  };
  CNation* q = Nation(10);
  CNation* t = Nation(11);
  CNation* v = Nation(12);
  CPerson* pLow = Make(10900, 9, 8, 30, true);
  CPerson* pHigh = Make(10901, 9, 8, 30, true);
  CPerson* pOther = Make(10902, 12, 12, 30, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszKey) + " in " + std::to_string(c.nCategory));
    DropDialogs();
    SetFriendship(q, v, 100);
    SetFriendship(t, v, 100);
    SetFriendship(t, q, 100);
    pLow->m_nSpareValueF = 5;
    pHigh->m_nSpareValueF = 60;
    pOther->m_nSpareValueF = 60;
    Answer(dynamic_cast<CDDDlgConfirm*>(W().RaiseEventQuestion(c.pszKey, 10035, c.nCategory)), false);
    const bool bAlliance = c.bActs && c.nCategory != WRLD_EVENT_VAREK;
    const bool bWarning = c.bActs && c.nCategory == WRLD_EVENT_VAREK;
    // A pair's friendship is one number: "-30 each way" moves it by 30, not twice.
    for (auto [a, b] : {std::pair{q, v}, std::pair{t, v}, std::pair{t, q}}) {
      EXPECT_EQ(a->GetFriendshipByID(b->m_nID), bAlliance ? 70 : 100) << a->m_nID << " " << b->m_nID;
      EXPECT_EQ(b->GetFriendshipByID(a->m_nID), bAlliance ? 70 : 100) << b->m_nID << " " << a->m_nID;
    }
    // The Varek clan loses heart, kept at 1 at least; other clans keep theirs.
    EXPECT_EQ(pLow->m_nSpareValueF, bWarning ? 1 : 5);
    EXPECT_EQ(pHigh->m_nSpareValueF, bWarning ? 50 : 60);
    EXPECT_EQ(pOther->m_nSpareValueF, 60);
    if (c.pszAnswerKey)
      EXPECT_EQ(AnswerText(), KeyText(c.pszAnswerKey));
    else
      EXPECT_EQ(W().m_pCurrentDialog, nullptr);
  }
}

TEST_F(ClanQuestionsTest, BraskRefugeAnswersShowTheirPictureAndYesSkipsWhatIsMissing) {
  C().m_nPlayerNationID = 12;
  CPerson* pRuler = Nation(12)->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  const std::string strKey = W().GetRefugeQuestionKey();
  // No does nothing but answer.
  const int nVirtue = pRuler->m_nVirtue = 50;
  CDDDialog* pAsk = W().RaiseEventQuestion(strKey.c_str(), 10035, WRLD_EVENT_DORRIM);
  EXPECT_EQ(pAsk->m_nID, g_pLocalTextManager->FindByTag("LOCALTEXT_STD_EVENTS_DORRIM_QUESTION_SAVE_RitterIngolf"));
  EXPECT_GT(pAsk->m_nID, 0);
  Answer(dynamic_cast<CDDDlgConfirm*>(pAsk), false);
  EXPECT_EQ(AnswerText(), KeyText("LOCALTEXT_STD_EVENTS_DORRIM_ANSWER_SAVE_RitterIngolf_NO"));
  EXPECT_EQ(pRuler->m_nVirtue, nVirtue);
  EXPECT_EQ(Clan2() & 0x1, 0u);
  // Yes without the refugee lord: the ruler's virtue and the flag, no adoption, the picture.
  DropDialogs();
  CPerson* pHeir = Person(495);
  ASSERT_NE(pHeir, nullptr);
  const int32_t nFather = pHeir->m_nFatherID;
  Person(387)->RemoveFromCampaign(7, -1, false);
  ASSERT_EQ(Person(387), nullptr);
  const std::string strKeyWithoutLord = W().GetRefugeQuestionKey();
  Answer(dynamic_cast<CDDDlgConfirm*>(W().RaiseEventQuestion(strKeyWithoutLord.c_str(), 10035, WRLD_EVENT_DORRIM)),
         true);
  EXPECT_NE(AnswerText(), u"<no picture>");
  EXPECT_EQ(pRuler->m_nVirtue, nVirtue + 15);
  EXPECT_EQ(Clan2() & 0x1, 0x1u);
  EXPECT_EQ(pHeir->m_nFatherID, nFather);
}

// ---- Irda ----

class IrdaClanQuestionsTest : public ClanQuestionsTest {
 protected:
  void SetUp() override {
    ClanQuestionsTest::SetUp();
    SetVariantFlag(EGameVariant::Irda);
  }
  // The Varek player whose ruler 126 is at war with the Quelm clan and holds the hostage 242,
  // the child of 526, at his capital.
  void SetUpHostage(int nYear) {
    C().m_nPlayerNationID = 9;
    C().m_date.m_nYear = nYear;
    ClearRelations();
    CPerson* pRuler = Make(126, 9, 8, 40, true);
    CAMPAIGN_SetRuler(*Nation(9), pRuler);
    Make(526, 10, 28, 45, true);
    CPerson* pHostage = Make(242, 9, 8, 16, true);
    pHostage->m_nFatherID = 526;
    Nation(9)->m_setAtWar.Insert(10);
    Nation(10)->m_setAtWar.Insert(9);
  }
  CDDDlgConfirm* AskedOf(int32_t nCategory) {
    CDDDlgConfirm* p = Question();
    return p && p->m_anOwnerData[WRLD_DLG_CATEGORY] == nCategory ? p : nullptr;
  }
};

TEST_F(IrdaClanQuestionsTest, TheHostageIsAskedForInItsYearsAndNoLetsHimGoForVirtue) {
  SetUpHostage(1551);
  W().m_turn.CheckVarekClanEventsIrda(100);
  EXPECT_EQ(Question(), nullptr) << "1551 is too late";
  EXPECT_EQ(Clan() & 0x1, 0u);
  SetUpHostage(1549);
  W().m_turn.CheckVarekClanEventsIrda(100);
  CDDDlgConfirm* pAsk = AskedOf(WRLD_EVENT_VAREK);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(Clan() & 0x1, 0x1u);
  CPerson* pRuler = Person(126);
  pRuler->m_nVirtue = 50;
  Answer(pAsk, false);
  EXPECT_EQ(pRuler->m_nVirtue, 55);
  EXPECT_NE(AnswerText(), u"<no picture>");
  // The return waits for the Yes to the capture, which a No never gives.
  DropDialogs();
  W().m_turn.CheckVarekClanEventsIrda(100);
  EXPECT_EQ(Question(), nullptr);
}

TEST_F(IrdaClanQuestionsTest, NoToTheHostagesReturnKeepsTheQuelmWarAndCostsHisLife) {
  SetUpHostage(1552);
  Clan() = 0x1;   // the capture was asked
  Clan2() = 0x1;  // and answered Yes
  Nation(9)->m_setAtWar.Erase(10);
  W().m_turn.CheckVarekClanEventsIrda(100);
  EXPECT_EQ(Question(), nullptr) << "only while at war with the Quelm clan";
  Nation(9)->m_setAtWar.Insert(10);
  W().m_turn.CheckVarekClanEventsIrda(100);
  CDDDlgConfirm* pAsk = AskedOf(WRLD_EVENT_VAREK);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(Clan() & 0x2, 0x2u);
  Person(126)->m_nVirtue = 50;
  Answer(pAsk, false);
  EXPECT_EQ(Clan2() & 0x2, 0x2u);
  EXPECT_TRUE(Nation(10)->IsAtWarWith(Nation(9)) && Nation(9)->IsAtWarWith(Nation(10)));
  EXPECT_TRUE(Person(242) == nullptr || !Person(242)->m_bAlive);
  EXPECT_EQ(Person(126)->m_nVirtue, 65);
}

// The two warnings of the Quelm army keep their own bits: the capture's bit stops neither, and
// neither stops the capture. Both come when the rival's tally beats the draw: the first while the
// Quelm lord, at war with the player, has no army in the field, the second once he has.
TEST_F(IrdaClanQuestionsTest, TheTwoWarningsKeepTheirOwnBitsAndNoDisheartensTheVarek) {
  const std::string kFirst = "LOCALTEXT_Irda_EVENTS_VAREK_QUESTION_FIRST_WARNIING_OF_QUELM_ARMY";
  const std::string kSecond = "LOCALTEXT_Irda_EVENTS_VAREK_QUESTION_SECOND_WARNIING_OF_QUELM_ARMY";
  C().m_nPlayerNationID = 9;
  CPerson* pLord = Person(266);
  ASSERT_NE(pLord, nullptr);
  ASSERT_EQ(pLord->FindWorldArmy(), nullptr);
  ASSERT_FALSE(C().m_worldArmyList.m_lstArmies.empty());
  CDDModeWrld::RivalBattleTally(C()) = 100;
  Clan() = 0x1;  // the capture was asked
  ClearRelations();
  W().m_turn.CheckVarekClanEventsIrda(50);
  EXPECT_EQ(Question(), nullptr) << "the first warning waits for the war with the Quelm clan";
  Nation(9)->m_setAtWar.Insert(10);
  Nation(10)->m_setAtWar.Insert(9);
  W().m_turn.CheckVarekClanEventsIrda(100);
  EXPECT_EQ(Question(), nullptr) << "the tally must beat the draw";
  W().m_turn.CheckVarekClanEventsIrda(50);
  CDDDlgConfirm* pAsk = AskedOf(WRLD_EVENT_VAREK);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_nID, g_pLocalTextManager->FindByTag(kFirst.c_str()));
  const uint32_t dwFirst = Clan() & ~0x1u;
  EXPECT_NE(dwFirst, 0u) << "a bit of its own";
  DropDialogs();
  W().m_turn.CheckVarekClanEventsIrda(50);
  EXPECT_EQ(Question(), nullptr) << "asked once";

  // The lord takes the field: the second warning, whatever the capture's bit.
  C().m_worldArmyList.m_lstArmies.front()->m_listPersons.AddTail(pLord);
  W().m_turn.CheckVarekClanEventsIrda(100);
  EXPECT_EQ(Question(), nullptr) << "the tally must beat the draw";
  W().m_turn.CheckVarekClanEventsIrda(50);
  pAsk = AskedOf(WRLD_EVENT_VAREK);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_nID, g_pLocalTextManager->FindByTag(kSecond.c_str()));
  const uint32_t dwSecond = Clan() & ~(0x1u | dwFirst);
  EXPECT_NE(dwSecond, 0u) << "a bit of its own";
  CPerson* pVarek = Make(10900, 9, 8, 30, true);
  pVarek->m_nSpareValueF = 40;
  Answer(pAsk, false);
  EXPECT_EQ(Clan2() & 0x10, 0x10u);
  EXPECT_EQ(pVarek->m_nSpareValueF, 30);
  EXPECT_EQ(AnswerText(), KeyText("LOCALTEXT_Irda_EVENTS_VAREK_ANSWER_SECOND_WARNIING_OF_QUELM_ARMY_NO"));
  DropDialogs();
  C().m_worldArmyList.m_lstArmies.front()->m_listPersons.m_lstPersons.remove(pLord);

  // No first warning after the second.
  Clan() = dwSecond;
  W().m_turn.CheckVarekClanEventsIrda(50);
  EXPECT_EQ(Question(), nullptr);
  // Neither warning keeps the hostage from being taken.
  SetUpHostage(1549);
  Clan() = dwFirst | dwSecond;
  W().m_turn.CheckVarekClanEventsIrda(100);
  pAsk = AskedOf(WRLD_EVENT_VAREK);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(Clan() & 0x1, 0x1u);
}

TEST_F(IrdaClanQuestionsTest, DorrimNoAnswersMoveOnlyTheirFriendshipsAndCutLongTexts) {
  C().m_nPlayerNationID = 22;
  Clan() = 0x8;  // the sea port was asked
  CNation* pDorrim = Nation(22);
  CNation* pVelmar = Nation(12);
  CNation* pTeleth = Nation(11);
  ClearRelations();
  SetFriendship(pDorrim, pVelmar, 50);
  SetFriendship(pDorrim, pTeleth, 50);
  // The alliance offer: in its years, Velmar at war with a weaker Teleth.
  C().m_date.m_nYear = 1569;
  Make(293, 22, 22, 20, true);
  pVelmar->m_setAtWar.Insert(11);
  pTeleth->m_setAtWar.Insert(12);
  pTeleth->m_intelligence.m_aanFigures[0][5] = 0;
  pVelmar->m_intelligence.m_aanFigures[0][5] = 1000;
  pDorrim->m_intelligence.m_aanFigures[0][5] = 1000;
  W().m_turn.CheckForDorrimClanEventsIrda();
  CDDDlgConfirm* pAsk = AskedOf(WRLD_EVENT_DORRIM);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(pAsk->m_nID, g_pLocalTextManager->FindByTag("LOCALTEXT_Irda_EVENTS_DORRIM_QUESTION_ALLY_WITH_TELETH_AGAINTS_VELMAR"));
  Answer(pAsk, false);
  EXPECT_EQ(pDorrim->GetFriendshipByID(12), 60);
  EXPECT_EQ(pDorrim->GetFriendshipByID(11), 40);
  EXPECT_EQ(AnswerText(), KeyText("LOCALTEXT_Irda_EVENTS_DORRIM_ANSWER_ALLY_WITH_TELETH_AGAINTS_VELMAR_NO"));
  DropDialogs();

  // The first adoption follows the offer only; its refusal changes nothing and its text is cut.
  C().m_date.m_nYear = 1570;
  SetFriendship(pDorrim, pTeleth, 80);
  W().m_turn.CheckForDorrimClanEventsIrda();
  pAsk = AskedOf(WRLD_EVENT_DORRIM);
  ASSERT_NE(pAsk, nullptr);
  EXPECT_EQ(Clan() & 0x20, 0x20u);
  Answer(pAsk, false);
  EXPECT_EQ(pDorrim->GetFriendshipByID(11), 80);
  ASSERT_NE(W().m_pCurrentDialog, nullptr);
  EXPECT_EQ(W().m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  if (CTextBlock* pText = W().m_pCurrentDialog->GetTextBlock(0)) {
    EXPECT_LE(pText->GetTextLength(), 255);
  }
}

TEST_F(IrdaClanQuestionsTest, TheSuccessionConflictNeedsTheLateLordsSonAndAFavourite) {
  C().m_nPlayerNationID = 22;
  CNation* pDorrim = Nation(22);
  CPerson* pRuler = pDorrim->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  CPerson* pHeir = Make(293, 22, 22, 25, true);
  pHeir->m_nFatherID = 495;
  pHeir->m_nPopularity = 10;
  Clan() = 0x8 | 0x10 | 0x20;  // the other Dorrim events are past
  Clan2() = 0x80;
  // A ruler who is not the late lord's son: never.
  pRuler->m_nFatherID = 1;
  W().m_turn.CheckForDorrimClanEventsIrda();
  EXPECT_EQ(Clan2() & 0x200, 0u);
  pRuler->m_nFatherID = 495;
  pRuler->m_nPopularity = 4000;
  W().m_turn.CheckForDorrimClanEventsIrda();
  EXPECT_EQ(Clan2() & 0x200, 0x200u);
  EXPECT_EQ(pHeir->m_nPopularity, 4000);
  EXPECT_EQ(pHeir->m_nLoyalty, 25);
  ASSERT_NE(W().m_pCurrentDialog, nullptr);
  EXPECT_EQ(AnswerText(), KeyText("LOCALTEXT_Irda_EVENTS_DORRIM_INFO_SUCCESSOR_CONFLICT"));
  EXPECT_EQ(W().m_pCurrentDialog->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_VELMAR);
  EXPECT_TRUE(W().m_pCurrentDialog->m_bOwnerFlag);
}

TEST_F(IrdaClanQuestionsTest, WithoutAQualifiedHeirTheConflictStillCostsTheGovernorsAndIsTold) {
  C().m_nPlayerNationID = 22;
  CNation* pDorrim = Nation(22);
  pDorrim->GetRuler(false)->m_nFatherID = 495;
  CPerson* pServant = Make(293, 22, 22, 25, true);  // serves, but is no son of 495
  pServant->m_nFatherID = 1;
  pServant->m_nPopularity = 10;
  CPersonList governors;
  pDorrim->CollectGovernors(governors);
  ASSERT_FALSE(governors.m_lstPersons.empty());
  for (CPerson* p : governors.m_lstPersons) {
    p->m_nLoyalty = 50;
    p->m_nIntegrity = 80;
  }
  Clan() = 0x8 | 0x10 | 0x20;
  Clan2() = 0x80;
  W().m_turn.CheckForDorrimClanEventsIrda();
  EXPECT_EQ(Clan2() & 0x200, 0x200u);
  EXPECT_EQ(pServant->m_nPopularity, 10);
  for (CPerson* p : governors.m_lstPersons) EXPECT_EQ(p->m_nLoyalty, 30) << p->m_nID;
  EXPECT_EQ(AnswerText(), KeyText("LOCALTEXT_Irda_EVENTS_DORRIM_INFO_SUCCESSOR_CONFLICT"));
}

TEST_F(IrdaClanQuestionsTest, AnAllianceOfferMissedIn1572NeverLeadsToTheFirstAdoption) {
  C().m_nPlayerNationID = 22;
  Clan() = 0x8;
  CNation* pVelmar = Nation(12);
  CNation* pTeleth = Nation(11);
  Make(293, 22, 22, 20, true);
  pVelmar->m_setAtWar.Insert(11);
  pTeleth->m_setAtWar.Insert(12);
  pVelmar->m_intelligence.m_aanFigures[0][5] = 1000;
  Nation(22)->m_intelligence.m_aanFigures[0][5] = 1000;
  SetFriendship(Nation(22), pTeleth, 90);
  for (int nYear : {1573, 1574, 1580}) {
    C().m_date.m_nYear = nYear;
    W().m_turn.CheckForDorrimClanEventsIrda();
    EXPECT_EQ(W().m_pCurrentDialog, nullptr) << nYear;
    EXPECT_EQ(Clan() & (0x10 | 0x20), 0u) << nYear;
  }
}

TEST_F(IrdaClanQuestionsTest, NoToEitherVarekMarriageCoolsTheOtherClanAndTheSecondRestoresALoyalty) {
  C().m_nPlayerNationID = 9;
  ClearRelations();
  CPerson* pRuler = Make(126, 9, 8, 40, true);
  CAMPAIGN_SetRuler(*Nation(9), pRuler);
  CPerson* pCourtier = Make(203, 9, 8, 35, true);
  const struct {
    const char* pszWhat;
    int32_t nClan;            // the other clan
    int32_t nGroom, nBride;   // the couple
    int nYear;
    uint32_t dwBit;           // its flag
    int nRestoredLoyalty;     // 203's loyalty after No; 0: unchanged
  } cases[] = {
      {"the leader's marriage", 8, 192, 524, 1553, 0x10, 0},
      {"the sister's marriage", 6, 100, 525, 1564, 0x20, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    DropDialogs();
    C().m_date.m_nYear = c.nYear;
    CNation* pOther = Nation(c.nClan) ? Nation(c.nClan) : C().CreateNation(c.nClan);
    ASSERT_NE(pOther, nullptr);
    CPerson* pFather = Make(109, 8, 3, 50, true);
    pFather->m_nNationID = 8;
    if (c.nClan == 8) CAMPAIGN_SetRuler(*pOther, pFather);
    CPerson* pGroom = Make(c.nGroom, c.nClan == 8 ? 9 : 6, 8, 25, true);
    CPerson* pBride = Make(c.nBride, c.nClan == 8 ? 8 : 9, 8, 20, false);
    ASSERT_TRUE(pGroom->GetMarriageObstacles(pBride) & 0x1);
    Nation(9)->m_setAtWar.Insert(6);  // the sister's marriage comes to a clan at war or neutral
    Clan() = 0x10 & ~c.dwBit;         // the other marriage was asked already
    pCourtier->m_nLoyalty = 40;
    SetFriendship(pOther, Nation(9), 100);
    W().m_turn.CheckVarekClanEventsIrda(29);
    EXPECT_EQ(Question(), nullptr) << "a roll below 30";
    W().m_turn.CheckVarekClanEventsIrda(30);
    CDDDlgConfirm* pAsk = AskedOf(WRLD_EVENT_VAREK);
    ASSERT_NE(pAsk, nullptr);
    EXPECT_EQ(Clan() & c.dwBit, c.dwBit);
    Answer(pAsk, false);
    // -50 between the two clans, once for the pair's one friendship.
    EXPECT_EQ(pOther->GetFriendshipByID(9), 50);
    EXPECT_EQ(pCourtier->m_nLoyalty, c.nRestoredLoyalty ? c.nRestoredLoyalty : 40);
    EXPECT_EQ(pGroom->m_nSpouseID, -1);
    EXPECT_NE(AnswerText(), u"<no picture>");
  }
}

}  // namespace
