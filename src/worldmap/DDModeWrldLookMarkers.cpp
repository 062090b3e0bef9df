// The map's look around the selected army and the castles: where the army can go and attack this
// turn, its route and the supply forecast along it (pools of markers made once and re-used), the
// city status icons of the mini-map's status buttons, the two animations over an army, and the
// scrolling at the screen's edges.
#include <algorithm>
#include <list>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

// Columns of the marker image. kReachable and kOutOfReach carry more than their names say:
// ShowReachableCells gives column 9 to cells the army can enter and column 0 to those that are
// threatened or near an own castle.
constexpr int32_t kReachable = 0;
constexpr int32_t kOutOfReach = 9;
constexpr int32_t kRouteInReach = 4;
constexpr int kRelationAtWar = 1;
constexpr int kOwnCastleRange = 45;
constexpr uint32_t kWaypointInReach = 0x006400, kWaypointBeyond = 0x464646;
constexpr uint32_t kScratchInReach = 0x00FF00, kScratchBeyond = 0x000000;
// Kinds 0 to 2 are rows of the status icon's image; 3 has no row and means that the icon is
// hidden.
constexpr int32_t kCityStatusNone = 3;
constexpr int32_t kZCityStatus = 18483;
constexpr uint32_t kAnimStepMs = 150;


// nFrom is an index within the pool, not a sprite id. A caller that has just placed k markers
// passes k to hide what an earlier, longer display left behind: 12 reach markers placed means ids
// 90326 to 91313 are hidden.
void HidePool(CDDScrollScene* pScene, int32_t nFirst, int32_t nFrom, int32_t nCount) {
  if (!pScene) return;
  for (int32_t i = std::max(0, nFrom); i < nCount; ++i)
    if (CDDSprite* p = pScene->GetSprite(nFirst + i)) p->SetVisible(false);
}

// The marker's centre goes to the point (the caller has projected it, ProjectMapPoint).
void PlaceMarker(CDDScrollScene& s, int32_t nID, const CPoint2i& pt, int32_t nColumn) {
  CDDSprite* p = s.GetSprite(nID);
  if (!p) return;
  p->SetColumn(nColumn);
  p->SetPosition(pt, true);
  p->SetVisible(true);
}

// A missing button counts as off, so ShowArmyRoute then leaves the waypoints out.
bool ButtonOn(const CDDScrollScene& s, int32_t nID) {
  const CDDSprite* p = s.GetSprite(nID);
  return p && p->GetColumn() == 2;
}

}  // namespace

// ---- Route and reach markers ----

void CDDModeWrld::HideReachMarkers() { HidePool(GetScrollScene(), WRLD_SPRITE_REACH_FIRST, 0, WRLD_REACH_MARKERS); }
void CDDModeWrld::HideAttackRangeMarkers() {
  HidePool(GetScrollScene(), WRLD_SPRITE_ATTACK_FIRST, 0, WRLD_ATTACK_MARKERS);
}
void CDDModeWrld::HideRouteMarkers() { HidePool(GetScrollScene(), WRLD_SPRITE_ROUTE_FIRST, 0, WRLD_ROUTE_MARKERS); }
void CDDModeWrld::HideRouteSupplyMarkers() {
  HidePool(GetScrollScene(), WRLD_SPRITE_SUPPLY_FIRST, 0, WRLD_SUPPLY_MARKERS);
}

// Line ids run without gaps from WRLD_ROUTE_LINE_FIRST, so the count kept by ShowArmyRoute is
// enough to find them all again.
void CDDModeWrld::RemoveRouteLines() {
  if (m_pScene)
    for (int32_t k = 0; k < m_nRouteElementCount; ++k) m_pScene->DeleteLine(WRLD_ROUTE_LINE_FIRST + k, true);
  m_nRouteElementCount = 0;
}

