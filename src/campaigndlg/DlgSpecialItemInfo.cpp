/*
 * Shows a special item's picture with its name and description to the right. The constructor runs
 * Init, which does the whole layout from the picture's width and returns 0 in each case.
 */
#include "campaigndlg/DlgSpecialItemInfo.h"

#include <algorithm>
#include <string>

#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DialogParts.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"

namespace {

const CPoint2i kSnPicture{50, 50};
constexpr int32_t kSnPictureLayer = 2;
// The name stands right of the picture, the description below the name.
constexpr int32_t kSnTextGap = 20;
constexpr int32_t kSnDescriptionBelowName = 25;
constexpr int32_t kSnRightMargin = 40;

}  // namespace

CDlgSpecialItemInfo::CDlgSpecialItemInfo(CSpecialItem* pItem)
    : CDDDlgClickableImage(FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                           CPoint2i(213, 171), true),
      m_pSpecialItem(pItem) {
  CDlgSpecialItemInfo::Init();
}

int CDlgSpecialItemInfo::Init() {
  // The picture's sprite marks the content as built: once it exists, another Init call adds
  // nothing.
  if (!m_pSpecialItem || GetSprite(SPECIALITEMINFO_PICTURE)) return 0;
  const std::string strPicture = GAME_GetSpecialItemPicture(*m_pSpecialItem, "");
  CDDImageSet* pSet = NewImageSet(strPicture.c_str(), SPECIALITEMINFO_PICTURE, 1, 1, true);
  const CDDSprite* pPicture =
      NewSprite2(pSet, SPECIALITEMINFO_PICTURE, kSnPicture.m_nX, kSnPicture.m_nY, kSnPictureLayer);
  // A picture 100 pixels wide puts both texts at x = 50 + 100 + 20 = 170.
  const int32_t x = kSnPicture.m_nX + (pPicture ? pPicture->m_nWidth : 0) + kSnTextGap;
  NewTextBlockLike(SPECIALITEMINFO_TXT_NAME,
                   GAME_GetSpecialItemNameTextId(m_pSpecialItem->GetName().m_strText.c_str()),
                   CPoint2i(x, kSnPicture.m_nY));
  CTextBlock wrapped;
  if (const CTextBlock* p =
          DLG_GetTextBlockByTag(m_pSpecialItem->m_strDescriptionKey.m_strText.c_str()))
    wrapped.CopyFrom(*p);
  // The description gets the room left up to the right margin: in a dialog 500 pixels wide with x
  // = 170 that is 290. A very wide picture would make it negative, so it stops at 0.
  wrapped.m_nWidth = std::max(0, m_rect.m_nRight - m_rect.m_nLeft - x - kSnRightMargin);
  NewTextBlockLike(SPECIALITEMINFO_TXT_DESCRIPTION, &wrapped,
                   CPoint2i(x, kSnPicture.m_nY + kSnDescriptionBelowName));
  return 0;
}
