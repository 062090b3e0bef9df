/*
 * Draws the sample set's plain pictures: filled rectangles, frames, gradients and text in a small
 * built-in font. The font starts from the platform's system glyphs and adds Windows-1252 letters,
 * composed from a base letter and an accent or drawn whole, in a table built on first use.
 * DrawText asks FontPixel for each dot of a character and paints it as a square through FillRect,
 * which clips to the image. MakeCanvas has to size the image before anything is drawn; DrawPanel
 * does so, then lays down fill, frame and label in that order, and WritePanel saves the result.
 */
#include "sampledata/SampleImages.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/SystemFont.h"

namespace sampledata {

namespace {

using GlyphArt = plat::SystemGlyph;

// Accented capitals are six rows high (rows 1 to 6) under a one-row accent: the capital's glyph
// without the row given here.
struct CapitalRowDropped {
  char ch;
  // Counted from 0 at the top of the capital's seven rows.
  int row;
};
// Each capital used as a base in kAccentedLetters needs an entry here; without one the letter
// would come out as a bare accent, since the rows below it are copied only on a match.
constexpr CapitalRowDropped kCapitalRowsDropped[] = {
    {'A', 1}, {'E', 1}, {'I', 1}, {'N', 0}, {'O', 1}, {'S', 1}, {'U', 0}, {'Y', 1}, {'Z', 1},
};

// Accents over small letters take the glyph's two top rows, over capitals the top row only.
enum class Accent { Grave, Acute, Circumflex, Tilde, Diaeresis, Ring, Caron };
// The strings read from left to right, top row first, and replace rows 0 and 1 of the small
// letter.
constexpr std::array<const char*, 2> SmallAccentRows(Accent accent) {
  switch (accent) {
    case Accent::Grave:
      return {".#...", "..#.."};
    case Accent::Acute:
      return {"...#.", "..#.."};
    case Accent::Circumflex:
      return {"..#..", ".#.#."};
    case Accent::Tilde:
      return {".##.#", "#..#."};
    case Accent::Diaeresis:
      return {".#.#.", "....."};
    case Accent::Ring:
      return {".###.", ".#.#."};  // closed by the letter's top row
    case Accent::Caron:
      return {".#.#.", "..#.."};
  }
  // Reached only by a value outside the enum; blank rows still have the width the table needs.
  return {".....", "....."};
}
// With a single row to spend, the shapes are reduced: the circumflex is one dot and the ring a bar
// of three.
constexpr const char* CapitalAccentRow(Accent accent) {
  switch (accent) {
    case Accent::Grave:
      return ".#...";
    case Accent::Acute:
      return "...#.";
    case Accent::Circumflex:
      return "..#..";
    case Accent::Tilde:
      return ".##.#";
    case Accent::Diaeresis:
      return ".#.#.";
    case Accent::Ring:
      return ".###.";
    case Accent::Caron:
      return "#...#";
  }
  return ".....";
}

// Windows-1252 letters made of an ASCII letter and an accent.
struct AccentedLetter {
  // The byte that gets the composed glyph; base is the ASCII letter whose rows are borrowed.
  char ch;
  char base;
  Accent accent;
};
constexpr AccentedLetter kAccentedLetters[] = {
    {'\x8A', 'S', Accent::Caron},      {'\x8E', 'Z', Accent::Caron},
    {'\x9A', 's', Accent::Caron},      {'\x9E', 'z', Accent::Caron},
    {'\x9F', 'Y', Accent::Diaeresis},  {'\xC0', 'A', Accent::Grave},
    {'\xC1', 'A', Accent::Acute},      {'\xC2', 'A', Accent::Circumflex},
    {'\xC3', 'A', Accent::Tilde},      {'\xC4', 'A', Accent::Diaeresis},
    {'\xC5', 'A', Accent::Ring},       {'\xC8', 'E', Accent::Grave},
    {'\xC9', 'E', Accent::Acute},      {'\xCA', 'E', Accent::Circumflex},
    {'\xCB', 'E', Accent::Diaeresis},  {'\xCC', 'I', Accent::Grave},
    {'\xCD', 'I', Accent::Acute},      {'\xCE', 'I', Accent::Circumflex},
    {'\xCF', 'I', Accent::Diaeresis},  {'\xD1', 'N', Accent::Tilde},
    {'\xD2', 'O', Accent::Grave},      {'\xD3', 'O', Accent::Acute},
    {'\xD4', 'O', Accent::Circumflex}, {'\xD5', 'O', Accent::Tilde},
    {'\xD6', 'O', Accent::Diaeresis},  {'\xD9', 'U', Accent::Grave},
    {'\xDA', 'U', Accent::Acute},      {'\xDB', 'U', Accent::Circumflex},
    {'\xDC', 'U', Accent::Diaeresis},  {'\xDD', 'Y', Accent::Acute},
    {'\xE0', 'a', Accent::Grave},      {'\xE1', 'a', Accent::Acute},
    {'\xE2', 'a', Accent::Circumflex}, {'\xE3', 'a', Accent::Tilde},
    {'\xE4', 'a', Accent::Diaeresis},  {'\xE5', 'a', Accent::Ring},
    {'\xE8', 'e', Accent::Grave},      {'\xE9', 'e', Accent::Acute},
    {'\xEA', 'e', Accent::Circumflex}, {'\xEB', 'e', Accent::Diaeresis},
    {'\xEC', 'i', Accent::Grave},      {'\xED', 'i', Accent::Acute},
    {'\xEE', 'i', Accent::Circumflex}, {'\xEF', 'i', Accent::Diaeresis},
    {'\xF1', 'n', Accent::Tilde},      {'\xF2', 'o', Accent::Grave},
    {'\xF3', 'o', Accent::Acute},      {'\xF4', 'o', Accent::Circumflex},
    {'\xF5', 'o', Accent::Tilde},      {'\xF6', 'o', Accent::Diaeresis},
    {'\xF9', 'u', Accent::Grave},      {'\xFA', 'u', Accent::Acute},
    {'\xFB', 'u', Accent::Circumflex}, {'\xFC', 'u', Accent::Diaeresis},
    {'\xFD', 'y', Accent::Acute},      {'\xFF', 'y', Accent::Diaeresis},
};

// The other Windows-1252 letters and typographic signs, drawn whole.
constexpr GlyphArt kOtherGlyphs[] = {
    {'\x80', {"..###", ".#...", "####.", ".#...", "####.", ".#...", "..###"}},  // euro
    {'\x85', {".....", ".....", ".....", ".....", ".....", ".....", "#.#.#"}},  // ellipsis
    {'\x8C', {".####", "#.#..", "#.#..", "#.###", "#.#..", "#.#..", ".####"}},  // OE
    {'\x91', {"..#..", ".#...", ".##.."}},                                      // left quote
    {'\x92', {"..##.", "...#.", "..#.."}},                                      // right quote
    {'\x93', {".#..#", "#..#.", "##.##"}},                                      // left quotes
    {'\x94', {"##.##", ".#..#", "#..#."}},                                      // right quotes
    {'\x96', {".....", ".....", ".....", ".....", "#####"}},                    // en dash
    {'\x97', {".....", ".....", ".....", "#####", "#####"}},                    // em dash
    {'\x9C', {".....", ".....", ".#.#.", "#.#.#", "#.###", "#.#..", ".#.##"}},  // oe
    {'\xA1', {"..#..", ".....", "..#..", "..#..", "..#..", "..#..", "..#.."}},  // inverted !
    {'\xA3', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", "#####"}},  // pound
    {'\xAA', {".###.", "#..#.", ".###.", ".....", "####."}},                    // ordinal a
    {'\xAB', {".....", "..#.#", ".#.#.", "#.#..", ".#.#.", "..#.#", "....."}},  // left guillemets
    {'\xB0', {".##..", "#..#.", ".##.."}},                                      // degree
    {'\xB5', {".....", ".....", "#...#", "#...#", "#...#", "#..##", "###.#", "#....", "#...."}},
    {'\xB7', {".....", ".....", ".....", "..#.."}},                             // middle dot
    {'\xBA', {".##..", "#..#.", ".##..", ".....", "####."}},                    // ordinal o
    {'\xBB', {".....", "#.#..", ".#.#.", "..#.#", ".#.#.", "#.#..", "....."}},  // right guillemets
    {'\xBF', {"..#..", ".....", "..#..", ".#...", "#....", "#...#", ".###."}},  // inverted ?
    {'\xC6', {".####", "#.#..", "#.#..", "#####", "#.#..", "#.#..", "#.###"}},  // AE
    {'\xD0', {"####.", ".#..#", ".#..#", "###.#", ".#..#", ".#..#", "####."}},  // eth
    {'\xD8', {".###.", "#..##", "#.#.#", "#.#.#", "#.#.#", "##..#", ".###."}},  // O slash
    {'\xDE', {"#....", "####.", "#...#", "#...#", "####.", "#....", "#...."}},  // thorn
    {'\xDF', {".##..", "#..#.", "#..#.", "#.#..", "#..#.", "#...#", "#.##."}},  // sharp s
    {'\xE6', {".....", ".....", "##.#.", "..#.#", ".####", "#.#..", ".#.##"}},  // ae
    {'\xF0', {"##.#.", "..#..", ".#.#.", "....#", ".####", "#...#", ".###."}},  // eth
    {'\xF8', {".....", ".....", ".###.", "#..##", "#.#.#", "##..#", ".###."}},  // o slash
    {'\xFE', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
};

// Cedillas hang in the two descender rows under the letter.
constexpr std::array<const char*, 2> kCedilla = {"..#..", ".##.."};

// A glyph as nine rows of '#' and '.'.
using Rows = std::array<std::string, kFontGlyphHeight>;

// Rows the art leaves out are null pointers and become blank ones, so that a glyph always has nine
// rows of text. The degree sign gives three rows and gets six blank ones below.
Rows RowsOf(const GlyphArt& art) {
  Rows rows;
  for (int y = 0; y < kFontGlyphHeight; ++y) {
    const char* row = art.rows[static_cast<size_t>(y)];
    rows[static_cast<size_t>(y)] = row ? row : ".....";
  }
  return rows;
}

const GlyphArt& AsciiGlyph(char ch) { return plat::GetSystemGlyph(ch); }

// The glyph of every byte that has one.
struct GlyphTable {
  // Indexed by the byte as unsigned char, since '\x80' and above are negative where char is
  // signed. Bytes without a glyph keep empty strings here, so defined has to be asked before a row
  // is indexed.
  std::array<Rows, 256> rows;
  std::array<bool, 256> defined{};
  // The bytes that have a glyph, in ascending order.
  std::string characters;

  // Setting a byte again replaces its glyph, so the later step of the constructor wins.
  void Set(char ch, const Rows& r) {
    rows[static_cast<unsigned char>(ch)] = r;
    defined[static_cast<unsigned char>(ch)] = true;
  }

  // Runs from the system font over accented letters and cedillas to the glyphs drawn whole; the
  // list of characters comes last because it is read off the finished defined flags.
  GlyphTable() {
    for (int ch = plat::SYSTEM_FONT_FIRST; ch <= plat::SYSTEM_FONT_LAST; ++ch) {
      const GlyphArt& art = plat::GetSystemGlyph(static_cast<char>(ch));
      // Filed under the character the glyph itself names, not under the loop's.
      Set(art.ch, RowsOf(art));
    }
    for (const AccentedLetter& letter : kAccentedLetters) {
      const Rows base = RowsOf(AsciiGlyph(letter.base));
      // Art without rows gives nine blank ones to compose on.
      Rows r = RowsOf(GlyphArt{letter.ch, {}});
      if (letter.base >= 'a' && letter.base <= 'z') {
        // Small letters keep their x-height rows and descenders; an i loses its dot.
        const auto accent = SmallAccentRows(letter.accent);
        r[0] = accent[0];
        r[1] = accent[1];
        // For '\xE9' rows 0 and 1 become "...#." and "..#..", and rows 2 to 8 are those of 'e'.
        for (size_t y = 2; y < r.size(); ++y) r[y] = base[y];
      } else {
        r[0] = CapitalAccentRow(letter.accent);
        for (const CapitalRowDropped& cap : kCapitalRowsDropped) {
          if (cap.ch != letter.base) continue;
          // Six of the capital's seven rows move in under the accent. For 'A', which drops row 1,
          // base row 0 goes to row 1 and rows 2 to 6 stay where they were; for 'N', which drops
          // row 0, rows 1 to 6 all stay. Rows 7 and 8 remain blank.
          size_t to = 1;
          for (size_t y = 0; y < 7; ++y)
            if (y != static_cast<size_t>(cap.row)) r[to++] = base[y];
        }
      }
      Set(letter.ch, r);
    }
    for (const auto& [ch, base] : {std::pair{'\xC7', 'C'}, std::pair{'\xE7', 'c'}}) {
      Rows r = RowsOf(AsciiGlyph(base));
      // Rows 0 to 6 stay the plain letter's; only the two descender rows are overwritten.
      r[7] = kCedilla[0];
      r[8] = kCedilla[1];
      Set(ch, r);
    }
    for (const GlyphArt& art : kOtherGlyphs) Set(art.ch, RowsOf(art));
    for (int c = 0; c < 256; ++c)
      if (defined[static_cast<size_t>(c)]) characters.push_back(static_cast<char>(c));
  }
};

// The table is built at the first call and only read afterwards; as a function-local static it is
// initialised once even when threads race for it.
const GlyphTable& Glyphs() {
  static const GlyphTable table;
  return table;
}

// Every row of the hand-drawn tables has five '#' or '.' marks.
consteval bool RowsAreWellFormed() {
  auto ok = [](const char* row) {
    // A null row is allowed, as RowsOf turns it into a blank one.
    if (!row) return true;
    int n = 0;
    for (; row[n]; ++n)
      if (row[n] != '#' && row[n] != '.') return false;
    // The width must match exactly: FontPixel indexes rows up to kFontGlyphWidth without looking
    // at their length.
    return n == kFontGlyphWidth;
  };
  for (const GlyphArt& art : kOtherGlyphs)
    for (const char* row : art.rows)
      if (!ok(row)) return false;
  for (Accent a : {Accent::Grave, Accent::Acute, Accent::Circumflex, Accent::Tilde,
                   Accent::Diaeresis, Accent::Ring, Accent::Caron}) {
    if (!ok(CapitalAccentRow(a))) return false;
    for (const char* row : SmallAccentRows(a))
      if (!ok(row)) return false;
  }
  return ok(kCedilla[0]) && ok(kCedilla[1]);
}
// A mistyped row in these tables stops the build; the system font's own glyphs are not covered by
// this check.
static_assert(RowsAreWellFormed(), "the built-in font's extra glyphs are malformed");

// The canvas rectangle clipped to the image.
CRect2i Clip(const CMyImage& img, const CRect2i& rc) {
  // A rectangle wholly outside comes back with its edges crossed, for example left 120 and right
  // 100 in an image 100 wide; loops from left to right then run zero times.
  return CRect2i(std::max(rc.m_nLeft, 0), std::max(rc.m_nTop, 0),
                 std::min(rc.m_nRight, img.m_nWidth), std::min(rc.m_nBottom, img.m_nHeight));
}

}  // namespace

// Positions outside the glyph are blank. A byte without a glyph shows as '?', which also keeps its
// empty row strings from being indexed.
bool FontPixel(char ch, int x, int y) {
  if (x < 0 || y < 0 || x >= kFontGlyphWidth || y >= kFontGlyphHeight) return false;
  const GlyphTable& table = Glyphs();
  const unsigned char c = FontHasGlyph(ch) ? static_cast<unsigned char>(ch) : '?';
  return table.rows[c][static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
}

bool FontHasGlyph(char ch) { return Glyphs().defined[static_cast<unsigned char>(ch)]; }

// The reference is to the static table, so it stays valid while the program runs.
const std::string& FontCharacters() { return Glyphs().characters; }

bool MakeCanvas(CMyImage& img, int width, int height, int format) {
  if (format != IMGFMT_BGR24 && format != IMGFMT_BGRA32) return false;
  const int bytes = CMyImage::GetBytesPerPixel(format);
  // Rows are padded to a multiple of four bytes: 5 pixels of 3 bytes take 15, and (15 + 3) with
  // the low two bits cleared gives 16. The sum is done in 64 bits so that a huge width cannot wrap
  // before the range check below.
  const int64_t pitch = (int64_t{width} * bytes + 3) & ~int64_t{3};
  if (width <= 0 || height <= 0 || pitch > INT32_MAX) return false;
  // Create takes the height before the width.
  return img.Create(height, width, static_cast<int32_t>(pitch), format);
}

// The right and bottom edges are exclusive, so a rectangle from 2 to 5 fills columns 2, 3 and 4.
void FillRect(CMyImage& img, const CRect2i& rc, uint32_t colour) {
  const CRect2i c = Clip(img, rc);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) img.SetPixel(x, y, colour);
}

void DrawFrame(CMyImage& img, const CRect2i& rc, int thickness, uint32_t colour) {
  const int w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  // The thickness is capped at half the shorter side, rounded up, so the bands never reach beyond
  // the rectangle: at a width of 5 the cap is 3, and two bands of 3 cover it with one column
  // shared.
  const int t = std::min({thickness, w / 2 + w % 2, h / 2 + h % 2});
  if (t <= 0) return;
  // The four bands overlap at the corners, which does no harm as they share one colour.
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nTop + t), colour);
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nBottom - t, rc.m_nRight, rc.m_nBottom), colour);
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nLeft + t, rc.m_nBottom), colour);
  FillRect(img, CRect2i(rc.m_nRight - t, rc.m_nTop, rc.m_nRight, rc.m_nBottom), colour);
}

