/*
 * Keeps a grid of one-byte cell codes over a map, loads and stores it as a versioned record, and
 * answers passability, cost, line and range questions from it. A grid comes from Init or from
 * Read, which empties the map first, parses into it through ReadRecord and ReadRowLists, and
 * empties it again when parsing fails. Most queries by cell pass through ResolveCell, which
 * applies the bounds and the strict flag before a code is read, while GetMoveCost and IsLineFree
 * have direct paths for cells already inside. Codes, pair tables and row lists are stored column
 * by column, but the cell indices handed to callers count row by row. The open bands live apart
 * from the codes: they outlast Release and change only when appended to or rebuilt.
 */
#include "foundation/path/PathMapInformation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "foundation/path/PathDB.h"
#include "platform/ByteOrder.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace {

const double kSqrt2 = std::sqrt(2.0);

// Bytes of a CSize2i and a CRect2i record.
constexpr uint32_t kSizeRecordBytes = 12;

// A CSize2i record, refused (false) when it is cut off or of another version.
bool ReadSizeRecord(CFileStream& fs, CSize2i& size) {
  // The length is tested before reading, so a cut record is refused without consuming a byte of
  // it.
  if (fs.GetRemaining() < kSizeRecordBytes) return false;
  // Both fields start at the lowest int as a marker. If both still hold it after Read, nothing was
  // stored and the record is refused. One such value alone passes here and falls to the caller's
  // check for negative sizes.
  CSize2i read(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
  read.Read(fs);
  if (read.m_nCX == std::numeric_limits<int32_t>::min() &&
      read.m_nCY == std::numeric_limits<int32_t>::min())
    return false;
  size = read;
  return true;
}

// The lower limit wins when the limits cross, a case that std::clamp leaves undefined.
int ClampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

// ---- row lists -------------------------------------------------------------------------------

void CPathRowLists::Clear() {
  // With both counts at 0, HasCell fails on its range test and never indexes the emptied start
  // table.
  m_nColumns = 0;
  m_nRows = 0;
  m_aData.clear();
  m_aData.shrink_to_fit();
  m_aCellStart.clear();
  m_aCellStart.shrink_to_fit();
}

bool CPathRowLists::HasCell(int nColumn, int nRow) const {
  // The range test must come first, because the lookup below has no check of its own. With 3 rows,
  // cell (2, 1) is entry 2 * 3 + 1 = 7.
  if (nColumn < 0 || nRow < 0 || nColumn >= m_nColumns || nRow >= m_nRows) return false;
  return m_aCellStart[static_cast<size_t>(nColumn) * static_cast<size_t>(m_nRows) +
                      static_cast<size_t>(nRow)] != kNoCell;
}

bool CPathRowLists::GetList(int nColumn, int nRow, int k, std::vector<int16_t>& values) const {
  if (!HasCell(nColumn, nRow) || k < 0 || k >= m_nRows) return false;
  size_t at = m_aCellStart[static_cast<size_t>(nColumn) * static_cast<size_t>(m_nRows) +
                           static_cast<size_t>(nRow)];
  // Lists have no index of their own, so the earlier ones are stepped over by their counts. With
  // data 2, 7, 9, 0, 1, 5 and k = 2, the position goes 0, 3, 4; the count there is 1 and the list
  // is {5}. A negative count would turn into a huge offset, which is why ReadRowLists refuses one.
  for (int skip = 0; skip < k; ++skip) at += 1u + static_cast<size_t>(m_aData[at]);
  const size_t n = static_cast<size_t>(m_aData[at]);
  values.assign(m_aData.begin() + static_cast<std::ptrdiff_t>(at + 1),
                m_aData.begin() + static_cast<std::ptrdiff_t>(at + 1 + n));
  return true;
}

// ---- path map --------------------------------------------------------------------------------

CPathMapInformation::CPathMapInformation()
    : m_CellSize(0, 0), m_GridSize(0, 0), m_Bounds(0, 0, 0, 0) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// CPathDB type, which the header only forward-declares.
CPathMapInformation::~CPathMapInformation() = default;

// Release alone keeps the path database; this drops it as well. Neither touches the open bands,
// the cell links, the graph or the hexagon.
void CPathMapInformation::FreeContents() {
  Release();
  m_pPathDB.reset();
}

void CPathMapInformation::Release() {
  // Clearing the codes is what makes HasGrid() false, and the queries rely on that to avoid
  // indexing an empty vector.
  m_ppCodes.clear();
  m_ppCodes.shrink_to_fit();
  for (auto& table : m_ppCellPairs) {
    table.clear();
    table.shrink_to_fit();
  }
  m_NearbyVertices.Clear();
  m_pppRowLists.Clear();
  // A grid size without its codes would be a map of cells that do not exist.
  m_CellSize = CSize2i(0, 0);
  m_GridSize = CSize2i(0, 0);
  m_Bounds = CRect2i(0, 0, 0, 0);
}

bool CPathMapInformation::Init(int nWidth, int nHeight, int nCellWidth, int nCellHeight,
                               uint8_t bUniformCost, uint8_t bStrictBounds, int nUserValue,
                               const char* pszDBFileName, double dHexAngle, double dHexWidth) {
  // Both refusals come before the first member is written, which is how a failed call leaves the
  // old map intact.
  if (nCellWidth < 1 || nCellHeight < 1 || nWidth < 0 || nHeight < 0) {
    LogMessage(
        LOG_WARNING,
        "CPathMapInformation::Init() - a map of %d x %d with cells of %d x %d cannot be built\n",
        nWidth, nHeight, nCellWidth, nCellHeight);
    return false;
  }
  // Division drops a partial cell at the right and bottom edges: a width of 105 with cells of 10
  // gives 10 columns, and the last 5 units belong to none. A map smaller than one cell gives 0
  // columns; Init still succeeds, but HasGrid() stays false.
  const int columns = nWidth / nCellWidth;
  const int rows = nHeight / nCellHeight;
  // Multiplied in 64 bits so that the limit can be tested at all. The limit is the int range
  // because CellToIndex returns an int.
  const int64_t cells = static_cast<int64_t>(columns) * rows;
  if (cells > std::numeric_limits<int32_t>::max()) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Init() - %d x %d cells are too many\n", columns,
               rows);
    return false;
  }
  m_Hexagon.Init(dHexAngle, dHexWidth);
  m_bUniformCost = bUniformCost;
  m_bStrictBounds = bStrictBounds;
  m_nUserValue = nUserValue;
  m_CellSize = CSize2i(nCellWidth, nCellHeight);
  m_GridSize = CSize2i(columns, rows);
  m_Bounds = CRect2i(0, 0, columns - 1, rows - 1);
  // The old database is destroyed before the new one is constructed, so the two never exist side
  // by side.
  m_pPathDB.reset();
  if (pszDBFileName && pszDBFileName[0])
    m_pPathDB = std::make_unique<CPathDB>(pszDBFileName, m_GridSize);
  // The initial code 253 is neither of the blocked codes, so a new grid is passable everywhere,
  // though no cell is a road. Outside uniform mode a straight step between two such cells costs
  // 253.
  m_ppCodes.assign(static_cast<size_t>(cells), PATHMAP_CODE_INITIAL);
  for (auto& table : m_ppCellPairs) table.assign(static_cast<size_t>(cells), CPathCellPair());
  m_NearbyVertices.Clear();
  m_pppRowLists.Clear();
  return true;
}

