/*
 * Makes a fade object with the defaults of the fire type.
 */
#include "units/FireObj.h"

CFireObj::CFireObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag) {
  SetEffectDefaults(WEATHEROBJ_FIRE);
}
