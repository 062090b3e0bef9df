/*
 * Handles the right mouse button, and the pointer movement that goes with it, on the 3D battle
 * screen. A press looks in turn for Ctrl, the wind marker, the mini-map, an enemy on a structure
 * and open ground, and the first match ends it. On open ground it only fills in the division menu
 * and sets m_bRightPressOrder; moving the pointer then chooses the heading, and the release sends
 * the order. Mini-map clicks, attacks and charges are sent at once. The division order menu is the
 * state shared by all these steps.
 */
#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "campaigndlg/DlgBttlDivisionInfo.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/containers/Rect2iList.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

namespace {
// A unit billboard's id is at most this.
constexpr int kLastUnitBillboard = 20000;
// Marker ids lie above kLastUnitBillboard, so a marker under the pointer is never looked up as a
// unit.
constexpr int32_t kDestMarker = 45113;
constexpr int32_t kWindMarker = 45115;
constexpr int kSoundCharge = 25;
constexpr int kSoundAttack = 27;

// The point (-1000, -1000) stands for no drag in progress.
bool IsUnsetPoint(const CPoint2i& p) { return p.m_nX == -1000 && p.m_nY == -1000; }
}  // namespace

// Billboard ids of units are their unit indices, so this is a linear search over the battlefield's
// units. Ids out of range, or a missing battlefield, give null without searching.
CUnit* CDDModeBattle3D::FindUnitOfBillboard(int32_t nBillboardId) const {
  if (nBillboardId < 0 || nBillboardId > kLastUnitBillboard || !m_pBattlefield) return nullptr;
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits)
    if (u && GetUnitIndex(*u) == nBillboardId) return u;
  return nullptr;
}

CUnit* CDDModeBattle3D::GetUnitUnderPointer() {
  C3DScrollScene* pScene = GetScene3D();
  CBillboard* pBillboard = pScene ? pScene->GetBillboardAtPoint(m_ptMouse) : nullptr;
  return pBillboard ? FindUnitOfBillboard(pBillboard->m_nID) : nullptr;
}

// Leaves both outputs untouched when it returns false, so callers may use them only on true.
bool CDDModeBattle3D::GetMiniMapTarget(CPoint2i& ptTarget, COrientation& heading) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !pScene->m_bHasMiniMap) return false;
  const CPoint2i ptMini = pScene->ScreenToMiniMap(m_ptMouse, true);
  // The mini-map point is turned back into a screen point and tested against the sprites there.
  // Only a hit on a sprite that rotates with the view counts as a click on the map.
  CDDSprite* pHit = pScene->GetSpriteAtPoint(pScene->MiniMapToScreen(ptMini), false, nullptr, false, false);
  if (!pHit || !(pHit->m_dwFlags & RF_ROTATES_WITH_VIEW)) return false;
  const CRect2i rc = pScene->GetFieldRect();
  const CPoint2i F = pScene->MiniMapToField(ptMini);
  // Taken relative to the corner of the field rectangle: with its left and top at (200, 100), a
  // scene point of (700, 400) becomes (500, 300).
  ptTarget = CPoint2i(F.m_nX - rc.m_nLeft, F.m_nY - rc.m_nTop);
  heading = GetTargetHeading(ptTarget);
  return true;
}

// ---- right press ----

