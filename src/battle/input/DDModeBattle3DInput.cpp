/*
 * Turns window messages into actions on the battle screen: selecting divisions, giving orders,
 * moving the view and choosing the cursor. Most orders take two steps. The press handler picks an
 * action, then a target, and starts dragging a heading, while the release handler works out the
 * heading and sends the order. Between the two, the state lives in the order menus' flags: waiting
 * for a target, dragging a heading, dispatching on release, formation list open. The handlers test
 * sprites before the field, and the order of those tests decides who gets a click. A separate word
 * of cursor flags is worked out from the pointer's place and mapped to one cursor style.
 */
#include <cmath>
#include <list>
#include <vector>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/Battlefield.h"
#include "campaigndlg/DlgHelp.h"
#include "command/Division.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Plane3f.h"
#include "foundation/io/Log.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

namespace {
// Sprite ids of the battle screen that the pointer handlers act on.
constexpr int32_t kPageTabFirst = 28;
constexpr int32_t kArmyButtonFirst = 5;
constexpr int32_t kArmyButtonFormation = 12;
constexpr int32_t kHelpButton = 15;
constexpr int32_t kMenuButton = 16;
constexpr int32_t kFriendArmyButtonFirst = 17;
constexpr int32_t kDivButtonFirst = 124;
// The same sprite as BATTLE_SPRITE_DIV_ABILITIES, so the press handler must test for that button
// before it tests this range.
constexpr int32_t kDivButtonLast = 133;
constexpr int32_t kStanceAggressive = 134;
constexpr int32_t kStanceDefensive = 135;
constexpr int32_t kStanceHold = 136;
constexpr int32_t kViewButtonFirst = 138;
constexpr int32_t kViewButtonLast = 146;
constexpr int32_t kPanelHelpButton = 148;
constexpr int32_t kFriendDivButtonFirst = 175;
constexpr int32_t kFriendDivButtonLast = 199;
constexpr int32_t kMiniMapFrame = 303;
// One marker for each division number: 20315 is division 0 and 20339 is division 24.
constexpr int32_t kMiniMapMarkerFirst = 20315;
constexpr int32_t kMiniMapMarkerLast = 20339;
// The items and page buttons of both formation lists.
constexpr int32_t kFormationListFirst = 20341;
// The range also takes in the division list's frame, 20544. That does no harm, since PressButton
// passes over sprites that are not command buttons.
constexpr int32_t kFormationListLast = 20747;
// Army order type of the formation chosen from the army-formation list.
constexpr int32_t kArmyOrderFormation = 10;


CPoint2i PointOf(LPARAM lParam) {
  return CPoint2i(plat::LOWORD(static_cast<uintptr_t>(lParam)),
                  plat::HIWORD(static_cast<uintptr_t>(lParam)));
}

// A null pointer and a sprite that is not a command button both count as not pressed, so the
// result of a sprite lookup can be passed in unchecked. PressButton is just as tolerant.
bool IsPressedButton(CDDSprite* p) {
  auto* b = dynamic_cast<CDDCmdBtn*>(p);
  return b && b->IsPressed();
}

void PressButton(CDDSprite* p, bool bPressed) {
  if (auto* b = dynamic_cast<CDDCmdBtn*>(p)) b->SetPressed(bPressed);
}

}  // namespace

// A negative number means the order has no sound. Without a sound system the call does nothing.
void CDDModeBattle3D::PlayAckSound(int nSound) {
  if (nSound >= 0 && g_pSoundX) (void)g_pSoundX->Play(nSound, 0, 10000, 10000, CPoint2i(-1000, -1000));
}

// A result of 0x8000 counts as held; 0x0001 does not.
bool CDDModeBattle3D::IsKeyHeld(int nVirtualKey) {
  // Any bit but the lowest (the toggle state) counts as held.
  return (static_cast<uint16_t>(plat::GetAsyncKeyState(nVirtualKey)) & 0xFFFEu) != 0;
}

// Sends input to its handlers once a 3D scene is there; before that the window's default procedure
// gets the message. Handled messages still go on to the base class at the end.
LRESULT CDDModeBattle3D::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeBattle3D::HandleMessage\n");
  if (!m_pScene || m_pScene->m_nType != SCENE_TYPE_3D_SCROLL || !GetScene3D())
    return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // Read before the switch, so that nothing a handler changes can affect how this same message is
  // judged.
  const bool bDoubleClickActs = !m_bClickedTarget && m_bDoubleClicksEnabled;
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      OnKeyDown(wParam);
      break;
    case plat::WM_KEYUP:
      OnKeyUp(wParam);
      break;
    case plat::WM_CHAR:
      OnChar(wParam);
      break;
    case plat::WM_MOUSEMOVE:
      OnMouseMove();
      break;
    case plat::WM_RBUTTONDOWN:
      OnRightButtonDown(wParam);
      break;
    case plat::WM_RBUTTONUP:
      OnRightButtonUp(wParam);
      break;
    case plat::WM_LBUTTONDOWN:
      OnLeftButtonDown(wParam);
      break;
    case plat::WM_LBUTTONUP:
      OnLeftButtonUp(wParam);
      break;
    // In a window that receives double clicks, Windows sends this in place of the second
    // button-down message. OnLeftButtonDown therefore does not run for the second press, but
    // OnLeftButtonUp does run for its release and clears the flag set here.
    case plat::WM_LBUTTONDBLCLK:
      if (bDoubleClickActs) {
        m_bLeftDoubleClicked = true;
        CentreViewOnScreenPoint(PointOf(lParam));
      }
      break;
    case plat::WM_RBUTTONDBLCLK:
      if (bDoubleClickActs) {
        m_bRightDoubleClicked = true;
        OnRightDoubleClick(wParam);
      }
      break;
    case plat::WM_MBUTTONDOWN:
      m_ptMiddleDragOrigin = PointOf(lParam);
      break;
    case plat::WM_MBUTTONUP:
      // The point (-1000, -1000) stands for no drag in progress.
      m_ptMiddleDragOrigin = CPoint2i(-1000, -1000);
      break;
    case plat::WM_MOUSEWHEEL:
      OnMouseWheel(wParam);
      break;
    default:
      break;
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeBattle3D::OnKeyUp(WPARAM wParam) {
  const int nKey = plat::LOWORD(static_cast<uintptr_t>(wParam));
  if (nKey == plat::VK_SHIFT) m_bShiftHeld = false;
  if (nKey == plat::VK_CONTROL) m_bCtrlHeld = false;
}

