/*
 * Cuts pictures into atlas cells and keeps billboards in an ordered list or in a map searched by
 * id. Building an atlas fills two parallel arrays, quad and texture rectangles, both indexed
 * through GetCellIndex, so the column count must be set before a cell is filled. The map is a
 * sorted array in which removed billboards leave null slots. Find, Remove and Add share one binary
 * search and rely on those slots keeping their ids in order.
 */
#include "engine3d/Billboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

int CBillboardAtlas::BuildGrid(int32_t nColumns, int32_t nRows, const char* pszImagePath) {
  int w = 0, h = 0;
  {
    // The picture is needed only for its size, so this scope releases it before the cells are
    // built.
    CMyImage image;
    if (pszImagePath && SUCCEEDED(image.Load(pszImagePath, false))) {
      w = image.m_nWidth;
      h = image.m_nHeight;
    }
  }
  m_nColumns = nColumns > 0 ? nColumns : 1;
  m_nRows = nRows > 0 ? nRows : 1;
  const size_t n = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  m_aCellRects.assign(n, CRect2i(0, 0, 0, 0));
  m_aCellTexRects.assign(n, CBillboardTexRect{});
  const int32_t cw = static_cast<int32_t>(std::floor(static_cast<float>(w) / m_nColumns));
  const int32_t ch = static_cast<int32_t>(std::floor(static_cast<float>(h) / m_nRows));
  for (int32_t i = 0; i < m_nRows; ++i)
    for (int32_t j = 0; j < m_nColumns; ++j) {
      const size_t k = static_cast<size_t>(GetCellIndex(i, j));
      m_aCellRects[k] = CRect2i(0, 0, cw, ch);
      CBillboardTexRect& t = m_aCellTexRects[k];
      // Texture coordinates are fractions of the whole picture: with 4 columns and 2 rows, cell
      // (1, 2) spans 0.5 to 0.75 across and 0.5 to 1 down.
      t.m_fTop = static_cast<float>(i) / m_nRows;
      t.m_fBottom = static_cast<float>(i + 1) / m_nRows;
      t.m_fRight = static_cast<float>(j + 1) / m_nColumns;
      t.m_fLeft = static_cast<float>(j) / m_nColumns;
    }
  return 0;
}

