#include "support/SampleSet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

const std::string& SharedSampleSetDir() {
  static const std::string dir = DRAVOLEN_TEST_SAMPLE_DIR;
  return dir;
}

namespace {

void CopyEntry(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) ADD_FAILURE() << "cannot copy " << from << " to " << to << ": " << ec.message();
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
