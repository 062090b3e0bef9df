// Placeholder pictures for the sample data set: solid panels, frames, gradients and text labels
// in a small built-in bitmap font, drawn into the game's own image and written through its own
// ".bmp" (or ".mif") writer, at any size.
//
// Colours are the game's colour values: red in bits 0-7, green 8-15, blue 16-23 (MakeColorValue
// of engine2d/MyImage.h). On 32-bit canvases bits 24-31 are the alpha written with the colour.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/SystemFont.h"

namespace sampledata {

// The font: glyphs of 5 x 9 font pixels (capitals and digits use the top 7 rows, descenders the
// last 2) in cells of 6 x 10. Characters are Windows-1252 bytes: the printable ASCII characters,
// the letters of Windows-1252 (accented capitals as small capitals under their accent) and its
// common typographic signs; any other character is drawn as '?'.
constexpr int kFontGlyphWidth = plat::SYSTEM_GLYPH_WIDTH;
constexpr int kFontGlyphHeight = plat::SYSTEM_GLYPH_HEIGHT;
constexpr int kFontCellWidth = 6;
constexpr int kFontCellHeight = 10;

// Whether font pixel (x, y) of the character's glyph is set.
bool FontPixel(char ch, int x, int y);
// Whether the font has a glyph of its own for the character.
bool FontHasGlyph(char ch);
// Every character the font has a glyph for, in ascending byte order.
const std::string& FontCharacters();

// An all-black canvas of the size in IMGFMT_BGR24 or IMGFMT_BGRA32 (rows padded to four bytes).
bool MakeCanvas(CMyImage& img, int width, int height, int format = IMGFMT_BGR24);

// Drawing; everything is clipped to the canvas.
void FillRect(CMyImage& img, const CRect2i& rc, uint32_t colour);
// A frame of the given thickness just inside the rectangle.
void DrawFrame(CMyImage& img, const CRect2i& rc, int thickness, uint32_t colour);
// From `from` at the left (top when vertical) edge to `to` at the right (bottom) edge; the alpha
// of 32-bit canvases is taken from `from`.
void FillGradient(CMyImage& img, const CRect2i& rc, uint32_t from, uint32_t to, bool vertical);

// Text; '\n' starts a new line. One font pixel covers scale x scale image pixels; (x, y) is the
// top-left corner of the first character cell.
int TextWidth(const std::string& text, int scale);
int TextHeight(const std::string& text, int scale);
void DrawText(CMyImage& img, int x, int y, const std::string& text, uint32_t colour, int scale);
// The largest scale (at least 1) at which the text fits the rectangle, and the text centred in it
// at that scale; answers the scale.
int FitTextScale(const CRect2i& rc, const std::string& text);
int DrawTextCentred(CMyImage& img, const CRect2i& rc, const std::string& text, uint32_t colour);

// A labelled placeholder: a filled panel with a frame and a centred label.
struct Panel {
  int width = 64;
  int height = 32;
  int format = IMGFMT_BGR24;
  uint32_t fill = MakeColorValue(40, 40, 64);
  uint32_t frame = MakeColorValue(200, 180, 90);
  int frameThickness = 2;
  uint32_t text = MakeColorValue(255, 255, 255);
  std::string label;
};

bool DrawPanel(CMyImage& img, const Panel& panel);
// Draws the panel and writes it with CMyImage::Save (".bmp" or ".mif" by the path's ending).
bool WritePanel(const char* path, const Panel& panel);

}  // namespace sampledata
