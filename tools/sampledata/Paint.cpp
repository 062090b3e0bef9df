/*
 * Paints sample pictures on an image canvas in plain software. Pixel helpers at the bottom read,
 * write and mix colours; fills, textures, frames, shapes and text are built on them and clip to
 * the canvas. Textures take their variation from seeded lattice noise, so the same seed and
 * coordinates give the same picture. Text goes through one shared store of FreeType faces and
 * rendered glyphs, which opens a face when it is first asked for and leaves a message behind when
 * that fails. Layers paint over each other, so the order of calls within a texture matters.
 */
#include "sampledata/Paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/CodePage.h"

namespace sampledata {

namespace {

constexpr uint32_t kNationColours[kNationColourCount] = {
    MakeColorValue(176, 30, 36),   MakeColorValue(222, 120, 30),  MakeColorValue(230, 196, 40),
    MakeColorValue(40, 160, 130),  MakeColorValue(36, 64, 168),   MakeColorValue(110, 40, 140),
    MakeColorValue(220, 120, 160), MakeColorValue(112, 70, 36),   MakeColorValue(50, 180, 210),
    MakeColorValue(30, 30, 34),    MakeColorValue(236, 236, 226), MakeColorValue(40, 130, 44),
    MakeColorValue(84, 100, 56),   MakeColorValue(30, 150, 150),  MakeColorValue(150, 60, 36),
    MakeColorValue(120, 150, 110), MakeColorValue(210, 190, 150), MakeColorValue(140, 176, 220),
    MakeColorValue(150, 150, 158),
};

// Hashes a lattice point and a seed to 32 well-spread bits. Unsigned arithmetic wraps by
// definition, so negative coordinates and large products are fine. Changing a constant changes
// every texture.
uint32_t Mix32(uint32_t seed, int32_t x, int32_t y) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Eases t from 0 to 1 with zero slope at both ends, which hides the creases plain linear blending
// would leave at cell borders; 0.25 becomes 0.15625.
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }

// Does no bounds check: the callers test Inside first. The offsets are worked out in 64 bits so
// that large canvases do not overflow an int.
uint8_t* PixelAt(CMyImage& img, int x, int y) {
  return img.m_pPixels + int64_t{img.m_nPitch} * y +
         int64_t{CMyImage::GetBytesPerPixel(img.m_nFormat)} * x;
}

bool Inside(const CMyImage& img, int x, int y) {
  return img.m_pPixels && x >= 0 && y >= 0 && x < img.m_nWidth && y < img.m_nHeight;
}

// Writes an opaque colour (alpha 255 on 32-bit canvases).
void Put(CMyImage& img, int x, int y, uint32_t colour) {
  // Pixels off the canvas are dropped, so shapes may hang over its edges.
  if (!Inside(img, x, y)) return;
  if (img.m_nFormat != IMGFMT_BGR24 && img.m_nFormat != IMGFMT_BGRA32) {
    img.SetPixel(x, y, colour);
    return;
  }
  // Both direct formats store blue first; other formats go through the image's own setter above.
  uint8_t* p = PixelAt(img, x, y);
  p[0] = static_cast<uint8_t>(ColorBlue(colour));
  p[1] = static_cast<uint8_t>(ColorGreen(colour));
  p[2] = static_cast<uint8_t>(ColorRed(colour));
  if (img.m_nFormat == IMGFMT_BGRA32) p[3] = 255;
}

// Has no bounds check, unlike Put, so coordinates must be clipped beforehand. For the two direct
// formats the alpha byte is left out of the answer.
uint32_t Get(const CMyImage& img, int x, int y) {
  if (img.m_nFormat != IMGFMT_BGR24 && img.m_nFormat != IMGFMT_BGRA32)
    return img.GetPixelColor(x, y);
  const uint8_t* p = img.m_pPixels + int64_t{img.m_nPitch} * y +
                     int64_t{CMyImage::GetBytesPerPixel(img.m_nFormat)} * x;
  return MakeColorValue(p[2], p[1], p[0]);
}

// LerpColor in integers (weights of 1/256), for the per-pixel strokes.
uint32_t Lerp(uint32_t a, uint32_t b, double t) {
  // The weight runs from 0 to 256, not 255, so that t = 1 gives exactly b. Halfway from 0 to 255
  // the weight is 128 and the result (255 * 128 + 128) >> 8 = 128.
  const auto w = static_cast<uint32_t>(std::clamp(t, 0.0, 1.0) * 256.0 + 0.5);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= (((ca * (256 - w) + cb * w + 128) >> 8) & 0xFF) << shift;
  }
  return out;
}

