// Presenting 2D frames with the OpenGL renderer (Mesa's software GL under SDL's offscreen driver
// when there is no display): a 1024 x 768 frame that changed since the last present, one that did
// not, and beside them two plain ways of showing the same changed frame: glDrawPixels and a
// texture upload (glTexSubImage2D into one texture drawn as a quad), each swapped. Every figure
// ends with glFinish, so that GL's work is inside it. The changed frame and its two peers are
// timed in turns, warm (after a few frames of each), each iteration starting with the next of
// the three, so that none always follows the same one; "vs_draw_pixels" and
// "vs_texture_upload" are the medians of the iterations' ratios (our frame's time over the
// peer's in the same iteration), which one slow frame cannot move as it moves a sum.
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
#include "Turns.h"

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

// The plain texture way: the frame uploaded into one texture of its size and drawn as a
// screen-filling quad, then the swap. The GL state it touches is put back afterwards, so the
// renderer's own frames find what they left.
class CTextureUploadPeer {
 public:
  void Frame(CGLRenderer* r) {
    const CMyImage* b = r->m_pImageBuffer;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, b->m_nPitch / 3);
    if (!m_nTexture) {
      glGenTextures(1, &m_nTexture);
      glBindTexture(GL_TEXTURE_2D, m_nTexture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, b->m_nWidth, b->m_nHeight, 0, GL_BGR_EXT,
                   GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, b->m_nWidth, b->m_nHeight, GL_BGR_EXT,
                    GL_UNSIGNED_BYTE, b->m_pPixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, 1);
    glTexCoord2f(0, 0);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    plat::SwapBuffers(r->m_hWnd);
    glFinish();
  }

 private:
  GLuint m_nTexture = 0;
};

double SecondsOf(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

using bench::Median;

// Each iteration: a changed frame presented by the renderer, by glDrawPixels and by the
// texture upload, each on a frame changed anew and timed apart, the first of the three taking
// turns; the benchmark's time is ours. Iterations are few: GL keeps memory for every
// glDrawPixels frame until the context goes.
void BM_PresentChangedFrame(benchmark::State& state) {
  CGLRenderer* r = Renderer();
  if (!r) {
    state.SkipWithError("no GL display");
    return;
  }
  CTextureUploadPeer upload;
  int frame = 0;
  const auto present = [&] {
    if (r->Present() != S_OK) state.SkipWithError("present failed");
    glFinish();
  };
  // Warm-up: each way's first frames allocate what the later ones reuse.
  for (int i = 0; i < 3; ++i) {
    ChangeFrame(r->m_pImageBuffer, frame++);
    present();
    ChangeFrame(r->m_pImageBuffer, frame++);
    DrawPixelsFrame(r);
    ChangeFrame(r->m_pImageBuffer, frame++);
    upload.Frame(r);
  }
  std::vector<double> vsDrawPixels, vsTexture;
  int first = 0;
  for (auto _ : state) {
    double seconds[3] = {};
    for (int k = 0; k < 3; ++k) {
      const int way = (first + k) % 3;
      ChangeFrame(r->m_pImageBuffer, frame++);
      const auto t0 = Clock::now();
      if (way == 0)
        present();
      else if (way == 1)
        DrawPixelsFrame(r);
      else
        upload.Frame(r);
      seconds[way] = SecondsOf(t0);
    }
    first = (first + 1) % 3;
    vsDrawPixels.push_back(seconds[0] / seconds[1]);
    vsTexture.push_back(seconds[0] / seconds[2]);
    state.SetIterationTime(seconds[0]);
  }
  state.counters["vs_draw_pixels"] = Median(vsDrawPixels);
  state.counters["vs_texture_upload"] = Median(vsTexture);
}
BENCHMARK(BM_PresentChangedFrame)->Iterations(42)->UseManualTime()->Unit(benchmark::kMillisecond);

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
