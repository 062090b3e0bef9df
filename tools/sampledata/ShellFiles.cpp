#include "sampledata/ShellFiles.h"

#include <cstdint>

#include "foundation/io/FileStream.h"
#include "platform/FileSystem.h"
#include "sampledata/SampleData.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/GameProfileList.h"
#include "shell/OptionsInfo.h"

namespace sampledata {

namespace {

constexpr int32_t kInputParamsFileId = 10007;
constexpr int32_t kProfileListFileId = 6;

bool Fail(const std::string& dir, const char* relative, std::string* error) {
  if (error) *error = dir + "/" + relative;
  return false;
}

// The file alternates comment lines and value lines: the line after a value is always skipped.
const char kInputParams[] =
    "% Input parameters of the game: ten integers.\n"
    "% Each value stands on the line after a comment line.\n"
    "% 1\n1\n% 2\n2\n% 3\n3\n% 4\n4\n% 5\n5\n% 6\n6\n% 7\n7\n% 8\n8\n% 9\n9\n% 10\n10\n";

}  // namespace

bool WriteShellFilesOfRunningVariant(const std::string& dir, std::string* error) {
  {
    // A fresh record as the game writes it when a screen first saves the options.
    COptionsInfo options;
    CFileStream fs;
    if (!OpenInDir(fs, dir, FILE_GetOptionsFileName(), error)) return false;
    if (!options.Write(fs)) return Fail(dir, FILE_GetOptionsFileName(), error);
  }
  {
    const std::string path = FILE_GetFileName(kInputParamsFileId);
    CFileStream fs;
    if (!OpenInDir(fs, dir, path.c_str(), error)) return false;
    if (!fs.Write(kInputParams, sizeof kInputParams - 1)) return Fail(dir, path.c_str(), error);
  }
  // Only the Irda table names the profile list (elsewhere asking for it logs an unknown id);
  // the intro screen creates it so.
  if (GAME_IsIrda()) {
    std::string path = FILE_GetFileName(kProfileListFileId);
    CGameProfileList list;
    list.Add("default");
    list.m_nNextId = 1;
    CFileStream fs;
    if (!OpenInDir(fs, dir, path.c_str(), error)) return false;
    if (!list.Write(fs)) return Fail(dir, path.c_str(), error);
  }
  return true;
}

bool WriteShellFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  bool ok = WriteShellFilesOfRunningVariant(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
