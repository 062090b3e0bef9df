#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "support/ImageFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using fixtures::Le32;

namespace {

class ImageSetTest : public LogFileTest {
 protected:
  bool ReadIsd(CImageShrinkData& data, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return data.Read(fs); });
  }
};

CMyImage* NewImage(int fmt, int w, int h) {
  CMyImage* img = new CMyImage;
  EXPECT_TRUE(img->Create(h, w, w * CMyImage::GetBytesPerPixel(fmt), fmt));
  return img;
}

std::string Rect(int l, int t, int r, int b) { return Le32({1, l, t, r, b}); }

std::vector<int> Sides(const CRect2i& rc) {
  return {rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom};
}
using V = std::vector<int>;

// One cell with A = (0, 0, 100, 100) and the content rectangle B given; C is B's size at (5, 6).
void OneCell(CImageShrinkData& data, const CRect2i& b) {
  data.Allocate(1, 1);
  data.m_aaCellRects[0][0].Set(0, 0, 100, 100);
  data.m_aaContentRects[0][0] = b;
  data.m_aaPackedRects[0][0].Set(5, 6, 5 + b.m_nRight - b.m_nLeft, 6 + b.m_nBottom - b.m_nTop);
}

}  // namespace

TEST_F(ImageSetTest, TransparencyRules) {
  // Keyed set over a 24-bit picture whose corner pixel is magenta.
  const uint32_t magenta = MakeColorValue(255, 0, 255);
  CMyImage* pic = NewImage(IMGFMT_BGR24, 3, 2);
  for (int x : {0, 2}) pic->SetPixel(x, 0, magenta);
  pic->SetPixel(1, 1, magenta);
  pic->SetPixel(1, 0, MakeColorValue(255, 0, 254));
  CDDImageSet keyed(7, 1, 1, 3, 2, true, false, pic, nullptr);
  EXPECT_EQ(keyed.m_dwFlags, IMGSET_COLORKEY);
  EXPECT_TRUE(pic->m_bUsesColorKey);
  EXPECT_EQ(pic->m_dwColorKey, pic->GetPixel(0, 0));
  std::string transparent;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) transparent += keyed.PtIsTransparent(x, y) ? 'T' : '.';
  EXPECT_EQ(transparent, "T.T.T.");

  // The colour-key draw skips exactly those pixels.
  std::vector<uint8_t> dest(3 * 2 * 3, 0x11);
  ASSERT_EQ(pic->Draw(dest.data(), IMGFMT_BGR24, 9, 0, 0, 3, 2, DRAWSTYLE_COLORKEY, nullptr), S_OK);
  std::string drawn;
  for (int i = 0; i < 6; ++i) drawn += dest[static_cast<size_t>(3 * i)] == 0x11 ? 'T' : '.';
  EXPECT_EQ(drawn, transparent);

  // Alpha sets: alpha 20 is transparent, 21 is not; the same for palette pixels with alpha.
  CMyImage* rgba = NewImage(IMGFMT_BGRA32, 2, 1);
  rgba->SetPixel(0, 0, 0x14FFFFFF);
  rgba->SetPixel(1, 0, 0x15000000);
  CDDImageSet alpha(1, 1, 1, 2, 1, false, true, rgba, nullptr);
  EXPECT_TRUE(alpha.PtIsTransparent(0, 0));
  EXPECT_FALSE(alpha.PtIsTransparent(1, 0));
  CMyImage* pa = NewImage(IMGFMT_PAL8A8, 2, 1);
  pa->m_pPixels[0] = 200;
  pa->m_pPixels[1] = 20;
  pa->m_pPixels[2] = 0;
  pa->m_pPixels[3] = 21;
  CDDImageSet palAlpha(2, 1, 1, 2, 1, false, true, pa, nullptr);
  EXPECT_TRUE(palAlpha.PtIsTransparent(0, 0));
  EXPECT_FALSE(palAlpha.PtIsTransparent(1, 0)) << "the alpha byte decides, not the index";

  // Neither flag: never transparent, even on a key-coloured pixel of a keyed picture.
  CMyImage* plain = NewImage(IMGFMT_BGRA32, 1, 1);
  plain->m_bUsesColorKey = true;
  CDDImageSet none(3, 1, 1, 1, 1, false, false, plain, nullptr);
  EXPECT_EQ(none.m_dwFlags, 0u);
  EXPECT_FALSE(none.PtIsTransparent(0, 0));
}