// Turns a wheel delta into a zoom step of 2.25 per notch of 120, cut towards zero: 120 gives 2,
// 240 gives 4 and -120 gives -2. A delta below one full notch gives 0 and is not carried over to
// the next message.
int CDDModeBattle3D::GetWheelZoomStep(int nDelta) {
  const int nNotches = nDelta / 120;
  return static_cast<int>(nNotches * 0.15 * 15.0);
}

void CDDModeBattle3D::OnMouseWheel(WPARAM wParam) {
  if (C3DScrollScene* pScene = GetScene3D()) pScene->ZoomBy(GetWheelZoomStep(plat::GET_WHEEL_DELTA_WPARAM(wParam)));
}

// Lets Escape undo one thing at a time, in a fixed order: a waiting army order, a waiting division
// order, the special order icons, then the ability radius. True means the key was used up; false
// means there was nothing here to cancel.
bool CDDModeBattle3D::HandleModeEscape() {
  const bool bFlagged = !GAME_IsIrda();
  if (m_ArmyOrderMenu.m_bWaitingForTarget) {
    CloseOrderMenuB();
    if (bFlagged) ShowDestinationMarkers(false);
    return true;
  }
  if (m_DivOrderMenu.m_bWaitingForTarget) {
    if (bFlagged) ShowDestinationMarkers(false);
    CloseOrderMenuA();
    return true;
  }
  if (m_bSpecialOrderIconsShown) {
    if (bFlagged) {
      HideSpecialOrderIcons(false, CPoint2i(512, 384), nullptr);
      OpenAbilityMenu(false, nullptr, nullptr);
    }
    return true;
  }
  if (IsSpecialAbilitiesRadiusVisible()) {
    if (bFlagged) {
      HideAbilityRadius();
      ShowDestinationMarkers(false);
    }
    return true;
  }
  return false;
}

// Splits an id built as army * 2000 + division * 80 + battalion * 20 + unit. For 4375 that is army
// 2, division 4, battalion 2, unit 15. The sizes nest, 25 divisions of 80 and four battalions of
// 20, so ids are unique only while each part stays within its range.
void CDDModeBattle3D::DecodeUnitBillboardId(int nId, int& nArmy, int& nDivision, int& nBattalion,
                                            int& nUnit) {
  nArmy = nId / 2000;
  nDivision = (nId % 2000) / 80;
  nBattalion = (nId % 80) / 20;
  nUnit = nId % 20;
}

// Picks one style when several bits are set; the table's order is the priority. Scroll edges come
// first, then a sprite under the pointer (0x10), then targets, then destinations. So 0x11 shows
// the plain pointer and 0x81 the left scroll arrow.
int CDDModeBattle3D::GetCursorStyleForFlags(uint32_t dwFlags) {
  if (dwFlags == 0) return CURSOR_STYLE_POINTER_2;
  static constexpr struct {
    uint32_t dwBit;
    int nStyle;
  } kOrder[] = {{0x20, CURSOR_STYLE_SCROLL_TOP},         {0x200, CURSOR_STYLE_SCROLL_BOTTOM},
                {0x80, CURSOR_STYLE_SCROLL_LEFT},        {0x800, CURSOR_STYLE_SCROLL_RIGHT},
                {0x40, CURSOR_STYLE_SCROLL_TOPLEFT},     {0x1000, CURSOR_STYLE_SCROLL_TOPRIGHT},
                {0x100, CURSOR_STYLE_SCROLL_BOTTOMLEFT}, {0x400, CURSOR_STYLE_SCROLL_BOTTOMRIGHT},
                {0x10, CURSOR_STYLE_POINTER_2},          {0x08, CURSOR_STYLE_TARGET_2},
                {0x04, CURSOR_STYLE_TARGET},             {0x02, CURSOR_STYLE_DESTINATION_2},
                {0x01, CURSOR_STYLE_DESTINATION}};
  for (const auto& e : kOrder)
    if (dwFlags & e.dwBit) return e.nStyle;
  // Bits that are not in the table give no style, and the caller then leaves the cursor as it is.
  return -1;
}

// Records the flags it has dealt with, which lets UpdateCursorFlags skip the call while nothing
// changes. In Irda it does nothing, and the handlers there set the cursor directly.
void CDDModeBattle3D::UpdateCursorStyle() {
  if (GAME_IsIrda()) return;
  const int nStyle = GetCursorStyleForFlags(m_dwCursorFlags);
  if (nStyle >= 0) GAME_SetCursorStyle(nStyle, false);
  m_dwAppliedCursorFlags = m_dwCursorFlags;
}

// Three runs of 25 sprites belong to the division bar, and each maps to division numbers 0 to 24.
// Sprite 263, for example, is 263 - 251 = 12. Other ids give -1.
int CDDModeBattle3D::GetDivisionOfBarSprite(int32_t nId) {
  if (nId >= 150 && nId <= 174) return nId - 150;
  if (nId >= 251 && nId <= 275) return nId - 251;
  if (nId >= 276 && nId <= 300) return nId - 276;
  return -1;
}

