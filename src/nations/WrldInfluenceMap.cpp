/*
 * Keeps, for one path map's grid, a move cost per city and cell, the cell routes between pairs of
 * cities and the nearest city of each cell. Init sizes the tables and gives each city an index;
 * costs and routes then come from the setters or the move-cost file. ComputeNearestCityMap has to
 * run after the costs change, because GetCityAt answers from its stored result. Routes exist only
 * for pairs with i <= j, and loads are read aside and swapped in once they have passed their
 * checks.
 */
#include "nations/WrldInfluenceMap.h"

#include <algorithm>
#include <cmath>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "engine2d/image/MyImage.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/NationList.h"

namespace {
// GetPairPath returns a reference, so its answer for a refused pair must be an object that
// outlives the call.
const std::vector<int32_t> kNoRoute;

// A stored count is believable when it is not negative, not above the limit and its entries fit
// the bytes left.
bool CountFits(CFileStream& fs, int32_t n, uint64_t nLimit, uint64_t nEntryBytes) {
  return n >= 0 && static_cast<uint64_t>(n) <= nLimit &&
         static_cast<uint64_t>(n) * nEntryBytes <= fs.GetRemaining();
}
}  // namespace

// Castles, nations and the path map are only pointed to, so their pointers are dropped and nothing
// is deleted.
void CWrldInfluenceMap::Release() {
  m_pppnPathCells.clear();
  m_psNearestCity.clear();
  m_ppwMoveCost.clear();
  m_pnCellType.clear();
  m_pPathMap = nullptr;
  m_nColumns = m_nRows = m_nNationCount = m_nCityCount = 0;
  m_ppCities.clear();
  m_ppNations.clear();
  m_mapCityIndex.RemoveAll();
  m_mapNationIndex.RemoveAll();
}

// Starts from Release, so costs and routes set or loaded earlier are lost. Without a grid the
// columns and rows stay 0 and the cost tables stay empty, but cities and nations are still
// indexed.
void CWrldInfluenceMap::Init(CPathMapInformation* pPathMap, const CNationList& nations,
                             const CCastleList& castles) {
  Release();
  m_pPathMap = pPathMap;
  if (pPathMap && pPathMap->HasGrid()) {
    m_nColumns = pPathMap->GetColumns();
    m_nRows = pPathMap->GetRows();
  }
  const size_t cells = static_cast<size_t>(GetCellCount());
  m_pnCellType.assign(cells, 0);
  for (CNation* pNation : nations.m_lstNations) {
    if (!pNation) continue;
    m_mapNationIndex.SetAt(static_cast<uint32_t>(pNation->m_nID),
                           static_cast<uint32_t>(m_ppNations.size()));
    m_ppNations.push_back(pNation);
  }
  m_nNationCount = static_cast<int>(m_ppNations.size());
  for (CCastle* pCastle : castles.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    // The index is the list size before the push. Skipped castles take no index: ordinary castle
    // 7, special castle 8 and ordinary castle 9 give 7 -> 0 and 9 -> 1, so an index is not a
    // position in the castle list.
    m_mapCityIndex.SetAt(static_cast<uint32_t>(pCastle->m_nID),
                         static_cast<uint32_t>(m_ppCities.size()));
    m_ppCities.push_back(pCastle);
  }
  m_nCityCount = static_cast<int>(m_ppCities.size());
  m_psNearestCity.assign(cells, -1);
  if (cells > 0)
    m_ppwMoveCost.assign(static_cast<size_t>(m_nCityCount),
                         std::vector<uint16_t>(cells, INFLUENCE_COST_NONE));
  // A flat square table, row i and column j, of which only the half with j >= i is used. With 3
  // cities the pair (1, 2) lies at 1 * 3 + 2 = 5.
  m_pppnPathCells.assign(static_cast<size_t>(m_nCityCount) * static_cast<size_t>(m_nCityCount), {});
}

CCastle* CWrldInfluenceMap::GetCity(int nCityIndex) const {
  if (nCityIndex < 0 || nCityIndex >= m_nCityCount) return nullptr;
  return m_ppCities[static_cast<size_t>(nCityIndex)];
}

// Cells are numbered row by row: with 10 columns, cell (3, 2) is 23. Both axes are tested because
// x = 10 would otherwise land on the first cell of the next row.
int CWrldInfluenceMap::CellIndexOf(const CPoint2i& cell) const {
  if (cell.m_nX < 0 || cell.m_nY < 0 || cell.m_nX >= m_nColumns || cell.m_nY >= m_nRows) return -1;
  return cell.m_nY * m_nColumns + cell.m_nX;
}