// A rectangle wholly off the canvas comes back with its edges crossed; the loops over it then run
// zero times, so callers need no test of their own.
CRect2i ClipTo(const CMyImage& img, const CRect2i& rc) {
  return CRect2i(std::max(rc.m_nLeft, 0), std::max(rc.m_nTop, 0),
                 std::min(rc.m_nRight, img.m_nWidth), std::min(rc.m_nBottom, img.m_nHeight));
}

// ---------------------------------------------------------------- typeface

const char* const kFaceFiles[] = {
    "DejaVuSans.ttf",  "DejaVuSans-Bold.ttf",     "DejaVuSerif.ttf",         "DejaVuSerif-Bold.ttf",
    "DejaVuSerif.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
};
// Tried in this order; the first folder that holds a readable file wins.
const char* const kFaceFolders[] = {"/usr/share/fonts/truetype/dejavu/",
                                    "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"};

std::string g_typefaceError;

// Ordered by face, then size, then character, as the map of rendered glyphs needs.
struct GlyphKey {
  int face;
  int size;
  uint32_t codePoint;
  bool operator<(const GlyphKey& o) const {
    return std::tie(face, size, codePoint) < std::tie(o.face, o.size, o.codePoint);
  }
};

// The library, one FreeType face per Face, and the glyphs rendered so far (every font of the
// set renders the same few hundred glyphs at a few sizes).
class CTypefaces {
 public:
  // The faces go first because they belong to the library, and closing the library would already
  // destroy them.
  ~CTypefaces() {
    for (FT_Face f : m_faces)
      if (f) FT_Done_Face(f);
    if (m_library) FT_Done_FreeType(m_library);
  }

  // Opens the library and the face on first use and sets the size on each call. The FreeType face
  // is shared between sizes, so the answer holds the asked size just until the next call for the
  // same face. Null means failure, with the reason in g_typefaceError; a missing file is looked
  // for again next time.
  FT_Face Sized(Face face, int pixelSize) {
    // The enum value indexes both kFaceFiles and m_faces, so the three have to keep the same order
    // and length.
    const int i = static_cast<int>(face);
    if (!m_library && FT_Init_FreeType(&m_library) != 0) {
      m_library = nullptr;
      g_typefaceError = "FreeType could not be started";
      return nullptr;
    }
    if (!m_faces[static_cast<size_t>(i)]) {
      for (const char* folder : kFaceFolders) {
        const std::string path = std::string(folder) + kFaceFiles[i];
        FT_Face f = nullptr;
        if (FT_New_Face(m_library, path.c_str(), 0, &f) == 0) {
          m_faces[static_cast<size_t>(i)] = f;
          break;
        }
      }
      if (!m_faces[static_cast<size_t>(i)]) {
        g_typefaceError = std::string("typeface ") + kFaceFiles[i] +
                          " not found (the fonts-dejavu-core package installs it)";
        return nullptr;
      }
      if (face == Face::SerifItalic) {
        // The core package has no italic serif: the upright one leans by a shear of 0.2.
        FT_Matrix shear = {0x10000, 0x3333, 0, 0x10000};
        // The shear stays on the face, so once after opening is enough. In 16.16 fixed point
        // 0x3333 is about 0.2: a point 10 pixels above the baseline moves 2 to the right. The
        // upright serif has its own slot, though it loads the same file, and stays straight.
        FT_Set_Transform(m_faces[static_cast<size_t>(i)], &shear, nullptr);
      }
    }
    FT_Face f = m_faces[static_cast<size_t>(i)];
    // A width of 0 tells FreeType to use the height for both.
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
      g_typefaceError = "no size " + std::to_string(pixelSize) + " of " + kFaceFiles[i];
      return nullptr;
    }
    return f;
  }

  // Answers a stored glyph or renders and stores it. The pointer stays valid while the store
  // lives, since entries are held by unique_ptr and not removed. Failures are not stored, and a
  // null answer makes the text methods skip the character.
  const GlyphBitmap* Glyph(Face face, int pixelSize, uint32_t codePoint) {
    const GlyphKey key{static_cast<int>(face), pixelSize, codePoint};
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second.get();
    FT_Face f = Sized(face, pixelSize);
    if (!f) return nullptr;
    const FT_UInt index = FT_Get_Char_Index(f, codePoint);
    // Index 0 is the face's missing-character glyph; refusing it keeps empty boxes out of the
    // text.
    if (index == 0 || FT_Load_Glyph(f, index, FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
      return nullptr;
    auto g = std::make_unique<GlyphBitmap>();
    const FT_Bitmap& bm = f->glyph->bitmap;
    g->width = static_cast<int>(bm.width);
    g->rows = static_cast<int>(bm.rows);
    g->left = f->glyph->bitmap_left;
    g->top = f->glyph->bitmap_top;
    // Advances are in 1/64 pixel; adding 32 rounds to the nearest whole pixel, so 680 (10.6
    // pixels) gives 11.
    g->advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    // The coverage is copied because FreeType reuses the glyph's bitmap on the next load. Rows are
    // packed to the glyph's width, while the source rows are bitmap pitch apart. A space has no
    // pixels, so nothing is copied and its advance alone counts.
    g->coverage.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->rows));
    for (int y = 0; y < g->rows; ++y)
      for (int x = 0; x < g->width; ++x)
        g->coverage[static_cast<size_t>(y * g->width + x)] =
            bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + x];
    const GlyphBitmap* out = g.get();
    m_glyphs.emplace(key, std::move(g));
    return out;
  }

 private:
  FT_Library m_library = nullptr;
  std::array<FT_Face, 7> m_faces{};
  std::map<GlyphKey, std::unique_ptr<GlyphBitmap>> m_glyphs;
};

