/*
 * Gives both game-flags words their build values and derives the variant from the first word.
 */
#include "shell/GameFlags.h"

#ifdef DRAVOLEN_RENDERER_DDRAW
bool g_bBuildOpenGL = false;
#else
bool g_bBuildOpenGL = true;
#endif
bool g_bBuildClassicWorldMap = true;

void GAME_SetBuildGameFlags() {
  // The mask clears the campaign-type bits 0x4 and 0x8 but keeps the deployment bits 0x1 and 0x2.
  g_dwGameFlags = (g_dwGameFlags & GAMEFLAGS_BUILD_KEEP) | GAMEFLAGS_BUILD_SET;
  g_dwGameFlags2 = (g_dwGameFlags2 & GAMEFLAGS2_BUILD_KEEP) | GAMEFLAGS2_BUILD_SET;
}

EGameVariant GAME_GetVariant() {
  if (g_dwGameFlags & GAMEFLAG_PEMRA) return EGameVariant::Pemra;
  if (g_dwGameFlags & GAMEFLAG_BRASK) return EGameVariant::Brask;
  if (g_dwGameFlags & GAMEFLAG_OZUL) return EGameVariant::Ozul;
  if (g_dwGameFlags & GAMEFLAG_ULVO) return EGameVariant::Ulvo;
  return EGameVariant::Irda;
}