// Walks the cells stored with the army, drops those too dear for its remaining move points and
// gives each of the others the next marker of the pool. An early return leaves the pool as it was;
// HideReachMarkers clears it.
void CDDModeWrld::ShowReachableCells(const CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy || pArmy->m_bFortified || !m_pCampaignData || !pArmy->m_pPathMap) return;
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  CCampaignData& c = *m_pCampaignData;
  const CCastle* pBase = pArmy->m_pBaseCastle;
  // An army without a base castle, or whose base has no nation, is measured against its own
  // nation's castles.
  const CNation* pBaseNation = pBase && pBase->m_pNation ? pBase->m_pNation : pArmy->GetNation();
  // Only the army's own castles count: a foreign castle nearer to the cell does not hide one.
  const int nOwnNation = CNation::GetRelationshipFlagOfLevel(5);
  // Only the armies of playing nations at war count as a threat; the special nations' bands do not.
  CNationList atWar;
  if (const CNation* pNation = pArmy->GetNation()) c.m_nationList.GetNationsByRelationship(atWar, pNation, kRelationAtWar);
  int32_t k = 0;
  for (const auto& [nCell, dwValue] : pArmy->m_mapReachableCells.m_mapValues) {
    if (k >= WRLD_REACH_MARKERS) break;
    // The low 14 bits of the value are the cost of getting to the cell; the bits above must be
    // masked off before comparing. A value of 0x4005 is a cost of 5, and a cost equal to the
    // points left still counts as reachable.
    if (static_cast<double>(dwValue & 0x3fff) > pArmy->m_dMovePointsLeft) continue;
    const CPoint2i pt = map.CellCentre(map.CellIndexToCell(static_cast<int>(nCell)));
    int32_t nColumn = kOutOfReach;
    // The threat test comes first and holds for every army type. The castle test below is for land
    // armies away from the coast only.
    if (pArmy->IsThreatenedAt(pt, atWar)) {
      nColumn = kReachable;
    } else if (pArmy->m_nType == WORLD_ARMY_TYPE_LAND &&
               !c.m_influenceMap.IsCoastCell(c.m_landPathMap.PointToCell(pt))) {
      if (pBaseNation && c.m_castleList.FindNearestCastle(pt, kOwnCastleRange, pBaseNation, nOwnNation))
        nColumn = kReachable;
    }
    PlaceMarker(*pScene, WRLD_SPRITE_REACH_FIRST + k, ProjectMapPoint(pt), nColumn);
    ++k;
  }
  // k is now the number of markers placed. If the last call showed 60 and this one 40, slots 40 to
  // 59 would stay on the map without this.
  HidePool(pScene, WRLD_SPRITE_REACH_FIRST, k, WRLD_REACH_MARKERS);
}

void CDDModeWrld::ShowAttackRange(const CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy || pArmy->m_bFortified || !pArmy->m_pPathMap) return;
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  int32_t k = 0;
  for (const auto& [nCell, dwValue] : pArmy->m_mapReachableCells.m_mapValues) {
    if (k >= WRLD_ATTACK_MARKERS) break;
    const CPoint2i pt = map.CellCentre(map.CellIndexToCell(static_cast<int>(nCell)));
    // Move points are not compared here as they are in ShowReachableCells; this test alone picks
    // the cells.
    if (!pArmy->IsWithinCloseReach(pt)) continue;
    PlaceMarker(*pScene, WRLD_SPRITE_ATTACK_FIRST + k, ProjectMapPoint(pt), 2);
    ++k;
  }
  HidePool(pScene, WRLD_SPRITE_ATTACK_FIRST, k, WRLD_ATTACK_MARKERS);
}

// Draws up to two chains, the waypoints and the scratch points, each starting at the army's
// location with its own cost sum. They share k, so the second chain continues with the next free
// ids.
void CDDModeWrld::ShowArmyRoute() {
  CDDScrollScene* pScene = GetScrollScene();
  const CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pScene || !pArmy || !pArmy->m_pPathMap) return;
  if (pArmy->m_listWaypoints.IsEmpty() && pArmy->m_listScratchPoints.IsEmpty()) return;
  const CPathMapInformation& map = *pArmy->m_pPathMap;
  const bool bMarkers = WrldLookLetteredVariant();
  if (bMarkers) HideRouteMarkers();
  else RemoveRouteLines();
  const bool bPath = ButtonOn(*pScene, WRLD_SPRITE_BTN_PATH);
  int32_t k = 0;
  auto draw = [&](const CPt2iList& list, bool bWaypoints) {
    CPoint2i prev = pArmy->m_ptLocation;
    double sum = 0.0;
    for (const CPoint2i& pt : list.m_lstPoints) {
      // Costs add up from point to point. With 6 points left and steps of 2, 3 and 4 the sums are
      // 2, 5 and 9: the first two points are in reach, the third is beyond.
      sum += map.GetMoveCost(map.PointToCell(prev), map.PointToCell(pt));
      const bool bInReach = sum <= pArmy->m_dMovePointsLeft;
      if (bMarkers) {
        // This ends the current chain only, but k stays at the limit, so a second chain stops at
        // its first point.
        if (k >= WRLD_ROUTE_MARKERS) break;
        PlaceMarker(*pScene, WRLD_SPRITE_ROUTE_FIRST + k, ProjectMapPoint(pt), bInReach ? kRouteInReach : kOutOfReach);
      } else {
        const uint32_t dwColour = bWaypoints ? (bInReach ? kWaypointInReach : kWaypointBeyond)
                                             : (bInReach ? kScratchInReach : kScratchBeyond);
        // Lines are given map points as they are, whereas markers need them projected first.
        pScene->NewLine(WRLD_ROUTE_LINE_FIRST + k, prev, pt, dwColour, WRLD_Z_ROUTE_LINE)->SetZoomed(true);
      }
      ++k;
      prev = pt;
    }
  };
  // The waypoints depend on the path button; the scratch points are drawn whether it is on or off.
  if (bPath) draw(pArmy->m_listWaypoints, true);
  draw(pArmy->m_listScratchPoints, false);
  m_nRouteElementCount = k;
}

