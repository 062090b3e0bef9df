// The special items page: the nation's items (stored in its castles or carried by its persons),
// the strip of stored items, the selected person's five item slots with his attributes and what
// his items add, and the drags that hand items to persons, swap them and take them back.
#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

using palace_text::SetHidden;

// Sprite and image set ids are a base plus an index or an item's own id, so the ranges must not
// overlap: strip icons take 9013267 to 9013767 for item ids 0 to 500, and the slots start right
// after at 9013768.
constexpr int32_t kItemsPanel = 9816865;
constexpr int32_t kItemsStripLeft = 9816869;
constexpr int32_t kItemsStripRight = 9816870;
constexpr int32_t kItemsStripIconBase = 9013267;
constexpr int32_t kItemsSlotBase = 9013768;
constexpr int32_t kItemsSlots = 5;
constexpr int32_t kItemsPortrait = 9014275;
constexpr int32_t kItemsName = 3492340;
constexpr int32_t kItemsFirstPanelText = 3492339;
constexpr int32_t kItemsDescription = 3492372;
constexpr int32_t kItemsDragSprite = 9015278;
// The set id shown by a free slot. FindItemSlot tells free slots from taken ones by this id alone,
// so a slot must get this set back when its item leaves.
constexpr int32_t kItemsEmptySlotSet = 204216;
// Mini pictures fill the slots and tiny ones the strip and the drag sprite. Tiny ids end at 204217
// + 500 = 204717, below the mini base, so a set id names both the size and the item.
constexpr int32_t kItemsMiniSetBase = 204719;
constexpr int32_t kItemsTinySetBase = 204217;
constexpr int32_t kItemsHeaderName = 9013265;
constexpr int32_t kItemsHeaderHolder = 9013266;
constexpr int32_t kItemsListRows = 15;
constexpr int32_t kItemsStripIcons = 6;
constexpr int32_t kItemsDragLayer = 32766;
// Layers above the action panel (drawn at its y, 385), as the other pages' panels lie.
constexpr int32_t kItemsPanelLayer = 1190;
constexpr int32_t kItemsIconLayer = 1201;
constexpr int32_t kItemsSlotLayer = 1202;
constexpr int32_t kItemsButtonLayer = 1211;
constexpr int32_t kItemsDragStartLayer = 1221;
constexpr int32_t kItemsTextLayer = 1260;
constexpr int32_t kItemsItemIdSpan = 500;
constexpr const char* kItemsMaxEquippedKey = "LOCALTEXT_Brask_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED";
constexpr const char* kItemsCannotSwapKey = "LOCALTEXT_Brask_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES";

// One attribute row: its label's text index, its three text ids, and the effect bit that adds
// to it.
struct ItemAttributeRow {
  int32_t nLabel;
  int32_t nLabelID;
  uint32_t dwEffect;
};
// The row order is shared with ItemAttributeValue, whose switch must change along with it. Rows 0
// to 4 form the left column of the panel and 5 to 9 the right one. The ids are three apart because
// each row also uses the two ids after its label's for the value and the bonus.
constexpr ItemAttributeRow kItemsAttributes[10] = {
    {7290, 3492341, SPECIAL_ITEM_COMBAT_SKILL},   {7291, 3492344, SPECIAL_ITEM_INTELLIGENCE},
    {7292, 3492347, SPECIAL_ITEM_LEADERSHIP},     {8280, 3492350, SPECIAL_ITEM_POLITICAL_SKILL},
    {8281, 3492353, SPECIAL_ITEM_POPULARITY},     {7293, 3492356, SPECIAL_ITEM_UNIT_SKILL_0},
    {7294, 3492359, SPECIAL_ITEM_UNIT_SKILL_1},   {7295, 3492362, SPECIAL_ITEM_UNIT_SKILL_4},
    {7296, 3492365, SPECIAL_ITEM_UNIT_SKILL_2},   {8279, 3492368, SPECIAL_ITEM_UNIT_SKILL_3}};

// The person's own figure of the row, without what items or titles add.
int ItemAttributeValue(const CPerson& person, int nRow) {
  // The case numbers are indexes into kItemsAttributes, not skill numbers: row 7 reads unit skill
  // 4, row 8 skill 2 and row 9 skill 3, matching the effect bits of those rows.
  switch (nRow) {
    case 0: return person.GetCombatSkill(false);
    case 1: return person.GetIntelligence(false);
    case 2: return person.GetLeadership(false, false);
    case 3: return person.GetPoliticalSkill(false, false);
    case 4: return person.GetPopularity(false);
    case 5: return person.GetUnitSkill(0, false);
    case 6: return person.GetUnitSkill(1, false);
    case 7: return person.GetUnitSkill(4, false);
    case 8: return person.GetUnitSkill(2, false);
    default: return person.GetUnitSkill(3, false);
  }
}

// In the other variants none of the panel's sprites and texts are made, so code that also runs
// there has to accept a null from GetSprite or GetTextBlock.
bool ItemsPanelBuilt() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

// Undoes the fade that a press puts on the source of a drag. A null sprite is accepted, so callers
// can pass the result of GetSprite straight in.
void SetItemOpaque(CDDSprite* p) {
  if (!p) return;
  p->SetTranslucent(false, false);
  p->SetAlpha(1.0f);
}