// One store for all canvases, created at the first request, so each glyph is rendered once per
// face and size.
CTypefaces& Typefaces() {
  static CTypefaces faces;
  return faces;
}

// The cast keeps bytes above 127 from turning negative where char is signed.
uint32_t CodePointOf(char ch) { return plat::AnsiCharToWide(static_cast<unsigned char>(ch)); }

}  // namespace

// An index outside the table gives a middle grey instead of reading past it.
uint32_t NationColour(int index) {
  return index >= 0 && index < kNationColourCount ? kNationColours[index] : MakeColorValue(128, 128, 128);
}

// Uses the top 24 bits, as many as a float holds exactly, so the result is at least 0 and stays
// below 1.
float CNoise::Hash(int32_t x, int32_t y) const {
  return static_cast<float>(Mix32(m_seed, x, y) >> 8) / static_cast<float>(1u << 24);
}

// Smooth noise: blends the hashes of the four lattice corners around the point, first along x on
// both rows, then along y. At whole coordinates it equals Hash of that point.
float CNoise::Value(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  // floor, not a plain cast, finds the cell for negative coordinates too: -0.25 lies in cell -1 at
  // 0.75, not in cell 0.
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const float tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
  // The pictures are painted pixel by pixel, and a lattice cell spans many pixels: each slot keeps
  // the corners of the last cell of one lattice row it was asked for (the octaves of a fractal
  // and the rows fall in different slots mostly), so that its hashes are not worked out again.
  struct Corners {
    uint32_t seed = 0;
    int32_t ix = 0, iy = 0;
    bool held = false;
    float a = 0, b = 0, c = 0, d = 0;
  };
  thread_local std::array<Corners, 64> t_corners;
  // The shift leaves six bits, 0 to 63, the size of the array. The column is left out of the slot
  // number, so moving along a row reuses one slot.
  Corners& k = t_corners[(m_seed * 0x9E3779B1u ^ static_cast<uint32_t>(iy) * 0x85EBCA6Bu) >> 26];
  // Different rows and seeds can share a slot, so the whole key is compared. The held flag is
  // needed because a fresh slot would otherwise match seed 0 at cell (0, 0).
  if (!k.held || k.seed != m_seed || k.ix != ix || k.iy != iy)
    k = {m_seed, ix, iy, true, Hash(ix, iy), Hash(ix + 1, iy), Hash(ix, iy + 1),
         Hash(ix + 1, iy + 1)};
  const float a = k.a, b = k.b, c = k.c, d = k.d;
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Adds octaves of halved strength and doubled detail. Dividing by the summed strengths, 1.75 for
// three octaves, brings the result back to the range of a single one. Fewer than one octave counts
// as one.
float CNoise::Fractal(float x, float y, int octaves) const {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f, f = 1.0f;
  for (int o = 0; o < std::max(octaves, 1); ++o) {
    // Each octave on its own lattice, so the octaves do not line up.
    sum += amplitude * CNoise(m_seed + 101u * static_cast<uint32_t>(o)).Value(x * f, y * f);
    total += amplitude;
    amplitude *= 0.5f;
    f *= 2.0f;
  }
  return sum / total;
}

// Like Fractal, but for a tile that spans 0 to 1 in x and y and repeats without a seam. The
// lattice wraps at the period, and the period doubles per octave (4, 8, 16 for four cells), so
// every octave closes at the same tile edge.
float CNoise::TiledFractal(float x, float y, int cells, int octaves) const {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
  int period = std::max(cells, 1);
  for (int o = 0; o < std::max(octaves, 1); ++o) {
    const CNoise octave(m_seed + 101u * static_cast<uint32_t>(o));
    const float fx = x * period, fy = y * period;
    const float lx = std::floor(fx), ly = std::floor(fy);
    const int ix = static_cast<int>(lx), iy = static_cast<int>(ly);
    auto at = [&](int gx, int gy) {
      // The second modulo handles negative points, whose remainder is negative in C++: with period
      // 4, -1 becomes 3.
      return octave.Hash(((gx % period) + period) % period, ((gy % period) + period) % period);
    };
    const float tx = SmoothStep(fx - lx), ty = SmoothStep(fy - ly);
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    sum += amplitude * (top + (bottom - top) * ty);
    total += amplitude;
    amplitude *= 0.5f;
    period *= 2;
  }
  return sum / total;
}

// Scales each channel, rounds and clamps it; above 1 lightens, below 1 darkens. 200 at 1.5 would
// be 300 and stays at 255, so strong lightening can shift the hue.
uint32_t ShadeColour(uint32_t colour, double factor) {
  auto c = [factor](uint32_t v) {
    return static_cast<uint32_t>(std::clamp(static_cast<int>(v * factor + 0.5), 0, 255));
  };
  return MakeColorValue(c(ColorRed(colour)), c(ColorGreen(colour)), c(ColorBlue(colour)));
}

// Hands out a copy, so the caller may change it without touching the store. On false `out` is left
// as it was.
bool RenderGlyph(Face face, int pixelSize, uint32_t codePoint, GlyphBitmap& out) {
  const GlyphBitmap* g = Typefaces().Glyph(face, pixelSize, codePoint);
  if (!g) return false;
  out = *g;
  return true;
}

// Metrics are in 1/64 pixel and rounded up, so that no part of the line is cut: 845 (13.2 pixels)
// gives 14. The answer is 0 when the face cannot be had.
int FaceAscender(Face face, int pixelSize) {
  FT_Face f = Typefaces().Sized(face, pixelSize);
  return f ? static_cast<int>((f->size->metrics.ascender + 63) >> 6) : 0;
}

int FaceLineHeight(Face face, int pixelSize) {
  FT_Face f = Typefaces().Sized(face, pixelSize);
  return f ? static_cast<int>((f->size->metrics.height + 63) >> 6) : 0;
}

// The message of the last failure. A later success does not clear it, and a character missing from
// a face does not set it.
const std::string& LastTypefaceError() { return g_typefaceError; }

// ---------------------------------------------------------------- strokes

void CPaint::Blend(int x, int y, uint32_t colour, double weight) {
  // Shapes rely on this test: they pass coordinates beyond the canvas and zero weights at their
  // soft edges.
  if (!Inside(m_img, x, y) || weight <= 0.0) return;
  // Full weight needs no mixing, and Put makes the pixel opaque.
  if (weight >= 1.0) return Put(m_img, x, y, colour);
  const uint32_t mixed = Lerp(Get(m_img, x, y), colour, weight);
  if (m_img.m_nFormat == IMGFMT_BGRA32) {
    uint8_t* p = PixelAt(m_img, x, y);
    // The old alpha has to be read before Put, which overwrites it with 255.
    const uint8_t a = p[3];
    Put(m_img, x, y, mixed);
    // Moves alpha towards opaque by the same weight: a clear pixel covered by half ends at 128, an
    // opaque one stays at 255.
    p[3] = static_cast<uint8_t>(std::lround(a + (255 - a) * weight));
    return;
  }
  Put(m_img, x, y, mixed);
}

void CPaint::Fill(const CRect2i& rc, uint32_t colour) {
  const CRect2i c = ClipTo(m_img, rc);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) Put(m_img, x, y, colour);
}

