// The attributes of a person that the satisfaction, skill and creation rules read: age and
// childhood, the ruler test, the title bonuses, the skill strength of a troop type, loyalty and
// the superior.
#include <algorithm>
#include <climits>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The year of a person without campaign data.
constexpr int32_t kYearWithoutCampaign = 1548;

int32_t CurrentYear(const CCampaignData* pCampaign) {
  return pCampaign ? pCampaign->m_date.m_nYear : kYearWithoutCampaign;
}
}  // namespace

// A person without a nation, or whose nation has no ruler, is not one; ids are compared, not
// pointers.
bool CPerson::IsRuler() const {
  const CNation* pNation = GetNation();
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  return pRuler && pRuler->m_nID == m_nID;
}

// Titles carry no bonuses until the title tables join the person.
int CPerson::GetLeadershipBonusByTitle() const { return 0; }
int CPerson::GetPoliticalSkillBonusByTitle() const { return 0; }
int CPerson::GetPopularityBonusByTitle() const { return 0; }

int CPerson::GetSkillStrength(int nTroopType) const {
  // Maps troop types 0..8 to the skill table's kinds. Types 5, 7 and 8 have no kind and yield 0;
  // type 3 reads kind 6, so the two numberings must not be mixed.
  static const int kKinds[9] = {0, 1, 2, 6, 3, -1, 4, -1, -1};
  if (nTroopType < 0 || nTroopType > 8 || kKinds[nTroopType] < 0) return 0;
  return m_tableSkills.GetStrength(kKinds[nTroopType]);
}

int CPerson::GetAge(int32_t nYear) const {
  // INT32_MAX stands for the current year. Before the birth year the result is negative: born
  // 1550, asked for 1548, gives -2.
  if (nYear == INT32_MAX) nYear = CurrentYear(m_pCampaignData);
  return static_cast<int>(static_cast<int64_t>(nYear) - m_nBirthYear);
}

bool CPerson::IsChild(bool bCountUnborn) const {
  if (GAME_GetVariant() == EGameVariant::Brask && IsRuler()) return false;
  const int nAge = GetAge(INT32_MAX);
  // A negative age, a person not yet born, passes the first test but not the second.
  return bCountUnborn ? nAge < 15 : (nAge >= 0 && nAge <= 14);
}

int CPerson::AdjustLoyalty(int nAmount) {
  // The 64-bit sum cannot overflow before the clamp: 95 plus 10 gives 99.
  m_nLoyalty =
      static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(m_nLoyalty) + nAmount, 1, 99));
  return m_nLoyalty;
}

CPerson* CPerson::GetSuperior() const {
  if (m_pSuperior) return m_pSuperior;
  return m_pCampaignData && m_nSuperiorID > 0
             ? m_pCampaignData->m_personList.FindById(m_nSuperiorID)
             : nullptr;
}

bool CPerson::IsStatusValid() const {
  return m_dwStatusFlags == 0 || (m_dwStatusFlags & 0x2a08) != 0;
}

int CPerson::GetIntegrityTrend() {
  // The unsigned cast also catches a negative baseline. The current integrity then replaces it, so
  // this getter can write.
  if (static_cast<uint32_t>(m_nInitialIntegrity) > 100) m_nInitialIntegrity = m_nIntegrity;
  if (m_nInitialIntegrity == 0) return 1;
  const double d = m_nIntegrity - m_nInitialIntegrity;
  // 50 means unchanged: a rise from 25 to 30 gives 5 / 25 * 50 = 10, hence 60.
  const double v = 50 + std::floor(d / m_nInitialIntegrity * 50 + 0.5);
  return static_cast<int>(std::clamp(v, 1.0, 99.0));
}

void CPerson::SetBaseCastle(int32_t nCastleID, bool bLoading, bool /*bArg1*/, bool /*bArg2*/) {
  // Loading only resolves the pointer and leaves the castle lists alone.
  if (bLoading) {
    m_nBaseCastleID = nCastleID;
    m_pBaseCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
    return;
  }
  if (nCastleID == m_nBaseCastleID) return;
  m_nBaseCastleID = nCastleID;
  if (!m_pCampaignData) return;
  if (m_pBaseCastle) {
    // The old castle must drop the person before the pointer moves on.
    m_pBaseCastle->m_personList.RemovePerson(this);
    m_pBaseCastle->m_listReserveGenerals.RemovePerson(this);
  }
  m_pBaseCastle = m_pCampaignData->m_castleList.FindByID(nCastleID);
  if (!m_pBaseCastle) return;
  if (!m_pBaseCastle->m_personList.Contains(this)) m_pBaseCastle->m_personList.AddTail(this);
  if (m_dwJobFlag == PERSON_JOB_GENERAL && !m_pBaseCastle->m_listReserveGenerals.Contains(this))
    m_pBaseCastle->m_listReserveGenerals.AddTail(this);
}
