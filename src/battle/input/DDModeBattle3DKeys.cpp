/*
 * Turns key presses and typed characters of the 3D battle into view changes, orders and interface
 * toggles. OnKeyDown takes virtual keys such as zoom, game speed, view bookmarks and division
 * selection, while OnChar takes letters and punctuation; both do nothing without a 3D scene. An
 * order letter goes through StartOrderKey, which fills m_DivOrderMenu and either sends the order
 * at once or leaves it waiting for a target. GiveOrderOnTheSpot then completes a waiting order
 * from where the troops stand. While a chat line is being typed in multiplayer, OnChar passes
 * characters on and no letter acts as a command.
 */
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "campaigndlg/DlgHelp.h"
#include "command/Division.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "engine3d/3DScrollScene.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"

namespace {
// Text blocks of the scene: the fast-forward factor, the chat caret and the chat input line.
constexpr int32_t kTextFastForward = 5;
constexpr int32_t kTextChatCaret = 35;
constexpr int32_t kTextChatInput = 36;
// The frame interval that PgUp and PgDn move, in 10 ms steps.
constexpr uint32_t kFastestFrameInterval = 20;
// A longer interval means a slower battle, so the slowest speed is the upper bound.
constexpr uint32_t kSlowestFrameInterval = 150;
constexpr int32_t kMaxFramesPerStep = 10;
// The army orders of the halt-and-reform key.
constexpr int32_t kArmyOrderHalt = 7;
constexpr int32_t kArmyOrderReform = 11;

// A pressed key has the high bit of its state set, which makes the value negative; the toggle bit
// at the low end has no effect on this test.
bool KeyDown(int nVirtualKey) { return plat::GetKeyState(nVirtualKey) < 0; }

void SetTextVisible(CTextBlock* p, bool bShow) {
  if (bShow)
    p->m_dwFlags &= ~RF_HIDDEN;
  else
    p->m_dwFlags |= RF_HIDDEN;
}
}  // namespace

// Refuses a step that would leave the range instead of clamping it: 30 goes down to 20, but 25
// stays 25 and 145 cannot go up. Testing before subtracting also keeps the unsigned value from
// wrapping below zero.
uint32_t CDDModeBattle3D::StepFrameInterval(uint32_t dwInterval, bool bFaster) {
  if (bFaster) return dwInterval >= kFastestFrameInterval + 10 ? dwInterval - 10 : dwInterval;
  return dwInterval + 10 <= kSlowestFrameInterval ? dwInterval + 10 : dwInterval;
}

// Clamps to 1..10, so one less than 1 stays 1 and one more than 10 stays 10.
int32_t CDDModeBattle3D::StepFramesPerStep(int32_t nFrames, bool bMore) {
  const int32_t n = nFrames + (bMore ? 1 : -1);
  return n < 1 ? 1 : n > kMaxFramesPerStep ? kMaxFramesPerStep : n;
}

// Numbers the upper key row from left to right: '1' gives 0, '9' gives 8, '0' gives 9, minus 10
// and plus 11. Any other key gives -1.
int CDDModeBattle3D::GetDivisionKeyEntry(int nVirtualKey) {
  if (nVirtualKey >= '1' && nVirtualKey <= '9') return nVirtualKey - '1';
  if (nVirtualKey == '0') return 9;
  if (nVirtualKey == plat::VK_OEM_MINUS) return 10;
  if (nVirtualKey == plat::VK_OEM_PLUS) return 11;
  return -1;
}

void CDDModeBattle3D::OnKeyDown(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const int nKey = static_cast<int>(wParam & 0xFFFF);
  switch (nKey) {
    case plat::VK_SHIFT:
      m_bShiftHeld = true;
      return;
    case plat::VK_CONTROL:
      m_bCtrlHeld = true;
      return;
    case plat::VK_PAUSE:
      if (!IsMultiplayerBattle()) ShowPausePicture();
      return;
    case plat::VK_PRIOR:
    case plat::VK_NEXT:
      m_dwFrameInterval = StepFrameInterval(m_dwFrameInterval, nKey == plat::VK_PRIOR);
      // The options take the new interval too, so the stored game speed follows the keys.
      if (g_pOptions) g_pOptions->m_nGameSpeed = static_cast<int32_t>(m_dwFrameInterval);
      return;
    case plat::VK_ADD:
      // Ctrl is tested first and wins when Shift is held as well. ZoomBy takes a relative step and
      // SetZoom a level to go to.
      if (m_bCtrlHeld)
        pScene->ZoomBy(static_cast<int32_t>(m_fMaxZoomLevel));
      else if (m_bShiftHeld)
        pScene->SetZoom(static_cast<int32_t>(GetDefaultZoomLevel()), false);
      else
        pScene->ZoomBy(5);
      return;
    case plat::VK_SUBTRACT:
      if (m_bCtrlHeld)
        pScene->SetZoom(static_cast<int32_t>(m_fMinZoomLevel), false);
      else
        pScene->ZoomBy(-5);
      return;
    case plat::VK_F1:
      QueueDialog(new CDlgHelp(BATTLE_HELP_CONTEXT, true));
      return;
    case plat::VK_F3:
    case plat::VK_F4:
      pScene->SetCameraMode(nKey == plat::VK_F3);
      return;
    default:
      break;
  }
  const int nEntry = GetDivisionKeyEntry(nKey);
  if (nEntry < 0) return;
  // The digits 1..8 keep view bookmarks with Ctrl and recall them with Shift; Ctrl+9 resets the
  // four standard ones. These ask the keyboard itself, not the remembered modifiers.
  if (nEntry < 8 && KeyDown(plat::VK_CONTROL)) {
    StoreViewBookmark(nEntry);
  } else if (nEntry < 8 && KeyDown(plat::VK_SHIFT)) {
    RecallViewBookmark(nEntry);
  } else if (nEntry == 8 && KeyDown(plat::VK_CONTROL)) {
    InitViewBookmarks();
  } else {
    // Also reached by combinations the branches above leave out, such as Shift+9 or Ctrl+0.
    SelectDivisionByKey(nEntry);
  }
}

// Goes from panel entry to division number to the local army's division, and gives up quietly if
// any link is missing.
void CDDModeBattle3D::SelectDivisionByKey(int nEntry) {
  C3DScrollScene* pScene = GetScene3D();
  CArmy* pLocal = GetLocalArmy();
  if (!pScene || !pLocal || nEntry < 0 || nEntry >= 12) return;
  // A negative number marks an entry without a division.
  const int nDivision = m_anPanelDivNumbers[nEntry];
  CDivision* d = nDivision >= 0 ? pLocal->FindDivision(nDivision, false) : nullptr;
  if (!d || nDivision >= BATTLE_DIVISION_SLOTS) return;
  CDDSprite* pPanel = pScene->GetSprite(BATTLE_SPRITE_DIV_PANEL_FIRST + nDivision);
  // A division whose panel is hidden cannot be selected by key.
  if (!pPanel || !pPanel->IsVisible()) return;
  if (!m_bCtrlHeld) {
    const CRect2i rc = pScene->GetFieldRect();
    // Division positions count from the corner of the field, so the field's left and top are added
    // to get the point to centre on.
    pScene->CentreOnFieldPoint(CPoint2i(d->GetPosition().m_nX + rc.m_nLeft, d->GetPosition().m_nY + rc.m_nTop));
  }
  SelectDivision(nDivision, true, !m_bCtrlHeld);
}

// Rewrites bookmarks 0 to 3 only; 4 to 7 keep what the player stored. Without a local army the
// views are laid out around a default orientation.
void CDDModeBattle3D::InitViewBookmarks() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  CArmy* pLocal = GetLocalArmy();
  COrientation army;
  if (pLocal) army = pLocal->m_Facing;
  const CRect2i rc = pScene->GetFieldRect();
  const CPoint2i C = rc.GetCentre();
  // The distance from the centre is a tenth more than half the field's width: a field 2000 wide
  // gives about 1100.
  const double d = 1.1 * static_cast<double>((rc.m_nRight - rc.m_nLeft) / 2);
  const int32_t nZoom = static_cast<int32_t>(m_fMinZoomLevel);
  // Bookmark 0 looks over the field from behind the army, 3 from the front, 1 and 2 the flanks.
  static constexpr struct {
    float fOffset;
    // Each heading is the offset turned by 180 degrees (-90 becomes 90, 90 becomes -90), so every
    // view faces back across the centre. Change the two together.
    float fHeading;
  } kViews[4] = {{180.0f, 0.0f}, {-90.0f, 90.0f}, {90.0f, -90.0f}, {0.0f, 180.0f}};
  for (int i = 0; i < 4; ++i) {
    COrientation dir = army;
    dir += kViews[i].fOffset;
    CPoint2i v;
    v.SetFromPolar(dir, d, true);
    m_aViewBookmarks[i].ptFocus = CPoint2i(C.m_nX + v.m_nX, C.m_nY + v.m_nY);
    m_aViewBookmarks[i].nZoom = nZoom;
    // Starts afresh from the army's facing before the turn is added, so repeated resets do not add
    // up.
    m_aViewBookmarks[i].heading = army;
    m_aViewBookmarks[i].heading += kViews[i].fHeading;
  }
}

