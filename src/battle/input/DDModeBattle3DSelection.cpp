/*
 * Keeps the battle screen's 2D controls in step with the divisions the player has selected.
 * SelectDivision and DeselectAllDivisions change the selection list, the divisions' own selected
 * marks and the raised state of their panels. SelectDivision then refreshes the order panels,
 * which offer division orders while the list holds something and army orders while it is empty.
 * Sprites are addressed by number, and the helpers pass over a null scene or sprite. Other methods
 * close order menus and switch the mini-map, portrait flags and unit visibility.
 */
#include <algorithm>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine3d/3DScrollScene.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
CDDSprite* Sprite(CScene* pScene, int32_t nId) { return pScene ? pScene->GetSprite(nId) : nullptr; }

void SetShown(CScene* pScene, int32_t nId, bool bShow) {
  if (CDDSprite* p = Sprite(pScene, nId)) p->SetVisible(bShow);
}

// Both ends of the range are included. dynamic_cast yields null for a null sprite as well as for
// one that is no command button, so such numbers are passed over.
void ReleaseButtons(CScene* pScene, int32_t nFirst, int32_t nLast) {
  for (int32_t id = nFirst; id <= nLast; ++id)
    if (auto* b = dynamic_cast<CDDCmdBtn*>(Sprite(pScene, id))) b->SetPressed(false);
}
}  // namespace

bool CDDModeBattle3D::IsDivisionRouted(const CDivision& division) {
  return division.m_bWithdrawn || !division.m_bHasActiveUnits;
}

void CDDModeBattle3D::CloseOrderMenuA() {
  ReleaseButtons(m_pScene, 124, 133);
  m_DivOrderMenu.Reset();
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
}

void CDDModeBattle3D::CloseOrderMenuB() {
  ReleaseButtons(m_pScene, 5, 14);
  m_ArmyOrderMenu.Reset();
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
}

void CDDModeBattle3D::CloseFriendArmyOrderMenu() {
  ReleaseButtons(m_pScene, 17, 22);
  m_FriendArmyOrderMenu.Reset();
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
}

int CDDModeBattle3D::GetDivOrderFlagOfButton(int32_t nSpriteId) {
  switch (nSpriteId) {
    case 124: return DIV_ORDER_MOVE;
    case 125: return DIV_ORDER_CHARGE;
    case 126: return DIV_ORDER_ATTACK;
    case 127: return DIV_ORDER_STAND_GROUND;
    case 128: return DIV_ORDER_DEFENCE;
    case 129: return DIV_ORDER_REGROUP;
    case 130: return DIV_ORDER_RETREAT;
    case 131: return DIV_ORDER_STOP;
    case 132: return DIV_ORDER_FORMATION;
    default: return -1;
  }
}

// Returns -1 for an order without a sound, which includes DIV_ORDER_STOP, the order of button 131.
int CDDModeBattle3D::GetDivOrderSound(int nFlag) {
  switch (nFlag) {
    case DIV_ORDER_MOVE: return 31;
    case DIV_ORDER_CHARGE: return 25;
    case DIV_ORDER_ATTACK: return 27;
    case DIV_ORDER_STAND_GROUND: return 28;
    case DIV_ORDER_DEFENCE: return 29;
    case DIV_ORDER_REGROUP: return 26;
    case DIV_ORDER_RETREAT: return 30;
    case DIV_ORDER_FORMATION: return 24;
    default: return -1;
  }
}

