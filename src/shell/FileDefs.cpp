/*
 * Turns numeric file ids into relative paths and builds the variant and player folders.
 * FILE_GetFileName picks a table by the variant bits of g_dwGameFlags; LookUp finds the run
 * covering the id, ComposeRun builds the path by that run's rule, and LookUp puts the table's
 * folder word in front. Some rules start a second lookup from inside ComposeRun. The player-copy
 * functions keep just the file name of a shipped path and move it into the current profile's
 * folder. Flags and profile are read anew on each call.
 */
#include "shell/FileDefs.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/io/AtomicWrite.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/strings/MyString.h"
#include "platform/FileSystem.h"
#include "platform/WinTypes.h"
#include "shell/GameFlags.h"
#include "shell/GameProfileList.h"
#include "shell/OptionsInfo.h"
#include "shell/tables/FileTable.h"

using filetable::IdRange;
using filetable::Rule;
using filetable::Run;
using filetable::Table;

namespace {

constexpr size_t kPathBuffer = MAX_PATH;

// The position is the colour index, so the order is fixed: a word inserted in the middle would
// shift the file names of the colours behind it.
const char* const kColourWords[18] = {
    "red",        "orange",    "yellow",    "green_cyan",  "blue",  "purple",
    "pink",       "brown",     "cyan",      "black",       "white", "green",
    "army_green", "turquoise", "rusty_red", "faded_green", "beige", "pale_blue",
};

// printf into a path buffer. A path that does not fit is not cut (a cut path could name another
// file): the buffer is emptied and the fault logged.
bool ComposePath(char* pBuffer, size_t nCapacity, const char* pszFormat, ...)
    __attribute__((format(printf, 3, 4)));
bool ComposePath(char* pBuffer, size_t nCapacity, const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  int n = std::vsnprintf(pBuffer, nCapacity, pszFormat, args);
  va_end(args);
  // vsnprintf answers the length the whole text needs without its terminator, so n equal to the
  // capacity is already too long: 260 bytes hold 259 characters.
  if (n < 0 || static_cast<size_t>(n) >= nCapacity) {
    pBuffer[0] = 0;
    LogMessage(LOG_ERROR, "A data-file path does not fit into %d characters; it is left empty\n",
               static_cast<int>(nCapacity - 1));
    return false;
  }
  return true;
}

// Inserts "_High" in front of the extension (the text after the last '.').
void InsertHighDetail(char* pBuffer, size_t nCapacity) {
  char* dot = std::strrchr(pBuffer, '.');
  if (!dot) return;
  char extension[kPathBuffer];
  std::snprintf(extension, sizeof extension, "%s", dot);
  *dot = 0;
  char stem[kPathBuffer];
  std::snprintf(stem, sizeof stem, "%s", pBuffer);
  ComposePath(pBuffer, nCapacity, "%s_High%s", stem, extension);
}

// Binary search: the runs must be sorted by nFirst and must not overlap. upper_bound gives the
// first run that starts behind the id, so the one before it is the only candidate. With runs 10-19
// and 30-39, id 25 steps back to 10-19 and fails on nLast, giving nullptr.
const Run* FindRun(std::span<const Run> runs, int32_t nId) {
  auto it = std::upper_bound(runs.begin(), runs.end(), nId,
                             [](int32_t id, const Run& r) { return id < r.nFirst; });
  if (it == runs.begin()) return nullptr;
  --it;
  return nId <= it->nLast ? &*it : nullptr;
}

bool IsMember(std::span<const IdRange> members, int32_t nId) {
  for (const IdRange& r : members)
    if (nId >= r.nFirst && nId <= r.nLast) return true;
  return false;
}

const char* NameAt(std::initializer_list<const char*> names, size_t i) {
  return i < names.size() ? names.begin()[i] : "";
}

// Empty covers reserved ids and paths that do not fit; Unknown is the one outcome that LookUp
// reports as an error itself.
enum class Outcome { Path, Empty, Unknown };

// The path of one id by its run's rule, without any folder word, into pBuffer.
Outcome ComposeRun(const Run& run, int32_t nId, bool bHighDetail, char* pBuffer, size_t nCapacity) {
  pBuffer[0] = 0;
  // The id must lie in the run, as FindRun ensures; a smaller one would wrap to a huge index.
  const size_t index = static_cast<size_t>(nId - run.nFirst);
  const bool bHigh = bHighDetail && (run.nFlags & filetable::kHighDetail);
  bool ok = true;
  switch (run.eRule) {
    case Rule::Names:
    case Rule::Same: {
      size_t i = run.eRule == Rule::Same ? 0 : index;
      // A run with its own high-detail names returns here, so "_High" is not inserted as well.
      if (bHigh && run.highNames.size() > 0)
        return ComposePath(pBuffer, nCapacity, "%s%s", run.pszFolder, NameAt(run.highNames, i))
                   ? Outcome::Path
                   : Outcome::Empty;
      ok = ComposePath(pBuffer, nCapacity, "%s%s", run.pszFolder, NameAt(run.names, i));
      break;
    }
    // The first name is a printf format taking one int. In a run starting at 100 with nParam 1, id
    // 104 gives the number 5.
    case Rule::Number: {
      char name[kPathBuffer];
      std::snprintf(name, sizeof name, NameAt(run.names, 0), static_cast<int>(index) + run.nParam);
      ok = ComposePath(pBuffer, nCapacity, "%s%s", run.pszFolder, name);
      break;
    }
    case Rule::ProfileSlot: {
      // nParam is the count of ids per profile; anything below 1 counts as 1, which avoids a
      // division by zero. With 10 per profile, index 23 gives the numbers 3 and 4, both counted
      // from 1.
      int perProfile = run.nParam > 0 ? run.nParam : 1;
      int i = static_cast<int>(index);
      char name[kPathBuffer];
      std::snprintf(name, sizeof name, NameAt(run.names, 0), i / perProfile + 1,
                    i % perProfile + 1);
      ok = ComposePath(pBuffer, nCapacity, "%s%s", run.pszFolder, name);
      break;
    }
    case Rule::Colour:
      ok = ComposePath(pBuffer, nCapacity, "%s%s%s%s", run.pszFolder, NameAt(run.names, 0),
                       FILE_GetColourWord(static_cast<int>(index)), NameAt(run.names, 1));
      break;
    case Rule::Reserved:
      return Outcome::Empty;
    case Rule::Unknown:
      return Outcome::Unknown;
    // Takes the master table's path for the same id and swaps its leading folder names[0] for
    // pszFolder; a path that does not begin with names[0] is kept whole behind the new folder. The
    // master table must hold no Refolder run, since that run would find itself again without end.
    // The inner call has already applied high detail, hence the direct return.
    case Rule::Refolder: {
      const Run* master = FindRun(filetable::MasterRuns(), nId);
      if (!master) return Outcome::Unknown;
      char original[kPathBuffer];
      Outcome got = ComposeRun(*master, nId, bHighDetail, original, sizeof original);
      if (got != Outcome::Path) return got;
      const char* from = NameAt(run.names, 0);
      size_t fromLength = std::strlen(from);
      const char* rest =
          std::strncmp(original, from, fromLength) == 0 ? original + fromLength : original;
      return ComposePath(pBuffer, nCapacity, "%s%s", run.pszFolder, rest) ? Outcome::Path
                                                                          : Outcome::Empty;
    }
    case Rule::Shadow: {
      // The base path, without its extension.
      char base[256];
      // This is a complete lookup in the running variant, so the answer already carries that
      // variant's folder word. A Shadow run therefore needs kNoFolderWord in a table that has a
      // folder word, or LookUp would add it twice.
      std::snprintf(base, sizeof base, "%s", FILE_GetFileName(nId - run.nParam).c_str());
      size_t length = std::strlen(base);
      if (length == 0) return Outcome::Empty;
      // Counts on a dot and three letters at the end: "unit.tga" has length 8 and is cut to
      // "unit". Four characters or fewer leave an empty base.
      base[length > 4 ? length - 4 : 0] = 0;
      return ComposePath(pBuffer, nCapacity, "%s%s", base, NameAt(run.names, 0)) ? Outcome::Path
                                                                                 : Outcome::Empty;
    }
  }
  if (!ok) return Outcome::Empty;
  if (bHigh) InsertHighDetail(pBuffer, nCapacity);
  return Outcome::Path;
}

// Falls back to the default so that paths can be looked up before the options object exists.
bool HighDetailUnits() {
  return g_pOptions ? g_pOptions->m_bHighDetailUnits : COptionsInfo::kDefaultHighDetailUnits;
}

// Set while a caller asks whether the variant has a file: an unknown id is then no error.
thread_local bool t_bAskingOnly = false;

std::string LookUp(const Table& table, int32_t nId) {
  if (table.pszLogName) LogMessage(LOG_TRACE, "Entering fn: %s(%d)\n", table.pszLogName, nId);
  char pBuffer[kPathBuffer];
  pBuffer[0] = 0;
  Outcome outcome = Outcome::Unknown;
  const Run* run = nullptr;
  // An empty member list admits every id. Otherwise an id outside it stays Unknown even when the
  // master table has it. The table's own runs win over the master runs, so a variant needs to list
  // just its differences.
  if (table.members.empty() || IsMember(table.members, nId)) {
    run = FindRun(table.own, nId);
    if (!run) run = FindRun(filetable::MasterRuns(), nId);
  }
  char relative[kPathBuffer];
  if (run)
    outcome =
        ComposeRun(*run, nId, table.bHighDetail && HighDetailUnits(), relative, sizeof relative);
  switch (outcome) {
    case Outcome::Path: {
      // run is not null here: without a run the outcome stays Unknown. The same holds for
      // relative, which is filled only by ComposeRun.
      const bool bFolderWord = !(run->nFlags & filetable::kNoFolderWord);
      ComposePath(pBuffer, kPathBuffer, "%s%s", bFolderWord ? table.pszFolderWord : "", relative);
      break;
    }
    case Outcome::Empty:
      break;
    case Outcome::Unknown:
      if (t_bAskingOnly) break;
      if (nId >= filetable::kUnitSetFirst && nId <= filetable::kUnitSetLast)
        LogMessage(LOG_WARNING, "Unknown unitset specified\n");
      LogMessage(LOG_ERROR, "FILE_GetFileName(%d) - Unknown fileid specified\n", nId);
      break;
  }
  return pBuffer;
}

// The word ends in a backslash, so callers can join it directly to a relative path. The first set
// bit wins.
const char* VariantFolderWord() {
  if (g_dwGameFlags & GAMEFLAG_PEMRA) return "Pemra\\";
  if (g_dwGameFlags & GAMEFLAG_BRASK) return "Brask\\";
  if (g_dwGameFlags & GAMEFLAG_OZUL) return "Ozul\\";
  if (g_dwGameFlags & GAMEFLAG_ULVO) return "Ulvo\\";
  return "";
}

}  // namespace

