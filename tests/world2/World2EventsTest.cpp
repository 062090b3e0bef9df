// The story events of the second map: several due at once queue in their order, each fires once,
// a rolled event draws only when its castle is held; and the answers to the event questions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "World2Fixture.h"
#include "support/FontFixtures.h"

namespace {

int32_t GetRandomDraws() { return GetRandomDrawCount(); }

class World2EventsTest : public World2Test {
 protected:
  // The map of a stage-1 campaign without the events an entry finds, ready for a check.
  std::unique_ptr<TestWrld2> Map(std::unique_ptr<CCampaignData> c) {
    c->m_date = CDate(1542, 0, 1, 0, 0);
    auto m = std::make_unique<TestWrld2>(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
    return m;
  }
  static uint32_t& W1(CDDModeWrld2& m) { return Wrld2EventFlags1(*m.m_pCampaignData); }
  static uint32_t& W2(CDDModeWrld2& m) { return Wrld2EventFlags2(*m.m_pCampaignData); }
};

TEST_F(World2EventsTest, TwoEventsOfOneCheckQueueInTheirOrderAndFireOnce) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_1));
  // The year brings the gold mine (16) and the rifle (20); the events of absent persons (14, 22)
  // and the rolled body double (15) are done already.
  W1(*m) |= 0x2000;
  W2(*m) |= 0x200 | 0x800;
  m->m_pCampaignData->m_date.m_nYear = 1543;
  m->m_turn.CheckForEvents();
  ASSERT_EQ(m->m_listPendingDialogs.GetCount(), 2);
  EXPECT_EQ(W1(*m) & (0x200 | 0x400), 0x200u | 0x400u);
  EXPECT_EQ(m->m_listPendingDialogs.m_lstDialogs.front()->m_nType, 3);  // pop-ups, not questions
  m->m_turn.CheckForEvents();
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), 2);  // nothing again
}

TEST_F(World2EventsTest, TheFirstSonIsAskedForOnceAlsoInStage3B) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_3B));
  W1(*m) |= 0x2000;
  m->m_turn.CheckForEvents();
  EXPECT_EQ(W2(*m) & 0x40, 0x40u);
  const int n = m->m_listPendingDialogs.GetCount();
  ASSERT_GE(n, 1);
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(m->m_listPendingDialogs.GetFirst());
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_TRUE(pQuestion->m_bOwnerFlag);  // an event question
  m->m_turn.CheckForEvents();
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), n);
}

TEST_F(World2EventsTest, ThePeaceOfferingRollsOnlyWhileItsCastleIsHeld) {
  auto c = MakeSubCampaign(WRLD2_STAGE_1);
  auto m = Map(std::move(c));
  W1(*m) |= 0x2000;  // the body double is found: its roll is not drawn
  SeedRandomStream(0, 7);
  int32_t nBefore = GetRandomDraws();
  m->m_turn.CheckForEvents();
  EXPECT_EQ(GetRandomDraws(), nBefore);  // castle 15 not held: no roll
  // Castle 15 held by clan 7: a roll each check until it fires, with chance 20 in 100.
  auto* p15 = new CCastle(15);
  p15->m_pNation = m->FindNation(7);
  p15->m_pCampaignData = m->m_pCampaignData;
  m->m_pCampaignData->m_castleList.Add(p15);
  int nChecks = 0;
  while (!(W2(*m) & 0x100) && nChecks < 200) {
    nBefore = GetRandomDraws();
    m->m_turn.CheckForEvents();
    EXPECT_EQ(GetRandomDraws(), nBefore + 1);
    ++nChecks;
  }
  EXPECT_TRUE(W2(*m) & 0x100);
  nBefore = GetRandomDraws();
  m->m_turn.CheckForEvents();
  EXPECT_EQ(GetRandomDraws(), nBefore);  // fired: never rolled again
}

TEST_F(World2EventsTest, AnUnknownQuestionChangesNothing) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_1));
  CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
  q.m_nType = 2;
  q.m_nID = 987654;
  q.m_bOwnerFlag = true;
  q.m_bYes = true;
  const uint32_t w1 = W1(*m);
  EXPECT_EQ(m->HandleDialogClosing(&q), 0);
  EXPECT_EQ(W1(*m), w1);
  EXPECT_EQ(m->m_pCurrentDialog, nullptr);
}

