// The special items page of Ulvo and Irda, which has no items panel: the list of the nation's
// items (a carried item's row is faded and shows its holder), the chosen item's picture, the
// selected person's item icons, and the drag of a stored item from the list onto a person's row,
// which asks before the item is given.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"

namespace {

using palace_text::SetHidden;

// Each base plus an item's m_nID gives the id of one of that item's sprites. The ranges lie close
// together: icons 9014777 to 9015277, drag copies 9015780 to 9016280, pictures 9016281 to 9016781,
// then the frame at 9016782. An item id above 500 would run into its neighbour.
constexpr int32_t kListPictureAnchor = 9013262;
constexpr int32_t kListOwnerBase = 1069589;
constexpr int32_t kListDragBase = 9015780;
constexpr int32_t kListIconBase = 9014777;
constexpr int32_t kListPictureBase = 9016281;
constexpr int32_t kListPictureSetBase = 205221;
constexpr int32_t kListPictureFrame = 9016782;
constexpr int32_t kListPictureName = 2490479;
constexpr int32_t kListPictureText = 2490980;
constexpr int32_t kListNoPortraitSet = 203110;
constexpr int32_t kListIdSpan = 500;
constexpr int32_t kListNoticeFull = 5635;
constexpr int32_t kListNoticeRefused = 5639;
constexpr int32_t kListPersonRowSpan = 50000;
constexpr int32_t kListPersonExtraBase = 1371164;
// The sort headers over the rows: by the item's name and by its holder's.
constexpr int32_t kListHeaderName = 9013265;
// Both header ids are repeated in DDDlgPalaceItems.cpp, where OnItemListHeader looks for the
// headers created here. Change them in both files, or the sort clicks find nothing.
constexpr int32_t kListHeaderHolder = 9013266;
// Above the action panel (drawn at its y, 385) and the person list's rows.
constexpr int32_t kListPanelLayer = 1190;
constexpr int32_t kListRowLayer = 1206;
constexpr int32_t kListDragLayer = 1221;
constexpr const char* kListConfirmKey = "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_ASSIGN_USER_TO_ITEM_CONFIRM";

// The thanks of the person given an item, by the item's value class (0 high ... 2 low).
constexpr const char* kListThanks[3][2] = {
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH", "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_HIGH_RULER"},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM",
     "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_MEDIUM_RULER"},
    {"LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW", "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_THANK_YOU_LOW_RULER"},
};

// Turns a sprite id back into the item or person id it was built from. Both ends of the span count
// as inside: with base 9014777 and span 500, 9014790 gives 13 and 9015278 gives -1. Zero is a
// valid result, so compare with -1.
int32_t DecodeID(int32_t nID, int32_t nBase, int32_t nSpan) {
  const int32_t d = nID - nBase;
  return d >= 0 && d <= nSpan ? d : -1;
}

// A row's picture has two cells, the second its pressed look (a third column would not be drawn).
constexpr int32_t kListRowPressed = 1;


}  // namespace

int32_t CDDDlgPalace::ItemListConfirmRequest() {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kListConfirmKey) : -1;
}

// Loads the row picture on first use and afterwards returns the registered set. LayoutItemList
// needs it just for the row height and counts 20 a row when it is null.
CDDImageSet* CDDDlgPalace::ItemRowImageSet() {
  if (CDDImageSet* pSet = GetImageSet(PALACE_ITEMS_ROW_SET)) return pSet;
  return NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_Specialitems.BMP").c_str(), PALACE_ITEMS_ROW_SET, 1, 2,
                     false);
}

// Returns the set id whether or not the picture loaded, so callers pass it through GetImageSet; -1
// stands for a null item alone.
int32_t CDDDlgPalace::LoadItemImage(CSpecialItem* pItem) {
  if (!pItem) return -1;
  const int32_t nSet = kListPictureSetBase + pItem->m_nID;
  if (!GetImageSet(nSet)) NewImageSet(GAME_GetSpecialItemPicture(*pItem, "").c_str(), nSet, 1, 1, false);
  return nSet;
}