void CWrldInfluenceMap::SetCellType(const CPoint2i& cell, int nType) {
  const int index = CellIndexOf(cell);
  if (index >= 0 && static_cast<size_t>(index) < m_pnCellType.size())
    m_pnCellType[static_cast<size_t>(index)] = nType;
}

// Outside the grid the answer is 0, the same value Init gives every cell, so a caller cannot tell
// the two apart.
int CWrldInfluenceMap::GetCellType(const CPoint2i& cell) const {
  const int index = CellIndexOf(cell);
  if (index < 0 || static_cast<size_t>(index) >= m_pnCellType.size()) return 0;
  return m_pnCellType[static_cast<size_t>(index)];
}

// The quiet lookup: an unknown castle gives -1, which SetMoveCostAt and GetMoveCostAt treat as no
// city. GetCityIndex adds a warning.
int CWrldInfluenceMap::FindCityIndex(int32_t nCastleID) const {
  uint32_t value = 0;
  if (!m_mapCityIndex.Find(static_cast<uint32_t>(nCastleID), value)) return -1;
  return static_cast<int>(value);
}

int CWrldInfluenceMap::GetCityIndex(int32_t nCastleID) const {
  const int index = FindCityIndex(nCastleID);
  if (index < 0)
    LogMessage(LOG_WARNING, "CWrldInfluenceMap::GetCityIndex could not find specified city\n");
  return index;
}

void CWrldInfluenceMap::SetMoveCostAt(int nCityIndex, int nCellIndex, uint16_t nCost) {
  if (nCityIndex < 0 || static_cast<size_t>(nCityIndex) >= m_ppwMoveCost.size()) return;
  if (!IsCellIndex(nCellIndex)) return;
  m_ppwMoveCost[static_cast<size_t>(nCityIndex)][static_cast<size_t>(nCellIndex)] = nCost;
}

// Two different answers for a missing cost: 0 when there are no grids at all, INFLUENCE_COST_NONE
// when the grids exist but the city or the cell does not.
uint16_t CWrldInfluenceMap::GetMoveCostAt(int nCityIndex, int nCellIndex) const {
  if (!HasGrids()) return 0;
  if (nCityIndex < 0 || static_cast<size_t>(nCityIndex) >= m_ppwMoveCost.size()) {
    return INFLUENCE_COST_NONE;
  }
  if (!IsCellIndex(nCellIndex)) return INFLUENCE_COST_NONE;
  return m_ppwMoveCost[static_cast<size_t>(nCityIndex)][static_cast<size_t>(nCellIndex)];
}

void CWrldInfluenceMap::SetMoveCost(int32_t nCastleID, const CPoint2i& cell, uint16_t nCost) {
  SetMoveCostAt(FindCityIndex(nCastleID), CellIndexOf(cell), nCost);
}

uint16_t CWrldInfluenceMap::GetMoveCost(int32_t nCastleID, const CPoint2i& cell) const {
  if (!HasGrids()) return 0;
  return GetMoveCostAt(FindCityIndex(nCastleID), CellIndexOf(cell));
}

// Turns map points into cells and returns how many were stored. A point off the grid becomes -1,
// which makes SetPairPathCells refuse the whole route; the old route then stays and the answer is
// 0, as it is for an empty route.
int CWrldInfluenceMap::SetPairPath(int i, int j, const CPt2iList& points) {
  if (j < i || i < 0 || j >= m_nCityCount || !m_pPathMap) return 0;
  std::vector<int32_t> cells;
  cells.reserve(points.m_lstPoints.size());
  for (const CPoint2i& pt : points.m_lstPoints)
    cells.push_back(CellIndexOf(m_pPathMap->PointToCell(pt)));
  if (!SetPairPathCells(i, j, std::move(cells))) return 0;
  return static_cast<int>(Route(i, j).size());
}

// Every cell is checked before the move, so a refused route leaves the stored one untouched.
bool CWrldInfluenceMap::SetPairPathCells(int i, int j, std::vector<int32_t> cells) {
  if (j < i || i < 0 || j >= m_nCityCount) return false;
  for (int32_t c : cells)
    if (!IsCellIndex(c)) return false;
  Route(i, j) = std::move(cells);
  return true;
}

