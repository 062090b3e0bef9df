// A person's links into the campaign: the link pass after a load, his superior, his standing at
// a castle and the figures the campaign rules ask of him.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

// Turns the ids a loaded person carries into pointers, then answers campaign questions from his
// job flags, nation and base castle. The link pass looks the base castle's id up in the castle
// map. An unknown id leaves a null pointer and is logged, unless it is -1, which stands for no
// castle. The superior, the policy mask and the size comparison read that pointer, so the pass
// must run before them, while the availability check compares the stored id. The name changes at
// the end save the old full name before rebuilding it.
void CPerson::ConvertLinkIDsToRealPointers(const CJobIDMap& jobs, const CHistoryIDMap& history,
                                           const CCastleIDMap& castles) {
  m_listMissions.ConvertLinkIDsToRealPointers(jobs);
  m_listHistoryIDs.ConvertLinkIDsToRealPointers(history);
  auto it = castles.find(m_nBaseCastleID);
  m_pBaseCastle = it == castles.end() ? nullptr : it->second;
  if (!m_pBaseCastle && m_nBaseCastleID != -1) LogMissingLinkID("person's base castle", m_nBaseCastleID);
}

CPerson* CPerson::GetSuperior() const {
  if (m_dwJobFlag & PERSON_JOB_RULER) return nullptr;
  const CNation* pNation = GetNation();
  if (!pNation) return nullptr;
  CPerson* pRuler = pNation->GetRuler(false);
  // These jobs answer straight to the ruler, so the result is null when the nation has no ruler.
  if (m_dwJobFlag & 0x40c8) return pRuler;
  if (m_dwJobFlag & 0x720) {
    CPerson* pPrime = pNation->GetKeyPost(NATION_POST_PRIME_MINISTER);
    return pPrime ? pPrime : pRuler;
  }
  // This is an equality test, unlike the mask tests above: a general who carries another job bit
  // as well does not get the governor as his superior.
  if (m_dwJobFlag == PERSON_JOB_GENERAL) {
    CPerson* pGovernor = m_pBaseCastle ? m_pBaseCastle->m_pGovernor : nullptr;
    return pGovernor ? pGovernor : pRuler;
  }
  return nullptr;
}

// The strict form also demands a living adult with no busy turns left; the loose form asks for no
// more than the right base and a job.
bool CPerson::IsAvailableInCastle(int32_t nCastleID, bool bStrict) const {
  if (m_nBaseCastleID != nCastleID || m_dwJobFlag == PERSON_JOB_FREE) return false;
  return !bStrict || (IsLivingAdult() && m_nBusyTurns == 0);
}

void CPerson::DriftLoyaltyTowardSatisfaction() {
  if (m_nLoyalty < m_nSatisfaction)
    ++m_nLoyalty;
  else if (m_nLoyalty > m_nSatisfaction)
    --m_nLoyalty;
  // The clamp follows the step, so loyalty 99 with satisfaction 100 goes to 100 and comes back to
  // 99, and loyalty never settles at 0.
  m_nLoyalty = std::clamp(m_nLoyalty, 1, 99);
}

// Personality bits and the base castle's culture are combined by OR: personality 0x4000 gives
// 0x20, and culture 3 adds 0x40, making 0x60.
int CPerson::GetPolicyPreferenceMask() const {
  int nMask = 0;
  const struct {
    uint32_t dwBit;
    int nPolicy;
  } kLeanings[] = {{0x4000, 0x20}, {0x8000, 0x10}, {0x10000, 0x40}, {0x20000, 0x2000}, {0x40000, 0x100}};
  for (const auto& l : kLeanings)
    if (m_dwInitialPersonality & l.dwBit) nMask |= l.nPolicy;
  if (!m_pCampaignData || !m_pBaseCastle) return nMask;
  switch (m_pBaseCastle->GetCulture()) {
    case 1: case 2: return nMask | 0x410;
    case 3: return nMask | 0x40;
    case 4: case 6: case 8: return nMask | 0x20;
    case 5: return nMask | 0x1080;
    case 7: return nMask | 0x60;
    case 9: return nMask | 0x6430;
    default: return nMask;
  }
}

