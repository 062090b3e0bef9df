// The lines a person says when talked to, his advice and his complaints, on a small campaign with
// a text map that knows exactly the keys a case registers.
#include <gtest/gtest.h>

#include <string>

#include "campaign/CampaignData.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/OptionsInfo.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

// Gives each test a small campaign of one nation, one castle, a ruler (100) and a person (101),
// and points the text manager and options globals at its own objects. The text map starts empty,
// so a line exists only once a test has named its key. Tests switch variants freely, because the
// destructor puts the game flags back.
class PersonTalkTest : public ::testing::Test {
 protected:
  // The flags are saved here, before a test body can call SetVariantFlag, so the destructor has
  // the right value to restore. The fixed seed makes the drawn lines repeat from run to run.
  PersonTalkTest()
      : m_manager(16),
        m_textManager(g_pLocalTextManager, &m_manager),
        m_optionsPtr(g_pOptions, &m_options),
        m_flags(g_dwGameFlags) {
    // The manager gets the map itself, so keys that T() registers later are found as well.
    m_manager.SetTextDefsMap(&m_defs);
    m_nation = m_small.AddNation(9);
    m_castle = m_small.AddCastle(3, m_nation);
    m_ruler = m_small.AddPerson(100, m_castle, PERSON_JOB_RULER);
    m_person = m_small.AddPerson(101, m_castle);
    SeedRandomStream(0, 7);
  }
  ~PersonTalkTest() override { g_dwGameFlags = m_flags; }

  // The index of the key, registered on first use.
  int32_t T(const std::string& key) {
    // New keys get 100, 101, 102 and so on, and a known key keeps its number. Asking for an
    // expected key therefore also makes it known to the code under test.
    int32_t n = 0;
    if (m_defs.Lookup(key.c_str(), n)) return n;
    m_defs.SetAt(key.c_str(), m_nNext);
    return m_nNext++;
  }
  // The key of an index, for messages.
  std::string Name(int32_t n) const {
    // Searches the map backwards, from value to key. A result that is no registered index, such as
    // -1 or 0, comes out as its number, so a failed comparison stays readable.
    for (const auto& [key, value] : m_defs.m_mapValues)
      if (value == n) return key;
    return std::to_string(n);
  }
  // A() and C() register the key they build, just as T() does; the same ending under the two
  // prefixes gives two different lines.
  int32_t A(const std::string& rest) { return T("LOCALTEXT_STD_TALK_A_" + rest); }
  int32_t C(const std::string& rest) { return T("LOCALTEXT_CMN_TALK_A_" + rest); }

  // The order of these members matters. Each object stands before the ScopedValue that points a
  // global at it, so on destruction, which runs in reverse, the ScopedValue goes while its object
  // is still alive.
  CLocalTextManager m_manager;
  CStrToIntMap m_defs;
  ScopedValue<CLocalTextManager*> m_textManager;
  COptionsInfo m_options;
  ScopedValue<COptionsInfo*> m_optionsPtr;
  uint32_t m_flags;
  // Starting at 100 keeps real indices apart from the two special answers, 0 for no line and -1
  // for a key the texts lack.
  int32_t m_nNext = 100;
  SmallCampaign m_small;
  CNation* m_nation = nullptr;
  CCastle* m_castle = nullptr;
  CPerson* m_ruler = nullptr;
  CPerson* m_person = nullptr;
};

}  // namespace

