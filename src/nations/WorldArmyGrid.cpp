// Where a world army stands on the map grids and what surrounds it: own castles and territories
// beside it, the cells it can reach this turn, the cells its friends block, threats at a point,
// its relation to another nation, the commander's superior and new territories at its position.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"

namespace {

// Relationship flags: military ally, the own nation.
constexpr int kGridOwnOrAlly = 16 + 32;
constexpr int kGridOwn = 32;
// Territory kind: an own territory.
constexpr uint32_t kGridTerritoryOwn = 8;
// Move-cost units of one turn of travel.
constexpr int kGridTurnCost = 900;

int64_t GridDistance2(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = int64_t{a.m_nX} - b.m_nX, dy = int64_t{a.m_nY} - b.m_nY;
  return dx * dx + dy * dy;
}

bool GridCellsWithin(const CPathMapInformation* pMap, const CPoint2i& a, const CPoint2i& b, int n) {
  if (!pMap) return false;
  const CPoint2i ca = pMap->PointToCell(a);
  const CPoint2i cb = pMap->PointToCell(b);
  return std::abs(int64_t{ca.m_nX} - cb.m_nX) <= n && std::abs(int64_t{ca.m_nY} - cb.m_nY) <= n;
}

// The cells of every army of the own nation and its military allies, the army's own cell left out.
void GridCollectBlockedCells(const CWorldArmy& army, CPt2iList& cells) {
  const CNation* pNation = army.GetNation();
  if (!army.m_pCampaignData || !army.m_pPathMap || !pNation) return;
  const CPoint2i own = army.m_pPathMap->PointToCell(army.m_ptLocation);
  for (const CWorldArmy* p : army.m_pCampaignData->m_worldArmyList.m_lstArmies) {
    if (!p || p == &army) continue;
    const CNation* pOther = p->GetNation();
    if (!pOther || !(pNation->GetRelationshipFlag(pOther) & kGridOwnOrAlly)) continue;
    const CPoint2i cell = army.m_pPathMap->PointToCell(p->m_ptLocation);
    if (cell != own && !cells.Contains(cell)) cells.AddTail(cell);
  }
}

}  // namespace

bool CWorldArmy::IsNearTerritory(const CTerritory* pTerritory, int n) const {
  return pTerritory && GridCellsWithin(m_pPathMap, m_ptLocation, pTerritory->m_ptLocation, n);
}

CCastle* CWorldArmy::GetNearbyOwnCastle(int n) const {
  const CNation* pNation = GetNation();
  if (!m_pCampaignData || !pNation) return nullptr;
  CCastle* pBest = nullptr;
  int64_t nBest = 0;
  for (CCastle* c : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!c || !c->m_pNation || !(pNation->GetRelationshipFlag(c->m_pNation) & kGridOwnOrAlly)) continue;
    const int64_t d = GridDistance2(c->m_ptPosition, m_ptLocation);
    if (!pBest || d < nBest) {
      pBest = c;
      nBest = d;
    }
  }
  return IsNearCastle(pBest, n) ? pBest : nullptr;
}

CTerritory* CWorldArmy::GetNearbyOwnTerritory(int n) const {
  if (!m_pCampaignData) return nullptr;
  CTerritory* pBest = nullptr;
  int64_t nBest = 0;
  for (CTerritory* t : m_pCampaignData->m_territoryList.m_lstTerritories) {
    if (!t || !(t->m_dwKindFlags & kGridTerritoryOwn)) continue;
    const int64_t d = GridDistance2(t->m_ptLocation, m_ptLocation);
    if (!pBest || d < nBest) {
      pBest = t;
      nBest = d;
    }
  }
  return IsNearTerritory(pBest, n) ? pBest : nullptr;
}

void CWorldArmy::ComputeReachableCells(CPathFinder& finder) {
  m_mapReachableCells.RemoveAll();
  if (!m_pPathMap || !m_pPathMap->HasGrid()) return;
  CPt2iList blocked;
  GridCollectBlockedCells(*this, blocked);
  finder.Search(m_ptLocation, m_dMovePointsPerTurn, &m_mapReachableCells, m_pPathMap, &blocked);
}

