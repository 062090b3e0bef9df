// The army's picture of the battlefield: the sector grid and its zones, the strength tables and
// the questions asked of them, the army position and engagement level, and the intelligence
// refresh of the divisions.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "army/Army.h"
#include "army/SectorFiling.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "units/FiringTable.h"
#include "units/Unit.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"

namespace {
// A cell's sides: first and last coordinate on each axis.
CRect2i SectorCell(int x0, int x1, int y0, int y1) { return CRect2i(x0, y0, x1, y1); }

// Both ends belong to the span: a row 400 wide that starts at 0 runs from 0 to 399.
struct SSpan {
  int first;
  int last;
};

// Row spans across the facing for an extent, by the battlefield height (the test always reads
// the height): 6 equal rows below 3000, else a 750-wide centre pair and four equal outer rows.
// bFromEnd counts from the far end (e_0 = extent - 1, one unit left between rows).
void RowSpans(int nAcross, int nHeight, bool bFromEnd, SSpan out[ARMY_SECTOR_ROWS]) {
  int w[ARMY_SECTOR_ROWS];
  if (nHeight < 3000) {
    for (int& v : w) v = nAcross / 6;
  } else {
    // The outer rows share what the 1500 of the centre pair leaves: 6000 across gives 1125, 1125,
    // 750, 750, 1125, 1125. The extent must exceed 1500 for them to have any width.
    const int d = ((nAcross - 1500) / 2) / 2;
    const int widths[ARMY_SECTOR_ROWS] = {d, d, 750, 750, d, d};
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) w[r] = widths[r];
  }
  if (nHeight < 3000) {
    const int R = w[0];
    for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
      // With 2400 across, R is 400: counted from the far end row 0 is 2000 to 2399 and row 5 is 0
      // to 399, the reverse of the other order.
      out[r].first = bFromEnd ? nAcross - (r + 1) * R : r * R;
      out[r].last = bFromEnd ? nAcross - r * R - 1 : (r + 1) * R - 1;
    }
    return;
  }
  int s = bFromEnd ? nAcross - 1 : 0;
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    if (bFromEnd) {
      out[r].first = s - w[r];
      out[r].last = s - 1;
      s = s - w[r] - 1;
    } else {
      out[r].first = s;
      out[r].last = s + w[r] - 1;
      s += w[r];
    }
  }
}

}  // namespace

// Lays out the grid in the army's own terms: columns advance along the facing, so column 0 lies at
// the army's back and column 11 farthest ahead, and rows run across it. The front searches and the
// column weights rely on this order. The zones are unions of these cells and so are built last.
void CArmy::InitSectors() {
  LogMessage(LOG_TRACE, "Entering CArmy::InitSectors()\n");
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const int W = std::abs(bounds.m_nRight - bounds.m_nLeft);
  const int H = std::abs(bounds.m_nTop - bounds.m_nBottom);
  const int dir = m_Facing.GetDirectionIndex(8, false);
  // Only these four directions lay out cells; for another index the rectangles keep their
  // contents, and the zones are formed from those.
  if (dir == 0 || dir == 2 || dir == 4 || dir == 6) {
    const bool bAlongY = dir == 0 || dir == 4;
    const int along = bAlongY ? H : W;
    const int across = bAlongY ? W : H;
    const int L = along / 12;
    SSpan rows[ARMY_SECTOR_ROWS];
    RowSpans(across, H, dir == 4 || dir == 6, rows);
    // The integer divisions can leave a few units over at the far edge; the last row takes them.
    if (dir == 2) rows[5].last = H - 1;
    // Counted from the far end, row 5 can miss the edge either way: a height of 6000 puts its
    // first coordinate at -6, because of the units left between rows, while an uneven division
    // below 3000 stops it short of 0.
    if (dir == 6) rows[5].first = 0;
    for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
      SSpan col{};
      switch (dir) {
        case 0:
          // Here the facing runs towards smaller y, so column 0 takes the largest y: with H = 2400
          // and L = 200 it is 2200 to 2399, and column 11 is 0 to 199.
          col = {H - (c + 1) * L, H - c * L - 1};
          break;
        case 2:
          col = {c * L, c == 11 ? W - 1 : (c + 1) * L - 1};
          break;
        case 4:
          col = {c * L, (c + 1) * L - 1};
          break;
        default:
          col = {c == 11 ? 0 : W - (c + 1) * L, W - c * L - 1};
          break;
      }
      for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
        // Cells are stored row after row, so row 2, column 3 is entry 27. Every reader of the
        // array must use the same formula.
        m_aSectorRects[r * ARMY_SECTOR_COLUMNS + c] =
            bAlongY ? SectorCell(rows[r].first, rows[r].last, col.first, col.last)
                    : SectorCell(col.first, col.last, rows[r].first, rows[r].last);
      }
    }
  }
  auto cell = [&](int r, int c) { return m_aSectorRects[r * ARMY_SECTOR_COLUMNS + c]; };
  // Each entry names two opposite corner cells as row, column, row, column. Zones 0 to 4 are bands
  // of columns over all rows, zones 5 to 7 are pairs of rows over the whole length (4 and 5, 2 and
  // 3, 0 and 1), and zone 8 is the whole grid.
  static const int kCorners[9][4] = {{0, 0, 5, 1},  {0, 0, 5, 5},  {0, 4, 5, 7},
                                     {0, 8, 5, 11}, {0, 10, 5, 11}, {5, 0, 4, 11},
                                     {3, 0, 2, 11}, {1, 0, 0, 11},  {0, 0, 5, 11}};
  for (int z = 0; z < 9; ++z) {
    const int* k = kCorners[z];
    m_aZoneRects[z] = cell(k[0], k[1]).GetUnion(cell(k[2], k[3]));
  }
  m_aZoneRects[9] = m_aZoneRects[1];
  m_aZoneRects[10] = CRect2i();
}

