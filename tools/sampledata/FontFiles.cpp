#include "sampledata/FontFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "foundation/io/FileStream.h"
#include "platform/CodePage.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

constexpr uint32_t kText = palette::kParchmentLight;
constexpr uint32_t kGold = palette::kGold;
constexpr uint32_t kBright = palette::kGoldLight;
constexpr uint32_t kGrey = MakeColorValue(140, 136, 128);
constexpr uint32_t kWhite = MakeColorValue(255, 255, 255);
constexpr uint32_t kYellow = MakeColorValue(255, 224, 48);
constexpr uint32_t kRed = MakeColorValue(240, 72, 56);

}  // namespace

// Interface text in Sans, titles and captions in Serif, the numbers on portraits in Mono. Up and
// Dn name a caption's normal and highlighted look; GreyedOut is grey; titles are large.
const FontStyle kFontStyles[GAME_NUM_FONTS] = {
    {"Default", Face::Sans, 14, kText, true},
    {"MenuUp", Face::SerifBold, 22, kGold, true},
    {"MenuDown", Face::SerifBold, 22, kBright, true},
    {"ExitUp", Face::SerifBold, 22, kGold, true},
    {"ExitDn", Face::SerifBold, 22, kBright, true},
    {"ExitTitle", Face::SerifBold, 34, kGold, true},
    {"CMenuDesc", Face::Sans, 14, kText, true},
    {"CMenuTitle", Face::SerifBold, 24, kGold, true},
    {"CMenuDescSubtitle", Face::SansBold, 14, kGold, true},
    {"CMenuOKCancel", Face::SerifBold, 20, kGold, true},
    {"TctcOKCancel", Face::SerifBold, 20, kGold, true},
    {"WrldDefaultTitle", Face::SerifBold, 24, kGold, true},
    {"BttlPanelTabLabelUp", Face::SansBold, 13, kText, true},
    {"BttlPanelTabLabelDn", Face::SansBold, 13, kBright, true},
    {"CLoadSlotNameDn", Face::Sans, 15, kBright, true},
    {"CLoadSlotNameUp", Face::Sans, 15, kText, true},
    {"CLoadSlotNameGreyedOut", Face::Sans, 15, kGrey, true},
    {"OptionsSlotNameDn", Face::Sans, 15, kBright, true},
    {"OptionsSlotNameUp", Face::Sans, 15, kText, true},
    {"OptionsSlotNameGreyedOut", Face::Sans, 15, kGrey, true},
    {"Tooltip", Face::Sans, 13, palette::kInk, false},  // dark on the light tooltip box
    {"PalaceDefault", Face::Serif, 15, kText, true},
    {"New_FontDef", Face::Sans, 14, kWhite, true},
    {"Talk_Dialog", Face::Serif, 15, kText, true},
    {"MultiplayChatYellow", Face::Sans, 14, kYellow, true},
    {"MultiplayChatRed", Face::Sans, 14, kRed, true},
    {"MultiplayChatWhite", Face::Sans, 14, kWhite, true},
    {"DialogText11", Face::Sans, 11, kText, true},
    // Small: the load dialogs set a save's date and time 65 pixels apart in it.
    {"BookAntiqua_italic", Face::SerifItalic, 11, kText, true},
    {"CmpgnEnd", Face::SerifBold, 28, kGold, true},
    {"Portrait", Face::MonoBold, 12, kWhite, true},
};

