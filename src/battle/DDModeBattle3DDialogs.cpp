/*
 * Turns the player's answers to battle dialogs into battle state and keeps waiting dialogs moving.
 * A closing dialog is sorted by type and then by id: end dialogs can raise the end-of-battle
 * flags, retreat confirmations give orders, and talk bubbles bring up the next pop-up. Dialogs
 * wait in m_listPendingDialogs until m_pCurrentDialog is null. The flags raised here are acted on
 * later by RunEndOfBattle.
 */
#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

namespace {
// The army order that sounds the retreat.
constexpr int32_t kArmyOrderRetreat = 8;
// Pop-ups after which the division they name leaves the battle.
constexpr int32_t kPopupDivisionLeavesA = 5346;
constexpr int32_t kPopupDivisionLeavesB = 5349;
// Sprite of the division panel's retreat button.
constexpr int32_t kSpriteDivRetreatButton = 130;

void HideSprite(CScene* pScene, int32_t nId) {
  if (CDDSprite* p = pScene ? pScene->GetSprite(nId) : nullptr) p->SetVisible(false);
}
}  // namespace

// m_bEndBattleRequested marks an end somebody chose. In a network battle with opponents it makes
// RunEndOfBattle wait until the remote players have acknowledged the end frame; m_bEndBattle alone
// skips that exchange.
void CDDModeBattle3D::EndBattleForAll() {
  m_bEndBattle = true;
  m_bEndBattleRequested = true;
  WithdrawArmies();
}

// Returns 0 on every path. A dialog whose cast fails counts as unanswered: option -1, or a "no".
int CDDModeBattle3D::HandleDialogClosing(CDDDialog* pDialog) {
  if (!pDialog) return 0;
  const int32_t nId = pDialog->m_nID;
  switch (pDialog->m_nType) {
    case BATTLE_DLG_TYPE_OPTIONS: {
      auto* pOptions = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog);
      const int32_t nOption = pOptions ? pOptions->m_nResultOption : -1;
      const bool bLeave = nOption == 2 || (pOptions && pOptions->m_nResultValue == 1);
      if (nId == BATTLE_DLG_END || nId == BATTLE_DLG_END_VICTORY_B) {
        if (bLeave) {
          EndBattleForAll();
        } else if (CDDSprite* pEnd = m_pScene ? m_pScene->GetSprite(BATTLE_SPRITE_END_BUTTON) : nullptr) {
          pEnd->SetVisible(true);
        }
        if (nId == BATTLE_DLG_END && g_pRenderer) g_pRenderer->PopCursor();
      } else if (nId == BATTLE_DLG_END_DEFEAT_B) {
        // For battle type 4, option 1 fights on and option 2 leaves. For other types both answers
        // end the battle.
        if (m_BattleInfo.m_nBattleType == 4) {
          if (nOption == 1) {
            if (CDDSprite* pEnd = m_pScene ? m_pScene->GetSprite(BATTLE_SPRITE_END_BUTTON) : nullptr)
              pEnd->SetVisible(true);
          } else if (nOption == 2) {
            EndBattleForAll();
          }
        } else if (nOption == 1 || nOption == 2) {
          // The campaign's next mission (deployment again, or the main menu) joins with the
          // campaign's missions; the battle ends either way.
          m_bEndBattle = true;
          // The flags are set directly, not through EndBattleForAll, so no army is withdrawn here.
          m_bEndBattleRequested = true;
        }
      }
      break;
    }
    case BATTLE_DLG_TYPE_CONFIRM: {
      auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog);
      const bool bYes = pConfirm && pConfirm->m_bYes;
      if (nId == BATTLE_DLG_ARMY_RETREAT && bYes) {
        QueueArmyOrder(m_nLocalArmyID, kArmyOrderRetreat, CPoint2i(-1000, -1000));
      } else if ((nId == BATTLE_DLG_ARMY_RETREAT || nId == BATTLE_DLG_DIV_RETREAT) && !bYes) {
        // Without a "yes" the retreat button goes back to column 0, its released look.
        if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(kSpriteDivRetreatButton) : nullptr)
          p->SetColumn(0);
      }
      if (nId == BATTLE_DLG_DIV_RETREAT && bYes) {
        // The selected divisions retreat: an order without a target, sent at once.
        if (g_pSoundX) (void)g_pSoundX->Play(30, 0, 10000, 10000, CPoint2i(-1000, -1000));
        GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
        // The order menu is filled in as if retreat had been picked from it. This has to come
        // before SendDivisionOrders, whose only argument is a flag.
        m_DivOrderMenu.m_bWaitingForTarget = false;
        m_DivOrderMenu.m_bInPlace = false;
        m_DivOrderMenu.m_bDispatchOnRelease = true;
        m_DivOrderMenu.m_nAction = DIV_ORDER_RETREAT;
        SendDivisionOrders(true);
      }
      break;
    }
    case BATTLE_DLG_TYPE_PICTURE:
      if (nId == BATTLE_DLG_TALK_BUBBLE) {
        (void)ShowNextPopup();
        OnPopupClosed(pDialog);
        // A pending mission event makes RunEndOfBattle return early, so the battle can end only
        // after the last queued pop-up is gone. m_bMissionEventDone then keeps the mission check
        // from running again.
        if (m_listPopupMsgs.IsEmpty() && m_bMissionEventPending) {
          m_bMissionEventPending = false;
          m_bEndBattle = true;
          m_bMissionEventDone = true;
        }
      } else if (IsMultiplayerBattle() && m_bNetworkReinitFailed) {
        SignalModeChange(BATTLE_NEXT_MODE_MAIN_MENU);
      }
      break;
    default:
      break;
  }
  return 0;
}

