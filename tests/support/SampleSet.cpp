/*
 * Gives tests working copies of the shared sample set and detects writes to it. CopySampleSet
 * passes each entry to CopyEntry, which mirrors it and notes the linked pictures; an environment
 * registered with googletest compares their write times after all tests have run. Separately, a
 * snapshot hashes the regular files of a working copy, and ChangedSince hashes them again to find
 * differences.
 */
#include "support/SampleSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "sampledata/SampleData.h"

namespace fs = std::filesystem;

const std::string& SharedSampleSetDir() {
  static const std::string dir = DRAVOLEN_TEST_SAMPLE_DIR;
  return dir;
}

namespace {

// The shared pictures linked by this process, and when the first was linked. A test that wrote
// through a link, or wrote into the shared set itself, would change the set under every other
// test; the check at the end of the program names such a picture.
struct LinkedPictures {
  std::set<std::string> targets;
  fs::file_time_type since{};
};

LinkedPictures& Linked() {
  static LinkedPictures linked;
  return linked;
}

class SharedPicturesUnchanged : public testing::Environment {
 public:
  void TearDown() override {
    const LinkedPictures& linked = Linked();
    for (const std::string& target : linked.targets) {
      std::error_code ec;
      const fs::file_time_type written = fs::last_write_time(target, ec);
      if (!ec && written > linked.since)
        ADD_FAILURE() << "a test wrote the shared sample picture " << target
                      << "; a test writes only its own working copy";
    }
  }
};

// Registered during static initialization, before the tests run. Googletest owns the environment
// and deletes it, so nothing here may.
[[maybe_unused]] testing::Environment* const g_sharedPicturesCheck =
    testing::AddGlobalTestEnvironment(new SharedPicturesUnchanged);

void CopyEntry(const fs::path& from, const fs::path& to) {
  LinkedPictures& linked = Linked();
  // Taken before the first link is made and kept once targets are noted; a later copy that moved
  // it forward would hide writes made in between.
  if (linked.targets.empty()) linked.since = fs::file_time_type::clock::now();
  std::vector<std::string> made;
  std::string error;
  if (!sampledata::MirrorDataSet(from.string(), to.string(), &made, &error)) ADD_FAILURE() << error;
  linked.targets.insert(made.begin(), made.end());
}

}  // namespace

void CopySampleSet(const std::string& dest, std::initializer_list<const char*> entries) {
  const fs::path src = SharedSampleSetDir();
  if (!fs::is_directory(src)) {
    ADD_FAILURE() << "the sample set is missing at " << src
                  << " (build the test_sample_set target)";
    return;
  }
  if (entries.size() == 0) {
    for (const auto& entry : fs::directory_iterator(src))
      CopyEntry(entry.path(), fs::path(dest) / entry.path().filename());
    return;
  }
  for (const char* name : entries) {
    if (!fs::exists(src / name)) {
      ADD_FAILURE() << "the sample set has no " << name;
      // Goes on with the other names, so one run reports every missing entry.
      continue;
    }
    CopyEntry(src / name, fs::path(dest) / name);
  }
}

CSampleFilesSnapshot::CSampleFilesSnapshot(const std::string& dir) : m_dir(dir), m_files(Take(dir)) {
  // Only what the set ships: the program's log and the files a test made are the run's own.
  for (auto it = m_files.begin(); it != m_files.end();)
    it = fs::is_regular_file(fs::path(SharedSampleSetDir()) / it->first)
             ? std::next(it)
             : m_files.erase(it);
}

std::map<std::string, std::pair<uint64_t, uint64_t>> CSampleFilesSnapshot::Take(const std::string& dir) {
  std::map<std::string, std::pair<uint64_t, uint64_t>> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // The link test is needed because is_regular_file follows links and would accept a linked
    // picture.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    uint64_t hash = 0xCBF29CE484222325ull, size = 0;
    char buffer[1 << 16];
    // The last read usually falls short and fails, yet its bytes count: 70000 bytes come as 65536,
    // then 4464, and the next read gets 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      for (std::streamsize i = 0; i < in.gcount(); ++i)
        hash = (hash ^ static_cast<uint8_t>(buffer[i])) * 0x100000001B3ull;
      size += static_cast<uint64_t>(in.gcount());
    }
    files[fs::relative(it->path(), dir).string()] = {hash, size};
  }
  return files;
}

std::vector<std::string> CSampleFilesSnapshot::ChangedSince() const {
  const auto now = Take(m_dir);
  std::vector<std::string> changed;
  for (const auto& [rel, value] : m_files) {
    const auto it = now.find(rel);
    // A file rewritten with the same bytes does not count as changed, while one replaced by a link
    // does, because Take skips links.
    if (it == now.end() || it->second != value) changed.push_back(rel);
  }
  return changed;
}
