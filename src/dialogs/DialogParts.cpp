/*
 * Gathers helpers for building dialogs, most of them free functions working on objects passed in.
 * Captions flow from a label tag through the text manager's block to a copy, which the button then
 * holds, so the shared localised block stays unchanged. Variant choices are read from
 * g_dwGameFlags at each call.
 */
#include "dialogs/DialogParts.h"

#include <cstring>

#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

const char* DLG_GetButtonLabelTag(EButtonLabel label, bool bStdOnly) {
  const bool bUlvo = !bStdOnly && (g_dwGameFlags & GAMEFLAG_ULVO) != 0;
  switch (label) {
    case EButtonLabel::Yes:
      return bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_YES"
                   : "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_YES";
    case EButtonLabel::Ok:
      return bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK"
                   : "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK";
    case EButtonLabel::No:
      return bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_NO"
                   : "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_NO";
    // The Ulvo cancel key has no CONFIRM part, unlike the other keys, so the keys can't be put
    // together from one pattern.
    case EButtonLabel::Cancel:
      return bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL"
                   : "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_CANCEL";
  }
  return "";
}

CTextBlock* DLG_GetTextBlockByTag(const char* pszTag) {
  if (!pszTag || !pszTag[0] || !g_pLocalTextManager) return nullptr;
  return g_pLocalTextManager->GetTextBlockByTag(pszTag);
}

CTextBlock* DLG_GetTextBlock(int32_t nIndex) {
  if (nIndex < 0 || !g_pLocalTextManager) return nullptr;
  return g_pLocalTextManager->GetTextBlock(nIndex);
}

CTextBlock* DLG_CopyTextBlock(const CTextBlock* pTemplate, int32_t nID) {
  auto* pBlock = new CTextBlock;
  if (pTemplate) pBlock->CopyFrom(*pTemplate);
  // The id and the cleared hidden flag are set after the copy, so they hold whatever the template
  // carries. The caller owns the new block.
  pBlock->m_nID = nID;
  pBlock->m_dwFlags &= ~RF_HIDDEN;
  return pBlock;
}

// Takes over both blocks, and deletes them when there is no button. Replaced captions are deleted
// too, so the blocks passed in must not be ones the button already holds.
void DLG_SetButtonCaptions(CDDCmdBtn* pButton, CTextBlock* pPressed, CTextBlock* pNormal,
                           const CPoint2i& ptOffset) {
  if (!pButton) {
    // One block may serve as both captions; it must be deleted only once.
    if (pPressed != pNormal) delete pPressed;
    delete pNormal;
    return;
  }
  for (CTextBlock* p : {pPressed, pNormal}) {
    if (!p) continue;
    p->m_nX = ptOffset.m_nX;
    p->m_nY = ptOffset.m_nY;
    p->m_nZ = pButton->m_nZ + 1;
  }
  if (pPressed) {
    // An old block shared by both captions survives this step because the normal caption still
    // points to it. If a new normal caption follows, the pointers differ by then and the second
    // step deletes it; otherwise it stays as the normal caption.
    if (pButton->m_pPressedCaption && pButton->m_pPressedCaption != pButton->m_pNormalCaption)
      delete pButton->m_pPressedCaption;
    pButton->m_pPressedCaption = pPressed;
  }
  if (pNormal) {
    if (pButton->m_pNormalCaption && pButton->m_pNormalCaption != pButton->m_pPressedCaption)
      delete pButton->m_pNormalCaption;
    pButton->m_pNormalCaption = pNormal;
  }
  pButton->SetCaptionOffset(ptOffset);
  // The shown caption is set again because the block it pointed to may just have been deleted.
  pButton->m_pCaption =
      pButton->IsPressed() ? pButton->m_pPressedCaption : pButton->m_pNormalCaption;
}

void DLG_SetButtonLabel(CDDCmdBtn* pButton, const char* pszTag, int32_t nCaptionID,
                        const CPoint2i& ptOffset) {
  // A missing button or null tag changes nothing, but a tag without a text block still replaces
  // the caption with an empty one.
  if (!pButton || !pszTag) return;
  CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszTag), nCaptionID);
  DLG_SetButtonCaptions(pButton, pCaption, pCaption, ptOffset);
}

bool DLG_IsStampVariant() {
  return (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) != 0;
}

CDDSprite* DLG_AddStampIcon(CDDDialog* pDialog, int32_t nSetID, int32_t nSpriteID) {
  if (!pDialog) return nullptr;
  // Only blocks already in the dialog are raised, so add the texts first. With the stamp at depth
  // 1, a text at 0 or 1 moves to 2 and one at 2 stays.
  CDDSprite* pStamp =
      pDialog->NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp").c_str(), nSetID,
                          nSpriteID, 1, 1, 30, 25, 1, true);
  // The stamp sits in the corner where the dialog's text begins: the text stays readable over
  // it.
  if (pStamp)
    for (auto& [id, pBlock] : pDialog->m_mapTextBlocks.m_mapBlocks)
      if (pBlock->m_nZ <= pStamp->m_nZ) pBlock->m_nZ = pStamp->m_nZ + 1;
  return pStamp;
}

std::string DLG_PortraitOfSize(const char* pszPortrait, const char* pszPattern) {
  std::string strBase = pszPortrait ? pszPortrait : "";
  // A path shorter than four characters gives an empty base. "a.bmp" with "%sSmall.bmp" becomes
  // "aSmall.bmp"; only the first "%s" is replaced, and percent signs in the path stay as they are.
  strBase = strBase.size() >= 4 ? strBase.substr(0, strBase.size() - 4) : std::string();
  std::string strOut = pszPattern ? pszPattern : "%s";
  const size_t nAt = strOut.find("%s");
  if (nAt != std::string::npos) strOut.replace(nAt, 2, strBase);
  return strOut;
}

CPoint2i DLG_MousePoint(LPARAM lParam) {
  return {plat::LOWORD(static_cast<uintptr_t>(lParam)),
          plat::HIWORD(static_cast<uintptr_t>(lParam))};
}

std::u16string DLG_Decimal(int32_t n) {
  std::u16string out;
  // Digits and the minus sign are plain ASCII, so each char widens directly: -12 gives "-12".
  for (char c : std::to_string(n)) out += static_cast<char16_t>(c);
  return out;
}
