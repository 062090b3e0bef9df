// Files the battle's units into sets of sector lists for the intelligence update: list r of a
// set takes the units whose point lies inside rectangle r and that are hostile to the army
// filing, list nRects + r the friendly ones, each list in the order the units were added. The
// units are indexed by a coarse grid over their points, so that a set of rectangles looks only at
// the units near it instead of at every unit of the battle. One filing serves every army: the
// units are added with their owners, and friendship is decided for the army that files; when the
// units added next are the same units at the same points with the same owners as those indexed,
// the index is kept instead of built again (the armies of one frame share it). Units added from
// the battlefield's list are known unchanged without a look at each while the units' change count
// (CUnit::GetFilingChanges) stands where it stood when they were indexed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CArmy;
class CUnit;
class CUnitList;

class CSectorFiling {
 public:
  // Starts a new set of units (the index of the last set stays until Index).
  void Clear();
  // pArmy and nArmyIndex are the unit's owner: a unit of an army is friendly to the armies that
  // army counts as friends (relation 1), a unit without one to the army whose id is its index.
  void AddUnit(CUnit* pUnit, const CPoint2i& pt, const CArmy* pArmy, int nArmyIndex) {
    m_bNextCounted = false;
    AddEntry({pUnit, pt, pArmy, nArmyIndex});
  }
  // Adds every unit of the list that stands alive on the field at the centre of its placed
  // footprint, with its owner. Added first after Clear, and the last set indexed having been
  // added so from the same list with the units' change count where it stands now, the set is
  // that one without a look at any unit.
  void AddPresentUnits(const std::vector<CUnit*>& units);
  // Builds the grid over the units added, unless they equal the units indexed last; call it
  // after the last AddUnit and before File.
  void Index();
  // Adds the units inside the rectangles to the lists (2 * nRects of them), which it does not
  // empty, as seen by the army with the id.
  void File(const CRect2i* pRects, int nRects, CUnitList* pLists, int nArmyID);
  // Whether the last Index kept the index of the set before it.
  bool WasIndexKept() const { return m_bKept; }
  // Whether the last AddPresentUnits knew its units by the change count, without looking at them.
  bool WasWalkSpared() const { return m_bWalkSpared; }

 private:
  struct SEntry {
    CUnit* pUnit;
    CPoint2i pt;
    const CArmy* pArmy;
    int nArmyIndex;
    bool operator==(const SEntry&) const = default;
  };
  // Where the units of a set came from, when all came from one AddPresentUnits: the list and its
  // length, and the units' change count then.
  struct SCounted {
    const void* pList = nullptr;
    size_t nUnits = 0;
    uint64_t nChanges = 0;
    bool operator==(const SCounted&) const = default;
  };
  void AddEntry(const SEntry& e) {
    // Compared while it is at hand: Index then knows without a second walk over the set. While
    // the units match those indexed they are only counted (the armies of one frame mostly add
    // the same units); the first that differs copies the matching ones before it.
    if (m_bNextSame) {
      if (m_nNextSame < m_aUnits.size() && m_aUnits[m_nNextSame] == e) {
        ++m_nNextSame;
        return;
      }
      TakeMatchedUnits();
    }
    m_aNext.push_back(e);
  }
  bool IsFriendly(const SEntry& u, int nArmyID) const;
  // Ends the matching run: the units added so far, which equal the first indexed ones, become
  // m_aNext.
  void TakeMatchedUnits();
  int CellX(int64_t x) const;
  int CellY(int64_t y) const;

  // The units indexed, and those added since Clear (but for a matching run, see m_bNextSame).
  std::vector<SEntry> m_aUnits;
  std::vector<SEntry> m_aNext;
  bool m_bIndexed = false;
  bool m_bKept = false;
  bool m_bWalkSpared = false;
  // Whether the units added since Clear, and those indexed, came from one AddPresentUnits each,
  // and whence.
  bool m_bNextCounted = false;
  bool m_bIndexCounted = false;
  SCounted m_NextCount;
  SCounted m_IndexCount;
  // Whether every unit added since Clear equals the indexed unit in its place; while it does,
  // m_aNext stays empty and m_nNextSame counts them.
  bool m_bNextSame = true;
  size_t m_nNextSame = 0;
  // The bounds of the units' points (inclusive), set by Index.
  int32_t m_nMinX = 0, m_nMinY = 0, m_nMaxX = -1, m_nMaxY = -1;
  // A point's cell: its offset from the minimum shifted right by these.
  int m_nShiftX = 0, m_nShiftY = 0;
  // Cells in a row of the index: those of the bounding box of the units' points.
  int m_nColumns = 1;
  // Unit indices by grid cell, row after row, ascending within a cell; cell c (row * m_nColumns
  // + column) holds m_aCellUnits[m_aCellStart[c] .. m_aCellStart[c + 1]).
  std::vector<uint32_t> m_aCellStart;
  std::vector<uint32_t> m_aCellUnits;
  // Index's working array (each unit's cell), kept between calls.
  std::vector<uint32_t> m_aCellOf;
  // One bit per unit: the candidates of a File call, walked in ascending order and cleared.
  std::vector<uint64_t> m_aMarks;
};
