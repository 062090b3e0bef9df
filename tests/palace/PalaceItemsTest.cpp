// The palace's special items page on the sample campaign: the strip of the nation's stored items
// and its slide, the selected person's slots and attributes, and the drags that give, swap and
// take back items, read back from the campaign's item list afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "PalaceFixture.h"

namespace {

constexpr int32_t kStripIcon = 9013267;
constexpr int32_t kSlot = 9013768;
constexpr int32_t kEmptySlotSet = 204216;
const CPoint2i kSlotAreaFree(960, 670);  // inside the slot area, on no slot
const CPoint2i kStripFree(950, 410);     // inside the strip's window, on no icon
const CPoint2i kNowhere(400, 200);

class PalaceItemsTest : public PalaceSampleTest {
 protected:
  // A new item of the class kept unowned in the player's capital.
  CSpecialItem* StoredItem(int32_t nClass, uint32_t dwEffects = 0) {
    auto* pItem = new CSpecialItem();
    pItem->m_nID = m_nNextItemID++;
    pItem->m_nClass = nClass;
    pItem->m_dwEffects = dwEffects;
    pItem->m_pCampaignData = &Campaign();
    pItem->m_strName = ("Item " + std::to_string(pItem->m_nID)).c_str();
    Campaign().m_specialItemList.AddUnique(pItem);
    pItem->PlaceInCastle(Campaign().m_castleList.FindCapitalOfNation(Player())->m_nID);
    return pItem;
  }
  // A person of the page's list carrying nothing whose row takes a click.
  CPerson* Bearer(CDDDlgPalace& p) {
    for (CPerson* q : p.m_lstPersons.m_lstPersons)
      if (q && !q->IsRuler() && q->CountSpecialItems() == 0 && !p.IsPersonRowDimmed(q, PALACE_TAB_ITEMS))
        return q;
    return nullptr;
  }
  static void Select(CDDDlgPalace& p, CPerson* pPerson) {
    ScrollToPerson(p, pPerson);
    Click(p, CDDDlgPalace::PersonRowID(pPerson->m_nID, p.m_nColumnSet));
    ASSERT_EQ(p.m_nSelectedPersonID, pPerson->m_nID);
  }
  static void Drag(CDDDlgPalace& p, int32_t nFromID, const CPoint2i& to) {
    const CDDSprite* pFrom = p.GetSprite(nFromID);
    ASSERT_NE(pFrom, nullptr) << nFromID;
    ASSERT_TRUE(pFrom->IsVisible()) << nFromID;
    p.OnLButtonDown(0, Centre(pFrom));
    p.OnMouseMove(to);
    p.OnLButtonUp(to);
  }
  // The slot (0 .. 4) that shows the item's small picture; -1 when none does.
  static int32_t SlotOf(const CDDDlgPalace& p, const CSpecialItem* pItem) {
    for (int32_t k = 0; k < 5; ++k) {
      const CDDSprite* s = p.GetSprite(kSlot + k);
      if (s && s->IsVisible() && s->m_pImageSet && s->m_pImageSet->m_nID == 204719 + pItem->m_nID) return k;
    }
    return -1;
  }
  static bool InStrip(const CDDDlgPalace& p, const CSpecialItem* pItem) {
    for (const CDDSprite* s : p.m_lstItemStrip)
      if (s && s->m_nID == kStripIcon + pItem->m_nID) return true;
    return false;
  }
  // The notice of the key is open; it is closed.
  void ExpectNotice(CDDDlgPalace& p, const char* pszKey) {
    auto* pNotice = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
    ASSERT_NE(pNotice, nullptr) << pszKey;
    const CTextBlock* pWanted = g_pLocalTextManager->GetTextBlockByTag(pszKey);
    ASSERT_NE(pWanted, nullptr);
    bool bFound = false;
    for (const auto& [nID, pBlock] : pNotice->m_mapTextBlocks.m_mapBlocks)
      bFound = bFound || (pBlock && std::u16string(pBlock->GetText()) == pWanted->GetText());
    EXPECT_TRUE(bFound) << pszKey;
    Close(p);
  }

