// The bytes every Draw member writes, pinned by checksums taken from the plain per-pixel loops
// before the fast loops replaced them: the fast loops must not change a single byte. The fixture
// has the shapes the fast loops treat apart (runs of key pixels and of alpha 0 and 255, rows
// whose width is no multiple of the pixels handled at once, clipped and mirrored blocks).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace {

constexpr int kOutFormats[] = {IMGFMT_PAL8,   IMGFMT_PAL8A8, IMGFMT_RGB565,
                               IMGFMT_RGB555, IMGFMT_BGR24,  IMGFMT_BGRA32};
constexpr int kOutStyles[] = {0, 1, 4, 5, 6, 7, 8, 9};

struct Lcg {
  uint32_t s;
  uint32_t Next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
};

uint64_t Fnv(uint64_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

constexpr int kW = 71, kH = 13;

// Runs of 1..12 pixels; a run is key pixels, or pixels of alpha 0, 255 or anything.
void FillSource(CMyImage& img, uint32_t* palette, Lcg& rng) {
  const int bytes = CMyImage::GetBytesPerPixel(img.m_nFormat);
  for (int i = 0; i < 256; ++i) palette[i] = MakeColorValue(i * 3, 255 - i, (i * 7) & 0xFF);
  img.m_pPalette = palette;
  img.m_dwColorKey = 0x203040;
  img.m_bUsesColorKey = true;
  int runLeft = 0, kind = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (runLeft-- <= 0) {
        runLeft = static_cast<int>(rng.Next() % 12);
        kind = static_cast<int>(rng.Next() % 4);
      }
      uint8_t* p = img.m_pPixels + y * img.m_nPitch + x * bytes;
      for (int b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(rng.Next());
      if (kind == 0) {  // the key
        for (int b = 0; b < bytes && b < 3; ++b)
          p[b] = static_cast<uint8_t>(img.m_dwColorKey >> (8 * b));
      }
      const uint8_t alpha = kind == 1 ? 0 : kind == 2 ? 255 : p[bytes - 1];
      if (img.m_nFormat == IMGFMT_PAL8A8 || img.m_nFormat == IMGFMT_BGRA32) p[bytes - 1] = alpha;
    }
  }
}

// Checksum of everything Draw writes for one style and source format, into every destination
// format: a whole block, a block clipped on every side, and a one-pixel-wide one.
// With bKeepRuns the image keeps its runs first (Draw then takes them instead of the pixels).
uint64_t DrawChecksum(int style, int srcFmt, bool bKeepRuns = false) {
  Lcg rng{static_cast<uint32_t>(style * 131 + srcFmt)};
  CMyImage img;
  uint32_t palette[256];
  EXPECT_TRUE(img.Create(kH, kW, kW * CMyImage::GetBytesPerPixel(srcFmt) + 5, srcFmt));
  FillSource(img, palette, rng);
  if (bKeepRuns) {
    img.KeepRuns(1);  // the fixture's runs are short: kept all the same
    EXPECT_EQ(img.HasRuns(), srcFmt == IMGFMT_BGR24 || srcFmt == IMGFMT_BGRA32);
  }
  const float opacity = 0.6f;
  uint64_t h = 1469598103934665603ull;
  struct Block {
    int x, y, w, h;
  };
  const Block blocks[] = {{0, 0, kW, kH}, {-3, 2, kW - 1, kH - 1}, {5, -1, 1, 4}, {40, 3, 31, 9}};
  for (int dstFmt : kOutFormats) {
    const int db = CMyImage::GetBytesPerPixel(dstFmt);
    for (const Block& b : blocks) {
      const int pitch = kW * db + 3;
      std::vector<uint8_t> dest(static_cast<size_t>(pitch) * kH);
      for (uint8_t& v : dest) v = static_cast<uint8_t>(rng.Next());
      const HRESULT hr = img.Draw(dest.data(), dstFmt, pitch, b.x, b.y, b.w, b.h, style, &opacity);
      h = Fnv(h, reinterpret_cast<const uint8_t*>(&hr), sizeof hr);
      h = Fnv(h, dest.data(), dest.size());
    }
  }
  img.m_pPalette = nullptr;
  return h;
}

struct Pinned {
  int style, src;
  uint64_t sum;
};
const Pinned kPinned[] = {
#include "ImageDrawOutputSums.inc"
};

}  // namespace

