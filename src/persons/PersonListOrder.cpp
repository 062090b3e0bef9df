// The orderings, filters and general choice of person lists. Every ordering is an insertion
// sort: the list's persons are inserted again, in their order, into the emptied list, so equal
// keys keep their order and sorting a sorted list changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Job.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonItemSums.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

namespace {

using PersonIt = std::list<CPerson*>::iterator;

// Inserts the person before the first held person for which goesBefore(held) answers true, else
// at the back; a null person takes the null entries out instead.
template <class GoesBefore>
void InsertBefore(std::list<CPerson*>& lst, CPerson* pPerson, GoesBefore goesBefore) {
  if (!pPerson) {
    lst.remove(nullptr);
    return;
  }
  // The search stops at the first match, so the list must already stand in the order that
  // goesBefore tests, or the new person lands in the middle of a mixed list. Null entries are
  // passed over and stay where they are.
  for (PersonIt it = lst.begin(); it != lst.end(); ++it) {
    if (*it && goesBefore(**it)) {
      lst.insert(it, pPerson);
      return;
    }
  }
  lst.push_back(pPerson);
}

// The key of the new person is worked out once, that of the held persons anew at each step. Both
// comparisons are strict, so a tie is walked past: with ascending keys 3, 5, 5 a new 4 goes before
// the first 5, and a new 5 goes to the back.
template <class Key>
void InsertByKey(std::list<CPerson*>& lst, CPerson* pPerson, bool bAscending, Key key) {
  // A null must be handled before the next line, which dereferences the person. The lambda only
  // satisfies the template, as InsertBefore returns before calling it.
  if (!pPerson) return InsertBefore(lst, pPerson, [](CPerson&) { return false; });
  const auto k = key(*pPerson);
  InsertBefore(lst, pPerson, [&](CPerson& e) { return bAscending ? key(e) > k : key(e) < k; });
}

// The list's non-null persons, in order; the list is emptied.
std::vector<CPerson*> TakePersons(std::list<CPerson*>& lst) {
  // The persons are copied out first because the callers insert into the same list while they walk
  // the result. Null entries are dropped here, so a sort also rids the list of them.
  std::vector<CPerson*> v;
  for (CPerson* p : lst)
    if (p) v.push_back(p);
  lst.clear();
  return v;
}

// The list is empty when the first insert runs, so each insertion meets only persons placed by the
// same rule. The insert passed in must put every person back; one it skips would be lost from the
// list.
template <class Insert>
void Resort(std::list<CPerson*>& lst, Insert insert) {
  for (CPerson* p : TakePersons(lst)) insert(p);
}

// Persons of the property go to the front (each inserted there) or the back; the others to the
// opposite end.
template <class Test>
void SplitToEnds(std::list<CPerson*>& lst, bool bFront, Test test) {
  // Persons sent to the front end up in reverse order, those sent to the back keep theirs. With A
  // and C having the property and B not, bFront true turns A, B, C into C, A, B; bFront false
  // gives B, A, C.
  for (CPerson* p : TakePersons(lst)) {
    if (test(*p) == bFront)
      lst.push_front(p);
    else
      lst.push_back(p);
  }
}

// In the Brask variant, unless the classic world map flag is set, the key is the person's cavalry
// limit; otherwise it is the count for unit type 2, the same index the cavalry skill orderings
// use.
int CavalryTroops(const CPerson& x) {
  if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap) return x.m_nCavalryLimit;
  return x.GetTroopCount(2);
}

std::u16string ShortName(CPerson& x) { return x.GetShortDisplayName(); }

// A null answer covers both an ID of -1 and a person without campaign data. The spouse orderings
// below treat it as having no spouse, so they need no checks of their own.
CPerson* FindSpouse(const CPerson& x) {
  if (x.m_nSpouseID == -1 || !x.m_pCampaignData) return nullptr;
  return x.m_pCampaignData->m_personList.FindById(x.m_nSpouseID);
}

// The early return avoids 0/0, whose NaN would make every comparison false and spoil the order. A
// person without missions therefore ties with one who failed them all. The division is done in
// double: 3 successes in 4 missions give 0.75.
float MissionSuccessRate(const CPerson& x) {
  const int n = x.GetMissionCount();
  if (n <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(x.GetSuccessfulMissionCount()) / n);
}

// Only the six bits of the mask count, so the result lies between 0 and 6. With bits 3, 5 and 8
// set the answer is 2, because bit 5 is not in the mask.
int SpecialSkillCount(const CPerson& x) {
  constexpr uint32_t kMask = (1u << 3) | (1u << 7) | (1u << 8) | (1u << 26) | (1u << 29) | (1u << 30);
  return __builtin_popcount(x.m_dwSpecialSkills & kMask);
}

bool ServesInWorldArmy(const CPerson& x) {
  return x.m_pCampaignData && x.m_pCampaignData->m_worldArmyList.FindByPersonID(x.m_nID);
}