void FillGradient(CMyImage& img, const CRect2i& rc, uint32_t from, uint32_t to, bool vertical) {
  const CRect2i c = Clip(img, rc);
  // Measured on the unclipped rectangle, so a gradient partly off the image keeps the colours it
  // would have had there.
  const int span = vertical ? rc.m_nBottom - rc.m_nTop : rc.m_nRight - rc.m_nLeft;
  const uint32_t alpha = from & 0xFF000000u;
  for (int y = c.m_nTop; y < c.m_nBottom; ++y) {
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      const int at = vertical ? y - rc.m_nTop : x - rc.m_nLeft;
      // Dividing by span - 1 makes the last row or column reach the end colour: a span of 5 gives
      // 0, 0.25, 0.5, 0.75 and 1. A span of 1 would divide by zero and takes the start colour
      // instead.
      const double t = span > 1 ? static_cast<double>(at) / (span - 1) : 0.0;
      img.SetPixel(x, y, LerpColor(from, to, t) | alpha);
    }
  }
}

// The width of the longest line, counting one cell for each byte, with the blank space after the
// last glyph included: "ab\ncde" is three cells wide.
int TextWidth(const std::string& text, int scale) {
  size_t longest = 0, current = 0;
  for (char ch : text) {
    current = ch == '\n' ? 0 : current + 1;
    longest = std::max(longest, current);
  }
  return static_cast<int>(longest) * kFontCellWidth * scale;
}

