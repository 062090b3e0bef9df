#include "engine2d/text/TextFitting.h"

#include <memory>
#include <new>
#include <string>

#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "foundation/strings/MyWideString.h"
#include "platform/CodePage.h"

namespace {

bool IsPageBreak(char16_t c) { return c == u' ' || c == u'\n' || c == u'\r'; }

// The font's wrap of the text at the width into a fresh buffer, measured in the mode. The buffer
// has room for a line feed before every character, so wrapping never loses the end of a text.
// False when the buffer cannot be had.
bool WrapAndMeasure(CGameFont& font, const char16_t* pszText, int nWidth, int nMode, CSize2i& size,
                    std::unique_ptr<char16_t[]>* pWrapped) {
  const size_t length = plat::WStrLen(pszText);
  const size_t capacity = 2 * length + 9;
  std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[capacity + 1]());
  if (!buffer) return false;
  font.WrapText(pszText, buffer.get(), static_cast<int>(capacity), nWidth);
  size = font.GetTextSize(buffer.get(), nMode);
  if (pWrapped) *pWrapped = std::move(buffer);
  return true;
}

}  // namespace

CSize2i GAME_GetStringSize(const char16_t* pszText, CGameFont* pFont, int nWidth) {
  if (!pFont) return CSize2i(0, 0);
  CSize2i size(50, 50);
  WrapAndMeasure(*pFont, pszText ? pszText : u"", nWidth, TEXTSIZE_WIDEST, size, nullptr);
  return size;
}

CSize2i GAME_GetTextSize(CTextBlock* pBlock, int nWidth, bool bWrap) {
  if (!pBlock) return CSize2i(0, 0);
  if (!bWrap)
    nWidth = 0;
  else if (nWidth < 0)
    nWidth = pBlock->m_nWidth;
  CGameFont* pFont = FindOrLoadFont(g_FontManager, pBlock->m_nFontID);
  if (!pFont) return CSize2i(0, 0);
  CSize2i size(50, 50);
  std::unique_ptr<char16_t[]> wrapped;
  if (!WrapAndMeasure(*pFont, pBlock->GetText(), nWidth, TEXTSIZE_LAST_LINE, size, &wrapped))
    return size;
  pBlock->SetText(wrapped.get());
  return size;
}

int GAME_ShowTextEnd(CTextBlock* pBlock, const char16_t* pszText, int nWidth) {
  if (!pBlock) return 0;
  const std::u16string text = pszText ? pszText : u"";
  int nShown = 0;
  for (size_t nFirst = 0; nFirst <= text.size(); ++nFirst) {
    pBlock->SetText(text.c_str() + nFirst);
    nShown = GAME_GetTextSize(pBlock, 0, false).m_nCX;
    if (nShown <= nWidth) break;
  }
  return nShown;
}

bool GAME_LastLineFits(const char16_t* pszText, int nFontID, int nWidth) {
  CTextBlock measure;
  measure.m_nFontID = nFontID;
  measure.SetText(pszText ? pszText : u"");
  return GAME_GetTextSize(&measure, nWidth, true).m_nCX <= nWidth;
}

int GAME_GetTextWidth(CTextBlock* pBlock, int nWidth) {
  return GAME_GetTextSize(pBlock, nWidth, true).m_nCX;
}

void GAME_FitTextToWidth(CTextBlock* pBlock, int nWidth, int nHeight, int nDots) {
  if (!pBlock) return;
  if (g_dwGameFlags & GAMEFLAG_CHAR_WRAP) nDots = 1;
  // A height of -1 or 1 asks for one line: measured unwrapped, and no height to keep to.
  const bool bOneLine = nHeight == -1 || nHeight == 1;
  auto measure = [&]() {
    return bOneLine ? GAME_GetTextSize(pBlock, -1, false) : GAME_GetTextSize(pBlock, nWidth, true);
  };
  auto fits = [&](const CSize2i& size) {
    return size.m_nCX <= nWidth && (bOneLine || size.m_nCY <= nHeight);
  };
  CSize2i size = measure();
  if (fits(size)) return;
  std::u16string text = pBlock->GetText();
  while (!text.empty() && !fits(size)) {
    text.pop_back();
    pBlock->SetText(text.c_str());
    size = measure();
  }
  if (text.empty()) return;
  if (static_cast<int>(text.size()) < nDots)
    text.back() = u'.';
  else if (nDots > 0)
    text.replace(text.size() - static_cast<size_t>(nDots), static_cast<size_t>(nDots),
                 static_cast<size_t>(nDots), u'.');
  pBlock->SetText(text.c_str());
}

void GAME_SplitTextIntoPages(const char16_t* pszText, CGameFont* pFont, int nWidth, int nHeight,
                             CMyWideStringList& listPages) {
  if (!pszText) return;
  auto fits = [&](const std::u16string& page) {
    const CSize2i size = GAME_GetStringSize(page.c_str(), pFont, nWidth);
    return size.m_nCX <= nWidth && (nHeight == -1 || size.m_nCY <= nHeight);
  };
  std::u16string rest = pszText;
  if (!pFont || fits(rest)) {
    listPages.AddTail(CMyWideString(rest.c_str()));
    return;
  }
  const bool bCharWrap = (g_dwGameFlags & GAMEFLAG_CHAR_WRAP) != 0;
  // The page of the first n characters of the rest: without the break that ends it.
  auto pageOf = [&](size_t n) {
    std::u16string page = rest.substr(0, n);
    if (!page.empty() && IsPageBreak(page.back())) page.pop_back();
    return page;
  };
  // The longest beginning that fits among the ends allowed (a page grows with its text, so the
  // search stops at the first end that no longer fits); 0 when none fits.
  auto longestFitting = [&](bool bAtBreaksOnly) {
    size_t best = 0;
    for (size_t n = 1; n <= rest.size(); ++n) {
      if (bAtBreaksOnly && n < rest.size() && !IsPageBreak(rest[n])) continue;
      if (!fits(pageOf(n))) break;
      best = n;
    }
    return best;
  };
  while (!rest.empty()) {
    if (IsPageBreak(rest.front())) rest.erase(0, 1);
    if (rest.empty()) break;
    size_t n = fits(pageOf(rest.size())) ? rest.size() : 0;
    if (n == 0 && !bCharWrap) n = longestFitting(true);
    // A word too big for the box is cut where it stops fitting, and at least one character
    // moves on, so that the text is always used up.
    if (n == 0) n = longestFitting(false);
    if (n == 0) n = 1;
    const std::u16string page = pageOf(n);
    if (!page.empty()) listPages.AddTail(CMyWideString(page.c_str()));
    rest.erase(0, n);
  }
}
