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
      // Spelt as it stands, a path keeps its spelling with its separators made single.
      {"Brask/Data/cmn/Options.OPT", "Brask/Data/cmn/Options.OPT"},
      {"Brask\\Data//cmn\\Options.OPT", "Brask/Data/cmn/Options.OPT"},
      {"Brask/Data/./cmn/../cmn/Options.OPT", "Brask/Data/./cmn/../cmn/Options.OPT"},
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

// Reads of every size and seeks of every kind, before, inside and past what the handle holds
// read ahead, give the file's bytes at the places a plain file would: positions, short reads at
// the end, failed seeks that leave the place unchanged.
TEST_F(FileSystemTest, ReadsAndSeeksAnywhereGiveTheFilesBytes) {
  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919u) >> 3);
  m_dir.WriteAll("big.bin", bytes);
  plat::HFILE r = plat::OpenFile("big.bin", plat::OpenMode::Read);
  ASSERT_NE(r, plat::InvalidFile());
  struct Step {
    plat::SeekFrom from;
    int64_t offset;
    size_t read;
    int64_t place;        // where the seek lands, -1 a refused seek
  } steps[] = {
      {plat::SeekFrom::Current, 0, 3, 0},          {plat::SeekFrom::Current, 0, 5, 3},
      {plat::SeekFrom::Current, -4, 10, 4},        {plat::SeekFrom::Begin, 30000, 4000, 30000},
      {plat::SeekFrom::Current, -20000, 2, 14000}, {plat::SeekFrom::Current, 40000, 70000, 54002},
      {plat::SeekFrom::End, -10, 4, 99990},        {plat::SeekFrom::Current, -100000, 1, -1},
      {plat::SeekFrom::Begin, 1, 40000, 1},        {plat::SeekFrom::Current, 16, 1, 40017},
      {plat::SeekFrom::End, 5, 1, 100005},         {plat::SeekFrom::Begin, 99999, 8, 99999},
  };
  int64_t place = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE("seek to " + std::to_string(s.offset) + ", read " + std::to_string(s.read));
    const int64_t want = s.place < 0 ? -1 : s.place;
    EXPECT_EQ(plat::SeekFile(r, s.offset, s.from), want);
    if (s.place >= 0) place = s.place;
    EXPECT_EQ(plat::SeekFile(r, 0, plat::SeekFrom::Current), place);
    std::string got(s.read, '\0');
    const size_t n = plat::ReadFile(r, got.data(), s.read);
    const size_t left = place < static_cast<int64_t>(bytes.size()) ? bytes.size() - place : 0;
    ASSERT_EQ(n, std::min(s.read, left));
    EXPECT_EQ(got.substr(0, n), bytes.substr(std::min<size_t>(place, bytes.size()), n));
    place += static_cast<int64_t>(n);
    EXPECT_EQ(plat::SeekFile(r, 0, plat::SeekFrom::Current), place);
  }
  plat::CloseFile(r);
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

// Writes of every size, held by the handle and handed on as it fills, give the file a plain
// writer gives it: small writes round a large one and across the buffer's edge, a size asked
// part way, a seek back to mend a header and one past the end that leaves a hole.
TEST_F(FileSystemTest, WritesOfAnySizeGiveTheFileAPlainWriterGives) {
  std::string want;
  plat::HFILE w = plat::OpenFile("out.bin", plat::OpenMode::Write);
  ASSERT_NE(w, plat::InvalidFile());
  auto put = [&](size_t n, char base) {
    std::string part(n, '\0');
    for (size_t i = 0; i < n; ++i) part[i] = static_cast<char>(base + i % 61);
    EXPECT_EQ(plat::WriteFile(w, part.data(), n), n);
    want += part;
  };
  put(4, 'a');
  for (int i = 0; i < 9000; ++i) put(4, static_cast<char>('A' + i % 7));  // past one buffer
  put(70000, '0');                                                        // more than a buffer
  put(1, 'z');
  EXPECT_EQ(plat::GetFileSize(w), static_cast<int64_t>(want.size()));
  put(32767, 'k');
  put(2, 'q');
  EXPECT_EQ(plat::SeekFile(w, 0, plat::SeekFrom::Current), static_cast<int64_t>(want.size()));
  EXPECT_EQ(plat::SeekFile(w, 1, plat::SeekFrom::Begin), 1);
  EXPECT_EQ(plat::WriteFile(w, "MNO", 3), 3u);
  want[1] = 'M';
  want[2] = 'N';
  want[3] = 'O';
  EXPECT_EQ(plat::SeekFile(w, static_cast<int64_t>(want.size()) + 10, plat::SeekFrom::Begin),
            static_cast<int64_t>(want.size()) + 10);
  want += std::string(10, '\0');
  put(5, 'e');
  EXPECT_TRUE(plat::CloseFile(w));
  EXPECT_EQ(m_dir.ReadAll("out.bin"), want);
}

// A device that takes no bytes: the writes it holds fail where they are handed on (a write
// that fills the buffer, a flush, the close), never as written.
TEST_F(FileSystemTest, WritesThatCannotLandFail) {
  plat::HFILE w = plat::OpenFile("/dev/full", plat::OpenMode::Write);
  ASSERT_NE(w, plat::InvalidFile());
  const std::string block(1000, 'x');
  size_t taken = 0;
  for (int i = 0; i < 40 && plat::WriteFile(w, block.data(), block.size()) == block.size(); ++i)
    taken += block.size();
  EXPECT_LE(taken, 32u * 1024) << "a full buffer must be handed on";
  EXPECT_EQ(plat::WriteFile(w, "ab", 2), 2u);
  EXPECT_FALSE(plat::FlushFile(w));
  EXPECT_EQ(plat::WriteFile(w, "ab", 2), 2u);
  EXPECT_FALSE(plat::CloseFile(w));
}
