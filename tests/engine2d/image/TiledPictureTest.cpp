#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/image/TiledPicture.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/FileStream.h"
#include "support/ImageFixtures.h"
#include "support/ScopedGlobals.h"

using namespace fixtures;

namespace {

// Busy pixels: every block has many coefficients, and colours change sharply between blocks, so
// that a tile whose colour smoothing saw other neighbours than the whole picture's would differ.
uint32_t Noise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  const uint32_t wave = static_cast<uint32_t>((x / 7 + y / 5) % 2 ? 0x604020 : 0x2050A0);
  return (h & 0x3F3F3F) + wave;
}

struct Coding {
  const char* pszName;
  int nWidth, nHeight, nComponents, nLumaH, nLumaV;
  bool bProgressive;
};

// Sizes that are no multiple of a tile or a block group, so that the last tiles of a row and a
// column are partial and their blocks are cut at the picture's edge.
constexpr Coding kCodings[] = {
    {"4:2:0", 700, 530, 3, 2, 2, false},     {"4:2:2", 530, 300, 3, 2, 1, false},
    {"4:4:4", 300, 270, 3, 1, 1, false},     {"grey", 300, 261, 1, 1, 1, false},
    {"progressive 4:2:0", 600, 290, 3, 2, 2, true}, {"one tile", 101, 53, 3, 2, 2, false},
};

class TiledPictureTest : public LogFileTest {};

}  // namespace

// Every draw of the tiled picture writes what the same draw of the whole decoded picture writes:
// copies across tile edges, shrinks and stretches at uneven ratios, windows on the last tiles,
// and the same answers for rectangles it refuses.
TEST_F(TiledPictureTest, DrawsWhatTheWholeDecodedPictureDraws) {
  for (const Coding& k : kCodings) {
    SCOPED_TRACE(k.pszName);
    ASSERT_TRUE(WriteJpeg("p.jpg", k.nWidth, k.nHeight, k.nComponents, Noise, 90, k.nLumaH,
                          k.nLumaV, k.bProgressive));
    CMyImage whole;
    ASSERT_EQ(whole.Load("p.jpg", false), S_OK);
    const auto pTiled = CTiledPicture::Open("p.bmp");  // the JPEG standing in for a bitmap
    ASSERT_NE(pTiled, nullptr);
    const int W = k.nWidth, H = k.nHeight;
    ASSERT_EQ(pTiled->GetWidth(), W);
    ASSERT_EQ(pTiled->GetHeight(), H);
    const struct {
      CRect2i src, dst;
    } draws[] = {
        {{0, 0, W, H}, {0, 0, W, H}},                            // the whole picture 1:1
        {{W / 3, H / 4, W - 7, H - 3}, {5, 9, 5 + W - 7 - W / 3, 9 + H - 3 - H / 4}},
        {{0, 0, W, H}, {3, 2, 3 + W / 3, 2 + H / 3}},            // shrunk to a third
        {{17, 11, W - 1, H}, {0, 0, (W - 18) * 5 / 7, (H - 11) * 3 / 4}},
        {{W - 40, H - 30, W, H}, {0, 0, 93, 71}},                // the last tile stretched
        {{W / 2, H / 2, W / 2 + 1, H / 2 + 1}, {0, 0, W, H}},    // one pixel over everything
        {{W - 5, 0, W + 1, 4}, {0, 0, 6, 4}},                    // past the right edge
        {{0, 0, 10, 40}, {0, 0, 20, 20}},                        // grows one way, shrinks the other
        {{4, 4, 4, 9}, {0, 0, 3, 3}},                            // empty
    };
    for (const auto& d : draws) {
      std::string trace = d.src.ToString();  // each call reuses one buffer
      trace += std::string(" -> ") + d.dst.ToString();
      SCOPED_TRACE(trace);
      const int32_t nPitch = 3 * (W + 100) + 1;  // room for every destination rectangle
      std::vector<uint8_t> expected(static_cast<size_t>(nPitch) * (H + 100), 0xAB), got = expected;
      const HRESULT hrWhole =
          whole.Draw2(expected.data(), IMGFMT_BGR24, nPitch, &d.src, &d.dst, DRAWSTYLE_COPY, nullptr);
      EXPECT_EQ(pTiled->DrawCopy(got.data(), nPitch, d.src, d.dst), hrWhole);
      EXPECT_TRUE(got == expected);
    }
    for (const auto& pt : {CPoint2i(0, 0), CPoint2i(W - 1, H - 1), CPoint2i(W / 2, 0), CPoint2i(W, 0)})
      EXPECT_EQ(pTiled->GetPixelColor(pt.m_nX, pt.m_nY), whole.GetPixelColor(pt.m_nX, pt.m_nY));
    EXPECT_LT(pTiled->GetHeldBytes(), size_t{3} * W * H + fixtures::FileBytes("p.jpg").size() * 2);
  }
}

// Files that are no JPEG, or JPEGs cut short, give no tiled picture: the caller decodes them
// whole and reports them as it does for any picture.
TEST_F(TiledPictureTest, RefusesWhatIsNoWholeJpeg) {
  ASSERT_TRUE(WriteJpeg("p.jpg", 300, 200, 3, Noise, 90, 2, 2));
  const std::string bytes = fixtures::FileBytes("p.jpg");
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_NE(CTiledPicture::FromBytes(bytes), nullptr);
  EXPECT_EQ(CTiledPicture::FromBytes(bytes.substr(0, bytes.size() / 2)), nullptr);
  EXPECT_EQ(CTiledPicture::FromBytes(bytes.substr(0, 40)), nullptr);
  EXPECT_EQ(CTiledPicture::FromBytes("BM not a picture"), nullptr);
  EXPECT_EQ(CTiledPicture::FromBytes(""), nullptr);
  EXPECT_EQ(CTiledPicture::Open("missing.bmp"), nullptr);
  EXPECT_EQ(CTiledPicture::Open(nullptr), nullptr);
  CMyImage bmp;
  ASSERT_TRUE(bmp.Create(4, 4, 12, IMGFMT_BGR24));
  ASSERT_EQ(bmp.Save("b.bmp"), S_OK);
  EXPECT_EQ(CTiledPicture::Open("b.bmp"), nullptr);  // a bitmap that is there is no JPEG
}