TEST_F(PersonTalkTest, ComplaintsPickTheirBitAndRememberWhatWasTold) {
  // The priority does not follow the size of the bit: 0x10000000 wins over 0x20, yet 0x20 wins
  // over 0x200000. A bit that is no complaint, such as 0x40000000 alone, gives 0, as an empty set
  // does.
  const struct {
    uint32_t bits, picked;
  } picks[] = {{0x20 | 0x10000000, 0x10000000}, {0x20 | 0x200000, 0x20}, {0x40000000, 0},
               {0x100 | 0x40, 0x40},            {0x1000000 | 0x800000, 0x800000}, {0, 0}};
  for (const auto& c : picks) EXPECT_EQ(CPerson::PickComplaintBit(c.bits), c.picked) << c.bits;

  // The variant decides both the wording and which bit counts. With 0x10000000 and 0x800 set,
  // Brask tells 0x800, while Irda has a line for 0x10000000 itself.
  const struct {
    EGameVariant variant;
    uint32_t bits, told;
    const char* key;
  } cases[] = {
      {EGameVariant::Brask, 0x10000000 | 0x800, 0x800, "LOCALTEXT_STD_TALK_C_NOT_ENOUGH_REWARD"},
      {EGameVariant::Brask, 0x20, 0x20, "LOCALTEXT_STD_TALK_C_GENERIC_COMPLAIN"},
      {EGameVariant::Ulvo, 0x200000 | 0x800, 0x200000,
       "LOCALTEXT_STD_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN"},
      {EGameVariant::Irda, 0x10000000, 0x10000000, "LOCALTEXT_CMN_TALK_C_WEAK_RULER"},
      {EGameVariant::Irda, 0x800, 0x800, "LOCALTEXT_Irda_CMN_TALK_C_NOT_ENOUGH_REWARD"},
      {EGameVariant::Irda, 0x4, 0x4, "LOCALTEXT_Irda_CMN_TALK_C_GENETIC_COMPLAIN"},
  };
  for (const auto& c : cases) {
    SetVariantFlag(c.variant);
    // The list belongs to the person and lives through the loop, so it is emptied for the count of
    // one below to hold in each case.
    m_person->m_memory.m_listToldEventBits.RemoveAll();
    EXPECT_EQ(m_person->GetComplaintText(c.bits), T(c.key)) << c.key;
    ASSERT_EQ(m_person->m_memory.m_listToldEventBits.GetCount(), 1);
    EXPECT_EQ(static_cast<uint32_t>(m_person->m_memory.m_listToldEventBits.GetFirst()), c.told);
  }
  // A key the texts lack answers -1, so the dialog shows nothing.
  m_person->m_memory.m_listToldEventBits.RemoveAll();
  SetVariantFlag(EGameVariant::Pemra);
  // The second case above registered this key, so it has to be erased before the lookup can fail.
  m_defs.m_mapValues.erase("LOCALTEXT_STD_TALK_C_GENERIC_COMPLAIN");
  EXPECT_EQ(m_person->GetComplaintText(0x2000000), -1);
  // The bit is remembered as told even though no text was found for it.
  EXPECT_EQ(m_person->m_memory.m_listToldEventBits.GetCount(), 1);
}

TEST_F(PersonTalkTest, TopicsFollowTheNationOrderOrTheBaseCastlesPolicy) {
  // In mode 0x4 the castle's flags choose among the candidates: out of 0x210, flags 0x3 give 0x10
  // and flags 0 give 0x200. In mode 0x2 the pair 0x802000 narrows to 0x2000. Candidates that no
  // rule singles out come back whole, as 0x3000 and 0x3 do, and mode 0x1 leaves 0x210 as it is.
  const struct {
    uint32_t castleFlags, candidates, mode, topic;
  } cases[] = {
      {0x3, 0x210, 0x4, 0x10},         {0x0, 0x210, 0x4, 0x200},  {0x4, 0x90, 0x4, 0x80},
      {0x2, 0x810, 0x4, 0x800}, {0x0, 0x3000, 0x4, 0x3000}, {0, 0x802000, 0x2, 0x2000},
      {0, 0x3, 0x2, 0x3},              {0, 0x210, 0x1, 0x210},
  };
  for (const auto& c : cases) {
    m_castle->m_dwFlags = c.castleFlags;
    EXPECT_EQ(m_person->PickTalkTopic(c.candidates, c.mode), c.topic)
        << c.castleFlags << " " << c.candidates << " " << c.mode;
  }
  // Without campaign data the castle counts as having no policy.
  m_castle->m_dwFlags = 0x1;
  CPerson loose;
  // This matches the row with castle flags 0 above. The flag 0x1 just set on the fixture's castle
  // has no influence, as this person is not tied to it.
  EXPECT_EQ(loose.PickTalkTopic(0x210, 0x4), 0x200u);
}

