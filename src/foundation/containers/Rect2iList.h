// A list of rectangles (blocked or open map areas) in insertion order.
#pragma once

#include <list>

#include "foundation/geometry/Rect2i.h"

class CFileStream;

class CRect2iList {
 public:
  CRect2iList() = default;
  CRect2iList(const CRect2iList& other) = default;
  CRect2iList& operator=(const CRect2iList& other) = default;
  ~CRect2iList() = default;

  void AddTail(const CRect2i& rect) { m_lstRects.push_back(rect); }
  void RemoveAll() { m_lstRects.clear(); }
  int GetCount() const { return static_cast<int>(m_lstRects.size()); }
  bool IsEmpty() const { return m_lstRects.empty(); }
  void Append(const CRect2iList& other);
  // A rectangle with the same four sides is present.
  bool Contains(const CRect2i& rect) const;
  // Some rectangle contains the point; with bInclusive all edges count, without it the right
  // and bottom edges are outside.
  bool FindContaining(const CPoint2i& pt, bool bInclusive) const;
  // The point clamped into the rectangle nearest to it (rounded distances, first on ties); the
  // unset point when the list is empty.
  CPoint2i GetNearestPoint(const CPoint2i& pt) const;
  void Offset(const CPoint2i& pt);
  // Union of all rectangles, where empty ones do not widen it; (0, 0, 0, 0) for an empty list.
  CRect2i GetBoundingRect() const;
  // A copy of the first rectangle; (0, 0, 0, 0) for an empty list.
  CRect2i GetFront() const {
    return m_lstRects.empty() ? CRect2i(0, 0, 0, 0) : m_lstRects.front();
  }

  // version 1, count, each rectangle's own record.
  bool Write(CFileStream& fs) const;
  // Refuses another list version; stops with false at the first rectangle record that is not
  // version 1 (those read before it stay appended).
  [[nodiscard]] bool Read(CFileStream& fs);

  std::list<CRect2i> m_lstRects;
};
