/*
 * Builds, shows and answers the two pop-up lists from which the player picks an army formation or
 * a division formation. InitFormationLists comes first: it gathers the formation ids, then has
 * InitFormationList create a hidden frame, page buttons and item buttons, with a miniature painted
 * into each item's image. A formation's place in the id list fixes its button's sprite number, and
 * a slot list arranges those numbers sixteen to a page. Showing and picking both walk that slot
 * list, so the two always speak of the same buttons. ReleaseFormationList turns a sprite number
 * back into a formation id and, depending on the game variant, sends the order at once or leaves
 * the menu waiting for a target.
 */
#include <cmath>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/BattFormation.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/math/MathLib.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ScreenModes.h"

namespace {
constexpr const char* kFrameFile = "images\\bttl\\interface\\bttl_icon_IfcFormOrderBorder.bmp";
constexpr const char* kItemFile = "images\\bttl\\interface\\bttl_btn_IfcFormOrderSq.bmp";
constexpr const char* kPrevFile = "images\\bttl\\interface\\bttl_btn_IfcFormOrderPrevPage.bmp";
constexpr const char* kNextFile = "images\\bttl\\interface\\bttl_btn_IfcFormOrderNextPage.bmp";
// The army formation's own army order type.
constexpr int32_t kArmyFormationOrder = 10;
// The colour of the units in a preview (outside Irda).
constexpr uint32_t kPreviewColour = 0xFFC0B398;

// Both lists' sprite and image-set numbers.
struct CListIds {
  // The names ending in Set are image-set numbers, the others sprite ids. An item's image set is
  // its sprite id plus nItemSetOffset. In the slot lists nPrev stands for both page buttons, so
  // nNext never appears there and has to be handled next to it.
  int32_t nFrame, nFrameSet, nFirstItem, nItemSetOffset, nTemplateSet, nPrev, nPrevSet, nNext, nNextSet;
};
// Item 20341 uses image set 20341 - 19920 = 421, and the next-page button uses sprite 20542 and
// set 622. That leaves 201 numbers for items in both ranges, and the division list has the same
// spacing. Raising the item limit above 201 would run into the page buttons.
constexpr CListIds kArmyList = {20340, 420, 20341, -19920, 419, 20543, 623, 20542, 622};
constexpr CListIds kDivList = {20544, 625, 20545, -19919, 624, 20747, 828, 20746, 827};

// One unit of a preview: a pixel at the offset from a cell centre, painted (or darkened in Irda
// by the factor); points outside the image are left out.
void DrawPreviewPixel(CMyImage& image, int x, int y, double dDarken) {
  if (x < 0 || y < 0 || x >= image.m_nWidth || y >= image.m_nHeight) return;
  if (!GAME_IsIrda()) {
    (void)image.SetPixelColor32(x, y, kPreviewColour);
    return;
  }
  // Red, green and blue are scaled one by one and the top byte is kept: 0xFF804020 with a factor
  // of 0.5 becomes 0xFF402010. The pixel is read back from the image, so several units on one spot
  // darken it further; three hits at 0.8 leave about half of the brightness.
  const uint32_t c = image.GetPixelColor(x, y);
  const auto ch = [&](int shift) { return static_cast<uint32_t>(((c >> shift) & 0xFF) * dDarken) << shift; };
  (void)image.SetPixelColor32(x, y, (c & 0xFF000000u) | ch(16) | ch(8) | ch(0));
}

// A command button fixed on the screen above the field.
CDDCmdBtn* NewFixedButton(C3DScrollScene& scene, CDDImageSet* pSet, int32_t nID, int x, int y, int32_t z) {
  // A missing image set gives a null button, so callers test the result before they use it.
  // RF_FIXED also matters to the press handler, which treats a sprite with this flag as covering
  // the field.
  CDDCmdBtn* pButton = pSet ? scene.NewCmb1(pSet, nID, x, y, z) : nullptr;
  if (pButton) pButton->m_dwFlags |= RF_FIXED;
  return pButton;
}

}  // namespace