const char* FILE_GetColourWord(int nColour) {
  return nColour >= 0 && nColour < 18 ? kColourWords[nColour] : "";
}

std::string FILE_GetBraskFileName(int32_t nFileId) {
  if (g_bBuildClassicWorldMap) return LookUp(filetable::BraskTable(), nFileId);
  return LookUp(filetable::BraskSecondMapTable(), nFileId);
}

std::string FILE_GetPemraFileName(int32_t nFileId) { return LookUp(filetable::PemraTable(), nFileId); }

std::string FILE_GetOzulFileName(int32_t nFileId) { return LookUp(filetable::OzulTable(), nFileId); }

std::string FILE_GetUlvoFileName(int32_t nFileId) { return LookUp(filetable::UlvoTable(), nFileId); }

std::string FILE_GetFileName(int32_t nFileId) {
  LogMessage(LOG_TRACE, "Entering fn: FILE_GetFileName(%d)\n", nFileId);
  // This order differs from the usual variant order: Ozul comes before Brask here.
  if (g_dwGameFlags & GAMEFLAG_PEMRA) return FILE_GetPemraFileName(nFileId);
  if (g_dwGameFlags & GAMEFLAG_OZUL) return FILE_GetOzulFileName(nFileId);
  if (g_dwGameFlags & GAMEFLAG_BRASK) return FILE_GetBraskFileName(nFileId);
  if (g_dwGameFlags & GAMEFLAG_ULVO) return FILE_GetUlvoFileName(nFileId);
  return LookUp(filetable::IrdaTable(), nFileId);
}

