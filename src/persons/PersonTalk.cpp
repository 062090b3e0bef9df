// What a person says when the player talks to him: his own line (a question about the nation's
// or his castle's troubles, small talk), his advice as an adviser, and his complaints. Every line
// is a text index of the localised texts.
#include <cstdio>
#include <initializer_list>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"

namespace {

// The text index of a key, -1 when no text block has it (the manager warns); a dialog given -1
// shows nothing rather than the first block.
int32_t TalkText(const char* pszKey) {
  if (!g_pLocalTextManager || !pszKey) return -1;
  const CStrToIntMap* pMap = g_pLocalTextManager->m_pTextDefsMap;
  int32_t nIndex = -1;
  // nIndex is read only after Lookup reports a hit. A miss is repeated through FindByTag purely so
  // that the manager logs it; the value it returns is dropped and the caller gets -1.
  if (!pMap || !pMap->Lookup(pszKey, nIndex)) {
    (void)g_pLocalTextManager->FindByTag(pszKey);  // the manager's warning
    return -1;
  }
  return nIndex;
}

// __FILE__ and __LINE__ expand here, so all draws in these texts pass the same place to the random
// stream, whichever function asked for the number.
int32_t TalkDraw(int nLo, int nHi) { return RandomInt(nLo, nHi, 0, __FILE__, __LINE__); }

// One topic bit and the key that goes with it. Where a table is scanned with &, the order of its
// rows is the priority, so moving a row changes which line wins when several bits are set.
struct TalkSBitKey {
  uint32_t dwBit;
  const char* pszKey;
};

// The person's question about each national problem, in the order national topics are tried.
constexpr TalkSBitKey kTalkNationalQuestions[] = {
    {0x800, "LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER"},
    {0x1000, "LOCALTEXT_CMN_TALK_Q_MANY_RIOTS"},
    {0x2000, "LOCALTEXT_CMN_TALK_Q_ARMY_LOW_SUPPLY"},
    {0x4000, "LOCALTEXT_CMN_TALK_Q_PERSONNEL_POOR_LOYALTY"},
    {0x8000, "LOCALTEXT_CMN_TALK_Q_INCOME_TOO_LOW"},
    {0x10000, "LOCALTEXT_CMN_TALK_Q_LOCAL_ARMY_WEAK"},
    {0x20000, "LOCALTEXT_CMN_TALK_Q_CENTRAL_ARMY_WEAK"},
    {0x40000, "LOCALTEXT_CMN_TALK_Q_PARTY_TOO_POWERFUL"},
    {0x80000, "LOCALTEXT_CMN_TALK_Q_PARTY_HAS_CONFLICT"},
    {0x100000, "LOCALTEXT_CMN_TALK_Q_PEOPLE_UNHAPPY"},
    {0x200000, "LOCALTEXT_CMN_TALK_Q_RULER_LOW_POPULARITY"},
    {0x400000, "LOCALTEXT_CMN_TALK_Q_RULER_SURROUNDED_BY_TRAITOR"},
    {0x800000, "LOCALTEXT_CMN_TALK_Q_RULER_NO_SUCCESSOR"},
};

// Castle topics reuse the numbers of the national ones: 0x800 is the capital in danger above but
// spiritual need here. A topic word therefore means nothing without its mode, 0x2 or 0x1 for
// national and 0x4 for castle.
constexpr TalkSBitKey kTalkCastleQuestions[] = {
    {0x10, "LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_SUPPLY_TOO_LOW"},
    {0x20, "LOCALTEXT_CMN_TALK_Q_CASTLE_ARMY_RESERVE_TOO_LOW"},
    {0x40, "LOCALTEXT_CMN_TALK_Q_CASTLE_PERSONNEL_POOR_LOYALTY"},
    {0x80, "LOCALTEXT_CMN_TALK_Q_CASTLE_INCOME_TOO_LOW"},
    {0x100, "LOCALTEXT_CMN_TALK_Q_CASTLE_NEED_TO_PAY_SALARY"},
    {0x200, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_FOOD"},
    {0x400, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_ENTERTAINMENT"},
    {0x800, "LOCALTEXT_CMN_TALK_Q_CASTLE_PEOPLE_NEED_SPIRITUAL"},
    {0x1000, "LOCALTEXT_CMN_TALK_Q_CASTLE_CULTURE_TOO_LOW"},
    {0x2000, "LOCALTEXT_CMN_TALK_Q_CASTLE_TRADE_TOO_LOW"},
};

// The match is by equality, so the argument must be a single bit. 0x800 finds its row, while
// 0x1800 finds none and gives nullptr, which TalkText turns into -1. Callers pass what TalkFirstOf
// picked.
const char* TalkNationalQuestionKey(uint32_t dwBit) {
  for (const TalkSBitKey& k : kTalkNationalQuestions)
    if (k.dwBit == dwBit) return k.pszKey;
  return nullptr;
}

// The first bit of the order that the word holds, 0 when none.
uint32_t TalkFirstOf(uint32_t dwWord, std::initializer_list<uint32_t> order) {
  // The place in the list decides, not the size of the bit: the word 0x280 gives 0x200 with the
  // order {0x200, 0x80} and 0x80 with the order {0x80, 0x200}.
  for (uint32_t b : order)
    if (dwWord & b) return b;
  return 0;
}

// Each bit here needs a row in kTalkNationalQuestions, because a bit picked through this order is
// turned into a key there. A bit added to one belongs in the other too.
constexpr std::initializer_list<uint32_t> kTalkNationalOrder = {
    0x800, 0x1000, 0x2000, 0x4000, 0x8000, 0x10000, 0x20000,
    0x40000, 0x80000, 0x100000, 0x200000, 0x400000, 0x800000};

// These variants answer from numbered pages and situation texts; in any other variant the adviser
// gives national or castle counsel instead.
bool TalkIsPageVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

// Without an options object nothing counts as shown, so the page lists then offer their first text
// each time.
bool TalkIsShown(int32_t nIndex) { return g_pOptions && g_pOptions->HasGivenAdvice(nIndex); }

// The string is returned by value. Callers take c_str() inside the call to TalkText, where the
// temporary still lives; keeping that pointer for a later statement would leave it dangling.
std::string TalkStdAnswerKey(const char* pszRest) {
  return std::string("LOCALTEXT_STD_TALK_A_") + pszRest;
}

}  // namespace

// Picks the one complaint to raise from a word that may hold several. The order is mostly
// ascending, with 0x20 moved behind 0x100000 and 0x10000000 moved ahead of it: 0x100020 gives
// 0x100, 0x20 with 0x100000 gives 0x100000, and 0x10000020 gives 0x10000000. Bits above 0x10000000
// are not looked at and give 0.
uint32_t CPerson::PickComplaintBit(uint32_t dwBits) {
  for (uint32_t b : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x40u, 0x80u})
    if (dwBits & b) return b;
  for (uint32_t b = 0x100; b <= 0x100000; b <<= 1)
    if (dwBits & b) return b;
  for (uint32_t b : {0x10000000u, 0x20u, 0x200000u, 0x400000u, 0x800000u, 0x1000000u, 0x2000000u,
                     0x4000000u, 0x8000000u})
    if (dwBits & b) return b;
  return 0;
}

// Three complaints have a line of their own, tested as 0x200000, 0x800, 0x10000000, which is not
// the order of PickComplaintBit. With a specific line only its bit is marked as told: 0x200800
// voices and records 0x200000 and leaves 0x800 for another time. The general line records the
// whole word.
int32_t CPerson::GetComplaintText(uint32_t dwBits) {
  const bool bIrda = GAME_IsIrda();
  uint32_t dwTold = dwBits;
  const char* pszKey = nullptr;
  if (dwBits & 0x200000) {
    dwTold = 0x200000;
    pszKey = bIrda ? "LOCALTEXT_Irda_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN"
                   : "LOCALTEXT_STD_EVENTS_GENERAL_INFO_EVIL_FACTOR_COMPLAIN";
  } else if (dwBits & 0x800) {
    dwTold = 0x800;
    pszKey = bIrda ? "LOCALTEXT_Irda_CMN_TALK_C_NOT_ENOUGH_REWARD"
                   : "LOCALTEXT_STD_TALK_C_NOT_ENOUGH_REWARD";
  } else if (dwBits & 0x10000000) {
    dwTold = 0x10000000;
    pszKey = bIrda ? "LOCALTEXT_CMN_TALK_C_WEAK_RULER" : "LOCALTEXT_STD_TALK_C_WEAK_RULER";
  } else {
    pszKey = bIrda ? "LOCALTEXT_Irda_CMN_TALK_C_GENETIC_COMPLAIN"
                   : "LOCALTEXT_STD_TALK_C_GENERIC_COMPLAIN";
  }
  // The bits are recorded before the text is looked up, so the complaint counts as told even if
  // its key has no text and the caller gets -1.
  m_memory.AddToldEventBits(dwTold);
  return TalkText(pszKey);
}

int32_t CPerson::GetStrategyText(int32_t nTopic) {
  static const char* const kKeys[] = {
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_HQ",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_NUMBERS",
      "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_SELF_GOVERNING",
      "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_STRONG_IMPERIAL_ARMY",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_CHAIN_OF_COMMAND",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_MORALE",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_LAND",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_TRICKY",
      "LOCALTEXT_CMN_TALK_STRATEGY_BTTL_DIVISION_TYPES",
      "LOCALTEXT_CMN_TALK_STRATEGY_DIPLOMACY",
      "LOCALTEXT_CMN_TALK_STRATEGY_ASSASSIN",
      "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_REDUCE_TAXES",
      "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_HOST_FESTIVAL",
      "LOCALTEXT_CMN_TALK_STRATEGY_RIOTING_USE_ARMY",
  };
  // Topics count from 1 and the table from 0, so topic 1 reads kKeys[0] and topic 14 the last key.
  // The bound 14 is the table's length and must grow with it; any other number gets the
  // back-to-work line.
  if (nTopic >= 1 && nTopic <= 14) return TalkText(kKeys[nTopic - 1]);
  return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL__BACK_TO_WORK");
}

// Narrows a word of candidate topics to one bit for national (0x2) or castle (0x4) talk. When no
// listed bit is set, or the mode is neither, the word comes back unchanged, so the result can be 0
// or hold several bits.
uint32_t CPerson::PickTalkTopic(uint32_t dwCandidates, uint32_t dwMode) const {
  if (dwMode & 0x2) {
    const uint32_t b = TalkFirstOf(dwCandidates, kTalkNationalOrder);
    return b ? b : dwCandidates;
  }
  if (dwMode & 0x4) {
    const CCastle* pBase = m_pCampaignData ? GetBaseCastle() : nullptr;
    const uint32_t f = pBase ? pBase->m_dwFlags : 0;
    uint32_t b = 0;
    // The base castle's flags choose the order, tested as 0x1, 0x4, 0x2, so a castle with both 0x1
    // and 0x4 uses the first. Candidates 0x210 give 0x10 under flag 0x1 but 0x200 under 0x4.
    // 0x1000 and 0x2000 are in none of the orders: they come back only through the unchanged word,
    // 0x3000 as 0x3000.
    if (f & 0x1)
      b = TalkFirstOf(dwCandidates, {0x100, 0x10, 0x20, 0x200, 0x80, 0x400, 0x800});
    else if (f & 0x4)
      b = TalkFirstOf(dwCandidates, {0x100, 0x200, 0x400, 0x800, 0x80, 0x10, 0x20});
    else if (f & 0x2)
      b = TalkFirstOf(dwCandidates, {0x100, 0x80, 0x200, 0x400, 0x800, 0x10, 0x20});
    else
      b = TalkFirstOf(dwCandidates, {0x100, 0x200, 0x10, 0x80, 0x400, 0x20, 0x800});
    return b ? b : dwCandidates;
  }
  return dwCandidates;
}

namespace {

// The person is the spouse of his nation's ruler (a person without nation is nobody's spouse).
bool TalkIsRulersSpouse(const CPerson& p) {
  const CNation* pNation = p.m_pCampaignData ? p.GetNation() : nullptr;
  if (!pNation) return false;
  const int32_t nRuler = pNation->GetRulerID(false);
  // An unmarried person carries the spouse id -1. Without the test for a positive ruler id, a
  // nation whose ruler id came back as -1 would match every unmarried person.
  return nRuler > 0 && p.m_nSpouseID == nRuler;
}

int32_t TalkSmallTalk(const CPerson& p) {
  // Draws 1 to 11 have a case of their own; 12 lands in the default, which speaks of the ruler's
  // private life.
  switch (TalkDraw(1, 12)) {
    case 1: return TalkText("");
    case 2: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_AT_YOUR_SERVICE");
    case 3: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_BORING");
    case 4: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
    case 5: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_YES");
    case 6: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_HOST_FESTIVAL");
    case 7: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_FROWN");
    case 8: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_POWERFUL");
    case 9: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_NOTHING_NEW");
    case 10:
      switch (p.m_nCulture) {
        case 1: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_VARO");
        case 2: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_CARTHAGE");
        case 3: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_PERSIA");
        case 4: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_EGYPT");
        case 5: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_INDIA");
        case 6:
        case 9: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_CHINA");
        case 7: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_MONGOLIA");
        case 8: return TalkText("LOCALTEXT_CMN_TALK_GENERAL_GAUL");
        default: return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
      }
    case 11: {
      const CCastle* pBase = p.m_pCampaignData ? p.GetBaseCastle() : nullptr;
      // A person without a base castle counts as philosophy 0 and takes the default line.
      switch (pBase ? pBase->m_nPhilosophy : 0) {
        case 1: return TalkText("LOCALTEXT_CMN_TALK_PHILOSOPHY_AGRAGARIANISM");
        case 2: return TalkText("LOCALTEXT_CMN_TALK_PHILOSOPHY_CHRISTIAN");
        default: return TalkText("LOCALTEXT_CMN_TALK_PHILOSOPHY_SHINTOISM");
      }
    }
    default: {
      const CNation* pNation = p.m_pCampaignData ? p.GetNation() : nullptr;
      const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
      if (!pRuler) return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
      // Tested before the age, so the line for an old ruler is heard only when he is married. The
      // age must exceed 60: born in 139, he qualifies in the year 200 (61) but not in 199 (60).
      if (pRuler->m_nSpouseID <= 0)
        return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_HAVING_FUN_BEING_SINGLE");
      if (pRuler->GetCurrentYear() - pRuler->m_nBirthYear > 60)
        return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_WATCH_THE_WEATHER");
      return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
    }
  }
}

}  // namespace

// The speaker is judged before the topic: children up to 14 and the ruler's spouse have their own
// lines whatever the mode says. After them the mode bits are tried as 0x2, 0x4, 0x1, 0x200, and
// the first one set decides.
int32_t CPerson::GetTalkQuestionText(uint32_t dwTopic, uint32_t dwMode) const {
  // Age is a plain difference of years. A negative one, from a birth year still to come, matches
  // none of the child ranges and is treated like an adult's.
  const int32_t nAge = GetCurrentYear() - m_nBirthYear;
  if (nAge >= 0 && nAge <= 3) return TalkText("LOCALTEXT_CMN_TALK_BABY_INFANT");
  if (nAge >= 4 && nAge <= 12) return TalkText("LOCALTEXT_CMN_TALK_BABY_NON_TEEN");
  if (nAge >= 13 && nAge <= 14) return TalkText("LOCALTEXT_CMN_TALK_BABY_TEEN");
  if (TalkIsRulersSpouse(*this)) {
    char szKey[64];
    std::snprintf(szKey, sizeof(szKey), "LOCALTEXT_CMN_TALK_SPOUSE_%d", TalkDraw(1, 5));
    return TalkText(szKey);
  }
  if (dwMode & 0x2) {
    // Within national talk a second mode bit limits the person to one field. The topic word 0x9000
    // gives 0x1000 in mode 0x82, 0x8000 in mode 0x42, and 0x1000 in plain mode 0x2, where all
    // fields are tried in turn. 0x40000 and 0x80000 are in none of these lists; mode 0x1 does ask
    // about them.
    uint32_t b = 0;
    if (dwMode & 0x80)
      b = TalkFirstOf(dwTopic, {0x800, 0x1000, 0x2000, 0x20000, 0x10000});
    else if (dwMode & 0x40)
      b = TalkFirstOf(dwTopic, {0x8000});
    else if (dwMode & 0x20)
      b = TalkFirstOf(dwTopic, {0x100000, 0x200000});
    else if (dwMode & 0x800)
      b = TalkFirstOf(dwTopic, {0x400000, 0x800000, 0x4000});
    else if (dwMode & 0x200)
      return TalkSmallTalk(*this);
    else
      b = TalkFirstOf(dwTopic, {0x800, 0x1000, 0x2000, 0x20000, 0x10000, 0x8000, 0x100000, 0x200000,
                            0x400000, 0x800000, 0x4000});
    return b ? TalkText(TalkNationalQuestionKey(b)) : 0;
  }
  if (dwMode & 0x4) {
    // Here the table's own order decides, lowest bit first, whatever the castle's flags. To have
    // the priority of PickTalkTopic respected, the caller passes the bit it picked.
    for (const TalkSBitKey& k : kTalkCastleQuestions)
      if (dwTopic & k.dwBit) return TalkText(k.pszKey);
    return TalkText("LOCALTEXT_CMN_TALK_A_GENETIC");
  }
  if (dwMode & 0x1) {
    const uint32_t b = TalkFirstOf(dwTopic, kTalkNationalOrder);
    return TalkText(b ? TalkNationalQuestionKey(b) : "LOCALTEXT_CMN_TALK_A_GENETIC");
  }
  if (dwMode & 0x200) return TalkSmallTalk(*this);
  return TalkText("LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY");
}

namespace {

// An adviser with nothing particular to say speaks of the next queued strategy topic.
int32_t TalkFallback(const CPerson& p) {
  // PopFront takes the topic off the campaign's queue, so advisers share it and a topic spoken by
  // one is gone for the next. The person is const, yet this call changes the campaign; calling it
  // just to look at the text would lose a topic.
  if (p.m_pCampaignData && p.m_pCampaignData->m_listStrategyTopics.GetCount() > 0)
    return CPerson::GetStrategyText(p.m_pCampaignData->m_listStrategyTopics.PopFront());
  return TalkText("LOCALTEXT_STD_TALK_A_GENERIC");
}

// A situation answer this person has not given and the player has not been shown: it is given
// now and remembered (true); false to go on.
bool TalkOncePerPerson(CPerson& p, const char* pszRest, int32_t& nOut) {
  const int32_t n = TalkText(TalkStdAnswerKey(pszRest).c_str());
  // Two records are checked but only the person's memory is written. The same answer can therefore
  // still come from another adviser, unlike the page texts, which are marked for the player as a
  // whole.
  if (TalkIsShown(n) || p.m_memory.m_listSpokenTextIDs.Contains(n)) return false;
  p.m_memory.m_listSpokenTextIDs.AddTail(n);
  nOut = n;
  return true;
}

// The first page text the player has not been shown, now marked shown; false when all were.
bool TalkFirstUnshown(std::initializer_list<const char*> keys, int32_t& nOut) {
  for (const char* pszRest : keys) {
    const int32_t n = TalkText(TalkStdAnswerKey(pszRest).c_str());
    if (TalkIsShown(n)) continue;
    // The mark is set as the text is handed out, so the caller must really show it; a result
    // thrown away is a page the player misses.
    if (g_pOptions) g_pOptions->AddGivenAdvice(n);
    nOut = n;
    return true;
  }
  return false;
}

// Ends a list whose pages have all been shown. With bClear the record of given advice is emptied
// first, so the general line is free again and the list restarts on the next call. Without it, a
// general line already marked as shown gives way to a queued strategy topic.
int32_t TalkEndRule(const CPerson& p, bool bClear) {
  if (bClear && g_pOptions) g_pOptions->ClearGivenAdvice();
  const int32_t n = TalkText("LOCALTEXT_STD_TALK_A_GENERIC");
  return TalkIsShown(n) ? TalkFallback(p) : n;
}

int32_t TalkPageList(const CPerson& p, std::initializer_list<const char*> keys, bool bClear = false) {
  int32_t n = 0;
  return TalkFirstUnshown(keys, n) ? n : TalkEndRule(p, bClear);
}

// Tries the answers from most to least pressing: four urgent national problems, then a general tip
// in about half the calls, then advice on a stronger enemy, and last the fallback. An answer
// already given does not stop the search, so asking again moves down the list.
int32_t TalkSituationAnswer(CPerson& p, uint32_t dwTopic) {
  int32_t n = 0;
  static const TalkSBitKey kFirst[] = {
      {0x800, "NATION_SITUATION_CAPITAL_IN_DANGER"},
      {0x2000, "NATION_SITUATION_ARMY_SUPPLY_TOO_LOW"},
      {0x200000, "NATION_SITUATION_RULER_LOW_POPULARITY"},
      {0x4000, "NATION_SITUATION_PERSONNEL_POOR_LOYALTY"},
  };
  for (const TalkSBitKey& k : kFirst)
    if ((dwTopic & k.dwBit) && TalkOncePerPerson(p, k.pszKey, n)) return n;
  if (TalkDraw(1, 100) > 50) {
    const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
    for (int i = 1; i <= 13; ++i) {
      // The tip is skipped before it is looked up, so in this variant it is neither shown nor
      // marked as given. The others are numbered with two digits, 3 becoming TIPS_03.
      if (bBrask && i == 4) continue;
      char szRest[48];
      std::snprintf(szRest, sizeof(szRest), "NATION_SITUATION_TIPS_%02d", i);
      if (TalkFirstUnshown({szRest}, n)) return n;
    }
  }
  // Alliance and marriage advice needs 0x8 or 0x10 in the topic word. Everything below relies on
  // this test having passed.
  if (!(dwTopic & (0x8 | 0x10))) return TalkFallback(p);
  // This branch always returns, so with 0x2000000 set the marriage advice below is not reached.
  // Several alliance bits may be set at once; the first answer not yet given wins, then the more
  // general one, then the fallback.
  if (dwTopic & 0x2000000) {
    static const TalkSBitKey kAllies[] = {
        {0x4000000, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ONLY_POTENTIAL_ALLIES"},
        {0x20000000, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_POTENTIAL_COMMON_ENEMY"},
        {0x10000000, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_ALLIES_ALLIED_WITH_ENEMY"},
    };
    for (const TalkSBitKey& k : kAllies)
      if ((dwTopic & k.dwBit) && TalkOncePerPerson(p, k.pszKey, n)) return n;
    if (TalkOncePerPerson(p, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ALLIES", n)) return n;
    return TalkFallback(p);
  }
  // 0x10 alone is enough for the marriage advice, while 0x8 needs 0x8000000 beside it: 0x8000008
  // tries marriage first, and a bare 0x8 goes straight to the potential allies.
  if ((dwTopic & (0x10 | 0x8000000)) &&
      TalkOncePerPerson(p, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_MARRIAGE_CANDIDATE", n))
    return n;
  if (TalkOncePerPerson(p, "NATION_SITUATION_MUCH_WEAKER_THAN_ENEMY_AND_HAVE_ONLY_POTENTIAL_ALLIES",
                    n))
    return n;
  return TalkFallback(p);
}

// One mode bit selects the subject. They are tested from the situation bit 0x20000000 and then
// from 0x2000 upward, so the first match wins if two are set. The order of the keys in a list is
// the order in which the player sees them.
int32_t TalkPageAnswer(CPerson& p, uint32_t dwTopic, uint32_t dwMode) {
  if (dwMode & 0x20000000) return TalkSituationAnswer(p, dwTopic);
  const EGameVariant v = GAME_GetVariant();
  // The one list that clears the record when it runs out. Once its eleven pages are shown, the
  // next request gives the general line and the one after that starts again with the first page.
  // The record is shared, so pages of the other subjects may come round again too.
  if (dwMode & 0x2000)
    return TalkPageList(p,
                    {"DIPLOMACY_MESSENGER_DELAY_ARMY", "DIPLOMACY_MESSENGER_BURN_SUPPLIES",
                     "DIPLOMACY_MESSENGER_KILL_MARSHALL", "DIPLOMACY_FRIENDLINESS_OTHER",
                     "DIPLOMACY_FRIENDLINESS_HOSTILE_RELATIONS", "DIPLOMACY_TREATY_A_ALLY_B",
                     "DIPLOMACY_TREATY_A_WAR_B", "DIPLOMACY_TREATY_JOINT_ATTACK",
                     "DIPLOMACY_TREATY_DECLARE_WAR", "DIPLOMACY_TREATY_BREAKING_ALLIANCE",
                     "DIPLOMACY_FRIENDLINESS_YOU_KILL_PEOPLE"},
                    true);
  if (dwMode & 0x4000)
    return TalkPageList(p, {"MARRIAGE_INCRASE_FRIENDSHIP", "DIPLOMACY_TREATY_MAKING_ALLIANCE",
                        "MARRIAGE_INCRASE_ABILITY", "MARRIAGE_DIVORCE"});
  if (dwMode & 0x8000)
    return TalkPageList(p, {"TRANSFER_TRAVELLING_TIME", "TRANSFER_LEADERSHIP",
                        "TRANSFER_FRONTLINE_CITIES"});
  if (dwMode & 0x10000)
    return TalkPageList(p, {"GOVERNOR_GOVERNING_SKILL", "GOVERNOR_DEMOTE", "GOVERNOR_REBEL",
                        "GOVERNOR_REBEL2", "GOVERNOR_REBEL3", "GOVERNOR_MOVING_CAPITAL"});
  if (dwMode & 0x20000)
    return v == EGameVariant::Brask ? TalkEndRule(p, false) : TalkPageList(p, {"TECH_TREE_INTRO"});
  if (dwMode & 0x40000)
    return v == EGameVariant::Pemra ? TalkPageList(p, {"ITEMS_OBTAIN", "ITEMS_RUMOURS"})
                                    : TalkPageList(p, {"ITEMS_OBTAIN"});
  if (dwMode & 0x80000)
    return TalkPageList(p, {"INFO_ENEMY_GENERAL_SKILL", "INFO_ENEMY_GOVERNOR_LOYALTY"});
  return TalkFallback(p);
}

// The same ending under this prefix and under that of TalkStdAnswerKey names two different texts,
// so the two helpers cannot be swapped.
int32_t TalkCounselText(const char* pszRest) {
  return TalkText((std::string("LOCALTEXT_CMN_TALK_A_") + pszRest).c_str());
}

// National counsel. The nation record keeps no national tax, so its tax level counts as 0.
int32_t TalkNationalCounsel(CPerson& p, CNation& nation, uint32_t dwTopic, uint32_t dwMode) {
  const int32_t I = p.m_nIntelligence, C = p.m_nCharisma, N = p.m_nIntegrity;
  const int32_t M = p.m_nAmbition, T = p.m_nTraitA;
  const double R = 0.0;
  const int32_t nGeneric = TalkText("LOCALTEXT_CMN_TALK_A_GENETIC");
  // An adviser with intelligence 30 or less does not answer here; the search goes on to the other
  // topic bits, and to the general line if none is set.
  if ((dwTopic & 0x800) && I > 30) return TalkCounselText("CALL_LOCAL_ARMIES_TO_HELP_CAPITAL");
  if (dwTopic & 0x1000) return TalkCounselText("SEND_ARMIES_TO_STOP_REVOLTING");
  if (dwTopic & 0x2000) return TalkCounselText("INCREASE_ARMY_SUPPLIES");
  if (dwTopic & 0x4000) {
    // Both values must be under 50 for the harsh advice. Charisma 40 with intelligence 40 gives
    // execution; charisma 60 with integrity 40 gives the gift; with integrity 50 or more it is the
    // personnel's demands.
    if (C < 50 && I < 50) return TalkCounselText("EXECUTE_UNLOYAL_PERSONS");
    if (N < 50) return TalkCounselText("GIVE_GIFT_FOR_TEMP_LOYALTY");
    return TalkCounselText("TRY_TO_SATISFY_PERSONNEL_DEMANDS");
  }
  if (dwTopic & 0x8000) {
    if (I < 30) return TalkCounselText("INCREASE_BUDGET_IN_MARKET");
    if (C > 50 && R > 0.05) return TalkCounselText("REDUCE_NATIONAL_TAX");
    return TalkCounselText("LEAVE_GOLD_FOR_PEOPLE_TO_INVEST");
  }
  if (dwTopic & 0x10000) {
    if (I < 50 && R > 0.05) return TalkCounselText("REDUCE_NATIONAL_TAX");
    return TalkCounselText("ASK_CASTLES_TO_BUILD_MORE_ARMY");
  }
  if (dwTopic & 0x20000) {
    const CCastle* pCapital = nation.GetCapital();
    // The capital is checked for null before it is asked. New imperial armies are advised only if
    // it can raise one and the nation's total strength is below 2500; at 2500 or more the advice
    // is to raise the tax.
    if (pCapital &&
        pCapital->CanRaiseArmy(pCapital->m_dwAIDesiredArmyComposition, p.GetAggressionFactor(),
                               700) &&
        nation.m_listWorldArmies.GetTotalStrength(true, true) < 2500)
      return TalkCounselText("BUILD_MORE_IMPERIAL_ARMIES");
    return TalkCounselText("RAISE_NATIONAL_TAX");
  }
  if (dwTopic & (0x40000 | 0x80000)) return nGeneric;
  if (dwTopic & 0x100000) {
    if (M < 50) return TalkCounselText("MAKE_MORE_ARENA");
    if (T > 50) return TalkCounselText("CHANGE_TO_A_HAPPIER_PHILOSOPHY");
    return TalkCounselText("ASK_CASTLES_TO_BUILD_MORE_ARMY");
  }
  if (dwTopic & 0x200000) {
    if (nation.m_setAtWar.GetCount() > 0) return TalkCounselText("ASK_RULE_TO_LEAD_AN_ARMY");
    if (N >= 50) return nGeneric;
    CPersonList popular;
    nation.CollectMostPopular(popular, 5, 3, true, true);
    // The list is sorted so that its front is the most loyal of the popular persons. If even he is
    // less loyal than the adviser, or equally so, the adviser speaks against him: with an adviser
    // at 60, a front at 60 is named and one at 70 is not. An empty list gives the general line.
    popular.SortByLoyaltyDescending();
    const CPerson* pTop = popular.PopFront();
    if (!pTop || pTop->m_nLoyalty > p.m_nLoyalty) return nGeneric;
    return TalkCounselText(pTop->m_bMale ? "KILL_THE_POPULAR_GUY" : "KILL_THE_POPULAR_FEMALE");
  }
  if (dwTopic & 0x400000) return TalkCounselText("EXECUTE_UNLOYAL_PALACE_PERSONNEL");
  // Reached when no topic bit above gave an answer, as with 0x800000 alone. Only the modes of a
  // single field (0x80, 0x40, 0x20) then use up a queued strategy topic.
  if ((dwMode & (0x80 | 0x40 | 0x20)) && p.m_pCampaignData &&
      p.m_pCampaignData->m_listStrategyTopics.GetCount() > 0)
    return CPerson::GetStrategyText(p.m_pCampaignData->m_listStrategyTopics.PopFront());
  return nGeneric;
}

// How well the government serves in one field, 0..1. No record keeps a rating per field, so
// the ruler's political skill stands for all of them.
double TalkGovernmentRating(const CNation& nation) {
  const CPerson* pRuler = nation.GetRuler(false);
  // A skill of 45 rates 0.45. A nation without a ruler rates 0, which callers treat as badly
  // governed, since they test for less than 0.5.
  return pRuler ? pRuler->m_nPoliticalSkill / 100.0 : 0.0;
}

// A minister who serves worse than the adviser would: his replacement is advised (the key with
// "_FEMALE" for a woman); false to go on.
bool TalkReplaceMinister(const CPerson& p, const CPerson* pMinister, const char* pszRest, int32_t& nOut) {
  // The minister must be under 90 and strictly below the adviser: 75 against an adviser's 80 is
  // replaced, 80 against 80 is not. An adviser who holds the post himself thus never advises his
  // own replacement.
  if (!pMinister || pMinister->m_nPoliticalSkill >= 90 || pMinister->m_nPoliticalSkill >= p.m_nPoliticalSkill)
    return false;
  nOut = TalkCounselText((std::string(pszRest) + (pMinister->m_bMale ? "" : "_FEMALE")).c_str());
  return true;
}

// Counsel about the adviser's base castle, by the first topic bit that has an answer.
int32_t TalkCastleCounsel(CPerson& p, CNation& nation, CCastle& k, uint32_t dwTopic, uint32_t dwMode) {
  // Topic 0 means the caller left the choice open: the castle reports its problems and
  // PickTalkTopic sets the priority. A word given by the caller is used as it is, and the tests
  // below then decide by their own order.
  if (dwTopic == 0) dwTopic = p.PickTalkTopic(k.GetProblemFlags(&p, 0), dwMode);
  const double dTax = k.m_dLocalTax, R = 0.0, E = k.m_dTaxContentment;
  const int32_t O = k.m_nPublicOrder, G = k.m_resource.m_nGold, C = p.m_nCharisma;
  // No religion makes more or less than it should: the production factor is 1.
  const double F = 1.0;
  const auto below = [&](int nType) {
    // A second value of 0 is ruled out first because it is the divisor. The cast keeps the
    // fraction: 85 of 100 is 0.85 and counts as below, 90 of 100 does not.
    const int nSecond = k.GetFacilitySecondValue(nType);
    return nSecond != 0 && static_cast<double>(k.GetFacilityValue(nType)) / nSecond < 0.9;
  };
  const double dRating = TalkGovernmentRating(nation);
  int32_t n = 0;
  if (dwTopic & 0x200) {
    if (dTax > 0.15 && R < dTax) return TalkCounselText("CASTLE_REDUCE_LOCAL_TAX");
    if (R > 0.15) return TalkCounselText("CASTLE_REDUCE_NATIONAL_TAX");
    if (!k.IsRevoltLikely()) return TalkCounselText("CASTLE_INCREASE_SECURITY_ARMY");
    if (k.IsLegacyBuildingFree(6)) return TalkCounselText("CASTLE_BUILD_LIBRARY_FOR_PRODUCTION");
    if (F < 1.25) return TalkCounselText("CASTLE_CHANGE_PHILOSOPHY_FOR_PRODUCTION");
  }
  if (dwTopic & 0x10) return TalkCounselText("CASTLE_INCREASE_SUPPLY");
  if (dwTopic & 0x20) return TalkCounselText("CASTLE_INCREASE_RESERVE");
  if (dwTopic & 0x100) return TalkCounselText(E > 0.9 ? "CASTLE_INCREASE_LOCAL_TAX" : "CASTLE_ASK_AID_FROM_CAPITAL");
  if (dwTopic & 0x80) {
    // Both must hold: contentment 0.95 with public order 50 is not enough, and the search goes on
    // to the market.
    if (E > 0.9 && O > 50) return TalkCounselText("CASTLE_INCREASE_LOCAL_TAX");
    if (k.IsLegacyBuildingFree(3))
      return TalkCounselText(G > k.GetFacilityAdviceValue(3) ? "CASTLE_BUILD_MARKET" : "CASTLE_REDUCE_EXPENSE");
    if (dRating < 0.5) {
      // The prime minister is considered before the minister of the field. || stops at the first
      // success, so n holds the key of the one to be replaced.
      if (TalkReplaceMinister(p, nation.GetPrimeMinister(false), "CASTLE_ASK_REPLACE_PM", n) ||
          TalkReplaceMinister(p, nation.GetEconomicMinister(false), "CASTLE_ASK_REPLACE_EM", n))
        return n;
      return TalkCounselText("CASTLE_INCREASE_TRADE");
    }
    return TalkCounselText(below(3) ? "CASTLE_INCREASE_MARKET_BUDGET" : "CASTLE_INCREASE_TRADE");
  }
  // This block may end without an answer, for instance with a well-funded arena, charisma 50, flag
  // 0x4 clear and public order 50. Control then runs on to the later topic bits, so the order of
  // the blocks matters.
  if (dwTopic & 0x400) {
    if (k.IsLegacyBuildingFree(5)) return TalkCounselText("CASTLE_BUILD_ARENA");
    if (below(5)) return TalkCounselText("CASTLE_INCREASE_ARENA_BUDGET");
    if ((C > 50 || (k.m_dwFlags & 0x4)) && F < 1.25)
      return TalkCounselText(k.IsLegacyBuildingFree(6) ? "CASTLE_BUILD_LIBRARY_FOR_SPIRITUAL"
                                                       : "CASTLE_CHANGE_PHILOSOPHY_FOR_SPIRITUAL");
    if (O < 50) return TalkCounselText("CASTLE_INCREASE_SECURITY_ARMY");
  }
  if (dwTopic & 0x800) {
    if (k.IsLegacyBuildingFree(6)) return TalkCounselText("CASTLE_BUILD_LIBRARY_FOR_SPIRITUAL");
    if (F > 1.25 && below(6)) return TalkCounselText("CASTLE_INCREASE_LIBRARY_BUDGET");
    if (!(k.m_dwFlags & 0x1) && F < 1.25) return TalkCounselText("CASTLE_CHANGE_PHILOSOPHY_FOR_SPIRITUAL");
    if (O < 50) return TalkCounselText("CASTLE_INCREASE_SECURITY_ARMY");
  }
  if (dwTopic & 0x1000) {
    if (k.IsLegacyBuildingFree(6)) return TalkCounselText("CASTLE_BUILD_LIBRARY_FOR_CULTURE");
    if (below(6)) return TalkCounselText("CASTLE_INCREASE_LIBRARY_BUDGET");
    if (dRating < 0.5 && (TalkReplaceMinister(p, nation.GetPrimeMinister(false), "CASTLE_ASK_REPLACE_PM", n) ||
                          TalkReplaceMinister(p, nation.GetCultureMinister(false), "CASTLE_ASK_REPLACE_CM", n)))
      return n;
  }
  if (dwTopic & 0x2000) {
    if (k.IsLegacyBuildingFree(3)) return TalkCounselText("CASTLE_BUILD_MARKET");
    return TalkCounselText(below(3) ? "CASTLE_INCREASE_MARKET_BUDGET" : "CASTLE_INCREASE_TRADE");
  }
  // Also the answer to 0x40, poor loyalty in the castle, which has a question in
  // kTalkCastleQuestions but no counsel here.
  return TalkFallback(p);
}

}  // namespace

// The page variants are served first because their answers need no nation. For the others, a
// person without a nation, a child or the ruler's spouse gives no advice and returns 0.
int32_t CPerson::GetAdvisorAnswerText(uint32_t dwTopic, uint32_t dwMode) {
  if (TalkIsPageVariant()) return TalkPageAnswer(*this, dwTopic, dwMode);
  CNation* pNation = m_pCampaignData ? GetNation() : nullptr;
  if (!pNation || IsChild(true) || TalkIsRulersSpouse(*this)) return 0;
  if (dwMode & 0x2) return TalkNationalCounsel(*this, *pNation, dwTopic, dwMode);
  // Castle counsel needs a base castle; an adviser without one drops to the fallback, as does any
  // mode with neither 0x2 nor 0x4.
  if (dwMode & 0x4)
    if (CCastle* pBase = GetBaseCastle()) return TalkCastleCounsel(*this, *pNation, *pBase, dwTopic, dwMode);
  return TalkFallback(*this);
}
