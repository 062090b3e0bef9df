// Files the battle's units into sets of sector lists for the intelligence update: list r of a
// set takes the hostile units whose point lies inside rectangle r, list nRects + r the friendly
// ones, each list in the order the units were added. The units are indexed once by a coarse grid
// over their points, so that a set of rectangles looks only at the units near it instead of at
// every unit of the battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CUnit;
class CUnitList;

class CSectorFiling {
 public:
  // Forgets the units of an earlier filing.
  void Clear();
  void Reserve(size_t nUnits) { m_aUnits.reserve(nUnits); }
  void AddUnit(CUnit* pUnit, const CPoint2i& pt, bool bFriendly) {
    m_aUnits.push_back({pUnit, pt, bFriendly});
  }
  // Builds the grid over the units added; call it after the last AddUnit and before File.
  void Index();
  // Adds the units inside the rectangles to the lists (2 * nRects of them), which it does not
  // empty.
  void File(const CRect2i* pRects, int nRects, CUnitList* pLists);

 private:
  struct SEntry {
    CUnit* pUnit;
    CPoint2i pt;
    bool bFriendly;
  };
  static constexpr int kGrid = 64;
  int CellX(int64_t x) const;
  int CellY(int64_t y) const;

  std::vector<SEntry> m_aUnits;
  // The bounds of the units' points (inclusive), set by Index.
  int32_t m_nMinX = 0, m_nMinY = 0, m_nMaxX = -1, m_nMaxY = -1;
  // A point's cell: its offset from the minimum shifted right by these.
  int m_nShiftX = 0, m_nShiftY = 0;
  // Unit indices by grid cell, row after row, ascending within a cell; cell c holds
  // m_aCellUnits[m_aCellStart[c] .. m_aCellStart[c + 1]).
  std::vector<uint32_t> m_aCellStart;
  std::vector<uint32_t> m_aCellUnits;
  // One bit per unit: the candidates of a File call, walked in ascending order and cleared.
  std::vector<uint64_t> m_aMarks;
};
