// The deployment screen's shared input and preview: dragging generals between the list and the
// formation slots, the slot arrows that turn and move a division slot and change its division
// formation, the automatic filling of the slots, and the preview that places a marker per
// division and a dot per unit where the battle will place them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battlefield/Battlefield.h"
#include "campaigndlg/DlgHelp.h"
#include "command/BattFormation.h"
#include "command/DivFormation.h"
#include "deployment/DDModeTctc.h"
#include "dialogs/DDDlgConfirm.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/text/LocalTextManager.h"
#include "shell/GameNetwork.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"

namespace {
CPoint2i TctcMousePoint(LPARAM lParam) {
  // These macros keep the sign of each coordinate, so a position left of or above the window stays
  // negative instead of becoming a large positive number.
  return {plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam)};
}
// The shift rounds down, for negative sums as well: edges 10 and 21 give 15, edges -4 and 1 give
// -2.
CPoint2i RectCentre(const CRect2i& r) { return {(r.m_nLeft + r.m_nRight) >> 1, (r.m_nTop + r.m_nBottom) >> 1}; }
}  // namespace

// Null both when there is no scene and when the scene is of another type, so callers test the
// result before use.
CDDStaticScene* CDDModeTctc::GetStaticScene() const { return dynamic_cast<CDDStaticScene*>(m_pScene); }

// The terrain's picture is probed by opening it. The default path is returned without such a test,
// so a returned path is not proof that the file exists.
std::string CDDModeTctc::GetBattlefieldPreviewImage() const {
  std::string path = std::string(FILE_GetVariantFolder()) + "images\\tctc\\tctc_" +
                     m_TctcInfo.m_strTerrainDataName.GetString() + ".jpg";
  CFileStream fs;
  if (fs.Open(path.c_str(), "rb")) return path;
  return std::string(FILE_GetVariantFolder()) + "images\\tctc\\tctc_bttl_data_TerrainDataDefault.jpg";
}

void CDDModeTctc::CreateSlotArrows() {
  // On castle and special battlefields m_pSlotArrows stays null. ShowSlotArrows, HideSlotArrows
  // and OnLeftButtonDown all test it, so slots there cannot be turned, moved or given another
  // division formation.
  if (!m_pBattlefield || m_pBattlefield->IsCastleBattlefield() || m_pBattlefield->IsSpecialBattlefield())
    return;
  if (!m_pScene) return;
  m_pSlotArrows = std::make_unique<CTctcSlotArrows>();
  const int32_t ids[4] = {129, 128, 130, 131};
  // The index carries the meaning, not the sprite id: OnLeftButtonDown takes 0 as turn, 1 as move,
  // 2 as previous and 3 as next division formation.
  for (int i = 0; i < 4; ++i) m_pSlotArrows->apArrows[i] = m_pScene->GetSprite(ids[i]);
}

// Places the arrows from the cached rcBounds, so after a slot has moved UpdateFormationSlots must
// run first or they appear at the old place.
void CDDModeTctc::ShowSlotArrows(int k) {
  if (!m_pSlotArrows || k < 0 || k >= TCTC_DIVISION_SLOTS) return;
  const CPoint2i c = RectCentre(m_aFormationSlots[k].rcBounds);
  // Rotate, move, next, previous from left to right under the slot.
  const int dx[4] = {-20, -10, 10, 0};
  for (int i = 0; i < 4; ++i)
    if (CDDSprite* p = m_pSlotArrows->apArrows[i]) {
      p->SetPosition(c.m_nX + dx[i], c.m_nY + 30, false);
      p->SetVisible(true);
    }
  m_pSlotArrows->nCentreX = c.m_nX;
  m_pSlotArrows->nCentreY = c.m_nY;
  m_pSlotArrows->nSlot = k;
  m_bSlotArrowsShown = true;
}

void CDDModeTctc::HideSlotArrows() {
  if (m_pSlotArrows)
    for (CDDSprite* p : m_pSlotArrows->apArrows)
      if (p) p->SetVisible(false);
  m_bSlotArrowsShown = false;
}

