#include "sampledata/DeploymentFiles.h"
#include "sampledata/SampleData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string_view>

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

std::string LowerExtension(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

// Kinds of file the game only ever reads: pictures, battlefields, films, sounds, meshes, map
// shapes. Copies of one of these may share their bytes. Everything else (options, profiles,
// persons, formation lists, tactic files, move-cost caches, replays) is a file the game writes in
// place, and a link there would carry a player's change into every other copy.
bool IsSharedKind(const std::filesystem::path& p) {
  static const char* const kKinds[] = {".bmp", ".jpg", ".ted", ".tnv", ".tlf", ".tnf", ".tfz",
                                       ".isd", ".wav", ".obj", ".avi", ".mpg", ".luf", ".gph",
                                       ".ani"};
  const std::string ext = LowerExtension(p);
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return ext == k; });
}

// The folders that hold a player's own files (his profile folders, his screenshots): the set's
// writing leaves whatever is in them as it is.
bool IsPlayerFolder(const std::filesystem::path& p) {
  std::string name = p.filename().string();
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "screenshots" || name.rfind("profile", 0) == 0;
}

// Each file of a shared kind under `dir`, outside the player's folders.
template <typename Visit>
bool ForEachSharedFile(const std::string& dir, std::string* error, Visit visit) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
    if (it->is_directory(ec) && IsPlayerFolder(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsSharedKind(it->path())) visit(*it, ec);
  }
  if (ec && error) *error = dir + " (" + ec.message() + ")";
  return !ec;
}

bool ReadWhole(const std::filesystem::path& p, uintmax_t size, std::string& bytes) {
  std::ifstream in(p, std::ios::binary);
  bytes.resize(size);
  return in.read(bytes.data(), static_cast<std::streamsize>(size)) && in.gcount() == static_cast<std::streamsize>(size);
}

// Files of a shared kind that an earlier writing linked together go before anything is written:
// not every writer replaces a file rather than writing into it, and writing into one of a linked
// group would change all of them.
bool SplitLinkedFiles(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> linked;
  if (!ForEachSharedFile(dir, error, [&](const fs::directory_entry& e, std::error_code& ec) {
        if (e.hard_link_count(ec) > 1) linked.push_back(e.path());
      }))
    return false;
  std::error_code ec;
  for (const fs::path& p : linked) {
    fs::remove(p, ec);
    if (ec) {
      if (error) *error = p.string() + " (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

// Every file of a shared kind whose bytes another such file already holds becomes a link to that
// one: each variant and screen that shows the same picture or field then costs its bytes once.
// Where the file system has no links the copies stay as they are.
bool LinkIdenticalFiles(const std::string& dir, std::string* error) {
  namespace fs = std::filesystem;
  std::map<uintmax_t, std::vector<fs::path>> bySize;
  if (!ForEachSharedFile(dir, error, [&](const fs::directory_entry& e, std::error_code& ec) {
        bySize[e.file_size(ec)].push_back(e.path());
      }))
    return false;
  std::error_code ec;
  std::string bytes, first;
  for (auto& [size, paths] : bySize) {
    if (paths.size() < 2 || size == 0) continue;
    std::sort(paths.begin(), paths.end());
    // The first file of each content stands for it; a hash narrows the candidates and a byte
    // comparison decides.
    std::multimap<size_t, fs::path> firsts;
    for (const fs::path& p : paths) {
      if (!ReadWhole(p, size, bytes)) continue;
      const size_t hash = std::hash<std::string_view>()(bytes);
      const fs::path* pSame = nullptr;
      for (auto [at, end] = firsts.equal_range(hash); at != end; ++at)
        if (fs::equivalent(at->second, p, ec) || (ReadWhole(at->second, size, first) && first == bytes)) {
          pSame = &at->second;
          break;
        }
      if (!pSame) {
        firsts.emplace(hash, p);
        continue;
      }
      if (fs::equivalent(*pSame, p, ec)) continue;
      // Linked beside and then moved over the copy, so the copy is never missing.
      fs::path temp = p;
      temp += ".link";
      fs::remove(temp, ec);
      fs::create_hard_link(*pSame, temp, ec);
      if (ec) {
        ec.clear();
        continue;
      }
      fs::rename(temp, p, ec);
      if (ec) {
        if (error) *error = p.string() + " (" + ec.message() + ")";
        return false;
      }
    }
  }
  return true;
}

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
  if (!SplitLinkedFiles(dir, error)) return false;
  for (Writer w : writers)
    if (!w(dir, error)) return false;
  return LinkIdenticalFiles(dir, error);
}

namespace {

bool IsLinkedPicture(const std::filesystem::path& p) {
  const std::string ext = LowerExtension(p);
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
