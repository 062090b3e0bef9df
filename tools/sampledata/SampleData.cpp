/*
 * Builds the sample data set on disk and makes working copies of one. WriteSampleData creates a
 * fixed list of folders, then runs a table of writers and stops at the first that fails. OpenInDir
 * opens a game path for binary writing, after PrepareSamplePath has resolved it and made its
 * folder. MirrorDataSet walks a set recursively, linking pictures and copying the rest. The two
 * halves depend on each other: OpenInDir deletes a file before opening it, so a linked picture is
 * replaced in the copy and the set behind the link keeps its own.
 */
#include "sampledata/DeploymentFiles.h"
#include "sampledata/SampleData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/io/FileStream.h"
#include "platform/FileSystem.h"
#include "sampledata/AfterBattleFiles.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattleSceneArt.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/CampaignDialogFiles.h"
#include "sampledata/CursorFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/EventFiles.h"
#include "sampledata/FontFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/MapPanelFiles.h"
#include "sampledata/MenuBattleFiles.h"
#include "sampledata/MultiArmyFile.h"
#include "sampledata/PersonFiles.h"
#include "sampledata/ReplayFile.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/PalaceFiles.h"
#include "sampledata/CampaignRoadFiles.h"
#include "sampledata/ScriptedEventFiles.h"
#include "sampledata/DebriefFiles.h"
#include "sampledata/ShellFiles.h"
#include "sampledata/SoundFiles.h"
#include "sampledata/MultiplayerFiles.h"
#include "sampledata/StartScreenFiles.h"
#include "sampledata/UnitSheets.h"
#include "sampledata/UlvoFiles.h"
#include "sampledata/WorldMapFiles.h"

namespace sampledata {

namespace {

// Folders of the Brask data set, relative to the game's working folder.
const char* const kFolders[] = {
    "Brask/data/avi",        "Brask/data/cmn",    "Brask/data/bttl",   "Brask/data/wrld",
    "Brask/data/wrld/event", "Brask/images/afbt", "Brask/images/bttl", "Brask/images/cmn",
    "Brask/images/wrld",     "Brask/images/tctc", "Brask/sound/bttl",  "Brask/sound/cmn",
    "Brask/sound/wrld",      "Brask/terrain",     "screenshots",
    "data/wrld/event",
};

}  // namespace

std::string PrepareSamplePath(const std::string& dir, const std::string& relative) {
  std::string real = plat::ResolvePath((dir + "/" + relative).c_str());
  // The folder is cut from the resolved path, not from relative, whose separators may be
  // backslashes; a resolved "out/Brask/data/cmn/a.txt" makes "out/Brask/data/cmn".
  size_t slash = real.rfind('/');
  // A folder that cannot be made shows as the write that follows failing.
  if (slash != std::string::npos) (void)plat::CreateDirectories(real.substr(0, slash).c_str());
  return real;
}

bool OpenInDir(CFileStream& fs, const std::string& dir, const char* relative, std::string* error) {
  std::string real = PrepareSamplePath(dir, relative);
  // A file linked from a shared set is replaced, never written through.
  (void)plat::DeleteFile(real.c_str());
  if (fs.Open(real.c_str(), "wb")) return true;
  // Names the path as the caller gave it, not as it was resolved.
  if (error) *error = dir + "/" + relative;
  return false;
}

bool WriteSampleData(const std::string& dir, std::string* error) {
  for (const char* folder : kFolders) {
    std::string path = dir + "/" + folder;
    // Unlike in PrepareSamplePath, a folder that cannot be made ends the run here, before the
    // first writer.
    if (!plat::CreateDirectories(path.c_str())) {
      if (error) *error = path;
      return false;
    }
  }
  // Each writer adds the files of one kind; they run in this order.
  using Writer = bool (*)(const std::string& dir, std::string* error);
  const Writer writers[] = {
      WriteShellFiles,       WriteSoundFiles,       WriteLocalTextFiles, WriteFontFiles,
      WriteCursorFiles,      WriteStartScreenFiles, WriteDialogFiles,    WriteBattleFiles,
      WriteBattlefieldFiles, WriteMenuFiles,        WriteBattleSetupFile, WriteUnitSheets,
      WriteEventFiles,       WriteReplayFile,       WriteMultiArmyFile,  WriteBattleSceneArt,
      WriteCampaignDialogFiles, WriteCampaignFiles, WritePersonFiles, WriteAfterBattleFiles,
      WriteWorldMapFiles, WriteIrdaWorldMapFiles, WriteDeploymentFiles, WriteVariantDeploymentFiles,
      WriteVariantAfterBattleFiles,
      WriteMenuBattleFiles,
      WriteMultiplayerFiles,
      WriteMapPanelFiles,
      WritePalaceFiles,
      WriteCampaignRoadFiles,
      WriteIrdaCampaignLoadFiles,
      WriteScriptedEventFiles,
      WriteDebriefFiles,
      WriteUlvoFiles,
      WriteOtherVariantsCampaignMapFiles,
  };
  // The first failure ends the run and leaves the files written so far in place; naming the path
  // in error is left to the writer.
  for (Writer w : writers)
    if (!w(dir, error)) return false;
  return true;
}

namespace {

bool IsLinkedPicture(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  // Compared in lower case, so ".BMP" counts as well; the lambda takes unsigned char because
  // tolower is undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".bmp" || ext == ".jpg";
}

bool MirrorEntry(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::vector<std::string>* linked, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Captures ec by reference, so the message tells of the latest file system call.
  auto fail = [&] {
    if (error) *error = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    return false;
  };
  if (fs::is_directory(from)) {
    fs::create_directories(to, ec);
    // create_directories also returns false when the folder already exists, so ec decides, not the
    // result.
    if (ec) return fail();
    for (const auto& entry : fs::directory_iterator(from, ec))
      if (!MirrorEntry(entry.path(), to / entry.path().filename(), linked, error)) return false;
    // A folder that cannot be opened gives an iterator already at its end; only ec tells that from
    // an empty folder.
    return !ec || fail();
  }
  // A link left here by an earlier mirror must go first, or copy_file would follow it and
  // overwrite the picture it points to.
  fs::remove(to, ec);
  if (IsLinkedPicture(from)) {
    // Absolute, because a relative link target is resolved from the folder of the link.
    const fs::path target = fs::absolute(from, ec);
    if (!ec) fs::create_symlink(target, to, ec);
    if (!ec) {
      if (linked) linked->push_back(target.string());
      return true;
    }
  }
  // A picture that could not be linked is copied like other files and does not appear in linked.
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec || fail();
}

}  // namespace

bool MirrorDataSet(const std::string& from, const std::string& to,
                   std::vector<std::string>* linked, std::string* error) {
  return MirrorEntry(from, to, linked, error);
}

}  // namespace sampledata
