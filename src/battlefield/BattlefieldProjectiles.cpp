// The projectile pass of the battle frame: the shots that leave, the volley they make heard, and
// the flight of every projectile.
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "foundation/math/RandStream.h"
#include "shell/SoundX.h"
#include "units/FiringTable.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {
constexpr int kArrowKind = 1;
constexpr int kBulletKind = 2;
constexpr int kBowType = 6;
constexpr int kGunType = 9;
// The list of the battlefield's shooting objects (the towers), and that of its castle walls and
// wall towers.
constexpr int kTowerList = 10;
constexpr int kCastleStructureList = 8;
// A tower shoots with at most this many bows and as many guns of its garrison.
constexpr int kMaxTowerShooters = 10;
// Arrows and bullets from a tower: damage and launch speed.
constexpr int kTowerArrowDamage = 60;
constexpr double kTowerArrowSpeed = 90.0;
constexpr int kTowerBulletDamage = 280;
constexpr double kTowerBulletSpeed = 180.0;
// A shot leaves 1.5 above the tower's top, aimed 100 toward its target and spread by up to 7.
constexpr double kTowerShotLift = 1.5;
constexpr int kTowerAimLength = 100;
constexpr int kTowerSpread = 7;
constexpr int kLoneArrowVolley = 2;
constexpr int kLoneBulletVolley = 5;

// Whether the segment from a to b touches the rectangle (edges included): the segment is clipped
// against the rectangle's four sides in turn.
bool SegmentMeetsRect(const CPoint2i& a, const CPoint2i& b, const CRect2i& rc) {
  const double dx = b.m_nX - a.m_nX, dy = b.m_nY - a.m_nY;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {static_cast<double>(a.m_nX - rc.GetLeft()),
                       static_cast<double>(rc.GetRight() - a.m_nX),
                       static_cast<double>(a.m_nY - rc.GetTop()),
                       static_cast<double>(rc.GetBottom() - a.m_nY)};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;  // parallel to this side and outside it
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}
}  // namespace

int CBattlefield::GetVolleySoundKind(bool bBullets, bool bSingleShooter, int nDraw) {
  if (!bBullets) {
    if (bSingleShooter) return kLoneArrowVolley;
    return nDraw < 5 ? 1 : nDraw < 10 ? 2 : nDraw < 15 ? 3 : 4;
  }
  if (bSingleShooter) return kLoneBulletVolley;
  return nDraw > 14 ? 7 : nDraw > 9 ? 8 : nDraw > 4 ? 5 : 6;
}

void CBattlefield::FillProjectileIDs() {
  m_aFreeProjectileIDs.clear();
  m_aFreeProjectileIDs.reserve(BATTLEFIELD_PROJECTILE_POOL);
  for (int32_t i = BATTLEFIELD_PROJECTILE_POOL - 1; i >= 0; --i)
    m_aFreeProjectileIDs.push_back(BATTLEFIELD_PROJECTILE_IDS + i);
}

CBattleVolley CBattlefield::ProcessProjectiles() {
  const CBattleVolley volley = LaunchNewShots();
  std::vector<int> finished;
  m_Projectiles.StepAll(&finished, true);
  // The ids of the shots that came down go back to the pool; a shot that never left has none.
  for (const int id : finished)
    if (id >= BATTLEFIELD_PROJECTILE_IDS &&
        id < BATTLEFIELD_PROJECTILE_IDS + BATTLEFIELD_PROJECTILE_POOL &&
        m_aFreeProjectileIDs.size() < static_cast<size_t>(BATTLEFIELD_PROJECTILE_POOL))
      m_aFreeProjectileIDs.push_back(id);
  return volley;
}

CBattleVolley CBattlefield::LaunchNewShots() {
  CBattleVolley volley;
  const CProjectile* pLast = nullptr;
  // The rain's intensity in percent spoils a gun's powder.
  const int nRainPercent = static_cast<int>(m_Weather.m_Current.m_fPrecipDraw * 100.0f);
  std::vector<CUnit*> released;
  for (CUnit* u : m_ShootingUnits.m_lstUnits) {
    CProjectile* p = u->m_pProjectile;
    if (!p || !p->m_bActive || p->m_bLaunched || !u->m_bAlive || !u->m_bOnField || !u->IsInFiringRange()) {
      released.push_back(u);
      continue;
    }
    if (u->m_nAnimFrame != u->GetReleaseFrame(0) && u->m_nAnimFrame != u->GetReleaseFrame(1))
      continue;
    // At the release frame the frame holds until the aim is taken and the shot has left.
    u->m_nAnimHold = 1;
    if (u->m_nAimCounter < u->GetAimTime()) {
      const bool bSpoiled = u->m_nUnitType == kGunType &&
                            RandomInt(50, 100, 0, __FILE__, __LINE__) < nRainPercent;
      if (bSpoiled && u->m_nAimCounter > 0)
        --u->m_nAimCounter;
      else
        ++u->m_nAimCounter;
      continue;
    }
    // With every id in flight the unit keeps its aim for the next pass.
    if (m_aFreeProjectileIDs.empty()) continue;
    p->m_nVisualID = m_aFreeProjectileIDs.back();
    m_aFreeProjectileIDs.pop_back();
    p->m_bLaunched = true;
    u->m_nAnimHold = 0;
    pLast = p;
    released.push_back(u);
  }
  for (CUnit* u : released) {
    m_ShootingUnits.Remove(u);
    u->m_bShooting = false;
    u->m_nAimCounter = 0;
    // A shot that never left goes; one in flight stays the unit's until it lands.
    if (u->m_pProjectile && !u->m_pProjectile->m_bLaunched) m_Projectiles.Remove(u->m_pProjectile);
  }
  int nLastTowerShots = 0;
  if (const CProjectile* p = LaunchTowerShots(&nLastTowerShots)) pLast = p;
  if (pLast) {
    const CUnit* pShooter = pLast->m_pShooter;
    const bool bSingle = pShooter ? pShooter->m_pBattalion &&
                                        pShooter->m_pBattalion->CountUnitsOnField() == 1
                                  : nLastTowerShots == 1;
    // Which of the four volleys sounds is a look: drawn from stream 1, it leaves the battle as
    // it is.
    const int nDraw = bSingle ? 0 : RandomInt(1, 20, 1, __FILE__, __LINE__);
    volley.m_nSoundKind = GetVolleySoundKind(pLast->m_nKind == kBulletKind, bSingle, nDraw);
    volley.m_ptSource = pShooter                  ? pShooter->m_ptPosition
                        : pLast->m_pOwnerObject ? pLast->m_pOwnerObject->m_ptPosition
                                                : pLast->m_ptPosition;
    if (g_pSoundX) (void)g_pSoundX->RequestBattleSound(volley.m_nSoundKind, volley.m_ptSource);
  }
  return volley;
}

