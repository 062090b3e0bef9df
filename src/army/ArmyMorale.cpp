// Battle preparation, morale and results: the commander's leadership and nation, the army-wide
// morale operations and the counts over allied and enemy armies.
#include <algorithm>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// A nation's combat bonus for the battalion types 0, 1, 2, 3 and 6 and its morale factor.
struct SNationBonus {
  int32_t nNationID;
  // The t values are handed to CUnit::ApplyCombatBonus by battalion type; b scales unit morale and
  // feeds the army's morale bonus.
  double t0, t1, t2, t3, t6, b;
};
// Nation ids have a meaning only within one table: nation 3 has 0.25 for type 2 here, but 0.5 for
// types 0 and 6 in the Ozul rows.
constexpr SNationBonus kUlvoPemraBonuses[] = {
    {3, 0, 0, 0.25, 0, 0, 0},       {4, 0, 0.5, 0, 0, 0, 0},      {5, 0.2, 0.2, 0.2, 0.5, 0.2, 0},
    {6, 0.2, 0, 0, 0, 0.5, 0},      {7, -0.5, -0.5, -0.5, 0, 0, -0.5},
    {8, 0.2, 0.2, 0.2, 0.2, 0.2, 0},
};
constexpr SNationBonus kOzulBonuses[] = {
    {1, 0, 0, 0.3, 0.2, 0, 0},   {2, 0.2, 0.2, 0.2, 0.2, 0.2, 0}, {3, 0.5, 0, 0, 0, 0.5, 0},
    {4, 0, 0.5, 0, 0, 0, 0},     {5, 0, 0, 0, 0, 0, -0.2},        {6, 0.2, 0, 0.3, 0, 0, 0.5},
    {7, 0, 0, 0.5, 0, 0, 0},     {9, 0.3, 0, 0, 0.3, 0, 0},
};
constexpr SNationBonus kIrdaBonuses[] = {
    {9, 0.2, 0, 0, 0, 0.5, 0},  {11, 0.2, 0.5, 0, 0, 0, 0},       {12, 0, 0, 0.5, 0, 0, 0},
    {22, 0.2, 0, 0.2, 0, 0, 0.5}, {61, 0.2, 0.2, 0.2, 0.2, 0.2, 0},
};

// The bonus row of a nation in the running variant; all zeros for a nation not listed. Brask
// uses the Ozul rows only with the second campaign map; with the classic one it falls through
// to the last group.
SNationBonus FindNationBonus(int32_t nNationID) {
  auto find = [nNationID](const auto& rows) {
    for (const SNationBonus& r : rows)
      if (r.nNationID == nNationID) return r;
    return SNationBonus{nNationID, 0, 0, 0, 0, 0, 0};
  };
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Pemra || v == EGameVariant::Ulvo) return find(kUlvoPemraBonuses);
  if (v == EGameVariant::Ozul || (v == EGameVariant::Brask && !g_bBuildClassicWorldMap))
    return find(kOzulBonuses);
  return find(kIrdaBonuses);
}

// Battalion types without a column, such as 4 and 5, get no bonus.
double NationBonusOfType(const SNationBonus& r, int nBattType) {
  switch (nBattType) {
    case 0: return r.t0;
    case 1: return r.t1;
    case 2: return r.t2;
    case 3: return r.t3;
    case 6: return r.t6;
    default: return 0.0;
  }
}
}  // namespace

// The commander's leadership sets the scale: 70 gives 70 * 0.01 + 0.5 = 1.2 times dFactor, and no
// commander gives 0.5 times. Abilities are derived first, then the nation bonuses are applied, and
// only then does each division prepare its strength, which is summed into the army's initial
// strength.
void CArmy::PrepareForBattle(double dFactor) {
  m_nInitialStrength = 0;
  // An army without a commander (its division 0 has no general) is scaled as if its commander
  // had no leadership.
  const int L = m_pCommander ? static_cast<int8_t>(m_pCommander->GetLeadership(true, false)) : 0;
  ScaleDivisions((L * 0.01 + 0.5) * dFactor, 1.0);
  ApplyNationBonuses(true);
  for (CDivision* d : m_listDivisions.m_lstDivisions) {
    d->PrepareStrength();
    m_nInitialStrength += d->m_nInitialStrength;
    d->m_nStartMorale = GetAverageDivisionValue();
  }
}

