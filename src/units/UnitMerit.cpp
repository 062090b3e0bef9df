// What a kill earns in the merit records of the battalions, what a burning or blasting hazard does
// to a unit inside it, and the fighting values a unit takes from its commanders before a battle.
#include <algorithm>

#include "army/Army.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "units/Unit.h"

namespace {
constexpr int kPopupGeneralKilled = 44;
constexpr int kPopupCommanderKilled = 45;
}  // namespace

void CUnit::BookKillMerit(CUnit* pKiller, bool bWithPopups) {
  if (!pKiller) return;
  CBattalion* pKillers = pKiller->m_pBattalion;
  const bool bCommander = IsArmyCommander();
  const bool bGeneral = IsDivisionGeneral();
  if (pKillers) ++pKillers->m_Reward.m_nUnitsKilled;
  if ((bCommander || bGeneral) && pKiller->m_pArmy && !pKiller->m_pArmy->m_bFirstKillMade) {
    pKiller->m_pArmy->m_bFirstKillMade = true;
    if (pKillers) pKillers->m_Reward.m_nFirstLeaderKill = 1;
  }
  if (bCommander || bGeneral) {
    if (pKillers) {
      ++(bCommander ? pKillers->m_Reward.m_nCommandersKilled : pKillers->m_Reward.m_nGeneralsKilled);
      ++pKillers->m_Reward.m_nLeadersKilled;
    }
    // The fallen general's own battalion books its loss in a tally that carries no merit.
    if (m_pBattalion) ++m_pBattalion->m_Reward.m_nTally11;
    if (bWithPopups && pKiller->m_pArmy && pKiller->m_pArmy->IsLocalHumanArmy())
      pKiller->m_pArmy->AddPopupMsg(bCommander ? kPopupCommanderKilled : kPopupGeneralKilled,
                                    m_pDivision ? m_pDivision->m_pGeneral : nullptr);
  } else if (IsBattalionLeader()) {
    if (pKillers) ++pKillers->m_Reward.m_nOfficersKilled;
  }
}

void CUnit::Burn(const CUnit* pSource, const CPoint2i& ptCentre) {
  if (m_nStrength <= 0 || m_nBurnTimer <= 0) return;
  --m_nBurnTimer;
  if (m_nBurnTimer <= 50) return;
  (void)ApplyDamage(0.03 * m_nBurnTimer, const_cast<CUnit*>(pSource), false, true);
  if (m_nStrength <= 0) {
    m_nBurnTimer = 0;
    return;
  }
  m_nBurnTimer += RoundToInt(m_nStrength * 0.2);
  (void)PushBack(pSource, ptCentre, 35.0);
}

void CUnit::ApplyCommanderAbilities(double dAttackFactor, double dDefenceFactor, int nLevel,
                                    double dFatigueShare, double dGuardFactor) {
  m_nLevel = std::min(nLevel, 100);
  m_nDefence = std::min(static_cast<int>(m_nDefence * dDefenceFactor), 180);
  m_nAttack = std::min(static_cast<int>(m_nAttack * dAttackFactor), 180);
  m_dMorale = std::clamp(m_dMorale * 79.0 / 100.0, 1500.0, 3000.0);
  m_nFatigue = std::clamp(5000 - static_cast<int>(dFatigueShare * 5000.0), 0, 5000);
  UpdateSkillFactor();
  if (IsCommandUnit() && dGuardFactor > 0.0) {
    m_dMaxGuard = dGuardFactor * m_dMaxGuard;
    m_nMaxStrength += GetGeneralTroopBonus(1);
    m_nStrength = m_nMaxStrength;
  }
}
