// The one pixel container of the 2D engine: backgrounds, image sets, font pictures, textures, the
// renderer's image buffer and screenshots all pass through it. It loads ".bmp", ".jpg" and the
// engine's own ".mif" record, saves ".bmp" and ".mif", gives pixel access, and draws itself into
// raw pixel memory of any of the six formats (copy, colour key, alpha, translucency, scaling).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CFileStream;
class CRect2i;
class CUIntMap;

// Pixel formats. The values are stored in ".mif" files; every switch over them treats any other
// value as unsupported.
constexpr int IMGFMT_PAL8 = 5;     // one palette index
constexpr int IMGFMT_PAL8A8 = 10;  // palette index, then alpha (0 transparent .. 255 opaque)
constexpr int IMGFMT_RGB565 = 15;  // little-endian word: red 11-15, green 5-10, blue 0-4
constexpr int IMGFMT_RGB555 = 20;  // little-endian word: red 10-14, green 5-9, blue 0-4
constexpr int IMGFMT_BGR24 = 25;   // bytes blue, green, red
constexpr int IMGFMT_BGRA32 = 30;  // bytes blue, green, red, alpha

// Draw styles of Draw and Draw2. 2 and 3 are not supported.
constexpr int DRAWSTYLE_COPY = 0;
constexpr int DRAWSTYLE_COPY_MIRRORED = 1;
constexpr int DRAWSTYLE_COLORKEY = 4;
constexpr int DRAWSTYLE_COLORKEY_MIRRORED = 5;
constexpr int DRAWSTYLE_ALPHA = 6;
constexpr int DRAWSTYLE_ALPHA_MIRRORED = 7;
constexpr int DRAWSTYLE_TRANSLUCENT = 8;
constexpr int DRAWSTYLE_TRANSLUCENT_MIRRORED = 9;

