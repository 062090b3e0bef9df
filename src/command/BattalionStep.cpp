// The battalion's per-frame step: the position every frame, and on one frame in eight (by
// battalion number, so that a division's battalions never think on the same frame) the state,
// the reactions, the engagement level every fifth working call and the order-completion check.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "units/Unit.h"

namespace {
// The position trail keeps this many points, each more than kTrailStep from the last one.
constexpr int kTrailPoints = 20;
constexpr int kTrailStep = 200;
// Cell flags of a unit in close contact (melee, missiles, obstacles around it).
constexpr uint32_t kContactCellFlags = 0x7bc;

int StepRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = static_cast<double>(a.m_nX) - b.m_nX;
  const double dy = static_cast<double>(a.m_nY) - b.m_nY;
  return static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// The centre of the enemies listed in the sector's three bands.
CPoint2i SectorEnemyCentre(const CUnitList* aSectorUnits, int nSector) {
  CUnitList all;
  for (int b = 0; b < 3; ++b) all.Append(aSectorUnits[nSector * 3 + b]);
  const CPoint2i c = CBattalion::GetUnitsCentre(all, false);
  all.Clear(false);
  return c;
}

// Whether the division comes against a castle and storms a post of its line that still stands.
bool StormsStandingPost(const CArmy* pArmy, const CDivision* pDivision) {
  if (!pArmy || !pArmy->m_bIsCastleAttacker || !pDivision) return false;
  const CTerrain* pPost = pDivision->m_pSiegeTarget;
  return pPost && pPost->IsIntact();
}

// Whether an enemy still in the fight stands in one of the sector's three bands.
bool SectorHasActiveEnemy(const CUnitList* aSectorUnits, int nSector) {
  for (int b = 0; b < 3; ++b)
    if (aSectorUnits[nSector * 3 + b].GetCount(true, true, -1) > 0) return true;
  return false;
}
}  // namespace

bool CBattalion::Action() {
  m_ptPosition = ComputeCentre();
  // The signed remainder: a negative counter never matches.
  if (g_nBattleFrameCounter % 8 != m_nBattID) return true;
  if ((m_pDivision && m_pDivision->m_nArrivalFrame != -1) || m_bIsDestroyed ||
      !m_bIsStillInTheBattlefield)
    return false;
  if (m_UnitList.GetCount(true, true, -1) == 0) {
    LogMessage(LOG_WARNING,
               "[CBattalion::Action] m_bIsStillInTheBattlefield is true, but GetCount(true) is "
               "zero\n");
    return false;
  }
  UpdateState();
  if (m_nTacticCountdown > 0) {
    --m_nTacticCountdown;
    m_bTacticActive = true;
  } else {
    m_bTacticActive = false;
  }
  CheckSituation();
  if (IsSiegeType()) KeepLeadPairTogether();
  if (m_nActionCallCount == 4) {
    if (m_nMissileHits > 0) --m_nMissileHits;
    UpdateEngagement();
    m_nActionCallCount = 0;
  } else {
    ++m_nActionCallCount;
  }
  CheckOrderDone();
  return true;
}

void CBattalion::UpdateState() {
  int nActive = 0, nFighting = 0;
  for (const CUnit* u : m_UnitList.m_lstUnits) {
    if (!u->m_bAlive) continue;
    ++nActive;
    if (u->m_bFighting) ++nFighting;
  }
  m_bHasActiveUnits = nActive > 0;
  m_bMostlyInMelee = nActive > 0 && static_cast<double>(nFighting) / nActive >= 0.2;
  m_nSectorMinEnemies = std::max(1, m_nUnitCount / 3);

  const CPoint2i last = m_PositionTrail.GetLast();
  if (StepRoundedDistance(last, m_ptPosition) > kTrailStep) m_PositionTrail.AddTail(m_ptPosition);
  while (m_PositionTrail.GetCount() > kTrailPoints) (void)m_PositionTrail.PopFront();

  // Castle battles keep every battalion near its post: never far from the target there. A
  // battalion without an order target is not far from it either, nor one with enemies in its own
  // area: an attack's target is where the enemy division stood when the order was given, and a
  // battalion marching there would pass the enemies that came to meet it without shooting or
  // fighting them. A missile battalion's fight begins where its area fire falls: on the enemies
  // of its front sector, or of its far front when the front is empty. Marching on through the
  // volleys of enemies standing there, it would be shot down without answering them.
  // A battalion storming a castle post that still stands is the exception: it judges the way to
  // its order's target as on open ground. Kept near, its missile units halted to shoot at every
  // holder within reach of their volleys, a long way short of the walls, while its foot and horse
  // walked on alone into the garrison's fire; the firing across the walls decided the battle
  // before anyone reached them. The holders still keep near their posts.
  const bool bStorming = StormsStandingPost(m_pArmy, m_pDivision);
  const bool bCastle = !bStorming && m_pArmy &&
                       (m_pArmy->m_bIsCastleDefender || m_pArmy->m_bIsCastleAttacker);
  const bool bWithinVolleys =
      IsSiegeType() &&
      (SectorHasActiveEnemy(m_aSectorUnits, 0) || SectorHasActiveEnemy(m_aSectorUnits, 3));
  m_bFarFromTarget = !bCastle && m_Order.GetTargetPoint() != CPoint2i(-1000, -1000) &&
                     !SectorHasActiveEnemy(m_aSectorUnits, 1) && !bWithinVolleys &&
                     (bStorming ? IsPathFartherThan(m_ptPosition, -100)
                                : IsFartherThan(m_ptPosition, -100));

  m_ptFarFrontEnemyCentre = SectorEnemyCentre(m_aSectorUnits, 3);
  m_ptFrontEnemyCentre = SectorEnemyCentre(m_aSectorUnits, 0);
}

void CBattalion::UpdateEngagement() {
  if (IsSiegeType()) {
    m_ScratchUnits.Clear(false);
    if (m_pBattlefield) {
      const CRect2i around(m_ptPosition.m_nX - 1000, m_ptPosition.m_nY - 1000,
                           m_ptPosition.m_nX + 1000, m_ptPosition.m_nY + 1000);
      m_pBattlefield->GetEnemyUnitsInRect(around, &m_ScratchUnits, m_pArmy);
    }
    const int n = m_ScratchUnits.GetCount(true, true, -1);
    if (m_dEngagement != 0.0 && n == 0) {
      m_dEngagement = 0.0;
    } else if (m_dEngagement == 0.0 && n > 0) {
      for (CUnit* u : m_UnitList.m_lstUnits) u->m_bReplanRequested = true;
      m_dEngagement = 1.0;
    }
    return;
  }
  if (m_Action.GetType() == 4) {
    m_dEngagement = 1.0;
    return;
  }
  int nFront = 0;
  for (int b = 0; b < 3; ++b) nFront += m_aSectorUnits[b].GetCount(false, false, -1);
  m_nFrontEnemyCount = static_cast<uint8_t>(std::min(nFront, 128));
  m_ScratchUnits.Clear(false);
  for (int b = 0; b < 3; ++b) m_ScratchUnits.Append(m_aSectorUnits[3 + b]);
  const int nOwn = m_UnitList.GetCount(true, true, -1);
  const int nNear = m_ScratchUnits.GetCount(false, false, -1);
  m_dEngagement = nOwn + nNear > 0 ? 1.0 - static_cast<double>(nOwn) / (nOwn + nNear) : 0.0;
  if (m_dEngagement == 0.0)
    for (const CUnit* u : m_UnitList.m_lstUnits)
      if (u->m_dwCellFlags & kContactCellFlags) m_dEngagement += 0.1;
}
