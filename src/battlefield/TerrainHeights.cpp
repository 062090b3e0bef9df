// The walkable surface heights of terrain objects: walls, stairs, ladders, bridges, the keep,
// towers and water.
#include <cmath>
#include <cstdlib>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/math/MathLib.h"
#include "shell/GameFlags.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

bool HeightVariantIn(std::initializer_list<EGameVariant> list) {
  const EGameVariant v = GAME_GetVariant();
  for (EGameVariant x : list)
    if (x == v) return true;
  return false;
}

bool IsUlvoBraskPemra() {
  return HeightVariantIn({EGameVariant::Ulvo, EGameVariant::Brask, EGameVariant::Pemra});
}

}  // namespace

// Ground altitude from the battlefield. A terrain object attached to no battlefield gets 0, so the
// height methods also work without one.
static double GroundAt(const CTerrain& t, const CPoint2i& pt) {
  return t.m_pBattlefield ? t.m_pBattlefield->GetAltitudeAt(pt, true, false, nullptr, 1) : 0.0;
}

// Derives the level from the ground under the object's own position, not under a queried point, so
// one water object has a single level. GetHeightAt falls back on it when the battlefield has no
// level set.
double CTerrain::GetWaterLevel() const {
  if (!IsWater()) return 0.0;
  return GroundAt(*this, m_ptPosition) + m_nBaseHeight + 640.0;
}

// Absolute height at the point: the ground under the object's position plus a local height and the
// base height. The ground is taken at m_ptPosition, so a structure on a slope keeps one base
// level. For Irda every object, water included, gives just that ground.
double CTerrain::GetHeightAt(const CPoint2i& pt) const {
  const EGameVariant v = GAME_GetVariant();
  const double own = GroundAt(*this, m_ptPosition);
  if (v == EGameVariant::Irda) return own;
  if (IsWater()) {
    double level = m_pBattlefield ? m_pBattlefield->m_dWaterLevel : 0.0;
    // A stored level of exactly 0 counts as unset.
    if (level == 0.0) level = GetWaterLevel();
    // The surface lies 33 below the level, but never below the bed at the point: with a level of
    // 640 the result is 607, or the bed where it rises above 607.
    return std::max(GroundAt(*this, pt), level - 33.0);
  }
  // Types without a bit of this mask return the bare ground, with neither local nor base height.
  // Brask adds the bit 0x100.
  const uint32_t mask = v == EGameVariant::Brask ? 0x5E020102u : 0x5E020002u;
  if (m_dwType & mask) return own + GetLocalHeight(pt) + m_nBaseHeight;
  return own;
}

// Picks the shape by type; the first match wins, so the order matters. A castle structure of
// subtype 0 or a gate roof is a flat 148 whatever its other bits are, and a bridge that is also a
// gate skips the bridge curve.
double CTerrain::GetLocalHeight(const CPoint2i& pt) const {
  if ((IsCastleStructure() && m_dwSubType == 0) || IsGateRoof()) return 148.0;
  if (m_dwType & (TERRAIN_STAIRS | TERRAIN_LADDER)) return GetRampHeight(pt);
  if ((m_dwType & TERRAIN_BRIDGE) && !(m_dwType & TERRAIN_GATE)) return GetBridgeHeight(pt);
  if (m_dwType & TERRAIN_KEEP) return GetPlatformHeight(pt);
  if (m_dwType & TERRAIN_TOWER) {
    if (m_dwSubType & 0x380000) return 168.0;
    if (m_dwSubType & 0x400000) return 128.0;
    return 168.0;
  }
  // 0x7C000 is the union of the two corner masks, 0x54000 and 0x28000, that GetWallHeight tests
  // for a wall step.
  if ((m_dwType & TERRAIN_WALL_WALK) || ((m_dwType & TERRAIN_WALL_STEP) && (m_dwSubType & 0x7C000)))
    return GetWallHeight(pt);
  return 0.0;
}