TEST_F(PersonTalkTest, QuestionLinesByAgeSpouseAndMode) {
  const int32_t year = m_small.m_campaign.m_date.m_nYear;
  // The rows sit on the edges of the age bands: 3 is still an infant and 4 is not, 14 is a
  // teenager and 15 speaks as an adult. A birth year in the future, age -2, also gets the adult
  // line.
  const struct {
    int age;
    const char* key;
  } ages[] = {{0, "LOCALTEXT_CMN_TALK_BABY_INFANT"},   {3, "LOCALTEXT_CMN_TALK_BABY_INFANT"},
              {4, "LOCALTEXT_CMN_TALK_BABY_NON_TEEN"}, {12, "LOCALTEXT_CMN_TALK_BABY_NON_TEEN"},
              {14, "LOCALTEXT_CMN_TALK_BABY_TEEN"},    {15, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY"},
              {-2, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY"}};
  for (const auto& c : ages) {
    m_person->m_nBirthYear = year - c.age;
    EXPECT_EQ(m_person->GetTalkQuestionText(0x800, 0), T(c.key)) << c.age;
  }
  // Back to an adult, since a child's line would otherwise come before anything the modes select.
  m_person->m_nBirthYear = year - 30;

  // Within mode 0x2 the extra bits limit which topics may be voiced: 0x800 alone gives nothing
  // under 0x40, but next to 0x8000 the income line is spoken. Topic 0x40000 has a line in mode 0x1
  // and none in mode 0x2. Modes 0x4 and 0x1 fall back to the genetic line where mode 0x2 answers
  // 0.
  const struct {
    uint32_t topic, mode;
    const char* key;  // null: no line (0)
  } modes[] = {
      {0x10000 | 0x800, 0x2 | 0x80, "LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER"},
      {0x8000 | 0x800, 0x2 | 0x40, "LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
      {0x800, 0x2 | 0x40, nullptr},
      {0x200000, 0x2 | 0x20, "LOCALTEXT_CMN_TALK_Q_RULER_LOW_POPULARITY"},
      {0x4000, 0x2 | 0x800, "LOCALTEXT_CMN_TALK_Q_PERSONNEL_POOR_LOYALTY"},
      {0x4000 | 0x8000, 0x2, "LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
      {0x40000, 0x2, nullptr},
      {0x400 | 0x2000, 0x4, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_ENTERTAINMENT"},
      {0x0, 0x4, "LOCALTEXT_CMN_TALK_A_GENETIC"},
      {0x40000, 0x1, "LOCALTEXT_CMN_TALK_Q_PARTY_TOO_POWERFUL"},
      {0x10, 0x1, "LOCALTEXT_CMN_TALK_A_GENETIC"},
      {0x800, 0x0, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY"},
  };
  for (const auto& c : modes)
    EXPECT_EQ(m_person->GetTalkQuestionText(c.topic, c.mode), c.key ? T(c.key) : 0)
        << c.topic << " " << c.mode;

  // The ruler's spouse says one of the five spouse lines whatever the mode.
  for (int i = 1; i <= 5; ++i) T("LOCALTEXT_CMN_TALK_SPOUSE_" + std::to_string(i));
  m_person->m_nSpouseID = m_ruler->m_nID;
  // The loop above registered the five keys one after another, so their indices are consecutive
  // and a range check covers whichever line is drawn.
  const int32_t n = m_person->GetTalkQuestionText(0x800, 0x2);
  EXPECT_GE(n, T("LOCALTEXT_CMN_TALK_SPOUSE_1"));
  EXPECT_LE(n, T("LOCALTEXT_CMN_TALK_SPOUSE_5"));
  // Without a ruler nobody is the ruler's spouse.
  m_ruler->m_dwJobFlag = PERSON_JOB_GENERAL;
  EXPECT_EQ(m_person->GetTalkQuestionText(0x800, 0x2),
            T("LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER"));
}

TEST_F(PersonTalkTest, SmallTalkDrawsOneOfItsLines) {
  // Every draw gives a line of the small-talk table (the ruler is single: the ruler line says so).
  const int32_t good = T("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
  // These lines and the good-day line are the only keys known in this test. They must be
  // registered before the draws, or their lines would come out as -1 too.
  const int32_t single = T("LOCALTEXT_CMN_TALK_Q_PERSONAL_HAVING_FUN_BEING_SINGLE");
  const int32_t christian = T("LOCALTEXT_CMN_TALK_PHILOSOPHY_CHRISTIAN");
  const int32_t gaul = T("LOCALTEXT_CMN_TALK_GENERAL_GAUL");
  m_castle->m_nPhilosophy = 2;
  m_person->m_nCulture = 8;
  bool seenSingle = false, seenChristian = false, seenGaul = false, seenEmpty = false;
  // With a fixed seed, 200 draws either reach all four wanted outcomes in each run or in none, so
  // the check below does not fail now and then.
  for (int i = 0; i < 200; ++i) {
    const int32_t n = m_person->GetTalkQuestionText(0, 0x200);
    seenSingle |= n == single;
    seenChristian |= n == christian;
    seenGaul |= n == gaul;
    seenEmpty |= n == -1;  // the empty key of the first line, and the unregistered lines
    EXPECT_TRUE(n == -1 || n == good || n == single || n == christian || n == gaul) << n;
  }
  EXPECT_TRUE(seenSingle && seenChristian && seenGaul && seenEmpty);
}

TEST_F(PersonTalkTest, PageAnswersAreShownOnceAndTheDiplomacyListStartsThemAgain) {
  SetVariantFlag(EGameVariant::Pemra);
  // The array is in the order in which the page gives its answers. Each answer is noted as shown,
  // so the next call moves on to the following one.
  const char* const diplomacy[] = {
      "DIPLOMACY_MESSENGER_DELAY_ARMY",       "DIPLOMACY_MESSENGER_BURN_SUPPLIES",
      "DIPLOMACY_MESSENGER_KILL_MARSHALL",    "DIPLOMACY_FRIENDLINESS_OTHER",
      "DIPLOMACY_FRIENDLINESS_HOSTILE_RELATIONS", "DIPLOMACY_TREATY_A_ALLY_B",
      "DIPLOMACY_TREATY_A_WAR_B",             "DIPLOMACY_TREATY_JOINT_ATTACK",
      "DIPLOMACY_TREATY_DECLARE_WAR",         "DIPLOMACY_TREATY_BREAKING_ALLIANCE",
      "DIPLOMACY_FRIENDLINESS_YOU_KILL_PEOPLE"};
  for (const char* k : diplomacy) EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x2000), A(k)) << k;
  // An answer from another page is added by hand, making eleven plus one. It shows further down
  // that the whole list is emptied, not just the diplomacy entries: the marriage page can then
  // give it again.
  m_options.AddGivenAdvice(A("MARRIAGE_INCRASE_FRIENDSHIP"));
  EXPECT_EQ(m_options.m_lstGivenAdvice.GetCount(), 12);
  // The twelfth answer empties the shown list and says the generic line.
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x2000), A("GENERIC"));
  EXPECT_EQ(m_options.m_lstGivenAdvice.GetCount(), 0);
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x4000), A("MARRIAGE_INCRASE_FRIENDSHIP"));

  // A list all shown: the generic line while unshown (not marked), else the strategy topic.
  m_options.AddGivenAdvice(A("TRANSFER_TRAVELLING_TIME"));
  m_options.AddGivenAdvice(A("TRANSFER_LEADERSHIP"));
  m_options.AddGivenAdvice(A("TRANSFER_FRONTLINE_CITIES"));
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x8000), A("GENERIC"));
  // The call before did not mark the generic line, so it is marked by hand here. Only then does
  // the queued strategy topic get its turn.
  m_options.AddGivenAdvice(A("GENERIC"));
  m_small.m_campaign.m_listStrategyTopics.AddTail(6);
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x8000),
            T("LOCALTEXT_CMN_TALK_STRATEGY_BTTL_MORALE"));
  EXPECT_EQ(m_small.m_campaign.m_listStrategyTopics.GetCount(), 0);
  // The topic was taken off the queue when spoken. With the queue empty the generic line returns,
  // although it counts as shown.
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x8000), A("GENERIC"));
  EXPECT_EQ(CPerson::GetStrategyText(15), T("LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK"));

  // Variant lists: Brask's technology page has none; Ozul's items page has only the first.
  m_options.ClearGivenAdvice();
  SetVariantFlag(EGameVariant::Brask);
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x20000), A("GENERIC"));
  SetVariantFlag(EGameVariant::Ozul);
  // The first items answer is now marked as shown. That is why Ozul has nothing left on the next
  // call, while Pemra, whose page is longer, goes on with the rumours.
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x40000), A("ITEMS_OBTAIN"));
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x40000), A("GENERIC"));
  SetVariantFlag(EGameVariant::Pemra);
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0, 0x40000), A("ITEMS_RUMOURS"));
}