int TextHeight(const std::string& text, int scale) {
  if (text.empty()) return 0;
  // A trailing newline counts as one more line, so "a\n" is two lines high.
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return lines * kFontCellHeight * scale;
}

// The point (x, y) is the top left corner of the first cell. Only '\n' is treated as control;
// another byte without a glyph is drawn as '?' and takes up a cell.
void DrawText(CMyImage& img, int x, int y, const std::string& text, uint32_t colour, int scale) {
  if (scale <= 0) return;
  int cx = x, cy = y;
  for (char ch : text) {
    if (ch == '\n') {
      cx = x;
      cy += kFontCellHeight * scale;
      continue;
    }
    for (int gy = 0; gy < kFontGlyphHeight; ++gy)
      for (int gx = 0; gx < kFontGlyphWidth; ++gx)
        if (FontPixel(ch, gx, gy))
          FillRect(img,
                   CRect2i(cx + gx * scale, cy + gy * scale, cx + (gx + 1) * scale,
                           cy + (gy + 1) * scale),
                   colour);
    cx += kFontCellWidth * scale;
  }
}

int FitTextScale(const CRect2i& rc, const std::string& text) {
  const int w = TextWidth(text, 1), h = TextHeight(text, 1);
  // Empty text, or text of newlines alone, has no width and would divide by zero below.
  if (w == 0 || h == 0) return 1;
  // The largest whole scale that fits both ways: room of 100 by 40 for text of 24 by 10 gives 4
  // and 4. It never falls below 1, so text too large for the rectangle runs over its edges.
  return std::max(1, std::min((rc.m_nRight - rc.m_nLeft) / w, (rc.m_nBottom - rc.m_nTop) / h));
}