// Ties entry i and slot k together from both sides. It does not test whether the slot is taken and
// leaves m_nDetachmentCount alone: the caller picks a free slot and counts detachments, as
// AutoAssignGenerals does.
void CDDModeTctc::PlaceGeneralInSlot(int i, int k) {
  if (i < 0 || i >= TCTC_GENERAL_ENTRIES || k < 0 || k >= TCTC_FORMATION_SLOTS) return;
  CTctcGeneralEntry& e = m_aGeneralEntries[i];
  CTctcFormationSlot& slot = m_aFormationSlots[k];
  // State 0 means waiting in the list, 1 being dragged, and 2 + k standing in slot k, so slot 3 is
  // stored as 5.
  e.nState = 2 + k;
  if (e.pDragSprite) {
    e.pDragSprite->SetPosition(GetFormationSlotPos(k), true);
    e.pDragSprite->SetZOrder((slot.pMarker ? slot.pMarker->m_nZ : 0) + 1);
    e.pDragSprite->SetVisible(true);
  }
  if (e.pPortrait) e.pPortrait->SetVisible(false);
  slot.pGeneral = e.pDragSprite;
  slot.nPersonID = e.pPerson ? e.pPerson->m_nID : -1;
  // Each division slot owns 80 consecutive dots, four groups of twenty; slot 2 has 160 to 239.
  // Column 2 marks them as led, and OnLeftButtonDown sets column 0 again when the general is
  // lifted out.
  if (k < TCTC_DIVISION_SLOTS)
    for (int u = 0; u < 80; ++u)
      if (CDDSprite* d = m_apUnitDots[k * 80 + u]) d->SetColumn(2);
}

// Sends the general back to the list, even one picked up from a slot, because OnLeftButtonDown has
// already emptied that slot. m_nDraggedGeneral is not reset here.
void CDDModeTctc::CancelDrag(int i) {
  if (i < 0 || i >= TCTC_GENERAL_ENTRIES) return;
  CTctcGeneralEntry& e = m_aGeneralEntries[i];
  if (e.pDragSprite) e.pDragSprite->SetVisible(false);
  if (e.pPortrait) e.pPortrait->SetVisible(true);
  e.nState = 0;
}

// Returns the slot with a visible marker under the point, or -1. Where bounds overlap the highest
// marker wins, and at equal height the lower slot index.
int CDDModeTctc::FindSlotAt(const CPoint2i& pt) const {
  int nBest = -1;
  int32_t nBestZ = 0;
  for (int k = 0; k < TCTC_FORMATION_SLOTS; ++k) {
    const CTctcFormationSlot& s = m_aFormationSlots[k];
    if (!s.pMarker || !s.pMarker->IsVisible()) continue;
    const CRect2i& r = s.rcBounds;
    // Left and top edges belong to the slot, right and bottom do not, so a point on the border of
    // two touching slots matches just one of them.
    if (pt.m_nX < r.m_nLeft || pt.m_nX >= r.m_nRight || pt.m_nY < r.m_nTop || pt.m_nY >= r.m_nBottom)
      continue;
    if (nBest == -1 || s.pMarker->m_nZ > nBestZ) {
      nBest = k;
      nBestZ = s.pMarker->m_nZ;
    }
  }
  return nBest;
}

// Hides every portrait before showing the page, so nothing of the previous page remains. With
// bShow false, or a negative first index, the list ends up empty.
void CDDModeTctc::RefreshGeneralPage(bool bShow) {
  for (CTctcGeneralEntry& e : m_aGeneralEntries)
    if (e.pPortrait) e.pPortrait->SetVisible(false);
  if (!bShow || m_nFirstShownGeneral < 0) return;
  // The page is eleven entries including the last: starting at 11 it covers 11 to 21, cut off at
  // the end of the array.
  for (int i = m_nFirstShownGeneral; i <= m_nFirstShownGeneral + 10 && i < TCTC_GENERAL_ENTRIES; ++i) {
    CTctcGeneralEntry& e = m_aGeneralEntries[i];
    if (!e.pPortrait) continue;
    // A general who is dragged or placed leaves a gap in the page; the entries after him do not
    // move up.
    e.pPortrait->SetVisible(e.nState == 0);
    UpdateDivSlotSprites(e.pPortrait, i, e.pPerson);
  }
}

// Raises the markers under the mouse, the one with the nearest centre highest, and takes each
// slot's general along one step above his marker.
void CDDModeTctc::HighlightSlotUnderCursor(const CPoint2i& pt) {
  int nBest = -1;
  double dBest = 0;
  for (int k = 0; k < TCTC_FORMATION_SLOTS; ++k) {
    CTctcFormationSlot& s = m_aFormationSlots[k];
    if (!s.pMarker || !s.pMarker->IsVisible()) continue;
    if (!s.pMarker->HitTest(pt, true, false, false)) continue;
    const CPoint2i c = RectCentre(s.pMarker->GetBounds());
    // Distances are compared in whole pixels, so centres nearly equally far away count as a tie,
    // which the lower slot index wins.
    const double d = std::round(std::hypot(double(pt.m_nX - c.m_nX), double(pt.m_nY - c.m_nY)));
    // The height is set afresh from the screen position before the nearest marker gets its extra
    // 1000, so repeated mouse moves do not add up: at y 300 a marker gets 1300, the nearest 2300.
    s.pMarker->SetZOrder(s.pMarker->m_nY + 1000);
    if (s.pGeneral) s.pGeneral->SetZOrder(s.pMarker->m_nZ + 1);
    if (nBest == -1 || d < dBest) nBest = k, dBest = d;
  }
  if (nBest >= 0) {
    CTctcFormationSlot& s = m_aFormationSlots[nBest];
    s.pMarker->SetZOrder(s.pMarker->m_nZ + 1000);
    if (s.pGeneral) s.pGeneral->SetZOrder(s.pMarker->m_nZ + 1);
  }
}

