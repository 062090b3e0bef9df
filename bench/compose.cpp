// Composing whole 2D frames in the 1024 x 768 image buffer: a menu-like static
// scene (full-screen background, 60 sprites, 20 text blocks) and a scrolling
// scene (zoomed field with 100 field sprites and 10 fixed ones), and the text
// blocks alone. Each frame is timed by the wall clock in turns with a memcpy of
// one frame's bytes, the first of the two alternating: "x_memcpy" is the median
// of the iterations' own ratios. The memcpy is a yardstick, not a rival: no frame
// can be composed in less than it takes to write the frame's bytes once.
// "period_share" is the frame's median as a share of the 16.7 ms display period
// at which frames are drawn. BM_TextBlocks sets the text block path against
// drawing the same glyphs one DrawGlyph call at a time, in the same turns and
// checked to give the same pixels.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/HeadlessRenderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/FontManager.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "Turns.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kDisplayPeriodNanos = 1e9 / 60.0;
constexpr int kFontID = 3;

class BenchRenderer : public CHeadlessRenderer {
 public:
  BenchRenderer() {
    m_pImageBuffer = new CMyImage;
    if (!m_pImageBuffer->Create(kHeight, kWidth, kWidth * 3, IMGFMT_BGR24)) std::abort();
    m_bOwnsImageBuffer = true;
    m_nWidth = kWidth;
    m_nHeight = kHeight;
    SetScreenRect();
  }
  HRESULT DrawImageBuffer() override { return S_OK; }
};

CMyImage* Picture(int w, int h, int nFormat, int seed) {
  auto* p = new CMyImage;
  if (!p->Create(h, w, w * CMyImage::GetBytesPerPixel(nFormat), nFormat)) std::abort();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = MakeColorValue((x * 3 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) & 0xFF);
      if (nFormat == IMGFMT_BGRA32) c |= static_cast<uint32_t>((x + y) % 3 ? 0xFF : 0x40) << 24;
      p->SetPixel(x, y, c);
    }
  // A ring of key colour round the edge, as sprite pictures have.
  for (int x = 0; x < w; ++x) p->SetPixel(x, 0, MakeColorValue(255, 0, 255));
  return p;
}

// The font picture and its look-up file in the working folder: glyphs of 7 x 12
// for the printable ASCII characters.
void WriteFont() {
  const int n = 95;
  CMyImage img;
  if (!img.Create(12, n * 8 + 1, (n * 8 + 1) * 3, IMGFMT_BGR24)) std::abort();
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < n * 8 + 1; ++x)
      img.SetPixel(x, y,
                   (x % 8 == 0 || (x + y) % 5 == 0) ? MakeColorValue(255, 0, 255)
                                                    : MakeColorValue(240, 230, 200));
  img.Save("font.bmp");
  std::ofstream luf("font.luf", std::ios::binary);
  for (int i = 0; i < n; ++i) luf << (32 + i) << ' ' << i * 8 << " 0 7 12 0 0\n";
}

struct Workspace {
  Workspace() {
    char tmpl[] = "/tmp/dravolen_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    old = getcwd(nullptr, 0);
    if (chdir(dir.c_str()) != 0) return;
    WriteFont();
    g_FontManager.SetFontFiles(kFontID, "font.bmp", "font.luf");
    Picture(2048, 1536, IMGFMT_BGR24, 7)->Save("field.bmp");
  }
  ~Workspace() {
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    std::remove("font.bmp");
    std::remove("font.luf");
    std::remove("field.bmp");
    if (old && chdir(old) == 0) rmdir(dir.c_str());
    free(old);
  }
  std::string dir;
  char* old = nullptr;
};

// Keyed and alpha sets keep their runs once made, as those the scene loads do: the set takes
// its key from the picture first, and runs kept for another key are not drawn from.
CDDImageSet* Kept(CDDImageSet* pSet) {
  pSet->m_pImage->KeepRuns();
  return pSet;
}

void AddSets(CDDScene& scene) {
  scene.m_listImageSets.m_lstSets.push_back(
      Kept(new CDDImageSet(1, 1, 1, 96, 64, true, false, Picture(96, 64, IMGFMT_BGR24, 1), nullptr)));
  scene.m_listImageSets.m_lstSets.push_back(
      Kept(new CDDImageSet(2, 1, 1, 64, 64, false, true, Picture(64, 64, IMGFMT_BGRA32, 2), nullptr)));
  scene.m_listImageSets.m_lstSets.push_back(
      new CDDImageSet(3, 1, 1, 200, 40, false, false, Picture(200, 40, IMGFMT_BGR24, 3), nullptr));
}

using bench::Median;

// Frames against memcpys of one frame's bytes, in turns with the first alternating.
void Measure(benchmark::State& state, CRenderer& r, CScene& scene) {
  const size_t bytes = static_cast<size_t>(kWidth) * 3 * kHeight;
  std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
  std::vector<double> frames, copies, ratios;
  auto frame = [&] { r.RenderScene(&scene); };
  auto copy = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  };
  bool frameFirst = true;
  for (auto _ : state) {
    const auto [f, m] = bench::InTurns(frameFirst, frame, copy);
    frames.push_back(f * 1e9);
    copies.push_back(m * 1e9);
    ratios.push_back(f / m);
  }
  const double f = Median(frames);
  state.counters["x_memcpy"] = Median(ratios);
  state.counters["period_share"] = f / kDisplayPeriodNanos;
  state.counters["frame_ms"] = f / 1e6;
  state.counters["memcpy_ms"] = Median(copies) / 1e6;
}

