// An army's route re-planned within its reach.
#include <list>

#include "foundation/containers/Pt2iList.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "campaignturn/WrldMapLoader.h"

// Searches from the route's end towards the army for the last point whose cell is in
// m_mapReachableCells. The predecessors stored there lead back to the army and replace the front
// of the route; the points from the found one onwards are kept. A route of two points or fewer
// stays as it is.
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
    // Stops a chain that loops without meeting the army's cell: bounds 0 to 9 both ways allow 20 *
    // 10 * 10 = 2000 steps.
    const int64_t limit =
        20 * (int64_t{rc.m_nRight} - rc.m_nLeft + 1) * (int64_t{rc.m_nBottom} - rc.m_nTop + 1);
    // The bits above the cost hold the preceding cell's index, so the found point itself is not
    // added twice.
    uint32_t current = value >> PATHFINDER_COST_BITS;
    int64_t steps = 0;
    while (current != a) {
      if (++steps > limit) {
        pArmy->m_listPath.m_lstPoints.clear();
        return;
      }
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
  // Nothing was reachable, so tail holds the whole route in its old order.
  path.swap(tail);
}
