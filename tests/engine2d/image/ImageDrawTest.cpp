/*
 * Checks how CMyImage draws, stretches and tints, by comparing destination pixels with values
 * worked out by hand. Picture builds a source from raw pixel values, Draw or Draw2 puts a block of
 * it into a Target, and the test reads the Target back; bytes that still hold its fill count as
 * not written. Two text tables say which style, source and destination format belong together, and
 * a matrix test runs both calls against them. Wide moves are switched by a setting outside the
 * images, so tests that change it set it back to true at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

const int kFormats[] = {IMGFMT_PAL8,   IMGFMT_PAL8A8, IMGFMT_RGB565,
                        IMGFMT_RGB555, IMGFMT_BGR24,  IMGFMT_BGRA32};

int PixelBytes(int fmt) { return CMyImage::GetBytesPerPixel(fmt); }

// A destination buffer of exactly w x h pixels (no padding), so that the sanitizer build notices
// any write outside it.
struct Target {
  int fmt, w, h;
  std::vector<uint8_t> bytes;
  // The default fill 0xAB marks untouched bytes: a used buffer that still equals a fresh Target of
  // the same size was not drawn into.
  Target(int format, int width, int height, uint8_t fill = 0xAB)
      : fmt(format),
        w(width),
        h(height),
        bytes(static_cast<size_t>(width * height * PixelBytes(format)), fill) {}
  int Pitch() const { return w * PixelBytes(fmt); }
  uint8_t* At(int x, int y) { return bytes.data() + y * Pitch() + x * PixelBytes(fmt); }
  // Joins the bytes of a pixel with the lowest address as the lowest byte, so blue 1, green 2, red
  // 3 read as 0x030201. A 16-bit pixel comes back packed, and a palette pixel as its index.
  uint32_t Pixel(int x, int y) {
    uint32_t v = 0;
    for (int i = PixelBytes(fmt) - 1; i >= 0; --i) v = (v << 8) | At(x, y)[i];
    return v;
  }
  // The inverse of Pixel: the low byte goes first, and bits of v above the pixel size are dropped.
  void SetPixel(int x, int y, uint32_t v) {
    for (int i = 0; i < PixelBytes(fmt); ++i) At(x, y)[i] = static_cast<uint8_t>(v >> (8 * i));
  }
};

// An image of raw pixel values (row by row), with a palette where the format uses one.
struct Picture {
  CMyImage img;
  // The image only points at this array, so a test can change entries after construction and the
  // next draw sees them.
  uint32_t palette[256];
  // Create takes the height before the width. Entry i of the palette is (i, 255 - i, 7i mod 256),
  // so entry 3 is (3, 252, 21).
  Picture(int fmt, int w, int h, const std::vector<uint32_t>& raw = {}) {
    EXPECT_TRUE(img.Create(h, w, w * PixelBytes(fmt), fmt));
    for (int i = 0; i < 256; ++i) palette[i] = MakeColorValue(i, 255 - i, (i * 7) & 0xFF);
    img.m_pPalette = palette;  // attached, not owned
    // Value i lands in column i % w of row i / w. A list shorter than the picture leaves the other
    // pixels as Create made them.
    for (size_t i = 0; i < raw.size(); ++i)
      Set(static_cast<int>(i) % w, static_cast<int>(i) / w, raw[i]);
  }
  // Stores the raw bytes straight into the pixel memory, so 16-bit and palette values arrive
  // without any colour conversion. Rows are found by the image's own pitch.
  void Set(int x, int y, uint32_t raw) {
    uint8_t* p = img.m_pPixels + y * img.m_nPitch + x * PixelBytes(img.m_nFormat);
    for (int i = 0; i < PixelBytes(img.m_nFormat); ++i) p[i] = static_cast<uint8_t>(raw >> (8 * i));
  }
  // Members are destroyed after this body, so the image has already let go of the palette when its
  // own destructor runs. The array is part of Picture and must not be released by the image.
  ~Picture() { img.m_pPalette = nullptr; }
};

// The members of the tone'd tables as "style source: destinations".
using Member = std::tuple<int, int, int>;
// Expands each table line into the product of its styles and destinations: "67 10 5 15" would give
// (6, 10, 5), (6, 10, 15), (7, 10, 5) and (7, 10, 15).
std::set<Member> Members(const char* table) {
  std::set<Member> out;
  std::istringstream in(table);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string styles;
    int src = 0;
    // Skips the blank first and last lines of the raw strings, where no style word can be read.
    if (!(l >> styles >> src)) continue;
    std::vector<int> dsts;
    for (int d; l >> d;) dsts.push_back(d);
    // Each character is a style of its own, so the tables can only name styles 0 to 9. Style 10 of
    // the matrix is therefore expected to be no member.
    for (char s : styles)
      for (int d : dsts) out.insert({s - '0', src, d});
  }
  return out;
}

// style(s) source destinations...
const char* const kDrawMembers = R"(
  0   5 5 15 20 25 30
  1   5 15 20 25 30
  01 25 15 20 25 30
  01 30 25 30
  45  5 5 15 20 25 30
  45 25 15 20 25 30
  67 10 5 15 20 25 30
  67 30 15 20 25 30
  89  5 5 25 30
  89 25 25 30
  89 30 25 30
)";
// Differs from the table above: the mirrored copy from 5 to 5 is a member here and not there.
// Copies of 32-bit sources are left out because they depend on the sizes; the matrix test adds
// them for stretching only.
const char* const kDraw2Members = R"(
  01  5 5 15 20 25 30
  01 25 15 20 25 30
  45  5 5 15 20 25 30
  45 25 15 20 25 30
  67 10 5 15 20 25 30
  67 30 15 20 25 30
  89  5 5 25 30
  89 25 25 30
)";

class ImageDrawTest : public LogFileTest {};

// A 4 x 4 source of the format with opaque, non-key pixels of index/bytes 1..16.
std::vector<uint32_t> SourceValues(int fmt) {
  std::vector<uint32_t> v;
  for (uint32_t i = 1; i <= 16; ++i) {
    switch (fmt) {
      case IMGFMT_PAL8:
        v.push_back(i);
        break;
      case IMGFMT_PAL8A8:
        // The index is the low byte and the alpha the high byte, here 255 for opaque.
        v.push_back(i | 0xFF00);
        break;
      case IMGFMT_BGRA32:
        // At i = 16 the colour is 0x305070, so no byte ever carries into the next and each pixel
        // keeps its own colour.
        v.push_back(0xFF000000u | (i * 0x030507));
        break;
      default:
        // Also serves the 16-bit formats, for which Picture::Set keeps the low two bytes.
        v.push_back(i * 0x030507);
        break;
    }
  }
  return v;
}

}  // namespace

TEST_F(ImageDrawTest, StyleByFormatMatrix) {
  const std::set<Member> drawMembers = Members(kDrawMembers);
  const std::set<Member> draw2Members = Members(kDraw2Members);
  const float opacity = 1.0f;
  for (int style = 0; style <= 10; ++style) {
    for (int src : kFormats) {
      for (int dst : kFormats) {
        SCOPED_TRACE(::testing::Message() << "style " << style << ", " << src << " -> " << dst);
        Picture pic(src, 4, 4, SourceValues(src));
        pic.img.m_dwColorKey = 0xEE;  // no pixel has it

        // Draw: members draw; translucent styles refuse other sources with E_FAIL.
        const bool member = drawMembers.count({style, src, dst}) != 0;
        // This refusal comes before the question of membership: such a source gives E_FAIL
        // whatever the destination, while a permitted source with an unsupported destination gives
        // E_NOTIMPL.
        const bool badTranslucentSource = (style == 8 || style == 9) && src != IMGFMT_PAL8 &&
                                          src != IMGFMT_BGR24 && src != IMGFMT_BGRA32;
        Target t(dst, 4, 4);
        const HRESULT hr =
            pic.img.Draw(t.bytes.data(), dst, t.Pitch(), 0, 0, 4, 4, style, &opacity);
        EXPECT_EQ(hr, badTranslucentSource ? E_FAIL : member ? S_OK : E_NOTIMPL);
        // Checks both directions: a member must change the buffer and a refused combination must
        // leave it as filled. The source values are chosen so that a drawn picture cannot look
        // like the fill.
        EXPECT_EQ(t.bytes != Target(dst, 4, 4).bytes, member) << "drawn exactly when a member";

        // Draw2 stretching 4 x 4 to 8 x 8 and shrinking it to 2 x 2.
        for (int size : {8, 2}) {
          SCOPED_TRACE(size == 8 ? "stretch" : "shrink");
          // A copy from 32 to 32 bits counts as a member only at size 8, because Draw2 stretches
          // such copies but does not shrink them.
          bool member2 = draw2Members.count({style, src, dst}) != 0 ||
                         ((style == 0 || style == 1) && src == IMGFMT_BGRA32 &&
                          dst == IMGFMT_BGRA32 && size == 8);
          Target t2(dst, size, size);
          CRect2i rs(0, 0, 4, 4), rd(0, 0, size, size);
          // Draw2 has no E_FAIL case here: a translucent style with an unsuitable source is simply
          // E_NOTIMPL, unlike in Draw.
          EXPECT_EQ(pic.img.Draw2(t2.bytes.data(), dst, t2.Pitch(), &rs, &rd, style, &opacity),
                    member2 ? S_OK : E_NOTIMPL);
          EXPECT_EQ(t2.bytes != Target(dst, size, size).bytes, member2);
        }
      }
    }
  }
}

TEST_F(ImageDrawTest, ConversionsOfTheCopyStyles) {
  Picture pal(IMGFMT_PAL8, 1, 1, {9});
  pal.palette[9] = MakeColorValue(0x40, 0x80, 0xFF);
  // Worked out from (0x40, 0x80, 0xFF). In 5-6-5 the fields are 64 >> 3 = 8, 128 >> 2 = 32 and 255
  // >> 3 = 31, packed as 0x441F; in 5-5-5 green is 128 >> 3 = 16, which gives 0x221F. The 32-bit
  // result gains alpha 255, and the palette copy carries the index.
  const std::pair<int, uint32_t> fromPalette[] = {{IMGFMT_RGB565, 0x441F},
                                                  {IMGFMT_RGB555, 0x221F},
                                                  {IMGFMT_BGR24, 0x4080FF},
                                                  {IMGFMT_BGRA32, 0xFF4080FF},
                                                  {IMGFMT_PAL8, 9}};
  for (auto [dst, want] : fromPalette) {
    Target t(dst, 1, 1);
    ASSERT_EQ(pal.img.Draw(t.bytes.data(), dst, t.Pitch(), 0, 0, 1, 1, DRAWSTYLE_COPY, nullptr),
              S_OK);
    EXPECT_EQ(t.Pixel(0, 0), want) << dst;
  }
  Picture rgba(IMGFMT_BGRA32, 1, 1, {0x12345678});
  Target t24(IMGFMT_BGR24, 1, 1), t32(IMGFMT_BGRA32, 1, 1);
  rgba.img.Draw(t24.bytes.data(), IMGFMT_BGR24, 3, 0, 0, 1, 1, DRAWSTYLE_COPY, nullptr);
  rgba.img.Draw(t32.bytes.data(), IMGFMT_BGRA32, 4, 0, 0, 1, 1, DRAWSTYLE_COPY, nullptr);
  EXPECT_EQ(t24.Pixel(0, 0), 0x345678u) << "alpha dropped";
  EXPECT_EQ(t32.Pixel(0, 0), 0x12345678u) << "alpha kept";
  Picture rgb(IMGFMT_BGR24, 1, 1, {0x123456});
  Target t32b(IMGFMT_BGRA32, 1, 1);
  rgb.img.Draw(t32b.bytes.data(), IMGFMT_BGRA32, 4, 0, 0, 1, 1, DRAWSTYLE_COPY_MIRRORED, nullptr);
  // A source without alpha arrives opaque. With a single column, mirroring does not change the
  // pixel.
  EXPECT_EQ(t32b.Pixel(0, 0), 0xFF123456u);
}

// 32-bit rows go into 24-bit ones word by word, or eight pixels at a time with the wide
// registers; every width must keep the bytes beside the row, on either path.
TEST_F(ImageDrawTest, ThirtyTwoBitRowsCopiedIntoTwentyFourBitsLeaveTheirNeighboursAlone) {
  for (bool wide : {true, false}) {
    SetImageWideMoves(wide);
    for (int w = 1; w <= 35; ++w) {
      std::vector<uint32_t> raw;
      // The factor i + 1 reaches 70 at most and 3 x 70 = 210 fits a byte, so all the pixels
      // differ. Alpha 0xA0 would show up in a neighbouring byte if it were not dropped.
      for (int i = 0; i < 2 * w; ++i) raw.push_back(0xA0000000u | (0x010203u * (i + 1)));
      Picture pic(IMGFMT_BGRA32, w, 2, raw);
      // Two columns wider than the picture, which is drawn from column 1, so each row has an
      // untouched pixel on either side as a guard.
      Target t(IMGFMT_BGR24, w + 2, 2);
      ASSERT_EQ(pic.img.Draw(t.At(1, 0), IMGFMT_BGR24, t.Pitch(), 0, 0, w, 2, DRAWSTYLE_COPY,
                             nullptr),
                S_OK);
      for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(t.Pixel(0, y), 0xABABABu) << w << " wide " << wide;
        for (int x = 0; x < w; ++x)
          EXPECT_EQ(t.Pixel(1 + x, y), raw[static_cast<size_t>(y * w + x)] & 0xFFFFFFu)
              << w << " wide " << wide;
        EXPECT_EQ(t.Pixel(w + 1, y), 0xABABABu) << w << " wide " << wide;
      }
    }
  }
  SetImageWideMoves(true);
}

// A picture whose rows follow each other without padding, copied whole into a frame of the same
// width, moves as one area in pieces of 64 KB: every byte lands at every alignment of the
// destination, and the bytes before and after the frame stay as they were.
TEST_F(ImageDrawTest, WholeAreaCopiesMoveEveryByteAndNoMore) {
  constexpr int kW = 301, kH = 77;  // 69,531 bytes: a second, shorter piece
  CMyImage img;
  ASSERT_TRUE(img.Create(kH, kW, kW * 3, IMGFMT_BGR24));
  const size_t n = static_cast<size_t>(kW) * 3 * kH;
  // The term i / 251 keeps the pattern from repeating every 256 bytes. Over a distance of 65,536
  // bytes it grows by 261 or 262, which is 5 or 6 in a byte, so a second piece taken from the
  // start of the first would be noticed.
  for (size_t i = 0; i < n; ++i) img.m_pPixels[i] = static_cast<uint8_t>(i * 7 + i / 251);
  for (bool wide : {true, false}) {
    SetImageWideMoves(wide);
    for (size_t offset : {0, 1, 5, 17, 31}) {
      // The 64 spare bytes leave at least 33 after the picture at the largest offset, 31, so
      // writes on both sides can be seen.
      std::vector<uint8_t> frame(n + 64, 0xAB);
      ASSERT_EQ(img.Draw(frame.data() + offset, IMGFMT_BGR24, kW * 3, 0, 0, kW, kH,
                         DRAWSTYLE_COPY, nullptr),
                S_OK);
      EXPECT_TRUE(std::all_of(frame.begin(), frame.begin() + static_cast<ptrdiff_t>(offset),
                              [](uint8_t v) { return v == 0xAB; }));
      EXPECT_EQ(std::memcmp(frame.data() + offset, img.m_pPixels, n), 0)
          << "offset " << offset << " wide " << wide;
      EXPECT_TRUE(std::all_of(frame.begin() + static_cast<ptrdiff_t>(offset + n), frame.end(),
                              [](uint8_t v) { return v == 0xAB; }));
    }
  }
  SetImageWideMoves(true);
}

TEST_F(ImageDrawTest, MirroredStylesReverseEachRowOnly) {
  Picture pic(IMGFMT_BGR24, 3, 2, {1, 2, 3, 4, 5, 6});
  Target t(IMGFMT_BGR24, 3, 2);
  ASSERT_EQ(pic.img.Draw(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), 0, 0, 3, 2,
                         DRAWSTYLE_COPY_MIRRORED, nullptr),
            S_OK);
  // The first row (1, 2, 3) comes out as (3, 2, 1), and the second begins with 6: the order of the
  // rows stays.
  EXPECT_EQ(std::vector<uint32_t>({t.Pixel(0, 0), t.Pixel(1, 0), t.Pixel(2, 0), t.Pixel(0, 1)}),
            std::vector<uint32_t>({3, 2, 1, 6}));

  // A mirrored colour key and a mirrored alpha draw of a part of the image.
  pic.img.m_dwColorKey = 5;
  Target k(IMGFMT_BGR24, 2, 2, 0);
  ASSERT_EQ(pic.img.Draw(k.bytes.data(), IMGFMT_BGR24, k.Pitch(), 1, 0, 2, 2,
                         DRAWSTYLE_COLORKEY_MIRRORED, nullptr),
            S_OK);
  // The block takes columns 1 and 2, that is (2, 3) and (5, 6). Reversed they are (3, 2) and (6,
  // 5), and the 5 is the key, so the 0 of the destination stays there.
  EXPECT_EQ(std::vector<uint32_t>({k.Pixel(0, 0), k.Pixel(1, 0), k.Pixel(0, 1), k.Pixel(1, 1)}),
            std::vector<uint32_t>({3, 2, 6, 0}));
  Picture alpha(IMGFMT_BGRA32, 2, 1, {0xFF0000FF, 0x00FF0000});
  Target a(IMGFMT_BGRA32, 2, 1, 0);
  ASSERT_EQ(alpha.img.Draw(a.bytes.data(), IMGFMT_BGRA32, 8, 0, 0, 2, 1, DRAWSTYLE_ALPHA_MIRRORED,
                           nullptr),
            S_OK);
  EXPECT_EQ(a.Pixel(0, 0), 0xFF000000u) << "the transparent pixel lands on the left";
  // Even an opaque pixel is weighed: (255 x 255) >> 8 = 254, so blue 255 arrives as 0xFE.
  EXPECT_EQ(a.Pixel(1, 0), 0xFF0000FEu);
}

TEST_F(ImageDrawTest, ColourKeyFromTheCornerPixel) {
  // The key is taken from a corner pixel with bytes blue 10, green 20, red 30.
  const uint32_t key = 10 + 20 * 256 + 30 * 65536;
  // Differs from the key by 1 in the red byte alone, so a comparison that left out that byte would
  // skip this pixel too.
  const uint32_t other = 10 + 20 * 256 + 31 * 65536;
  Picture pic(IMGFMT_BGR24, 2, 2, {key, other, 0xC8C8C8, key});
  pic.img.m_dwColorKey = pic.img.GetPixel(0, 0);
  pic.img.m_bUsesColorKey = true;
  const float one = 1.0f;
  // Draws the 2 x 2 picture and returns one destination pixel per source pixel. Draw2 doubles each
  // side, so every second column and row is read, and both calls can be held against the same
  // list. The target starts as 0, which is therefore what a skipped pixel shows.
  auto drawn = [&](int style, bool draw2) {
    Target t(IMGFMT_BGR24, draw2 ? 4 : 2, draw2 ? 4 : 2, 0);
    CRect2i rs(0, 0, 2, 2), rd(0, 0, 4, 4);
    const HRESULT hr =
        draw2 ? pic.img.Draw2(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), &rs, &rd, style, &one)
              : pic.img.Draw(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), 0, 0, 2, 2, style, &one);
    EXPECT_EQ(hr, S_OK);
    const int step = draw2 ? 2 : 1;
    std::vector<uint32_t> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) out.push_back(t.Pixel(x * step, y * step));
    return out;
  };
  for (bool draw2 : {false, true}) {
    SCOPED_TRACE(draw2 ? "Draw2" : "Draw");
    EXPECT_EQ(drawn(DRAWSTYLE_COLORKEY, draw2), std::vector<uint32_t>({0, other, 0xC8C8C8, 0}));
    // Translucent at opacity 1.0: weight 255, so a byte 255 would arrive as 254; keyed skipped.
    EXPECT_EQ(drawn(DRAWSTYLE_TRANSLUCENT, draw2),
              std::vector<uint32_t>({0, 9 + 19 * 256 + 30 * 65536, 0xC7C7C7, 0}));
  }
  // Without m_bUsesColorKey the translucent style draws the key colour too; the colour-key style
  // skips it whatever the flag says.
  pic.img.m_bUsesColorKey = false;
  // Over black the weight 255 turns 10, 20, 30 into 9, 19, 29, which proves that the pixel was
  // drawn and not skipped.
  EXPECT_EQ(drawn(DRAWSTYLE_TRANSLUCENT, false)[0], 9 + 19 * 256 + 29 * 65536u);
  EXPECT_EQ(drawn(DRAWSTYLE_COLORKEY, false)[0], 0u);
}

TEST_F(ImageDrawTest, AlphaAndTranslucentArithmetic) {
  // Alpha 0 over (200, 200, 200, 0): every channel (200 x 255) >> 8 = 199, alpha byte 255.
  Picture clear(IMGFMT_BGRA32, 1, 1, {0x00FFFFFF});
  Target t(IMGFMT_BGRA32, 1, 1);
  t.SetPixel(0, 0, 0x00C8C8C8);
  ASSERT_EQ(clear.img.Draw(t.bytes.data(), IMGFMT_BGRA32, 4, 0, 0, 1, 1, DRAWSTYLE_ALPHA, nullptr),
            S_OK);
  EXPECT_EQ(t.Pixel(0, 0), 0xFFC7C7C7u);

  // Translucent 24-bit at 0.5: weight 127; 200 over 100 gives (200*127 + 100*128) >> 8 = 149.
  const float half = 0.5f;
  // 0.5 x 255 = 127.5 is cut, not rounded, so the destination gets the larger weight, 128.
  EXPECT_EQ(OpacityToAlpha(half), 127);
  EXPECT_EQ(OpacityToAlpha(1.0f), 255);
  Picture grey(IMGFMT_BGR24, 1, 1, {0xC8C8C8});
  Target t24(IMGFMT_BGR24, 1, 1);
  t24.SetPixel(0, 0, 0x646464);
  grey.img.Draw(t24.bytes.data(), IMGFMT_BGR24, 3, 0, 0, 1, 1, DRAWSTYLE_TRANSLUCENT, &half);
  EXPECT_EQ(t24.Pixel(0, 0), 0x959595u);

  // Translucent 32-bit source: weight (pixel alpha x 127) >> 8; the destination keeps its alpha.
  Picture rgba(IMGFMT_BGRA32, 1, 1, {0x80C8C8C8});
  Target t32(IMGFMT_BGRA32, 1, 1);
  t32.SetPixel(0, 0, 0x11646464);
  rgba.img.Draw(t32.bytes.data(), IMGFMT_BGRA32, 4, 0, 0, 1, 1, DRAWSTYLE_TRANSLUCENT, &half);
  const uint32_t w = (0x80 * 127) >> 8;  // 63
  // (200 x 63 + 100 x 192) >> 8 = 31800 >> 8 = 124, so the pixel becomes 0x117C7C7C with its old
  // alpha 0x11.
  const uint32_t c = (200 * w + 100 * (255 - w)) >> 8;
  EXPECT_EQ(t32.Pixel(0, 0), 0x11000000u | c * 0x010101u);

  // A palette source with alpha into 24-bit: the palette colour blended by the pixel's alpha.
  Picture pa(IMGFMT_PAL8A8, 1, 1, {0x8007});
  pa.palette[7] = MakeColorValue(255, 0, 0);
  Target tp(IMGFMT_BGR24, 1, 1, 0);
  pa.img.Draw(tp.bytes.data(), IMGFMT_BGR24, 3, 0, 0, 1, 1, DRAWSTYLE_ALPHA, nullptr);
  // 0x8007 is index 7 with alpha 128. Red becomes (255 x 128) >> 8 = 127 over black, giving
  // 0x7F0000.
  EXPECT_EQ(tp.Pixel(0, 0), ((255u * 128) >> 8) << 16);
}

TEST_F(ImageDrawTest, SixteenBitBlendsOfDrawAndDraw2) {
  // Blue 1 at alpha 64 over a 5-bit field of 4: Draw sums two truncated terms (0 + 23 = 23,
  // field 2), Draw2 truncates once ((64 + 32 x 191) >> 8 = 24, field 3).
  Picture pic(IMGFMT_BGRA32, 1, 1, {0x40000001});
  for (int dst : {IMGFMT_RGB565, IMGFMT_RGB555}) {
    Target t(dst, 1, 1);
    t.SetPixel(0, 0, 4);
    ASSERT_EQ(pic.img.Draw(t.bytes.data(), dst, 2, 0, 0, 1, 1, DRAWSTYLE_ALPHA, nullptr), S_OK);
    EXPECT_EQ(t.Pixel(0, 0), 2u) << dst;
    Target t2(dst, 2, 1);
    t2.SetPixel(0, 0, 4);
    t2.SetPixel(1, 0, 4);
    // The destination is two pixels wide on purpose. Rectangles of equal size are handed on to
    // Draw, which would answer 2 and hide the rounding of Draw2.
    CRect2i rs(0, 0, 1, 1), rd(0, 0, 2, 1);
    ASSERT_EQ(pic.img.Draw2(t2.bytes.data(), dst, 4, &rs, &rd, DRAWSTYLE_ALPHA, nullptr), S_OK);
    EXPECT_EQ(t2.Pixel(0, 0), 3u) << dst;
    EXPECT_EQ(t2.Pixel(1, 0), 3u) << dst;
  }
  // Each field is read from its own place: white under a black half-transparent pixel.
  Picture black(IMGFMT_BGRA32, 1, 1, {0x80000000});
  Target t565(IMGFMT_RGB565, 1, 1), t555(IMGFMT_RGB555, 1, 1);
  t565.SetPixel(0, 0, 0xFFFF);
  // The top bit of a 5-5-5 pixel belongs to no field, so white is 0x7FFF here.
  t555.SetPixel(0, 0, 0x7FFF);
  black.img.Draw(t565.bytes.data(), IMGFMT_RGB565, 2, 0, 0, 1, 1, DRAWSTYLE_ALPHA, nullptr);
  black.img.Draw(t555.bytes.data(), IMGFMT_RGB555, 2, 0, 0, 1, 1, DRAWSTYLE_ALPHA, nullptr);
  // 5-bit fields: (31 x 127) >> 5 = 123 -> 15; 6-bit green: (63 x 127) >> 6 = 125 -> 31.
  EXPECT_EQ(t565.Pixel(0, 0), (15u << 11) | (31u << 5) | 15u);
  // Green has only five bits in this format, so it ends at 15 like the others and not at 31.
  EXPECT_EQ(t555.Pixel(0, 0), (15u << 10) | (15u << 5) | 15u);
}

TEST_F(ImageDrawTest, BlocksAreClippedToTheImage) {
  Picture pic(IMGFMT_BGR24, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  Target wide(IMGFMT_BGR24, 5, 2, 0);
  // The width alone decides: 5 columns exceed the image's 4 and the call is refused, while the
  // blocks below, no wider than the image but partly outside it, are clipped and drawn.
  EXPECT_EQ(pic.img.Draw(wide.bytes.data(), IMGFMT_BGR24, wide.Pitch(), 0, 0, 5, 2, DRAWSTYLE_COPY,
                         nullptr),
            E_INVALIDARG);
  EXPECT_EQ(wide.bytes, Target(IMGFMT_BGR24, 5, 2, 0).bytes) << "a block wider than the image";

  // A block as wide as the image but starting at x = 1 reads only the image's columns 1..3; each
  // lands where it would have landed, the rest of the destination is left alone.
  auto row = [](Target& t, int y) {
    std::vector<uint32_t> v;
    for (int x = 0; x < t.w; ++x) v.push_back(t.Pixel(x, y));
    return v;
  };
  for (int style : {DRAWSTYLE_COPY, DRAWSTYLE_COPY_MIRRORED, DRAWSTYLE_COLORKEY}) {
    SCOPED_TRACE(style);
    // No pixel has this key, so the colour-key style must give the same row as the plain copy.
    pic.img.m_dwColorKey = 0xEEEE;
    Target t(IMGFMT_BGR24, 4, 2, 0);
    ASSERT_EQ(pic.img.Draw(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), 1, 1, 4, 2, style, nullptr),
              S_OK);
    // Columns 1 to 3 of the second row hold 6, 7, 8. Unmirrored they fill places 0 to 2; mirrored,
    // place 3 - k takes the k-th pixel of the block, so the missing fourth pixel leaves its gap on
    // the left.
    EXPECT_EQ(row(t, 0), style == DRAWSTYLE_COPY_MIRRORED ? std::vector<uint32_t>({0, 8, 7, 6})
                                                          : std::vector<uint32_t>({6, 7, 8, 0}));
    EXPECT_EQ(row(t, 1), std::vector<uint32_t>({0, 0, 0, 0}))
        << "row 2 of the image does not exist";
  }
  Target left(IMGFMT_BGR24, 2, 1, 0);
  ASSERT_EQ(pic.img.Draw(left.bytes.data(), IMGFMT_BGR24, 6, -1, 0, 2, 1, DRAWSTYLE_COPY, nullptr),
            S_OK);
  // Column -1 does not exist, so place 0 keeps its 0 and the image's first pixel lands in place 1.
  EXPECT_EQ(row(left, 0), std::vector<uint32_t>({0, 1}));
}

TEST_F(ImageDrawTest, Draw2SamplesColumnsAndRows) {
  // Pixel i of the source has index i and palette copies keep indices, so the returned bytes name
  // the source column that each destination column was taken from.
  auto columns = [](int sw, int dw, int style) {
    std::vector<uint32_t> raw;
    for (int i = 0; i < sw; ++i) raw.push_back(static_cast<uint32_t>(i));
    Picture pic(IMGFMT_PAL8, sw, 1, raw);
    Target t(IMGFMT_PAL8, dw, 1);
    CRect2i rs(0, 0, sw, 1), rd(0, 0, dw, 1);
    EXPECT_EQ(pic.img.Draw2(t.bytes.data(), IMGFMT_PAL8, dw, &rs, &rd, style, nullptr), S_OK);
    return std::vector<int>(t.bytes.begin(), t.bytes.end());
  };
  using V = std::vector<int>;
  EXPECT_EQ(columns(2, 5, DRAWSTYLE_COPY), V({0, 0, 1, 1, 1}));
  EXPECT_EQ(columns(3, 4, DRAWSTYLE_COPY), V({0, 1, 2, 2}));
  // When stretching, mirroring keeps the steps and swaps the columns: 0, 0, 1, 1, 1 becomes 1, 1,
  // 0, 0, 0. It is not the first list read backwards, which would start with three ones.
  EXPECT_EQ(columns(2, 5, DRAWSTYLE_COPY_MIRRORED), V({1, 1, 0, 0, 0}));
  // The first step is 1 and the later ones 2, so columns 8 and 9 are never sampled.
  EXPECT_EQ(columns(10, 5, DRAWSTYLE_COPY), V({0, 1, 3, 5, 7}));
  EXPECT_EQ(columns(4, 3, DRAWSTYLE_COPY), V({0, 1, 2}));
  // When shrinking, the mirrored list is neither 0, 1, 3, 5, 7 read backwards nor 9 minus each of
  // them. Pin the exact columns here before changing the stepping.
  EXPECT_EQ(columns(10, 5, DRAWSTYLE_COPY_MIRRORED), V({7, 6, 4, 2, 0}));

  // Rows follow the same rule; a source rectangle away from the origin samples its own pixels.
  Picture tall(IMGFMT_PAL8, 3, 4, {0, 0, 0, 0, 10, 11, 0, 20, 21, 0, 0, 0});
  Target t(IMGFMT_PAL8, 2, 5);
  // Right and bottom are exclusive: this is the 2 x 2 square 10, 11, 20, 21. Its two rows spread
  // over five as 0, 0, 1, 1, 1, the same steps as two columns over five.
  CRect2i rs(1, 1, 3, 3), rd(0, 0, 2, 5);
  ASSERT_EQ(tall.img.Draw2(t.bytes.data(), IMGFMT_PAL8, 2, &rs, &rd, DRAWSTYLE_COPY, nullptr),
            S_OK);
  EXPECT_EQ(std::vector<int>(t.bytes.begin(), t.bytes.end()),
            V({10, 11, 10, 11, 20, 21, 20, 21, 20, 21}));

  // The destination rectangle is placed inside the destination buffer.
  Target big(IMGFMT_PAL8, 4, 3, 0);
  // The pointer passed to Draw2 is the start of the whole buffer, and the rectangle moves the
  // output to columns 2 and 3 of rows 1 and 2. With Draw the caller moves the pointer instead.
  CRect2i rsmall(1, 1, 2, 2), rd2(2, 1, 4, 3);
  ASSERT_EQ(
      tall.img.Draw2(big.bytes.data(), IMGFMT_PAL8, 4, &rsmall, &rd2, DRAWSTYLE_COPY, nullptr),
      S_OK);
  EXPECT_EQ(std::vector<int>(big.bytes.begin(), big.bytes.end()),
            V({0, 0, 0, 0, 0, 0, 10, 10, 0, 0, 10, 10}));
}

TEST_F(ImageDrawTest, Draw2RefusalsAndDispatch) {
  g_nLogThreshold = 25;
  Picture pic(IMGFMT_BGR24, 20, 10);
  Target t(IMGFMT_BGR24, 10, 10);
  const std::vector<uint8_t> before = t.bytes;
  // The width halves from 20 to 10 while the height doubles from 5 to 10. Draw2 handles one
  // direction per call, so this mixture is refused and logged.
  CRect2i rs(0, 0, 20, 5), rd(0, 0, 10, 10);
  EXPECT_EQ(
      pic.img.Draw2(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), &rs, &rd, DRAWSTYLE_COPY, nullptr),
      E_NOTIMPL);
  std::string log = Log();
  EXPECT_NE(log.find("Draw 2 called, prcDest=(0,0,10,10)W=10,H=10\n"
                     "               prcSrc=(0,0,20,5)W=20,H=5\n"
                     "               nDestFormat:25, nSrcFormat:25, nDrawStyle:0\n"
                     "Error in CMyImage::Draw2:  Cannot shrink along one axis while stretching "
                     "along another.\n"),
            std::string::npos)
      << log;
  // The log file is removed so that the next check sees only the call with equal sizes.
  std::remove("result.txt");

  CRect2i same(0, 0, 10, 10);
  EXPECT_EQ(
      pic.img.Draw2(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), &same, &same, DRAWSTYLE_COPY, nullptr),
      S_OK);
  log = Log();
  EXPECT_NE(log.find("Dispatching Draw2 call to Draw1\n"
                     "Entering CMyImage::Draw, nDestFormat:25, nSrcFormat:25, nDrawStyle:0\n"),
            std::string::npos)
      << log;
  // No opacity is given, yet the answer is E_NOTIMPL and not E_POINTER: the unsupported pair of
  // formats is reported first.
  EXPECT_EQ(pic.img.Draw2(t.bytes.data(), IMGFMT_RGB565, t.Pitch(), &same, &same,
                          DRAWSTYLE_TRANSLUCENT, nullptr),
            E_NOTIMPL)
      << "the same size takes Draw's answer";

  // Empty rectangles draw nothing; inverted ones and sources outside the image are refused.
  t.bytes = before;
  // One case has a source of width 0, the other a destination of width 0. Both count as success.
  const std::pair<CRect2i, CRect2i> cases[] = {
      {CRect2i(0, 0, 0, 5), CRect2i(0, 0, 10, 10)},
      {CRect2i(0, 0, 5, 5), CRect2i(3, 3, 3, 9)},
  };
  for (const auto& [s, d] : cases)
    EXPECT_EQ(
        pic.img.Draw2(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), &s, &d, DRAWSTYLE_COPY, nullptr),
        S_OK);
  // In turn: an inverted source, an inverted destination, a source one column past the 20, one
  // starting at -1, and one ending below row 10. Draw would clip the blocks that reach outside;
  // Draw2 refuses them.
  const std::pair<CRect2i, CRect2i> refused[] = {
      {CRect2i(5, 0, 0, 5), CRect2i(0, 0, 10, 10)},   {CRect2i(0, 0, 5, 5), CRect2i(10, 0, 0, 10)},
      {CRect2i(15, 0, 21, 5), CRect2i(0, 0, 10, 10)}, {CRect2i(-1, 0, 4, 4), CRect2i(0, 0, 10, 10)},
      {CRect2i(0, 8, 2, 11), CRect2i(0, 0, 4, 6)},
  };
  for (const auto& [s, d] : refused)
    EXPECT_EQ(
        pic.img.Draw2(t.bytes.data(), IMGFMT_BGR24, t.Pitch(), &s, &d, DRAWSTYLE_COPY, nullptr),
        E_INVALIDARG);
  EXPECT_EQ(t.bytes, before);

  // Copies of 32-bit sources stretch but never shrink.
  Picture rgba(IMGFMT_BGRA32, 4, 4, SourceValues(IMGFMT_BGRA32));
  Target t32(IMGFMT_BGRA32, 8, 8);
  CRect2i r4(0, 0, 4, 4), r8(0, 0, 8, 8), r2(0, 0, 2, 2);
  EXPECT_EQ(rgba.img.Draw2(t32.bytes.data(), IMGFMT_BGRA32, 32, &r4, &r8, DRAWSTYLE_COPY, nullptr),
            S_OK);
  // The last destination pixel must come from the last source pixel, the sixteenth value.
  EXPECT_EQ(t32.Pixel(7, 7), 0xFF000000u | (16 * 0x030507u));
  EXPECT_EQ(rgba.img.Draw2(t32.bytes.data(), IMGFMT_BGRA32, 32, &r4, &r2, DRAWSTYLE_COPY, nullptr),
            E_NOTIMPL);
}

TEST_F(ImageDrawTest, RefusedInputsLeaveTheDestinationAlone) {
  Picture pal(IMGFMT_PAL8, 2, 2, {1, 2, 3, 4});
  Target t(IMGFMT_BGR24, 2, 2);
  const std::vector<uint8_t> before = t.bytes;
  EXPECT_EQ(
      pal.img.Draw(t.bytes.data(), IMGFMT_BGR24, 6, 0, 0, 2, 2, DRAWSTYLE_TRANSLUCENT, nullptr),
      E_POINTER)
      << "translucent styles need their opacity";
  EXPECT_EQ(pal.img.Draw(nullptr, IMGFMT_BGR24, 6, 0, 0, 2, 2, DRAWSTYLE_COPY, nullptr), E_POINTER);
  pal.img.m_pPalette = nullptr;
  // This needs a destination with colours; the copy from index to index further down works without
  // a palette.
  EXPECT_EQ(pal.img.Draw(t.bytes.data(), IMGFMT_BGR24, 6, 0, 0, 2, 2, DRAWSTYLE_COPY, nullptr),
            E_FAIL)
      << "a palette image without its palette has no colours";
  EXPECT_EQ(t.bytes, before);
  Target same(IMGFMT_PAL8, 2, 2);
  EXPECT_EQ(pal.img.Draw(same.bytes.data(), IMGFMT_PAL8, 2, 0, 0, 2, 2, DRAWSTYLE_COPY, nullptr),
            S_OK)
      << "index copies need no palette";
  EXPECT_EQ(same.Pixel(1, 1), 4u);
  CMyImage empty;
  // Nothing was created, so the image has no drawable format. Even a block of 0 x 0 is refused
  // here and does not count as an empty success.
  EXPECT_EQ(empty.Draw(t.bytes.data(), IMGFMT_BGR24, 6, 0, 0, 0, 0, DRAWSTYLE_COPY, nullptr),
            E_NOTIMPL);
}

TEST_F(ImageDrawTest, EightBitBlendsUseTheNearestPaletteEntry) {
  // Palette: 0 black, 1 white, 2 mid grey, everything else saturated red.
  Picture pic(IMGFMT_PAL8A8, 4, 1, {0xFF00, 0x0000, 0x8000, 0x8001});
  // The red entries lie far from any grey, so the blends below can only settle on black, white or
  // mid grey.
  for (int i = 3; i < 256; ++i) pic.palette[i] = MakeColorValue(255, 0, 0);
  pic.palette[0] = MakeColorValue(0, 0, 0);
  pic.palette[1] = MakeColorValue(255, 255, 255);
  pic.palette[2] = MakeColorValue(128, 128, 128);
  // The destination starts as index 1, white, which is what the blends are made over.
  Target t(IMGFMT_PAL8, 4, 1, 1);
  ASSERT_EQ(pic.img.Draw(t.bytes.data(), IMGFMT_PAL8, 4, 0, 0, 4, 1, DRAWSTYLE_ALPHA, nullptr),
            S_OK);
  // Black at alpha 128 over white gives (255 x 127) >> 8 = 126, nearest to the grey 128 at index
  // 2. White over white stays close to 255 and finds index 1.
  EXPECT_EQ(std::vector<int>(t.bytes.begin(), t.bytes.end()), std::vector<int>({0, 1, 2, 1}))
      << "opaque black, clear black, half black over white, half white over white";
  // No palette is passed, so the answer rests on the table that the draw above filled. This line
  // has to stay before the draw with the other palette.
  EXPECT_EQ(GetBlendedPaletteIndex(0, 1, 128), 2);

  // Another palette refills the table: now index 2 is the black one.
  Picture other(IMGFMT_PAL8, 1, 1, {2});
  for (int i = 0; i < 256; ++i) other.palette[i] = MakeColorValue(255, 0, 0);
  other.palette[2] = MakeColorValue(0, 0, 0);
  other.palette[1] = MakeColorValue(255, 255, 255);
  other.palette[5] = MakeColorValue(120, 120, 120);
  Target t2(IMGFMT_PAL8, 1, 1, 1);
  const float half = 0.5f;
  ASSERT_EQ(
      other.img.Draw(t2.bytes.data(), IMGFMT_PAL8, 1, 0, 0, 1, 1, DRAWSTYLE_TRANSLUCENT, &half),
      S_OK);
  // Weight 127 of black over white gives (255 x 128) >> 8 = 127, nearest to the 120 at index 5.
  // That entry was red in the first palette, so a table left over from it would not lead here.
  EXPECT_EQ(t2.bytes[0], 5);
}

TEST_F(ImageDrawTest, BlendAndBlendBlackTintRectangles) {
  CMyImage img;
  ASSERT_TRUE(img.Create(2, 2, 6, IMGFMT_BGR24));
  std::memset(img.m_pPixels, 255, 12);
  EXPECT_EQ(img.Blend(MakeColorValue(255, 0, 0), 1.0f, CRect2i(0, 0, 1, 1)), S_OK);
  // With weight 255 red becomes (255 x 255) >> 8 = 254, while green and blue drop to 0 because the
  // old colour has weight 0.
  EXPECT_EQ(img.GetPixel(0, 0), 254u << 16) << "bytes (0, 0, 254)";
  EXPECT_EQ(img.GetPixel(1, 0), 0xFFFFFFu) << "outside the rectangle";
  std::memset(img.m_pPixels, 200, 12);
  EXPECT_EQ(img.BlendBlack(0.5f, CRect2i(0, 0, 2, 2)), S_OK);
  EXPECT_EQ(img.GetPixel(1, 1), 0x646464u) << "200 -> 100";
  // Width 0 is already an error for tinting, unlike in Draw2, where an empty rectangle succeeds.
  // The next call has its bottom above its top.
  EXPECT_EQ(img.Blend(0, 1.0f, CRect2i(1, 0, 1, 2)), E_INVALIDARG);
  EXPECT_EQ(img.BlendBlack(1.0f, CRect2i(0, 2, 2, 1)), E_INVALIDARG);
  // A rectangle reaching past the image tints only the image.
  EXPECT_EQ(img.BlendBlack(1.0f, CRect2i(-5, 1, 50, 60)), S_OK);
  // At opacity 1.0 the old value has weight 0, so row 1 turns black; row 0 lies above the
  // rectangle and keeps its 100.
  EXPECT_EQ(img.GetPixel(0, 1), 0u);
  EXPECT_EQ(img.GetPixel(0, 0), 0x646464u);

  CMyImage rgba;
  ASSERT_TRUE(rgba.Create(1, 1, 4, IMGFMT_BGRA32));
  rgba.SetPixel(0, 0, 0x40C8C8C8);
  rgba.BlendBlack(0.5f, CRect2i(0, 0, 1, 1));
  EXPECT_EQ(rgba.GetPixel(0, 0), 0x40646464u) << "alpha untouched";

  CMyImage w565;
  ASSERT_TRUE(w565.Create(1, 1, 2, IMGFMT_RGB565));
  w565.SetPixel(0, 0, 0xFFFFFF);
  w565.BlendBlack(0.5f, CRect2i(0, 0, 1, 1));
  // GetPixel returns the packed fields: 31 halves to 15 and the six-bit green 63 to 31.
  EXPECT_EQ(w565.GetPixel(0, 0), (15u << 11) | (31u << 5) | 15u);

  Picture pal(IMGFMT_PAL8, 1, 1, {3});
  // The call succeeds although it changes nothing: neither the index nor the palette entry may
  // move.
  EXPECT_EQ(pal.img.Blend(0xFFFFFF, 1.0f, CRect2i(0, 0, 1, 1)), S_OK);
  EXPECT_EQ(pal.img.GetPixel(0, 0), 3u);
  EXPECT_EQ(pal.palette[3], MakeColorValue(3, 252, 21)) << "palette images are not tinted";
}

// DrawCells writes what a Draw per cell writes, cells clipped by the image included; a cell
// larger than the image is left out and answered with E_INVALIDARG while the others are drawn.
TEST_F(ImageDrawTest, DrawCellsMatchesOneDrawPerCell) {
  // Each cell gives its destination, its source corner, then width and height. The image is 18 x
  // 10: the third cell loses two columns and one row at the top left, and the fourth spans columns
  // 15 to 20, of which 18 to 20 do not exist.
  const std::vector<CImageCell> cells = {
      {0, 0, 0, 0, 7, 5}, {9, 1, 3, 2, 9, 6}, {2, 8, -2, -1, 5, 4}, {20, 3, 15, 4, 6, 6},
      {1, 1, 0, 0, 40, 2},  // wider than the image
      {14, 9, 16, 0, 2, 8}};
  const float opacity = 0.4f;
  for (int src : {IMGFMT_BGR24, IMGFMT_BGRA32, IMGFMT_PAL8}) {
    for (int style : {DRAWSTYLE_COPY, DRAWSTYLE_COLORKEY, DRAWSTYLE_COLORKEY_MIRRORED,
                      DRAWSTYLE_ALPHA, DRAWSTYLE_TRANSLUCENT}) {
      Picture pic(src, 18, 10);
      // The sum stays below 2^24, so the XOR gives each 32-bit pixel alpha 0x80 and the alpha
      // style really mixes both pictures.
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 18; ++x) pic.Set(x, y, (x * 0x1F3A7u + y * 0x9C5u) ^ 0x80402010u);
      pic.img.m_dwColorKey = pic.img.GetPixel(3, 3);
      // Puts the key into every fourth column of row 5, so keyed styles have gaps inside the
      // cells.
      for (int x = 0; x < 18; x += 4) pic.Set(x, 5, pic.img.m_dwColorKey);
      Target one(IMGFMT_BGR24, 30, 20), all(IMGFMT_BGR24, 30, 20);
      HRESULT expected = S_OK;
      for (const CImageCell& c : cells) {
        const HRESULT hr = pic.img.Draw(one.At(c.m_nDestX, c.m_nDestY), one.fmt, one.Pitch(),
                                        c.m_nSrcX, c.m_nSrcY, c.m_nWidth, c.m_nHeight, style,
                                        &opacity);
        // The first failure is kept and later cells are still drawn. For a pair that is no member,
        // such as 24-bit pixels with the alpha style, that is E_NOTIMPL from the first cell, not
        // the E_INVALIDARG of the wide one.
        if (FAILED(hr) && expected == S_OK) expected = hr;
      }
      const HRESULT hr = pic.img.DrawCells(all.bytes.data(), all.fmt, all.Pitch(), cells.data(),
                                           static_cast<int>(cells.size()), style, &opacity);
      SCOPED_TRACE(testing::Message() << "source " << src << " style " << style);
      EXPECT_EQ(hr, expected);
      // Compares whole buffers, so a pixel written outside the cells counts as a difference too.
      EXPECT_EQ(all.bytes, one.bytes);
    }
  }
}
