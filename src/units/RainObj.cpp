/*
 * Lets a rain drop fall and wrap round.
 */
#include "units/RainObj.h"

CRainObj::CRainObj(int nID, const CPoint2i& position) {
  m_nID = nID;
  m_nType = WEATHEROBJ_RAIN;
  m_nYPos = 0;
  PlaceAt(position);
}

void CRainObj::Update() {
  // At -500 it still falls to -550, then restarts at 450.
  if (m_nYPos < -500) {
    m_nYPos += 1000;
    m_ptPosition = GetRandomBoxPoint();
  } else {
    m_nYPos -= 50;
  }
}
