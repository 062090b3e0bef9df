#include "sampledata/TerrainArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleImages.h"

namespace sampledata {

namespace {

constexpr double kTau = 6.28318530717958647692;

bool Named(const std::string& name, const char* what) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(what) != std::string::npos;
}

// Every pixel from a function of its place in [0, 1) x [0, 1).
template <class F>
void Shade(CPaint& p, F colourAt) {
  const CMyImage& img = p.Image();
  for (int y = 0; y < img.m_nHeight; ++y)
    for (int x = 0; x < img.m_nWidth; ++x)
      p.Blend(x, y,
              colourAt(static_cast<float>(x) / static_cast<float>(img.m_nWidth),
                       static_cast<float>(y) / static_cast<float>(img.m_nHeight)),
              1.0);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) { return LerpColor(a, b, std::clamp(t, 0.0, 1.0)); }

// Grass with dirt patches; `dry` moves it towards trodden earth.
void Ground(CPaint& p, uint32_t seed, double dry) {
  const CNoise grass(seed), dirt(seed + 1u), fine(seed + 2u);
  const uint32_t grassDark = MakeColorValue(52, 82, 34), grassLight = MakeColorValue(104, 134, 60);
  const uint32_t earth = MakeColorValue(112, 94, 62);
  Shade(p, [&](float u, float v) {
    const double g = grass.TiledFractal(u, v, 8, 4);
    const double d = dirt.TiledFractal(u, v, 4, 4);
    const double f = fine.TiledFractal(u, v, 64, 2);
    uint32_t c = Mix(grassDark, grassLight, (g - 0.5) * 1.8 + 0.5);
    c = Mix(c, earth, std::clamp((d - (0.62 - dry * 0.2)) * 6.0, 0.0, 1.0) * (0.6 + 0.4 * dry));
    return ShadeColour(c, 0.85 + 0.3 * f);
  });
}

void Water(CPaint& p, uint32_t seed) {
  const CNoise ripples(seed);
  Shade(p, [&](float u, float v) {
    const double n = ripples.TiledFractal(u, v, 8, 3);
    const double wave = 0.5 + 0.5 * std::sin((v * 6.0 + n * 1.5) * kTau);
    uint32_t c = Mix(MakeColorValue(28, 58, 96), MakeColorValue(58, 102, 140), n);
    return Mix(c, MakeColorValue(170, 200, 220), std::pow(wave, 12.0) * 0.5);
  });
}

// Clouds over a sky colour, tiling; `cover` 0..1 how much of the sky they hide.
uint32_t CloudAt(const CNoise& n, float u, float v, uint32_t sky, double cover, int cells) {
  const double c = n.TiledFractal(u, v, cells, 5);
  const double a = std::clamp((c - (0.62 - cover * 0.3)) * 3.5, 0.0, 0.9);
  return Mix(sky, Mix(MakeColorValue(236, 236, 240), MakeColorValue(150, 150, 164), c - 0.4), a);
}

// A side of the sky box: the zenith's blue at the top to the haze at the horizon at the bottom,
// with a band of clouds; the sides repeat across so the four meet without seams.
void SkySide(CPaint& p, uint32_t seed, bool overcast) {
  const CNoise clouds(seed);
  const uint32_t zenith = overcast ? MakeColorValue(92, 108, 130) : MakeColorValue(58, 98, 168);
  const uint32_t haze = overcast ? MakeColorValue(196, 196, 190) : MakeColorValue(206, 214, 216);
  Shade(p, [&](float u, float v) {
    const uint32_t sky = Mix(zenith, haze, std::pow(v, 1.6));
    // Clouds thin out towards the horizon and are squashed by the distance.
    const double cover = (overcast ? 0.8 : 0.55) * (1.0 - v * 0.6);
    return CloudAt(clouds, u, v * 2.5f, sky, cover, 4);
  });
}

void SkyCeiling(CPaint& p, uint32_t seed, bool overcast) {
  const CNoise clouds(seed);
  const uint32_t zenith = overcast ? MakeColorValue(92, 108, 130) : MakeColorValue(58, 98, 168);
  Shade(p, [&](float u, float v) { return CloudAt(clouds, u, v, zenith, overcast ? 0.8 : 0.5, 4); });
}

void Bark(CPaint& p, const CRect2i& rc, uint32_t seed) {
  const CNoise n(seed);
  for (int y = rc.m_nTop; y < rc.m_nBottom; ++y)
    for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
      const double grain = n.Fractal(x * 0.5f, y * 0.04f, 3);
      p.Blend(x, y, Mix(MakeColorValue(44, 30, 20), MakeColorValue(104, 78, 52), grain), 1.0);
    }
}

