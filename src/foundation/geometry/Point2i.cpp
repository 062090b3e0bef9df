/*
 * Scales, turns, converts and stores integer points. Lengths and angles are worked out in floating
 * point, partly through CVector2d and COrientation, and the results are rounded back to whole
 * coordinates, so repeated turns of one point add up rounding errors.
 */
#include "foundation/geometry/Point2i.h"

#include <cmath>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Vector2d.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/MathLib.h"

CPoint2i CPoint2i::MakeScaledDirection(const CPoint2i& ptDirection, double dLength) {
  CPoint2i pt;
  pt.SetToLength(ptDirection, dLength);
  return pt;
}

CPoint2i CPoint2i::operator*(float f) const {
  // Truncation, unlike the rounding used elsewhere here: (3, -3) * 0.5f gives (1, -1). Coordinates
  // beyond 2^24 lose low digits in the float.
  return {static_cast<int32_t>(static_cast<float>(m_nX) * f),
          static_cast<int32_t>(static_cast<float>(m_nY) * f)};
}

void CPoint2i::SetToLength(const CPoint2i& ptDirection, double dLength) {
  CVector2d v(ptDirection);
  v.SetLength(dLength);
  m_nX = RoundToInt(v.m_dX);
  m_nY = RoundToInt(v.m_dY);
}

void CPoint2i::SetFromPolar(const COrientation& heading, double dLength, bool bFlip) {
  CVector2d v(dLength, 0.0);
  // Starts along +x, so heading 90, math angle 0, needs no turn.
  v.Rotate(heading.GetMathAngle(), false);
  m_nX = RoundToInt(v.m_dX);
  m_nY = RoundToInt(v.m_dY);
  if (bFlip) m_nY = -m_nY;
}

COrientation CPoint2i::GetOrientation(bool bScreen) const {
  COrientation o;
  // SetFromVector expects y downward: (0, 5) gives 180 with bScreen and 0 without.
  o.SetFromVector(bScreen ? *this : CPoint2i(m_nX, -m_nY));
  return o;
}

void CPoint2i::Rotate(double dRadians, bool bFlip) {
  double x = m_nX;
  // Negated here and again after the turn: (10, 0) by a quarter turn becomes (0, -10) with bFlip,
  // (0, 10) without.
  double y = bFlip ? -static_cast<double>(m_nY) : static_cast<double>(m_nY);
  double c = std::cos(dRadians);
  double s = std::sin(dRadians);
  m_nX = RoundToInt(x * c - y * s);
  m_nY = RoundToInt(x * s + y * c);
  if (bFlip) m_nY = -m_nY;
}

void CPoint2i::RotateAround(const CPoint2i& ptCentre, double dDegrees, bool bFlip) {
  // Only the offset from the centre is turned and rounded.
  CPoint2i pt = *this - ptCentre;
  pt.Rotate(dDegrees * 0.017453292519943295, bFlip);
  *this = pt + ptCentre;
}

bool CPoint2i::Write(CFileStream& fs) const {
  CPoint2i pt(*this);  // the writing walk takes its items by reference
  CRecordWriter io(fs);
  pt.Transfer(io);
  return true;
}

bool CPoint2i::Read(CFileStream& fs) {
  // Both coordinates or neither.
  CPoint2i pt;
  CRecordReader io(fs);
  pt.Transfer(io);
  if (!io.Ok()) return false;
  *this = pt;
  return true;
}

int GetPointDistance(const CPoint2i& a, const CPoint2i& b) {
  return RoundToInt(GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY));
}

std::string CPoint2i::DescribeValue() const { return std::to_string(m_nX) + "," + std::to_string(m_nY); }