// Compares a forecast f with the army's use, highest band first. For a use of 100: 100 and more
// gives 11, 51 to 99 gives 2, 26 to 50 gives 1, 1 to 25 gives 0, and nothing left gives 9. With a
// use of 0, a forecast of 0 already gives 11.
int32_t CDDModeWrld::GetSupplyMarkerColumn(int32_t f, int32_t nUse) {
  if (f >= nUse) return 11;
  if (f > nUse / 2) return 2;
  if (f > nUse / 4) return 1;
  if (f > 0) return 0;
  return 9;
}

// Both pools are hidden before the checks, so switching the button off or having no army selected
// clears the display. Returns the number of markers placed.
int CDDModeWrld::ShowRouteSupplyMarkers(int32_t nSupplyUse) {
  HideRouteMarkers();
  HideRouteSupplyMarkers();
  CDDScrollScene* pScene = GetScrollScene();
  const CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pScene || !pScene->GetSprite(WRLD_SPRITE_BTN_SUPPLY_LINE) || !ButtonOn(*pScene, WRLD_SPRITE_BTN_SUPPLY_LINE) ||
      !pArmy || pArmy->m_listPath.IsEmpty())
    return 0;
  const std::list<int32_t>& forecast = pArmy->m_listSupplyForecast.m_lstValues;
  auto itForecast = forecast.begin();
  int32_t k = 0;
  auto it = pArmy->m_listPath.m_lstPoints.begin();
  // The path's first point gets no marker, and the first forecast value goes with the second
  // point. Stepping past the first point relies on the check for an empty path above.
  for (++it; it != pArmy->m_listPath.m_lstPoints.end() && k < WRLD_SUPPLY_MARKERS; ++it) {
    // Points beyond the end of the forecast count as having no supplies.
    const int32_t f = itForecast == forecast.end() ? 0 : *itForecast;
    if (itForecast != forecast.end()) ++itForecast;
    PlaceMarker(*pScene, WRLD_SPRITE_SUPPLY_FIRST + k, ProjectMapPoint(*it), GetSupplyMarkerColumn(f, nSupplyUse));
    ++k;
  }
  m_nRouteSupplyMarkerCount = k;
  return k;
}

// Supplies are shared out before the markers are redrawn. With no army selected the redraw only
// hides the markers.
void CDDModeWrld::ShareCastleSupplies(int32_t nNationID) {
  if (!m_pCampaignData) return;
  m_pCampaignData->ShareCastleSupplies(nNationID);
  ShowRouteSupplyMarkers(m_pSelectedArmy ? m_pSelectedArmy->GetSupplyUse(true) : 0);
}

// ---- City status icons ----