// Refreshes the strength tables that the share, ratio and front methods read; they do no counting
// of their own, so their answers are as old as the last call. It needs the rectangles from
// InitSectors.
void CArmy::SurveySectors() {
  // The totals and row balances are summed in 64 bits and kept clamped: sectors of units however
  // strong do not wrap them.
  int64_t friendlyTotal = 0;
  int64_t hostileTotal = 0;
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
      int f = 0, f2 = 0, h = 0, h2 = 0;
      // Without a battlefield each cell counts as empty and evenly shared.
      float share = 0.5f;
      if (m_pBattlefield)
        share = m_pBattlefield->GetStrengthRatioInRect(
            m_nArmyID, m_aSectorRects[r * ARMY_SECTOR_COLUMNS + c], &f, &f2, &h, &h2);
      m_anSectorFriendly[r][c] = f;
      m_anSectorHostile[r][c] = h;
      m_afSectorFriendlyShare[r][c] = share;
      friendlyTotal += f;
      hostileTotal += h;
    }
  }
  m_nFriendlyTotal = static_cast<int32_t>(std::clamp<int64_t>(friendlyTotal, INT32_MIN, INT32_MAX));
  m_nHostileTotal = static_cast<int32_t>(std::clamp<int64_t>(hostileTotal, INT32_MIN, INT32_MAX));
  int64_t best = -10000, worst = 10000;
  m_nStrongestRow = 0;
  m_nWeakestRow = 0;
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    int64_t sum = 0;
    for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c)
      sum += int64_t{m_anSectorFriendly[r][c]} - m_anSectorHostile[r][c];
    // The strict comparisons leave a tie with the lower row: balances of 300, 500, 500, 400, 400
    // and 400 make row 1 the strongest and row 0 the weakest.
    if (sum > best) {
      best = sum;
      m_nStrongestRow = r;
    }
    if (sum < worst) {
      worst = sum;
      m_nWeakestRow = r;
    }
  }
}

// Both ends are inclusive and ranges may overshoot the grid: rows -1 to 9 with columns 8 to 20
// cover rows 0 to 5 and columns 8 to 11. A reversed range visits no cell and returns the rectangle
// as constructed.
CRect2i CArmy::GetSectorRect(int nRowFrom, int nRowTo, int nColFrom, int nColTo) const {
  if (nRowFrom <= 0) nRowFrom = 0;
  if (nRowTo >= 5) nRowTo = 5;
  if (nColFrom <= 0) nColFrom = 0;
  if (nColTo >= 11) nColTo = 11;
  CRect2i rc;
  for (int r = nRowFrom; r <= nRowTo; ++r)
    for (int c = nColFrom; c <= nColTo; ++c)
      rc = rc.GetUnion(m_aSectorRects[r * ARMY_SECTOR_COLUMNS + c]);
  return rc;
}