// The question keys with their answers; each key has a text of its own.
const char* const kQuestionWords[] = {
    "TRADE_HORSES_FOR_RIFLES", "SIGN_THREE_KINGDOMS_ALLIANCE", "BREAK_THREE_KINGDOMS_ALLIANCE",
    "MARRY_NEIGHBOUR_LADY", "ALLOW_RETAINERS_USE_TACTIC", "TURN_SOUTH_ATTACK_QUELM", "HAED_OFF_ALL_PRISONERS",
    "ENSLAVE_ALL_CIVILIANS", "EXECUTE_FIRST_SON", "TAKE_QUELM_GOLD", "ACCEPT_TELETH_PEACE_OFFERING",
    "USE_BODY_DOUBLE", "SUPPORT_NEIGHBOUR_HEIR", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3",
    "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1"};

class World2AnswersTest : public World2EventsTest {
 protected:
  void SetUp() override {
    World2EventsTest::SetUp();
    for (const char* w : kQuestionWords) {
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_QUES_") + w);
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + w + "_YES");
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + w + "_NO");
    }
    m_keys.push_back("LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER_NO");
    m_texts = std::make_unique<CLocalTextManager>(static_cast<int>(m_keys.size()) + 1);
    // Each key's text is the key itself: a pop-up shows which answer it is.
    for (size_t i = 0; i < m_keys.size(); ++i) {
      m_defs.SetAt(m_keys[i].c_str(), static_cast<int>(i) + 1);
      CTextBlock* p = m_texts->GetTextBlock(static_cast<int>(i) + 1);
      p->SetTextFromNarrow(m_keys[i].c_str());
      p->m_nFontID = 0;
    }
    m_texts->SetTextDefsMap(&m_defs);
    m_current = std::make_unique<ScopedValue<CLocalTextManager*>>(g_pLocalTextManager, m_texts.get());
    AddUniformFont(0, 12);  // the pop-ups keep their texts only with a font
  }
  void TearDown() override {
    m_current.reset();
    World2EventsTest::TearDown();
  }

  // A person of the campaign, based in the castle, with a post.
  static CPerson* AddPerson(CCampaignData& c, int32_t nID, CCastle* pCastle, int32_t nNation, uint32_t dwJob) {
    auto* p = new CPerson;
    p->m_nID = nID;
    p->m_pCampaignData = &c;
    p->m_nBirthYear = 1500;
    p->m_nNationID = nNation;
    p->m_dwJobFlag = dwJob;
    p->m_nLoyalty = 80;
    c.m_personList.AddTail(p);
    if (pCastle) {
      p->m_nBaseCastleID = pCastle->m_nID;
      pCastle->m_personList.AddTail(p);
    }
    return p;
  }
  static CCastle* AddCastle(CCampaignData& c, int32_t nID, int32_t nNation) {
    auto* p = new CCastle(nID);
    p->m_pCampaignData = &c;
    p->m_pNation = c.m_nationList.GetNationByID(nNation);
    c.m_castleList.Add(p);
    p->m_pNation->m_castleList.Add(p);
    return p;
  }
  // A stage-1 campaign holding everything the answers name: castles 7, 10 and 13 of clan 1, castle
  // 9 of clan 5; the retainer 10086 of clan 5, the first son 10106 and an officer 10200 in castle
  // 12, the lady 10108 in castle 7, an officer 10201 in castle 13, and clan 7's ruler 10001.
  std::unique_ptr<TestWrld2> FullMap() {
    auto c = MakeSubCampaign(WRLD2_STAGE_1);
    CCampaignData& k = *c;
    for (int32_t id : {7, 10, 13}) AddCastle(k, id, 1);
    c->m_nationList.GetNationByID(1)->m_nCapitalID = 7;
    HandCastle(k, 9, 5);
    AddPerson(k, 10086, k.m_castleList.FindByID(11), 5, PERSON_JOB_GENERAL);
    AddPerson(k, 10106, k.m_castleList.FindByID(12), 7, PERSON_JOB_GENERAL);
    AddPerson(k, 10200, k.m_castleList.FindByID(12), 7, PERSON_JOB_GOVERNOR)->m_nCavalryLimit = 60;
    AddPerson(k, 10108, k.m_castleList.FindByID(7), 1, PERSON_JOB_GENERAL);
    AddPerson(k, 10201, k.m_castleList.FindByID(13), 1, PERSON_JOB_GOVERNOR)->m_nSpareValueF = 60;
    AddPerson(k, 10001, k.m_castleList.FindByID(12), 7, PERSON_JOB_RULER)->m_nVirtue = 50;
    return Map(std::move(c));
  }
  // The question of the key word, closed with the answer.
  void Answer(CDDModeWrld2& m, const std::string& strWord, bool bYes) {
    CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
    q.m_nType = DIALOG_TYPE_CONFIRM;
    q.m_nID = Index("LOCALTEXT_Brask_EVENTS_QUES_" + strWord);
    q.m_bOwnerFlag = true;
    q.m_bYes = bYes;
    EXPECT_EQ(m.HandleDialogClosing(&q), 0);
  }
  int Index(const std::string& strKey) { return m_texts->FindByTag(strKey.c_str()); }
  // The pop-up the answer showed: its text and request id; empty and -1 without one.
  static std::pair<std::string, int32_t> Popup(const CDDModeWrld2& m) {
    const auto* p = dynamic_cast<const CDDDlgClickableImage*>(m.m_pCurrentDialog);
    const CTextBlock* t = p ? p->GetTextBlock(1) : nullptr;
    if (!p || !t || !t->GetText()) return {std::string(), -1};
    const std::u16string str(t->GetText());
    return {std::string(str.begin(), str.end()), p->m_nID};
  }
  static CPerson& Person(CDDModeWrld2& m, int32_t nID) { return *m.m_pCampaignData->m_personList.FindById(nID); }

  ScopedFontManager m_fonts;
  std::vector<std::string> m_keys;
  CStrToIntMap m_defs;
  std::unique_ptr<CLocalTextManager> m_texts;
  std::unique_ptr<ScopedValue<CLocalTextManager*>> m_current;
};

