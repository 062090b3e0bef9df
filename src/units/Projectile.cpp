#include "units/Projectile.h"

#include <cmath>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {

void EnsureSinCosTables() {
  if (!AreSinCosTablesFilled()) InitSinCosTables();
}

int WrapDegrees(int nDegrees) { return ((nDegrees % 360) + 360) % 360; }

constexpr int kFightingBehaviour = 7;

// The army owning the object counts the unit's army as allied.
bool OwnerIsAlliedTo(const CBattlefield& field, const CTerrain& owner, const CUnit& u) {
  for (const CArmy* army : field.m_Armies.m_lstArmies)
    if (army && army->m_nArmyID == owner.m_nArmyID) return army->GetRelation(u.m_nArmyIndex) == 1;
  return false;
}

}  // namespace

CProjectile::CProjectile(int nKind, double dHeight, double dSpeed, int nAngle, int nDamage,
                         const CPoint2i& direction, const CPoint2i& start, CUnit* pShooter,
                         CTerrain* pOwner)
    : m_nDamage(nDamage),
      m_dHeight(dHeight),
      m_nKind(nKind),
      m_ptPosition(start),
      m_ptStart(start),
      m_pShooter(pShooter),
      m_pOwnerObject(pOwner) {
  EnsureSinCosTables();
  const int a = WrapDegrees(nAngle);
  m_dHorizontalSpeed = GetCosTableValue(a) * dSpeed * PROJECTILE_TIME_STEP;
  m_dVerticalSpeed = GetSinTableValue(a) * dSpeed * PROJECTILE_TIME_STEP;
  m_ptStep = CPoint2i::MakeScaledDirection(direction, m_dHorizontalSpeed * 5);
}

CProjectile::~CProjectile() {
  if (m_pShooter && m_pShooter->m_pProjectile == this) m_pShooter->m_pProjectile = nullptr;
}

bool CProjectile::Step() {
  TestHit(true);
  return Fly();
}

CBattlefield* CProjectile::GetBattlefield() const {
  if (m_pShooter) return m_pShooter->m_pBattlefield;
  if (m_pOwnerObject) return m_pOwnerObject->m_pBattlefield;
  return nullptr;
}

CBattalion* CProjectile::GetShooterBattalion() const {
  return m_pShooter ? m_pShooter->m_pBattalion : nullptr;
}

bool CProjectile::TestHit(bool bCheckFriendly) {
  if (!m_bActive) return false;
  CBattlefield* bf = GetBattlefield();
  if (!bf) return false;
  int kind = 0;
  if (m_pShooter && m_pShooter->m_nUnitType == 6) kind = 1;
  if (m_pShooter && m_pShooter->m_nUnitType == 9) kind = 2;
  const CBattlefield::CTraceHit hit =
      bf->TraceLine(m_ptPosition, m_ptPosition + m_ptStep, m_pShooter, m_dHeight, nullptr, kind);
  if (!hit.pUnit && !hit.pTerrain) return false;
  const int v = bf->m_Weather.GetVisibility();
  if (hit.pTerrain) {
    // A shot into a burning kind of object feeds its fire.
    if (!GAME_IsIrda() && (hit.pTerrain->m_dwType & TERRAIN_BURNING_KINDS))
      (void)hit.pTerrain->AddBurnTime(1);
    m_bActive = false;
    return true;
  }
  CUnit* u = hit.pUnit;
  if (RandomInt(1, 100, 0, __FILE__, __LINE__) >= v) return false;
  // A terrain object's shot spares the allies of the army that owns the object as a unit's shot
  // spares its own army's allies.
  const bool bFriendly = (bCheckFriendly && m_pShooter && m_pShooter->IsFriendlyTo(u)) ||
                         (m_pOwnerObject && OwnerIsAlliedTo(*bf, *m_pOwnerObject, *u));
  if (bFriendly) {
    // A friend is only hit when it fights in the crowd: not a battalion's first unit, not a
    // shooter, and then by a second chance.
    const bool bHit = u->m_Action.GetType() == kFightingBehaviour && u->m_nUnitNum != 0 &&
                      !u->IsRangedType() &&
                      RandomInt(1, 100, 0, __FILE__, __LINE__) >= v / 2 + 10;
    if (!bHit) return false;
  }
  bf->m_Projectiles.CountHit(*this);
  u->HitByProjectile(m_nDamage, this);
  m_bActive = false;
  return true;
}

bool CProjectile::Fly() {
  if (!m_bActive) return false;
  m_dHeight += m_dVerticalSpeed * 5;
  m_ptPosition = m_ptPosition + m_ptStep;
  CBattlefield* bf = GetBattlefield();
  const double g = bf ? bf->GetAltitudeAt(m_ptPosition, true, false, nullptr, 1) : 0.0;
  if (g > m_dHeight) {
    m_bActive = false;
    return false;
  }
  m_dVerticalSpeed -= PROJECTILE_GRAVITY;
  return true;
}

int CProjectile::GetFlightPhase() const {
  if (m_dVerticalSpeed >= 0.33 * m_dHorizontalSpeed) return 0;
  if (m_dVerticalSpeed < -0.33 * m_dHorizontalSpeed) return 1;
  return 2;
}

int PROJECTILE_GetRange(int nAngle, int nLaunchValue, int nSlopeAngle) {
  EnsureSinCosTables();
  const int a = WrapDegrees(nAngle), s = WrapDegrees(nSlopeAngle);
  const float h = GetCosTableValue(a) * static_cast<float>(nLaunchValue) * 0.1f;
  float vz = GetSinTableValue(a) * static_cast<float>(nLaunchValue) * 0.1f;
  const float k = GetSinTableValue(s) / GetCosTableValue(s);
  const float g = -0.5886f;
  const float d = 5.0f * h;
  float x = d, y = 5.0f * vz;
  // The fall grows with the square of the steps, so every finite slope is crossed; the bound
  // only stops a vertical slope from running for ever.
  for (int n = 0; n < 100000 && y >= k * x; ++n) {
    vz += g;
    x += d;
    y += 5.0f * vz;
  }
  return static_cast<int>(std::floor(x + 0.5f));
}