// Moves a division's panel sprite up or down and returns the new state, which the caller uses as
// whether to select the division. The move is relative, so the flag must match the sprite's real
// place: a panel at y 700 goes to 685 and back to 700, but raising it twice would leave it 15
// pixels off.
bool CDDModeBattle3D::ToggleDivisionPanelSprite(int nDivision) {
  if (nDivision < 0 || nDivision >= BATTLE_DIVISION_SLOTS) return false;
  CDDSprite* p = m_pScene ? m_pScene->GetSprite(BATTLE_SPRITE_DIV_PANEL_FIRST + nDivision) : nullptr;
  if (!p) return true;  // a missing panel sprite counts as not raised, so it becomes raised
  if (!m_abPanelRaised[nDivision]) {
    p->SetY(p->m_nY - BATTLE_PANEL_RAISE);
    m_abPanelRaised[nDivision] = true;
    return true;
  }
  p->SetY(p->m_nY + BATTLE_PANEL_RAISE);
  m_abPanelRaised[nDivision] = false;
  return false;
}

// Gives the field point under the pointer, counted from the field's own corner, which is how order
// targets and division positions are stored. Code that centres the view on such a point has to add
// the corner back. Without a scene the result is (-1000, -1000).
CPoint2i CDDModeBattle3D::GetPointerFieldPoint() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return CPoint2i(-1000, -1000);
  const CPoint2i S = pScene->ScreenToField(m_ptMouse, false, m_bPickPrecise, 148);
  const CRect2i rc = pScene->GetFieldRect();
  return CPoint2i(S.m_nX - rc.m_nLeft, S.m_nY - rc.m_nTop);
}

// Proposes a heading before the player has dragged one. A single selected division faces the way
// it would march; otherwise the local army's facing is used.
COrientation CDDModeBattle3D::GetTargetHeading(const CPoint2i& ptTarget) const {
  COrientation heading;
  if (m_listSelectedDivs.GetCount() == 1) {
    CArmy* pLocal = GetLocalArmy();
    if (CDivision* d = pLocal ? pLocal->FindDivision(m_listSelectedDivs.GetFirst(), false) : nullptr) {
      // From a point to itself there is no direction, so a division ordered to its own place keeps
      // the way it faces.
      if (d->GetPosition() == ptTarget)
        heading = d->GetOrientation();
      else
        heading.SetFromPoints(d->GetPosition(), ptTarget);
      return heading;
    }
  }
  if (CArmy* pLocal = GetLocalArmy()) heading = pLocal->m_Facing;
  return heading;
}

// Queues the question and sends no order itself. The dialog id tells a division's retreat from the
// army's. Outside Irda the box, 554 by 139, is centred and then moved up by 100: on a 1024 by 768
// layout it stands at (235, 214).
void CDDModeBattle3D::OpenRetreatConfirmation(int32_t nDialogId) {
  const CSize2i screen = CDDModeBattle3D::GetLayoutSize();
  const CPoint2i pt = GAME_IsIrda() ? CPoint2i(234, 244)
                                    : CPoint2i((screen.m_nCX - 554) / 2, (screen.m_nCY - 139) / 2 - 100);
  const std::string strBackground = FILE_GetFileName(3457);
  const std::string strYes = FILE_GetFileName(215);
  const std::string strNo = FILE_GetFileName(216);
  auto* pDialog = new CDDDlgConfirm(pt, strBackground.c_str(), strYes.c_str(), strNo.c_str(), CPoint2i(40, 40),
                                    CPoint2i(150, 90), CPoint2i(300, 90), "LOCALTEXT_Ulvo_BTTL_CONFIRM_RETREAT", false,
                                    CONFIRM_BUTTON1 | CONFIRM_BUTTON2 | CONFIRM_LABEL_YES | CONFIRM_LABEL_NO, true);
  pDialog->m_nID = nDialogId;
  QueueDialog(pDialog);
}

// ---- left button press ----

