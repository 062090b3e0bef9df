// Steering of units that follow a guide: the choice of the guide, the three neighbour rules
// (follow the neighbour ahead, align with neighbours heading alike, keep off the nearest) and
// their sum with the pull towards the guide. Bearings are mathematical angles in degrees.
#include <algorithm>
#include <cmath>

#include "command/Battalion.h"
#include "foundation/geometry/Point2i.h"
#include "units/Unit.h"

namespace {
constexpr double kSteerPi = 3.14159265358979323846;

double WrapBearing180(double a) {
  while (a > 180.0) a -= 360.0;
  while (a < -180.0) a += 360.0;
  return a;
}

// The angle the neighbour rules measure: atan(dy / dx) in degrees, moved by half a turn for
// offsets below the x axis.
double NeighbourAngle(double dx, double dy) {
  double a = dx == 0.0 ? (dy > 0.0 ? 90.0 : -90.0) : std::atan(dy / dx) * 180.0 / kSteerPi;
  if (dx > 0.0 && dy < 0.0) a += 180.0;
  if (dx < 0.0 && dy < 0.0) a -= 180.0;
  return a;
}

// The unit-length direction of a bearing: (0, 10000) turned by (90 - bearing) degrees with the
// integer point's y flip, divided back by 10000.
CVector2d BearingDirection(double dBearing) {
  double h = 90.0 - dBearing;
  while (h < 0.0) h += 360.0;
  while (h > 360.0) h -= 360.0;
  CPoint2i p(0, 10000);
  p.Rotate(h * kSteerPi / 180.0, true);
  return CVector2d(p.m_nX / 10000.0, p.m_nY / 10000.0);
}

double SteerDistance(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
}  // namespace

void CUnit::FindGuideUnit() {
  m_pGuideUnit = nullptr;
  if (!m_pBattalion) return;
  CUnitList candidates;
  m_pBattalion->m_UnitList.CollectFiltered(&candidates, GetLayer(), true, 0, 0x2000, -1);
  // The unit stands nearest to itself: following itself would leave it with no one to follow.
  candidates.Remove(this);
  m_pGuideUnit =
      candidates.FindNearestAvailable(m_ptPosition, 2000, 10000, true, CRect2i(0, 0, 0, 0));
}

CVector2d CUnit::SteerFollowAhead() const {
  double r = 800.0;
  const double theta = m_hHeading.GetMathAngle();
  double dBest = 0.0, s = 0.0;
  bool bFound = false;
  for (const CUnit* u : m_lstNearbyUnits.m_lstUnits) {
    if (!u || u == this) continue;
    const double dx = u->m_vPosition.m_dX - m_vPosition.m_dX;
    double dy = u->m_vPosition.m_dY - m_vPosition.m_dY;
    const double d = SteerDistance(dx, dy);
    if (d > r) continue;
    if (dy > -0.5 && dy < 0.5) dy = 0.5;
    const double delta = WrapBearing180(NeighbourAngle(dx, dy) - theta);
    if (delta < -20.0 || delta > 20.0 || !(d < r)) continue;
    r = d;
    dBest = WrapBearing180(theta + delta);
    s = std::min(u->m_dSpeed + 1.0, m_dBaseSpeed);
    bFound = true;
  }
  if (!bFound) return CVector2d(0.0, 0.0);
  return BearingDirection(dBest) * s;
}

CVector2d CUnit::SteerAlign() const {
  const double theta = m_hHeading.GetMathAngle();
  int n = 0;
  double dSpeedSum = 0.0, dBearingSum = 0.0;
  for (const CUnit* u : m_lstNearbyUnits.m_lstUnits) {
    if (!u || u == this) continue;
    const double dx = u->m_vPosition.m_dX - m_vPosition.m_dX;
    const double dy = u->m_vPosition.m_dY - m_vPosition.m_dY;
    if (!(SteerDistance(dx, dy) < 500.0)) continue;
    const double delta = WrapBearing180(u->m_hHeading.GetMathAngle() - theta);
    if (delta < -10.0 || delta > 10.0) continue;
    ++n;
    dSpeedSum += u->m_dSpeed;
    dBearingSum += WrapBearing180(theta + delta);
  }
  if (n == 0) return CVector2d(0.0, 0.0);
  return BearingDirection(dBearingSum / n) * (dSpeedSum / n);
}

CVector2d CUnit::SteerNearest() const {
  double r = 500.0;
  const double theta = m_hHeading.GetMathAngle();
  double dBearing = 0.0, dSpeed = 0.0;
  bool bFound = false;
  for (const CUnit* u : m_lstNearbyUnits.m_lstUnits) {
    if (!u || u == this) continue;
    double dx = u->m_vPosition.m_dX - m_vPosition.m_dX;
    double dy = u->m_vPosition.m_dY - m_vPosition.m_dY;
    if (dy > -0.5 && dy < 0.5) dy = 0.5;
    if (dx > -0.5 && dx < 0.5) dx = 0.5;
    const double a = NeighbourAngle(dx, dy);
    const double d = SteerDistance(dx, dy);
    if (!(d <= r && d < r)) continue;
    r = d;
    const double delta = WrapBearing180(a - theta);
    dBearing = delta >= 0.0 ? theta + delta - 5.0 : theta + delta + 5.0;
    dSpeed = std::max(u->m_dSpeed - 2.0, 0.6666);
    bFound = true;
  }
  if (!bFound) return CVector2d(0.0, 0.0);
  return BearingDirection(dBearing) * dSpeed;
}

CVector2d CUnit::ComputeSteering() const {
  const double f = 1.5 * m_dBaseSpeed;
  const double v = m_dSpeed;
  double w = 0.0;
  if (f < v)
    w = 0.1;
  else if (v > 0.0)
    w = 0.1 * v / (f + 0.01);
  const CVector2d seekPoint =
      m_pGuideUnit ? m_pGuideUnit->m_vPosition : CVector2d(m_Action.m_ptWaypoint);
  CVector2d seek = seekPoint - m_vPosition;
  seek.SetLength(v);
  CVector2d sum = SteerFollowAhead() * 0.3 + SteerAlign() * 0.4 + SteerNearest() * w + seek;
  sum.SetLength(v);
  return sum;
}
