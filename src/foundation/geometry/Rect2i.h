// Integer rectangle given as left, top, right, bottom. It covers left <= x < right and
// top <= y < bottom: the right and bottom edges lie outside. y grows downward, so top is the
// smaller y. A rectangle with left = right and top = bottom is empty in unions.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"
#include "platform/WinTypes.h"

class CFileStream;

class CRect2i {
 public:
  CRect2i() = default;
  CRect2i(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
      : m_nBottom(nBottom), m_nTop(nTop), m_nRight(nRight), m_nLeft(nLeft) {}
  CRect2i(const CPoint2i& ptTopLeft, const CPoint2i& ptBottomRight)
      : CRect2i(ptTopLeft.m_nX, ptTopLeft.m_nY, ptBottomRight.m_nX, ptBottomRight.m_nY) {}
  explicit CRect2i(const RECT& rc) : CRect2i(rc.left, rc.top, rc.right, rc.bottom) {}
  CRect2i(const CRect2i& other) = default;
  CRect2i& operator=(const CRect2i& other) = default;

  int32_t GetLeft() const { return m_nLeft; }
  int32_t GetTop() const { return m_nTop; }
  int32_t GetRight() const { return m_nRight; }
  int32_t GetBottom() const { return m_nBottom; }
  void Set(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom) {
    m_nLeft = nLeft;
    m_nTop = nTop;
    m_nRight = nRight;
    m_nBottom = nBottom;
  }
  bool SameSides(const CRect2i& other) const {
    return m_nLeft == other.m_nLeft && m_nTop == other.m_nTop && m_nRight == other.m_nRight &&
           m_nBottom == other.m_nBottom;
  }
  bool IsEmpty() const { return m_nLeft == m_nRight && m_nTop == m_nBottom; }

  CPoint2i GetTopLeft() const { return {m_nLeft, m_nTop}; }
  CPoint2i GetBottomRight() const { return {m_nRight, m_nBottom}; }
  // Halved sums with an arithmetic shift: an odd negative sum goes to the smaller integer. The
  // sums are formed in 64 bits, so that edges far out on one side do not wrap the centre round to
  // the other; the result lies between the edges and so always fits.
  CPoint2i GetCentre() const {
    return {static_cast<int32_t>((int64_t{m_nLeft} + m_nRight) >> 1),
            static_cast<int32_t>((int64_t{m_nTop} + m_nBottom) >> 1)};
  }

  // Right and bottom edges excluded.
  bool Contains(const CPoint2i& pt) const {
    return m_nLeft <= pt.m_nX && pt.m_nX < m_nRight && m_nTop <= pt.m_nY && pt.m_nY < m_nBottom;
  }
  // All four edges included.
  bool ContainsInclusive(const CPoint2i& pt) const {
    return m_nLeft <= pt.m_nX && pt.m_nX <= m_nRight && m_nTop <= pt.m_nY && pt.m_nY <= m_nBottom;
  }

  void Normalize();
  void Inflate(int32_t dx, int32_t dy);
  void Deflate(int32_t dx, int32_t dy);
  // Note the argument order: left, right, top, bottom.
  void InflateSides(int32_t l, int32_t r, int32_t t, int32_t b);
  void CenterOn(const CPoint2i& pt);
  CRect2i Translated(const CPoint2i& pt) const {
    return {m_nLeft + pt.m_nX, m_nTop + pt.m_nY, m_nRight + pt.m_nX, m_nBottom + pt.m_nY};
  }
  // Edges inclusive.
  CPoint2i ClampPoint(const CPoint2i& pt) const;
  // Upper bound first, then lower bound: on a rectangle narrower than 2m the point lands on
  // left + m (top + m).
  CPoint2i ClampPointWithMargin(const CPoint2i& pt, int32_t nMargin) const;

  // This = the overlap of a and b; false (this unchanged) when they do not overlap. Rectangles
  // that only touch overlap in a rectangle of zero width or height.
  bool IntersectOf(const CRect2i& a, const CRect2i& b);
  // The test of IntersectOf without its result, inline: the cells' hot scans call it for every
  // unit and rectangle they pass.
  bool Intersects(const CRect2i& other) const {
    const int32_t left = m_nLeft > other.m_nLeft ? m_nLeft : other.m_nLeft;
    const int32_t right = m_nRight < other.m_nRight ? m_nRight : other.m_nRight;
    const int32_t top = m_nTop > other.m_nTop ? m_nTop : other.m_nTop;
    const int32_t bottom = m_nBottom < other.m_nBottom ? m_nBottom : other.m_nBottom;
    return left <= right && top <= bottom;
  }
  // The overlap, or (0, 0, 0, 0) when there is none.
  CRect2i GetIntersection(const CRect2i& other) const;
  // This = the bounding rectangle of a and b, where empty rectangles do not count; false when
  // both are empty (this = a then).
  bool UnionOf(const CRect2i& a, const CRect2i& b);
  CRect2i GetUnion(const CRect2i& other) const;
  bool UnionWith(const CRect2i& other);

  // Widens the rectangle outward onto multiples of the grid. bTopIsSmaller tells which of top
  // and bottom is the smaller y.
  void SnapToGrid(int32_t nGrid, bool bTopIsSmaller);
  // Draws y from top..bottom, then x from left..right, both inclusive.
  CPoint2i GetRandomPoint(int nStream, const char* pszFile, int nLine) const;

  // "(l:%d,t:%d,r:%d,b:%d)" in a static buffer that the next call overwrites (main thread).
  const char* ToString() const;

  // version 1, left, top, right, bottom.
  bool Write(CFileStream& fs) const;
  // False for another version or a short file; the sides then stay unchanged.
  [[nodiscard]] bool Read(CFileStream& fs);

  // Stored bottom first; every interface takes left, top, right, bottom.
  int32_t m_nBottom = 0;
  int32_t m_nTop = 0;
  int32_t m_nRight = 0;
  int32_t m_nLeft = 0;
};
