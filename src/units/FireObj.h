// A fire on the battlefield (type 10), or a burning object falling from a structure (type 11).
// The battlefield's effect step spreads and feeds it and ends it; its own update does nothing.
#pragma once

#include "units/WeatherFadeObj.h"

class CFireObj : public CWeatherFadeObj {
 public:
  CFireObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag);

  int32_t m_nFireValue = 0;
  // The army the fire is credited to when it spreads to terrain objects.
  int32_t m_nOwner = 0;
  // Strength and brightness from the burning objects around it.
  double m_dStrength = 0.0;
  double m_dBrightness = 0.0;
  // A falling object: its height, fall per frame, horizontal drift and the factor by which its
  // opacity drops once it lies on the ground.
  double m_dFallHeight = 0.0;
  double m_dFallSpeed = 0.0;
  double m_dDriftX = 0.0;
  double m_dDriftY = 0.0;
  float m_fSlowDown = 1.0f;
};
