// A person's jobs, titles, age, level, derived ratings and troop figures.
#include <algorithm>
#include <climits>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Title codes index the table directly, so moving a row changes what an existing code means.
constexpr int kTitleCount = 48;

// Popularity, leadership and political-skill bonus, max divisions and requirement per title.
struct STitleRow {
  int popularity, leadership, political, divisions, requirement;
};
const STitleRow kTitles[kTitleCount] = {
    {9999, 20, 20, 24, 99999}, {5000, 20, 20, 24, 100}, {4500, 20, 18, 24, 99},
    {4000, 15, 15, 24, 98},    {3600, 15, 12, 22, 97},  {3300, 15, 10, 22, 95},
    {3000, 12, 9, 22, 93},     {2800, 10, 8, 20, 91},   {2500, 10, 8, 20, 89},
    {2200, 15, 5, 22, 87},     {2000, 15, 5, 22, 85},   {1800, 9, 8, 18, 83},
    {1600, 9, 7, 18, 81},      {1500, 9, 6, 18, 79},    {1400, 9, 5, 18, 77},
    {1300, 9, 5, 18, 75},      {1200, 7, 7, 15, 73},    {1100, 7, 7, 15, 71},
    {950, 7, 4, 17, 69},       {900, 7, 4, 17, 67},     {1200, 5, 5, 15, 65},
    {750, 5, 3, 16, 63},       {700, 5, 3, 16, 61},     {600, 3, 4, 13, 59},
    {500, 3, 3, 13, 57},       {450, 3, 2, 13, 55},     {400, 3, 2, 13, 54},
    {300, 2, 0, 14, 53},       {250, 2, 0, 14, 52},     {240, 0, 0, 12, 60},
    {225, 0, 0, 12, 60},       {200, 0, 0, 12, 60},     {175, 0, 0, 12, 60},
    {150, 0, 0, 12, 60},       {125, 0, 0, 12, 60},     {100, 0, 0, 12, 60},
    {75, 0, 0, 12, 60},        {50, 0, 0, 12, 60},      {25, 0, 0, 12, 60},
    {25, 0, 0, 12, 60},        {25, 0, 0, 12, 60},      {25, 0, 0, 12, 60},
    {25, 0, 0, 12, 60},        {25, 0, 0, 12, 60},      {25, 0, 0, 12, 60},
    {25, 0, 0, 12, 60},        {15, 0, 0, 12, 60},      {0, 0, 0, 12, 60},
};

// The row of a stored title code: a code outside the tables reads as no rank.
const STitleRow& TitleRow(int32_t nTitle) {
  return kTitles[(nTitle >= 0 && nTitle < kTitleCount) ? nTitle : TITLE_PEASANT];
}

// The rating kind of a person troop type, -1 for none.
int RatingKindOfTroopType(int nTroopType) {
  // The two numberings part after type 2: type 3 is kind 6, 4 is 3, 6 is 4 and 8 is 5. Types 5 and
  // 7 have no kind.
  static const int kKinds[9] = {0, 1, 2, 6, 3, -1, 4, -1, 5};
  return (nTroopType >= 0 && nTroopType <= 8) ? kKinds[nTroopType] : -1;
}

// Persons 72 and 10261 come of age earlier than others, each in one variant; these two tests say
// whether that exception applies.
bool IsSpecialChild72() { return GAME_IsIrda(); }
bool IsSpecialChild10261() { return GAME_GetVariant() == EGameVariant::Pemra; }

// Value + amount within the bounds, without overflow.
int32_t ClampedSum(int32_t nValue, int nAmount, int32_t nLow, int32_t nHigh) {
  // Adding in 64 bits lets the bounds take effect before the result is narrowed, so even INT_MAX +
  // 1 ends at nHigh.
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(nValue) + nAmount, nLow, nHigh));
}
}  // namespace

// Index n stands for bit n - 1: 1 gives 1, 5 gives 16, 17 gives 0x10000. Index 0 means no job, and
// other values give -1.
int JobIndexToJobFlag(int nIndex) {
  if (nIndex == 0) return 0;
  if (nIndex >= 1 && nIndex <= 17) return 1 << (nIndex - 1);
  return -1;
}

// With several flags the lowest bit wins: 0x4004 gives index 3. Flags solely above bit 16 give -1.
int JobFlagToJobIndex(uint32_t dwFlags) {
  if (dwFlags == 0) return 0;
  for (int nBit = 0; nBit <= 16; ++nBit)
    if (dwFlags & (1u << nBit)) return nBit + 1;
  return -1;
}