// Builds what is missing and leaves what exists, since the page calls this at each opening.
// Everything is created hidden, and rows and drag copies start at 0, 0: LayoutItemList later
// places and shows the rows, and DragItem moves a drag copy to the cursor.
void CDDDlgPalace::CreateItemListRows() {
  if (!IsUlvoOrIrda()) return;
  const std::string strPanel = FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_spitems.BMP");
  // The list lies where the other variants' map is, the picture and icons to its right.
  if (!GetSprite(PALACE_ITEMS_LIST_ANCHOR))
    if (CDDSprite* p = NewSprite3(strPanel.c_str(), PALACE_ITEMS_PANEL_SET, PALACE_ITEMS_LIST_ANCHOR, 1, 1, 172, 21, kListPanelLayer, true))
      p->SetVisible(false);
  if (!GetSprite(kListPictureAnchor))
    if (CDDSprite* p = NewSprite2(GetImageSet(PALACE_ITEMS_PANEL_SET), kListPictureAnchor, 600, 21, kListPanelLayer))
      p->SetVisible(false);
  if (!GetSprite(PALACE_ITEMS_LIST_UP))
    for (auto [nSet, nID, y] : {std::tuple{201572, PALACE_ITEMS_LIST_UP, 58}, std::tuple{201573, PALACE_ITEMS_LIST_DOWN, 300}})
      if (CDDSprite* p = NewCmb1(GetImageSet(nSet), nID, 550, y, kListRowLayer)) p->SetVisible(false);
  if (const CDDSprite* pAnchor = GetSprite(PALACE_ITEMS_LIST_ANCHOR); pAnchor && !GetSprite(kListHeaderName)) {
    struct Header {
      int32_t nID, nSet;
      const char* pszCells;
      const char* pszCaption;
    };
    const Header headers[2] = {
        {kListHeaderName, 205751, "images\\cmn\\cmn_btn_780.bmp", "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_HEADER_NAME"},
        {kListHeaderHolder, 205752, "images\\cmn\\cmn_btn_303.bmp", "LOCALTEXT_Irda_PALACE_SPECIALITEMSMODE_HEADER_HOLDER"},
    };
    // The anchor's position includes the dialog's own origin, while the header is placed relative
    // to the dialog, so the origin is taken off again. With the anchor at 172, 21 the headers
    // start at 187, 38.
    int32_t x = pAnchor->m_nX - m_rect.m_nLeft + 15;
    const int32_t y = pAnchor->m_nY - m_rect.m_nTop + 17;
    for (const Header& h : headers)
      if (CDDSprite* pHeader = NewListHeader(nullptr, h.nID, h.nSet, h.pszCells, h.pszCaption, x, y, kListRowLayer)) {
        pHeader->SetVisible(false);
        x += pHeader->m_nWidth;
      }
  }
  CDDImageSet* pRowSet = ItemRowImageSet();
  CCampaignData* pCampaign = Campaign();
  for (CSpecialItem* pItem : m_lstNationItems.m_lstItems) {
    if (!pItem || GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID)) continue;
    const std::string strName = pItem->GetName().GetString();
    CDDSprite* pRow = NewSprite2WithText(pRowSet, PALACE_ITEMS_ROW_BASE + pItem->m_nID,
                                         palace_text::Widen(strName.c_str()).c_str(), 13, 0, 0, kListRowLayer,
                                         CPoint2i(3, 3), true);
    if (!pRow) continue;
    pRow->SetVisible(false);
    if (CDDImageSet* pTiny = GetImageSet(LoadItemTinyImage(pItem)))
      if (CDDSprite* pDrag = NewSprite2(pTiny, kListDragBase + pItem->m_nID, 0, 0, kListDragLayer))
        pDrag->SetVisible(false);
    // A carried item cannot be given: its row is faded under its holder's portrait.
    if (CPerson* pOwner = pCampaign ? pCampaign->m_personList.FindById(pItem->m_nOwnerID) : nullptr)
      ShowItemOwner(pItem, pOwner);
  }
}

// Fades the item's row and hangs the holder's small portrait on it. The fade is more than a look:
// StartItemListDrag tests it to refuse a carried item. The portrait's picture is chosen when its
// sprite is made; later calls only match its visibility to the row's.
void CDDDlgPalace::ShowItemOwner(CSpecialItem* pItem, CPerson* pOwner) {
  CDDSprite* pRow = pItem ? GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID) : nullptr;
  if (!pRow) return;
  pRow->SetTranslucent(true, false);
  pRow->SetAlpha(0.5f);
  if (CDDSprite* pPortrait = GetSprite(kListOwnerBase + pItem->m_nID)) {
    pPortrait->SetVisible(pRow->IsVisible());
    return;
  }
  CDDImageSet* pSet = pOwner ? GetImageSet(LoadTinyPortrait(pOwner)) : nullptr;
  if (!pSet) pSet = GetImageSet(kListNoPortraitSet);
  if (!pSet)
    pSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_icon_noGovernorPortraitMini.bmp").c_str(),
                       kListNoPortraitSet, 1, 1, true);
  if (CDDSprite* pPortrait = NewSprite2(pRow, pSet, kListOwnerBase + pItem->m_nID, 342, 2, 1))
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
      SetSpriteTooltip(pPortrait, pTip, 2, 744);
}

