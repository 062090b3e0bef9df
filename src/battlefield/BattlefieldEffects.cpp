// The per-frame effects of fires, falling burning objects, water waves and wind on the map.
#include <algorithm>
#include <cmath>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"
#include "units/FireObj.h"
#include "units/Unit.h"
#include "units/WaterWaveObj.h"

namespace {

constexpr uint32_t kBurnableMask = 0xB00100;
// One bit for each army index 0..3, as AppendUnitsInRect reads them.
constexpr uint32_t kAllArmies = 0xF;
constexpr int kBurnSound = 35;

void RequestBurnSound(const CPoint2i& pt) {
  if (g_pSoundX) g_pSoundX->RequestBattleSound(kBurnSound, pt);
}

// 2 % of a value, integer part.
int TwoPercent(double v) { return static_cast<int>(v * 0.02); }

// The path is a ring in this direction: after the last node comes the first. Null means the node
// is not on the path.
CWaterWave* NodeAfter(const CWaterWaveList& path, const CWaterWave* node) {
  auto it = std::find(path.m_lstWaves.begin(), path.m_lstWaves.end(), node);
  if (it == path.m_lstWaves.end()) return nullptr;
  ++it;
  return it == path.m_lstWaves.end() ? path.m_lstWaves.front() : *it;
}

// No ring backwards: the first node has none before it. The null makes ProcessWaterWaves look for
// the nearest node again on the next frame.
CWaterWave* NodeBefore(const CWaterWaveList& path, const CWaterWave* node) {
  auto it = std::find(path.m_lstWaves.begin(), path.m_lstWaves.end(), node);
  if (it == path.m_lstWaves.end() || it == path.m_lstWaves.begin()) return nullptr;
  return *std::prev(it);
}

}  // namespace

// A square reaching 20 to each side grows by 15 per unit of wind, on one side per axis picked by
// the sign. A wind of (2, -1) adds 30 on one axis and 15 on the other.
CRect2i CBattlefield::GetWindStretchedRect(const CPoint2i& pt, int nWindX, int nWindY) const {
  CRect2i r(pt.m_nX - 20, pt.m_nY - 20, pt.m_nX + 20, pt.m_nY + 20);
  if (nWindX < 0)
    r.InflateSides(15 * -nWindX, 0, 0, 0);
  else
    r.InflateSides(0, 15 * nWindX, 0, 0);
  if (nWindY < 0)
    r.InflateSides(0, 0, 15 * -nWindY, 0);
  else
    r.InflateSides(0, 0, 0, 15 * nWindY);
  r.Normalize();
  return r;
}

CWaterWave* CBattlefield::FindNearestWave(const CPoint2i& pt, const CWaterWaveList& nodes,
                                          const CWaterWave* pExcluded) const {
  CWaterWave* best = nullptr;
  // Only nodes nearer than the map's height count, so the result can be null even when the path
  // has nodes.
  int bestD = m_nHeight;
  for (CWaterWave* w : nodes.m_lstWaves) {
    if (w == pExcluded) continue;
    const int d =
        RoundToInt(GetDistance(pt.m_nX, pt.m_nY, w->m_ptPosition.m_nX, w->m_ptPosition.m_nY));
    // Distances are rounded first and the test is strict: nodes at 10.4 and 9.6 both count as 10,
    // and the earlier one in the list stays.
    if (d < bestD) {
      bestD = d;
      best = w;
    }
  }
  return best;
}

void CBattlefield::GetUnitsOfArmiesInRect(const CRect2i& rc, CUnitList* pOut,
                                          uint32_t dwArmyMask) const {
  // A unit reaching into several cells is found once in each. The repeats must go before
  // AddFirstOfEachUnit, which does not look for them when pOut is empty.
  std::vector<CUnit*> found;
  ForEachCell(GetCellRange(rc),
              [&](CBattlefieldCell& c) { c.AppendUnitsInRect(rc, dwArmyMask, &found); });
  KeepFirstOfEachUnit(&found);
  AddFirstOfEachUnit(found, pOut);
}

// The highest object top above zero competes with the ground. With bCentred it replaces the ground
// height; otherwise the higher one wins. A top of 30 over ground at 50 gives 30 when centred and
// 50 when not.
double CBattlefield::GetAltitudeAt(const CPoint2i& pt, bool bCentred, bool bWithObjects,
                                   CUnit* /*pUnit*/, int nLevel) {
  double h = 0.0;
  bool bFound = false;
  if (bWithObjects) {
    // The unit's own structure joins when the units keep the structure they stand on; the
    // objects at the point answer for it until then.
    CTerrainList objects;
    GetTerrainObjectsAtPoint(pt, &objects, false, false, nLevel);
    for (const CTerrain* t : objects.m_lstObjects) {
      const double top = t->GetHeightAt(pt);
      if (top > h) {
        h = top;
        bFound = true;
      }
    }
  }
  CAltitudeMap3D& ground = m_Info.m_AltitudeMap;
  if (bCentred) {
    if (bFound) return h;
    // The ground is read relative to the middle of the map: on a 4000 by 3000 map, (2500, 1000)
    // reads (500, -500).
    return h + ground.GetAltitude(CPoint2i(pt.m_nX - m_nWidth / 2, pt.m_nY - m_nHeight / 2), true);
  }
  const double g = ground.GetAltitude(pt, true);
  return bFound ? std::max(h, g) : g;
}

