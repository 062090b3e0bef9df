// The mouse on the campaign map: what a press, a release, a move and a right click do, and the
// character keys. A press mostly arms a button, whose action follows on the release over it; the
// overlay toggles, the mini-map, the building blocks and the choice of a castle or an army act on
// the press itself.
#include <initializer_list>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/WinMessages.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The picture columns of a button also serve as its state: the release, the hover code and the
// agents toggle read the column back to learn whether a button is pressed.
constexpr int32_t kColumnNormal = 0;
constexpr int32_t kColumnRollover = 1;
constexpr int32_t kColumnPressed = 2;
// Nation banners (+ nation id 0..63), shown for the active nation.
constexpr int32_t kNationBanner = 93823;
// The banners take the ids 93823 to 93886, which ends before the castle band starting at 94001.
constexpr int32_t kNationBannerCount = 64;
// The agents toggle, the agent markers (+ castle id) and their picture.
constexpr int32_t kBtnAgents = WRLD_SPRITE_BTN_AGENTS;
// ShowAgentMarkers adds the castle id to this and makes the markers the first time they are
// needed.
constexpr int32_t kAgentMarker = 1644447;
constexpr int32_t kSetAgentMarker = 203197;
// The army menu's move button.
constexpr int32_t kBtnMove = 60236;
// Castle name plates (+ castle id).
constexpr int32_t kCastleNamePlate = WRLD_SPRITE_CASTLE_NAME_PLATE;
// Castle talk icons (+ castle id).
constexpr int32_t kTalkIcon = WRLD_SPRITE_CASTLE_MARKER;
// Buttons that only arm on the press while the map is idle (their release acts).
constexpr int32_t kIdleButtons[] = {WRLD_SPRITE_NEXT_TURN, 60253, 60254, 60265, 60266, 60267,
                                    60268, 60269, 80272, 80273};
// Buttons that arm on any press.
constexpr int32_t kAlwaysArmed[] = {WRLD_SPRITE_BTN_AUTO_ARMY, WRLD_SPRITE_PREV_CASTLE,
                                    WRLD_SPRITE_NEXT_CASTLE, 154321, 154322, 904346, 904348,
                                    1794586, 1794587, 1805467, 1805468, 1810892};
// The sprite bands of an army, a castle and a person, tried in this order.
constexpr int32_t kArmyBands[] = {192, 20194, 60270, 70271};
constexpr int32_t kArmyBandSpan = 10000;
// With a span of 37 the first band is 2 to 39 and the third ends at 191, right before the first
// army band at 192. Castle ids above 37 would run into the next range.
constexpr int32_t kCastleBands[] = {2, 116, 154, 94001, 94039, 94077};
constexpr int32_t kCastleBandSpan = 37;
// The bands are not listed in numeric order, which does no harm because they do not overlap:
// 304326 ends at 354326 and the next higher one starts at 354327, the portraits that
// UpdateHoverSprite handles.
constexpr int32_t kPersonBands[] = {304326, 154323, 204324, 254325, 354327, 404328, 504330, 554331};
constexpr int32_t kPersonBandSpan = 50000;
// The mini-map toggles whose roll-over follows the mouse.
constexpr int32_t kHoverToggles[] = {kBtnAgents, WRLD_SPRITE_BTN_INFLUENCE, WRLD_SPRITE_BTN_CITY_SUPPLY,
                                     WRLD_SPRITE_BTN_CITY_GOVERNMENT, WRLD_SPRITE_BTN_CITY_ARMY,
                                     WRLD_SPRITE_BTN_TREATY};

// Turns a sprite id into the id of the thing it stands for by subtracting the base of the first
// band that holds it. Sprite 118 with the castle bands falls in 116 to 153 and gives castle 2. The
// result is -1 outside every band; 0 is a valid id, so callers test for >= 0.
int32_t BandOf(int32_t nSpriteID, std::initializer_list<int32_t> bases, int32_t nSpan) {
  for (int32_t nBase : bases)
    if (nSpriteID >= nBase && nSpriteID <= nBase + nSpan) return nSpriteID - nBase;
  return -1;
}

// Both parts are needed: a sprite that is translucent at full alpha still takes presses, and so
// does one with a low alpha but no translucent flag.
bool IsDisabledSprite(const CDDSprite* p) { return (p->m_dwFlags & RF_TRANSLUCENT) != 0 && p->m_fAlpha < 1.0f; }

// Takes the array by reference so its length comes from its type, and an id added to one of the
// lists needs no count to be kept in step.
template <size_t N>
bool InIds(const int32_t (&ids)[N], int32_t nID) {
  for (int32_t n : ids)
    if (n == nID) return true;
  return false;
}