int CPerson::GetResourceDealCost(int nKind) const {
  int nCost = 0;
  switch (nKind) {
    case 0: nCost = m_nNationID == 22 ? 800 : 1600; break;
    case 1: {
      const CCastle* pBase = GetBaseCastle();
      // The subtraction is done in 64 bits. Capacity 250 against a goal of 100 leaves a gap of 150
      // and costs 1500; without a gap or a base castle the price is 1000.
      const int64_t nGap = pBase ? static_cast<int64_t>(pBase->GetResourceCapacity(1, true)) -
                                       pBase->m_resource.m_nLightInfantryGoal
                                 : 0;
      nCost = nGap > 0 ? static_cast<int>(std::min<int64_t>(10 * nGap, INT32_MAX)) : 1000;
      break;
    }
    case 2: nCost = m_nNationID == 12 ? 1100 : 2200; break;
    case 3: nCost = 1400; break;
    case 4: nCost = m_nNationID == 9 ? 1500 : 3000; break;
    case 5: nCost = 1000; break;
    default: return 0;
  }
  double dFactor = 1.0;
  if (m_nPoliticalSkill >= 80 && m_nPoliticalSkill <= 89)
    dFactor = 0.9;
  else if (m_nPoliticalSkill >= 90 && m_nPoliticalSkill <= 98)
    dFactor = 0.8;
  else if (m_nPoliticalSkill == 99)
    dFactor = 0.65;
  // The discount uses the bare political skill, without items or title, and the fraction is
  // dropped: a cost of 1600 at skill 85 becomes 1440.
  return dFactor == 1.0 ? nCost : static_cast<int>(std::trunc(nCost * dFactor));
}

int CPerson::GetSuccessfulMissionCount() const {
  // Any of the bits 0x2, 0x4 and 0x8 counts as success; a result holding just 0x1 does not.
  return static_cast<int>(std::count_if(
      m_listMissions.m_lstJobs.begin(), m_listMissions.m_lstJobs.end(),
      [](const CJob* p) { return p && (p->m_dwResultType & 0xe) != 0; }));
}

CJob* CPerson::GetLatestMissionRecord() const {
  CJob* pLatest = nullptr;
  // The first record that is not null is taken without a comparison, and a list without one gives
  // null.
  for (CJob* p : m_listMissions.m_lstJobs)
    if (p && (!pLatest || p->m_date.IsLaterThan(pLatest->m_date))) pLatest = p;
  return pLatest;
}

bool CPerson::IsEligibleForPost() const {
  if (!m_bAlive || !IsAdult() || m_dwJobFlag == PERSON_JOB_FREE) return false;
  // Outside this variant, a living adult with a job is enough; the family and spouse exclusions
  // below apply to Irda alone.
  if (!GAME_IsIrda()) return true;
  if (m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER) return false;
  const CNation* pNation = GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return !(pRuler && m_nSpouseID == pRuler->m_nID);
}

bool CPerson::IsCastleLargerThanBase(const CCastle* pCastle) const {
  const CCastle* pBase = m_pCampaignData ? m_pBaseCastle : nullptr;
  return pCastle && pBase && pCastle->m_resource.m_nPopulation > pBase->m_resource.m_nPopulation;
}

void CPerson::AdoptAlternativePersonalName() {
  // The old full name must be saved first, because it is overwritten below. The personal name has
  // to change before the full name is built from it.
  std::snprintf(m_szOtherName, sizeof m_szOtherName, "%s", m_szFullName);
  std::snprintf(m_szPersonalName, sizeof m_szPersonalName, "%s", m_szAltPersonalName);
  // A name longer than its field is cut to it.
  const std::string strFull = std::string(m_szFamilyName) + " " + m_szPersonalName;
  std::snprintf(m_szFullName, sizeof m_szFullName, "%s", strFull.c_str());
  std::snprintf(m_szCommonName, sizeof m_szCommonName, "%s", m_szFullName);
}

// The child takes this person's id as father and his family name but keeps his own personal name;
// his former full name survives as his other name.
void CPerson::AdoptAsChild(CPerson& other) const {
  other.m_nFatherID = m_nID;
  std::snprintf(other.m_szOtherName, sizeof other.m_szOtherName, "%s", other.m_szFullName);
  std::snprintf(other.m_szFamilyName, sizeof other.m_szFamilyName, "%s", m_szFamilyName);
  const std::string strFull = std::string(m_szFamilyName) + " " + other.m_szPersonalName;
  std::snprintf(other.m_szFullName, sizeof other.m_szFullName, "%s", strFull.c_str());
}