// The governor is matched by object address, not by ID, so a copy of the person would not be
// recognised. A person without a base castle is never one.
bool IsGovernorOfBase(const CPerson& x) {
  const CCastle* pCastle = x.GetBaseCastle();
  return pCastle && pCastle->m_pGovernor == &x;
}

}  // namespace

// ---- Plain key pairs ----

#define KEY_PAIR(Name, Asc, KeyExpr)                                               \
  void CPersonList::InsertBy##Name(CPerson* pPerson) {                             \
    InsertByKey(m_lstPersons, pPerson, Asc, [&](CPerson& x) { return KeyExpr; });  \
  }                                                                                \
  void CPersonList::SortBy##Name() {                                               \
    Resort(m_lstPersons, [&](CPerson* p) { InsertBy##Name(p); });                  \
  }
// ArgDecl is the parameter as declared and Arg its bare name, which the sort needs to hand the
// value on to each insertion. A single insertion must use the same argument the list was sorted
// with, or its key is not comparable with the order already there.
#define KEY_PAIR_ARG(Name, Asc, ArgDecl, Arg, KeyExpr)                             \
  void CPersonList::InsertBy##Name(CPerson* pPerson, ArgDecl) {                    \
    InsertByKey(m_lstPersons, pPerson, Asc, [&](CPerson& x) { return KeyExpr; });  \
  }                                                                                \
  void CPersonList::SortBy##Name(ArgDecl) {                                        \
    Resort(m_lstPersons, [&](CPerson* p) { InsertBy##Name(p, Arg); });             \
  }

// Each line below defines one insertion and its matching sort; the key expression sees the person
// as x. The battle and head counts are widened to 64 bits before adding, so that the sum of two
// large counts can't overflow. The background is compared unsigned, so a value of -1 would rank
// above all others.
KEY_PAIR(AgeAscending, true, x.GetAge(PERSON_CURRENT_YEAR))
KEY_PAIR_ARG(AgeInYearDescending, false, int32_t nYear, nYear, x.GetAge(nYear))
KEY_PAIR(LoyaltyAscending, true, x.m_nLoyalty)
KEY_PAIR(LoyaltyDescending, false, x.m_nLoyalty)
KEY_PAIR(PopularityAscending, true, x.GetPopularity(false))
KEY_PAIR(PopularityDescending, false, x.GetPopularity(false))
KEY_PAIR(YearsOfServiceDescending, false, x.GetYearsOfService(PERSON_CURRENT_YEAR))
KEY_PAIR(ReputationDescending, false, x.m_nReputation)
KEY_PAIR(CombinedMeritDescending, false, x.GetCombinedMerit())
KEY_PAIR(IdDescending, false, x.m_nID)
KEY_PAIR(IdAscending, true, x.m_nID)
KEY_PAIR(TroopCountDescending, false, x.m_nTroopCount)
KEY_PAIR_ARG(TroopValueDescending, false, int nUnitType, nUnitType, x.GetTroopValue(nUnitType, x.m_nTroopCount))
KEY_PAIR(CharismaAscending, true, x.m_nCharisma)
KEY_PAIR_ARG(CombatSkillAscending, true, bool bWithItems, bWithItems, x.GetCombatSkill(bWithItems))
KEY_PAIR_ARG(CombatSkillDescending, false, bool bWithItems, bWithItems, x.GetCombatSkill(bWithItems))
KEY_PAIR_ARG(IntelligenceAscending, true, bool bWithItems, bWithItems, x.GetIntelligence(bWithItems))
KEY_PAIR_ARG(IntelligenceDescending, false, bool bWithItems, bWithItems, x.GetIntelligence(bWithItems))
KEY_PAIR_ARG(LeadershipAscending, true, bool bWithItems, bWithItems, static_cast<int8_t>(x.GetLeadership(bWithItems, false)))
KEY_PAIR_ARG(LeadershipDescending, false, bool bWithItems, bWithItems, static_cast<int8_t>(x.GetLeadership(bWithItems, false)))
KEY_PAIR_ARG(HeavyInfantrySkillAscending, true, bool bWithItems, bWithItems, x.GetUnitSkill(1, bWithItems))
KEY_PAIR_ARG(HeavyInfantrySkillDescending, false, bool bWithItems, bWithItems, x.GetUnitSkill(1, bWithItems))
KEY_PAIR_ARG(LightInfantrySkillAscending, true, bool bWithItems, bWithItems, x.GetUnitSkill(0, bWithItems))
KEY_PAIR_ARG(LightInfantrySkillDescending, false, bool bWithItems, bWithItems, x.GetUnitSkill(0, bWithItems))
KEY_PAIR_ARG(ArcherSkillAscending, true, bool bWithItems, bWithItems, x.GetUnitSkill(4, bWithItems))
KEY_PAIR_ARG(ArcherSkillDescending, false, bool bWithItems, bWithItems, x.GetUnitSkill(4, bWithItems))
KEY_PAIR_ARG(RiflemanSkillAscending, true, bool bWithItems, bWithItems, x.GetUnitSkill(3, bWithItems))
KEY_PAIR_ARG(RiflemanSkillDescending, false, bool bWithItems, bWithItems, x.GetUnitSkill(3, bWithItems))
KEY_PAIR_ARG(CavalrySkillAscending, true, bool bWithItems, bWithItems, x.GetUnitSkill(2, bWithItems))
KEY_PAIR_ARG(CavalrySkillDescending, false, bool bWithItems, bWithItems, x.GetUnitSkill(2, bWithItems))
KEY_PAIR(PoliticalSkillAscending, true, x.GetPoliticalSkill(false, false))
KEY_PAIR(PoliticalSkillDescending, false, x.GetPoliticalSkill(false, false))
KEY_PAIR(VirtueAscending, true, x.m_nVirtue)
KEY_PAIR(VirtueDescending, false, x.m_nVirtue)
KEY_PAIR(MeritAscending, true, x.m_reward.GetMeritValue(true))
KEY_PAIR(MeritDescending, false, x.m_reward.GetMeritValue(true))
KEY_PAIR(BattleCountAscending, true, int64_t{x.m_reward.m_nBattlesWon} + x.m_reward.m_nBattlesLost)
KEY_PAIR(BattleCountDescending, false, int64_t{x.m_reward.m_nBattlesWon} + x.m_reward.m_nBattlesLost)
KEY_PAIR(FlagsCapturedAscending, true, x.m_reward.m_nFlagsCut)
KEY_PAIR(FlagsCapturedDescending, false, x.m_reward.m_nFlagsCut)
KEY_PAIR(HeadsTakenAscending, true, int64_t{x.m_reward.m_nGeneralsKilled} + x.m_reward.m_nCommandersKilled)
KEY_PAIR(HeadsTakenDescending, false, int64_t{x.m_reward.m_nGeneralsKilled} + x.m_reward.m_nCommandersKilled)
KEY_PAIR(BackgroundAscending, true, static_cast<uint32_t>(x.m_nBackground))
KEY_PAIR(BackgroundDescending, false, static_cast<uint32_t>(x.m_nBackground))
KEY_PAIR(GeneralValueAscending, true, x.GetGeneralValue())
KEY_PAIR(GeneralValueDescending, false, x.GetGeneralValue())
KEY_PAIR(MaxDivisionsAscending, true, x.GetMaxDivisionsByTitle())
KEY_PAIR(MaxDivisionsDescending, false, x.GetMaxDivisionsByTitle())
KEY_PAIR(PoliticalSkillBonusAscending, true, x.GetPoliticalSkillBonusByTitle())
KEY_PAIR(PoliticalSkillBonusDescending, false, x.GetPoliticalSkillBonusByTitle())
KEY_PAIR(LeadershipBonusAscending, true, x.GetLeadershipBonusByTitle())
KEY_PAIR(LeadershipBonusDescending, false, x.GetLeadershipBonusByTitle())
KEY_PAIR(PopularityBonusAscending, true, x.GetPopularityBonusByTitle())
KEY_PAIR(PopularityBonusDescending, false, x.GetPopularityBonusByTitle())
KEY_PAIR(RiflemanLimitDescending, false, x.m_nRiflemanLimit)
KEY_PAIR(CavalryTroopsDescending, false, CavalryTroops(x))
KEY_PAIR(TitleAscending, true, x.m_nTitle)

#undef KEY_PAIR
#undef KEY_PAIR_ARG

// ---- Pairs of their own ----

void CPersonList::InsertByJobRankDescending(CPerson* pPerson) {
  // The null check has to come before the rank and stat calls on the person.
  if (!pPerson) return InsertBefore(m_lstPersons, pPerson, [](CPerson&) { return false; });
  const int nRank = pPerson->GetJobRank(pPerson->m_dwJobFlag);
  const bool bStat = pPerson->HasAnyStatAbove(90);
  InsertBefore(m_lstPersons, pPerson, [&](CPerson& e) {
    const int r = e.GetJobRank(e.m_dwJobFlag);
    // On equal rank, a person with a stat above 90 goes before all held persons of that rank, and
    // one without goes behind them. With ranks 5, 3, 3 held, a new 3 lands right after the 5 if he
    // has such a stat, and at the back if not.
    return r < nRank || (r == nRank && bStat);
  });
}
void CPersonList::SortByJobRankDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByJobRankDescending(p); });
}
void CPersonList::InsertByJobRankAscending(CPerson* pPerson) {
  if (!pPerson) return InsertBefore(m_lstPersons, pPerson, [](CPerson&) { return false; });
  const int nRank = pPerson->GetJobRank(pPerson->m_dwJobFlag);
  const bool bStat = pPerson->HasAnyStatAbove(90);
  InsertBefore(m_lstPersons, pPerson, [&](CPerson& e) {
    const int r = e.GetJobRank(e.m_dwJobFlag);
    // This mirrors the descending rule, so the stat test is negated: with 3, 3, 5 held, a new 3
    // without a high stat goes to the front, one with it between the last 3 and the 5.
    return r > nRank || (r == nRank && !bStat);
  });
}
void CPersonList::SortByJobRankAscending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByJobRankAscending(p); });
}

