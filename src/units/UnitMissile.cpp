// Missile fire: the volley and skirmish behaviours, the choice of a missile target, the start of
// a shot, the firing of a projectile and what a projectile does to the unit it reaches.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/Projectile.h"
#include "units/Unit.h"

namespace {
constexpr uint32_t kMissileWallTop = 0x10;
constexpr uint32_t kMissileLadderOrFalling = 0xa;
constexpr uint32_t kMissileTowerType = 0x100;  // terrain type word of a shooting tower
// A missile unit draws at most this many points around itself looking for passable ground; a
// unit hemmed in by blocked cells stays where it is instead of drawing for ever.
constexpr int kMissileMoveDraws = 500;

int MissileRoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = static_cast<double>(a.m_nX) - b.m_nX;
  const double dy = static_cast<double>(a.m_nY) - b.m_nY;
  return static_cast<int>(std::floor(std::sqrt(dx * dx + dy * dy) + 0.5));
}

// The point nDistance from pt in the direction from pFrom to pt.
CPoint2i MissileAwayPoint(const CPoint2i& pt, const CPoint2i& from, double dDistance) {
  const double dx = static_cast<double>(pt.m_nX) - from.m_nX;
  const double dy = static_cast<double>(pt.m_nY) - from.m_nY;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0) return pt;
  return CPoint2i(CVector2d(pt.m_nX + dx / len * dDistance, pt.m_nY + dy / len * dDistance));
}

// Fewer than 5 attackers and fewer than 8 other attackers, every listed unit counted.
bool MissileTargetHasRoom(const CUnit* u) {
  return u->m_lstAttackers.GetCount(false, false, -1) < 5 &&
         u->m_lstOtherAttackers.GetCount(false, false, -1) < 8;
}

// A wall-top target is passed over when nearer than 76 or too flat to reach over the wall.
bool MissileWallTargetTooSteep(const CUnit& self, const CUnit* t, double dMaxRatio) {
  if (!(t->m_dwStateFlags & kMissileWallTop)) return false;
  const double d = GetDistance(self.m_ptPosition.m_nX, self.m_ptPosition.m_nY,
                               t->m_ptPosition.m_nX, t->m_ptPosition.m_nY);
  if (d < 76.0) return true;
  const double h = t->m_dAltitude - self.m_dAltitude;
  return h <= 0.0 || d / h > dMaxRatio;
}

// The enemies a skirmishing missile unit chooses its target from: its battalion's far-front
// enemies, then the enemies near the battalion, each unit once at its first place. The units of
// a battalion step one after another while these lists stay the same, so the last answer is kept
// with the lists' contents it came from and given again while they match.
class CSkirmishCandidates {
 public:
  CUnitList* Get(const CBattalion& batt) {
    const CUnitList* sources[] = {&batt.m_aSectorUnits[9], &batt.m_aSectorUnits[10],
                                  &batt.m_aSectorUnits[11], &batt.m_ScratchUnits};
    if (!Matches(sources)) {
      m_Source.clear();
      m_Lengths.clear();
      for (const CUnitList* l : sources) {
        m_Source.insert(m_Source.end(), l->m_lstUnits.begin(), l->m_lstUnits.end());
        m_Lengths.push_back(l->m_lstUnits.size());
      }
      m_Candidates.Clear(false);
      for (const CUnitList* l : sources) m_Candidates.AddUniqueFrom(*l);
      m_bValid = true;
    }
    return &m_Candidates;
  }

 private:
  bool Matches(const CUnitList* const (&sources)[4]) const {
    if (!m_bValid) return false;
    size_t i = 0;
    for (int k = 0; k < 4; ++k) {
      if (sources[k]->m_lstUnits.size() != m_Lengths[k]) return false;
      for (const CUnit* u : sources[k]->m_lstUnits)
        if (m_Source[i++] != u) return false;
    }
    return true;
  }

  bool m_bValid = false;
  std::vector<const CUnit*> m_Source;
  std::vector<size_t> m_Lengths;
  CUnitList m_Candidates;
};

}  // namespace

