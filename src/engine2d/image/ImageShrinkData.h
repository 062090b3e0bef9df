// The cell layout of a packed sprite sheet (read from an ".isd" file next to the picture): every
// cell's transparent margin was cut away and the remaining content packed into a smaller
// picture. For each cell it tells where the cell lay in the unpacked grid (A), where its content
// lies within it (B, same coordinates) and where that content lies in the packed picture (C).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/Rect2i.h"

class CFileStream;

class CImageShrinkData {
 public:
  // The margins of B within A as fractions of A's size, in units of 1/4096; a cell of zero width
  // or height has zero margins.
  class CRenderData {
   public:
    CRenderData() = default;
    virtual ~CRenderData() = default;

    std::vector<std::vector<int32_t>> m_aaLeft;
    std::vector<std::vector<int32_t>> m_aaTop;
    std::vector<std::vector<int32_t>> m_aaRight;
    std::vector<std::vector<int32_t>> m_aaBottom;
    uint32_t m_nRows = 0;
    uint32_t m_nCols = 0;
  };

  CImageShrinkData() = default;
  virtual ~CImageShrinkData();
  CImageShrinkData(const CImageShrinkData&) = delete;
  CImageShrinkData& operator=(const CImageShrinkData&) = delete;

  // version 1, rows, columns, then per cell (row-major) the rectangle records A, B, C. False for
  // another version (not logged), and for a record that is cut short, holds a rectangle of
  // another version or with a coordinate beyond +-2^20, claims more cells than the file has
  // bytes for, or more than 65536 rows or columns (logged); the data is unchanged then.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The three tables with rows x columns zero rectangles; the render data is dropped.
  void Allocate(uint32_t nRows, uint32_t nCols);
  void BuildRenderData();

  // Unscaled, unmirrored, unclipped draw: moves the draw position by B's top-left - A's top-left
  // and hands back C. False (nothing changed) for a cell outside the tables.
  bool GetTrimmedCell(CRect2i& rcOut, int& x, int& y, uint32_t nRow, uint32_t nCol);
  // Maps a draw of the whole cell into the destination rectangle (any size, mirrored, clipped by
  // a rectangle in the cell's own coordinates, all zero for none) onto the part of the packed
  // picture to draw and the place to draw it. False (nothing changed) for a cell outside.
  bool GetTrimmedCellScaled(CRect2i& rcSrc, CRect2i& rcDest, const CRect2i& rcClip, bool bMirrored,
                            uint32_t nRow, uint32_t nCol);

  uint32_t m_nRows = 0;
  uint32_t m_nCols = 0;
  std::vector<std::vector<CRect2i>> m_aaCellRects;     // A
  std::vector<std::vector<CRect2i>> m_aaContentRects;  // B
  std::vector<std::vector<CRect2i>> m_aaPackedRects;   // C
  CRenderData* m_pRenderData = nullptr;

 private:
  bool HasCell(uint32_t nRow, uint32_t nCol) const { return nRow < m_nRows && nCol < m_nCols; }
};