void CDDModeBattle3D::OnRightButtonDown(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const bool bFlagged = !GAME_IsIrda();
  // 1. Ctrl charges (a double click does when double clicks are on).
  if (wParam & plat::MK_CONTROL) {
    // Ctrl always ends the press here, so it can never begin a right drag. With double clicks
    // enabled it does nothing more.
    if (!m_bDoubleClicksEnabled) OnRightDoubleClick(wParam);
    return;
  }
  // 2. The wind marker goes away first.
  if (m_bWindMarkerShown) {
    // This press only dismisses the marker. Placement is reset too, so the next marker follows the
    // pointer again.
    ShowWindMarker(false);
    m_bWindMarkerPlaced = false;
    return;
  }
  // 3.-4. A click on the mini-map sends the selection there at once.
  const CPoint2i P = GetPointerFieldPoint();
  CPoint2i T;
  COrientation H;
  if (GetMiniMapTarget(T, H)) {
    m_DivOrderMenu.m_ptTarget = T;
    m_DivOrderMenu.m_Heading = H;
    m_DivOrderMenu.m_nType = DIV_ORDER_STOP;
    m_DivOrderMenu.m_nAction = DIV_ORDER_STOP;
    m_DivOrderMenu.m_bWaitingForTarget = false;
    m_DivOrderMenu.m_bDraggingHeading = false;
    GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
    // With an empty selection nothing is dispatched, but the menu is still closed.
    SendDivisionOrders(true);
    return;
  }
  // 5. What lies under the pointer.
  CUnit* U = GetUnitUnderPointer();
  CDDSprite* S = pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false);
  // The markers are placed only when no sprite covers the pointer. O is the terrain object found
  // there and is null over a sprite, so the attack below also needs a free view of the ground.
  CTerrain* O = S ? nullptr : PlaceMarkersAtPointer(kDestMarker);
  // 6. An enemy standing on a structure is attacked at once.
  if (U && U->m_bAlive && U->m_bOnField && U->m_nArmyID != m_nLocalArmyID && U->m_fVisibility > 0.0f &&
      !m_listSelectedDivs.IsEmpty() && O && U->IsInsideObject(O)) {
    PlayAckSound(kSoundAttack);
    m_DivOrderMenu.m_bWaitingForTarget = false;
    m_DivOrderMenu.m_bDraggingHeading = false;
    // The order carries the enemy's present position together with its army and division ids,
    // which are set just below.
    m_DivOrderMenu.m_ptTarget = U->GetPosition(false);
    m_DivOrderMenu.m_nType = DIV_ORDER_STOP;
    m_DivOrderMenu.m_nAction = DIV_ORDER_STOP;
    m_DivOrderMenu.m_nTargetArmyID = U->m_nArmyID;
    m_DivOrderMenu.m_nTargetDivID = U->m_nDivID;
    SendDivisionOrders(true);
    m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_TARGET) | BATTLE_CURSOR_TARGET_ENEMY;
    return;
  }
  // 7. On open ground: a move whose heading the drag chooses, or the view centres there.
  if (S) return;
  // Irda has no drag orders, so there, and with nothing selected, the press centres the view
  // instead.
  if (bFlagged && !m_listSelectedDivs.IsEmpty()) {
    ShowDestinationMarkers(true);
    CPoint2i target = P;
    if (O && O->IsCastleStructure()) {
      CRect2iList walkable;
      O->GetShownBlockedRects(&walkable);
      // The target moves to the point of the structure's rectangles nearest to the click. A
      // structure that yields none keeps the clicked point.
      if (walkable.GetCount() > 0) target = walkable.GetNearestPoint(P);
    }
    m_DivOrderMenu.m_ptTarget = target;
    m_DivOrderMenu.m_bWaitingForTarget = false;
    m_DivOrderMenu.m_bDraggingHeading = true;
    m_DivOrderMenu.m_nAction = DIV_ORDER_STOP;
    m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_DEST) | BATTLE_CURSOR_DEST_PRESSED;
    // Nothing is sent yet: OnRightButtonUp checks this flag and sends the order with the heading
    // chosen by then.
    m_bRightPressOrder = true;
  } else {
    pScene->CentreOnScreenPoint(m_ptMouse);
  }
}

// Sends a charge to the mini-map point, the enemy unit or the ground point under the pointer,
// tried in that order. It is also the handler for a Ctrl press when double clicks are off.
void CDDModeBattle3D::OnRightDoubleClick(WPARAM /*wParam*/) {
  if (GAME_IsIrda() || !GetScene3D()) return;
  const auto charge = [this](const CPoint2i& target) {
    PlayAckSound(kSoundCharge);
    m_DivOrderMenu.m_bWaitingForTarget = false;
    m_DivOrderMenu.m_bDraggingHeading = false;
    m_DivOrderMenu.m_nAction = DIV_ORDER_CHARGE;
    m_DivOrderMenu.m_ptTarget = target;
    SendDivisionOrders(true);
  };
  const CPoint2i P = GetPointerFieldPoint();
  CPoint2i T;
  COrientation H;
  if (GetMiniMapTarget(T, H)) {
    // Only the mini-map supplies a heading here; the other two cases leave the menu's heading as
    // it is.
    m_DivOrderMenu.m_Heading = H;
    charge(T);
    return;
  }
  C3DScrollScene* pScene = GetScene3D();
  CBillboard* pBillboard = pScene->GetBillboardAtPoint(m_ptMouse);
  if (pBillboard && pBillboard->m_nID <= kLastUnitBillboard) {
    CUnit* U = FindUnitOfBillboard(pBillboard->m_nID);
    if (!U || m_listSelectedDivs.IsEmpty()) return;
    // A unit of the local army does not stop the charge: it falls through to the ground point
    // under the pointer.
    if (U->m_nArmyID != m_nLocalArmyID) {
      charge(U->GetPosition(false));
      return;
    }
  }
  if (!m_listSelectedDivs.IsEmpty()) charge(P);
}

