// The splash of a unit walking in water.
#pragma once

#include "units/WeatherFadeObj.h"

class CUnitSplashObj : public CWeatherFadeObj {
 public:
  CUnitSplashObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag);
};
