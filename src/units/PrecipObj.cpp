/*
 * Gives falling weather its common box and its starting point, which is drawn at random only when
 * both coordinates hold the no-position mark.
 */
#include "units/PrecipObj.h"

#include "foundation/math/RandStream.h"

const CRect2i& CPrecipObj::GetBox() {
  static const CRect2i s_box(-500, -500, 500, 500);
  return s_box;
}

CPoint2i CPrecipObj::GetRandomBoxPoint() { return GetBox().GetRandomPoint(1, __FILE__, __LINE__); }

void CPrecipObj::PlaceAt(const CPoint2i& position) {
  if (position.m_nX == WEATHEROBJ_NO_POSITION && position.m_nY == WEATHEROBJ_NO_POSITION)
    m_ptPosition = GetRandomBoxPoint();
  else
    m_ptPosition = position;
}
