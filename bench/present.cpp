// Presenting 2D frames with the OpenGL renderer (Mesa's software GL under SDL's offscreen driver
// when there is no display): a 1024 x 768 frame that changed since the last present, one that did
// not, and beside them the same changed frame handed to GL with glDrawPixels and swapped. Every
// figure ends with glFinish, so that GL's work is inside it. "vs_draw_pixels" is the time of one
// changed frame divided by the glDrawPixels frame's median of the same run.
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "foundation/containers/IntList.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

LRESULT BenchProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// The renderer with its window and a 1024 x 768 24-bit frame filled with a pattern; null when
// there is no GL display.
CGLRenderer* Renderer() {
  static CGLRenderer* renderer = [] () -> CGLRenderer* {
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!plat::InitWindowing()) return nullptr;
    auto* r = new CGLRenderer;
    CIntList depths;
    for (int d : {24, 32, 16}) depths.AddTail(d);
    if (r->CreateAppWindow(nullptr, 0, &BenchProc, "bench", false) != S_OK ||
        r->InitDisplay(&depths, 1024, 768, false) != S_OK || !r->m_pImageBuffer)
      return nullptr;
    CMyImage* b = r->m_pImageBuffer;
    for (int y = 0; y < b->m_nHeight; ++y)
      for (int x = 0; x < b->m_nWidth * 3; ++x)
        b->m_pPixels[static_cast<size_t>(y) * b->m_nPitch + x] = static_cast<uint8_t>(x ^ y);
    r->m_b2DFrame = true;
    return r;
  }();
  return renderer;
}

// Changes one column of the frame, as a moving picture would change some of it.
void ChangeFrame(CMyImage* b, int frame) {
  const int x = (frame * 7) % b->m_nWidth;
  for (int y = 0; y < b->m_nHeight; ++y)
    b->m_pPixels[static_cast<size_t>(y) * b->m_nPitch + static_cast<size_t>(x) * 3] ^= 0x5A;
}

// The former way: the buffer drawn with glDrawPixels, then the swap.
void DrawPixelsFrame(CGLRenderer* r) {
  const CMyImage* b = r->m_pImageBuffer;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glRasterPos2f(-1.0f, 1.0f);
  glPixelZoom(1.0f, -1.0f);
  glDrawPixels(b->m_nWidth, b->m_nHeight, GL_BGR_EXT, GL_UNSIGNED_BYTE, b->m_pPixels);
  plat::SwapBuffers(r->m_hWnd);
  glFinish();
}

// Seconds of one glDrawPixels frame: the median of 15, taken once (GL keeps memory for every
// such frame until the context goes, so they are few).
double DrawPixelsSeconds() {
  static const double seconds = [] {
    CGLRenderer* r = Renderer();
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
      ChangeFrame(r->m_pImageBuffer, 1000 + i);
      const auto t0 = Clock::now();
      DrawPixelsFrame(r);
      runs.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

void BM_PresentChangedFrame(benchmark::State& state) {
  CGLRenderer* r = Renderer();
  if (!r) {
    state.SkipWithError("no GL display");
    return;
  }
  DrawPixelsSeconds();
  int frame = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeFrame(r->m_pImageBuffer, frame++);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    if (r->Present() != S_OK) state.SkipWithError("present failed");
    glFinish();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["vs_draw_pixels"] =
      seconds / static_cast<double>(state.iterations()) / DrawPixelsSeconds();
}
BENCHMARK(BM_PresentChangedFrame)->Unit(benchmark::kMillisecond);

void BM_PresentUnchangedFrame(benchmark::State& state) {
  CGLRenderer* r = Renderer();
  if (!r) {
    state.SkipWithError("no GL display");
    return;
  }
  for (auto _ : state) {
    if (r->Present() != S_OK) state.SkipWithError("present failed");
    glFinish();
  }
}
BENCHMARK(BM_PresentUnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_DrawPixelsFrame(benchmark::State& state) {
  CGLRenderer* r = Renderer();
  if (!r) {
    state.SkipWithError("no GL display");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeFrame(r->m_pImageBuffer, 2000 + frame++);
    state.ResumeTiming();
    DrawPixelsFrame(r);
  }
}
BENCHMARK(BM_DrawPixelsFrame)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
