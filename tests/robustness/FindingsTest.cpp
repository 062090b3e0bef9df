// Files that once crashed a reader or led to undefined arithmetic later, each kept as a fixture
// with what must happen to it now.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/RenderObj.h"
#include "engine3d/Mesh.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "robustness/Damage.h"
#include "robustness/Fixtures.h"
#include "support/ByteBuilder.h"
#include "support/ImageFixtures.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class FindingsTest : public WorkDirTest {
 protected:
  void SetUp() override { robustness::ArmAllocationGuard(); }
  void TearDown() override {
    robustness::DisarmAllocationGuard();
    EXPECT_LE(robustness::LargestAllocation(), size_t{1} << 20)
        << "no reader here needs a megabyte";
  }
};

// 372 bytes: six cells' worth of rectangles under counts of 2^32 - 1 rows and 0 columns, whose
// product is 0 and so once passed the size check straight into a table of 2^32 - 1 rows.
TEST_F(FindingsTest, ShrinkDataWithOneCountZeroAndTheOtherHuge) {
  const std::string cells = robustness::ShrinkDataBytes(2, 3).substr(12);
  for (const auto& [rows, cols] : {std::pair{0xFFFFFFFFu, 0u}, std::pair{0u, 0xFFFFFFFFu}}) {
    const std::string bytes = ByteBuilder().I32(1).U32(rows).U32(cols).Bytes(cells).Str();
    ASSERT_EQ(bytes.size(), 372u);
    CImageShrinkData data;
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return data.Read(fs); }));
    EXPECT_EQ(data.m_nRows, 0u);
    EXPECT_EQ(data.m_nCols, 0u);
    EXPECT_TRUE(data.m_aaCellRects.empty());
  }
}

// A bitmap whose row length times row count passes 64 bits (the fuzzer's find): refused as too
// large, without the product being formed.
TEST_F(FindingsTest, BitmapSizesWhoseProductOverflows) {
  fixtures::Bmp bmp;
  bmp.width = 1207959554;  // 32 bits a pixel: rows of 4831838216 bytes
  bmp.height = 2038004224;
  bmp.bits = 32;
  bmp.rows = std::string(64, '\0');
  m_dir.WriteAll("huge.bmp", bmp.File());
  CMyImage img;
  EXPECT_EQ(img.Load("huge.bmp", false), E_FAIL);
  EXPECT_EQ(img.m_pPixels, nullptr);
}

// A ".mif" record of 43 bytes: a 5 x 3 picture with a pitch of 256 MiB and the pixel count that
// goes with it once asked for 768 MB. A pitch may reach a row rounded up to 4 bytes (a bitmap's
// rows, the most any picture is given) and no further; and, as for a bitmap, a record that ends
// early must hold about half of its pixel bytes before their buffer is made.
TEST_F(FindingsTest, MifPitchOrPixelCountFarPastTheRecord) {
  auto record = [](int32_t width, int32_t height, int32_t pitch, size_t held) {
    return ByteBuilder()
        .I32(1)
        .U8(0)
        .I32(width)
        .I32(height)
        .I32(IMGFMT_BGR24)
        .U32(0)
        .I32(pitch)
        .U8(0)
        .I32(0)
        .I32(pitch * height)
        .Bytes(std::string(held, '\x5'))
        .Str();
  };
  const std::string found = record(5, 3, 1 << 28, 9);
  ASSERT_EQ(found.size(), 43u);
  const struct {
    std::string bytes;
    bool read;
  } cases[] = {
      {found, false},
      {record(5, 3, 16, 48), true},                 // rows of 15 bytes rounded up to 16
      {record(5, 3, 15, 45), true},                 // the rows alone
      {record(5, 3, 20, 60), false},                // 4 bytes more than the rounding gives
      {record(5, 3, 16, 10), true},                 // ends early: the rest is zero
      {record(100000000, 1, 300000000, 9), false},  // 300 MB from a record of 9 pixel bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    m_dir.WriteAll("pic.mif", c.bytes);
    CMyImage img;
    EXPECT_EQ(img.Load("pic.mif", false), c.read ? S_OK : E_FAIL);
    EXPECT_EQ(img.m_pPixels != nullptr, c.read);
  }
}

// An OBJ face index of the smallest int has no 0-based index (the fuzzer's find): the file is
// refused like one with any other index outside the positions.
TEST_F(FindingsTest, ObjFaceIndexOfTheSmallestInt) {
  m_dir.WriteAll("min.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -2147483648\n");
  CMesh mesh;
  mesh.SetFrameCount(1);
  EXPECT_FALSE(mesh.LoadFrame("min.obj", 0, 0));
  EXPECT_EQ(mesh.m_nFaceCount, 0);
}

