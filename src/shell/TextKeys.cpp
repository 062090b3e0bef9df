/*
 * Turns small numbers into text keys and data names. Backgrounds index a fixed array, palace ranks
 * are formatted into a tag that g_pLocalTextManager looks up, and battlefield selections index one
 * of two terrain tables picked by g_dwGameFlags.
 */
#include "shell/TextKeys.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "platform/CodePage.h"
#include "platform/WinTypes.h"
#include "shell/GameFlags.h"
#include "shell/NameLookupFile.h"

namespace {

const char* const kBackgroundKeys[12] = {
    "LOCALTEXT_Irda_BACKGROUND_NOBLE",      "LOCALTEXT_Irda_BACKGROUND_GOVERNMENT_OFFICIAL",
    "LOCALTEXT_Irda_BACKGROUND_MINISTER",   "LOCALTEXT_Irda_BACKGROUND_SAMURAI",
    "LOCALTEXT_Irda_BACKGROUND_PEASANT",    "LOCALTEXT_Irda_BACKGROUND_MONK",
    "LOCALTEXT_Irda_BACKGROUND_GUARDIAN",   "LOCALTEXT_Irda_BACKGROUND_NINJA",
    "LOCALTEXT_Irda_BACKGROUND_MERCHANT",   "LOCALTEXT_Irda_BACKGROUND_MASTER_SWORDSMAN",
    "LOCALTEXT_Irda_BACKGROUND_MAGISTRATE", "LOCALTEXT_Irda_BACKGROUND_PIRATE",
};

// The Brask names by selection 0-60; every other number gives the name of selection 0.
const std::array<std::string, 61>& BraskTerrainNames() {
  // Built on the first call and not changed afterwards, so the c_str() pointers that
  // GAME_GetTerrainDataName hands out stay valid between calls.
  static const std::array<std::string, 61> names = [] {
    std::array<std::string, 61> a;
    auto name = [](char kind, int n) {
      return "bttl_data_TerrainData_Brask_" + std::string(1, kind) + std::to_string(n);
    };
    for (int i = 0; i <= 60; ++i) {
      // The runs interleave the C, F and S series, and each offset resumes a series where its
      // previous run stopped: 23 gives F8 (23 - 15) and 27 gives F9 (27 - 18), just as 15 gives
      // C15 and 33 gives C16.
      if (i >= 2 && i <= 15)
        a[i] = name('C', i);
      else if (i >= 16 && i <= 23)
        a[i] = name('F', i - 15);
      else if (i >= 24 && i <= 26)
        a[i] = name('S', i - 23);
      else if (i >= 27 && i <= 32)
        a[i] = name('F', i - 18);
      else if (i >= 33 && i <= 54)
        a[i] = name('C', i - 17);
      else if (i >= 55 && i <= 60)
        a[i] = name('F', i - 40);
      else
        a[i] = name('C', 1);
    }
    return a;
  }();
  return names;
}

// The Pemra names by selection 0-64; every other number gives the name of selection 0.
const std::array<std::string, 65>& PemraTerrainNames() {
  static const std::array<std::string, 65> names = [] {
    std::array<std::string, 65> a;
    auto name = [](char kind, int n) {
      return "bttl_data_TerrainData_Pemra_" + std::string(1, kind) + std::to_string(n);
    };
    for (int i = 0; i <= 64; ++i) {
      // Selections 31-50 share C1 with 0 and 1; the F series runs from F1 at 51 to F14 at 64.
      if (i >= 2 && i <= 30)
        a[i] = name('C', i);
      else if (i >= 51 && i <= 64)
        a[i] = name('F', i - 50);
      else
        a[i] = name('C', 1);
    }
    return a;
  }();
  return names;
}

}  // namespace

const char* GAME_GetBackgroundTextKey(int nBackground) {
  return nBackground >= 0 && nBackground < 12 ? kBackgroundKeys[nBackground] : nullptr;
}

CTextBlock* GAME_GetPalaceRankTitle(int nRank) {
  if (nRank < 0 || nRank > 47 || !g_pLocalTextManager) return nullptr;
  char szTag[64];
  // Ranks count from 0 but tags from 01, so rank 0 asks for RANK_01 and rank 46 for RANK_47; the
  // last rank has a worded tag instead.
  if (nRank == 47)
    std::snprintf(szTag, sizeof szTag, "LOCALTEXT_Pemra_PALACE_RANK_PEASANT_TITLE_NAME");
  else
    std::snprintf(szTag, sizeof szTag, "LOCALTEXT_Pemra_PALACE_RANK_%02d_TITLE_NAME", nRank + 1);
  return g_pLocalTextManager->GetTextBlockByTag(szTag);
}

const char* GAME_GetTerrainDataName(int nBattlefield) {
  // Pemra wins when both flags are set. The choice matters beyond the prefix: selection 61 is past
  // the Brask table and falls back to C1, but gives F11 in Pemra's.
  if ((g_dwGameFlags & GAMEFLAG_BRASK) && !(g_dwGameFlags & GAMEFLAG_PEMRA)) {
    if (nBattlefield == -1) return "";
    const auto& names = BraskTerrainNames();
    return names[nBattlefield >= 0 && nBattlefield <= 60 ? nBattlefield : 0].c_str();
  }
  if (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_OZUL)) {
    if (nBattlefield == -1) return "";
    const auto& names = PemraTerrainNames();
    return names[nBattlefield >= 0 && nBattlefield <= 64 ? nBattlefield : 0].c_str();
  }
  return "";
}