void CDDModeBattle3D::OnLeftButtonDown(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const bool bCtrl = (wParam & plat::MK_CONTROL) != 0;
  const bool bShift = (wParam & plat::MK_SHIFT) != 0;
  const bool bReplay = IsReplayPlayback();
  const bool bFlagged = !GAME_IsIrda();
  // 1. Ability aiming is not active until the special abilities come.
  bool bMayStartRect = true;
  m_bListPopupClicked = false;

  // 2. The formation lists close when the press lands outside them.
  for (int32_t nList : {20340, 20544}) {
    CDDSprite* p = pScene->GetSprite(nList);
    if (p && p->IsVisible() && !p->HitTest(m_ptMouse, true, false, false)) {
      if (nList == 20340)
        HideArmyFormationList();
      else
        HideDivisionFormationList();
    }
  }

  // 3. The division-bar page tabs.
  if (m_bFriendArmyExists && !bReplay)
    for (int t = 0; t < 2; ++t) {
      CDDSprite* p = pScene->GetSprite(kPageTabFirst + t);
      if (p && p->IsVisible() && p->HitTest(m_ptMouse, true, false, false) && m_nDivBarPage != t) {
        m_nDivBarPage = t;
        break;
      }
    }

  // 4. The mini-map and what lies on it, with the view's turn undone.
  if (pScene->m_bHasMiniMap) {
    // The pointer goes to mini-map coordinates and back, so that sprites which turn with the view
    // are tested where they lie without the turn.
    const CPoint2i ptMini = pScene->ScreenToMiniMap(m_ptMouse, true);
    const CPoint2i ptOnMap = pScene->MiniMapToScreen(ptMini);
    CDDSprite* pHit = pScene->GetSpriteAtPoint(ptOnMap, false, nullptr, false, false);
    if (pHit && (pHit->m_dwFlags & RF_ROTATES_WITH_VIEW)) {
      const int32_t nId = pHit->m_nID;
      if (nId == kMiniMapFrame) {
        m_ptMiniMapPress = m_ptMouse;
      } else if (nId >= kViewButtonFirst && nId <= kViewButtonLast) {
        m_nPressedViewButton = nId;
        PressButton(pHit, true);
      } else if (nId == BATTLE_SPRITE_RESET_VIEW) {
        PressButton(pHit, true);
      } else if (nId >= kMiniMapMarkerFirst && nId <= kMiniMapMarkerLast) {
        // Holding Ctrl keeps the divisions that are already selected.
        if (!bReplay) SelectDivision(nId - kMiniMapMarkerFirst, true, !bCtrl);
      } else {
        const CRect2i rc = pScene->GetFieldRect();
        const CPoint2i F = pScene->MiniMapToField(ptMini);
        const CPoint2i P(F.m_nX - rc.m_nLeft, F.m_nY - rc.m_nTop);
        // On the mini-map a press gives the target and sends the order straight away with a
        // proposed heading. On the field the player can still drag the heading until the release.
        if (m_DivOrderMenu.m_bWaitingForTarget) {
          m_DivOrderMenu.m_ptTarget = P;
          m_DivOrderMenu.m_Heading = GetTargetHeading(P);
          m_DivOrderMenu.m_bWaitingForTarget = false;
          m_DivOrderMenu.m_bDraggingHeading = false;
          GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
          SendDivisionOrders(!bCtrl);
        } else if (CFriendArmyOrderMenu* pMenu = GetArmyMenuWaitingForTarget()) {
          pMenu->TakeTarget(P, GetArmyMenuHeading(*pMenu), false);
          GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
          // With no menu waiting, the press moves the view instead, but where the view is kept
          // near the army, only to points that pass that test.
          SendArmyMenuOrder(*pMenu);
        } else if (!m_bKeepViewNearArmy || IsViewPointNearArmy(P, false)) {
          pScene->CentreOnMiniMapPoint(ptMini);
        }
      }
      return;
    }
  }

  // 5. A menu that waits for a target takes the field point.
  CDDSprite* S = pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false);
  // A fixed sprite covers the field, so a press on it cannot be a target. It cancels the waiting
  // order and then goes on to step 6, where the sprite still gets its click.
  const bool bBlocks = S && (S->m_dwFlags & RF_FIXED);
  if (m_DivOrderMenu.m_bWaitingForTarget) {
    if (bBlocks) {
      CloseOrderMenuA();
    } else {
      const CPoint2i P = GetPointerFieldPoint();
      if (bFlagged && !S) {
        (void)PlaceMarkersAtPointer(45113);
        ShowDestinationMarkers(true);
      }
      // The target is settled now; the heading is a first guess that OnLeftButtonUp replaces.
      // Clearing the waiting flag and setting the drag flag together is what makes the release
      // send the order.
      m_DivOrderMenu.m_ptTarget = P;
      m_DivOrderMenu.m_bWaitingForTarget = false;
      m_DivOrderMenu.m_bDraggingHeading = true;
      m_DivOrderMenu.m_Heading = GetTargetHeading(P);
      if (m_dwCursorFlags & BATTLE_CURSOR_DEST) m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_DEST) | BATTLE_CURSOR_DEST_PRESSED;
      return;
    }
  } else if (CFriendArmyOrderMenu* pMenu = GetArmyMenuWaitingForTarget()) {
    if (bBlocks) {
      if (pMenu == &m_ArmyOrderMenu)
        CloseOrderMenuB();
      else
        CloseFriendArmyOrderMenu();
    } else {
      // True is passed here, where the mini-map passes false, and no order is sent yet; that is
      // left to the release.
      pMenu->TakeTarget(GetPointerFieldPoint(), GetArmyMenuHeading(*pMenu), true);
      return;
    }
  }

  // 6. Sprites and the field.
  if (S) {
    const int32_t nId = S->m_nID;
    const int nBarDiv = GetDivisionOfBarSprite(nId);
    if (nId == kPanelHelpButton) {
      m_bHelpButtonPressed = true;
    } else if (nId >= kViewButtonFirst && nId <= kViewButtonLast) {
      m_nPressedViewButton = nId;
      PressButton(S, true);
    } else if (bReplay) {
      // During playback only the view buttons and the help button act.
    } else if (nBarDiv >= 0) {
      // Ctrl or Shift adds to the selection or takes from it. A plain press selects this division
      // alone and, if its panel has just been raised, centres the view on it.
      const bool bExclusive = !bCtrl && !bShift;
      const bool bRaised = ToggleDivisionPanelSprite(nBarDiv);
      SelectDivision(nBarDiv, bRaised, bExclusive);
      if (bRaised && bExclusive)
        if (CArmy* pLocal = GetLocalArmy())
          if (CDivision* d = pLocal->FindDivision(nBarDiv, false)) {
            const CRect2i rc = pScene->GetFieldRect();
            pScene->CentreOnFieldPoint(CPoint2i(d->GetPosition().m_nX + rc.m_nLeft, d->GetPosition().m_nY + rc.m_nTop));
          }
    } else if (nId >= kFriendDivButtonFirst && nId <= kFriendDivButtonLast) {
      for (int32_t k = kFriendDivButtonFirst; k < kFriendDivButtonLast; ++k)
        if (CDDSprite* p = pScene->GetSprite(k)) p->SetColumn(0);
      S->SetColumn(1);
      if (m_bFriendArmyExists)
        if (CArmy* a = FindArmy(m_nFriendArmyID))
          if (CDivision* d = a->FindDivision(nId - kFriendDivButtonFirst, false)) {
            const CRect2i rc = pScene->GetFieldRect();
            pScene->CentreOnFieldPoint(CPoint2i(d->GetPosition().m_nX + rc.m_nLeft, d->GetPosition().m_nY + rc.m_nTop));
          }
    } else if (nId == BATTLE_SPRITE_DIV_ABILITIES) {
      // The abilities button opens its menu on the release; it gives no order, so no target is
      // waited for.
      if (!m_listSelectedDivs.IsEmpty()) PressButton(S, true);
    } else if (nId >= kDivButtonFirst && nId <= kDivButtonLast) {
      if (!m_listSelectedDivs.IsEmpty()) {
        PressButton(S, true);
        const int nFlag = GetDivOrderFlagOfButton(nId);
        PlayAckSound(GetDivOrderSound(nFlag));
        bool bWait = true;
        // The action decides when the order goes out. Regroup waits for the button's release,
        // retreat for the player's answer, a formation for a choice from the list, and stop is
        // sent at once. The others wait for a target on the field or the mini-map.
        switch (nFlag) {
          case DIV_ORDER_REGROUP:
            bWait = false;
            m_DivOrderMenu.m_bWaitingForTarget = false;
            GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
            // Read in step 5 of OnLeftButtonUp, which then sends the order without asking for a
            // target.
            m_DivOrderMenu.m_bDispatchOnRelease = true;
            break;
          case DIV_ORDER_RETREAT:
            bWait = false;
            OpenRetreatConfirmation(BATTLE_DLG_DIV_RETREAT);
            break;
          case DIV_ORDER_FORMATION:
            bWait = false;
            m_DivOrderMenu.m_bFormationMenuOpen = true;
            ShowDivisionFormationList();
            break;
          default:
            break;
        }
        m_DivOrderMenu.m_bDraggingHeading = false;
        m_DivOrderMenu.m_nAction = nFlag;
        // Tested before bWait, which is still true for this action; the other way round, a stop
        // order would wait for a target.
        if (nFlag == DIV_ORDER_STOP) {
          m_DivOrderMenu.m_bWaitingForTarget = false;
          GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
          m_DivOrderMenu.m_bInPlace = true;
          SendDivisionOrders(true);
        } else if (bWait) {
          m_DivOrderMenu.m_bWaitingForTarget = true;
          // Outside Irda the cursor follows the cursor flags, so it is set by hand only here.
          if (!bFlagged) GAME_SetCursorStyle(CURSOR_STYLE_DESTINATION, false);
        }
      }
    } else if (nId == BATTLE_SPRITE_RESET_VIEW || (nId >= kFormationListFirst && nId <= kFormationListLast)) {
      PressButton(S, true);
    } else if (nId == BATTLE_SPRITE_END_BUTTON) {
      if (bFlagged)
        PressButton(S, true);
      else
        S->SetColumn(1);
    } else if (nId == -1) {
      pScene->SetSelectionRect(static_cast<float>(m_ptMouse.m_nX), static_cast<float>(m_ptMouse.m_nY),
                               static_cast<float>(m_ptMouse.m_nX), static_cast<float>(m_ptMouse.m_nY));
    }
  } else if (!bReplay) {
    // A press on one of the local army's own living units selects its whole division; elsewhere on
    // the field it starts a rectangle. That rectangle has no size yet, and if it keeps none the
    // release treats it as a click.
    CUnit* pUnit = GetUnitUnderPointer();
    if (pUnit && pUnit->m_nArmyID == m_nLocalArmyID && pUnit->m_bAlive && pUnit->m_bOnField && !pUnit->m_bLost) {
      SelectDivision(pUnit->m_nDivID, true, !bCtrl);
    } else if (bMayStartRect) {
      pScene->SetSelectionRect(static_cast<float>(m_ptMouse.m_nX), static_cast<float>(m_ptMouse.m_nY),
                               static_cast<float>(m_ptMouse.m_nX), static_cast<float>(m_ptMouse.m_nY));
    }
  }

  // 7. The army order buttons.
  if (!bReplay && m_pArmyOrderBtnForward && m_pArmyOrderBtnForward->IsVisible()) {
    for (int i = 0; i < 8; ++i) {
      CDDCmdBtn* b = GetArmyOrderButton(i);
      if (!b || !b->IsVisible() || !b->HitTest(m_ptMouse, false, false, false)) continue;
      b->SetPressed(true);
      if (b->m_nID == kArmyButtonFirst + 3)
        LogMessage(LOG_DETAIL, "Received Hit Message for army move right order\n");
      // The formation button acts on the press by opening its list; the other buttons are marked
      // as pressed and act on the release.
      if (b->m_nID == kArmyButtonFormation) {
        m_ArmyOrderMenu.m_bFormationMenuOpen = true;
        ShowArmyFormationList();
        m_ArmyOrderMenu.m_bDraggingHeading = false;
        m_nArmyOrderAction = kArmyOrderFormation;
      }
    }
  }
  // 8. The allied army's order buttons.
  if (m_bFriendArmyExists && !bReplay)
    for (int i = 0; i < 5; ++i) {
      CDDSprite* p = pScene->GetSprite(kFriendArmyButtonFirst + i);
      if (p && p->IsVisible() && p->HitTest(m_ptMouse, false, false, false)) PressButton(p, true);
    }
  // 10. The division's text menu: an icon or entry shows itself pressed; a press elsewhere closes
  // the menu (unless an order waits for its target) and hides the ability's ring.
  if (bFlagged) PressSpecialIcons(pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false));
  // The pressed destination shows on the cursor while the heading is dragged.
  if ((m_dwCursorFlags & BATTLE_CURSOR_DEST) && m_DivOrderMenu.m_bDraggingHeading)
    m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_DEST) | BATTLE_CURSOR_DEST_PRESSED;
}

