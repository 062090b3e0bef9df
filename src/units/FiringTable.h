// The units' firing table: for a launch value, a ground slope and a distance, the launch angle
// that reaches the distance, or FIRING_NO_SOLUTION. Aiming is then one lookup instead of a flight
// simulation. Only the rows of launch values that units of the battle use are computed.
//
// Table and set are one for the whole battle and belong to the battle: it builds the table once
// when its units exist and releases both once when the battle ends. A unit only adds its launch
// value when it is created and never releases either, so no unit's destruction takes them away
// from the units that still fire.
#pragma once

#include <cstdint>

// A launch angle in whole degrees (-45..44) or the no-solution mark, which a signed byte cannot
// hold.
using FiringAngle = int16_t;
constexpr FiringAngle FIRING_NO_SOLUTION = 166;

// Launch values 70..299, slopes -45..44 degrees, distances 10..999.
constexpr int FIRING_LAUNCH_MIN = 70;
constexpr int FIRING_LAUNCH_COUNT = 230;
constexpr int FIRING_SLOPE_MIN = -45;
constexpr int FIRING_SLOPE_COUNT = 90;
constexpr int FIRING_DISTANCE_MIN = 10;
constexpr int FIRING_DISTANCE_COUNT = 990;

// Adds a unit's launch value (each value is kept once).
void UNIT_AddFiringTableLaunchValue(int nLaunchValue);
bool UNIT_HasFiringTableLaunchValue(int nLaunchValue);
int UNIT_GetFiringTableLaunchValueCount();
// Empties the set (the battle's release).
void UNIT_ClearFiringTableLaunchValues();

// Builds the rows of the launch values in the set. False, building nothing, when a table exists
// already or the set is empty.
bool UNIT_BuildFiringTable();
// Releases the set and the table; true when a table existed.
bool UNIT_FreeFiringTable();
bool UNIT_HasFiringTable();
// The entry at the indices (launch value - 70, slope + 45, distance - 10); no solution for
// indices outside the table, for rows not built and without a table.
FiringAngle UNIT_GetFiringTableEntry(int nLaunchIndex, int nSlopeIndex, int nDistanceIndex);