// With bExclusive the old selection is dropped and nDivision becomes the only one, whatever
// bSelect says; otherwise bSelect adds or removes this one division. A number the local army does
// not have adds nothing, so an exclusive call with it leaves the selection empty.
void CDDModeBattle3D::SelectDivision(int nDivision, bool bSelect, bool bExclusive) {
  CArmy* pLocal = GetLocalArmy();
  // m_abPanelRaised remembers whether a panel is already up, so selecting a division twice moves
  // its sprite by BATTLE_PANEL_RAISE only once, and lowering it undoes exactly that step. The
  // index check limits n to the 25 panel numbers.
  const auto raise = [&](CDivision& d, bool bUp) {
    const int n = d.m_nDivID;
    if (!d.m_pOwnerSprite || n < 0 || n >= 25) return;
    if (bUp && !m_abPanelRaised[n]) {
      d.m_pOwnerSprite->SetY(d.m_pOwnerSprite->m_nY - BATTLE_PANEL_RAISE);
      m_abPanelRaised[n] = true;
    } else if (!bUp && m_abPanelRaised[n]) {
      d.m_pOwnerSprite->SetY(d.m_pOwnerSprite->m_nY + BATTLE_PANEL_RAISE);
      m_abPanelRaised[n] = false;
    }
  };
  const auto showByRoute = [](CDivision& d) {
    if (d.m_pOwnerSprite) d.m_pOwnerSprite->SetVisible(!IsDivisionRouted(d));
  };
  if (bExclusive) {
    // Has to come before the new entry is added, as it empties the list and lowers the panels of
    // the old selection.
    DeselectAllDivisions();
    if (CDivision* d = pLocal ? pLocal->FindDivision(nDivision, false) : nullptr) {
      d->SetSelected(true);
      raise(*d, true);
      if (d->m_nDivID != 0) showByRoute(*d);
      m_listSelectedDivs.AddTail(nDivision);
      showByRoute(*d);
    }
  } else if (CDivision* d = pLocal ? pLocal->FindDivision(nDivision, false) : nullptr) {
    d->SetSelected(bSelect);
    raise(*d, bSelect);
    if (bSelect) {
      // A number may stand in the list only once: ShowDivOrderPanel offers the ability button only
      // at a count of exactly 1, and a duplicate would make one division look like two.
      if (!m_listSelectedDivs.Contains(nDivision)) m_listSelectedDivs.AddTail(nDivision);
    } else {
      m_listSelectedDivs.m_lstValues.remove(nDivision);
    }
    showByRoute(*d);
  }
  if (m_bFriendArmyExists) m_nDivBarPage = 0;
  if (!m_listSelectedDivs.IsEmpty()) {
    const int nSmallest = *std::min_element(m_listSelectedDivs.m_lstValues.begin(), m_listSelectedDivs.m_lstValues.end());
    if (CDivision* d = pLocal ? pLocal->FindDivision(nSmallest, false) : nullptr) showByRoute(*d);
    SetShown(m_pScene, 0, false);
    SetShown(m_pScene, 1, false);
  }
  if (!GAME_IsIrda()) {
    if (m_listSelectedDivs.IsEmpty())
      m_dwCursorFlags &= ~0x01u;
    else
      m_dwCursorFlags |= 0x01u;
  }
  RefreshOrderPanels();
}

// Clears marks and lowers panels while the numbers are still in the list, then empties it. The
// order panels are not refreshed here, so a caller that leaves the selection empty has to see to
// that, as SelectDivision does with its last call.
void CDDModeBattle3D::DeselectAllDivisions() {
  CArmy* pLocal = GetLocalArmy();
  for (int n : m_listSelectedDivs.m_lstValues) {
    CDivision* d = pLocal ? pLocal->FindDivision(n, false) : nullptr;
    if (!d) continue;
    d->SetSelected(false);
    if (d->m_pOwnerSprite && n >= 0 && n < 25 && m_abPanelRaised[n]) {
      d->m_pOwnerSprite->SetY(d->m_pOwnerSprite->m_nY + BATTLE_PANEL_RAISE);
      m_abPanelRaised[n] = false;
    }
  }
  m_listSelectedDivs.RemoveAll();
  if (!GAME_IsIrda()) m_dwCursorFlags &= ~0x01u;
}

CDDCmdBtn* CDDModeBattle3D::GetArmyOrderButton(int nIndex) const {
  switch (nIndex) {
    case 0: return m_pArmyOrderBtnForward;
    case 1: return m_pArmyOrderBtnBackward;
    case 2: return m_pArmyOrderBtnLeft;
    case 3: return m_pArmyOrderBtnRight;
    case 4: return m_pArmyOrderBtnStop;
    case 5: return m_pArmyOrderBtnRetreat;
    case 6: return m_pArmyOrderBtnMorale;
    case 7: return m_pArmyOrderBtnFormation;
    case 8: return m_pArmyOrderBtnFormationAbility;
    default: return nullptr;
  }
}