CUnit* CUnit::ChooseMissileTarget(CUnitList* pCandidates) {
  if (!IsRangedType() || !pCandidates) return nullptr;
  int nBest = 10000;
  CUnit* pResult = nullptr;
  for (CUnit* u : pCandidates->m_lstUnits) {
    if (!u || u->m_fVisibility <= 0.0f || !u->m_bAlive || !u->m_bOnField) continue;
    if (!MissileTargetHasRoom(u)) continue;
    const CPoint2i q = u->PredictPosition(GetFlightFrames(u->m_ptPosition));
    // The range first, then the firing solution (a table lookup), then the costly line of sight:
    // most candidates within the range are beyond the missile's reach, and neither test changes
    // anything, so the cheaper decides first.
    if (!IsWithinMissileRange(q, nBest)) continue;
    if (!CanShootAt(q, nBest, u)) continue;
    if (!CanTarget(u, 1)) continue;
    pResult = u;
    nBest = MissileRoundedDistance(m_ptPosition, u->m_ptPosition);
  }
  return pResult;
}

CUnit* CUnit::ChooseMissileTargetInSector(CUnitList* pCandidates, const COrientation& direction) {
  if (!IsRangedType() || !pCandidates) return nullptr;
  int nBest = 10000;
  CUnit* pResult = nullptr;
  for (CUnit* u : pCandidates->m_lstUnits) {
    if (!u || !u->m_bAlive || !u->m_bOnField) continue;
    const CPoint2i q = u->PredictPosition(GetFlightFrames(u->m_ptPosition));
    if (!CanShootAt(q, nBest, u) || !MissileTargetHasRoom(u)) continue;
    if (COrientation(m_ptPosition, u->m_ptPosition).GetStepDifference16(direction) > 2) continue;
    pResult = u;
    nBest = MissileRoundedDistance(m_ptPosition, u->m_ptPosition);
  }
  return pResult;
}

void CUnit::BackOffFrom(const CPoint2i& ptEnemy) {
  if (m_bAlive) (void)ChangeBehaviourDirect(4);
  (void)m_Action.SetTarget(this, nullptr, false, false);
  const CPoint2i away = MissileAwayPoint(m_ptPosition, ptEnemy, 33.6);
  const CPoint2i target =
      m_pBattlefield ? m_pBattlefield->FindNearestFreePoint(away, this, 10000, true) : away;
  m_Action.SetTargetPoint(target, __LINE__, __FILE__);
  m_bReplanRequested = true;
}

bool CUnit::MoveToRandomPassablePoint() {
  if (!m_pBattlefield) return false;
  const CPathMapInformation& map = m_pBattlefield->m_Info.m_PathController[0].m_PathMap;
  for (int i = 0; i < kMissileMoveDraws; ++i) {
    const int dx = Random(-20, 20, __LINE__);
    const int dy = Random(-20, 20, __LINE__);
    const CPoint2i p(m_ptPosition.m_nX + dx, m_ptPosition.m_nY + dy);
    if (!map.IsPointPassable(p)) continue;
    m_Action.SetTargetPoint(p, __LINE__, __FILE__);
    if (m_bAlive) (void)ChangeBehaviourDirect(12);
    return true;
  }
  return false;
}