// The override wins whenever it is set. The id lists and the previews must both come through here,
// because an id taken from one set need not name the same formation in the other.
CFormationSet& CDDModeBattle3D::GetLocalFormationSet() {
  return m_pLocalFormationSetOverride ? *m_pLocalFormationSetOverride : m_Setup.m_LocalHumanPlayerFormationSet;
}

// Up to 16 formations fit on one page without page buttons. Beyond that a page holds 15 items and
// one slot for the buttons: 17 formations need 17 + ceil(17 / 15) = 19 slots, and 30 need 32.
int CDDModeBattle3D::GetFormationListSlotCount(int nFormations) {
  if (nFormations <= 16) return nFormations;
  return nFormations + static_cast<int>(std::ceil(static_cast<float>(nFormations) / 15.0f));
}

// Fills the slot list with item sprite ids in formation order and with nMarker where the page
// buttons go. With 17 formations, slots 0 to 14 hold items 0 to 14, slot 15 the marker, slots 16
// and 17 items 15 and 16, and slot 18 the marker again. A slot that gets neither stays 0, which
// the readers of the list skip.
void CDDModeBattle3D::BuildFormationListSlots(int nFormations, int32_t nFirstItem, int32_t nMarker,
                                              std::vector<int32_t>& slots) {
  slots.assign(static_cast<size_t>(GetFormationListSlotCount(nFormations)), 0);
  if (nFormations <= 16) {
    for (int k = 0; k < nFormations; ++k) slots[static_cast<size_t>(k)] = nFirstItem + k;
    return;
  }
  // Fifteen items a page, the page buttons in the 16th slot and in the list's last slot.
  int k = 0;
  // With 30 formations the last slot is number 31, which meets both marker conditions and still
  // takes up one slot, so the count from GetFormationListSlotCount comes out even.
  for (size_t s = 0; s < slots.size(); ++s) {
    if (s % 16 == 15 || s + 1 == slots.size())
      slots[s] = nMarker;
    else if (k < nFormations)
      slots[s] = nFirstItem + k++;
  }
}

// Has to run before a list is shown, since the slot lists and the sprites are made from here.
// During playback it returns before it touches anything.
void CDDModeBattle3D::InitFormationLists(CPoint2i ptOrigin) {
  if (IsReplayPlayback()) return;
  CFormationSet& set = GetLocalFormationSet();
  CArmyFormationList armyForms;
  set.m_ArmyFormations.CopyUsableTo(armyForms);
  m_aArmyFormIDsIndexedBySqNums.clear();
  // Only the ids are kept, because the local list is gone when the method ends. The position of an
  // id is its item number; reordering this vector later would make the buttons order the wrong
  // formation.
  for (CFormation* f : armyForms.m_lstFormations)
    if (m_aArmyFormIDsIndexedBySqNums.size() < BATTLE_FORMATION_LIST_MAX_ITEMS)
      m_aArmyFormIDsIndexedBySqNums.push_back(f->GetFormationID());
  CDivFormationList divForms;
  set.m_DivFormations.CopyAvailableTo(0, divForms, true);
  m_aDivFormIDsIndexedBySqNums.clear();
  for (CFormation* f : divForms.m_lstFormations)
    if (m_aDivFormIDsIndexedBySqNums.size() < BATTLE_FORMATION_LIST_MAX_ITEMS)
      m_aDivFormIDsIndexedBySqNums.push_back(f->GetFormationID());
  InitFormationList(ptOrigin, true);
  InitFormationList(ptOrigin, false);
}

