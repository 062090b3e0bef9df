// The castle's building sites on the campaign map and in the castle-development panel.
#include "campaign/Castle.h"
#include "campaign/CampaignData.h"
#include "campaign/tables/CastleSiteTables.h"
#include "shell/GameFlags.h"

namespace {

constexpr int kPanelCellWidth = 38;
constexpr int kPanelCellHeight = 24;
const CPoint2i kPanelCentre(209, 245);
const CPoint2i kNoSitePoint(100, 100);
const CPoint2i kOrigin(0, 0);
// The special castle of the Pemra variant has no sites.
constexpr int32_t kPemraSpecialCastle = 28;

// The site's offset, or the fixed point to answer instead.
bool FindSite(int32_t nCastleID, int nSite, castletables::SSiteOffset& offset, CPoint2i& fallback) {
  const bool bPemra = GAME_GetVariant() == EGameVariant::Pemra;
  const castletables::SCastleSites* pRow = bPemra ? castletables::FindPemraCastleSites(nCastleID)
                                                  : castletables::FindSharedCastleSites(nCastleID);
  if (!pRow || (bPemra && nCastleID == kPemraSpecialCastle)) {
    fallback = bPemra ? kOrigin : kNoSitePoint;
    return false;
  }
  if (nSite < 0 || nSite >= castletables::kSitesPerCastle || !pRow->aSites[nSite].bPresent) {
    fallback = kNoSitePoint;
    return false;
  }
  offset = pRow->aSites[nSite];
  return true;
}

}  // namespace

CPoint2i CCastle::GetSitePosition(int nSite) const {
  castletables::SSiteOffset offset{};
  CPoint2i fallback;
  if (!FindSite(m_nID, nSite, offset, fallback)) return fallback;
  return CPoint2i(m_ptPosition.m_nX + CAMPAIGN_CELL_WIDTH * offset.dx,
                  m_ptPosition.m_nY + CAMPAIGN_CELL_HEIGHT * offset.dy);
}

CPoint2i CCastle::GetSitePanelPosition(int nSite) const {
  // The shared table's castle 1 has a ninth site on the map that the panel does not show.
  if (GAME_GetVariant() != EGameVariant::Pemra && m_nID == 1 && nSite == 8) return kNoSitePoint;
  castletables::SSiteOffset offset{};
  CPoint2i fallback;
  if (!FindSite(m_nID, nSite, offset, fallback)) return fallback;
  return CPoint2i(kPanelCentre.m_nX + kPanelCellWidth * offset.dx,
                  kPanelCentre.m_nY + kPanelCellHeight * offset.dy);
}