void CUnit::BHVR_Volley() {
  AdjustMorale(0.0);
  if (!IsRangedType()) return;
  // 1. An enemy too close for shooting: back off.
  if (m_pBattalion) {
    const CUnit* pNear = m_pBattalion->m_ScratchUnits.FindNearestAvailable(
        m_ptPosition, m_nReach + 15, GetMaxAttackers(), false, CRect2i(0, 0, 0, 0));
    if (pNear) {
      BackOffFrom(pNear->m_ptPosition);
      return;
    }
  }
  // 2. Nothing to shoot at: the next order.
  CUnit* pTarget = m_Action.GetTargetUnit();
  if (!m_Action.m_pTarget) {
    (void)TakeNextOrder();
    return;
  }
  // 3. Aim where the target will be; hold fire on the march or without a solution.
  if (pTarget) {
    CPoint2i p = pTarget->PredictPosition(GetFlightFrames(pTarget->m_ptPosition));
    // On the march only a unit near its order's point or its division shoots; any unit holds
    // fire at a point it cannot reach.
    bool bHold = false;
    if (IsDivisionMoving()) {
      const bool bNearOrder = IsNear(m_Order.GetTargetPoint(), 200, false);
      const bool bNearDivision = m_pDivision && IsNear(m_pDivision->GetPosition(), 200, false);
      bHold = !bNearOrder && !bNearDivision;
    }
    if (!bHold) bHold = !CanShootAt(p, 10000, nullptr);
    const COrientation toP(m_ptPosition, p);
    if (!bHold && toP.GetStepDifference16(m_hHeading) >= 2) {
      m_Action.m_Orientation = toP;
      (void)SetDesiredHeading(toP);
      return;
    }
    if (bHold) (void)m_Action.SetTarget(this, nullptr, false, false);
    // 4. Shoot; a unit that cannot start its shot steps aside.
    if (m_Action.m_pTarget) {
      p = pTarget->PredictPosition(GetFlightFrames(pTarget->m_ptPosition));
      if (!StartShot(p)) {
        (void)MoveToRandomPassablePoint();
        return;
      }
    }
  }
  // 5. Area fire along the battalion's line of sight.
  if (!m_pBattalion) return;
  CPoint2i aim = m_pBattalion->m_ptFrontEnemyCentre;
  if (aim == CPoint2i(-1000, -1000)) aim = m_pBattalion->m_ptFarFrontEnemyCentre;
  if (aim == CPoint2i(-1000, -1000)) return;
  const CPoint2i from = m_pBattalion->GetPosition();
  const int d = MissileRoundedDistance(from, aim);
  const double dx = static_cast<double>(aim.m_nX) - from.m_nX;
  const double dy = static_cast<double>(aim.m_nY) - from.m_nY;
  const double len = std::sqrt(dx * dx + dy * dy);
  const CPoint2i point =
      len > 0.0 ? CPoint2i(CVector2d(m_ptPosition.m_nX + dx / len * d,
                                     m_ptPosition.m_nY + dy / len * d))
                : m_ptPosition;
  if (!StartShot(point)) (void)MoveToRandomPassablePoint();
}

void CUnit::BHVR_Skirmish() {
  // No morale change of its own; the drift of a holding unit below 350.
  AdjustMorale(GetEffectiveMorale() < 350 ? 2.0 : 0.0);
  if (m_nUnitType > 9) return;
  UpdateSpeed(0.825);
  const bool bAtPoint = IsNear(m_Action.GetTargetPoint(), static_cast<int>(m_dSpeed), true);
  const bool bAtPointAndFacing = bAtPoint && IsFacing(m_hDesiredHeading);
  const int nWalkFirst = m_aAnimRanges[UNIT_ANIM_WALK * 2];
  const int nWalkLast = m_aAnimRanges[UNIT_ANIM_WALK * 2 + 1];
  if (IsRangedType()) {
    if (!bAtPoint) {
      (void)SetBehaviour(0);
      return;
    }
    // The same units as the battalion's far-front enemies followed by its scratch list's
    // units, each once; kept between calls while the lists do not change.
    static thread_local CSkirmishCandidates s_Candidates;
    CUnitList none;
    CUnit* t = ChooseMissileTarget(m_pBattalion ? s_Candidates.Get(*m_pBattalion) : &none);
    if (t) {
      const double d = GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, t->m_ptPosition.m_nX,
                                   t->m_ptPosition.m_nY);
      if (d < m_nReach) {
        BackOffFrom(t->m_ptPosition);
        return;
      }
      if (!MissileWallTargetTooSteep(*this, t, 3.2) &&
          m_Action.SetTarget(this, t, true, true)) {
        if (m_bAlive) (void)ChangeBehaviourDirect(8);
        m_bReplanRequested = true;
        return;
      }
    }
    if (bAtPointAndFacing)
      (void)TakeNextOrder();
    else
      MoveTo(static_cast<uint8_t>(nWalkFirst), static_cast<uint8_t>(nWalkLast), 0,
             m_Action.GetTargetPoint(), 0);
    return;
  }
  if (IsEngaged()) {
    CUnit* e = FindEnemyNearForEngage(m_ptPosition, GetEngageRadius(), true);
    if (e) {
      m_Action.SetTargetPoint(e->m_ptPosition, __LINE__, __FILE__);
      (void)SetBehaviour(1);
      return;
    }
    if (bAtPointAndFacing)
      (void)TakeNextOrder();
    else
      MoveTo(static_cast<uint8_t>(m_aAnimRanges[UNIT_ANIM_RUN * 2]),
             static_cast<uint8_t>(m_aAnimRanges[UNIT_ANIM_RUN * 2 + 1]), 1,
             m_Action.GetTargetPoint(), 0);
    return;
  }
  if (bAtPointAndFacing)
    (void)TakeNextOrder();
  else
    MoveTo(static_cast<uint8_t>(nWalkFirst), static_cast<uint8_t>(nWalkLast), 0,
           m_Action.GetTargetPoint(), 0);
}

