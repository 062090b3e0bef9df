/*
 * Maps cells of a sprite sheet to a packed picture from which their empty margins were trimmed.
 * Each cell has three rectangles: the whole cell, the content within it, and the place of that
 * content in the packed picture. Read or Allocate sets up the tables; the two GetTrimmedCell
 * functions then give the source rectangle and move the draw position by the trimmed margins.
 * Scaled drawing also uses margin fractions, which are built from the first two tables on demand
 * and kept until the tables are allocated again.
 */
#include "engine2d/image/ImageShrinkData.h"

#include <cmath>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

// Bytes of one cell in the file: three rectangle records of 20 bytes.
constexpr uint64_t kCellRecordBytes = 60;
// Rows or columns of one sheet.
constexpr uint32_t kMaxCount = 1 << 16;
// Cell coordinates lie on sprite sheets; anything farther out is damage, and keeping them this
// small keeps every sum and difference drawn from them inside 32 bits.
constexpr int32_t kMaxCoordinate = 1 << 20;

bool InRange(const CRect2i& rc) {
  for (int32_t v : {rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom})
    if (v < -kMaxCoordinate || v > kMaxCoordinate) return false;
  return true;
}

// Draw positions come from the caller; a sum past 32 bits wraps instead of overflowing.
int32_t Add(int32_t a, int64_t b) {
  // The sum is formed in 64 bits and only its low 32 bits are kept: 2147483647 + 1 gives
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) + b));
}

// Works in 64 bits; callers widen an edge before subtracting, so the difference can't overflow.
int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

// (delta << 12) / size, truncated toward zero; 0 for a cell without size.
int32_t Fraction(int64_t delta, int64_t size) {
  // 4096 stands for the full size: a margin of 16 in a cell 64 wide gives 16 * 4096 / 64 = 1024, a
  // quarter.
  return size == 0 ? 0 : static_cast<int32_t>(delta * 4096 / size);
}

// (size x fraction) as an unsigned 32-bit number, shifted down by 12.
int32_t Scaled(int64_t size, int32_t fraction) {
  // Turns a fraction back into pixels: size 100 with fraction 1024 gives 102400 >> 12 = 25.
  return static_cast<int32_t>(static_cast<uint32_t>(size * fraction) >> 12);
}

int TruncToInt(float f) {
  // Written as a negated test so that NaN also ends up as 0; converting NaN or an out-of-range
  // float to int is undefined.
  if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
  return static_cast<int>(f);
}

}  // namespace

CImageShrinkData::~CImageShrinkData() { delete m_pRenderData; }

// Reads into local tables and commits them only after the last cell has passed, so a failed read
// leaves the object as it was. A missing or different version returns false without a log line.
bool CImageShrinkData::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  uint32_t rows = 0, cols = 0;
  const char* why = nullptr;
  std::vector<std::vector<CRect2i>> a, b, c;
  if (!fs.ReadValue(rows) || !fs.ReadValue(cols)) {
    why = "cell counts cut short";
  } else if (rows > kMaxCount || cols > kMaxCount) {
    // With the other count 0 the file holds no cell, yet the tables are still sized by both.
    why = "more rows or columns than a sheet has";
  } else if (uint64_t{rows} * cols * kCellRecordBytes > fs.GetRemaining()) {
    // This is checked before the tables are sized, so damaged counts can't cause a huge
    // allocation. The product can't overflow: both counts are at most 65536, and 65536 * 65536 *
    // 60 fits easily in 64 bits.
    why = "fewer cells than the counts say";
  } else {
    a.assign(rows, std::vector<CRect2i>(cols));
    b = a;
    c = a;
    for (uint32_t r = 0; r < rows && !why; ++r) {
      for (uint32_t k = 0; k < cols && !why; ++k) {
        if (!a[r][k].Read(fs) || !b[r][k].Read(fs) || !c[r][k].Read(fs))
          why = "a cell rectangle is damaged or cut short";
        else if (!InRange(a[r][k]) || !InRange(b[r][k]) || !InRange(c[r][k]))
          why = "a cell rectangle lies out of range";
      }
    }
  }
  if (why) {
    LogMessage(LOG_ERROR, "CImageShrinkData::Read failed: shrink data is damaged (%s).\n", why);
    return false;
  }
  // Allocate must come before the moves, because it fills the tables with default rectangles. It
  // also sets the counts and drops the old fractions.
  Allocate(rows, cols);
  m_aaCellRects = std::move(a);
  m_aaContentRects = std::move(b);
  m_aaPackedRects = std::move(c);
  return true;
}

