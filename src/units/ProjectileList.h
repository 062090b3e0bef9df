// The projectiles in flight on a battlefield. The list owns them: a projectile that stops is
// taken out and deleted by the step that stopped it, and the rest go with the list.
#pragma once

#include <cstdint>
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

  // Takes the projectile into the flying list and counts it as a shot of its shooter's army (or
  // of the army owning the object that fired it).
  CProjectile* Add(std::unique_ptr<CProjectile> pProjectile);
  // Steps every projectile once in list order (with bLaunchedOnly only those launched: the others
  // wait unflown), then deletes those that stopped; their visual ids are appended to the vector
  // when one is given (their pictures go back to the pool).
  void StepAll(std::vector<int>* pFinishedVisualIDs = nullptr, bool bLaunchedOnly = false);
  // Deletes the projectile at once when the list holds it (a shot that never left).
  void Remove(const CProjectile* pProjectile);
  void Clear() { m_lstProjectiles.clear(); }
  int GetCount() const { return static_cast<int>(m_lstProjectiles.size()); }
  bool IsEmpty() const { return m_lstProjectiles.empty(); }

  // Shots taken into the list so far by army id 0..3 (shots of no army are not counted); a
  // record of the battle for its observers, read by no rule.
  int64_t GetShotsOfArmy(int nArmyID) const {
    return nArmyID >= 0 && nArmyID < kArmies ? m_anShots[nArmyID] : 0;
  }

  // A shot that struck a unit (the unit's own hit roll, which decides the damage, follows): counted
  // for its shooter's army, and apart for the army owning the terrain object that fired it. Like the
  // shots, a record for the battle's observers, read by no rule.
  void CountHit(const CProjectile& projectile);
  int64_t GetHitsOfArmy(int nArmyID) const {
    return nArmyID >= 0 && nArmyID < kArmies ? m_anHits[nArmyID] : 0;
  }
  int64_t GetObjectHitsOfArmy(int nArmyID) const {
    return nArmyID >= 0 && nArmyID < kArmies ? m_anObjectHits[nArmyID] : 0;
  }

  std::list<std::unique_ptr<CProjectile>> m_lstProjectiles;

 private:
  static constexpr int kArmies = 4;
  int64_t m_anShots[kArmies] = {0, 0, 0, 0};
  int64_t m_anHits[kArmies] = {0, 0, 0, 0};
  int64_t m_anObjectHits[kArmies] = {0, 0, 0, 0};
};
