// A person's effective skills (with his items' and title's bonuses), the worth of his troops and
// of him as a general, the spending of level points and the small judgements built on them.
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonItemSums.h"
#include "shell/GameFlags.h"
#include "units/records/UnitsDefine.h"

namespace {
// The effect bits of the items, by the rating they raise.
constexpr uint32_t kEffectPolitical = 0x10000;
constexpr uint32_t kEffectCombat = 0x20000;
constexpr uint32_t kEffectLeadership = 0x80000;
constexpr uint32_t kEffectIntelligence = 0x800000;
// The unit-skill effect of troop types 0..4.
constexpr uint32_t kUnitSkillEffects[5] = {0x4000, 0x8000, 0x10, 0x40000, 0x40};

// Stored general values from 0 to this limit count as valid; anything outside asks for a fresh
// computation.
constexpr int kMaxGeneralValue = 9999;
constexpr int kLastTroopType = 4;  // the types offered: light and heavy infantry, cavalry,
                                   // riflemen, archers

// How many of the items are of the kinds 14 or 17 (the paired items).
int CountPairedItems(const std::vector<SOwnedItem>& items) {
  // The callers grant the pair effect at a sum of exactly 2.
  return CountItemsOfKind(items, 14) + CountItemsOfKind(items, 17);
}
}  // namespace

int CPerson::GetCombatSkill(bool bWithItems) const {
  return m_nCombatSkill + (bWithItems ? SumItemEffect(GetOwnedItems(*this), kEffectCombat) : 0);
}

int CPerson::GetIntelligence(bool bWithItems) const {
  return m_nIntelligence +
         (bWithItems ? SumItemEffect(GetOwnedItems(*this), kEffectIntelligence) : 0);
}

int CPerson::GetLeadership(bool bWithItems, bool bWithTitle) const {
  // The title's bonus counts only for the plain reading: with items it is left out.
  if (bWithItems) return m_nLeadership + SumItemEffect(GetOwnedItems(*this), kEffectLeadership);
  return m_nLeadership + (bWithTitle ? GetLeadershipBonusByTitle() : 0);
}

// Unlike leadership, the item and title bonuses can both be counted in one reading.
int CPerson::GetPoliticalSkill(bool bWithItems, bool bWithTitle) const {
  int n = m_nPoliticalSkill;
  if (bWithItems) n += SumItemEffect(GetOwnedItems(*this), kEffectPolitical);
  if (bWithTitle) n += GetPoliticalSkillBonusByTitle();
  return n;
}

int CPerson::GetSurvivalRating(bool bWithItems) const {
  if (!bWithItems) return m_nSurvivalRating;
  const std::vector<SOwnedItem> items = GetOwnedItems(*this);
  // One item of kind 4 and two of kind 7 change the rating by 100 - 50 = 50.
  return m_nSurvivalRating + 100 * CountItemsOfKind(items, 4) - 25 * CountItemsOfKind(items, 7);
}

int CPerson::GetUnitSkill(int nType, bool bWithItems) const {
  // The range check also protects the index into the effect table below.
  if (nType < 0 || nType > kLastTroopType) return -1;
  const int nBase = GetUnitSkill(nType);
  if (!bWithItems) return nBase;
  return nBase + SumItemEffect(GetOwnedItems(*this), kUnitSkillEffects[nType]);
}

int CPerson::GetItemBattleValueA() const {
  return 1000 * CountItemsOfKind(GetOwnedItems(*this), 23);
}

int CPerson::GetItemBattleValueB(bool bFlag) const {
  const std::vector<SOwnedItem> items = GetOwnedItems(*this);
  // Only the first part depends on the flag; the pair bonus applies either way. Without the flag,
  // one item each of kinds 16, 14 and 17 gives 1 + 5 = 6.
  int n = bFlag ? 300 * CountItemsOfKind(items, 7)
                : CountItemsOfKind(items, 16) + CountItemsOfKind(items, 28);
  if (CountPairedItems(items) == 2) n += 5;
  return n;
}

int CPerson::GetItemBattleValueC() const {
  const std::vector<SOwnedItem> items = GetOwnedItems(*this);
  int n = -200 * CountItemsOfKind(items, 16);
  if (CountPairedItems(items) == 2) n -= 500;
  return n;
}

int CPerson::GetItemBattleValueD() const {
  return -100 * CountItemsOfKind(GetOwnedItems(*this), 4);
}