TEST(ImageDrawOutputTest, EveryMemberWritesThePinnedBytes) {
  bool all = true;
  for (int style : kOutStyles)
    for (int src : kOutFormats) {
      const uint64_t sum = DrawChecksum(style, src);
      bool found = false;
      for (const Pinned& p : kPinned) {
        if (p.style != style || p.src != src) continue;
        found = true;
        EXPECT_EQ(sum, p.sum) << "style " << style << " source " << src;
      }
      if (!found) {
        all = false;
        std::printf("{%d, %d, 0x%016llxull},\n", style, src, static_cast<unsigned long long>(sum));
      }
    }
  EXPECT_TRUE(all) << "members without a pinned checksum (printed above)";
}

// Images keep runs only where they are long enough to pay.
TEST(ImageDrawOutputTest, ShortRunsAreNotKept) {
  CMyImage img;
  ASSERT_TRUE(img.Create(2, 32, 32 * 4, IMGFMT_BGRA32));
  for (int x = 0; x < 32; ++x) img.m_pPixels[4 * x + 3] = x % 8 < 4 ? 0 : 255;  // runs of 4
  img.KeepRuns();
  EXPECT_FALSE(img.HasRuns()) << "runs of 4 on average";
  img.KeepRuns(4);
  EXPECT_TRUE(img.HasRuns());
  for (int x = 0; x < 32; ++x) img.m_pPixels[4 * x + 3] = x < 16 ? 0 : 255;
  img.DropRuns();
  img.KeepRuns();
  EXPECT_TRUE(img.HasRuns()) << "runs of 16 and 32";
}

// Kept runs are a shortcut only: every member writes the pinned bytes with them too, with and
// without the processor's wide registers (same-format copies of blocks apart, keyed spans and
// blend plans take them where it has them).
TEST(ImageDrawOutputTest, KeptRunsWriteThePinnedBytes) {
  for (bool wide : {true, false}) {
    SetImageWideMoves(wide);
    for (const Pinned& p : kPinned)
      for (bool keep : {false, true})
        EXPECT_EQ(DrawChecksum(p.style, p.src, keep), p.sum)
            << "style " << p.style << " source " << p.src << " kept " << keep << " wide " << wide;
  }
  SetImageWideMoves(true);
}