int CBillboardAtlas::BuildFromShrinkData(const char* pszDataPath, const char* pszImagePath) {
  CImageShrinkData data;
  CFileStream fs;
  // All reading and checking of the shrink data comes before the first change to a member, which
  // is what keeps the atlas intact on failure.
  if (!pszDataPath || !fs.Open(pszDataPath, "rb") || !data.Read(fs) || data.m_nRows == 0 ||
      data.m_nCols == 0) {
    LogMessage(LOG_ERROR, "CBillboardAtlas::BuildFromShrinkData - no cells in %s\n",
               pszDataPath ? pszDataPath : "");
    return -1;
  }
  int w = 0, h = 0;
  {
    CMyImage image;
    if (pszImagePath && SUCCEEDED(image.Load(pszImagePath, false))) {
      w = image.m_nWidth;
      h = image.m_nHeight;
    }
  }
  // The reader keeps the counts within 65536 and every coordinate within +-2^20.
  m_nColumns = static_cast<int32_t>(data.m_nCols);
  m_nRows = static_cast<int32_t>(data.m_nRows);
  const size_t n = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  m_aCellRects.assign(n, CRect2i(0, 0, 0, 0));
  m_aCellTexRects.assign(n, CBillboardTexRect{});
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int32_t i = 0; i < m_nRows; ++i)
    for (int32_t j = 0; j < m_nColumns; ++j) {
      const CRect2i& F = data.m_aaCellRects[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const CRect2i& T = data.m_aaContentRects[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const CRect2i& P = data.m_aaPackedRects[static_cast<size_t>(i)][static_cast<size_t>(j)];
      const int32_t Hf = std::abs(F.m_nTop - F.m_nBottom);
      const size_t k = static_cast<size_t>(GetCellIndex(i, j));
      // Flips the trimmed part from y down to y up: in a frame from 0 to 64, a part from 10 to 50
      // gets 64 - 50 = 14 as its lower edge and 64 - 10 = 54 as its upper one.
      m_aCellRects[k] = CRect2i(T.m_nLeft - F.m_nLeft, F.m_nTop + Hf - T.m_nBottom,
                                T.m_nRight - F.m_nLeft, F.m_nTop + Hf - T.m_nTop);
      // Without the picture's size there are no texture coordinates to give.
      if (w <= 0 || h <= 0) continue;
      CBillboardTexRect& t = m_aCellTexRects[k];
      t.m_fLeft = static_cast<float>(P.m_nLeft) / fw;
      t.m_fRight = static_cast<float>(P.m_nRight) / fw;
      t.m_fBottom = static_cast<float>(P.m_nBottom) / fh;
      t.m_fTop = static_cast<float>(P.m_nTop) / fh;
    }
  return 0;
}

const CRect2i* CBillboardAtlas::GetCellRect(int32_t nRow, int32_t nColumn) const {
  // Row and column are tested separately because a column past the end would otherwise index a
  // cell of the next row.
  if (nRow < 0 || nColumn < 0 || nRow >= m_nRows || nColumn >= m_nColumns) return nullptr;
  const size_t k = static_cast<size_t>(GetCellIndex(nRow, nColumn));
  // A new atlas counts 1 x 1 cells while its arrays are still empty, so the index is checked
  // against the array as well.
  return k < m_aCellRects.size() ? &m_aCellRects[k] : nullptr;
}

const CBillboardTexRect* CBillboardAtlas::GetCellTexRect(int32_t nRow, int32_t nColumn) const {
  if (nRow < 0 || nColumn < 0 || nRow >= m_nRows || nColumn >= m_nColumns) return nullptr;
  const size_t k = static_cast<size_t>(GetCellIndex(nRow, nColumn));
  return k < m_aCellTexRects.size() ? &m_aCellTexRects[k] : nullptr;
}

CBillboard* CBillboardInstList::GetAt(int n) const {
  if (n < 1 || n > GetCount()) return nullptr;
  return m_lstBillboards[static_cast<size_t>(n - 1)];
}

// Without bDelete the billboards live on, and the caller must hold other pointers to them.
void CBillboardInstList::DeleteAll(bool bDelete) {
  if (bDelete)
    for (CBillboard*& p : m_lstBillboards) {
      delete p;
      p = nullptr;
    }
  m_lstBillboards.clear();
}

namespace {
using IdEntries = std::vector<std::pair<int32_t, CBillboard*>>;
// Finds the first entry whose id is not below nID, empty slots included; a template so that const
// and changeable arrays can both use it.
template <class Entries>
auto LowerBound(Entries& a, int32_t nID) {
  return std::lower_bound(a.begin(), a.end(), nID,
                          [](const IdEntries::value_type& e, int32_t n) { return e.first < n; });
}
}  // namespace

CBillboard* CIdMap::Find(int32_t nID) const {
  const auto it = LowerBound(m_aById, nID);
  // An emptied slot yields its null, the same answer as for an unknown id.
  return it != m_aById.end() && it->first == nID ? it->second : nullptr;
}

CBillboard* CIdMap::Remove(int32_t nID) {
  const auto it = LowerBound(m_aById, nID);
  if (it == m_aById.end() || it->first != nID || !it->second) return nullptr;
  CBillboard* p = it->second;
  it->second = nullptr;
  // With 5 entries the limit is 2, so the third removal closes the gaps and leaves 2 entries.
  if (++m_nEmpty > m_aById.size() / 2) {
    // This moves entries, so Remove must not be called from inside a ForEach callback.
    std::erase_if(m_aById, [](const IdEntries::value_type& e) { return !e.second; });
    m_nEmpty = 0;
  }
  return p;
}

bool CIdMap::Add(CBillboard* pBillboard) {
  if (!pBillboard) return false;
  // The id is copied into the entry as its key. Changing m_nID while the billboard is held would
  // leave it filed under the old id.
  const int32_t nID = pBillboard->m_nID;
  // An id above the last one goes to the end with no search and no entries moved.
  if (m_aById.empty() || m_aById.back().first < nID) {
    m_aById.emplace_back(nID, pBillboard);
    return true;
  }
  const auto it = LowerBound(m_aById, nID);
  if (it != m_aById.end() && it->first == nID) {
    if (it->second) return false;
    it->second = pBillboard;
    // The refilled slot no longer counts as empty; GetCount and the closing-up in Remove both
    // depend on this number.
    --m_nEmpty;
    return true;
  }
  m_aById.emplace(it, nID, pBillboard);
  return true;
}

void CIdMap::DeleteAll(bool bDelete) {
  // Empty slots need no test, since deleting null does nothing.
  if (bDelete)
    for (auto& [id, p] : m_aById) delete p;
  m_aById.clear();
  m_nEmpty = 0;
}