// Creates one list's sprites, all of them hidden; ShowFormationListPage reveals them later. If the
// frame cannot be made, the method stops before it rebuilds the slot list.
void CDDModeBattle3D::InitFormationList(CPoint2i ptOrigin, bool bArmy) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const CListIds& ids = bArmy ? kArmyList : kDivList;
  const std::vector<int32_t>& forms = bArmy ? m_aArmyFormIDsIndexedBySqNums : m_aDivFormIDsIndexedBySqNums;
  std::vector<int32_t>& slots = bArmy ? m_aArmyFormListItemIDs : m_aDivFormListItemIDs;
  const bool bIrda = GAME_IsIrda();
  // 1. The frame: above the order panel on the right in Irda, left of it elsewhere.
  (void)pScene->NewImageSet(FILE_AddVariantFolder(kFrameFile).c_str(), ids.nFrameSet, 1, 1, nullptr, false);
  CDDSprite* pFrame = pScene->NewFixedSprite1(ids.nFrameSet, ids.nFrame, -1, -1, 10);
  if (!pFrame) return;
  const CSize2i screen = CDDModeBattle3D::GetLayoutSize();
  if (bIrda)
    pFrame->SetPosition(screen.m_nCX - pFrame->m_nWidth, ptOrigin.m_nY - pFrame->m_nHeight - 12, false);
  else
    pFrame->SetPosition(ptOrigin.m_nX - pFrame->m_nWidth + 12, ptOrigin.m_nY, false);
  pFrame->SetVisible(false);
  // 2. The grid.
  const CPoint2i grid(pFrame->m_nX + (bIrda ? 10 : 5), pFrame->m_nY + (bIrda ? 11 : 24));
  const CPoint2i gap = bIrda ? CPoint2i(6, 6) : CPoint2i(3, 2);
  // Turns a slot number into a screen place in a grid of four by four. Taking the row modulo 4
  // lays the pages over each other: slot 22 is column 2, row 5 % 4 = 1, the same cell as slot 6.
  // Without a set the cell size counts as 0 and just the gaps remain.
  const auto slotPos = [&](const CDDImageSet* pSet, int s) {
    const int col = s % 4, row = (s / 4) % 4;
    const int w = pSet ? pSet->m_nCellWidth : 0, h = pSet ? pSet->m_nCellHeight : 0;
    return CPoint2i(grid.m_nX + (w + gap.m_nX) * col, grid.m_nY + (h + gap.m_nY) * row);
  };
  // 3. The page buttons in the cell of column 3, row 3, one under the other.
  CDDImageSet* pTemplate = pScene->NewImageSet(FILE_AddVariantFolder(kItemFile).c_str(), ids.nTemplateSet, 1, 2, nullptr, false);
  CDDImageSet* pPrevSet = pScene->NewImageSet(FILE_AddVariantFolder(kPrevFile).c_str(), ids.nPrevSet, 1, 2, nullptr, false);
  CDDImageSet* pNextSet = pScene->NewImageSet(FILE_AddVariantFolder(kNextFile).c_str(), ids.nNextSet, 1, 2, nullptr, false);
  // Slot 15 is column 3, row 3. The buttons stay in this cell on the last page too, even when
  // their marker sits in an earlier slot there.
  const CPoint2i ptPrev = slotPos(pTemplate, 15);
  if (CDDCmdBtn* pPrev = NewFixedButton(*pScene, pPrevSet, ids.nPrev, ptPrev.m_nX, ptPrev.m_nY, 11)) {
    pPrev->SetVisible(false);
    // The next-page button takes its height on the screen from the previous-page button, so it is
    // made only when that one exists.
    if (CDDCmdBtn* pNext = NewFixedButton(*pScene, pNextSet, ids.nNext, ptPrev.m_nX, ptPrev.m_nY + pPrev->m_nHeight + 3, 11))
      pNext->SetVisible(false);
  }
  // 4.-6. The slots.
  BuildFormationListSlots(static_cast<int>(forms.size()), ids.nFirstItem, ids.nPrev, slots);
  // 7. The items, each with the miniature of its formation.
  for (size_t s = 0; s < slots.size(); ++s) {
    const int32_t nItem = slots[s];
    // Empty slots hold 0 and fall below the range. The page marker lies 202 above the first item
    // id in both lists, so the upper bound keeps it out as long as the item limit does not exceed
    // 202.
    if (nItem < ids.nFirstItem || nItem >= ids.nFirstItem + BATTLE_FORMATION_LIST_MAX_ITEMS) continue;
    const int k = nItem - ids.nFirstItem;
    // Each item has an image-set number of its own because the miniature is painted into the set's
    // image; items that shared one would show each other's formations.
    CDDImageSet* pSet = pScene->NewImageSet(FILE_AddVariantFolder(kItemFile).c_str(), nItem + ids.nItemSetOffset, 1, 2, nullptr, false);
    if (!pSet) continue;
    if (bArmy)
      DrawArmyFormationPreview(*pSet, forms[static_cast<size_t>(k)]);
    else
      DrawDivFormationPreview(*pSet, forms[static_cast<size_t>(k)]);
    if (CDDCmdBtn* pItem = NewFixedButton(*pScene, pSet, nItem, -1, -1, 11)) {
      const CPoint2i pt = slotPos(pSet, static_cast<int>(s));
      pItem->SetPosition(pt.m_nX, pt.m_nY, false);
      pItem->SetVisible(false);
    }
  }
}

