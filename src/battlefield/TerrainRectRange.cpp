/*
 * Supplies the shared empty list behind ranges without one, and a range's bounding rectangle.
 */
#include "battlefield/TerrainRectRange.h"

const std::list<CRect2i>& CTerrainRectRange::NoRects() {
  static const std::list<CRect2i> none;
  return none;
}

CRect2i CTerrainRectRange::GetBoundingRect() const {
  CRect2i bound;
  for (const CRect2i& r : *this) bound.UnionWith(r);
  return bound;
}
