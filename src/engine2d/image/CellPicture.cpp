/*
 * Stores a 24-bit picture as a grid of block numbers over a sheet of blocks, and answers draws by
 * building just the pixels they need. Create sets the sizes that the other methods divide by;
 * until it succeeds the picture has no width, height or blocks, so the range checks turn pixel and
 * block queries away. Draw and Draw2 each work out which picture columns and rows are read, let
 * Gather copy those into a temporary CMyImage, and leave format, style and opacity to that image's
 * own drawing code. Gather and GetPixelColor both go from picture position to cell, from cell to
 * block number, and from there into the sheet.
 */
#include "engine2d/image/CellPicture.h"

#include <algorithm>
#include <limits>

#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"

namespace {

// The positions of a table that only rises or only falls, each once, and the table turned into
// indices of those positions.
std::vector<int> Distinct(std::vector<int>& table) {
  // Comparing with the last value alone is enough because equal positions are neighbours in such a
  // table. {4, 4, 5, 7} gives the values {4, 5, 7} and becomes {0, 0, 1, 2}; the falling {7, 5, 5}
  // gives {7, 5} and becomes {0, 1, 1}.
  std::vector<int> values;
  for (int& v : table) {
    if (values.empty() || values.back() != v) values.push_back(v);
    v = static_cast<int>(values.size()) - 1;
  }
  return values;
}

}  // namespace

bool CCellPicture::Create(int32_t nColumns, int32_t nRows, int32_t nCellWidth, int32_t nCellHeight,
                          int32_t nSheetColumns, int32_t nSheetRows) {
  if (nColumns <= 0 || nRows <= 0 || nCellWidth <= 0 || nCellHeight <= 0 || nSheetColumns <= 0 ||
      nSheetRows <= 0)
    return false;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // The products are taken in 64 bits so that they cannot wrap before the comparison. Block
  // numbers are stored in 16 bits, so 65536 blocks (0 to 65535) are the most a sheet may have.
  if (int64_t{nColumns} * nCellWidth > kMax || int64_t{nRows} * nCellHeight > kMax ||
      int64_t{nSheetColumns} * nCellWidth > kMax || int64_t{nSheetRows} * nCellHeight > kMax ||
      int64_t{nSheetColumns} * nSheetRows > int64_t{std::numeric_limits<uint16_t>::max()} + 1)
    return false;
  const int64_t nSheetWidth = int64_t{nSheetColumns} * nCellWidth;
  // The pitch is three bytes a pixel and has to fit an int as well, which is a tighter limit than
  // the width's.
  if (nSheetWidth * 3 > kMax) return false;
  if (!m_sheet.Create(nSheetRows * nCellHeight, static_cast<int32_t>(nSheetWidth),
                      static_cast<int32_t>(nSheetWidth * 3), IMGFMT_BGR24))
    return false;
  // The grid and the sizes change only after the sheet has been created, so they keep matching
  // each other when it fails.
  m_cells.assign(static_cast<size_t>(nColumns) * static_cast<size_t>(nRows), 0);
  m_nColumns = nColumns;
  m_nRows = nRows;
  m_nCellWidth = nCellWidth;
  m_nCellHeight = nCellHeight;
  m_nSheetColumns = nSheetColumns;
  m_nSheetRows = nSheetRows;
  return true;
}

CRect2i CCellPicture::GetBlockRect(int32_t nBlock) const {
  // This check also keeps the divisions below from a zero column count, since the block count is
  // then zero. With 4 sheet columns and cells of 64 x 32, block 6 lies in column 2, row 1 and
  // gives {128, 32, 192, 64}.
  if (nBlock < 0 || nBlock >= GetBlockCount()) return {};
  const int32_t x = nBlock % m_nSheetColumns * m_nCellWidth;
  const int32_t y = nBlock / m_nSheetColumns * m_nCellHeight;
  return {x, y, x + m_nCellWidth, y + m_nCellHeight};
}

void CCellPicture::SetCell(int32_t x, int32_t y, int32_t nBlock) {
  if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows || nBlock < 0 || nBlock >= GetBlockCount())
    return;
  m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x)] =
      static_cast<uint16_t>(nBlock);
}

int32_t CCellPicture::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_nColumns || y >= m_nRows) return 0;
  return m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x)];
}

