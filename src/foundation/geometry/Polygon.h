// A polygon of points stored relative to an origin (the polygon render object draws it).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/geometry/Point2i.h"

class CPt2iList;

class CPolygon {
 public:
  CPolygon() = default;
  CPolygon(const CPolygon& other);
  CPolygon& operator=(const CPolygon& other);
  virtual ~CPolygon() { Clear(); }

  // Stores the origin and each list point minus the origin, in order.
  void Set(const CPt2iList& list, const CPoint2i& ptOrigin);
  // Set with the list's centroid as origin.
  void SetFromList(const CPt2iList& list);
  // No points; origin (-1000, -1000).
  void Clear();

  int32_t GetCount() const { return m_nCount; }
  // Point i relative to the origin (0 <= i < count).
  const CPoint2i& GetRelativePoint(int i) const { return m_pPoints[static_cast<size_t>(i)]; }

  int32_t m_nCount = 0;
  CPoint2i m_ptOrigin{-1000, -1000};
  std::unique_ptr<CPoint2i[]> m_pPoints;
};
