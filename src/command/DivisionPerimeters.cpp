// A division's six sectors around it (0 front, 1 own area, 2 rear, 3 far front, 4 left, 5 right),
// each cut into three thirds across its facing: the rectangles the army sorts the battle's units
// into, and the rectangles and points the division's AI derives from them.
#include <cstdint>
#include <cstdlib>

#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/io/Log.h"

namespace {
// Builds the sector rectangles from one base, the trimmed bounding box of the battalions not
// destroyed, by shifting it in eight directions relative to the line to the order's target.
// SetPerimeters empties the unit lists and lays out the rectangles for the division's type;
// FileUnitInSectors then fills the lists from them, so it has to run afterwards. The far front
// point is read from both, and is current only once the units are filed.
bool DivisionRectIsZero(const CRect2i& rc) {
  return rc.GetLeft() == 0 && rc.GetTop() == 0 && rc.GetRight() == 0 && rc.GetBottom() == 0;
}

// Grows a side of the rectangle that is shorter than the minimum by half the shortfall on each
// end (integer halves).
void DivisionGrowToMinimum(CRect2i& rc, int nMinimum, int nGrowTo) {
  const int w = std::abs(rc.GetRight() - rc.GetLeft());
  if (w < nMinimum) {
    const int d = (nGrowTo - w) / 2;
    rc.InflateSides(d, d, 0, 0);
  }
  const int h = std::abs(rc.GetBottom() - rc.GetTop());
  if (h < nMinimum) {
    const int d = (nGrowTo - h) / 2;
    rc.InflateSides(0, 0, d, d);
  }
}

// dScale stretches the shift away from the base; bShiftOnly keeps just the shifted rectangle
// instead of joining it to the one a single side length out.
struct SDivisionSectorRow {
  int nDir;  // 8-direction index relative to the facing; -1: the own area
  double dScale;
  bool bShiftOnly;
};
}  // namespace

// With no battalion left the result is the empty rectangle at (-1000, -1000). The first battalion
// replaces that placeholder instead of being joined with it, or the box would stretch to that
// point.
CRect2i CDivision::GetConcentrationRect() const {
  CRect2i rc(-1000, -1000, -1000, -1000);
  bool bFirst = true;
  for (const CBattalion* b : m_BattList.m_lstBattalions) {
    if (b->m_bIsDestroyed) continue;
    const CRect2i r = b->GetBattalionConcentrationRect();
    if (bFirst) {
      rc = r;
      bFirst = false;
    } else {
      rc.UnionWith(r);
    }
  }
  const int w = rc.GetRight() - rc.GetLeft();
  // Trims evenly about the centre: a width of 800 loses 150 at each end, so far-flung battalions
  // cannot blow up the sectors.
  if (w > 500) {
    const int d = (w - 500) / 2;
    rc.InflateSides(-d, -d, 0, 0);
  }
  const int h = rc.GetBottom() - rc.GetTop();
  if (h > 500) {
    const int d = (h - 500) / 2;
    rc.InflateSides(0, 0, -d, -d);
  }
  return rc;
}

COrientation CDivision::GetFacingToTarget() const {
  const CPoint2i target = m_Order.GetTargetPoint();
  const int64_t dx = static_cast<int64_t>(target.m_nX) - m_ptPosition.m_nX;
  const int64_t dy = static_cast<int64_t>(target.m_nY) - m_ptPosition.m_nY;
  // Closer than 50 to the target the direction would swing with small moves, so the division's own
  // orientation is kept. The 64-bit differences keep the squares from overflowing.
  if (dx * dx + dy * dy < 50 * 50) return m_Orientation;
  return COrientation(m_ptPosition, target);
}

CRect2i CDivision::GetSectorRect(const COrientation& dir, double dScale, bool bShiftOnly,
                                 CRect2i base) const {
  const COrientation absolute = GetFacingToTarget() + dir;
  if (DivisionRectIsZero(base)) base = GetConcentrationRect();
  // Sector shifts are multiples of the base's sides, so a minimum size keeps the sectors apart
  // from a tightly packed division.
  const int d = m_BattList.GetCount(true) > 1 ? 600 : 250;
  DivisionGrowToMinimum(base, d, d);

  const int w = std::abs(base.GetRight() - base.GetLeft());
  const int h = std::abs(base.GetBottom() - base.GetTop());
  int dx = 0, dy = 0;
  switch (absolute.GetDirectionIndex(8, false)) {
    case 0: dy = -h; break;
    case 1: dx = static_cast<int>(0.7 * w); dy = static_cast<int>(-0.7 * h); break;
    case 2: dx = w; break;
    case 3: dx = static_cast<int>(0.7 * w); dy = static_cast<int>(0.7 * h); break;
    case 4: dy = h; break;
    case 5: dx = static_cast<int>(-0.7 * w); dy = static_cast<int>(0.7 * h); break;
    case 6: dx = -w; break;
    default: dx = static_cast<int>(-0.7 * w); dy = static_cast<int>(-0.7 * h); break;
  }
  const CRect2i r1 = base.Translated(CPoint2i(dx, dy));
  // For a base 600 wide from x = 0, direction 2 and scale 1.0, r1 spans 600 to 1200 and r2 660 to
  // 1260; their union is 600 to 1260.
  const CRect2i r2 = base.Translated(CPoint2i(static_cast<int>(dx * 1.1 * dScale),
                                              static_cast<int>(dy * 1.1 * dScale)));
  return bShiftOnly ? r2 : r2.GetUnion(r1);
}