// Paints the units of a whole army formation by adding three offsets: the division in the army,
// the battalion in the division and the unit in the battalion. An unknown id or a set without an
// image leaves the button's picture as it was loaded.
void CDDModeBattle3D::DrawArmyFormationPreview(CDDImageSet& set, int32_t nFormationID) {
  CFormationSet& fs = GetLocalFormationSet();
  CArmyFormation* pArmy = fs.m_ArmyFormations.FindByID(nFormationID);
  if (!pArmy || !set.m_pImage) return;
  CMyImage& image = *set.m_pImage;
  const int w = image.m_nWidth, h = image.m_nHeight;
  // The image height stands for 5100 field units. In an image 51 pixels high the factor is 0.01,
  // so a unit 1000 units off the centre lands 10 pixels away.
  const float fScale = static_cast<float>(h) / 5100.0f;
  // The image holds two cells side by side, and these are their centres. The same miniature goes
  // into both, so it stays visible when the button changes between its cells.
  const CPoint2i centres[2] = {CPoint2i(w / 4, h / 2), CPoint2i(3 * w / 4, h / 2)};
  const COrientation north;
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    CDivFormation* pDiv = fs.m_DivFormations.FindDivFormation(pArmy->m_aSlotDivFormationID[i]);
    // A slot whose division formation is not found borrows the first one that is found among the
    // army's slots, so the miniature still shows troops there. The battalion lookup below does the
    // same within its division formation.
    for (int j = 0; !pDiv && j < ARMY_FORMATION_SLOTS; ++j)
      pDiv = fs.m_DivFormations.FindDivFormation(pArmy->m_aSlotDivFormationID[j]);
    if (!pDiv) continue;
    const COrientation divFacing = pArmy->GetSlotOrientation(i, north);
    const CPoint2i divPos = pArmy->GetSlotPosition(i, north, 1.0f);
    for (int l = 0; l < DIV_FORMATION_SLOTS; ++l) {
      auto* pBatt = dynamic_cast<CBattFormation*>(fs.m_BattFormations.FindByID(pDiv->m_anBattFormationIDs[l]));
      for (int m = 0; !pBatt && m < DIV_FORMATION_SLOTS; ++m)
        pBatt = dynamic_cast<CBattFormation*>(fs.m_BattFormations.FindByID(pDiv->m_anBattFormationIDs[m]));
      if (!pBatt) continue;
      const COrientation battFacing = pDiv->GetSlotHeading(l, north);
      const CPoint2i battPos = pDiv->GetSlotOffset(l, divFacing, 1.0f);
      for (int u = 0; u < BATT_FORMATION_SLOTS; ++u) {
        const CPoint2i unit = pBatt->GetSlotOffset(u, battFacing, 1.0f);
        const int x =
            RoundFloatToInt(static_cast<float>(divPos.m_nX + battPos.m_nX + unit.m_nX) * fScale);
        const int y =
            RoundFloatToInt(static_cast<float>(divPos.m_nY + battPos.m_nY + unit.m_nY) * fScale);
        for (const CPoint2i& c : centres) DrawPreviewPixel(image, c.m_nX + x, c.m_nY + y, 0.8);
      }
    }
  }
}

