// The persons files of the sample set as the game reads and writes them: the lobby loads a persons
// file and saves it again, and the reader repairs what it takes for out of range while it reads.
// A sample file that holds such a value changes through a load and a save; one that holds none
// comes back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"

namespace {

std::string SamplePersonFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsPersonsFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".per";
}

// Where the two byte strings differ: the first offset and the count of differing bytes.
std::string DescribeDifference(const std::string& a, const std::string& b) {
  std::ostringstream s;
  if (a.size() != b.size()) s << a.size() << " bytes read, " << b.size() << " written; ";
  size_t nFirst = std::string::npos, nCount = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) {
      if (nFirst == std::string::npos) nFirst = i;
      ++nCount;
    }
  if (nCount) s << nCount << " bytes differ, the first at offset " << nFirst;
  return s.str();
}

}  // namespace

TEST(SamplePersonFilesTest, EveryPersonsFileWritesBackTheBytesItWasReadFrom) {
  TempWorkDir work;
  const std::string copy = work.Path() + "/written.per";
  int nFiles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedSampleSetDir())) {
    if (!entry.is_regular_file() || !IsPersonsFile(entry.path())) continue;
    ++nFiles;
    const std::string name = entry.path().string();
    const std::string stored = SamplePersonFileBytes(entry.path());
    ASSERT_FALSE(stored.empty()) << name;

    CPersonList persons;
    {
      CFileStream in;
      ASSERT_TRUE(in.Open(name.c_str(), "rb")) << name;
      ASSERT_TRUE(persons.Read(in, false)) << name;
      EXPECT_EQ(in.GetRemaining(), 0u) << name << ": bytes after the list";
    }
    EXPECT_GT(persons.GetCount(), 0) << name;
    {
      CFileStream out;
      ASSERT_TRUE(out.Open(copy.c_str(), "wb")) << copy;
      EXPECT_TRUE(persons.Write(out, false)) << name;
      EXPECT_FALSE(out.HasError()) << name;
    }
    persons.Clear(true);

    const std::string written = SamplePersonFileBytes(copy);
    EXPECT_TRUE(written == stored) << name << ": " << DescribeDifference(stored, written);
  }
  EXPECT_GT(nFiles, 0) << "no persons file in " << SharedSampleSetDir();
}