  int32_t m_nNextItemID = 100;
};

TEST_F(PalaceItemsTest, TheStripShowsSixStoredItemsAndSlidesOneIconAClick) {
  CSpecialItemList before;
  Player()->GetStoredSpecialItems(before);
  while (before.GetCount() + static_cast<int>(m_nNextItemID - 100) < 8) StoredItem(1);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_ITEMS);
  ASSERT_EQ(p.m_lstItemStrip.size(), 8u);
  int nShown = 0;
  for (const CDDSprite* s : p.m_lstItemStrip) nShown += s->IsVisible();
  EXPECT_EQ(nShown, 6);
  EXPECT_FALSE(p.m_lstItemStrip[6]->IsVisible());

  const int32_t nStep = p.m_lstItemStrip[0]->m_nWidth + 23;
  const int32_t x0 = p.m_lstItemStrip[0]->m_nX;
  EXPECT_EQ(p.m_lstItemStrip[1]->m_nX - x0, nStep);
  Click(p, 9816870);
  EXPECT_TRUE(p.m_bItemStripScrolling);
  EXPECT_EQ(p.m_nItemStripTargetIndex, 1);
  p.SpecificAction();
  Click(p, 9816870);  // while it slides: ignored
  EXPECT_EQ(p.m_nItemStripTargetIndex, 1);
  for (int i = 0; i < 4; ++i) p.SpecificAction();
  EXPECT_FALSE(p.m_bItemStripScrolling);
  EXPECT_EQ(p.m_nItemStripFirstIndex, 1);
  EXPECT_EQ(p.m_lstItemStrip[0]->m_nX, x0 - nStep);
  EXPECT_TRUE(p.m_lstItemStrip[6]->IsVisible());

  // At the last first icon a further click starts nothing; back at the first one neither.
  Click(p, 9816870);
  for (int i = 0; i < 5; ++i) p.SpecificAction();
  EXPECT_EQ(p.m_nItemStripFirstIndex, 2);
  Click(p, 9816870);
  EXPECT_FALSE(p.m_bItemStripScrolling);
  EXPECT_EQ(p.m_nItemStripTargetIndex, 2);
  p.m_nItemStripFirstIndex = 0;
  p.ScrollItemStrip(-1);
  EXPECT_FALSE(p.m_bItemStripScrolling);
}

TEST_F(PalaceItemsTest, SelectingAPersonShowsHisSlotsAndWhatHisItemsAdd) {
  CDDDlgPalace& first = Palace(EGameVariant::Brask, PALACE_TAB_ITEMS);
  CPerson* pPerson = Bearer(first);
  ASSERT_NE(pPerson, nullptr);
  const int32_t nPersonID = pPerson->m_nID;
  for (int k = 0; k < 2; ++k) StoredItem(3, SPECIAL_ITEM_COMBAT_SKILL)->GiveToPerson(pPerson, false);
  CSpecialItem* pCrown = StoredItem(15, SPECIAL_ITEM_LEADERSHIP);
  pCrown->GiveToPerson(pPerson, false);

  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_ITEMS);
  pPerson = Person(nPersonID);
  EXPECT_FALSE(Visible(p, kSlot));
  Select(p, pPerson);
  // Two items of another class in slots 3 and 4, the class-15 item in slot 2.
  EXPECT_EQ(SlotOf(p, pCrown), 2);
  EXPECT_TRUE(Visible(p, kSlot + 3));
  EXPECT_TRUE(Visible(p, kSlot + 4));
  // The empty slots show too, on the empty slot's picture.
  for (int32_t k : {0, 1}) {
    EXPECT_TRUE(Visible(p, kSlot + k)) << k;
    EXPECT_EQ(p.GetSprite(kSlot + k)->m_pImageSet, p.GetImageSet(204216)) << k;
  }
  EXPECT_TRUE(Visible(p, 9014275));  // his portrait
  auto text = [&](int32_t nID) { return std::u16string(p.GetTextBlock(nID)->GetText()); };
  auto hidden = [&](int32_t nID) { return (p.GetTextBlock(nID)->m_dwFlags & RF_HIDDEN) != 0; };
  EXPECT_EQ(text(3492342), palace_text::Format("%d", pPerson->GetCombatSkill(false)));
  EXPECT_EQ(text(3492343), u"+ 20");
  EXPECT_FALSE(hidden(3492343));
  EXPECT_EQ(text(3492349), u"+ 10");  // leadership
  EXPECT_TRUE(hidden(3492346));       // intelligence: no bonus, no text
  EXPECT_FALSE(hidden(3492340));      // his name
}

