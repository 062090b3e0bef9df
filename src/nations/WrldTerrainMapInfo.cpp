/*
 * Divides the map into cells and keeps one byte per cell, addressed column first. Init builds the
 * grid; until then writes are dropped and reads give 0. A pixel position goes through PixelToCell
 * before it can index the grid.
 */
#include "nations/WrldTerrainMapInfo.h"

#include <algorithm>

void CWrldTerrainMapInfo::Init(int32_t nMapWidth, int32_t nMapHeight, int32_t nCellWidth,
                               int32_t nCellHeight) {
  FreeGrid();
  m_sizeCell = CSize2i(nCellWidth, nCellHeight);
  if (nCellWidth < 1 || nCellHeight < 1 || nMapWidth < 0 || nMapHeight < 0) return;
  // Whole cells count: 1000 pixels at 64 a cell give 15 columns, and the last 40 pixels have none.
  m_nCX = nMapWidth / nCellWidth;
  m_nCY = nMapHeight / nCellHeight;
  m_rectBounds = CRect2i(0, 0, m_nCX - 1, m_nCY - 1);
  m_ppbyTerrain.assign(static_cast<size_t>(m_nCX),
                       std::vector<uint8_t>(static_cast<size_t>(m_nCY), 0));
}

void CWrldTerrainMapInfo::Clear() {
  for (auto& column : m_ppbyTerrain) std::fill(column.begin(), column.end(), 0);
}

void CWrldTerrainMapInfo::SetTerrain(const CPoint2i& ptCell, uint8_t byCode) {
  // std::clamp needs an upper bound not below 0, so an empty grid leaves first.
  if (m_nCX <= 0 || m_nCY <= 0 || m_ppbyTerrain.empty()) return;
  const int32_t x = std::clamp(ptCell.m_nX, 0, m_nCX - 1);
  const int32_t y = std::clamp(ptCell.m_nY, 0, m_nCY - 1);
  m_ppbyTerrain[static_cast<size_t>(x)][static_cast<size_t>(y)] = byCode;
}

uint8_t CWrldTerrainMapInfo::GetTerrain(const CPoint2i& ptCell) const {
  if (ptCell.m_nX < 0 || ptCell.m_nY < 0 || ptCell.m_nX >= m_nCX || ptCell.m_nY >= m_nCY ||
      m_ppbyTerrain.empty())
    return 0;
  return m_ppbyTerrain[static_cast<size_t>(ptCell.m_nX)][static_cast<size_t>(ptCell.m_nY)];
}

CPoint2i CWrldTerrainMapInfo::PixelToCell(const CPoint2i& pt) const {
  if (m_sizeCell.m_nCX < 1 || m_sizeCell.m_nCY < 1) return CPoint2i(0, 0);
  // The result is not clamped: a pixel past the last cell gives a cell that GetTerrain reads as 0.
  return CPoint2i(pt.m_nX / m_sizeCell.m_nCX, pt.m_nY / m_sizeCell.m_nCY);
}

void CWrldTerrainMapInfo::FreeGrid() {
  m_ppbyTerrain.clear();
  m_ppbyTerrain.shrink_to_fit();
  m_nCX = 0;
  m_nCY = 0;
}