void CDDModeWrld::OnCityStatusButton(const CDDSprite* pButton) {
  // The three buttons exclude each other: each branch puts the other two back to column 0 and
  // clears their flags. The pressed button's own flag is only read, so its value on entry decides
  // between its kind and none.
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pButton) return;
  const int32_t nID = pButton->m_nID;
  auto off = [&](int32_t nOther) {
    if (CDDSprite* p = pScene->GetSprite(nOther)) p->SetColumn(0);
  };
  if (nID == WRLD_SPRITE_BTN_CITY_SUPPLY) {
    off(WRLD_SPRITE_BTN_CITY_GOVERNMENT);
    off(WRLD_SPRITE_BTN_CITY_ARMY);
    m_bShowCityGovernment = m_bShowCityArmy = false;
    m_nCityStatusKind = m_bShowCitySupply ? 0 : kCityStatusNone;
  } else if (nID == WRLD_SPRITE_BTN_CITY_GOVERNMENT) {
    off(WRLD_SPRITE_BTN_CITY_SUPPLY);
    off(WRLD_SPRITE_BTN_CITY_ARMY);
    m_bShowCitySupply = m_bShowCityArmy = false;
    m_nCityStatusKind = m_bShowCityGovernment ? 1 : kCityStatusNone;
  } else if (nID == WRLD_SPRITE_BTN_CITY_ARMY) {
    off(WRLD_SPRITE_BTN_CITY_SUPPLY);
    off(WRLD_SPRITE_BTN_CITY_GOVERNMENT);
    m_bShowCitySupply = m_bShowCityGovernment = false;
    m_nCityStatusKind = m_bShowCityArmy ? 2 : kCityStatusNone;
  } else {
    return;
  }
  // The pressed button's picture toggles by its own column: 0 or 1 becomes 2, and 2 becomes 0.
  if (CDDSprite* p = pScene->GetSprite(nID)) p->SetColumn(p->GetColumn() <= 1 ? 2 : 0);
  UpdateCityStatusIcons(m_nCityStatusKind);
}

void CDDModeWrld::UpdateCityStatusIcons(int32_t nKind) {
  if (!m_pCampaignData) return;
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle())
      UpdateCityStatusIcon(pCastle, pCastle->IsInfoVisibleToNation(pPlayer) ? nKind : kCityStatusNone);
}

void CDDModeWrld::UpdateCityStatusIcon(const CCastle* pCastle, int32_t nKind) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pCastle || !m_pCampaignData) return;
  const int32_t k = pCastle->m_nID;
  // Visibility is tested here too, so a direct call for a single castle keeps the same rule.
  if (nKind != kCityStatusNone && !pCastle->IsInfoVisibleToNation(FindNation(m_pCampaignData->m_nPlayerNationID)))
    nKind = kCityStatusNone;
  CDDSprite* pIcon = pScene->GetSprite(WRLD_SPRITE_CITY_STATUS + k);
  if (nKind == kCityStatusNone) {
    if (pIcon) pIcon->SetVisible(false);
  } else if (pIcon) {
    int32_t nLevel = 0;
    if (nKind == 0) {
      // The column grows by one per unit of supplies. 2300 supplies give column 3 with the unit of
      // 1000 and column 5 with 500; an empty store gives 1.
      const int32_t u = WrldLookLetteredVariant() ? 1000 : 500;
      nLevel = std::clamp(pCastle->m_resource.m_nSupplies / u + 1, 0, 6);
    } else if (nKind == 1) {
      // The first match wins. 0x80000 overrides the rest, and the low bits count only for a castle
      // under the computer's control: with bits 2 and 4 both set the column is 4.
      const uint32_t f = pCastle->m_dwFlags;
      // A castle handed to its governor counts as the computer's even within the player's realm.
      if (f & 0x80000) nLevel = 1;
      else if (!pCastle->IsAIControlled()) nLevel = 0;
      else if (f & 1) nLevel = 3;
      else if (f & 2) nLevel = 4;
      else if (f & 4) nLevel = 5;
      else nLevel = 6;
    } else {
      const int troops = pCastle->GetResourceAmount(-2);
      // Columns run from 1 without troops to 6 from 2500 up; 1250 troops give 3.
      nLevel = std::min(troops / 500 + 1, 6);
    }
    pIcon->SetColumn(nLevel);
    pIcon->SetRow(nKind);
    pIcon->SetVisible(true);
    // The depth follows the icon's y, so of two overlapping icons the lower one on the map is in
    // front.
    pIcon->SetZOrder(pIcon->m_nY + kZCityStatus);
  }
  // The castle's two other icons are hidden on each update, whatever the kind.
  for (int32_t nOther : {WRLD_SPRITE_CASTLE_BADGE + k, WRLD_SPRITE_CASTLE_ARMY + k})
    if (CDDSprite* p = pScene->GetSprite(nOther)) p->SetVisible(false);
}