// The buttons of the press table: toggles and panel buttons, and those that arm on the press.
constexpr int32_t kMapButtons[] = {WRLD_SPRITE_BTN_INFLUENCE,   WRLD_SPRITE_BTN_TREATY,
                                   WRLD_SPRITE_BTN_CITY_SUPPLY, WRLD_SPRITE_BTN_CITY_GOVERNMENT,
                                   WRLD_SPRITE_BTN_CITY_ARMY,   kBtnAgents,
                                   WRLD_SPRITE_BTN_RAISE_CITY,  WRLD_SPRITE_BTN_LOWER_CITY,
                                   WRLD_SPRITE_BTN_RAISE_ARMY,  WRLD_SPRITE_BTN_LOWER_ARMY,
                                   904347,                      94123,
                                   94124,                       94125,
                                   WRLD_SPRITE_TROOPS_KNOB,     WRLD_SPRITE_SUPPLIES_KNOB};
// OnLButtonDown asks this before it treats a press as one on the mini-map. A button that can lie
// over the mini-map has to be in one of the three lists, or pressing it there moves the view
// instead.
bool IsMapButton(int32_t nID) {
  return InIds(kMapButtons, nID) || InIds(kIdleButtons, nID) || InIds(kAlwaysArmed, nID);
}

}  // namespace

// Gives -1 for a sprite that belongs to no army. OnMapPress relies on that to go on and try the
// castles.
int32_t CDDModeWrld::ArmyIDOfSprite(int32_t nSpriteID) {
  return BandOf(nSpriteID, {kArmyBands[0], kArmyBands[1], kArmyBands[2], kArmyBands[3]}, kArmyBandSpan);
}

int32_t CDDModeWrld::CastleIDOfSprite(int32_t nSpriteID) {
  return BandOf(nSpriteID,
                {kCastleBands[0], kCastleBands[1], kCastleBands[2], kCastleBands[3], kCastleBands[4],
                 kCastleBands[5]},
                kCastleBandSpan);
}

int32_t CDDModeWrld::PersonIDOfSprite(int32_t nSpriteID) {
  return BandOf(nSpriteID,
                {kPersonBands[0], kPersonBands[1], kPersonBands[2], kPersonBands[3], kPersonBands[4],
                 kPersonBands[5], kPersonBands[6], kPersonBands[7]},
                kPersonBandSpan);
}

// Being of the player's nation is not enough: an army of that nation that is run by the computer
// is refused, so the player can neither preview nor confirm a move for it.
bool CDDModeWrld::IsPlayerCommandedArmy(const CWorldArmy* pArmy) const {
  return pArmy && m_pCampaignData && pArmy->GetNationID() == m_pCampaignData->m_nPlayerNationID &&
         !pArmy->m_bComputerControlled;
}

// Drops only the scratch points, which hold the previewed route. The confirmed route in m_listPath
// stays, and ShowArmyRoute redraws what is left.
void CDDModeWrld::ClearRoutePreview() {
  if (!m_pSelectedArmy) return;
  m_pSelectedArmy->m_listScratchPoints.RemoveAll();
  ShowArmyRoute();
}

// Influence and treaties share one overlay sprite, so at most one of them can be on. The
// references pick which flag is switched and which is forced off, and the same code serves both
// buttons.
void CDDModeWrld::ToggleOverlay(bool bTreaties) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  bool& bOn = bTreaties ? m_bShowTreaties : m_bShowInfluence;
  bool& bOther = bTreaties ? m_bShowInfluence : m_bShowTreaties;
  const int32_t nOwn = bTreaties ? WRLD_SPRITE_BTN_TREATY : WRLD_SPRITE_BTN_INFLUENCE;
  const int32_t nOther = bTreaties ? WRLD_SPRITE_BTN_INFLUENCE : WRLD_SPRITE_BTN_TREATY;
  bOn = !bOn;
  if (CDDSprite* p = pScene->GetSprite(nOwn)) p->SetColumn(bOn ? kColumnPressed : kColumnNormal);
  // With influence on, pressing the treaty button sets the treaty flag, clears the influence flag
  // and puts that button back to normal.
  if (bOther) {
    bOther = false;
    if (CDDSprite* p = pScene->GetSprite(nOther)) p->SetColumn(kColumnNormal);
  }
  // The mode has to be set before UpdateInfluenceMap runs, and the overlay is shown only after
  // that, so the old picture does not appear under the new button. When switching off, the map is
  // still redrawn and then hidden.
  m_nInfluenceMapMode = bTreaties ? 2 : 1;
  UpdateInfluenceMap();
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_OVERLAY)) p->SetVisible(bOn);
}

