// One square cell of the battlefield's grid: the units (per army index) and terrain objects whose
// rectangles reach into it, and its blocked spaces. The lists only refer to objects owned
// elsewhere.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "battlefield/TerrainList.h"
#include "foundation/geometry/Rect2i.h"
#include "units/UnitList.h"

class CUnit;

// A unit's entry in a cell: the unit with a copy of its filed rectangle (CUnit::m_rcUnit), so that
// the per-step scans reject the units their rectangle misses without reading the units.
struct SCellUnit {
  CUnit* pUnit;
  CRect2i rc;
};

class CBattlefieldCell {
 public:
  CBattlefieldCell() = default;
  CBattlefieldCell(const CBattlefieldCell&) = delete;
  CBattlefieldCell& operator=(const CBattlefieldCell&) = delete;
  ~CBattlefieldCell() = default;

  // Appends to the list of the unit's army index (no duplicate test; an index outside 0..3 is
  // ignored), with the unit's current rectangle, and sets the cell's bit of units held.
  void AddUnit(CUnit* pUnit);
  // The bit the cell sets in its grid's record of the cells that hold units whenever a unit is
  // added (a query over a large area may pass over the cells whose bit is clear).
  void SetHeldBit(uint64_t* pWord, uint64_t nMask) {
    m_pHeldWord = pWord;
    m_nHeldMask = nMask;
  }
  bool HoldsNoUnit() const { return m_Units.empty(); }
  // The unit's rectangle changed without it leaving the cell: its entries take the new one.
  void MoveUnit(const CUnit* pUnit);
  // Removes every entry of the unit: unit placement may register a unit in a cell twice, and a
  // unit that leaves the cell must not stay listed there.
  void RemoveUnit(CUnit* pUnit);
  void AddTerrainObject(CTerrain* pObj) { m_CellTerrain.AddUnique(pObj); }
  void RemoveTerrainObject(CTerrain* pObj) { m_CellTerrain.Remove(pObj, false); }
  void Reset();
  // Entries of the unit in the cell (all four lists).
  int CountUnit(const CUnit* pUnit) const;

  // The first unit whose rectangle holds the point, scanning the army lists upward when bUpward
  // is set, else downward.
  CUnit* FindUnitAtPoint(const CPoint2i& pt, bool bUpward) const;
  bool IsRectOccupied(const CRect2i& rc, const CUnit* pUnit) const;
  // What meets the zone (and the rectangle) in this cell, as the bits the unit movement reads.
  uint32_t GetBlockageFlags(const CRect2i& rc, const CRect2i& zone, const CUnit* pUnit) const;
  // Present units whose rectangle meets the rectangle, each once.
  void CollectUnitsInRect(const CRect2i& rc, CUnitList* pOut) const;
  // Present units of the armies whose index bit is in the mask and whose rectangle meets the
  // rectangle, appended in list order without a duplicate test (see KeepFirstOfEachUnit).
  void AppendUnitsInRect(const CRect2i& rc, uint32_t dwArmyMask, std::vector<CUnit*>* pOut) const;
  // Objects with a bit of the mask and a layer-1 ground rectangle meeting the rectangle, once.
  void CollectTerrainInRect(const CRect2i& rc, CTerrainList* pOut, uint32_t dwMask) const;
  // Line-blocking objects, once per meeting rectangle.
  void CollectBlockingTerrainInRect(const CRect2i& rc, CTerrainList* pOut) const;
  // Objects with a bit of the mask whose bounding rectangle holds the point, edges included.
  void CollectTerrainAtPoint(const CPoint2i& pt, CTerrainList* pOut, bool bStateRects,
                             uint32_t dwMask, bool bGroundBoxOnly, bool bFirstOnly) const;
  CTerrain* FindTerrainAtPoint(const CPoint2i& pt, bool bStateRects, uint32_t dwMask,
                               bool bGroundBoxOnly) const;

  // The entries of army index a, in the order they were added.
  std::span<const SCellUnit> ArmyUnits(int a) const {
    return {m_Units.data() + ArmyBegin(a), m_aArmyEnd[a] - ArmyBegin(a)};
  }

  CTerrainList m_CellTerrain;
  // Rectangles of the blocked spaces; nothing in the battlefield fills them yet.
  std::vector<CRect2i> m_BlockedSpaces;

 private:
  // The cell's four army lists, one after another in one array: army index 0's entries first,
  // each list in the order its units were added, m_aArmyEnd[a] one past list a's last entry.
  // Flat and with the rectangles beside the units, in one block: the movement's blockage scan
  // walks them for every unit step, and a cell where armies meet costs it one block to fetch.
  std::vector<SCellUnit> m_Units;
  uint32_t m_aArmyEnd[4] = {};
  // Where list a starts in m_Units.
  uint32_t ArmyBegin(int a) const { return a > 0 ? m_aArmyEnd[a - 1] : 0; }
  uint64_t* m_pHeldWord = nullptr;
  uint64_t m_nHeldMask = 0;
};

// Drops every repeat of a unit, keeping the units' order of first appearance: what adding each
// unit of the list to an empty list with CUnitList::AddUnique keeps, without its quadratic walk.
void KeepFirstOfEachUnit(std::vector<CUnit*>* pUnits);
// Adds the units to the list (their repeats already dropped). A list that was empty takes them
// as they come; one that held units before takes only those it lacks.
void AddFirstOfEachUnit(const std::vector<CUnit*>& units, CUnitList* pOut);

// The bounding rectangle a query uses for an object (see CBattlefieldCell::CollectTerrainAtPoint).
CRect2i GetTerrainQueryBox(const CTerrain& obj, bool bStateRects, bool bGroundBoxOnly);