void CPersonList::InsertByTitleDescending(CPerson* pPerson) {
  if (!pPerson) return InsertBefore(m_lstPersons, pPerson, [](CPerson&) { return false; });
  const int32_t nTitle = pPerson->m_nTitle;
  InsertBefore(m_lstPersons, pPerson,
               [&](CPerson& e) { return e.m_nTitle != -1 && e.m_nTitle < nTitle; });
}
void CPersonList::SortByTitleDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByTitleDescending(p); });
}

// Each person is valued for his own troop type, whereas InsertByTroopValueDescending values
// everybody for the one type it is given. A null person leaves the list as it is; null entries are
// not taken out here.
void CPersonList::InsertByOwnTroopValue(CPerson* pPerson, bool bDescending) {
  if (!pPerson) return;
  const double v = static_cast<double>(static_cast<int64_t>(
      pPerson->GetTroopValue(pPerson->m_nTroopType, pPerson->m_nTroopCount)));
  InsertBefore(m_lstPersons, pPerson, [&](CPerson& e) {
    const double ev = e.GetTroopValue(e.m_nTroopType, e.m_nTroopCount);
    return bDescending ? ev < v : ev > v;
  });
}
void CPersonList::SortByTroopValueOwnType(bool bDescending) {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByOwnTroopValue(p, bDescending); });
}

