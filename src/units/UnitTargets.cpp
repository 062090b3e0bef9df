// Which enemy a unit fights: the melee chooser over a candidate list and the chance that a
// fighting unit breaks off its fight.
#include <cmath>
#include <cstdint>

#include "battlefield/BattleFrame.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
int TargetRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = static_cast<double>(a.m_nX) - b.m_nX;
  const double dy = static_cast<double>(a.m_nY) - b.m_nY;
  return static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// A unit that is dying or has no hit points left is never worth a blow.
bool TargetIsLiving(const CUnit* u) { return u && u->m_bAlive && u->m_nStrength > 0; }
}  // namespace

CUnit* CUnit::ChooseTargetInRect(const CRect2i& area, CUnitList* pCandidates, bool bSkipSightTest,
                                 int nLayer) {
  if (!pCandidates || pCandidates->IsEmpty()) return nullptr;
  // Without a better candidate the list's first unit is taken, but only while it lives: a dead
  // first unit would keep attackers striking at a corpse.
  CUnit* pResult = pCandidates->m_lstUnits.front();
  if (!TargetIsLiving(pResult) || !pResult->m_bOnField) pResult = nullptr;
  int nBest = 10000;
  for (CUnit* u : pCandidates->m_lstUnits) {
    if (!u || !u->m_bOnField || !TargetIsLiving(u)) continue;
    const CPoint2i p = u->m_ptPosition;
    if (p.m_nX < area.GetLeft() || p.m_nX >= area.GetRight() || p.m_nY < area.GetTop() ||
        p.m_nY >= area.GetBottom())
      continue;
    if (nLayer >= 0 && u->GetLayer() != nLayer) continue;
    if (!bSkipSightTest && !HasLineOfSightTo(u)) continue;
    const int n = u->m_lstAttackers.GetCount(true, true, -1);
    int L = 4;
    if (u->IsCommandUnit()) {
      if (n > 10) continue;
      if (Random(1, 3, __LINE__) == 1) {
        ++u->m_nTargetedBy;
        return u;
      }
      L = 7;
    } else if (n > 5) {
      continue;
    }
    if (u->m_nTargetedBy > L) continue;
    const int d = TargetRoundedDistance(m_ptPosition, p);
    if (d < nBest) {
      nBest = d;
      pResult = u;
    }
  }
  if (!pResult) return nullptr;
  if (nLayer >= 0 && pResult->GetLayer() != nLayer) return nullptr;
  ++pResult->m_nTargetedBy;
  return pResult;
}

int CUnit::GetBreakOffChance() const {
  const CAttackableObj* pTarget = m_Action.m_pTarget;
  if (!pTarget) return 100;
  if (GAME_GetVariant() == EGameVariant::Brask) {
    if (m_nDistToDivision > 2000) return 100;
  } else if (m_nDistToDivisionTarget > 1000) {
    return 100;
  }
  const CPoint2i ap = pTarget->GetNearestApproachPoint(m_ptPosition);
  const int64_t dx = static_cast<int64_t>(ap.m_nX) - m_ptPosition.m_nX;
  const int64_t dy = static_cast<int64_t>(ap.m_nY) - m_ptPosition.m_nY;
  if (dx * dx + dy * dy >= static_cast<int64_t>(m_nReach) * m_nReach) return 100;
  const int32_t f = m_Action.m_nTargetFrame;
  if (f != -1000 && g_nBattleFrameCounter - f < 60) return 0;
  if (m_pDivision && !m_pDivision->m_bIdle) {
    const int o = m_pDivision->GetOrderType();
    if (o == ORDER_REGROUP || o == ORDER_MOVE)
      return (IsDivisionGeneral() && o == ORDER_REGROUP) ? 5 : 15;
  }
  return 1;
}