int DrawTextCentred(CMyImage& img, const CRect2i& rc, const std::string& text, uint32_t colour) {
  const int scale = FitTextScale(rc, text);
  // The cells' trailing blank column and row are left out of the centring.
  const int w = TextWidth(text, scale) - (kFontCellWidth - kFontGlyphWidth) * scale;
  const int h = TextHeight(text, scale) - (kFontCellHeight - kFontGlyphHeight) * scale;
  // The block is centred as a whole; the lines within it stay aligned to the left.
  DrawText(img, rc.m_nLeft + (rc.m_nRight - rc.m_nLeft - w) / 2,
           rc.m_nTop + (rc.m_nBottom - rc.m_nTop - h) / 2, text, colour, scale);
  return scale;
}

bool DrawPanel(CMyImage& img, const Panel& panel) {
  if (!MakeCanvas(img, panel.width, panel.height, panel.format)) return false;
  const CRect2i all(0, 0, panel.width, panel.height);
  FillRect(img, all, panel.fill);
  DrawFrame(img, all, panel.frameThickness, panel.frame);
  if (!panel.label.empty()) {
    // Two pixels of air inside the frame: a frame of 3 on a panel 100 wide leaves the label
    // columns 5 to 94. A negative thickness counts as no frame.
    const int margin = std::max(panel.frameThickness, 0) + 2;
    CRect2i inner(margin, margin, panel.width - margin, panel.height - margin);
    DrawTextCentred(img, inner, panel.label, panel.text);
  }
  return true;
}

bool WritePanel(const char* path, const Panel& panel) {
  CMyImage img;
  // When the canvas cannot be made, Save is not called and no file is written.
  return DrawPanel(img, panel) && SUCCEEDED(img.Save(path));
}

}  // namespace sampledata