// The names are compared by UTF-16 code unit, without regard to locale or letter case rules.
void CPersonList::InsertByNameAscending(CPerson* pPerson) {
  InsertByKey(m_lstPersons, pPerson, true, [](CPerson& x) { return ShortName(x); });
}
void CPersonList::SortByNameAscending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByNameAscending(p); });
}
void CPersonList::InsertByNameDescending(CPerson* pPerson) {
  InsertByKey(m_lstPersons, pPerson, false, [](CPerson& x) { return ShortName(x); });
}
void CPersonList::SortByNameDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByNameDescending(p); });
}

namespace {

// Persons without a base castle stand after those with one, whatever the direction.
void InsertByBaseCastleName(std::list<CPerson*>& lst, CPerson* pPerson, bool bAscending) {
  if (!pPerson) return InsertBefore(lst, pPerson, [](CPerson&) { return false; });
  const CCastle* pCastle = pPerson->GetBaseCastle();
  // Without this early exit the name lookup below would go through a null castle.
  if (!pCastle) {
    lst.push_back(pPerson);
    return;
  }
  const std::string name = pCastle->m_strName.GetString();
  InsertBefore(lst, pPerson, [&](CPerson& e) {
    const CCastle* pOther = e.GetBaseCastle();
    // The first held person without a base castle ends the search in either direction, which keeps
    // that group at the back. With castles B, D and one person without, a new C ascending goes
    // before D, and a new E goes before the person without a castle.
    if (!pOther) return true;
    const int c = std::string(pOther->m_strName.GetString()).compare(name);
    return bAscending ? c > 0 : c < 0;
  });
}

void SortByBaseCastleName(CPersonList& list, bool bAscending, bool bPostHoldersOnly) {
  // With bPostHoldersOnly, persons who are neither ruler nor governor of their base are held back
  // until the others are in place. Inserting them earlier would put them among the names the
  // search compares.
  std::vector<CPerson*> setAside;
  for (CPerson* p : TakePersons(list.m_lstPersons)) {
    if (bPostHoldersOnly && !(p->m_dwJobFlag & PERSON_JOB_RULER) && !IsGovernorOfBase(*p))
      setAside.push_back(p);
    else
      InsertByBaseCastleName(list.m_lstPersons, p, bAscending);
  }
  // Those set aside go before the sorted block when ascending and after it when descending.
  // Pushing to the front turns them round: X, Y set aside gives Y, X and then the block.
  for (CPerson* p : setAside) {
    if (bAscending)
      list.m_lstPersons.push_front(p);
    else
      list.m_lstPersons.push_back(p);
  }
}

}  // namespace

void CPersonList::InsertByBaseCastleNameAscending(CPerson* pPerson) {
  InsertByBaseCastleName(m_lstPersons, pPerson, true);
}
void CPersonList::InsertByBaseCastleNameDescending(CPerson* pPerson) {
  InsertByBaseCastleName(m_lstPersons, pPerson, false);
}
void CPersonList::SortByBaseCastleNameAscending(bool bPostHoldersOnly) {
  SortByBaseCastleName(*this, true, bPostHoldersOnly);
}
void CPersonList::SortByBaseCastleNameDescending(bool bPostHoldersOnly) {
  SortByBaseCastleName(*this, false, bPostHoldersOnly);
}