void Leaves(CPaint& p, const CRect2i& rc, uint32_t seed) {
  p.Mottle(rc, MakeColorValue(20, 44, 18), MakeColorValue(56, 96, 40), seed, 16.0f, 4);
  const CNoise n(seed + 5u);
  for (int k = 0; k < 260; ++k) {
    const double x = rc.m_nLeft + n.Hash(k, 1) * (rc.m_nRight - rc.m_nLeft);
    const double y = rc.m_nTop + n.Hash(k, 2) * (rc.m_nBottom - rc.m_nTop);
    p.Disc(x, y, 1.5 + 2.0 * n.Hash(k, 3), Mix(MakeColorValue(70, 120, 44),
                                                  MakeColorValue(30, 64, 26), n.Hash(k, 4)),
           0.8);
  }
}

void Pebbles(CPaint& p, uint32_t seed) {
  p.Mottle(p.Bounds(), MakeColorValue(96, 86, 66), MakeColorValue(150, 138, 110), seed, 20.0f, 3);
  const CNoise n(seed + 3u);
  const int w = p.Image().m_nWidth, h = p.Image().m_nHeight;
  for (int k = 0; k < w * h / 120; ++k) {
    const double x = n.Hash(k, 1) * w, y = n.Hash(k, 2) * h, r = 1.5 + 3.5 * n.Hash(k, 3);
    const uint32_t c = Mix(MakeColorValue(90, 90, 88), MakeColorValue(176, 170, 160), n.Hash(k, 4));
    // Stones that reach past an edge come back in at the other, so the texture tiles.
    for (int dx : {-w, 0, w})
      for (int dy : {-h, 0, h}) {
        p.Disc(x + dx + 0.8, y + dy + 0.8, r, palette::kShadow, 0.5);
        p.Disc(x + dx, y + dy, r, c);
      }
  }
}

void Road(CPaint& p, uint32_t seed) {
  const CNoise n(seed);
  Shade(p, [&](float u, float v) {
    const double d = n.TiledFractal(u, v, 8, 4);
    uint32_t c = Mix(MakeColorValue(96, 78, 52), MakeColorValue(140, 118, 84), d);
    // Two wheel ruts along v.
    for (double rut : {0.3, 0.7}) {
      const double off = std::abs(u - rut - 0.02 * std::sin(v * kTau));
      if (off < 0.05) c = ShadeColour(c, 0.75 + off * 4.0);
    }
    return c;
  });
}

void Canvas(CPaint& p, uint32_t seed) {
  const CNoise n(seed);
  Shade(p, [&](float u, float v) {
    const double weave = 0.5 + 0.25 * std::sin(u * 256.0 * kTau / 4) * std::sin(v * 256.0 * kTau / 4);
    uint32_t c = Mix(MakeColorValue(196, 180, 142), MakeColorValue(226, 214, 180),
                     n.TiledFractal(u, v, 4, 3) * 0.6 + weave * 0.4);
    // Stripes of the first nation's colour, one down the middle of each quarter: the tents
    // wrap the picture once round, so a tent of four panels has one down each.
    if (std::fabs(std::fmod(u * 4.0, 1.0) - 0.5) < 0.125) c = Mix(c, NationColour(4), 0.7);
    return c;
  });
}

// A house: thatch in the upper half (straw streaks running down the roof), whitewashed plaster
// between dark timbers in the lower half (the house mesh maps them so).
void House(CPaint& p, uint32_t seed) {
  const CNoise straw(seed), plaster(seed + 1u);
  Shade(p, [&](float u, float v) {
    if (v < 0.5f) {
      const double s = straw.TiledFractal(u * 8.0f, v * 0.5f, 16, 3);
      const double row = std::fmod(v * 12.0, 1.0);  // courses of straw bundles
      return ShadeColour(Mix(MakeColorValue(120, 96, 52), MakeColorValue(196, 166, 98), s),
                         0.8 + 0.25 * row);
    }
    const double w = (v - 0.5) * 2.0;
    uint32_t c = Mix(MakeColorValue(200, 192, 170), MakeColorValue(236, 230, 214),
                     plaster.TiledFractal(u, v, 8, 3));
    // Posts, a sill, a rail and a brace per bay, and a shuttered window in every other bay.
    const double bay = std::fmod(u * 4.0, 1.0);
    const bool post = bay < 0.08 || w < 0.06 || w > 0.94 || std::abs(w - 0.5) < 0.03 ||
                      (w < 0.5 && std::abs(bay - 0.08 - (0.5 - w) * 1.6) < 0.05);
    const bool window = static_cast<int>(u * 4.0) % 2 == 1 && bay > 0.4 && bay < 0.75 &&
                        w > 0.15 && w < 0.42;
    if (post) c = Mix(MakeColorValue(50, 34, 22), MakeColorValue(84, 58, 36), plaster.Hash(
                                                                                  int(u * 64), 7));
    if (window) c = std::abs(bay - 0.575) < 0.02 ? MakeColorValue(70, 50, 30)
                                                   : MakeColorValue(30, 26, 24);
    return c;
  });
}

}  // namespace