// Each active fire lives on the burn timers of the objects around it. They set its strength and
// decide whether it goes on; only a fire that goes on heats objects downwind, burns units and
// sounds.
void CBattlefield::ProcessFires() {
  const CPoint2i wind = m_Weather.GetWindVector();
  for (auto& pObj : m_Weather.m_lstFadeObjs) {
    if (!pObj->IsActive() || pObj->m_nType != WEATHEROBJ_FIRE) continue;
    CFireObj& f = static_cast<CFireObj&>(*pObj);
    const CPoint2i p = f.m_ptPosition;
    const CRect2i box(p.m_nX - 100, p.m_nY - 100, p.m_nX + 100, p.m_nY + 100);
    const CRect2i windRect = GetWindStretchedRect(p, wind.m_nX, wind.m_nY);

    int s = 0, t = 0;
    bool bFound = false;
    CTerrainList near;
    GetTerrainObjectsInRect(box, &near, kBurnableMask);
    for (CTerrain* o : near.m_lstObjects) {
      if (o->m_nHitPoints > 0 && !o->m_bBurning) {
        o->m_bBurning = true;
        o->AddBurnTime(o->GetBurnLimitPlusOne());
      }
      // Strict, so a timer exactly at the limit gives no fuel. Objects set alight just above are
      // tested in the same pass.
      if (o->GetBurnLimit() < o->m_nBurnTimer && o->IsIntact()) {
        s += o->m_nBurnTimer;
        t += o->GetFireThreshold();
        bFound = true;
      }
    }
    // Three pieces that nearly meet at their borders: 2000 gives 0.15 from either side, and 3000
    // gives 1.4. A sum of 2400 gives 400 / 800 + 0.15 = 0.65.
    double intensity;
    if (s > 3000)
      intensity = s / 2142.0;
    else if (s > 2000)
      intensity = (s - 2000) / 800.0 + 0.15;
    else
      intensity = s / 13333.0;
    // Strength reaches its cap at a sum of 9639, brightness already at 2680.
    f.m_dStrength = std::min(intensity, 4.5);
    f.m_dBrightness = std::min(intensity, 1.0);
    // The sums are compared, so one object can carry another: timers 900 and 300 against
    // thresholds of 500 each give 1200 to 1000, and the fire stays. bFound is needed because
    // without fuel both sums are 0 and s < t is false.
    if (!bFound || s < t) {
      f.SetActive(false);
      continue;
    }
    CTerrainList windward;
    GetTerrainObjectsInRect(windRect, &windward, kBurnableMask);
    // Objects in the box were marked burning above and are skipped here. A wind of 5 stretches the
    // reach to 95, still within the box's 100; from 6 on, at 110, it goes beyond.
    for (CTerrain* o : windward.m_lstObjects) {
      if (o->m_nHitPoints <= 0 || o->m_bBurning) continue;
      // 1000 hit points give 20; below 50 the share truncates to 0.
      o->AddBurnTime(TwoPercent(o->m_nHitPoints));
      // FireKindOf reads this field, so fires this object lights later carry the same owner.
      o->m_nLastAttacker = f.m_nOwner;
    }
    CUnitList units;
    GetUnitsOfArmiesInRect(box, &units, kAllArmies);
    for (CUnit* u : units.m_lstUnits) {
      // Taken once per fire, so a unit within reach of two fires loses twice. Below 50 strength
      // nothing is lost here.
      u->m_nStrength -= TwoPercent(u->m_nStrength);
      u->SetBurning(&f);
      // A fire is credited to an army, not to a unit: the burn has no source unit.
      u->Burn(nullptr, p);
    }
    RequestBurnSound(p);
  }
}

// Burns the units around each falling object on every frame, in the air as on the ground, then
// moves it down. After landing it stays in place while its alpha and scale change until it is
// spent.
void CBattlefield::ProcessFallingObjects() {
  for (auto& pObj : m_Weather.m_lstFadeObjs) {
    if (!pObj->IsActive() || pObj->m_nType != WEATHEROBJ_FALLING) continue;
    CFireObj& o = static_cast<CFireObj&>(*pObj);
    const CPoint2i p = o.m_ptPosition;
    const CRect2i box(p.m_nX - 100, p.m_nY - 100, p.m_nX + 100, p.m_nY + 100);
    CUnitList units;
    GetUnitsOfArmiesInRect(box, &units, kAllArmies);
    for (CUnit* u : units.m_lstUnits) {
      // Either of these two state bits spares the unit here; ProcessFires has no such exception.
      if (u->m_dwStateFlags & 0x30) continue;
      u->m_nStrength -= TwoPercent(u->m_nStrength);
      u->SetBurning(&o);
      u->Burn(nullptr, p);
    }
    RequestBurnSound(p);
    // Tested after the burning, so a spent object still harms units on its last frame.
    if (o.IsSpent()) {
      o.SetActive(false);
      continue;
    }
    o.m_dFallHeight -= o.m_dFallSpeed;
    // Landing height is 50 above the ground. With ground at 10 it is 60: at height 100 the object
    // drifts, at 75 it stops drifting and takes the 0.9 fade, and at 60 or less it is held at 60.
    const double g = GetAltitudeAt(p, true, false, nullptr, 1) + 50.0;
    if (o.m_dFallHeight > g) {
      if (o.m_dFallHeight - g < 20.0) {
        o.m_fSlowDown = 0.9f;
      } else {
        o.m_ptPosition = CPoint2i(static_cast<int>(p.m_nX + o.m_dDriftX),
                                  static_cast<int>(p.m_nY + o.m_dDriftY));
      }
    } else {
      o.m_dFallHeight = g;
      o.m_dAlpha *= o.m_fSlowDown;
      o.m_dScale *= o.m_dGrowth;
    }
  }
}