const std::vector<int32_t>& CWrldInfluenceMap::GetPairPath(int i, int j) const {
  if (j < i || i < 0 || j >= m_nCityCount) return kNoRoute;
  return m_pppnPathCells[static_cast<size_t>(i) * static_cast<size_t>(m_nCityCount) +
                         static_cast<size_t>(j)];
}

void CWrldInfluenceMap::ComputeNearestCityMap() {
  const size_t cells = static_cast<size_t>(GetCellCount());
  m_psNearestCity.assign(cells, -1);
  // Without cities or cost tables each cell keeps -1, for which GetCityAt returns null.
  if (m_nCityCount == 0 || m_ppwMoveCost.empty()) return;
  for (size_t c = 0; c < cells; ++c) {
    int best = 0;
    uint16_t bestCost = m_ppwMoveCost[0][c];
    for (int k = 1; k < m_nCityCount; ++k) {
      const uint16_t cost = m_ppwMoveCost[static_cast<size_t>(k)][c];
      // The strict comparison gives a tie to the lower index: costs 40, 25, 25 choose city 1. A
      // cell where every city has INFLUENCE_COST_NONE goes to city 0.
      if (cost < bestCost) {
        bestCost = cost;
        best = k;
      }
    }
    m_psNearestCity[c] = static_cast<int16_t>(best);
  }
}

int CWrldInfluenceMap::GetNearestCityIndex(int nCellIndex) const {
  if (nCellIndex < 0 || static_cast<size_t>(nCellIndex) >= m_psNearestCity.size()) return -1;
  return m_psNearestCity[static_cast<size_t>(nCellIndex)];
}

CCastle* CWrldInfluenceMap::GetCityAt(const CPoint2i& cell) const {
  // An empty grid must leave here, since std::clamp needs an upper bound not below the lower one.
  if (m_nColumns <= 0 || m_nRows <= 0) return nullptr;
  // A cell off the map takes the city of the closest border cell: with 10 columns, x = 12 counts
  // as 9.
  const int x = std::clamp(cell.m_nX, 0, m_nColumns - 1);
  const int y = std::clamp(cell.m_nY, 0, m_nRows - 1);
  return GetCity(GetNearestCityIndex(y * m_nColumns + x));
}

// ---- The move-cost file ----

bool CWrldInfluenceMap::ReadGridInto(CFileStream& fs, std::vector<uint16_t>& grid) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  // The grid record stores no size of its own, so the length comes from this map's cell count and
  // is compared with the bytes left before memory is taken.
  const uint64_t cells = static_cast<uint64_t>(GetCellCount());
  if (version == 2) {
    if (cells * 2u > fs.GetRemaining()) return false;
    grid.assign(static_cast<size_t>(cells), 0);
    return cells == 0 || fs.Read(grid.data(), static_cast<size_t>(cells) * 2u);
  }
  // Version 1 holds four-byte floats, which are rounded to the 16-bit costs of version 2.
  if (version == 1) {
    if (cells * 4u > fs.GetRemaining()) return false;
    std::vector<float> values(static_cast<size_t>(cells));
    if (cells > 0 && !fs.Read(values.data(), static_cast<size_t>(cells) * 4u)) return false;
    grid.resize(static_cast<size_t>(cells));
    for (size_t c = 0; c < values.size(); ++c) {
      // Nearest integer, kept within the 16 bits the grid holds (NaN counts as unreachable).
      const float v = values[c];
      // 12.6 becomes 13, -3 becomes 0 and 70000 becomes INFLUENCE_COST_NONE. The limit is tested
      // before rounding, so lround never gets a value that would overflow the 16 bits.
      grid[c] = !(v >= 0.0f)    ? (v < 0.0f ? 0 : INFLUENCE_COST_NONE)
                : v >= 65535.0f ? INFLUENCE_COST_NONE
                                : static_cast<uint16_t>(std::lround(v));
    }
    return true;
  }
  LogMessage(LOG_WARNING, "CWrldInfluenceMap - unknown cost grid version %d\n", version);
  return false;
}