// Each pixel's share is measured from the unclipped rectangle, so a part hanging off the canvas
// does not shift the colours.
void CPaint::Gradient(const CRect2i& rc, uint32_t from, uint32_t to, bool vertical) {
  const CRect2i c = ClipTo(m_img, rc);
  const int span = vertical ? rc.m_nBottom - rc.m_nTop : rc.m_nRight - rc.m_nLeft;
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      const int at = vertical ? y - rc.m_nTop : x - rc.m_nLeft;
      // Dividing by span - 1 lets the last row or column reach `to` exactly: five rows give 0,
      // 0.25, 0.5, 0.75 and 1. A single row takes `from`.
      Put(m_img, x, y, Lerp(from, to, span > 1 ? static_cast<double>(at) / (span - 1) : 0.0));
    }
}

// Noise is sampled at canvas coordinates, not from the rectangle's corner, so adjoining rectangles
// painted with the same arguments join without a seam. `scale` is the size in pixels of the
// coarsest noise cell, at least 1.
void CPaint::Mottle(const CRect2i& rc, uint32_t dark, uint32_t light, uint32_t seed, float scale,
                    int octaves) {
  const CRect2i c = ClipTo(m_img, rc);
  const CNoise noise(seed);
  const float inv = 1.0f / std::max(scale, 1.0f);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      // The stretch below turns a value of 0.75 into 0.95 and cuts off what leaves the range 0 to
      // 1.
      const float n = noise.Fractal(x * inv, y * inv, octaves);
      // Stretch the contrast: fractal sums crowd around the middle.
      const double t = std::clamp((n - 0.5) * 1.8 + 0.5, 0.0, 1.0);
      Put(m_img, x, y, Lerp(dark, light, t));
    }
}

