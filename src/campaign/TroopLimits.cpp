#include "campaign/TroopLimits.h"

#include "shell/GameFlags.h"

int32_t GetMaxTroopsOfUnitType(int32_t nUnitType) {
  switch (nUnitType) {
    case 1: {
      const EGameVariant v = GAME_GetVariant();
      return v == EGameVariant::Brask || v == EGameVariant::Pemra ? 60 : 80;
    }
    case 2:
      return 40;
    case 5:
    case 6:
      return 3;
    case 7:
    case 8:
      return 1;
    default:
      return 80;
  }
}
