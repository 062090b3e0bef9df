#include "foundation/geometry/Vector2d.h"

#include <cmath>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

namespace {
constexpr double kVectorPi = 3.141592653589793;
constexpr float kVectorPiF = 3.14159265358979323846f;
constexpr float kVectorDegreesPerRadianF = 57.2957763671875f;

// Cosine and sine of every whole degree 0..360, each the exact value rounded to six decimals:
// fixed data, so a rotation by whole degrees gives the same result everywhere.
struct CDegreeTables {
  double adCos[361];
  double adSin[361];
  CDegreeTables() {
    for (int d = 0; d <= 360; ++d) {
      double r = d * kVectorPi / 180.0;
      // Adding 0.0 turns a rounded -0.0 into 0.0.
      adCos[d] = std::round(std::cos(r) * 1e6) / 1e6 + 0.0;
      adSin[d] = std::round(std::sin(r) * 1e6) / 1e6 + 0.0;
    }
  }
};
const CDegreeTables& DegreeTables() {
  static const CDegreeTables s_tables;
  return s_tables;
}

// Which sector of a quadrant the slope t = |y / x| falls in, counted from the horizontal axis.
// bTiesToVertical: a slope equal to a boundary goes to the sector nearer the vertical axis.
int SectorFromHorizontal(double t, const float* pThresholds, int nCount, bool bTiesToVertical) {
  int i = 0;
  for (int k = 0; k < nCount; ++k) {
    double th = pThresholds[k];
    if (bTiesToVertical ? t >= th : t > th) ++i;
  }
  return i;
}
}  // namespace

CVector2d::CVector2d(const CPoint2i& pt) : m_dX(pt.m_nX), m_dY(pt.m_nY) {}

CVector2d& CVector2d::operator*=(double d) {
  m_dX *= d;
  m_dY *= d;
  return *this;
}

bool CVector2d::operator==(const CVector2d& other) const {
  return std::fabs(m_dX - other.m_dX) < 0.00001 && std::fabs(m_dY - other.m_dY) < 0.00001;
}

bool CVector2d::IsInRange(double dMin, double dMax) const {
  return dMin <= m_dX && m_dX <= dMax && dMin <= m_dY && m_dY <= dMax;
}

void CVector2d::SetLength(double dLength) {
  double len = std::sqrt(m_dX * m_dX + m_dY * m_dY);
  if (len == 0.0) return;
  double f = dLength / len;
  m_dX *= f;
  m_dY *= f;
}

double CVector2d::GetAngle(bool bFlip) {
  if (bFlip) m_dY = -m_dY;
  double a = std::atan2(m_dY, m_dX);
  if (a < 0.0) a += 2.0 * kVectorPi;
  return a;
}

void CVector2d::Rotate(double dAngle, bool bRadians) {
  if (!bRadians) {
    if (dAngle == std::floor(dAngle) && std::fabs(dAngle) < 2147483647.0) {
      RotateByDegrees(static_cast<int>(dAngle));
      return;
    }
    dAngle = dAngle * kVectorPi / 180.0;
  }
  double c = std::cos(dAngle);
  double s = std::sin(dAngle);
  double x = m_dX * c - m_dY * s;
  double y = m_dX * s + m_dY * c;
  m_dX = x;
  m_dY = y;
}

void CVector2d::RotateByDegrees(int d) {
  if (d >= -360 && d < 0) {
    d += 360;
  } else if (d < 0 || d > 360) {
    d %= 360;
    if (d < 0) d += 360;
  }
  if (d == 0 || d == 360) return;
  const CDegreeTables& t = DegreeTables();
  double c = t.adCos[d];
  double s = t.adSin[d];
  double x = m_dX * c - m_dY * s;
  double y = m_dX * s + m_dY * c;
  m_dX = x;
  m_dY = y;
}

COrientation CVector2d::ToOrientation(int nCount) const {
  const double x = m_dX;
  const double y = m_dY;
  const bool bQuantised = nCount == 4 || nCount == 8 || nCount == 16;
  auto result = [&](float fHeading) {
    if (bQuantised) return COrientation::GetConstant16(static_cast<int>(fHeading / 22.5f));
    return COrientation(360, static_cast<int>(fHeading));
  };
  if (y == 0.0) return result(x > 0.0 ? 90.0f : 270.0f);
  if (x == 0.0) return result(y < 0.0 ? 0.0f : 180.0f);

  if (!bQuantised) {
    // The compass bearing as COrientation::SetFromVector measures it, in whole degrees.
    float a = static_cast<float>(std::atan2(x, y));
    COrientation o;
    o.SetHeading(360.0f - (a + kVectorPiF) * kVectorDegreesPerRadianF);
    return COrientation(360, static_cast<int>(o.GetHeading()));
  }

  static const float s_a4[] = {1.0f};
  static const float s_a8[] = {0.4142f, 2.4142f};
  static const float s_a16[] = {0.1989f, 0.6682f, 1.4966f, 5.0273f};
  const float* pThresholds = nCount == 4 ? s_a4 : nCount == 8 ? s_a8 : s_a16;
  const int nThresholds = nCount == 4 ? 1 : nCount == 8 ? 2 : 4;
  const float fStep = 360.0f / static_cast<float>(nCount);
  const double t = std::fabs(y / x);

  // Quadrants in compass order: up-right 0..90, down-right 90..180, down-left 180..270,
  // up-left 270..360. In each the horizontal axis is at 90 or 270.
  const bool bRight = x > 0.0;
  const bool bDown = y > 0.0;
  // Clockwise runs from the vertical axis toward the horizontal one in the up-right and
  // down-left quadrants, and the other way in the two others.
  const bool bClockwiseToVertical = bRight == bDown;
  int i;
  if (nCount == 8) {
    // A slope on a boundary goes to the nearer axis: the horizontal one at 0.4142, the vertical
    // one at 2.4142.
    i = (t > s_a8[0] ? 1 : 0) + (t >= s_a8[1] ? 1 : 0);
  } else {
    i = SectorFromHorizontal(t, pThresholds, nThresholds, bClockwiseToVertical);
  }
  const float fHorizontal = bRight ? 90.0f : 270.0f;
  // From the horizontal axis, headings fall toward the vertical one in the up-right and
  // down-left quadrants (90 -> 0, 270 -> 180) and rise in the others (90 -> 180, 270 -> 360).
  const bool bFalling = bRight != bDown;
  float h = bFalling ? fHorizontal - static_cast<float>(i) * fStep
                     : fHorizontal + static_cast<float>(i) * fStep;
  if (h >= 360.0f) h -= 360.0f;
  return result(h);
}