// Works like the army preview one level down: battalion offset plus unit offset, always facing
// north. A battalion slot without a formation is left blank here and does not borrow another
// slot's.
void CDDModeBattle3D::DrawDivFormationPreview(CDDImageSet& set, int32_t nFormationID) {
  CFormationSet& fs = GetLocalFormationSet();
  CDivFormation* pDiv = fs.m_DivFormations.FindDivFormation(nFormationID);
  if (!pDiv || !set.m_pImage) return;
  CMyImage& image = *set.m_pImage;
  const int w = image.m_nWidth, h = image.m_nHeight;
  // The image height covers about 1050 field units. At 42 pixels the factor is about 0.04, so 100
  // units become 4 pixels.
  const float fScale = static_cast<float>(static_cast<double>(h) / 1049.9999821186066);
  const CPoint2i centres[2] = {CPoint2i(w / 4, h / 2), CPoint2i(3 * w / 4, h / 2)};
  const COrientation north;
  for (int l = 0; l < DIV_FORMATION_SLOTS; ++l) {
    auto* pBatt = dynamic_cast<CBattFormation*>(fs.m_BattFormations.FindByID(pDiv->m_anBattFormationIDs[l]));
    if (!pBatt) continue;
    const COrientation battFacing = pDiv->GetSlotHeading(l, north);
    const CPoint2i battPos = pDiv->GetSlotOffset(l, north, 1.0f);
    for (int u = 0; u < BATT_FORMATION_SLOTS; ++u) {
      const CPoint2i unit = pBatt->GetSlotOffset(u, battFacing, 1.0f);
      const int x = RoundFloatToInt(static_cast<float>(battPos.m_nX + unit.m_nX) * fScale);
      const int y = RoundFloatToInt(static_cast<float>(battPos.m_nY + unit.m_nY) * fScale);
      for (const CPoint2i& c : centres) DrawPreviewPixel(image, c.m_nX + x, c.m_nY + y, 0.5);
    }
  }
}

// ---- showing and paging ----

void CDDModeBattle3D::ShowFormationListPage(bool bArmy, bool bShow) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const CListIds& ids = bArmy ? kArmyList : kDivList;
  const std::vector<int32_t>& slots = bArmy ? m_aArmyFormListItemIDs : m_aDivFormListItemIDs;
  const int nPage = bArmy ? m_nArmyFormListPage : m_nDivFormListPage;
  if (CDDSprite* pFrame = pScene->GetSprite(ids.nFrame)) pFrame->SetVisible(bShow);
  for (size_t s = static_cast<size_t>(nPage) * 16; s < slots.size() && s < static_cast<size_t>(nPage + 1) * 16; ++s) {
    if (slots[s] == 0) continue;
    if (CDDSprite* p = pScene->GetSprite(slots[s])) p->SetVisible(bShow);
    if (slots[s] == ids.nPrev)
      if (CDDSprite* p = pScene->GetSprite(ids.nNext)) p->SetVisible(bShow);
  }
  // The left release shows the division list again while this flag is set, so hiding the list must
  // also clear it.
  if (!bArmy && !bShow) m_DivOrderMenu.m_bFormationMenuOpen = false;
}

// The frame's visibility is the only record of whether a list is open; a missing scene or frame
// counts as closed.
bool CDDModeBattle3D::IsFormationListShown(bool bArmy) const {
  CDDSprite* p = m_pScene ? m_pScene->GetSprite(bArmy ? kArmyList.nFrame : kDivList.nFrame) : nullptr;
  return p && p->IsVisible();
}

// Turns to a page and wraps at both ends: with two pages, page -1 becomes 1 and page 2 becomes 0.
// With a single page the number is ignored and the list is just opened if it was closed.
void CDDModeBattle3D::ShowFormationListPageNumber(bool bArmy, int nPage) {
  const int nCount = static_cast<int>(bArmy ? m_aArmyFormIDsIndexedBySqNums.size() : m_aDivFormIDsIndexedBySqNums.size());
  const int nPages = static_cast<int>(std::ceil(nCount * 0.0625));
  if (nPages <= 1) {
    if (!IsFormationListShown(bArmy)) ShowFormationListPage(bArmy, true);
    return;
  }
  if (nPage < 0) nPage = nPages - 1;
  if (nPage >= nPages) nPage = 0;
  // The old page has to be hidden while the page field still names it, because
  // ShowFormationListPage reads that field.
  ShowFormationListPage(bArmy, false);
  (bArmy ? m_nArmyFormListPage : m_nDivFormListPage) = nPage;
  ShowFormationListPage(bArmy, true);
}

