// A battalion's share of the battle results: its dead, its lost and its remaining units, and the
// merit of its reward record.
#include "army/Army.h"
#include "battlefield/BattleResults.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "units/Unit.h"

namespace {
// A missing person keeps no troops with his battalion.
int BattalionRallyOf(const CPerson* pPerson) { return pPerson ? pPerson->m_nRally : 0; }
}  // namespace

// The counts in pResults are added to, not set, so they must come in at their start values.
void CBattalion::FillBattleResults(CBattleResults* pResults) {
  if (!pResults) return;
  const CPerson* pLord = m_pArmy ? m_pArmy->m_pCommander : nullptr;
  const CPerson* pGeneral = m_pDivision ? m_pDivision->m_pGeneral : nullptr;
  // A higher sum keeps more doubtful units. With 50, 60 and 40 it is 16 + 60 + 40 = 116, so a draw
  // of 0 to 120 loses the unit only from 117 up.
  const int R = BattalionRallyOf(pLord) / 3 + BattalionRallyOf(pGeneral) +
                BattalionRallyOf(m_pCommander);
  const bool bUnit3Lost = m_pArmy && m_pArmy->m_bBattleKindFlag;

  m_nResultUnitCount = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    ++m_nResultUnitCount;
    if (!u->m_bAlive) {
      ++pResults->m_nDead;
      if (u->m_bFirstUnit) pResults->m_bCommanderKilled = true;
      continue;
    }
    bool bLost = bUnit3Lost && u->m_nUnitID == 3;
    if (!bLost && !u->m_bFirstUnit && !u->m_bOnField)
      bLost = RandomInt(0, 120, 0, __FILE__, __LINE__) > R;
    // A unit off the field that is also booked as lost faces this second, wider draw if it came
    // through the first. The first unit faces neither.
    if (!bLost && !u->m_bFirstUnit && u->m_bLost)
      bLost = RandomInt(0, 180, 0, __FILE__, __LINE__) > R;
    if (bLost)
      ++pResults->m_nLost;
    else
      ++pResults->m_nRemaining;
  }
  // Written before the record is copied at the end, so that the copy carries these counts.
  m_Reward.m_nUnitsLostAfterBattle = pResults->m_nLost;
  m_Reward.m_nUnitsLost = pResults->m_nDead;
  pResults->m_nRewardCount = m_Reward.m_nUnitsKilled;
  pResults->m_pCommander = m_pCommander;
  pResults->m_nTroopType = m_nBattType;
  pResults->m_nMerit = m_Reward.GetMeritValue(true);
  pResults->m_Reward = m_Reward;
}