bool CBattlefield::IsInTowerGarrison(const CTerrain& tower, const CUnit& unit) const {
  const CPoint2i from = unit.GetPosition(false);
  for (const CTerrain* s : m_aTerrainByKind[kCastleStructureList].m_lstObjects) {
    if (s == &tower) continue;
    bool bStandsOnIt = false, bBetween = false;
    for (const CRect2i& rc : s->BlockedRects(-1, 1)) {
      bStandsOnIt = bStandsOnIt || rc.ContainsInclusive(from);
      bBetween = bBetween || SegmentMeetsRect(from, tower.m_ptPosition, rc);
    }
    if (bBetween && !bStandsOnIt) return false;
  }
  return true;
}

const CProjectile* CBattlefield::LaunchTowerShots(int* pnLastTowerShots) {
  const CProjectile* pLast = nullptr;
  for (CTerrain* t : m_aTerrainByKind[kTowerList].m_lstObjects) {
    if (t->m_nDamageState == 3 || t->m_nDamageState == 4 || !(t->m_dwType & TERRAIN_TOWER) ||
        t->m_nFriendlyUnits <= 0 || t->m_nHostileUnits <= 0)
      continue;
    int nBows = 0, nGuns = 0;
    for (const CUnit* u : t->m_lstFriendlyUnits.m_lstUnits) {
      if (!u->m_bAlive || !u->m_bOnField) continue;
      if (u->m_nUnitType != kBowType && u->m_nUnitType != kGunType) continue;
      if (!IsInTowerGarrison(*t, *u)) continue;
      if (u->m_nUnitType == kBowType) ++nBows;
      if (u->m_nUnitType == kGunType) ++nGuns;
    }
    nBows = std::min(nBows, kMaxTowerShooters);
    nGuns = std::min(nGuns, kMaxTowerShooters);
    const int nShots = nBows + nGuns;
    *pnLastTowerShots = nShots;
    const int nPeriod = RandomInt(8, 32 - nShots, 0, __FILE__, __LINE__);
    if (g_nBattleFrameCounter % nPeriod != 0) continue;
    // The lists the tower's step filled this frame, refreshed: the shots follow them.
    t->UpdateTower();
    const CPt2iList& points = t->GetFiringPoints();
    const int nPoints = points.GetCount();
    for (int i = 0; i < nShots; ++i) {
      const bool bArrow = nBows > 0;
      if (bArrow)
        --nBows;
      else
        --nGuns;
      CUnit* pTarget = t->GetNextTarget();
      if (!pTarget || nPoints < 1 || m_aFreeProjectileIDs.empty()) continue;
      const int nKind = bArrow ? kArrowKind : kBulletKind;
      const int nAngle = t->GetAimAngle(pTarget->m_ptPosition, pTarget, false);
      if (nAngle == FIRING_NO_SOLUTION) continue;
      CPoint2i step = CPoint2i::MakeScaledDirection(pTarget->m_ptPosition - t->m_ptPosition,
                                                    kTowerAimLength);
      step.m_nX += RandomInt(-kTowerSpread, kTowerSpread, 0, __FILE__, __LINE__);
      step.m_nY += RandomInt(-kTowerSpread, kTowerSpread, 0, __FILE__, __LINE__);
      // The shots spread over the firing points; the last may leave from the tower itself.
      const int nAfter = nShots - 1 - i;
      const int k = nAfter > 0 ? RandomInt(1, std::min(nAfter, nPoints), 0, __FILE__, __LINE__)
                               : RandomInt(0, 1, 0, __FILE__, __LINE__);
      const CPoint2i start =
          k == 0 ? t->m_ptPosition : *std::next(points.m_lstPoints.begin(), k - 1);
      auto p = std::make_unique<CProjectile>(
          nKind, t->GetHeightAt(t->m_ptPosition) + kTowerShotLift,
          bArrow ? kTowerArrowSpeed : kTowerBulletSpeed, nAngle,
          bArrow ? kTowerArrowDamage : kTowerBulletDamage, step, start, nullptr, t);
      p->m_nVisualID = m_aFreeProjectileIDs.back();
      m_aFreeProjectileIDs.pop_back();
      p->m_bLaunched = true;
      pLast = m_Projectiles.Add(std::move(p));
    }
  }
  return pLast;
}