CRect2i CDivision::GetOwnAreaRect(CRect2i base) const {
  if (DivisionRectIsZero(base)) base = GetConcentrationRect();
  // A side of 100 gains 50 at each end and becomes 200, while a side of 160 stays as it is.
  DivisionGrowToMinimum(base, 150, 200);
  return base;
}

CRect2i CDivision::GetOwnAreaUnion() const {
  // Sector s keeps its thirds at s * 3 to s * 3 + 2, so the own area, sector 1, is at 3 to 5.
  return m_aSectorRects[3].GetUnion(m_aSectorRects[4]).GetUnion(m_aSectorRects[5]);
}

CRect2i CDivision::GetFarFrontUnion() const {
  return m_aSectorRects[9].GetUnion(m_aSectorRects[10]).GetUnion(m_aSectorRects[11]);
}

void CDivision::SetPerimeters(CRect2i base) {
  for (CUnitList& list : m_aSectorUnits) list.Clear(false);
  if (base.GetTop() == base.GetBottom() && base.GetLeft() == base.GetRight())
    base = GetConcentrationRect();

  // Sectors in the order they are computed: far front, front, own area, rear, left, right.
  static const int kSectorOrder[6] = {3, 0, 1, 2, 4, 5};
  static const SDivisionSectorRow kLine[6] = {
      {0, 2.0, true}, {0, 1.0, false}, {-1, 0, false},
      {4, 1.0, false}, {6, 0.5, false}, {2, 0.5, false}};
  static const SDivisionSectorRow kMounted[6] = {
      {0, 2.0, true}, {0, 1.5, false}, {-1, 0, false},
      {4, 1.0, false}, {6, 0.5, false}, {2, 0.5, false}};
  // Scales below 1 pull the far front in to 0.77 side lengths, where it overlaps the front, while
  // left and right reach out to 2.2.
  static const SDivisionSectorRow kMountedHolding[6] = {
      {0, 0.7, true}, {0, 0.5, false}, {-1, 0, false},
      {4, 1.5, false}, {6, 2.0, false}, {2, 2.0, false}};
  static const SDivisionSectorRow kSiege[6] = {
      {0, 3.0, true}, {0, 1.5, false}, {-1, 0, false},
      {4, 1.0, false}, {6, 0.5, false}, {2, 0.5, false}};

  const SDivisionSectorRow* pTable = nullptr;
  switch (m_nDivType) {
    case -1:
    case 0:
    case 1:
      pTable = kLine;
      break;
    case 2:
    case 5:
    case 6:
      pTable = m_Order.GetType() == 2048 ? kMountedHolding : kMounted;
      break;
    case 3:
    case 4:
      pTable = kSiege;
      break;
    default:
      LogMessage(LOG_WARNING, "CDivision::SetPerimeters - Err wrong batt type div\n");
      // The unit lists are already empty here, but the rectangles keep their previous values.
      return;
  }

  for (int i = 0; i < 6; ++i) {
    const SDivisionSectorRow& row = pTable[i];
    const CRect2i rc = row.nDir < 0
                           ? GetOwnAreaRect(base)
                           : GetSectorRect(COrientation(8, row.nDir), row.dScale,
                                           row.bShiftOnly, base);
    // Table rows follow kSectorOrder, not the sector numbers: row 0 is sector 3 and fills
    // rectangles 9 to 11.
    const int s = kSectorOrder[i];
    CRect2i* pThirds = &m_aSectorRects[s * 3];
    if (m_pBattlefield) {
      m_pBattlefield->GetDirectionalRect(rc, m_Orientation, &pThirds[0], &pThirds[1], &pThirds[2]);
    } else {
      // Without a battlefield the whole sector stands in its middle third.
      pThirds[0] = pThirds[2] = CRect2i();
      pThirds[1] = rc;
    }
  }
}

CPoint2i CDivision::GetDensestFarFrontPoint() const {
  CPoint2i pt = GetFarFrontUnion().GetCentre();
  int nBest = 0;
  for (int t = 0; t < 3; ++t) {
    // These are the lists of units not filed as friendly. A tie keeps the earlier third, and with
    // no units the centre of the whole far front stands.
    const int n = m_aSectorUnits[9 + t].GetCount(false, false, -1);
    if (n > nBest) {
      nBest = n;
      pt = m_aSectorRects[9 + t].GetCentre();
    }
  }
  return pt;
}

// Sectors can overlap, so a unit is added to the list of each rectangle that contains the point;
// friendly units go to the second half of the lists.
void CDivision::FileUnitInSectors(CUnit* pUnit, const CPoint2i& pt, bool bFriendly) {
  for (int r = 0; r < DIVISION_SECTOR_RECTS; ++r)
    if (m_aSectorRects[r].Contains(pt))
      m_aSectorUnits[(bFriendly ? DIVISION_SECTOR_RECTS : 0) + r].Add(pUnit);
}