// Lays the mottled ground, the fibres over it, and last the vignette, which darkens both towards
// the edges.
void CPaint::Parchment(const CRect2i& rc, uint32_t seed) {
  Mottle(rc, palette::kParchmentDark, palette::kParchmentLight, seed, 90.0f, 5);
  // Fibres: faint short streaks.
  const CNoise fibres(seed ^ 0x5A5Au);
  const CRect2i c = ClipTo(m_img, rc);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      // A noise cell is 2 pixels wide and 12.5 high here, which draws the streaks upright.
      const float f = fibres.Value(x * 0.5f, y * 0.08f);
      // Just the peaks of the noise show, at a weight of at most 0.3.
      if (f > 0.8f) Blend(x, y, palette::kParchmentDark, (f - 0.8f) * 1.5);
    }
  Vignette(rc, 0.45);
}

// Cuts a mottled ground into courses of blocks. The ground comes first because each block then
// tints and bevels the pixels it finds.
void CPaint::Stone(const CRect2i& rc, uint32_t seed, int blockHeight) {
  Mottle(rc, palette::kStoneDark, palette::kStoneLight, seed, 40.0f, 5);
  const CNoise blocks(seed + 7u);
  const int bh = std::max(blockHeight, 6);
  for (int row = 0; rc.m_nTop + row * bh < rc.m_nBottom; ++row) {
    const int top = rc.m_nTop + row * bh;
    const int bottom = std::min(top + bh, rc.m_nBottom);
    // Odd courses start one block height further left, half the shortest block, so that joints of
    // neighbouring courses seldom meet.
    const int offset = (row % 2) * bh;
    for (int left = rc.m_nLeft - offset; left < rc.m_nRight;) {
      // Blocks are two to just under three heights long: 40 to 59 pixels for a height of 20. The
      // length hangs on the block's position and the seed.
      const int width = bh * 2 + static_cast<int>(blocks.Hash(left, row) * bh);
      // The block is trimmed to the rectangle, but `left` and `width` keep their full values, so
      // the next block starts where the untrimmed one ends.
      const CRect2i block(std::max(left, rc.m_nLeft), top, std::min(left + width, rc.m_nRight),
                          bottom);
      // Each block a little lighter or darker than the next.
      const double tint = 0.85 + 0.3 * blocks.Hash(row, left);
      const CRect2i cb = ClipTo(m_img, block);
      for (int y = cb.m_nTop; y < cb.m_nBottom; ++y)
        for (int x = cb.m_nLeft; x < cb.m_nRight; ++x)
          Put(m_img, x, y, ShadeColour(Get(m_img, x, y), tint));
      // Comes before the joints, which must cover the bevel's outermost dark lines.
      Bevel(block, std::max(1, bh / 12), 0.3);
      // The mortar joint: the block's bottom and right line.
      Fill(CRect2i(block.m_nLeft, bottom - 1, block.m_nRight, bottom), palette::kStoneDark);
      Fill(CRect2i(block.m_nRight - 1, top, block.m_nRight, bottom), palette::kStoneDark);
      left += width;
    }
  }
}

// Draws grain running along x: a wave over the rows, bent by slow noise and broken up by a finer
// one.
void CPaint::Wood(const CRect2i& rc, uint32_t seed) {
  const CRect2i c = ClipTo(m_img, rc);
  const CNoise grain(seed);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      // The warp reaches 6 and is multiplied by 4 below, so a ring wanders by up to 24 rows; the
      // rings themselves are about 7 rows apart.
      const float warp = grain.Fractal(x * 0.01f, y * 0.05f, 3) * 6.0f;
      const double ring = 0.5 + 0.5 * std::sin((y + warp * 4.0) * 0.9);
      // The mix stays between 0.25 and 0.75, short of the pure dark and light wood colours.
      const double t = 0.25 + 0.5 * ring * grain.Value(x * 0.02f, y * 0.3f);
      Put(m_img, x, y, Lerp(palette::kWoodDark, palette::kWoodLight, t));
    }
  // Plank joints every 22 pixels.
  for (int y = rc.m_nTop + 21; y < rc.m_nBottom; y += 22)
    Fill(CRect2i(rc.m_nLeft, y, rc.m_nRight, y + 1), palette::kShadow);
}

