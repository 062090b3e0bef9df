// The campaign map's field: the sample map's 14,490 x 5,740 JPEG background held in coded tiles
// (what the map keeps) against the same picture decoded whole (what it kept before, a peer: the
// same pixels). BM_MapFieldOpen times getting the picture ready: cutting the tiles against
// decoding the file whole; "held_mb" and "whole_mb" are the bytes each keeps. BM_MapFieldView
// times one view change as the map makes it when the player scrolls (the view moves 24 pixels
// and the 1024 x 577 view buffer is filled again), at zoom 1, half way out and all the way out:
// "vs_whole" is the median of the runs' ratios of the tiled draw over the whole picture's Draw2,
// "period_share" the tiled draw's median time as a share of the 16.7 ms display period. The two
// take turns, the first alternating, on the wall clock; every run checks that both buffers hold
// the same bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/image/TiledPicture.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "sampledata/WorldMapFiles.h"
#include "sampledata/WorldScreenFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "Turns.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

using bench::Median;

constexpr int kViewWidth = 1024, kViewHeight = 577;  // the map's view above the interface bar
constexpr double kPeriodSeconds = 1.0 / 60.0;

// The sample map's background written once into a scratch folder.
struct SampleField {
  std::string path;
  SampleField() {
    g_nLogThreshold = LOG_QUIET;
    GAME_SetBuildGameFlags();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "dravolen-bench-mapfield";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    std::string error;
    if (!sampledata::WriteWorldMapPictures(".", &error) ||
        !sampledata::WriteWorldScreenPictures(".", &error))
      std::abort();
    path = CMyImage::PictureFile(FILE_AddVariantFolder("images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp").c_str());
    if (path.empty()) std::abort();
  }
};

SampleField& Field() {
  static SampleField* field = new SampleField;
  return *field;
}

void BM_MapFieldOpen(benchmark::State& state) {
  const std::string& path = Field().path;
  std::vector<double> ratios, tiledTimes;
  size_t nHeld = 0, nWhole = 0;
  bool bTiledFirst = true;
  for (auto _ : state) {
    double tTiled = 0, tWhole = 0;
    for (int k = 0; k < 2; ++k) {
      if ((k == 0) == bTiledFirst) {
        const auto t0 = Clock::now();
        auto pTiled = CTiledPicture::Open(path.c_str());
        tTiled = Seconds(Clock::now() - t0);
        if (!pTiled) {
          state.SkipWithError("no tiles");
          return;
        }
        nHeld = pTiled->GetHeldBytes();
      } else {
        const auto t0 = Clock::now();
        CMyImage whole;
        if (FAILED(whole.Load(path.c_str(), false)) || whole.m_nWidth != CAMPAIGN_WORLD_WIDTH) {
          state.SkipWithError("no whole picture");
          return;
        }
        tWhole = Seconds(Clock::now() - t0);
        nWhole = static_cast<size_t>(whole.m_nPitch) * static_cast<size_t>(whole.m_nHeight);
      }
    }
    bTiledFirst = !bTiledFirst;
    ratios.push_back(tTiled / tWhole);
    tiledTimes.push_back(tTiled);
  }
  state.counters["vs_whole"] = Median(ratios);
  state.counters["tiled_s"] = Median(tiledTimes);
  state.counters["held_mb"] = static_cast<double>(nHeld) / (1 << 20);
  state.counters["whole_mb"] = static_cast<double>(nWhole) / (1 << 20);
}
BENCHMARK(BM_MapFieldOpen)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the zoom in hundredths; 0 is the smallest zoom, where the field's height fills the view.
void BM_MapFieldView(benchmark::State& state) {
  const std::string& path = Field().path;
  static CMyImage* pWhole = nullptr;
  if (!pWhole) {
    pWhole = new CMyImage;
    if (FAILED(pWhole->Load(path.c_str(), false))) std::abort();
  }
  const auto pTiled = CTiledPicture::Open(path.c_str());
  if (!pTiled) {
    state.SkipWithError("no tiles");
    return;
  }
  const int W = pWhole->m_nWidth, H = pWhole->m_nHeight;
  const double dZoom = state.range(0) ? state.range(0) / 100.0
                                      : std::max(static_cast<double>(kViewWidth) / W,
                                                 static_cast<double>(kViewHeight) / H);
  const int vw = std::min(W, static_cast<int>(kViewWidth / dZoom + 0.5));
  const int vh = std::min(H, static_cast<int>(kViewHeight / dZoom + 0.5));
  const int32_t nPitch = 3 * kViewWidth;
  std::vector<uint8_t> tiledBuffer(static_cast<size_t>(nPitch) * kViewHeight);
  std::vector<uint8_t> wholeBuffer(tiledBuffer.size());
  const CRect2i dst(0, 0, kViewWidth, kViewHeight);
  int x = (W - vw) / 3, y = (H - vh) / 2;
  std::vector<double> ratios, tiledTimes;
  bool bTiledFirst = true;
  for (auto _ : state) {
    x = x + 24 + vw > W ? 0 : x + 24;
    const CRect2i src(x, y, x + vw, y + vh);
    double tTiled = 0, tWhole = 0;
    for (int k = 0; k < 2; ++k) {
      const auto t0 = Clock::now();
      if ((k == 0) == bTiledFirst) {
        if (FAILED(pTiled->DrawCopy(tiledBuffer.data(), nPitch, src, dst))) state.SkipWithError("tiled draw");
        tTiled = Seconds(Clock::now() - t0);
      } else {
        if (FAILED(pWhole->Draw2(wholeBuffer.data(), IMGFMT_BGR24, nPitch, &src, &dst, DRAWSTYLE_COPY, nullptr)))
          state.SkipWithError("whole draw");
        tWhole = Seconds(Clock::now() - t0);
      }
    }
    bTiledFirst = !bTiledFirst;
    if (tiledBuffer != wholeBuffer) {
      state.SkipWithError("the two draws differ");
      return;
    }
    ratios.push_back(tTiled / std::max(tWhole, 1e-9));
    tiledTimes.push_back(tTiled);
  }
  state.counters["zoom"] = dZoom;
  state.counters["vs_whole"] = Median(ratios);
  state.counters["period_share"] = Median(tiledTimes) / kPeriodSeconds;
  state.counters["held_mb"] = static_cast<double>(pTiled->GetHeldBytes()) / (1 << 20);
}
BENCHMARK(BM_MapFieldView)->Arg(100)->Arg(50)->Arg(0)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
