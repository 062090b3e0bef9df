// Battle preparation, morale and results: the commander's leadership and nation, the army-wide
// morale operations and the results at the end of the battle.
#include "army/Army.h"

void CArmy::PrepareForBattle(double dFactor) {
  (void)dFactor;
  m_nInitialStrength = 0;
  // An army without a commander (its division 0 has no general) prepares without the
  // leadership scaling and the nation bonuses.
  if (!m_pCommander) return;
  // GAP(divisions): the scaling, the nation bonuses and the divisions' starting strength and
  // morale join with the division class.
}

double CArmy::GetEngagementLevel() {
  if (m_dEngagementLevel < 0.0) CalculateEngagementLevel();
  return m_dEngagementLevel;
}