// The flag also silences the inner lookup of a Shadow run. It is per thread, so lookups on other
// threads still report unknown ids. Trace lines and the error for a path that does not fit are
// logged as usual.
std::string FILE_GetFileNameIfKnown(int32_t nFileId) {
  t_bAskingOnly = true;
  std::string strPath = FILE_GetFileName(nFileId);
  t_bAskingOnly = false;
  return strPath;
}

bool FILE_Open(CFileStream& fs, int32_t nFileId, const char* pszMode) {
  return fs.Open(FILE_GetFileName(nFileId).c_str(), pszMode);
}

const char* FILE_GetVariantFolder() { return VariantFolderWord(); }

std::string FILE_AddVariantFolder(const char* pszRelativePath) {
  char szPath[kPathBuffer];
  ComposePath(szPath, sizeof szPath, "%s%s", VariantFolderWord(),
              pszRelativePath ? pszRelativePath : "");
  return szPath;
}

// Answers string literals, so this result stays valid, unlike those of the helpers with a static
// buffer.
const char* FILE_GetTerrainFolder() {
  if (g_dwGameFlags & GAMEFLAG_PEMRA) return "Pemra\\terrain\\";
  if (g_dwGameFlags & GAMEFLAG_BRASK) return "Brask\\terrain\\";
  if (g_dwGameFlags & GAMEFLAG_OZUL) return "Ozul\\terrain\\";
  if (g_dwGameFlags & GAMEFLAG_ULVO) return "Ulvo\\terrain\\";
  return "terrain\\";
}