bool CWrldInfluenceMap::ReadPathsInto(CFileStream& fs, int i,
                                      std::vector<std::vector<int32_t>>& rows) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < 1 || version > 3) {
    LogMessage(LOG_WARNING, "CWrldInfluenceMap - unknown route block version %d\n", version);
    return false;
  }
  const uint64_t cells = static_cast<uint64_t>(GetCellCount());
  rows.assign(static_cast<size_t>(m_nCityCount), {});
  // Versions 1 and 2 store a route from city i to every city, version 3 only those with j >= i.
  const int first = version == 3 ? i : 0;
  for (int j = first; j < m_nCityCount; ++j) {
    std::vector<int32_t> route;
    if (version == 1) {
      CPt2iList points;
      // The list is read even for a j below i, whose route is dropped, because the stream must
      // move on to the next list.
      if (!points.Read(fs)) return false;
      if (j < i) continue;
      for (const CPoint2i& pt : points.m_lstPoints) {
        const int c = m_pPathMap ? CellIndexOf(m_pPathMap->PointToCell(pt)) : -1;
        if (c < 0) return false;
        route.push_back(c);
      }
    } else {
      int32_t n = 0;
      if (!fs.ReadInt(n)) return false;
      // In version 2 the entries of the unused half are two bytes wide, the others four. Twelve
      // entries below i therefore skip 24 bytes, not 48.
      const uint64_t entry = version == 2 && j < i ? 2u : 4u;
      // A route visits each cell at most once.
      if (!CountFits(fs, n, cells, entry)) return false;
      if (j < i) {
        // Only version 2 gets here. CountFits has already shown that the skipped bytes exist, so
        // the seek stays inside the file.
        fs.SeekRelative(static_cast<int32_t>(static_cast<uint64_t>(n) * entry));
        continue;
      }
      route.resize(static_cast<size_t>(n));
      if (n > 0 && !fs.Read(route.data(), static_cast<size_t>(n) * 4u)) return false;
      // Checked against this map's grid, because the stored numbers depend on the column count and
      // may not fit another map.
      for (int32_t c : route)
        if (c < 0 || static_cast<uint64_t>(c) >= cells) return false;
    }
    rows[static_cast<size_t>(j)] = std::move(route);
  }
  return true;
}

// Replaces one city's grid only after a full read; on failure the old grid stays, though the
// stream has moved. The nearest-city table is not updated here.
bool CWrldInfluenceMap::ReadCityCostGrid(CFileStream& fs, int nCityIndex) {
  if (nCityIndex < 0 || static_cast<size_t>(nCityIndex) >= m_ppwMoveCost.size()) return false;
  std::vector<uint16_t> grid;
  if (!ReadGridInto(fs, grid)) {
    LogMessage(LOG_WARNING, "CWrldInfluenceMap - the cost grid of city %d does not fit\n",
               nCityIndex);
    return false;
  }
  m_ppwMoveCost[static_cast<size_t>(nCityIndex)].swap(grid);
  return true;
}

bool CWrldInfluenceMap::ReadCityPaths(CFileStream& fs, int nCityIndex) {
  if (nCityIndex < 0 || nCityIndex >= m_nCityCount) return false;
  std::vector<std::vector<int32_t>> rows;
  if (!ReadPathsInto(fs, nCityIndex, rows)) {
    LogMessage(LOG_WARNING, "CWrldInfluenceMap - the routes of city %d do not fit\n", nCityIndex);
    return false;
  }
  // Rows below nCityIndex are empty in the read result and have no place in the table, so the copy
  // starts at the diagonal.
  for (int j = nCityIndex; j < m_nCityCount; ++j)
    Route(nCityIndex, j) = std::move(rows[static_cast<size_t>(j)]);
  return true;
}

bool CWrldInfluenceMap::ReadMoveCostTables(CFileStream& fs) {
  LogMessage(LOG_TRACE, "Reading MoveCost Table (start)\n");
  int32_t version = 0, count = 0;
  // Version 3 holds cost grids only, version 4 adds a route block after each grid. The city count
  // must match exactly, since the tables are stored by index without castle ids.
  if (!fs.ReadInt(version) || (version != 3 && version != 4) || !fs.ReadInt(count) ||
      count != m_nCityCount || !HasGrids()) {
    LogMessage(LOG_WARNING,
               "CWrldInfluenceMap::ReadMoveCostTables() - version %d with %d cities refused for "
               "a map of %d cities\n",
               version, count, m_nCityCount);
    return false;
  }
  // Everything is read aside first, so a file cut anywhere leaves the map as it was.
  std::vector<std::vector<uint16_t>> grids(static_cast<size_t>(count));
  std::vector<std::vector<std::vector<int32_t>>> routes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    LogMessage(LOG_TRACE, "Reading MoveCost Table for city #%d\n", i);
    bool ok = ReadGridInto(fs, grids[static_cast<size_t>(i)]);
    if (ok && version == 4) ok = ReadPathsInto(fs, i, routes[static_cast<size_t>(i)]);
    if (!ok) {
      LogMessage(LOG_WARNING,
                 "CWrldInfluenceMap::ReadMoveCostTables() - the tables of city %d do not fit\n", i);
      return false;
    }
  }
  // Nothing is read from here on, so the new tables replace the old ones together.
  for (int i = 0; i < count; ++i) {
    m_ppwMoveCost[static_cast<size_t>(i)].swap(grids[static_cast<size_t>(i)]);
    for (int j = i; j < count; ++j) {
      // For version 3 the route stays empty and still overwrites the old one, so routes that
      // belonged to earlier costs do not survive.
      std::vector<int32_t> route;
      if (version == 4) route = std::move(routes[static_cast<size_t>(i)][static_cast<size_t>(j)]);
      Route(i, j) = std::move(route);
    }
  }
  LogMessage(LOG_TRACE, "Done MoveCost Tables\n");
  return true;
}

