// A large picture that is a grid of equal cells, each a copy of one block of a small sheet of
// blocks of the cell's size. Held as the sheet and one block number a cell, it draws and reads as
// a 24-bit picture (blue, green, red, no colour key) holding all of it would: Draw, Draw2 and
// GetPixelColor give what CMyImage's give for the whole picture. The campaign map's zones of
// influence are a quarter of a gigabyte as a whole picture, and about a megabyte this way.
// Only the pixels a draw reads are put together, into a picture of at most the destination's
// size that lives for the draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "platform/WinTypes.h"

class CRect2i;

class CCellPicture {
 public:
  // nColumns x nRows cells of nCellWidth x nCellHeight pixels, every cell showing block 0, and a
  // black sheet of nSheetColumns x nSheetRows blocks. False (and the picture as it was) when a
  // number is not positive, the picture would be wider or taller than an int holds, the blocks
  // are more than a block number holds, or the bytes cannot be had.
  [[nodiscard]] bool Create(int32_t nColumns, int32_t nRows, int32_t nCellWidth,
                            int32_t nCellHeight, int32_t nSheetColumns, int32_t nSheetRows);

  int32_t GetWidth() const { return m_nColumns * m_nCellWidth; }
  int32_t GetHeight() const { return m_nRows * m_nCellHeight; }
  int32_t GetColumns() const { return m_nColumns; }
  int32_t GetRows() const { return m_nRows; }
  int32_t GetCellWidth() const { return m_nCellWidth; }
  int32_t GetCellHeight() const { return m_nCellHeight; }
  int32_t GetBlockCount() const { return m_nSheetColumns * m_nSheetRows; }
  // The sheet (IMGFMT_BGR24): block k lies at column k % sheet columns, row k / sheet columns.
  // Its owner draws the blocks into it; the sheet keeps its size and format.
  CMyImage& GetSheet() { return m_sheet; }
  const CMyImage& GetSheet() const { return m_sheet; }
  CRect2i GetBlockRect(int32_t nBlock) const;
  // The block a cell shows. SetCell leaves cells outside the grid and blocks outside the sheet
  // alone; GetCell answers 0 outside the grid.
  void SetCell(int32_t x, int32_t y, int32_t nBlock);
  int32_t GetCell(int32_t x, int32_t y) const;

  // What CMyImage::Draw and Draw2 of the whole picture write, with their answers (E_NOTIMPL for
  // an alpha style: the picture has no alpha).
  HRESULT Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY, int nWidth,
               int nHeight, int nDrawStyle, const float* pfOpacity) const;
  HRESULT Draw2(uint8_t* pDest, int nDestFormat, int nDestPitch, const CRect2i* prcSrc,
                const CRect2i* prcDest, int nDrawStyle, const float* pfOpacity) const;
  // The pixel's colour value (0x00BBGGRR); 0 outside the picture.
  uint32_t GetPixelColor(int32_t x, int32_t y) const;
  // Bytes held: the sheet and the grid.
  size_t GetHeldBytes() const;

 private:
  // Puts together the picture's pixels at the columns and rows given (each inside the picture,
  // the tables each ascending or each descending) into `out`, one pixel for each different
  // column and row, and turns the tables into `out`'s columns and rows. False when `out`'s bytes
  // cannot be had.
  bool Gather(std::vector<int>& cols, std::vector<int>& rows, CMyImage& out) const;

  int32_t m_nColumns = 0, m_nRows = 0;
  int32_t m_nCellWidth = 0, m_nCellHeight = 0;
  int32_t m_nSheetColumns = 0, m_nSheetRows = 0;
  CMyImage m_sheet;
  std::vector<uint16_t> m_cells;  // row by row
};