uint32_t CPerson::GetSpecialAbilityFlags() const {
  uint32_t dw = m_dwSpecialAbilities;
  // Abilities are joined by OR, so an item can add one but never take one away.
  for (const SOwnedItem& item : GetOwnedItems(*this)) dw |= item.dwAbilities;
  return dw;
}

// Estimates the fighting worth of nCount men of one type under this person; -1 stands for his
// present troop count. Zero men are worth 0, while any other count is worth at least 1.
double CPerson::GetTroopValue(int nUnitType, int nCount) const {
  if (nCount == -1) nCount = m_nTroopCount;
  if (nCount == 0) return 0.0;
  float fMultiplier = 1.0f;
  if (const CCastle* pCastle = m_pCampaignData ? GetBaseCastle() : nullptr)
    fMultiplier = GetUnitTypeMultiplier(nUnitType, pCastle->m_nCulture);
  const float fValue = GetUnitTypeValue(nUnitType);
  const int n = RoundFloatToInt(fValue * fMultiplier * static_cast<float>(nCount));
  // Type 8 lies outside the ordinary troop types and has a skill field of its own.
  const int s = nUnitType == 8 ? m_nSpecialUnitSkill : GetSkillStrength(nUnitType);
  const float k = static_cast<float>(s * 0.01 + 0.5);
  const int L = GetLeadership(true, false);
  const int C = GetCombatSkill(true);
  // With n = 1000 and skill strength, leadership and combat skill all at 50, k is 1.0 and the
  // value is 1000 * (0.85 * 2.0 + 0.15) = 1850.
  const double dValue = n * (0.85 * (C * 0.01 + k + L * 0.01) + 0.15);
  return dValue < 1.0 ? 1.0 : dValue;
}

int CPerson::ComputeGeneralValue() const {
  const CTable& t = m_tableSkills;
  // The unit skills come from the bare table, while combat skill and leadership below include
  // items. With the five unit skills at 50, w is 125 + 500 + 150 + 50 = 825; an average a of 60
  // then gives 4950 / 10 = 495.
  const int64_t w = static_cast<int64_t>(std::floor(1.5 * t.m_nUnitSkill1 + t.m_nUnitSkill0)) +
                    10 * t.m_nUnitSkill6 + 3 * t.m_nUnitSkill2 + t.m_nUnitSkill3;
  const int a = (GetCombatSkill(true) + GetLeadership(true, false)) / 2;
  const int64_t v = static_cast<int64_t>(std::floor(a / 10.0 * static_cast<double>(w))) / 10;
  return static_cast<int>(std::clamp<int64_t>(v, 0, kMaxGeneralValue));
}

// Computes the value on demand and keeps it, which is why the method is not const. A stored value
// within range is returned as it is, even if skills or items have changed since.
int CPerson::GetGeneralValue() {
  if (m_nGeneralValue < 0 || m_nGeneralValue > kMaxGeneralValue)
    m_nGeneralValue = ComputeGeneralValue();
  return m_nGeneralValue;
}

// Passing -1, or any other value out of range, forces a new computation.
void CPerson::SetGeneralValue(int nValue) {
  m_nGeneralValue = nValue < 0 || nValue > kMaxGeneralValue ? ComputeGeneralValue() : nValue;
}

void CPerson::SpendPointsOnLeadership(int nPoints, int nMinimum) {
  const int L = m_nLeadership;
  const int P = m_nLevelPoints;
  // The minimum is tested against the requested result, before the cuts below. A negative nPoints
  // passes the points test and hands points back.
  if (nMinimum > L + nPoints || (P <= 0 && nPoints > 0)) return;
  // The cut to 99 comes before the payment, so points that could not be used are not spent:
  // leadership 95 with 10 points and a request of 8 ends at 99 with 6 left.
  if (L + nPoints > 99) nPoints = 99 - L;
  nPoints = std::min(nPoints, P);
  m_nLeadership = static_cast<int8_t>(std::clamp(L + nPoints, 0, 99));
  m_nLevelPoints = std::max(0, P - nPoints);
}

void CPerson::SpendPointsOnCombatSkill(int nPoints, int nMinimum) {
  const int C = m_nCombatSkill;
  const int P = m_nLevelPoints;
  // Here the request is cut to the points he has before the minimum is tested: skill 50, 3 points
  // and a request of 10 reach 53, so a minimum of 55 refuses the whole spending.
  nPoints = std::min(nPoints, P);
  if (nMinimum > C + nPoints || (P <= 0 && nPoints > 0)) return;
  if (C + nPoints > 99) nPoints = 99 - C;
  m_nCombatSkill = std::clamp(C + nPoints, 1, 99);
  m_nLevelPoints = std::max(0, P - nPoints);
}