float CArmy::GetFriendlyShareInSectors(int nRowFrom, int nRowTo, int nColFrom,
                                       int nColTo) const {
  if (nRowFrom <= 0) nRowFrom = 0;
  if (nRowTo >= 5) nRowTo = 5;
  if (nColFrom <= 0) nColFrom = 0;
  if (nColTo >= 11) nColTo = 11;
  if (nRowFrom > nRowTo) return 0.5f;
  int64_t F = 0, G = 0;
  for (int r = nRowFrom; r <= nRowTo; ++r) {
    for (int c = nColFrom; c <= nColTo; ++c) {
      F += m_anSectorFriendly[r][c];
      G += m_anSectorHostile[r][c];
    }
  }
  // 300 friendly against 100 hostile give 0.75. The one-sided cases are answered apart, and an
  // empty area counts as even, which also avoids dividing by zero.
  if (F != 0 && G != 0) return static_cast<float>(F) / static_cast<float>(F + G);
  if (F != 0) return 1.0f;
  if (G != 0) return 0.0f;
  return 0.5f;
}

// Friendly strength weighs more the farther forward it stands, from 1.0 in column 0 to 2.1 in
// column 11, while hostile strength counts plainly. 200 friendly units in column 5 become 300, and
// against 99 hostile ones the result is 300 / 100 = 3. The one added to the divisor keeps a strip
// without enemies defined. Unlike GetFriendlyShareInSectors this does not clamp the ranges, so
// callers must stay inside the grid.
float CArmy::WeightedStripRatio(int nRowFrom, int nRowTo, int nColFrom, int nColTo,
                                int nAddend) const {
  // The column weight uses the single-precision 0.1; the product is formed in double precision.
  const double kStep = static_cast<double>(0.1f);
  int64_t F = 0, G = 0;
  for (int r = nRowFrom; r <= nRowTo; ++r) {
    for (int c = nColFrom; c <= nColTo; ++c) {
      F += static_cast<int64_t>((1.0 + kStep * c) * m_anSectorFriendly[r][c]);
      G += m_anSectorHostile[r][c];
    }
  }
  F += nAddend;
  return static_cast<float>(static_cast<double>(F) / static_cast<double>(G + 1));
}

// A threshold of zero or less asks a different question: whether the stance has one of this wing's
// bits, whatever the strengths. The centre and right wing tests work the same way with their own
// rows and bits.
bool CArmy::IsLeftWingRatioAbove(float fThreshold) const {
  if (fThreshold <= 0.0f) return (m_dwStance & (0x40 | 0x80)) != 0;
  return WeightedStripRatio(0, 1, 2, 9, 0) > fThreshold;
}

bool CArmy::IsCentreRatioAbove(float fThreshold) const {
  if (fThreshold <= 0.0f) return (m_dwStance & (0x08 | 0x10)) != 0;
  return WeightedStripRatio(2, 3, 2, 9, 0) > fThreshold;
}

bool CArmy::IsRightWingRatioAbove(float fThreshold) const {
  if (fThreshold <= 0.0f) return (m_dwStance & (0x01 | 0x02)) != 0;
  return WeightedStripRatio(4, 5, 2, 9, 0) > fThreshold;
}

// There is no stance case here. The addend joins the friendly sum after weighting, so it counts at
// face value, and a negative one makes the test harder to pass.
bool CArmy::IsForwardBandRatioAbove(float fThreshold, int nAddend) const {
  return WeightedStripRatio(0, 5, 9, 11, nAddend) > fThreshold;
}