// Shades the existing pixels of a band along the edges: top and left lighter, bottom and right
// darker, or the other way round when sunken. It needs the surface painted beforehand.
void CPaint::Bevel(const CRect2i& rc, int thickness, double strength, bool sunken) {
  const int w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  // Held to half the shorter side, so opposite bands do not overlap; a rectangle under 2 pixels
  // wide or high gets no bevel.
  const int t = std::min({thickness, w / 2, h / 2});
  if (t <= 0) return;
  const CRect2i c = ClipTo(m_img, rc);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      const int dl = x - rc.m_nLeft, dt = y - rc.m_nTop;
      const int dr = rc.m_nRight - 1 - x, db = rc.m_nBottom - 1 - y;
      // The distance to the nearest lit edge and to the nearest dark one decide which band the
      // pixel belongs to.
      const int nearLight = std::min(dl, dt), nearDark = std::min(dr, db);
      if (std::min(nearLight, nearDark) >= t) continue;
      // Equal distances occur on the mitres of the top right and bottom left corners; there the
      // nearer of the left and right edges decides, so each pixel gets one side.
      const bool light = nearLight < nearDark ? true : (nearLight > nearDark ? false : dl < dr);
      // Full strength at the edge, weaker inwards: 1, 0.875, 0.75 and 0.625 for a thickness of 4.
      const double fade = 1.0 - static_cast<double>(std::min(nearLight, nearDark)) / t * 0.5;
      const double f = (light != sunken ? 1.0 + strength * fade : 1.0 - strength * fade);
      Put(m_img, x, y, ShadeColour(Get(m_img, x, y), f));
    }
}

// Draws one-pixel rings from the outside in. At least three are asked for, so that a bright line
// fits between the two dark ones; a small rectangle ends the loop early.
void CPaint::GoldFrame(const CRect2i& rc, int thickness) {
  const int t = std::max(thickness, 3);
  for (int i = 0; i < t; ++i) {
    const CRect2i r(rc.m_nLeft + i, rc.m_nTop + i, rc.m_nRight - i, rc.m_nBottom - i);
    if (r.m_nRight <= r.m_nLeft || r.m_nBottom <= r.m_nTop) break;
    // Dark lines outside and inside, a rounded bright band between.
    const double across = (i + 0.5) / t;
    uint32_t colour;
    if (i == 0 || i == t - 1)
      colour = palette::kGoldDark;
    else
      colour = LerpColor(palette::kGold, palette::kGoldLight,
                         std::max(0.0, 1.0 - std::abs(across - 0.4) * 2.5));
    // The sides have their own shades, lit from the top left. Later sides overwrite shared
    // corners, and the right one starts a row lower so that the top keeps its right corner.
    Fill(CRect2i(r.m_nLeft, r.m_nTop, r.m_nRight, r.m_nTop + 1), ShadeColour(colour, 1.1));
    Fill(CRect2i(r.m_nLeft, r.m_nTop, r.m_nLeft + 1, r.m_nBottom), ShadeColour(colour, 1.05));
    Fill(CRect2i(r.m_nLeft, r.m_nBottom - 1, r.m_nRight, r.m_nBottom), ShadeColour(colour, 0.8));
    Fill(CRect2i(r.m_nRight - 1, r.m_nTop + 1, r.m_nRight, r.m_nBottom), ShadeColour(colour, 0.85));
  }
}

// Darkens towards the edges. The fourth powers keep the middle flat: near a corner d is close to
// 1, in the middle of an edge 0.5, and halfway to a corner about 0.06.
void CPaint::Vignette(const CRect2i& rc, double strength) {
  const CRect2i c = ClipTo(m_img, rc);
  const double cx = (rc.m_nLeft + rc.m_nRight - 1) * 0.5, cy = (rc.m_nTop + rc.m_nBottom - 1) * 0.5;
  // The lower bound of 1 avoids dividing by zero for an empty rectangle.
  const double hx = std::max(1.0, (rc.m_nRight - rc.m_nLeft) * 0.5);
  const double hy = std::max(1.0, (rc.m_nBottom - rc.m_nTop) * 0.5);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      const double dx = (x - cx) / hx, dy = (y - cy) / hy;
      const double d = std::min(1.0, (dx * dx * dx * dx + dy * dy * dy * dy) * 0.5);
      // Pixels with hardly any darkening are left as they are, which saves work over most of the
      // centre.
      if (d > 0.02) Put(m_img, x, y, ShadeColour(Get(m_img, x, y), 1.0 - strength * d));
    }
}

// The box reaches a pixel beyond the radius to take in the soft rim; parts outside the canvas are
// dropped by Blend.
void CPaint::Disc(double cx, double cy, double radius, uint32_t colour, double weight) {
  const int x0 = static_cast<int>(std::floor(cx - radius - 1));
  const int x1 = static_cast<int>(std::ceil(cx + radius + 1));
  const int y0 = static_cast<int>(std::floor(cy - radius - 1));
  const int y1 = static_cast<int>(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured from the pixel's centre. With radius 5 the coverage is 1 at distance 4.5, a half
      // at 5 and 0 at 5.5, a rim one pixel wide.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      Blend(x, y, colour, weight * std::clamp(radius - d + 0.5, 0.0, 1.0));
    }
}

