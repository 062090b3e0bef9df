// Units walk along the tops of the castle's structures: the ground's path map, which marks the
// walls' cells impassable, does not apply up there; the edges of the tops do.
#include <algorithm>
#include <cmath>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "units/Unit.h"

namespace {
// The most a unit climbs or drops in one step from one top to the next (as when stepping aside).
constexpr double kWallWalkClimb = 50.0;
}  // namespace

bool CBattlefield::GetStructureTopAt(const CPoint2i& pt, double* pdHeight) const {
  CTerrainList tops;
  GetTerrainObjectsAtPoint(pt, &tops, false, false, 2);
  bool bFound = false;
  double h = 0.0;
  for (const CTerrain* t : tops.m_lstObjects) {
    // The piece's top as it stands (its standing state's rectangles) bounds it too: the shape
    // taken from its mesh may reach past it, where the piece no longer carries a unit.
    const CTerrainRectRange standing = t->BlockedRects(-1, 2);
    bool bOnStanding = standing.begin() == standing.end();
    for (CRect2i r : standing) {
      r.Normalize();
      if (r.ContainsInclusive(pt)) bOnStanding = true;
    }
    if (!bOnStanding) continue;
    const double top = t->GetHeightAt(pt);
    if (!bFound || top > h) h = top;
    bFound = true;
  }
  if (bFound && pdHeight) *pdHeight = h;
  return bFound;
}

bool CBattlefield::IsRectOnStructureTops(const CRect2i& rc, const CUnit& unit) const {
  const int l = std::min(rc.GetLeft(), rc.GetRight()), r = std::max(rc.GetLeft(), rc.GetRight());
  const int t = std::min(rc.GetTop(), rc.GetBottom()), b = std::max(rc.GetTop(), rc.GetBottom());
  for (const CPoint2i& corner : {CPoint2i(l, t), CPoint2i(r, t), CPoint2i(l, b), CPoint2i(r, b)})
    if (!GetStructureTopAt(corner, nullptr)) return false;
  double h = 0.0;
  return GetStructureTopAt(rc.GetCentre(), &h) && std::fabs(h - unit.m_dAltitude) <= kWallWalkClimb;
}