TEST_F(PersonTalkTest, SituationAnswersOncePerPersonAndBraskSkipsTheFourthTip) {
  SetVariantFlag(EGameVariant::Brask);
  const uint32_t kSituation = 0x20000000;
  // Both topics are offered twice. The first call takes 0x800, and the second passes over that
  // line because the person has already said it, leaving 0x2000.
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0x2000 | 0x800, kSituation),
            A("NATION_SITUATION_CAPITAL_IN_DANGER"));
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0x2000 | 0x800, kSituation),
            A("NATION_SITUATION_ARMY_SUPPLY_TOO_LOW"));
  EXPECT_TRUE(m_person->m_memory.m_listSpokenTextIDs.Contains(
      A("NATION_SITUATION_CAPITAL_IN_DANGER")));
  // Another person may say it again.
  CPerson* other = m_small.AddPerson(102, m_castle);
  EXPECT_EQ(other->GetAdvisorAnswerText(0x800, kSituation),
            A("NATION_SITUATION_CAPITAL_IN_DANGER"));

  // Every tip but 04 shown: the tips step says nothing and the weaker-than-enemy steps follow.
  for (int i = 1; i <= 13; ++i) {
    char sz[40];
    std::snprintf(sz, sizeof(sz), "NATION_SITUATION_TIPS_%02d", i);
    // Tip 04 is deliberately left unshown. If Brask did not skip it, it would be the answer in the
    // loop below.
    if (i != 4) m_options.AddGivenAdvice(A(sz));
  }
  const int32_t allies = A("NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ALLIES");
  const int32_t common =
      A("NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_POTENTIAL_COMMON_ENEMY");
  for (int i = 0; i < 8; ++i) {  // whatever the draw
    // Spoken lines are remembered per person, so each round needs a new one to start again with
    // the common-enemy line. The IDs from 200 up stay clear of the persons already added.
    CPerson* p = m_small.AddPerson(200 + i, m_castle);
    EXPECT_EQ(p->GetAdvisorAnswerText(0x8 | 0x2000000 | 0x20000000, kSituation), common);
    EXPECT_EQ(p->GetAdvisorAnswerText(0x8 | 0x2000000 | 0x20000000, kSituation), allies);
    EXPECT_EQ(p->GetAdvisorAnswerText(0x8 | 0x2000000 | 0x20000000, kSituation), A("GENERIC"));
  }
  // Marriage candidate, then the potential allies line.
  EXPECT_EQ(m_person->GetAdvisorAnswerText(0x10, kSituation),
            A("NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_MARRIAGE_CANDIDATE"));
}

