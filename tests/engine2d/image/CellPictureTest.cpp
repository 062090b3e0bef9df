/*
 * Checks that a picture put together from repeated blocks behaves exactly like the same picture
 * stored whole. The fixture fills a block sheet and a cell grid with repeatable noise, then copies
 * the result pixel by pixel into an ordinary image that serves as the reference. The tests read or
 * draw both with the same arguments and compare result codes and destination bytes, so the
 * reference decides what is right, for refused draws too. A last test without the fixture covers
 * refused sizes and out-of-range cells.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine2d/image/CellPicture.h"
#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace {

// A pure function of its arguments, so each run and both draws of a pair see the same noise. The
// mask keeps 24 bits, which fits a colour without alpha.
uint32_t CellNoise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h & 0xFFFFFF;
}

// 9 x 6 cells of 5 x 3 pixels from a sheet of 4 x 3 blocks of noise (one of them black, so that
// a keyed draw has key pixels), and the whole picture they make, built pixel by pixel.
class CellPictureTest : public testing::Test {
 protected:
  static constexpr int kCols = 9, kRows = 6, kCw = 5, kCh = 3;
  void SetUp() override {
    // If this fails, the assertion is fatal and the test bodies are not run on a half-built
    // fixture.
    ASSERT_TRUE(m_cells.Create(kCols, kRows, kCw, kCh, 4, 3));
    CMyImage& sheet = m_cells.GetSheet();
    for (int y = 0; y < sheet.m_nHeight; ++y)
      for (int x = 0; x < sheet.m_nWidth; ++x)
        (void)sheet.SetPixel(x, y, x < kCw && y < kCh ? 0 : CellNoise(x, y));
    // 54 cells share 12 blocks, so blocks repeat. The + 99 takes the block numbers from other
    // noise than the sheet's pixels.
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kCols; ++x)
        m_cells.SetCell(x, y, static_cast<int32_t>(CellNoise(x, y + 99) % 12));
    // Create takes the height before the width; the pitch is 45 x 3 = 135 bytes, without padding.
    ASSERT_TRUE(m_whole.Create(kRows * kCh, kCols * kCw, kCols * kCw * 3, IMGFMT_BGR24));
    for (int y = 0; y < m_whole.m_nHeight; ++y)
      for (int x = 0; x < m_whole.m_nWidth; ++x) {
        // Pixel (12, 7) lies in cell (2, 2), at offset (2, 1) inside that cell's block.
        const CRect2i rc = m_cells.GetBlockRect(m_cells.GetCell(x / kCw, y / kCh));
        (void)m_whole.SetPixel(x, y,
                               sheet.GetPixelColor(rc.m_nLeft + x % kCw, rc.m_nTop + y % kCh));
      }
  }
  CCellPicture m_cells;
  CMyImage m_whole;
};

// nBytes must be the pixel size of nFormat: buffer size, pitch and start offset are all computed
// from it.
struct CellDestination {
  int nFormat, nBytes;
};
constexpr CellDestination kCellDestinations[] = {
    {IMGFMT_BGR24, 3}, {IMGFMT_BGRA32, 4}, {IMGFMT_RGB565, 2}, {IMGFMT_PAL8, 1}};
constexpr int kCellStyles[] = {DRAWSTYLE_COPY,        DRAWSTYLE_COPY_MIRRORED,
                               DRAWSTYLE_COLORKEY,    DRAWSTYLE_COLORKEY_MIRRORED,
                               DRAWSTYLE_TRANSLUCENT, DRAWSTYLE_TRANSLUCENT_MIRRORED,
                               DRAWSTYLE_ALPHA};
constexpr int kCellDestWidth = 70, kCellDestHeight = 40;

// A destination of noise, the same for both draws.
std::vector<uint8_t> CellBackdrop(const CellDestination& d) {
  std::vector<uint8_t> v(static_cast<size_t>(kCellDestWidth * d.nBytes * kCellDestHeight));
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<uint8_t>(CellNoise(static_cast<int>(i), 7));
  return v;
}

TEST_F(CellPictureTest, ReadsAndSizesAsTheWholePicture) {
  EXPECT_EQ(m_cells.GetWidth(), m_whole.m_nWidth);
  EXPECT_EQ(m_cells.GetHeight(), m_whole.m_nHeight);
  // Two pixels beyond each edge are read as well, so both pictures must also agree outside their
  // bounds.
  for (int y = -2; y < m_whole.m_nHeight + 2; ++y)
    for (int x = -2; x < m_whole.m_nWidth + 2; ++x)
      ASSERT_EQ(m_cells.GetPixelColor(x, y), m_whole.GetPixelColor(x, y)) << x << "," << y;
  // The sheet takes 20 x 9 pixels of 3 bytes, 540 in all, and the 54 cells 2 bytes each: 648
  // bytes, against 2430 for the whole picture.
  EXPECT_EQ(m_cells.GetHeldBytes(), size_t{4 * kCw * 3 * 3 * kCh + kCols * kRows * 2});
}

TEST_F(CellPictureTest, Draw2WritesWhatTheWholePictureWrites) {
  const int w = m_whole.m_nWidth, h = m_whole.m_nHeight;
  // Rectangles are left, top, right, bottom, with right and bottom exclusive: 3..31 into 10..38 is
  // 28 columns on both sides, hence unscaled.
  const struct {
    CRect2i rcSrc, rcDest;
  } cases[] = {
      {{0, 0, w, h}, {0, 0, w, h}},        // the whole, unscaled
      {{3, 2, 31, 17}, {10, 5, 38, 20}},   // a part across cells, unscaled
      {{0, 0, w, h}, {0, 0, 17, 9}},       // shrunk far
      {{4, 1, 41, 18}, {2, 3, 30, 16}},    // shrunk a little, from inside cells
      {{7, 5, 20, 12}, {1, 1, 69, 39}},    // stretched
      {{0, 0, w, h}, {0, 0, 17, h}},       // shrunk one way only
      {{1, 1, 3, 3}, {0, 0, 1, 1}},        // one pixel
      {{0, 0, w, h}, {0, 0, 30, 60}},      // shrink one way, stretch the other
      {{0, 0, w + 1, h}, {0, 0, 20, 10}},  // outside the picture
      {{10, 10, 5, 12}, {0, 0, 20, 10}},   // inverted
      {{3, 3, 3, 9}, {0, 0, 20, 10}},      // empty
  };
  const float fOpacity = 0.25f;
  for (const CellDestination& d : kCellDestinations)
    for (const int nStyle : kCellStyles)
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "format " << d.nFormat << " style " << nStyle << " from ("
                     << c.rcSrc.m_nLeft << "," << c.rcSrc.m_nTop << "," << c.rcSrc.m_nRight << ","
                     << c.rcSrc.m_nBottom << ") to (" << c.rcDest.m_nLeft << "," << c.rcDest.m_nTop
                     << "," << c.rcDest.m_nRight << "," << c.rcDest.m_nBottom << ")");
        // got is initialised after expected and copies it, so any byte that differs later comes
        // from the draws.
        std::vector<uint8_t> expected = CellBackdrop(d), got = expected;
        const HRESULT hrWhole = m_whole.Draw2(expected.data(), d.nFormat, kCellDestWidth * d.nBytes,
                                              &c.rcSrc, &c.rcDest, nStyle, &fOpacity);
        const HRESULT hrCells = m_cells.Draw2(got.data(), d.nFormat, kCellDestWidth * d.nBytes,
                                              &c.rcSrc, &c.rcDest, nStyle, &fOpacity);
        // No fixed code is expected: for the bad rectangles too, the cells must return what the
        // whole picture returns.
        EXPECT_EQ(hrCells, hrWhole);
        EXPECT_TRUE(got == expected);
      }
}

TEST_F(CellPictureTest, DrawClipsBlocksAsTheWholePictureDoes) {
  const int w = m_whole.m_nWidth, h = m_whole.m_nHeight;
  // Here the last two numbers are a size, not a corner. The block at (-4, -2) of 20 x 9 has only
  // 16 x 7 pixels inside the picture.
  const struct {
    int x, y, nWidth, nHeight;
  } blocks[] = {{0, 0, w, h},     {6, 4, 20, 9},    {-4, -2, 20, 9}, {w - 11, h - 5, 20, 9},
                {w + 3, 0, 5, 5}, {0, 0, w + 1, 4}, {2, 2, 0, 3}};
  const float fOpacity = 0.6f;
  for (const CellDestination& d : kCellDestinations)
    for (const int nStyle : kCellStyles)
      for (const auto& b : blocks) {
        SCOPED_TRACE(testing::Message()
                     << "format " << d.nFormat << " style " << nStyle << " block " << b.x << ","
                     << b.y << " " << b.nWidth << "x" << b.nHeight);
        std::vector<uint8_t> expected = CellBackdrop(d), got = expected;
        // Starting 3 rows down and 5 pixels in leaves backdrop above and to the left, so a stray
        // write there shows in the comparison.
        uint8_t* pAt = expected.data() + 3 * kCellDestWidth * d.nBytes + 5 * d.nBytes;
        const HRESULT hrWhole = m_whole.Draw(pAt, d.nFormat, kCellDestWidth * d.nBytes, b.x, b.y,
                                             b.nWidth, b.nHeight, nStyle, &fOpacity);
        pAt = got.data() + 3 * kCellDestWidth * d.nBytes + 5 * d.nBytes;
        const HRESULT hrCells = m_cells.Draw(pAt, d.nFormat, kCellDestWidth * d.nBytes, b.x, b.y,
                                             b.nWidth, b.nHeight, nStyle, &fOpacity);
        EXPECT_EQ(hrCells, hrWhole);
        EXPECT_TRUE(got == expected);
      }
}

TEST(CellPicture, RefusesSizesItCannotHold) {
  CCellPicture p;
  EXPECT_FALSE(p.Create(0, 4, 2, 2, 1, 1));
  EXPECT_FALSE(p.Create(4, 4, 2, -1, 1, 1));
  // 70000 x 70000 is 4.9 billion, past the 2147483647 of a 32-bit int.
  EXPECT_FALSE(p.Create(70000, 4, 70000, 2, 1, 1));  // wider than an int
  // 300 x 300 makes 90000 blocks, while the two bytes held per cell tell only 65536 values apart.
  EXPECT_FALSE(p.Create(4, 4, 2, 2, 300, 300));      // more blocks than a block number holds
  ASSERT_TRUE(p.Create(3, 2, 2, 2, 2, 1));
  EXPECT_FALSE(p.Create(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(p.GetWidth(), 6);  // a refused size leaves the picture as it was
  // Cells and blocks outside are left alone.
  p.SetCell(1, 1, 1);
  // Columns run 0..2 and blocks 0..1, so this call and the next two each miss by one.
  p.SetCell(3, 0, 1);
  p.SetCell(0, 0, 2);
  p.SetCell(0, 0, -1);
  EXPECT_EQ(p.GetCell(1, 1), 1);
  // The refused blocks 2 and -1 leave the cell at 0, the value it has had since Create.
  EXPECT_EQ(p.GetCell(0, 0), 0);
  EXPECT_EQ(p.GetCell(3, 0), 0);
  EXPECT_EQ(p.GetCell(-1, 0), 0);
}

}  // namespace
