#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/io/AtomicWrite.h"
#include "foundation/io/FileStream.h"
#include "support/TempWorkDir.h"

using AtomicWriteTest = WorkDirTest;

namespace {

std::function<bool(CFileStream&)> Writes(const std::string& bytes, bool bAnswer = true) {
  return [bytes, bAnswer](CFileStream& fs) { return fs.Write(bytes.data(), bytes.size()) && bAnswer; };
}

using Names = std::vector<std::string>;

}  // namespace

TEST_F(AtomicWriteTest, WritesTheBytesOverTheOldFileAndLeavesNothingElse) {
  ASSERT_TRUE(WriteFileAtomically("save.bin", Writes("first")));
  EXPECT_EQ(m_dir.ReadAll("save.bin"), "first");
  ASSERT_TRUE(WriteFileAtomically("save.bin", Writes("second, longer")));
  EXPECT_EQ(m_dir.ReadAll("save.bin"), "second, longer");
  ASSERT_TRUE(WriteFileAtomically("save.bin", Writes("")));
  EXPECT_EQ(m_dir.ReadAll("save.bin"), "");
  // A game path: its separators and letter case are resolved as every other path of the game.
  std::filesystem::create_directory("Saves");
  ASSERT_TRUE(WriteFileAtomically("saves\\slot.bin", Writes("in the folder")));
  EXPECT_EQ(m_dir.ReadAll("Saves/slot.bin"), "in the folder");
  EXPECT_EQ(m_dir.List(), (Names{"Saves", "save.bin"}));
}

TEST_F(AtomicWriteTest, AFailedWriteKeepsTheOldFileAndRemovesTheTemporary) {
  struct Case {
    const char* what;
    const char* path;
    std::function<bool(CFileStream&)> write;
  };
  std::filesystem::create_directories("busy/inside");  // a folder where the file would go
  const Case cases[] = {
      {"the writer fails after writing", "save.bin", Writes("half", false)},
      {"no writer", "save.bin", nullptr},
      {"the stream cannot take the bytes", "save.bin",
       [](CFileStream& fs) {
         fs.Close();  // every later write of the stream fails
         fs.Write("x", 1);
         return true;
       }},
      {"the rename cannot replace the target", "busy", Writes("new")},
      {"the folder is missing", "missing/save.bin", Writes("new")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_dir.WriteAll("save.bin", "old");
    EXPECT_FALSE(WriteFileAtomically(c.path, c.write));
    EXPECT_EQ(m_dir.ReadAll("save.bin"), "old");
    EXPECT_EQ(m_dir.List(), (Names{"busy", "save.bin"}));
    EXPECT_TRUE(std::filesystem::exists("busy/inside"));
  }
}

// Two writes of one file at once (here the second made from inside the first) each have their own
// temporary: with a shared name the second would cut the first's bytes short and take its file.
TEST_F(AtomicWriteTest, TemporaryNamesDoNotCollide) {
  m_dir.WriteAll("save.bin.tmp", "someone else's");
  const std::string strA = AtomicWrite_NextTemporaryName("save.bin");
  const std::string strB = AtomicWrite_NextTemporaryName("save.bin");
  EXPECT_NE(strA, strB);
  EXPECT_EQ(std::filesystem::path(strA).parent_path(), std::filesystem::path("."));
  bool bInner = false;
  ASSERT_TRUE(WriteFileAtomically("save.bin", [&](CFileStream& fs) {
    fs.Write("outer ", 6);
    bInner = WriteFileAtomically("save.bin", Writes("inner"));
    EXPECT_EQ(m_dir.ReadAll("save.bin"), "inner") << "the inner write is in place";
    return fs.Write("whole", 5);
  }));
  EXPECT_TRUE(bInner);
  EXPECT_EQ(m_dir.ReadAll("save.bin"), "outer whole");
  EXPECT_EQ(m_dir.ReadAll("save.bin.tmp"), "someone else's");
  EXPECT_EQ(m_dir.List(), (Names{"save.bin", "save.bin.tmp"}));
}

// A group changes whole or not at all: when the second file cannot be put in place, the first
// gets its old bytes back (or is gone again when it was new).
TEST_F(AtomicWriteTest, AGroupOfFilesChangesTogetherOrNotAtAll) {
  ASSERT_TRUE(WriteFileAtomically({{"a.bin", Writes("a1")}, {"b.bin", Writes("b1")}}));
  EXPECT_EQ(m_dir.ReadAll("a.bin"), "a1");
  EXPECT_EQ(m_dir.ReadAll("b.bin"), "b1");

  EXPECT_FALSE(WriteFileAtomically({{"a.bin", Writes("a2")}, {"b.bin", Writes("b2", false)}}));
  EXPECT_EQ(m_dir.ReadAll("a.bin"), "a1");
  EXPECT_EQ(m_dir.ReadAll("b.bin"), "b1");

  std::filesystem::create_directories("busy/inside");
  EXPECT_FALSE(WriteFileAtomically({{"a.bin", Writes("a3")}, {"busy", Writes("b3")}}));
  EXPECT_EQ(m_dir.ReadAll("a.bin"), "a1") << "the first file's old bytes are back";
  EXPECT_FALSE(WriteFileAtomically({{"new.bin", Writes("n")}, {"busy", Writes("b3")}}));
  EXPECT_EQ(m_dir.List(), (Names{"a.bin", "b.bin", "busy"})) << "no new file, no temporary";
}
