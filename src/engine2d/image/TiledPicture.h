// A large JPEG picture held as its own coded data, cut into small JPEG tiles, with only the
// tiles lately drawn kept decoded. The tiles are cut from the file's coded blocks without
// decoding and coding them again, each with a margin of one block group on every side that is
// decoded and thrown away: the colour planes' smoothing between blocks then sees the same
// neighbours as in the whole picture, and a tile's pixels are the ones a decode of the whole
// file gives. The campaign map's background is a quarter of a gigabyte of pixels decoded, a few
// megabytes held this way. While the tiles are cut the file's coefficients are kept deflated but
// for the rows being read (CJpegBlockStore): held whole they are as large as the pixels.
// Not safe for use from two threads at once (drawing fills the decoded tiles).
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CRect2i;

class CTiledPicture {
 public:
  // Side of a tile in pixels (a multiple of every JPEG block group).
  static constexpr int32_t kTileSize = 256;
  // Decoded tiles kept at most (bytes of blue, green, red pixels).
  static constexpr size_t kDecodedBytes = size_t{24} << 20;

  // The JPEG file (a ".bmp" path stands for the ".jpg" that replaces it, as for
  // CMyImage::Load) held in tiles; null when the file is not a JPEG or cannot be cut (the caller
  // then decodes it whole).
  static std::unique_ptr<CTiledPicture> Open(const char* pszPath);
  // The same for the file's bytes. While CDecodedPictureMemo is switched on (test processes that
  // enter the map again and again) the tiles cut last are shared by the next picture of the same
  // bytes instead of being cut again.
  static std::unique_ptr<CTiledPicture> FromBytes(const std::string& fileBytes);

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  // What CMyImage::Draw2(pDest, IMGFMT_BGR24, nDestPitch, &rcSrc, &rcDest, DRAWSTYLE_COPY,
  // nullptr) of the whole decoded picture writes, with its answers for empty, inverted,
  // outside and mixed (shrink one way, stretch the other) rectangles.
  HRESULT DrawCopy(uint8_t* pDest, int32_t nDestPitch, const CRect2i& rcSrc,
                   const CRect2i& rcDest) const;
  // The pixel's colour value (0x00BBGGRR); 0 outside the picture.
  uint32_t GetPixelColor(int32_t x, int32_t y) const;
  // Bytes held: the tiles' coded data and the tiles kept decoded.
  size_t GetHeldBytes() const;

  // The cut picture: what pictures cut from the same file bytes share.
  struct CodedTile {
    std::vector<uint8_t> coded;  // a JPEG of the tile with its margins
    int32_t nX = 0, nY = 0;      // the tile's top-left pixel in the picture
    int32_t nWidth = 0, nHeight = 0;
    int32_t nMarginLeft = 0, nMarginTop = 0;  // margin pixels before the tile in its JPEG
  };
  struct Coded {
    int32_t nWidth = 0, nHeight = 0;
    int32_t nColumns = 0, nRows = 0;  // tiles across and down
    std::vector<CodedTile> tiles;     // row by row
  };

 private:
  struct Tile {
    const CodedTile* pCoded = nullptr;
    int32_t nX = 0, nY = 0, nWidth = 0, nHeight = 0;  // as in *pCoded
    // Decoded rows kept, nWidth x 3 bytes each: every row in order when `slots` is empty, else
    // the rows whose slot is not negative, at that slot. Null when nothing is kept.
    std::unique_ptr<uint8_t[]> pRows;
    std::vector<int16_t> slots;
    size_t nKeptBytes = 0;
    std::list<size_t>::iterator itUse;  // place in m_lstUse while rows are kept
  };
  CTiledPicture() = default;
  // The decoded rows of the tile with at least the `needed` ones (ascending rows inside the
  // tile) kept: all of them when bAllRows, else only those needed, as a view shrunk too far for
  // whole tiles to stay decoded uses. Decodes the tile when a needed row is not kept and lets go
  // of the tiles used longest ago beyond kDecodedBytes. False when its data cannot be decoded.
  bool KeepRows(size_t nTile, const std::vector<int32_t>& needed, bool bAllRows) const;
  static const uint8_t* Row(const Tile& t, int32_t nRow);

  std::shared_ptr<const Coded> m_pCoded;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_nColumns = 0, m_nRows = 0;  // tiles across and down
  mutable std::vector<Tile> m_tiles;    // row by row
  mutable std::list<size_t> m_lstUse;   // decoded tiles, the last used first
  mutable size_t m_nDecodedBytes = 0;
  mutable std::vector<uint8_t> m_scratch;  // a whole tile decoded for some of its rows
};
