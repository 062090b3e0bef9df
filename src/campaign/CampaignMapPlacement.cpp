// A new campaign's castles and their facilities placed on the campaign map.
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/path/PathMapInformation.h"
#include "persons/Territory.h"
#include "shell/GameFlags.h"

namespace {
// The centre of the land-map cell holding the point; the point itself while no map is loaded.
CPoint2i SnapToCell(const CPathMapInformation& map, const CPoint2i& pt) {
  return map.GetColumns() > 0 ? map.CellCentre(map.PointToCell(pt)) : pt;
}
}  // namespace

void CCampaignData::ScaleCastlePositions() {
  for (CCastle* c : m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    const CPoint2i pt(static_cast<int>(c->m_ptPosition.m_nX * 0.7), static_cast<int>(c->m_ptPosition.m_nY * 0.7));
    c->m_ptPosition = SnapToCell(m_landPathMap, pt);
  }
}

void CCampaignData::PlaceFacilityIcons() {
  const bool bOzul = GAME_GetVariant() == EGameVariant::Ozul;
  for (CCastle* c : m_castleList.m_lstCastles) {
    if (!c || c->IsSpecialCastle()) continue;
    CPoint2i anchor = SnapToCell(m_landPathMap, c->m_ptPosition);
    anchor.m_nX += 210;
    CPoint2i label(c->m_ptPosition.m_nX + 60 - 2, c->m_ptPosition.m_nY + 200 - 2);
    for (CTerritory* t : c->m_listFacilities.m_lstTerritories) {
      if (!t || (bOzul && (t->m_dwKindFlags & 8))) continue;
      t->m_ptLocation = anchor;  // the facility's map point
      t->m_ptSecondary = label;  // where its label stands
      label.m_nX += 38;
    }
  }
}