TEST_F(PalaceItemsTest, DragsGiveSwapAndTakeBackItemsWithinTheClassLimits) {
  CSpecialItem* pRingA = StoredItem(17, SPECIAL_ITEM_INTELLIGENCE);
  CSpecialItem* pRingB = StoredItem(17);
  CSpecialItem* pRingC = StoredItem(17);
  CSpecialItem* pCrownA = StoredItem(15);
  CSpecialItem* pCrownB = StoredItem(15);
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_ITEMS);
  CPerson* pPerson = Bearer(p);
  ASSERT_NE(pPerson, nullptr);
  Select(p, pPerson);

  // What the player sees: the first slot is drawn only once it holds an item.
  const CDDSprite* pFirstSlot = p.GetSprite(kSlot);
  const CRect2i rcSlot(pFirstSlot->m_nX, pFirstSlot->m_nY, pFirstSlot->m_nX + pFirstSlot->m_nWidth,
                       pFirstSlot->m_nY + pFirstSlot->m_nHeight);
  m_pRenderer->Compose(p);
  const std::vector<uint32_t> empty = m_pRenderer->Pixels(rcSlot);

  // Two class-17 items take slots 0 and 1; a third is refused.
  Drag(p, kStripIcon + pRingA->m_nID, kSlotAreaFree);
  EXPECT_EQ(pRingA->m_nOwnerID, pPerson->m_nID);
  EXPECT_EQ(SlotOf(p, pRingA), 0);
  EXPECT_FALSE(InStrip(p, pRingA));
  EXPECT_FALSE(std::u16string(p.GetTextBlock(3492345)->GetText()).empty());
  EXPECT_EQ(std::u16string(p.GetTextBlock(3492346)->GetText()), u"+ 10");
  m_pRenderer->Compose(p);
  EXPECT_NE(m_pRenderer->Pixels(rcSlot), empty);
  Drag(p, kStripIcon + pRingB->m_nID, kSlotAreaFree);
  EXPECT_EQ(SlotOf(p, pRingB), 1);
  Drag(p, kStripIcon + pRingC->m_nID, kSlotAreaFree);
  EXPECT_EQ(pRingC->m_nOwnerID, -1);
  ExpectNotice(p, "LOCALTEXT_Brask_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED");
  EXPECT_EQ(p.GetSprite(kStripIcon + pRingC->m_nID)->GetAlpha(), 1.0f);

  // A class-15 item on his class-15 slot swaps the two; on a slot of another class it is refused.
  Drag(p, kStripIcon + pCrownA->m_nID, kSlotAreaFree);
  ASSERT_EQ(SlotOf(p, pCrownA), 2);
  Drag(p, kStripIcon + pCrownB->m_nID, Centre(p.GetSprite(kSlot + 2)));
  EXPECT_EQ(pCrownB->m_nOwnerID, pPerson->m_nID);
  EXPECT_EQ(pCrownA->m_nOwnerID, -1);
  EXPECT_TRUE(InStrip(p, pCrownA));
  EXPECT_EQ(SlotOf(p, pCrownB), 2);
  Drag(p, kStripIcon + pCrownA->m_nID, Centre(p.GetSprite(kSlot + 0)));
  ExpectNotice(p, "LOCALTEXT_Brask_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES");
  EXPECT_EQ(pCrownA->m_nOwnerID, -1);
  EXPECT_EQ(pRingA->m_nOwnerID, pPerson->m_nID);

  // Released outside both areas: nothing changes and the icon is opaque again.
  const size_t nStrip = p.m_lstItemStrip.size();
  Drag(p, kStripIcon + pCrownA->m_nID, kNowhere);
  EXPECT_EQ(pCrownA->m_nOwnerID, -1);
  EXPECT_EQ(p.GetSprite(kStripIcon + pCrownA->m_nID)->GetAlpha(), 1.0f);
  EXPECT_EQ(p.m_pDraggedItemSprite, nullptr);

  // From a slot back onto the strip: stored again, the strip one icon longer, the slot empty.
  Drag(p, kSlot + 0, kStripFree);
  EXPECT_EQ(pRingA->m_nOwnerID, -1);
  EXPECT_TRUE(InStrip(p, pRingA));
  EXPECT_EQ(p.m_lstItemStrip.size(), nStrip + 1);
  EXPECT_EQ(SlotOf(p, pRingA), -1);
  EXPECT_TRUE(p.GetTextBlock(3492346)->m_dwFlags & RF_HIDDEN);
}

TEST_F(PalaceItemsTest, AFullRangeOfSlotsGivesNoSlot) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_ITEMS);
  CPerson* pPerson = Bearer(p);
  ASSERT_NE(pPerson, nullptr);
  for (int32_t nClass : {17, 17, 15, 3, 3}) StoredItem(nClass)->GiveToPerson(pPerson, false);
  ASSERT_EQ(pPerson->CountSpecialItems(), 5);
  p.ShowPersonItems(pPerson);
  for (int k = 0; k < 5; ++k) EXPECT_NE(p.GetSprite(kSlot + k)->m_pImageSet->m_nID, kEmptySlotSet) << k;
  // A new class-17 item: its count is at the limit, not over it, but every slot tried is full.
  EXPECT_EQ(p.FindItemSlot(pPerson, StoredItem(17)), -1);
  EXPECT_EQ(p.FindItemSlot(pPerson, StoredItem(3)), -1);
  EXPECT_EQ(p.FindItemSlot(nullptr, StoredItem(3)), -1);
}

TEST_F(PalaceItemsTest, OnlyBraskDragsItems) {
  for (EGameVariant v : {EGameVariant::Ozul, EGameVariant::Pemra}) {
    CSpecialItem* pItem = StoredItem(17);
    CDDDlgPalace& p = Palace(v, PALACE_TAB_ITEMS);
    CPerson* pPerson = Bearer(p);
    ASSERT_NE(pPerson, nullptr);
    if (v == EGameVariant::Pemra) {
      // Pemra builds no items panel: the page shows the person list only.
      EXPECT_EQ(p.GetSprite(kStripIcon + pItem->m_nID), nullptr);
      EXPECT_EQ(p.GetSprite(kSlot), nullptr);
      continue;
    }
    Select(p, pPerson);
    const CDDSprite* pIcon = p.GetSprite(kStripIcon + pItem->m_nID);
    ASSERT_NE(pIcon, nullptr);
    p.OnLButtonDown(0, Centre(pIcon));
    EXPECT_EQ(p.m_pDraggedItemSprite, nullptr);
    p.OnLButtonUp(kSlotAreaFree);
    EXPECT_EQ(pItem->m_nOwnerID, -1);
  }
}

// Ulvo and Irda: the item list, and the drag of a listed item onto a person's row.
class PalaceItemListTest : public PalaceItemsTest {
 protected:
  static constexpr int32_t kRow = 9013774;
  static constexpr int32_t kDrag = 9015780;
  static constexpr int32_t kOwnerPortrait = 1069589;
  static constexpr int32_t kIcon = 9014777;
  static constexpr int32_t kPicture = 9016281;
  // The item's row dragged by more than 4 pixels and released on the person's row.
  static void DragOnto(CDDDlgPalace& p, const CSpecialItem* pItem, const CPerson* pPerson) {
    ScrollToPerson(p, pPerson);
    const CDDSprite* pRow = p.GetSprite(kRow + pItem->m_nID);
    ASSERT_NE(pRow, nullptr);
    ASSERT_TRUE(pRow->IsVisible());
    const CDDSprite* pTarget = p.GetSprite(CDDDlgPalace::PersonRowID(pPerson->m_nID, p.m_nColumnSet));
    ASSERT_NE(pTarget, nullptr);
    ASSERT_TRUE(pTarget->IsVisible());
    p.OnLButtonDown(0, Centre(pRow));
    p.OnMouseMove(Centre(pTarget));
    p.OnLButtonUp(Centre(pTarget));
  }
};