// Every active wave fades and grows, but only those with wave value 1 travel. They follow path 2
// of the first water object, and wrap round at the edges of the water area.
void CBattlefield::ProcessWaterWaves() {
  if (m_aTerrainByKind[5].IsEmpty()) return;
  const CTerrain* water = m_aTerrainByKind[5].m_lstObjects.front();
  const CWaterWaveList& path = water->m_aWavePaths[2];
  // A rectangle of four zeros counts as not set, and the map's bounds take its place.
  const bool bZeroArea = m_rcWaterArea.GetLeft() == 0 && m_rcWaterArea.GetTop() == 0 &&
                         m_rcWaterArea.GetRight() == 0 && m_rcWaterArea.GetBottom() == 0;
  const CRect2i area = bZeroArea ? m_rcBounds : m_rcWaterArea;

  for (auto& pObj : m_Weather.m_lstFadeObjs) {
    if (!pObj->IsActive() || pObj->m_nType != WEATHEROBJ_WAVE) continue;
    CWaterWaveObj& v = static_cast<CWaterWaveObj&>(*pObj);
    v.m_dAlpha *= v.m_dFade;
    v.m_dScale *= v.m_dGrowth;
    // The sign of the speed gives the direction along the path, its size the length of a step.
    const bool bForward = v.m_dSpeed > 0;
    // Aims the wave at the neighbour of n, but returns n itself so that the caller can take its
    // position. A null n leaves the target as it was.
    auto follow = [&](CWaterWave* n) {
      if (n) v.m_pCurrentNode = bForward ? NodeAfter(path, n) : NodeBefore(path, n);
      return n;
    };
    if (v.m_nWaveValue == 1) {
      if (!v.m_pCurrentNode) follow(FindNearestWave(v.m_ptPosition, path, nullptr));
      if (v.m_pCurrentNode) {
        const double speed = std::fabs(v.m_dSpeed);
        const CPoint2i target = v.m_pCurrentNode->m_ptPosition;
        const double dx = target.m_nX - v.m_ptPosition.m_nX, dy = target.m_nY - v.m_ptPosition.m_nY;
        const double len = std::sqrt(dx * dx + dy * dy);
        // Speed 10 towards (30, 40), a distance of 50, moves (6, 8). On the node itself the length
        // is 0 and the division must be skipped.
        const double mx = len > 0 ? dx * speed / len : 0.0, my = len > 0 ? dy * speed / len : 0.0;
        v.m_ptPosition = CPoint2i(static_cast<int>(v.m_ptPosition.m_nX + mx),
                                  static_cast<int>(v.m_ptPosition.m_nY + my));
        v.m_TargetFacing.SetFromVector(CPoint2i(static_cast<int>(dx), static_cast<int>(dy)));
        // Turns 0.2 a frame the shorter way round; exactly half a turn, 8 of 16 steps, goes the
        // positive way.
        if (!v.m_Facing.IsSameDirection16(v.m_TargetFacing))
          v.m_Facing += v.m_Facing.GetClockwiseSteps16(v.m_TargetFacing) <= 8 ? 0.2f : -0.2f;

        if (v.m_ptPosition.m_nX > area.GetRight()) {
          v.m_ptPosition.m_nX = area.GetLeft();
          if (CWaterWave* n = follow(FindNearestWave(v.m_ptPosition, path, v.m_pCurrentNode)))
            v.m_ptPosition.m_nY = n->m_ptPosition.m_nY;
        } else if (v.m_ptPosition.m_nX < area.GetLeft()) {
          v.m_ptPosition.m_nX = area.GetRight();
          // Cleared first, so that if no node is found the wave has no target and searches again
          // next frame.
          v.m_pCurrentNode = nullptr;
          if (CWaterWave* n = follow(FindNearestWave(v.m_ptPosition, path, nullptr)))
            v.m_ptPosition.m_nY = n->m_ptPosition.m_nY;
        }
        // Runs after the sideways wrap and sees its new y, so a wave can wrap on both axes in one
        // frame.
        if (v.m_ptPosition.m_nY > area.GetBottom() || v.m_ptPosition.m_nY < area.GetTop()) {
          v.m_ptPosition.m_nY =
              v.m_ptPosition.m_nY > area.GetBottom() ? area.GetTop() : area.GetBottom();
          v.m_pCurrentNode = nullptr;
          if (CWaterWave* n = follow(FindNearestWave(v.m_ptPosition, path, nullptr)))
            v.m_ptPosition.m_nX = n->m_ptPosition.m_nX;
        }

        if (CWaterWave* n = v.m_pCurrentNode) {
          // 64 bits keep the squares below from overflowing.
          const int64_t ex = n->m_ptPosition.m_nX - v.m_ptPosition.m_nX,
                        ey = n->m_ptPosition.m_nY - v.m_ptPosition.m_nY;
          // The radius of arrival is the speed without its fraction: at 7.8 a node counts as
          // reached when nearer than 7.
          const int64_t r = static_cast<int64_t>(speed);
          if (ex * ex + ey * ey < r * r) {
            if (bForward) {
              // Going forward the path wraps, so m is null only if n is not on it; the backward
              // branch has to test for the path's start.
              CWaterWave* m = NodeAfter(path, n);
              v.m_pCurrentNode = m;
              const int k = m->m_Orientation.GetDirection4(false);
              // Directions 0 and 2 compare y, the others x. A wave at y 500 whose next node lies
              // at y 480 jumps there and takes its orientation at once.
              const bool bMove = (k == 0 || k == 2) ? m->m_ptPosition.m_nY < v.m_ptPosition.m_nY
                                                    : m->m_ptPosition.m_nX < v.m_ptPosition.m_nX;
              if (bMove) {
                v.m_ptPosition = m->m_ptPosition;
                v.m_Facing = m->m_Orientation;
                v.m_TargetFacing = m->m_Orientation;
              }
            } else {
              CWaterWave* m = NodeBefore(path, n);
              v.m_pCurrentNode = m;
              if (m) {
                const int k = m->m_Orientation.GetDirection4(false);
                // The comparison is reversed for backward travel, and the jump leaves the facing
                // alone.
                const bool bMove = (k == 0 || k == 2) ? m->m_ptPosition.m_nY > v.m_ptPosition.m_nY
                                                      : m->m_ptPosition.m_nX > v.m_ptPosition.m_nX;
                if (bMove) v.m_ptPosition = m->m_ptPosition;
              }
            }
          }
        }
      }
    }
    if (v.IsSpent()) v.SetActive(false);
  }
}

void CBattlefield::UpdateTreeSway() {
  if (!(g_dwGameFlags & 0x80000)) return;
  const CPoint2i wind = m_Weather.GetWindVector();
  auto sway = [](float& angle, int w) {
    if (w != 0) {
      // At 0.25 a step, going from 0 to the limit of 30 takes 120 steps.
      angle = std::clamp(angle + (w > 0 ? 0.25f : -0.25f), -30.0f, 30.0f);
    } else if (angle > 0.0f) {
      // Stops at zero, so a rest smaller than 0.25 cannot swing over to the other side.
      angle = std::max(0.0f, angle - 0.25f);
    } else if (angle < 0.0f) {
      angle = std::min(0.0f, angle + 0.25f);
    }
  };
  for (CTerrain* t : m_aTerrainByKind[4].m_lstObjects) {
    if (!(t->m_dwType & 0x40)) continue;
    // One draw decides for both axes, and about a quarter of the draws let the object move.
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) <= 75) continue;
    sway(t->m_fSwayX, wind.m_nX);
    sway(t->m_fSwayY, wind.m_nY);
  }
}