// Colour values are 0x00BBGGRR: red in bits 0-7, green 8-15, blue 16-23 (palette entries, tints,
// SetPixel). A raw pixel value is the pixel's own bytes read little-endian (GetPixel, colour keys).
constexpr uint32_t MakeColorValue(uint32_t r, uint32_t g, uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr uint32_t ColorRed(uint32_t c) { return c & 0xFF; }
constexpr uint32_t ColorGreen(uint32_t c) { return (c >> 8) & 0xFF; }
constexpr uint32_t ColorBlue(uint32_t c) { return (c >> 16) & 0xFF; }

// Entries of a palette; each entry is a colour value (bytes red, green, blue, 0 in memory).
constexpr int IMAGE_PALETTE_ENTRIES = 256;

// Largest pixel buffer an image takes on (pitch x height must fit the records' 32-bit fields).
constexpr int64_t IMAGE_MAX_PIXEL_BYTES = 0x7FFFFFFF;

// One block of a DrawCells call: where it lands, and the image block drawn there.
struct CImageCell {
  int32_t m_nDestX = 0;
  int32_t m_nDestY = 0;
  int32_t m_nSrcX = 0;
  int32_t m_nSrcY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
};

class CMyImage {
 public:
  CMyImage() = default;
  virtual ~CMyImage();
  CMyImage(const CMyImage&) = delete;
  CMyImage& operator=(const CMyImage&) = delete;

  // Loads by the path's last three letters (any case): "bmp" (falling back to a ".mif", then a
  // ".jpg" of the same name when the bitmap is missing), "jpg", "mif"; anything else is read as a
  // bitmap. With bForceFlip a bitmap's rows end up in the reverse of their usual order.
  [[nodiscard]] HRESULT Load(const char* pszPath, bool bForceFlip);
  // The file Load reads for the path: the path itself, or for a missing ".bmp" the ".mif" or
  // ".jpg" of the same name that stands in for it; empty when none of them is there.
  static std::string PictureFile(const char* pszPath);
  // An 8- or 24-bit colour bitmap and an 8-bit bitmap whose indices are the alpha values, into
  // IMGFMT_PAL8A8 or IMGFMT_BGRA32. Both pictures must have the same size. Pixel bytes that a
  // bitmap file does not hold stay zero.
  [[nodiscard]] HRESULT LoadBmp(const char* pszPath, const char* pszAlphaPath, bool bForceFlip);
  [[nodiscard]] HRESULT LoadJpeg(const char* pszPath);
  // ".mif" when the path ends in "mif", else a bottom-up bitmap.
  HRESULT Save(const char* pszPath);
  // The ".mif" record. ReadMif refuses another version, and a record whose sizes, counts or
  // format do not agree with each other; the image is then unchanged. A record that merely ends
  // early is read as far as it goes, the rest zero. WriteMif answers whether every byte was
  // written.
  [[nodiscard]] bool ReadMif(CFileStream& fs);
  bool WriteMif(CFileStream& fs) const;

  // height x pitch zeroed bytes; palette, key and flags are left as they are. False (and the
  // image as it was) when the numbers are negative, the pitch is too small for the format, or the
  // bytes cannot be had.
  [[nodiscard]] bool Create(int32_t nHeight, int32_t nWidth, int32_t nPitch, int32_t nFormat);
  void Reset();
  void ClearPixels();
  HRESULT FlipRows();

  // Bits per pixel of a format; 0 (and a log line) for a value outside the table.
  static int GetBPPForImageFormat(int nFormat);
  // Bytes per pixel of a format; 0 for a value outside the table, without a log line.
  static int GetBytesPerPixel(int nFormat);
  // Draw2's sampling along one axis of `src` pixels drawn over `dst`: out[i] is the source
  // index shown at destination i (stretching when both axes grow, shrinking otherwise).
  static void SampleTable(int src, int dst, bool stretch, std::vector<int>& out);

  // Raw pixel value; 0 outside the image.
  uint32_t GetPixel(int x, int y) const;
  // Colour value of the pixel (palette formats through the palette, 24/32-bit from the bytes,
  // other formats 0); 0 outside the image.
  uint32_t GetPixelColor(int x, int y) const;
  // Writes a colour value into a 16/24/32-bit pixel (32-bit: the colour's top byte as alpha).
  // Outside the image: nothing, S_OK. Palette formats: E_FAIL.
  HRESULT SetPixel(int x, int y, uint32_t dwColor);
  // 32-bit images only: blue, green, red of the colour; the alpha byte keeps its value.
  HRESULT SetPixelColor32(int x, int y, uint32_t dwColor);
  // 8-bit images: stores the byte when the point is inside.
  HRESULT SetPixelByte(int x, int y, uint8_t by);
  void ReplaceColor(uint32_t dwFrom, uint32_t dwTo);
  // ReplaceColor for every entry, in ascending order of the colour replaced.
  void ReplaceColors(const CUIntMap& mapColors);
  // Bresenham line, both end points plotted; points outside the image are skipped.
  HRESULT DrawLine(int x0, int y0, int x1, int y1, uint32_t dwColor, bool b32);

  // Drawing into raw destination memory (the renderer's image buffer, a texture, another image's
  // pixels). pDest is the destination pixel that receives the block's top-left pixel. The block
  // is clipped to this image (the destination is the caller's to get right). pfOpacity is read by
  // the translucent styles only.
  HRESULT Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY, int nWidth,
               int nHeight, int nDrawStyle, const float* pfOpacity);
  // Draw for many blocks of this image with one set-up (the glyphs of a text): each cell's
  // block lands at its destination pixel (m_nDestX, m_nDestY) counted from pDest. A cell larger
  // than the image is left out and makes the answer E_INVALIDARG; the others are drawn.
  HRESULT DrawCells(uint8_t* pDest, int nDestFormat, int nDestPitch, const CImageCell* pCells,
                    int nCount, int nDrawStyle, const float* pfOpacity);
  // The same from a source rectangle of this image into a destination rectangle of another size:
  // pDest is the destination buffer's first byte.
  HRESULT Draw2(uint8_t* pDest, int nDestFormat, int nDestPitch, const CRect2i* prcSrc,
                const CRect2i* prcDest, int nDrawStyle, const float* pfOpacity);
  // Draw2's sampling of a source rectangle drawn over a destination rectangle of another size
  // (both axes stretched or both shrunk): the image column of every destination column, mirrored
  // for the mirrored styles, and the image row of every destination row.
  static void Draw2Sampling(const CRect2i& rcSrc, const CRect2i& rcDest, int nDrawStyle,
                            std::vector<int>& cols, std::vector<int>& rows);
  // Draw2's scaled drawing by tables given: the destination rectangle's pixel (x, y) takes this
  // image's pixel (pCols[x], pRows[y]), which must lie inside it. Draw2 of a rectangle of another
  // size is this with Draw2Sampling's tables.
  HRESULT DrawSampled(uint8_t* pDest, int nDestFormat, int nDestPitch, const CRect2i& rcDest,
                      const int* pCols, const int* pRows, int nDrawStyle,
                      const float* pfOpacity) const;
  // Tints (Blend) or darkens (BlendBlack) a rectangle of this image, clipped to the image.
  HRESULT Blend(uint32_t dwColor, float fOpacity, const CRect2i& rc);
  HRESULT BlendBlack(float fOpacity, const CRect2i& rc);

  // Keeps the runs of each row: colour key and drawn pixels of a 24-bit image, clear, opaque and
  // partly clear pixels of a 32-bit one. Draw then moves whole runs instead of testing each
  // pixel, with the same output. Worth it for pictures drawn often and changed rarely. Members
  // that change pixels drop the runs, and runs made for another key, size or buffer are not
  // used; code that writes m_pPixels itself must call DropRuns. Runs shorter on average than
  // nMinMeanRun pixels are not kept: below the pixels the loops take at once they cost more than
  // they save. Whatever the runs, the image also keeps tables that need no runs, each made at the
  // first draw into a 24-bit destination that reads it: a mask of the bytes of a 24-bit image
  // that belong to pixels that are not the key, and a 32-bit image's colours in 24-bit order with
  // each pixel's alpha beside every colour byte. They follow the same rules as the runs.
  void KeepRuns(int nMinMeanRun = 8);
  void DropRuns() { m_pRuns.reset(); }
  bool HasRuns() const { return m_pRuns != nullptr && !m_pRuns->aRowStarts.empty(); }

  bool m_bOwnsPalette = false;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nFormat = 0;
  uint32_t m_dwColorKey = 0;
  int32_t m_nPitch = 0;
  uint32_t* m_pPalette = nullptr;  // 256 colour values, or null
  uint8_t* m_pPixels = nullptr;    // m_nPitch x m_nHeight bytes, top row first, or null
  bool m_bUsesColorKey = false;

 private:
  [[nodiscard]] HRESULT ReadBitmap(const char* pszPath, bool bForceFlip);
  // Takes over a new pixel buffer (and palette, when one is given), freeing what was held.
  void TakePixels(std::unique_ptr<uint8_t[]> pPixels, int32_t nWidth, int32_t nHeight,
                  int32_t nPitch, int32_t nFormat);
  void TakePalette(std::unique_ptr<uint32_t[]> pPalette);
  HRESULT BlendRect(uint32_t dwColor, float fOpacity, const CRect2i& rc);

  // The runs KeepRuns found, and what they were found for. Each run is (first column << 2) |
  // kind; it ends where the next run of its row starts.
  struct SRuns {
    const uint8_t* pPixels = nullptr;
    int32_t nWidth = 0, nHeight = 0, nPitch = 0, nFormat = 0;
    uint32_t dwKey = 0;
    std::vector<uint32_t> aRuns;
    std::vector<uint32_t> aRowStarts;  // nHeight + 1 indices into aRuns
    // 24-bit images: the drawn runs again as (first byte, byte count) pairs, for blocks of
    // whole rows; aSpanStarts holds nHeight + 1 indices of pairs.
    std::vector<uint32_t> aSpans;
    std::vector<uint32_t> aSpanStarts;
    // The drawn runs' bytes themselves, packed row after row in the order of aSpans, and where
    // each row's begin (nHeight + 1 offsets), made at the first keyed draw into a 24-bit
    // destination: the copy of a block of whole rows reads only these.
    std::vector<uint8_t> aSpanBytes;
    std::vector<uint64_t> aSpanByteStarts;
    // 32-bit images: for blocks of whole rows, what each row takes blended into 32-bit
    // (aPlans[0], four pixels at a time) and 16-bit destinations (aPlans[1], eight at a time):
    // (kind, first pixel, pixel count) triples; aPlanStarts[k] holds nHeight + 1 triple indices.
    std::vector<uint32_t> aPlans[2];
    std::vector<uint32_t> aPlanStarts[2];
    // The opaque runs of aPlans[1] as they land in RGB565 (index 0) and RGB555 (index 1)
    // destinations, row after row, made at the first draw into that format; aOpaque16Starts[k]
    // holds nHeight + 1 indices into aOpaque16[k].
    std::vector<uint16_t> aOpaque16[2];
    std::vector<uint32_t> aOpaque16Starts[2];
    // The tables kept whatever the runs, rows of 3 x nWidth bytes. 24-bit images, made at the
    // first draw that reads it (see PrepareDraw): 0xFF for each byte of a pixel that is not the
    // key, else 0.
    std::vector<uint8_t> aDrawnMask;
    // 32-bit images, made at the first draw into a 24-bit destination: blue, green, red of each
    // pixel, and its alpha three times at the same places.
    std::vector<uint8_t> aColour24, aAlpha24;
  };
  // The runs when they were made for the pixels as they are, else null.
  const SRuns* UsableRuns() const;
  // Draw's checks and what its blocks share; then one block.
  struct SDrawSetUp;
  // bWholeRows: every block of the draw takes whole rows of the image.
  HRESULT PrepareDraw(const uint8_t* pDest, int nDestFormat, int nDrawStyle,
                      const float* pfOpacity, bool bWholeRows, SDrawSetUp& setUp);
  // Whether a block from column nSrcX, nWidth wide, takes whole rows of the image once clipped
  // to it.
  bool IsWholeRows(int nSrcX, int nWidth) const;
  void DrawBlock(SDrawSetUp& setUp, uint8_t* pDest, int nDestFormat, int nDestPitch,
                 int nSrcX, int nSrcY, int nWidth, int nHeight, int nDrawStyle) const;
  std::unique_ptr<SRuns> m_pRuns;
};

