/*
 * Sizes, releases, stores and loads the table of distances and paths. Both tables and the count
 * change together: a count above 0 means that each table has that many rows and columns. Reading
 * therefore ends with either a complete table or an empty one.
 */
#include "foundation/path/GraphPreComputedPath.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

void CGraphPreComputedPath::Allocate(int n) {
  Clear();
  if (n <= 0) return;
  m_ppDistances.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), 0.0));
  m_ppPaths.resize(static_cast<size_t>(n));
  for (auto& row : m_ppPaths) row.resize(static_cast<size_t>(n));
  // Set last, so the table still counts as empty if an allocation above throws.
  m_nCount = n;
}

// Clearing a vector alone keeps its capacity; shrink_to_fit asks for the memory back.
void CGraphPreComputedPath::Clear() {
  m_ppDistances.clear();
  m_ppDistances.shrink_to_fit();
  m_ppPaths.clear();
  m_ppPaths.shrink_to_fit();
  m_nCount = 0;
}

bool CGraphPreComputedPath::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(2) && fs.WriteInt(m_nCount);
  // An empty table is stored as count 0 and presence 0, with no cells after them.
  const uint8_t present = m_nCount > 0 ? 1 : 0;
  ok = fs.WriteValue(present) && ok;
  for (int i = 0; i < m_nCount; ++i) {
    for (int j = 0; j < m_nCount; ++j) {
      ok = fs.WriteValue(m_ppDistances[i][j]) && ok;
      // CIntList::Write is not const; the record of a copy is the same bytes.
      CIntList path(m_ppPaths[i][j]);
      ok = path.Write(fs) && ok;
    }
  }
  return ok;
}

bool CGraphPreComputedPath::Read(CFileStream& fs, bool* pbUnknownVersion) {
  Clear();
  if (pbUnknownVersion) *pbUnknownVersion = false;
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CGraphPreComputedPath::Read() - the table is cut off\n");
    return false;
  }
  if (version != 1 && version != 2) {
    // Not logged here: the flag lets the caller tell an unknown version from a damaged table.
    if (pbUnknownVersion) *pbUnknownVersion = true;
    return false;
  }
  int32_t n = 0;
  if (!fs.ReadInt(n)) {
    LogMessage(LOG_WARNING, "CGraphPreComputedPath::Read() - the table is cut off\n");
    return false;
  }
  bool present = true;
  if (version == 2) {
    uint8_t b = 0;
    if (!fs.ReadValue(b)) {
      LogMessage(LOG_WARNING, "CGraphPreComputedPath::Read() - the table is cut off\n");
      return false;
    }
    present = b != 0;
  }
  // Without cells the read succeeds and the table stays empty, even when n is above 0.
  if (!present || n == 0) return true;
  // A cell takes at least a distance and an empty list record (16 bytes).
  if (n < 0 || static_cast<uint64_t>(n) * static_cast<uint64_t>(n) * 16u > fs.GetRemaining()) {
    LogMessage(LOG_WARNING,
               "CGraphPreComputedPath::Read() - a table of %d x %d does not fit the file\n", n, n);
    return false;
  }
  // The size check comes first because memory grows with the square of n: 100 vertices need at
  // least 160000 bytes left in the file.
  Allocate(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (!fs.ReadValue(m_ppDistances[i][j]) || !m_ppPaths[i][j].Read(fs)) {
        LogMessage(LOG_WARNING, "CGraphPreComputedPath::Read() - cannot read cell [%d][%d]\n", i,
                   j);
        // Drops the cells already read, so a half-filled table is not left behind.
        Clear();
        return false;
      }
    }
  }
  return true;
}
