// An optional database of precomputed paths between pairs of path-map cells, loaded from a file
// named when a path map is initialised and asked by the path finder before it searches the grid.
// Each path is kept as up to 64 way-point cells between its two end cells; cells are stored as
// bytes, so only cells with coordinates up to 255 can take part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Size2i.h"

class CFileStream;
class CPt2iList;

// Most way points a path can hold.
constexpr int PATHDB_MAX_WAY_POINTS = 64;
// Set in the flags of a lookup whose first cell has the larger database index.
constexpr int PATHDB_FLAG_REVERSED = 4;

// The way points of one path (its cells strictly between the two ends).
class CPathWayPoints {
 public:
  struct CCell {
    uint8_t x = 0;
    uint8_t y = 0;
  };

  // count zeroed cells (at most 64).
  explicit CPathWayPoints(uint8_t nCount);
  virtual ~CPathWayPoints() = default;

  // Stores the point as the bytes of cell nIndex; ignored for an index beyond the count or a
  // coordinate outside 0..255.
  void Set(uint8_t nIndex, const CPoint2i& pt);
  CPoint2i Get(int nIndex) const;

  uint8_t m_nCount = 0;
  std::vector<CCell> m_pPoints;
};

// The growable array of a database's way-point objects. It frees only the array: the database
// deletes the objects.
class CWayPointsSet {
 public:
  CWayPointsSet() = default;
  CWayPointsSet(const CWayPointsSet&) = delete;
  CWayPointsSet& operator=(const CWayPointsSet&) = delete;
  virtual ~CWayPointsSet() = default;

  void SetSize(size_t n) { m_apPaths.resize(n, nullptr); }
  size_t GetSize() const { return m_apPaths.size(); }
  CPathWayPoints* GetAt(size_t i) const { return i < m_apPaths.size() ? m_apPaths[i] : nullptr; }
  void SetAt(size_t i, CPathWayPoints* p) {
    if (i < m_apPaths.size()) m_apPaths[i] = p;
  }
  void RemoveAll() { m_apPaths.clear(); }

  std::vector<CPathWayPoints*> m_apPaths;
};

class CPathDB {
 public:
  // Loads the file when it opens; otherwise the database stays empty.
  CPathDB(const char* pszFileName, const CSize2i& gridSize);
  CPathDB(const CPathDB&) = delete;
  CPathDB& operator=(const CPathDB&) = delete;
  virtual ~CPathDB();

  // Version 2: the count and the path records. True when every counted path was read. An unknown
  // version, a count or a path the file cannot hold, or a path of fewer than 3 or more than 66
  // cells refuses the whole file (logged): the database is then empty.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The key both directions of travel share, and whether a's database index (column-major,
  // x * rows + y) is the larger.
  void GetKey(const CPoint2i& a, const CPoint2i& b, uint32_t& nKey, bool& bReversed) const;
  // The way points of the stored path between a and b in travel order from a, then b. Sets
  // PATHDB_FLAG_REVERSED in the flags (when given) for a reversed pair, whether stored or not.
  // False when the pair is not stored.
  bool GetPath(const CPoint2i& a, const CPoint2i& b, CPt2iList* pOut, int* pnFlags,
               bool bUnused = false) const;
  int GetPathCount() const { return static_cast<int>(m_WayPoints.GetSize()); }

  CWayPointsSet m_WayPoints;
  CSize2i m_GridSize;
  CUIntMap m_Index;

 private:
  uint32_t GetIndex(const CPoint2i& p) const;
  void DeletePaths();
};
