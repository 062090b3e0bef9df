/*
 * Collects stateless integer and floating-point helpers, plus a pair of sine and cosine tables
 * that stay filled between calls. InitSinCosTables has to run before the table lookups, which do
 * not check the flag and read zeros until then. GetLinePoints stores what WalkLinePoints visits,
 * while AppendGridLinePoints runs the same kind of walk in steps of a grid.
 */
#include "foundation/math/MathLib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Vector2d.h"

namespace {
float g_afSin[360];
float g_afCos[360];
bool g_bTablesFilled = false;
}  // namespace

void InitSinCosTables() {
  const double pi = 3.141592653589793;
  for (int i = 0; i < 360; ++i) {
    // Each step rounded to single precision, so every machine fills the same tables.
    float a = static_cast<float>(static_cast<float>(i * pi) / 180.0f);
    g_afSin[i] = static_cast<float>(std::sin(static_cast<double>(a)));
    g_afCos[i] = static_cast<float>(std::cos(static_cast<double>(a)));
  }
  g_bTablesFilled = true;
}

bool AreSinCosTablesFilled() { return g_bTablesFilled; }

namespace {
// Callers pass 0..359; anything else is brought into the table rather than read past it.
int TableIndex(int nDegrees) {
  // The remainder keeps the sign of the dividend: -90 stays -90 here and becomes 270 on the next
  // line.
  int i = nDegrees % 360;
  return i < 0 ? i + 360 : i;
}
}  // namespace

float GetSinTableValue(int nDegrees) { return g_afSin[TableIndex(nDegrees)]; }

float GetCosTableValue(int nDegrees) { return g_afCos[TableIndex(nDegrees)]; }

namespace {
// A value past the int range stays at its edge; not a number gives 0.
int ClampedToInt(double v) {
  // Only a NaN differs from itself. It must be caught here, since converting it, or a value
  // outside the int range, to int is undefined.
  if (!(v == v)) return 0;
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}
}  // namespace

int FloorSumToInt(double dSum) { return ClampedToInt(std::floor(dSum)); }

int FloorSumToInt(float fSum) { return ClampedToInt(std::floor(fSum)); }

double PowInt(double x, int n) {
  if (n < 0) return 1.0 / PowInt(x, -n);
  double r = 1.0;
  auto u = static_cast<unsigned>(n);
  // Each set bit of n multiplies in the matching square: n = 5 (binary 101) takes x and x^4. With
  // n = 0 the loop is skipped and the result is 1.
  while (u) {
    if (u & 1u) r *= x;
    x *= x;
    u >>= 1;
  }
  return r;
}

bool IsWithinDistance(const CPoint2i& a, const CPoint2i& b, int d) {
  return IsWithinDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY, d);
}

bool IsWithinDistance(int x1, int y1, int x2, int y2, int d) {
  // Wide enough that far-apart points (even unset ones) cannot wrap into "near".
  int64_t dx = static_cast<int64_t>(x1) - x2;
  int64_t dy = static_cast<int64_t>(y1) - y2;
  // The comparison is strict, so d = 0 is false even for equal points.
  return dx * dx + dy * dy < static_cast<int64_t>(d) * d;
}

int ApproxDistance(int dx, int dy) {
  int a = std::abs(dx);
  int b = std::abs(dy);
  int m = std::min(a, b);
  // Amounts to the longer side plus about 5/16 of the shorter, without a square root. For (30,
  // 40): 70 - 15 - 7 + 1 = 49, where the true length is 50.
  return a + b - (m >> 1) - (m >> 2) + (m >> 4);
}

double GetAngleBetween(int x1, int y1, int x2, int y2, int cx, int cy) {
  CVector2d w1(static_cast<double>(x1 - cx), static_cast<double>(y1 - cy));
  CVector2d w2(static_cast<double>(x2 - cx), static_cast<double>(y2 - cy));
  const double twoPi = 6.283185307179586;
  double r = w2.GetAngle(false) - w1.GetAngle(false);
  // One correction is enough as long as both angles come from the same one-turn range, since their
  // difference then stays within one turn either way.
  if (r < 0.0)
    r += twoPi;
  else if (r >= twoPi)
    r -= twoPi;
  return r;
}

int GetLinePoints(int x1, int y1, int x2, int y2, CPoint2i* pPoints, int nCapacity) {
  if (nCapacity < 1 || !pPoints) return 0;
  int written = 0;
  WalkLinePoints(x1, y1, x2, y2, [&](int x, int y) {
    pPoints[written].m_nX = x;
    pPoints[written].m_nY = y;
    // Counts the stored point before testing, so the last slot is used too. A line too long for
    // the array keeps its points nearest (x1, y1).
    return ++written < nCapacity;
  });
  return written;
}

