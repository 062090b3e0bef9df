// The story of the second map: the events a return to the map finds due, each once per
// sub-campaign, and the answers to the event questions (those of the stage ends among them).
#include <algorithm>
#include <functional>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/Wrld2Turn.h"
#include "campaignturn/Wrld2TurnHooks.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/Territory.h"

namespace {

// Passed as the cause of the +70 in Wrld2Ally; the matching -70 of a broken alliance goes out with
// the cause below it.
constexpr uint32_t kWrld2CauseAlliance = 0x400;
constexpr uint32_t kWrld2CauseBreak = 0x20000;

// A key without a text matches no question, whatever the id.
bool IsWrld2Question(int32_t nQuestionID, const char* pszKey) {
  // Questions are told apart only by the index of their text, so without a text manager none can
  // be recognised and an answer changes nothing.
  if (!g_pLocalTextManager) return false;
  const int nIndex = g_pLocalTextManager->FindByTag(pszKey);
  // The index is tested first because a negative result for an absent key would otherwise equal a
  // negative question id.
  return nIndex >= 0 && nQuestionID == nIndex;
}

// Peace when at war, a military treaty when not allied, and friendship raised by 70.
void Wrld2Ally(CNation& a, CNation& b) {
  // War is ended before the treaty is signed, so the two clans are never at war and signing at
  // once. The first two steps are skipped when already true, but the friendship rises on each
  // call: calling this twice for one pair adds 70 twice.
  if (a.IsAtWarWith(&b)) a.MakePeace(&b, 1, nullptr, 1.0, 0.0);
  if (!a.IsMilitaryAlly(&b)) a.SignMilitaryTreaty(&b, 15, 1.0, nullptr, 0.0, false);
  a.AdjustFriendship(&b, 70, kWrld2CauseAlliance);
}

// One event: its done bit (in word 1 or 2), whether it asks, its key word, its background and
// its condition.
struct SWrld2Event {
  // In the table below each question keeps its done bit in word 2 and each plain news item in word
  // 1. Word 1 also takes the bits that Answer sets, so a new news item needs a bit that neither
  // the table nor an answer uses there.
  bool bWord2;
  uint32_t dwBit;
  bool bQuestion;
  const char* pszKey;  // the whole text key
  int32_t nBackground;
  // Called only while the done bit is clear, at most once per check. It may draw a random number,
  // so calling it again could give another result.
  std::function<bool()> condition;
  // -1 means no request id; otherwise an index into kRequestKeys in CheckForEvents, where entry 0
  // is null.
  int32_t nRequestKeyIndex = -1;  // where the pop-up answers with a request id: a text's index
};

}  // namespace