// Reuses the star sprite if its id, one per entry, already exists in the scene, and otherwise
// creates it as a child of the portrait. Generals without a reward level get none.
void CDDModeTctc::ShowRewardLevelIcon(CDDSprite* pParent, int i, const CPerson* pPerson) {
  CDDStaticScene* pScene = GetStaticScene();
  if (!pParent || !pPerson || !pScene || pPerson->m_reward.m_nRewardLevel <= 0) return;
  const int32_t nID = TCTC_SPRITE_REWARD_STAR + i;
  CDDSprite* p = pScene->GetSprite(nID);
  // A variant without the stars' pictures shows none.
  if (!p && pScene->GetImageSet(TCTC_SET_REWARD_STAR)) p = pScene->NewSprite1(pParent, TCTC_SET_REWARD_STAR, nID, 1, 26, 1);
  if (!p) return;
  // Level 1 shows row 0 and level 5 row 4; higher levels stay on row 4.
  p->SetRow(std::min(pPerson->m_reward.m_nRewardLevel - 1, 4));
  // This flag is what ShowHoverChildren looks for. The star starts hidden and appears when that
  // method shows the children of its parent.
  p->m_bShowSeparately = true;
  p->SetVisible(false);
}

// With a sprite, switches the hover-only children of that one; with null, those of every existing
// sprite in the hover id range. Only direct children are reached.
void CDDModeTctc::ShowHoverChildren(bool bShow, CDDSprite* pSprite) {
  auto show = [bShow](CDDSprite* p) {
    for (CDDSprite* c : p->m_listChildren.m_lstSprites)
      if (c->m_bShowSeparately) c->SetVisible(bShow);
  };
  if (pSprite) {
    show(pSprite);
    return;
  }
  if (!m_pScene) return;
  for (int32_t nID = TCTC_HOVER_SPRITE_FIRST; nID <= TCTC_HOVER_SPRITE_LAST; ++nID)
    if (CDDSprite* p = m_pScene->GetSprite(nID)) show(p);
}

// Fades the picture itself but keeps its direct children solid, so what is drawn on top of it
// stays readable.
void CDDModeTctc::SetSpriteHighlight(CDDSprite* p) {
  if (!p) return;
  p->SetTranslucent(true, true);
  p->SetAlpha(0.4f);
  for (CDDSprite* c : p->m_listChildren.m_lstSprites) c->SetAlpha(1.0f);
}

// Remembers the last sprite under the mouse in m_nTooltipSpriteID, so its hover children can be
// hidden once the mouse goes elsewhere or off every sprite.
void CDDModeTctc::HoverAt(const CPoint2i& pt) {
  if (!m_pScene) return;
  CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  // A hover-only child answers as the picture it decorates, which keeps it shown.
  if (pHit && pHit->m_bShowSeparately && pHit->GetParent()) pHit = pHit->GetParent();
  // The portraits of the list (and the slot pictures) show their hover-only children while the
  // mouse is on them.
  auto tooltipChildren = [&](int32_t nID, bool bShow) {
    if (CDDSprite* p = nID >= 0 ? m_pScene->GetSprite(nID) : nullptr) ShowHoverChildren(bShow, p);
  };
  if (!pHit) {
    tooltipChildren(m_nTooltipSpriteID, false);
    m_nTooltipSpriteID = -1;
    return;
  }
  // Clears the whole hover range first, so that children shown by some other path, such as the
  // start of a drag, do not stay behind.
  ShowHoverChildren(false, nullptr);
  if (pHit->m_nID >= TCTC_HOVER_SPRITE_FIRST && pHit->m_nID <= TCTC_HOVER_SPRITE_LAST) ShowHoverChildren(true, pHit);
  // Slot pictures overlap where the preview sets their slots close: the one under the mouse
  // comes to the top, solid; the others show the preview through them.
  for (CTctcFormationSlot& slot : m_aFormationSlots) {
    if (!slot.pGeneral) continue;
    if (slot.pGeneral->m_nID == pHit->m_nID) {
      slot.pGeneral->SetAlpha(1.0f);
      slot.pGeneral->SetZOrder(32667);
    } else {
      SetSpriteHighlight(slot.pGeneral);
      slot.pGeneral->SetZOrder((slot.pMarker ? slot.pMarker->m_nZ : 0) + 1);
    }
  }
  if (pHit->m_nID != m_nTooltipSpriteID) {
    tooltipChildren(m_nTooltipSpriteID, false);
    tooltipChildren(pHit->m_nID, true);
    m_nTooltipSpriteID = pHit->m_nID;
  }
}