bool CPathMapInformation::Read(CFileStream& fs) {
  // Emptying first means that every early return below leaves a map without a grid. The path
  // database goes too, and reading does not bring one back.
  FreeContents();
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - the record is cut off\n");
    return false;
  }
  // The versions differ in layout: 2 always holds row lists, 3 puts presence bytes before the grid
  // and the row lists, 4 adds the open bands and 5 the pair tables.
  if (version < 1 || version > 5) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - unknown path map version %d\n", version);
    return false;
  }
  // Bands are gathered here and appended only after the whole record was read, so a failed read
  // leaves the existing bands as they were.
  CRect2iList bands;
  if (!ReadRecord(fs, version, bands)) {
    // ReadRecord fills members as it goes, so a half-read grid must be removed. The user value and
    // the two flags are not reset and may hold what the failed record gave.
    FreeContents();
    return false;
  }
  m_OpenBands.Append(bands);
  return true;
}

bool CPathMapInformation::Write(CFileStream& fs) const {
  // Each write stands before "&& ok", so later fields are still written after a failure and the
  // result remembers it. The order of fields must match ReadRecord.
  bool ok = fs.WriteInt(4);
  ok = fs.WriteInt(m_nUserValue) && ok;
  ok = fs.WriteValue(m_bUniformCost) && ok;
  ok = fs.WriteValue(m_bStrictBounds) && ok;
  ok = m_CellSize.Write(fs) && ok;
  ok = m_GridSize.Write(fs) && ok;
  ok = m_Bounds.Write(fs) && ok;
  const bool grid = HasGrid() && m_ppCodes.size() == static_cast<size_t>(m_GridSize.m_nCX) *
                                                         static_cast<size_t>(m_GridSize.m_nCY);
  // The grid counts as present only if its size agrees with the grid dimensions, because a reader
  // takes the number of code bytes from those dimensions.
  ok = fs.WriteValue<uint8_t>(grid ? 1 : 0) && ok;
  if (grid && !m_ppCodes.empty()) ok = fs.Write(m_ppCodes.data(), m_ppCodes.size()) && ok;
  // Nearby-vertex table version 2, absent; row lists absent.
  ok = fs.WriteInt(2) && ok;
  ok = fs.WriteValue<uint8_t>(0) && ok;
  ok = fs.WriteValue<uint8_t>(0) && ok;
  ok = m_OpenBands.Write(fs) && ok;
  return ok;
}

