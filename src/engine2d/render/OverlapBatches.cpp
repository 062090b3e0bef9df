/*
 * Groups boxes into draw batches by remembering, for each cell of a coarse screen grid, the last
 * batch that touched it. Add and AddAnywhere turn a box into a range of cells, and AddCells picks
 * the batch from what those cells hold. Order then lists the things batch by batch. Begin must
 * come first, since it sizes the grid and empties the lists the others build on.
 */
#include "engine2d/render/OverlapBatches.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kGridCell = 8;  // pixels
}  // namespace

void COverlapBatches::Begin(int nWidth, int nHeight) {
  m_nWidth = std::max(0, nWidth);
  m_nHeight = std::max(0, nHeight);
  // Rounded up so that a partial cell at the edge counts: 20 pixels give (20 + 7) / 8 = 3 cells.
  // At least one cell keeps the clamping range in Add valid for an empty screen.
  m_nGridWidth = std::max(1, (m_nWidth + kGridCell - 1) / kGridCell);
  m_nGridHeight = std::max(1, (m_nHeight + kGridCell - 1) / kGridCell);
  m_aCellLast.assign(static_cast<size_t>(m_nGridWidth) * static_cast<size_t>(m_nGridHeight), -1);
  m_aBatchLook.clear();
  m_aLookLast.clear();
  m_aBatchOf.clear();
  m_aOrder.clear();
}

void COverlapBatches::Add(int nLook, float x0, float y0, float x1, float y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // NaN fails every comparison: such a box may be anywhere.
  if (!(x0 <= x1 && y0 <= y1)) {
    AddAnywhere(nLook);
    return;
  }
  if (!(x1 >= -1.0f && y1 >= -1.0f && x0 <= static_cast<float>(m_nWidth) + 1.0f &&
        y0 <= static_cast<float>(m_nHeight) + 1.0f)) {
    AddCells(nLook, 0, 0, -1, -1);  // wholly off the screen: no pixel
    return;
  }
  // The float is clamped before the cast because converting a value too large for an int is
  // undefined. With the extra pixel, a box from x 10 to 20 covers 9 to 21, cells 1 to 2.
  const auto cellOf = [](float f, int nMax) {
    return std::clamp(static_cast<int>(std::floor(std::clamp(f, -2.0f, 1e8f) / kGridCell)), 0, nMax);
  };
  AddCells(nLook, cellOf(x0 - 1.0f, m_nGridWidth - 1), cellOf(y0 - 1.0f, m_nGridHeight - 1),
           cellOf(x1 + 1.0f, m_nGridWidth - 1), cellOf(y1 + 1.0f, m_nGridHeight - 1));
}

void COverlapBatches::AddAnywhere(int nLook) {
  AddCells(nLook, 0, 0, m_nGridWidth - 1, m_nGridHeight - 1);
}

void COverlapBatches::AddCells(int nLook, int cx0, int cy0, int cx1, int cy1) {
  if (nLook < 0) nLook = 0;
  if (static_cast<size_t>(nLook) >= m_aLookLast.size()) m_aLookLast.resize(static_cast<size_t>(nLook) + 1, -1);
  // nBound is the lowest batch this thing may join: a cell last touched by batch 2 asks for 2 if
  // the look is the same, otherwise for 3.
  int nBound = 0;
  for (int cy = cy0; cy <= cy1 && cx0 <= cx1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      const int nLast = m_aCellLast[static_cast<size_t>(cy) * m_nGridWidth + cx];
      if (nLast >= 0) nBound = std::max(nBound, nLast + (m_aBatchLook[static_cast<size_t>(nLast)] != nLook ? 1 : 0));
    }
  int nBatch = m_aLookLast[static_cast<size_t>(nLook)];
  // For looks 0, 1, 0 all sharing a cell, the third thing needs batch 2 and opens it; if it misses
  // the second, it goes back into batch 0.
  if (nBatch < 0 || nBatch < nBound) {
    nBatch = static_cast<int>(m_aBatchLook.size());
    m_aBatchLook.push_back(nLook);
    m_aLookLast[static_cast<size_t>(nLook)] = nBatch;
  }
  m_aBatchOf.push_back(nBatch);
  for (int cy = cy0; cy <= cy1 && cx0 <= cx1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      int& nLast = m_aCellLast[static_cast<size_t>(cy) * m_nGridWidth + cx];
      nLast = std::max(nLast, nBatch);
    }
}

const std::vector<int>& COverlapBatches::Order() {
  // A counting sort that keeps the adding order within a batch: batches 0, 1, 0 give starts 0, 2,
  // 3 and the order 0, 2, 1.
  m_aBatchStart.assign(m_aBatchLook.size() + 1, 0);
  for (int nBatch : m_aBatchOf) ++m_aBatchStart[static_cast<size_t>(nBatch) + 1];
  for (size_t b = 1; b < m_aBatchStart.size(); ++b) m_aBatchStart[b] += m_aBatchStart[b - 1];
  m_aOrder.assign(m_aBatchOf.size(), 0);
  for (size_t i = 0; i < m_aBatchOf.size(); ++i)
    m_aOrder[static_cast<size_t>(m_aBatchStart[static_cast<size_t>(m_aBatchOf[i])]++)] = static_cast<int>(i);
  return m_aOrder;
}