// ---- left button release ----

void CDDModeBattle3D::OnLeftButtonUp(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const bool bCtrl = (wParam & plat::MK_CONTROL) != 0;
  const bool bShift = (wParam & plat::MK_SHIFT) != 0;
  const bool bReplay = IsReplayPlayback();
  const bool bFlagged = !GAME_IsIrda();
  // Every release ends the help button's press and the mini-map press.
  m_bHelpButtonPressed = false;
  // An ability given from its menu ends the selection once the release is done.
  bool bClearSelection = false;
  m_ptMiniMapPress = CPoint2i(-1000, -1000);

  // 2. The panel buttons that act on the release (flagged variants).
  if (bFlagged) {
    // The id is -1 when there is no sprite under the pointer. An id in the icon range therefore
    // means T exists, which makes dereferencing it below valid.
    CDDSprite* T = pScene->GetSpriteAtPoint(m_ptMouse, false, nullptr, false, false);
    const int32_t nId = T ? T->m_nID : -1;
    bool bSubMenu = false;
    if (IsAbilitySubMenuOpener(nId)) {
      bSubMenu = true;
      OpenAbilityMenu(true, T, &m_listSelectedDivs);
    } else if (nId >= BATTLE_SPRITE_ABILITY_ICON_FIRST && nId <= BATTLE_SPRITE_MENU_HOVER_LAST) {
      bClearSelection = ReleaseSpecialIcon(*T);
    } else if (nId == 129 || nId == 130 || nId == 131) {
      PressButton(T, false);
    } else if (nId == kStanceAggressive || nId == kStanceDefensive || nId == kStanceHold) {
      if (!bReplay)
        SendStanceOrders(nId == kStanceAggressive ? 2 : nId == kStanceDefensive ? 512 : 128);
    } else if (nId == kHelpButton) {
      QueueDialog(new CDlgHelp(BATTLE_HELP_CONTEXT, true));
    } else if (nId == kMenuButton) {
      OpenEscMenu(false, false, 1);
    } else if (!T) {
      if (CDDSprite* p = pScene->GetSprite(kDivButtonLast)) PressButton(p, false);
    }
    // Other releases hide the order icons; the one that has just opened the ability menu must not,
    // or the menu would vanish at once.
    if (!bSubMenu) HideSpecialOrderIcons(false, m_ptMouse, &m_listSelectedDivs);
    if (bCtrl && !m_bDoubleClicksEnabled) CentreViewOnScreenPoint(m_ptMouse);
  }

  // 3. The End button.
  OnEndButtonReleased();

  // 4. The selection rectangle.
  std::vector<int> collected;
  {
    float l = pScene->m_fSelLeft, r = pScene->m_fSelRight, t = pScene->m_fSelTop, b = pScene->m_fSelBottom;
    // Four zeros mean that no rectangle was started. The block ends by writing four zeros again,
    // so a rectangle is judged once.
    if (l != 0.0f || r != 0.0f || t != 0.0f || b != 0.0f) {
      // A rectangle dragged up or to the left has its sides exchanged, and both the size test and
      // the planes need them in order.
      if (l > r) std::swap(l, r);
      if (t > b) std::swap(t, b);
      // Less than one pixel both ways is a click on open field. It clears the selection unless
      // Ctrl is held or the division list is open, since a click there is meant for the list.
      if (r - l < 1.0f && b - t < 1.0f) {
        CDDSprite* pList = pScene->GetSprite(20544);
        const bool bListShown = pList && pList->IsVisible();
        if (!m_bListPopupClicked && !bListShown && !bCtrl) DeselectAllDivisions();
      } else if (!bReplay) {
        // The ordered sides go back into the scene before the planes are asked for, since
        // GetSelectionPlanes is given nothing but the array to fill.
        pScene->m_fSelLeft = l;
        pScene->m_fSelRight = r;
        pScene->m_fSelTop = t;
        pScene->m_fSelBottom = b;
        CPlane3f planes[4];
        pScene->GetSelectionPlanes(planes);
        // Inside is the side of the rectangle's centre on every plane.
        const CPickRay centre = pScene->GetPickRay(CPoint2i(static_cast<int>((l + r) / 2), static_cast<int>((t + b) / 2)));
        // A point one step along the centre ray lies inside the rectangle's view. Comparing sides
        // with this point means the code need not know which way each plane's normal points.
        const CVector3f c = centre.m_vOrigin + centre.m_vDir;
        int aInside[4];
        for (int i = 0; i < 4; ++i) aInside[i] = planes[i].WhichSide(c);
        const CRect2i rc = pScene->GetFieldRect();
        if (CArmy* pLocal = GetLocalArmy())
          for (CDivision* d : pLocal->m_listDivisions.m_lstDivisions) {
            if (!d || !d->m_bInTheField || d->m_bWithdrawn) continue;
            bool bHit = false;
            // One living, present unit inside the rectangle is enough to catch the whole division,
            // so the search stops at the first.
            for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits) {
              if (!u || u->m_nArmyID != m_nLocalArmyID || u->m_nDivID != d->m_nDivID || !u->m_bAlive || !u->m_bPresent)
                continue;
              const CPoint2i p = u->GetPosition(false);
              // A field point (x, y) becomes (x, altitude, y) in the scene, with the field's
              // corner added to match the planes.
              const CVector3f v(static_cast<float>(p.m_nX + rc.m_nLeft), static_cast<float>(u->m_dAltitude),
                                static_cast<float>(p.m_nY + rc.m_nTop));
              bool bIn = true;
              for (int i = 0; i < 4 && bIn; ++i) {
                const int side = planes[i].WhichSide(v);
                // Side 0 is on the plane itself and counts as inside.
                if (side != 0 && side != aInside[i]) bIn = false;
              }
              if (bIn) {
                bHit = true;
                break;
              }
            }
            if (bHit) collected.push_back(d->m_nDivID);
          }
        // Without Shift or Ctrl the new rectangle replaces the selection. The caught divisions are
        // added in step 11, after the orders have been dealt with.
        if (!bShift && !bCtrl) DeselectAllDivisions();
      }
      pScene->SetSelectionRect(0.0f, 0.0f, 0.0f, 0.0f);
    }
  }

  // 5. The completion of an order.
  if (m_DivOrderMenu.m_bDispatchOnRelease) {
    SendDivisionOrders(true);
  } else if (m_DivOrderMenu.m_bFormationMenuOpen) {
    m_DivOrderMenu.m_bFormationMenuOpen = false;
    CloseOrderMenuA();
    ShowDivisionFormationList();
  } else if (m_DivOrderMenu.m_bDraggingHeading) {
    const CPoint2i P = GetPointerFieldPoint();
    m_DivOrderMenu.m_bDraggingHeading = false;
    GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
    // If the pointer has moved since the press, the heading runs from the target to the release
    // point: pressing at (100, 100) and releasing at (200, 100) points along x. Without a move it
    // runs from a selected division to the target; with several selected, the last one found
    // decides.
    if (P != m_DivOrderMenu.m_ptTarget) {
      m_DivOrderMenu.m_Heading.SetFromPoints(m_DivOrderMenu.m_ptTarget, P);
      m_DivOrderMenu.m_bHeadingChosen = true;
    } else if (CArmy* pLocal = GetLocalArmy()) {
      for (int n : m_listSelectedDivs.m_lstValues)
        if (CDivision* d = pLocal->FindDivision(n, false))
          m_DivOrderMenu.m_Heading.SetFromPoints(d->GetPosition(), m_DivOrderMenu.m_ptTarget);
    }
    ShowDestinationMarkers(false);
    SendDivisionOrders(!bCtrl);
  } else if (m_FriendArmyOrderMenu.m_bDispatchOnRelease) {
    SendFriendArmyOrder();
  } else if (m_FriendArmyOrderMenu.m_bDraggingHeading) {
    CompleteArmyMenuDrag(m_FriendArmyOrderMenu);
  } else if (m_ArmyOrderMenu.m_bDispatchOnRelease) {
    SendArmyOrder();
  } else if (m_ArmyOrderMenu.m_bFormationMenuOpen) {
    m_ArmyOrderMenu.m_bFormationMenuOpen = false;
    CloseOrderMenuB();
    ShowArmyFormationList();
  } else if (m_ArmyOrderMenu.m_bDraggingHeading) {
    CompleteArmyMenuDrag(m_ArmyOrderMenu);
  } else if (m_nPressedViewButton == -1) {
    HandleResetViewButton();
  } else {
    ExecuteViewButton();
  }

  // 6. The army order buttons: the first pressed one under the pointer acts.
  static constexpr struct {
    int32_t nType;
    int x, y;
  } kArmyOrders[8] = {{3, 0, 10000}, {4, 0, -10000}, {5, 10000, 0}, {6, -10000, 0},
                      {7, -1000, -1000}, {8, -1000, -1000}, {9, -1000, -1000}, {11, -1000, -1000}};
  for (int i = 0; i < 8; ++i) {
    const int nButton = i == 7 ? 8 : i;  // the formation button acts on its press
    CDDCmdBtn* b = GetArmyOrderButton(nButton);
    // Pressed and still under the pointer: dragging off a button before letting go calls the order
    // off.
    if (!b || !b->IsPressed() || !b->HitTest(m_ptMouse, false, false, false)) continue;
    // Retreat asks for confirmation first, so its row in the table is not sent from here.
    if (b == m_pArmyOrderBtnRetreat) {
      if (m_pArmyOrderBtnFormationAbility && m_pArmyOrderBtnFormationAbility->GetColumn() == 2)
        m_pArmyOrderBtnFormationAbility->SetPressed(false);
      OpenRetreatConfirmation(BATTLE_DLG_ARMY_RETREAT);
    } else {
      QueueArmyOrder(m_nLocalArmyID, kArmyOrders[i].nType, CPoint2i(kArmyOrders[i].x, kArmyOrders[i].y));
    }
    break;
  }
  // 7. The allied army's order buttons.
  if (m_bFriendArmyExists)
    for (int i = 0; i < 5; ++i) {
      CDDSprite* p = pScene->GetSprite(kFriendArmyButtonFirst + i);
      // The pressed test comes first because it accepts a null sprite; only after it may p be
      // dereferenced.
      if (!IsPressedButton(p) || !p->HitTest(m_ptMouse, false, false, false)) continue;
      // The first four buttons choose an action and wait for a target on the field, while the
      // fifth queues its order now. The types are not in button order: the second button gives 16
      // and the third 15.
      if (i < 4) {
        static constexpr int32_t kFriendTypes[4] = {14, 16, 15, 17};
        m_nFriendArmyOrderAction = kFriendTypes[i];
        m_FriendArmyOrderMenu.m_bDraggingHeading = false;
        m_FriendArmyOrderMenu.m_bWaitingForTarget = true;
        GAME_SetCursorStyle(CURSOR_STYLE_DESTINATION, false);
      } else {
        QueueArmyOrder(m_nFriendArmyID, 18, CPoint2i(-1000, -1000));
      }
      break;
    }
  // 8. The army buttons show their normal cell again.
  for (int i = 0; i < 8; ++i)
    if (CDDCmdBtn* b = GetArmyOrderButton(i)) b->SetPressed(false);
  if (m_bFriendArmyExists)
    if (CDDSprite* p = pScene->GetSprite(kFriendArmyButtonFirst + 4)) PressButton(p, false);

  // 9.-10. Paging and picking in the formation lists.
  if (!bReplay) {
    // These run after step 5, so a formation picked here starts an order that this same release
    // cannot also complete.
    ReleaseFormationList(true);
    ReleaseFormationList(false);
  }
  // 11. The divisions the rectangle caught.
  for (int n : collected) SelectDivision(n, true, false);
  // 12.
  if (m_bPanelFollowsSelection) ShowPanelsForSelection();
  // This comes after the steps that still need the selection.
  if (bClearSelection) DeselectAllDivisions();
  // 13.
  if (m_dwCursorFlags & BATTLE_CURSOR_DEST_PRESSED) m_dwCursorFlags = (m_dwCursorFlags & ~BATTLE_CURSOR_DEST_PRESSED) | BATTLE_CURSOR_DEST;
  UpdateCursorStyle();
  // Cleared last, so the flag covers the whole release that follows a double click.
  m_bLeftDoubleClicked = false;
}