// All four edges count as inside, so a drop exactly on the right or bottom border still hits.
bool InItemArea(const CRect2i& rc, const CPoint2i& pt) {
  return pt.m_nX >= rc.m_nLeft && pt.m_nX <= rc.m_nRight && pt.m_nY >= rc.m_nTop && pt.m_nY <= rc.m_nBottom;
}

}  // namespace

void CDDDlgPalace::InitSpecialItemsImagesAndSprites() {
  if (!ItemsPanelBuilt()) return;
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_spitems.BMP").c_str(), PALACE_ITEMS_PANEL_SET,
                                kItemsPanel, 1, 1, 612, 390, kItemsPanelLayer, true))
    p->SetVisible(false);
  // Like the rest of the panel, the two strip buttons are made hidden; ShowItemsPanel turns them
  // on when the page opens.
  for (auto [nSet, nID, x] : {std::tuple{205754, kItemsStripLeft, 612}, std::tuple{205755, kItemsStripRight, 972}})
    if (CDDSprite* p = NewRolloverCmb1(GetImageSet(nSet), nID, x, 391, kItemsButtonLayer, false, CPoint2i(0, 0)))
      p->SetVisible(false);
  // The icons must exist before they are laid out: CreateItemStrip gives new ones a provisional
  // place and LayoutItemStrip the final one.
  CreateItemStrip();
  LayoutItemStrip(0);
  CDDImageSet* pEmpty = NewImageSet(
      FILE_AddVariantFolder("images\\cmn\\specialitems\\cmn_specialitems_dummy_invisibleMini.bmp").c_str(), kItemsEmptySlotSet, 1,
      3, false);
  // With a cell width of 44 the step is 56, so the slots stand at x 619, 675, 731, 787 and 843.
  // The 44 also serves when the empty picture cannot be loaded.
  const int32_t nSlotWidth = pEmpty ? pEmpty->m_nCellWidth : 44;
  for (int32_t k = 0; k < kItemsSlots; ++k)
    if (CDDSprite* p = NewSprite2(pEmpty, kItemsSlotBase + k, 619 + k * (nSlotWidth + 12), 607, kItemsSlotLayer)) p->SetVisible(false);
  if (CTextBlock* pName = NewTextBlock(kItemsName, 0, u"", CPoint2i(617, 582))) {
    pName->m_nZ = kItemsTextLayer;
    SetHidden(pName, true);
  }
  for (int32_t nRow = 0; nRow < 10; ++nRow) {
    const ItemAttributeRow& a = kItemsAttributes[nRow];
    const int32_t x = nRow < 5 ? 700 : 847;
    // Five rows to a column, 18 pixels apart: row 7 lands in the right column at x 847 and y 510 +
    // 2 * 18 = 546.
    const int32_t y = 510 + (nRow % 5) * 18;
    // A label with no text still gets an empty block.
    CTextBlock* pLabel = TextOfIndex(a.nLabel) ? NewTextBlockLike(a.nLabelID, TextOfIndex(a.nLabel), CPoint2i(x, y))
                                               : NewTextBlock(a.nLabelID, 28, u"", CPoint2i(x, y));
    // Row 0 has its label at 3492341, its value at 3492342 and its bonus at 3492343; row 1 starts
    // at 3492344. ShowPersonItemStats finds the blocks by the same offsets.
    CTextBlock* pValue = NewTextBlock(a.nLabelID + 1, 28, u"", CPoint2i(x + 88, y));
    CTextBlock* pBonus = NewTextBlock(a.nLabelID + 2, 21, u"", CPoint2i(x + 110, y + 1));
    for (CTextBlock* p : {pLabel, pValue, pBonus})
      if (p) {
        p->m_nZ = kItemsTextLayer;
        SetHidden(p, true);
      }
  }
  if (CTextBlock* p = NewTextBlock(kItemsDescription, 0, u"", CPoint2i(620, 430))) {
    p->m_nWidth = 370;
    p->m_nHeight = 85;
    p->m_nZ = kItemsTextLayer;
    SetHidden(p, true);
  }
}

bool CDDDlgPalace::ShowSpecialItemsPage() {
  BeginPageOpening(0, true);
  BuildCityList(m_nCitySortKey);
  ShowForeignNationPanel(false, false);
  ShowPersonList(true);
  // This page shows the nation's figures.
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) SetHidden(GetTextBlock(nID), false);
  // Selection and scroll position are reset before the list is refilled, so nothing from an
  // earlier visit carries over to the new rows.
  m_nSelectedSpecialItemID = -1;
  m_nFirstItemRow = 0;
  // Hiding first clears the slots, portrait and texts of the person shown last time. The later
  // call with true does not bring these back.
  ShowItemsPanel(false);
  // This list holds the nation's items wherever they are, while the strip is filled from the
  // stored ones. ItemOfImage and the drags look items up here, so it must be filled before the
  // player can press anything.
  m_lstNationItems.Clear(false);
  if (m_pPlayerNation) m_pPlayerNation->GetSpecialItems(m_lstNationItems);
  ShowCityList(false);
  ShowItemsPanel(true);
  ScrollItemList();
  CreateItemListRows();
  ShowItemList(true);
  m_bShowInfoPopup = false;
  for (int32_t nID : {PALACE_SPRITE_TREATY_MASK, PALACE_SPRITE_TRADE_MASK})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(false);
  for (int32_t nID : {PALACE_BTN_TREATY, PALACE_BTN_TRADE})
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  // With no person selected a press starts no drag from the strip or the slots. It also makes the
  // next selection count as a change, which is what fills the panel in OnSpecialItemsLButtonDown.
  m_nSelectedPersonID = -1;
  RefreshPage(true, true);
  if (g_pRenderer) g_pRenderer->PopCursor();
  OpenPageHelpOnce(HELP_CONTEXT_PALACE_SPECIAL_ITEM, 10);
  return false;
}

void CDDDlgPalace::ShowItemsPanel(bool bShow) {
  if (!ItemsPanelBuilt()) return;
  for (int32_t nID : {kItemsPanel, kItemsStripLeft, kItemsStripRight})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow);
  // Showing is deliberately partial: the strip icons depend on the clip window, and the slots,
  // portrait and texts stay hidden until ShowPersonItems has a person to show.
  if (bShow) {
    ClipItemStrip();
    return;
  }
  for (CDDSprite* p : m_lstItemStrip)
    if (p) p->SetVisible(false);
  if (CDDSprite* p = GetSprite(kItemsPortrait)) p->SetVisible(false);
  // The loop covers the whole id range from the first panel text to the description, so a text
  // added within the range is hidden with the rest.
  for (int32_t nID = kItemsFirstPanelText; nID <= kItemsDescription; ++nID) SetHidden(GetTextBlock(nID), true);
  for (int32_t k = 0; k < kItemsSlots; ++k)
    if (CDDSprite* p = GetSprite(kItemsSlotBase + k)) p->SetVisible(false);
}

void CDDDlgPalace::ShowPersonItems(CPerson* pPerson) {
  CDDImageSet* pEmpty = GetImageSet(kItemsEmptySlotSet);
  // Every slot goes back to the empty picture before any is filled, because FindItemSlot reads the
  // pictures to see what is free. Without this, the previous person's items would still occupy the
  // slots.
  for (int32_t k = 0; k < kItemsSlots; ++k)
    if (CDDSprite* p = GetSprite(kItemsSlotBase + k)) {
      if (pEmpty) p->m_pImageSet = pEmpty;
      SetItemOpaque(p);
      p->SetVisible(false);
    }
  if (!pPerson) return;
  // The chosen person's five slots all show, the empty ones too: they are where the player
  // drops an item, and with none shown the panel gave no hint of them.
  for (int32_t k = 0; k < kItemsSlots; ++k)
    if (CDDSprite* p = GetSprite(kItemsSlotBase + k)) p->SetVisible(true);
  CSpecialItemList carried;
  pPerson->GetSpecialItems(carried);
  // Setting the picture also marks the slot as taken for the next item in the loop. Two items of
  // class 17 thus get slots 0 and 1, in the order the person carries them.
  for (CSpecialItem* pItem : carried.m_lstItems) {
    CDDSprite* pSlot = GetSprite(FindItemSlot(pPerson, pItem));
    CDDImageSet* pMini = GetImageSet(LoadItemMiniImage(pItem));
    // An item without a free slot or a loadable picture is left out of the slots, but
    // ShowPersonItemStats still counts its bonus.
    if (!pSlot || !pMini) continue;
    pSlot->m_pImageSet = pMini;
  }
  ShowPersonItemStats(pPerson);
}

void CDDDlgPalace::ShowPersonItemStats(CPerson* pPerson) {
  if (!pPerson) return;
  int aValues[10];
  int aBonus[10] = {};
  for (int nRow = 0; nRow < 10; ++nRow) aValues[nRow] = ItemAttributeValue(*pPerson, nRow);
  // The portrait sprite is made the first time a person is shown; later persons reuse it with
  // another image set.
  if (CDDImageSet* pSet = GetImageSet(LoadSmallPortrait(pPerson))) {
    CDDSprite* p = GetSprite(kItemsPortrait);
    if (!p) p = NewSprite2(pSet, kItemsPortrait, 623, 515, kItemsSlotLayer);
    else p->m_pImageSet = pSet;
    if (p) p->SetVisible(true);
  }
  // This reveals the bonus texts too, so it has to come before the loop at the end that hides the
  // zero ones. The id just before the description is left as it is.
  for (int32_t nID = kItemsFirstPanelText; nID <= kItemsDescription; ++nID)
    if (nID != kItemsDescription - 1) SetHidden(GetTextBlock(nID), false);
  if (CTextBlock* pName = GetTextBlock(kItemsName)) {
    pName->SetText(pPerson->GetDisplayName());
    // The fitting works on the text now in the block, so it must follow SetText.
    GAME_FitTextToWidth(pName, 70, -1, 1);
  }
  CSpecialItemList carried;
  pPerson->GetSpecialItems(carried);
  // The bonus depends on the effect bit and not on the item, and it adds up: two carried items
  // with the same bit count twice, and one item with several bits raises several rows.
  for (const CSpecialItem* pItem : carried.m_lstItems)
    for (int nRow = 0; nRow < 10; ++nRow)
      if (pItem && (pItem->m_dwEffects & kItemsAttributes[nRow].dwEffect))
        aBonus[nRow] += GetSpecialItemEffectBonus(kItemsAttributes[nRow].dwEffect);
  for (int nRow = 0; nRow < 10; ++nRow) {
    const int32_t nID = kItemsAttributes[nRow].nLabelID;
    if (CTextBlock* pValue = GetTextBlock(nID + 1)) pValue->SetText(palace_text::Format("%d", aValues[nRow]).c_str());
    if (CTextBlock* pBonus = GetTextBlock(nID + 2)) {
      pBonus->SetText(palace_text::Format("+ %d", aBonus[nRow]).c_str());
      // A row without a bonus hides its text, so "+ 0" is not seen. The flag is set both ways
      // because the previous person may have left it hidden or shown.
      SetHidden(pBonus, aBonus[nRow] == 0);
    }
  }
}

void CDDDlgPalace::ShowItemDescription(CSpecialItem* pItem) {
  CTextBlock* pText = GetTextBlock(kItemsDescription);
  if (!pText) return;
  // No item, an empty key and a key without a text block all end the same way, with the
  // description cleared.
  const CTextBlock* pSource = pItem && pItem->m_strDescriptionKey.GetLength() > 0
                                  ? DLG_GetTextBlockByTag(pItem->m_strDescriptionKey.GetString())
                                  : nullptr;
  if (!pSource) {
    pText->SetText(u"");
    return;
  }
  // The description block is shared by all items, so it takes over the source's font as well as
  // its text.
  pText->m_nFontID = pSource->m_nFontID;
  pText->SetText(pSource->GetText());
}

// The item's id is coded into the set id, which ItemOfImage later turns back into the item: item
// 12 gives 204731. The picture is loaded on first use. The id is returned even if loading failed,
// so callers check GetImageSet for null.
int32_t CDDDlgPalace::LoadItemMiniImage(CSpecialItem* pItem) {
  if (!pItem) return -1;
  const int32_t nSet = kItemsMiniSetBase + pItem->m_nID;
  if (!GetImageSet(nSet)) NewImageSet(GAME_GetSpecialItemPicture(*pItem, "Mini").c_str(), nSet, 1, 3, false);
  return nSet;
}

// Works as LoadItemMiniImage does, on the tiny base: item 12 gives 204229. The drag sprite carries
// this set, and a drop reads the item from it.
int32_t CDDDlgPalace::LoadItemTinyImage(CSpecialItem* pItem) {
  if (!pItem) return -1;
  const int32_t nSet = kItemsTinySetBase + pItem->m_nID;
  if (!GetImageSet(nSet)) NewImageSet(GAME_GetSpecialItemPicture(*pItem, "Tiny").c_str(), nSet, 1, 3, true);
  return nSet;
}

void CDDDlgPalace::CreateItemStrip() {
  if (!m_pPlayerNation) return;
  CSpecialItemList stored;
  // Items carried by persons are not in this list, so an item handed out drops off the strip at
  // the next rebuild.
  m_pPlayerNation->GetStoredSpecialItems(stored);
  int32_t x = m_rect.m_nLeft + m_rcItemStrip.m_nLeft;
  const int32_t y = m_rect.m_nTop + m_rcItemStrip.m_nTop;
  int32_t nPlaced = 0;
  for (CSpecialItem* pItem : stored.m_lstItems) {
    if (!pItem) continue;
    CDDSprite* pIcon = GetSprite(kItemsStripIconBase + pItem->m_nID);
    // An icon from an earlier build is reused, since its sprite id is fixed by the item's id. The
    // search keeps it from entering the strip twice when it is already listed.
    if (pIcon) {
      pIcon->SetVisible(false);
      SetItemOpaque(pIcon);
      if (std::find(m_lstItemStrip.begin(), m_lstItemStrip.end(), pIcon) == m_lstItemStrip.end())
        m_lstItemStrip.push_back(pIcon);
    } else {
      pIcon = NewSprite2(GetImageSet(LoadItemTinyImage(pItem)), kItemsStripIconBase + pItem->m_nID, 0, 0, kItemsIconLayer);
      if (!pIcon) continue;
      pIcon->SetPosition(x, y, false);
      pIcon->SetVisible(false);
      m_lstItemStrip.push_back(pIcon);
    }
    // These positions are provisional: x stops moving after the sixth icon, and both callers go on
    // to LayoutItemStrip, which spreads them all.
    if (nPlaced++ < kItemsStripIcons) x += pIcon->m_nWidth + 23;
  }
}

void CDDDlgPalace::RebuildItemStrip() {
  // The old icons are parked, not destroyed: hidden, moved away and put at layer -10.
  // CreateItemStrip picks up those still needed by their ids, and the others wait until their item
  // is stored again.
  for (CDDSprite* p : m_lstItemStrip) {
    if (!p) continue;
    p->SetVisible(false);
    p->SetPosition(0, 0, false);
    p->SetZOrder(-10);
  }
  m_lstItemStrip.clear();
  CreateItemStrip();
  // Reused icons still lie at the parking layer -10 and would stay there without this.
  for (CDDSprite* p : m_lstItemStrip) p->SetZOrder(kItemsIconLayer);
  LayoutItemStrip(0);
  // The icons the strip's window shows: the first six unless it was slid on.
  ClipItemStrip();
}

int32_t CDDDlgPalace::ItemStripStep() const {
  // The spacing follows the first icon's width and is applied to them all. An empty strip falls
  // back to 74.
  if (m_lstItemStrip.empty() || !m_lstItemStrip.front()) return 74;
  return m_lstItemStrip.front()->m_nWidth + 23;
}

void CDDDlgPalace::LayoutItemStrip(int32_t nPosition) {
  const int32_t nCount = static_cast<int32_t>(m_lstItemStrip.size());
  // The highest first index that still fills the window: 9 icons give 3, and six or fewer give 0,
  // so the strip cannot slide.
  const int32_t nMax = std::max(0, nCount - kItemsStripIcons);
  // A position inside the range does not move the strip; only one outside it sets the index. The
  // calls with 0 therefore mean "lay out again where it is".
  if (nPosition < 0 || nPosition > nMax) m_nItemStripFirstIndex = std::clamp(nPosition, 0, nMax);
  // The strip keeps showing from its current first icon: a rebuild after a slide does not
  // put the first icons back in view while the index says otherwise.
  m_nItemStripFirstIndex = std::clamp(m_nItemStripFirstIndex, 0, nMax);
  const int32_t nStep = ItemStripStep();
  // Icons before the first shown one start left of the window. With index 2 and a step of 74 the
  // row begins 148 pixels further left, which puts the third icon 15 pixels inside the edge.
  int32_t x = m_rect.m_nLeft + m_rcItemStrip.m_nLeft + 15 - m_nItemStripFirstIndex * nStep;
  const int32_t y = m_rect.m_nTop + m_rcItemStrip.m_nTop;
  for (CDDSprite* p : m_lstItemStrip) {
    if (!p) continue;
    p->SetPosition(x, y, false);
    x += nStep;
  }
}

void CDDDlgPalace::ClipItemStrip() {
  const CRect2i rcClip(m_rect.m_nLeft + m_rcItemStrip.m_nLeft, m_rect.m_nTop + m_rcItemStrip.m_nTop,
                       m_rect.m_nLeft + m_rcItemStrip.m_nRight, m_rect.m_nTop + m_rcItemStrip.m_nBottom);
  // Visibility follows the icon's current bounds, so this must run after the icons are positioned.
  // An icon that overlaps the window only partly is shown whole.
  for (CDDSprite* p : m_lstItemStrip)
    if (p) p->SetVisible(p->GetBounds().Intersects(rcClip));
}

// This moves nothing itself: it records the target, the distance in pixels and the direction, and
// raises the scrolling flag. At either end it sets the target to the current index and leaves the
// flag alone.
void CDDDlgPalace::ScrollItemStrip(int32_t nDelta) {
  const int32_t nCount = static_cast<int32_t>(m_lstItemStrip.size());
  const int32_t nMax = std::max(0, nCount - kItemsStripIcons);
  m_bItemStripScrollBack = nDelta < 0;
  if (m_nItemStripFirstIndex == 0 && nDelta < 0) {
    m_nItemStripTargetIndex = 0;
    return;
  }
  if (m_nItemStripFirstIndex >= nMax && nDelta >= 0) {
    m_nItemStripTargetIndex = m_nItemStripFirstIndex;
    return;
  }
  // Only the lower end needs a limit for the steps of one used here: the check above has already
  // returned when the index is at its maximum.
  m_nItemStripTargetIndex = std::max(0, m_nItemStripFirstIndex + nDelta);
  m_nItemStripScrollPixels = std::abs(nDelta) * ItemStripStep();
  m_bItemStripScrolling = true;
}

void CDDDlgPalace::ScrollItemList() {
  // Callers may push the first row past either end and rely on this clamp. With 20 items the
  // highest first row is 5; with 15 or fewer it is 0.
  const int32_t nMax = std::max(0, m_lstNationItems.GetCount() - kItemsListRows);
  m_nFirstItemRow = std::clamp(m_nFirstItemRow, 0, nMax);
  LayoutItemList();
}

void CDDDlgPalace::LayoutItemList() {
  // The list's rows show only where the page has its anchor.
  const CDDSprite* pAnchor = GetSprite(PALACE_ITEMS_LIST_ANCHOR);
  if (!pAnchor) return;
  CDDImageSet* pSet = ItemRowImageSet();
  const int32_t nRowHeight = pSet ? pSet->m_nCellHeight : 20;
  int32_t nIndex = 0;
  for (const CSpecialItem* pItem : m_lstNationItems.m_lstItems) {
    CDDSprite* pRow = pItem ? GetSprite(PALACE_ITEMS_ROW_BASE + pItem->m_nID) : nullptr;
    if (pRow) {
      // Rows scrolled off the top get a place above the list and are hidden by the next line. With
      // a height of 20 and first row 3, item 5 lies 37 + 2 * 20 = 77 below the anchor.
      pRow->SetPosition(pAnchor->m_nX + 15, pAnchor->m_nY + 37 + (nIndex - m_nFirstItemRow) * nRowHeight, false);
      pRow->SetVisible(nIndex >= m_nFirstItemRow && nIndex < m_nFirstItemRow + kItemsListRows);
    }
    // The index advances even for an item without a row sprite, which leaves a gap instead of
    // shifting the rows below it.
    ++nIndex;
  }
}

void CDDDlgPalace::SortItemList(int32_t nKey) {
  CCampaignData* pCampaign = Campaign();
  // An item whose owner is not a known person yields an empty name, so such items come first in
  // ascending order and last in descending order.
  auto holderName = [pCampaign](const CSpecialItem* pItem) {
    CPerson* pOwner = pCampaign && pItem ? pCampaign->m_personList.FindById(pItem->m_nOwnerID) : nullptr;
    const char16_t* psz = pOwner ? pOwner->GetDisplayName() : nullptr;
    return std::u16string(psz ? psz : u"");
  };
  if (nKey == 1) {
    const bool bDown = m_bItemHolderSortDescending;
    m_lstNationItems.m_lstItems.sort([&](const CSpecialItem* a, const CSpecialItem* b) {
      // Descending swaps the operands instead of negating the result; a negated "less than" would
      // call two equal names each smaller than the other, which breaks the sort's ordering rule.
      return bDown ? holderName(b) < holderName(a) : holderName(a) < holderName(b);
    });
    m_nItemSortKey = 1;
    return;
  }
  if (m_bItemNameSortDescending) m_lstNationItems.SortByNameDescending();
  else m_lstNationItems.SortByName();
  m_nItemSortKey = 0;
}

void CDDDlgPalace::OnItemListHeader(const CPoint2i& pt) {
  if (m_lstNationItems.GetCount() == 0) return;
  for (int32_t nID : {kItemsHeaderName, kItemsHeaderHolder}) {
    CDDSprite* pHeader = HitSprite(nID, pt);
    // Column 2 is the pressed look set on button down, so the list is sorted only if the press and
    // the release both fell on the same header. This must run before the release handler resets
    // the columns.
    if (!pHeader || pHeader->GetColumn() != 2) continue;
    bool& bDown = nID == kItemsHeaderName ? m_bItemNameSortDescending : m_bItemHolderSortDescending;
    // The direction flips before sorting, and each header keeps its own flag, so returning to the
    // other column continues from its last direction.
    bDown = !bDown;
    GAME_SetCursorStyle(2, true);
    SortItemList(nID == kItemsHeaderName ? 0 : 1);
    LayoutItemList();
    if (g_pRenderer) g_pRenderer->PopCursor();
    return;
  }
}

CSpecialItem* CDDDlgPalace::ItemOfImage(const CDDSprite* pSprite, int32_t nSetBase) const {
  if (!pSprite || !pSprite->m_pImageSet) return nullptr;
  // Reverses the id coding of the two loaders, so the base must match the picture's size. An empty
  // slot read with the mini base gives 204216 - 204719 = -503, outside the item id span.
  return m_lstNationItems.FindById(pSprite->m_pImageSet->m_nID - nSetBase);
}

void CDDDlgPalace::OnSpecialItemsLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool bAllowDeselect) {
  // Kept to detect a change of selection below; pressing the person already selected does not
  // redraw the items.
  const int32_t nBefore = m_nSelectedPersonID;
  if (IsUlvoOrIrda()) {
    if (PressItemInfoButton(pt)) return;
    const CDDSprite* pTop = GetSpriteAtPoint(pt, true, false, false);
    if (pTop && IsItemListSprite(pTop->m_nID)) {
      OnItemListLButtonDown(pt, pTop->m_nID);
      return;
    }
  }
  bool bHandled = false;
  OnSelectLButtonDown(dwKeyFlags, pt, &bHandled, bAllowDeselect);
  if (m_nSelectedPersonID != nBefore && m_nSelectedPersonID != -1)
    if (CCampaignData* pCampaign = Campaign()) {
      CPerson* pSelected = pCampaign->m_personList.FindById(m_nSelectedPersonID);
      if (ItemsPanelBuilt()) {
        ShowPersonItems(pSelected);
      } else {
        // Without the panel the selected person's items show as icons.
        ShowPersonItemIcons(pCampaign->m_personList.FindById(nBefore), false);
        ShowPersonItemIcons(pSelected, true);
      }
    }
  if (bHandled) return;
  // Only Brask drags items on this page; the others only select.
  const CDDSprite* pPressed = GetSpriteAtPoint(pt, true, false, false);
  const int32_t nPressed = pPressed ? pPressed->m_nID : -1;
  if (GAME_GetVariant() == EGameVariant::Brask) {
    const bool bStripIcon = nPressed - kItemsStripIconBase >= 0 && nPressed - kItemsStripIconBase <= kItemsItemIdSpan;
    const bool bSlot = nPressed - kItemsSlotBase >= 0 && nPressed - kItemsSlotBase < kItemsSlots;
    CSpecialItem* pItem = nullptr;
    CDDImageSet* pDragSet = nullptr;
    // Both kinds of drag need a selected person. A strip icon carries the item's id in its sprite
    // id, while a slot has to be read through its picture, so an empty slot yields no item and no
    // drag.
    if (m_nSelectedPersonID != -1 && bStripIcon) {
      pItem = m_lstNationItems.FindById(nPressed - kItemsStripIconBase);
      pDragSet = pPressed->m_pImageSet;
    } else if (m_nSelectedPersonID != -1 && bSlot) {
      pItem = ItemOfImage(pPressed, kItemsMiniSetBase);
      // A slot shows the mini picture, but the copy must carry the tiny one, because
      // DropSpecialItem identifies the dragged item with the tiny base.
      if (pItem) pDragSet = GetImageSet(LoadItemTinyImage(pItem));
    }
    if (pItem && pDragSet) {
      CDDSprite* pDrag = GetSprite(kItemsDragSprite);
      if (!pDrag) pDrag = NewSprite2(pDragSet, kItemsDragSprite, 0, 0, kItemsDragStartLayer);
      if (pDrag) {
        pDrag->m_pImageSet = pDragSet;
        pDrag->SetPosition(pt.m_nX - pDrag->m_nWidth, pt.m_nY - pDrag->m_nHeight, false);
        // The copy stays hidden until DragItem first moves it, so a plain click shows the
        // description without a picture flashing up.
        pDrag->SetVisible(false);
        m_pDraggedItemSprite = pDrag;
        m_nDragSourceID = nPressed;
        // Tells DragItem that the sprite's own layer has not been noted yet.
        m_nDraggedItemLayer = -1;
      }
      ShowItemDescription(pItem);
      // The source stays in place, faded, while its copy is dragged.
      if (CDDSprite* pSource = GetSprite(nPressed)) {
        pSource->SetTranslucent(true, false);
        pSource->SetAlpha(0.25f);
      }
    } else if (!bStripIcon && !bSlot) {
      // A press elsewhere clears the description. A press on an empty slot while a person is
      // selected leaves it as it was.
      ShowItemDescription(nullptr);
    } else if (m_nSelectedPersonID == -1) {
      ShowItemDescription(nullptr);
    }
  } else {
    OnItemListLButtonDown(pt, nPressed);
  }
  // The page's buttons show pressed until their release.
  for (int32_t nID : {PALACE_ITEMS_LIST_UP, PALACE_ITEMS_LIST_DOWN, kItemsHeaderName, kItemsHeaderHolder, kItemsStripLeft, kItemsStripRight})
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(2);
  if (CDDSprite* p = HitSprite(PALACE_SPRITE_PERSON_UP, pt)) p->SetColumn(2);
  if (CDDSprite* p = HitSprite(PALACE_SPRITE_PERSON_DOWN, pt)) p->SetColumn(2);
}

