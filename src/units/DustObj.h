// A puff of dust raised by moving units or a shot (type 6: a dust cloud).
#pragma once

#include "units/WeatherFadeObj.h"

class CDustObj : public CWeatherFadeObj {
 public:
  CDustObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag);
};