TEST_F(World2AnswersTest, EachAnswerActsSetsItsBitAndShowsItsPopup) {
  struct Case {
    const char* pszWord;
    bool bYes;
    uint32_t dwBit;
    bool bRequestId;  // the pop-up answers with its text's index
    std::function<void(CDDModeWrld2&)> check;
  };
  const Case cases[] = {
      {"TRADE_HORSES_FOR_RIFLES", true, 0, false,
       [](CDDModeWrld2& m) {
         // 60 horses are all there are: the trade takes them and stops at the last person.
         EXPECT_EQ(Person(m, 10200).m_nCavalryLimit, 0);
         EXPECT_EQ(m.FindCastle(12)->m_resource.m_nRiflemen, 20);
       }},
      {"TRADE_HORSES_FOR_RIFLES", false, 0, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(Person(m, 10200).m_nCavalryLimit, 60); }},
      {"MARRY_NEIGHBOUR_LADY", true, 0x2, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(Person(m, 10200).m_nLoyalty, 76); }},
      {"MARRY_NEIGHBOUR_LADY", false, 0, false, nullptr},
      {"ALLOW_RETAINERS_USE_TACTIC", true, 0x4, true,
       [](CDDModeWrld2& m) {
         EXPECT_EQ(m.FindNation(5)->m_nTreasury, -3);  // not clamped
         EXPECT_EQ(m.FindCastle(9)->GetNationID(), 7);
       }},
      {"ALLOW_RETAINERS_USE_TACTIC", false, 0, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(m.FindCastle(9)->GetNationID(), 5); }},
      {"TURN_SOUTH_ATTACK_QUELM", true, 0x8000, true,
       [](CDDModeWrld2& m) { EXPECT_EQ(m.FindNation(7)->m_aadValuePairs[0][0], 1000.0); }},
      {"HAED_OFF_ALL_PRISONERS", true, 0x8, false,
       [](CDDModeWrld2& m) {
         EXPECT_EQ(m.m_turn.m_nEventTerritoryId, 4);
         EXPECT_EQ(m.FindCastle(10)->GetNationID(), 7);
         EXPECT_EQ(m.m_pCampaignData->m_territoryList.FindById(4)->m_nNationID, 7);
       }},
      {"ENSLAVE_ALL_CIVILIANS", true, 0x10, false,
       [](CDDModeWrld2& m) {
         EXPECT_EQ(Person(m, 10201).m_nLoyalty, 83);  // + 5 % of 60
         EXPECT_EQ(Person(m, 10200).m_nLoyalty, 72);  // - 10 % of 80
       }},
      {"EXECUTE_FIRST_SON", true, 0x40, false,
       [](CDDModeWrld2& m) {
         const CPerson* p = m.m_pCampaignData->m_personList.FindById(10106);
         EXPECT_TRUE(!p || !p->m_bAlive || p->m_nNationID != 7);
         EXPECT_EQ(Person(m, 10001).m_nVirtue, 40);
       }},
      {"EXECUTE_FIRST_SON", false, 0, false,
       [](CDDModeWrld2& m) {
         EXPECT_EQ(Person(m, 10106).m_nNationID, 5);
         EXPECT_TRUE(m.FindCastle(11)->m_personList.Contains(&Person(m, 10106)));
         EXPECT_EQ(Person(m, 10001).m_nVirtue, 40);
       }},
      {"TAKE_QUELM_GOLD", true, 0x80, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(Person(m, 10200).m_nLoyalty, 72); }},
      {"ACCEPT_TELETH_PEACE_OFFERING", true, 0x100, false,
       [](CDDModeWrld2& m) { EXPECT_TRUE(m.FindNation(7)->IsMilitaryAlly(m.FindNation(4))); }},
      {"USE_BODY_DOUBLE", true, 0x10000, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(m.m_pCampaignData->m_nBodyDoubleUntilYear, 1545); }},
      {"USE_BODY_DOUBLE", false, 0, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(Person(m, 10200).m_nSpareValueF, 1); }},
      {"SUPPORT_NEIGHBOUR_HEIR", true, 0x40000, true,
       [](CDDModeWrld2& m) { EXPECT_TRUE(m.FindNation(7)->IsMilitaryAlly(m.FindNation(6))); }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3", true, 0x80000, false,
       [](CDDModeWrld2& m) {
         EXPECT_EQ(m.FindNation(7)->m_aadValuePairs[2][0], 1000.0);
         const CCastleResource& r = m.FindCastle(22)->m_resource;
         // Half of 100 heavy as light, half of 40 light as heavy, half of 30 cavalry, of 21 archers.
         EXPECT_EQ(r.m_nHeavyInfantry, 120);
         EXPECT_EQ(r.m_nLightInfantry, 90);
         EXPECT_EQ(r.m_nCavalry, 45);
         EXPECT_EQ(r.m_nArchers, 31);
       }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1", true, 0x80000, false,
       [](CDDModeWrld2& m) { EXPECT_EQ(m.FindCastle(22)->m_resource.m_nHeavyInfantry, 100); }},
  };
  for (const Case& k : cases) {
    auto m = FullMap();
    m->CreateGoldCoins(CPoint2i(0, 0));
    CCastleResource& r22 = m->FindCastle(22)->m_resource;
    r22.m_nHeavyInfantry = 100;
    r22.m_nLightInfantry = 40;
    r22.m_nCavalry = 30;
    r22.m_nArchers = 21;
    m->m_pCampaignData->m_date.m_nYear = 1542;
    const uint32_t w1 = W1(*m);
    Answer(*m, k.pszWord, k.bYes);
    const std::string strWhat = std::string(k.pszWord) + (k.bYes ? " yes" : " no");
    EXPECT_EQ(W1(*m), w1 | k.dwBit) << strWhat;
    const std::string strAnswer =
        std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + k.pszWord + (k.bYes ? "_YES" : "_NO");
    EXPECT_EQ(Popup(*m).first, strAnswer) << strWhat;
    if (k.bRequestId) {
      EXPECT_EQ(Popup(*m).second, Index(strAnswer)) << strWhat;
    }
    if (k.check) k.check(*m);
  }
}