// Measures the signed distance d along the facing axis and raises it linearly to 148; the offset
// to the side is not looked at. Stairs are centred on the position, with d from -180 to 180, while
// a ladder starts at its position and runs L forward.
double CTerrain::GetRampHeight(const CPoint2i& pt) const {
  const bool bLadder = (m_dwType & TERRAIN_LADDER) != 0;
  int L = 360;
  int r = 5;
  COrientation axis = m_Orientation;
  if (bLadder) {
    // The tilt sets the ladder's reach on the ground: at 30 degrees, 164 * 0.5 gives L = 82.
    L = std::abs(RoundToInt(std::sin(m_fRotX * kDegToRad) * 164.0));
    r = 0;
    axis.SetHeading(m_Orientation.GetHeading() + 180.0f);
  }
  const int k = axis.GetDirectionIndex(4, false);
  const int Px = m_ptPosition.m_nX, Py = m_ptPosition.m_nY, Qx = pt.m_nX, Qy = pt.m_nY;
  int d = 0;
  if (bLadder) {
    const int ds[4] = {Py - Qy, Qx - Px, Qy - Py, Px - Qx};
    d = ds[k & 3];
  } else {
    const int ds[4] = {Qx - Px, Qy - Py, Px - Qx, Py - Qy};
    d = ds[k & 3];
  }
  const int lo = bLadder ? 0 : -(L / 2);
  const int hi = bLadder ? L : L / 2;
  const int base = bLadder ? 0 : L / 2;
  // The last fifth of the stairs is a flat landing: 360 / 5 = 72, so the slope ends at 108 and the
  // rest up to 180 stays at 148.
  const int top = r != 0 ? hi - L / r : hi;
  if (d < lo) return IsUlvoBraskPemra() ? 0.0 : GroundAt(*this, pt);
  // The variants differ between the two ends: Brask gives 0 below the foot but the ground beyond
  // the top, so the two tests cannot share one list.
  if (d > hi)
    return HeightVariantIn({EGameVariant::Ulvo, EGameVariant::Pemra}) ? 0.0 : GroundAt(*this, pt);
  if (d > top) return 148.0;
  const int run = r != 0 ? L - L / r : L;
  // A ladder whose L rounds to 0 has no run; returning here avoids dividing by zero below.
  if (run == 0) return 148.0;
  // For stairs the run is 288, so d = 0 gives 148 / 288 * 180 = 92.5, and d = 108 gives the full
  // 148.
  return std::tan(std::atan(148.0 / run)) * (d + base);
}

// Splits the offset from the centre into e and a, which swap axes when the bridge is turned a
// quarter. Subtype bit 0x1 is tested first and uses only e; bit 0x2 uses only a.
double CTerrain::GetBridgeHeight(const CPoint2i& pt) const {
  const int k = m_Orientation.GetDirectionIndex(4, false);
  const bool along = k == 0 || k == 2;
  const int e = along ? std::abs(m_ptPosition.m_nY - pt.m_nY) : std::abs(m_ptPosition.m_nX - pt.m_nX);
  const int a = along ? std::abs(m_ptPosition.m_nX - pt.m_nX) : std::abs(m_ptPosition.m_nY - pt.m_nY);
  if (m_dwSubType & 0x1) {
    if (e >= 192) return 0.0;
    // An arch: e = 0 gives 50, e = 96 gives 50 * sin 45 = 35.4, and the height reaches 0 at 192.
    return 50.0 * std::sin(std::fabs(e * 0.46875 - 90.0) * kDegToRad);
  }
  // A sagging curve, lowest at the middle: 3 at a = 0, about 17.7 at a = 200.
  if (m_dwSubType & 0x2) return static_cast<double>(a) * a * 0.000366513 + 3.0;
  return 0.0;
}

// Tests nested boxes from the inside out: the top at 26, the terrace at 17, then a narrow lip and
// a 9-degree ramp on each of the four sides, 460 wide. Facings 1 and 3 swap the x and y extents.
double CTerrain::GetPlatformHeight(const CPoint2i& pt) const {
  const int k = m_Orientation.GetDirectionIndex(4, false);
  const bool swap = k == 1 || k == 3;
  const int Px = m_ptPosition.m_nX, Py = m_ptPosition.m_nY;
  const double slope = std::tan(9.0 * kDegToRad);
  // (half-extent x, half-extent y) rectangles in the k = 0 frame; swapped for k = 1 or 3.
  auto box = [&](int x0, int y0, int x1, int y1) {
    return swap ? CRect2i(Px + y0, Py + x0, Px + y1, Py + x1) : CRect2i(Px + x0, Py + y0, Px + x1, Py + y1);
  };
  // This box lies inside the next one, so it has to be tested first.
  if (box(-449, -293, 449, 293).ContainsInclusive(pt)) return 26.0;
  if (box(-581, -482, 581, 482).ContainsInclusive(pt)) return 17.0;
  if (!swap) {
    if (CRect2i(Px - 230, Py - 498, Px + 230, Py - 482).ContainsInclusive(pt) ||
        CRect2i(Px - 230, Py + 482, Px + 230, Py + 498).ContainsInclusive(pt) ||
        CRect2i(Px - 596, Py - 230, Px - 581, Py + 230).ContainsInclusive(pt) ||
        CRect2i(Px + 581, Py - 230, Px + 596, Py + 230).ContainsInclusive(pt))
      return 17.0;
    // Ramp height grows from the outer edge inward: 53 units in from Py - 604 it is 0.158 * 53 =
    // 8.4. The lips are tested earlier, so the shared edge at 498 gives 17.
    if (CRect2i(Px - 230, Py - 604, Px + 230, Py - 498).ContainsInclusive(pt))
      return slope * std::abs(pt.m_nY - (Py - 604));
    if (CRect2i(Px - 230, Py + 498, Px + 230, Py + 604).ContainsInclusive(pt))
      return slope * std::abs(pt.m_nY - (Py + 604));
    if (CRect2i(Px - 707, Py - 230, Px - 596, Py + 230).ContainsInclusive(pt))
      return slope * std::abs(pt.m_nX - (Px - 707));
    if (CRect2i(Px + 596, Py - 230, Px + 707, Py + 230).ContainsInclusive(pt))
      return slope * std::abs(pt.m_nX - (Px + 707));
    return 0.0;
  }
  if (CRect2i(Px - 230, Py - 596, Px + 230, Py - 581).ContainsInclusive(pt) ||
      CRect2i(Px - 230, Py + 581, Px + 230, Py + 596).ContainsInclusive(pt) ||
      CRect2i(Px - 498, Py - 230, Px - 482, Py + 230).ContainsInclusive(pt) ||
      CRect2i(Px + 482, Py - 230, Px + 498, Py + 230).ContainsInclusive(pt))
    return 17.0;
  if (CRect2i(Px - 230, Py - 707, Px + 230, Py - 596).ContainsInclusive(pt))
    return slope * std::abs(pt.m_nY - (Py - 707));
  if (CRect2i(Px - 230, Py + 596, Px + 230, Py + 707).ContainsInclusive(pt))
    return slope * std::abs(pt.m_nY - (Py + 707));
  if (CRect2i(Px - 604, Py - 230, Px - 498, Py + 230).ContainsInclusive(pt))
    return slope * std::abs(pt.m_nX - (Px - 604));
  if (CRect2i(Px + 498, Py - 230, Px + 604, Py + 230).ContainsInclusive(pt))
    return slope * std::abs(pt.m_nX - (Px + 604));
  return GroundAt(*this, pt);
}