// Runs that no longer describe the pixels or the key are never drawn from: a draw after each
// change matches the same draw of an image that never kept runs.
TEST(ImageDrawOutputTest, KeptRunsFollowChangesOfPixelsAndKey) {
  struct Change {
    const char* name;
    int format, style;
    void (*apply)(CMyImage&);
  };
  const Change changes[] = {
      {"SetPixel", IMGFMT_BGR24, DRAWSTYLE_COLORKEY, [](CMyImage& i) { (void)i.SetPixel(3, 2, 0x403020); }},
      {"key", IMGFMT_BGR24, DRAWSTYLE_COLORKEY, [](CMyImage& i) { i.m_dwColorKey = i.GetPixel(7, 1); }},
      {"ReplaceColor", IMGFMT_BGR24, DRAWSTYLE_COLORKEY_MIRRORED,
       [](CMyImage& i) { i.ReplaceColor(0x403020, 0x010203); }},
      {"FlipRows", IMGFMT_BGRA32, DRAWSTYLE_ALPHA, [](CMyImage& i) { (void)i.FlipRows(); }},
      {"Blend", IMGFMT_BGRA32, DRAWSTYLE_ALPHA, [](CMyImage& i) { (void)i.Blend(0xFF, 0.5f, CRect2i(0, 0, 9, 9)); }},
      {"SetPixel alpha", IMGFMT_BGRA32, DRAWSTYLE_ALPHA_MIRRORED,
       [](CMyImage& i) { (void)i.SetPixel(5, 5, 0x80112233); }},
      {"written, DropRuns", IMGFMT_BGRA32, DRAWSTYLE_ALPHA, [](CMyImage& i) {
         for (int x = 0; x < 20; ++x) i.m_pPixels[4 * x + 3] = static_cast<uint8_t>(x * 13);
         i.DropRuns();
       }},
      {"new pixels", IMGFMT_BGR24, DRAWSTYLE_COLORKEY, [](CMyImage& i) {
         ASSERT_TRUE(i.Create(kH, kW, kW * 3, IMGFMT_BGR24));
         i.m_dwColorKey = 0;
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    uint32_t palette[256];
    auto draw = [&](bool keep) {
      Lcg rng{77};
      CMyImage img;
      EXPECT_TRUE(img.Create(kH, kW, kW * CMyImage::GetBytesPerPixel(c.format), c.format));
      FillSource(img, palette, rng);
      img.m_dwColorKey = 0x403020;
      for (int x = 0; x < kW; x += 3) (void)img.SetPixel(x, 2, 0x403020);
      if (keep) {
        img.KeepRuns(1);
        EXPECT_TRUE(img.HasRuns());
      }
      c.apply(img);
      std::vector<uint8_t> dest(static_cast<size_t>(kW) * 4 * kH, 0x55);
      EXPECT_EQ(img.Draw(dest.data(), c.format, kW * 4, 0, 0, kW, kH, c.style, nullptr), S_OK);
      img.m_pPalette = nullptr;
      return dest;
    };
    EXPECT_EQ(draw(true), draw(false));
  }
}

// Translucent 24-bit pixels without a key, over rows of every length around the sixteen pixels
// handled at once: each byte is (s x a + d x (255 - a)) >> 8 with a = opacity x 255.
TEST(ImageDrawOutputTest, TranslucentRowsWithoutKeyFollowTheFormula) {
  Lcg rng{5};
  const float opacity = 0.37f;
  const uint32_t a = OpacityToAlpha(opacity);
  for (int w : {1, 5, 15, 16, 17, 33, 50}) {
    for (int style : {DRAWSTYLE_TRANSLUCENT, DRAWSTYLE_TRANSLUCENT_MIRRORED}) {
      CMyImage img;
      ASSERT_TRUE(img.Create(3, w, w * 3, IMGFMT_BGR24));
      for (int i = 0; i < w * 9; ++i) img.m_pPixels[i] = static_cast<uint8_t>(rng.Next());
      std::vector<uint8_t> dest(static_cast<size_t>(w) * 9);
      for (uint8_t& v : dest) v = static_cast<uint8_t>(rng.Next());
      std::vector<uint8_t> expected = dest;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x)
          for (int c = 0; c < 3; ++c) {
            const int sx = style == DRAWSTYLE_TRANSLUCENT ? x : w - 1 - x;
            uint8_t& d = expected[static_cast<size_t>(y * w + x) * 3 + c];
            d = static_cast<uint8_t>((img.m_pPixels[(y * w + sx) * 3 + c] * a + d * (255 - a)) >> 8);
          }
      ASSERT_EQ(img.Draw(dest.data(), IMGFMT_BGR24, w * 3, 0, 0, w, 3, style, &opacity), S_OK);
      EXPECT_EQ(dest, expected) << "width " << w << " style " << style;
    }
  }
}

// The tables an image keeps whatever its runs (key masks of 24-bit images, 24-bit colours and
// alphas of 32-bit ones) give the bytes the pixel loops give, for rows of every length around
// the eight and sixteen bytes taken at once, blocks starting inside a row, short runs (tables
// only) and long ones (runs and tables); and a change of pixels after a draw is drawn as such.
TEST(ImageDrawOutputTest, KeptTablesGiveTheBytesOfThePixelLoops) {
  struct Case {
    int format, style;
  };
  const Case cases[] = {{IMGFMT_BGR24, DRAWSTYLE_COLORKEY},
                        {IMGFMT_BGRA32, DRAWSTYLE_ALPHA},
                        {IMGFMT_BGRA32, DRAWSTYLE_TRANSLUCENT}};
  const float opacity = 0.43f;
  for (const Case& c : cases) {
    for (int nMinMeanRun : {1, 1000}) {
      SCOPED_TRACE(testing::Message() << "format " << c.format << " style " << c.style
                                      << " min run " << nMinMeanRun);
      auto make = [&](CMyImage& img, uint32_t* palette, bool keep) {
        Lcg rng{static_cast<uint32_t>(c.format + c.style)};
        EXPECT_TRUE(img.Create(kH, kW, kW * CMyImage::GetBytesPerPixel(c.format) + 1, c.format));
        FillSource(img, palette, rng);
        if (keep) img.KeepRuns(nMinMeanRun);
        EXPECT_EQ(img.HasRuns(), keep && nMinMeanRun == 1);
      };
      uint32_t palette[256];
      CMyImage kept, plain;
      make(kept, palette, true);
      make(plain, palette, false);
      for (int x0 : {0, 3, 10})
        for (int w = 1; w + x0 <= kW && w <= 40; ++w) {
          Lcg rng{static_cast<uint32_t>(w * 7 + x0)};
          std::vector<uint8_t> a(static_cast<size_t>(kW) * 3 * kH + 5);
          for (uint8_t& v : a) v = static_cast<uint8_t>(rng.Next());
          std::vector<uint8_t> b = a;
          ASSERT_EQ(kept.Draw(a.data() + 2, IMGFMT_BGR24, kW * 3, x0, 1, w, kH - 2, c.style, &opacity), S_OK);
          ASSERT_EQ(plain.Draw(b.data() + 2, IMGFMT_BGR24, kW * 3, x0, 1, w, kH - 2, c.style, &opacity), S_OK);
          ASSERT_EQ(a, b) << "x0 " << x0 << " width " << w;
        }
      // Pixels changed after the tables were made.
      for (CMyImage* img : {&kept, &plain}) {
        (void)img->SetPixel(4, 3, 0x80102030);
        (void)img->SetPixel(5, 3, 0x203040);
      }
      std::vector<uint8_t> a(static_cast<size_t>(kW) * 3 * kH, 0x66), b = a;
      ASSERT_EQ(kept.Draw(a.data(), IMGFMT_BGR24, kW * 3, 0, 0, kW, kH, c.style, &opacity), S_OK);
      ASSERT_EQ(plain.Draw(b.data(), IMGFMT_BGR24, kW * 3, 0, 0, kW, kH, c.style, &opacity), S_OK);
      EXPECT_EQ(a, b);
      kept.m_pPalette = plain.m_pPalette = nullptr;
    }
  }
}

// Long runs, as sprites have them: drawn runs of keyed 24-bit images and opaque and clear runs
// of 32-bit images of every length from 1 to 130 pixels, so that the bytes moved per run pass
// every size the loops take at once (16, 32, 64 bytes and more). Whole-row blocks, drawn from
// the kept runs, give the bytes of the same draw of an image that keeps none, from the top row
// and from one below it; so does a block that leaves out the first columns.
TEST(ImageDrawOutputTest, LongKeptRunsGiveTheBytesOfThePixelLoops) {
  struct Case {
    int format, style, dest;
  };
  const Case cases[] = {{IMGFMT_BGR24, DRAWSTYLE_COLORKEY, IMGFMT_BGR24},
                        {IMGFMT_BGRA32, DRAWSTYLE_ALPHA, IMGFMT_RGB565},
                        {IMGFMT_BGRA32, DRAWSTYLE_ALPHA, IMGFMT_RGB555},
                        {IMGFMT_BGRA32, DRAWSTYLE_ALPHA, IMGFMT_BGRA32}};
  constexpr int kLongW = 611, kLongH = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " dest " << c.dest);
    auto make = [&](CMyImage& img, bool keep) {
      Lcg rng{static_cast<uint32_t>(c.format * 3 + c.dest)};
      const int bytes = CMyImage::GetBytesPerPixel(c.format);
      ASSERT_TRUE(img.Create(kLongH, kLongW, kLongW * bytes + 2, c.format));
      img.m_dwColorKey = 0x203040;
      img.m_bUsesColorKey = true;
      int len = 1 + 7 * static_cast<int>(rng.Next() % 19), left = len, kind = 0;
      for (int y = 0; y < kLongH; ++y)
        for (int x = 0; x < kLongW; ++x) {
          if (left-- == 0) {
            len = len % 130 + 1 + static_cast<int>(rng.Next() % 5);
            left = len - 1;
            kind = (kind + 1 + static_cast<int>(rng.Next() % 2)) % 3;
          }
          uint8_t* p = img.m_pPixels + y * img.m_nPitch + x * bytes;
          for (int b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(rng.Next());
          if (bytes == 3 && kind == 0) std::memcpy(p, "\x40\x30\x20", 3);
          if (bytes == 4) p[3] = kind == 0 ? 0 : kind == 1 ? 255 : p[3];
        }
      if (keep) {
        img.KeepRuns();
        EXPECT_TRUE(img.HasRuns());
      }
    };
    CMyImage kept, plain;
    make(kept, true);
    make(plain, false);
    for (bool wide : {true, false}) {
      SetImageWideMoves(wide);
      const int db = CMyImage::GetBytesPerPixel(c.dest);
      const int pitch = kLongW * db + 6;
      Lcg rng{91};
      std::vector<uint8_t> a(static_cast<size_t>(pitch) * kLongH);
      for (uint8_t& v : a) v = static_cast<uint8_t>(rng.Next());
      std::vector<uint8_t> b = a;
      // The whole picture, whole rows from a row below the top, then a block cut on the left
      // (the first that reads the tables instead of the runs).
      for (const auto& [x0, y0] : {std::pair{0, 0}, {0, 4}, {3, 0}}) {
        ASSERT_EQ(kept.Draw(a.data(), c.dest, pitch, x0, y0, kLongW - x0, kLongH - y0, c.style,
                            nullptr),
                  S_OK);
        ASSERT_EQ(plain.Draw(b.data(), c.dest, pitch, x0, y0, kLongW - x0, kLongH - y0, c.style,
                             nullptr),
                  S_OK);
        EXPECT_EQ(a, b) << "wide " << wide << " first column " << x0 << " first row " << y0;
      }
    }
  }
  SetImageWideMoves(true);
}