// Goes once through a table of events and fires each one that is due, so a single call can send
// several pop-ups and questions to the hooks. The stage and the year are read once at the start,
// while the two event words are references: a bit set by one event is already visible to the
// conditions further down.
void CWrld2Turn::CheckForEvents() {
  LogMessage(25, "Entering CDDModeWrld2::CheckForEvents()\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  const CNation* p7 = FindNation(WRLD2_GOAL_NATION);
  // Looks the castle up anew each time. A missing castle or a missing clan 7 counts as not held,
  // so the conditions that need a castle simply stay false.
  auto Held = [&](int32_t nCastle) {
    const CCastle* p = FindCastle(nCastle);
    return p7 && p && p->GetNationID() == p7->m_nID;
  };
  auto Person = [&](int32_t nID) { return c.m_personList.FindById(nID); };
  auto Present = [&](int32_t nID) { return Person(nID) != nullptr; };
  // Stricter than Present: the person must exist and also be available.
  auto Free = [&](int32_t nID) {
    const CPerson* p = Person(nID);
    return p && p->IsAvailable();
  };
  const uint32_t dwStage = Wrld2StageFlags(c);
  uint32_t& w1 = Wrld2EventFlags1(c);
  uint32_t& w2 = Wrld2EventFlags2(c);
  const int32_t nYear = c.m_date.m_nYear;
  auto Stage = [&](uint32_t f) { return (dwStage & f) != 0; };
  // A chance in percent: Roll(20) holds when the draw is 20 or less. Where it follows another
  // test, as in Held(15) && Roll(20), no number is drawn until that test holds. The draw is
  // repeated at each check until the event fires.
  auto Roll = [&](int nChance) { return RandomInt(1, 100, 0, __FILE__, __LINE__) <= nChance; };
  // The Yes answer takes 3 gold from this person's clan without testing the amount itself, so the
  // treasury is tested here, before the question is asked.
  auto TacticAsked = [&] {
    const CPerson* p = Person(10086);
    const CNation* n = p ? p->GetNation() : nullptr;
    return p && p->IsAvailable() && m_nSelectedCastleId == 9 && n && n->m_nTreasury >= 3;
  };
  // False also when the territory is not in the campaign, so !TerritoryOf7(4) holds for a missing
  // territory 4 as well as for one in other hands.
  auto TerritoryOf7 = [&](int32_t nID) {
    const CTerritory* t = c.m_territoryList.FindById(nID);
    return t && p7 && t->m_nNationID == p7->m_nID;
  };
  // Tested for null beside !Held(19), because Held alone can't tell a castle 19 in other hands
  // from one that doesn't exist.
  const CCastle* p19 = FindCastle(19);
  // The conditions capture this call's locals by reference, so the table has to be built anew on
  // each call; a static one would keep references to locals that are gone. Order matters: the
  // question that needs bit 0x200 of word 1 stands above the event that sets it, so when the year
  // reaches 1543 the news comes first and the question at the next check at the earliest.
  const std::vector<SWrld2Event> events = {
      {false, 0x800000, false, "LOCALTEXT_Brask_EVENTS_COND_OK_TO_BUILD_NINJA", 10237,
       [&] { return (Stage(WRLD2_STAGE_1) && Held(10)) || (Stage(WRLD2_STAGE_2) && Held(13)); }},
      {false, 0x1000000, false, "LOCALTEXT_Brask_EVENTS_COND_OK_TO_BUILD_RIFLE", 10238,
       [&] { return (Stage(WRLD2_STAGE_2) && Held(14)) || (Stage(WRLD2_STAGE_3A | WRLD2_STAGE_3B) && Held(17)); }},
      {false, 0x2000000, false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM", 10239, [&] { return Held(23); },
       1},
      {false, 0x4000000, false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM", 10239, [&] { return Held(19); },
       2},
      {true, 0x8000, true, "LOCALTEXT_Brask_EVENTS_QUES_TRADE_HORSES_FOR_RIFLES", 10234,
       [&] {
         // Counts over all castles of the player's clan, whereas the Yes answer takes its 100
         // horses only from persons of castle 12.
         const CNation* p = GetPlayerClan();
         return p && p->m_castleList.GetTotalCavalryWithPersons(true) >= 200;
       }},
      {true, 0x40, true, "LOCALTEXT_Brask_EVENTS_QUES_EXECUTE_FIRST_SON", 10161,
       [&] { return ((w1 & 0x1) && Free(10106) && Stage(WRLD2_STAGE_3A)) || Stage(WRLD2_STAGE_3B); }},
      {true, 0x4, true, "LOCALTEXT_Brask_EVENTS_QUES_MARRY_NEIGHBOUR_LADY", 10157, [&] { return Held(11); }},
      {true, 0x8, true, "LOCALTEXT_Brask_EVENTS_QUES_ALLOW_RETAINERS_USE_TACTIC", 10158, TacticAsked},
      {true, 0x400, true, "LOCALTEXT_Brask_EVENTS_QUES_TURN_SOUTH_ATTACK_QUELM", 10165,
       [&] { return m_nSelectedCastleId == 23; }},
      {true, 0x10, true, "LOCALTEXT_Brask_EVENTS_QUES_HAED_OFF_ALL_PRISONERS", 10159,
       [&] { return Stage(WRLD2_STAGE_1) && !TerritoryOf7(4) && TerritoryOf7(41); }},
      {true, 0x20, true, "LOCALTEXT_Brask_EVENTS_QUES_ENSLAVE_ALL_CIVILIANS", 10160,
       [&] { return Stage(WRLD2_STAGE_1) && Held(10) && (w1 & 0x200); }},
      {true, 0x80, true, "LOCALTEXT_Brask_EVENTS_QUES_TAKE_QUELM_GOLD", 10162, [&] { return Held(17); }},
      {true, 0x100, true, "LOCALTEXT_Brask_EVENTS_QUES_ACCEPT_TELETH_PEACE_OFFERING", 10163,
       [&] { return Held(15) && Roll(20); }},
      {true, 0x200, true, "LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE", 10164,
       [&] { return (w1 & 0x2000) && !Present(10080); }},
      {false, 0x2000, false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_BODY_DOUBLE", 10207, [&] { return Roll(5); }},
      {false, 0x200, false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_GOLD_MINE", 10203, [&] { return nYear >= 1543; }},
      {false, 0x1000, false, "LOCALTEXT_Brask_EVENTS_COND_USE_STRATEGIST_FLAG", 10206, [&] { return nYear >= 1547; }},
      {false, 0x20000, false, "LOCALTEXT_Brask_EVENTS_COND_PRONOUNCE_VELMAR_LEADER_DEATH", 10209,
       [&] { return (w1 & 0x10000) && nYear >= c.m_nBodyDoubleUntilYear; }},
      {false, 0x4000, false, "LOCALTEXT_Brask_EVENTS_COND_MARRIED_FOURTH_WIFE", 10208, [&] { return nYear >= 1553; }},
      {false, 0x400, false, "LOCALTEXT_Brask_EVENTS_COND_RIFLE_DISCOVERED", 10204, [&] { return nYear >= 1543; }},
      {false, 0x800, false, "LOCALTEXT_Brask_EVENTS_COND_RIFLE_FIRST_USED", 10205, [&] { return nYear >= 1545; }},
      {true, 0x800, true, "LOCALTEXT_Brask_EVENTS_QUES_SUPPORT_NEIGHBOUR_HEIR", 10166, [&] { return !Present(10066); }},
      {true, 0x4000, true, "LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3", 10169,
       [&] { return (w1 & 0x2000) && (w1 & 0x80000) && Held(19); }},
      {true, 0x2000, true, "LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2", 10168,
       [&] { return (w1 & 0x1000) && (w1 & 0x80000) && Held(19); }},
      {true, 0x1000, true, "LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1", 10167,
       [&] { return (w1 & 0x200000) && Held(19); }},
      {false, 0x200000, false, "LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_COOPERATE", 10211,
       [&] { return Stage(WRLD2_STAGE_4) && p19 && !Held(19); }},
      {false, 0x100000, false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_PURTUGUESE_RIFLE_GIRL", 10210,
       [&] { return Stage(WRLD2_STAGE_4) && Held(20); }},
      {false, 0x400000, false, "LOCALTEXT_Brask_EVENTS_COND_ENEMY_GENERAL_USES_MARALE_DRUM", 10212,
       [&] { return Free(10011) && m_nSelectedCastleId == 21; }, 3},
  };
  for (const SWrld2Event& e : events) {
    uint32_t& w = e.bWord2 ? w2 : w1;
    // The done bit is tested first, so a finished event costs no condition call and no random
    // draw.
    if ((w & e.dwBit) || !e.condition()) continue;
    // Set before the effects and the hook call. An event whose person or castle is missing below
    // is therefore still done and still shown, and isn't tried again later.
    w |= e.dwBit;
    // What some events change as they fire.
    if (!e.bWord2 && e.dwBit == 0x20000)
      if (CNation* pClan = FindNation(WRLD2_GOAL_NATION)) pClan->SetAllPersonsValue(0.5);
    // The word is tested along with the bit because the two words share values: 0x4000 in word 2
    // marks the third soldier request, which must not move person 10125.
    if (!e.bWord2 && e.dwBit == 0x4000)
      if (CCastle* p7Castle = FindCastle(7))
        if (CPerson* p = Person(10125)) p7Castle->SendPersonToCastle(p, FindCastle(12), CPoint2i(-1000, -1000), true, false);
    if (!e.bWord2 && e.dwBit == 0x100000)
      if (CCastle* p12 = FindCastle(12))
        for (CPerson* p : p12->m_personList.m_lstPersons) {
          // Person lists can hold null entries; the loops over persons in Answer skip them too.
          if (!p) continue;
          // The riflemen skill rises by 30 %, kept within the skill's range.
          int8_t& nSkill = p->m_tableSkills.m_nUnitSkill6;
          // The sum is made as an int and capped before the cast, since 99 + 29 = 128 would not
          // fit in an int8_t. A skill of 50 becomes 65, and 80 gives 104 and so 99. The division
          // rounds down, so a skill of 3 or less gains nothing.
          nSkill = static_cast<int8_t>(std::min(99, nSkill + nSkill * 3 / 10));
        }
    // Indexed by nRequestKeyIndex, so the order here must stay in step with the numbers 1 to 3 at
    // the end of the table rows.
    static const char* const kRequestKeys[] = {
        nullptr, "LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM_A",
        "LOCALTEXT_Brask_EVENTS_COND_FOUND_SPECIAL_NINJA_TEAM_B",
        "LOCALTEXT_Brask_EVENTS_COND_ENEMY_GENERAL_USES_MARALE_DRUM"};
    // Questions only go out here; their effects wait until the player's choice comes back through
    // AnswerQuestion. News passes false as its last argument, where the pop-up of an answer passes
    // true.
    if (e.bQuestion)
      Hooks().OnStoryQuestion(e.nBackground, e.pszKey);
    else
      Hooks().OnStoryNews(e.nBackground, e.pszKey, e.nRequestKeyIndex != -1 ? kRequestKeys[e.nRequestKeyIndex] : nullptr,
                          false);
  }
}

// Both handlers lead to Answer, so a rule that holds for Yes and No alike belongs there.
void CWrld2Turn::AnswerQuestion(int32_t nQuestionID, bool bYes) {
  if (bYes)
    HandleEventDlgConfirmClosingAnwerWasYes(nQuestionID);
  else
    HandleEventDlgConfirmClosingAnwerWasNo(nQuestionID);
}

void CWrld2Turn::HandleEventDlgConfirmClosingAnwerWasYes(int32_t nQuestionID) { Answer(nQuestionID, true); }

void CWrld2Turn::HandleEventDlgConfirmClosingAnwerWasNo(int32_t nQuestionID) { Answer(nQuestionID, false); }

// Finds the question by its text index, picks its Yes or No side, runs that side's effect, then
// sets its bit and reports it. The clans and castles most effects need are looked up here without
// a test; each effect tests those it requires and returns false before it has changed anything.
void CWrld2Turn::Answer(int32_t nQuestionID, bool bYes) {
  LogMessage(25, bYes ? "Entering CDDModeWrld2::HandleEventDlgConfirmClosingAnwerWasYes()\n"
                      : "Entering CDDModeWrld2::HandleEventDlgConfirmClosingAnwerWasNo()\n");
  if (!m_pCampaign) return;
  CCampaignData& c = *m_pCampaign;
  uint32_t& w1 = Wrld2EventFlags1(c);
  CNation* p7 = FindNation(WRLD2_GOAL_NATION);
  CNation* p5 = FindNation(5);
  CNation* p4 = FindNation(4);
  CNation* p6 = FindNation(6);
  CNation* p1 = FindNation(1);
  CCastle* p12 = FindCastle(12);
  CCastle* p22 = FindCastle(22);
  auto Person = [&](int32_t nID) { return c.m_personList.FindById(nID); };
  // Used by both answers about person 10106: executed or sent away, the ruler of clan 7 loses 10
  // virtue.
  auto LowerRulersVirtue = [&] {
    // A clan without a ruler has nobody to blame.
    if (CPerson* pRuler = p7 ? p7->GetRuler(false) : nullptr) pRuler->AdjustVirtue(-10);
  };
  // Half of the castle's four soldier kinds come on top, the first two crossed over.
  auto SoldiersJoin = [&] {
    // All four halves are read before any is added, because the first two kinds feed each other.
    // With 100 of kind 0 and 40 of kind 1, kind 1 gains 50 and kind 0 gains 20; read after the
    // first addition, kind 1 would already be 90 and give 45. Odd amounts round down. The caller
    // must have tested castle 22 for null.
    const int a0 = p22->GetResourceAmount(0) / 2, a1 = p22->GetResourceAmount(1) / 2;
    const int a2 = p22->GetResourceAmount(2) / 2, a3 = p22->GetResourceAmount(3) / 2;
    p22->AddResource(a0, 1, false);
    p22->AddResource(a1, 0, false);
    p22->AddResource(a2, 2, false);
    p22->AddResource(a3, 3, false);
  };
  // Only the third request passes true and so needs castle 22; the first two need just clan 7. Bit
  // 0x80000 isn't set here but by the answer's dwBit, once this returns true.
  auto SoldierRequestYes = [&](bool bCastle) {
    if (!p7 || (bCastle && !p22)) return false;
    p7->m_aadValuePairs[2][0] = 1000.0;
    if (bCastle) SoldiersJoin();
    return true;
  };
  // Clears the bit that a Yes to a request sets. The conditions of the second and third requests
  // need it, so after a No they stay off for as long as it is clear.
  auto SoldierRequestNo = [&] {
    if (!p22) return false;
    SoldiersJoin();
    w1 &= ~0x80000u;
    return true;
  };
  // For answers that change nothing: returning true still lets the pop-up be shown.
  const auto None = [] { return true; };

  // Each answer: what it requires and does (false: something is missing, nothing happens), the
  // word-1 bit it sets, its pop-up, and whether the pop-up answers with its own text's index.
  struct SAnswer {
    // Must test everything it needs before its first change, since false is taken to mean that
    // nothing happened.
    std::function<bool()> effect;
    // 0 when the answer leaves no mark. The other values are read back by the conditions in
    // CheckForEvents, such as 0x1 by the question about person 10106 in stage 3A.
    uint32_t dwBit;
    int32_t nBackground;
    const char* pszKey;
    bool bRequestId;
  };
  struct SQuestion {
    const char* pszKey;
    SAnswer yes;
    SAnswer no;
  };
  // Built on each call, as the effects capture this call's locals by reference. The keys must be
  // those CheckForEvents sends; the SIGN and BREAK alliance questions have no row there, as they
  // come with the stage ends.
  const SQuestion kQuestions[] = {
      {"LOCALTEXT_Brask_EVENTS_QUES_TRADE_HORSES_FOR_RIFLES",
       {[&] {
          if (!p12) return false;
          CPersonList persons;
          p12->CollectPersons(persons, true, false, -1, true, false, true, false);
          persons.SortByMeritDescending();
          // The horses come from the best first, as far as the castle's persons have them.
          int nTaken = 0;
          for (CPerson* p : persons.m_lstPersons) {
            if (nTaken >= 100) break;
            if (!p) continue;
            // The upper bound is raised to at least 0 because std::clamp needs it not to lie below
            // the lower one. With limits of 60, 30 and 50 in order of merit, the three give 60, 30
            // and 10, and the loop then stops at 100.
            const int n = std::clamp(100 - nTaken, 0, std::max(0, p->m_nCavalryLimit));
            p->m_nCavalryLimit -= n;
            nTaken += n;
          }
          persons.Clear(false);
          // The full 20 are added whatever number of horses was found above.
          p12->AddResource(20, 4, false);
          return true;
        },
        0, 10235, "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSES_FOR_RIFLES_YES", false},
       {None, 0, 10236, "LOCALTEXT_Brask_EVENTS_ANSWER_TRADE_HORSES_FOR_RIFLES_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_SIGN_THREE_KINGDOMS_ALLIANCE",
       {[&] {
          if (!p7 || !p5 || !p4) return false;
          // Each pair is called both ways round, so friendship is adjusted once from each side.
          // Peace and treaty are tested again on the second call and skipped if the first already
          // settled them for both.
          Wrld2Ally(*p5, *p4);
          Wrld2Ally(*p5, *p7);
          Wrld2Ally(*p4, *p7);
          Wrld2Ally(*p4, *p5);
          Wrld2Ally(*p7, *p4);
          Wrld2Ally(*p7, *p5);
          return true;
        },
        0x1, 10171, "LOCALTEXT_Brask_EVENTS_ANSWER_SIGN_THREE_KINGDOMS_ALLIANCE_YES", false},
       {[&] {
          if (!p7) return false;
          p7->m_aadValuePairs[1][0] = 1000.0;
          return true;
        },
        0, 10187, "LOCALTEXT_Brask_EVENTS_ANSWER_SIGN_THREE_KINGDOMS_ALLIANCE_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_BREAK_THREE_KINGDOMS_ALLIANCE",
       {[&] {
          if (!p7 || !p5 || !p4) return false;
          for (CNation* pFormer : {p5, p4}) {
            // War is declared only where there is none yet, but the friendship falls in either
            // case, by the same 70 that Wrld2Ally adds.
            if (!p7->IsAtWarWith(pFormer)) p7->DeclareWar(pFormer, 27, 0, nullptr, nullptr);
            // Clan 7 falls out with each of its two former allies.
            p7->AdjustFriendship(pFormer, -70, kWrld2CauseBreak);
          }
          return true;
        },
        0x20, 10172, "LOCALTEXT_Brask_EVENTS_ANSWER_BREAK_THREE_KINGDOMS_ALLIANCE_YES", false},
       {None, 0, 10188, "LOCALTEXT_Brask_EVENTS_ANSWER_BREAK_THREE_KINGDOMS_ALLIANCE_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_MARRY_NEIGHBOUR_LADY",
       {[&] {
          CCastle* p7Castle = FindCastle(7);
          CPerson* pLady = Person(10108);
          if (!p7 || !p12 || !p7Castle || !pLady) return false;
          p12->AddResource(600, 1, true);
          // A loss of 5 percent, rounded down: loyalty 80 loses 4, and below 20 nothing is lost.
          // The loop runs before the lady is sent, so it covers those already in castle 12.
          for (CPerson* p : p12->m_personList.m_lstPersons)
            if (p) p->AdjustLoyalty(-(p->m_nLoyalty * 5 / 100));
          p7Castle->SendPersonToCastle(pLady, p12, CPoint2i(-1000, -1000), true, false);
          return true;
        },
        0x2, 10173, "LOCALTEXT_Brask_EVENTS_ANSWER_MARRY_NEIGHBOUR_LADY_YES", false},
       {[&] {
          if (!p1) return false;
          // A clan 1 without a capital gets nothing, yet the answer counts and its pop-up is
          // shown; only a missing clan 1 stops it.
          if (CCastle* pCapital = p1->GetCapital()) pCapital->AddResource(1200, 1, true);
          return true;
        },
        0, 10189, "LOCALTEXT_Brask_EVENTS_ANSWER_MARRY_NEIGHBOUR_LADY_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_ALLOW_RETAINERS_USE_TACTIC",
       {[&] {
          CPerson* pRetainer = Person(10086);
          CCastle* p9 = FindCastle(9);
          if (!pRetainer || !p9) return false;
          if (CNation* pPaying = pRetainer->GetNation()) pPaying->m_nTreasury -= 3;
          // Three coins leave the map, or as many as there are.
          Hooks().OnGoldCoinsTaken(3);
          ChangeCityClan(p9, WRLD2_GOAL_NATION, true, false, pRetainer);
          return true;
        },
        0x4, 10174, "LOCALTEXT_Brask_EVENTS_ANSWER_ALLOW_RETAINERS_USE_TACTIC_YES", true},
       {None, 0, 10190, "LOCALTEXT_Brask_EVENTS_ANSWER_ALLOW_RETAINERS_USE_TACTIC_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_TURN_SOUTH_ATTACK_QUELM",
       {[&] {
          if (!p7) return false;
          p7->m_aadValuePairs[0][0] = 1000.0;
          return true;
        },
        0x8000, 10181, "LOCALTEXT_Brask_EVENTS_ANSWER_TURN_SOUTH_ATTACK_QUELM_YES", true},
       {None, 0, 10197, "LOCALTEXT_Brask_EVENTS_ANSWER_TURN_SOUTH_ATTACK_QUELM_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_HAED_OFF_ALL_PRISONERS",
       {[&] {
          CCastle* p10 = FindCastle(10);
          if (!p10) return false;
          // Territory 4 becomes the engagement's subject before castle 10 changes hands; it is the
          // one the question's condition requires clan 7 not to hold.
          m_nEventTerritoryId = 4;
          ChangeCityClan(p10, WRLD2_GOAL_NATION, true, false, nullptr);
          return true;
        },
        0x8, 10175, "LOCALTEXT_Brask_EVENTS_ANSWER_HAED_OFF_ALL_PRISONERS_YES", false},
       {None, 0, 10191, "LOCALTEXT_Brask_EVENTS_ANSWER_HAED_OFF_ALL_PRISONERS_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_ENSLAVE_ALL_CIVILIANS",
       {[&] {
          CCastle* p13 = FindCastle(13);
          if (!p1 || !p12 || !p13) return false;
          for (CPerson* p : p13->m_personList.m_lstPersons)
            if (p) p->AdjustLoyalty(p->m_nSpareValueF * 5 / 100);
          p12->AddResource(1200, 1, true);
          // A tenth is lost, rounded down: loyalty 85 loses 8, and below 10 nothing is lost.
          for (CPerson* p : p12->m_personList.m_lstPersons)
            if (p) p->AdjustLoyalty(-(p->m_nLoyalty / 10));
          return true;
        },
        0x10, 10176, "LOCALTEXT_Brask_EVENTS_ANSWER_ENSLAVE_ALL_CIVILIANS_YES", false},
       {None, 0, 10192, "LOCALTEXT_Brask_EVENTS_ANSWER_ENSLAVE_ALL_CIVILIANS_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_EXECUTE_FIRST_SON",
       {[&] {
          CPerson* pSon = Person(10106);
          if (!pSon) return false;
          pSon->RemoveFromCampaign(8, -1, true);
          LowerRulersVirtue();
          return true;
        },
        0x40, 10177, "LOCALTEXT_Brask_EVENTS_ANSWER_EXECUTE_FIRST_SON_YES", false},
       {[&] {
          CPerson* pSon = Person(10106);
          if (!p5 || !pSon) return false;
          // Without a capital in clan 5 the person is not moved, but he still changes to that clan
          // on the next line.
          if (CCastle* pCapital = p5->GetCapital()) pCapital->TransferPerson(pSon);
          pSon->SetNationID(5);
          LowerRulersVirtue();
          return true;
        },
        0, 10193, "LOCALTEXT_Brask_EVENTS_ANSWER_EXECUTE_FIRST_SON_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_TAKE_QUELM_GOLD",
       {[&] {
          if (!p12) return false;
          for (CPerson* p : p12->m_personList.m_lstPersons)
            if (p) p->AdjustLoyalty(-(p->m_nLoyalty / 10));
          return true;
        },
        0x80, 10178, "LOCALTEXT_Brask_EVENTS_ANSWER_TAKE_QUELM_GOLD_YES", false},
       {None, 0, 10194, "LOCALTEXT_Brask_EVENTS_ANSWER_TAKE_QUELM_GOLD_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_ACCEPT_TELETH_PEACE_OFFERING",
       {[&] {
          if (!p7 || !p4) return false;
          Wrld2Ally(*p7, *p4);
          return true;
        },
        0x100, 10179, "LOCALTEXT_Brask_EVENTS_ANSWER_ACCEPT_TELETH_PEACE_OFFERING_YES", false},
       {None, 0, 10195, "LOCALTEXT_Brask_EVENTS_ANSWER_ACCEPT_TELETH_PEACE_OFFERING_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE",
       {[&] {
          // Answered in 1548, this gives 1551, and the news of the death comes at the first check
          // from that year on. That event also needs bit 0x10000, which this answer sets, so the
          // year is not looked at before it has been filled in here.
          c.m_nBodyDoubleUntilYear = c.m_date.m_nYear + 3;
          return true;
        },
        0x10000, 10180, "LOCALTEXT_Brask_EVENTS_ANSWER_USE_BODY_DOUBLE_YES", false},
       {[&] {
          if (!p7) return false;
          // Half the value that CheckForEvents sets when the death is announced after a Yes.
          p7->SetAllPersonsValue(0.25);
          return true;
        },
        0, 10196, "LOCALTEXT_Brask_EVENTS_ANSWER_USE_BODY_DOUBLE_NO", false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_SUPPORT_NEIGHBOUR_HEIR",
       {[&] {
          if (!p7 || !p6) return false;
          Wrld2Ally(*p7, *p6);
          return true;
        },
        0x40000, 10182, "LOCALTEXT_Brask_EVENTS_ANSWER_SUPPORT_NEIGHBOUR_HEIR_YES", true},
       {None, 0, 10198, "LOCALTEXT_Brask_EVENTS_ANSWER_SUPPORT_NEIGHBOUR_HEIR_NO", false}},
  };
  // The soldier requests: Yes tests them from the third down, No from the first up.
  const char* const kSoldierNo = "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER_NO";
  // Kept apart from the table above because the direction of the search depends on the answer.
  const SQuestion kSoldierRequests[] = {
      {"LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3",
       {[&] { return SoldierRequestYes(true); }, 0x80000, 10185,
        "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER3_YES", false},
       {SoldierRequestNo, 0, 10199, kSoldierNo, false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2",
       {[&] { return SoldierRequestYes(false); }, 0x80000, 10184,
        "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER2_YES", false},
       {SoldierRequestNo, 0, 10199, kSoldierNo, false}},
      {"LOCALTEXT_Brask_EVENTS_QUES_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1",
       {[&] { return SoldierRequestYes(false); }, 0x80000, 10183,
        "LOCALTEXT_Brask_EVENTS_ANSWER_ANTI_VAREK_ALLIANCE_REQUEST_SOLDIER1_YES", false},
       {SoldierRequestNo, 0, 10199, kSoldierNo, false}},
  };
  const SQuestion* pQuestion = nullptr;
  // The first match wins; once one is found, the null test comes first and spares the remaining
  // text lookups.
  for (const SQuestion& q : kQuestions)
    if (!pQuestion && IsWrld2Question(nQuestionID, q.pszKey)) pQuestion = &q;
  for (int i = 0; i < 3 && !pQuestion; ++i) {
    // Yes goes through rows 0, 1, 2 and No through 2, 1, 0. The direction only decides the result
    // if two of the keys lead to the same text index.
    const SQuestion& q = kSoldierRequests[bYes ? i : 2 - i];
    if (IsWrld2Question(nQuestionID, q.pszKey)) pQuestion = &q;
  }
  if (!pQuestion) return;
  const SAnswer& a = bYes ? pQuestion->yes : pQuestion->no;
  // When the effect fails, no bit is set and no pop-up appears. The question's own done bit in
  // word 2 was set when it was asked, so CheckForEvents doesn't ask it again.
  if (!a.effect()) return;
  // Comes after the effect, so a No that has just cleared 0x80000 adds 0 and leaves it cleared,
  // while a Yes sets it.
  w1 |= a.dwBit;
  Hooks().OnStoryNews(a.nBackground, a.pszKey, a.bRequestId ? a.pszKey : nullptr, true);
}
