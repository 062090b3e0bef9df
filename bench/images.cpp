// Each draw style copying a 1024 x 768 picture into a 1024 x 768 target, in turns with a plain
// memcpy of the target's bytes (the first alternating): the counter "x_memcpy" is the median of
// the turns' ratios, the draw's time over memcpy's, a yardstick rather than a rival.
// BM_VersusSdl draws the same surfaces with SDL_BlitSurface, SDL's software blitter being the
// peer a 2D game on SDL would use: each iteration times one draw of each, in turns (the first
// alternating), each into a target of its own, and "x_sdl" is the median of the iterations'
// ratios (our time over SDL's). Before timing, both draw once onto the same background and the
// targets are compared: the copies and the colour-keyed draws must give the same bytes, and the
// blends ("max_diff", the largest difference of a channel) may differ only by their rounding.
// Where SDL encodes runs of its source, our image keeps its runs too. The colour-keyed pictures
// have transparent runs to skip: the full frame in every row, of 8 to 120 pixels between opaque
// ones of the same lengths (about half the frame), the sprites outside their circle.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "Turns.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

using bench::Median;

// The source format each style is drawn from: the alpha styles need a picture with alpha.
int SourceFormatFor(int style, int destFormat) {
  if (style == DRAWSTYLE_ALPHA || style == DRAWSTYLE_ALPHA_MIRRORED) return IMGFMT_BGRA32;
  if ((style == DRAWSTYLE_COPY || style == DRAWSTYLE_COPY_MIRRORED) && destFormat == IMGFMT_BGRA32)
    return IMGFMT_BGRA32;
  return IMGFMT_BGR24;
}