// The loops for wide registers against the 16-byte ones, on what they take: 32-bit pixels blended
// into 24-bit ones by their alpha (alone and weighed), 24-bit pixels weighed into 24-bit ones with
// and without the key, and keyed 24-bit pixels by the drawn-byte mask (images whose runs are too
// short to keep). Every block width from 1 pixel (rows shorter than a register) past 90, blocks
// cut on the left and the top, rows that end in key pixels or in alpha 0, 255 or between.
TEST(ImageDrawOutputTest, WideLoopsGiveTheBytesOfTheNarrowOnes) {
  struct Case {
    int format, style;
    bool keyed;
    int nMinMeanRun;
  };
  const Case cases[] = {{IMGFMT_BGRA32, DRAWSTYLE_ALPHA, false, 1},
                        {IMGFMT_BGRA32, DRAWSTYLE_TRANSLUCENT, false, 1},
                        {IMGFMT_BGR24, DRAWSTYLE_TRANSLUCENT, false, 1},
                        {IMGFMT_BGR24, DRAWSTYLE_TRANSLUCENT, true, 1},
                        {IMGFMT_BGR24, DRAWSTYLE_COLORKEY, true, 1000}};
  constexpr int kWideW = 97;
  const float opacity = 0.71f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " style " << c.style << " keyed "
                                    << c.keyed);
    const int bytes = CMyImage::GetBytesPerPixel(c.format);
    CMyImage img;
    ASSERT_TRUE(img.Create(kH, kWideW, kWideW * bytes + 1, c.format));
    Lcg rng{static_cast<uint32_t>(c.format * 7 + c.style)};
    uint32_t palette[256];
    int runLeft = 0, kind = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kWideW; ++x) {
        // Runs of 1..12 as FillSource makes them; each row ends in a run of its own kind.
        if (runLeft-- <= 0) {
          runLeft = static_cast<int>(rng.Next() % 12);
          kind = static_cast<int>(rng.Next() % 4);
        }
        const int k = x >= kWideW - 1 - y % 5 ? y % 4 : kind;
        uint8_t* p = img.m_pPixels + y * img.m_nPitch + x * bytes;
        for (int b = 0; b < bytes; ++b) p[b] = static_cast<uint8_t>(rng.Next());
        if (bytes == 3 && k == 0) std::memcpy(p, "\x40\x30\x20", 3);
        if (bytes == 4) p[3] = k == 1 ? 0 : k == 2 ? 255 : k == 0 ? 1 : p[3];
      }
    img.m_pPalette = palette;
    img.m_dwColorKey = 0x203040;
    img.m_bUsesColorKey = c.keyed;
    img.KeepRuns(c.nMinMeanRun);
    int mismatches = 0;
    for (int x0 : {0, 1, 2, 5})
      for (int w = 1; w + x0 <= kWideW; ++w) {
        const int pitch = kWideW * 3 + 7;
        Lcg fill{static_cast<uint32_t>(w * 31 + x0)};
        std::vector<uint8_t> dest[2];
        dest[0].resize(static_cast<size_t>(pitch) * kH);
        for (uint8_t& v : dest[0]) v = static_cast<uint8_t>(fill.Next());
        dest[1] = dest[0];
        for (int wide : {0, 1}) {
          SetImageWideMoves(wide != 0);
          ASSERT_EQ(img.Draw(dest[wide].data() + 3, IMGFMT_BGR24, pitch, x0, x0 % 3, w,
                             kH - x0 % 3, c.style, &opacity),
                    S_OK);
        }
        if (dest[0] != dest[1] && mismatches++ < 3) ADD_FAILURE() << "x0 " << x0 << " width " << w;
      }
    EXPECT_EQ(mismatches, 0);
    img.m_pPalette = nullptr;
  }
  SetImageWideMoves(true);
}
