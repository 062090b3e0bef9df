/*
 * Shows a special item's picture with a bonus icon and a description below it. Two of the
 * constructors only turn a file id into a path and delegate; the other two set up the base class
 * with or without a person and call InitContent with matching ids. InitContent works downwards,
 * since the icon's place depends on the picture's height and the text's on the icon's width.
 */
#include "campaigndlg/DlgSpecialItem.h"

#include <string>

#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"

namespace {

const CPoint2i kSiPicture{55, 55};
constexpr int32_t kSiPictureLayer = 1;
constexpr int32_t kSiBonusBelowPicture = 30;
constexpr int32_t kSiTextRightOfBonus = 5;

}  // namespace

// The temporary path lives until the delegated constructor has returned.
CDlgSpecialItem::CDlgSpecialItem(int32_t nBackgroundFileID, CSpecialItem* pItem)
    : CDlgSpecialItem(FILE_GetFileName(nBackgroundFileID).c_str(), pItem) {}

CDlgSpecialItem::CDlgSpecialItem(const char* pszBackground, CSpecialItem* pItem)
    : CDDDlgClickableImage(pszBackground, CPoint2i(213, 171), true), m_pSpecialItem(pItem) {
  m_nType = DIALOG_TYPE_SPECIAL_ITEM;
  InitContent(SPECIALITEM_PICTURE, SPECIALITEM_BONUS);
}

CDlgSpecialItem::CDlgSpecialItem(int32_t nBackgroundFileID, CSpecialItem* pItem,
                                 CPerson* pPerson, int32_t nContext, const char* pszTag)
    : CDlgSpecialItem(FILE_GetFileName(nBackgroundFileID).c_str(), pItem, pPerson, nContext, pszTag) {}

CDlgSpecialItem::CDlgSpecialItem(const char* pszBackground, CSpecialItem* pItem,
                                 CPerson* pPerson, int32_t nContext, const char* pszTag)
    : CDDDlgClickableImage(pszBackground, CPoint2i(213, 171), CPoint2i(50, 180), pPerson,
                           nContext, pszTag, CPoint2i(180, 53), true, false),
      m_pSpecialItem(pItem) {
  m_bStamp = true;
  m_nType = DIALOG_TYPE_SPECIAL_ITEM;
  InitContent(SPECIALITEM_PICTURE_WITH_PERSON, SPECIALITEM_BONUS_WITH_PERSON);
}

void CDlgSpecialItem::InitContent(int32_t nPictureID, int32_t nBonusID) {
  // Without an item only what the base class set up is shown.
  if (!m_pSpecialItem) return;
  const std::string strPicture = GAME_GetSpecialItemPicture(*m_pSpecialItem, "");
  CDDImageSet* pSet = NewImageSet(strPicture.c_str(), nPictureID, 1, 1, false);
  const CDDSprite* pPicture =
      NewSprite2(pSet, nPictureID, kSiPicture.m_nX, kSiPicture.m_nY, kSiPictureLayer);
  // The icon and the text are placed from the picture's height, so they are dropped with it.
  if (!pPicture) return;
  // A picture 100 pixels high puts the icon at y = 55 + 100 + 30 = 185.
  const int32_t yBonus = kSiPicture.m_nY + pPicture->m_nHeight + kSiBonusBelowPicture;
  CDDImageSet* pBonusSet = NewImageSet(
      FILE_AddVariantFolder("images\\wrld\\dlgpalace_icon_specialitem_bonus_effect.bmp").c_str(), nBonusID,
      1, 1, true);
  const CDDSprite* pBonus = NewSprite2(pBonusSet, nBonusID, kSiPicture.m_nX, yBonus, kSiPictureLayer);
  // An icon 40 pixels wide puts the text at x = 100; without an icon it starts at 60.
  const int32_t xText = kSiPicture.m_nX + (pBonus ? pBonus->m_nWidth : 0) + kSiTextRightOfBonus;
  // The looked-up block is const, so the width is set on a local copy, which stays without text if
  // the key has no block.
  CTextBlock wrapped;
  if (const CTextBlock* p =
          DLG_GetTextBlockByTag(m_pSpecialItem->m_strDescriptionKey.m_strText.c_str()))
    wrapped.CopyFrom(*p);
  wrapped.m_nWidth = SPECIALITEM_DESCRIPTION_WIDTH;
  if (CTextBlock* pText =
          NewTextBlockLike(SPECIALITEM_TXT_DESCRIPTION, &wrapped, CPoint2i(xText, yBonus)))
    GAME_FitTextToWidth(pText, SPECIALITEM_DESCRIPTION_WIDTH, SPECIALITEM_DESCRIPTION_HEIGHT, 3);
}
