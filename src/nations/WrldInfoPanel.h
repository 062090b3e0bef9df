// The record of the campaign map's info panel: its sprites and values, its text blocks and the
// point it is anchored to. The screen fills it; the panel never deletes its text blocks.
#pragma once

#include <cstdint>

#include "engine2d/scene/TextBlock.h"
#include "foundation/geometry/Point2i.h"

constexpr int WRLD_INFO_PANEL_WORDS = 13;

class CWrldInfoPanel {
 public:
  CWrldInfoPanel() = default;
  CWrldInfoPanel(const CWrldInfoPanel&) = delete;
  CWrldInfoPanel& operator=(const CWrldInfoPanel&) = delete;
  // The text blocks belong to the screen's scene: the list lets go of them without deleting.
  ~CWrldInfoPanel() { m_listTextBlocks.m_lstBlocks.clear(); }

  uintptr_t m_anWords[WRLD_INFO_PANEL_WORDS] = {};  // sprite pointers and values
  CTextBlockList m_listTextBlocks;
  bool m_bFlag = true;
  CPoint2i m_ptAnchor;
};
