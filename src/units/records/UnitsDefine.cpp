/*
 * Supplies troop weights from fixed rules and a small table, with 1.0 as the neutral answer for
 * unknown input.
 */
#include "units/records/UnitsDefine.h"

namespace {
// The shared percent-to-factor conversion: p x 0.01 + 0.5.
float PercentToFactor(int nPercent) { return static_cast<float>(nPercent * 0.01 + 0.5); }
}  // namespace

float GetUnitTypeMultiplier(int nUnitType, int nCulture) {
  if (nCulture < 1 || nCulture > 9 || nUnitType < 0 || nUnitType > 8) return 1.0f;
  if ((nUnitType == 1 && nCulture == 1) || (nUnitType == 2 && nCulture == 3) ||
      (nUnitType == 4 && nCulture == 5))
    return 2.0f;
  if ((nUnitType == 2 || nUnitType == 3) && nCulture == 7) return 3.0f;
  return 1.0f;
}

float GetUnitTypeValue(int nUnitType) {
  static const float kValues[9] = {1.0f, 1.5f, 4.0f, 5.0f, 1.0f, 1.0f, 60.0f, 1.0f, 200.0f};
  // The check keeps the index inside the nine-entry table.
  if (nUnitType < 0 || nUnitType > 8) return 1.0f;
  return kValues[nUnitType];
}

// 50 x 0.01 + 0.5 = 1.0, so dividing by it changes nothing; 100 would give 1.5.
float GetTroopCountScale() { return PercentToFactor(50); }