void CDDDlgPalace::DragItem(const CPoint2i& pt) {
  if (IsUlvoOrIrda() && !m_pDraggedItemSprite) StartItemListDrag(pt);
  CDDSprite* pDrag = m_pDraggedItemSprite;
  if (!pDrag) return;
  // The layer is noted on the first move only; a later move would record the drag layer 32766
  // itself.
  if (m_nDraggedItemLayer == -1) m_nDraggedItemLayer = pDrag->m_nZ;
  // The sprite hangs up and left of the pointer, with its lower right corner on it.
  pDrag->SetPosition(pt.m_nX - pDrag->m_nWidth, pt.m_nY - pDrag->m_nHeight, false);
  pDrag->SetZOrder(kItemsDragLayer);
  pDrag->SetVisible(true);
}

int32_t CDDDlgPalace::FindItemSlot(CPerson* pPerson, CSpecialItem* pItem) {
  if (!pPerson || !pItem) return -1;
  // The search starts at slot 0 for class 17, at slot 2 for class 15 and at slot 3 for everything
  // else.
  int32_t nLimit = 2;
  int32_t nFirst = 3;
  if (pItem->m_nClass == 15) {
    nLimit = 1;
    nFirst = 2;
  } else if (pItem->m_nClass == 17) {
    nFirst = 0;
  }
  CSpecialItemList carried;
  pPerson->GetSpecialItems(carried);
  int32_t nCount = 0;
  // Items are counted per group: classes 15 and 17 each on their own, all others together. When
  // ShowPersonItems fills the slots, the item being placed is itself among those counted.
  for (const CSpecialItem* p : carried.m_lstItems) {
    if (!p) continue;
    if (pItem->m_nClass == 15 || pItem->m_nClass == 17) nCount += p->m_nClass == pItem->m_nClass;
    else nCount += p->m_nClass != 15 && p->m_nClass != 17;
  }
  if (nCount > nLimit) return -1;
  for (int32_t nID = kItemsSlotBase + nFirst; nID < kItemsSlotBase + nFirst + kItemsSlots; ++nID) {
    const CDDSprite* pSlot = GetSprite(nID);
    // The range can run past the last slot, where there is no sprite; that ends the search.
    if (!pSlot) return -1;
    if (pSlot->m_pImageSet && pSlot->m_pImageSet->m_nID == kItemsEmptySlotSet) return nID;
  }
  // No empty slot in the range: no slot, rather than the id after the last one tried.
  return -1;
}

void CDDDlgPalace::ShowItemNotice(const char* pszKey) {
  SetChildDialog(new CDDDlgClickableImage(CPoint2i(213, 171), pszKey,
                                          FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                          CPoint2i(65, 27), false));
}