TEST_F(World2AnswersTest, TheTacticTakesTheCoinsThereAre) {
  for (int32_t nSource : {0, 200, 1000}) {
    auto m = FullMap();
    m->m_nGoldSource = nSource;
    m->UpdateGoldIncome();
    m->m_pStaticScene = new CDDStaticScene;  // coins need a scene; the map deletes it
    m->m_pScene = m->m_pStaticScene;
    m->CreateGoldCoins(CPoint2i(606, 370));
    const int nCoins = m->m_listGoldCoins.GetCount();
    Answer(*m, "ALLOW_RETAINERS_USE_TACTIC", true);
    EXPECT_EQ(m->m_listGoldCoins.GetCount(), std::max(0, nCoins - 3)) << nSource;
    for (int n = 0; n < std::min(3, nCoins); ++n)
      EXPECT_FALSE(m->m_pScene->GetSprite(WRLD2_SPRITE_COIN + n)->IsVisible()) << nSource << " " << n;
  }
}

TEST_F(World2AnswersTest, EveryNoToASoldierRequestTakesHalfTheSoldiersAndClearsTheAgreement) {
  for (const char* pszWord : {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2",
                              "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3"}) {
    auto m = FullMap();
    W1(*m) |= 0x80000;
    m->FindCastle(22)->m_resource.m_nLightInfantry = 41;
    Answer(*m, pszWord, false);
    EXPECT_EQ(W1(*m) & 0x80000, 0u) << pszWord;
    EXPECT_EQ(m->FindCastle(22)->m_resource.m_nHeavyInfantry, 20) << pszWord;
    EXPECT_EQ(Popup(*m).first, "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER_NO") << pszWord;
  }
}