// Only releases: a button still under the mouse keeps its look, while the others go back to
// unpressed, or to column 0 if they are plain sprites.
void CDDModeTctc::UpdateButtonRollover(const CPoint2i& pt) {
  if (!m_pScene) return;
  for (int32_t id : {455384, 455385, 5, 6, 16, 17, 18, 1, 0}) {
    CDDSprite* p = m_pScene->GetSprite(id);
    if (!p || p->HitTest(pt, true, false, false)) continue;
    if (auto* b = dynamic_cast<CDDCmdBtn*>(p)) b->SetPressed(false);
    else p->SetColumn(0);
  }
}

HRESULT CDDModeTctc::SpecificAction() {
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) ExchangeStep();
  if (m_pDeleteFormationButton) {
    // The button is faded for blocked ids, the same list that makes DeleteWorkFormation refuse,
    // except while m_bStartAfterSavePrompt is set.
    const bool bDefault = m_BlockedFormationIDs.Contains(m_WorkFormation.m_nFormationID) &&
                          !m_bStartAfterSavePrompt;
    m_pDeleteFormationButton->SetTranslucent(true, true);
    m_pDeleteFormationButton->SetAlpha(bDefault ? 0.4f : 1.0f);
    for (CDDSprite* c : m_pDeleteFormationButton->m_listChildren.m_lstSprites) c->SetAlpha(bDefault ? 0.4f : 1.0f);
  }
  return CDDMode::SpecificAction();
}

CPoint2i CDDModeTctc::MapToPreview(const CPoint2i& p, float fScale, const CPoint2i& o) const {
  // Scaling cuts off towards zero before the origin is added. At scale 0.25 and origin 33, 1000
  // becomes 250 + 33 = 283, and -3 becomes 33.
  return {static_cast<int32_t>(p.m_nX * fScale) + o.m_nX, static_cast<int32_t>(p.m_nY * fScale) + o.m_nY};
}