void CDDModeBattle3D::ShowArmyOrderPanel() {
  const bool bShow = !IsReplayPlayback();
  for (int i = 0; i < 8; ++i)
    if (CDDCmdBtn* b = GetArmyOrderButton(i)) b->SetVisible(bShow);
  if (m_pArmyOrderBtnFormationAbility) m_pArmyOrderBtnFormationAbility->SetVisible(m_bFormationAbilityAvailable);
  if (!GAME_IsIrda()) {
    SetShown(m_pScene, 16, true);
    SetShown(m_pScene, 15, true);
  }
}

void CDDModeBattle3D::HideArmyOrderPanel() {
  // Goes one button further than the loop in ShowArmyOrderPanel, as the formation ability button
  // is hidden whatever its availability flag says.
  for (int i = 0; i < 9; ++i)
    if (CDDCmdBtn* b = GetArmyOrderButton(i)) b->SetVisible(false);
  if (!GAME_IsIrda()) {
    SetShown(m_pScene, 16, false);
    SetShown(m_pScene, 15, false);
  }
}

void CDDModeBattle3D::ShowDivOrderPanel() {
  // Buttons 126 (attack) and 128 (defence) are passed over while m_bDivButtonsAttackEnabled is
  // false; they then keep the visibility they had.
  for (int32_t id = 124; id <= 132; ++id)
    if (m_bDivButtonsAttackEnabled || (id != 126 && id != 128)) SetShown(m_pScene, id, true);
  if (GAME_IsIrda()) return;
  RefreshStanceButtons();
  for (int32_t id = 134; id <= 136; ++id) SetShown(m_pScene, id, true);
  bool bAbilities = false;
  // The ability button needs exactly one selected division, not routed, with a living general who
  // has at least one flag of the mask 0x183ff, that is bits 0 to 9, 15 and 16. A general whose
  // only flag is bit 10 (0x400) gets no button.
  if (m_listSelectedDivs.GetCount() == 1)
    if (CArmy* pLocal = GetLocalArmy())
      if (CDivision* d = pLocal->FindDivision(m_listSelectedDivs.GetFirst(), false)) {
        const CPerson* g = d->m_pGeneral;
        bAbilities = g && (g->GetSpecialAbilityFlags() & 0x183ff) != 0 &&
                     g->m_bAlive && !IsDivisionRouted(*d) && d->m_bHasActiveUnits;
      }
  SetShown(m_pScene, 133, bAbilities);
}

void CDDModeBattle3D::HideDivOrderPanel() {
  for (int32_t id = 124; id <= 132; ++id) SetShown(m_pScene, id, false);
  if (GAME_IsIrda()) return;
  for (int32_t id = 134; id <= 136; ++id) SetShown(m_pScene, id, false);
  SetShown(m_pScene, 133, false);
}

// Does nothing while m_bInterfaceShown is false, so a change of selection does not bring the
// panels back onto a hidden interface.
void CDDModeBattle3D::RefreshOrderPanels() {
  if (m_bInterfaceShown) ShowPanelsForSelection();
}

void CDDModeBattle3D::ShowPanelsForSelection() {
  if (!m_listSelectedDivs.IsEmpty()) {
    HideArmyOrderPanel();
    ShowDivOrderPanel();
  } else {
    HideDivOrderPanel();
    ShowArmyOrderPanel();
  }
}

