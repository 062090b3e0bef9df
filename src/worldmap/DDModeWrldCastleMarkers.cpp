// The marks over the player's castles that tell where something waits for him: a person with a
// report or a request, or a notice kept at the castle until he looks. Each castle has the mark
// above its picture and a small copy on the mini-map.

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kMarkerRowSituation = 0;
constexpr int32_t kMarkerRowRequest = 1;
constexpr int32_t kMarkerRowWaitingNotice = 2;
constexpr int32_t kMarkerDepth = 18683;
constexpr int32_t kZMiniMapMarker = 25875;

}  // namespace

void CDDModeWrld::CreateCastleMarkerImageSets() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_anim_exclamation_45.bmp").c_str(),
                      WRLD_SET_CASTLE_MARKER, 3, 24, nullptr, true);
  pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_anim_exclamation_45Mini.bmp").c_str(),
                      WRLD_SET_CASTLE_MARKER_MINI, 3, 24, nullptr, true);
}

void CDDModeWrld::CreateCastleMarkers(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  const int32_t k = castle.m_nID;
  // The band of each kind of mark holds castles 0 to 37; beyond it the ids meet the next band.
  if (k < 0 || k >= WRLD_SPRITE_CASTLE_MARKER_MINI - WRLD_SPRITE_CASTLE_MARKER) return;
  const CPoint2i& p = castle.m_ptPosition;
  // Both start hidden: the markers' update shows them when something waits.
  if (CDDSprite* pMarker = pScene->NewFieldSprite1(WRLD_SET_CASTLE_MARKER, k + WRLD_SPRITE_CASTLE_MARKER,
                                                   p.m_nX, p.m_nY - 10, p.m_nY - 10 + kMarkerDepth)) {
    pMarker->SetPosition(CPoint2i(p.m_nX, p.m_nY - 10), true);
    pMarker->SetVisible(false);
  }
  const CPoint2i ptMini = pScene->MiniMapToScreen(pScene->FieldToMiniMap(p)) - CPoint2i(0, 7);
  if (CDDImageSet* pSet = pScene->GetImageSet(WRLD_SET_CASTLE_MARKER_MINI))
    if (CDDSprite* pMini = pScene->NewFixedSprite2(pSet, k + WRLD_SPRITE_CASTLE_MARKER_MINI, ptMini.m_nX,
                                                    ptMini.m_nY, kZMiniMapMarker)) {
      pMini->SetPosition(ptMini, true);
      pMini->SetVisible(false);
    }
}

int32_t CDDModeWrld::GetCastleMarkerRow(const CCastle& castle) const {
  CPersonList persons;
  castle.CollectPersons(persons, false, false, -1, false, true, true, false);
  uint32_t dwReports = 0;
  for (const CPerson* p : persons.m_lstPersons)
    if (p) dwReports |= p->m_dwTurnFlags & (PERSON_REPORT_SITUATION | PERSON_REPORT_REQUEST);
  persons.Clear(false);
  if (dwReports & PERSON_REPORT_REQUEST) return kMarkerRowRequest;
  if (dwReports & PERSON_REPORT_SITUATION) return kMarkerRowSituation;
  for (const CDDDialog* pDialog : m_parkedDialogs.m_lstDialogs)
    if (pDialog && pDialog->m_anOwnerData[WRLD_DLG_CATEGORY] == castle.m_nID) return kMarkerRowWaitingNotice;
  return -1;
}

void CDDModeWrld::UpdateCastleMarkers(const CCastle* pOnly) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || (pOnly && pCastle != pOnly)) continue;
    CDDSprite* pMarker = pScene->GetSprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_MARKER);
    CDDSprite* pMini = pScene->GetSprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_MARKER_MINI);
    if (!pMarker || !pMini) continue;
    const int32_t nRow =
        pCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID ? GetCastleMarkerRow(*pCastle) : -1;
    // The mini-map copy shows only with the mark itself: a castle where nothing waits has none.
    pMarker->SetVisible(nRow >= 0);
    pMini->SetVisible(nRow >= 0 && m_bMapLayerSwitch);
    if (nRow >= 0) {
      pMarker->SetRow(nRow);
      pMini->SetRow(nRow);
    }
    pMarker->SetZOrder(pMarker->m_nY + kMarkerDepth);
  }
}

void CDDModeWrld::AnimateCastleMarkers(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int32_t nBase : {WRLD_SPRITE_CASTLE_MARKER, WRLD_SPRITE_CASTLE_MARKER_MINI}) {
    CDDSprite* p = pScene->GetSprite(castle.m_nID + nBase);
    if (!p || !p->m_pImageSet || !p->IsVisible()) continue;
    p->SetColumn((p->GetColumn() + 1) % std::max(1, p->m_pImageSet->m_nCols));
  }
}
