#include <unistd.h>

#include <string>

#include "platform/FileSystem.h"
#include "support/TempWorkDir.h"

using FileSystemTest = WorkDirTest;

TEST_F(FileSystemTest, ResolvesWindowsPathsCaseInsensitively) {
  m_dir.WriteAll("Brask/Data/cmn/Options.OPT", "x");
  struct Case {
    const char* asked;
    const char* expected;
  } cases[] = {
      {"Brask\\data\\CMN\\options.opt", "Brask/Data/cmn/Options.OPT"},
      {"brask\\\\data//cmn\\Options.opt", "Brask/Data/cmn/Options.OPT"},
      {"BRASK/DATA/cmn/", "Brask/Data/cmn"},
      // A missing file keeps the spelling asked for below the last existing folder.
      {"brask\\data\\cmn\\New\\File.txt", "Brask/Data/cmn/New/File.txt"},
      {".\\brask", "./Brask"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.asked), c.expected) << c.asked;
  EXPECT_TRUE(plat::FileExists("BRASK\\DATA\\CMN\\OPTIONS.OPT"));
  EXPECT_FALSE(plat::FileExists("BRASK\\DATA\\CMN\\missing.opt"));
}

TEST_F(FileSystemTest, OpenReadWriteSeekAndDelete) {
  plat::HFILE w = plat::OpenFile("Dir\\a.bin", plat::OpenMode::Write);
  EXPECT_EQ(w, plat::InvalidFile()) << "the folder does not exist yet";
  ASSERT_TRUE(plat::CreateDirectories("Dir\\Sub"));
  w = plat::OpenFile("dir\\a.bin", plat::OpenMode::Write);
  ASSERT_NE(w, plat::InvalidFile());
  EXPECT_EQ(plat::WriteFile(w, "hello", 5), 5u);
  EXPECT_EQ(plat::ReadFile(w, nullptr, 0), 0u);
  plat::CloseFile(w);

  plat::HFILE r = plat::OpenFile("DIR\\A.BIN", plat::OpenMode::Read);
  ASSERT_NE(r, plat::InvalidFile());
  EXPECT_EQ(plat::GetFileSize(r), 5);
  char buf[8] = {};
  EXPECT_EQ(plat::SeekFile(r, 2, plat::SeekFrom::Begin), 2);
  EXPECT_EQ(plat::ReadFile(r, buf, 8), 3u);
  EXPECT_STREQ(buf, "llo");
  FILETIME created, accessed, written;
  ASSERT_TRUE(plat::GetFileTimes(r, &created, &accessed, &written));
  // 2020-01-01 is 132223104000000000 ticks after 1601.
  uint64_t ticks = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  EXPECT_GT(ticks, 132223104000000000ull);
  plat::CloseFile(r);

  EXPECT_TRUE(plat::DeleteFile("dir\\A.bin"));
  EXPECT_FALSE(plat::FileExists("Dir/a.bin"));
  EXPECT_FALSE(plat::DeleteFile("Dir/a.bin"));
}

TEST_F(FileSystemTest, FindFilesMatchesPatternsInNameOrder) {
  for (const char* name : {"saves/b.ste", "saves/A.STE", "saves/c.slt", "saves/ab.ste"})
    m_dir.WriteAll(name, "1");
  std::vector<std::string> names;
  for (const auto& f : plat::FindFiles("SAVES\\*.ste")) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.STE", "ab.ste", "b.ste"}));
  names.clear();
  for (const auto& f : plat::FindFiles("saves\\?.s*")) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.STE", "b.ste", "c.slt"}));
  EXPECT_TRUE(plat::FindFiles("nowhere\\*").empty());
}

TEST(TempFileNameTest, CarriesPrefixProcessAndNumber) {
  std::string a = plat::TempFileName(".", "LISTS", 1);
  std::string b = plat::TempFileName(".", "LIS", 2);
  EXPECT_EQ(a.rfind("./LIS", 0), 0u);
  EXPECT_NE(a.find(std::to_string(::getpid())), std::string::npos);
  EXPECT_NE(a, b);
}
