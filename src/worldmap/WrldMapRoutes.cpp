// Routing over the land map: bounded grid legs joined through the highway graph, and an army's
// route re-planned within its reach.
#include <cfloat>
#include <list>

#include "campaign/CampaignData.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "worldmap/WrldMapLoader.h"

// Finds ways over the campaign's land grid and repairs an army's stored path. FindLeg runs one
// search with a limit and empties its output list first, so a leg holds points of that search
// alone. FindRouteViaHighways tries a single leg, and if that fails strings several together along
// the vertices of the highway graph. RerouteArmyPathWithinReach runs no search: it works on the
// army's own path map and its table of reachable cells.
bool CWrldMapLoader::FindLeg(const CPoint2i& a, const CPoint2i& b, CPt2iList& leg) {
  leg.m_lstPoints.clear();
  return m_pathFinder.FindPath(a, b, false, &leg, &m_pCampaignData->m_landPathMap,
                               WRLD_HIGHWAY_SEARCH_LIMIT, nullptr);
}

// The points are added to whatever route already holds. On false the route is unchanged, as it is
// written only after a complete success.
bool CWrldMapLoader::FindRouteViaHighways(const CPoint2i& ptStart, const CPoint2i& ptEnd,
                                          CPt2iList& route) {
  CPathMapInformation& land = m_pCampaignData->m_landPathMap;
  CPt2iList leg;
  if (FindLeg(ptStart, ptEnd, leg)) {
    route.Append(leg);
    return true;
  }
  const CPoint2i startCell = land.PointToCell(ptStart);
  const CPoint2i endCell = land.PointToCell(ptEnd);
  if (!land.IsCellInGrid(startCell) || !land.IsCellInGrid(endCell)) return false;
  const uint16_t a = land.m_NearbyVertices.GetAt(land.CellToIndex(startCell));
  const uint16_t b = land.m_NearbyVertices.GetAt(land.CellToIndex(endCell));
  // 0xFFFF marks a cell with no vertex assigned; without one at both ends there is no way into the
  // graph.
  if (a == 0xFFFF || b == 0xFFFF) return false;
  CIntList vertices;
  if (!land.m_Graph.GetPath(a, b, vertices, GRAPH_PATH_DIJKSTRA)) return false;
  std::vector<CPoint2i> pos;
  for (int32_t v : vertices.m_lstValues) pos.push_back(land.m_Graph.GetVertexPosition(v));
  const size_t k = pos.size();

  // Legs are gathered aside: a leg that is not found fails the whole route instead of leaving a
  // gap in it.
  CPt2iList result;
  // The calls are chained with &&, so the first leg that is not found stops the searches after it.
  auto append = [&](const CPoint2i& x, const CPoint2i& y) {
    CPt2iList part;
    if (!FindLeg(x, y, part)) return false;
    result.Append(part);
    return true;
  };
  bool ok = true;
  if (k == 1) {
    ok = append(ptStart, pos[0]) && append(pos[0], ptEnd);
  } else if (k == 2) {
    // With two vertices the route tries to pass through just one of them, to spare a detour to the
    // other.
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
    // A missing second leg leaves DBL_MAX in the sum, and adding an ordinary cost does not change
    // that value, so the way counts as not found. With 30 + 10 through l and 25 + 20 through f, 40
    // beats 45 and l is taken; a tie goes to f. Both vertices are used only when neither way
    // exists.
    const double viaL = haveSL ? cSL + cLE : DBL_MAX;
    const double viaF = haveFE ? cFE + cSF : DBL_MAX;
    if (viaL == DBL_MAX && viaF == DBL_MAX)
      ok = append(ptStart, f) && append(f, l) && append(l, ptEnd);
    else if (viaL < viaF)
      ok = append(ptStart, l) && append(l, ptEnd);
    else
      ok = append(ptStart, f) && append(f, ptEnd);
  } else {
    // The first vertex may lie behind the start, so the second is tried directly and the first is
    // used only if that fails. The last vertex is treated the same way below.
    CPt2iList first;
    if (FindLeg(ptStart, pos[1], first))
      result.Append(first);
    else
      ok = append(ptStart, pos[0]) && append(pos[0], pos[1]);
    // Joins the inner vertices only, from pos[1] to pos[k - 2]. With k = 5 these are the legs 1-2
    // and 2-3; with k = 3 there are none, as the first and last legs meet at pos[1].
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
  route.Append(result);
  return true;
}

// Walks the path from its end to find the farthest point that the army can reach, then replaces
// everything before it with the way stored in the table. Paths of two points or fewer stay as they
// are.
void CWrldMapLoader::RerouteArmyPathWithinReach(CWorldArmy* pArmy) {
  if (!pArmy || !pArmy->m_pPathMap || !pArmy->m_pPathMap->HasGrid()) return;
  CPathMapInformation& map = *pArmy->m_pPathMap;
  std::list<CPoint2i>& path = pArmy->m_listPath.m_lstPoints;
  if (path.size() <= 2) return;
  const CPoint2i armyCell = map.PointToCell(pArmy->m_ptLocation);
  const uint32_t a = static_cast<uint32_t>(map.CellToIndex(armyCell));
  std::list<CPoint2i> tail;
  while (!path.empty()) {
    const CPoint2i pt = path.back();
    path.pop_back();
    tail.push_front(pt);
    const CPoint2i cell = map.PointToCell(pt);
    if (!map.IsCellInGrid(cell)) continue;
    uint32_t value = 0;
    if (!pArmy->m_mapReachableCells.Find(static_cast<uint32_t>(map.CellToIndex(cell)), value))
      continue;
    // Reachable: the head runs from beside the army to just before this point.
    path.clear();
    std::list<CPoint2i> head;
    const CRect2i& rc = map.m_Bounds;
    // Twenty times the number of cells in the bounds, whose edges are inclusive: 100 by 50 cells
    // allow 100000 steps. It ends a chain that runs in a circle, and the army is then left without
    // a path.
    const int64_t limit =
        20 * (int64_t{rc.m_nRight} - rc.m_nLeft + 1) * (int64_t{rc.m_nBottom} - rc.m_nTop + 1);
    // The bits above PATHFINDER_COST_BITS hold the index of the cell before this one on the way
    // from the army.
    uint32_t current = value >> PATHFINDER_COST_BITS;
    int64_t steps = 0;
    while (current != a) {
      if (++steps > limit) {
        pArmy->m_listPath.m_lstPoints.clear();
        return;
      }
      // The chain runs backwards, so each cell goes to the front: from the point over 7 and 5 to
      // the army, head becomes 5, 7. The army's own cell is not added.
      head.push_front(map.CellIndexToCentre(static_cast<int>(current)));
      uint32_t next = 0;
      if (!pArmy->m_mapReachableCells.Find(current, next)) {
        // The chain breaks off: it cannot reach the army either.
        pArmy->m_listPath.m_lstPoints.clear();
        return;
      }
      current = next >> PATHFINDER_COST_BITS;
    }
    path.splice(path.end(), head);
    path.splice(path.end(), tail);
    return;
  }
  // No point was reachable: path is empty by now and tail holds all its points in their old order,
  // so the swap restores it.
  path.swap(tail);
}
