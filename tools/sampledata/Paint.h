// The drawing kit of the sample data set: one palette, seeded value noise and the few strokes
// every picture of the set is made of (parchment and stone fills, bevelled frames, gradients,
// discs and polygons, heraldic flags, text in a real typeface). Everything is seeded, so the
// same call draws the same pixels on every run.
//
// Colours are the game's colour values (MakeColorValue: red in bits 0-7, green 8-15, blue
// 16-23). On 32-bit canvases the strokes write alpha 255 unless they say otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"

namespace sampledata {

// The palette: warm parchment and ink, gold trim, grey stone, dark wood, a night-blue sky.
namespace palette {
constexpr uint32_t kInk = MakeColorValue(46, 32, 20);
constexpr uint32_t kParchmentLight = MakeColorValue(240, 226, 188);
constexpr uint32_t kParchmentDark = MakeColorValue(196, 170, 118);
constexpr uint32_t kGold = MakeColorValue(214, 176, 88);
constexpr uint32_t kGoldLight = MakeColorValue(255, 230, 150);
constexpr uint32_t kGoldDark = MakeColorValue(112, 80, 30);
constexpr uint32_t kStoneLight = MakeColorValue(128, 124, 116);
constexpr uint32_t kStoneDark = MakeColorValue(62, 60, 58);
constexpr uint32_t kWoodLight = MakeColorValue(120, 78, 44);
constexpr uint32_t kWoodDark = MakeColorValue(58, 34, 20);
constexpr uint32_t kNight = MakeColorValue(18, 22, 44);
constexpr uint32_t kDusk = MakeColorValue(120, 70, 60);
constexpr uint32_t kBlood = MakeColorValue(128, 24, 20);
constexpr uint32_t kShadow = MakeColorValue(16, 12, 8);
constexpr uint32_t kKey = MakeColorValue(255, 0, 255);
}  // namespace palette

// The nation colours an army may have: 0 to 18.
constexpr int kNationColourCount = 19;
// The colour of nation colour 0-18 (red, orange, yellow, green-cyan, blue, purple, pink, brown,
// cyan, black, white, green, army green, turquoise, rusty red, faded green, beige, pale blue,
// silver); any other index gives grey.
uint32_t NationColour(int index);

// Seeded value noise on an integer lattice, smoothly interpolated; values in [0, 1].
class CNoise {
 public:
  explicit CNoise(uint32_t seed) : m_seed(seed) {}
  float Value(float x, float y) const;
  // Octaves of halving amplitude and doubling frequency, normalised to [0, 1].
  float Fractal(float x, float y, int octaves) const;
  // A lattice hash in [0, 1]: the same (x, y) always gives the same value.
  float Hash(int32_t x, int32_t y) const;
  // The same, repeating every `period` lattice cells in x and y (textures that tile): with
  // x and y in [0, 1) and `cells` lattice cells across at the coarsest octave.
  float TiledFractal(float x, float y, int cells, int octaves) const;

 private:
  uint32_t m_seed;
};

// The colour scaled by the factor (1 keeps it; above 1 brightens, clamped).
uint32_t ShadeColour(uint32_t colour, double factor);

// The faces of the typeface (DejaVu from fonts-dejavu-core).
enum class Face { Sans, SansBold, Serif, SerifBold, SerifItalic, Mono, MonoBold };

// One glyph rendered by FreeType: 8-bit coverage rows, its offset from the pen position on the
// baseline (left, and top upwards) and the pen's advance, all in pixels.
struct GlyphBitmap {
  int width = 0;
  int rows = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;
};

// The glyph of the Unicode code point at the pixel size; false when the face cannot be loaded
// (LastTypefaceError says why) or has no such glyph.
bool RenderGlyph(Face face, int pixelSize, uint32_t codePoint, GlyphBitmap& out);
// Ascender and line height of the face at the pixel size (0 when it cannot be loaded).
int FaceAscender(Face face, int pixelSize);
int FaceLineHeight(Face face, int pixelSize);
const std::string& LastTypefaceError();

// Text of Windows-1252 bytes ('\n' starts a new line).
struct TextStyle {
  Face face = Face::Sans;
  int size = 16;  // pixels
  uint32_t colour = palette::kInk;
  bool shadow = false;  // a dark copy one pixel (size / 16 at least) right of and below
  uint32_t shadowColour = palette::kShadow;
};

// Drawing on one canvas; every stroke is clipped to it.
class CPaint {
 public:
  explicit CPaint(CMyImage& img) : m_img(img) {}
  CMyImage& Image() { return m_img; }
  CRect2i Bounds() const { return CRect2i(0, 0, m_img.m_nWidth, m_img.m_nHeight); }

  // The colour mixed over the pixel with the weight in [0, 1].
  void Blend(int x, int y, uint32_t colour, double weight);
  void Fill(const CRect2i& rc, uint32_t colour);
  // From `from` at the left (top when vertical) edge to `to` at the right (bottom) edge.
  void Gradient(const CRect2i& rc, uint32_t from, uint32_t to, bool vertical);
  // Noise between two colours; `scale` is the size of the coarsest blobs in pixels.
  void Mottle(const CRect2i& rc, uint32_t dark, uint32_t light, uint32_t seed, float scale,
              int octaves = 4);
  // Mottled parchment with a darker, burnt edge.
  void Parchment(const CRect2i& rc, uint32_t seed);
  // Ashlar: rows of mottled blocks with mortar joints, each block bevelled.
  void Stone(const CRect2i& rc, uint32_t seed, int blockHeight = 24);
  // Planks with grain along x.
  void Wood(const CRect2i& rc, uint32_t seed);
  // Lighter top and left, darker bottom and right edges of the thickness (sunken swaps them).
  void Bevel(const CRect2i& rc, int thickness, double strength = 0.45, bool sunken = false);
  // A gold moulding: dark outer line, bright bevelled band, dark inner line.
  void GoldFrame(const CRect2i& rc, int thickness);
  // Darkens towards the edges of the rectangle (strength 0..1 at the corners).
  void Vignette(const CRect2i& rc, double strength);
  // Antialiased shapes.
  void Disc(double cx, double cy, double radius, uint32_t colour, double weight = 1.0);
  void Polygon(const std::vector<double>& xy, uint32_t colour, double weight = 1.0);
  void Line(double x0, double y0, double x1, double y1, double width, uint32_t colour);
  // A heraldic flag of the nation colour: field, a charge by the pattern, gold border.
  void Flag(const CRect2i& rc, int nationColour, int pattern);

  // Text: the pen starts at (x, y), y being the top of the line (the ascender's height above
  // the baseline). Answers the width of the widest line.
  int Text(int x, int y, const std::string& text, const TextStyle& style);
  // Centred in the rectangle.
  void TextCentred(const CRect2i& rc, const std::string& text, const TextStyle& style);
  int MeasureText(const std::string& text, const TextStyle& style) const;
  // The word a button's picture carries, centred at the largest size up to 11 pixels that fits
  // the cell with a margin, in the style's face and colour.
  void Word(const CRect2i& rc, const std::string& word, TextStyle style = {});

 private:
  CMyImage& m_img;
};

}  // namespace sampledata