int GetLevelPointsPerLevel() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Brask:
    case EGameVariant::Ozul:
      return 1;
    default:
      return 2;
  }
}

int GetSpecialItemClassLimit(int nClass) {
  // These limits hold in each variant; the variant decides for the remaining classes.
  switch (nClass) {
    case 14:
    case 17:
      return 2;
    case 15:
      return 1;
    case -1:
      return 5;
    default:
      break;
  }
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return 2;
    case EGameVariant::Irda:
      return 5;
    default:
      return 0;
  }
}

// A rating of 50 is neutral at 1.0; 0 gives 0.5 and 100 gives 1.5.
float GetSkillFactor(int nRating) { return static_cast<float>(0.5 + nRating * 0.01); }

bool CPerson::IsJobDowngrade(uint32_t dwNewJob, uint32_t dwOldJob) const {
  // A shared flag means the same post, which is no downgrade, and a person outside a government
  // post has none to lose.
  if ((dwNewJob & dwOldJob) != 0 || !(m_dwJobFlag & PERSON_JOB_GOVERNMENT_MASK)) return false;
  // A new post must rank at least 100 higher to escape being a downgrade: from rank 300, 390 is
  // still one and 400 is not.
  return GetJobRank(dwNewJob) < GetJobRank(dwOldJob) + 100;
}

// Decided by the nation's ruler and a comparison of ids, not by the job flag, so the two can
// differ.
bool CPerson::IsRuler() const {
  const CNation* pNation = GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler && pRuler->m_nID == m_nID;
}

// Looks for one circumstance that justifies the person's post and stops at the first. Without a
// campaign or base castle the check fails silently; when no reason is found it logs the person. In
// neither case is the flag changed.
bool CPerson::CheckJobFlag() const {
  const CCastle* pCastle = m_pCampaignData ? m_pBaseCastle : nullptr;
  if (!pCastle) return false;
  const CNation* pNation = pCastle->m_pNation;
  const bool bCapital = pCastle->IsCapital();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  // 1. He heads the castle: the ruler at the capital, the governor elsewhere.
  const CPerson* pHead = bCapital ? pRuler : pCastle->m_pGovernor;
  if (pHead && pHead->m_nID == m_nID) return true;
  if (pCastle->m_listReserveGenerals.Contains(this)) return true;
  if (m_dwJobFlag == PERSON_JOB_FREE) return true;
  if (pCastle->m_listArmies.FindByPersonID(m_nID)) return true;
  if (m_dwJobFlag == PERSON_JOB_NINJA) return true;
  if (IsChild(true) && m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER) return true;
  // Key posts, the ruler's spouse and the nation's world armies are accepted only for a person
  // based at the capital.
  if (bCapital && pNation) {
    for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) {
      const CPerson* p = pNation->GetKeyPost(static_cast<ENationKeyPost>(i));
      if (p && p->m_nID == m_nID) return true;
    }
    if (pRuler && pRuler->m_nSpouseID == m_nID) return true;
    if (pNation->m_listWorldArmies.FindByPersonID(m_nID)) return true;
  }
  LogMessage(LOG_ERROR, "Person's job flag not valid:(name:%s, id:%d, job:%d)\n", m_szFullName,
             m_nID, static_cast<int>(m_dwJobFlag));
  return false;
}

// Needs the guest rules and excludes guests. In one variant everybody else then has the status,
// whatever the stored bit says.
bool CPerson::HasStatusBit4000() const {
  if (!(g_dwGameFlags & GAMEFLAG_GUEST_RULES) || IsGuestCharacter()) return false;
  if (GAME_GetVariant() == EGameVariant::Brask) return true;
  return (m_dwStatusFlags & 0x4000) != 0;
}

bool CPerson::IsServingOfficer() const {
  // Positive busy turns do not exclude him; a negative count does.
  return IsAdult() && m_bAlive && m_nBusyTurns >= 0 && m_dwJobFlag != PERSON_JOB_FREE &&
         m_dwJobFlag != PERSON_JOB_RULER;
}

bool CPerson::IsSpecialPerson10024() const {
  return GAME_GetVariant() == EGameVariant::Brask && m_nID == 10024;
}