// Works out the flag word afresh from the pointer's place and the selection, then applies a cursor
// if the word has changed. The pressed bits carry over from the handlers.
void CDDModeBattle3D::UpdateCursorFlags() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  // Drops the eight edge bits, 0x20 to 0x1000, so an edge the pointer has left does not linger.
  uint32_t f = m_dwCursorFlags & ~0x1FE0u;
  const CPoint2i p = m_ptMouse;
  if (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA)) {
    // With divisions selected, a visible unit of another army on the field under the pointer is
    // a target (unless the pointer already shows it pressed); the pointer shows a destination
    // while divisions are selected, the pressed one when it was pressed.
    const bool bSelected = !m_listSelectedDivs.IsEmpty();
    const CUnit* pUnder = bSelected ? GetUnitUnderPointer() : nullptr;
    if (pUnder && pUnder->IsVisibleToPlayer() && pUnder->m_bOnField &&
        pUnder->m_nArmyID != m_nLocalArmyID) {
      // The enemy target bit and the plain target bit are not set together here: while the first
      // is on, the second is not added.
      if (!(f & BATTLE_CURSOR_TARGET_ENEMY)) f |= BATTLE_CURSOR_TARGET;
    } else {
      f &= ~(BATTLE_CURSOR_TARGET | BATTLE_CURSOR_TARGET_ENEMY);
    }
    if (!bSelected)
      f &= ~(BATTLE_CURSOR_DEST | BATTLE_CURSOR_DEST_PRESSED);
    else if (f & BATTLE_CURSOR_DEST_PRESSED)
      f &= ~BATTLE_CURSOR_DEST;
    else
      f |= BATTLE_CURSOR_DEST;
  }
  const bool l = p.m_nX <= m_nScrollEdgeLeft, r = p.m_nX >= m_nScrollEdgeRight;
  const bool t = p.m_nY <= m_nScrollEdgeTop, b = p.m_nY >= m_nScrollEdgeBottom;
  // Corners are tested before sides because a corner meets both side conditions: left and top
  // together give 0x40, not 0x80 or 0x20. Points on the edge values themselves count as at the
  // edge.
  if (l && t)
    f |= 0x40;
  else if (l && b)
    f |= 0x100;
  else if (r && b)
    f |= 0x400;
  else if (r && t)
    f |= 0x1000;
  else if (l)
    f |= 0x80;
  else if (r)
    f |= 0x800;
  else if (t)
    f |= 0x20;
  else if (b)
    f |= 0x200;
  // This bit outranks targets and destinations in the style table, so over the interface the plain
  // pointer shows even while divisions are selected.
  if (pScene->GetSpriteAtPoint(p, false, nullptr, false, false))
    f |= 0x10;
  else
    f &= ~0x10u;
  if ((f & BATTLE_CURSOR_DEST) && (f & BATTLE_CURSOR_DEST_PRESSED)) f &= ~BATTLE_CURSOR_DEST_PRESSED;
  m_dwCursorFlags = f;
  // The flags last applied are compared, so moving the pointer without a change does not set the
  // cursor again.
  if (m_dwCursorFlags != m_dwAppliedCursorFlags) UpdateCursorStyle();
}