uint32_t CCellPicture::GetPixelColor(int32_t x, int32_t y) const {
  // Before Create the size is zero, so every point is turned away here and the divisions by the
  // cell size are not reached.
  if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return 0;
  // With cells 64 wide, x = 130 falls in cell column 2 at offset 2 inside the block.
  const CRect2i rc = GetBlockRect(GetCell(x / m_nCellWidth, y / m_nCellHeight));
  return m_sheet.GetPixelColor(rc.m_nLeft + x % m_nCellWidth, rc.m_nTop + y % m_nCellHeight);
}

size_t CCellPicture::GetHeldBytes() const {
  return static_cast<size_t>(m_sheet.m_nPitch) * static_cast<size_t>(m_sheet.m_nHeight) +
         m_cells.size() * sizeof(uint16_t);
}

bool CCellPicture::Gather(std::vector<int>& cols, std::vector<int>& rows, CMyImage& out) const {
  // The distinct positions come out in table order, so a descending table yields a picture that is
  // already reversed, with indices that rise.
  const std::vector<int> xs = Distinct(cols), ys = Distinct(rows);
  const int w = static_cast<int>(xs.size()), h = static_cast<int>(ys.size());
  if (!out.Create(h, w, 3 * w, IMGFMT_BGR24)) return false;
  // Each column's cell and its byte inside a block's row; each block's first byte in the sheet.
  std::vector<int32_t> cellOf(xs.size()), byteOf(xs.size());
  for (size_t i = 0; i < xs.size(); ++i) {
    cellOf[i] = xs[i] / m_nCellWidth;
    byteOf[i] = 3 * (xs[i] % m_nCellWidth);
  }
  // Working out all block offsets once leaves the inner loop with additions and lookups, without a
  // division for each pixel.
  std::vector<int64_t> blockAt(static_cast<size_t>(GetBlockCount()));
  for (int32_t k = 0; k < GetBlockCount(); ++k) {
    const CRect2i rc = GetBlockRect(k);
    blockAt[static_cast<size_t>(k)] =
        int64_t{rc.m_nTop} * m_sheet.m_nPitch + 3 * int64_t{rc.m_nLeft};
  }
  for (int j = 0; j < h; ++j) {
    const int y = ys[static_cast<size_t>(j)];
    const uint16_t* pCells =
        m_cells.data() + static_cast<size_t>(y / m_nCellHeight) * static_cast<size_t>(m_nColumns);
    // This is the wanted line within the sheet's first row of blocks. Adding a block's first byte
    // moves it to the same line of that block, and byteOf then moves it to the column.
    const uint8_t* pSheetRow = m_sheet.m_pPixels + int64_t{y % m_nCellHeight} * m_sheet.m_nPitch;
    uint8_t* d = out.m_pPixels + int64_t{j} * out.m_nPitch;
    for (int i = 0; i < w; ++i, d += 3) {
      const uint8_t* s = pSheetRow + blockAt[pCells[cellOf[static_cast<size_t>(i)]]] +
                         byteOf[static_cast<size_t>(i)];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return true;
}

HRESULT CCellPicture::Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY,
                           int nWidth, int nHeight, int nDrawStyle, const float* pfOpacity) const {
  if (nWidth > GetWidth() || nHeight > GetHeight()) return E_INVALIDARG;
  // The block clipped to the picture, as CMyImage::Draw clips it: each pixel lands where it would
  // have landed in the whole block, and a mirrored block fills from the right.
  const int64_t x0 = std::max<int64_t>(nSrcX, 0), y0 = std::max<int64_t>(nSrcY, 0);
  // The sum is made in 64 bits because nSrcX + nWidth may exceed an int.
  const int64_t x1 = std::min<int64_t>(int64_t{nSrcX} + nWidth, GetWidth());
  const int64_t y1 = std::min<int64_t>(int64_t{nSrcY} + nHeight, GetHeight());
  CMyImage part;
  if (x1 <= x0 || y1 <= y0) {
    // Nothing to read: the answer of an empty draw of a picture of this format.
    if (!part.Create(1, 1, 3, IMGFMT_BGR24)) return E_OUTOFMEMORY;
    return part.Draw(pDest, nDestFormat, nDestPitch, 1, 1, 0, 0, nDrawStyle, pfOpacity);
  }
  std::vector<int> cols, rows;
  for (int64_t x = x0; x < x1; ++x) cols.push_back(static_cast<int>(x));
  for (int64_t y = y0; y < y1; ++y) rows.push_back(static_cast<int>(y));
  if (!Gather(cols, rows, part)) return E_OUTOFMEMORY;
  const bool mirrored = (nDrawStyle & 1) != 0;
  // For nSrcX = -5 and nWidth = 20 the columns 0 to 14 remain: unmirrored they start at
  // destination column 5, mirrored at -5 + 20 - 15 = 0, since the five missing columns then belong
  // at the right end.
  const int64_t dstColumn = mirrored ? int64_t{nSrcX} + nWidth - x1 : x0 - nSrcX;
  // A null destination stays null instead of becoming an offset from null, so that the part's Draw
  // still sees it as null.
  uint8_t* pMoved = pDest ? pDest + (y0 - nSrcY) * nDestPitch +
                                dstColumn * CMyImage::GetBytesPerPixel(nDestFormat)
                          : nullptr;
  return part.Draw(pMoved, nDestFormat, nDestPitch, 0, 0, part.m_nWidth, part.m_nHeight, nDrawStyle,
                   pfOpacity);
}

HRESULT CCellPicture::Draw2(uint8_t* pDest, int nDestFormat, int nDestPitch, const CRect2i* prcSrc,
                            const CRect2i* prcDest, int nDrawStyle, const float* pfOpacity) const {
  if (!prcSrc || !prcDest) return E_POINTER;
  const CRect2i& rs = *prcSrc;
  const CRect2i& rd = *prcDest;
  const int64_t sw = int64_t{rs.m_nRight} - rs.m_nLeft, sh = int64_t{rs.m_nBottom} - rs.m_nTop;
  const int64_t dw = int64_t{rd.m_nRight} - rd.m_nLeft, dh = int64_t{rd.m_nBottom} - rd.m_nTop;
  // An empty rectangle counts as done before the bounds are looked at, so one that also lies
  // outside the picture still answers S_OK.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return S_OK;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0 || dw > INT32_MAX || dh > INT32_MAX || rs.m_nLeft < 0 ||
      rs.m_nTop < 0 || rs.m_nRight > GetWidth() || rs.m_nBottom > GetHeight()) {
    LogMessage(LOG_WARNING,
               "Error in CCellPicture::Draw2:  rectangle inverted or outside the picture.\n");
    return E_INVALIDARG;
  }
  // Equal sizes need no sampling. Draw expects the address of the block's first pixel, so the
  // destination is moved to the rectangle's top left first.
  if (sw == dw && sh == dh) {
    uint8_t* pMoved = pDest
                          ? pDest + int64_t{rd.m_nLeft} * CMyImage::GetBytesPerPixel(nDestFormat) +
                                int64_t{rd.m_nTop} * nDestPitch
                          : nullptr;
    return Draw(pMoved, nDestFormat, nDestPitch, rs.m_nLeft, rs.m_nTop, static_cast<int>(sw),
                static_cast<int>(sh), nDrawStyle, pfOpacity);
  }
  // An axis of unchanged size goes with either direction: 10 x 10 to 20 x 10 is a stretch, while
  // 10 x 10 to 20 x 5 is neither and is refused.
  const bool stretch = dw >= sw && dh >= sh;
  const bool shrink = dw <= sw && dh <= sh;
  if (!stretch && !shrink) {
    LogMessage(LOG_WARNING,
               "Error in CCellPicture::Draw2:  Cannot shrink along one axis while stretching along "
               "another.\n");
    return E_NOTIMPL;
  }
  // The pixels the whole picture's draw would read, drawn by the same tables turned to them.
  std::vector<int> cols, rows;
  CMyImage::Draw2Sampling(rs, rd, nDrawStyle, cols, rows);
  CMyImage part;
  // Gather rewrites cols and rows from picture positions to positions in the part, which is what
  // DrawSampled must be given along with it. A stretch that repeats a source column gathers it
  // once.
  if (!Gather(cols, rows, part)) return E_OUTOFMEMORY;
  return part.DrawSampled(pDest, nDestFormat, nDestPitch, rd, cols.data(), rows.data(), nDrawStyle,
                          pfOpacity);
}
