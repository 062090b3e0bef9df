// The texts a composed scene shows that stand for words the data set lacks: the text manager
// gives a block without text its number ("#7174"), so a person would read a number instead of a
// label. Call after the scene's render list is built (a composed frame).
#pragma once

#include <string>
#include <vector>

#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "platform/CodePage.h"

inline std::vector<std::string> ShownBlockNumbers(const CScene& scene) {
  std::vector<std::string> out;
  auto check = [&](const CTextBlock* p, const std::string& where) {
    if (!p || (p->m_dwFlags & RF_HIDDEN)) return;
    const std::string text = plat::WideToAnsi(p->GetText());
    if (text.size() > 1 && text[0] == '#' && text.find_first_not_of("0123456789", 1) == std::string::npos)
      out.push_back(where + " shows " + text);
  };
  for (int i = 0; i < scene.GetRenderCount(); ++i) {
    CRenderObj* pObj = scene.GetRenderObj(i);
    if (!pObj || (pObj->m_dwFlags & RF_HIDDEN)) continue;
    if (auto* pBlock = dynamic_cast<CTextBlock*>(pObj))
      check(pBlock, "text " + std::to_string(pBlock->m_nID));
    else if (auto* pSprite = dynamic_cast<CDDSprite*>(pObj))
      check(pSprite->m_pCaption, "the caption of sprite " + std::to_string(pSprite->m_nID));
  }
  return out;
}

// The texts a dialog shows: its text blocks and the captions of its buttons.
inline std::vector<std::u16string> DialogTexts(const CDDDialog& dialog) {
  std::vector<std::u16string> out;
  for (const auto& [id, pBlock] : dialog.m_mapTextBlocks.m_mapBlocks)
    if (pBlock && pBlock->GetText() && *pBlock->GetText()) out.emplace_back(pBlock->GetText());
  for (const auto& [id, pSprite] : dialog.m_mapSprites.m_mapSprites)
    if (const auto* pButton = dynamic_cast<const CDDCmdBtn*>(pSprite))
      if (pButton->m_pNormalCaption && pButton->m_pNormalCaption->GetText() && *pButton->m_pNormalCaption->GetText())
        out.emplace_back(pButton->m_pNormalCaption->GetText());
  return out;
}

inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }
