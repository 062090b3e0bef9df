// The set of launch values for which the units' firing table is built. Table and set are one
// for the whole battle and belong to the battle, which releases them once when the battle ends;
// a unit only adds its launch value when it is created and never releases either, so no unit's
// destruction takes them away from the units that still fire.
#pragma once

// Adds a unit's launch value (each value is kept once).
void UNIT_AddFiringTableLaunchValue(int nLaunchValue);
bool UNIT_HasFiringTableLaunchValue(int nLaunchValue);
int UNIT_GetFiringTableLaunchValueCount();
// Empties the set (the battle's release).
void UNIT_ClearFiringTableLaunchValues();
