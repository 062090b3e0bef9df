// The campaign's grid knowledge of the land map: a cell type per cell (from the colour path map),
// one move-cost grid per city (the cost of reaching every cell from that city's castle), the city
// nearest to each cell by that cost, and the stored route between every pair of cities. Castle
// travel costs, the city under a point and the coast and port tests all read it. The campaign
// record owns one; the map-data loader fills it, computing the cost tables or reading them from
// the move-cost table file.
//
// A city is a castle of the campaign that is not the variant's special castle, numbered 0..C - 1
// in the order of the campaign's castle list. A cell index is row x columns + column.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"

class CCastle;
class CCastleList;
class CFileStream;
class CNation;
class CNationList;
class CPathMapInformation;
class CPt2iList;

constexpr uint16_t INFLUENCE_COST_NONE = 0xFFFF;  // not computed, or not reachable
constexpr int INFLUENCE_FIRST_PORT_TYPE = 47;
constexpr int INFLUENCE_LAST_PORT_TYPE = 58;
constexpr int INFLUENCE_FIRST_COAST_TYPE = 60;
constexpr int INFLUENCE_LAST_COAST_TYPE = 64;
constexpr int32_t MOVECOST_FILE_VERSION = 4;

class CWrldInfluenceMap {
 public:
  CWrldInfluenceMap() = default;
  CWrldInfluenceMap(const CWrldInfluenceMap&) = delete;
  CWrldInfluenceMap& operator=(const CWrldInfluenceMap&) = delete;
  ~CWrldInfluenceMap() = default;

  // Takes the path map (not owned) and the nations and cities; every cell type 0, every cost
  // grid 0xFFFF, every nearest city -1, every route empty.
  void Init(CPathMapInformation* pPathMap, const CNationList& nations, const CCastleList& castles);
  void Release();

  bool HasGrids() const { return m_pPathMap != nullptr && !m_ppwMoveCost.empty(); }
  int GetColumns() const { return m_nColumns; }
  int GetRows() const { return m_nRows; }
  int GetCellCount() const { return m_nColumns * m_nRows; }
  int GetCityCount() const { return m_nCityCount; }
  int GetNationCount() const { return m_nNationCount; }
  CCastle* GetCity(int nCityIndex) const;
  CPathMapInformation* GetPathMap() const { return m_pPathMap; }

  // Cells given as (column, row). A cell outside the grid reads type 0 and is not stored.
  void SetCellType(const CPoint2i& cell, int nType);
  int GetCellType(const CPoint2i& cell) const;
  static bool IsPortCellType(int nType) {
    return nType >= INFLUENCE_FIRST_PORT_TYPE && nType <= INFLUENCE_LAST_PORT_TYPE;
  }
  bool IsCoastCell(const CPoint2i& cell) const {
    const int t = GetCellType(cell);
    return t >= INFLUENCE_FIRST_COAST_TYPE && t <= INFLUENCE_LAST_COAST_TYPE;
  }

  // A castle that is not a city of the map (a special castle, one added after Init) has no
  // grid: its cost is 0xFFFF ("unreachable") and nothing is set. Without grids the cost is 0.
  // Cells outside the grid count as unreachable.
  void SetMoveCost(int32_t nCastleID, const CPoint2i& cell, uint16_t nCost);
  void SetMoveCostAt(int nCityIndex, int nCellIndex, uint16_t nCost);
  uint16_t GetMoveCost(int32_t nCastleID, const CPoint2i& cell) const;
  uint16_t GetMoveCostAt(int nCityIndex, int nCellIndex) const;
  // -1 (logged) for a castle id that is not one of the cities.
  int GetCityIndex(int32_t nCastleID) const;
  // The stored city index without the log line.
  int FindCityIndex(int32_t nCastleID) const;

  // Only for j >= i (else nothing, 0): replaces the route with the cells of the points; returns
  // the number of cells stored.
  int SetPairPath(int i, int j, const CPt2iList& points);
  // The same with cell indices; false (nothing stored) for j < i or an index out of range.
  bool SetPairPathCells(int i, int j, std::vector<int32_t> cells);
  // Empty for j < i or indices out of range.
  const std::vector<int32_t>& GetPairPath(int i, int j) const;

  // For every cell the city with the lowest cost, the lowest index on ties; -1 without cities.
  void ComputeNearestCityMap();
  // The cell clamped into the grid; the castle of its nearest city, null for none.
  CCastle* GetCityAt(const CPoint2i& cell) const;
  int GetNearestCityIndex(int nCellIndex) const;

  // The whole move-cost file (versions 3 and 4). Every count is checked against the city count,
  // the cell count and the bytes left; a file that does not fit is logged and refused (false)
  // and the map keeps what it held.
  [[nodiscard]] bool ReadMoveCostTables(CFileStream& fs);
  // One city's grid block (versions 1 and 2) and route block (versions 1 to 3); refused blocks
  // leave the city as it was.
  [[nodiscard]] bool ReadCityCostGrid(CFileStream& fs, int nCityIndex);
  [[nodiscard]] bool ReadCityPaths(CFileStream& fs, int nCityIndex);
  // Version 4: the city count, then per city a version-2 grid block and a version-3 route block.
  bool WriteMoveCostTables(CFileStream& fs) const;
  bool WriteCityCostGrid(CFileStream& fs, int nCityIndex) const;
  bool WriteCityPaths(CFileStream& fs, int nCityIndex) const;
  // A picture of one city's costs: green = min(255, cost x 255 / maxCost), the city's cell 255.
  bool WriteCostBitmap(const char* pszFileName, int nCityIndex, int nMaxCost) const;

 private:
  bool IsCellIndex(int nCellIndex) const { return nCellIndex >= 0 && nCellIndex < GetCellCount(); }
  int CellIndexOf(const CPoint2i& cell) const;
  std::vector<int32_t>& Route(int i, int j) {
    return m_pppnPathCells[static_cast<size_t>(i) * static_cast<size_t>(m_nCityCount) +
                           static_cast<size_t>(j)];
  }
  bool ReadGridInto(CFileStream& fs, std::vector<uint16_t>& grid);
  bool ReadPathsInto(CFileStream& fs, int nCityIndex, std::vector<std::vector<int32_t>>& rows);

  std::vector<std::vector<int32_t>> m_pppnPathCells;  // C x C, only i <= j used
  std::vector<int16_t> m_psNearestCity;
  std::vector<std::vector<uint16_t>> m_ppwMoveCost;
  std::vector<int32_t> m_pnCellType;
  CPathMapInformation* m_pPathMap = nullptr;
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nNationCount = 0;
  int m_nCityCount = 0;
  std::vector<CCastle*> m_ppCities;
  std::vector<CNation*> m_ppNations;
  CUIntMap m_mapCityIndex;    // castle id -> city index
  CUIntMap m_mapNationIndex;  // nation id -> nation index
};