void BM_Draw(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  const int destFormat = static_cast<int>(state.range(1));
  const int srcFormat = SourceFormatFor(style, destFormat);
  CMyImage img;
  const int srcBytes = CMyImage::GetBytesPerPixel(srcFormat);
  if (!img.Create(kHeight, kWidth, kWidth * srcBytes, srcFormat)) std::abort();
  for (int i = 0; i < kWidth * kHeight * srcBytes; ++i)
    img.m_pPixels[i] = static_cast<uint8_t>((i * 37) >> 3);
  img.m_dwColorKey = img.GetPixel(0, 0);
  img.m_bUsesColorKey = true;
  const int destPitch = kWidth * CMyImage::GetBytesPerPixel(destFormat);
  std::vector<uint8_t> dest(static_cast<size_t>(destPitch) * kHeight, 0x40);
  const float opacity = 0.5f;
  std::vector<uint8_t> copyFrom(dest.size(), 1), copyTo(dest.size(), 0);
  HRESULT hr = S_OK;
  auto draw = [&] {
    hr = img.Draw(dest.data(), destFormat, destPitch, 0, 0, kWidth, kHeight, style, &opacity);
    benchmark::DoNotOptimize(dest.data());
  };
  auto copy = [&] {
    std::memcpy(copyTo.data(), copyFrom.data(), copyTo.size());
    benchmark::DoNotOptimize(copyTo.data());
  };
  std::vector<double> ratios;
  bool drawFirst = true;
  for (auto _ : state) {
    const auto [d, m] = bench::InTurns(drawFirst, draw, copy);
    ratios.push_back(d / m);
    if (FAILED(hr)) {
      state.SkipWithError("draw refused");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(dest.size()));
  state.counters["x_memcpy"] = Median(ratios);
}

void BM_Memcpy(benchmark::State& state) {
  const size_t n =
      static_cast<size_t>(kWidth) * kHeight *
      static_cast<size_t>(CMyImage::GetBytesPerPixel(static_cast<int>(state.range(0))));
  std::vector<uint8_t> from(n, 1), to(n, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void DrawArgs(benchmark::internal::Benchmark* b) {
  for (int dest : {IMGFMT_BGR24, IMGFMT_BGRA32})
    for (int style : {0, 1, 4, 5, 6, 7, 8, 9}) b->Args({style, dest});
}

// The cases SDL can draw as well: our style, source and destination format, SDL's blend mode.
struct SdlCase {
  const char* name;
  int style, src, dest;
  uint32_t sdlSrc, sdlDest;
  bool rle;  // SDL's run-length encoding of the source, where SDL offers it for the operation
};
const SdlCase kSdlCases[] = {
    {"copy 24->24", DRAWSTYLE_COPY, IMGFMT_BGR24, IMGFMT_BGR24, SDL_PIXELFORMAT_BGR24,
     SDL_PIXELFORMAT_BGR24, false},
    {"copy 32->24", DRAWSTYLE_COPY, IMGFMT_BGRA32, IMGFMT_BGR24, SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_BGR24, false},
    {"key 24->24", DRAWSTYLE_COLORKEY, IMGFMT_BGR24, IMGFMT_BGR24, SDL_PIXELFORMAT_BGR24,
     SDL_PIXELFORMAT_BGR24, true},
    {"alpha 32->32", DRAWSTYLE_ALPHA, IMGFMT_BGRA32, IMGFMT_BGRA32, SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_ARGB8888, false},
    {"alpha 32->32 rle", DRAWSTYLE_ALPHA, IMGFMT_BGRA32, IMGFMT_BGRA32, SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_ARGB8888, true},
    {"alpha 32->16", DRAWSTYLE_ALPHA, IMGFMT_BGRA32, IMGFMT_RGB565, SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB565, false},
    {"alpha 32->16 rle", DRAWSTYLE_ALPHA, IMGFMT_BGRA32, IMGFMT_RGB565, SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB565, true},
};

// Whether pixel x of row y of the full colour-keyed frame is transparent: every row alternates
// opaque and transparent runs of 8 to 120 pixels, their lengths drawn from the row's own
// sequence, and starts opaque.
bool InKeyRun(int x, int y) {
  uint32_t state = 2654435761u * static_cast<uint32_t>(y + 1);
  bool hole = false;
  for (int at = 0;; hole = !hole) {
    state = state * 1664525u + 1013904223u;
    at += 8 + static_cast<int>((state >> 16) % 113);
    if (x < at) return hole;
  }
}

// One picture as our image and as an SDL surface over the same bytes. Sprites are round: the
// key (or alpha 0) outside a circle, a soft alpha edge, the frame's pattern inside; the full
// colour-keyed frame has its runs of the key.
struct Both {
  CMyImage img;
  SDL_Surface* surf = nullptr;
  Both(const SdlCase& c, int w, int h, bool round, int seed) {
    const int bytes = CMyImage::GetBytesPerPixel(c.src);
    const bool keyRuns = c.style == DRAWSTYLE_COLORKEY;
    if (!img.Create(h, w, w * bytes, c.src)) std::abort();
    for (int i = 0; i < w * h * bytes; ++i)
      img.m_pPixels[i] = static_cast<uint8_t>(((i + seed) * 37) >> 3);
    img.m_dwColorKey = 0x00FF00FF;
    img.m_bUsesColorKey = true;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = img.m_pPixels + y * img.m_nPitch + x * bytes;
        const int dx = 2 * x - w + 1, dy = 2 * y - h + 1, r2 = dx * dx + dy * dy, r = w - 2;
        if (bytes == 3) {
          if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF) p[1] = 1;  // the key only where set
          const bool hole = round ? r2 > r * r : keyRuns && InKeyRun(x, y);
          if (hole) std::memcpy(p, "\xFF\x00\xFF", 3);
        } else if (round) {
          p[3] = r2 > r * r ? 0 : r2 > (r - 6) * (r - 6) ? 128 : 255;
        }
      }
    surf = SDL_CreateRGBSurfaceWithFormatFrom(img.m_pPixels, w, h, bytes * 8, img.m_nPitch,
                                              c.sdlSrc);
    if (!surf) std::abort();
    if (c.style == DRAWSTYLE_COLORKEY)
      SDL_SetColorKey(surf, SDL_TRUE, SDL_MapRGB(surf->format, 0xFF, 0x00, 0xFF));
    SDL_SetSurfaceBlendMode(surf,
                            c.style == DRAWSTYLE_ALPHA ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (c.rle) {
      SDL_SetSurfaceRLE(surf, 1);
      img.KeepRuns();  // our counterpart of SDL's encoding
    }
  }
  ~Both() { SDL_FreeSurface(surf); }
};

// The largest difference of one colour channel between two targets of the format, in the
// channel's own steps (the 16-bit format's 5 and 6 bits); the 32-bit target's alpha is not a
// colour the screen shows.
int LargestChannelDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                             int format) {
  int largest = 0;
  if (format == IMGFMT_RGB565) {
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
      const int pa = a[i] | a[i + 1] << 8, pb = b[i] | b[i + 1] << 8;
      largest = std::max({largest, std::abs((pa >> 11) - (pb >> 11)),
                          std::abs(((pa >> 5) & 63) - ((pb >> 5) & 63)),
                          std::abs((pa & 31) - (pb & 31))});
    }
    return largest;
  }
  const size_t bytes = static_cast<size_t>(CMyImage::GetBytesPerPixel(format));
  for (size_t i = 0; i < a.size(); ++i)
    if (bytes != 4 || i % 4 != 3) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// range(0): the case; range(1): 0 for one full frame, 1 for 192 sprites of 64 x 64 on a grid.
void BM_VersusSdl(benchmark::State& state) {
  const SdlCase& c = kSdlCases[state.range(0)];
  const bool sprites = state.range(1) != 0;
  state.SetLabel(c.name);
  std::vector<std::unique_ptr<Both>> pictures;
  if (sprites) {
    for (int i = 0; i < 8; ++i) pictures.push_back(std::make_unique<Both>(c, 64, 64, true, i * 11));
  } else {
    pictures.push_back(std::make_unique<Both>(c, kWidth, kHeight, false, 0));
  }
  const int destBytes = CMyImage::GetBytesPerPixel(c.dest);
  const int destPitch = kWidth * destBytes;
  std::vector<uint8_t> ourDest(static_cast<size_t>(destPitch) * kHeight, 0x40);
  std::vector<uint8_t> sdlDest(ourDest.size(), 0x40);
  SDL_Surface* destSurf = SDL_CreateRGBSurfaceWithFormatFrom(sdlDest.data(), kWidth, kHeight,
                                                             destBytes * 8, destPitch, c.sdlDest);
  if (!destSurf) std::abort();
  const int count = sprites ? 192 : 1;
  auto ours = [&] {
    for (int i = 0; i < count; ++i) {
      CMyImage& img = pictures[static_cast<size_t>(i) % pictures.size()]->img;
      const int x = sprites ? (i % 16) * 64 : 0, y = sprites ? (i / 16) * 64 : 0;
      if (FAILED(img.Draw(ourDest.data() + y * destPitch + x * destBytes, c.dest, destPitch, 0, 0,
                          img.m_nWidth, img.m_nHeight, c.style, nullptr)))
        std::abort();
    }
  };
  auto theirs = [&] {
    for (int i = 0; i < count; ++i) {
      SDL_Surface* s = pictures[static_cast<size_t>(i) % pictures.size()]->surf;
      SDL_Rect at{sprites ? (i % 16) * 64 : 0, sprites ? (i / 16) * 64 : 0, s->w, s->h};
      if (SDL_BlitSurface(s, nullptr, destSurf, &at) != 0) std::abort();
    }
  };
  // One draw of each onto the same background: the same picture, but for a blend's rounding.
  ours();
  theirs();  // SDL also encodes its runs on the first blit
  const int maxDiff = LargestChannelDifference(ourDest, sdlDest, c.dest);
  state.counters["max_diff"] = maxDiff;
  if (maxDiff > (c.style == DRAWSTYLE_ALPHA ? 2 : 0)) {
    SDL_FreeSurface(destSurf);
    state.SkipWithError("our picture differs from SDL's");
    return;
  }
  std::vector<double> ourTimes, sdlTimes, ratios;
  bool oursFirst = true;
  for (auto _ : state) {
    const auto [o, t] = bench::InTurns(oursFirst, ours, theirs);
    ourTimes.push_back(o * 1e6);
    sdlTimes.push_back(t * 1e6);
    ratios.push_back(t > 0 ? o / t : 0);
  }
  SDL_FreeSurface(destSurf);
  state.counters["ours_us"] = Median(ourTimes);
  state.counters["sdl_us"] = Median(sdlTimes);
  state.counters["x_sdl"] = Median(ratios);
}

void SdlArgs(benchmark::internal::Benchmark* b) {
  for (int sprites : {0, 1})
    for (int i = 0; i < static_cast<int>(std::size(kSdlCases)); ++i) b->Args({i, sprites});
}

}  // namespace

BENCHMARK(BM_VersusSdl)->Apply(SdlArgs)->ArgNames({"case", "sprites"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(IMGFMT_BGR24)->Arg(IMGFMT_BGRA32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->Apply(DrawArgs)->ArgNames({"style", "dest"})->Unit(benchmark::kMicrosecond);