bool CPathMapInformation::ReadRecord(CFileStream& fs, int32_t nVersion, CRect2iList& bands) {
  // The header goes into locals first; no member changes until the sizes and the bounds have been
  // read and checked.
  int32_t userValue = 0;
  uint8_t uniform = 0;
  uint8_t strict = 0;
  if (!fs.ReadInt(userValue) || !fs.ReadValue(uniform) || !fs.ReadValue(strict)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - the header is cut off\n");
    return false;
  }
  CSize2i cellSize;
  CSize2i gridSize;
  if (!ReadSizeRecord(fs, cellSize) || !ReadSizeRecord(fs, gridSize)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read the cell and grid sizes\n");
    return false;
  }
  // Two 32-bit factors always fit a 64-bit product, so these values are exact even for nonsense
  // sizes.
  const int64_t cells = static_cast<int64_t>(gridSize.m_nCX) * gridSize.m_nCY;
  // The map itself, grid times cell size, must lie in map units of 32 bits.
  const int64_t width = static_cast<int64_t>(gridSize.m_nCX) * cellSize.m_nCX;
  const int64_t height = static_cast<int64_t>(gridSize.m_nCY) * cellSize.m_nCY;
  // The signs need their own tests, since a grid of -3 x -4 would give a harmless-looking 12
  // cells. The extent is tested besides the cell count: 70000 columns of 40000 units make 2.8
  // billion units, beyond the int range.
  if (cellSize.m_nCX < 1 || cellSize.m_nCY < 1 || gridSize.m_nCX < 0 || gridSize.m_nCY < 0 ||
      cells > std::numeric_limits<int32_t>::max() || width > std::numeric_limits<int32_t>::max() ||
      height > std::numeric_limits<int32_t>::max()) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cells of %d x %d in a grid of %d x %d\n",
               cellSize.m_nCX, cellSize.m_nCY, gridSize.m_nCX, gridSize.m_nCY);
    return false;
  }
  CRect2i bounds;
  if (!bounds.Read(fs)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read the bounds\n");
    return false;
  }
  m_nUserValue = userValue;
  m_bUniformCost = uniform;
  m_bStrictBounds = strict;
  m_CellSize = cellSize;
  m_GridSize = gridSize;
  // The bounds must lie within the grid, so that a clamped cell always has a code.
  const int maxX = std::max(0, gridSize.m_nCX - 1);
  const int maxY = std::max(0, gridSize.m_nCY - 1);
  // On a grid of 10 columns, a right bound of 50 becomes 9. An empty grid gets bounds of 0.
  m_Bounds = CRect2i(ClampInt(bounds.m_nLeft, 0, maxX), ClampInt(bounds.m_nTop, 0, maxY),
                     ClampInt(bounds.m_nRight, 0, maxX), ClampInt(bounds.m_nBottom, 0, maxY));

  // Versions 1 and 2 have no presence byte and always hold a grid, hence the default of 1.
  uint8_t gridPresent = 1;
  if (nVersion >= 3 && !fs.ReadValue(gridPresent)) {
    LogMessage(LOG_WARNING,
               "CPathMapInformation::Read() - the record is cut off before the grid\n");
    return false;
  }
  if (gridPresent) {
    // Compared with the bytes left before allocating, so a wrong size cannot ask for up to 2 GB of
    // memory.
    if (static_cast<uint64_t>(cells) > fs.GetRemaining()) {
      LogMessage(LOG_WARNING,
                 "CPathMapInformation::Read() - a grid of %d x %d does not fit the file\n",
                 gridSize.m_nCX, gridSize.m_nCY);
      return false;
    }
    m_ppCodes.assign(static_cast<size_t>(cells), 0);
    if (cells > 0 && !fs.Read(m_ppCodes.data(), static_cast<size_t>(cells))) {
      LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read the grid\n");
      return false;
    }
  }

  // The pair tables sit between the grid and the nearby-vertex record, and only in version 5.
  if (nVersion == 5) {
    for (auto& table : m_ppCellPairs) {
      uint8_t present = 0;
      if (!fs.ReadValue(present)) {
        LogMessage(LOG_WARNING,
                   "CPathMapInformation::Read() - the record is cut off in the pair tables\n");
        return false;
      }
      // An absent table stays empty, as Read cleared both tables beforehand.
      if (!present) continue;
      // The product needs 64 bits: a cell count near the int limit times 4 bytes exceeds 32 bits.
      if (static_cast<uint64_t>(cells) * sizeof(CPathCellPair) > fs.GetRemaining()) {
        LogMessage(
            LOG_WARNING,
            "CPathMapInformation::Read() - a pair table of %lld cells does not fit the file\n",
            static_cast<long long>(cells));
        return false;
      }
      table.assign(static_cast<size_t>(cells), CPathCellPair());
      if (cells > 0 && !fs.Read(table.data(), static_cast<size_t>(cells) * sizeof(CPathCellPair))) {
        LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read a pair table\n");
        return false;
      }
    }
  }

  // A refused nearby-vertex record leaves the table empty and the reading goes on; a cut one ends
  // the whole record.
  m_NearbyVertices.Clear();
  m_NearbyVertices.m_pOwner = this;
  const CNearbyVertexTable::EReadResult nearby = m_NearbyVertices.ReadRecord(fs);
  if (nearby != CNearbyVertexTable::EReadResult::Read) m_NearbyVertices.Clear();
  if (nearby == CNearbyVertexTable::EReadResult::Cut) return false;

  if (!ReadRowLists(fs, nVersion)) return false;

  // The bands go to the caller's list, not to the member, so that Read decides when they take
  // effect.
  if (nVersion >= 4 && !bands.Read(fs)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read the open bands\n");
    return false;
  }
  return true;
}

