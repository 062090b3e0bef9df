// The grid of terrain codes under the campaign map: which terrain lies under a map point, for
// the choice of an engagement's battlefield.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Size2i.h"

// The grid size (columns, rows) is the base.
class CWrldTerrainMapInfo : public CSize2i {
 public:
  CWrldTerrainMapInfo() = default;
  ~CWrldTerrainMapInfo() override { FreeGrid(); }

  // Columns = map width / cell width, rows = map height / cell height; every cell 0. A cell size
  // below 1 gives no grid.
  void Init(int32_t nMapWidth, int32_t nMapHeight, int32_t nCellWidth, int32_t nCellHeight);
  // Every cell 0.
  void Clear();
  // A cell outside the grid is first clamped onto its border.
  void SetTerrain(const CPoint2i& ptCell, uint8_t byCode);
  // 0 outside the grid.
  uint8_t GetTerrain(const CPoint2i& ptCell) const;
  CPoint2i PixelToCell(const CPoint2i& pt) const;
  void FreeGrid();

  std::vector<std::vector<uint8_t>> m_ppbyTerrain;  // per column, one code per row
  CSize2i m_sizeCell;
  CRect2i m_rectBounds;  // (0, 0) to (columns - 1, rows - 1)
  CPt2iList m_listPoints;
};
