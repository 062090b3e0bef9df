// The weights by which the campaign side counts troops of each unit type.
#pragma once

// 2.0 for type 1 with culture 1, type 2 with culture 3 and type 4 with culture 5; 3.0 for types 2
// and 3 with culture 7; 1.0 otherwise (also outside cultures 1..9 and types 0..8).
float GetUnitTypeMultiplier(int nUnitType, int nCulture);
// 1.0, 1.5, 4.0, 5.0, 1.0, 1.0, 60.0, 1.0, 200.0 for types 0..8; 1.0 outside.
float GetUnitTypeValue(int nUnitType);
// The percentage 50 as a factor (1.0): screens divide troop numbers by it.
float GetTroopCountScale();
