#include "army/SectorFiling.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "army/Army.h"
#include "foundation/io/Log.h"
#include "units/Unit.h"
#include "units/UnitList.h"

void CSectorFiling::Clear() {
  m_aNext.clear();
  m_bNextSame = true;
  m_nNextSame = 0;
  m_bNextCounted = false;
  m_bWalkSpared = false;
}

void CSectorFiling::TakeMatchedUnits() {
  m_aNext.assign(m_aUnits.begin(), m_aUnits.begin() + static_cast<std::ptrdiff_t>(m_nNextSame));
  m_bNextSame = false;
}

void CSectorFiling::AddPresentUnits(const std::vector<CUnit*>& units) {
  const bool bFirst = m_bNextSame && m_nNextSame == 0;
  const SCounted count{units.data(), units.size(), CUnit::GetFilingChanges()};
  const bool bUnchanged = bFirst && m_bIndexed && m_bIndexCounted && m_IndexCount == count;
#ifdef NDEBUG
  if (bUnchanged) {
    m_nNextSame = m_aUnits.size();
    m_bNextCounted = true;
    m_NextCount = count;
    m_bWalkSpared = true;
    return;
  }
#endif
  // The units lie apart in memory and each is read for a few fields only, which a unit keeps
  // together from its position to its footprint: asking for a unit some places ahead lets its
  // reads overlap those of the units before it.
  constexpr size_t kAhead = 8;
  const size_t n = units.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const CUnit* a = units[i + kAhead];
      __builtin_prefetch(&a->m_ptPosition);
      __builtin_prefetch(reinterpret_cast<const char*>(&a->m_rcFootprint + 1) - 1);
    }
    CUnit* u = units[i];
    // A unit that has fallen or has left the field presses no division and shields none: filed,
    // it would go on standing in the lists of whoever it died or fled beside.
    if (!u->m_bPresent || !u->m_bAlive || u->m_bLost || !u->m_bOnField) continue;
    AddEntry({u, u->GetPlacedFootprint().GetCentre(), u->m_pArmy, u->m_nArmyIndex});
  }
  m_bNextCounted = bFirst;
  m_NextCount = count;
#ifndef NDEBUG
  // Checked builds look at every unit all the same: a writer of a unit's filed fields that does
  // not note the change shows here.
  if (bUnchanged && !(m_bNextSame && m_nNextSame == m_aUnits.size()))
    LogMessage(LOG_ERROR, "CSectorFiling: the units changed under an unchanged change count\n");
#endif
}

bool CSectorFiling::IsFriendly(const SEntry& u, int nArmyID) const {
  return u.pArmy ? u.pArmy->GetRelation(nArmyID) == 1 : u.nArmyIndex == nArmyID;
}

namespace {
// Cells of the index on each axis: finer cells hand File fewer units from outside its rectangles
// to test, at the price of a longer table for Index to count out.
constexpr int kGrid = 128;

// The smallest shift that brings a span of coordinates below the grid's width.
int GridShift(int64_t nSpan, int nGrid) {
  int s = 0;
  while ((nSpan >> s) >= nGrid) ++s;
  return s;
}
}  // namespace

// Non-decreasing in the coordinate, so the cells between those of two points hold every unit
// between them; 64-bit, as the span of 32-bit points needs 33 bits. Cells of a power of two
// wide spare a division per unit.
int CSectorFiling::CellX(int64_t x) const { return static_cast<int>((x - m_nMinX) >> m_nShiftX); }

int CSectorFiling::CellY(int64_t y) const { return static_cast<int>((y - m_nMinY) >> m_nShiftY); }