TEST_F(World2AnswersTest, AnAnswerWhoseRequirementsAreMissingDoesNothing) {
  struct Case {
    const char* pszWord;
    bool bYes;
    std::function<void(CCampaignData&)> remove;
  };
  const Case cases[] = {
      // Each missing part is given an id nothing looks for.
      {"MARRY_NEIGHBOUR_LADY", true, [](CCampaignData& c) { c.m_personList.FindById(10108)->m_nID = 99999; }},
      {"ALLOW_RETAINERS_USE_TACTIC", true, [](CCampaignData& c) { c.m_personList.FindById(10086)->m_nID = 99999; }},
      {"EXECUTE_FIRST_SON", false, [](CCampaignData& c) { c.m_nationList.GetNationByID(5)->m_nID = 99; }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3", true, [](CCampaignData& c) { c.m_castleList.FindByID(22)->m_nID = 99; }},
  };
  for (const Case& k : cases) {
    auto m = FullMap();
    k.remove(*m->m_pCampaignData);
    const uint32_t w1 = W1(*m);
    Answer(*m, k.pszWord, k.bYes);
    EXPECT_EQ(W1(*m), w1) << k.pszWord;
    EXPECT_EQ(m->m_pCurrentDialog, nullptr) << k.pszWord;
  }
}

TEST_F(World2AnswersTest, TheExecutionWithoutARulerBlamesNobody) {
  auto m = FullMap();
  Person(*m, 10001).m_dwJobFlag = PERSON_JOB_GENERAL;
  Answer(*m, "EXECUTE_FIRST_SON", true);
  EXPECT_EQ(Popup(*m).first, "LOCALTEXT_Brask_EVENTS_ANSWER_EXECUTE_FIRST_SON_YES");
  EXPECT_EQ(Person(*m, 10001).m_nVirtue, 50);
}

TEST_F(World2AnswersTest, TheDeathPronouncedLowersTheClansPersons) {
  auto m = FullMap();
  W1(*m) |= 0x10000 | 0x2000;
  W2(*m) |= 0x200 | 0x800;
  m->m_pCampaignData->m_nBodyDoubleUntilYear = 1542;
  Person(*m, 10200).m_nSpareValueF = 70;
  m->m_turn.CheckForEvents();
  EXPECT_TRUE(W1(*m) & 0x20000);
  EXPECT_EQ(Person(*m, 10200).m_nSpareValueF, 1);  // the value 0.5, within its range 1..99
}

}  // namespace
