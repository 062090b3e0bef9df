// A rain drop: falls 50 a frame and starts again at a new point of the box below -500.
#pragma once

#include "units/PrecipObj.h"

class CRainObj : public CPrecipObj {
 public:
  CRainObj(int nID, const CPoint2i& position);
  void Update() override;
};
