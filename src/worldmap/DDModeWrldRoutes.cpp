// The campaign screen's armies on the map: the selected army and its displays, and the routes
// armies are given (from their reach maps, a bounded grid search, or the highway graph).
#include "campaign/CampaignData.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WrldMapLoader.h"

namespace {
// The buttons that cycle through the armies of one cell.
constexpr int32_t kCycleButtons[] = {80272, 80273};
constexpr float kCycleButtonsDimmed = 0.25f;
}  // namespace

void CDDModeWrld::RefreshSelection(CWorldArmy* pArmy, bool bCentre) {
  if (CWorldArmy* pOld = m_pSelectedArmy) {
    pOld->m_bSelected = false;
    m_pSelectedArmy = nullptr;
    UpdateArmySprite(pOld, -1);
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
  // Several armies on the cell: the cycle buttons light up and the chosen one comes to the front.
  const int32_t nCell = m_pCampaignData->GetArmyCellIndex(pArmy);
  const auto it = m_pCampaignData->m_mapArmiesByCell.find(nCell);
  if (it != m_pCampaignData->m_mapArmiesByCell.end() && it->second.size() > 1) {
    for (int32_t nID : kCycleButtons)
      if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(nID) : nullptr) p->SetTranslucent(false, false);
    m_pCampaignData->CycleArmiesInCell(nCell, pArmy, false);
  }
  UpdateArmySprite(pArmy, -1);
  if (bCentre)
    if (CDDScrollScene* pScene = GetScrollScene()) pScene->CentreOn(pArmy->m_ptLocation);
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
