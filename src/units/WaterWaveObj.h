// A wave running on water along a wave path of the water object. The battlefield's effect step
// moves it and ends it; its own update does nothing.
#pragma once

#include "foundation/geometry/Orientation.h"
#include "units/WeatherFadeObj.h"

class CWaterWave;

class CWaterWaveObj : public CWeatherFadeObj {
 public:
  CWaterWaveObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag, int nWaveValue,
                const COrientation& heading, int nPairA, int nPairB);

  // 1: the wave follows the path; 2 and 3 are waves the battlefield's step leaves alone.
  int32_t m_nWaveValue = 1;
  // The wave's heading and the heading it turns towards.
  COrientation m_Facing;
  COrientation m_TargetFacing;
  int32_t m_WavePair[2] = {0, 0};
  int32_t m_nReserved = 0;
  // Signed speed along the path (below 0: backwards) and the path node it heads for.
  double m_dSpeed = 0.0;
  CWaterWave* m_pCurrentNode = nullptr;
};
