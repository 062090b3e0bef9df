// Float rectangle of the 3D and battle code, given as left, top, right, bottom like CRect2i.
#pragma once

class CFileStream;
class CVector2d;

class CRect2f {
 public:
  CRect2f() = default;
  CRect2f(float fLeft, float fTop, float fRight, float fBottom)
      : m_fBottom(fBottom), m_fTop(fTop), m_fRight(fRight), m_fLeft(fLeft) {}

  void Normalize();
  // This = the overlap of a and b; false (this unchanged) when they do not overlap.
  bool IntersectOf(const CRect2f& a, const CRect2f& b);
  bool Intersects(const CRect2f& other) const;
  CVector2d GetCentre() const;

  // version 1, then left, top, right, bottom as floats.
  bool Write(CFileStream& fs) const;
  // False for another version or a short file; the sides then stay unchanged.
  [[nodiscard]] bool Read(CFileStream& fs);

  // Stored bottom first; every interface takes left, top, right, bottom.
  float m_fBottom = 0.0f;
  float m_fTop = 0.0f;
  float m_fRight = 0.0f;
  float m_fLeft = 0.0f;
};
