// A block of wide text drawn in a box with a font and an alignment, and the owning list of such
// blocks. Text blocks come from the localised-text file (CLocalTextManager) and are copied into
// the scenes and dialogs that show them.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine2d/scene/RenderObj.h"

class CTextLayout;

class CTextBlock : public CRenderObj {
 public:
  // No text, no tag, font id -1, alignment 0, the fresh render values and RF_TEXTBLOCK.
  CTextBlock();
  CTextBlock(const CTextBlock&) = delete;
  CTextBlock& operator=(const CTextBlock&) = delete;
  ~CTextBlock() override;

  // Replaces the text by a copy; the argument may be the block's own text. Null leaves no text.
  void SetText(const char16_t* pszText);
  // Replaces the text by the ANSI (Windows-1252) text converted to UTF-16.
  void SetTextFromNarrow(const char* pszText);
  // The text, or the empty string when there is none: never null.
  const char16_t* GetText() const;
  int GetTextLength() const;
  bool HasText() const { return m_pszText != nullptr; }
  // Replaces the tag by a copy (null: no tag).
  void SetTag(const char16_t* pszTag);
  const char16_t* GetTag() const { return m_pszTag ? m_pszTag.get() : u""; }
  // Makes this block a copy of another: text, tag, font, alignment, flags, size, id, position and
  // z. Alpha is not copied (a copy is opaque), nor is m_bZoomed.
  void CopyFrom(const CTextBlock& source);

  int32_t m_nFontID = -1;                 // bitmap font id; -1 = none
  int32_t m_nAlignment = 0;               // 0 left, 1 centred, 2 right within the box width
  std::unique_ptr<char16_t[]> m_pszText;  // UTF-16, line feeds separate lines; null = no text
  std::unique_ptr<char16_t[]> m_pszTag;   // tag in the localised-text file; null = none
  // The glyphs as the renderer last laid them out; it checks them against the block before each
  // draw and lays them out again when the text, font, width or alignment changed. Not copied.
  std::unique_ptr<CTextLayout> m_pLayout;
};

// Text-block alignments.
constexpr int32_t TEXTALIGN_LEFT = 0;
constexpr int32_t TEXTALIGN_CENTRE = 1;
constexpr int32_t TEXTALIGN_RIGHT = 2;

// A list of text blocks that owns them: the destructor deletes every block still in it.
class CTextBlockList {
 public:
  CTextBlockList() = default;
  CTextBlockList(const CTextBlockList&) = delete;
  CTextBlockList& operator=(const CTextBlockList&) = delete;
  ~CTextBlockList();

  void AddTail(CTextBlock* pBlock) { m_lstBlocks.push_back(pBlock); }
  // Appends the other list's pointers in their order (the blocks are not copied): both lists
  // then hold them, so the other list must be emptied without deleting before either dies.
  void Append(const CTextBlockList& other);
  int GetCount() const { return static_cast<int>(m_lstBlocks.size()); }

  std::list<CTextBlock*> m_lstBlocks;
};

// What a screen test or a screen's own logic reads of a text block by id, without a window.
struct CTextBlockState {
  bool bExists = false;  // the id names a block
  bool bHidden = false;  // RF_HIDDEN
  std::u16string strText;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nFontID = -1;
  float fAlpha = 1.0f;
  uint32_t dwFlags = 0;
};
// The state of a block; bExists false for null.
CTextBlockState GetTextBlockState(const CTextBlock* pBlock);