TEST_F(ImageSetTest, KeyAndAlphaTogetherGiveAlphaOnly) {
  g_nLogThreshold = 75;
  CMyImage* pic = NewImage(IMGFMT_BGRA32, 2, 2);
  CDDImageSet set(9, 1, 1, 2, 2, true, true, pic, nullptr);
  EXPECT_EQ(set.m_dwFlags, IMGSET_ALPHA);
  EXPECT_FALSE(pic->m_bUsesColorKey);
  EXPECT_NE(Log().find("Error in CDDImageSet::Init:  can't turn on both transparency AND alpha, "
                       "only on or the other.\n"),
            std::string::npos);
}

TEST_F(ImageSetTest, CellRectangles) {
  CDDImageSet set(1, 2, 3, 40, 30, false, false, NewImage(IMGFMT_BGR24, 120, 60), nullptr);
  CRect2i rc;
  ASSERT_EQ(set.GetSrcRect(1, 2, &rc), S_OK);
  EXPECT_EQ(Sides(rc), V({80, 30, 120, 60}));

  g_nLogThreshold = 99;
  rc.Set(1, 2, 3, 4);
  EXPECT_EQ(set.GetSrcRect(2, 0, &rc), E_FAIL);
  EXPECT_EQ(set.GetSrcRect(0, 3, &rc), E_FAIL);
  EXPECT_EQ(set.GetSrcRect(-1, 0, &rc), E_FAIL);
  EXPECT_EQ(Sides(rc), V({1, 2, 3, 4})) << "out unchanged";
  EXPECT_NE(Log().find("Failed getting src rect for row:\ntotalr:2\ntotalc:3\nr:2\nc:0\n"),
            std::string::npos);
}

TEST_F(ImageSetTest, ListFindsRemovesAndOwns) {
  CDDImageSetList list;
  for (int id : {4, 5, 4})
    list.m_lstSets.push_back(
        new CDDImageSet(id, 1, 1, 1, 1, false, false, NewImage(IMGFMT_BGR24, 1, 1), nullptr));
  CDDImageSet* first4 = list.m_lstSets.front();
  EXPECT_EQ(list.FindByID(4), first4);
  EXPECT_EQ(list.FindByID(6), nullptr);
  list.RemoveByID(4, false);  // the first one, handed to a new owner
  EXPECT_EQ(list.m_lstSets.size(), 2u);
  EXPECT_NE(list.FindByID(4), first4);
  EXPECT_NE(list.FindByID(4), nullptr);
  EXPECT_EQ(first4->m_nID, 4) << "alive";
  delete first4;
  list.RemoveByID(5, true);
  list.RemoveByID(42, true);
  EXPECT_EQ(list.m_lstSets.size(), 1u);
  // The list deletes what is left (the sanitizer build would report a leak or a double free).
}

TEST_F(ImageSetTest, ShrinkDataRecords) {
  // Two cells in one row, each A, B, C.
  const std::string cells = Rect(0, 0, 50, 40) + Rect(10, 5, 40, 35) + Rect(0, 0, 30, 30) +
                            Rect(50, 0, 100, 40) + Rect(60, 0, 100, 40) + Rect(30, 0, 70, 40);
  const std::string good = Le32({1, 1, 2}) + cells;
  CImageShrinkData data;
  ASSERT_TRUE(ReadIsd(data, good));
  EXPECT_EQ(data.m_nRows, 1u);
  EXPECT_EQ(data.m_nCols, 2u);
  EXPECT_EQ(Sides(data.m_aaCellRects[0][1]), V({50, 0, 100, 40}));
  EXPECT_EQ(Sides(data.m_aaContentRects[0][0]), V({10, 5, 40, 35}));
  EXPECT_EQ(Sides(data.m_aaPackedRects[0][1]), V({30, 0, 70, 40}));

  CRect2i out;
  int x = 100, y = 200;
  ASSERT_TRUE(data.GetTrimmedCell(out, x, y, 0, 0));
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 205);
  EXPECT_EQ(Sides(out), V({0, 0, 30, 30}));
  EXPECT_FALSE(data.GetTrimmedCell(out, x, y, 0, 2));
  EXPECT_FALSE(data.GetTrimmedCell(out, x, y, 1, 0));
  EXPECT_EQ(x, 110);

  // Refused records leave the data as it was; only a wrong version goes unlogged.
  g_nLogThreshold = 99;
  const std::pair<std::string, bool> bad[] = {
      {Le32({2, 1, 2}) + cells, false},
      {good.substr(0, good.size() - 1), true},
      {good.substr(0, 10), true},
      {Le32({1, 0x10000, 0x10000}) + cells, true},
      {Le32({1, 1, 2}) + Le32({3, 0, 0, 1, 1}) + cells.substr(20), true},
      // No cells, yet a table of 2^32 - 1 rows (or a prototype row of as many columns).
      {Le32({1, 0xffffffff, 0}) + cells, true},
      {Le32({1, 0, 0xffffffff}) + cells, true},
      // A coordinate whose differences would leave 32 bits.
      {Le32({1, 1, 2}) + Le32({1, -0x7fffffff, 0, 0x7fffffff, 1}) + cells.substr(20), true},
  };
  for (const auto& [bytes, logged] : bad) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(ReadIsd(data, bytes));
    EXPECT_EQ(data.m_nCols, 2u);
    EXPECT_EQ(Sides(data.m_aaCellRects[0][1]), V({50, 0, 100, 40}));
    EXPECT_EQ(Log().find("shrink data is damaged") != std::string::npos, logged);
    std::remove("result.txt");
  }
  CImageShrinkData empty;
  EXPECT_TRUE(ReadIsd(empty, Le32({1, 0, 5})));
  EXPECT_EQ(empty.m_nRows, 0u);
}

