// An arrow, bullet or tower shot in flight along a ballistic curve in steps: every battle frame
// it first tests the segment it is about to cover for a unit or a terrain object, then moves.
// The same flight rule over a sloping ground line gives the range function the firing table is
// built from.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CBattalion;
class CBattlefield;
class CTerrain;
class CUnit;

// The time step of a flight step and the fall of the vertical speed per step (0.1 x 9.81 x 0.6).
constexpr double PROJECTILE_TIME_STEP = 0.1;
constexpr double PROJECTILE_GRAVITY = 0.5886;

class CProjectile {
 public:
  // A shot of the kind (1 from a type-6 unit, 2 from a type-9 unit) at the height with the launch
  // speed at the angle in whole degrees (above -360), going in the direction of the vector.
  CProjectile(int nKind, double dHeight, double dSpeed, int nAngle, int nDamage,
              const CPoint2i& direction, const CPoint2i& start, CUnit* pShooter, CTerrain* pOwner);
  // Lets the shooter know its shot is gone.
  ~CProjectile();
  CProjectile(const CProjectile&) = delete;
  CProjectile& operator=(const CProjectile&) = delete;

  // The hit test, then the flight step; true while it keeps flying.
  bool Step();
  // True when the segment ahead met something that stopped the projectile.
  bool TestHit(bool bCheckFriendly);
  // One flight step; false when the projectile has stopped (now or before).
  bool Fly();
  // 0 rising, 1 falling, 2 level.
  int GetFlightPhase() const;
  CPoint2i GetVelocity() const { return m_ptStep; }
  // The shooter's battalion; null without a shooter.
  CBattalion* GetShooterBattalion() const;
  // The battlefield of the shooter or of the owner object.
  CBattlefield* GetBattlefield() const;

  int32_t m_nVisualID = -1;
  bool m_bActive = true;
  CPoint2i m_ptStep;
  double m_dVerticalSpeed = 0.0;
  double m_dHorizontalSpeed = 0.0;
  int32_t m_nDamage = 0;
  double m_dHeight = 0.0;
  int32_t m_nKind = 0;
  CPoint2i m_ptPosition;
  // Where it left.
  CPoint2i m_ptStart;
  // Not owned: the unit or the terrain object that fired (one of them).
  CUnit* m_pShooter = nullptr;
  CTerrain* m_pOwnerObject = nullptr;
  bool m_bLaunched = false;
};

// The horizontal distance (rounded) at which a shot at the angle with the launch value falls
// below the line through the launch point at the slope angle; single precision.
int PROJECTILE_GetRange(int nAngle, int nLaunchValue, int nSlopeAngle);
