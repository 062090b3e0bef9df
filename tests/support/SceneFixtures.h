// Pictures and image sets made in memory for the sprite, scene and dialog tests, and a text
// block and a sprite that count their deletion.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"

namespace fixtures {

// A 32-bit picture whose pixel (x, y) gets the colour value with alpha in the top byte that
// `pixel` returns (opaque white when none is given).
inline CMyImage* MakeImage(int w, int h, const std::function<uint32_t(int, int)>& pixel = {}) {
  auto* p = new CMyImage;
  if (!p->Create(h, w, w * 4, IMGFMT_BGRA32)) ADD_FAILURE() << "no " << w << " x " << h << " image";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->SetPixel(x, y, pixel ? pixel(x, y) : 0xFFFFFFFFu);
  return p;
}

// An alpha set of rows x columns cells of the given size over an opaque picture (or the pixels
// `pixel` gives).
inline CDDImageSet* MakeSet(int id, int rows, int cols, int cw, int ch,
                            const std::function<uint32_t(int, int)>& pixel = {}) {
  return new CDDImageSet(id, rows, cols, cw, ch, false, true,
                         MakeImage(cols * cw, rows * ch, pixel), nullptr);
}

// Writes a 24-bit picture file through the game's own writer (colour from `pixel`, 0x00BBGGRR).
inline bool WriteBmp(const std::string& path, int w, int h,
                     const std::function<uint32_t(int, int)>& pixel = {}) {
  CMyImage img;
  if (!img.Create(h, w, (w * 3 + 3) & ~3, IMGFMT_BGR24)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.SetPixel(x, y, pixel ? pixel(x, y) : 0x00808080u);
  return SUCCEEDED(img.Save(path.c_str()));
}

// The same as a 32-bit picture with alpha in the top byte of the value.
inline bool WriteBmp32(const std::string& path, int w, int h,
                       const std::function<uint32_t(int, int)>& pixel = {}) {
  CMyImage* img = MakeImage(w, h, pixel);
  const bool ok = SUCCEEDED(img->Save(path.c_str()));
  delete img;
  return ok;
}

struct CountedBlock : CTextBlock {
  explicit CountedBlock(int* pDeaths, int id = -1) : m_pDeaths(pDeaths) { m_nID = id; }
  ~CountedBlock() override { ++*m_pDeaths; }
  int* m_pDeaths;
};

struct CountedSprite : CDDSprite {
  CountedSprite(int* pDeaths, int id, int x, int y, int z, CDDImageSet* pSet,
                CDDSprite* pParent = nullptr)
      : CDDSprite(id, x, y, z, pSet, pParent), m_pDeaths(pDeaths) {}
  ~CountedSprite() override { ++*m_pDeaths; }
  int* m_pDeaths;
};

}  // namespace fixtures
