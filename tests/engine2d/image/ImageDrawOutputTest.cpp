// The bytes every Draw member writes, pinned by checksums taken from the plain per-pixel loops
// before the fast loops replaced them: the fast loops must not change a single byte. The fixture
// has the shapes the fast loops treat apart (runs of key pixels and of alpha 0 and 255, rows
// whose width is no multiple of the pixels handled at once, clipped and mirrored blocks).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine2d/image/MyImage.h"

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
uint64_t DrawChecksum(int style, int srcFmt) {
  Lcg rng{static_cast<uint32_t>(style * 131 + srcFmt)};
  CMyImage img;
  uint32_t palette[256];
  EXPECT_TRUE(img.Create(kH, kW, kW * CMyImage::GetBytesPerPixel(srcFmt) + 5, srcFmt));
  FillSource(img, palette, rng);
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
