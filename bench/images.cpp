// Each draw style copying a 1024 x 768 picture into a 1024 x 768 target, against a plain memcpy of
// the target's bytes in the same run: the counter "x_memcpy" is the draw's time over memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine2d/image/MyImage.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Nanoseconds of one memcpy of n bytes: the fastest of a few runs.
double MemcpyNanos(size_t n) {
  std::vector<uint8_t> from(n, 1), to(n, 0);
  double best = 1e300;
  for (int run = 0; run < 30; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), n);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  return best;
}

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
  const double memcpyNanos = MemcpyNanos(dest.size());

  double total = 0;
  int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const HRESULT hr =
        img.Draw(dest.data(), destFormat, destPitch, 0, 0, kWidth, kHeight, style, &opacity);
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
    total +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    ++n;
    if (FAILED(hr)) {
      state.SkipWithError("draw refused");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(dest.size()));
  if (n > 0) state.counters["x_memcpy"] = (total / static_cast<double>(n)) / memcpyNanos;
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

}  // namespace

BENCHMARK(BM_Memcpy)->Arg(IMGFMT_BGR24)->Arg(IMGFMT_BGRA32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Draw)->Apply(DrawArgs)->ArgNames({"style", "dest"})->Unit(benchmark::kMicrosecond);