// ---- pointer movement ----

void CDDModeBattle3D::OnMouseMove() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const bool bFlagged = !GAME_IsIrda();
  m_ptPointer = m_ptMouse;
  // 1. The menu's icons lose their rolled-over look; the hover step below gives it back.
  if (m_bSpecialOrderIconsShown) ResetSpecialIconStates();
  // 2. The middle button turns and tilts the view.
  if (!IsUnsetPoint(m_ptMiddleDragOrigin)) DragRotateView();
  // 3. The mini-map frame dragged round its centre turns the view.
  if (!IsUnsetPoint(m_ptMiniMapPress)) {
    // Irda takes the centre from the scene's mini-map rectangle; the other variants use the fixed
    // point (90, 90).
    const CPoint2i c = bFlagged ? CPoint2i(90, 90) : pScene->m_rcMiniMap.GetCentre();
    const float a = CPoint2i(m_ptMiniMapPress.m_nX - c.m_nX, m_ptMiniMapPress.m_nY - c.m_nY).GetOrientation(true).GetHeading();
    const float b = CPoint2i(m_ptMouse.m_nX - c.m_nX, m_ptMouse.m_nY - c.m_nY).GetOrientation(true).GetHeading();
    // Turns by the angle between the last and the present pointer position, seen from the centre.
    // From heading 30 to 40 gives -10.
    TurnView(*pScene, a - b);
    // The next move is measured from here; otherwise the whole turn since the press would be
    // applied again on each move.
    m_ptMiniMapPress = m_ptMouse;
  }
  // 4. A pending order's heading follows the pointer.
  if (m_DivOrderMenu.m_bDraggingHeading) {
    const CPoint2i Q = GetPointerFieldPoint();
    // A pointer still on the target gives no direction, so the heading is not marked as chosen and
    // SendDivisionOrders works one out per division.
    if (Q != m_DivOrderMenu.m_ptTarget) {
      m_DivOrderMenu.m_Heading.SetFromPoints(m_DivOrderMenu.m_ptTarget, Q);
      m_DivOrderMenu.m_bHeadingChosen = true;
    }
    if (bFlagged) AimDirectionMarker(kDestMarker, Q);
  } else if (CFriendArmyOrderMenu* pMenu = m_FriendArmyOrderMenu.m_bDraggingHeading ? &m_FriendArmyOrderMenu
                                           : m_ArmyOrderMenu.m_bDraggingHeading     ? &m_ArmyOrderMenu
                                                                                    : nullptr) {
    const CPoint2i Q = GetPointerFieldPoint();
    if (Q != pMenu->m_ptTarget) pMenu->m_Heading.SetFromPoints(pMenu->m_ptTarget, Q);
    if (bFlagged) AimDirectionMarker(kDestMarker, Q);
  }
  // 5. The selection box follows the pointer.
  if (pScene->m_fSelLeft != 0.0f || pScene->m_fSelRight != 0.0f || pScene->m_fSelTop != 0.0f ||
      pScene->m_fSelBottom != 0.0f) {
    pScene->m_fSelRight = static_cast<float>(m_ptMouse.m_nX);
    pScene->m_fSelBottom = static_cast<float>(m_ptMouse.m_nY);
  }
  // 6. The ability menu under the pointer, then the wind marker follows the pointer, or turns
  // once it is placed.
  if (bFlagged) HoverSpecialIcons(pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false));
  if (bFlagged && m_bWindMarkerShown) {
    if (m_bWindMarkerPlaced)
      AimDirectionMarker(kWindMarker, GetPointerFieldPoint());
    else
      MoveWindMarkerToPointer();
  }
}