bool CUnit::StartShot(const CPoint2i& point) {
  if (m_dwStateFlags & kMissileLadderOrFalling) return false;
  (void)SetDesiredHeading(COrientation(m_ptPosition, point));
  (void)AddFatigue(4);
  const int first = m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2];
  const int last = m_aAnimRanges[UNIT_ANIM_ATTACK_SHOOT * 2 + 1];
  if (std::abs(last - first) + 1 > 2) {
    const int nStart = first + (Random(1, 2, __LINE__) == 2 ? (last > first ? 1 : -1) : 0);
    m_Action.m_nAnimFirst = static_cast<int8_t>(nStart);
  } else {
    m_Action.m_nAnimFirst = static_cast<int8_t>(first);
  }
  m_Action.m_nAnimLast = static_cast<int8_t>(last);
  m_Action.m_bMoving = false;
  m_Action.m_bAttacking = true;
  m_Action.m_bPlayOnce = true;
  if (m_pProjectile) return true;
  if (!FireProjectile(point)) return false;
  // A new shot plays its frames from the start: a range that plays once (the gun's, downward)
  // would otherwise stay on its last frame and never come back to the release frame.
  m_nAnimFrame = m_Action.m_nAnimFirst;
  m_nAnimHold = 0;
  return true;
}

int CUnit::GetReleaseFrameIn(int nFirst, int nLast, int nOffset) {
  if (nFirst <= nLast) return std::min(nFirst + nOffset, nLast);
  return std::max(nFirst - nOffset, nLast);
}

int CUnit::GetReleaseFrame(int nRange) const {
  const bool bGun = m_nUnitType == 9;
  if (nRange < 0 || nRange >= kFiringRanges || (bGun && nRange != 0)) return -1;
  const int nAnim = nRange == 0 ? UNIT_ANIM_ATTACK_SHOOT : UNIT_ANIM_ATTACK_SIDE;
  return GetReleaseFrameIn(m_aAnimRanges[nAnim * 2], m_aAnimRanges[nAnim * 2 + 1], bGun ? 3 : 9);
}

bool CUnit::IsInFiringRange() const {
  for (const int nAnim : {UNIT_ANIM_ATTACK_SHOOT, UNIT_ANIM_ATTACK_SIDE}) {
    const int a = m_aAnimRanges[nAnim * 2];
    const int b = m_aAnimRanges[nAnim * 2 + 1];
    if (std::min(a, b) <= m_nAnimFrame && m_nAnimFrame <= std::max(a, b)) return true;
  }
  return false;
}

