// A fog patch: drifts with the wind across the weather area, leaves it 350 beyond its edges and
// comes back in from a random side while the weather wants more fog. Its draws use stream 1.
#pragma once

#include "units/WeatherFadeObj.h"

class CFogObj : public CWeatherFadeObj {
 public:
  // With (-1000, -1000) a random point of the running weather's area.
  CFogObj(int nID, const CPoint2i& position, int nCreationFrame, int nUserValue, bool bUserFlag);
  // Also keeps the running weather's count of active fog patches.
  void SetActive(bool bActive) override;
  void Update() override;
};
