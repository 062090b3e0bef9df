/*
 * Builds a water splash by applying its defaults to a fading object.
 */
#include "units/UnitSplashObj.h"

CUnitSplashObj::CUnitSplashObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag) {
  SetEffectDefaults(WEATHEROBJ_UNIT_SPLASH);
}
