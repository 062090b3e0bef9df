/*
 * Finds walkable point lists on the land map and stores them as army routes. Planning a single
 * route first follows the parent links in the army's reach map, and outside that reach falls back
 * to a direct grid search and then to the highway graph. The safe-route planner runs the same
 * planning once for each candidate castle without touching the army, then stores the shortest
 * result. Searches share one path finder, and a reach map must match the army's present position,
 * because parent links are followed back to the cell it stands on.
 */
#include "campaignturn/CampaignRoutes.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"

// Empties the list before searching, so a list used twice never mixes two legs. The campaign
// pointer is used unchecked here and in the highway search, so callers need a loaded campaign.
bool CCampaignRoutes::FindLeg(const CPoint2i& a, const CPoint2i& b, CPt2iList& leg) {
  leg.m_lstPoints.clear();
  return m_pathFinder.FindPath(a, b, false, &leg, &m_pCampaign->m_landPathMap,
                               WRLD_HIGHWAY_SEARCH_LIMIT, nullptr);
}

bool CCampaignRoutes::FindRouteViaHighways(const CPoint2i& ptStart, const CPoint2i& ptEnd,
                                          CPt2iList& route) {
  CPathMapInformation& land = m_pCampaign->m_landPathMap;
  CPt2iList leg;
  if (FindLeg(ptStart, ptEnd, leg)) {
    route.Append(leg);
    return true;
  }
  const CPoint2i startCell = land.PointToCell(ptStart);
  const CPoint2i endCell = land.PointToCell(ptEnd);
  if (!land.IsCellInGrid(startCell) || !land.IsCellInGrid(endCell)) return false;
  // The grid check above must come first, since the cell index addresses this table directly.
  // 0xFFFF means the cell has no graph vertex to start from or arrive at.
  const uint16_t a = land.m_NearbyVertices.GetAt(land.CellToIndex(startCell));
  const uint16_t b = land.m_NearbyVertices.GetAt(land.CellToIndex(endCell));
  if (a == 0xFFFF || b == 0xFFFF) return false;
  CIntList vertices;
  if (!land.m_Graph.GetPath(a, b, vertices, GRAPH_PATH_DIJKSTRA)) return false;
  std::vector<CPoint2i> pos;
  for (int32_t v : vertices.m_lstValues) pos.push_back(land.m_Graph.GetVertexPosition(v));
  const size_t k = pos.size();

  // Legs are gathered aside: a leg that is not found fails the whole route instead of leaving a
  // gap in it.
  CPt2iList result;
  auto append = [&](const CPoint2i& x, const CPoint2i& y) {
    CPt2iList part;
    if (!FindLeg(x, y, part)) return false;
    result.Append(part);
    return true;
  };
  bool ok = true;
  // Both ends share one vertex, so the route simply passes through it.
  if (k == 1) {
    ok = append(ptStart, pos[0]) && append(pos[0], ptEnd);
  } else if (k == 2) {
    // With two vertices, passing through only one may be cheaper. If start to l costs 40 and l to
    // end 10, the total of 50 beats 60 through f; a tie goes to f. DBL_MAX stands for a missing
    // leg, and adding an ordinary cost leaves it at DBL_MAX, so the equality test below still
    // recognises it. Both vertices are walked only when neither shortcut exists.
    const CPoint2i& f = pos[0];
    const CPoint2i& l = pos[1];
    CPt2iList sf, le, sl, fe;
    double cSF = DBL_MAX, cLE = DBL_MAX, cSL = DBL_MAX, cFE = DBL_MAX;
    if (FindLeg(ptStart, f, sf)) cSF = land.GetPathCost(sf);
    if (FindLeg(l, ptEnd, le)) cLE = land.GetPathCost(le);
    const bool haveSL = FindLeg(ptStart, l, sl);
    if (haveSL) cSL = land.GetPathCost(sl);
    const bool haveFE = FindLeg(f, ptEnd, fe);
    if (haveFE) cFE = land.GetPathCost(fe);
    const double viaL = haveSL ? cSL + cLE : DBL_MAX;
    const double viaF = haveFE ? cFE + cSF : DBL_MAX;
    if (viaL == DBL_MAX && viaF == DBL_MAX)
      ok = append(ptStart, f) && append(f, l) && append(l, ptEnd);
    else if (viaL < viaF)
      ok = append(ptStart, l) && append(l, ptEnd);
    else
      ok = append(ptStart, f) && append(f, ptEnd);
  } else {
    // The outer vertices are skipped where a direct leg reaches the next one inward, which avoids
    // a detour back to the nearest vertex. With five vertices the loop joins 1 to 2 and 2 to 3,
    // and the last leg runs from 3 to the end, through 4 only if needed.
    CPt2iList first;
    if (FindLeg(ptStart, pos[1], first))
      result.Append(first);
    else
      ok = append(ptStart, pos[0]) && append(pos[0], pos[1]);
    for (size_t i = 1; ok && i + 2 < k; ++i) ok = append(pos[i], pos[i + 1]);
    if (ok) {
      CPt2iList last;
      if (FindLeg(pos[k - 2], ptEnd, last))
        result.Append(last);
      else
        ok = append(pos[k - 2], pos[k - 1]) && append(pos[k - 1], ptEnd);
    }
  }
  if (!ok) return false;
  // The caller's list is added to, not replaced, and stays untouched on each failing path.
  route.Append(result);
  return true;
}

