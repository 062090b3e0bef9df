/*
 * Makes a fade object with the defaults of the smoke type.
 */
#include "units/SmokeObj.h"

CSmokeObj::CSmokeObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag) {
  SetEffectDefaults(WEATHEROBJ_SMOKE);
}