void CDDModeBattle3D::ShowPausePicture() {
  // The picture's point is 50 short of the right edge and 70 percent down: a 1024 by 768 layout
  // gives (974, 537).
  const CSize2i screen = CDDModeBattle3D::GetLayoutSize();
  auto* pPicture = new CDDDlgClickableImage(
      "Brask\\images\\bttl\\bttl_icon_paused_multiplay_game.bmp",
      CPoint2i(screen.m_nCX - 50, static_cast<int>(screen.m_nCY * 0.7)), false);
  pPicture->m_nType = BATTLE_DLG_TYPE_PICTURE;
  pPicture->m_bCloseOnAnyKey = true;
  pPicture->m_bCloseOnClick = true;
  pPicture->m_bCloseOnRightClick = true;
  pPicture->m_bClicksInsideOnly = false;
  // The picture has the same type as the dialog closed below, so the pointer comparison there
  // keeps it from closing itself if it is already the current one.
  QueueDialog(pPicture);
  // A talk bubble in the way makes room for the picture.
  if (m_pCurrentDialog && m_pCurrentDialog != pPicture && m_pCurrentDialog->m_nType == BATTLE_DLG_TYPE_PICTURE)
    m_pCurrentDialog->m_bCloseRequested = true;
}

void CDDModeBattle3D::OnChar(WPARAM wParam) {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return;
  const int c = static_cast<int>(wParam & 0xFF);
  // Typing a chat line takes every character; the line itself travels with the battle wire.
  if (IsMultiplayerBattle() && m_bChatTyping) {
    HandleChatChar(static_cast<char16_t>(wParam & 0xFFFF));
    return;
  }
  // Capital P speeds up and small p slows down, which is why this runs before the switch folds the
  // case. The step count changes even if the text block is missing.
  if (!IsMultiplayerBattle() && (c == 'P' || c == 'p')) {
    m_nFramesPerStep = StepFramesPerStep(m_nFramesPerStep, c == 'P');
    if (CTextBlock* pText = pScene->GetTextBlock(kTextFastForward)) {
      char sz[16];
      std::snprintf(sz, sizeof sz, "FFx%d", m_nFramesPerStep);
      pText->SetTextFromNarrow(sz);
      // At factor 1 the battle runs normally and the text is hidden.
      SetTextVisible(pText, m_nFramesPerStep > 1);
    }
  }
  // True when GAME_IsIrda() is false. It then enables Q, W and, except in Ozul, E; it turns S from
  // stand ground into stop and disables R.
  const bool bFlagged = !GAME_IsIrda();
  switch (std::toupper(c)) {
    case ',':
    case '<':
    case '.':
    case '>':
      TurnView(*pScene, c == ',' || c == '<' ? -2.0f : 2.0f);
      break;
    case '/':
    case '?':
      m_bMiniMapShown = !m_bMiniMapShown;
      ShowMiniMap(m_bMiniMapShown);
      break;
    case ':':
    case ';':
      m_bAllUnitsVisible = !m_bAllUnitsVisible;
      m_bMiniMapShown = !m_bMiniMapShown;
      ShowMiniMap(m_bMiniMapShown);
      SetAllUnitsVisibility(m_bAllUnitsVisible);
      break;
    case 'A':
      StartOrderKey(DIV_ORDER_ATTACK);
      break;
    case 'C':
      StartOrderKey(DIV_ORDER_CHARGE);
      break;
    case 'D':
      StartOrderKey(DIV_ORDER_DEFENCE);
      break;
    case 'M':
      StartOrderKey(DIV_ORDER_MOVE);
      break;
    case 'G':
      StartOrderKey(DIV_ORDER_REGROUP);
      break;
    case 'R':
      if (!bFlagged) StartOrderKey(DIV_ORDER_RETREAT);
      break;
    case 'S':
      StartOrderKey(bFlagged ? DIV_ORDER_STOP : DIV_ORDER_STAND_GROUND);
      break;
    case 'E':
      if (bFlagged && GAME_GetVariant() != EGameVariant::Ozul) SendStanceOrders(512);
      break;
    case 'Q':
      if (bFlagged) SendStanceOrders(128);
      break;
    case 'W':
      if (bFlagged) SendStanceOrders(2);
      break;
    case 'J':
      // The halt is queued ahead of the reform. Both carry (-1000, -1000), the same point an order
      // menu starts with before a target is given.
      QueueArmyOrder(m_nLocalArmyID, kArmyOrderHalt, CPoint2i(-1000, -1000));
      QueueArmyOrder(m_nLocalArmyID, kArmyOrderReform, CPoint2i(-1000, -1000));
      break;
    case 'Y':
      GiveOrderOnTheSpot();
      break;
    case 'I':
      m_bShowPortraitFlags = !m_bShowPortraitFlags;
      ShowPortraitFlags(m_bShowPortraitFlags);
      break;
    case 'T':
      if (IsMultiplayerBattle()) StartChatTyping();
      break;
    case 'V':
      m_bKeepViewNearArmy = !m_bKeepViewNearArmy;
      break;
    case '\\':
    case '|':
      ToggleInterface();
      break;
    default:
      break;
  }
}