// Shows or hides the agent markers at ordinary castles the player's nation spies on, creating
// missing ones on the way. A marker made during a call to hide is created and hidden at once.
void CDDModeWrld::ShowAgentMarkers(bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  CDDImageSet* pSet = nullptr;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || !pCastle->IsSpiedOnByNation(pPlayer)) continue;
    const int32_t nID = kAgentMarker + pCastle->m_nID;
    CDDSprite* pMarker = pScene->GetSprite(nID);
    if (!pMarker) {
      // The picture is fetched at most once per call as long as it loads, and not at all if every
      // marker exists. If it cannot be had, the function stops, since no further marker could be
      // made.
      if (!pSet)
        pSet = pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_NinjaSpy.bmp").c_str(), kSetAgentMarker, 1,
                                   1, nullptr, true);
      if (!pSet) return;
      // Beside the castle's owner marker; a castle drawn without one anchors it at the castle.
      CPoint2i pt = pCastle->m_ptPosition;
      // The depth follows the castle's y. When the owner marker exists, both position and depth
      // are taken from it instead, one step above it.
      int32_t z = pt.m_nY + SCROLL_FIELD_Z + 1;
      if (const CDDSprite* pOwner = pScene->GetSprite(30195 + pCastle->m_nID)) {
        pt = pOwner->GetPosition();
        z = pOwner->m_nZ + 1;
      }
      pMarker = pScene->NewFieldSprite2(pSet, nID, pt.m_nX - 20, pt.m_nY + 60, z);
      if (!pMarker) continue;
    }
    pMarker->SetVisible(bShow);
  }
}

// Plans a route from the selected army to the map cell under the mouse and draws it. The result
// goes into the scratch points only; ConfirmArmyMove turns it into the army's real route. A
// fortified army gets no preview.
void CDDModeWrld::PreviewArmyRoute() {
  CDDScrollScene* pScene = GetScrollScene();
  CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pScene || !m_pCampaignData || !IsPlayerCommandedArmy(pArmy) || pArmy->m_bFortified) return;
  const CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  if (!map.HasGrid()) return;
  // The mouse point is on the screen, so it is first converted to the map, which may be scrolled
  // or zoomed, before the cell is looked up.
  const CPoint2i cell = map.PointToCell(pScene->ScreenToField(m_ptMouse));
  // This returns before the scratch points are cleared, so with the mouse over impassable ground
  // the last valid preview stays and is what a press would confirm.
  if (!map.IsCellInGrid(cell) || !map.IsCellPassable(cell)) return;
  const CPoint2i ptCentre = map.CellCentre(cell);
  // Cleared before planning so that points of the previous preview do not remain in the list
  // passed to the planner.
  pArmy->m_listScratchPoints.RemoveAll();
  m_turn.Routes().PlanArmyRoute(pArmy, ptCentre, false, true, &pArmy->m_listScratchPoints);
  ShowArmyRoute();
}

// Makes the previewed route the army's own and starts the march. Without a preview, a route given
// earlier stays in force and the army continues on it.
void CDDModeWrld::ConfirmArmyMove() {
  CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pArmy) return;
  if (!pArmy->m_listScratchPoints.IsEmpty()) {
    pArmy->m_listPath.RemoveAll();
    pArmy->m_listPath.Append(pArmy->m_listScratchPoints);
    pArmy->m_listScratchPoints.RemoveAll();
    // Read from the new path, because the scratch points are already cleared. The path has at
    // least one point here, since only a non-empty preview gets this far.
    pArmy->m_ptTarget = pArmy->m_listPath.m_lstPoints.back();
  }
  // An army without move points left keeps its route and target but is not set moving.
  if (pArmy->m_dMovePointsLeft > 0.0 && !pArmy->m_listPath.IsEmpty()) m_turn.m_pMovingArmy = pArmy;
  if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(kBtnMove) : nullptr) p->SetColumn(kColumnNormal);
  // Move mode ends even if the army did not start, so the next press on the map selects again.
  m_bMoveMode = false;
}

