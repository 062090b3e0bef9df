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
  double h = m_dAltitude;
  if (pTargetUnit)
    h = pTargetUnit->m_dAltitude;
  else if (m_pBattlefield)
    h = m_pBattlefield->GetAltitudeAt(target, true, (g_dwGameFlags & 0x8000) != 0, nullptr, 1);
  const double slope = std::atan((h - m_dAltitude) / d) * 180.0 / M_PI;
  if ((pTargetUnit && (pTargetUnit->m_dwStateFlags & 0x10)) || bFlat)
    return static_cast<FiringAngle>(std::min(static_cast<int>(4.0 * slope), 45));
  int i = m_nRange - FIRING_LAUNCH_MIN;
  int j = RoundToInt(slope) - FIRING_SLOPE_MIN;
  int k = RoundToInt(d) - FIRING_DISTANCE_MIN;
  if (i < 0 || i >= FIRING_LAUNCH_COUNT || j < 0 || j >= FIRING_SLOPE_COUNT || k < 0 ||
      k >= FIRING_DISTANCE_COUNT)
    i = j = k = 0;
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
