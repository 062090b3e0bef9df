// The bitmap fonts of the sample data set: for every font the game registers, its look-up file
// (".luf") and its font picture, rendered from the DejaVu typeface with FreeType in the face,
// size and colour the font is named for. The picture is 32-bit: every glyph pixel carries the
// font's colour (or its shadow's) with the antialiased coverage as alpha; the rest is the key
// colour with alpha 0. Glyphs are proportional (the typeface's advance, widened where ink
// reaches further, fixed in the Mono faces) and cover every printable Windows-1252 character.
#pragma once

#include <cstdint>
#include <string>

#include "sampledata/Paint.h"
#include "shell/FontTables.h"

namespace sampledata {

struct FontStyle {
  const char* name;  // the name the game registers the font under
  Face face;
  int size;         // pixels per em
  uint32_t colour;  // colour value of the glyphs
  bool shadow;      // a dark copy one pixel right of and below every glyph
};

// The styles by font id 0-30, in the order the game registers the names.
extern const FontStyle kFontStyles[GAME_NUM_FONTS];

// The colour of the pictures' background, which is their colour key (the pixel at (0, 0)).
constexpr uint32_t kFontKeyColour = 0xFF00FF;

// The characters every font holds: the printable Windows-1252 bytes (0x20-0x7E and the
// defined ones of 0x80-0xFF), in ascending order.
const std::string& FontFileCharacters();
// The height of every glyph of the font (its line height): room for the highest accent, the
// deepest descender and the shadow. 0 when the typeface cannot be loaded.
int FontLineHeight(const FontStyle& style);

// Writes every font of the running variant under `dir`.
bool WriteFontFilesOfRunningVariant(const std::string& dir, std::string* error);
// Writes every font of the Brask build under `dir`.
bool WriteFontFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
