/*
 * Finds which diamond cell holds a map point by estimating a block and then testing its diamonds.
 * FindCell inverts the block placement of GetSlotCentre, tries the neighbouring blocks too and
 * lets IsPointInCell decide; the centre, row, column, block and slot queries are read off its hit.
 * Init has to set the angle and width first, or no cell is found. At 90 degrees the row and column
 * numbers come from a staggered grid of rectangles instead, without FindCell.
 */
#include "foundation/geometry/Hexagon2i.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

double DegreesToRadians(double d) { return d * kPi / 180.0; }

// Place of slot k in its block, in cell widths and heights, and its row and column offsets.
struct SlotPlace {
  double a;
  double b;
  int row;
  int column;
};
constexpr SlotPlace kSlots[8] = {
    {0.75, 0.5, 1, 1}, {1.5, 0.75, 1, 2}, {2.25, 1.0, 1, 3}, {1.0, 1.25, 2, 1},
    {1.75, 1.5, 2, 2}, {0.5, 1.75, 3, 1}, {1.25, 2.0, 3, 2}, {2.0, 2.25, 3, 3},
};

int Trunc(double d) { return static_cast<int>(std::trunc(d)); }

// A double that fits an int after truncation (the lattice arithmetic of far-away points would
// otherwise overflow).
bool FitsInt(double d) {
  // The margin of 2 leaves room for the block index plus or minus 1 in FindCell.
  return std::isfinite(d) && d > static_cast<double>(std::numeric_limits<int>::min()) + 2.0 &&
         d < static_cast<double>(std::numeric_limits<int>::max()) - 2.0;
}

}  // namespace

void CHexagon2i::Init(double dAngle, double dWidth) {
  if (dAngle == 0.0 && dWidth == 0.0) return;
  m_dAngle = dAngle;
  m_dWidth = dWidth;
  // Half the width times the tangent of half the angle is half the height: 60 degrees and width
  // 100 give about 57.7.
  m_dHeight = 2.0 * (dWidth * 0.5) * std::tan(DegreesToRadians(dAngle * 0.5));
}

bool CHexagon2i::IsLattice() const { return m_dAngle == 60.0 && m_dWidth > 0.0 && m_dHeight > 0.0; }

bool CHexagon2i::IsPointInCell(const CPoint2i& ptCentre, const CPoint2i& pt) const {
  if (m_dAngle != 60.0) return false;
  const double cx = ptCentre.m_nX;
  const double cy = ptCentre.m_nY;
  const double px = pt.m_nX;
  const double py = pt.m_nY;
  const double halfW = m_dWidth / 2.0;
  const double halfH = m_dHeight / 2.0;
  if (!(cy - halfH <= py && py < cy + halfH)) return false;
  if (py == cy) return cx - halfW <= px && px <= cx + halfW;
  if (px == cx) return true;
  const double d = px < cx ? px - (cx - halfW) : (cx + halfW) - px;
  if (d < 0.0) return false;
  const double s = std::tan(DegreesToRadians(std::trunc(m_dAngle * 0.5)));
  // Half the diamond's height at distance d from the nearer side corner. With width 100 and d =
  // 20, 0.577 * 20 truncates to 11, and the extra 1 below accepts points up to 12 units above or
  // below the centre line.
  const double k = std::trunc(s * std::trunc(d));
  if (py < cy) return py >= cy - k - 1.0;
  return py <= cy + k + 1.0;
}

CPoint2i CHexagon2i::GetSlotCentre(int i, int j, int k) const {
  const double w = m_dWidth;
  const double h = m_dHeight;
  const double e = std::trunc(w / 2.0);
  const double g = std::trunc(0.75 * h);
  const double rw = std::trunc(2.75 * w);
  const double rh = std::trunc(2.75 * h);
  // Blocks repeat every rw - 0.75 * w units. With width 100 that is 275 - 75 = 200, so block 0
  // starts at x = 50, block 1 at 250, and slot 0 of block 0 is centred at x = 125.
  const int bx = Trunc(rw * i + e - 0.75 * w * i);
  const int by = Trunc(rh * j + g - 0.75 * h * j);
  const SlotPlace& s = kSlots[k & 7];
  return {bx + Trunc(s.a * w), by + Trunc(s.b * h)};
}

