// Smoke of a burning object: fades, grows and drifts with the wind.
#pragma once

#include "units/WeatherFadeObj.h"

class CSmokeObj : public CWeatherFadeObj {
 public:
  CSmokeObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag);
};
