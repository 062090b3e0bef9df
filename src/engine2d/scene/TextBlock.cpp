/*
 * Keeps a text block's text and tag as its own zero-ended UTF-16 copies, so callers may free or
 * change their strings afterwards. The setters and CopyFrom build these buffers by plain copy or
 * by code-page conversion, and the readers turn a missing text into an empty one.
 * GetTextBlockState takes a snapshot that stays valid after the block is gone.
 */
#include "engine2d/scene/TextBlock.h"

#include "engine2d/text/TextLayout.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/strings/MyString.h"
#include "platform/CodePage.h"

namespace {

// A new buffer of length + 1 units holding the text; null for a null text.
std::unique_ptr<char16_t[]> CopyWide(const char16_t* psz) {
  // Null and empty stay distinct: u"" gives a buffer of one unit, so HasText is true for it.
  if (!psz) return nullptr;
  size_t n = plat::WStrLen(psz);
  auto p = std::make_unique<char16_t[]>(n + 1);
  for (size_t i = 0; i < n; ++i) p[i] = psz[i];
  p[n] = 0;
  return p;
}

}  // namespace

CTextBlock::CTextBlock() { m_dwFlags = RF_TEXTBLOCK; }

CTextBlock::~CTextBlock() = default;

void CTextBlock::SetText(const char16_t* pszText) {
  // Copy before freeing: the argument may be our own text.
  std::unique_ptr<char16_t[]> copy = CopyWide(pszText);
  m_pszText = std::move(copy);
}

void CTextBlock::SetTextFromNarrow(const char* pszText) {
  if (!pszText) {
    m_pszText.reset();
    return;
  }
  // Windows-1252 maps every byte to one UTF-16 unit.
  size_t n = 0;
  while (pszText[n]) ++n;
  auto p = std::make_unique<char16_t[]>(n + 1);
  // The count takes in the ending zero: "abc" passes 4, the size of the buffer.
  ConvertToWide(p.get(), pszText, static_cast<int>(n + 1));
  m_pszText = std::move(p);
}

const char16_t* CTextBlock::GetText() const { return m_pszText ? m_pszText.get() : u""; }

int CTextBlock::GetTextLength() const {
  return m_pszText ? static_cast<int>(plat::WStrLen(m_pszText.get())) : 0;
}

void CTextBlock::SetTag(const char16_t* pszTag) {
  std::unique_ptr<char16_t[]> copy = CopyWide(pszTag);
  m_pszTag = std::move(copy);
}

void CTextBlock::CopyFrom(const CTextBlock& source) {
  // Copying onto itself would free the text and tag below before they are read.
  if (&source == this) return;
  Reset();
  m_dwFlags = RF_TEXTBLOCK;
  m_nAlignment = 0;
  m_nFontID = -1;
  m_pszText.reset();
  m_pszTag.reset();

  m_nAlignment = source.m_nAlignment;
  m_nFontID = source.m_nFontID;
  if (source.m_pszTag) m_pszTag = CopyWide(source.m_pszTag.get());
  if (source.m_pszText) m_pszText = CopyWide(source.m_pszText.get());

  m_dwFlags = source.m_dwFlags;
  m_nHeight = source.m_nHeight;
  m_nWidth = source.m_nWidth;
  // The id comes along too: a copy meant for a CTextBlockMap needs its own id before Add, or it
  // displaces the block held there under that id.
  m_nID = source.m_nID;
  m_nX = source.m_nX;
  m_nY = source.m_nY;
  m_nZ = source.m_nZ;
}

CTextBlockList::~CTextBlockList() { ClearOwnedObjectList(m_lstBlocks, true); }

void CTextBlockList::Append(const CTextBlockList& other) {
  // Appending to itself would hold each pointer twice in a list that deletes its blocks.
  if (&other == this) return;
  m_lstBlocks.insert(m_lstBlocks.end(), other.m_lstBlocks.begin(), other.m_lstBlocks.end());
}

CTextBlockState GetTextBlockState(const CTextBlock* pBlock) {
  CTextBlockState state;
  if (!pBlock) return state;
  state.bExists = true;
  state.bHidden = (pBlock->m_dwFlags & RF_HIDDEN) != 0;
  state.strText = pBlock->GetText();
  state.nX = pBlock->m_nX;
  state.nY = pBlock->m_nY;
  state.nFontID = pBlock->m_nFontID;
  state.fAlpha = pBlock->m_fAlpha;
  state.dwFlags = pBlock->m_dwFlags;
  return state;
}
