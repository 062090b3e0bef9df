// A compass heading in degrees: 0 points up (-y), 90 right (+x), 180 down, 270 left, growing
// clockwise; kept in [0, 360). Converts to and from the 4-, 8- and 16-direction systems (16
// steps of 22.5 degrees) and to and from vectors.
#pragma once

#include <cstdint>

class CFileStream;
class CPoint2i;

class COrientation {
 public:
  COrientation() = default;
  COrientation(const COrientation& other) { SetHeading(other.m_fHeading); }
  // nSystem 4: index x 90; 8: index x 45; 16: index x 22.5; 360: index degrees; others give 0.
  COrientation(int nSystem, int nIndex);
  COrientation(const CPoint2i& ptFrom, const CPoint2i& ptTo);
  COrientation& operator=(const COrientation& other) = default;

  float GetHeading() const { return m_fHeading; }
  // Wraps any finite value into [0, 360) in single precision, in bounded time however large it
  // is; an infinity or a NaN gives 0.
  void SetHeading(float fDegrees);
  // Whether a heading read from a file can be taken: finite and no more than
  // kMaxStoredHeading degrees either way. Writers store [0, 360).
  static bool IsReadableHeading(float fDegrees);
  // Past 2^20 degrees single precision no longer holds an eighth of a degree: no heading worth
  // storing lies there.
  static constexpr float kMaxStoredHeading = 1048576.0f;
  void SetFromDirection4(int nIndex);
  void SetFromDirection8(int nIndex);

  COrientation& operator+=(float fDegrees);
  COrientation& operator+=(const COrientation& other);
  COrientation operator+(const COrientation& other) const;
  COrientation operator-(const COrientation& other) const;
  COrientation GetOpposite() const;

  // Heading of the vector (x, y) in screen orientation; (0, 0) gives 0.
  void SetFromVector(const CPoint2i& ptVector);
  void SetFromPoints(const CPoint2i& ptFrom, const CPoint2i& ptTo);
  // Counter-clockwise degrees from +x in a y-up frame, in [0, 360).
  double GetMathAngle() const;
  // 0 to 180 whole degrees.
  int GetAngleDifference(const COrientation& other) const;
  // Within half a 16-step of each other.
  bool IsSameDirection16(const COrientation& other) const;

  // Index of the sector the heading falls in for 0, 4, 8 or 16 directions. Precise mode compares
  // the float heading with the sector boundaries; integer mode first rounds it to whole degrees.
  int GetDirectionIndex(int nCount, bool bPrecise) const;
  int GetDirection4(bool bPrecise) const { return GetDirectionIndex(4, bPrecise); }
  // Steps between the two headings either way round: 0 to 8 / 0 to 4.
  int GetStepDifference16(const COrientation& other) const;
  int GetStepDifference8(const COrientation& other) const;
  // Steps clockwise from this heading to the other: 0 to 15 / 0 to 7.
  int GetClockwiseSteps16(const COrientation& other) const;
  int GetClockwiseSteps8(const COrientation& other) const;
  // Clockwise difference to a heading in 8 or 16 steps, or in whole degrees (0 to 359) for any
  // other system.
  int GetClockwiseDifference(float fHeading, int nSystem) const;

  // version 2 and the float heading.
  void Write(CFileStream& fs) const;
  // Version 1 (a 16-direction index) or 2; any other version leaves the heading unchanged (its
  // version word read). False, with the heading unchanged, for a record cut short or a heading
  // that is not IsReadableHeading.
  bool Read(CFileStream& fs);

  // The sixteen headings k x 22.5.
  static const COrientation& GetConstant16(int k);

  float m_fHeading = 0.0f;
};
