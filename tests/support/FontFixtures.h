// Fonts for the text tests: the game's font manager emptied again when a test ends, and a font of
// uniform glyphs written into the working folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/text/FontManager.h"

// Removes every font and font file from the game's font manager at the end of the scope.
class ScopedFontManager {
 public:
  ScopedFontManager() = default;
  ~ScopedFontManager() {
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
  }
  ScopedFontManager(const ScopedFontManager&) = delete;
  ScopedFontManager& operator=(const ScopedFontManager&) = delete;
};

// Font `nFontID` of the game's font manager: every letter 10 pixels wide, the dot 4, the space 5,
// all `nHeight` high; the glyphs share one rectangle of a 16 x 16 picture, so only their sizes
// count. Written as "font.bmp" and "font.luf" into the working folder.
inline void AddUniformFont(int32_t nFontID, int nHeight) {
  CMyImage img;
  ASSERT_TRUE(img.Create(16, 16, 48, IMGFMT_BGR24));
  ASSERT_EQ(img.Save("font.bmp"), S_OK);
  const std::string h = std::to_string(nHeight);
  std::string luf = "32 0 0 5 " + h + " 0 0\n46 0 0 4 " + h + " 0 0\n";
  for (char c = 'A'; c <= 'z'; ++c) luf += std::to_string(c) + " 0 0 10 " + h + " 0 0\n";
  std::ofstream("font.luf", std::ios::binary) << luf;
  g_FontManager.SetFontFiles(nFontID, "font.bmp", "font.luf");
}