int CPerson::GetPopularityBonusByTitle() const { return TitleRow(m_nTitle).popularity; }
int CPerson::GetLeadershipBonusByTitle() const { return TitleRow(m_nTitle).leadership; }
int CPerson::GetPoliticalSkillBonusByTitle() const { return TitleRow(m_nTitle).political; }
int CPerson::GetMaxDivisionsByTitle() const { return TitleRow(m_nTitle).divisions; }

int CPerson::GetTitleRequirement(int nTitle) {
  // An unknown title gets a requirement out of reach, whereas the bonus getters read it as the
  // peasant row.
  return (nTitle >= 0 && nTitle < kTitleCount) ? kTitles[nTitle].requirement : INT_MAX;
}

int32_t CPerson::GetCurrentYear() const {
  return m_pCampaignData ? m_pCampaignData->m_date.m_nYear : PERSON_DEFAULT_YEAR;
}

int CPerson::GetAge(int32_t nYear) const {
  if (nYear == PERSON_CURRENT_YEAR) nYear = GetCurrentYear();
  // An unborn person has a negative age: born in 195, he is -5 in the year 190.
  return ClampedSum(nYear, -m_nBirthYear, INT_MIN, INT_MAX);
}

// With bCountUnborn this is the exact opposite of IsAdult, so the age limits in both must change
// together. Without it, an unborn person under the general limit is neither child nor adult. The
// two special persons ignore the parameter.
bool CPerson::IsChild(bool bCountUnborn) const {
  const int nAge = GetAge(PERSON_CURRENT_YEAR);
  if (IsSpecialChild72() && m_nID == 72) return nAge < 9;
  if (IsSpecialChild10261() && m_nID == 10261) return nAge < 3;
  if (GAME_GetVariant() == EGameVariant::Brask && IsRuler()) return false;
  return bCountUnborn ? nAge < 15 : (nAge >= 0 && nAge <= 14);
}

bool CPerson::IsAdult() const {
  const int nAge = GetAge(PERSON_CURRENT_YEAR);
  if (IsSpecialChild72() && m_nID == 72) return nAge >= 9;
  if (IsSpecialChild10261() && m_nID == 10261) return nAge >= 3;
  if (GAME_GetVariant() == EGameVariant::Brask && IsRuler()) return true;
  return nAge >= 15;
}

bool CPerson::IsLivingAdult() const {
  if (!m_bAlive) return false;
  // These two count at whatever age here, even below the limits of 9 and 3 that IsAdult applies to
  // them.
  if ((IsSpecialChild10261() && m_nID == 10261) || (IsSpecialChild72() && m_nID == 72)) return true;
  return IsAdult();
}

int CPerson::GetYearsOfService(int32_t nYear) const {
  // Childhood is judged by the current year, even when service is asked for another one.
  if (IsChild(true)) return 0;
  if (nYear == PERSON_CURRENT_YEAR) nYear = GetCurrentYear();
  // The year of joining counts as a full year: joined in 190, he has 3 years in 192. A later
  // joining date gives 0.
  const int64_t n = static_cast<int64_t>(nYear) - m_dateJoined.m_nYear + 1;
  return static_cast<int>(std::clamp<int64_t>(n, 0, INT_MAX));
}

// Stores the nearest valid level and returns whether the request was met: 120 stores 99 and
// returns false.
bool CPerson::SetLevel(int nLevel) {
  m_nLevel = std::clamp(nLevel, 1, 99);
  return m_nLevel == nLevel;
}

// At level 99 nothing changes and the result is false. No level points are granted here;
// CheckLevelUp does that.
bool CPerson::RaiseLevel() {
  const int64_t n = static_cast<int64_t>(m_nLevel) + 1;
  m_nLevel = static_cast<int32_t>(std::clamp<int64_t>(n, 1, 99));
  return n >= 1 && n <= 99;
}

bool CPerson::SetAvailableLevelPoints(int nPoints) {
  m_nLevelPoints = std::max(nPoints, 0);
  return nPoints >= 0;
}

// Merit is compared with 300 times the current level and is not used up. At level 1, merit 950
// passes 300, 600 and 900 and stops short of 1200, so he reaches level 4 with three levels' worth
// of points.
bool CPerson::CheckLevelUp() {
  const int64_t nMerit = m_reward.GetMeritValue(true);
  if (nMerit < 300LL * m_nLevel || m_nLevel >= 99) return false;
  int64_t nSum = 0;
  do {
    nSum += GetLevelPointsPerLevel();
    m_bLevelUpPending = true;
    m_nLevel = std::clamp(m_nLevel + 1, 1, 99);
  } while (m_nLevel < 99 && nMerit >= 300LL * m_nLevel);
  m_nLevelPoints = static_cast<int32_t>(std::clamp<int64_t>(m_nLevelPoints + nSum, 0, INT_MAX));
  return true;
}