void BM_ComposeStaticMenu(benchmark::State& state) {
  Workspace ws;
  BenchRenderer r;
  CDDStaticScene scene;
  scene.m_pBackground = new CDDBkgnd(Picture(kWidth, kHeight, IMGFMT_BGR24, 0));
  AddSets(scene);
  for (int i = 0; i < 60; ++i) {
    CDDSprite* p = scene.NewSprite1(1 + i % 3, 100 + i, (i % 10) * 100 + 5, (i / 10) * 120 + 20, i);
    if (i % 7 == 0) {
      p->SetTranslucent(true, false);
      p->SetAlpha(0.6f);
    }
  }
  for (int i = 0; i < 20; ++i) {
    CTextBlock* t = scene.NewTextBlock(500 + i, kFontID, u"Campaign options and saved games",
                                       CPoint2i((i % 4) * 250, (i / 4) * 140 + 60));
    t->m_nWidth = 240;
    t->m_nAlignment = i % 2;
    t->m_nZ = 1000 + i;
  }
  scene.PrepareForRendering();
  Measure(state, r, scene);
}
BENCHMARK(BM_ComposeStaticMenu)->Unit(benchmark::kMicrosecond);

void BM_TextBlocks(benchmark::State& state) {
  Workspace ws;
  BenchRenderer r;
  CDDStaticScene scene;
  const char16_t* kText = u"Campaign options and saved games";
  std::vector<CTextBlock*> blocks;
  for (int i = 0; i < 20; ++i) {
    CTextBlock* t = scene.NewTextBlock(500 + i, kFontID, kText,
                                       CPoint2i((i % 4) * 250, (i / 4) * 140 + 60));
    t->m_nWidth = 1000;  // one line: the glyph-at-a-time side places the same glyphs
    blocks.push_back(t);
  }
  scene.PrepareForRendering();
  CGameFont* pFont = FindOrLoadFont(g_FontManager, kFontID);
  std::vector<double> ours, single;
  auto blockPath = [&] {
    for (CTextBlock* t : blocks) r.RenderTextBlock(t);
  };
  auto glyphPath = [&] {
    for (CTextBlock* t : blocks) {
      int x = t->m_nX;
      for (const char16_t* p = kText; *p; ++p) x += r.DrawGlyph(pFont, x, t->m_nY, *p, 1.0f);
    }
  };
  // Both ways onto the same cleared frame must give the same pixels.
  CMyImage& buffer = *r.m_pImageBuffer;
  const size_t frameBytes = static_cast<size_t>(buffer.m_nPitch) * static_cast<size_t>(buffer.m_nHeight);
  std::memset(buffer.m_pPixels, 0x40, frameBytes);
  blockPath();
  const std::vector<uint8_t> byBlocks(buffer.m_pPixels, buffer.m_pPixels + frameBytes);
  std::memset(buffer.m_pPixels, 0x40, frameBytes);
  glyphPath();
  if (std::memcmp(byBlocks.data(), buffer.m_pPixels, frameBytes) != 0) {
    state.SkipWithError("the text blocks differ from the glyphs drawn one at a time");
    return;
  }
  std::vector<double> ratios;
  bool blocksFirst = true;
  for (auto _ : state) {
    const auto [b, g] = bench::InTurns(blocksFirst, blockPath, glyphPath);
    ours.push_back(b * 1e9);
    single.push_back(g * 1e9);
    ratios.push_back(b / g);
  }
  const double glyphs = 20.0 * std::char_traits<char16_t>::length(kText);
  state.counters["ns_per_glyph"] = Median(ours) / glyphs;
  state.counters["x_glyph_calls"] = Median(ratios);
}
BENCHMARK(BM_TextBlocks)->Unit(benchmark::kMicrosecond);

void BM_ComposeScrollField(benchmark::State& state) {
  Workspace ws;
  BenchRenderer r;
  CDDScrollScene scene;
  const CRect2i viewport(0, 0, kWidth, kHeight);
  scene.NewBackground("field.bmp", &viewport, kWidth * 3, IMGFMT_BGR24);
  scene.SetZoom(static_cast<double>(state.range(0)) / 100.0);
  AddSets(scene);
  for (int i = 0; i < 100; ++i)
    scene.NewFieldSprite1(1 + i % 2, 100 + i, (i % 10) * 190 + 30, (i / 10) * 140 + 30, -1);
  for (int i = 0; i < 10; ++i)
    scene.NewFixedSprite2(scene.GetImageSet(3), 300 + i, i * 100, 700, -1);
  scene.CentreOn(CPoint2i(1024, 768));
  scene.PrepareForRendering();
  Measure(state, r, scene);
}
BENCHMARK(BM_ComposeScrollField)->Arg(100)->Arg(75)->Unit(benchmark::kMicrosecond);

}  // namespace
