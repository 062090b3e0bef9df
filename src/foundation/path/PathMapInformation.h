// The walkability grid: a rectangle of equal cells laid over a map in integer map units, one code
// byte per cell telling whether the cell can be entered and what crossing it costs. It answers the
// questions every mover asks (which cell holds a point, a cell's centre, passability, step and path
// costs, free straight lines), reads its own record, and owns the auxiliary objects its callers
// fill: a nearby-vertex table, a graph, cell links, a hexagon geometry and an optional path
// database.
//
// Cells are CPoint2i values in cell units (x = column, y = row); map points are in map units. A
// cell's index is row x columns + column.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/Rect2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Hexagon2i.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Size2i.h"
#include "foundation/path/Graph.h"
#include "foundation/path/NearbyVertexTable.h"

class CFileStream;
class CPathDB;
class CPt2iList;

// Cell codes.
constexpr uint8_t PATHMAP_CODE_CLEAR = 1;        // passable, weight 1, road, counts for open bands
constexpr uint8_t PATHMAP_CODE_ROAD_A = 250;     // passable road
constexpr uint8_t PATHMAP_CODE_ROAD_B = 251;     // passable road
constexpr uint8_t PATHMAP_CODE_BLOCKED_A = 252;  // impassable
constexpr uint8_t PATHMAP_CODE_INITIAL = 253;    // every cell right after Init
constexpr uint8_t PATHMAP_CODE_BLOCKED_B = 255;  // impassable

// One entry of the two per-cell pair tables of version-5 records; kept, never interpreted.
struct CPathCellPair {
  int16_t m_nFirst = -1;
  int16_t m_nSecond = -1;
};
static_assert(sizeof(CPathCellPair) == 4, "pair tables are read as they lie in the record");

// Per cell and per row index, a counted list of 16-bit values, held exactly as read. A cell may
// have no lists at all.
class CPathRowLists {
 public:
  void Clear();
  bool IsEmpty() const { return m_aCellStart.empty(); }
  bool HasCell(int nColumn, int nRow) const;
  // List k of a cell; false when the cell has no lists or k is not a row index.
  bool GetList(int nColumn, int nRow, int k, std::vector<int16_t>& values) const;

  int32_t m_nColumns = 0;
  int32_t m_nRows = 0;
  // For each present cell, its rows lists one after the other, each as (n, n values).
  std::vector<int16_t> m_aData;
  // Column-major start of each cell's lists in m_aData; kNoCell where the cell has none.
  std::vector<uint32_t> m_aCellStart;
  static constexpr uint32_t kNoCell = 0xFFFFFFFFu;
};

class CPathMapInformation {
 public:
  CPathMapInformation();
  CPathMapInformation(const CPathMapInformation&) = delete;
  CPathMapInformation& operator=(const CPathMapInformation&) = delete;
  virtual ~CPathMapInformation();

  // Builds an empty grid of width / cellWidth columns and height / cellHeight rows, every cell 253,
  // bounds (0, 0, columns - 1, rows - 1), and a path database when a file name is given. False
  // (logged, the map left as it was) for cell sizes below 1 or a negative or oversized map.
  bool Init(int nWidth, int nHeight, int nCellWidth, int nCellHeight, uint8_t bUniformCost,
            uint8_t bStrictBounds, int nUserValue, const char* pszDBFileName, double dHexAngle,
            double dHexWidth);
  // Replaces the map's contents (all but the open bands, which the record's own bands are added
  // to) with a record of versions 1 to 5. False for an unknown version and for a cut or
  // inconsistent record (logged); the map then has no grid.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Version 4: the header, the grid, an absent nearby-vertex table and row lists, the open
  // bands. The pair tables are not written. True when every byte was written.
  bool Write(CFileStream& fs) const;
  // Frees the code grid and the per-cell tables and forgets the cell and grid sizes and the
  // bounds: the map is then empty, 0 x 0.
  void Release();
  // Appends a CRect2iList record to the open bands; nothing is appended when it is refused.
  [[nodiscard]] bool ReadOpenBands(CFileStream& fs);

  bool HasGrid() const { return !m_ppCodes.empty(); }
  int GetColumns() const { return m_GridSize.m_nCX; }
  int GetRows() const { return m_GridSize.m_nCY; }
  // Lies in 0..columns - 1, 0..rows - 1 (whatever the bounds).
  bool IsCellInGrid(const CPoint2i& cell) const {
    return cell.m_nX >= 0 && cell.m_nY >= 0 && cell.m_nX < m_GridSize.m_nCX &&
           cell.m_nY < m_GridSize.m_nCY;
  }

