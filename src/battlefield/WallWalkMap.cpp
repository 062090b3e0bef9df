#include "battlefield/WallWalkMap.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "foundation/path/PathMapInformation.h"

namespace {
// The most a unit climbs or drops from one square to the next, as it does walking on the tops.
constexpr double kWalkClimb = 50.0;
// The kinds that carry a walk on their tops: the castle structures, stairs and gate roofs.
constexpr uint32_t kTopKinds = TERRAIN_CASTLE_STRUCTURES | TERRAIN_STAIRS | TERRAIN_GATE;
// Squares searched round a point for the walk square it stands nearest to.
constexpr int kSnapSquares = 3;
constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// A walk keeps this many squares from a top's edge: the pieces' rectangles and the tops a unit
// keeps its height on need not end on the same square.
constexpr int kEdgeSquares = 2;

CRect2i Normalised(CRect2i r) {
  r.Normalize();
  return r;
}
}  // namespace

bool CWallWalkMap::IsTopKind(uint32_t dwType) { return (dwType & kTopKinds) != 0; }

CPoint2i CWallWalkMap::SquareOf(const CPoint2i& pt) const {
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return CPoint2i(floorDiv(pt.m_nX - m_ptOrigin.m_nX, kStep),
                  floorDiv(pt.m_nY - m_ptOrigin.m_nY, kStep));
}

CPoint2i CWallWalkMap::CentreOf(int x, int y) const {
  return CPoint2i(m_ptOrigin.m_nX + x * kStep + kStep / 2, m_ptOrigin.m_nY + y * kStep + kStep / 2);
}

void CWallWalkMap::Build(CBattlefield& field) {
  m_bBuilt = true;
  m_Squares.clear();
  m_nColumns = m_nRows = 0;
  bool bAny = false;
  CRect2i box;
  for (const CTerrain* t : field.m_Terrain.m_lstObjects) {
    if (!IsTopKind(t->m_dwType)) continue;
    auto take = [&](const CRect2i& r) {
      const CRect2i n = Normalised(r);
      if (!bAny) {
        box = n;
        bAny = true;
        return;
      }
      box =
          CRect2i(std::min(box.GetLeft(), n.GetLeft()), std::min(box.GetTop(), n.GetTop()),
                  std::max(box.GetRight(), n.GetRight()), std::max(box.GetBottom(), n.GetBottom()));
    };
    for (const CRect2i& r : t->m_lstBlockedRects.m_lstRects) take(r);
    for (int mode : {1, 2})
      for (const CRect2i& r : t->BlockedRects(-1, mode)) take(r);
  }
  if (!bAny) return;
  // Room round the tops for the ground squares a walk comes down to.
  constexpr int kMargin = (kEdgeSquares + 2) * kStep;
  auto floorStep = [](int a) {
    return a >= 0 ? a / kStep * kStep : -((-a + kStep - 1) / kStep) * kStep;
  };
  m_ptOrigin = CPoint2i(floorStep(box.GetLeft()) - kMargin, floorStep(box.GetTop()) - kMargin);
  m_nColumns = (box.GetRight() + kMargin - m_ptOrigin.m_nX) / kStep + 1;
  m_nRows = (box.GetBottom() + kMargin - m_ptOrigin.m_nY) / kStep + 1;
  m_Squares.assign(static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows), SSquare());
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      SSquare& s = m_Squares[Index(x, y)];
      s.bTop = field.GetStructureTopAt(CentreOf(x, y), &s.dHeight);
    }
  auto isTop = [&](int x, int y) { return Inside(x, y) && m_Squares[Index(x, y)].bTop; };
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      SSquare& s = m_Squares[Index(x, y)];
      if (!s.bTop) continue;
      s.bWalk = true;
      for (int dy = -kEdgeSquares; dy <= kEdgeSquares && s.bWalk; ++dy)
        for (int dx = -kEdgeSquares; dx <= kEdgeSquares && s.bWalk; ++dx)
          s.bWalk = isTop(x + dx, y + dy);
    }
  // The ground a walk comes down to: open ground beyond the top's edge squares next to a walk
  // square whose top lies within a step of the ground there, as at the foot of the stairs.
  const CPathMapInformation& map = field.m_Info.m_PathController[0].m_PathMap;
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      SSquare& s = m_Squares[Index(x, y)];
      if (s.bTop) continue;
      const CPoint2i c = CentreOf(x, y);
      if (!map.HasGrid() || !map.IsPointPassable(c)) continue;
      const double g = field.GetAltitudeAt(c, true, false, nullptr, 1);
      for (const auto& d : kSides)
        for (int k = 1; k <= kEdgeSquares + 1 && !s.bExit; ++k) {
          const int nx = x + d[0] * k, ny = y + d[1] * k;
          if (!isTop(nx, ny)) break;
          const SSquare& w = m_Squares[Index(nx, ny)];
          if (w.bWalk) {
            if (std::fabs(w.dHeight - g) <= kWalkClimb) s.bExit = true;
            break;
          }
        }
      if (s.bExit) s.dHeight = g;
    }
}

bool CWallWalkMap::IsWalkable(const CPoint2i& pt) const {
  const CPoint2i s = SquareOf(pt);
  return Inside(s.m_nX, s.m_nY) && m_Squares[Index(s.m_nX, s.m_nY)].bWalk;
}

