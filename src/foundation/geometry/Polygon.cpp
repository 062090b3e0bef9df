/*
 * Keeps an owned array of points as offsets from an origin. Filling and copying both clear the old
 * state first and then allocate an array of exactly the new count, so an empty polygon holds no
 * array.
 */
#include "foundation/geometry/Polygon.h"

#include "foundation/containers/Pt2iList.h"

CPolygon::CPolygon(const CPolygon& other) { *this = other; }

CPolygon& CPolygon::operator=(const CPolygon& other) {
  // Without this test Clear would drop the very points about to be copied.
  if (this == &other) return *this;
  Clear();
  m_nCount = other.m_nCount;
  m_ptOrigin = other.m_ptOrigin;
  if (m_nCount > 0) {
    m_pPoints = std::make_unique<CPoint2i[]>(static_cast<size_t>(m_nCount));
    for (int32_t i = 0; i < m_nCount; ++i) m_pPoints[i] = other.m_pPoints[i];
  }
  return *this;
}

void CPolygon::Set(const CPt2iList& list, const CPoint2i& ptOrigin) {
  Clear();
  m_ptOrigin = ptOrigin;
  m_nCount = list.GetCount();
  if (m_nCount == 0) return;
  m_pPoints = std::make_unique<CPoint2i[]>(static_cast<size_t>(m_nCount));
  int32_t i = 0;
  // With origin (10, 10) the list point (12, 7) is stored as (2, -3).
  for (const CPoint2i& p : list.m_lstPoints) m_pPoints[i++] = p - ptOrigin;
}

void CPolygon::SetFromList(const CPt2iList& list) { Set(list, list.GetCentroid()); }

void CPolygon::Clear() {
  m_pPoints.reset();
  m_nCount = 0;
  m_ptOrigin = CPoint2i(-1000, -1000);
}
