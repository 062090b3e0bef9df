// The picture pop-up that tells the player his nation has received a special item: the item's
// picture, the bonus icon and the item's description. Its second form adds the person who brought
// the item (a daughter's dowry) with a text. It closes on a click and returns nothing.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CSpecialItem;

constexpr int32_t DIALOG_TYPE_SPECIAL_ITEM = 65;
// The item's picture and the bonus icon (sprites and image sets); in the second form the
// person's portrait holds 0, so the item moves to the second pair.
constexpr int32_t SPECIALITEM_PICTURE = 0;
constexpr int32_t SPECIALITEM_BONUS = 1;
constexpr int32_t SPECIALITEM_PICTURE_WITH_PERSON = 2;
constexpr int32_t SPECIALITEM_BONUS_WITH_PERSON = 3;
constexpr int32_t SPECIALITEM_TXT_DESCRIPTION = 1;
constexpr int32_t SPECIALITEM_DESCRIPTION_WIDTH = 210;
constexpr int32_t SPECIALITEM_DESCRIPTION_HEIGHT = 100;

class CDlgSpecialItem : public CDDDlgClickableImage {
 public:
  // The background of the data-file id; the item is not owned.
  CDlgSpecialItem(int32_t nBackgroundFileID, CSpecialItem* pItem);
  // On a background picture the caller resolved (a file table may lack the id).
  CDlgSpecialItem(const char* pszBackground, CSpecialItem* pItem);
  // With the person who brought the item and the text of the key beside the portrait.
  CDlgSpecialItem(int32_t nBackgroundFileID, CSpecialItem* pItem, CPerson* pPerson,
                  int32_t nContext, const char* pszTag);
  CDlgSpecialItem(const char* pszBackground, CSpecialItem* pItem, CPerson* pPerson,
                  int32_t nContext, const char* pszTag);

  CSpecialItem* m_pSpecialItem = nullptr;

 private:
  void InitContent(int32_t nPictureID, int32_t nBonusID);
};