// Lays out the preview from m_WorkFormation. A listed id first replaces the working formation,
// discarding edits; -1 keeps it and only redraws, so code that has just changed a slot must pass
// -1.
void CDDModeTctc::UpdateFormationSlots(int32_t f) {
  if (m_pScene)
    if (CTextBlock* pText = m_pScene->GetTextBlock(5)) pText->SetText(GetFormationDescription(f).c_str());
  if (f != -1)
    if (const CArmyFormation* p = m_FormationSet.m_ArmyFormations.FindByID(f)) {
      m_WorkFormation.m_lstConditions.Clear(true);
      m_WorkFormation.Assign(*p, false);
    }
  if (!m_pScene || !m_pBattlefield) return;
  CDDSprite* pPreview = m_pScene->GetSprite(28);
  // The battlefield height is the divisor of the scale below, so zero must stop here.
  if (!pPreview || m_pBattlefield->m_nHeight <= 0) return;
  const int p = m_nPlayerArmyIndex;
  const COrientation& F = m_TctcInfo.m_Facings[p];
  const CPoint2i S = GetArmyStartPoint(m_TctcInfo.m_nStartDirections[p], F, p != 1);
  // One scale serves both axes, which keeps angles and proportions: a preview 400 high for a field
  // of 8000 gives 0.05.
  const float fScale = static_cast<float>(pPreview->m_nHeight) / static_cast<float>(m_pBattlefield->m_nHeight);
  const CPoint2i O = pPreview->GetPosition();
  for (int h = 0; h < TCTC_DIVISION_SLOTS; ++h) {
    CTctcFormationSlot& slot = m_aFormationSlots[h];
    if (slot.pMarker) {
      slot.pMarker->SetPosition(MapToPreview(S + m_WorkFormation.GetSlotPosition(h, F, 1.0f), fScale, O), true);
      // Markers lower on the screen cover those above them. The added 1000 lifts markers over the
      // unit dots, whose height is their bare y.
      slot.pMarker->SetZOrder(slot.pMarker->m_nY + 1000);
      // FindSlotAt and ShowSlotArrows read this copy, so it is taken after the marker has moved.
      slot.rcBounds = slot.pMarker->GetBounds();
      if (slot.pGeneral) {
        slot.pGeneral->SetPosition(GetFormationSlotPos(h), true);
        slot.pGeneral->SetZOrder(slot.pMarker->m_nZ + 1);
      }
      if (CDDSprite* pTip = slot.pMarker->GetTooltipSprite()) {
        pTip->SetPosition(0, 744, false);
        pTip->SetZOrder(slot.pMarker->m_nZ + 1);
      }
    }
    // Orientation is passed down: army facing F gives the division's D, which gives each group's
    // B. Offsets add up the same way, from start point to division, group and unit, so turning a
    // slot turns everything in it.
    const COrientation D = m_WorkFormation.GetSlotOrientation(h, F);
    // A division formation the list lacks shows the list's first; without any the division
    // shows no dots.
    const CDivFormation* pDiv = m_FormationSet.m_DivFormations.FindDivFormation(m_WorkFormation.m_aSlotDivFormationID[h]);
    if (!pDiv) pDiv = static_cast<const CDivFormation*>(m_FormationSet.m_DivFormations.GetFirst());
    if (!pDiv) continue;
    const float fFactor = 1.0f;
    const CPoint2i C = S + m_WorkFormation.GetSlotPosition(h, F, fFactor);
    for (int b = 0; b < 4; ++b) {
      const COrientation B = pDiv->GetSlotHeading(b, D);
      const CBattFormation* pBatt = m_FormationSet.m_BattFormations.FindBattFormation(pDiv->m_anBattFormationIDs[b]);
      if (!pBatt) continue;
      const CPoint2i P = C + pDiv->GetSlotOffset(b, D, fFactor);
      for (int u = 0; u < 20; ++u) {
        // Slot, group and unit form one flat index: slot 1, group 2, unit 5 is 80 + 40 + 5 = 125.
        CDDSprite* pDot = m_apUnitDots[h * 80 + b * 20 + u];
        if (!pDot) continue;
        const CPoint2i q = MapToPreview(P + pBatt->GetSlotOffset(u, B, 1.0f), fScale, O);
        pDot->SetPosition(q, true);
        pDot->SetZOrder(q.m_nY);
      }
    }
  }
  if (m_pFormationAbilityButton) {
    CArmyFormation* pVariant = m_FormationSet.m_ArmyFormations.PickRandomVariant(&m_WorkFormation);
    // A pick that returns nothing, or the working formation itself, counts as having no variant.
    if (!pVariant || pVariant->m_nFormationID == m_WorkFormation.m_nFormationID) {
      if (!m_pFormationAbilityButton->IsDisabled()) m_pFormationAbilityButton->SetVisible(false);
      m_pFormationAbilityButton->SetDisabled(false, 0.5f);
    } else {
      m_pFormationAbilityButton->SetVisible(true);
    }
  }
}