bool CWorldArmy::CanMoveTo(const CPoint2i& pt, bool bIgnoreArmies) const {
  if (!m_pPathMap || !m_pPathMap->HasGrid()) return false;
  const CPoint2i cell = m_pPathMap->PointToCell(pt);
  if (!bIgnoreArmies) {
    CPt2iList blocked;
    GridCollectBlockedCells(*this, blocked);
    if (blocked.Contains(cell)) return false;
  }
  return m_pPathMap->IsCellPassable(cell);
}

bool CWorldArmy::CanContinuePath(const CPoint2i& pt, bool bHexagonMap) const {
  if (!m_pPathMap || !m_pPathMap->HasGrid()) return false;
  if (m_pPathMap->PointToCell(pt) == m_pPathMap->PointToCell(m_ptLocation)) return true;
  // A hexagon holds one side's army; on the other maps armies stack and only the ground counts.
  return CanMoveTo(pt, !bHexagonMap);
}

bool CWorldArmy::IsThreatenedAt(const CPoint2i& pt, const CNationList& nations) const {
  const CNation* pNation = GetNation();
  if (!pNation) return false;
  CWorldArmyList found;
  if (!pNation->CollectEnemyArmiesAt(pt, IsAtCoast(), found, -1)) return false;
  for (const CWorldArmy* p : found.m_lstArmies) {
    const CNation* pOther = p ? p->GetNation() : nullptr;
    if (!pOther) continue;
    for (const CNation* n : nations.m_lstNations)
      if (n == pOther) return true;
  }
  return false;
}

bool CWorldArmy::GetRelationFlags(const CNation* pOther, int nMask, int& nOut) const {
  nOut = 0;
  const CNation* pNation = GetNation();
  if (!pNation || !pOther) return false;
  const int nLevel = pOther->GetRelationship(pNation);
  if (nLevel < 0 || nLevel > 6) return false;
  const int nBit = 1 << nLevel;
  if (nMask & nBit) nOut = nBit;
  return nOut != 0;
}

void CWorldArmy::SetCommanderSuperior(int32_t nID) {
  CPerson* pCommander = GetCommander();
  if (!pCommander) return;
  if (nID != -1) {
    pCommander->m_nSuperiorID = nID;
    return;
  }
  const CPerson* pSuperior = nullptr;
  if (m_bNationalArmy) {
    if (const CNation* pNation = GetNation()) pSuperior = pNation->GetPersonInCharge(true);
  } else if (m_pBaseCastle) {
    pSuperior = m_pBaseCastle->GetBestGeneral();
  }
  // A commander is never his own superior.
  pCommander->m_nSuperiorID = pSuperior && pSuperior != pCommander ? pSuperior->m_nID : -1;
}

bool CWorldArmy::HasDifferentMarkedNeighbour() const {
  const CNation* pNation = GetNation();
  if (!m_pCampaignData || !pNation) return false;
  for (const CWorldArmy* p : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    if (!p || p == this || p->m_nID == m_nID || p->m_nType != WORLD_ARMY_TYPE_LAND) continue;
    const CNation* pOther = p->GetNation();
    if (!pOther || !(pNation->GetRelationshipFlag(pOther) & kGridOwn)) continue;
    const int nCost = m_pBaseCastle ? m_pBaseCastle->GetTravelCostBetween(m_ptLocation, p->m_ptLocation)
                                    : kGridTurnCost + 1;
    if (nCost <= kGridTurnCost && p->m_bMarker != m_bMarker) return true;
  }
  return false;
}

CTerritory* CWorldArmy::CreateTerritoryHere(uint32_t dwKindFlags) {
  const CNation* pNation = GetNation();
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  if (!m_pCampaignData || !pCapital) return nullptr;
  CTerritory* t = m_pCampaignData->CreateTerritory();
  t->m_dwKindFlags = dwKindFlags;
  t->m_nCastleID = pCapital->m_nID;
  t->m_nNationID = pNation->m_nID;
  pCapital->m_listFacilities.AddUnique(t);
  t->m_ptLocation = m_ptLocation;
  // The campaign's territory list owns it; the second territory list owns its records too, so a
  // delay terrain (kind 16) is not entered there a second time.
  return t;
}