// Whether Draw may move bytes with the processor's wide registers where it has them (allowed at
// start). The bytes written are the same either way; tests draw both ways.
void SetImageWideMoves(bool bAllowed);

// Bit count and masks of a display surface -> the image format of the same layout (0 when none).
int GetImageFormatForPixelFormat(int nBitCount, uint32_t dwRedMask, uint32_t dwGreenMask,
                                 uint32_t dwBlueMask);
// Sum of the squared differences of red, green and blue.
int GetColorDistanceSquared(uint32_t a, uint32_t b);
// Per channel floor((1 - t) a + t b + 0.5) as a byte; top byte 0.
uint32_t LerpColor(uint32_t a, uint32_t b, double t);

// Blend weight of an opacity: opacity x 255 truncated toward zero, taken as a byte.
uint8_t OpacityToAlpha(float fOpacity);

// Palette index of source index s drawn over destination index d with weight w, for 8-bit
// destinations: entry (s << 13) | (d << 5) | (w >> 3).
constexpr int PALETTE_BLEND_TABLE_SIZE = 256 * 256 * 32;
extern uint8_t g_abyPaletteBlendTable[PALETTE_BLEND_TABLE_SIZE];
uint8_t GetBlendedPaletteIndex(uint8_t bySrc, uint8_t byDest, uint8_t byAlpha);
// Fills the table for a palette: each entry is the palette entry nearest to the blended colour
// (weight bucket 0 keeps the destination index, bucket 31 takes the source index). The 8-bit
// blends of Draw and Draw2 call it themselves with the source image's palette whenever that
// palette differs from the one the table was last filled from.
void BuildPaletteBlendTable(const uint32_t* pPalette);