TEST_F(PersonTalkTest, CounselInUlvoAndIrda) {
  // Both variants run the same checks on the same person, so whatever would disturb the second
  // round is undone before the loop ends.
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Irda}) {
    SetVariantFlag(v);
    m_person->m_nIntelligence = 30;
    m_person->m_nCharisma = 60;
    m_person->m_nIntegrity = 60;
    // Intelligence 30 is the last value that gets the personnel answer although 0x800 is also set;
    // at 31 the capital topic gets its own counsel.
    EXPECT_EQ(Name(m_person->GetAdvisorAnswerText(0x800 | 0x4000, 0x2)),
              Name(C("TRY_TO_SATISFY_PERSONNEL_DEMANDS")));
    m_person->m_nIntelligence = 31;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x800, 0x2),
              C("CALL_LOCAL_ARMIES_TO_HELP_CAPITAL"));
    m_person->m_nCharisma = 40;
    m_person->m_nIntelligence = 40;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x4000, 0x2), C("EXECUTE_UNLOYAL_PERSONS"));
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x8000, 0x2), C("LEAVE_GOLD_FOR_PEOPLE_TO_INVEST"));
    m_person->m_nAmbition = 60;
    m_person->m_nTraitA = 60;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x100000, 0x2),
              C("CHANGE_TO_A_HAPPIER_PHILOSOPHY"));
    // The strategy queue is read only with 0x80, 0x40 or 0x20.
    m_small.m_campaign.m_listStrategyTopics.AddTail(2);
    // Topic 2 stays queued through two calls in plain mode 0x2 and is spoken on the first call
    // that carries 0x80.
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x800, 0x2),
              C("CALL_LOCAL_ARMIES_TO_HELP_CAPITAL"));
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x1, 0x2), C("GENETIC"));
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x1, 0x2 | 0x80),
              T("LOCALTEXT_CMN_TALK_STRATEGY_BTTL_NUMBERS"));
    // At war: the ruler should lead an army.
    m_nation->m_setAtWar.Insert(10);
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x200000, 0x2), C("ASK_RULE_TO_LEAD_AN_ARMY"));
    m_nation->m_setAtWar.RemoveAll();
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x200000, 0x2), C("GENETIC"));
    // No counsel from the ruler's spouse, a child or a person without nation.
    m_person->m_nSpouseID = m_ruler->m_nID;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x800, 0x2), 0);
    m_person->m_nSpouseID = -1;
    m_person->m_nBirthYear = m_small.m_campaign.m_date.m_nYear - 10;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x800, 0x2), 0);
    m_person->m_nBirthYear = m_small.m_campaign.m_date.m_nYear - 30;
    m_person->m_nNationID = -1;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x800, 0x2), 0);
    m_person->m_nNationID = m_nation->m_nID;
  }
}

