/*
 * Builds a water wave whose current and target headings start out equal, then gives it the wave
 * type and fade defaults.
 */
#include "units/WaterWaveObj.h"

CWaterWaveObj::CWaterWaveObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag,
                             int nWaveValue, const COrientation& heading, int nPairA, int nPairB)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag),
      m_nWaveValue(nWaveValue),
      m_Facing(heading),
      m_TargetFacing(heading),
      m_WavePair{nPairA, nPairB} {
  SetEffectDefaults(WEATHEROBJ_WAVE);
}