// Needs a selection. Regroup, retreat and stop are sent immediately; the other orders stay in the
// menu until a target arrives.
void CDDModeBattle3D::StartOrderKey(int nFlag) {
  if (m_listSelectedDivs.IsEmpty()) return;
  const bool bFlagged = !GAME_IsIrda();
  PlayAckSound(GetDivOrderSound(nFlag));
  m_DivOrderMenu.m_bDraggingHeading = false;
  m_DivOrderMenu.m_nAction = nFlag;
  switch (nFlag) {
    case DIV_ORDER_REGROUP:
    case DIV_ORDER_RETREAT:
      // Each division goes to its own regroup or retreat point.
      m_DivOrderMenu.m_bWaitingForTarget = false;
      GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
      // The menu flags must be in place before SendDivisionOrders is called, since the menu is
      // what describes the order.
      m_DivOrderMenu.m_bDispatchOnRelease = true;
      SendDivisionOrders(true);
      return;
    case DIV_ORDER_STOP:
      m_DivOrderMenu.m_bWaitingForTarget = false;
      GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
      m_DivOrderMenu.m_bInPlace = true;
      SendDivisionOrders(true);
      return;
    default:
      m_DivOrderMenu.m_bWaitingForTarget = true;
      // In the remaining cases the order waits for its target too, but the cursor stays as it is.
      if (!bFlagged || GAME_GetVariant() == EGameVariant::Ozul) GAME_SetCursorStyle(CURSOR_STYLE_DESTINATION, false);
      return;
  }
}