void CImageShrinkData::Allocate(uint32_t nRows, uint32_t nCols) {
  m_nRows = nRows;
  m_nCols = nCols;
  m_aaCellRects.assign(nRows, std::vector<CRect2i>(nCols));
  m_aaContentRects = m_aaCellRects;
  m_aaPackedRects = m_aaCellRects;
  // The fractions belong to the old rectangles and counts; a null pointer makes the next scaled
  // request rebuild them.
  delete m_pRenderData;
  m_pRenderData = nullptr;
}

// Stores each cell's four margins as fractions of the cell size. GetTrimmedCellScaled calls this
// only while m_pRenderData is null, so code that changes the cell or content rectangles afterwards
// must rebuild them.
void CImageShrinkData::BuildRenderData() {
  delete m_pRenderData;
  m_pRenderData = new CRenderData;
  CRenderData& rd = *m_pRenderData;
  rd.m_nRows = m_nRows;
  rd.m_nCols = m_nCols;
  const std::vector<int32_t> row(m_nCols, 0);
  rd.m_aaLeft.assign(m_nRows, row);
  rd.m_aaTop.assign(m_nRows, row);
  rd.m_aaRight.assign(m_nRows, row);
  rd.m_aaBottom.assign(m_nRows, row);
  for (uint32_t r = 0; r < m_nRows; ++r) {
    for (uint32_t k = 0; k < m_nCols; ++k) {
      const CRect2i& A = m_aaCellRects[r][k];
      const CRect2i& B = m_aaContentRects[r][k];
      // A cell without width or height has nothing to trim.
      const int64_t w = Abs(int64_t{A.m_nRight} - A.m_nLeft);
      const int64_t h = Abs(int64_t{A.m_nTop} - A.m_nBottom);
      // Margins count inward from the cell's edges. A cell spanning 0 to 64 with content from 16
      // to 56 gets left 1024 (16 of 64) and right 512 (8 of 64).
      rd.m_aaLeft[r][k] = Fraction(int64_t{B.m_nLeft} - A.m_nLeft, w);
      rd.m_aaRight[r][k] = Fraction(int64_t{A.m_nRight} - B.m_nRight, w);
      rd.m_aaTop[r][k] = Fraction(int64_t{B.m_nTop} - A.m_nTop, h);
      rd.m_aaBottom[r][k] = Fraction(int64_t{A.m_nBottom} - B.m_nBottom, h);
    }
  }
}

bool CImageShrinkData::GetTrimmedCell(CRect2i& rcOut, int& x, int& y, uint32_t nRow,
                                      uint32_t nCol) {
  if (!HasCell(nRow, nCol)) return false;
  const CRect2i& A = m_aaCellRects[nRow][nCol];
  const CRect2i& B = m_aaContentRects[nRow][nCol];
  // The draw position moves by the content's offset in its cell: with the cell at (100, 50) and
  // the content at (110, 55), (20, 20) becomes (30, 25). If HasCell refuses the cell, the outputs
  // keep their values.
  x = Add(x, int64_t{B.m_nLeft} - A.m_nLeft);
  y = Add(y, int64_t{B.m_nTop} - A.m_nTop);
  rcOut = m_aaPackedRects[nRow][nCol];
  return true;
}