void CPersonList::InsertBySpouseNameAscending(CPerson* pPerson) {
  if (!pPerson) return InsertBefore(m_lstPersons, pPerson, [](CPerson&) { return false; });
  CPerson* pSpouse = FindSpouse(*pPerson);
  // Persons without a spouse gather at the back here, and the test below stops at the first of
  // them, so a spouse's name can never be placed behind that group.
  if (!pSpouse) {
    m_lstPersons.push_back(pPerson);
    return;
  }
  const std::u16string name = ShortName(*pSpouse);
  InsertBefore(m_lstPersons, pPerson, [&](CPerson& e) {
    CPerson* pOther = FindSpouse(e);
    return !pOther || ShortName(*pOther) > name;
  });
}
void CPersonList::SortBySpouseNameAscending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBySpouseNameAscending(p); });
}
void CPersonList::InsertBySpouseNameDescending(CPerson* pPerson) {
  if (!pPerson) return InsertBefore(m_lstPersons, pPerson, [](CPerson&) { return false; });
  CPerson* pSpouse = FindSpouse(*pPerson);
  // In the descending order the persons without a spouse gather at the front instead, each new one
  // before the last. The test below must therefore pass over them rather than stop, or named
  // entries would be mixed into the group.
  if (!pSpouse) {
    m_lstPersons.push_front(pPerson);
    return;
  }
  const std::u16string name = ShortName(*pSpouse);
  InsertBefore(m_lstPersons, pPerson, [&](CPerson& e) {
    CPerson* pOther = FindSpouse(e);
    return pOther && ShortName(*pOther) < name;
  });
}
void CPersonList::SortBySpouseNameDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBySpouseNameDescending(p); });
}

namespace {

void InsertByLatestMission(std::list<CPerson*>& lst, CPerson* pPerson, bool bAscending) {
  if (!pPerson) return InsertBefore(lst, pPerson, [](CPerson&) { return false; });
  // Persons with no busy turns left are not compared at all: they go to the front when ascending
  // and to the back when descending.
  auto toIdleEnd = [&] {
    if (bAscending)
      lst.push_front(pPerson);
    else
      lst.push_back(pPerson);
  };
  if (pPerson->m_nBusyTurns <= 0) return toIdleEnd();
  const CJob* pLatest = pPerson->GetLatestMissionRecord();
  if (pLatest) {
    const uint32_t k = pLatest->m_dwMissionType;
    for (PersonIt it = lst.begin(); it != lst.end(); ++it) {
      // Idle persons may still have a mission record, so they are skipped here by their busy
      // turns; otherwise an old record could decide where a busy person goes.
      if (!*it || (*it)->m_nBusyTurns <= 0) continue;
      const CJob* pOther = (*it)->GetLatestMissionRecord();
      if (pOther && (bAscending ? pOther->m_dwMissionType > k : pOther->m_dwMissionType < k)) {
        lst.insert(it, pPerson);
        return;
      }
    }
  }
  if (bAscending)
    lst.push_back(pPerson);
  else
    lst.push_front(pPerson);
}

}  // namespace

void CPersonList::InsertByLatestMissionAscending(CPerson* pPerson) {
  InsertByLatestMission(m_lstPersons, pPerson, true);
}
void CPersonList::SortByLatestMissionAscending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByLatestMissionAscending(p); });
}
void CPersonList::InsertByLatestMissionDescending(CPerson* pPerson) {
  InsertByLatestMission(m_lstPersons, pPerson, false);
}
void CPersonList::SortByLatestMissionDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByLatestMissionDescending(p); });
}

void CPersonList::InsertByMissionSuccessRateAscending(CPerson* pPerson) {
  InsertByKey(m_lstPersons, pPerson, true, [](CPerson& x) { return MissionSuccessRate(x); });
}
void CPersonList::SortByMissionSuccessRateAscending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByMissionSuccessRateAscending(p); });
}
void CPersonList::InsertByMissionSuccessRateDescending(CPerson* pPerson) {
  InsertByKey(m_lstPersons, pPerson, false, [](CPerson& x) { return MissionSuccessRate(x); });
}
void CPersonList::SortByMissionSuccessRateDescending() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertByMissionSuccessRateDescending(p); });
}

// ---- Splits ----

