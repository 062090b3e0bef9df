#include "sampledata/TitleFilm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "engine2d/image/MyImage.h"
#include "foundation/io/FileStream.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/FilmEncoder.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleImages.h"

namespace sampledata {

namespace {

constexpr double kTau = 6.28318530717958647692;

// Semitones above A (220 Hz) of each chord's notes, and the melody's note on each half second.
constexpr int kChords[4][3] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};  // Am F C G
constexpr int kMelody[8] = {12, 15, 12, 8, 10, 15, 14, 10};

double Note(int semitones) { return 220.0 * std::pow(2.0, semitones / 12.0); }

// A plucked tone: the note and two overtones, dying away over `decay` seconds.
double Pluck(double frequency, double t, double decay) {
  if (t < 0.0) return 0.0;
  const double envelope = std::min(1.0, t * 200.0) * std::exp(-t / decay);
  return envelope * (std::sin(kTau * frequency * t) + 0.4 * std::sin(kTau * 2.0 * frequency * t) +
                     0.15 * std::sin(kTau * 3.0 * frequency * t));
}

double SampleAt(const TitleFilm& film, uint32_t s) {
  const double t = static_cast<double>(s) / kTitleFilmAudioRate;
  const double length = film.seconds;
  const int bar = static_cast<int>(t);
  double v = 0.0;
  for (int n : kChords[bar % 4]) v += 0.12 * Pluck(Note(n - 12), t - bar, 0.8);
  const int half = static_cast<int>(t * 2.0);
  v += 0.16 * Pluck(Note(kMelody[half % 8]), t - half * 0.5, 0.25);
  const double fade = std::min({1.0, t * 10.0, (length - t) * 10.0});
  return std::clamp(v * std::max(fade, 0.0), -1.0, 1.0);
}

// The film's pictures: a landscape at dawn wider than the frame, once with the title and once
// without.
struct Plates {
  CMyImage plain, titled;
};

bool PaintPlates(const TitleFilm& film, Plates& plates) {
  const int w = film.width * 3 / 2, h = film.height;
  if (!MakeCanvas(plates.plain, w, h) || !MakeCanvas(plates.titled, w, h)) return false;
  CPaint plain(plates.plain);
  PaintLandscape(plain, plain.Bounds(), SeedOfName("title film"), 0);
  std::memcpy(plates.titled.m_pPixels, plates.plain.m_pPixels,
              static_cast<size_t>(plates.plain.m_nPitch) * static_cast<size_t>(h));
  CPaint titled(plates.titled);
  TextStyle title;
  title.face = Face::SerifBold;
  title.size = std::max(12, h / 5);
  title.colour = palette::kGoldLight;
  title.shadow = true;
  // The title stands where the pan ends: the right part of the plate.
  titled.TextCentred(CRect2i(w - film.width, h / 8, w, h / 8 + h / 4), "VELMAR", title);
  return true;
}

bool Frame(const TitleFilm& film, const Plates& plates, int f, CMyImage& frame) {
  const int w = film.width, h = film.height;
  const int frames = film.framesPerSecond * film.seconds;
  const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 1.0;
  // The pan eases to a stop; the title fades in over the second half; the first quarter second
  // brightens out of the dusk.
  const double ease = 1.0 - (1.0 - t) * (1.0 - t);
  const int pan = static_cast<int>(std::lround(ease * (plates.plain.m_nWidth - w)));
  const double titleAlpha = std::clamp((t - 0.5) * 2.5, 0.0, 1.0);
  const double light = 0.4 + 0.6 * std::clamp(t * film.seconds * 4.0, 0.0, 1.0);
  CPaint p(frame);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = plates.plain.GetPixelColor(x + pan, y);
      const uint32_t b = plates.titled.GetPixelColor(x + pan, y);
      const uint32_t c = a == b ? a : LerpColor(a, b, titleAlpha);
      frame.SetPixel(x, y, ShadeColour(c, light));
    }
  p.GoldFrame(p.Bounds(), std::max(2, h / 60));
  return true;
}

}  // namespace

bool WriteTitleFilm(const std::string& path, const TitleFilm& film) {
  if (film.width <= 0 || film.height <= 0 || film.framesPerSecond <= 0 || film.seconds <= 0)
    return false;
  // Several films of the set are the same film: each is made once per run.
  static std::map<std::tuple<int, int, int, int, FilmContainer>, std::vector<uint8_t>> s_made;
  const FilmContainer container = FilmContainerOfPath(path);
  const auto key =
      std::make_tuple(film.width, film.height, film.framesPerSecond, film.seconds, container);
  auto it = s_made.find(key);
  if (it == s_made.end()) it = s_made.emplace(key, MakeTitleFilm(film, container)).first;
  if (it->second.empty()) return false;
  CFileStream fs;
  return fs.Open(path.c_str(), "wb") && fs.Write(it->second.data(), it->second.size());
}

std::vector<uint8_t> MakeTitleFilm(const TitleFilm& film, FilmContainer container) {
  Plates plates;
  if (!PaintPlates(film, plates)) return {};
  FilmFormat format;
  format.container = container;
  format.width = film.width;
  format.height = film.height;
  format.framesPerSecond = film.framesPerSecond;
  format.frameCount = film.framesPerSecond * film.seconds;
  format.picture = [&](int f, CMyImage& picture) { return Frame(film, plates, f, picture); };
  format.sound = [&](uint32_t first, uint32_t count, int16_t* out) {
    for (uint32_t i = 0; i < count; ++i)
      out[i] = static_cast<int16_t>(std::lround(SampleAt(film, first + i) * 30000.0));
  };
  format.sampleRate = static_cast<int>(kTitleFilmAudioRate);
  return EncodeFilm(format);
}

}  // namespace sampledata
