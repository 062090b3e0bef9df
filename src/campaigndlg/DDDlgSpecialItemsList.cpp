/*
 * Shows special items as a row of small pictures, on top of the strip dialog CDDDlgSpriteStrip,
 * which receives all the messages. The constructor gives that base the strip's rectangle and the
 * ids of the OK and arrow buttons, then creates background, title, buttons and one sprite per
 * usable item, and finally has the strip laid out. An item's own id serves as its sprite id, so it
 * shares one number space with the dialog's fixed sprites.
 */
#include "campaigndlg/DDDlgSpecialItemsList.h"

#include <string>

#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kIlButtonLayer = 4;
constexpr int32_t kIlUpperLayer = 3;
constexpr int32_t kIlItemLayer = 2;
constexpr int32_t kIlPanelLayer = 1;
const CPoint2i kIlOk{333, 298};
constexpr int32_t kIlPrevArrowX = 96;
constexpr int32_t kIlArrowsAboveOk = 124;
constexpr int32_t kIlNextArrowDX = 225;

// This tests a range, so the id of any sprite the dialog adds for itself must lie between these
// two, or an item could take it.
bool IlIsFixedID(int32_t nID) { return nID >= ITEMSLIST_OK && nID <= ITEMSLIST_BOX_PANEL; }

}  // namespace

CDDDlgSpecialItemsList::CDDDlgSpecialItemsList(CPoint2i ptCorner,
                                               const std::list<CSpecialItem*>& listItems,
                                               const char* pszBackground,
                                               const char* pszUpperLayer, const char* pszTitleTag,
                                               CPoint2i ptTitle)
    : CDDDlgSpriteStrip(ptCorner, DIALOG_TYPE_SPECIAL_ITEMS_LIST, CRect2i(115, 55, 515, 170),
                        ITEMSLIST_OK, ITEMSLIST_NEXT, ITEMSLIST_PREV),
      m_listItems(listItems) {
  // Set before InitImagesAndSprites, because AddItems adds it to the y of each picture.
  m_nStripTop = 44;
  InitImagesAndSprites(pszBackground, pszUpperLayer, pszTitleTag, ptTitle);
}

void CDDDlgSpecialItemsList::InitImagesAndSprites(const char* pszBackground,
                                                  const char* pszUpperLayer,
                                                  const char* pszTitleTag, CPoint2i ptTitle) {
  NewBackground(pszBackground);
  if (CTextBlock* pTitle = NewTextBlockLike(0, DLG_GetTextBlockByTag(pszTitleTag), ptTitle))
    pTitle->m_nZ = kIlButtonLayer;
  if (DLG_IsStampVariant()) {
    DLG_AddStampIcon(this, ITEMSLIST_STAMP, ITEMSLIST_STAMP);
    NewSprite3(FILE_AddVariantFolder("images\\cmn\\dlgSpecialIemList_SP_Item_Box_Panel.BMP").c_str(),
               ITEMSLIST_BOX_PANEL, ITEMSLIST_BOX_PANEL, 1, 1, 84, 84, kIlPanelLayer, false);
  }
  // Layer 3 lies between the items on 2 and the buttons on 4. If the picture can't be loaded, the
  // dialog goes without it.
  if (CDDImageSet* pSet = NewImageSet(pszUpperLayer, ITEMSLIST_UPPER_LAYER, 1, 1, true))
    NewSprite2(pSet, ITEMSLIST_UPPER_LAYER, 0, 0, kIlUpperLayer);
  AddButtons();
  AddItems();
  // Read after AddItems, which fills the list. The first sprite made sets the width for every
  // place, so the pictures are expected to be equally wide; with no sprites a fixed width is used.
  const CDDSprite* pFirst =
      m_listItemSprites.IsEmpty() ? nullptr : m_listItemSprites.m_lstSprites.front();
  m_nPlaceWidth = pFirst ? pFirst->m_nWidth + ITEMSLIST_GAP : ITEMSLIST_EMPTY_PLACE;
  LayOutStrip(0);
}

void CDDDlgSpecialItemsList::AddButtons() {
  CDDImageSet* pOkSet =
      NewImageSet(FILE_AddVariantFolder("Images\\cmn\\cmn_btn_ok.bmp").c_str(), ITEMSLIST_OK, 1, 3, true);
  // Without the OK picture the arrows are left out as well.
  if (!pOkSet) return;
  CDDRolloverCmdBtn* pOk =
      NewRolloverCmb1(pOkSet, ITEMSLIST_OK, kIlOk.m_nX, kIlOk.m_nY, kIlButtonLayer, false, {});
  DLG_SetButtonLabel(pOk,
                     DLG_IsStampVariant() ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK"
                                          : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                     0, CPoint2i(0, 3));
  // Arrows are needed only when there are more items than the strip shows at once.
  if (m_listItems.size() <= static_cast<size_t>(STRIP_SHOWN)) return;
  // This gives y = 298 - 124 = 174 for both arrows; the next arrow stands at x = 96 + 225 = 321.
  const int32_t y = kIlOk.m_nY - kIlArrowsAboveOk;
  const struct {
    const char* pszPath;
    int32_t nID;
    int32_t x;
  } arrows[] = {
      {"Images\\cmn\\dlgSpecialItemList_sp_item_btn_next.BMP", ITEMSLIST_NEXT, kIlPrevArrowX + kIlNextArrowDX},
      {"Images\\cmn\\dlgSpecialItemList_sp_item_btn_previous.BMP", ITEMSLIST_PREV, kIlPrevArrowX}};
  for (const auto& a : arrows) {
    CDDImageSet* pSet = NewImageSet(FILE_AddVariantFolder(a.pszPath).c_str(), a.nID, 1, 3, true);
    NewRolloverCmb1(pSet, a.nID, a.x, y, kIlButtonLayer, false, {});
  }
}

void CDDDlgSpecialItemsList::AddItems() {
  // The strip's rectangle is turned into a position relative to the dialog's corner.
  int32_t x = m_rectStrip.m_nLeft - m_rect.m_nLeft;
  const int32_t y = m_rectStrip.m_nTop - m_rect.m_nTop + m_nStripTop;
  for (CSpecialItem* pItem : m_listItems) {
    if (!pItem) continue;
    const int32_t nID = pItem->m_nID;
    if (IlIsFixedID(nID) || GetSprite(nID)) {
      // Its sprite would be one of the dialog's own, or another item's.
      LogMessage(LOG_WARNING, "CDDDlgSpecialItemsList: item %d left out of the strip\n", nID);
      continue;
    }
    const std::string strMini = GAME_GetSpecialItemPicture(*pItem, "Mini");
    CDDImageSet* pSet = NewImageSet(strMini.c_str(), nID, 1, 3, true);
    // An item without a picture is dropped without a log entry and leaves no gap, since x has not
    // moved yet.
    if (!pSet) continue;
    CDDSprite* pSprite = NewSprite2(pSet, nID, x, y, kIlItemLayer);
    if (!pSprite) continue;
    // The count is read before this sprite is added, so the first STRIP_SHOWN sprites stay
    // visible. Later ones are hidden and all get the x after the last visible one.
    if (StripCount() >= STRIP_SHOWN)
      pSprite->SetVisible(false);
    else
      x += pSprite->m_nWidth + ITEMSLIST_GAP;
    m_listItemSprites.Add(pSprite);
  }
}

// Adds just a trace entry; the handling itself is the base class's, using the button ids it got in
// the constructor.
int CDDDlgSpecialItemsList::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgSpecialItemsList::SpecificHandleMessage\n");
  return CDDDlgSpriteStrip::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
