// The story of the second map's turn: events due at once come in their order, each fires once, a
// rolled event draws only when its castle is held; and the answers to the event questions, with
// the pop-up each asks to be shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "Wrld2TurnFixture.h"

namespace {

// Drives the story in two halves that meet in the event words W1 and W2. CheckForEvents looks at
// the date, the castles and the persons and sets a bit for what it fires, so a later check passes
// it by; AnswerQuestion takes the text index of a question and carries out the yes or no. A test
// therefore sets the bits of events it does not want before the first check, which also keeps
// their random draws away. What the player would see arrives in the hooks as news or questions.
// Wrld2AnswersTest adds a text table, because the turn is told a question by its index and not by
// its key.
class Wrld2EventsTest : public Wrld2TurnTest {
 protected:
  // A campaign of the stage in 1542, ready for a check.
  void HoldStage(uint32_t dwStage) {
    auto c = MakeSubCampaign(dwStage);
    c->m_date = CDate(1542, 0, 1, 0, 0);
    Hold(std::move(c));
  }
};

TEST_F(Wrld2EventsTest, TwoEventsOfOneCheckComeInTheirOrderAndFireOnce) {
  HoldStage(WRLD2_STAGE_1);
  // The year brings the gold mine and the rifle; the events of absent persons and the rolled
  // body double are done already.
  W1() |= 0x2000;
  W2() |= 0x200 | 0x800;
  // Moves the year on after HoldStage wrote 1542, so both events fall due in the same check.
  C().m_date.m_nYear = 1543;
  m_turn.CheckForEvents();
  ASSERT_EQ(m_hooks.news.size(), 2u);
  EXPECT_TRUE(m_hooks.questions.empty());
  // The check itself sets both bits, and they are what keeps the second check silent.
  EXPECT_EQ(W1() & (0x200 | 0x400), 0x200u | 0x400u);
  EXPECT_EQ(m_hooks.news[0].strKey, "LOCALTEXT_Brask_EVENTS_COND_FOUND_GOLD_MINE");
  EXPECT_EQ(m_hooks.news[0].nBackground, 10203);
  EXPECT_EQ(m_hooks.news[1].strKey, "LOCALTEXT_Brask_EVENTS_COND_RIFLE_DISCOVERED");
  for (const auto& n : m_hooks.news) {
    EXPECT_FALSE(n.bNow);  // they wait behind what is open
    EXPECT_TRUE(n.strRequestKey.empty());
  }
  m_turn.CheckForEvents();
  EXPECT_EQ(m_hooks.news.size(), 2u);  // nothing again
}

TEST_F(Wrld2EventsTest, TheFirstSonIsAskedForOnceAlsoInStage3B) {
  HoldStage(WRLD2_STAGE_3B);
  // Keeps the body double and its random roll out of the check.
  W1() |= 0x2000;
  m_turn.CheckForEvents();
  // W2 records that the question was put; a yes to it has its own bit in W1.
  EXPECT_EQ(W2() & 0x40, 0x40u);
  // Other questions may come in the same check, so the test looks at the first one and later
  // compares the total.
  ASSERT_GE(m_hooks.questions.size(), 1u);
  EXPECT_EQ(m_hooks.questions.front().strKey, "LOCALTEXT_Brask_EVENTS_QUES_EXECUTE_FIRST_SON");
  EXPECT_EQ(m_hooks.questions.front().nBackground, 10161);
  const size_t n = m_hooks.questions.size();
  m_turn.CheckForEvents();
  EXPECT_EQ(m_hooks.questions.size(), n);
}

TEST_F(Wrld2EventsTest, ThePeaceOfferingRollsOnlyWhileItsCastleIsHeld) {
  HoldStage(WRLD2_STAGE_1);
  W1() |= 0x2000;  // the body double is found: its roll is not drawn
  // A fixed seed makes the number of checks until the event fires the same in every run.
  SeedRandomStream(0, 7);
  int32_t nBefore = GetRandomDrawCount();
  m_turn.CheckForEvents();
  EXPECT_EQ(GetRandomDrawCount(), nBefore);  // castle 15 not held: no roll
  // Castle 15 held by clan 7: a roll each check until it fires, with chance 20 in 100.
  AddCastle(C(), 15, 7);
  int nChecks = 0;
  // The bound keeps a roll that never succeeds from looping forever. At 20 in 100, the chance of
  // 200 misses in a row is below one in a billion billion.
  while (!(W2() & 0x100) && nChecks < 200) {
    nBefore = GetRandomDrawCount();
    m_turn.CheckForEvents();
    // Exactly one draw: another event rolling in the same check would put the count off.
    EXPECT_EQ(GetRandomDrawCount(), nBefore + 1);
    ++nChecks;
  }
  EXPECT_TRUE(W2() & 0x100);
  EXPECT_EQ(m_hooks.questions.back().strKey, "LOCALTEXT_Brask_EVENTS_QUES_ACCEPT_TELETH_PEACE_OFFERING");
  nBefore = GetRandomDrawCount();
  m_turn.CheckForEvents();
  EXPECT_EQ(GetRandomDrawCount(), nBefore);  // fired: never rolled again
}

TEST_F(Wrld2EventsTest, TheSpecialNinjaTeamsAndTheDrumAnswerWithTheirOwnRequestKeys) {
  HoldStage(WRLD2_STAGE_4);
  // These events are marked as done so that they add nothing; the three looked for keep their bits
  // clear.
  W1() |= 0x2000 | 0x200 | 0x400 | 0x800 | 0x1000;
  W2() |= 0x200 | 0x800;
  // Clan 7 holds castles 23 and 19; the drummer 10011 stands free at castle 21, the engagement's.
  HandCastle(C(), 23, 7);
  AddCastle(C(), 19, 7);
  AddPerson(C(), 10011, nullptr, 5, PERSON_JOB_GENERAL);
  m_turn.m_nSelectedCastleId = 21;
  m_turn.CheckForEvents();
  std::vector<std::string> requests;
  // News without a request key is passed over, so the list holds just the requests, in the order
  // they came.
  for (const auto& n : m_hooks.news)
    if (!n.strRequestKey.empty()) requests.push_back(n.strRequestKey);
  EXPECT_EQ(requests, (std::vector<std::string>{"LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM_A",
                                                "LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM_B",
                                                "LOCALTEXT_Brask_EVENTS_COND_ENEMY_GENERAL_USES_MARALE_DRUM"}));
  EXPECT_EQ(W1() & (0x2000000 | 0x4000000 | 0x400000), 0x2000000u | 0x4000000u | 0x400000u);
}

TEST_F(Wrld2EventsTest, TheDeathPronouncedLowersTheClansPersons) {
  Hold(MakeFullCampaign());
  C().m_date = CDate(1542, 0, 1, 0, 0);
  // 0x10000 is the bit that a yes to the body double sets, so the check takes the double as in
  // use.
  W1() |= 0x10000 | 0x2000;
  W2() |= 0x200 | 0x800;
  // The last year is the current one, and that is enough: the limit counts as reached at 1542 =
  // 1542, not first a year later.
  C().m_nBodyDoubleUntilYear = 1542;
  Person(10200).m_nSpareValueF = 70;
  m_turn.CheckForEvents();
  EXPECT_TRUE(W1() & 0x20000);
  EXPECT_EQ(Person(10200).m_nSpareValueF, 1);  // the value 0.5, within its range 1..99
}

// The question keys with their answers; each key has a text of its own.
const char* const kQuestionWords[] = {
    "TRADE_HORSES_FOR_RIFLES", "SIGN_THREE_KINGDOMS_ALLIANCE", "BREAK_THREE_KINGDOMS_ALLIANCE",
    "MARRY_NEIGHBOUR_LADY", "ALLOW_RETAINERS_USE_TACTIC", "TURN_SOUTH_ATTACK_QUELM", "HAED_OFF_ALL_PRISONERS",
    "ENSLAVE_ALL_CIVILIANS", "EXECUTE_FIRST_SON", "TAKE_QUELM_GOLD", "ACCEPT_TELETH_PEACE_OFFERING",
    "USE_BODY_DOUBLE", "SUPPORT_NEIGHBOUR_HEIR", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3",
    "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1"};

// Gives every question and answer key an index in a text manager of the test's own. The turn can
// tell the questions apart only while each key has a different index.
class Wrld2AnswersTest : public Wrld2EventsTest {
 protected:
  void SetUp() override {
    Wrld2EventsTest::SetUp();
    for (const char* w : kQuestionWords) {
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_QUES_") + w);
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + w + "_YES");
      m_keys.push_back(std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + w + "_NO");
    }
    // The three soldier requests share this answer for no, so it is added apart from the loop. The
    // list then has 16 * 3 + 1 = 49 keys.
    m_keys.push_back("LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER_NO");
    // The indices start at 1, so 49 keys take 1 to 49 and the manager needs 50 places.
    m_texts = std::make_unique<CLocalTextManager>(static_cast<int>(m_keys.size()) + 1);
    for (size_t i = 0; i < m_keys.size(); ++i) {
      m_defs.SetAt(m_keys[i].c_str(), static_cast<int>(i) + 1);
      m_texts->GetTextBlock(static_cast<int>(i) + 1)->SetTextFromNarrow(m_keys[i].c_str());
    }
    m_texts->SetTextDefsMap(&m_defs);
    // Put in place only when the texts and their map are complete, since the turn looks keys up
    // through this global pointer.
    m_current = std::make_unique<ScopedValue<CLocalTextManager*>>(g_pLocalTextManager, m_texts.get());
  }
  void TearDown() override {
    // Puts the global pointer back while m_texts still lives, and before the base class tears down
    // what it set up.
    m_current.reset();
    Wrld2EventsTest::TearDown();
  }

