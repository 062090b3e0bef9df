// A strip of special-item pictures, five at a time, with a title, two arrows that slide the strip
// by one item and an OK button that closes it. The after-battle and deployment screens show with
// it the items taken from the enemy; it selects nothing and returns nothing.
#pragma once

#include <cstdint>
#include <list>

#include "campaigndlg/DDDlgSpriteStrip.h"

class CSpecialItem;

constexpr int32_t DIALOG_TYPE_SPECIAL_ITEMS_LIST = 72;
// The fixed sprites (and their image sets); an item's sprite and set carry its id.
constexpr int32_t ITEMSLIST_OK = 501;
constexpr int32_t ITEMSLIST_NEXT = 502;
constexpr int32_t ITEMSLIST_PREV = 503;
constexpr int32_t ITEMSLIST_UPPER_LAYER = 504;
constexpr int32_t ITEMSLIST_STAMP = 505;
constexpr int32_t ITEMSLIST_BOX_PANEL = 506;
// The gap between two items' pictures, and the place of an item when the strip has none.
constexpr int32_t ITEMSLIST_GAP = 23;
constexpr int32_t ITEMSLIST_EMPTY_PLACE = 74;

class CDDDlgSpecialItemsList : public CDDDlgSpriteStrip {
 public:
  // The items (not owned) at the corner, on the background (a complete path), under the upper
  // layer's picture, with the title of the tag at its position.
  CDDDlgSpecialItemsList(CPoint2i ptCorner, const std::list<CSpecialItem*>& listItems,
                         const char* pszBackground, const char* pszUpperLayer,
                         const char* pszTitleTag, CPoint2i ptTitle);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  std::list<CSpecialItem*> m_listItems;  // referencing
  CDDSpriteList& m_listItemSprites = m_listStripSprites;  // in the items' order

 private:
  void InitImagesAndSprites(const char* pszBackground, const char* pszUpperLayer,
                            const char* pszTitleTag, CPoint2i ptTitle);
  void AddButtons();
  void AddItems();
};