void CDDDlgPalace::DropSpecialItem(const CPoint2i& pt) {
  if (IsUlvoOrIrda()) {
    DropItemOnPerson(pt);
    return;
  }
  CDDSprite* pDrag = m_pDraggedItemSprite;
  CCampaignData* pCampaign = Campaign();
  CPerson* pPerson = pCampaign ? pCampaign->m_personList.FindById(m_nSelectedPersonID) : nullptr;
  const CRect2i rcSlots(m_rect.m_nLeft + m_rcItemSlots.m_nLeft, m_rect.m_nTop + m_rcItemSlots.m_nTop,
                        m_rect.m_nLeft + m_rcItemSlots.m_nRight, m_rect.m_nTop + m_rcItemSlots.m_nBottom);
  const CRect2i rcStrip(m_rect.m_nLeft + m_rcItemStrip.m_nLeft, m_rect.m_nTop + m_rcItemStrip.m_nTop,
                        m_rect.m_nLeft + m_rcItemStrip.m_nRight, m_rect.m_nTop + m_rcItemStrip.m_nBottom);
  const int32_t nSource = m_nDragSourceID;
  const bool bFromStrip = nSource - kItemsStripIconBase >= 0 && nSource - kItemsStripIconBase <= kItemsItemIdSpan;
  const bool bFromSlot = nSource - kItemsSlotBase >= 0 && nSource - kItemsSlotBase < kItemsSlots;
  // Each way out passes through this, so no drag stays active after the button is up. It does not
  // restore the faded source, which each branch has to handle itself.
  auto release = [&]() {
    if (pDrag) pDrag->SetVisible(false);
    m_pDraggedItemSprite = nullptr;
    m_nDragSourceID = -1;
  };
  if (!pDrag) return release();
  if (InItemArea(rcSlots, pt) && bFromStrip) {
    CSpecialItem* pNew = ItemOfImage(pDrag, kItemsTinySetBase);
    if (!pNew || !pPerson) return release();
    CDDSprite* pNewIcon = GetSprite(kItemsStripIconBase + pNew->m_nID);
    // First a swap is tried with an occupied slot under the pointer. An empty slot there gives no
    // old item and is skipped, so the item goes where FindItemSlot puts it, not necessarily where
    // it was dropped.
    for (int32_t k = 0; k < kItemsSlots; ++k) {
      CDDSprite* pSlot = GetSprite(kItemsSlotBase + k);
      if (!pSlot || !pSlot->IsVisible() || !pSlot->HitTest(pt, true, false, false)) continue;
      CSpecialItem* pOld = ItemOfImage(pSlot, kItemsMiniSetBase);
      if (!pOld) continue;
      // The icon was faded by the press and is restored before either outcome, since a refused
      // swap leaves it on the strip.
      SetItemOpaque(pNewIcon);
      if (pOld->m_nClass != pNew->m_nClass) {
        ShowItemNotice(kItemsCannotSwapKey);
        return release();
      }
      // The old item leaves first, so that the person no longer carries it when the new one is
      // handed over.
      pOld->ReleaseFromOwner();
      pNew->GiveToPerson(pPerson, false);
      if (CDDImageSet* pMini = GetImageSet(LoadItemMiniImage(pNew))) pSlot->m_pImageSet = pMini;
      RebuildItemStrip();
      return release();
    }
    // The slot is looked up before the item is given, because FindItemSlot counts what the person
    // already carries.
    const int32_t nSlot = FindItemSlot(pPerson, pNew);
    SetItemOpaque(pNewIcon);
    // Without a slot the item is not offered to the person at all, and with one GiveToPerson can
    // still refuse; both show the same notice and leave the strip as it is.
    if (nSlot == -1 || !pNew->GiveToPerson(pPerson, false)) {
      ShowItemNotice(kItemsMaxEquippedKey);
      return release();
    }
    if (CDDSprite* pSlot = GetSprite(nSlot)) {
      if (CDDImageSet* pMini = GetImageSet(LoadItemMiniImage(pNew))) pSlot->m_pImageSet = pMini;
      pSlot->SetVisible(true);
    }
    ShowPersonItemStats(pPerson);
    // The item is no longer stored, so the rebuild takes its icon off and closes the gap.
    RebuildItemStrip();
    return release();
  }
  if (InItemArea(rcStrip, pt) && bFromSlot) {
    if (CSpecialItem* pItem = ItemOfImage(pDrag, kItemsTinySetBase)) {
      pItem->ReleaseFromOwner();
      if (CDDSprite* pSlot = GetSprite(nSource)) {
        SetItemOpaque(pSlot);
        if (CDDImageSet* pEmpty = GetImageSet(kItemsEmptySlotSet)) pSlot->m_pImageSet = pEmpty;
      }
      RebuildItemStrip();
    }
    // Filling the slots afresh also closes gaps: if the class 17 item in slot 0 is taken back, the
    // one in slot 1 moves to slot 0.
    ShowPersonItems(pPerson);
    return release();
  }
  // Any other drop, such as strip to strip or slot to slot, changes no ownership; the source just
  // regains its full look and the drag sprite its earlier layer.
  SetItemOpaque(GetSprite(nSource));
  if (m_nDraggedItemLayer != -1) pDrag->SetZOrder(m_nDraggedItemLayer);
  release();
}

void CDDDlgPalace::OnSpecialItemsLButtonUp(const CPoint2i& pt) {
  OnPersonListLButtonUp(pt);
  // Must come before the loop below, which resets the pressed column that the header check depends
  // on.
  OnItemListHeader(pt);
  for (int32_t nID : {PALACE_ITEMS_LIST_UP, PALACE_ITEMS_LIST_DOWN, kItemsHeaderName, kItemsHeaderHolder})
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  if (m_pDraggedItemSprite) DropSpecialItem(pt);
  const bool bRight = HitSprite(kItemsStripRight, pt) != nullptr;
  const bool bLeft = HitSprite(kItemsStripLeft, pt) != nullptr;
  // A click during a running slide is ignored, so one slide's target is not replaced halfway.
  if ((bRight || bLeft) && !m_bItemStripScrolling) {
    ClipItemStrip();
    ScrollItemStrip(bRight ? 1 : -1);
  }
  for (int32_t nID : {kItemsStripLeft, kItemsStripRight})
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  if (HitSprite(PALACE_ITEMS_LIST_UP, pt) || HitSprite(PALACE_ITEMS_LIST_DOWN, pt)) {
    // One row per click; at the first row the index becomes -1 for a moment and ScrollItemList
    // brings it back to 0.
    m_nFirstItemRow += HitSprite(PALACE_ITEMS_LIST_UP, pt) ? -1 : 1;
    ScrollItemList();
  }
}
