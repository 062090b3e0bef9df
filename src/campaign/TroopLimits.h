// How many troops of a unit type one general may lead.
#pragma once

#include <cstdint>

// Brask and Pemra: 60 heavy infantry (type 1); every variant: 40 cavalry (2), 3 of the types 5
// and 6, 1 of the types 7 and 8, and 80 of any other type.
int32_t GetMaxTroopsOfUnitType(int32_t nUnitType);