// Searches from the far column back, so the first cell with more than 200 friendly units is the
// most advanced one. A row without such a cell answers with column 1, near the army's own edge.
CPoint2i CArmy::GetOwnFrontCellCentre(int nRow) const {
  if (nRow < 0 || nRow >= ARMY_SECTOR_ROWS) return CPoint2i(0, 0);
  for (int c = ARMY_SECTOR_COLUMNS - 1; c >= 0; --c)
    if (m_anSectorFriendly[nRow][c] > 200)
      return m_aSectorRects[nRow * ARMY_SECTOR_COLUMNS + c].GetCentre();
  return m_aSectorRects[nRow * ARMY_SECTOR_COLUMNS + 1].GetCentre();
}

// The mirror of the own front: the search starts at the army's back, so it finds the enemy cell
// nearest to the army, and falls back to column 10.
CPoint2i CArmy::GetEnemyFrontCellCentre(int nRow) const {
  if (nRow < 0 || nRow >= ARMY_SECTOR_ROWS) return CPoint2i(0, 0);
  for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c)
    if (m_anSectorHostile[nRow][c] > 200)
      return m_aSectorRects[nRow * ARMY_SECTOR_COLUMNS + c].GetCentre();
  return m_aSectorRects[nRow * ARMY_SECTOR_COLUMNS + 10].GetCentre();
}

int CArmy::GetOwnFrontLine(int nRowFrom, int nRowTo) const {
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const int W = bounds.m_nRight - bounds.m_nLeft;
  const int H = bounds.m_nBottom - bounds.m_nTop;
  const int dir = m_Facing.GetDirectionIndex(4, false);
  const bool bX = dir == 1 || dir == 3;
  const int extent = bX ? W : H;
  // In directions 1 and 2 advancing raises the coordinate, so the front is the largest value and
  // starts from 0; in the others it is the smallest and starts from the extent. Rows at 1800, 2400
  // and 2100 give 2400 in direction 1. If no row qualifies, the starting value is returned.
  int result = (dir == 1 || dir == 2) ? 0 : extent;
  for (int r = std::max(nRowFrom, 0); r <= std::min(nRowTo, ARMY_SECTOR_ROWS - 1); ++r) {
    const CPoint2i pt = GetOwnFrontCellCentre(r);
    const int v = bX ? pt.m_nX : pt.m_nY;
    // Drops points on or beyond the field's edge, which would otherwise pass for an extreme front.
    if (v <= 0 || v >= extent) continue;
    if (dir == 1 || dir == 2)
      result = std::max(result, v);
    else
      result = std::min(result, v);
  }
  return result;
}

int CArmy::GetEnemyFrontLine(int nRowFrom, int nRowTo) const {
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const int W = bounds.m_nRight - bounds.m_nLeft;
  const int H = bounds.m_nBottom - bounds.m_nTop;
  const int r0 = std::max(nRowFrom, 0);
  const int r1 = std::min(nRowTo, ARMY_SECTOR_ROWS - 1);
  // Unlike GetOwnFrontLine, the two x facings are matched on the sixteen-point compass, and their
  // values are not checked against the field's edges.
  if (m_Facing.IsSameDirection16(COrientation(16, 4))) {
    int result = W;
    for (int r = r0; r <= r1; ++r) result = std::min(result, GetEnemyFrontCellCentre(r).m_nX);
    return result;
  }
  if (m_Facing.IsSameDirection16(COrientation(16, 12))) {
    int result = 0;
    for (int r = r0; r <= r1; ++r) result = std::max(result, GetEnemyFrontCellCentre(r).m_nX);
    return result;
  }
  const int dir = m_Facing.GetDirectionIndex(4, false);
  // A facing whose four-way index is 1 or 3 but which matched neither test above has no answer,
  // and callers get -1.
  if (dir != 0 && dir != 2) return -1;
  int result = dir == 2 ? H : 0;
  for (int r = r0; r <= r1; ++r) {
    const int v = GetEnemyFrontCellCentre(r).m_nY;
    if (v <= 0 || v >= H) continue;
    result = dir == 2 ? std::min(result, v) : std::max(result, v);
  }
  return result;
}

