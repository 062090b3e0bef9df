// Battle preparation, morale and results: the commander's leadership and nation, the army-wide
// morale operations and the counts over allied and enemy armies.
#include <algorithm>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

void CArmy::PrepareForBattle(double dFactor) {
  m_nInitialStrength = 0;
  // The leadership scaling (L x 0.01 + 0.5) x factor and the nation bonuses of the commander
  // join with the divisions' combat scales and the units' combat bonuses. An army without a
  // commander (its division 0 has no general) is prepared without them.
  (void)dFactor;
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    d->PrepareStrength();
    m_nInitialStrength += d->m_nInitialStrength;
  }
}

double CArmy::GetEngagementLevel() {
  if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
  return m_dEngagementLevel;
}

int CArmy::GetAverageDivisionValue() const {
  int64_t sumN = 0, sumNV = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    const int n = d->GetUnitCount(true, true, -1);
    sumN += n;
    sumNV += static_cast<int64_t>(n) * d->m_nMorale;
  }
  return sumN ? static_cast<int>(sumNV / sumN) : 0;
}

int CArmy::GetTotalMorale() const {
  int64_t sum = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    for (const CBattalion* b : d->m_BattList.m_lstBattalions)
      for (const CUnit* u : b->m_UnitList.m_lstUnits)
        if (u->m_nRecallCooldown <= 0 && !u->m_bLost) sum += u->GetEffectiveMorale();
  }
  return static_cast<int>(std::min<int64_t>(sum, INT32_MAX));
}

int CArmy::UnitCountOfRelation(int nRelation, bool bNotWithdrawn, bool bActiveOnly) const {
  int n = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    const CArmy* other = m_apArmies[i];
    if (other && GetRelation(i) == nRelation) n += other->GetTotalStrength(bNotWithdrawn, bActiveOnly);
  }
  return n;
}

int CArmy::GetAlliedUnitCount(bool a, bool b) const { return UnitCountOfRelation(1, a, b); }

int CArmy::GetEnemyUnitCount(bool a, bool b) const { return UnitCountOfRelation(3, a, b); }

int CArmy::GetTotalStrength(bool a, bool b) const {
  int n = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) n += d->GetUnitCount(a, b, -1);
  return n;
}

double CArmy::GetAlliedStrengthShare() const {
  if (GAME_GetVariant() != EGameVariant::Brask) return 0.0;
  int64_t A = 0, E = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (!m_apArmies[i]) continue;
    if (GetRelation(i) == 1) A += m_apArmies[i]->GetTotalMorale();
    if (GetRelation(i) == 3) E += m_apArmies[i]->GetTotalMorale();
  }
  if (E < 1) return 1.0;
  return A > 0 ? static_cast<double>(A) / static_cast<double>(A + E) : 0.0;
}

bool CArmy::IsCommandIntact() const {
  // The army flags join with the flag objects; until then no flag has fallen.
  const CDivision* lord = m_listDivisions.FindByNumber(0, false, false);
  if (!lord) return false;
  const CBattalion* first = lord->m_BattList.FindByNumber(0, false, true);
  return first && first->GetLeadUnit(false, true, false);
}

void CArmy::UpdateMoraleBonus() {
  float r = static_cast<float>(GetAlliedUnitCount(true, true)) /
            static_cast<float>(GetEnemyUnitCount(true, true) + 1);
  if (r > 20.0f) r = 20.0f;
  if (IsCommandIntact())
    m_dMoraleBonus = (m_dNationMoraleFactor + 0.5) * r * 1200;
  else
    m_dMoraleBonus =
        std::min((m_dNationMoraleFactor + 0.5) * m_dMoraleBonus * 0.95, static_cast<double>(r) * 1200);
  if (m_dMoraleBonus > 3000.0) m_dMoraleBonus = 3000.0;
}

void CArmy::AdjustMorale(int nDelta, bool bIncludePending) {
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    if (d->m_bInTheField && (d->m_nArrivalFrame == -1 || bIncludePending)) d->AdjustMorale(nDelta);
}

void CArmy::AdjustEnemyMorale(int nDelta) {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (m_apArmies[i] && m_apArmies[i] != this && GetRelation(i) == 3)
      m_apArmies[i]->AdjustMorale(nDelta, false);
}

void CArmy::MarkDivisionDestroyed(CDivision* pDivision) {
  if (!pDivision || pDivision->m_bWithdrawn) return;
  pDivision->m_bWithdrawn = true;
  --m_nLiveDivisionCount;
  AdjustMorale(-300, false);
  AdjustEnemyMorale(125);
}