// ---- picking (the left release) ----

void CDDModeBattle3D::ReleaseFormationList(bool bArmy) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !IsFormationListShown(bArmy)) return;
  const CListIds& ids = bArmy ? kArmyList : kDivList;
  const std::vector<int32_t> slots = bArmy ? m_aArmyFormListItemIDs : m_aDivFormListItemIDs;
  const int nPage = bArmy ? m_nArmyFormListPage : m_nDivFormListPage;
  const bool bFlagged = !GAME_IsIrda();
  // The page's buttons are gathered up front so that the last line can release them even after the
  // list has been closed or turned to another page.
  std::vector<CDDCmdBtn*> buttons;
  for (size_t s = static_cast<size_t>(nPage) * 16; s < slots.size() && s < static_cast<size_t>(nPage + 1) * 16; ++s) {
    if (slots[s] == 0) continue;
    for (int32_t nId : {slots[s], slots[s] == ids.nPrev ? ids.nNext : 0})
      if (auto* b = dynamic_cast<CDDCmdBtn*>(pScene->GetSprite(nId))) buttons.push_back(b);
  }
  for (CDDCmdBtn* b : buttons) {
    if (!b->IsPressed()) continue;
    if (!b->HitTest(m_ptMouse, false, false, false)) {
      ShowFormationListPage(bArmy, false);
      break;
    }
    if (b->m_nID == ids.nPrev || b->m_nID == ids.nNext) {
      ShowFormationListPageNumber(bArmy, nPage + (b->m_nID == ids.nPrev ? -1 : 1));
      break;
    }
    const std::vector<int32_t>& forms = bArmy ? m_aArmyFormIDsIndexedBySqNums : m_aDivFormIDsIndexedBySqNums;
    // The reverse of the numbering used when the slots were built. An id below the first item
    // would wrap to a huge value and fail the range test that follows.
    const size_t k = static_cast<size_t>(b->m_nID - ids.nFirstItem);
    if (k >= forms.size()) break;
    ShowFormationListPage(bArmy, false);
    if (bArmy) {
      if (bFlagged) {
        // Outside Irda the army forms up where it stands: its own position is the target and the
        // order goes out at once. In Irda the player still has to point at a destination; the
        // order type was already set when the formation button was pressed.
        CArmy* pLocal = GetLocalArmy();
        m_ArmyOrderMenu.m_bWaitingForTarget = false;
        m_ArmyOrderMenu.m_bDraggingHeading = false;
        m_ArmyOrderMenu.m_nFormationID = forms[k];
        m_ArmyOrderMenu.m_ptTarget = pLocal ? pLocal->m_ptPosition : CPoint2i(-1000, -1000);
        m_ArmyOrderMenu.m_Heading.SetFromPoints(m_ArmyOrderMenu.m_ptTarget, m_ArmyOrderMenu.m_ptTarget);
        m_nArmyOrderAction = kArmyFormationOrder;
        GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
        SendArmyOrder();
      } else {
        m_ArmyOrderMenu.m_bWaitingForTarget = true;
        m_ArmyOrderMenu.m_nFormationID = forms[k];
        GAME_SetCursorStyle(CURSOR_STYLE_DESTINATION, false);
      }
    } else {
      m_bListPopupClicked = true;
      m_DivOrderMenu.m_nFormationID = forms[k];
      // The same split for divisions: outside Irda the order is marked as in place and sent now,
      // in Irda the menu waits for the next press on the field.
      if (bFlagged) {
        m_DivOrderMenu.m_bWaitingForTarget = false;
        m_DivOrderMenu.m_bInPlace = true;
        m_DivOrderMenu.m_nAction = DIV_ORDER_FORMATION;
        SendDivisionOrders(true);
      } else {
        m_DivOrderMenu.m_bWaitingForTarget = true;
        GAME_SetCursorStyle(CURSOR_STYLE_DESTINATION, false);
      }
    }
    break;
  }
  for (CDDCmdBtn* b : buttons) b->SetPressed(false);
}
