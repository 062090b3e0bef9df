/*
 * Fills a directory with the pictures and battlefields that menu battles load.
 * WriteMenuBattleFiles resets the global game flags to the build's own before it builds a path,
 * because the variant folder and the flag pictures' word depend on them, and puts the caller's
 * flags back at the end. It gathers battlefield names into a castle set and a field set, then
 * copies one of two sample battlefields under each name.
 */
#include "sampledata/MenuBattleFiles.h"

#include <cstdio>
#include <set>
#include <string>

#include "sampledata/BattlefieldFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/WorldMapFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"

namespace sampledata {

namespace {

// Nation flag numbers the sample campaigns use (their nation ids) and a margin.
constexpr int kTournamentFlags = 25;

std::vector<DialogPicture> TournamentPictures() {
  std::vector<DialogPicture> out;
  // The flags' names begin with the variant's word.
  const char* pszWord = GAME_GetVariant() == EGameVariant::Brask ? "brask" : "ulvo";
  out.push_back({FILE_AddVariantFolder("images\\tournament\\tournament_bkgnd.BMP"), 1024, 768, 1, 1, false});
  out.push_back({FILE_AddVariantFolder("images\\tournament\\tournament_bkgnd_ending.BMP"), 1024, 768, 1, 1, false});
  for (int n = 0; n < kTournamentFlags; ++n) {
    char rel[128];
    // The number is padded to three digits: with the word "brask", n = 7 gives
    // brask_cmn_btn_NationFlag007.bmp.
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\%s_cmn_btn_NationFlag%.3d.bmp", pszWord, n);
    out.push_back({FILE_AddVariantFolder(rel), 92, 150, 3, 1, false});
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\%s_cmn_btn_NationFlagCover%.3d.bmp", pszWord, n);
    out.push_back({FILE_AddVariantFolder(rel), 92, 150, 1, 1, true});
    if (n >= kSampleFlagCount) {
      std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\%s_cmn_btn_NationBanner%.3d.bmp", pszWord, n);
      out.push_back({FILE_AddVariantFolder(rel), 80, 80, 3, 1, false});
    }
  }
  return out;
}

}  // namespace

// Gives 16 names: fields 2 to 18 without 3 and 16, then one river. They say Ulvo whatever variant
// is running.
std::vector<std::string> TournamentFieldNames() {
  std::vector<std::string> out;
  for (int n : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18})
    out.push_back("bttl_data_TerrainData_Ulvo_Field" + std::to_string(n));
  out.push_back("bttl_data_TerrainData_Ulvo_River6");
  return out;
}

// Uses the game flags as they stand, so the caller must set the variant first. Stops at the first
// picture that fails.
bool WriteTournamentPictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : TournamentPictures())
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WriteMenuBattleFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = WriteTournamentPictures(dir, error);
  // Castle battlefields stand in for every castle name, the open field for the others.
  std::set<std::string> castles, fields;
  // Numbers may share a name; the sets keep one of each, so no battlefield is copied twice.
  for (int n = 0; n <= 60; ++n) {
    const std::string name = GAME_GetTerrainDataName(n);
    (name.find("_Brask_C") != std::string::npos ? castles : fields).insert(name);
  }
  for (int n = 1; n <= 15; ++n) castles.insert("bttl_data_TerrainData_Brask_C" + std::to_string(n));
  for (const std::string& name : TournamentFieldNames()) fields.insert(name);
  // Once ok is false no further copy runs, so error keeps the first failure, and control still
  // reaches the lines that restore the flags.
  for (const std::string& name : castles)
    if (ok && !CopySampleBattlefield(dir, kCastleFieldName, name, error)) ok = false;
  for (const std::string& name : fields)
    if (ok && !CopySampleBattlefield(dir, kOpenFieldName, name, error)) ok = false;
  // Pemra and Ozul fight under their own battlefield names (castles C1-C30, fields F1-F14), in
  // their quick battles and in their campaign maps' engagements alike.
  for (const char* pszVariant : {"Pemra/", "Ozul/"}) {
    // Both folders get the same Pemra names; only the last argument tells the copies apart.
    for (int n = 1; ok && n <= 30; ++n)
      ok = CopySampleBattlefield(dir, kCastleFieldName, "bttl_data_TerrainData_Pemra_C" + std::to_string(n), error,
                                 pszVariant);
    for (int n = 1; ok && n <= 14; ++n)
      ok = CopySampleBattlefield(dir, kOpenFieldName, "bttl_data_TerrainData_Pemra_F" + std::to_string(n), error,
                                 pszVariant);
  }
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