// Showing lets ScrollItemList decide which rows are in view; pictures and icons wait for a
// selection. Hiding runs over the campaign's items and not over m_lstNationItems, because the page
// refills that list at opening and an item that left the nation may still have sprites.
void CDDDlgPalace::ShowItemList(bool bShow) {
  if (!IsUlvoOrIrda()) return;
  for (int32_t nID : {PALACE_ITEMS_LIST_ANCHOR, kListPictureAnchor, PALACE_ITEMS_LIST_UP, PALACE_ITEMS_LIST_DOWN,
                      kListHeaderName, kListHeaderHolder})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow);
  if (bShow) {
    ScrollItemList();
    return;
  }
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CSpecialItem* pItem : pCampaign->m_specialItemList.m_lstItems) {
    if (!pItem) continue;
    if (CDDSprite* p = GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID)) p->SetVisible(false);
    if (CDDSprite* p = GetSprite(kListDragBase + pItem->m_nID)) p->SetVisible(false);
    ShowItemPicture(pItem, false);
    if (CDDSprite* p = GetSprite(kListIconBase + pItem->m_nID)) p->SetVisible(false);
  }
}

// Shows or hides one item's picture with its name and description. The first call for an item
// builds all three, even if it is a call to hide. The frame is shared between items, so hiding a
// picture hides it too: hide the old item first and show the new one after.
void CDDDlgPalace::ShowItemPicture(CSpecialItem* pItem, bool bShow) {
  CDDSprite* pAnchor = GetSprite(kListPictureAnchor);
  if (!pItem || !pAnchor) return;
  CDDSprite* pPicture = GetSprite(kListPictureBase + pItem->m_nID);
  if (!pPicture) {
    pPicture = NewSprite2(pAnchor, GetImageSet(LoadItemImage(pItem)), kListPictureBase + pItem->m_nID, 12, 372, 1);
    if (!pPicture) return;
    pPicture->m_bShowSeparately = true;
    // The texts stand to the right of the picture, 10 pixels off. With the anchor at 600, 21 and a
    // picture 100 wide, the name goes to 722, 393 and the description 22 lower, at 415.
    const int32_t x = pAnchor->m_nX - m_rect.m_nLeft + 12 + pPicture->m_nWidth + 10;
    const int32_t y = pAnchor->m_nY - m_rect.m_nTop + 372;
    const std::string strName = pItem->GetName().GetString();
    if (CTextBlock* pName = NewTextBlock(kListPictureName + pItem->m_nID, 28,
                                         palace_text::Widen(strName.c_str()).c_str(), CPoint2i(x, y)))
      pName->m_nZ = kListRowLayer;
    const CTextBlock* pSource = pItem->m_strDescriptionKey.GetLength() > 0
                                    ? DLG_GetTextBlockByTag(pItem->m_strDescriptionKey.GetString())
                                    : nullptr;
    CTextBlock* pText = pSource ? NewTextBlockLike(kListPictureText + pItem->m_nID, pSource, CPoint2i(x, y + 22))
                                : NewTextBlock(kListPictureText + pItem->m_nID, 0, u"", CPoint2i(x, y + 22));
    if (pText) {
      pText->m_nWidth = 240;
      pText->m_nZ = kListRowLayer;
    }
  }
  pPicture->SetVisible(bShow && pAnchor->IsVisible());
  // The picture shown is the item-information button: a click on it tells about the item.
  if (bShow) m_pItemInfoButton = pPicture;
  else if (m_pItemInfoButton == pPicture) m_pItemInfoButton = nullptr;
  // Hiding a picture gives up the button only if that picture holds it. With no button left, a
  // press under way is cancelled here, so its release opens nothing.
  if (!m_pItemInfoButton) m_bItemInfoPressed = false;
  if (CDDSprite* pFrame = GetSprite(kListPictureFrame)) pFrame->SetVisible(bShow);
  for (int32_t nID : {kListPictureName + pItem->m_nID, kListPictureText + pItem->m_nID})
    SetHidden(GetTextBlock(nID), !bShow);
}

