// Measuring wide texts in bitmap fonts, shortening a text block's text until it fits a box
// (ending it with dots), and cutting a long text into pages that each fit a box. The game-flags
// switch GAMEFLAG_CHAR_WRAP makes shortening end with a single dot and lets pages end at any
// character instead of only before a blank or a line break.
#pragma once

#include "foundation/geometry/Size2i.h"

class CGameFont;
class CMyWideStringList;
class CTextBlock;

// The size of the text wrapped at nWidth pixels (0: not wrapped) in the font, the width being
// that of the widest line. Without a font nothing is measured: (0, 0).
CSize2i GAME_GetStringSize(const char16_t* pszText, CGameFont* pFont, int nWidth);
// The size of the block's text in its font (loaded on first use), wrapped at nWidth pixels (a
// negative width: the block's own width) when bWrap is set, not wrapped otherwise; the width is
// that of the last line that holds a character. The block keeps the wrapped text. A block whose
// font cannot be had measures (0, 0) and keeps its text.
CSize2i GAME_GetTextSize(CTextBlock* pBlock, int nWidth, bool bWrap);
// Puts into the block the longest end of the text that fits nWidth pixels on one line (the whole
// text when it fits) and returns the shown part's width: an entry line keeps its end in view.
int GAME_ShowTextEnd(CTextBlock* pBlock, const char16_t* pszText, int nWidth);
// Whether the text, wrapped at nWidth pixels in the font, ends with a line no wider than nWidth
// (a chat entry's preview decides with it whether one more character may be typed).
bool GAME_LastLineFits(const char16_t* pszText, int nFontID, int nWidth);
// The width of GAME_GetTextSize with wrapping.
int GAME_GetTextWidth(CTextBlock* pBlock, int nWidth);
// Shortens the block's text from its end until it fits nWidth pixels and, unless nHeight is -1
// or 1 (one line), nHeight pixels when wrapped at nWidth; a shortened text ends with nDots dots
// (one with GAMEFLAG_CHAR_WRAP) in place of its last characters.
void GAME_FitTextToWidth(CTextBlock* pBlock, int nWidth, int nHeight, int nDots);
// Appends the text to the list as pages that each fit nWidth by nHeight pixels (nHeight -1: any
// height) when wrapped in the font (without a font the text is one page). A page ends before a
// blank, a line feed or a carriage return (at any character with GAMEFLAG_CHAR_WRAP); the break
// that ends a page is dropped, and so is one that begins the next. Where nothing fits, the page is
// as much as fits at characters, and at least one character, so the whole text is always used.
void GAME_SplitTextIntoPages(const char16_t* pszText, CGameFont* pFont, int nWidth, int nHeight,
                             CMyWideStringList& listPages);