CPoint2i CWallWalkMap::NearestWalk(const CPoint2i& pt, int nRadius) const {
  const CPoint2i c = SquareOf(pt);
  CPoint2i best(-1, -1);
  int64_t bestD = -1;
  for (int dy = -nRadius; dy <= nRadius; ++dy)
    for (int dx = -nRadius; dx <= nRadius; ++dx) {
      const int x = c.m_nX + dx, y = c.m_nY + dy;
      if (!Inside(x, y) || !m_Squares[Index(x, y)].bWalk) continue;
      const CPoint2i m = CentreOf(x, y);
      const int64_t ex = m.m_nX - pt.m_nX, ey = m.m_nY - pt.m_nY;
      const int64_t d = ex * ex + ey * ey;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = CPoint2i(x, y);
      }
    }
  return best;
}

bool CWallWalkMap::FindWalk(const CPoint2i& from, const CPoint2i& to, CPt2iList* pPoints,
                            CPoint2i* pExit, bool* pbLeavesTops) const {
  if (!m_bBuilt || m_Squares.empty() || !pPoints) return false;
  const CPoint2i s0 = SquareOf(from);
  if (!Inside(s0.m_nX, s0.m_nY) || !m_Squares[Index(s0.m_nX, s0.m_nY)].bTop) return false;
  const CPoint2i start = NearestWalk(from, kSnapSquares);
  if (start.m_nX < 0) return false;
  const CPoint2i t0 = SquareOf(to);
  const bool bTargetOnTop = Inside(t0.m_nX, t0.m_nY) && m_Squares[Index(t0.m_nX, t0.m_nY)].bTop;
  const CPoint2i target = bTargetOnTop ? NearestWalk(to, kSnapSquares) : CPoint2i(-1, -1);

  // Breadth first over the walk squares, side by side, a step of height at most at a time;
  // the ground beside them ends a walk.
  const size_t n = m_Squares.size();
  std::vector<int32_t> dist(n, -1), parent(n, -1);
  std::deque<int32_t> queue;
  const int32_t s = static_cast<int32_t>(Index(start.m_nX, start.m_nY));
  dist[static_cast<size_t>(s)] = 0;
  queue.push_back(s);
  std::vector<int32_t> exits;
  while (!queue.empty()) {
    const int32_t i = queue.front();
    queue.pop_front();
    const int x = i % m_nColumns, y = i / m_nColumns;
    const SSquare& c = m_Squares[static_cast<size_t>(i)];
    for (const auto& d : kSides)
      for (int k = 1; k <= kEdgeSquares + 1; ++k) {
        const int nx = x + d[0] * k, ny = y + d[1] * k;
        if (!Inside(nx, ny)) break;
        const size_t j = Index(nx, ny);
        const SSquare& q = m_Squares[j];
        if (k == 1 && q.bWalk) {
          if (dist[j] < 0 && std::fabs(q.dHeight - c.dHeight) <= kWalkClimb) {
            dist[j] = dist[static_cast<size_t>(i)] + 1;
            parent[j] = i;
            queue.push_back(static_cast<int32_t>(j));
          }
          break;
        }
        if (q.bExit) {
          if (dist[j] < 0 && std::fabs(q.dHeight - c.dHeight) <= kWalkClimb) {
            dist[j] = dist[static_cast<size_t>(i)] + k;
            parent[j] = i;
            exits.push_back(static_cast<int32_t>(j));
          }
          break;
        }
        if (!q.bTop) break;  // only the top's edge squares lie between a walk and the ground
      }
  }

  int32_t end = -1;
  if (target.m_nX >= 0 && dist[Index(target.m_nX, target.m_nY)] >= 0) {
    end = static_cast<int32_t>(Index(target.m_nX, target.m_nY));
  } else {
    double best = 0.0;
    for (int32_t e : exits) {
      const CPoint2i c = CentreOf(e % m_nColumns, e / m_nColumns);
      const double v =
          dist[static_cast<size_t>(e)] * static_cast<double>(kStep) +
          std::hypot(static_cast<double>(c.m_nX - to.m_nX), static_cast<double>(c.m_nY - to.m_nY));
      if (end < 0 || v < best) {
        best = v;
        end = e;
      }
    }
  }
  if (end < 0) return false;
  const bool bLeaves = m_Squares[static_cast<size_t>(end)].bExit;

  std::vector<int32_t> chain;
  for (int32_t i = end; i >= 0; i = parent[static_cast<size_t>(i)]) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  pPoints->AddTail(from);
  // The squares where the walk turns; the legs between them run straight along the squares.
  for (size_t k = 0; k + 1 < chain.size(); ++k) {
    const int32_t a = chain[k], b = chain[k + 1];
    const int ax = a % m_nColumns, ay = a / m_nColumns;
    const int bx = b % m_nColumns, by = b / m_nColumns;
    bool bTurn = k == 0;
    if (k > 0) {
      const int32_t p = chain[k - 1];
      const int px = p % m_nColumns, py = p / m_nColumns;
      const bool bSameX = (px == ax) && (ax == bx), bSameY = (py == ay) && (ay == by);
      bTurn = !bSameX && !bSameY;
    }
    if (bTurn && !(k == 0 && SquareOf(from) == CPoint2i(ax, ay)))
      pPoints->AddTail(CentreOf(ax, ay));
  }
  const CPoint2i last = CentreOf(end % m_nColumns, end / m_nColumns);
  if (bLeaves) {
    pPoints->AddTail(last);
    if (pExit) *pExit = last;
  } else {
    pPoints->AddTail(to);
  }
  if (pbLeavesTops) *pbLeavesTops = bLeaves;
  return true;
}
