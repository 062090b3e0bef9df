/*
 * Float rectangle operations that expect left <= right and top <= bottom, which Normalize
 * establishes by swapping sides. The overlap test and the overlap itself share one calculation,
 * and the stream form is read back completely before a side changes.
 */
#include "foundation/geometry/Rect2f.h"

#include <algorithm>
#include <utility>

#include "foundation/geometry/Vector2d.h"
#include "foundation/io/FileStream.h"

void CRect2f::Normalize() {
  if (m_fRight < m_fLeft) std::swap(m_fLeft, m_fRight);
  if (m_fBottom < m_fTop) std::swap(m_fTop, m_fBottom);
}

bool CRect2f::IntersectOf(const CRect2f& a, const CRect2f& b) {
  float left = std::max(a.m_fLeft, b.m_fLeft);
  float right = std::min(a.m_fRight, b.m_fRight);
  float top = std::max(a.m_fTop, b.m_fTop);
  float bottom = std::min(a.m_fBottom, b.m_fBottom);
  // Equal edges pass, so rectangles that only touch overlap with zero width or height.
  if (right < left || bottom < top) return false;
  m_fLeft = left;
  m_fTop = top;
  m_fRight = right;
  m_fBottom = bottom;
  return true;
}

bool CRect2f::Intersects(const CRect2f& other) const {
  // IntersectOf writes its result into the object it is called on, so a scratch rectangle keeps
  // this method const.
  CRect2f scratch;
  return scratch.IntersectOf(*this, other);
}

CVector2d CRect2f::GetCentre() const {
  // The sums are float sums, halved in double.
  return CVector2d(static_cast<double>(m_fLeft + m_fRight) * 0.5,
                   static_cast<double>(m_fTop + m_fBottom) * 0.5);
}

bool CRect2f::Write(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteValue(m_fLeft);
  fs.WriteValue(m_fTop);
  fs.WriteValue(m_fRight);
  fs.WriteValue(m_fBottom);
  return true;
}

bool CRect2f::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  // The sides are collected here in stream order, which differs from the member order.
  float s[4];
  for (float& v : s)
    if (!fs.ReadValue(v)) return false;
  m_fLeft = s[0];
  m_fTop = s[1];
  m_fRight = s[2];
  m_fBottom = s[3];
  return true;
}
