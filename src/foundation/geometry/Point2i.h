// Integer 2D point: map, screen and battlefield positions, also used as an integer vector.
// x grows to the right, y grows downward.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geometry/Vector2d.h"
#include "foundation/math/MathLib.h"

class CFileStream;
class COrientation;

// Marker of a point that was never given a value.
constexpr int32_t POINT2I_UNSET = -999999999;

class CPoint2i {
 public:
  CPoint2i() = default;
  CPoint2i(int32_t x, int32_t y) : m_nX(x), m_nY(y) {}
  CPoint2i(const CPoint2i& other) = default;
  // Each coordinate rounded to nearest, halves up.
  explicit CPoint2i(const CVector2d& v) : m_nX(RoundToInt(v.m_dX)), m_nY(RoundToInt(v.m_dY)) {}

  // The direction scaled to the length (see SetToLength).
  static CPoint2i MakeScaledDirection(const CPoint2i& ptDirection, double dLength);
  static CPoint2i MakeScaledDirection(const CPoint2i& ptDirection, int nLength) {
    return MakeScaledDirection(ptDirection, static_cast<double>(nLength));
  }

  CPoint2i& operator=(const CPoint2i& other) = default;
  void Set(const CPoint2i& other) { *this = other; }
  bool operator==(const CPoint2i& other) const { return m_nX == other.m_nX && m_nY == other.m_nY; }
  bool operator!=(const CPoint2i& other) const { return !(*this == other); }
  CPoint2i operator+(const CPoint2i& other) const { return {m_nX + other.m_nX, m_nY + other.m_nY}; }
  CPoint2i operator-(const CPoint2i& other) const { return {m_nX - other.m_nX, m_nY - other.m_nY}; }
  // (x * f, y * f), each truncated toward zero.
  CPoint2i operator*(float f) const;

  bool IsUnset() const { return m_nX == POINT2I_UNSET && m_nY == POINT2I_UNSET; }
  void SetUnset() { m_nX = m_nY = POINT2I_UNSET; }

  // This = the direction scaled to the length, rounded; a zero direction gives (0, 0).
  void SetToLength(const CPoint2i& ptDirection, double dLength);
  // The vector of the length in the heading; with bFlip set in screen orientation (heading 0
  // points to -y, 90 to +x).
  void SetFromPolar(const COrientation& heading, double dLength, bool bFlip);
  // Heading of the point taken as a vector; without bScreen the vector (x, -y) is used.
  COrientation GetOrientation(bool bScreen) const;
  // Counter-clockwise in a y-up frame by radians; bFlip works in screen orientation.
  void Rotate(double dRadians, bool bFlip);
  void RotateAround(const CPoint2i& ptCentre, double dDegrees, bool bFlip);

  // x, y without a version word; a record cut short leaves the point as it was.
  bool Write(CFileStream& fs) const;
  [[nodiscard]] bool Read(CFileStream& fs);
  template <class Io>
  void Transfer(Io& io) {
    io.Value(m_nX, "x");
    io.Value(m_nY, "y");
  }
  // "x,y", as a digest shows the point.
  std::string DescribeValue() const;

  int32_t m_nX = POINT2I_UNSET;
  int32_t m_nY = POINT2I_UNSET;
};

// Euclidean distance rounded to nearest.
int GetPointDistance(const CPoint2i& a, const CPoint2i& b);
// min <= value <= max.
inline bool IsInRange(int nValue, int nMin, int nMax) { return nMin <= nValue && nValue <= nMax; }