void CPersonList::InsertWithoutAbilityFirst(CPerson* pPerson, uint32_t dwMask) {
  // The new person's own flags need not be read, because the border between the two groups suits
  // both kinds: he becomes either the last without the ability or the first with it. For A and B
  // with it and C without, the list grows as A, then B, A, then C, B, A. One shared bit of dwMask
  // is enough to count as having the ability.
  InsertBefore(m_lstPersons, pPerson,
               [&](CPerson& e) { return (e.GetSpecialAbilityFlags() & dwMask) != 0; });
}
void CPersonList::SortByAbilityWithoutFirst(uint32_t dwMask) {
  Resort(m_lstPersons, [&](CPerson* p) { InsertWithoutAbilityFirst(p, dwMask); });
}
void CPersonList::InsertWithAbilityFirst(CPerson* pPerson, uint32_t dwMask) {
  // The same border rule with the groups exchanged: sharing no bit of dwMask puts a held person in
  // the rear group.
  InsertBefore(m_lstPersons, pPerson,
               [&](CPerson& e) { return (e.GetSpecialAbilityFlags() & dwMask) == 0; });
}
void CPersonList::SortByAbilityWithFirst(uint32_t dwMask) {
  Resort(m_lstPersons, [&](CPerson* p) { InsertWithAbilityFirst(p, dwMask); });
}
void CPersonList::InsertBeforeFirstMarried(CPerson* pPerson) {
  // Marriage is judged by the stored ID alone. A person whose spouse ID is set but can't be looked
  // up counts as married here, yet as having no spouse in the orderings by spouse name.
  InsertBefore(m_lstPersons, pPerson, [](CPerson& e) { return e.m_nSpouseID != -1; });
}
void CPersonList::SortByMarriedLast() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBeforeFirstMarried(p); });
}
void CPersonList::InsertBeforeFirstUnmarried(CPerson* pPerson) {
  InsertBefore(m_lstPersons, pPerson, [](CPerson& e) { return e.m_nSpouseID == -1; });
}
void CPersonList::SortByMarriedFirst() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBeforeFirstUnmarried(p); });
}
void CPersonList::InsertBeforeFirstWoman(CPerson* pPerson) {
  // As with the abilities, the new person's sex isn't looked at; he or she is put at the border
  // between men and women, which is right for either.
  InsertBefore(m_lstPersons, pPerson, [](CPerson& e) { return e.m_bMale == 0; });
}
void CPersonList::SortBySexMaleFirst() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBeforeFirstWoman(p); });
}
void CPersonList::InsertBeforeFirstMan(CPerson* pPerson) {
  InsertBefore(m_lstPersons, pPerson, [](CPerson& e) { return e.m_bMale != 0; });
}
void CPersonList::SortBySexFemaleFirst() {
  Resort(m_lstPersons, [&](CPerson* p) { InsertBeforeFirstMan(p); });
}

// ---- Buckets ----

namespace {

// Three buckets are filled in list order, so each keeps its order inside. The busy test comes
// first: someone with busy turns who also serves in a world army counts as busy.
void SortByDuty(std::list<CPerson*>& lst, bool bBusyFirst) {
  std::list<CPerson*> busy, army, rest;
  for (CPerson* p : TakePersons(lst)) {
    if (p->m_nBusyTurns >= 1)
      busy.push_back(p);
    else if (ServesInWorldArmy(*p))
      army.push_back(p);
    else
      rest.push_back(p);
  }
  // Only the outer buckets change places; the world army bucket stays in the middle in both
  // directions.
  std::list<CPerson*>& first = bBusyFirst ? busy : rest;
  std::list<CPerson*>& last = bBusyFirst ? rest : busy;
  // Splicing moves the nodes without copying them and appends to the list that TakePersons has
  // emptied.
  lst.splice(lst.end(), first);
  lst.splice(lst.end(), army);
  lst.splice(lst.end(), last);
}

}  // namespace

void CPersonList::SortByDutyBusyFirst() { SortByDuty(m_lstPersons, true); }
void CPersonList::SortByDutyIdleFirst() { SortByDuty(m_lstPersons, false); }

void CPersonList::SortBySpecialSkillsAnyFirst() {
  SplitToEnds(m_lstPersons, true, [](const CPerson& x) { return SpecialSkillCount(x) != 0; });
}
void CPersonList::SortBySpecialSkillsNoneFirst() {
  SplitToEnds(m_lstPersons, true, [](const CPerson& x) { return SpecialSkillCount(x) == 0; });
}
void CPersonList::SortBySpecialSkillsTwoFirst() {
  // Exactly two skills are meant, so a person with three stands among the others.
  SplitToEnds(m_lstPersons, true, [](const CPerson& x) { return SpecialSkillCount(x) == 2; });
}
void CPersonList::SortBySpecialSkillsTwoLast() {
  // Passing false sends the matching persons to the back in their order and the rest to the front,
  // each before the last. Counts of 2, 0, 3 for A, B, C give C, B, A.
  SplitToEnds(m_lstPersons, false, [](const CPerson& x) { return SpecialSkillCount(x) == 2; });
}
void CPersonList::SortBySpecialSkillsThreeOrMoreFirst() {
  SplitToEnds(m_lstPersons, true, [](const CPerson& x) { return SpecialSkillCount(x) >= 3; });
}
void CPersonList::SortBySpecialSkillsThreeOrMoreLast() {
  SplitToEnds(m_lstPersons, false, [](const CPerson& x) { return SpecialSkillCount(x) >= 3; });
}
void CPersonList::SortBySpecialAgents(bool bFirst) {
  // Both ends of the range belong to it, so four IDs match.
  SplitToEnds(m_lstPersons, bFirst,
              [](const CPerson& x) { return x.m_nID >= 10020 && x.m_nID <= 10023; });
}