TEST_F(PalaceItemListTest, AListedItemDroppedOnAPersonIsGivenOnYes) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo}) {
    SCOPED_TRACE(static_cast<int>(v));
    CSpecialItem* pItem = StoredItem(17);
    CDDDlgPalace& p = Palace(v, PALACE_TAB_ITEMS);
    CPerson* pPerson = Bearer(p);
    ASSERT_NE(pPerson, nullptr);
    ASSERT_NE(p.GetSprite(kDrag + pItem->m_nID), nullptr);
    // A move of 4 pixels takes nothing up.
    const CPoint2i ptRow = Centre(p.GetSprite(kRow + pItem->m_nID));
    p.OnLButtonDown(0, ptRow);
    p.OnMouseMove(CPoint2i(ptRow.m_nX + 4, ptRow.m_nY));
    EXPECT_EQ(p.m_pDraggedItemSprite, nullptr);
    p.OnLButtonUp(CPoint2i(ptRow.m_nX + 4, ptRow.m_nY));

    DragOnto(p, pItem, pPerson);
    auto* pAsk = dynamic_cast<CDDDlgConfirm*>(p.GetChildDialog());
    ASSERT_NE(pAsk, nullptr);
    EXPECT_EQ(pAsk->m_nID, 5634);
    EXPECT_EQ(p.m_anOwnerData[0], pPerson->m_nID);
    EXPECT_EQ(p.m_anOwnerData[1], kDrag + pItem->m_nID);
    EXPECT_EQ(p.m_pDraggedItemSprite, nullptr);
    EXPECT_FALSE(Visible(p, kDrag + pItem->m_nID));
    EXPECT_EQ(p.m_nSelectedSpecialItemID, pItem->m_nID);
    EXPECT_TRUE(Visible(p, kPicture + pItem->m_nID));
    pAsk->m_bYes = true;
    Close(p);
    EXPECT_EQ(pItem->m_nOwnerID, pPerson->m_nID);
    // His thanks; the row faded under his portrait; the item among his icons; he is selected.
    auto* pThanks = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
    ASSERT_NE(pThanks, nullptr);
    EXPECT_EQ(pThanks->m_pPerson, pPerson);
    EXPECT_FLOAT_EQ(p.GetSprite(kRow + pItem->m_nID)->GetAlpha(), 0.5f);
    EXPECT_TRUE(Visible(p, kOwnerPortrait + pItem->m_nID));
    EXPECT_TRUE(Visible(p, kIcon + pItem->m_nID));
    EXPECT_TRUE(p.m_lstSelectedPersonIDs.Contains(pPerson->m_nID));
    Close(p);
    // A faded row is not taken up again.
    DragOnto(p, pItem, pPerson);
    EXPECT_EQ(p.GetChildDialog(), nullptr);
  }
}

TEST_F(PalaceItemListTest, TheChosenItemsPictureOpensItsInformation) {
  CSpecialItem* pItem = StoredItem(17);
  pItem->m_strDescriptionKey = "LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT";  // any key with a text
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_ITEMS);
  EXPECT_EQ(p.m_pItemInfoButton, nullptr);
  // Pressing a row does not choose the item; dragging it away does, and shows its picture.
  const CPoint2i ptRow = Centre(p.GetSprite(kRow + pItem->m_nID));
  p.OnLButtonDown(0, ptRow);
  p.OnMouseMove(CPoint2i(ptRow.m_nX + 10, ptRow.m_nY));
  p.OnLButtonUp(CPoint2i(ptRow.m_nX + 10, ptRow.m_nY));
  ASSERT_TRUE(Visible(p, kPicture + pItem->m_nID));
  Click(p, kPicture + pItem->m_nID);
  auto* pInfo = dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog());
  ASSERT_NE(pInfo, nullptr);
  const CTextBlock* pWanted = g_pLocalTextManager->GetTextBlockByTag(pItem->m_strDescriptionKey.GetString());
  ASSERT_NE(pInfo->GetTextBlock(0), nullptr);
  EXPECT_EQ(std::u16string(pInfo->GetTextBlock(0)->GetText()), pWanted->GetText());
  Close(p);
  // A press on the picture released elsewhere opens nothing.
  p.OnLButtonDown(0, Centre(p.GetSprite(kPicture + pItem->m_nID)));
  p.OnLButtonUp(CPoint2i(5, 5));
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