// Handles a press on the map or on something standing on it. In move mode the press confirms the
// route whatever lies under it; otherwise it tries a castle's talk icon, then an army, then a
// castle.
void CDDModeWrld::OnMapPress(CDDSprite* pSprite) {
  if (m_bMoveMode && IsPlayerCommandedArmy(m_pSelectedArmy)) {
    ConfirmArmyMove();
    return;
  }
  if (!IsMapIdle()) return;
  // Done before the press is interpreted, so choosing an army or bare ground also leaves no castle
  // selected.
  DropCastleSelection();
  if (!pSprite) {
    // A press on bare ground lets go of the army as well: its route lines and markers are removed
    // before the selection is refreshed with none.
    if (m_pSelectedArmy) {
      RemoveRouteLines();
      HideRouteMarkers();
      RefreshSelection(nullptr, false);
      m_bArmyInfoPanelUp = false;
    }
    return;
  }
  const int32_t nID = pSprite->m_nID;
  if (nID >= kTalkIcon && nID <= kTalkIcon + kCastleBandSpan) {
    // Reports waiting at the castle are shown one after the other; else a person there talks.
    const int32_t nCastleID = nID - kTalkIcon;
    if (pSprite->GetRow() == 2) {
      // The castle's reports move from the parked to the pending list in the order they were
      // parked; those of other castles stay where they are.
      auto& waiting = m_parkedDialogs.m_lstDialogs;
      for (auto it = waiting.begin(); it != waiting.end();) {
        if ((*it)->m_anOwnerData[WRLD_DLG_CATEGORY] == nCastleID) {
          m_pendingDialogs.AddTail(*it);
          // Erasing hands back the next element, so the iterator is advanced only in the other
          // branch. Advancing in both would skip the report after each one moved.
          it = waiting.erase(it);
        } else {
          ++it;
        }
      }
      // The icon depends on what is still parked, so it is refreshed after the reports have left
      // the list.
      if (m_pCampaignData) UpdateCastleMarkers(m_pCampaignData->m_castleList.FindByID(nCastleID));
    }
    // The castle's talk of its persons comes with the advisor talk of the castle.
    return;
  }
  const int32_t nArmyID = ArmyIDOfSprite(nID);
  if (nArmyID >= 0) {
    // Recorded even in move mode, where the selection itself does not change.
    m_nClickedArmyID = nArmyID;
    if (!m_bMoveMode) SelectArmy(nArmyID);
    return;
  }
  // This becomes -1 for a sprite that is no castle. The ring is updated all the same, so that the
  // one around the previous castle disappears.
  m_nSelectedCastleID = CastleIDOfSprite(nID);
  UpdateSelectionRing();
  if (m_nSelectedCastleID >= 0) SelectCastle(m_nSelectedCastleID);
}

// Widens the target for castles: a press in a see-through gap inside a castle's outline counts as
// a press on the castle. Fixed sprites such as panels are returned unchanged, so a castle behind a
// button does not take its press.
CDDSprite* CDDModeWrld::GetMapSpriteForPress(const CPoint2i& pt, CDDSprite* pHit) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData || (pHit && (pHit->m_dwFlags & RF_FIXED) != 0)) return pHit;
  const CPoint2i ptField = pScene->ScreenToField(pt);
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    // Only ids from 0 to 37 fit the castle band; anything beyond would name a sprite of another
    // band.
    if (!pCastle || pCastle->m_nID < 0 || pCastle->m_nID > kCastleBandSpan) continue;
    CDDSprite* p = pScene->GetSprite(kCastleBands[0] + pCastle->m_nID);
    if (!p || p == pHit || !p->IsVisible() || p->m_bIgnoreHits || (p->m_dwFlags & RF_FIXED) != 0) continue;
    // Zoomed sprites are measured in map coordinates and the others in screen coordinates, so the
    // point has to match the sprite.
    const CPoint2i& ptTest = (p->m_dwFlags & RF_ZOOMED) ? ptField : pt;
    // Subtracted in 64 bits so that extreme coordinates cannot overflow. The values are narrowed
    // only after they are known to lie within the picture.
    const int64_t lx = static_cast<int64_t>(ptTest.m_nX) - p->m_nX;
    const int64_t ly = static_cast<int64_t>(ptTest.m_nY) - p->m_nY;
    if (lx < 0 || lx >= p->m_nWidth || ly < 0 || ly >= p->m_nHeight) continue;
    const int32_t x = static_cast<int32_t>(lx), y = static_cast<int32_t>(ly);
    // Inside the outline: the picture is painted somewhere left and somewhere right of the point
    // on its row (or at the point itself).
    bool bLeft = false, bRight = false;
    // On a row painted at columns 10 and 50, a press at 30 finds paint on both sides and counts,
    // while one at 5 finds nothing to its left and does not. Both loops include the pressed column
    // itself.
    for (int32_t i = 0; i <= x && !bLeft; ++i) bLeft = !p->PtIsTransparent(i, y);
    for (int32_t i = x; i < p->m_nWidth && bLeft && !bRight; ++i) bRight = !p->PtIsTransparent(i, y);
    if (!bLeft || !bRight) continue;
    // The comparison takes the addresses of two pointers, hence these locals. pHit moves on as
    // castles are found, so of several that overlap the one ranked highest by depth is returned.
    const CRenderObj* a = p;
    const CRenderObj* b = pHit;
    if (!pHit || CompareRenderObjDepth(&a, &b) > 0) pHit = p;
  }
  return pHit;
}