// Takes x, y pairs and closes the outline from the last point to the first. Fewer than three
// points draw nothing. Where an outline crosses itself, areas enclosed twice stay empty by the
// even-odd rule.
void CPaint::Polygon(const std::vector<double>& xy, uint32_t colour, double weight) {
  const size_t n = xy.size() / 2;
  if (n < 3) return;
  double top = xy[1], bottom = xy[1], left = xy[0], right = xy[0];
  for (size_t i = 0; i < n; ++i) {
    left = std::min(left, xy[2 * i]);
    right = std::max(right, xy[2 * i]);
    top = std::min(top, xy[2 * i + 1]);
    bottom = std::max(bottom, xy[2 * i + 1]);
  }
  // Limits the work to the canvas; the coverage row below is indexed from x0.
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int x1 = std::min(m_img.m_nWidth, static_cast<int>(std::ceil(right)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(m_img.m_nHeight, static_cast<int>(std::ceil(bottom)) + 1);
  if (x1 <= x0) return;
  // Four sub-rows per pixel row, even-odd crossings, horizontal coverage exact per span.
  constexpr int kSub = 4;
  std::vector<double> cover(static_cast<size_t>(x1 - x0));
  std::vector<double> xs;
  for (int y = y0; y < y1; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0);
    for (int s = 0; s < kSub; ++s) {
      // The sub-rows are sampled at their middles: y + 0.125, 0.375, 0.625 and 0.875.
      const double sy = y + (s + 0.5) / kSub;
      xs.clear();
      for (size_t i = 0; i < n; ++i) {
        const double ax = xy[2 * i], ay = xy[2 * i + 1];
        const double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
        // Counting one end of the edge but not the other makes a corner shared by two edges count
        // once where the outline passes through. It also rules out level edges, so by - ay is not
        // zero here.
        if ((ay <= sy) != (by <= sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
      }
      std::sort(xs.begin(), xs.end());
      // Sorted crossings pair up as entry and exit of the filled area.
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double a = std::max(xs[k], static_cast<double>(x0));
        const double b = std::min(xs[k + 1], static_cast<double>(x1));
        for (int x = static_cast<int>(std::floor(a)); x < b && x < x1; ++x) {
          // The share of pixel x inside the span: a span from 2.3 to 4.5 gives 0.7, 1 and 0.5 to
          // pixels 2, 3 and 4, each then divided by the four sub-rows.
          const double c = std::min(b, x + 1.0) - std::max(a, static_cast<double>(x));
          if (c > 0) cover[static_cast<size_t>(x - x0)] += c / kSub;
        }
      }
    }
    // The sum is capped at 1 because rounding could lift it slightly above.
    for (int x = x0; x < x1; ++x)
      Blend(x, y, colour, weight * std::min(1.0, cover[static_cast<size_t>(x - x0)]));
  }
}

// Draws a rectangle turned along the line, with flat ends at the end points.
void CPaint::Line(double x0, double y0, double x1, double y1, double width, uint32_t colour) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  // Without a length there is no direction to divide by, so a dot of the line's width is drawn.
  if (len <= 0.0) return Disc(x0, y0, width * 0.5, colour);
  // Half the width at right angles to the line: a level line at y = 5 with width 2 fills from 4 to
  // 6.
  const double nx = -dy / len * width * 0.5, ny = dx / len * width * 0.5;
  Polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}, colour);
}

void CPaint::Flag(const CRect2i& rc, int nationColour, int pattern) {
  const uint32_t field = NationColour(nationColour);
  // Colours 10 and 16 are pale themselves, so their charge is blood red instead of light
  // parchment, which would hardly show.
  const uint32_t second = nationColour == 10 || nationColour == 16 ? palette::kBlood
                                                                   : palette::kParchmentLight;
  const double l = rc.m_nLeft, t = rc.m_nTop, r = rc.m_nRight, b = rc.m_nBottom;
  const double w = r - l, h = b - t;
  Gradient(rc, ShadeColour(field, 1.15), ShadeColour(field, 0.8), true);
  // Any number picks one of five patterns; the added 5 brings negative ones into range, so -1
  // becomes 4, the fess.
  switch (((pattern % 5) + 5) % 5) {
    case 0:  // a cross
      Fill(CRect2i(static_cast<int>(l + w * 0.3), rc.m_nTop, static_cast<int>(l + w * 0.42),
                   rc.m_nBottom),
           second);
      Fill(CRect2i(rc.m_nLeft, static_cast<int>(t + h * 0.42), rc.m_nRight,
                   static_cast<int>(t + h * 0.58)),
           second);
      break;
    case 1:  // per bend
      Polygon({l, t, r, b, l, b}, ShadeColour(second, 0.95));
      break;
    case 2:  // a chevron
      Polygon({l, b, l + w * 0.5, t + h * 0.3, r, b, r, b - h * 0.25, l + w * 0.5, t + h * 0.55,
               l, b - h * 0.25},
              second);
      break;
    case 3:  // a roundel
      Disc(l + w * 0.5, t + h * 0.5, std::min(w, h) * 0.28, second);
      break;
    default:  // a fess
      Fill(CRect2i(rc.m_nLeft, static_cast<int>(t + h / 3), rc.m_nRight,
                   static_cast<int>(t + 2 * h / 3)),
           second);
      break;
  }
  // The frame goes on last to cover the ends of the charge. Smaller flags go without, since
  // GoldFrame takes at least 3 pixels per side: a 12 by 10 flag keeps a field of 6 by 4.
  if (w >= 12 && h >= 10) {
    GoldFrame(rc, std::max(2, static_cast<int>(std::min(w, h) / 12)));
  }
}