void CSectorFiling::Index() {
  m_bKept = m_bIndexed && m_bNextSame && m_nNextSame == m_aUnits.size();
  m_bIndexed = true;
  m_bIndexCounted = m_bNextCounted;
  m_IndexCount = m_NextCount;
  if (m_bKept) return;
  if (m_bNextSame) TakeMatchedUnits();
  m_aUnits.swap(m_aNext);
  m_nMinX = m_nMinY = 0;
  m_nMaxX = m_nMaxY = -1;
  if (!m_aUnits.empty()) {
    m_nMinX = m_nMaxX = m_aUnits[0].pt.m_nX;
    m_nMinY = m_nMaxY = m_aUnits[0].pt.m_nY;
  }
  for (const SEntry& u : m_aUnits) {
    m_nMinX = std::min(m_nMinX, u.pt.m_nX);
    m_nMaxX = std::max(m_nMaxX, u.pt.m_nX);
    m_nMinY = std::min(m_nMinY, u.pt.m_nY);
    m_nMaxY = std::max(m_nMaxY, u.pt.m_nY);
  }
  m_nShiftX = GridShift(static_cast<int64_t>(m_nMaxX) - m_nMinX, kGrid);
  m_nShiftY = GridShift(static_cast<int64_t>(m_nMaxY) - m_nMinY, kGrid);
  // Only the cells over the units' bounding box (at most kGrid a side): the table counted out for
  // each new set of units is often half the full grid's or less.
  const bool bNone = m_aUnits.empty();
  m_nColumns = bNone ? 1 : CellX(m_nMaxX) + 1;
  const size_t nCells = static_cast<size_t>(m_nColumns) * (bNone ? 1 : CellY(m_nMaxY) + 1);
  m_aCellStart.assign(nCells + 1, 0);
  m_aCellUnits.resize(m_aUnits.size());
  std::vector<uint32_t>& aCell = m_aCellOf;
  aCell.resize(m_aUnits.size());
  for (size_t i = 0; i < m_aUnits.size(); ++i) {
    aCell[i] =
        static_cast<uint32_t>(CellY(m_aUnits[i].pt.m_nY) * m_nColumns + CellX(m_aUnits[i].pt.m_nX));
    ++m_aCellStart[aCell[i]];
  }
  // Each cell's end, then the units placed from the last back, each just before the end of its
  // cell: each cell's indices ascend, and its entry is left at its start.
  for (size_t c = 1; c < nCells; ++c) m_aCellStart[c] += m_aCellStart[c - 1];
  m_aCellStart[nCells] = static_cast<uint32_t>(m_aUnits.size());
  for (size_t i = m_aUnits.size(); i-- > 0;)
    m_aCellUnits[--m_aCellStart[aCell[i]]] = static_cast<uint32_t>(i);
  m_aMarks.assign((m_aUnits.size() + 63) / 64, 0);
}

void CSectorFiling::File(const CRect2i* pRects, int nRects, CUnitList* pLists, int nArmyID) {
  if (m_aUnits.empty()) return;
  // Three rectangles at a time: a sector's three bands lie side by side, so the units near them
  // are gathered once for the three, and each is tested against the three.
  constexpr int kGroup = 3;
  for (int first = 0; first < nRects; first += kGroup) {
    const int count = std::min(kGroup, nRects - first);
    // Each rectangle clipped to the units' points, both ends inclusive (right and bottom are
    // outside the rectangle); one clipped to nothing holds no unit. The candidates come from the
    // cells of the bounding box of the others.
    bool live[kGroup] = {};
    int64_t x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
    for (int j = 0; j < count; ++j) {
      const CRect2i& rc = pRects[first + j];
      const int64_t l = std::max<int64_t>(rc.m_nLeft, m_nMinX);
      const int64_t r = std::min<int64_t>(int64_t{rc.m_nRight} - 1, m_nMaxX);
      const int64_t t = std::max<int64_t>(rc.m_nTop, m_nMinY);
      const int64_t b = std::min<int64_t>(int64_t{rc.m_nBottom} - 1, m_nMaxY);
      if (l > r || t > b) continue;
      live[j] = true;
      x0 = std::min(x0, l);
      x1 = std::max(x1, r);
      y0 = std::min(y0, t);
      y1 = std::max(y1, b);
    }
    if (x0 > x1) continue;
    const int cx0 = CellX(x0), cx1 = CellX(x1);
    size_t nFirstWord = m_aMarks.size(), nLastWord = 0;
    for (int cy = CellY(y0), cyEnd = CellY(y1); cy <= cyEnd; ++cy) {
      // The cells of a row lie together.
      const uint32_t* p = m_aCellUnits.data() + m_aCellStart[cy * m_nColumns + cx0];
      const uint32_t* e = m_aCellUnits.data() + m_aCellStart[cy * m_nColumns + cx1 + 1];
      for (; p < e; ++p) {
        const size_t w = *p / 64;
        m_aMarks[w] |= uint64_t{1} << (*p % 64);
        nFirstWord = std::min(nFirstWord, w);
        nLastWord = std::max(nLastWord, w);
      }
    }
    // Ascending unit indices: each list receives its units in the order they were added.
    for (size_t w = nFirstWord; w <= nLastWord && w < m_aMarks.size(); ++w) {
      for (uint64_t bits = m_aMarks[w]; bits != 0; bits &= bits - 1) {
        const SEntry& u = m_aUnits[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
        int friendly = -1;
        for (int j = 0; j < count; ++j) {
          if (!live[j] || !pRects[first + j].Contains(u.pt)) continue;
          if (friendly < 0) friendly = IsFriendly(u, nArmyID) ? 1 : 0;
          pLists[(friendly ? nRects : 0) + first + j].Add(u.pUnit);
        }
      }
      m_aMarks[w] = 0;
    }
  }
}