void CPerson::SpendPointsOnIntelligence(int nPoints, int nMinimum) {
  // The minimum is tested on the requested result, which matters for negative points: at
  // intelligence 65 with minimum 60, -10 is refused, while -5 lowers him to 60 and returns 5
  // points.
  if (static_cast<int64_t>(nMinimum) > static_cast<int64_t>(nPoints) + m_nIntelligence) return;
  if (m_nLevelPoints <= 0 && nPoints > 0) return;
  // Capping before paying means that just the points that take effect are spent: at 97, a request
  // for 5 with 10 in hand spends 3 and leaves 7.
  if (static_cast<int64_t>(nPoints) + m_nIntelligence > 99) nPoints = 99 - m_nIntelligence;
  nPoints = std::min(nPoints, m_nLevelPoints);
  m_nIntelligence += nPoints;
  m_nLevelPoints = std::max(m_nLevelPoints - nPoints, 0);
}

int CPerson::GetCombinedMerit() const {
  return ClampedSum(m_reward.GetMeritValue(true), m_nCommandRating, INT_MIN, INT_MAX);
}

// The same formula as GetBraveryRating: merit 450 gives 45, and the result stays within 1 to 99.
int CPerson::GetMeritRating() const { return std::clamp(m_reward.GetMeritValue(true) / 10, 1, 99); }

// Takes the base to which UpdateRatingsFromMerit adds merit. Saving after such an update makes the
// raised ratings the new base, so the same merit would be added again by the next update.
void CPerson::SaveRatingTables() {
  m_tableRatingsSaved.CopyFrom(m_tableRatings);
  m_tableSkillsSaved.CopyFrom(m_tableSkills);
}

void CPerson::UpdateRatingsFromMerit() {
  // Runs before the tables change, so the category figures reflect the ratings as they stood on
  // entry.
  for (int k = 0; k < 8; ++k) {
    m_anCategoryRatings[k] = m_tableRatings.GetStrength(k);
    const double f = m_tableSkills.GetRatingFactor(k);
    m_adCategoryValues[k] =
        (f * m_tableSkills.m_nStrengthRating1 / 200 + f * m_tableSkills.m_nStrengthRating2 / 200) *
        0.5;
  }
  const CReward& r = m_reward;
  // Starts from the saved value, not the current one, so repeated updates with the same merit do
  // not pile up. The clamp keeps the result within int8_t.
  auto set = [](int8_t& field, int8_t saved, int32_t share, int nHigh) {
    field = static_cast<int8_t>(std::clamp<int64_t>(static_cast<int64_t>(saved) + share, 1, nHigh));
  };
  // The references make the writes below reach the person's own tables. Strength ratings may reach
  // 99 in the first table and 100 in the second.
  struct SPair {
    CTable& current;
    const CTable& saved;
    int nStrengthHigh;
  } pairs[2] = {{m_tableRatings, m_tableRatingsSaved, 99}, {m_tableSkills, m_tableSkillsSaved, 100}};
  // The divisor sets the pace of growth: a saved merit rating of 40 with a merit total of 500
  // becomes 40 + 500 / 50 = 50.
  for (SPair& p : pairs) {
    set(p.current.m_nMeritRating2, p.saved.m_nMeritRating2, r.m_nTroopMeritTotal / 50, 99);
    set(p.current.m_nMeritRating1, p.saved.m_nMeritRating1, r.m_nTroopMeritTotal / 50, 99);
    set(p.current.m_nUnitSkill2, p.saved.m_nUnitSkill2, r.m_nTroopMerit2 / 300, 100);
    set(p.current.m_nUnitSkill0, p.saved.m_nUnitSkill0, r.m_nTroopMerit0 / 100, 100);
    set(p.current.m_nUnitSkill1, p.saved.m_nUnitSkill1, r.m_nTroopMerit1 / 200, 100);
    set(p.current.m_nUnitSkill3, p.saved.m_nUnitSkill3, r.m_nTroopMerit3 / 100, 100);
    set(p.current.m_nRatingE, p.saved.m_nRatingE, r.m_nTroopMerit0 / 100, 100);
    set(p.current.m_nUnitSkill4, p.saved.m_nUnitSkill4, r.m_nTroopMerit4 / 100, 100);
    set(p.current.m_nUnitSkill7, p.saved.m_nUnitSkill7, r.m_nTroopMerit7 / 100, 100);
    set(p.current.m_nUnitSkill6, p.saved.m_nUnitSkill6, r.m_nTroopMerit6 / 300, 100);
  }
  for (SPair& p : pairs) {
    // Strength ratings grow only once the merit rating set in the loop above has reached 99, so
    // this loop has to come second.
    if (p.current.m_nMeritRating2 != 99 || r.m_nTroopMeritTotal <= 3000) continue;
    // Only merit beyond 3000 counts: a total of 6000 leaves 3000, which adds 30 to the faster
    // rating and 20 to the slower. With equal saved ratings the second is the faster.
    const int32_t e = r.m_nTroopMeritTotal - 3000;
    const int8_t s1 = p.saved.m_nStrengthRating1;
    const int8_t s2 = p.saved.m_nStrengthRating2;
    // The higher of the two saved ratings grows faster.
    const bool bFirstHigher = s1 > s2;
    set(p.current.m_nStrengthRating1, s1, bFirstHigher ? e / 100 : e / 150, p.nStrengthHigh);
    set(p.current.m_nStrengthRating2, s2, bFirstHigher ? e / 150 : e / 100, p.nStrengthHigh);
  }
}

