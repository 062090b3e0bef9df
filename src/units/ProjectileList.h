// The projectiles in flight on a battlefield. The list owns them: a projectile that stops is
// taken out and deleted by the step that stopped it, and the rest go with the list.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "units/Projectile.h"

class CProjectileList {
 public:
  CProjectileList() = default;
  virtual ~CProjectileList() = default;
  CProjectileList(const CProjectileList&) = delete;
  CProjectileList& operator=(const CProjectileList&) = delete;

  CProjectile* Add(std::unique_ptr<CProjectile> pProjectile);
  // Steps every projectile once in list order, then deletes those that stopped; their visual ids
  // are appended to the vector when one is given (their pictures go back to the pool).
  void StepAll(std::vector<int>* pFinishedVisualIDs = nullptr);
  void Clear() { m_lstProjectiles.clear(); }
  int GetCount() const { return static_cast<int>(m_lstProjectiles.size()); }
  bool IsEmpty() const { return m_lstProjectiles.empty(); }

  std::list<std::unique_ptr<CProjectile>> m_lstProjectiles;
};