  void HoldFull() {
    Hold(MakeFullCampaign());
    // The answers count from this year: a yes to the body double gives 1542 + 3 = 1545.
    C().m_date = CDate(1542, 0, 1, 0, 0);
  }
  // The question of the key word, answered.
  void Answer(const std::string& strWord, bool bYes) {
    // Turns the key into the index that AnswerQuestion expects; the turn must find the same index
    // through the global text manager.
    m_turn.AnswerQuestion(m_texts->FindByTag(("LOCALTEXT_Brask_EVENTS_QUES_" + strWord).c_str()), bYes);
  }

  std::vector<std::string> m_keys;
  // m_texts is given the address of this map, so the map is declared first and destroyed after it.
  CStrToIntMap m_defs;
  std::unique_ptr<CLocalTextManager> m_texts;
  std::unique_ptr<ScopedValue<CLocalTextManager*>> m_current;
};

// Each row starts from a fresh full campaign and is checked in the same way: the whole of W1, the
// last news, then what the row itself looks at.
TEST_F(Wrld2AnswersTest, EachAnswerActsSetsItsBitAndShowsItsPopupAtOnce) {
  struct Case {
    const char* pszWord;
    bool bYes;
    // The bit the answer adds to W1; 0 where W1 must stay as it was.
    uint32_t dwBit;
    bool bRequestId;  // the pop-up answers with its text's index
    // Null when the row has no further effect to look at.
    std::function<void()> check;
  };
  const Case cases[] = {
      {"TRADE_HORSES_FOR_RIFLES", true, 0, false,
       [this] {
         // 60 horses are all there are: the trade takes them and stops at the last person.
         EXPECT_EQ(Person(10200).m_nCavalryLimit, 0);
         EXPECT_EQ(m_turn.FindCastle(12)->m_resource.m_nRiflemen, 20);
       }},
      {"TRADE_HORSES_FOR_RIFLES", false, 0, false,
       [this] { EXPECT_EQ(Person(10200).m_nCavalryLimit, 60); }},
      {"SIGN_THREE_KINGDOMS_ALLIANCE", true, 0x1, false,
       [this] {
         // Both directions of each pair are asked, six in all, so an alliance entered for one clan
         // alone is caught.
         for (int32_t a : {4, 5, 7})
           for (int32_t b : {4, 5, 7})
             if (a != b) {
               EXPECT_TRUE(m_turn.FindNation(a)->IsMilitaryAlly(m_turn.FindNation(b))) << a << b;
             }
       }},
      {"SIGN_THREE_KINGDOMS_ALLIANCE", false, 0, false,
       [this] { EXPECT_EQ(m_turn.FindNation(7)->m_aadValuePairs[1][0], 1000.0); }},
      {"BREAK_THREE_KINGDOMS_ALLIANCE", true, 0x20, false,
       [this] {
         EXPECT_TRUE(m_turn.FindNation(7)->IsAtWarWith(m_turn.FindNation(5)));
         EXPECT_TRUE(m_turn.FindNation(7)->IsAtWarWith(m_turn.FindNation(4)));
       }},
      {"MARRY_NEIGHBOUR_LADY", true, 0x2, false,
       [this] { EXPECT_EQ(Person(10200).m_nLoyalty, 76); }},
      {"MARRY_NEIGHBOUR_LADY", false, 0, false, nullptr},
      {"ALLOW_RETAINERS_USE_TACTIC", true, 0x4, true,
       [this] {
         EXPECT_EQ(m_turn.FindNation(5)->m_nTreasury, -3);  // not clamped
         EXPECT_EQ(m_turn.FindCastle(9)->GetNationID(), 7);
         EXPECT_EQ(m_hooks.nCoinsTaken, 3);
       }},
      {"ALLOW_RETAINERS_USE_TACTIC", false, 0, false,
       [this] {
         // Castle 9 stays with clan 5 here, which shows that it was the yes in the row above that
         // moved it to clan 7.
         EXPECT_EQ(m_turn.FindCastle(9)->GetNationID(), 5);
         EXPECT_EQ(m_hooks.nCoinsTaken, 0);
       }},
      {"TURN_SOUTH_ATTACK_QUELM", true, 0x8000, true,
       [this] { EXPECT_EQ(m_turn.FindNation(7)->m_aadValuePairs[0][0], 1000.0); }},
      {"HAED_OFF_ALL_PRISONERS", true, 0x8, false,
       [this] {
         // The answer names the territory itself, so castle 10 and territory 4 pass to clan 7
         // together.
         EXPECT_EQ(m_turn.m_nEventTerritoryId, 4);
         EXPECT_EQ(m_turn.FindCastle(10)->GetNationID(), 7);
         EXPECT_EQ(C().m_territoryList.FindById(4)->m_nNationID, 7);
       }},
      {"ENSLAVE_ALL_CIVILIANS", true, 0x10, false,
       [this] {
         EXPECT_EQ(Person(10201).m_nLoyalty, 83);  // + 5 % of 60
         EXPECT_EQ(Person(10200).m_nLoyalty, 72);  // - 10 % of 80
       }},
      {"EXECUTE_FIRST_SON", true, 0x40, false,
       [this] {
         const CPerson* p = C().m_personList.FindById(10106);
         // Passes whether person 10106 is gone from the list, dead or out of clan 7; the test
         // leaves open which of these the execution brings about.
         EXPECT_TRUE(!p || !p->m_bAlive || p->m_nNationID != 7);
         // Falls from 50 to 40, and by the same amount in the next row, where the son is spared.
         EXPECT_EQ(Person(10001).m_nVirtue, 40);
       }},
      {"EXECUTE_FIRST_SON", false, 0, false,
       [this] {
         EXPECT_EQ(Person(10106).m_nNationID, 5);
         EXPECT_TRUE(m_turn.FindCastle(11)->m_personList.Contains(&Person(10106)));
         EXPECT_EQ(Person(10001).m_nVirtue, 40);
       }},
      {"TAKE_QUELM_GOLD", true, 0x80, false, [this] { EXPECT_EQ(Person(10200).m_nLoyalty, 72); }},
      {"ACCEPT_TELETH_PEACE_OFFERING", true, 0x100, false,
       [this] { EXPECT_TRUE(m_turn.FindNation(7)->IsMilitaryAlly(m_turn.FindNation(4))); }},
      {"USE_BODY_DOUBLE", true, 0x10000, false,
       [this] { EXPECT_EQ(C().m_nBodyDoubleUntilYear, 1545); }},
      {"USE_BODY_DOUBLE", false, 0, false, [this] { EXPECT_EQ(Person(10200).m_nSpareValueF, 1); }},
      {"SUPPORT_NEIGHBOUR_HEIR", true, 0x40000, true,
       [this] { EXPECT_TRUE(m_turn.FindNation(7)->IsMilitaryAlly(m_turn.FindNation(6))); }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3", true, 0x80000, false,
       [this] {
         EXPECT_EQ(m_turn.FindNation(7)->m_aadValuePairs[2][0], 1000.0);
         const CCastleResource& r = m_turn.FindCastle(22)->m_resource;
         // Half of 100 heavy as light, half of 40 light as heavy, half of 30 cavalry, of 21 archers.
         EXPECT_EQ(r.m_nHeavyInfantry, 120);
         // Taken from the old 100 heavy: 40 + 50 = 90. Were the heavy already raised to 120 when
         // this is worked out, it would be 100.
         EXPECT_EQ(r.m_nLightInfantry, 90);
         EXPECT_EQ(r.m_nCavalry, 45);
         // Halves are whole numbers: half of 21 is 10, and 21 + 10 = 31.
         EXPECT_EQ(r.m_nArchers, 31);
       }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1", true, 0x80000, false,
       [this] { EXPECT_EQ(m_turn.FindCastle(22)->m_resource.m_nHeavyInfantry, 100); }},
  };
  for (const Case& k : cases) {
    HoldFull();
    m_hooks = RecordedWrld2Hooks();
    // Fetched after HoldFull, which destroys the campaign of the row before and its castles with
    // it.
    CCastleResource& r22 = m_turn.FindCastle(22)->m_resource;
    r22.m_nHeavyInfantry = 100;
    r22.m_nLightInfantry = 40;
    r22.m_nCavalry = 30;
    r22.m_nArchers = 21;
    const uint32_t w1 = W1();
    Answer(k.pszWord, k.bYes);
    const std::string strWhat = std::string(k.pszWord) + (k.bYes ? " yes" : " no");
    // Comparing the whole word shows that no other bit was touched.
    EXPECT_EQ(W1(), w1 | k.dwBit) << strWhat;
    const std::string strAnswer =
        std::string("LOCALTEXT_Brask_EVENTS_ANSWER_") + k.pszWord + (k.bYes ? "_YES" : "_NO");
    ASSERT_FALSE(m_hooks.news.empty()) << strWhat;
    // The answer's text has to be the last news; the action may bring others before it.
    EXPECT_EQ(m_hooks.news.back().strKey, strAnswer) << strWhat;
    EXPECT_TRUE(m_hooks.news.back().bNow) << strWhat;
    EXPECT_EQ(m_hooks.news.back().strRequestKey, k.bRequestId ? strAnswer : std::string()) << strWhat;
    if (k.check) k.check();
  }
}