// Cross-section of a wall: `outside` before the band, a ramp within it and 43 beyond it. d1 and d2
// are the offsets on the two axes, signed by facing; straight walks use d1 alone, corner steps use
// both.
double CTerrain::GetWallHeight(const CPoint2i& pt) const {
  const int k = m_Orientation.GetDirectionIndex(4, false);
  const int Px = m_ptPosition.m_nX, Py = m_ptPosition.m_nY, Qx = pt.m_nX, Qy = pt.m_nY;
  const int d1s[4] = {Py - Qy, Py - Qy, Qy - Py, Qy - Py};
  const int d2s[4] = {Px - Qx, Qx - Px, Qx - Px, Px - Qx};
  const int d1 = d1s[k & 3], d2 = d2s[k & 3];
  struct Band {
    int lo, hi, off;
    double slope;
  };
  // Each band climbs from 0 to 43 across its width: 25 * 1.72 = 43 and 40 * 1.075 = 43. If a limit
  // changes, offset and slope must follow, or the ramp no longer meets the flat top.
  const Band shortBand{-43, -18, 43, 1.72}, longBand{-83, -43, 83, 1.075};
  auto ramp = [](const Band& b, int d) {
    return std::max(0.0, std::tan(std::atan(b.slope)) * (d + b.off));
  };
  const double outside = IsUlvoBraskPemra() ? 0.0 : GroundAt(*this, pt);
  const uint32_t sub = m_dwSubType;
  const bool walk = (m_dwType & TERRAIN_WALL_WALK) != 0;
  const bool step = (m_dwType & TERRAIN_WALL_STEP) != 0;
  if (walk && (sub & 0x320)) {
    if (d1 < -43) return outside;
    if (d1 > -18) return 43.0;
    return ramp(shortBand, d1);
  }
  if (walk && (sub & 0x3CC0)) {
    if (d1 < -83) return outside;
    if (d1 > -43) return 43.0;
    return ramp(longBand, d1);
  }
  // Here either axis is enough to be on the wall, so the higher ramp counts. In the short band, d1
  // = -30 gives 22.4 and d2 = -25 gives 31, so the result is 31.
  if (step && (sub & 0x54000)) {
    const Band& b = (sub & 0x4000) ? shortBand : longBand;
    if (d1 < b.lo && d2 < b.lo) return outside;
    if (d1 < b.lo) return d2 > b.hi ? 43.0 : ramp(b, d2);
    if (d1 > b.hi) return 43.0;
    if (d2 > b.hi) return 43.0;
    if (d2 < b.lo) return ramp(b, d1);
    return std::max(ramp(b, d1), ramp(b, d2));
  }
  // Here both axes must be inside, so the lower ramp counts: the same -30 and -25 give 22.4.
  if (step && (sub & 0x28000)) {
    // The two axes change roles against the outer corner.
    const Band& b = (sub & 0x8000) ? shortBand : longBand;
    const int e2 = d1, e1 = d2;
    if (e2 < b.lo || e1 < b.lo) return outside;
    if (e2 > b.hi) return e1 <= b.hi ? ramp(b, e1) : 43.0;
    if (e1 > b.hi) return ramp(b, e2);
    return std::min(ramp(b, e2), ramp(b, e1));
  }
  return 0.0;
}
