#include "sampledata/SampleImages.h"

#include <algorithm>
#include <array>

namespace sampledata {

namespace {

// One glyph: up to 9 rows of 5 font pixels ('#' set, '.' clear); missing rows are clear.
struct GlyphArt {
  char ch;
  std::array<const char*, kFontGlyphHeight> rows;
};

// Printable ASCII from ' ' to '~', in order.
constexpr GlyphArt kFont[] = {
    {' ', {}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"', {".#.#.", ".#.#."}},
    {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#.."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',', {".....", ".....", ".....", ".....", ".....", "..#..", "..#..", ".#..."}},
    {'-', {".....", ".....", ".....", "#####"}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':', {".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."}},
    {';', {".....", "..#..", "..#..", ".....", "..#..", "..#..", ".#..."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=', {".....", ".....", "#####", ".....", "#####"}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
    {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^', {"..#..", ".#.#.", "#...#"}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`', {".#...", "..#.."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."}},
    {'c', {".....", ".....", ".###.", "#....", "#....", "#...#", ".###."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j', {"...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'q', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w', {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'{', {"...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"}},
    {'|', {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}', {"##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."}},
    {'~', {".....", ".....", ".#...", "#.#.#", "...#."}},
};

constexpr int kFirstChar = ' ';
constexpr int kGlyphCount = '~' - ' ' + 1;

// Every printable character has its glyph in order, and every row has five '#' or '.' marks.
consteval bool FontIsWellFormed() {
  if (sizeof kFont / sizeof kFont[0] != kGlyphCount) return false;
  for (int i = 0; i < kGlyphCount; ++i) {
    if (kFont[i].ch != kFirstChar + i) return false;
    for (const char* row : kFont[i].rows) {
      if (!row) continue;
      int n = 0;
      for (; row[n]; ++n)
        if (row[n] != '#' && row[n] != '.') return false;
      if (n != kFontGlyphWidth) return false;
    }
  }
  return true;
}
static_assert(FontIsWellFormed(), "the built-in font table is malformed");

const GlyphArt& GlyphOf(char ch) {
  const int i = static_cast<unsigned char>(ch) - kFirstChar;
  return kFont[(i >= 0 && i < kGlyphCount) ? i : '?' - kFirstChar];
}

// The canvas rectangle clipped to the image.
CRect2i Clip(const CMyImage& img, const CRect2i& rc) {
  return CRect2i(std::max(rc.m_nLeft, 0), std::max(rc.m_nTop, 0),
                 std::min(rc.m_nRight, img.m_nWidth), std::min(rc.m_nBottom, img.m_nHeight));
}

}  // namespace

bool FontPixel(char ch, int x, int y) {
  if (x < 0 || y < 0 || x >= kFontGlyphWidth || y >= kFontGlyphHeight) return false;
  const char* row = GlyphOf(ch).rows[static_cast<size_t>(y)];
  return row && row[x] == '#';
}

bool MakeCanvas(CMyImage& img, int width, int height, int format) {
  if (format != IMGFMT_BGR24 && format != IMGFMT_BGRA32) return false;
  const int bytes = CMyImage::GetBytesPerPixel(format);
  const int64_t pitch = (int64_t{width} * bytes + 3) & ~int64_t{3};
  if (width <= 0 || height <= 0 || pitch > INT32_MAX) return false;
  return img.Create(height, width, static_cast<int32_t>(pitch), format);
}

void FillRect(CMyImage& img, const CRect2i& rc, uint32_t colour) {
  const CRect2i c = Clip(img, rc);
  for (int y = c.m_nTop; y < c.m_nBottom; ++y)
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) img.SetPixel(x, y, colour);
}

void DrawFrame(CMyImage& img, const CRect2i& rc, int thickness, uint32_t colour) {
  const int w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
  const int t = std::min({thickness, w / 2 + w % 2, h / 2 + h % 2});
  if (t <= 0) return;
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nTop + t), colour);
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nBottom - t, rc.m_nRight, rc.m_nBottom), colour);
  FillRect(img, CRect2i(rc.m_nLeft, rc.m_nTop, rc.m_nLeft + t, rc.m_nBottom), colour);
  FillRect(img, CRect2i(rc.m_nRight - t, rc.m_nTop, rc.m_nRight, rc.m_nBottom), colour);
}

void FillGradient(CMyImage& img, const CRect2i& rc, uint32_t from, uint32_t to, bool vertical) {
  const CRect2i c = Clip(img, rc);
  const int span = vertical ? rc.m_nBottom - rc.m_nTop : rc.m_nRight - rc.m_nLeft;
  const uint32_t alpha = from & 0xFF000000u;
  for (int y = c.m_nTop; y < c.m_nBottom; ++y) {
    for (int x = c.m_nLeft; x < c.m_nRight; ++x) {
      const int at = vertical ? y - rc.m_nTop : x - rc.m_nLeft;
      const double t = span > 1 ? static_cast<double>(at) / (span - 1) : 0.0;
      img.SetPixel(x, y, LerpColor(from, to, t) | alpha);
    }
  }
}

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
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return lines * kFontCellHeight * scale;
}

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
  if (w == 0 || h == 0) return 1;
  return std::max(1, std::min((rc.m_nRight - rc.m_nLeft) / w, (rc.m_nBottom - rc.m_nTop) / h));
}

int DrawTextCentred(CMyImage& img, const CRect2i& rc, const std::string& text, uint32_t colour) {
  const int scale = FitTextScale(rc, text);
  // The cells' trailing blank column and row are left out of the centring.
  const int w = TextWidth(text, scale) - (kFontCellWidth - kFontGlyphWidth) * scale;
  const int h = TextHeight(text, scale) - (kFontCellHeight - kFontGlyphHeight) * scale;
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
    const int margin = std::max(panel.frameThickness, 0) + 2;
    CRect2i inner(margin, margin, panel.width - margin, panel.height - margin);
    DrawTextCentred(img, inner, panel.label, panel.text);
  }
  return true;
}

bool WritePanel(const char* path, const Panel& panel) {
  CMyImage img;
  return DrawPanel(img, panel) && SUCCEEDED(img.Save(path));
}

}  // namespace sampledata