// ---- Animations over an army ----

namespace {

// One step of a layer: false when it has finished (or is missing).
bool StepLayer(CDDScrollScene& s, std::map<int32_t, uint32_t>& times, int32_t nID, bool bStopAtEnd, uint32_t now) {
  CDDSprite* p = s.GetSprite(nID);
  if (!p || !p->m_pImageSet) return false;
  const int32_t nCols = std::max(1, p->m_pImageSet->m_nCols);
  // The end is tested before the timer: a layer that must stop is hidden on the first call after
  // it reached its last column, without waiting out the step. Otherwise the column wraps from the
  // last to 0.
  if (p->GetColumn() + 1 == nCols && bStopAtEnd) {
    p->SetVisible(false);
    return false;
  }
  // A sprite not yet in the map starts with time 0, so its first step is normally due at once. The
  // unsigned difference stays right when the clock wraps.
  if (now - times[nID] >= kAnimStepMs) {
    p->SetColumn((p->GetColumn() + 1) % nCols);
    p->SetVisible(true);
    times[nID] = now;
  }
  return true;
}

}  // namespace

// Does nothing unless the army is in the list. The layers loop until the turn has ended, then
// finish at their last column. The army may be removed from the list here, so a caller walking
// that list must step its iterator on before the call.
void CDDModeWrld::AnimateArmyStatusIcons(CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pArmy || std::find(m_listArmyStatusAnims.begin(), m_listArmyStatusAnims.end(), pArmy) ==
                    m_listArmyStatusAnims.end())
    return;
  if (!pScene) {
    m_listArmyStatusAnims.remove(pArmy);
    return;
  }
  const uint32_t now = plat::GetTime();
  // Both layers are stepped before either result is looked at, so one finishing does not hold back
  // the other's step. Frame times are kept per sprite id, which lets both animations share one
  // map.
  const bool bUpper = StepLayer(*pScene, m_mapIconFrameTime, WRLD_SPRITE_MORALE_UPPER + pArmy->m_nID, m_bTurnEnded, now);
  const bool bLower = StepLayer(*pScene, m_mapIconFrameTime, WRLD_SPRITE_MORALE_LOWER + pArmy->m_nID, m_bTurnEnded, now);
  if (!bLower || !bUpper) m_listArmyStatusAnims.remove(pArmy);
}

// Works like AnimateArmyStatusIcons, but its layers play through once, whether or not the turn has
// ended.
void CDDModeWrld::AnimateArmyIconPair(CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pArmy || std::find(m_listArmyIconAnims.begin(), m_listArmyIconAnims.end(), pArmy) == m_listArmyIconAnims.end())
    return;
  if (!pScene) {
    m_listArmyIconAnims.remove(pArmy);
    return;
  }
  const uint32_t now = plat::GetTime();
  const bool bUpper = StepLayer(*pScene, m_mapIconFrameTime, WRLD_SPRITE_MONK_UPPER + pArmy->m_nID, true, now);
  const bool bLower = StepLayer(*pScene, m_mapIconFrameTime, WRLD_SPRITE_MONK_LOWER + pArmy->m_nID, true, now);
  if (!bLower || !bUpper) m_listArmyIconAnims.remove(pArmy);
}

// ---- Edge scrolling ----

void CDDModeWrld::ScrollAtScreenEdge() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || m_bArmyPanelOpen || m_bCityPanelOpen) return;
  const uint32_t now = plat::GetTime();
  if (now - m_dwLastScrollTime < m_dwScrollInterval) return;
  // The time is taken even when the mouse is not at an edge, so on arriving there the first scroll
  // may wait up to one interval.
  m_dwLastScrollTime = now;
  const CPoint2i& pt = m_ptMouse;
  // The limits fit a screen of 1024 by 768. Both axes are tested, so a corner scrolls diagonally:
  // the mouse at (0, 767) gives (-30, 30).
  const int dy = pt.m_nY <= 1 ? -30 : pt.m_nY >= 767 ? 30 : 0;
  const int dx = pt.m_nX <= 1 ? -30 : pt.m_nX >= 1023 ? 30 : 0;
  if (dx == 0 && dy == 0) return;
  pScene->Scroll(CPoint2i(dx, dy));
  // The centre is read back from the scene so that it matches the view as it stands after the
  // scroll.
  m_ptViewCentre = pScene->GetView().GetCentre();
}