LRESULT CDDModeTctc::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A refused screen has built nothing to take input: it only waits for its way back.
  if (m_bRefused) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  LogMessage(LOG_TRACE, "CDDModeTctc::HandleMessage\n");
  // While waiting for the peer, messages skip the base class too, so neither the screen nor its
  // sprites react.
  if (m_bWaitingForPeer) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  const CPoint2i pt = TctcMousePoint(lParam);
  // Blocked input skips only the handling here; the list is still refreshed and the message still
  // reaches the base class.
  if (!m_bInputBlocked) {
    switch (nMessage) {
      case plat::WM_KEYDOWN:
        if (wParam == plat::VK_F1) NewDialog(new CDlgHelp(3, true));
        break;
      case plat::WM_CHAR:
        // In a network battle every character goes to the chat, so the 'd' switch works only in
        // other battles.
        if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER)
          TypeChat(static_cast<char16_t>(wParam));
        else if (wParam == 'd')
          m_bAutoDeployOwnArmy = !m_bAutoDeployOwnArmy;
        break;
      case plat::WM_MOUSEMOVE: {
        HighlightSlotUnderCursor(pt);
        if (m_nDraggedGeneral >= 0)
          if (CDDSprite* p = m_aGeneralEntries[m_nDraggedGeneral].pDragSprite) {
            p->SetPosition(pt, true);
            SetSpriteHighlight(p);
          }
        if (!m_bMovingSlot) HoverAt(pt);
        if (m_bMovingSlot && m_pSlotArrows && m_pSlotArrows->nSlot >= 0) {
          bool bInside = false;
          // While a slot is dragged, the mouse point is converted to a formation position on each
          // move and written straight into the working formation.
          CPoint2i q = UpdateFormationPreview(pt, bInside);
          const int d = m_TctcInfo.m_Facings[m_nPlayerArmyIndex].GetDirectionIndex(8, false);
          // Eight directions make 45 degrees per step, so 2, 4 and 6 turn the position by 90, 180
          // and 270 degrees. Other directions leave it unturned.
          if (d == 2 || d == 6 || d == 4) q.Rotate(d * std::numbers::pi / 4, true);
          m_WorkFormation.SetSlotPosition(m_pSlotArrows->nSlot, q);
          // The redraw comes before the arrows because it renews the bounds they are placed by,
          // and it passes -1 because an id would overwrite the position just set.
          UpdateFormationSlots(-1);
          ShowSlotArrows(m_pSlotArrows->nSlot);
          m_bFormationModified = true;
        }
        break;
      }
      case plat::WM_LBUTTONDOWN:
        // A click hides the chat caret until its next blink.
        if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER && m_pScene)
          if (CTextBlock* pCaret = m_pScene->GetTextBlock(3)) pCaret->m_dwFlags |= RF_HIDDEN;
        OnLeftButtonDown(pt);
        break;
      case plat::WM_LBUTTONUP:
        // Back from a network battle leaves the session; the variants leave a battle of their own.
        if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER && m_pCancelButton && m_pCancelButton->IsPressed() &&
            m_pCancelButton->IsVisible() && m_pCancelButton->HitTest(pt, true, false, false)) {
          if (m_pInterModeData) m_pInterModeData->SetData(nullptr);
          // The menu follows only if the session was really left; otherwise the player stays on
          // this screen.
          if (LeaveNetworkSession()) SignalModeChange(MODE_MENU);
        } else if (m_pScene && m_pScene->GetSprite(18) && m_pScene->GetSprite(18)->HitTest(pt, true, false, false)) {
          AutoAssignGenerals();
        }
        // Letting go ends the moving of a slot wherever the mouse is; the last position written
        // during the move stands.
        m_bMovingSlot = false;
        break;
      default:
        break;
    }
  }
  RefreshGeneralPage(true);
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// A click is tried in a fixed order: a portrait in the list, then a general in a slot, then the
// slot arrows. The first that takes it ends the search.
void CDDModeTctc::OnLeftButtonDown(const CPoint2i& pt) {
  if (!m_pScene) return;
  CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  bool bPicked = false;
  for (int i = 0; i < TCTC_GENERAL_ENTRIES && !bPicked; ++i) {
    CTctcGeneralEntry& e = m_aGeneralEntries[i];
    if (!e.pPerson || e.nState != 0 || !e.pPortrait || !e.pPortrait->IsVisible()) continue;
    // A click on something attached to the portrait, such as its star, picks up the general as
    // well.
    if (pHit != e.pPortrait && !(pHit && pHit->IsChildOf(e.pPortrait))) continue;
    e.nState = 1;
    m_nDraggedGeneral = i;
    e.pPortrait->SetVisible(false);
    if (e.pDragSprite) {
      e.pDragSprite->SetPosition(pt + CPoint2i(0, 12), true);
      e.pDragSprite->SetZOrder(5000);
      e.pDragSprite->SetVisible(true);
      SetSpriteHighlight(e.pDragSprite);
      ShowHoverChildren(true, e.pDragSprite);
    }
    bPicked = true;
  }
  // While the arrows are shown no general can be lifted from a slot, so a click on an arrow lying
  // over a picture reaches the arrow.
  if (!bPicked && !m_bSlotArrowsShown && pHit && pHit->m_nID >= 81 && pHit->m_nID <= 105) {
    for (int s = 0; s < TCTC_FORMATION_SLOTS && !bPicked; ++s) {
      CTctcFormationSlot& slot = m_aFormationSlots[s];
      if (slot.pGeneral != pHit || slot.nPersonID == -1) continue;
      if (s < TCTC_DIVISION_SLOTS)
        for (int u = 0; u < 80; ++u)
          if (CDDSprite* d = m_apUnitDots[s * 80 + u]) d->SetColumn(0);
      for (int i = 0; i < TCTC_GENERAL_ENTRIES; ++i) {
        CTctcGeneralEntry& e = m_aGeneralEntries[i];
        // The slot stores a person and a sprite but no list index, so the entry is found again by
        // its state.
        if (e.nState != 2 + s) continue;
        e.nState = 1;
        m_nDraggedGeneral = i;
        if (e.pPortrait) e.pPortrait->SetVisible(false);
        if (e.pDragSprite) {
          e.pDragSprite->SetPosition(pt, true);
          e.pDragSprite->SetZOrder(5000);
          e.pDragSprite->SetVisible(true);
        }
      }
      slot.nPersonID = -1;
      slot.pGeneral = nullptr;
      // The count drops as soon as a detachment's general is lifted, so whatever places him again
      // has to raise it.
      if (s >= TCTC_DIVISION_SLOTS) --m_nDetachmentCount;
      bPicked = true;
    }
  }
  // The four arrows are shown and hidden together, so the first stands for all of them.
  if (bPicked || !m_pSlotArrows || !m_pSlotArrows->apArrows[0] || !m_pSlotArrows->apArrows[0]->IsVisible())
    return;
  const int k = m_pSlotArrows->nSlot;
  auto hit = [&](int n) { return m_pSlotArrows->apArrows[n] && m_pSlotArrows->apArrows[n]->HitTest(pt, true, false, false); };
  if (hit(0)) {
    COrientation o = m_WorkFormation.GetSlotOrientation(k, m_TctcInfo.m_Facings[m_nPlayerArmyIndex]);
    o.SetHeading(o.GetHeading() + 45.0f);
    // The turn is made on the absolute heading but stored relative to the army's facing: facing 90
    // and slot 0 give 90, turned to 135, stored as 45.
    m_WorkFormation.SetSlotOrientation(k, o - m_TctcInfo.m_Facings[m_nPlayerArmyIndex]);
    UpdateFormationSlots(-1);
    m_bFormationModified = true;
  } else if (hit(1)) {
    // Only starts the move; WM_MOUSEMOVE carries it out until the button is released.
    m_bMovingSlot = true;
  } else if (hit(2) || hit(3)) {
    // The division formation steps through the list; an empty list has nothing to step to.
    if (m_FormationSet.m_DivFormations.GetCount() > 0) {
      int32_t& id = m_WorkFormation.m_aSlotDivFormationID[k];
      id = hit(2) ? m_FormationSet.m_DivFormations.GetPrevID(id) : m_FormationSet.m_DivFormations.GetNextID(id);
      UpdateFormationSlots(-1);
      m_bFormationModified = true;
    }
  } else {
    HideSlotArrows();
  }
}