// Lays the person's item icons in a row from the anchor. An icon belongs to the item and not to
// the person: there is one sprite per item, whoever carries it, and it is moved when the holder
// changes.
void CDDDlgPalace::ShowPersonItemIcons(CPerson* pPerson, bool bShow) {
  CDDSprite* pAnchor = GetSprite(kListPictureAnchor);
  if (!pPerson || !pAnchor) return;
  CSpecialItemList carried;
  pPerson->GetSpecialItems(carried);
  int32_t n = 0;
  for (CSpecialItem* pItem : carried.m_lstItems) {
    if (!pItem) continue;
    CDDSprite* pIcon = GetSprite(kListIconBase + pItem->m_nID);
    if (!pIcon) {
      CDDImageSet* pMini = GetImageSet(LoadItemMiniImage(pItem));
      // Icons are spaced by their width plus 3: at 40 pixels they start 11, 54 and 97 from the
      // anchor.
      const int32_t nWidth = pMini ? pMini->m_nCellWidth : 40;
      pIcon = NewSprite2(pAnchor, pMini, kListIconBase + pItem->m_nID, 11 + n * (nWidth + 3), 145, 1);
      if (!pIcon) continue;
      pIcon->m_bShowSeparately = true;
    } else {
      // An icon made for another holder moves to its place among this person's icons.
      pIcon->SetPosition(pAnchor->m_nX - m_rect.m_nLeft + 11 + n * (pIcon->m_nWidth + 3),
                         pAnchor->m_nY - m_rect.m_nTop + 145, false);
    }
    pIcon->SetVisible(bShow && pAnchor->IsVisible());
    ++n;
  }
}

// Tells the page whether a press belongs to the list or should go on to the person list. Item
// pictures count as list sprites, so PressItemInfoButton has to be asked first, or a press on the
// picture would end here.
bool CDDDlgPalace::IsItemListSprite(int32_t nID) {
  if (nID == PALACE_ITEMS_LIST_ANCHOR || nID == kListPictureAnchor || nID == PALACE_ITEMS_LIST_UP ||
      nID == PALACE_ITEMS_LIST_DOWN || nID == kListHeaderName || nID == kListHeaderHolder)
    return true;
  for (int32_t nBase : {PALACE_ITEMS_ROW_BASE, kListOwnerBase, kListIconBase, kListPictureBase})
    if (DecodeID(nID, nBase, kListIdSpan) != -1) return true;
  return false;
}

// nPressed is the topmost sprite's id, or -1. Old highlights are cleared first, whatever was hit.
// An icon press selects the item and swaps the picture at once; a row press only marks the row,
// and the selection follows when StartItemListDrag sees the mouse move.
void CDDDlgPalace::OnItemListLButtonDown(const CPoint2i& pt, int32_t nPressed) {
  CCampaignData* pCampaign = Campaign();
  for (int32_t nID : {PALACE_ITEMS_LIST_UP, PALACE_ITEMS_LIST_DOWN, kListHeaderName, kListHeaderHolder})
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(2);
  if (CDDSprite* pOld = GetSprite(kListIconBase + m_nSelectedSpecialItemID); pOld && pOld->GetColumn() == 2)
    pOld->SetColumn(0);
  if (pCampaign)
    for (CSpecialItem* pItem : pCampaign->m_specialItemList.m_lstItems)
      if (CDDSprite* pRow = pItem ? GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID) : nullptr) pRow->SetColumn(0);
  if (const int32_t i = DecodeID(nPressed, kListIconBase, kListIdSpan); i != -1) {
    if (CDDSprite* pIcon = GetSprite(nPressed)) pIcon->SetColumn(2);
    CSpecialItem* pPrevious = pCampaign ? pCampaign->m_specialItemList.FindById(m_nSelectedSpecialItemID) : nullptr;
    ShowItemPicture(pPrevious, false);
    if (CDDSprite* pRow = GetSprite(PALACE_ITEMS_ROW_BASE + i)) pRow->SetColumn(kListRowPressed);
    ShowItemPicture(pCampaign ? pCampaign->m_specialItemList.FindById(i) : nullptr, true);
    m_nSelectedSpecialItemID = i;
    return;
  }
  if (DecodeID(nPressed, PALACE_ITEMS_ROW_BASE, kListIdSpan) != -1) {
    if (CDDSprite* pRow = GetSprite(nPressed)) pRow->SetColumn(kListRowPressed);
    // A drag of the row starts once the mouse moves away from here.
    if (IsUlvoOrIrda()) m_ptLButtonDown = pt;
  }
}

