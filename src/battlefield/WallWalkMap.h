// The walks on the castle's tops as a grid: which points of the wall walks, corner steps, spans,
// gate roofs and stairs a unit up there can stand on, at what height, and where a top comes down
// to the ground (the foot of the stairs). The ground's path map closes the walls' cells, so a unit
// on a wall top finds its way along the tops here, and on the ground from where it steps off.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CBattlefield;

class CWallWalkMap {
 public:
  // Side of a grid square in map units: the castle pieces' rectangles lie on this grid.
  static constexpr int kStep = 16;

  // Samples the tops of the battlefield's structures as they stand now.
  void Build(CBattlefield& field);
  bool IsBuilt() const { return m_bBuilt; }
  void Invalidate() { m_bBuilt = false; }
  // Whether objects of the kind carry walks on their tops (castle structures, stairs, gates and
  // their roofs): only their changes change the map.
  static bool IsTopKind(uint32_t dwType);

  // A walk from a point on a top: along the tops to `to` when `to` lies on a top the walk
  // reaches, else to the point where the tops come down to the ground that lies nearest on the
  // way to `to`. The points (map points) start with `from`; the walk ends on the ground point
  // `*pExit` when it leaves the tops (*pbLeavesTops set), else at `to`. False when `from` stands
  // on no top or no walk leads anywhere from it.
  bool FindWalk(const CPoint2i& from, const CPoint2i& to, CPt2iList* pPoints, CPoint2i* pExit,
                bool* pbLeavesTops) const;

  // Whether a point lies on a square a unit can stand on up there (for the tests and the
  // routes): a top two squares or more from its edges.
  bool IsWalkable(const CPoint2i& pt) const;

 private:
  struct SSquare {
    bool bTop = false;     // a top covers its centre
    bool bWalk = false;    // a top, and so is every square within two of it
    bool bExit = false;    // ground beside a walk square whose top is within a step of it
    double dHeight = 0.0;  // the top's height (or the ground's, for an exit)
  };
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_nColumns && y < m_nRows; }
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x);
  }
  CPoint2i SquareOf(const CPoint2i& pt) const;
  CPoint2i CentreOf(int x, int y) const;
  // The walk square nearest the point's square within the radius (in squares), or (-1, -1).
  CPoint2i NearestWalk(const CPoint2i& pt, int nRadius) const;

  bool m_bBuilt = false;
  CPoint2i m_ptOrigin{0, 0};
  int m_nColumns = 0;
  int m_nRows = 0;
  std::vector<SSquare> m_Squares;
};