namespace {

TEST_F(PersonTalkTest, CastleCounselInUlvoAndIrdaFollowsTheBaseCastle) {
  CPerson* pMinister = m_small.AddPerson(102, m_castle);
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Irda}) {
    SCOPED_TRACE(static_cast<int>(v));
    SetVariantFlag(v);
    CCastle& k = *m_castle;
    // Slot 3 (market) built, 5 and 6 free; the ruler governs poorly; a weak male prime minister.
    for (int n : {3, 5, 6}) {
      k.m_aLegacyBuilding[n] = CCastle::SLegacyBuilding();
      k.m_aLegacyBuilding[n].date.m_nYear = 0;
    }
    k.m_aLegacyBuilding[3].nKind = 1;
    // The adviser's 80 lies between the minister's two values: at 50 the minister is to be
    // replaced, at 95 he may stay.
    m_ruler->m_nPoliticalSkill = 30;
    m_person->m_nPoliticalSkill = 80;
    pMinister->m_nPoliticalSkill = 50;
    pMinister->m_bMale = true;
    m_nation->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = pMinister;
    // Neighbouring rows with the same topic differ in one input. For 0x200, a tax of 0.2 is to be
    // lowered while 0.1 leads to more security troops; for 0x100, a contentment of 0.95 allows a
    // higher tax while 0.5 means asking the capital for aid.
    const struct {
      const char* what;
      uint32_t dwTopic;
      double dTax, dEconomy;
      int32_t nOrder, nGold;
      const char* pszAnswer;
    } cases[] = {
        {"high local tax", 0x200, 0.2, 0.5, 60, 0, "CASTLE_REDUCE_LOCAL_TAX"},
        {"no revolt in sight", 0x200, 0.1, 0.5, 60, 0, "CASTLE_INCREASE_SECURITY_ARMY"},
        {"supplies before money", 0x10 | 0x80, 0.1, 0.5, 60, 0, "CASTLE_INCREASE_SUPPLY"},
        {"salaries, a thriving economy", 0x100, 0.1, 0.95, 60, 0, "CASTLE_INCREASE_LOCAL_TAX"},
        {"salaries, a poor economy", 0x100, 0.1, 0.5, 60, 0, "CASTLE_ASK_AID_FROM_CAPITAL"},
        {"income, taxes can rise", 0x80, 0.1, 0.95, 60, 0, "CASTLE_INCREASE_LOCAL_TAX"},
        {"income, the minister goes", 0x80, 0.1, 0.5, 60, 0, "CASTLE_ASK_REPLACE_PM"},
        {"entertainment: an arena", 0x400, 0.1, 0.5, 60, 0, "CASTLE_BUILD_ARENA"},
        {"spirit: a library", 0x800, 0.1, 0.5, 60, 0, "CASTLE_BUILD_LIBRARY_FOR_SPIRITUAL"},
        {"trade with the market built", 0x2000, 0.1, 0.5, 60, 0, "CASTLE_INCREASE_TRADE"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      k.m_dLocalTax = c.dTax;
      k.m_dTaxContentment = c.dEconomy;
      k.m_nPublicOrder = c.nOrder;
      k.m_resource.m_nGold = c.nGold;
      // The key is registered before the call, since an unknown key would be answered with -1.
      const int32_t nExpected = C(c.pszAnswer);
      EXPECT_EQ(Name(m_person->GetAdvisorAnswerText(c.dwTopic, 0x4)), Name(nExpected));
    }
    // A woman in the post, then an able one: her replacement, then more trade.
    k.m_dTaxContentment = 0.5;
    pMinister->m_bMale = false;
    const int32_t nFemale = C("CASTLE_ASK_REPLACE_PM_FEMALE"), nTrade = C("CASTLE_INCREASE_TRADE");
    const int32_t nSave = C("CASTLE_REDUCE_EXPENSE"), nMarket = C("CASTLE_BUILD_MARKET");
    const int32_t nGeneric = T("LOCALTEXT_STD_TALK_A_GENERIC");
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x80, 0x4), nFemale);
    pMinister->m_nPoliticalSkill = 95;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x80, 0x4), nTrade);
    // With the market's slot free its gold decides between building and saving.
    k.m_aLegacyBuilding[3].nKind = 0;
    EXPECT_EQ(Name(m_person->GetAdvisorAnswerText(0x80, 0x4)), Name(nSave));
    EXPECT_EQ(Name(m_person->GetAdvisorAnswerText(0x2000, 0x4)), Name(nMarket));
    // Without a base castle the adviser speaks generally.
    m_person->m_nBaseCastleID = -1;
    EXPECT_EQ(m_person->GetAdvisorAnswerText(0x10, 0x4), nGeneric);
    // The next variant needs the castle again; the minister is put back into his post at the top
    // of the loop.
    m_person->m_nBaseCastleID = k.m_nID;
    m_nation->m_apKeyPosts[NATION_POST_PRIME_MINISTER] = nullptr;
  }
}

}  // namespace
