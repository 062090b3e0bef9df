// The program-wide battle frame counter: simulation frames since the battle began. The battle
// mode sets and advances it; terrain objects, units, battalions, divisions and armies read it.
#pragma once

#include <cstdint>

extern int32_t g_nBattleFrameCounter;
