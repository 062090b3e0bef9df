#include "campaignturn/CampaignMoves.h"

#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/CampaignTurnHooks.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "shell/GameFlags.h"

namespace {
// A path point nearer than this is stepped onto; a farther one is approached in steps.
constexpr double kStepOntoDistance = 23.0;
constexpr double kSplitStep = 15.0;
// An army takes at most this many steps in one tick (a whole move runs to its end in the
// headless cycle); a path longer than this is never walked in one go.
constexpr int kMaxStepsPerMove = 100000;
// A land army this near a castle of a nation at war attacks it.
constexpr int64_t kCastleReachDistance = 45;
// Without the player's Move order an army spends at most this share of its allowance.
constexpr double kSpendableShare = 0.66;
}  // namespace

CPoint2i CCampaignMoves::ProjectMapPoint(const CPoint2i& pt) const {
  if (!(g_dwGameFlags & WRLD_GAMEFLAG_MAP_PROJECTION) || !m_pCampaign) return pt;
  const CPoint2i ptCentre = m_pCampaign->m_landPathMap.m_Hexagon.FindCellCentre(pt);
  // Outside every cell (or without a hexagon) the army stays where the step put it.
  return ptCentre.IsUnset() ? pt : ptCentre;
}

void CCampaignMoves::MoveArmy(bool bToEnd) {
  CWorldArmy* pArmy = m_turn.m_pMovingArmy;
  if (!pArmy) return;
  CCampaignTurnHooks& hooks = m_turn.Hooks();
  const bool bFollow = !bToEnd && hooks.IsArmyFollowed(*pArmy);
  for (int nStep = 0; nStep < kMaxStepsPerMove; ++nStep) {
    // The view catches up first; the army waits for the next tick.
    if (bFollow && hooks.ScrollToFollowedArmy(*pArmy)) return;
    bool bFinished = true, bInView = false, bSplit = false;
    StepArmyMove(pArmy, bFinished, bInView, bSplit);
    if (bFinished) break;
    if (!bSplit && CheckArmyReachedCastle(pArmy)) {
      if (m_turn.m_pMovingArmy == pArmy && m_pCampaign && m_pCampaign->m_worldArmyList.Contains(pArmy))
        FinishArmyMove(pArmy);
      m_turn.m_pMovingArmy = nullptr;
      return;
    }
    // Enemies met on the way stop the move; the army may be gone after the engagement.
    if (m_turn.Engagements().CheckArmyContact(pArmy)) {
      if (m_turn.m_pMovingArmy == pArmy) FinishArmyMove(pArmy);
      m_turn.m_pMovingArmy = nullptr;
      return;
    }
    // On the screen the army walks on while it is seen; a split segment ends the tick.
    if (!bToEnd && (bSplit || !bInView)) return;
  }
  FinishArmyMove(pArmy);
  m_turn.m_pMovingArmy = nullptr;
}

bool CCampaignMoves::CheckArmyReachedCastle(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign || pArmy->m_nType != WORLD_ARMY_TYPE_LAND) return false;
  CCampaignData& c = *m_pCampaign;
  // An army at sea never engages.
  if (c.m_influenceMap.IsCoastCell(c.m_landPathMap.PointToCell(pArmy->m_ptLocation))) return false;
  // The nearest castle within reach of a nation at war with the army's attacks it.
  CCastle* pHostile = nullptr;
  int64_t nBest = int64_t{kCastleReachDistance} * kCastleReachDistance;
  const CNation* pNation = pArmy->GetNation();
  for (CCastle* k : c.m_castleList.m_lstCastles) {
    if (!k || k->IsSpecialCastle() || !pNation || !pNation->IsAtWarWith(k->m_pNation)) continue;
    const int64_t dx = int64_t{k->m_ptPosition.m_nX} - pArmy->m_ptLocation.m_nX;
    const int64_t dy = int64_t{k->m_ptPosition.m_nY} - pArmy->m_ptLocation.m_nY;
    if (dx * dx + dy * dy <= nBest) nBest = dx * dx + dy * dy, pHostile = k;
  }
  return pHostile && m_turn.Engagements().HandleCastleEngagement(pArmy, pHostile);
}