namespace {
// The distance from the flag point to a front line across the facing's four-way direction.
int FrontDistanceFromFlag(const COrientation& facing, int nFront, const CPoint2i& flag) {
  // Only the axis along the facing counts; how far the flag lies to the side does not matter.
  switch (facing.GetDirectionIndex(4, false)) {
    case 1:
    case 3:
      return std::abs(nFront - flag.m_nX);
    case 0:
    case 2:
      return std::abs(nFront - flag.m_nY);
    default:
      return -1;
  }
}
}  // namespace

int CArmy::GetOwnFrontDistanceFromFlag() const {
  const CPoint2i noPoint(ARMY_NO_POINT, ARMY_NO_POINT);
  return FrontDistanceFromFlag(m_Facing, GetOwnFrontLine(0, 5), GetOwnFlagPos(noPoint));
}

int CArmy::GetEnemyFrontDistanceFromFlag() const {
  const CPoint2i noPoint(ARMY_NO_POINT, ARMY_NO_POINT);
  return FrontDistanceFromFlag(m_Facing, GetEnemyFrontLine(0, 5),
                               GetOwnFlagPos(GetNearestFlagPos(noPoint, true)));
}

CRect2i CArmy::GetOccupiedRect() const {
  CRect2iList rects;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) rects.AddTail(d->GetConcentrationRect());
  return rects.GetBoundingRect();
}

// Positive while the enemy front is still ahead and negative once the fronts have passed each
// other. In direction 1, own 2400 and enemy 3000 give 600; in direction 3, where coordinates fall
// while advancing, own 2400 and enemy 1800 give 600 too.
int CArmy::GetFrontGap() const {
  const int dir = m_Facing.GetDirectionIndex(4, false);
  if (dir == 1 || dir == 2) return GetEnemyFrontLine(0, 5) - GetOwnFrontLine(0, 5);
  if (dir == 3 || dir == 0) return GetOwnFrontLine(0, 5) - GetEnemyFrontLine(0, 5);
  return 0;
}

bool CArmy::HaveFrontsBeenInReach() {
  // The farthest a missile unit shoots: the firing table holds no launch angle from here on.
  constexpr int kMissileReach = FIRING_DISTANCE_MIN + FIRING_DISTANCE_COUNT;
  // Once true it stays true, even if the armies draw apart, and the fronts are no longer computed.
  // Fronts that overlap have a negative gap and count as in reach.
  if (!m_bFrontsInReach) m_bFrontsInReach = GetFrontGap() <= kMissileReach;
  return m_bFrontsInReach;
}

CPoint2i CArmy::CalculatePosition() {
  // Up to three passes choose the divisions that stand for the army; the first that selects
  // any decides. Pass 1 wants divisions in their formation slot that are neither charging nor
  // holding, pass 2 divisions not charging, pass 3 any. The divisions keep no in-formation flag
  // and no army order flags yet, so pass 1 selects none and pass 2 reads the flags as clear.
  const int dir4 = m_Facing.GetDirectionIndex(4, false);
  CPoint2i pt = m_ptStart;
  bool found = false;
  for (int pass = 1; pass <= 3 && !found; ++pass) {
    int n = 0;
    int64_t sumTx = 0, sumTy = 0, sumDx = 0, sumDy = 0;
    CPoint2i single;
    for (const CDivision* d : m_listDivisions.m_lstDivisions) {
      // Division 0 is left out of the averages; it is consulted only when no other division
      // qualifies.
      if (d->m_bWithdrawn || d->m_nDivID < 1 || d->m_nDivID > 11) continue;
      if (pass == 1) continue;
      const CPoint2i P = d->GetPosition();
      const CPoint2i T = d->m_Order.GetTargetPoint();
      sumTx += T.m_nX;
      sumTy += T.m_nY;
      sumDx += T.m_nX - P.m_nX;
      sumDy += T.m_nY - P.m_nY;
      single = P;
      ++n;
    }
    if (n == 0) continue;
    found = true;
    // A lone division's own position stands for the army, and the stored advance offset is left as
    // it was.
    if (n == 1) {
      pt = single;
      break;
    }
    const CPoint2i offset(static_cast<int32_t>(sumTx / n) - m_ptStart.m_nX,
                          static_cast<int32_t>(sumTy / n) - m_ptStart.m_nY);
    if (pass == 1) {
      m_ptAdvanceOffset = offset;
    } else if (dir4 == 1 || dir4 == 3) {
      // Only the offset along the facing follows the current targets; the sideways part keeps its
      // stored value, so new targets to the side do not change it.
      m_ptAdvanceOffset.m_nX = offset.m_nX;
    } else {
      m_ptAdvanceOffset.m_nY = offset.m_nY;
    }
    // The army stands where its average target is, less the average way still to go. From start
    // 1000 with targets averaging 3000 and positions averaging 2600, the offset is 2000 and the
    // way to go 400, which gives 2600.
    pt = CPoint2i(m_ptStart.m_nX + m_ptAdvanceOffset.m_nX - static_cast<int32_t>(sumDx / n),
                  m_ptStart.m_nY + m_ptAdvanceOffset.m_nY - static_cast<int32_t>(sumDy / n));
  }
  if (!found) {
    const CDivision* lord = m_listDivisions.FindByNumber(0, true, false);
    if (lord) pt = lord->GetPosition();
  }
  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  m_ptPosition = ClampPointToRect(bounds, pt, 750);
  return m_ptPosition;
}