// Presses a button only when the selected divisions share one stance: 2 and 2 press 134, while 2
// and 128 press none. The stance values 2, 512 and 128 equal DIV_ORDER_ATTACK, DIV_ORDER_DEFENCE
// and DIV_ORDER_STAND_GROUND.
void CDDModeBattle3D::RefreshStanceButtons() {
  if (GAME_IsIrda() || m_listSelectedDivs.IsEmpty() || !m_pScene) return;
  // The stance buttons show their normal cell unless the selection agrees on a stance.
  for (int32_t id = 134; id <= 136; ++id)
    if (auto* b = dynamic_cast<CDDCmdBtn*>(Sprite(m_pScene, id))) b->SetPressed(false);
  CArmy* pLocal = GetLocalArmy();
  if (!pLocal) return;
  int32_t nStance = -1;
  bool bFirst = true;
  for (int n : m_listSelectedDivs.m_lstValues) {
    CDivision* d = pLocal->FindDivision(n, false);
    if (!d) {
      if (bFirst) return;
      continue;
    }
    const int32_t s = d->m_Order.GetStance();
    if (bFirst) {
      if (s == -1) return;
      nStance = s;
      bFirst = false;
    } else if (s != nStance) {
      return;
    }
  }
  const int32_t nButton = nStance == 2 ? 134 : nStance == 512 ? 135 : nStance == 128 ? 136 : -1;
  if (auto* b = dynamic_cast<CDDCmdBtn*>(Sprite(m_pScene, nButton))) b->SetPressed(true);
}

bool CDDModeBattle3D::IsInterfaceShown() const { return GAME_IsIrda() || m_bInterfaceShown; }

void CDDModeBattle3D::ShowMiniMap(bool bShow) {
  SetShown(m_pScene, 303, bShow);
  SetShown(m_pScene, 302, bShow);
  CArmy* pLocal = GetLocalArmy();
  for (int32_t id = 305; id <= 313; ++id) SetShown(m_pScene, id, bShow);
  if (pLocal)
    for (CDivision* d : pLocal->m_listDivisions.m_lstDivisions) d->m_bMiniMapShown = bShow;
  // Division numbers are expected to run from 0 without gaps, since the first missing one ends the
  // loop. Marker 20315 + n belongs to division n, so division 3 uses 20318. It appears only if the
  // division's panel sprite is visible, so panel visibility has to be settled before this call.
  for (int n = 0; n < 25 && pLocal; ++n) {
    CDivision* d = pLocal->FindDivision(n, false);
    if (!d) break;
    const bool bMarker = bShow && d->m_pOwnerSprite && d->m_pOwnerSprite->IsVisible() && !IsDivisionRouted(*d);
    SetShown(m_pScene, 20315 + n, bMarker);
  }
  if (C3DScrollScene* pScene = GetScene3D()) pScene->m_bShowViewCone = bShow;
  m_bMiniMapShown = bShow;
  UpdateFlagMiniMapMarkers();
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      for (int32_t id : {23121, 23122, 22509, 22510}) SetShown(m_pScene, id, bShow);
      break;
    case EGameVariant::Brask:
      for (int32_t id : {23121, 23122}) SetShown(m_pScene, id, bShow);
      break;
    case EGameVariant::Ulvo:
      for (int32_t id : {22509, 22510}) SetShown(m_pScene, id, bShow);
      break;
    default:
      break;
  }
  if (!GAME_IsIrda()) SetShown(m_pScene, 22511, bShow && m_bEndConditionTimerShown);
}

void CDDModeBattle3D::ShowStrengthBar() {
  for (int32_t id : {22514, 23118, 23119}) SetShown(m_pScene, id, true);
}

void CDDModeBattle3D::HideStrengthBar() {
  for (int32_t id = 22513; id <= 23120; ++id) SetShown(m_pScene, id, false);
}

// Showing follows the parent: a flag whose parent is missing or hidden stays hidden even when
// bShow is true, so the parents have to be shown first.
void CDDModeBattle3D::ShowPortraitFlags(bool bShow) {
  for (int32_t id = 22318; id <= 22344; ++id)
    if (CDDSprite* p = Sprite(m_pScene, id))
      p->SetVisible(bShow && p->GetParent() && p->GetParent()->IsVisible());
}

void CDDModeBattle3D::SetAllUnitsVisibility(bool bVisible) {
  if (!m_pBattlefield) return;
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits)
    if (u) u->m_fVisibility = bVisible ? 1.0f : 0.0f;
}
