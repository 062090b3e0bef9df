// The bitmap fonts of the sample data set: for every font the game registers, its look-up file
// (".luf") and its font picture, drawn in the tool's built-in font at the size and in the colour
// the font is named for. Glyphs are proportional: each is as wide as its ink plus one font pixel
// of spacing (the space three font pixels); every character of the built-in font is covered.
#pragma once

#include <cstdint>
#include <string>

#include "shell/FontTables.h"

namespace sampledata {

struct FontStyle {
  const char* name;  // the name the game registers the font under
  int scale;         // image pixels per font pixel
  uint32_t colour;   // colour value of the glyphs
  bool shadow;       // a dark copy one pixel right of and below every glyph pixel
  bool italic;       // rows leaned right, up to two font pixels at the top
  int lineHeight;    // height of every glyph: the font's line height
};

// The styles by font id 0-30, in the order the game registers the names.
extern const FontStyle kFontStyles[GAME_NUM_FONTS];

// The colour of the pictures' background, which is their colour key (the pixel at (0, 0)).
constexpr uint32_t kFontKeyColour = 0xFF00FF;

// Writes every font of the Brask build under `dir`.
bool WriteFontFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
