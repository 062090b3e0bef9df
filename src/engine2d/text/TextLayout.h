// The glyphs of a text block laid out once and kept for the frames that draw it again unchanged.
// Where each glyph stands relative to the block's position follows from the text, the font, the
// box width and the alignment alone, so a block that only moves keeps its layout. For a
// colour-keyed 24-bit font the glyphs are also composed, in order, into one keyed picture: drawn
// with the same key it leaves the same pixels as the glyphs drawn one after another, in one
// wide draw instead of a short one per glyph row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CGameFont;
class CMyImage;
class CTextBlock;

class CTextLayout {
 public:
  // A glyph's picture rectangle in the font and its top-left relative to the block's position.
  struct SGlyph {
    int32_t nX = 0;
    int32_t nY = 0;
    CRect2i rcSource;
    bool Draws() const;  // the rectangle has pixels
  };

  CTextLayout();
  ~CTextLayout();
  CTextLayout(const CTextLayout&) = delete;
  CTextLayout& operator=(const CTextLayout&) = delete;

  // Whether the layout was made for the block's present text, box width and alignment in this
  // font as it is now.
  bool IsFor(const CTextBlock& block, const CGameFont& font) const;
  // Forgets the glyphs and starts the layout of the block in the font.
  void Start(const CTextBlock& block, const CGameFont& font);
  // The next glyph of the text; one with an empty or inverted rectangle draws nothing but still
  // counts for the extent.
  void AddGlyph(int32_t nX, int32_t nY, const CRect2i& rcSource);
  // Ends the layout: composes the keyed picture when the font has a colour-keyed 24-bit picture.
  void Finish(CGameFont& font);

  const std::vector<SGlyph>& GetGlyphs() const { return m_aGlyphs; }
  // The composed picture (its key the font's), or null when the glyphs are drawn one by one.
  CMyImage* GetPicture() const { return m_pPicture.get(); }
  // Where the picture's top-left stands relative to the block's position.
  CPoint2i GetPictureOffset() const { return m_ptPicture; }
  // The columns the glyphs take relative to the block's position, from the first glyph's left to
  // the last one's right (empty glyphs too): a layout is drawn as it is only where the screen
  // holds them all, as a glyph cut by the screen's side advances the text by what is left of it.
  int32_t GetLeft() const { return m_nLeft; }
  int32_t GetRight() const { return m_nRight; }

 private:
  // What the layout was made for.
  std::u16string m_strText;
  const CGameFont* m_pFont = nullptr;
  const void* m_pFontPixels = nullptr;
  const void* m_pFontGlyphs = nullptr;
  uint64_t m_qwFontKey = 0;
  int32_t m_nFontID = -1;
  int32_t m_nLineHeight = 0;
  int32_t m_nWidth = 0;
  int32_t m_nAlignment = 0;

  std::vector<SGlyph> m_aGlyphs;
  std::unique_ptr<CMyImage> m_pPicture;
  CPoint2i m_ptPicture;
  int32_t m_nLeft = 0;
  int32_t m_nRight = 0;
};
