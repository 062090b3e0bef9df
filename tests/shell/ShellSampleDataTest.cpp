#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "foundation/io/FileStream.h"
#include "sampledata/SampleData.h"
#include "sampledata/ShellFiles.h"
#include "sampledata/WorldMapFiles.h"
#include "shell/FileDefs.h"
#include "shell/InputParams.h"
#include "shell/OptionsInfo.h"
#include "support/SampleSet.h"
#include "support/ShellTestSupport.h"

namespace {

class ShellSampleDataTest : public ShellTest {
 protected:
  // The game's own readers on the files in the working folder; nothing may be logged.
  void ReadBack() {
    COptionsInfo options;
    EXPECT_TRUE(GAME_ReadOptionsFile(options));
    EXPECT_EQ(options.m_nVersion, 14);
    CInputParams params;
    EXPECT_TRUE(params.Read(10007));
    EXPECT_EQ(params.m_nParam1, 1);
    EXPECT_EQ(params.m_nParam4, 5);
    EXPECT_EQ(params.m_nParam5, 4);
    EXPECT_EQ(params.m_nParam10, 10);
    EXPECT_EQ(NewLog(), "");
  }
};

TEST_F(ShellSampleDataTest, TheBraskSetHoldsWhatTheShellReads) {
  g_dwGameFlags = 0;  // the writer sets the build's flags itself
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(m_dir.Path(), &error)) << error;
  EXPECT_EQ(g_dwGameFlags, 0u) << "the flags are put back";
  GAME_SetBuildGameFlags();
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/cmn_data_option_settings.opt").empty());
  EXPECT_FALSE(m_dir.ReadAll("Brask/data/cmn/cmn_data_InputParams.ini").empty());
  ReadBack();
  // The Brask table names no profile list, so the set has none.
  EXPECT_EQ(m_dir.ReadAll("Brask/data/cmn/game_profile_list.gpl"), "");
  // A set written over an earlier one builds its map caches again instead of reading the old.
  EXPECT_TRUE(sampledata::WriteWorldMapFiles(m_dir.Path(), &error)) << error;
}

// The game loads a picture by its name's last three letters: every picture of the set is of the
// kind its name says.
TEST(SampleSetPictures, EachPictureIsOfTheKindItsNameSays) {
  int nPictures = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(SharedSampleSetDir())) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".jpg" && ext != ".bmp") continue;
    std::ifstream in(e.path(), std::ios::binary);
    unsigned char head[2] = {0, 0};
    in.read(reinterpret_cast<char*>(head), 2);
    if (ext == ".jpg")
      EXPECT_TRUE(head[0] == 0xFF && head[1] == 0xD8) << e.path() << " is no JPEG";
    else
      EXPECT_TRUE(head[0] == 'B' && head[1] == 'M') << e.path() << " is no BMP";
    ++nPictures;
  }
  EXPECT_GT(nPictures, 1000);
}

// Identical pictures, fields, films and sounds are one file linked under each name; a file the
// game writes in place (options, persons, formation lists, tactics, move-cost caches) is never
// linked, so a player's change to it stays in it.
TEST(SampleSetPictures, IdenticalReadOnlyFilesAreWrittenOnceAndWrittenFilesNever) {
  namespace fs = std::filesystem;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  const std::string written[] = {".opt", ".per", ".fed", ".tci", ".tbl", ".key", ".ini", ".gpl"};
  auto readAll = [](const fs::path& p) {
    std::string bytes(fs::file_size(p), '\0');
    std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  };
  std::map<size_t, fs::path> byHash;
  int nLinked = 0;
  for (const auto& e : fs::recursive_directory_iterator(SharedSampleSetDir())) {
    if (!e.is_regular_file() || e.is_symlink()) continue;
    const std::string ext = lower(e.path().extension().string());
    if (std::find(std::begin(written), std::end(written), ext) != std::end(written)) {
      EXPECT_EQ(e.hard_link_count(), 1u) << e.path() << " is written by the game and linked";
      continue;
    }
    if (ext != ".bmp" && ext != ".jpg" && ext != ".ted" && ext != ".tnv") continue;
    if (e.hard_link_count() > 1) ++nLinked;
    const std::string bytes = readAll(e.path());
    auto [at, bNew] = byHash.emplace(std::hash<std::string>()(bytes), e.path());
    if (!bNew && !fs::equivalent(at->second, e.path())) {
      EXPECT_NE(readAll(at->second), bytes) << e.path() << " copies " << at->second;
    }
  }
  EXPECT_GT(nLinked, 100);
}

TEST_F(ShellSampleDataTest, WhereTheTableNamesTheProfileListItIsWrittenToo) {
  SetVariant(EGameVariant::Irda);
  std::string error;
  ASSERT_TRUE(sampledata::WriteShellFilesOfRunningVariant(m_dir.Path(), &error)) << error;
  ReadBack();
  CFileStream fs;
  ASSERT_TRUE(FILE_Open(fs, 6, "rb"));
  int32_t version = 0, count = 0, nextId = 0, id = 0;
  EXPECT_TRUE(fs.ReadInt(version) && fs.ReadInt(count) && fs.ReadInt(nextId) && fs.ReadInt(id));
  char name[16];
  EXPECT_TRUE(fs.ReadString(name, sizeof name));
  EXPECT_EQ(version, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(nextId, 1);
  EXPECT_EQ(id, 1);
  EXPECT_STREQ(name, "default");
  EXPECT_EQ(fs.GetRemaining(), 0u);
}

}  // namespace
