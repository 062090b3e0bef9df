// The engine's arithmetic helpers: whole-degree sine and cosine tables, rounding, integer
// distances, integer lines, bit-mask analysis, multiples, angles and turns, a point clamp and a
// segment-rectangle test.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/WinTypes.h"

class CPoint2i;
class CRect2i;
class CPt2iList;

// Fills both 360-entry float tables (filling again gives the same values).
void InitSinCosTables();
bool AreSinCosTablesFilled();
// Degrees 0..359; the tables must be filled.
float GetSinTableValue(int nDegrees);
float GetCosTableValue(int nDegrees);

// The floor of a sum already formed, for sums at or past the edges of the int range or not a
// number: the rare case of the two roundings below, kept out of line.
int FloorSumToInt(double dSum);
int FloorSumToInt(float fSum);

// floor(x + 0.5): halves go up (-2.5 gives -2, 2.5 gives 3). Results past the int range stay at
// its edge (both here and below). Inline, as the battle step rounds millions of values: inside
// the range the truncated sum, one less where that lies above it, is the floor.
inline int RoundToInt(double x) {
  const double y = x + 0.5;
  if (y > -2147483648.0 && y < 2147483647.0) {
    const int i = static_cast<int>(y);
    return static_cast<double>(i) > y ? i - 1 : i;
  }
  return FloorSumToInt(y);
}
// floor of the sum x + 0.5 rounded to single precision.
inline int RoundFloatToInt(float x) {
  const float y = x + 0.5f;
  if (y > -2147483648.0f && y < 2147483647.0f) {
    const int i = static_cast<int>(y);
    return static_cast<float>(i) > y ? i - 1 : i;
  }
  return FloorSumToInt(y);
}
// x to the power n by repeated squaring; a negative n gives 1 / x to the power -n.
double PowInt(double x, int n);

// Squared distance strictly below d squared.
bool IsWithinDistance(const CPoint2i& a, const CPoint2i& b, int d);
bool IsWithinDistance(int x1, int y1, int x2, int y2, int d);
// Octagonal estimate of the length of (dx, dy).
int ApproxDistance(int dx, int dy);
// Euclidean distance; inline, as the battle step measures it for every unit it moves.
inline double GetDistance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}
// Angle from (x1, y1) to (x2, y2) about (cx, cy), counter-clockwise in a y-up frame, [0, 2 pi).
double GetAngleBetween(int x1, int y1, int x2, int y2, int cx, int cy);

// Walks the Bresenham line from (x1, y1) to (x2, y2), both end points included, handing each
// point to visit(x, y) in order; the walk stops as soon as visit returns false. True when every
// point was visited. Callers that test each point of a line walk it here instead of copying it.
template <class F>
bool WalkLinePoints(int x1, int y1, int x2, int y2, F&& visit) {
  int64_t dx = static_cast<int64_t>(x2) - x1;
  int64_t dy = static_cast<int64_t>(y2) - y1;
  const int sx = dx >= 0 ? 1 : -1;
  const int sy = dy >= 0 ? 1 : -1;
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  int x = x1;
  int y = y1;
  if (dx > dy) {
    int64_t e = 2 * dy - dx;
    for (int64_t step = 0; step <= dx; ++step) {
      if (!visit(x, y)) return false;
      if (e >= 0) {
        y += sy;
        e -= 2 * dx;
      }
      e += 2 * dy;
      x += sx;
    }
  } else {
    int64_t e = 2 * dx - dy;
    for (int64_t step = 0; step <= dy; ++step) {
      if (!visit(x, y)) return false;
      if (e >= 0) {
        x += sx;
        e -= 2 * dy;
      }
      e += 2 * dx;
      y += sy;
    }
  }
  return true;
}

// Bresenham line with both end points; writes at most nCapacity points (x and y only) and
// returns how many it wrote.
int GetLinePoints(int x1, int y1, int x2, int y2, CPoint2i* pPoints, int nCapacity);
// The same walk counted in grid steps, appended to the list.
void AppendGridLinePoints(int x1, int y1, int x2, int y2, CPt2iList& list, int nStepX, int nStepY);

// Zero bits below the lowest set bit and the run of set bits from there (0xF800: 11 and 5).
HRESULT GetMaskShiftAndWidth(uint32_t dwMask, int* pnShift, int* pnWidth);

// The next multiple of a positive step toward plus / minus infinity.
int RoundUpToMultiple(int nValue, int nStep);
int RoundDownToMultiple(int nValue, int nStep);

CPoint2i ClampPointToRect(const CRect2i& rect, const CPoint2i& pt, int nMargin);
// Does the segment (p1.x <= p2.x) cross the band of the rectangle's rows? Only offered rectangles
// near the segment: the x-ranges are not compared.
bool SegmentIntersectsRect(const CPoint2i& p1, const CPoint2i& p2, const CRect2i& rect);
// The shorter turn between two headings in degrees; true when it is clockwise.
bool GetShortestTurn(int nFrom, int nTo, int& nTurn);