void CPerson::ChooseBestTroopType() {
  int nBestType = 0;
  auto nBest = static_cast<int64_t>(GetTroopValue(0, m_nTroopCount));
  for (int nType = 1; nType <= kLastTroopType; ++nType) {
    int nCount = m_nTroopCount;
    // Cavalry and riflemen are valued at no more men than their own limits allow, so 500 men with
    // a cavalry limit of 200 count as 200 horsemen.
    if (nType == 2) nCount = std::min(nCount, m_nCavalryLimit);
    if (nType == 3) nCount = std::min(nCount, m_nRiflemanLimit);
    const auto nValue = static_cast<int64_t>(GetTroopValue(nType, nCount));
    // On equal whole values the lower type number wins.
    if (nValue > nBest) {
      nBest = nValue;
      nBestType = nType;
    }
  }
  m_nTroopType = nBestType;
  MarkChanged();
}

void CPerson::SetTroopType(int32_t nType) {
  m_nTroopType = nType;
  MarkChanged();
}

void CPerson::SetTroopCount(int32_t nCount) {
  m_nTroopCount = nCount;
  MarkChanged();
}

bool CPerson::IsGenericCharacter(bool bRatings) {
  if (m_bHistorical || m_nFatherID != -1 || IsRuler()) return false;
  if (ConfirmGovernorJob()) return false;
  // Guests pass only when ratings are asked for and this game flag is set.
  const bool bGuestsCount = bRatings && (g_dwGameFlags & 0x1000000);
  if (!bGuestsCount && IsGuestCharacter()) return false;
  if (!bRatings) return true;
  // With ratings asked for, one bare unit skill above 90 is enough.
  for (int nType = 0; nType <= kLastTroopType; ++nType)
    if (GetUnitSkill(nType) > 90) return true;
  return false;
}

void CPerson::TakeAsSubordinate(CPerson* pOther) {
  if (!pOther) return;
  pOther->m_nSuperiorID = m_nID;
  pOther->m_pSuperior = this;
  pOther->SetNationID(m_nNationID);
  // If the new subordinate was this person's own superior, the old link is cut, or the two would
  // point at each other. Passing the person himself therefore leaves him without a superior.
  if (m_pSuperior == pOther || m_nSuperiorID == pOther->m_nID) {
    m_nSuperiorID = -1;
    m_pSuperior = nullptr;
  }
}

int CPerson::GetNationRecordGain() const {
  const CHistoryRecord* pRecord = m_listHistoryIDs.FindLatest(m_nNationID);
  if (!pRecord) return 0;
  // A loss counts as 0 and a gain is capped at 100, so a rise from 120 to 300 gives 100.
  const int64_t d = static_cast<int64_t>(pRecord->m_anFigures[HISTORY_END_ECONOMY]) - pRecord->m_anFigures[HISTORY_START_ECONOMY];
  return static_cast<int>(std::clamp<int64_t>(d, 0, 100));
}

void CPerson::LearnFromSpouse() {
  if (m_nSpouseID == -1) return;
  CPerson* pSpouse =
      m_pCampaignData ? m_pCampaignData->m_personList.FindById(m_nSpouseID) : nullptr;
  // A spouse who is dead or cannot be found ends the marriage link; one in another nation, tested
  // below, keeps it but teaches nothing.
  if (!pSpouse || !pSpouse->m_bAlive) {
    m_nSpouseID = -1;
    return;
  }
  if (pSpouse->m_nNationID != m_nNationID) return;
  // A spouse at 80 teaches up to 59, since the bound of 60 is not below itself. The roll is drawn
  // only when the gap exists, so the order of these tests affects the random stream.
  if (m_nIntelligence < 0.75 * pSpouse->m_nIntelligence &&
      RandomInt(1, 100, 0, __FILE__, __LINE__) < 5)
    SetIntelligence(m_nIntelligence + 1);
  if (m_nCombatSkill < 0.75 * pSpouse->m_nCombatSkill &&
      RandomInt(1, 100, 0, __FILE__, __LINE__) < 5)
    SetCombatSkill(m_nCombatSkill + 1);
  // Leadership is stored in 8 signed bits, hence the cap of 127 before the cast.
  if (m_nLeadership < 0.75 * pSpouse->m_nLeadership && RandomInt(1, 100, 0, __FILE__, __LINE__) < 5)
    m_nLeadership = static_cast<int8_t>(std::min(127, m_nLeadership + 1));
}
