#include "support/SampleSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

const std::string& SharedSampleSetDir() {
  static const std::string dir = DRAVOLEN_TEST_SAMPLE_DIR;
  return dir;
}

namespace {

// Pictures are nearly all of the set's bytes (the backgrounds alone are megabytes each), and the
// game only reads them, so a working copy links them to the shared set instead of copying them.
// Every other file is copied: campaign records, caches and settings are written by the game.
bool IsLinkedPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".bmp" || ext == ".jpg";
}

// The shared pictures linked by this process, and when the first was linked. A test that wrote
// through a link would change the set under every other test; the check at the end of the program
// names such a picture so the test can remove its link before writing.
struct LinkedPictures {
  std::set<fs::path> targets;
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
    for (const fs::path& target : linked.targets) {
      std::error_code ec;
      const fs::file_time_type written = fs::last_write_time(target, ec);
      if (!ec && written > linked.since)
        ADD_FAILURE() << "a test wrote through its link into the shared sample picture " << target
                      << "; remove the link before writing the picture";
    }
  }
};

[[maybe_unused]] testing::Environment* const g_sharedPicturesCheck =
    testing::AddGlobalTestEnvironment(new SharedPicturesUnchanged);

void Fail(const fs::path& from, const fs::path& to, const std::error_code& ec) {
  ADD_FAILURE() << "cannot copy " << from << " to " << to << ": " << ec.message();
}

void CopyEntry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::is_directory(from)) {
    fs::create_directories(to, ec);
    if (ec) return Fail(from, to, ec);
    for (const auto& entry : fs::directory_iterator(from))
      CopyEntry(entry.path(), to / entry.path().filename());
    return;
  }
  fs::remove(to, ec);
  if (IsLinkedPicture(from)) {
    LinkedPictures& linked = Linked();
    if (linked.targets.empty()) linked.since = fs::file_time_type::clock::now();
    fs::create_symlink(fs::absolute(from), to, ec);
    if (!ec) {
      linked.targets.insert(fs::absolute(from));
      return;
    }
  }
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) Fail(from, to, ec);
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
