/*
 * Gives render objects their bounds and depth order, and keeps the lists that own the primitives.
 * Each primitive's constructor sets its kind flag, which tells it apart from a sprite. A list
 * hands an object over to the caller on removal and deletes what remains in DeleteAll.
 */
#include "engine2d/scene/RenderObj.h"

void CRenderObj::Reset() {
  m_dwFlags = 0;
  m_nZ = 0;
  m_nX = 0;
  m_nY = 0;
  m_nID = -1;
  m_nHeight = 0;
  m_nWidth = 0;
  m_fAlpha = 1.0f;
}

namespace {
// A far corner past the 32-bit range stays at its edge.
int32_t SaturatedSum(int32_t a, int32_t b) {
  // Adding in 64 bits keeps the sum exact until it is clamped: 2147483600 + 100 gives 2147483647,
  // not a wrapped negative.
  const int64_t v = int64_t{a} + b;
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
}
}  // namespace

CRect2i& CRenderObj::GetRect(CRect2i& rcOut) const {
  rcOut.Set(m_nX, m_nY, SaturatedSum(m_nX, m_nWidth), SaturatedSum(m_nY, m_nHeight));
  return rcOut;
}

CRect2i CRenderObj::GetBounds() const {
  CRect2i rc;
  return GetRect(rc);
}

void CRenderObj::SetZoomed(bool bZoomed) {
  m_bZoomed = bZoomed;
  if (bZoomed)
    m_dwFlags |= RF_ZOOMED;
  else
    m_dwFlags &= ~RF_ZOOMED;
}

namespace {
// Compares instead of subtracting, as a difference of far-apart values could overflow.
int Order(int32_t a, int32_t b) { return a > b ? 1 : (a < b ? -1 : 0); }
}  // namespace

int CompareRenderObjDepth(const CRenderObj* const* ppA, const CRenderObj* const* ppB) {
  const CRenderObj& a = **ppA;
  const CRenderObj& b = **ppB;
  if (int r = Order(a.m_nZ, b.m_nZ)) return r;
  if (int r = Order(a.m_nY, b.m_nY)) return r;
  if (int r = Order(a.m_nX, b.m_nX)) return r;
  return Order(a.m_nID, b.m_nID);
}

CRenderLine::CRenderLine() { m_dwFlags = RF_LINE; }

CRenderRect::CRenderRect(const CRect2i& rect) : m_rect(rect) { m_dwFlags = RF_RECT; }

void CRenderRect::SetRect(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom) {
  // Sides may come reversed: left 50 and right 20 are kept so, while x becomes 20 and the width
  // 30.
  m_rect.Set(nLeft, nTop, nRight, nBottom);
  m_nX = nLeft < nRight ? nLeft : nRight;
  m_nWidth = nLeft < nRight ? nRight - nLeft : nLeft - nRight;
  m_nY = nTop < nBottom ? nTop : nBottom;
  m_nHeight = nTop < nBottom ? nBottom - nTop : nTop - nBottom;
}

CRenderPoly::CRenderPoly(const CPolygon& polygon) : m_polygon(polygon) { m_dwFlags = RF_POLY; }

void CRenderObjList::DeleteAll() { m_lstObjects.clear(); }

CRenderObj* CRenderObjList::RemoveByID(int32_t nID) {
  for (auto it = m_lstObjects.begin(); it != m_lstObjects.end(); ++it) {
    // Returning at once matters, as the iterator's entry is gone after Release.
    if ((*it)->m_nID == nID) return m_lstObjects.Release(it);
  }
  return nullptr;
}

bool CRenderObjList::Remove(CRenderObj* pObj) {
  for (auto it = m_lstObjects.begin(); it != m_lstObjects.end(); ++it) {
    if (*it == pObj) {
      (void)m_lstObjects.Release(it);  // the caller holds the pointer and owns the object now
      return true;
    }
  }
  return false;
}
