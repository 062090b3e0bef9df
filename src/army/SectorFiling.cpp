#include "army/SectorFiling.h"

#include <algorithm>
#include <bit>

#include "units/UnitList.h"

void CSectorFiling::Clear() {
  m_aUnits.clear();
  m_nMinX = m_nMinY = 0;
  m_nMaxX = m_nMaxY = -1;
}

void CSectorFiling::AddUnit(CUnit* pUnit, const CPoint2i& pt, bool bFriendly) {
  if (m_aUnits.empty()) {
    m_nMinX = m_nMaxX = pt.m_nX;
    m_nMinY = m_nMaxY = pt.m_nY;
  } else {
    m_nMinX = std::min(m_nMinX, pt.m_nX);
    m_nMaxX = std::max(m_nMaxX, pt.m_nX);
    m_nMinY = std::min(m_nMinY, pt.m_nY);
    m_nMaxY = std::max(m_nMaxY, pt.m_nY);
  }
  m_aUnits.push_back({pUnit, pt, bFriendly});
}

// Non-decreasing in the coordinate, so the cells between those of two points hold every unit
// between them; 64-bit, as the span of 32-bit points needs 33 bits.
int CSectorFiling::CellX(int64_t x) const {
  return static_cast<int>((x - m_nMinX) * kGrid / (static_cast<int64_t>(m_nMaxX) - m_nMinX + 1));
}

int CSectorFiling::CellY(int64_t y) const {
  return static_cast<int>((y - m_nMinY) * kGrid / (static_cast<int64_t>(m_nMaxY) - m_nMinY + 1));
}

void CSectorFiling::Index() {
  m_aCellStart.assign(kGrid * kGrid + 1, 0);
  m_aCellUnits.resize(m_aUnits.size());
  std::vector<uint32_t> aCell(m_aUnits.size());
  for (size_t i = 0; i < m_aUnits.size(); ++i) {
    aCell[i] = static_cast<uint32_t>(CellY(m_aUnits[i].pt.m_nY) * kGrid + CellX(m_aUnits[i].pt.m_nX));
    ++m_aCellStart[aCell[i] + 1];
  }
  for (int c = 0; c < kGrid * kGrid; ++c) m_aCellStart[c + 1] += m_aCellStart[c];
  // Placed in the order added, so each cell's indices ascend.
  std::vector<uint32_t> aNext(m_aCellStart.begin(), m_aCellStart.end() - 1);
  for (size_t i = 0; i < m_aUnits.size(); ++i) m_aCellUnits[aNext[aCell[i]]++] = static_cast<uint32_t>(i);
  m_aMarks.assign((m_aUnits.size() + 63) / 64, 0);
}

void CSectorFiling::File(const CRect2i* pRects, int nRects, CUnitList* pLists) {
  if (nRects <= 0 || m_aUnits.empty()) return;
  // A point in any rectangle lies in their common bounds (right and bottom exclusive).
  int32_t l = pRects[0].m_nLeft, t = pRects[0].m_nTop;
  int32_t r = pRects[0].m_nRight, b = pRects[0].m_nBottom;
  for (int i = 1; i < nRects; ++i) {
    l = std::min(l, pRects[i].m_nLeft);
    t = std::min(t, pRects[i].m_nTop);
    r = std::max(r, pRects[i].m_nRight);
    b = std::max(b, pRects[i].m_nBottom);
  }
  // The bounds clipped to the units' points, both ends inclusive.
  const int64_t x0 = std::max<int64_t>(l, m_nMinX), x1 = std::min<int64_t>(int64_t{r} - 1, m_nMaxX);
  const int64_t y0 = std::max<int64_t>(t, m_nMinY), y1 = std::min<int64_t>(int64_t{b} - 1, m_nMaxY);
  if (x0 > x1 || y0 > y1) return;
  const int cx0 = CellX(x0), cx1 = CellX(x1);
  size_t nFirstWord = m_aMarks.size(), nLastWord = 0;
  for (int cy = CellY(y0); cy <= CellY(y1); ++cy) {
    // The cells of a row lie together.
    const uint32_t* p = m_aCellUnits.data() + m_aCellStart[cy * kGrid + cx0];
    const uint32_t* e = m_aCellUnits.data() + m_aCellStart[cy * kGrid + cx1 + 1];
    for (; p < e; ++p) {
      const size_t w = *p / 64;
      m_aMarks[w] |= uint64_t{1} << (*p % 64);
      nFirstWord = std::min(nFirstWord, w);
      nLastWord = std::max(nLastWord, w);
    }
  }
  for (size_t w = nFirstWord; w <= nLastWord && w < m_aMarks.size(); ++w) {
    for (uint64_t bits = m_aMarks[w]; bits != 0; bits &= bits - 1) {
      const SEntry& u = m_aUnits[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
      if (u.pt.m_nX < l || u.pt.m_nX >= r || u.pt.m_nY < t || u.pt.m_nY >= b) continue;
      for (int i = 0; i < nRects; ++i)
        if (pRects[i].Contains(u.pt)) pLists[(u.bFriendly ? nRects : 0) + i].Add(u.pUnit);
    }
    m_aMarks[w] = 0;
  }
}