// The pop-up carries the division's id in m_nOwnerValue, and only the local army's divisions are
// searched. Division 7 hides sprite 157 and, outside Irda, also 258 and 283.
void CDDModeBattle3D::OnPopupClosed(CDDDialog* pDialog) {
  if (!pDialog || (pDialog->m_nTextIndex != kPopupDivisionLeavesA &&
                   pDialog->m_nTextIndex != kPopupDivisionLeavesB))
    return;
  CArmy* pLocal = GetLocalArmy();
  if (!pLocal) return;
  CDivList divisions;
  pLocal->GetExtraSlotDivisions(divisions, false, false, true);
  for (CDivision* d : divisions.m_lstDivisions) {
    if (d->m_nDivID != pDialog->m_nOwnerValue) continue;
    HideSprite(m_pScene, 150 + d->m_nDivID);
    d->m_bWithdrawn = true;
    if (d->m_pStatusSprite1) d->m_pStatusSprite1->SetVisible(false);
    if (!GAME_IsIrda()) {
      HideSprite(m_pScene, 251 + d->m_nDivID);
      HideSprite(m_pScene, 276 + d->m_nDivID);
    }
  }
}

// Opens at most one waiting dialog per call. The time is stamped on opening, so time spent in the
// queue does not shorten a bubble's display.
void CDDModeBattle3D::UpdateDialogQueue() {
  if (!m_pCurrentDialog && !m_listPendingDialogs.empty()) {
    CDDDialog* pNext = m_listPendingDialogs.front();
    m_listPendingDialogs.pop_front();
    NewDialog(pNext);
    m_dwDialogOpenTime = plat::GetTime();
  }
  // A talk bubble that does not pause the battle closes after its display time.
  CDDDialog* p = m_pCurrentDialog;
  // The unsigned difference survives a clock wrap: opened at 0xFFFFFF00 and checked at 0x100 gives
  // 512 ms. A display time of -1 becomes the largest unsigned value, so such a bubble does not
  // time out.
  if (p && !p->m_bBlocking && p->m_nType == BATTLE_DLG_TYPE_PICTURE && p->m_nID == BATTLE_DLG_TALK_BUBBLE &&
      plat::GetTime() - m_dwDialogOpenTime > static_cast<uint32_t>(p->m_anOwnerData[0]))
    p->m_bCloseRequested = true;
}

void CDDModeBattle3D::OnEndButtonReleased() {
  CDDSprite* pEnd = m_pScene ? m_pScene->GetSprite(BATTLE_SPRITE_END_BUTTON) : nullptr;
  if (!pEnd) return;
  const int32_t nPressed = GAME_IsIrda() ? 1 : 2;
  // The battle ends only if the button was pressed and the mouse is still over it; releasing
  // elsewhere cancels.
  if (pEnd->GetColumn() == nPressed && pEnd->HitTest(m_ptMouse, true, false, false))
    EndBattleForAll();
  pEnd->SetColumn(0);
}

void CDDModeBattle3D::HandleEscMenuClosing(CDDDialog* pMenu) {
  if (g_pOptions) {
    // A higher setting gives a longer interval: 50 becomes 10, and values below 5 become 0.
    m_dwScrollInterval = static_cast<uint32_t>(g_pOptions->m_nScrollSpeed / 5);
    m_dwFrameInterval = static_cast<uint32_t>(g_pOptions->m_nGameSpeed);
  }
  // The effect billboards whose options changed join with the battle's billboards.
  SendMenuOpen(false);
  CDDMode::HandleEscMenuClosing(pMenu);
}
