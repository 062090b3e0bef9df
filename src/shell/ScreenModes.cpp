/*
 * Both functions read the globals on each call, so a changed index or mode takes effect at once.
 */
#include "shell/ScreenModes.h"

#include "shell/DDMode.h"
#include "shell/ModeIds.h"

int32_t** g_ppScreenModes = nullptr;
int g_nScreenModeCount = 0;
int g_nCurrentScreenMode = 0;

CSize2i GAME_GetCurrentScreenModeSize() {
  // The list and index range are tested before the entry is read, so the order matters.
  if (!g_ppScreenModes || g_nCurrentScreenMode < 0 || g_nCurrentScreenMode >= g_nScreenModeCount ||
      !g_ppScreenModes[g_nCurrentScreenMode])
    return CSize2i(1024, 768);
  return CSize2i(g_ppScreenModes[g_nCurrentScreenMode][0],
                 g_ppScreenModes[g_nCurrentScreenMode][1]);
}

CSize2i GAME_GetScreenSize() {
  if (g_nCurrentModeId == MODE_BTTL3D) return GAME_GetCurrentScreenModeSize();
  return CSize2i(1024, 768);
}
