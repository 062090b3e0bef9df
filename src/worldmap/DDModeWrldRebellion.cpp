// Rebellions as the map shows them: the castle's new colours, the alert and the rebellion notice;
// and the alert on the mini-map.
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgRebellion.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// A null nation yields a default SRebellionNation, so the notice can be built without a nation now
// holding the castle.
SRebellionNation NationShown(const CNation* pNation) {
  SRebellionNation n;
  if (!pNation) return n;
  n.nFlag = pNation->m_nFlagID;
  n.nColour = pNation->m_nColourID;
  n.strName = pNation->m_strName.GetString();
  return n;
}

}  // namespace

// The alert flag is set even without a scene, and the map is refreshed even when the player is not
// to be told; bTellPlayer governs only the notice.
void CDDModeWrld::OnRebellion(const SRebellion& r) {
  if (r.bJoined) m_dwAlertFlags |= WRLD_ALERT_PEACEFUL_CHANGE;
  // The map shows the castle's new colours and where the alert comes from.
  if (GetScrollScene()) {
    if (r.pNow) ReloadNationFlagImages(r.pNow);
    UpdateCastleSprites(nullptr);
    UpdateInfluenceMap();
    PlaceAlertOnMiniMap(r.pCastle);
  }
  if (!r.bTellPlayer) return;
  // The former side is filled from values carried in the event, so no CNation object is needed for
  // it.
  SRebellionNation former;
  former.nFlag = r.nFormerFlag;
  former.nColour = r.nFormerColour;
  former.strName = r.strFormerName;
  const std::string strKey = GAME_GetLocalTextKey(r.pszMessage, false);
  // The notice is queued behind those already waiting, not opened here.
  m_pendingDialogs.AddTail(new CDlgRebellion(r.pRebel, former, r.strCity, NationShown(r.pNow), r.bJoined,
                                             FILE_AddVariantFolder(r.pszBackground).c_str(), strKey));
}

void CDDModeWrld::PlaceAlertOnMiniMap(const CCastle* pCastle) {
  if (pCastle) PlaceAlertAtMapPoint(pCastle->GetPosition());
}

void CDDModeWrld::PlaceAlertAtMapPoint(CPoint2i pt) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pAlert = pScene ? pScene->GetSprite(WRLD_SPRITE_NOTIFICATION) : nullptr;
  const CDDSprite* pMiniMap = pScene ? pScene->GetSprite(WRLD_SPRITE_MINIMAP) : nullptr;
  // The map size is a divisor below, so zero must be stopped here.
  if (!pAlert || !pMiniMap || m_nMapWidth <= 0 || m_nMapHeight <= 0) return;
  const CPoint2i size = GetMiniMapSize();
  // Map coordinates are scaled to the mini-map: x 1000 on a map 4000 wide and a mini-map 200 wide
  // gives 1000 * 200 / 4000 = 50 pixels from its left edge. Multiplying first keeps the fraction,
  // and 64 bits keep the product from overflowing.
  pAlert->SetPosition(pMiniMap->m_nX + static_cast<int32_t>(int64_t{pt.m_nX} * size.m_nX / m_nMapWidth),
                      pMiniMap->m_nY + static_cast<int32_t>(int64_t{pt.m_nY} * size.m_nY / m_nMapHeight),
                      true);
}