int CPerson::CountNotableSkills() const {
  int n = 0;
  for (uint32_t bit : {0x8u, 0x80u, 0x100u, 0x4000000u, 0x20000000u, 0x40000000u})
    if (m_dwSpecialSkills & bit) ++n;
  return n;
}

int CPerson::GetIntegrityTrend() {
  int64_t d = 0;
  // The unsigned cast also puts negative values out of range. An initial integrity outside 0 to
  // 100 is replaced by the current one, which gives the neutral trend of 50 unless that value is
  // 0.
  if (static_cast<uint32_t>(m_nInitialIntegrity) <= 100)
    d = static_cast<int64_t>(m_nIntegrity) - m_nInitialIntegrity;
  else
    m_nInitialIntegrity = m_nIntegrity;
  // An initial integrity of 0 gives no quotient: the trend is then 1.
  if (m_nInitialIntegrity == 0) return 1;
  // From 40 to 50 the change is 10 / 40 * 50 = 12.5; adding 0.5 and rounding down gives 13, so the
  // trend is 63.
  const double q = static_cast<double>(d) / m_nInitialIntegrity * 50.0 + 0.5;
  return static_cast<int>(std::clamp(50.0 + std::floor(q), 1.0, 99.0));
}

int CPerson::AdjustLoyalty(int nAmount) { return m_nLoyalty = ClampedSum(m_nLoyalty, nAmount, 1, 99); }
void CPerson::AdjustBattleRating(int nAmount) {
  m_tableRatings.m_nBattleRating = ClampedSum(m_tableRatings.m_nBattleRating, nAmount, 1, 99);
}
void CPerson::AdjustVirtue(int nAmount) { m_nVirtue = ClampedSum(m_nVirtue, nAmount, 1, 99); }
void CPerson::AdjustIntegrity(int nAmount) { m_nIntegrity = ClampedSum(m_nIntegrity, nAmount, 1, 99); }
// Leadership may fall to 0, while loyalty, virtue, integrity, ambition and boldness stop at 1.
void CPerson::AdjustLeadership(int nAmount) {
  m_nLeadership = static_cast<int8_t>(ClampedSum(m_nLeadership, nAmount, 0, 99));
}
void CPerson::AdjustAmbition(int nAmount) { m_nAmbition = ClampedSum(m_nAmbition, nAmount, 1, 99); }
int CPerson::AdjustBoldness(int nAmount) {
  return m_nBoldness = ClampedSum(m_nBoldness, nAmount, 1, 99);
}
void CPerson::AddToRuntimeCounter(int nAmount) {
  m_nRuntimeCounter = ClampedSum(m_nRuntimeCounter, nAmount, 0, INT_MAX);
}