namespace {

int ShadowOffset(const FontStyle& style) { return style.shadow ? std::max(1, style.size / 16) : 0; }

// One glyph of the font: its character, the typeface's rendering, where its ink starts in the
// cell and the cell's width (the advance, widened to hold all of the ink and the shadow).
struct Glyph {
  char ch;
  GlyphBitmap bitmap;
  int inkLeft;
  int width;
};

// The baseline's depth below the top of the line and the line height, over all characters.
struct Metrics {
  int baseline = 0;
  int height = 0;
};

bool RenderFontGlyph(const FontStyle& style, char ch, Glyph& g) {
  g.ch = ch;
  if (!RenderGlyph(style.face, style.size, plat::AnsiCharToWide(static_cast<unsigned char>(ch)),
                   g.bitmap))
    return false;
  // Ink left of the pen (a negative bearing) moves into the cell, and the cell widens to ink
  // that reaches past the advance, except in the Mono faces, whose columns must line up (there
  // the shadow and any overhang are cut at the cell's edge).
  g.inkLeft = std::max(0, g.bitmap.left);
  const bool mono = style.face == Face::Mono || style.face == Face::MonoBold;
  g.width = std::max({g.bitmap.advance, mono ? 0 : g.inkLeft + g.bitmap.width, 1});
  return true;
}

Metrics Measure(const std::vector<Glyph>& glyphs, const FontStyle& style) {
  Metrics m;
  int below = 0;
  for (const Glyph& g : glyphs) {
    if (g.bitmap.rows == 0) continue;
    m.baseline = std::max(m.baseline, g.bitmap.top);
    below = std::max(below, g.bitmap.rows - g.bitmap.top);
  }
  m.height = m.baseline + below + ShadowOffset(style);
  return m;
}

bool RenderAll(const FontStyle& style, std::vector<Glyph>& glyphs, std::string* error) {
  for (char ch : FontFileCharacters()) {
    Glyph g;
    if (!RenderFontGlyph(style, ch, g)) {
      if (error) {
        *error = LastTypefaceError().empty()
                     ? std::string("font ") + style.name + " has no glyph for character " +
                           std::to_string(static_cast<unsigned char>(ch))
                     : LastTypefaceError();
      }
      return false;
    }
    glyphs.push_back(std::move(g));
  }
  return true;
}

// The glyph's coverage (and its shadow's) into the 32-bit picture, the cell's top-left corner
// at (left, top): straight alpha, the colour of whichever lies on top.
void DrawGlyph(CMyImage& img, const FontStyle& style, const Glyph& g, const Metrics& m, int left,
               int top) {
  const int shadow = ShadowOffset(style);
  const GlyphBitmap& b = g.bitmap;
  auto coverage = [&b](int x, int y) -> double {
    if (x < 0 || y < 0 || x >= b.width || y >= b.rows) return 0.0;
    return b.coverage[static_cast<size_t>(y * b.width + x)] / 255.0;
  };
  const int ox = left + g.inkLeft, oy = top + m.baseline - b.top;
  for (int y = 0; y < b.rows + shadow; ++y) {
    for (int x = 0; x < b.width + shadow; ++x) {
      const int px = ox + x, py = oy + y;
      if (px < left || px >= left + g.width || py < top || py >= top + m.height) continue;
      const double a = coverage(x, y);
      const double s = shadow ? coverage(x - shadow, y - shadow) * 0.85 : 0.0;
      const double out = a + s * (1.0 - a);
      if (out <= 0.0) continue;
      const uint32_t colour = LerpColor(palette::kShadow, style.colour, a / out);
      uint8_t* p = img.m_pPixels + int64_t{img.m_nPitch} * py + 4 * int64_t{px};
      p[0] = static_cast<uint8_t>(ColorBlue(colour));
      p[1] = static_cast<uint8_t>(ColorGreen(colour));
      p[2] = static_cast<uint8_t>(ColorRed(colour));
      p[3] = static_cast<uint8_t>(std::lround(out * 255.0));
    }
  }
}

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

bool WriteFont(const std::string& dir, int32_t id, std::string* error) {
  const FontStyle& style = kFontStyles[id];
  if (plat::AnsiToWide(style.name) != g_aszFontNames[id])
    return Fail(std::string("the style of font ") + style.name + " is not the game's font " +
                    std::to_string(id),
                error);
  std::vector<Glyph> glyphs;
  if (!RenderAll(style, glyphs, error)) return false;
  const Metrics m = Measure(glyphs, style);
  // Glyphs packed side by side in rows of about 24 em; a one-pixel margin at the left and top
  // keeps the key colour at (0, 0).
  const int rowWidth = std::max(256, style.size * 24);
  std::vector<CPoint2i> places;
  int x = 1, y = 1, width = 1;
  for (const Glyph& g : glyphs) {
    if (x + g.width > rowWidth && x > 1) {
      x = 1;
      y += m.height;
    }
    places.emplace_back(x, y);
    x += g.width;
    width = std::max(width, x);
  }
  CMyImage img;
  if (!MakeCanvas(img, width, y + m.height, IMGFMT_BGRA32))
    return Fail(std::string("the picture of font ") + style.name, error);
  FillRect(img, CRect2i(0, 0, img.m_nWidth, img.m_nHeight), kFontKeyColour);  // alpha 0

  std::string luf;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int left = places[i].m_nX, top = places[i].m_nY;
    DrawGlyph(img, style, glyphs[i], m, left, top);
    char line[64];
    std::snprintf(
        line, sizeof line, "%u %d %d %d %d 0 0\n",
        static_cast<unsigned>(plat::AnsiCharToWide(static_cast<unsigned char>(glyphs[i].ch))),
        left - 1, top, glyphs[i].width, m.height);
    luf += line;
  }

  const std::string image = FILE_GetFileName(FILE_ID_FONT_IMAGE + id);
  if (FAILED(img.Save(PrepareSamplePath(dir, image).c_str())))
    return Fail(dir + "/" + image, error);
  const std::string lookUp = FILE_GetFileName(FILE_ID_FONT_LOOKUP + id);
  CFileStream fs;
  if (!OpenInDir(fs, dir, lookUp.c_str(), error)) return false;
  if (!fs.Write(luf.data(), luf.size())) return Fail(dir + "/" + lookUp, error);
  return true;
}

}  // namespace

const std::string& FontFileCharacters() {
  static const std::string characters = [] {
    std::string s;
    for (int c = 0x20; c <= 0xFF; ++c) {
      if (c == 0x7F) continue;
      const char16_t w = plat::AnsiCharToWide(static_cast<unsigned char>(c));
      // Bytes Windows-1252 leaves undefined map to themselves in the C1 control range.
      if (w >= 0x80 && w < 0xA0) continue;
      s.push_back(static_cast<char>(c));
    }
    return s;
  }();
  return characters;
}

int FontLineHeight(const FontStyle& style) {
  std::vector<Glyph> glyphs;
  if (!RenderAll(style, glyphs, nullptr)) return 0;
  return Measure(glyphs, style).height;
}

bool WriteFontFilesOfRunningVariant(const std::string& dir, std::string* error) {
  bool ok = true;
  for (int32_t id = 0; ok && id < GAME_NUM_FONTS; ++id) ok = WriteFont(dir, id, error);
  return ok;
}

bool WriteFontFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags, flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteFontFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