void CArmy::ScaleDivisions(double dScaleA, double dScaleB) {
  for (CDivision* d : m_listDivisions.m_lstDivisions) d->DeriveBattalionAbilities(dScaleA, dScaleB);
}

// With bApply false, or a commander without a nation, the loops still run with an all-zero row:
// unit morale is then multiplied by 1 and the army's nation morale factor becomes 0. Without a
// commander nothing is touched, not even that factor.
void CArmy::ApplyNationBonuses(bool bApply) {
  if (!m_pCommander) return;
  const CNation* pNation = bApply ? m_pCommander->GetNation() : nullptr;
  const SNationBonus r = pNation ? FindNationBonus(pNation->m_nID) : SNationBonus{-1, 0, 0, 0, 0, 0, 0};
  for (CDivision* d : m_listDivisions.m_lstDivisions)
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      for (CUnit* u : b->m_UnitList.m_lstUnits) {
        u->ApplyCombatBonus(NationBonusOfType(r, b->m_nBattType));
        // A factor of 0.5 turns a morale of 1200 into 1200 * (0.5 / 3 + 1) = 1400; the result is
        // capped at 3000.
        u->m_dMorale = std::min(u->m_dMorale * (r.b / 3 + 1), 3000.0);
      }
      // Averages the old factor with the new one, so the result depends on how often this runs:
      // from 0, a bonus of 0.5 gives 0.25, and a second pass gives 0.375.
      b->m_dNationFactor = (b->m_dNationFactor + r.b) * 0.5;
    }
  m_dNationMoraleFactor = r.b;
}

// A negative level means that none has been worked out yet; a level of 0 or more is returned as it
// stands.
double CArmy::GetEngagementLevel() {
  if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
  return m_dEngagementLevel;
}

// Mean division morale weighted by unit count: 100 units at 1000 and 300 at 2000 give 700000 / 400
// = 1750, not 1500. The sums are 64 bits wide because count times morale adds up quickly. An army
// with no units counted gives 0.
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

// A sum over units, not an average, so it grows with the army's size. Lost units and those with a
// recall cooldown still running are left out, and the total is clamped to the int range.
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

// The callers below use relation 1 for allies and 3 for enemies.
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

// Outside the Brask variant this is a constant 0. Otherwise allied morale of 3000 against 1000
// gives 3000 / 4000 = 0.75.
double CArmy::GetAlliedStrengthShare() const {
  if (GAME_GetVariant() != EGameVariant::Brask) return 0.0;
  int64_t A = 0, E = 0;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (!m_apArmies[i]) continue;
    if (GetRelation(i) == 1) A += m_apArmies[i]->GetTotalMorale();
    if (GetRelation(i) == 3) E += m_apArmies[i]->GetTotalMorale();
  }
  // Tested first, so an army without opposition gets 1.0 even if its own side's total is 0, and
  // the division below never sees a zero sum.
  if (E < 1) return 1.0;
  return A > 0 ? static_cast<double>(A) / static_cast<double>(A + E) : 0.0;
}

bool CArmy::IsCommandIntact() const {
  // The army flags join with the flag objects; until then no flag has fallen.
  const CDivision* lord = m_listDivisions.FindByNumber(0, false, false);
  if (!lord) return false;
  const CBattalion* first = lord->m_BattList.FindByNumber(0, false, true);
  // The flags differ from those in GetLordUnit, so the two methods can disagree about the same
  // unit.
  return first && first->GetLeadUnit(false, true, false);
}

// With the command intact the bonus is computed afresh: 500 allied against 499 enemy units give a
// ratio of 1, and with nation factor 0 a bonus of 0.5 * 1 * 1200 = 600.
void CArmy::UpdateMoraleBonus() {
  // The added 1 keeps the divisor above zero when no enemy is left.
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

// Divisions still to arrive are left out in the enemy armies, as false is passed for
// bIncludePending.
void CArmy::AdjustEnemyMorale(int nDelta) {
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i)
    if (m_apArmies[i] && m_apArmies[i] != this && GetRelation(i) == 3)
      m_apArmies[i]->AdjustMorale(nDelta, false);
}

void CArmy::MarkDivisionDestroyed(CDivision* pDivision) {
  // The withdrawn flag doubles as the guard against a second call, so the live count drops and
  // morale shifts only once for a division.
  if (!pDivision || pDivision->m_bWithdrawn) return;
  pDivision->m_bWithdrawn = true;
  --m_nLiveDivisionCount;
  AdjustMorale(-300, false);
  AdjustEnemyMorale(125);
}