void CPersonList::SortByRulerFamily(const CPerson* pRuler, bool bFront) {
  // This must return before the list is emptied, so that a null ruler leaves it unchanged.
  if (!pRuler) return;
  std::vector<CPerson*> v = TakePersons(m_lstPersons);
  const size_t nBefore = v.size();
  // The ruler is moved to the end of the working list so that he is placed last and gets the
  // outermost position: the very front with bFront, the very back without. Relative A, ruler R and
  // outsider B are taken as A, B, R and end as R, A, B. The size comparison tells whether he was
  // in the list at all; if not, he isn't added. Should he occur twice, one entry is left.
  std::erase(v, pRuler);
  if (v.size() != nBefore) v.push_back(const_cast<CPerson*>(pRuler));
  for (CPerson* p : v) {
    // The ruler is named explicitly so that his place doesn't depend on whether he counts as his
    // own relative.
    const bool bFamily = p == pRuler || pRuler->IsCloseRelativeOf(*p);
    if (bFamily == bFront)
      m_lstPersons.push_front(p);
    else
      m_lstPersons.push_back(p);
  }
}

void CPersonList::SortBySpecialItemCount(bool bDescending) {
  auto count = [](const CPerson& x) { return static_cast<int>(GetOwnedItems(x).size()); };
  for (CPerson* p : TakePersons(m_lstPersons)) {
    // Equal counts behave differently by direction. Descending uses a strict test and keeps their
    // order; ascending also stops at an equal count, so the later person goes first: A and B with
    // two items each become B, A.
    const int n = count(*p);
    InsertBefore(m_lstPersons, p,
                 [&](CPerson& e) { return bDescending ? count(e) < n : count(e) >= n; });
  }
}

void CPersonList::SortByDisplayName(bool bDescending) {
  // The whole names are compared, however long.
  auto name = [](CPerson& x) { return std::u16string(x.GetDisplayName()); };
  for (CPerson* p : TakePersons(m_lstPersons)) {
    // The full display name is the key here, unlike InsertByNameAscending and
    // InsertByNameDescending, which use the short one.
    const std::u16string n = name(*p);
    InsertBefore(m_lstPersons, p,
                 [&](CPerson& e) { return bDescending ? name(e) < n : name(e) > n; });
  }
}

// ---- Filters ----

void CPersonList::AppendByJob(uint32_t dwMask, CPersonList& listOut) const {
  // One common bit with the mask is enough. listOut isn't emptied first, so several filters can
  // collect into the same list, and a person who matches more than one call is passed to it each
  // time.
  for (CPerson* p : m_lstPersons)
    if (p && (p->m_dwJobFlag & dwMask)) listOut.AddTail(p);
}
void CPersonList::AppendByStatusFlags(uint32_t dwMask, CPersonList& listOut) const {
  for (CPerson* p : m_lstPersons)
    if (p && (p->m_dwStatusFlags & dwMask)) listOut.AddTail(p);
}
void CPersonList::AppendByTurnFlags(uint32_t dwMask, CPersonList& listOut) const {
  for (CPerson* p : m_lstPersons)
    if (p && (p->m_dwTurnFlags & dwMask)) listOut.AddTail(p);
}

void CPersonList::CollectLoyalPersons(CPersonList& listOut, bool bAvailableOnly, bool bAnyPost,
                                      int nThreshold) const {
  for (CPerson* p : m_lstPersons) {
    // The threshold itself doesn't qualify: with 80, a loyalty of 80 is left out and 81 is taken.
    if (!p || p->m_nLoyalty <= nThreshold) continue;
    // Being available needs exactly zero busy turns in addition to being a living adult.
    if (bAvailableOnly && !(p->IsLivingAdult() && p->m_nBusyTurns == 0)) continue;
    // The job flags are compared as a whole, so only a person whose sole job is ninja is left out;
    // one with a further job bit passes.
    if (!bAnyPost && (p->HasNoPost() || p->m_dwJobFlag == PERSON_JOB_NINJA)) continue;
    listOut.AddTail(p);
  }
}

void CPersonList::CollectHistoricalPersonsOfNation(CPersonList& listOut, int32_t nNationID,
                                                   bool bAdultsOnly) const {
  for (CPerson* p : m_lstPersons)
    if (p && p->m_bHistorical && p->m_nNationID == nNationID && (!bAdultsOnly || p->IsAdult()))
      listOut.AddTail(p);
}

void CPersonList::CollectByTroopType(CPersonList& listOut, int nUnitType) const {
  // The persons are inserted in order of troop value, not appended, so listOut should be empty or
  // already in that order for the same unit type.
  for (CPerson* p : m_lstPersons)
    if (p && p->m_nTroopType == nUnitType) listOut.InsertByTroopValueDescending(p, nUnitType);
}