TEST_F(ImageSetTest, RenderDataFractions) {
  CImageShrinkData data;
  OneCell(data, CRect2i(10, 20, 90, 100));
  data.BuildRenderData();
  ASSERT_NE(data.m_pRenderData, nullptr);
  const CImageShrinkData::CRenderData& rd = *data.m_pRenderData;
  EXPECT_EQ(rd.m_aaLeft[0][0], 409);
  EXPECT_EQ(rd.m_aaRight[0][0], 409);
  EXPECT_EQ(rd.m_aaTop[0][0], 819);
  EXPECT_EQ(rd.m_aaBottom[0][0], 0);

  // A cell rectangle without width or height has no margins instead of dividing by zero.
  data.m_aaCellRects[0][0].Set(10, 10, 10, 40);
  data.BuildRenderData();
  EXPECT_EQ(data.m_pRenderData->m_aaLeft[0][0], 0);
  EXPECT_EQ(data.m_pRenderData->m_aaTop[0][0], static_cast<int32_t>((10 << 12) / 30));
}

TEST_F(ImageSetTest, TrimmedCellsUnscaledScaledMirroredAndClipped) {
  CImageShrinkData data;
  const CRect2i cell(0, 0, 100, 100), noClip;
  auto map = [&](const CRect2i& dest, const CRect2i& clip, bool mirrored, CRect2i* src = nullptr) {
    CRect2i s = cell, d = dest;
    EXPECT_TRUE(data.GetTrimmedCellScaled(s, d, clip, mirrored, 0, 0));
    if (src) *src = s;
    return Sides(d);
  };
  OneCell(data, CRect2i(10, 20, 90, 100));
  CRect2i src;
  EXPECT_EQ(map(CRect2i(200, 200, 300, 300), noClip, false, &src), V({210, 220, 290, 300}));
  EXPECT_EQ(Sides(src), V({5, 6, 85, 86})) << "the packed content C";
  EXPECT_EQ(map(CRect2i(200, 200, 300, 300), noClip, true), V({210, 220, 290, 300}))
      << "equal margins mirror onto themselves";
  // Half size: margins scaled by the fractions 409 and 819.
  EXPECT_EQ(map(CRect2i(200, 200, 250, 250), noClip, false), V({204, 209, 246, 250}));

  // A clip of the cell's top-left quarter, unscaled: the packed source and the destination are
  // cut alike.
  const CRect2i quarter(0, 0, 50, 50);
  EXPECT_EQ(map(CRect2i(200, 200, 300, 300), quarter, false, &src), V({210, 220, 250, 250}));
  EXPECT_EQ(Sides(src), V({5, 6, 45, 36}));
  // The same clip at half size: the clip scaled into destination coordinates (200, 200, 225, 225).
  EXPECT_EQ(map(CRect2i(200, 200, 250, 250), quarter, false), V({204, 209, 225, 225}));

  OneCell(data, CRect2i(10, 20, 95, 100));
  EXPECT_EQ(map(CRect2i(200, 200, 300, 300), noClip, false), V({210, 220, 295, 300}));
  EXPECT_EQ(map(CRect2i(200, 200, 300, 300), noClip, true), V({205, 220, 290, 300}));
  EXPECT_EQ(map(CRect2i(200, 200, 250, 250), noClip, true), V({202, 209, 246, 250}));

  // A cell of zero size scales its clip to nothing instead of dividing by zero.
  data.Allocate(1, 1);
  EXPECT_EQ(map(CRect2i(200, 200, 250, 250), quarter, false), V({200, 200, 200, 200}));
  CRect2i s = cell, d(0, 0, 10, 10);
  EXPECT_FALSE(data.GetTrimmedCellScaled(s, d, noClip, false, 1, 0));
  EXPECT_EQ(Sides(d), V({0, 0, 10, 10}));
}