// The allied army's menu is asked first, so it gets the target if both should be waiting. Null
// means that neither is; callers ask the division menu before this.
CFriendArmyOrderMenu* CDDModeBattle3D::GetArmyMenuWaitingForTarget() {
  if (m_FriendArmyOrderMenu.m_bWaitingForTarget) return &m_FriendArmyOrderMenu;
  if (m_ArmyOrderMenu.m_bWaitingForTarget) return &m_ArmyOrderMenu;
  return nullptr;
}

// Tells the two menus apart by address, so it must be given the member itself and not a copy. If
// the army is not found, the menu's own heading stands.
COrientation CDDModeBattle3D::GetArmyMenuHeading(const CFriendArmyOrderMenu& menu) const {
  CArmy* pArmy = &menu == &m_ArmyOrderMenu ? GetLocalArmy() : FindArmy(m_nFriendArmyID);
  return pArmy ? pArmy->m_Facing : menu.m_Heading;
}

// The release half of an army order's heading drag: the heading runs from the target chosen on the
// press to the pointer. The drag flag is cleared before sending, so a later release cannot send
// the order again.
void CDDModeBattle3D::CompleteArmyMenuDrag(CFriendArmyOrderMenu& menu) {
  const CPoint2i P = GetPointerFieldPoint();
  menu.m_bDraggingHeading = false;
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
  menu.m_Heading.SetFromPoints(menu.m_ptTarget, P);
  SendArmyMenuOrder(menu);
}

// Goes by address as well; a menu that is not the local army's is sent as the allied army's order.
void CDDModeBattle3D::SendArmyMenuOrder(CFriendArmyOrderMenu& menu) {
  if (&menu == &m_ArmyOrderMenu)
    SendArmyOrder();
  else
    SendFriendArmyOrder();
}