double CCampaignMoves::GetStepCost(const CWorldArmy& army, const CPoint2i& fromCell, const CPoint2i& toCell) const {
  if (!m_pCampaign || fromCell == toCell) return 0.0;
  const CPathMapInformation& map = m_pCampaign->m_landPathMap;
  if (!map.HasGrid()) return 0.0;
  double dCost = map.GetMoveCost(fromCell, toCell);
  if (GAME_GetVariant() != EGameVariant::Pemra) return dCost;
  // Crossing into another nation's territory is slow going: twice the cost for each one.
  const int32_t nNation = army.GetNationID();
  for (const CTerritory* t : m_pCampaign->m_territoryList.m_lstTerritories)
    if (t && t->m_nNationID != -1 && t->m_nNationID != nNation && map.PointToCell(t->m_ptLocation) == toCell)
      dCost *= 2.0;
  return dCost;
}

void CCampaignMoves::StepArmyMove(CWorldArmy* pArmy, bool& bFinished, bool& bInView, bool& bSplit) {
  bFinished = true;
  bInView = false;
  bSplit = false;
  if (!pArmy || !m_pCampaign) return;
  CPathMapInformation& map = m_pCampaign->m_landPathMap;
  const CPoint2i ptFrom = pArmy->m_ptLocation;
  const CPoint2i fromCell = map.PointToCell(ptFrom);
  if (!pArmy->m_bInSegment) pArmy->m_ptLastCell = fromCell;
  if (pArmy->m_listPath.IsEmpty() || pArmy->m_dMovePointsLeft < 1.0 || pArmy->m_bFortified) return;
  const CPoint2i ptNext = pArmy->m_listPath.m_lstPoints.front();
  const CPoint2i nextCell = map.PointToCell(ptNext);
  if (fromCell != pArmy->m_ptLastCell) {
    // A new cell: what the army can reach from here decides whether the route still holds.
    pArmy->m_ptLastCell = fromCell;
    pArmy->ComputeReachableCells(m_turn.Routes().PathFinder());
    const EGameVariant v = GAME_GetVariant();
    const bool bHexagonMap = v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
    if (!pArmy->CanContinuePath(ptNext, bHexagonMap)) {
      if (fromCell != map.PointToCell(pArmy->m_ptTarget)) m_turn.Routes().ReplanArmyRoute(pArmy);
      pArmy->m_bInSegment = false;
      return;
    }
  }
  const double dCost = GetStepCost(*pArmy, fromCell, nextCell);
  const double dLeft = pArmy->m_dMovePointsLeft - pArmy->m_dMoveReserve;
  if (dLeft < dCost) return;
  bInView = m_turn.Hooks().ShowArmyStep(*pArmy, ptFrom);
  // Without the player's Move order an army keeps a third of its allowance.
  const double dAllowance = pArmy->m_dMovePointsPerTurn;
  if (pArmy->m_nMoveOrder != 1 && dLeft - dCost < dAllowance - kSpendableShare * dAllowance) return;
  bFinished = false;
  const double dx = ptNext.m_nX - ptFrom.m_nX, dy = ptNext.m_nY - ptFrom.m_nY;
  const double dDistance = std::sqrt(dx * dx + dy * dy);
  CPoint2i ptTo = ptNext;
  if (dDistance < kStepOntoDistance) {
    pArmy->m_listPath.m_lstPoints.pop_front();
    pArmy->m_dMovePointsLeft -= dCost;
    pArmy->m_bInSegment = false;
  } else {
    // The army stays in the middle of the segment, one 15-pixel step nearer.
    ptTo = CPoint2i(ptFrom.m_nX + static_cast<int32_t>(dx * kSplitStep / dDistance),
                    ptFrom.m_nY + static_cast<int32_t>(dy * kSplitStep / dDistance));
    pArmy->m_bInSegment = true;
    bSplit = true;
  }
  m_pCampaign->RemoveArmyFromCell(pArmy, -1);
  pArmy->SetLocation(ProjectMapPoint(ptTo));
  m_pCampaign->AddArmyToCell(pArmy, -1);
  m_turn.Hooks().OnArmyStepped(*pArmy, ptFrom, ptTo);
}

void CCampaignMoves::FinishArmyMove(CWorldArmy* pArmy) {
  if (!pArmy) return;
  pArmy->m_bWasSelected = true;
  pArmy->m_bInSegment = false;
  pArmy->ComputeReachableCells(m_turn.Routes().PathFinder());
  m_turn.Routes().PlanArmySafeRoute(pArmy);
  m_turn.Hooks().OnArmyMoveFinished(*pArmy);
  pArmy->m_ptLastPosition = pArmy->m_ptLocation;
}