// Fills free slots in index order with waiting generals in list order, so divisions get theirs
// before detachments. Generals already placed stay where they are.
void CDDModeTctc::AutoAssignGenerals() {
  std::vector<int> free;
  // A detachment slot the battlefield does not offer is hidden and takes nobody.
  for (int k = 0; k < TCTC_FORMATION_SLOTS; ++k) {
    const CTctcFormationSlot& s = m_aFormationSlots[k];
    if (s.nPersonID == -1 && (k < TCTC_DIVISION_SLOTS || (s.pMarker && s.pMarker->IsVisible()))) free.push_back(k);
  }
  GAME_SetCursorStyle(2, true);
  size_t next = 0;
  const int nMax = GetMaxGenerals(m_nPlayerArmyIndex);
  // nMax limits twice: only the first nMax entries are considered, and the generals already placed
  // count towards the total.
  for (int i = 0; i < TCTC_GENERAL_ENTRIES && i < nMax; ++i) {
    CTctcGeneralEntry& e = m_aGeneralEntries[i];
    if (!e.pPerson || e.nState != 0) continue;
    // Counted anew each time because every placement changes it. The loop is left by break, not
    // return, so the cursor set above is still taken back.
    if (CountPlacedGenerals() >= nMax || next >= free.size()) break;
    const int k = free[next++];
    if (k >= TCTC_DIVISION_SLOTS) ++m_nDetachmentCount;
    PlaceGeneralInSlot(i, k);
  }
  if (g_pRenderer) g_pRenderer->PopCursor();
}

