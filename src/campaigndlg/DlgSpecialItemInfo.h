// The picture pop-up that shows one special item with its picture, name and description (the
// after-battle screens show with it an item the battle won). It closes on a click, Esc or a right
// click and returns nothing.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CSpecialItem;

constexpr int32_t SPECIALITEMINFO_PICTURE = 0;  // sprite and image set
constexpr int32_t SPECIALITEMINFO_TXT_NAME = 0;
constexpr int32_t SPECIALITEMINFO_TXT_DESCRIPTION = 1;

class CDlgSpecialItemInfo : public CDDDlgClickableImage {
 public:
  // The item is not owned.
  explicit CDlgSpecialItemInfo(CSpecialItem* pItem);

  // Builds the picture and the texts (once).
  int Init() override;

  CSpecialItem* m_pSpecialItem = nullptr;
};