// Decides who gets a left press, in a fixed order: the building blocks, the map, the nation
// banner, the army panel, the army menu, the persons list, the mini-map and last the single
// buttons. Handlers that return true end the search.
LRESULT CDDModeWrld::OnLButtonDown(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CDDScrollScene* pScene = GetScrollScene();
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (!pScene) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  CDDSprite* pSprite = GetMapSpriteForPress(pt, GetSpriteAtPointBelowOverlay(pt));
  const bool bScreenPress = pSprite && (pSprite->m_dwFlags & RF_FIXED) != 0;
  // Cleared before anything else can return, so a press that arms no button cannot be followed by
  // the action of an earlier one.
  m_nPressedButtonID = -1;
  // A drag is measured from where the button went down.
  m_ptMouse = m_ptPrevMouse = pt;
  if (m_bCityPanelOpen && OnBuildingPress(pt)) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  if (!bScreenPress) {
    OnMapPress(pSprite);
    return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  }
  // No route preview survives a press on a button.
  ClearRoutePreview();
  const int32_t nID = pSprite->m_nID;
  // Pressing a banner centres the view on the capital of the selected castle's nation. There is no
  // return here, so the press still goes on to the handlers below.
  if (nID >= kNationBanner && nID < kNationBanner + kNationBannerCount && !m_bArmyPanelOpen && m_pSelectedCastle) {
    const CNation* pNation = m_pSelectedCastle->m_pNation;
    if (const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr) {
      pScene->CentreOn(pCapital->m_ptPosition);
      m_nSelectedCastleID = pCapital->m_nID;
    }
  }
  if (OnArmyPanelPress(pSprite)) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  if (OnArmyMenuPress(pSprite)) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  if (OnPersonListPress(pSprite)) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // The mini-map: left and top edges inside, right and bottom outside. A button drawn over it
  // keeps its press: Ozul's mini-map is wide enough to run under the overlay toggles and the
  // end-turn column, which would otherwise only move the view.
  const CRect2i& rc = pScene->m_rectMiniMap;
  const bool bButton = pSprite->IsVisible() && IsMapButton(nID);
  if (pScene->m_bHasMiniMap && !bButton && pt.m_nX >= rc.m_nLeft && pt.m_nX < rc.m_nRight &&
      pt.m_nY >= rc.m_nTop && pt.m_nY < rc.m_nBottom) {
    // While the map is busy the press is swallowed: the view stays, and nothing under the mini-map
    // is armed.
    if (IsMapIdle()) pScene->CentreOnMiniMapPoint(pScene->ScreenToMiniMap(pt));
    return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  }
  // Comes after the mini-map test, so a hidden sprite lying over the mini-map does not block it.
  if (!pSprite->IsVisible()) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // Draws the button as pressed and remembers it for OnLButtonUp, which carries out the action.
  // With bButtonPress set, a command button is pressed through its own method, and other sprites
  // fall back to the column.
  auto arm = [&](bool bButtonPress) {
    if (bButtonPress) {
      if (auto* pButton = dynamic_cast<CDDCmdBtn*>(pSprite)) pButton->SetPressed(true);
      else pSprite->SetColumn(kColumnPressed);
    } else {
      pSprite->SetColumn(kColumnPressed);
    }
    m_nPressedButtonID = nID;
  };
  const bool bIdle = IsMapIdle();
  // True for any selected castle; no nation is compared here.
  const bool bOwnCastle = m_pSelectedCastle != nullptr;
  if (InIds(kIdleButtons, nID)) {
    if (bIdle && !IsDisabledSprite(pSprite)) arm(true);
  } else if (nID == WRLD_SPRITE_BTN_INFLUENCE || nID == WRLD_SPRITE_BTN_TREATY) {
    if (bIdle) ToggleOverlay(nID == WRLD_SPRITE_BTN_TREATY);
  } else if (nID == WRLD_SPRITE_BTN_CITY_SUPPLY || nID == WRLD_SPRITE_BTN_CITY_GOVERNMENT ||
             nID == WRLD_SPRITE_BTN_CITY_ARMY) {
    if (bIdle) {
      // The reference picks the flag that belongs to the button. It is switched before
      // OnCityStatusButton is called, so that function finds the new state.
      bool& bFlag = nID == WRLD_SPRITE_BTN_CITY_SUPPLY       ? m_bShowCitySupply
                    : nID == WRLD_SPRITE_BTN_CITY_GOVERNMENT ? m_bShowCityGovernment
                                                             : m_bShowCityArmy;
      bFlag = !bFlag;
      OnCityStatusButton(pSprite);
    }
  } else if (nID == kBtnAgents) {
    if (bIdle) {
      // There is no separate flag for this toggle; the column is the state. Normal and roll-over
      // both count as off, because the mouse usually rests on the button when it is pressed.
      pSprite->SetColumn(pSprite->GetColumn() <= kColumnRollover ? kColumnPressed : kColumnNormal);
      ShowAgentMarkers(pSprite->GetColumn() == kColumnPressed);
    }
  } else if (nID == WRLD_SPRITE_BTN_RAISE_CITY || nID == WRLD_SPRITE_BTN_LOWER_CITY) {
    // The raise button works only while the panel is down and the lower button only while it is
    // up: for the raise button the comparison on the right is false, so m_bCityPanelOpen has to be
    // false too. Nothing is armed while a panel is moving.
    if (!m_bPanelTransition && !m_bArmyPanelSliding && bOwnCastle &&
        m_bCityPanelOpen == (nID == WRLD_SPRITE_BTN_LOWER_CITY))
      arm(false);
  } else if (nID == WRLD_SPRITE_BTN_RAISE_ARMY || nID == WRLD_SPRITE_BTN_LOWER_ARMY) {
    if (!m_bPanelTransition && !m_bArmyPanelSliding && bOwnCastle &&
        m_bArmyPanelOpen == (nID == WRLD_SPRITE_BTN_LOWER_ARMY))
      arm(false);
  } else if (InIds(kAlwaysArmed, nID)) {
    // Of these buttons only one goes through the command button's own pressed state; the rest just
    // change their column.
    arm(nID == 1810892);
  } else if (nID == 904347) {
    if (!IsDisabledSprite(pSprite)) arm(false);
  } else if (nID >= 94123 && nID <= 94125) {
    OnPolicyButton(nID);
  } else if (nID == WRLD_SPRITE_TROOPS_KNOB || nID == WRLD_SPRITE_SUPPLIES_KNOB) {
    // The knob follows the mouse until the button is released.
    if (!IsDisabledSprite(pSprite)) m_nDraggedKnobID = nID;
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

// Carries out the action of the button armed by the press, provided the mouse is still on it. Any
// release also ends the dragging of a knob.
LRESULT CDDModeWrld::OnLButtonUp(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CDDScrollScene* pScene = GetScrollScene();
  m_nDraggedKnobID = -1;
  // The id is copied and cleared first, so the early returns and the actions below cannot leave a
  // button armed.
  const int32_t nArmed = m_nPressedButtonID;
  m_nPressedButtonID = -1;
  if (!pScene || nArmed < 0) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  CDDSprite* pArmed = pScene->GetSprite(nArmed);
  if (!pArmed) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // A pressed column heading under the mouse orders the persons list before it lets go.
  if (pArmed->GetColumn() == kColumnPressed) SortPersonListByHeader(DLG_MousePoint(lParam));
  if (auto* pButton = dynamic_cast<CDDCmdBtn*>(pArmed)) pButton->SetPressed(false);
  else pArmed->SetColumn(kColumnNormal);
  // Released elsewhere: the button only lets go.
  const CDDSprite* pUnder = GetSpriteAtPointBelowOverlay(DLG_MousePoint(lParam));
  if (pUnder != pArmed) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // Asked again at the release, because the map may have become busy since the press armed the
  // button.
  const bool bIdle = IsMapIdle();
  switch (nArmed) {
    case WRLD_SPRITE_NEXT_TURN:
      if (bIdle) {
        // Stored before the turn is processed, so it holds the centre the player was looking at
        // when ending the turn.
        m_ptTurnViewCentre = pScene->GetView().GetCentre();
        m_turn.ProcessEndTurn();
      }
      break;
    case 60253:
      if (bIdle) OpenPalace();
      break;
    case 60254:
      if (bIdle && m_pCampaignData)
        if (const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID))
          if (const CCastle* pCapital = pPlayer->GetCapital()) {
            pScene->CentreOn(pCapital->m_ptPosition);
            SelectCastle(pCapital->m_nID);
          }
      break;
    // Three of the zoom buttons pass a fixed value to SetZoom; the other two change the zoom by
    // steps of 0.05 in either direction.
    case 60265: if (bIdle) SetZoom(-2.0); break;
    case 60266: if (bIdle) Zoom(0.05); break;
    case 60267: if (bIdle) SetZoom(-1.0); break;
    case 60268: if (bIdle) Zoom(-0.05); break;
    case 60269: if (bIdle) SetZoom(-3.0); break;
    case WRLD_SPRITE_PREV_CASTLE:
    case WRLD_SPRITE_NEXT_CASTLE:
      if (bIdle) {
        BrowseCastle(nArmed == WRLD_SPRITE_PREV_CASTLE ? -1 : 1);
        if (m_pSelectedCastle) SelectCastle(m_pSelectedCastle->m_nID);
      }
      break;
    case WRLD_SPRITE_BTN_RAISE_CITY:
    case WRLD_SPRITE_BTN_LOWER_CITY:
    case WRLD_SPRITE_BTN_LOWER_ARMY:
      // Leaving the army panel gives back what generals chosen for an army never formed hold.
      if (IsArmyListActive()) GiveTroopsToFreeGenerals(m_pSelectedCastle, 1);
      if (nArmed == WRLD_SPRITE_BTN_RAISE_CITY) {
        OpenCityManagementPanel();
      } else if (nArmed == WRLD_SPRITE_BTN_LOWER_CITY) {
        CloseCityManagementPanel();
        // The army management button is offered again exactly for a castle under manual control.
        if (m_pSelectedCastle)
          if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_RAISE_ARMY))
            p->SetVisible((m_pSelectedCastle->m_dwFlags & 0x7u) == 0);
      } else {
        CloseArmyPanelToCastleInfo();
      }
      break;
    case WRLD_SPRITE_BTN_RAISE_ARMY: OpenArmyPanel(); break;
    case WRLD_SPRITE_BTN_ARMY_OK: ConfirmArmyPanel(); break;
    case WRLD_SPRITE_BTN_ARMY_CANCEL: CancelArmyPanel(); break;
    case WRLD_SPRITE_BTN_MARSHAL: OnMarshalButton(); break;
    case WRLD_SPRITE_STRIP_NEXT_PAGE: TurnArmyListPage(1); break;
    case WRLD_SPRITE_STRIP_PREV_PAGE: TurnArmyListPage(-1); break;
    case WRLD_SPRITE_BTN_ADVISOR: ShowAdvisor(); break;
    // Armed ids without a case of their own end up here, so OnArmyMenuRelease has to cope with ids
    // it does not know.
    default:
      OnArmyMenuRelease(nArmed);
      break;
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

// Reacts only when the mouse passes to another sprite; further moves over the same one return at
// once.
void CDDModeWrld::UpdateHoverSprite(CDDSprite* pSprite) {
  const int32_t nID = pSprite ? pSprite->m_nID : -1;
  if (nID == m_nHoverSpriteID) return;
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // Portraits show their hover-only children while the mouse is on them.
  auto hoverChildren = [&](int32_t nPortrait, bool bShow) {
    // Only portraits in the band starting at 354327 have such children shown, among them the
    // troops icon that AddPortraitStatusIcons marks. Portraits in the other bands are left alone.
    if (nPortrait < 354327 || nPortrait > 354327 + kPersonBandSpan) return;
    // The portrait may have been deleted since the mouse was over it, so it is looked up by id and
    // no pointer is kept between calls.
    if (CDDSprite* p = pScene->GetSprite(nPortrait))
      for (CDDSprite* pChild : p->m_listChildren.m_lstSprites)
        if (pChild->m_bShowSeparately) pChild->SetVisible(bShow);
  };
  hoverChildren(m_nHoverSpriteID, false);
  if (!pSprite) {
    // The toggles keep their roll-over until the mouse next meets a sprite.
    m_nHoverSpriteID = -1;
    return;
  }
  hoverChildren(nID, true);
  for (int32_t nToggle : kHoverToggles)
    if (CDDSprite* p = pScene->GetSprite(nToggle))
      if (p->GetColumn() != kColumnPressed) p->SetColumn(nToggle == nID ? kColumnRollover : kColumnNormal);
  m_nHoverSpriteID = nID;
}

// Works with m_ptMouse and not with lParam, so that point has to be up to date before this handler
// runs. While a knob is dragged, hover and route preview are both suspended.
LRESULT CDDModeWrld::OnMouseMove(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  if (m_nDraggedKnobID != -1) {
    OnSliderDrag(m_nDraggedKnobID);
  } else {
    CDDSprite* pSprite = GetSpriteAtPointBelowOverlay(m_ptMouse);
    if (pSprite && (pSprite->m_dwFlags & RF_FIXED) != 0) {
      // Over a panel or button the preview is taken away. The test for points avoids redrawing the
      // route on each further move there.
      if (m_pSelectedArmy && !m_pSelectedArmy->m_listScratchPoints.IsEmpty()) ClearRoutePreview();
    } else if (m_bMoveMode) {
      PreviewArmyRoute();
    }
    UpdateHoverSprite(pSprite);
    if (m_bCityPanelOpen) OnBuildingHover(pSprite);
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

LRESULT CDDModeWrld::OnChar(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (m_turn.m_bComputerTurn) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // Needed for the A and C keys only: a castle is selected and no panel is in motion. The name
  // plates can be switched at any time outside the computer's turn.
  const bool bSteady = !m_bArmyPanelSliding && !m_bPanelTransition && m_nSelectedCastleID != -1;
  switch (static_cast<int>(wParam & 0xFFFF)) {
    case 'T':
    case 't':
      // The castles' name plates.
      if (m_pCampaignData && m_pScene)
        for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
          if (CDDSprite* p = pCastle ? m_pScene->GetSprite(pCastle->m_nID + kCastleNamePlate) : nullptr)
            p->SetVisible(!p->IsVisible());
      break;
    case 'A':
    case 'a':
      if (bSteady) {
        // The key works as a toggle. It opens the panel only when the button for it is visible, so
        // the keyboard gives nothing the mouse would not.
        if (IsArmyListActive()) CloseArmyPanelToCastleInfo();
        else if (const CDDSprite* p = m_pScene ? m_pScene->GetSprite(WRLD_SPRITE_BTN_RAISE_ARMY) : nullptr)
          if (p->IsVisible()) OpenArmyPanel();
      }
      break;
    case 'C':
    case 'c':
      // City management opens only for a castle of the player's nation and not while the army
      // panel is up.
      if (bSteady && m_pSelectedCastle && m_pCampaignData &&
          m_pSelectedCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID && !m_bArmyPanelOpen) {
        if (m_bCityPanelOpen) CloseCityManagementPanel();
        else OpenCityManagementPanel();
        UpdateBuildingBlocks();
      }
      break;
    default:
      break;
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

LRESULT CDDModeWrld::OnRButtonDown(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CDDSprite* pSprite = GetSpriteAtPointBelowOverlay(DLG_MousePoint(lParam));
  // In move mode a right click gives the move up. The army's confirmed route is dropped together
  // with the preview, so it stays without a route until a new one is set.
  if (!m_bArmyPanelOpen && m_bArmyInfoPanelUp && m_bMoveMode) {
    m_bMoveMode = false;
    if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(kBtnMove) : nullptr) p->SetColumn(kColumnNormal);
    if (m_pSelectedArmy) {
      m_pSelectedArmy->m_listPath.RemoveAll();
      m_pSelectedArmy->m_listScratchPoints.RemoveAll();
      ShowArmyRoute();
    }
  }
  // The search for a person goes on even after a move was given up, so one click on a portrait can
  // do both.
  int32_t nPersonID = pSprite ? PersonIDOfSprite(pSprite->m_nID) : -1;
  // A row of the army panel's persons list stands for its person too.
  if (nPersonID < 0 && pSprite && m_bArmyPanelOpen && pSprite->m_nID >= WRLD_SPRITE_PERSON_ROW &&
      pSprite->m_nID <= WRLD_SPRITE_PERSON_ROW + kPersonBandSpan)
    nPersonID = pSprite->m_nID - WRLD_SPRITE_PERSON_ROW;
  CPerson* pPerson = nPersonID >= 0 && m_pCampaignData ? m_pCampaignData->m_personList.FindById(nPersonID) : nullptr;
  // A spouse's portrait on a family row is keyed by the row's person and stands for the spouse.
  if (pPerson && pSprite->m_nID == WRLD_SPRITE_SPOUSE_TINY + nPersonID)
    pPerson = m_pCampaignData->m_personList.FindById(pPerson->m_nSpouseID);
  // Tested after the exchange for the spouse, so it is the nation of the person actually shown
  // that counts. Persons of other nations open nothing.
  if (pPerson && pPerson->m_nNationID == m_pCampaignData->m_nPlayerNationID) OpenPersonInfoDialog(pPerson);
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}
