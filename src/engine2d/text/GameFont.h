// One bitmap font: a picture that holds every glyph and the look-up file (".luf") that tells, for
// each character code, where its glyph lies in the picture. A font measures wide texts and breaks
// them into lines for a width; the renderers draw the glyphs from the picture.
//
// Look-up file: text, one glyph per line ending with a line feed (a last line without one is not
// a glyph line), each line at most 1023 characters: up to seven unsigned decimal numbers, the
// character code (a UTF-16 code unit), x, y, width, height and two unused ones. A number missing
// from a line keeps the value of the line before. The glyph's picture rectangle is left x + 1,
// top y, right x + 1 + width, bottom y + height; its advance is its width.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Size2i.h"

class CMyImage;

// Longest line of a look-up file, without its line feed.
constexpr int FONT_MAX_LOOKUP_LINE = 1023;

// Modes of CGameFont::GetTextSize.
constexpr int TEXTSIZE_LAST_LINE = 0;  // width of the last line that holds a character
constexpr int TEXTSIZE_WIDEST = 1;     // width of the widest line

// One glyph record, 8 bytes.
struct CGlyphInfo {
  uint16_t m_wWidth = 0;
  uint16_t m_wHeight = 0;
  uint16_t m_wX = 0;  // one less than the glyph's first column in the picture
  uint16_t m_wY = 0;
};
static_assert(sizeof(CGlyphInfo) == 8);

class CGameFont {
 public:
  CGameFont();
  CGameFont(const CGameFont&) = delete;
  CGameFont& operator=(const CGameFont&) = delete;
  virtual ~CGameFont();

  // Reads the look-up file and the picture. A look-up file that cannot be opened, or whose
  // lines, numbers or rectangles do not agree with the file and the picture, is logged and
  // leaves the font without glyphs; so does a picture that cannot be loaded (every glyph
  // rectangle lies inside the picture, so drawing never reads outside it). The picture's colour
  // key is its pixel (0, 0).
  void Load(int32_t nFontID, const char* pszImagePath, const char* pszLookUpPath);
  // Deletes the picture and the glyphs; the id becomes -1.
  void Unload();

  // The character's glyph record. A character without a glyph is logged at level 75 and gets
  // the glyph of the space; without that too, an empty glyph.
  void GetGlyph(char16_t ch, CGlyphInfo* pGlyph);
  // The picture rectangle of GetGlyph's record.
  CRect2i GetGlyphRect(char16_t ch);
  // The character's glyph record, or null when it has none (nothing logged): a table look-up.
  const CGlyphInfo* FindGlyph(char16_t ch) const {
    if (ch >= m_aGlyphOfChar.size() || m_aGlyphOfChar[ch] < 0) return nullptr;
    return &m_pGlyphs[static_cast<size_t>(m_aGlyphOfChar[ch])];
  }
  int GetLineHeight() const { return static_cast<int>(m_nLineHeight); }
  int GetNumGlyphs() const { return m_nNumGlyphs; }
  CMyImage* GetImage() const { return m_pImage.get(); }

  // Size of a text (null reads as empty): the width by the mode (TEXTSIZE_LAST_LINE or
  // TEXTSIZE_WIDEST; any other mode gives 0), the height the line height times the lines.
  // A carriage return takes no room and starts the running width again without a new line.
  CSize2i GetTextSize(const char16_t* pszText, int nMode);
  // Copies the text into the buffer (nLength + 1 characters, always terminated, at most nLength
  // characters written) with line feeds put in so that lines fit nMaxWidth pixels (0 or less:
  // no limit). A space before a word that would not fit becomes a line feed; a word wider than
  // a line is broken between characters; carriage returns are dropped.
  void WrapText(const char16_t* pszText, char16_t* pBuffer, int nLength, int nMaxWidth);

  std::unique_ptr<CMyImage> m_pImage;
  int32_t m_nFontID = -1;
  CUIntMap m_mapCharToGlyph;                // character code -> index into m_pGlyphs
  std::unique_ptr<CGlyphInfo[]> m_pGlyphs;  // one record per glyph line, in file order
  int32_t m_nNumGlyphs = 0;
  uint32_t m_nLineHeight = 0;  // greatest glyph height
  // Index into m_pGlyphs of every character code up to the highest one with a glyph, -1 where a
  // code has none: the same answers as m_mapCharToGlyph without searching.
  std::vector<int32_t> m_aGlyphOfChar;

 private:
  // Glyph width of a character for measuring and wrapping; line breaks take no room.
  int AdvanceOf(char16_t ch);
};
