// What units, battalions, armies and the battle mode ask of a terrain object: where to defend it,
// free approach points, edge distances, shot elevations and a few fixed figures.
#include <climits>
#include <cmath>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

// Castle structures and gate roofs store their current position as the defence point on every
// call. For others (-1000, -1000) marks a point not set; the substitute is worked out anew each
// time and not stored, so it follows later changes of the point list, position or facing.
CPoint2i* CTerrain::GetDefensePoint(CPoint2i* pOut) {
  if (IsCastleStructure() || IsGateRoof()) {
    m_ptDefense = m_ptPosition;
    *pOut = m_ptDefense;
    return pOut;
  }
  if (m_ptDefense == CPoint2i(-1000, -1000)) {
    if (!m_aPointLists[1].IsEmpty()) {
      *pOut = m_aPointLists[1].GetCentroid();
    } else {
      CPoint2i v;
      // Without defence points the place is 60 units from the object, opposite to its facing.
      v.SetFromPolar(m_Orientation.GetOpposite(), 60.0, true);
      *pOut = CPoint2i(m_ptPosition.m_nX + v.m_nX, m_ptPosition.m_nY + v.m_nY);
    }
    return pOut;
  }
  *pOut = m_ptDefense;
  return pOut;
}

// The distance is rounded before the comparison, so 10.4 still passes a range of 10. The point
// must also lie, seen from the defence point, within two of sixteen direction steps of the
// object's facing.
bool CTerrain::IsNearDefensePoint(const CPoint2i& pt, int nRange) {
  const CPoint2i d = GetDefensePoint();
  const double dx = pt.m_nX - d.m_nX, dy = pt.m_nY - d.m_nY;
  if (RoundToInt(std::sqrt(dx * dx + dy * dy)) > nRange) return false;
  const COrientation dir(d, pt);
  return dir.GetStepDifference16(m_Orientation) <= 2;
}

// Candidates are the points of list 2 that list 5 does not hold. The limit is a squared distance:
// 100 admits an offset of (6, 8). The output is also written when the nearest candidate is too far
// and the answer is false.
bool CTerrain::FindFreeApproachPoint(const CPoint2i& pt, CPoint2i* pOut, int nMaxSq,
                                     uint32_t dwMask) const {
  if (!(m_dwType & dwMask)) return false;
  CPt2iList candidates;
  for (const CPoint2i& p : m_aPointLists[2].m_lstPoints)
    if (!m_aPointLists[5].Contains(p)) candidates.AddTail(p);
  if (candidates.IsEmpty()) return false;
  *pOut = candidates.GetNearest(pt);
  const int64_t dx = pOut->m_nX - pt.m_nX, dy = pOut->m_nY - pt.m_nY;
  return dx * dx + dy * dy <= nMaxSq;
}

int CTerrain::GetEdgeDistance(const CPoint2i& pt, CPoint2i* pOut, int nMode) const {
  CRect2iList list;
  GetBlockedRects(&list, -1, nMode);
  CRect2i R = list.GetBoundingRect();
  R.Normalize();
  const int k = m_Orientation.GetDirectionIndex(4, false);
  // Odd directions measure to the left and right edges, the others to top and bottom. The unused
  // pair gets INT_MAX and so cannot win.
  const bool sides = k == 1 || k == 3;
  const int64_t inf = INT_MAX;
  const int64_t dl = sides ? std::llabs(static_cast<int64_t>(R.GetLeft()) - pt.m_nX) : inf;
  const int64_t dr = sides ? std::llabs(static_cast<int64_t>(R.GetRight()) - pt.m_nX) : inf;
  const int64_t dt = !sides ? std::llabs(static_cast<int64_t>(R.GetTop()) - pt.m_nY) : inf;
  const int64_t db = !sides ? std::llabs(static_cast<int64_t>(R.GetBottom()) - pt.m_nY) : inf;
  const int64_t best = std::min(std::min(dl, dr), std::min(dt, db));
  const int ties = (dl == best) + (dr == best) + (dt == best) + (db == best);
  // A point midway has no nearest edge: between left 10 and right 30, x = 20 gives -1, while x =
  // 12 gives 2 and the offset -2.
  if (ties != 1) return -1;
  // Only the coordinate across the chosen edge is written. An offset of zero becomes -1 at top or
  // left and 1 at bottom or right, so its sign still tells the side.
  if (pOut) {
    if (best == dt) {
      const int y = R.GetTop() - pt.m_nY;
      pOut->m_nY = y == 0 ? -1 : y;
    } else if (best == db) {
      const int y = R.GetBottom() - pt.m_nY;
      pOut->m_nY = y == 0 ? 1 : y;
    } else if (best == dl) {
      const int x = R.GetLeft() - pt.m_nX;
      pOut->m_nX = x == 0 ? -1 : x;
    } else {
      const int x = R.GetRight() - pt.m_nX;
      pOut->m_nX = x == 0 ? 1 : x;
    }
  }
  return static_cast<int>(best);
}

