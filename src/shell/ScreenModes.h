// The full-screen resolutions the display offers, as the renderer lists them at start-up, and the
// one the 3D battle runs in. The options dialog steps through them; every other screen is laid
// out for 1024 x 768.
#pragma once

#include <cstdint>

#include "foundation/geometry/Size2i.h"

// {width, height} pairs, their number and the index of the one the 3D battle uses.
extern int32_t** g_ppScreenModes;
extern int g_nScreenModeCount;
extern int g_nCurrentScreenMode;

// The size the running screen is laid out for: the current entry of the list while the 3D battle
// mode runs, 1024 x 768 otherwise (and when the list holds no such entry).
CSize2i GAME_GetScreenSize();
// The current entry's size, whatever mode runs; 1024 x 768 without a valid entry.
CSize2i GAME_GetCurrentScreenModeSize();
