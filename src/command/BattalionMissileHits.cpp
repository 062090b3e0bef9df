// What the battalion keeps of the missiles that strike its units: how many have struck lately
// (the step lets the count fall again) and whose shots they were.
#include "command/Battalion.h"
#include "units/Projectile.h"

void CBattalion::OnMissileHit(CProjectile* pProjectile) {
  if (!pProjectile) return;
  if (m_nMissileHits < 128 && pProjectile->m_nDamage < 128) ++m_nMissileHits;
  m_pLastShooterBattalion = pProjectile->GetShooterBattalion();
}