bool CUnit::FireProjectile(const CPoint2i& point) {
  if (!IsRangedType()) return false;
  // The shot leaves from where the shooter stands. On the ground that is the ground under it;
  // on a bridge, a wall walk, a roof or the water it stands higher than the ground, and the aim
  // (GetFiringAngle) is taken from that height: a shot launched from the ground beneath would
  // fall short by the difference.
  const double dGround =
      m_pBattlefield ? m_pBattlefield->GetAltitudeAt(m_ptPosition, true,
                                                     (g_dwGameFlags & 0x8000) != 0, nullptr, 1)
                     : m_dAltitude;
  const double dHeight = std::max(dGround, m_dAltitude) + 1.5;
  const FiringAngle angle = GetFiringAngle(point, nullptr, false);
  if (angle == FIRING_NO_SOLUTION) return false;
  if (m_pProjectile) {
    // The list owns the old shot: stopping it makes the next projectile pass delete it.
    m_pProjectile->m_bActive = false;
    m_pProjectile->m_pShooter = nullptr;
    m_pProjectile = nullptr;
  }
  const int ox = Random(-7, 7, __LINE__);
  const int oy = Random(-7, 7, __LINE__);
  const CPoint2i aim(point.m_nX + ox, point.m_nY + oy);
  auto p = std::make_unique<CProjectile>(m_nUnitType == 9 ? 2 : 1, dHeight,
                                         static_cast<double>(m_nRange), static_cast<int>(angle),
                                         m_nMissileDamage, aim - m_ptPosition, m_ptPosition, this,
                                         nullptr);
  if (m_pBattlefield) {
    m_pProjectile = m_pBattlefield->m_Projectiles.Add(std::move(p));
    (void)m_pBattlefield->m_ShootingUnits.AddUnique(this);
    m_bShooting = true;
  }
  m_nAimCounter = 0;
  return true;
}

void CUnit::HitByProjectile(int nDamage, CProjectile* pProjectile) {
  if (m_nStrength <= 0) return;
  CUnit* pShooter = pProjectile ? pProjectile->m_pShooter : nullptr;
  const CTerrain* pOwner = pProjectile ? pProjectile->m_pOwnerObject : nullptr;
  double p = 0.0;
  if (pShooter) {
    if (pShooter->m_nUnitType == 9) {
      p = pShooter->m_dSkillFactor * 0.8 + 0.2;
    } else {
      p = pShooter->m_dSkillFactor * 0.6 + 0.4;
      if (GAME_GetVariant() != EGameVariant::Irda) nDamage *= 3;
    }
  } else if (pOwner && (pOwner->m_dwType & kMissileTowerType)) {
    p = pProjectile->m_nKind == 1 ? 0.7 : 0.6;
  }
  p -= GetBlockValue() / 100.0;
  if (m_nUnitType == 0 || m_nUnitType == 1 || m_nUnitType == 2 || m_nUnitType == 7) p *= 0.9;
  p = std::clamp(p, 0.05, 0.95);
  const double v = m_pArmy ? GetArmyVisibility() : 1.0;
  if (pShooter && pShooter->IsFriendlyTo(this)) {
    p *= (1.0 - v) * 0.5 + 0.5;
    if (pShooter->m_pBattalion == m_pBattalion || IsCommandUnit() || IsRangedType())
      p = 0.0;
    else if (pShooter->m_pDivision && pShooter->m_pDivision == m_pDivision)
      p *= 0.01;
  } else if (!pShooter && pOwner && m_pArmy && m_pArmy->GetRelation(pOwner->m_nArmyID) == 1) {
    p *= (1.0 - v) * 0.5 + 0.5;
  }
  // The draw is taken in every case; a shot that may not hit (p 0: the shooter's own battalion,
  // a leader, a fellow shooter) misses even on a draw of 0.
  const int nDraw = Random(0, 100, __LINE__);
  if (p <= 0.0 || nDraw > RoundToInt(p * 100.0)) {
    nDamage = 0;
  } else if (IsCommandUnit() && pProjectile && pProjectile->m_nKind == 1) {
    nDamage = RoundToInt((127 - std::min(m_nAttack, 127)) / 127.0 * nDamage);
  }
  const int nBefore = m_nStrength;
  // Hit points end at 0, as for blows.
  if (nDamage > 0) m_nStrength = std::max(0, m_nStrength - nDamage);
  if (nBefore > 0 && m_nStrength == 0 && IsCommandUnit()) CheckGeneralDeath();
  if (pShooter && m_nStrength <= 0 && !m_bLossCounted) {
    // The generals' history records join with the persons' records.
    pShooter->AdjustMorale(20);
    BookKillMerit(pShooter, false);
    m_bLossCounted = true;
  }
  if (nBefore > 25 && m_nStrength <= 25) AdjustMorale(-30);
  if (pShooter) {
    if (m_pBattalion) m_pBattalion->OnMissileHit(pProjectile);
    if (!(m_dwStateFlags & kMissileLadderOrFalling)) (void)CallForHelp(pShooter);
  }
}
