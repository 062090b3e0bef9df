// What changes a battalion's strength and spirit: morale passed to its units, the presence of
// the division and the lord, the booking of lost units and the casualty step.
#include <cstdint>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "units/Unit.h"

namespace {
// Compares squared distances in 64 bits, so no root is taken and large coordinates don't overflow
// an int. The test is strict: points exactly nDistance apart do not count as within.
bool MoraleWithin(const CPoint2i& a, const CPoint2i& b, int64_t nDistance) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy < nDistance * nDistance;
}
}  // namespace

void CBattalion::AdjustMorale(int nDelta) {
  for (CUnit* u : m_UnitList.m_lstUnits)
    if (u && u->m_bOnField) u->AdjustMorale(static_cast<double>(nDelta));
}

void CBattalion::ApplyPresenceMorale() {
  if (m_pDivision && MoraleWithin(m_ptPosition, m_pDivision->GetPosition(), 1000)) AdjustMorale(-1);
  if (m_pArmy && m_pArmy->m_pCommander) {
    const CUnit* lord = m_pArmy->GetLordUnit(false);
    if (lord && MoraleWithin(lord->m_ptPosition, m_ptPosition, 800))
      AdjustMorale(m_pArmy->m_pCommander->GetLeadership(true, false) / 20);
  }
  // Near the army's main target the battalion takes heart: a gain of 0 to 7.
  if (m_pArmy) {
    const int d = GetPointDistance(m_ptPosition, m_pArmy->GetMainTargetPos(CPoint2i(-1000, -1000)));
    // The whole-number division makes the gain start closer than the test suggests: d = 1950 gives
    // 250 / 300 = 0, d = 1900 gives 1, and d = 100 or less gives 7.
    if (d < 2000) AdjustMorale((2200 - d) / 300);
  }
}

// m_bLost makes the booking happen once per unit, while the recount below runs on every call, even
// for null or an already lost unit. The division can therefore be told of the same battalion more
// than once.
void CBattalion::OnUnitLost(CUnit* pUnit) {
  if (pUnit && !pUnit->m_bLost) {
    pUnit->m_bLost = true;
    CUnit::NoteFilingChange();
    --m_nUnitCount;
    int nLoss = -50;
    if (pUnit->m_nRecentDamage > 0) {
      if (m_nBattType == 3) nLoss = -100;
      if (m_nBattType == 6) nLoss = -150;
    }
    AdjustMorale(nLoss);
    // Must follow the decrement of m_nUnitCount, because the lost units' numbers start at that
    // count.
    RenumberUnits();
    if (m_nUnitCount <= 0) {
      for (CUnit* u : m_UnitList.m_lstUnits)
        if (u) u->m_bLost = true;
      CUnit::NoteFilingChange();
      if (m_pDivision) (void)m_pDivision->OnBattalionLost(this);
    }
  }
  m_nActiveUnitCount = 0;
  m_nPresentUnitCount = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (!u) continue;
    if (u->m_bAlive) ++m_nActiveUnitCount;
    if (u->m_bOnField) ++m_nPresentUnitCount;
  }
  // These flags are only cleared here, never raised again.
  if (m_nActiveUnitCount == 0) m_bHasActiveUnits = false;
  if (m_nPresentUnitCount == 0) m_bIsStillInTheBattlefield = false;
  if ((!m_bHasActiveUnits || !m_bIsStillInTheBattlefield) && m_pDivision)
    (void)m_pDivision->OnBattalionLost(this);
}

// Living units take the numbers from 0 in list order and lost ones follow: with five units and one
// lost, the living get 0 to 3 and the lost one 4.
void CBattalion::RenumberUnits() {
  int nLiving = 0;
  int nLost = m_nUnitCount;
  for (CUnit* u : m_UnitList.m_lstUnits) {
    if (!u) continue;
    u->m_nUnitID = u->m_bLost ? nLost++ : nLiving++;
  }
}

void CBattalion::ApplyCasualties(double dRate, double dSpread) {
  if (dRate == 0.0) return;
  const int nSpread = static_cast<int>(dSpread * 100);
  const int nRate = static_cast<int>(dRate * 100);
  // Removing a unit books it, which leaves the list as it is; walk a copy all the same.
  const std::vector<CUnit*> units(m_UnitList.m_lstUnits.begin(), m_UnitList.m_lstUnits.end());
  for (CUnit* u : units) {
    if (!u || !u->m_bAlive) continue;
    const int d = RandomInt(0, nSpread, 0, __FILE__, __LINE__);
    const int e = RandomInt(-1, 1, 0, __FILE__, __LINE__);
    const int f = RandomInt(1, 100, 0, __FILE__, __LINE__);
    // With dRate 0.10, d = 4 and e = -1 the limit is 6, so a draw of 5 or less removes the unit.
    // Command units are spared, yet still use up their three draws.
    if (f < d * e + nRate && !u->IsCommandUnit()) {
      u->m_nStrength = 0;
      u->m_nRecallCooldown = -1;
      u->m_bFighting = false;
      // Cleared before OnUnitLost, which recounts from these flags and whose morale loss reaches
      // only units still on the field.
      u->m_bAlive = false;
      u->m_bOnField = false;
      CUnit::NoteFilingChange();
      if (m_pBattlefield && m_pBattlefield->HasGrid())
        m_pBattlefield->UpdateUnitRect(CRect2i(-1000, -1000, -1000, -1000), u);
      OnUnitLost(u);
    }
    u->AdjustMorale(static_cast<int>(dRate * -500));
    (void)u->AddFatigue(static_cast<int>(dRate * 1000));
  }
}