bool CPathMapInformation::ReadRowLists(CFileStream& fs, int32_t nVersion) {
  // Version 1 has no row lists and no byte saying so; it returns below without consuming anything.
  bool present = nVersion == 2;
  if (nVersion >= 3) {
    uint8_t b = 0;
    if (!fs.ReadValue(b)) {
      LogMessage(LOG_WARNING,
                 "CPathMapInformation::Read() - the record is cut off before the row lists\n");
      return false;
    }
    present = b != 0;
  }
  if (!present) return true;
  const int columns = m_GridSize.m_nCX;
  const int rows = m_GridSize.m_nCY;
  const uint64_t cells = static_cast<uint64_t>(columns) * static_cast<uint64_t>(rows);
  // The position is kept because the whole rest of the stream is loaded below, although the open
  // bands may follow the lists. The seek at the end returns to the first byte not used.
  const uint32_t start = fs.GetPosition();
  const uint32_t remaining = fs.GetRemaining();
  // Every cell takes at least its presence byte, or in version 2 its rows empty lists.
  const uint64_t leastBytes = nVersion == 2 ? cells * static_cast<uint64_t>(rows) * 2u : cells;
  // For version 2, a grid of 4 x 3 needs at least 12 cells * 3 lists * 2 count bytes = 72 bytes.
  // Testing this first keeps the start table from being allocated for a grid the file cannot hold.
  if (leastBytes > remaining) {
    LogMessage(LOG_WARNING,
               "CPathMapInformation::Read() - the row lists of %d x %d cells do not fit the file\n",
               columns, rows);
    return false;
  }
  // The lists are parsed from memory: one read instead of one per value.
  std::vector<uint8_t> bytes(remaining);
  if (remaining > 0 && !fs.Read(bytes.data(), remaining)) {
    LogMessage(LOG_WARNING, "CPathMapInformation::Read() - cannot read the row lists\n");
    return false;
  }
  size_t at = 0;
  // Both helpers move the position only on success and never read past the buffer.
  auto takeByte = [&](uint8_t& v) {
    if (at + 1 > bytes.size()) return false;
    v = bytes[at++];
    return true;
  };
  auto takeShort = [&](int16_t& v) {
    if (at + 2 > bytes.size()) return false;
    v = static_cast<int16_t>(plat::ReadLE16(&bytes[at]));
    at += 2;
    return true;
  };
  // Built in a local object, so that a failure halfway leaves the member empty.
  CPathRowLists lists;
  lists.m_nColumns = columns;
  lists.m_nRows = rows;
  lists.m_aCellStart.assign(static_cast<size_t>(cells), CPathRowLists::kNoCell);
  bool ok = true;
  // Columns form the outer loop because the cells lie in the record in the same column-major order
  // as the start table.
  for (int i = 0; ok && i < columns; ++i) {
    for (int j = 0; ok && j < rows; ++j) {
      if (nVersion >= 3) {
        uint8_t cellPresent = 0;
        if (!takeByte(cellPresent)) {
          ok = false;
          break;
        }
        // The cell keeps kNoCell, which HasCell reports as having no lists. That differs from a
        // present cell whose lists are all empty.
        if (!cellPresent) continue;
      }
      // The start is the length of the data before this cell's lists are added. Every value takes
      // two bytes of a buffer whose length fits 32 bits, so a start stays below 2^31 and cannot be
      // mistaken for kNoCell.
      lists.m_aCellStart[static_cast<size_t>(i) * static_cast<size_t>(rows) +
                         static_cast<size_t>(j)] = static_cast<uint32_t>(lists.m_aData.size());
      for (int k = 0; k < rows; ++k) {
        int16_t n = 0;
        // All the values of a list are checked for at once: a count of 3 with 4 bytes left is
        // refused, as it needs 6.
        if (!takeShort(n) || n < 0 || at + 2u * static_cast<size_t>(n) > bytes.size()) {
          // The break leaves only the loop over k; the "ok &&" conditions end the two outer loops.
          ok = false;
          break;
        }
        lists.m_aData.push_back(n);
        for (int v = 0; v < n; ++v) {
          int16_t value = 0;
          // The result can be ignored because the count check above guarantees the bytes.
          takeShort(value);
          lists.m_aData.push_back(value);
        }
      }
    }
  }
  if (!ok) {
    LogMessage(
        LOG_WARNING,
        "CPathMapInformation::Read() - the row lists are cut off or hold a negative count\n");
    return false;
  }
  // Without this the stream would stay at its end and the open bands of version 4 and 5 records
  // could not be read.
  fs.Seek(start + static_cast<uint32_t>(at));
  m_pppRowLists = std::move(lists);
  return true;
}

