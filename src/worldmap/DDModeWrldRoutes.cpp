// The campaign screen's armies on the map: the selected army and its displays, and the routes
// armies are given (from their reach maps, a bounded grid search, or the highway graph).
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/WrldMapLoader.h"

namespace {
// The buttons that cycle through the armies of one cell.
constexpr int32_t kCycleButtons[] = {80272, 80273};
constexpr float kCycleButtonsDimmed = 0.25f;
// The army menu's view toggles, on while they show this column.
constexpr int32_t kToggleOn = 2;
constexpr std::pair<int32_t, uint32_t> kSelectionToggles[] = {
    {WRLD_SPRITE_BTN_PATH, WRLD_SHOW_PATH},
    {60241, WRLD_SHOW_MOVES},
    {60242, WRLD_SHOW_ATTACK},
    {WRLD_SPRITE_BTN_SUPPLY_LINE, WRLD_SHARE_SUPPLIES}};
}  // namespace

void CDDModeWrld::RefreshSelection(CWorldArmy* pArmy, bool bCentre, uint32_t dwShow) {
  if (CWorldArmy* pOld = m_pSelectedArmy) {
    pOld->m_bSelected = false;
    UpdateArmySprite(pOld, -1);
    // The old army's displays go with it: its route preview, reach and attack marks and route.
    pOld->m_listScratchPoints.RemoveAll();
    m_pSelectedArmy = nullptr;
    HideReachMarkers();
    HideAttackRangeMarkers();
    HideRouteMarkers();
    HideRouteSupplyMarkers();
    RemoveRouteLines();
    m_bMoveMode = false;
    UpdateAllArmySupplyAmounts();
  }
  m_nSelectedArmyID = -1;
  for (int32_t nID : kCycleButtons)
    if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(nID) : nullptr) {
      p->SetVisible(true);
      p->SetTranslucent(true, false);
      p->SetAlpha(kCycleButtonsDimmed);
    }
  if (!pArmy || !m_pCampaignData) return;
  m_pSelectedArmy = pArmy;
  pArmy->m_bWasSelected = true;
  pArmy->m_bSelected = true;
  m_nSelectedArmyID = pArmy->m_nID;
  // Several armies on the cell: the cycle buttons light up and the chosen one comes to the front
  // before it is drawn, so its symbol is the one the cell shows.
  const int32_t nCell = m_pCampaignData->GetArmyCellIndex(pArmy);
  const auto it = m_pCampaignData->m_mapArmiesByCell.find(nCell);
  if (it != m_pCampaignData->m_mapArmiesByCell.end() && it->second.size() > 1) {
    for (int32_t nID : kCycleButtons)
      if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(nID) : nullptr) p->SetTranslucent(false, false);
    m_pCampaignData->CycleArmiesInCell(nCell, pArmy, false);
  }
  UpdateArmySprite(pArmy, -1);
  // A fortified army goes nowhere: it shows no route, reach or attack marks.
  if ((dwShow & WRLD_SHOW_PATH) && !pArmy->m_bFortified) ShowArmyRoute();
  if (dwShow & WRLD_SHARE_SUPPLIES) {
    if (CCastle* pBase = pArmy->m_pBaseCastle) pBase->ShareSuppliesAmongArmies();
    UpdateAllArmySupplyAmounts();
  }
  if (!pArmy->m_bFortified) {
    if (dwShow & WRLD_SHOW_MOVES) ShowReachableCells(pArmy);
    if (dwShow & WRLD_SHOW_ATTACK) ShowAttackRange(pArmy);
  }
  if (bCentre)
    if (CDDScrollScene* pScene = GetScrollScene()) pScene->CentreOn(pArmy->m_ptLocation);
}

uint32_t CDDModeWrld::GetSelectionToggles() const {
  const CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return 0;
  uint32_t dwShow = 0;
  for (const auto& [nID, dwBit] : kSelectionToggles)
    if (const CDDSprite* p = pScene->GetSprite(nID); p && p->GetColumn() == kToggleOn) dwShow |= dwBit;
  return dwShow;
}

void CDDModeWrld::UpdateAllArmySupplyAmounts() {
  if (m_pCampaignData) m_pCampaignData->ShareCastleSupplies(-1);
}

CWrldMapLoader& CDDModeWrld::GetMapLoader() {
  // A campaign kept in memory has its map data: the loader only lends its path finder then.
  if (!m_pMapLoader) m_pMapLoader = new CWrldMapLoader(m_pCampaignData);
  return *m_pMapLoader;
}

