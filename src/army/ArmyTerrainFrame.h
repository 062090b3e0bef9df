// What the executors of a two-sided battle share within one call: the battlefield's three
// structure lists, the candidate list sorted by the army's sort key, the done list that takes
// divisions out of it after a phase, and the terrain helpers they all use.
#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/DivList.h"
#include "command/Division.h"
#include "foundation/geometry/Point2i.h"

// The army's own mark on an object handed to a division in the running call.
constexpr uint32_t TERRAIN_FLAG_TARGETED = TERRAIN_AI_MARK;

namespace armyterrain {

// The posts: every object with a flag kind bit (army flags and the castle's posts).
inline CTerrainList* StructureList(CBattlefield* pField) {
  return pField ? &pField->m_aTerrainByKind[0] : nullptr;
}
// The castle parts and obstacles: walls, keeps, gates and the posts again. The gate-post search
// looks here, passing over the gates themselves for the posts beside them.
inline CTerrainList* SecondStructureList(CBattlefield* pField) {
  return pField ? &pField->m_aTerrainByKind[2] : nullptr;
}
// The castle structures: the wall walks, steps and spans a holding division stands on.
inline CTerrainList* ThirdStructureList(CBattlefield* pField) {
  return pField ? &pField->m_aTerrainByKind[8] : nullptr;
}

inline bool IsDestroyed(const CTerrain* t) { return t->m_nDamageState == 3 || t->m_nDamageState == 4; }

// The position minus the length along the heading (compass, y down).
inline CPoint2i BackAlong(const CPoint2i& pt, const COrientation& heading, int nLength) {
  CPoint2i v;
  v.SetFromPolar(heading, nLength, true);
  return pt - v;
}

// The candidate list and the divisions a phase has finished with.
class CCandidates {
 public:
  CDivList m_list;
  void Insert(CDivision* d, int nKey) {
    d->m_nArmySortKey = nKey;
    m_list.InsertSortedByKey(d);
  }
  void Done(CDivision* d) { m_done.push_back(d->m_nDivID); }
  // After a phase: every division of the done list leaves the candidates.
  void EndPhase() {
    for (int n : m_done)
      if (CDivision* d = m_list.FindByNumber(n, false, false)) m_list.Remove(d);
    m_done.clear();
  }
  // The candidates in list order, as they stand at the start of a phase.
  std::vector<CDivision*> Snapshot() const {
    return std::vector<CDivision*>(m_list.m_lstDivisions.begin(), m_list.m_lstDivisions.end());
  }
  bool IsEmpty() const { return m_list.IsEmpty(); }

 private:
  std::vector<int> m_done;
};

// The nearest object of the list to the point, whatever the distance; null for an empty list.
inline CTerrain* NearestObject(const CTerrainList& list, const CPoint2i& pt) {
  CTerrain* best = nullptr;
  int64_t bestD2 = INT64_MAX;
  for (CTerrain* t : list.m_lstObjects) {
    const int64_t dx = t->m_ptPosition.m_nX - pt.m_nX;
    const int64_t dy = t->m_ptPosition.m_nY - pt.m_nY;
    if (dx * dx + dy * dy < bestD2) {
      bestD2 = dx * dx + dy * dy;
      best = t;
    }
  }
  return best;
}

}  // namespace armyterrain