// Serves one waiting menu per call: the division menu first, then the friendly army's, then the
// local army's. With none waiting, nothing happens.
void CDDModeBattle3D::GiveOrderOnTheSpot() {
  if (m_DivOrderMenu.m_bWaitingForTarget) {
    CArmy* pLocal = GetLocalArmy();
    if (!pLocal) return;
    std::vector<CDivision*> divisions;
    // Selected numbers that no longer match a division are skipped; if none is left, the order
    // goes on waiting.
    for (int n : m_listSelectedDivs.m_lstValues)
      if (CDivision* d = pLocal->FindDivision(n, false)) divisions.push_back(d);
    if (divisions.empty()) return;
    if (divisions.size() == 1) {
      m_DivOrderMenu.m_ptTarget = divisions[0]->GetPosition();
      m_DivOrderMenu.m_Heading = divisions[0]->GetOrientation();
      m_DivOrderMenu.m_bHeadingChosen = true;
    } else {
      // Positions are averaged, so (100, 200) and (300, 400) give (200, 300). Headings are summed
      // as vectors because angles wrap: 350 and 10 degrees would average to 180, while their
      // vectors point to 0.
      int64_t x = 0, y = 0;
      double sx = 0.0, sy = 0.0;
      for (CDivision* d : divisions) {
        x += d->GetPosition().m_nX;
        y += d->GetPosition().m_nY;
        CPoint2i v;
        // The vector has whole-number coordinates, so a length of 1000 keeps its direction from
        // being lost to rounding.
        v.SetFromPolar(d->GetOrientation(), 1000.0, true);
        sx += v.m_nX;
        sy += v.m_nY;
      }
      // The count is made signed because dividing a negative sum by an unsigned size would convert
      // the sum to a huge positive number.
      const auto n = static_cast<int64_t>(divisions.size());
      m_DivOrderMenu.m_ptTarget = CPoint2i(static_cast<int>(x / n), static_cast<int>(y / n));
      m_DivOrderMenu.m_Heading.SetFromPoints(CPoint2i(0, 0),
                                             CPoint2i(static_cast<int>(sx), static_cast<int>(sy)));
      m_DivOrderMenu.m_bInPlace = true;
    }
    GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
    m_DivOrderMenu.m_bWaitingForTarget = false;
    m_DivOrderMenu.m_bDraggingHeading = false;
    SendDivisionOrders(false);
    return;
  }
  for (CFriendArmyOrderMenu* pMenu : {static_cast<CFriendArmyOrderMenu*>(&m_FriendArmyOrderMenu),
                                      static_cast<CFriendArmyOrderMenu*>(&m_ArmyOrderMenu)}) {
    if (!pMenu->m_bWaitingForTarget) continue;
    // The menu decides whose army supplies the target, which is the centre of the ground it
    // occupies, and the facing.
    CArmy* pArmy = pMenu == &m_ArmyOrderMenu ? GetLocalArmy() : FindArmy(m_nFriendArmyID);
    if (!pArmy) return;
    pMenu->TakeTarget(pArmy->GetOccupiedRect().GetCentre(), pArmy->m_Facing, false);
    GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
    SendArmyMenuOrder(*pMenu);
    return;
  }
}

void CDDModeBattle3D::ToggleInterface() {
  // The interface cannot be toggled when GAME_IsIrda() is true.
  if (GAME_IsIrda()) return;
  const EGameVariant v = GAME_GetVariant();
  const bool bStrengthBar = v == EGameVariant::Brask || v == EGameVariant::Ozul;
  if (IsInterfaceShown()) {
    HideArmyOrderPanel();
    HideDivOrderPanel();
    if (bStrengthBar) HideStrengthBar();
    m_bInterfaceShown = false;
    return;
  }
  ShowPanelsForSelection();
  // Showing the bar also needs this flag bit, whereas hiding it above depends on the variant
  // alone.
  if (bStrengthBar && (g_dwGameFlags2 & 0x80)) {
    ShowStrengthBar();
    if (CArmy* pLocal = GetLocalArmy())
      (void)UpdateStrengthBar(static_cast<int>(pLocal->GetAlliedStrengthShare() * 100.0));
  }
  m_bInterfaceShown = true;
}

void CDDModeBattle3D::StartChatTyping() {
  C3DScrollScene* pScene = GetScene3D();
  CTextBlock* pCaret = pScene ? pScene->GetTextBlock(kTextChatCaret) : nullptr;
  CTextBlock* pInput = pScene ? pScene->GetTextBlock(kTextChatInput) : nullptr;
  // Both text blocks are needed; without them typing does not start and letters keep acting as
  // commands.
  if (!pCaret || !pInput) return;
  std::u16string line(m_szLocalPlayerName);
  line += u": ";
  // Counts characters, not bytes, and leaves one for the terminator. A long name is cut to fit.
  const size_t nMax = sizeof m_szChatInput / sizeof m_szChatInput[0] - 1;
  if (line.size() > nMax) line.resize(nMax);
  // Clearing the whole buffer removes the previous line and leaves the copied text terminated.
  std::fill(std::begin(m_szChatInput), std::end(m_szChatInput), u'\0');
  std::copy(line.begin(), line.end(), m_szChatInput);
  pInput->SetText(m_szChatInput);
  SetTextVisible(pInput, true);
  // Measured after the text is set, so the caret lands right behind the name and colon.
  const int nWidth = GAME_GetTextSize(pInput, 0, false).m_nCX;
  pCaret->m_nX = pInput->m_nX + nWidth;
  pCaret->m_nY = pInput->m_nY;
  SetTextVisible(pCaret, true);
  // From here on OnChar hands characters to the chat line; the T that opened it is not part of the
  // text.
  m_bChatTyping = true;
}