// Turns a pressed row into a drag. DragItem calls it as long as nothing is being dragged. The
// point -1000, -1000 means that no press is waiting.
void CDDDlgPalace::StartItemListDrag(const CPoint2i& pt) {
  if (m_ptLButtonDown.m_nX == -1000 && m_ptLButtonDown.m_nY == -1000) return;
  const int32_t dx = pt.m_nX - m_ptLButtonDown.m_nX;
  const int32_t dy = pt.m_nY - m_ptLButtonDown.m_nY;
  // The mouse must be more than 4 pixels away from the press: 4 across and 0 down gives 16 and is
  // still a click, 3 and 3 gives 18 and starts the drag.
  if (dx * dx + dy * dy <= 16) return;
  m_ptLButtonDown = CPoint2i(-1000, -1000);
  CCampaignData* pCampaign = Campaign();
  for (CSpecialItem* pItem : m_lstNationItems.m_lstItems) {
    const CDDSprite* pRow = pItem ? GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID) : nullptr;
    if (!pRow || pRow->GetColumn() != kListRowPressed || IsFaded(pRow)) continue;
    CDDSprite* pDrag = GetSprite(kListDragBase + pItem->m_nID);
    if (!pDrag) return;
    ShowItemPicture(pCampaign ? pCampaign->m_specialItemList.FindById(m_nSelectedSpecialItemID) : nullptr, false);
    ShowItemPicture(pItem, true);
    m_nSelectedSpecialItemID = pItem->m_nID;
    m_pDraggedItemSprite = pDrag;
    m_nDragSourceID = pRow->m_nID;
    m_nDraggedItemLayer = -1;
    return;
  }
}

// Finds the person under the cursor, then asks, refuses or does nothing. The item is not given
// here: the ids wait in m_anOwnerData for OnItemGiftAnswered. Whatever the outcome, the drag state
// is reset at the end.
void CDDDlgPalace::DropItemOnPerson(const CPoint2i& pt) {
  CDDSprite* pDrag = m_pDraggedItemSprite;
  CCampaignData* pCampaign = Campaign();
  // The dragged image under the cursor is not what it is dropped on.
  if (pDrag) pDrag->SetVisible(false);
  const CDDSprite* pHit = GetSpriteAtPoint(pt, true, false, false);
  CPerson* pPerson = nullptr;
  if (pHit && pCampaign) {
    std::vector<int32_t> bases;
    for (int32_t nSet = 1; nSet <= 5; ++nSet) bases.push_back(PersonRowID(0, nSet));
    bases.push_back(kListPersonExtraBase);
    for (int32_t nBase : bases)
      if (const int32_t nID = DecodeID(pHit->m_nID, nBase, kListPersonRowSpan); nID != -1) {
        pPerson = pCampaign->m_personList.FindById(nID);
        if (pPerson) break;
      }
  }
  const CDDSprite* pRow = pPerson ? GetSprite(PersonRowID(pPerson->m_nID, m_nColumnSet)) : nullptr;
  // Decoding by such wide ranges can land on a person by chance, so the match is confirmed the
  // other way round: the sprite must be this person's row in the column set now shown, or his
  // sprite from the extra range.
  if (pPerson && pHit != pRow && pHit->m_nID != kListPersonExtraBase + pPerson->m_nID) pPerson = nullptr;
  if (pPerson) {
    if (IsFaded(pRow) || pPerson->GetNation() != m_pPlayerNation) {
      ShowNotice(kListNoticeRefused, CPoint2i(65, 27), false, false);
      if (CDDDialog* pNotice = GetChildDialog()) pNotice->m_nID = -1;
    } else if (pPerson->CountSpecialItems() < 5) {
      const std::string strBackground = palace_text::DataFileName(3457);
      const std::string strOk = palace_text::DataFileName(215);
      const std::string strCancel = palace_text::DataFileName(216);
      const int32_t nRequest = ItemListConfirmRequest();
      auto* pConfirm = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strOk.c_str(), strCancel.c_str(),
                                         CPoint2i(65, 27), CPoint2i(430, 273), CPoint2i(505, 273), nRequest, -1, -1,
                                         -1, -1, 0x603, false);
      pConfirm->m_nID = nRequest;
      SetChildDialog(pConfirm);
      // The drag state is cleared below, before the question is answered, so both ids are kept
      // here. For the item it is the drag copy's sprite id: 9015792 stands for item 12, and -1 for
      // no drag.
      m_anOwnerData[0] = pPerson->m_nID;
      m_anOwnerData[1] = pDrag ? pDrag->m_nID : -1;
    } else {
      ShowNotice(kListNoticeFull, CPoint2i(65, 27), false, false);
      if (CDDDialog* pNotice = GetChildDialog()) pNotice->m_nID = -1;
    }
  }
  if (pDrag) {
    if (m_nDraggedItemLayer != -1) pDrag->SetZOrder(m_nDraggedItemLayer);
    pDrag->SetVisible(false);
  }
  m_pDraggedItemSprite = nullptr;
  m_nDragSourceID = -1;
}

