#include "units/ProjectileList.h"

CProjectile* CProjectileList::Add(std::unique_ptr<CProjectile> pProjectile) {
  if (!pProjectile) return nullptr;
  m_lstProjectiles.push_back(std::move(pProjectile));
  return m_lstProjectiles.back().get();
}

void CProjectileList::StepAll(std::vector<int>* pFinishedVisualIDs) {
  for (auto& p : m_lstProjectiles) p->Step();
  for (auto it = m_lstProjectiles.begin(); it != m_lstProjectiles.end();) {
    if ((*it)->m_bActive) {
      ++it;
      continue;
    }
    if (pFinishedVisualIDs) pFinishedVisualIDs->push_back((*it)->m_nVisualID);
    it = m_lstProjectiles.erase(it);
  }
}
