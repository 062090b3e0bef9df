#include "sampledata/UlvoFiles.h"

#include <cstdint>

#include "sampledata/BattlefieldFiles.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/CursorFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/FontFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuBattleFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleData.h"
#include "sampledata/ShellFiles.h"
#include "sampledata/StartScreenFiles.h"
#include "sampledata/WorldMapFiles.h"
#include "platform/FileSystem.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

// The battlefields the Ulvo tournament draws: its castles by opponent, and the fields of every
// variant's tournament, copies of the sample castle and open field.
bool WriteTournamentBattlefields(const std::string& dir, std::string* error) {
  for (int n : {2, 3, 6, 7, 8})
    if (!CopySampleBattlefield(dir, kCastleFieldName, "bttl_data_TerrainData_Ulvo_Castle" + std::to_string(n),
                               error, "Ulvo/"))
      return false;
  for (const std::string& name : TournamentFieldNames())
    if (!CopySampleBattlefield(dir, kOpenFieldName, name, error, "Ulvo/")) return false;
  return true;
}

// The dialogs' pictures where the Ulvo screens' writers have left none: theirs, drawn at the
// sizes those screens take, stay as they are.
bool WriteMissingDialogPictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : DialogPictures()) {
    if (pic.path.empty() || plat::FileExists(PrepareSamplePath(dir, pic.path).c_str())) continue;
    if (!WritePicture(dir, pic, error)) return false;
  }
  return true;
}

}  // namespace

bool WriteUlvoFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | GAMEFLAG_ULVO;
  const bool ok = WriteShellFilesOfRunningVariant(dir, error) &&
                  WriteCursorFilesOfRunningVariant(dir, error) &&
                  WriteStartScreenFilesOfRunningVariant(dir, error) &&
                  WriteLocalTextFilesOfRunningVariant(dir, error) &&
                  WriteFontFilesOfRunningVariant(dir, error) && WriteMenuPictures(dir, error) &&
                  WriteMissingDialogPictures(dir, error) && WriteTournamentPictures(dir, error) &&
                  WriteStartCampaignOfRunningVariant(dir, error) &&
                  WriteTournamentBattlefields(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
