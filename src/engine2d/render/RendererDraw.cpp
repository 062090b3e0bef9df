// Composition of the 2D screens in the renderer's image buffer: scenes, their
// backgrounds, the objects of their render arrays (sprites, text blocks, lines,
// rectangles, polygons) and the dialogs over them. Shared by both renderers;
// the renderer-specific DrawImageBuffer and Present hand the composed buffer to
// the display.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine2d/image/CellPicture.h"
#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextLayout.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "platform/CodePage.h"

namespace {

// Depths above this belong to the layer fixed on the screen over a scrolling
// field.
constexpr int32_t FIELD_LAYER_TOP_Z = SCROLL_FIXED_Z - 1;

// A double taken toward zero into the int range (far-off field points stay far
// off).
int TruncToIntClamped(double d) {
  // NaN is the one value unequal to itself, and it becomes 0. The range checks precede the cast
  // because converting a double outside the int range is undefined in C++.
  if (!(d == d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

// Rounds to the nearest integer with halves going up: 16.5 becomes 17 and -2.5 becomes -2. Using
// floor keeps the step the same on both sides of zero, where a plain cast would bend toward it.
int RoundClamped(double d) { return TruncToIntClamped(std::floor(d + 0.5)); }

// Brings a sum made in 64 bits back into int range, so an edge computed far off the field
// saturates instead of wrapping round to the other side.
int Clamp64(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Clips an unscaled block at (x, y) to 0 <= x <= W, 0 <= y <= H. An inverted
// source has nothing to draw. A block that reaches past both sides loses both.
bool ClipBlitTo(int& x, int& y, CRect2i& rc, bool bMirrored, int64_t W, int64_t H) {
  // Sizes are taken in 64 bits because the difference of two int edges may not fit an int.
  int64_t w = int64_t{rc.m_nRight} - rc.m_nLeft;
  int64_t h = int64_t{rc.m_nBottom} - rc.m_nTop;
  if (w < 0 || h < 0) return false;
  if (x < 0) {
    // A block that exactly touches an edge (x == -w) is not rejected: it passes with a width of
    // zero. Callers that cannot use an empty rectangle test for it themselves, as DrawGlyph and
    // RenderSp2 do.
    if (x < -w) return false;
    const int cut = -x;
    // With x = -10 and a source from 0 to 32, ten columns are lost on the screen's left.
    // Unmirrored, the source becomes 10 to 32; mirrored, the screen's left shows the source's
    // right end, so it becomes 0 to 22.
    if (bMirrored)
      rc.m_nRight -= cut;
    else
      rc.m_nLeft += cut;
    x = 0;
    // The width must shrink here, since the right-hand test below uses it together with the new x
    // = 0; the old width would cut the same columns a second time.
    w -= cut;
  }
  if (x + w > W) {
    if (x > W) return false;
    const int cut = static_cast<int>(x + w - W);
    if (bMirrored)
      rc.m_nLeft += cut;
    else
      rc.m_nRight -= cut;
  }
  // Mirroring swaps only left and right, so the rows are cut in the same way for both cases.
  if (y < 0) {
    if (y < -h) return false;
    const int cut = -y;
    rc.m_nTop += cut;
    y = 0;
    h -= cut;
  }
  if (y + h > H) {
    if (y > H) return false;
    rc.m_nBottom -= static_cast<int>(y + h - H);
  }
  return true;
}

// Clips a scaled blit to the same bounds; the source loses the share the
// destination loses. An empty or inverted rectangle, or a clip that leaves no
// source, has nothing to draw.
bool ClipStretchBlitTo(CRect2i& rcDest, CRect2i& rcSrc, bool bMirrored, int64_t W, int64_t H) {
  // Proportions are worked out from the sizes before clipping. These values stay fixed below, so a
  // cut on one side does not change the share calculated for the opposite side.
  const int64_t sw64 = int64_t{rcSrc.m_nRight} - rcSrc.m_nLeft;
  const int64_t sh64 = int64_t{rcSrc.m_nBottom} - rcSrc.m_nTop;
  const int64_t dw64 = int64_t{rcDest.m_nRight} - rcDest.m_nLeft;
  const int64_t dh64 = int64_t{rcDest.m_nBottom} - rcDest.m_nTop;
  if (sw64 <= 0 || sh64 <= 0 || dw64 <= 0 || dh64 <= 0) return false;
  const float sw = static_cast<float>(sw64), sh = static_cast<float>(sh64);
  const float dw = static_cast<float>(dw64), dh = static_cast<float>(dh64);
  // Keeps the unclipped destination for the tests and cuts that follow, as rcDest is changed one
  // edge at a time.
  const CRect2i d0 = rcDest;
  if (d0.m_nLeft < 0) {
    if (d0.m_nRight < 0) return false;
    // The lost share of the destination is turned into source columns. A destination from -50 to
    // 150 loses 50 of 200; of a source 100 wide that is 25 columns, leaving 25 to 100, or 0 to 75
    // when mirrored, drawn to 0 to 150.
    const int cut = RoundFloatToInt(sw * (static_cast<float>(-int64_t{d0.m_nLeft}) / dw));
    if (bMirrored)
      rcSrc.m_nRight -= cut;
    else
      rcSrc.m_nLeft += cut;
    rcDest.m_nLeft = 0;
  }
  if (d0.m_nRight > W) {
    if (d0.m_nLeft > W) return false;
    const int cut = RoundFloatToInt(sw * (static_cast<float>(d0.m_nRight - W) / dw));
    if (bMirrored)
      rcSrc.m_nLeft += cut;
    else
      rcSrc.m_nRight -= cut;
    rcDest.m_nRight = static_cast<int>(W);
  }
  if (d0.m_nTop < 0) {
    if (d0.m_nBottom < 0) return false;
    rcSrc.m_nTop += RoundFloatToInt((static_cast<float>(-int64_t{d0.m_nTop}) / dh) * sh);
    rcDest.m_nTop = 0;
  }
  if (d0.m_nBottom > H) {
    if (d0.m_nTop > H) return false;
    rcSrc.m_nBottom -= RoundFloatToInt((static_cast<float>(d0.m_nBottom - H) / dh) * sh);
    rcDest.m_nBottom = static_cast<int>(H);
  }
  // The cuts are rounded to whole source pixels, so a strongly enlarged source can lose its last
  // column or row while part of the destination is still on screen; such a blit is reported as
  // nothing to draw.
  return rcSrc.m_nRight > rcSrc.m_nLeft && rcSrc.m_nBottom > rcSrc.m_nTop &&
         rcDest.m_nRight > rcDest.m_nLeft && rcDest.m_nBottom > rcDest.m_nTop;
}

// The style of an image-set cell drawn with an alpha.
int CellDrawStyle(const CDDImageSet* pSet, float fAlpha, bool bMirrored) {
  // An alpha other than 1 outranks the set's own transparency flags; of those, per-pixel alpha
  // outranks the colour key.
  int nStyle = DRAWSTYLE_COPY;
  if (fAlpha != 1.0f)
    nStyle = DRAWSTYLE_TRANSLUCENT;
  else if (pSet->m_dwFlags & IMGSET_ALPHA)
    nStyle = DRAWSTYLE_ALPHA;
  else if (pSet->m_dwFlags & IMGSET_COLORKEY)
    nStyle = DRAWSTYLE_COLORKEY;
  // Relies on each mirrored style being numbered one above its plain style, the plain ones being
  // even. The blits read mirroring back from the lowest bit (nDrawStyle & 1), so a new style has
  // to keep this pairing.
  return bMirrored ? nStyle + 1 : nStyle;
}

bool IsMirrored(const CRenderObj* pObj) { return (pObj->m_dwFlags & RF_MIRRORED) != 0; }

// The stored alpha counts only while the translucent flag is set; otherwise the object is drawn
// opaque whatever m_fAlpha holds.
float ObjectAlpha(const CRenderObj* pObj) {
  return (pObj->m_dwFlags & RF_TRANSLUCENT) ? pObj->m_fAlpha : 1.0f;
}

float BackgroundAlpha(const CDDBkgnd* pBackground) {
  return pBackground->m_bUseAlpha ? pBackground->m_fAlpha : 1.0f;
}

// The bits that mark an object as something other than a sprite. An object with none of them is
// drawn as a CDDSprite.
constexpr uint32_t RF_KINDS = RF_TEXTBLOCK | RF_LINE | RF_POLY | RF_RECT;

// The first dialog of the chain (the dialog, then its nested children) that
// covers the screen.
CDDDialog* FindFullScreenDialog(CDDDialog* pDialog) {
  for (CDDDialog* p = pDialog; p; p = p->m_pChildDialog)
    if (p->m_bFullScreen) return p;
  return nullptr;
}

// Draws the caption of a sprite at its offset from the given position.
template <class Draw>
void WithCaptionMoved(CTextBlock* pCaption, int32_t dx, int32_t dy, Draw draw) {
  // A caption's position is an offset from its sprite, while RenderTextBlock reads the block's own
  // coordinates. They are shifted in place for the call and shifted back afterwards, so the
  // callback must return normally: leaving by an exception would keep the caption displaced.
  pCaption->m_nX += dx;
  pCaption->m_nY += dy;
  draw();
  pCaption->m_nX -= dx;
  pCaption->m_nY -= dy;
}

}  // namespace

// ---- clipping and blits ----

bool CRenderer::ClipBlit(int& x, int& y, CRect2i& rcSource, bool bMirrored) const {
  // Negative screen edges count as zero, so an inverted screen rectangle cannot give the clip a
  // negative bound.
  return ClipBlitTo(x, y, rcSource, bMirrored, std::max(0, m_rcScreen.right),
                    std::max(0, m_rcScreen.bottom));
}

bool CRenderer::ClipStretchBlit(CRect2i& rcDest, CRect2i& rcSource, bool bMirrored) const {
  return ClipStretchBlitTo(rcDest, rcSource, bMirrored, std::max(0, m_rcScreen.right),
                           std::max(0, m_rcScreen.bottom));
}

template <class Picture>
HRESULT CRenderer::BlitPicture(int x, int y, Picture& picture, const CRect2i& rcSource,
                               int nDrawStyle, float fAlpha) {
  CMyImage* pBuffer = m_pImageBuffer;
  if (!pBuffer || !pBuffer->m_pPixels) return E_FAIL;
  // The screen clip normally did this already; the buffer's own bounds are
  // checked again so that no caller can make the draw write outside the buffer.
  CRect2i rc = rcSource;
  // Clipping has to come before the address is formed, because a negative x or y would point ahead
  // of the buffer. A block entirely outside is a success with nothing drawn.
  if (!ClipBlitTo(x, y, rc, (nDrawStyle & 1) != 0, pBuffer->m_nWidth, pBuffer->m_nHeight))
    return S_OK;
  const int nFormat = pBuffer->m_nFormat;
  // Address of the first pixel to write: at a pitch of 2400 bytes and 3 bytes a pixel, (10, 2)
  // lies 2 * 2400 + 10 * 3 = 4830 bytes in. The product with the pitch is made in 64 bits.
  uint8_t* pDest = pBuffer->m_pPixels + int64_t{pBuffer->m_nPitch} * y +
                   int64_t{CMyImage::GetBytesPerPixel(nFormat)} * x;
  const HRESULT hr =
      picture.Draw(pDest, nFormat, pBuffer->m_nPitch, rc.m_nLeft, rc.m_nTop,
                   rc.m_nRight - rc.m_nLeft, rc.m_nBottom - rc.m_nTop, nDrawStyle, &fAlpha);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "Error(%s) in CDisplay::BltIBuf.  Unable to draw image\n",
               GetErrorString(hr));
    return hr;
  }
  return S_OK;
}

template <class Picture>
HRESULT CRenderer::StretchPicture(const CRect2i& rcDestIn, Picture& picture,
                                  const CRect2i& rcSourceIn, int nDrawStyle, float fAlpha) {
  CMyImage* pBuffer = m_pImageBuffer;
  if (!pBuffer || !pBuffer->m_pPixels) return E_FAIL;
  CRect2i rcDest = rcDestIn, rcSrc = rcSourceIn;
  if (!ClipStretchBlitTo(rcDest, rcSrc, (nDrawStyle & 1) != 0, pBuffer->m_nWidth,
                         pBuffer->m_nHeight))
    return S_OK;
  // Unlike Draw, Draw2 receives the start of the buffer and the clipped destination rectangle, so
  // no pixel address is computed here.
  const HRESULT hr = picture.Draw2(pBuffer->m_pPixels, pBuffer->m_nFormat, pBuffer->m_nPitch,
                                   &rcSrc, &rcDest, nDrawStyle, &fAlpha);
  if (FAILED(hr)) {
    LogMessage(LOG_WARNING, "Error(%s) in CDisplay::BltIBuf2.  Unable to draw image\n",
               GetErrorString(hr));
    return hr;
  }
  return S_OK;
}

HRESULT CRenderer::BltIBuf(int x, int y, CMyImage* pImage, const CRect2i* prcSource, int nDrawStyle,
                           float fAlpha) {
  LogMessage(LOG_TRACE, "Entering CDisplay::BltIBuf\n");
  if (!pImage || !prcSource) return E_INVALIDARG;
  return BlitPicture(x, y, *pImage, *prcSource, nDrawStyle, fAlpha);
}

HRESULT CRenderer::BltIBuf2(const CRect2i* prcDest, CMyImage* pImage, const CRect2i* prcSource,
                            int nDrawStyle, uint32_t dwFlags, float fAlpha) {
  // Stands in for a missing rectangle so that the trace line can print its numbers before the
  // arguments are checked; a null pointer is still refused right after.
  const CRect2i none;
  const CRect2i& d = prcDest ? *prcDest : none;
  const CRect2i& s = prcSource ? *prcSource : none;
  LogMessage(LOG_TRACE,
             "Entering CDisplay::BltIBuf2(prcDest:(%d,%d,%d,%d), pImage?%s, "
             "prcSrc:(%d,%d,%d,%d),nDrawStyle:%d,dwFlags:%u\n",
             d.m_nLeft, d.m_nTop, d.m_nRight, d.m_nBottom, pImage ? "yes" : "no", s.m_nLeft,
             s.m_nTop, s.m_nRight, s.m_nBottom, nDrawStyle, static_cast<unsigned>(dwFlags));
  if (!pImage || !prcSource || !prcDest) return E_INVALIDARG;
  return StretchPicture(d, *pImage, s, nDrawStyle, fAlpha);
}

HRESULT CRenderer::DrawImageSetCell(int x, int y, CDDImageSet* pImageSet, const CRect2i* prcSource,
                                    float fAlpha, bool bMirrored) {
  if (!prcSource || !pImageSet) return E_INVALIDARG;
  const int nStyle = CellDrawStyle(pImageSet, fAlpha, bMirrored);
  // A set's cell picture takes precedence over its CMyImage. Only when it has neither is the call
  // refused, so a set holding just a cell picture is valid.
  if (const CCellPicture* pCells = pImageSet->m_pCellPicture.get())
    return BlitPicture(x, y, *pCells, *prcSource, nStyle, fAlpha);
  if (!pImageSet->m_pImage) return E_INVALIDARG;
  return BltIBuf(x, y, pImageSet->m_pImage, prcSource, nStyle, fAlpha);
}

HRESULT CRenderer::StretchImageSetCell(const CRect2i* prcDest, CDDImageSet* pImageSet,
                                       const CRect2i* prcSource, uint32_t dwFlags, float fAlpha,
                                       bool bMirrored) {
  if (!prcSource || !pImageSet) return E_INVALIDARG;
  // Must live until the end of the method, since BltIBuf2 may be handed its address as the
  // destination.
  const CRect2i rcScreen(m_rcScreen);
  const int nStyle = CellDrawStyle(pImageSet, fAlpha, bMirrored);
  if (const CCellPicture* pCells = pImageSet->m_pCellPicture.get())
    return StretchPicture(prcDest ? *prcDest : rcScreen, *pCells, *prcSource, nStyle, fAlpha);
  if (!pImageSet->m_pImage) return E_INVALIDARG;
  return BltIBuf2(prcDest ? prcDest : &rcScreen, pImageSet->m_pImage, prcSource, nStyle, dwFlags,
                  fAlpha);
}

// ---- text ----

int CRenderer::DrawGlyph(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha) {
  // Draws one character and answers how far the pen moves, which is the width of the glyph's
  // rectangle after ClipBlit has worked on it. RenderTextBlock follows the same rule when it
  // gathers glyphs itself, and a change to one must be made to the other or text will be spaced
  // differently by the two paths.
  if (!pFont) return 0;
  CRect2i rc = pFont->GetGlyphRect(wch);
  if (ClipBlit(x, y, rc, false) && rc.m_nRight > rc.m_nLeft && rc.m_nBottom > rc.m_nTop) {
    CMyImage* pImage = pFont->GetImage();
    if (pImage) {
      int nStyle = DRAWSTYLE_COLORKEY;
      float fDrawAlpha = 1.0f;
      // Only a 32-bit font picture can be blended by the text's alpha. For other formats the
      // colour key decides which pixels show, and fAlpha has no effect.
      if (CMyImage::GetBPPForImageFormat(pImage->m_nFormat) == 32) {
        nStyle = fAlpha == 1.0f ? DRAWSTYLE_ALPHA : DRAWSTYLE_TRANSLUCENT;
        fDrawAlpha = fAlpha;
      }
      BltIBuf(x, y, pImage, &rc, nStyle, fDrawAlpha);
    }
  }
  return std::abs(rc.m_nRight - rc.m_nLeft);
}

void CRenderer::WrapTextBlockText(CTextBlock* pBlock, char16_t* pBuffer, int nCapacity) {
  // The buffer must hold nCapacity + 1 characters: the unwrapped copy below writes up to nCapacity
  // of them and then the terminator. A null block gives an empty string.
  if (!pBuffer || nCapacity < 0) return;
  const char16_t* pszText = pBlock ? pBlock->GetText() : u"";
  CGameFont* pFont = pBlock ? FindOrLoadFont(g_FontManager, pBlock->m_nFontID) : nullptr;
  if (pFont) {
    pFont->WrapText(pszText, pBuffer, nCapacity, pBlock->m_nWidth);
    return;
  }
  // Without a font the text cannot be measured: it is copied as it is.
  int i = 0;
  for (; i < nCapacity && pszText[i]; ++i) pBuffer[i] = pszText[i];
  pBuffer[i] = 0;
}

namespace {

// Walks the glyphs of the block's wrapped text as they are placed: each line from the box's left,
// centred in the box or against its right side. glyph(x, y, ch) answers the advance.
template <class Glyph>
void PlaceGlyphs(const CTextBlock& block, CGameFont& font, const char16_t* pszWrapped, Glyph glyph) {
  int y = block.m_nY;
  const int nLineHeight = font.GetLineHeight();
  const int nAlignment = block.m_nAlignment;
  // Left-aligned text is placed as it is read, with no measuring. The other two alignments need a
  // line's full width before its first glyph can be placed, so they collect a line at a time. An
  // unknown alignment places nothing.
  if (nAlignment == TEXTALIGN_LEFT) {
    int x = block.m_nX;
    for (const char16_t* p = pszWrapped; *p; ++p) {
      if (*p == u'\n') {
        x = block.m_nX;
        y += nLineHeight;
      } else {
        x += glyph(x, y, *p);
      }
    }
  } else if (nAlignment == TEXTALIGN_CENTRE || nAlignment == TEXTALIGN_RIGHT) {
    std::u16string line;
    const size_t m = std::char_traits<char16_t>::length(pszWrapped);
    // Runs one step past the last character so that the final line, which has no newline after it,
    // is also measured and placed.
    for (size_t i = 0; i <= m; ++i) {
      if (i < m && pszWrapped[i] != u'\n') {
        line += pszWrapped[i];
        continue;
      }
      const int nLineWidth = font.GetTextSize(line.c_str(), TEXTSIZE_WIDEST).m_nCX;
      int x = nAlignment == TEXTALIGN_CENTRE ? block.m_nX + (block.m_nWidth - nLineWidth) / 2
                                             : block.m_nX + block.m_nWidth - nLineWidth;
      for (char16_t ch : line)
        if (ch != u'\r' && ch != u'\n') x += glyph(x, y, ch);
      y += nLineHeight;
      line.clear();
    }
  }
}

}  // namespace

// Finds the font, then draws by one of three routes: glyph by glyph through DrawGlyph, from the
// block's kept layout, or freshly placed when the screen's sides cut the text. The last two gather
// the glyphs into cells and hand them to the font picture in one DrawCells call. The layout
// belongs to the block and is rebuilt only when it no longer fits the block and font.
HRESULT CRenderer::RenderTextBlock(CTextBlock* pBlock) {
  if (!pBlock) return E_INVALIDARG;
  CGameFont* pFont = FindOrLoadFont(g_FontManager, pBlock->m_nFontID);
  if (!pFont) return 1;
  // A text keeps its alpha while it is opaque (a button enabled again keeps the alpha of its
  // disabled look): like any object it is drawn with it only while it is translucent.
  const float fAlpha = ObjectAlpha(pBlock);
  auto wrapped = [&] {
    const int n = pBlock->GetTextLength();
    // Room for twice the text plus a terminator, as wrapping may add line breaks. For 10
    // characters the buffer has 22 places and the capacity passed is 21, which keeps the extra
    // place WrapTextBlockText requires.
    std::vector<char16_t> buffer(static_cast<size_t>(2 * n + 2), u'\0');
    WrapTextBlockText(pBlock, buffer.data(), 2 * n + 1);
    return buffer;
  };

  if (!DrawsGlyphsInImageBuffer()) {
    const std::vector<char16_t> buffer = wrapped();
    PlaceGlyphs(*pBlock, *pFont, buffer.data(),
                [&](int gx, int gy, char16_t ch) { return DrawGlyph(pFont, gx, gy, ch, fAlpha); });
    return S_OK;
  }

  // Into the image buffer the glyphs are placed as DrawGlyph places them and drawn with one
  // set-up of the font picture, from the layout the block keeps while it does not change.
  if (!pBlock->m_pLayout) pBlock->m_pLayout = std::make_unique<CTextLayout>();
  CTextLayout& layout = *pBlock->m_pLayout;
  if (!layout.IsFor(*pBlock, *pFont)) {
    layout.Start(*pBlock, *pFont);
    const std::vector<char16_t> buffer = wrapped();
    PlaceGlyphs(*pBlock, *pFont, buffer.data(), [&](int gx, int gy, char16_t ch) -> int {
      const CRect2i rc = pFont->GetGlyphRect(ch);
      // Positions are stored relative to the block, so a block that merely moves, such as a
      // caption shifted by WithCaptionMoved, can reuse its layout.
      layout.AddGlyph(gx - pBlock->m_nX, gy - pBlock->m_nY, rc);
      return std::abs(rc.m_nRight - rc.m_nLeft);
    });
    layout.Finish(*pFont);
  }

  CMyImage* pImage = pFont->GetImage();
  CMyImage* pBuffer = m_pImageBuffer;
  int nStyle = DRAWSTYLE_COLORKEY;
  float fDrawAlpha = 1.0f;
  if (pImage && CMyImage::GetBPPForImageFormat(pImage->m_nFormat) == 32) {
    nStyle = fAlpha == 1.0f ? DRAWSTYLE_ALPHA : DRAWSTYLE_TRANSLUCENT;
    fDrawAlpha = fAlpha;
  }
  std::vector<CImageCell> cells;
  // Clips one glyph first to the screen and then to the buffer. The caller's rectangle gets only
  // the screen clip, because the advance is taken from it; the buffer clip works on a copy so that
  // it cannot alter the spacing.
  auto cell = [&](int gx, int gy, CRect2i& rc) {
    if (ClipBlit(gx, gy, rc, false) && rc.m_nRight > rc.m_nLeft && rc.m_nBottom > rc.m_nTop &&
        pImage && pBuffer && pBuffer->m_pPixels) {
      int bx = gx, by = gy;
      CRect2i rcBuffer = rc;
      if (ClipBlitTo(bx, by, rcBuffer, false, pBuffer->m_nWidth, pBuffer->m_nHeight))
        cells.push_back({bx, by, rcBuffer.m_nLeft, rcBuffer.m_nTop,
                         rcBuffer.m_nRight - rcBuffer.m_nLeft, rcBuffer.m_nBottom - rcBuffer.m_nTop});
    }
  };
  const int64_t nScreenRight = std::max(0, m_rcScreen.right);
  // Tests the laid-out text's extent from side to side only. Top and bottom do not matter here:
  // cutting rows leaves a glyph's width, and so the pen's movement, unchanged.
  if (int64_t{pBlock->m_nX} + layout.GetLeft() >= 0 &&
      int64_t{pBlock->m_nX} + layout.GetRight() <= nScreenRight) {
    // No glyph is cut at the sides, so each advances by its whole width as laid out.
    if (CMyImage* pPicture = layout.GetPicture()) {
      int x = pBlock->m_nX + layout.GetPictureOffset().m_nX;
      int y = pBlock->m_nY + layout.GetPictureOffset().m_nY;
      CRect2i rc(0, 0, pPicture->m_nWidth, pPicture->m_nHeight);
      // Within this branch the sides already fit, so the clip can only take rows from the
      // ready-made picture. The method ends here without using the cells.
      if (pImage && ClipBlit(x, y, rc, false))
        (void)BltIBuf(x, y, pPicture, &rc, DRAWSTYLE_COLORKEY, 1.0f);
      return S_OK;
    }
    for (const CTextLayout::SGlyph& g : layout.GetGlyphs()) {
      // A copy is needed because the lambda clips the rectangle it is given, and the stored layout
      // must stay whole for later frames.
      CRect2i rc = g.rcSource;
      cell(pBlock->m_nX + g.nX, pBlock->m_nY + g.nY, rc);
    }
  } else {
    // A glyph cut at a side advances by what is left of it: placed afresh.
    const std::vector<char16_t> buffer = wrapped();
    PlaceGlyphs(*pBlock, *pFont, buffer.data(), [&](int gx, int gy, char16_t ch) -> int {
      CRect2i rc = pFont->GetGlyphRect(ch);
      cell(gx, gy, rc);
      return std::abs(rc.m_nRight - rc.m_nLeft);
    });
  }
  if (!cells.empty()) {
    // Cells are added only when the font picture and the buffer's pixels exist, so a non-empty
    // list guarantees both pointers. A failed draw is logged, yet the method still answers S_OK.
    const HRESULT hr = pImage->DrawCells(pBuffer->m_pPixels, pBuffer->m_nFormat, pBuffer->m_nPitch,
                                         cells.data(), static_cast<int>(cells.size()), nStyle,
                                         &fDrawAlpha);
    if (FAILED(hr)) {
      LogMessage(LOG_WARNING, "Error(%s) in CDisplay::BltIBuf.  Unable to draw image\n",
                 GetErrorString(hr));
    }
  }
  return S_OK;
}

// ---- primitives ----

namespace {

HRESULT DrawOutline(CMyImage* pBuffer, int l, int t, int r, int b, uint32_t dwColor) {
  // Tells DrawLine whether the buffer has four bytes a pixel; the other line-drawing methods
  // derive the flag in the same way.
  const bool b32 = CMyImage::GetBytesPerPixel(pBuffer->m_nFormat) == 4;
  pBuffer->DrawLine(l, t, r, t, dwColor, b32);
  pBuffer->DrawLine(r, t, r, b, dwColor, b32);
  pBuffer->DrawLine(r, b, l, b, dwColor, b32);
  pBuffer->DrawLine(l, b, l, t, dwColor, b32);
  return S_OK;
}

bool HasBufferPixels(const CMyImage* pBuffer) { return pBuffer && pBuffer->m_pPixels; }

}  // namespace

HRESULT CRenderer::RenderLine(CRenderLine* pLine) {
  if (!pLine) return E_INVALIDARG;
  if (!HasBufferPixels(m_pImageBuffer)) return E_FAIL;
  return m_pImageBuffer->DrawLine(pLine->m_ptStart.m_nX, pLine->m_ptStart.m_nY, pLine->m_ptEnd.m_nX,
                                  pLine->m_ptEnd.m_nY, pLine->m_dwColor,
                                  CMyImage::GetBytesPerPixel(m_pImageBuffer->m_nFormat) == 4);
}

HRESULT CRenderer::RenderRect(CRenderRect* pRect) {
  if (!pRect) return E_INVALIDARG;
  if (!HasBufferPixels(m_pImageBuffer)) return E_FAIL;
  const CRect2i& r = pRect->m_rect;
  return DrawOutline(m_pImageBuffer, r.m_nLeft, r.m_nTop, r.m_nRight, r.m_nBottom,
                     pRect->m_dwColor);
}

HRESULT CRenderer::RenderPoly(CRenderPoly* pPoly) {
  if (!pPoly) return E_INVALIDARG;
  if (!HasBufferPixels(m_pImageBuffer)) return E_FAIL;
  const CPolygon& poly = pPoly->m_polygon;
  const int n = poly.GetCount();
  // Fewer than two points make no edge, and this counts as success.
  if (n <= 1 || !poly.m_pPoints) return S_OK;
  const bool b32 = CMyImage::GetBytesPerPixel(m_pImageBuffer->m_nFormat) == 4;
  auto point = [&](int i) { return poly.m_ptOrigin + poly.GetRelativePoint(i); };
  for (int i = 1; i <= n; ++i) {
    // The remainder closes the outline: with three points the edges are 0-1, 1-2 and 2-0.
    const CPoint2i a = point(i - 1), b = point(i % n);
    m_pImageBuffer->DrawLine(a.m_nX, a.m_nY, b.m_nX, b.m_nY, pPoly->m_dwColor, b32);
  }
  return S_OK;
}

HRESULT CRenderer::RenderLineZoomed(CRenderLine* pLine, const CRect2i& rcView, double dZoom) {
  if (!pLine) return E_INVALIDARG;
  if (!HasBufferPixels(m_pImageBuffer)) return E_FAIL;
  auto toScreen = [&](const CPoint2i& pt) {
    // A field point becomes a screen point by subtracting the view's corner and then scaling: x =
    // 300 with the view at 100 and a zoom of 0.5 gives 100. Multiplying by 1.0 makes the
    // subtraction a double one, so distant coordinates cannot overflow an int.
    return CPoint2i(TruncToIntClamped((double{1.0} * pt.m_nX - rcView.m_nLeft) * dZoom),
                    TruncToIntClamped((double{1.0} * pt.m_nY - rcView.m_nTop) * dZoom));
  };
  const CPoint2i a = toScreen(pLine->m_ptStart), b = toScreen(pLine->m_ptEnd);
  return m_pImageBuffer->DrawLine(a.m_nX, a.m_nY, b.m_nX, b.m_nY, pLine->m_dwColor,
                                  CMyImage::GetBytesPerPixel(m_pImageBuffer->m_nFormat) == 4);
}

HRESULT CRenderer::RenderRectZoomed(CRenderRect* pRect, const CRect2i& rcView, double dZoom) {
  if (!pRect) return E_INVALIDARG;
  if (!HasBufferPixels(m_pImageBuffer)) return E_FAIL;
  CRect2i r = pRect->m_rect;
  // Puts the edges in order first, so that l and t below are the top left corner even for a
  // rectangle stored the other way round.
  r.Normalize();
  const int l = TruncToIntClamped((double{1.0} * r.m_nLeft - rcView.m_nLeft) * dZoom);
  const int t = TruncToIntClamped((double{1.0} * r.m_nTop - rcView.m_nTop) * dZoom);
  // The far edge is the scaled width added to the already truncated near edge, not a point
  // converted by itself. With the view at 0 and a zoom of 0.5, edges 1 and 4 give l = 0 and rr = 1
  // (1.5 truncated), whereas converting 4 alone would give 2.
  const int rr = TruncToIntClamped(std::abs(double{1.0} * r.m_nRight - r.m_nLeft) * dZoom + l);
  const int b = TruncToIntClamped(std::abs(double{1.0} * r.m_nBottom - r.m_nTop) * dZoom + t);
  return DrawOutline(m_pImageBuffer, l, t, rr, b, pRect->m_dwColor);
}

HRESULT CRenderer::RenderPolyZoomed(CRenderPoly* /*pPoly*/, const CRect2i& /*rcView*/,
                                    double /*dZoom*/) {
  // Polygons are not drawn on a scrolling field.
  return E_NOTIMPL;
}

// ---- sprites ----

HRESULT CRenderer::RenderSp2(CDDSprite* pSprite) {
  if (!pSprite) return E_INVALIDARG;
  CDDImageSet* pSet = pSprite->m_pImageSet;
  HRESULT hr = S_OK;
  if (pSet) {
    CRect2i cell;
    hr = pSet->GetSrcRect(pSprite->m_nRow, pSprite->m_nColumn, &cell);
    if (FAILED(hr)) return hr;
    const bool bMirrored = IsMirrored(pSprite);
    const float fAlpha = ObjectAlpha(pSprite);
    CImageShrinkData* pShrink = pSet->m_pShrinkData;
    // The direct copy serves only when the cell and sprite have the same size and no mirroring is
    // asked for. Everything else, including a mirrored sprite of the same size, takes the
    // stretching route.
    const bool bUnscaled = pSet->m_nCellWidth == pSprite->m_nWidth &&
                           pSet->m_nCellHeight == pSprite->m_nHeight && !bMirrored;
    if (bUnscaled) {
      int x = pSprite->m_nX, y = pSprite->m_nY;
      if (pShrink)
        pShrink->GetTrimmedCell(cell, x, y, static_cast<uint32_t>(pSprite->m_nRow),
                                static_cast<uint32_t>(pSprite->m_nColumn));
      // ClipBlit accepts a block that only touches an edge, hence the extra test for an empty
      // cell.
      if (!ClipBlit(x, y, cell, false) || cell.m_nRight <= cell.m_nLeft ||
          cell.m_nBottom <= cell.m_nTop)
        return S_OK;
      hr = DrawImageSetCell(x, y, pSet, &cell, fAlpha);
    } else {
      CRect2i dest;
      pSprite->GetRect(dest);
      if (pShrink)
        pShrink->GetTrimmedCellScaled(cell, dest, pSprite->m_rectTrim, bMirrored,
                                      static_cast<uint32_t>(pSprite->m_nRow),
                                      static_cast<uint32_t>(pSprite->m_nColumn));
      if (!ClipStretchBlit(dest, cell, bMirrored)) return S_OK;
      hr = StretchImageSetCell(&dest, pSet, &cell, pSprite->m_dwFlags, fAlpha, bMirrored);
      if (pSprite->m_pCaption)
        LogMessage(LOG_WARNING, "Rendering text Block with text :%s\n",
                   plat::WideToAnsi(pSprite->m_pCaption->GetText()).c_str());
    }
  }
  if (CTextBlock* pCaption = pSprite->m_pCaption)
    WithCaptionMoved(pCaption, pSprite->m_nX, pSprite->m_nY, [&] { RenderTextBlock(pCaption); });
  return hr;
}

// The scrolling version: the sprite's field position is taken relative to the view and scaled, and
// the result always goes through the stretching route. Without an image set nothing is drawn, not
// even the caption, and the caption also waits for the picture to succeed.
HRESULT CRenderer::RenderSp2(CDDSprite* pSprite, const CRect2i& rcView, double dZoom) {
  LogMessage(LOG_TRACE, "Entering CDisplay::RenderSp2 (zoom %f)\n", dZoom);
  if (!pSprite) return E_INVALIDARG;
  CDDImageSet* pSet = pSprite->m_pImageSet;
  if (!pSet) return S_OK;
  CRect2i cell;
  HRESULT hr = pSet->GetSrcRect(pSprite->m_nRow, pSprite->m_nColumn, &cell);
  if (FAILED(hr)) return hr;
  const int64_t xv = int64_t{pSprite->m_nX} - rcView.m_nLeft;
  const int64_t yv = int64_t{pSprite->m_nY} - rcView.m_nTop;
  int w = pSprite->m_nWidth, h = pSprite->m_nHeight;
  // The zoom always moves a sprite but resizes it only when m_bZoomed is set. At a zoom of 0.5 a
  // width of 33 becomes 17 for a zoomed sprite and stays 33 for any other.
  if (pSprite->m_bZoomed) {
    w = RoundClamped(dZoom * w);
    h = RoundClamped(dZoom * h);
  }
  // At least one pixel each way, so that a tiny sprite at a small zoom keeps a destination: an
  // empty one would be rejected by ClipStretchBlit.
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int left = RoundClamped(dZoom * static_cast<double>(xv));
  const int top = RoundClamped(dZoom * static_cast<double>(yv));
  // The far edges come from the rounded corner plus the rounded size, so the drawn size does not
  // flicker by a pixel while the view scrolls.
  CRect2i dest(left, top, Clamp64(int64_t{left} + w), Clamp64(int64_t{top} + h));

  const bool bMirrored = IsMirrored(pSprite);
  const CRect2i& window = pSprite->m_rectTrim;
  // Four zeros mean that no window is set and the entire cell is drawn.
  const bool bWindow =
      !(window.m_nLeft == 0 && window.m_nTop == 0 && window.m_nRight == 0 && window.m_nBottom == 0);
  if (CImageShrinkData* pShrink = pSet->m_pShrinkData) {
    // With shrink data, trimming and the window are handled together in this call, which may
    // change both cell and dest. The branch below applies the window only for sets that have none.
    pShrink->GetTrimmedCellScaled(cell, dest, window, bMirrored,
                                  static_cast<uint32_t>(pSprite->m_nRow),
                                  static_cast<uint32_t>(pSprite->m_nColumn));
  } else if (bWindow) {
    // The window is given relative to the cell's corner, so it is moved there before the two are
    // intersected.
    cell = cell.GetIntersection(window.Translated(cell.GetTopLeft()));
    int ww = std::abs(window.m_nRight - window.m_nLeft);
    int wh = std::abs(window.m_nBottom - window.m_nTop);
    if (pSprite->m_bZoomed) {
      ww = RoundClamped(dZoom * ww);
      wh = RoundClamped(dZoom * wh);
    }
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    // The window's corner is scaled along with the sprite's. For a window from 10 to 20, a sprite
    // 400 into the view and a zoom of 0.5, it starts at 205 and, when zoomed, is 5 wide; the
    // destination is then narrowed to 205 to 210.
    const int wl = RoundClamped(dZoom * static_cast<double>(window.m_nLeft + xv));
    const int wt = RoundClamped(dZoom * static_cast<double>(window.m_nTop + yv));
    dest =
        dest.GetIntersection(CRect2i(wl, wt, Clamp64(int64_t{wl} + ww), Clamp64(int64_t{wt} + wh)));
  }
  if (!ClipStretchBlit(dest, cell, bMirrored)) return S_OK;
  hr = StretchImageSetCell(&dest, pSet, &cell, pSprite->m_dwFlags, ObjectAlpha(pSprite), bMirrored);
  // The caption stays unscaled at its offset from the sprite's field position.
  if (SUCCEEDED(hr))
    if (CTextBlock* pCaption = pSprite->m_pCaption)
      WithCaptionMoved(pCaption, pSprite->m_nX, pSprite->m_nY, [&] { RenderTextBlock(pCaption); });
  return hr;
}

// ---- dispatch ----

HRESULT CRenderer::RenderObject(CRenderObj* pObj) {
  if (!pObj) return E_INVALIDARG;
  const uint32_t f = pObj->m_dwFlags;
  if (!(f & RF_KINDS)) return RenderSp2(static_cast<CDDSprite*>(pObj));
  if (f & RF_TEXTBLOCK) return RenderTextBlock(static_cast<CTextBlock*>(pObj));
  if (f & RF_LINE) return RenderLine(static_cast<CRenderLine*>(pObj));
  if (f & RF_RECT) return RenderRect(static_cast<CRenderRect*>(pObj));
  return RenderPoly(static_cast<CRenderPoly*>(pObj));
}

HRESULT CRenderer::RenderObjectZoomed(CRenderObj* pObj, const CRect2i& rcView, double dZoom) {
  if (!pObj) return E_INVALIDARG;
  const uint32_t f = pObj->m_dwFlags;
  if (f & RF_HIDDEN) return S_OK;
  // Without the zoomed flag an object has screen coordinates and ignores the view, which is how
  // the fixed layer is drawn by the same loop as the field.
  if (!(f & RF_ZOOMED)) return RenderObject(pObj);
  if (!(f & RF_KINDS)) return RenderSp2(static_cast<CDDSprite*>(pObj), rcView, dZoom);
  // Text is not scaled with the field.
  if (f & RF_TEXTBLOCK) return E_NOTIMPL;
  if (f & RF_LINE) return RenderLineZoomed(static_cast<CRenderLine*>(pObj), rcView, dZoom);
  if (f & RF_RECT) return RenderRectZoomed(static_cast<CRenderRect*>(pObj), rcView, dZoom);
  return RenderPolyZoomed(static_cast<CRenderPoly*>(pObj), rcView, dZoom);
}

// ---- backgrounds, dialogs, scenes ----

HRESULT CRenderer::RenderBackground(CDDBkgnd* pBackground) {
  LogMessage(LOG_TRACE, "CDisplay::Render(Bkgnd)\n");
  if (!pBackground || !pBackground->m_bVisible) return S_OK;
  const float fAlpha = BackgroundAlpha(pBackground);
  // A background with a buffer set is drawn from a part of that buffer into its viewport, and both
  // rectangles must be present. Otherwise its image set is drawn unscaled from the top left
  // corner.
  if (pBackground->m_pBufferSet) {
    if (!pBackground->m_pViewportRect || !pBackground->m_pBufferRect) return E_INVALIDARG;
    return StretchImageSetCell(pBackground->m_pViewportRect, pBackground->m_pBufferSet,
                               pBackground->m_pBufferRect, 0, fAlpha);
  }
  int x = 0, y = 0;
  CRect2i rc(0, 0, pBackground->GetWidth(), pBackground->GetHeight());
  // A picture larger than the screen is cut to it.
  if (!ClipBlit(x, y, rc, false)) return S_OK;
  return DrawImageSetCell(x, y, pBackground->m_pImageSet, &rc, fAlpha);
}

HRESULT CRenderer::RenderBackground(CDDBkgnd* pBackground, const CRect2i* prcSource,
                                    const CRect2i* prcDest) {
  if (!pBackground || !pBackground->m_bVisible) return S_OK;
  LogMessage(LOG_TRACE, "CDisplay::Render(bkgnd2)\n");
  if (!prcSource || !prcDest) return E_INVALIDARG;
  CRect2i rcDest = *prcDest, rcSrc = *prcSource;
  // The clip is done here against the screen; StretchPicture clips once more against the buffer.
  if (!ClipStretchBlit(rcDest, rcSrc, false)) return S_OK;
  return StretchImageSetCell(&rcDest, pBackground->m_pImageSet, &rcSrc, 0,
                             BackgroundAlpha(pBackground));
}

// Draws a dialog's background, then its objects, then its child on top, by recursion. The results
// of those inner draws are not passed on, so one failing object does not stop the rest.
HRESULT CRenderer::RenderDialog(CDDDialog* pDialog) {
  LogMessage(LOG_TRACE, "Entering CDisplay::Render(Dialog)\n");
  if (!pDialog) return E_INVALIDARG;
  // The search starts at the child, not at this dialog; otherwise a full-screen dialog would find
  // itself and recurse without end. A full-screen dialog deeper in the chain takes over from this
  // one.
  if (CDDDialog* pFull = FindFullScreenDialog(pDialog->m_pChildDialog)) return RenderDialog(pFull);
  if (pDialog->m_pBackground) {
    const CRect2i& r = pDialog->m_rect;
    // The source has the dialog's size but starts at (0, 0): a dialog from (200, 100) to (600,
    // 400) shows the background's first 400 x 300 pixels, unscaled.
    const CRect2i rcSource(0, 0, std::abs(r.m_nRight - r.m_nLeft),
                           std::abs(r.m_nBottom - r.m_nTop));
    RenderBackground(pDialog->m_pBackground, &rcSource, &r);
  }
  // Has to run before the count is read, since the loop goes through the list it builds.
  pDialog->BuildRenderList();
  for (int i = 0; i < pDialog->GetRenderCount(); ++i) RenderObject(pDialog->GetRenderObj(i));
  if (pDialog->m_pChildDialog) RenderDialog(pDialog->m_pChildDialog);
  return S_OK;
}

HRESULT CRenderer::RenderStaticScene(CScene* pScene) {
  LogMessage(LOG_TRACE, "Entering CDisplay::Render(CDDStaticScene)\n");
  if (!pScene) return E_INVALIDARG;
  // A full-screen dialog hides everything below it, so the background and objects are skipped
  // altogether. The buffer still has to be handed on before returning.
  if (CDDDialog* pFull = FindFullScreenDialog(pScene->m_pDialog)) {
    const HRESULT hr = RenderDialog(pFull);
    if (m_bOwnsImageBuffer) DrawImageBuffer();
    return hr;
  }
  // The background belongs to CDDScene, not to the base class, so a scene of another class is
  // simply drawn without one.
  if (auto* pDDScene = dynamic_cast<CDDScene*>(pScene); pDDScene && pDDScene->m_pBackground)
    RenderBackground(pDDScene->m_pBackground);
  for (int i = 0; i < pScene->GetRenderCount(); ++i) RenderObject(pScene->GetRenderObj(i));
  if (pScene->m_pDialog) RenderDialog(pScene->m_pDialog);
  if (pScene->m_bShowPaletteTest) ShowPaletteTest();
  // Comes last, when the frame is complete. A buffer the renderer does not own is not handed to
  // the display here.
  if (m_bOwnsImageBuffer) DrawImageBuffer();
  return S_OK;
}

HRESULT CRenderer::RenderScrollScene(CScene* pScene) {
  // The scene's type field led here, but the view, zoom and tint exist only in CDDScrollScene, so
  // the real class is checked before they are used.
  auto* pScroll = dynamic_cast<CDDScrollScene*>(pScene);
  if (!pScroll) return E_INVALIDARG;
  if (CDDDialog* pFull = FindFullScreenDialog(pScroll->m_pDialog)) {
    const HRESULT hr = RenderDialog(pFull);
    if (m_bOwnsImageBuffer) DrawImageBuffer();
    return hr;
  }
  if (pScroll->m_pBackground) RenderBackground(pScroll->m_pBackground);
  const CRect2i rcView = pScroll->m_rectView;
  const double dZoom = pScroll->m_dZoom;
  const int nCount = pScroll->GetRenderCount();
  if (IsPalettised()) {
    // A palette colours the whole display at once, so the tint needs no place in the drawing order
    // and no area. The fixed layer is tinted along with the field in this mode.
    SetTint(pScroll->m_dwTintColor, pScroll->m_fTintFactor, nullptr);
    for (int i = 0; i < nCount; ++i) RenderObjectZoomed(pScroll->GetRenderObj(i), rcView, dZoom);
  } else {
    const CRect2i rcArea(0, 0, m_rcScreen.right, m_rcScreen.bottom);
    bool bFixedLayerMet = false;
    for (int i = 0; i < nCount; ++i) {
      CRenderObj* pObj = pScroll->GetRenderObj(i);
      // Splits the array at its first object of the fixed layer, which works only if field objects
      // come before fixed ones. A field object placed after that point would be left untinted. The
      // flag makes sure the tint is laid once, as a second pass would tint the same pixels again.
      if (!bFixedLayerMet && pObj && pObj->m_nZ > FIELD_LAYER_TOP_Z) {
        // The tint covers the field layer drawn so far, not the layer fixed on
        // the screen.
        if (pScroll->m_fTintFactor != 0.0f)
          SetTint(pScroll->m_dwTintColor, pScroll->m_fTintFactor, &rcArea);
        bFixedLayerMet = true;
      }
      RenderObjectZoomed(pObj, rcView, dZoom);
    }
    if (!bFixedLayerMet && m_bOwnsImageBuffer && HasBufferPixels(m_pImageBuffer))
      m_pImageBuffer->BlendBlack(pScroll->m_fTintFactor, rcArea);
  }
  // Drawn after the tint, so in the unpalettised case a dialog keeps its full colours over a
  // darkened field.
  if (pScroll->m_pDialog) RenderDialog(pScroll->m_pDialog);
  if (pScroll->m_bShowPaletteTest) ShowPaletteTest();
  if (m_bOwnsImageBuffer) DrawImageBuffer();
  return S_OK;
}
