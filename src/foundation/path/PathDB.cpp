/*
 * Loads precomputed cell paths from a binary file and answers lookups in either direction of
 * travel. Read turns each record's two end cells into one key through GetKey, stores the cells
 * between them in a fixed direction, and maps the key to the path's position in the set. GetPath
 * builds the same key and walks the stored cells forwards or backwards. The grid size enters every
 * key, so it must not change between loading and lookup.
 */
#include "foundation/path/PathDB.h"

#include <algorithm>
#include <memory>

#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

CPathWayPoints::CPathWayPoints(uint8_t nCount)
    : m_nCount(std::min<uint8_t>(nCount, PATHDB_MAX_WAY_POINTS)), m_pPoints(m_nCount) {}

void CPathWayPoints::Set(uint8_t nIndex, const CPoint2i& pt) {
  // A rejected point leaves the cell at its earlier value, which is (0, 0) after construction.
  if (nIndex >= m_nCount || pt.m_nX < 0 || pt.m_nX > 255 || pt.m_nY < 0 || pt.m_nY > 255) return;
  m_pPoints[nIndex].x = static_cast<uint8_t>(pt.m_nX);
  m_pPoints[nIndex].y = static_cast<uint8_t>(pt.m_nY);
}

CPoint2i CPathWayPoints::Get(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return CPoint2i();
  return {m_pPoints[nIndex].x, m_pPoints[nIndex].y};
}

CPathDB::CPathDB(const char* pszFileName, const CSize2i& gridSize) : m_GridSize(gridSize) {
  CFileStream fs;
  if (!pszFileName || !fs.Open(pszFileName, "rb")) return;
  (void)Read(fs);  // Read logs a database it cannot use; a constructor has no result to give
  fs.Close();
}

CPathDB::~CPathDB() { DeletePaths(); }

void CPathDB::DeletePaths() {
  // The objects go first, because clearing the set drops only the pointers; the index goes too,
  // since its values are positions in that set.
  for (CPathWayPoints* p : m_WayPoints.m_apPaths) delete p;
  m_WayPoints.RemoveAll();
  m_Index.RemoveAll();
}

uint32_t CPathDB::GetIndex(const CPoint2i& p) const {
  return static_cast<uint32_t>(p.m_nX) * static_cast<uint32_t>(m_GridSize.m_nCY) +
         static_cast<uint32_t>(p.m_nY);
}

void CPathDB::GetKey(const CPoint2i& a, const CPoint2i& b, uint32_t& nKey, bool& bReversed) const {
  const uint32_t n =
      static_cast<uint32_t>(m_GridSize.m_nCX) * static_cast<uint32_t>(m_GridSize.m_nCY);
  const uint32_t ia = GetIndex(a);
  const uint32_t ib = GetIndex(b);
  bReversed = ia > ib;
  // On a grid of 4 columns and 3 rows, n is 12; (2, 1) has index 7 and (0, 2) has index 2, so both
  // orders give 7 * 12 + 2 = 86, reversed only when starting from (2, 1). Pairs get distinct keys
  // as long as both indices are below n and n * n fits in 32 bits.
  nKey = std::max(ia, ib) * n + std::min(ia, ib);
}

bool CPathDB::Read(CFileStream& fs) {
  DeletePaths();
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 2) {
    LogMessage(LOG_WARNING, "CPathDB::Read() - not a path database of version 2\n");
    return false;
  }
  uint32_t count = 0;
  if (!fs.ReadValue(count)) {
    LogMessage(LOG_WARNING, "CPathDB::Read() - the path count is cut off\n");
    return false;
  }
  if (count == 0) return true;
  // The shortest path record holds 3 cells and its length byte.
  if (static_cast<uint64_t>(count) * 7u > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CPathDB::Read() - %u paths do not fit the file\n", count);
    return false;
  }
  // Staged, so that a refused file leaves nothing behind.
  std::vector<std::unique_ptr<CPathWayPoints>> paths;
  std::vector<std::pair<uint32_t, uint32_t>> keys;
  paths.reserve(count);
  keys.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t n = 0;
    if (!fs.ReadValue(n)) {
      LogMessage(LOG_WARNING, "CPathDB::Read() - path %u of %u is cut off\n", i, count);
      return false;
    }
    // The upper limit also keeps the read below within the cells buffer.
    if (n <= 2 || n - 2 > PATHDB_MAX_WAY_POINTS) {
      LogMessage(LOG_WARNING, "CPathDB::Read() - path %u has %u cells (3 to %d are allowed)\n", i,
                 n, PATHDB_MAX_WAY_POINTS + 2);
      return false;
    }
    uint8_t cells[2 * (PATHDB_MAX_WAY_POINTS + 2)];
    if (!fs.Read(cells, 2u * n)) {
      LogMessage(LOG_WARNING, "CPathDB::Read() - path %u of %u is cut off\n", i, count);
      return false;
    }
    const CPoint2i first(cells[0], cells[1]);
    const CPoint2i last(cells[2 * (n - 1)], cells[2 * (n - 1) + 1]);
    uint32_t key = 0;
    bool reversed = false;
    GetKey(first, last, key, reversed);
    // Kept running from the end with the smaller database index, so that a lookup knows which
    // way to walk it.
    auto path = std::make_unique<CPathWayPoints>(static_cast<uint8_t>(n - 2));
    for (int k = 0; k < n - 2; ++k) {
      // The end cells are skipped. With n = 5, a forward record takes cells 1, 2, 3 and a reversed
      // one takes 3, 2, 1.
      const int src = reversed ? n - 2 - k : k + 1;
      path->Set(static_cast<uint8_t>(k), CPoint2i(cells[2 * src], cells[2 * src + 1]));
    }
    paths.push_back(std::move(path));
    keys.emplace_back(key, i);
  }
  // The set is sized before ownership passes to it, because SetAt ignores a position beyond the
  // size and the released object would be lost.
  m_WayPoints.SetSize(count);
  for (uint32_t i = 0; i < count; ++i) m_WayPoints.SetAt(i, paths[i].release());
  // A later path with the same key takes the index entry; the earlier one stays in the set.
  for (const auto& [key, pos] : keys) m_Index.SetAt(key, pos);
  return true;
}

bool CPathDB::GetPath(const CPoint2i& a, const CPoint2i& b, CPt2iList* pOut, int* pnFlags,
                      bool) const {
  uint32_t key = 0;
  bool reversed = false;
  GetKey(a, b, key, reversed);
  // The bit is only added, never cleared, so the caller must reset the flags before the lookup.
  if (pnFlags && reversed) *pnFlags |= PATHDB_FLAG_REVERSED;
  uint32_t pos = 0;
  if (!m_Index.Find(key, pos)) return false;
  const CPathWayPoints* path = m_WayPoints.GetAt(pos);
  if (!path) return false;
  if (pOut) {
    const int n = path->m_nCount;
    // Stored cells run from the end with the smaller index, so a start with the larger index reads
    // them from the back.
    for (int k = 0; k < n; ++k) pOut->AddTail(path->Get(reversed ? n - 1 - k : k));
    // Ending with b means a successful lookup adds at least one point; FindDatabasePath relies on
    // this when it steps back from the list's end.
    pOut->AddTail(b);
  }
  return true;
}