// ---- right release ----

void CDDModeBattle3D::OpenDivisionInfo(CUnit* pUnit) {
  if (!pUnit) return;
  CPoint2i pt;
  std::string strBackground;
  if (GAME_IsIrda()) {
    pt = CPoint2i(213, 171);
    strBackground = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  } else {
    const CSize2i screen = CDDModeBattle3D::GetLayoutSize();
    // Centred for a panel of 554 by 185, then raised by 100. A layout of 1024 by 768 gives (235,
    // 191).
    pt = CPoint2i((screen.m_nCX - 554) / 2, (screen.m_nCY - 185) / 2 - 100);
    strBackground = FILE_AddVariantFolder("images\\cmn\\cmn_dlg_panel_medium.BMP");
  }
  QueueDialog(new CDlgBttlDivisionInfo(pUnit, strBackground.c_str(), pt));
}

// Deals first with what was clicked, then with the end of a drag, then with the cursor. During a
// replay the click part is skipped.
void CDDModeBattle3D::OnRightButtonUp(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const bool bShift = (wParam & plat::MK_SHIFT) != 0;
  const bool bCtrl = (wParam & plat::MK_CONTROL) != 0;
  const bool bFlagged = !GAME_IsIrda();
  const bool bReplay = IsReplayPlayback();
  CBillboard* B = pScene->GetBillboardAtPoint(m_ptMouse);
  if (B && !bReplay) {
    if (CUnit* U = FindUnitOfBillboard(B->m_nID)) {
      // Shift opens the information of any living unit, whichever army it belongs to.
      if (U->m_bAlive && bShift) {
        OpenDivisionInfo(U);
        return;
      }
      if (bFlagged) {
        m_DivOrderMenu.m_bWaitingForTarget = false;
        HideDivisionFormationList();
        if (!m_listSelectedDivs.IsEmpty() && U->m_bAlive && U->m_nArmyID != m_nLocalArmyID &&
            (m_dwCursorFlags & BATTLE_CURSOR_TARGET))
          m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_TARGET) | BATTLE_CURSOR_TARGET_ENEMY;
      }
    }
  } else if (!B && !bReplay) {
    CDDSprite* S = pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false);
    // Negative when the sprite is not a division's button in the bar, so both cases below are
    // skipped.
    const int i = S ? GetDivisionOfBarSprite(S->m_nID) : -1;
    if (i >= 0 && !bShift) {
      SelectDivision(i, ToggleDivisionPanelSprite(i), !bCtrl);
      if (bFlagged) {
        ShowDestinationMarkers(false);
        m_DivOrderMenu.m_bWaitingForTarget = false;
      }
    } else if (i >= 0) {
      CArmy* pLocal = GetLocalArmy();
      CDivision* d = pLocal ? pLocal->FindDivision(i, false) : nullptr;
      // The dialog takes a unit, so the division is represented by its general. Without one
      // nothing opens and the release goes on.
      if (CUnit* g = d ? d->GetGeneralUnit(false, false, false) : nullptr) {
        OpenDivisionInfo(g);
        return;
      }
    }
  }
  // 4. The end of a right drag sends its order.
  m_bRightDoubleClicked = false;
  if (bFlagged && m_bRightPressOrder) {
    // Cleared before sending, so one press yields at most one round of orders.
    m_bRightPressOrder = false;
    ShowDestinationMarkers(false);
    m_DivOrderMenu.m_bDraggingHeading = false;
    // Alt with several divisions selected passes false, and all of them go to the same point.
    // Otherwise true is passed and they keep their places relative to each other; for a single
    // division it makes no difference.
    if (!m_listSelectedDivs.IsEmpty())
      SendDivisionOrders(!(m_listSelectedDivs.GetCount() > 1 && plat::GetKeyState(plat::VK_MENU) != 0));
  }
  // 5. The cursor shows whether orders can be given.
  m_dwCursorFlags &= ~BATTLE_CURSOR_DEST_PRESSED;
  if (m_listSelectedDivs.IsEmpty())
    m_dwCursorFlags &= ~BATTLE_CURSOR_DEST;
  else
    m_dwCursorFlags |= BATTLE_CURSOR_DEST;
  // Comes last because it works from the flags set just above.
  UpdateCursorStyle();
}
