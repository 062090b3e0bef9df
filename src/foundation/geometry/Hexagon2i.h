// The diamond cells of the display grid the campaign map draws over its terrain. The cells tile
// the plane in blocks of eight; each is a diamond whose left and right corners have the set angle
// (60 degrees is the working value). For a map point the class finds the holding cell: its centre,
// its row and column numbers, its block and its slot in the block. Coordinates are integer map
// units with y pointing down.
#pragma once

#include "foundation/geometry/Point2i.h"

class CHexagon2i {
 public:
  CHexagon2i() = default;

  // Angle in degrees and the corner-to-corner width; both 0 leave the object unchanged. The
  // height follows from them.
  void Init(double dAngle, double dWidth);
  bool IsSet() const { return m_dAngle != 0.0; }

  // False unless the angle is 60.
  bool IsPointInCell(const CPoint2i& ptCentre, const CPoint2i& pt) const;
  // The centre of the holding cell; the unset point when no cell holds the point.
  CPoint2i FindCellCentre(const CPoint2i& pt) const;
  // Row and column numbers of the holding cell (also for a staggered grid of rectangles when the
  // angle is 90); -1 when none.
  int GetRowNumber(const CPoint2i& pt) const;
  int GetColumnNumber(const CPoint2i& pt) const;
  // Block row j, block column i and slot k (0..7) of the holding cell; -1 when none.
  int GetBlockRow(const CPoint2i& pt) const;
  int GetBlockColumn(const CPoint2i& pt) const;
  int GetBlockSlot(const CPoint2i& pt) const;

  CPoint2i GetTopCorner(const CPoint2i& ptCentre) const;
  CPoint2i GetBottomCorner(const CPoint2i& ptCentre) const;
  CPoint2i GetLeftCorner(const CPoint2i& ptCentre) const;
  CPoint2i GetRightCorner(const CPoint2i& ptCentre) const;

  // The centre of slot k in block (i, j).
  CPoint2i GetSlotCentre(int i, int j, int k) const;

  double m_dAngle = 0.0;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;

 private:
  struct CellHit {
    int i = -1;
    int j = -1;
    int k = -1;
  };
  // The first cell, in block and slot order, whose diamond holds the point.
  bool FindCell(const CPoint2i& pt, CellHit& hit) const;
  bool IsLattice() const;
};