// The buffer is shared by all callers and rewritten on each call, so two threads must not use this
// at the same time.
const char* FILE_GetReplayFolder() {
  static char s_szPath[kPathBuffer];
  if (g_dwGameFlags & GAMEFLAG_ANY_VARIANT)
    ComposePath(s_szPath, sizeof s_szPath, "%sdata\\bttl\\replays\\", VariantFolderWord());
  else
    ComposePath(s_szPath, sizeof s_szPath, "%sdata\\bttl3d\\replays\\", VariantFolderWord());
  return s_szPath;
}

const char* FILE_GetProfilesFolder() {
  static char s_szPath[kPathBuffer];
  ComposePath(s_szPath, sizeof s_szPath, "%sdata\\cmn\\mp_profiles\\", VariantFolderWord());
  return s_szPath;
}

const char* FILE_GetOptionsFileName() {
  static char s_szPath[kPathBuffer];
  ComposePath(s_szPath, sizeof s_szPath, "%sdata\\cmn\\cmn_data_option_settings.opt",
              VariantFolderWord());
  return s_szPath;
}

std::string FILE_GetPlayerFolder() {
  char szPath[kPathBuffer];
  ComposePath(szPath, sizeof szPath, "%sdata\\cmn\\profile%d\\", VariantFolderWord(),
              static_cast<int>(GAME_GetCurrentProfileId()));
  return szPath;
}