  // Integer division truncating toward zero.
  CPoint2i PointToCell(const CPoint2i& pt) const {
    if (m_CellSize.m_nCX <= 0 || m_CellSize.m_nCY <= 0) return {0, 0};
    return {pt.m_nX / m_CellSize.m_nCX, pt.m_nY / m_CellSize.m_nCY};
  }
  CPoint2i CellCentre(const CPoint2i& cell) const;
  CPoint2i CellIndexToCentre(int nIndex) const;
  // (index mod columns, index div columns).
  CPoint2i CellIndexToCell(int nIndex) const;
  // row x columns + column.
  int CellToIndex(const CPoint2i& cell) const { return cell.m_nY * m_GridSize.m_nCX + cell.m_nX; }

  // The code of a cell in the grid (no bounds rule); 255 for a cell outside the grid.
  uint8_t GetCellCode(const CPoint2i& cell) const;
  // Bounds rule, then stores the code.
  void SetCellCode(const CPoint2i& cell, uint8_t nCode);
  // Bounds rule, then false for codes 252 and 255.
  bool IsCellPassable(const CPoint2i& cell) const;
  bool IsPointPassable(const CPoint2i& pt) const { return IsCellPassable(PointToCell(pt)); }
  // Bounds rule, then true for codes 1, 250 and 251.
  bool IsRoadCell(const CPoint2i& cell) const;
  bool IsCellPassableOrRoad(const CPoint2i& cell, bool bRoadOnly) const {
    return bRoadOnly ? IsRoadCell(cell) : IsCellPassable(cell);
  }
  // One step between neighbouring cells: 2 straight and 3 diagonal in uniform mode, else the
  // mean of the two codes (times the square root of 2 diagonally).
  double GetMoveCost(const CPoint2i& a, const CPoint2i& b) const;
  // The cost GetMoveCost answers for a step between two cells inside the bounds with these codes;
  // searches that read the codes themselves use it.
  double StepCost(uint8_t nCodeA, uint8_t nCodeB, bool bDiagonal) const;
  // Sum of the step costs between the cells of consecutive map points.
  double GetPathCost(const CPt2iList& points) const;
  // True when both cells lie in one open band, or when every cell of the straight line between
  // them (both ends included) is passable. The flag has no effect.
  bool IsLineFree(const CPoint2i& a, const CPoint2i& b, bool bUnused = false) const;
  bool IsLineBlocked(const CPoint2i& a, const CPoint2i& b, bool bInMapUnits) const;
  // The number of impassable neighbours among the 8; the last one found (in the order NW, N,
  // NE, E, SE, S, SW, W) goes to ptLastBlocked, which is untouched when there is none.
  int CountBlockedNeighbours(int x, int y, CPoint2i& ptLastBlocked) const;
  // By hexagon cells: both axis distances, in whole cells, at most the range (false when the
  // hexagon is unset). Otherwise the squared distance strictly below the range squared.
  bool IsWithinRange(const CPoint2i& a, const CPoint2i& b, int nRange, bool bByHexCells) const;
  // The link of a's index is b's index.
  void LinkCells(const CPoint2i& a, const CPoint2i& b);
  // Appends the full-width bands of at least 12 rows of code 1 at the top and at the bottom.
  void BuildOpenBands(CRect2iList& bands) const;
  // Rebuilds the open bands and writes the report "HighTrafficProgressData.txt".
  void BuildHighTrafficDB();

  CSize2i m_CellSize;
  CSize2i m_GridSize;
  // Column-major codes: cell (x, y) is at x * rows + y. Empty when the map has no grid.
  std::vector<uint8_t> m_ppCodes;
  // Two column-major tables, each empty when absent.
  std::vector<CPathCellPair> m_ppCellPairs[2];
  CRect2iList m_OpenBands;
  CPathRowLists m_pppRowLists;
  uint8_t m_bUniformCost = 0;
  std::unique_ptr<CPathDB> m_pPathDB;
  uint8_t m_bStrictBounds = 0;
  CUIntMap m_CellLinks;
  CNearbyVertexTable m_NearbyVertices;
  CGraph m_Graph;
  int32_t m_nUserValue = 0;
  CHexagon2i m_Hexagon;
  CRect2i m_Bounds;

 private:
  // The bounds rule: false when the cell is outside the bounds and the map is strict (or the map
  // has no grid); otherwise the cell, clamped into the bounds when it was outside.
  bool ResolveCell(const CPoint2i& cell, CPoint2i& resolved) const;
  uint8_t CodeAt(const CPoint2i& cell) const {
    return m_ppCodes[static_cast<size_t>(cell.m_nX) * static_cast<size_t>(m_GridSize.m_nCY) +
                     static_cast<size_t>(cell.m_nY)];
  }
  [[nodiscard]] bool ReadRecord(CFileStream& fs, int32_t nVersion, CRect2iList& bands);
  [[nodiscard]] bool ReadRowLists(CFileStream& fs, int32_t nVersion);
  void FreeContents();
};