// The level is the mean strength band weighted by units: 300 units in band 1 and 100 in band 3
// give 600 / 400 = 1.5.
void CArmy::CalculateEngagementLevel() {
  int64_t sumW = 0, sumWG = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) {
    if (d->m_nArrivalFrame != -1 || d->m_bWithdrawn || !d->m_bInTheField) continue;
    const int w = d->GetUnitCount(true, true, -1);
    sumW += w;
    sumWG += static_cast<int64_t>(w) * d->m_nStrengthBand;
  }
  // Divisions that qualify but hold no unit weigh nothing: the level is then 0.
  m_dEngagementLevel = sumW > 0 ? static_cast<double>(sumWG) / static_cast<double>(sumW) : 0.0;
  // The mark is only ever set here, so a level that falls back later does not clear it.
  if (m_dEngagementLevel > 0.05) m_bEngaged = true;
}

// A negative number refreshes every division, any other just the one that bears it. The steps must
// keep their order, because filing appends to the lists and tests units against the rectangles
// laid out just before.
void CArmy::UpdateIntelligence(int nDivision) {
  CDivList prepared;
  if (nDivision < 0) {
    prepared.AppendList(m_listDivisions);
  } else {
    CDivision* d = m_listDivisions.FindByNumber(nDivision, true, false);
    if (!d) {
      LogMessage(LOG_WARNING, "[CArmy::UpdateIntelligence] got invalid nDivID:%d\n", nDivision);
      return;
    }
    prepared.AddTail(d);
  }
  // Each battalion that still fights empties its sector lists and lays its sector rectangles
  // out anew; then every unit of the battle is filed by the relation of its army.
  for (CDivision* d : prepared.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    d->SetPerimeters(CRect2i());
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      if (b->m_bIsDestroyed) continue;
      b->UpdateIntelligence(CRect2i());
    }
  }
  if (!m_pBattlefield) return;
  // The filing belongs to the battlefield and is shared by its armies, so an army that adds the
  // same units as the one before can reuse the index.
  CSectorFiling& filing = m_pBattlefield->m_Armies.m_UnitFiling;
  filing.Clear();
  filing.AddPresentUnits(m_pBattlefield->m_Units.m_lstUnits);
  filing.Index();
  // Each list receives its units in the battle's order, whichever set of lists is filled first.
  for (CDivision* d : prepared.m_lstDivisions) {
    if (d->m_bWithdrawn) continue;
    // The list array must hold twice as many lists as there are rectangles: the first half takes
    // hostile units, the second friendly ones, as seen by this army. The skips here match those of
    // the first loop, so only freshly laid out sets are filled.
    filing.File(d->m_aSectorRects, DIVISION_SECTOR_RECTS, d->m_aSectorUnits, m_nArmyID);
    for (CBattalion* b : d->m_BattList.m_lstBattalions) {
      if (b->m_bIsDestroyed) continue;
      filing.File(b->m_aSectorRects, BATTALION_SECTOR_RECTS, b->m_aSectorUnits, m_nArmyID);
    }
  }
}
