/*
 * Defines the shared frame counter and starts it at zero.
 */
#include "battlefield/BattleFrame.h"

int32_t g_nBattleFrameCounter = 0;