bool CHexagon2i::FindCell(const CPoint2i& pt, CellHit& hit) const {
  if (!IsLattice()) return false;
  const double w = m_dWidth;
  const double h = m_dHeight;
  const double e = std::trunc(w / 2.0);
  const double g = std::trunc(0.75 * h);
  const double rw = std::trunc(2.75 * w);
  const double rh = std::trunc(2.75 * h);
  const double stepX = rw - 0.75 * w;
  const double stepY = rh - 0.75 * h;
  // Very small cells truncate rw or rh to 0, which makes the step negative and the division below
  // meaningless.
  if (stepX <= 0.0 || stepY <= 0.0) return false;
  const double qi = (pt.m_nX - e) / stepX;
  const double qj = (pt.m_nY - g) / stepY;
  if (!FitsInt(qi) || !FitsInt(qj)) return false;
  const int i0 = Trunc(qi);
  const int j0 = Trunc(qj);
  // The quotient is only an estimate, because slots reach beyond their block's step: slot 2 lies
  // 2.25 widths in, while a step is about 2. Blocks with a negative index are skipped.
  for (int i = i0 - 1; i <= i0 + 1; ++i) {
    if (i < 0) continue;
    for (int j = j0 - 1; j <= j0 + 1; ++j) {
      if (j < 0) continue;
      for (int k = 0; k < 8; ++k) {
        if (IsPointInCell(GetSlotCentre(i, j, k), pt)) {
          hit.i = i;
          hit.j = j;
          hit.k = k;
          return true;
        }
      }
    }
  }
  return false;
}

CPoint2i CHexagon2i::FindCellCentre(const CPoint2i& pt) const {
  CellHit hit;
  if (!FindCell(pt, hit)) return CPoint2i(POINT2I_UNSET, POINT2I_UNSET);
  return GetSlotCentre(hit.i, hit.j, hit.k);
}

int CHexagon2i::GetRowNumber(const CPoint2i& pt) const {
  if (m_dAngle == 90.0) {
    if (m_dWidth <= 0.0 || m_dHeight <= 0.0) return -1;
    const double c = std::trunc(pt.m_nX / m_dWidth);
    // Even columns sit half a cell lower. With cells of 10, y = 12 is row 1 in column 0 (7 / 10 +
    // 1) but row 2 in column 1 (12 / 10 + 1).
    const double y = std::fmod(c, 2.0) == 0.0 ? pt.m_nY - m_dHeight / 2.0 : pt.m_nY;
    const double r = std::trunc(y / m_dHeight + 1.0);
    return FitsInt(r) ? static_cast<int>(r) : -1;
  }
  CellHit hit;
  if (!FindCell(pt, hit)) return -1;
  // Each block adds three rows and slot rows start at 1, so block row 1 with slot 3 gives 3 + 2 =
  // 5.
  return 3 * hit.j + kSlots[hit.k].row;
}

int CHexagon2i::GetColumnNumber(const CPoint2i& pt) const {
  if (m_dAngle == 90.0) {
    if (m_dWidth <= 0.0 || m_dHeight <= 0.0) return -1;
    const double r = std::trunc(pt.m_nY / m_dHeight);
    // The same stagger across: even rows are shifted right by half a width.
    const double x = std::fmod(r, 2.0) == 0.0 ? pt.m_nX - m_dWidth / 2.0 : pt.m_nX;
    const double c = std::trunc(x / m_dWidth + 1.0);
    return FitsInt(c) ? static_cast<int>(c) : -1;
  }
  CellHit hit;
  if (!FindCell(pt, hit)) return -1;
  return 3 * hit.i + kSlots[hit.k].column;
}

int CHexagon2i::GetBlockRow(const CPoint2i& pt) const {
  CellHit hit;
  return FindCell(pt, hit) ? hit.j : -1;
}

int CHexagon2i::GetBlockColumn(const CPoint2i& pt) const {
  CellHit hit;
  return FindCell(pt, hit) ? hit.i : -1;
}

int CHexagon2i::GetBlockSlot(const CPoint2i& pt) const {
  CellHit hit;
  return FindCell(pt, hit) ? hit.k : -1;
}

CPoint2i CHexagon2i::GetTopCorner(const CPoint2i& c) const {
  // Truncation can make the corners uneven: centre y = 71 and height 57.7 give 42 here and 99 at
  // the bottom.
  return {c.m_nX, Trunc(c.m_nY - m_dHeight / 2.0)};
}

CPoint2i CHexagon2i::GetBottomCorner(const CPoint2i& c) const {
  return {c.m_nX, Trunc(c.m_nY + m_dHeight / 2.0)};
}

CPoint2i CHexagon2i::GetLeftCorner(const CPoint2i& c) const {
  return {Trunc(c.m_nX - m_dWidth / 2.0), c.m_nY};
}

CPoint2i CHexagon2i::GetRightCorner(const CPoint2i& c) const {
  return {Trunc(c.m_nX + m_dWidth / 2.0), c.m_nY};
}