int CTerrain::GetAimAngle(const CPoint2i& ptTarget, const CUnit* pTargetUnit, bool bDirect) {
  const double dx = ptTarget.m_nX - m_ptPosition.m_nX, dy = ptTarget.m_nY - m_ptPosition.m_nY;
  const double dist = std::sqrt(dx * dx + dy * dy);
  // Leaves before the distance serves as a divisor below.
  if (dist < 1.0) return 166;
  m_dObjectAltitude = GetHeightAt(m_ptPosition);
  double target = 0.0;
  if (pTargetUnit)
    target = pTargetUnit->m_dAltitude;
  else if (m_pBattlefield)
    target = m_pBattlefield->GetAltitudeAt(ptTarget, true, true, nullptr, 1);
  // In degrees, negative for a lower target. A rise of 10 over a distance of 100 is about 5.7,
  // which direct fire returns as 22.
  const double angle = std::atan((target - m_dObjectAltitude) / dist) * 180.0 / 3.14159265358979323846;
  // Direct fire (and any shot at a unit on a wall top) aims along the line of sight, raised a
  // little with height.
  if (bDirect || (pTargetUnit && (pTargetUnit->m_dwStateFlags & 0x10)))
    return static_cast<int>(std::min(angle * 4.0, 45.0));
  // A thrown shot takes its elevation from the units' firing table, on the row of the objects'
  // fixed launch value; a slope or distance the table does not cover reads its first entry.
  int nSlope = static_cast<int>(std::floor(angle)) - FIRING_SLOPE_MIN;
  int nDistance = static_cast<int>(std::floor(dist)) - FIRING_DISTANCE_MIN;
  int nLaunch = TERRAIN_SHOT_LAUNCH_VALUE - FIRING_LAUNCH_MIN;
  if (nSlope < 0 || angle >= 45.0 || nDistance < 0 || nDistance >= FIRING_DISTANCE_COUNT)
    nLaunch = nSlope = nDistance = 0;
  return UNIT_GetFiringTableEntry(nLaunch, nSlope, nDistance);
}

// Takes turns among the hostile units. With four units and a cursor of 3 the order is 3, 0, 1, 2;
// choosing 0 sets the cursor to 1. When no unit qualifies the cursor stays.
CUnit* CTerrain::GetNextTarget() {
  const int n = static_cast<int>(m_lstHostileUnits.m_lstUnits.size());
  if (n == 0) return nullptr;
  // The list may have shrunk since the last call; the remainder brings the cursor back into range.
  const int first = m_nNextTarget % n;
  for (int i = 0; i < n; ++i) {
    CUnit* u = m_lstHostileUnits.m_lstUnits[static_cast<size_t>((first + i) % n)];
    if (!u || !u->m_bAlive || !u->m_bOnField || !(u->m_fVisibility > 0.0f)) continue;
    m_nNextTarget = (first + i + 1) % n;
    return u;
  }
  return nullptr;
}

void CTerrain::AddGatePointsInRect(const CPt2iList& points, const CRect2i& rc) {
  for (const CPoint2i& p : points.m_lstPoints)
    if (rc.Contains(p)) m_aPointLists[0].AddTail(p);
}

// Unlike the gate points, a point already held is skipped, so overlapping rectangles add it once.
void CTerrain::AddDefencePointsInRect(const CPt2iList& points, const CRect2i& rc) {
  for (const CPoint2i& p : points.m_lstPoints)
    if (rc.Contains(p) && !m_aPointLists[1].Contains(p)) m_aPointLists[1].AddTail(p);
}

int CTerrain::GetSpecialItemID() const {
  const int n = m_pBattlefield ? m_pBattlefield->m_nBattlefieldNumber : 0;
  if (n == 19) return 16;
  if (n == 21) return 18;
  return 30;
}

// The first matching bit decides, so the order of the tests counts: a type with both tower and
// keep bits gives 200.
int CTerrain::GetFireHeight() const {
  const uint32_t w = m_dwType;
  if (w & TERRAIN_OIL) return 0;
  if (w & TERRAIN_TOWER) return 200;
  if (w & TERRAIN_KEEP) return 400;
  return 100;
}