void CDDModeTctc::DeleteWorkFormation() {
  CArmyFormationList& list = m_FormationSet.m_ArmyFormations;
  const int32_t d = m_WorkFormation.m_nFormationID;
  CArmyFormation* pCustom = m_CustomFormations.FindByID(d);
  if (!pCustom || m_BlockedFormationIDs.Contains(d)) return;  // only the player's own formations go
  // Looked up before the removal, since the search starts from the formation about to disappear.
  const CArmyFormation* pPrev = list.GetPrevUsable(d, m_TctcInfo.m_nBattlefieldType, m_nPlayerArmyIndex);
  const int32_t c = pPrev ? pPrev->m_nFormationID : d;
  // The set owns the formation; the custom list only refers to it.
  m_CustomFormations.Remove(pCustom, false);
  list.Remove(pCustom, false);
  // Freed only after both lists have let go of it; otherwise one of them would keep a pointer to
  // freed memory.
  delete pCustom;
  if (c == d) {
    // No other usable formation: the default lists again, with the remaining custom formations.
    for (CFormation* f : m_CustomFormations.m_lstFormations) list.Remove(static_cast<CArmyFormation*>(f), false);
    // The custom formations were taken out of the list just before, so clearing the set does not
    // take them along; they are put back after the defaults are read.
    m_FormationSet.Clear();
    CFileStream fs;
    if (!FILE_Open(fs, TCTC_FILE_DEFAULT_FORMATIONS, "rb") || !m_FormationSet.Read(fs))
      LogMessage(LOG_ERROR, "CDDModeTctc::DeleteWorkFormation - default formations unreadable\n");
    for (CFormation* f : m_CustomFormations.m_lstFormations) {
      auto* p = static_cast<CArmyFormation*>(f);
      // Each custom formation goes behind the one it was derived from, or to the end if that one
      // is not in the list.
      if (!list.InsertAfterID(p->m_nSourceFormationID, p)) list.Add(p);
    }
    m_WorkFormation.m_lstConditions.Clear(true);
    const CArmyFormation* pFirst = list.m_lstFormations.empty() ? nullptr : static_cast<CArmyFormation*>(list.m_lstFormations.front());
    if (pFirst) m_WorkFormation.Assign(*pFirst, false);
    UpdateFormationSlots(pFirst ? pFirst->m_nFormationID : -1);
    m_bUseDefaultFormationList = true;
  } else {
    m_bUseDefaultFormationList = false;
    UpdateFormationSlots(c);
  }
  // The player's file of custom formations is rewritten, but never created here.
  const int32_t nFile = m_TctcInfo.m_eCivilizations[m_nPlayerArmyIndex] + 9 * m_nProfileIndex - 3;
  CFileStream probe;
  // Opening for writing would create the file, so its existence is tested by reading, and the
  // probe is closed before the same file is opened again.
  if (FILE_Open(probe, nFile, "rb")) {
    probe.Close();
    CFileStream fs;
    if (!FILE_Open(fs, nFile, "wb") || !m_CustomFormations.Write(fs))
      LogMessage(LOG_ERROR, "CDDModeTctc::DeleteWorkFormation - custom formations not written\n");
  }
  m_bFormationModified = false;
}

void CDDModeTctc::ClosingNetworkBox(int32_t nTextIndex) {
  auto index = [](const char* pszTag) { return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszTag) : -1; };
  // Without a text manager, or possibly for an unknown tag, the lookup gives -1. Boxes with a
  // negative index are turned away first so that they cannot match it.
  if (nTextIndex < 0 && !m_bAbortDialogShown) return;  // a box without a text of its own
  const bool bAborted = nTextIndex == index("LOCALTEXT_MULTIPLAY_GAME_ABORTED");
  const bool bNo3D = nTextIndex == index("LOCALTEXT_Irda_TCTC_NO_3D_SUPPORT");
  // A notice (a refused drop, a missing headquarters) leaves the player on the screen; only the
  // boxes that end the game lead to the main menu.
  if (!m_bAbortDialogShown && !bAborted && !bNo3D) return;
  // If the session cannot be left, the screen stays. After the abort dialog, or without an OpenGL
  // renderer, no leaving is attempted and the menu follows at once.
  if (!m_bAbortDialogShown && g_pRenderer && g_pRenderer->IsOpenGL() && !LeaveNetworkSession()) return;
  SignalModeChange(MODE_MENU);
}

int CDDModeTctc::HandleDialogClosing(CDDDialog* pDialog) {
  // The button stays pressed as long as a replay name is set, so closing the dialog with an empty
  // name releases it.
  if (pDialog && pDialog->m_nType == 10 && m_pReplayButton) m_pReplayButton->SetPressed(m_szReplayName[0] != 0);
  // The only confirmation the screens ask is the deletion of a custom formation.
  if (auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog); pConfirm && pConfirm->m_bYes) DeleteWorkFormation();
  // The pointers are dropped before ClosingNetworkBox may change the mode, so nothing later uses a
  // dialog that has closed.
  if (pDialog && pDialog == m_pWaitDialog) m_pWaitDialog = nullptr;
  if (pDialog && pDialog == m_pAbortBox) m_pAbortBox = nullptr;
  if (pDialog && pDialog->m_nType == DIALOG_TYPE_CLICKABLE_IMAGE && m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER)
    ClosingNetworkBox(pDialog->m_nTextIndex);
  return 0;
}