bool DrawTerrainTexture(CMyImage& img, const std::string& name, uint32_t fallback) {
  const bool mesh = Named(name, "meshtex");
  const int size = mesh || Named(name, "water") ? 128 : 256;
  if (!MakeCanvas(img, size, size)) return false;
  CPaint p(img);
  const uint32_t seed = SeedOfName(name);
  const bool overcast = Named(name, "castle");
  if (Named(name, "ground")) {
    Ground(p, seed, overcast ? 0.6 : 0.1);
  } else if (Named(name, "detail_grass")) {
    Ground(p, seed, 0.0);
    // Tufts: short light blades, wrapped at the edges.
    const CNoise tufts(seed + 9u);
    for (int k = 0; k < 500; ++k) {
      const double x = tufts.Hash(k, 1) * size, y = tufts.Hash(k, 2) * size;
      const double lean = (tufts.Hash(k, 3) - 0.5) * 3.0, len = 3.0 + 4.0 * tufts.Hash(k, 4);
      for (int dx : {-size, 0, size})
        p.Line(x + dx, y, x + dx + lean, y - len, 1.0, MakeColorValue(126, 160, 74));
    }
  } else if (Named(name, "detail_ford") || Named(name, "meshtex_ford")) {
    Pebbles(p, seed);
  } else if (Named(name, "detail_road")) {
    Road(p, seed);
  } else if (Named(name, "water")) {
    Water(p, seed);
  } else if (Named(name, "_sky_") && Named(name, "_front")) {
    SkyCeiling(p, seed, overcast);  // the box's ceiling
  } else if (Named(name, "_sky_") && Named(name, "_back")) {
    Ground(p, seed, overcast ? 0.5 : 0.2);  // the box's floor, far below the field
  } else if (Named(name, "_sky_")) {
    // The sides of a field's box are one picture that repeats round: drawn once per run.
    static std::map<bool, std::vector<uint8_t>> s_sides;
    std::vector<uint8_t>& side = s_sides[overcast];
    const size_t bytes = static_cast<size_t>(img.m_nPitch) * static_cast<size_t>(img.m_nHeight);
    if (side.size() == bytes) {
      std::memcpy(img.m_pPixels, side.data(), bytes);
    } else {
      SkySide(p, SeedOfName(overcast ? "castle sky" : "open sky"), overcast);
      side.assign(img.m_pPixels, img.m_pPixels + bytes);
    }
  } else if (Named(name, "meshtex_tree")) {
    // Leaves in the top half, bark in the bottom half (the tree mesh maps them so).
    Leaves(p, CRect2i(0, 0, size, size / 2), seed);
    Bark(p, CRect2i(0, size / 2, size, size), seed);
  } else if (Named(name, "meshtex_castle")) {
    // Grey ashlar above, the keep's warm sandstone below (the castle meshes map them so).
    p.Stone(CRect2i(0, 0, size, size / 2), seed, size / 8);
    p.Stone(CRect2i(0, size / 2, size, size), seed + 1u, size / 10);
    for (int y = size / 2; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint32_t c = img.GetPixelColor(x, y);
        p.Blend(x, y, MakeColorValue(std::min(255u, ColorRed(c) * 2 + 40),
                                     std::min(255u, ColorGreen(c) * 2 + 20),
                                     std::min(255u, ColorBlue(c) + 30)),
                1.0);
      }
  } else if (Named(name, "meshtex_house")) {
    House(p, seed);
  } else if (Named(name, "meshtex_camp")) {
    Canvas(p, seed);
  } else {
    p.Mottle(p.Bounds(), ShadeColour(fallback, 0.7), ShadeColour(fallback, 1.2), seed, 24.0f, 4);
  }
  return true;
}