// Completes or drops the gift that DropItemOnPerson prepared. Both ids are looked up afresh, and
// if either finds nothing the gift is given up. A refusal by GiveToPerson skips the fading, the
// thanks and the icons, but the person is still selected.
void CDDDlgPalace::OnItemGiftAnswered(bool bYes) {
  if (!bYes) {
    EndPendingAction();
    return;
  }
  CCampaignData* pCampaign = Campaign();
  CPerson* pPerson = pCampaign ? pCampaign->m_personList.FindById(m_anOwnerData[0]) : nullptr;
  CSpecialItem* pItem = pCampaign ? pCampaign->m_specialItemList.FindById(m_anOwnerData[1] - kListDragBase) : nullptr;
  if (!pPerson || !pItem) {
    DropSelectedPortrait();
    return;
  }
  if (pItem->GiveToPerson(pPerson, true)) {
    ShowItemOwner(pItem, pPerson);
    const int nClass = std::clamp(pItem->GetValueClass(), 0, 2);
    ShowSpeech(-1, kListThanks[nClass][pPerson->IsRuler() ? 1 : 0], pPerson);
    ShowPersonItemIcons(pPerson, true);
  }
  // The person given the item is the one selected.
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  // The selection is held twice, as row positions and as person ids, and both were emptied above.
  // The loop counts the persons ahead of this one to get his row.
  int32_t nIndex = 0;
  for (const CPerson* q : m_lstPersons.m_lstPersons) {
    if (q == pPerson) break;
    ++nIndex;
  }
  m_lstSelectedRows.AddTail(nIndex);
  if (nIndex < m_lstPersons.GetCount()) m_lstSelectedPersonIDs.AddTail(pPerson->m_nID);
  FillPersonListRows(true);
  // Has to come before the selected id is overwritten, as that id is the note of whose picture is
  // showing.
  ShowItemPicture(pCampaign->m_specialItemList.FindById(m_nSelectedSpecialItemID), false);
  m_nSelectedSpecialItemID = pItem->m_nID;
  DropSelectedPortrait();
}

void CDDDlgPalace::ShowSpecialItemInfo() {
  CCampaignData* pCampaign = Campaign();
  CSpecialItem* pItem = pCampaign ? pCampaign->m_specialItemList.FindById(m_nSelectedSpecialItemID) : nullptr;
  if (!pItem) return;
  auto* pInfo = new CDDDlgClickableImage("images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp", CPoint2i(213, 171), true);
  const CTextBlock* pSource = pItem->m_strDescriptionKey.GetLength() > 0
                                  ? DLG_GetTextBlockByTag(pItem->m_strDescriptionKey.GetString())
                                  : nullptr;
  if (pSource)
    if (CTextBlock* pText = pInfo->NewTextBlockLike(0, pSource, CPoint2i(25, 25))) {
      pText->m_nWidth = 550;
      WrapTextBlock(pText, true);
    }
  SetChildDialog(pInfo);
}

// A click on the picture has two halves: this one notes the press and ReleaseItemInfoButton acts
// on it. A true result tells the page that the press is used up, so the list gets nothing.
bool CDDDlgPalace::PressItemInfoButton(const CPoint2i& pt) {
  if (!m_pItemInfoButton || !m_pItemInfoButton->IsVisible() || !m_pItemInfoButton->HitTest(pt, true, false, false))
    return false;
  m_bItemInfoPressed = true;
  return true;
}

bool CDDDlgPalace::ReleaseItemInfoButton(const CPoint2i& pt) {
  if (!m_bItemInfoPressed) return false;
  // The flag is cleared before the position is tested, so letting go away from the picture cancels
  // the click.
  m_bItemInfoPressed = false;
  if (!m_pItemInfoButton || !m_pItemInfoButton->IsVisible() || !m_pItemInfoButton->HitTest(pt, true, false, false))
    return false;
  ShowSpecialItemInfo();
  return true;
}
