// The castle's small queries: the governor at hand, the command flags, who plays the castle,
// nearness on the map, the legacy building entries, troops by division type, religion shares.
#include <algorithm>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathMapInformation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// The map cell of a point: from the land path map when it has a grid, else by the cell size.
CPoint2i CellOf(const CCampaignData* pCampaign, const CPoint2i& pt) {
  // The cell-size fallback rounds toward minus infinity, so negative coordinates do not share cell
  // 0 with small positive ones: with a size of 10, -1 and -10 give cell -1 and -11 gives -2.
  if (pCampaign && pCampaign->m_landPathMap.GetColumns() > 0) return pCampaign->m_landPathMap.PointToCell(pt);
  auto cell = [](int n, int size) { return n >= 0 ? n / size : -((-n + size - 1) / size); };
  return CPoint2i(cell(pt.m_nX, CAMPAIGN_CELL_WIDTH), cell(pt.m_nY, CAMPAIGN_CELL_HEIGHT));
}
}  // namespace

CPerson* CCastle::GetGovernor(bool bAvailableOnly) const {
  if (!m_pGovernor) return nullptr;
  // A governor who is busy or not a living adult counts as absent, but only when the caller asks
  // for an available one.
  if (bAvailableOnly && (!m_pGovernor->IsLivingAdult() || m_pGovernor->m_nBusyTurns != 0)) return nullptr;
  return m_pGovernor;
}

int32_t CCastle::GetGovernorID(bool bAvailableOnly) const {
  const CPerson* p = GetGovernor(bAvailableOnly);
  return p ? p->m_nID : -1;
}

bool CCastle::IsAIControlled() const {
  // Either bit of the mask is enough, and it is tested before the nation, so a flagged castle of
  // the player's nation counts as computer-controlled too.
  if (m_dwFlags & 0x180000u) return true;
  if (!m_pNation || !m_pCampaignData) return false;
  return GetNationID() != m_pCampaignData->m_nPlayerNationID;
}

bool CCastle::SkipsCommandBattle() const {
  if (GAME_GetVariant() != EGameVariant::Brask) return false;
  for (int32_t id : {19, 21, 22, 23, 30, 32})
    if (m_nID == id) return true;
  return false;
}

bool CCastle::IsNearPoint(const CPoint2i& pt) const {
  const CPoint2i a = CellOf(m_pCampaignData, m_ptPosition);
  const CPoint2i b = CellOf(m_pCampaignData, pt);
  // True for the same cell and its eight neighbours, diagonals included.
  return std::abs(a.m_nX - b.m_nX) <= 1 && std::abs(a.m_nY - b.m_nY) <= 1;
}

bool CCastle::IsBuildingMissing(int nEntry) const {
  if (nEntry < 0 || nEntry >= CASTLE_LEGACY_BUILDINGS) return false;
  const SLegacyBuilding& b = m_aLegacyBuilding[nEntry];
  // A busy entry is not missing even at a current value of 0.
  return b.nCurrent <= 0 && !b.bBusy;
}

bool CCastle::IsLegacyBuildingFree(int nEntry) const {
  if (nEntry < 0 || nEntry >= CASTLE_LEGACY_BUILDINGS) return false;
  const SLegacyBuilding& b = m_aLegacyBuilding[nEntry];
  // Only the low byte of the kind is tested, and a year of 0 or less counts as no date.
  return (b.nKind & 0xff) == 0 && b.date.m_nYear <= 0;
}

int CCastle::GetTroopsOfDivType(int nDivisionType) const {
  const CCastleResource& r = m_resource;
  switch (nDivisionType) {
    case 0: return r.m_nLightInfantry;
    case 1: return r.m_nHeavyInfantry;
    case 2: return r.m_nCavalry;
    case 3: return r.m_nRiflemen;
    case 4: return r.m_nArchers;
    case 6: return r.m_nUnitType6;
    case 8: return r.m_nUnitType8;
    default:
      // Types 5 and 7 end here too, giving 0 and a log entry.
      LogMessage(LOG_ERROR, "unspecified div type.\n");
      return 0;
  }
}

double CCastle::GetTravelCostFrom(const CCastle* pOrigin) const {
  // Measured from the origin to this castle. A null origin gives 0.0, the same as a free journey.
  return pOrigin ? static_cast<double>(pOrigin->GetTravelCostTo(m_ptPosition)) : 0.0;
}

void CCastle::AdjustPhilosophyWeight(int nIndex, double dFraction) {
  if (nIndex < 0 || nIndex > 2) return;
  double* w = m_adPhilosophyWeights;
  const double dOld = w[nIndex];
  const double dNew = std::clamp(dOld * (1.0 + dFraction), 0.0, 1.0);
  w[nIndex] = dNew;
  // A share that held everything leaves the others as they are (nothing to scale from).
  if (1.0 - dOld <= 0.0) return;
  // The others share what the new weight leaves, in their old proportions. With 0.5, 0.3, 0.2 and
  // a fraction of 0.2 on the first, it becomes 0.6 and the rest are scaled by 0.4 / 0.5 to 0.24
  // and 0.16. The sum stays 1 only if it was 1 before.
  for (int i = 0; i < 3; ++i)
    if (i != nIndex) w[i] = std::clamp(w[i] * (1.0 - dNew) / (1.0 - dOld), 0.0, 1.0);
}

double CCastle::GetCultureYieldFactor() const {
  switch (GetCulture()) {
    case 0: return 0.0;
    case 7: return 0.05;
    case 8: return 0.25;
    case 9: return 1.15;
    default: return 1.0;
  }
}

int CCastle::GetRecruitLevel(int nPercent) {
  if (nPercent < 0 || nPercent > 100) return 1;
  // The upper bounds are inclusive: 25 gives 1, 26 gives 2, 76 gives 4.
  if (nPercent <= 25) return 1;
  if (nPercent <= 50) return 2;
  return nPercent <= 75 ? 3 : 4;
}
