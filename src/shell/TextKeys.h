// LOCALTEXT keys for the running variant and the shell's small tables of keys and names (person
// backgrounds, palace rank titles, battlefield terrain-data names).
#pragma once

#include <cstdint>

#include "engine2d/text/LocalTextManager.h"  // GAME_GetLocalTextKey

class CTextBlock;

// The key of a person background 0-11, or null.
const char* GAME_GetBackgroundTextKey(int nBackground);
// The title block of a palace rank 0-47 (47: the peasant title), or null. The tags carry the
// Pemra prefix in every variant.
CTextBlock* GAME_GetPalaceRankTitle(int nRank);
// The battlefield description name of a custom-battle selection: the Brask and the Pemra tables
// (Ozul uses Pemra's), the empty string for -1 and in Ulvo and Irda.
const char* GAME_GetTerrainDataName(int nBattlefield);