bool CWrldInfluenceMap::WriteCityCostGrid(CFileStream& fs, int nCityIndex) const {
  if (nCityIndex < 0 || static_cast<size_t>(nCityIndex) >= m_ppwMoveCost.size()) return false;
  const std::vector<uint16_t>& grid = m_ppwMoveCost[static_cast<size_t>(nCityIndex)];
  bool ok = fs.WriteInt(2);
  // The write stands before "&& ok", so it is attempted even after an earlier failure, while ok
  // remembers that failure. The other writers keep the same order.
  if (!grid.empty()) ok = fs.Write(grid.data(), grid.size() * 2u) && ok;
  return ok;
}

bool CWrldInfluenceMap::WriteCityPaths(CFileStream& fs, int nCityIndex) const {
  if (nCityIndex < 0 || nCityIndex >= m_nCityCount) return false;
  bool ok = fs.WriteInt(3);
  // Only pairs from the diagonal on are written, as version 3 expects: of 4 cities, city 2 writes
  // the routes (2, 2) and (2, 3). An empty route still writes its count 0, which keeps the later
  // ones in place.
  for (int j = nCityIndex; j < m_nCityCount; ++j) {
    const std::vector<int32_t>& route = GetPairPath(nCityIndex, j);
    ok = fs.WriteInt(static_cast<int32_t>(route.size())) && ok;
    if (!route.empty()) ok = fs.Write(route.data(), route.size() * 4u) && ok;
  }
  return ok;
}

bool CWrldInfluenceMap::WriteMoveCostTables(CFileStream& fs) const {
  bool ok = fs.WriteInt(MOVECOST_FILE_VERSION);
  ok = fs.WriteInt(m_nCityCount) && ok;
  // Each city's grid comes directly before its routes, the order in which ReadMoveCostTables takes
  // them.
  for (int i = 0; i < m_nCityCount; ++i) {
    ok = WriteCityCostGrid(fs, i) && ok;
    ok = WriteCityPaths(fs, i) && ok;
  }
  return ok;
}

// Draws one city's costs as an image, one pixel per cell. nMaxCost is the cost shown at full
// brightness and must be positive, as it is the divisor.
bool CWrldInfluenceMap::WriteCostBitmap(const char* pszFileName, int nCityIndex,
                                        int nMaxCost) const {
  CCastle* pCity = GetCity(nCityIndex);
  if (!pCity || !m_pPathMap || nMaxCost <= 0 || !HasGrids()) return false;
  CMyImage image;
  // Create takes rows before columns, then the bytes per row at three bytes a pixel.
  if (!image.Create(m_nRows, m_nColumns, m_nColumns * 3, IMGFMT_BGR24)) return false;
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      const uint16_t cost = GetMoveCostAt(nCityIndex, y * m_nColumns + x);
      // With nMaxCost 1000 a cost of 500 gives 500 * 255 / 1000 = 127; costs above nMaxCost stay
      // at 255.
      const int g = static_cast<int>(std::min<int64_t>(255, int64_t{cost} * 255 / nMaxCost));
      (void)image.SetPixel(x, y, MakeColorValue(0, g, 0));
    }
  // The city's own cell is marked after the loop, or its cost colour would cover the mark.
  const CPoint2i own = m_pPathMap->PointToCell(pCity->m_ptPosition);
  (void)image.SetPixel(own.m_nX, own.m_nY, MakeColorValue(255, 0, 0));
  return SUCCEEDED(image.Save(pszFileName));
}
