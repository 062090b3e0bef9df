// Double-precision 2D vector for movement, scaling and rotation, and the bridge from vectors to
// quantised headings. Rotation is counter-clockwise in a y-up frame.
#pragma once

class CPoint2i;
class COrientation;

class CVector2d {
 public:
  CVector2d() = default;
  CVector2d(double x, double y) : m_dX(x), m_dY(y) {}
  explicit CVector2d(const CPoint2i& pt);
  CVector2d(const CVector2d& other) = default;
  CVector2d& operator=(const CVector2d& other) = default;

  void CopyConstruct(const CVector2d& other) { *this = other; }
  CVector2d operator+(const CVector2d& other) const {
    return {m_dX + other.m_dX, m_dY + other.m_dY};
  }
  CVector2d operator-(const CVector2d& other) const {
    return {m_dX - other.m_dX, m_dY - other.m_dY};
  }
  CVector2d operator*(double d) const { return {m_dX * d, m_dY * d}; }
  CVector2d& operator*=(double d);
  // Both coordinates within 0.00001.
  bool operator==(const CVector2d& other) const;
  bool IsInRange(double dMin, double dMax) const;

  // Scales to the length (a negative length points the other way); a zero vector stays zero.
  void SetLength(double dLength);
  // atan2(y, x) in [0, 2 pi); with bFlip the vector's own y is negated first.
  double GetAngle(bool bFlip);
  // Angle in radians, or in degrees when bRadians is false (whole degrees go through
  // RotateByDegrees and its fixed six-decimal tables).
  void Rotate(double dAngle, bool bRadians);
  void RotateByDegrees(int nDegrees);
  // One of the sixteen constant orientations for 4, 8 and 16 directions; the compass bearing in
  // whole degrees for any other count.
  COrientation ToOrientation(int nCount) const;

  double m_dX = 0.0;
  double m_dY = 0.0;
};