TEST_F(Wrld2AnswersTest, EveryNoToASoldierRequestTakesHalfTheSoldiersAndClearsTheAgreement) {
  for (const char* pszWord : {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1", "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2",
                              "ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3"}) {
    HoldFull();
    m_hooks = RecordedWrld2Hooks();
    // The bit that a yes to a request sets, so that the no has an agreement to clear.
    W1() |= 0x80000;
    // An odd number shows the rounding: half of 41 light is 20, expected below as the heavy
    // infantry.
    m_turn.FindCastle(22)->m_resource.m_nLightInfantry = 41;
    Answer(pszWord, false);
    EXPECT_EQ(W1() & 0x80000, 0u) << pszWord;
    EXPECT_EQ(m_turn.FindCastle(22)->m_resource.m_nHeavyInfantry, 20) << pszWord;
    ASSERT_EQ(m_hooks.news.size(), 1u) << pszWord;
    EXPECT_EQ(m_hooks.news[0].strKey, "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER_NO");
  }
}

TEST_F(Wrld2AnswersTest, AnUnknownQuestionOrOneWhoseRequirementsAreMissingDoesNothing) {
  struct Case {
    const char* pszWord;  // null: a question of no known key
    bool bYes;
    std::function<void(CCampaignData&)> remove;
  };
  const Case cases[] = {
      {nullptr, true, nullptr},
      // Each missing part is given an id nothing looks for.
      {"MARRY_NEIGHBOUR_LADY", true, [](CCampaignData& c) { c.m_personList.FindById(10108)->m_nID = 99999; }},
      {"ALLOW_RETAINERS_USE_TACTIC", true, [](CCampaignData& c) { c.m_personList.FindById(10086)->m_nID = 99999; }},
      {"EXECUTE_FIRST_SON", false, [](CCampaignData& c) { c.m_nationList.GetNationByID(5)->m_nID = 99; }},
      {"ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3", true, [](CCampaignData& c) { c.m_castleList.FindByID(22)->m_nID = 99; }},
  };
  for (const Case& k : cases) {
    HoldFull();
    m_hooks = RecordedWrld2Hooks();
    // The object stays in its list under another id, so a search by id fails and nothing has to be
    // deleted here.
    if (k.remove) k.remove(C());
    const uint32_t w1 = W1();
    if (k.pszWord)
      Answer(k.pszWord, k.bYes);
    else
      m_turn.AnswerQuestion(987654, k.bYes);
    const char* pszWhat = k.pszWord ? k.pszWord : "unknown";
    // The requirements have to be looked up before anything is done: no bit, pop-up or coin may
    // show that half of an answer was carried out.
    EXPECT_EQ(W1(), w1) << pszWhat;
    EXPECT_TRUE(m_hooks.news.empty()) << pszWhat;
    EXPECT_EQ(m_hooks.nCoinsTaken, 0) << pszWhat;
  }
}

TEST_F(Wrld2AnswersTest, TheExecutionWithoutARulerBlamesNobody) {
  HoldFull();
  // Takes the ruler's job from person 10001, so the answer finds nobody to blame: the virtue stays
  // 50, where it falls to 40 with a ruler in place.
  Person(10001).m_dwJobFlag = PERSON_JOB_GENERAL;
  Answer("EXECUTE_FIRST_SON", true);
  ASSERT_EQ(m_hooks.news.size(), 1u);
  EXPECT_EQ(m_hooks.news[0].strKey, "LOCALTEXT_Brask_EVENTS_ANSWER_EXECUTE_FIRST_SON_YES");
  EXPECT_EQ(Person(10001).m_nVirtue, 50);
}

}  // namespace
