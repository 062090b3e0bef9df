// Missile aiming: launch angles from the firing table, flight times and lead.
#include <algorithm>
#include <cmath>

#include "battlefield/Battlefield.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

FiringAngle CUnit::GetFiringAngle(const CPoint2i& target, const CUnit* pTargetUnit,
                                  bool bFlat) const {
  const double d = GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, target.m_nX, target.m_nY);
  if (d < 1.0) return FIRING_NO_SOLUTION;
  const bool bFlatShot = (pTargetUnit && (pTargetUnit->m_dwStateFlags & 0x10)) || bFlat;
  // A launch value or a distance outside the table reads its first entry whatever the slope, so
  // the height and the slope (an arc tangent) are not worked out for it.
  const int i = m_nRange - FIRING_LAUNCH_MIN;
  const int k = RoundToInt(d) - FIRING_DISTANCE_MIN;
  const bool bInTable = i >= 0 && i < FIRING_LAUNCH_COUNT && k >= 0 && k < FIRING_DISTANCE_COUNT;
  if (!bFlatShot && !bInTable) return UNIT_GetFiringTableEntry(0, 0, 0);
  double h = m_dAltitude;
  if (pTargetUnit)
    h = pTargetUnit->m_dAltitude;
  else if (m_pBattlefield)
    h = m_pBattlefield->GetAltitudeAt(target, true, (g_dwGameFlags & 0x8000) != 0, nullptr, 1);
  const double slope = std::atan((h - m_dAltitude) / d) * 180.0 / M_PI;
  if (bFlatShot) return static_cast<FiringAngle>(std::min(static_cast<int>(4.0 * slope), 45));
  const int j = RoundToInt(slope) - FIRING_SLOPE_MIN;
  if (j < 0 || j >= FIRING_SLOPE_COUNT) return UNIT_GetFiringTableEntry(0, 0, 0);
  return UNIT_GetFiringTableEntry(i, j, k);
}

int CUnit::GetFlightFrames(const CPoint2i& target) const {
  // Without a launch speed nothing flies: no time to wait for.
  if (m_nRange <= 0) return 0;
  const double d = GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, target.m_nX, target.m_nY);
  return RoundToInt((d * 0.0028571428265422583 * 7) / (m_nRange * 0.011111111380159855));
}

CPoint2i CUnit::PredictPosition(int nFrames) const {
  return CPoint2i(m_vPosition + m_vLastMove * static_cast<double>(nFrames));
}

bool CUnit::IsWithinMissileRange(const CPoint2i& target, int nMaxDistance) const {
  const double d = GetDistance(m_ptPosition.m_nX, m_ptPosition.m_nY, target.m_nX, target.m_nY);
  return RoundToInt(d) <= nMaxDistance;
}

bool CUnit::CanShootAt(const CPoint2i& target, int nMaxDistance, const CUnit* pTargetUnit) const {
  if (!IsWithinMissileRange(target, nMaxDistance)) return false;
  if (!IsRangedType()) return false;
  return GetFiringAngle(target, pTargetUnit, false) != FIRING_NO_SOLUTION;
}