// Answers the widest line's sum of advances. Characters without a glyph add nothing, as in Text,
// so measured and drawn widths agree; a slanted glyph's ink may reach slightly past it.
int CPaint::MeasureText(const std::string& text, const TextStyle& style) const {
  int widest = 0, pen = 0;
  for (char ch : text) {
    if (ch == '\n') {
      pen = 0;
      continue;
    }
    const GlyphBitmap* g = Typefaces().Glyph(style.face, style.size, CodePointOf(ch));
    if (g) pen += g->advance;
    widest = std::max(widest, pen);
  }
  return widest;
}

// x and y are the top left of the first line, not the baseline. Answers the width of the widest
// line.
int CPaint::Text(int x, int y, const std::string& text, const TextStyle& style) {
  const int ascender = FaceAscender(style.face, style.size);
  const int line = FaceLineHeight(style.face, style.size);
  // One pixel for sizes below 32, two from 32 on.
  const int offset = std::max(1, style.size / 16);
  // The whole shadow is drawn before the letters, so that no letter's shadow falls on its
  // neighbour. Without a shadow the first pass is skipped.
  for (int pass = style.shadow ? 0 : 1; pass < 2; ++pass) {
    const int d = pass == 0 ? offset : 0;
    const uint32_t colour = pass == 0 ? style.shadowColour : style.colour;
    int pen = x, base = y + ascender;
    for (char ch : text) {
      if (ch == '\n') {
        pen = x;
        base += line;
        continue;
      }
      const GlyphBitmap* g = Typefaces().Glyph(style.face, style.size, CodePointOf(ch));
      if (!g) continue;
      for (int gy = 0; gy < g->rows; ++gy)
        for (int gx = 0; gx < g->width; ++gx) {
          const uint8_t c = g->coverage[static_cast<size_t>(gy * g->width + gx)];
          // The glyph's `top` counts upwards from the baseline, hence the subtraction; its
          // coverage serves as the blending weight and smooths the edges.
          if (c) Blend(pen + g->left + gx + d, base - g->top + gy + d, colour, c / 255.0);
        }
      pen += g->advance;
    }
  }
  return MeasureText(text, style);
}

// Chooses the size itself and ignores the one in `style`, which is passed by value for that
// reason.
void CPaint::Word(const CRect2i& rc, const std::string& word, TextStyle style) {
  // Starts at 11 or the height less 8, then shrinks until 3 pixels are free on either side.
  // Shrinking stops at 6, so a long word can still stick out.
  style.size = std::min(11, rc.m_nBottom - rc.m_nTop - 8);
  while (style.size > 6 && MeasureText(word, style) > rc.m_nRight - rc.m_nLeft - 6) --style.size;
  TextCentred(rc, word, style);
}

// Centres the block of lines by height and each line by its own width. The rectangle just places
// the text and does not clip it.
void CPaint::TextCentred(const CRect2i& rc, const std::string& text, const TextStyle& style) {
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  const int line = FaceLineHeight(style.face, style.size);
  const int h = line * lines;
  // Lines are centred one by one.
  int y = rc.m_nTop + (rc.m_nBottom - rc.m_nTop - h) / 2;
  size_t start = 0;
  // The comparison includes the end, so empty text or a final line break yields one more empty
  // line, matching the count above.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string one = text.substr(start, end - start);
    const int w = MeasureText(one, style);
    Text(rc.m_nLeft + (rc.m_nRight - rc.m_nLeft - w) / 2, y, one, style);
    y += line;
    // Steps over the line break; after the last line this passes the text's size and ends the
    // loop.
    start = end + 1;
  }
}

}  // namespace sampledata