bool CCampaignRoutes::PlanArmyRoute(CWorldArmy* pArmy, const CPoint2i& ptTarget, bool bSetDestination,
                                bool bKeepRoute, CPt2iList* pExtra) {
  if (!pArmy || !m_pCampaign) return false;
  CPathMapInformation& map = m_pCampaign->m_landPathMap;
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
    // Each entry packs the parent cell's index above the cost bits. With the army in cell 10 and
    // parents 12 to 11 to 10, the path becomes the centre of 11, then the exact target; the army's
    // own cell is left out.
    uint32_t nCell = value >> PATHFINDER_COST_BITS;
    for (size_t n = 0; nCell != nArmyCell; ++n) {
      if (n > nLimit) return false;  // a chain that never reaches the army
      path.m_lstPoints.push_front(map.CellIndexToCentre(static_cast<int>(nCell)));
      if (!pArmy->m_mapReachableCells.Find(nCell, value)) return false;
      nCell = value >> PATHFINDER_COST_BITS;
    }
  } else if (!FindRouteViaHighways(pArmy->m_ptLocation, ptTarget, path)) {
    return false;
  }
  if (bSetDestination) pArmy->m_ptTarget = ptTarget;
  // Must precede the swap, which leaves the army's old route in path.
  if (pExtra) pExtra->Append(path);
  if (!bKeepRoute) pArmy->m_listPath.m_lstPoints.swap(path.m_lstPoints);
  return true;
}

bool CCampaignRoutes::ReplanArmyRoute(CWorldArmy* pArmy) {
  if (!pArmy) return false;
  // The old route is dropped first, so a failed search leaves the army without a route, and the
  // turn then counts its move as done.
  pArmy->m_listPath.RemoveAll();
  return PlanArmyRoute(pArmy, pArmy->m_ptTarget, false, false, nullptr);
}

namespace {
// Castles farther than this from the army are no refuge.
constexpr double kSafeCastleRange = 2700.0;
// A route point this near a hostile castle (in x and in y), on its cell or a neighbouring cell,
// passes the castle.
constexpr int32_t kHostileCastleReach = 84;

double Distance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = a.m_nX - b.m_nX, dy = a.m_nY - b.m_nY;
  return std::sqrt(dx * dx + dy * dy);
}

// The length of a route from its start.
double RouteLength(const CPoint2i& ptStart, const CPt2iList& route) {
  double d = 0;
  CPoint2i at = ptStart;
  for (const CPoint2i& pt : route.m_lstPoints) {
    d += Distance(at, pt);
    at = pt;
  }
  return d;
}
}  // namespace

bool CCampaignRoutes::PlanArmySafeRoute(CWorldArmy* pArmy) {
  if (!pArmy || !m_pCampaign) return false;
  CCampaignData& c = *m_pCampaign;
  const CPathMapInformation& map = c.m_landPathMap;
  const CNation* pNation = pArmy->GetNation();
  const CCastle* pHome = pArmy->m_pBaseCastle;
  std::vector<const CCastle*> hostile;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pNation && pNation->IsAtWarWithID(pCastle->GetNationID()))
      hostile.push_back(pCastle);
  // The cheap box test spares most points the cell lookup: a point 90 pixels off in x is skipped,
  // one 60 off is compared by cell.
  auto passesHostile = [&](const CPt2iList& route) {
    for (const CPoint2i& pt : route.m_lstPoints)
      for (const CCastle* pCastle : hostile) {
        const CPoint2i& h = pCastle->m_ptPosition;
        if (std::abs(pt.m_nX - h.m_nX) > kHostileCastleReach ||
            std::abs(pt.m_nY - h.m_nY) > kHostileCastleReach)
          continue;
        const CPoint2i a = map.PointToCell(pt), b = map.PointToCell(h);
        if (std::abs(a.m_nX - b.m_nX) <= 1 && std::abs(a.m_nY - b.m_nY) <= 1) return true;
      }
    return false;
  };
  CPt2iList best;
  double dBest = 0;
  bool bFound = false;
  for (const CCastle* pSafe : c.m_castleList.m_lstCastles) {
    if (!pSafe || pSafe->IsSpecialCastle()) continue;
    if (pNation && pNation->IsAtWarWithID(pSafe->GetNationID())) continue;
    if (Distance(pArmy->m_ptLocation, pSafe->m_ptPosition) > kSafeCastleRange) continue;
    CPt2iList leg;
    // Planned with the route kept and no destination set, so the army is unchanged while
    // candidates are compared.
    if (!PlanArmyRoute(pArmy, pSafe->m_ptPosition, false, true, &leg) || passesHostile(leg)) continue;
    CPt2iList back;
    if (pHome && pSafe != pHome &&
        (!FindRouteViaHighways(pSafe->m_ptPosition, pHome->m_ptPosition, back) ||
         passesHostile(back)))
      continue;
    // The way back is empty when the refuge is home or there is no home, and adds nothing. A
    // refuge at 300 with 900 back home loses to home itself at 1000.
    const double d = RouteLength(pArmy->m_ptLocation, leg) + RouteLength(pSafe->m_ptPosition, back);
    if (!bFound || d < dBest) {
      bFound = true;
      dBest = d;
      best.RemoveAll();
      best.Append(leg);
      best.Append(back);
    }
  }
  // A refuge route leaves the army's destination as it was, while the fallback makes home the
  // destination and is not tested for hostile castles. If the fallback fails too, the previous
  // route stays and is the one reversed below.
  if (bFound) pArmy->m_listPath.m_lstPoints.swap(best.m_lstPoints);
  else if (pHome) PlanArmyRoute(pArmy, pHome->m_ptPosition, true, false, nullptr);
  // The way back: the route reversed, ending where the army stands.
  pArmy->m_listWaypoints.RemoveAll();
  pArmy->m_listWaypoints.AppendReversed(pArmy->m_listPath);
  pArmy->m_listWaypoints.AddTail(pArmy->m_ptLocation);
  return bFound;
}