// Only the part behind the last slash or backslash survives: for profile 2 under Ozul,
// "Ozul\data\a\x.dat" becomes "Ozul\data\cmn\profile2\x.dat". Shipped files of equal name in
// different folders therefore share one copy, so names that get a copy must be unique.
std::string FILE_GetPlayerCopy(const std::string& strShippedPath) {
  if (strShippedPath.empty()) return {};
  const size_t nSlash = strShippedPath.find_last_of("\\/");
  const std::string strFolder = FILE_GetPlayerFolder();
  if (strFolder.empty()) return {};
  return strFolder + strShippedPath.substr(nSlash == std::string::npos ? 0 : nSlash + 1);
}

std::string FILE_GetPlayerCopyFirst(const std::string& strShippedPath) {
  std::string strCopy = FILE_GetPlayerCopy(strShippedPath);
  // Existence alone decides, and it is tested on the resolved path while the unresolved one is
  // returned.
  if (!strCopy.empty() && plat::FileExists(plat::ResolvePath(strCopy.c_str()).c_str())) return strCopy;
  return strShippedPath;
}

bool FILE_OpenPlayerCopyFirst(CFileStream& fs, const std::string& strShippedPath) {
  const std::string strPath = FILE_GetPlayerCopyFirst(strShippedPath);
  return !strPath.empty() && fs.Open(strPath.c_str(), "rb");
}

bool FILE_OpenPlayerCopyFirst(CFileStream& fs, int32_t nFileId) {
  return FILE_OpenPlayerCopyFirst(fs, FILE_GetFileName(nFileId));
}

// Mode "wb" empties an existing copy at once; where the old copy must survive a failed write, use
// FILE_WritePlayerCopy. An empty shipped path, as from an unknown id, returns false before any
// folder is made.
bool FILE_OpenPlayerCopyForWriting(CFileStream& fs, const std::string& strShippedPath) {
  const std::string strCopy = FILE_GetPlayerCopy(strShippedPath);
  if (strCopy.empty()) return false;
  // A folder that cannot be made fails the open below, which the caller reports.
  (void)plat::CreateDirectories(FILE_GetPlayerFolder().c_str());
  return fs.Open(strCopy.c_str(), "wb");
}

bool FILE_OpenPlayerCopyForWriting(CFileStream& fs, int32_t nFileId) {
  return FILE_OpenPlayerCopyForWriting(fs, FILE_GetFileName(nFileId));
}

bool FILE_WritePlayerCopy(const std::string& strShippedPath,
                          const std::function<bool(CFileStream&)>& fnWrite) {
  const std::string strCopy = FILE_GetPlayerCopy(strShippedPath);
  if (strCopy.empty()) return false;
  // A folder that cannot be made fails the open below.
  (void)plat::CreateDirectories(FILE_GetPlayerFolder().c_str());
  return WriteFileAtomically(strCopy, fnWrite);
}

std::string FILE_GetPlayerOptionsFileName() { return FILE_GetPlayerCopy(FILE_GetOptionsFileName()); }

void FILE_GetMinimapFileName(const char* pszTerrainDataName, CMyString& strOut) {
  static char s_szPath[kPathBuffer];
  ComposePath(s_szPath, sizeof s_szPath, "%sImages\\bttl\\mapdata\\%sMinimap.bmp",
              VariantFolderWord(), pszTerrainDataName ? pszTerrainDataName : "");
  CFileStream probe;
  // Opening the file is the test for its presence. A name too long for the buffer leaves the path
  // empty and so leads to the default picture, which is returned without a test.
  if (s_szPath[0] && probe.Open(s_szPath, "rb")) {
    probe.Close();
    strOut.AssignText(s_szPath);
    return;
  }
  strOut.AssignText(
      FILE_AddVariantFolder("Images\\bttl\\mapdata\\bttl_data_TerrainDataDefaultMinimap.bmp").c_str());
}