// On entry rcSrc matters only for its size, which is compared with rcDest to detect scaling; it is
// then overwritten with the packed rectangle. rcClip is relative to the cell's corner. The result
// is true for an existing cell even if clipping leaves nothing to draw.
bool CImageShrinkData::GetTrimmedCellScaled(CRect2i& rcSrc, CRect2i& rcDest, const CRect2i& rcClip,
                                            bool bMirrored, uint32_t nRow, uint32_t nCol) {
  if (!HasCell(nRow, nCol)) return false;
  if (!m_pRenderData) BuildRenderData();
  const CRect2i& A = m_aaCellRects[nRow][nCol];
  const CRect2i& B = m_aaContentRects[nRow][nCol];
  const CRect2i& C = m_aaPackedRects[nRow][nCol];
  // The original destination is kept because rcDest is changed below, while the clip still has to
  // be placed from the untrimmed corner.
  const CRect2i entry = rcDest;
  const int64_t W = Abs(int64_t{entry.m_nRight} - entry.m_nLeft);
  const int64_t H = Abs(int64_t{entry.m_nTop} - entry.m_nBottom);
  const bool unscaled = Abs(int64_t{rcSrc.m_nRight} - rcSrc.m_nLeft) == W &&
                        Abs(int64_t{rcSrc.m_nTop} - rcSrc.m_nBottom) == H;
  // An all-zero rectangle means no clip. Otherwise, with the cell's left at 128, the content's at
  // 138 and a packed span of 5 to 45, a clip of 0 to 32 becomes -5 to 27 and leaves 5 to 27: the
  // 22 content columns inside the clip.
  const bool clipped =
      !(rcClip.m_nLeft == 0 && rcClip.m_nTop == 0 && rcClip.m_nRight == 0 && rcClip.m_nBottom == 0);

  // The clip, carried from cell coordinates into the packed picture, cuts the content.
  rcSrc = clipped
              ? C.GetIntersection(
                    rcClip.Translated(A.GetTopLeft()).Translated(C.GetTopLeft() - B.GetTopLeft()))
              : C;

  // At equal size the margins are applied as whole pixels, without the rounding of the fractions.
  if (unscaled) {
    rcDest.m_nTop = Add(rcDest.m_nTop, int64_t{B.m_nTop} - A.m_nTop);
    rcDest.m_nBottom = Add(rcDest.m_nBottom, int64_t{B.m_nBottom} - A.m_nBottom);
    if (!bMirrored) {
      rcDest.m_nLeft = Add(rcDest.m_nLeft, int64_t{B.m_nLeft} - A.m_nLeft);
      rcDest.m_nRight = Add(rcDest.m_nRight, int64_t{B.m_nRight} - A.m_nRight);
    } else {
      // The content's left margin becomes its right margin on screen.
      rcDest.m_nLeft = Add(rcDest.m_nLeft, int64_t{A.m_nRight} - B.m_nRight);
      // With a cell of 0 to 64 and content of 16 to 56, a destination of 100 to 164 becomes 108 to
      // 148 when mirrored, still 40 wide.
      rcDest.m_nRight = Add(rcDest.m_nRight, int64_t{A.m_nLeft} - B.m_nLeft);
    }
    if (clipped) rcDest = rcDest.GetIntersection(rcClip.Translated(entry.GetTopLeft()));
    return true;
  }

  CRect2i rcScaledClip;
  if (clipped) {
    const int64_t aw = Abs(int64_t{A.m_nRight} - A.m_nLeft);
    const int64_t ah = Abs(int64_t{A.m_nTop} - A.m_nBottom);
    // A cell without size scales the clip to nothing.
    const float sx = aw ? static_cast<float>(W) / static_cast<float>(aw) : 0.0f;
    const float sy = ah ? static_cast<float>(H) / static_cast<float>(ah) : 0.0f;
    // The clip is scaled like the cell and moved to the destination. At scale 2 and destination
    // left 100, a clip of 8 to 24 starts at 116 and is 32 wide, so it ends at 148.
    const int left =
        TruncToInt(static_cast<float>(rcClip.m_nLeft) * sx + static_cast<float>(entry.m_nLeft));
    const int top =
        TruncToInt(static_cast<float>(rcClip.m_nTop) * sy + static_cast<float>(entry.m_nTop));
    const float cw = static_cast<float>(Abs(int64_t{rcClip.m_nRight} - rcClip.m_nLeft));
    const float ch = static_cast<float>(Abs(int64_t{rcClip.m_nTop} - rcClip.m_nBottom));
    rcScaledClip.Set(left, top, left + TruncToInt(cw * sx), top + TruncToInt(ch * sy));
  }
  const CRenderData& rd = *m_pRenderData;
  // Each edge moves inward by its share of the destination size. At width 128, fractions 1024 and
  // 512 give 32 and 16, so 100 to 228 becomes 132 to 212.
  rcDest.m_nTop = Add(rcDest.m_nTop, Scaled(H, rd.m_aaTop[nRow][nCol]));
  rcDest.m_nBottom = Add(rcDest.m_nBottom, -int64_t{Scaled(H, rd.m_aaBottom[nRow][nCol])});
  if (!bMirrored) {
    rcDest.m_nLeft = Add(rcDest.m_nLeft, Scaled(W, rd.m_aaLeft[nRow][nCol]));
    rcDest.m_nRight = Add(rcDest.m_nRight, -int64_t{Scaled(W, rd.m_aaRight[nRow][nCol])});
  } else {
    // Mirroring swaps the side margins: the same numbers give 116 to 196.
    rcDest.m_nLeft = Add(rcDest.m_nLeft, Scaled(W, rd.m_aaRight[nRow][nCol]));
    rcDest.m_nRight = Add(rcDest.m_nRight, -int64_t{Scaled(W, rd.m_aaLeft[nRow][nCol])});
  }
  if (clipped) rcDest = rcDest.GetIntersection(rcScaledClip);
  return true;
}
