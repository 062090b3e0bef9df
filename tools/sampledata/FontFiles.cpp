#include "sampledata/FontFiles.h"

#include <algorithm>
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

constexpr uint32_t kParchment = MakeColorValue(236, 224, 190);
constexpr uint32_t kGold = MakeColorValue(222, 190, 104);
constexpr uint32_t kBright = MakeColorValue(255, 244, 176);
constexpr uint32_t kGrey = MakeColorValue(140, 136, 128);
constexpr uint32_t kInk = MakeColorValue(48, 36, 24);
constexpr uint32_t kWhite = MakeColorValue(255, 255, 255);
constexpr uint32_t kYellow = MakeColorValue(255, 224, 48);
constexpr uint32_t kRed = MakeColorValue(240, 72, 56);
constexpr uint32_t kShadow = MakeColorValue(24, 18, 12);

}  // namespace

// Up and Dn name a caption's normal and highlighted look; titles are large.
const FontStyle kFontStyles[GAME_NUM_FONTS] = {
    {"Default", 1, kParchment, true, false, 12},
    {"MenuUp", 2, kGold, true, false, 22},
    {"MenuDown", 2, kBright, true, false, 22},
    {"ExitUp", 2, kGold, true, false, 22},
    {"ExitDn", 2, kBright, true, false, 22},
    {"ExitTitle", 3, kGold, true, false, 32},
    {"CMenuDesc", 1, kParchment, true, false, 12},
    {"CMenuTitle", 2, kGold, true, false, 22},
    {"CMenuDescSubtitle", 1, kGold, true, false, 12},
    {"CMenuOKCancel", 2, kGold, true, false, 22},
    {"TctcOKCancel", 2, kGold, true, false, 22},
    {"WrldDefaultTitle", 2, kGold, true, false, 22},
    {"BttlPanelTabLabelUp", 1, kParchment, true, false, 12},
    {"BttlPanelTabLabelDn", 1, kBright, true, false, 12},
    {"CLoadSlotNameDn", 1, kBright, true, false, 12},
    {"CLoadSlotNameUp", 1, kParchment, true, false, 12},
    {"CLoadSlotNameGreyedOut", 1, kGrey, true, false, 12},
    {"OptionsSlotNameDn", 1, kBright, true, false, 12},
    {"OptionsSlotNameUp", 1, kParchment, true, false, 12},
    {"OptionsSlotNameGreyedOut", 1, kGrey, true, false, 12},
    {"Tooltip", 1, kInk, false, false, 12},  // dark on the light tooltip box
    {"PalaceDefault", 1, kParchment, true, false, 12},
    {"New_FontDef", 1, kWhite, true, false, 12},
    {"Talk_Dialog", 1, kParchment, true, false, 12},
    {"MultiplayChatYellow", 1, kYellow, true, false, 12},
    {"MultiplayChatRed", 1, kRed, true, false, 12},
    {"MultiplayChatWhite", 1, kWhite, true, false, 12},
    {"DialogText11", 1, kParchment, true, false, 11},
    {"BookAntiqua_italic", 1, kParchment, true, true, 12},
    {"CmpgnEnd", 2, kGold, true, false, 22},
    {"Portrait", 1, kWhite, true, false, 12},
};

namespace {

constexpr int kGlyphsPerRow = 16;
constexpr int kSpaceWidth = 3;  // font pixels

// Font pixels a row of an italic glyph leans right.
int Lean(const FontStyle& style, int y) {
  return style.italic ? (kFontGlyphHeight - 1 - y) / 4 : 0;
}

// One glyph of the font: its character, its first inked font column (after leaning) and its
// size in the picture.
struct Glyph {
  char ch;
  int firstColumn;
  int width;
};

Glyph MeasureGlyph(const FontStyle& style, char ch) {
  int first = kFontGlyphWidth + 2, last = -1;
  for (int y = 0; y < kFontGlyphHeight; ++y) {
    for (int x = 0; x < kFontGlyphWidth; ++x) {
      if (!FontPixel(ch, x, y)) continue;
      first = std::min(first, x + Lean(style, y));
      last = std::max(last, x + Lean(style, y));
    }
  }
  if (last < 0) return {ch, 0, kSpaceWidth * style.scale};
  return {ch, first, (last - first + 2) * style.scale};  // ink and one column of spacing
}

// The glyph's font pixels into the picture with its cell's top-left corner at (left, top).
void DrawGlyph(CMyImage& img, const FontStyle& style, const Glyph& glyph, int left, int top) {
  const int pad = std::max(0, (style.lineHeight - kFontGlyphHeight * style.scale - 1) / 2);
  for (int pass = style.shadow ? 0 : 1; pass < 2; ++pass) {
    const int offset = pass == 0 ? 1 : 0;
    for (int y = 0; y < kFontGlyphHeight; ++y) {
      for (int x = 0; x < kFontGlyphWidth; ++x) {
        if (!FontPixel(glyph.ch, x, y)) continue;
        const int px = left + (x + Lean(style, y) - glyph.firstColumn) * style.scale + offset;
        const int py = top + pad + y * style.scale + offset;
        FillRect(img, CRect2i(px, py, px + style.scale, py + style.scale),
                 pass == 0 ? kShadow : style.colour);
      }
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
  int cellWidth = 1;
  for (char ch : FontCharacters()) {
    glyphs.push_back(MeasureGlyph(style, ch));
    cellWidth = std::max(cellWidth, glyphs.back().width);
  }
  const int rows = (static_cast<int>(glyphs.size()) + kGlyphsPerRow - 1) / kGlyphsPerRow;
  // A one-pixel margin keeps the key colour at (0, 0).
  CMyImage img;
  if (!MakeCanvas(img, 1 + kGlyphsPerRow * cellWidth, 1 + rows * style.lineHeight))
    return Fail(std::string("the picture of font ") + style.name, error);
  FillRect(img, CRect2i(0, 0, img.m_nWidth, img.m_nHeight), kFontKeyColour);

  std::string luf;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int left = 1 + static_cast<int>(i % kGlyphsPerRow) * cellWidth;
    const int top = 1 + static_cast<int>(i / kGlyphsPerRow) * style.lineHeight;
    DrawGlyph(img, style, glyphs[i], left, top);
    char line[64];
    std::snprintf(
        line, sizeof line, "%u %d %d %d %d 0 0\n",
        static_cast<unsigned>(plat::AnsiCharToWide(static_cast<unsigned char>(glyphs[i].ch))),
        left - 1, top, glyphs[i].width, style.lineHeight);
    luf += line;
  }

  const std::string image = FILE_GetFileName(FILE_ID_FONT_IMAGE + id);
  if (FAILED(img.Save(PrepareSamplePath(dir, image).c_str())))
    return Fail(dir + "/" + image, error);
  const char* lookUp = FILE_GetFileName(FILE_ID_FONT_LOOKUP + id);
  CFileStream fs;
  if (!OpenInDir(fs, dir, lookUp, error)) return false;
  if (!fs.Write(luf.data(), luf.size())) return Fail(dir + "/" + lookUp, error);
  return true;
}

}  // namespace

bool WriteFontFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags, flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = true;
  for (int32_t id = 0; ok && id < GAME_NUM_FONTS; ++id) ok = WriteFont(dir, id, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
