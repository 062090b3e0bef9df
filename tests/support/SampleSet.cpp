#include "support/SampleSet.h"

#include <gtest/gtest.h>

#include <filesystem>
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

[[maybe_unused]] testing::Environment* const g_sharedPicturesCheck =
    testing::AddGlobalTestEnvironment(new SharedPicturesUnchanged);

void CopyEntry(const fs::path& from, const fs::path& to) {
  LinkedPictures& linked = Linked();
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
      continue;
    }
    CopyEntry(src / name, fs::path(dest) / name);
  }
}
