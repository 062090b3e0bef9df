/*
 * Keeps the shots in flight and tallies shots and hits by army. Add counts a shot on entry;
 * CountHit is called from the projectile's own hit test, while StepAll is running. Stopped shots
 * leave in a second pass.
 */
#include "units/ProjectileList.h"

#include "battlefield/Terrain.h"
#include "units/Unit.h"

CProjectile* CProjectileList::Add(std::unique_ptr<CProjectile> pProjectile) {
  if (!pProjectile) return nullptr;
  const int nArmy = pProjectile->m_pShooter       ? pProjectile->m_pShooter->m_nArmyID
                    : pProjectile->m_pOwnerObject ? pProjectile->m_pOwnerObject->m_nArmyID
                                                  : -1;
  // Army ids outside 0..3 would index past the tally, so such a shot flies uncounted.
  if (nArmy >= 0 && nArmy < kArmies) ++m_anShots[nArmy];
  m_lstProjectiles.push_back(std::move(pProjectile));
  return m_lstProjectiles.back().get();
}

void CProjectileList::CountHit(const CProjectile& projectile) {
  if (projectile.m_pShooter) {
    const int nArmy = projectile.m_pShooter->m_nArmyID;
    if (nArmy >= 0 && nArmy < kArmies) ++m_anHits[nArmy];
  } else if (projectile.m_pOwnerObject) {
    const int nArmy = projectile.m_pOwnerObject->m_nArmyID;
    if (nArmy >= 0 && nArmy < kArmies) ++m_anObjectHits[nArmy];
  }
}

void CProjectileList::Remove(const CProjectile* pProjectile) {
  for (auto it = m_lstProjectiles.begin(); it != m_lstProjectiles.end(); ++it)
    if (it->get() == pProjectile) {
      m_lstProjectiles.erase(it);
      return;
    }
}

void CProjectileList::StepAll(std::vector<int>* pFinishedVisualIDs, bool bLaunchedOnly) {
  for (auto& p : m_lstProjectiles)
    if (p->m_bLaunched || !bLaunchedOnly) p->Step();
  for (auto it = m_lstProjectiles.begin(); it != m_lstProjectiles.end();) {
    // This pass looks at every shot, so one that was never launched also goes once its shooter's
    // destruction made it inactive.
    if ((*it)->m_bActive) {
      ++it;
      continue;
    }
    // The id must be read before the erase deletes the projectile.
    if (pFinishedVisualIDs) pFinishedVisualIDs->push_back((*it)->m_nVisualID);
    it = m_lstProjectiles.erase(it);
  }
}
