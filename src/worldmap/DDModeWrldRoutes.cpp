// The campaign screen's armies on the map: the selected army and its displays, and the map data
// loader that lends the screen its grid search.
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "nations/WorldArmy.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "campaignturn/WrldMapLoader.h"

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