void AppendGridLinePoints(int x1, int y1, int x2, int y2, CPt2iList& list, int nStepX, int nStepY) {
  if (nStepX <= 0 || nStepY <= 0) return;  // a zero step would walk without end
  // The division drops any partial step, so the far end is reached only when the span is a
  // multiple of the step: 0 to 25 in steps of 10 ends at 20.
  int nx = (x2 - x1) / nStepX;
  int ny = (y2 - y1) / nStepY;
  if (nx < 0) {
    nx = -nx;
    nStepX = -nStepX;
  }
  if (ny < 0) {
    ny = -ny;
    nStepY = -nStepY;
  }
  int x = x1;
  int y = y1;
  if (nx > ny) {
    // The error term is doubled to stay in whole numbers; its sign says when the shorter axis
    // moves. With nx = 4 and ny = 2 it starts at 0, and the points fall on rows 0, 1, 1, 2, 2.
    int e = 2 * ny - nx;
    for (int i = 0; i <= nx; ++i) {
      list.AddTail(CPoint2i(x, y));
      if (e >= 0) {
        y += nStepY;
        e -= 2 * nx;
      }
      e += 2 * ny;
      x += nStepX;
    }
  } else {
    // Equal spans come here as well; when both are 0, the start point alone is added.
    int e = 2 * nx - ny;
    for (int i = 0; i <= ny; ++i) {
      list.AddTail(CPoint2i(x, y));
      if (e >= 0) {
        x += nStepX;
        e -= 2 * ny;
      }
      e += 2 * nx;
      y += nStepY;
    }
  }
}

HRESULT GetMaskShiftAndWidth(uint32_t dwMask, int* pnShift, int* pnWidth) {
  if (!pnShift || !pnWidth) return E_INVALIDARG;
  int shift = 0;
  int width = 0;
  // A zero mask must skip the search for a set bit, which would never end; it reports 0 and 0.
  if (dwMask != 0) {
    while (!(dwMask & 1u)) {
      dwMask >>= 1;
      ++shift;
    }
    while (dwMask & 1u) {
      dwMask >>= 1;
      ++width;
    }
  }
  *pnShift = shift;
  *pnWidth = width;
  return S_OK;
}

int RoundUpToMultiple(int nValue, int nStep) {
  // With step 5, 13 goes up to 15 and 10 stays; below zero, truncation already rounds up, so -13
  // gives -10.
  if (nValue >= 0) return nValue % nStep == 0 ? nValue : (nValue / nStep + 1) * nStep;
  return -(nStep * (-nValue / nStep));
}

int RoundDownToMultiple(int nValue, int nStep) {
  if (nValue >= 0) return nStep * (nValue / nStep);
  // Mirrors the value: -13 with step 5 rounds 13 up to 15 and returns -15.
  return -RoundUpToMultiple(-nValue, nStep);
}

CPoint2i ClampPointToRect(const CRect2i& rect, const CPoint2i& pt, int nMargin) {
  CPoint2i r = pt;
  if (pt.m_nX > rect.m_nRight - nMargin)
    r.m_nX = rect.m_nRight - nMargin;
  else if (pt.m_nX < rect.m_nLeft + nMargin)
    r.m_nX = rect.m_nLeft + nMargin;
  if (pt.m_nY > rect.m_nBottom - nMargin)
    r.m_nY = rect.m_nBottom - nMargin;
  else if (pt.m_nY < rect.m_nTop + nMargin)
    r.m_nY = rect.m_nTop + nMargin;
  return r;
}

bool SegmentIntersectsRect(const CPoint2i& p1, const CPoint2i& p2, const CRect2i& rect) {
  const int top = rect.m_nTop;
  const int bottom = rect.m_nBottom;
  // A vertical segment has no slope and would divide by zero below.
  if (p1.m_nX == p2.m_nX)
    return std::max(p1.m_nY, p2.m_nY) > top && std::min(p1.m_nY, p2.m_nY) < bottom;
  const double slope =
      static_cast<double>(p1.m_nY - p2.m_nY) / static_cast<double>(p1.m_nX - p2.m_nX);
  // Cuts the segment to the rectangle's columns, which relies on p1 being the left end; ya and yb
  // are its heights at the two cuts.
  const int xa = std::max(p1.m_nX, rect.m_nLeft);
  const int xb = std::min(p2.m_nX, rect.m_nRight);
  const int ya = p1.m_nY + static_cast<int>(std::trunc(slope * (xa - p1.m_nX)));
  const int yb = p1.m_nY + static_cast<int>(std::trunc(slope * (xb - p1.m_nX)));
  // The last two tests catch a segment that jumps over the whole band: heights 4 and 16 against
  // rows 5 to 10 are both outside, but on opposite sides.
  return (top <= ya && ya <= bottom) || (top <= yb && yb <= bottom) || (ya > bottom && yb < top) ||
         (yb > bottom && ya < top);
}

bool GetShortestTurn(int nFrom, int nTo, int& nTurn) {
  auto wrap = [](int d) {
    d %= 360;
    return d < 0 ? d + 360 : d;
  };
  // From 350 to 10 the clockwise turn is 20 and the other 340, so nTurn is 20 with true. Ties, at
  // 0 and 180 degrees, answer false.
  const int cw = wrap(nTo - nFrom);
  const int ccw = wrap(nFrom - nTo);
  if (cw < ccw) {
    nTurn = cw;
    return true;
  }
  nTurn = ccw;
  return false;
}
