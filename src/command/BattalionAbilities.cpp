// The units' fighting values from the persons who lead them: the battalion's commander, the
// division's general and the army's commander, set once before the battle.
#include <algorithm>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// Game-flags bit that keeps the units' fighting values as their types give them.
constexpr uint32_t kKeepUnitValues = 0x40;
}  // namespace

void CBattalion::DeriveUnitAbilities(double /*dSpare*/, double dFatigueShare) {
  if (g_dwGameFlags & kKeepUnitValues) return;
  // A battalion without a commander of its own is led by its division's general, and an army
  // without a commander by the same general; without a general the units keep their values.
  CPerson* G = m_pDivision ? m_pDivision->m_pGeneral : nullptr;
  if (!G) return;
  CPerson* B = m_pCommander ? m_pCommander : G;
  CPerson* A = m_pArmy && m_pArmy->m_pCommander ? m_pArmy->m_pCommander : G;

  const CTable& tb = B->m_tableSkills;
  const double kB = tb.GetRatingFactor(m_nBattType);
  const double dCommand =
      (B->m_nCondition * 0.05 +
       (A->GetLeadership(false, false) * 0.5 / 100 + G->GetLeadership(true, false) * 0.5 / 100) *
           80 * 0.95) /
      100;
  m_dCommandFactor = dCommand > 1.0 ? 1.0 : (dCommand <= 0.0 ? 0.001 : dCommand);

  const bool bIrda = GAME_IsIrda();
  const double p = bIrda ? 0.5 : 0.1, q = bIrda ? 0.5 : 0.9;
  const double s = G->GetCombatSkill(true);
  const double u = G->GetUnitSkill(G->m_nTroopType);
  const double FA = (kB * tb.m_nStrengthRating1 / 200 * 0.05 + (s * q * 0.01 + p) * 0.95) * 0.65 + 0.35;
  const double FD = (kB * tb.m_nStrengthRating2 / 200 * 0.05 + (p + q * s * 0.01) * 0.95) * 0.65 + 0.35;
  const double FL = (kB * tb.m_nMeritRating1 / 200 * 0.05 + ((u * 25 * 0.01 + 35) * 0.01) * 0.95) * 0.65;
  const int nLevel = static_cast<int>((FL + 0.35) * 100);

  for (CUnit* unit : m_UnitList.m_lstUnits) {
    unit->m_nLevel = std::min(nLevel, 100);
    unit->m_nDefence = std::min(static_cast<int>(unit->m_nDefence * FD), 180);
    unit->m_nAttack = std::min(static_cast<int>(unit->m_nAttack * FA), 180);
    unit->m_dMorale = std::clamp(unit->m_dMorale * 79 / 100, 1500.0, 3000.0);
    unit->m_nFatigue = std::clamp(5000 - static_cast<int>(dFatigueShare * 5000), 0, 5000);
    unit->UpdateSkillFactor();
    if (unit->IsCommandUnit()) {
      unit->m_dMaxGuard = G->GetCombatSkill(true) / 50.0 * unit->m_dMaxGuard;
      unit->m_nMaxStrength += unit->GetGeneralTroopBonus(1);
      unit->m_nStrength = unit->m_nMaxStrength;
    }
  }
}