// Rectangles at the ends of the int range: the differences the renderer takes of them overflowed.
TEST_F(FindingsTest, ShrinkDataRectanglesFarOutAreRefused) {
  const std::string bytes = ByteBuilder()
                                .I32(1)
                                .U32(1)
                                .U32(1)
                                .Rect(INT_MIN, 0, INT_MAX, 10)
                                .Rect(0, 0, 1, 1)
                                .Rect(0, 0, 1, 1)
                                .Str();
  CImageShrinkData data;
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return data.Read(fs); }));
  EXPECT_EQ(data.m_nRows, 0u);
}

// A cell size a file could give: the cell rectangle past 32 bits is refused, not wrapped.
TEST_F(FindingsTest, ImageSetCellPastTheIntRangeIsNoRectangle) {
  CDDImageSet set(1, 4, 4, INT_MAX, 1 << 30, false, false, nullptr, nullptr);
  CRect2i rc(7, 7, 7, 7);
  EXPECT_EQ(set.GetSrcRect(0, 0, &rc), S_OK);
  EXPECT_EQ(rc.m_nRight, INT_MAX);
  EXPECT_EQ(set.GetSrcRect(1, 3, &rc), E_FAIL);
  EXPECT_EQ(rc.m_nRight, INT_MAX) << "unchanged";
}

TEST_F(FindingsTest, RenderObjectRectangleStopsAtTheIntRange) {
  CRenderObj obj;
  obj.m_nX = INT_MAX - 10;
  obj.m_nY = INT_MIN + 5;
  obj.m_nWidth = 100;
  obj.m_nHeight = -100;
  CRect2i rc;
  obj.GetRect(rc);
  EXPECT_EQ(rc.m_nRight, INT_MAX);
  EXPECT_EQ(rc.m_nBottom, INT_MIN);
}

// Cells of 2^31 - 1 map units: the map would reach past 32 bits, so the record is refused; a
// cell far outside a sound map has its centre at the edge of the int range.
TEST_F(FindingsTest, PathMapCellsTooLargeForTheMap) {
  std::string bytes = robustness::PathMapBytes(5);
  // The cell size record follows version, user value and the two flag bytes.
  bytes.replace(14, 4, Ints({INT_MAX}));
  CPathMapInformation map;
  EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return map.Read(fs); }));
  EXPECT_FALSE(map.HasGrid());

  CPathMapInformation good;
  ASSERT_TRUE(ReadFromBytes(m_dir, robustness::PathMapBytes(5),
                            [&](CFileStream& fs) { return good.Read(fs); }));
  EXPECT_EQ(good.CellCentre(CPoint2i(2, 1)), CPoint2i(25, 7));
  EXPECT_EQ(good.CellCentre(CPoint2i(INT_MAX, INT_MIN)), CPoint2i(INT_MAX, INT_MIN));
}

// Points read from a file, far apart: the summed length stops at the int range.
TEST_F(FindingsTest, PathLengthOfFarPointsDoesNotOverflow) {
  CPt2iList list;
  ASSERT_TRUE(ReadFromBytes(m_dir, robustness::Pt2iListBytes(),
                            [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetPathLength(), INT_MAX);
  CPt2iList near;
  near.AddTail(CPoint2i(0, 0));
  near.AddTail(CPoint2i(3, 4));
  near.AddTail(CPoint2i(3, 14));
  EXPECT_EQ(near.GetPathLength(), 15);
}

// A map without strict bounds whose goal cell is walled in: the search ends when the grid's
// reachable cells are spent, not when the node budget is.
TEST_F(FindingsTest, UnreachableGoalOnALooseMapCostsTheGridOnly) {
  ByteBuilder b;
  b.I32(1).I32(0).U8(1).U8(0).Size(10, 10).Size(16, 12).Rect(0, 0, 15, 11);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 12; ++y) b.U8(x == 12 && y != 6 ? PATHMAP_CODE_BLOCKED_A : 2);
  b.I32(2).U8(0);
  CPathMapInformation map;
  ASSERT_TRUE(ReadFromBytes(m_dir, b.Str(), [&](CFileStream& fs) { return map.Read(fs); }));
  // Wall off the gap, so the right side cannot be reached.
  map.SetCellCode(CPoint2i(12, 6), PATHMAP_CODE_BLOCKED_B);
  CPathFinder finder(1 << 24);
  CPt2iList route;
  int used = 0;
  EXPECT_FALSE(
      finder.FindPath(CPoint2i(25, 55), CPoint2i(145, 55), false, &route, &map, 1 << 24, &used));
  EXPECT_EQ(used, 12 * 12 + 1) << "the 12 x 12 cells left of the wall, then the empty list";
  EXPECT_TRUE(route.IsEmpty());
}

}  // namespace