bool CDDModeWrld::PlanArmyRoute(CWorldArmy* pArmy, const CPoint2i& ptTarget, bool bSetDestination,
                                bool bKeepRoute, CPt2iList* pExtra) {
  if (!pArmy || !m_pCampaignData) return false;
  CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  if (!map.HasGrid()) return false;
  const CPoint2i targetCell = map.PointToCell(ptTarget);
  const CPoint2i armyCell = map.PointToCell(pArmy->m_ptLocation);
  CPt2iList path;
  uint32_t value = 0;
  const bool bInReach =
      map.IsCellInGrid(targetCell) &&
      pArmy->m_mapReachableCells.Find(static_cast<uint32_t>(map.CellToIndex(targetCell)), value);
  if (bInReach) {
    // Back from the target along the reach map's parents to the army's cell.
    path.m_lstPoints.push_front(ptTarget);
    const uint32_t nArmyCell = static_cast<uint32_t>(map.CellToIndex(armyCell));
    const size_t nLimit = pArmy->m_mapReachableCells.m_mapValues.size();
    uint32_t nCell = value >> PATHFINDER_COST_BITS;
    for (size_t n = 0; nCell != nArmyCell; ++n) {
      if (n > nLimit) return false;  // a chain that never reaches the army
      path.m_lstPoints.push_front(map.CellIndexToCentre(static_cast<int>(nCell)));
      if (!pArmy->m_mapReachableCells.Find(nCell, value)) return false;
      nCell = value >> PATHFINDER_COST_BITS;
    }
  } else if (!GetMapLoader().FindRouteViaHighways(pArmy->m_ptLocation, ptTarget, path)) {
    return false;
  }
  if (bSetDestination) pArmy->m_ptTarget = ptTarget;
  if (pExtra) pExtra->Append(path);
  if (!bKeepRoute) pArmy->m_listPath.m_lstPoints.swap(path.m_lstPoints);
  return true;
}

bool CDDModeWrld::ReplanArmyRoute(CWorldArmy* pArmy) {
  if (!pArmy) return false;
  pArmy->m_listPath.RemoveAll();
  return PlanArmyRoute(pArmy, pArmy->m_ptTarget, false, false, nullptr);
}

namespace {
// Castles farther than this from the army are no refuge.
constexpr double kSafeCastleRange = 2700.0;
// A route point this near a hostile castle (in x and in y), on its cell or a neighbouring cell,
// passes the castle.
constexpr int32_t kHostileCastleReach = 84;

double Distance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = a.m_nX - b.m_nX, dy = a.m_nY - b.m_nY;
  return std::sqrt(dx * dx + dy * dy);
}

// The length of a route from its start.
double RouteLength(const CPoint2i& ptStart, const CPt2iList& route) {
  double d = 0;
  CPoint2i at = ptStart;
  for (const CPoint2i& pt : route.m_lstPoints) {
    d += Distance(at, pt);
    at = pt;
  }
  return d;
}
}  // namespace

bool CDDModeWrld::PlanArmySafeRoute(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaignData) return false;
  CCampaignData& c = *m_pCampaignData;
  const CPathMapInformation& map = c.m_landPathMap;
  const CNation* pNation = pArmy->GetNation();
  const CCastle* pHome = pArmy->m_pBaseCastle;
  std::vector<const CCastle*> hostile;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pNation && pNation->IsAtWarWithID(pCastle->GetNationID()))
      hostile.push_back(pCastle);
  auto passesHostile = [&](const CPt2iList& route) {
    for (const CPoint2i& pt : route.m_lstPoints)
      for (const CCastle* pCastle : hostile) {
        const CPoint2i& h = pCastle->m_ptPosition;
        if (std::abs(pt.m_nX - h.m_nX) > kHostileCastleReach ||
            std::abs(pt.m_nY - h.m_nY) > kHostileCastleReach)
          continue;
        const CPoint2i a = map.PointToCell(pt), b = map.PointToCell(h);
        if (std::abs(a.m_nX - b.m_nX) <= 1 && std::abs(a.m_nY - b.m_nY) <= 1) return true;
      }
    return false;
  };
  CPt2iList best;
  double dBest = 0;
  bool bFound = false;
  for (const CCastle* pSafe : c.m_castleList.m_lstCastles) {
    if (!pSafe || pSafe->IsSpecialCastle()) continue;
    if (pNation && pNation->IsAtWarWithID(pSafe->GetNationID())) continue;
    if (Distance(pArmy->m_ptLocation, pSafe->m_ptPosition) > kSafeCastleRange) continue;
    CPt2iList leg;
    if (!PlanArmyRoute(pArmy, pSafe->m_ptPosition, false, true, &leg) || passesHostile(leg)) continue;
    CPt2iList back;
    if (pHome && pSafe != pHome &&
        (!GetMapLoader().FindRouteViaHighways(pSafe->m_ptPosition, pHome->m_ptPosition, back) ||
         passesHostile(back)))
      continue;
    const double d = RouteLength(pArmy->m_ptLocation, leg) + RouteLength(pSafe->m_ptPosition, back);
    if (!bFound || d < dBest) {
      bFound = true;
      dBest = d;
      best.RemoveAll();
      best.Append(leg);
      best.Append(back);
    }
  }
  if (bFound) pArmy->m_listPath.m_lstPoints.swap(best.m_lstPoints);
  else if (pHome) PlanArmyRoute(pArmy, pHome->m_ptPosition, true, false, nullptr);
  // The way back: the route reversed, ending where the army stands.
  pArmy->m_listWaypoints.RemoveAll();
  pArmy->m_listWaypoints.AppendReversed(pArmy->m_listPath);
  pArmy->m_listWaypoints.AddTail(pArmy->m_ptLocation);
  return bFound;
}