void CPersonList::CollectSubordinatesOf(const CPerson* pLeader, CPersonList& listOut,
                                        int32_t nYear, bool bMiddleCommandOnly) const {
  if (!pLeader) return;
  for (CPerson* p : m_lstPersons) {
    // The leader is excluded by address, in case his superior ID is his own.
    if (!p || p == pLeader || p->m_nSuperiorID != pLeader->m_nID) continue;
    // Age is taken in the given year, and 15 is the first age accepted.
    if (p->GetAge(nYear) <= 14 || !p->m_bAlive) continue;
    // Both limits are included, so ratings from 100 to 200 pass.
    if (bMiddleCommandOnly && (p->m_nCommandRating < 100 || p->m_nCommandRating > 200)) continue;
    listOut.InsertByJobRankDescending(p);
  }
}

void CPersonList::CollectSubordinatesByRank(int32_t nLeaderID, int nMax,
                                            CPersonList& listOut) const {
  // Unlike CollectSubordinatesOf, this asks for neither age nor life. Insertion in descending rank
  // matters for the cut below, which takes persons off the back.
  for (CPerson* p : m_lstPersons)
    if (p && p->m_nSuperiorID == nLeaderID && p->m_nID != nLeaderID)
      listOut.InsertByJobRankDescending(p);
  // Duplicates go before the count is taken, or a repeated person would use up one of the nMax
  // places.
  listOut.RemoveDuplicateIds();
  // The size is made signed so that a short list gives a negative number and the loop doesn't run;
  // unsigned arithmetic would wrap. With 7 persons and nMax 5, the last two are dropped. Persons
  // already in listOut count too and may be cut. nMax must not be negative, as the loop would then
  // pop from an empty list.
  const int nExtra = static_cast<int>(listOut.m_lstPersons.size()) - nMax;
  for (int i = 0; i < nExtra; ++i) listOut.m_lstPersons.pop_back();
}

int CPersonList::CountCommandersWithTroops(int nMinTroops, bool bLivingOnly) const {
  constexpr uint32_t kCommandJobs = PERSON_JOB_GENERAL | PERSON_JOB_RULER | PERSON_JOB_GOVERNOR;
  int n = 0;
  for (const CPerson* p : m_lstPersons) {
    // Persons of 14 or younger never count, while having exactly nMinTroops is enough.
    if (!p || p->GetAge(PERSON_CURRENT_YEAR) <= 14 || p->m_nTroopCount < nMinTroops) continue;
    if (bLivingOnly && !p->m_bAlive) continue;
    // Holding any one of the three jobs suffices, and a person with several is still counted once.
    if (p->m_dwJobFlag & kCommandJobs) ++n;
  }
  return n;
}

CPerson* CPersonList::SelectBestGeneralForUnitType(int nUnitType, int nMinTroops,
                                                   bool bPreferOwnType) const {
  if (m_lstPersons.empty()) return nullptr;
  auto canLead = [&](const CPerson* p) { return p && p->CanLeadUnitType(nUnitType, 0.7, 1); };
  // The choice starts from the first person able to lead the unit type, which gives the comparison
  // further down a value to beat.
  auto itCandidate = m_lstPersons.begin();
  while (itCandidate != m_lstPersons.end() && !canLead(*itCandidate)) ++itCandidate;
  // If nobody can lead the type, the last entry stands in. The check for an empty list above is
  // what makes std::prev valid here. That entry may be null, hence the test that follows.
  if (itCandidate == m_lstPersons.end()) itCandidate = std::prev(m_lstPersons.end());
  CPerson* pBest = *itCandidate;
  if (!pBest) return nullptr;
  if (bPreferOwnType) {
    // Persons whose own troop type matches and who have at least nMinTroops are ranked by combat
    // skill without items, and the first of them is returned at once. If there are none, the
    // choice falls through to troop value.
    CPersonList own;
    for (auto it = std::next(itCandidate); it != m_lstPersons.end(); ++it)
      if (*it && (*it)->m_nTroopType == nUnitType && (*it)->GetTroopCount(nUnitType) >= nMinTroops)
        own.InsertByCombatSkillDescending(*it, false);
    if (CPerson* p = own.GetFirst()) return p;
  }
  // Values are compared for a single soldier, so the size of the force plays no part. Since a tie
  // replaces the earlier choice, values of 1.2, 1.5 and 1.5 select the third person.
  for (CPerson* p : m_lstPersons)
    if (canLead(p) && p->GetTroopValue(nUnitType, 1) >= pBest->GetTroopValue(nUnitType, 1))
      pBest = p;
  // On this path the troop minimum is applied only to the final choice, so callers must expect
  // null even when the list holds persons able to lead.
  return pBest->GetTroopCount(nUnitType) >= nMinTroops ? pBest : nullptr;
}
