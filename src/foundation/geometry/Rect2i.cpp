/*
 * Integer rectangle arithmetic on four independent sides: nothing here enforces their order, so
 * callers with swapped sides run Normalize first. Overlap and union are computed into the object
 * called on, and the Get forms wrap them with a fresh rectangle. Moving, clamping and grid
 * snapping work directly on the sides.
 */
#include "foundation/geometry/Rect2i.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/io/FileStream.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"

void CRect2i::Normalize() {
  if (m_nRight < m_nLeft) std::swap(m_nLeft, m_nRight);
  if (m_nBottom < m_nTop) std::swap(m_nTop, m_nBottom);
}

void CRect2i::Inflate(int32_t dx, int32_t dy) { InflateSides(dx, dx, dy, dy); }

void CRect2i::Deflate(int32_t dx, int32_t dy) { InflateSides(-dx, -dx, -dy, -dy); }

void CRect2i::InflateSides(int32_t l, int32_t r, int32_t t, int32_t b) {
  m_nLeft -= l;
  m_nRight += r;
  m_nTop -= t;
  m_nBottom += b;
}

// Shifts without resizing: (0, 0, 5, 5) has centre (2, 2), so centring on (10, 10) moves it by 8
// to (8, 8, 13, 13).
void CRect2i::CenterOn(const CPoint2i& pt) { *this = Translated(pt - GetCentre()); }

CPoint2i CRect2i::ClampPoint(const CPoint2i& pt) const {
  CPoint2i r = pt;
  r.m_nX = std::max(m_nLeft, std::min(r.m_nX, m_nRight));
  r.m_nY = std::max(m_nTop, std::min(r.m_nY, m_nBottom));
  return r;
}

CPoint2i CRect2i::ClampPointWithMargin(const CPoint2i& pt, int32_t nMargin) const {
  CPoint2i r = pt;
  // With left 0, right 10 and margin 8, x = 5 is first lowered to 2 and then raised to 8.
  r.m_nX = std::max(std::min(r.m_nX, m_nRight - nMargin), m_nLeft + nMargin);
  r.m_nY = std::max(std::min(r.m_nY, m_nBottom - nMargin), m_nTop + nMargin);
  return r;
}

bool CRect2i::IntersectOf(const CRect2i& a, const CRect2i& b) {
  int32_t left = std::max(a.m_nLeft, b.m_nLeft);
  int32_t right = std::min(a.m_nRight, b.m_nRight);
  int32_t top = std::max(a.m_nTop, b.m_nTop);
  int32_t bottom = std::min(a.m_nBottom, b.m_nBottom);
  if (right < left || bottom < top) return false;
  Set(left, top, right, bottom);
  return true;
}

CRect2i CRect2i::GetIntersection(const CRect2i& other) const {
  // Starts as all zeros, which is what remains when IntersectOf finds no overlap and leaves it
  // untouched.
  CRect2i r;
  r.IntersectOf(*this, other);
  return r;
}

bool CRect2i::UnionOf(const CRect2i& a, const CRect2i& b) {
  // Empty rectangles are sorted out before the minimum and maximum, or a default (0, 0, 0, 0)
  // would stretch the union to the origin. A rectangle with only zero width or only zero height
  // still counts.
  if (a.IsEmpty()) {
    if (b.IsEmpty()) {
      *this = a;
      return false;
    }
    *this = b;
    return true;
  }
  if (b.IsEmpty()) {
    *this = a;
    return true;
  }
  Set(std::min(a.m_nLeft, b.m_nLeft), std::min(a.m_nTop, b.m_nTop),
      std::max(a.m_nRight, b.m_nRight), std::max(a.m_nBottom, b.m_nBottom));
  return true;
}

CRect2i CRect2i::GetUnion(const CRect2i& other) const {
  CRect2i r;
  r.UnionOf(*this, other);
  return r;
}

bool CRect2i::UnionWith(const CRect2i& other) {
  CRect2i self = *this;
  return UnionOf(self, other);
}

void CRect2i::SnapToGrid(int32_t nGrid, bool bTopIsSmaller) {
  // With grid 10 and bTopIsSmaller, (3, 12, 27, 38) becomes (0, 10, 30, 40).
  m_nLeft = RoundDownToMultiple(m_nLeft, nGrid);
  m_nRight = RoundUpToMultiple(m_nRight, nGrid);
  if (bTopIsSmaller) {
    m_nTop = RoundDownToMultiple(m_nTop, nGrid);
    m_nBottom = RoundUpToMultiple(m_nBottom, nGrid);
  } else {
    m_nBottom = RoundDownToMultiple(m_nBottom, nGrid);
    m_nTop = RoundUpToMultiple(m_nTop, nGrid);
  }
}

CPoint2i CRect2i::GetRandomPoint(int nStream, const char* pszFile, int nLine) const {
  // Two separate statements fix the order of the draws; swapping them would give other points from
  // the same random sequence. The right and bottom edges can be drawn, and Contains rejects points
  // on them.
  int32_t y = RandomInt(m_nTop, m_nBottom, nStream, pszFile, nLine);
  int32_t x = RandomInt(m_nLeft, m_nRight, nStream, pszFile, nLine);
  return {x, y};
}

const char* CRect2i::ToString() const {
  // Sides too long for the buffer are cut, never written past it.
  static char s_szText[32];
  // The fixed characters take 13 of the 31 usable places, so four five-digit sides need 33 and
  // lose the last two.
  std::snprintf(s_szText, sizeof s_szText, "(l:%d,t:%d,r:%d,b:%d)", m_nLeft, m_nTop, m_nRight,
                m_nBottom);
  return s_szText;
}

bool CRect2i::Write(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteInt(m_nLeft);
  fs.WriteInt(m_nTop);
  fs.WriteInt(m_nRight);
  fs.WriteInt(m_nBottom);
  return true;
}

bool CRect2i::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  // Filled completely before Set, so a read that fails midway changes no side.
  int32_t s[4];
  for (int32_t& v : s)
    if (!fs.ReadInt(v)) return false;
  Set(s[0], s[1], s[2], s[3]);
  return true;
}
