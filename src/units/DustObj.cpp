/*
 * Makes a fade object with the defaults of the dust type.
 */
#include "units/DustObj.h"

CDustObj::CDustObj(int nID, int nCreationFrame, int nUserValue, bool bUserFlag)
    : CWeatherFadeObj(nID, nCreationFrame, nUserValue, bUserFlag) {
  SetEffectDefaults(WEATHEROBJ_DUST);
}
