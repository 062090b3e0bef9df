// The platform layer's one built-in font, drawn where the game asks the system for text (the
// device contexts of DirectDraw surfaces) and used by the sample data tool for its labels:
// printable ASCII, each glyph up to 9 rows of 5 pixels.
#pragma once

#include <array>

namespace plat {

constexpr int SYSTEM_GLYPH_WIDTH = 5;
constexpr int SYSTEM_GLYPH_HEIGHT = 9;
// Glyphs are drawn in cells one pixel wider than the glyph.
constexpr int SYSTEM_GLYPH_ADVANCE = SYSTEM_GLYPH_WIDTH + 1;
constexpr int SYSTEM_FONT_FIRST = ' ';
constexpr int SYSTEM_FONT_LAST = '~';

// One glyph: rows of '#' (set) and '.' (clear) marks, top first; missing rows are clear.
struct SystemGlyph {
  char ch;
  std::array<const char*, SYSTEM_GLYPH_HEIGHT> rows;
};

// The glyph of a printable ASCII character; '?' for any other byte.
const SystemGlyph& GetSystemGlyph(char ch);
// Whether pixel (x, y) of the character's glyph is set; false outside the glyph.
bool IsSystemGlyphPixelSet(char ch, int x, int y);

}  // namespace plat