TEST_F(PalaceItemListTest, NoGivesNothingAndRefusedPersonsGetANotice) {
  CSpecialItem* pItem = StoredItem(17);
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_ITEMS);
  CPerson* pPerson = Bearer(p);
  ASSERT_NE(pPerson, nullptr);
  DragOnto(p, pItem, pPerson);
  ASSERT_NE(dynamic_cast<CDDDlgConfirm*>(p.GetChildDialog()), nullptr);
  Close(p);  // no
  EXPECT_EQ(pItem->m_nOwnerID, -1);
  EXPECT_EQ(p.GetChildDialog(), nullptr);

  // A person with five items: notice 5635; a faded row: notice 5639. Neither asks.
  for (int32_t nClass : {17, 17, 15, 3, 3}) StoredItem(nClass)->GiveToPerson(pPerson, false);
  ASSERT_EQ(pPerson->CountSpecialItems(), 5);
  DragOnto(p, pItem, pPerson);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 5635));
  EXPECT_EQ(p.GetChildDialog()->m_nID, -1);
  Close(p);
  CPerson* pOther = nullptr;
  for (CPerson* q : p.m_lstPersons.m_lstPersons)
    if (q && q != pPerson && !p.IsPersonRowDimmed(q, PALACE_TAB_ITEMS)) pOther = q;
  ASSERT_NE(pOther, nullptr);
  ScrollToPerson(p, pOther);
  CDDSprite* pRow = p.GetSprite(CDDDlgPalace::PersonRowID(pOther->m_nID, p.m_nColumnSet));
  pRow->SetTranslucent(true, false);
  pRow->SetAlpha(0.5f);
  const CPoint2i ptItem = Centre(p.GetSprite(kRow + pItem->m_nID));
  p.OnLButtonDown(0, ptItem);
  p.OnMouseMove(Centre(pRow));
  p.OnLButtonUp(Centre(pRow));
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 5639));
  Close(p);
  EXPECT_EQ(pItem->m_nOwnerID, -1);
  // The page's list hides with the page.
  Click(p, PALACE_TAB_MAIN);
  EXPECT_FALSE(Visible(p, kRow + pItem->m_nID));
}

}  // namespace

namespace {

TEST_F(PalaceItemListTest, TheItemListsHeadersSortByNameAndByHolder) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo}) {
    SCOPED_TRACE(static_cast<int>(v));
    for (int k = 0; k < 3; ++k) StoredItem(17);
    CSpecialItem* pCarried = StoredItem(17);
    CDDDlgPalace& p = Palace(v, PALACE_TAB_ITEMS);
    CPerson* pHolder = Bearer(p);
    ASSERT_NE(pHolder, nullptr);
    ASSERT_TRUE(pCarried->GiveToPerson(pHolder, false));
    auto names = [&]() {
      std::vector<std::string> out;
      for (const CSpecialItem* pItem : p.m_lstNationItems.m_lstItems) out.push_back(pItem->GetName().GetString());
      return out;
    };
    // Each row stands where its place in the list puts it.
    auto rowsFollow = [&]() {
      int32_t y = -1;
      for (const CSpecialItem* pItem : p.m_lstNationItems.m_lstItems) {
        const CDDSprite* pRow = p.GetSprite(kRow + pItem->m_nID);
        if (!pRow || pRow->m_nY <= y) return false;
        y = pRow->m_nY;
      }
      return true;
    };
    ASSERT_GE(p.m_lstNationItems.GetCount(), 4);
    Click(p, 9013265);
    std::vector<std::string> shown = names();
    const bool bAscending = std::is_sorted(shown.begin(), shown.end());
    EXPECT_TRUE(bAscending || std::is_sorted(shown.rbegin(), shown.rend()));
    EXPECT_NE(shown.front(), shown.back());
    EXPECT_TRUE(rowsFollow());
    Click(p, 9013265);
    shown = names();
    EXPECT_TRUE(bAscending ? std::is_sorted(shown.rbegin(), shown.rend()) : std::is_sorted(shown.begin(), shown.end()));
    EXPECT_TRUE(rowsFollow());
    // By holder's name (no holder: no name), and the other way round.
    auto holders = [&]() {
      std::vector<std::u16string> out;
      for (const CSpecialItem* pItem : p.m_lstNationItems.m_lstItems) {
        CPerson* pOwner = Person(pItem->m_nOwnerID);
        out.push_back(pOwner ? pOwner->GetDisplayName() : u"");
      }
      return out;
    };
    Click(p, 9013266);
    std::vector<std::u16string> byHolder = holders();
    const bool bHoldersUp = std::is_sorted(byHolder.begin(), byHolder.end());
    EXPECT_TRUE(bHoldersUp || std::is_sorted(byHolder.rbegin(), byHolder.rend()));
    EXPECT_NE(byHolder.front(), byHolder.back());
    EXPECT_TRUE(rowsFollow());
    Click(p, 9013266);
    byHolder = holders();
    EXPECT_TRUE(bHoldersUp ? std::is_sorted(byHolder.rbegin(), byHolder.rend())
                           : std::is_sorted(byHolder.begin(), byHolder.end()));
    m_pPalace.reset();
  }
}

}  // namespace
