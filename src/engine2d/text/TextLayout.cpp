/*
 * Keeps the placement of a text block's glyphs between frames and, where the font allows it,
 * paints them into one small picture. A layout is made by Start, then AddGlyph for the glyphs in
 * text order, then Finish; afterwards IsFor tells from the recorded inputs whether it still holds.
 * Finish first measures the glyphs and then builds the picture; where that is not possible the
 * picture stays null and the glyph list is what remains to draw from.
 */
#include "engine2d/text/TextLayout.h"

#include <algorithm>
#include <cstring>

#include "engine2d/image/MyImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/GameFont.h"

namespace {

const void* PixelsOf(const CGameFont& font) {
  const CMyImage* pImage = font.GetImage();
  return pImage ? pImage->m_pPixels : nullptr;
}

// The font picture's format and key: what decides whether and how the glyphs are composed.
uint64_t KeyOf(const CGameFont& font) {
  const CMyImage* pImage = font.GetImage();
  if (!pImage) return 0;
  // Bits 32 to 63 hold the colour key, bit 0 the keyed flag and the bits between them the format:
  // format 3 with the flag set gives 7 in the lower half. A change to any of the three makes IsFor
  // fail.
  return (uint64_t{pImage->m_dwColorKey} << 32) | (static_cast<uint64_t>(pImage->m_nFormat) << 1) |
         (pImage->m_bUsesColorKey ? 1 : 0);
}

}  // namespace

CTextLayout::CTextLayout() = default;
CTextLayout::~CTextLayout() = default;

bool CTextLayout::IsFor(const CTextBlock& block, const CGameFont& font) const {
  // Picture and glyph table are compared by address, so data replaced inside the same font object
  // is noticed. The text comparison, which walks the characters, comes last.
  return m_pFont == &font && m_pFontPixels == PixelsOf(font) &&
         m_pFontGlyphs == font.m_pGlyphs.get() && m_qwFontKey == KeyOf(font) &&
         m_nFontID == font.m_nFontID &&
         m_nLineHeight == font.GetLineHeight() && m_nWidth == block.m_nWidth &&
         m_nAlignment == block.m_nAlignment && m_strText == block.GetText();
}

void CTextLayout::Start(const CTextBlock& block, const CGameFont& font) {
  m_strText = block.GetText();
  m_pFont = &font;
  m_pFontPixels = PixelsOf(font);
  m_pFontGlyphs = font.m_pGlyphs.get();
  m_qwFontKey = KeyOf(font);
  m_nFontID = font.m_nFontID;
  m_nLineHeight = font.GetLineHeight();
  m_nWidth = block.m_nWidth;
  m_nAlignment = block.m_nAlignment;
  m_aGlyphs.clear();
  m_pPicture.reset();
  m_ptPicture = CPoint2i();
  m_nLeft = m_nRight = 0;
}

void CTextLayout::AddGlyph(int32_t nX, int32_t nY, const CRect2i& rcSource) {
  m_aGlyphs.push_back({nX, nY, rcSource});
}

bool CTextLayout::SGlyph::Draws() const {
  return rcSource.m_nRight > rcSource.m_nLeft && rcSource.m_nBottom > rcSource.m_nTop;
}

void CTextLayout::Finish(CGameFont& font) {
  int64_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int64_t extentLeft = 0, extentRight = 0;
  for (size_t i = 0; i < m_aGlyphs.size(); ++i) {
    const SGlyph& g = m_aGlyphs[i];
    const int64_t w = std::max<int64_t>(0, int64_t{g.rcSource.m_nRight} - g.rcSource.m_nLeft);
    // The first glyph sets both ends instead of widening from 0: a single glyph at 5 with width 8
    // gives 5 to 13, not 0 to 13.
    extentLeft = i == 0 ? g.nX : std::min<int64_t>(extentLeft, g.nX);
    extentRight = i == 0 ? g.nX + w : std::max<int64_t>(extentRight, g.nX + w);
    if (!g.Draws()) continue;
    left = std::min<int64_t>(left, g.nX);
    top = std::min<int64_t>(top, g.nY);
    right = std::max<int64_t>(right, g.nX + w);
    bottom = std::max<int64_t>(bottom, int64_t{g.nY} + g.rcSource.m_nBottom - g.rcSource.m_nTop);
  }
  m_nLeft = static_cast<int32_t>(std::clamp<int64_t>(extentLeft, INT32_MIN, INT32_MAX));
  m_nRight = static_cast<int32_t>(std::clamp<int64_t>(extentRight, INT32_MIN, INT32_MAX));

  CMyImage* pFontImage = font.GetImage();
  // When no glyph draws, right is still below left from the starting values.
  if (right <= left || !pFontImage || !pFontImage->m_pPixels ||
      pFontImage->m_nFormat != IMGFMT_BGR24 || !pFontImage->m_bUsesColorKey)
    return;
  const int64_t w = right - left, h = bottom - top;
  // A text no screen could show whole is drawn glyph by glyph rather than held as a picture.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
  auto pPicture = std::make_unique<CMyImage>();
  // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and get a pitch of 16.
  const int nPitch = static_cast<int>((w * 3 + 3) & ~int64_t{3});
  if (!pPicture->Create(static_cast<int32_t>(h), static_cast<int32_t>(w), nPitch, IMGFMT_BGR24))
    return;
  // Filled with the key, the glyphs drawn over it with the key in their order: what is not the
  // key is what the last glyph over a pixel leaves there.
  const uint32_t dwKey = pFontImage->m_dwColorKey;
  const uint8_t key[3] = {static_cast<uint8_t>(dwKey), static_cast<uint8_t>(dwKey >> 8),
                          static_cast<uint8_t>(dwKey >> 16)};
  // Only the first row is filled pixel by pixel; the loop below copies it to the others.
  for (int64_t x = 0; x < w; ++x) std::memcpy(pPicture->m_pPixels + x * 3, key, 3);
  for (int64_t y = 1; y < h; ++y)
    std::memcpy(pPicture->m_pPixels + y * nPitch, pPicture->m_pPixels, static_cast<size_t>(w * 3));
  std::vector<CImageCell> cells;
  cells.reserve(m_aGlyphs.size());
  for (const SGlyph& g : m_aGlyphs)
    if (g.Draws())
      cells.push_back({static_cast<int32_t>(g.nX - left), static_cast<int32_t>(g.nY - top),
                       g.rcSource.m_nLeft, g.rcSource.m_nTop,
                       g.rcSource.m_nRight - g.rcSource.m_nLeft,
                       g.rcSource.m_nBottom - g.rcSource.m_nTop});
  const float fOpaque = 1.0f;
  if (FAILED(pFontImage->DrawCells(pPicture->m_pPixels, IMGFMT_BGR24, nPitch, cells.data(),
                                   static_cast<int>(cells.size()), DRAWSTYLE_COLORKEY, &fOpaque)))
    return;
  pPicture->m_dwColorKey = dwKey;
  pPicture->m_bUsesColorKey = true;
  pPicture->KeepRuns();
  // Stored only once drawing has succeeded, so a failure on the way leaves no half-painted picture
  // behind.
  m_pPicture = std::move(pPicture);
  m_ptPicture = CPoint2i(static_cast<int32_t>(left), static_cast<int32_t>(top));
}
