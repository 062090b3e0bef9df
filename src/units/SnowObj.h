// A snow flake: falls 5 a frame, drifts with the wind on every fifth frame of its id and
// jitters now and then.
#pragma once

#include "units/PrecipObj.h"

class CSnowObj : public CPrecipObj {
 public:
  CSnowObj(int nID, const CPoint2i& position);
  void Update() override;
};
