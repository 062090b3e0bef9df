// A rain drop or snow flake: it falls through a box around the view and starts again at the top.
// Its looks draw only from random stream 1, so switching them off leaves the battle unchanged.
#pragma once

#include "foundation/geometry/Rect2i.h"
#include "units/WeatherObj.h"

class CPrecipObj : public CWeatherObj {
 public:
  // The box the drops fall through: (-500, -500)..(500, 500).
  static const CRect2i& GetBox();
  // A random point of the box (stream 1).
  static CPoint2i GetRandomBoxPoint();

  // Height in the box, -500..500.
  int32_t m_nYPos = 0;

 protected:
  // With (-1000, -1000) a random point of the box.
  void PlaceAt(const CPoint2i& position);
};