bool CPathMapInformation::ReadOpenBands(CFileStream& fs) {
  // The temporary list keeps a partly read record away from the member.
  CRect2iList bands;
  if (!bands.Read(fs)) return false;
  m_OpenBands.Append(bands);
  return true;
}

CPoint2i CPathMapInformation::CellCentre(const CPoint2i& cell) const {
  // In 64 bits: a cell far outside the grid lands on the edge of the int range, never wraps.
  auto centre = [](int32_t index, int32_t size) {
    // For cells of 10, index 3 gives 30 + 5 = 35; for an odd size of 5, index 2 gives 10 + 2 = 12.
    // Index -1 with size 10 gives -5, which PointToCell turns into cell 0, so the round trip does
    // not hold for negative cells.
    const int64_t v = int64_t{index} * size + size / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {centre(cell.m_nX, m_CellSize.m_nCX), centre(cell.m_nY, m_CellSize.m_nCY)};
}

// With 10 columns, index 23 is column 3 of row 2. This index runs along rows and must not be used
// on m_ppCodes, which runs along columns. The test avoids a division by zero on an empty map.
CPoint2i CPathMapInformation::CellIndexToCell(int nIndex) const {
  if (m_GridSize.m_nCX <= 0) return {0, 0};
  return {nIndex % m_GridSize.m_nCX, nIndex / m_GridSize.m_nCX};
}

CPoint2i CPathMapInformation::CellIndexToCentre(int nIndex) const {
  return CellCentre(CellIndexToCell(nIndex));
}

// Callers must use the resolved cell only when this returns true: it is untouched without a grid,
// but already overwritten with the given cell when a strict map refuses.
bool CPathMapInformation::ResolveCell(const CPoint2i& cell, CPoint2i& resolved) const {
  if (!HasGrid()) return false;
  resolved = cell;
  if (!m_Bounds.Contains(cell)) {
    if (m_bStrictBounds) return false;
    resolved = m_Bounds.ClampPoint(cell);
  }
  // Bounds moved off the grid by their owner must not lead outside the codes.
  return IsCellInGrid(resolved);
}

uint8_t CPathMapInformation::GetCellCode(const CPoint2i& cell) const {
  // No clamping here, so the answer can differ from IsCellPassable: outside the grid this gives a
  // blocked code, while a map that is not strict judges the clamped cell.
  if (!HasGrid() || !IsCellInGrid(cell)) return PATHMAP_CODE_BLOCKED_B;
  return CodeAt(cell);
}

void CPathMapInformation::SetCellCode(const CPoint2i& cell, uint8_t nCode) {
  CPoint2i c;
  // A refused cell is ignored silently. When the map is not strict, a cell outside the bounds
  // changes the code of the cell it is clamped to.
  if (!ResolveCell(cell, c)) return;
  m_ppCodes[static_cast<size_t>(c.m_nX) * static_cast<size_t>(m_GridSize.m_nCY) +
            static_cast<size_t>(c.m_nY)] = nCode;
}

bool CPathMapInformation::IsCellPassable(const CPoint2i& cell) const {
  CPoint2i c;
  // Anything that cannot be resolved counts as impassable, including every cell of a map without a
  // grid.
  if (!ResolveCell(cell, c)) return false;
  const uint8_t code = CodeAt(c);
  return code != PATHMAP_CODE_BLOCKED_A && code != PATHMAP_CODE_BLOCKED_B;
}

bool CPathMapInformation::IsRoadCell(const CPoint2i& cell) const {
  CPoint2i c;
  if (!ResolveCell(cell, c)) return false;
  const uint8_t code = CodeAt(c);
  // Each of these codes is also passable, so a road cell is always one that can be entered.
  return code == PATHMAP_CODE_CLEAR || code == PATHMAP_CODE_ROAD_A || code == PATHMAP_CODE_ROAD_B;
}

double CPathMapInformation::GetMoveCost(const CPoint2i& a, const CPoint2i& b) const {
  // Two cells inside the bounds and the grid are costed as they are.
  if (HasGrid() && m_Bounds.Contains(a) && m_Bounds.Contains(b) && IsCellInGrid(a) &&
      IsCellInGrid(b)) {
    // Only the axes are compared, not the distance, so two cells far apart cost the same as one
    // step.
    const bool diagonal = a.m_nX != b.m_nX && a.m_nY != b.m_nY;
    return m_bUniformCost == 1 ? (diagonal ? 3.0 : 2.0)
                               : StepCost(CodeAt(a), CodeAt(b), diagonal);
  }
  // Cells outside the bounds are clamped into them; the callers' cells are inside on a strict map.
  auto clamp = [this](const CPoint2i& cell) {
    CPoint2i c = m_Bounds.Contains(cell) ? cell : m_Bounds.ClampPoint(cell);
    // A second clamp, to the grid itself, is needed because the bounds are public and may have
    // been moved off it; CodeAt does no checking.
    c.m_nX = ClampInt(c.m_nX, 0, std::max(0, m_GridSize.m_nCX - 1));
    c.m_nY = ClampInt(c.m_nY, 0, std::max(0, m_GridSize.m_nCY - 1));
    return c;
  };
  const CPoint2i ca = clamp(a);
  const CPoint2i cb = clamp(b);
  // Judged after clamping, which can straighten a step: with 10 columns fully in bounds, (10, 4)
  // to (11, 5) becomes (9, 4) to (9, 5).
  const bool diagonal = ca.m_nX != cb.m_nX && ca.m_nY != cb.m_nY;
  // Without a grid there are no codes to read. Uniform costs need none, so they still work.
  if (m_bUniformCost != 1 && !HasGrid()) return 0.0;
  return m_bUniformCost == 1 ? StepCost(0, 0, diagonal)
                             : StepCost(CodeAt(ca), CodeAt(cb), diagonal);
}

double CPathMapInformation::StepCost(uint8_t nCodeA, uint8_t nCodeB, bool bDiagonal) const {
  if (m_bUniformCost == 1) return bDiagonal ? 3.0 : 2.0;
  // The mean is cut to a whole number before the diagonal factor: codes 1 and 4 give 2 straight
  // and about 2.83 diagonally. The order of the codes does not matter. Blocked codes are averaged
  // like others, so a search must test passability itself.
  const int c = (static_cast<int>(nCodeA) + static_cast<int>(nCodeB)) / 2;
  return bDiagonal ? static_cast<double>(c) * kSqrt2 : static_cast<double>(c);
}

double CPathMapInformation::GetPathCost(const CPt2iList& points) const {
  double total = 0.0;
  bool first = true;
  CPoint2i previous;
  for (const CPoint2i& pt : points.m_lstPoints) {
    // Points are turned into cells first. In uniform mode, points in cells (0, 0), (1, 0) and (2,
    // 1) cost 2 + 3 = 5. Two points in the same cell still add a straight step, and fewer than two
    // points cost 0.
    const CPoint2i cell = PointToCell(pt);
    if (!first) total += GetMoveCost(cell, previous);
    previous = cell;
    first = false;
  }
  return total;
}

bool CPathMapInformation::IsLineFree(const CPoint2i& a, const CPoint2i& b, bool) const {
  // A band is a rectangle, so the line between two of its cells stays inside it. The codes are not
  // consulted: blocking a cell within a band changes nothing here until the bands are rebuilt.
  for (const CRect2i& band : m_OpenBands.m_lstRects)
    if (band.ContainsInclusive(a) && band.ContainsInclusive(b)) return true;
  // Every cell of the line is tested, however long it is.
  const bool endsInside = HasGrid() && m_Bounds.Contains(a) && m_Bounds.Contains(b) &&
                          IsCellInGrid(a) && IsCellInGrid(b);
  // With an end outside, each cell has to pass through IsCellPassable to get the bounds rule.
  if (!endsInside)
    return WalkLinePoints(a.m_nX, a.m_nY, b.m_nX, b.m_nY,
                          [this](int x, int y) { return IsCellPassable(CPoint2i(x, y)); });
  // Both ends lie in the bounds and the grid, and so does every cell between them: the codes are
  // read along the line directly, a column step being a whole column of codes.
  const int64_t rows = m_GridSize.m_nCY;
  const uint8_t* codes = m_ppCodes.data();
  int64_t at = static_cast<int64_t>(a.m_nX) * rows + a.m_nY;
  const int64_t dx = std::llabs(static_cast<int64_t>(b.m_nX) - a.m_nX);
  const int64_t dy = std::llabs(static_cast<int64_t>(b.m_nY) - a.m_nY);
  const int64_t stepX = b.m_nX >= a.m_nX ? rows : -rows;
  const int64_t stepY = b.m_nY >= a.m_nY ? 1 : -1;
  auto open = [codes](int64_t i) {
    const uint8_t code = codes[i];
    return code != PATHMAP_CODE_BLOCKED_A && code != PATHMAP_CODE_BLOCKED_B;
  };
  // The same walk as WalkLinePoints: the major axis steps every cell, the minor one when the
  // error term allows.
  const int64_t major = dx > dy ? dx : dy;
  const int64_t minor = dx > dy ? dy : dx;
  const int64_t majorStep = dx > dy ? stepX : stepY;
  const int64_t minorStep = dx > dy ? stepY : stepX;
  // From (0, 0) to (3, 1), major is 3, minor is 1 and the error starts at -1. It is then 1, -3 and
  // -1 at the next three cells, so the minor step falls after the second one and the cells tested
  // are (0, 0), (1, 0), (2, 1) and (3, 1).
  int64_t e = 2 * minor - major;
  // The "<=" includes both ends, and equal ends are tested once. The last pass moves the index
  // beyond the line, where it is no longer read. On a diagonal move the two cells beside the
  // corner are not tested.
  for (int64_t step = 0; step <= major; ++step) {
    if (!open(at)) return false;
    if (e >= 0) {
      at += minorStep;
      e -= 2 * major;
    }
    e += 2 * minor;
    at += majorStep;
  }
  return true;
}

bool CPathMapInformation::IsLineBlocked(const CPoint2i& a, const CPoint2i& b,
                                        bool bInMapUnits) const {
  // Only the ends are converted; the line then runs from cell to cell, not through the exact
  // points.
  if (bInMapUnits) return !IsLineFree(PointToCell(a), PointToCell(b));
  return !IsLineFree(a, b);
}

int CPathMapInformation::CountBlockedNeighbours(int x, int y, CPoint2i& ptLastBlocked) const {
  static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                     {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
  int count = 0;
  for (const auto& o : kOffsets) {
    const CPoint2i n(x + o[0], y + o[1]);
    // The bounds rule applies to neighbours too. On a strict, otherwise open map, corner (0, 0)
    // has 5 blocked neighbours and the last is (-1, 0), so the reported cell may lie outside the
    // grid.
    if (!IsCellPassable(n)) {
      ++count;
      ptLastBlocked = n;
    }
  }
  return count;
}

bool CPathMapInformation::IsWithinRange(const CPoint2i& a, const CPoint2i& b, int nRange,
                                        bool bByHexCells) const {
  if (bByHexCells) {
    const int64_t w = static_cast<int64_t>(std::trunc(m_Hexagon.m_dWidth));
    const int64_t h = static_cast<int64_t>(std::trunc(m_Hexagon.m_dHeight));
    // An unset hexagon, or one with a side below 1, truncates to 0 and would divide by zero below.
    if (w <= 0 || h <= 0) return false;
    const int64_t dx = std::llabs(static_cast<int64_t>(a.m_nX) - b.m_nX);
    const int64_t dy = std::llabs(static_cast<int64_t>(a.m_nY) - b.m_nY);
    // With a width of 10.9 the divisor is 10: a distance of 39 is 3 cells and within a range of 3,
    // while 40 is 4 and outside it.
    return dx / w <= nRange && dy / h <= nRange;
  }
  return IsWithinDistance(a, b, nRange);
}

void CPathMapInformation::LinkCells(const CPoint2i& a, const CPoint2i& b) {
  // The link goes one way, from a to b. Cells are not checked against the grid: with 10 columns,
  // (10, 0) and (0, 1) share index 10.
  m_CellLinks.SetAt(static_cast<uint32_t>(CellToIndex(a)), static_cast<uint32_t>(CellToIndex(b)));
}

void CPathMapInformation::BuildOpenBands(CRect2iList& bands) const {
  const int columns = m_GridSize.m_nCX;
  const int rows = m_GridSize.m_nCY;
  if (!HasGrid() || rows <= 0) return;
  auto clear = [&](int y) {
    for (int x = 0; x < columns; ++x)
      if (CodeAt(CPoint2i(x, y)) != PATHMAP_CODE_CLEAR) return false;
    return true;
  };
  int top = 0;
  while (top < rows && clear(top)) ++top;
  if (top == rows) return;  // every row is clear: no band at all
  // 12 clear rows give top = 12 and 11 > 10, so rows 0 to 11 become a band; 11 rows give 10 and no
  // band.
  if (top - 1 > 10) bands.AddTail(CRect2i(0, 0, columns - 1, top - 1));
  int bottom = rows - 1;
  while (bottom >= 0 && clear(bottom)) --bottom;
  // With 100 rows and the last unclear one at 87, 88 < 89 holds and rows 88 to 99 form a band of
  // 12. The scan from below stops at row "top" at the latest, so the two bands cannot overlap.
  if (bottom + 1 < (rows - 1) - 10) bands.AddTail(CRect2i(0, bottom + 1, columns - 1, rows - 1));
}

void CPathMapInformation::BuildHighTrafficDB() {
  // BuildOpenBands only appends, so the list is emptied first. This also drops bands that came
  // from a record.
  m_OpenBands.RemoveAll();
  BuildOpenBands(m_OpenBands);
  const std::string path = plat::ResolvePath("HighTrafficProgressData.txt");
  FILE* file = std::fopen(path.c_str(), "w");
  const uint32_t started = plat::GetTime();
  // The bands are already rebuilt at this point; a report file that cannot be opened costs only
  // the report.
  if (!file) return;
  const long seconds = static_cast<long>((plat::GetTime() - started) / 1000u);
  std::fprintf(file, "\n-----\n");
  std::fprintf(file, "Finished initialized high traffic DB:\n");
  std::fprintf(file, "Total time: %ld seconds\n", seconds);
  std::fprintf(file, "Total memory used: %d bytes\n", 0);
  std::fprintf(file, "\n-----\n");
  std::fflush(file);
  std::fclose(file);
}
