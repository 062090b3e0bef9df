// The all-pairs table of a graph whose vertex ids run 1 to n: cell [i][j] holds the path from
// vertex i + 1 to vertex j + 1 (both ends included) and that path's length. The graph's owner
// fills the cells after Allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/IntList.h"

class CFileStream;

class CGraphPreComputedPath {
 public:
  CGraphPreComputedPath() = default;

  // n rows of n zero distances and n rows of n empty lists.
  void Allocate(int n);
  // Releases both tables.
  void Clear();
  bool IsEmpty() const { return m_nCount == 0; }
  // Row and column (0-based) lie inside the table.
  bool HasCell(int i, int j) const { return i >= 0 && j >= 0 && i < m_nCount && j < m_nCount; }

  // version 2, n, one byte telling whether the cells follow, then the cells row by row (a double
  // distance and a CIntList record each).
  bool Write(CFileStream& fs) const;
  // Clears, then reads table versions 1 (no presence byte) and 2. Another version leaves the
  // table empty and returns false with *pbUnknownVersion set; a cut or oversized table is
  // refused (logged) and leaves the table empty.
  [[nodiscard]] bool Read(CFileStream& fs, bool* pbUnknownVersion = nullptr);

  std::vector<std::vector<double>> m_ppDistances;
  std::vector<std::vector<CIntList>> m_ppPaths;
  int32_t m_nCount = 0;
};