// Weighs skills at 0.7 and ratings at 0.3, times the men. Types 2 and 6 count threefold, but only
// up to the cavalry limit: skill 80, rating 60, 100 men and a limit of 60 give 74 * 60 * 3 =
// 13320. A negative count asks about the person's own troop.
double CPerson::GetTroopStrength(int nUnitType, int nCount) const {
  const int32_t n = nCount < 0 ? m_nTroopCount : nCount;
  const int32_t nLimited = nCount < 0 ? m_nCavalryLimit : std::min(m_nCavalryLimit, nCount);
  int nMultiplier = 1;
  int32_t nCounted = 0;
  if (nUnitType == 2 || nUnitType == 6) {
    nMultiplier = 3;
    nCounted = nLimited;
  } else if (nUnitType >= 0 && nUnitType <= 7) {
    nCounted = n;
  }
  if (n != 0) {
    const double s = (0.7 * m_tableSkills.GetStrength(nUnitType) +
                      0.3 * m_tableRatings.GetStrength(nUnitType)) *
                     nCounted * nMultiplier;
    return s < 1.0 ? 1.0 : s;
  }
  // With no men the result is the rating alone, tripled for types 2 and 6 and at least 1.
  return std::max(m_tableRatings.GetStrength(nUnitType) * nMultiplier, 1);
}

int CPerson::GetSkillStrength(int nTroopType) const {
  const int nKind = RatingKindOfTroopType(nTroopType);
  return nKind < 0 ? 0 : m_tableSkills.GetStrength(nKind);
}

int CPerson::GetSoldiersOfClass(int nClass) const {
  const int32_t n = m_nTroopCount;
  // Class -1 asks for the whole troop, the general included; the classes below leave him out.
  if (nClass == -1) return n;
  // The general is one of his troops; all the others serve in his class. (Capping the class
  // at 59 and counting the rest in another class would turn a large cavalry or gun troop into
  // foot soldiers in every army figure.)
  const int32_t s = std::max(n - 1, 0);
  int nMain = -1;
  // These pairs agree with RatingKindOfTroopType for types 0 to 4. A troop of 50 of type 3 gives
  // 49 for class 6 and 0 for another class.
  switch (m_nTroopType) {
    case 0: nMain = 0; break;
    case 1: nMain = 1; break;
    case 2: nMain = 2; break;
    case 3: nMain = 6; break;
    case 4: nMain = 3; break;
    default: return 0;
  }
  return nClass == nMain ? s : 0;
}

bool CPerson::CanLeadUnitType(int nUnitType, double dRatio, int nMinimum) const {
  // His present type needs no reserve, and without a campaign there is no castle stock to test.
  if (nUnitType == m_nTroopType || !m_pCampaignData) return true;
  const CCastle* pCastle = m_pBaseCastle;
  if (!pCastle) return false;
  const int32_t n = m_nTroopCount;
  if (n < nMinimum) return false;
  const double d = n * dRatio;
  // The share that dRatio takes must reach the minimum as well, and it counts as at least one man.
  if (std::max(d, 1.0) < nMinimum) return false;
  const CCastleResource& r = pCastle->m_resource;
  int32_t nReserve = 0;
  // Type 0 reads light infantry and type 1 heavy, the reverse of the goal kinds in
  // GetGovernorTargetRatio. Types without a stock, such as 5 and 7, are refused.
  switch (nUnitType) {
    case 0: nReserve = r.m_nLightInfantry; break;
    case 1: nReserve = r.m_nHeavyInfantry; break;
    case 2: nReserve = r.m_nCavalry; break;
    case 3: nReserve = r.m_nRiflemen; break;
    case 4: nReserve = r.m_nArchers; break;
    case 6: nReserve = r.m_nUnitType6; break;
    case 8: nReserve = r.m_nUnitType8; break;
    default: return false;
  }
  // The share must be exceeded, not just met: for 100 men at ratio 0.5, a reserve of 51 is enough
  // and 50 is not. The first test matters for ratios of 1 and above, where a reserve equal to the
  // troop is enough.
  return nReserve >= n || nReserve > d;
}

bool CPerson::CanBeTransferred() const {
  if (!IsAvailable() || (m_dwJobFlag & (PERSON_JOB_FREE | PERSON_JOB_NINJA | PERSON_JOB_RULER))) return false;
  // A person in one of the campaign's world armies stays where he is; without a campaign this test
  // is skipped.
  return !m_pCampaignData || !m_pCampaignData->m_worldArmyList.FindByPersonID(m_nID);
}
