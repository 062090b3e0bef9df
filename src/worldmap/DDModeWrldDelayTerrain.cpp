// Delay terrain: in Pemra an army may lay stones that slow armies passing by. It is built only
// away from castles and from the gates, villages and delay terrain already on the map; the
// terrain is a territory of the campaign (saved with it) with its own map symbol, and the
// nation that built one is marked in its state word, which hides the stone button.
#include <cmath>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Territory.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

constexpr int kDelayTerrainRange = 45;
constexpr const char* kConfirmKey = "LOCALTEXT_STD_WRLD_CONFIRM_BUILD_DELAY_TERRAIN";

double TerrainDistance(const CPoint2i& a, const CPoint2i& b) {
  return std::hypot(static_cast<double>(a.m_nX - b.m_nX), static_cast<double>(a.m_nY - b.m_nY));
}

}  // namespace

bool CDDModeWrld::IsDelayTerrain(const CTerritory* pTerritory) {
  return pTerritory && (pTerritory->m_dwKindFlags & WRLD_TERRITORY_GATE) && pTerritory->m_nValueA == WRLD_DELAY_TERRAIN_KIND;
}

bool CDDModeWrld::CanBuildDelayTerrainAt(const CPoint2i& pt) const {
  if (!m_pCampaignData) return false;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && TerrainDistance(pCastle->m_ptPosition, pt) <= kDelayTerrainRange)
      return false;
  for (const CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories)
    if (t && (t->m_dwKindFlags & (WRLD_TERRITORY_GATE | WRLD_TERRITORY_VILLAGE)) &&
        TerrainDistance(t->m_ptLocation, pt) <= kDelayTerrainRange)
      return false;
  return true;
}

void CDDModeWrld::AskToBuildDelayTerrain() {
  if (!m_pSelectedArmy) return;
  if (!CanBuildDelayTerrainAt(m_pSelectedArmy->m_ptLocation)) {
    ShowOrQueueDialog(new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_STD_WRLD_CANNOT_BUILD_DELAY_TERRAIN",
                                               FILE_GetFileName(3724).c_str(), CPoint2i(65, 27), false));
    return;
  }
  const std::string strBackground = FILE_GetFileName(3457);
  const std::string strYes = FILE_GetFileName(215);
  const std::string strNo = FILE_GetFileName(216);
  auto* pConfirm = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strYes.c_str(), strNo.c_str(),
                                     CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), kConfirmKey, false,
                                     1539, true);
  pConfirm->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kConfirmKey) : -1;
  ShowOrQueueDialog(pConfirm);
}

CTerritory* CDDModeWrld::BuildDelayTerrain(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaignData || !CanBuildDelayTerrainAt(pArmy->m_ptLocation)) return nullptr;
  CTerritory* pTerrain = m_pCampaignData->CreateTerritory();
  if (!pTerrain) return nullptr;
  pTerrain->m_dwKindFlags = WRLD_TERRITORY_GATE;
  pTerrain->m_nValueA = WRLD_DELAY_TERRAIN_KIND;
  pTerrain->m_ptLocation = pArmy->m_ptLocation;
  pTerrain->m_nNationID = pArmy->GetNationID();
  pTerrain->m_nCastleID = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->m_nID : -1;
  pTerrain->m_date = m_pCampaignData->m_date;
  CreateDelayTerrainSprite(pTerrain);
  if (CNation* pNation = FindNation(pArmy->GetNationID())) pNation->m_dwVariantWord2 |= WRLD_NATION_BUILT_DELAY_TERRAIN;
  return pTerrain;
}

void CDDModeWrld::CreateDelayTerrainSprite(const CTerritory* pTerrain) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !IsDelayTerrain(pTerrain)) return;
  // The stones are the territory's structure; the tooltip names what they are.
  if (CDDSprite* p = CreateStructureSprite(pTerrain))
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_BUILD_DELAY_TERRAIN"),
                             WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
}