namespace {

// A cell of an object picture: points measured from the middle of its bottom edge, y up.
struct CellPainter {
  CMyImage& img;
  int left, width, height;
  void Put(int x, int y, uint32_t colour) const {
    const int px = left + width / 2 + x, py = height - 1 - y;
    if (px < left || px >= left + width || py < 0 || py >= height) return;
    (void)img.SetPixel(px, py, colour | 0xFF000000u);
  }
  // A box from (x0, y0) to (x1, y1), shaded by noise.
  void Box(int x0, int y0, int x1, int y1, uint32_t colour, const CNoise& noise) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        Put(x, y, ShadeColour(colour, 0.8 + 0.4 * noise.Value(x * 0.3f, y * 0.3f)));
  }
};

}  // namespace

bool WriteObjectPicture(const std::string& path, const std::string& name, int cells, int cellWidth,
                        int cellHeight) {
  CMyImage img;
  if (cells < 1 || !MakeCanvas(img, cells * cellWidth, cellHeight, IMGFMT_BGRA32)) return false;
  const CNoise noise(0x5EED0B7u);
  const uint32_t bark = MakeColorValue(92, 62, 36), leaves = MakeColorValue(52, 112, 40);
  const uint32_t plaster = MakeColorValue(214, 200, 170), thatch = MakeColorValue(170, 138, 70);
  const uint32_t flame = MakeColorValue(250, 150, 40), soot = MakeColorValue(50, 44, 40);
  for (int c = 0; c < cells; ++c) {
    const CellPainter cell{img, c * cellWidth, cellWidth, cellHeight};
    const float damage = cells > 1 ? static_cast<float>(c) / static_cast<float>(cells - 1) : 0.0f;
    const int w = cellWidth / 2, h = cellHeight;
    if (name == "Tree") {
      // Leaning further each frame until it lies on the ground.
      const float lean = damage * 1.45f, s = std::sin(lean), k = std::cos(lean);
      for (int t = 0; t < h - 4; ++t)
        for (int a = -w; a < w; ++a) {
          const float r = static_cast<float>(a) / static_cast<float>(w);
          const float up = static_cast<float>(t) / static_cast<float>(h);
          const bool trunk = up < 0.45f && std::abs(r) < 0.08f;
          const float dy = (up - 0.62f) / 0.36f;
          const bool crown = up >= 0.3f && r * r + dy * dy < 1.0f;
          if (!trunk && !crown) continue;
          const int x = static_cast<int>(static_cast<float>(a) * k + static_cast<float>(t) * s);
          const int y = static_cast<int>(static_cast<float>(t) * k - static_cast<float>(a) * s * 0.3f);
          const uint32_t base = trunk && !crown ? bark : leaves;
          cell.Put(x, std::max(0, y), ShadeColour(base, 0.7 + 0.6 * noise.Value(a * 0.4f, t * 0.4f)));
        }
    } else if (name == "House") {
      const int wall = h * 2 / 5 - static_cast<int>(damage * h / 5);
      cell.Box(-w * 3 / 4, 0, w * 3 / 4, wall, damage < 1.0f ? plaster : soot, noise);
      if (damage < 1.0f)
        for (int y = wall; y < h - 4; ++y) {
          const int half = (w * 7 / 8) * (h - 4 - y) / std::max(1, h - 4 - wall);
          for (int x = -half; x < half; ++x)
            cell.Put(x, y, ShadeColour(thatch, 0.75 + 0.5 * noise.Value(x * 0.5f, y * 0.2f)));
        }
      if (damage > 0.0f && damage < 1.0f)
        for (int y = wall / 2; y < h - 8; ++y)
          for (int x = -w / 2; x < w / 2; ++x)
            if (noise.Value(x * 0.2f, y * 0.15f) > 0.62f) cell.Put(x, y, flame);
    } else if (name == "Palisade") {
      // Stakes side by side; more of them fall as the frames go on.
      const int stake = std::max(4, cellWidth / 16);
      for (int x = -w + 2, i = 0; x + stake < w; x += stake + 2, ++i) {
        const bool down = noise.Hash(i, 7) < damage;
        const int top = down ? h / 6 : h - 4 - static_cast<int>(noise.Hash(i, 3) * 6.0f);
        cell.Box(x, 0, x + stake, top, bark, noise);
      }
    } else {
      cell.Box(-w / 6, 0, w / 6, h - 4, bark, noise);
    }
  }
  return SUCCEEDED(img.Save(path.c_str()));
}

bool WriteTerrainTexture(const std::string& path, const std::string& name, uint32_t fallback) {
  CMyImage img;
  if (!DrawTerrainTexture(img, name, fallback)) return false;
  return WritePictureAsNamed(img, path);
}

}  // namespace sampledata
