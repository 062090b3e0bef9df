// The sample data set a benchmark runs on, written once per process into a temporary folder of
// its own (so two runs side by side do not remove each other's set) and removed when the
// process ends.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "sampledata/SampleData.h"

namespace bench {

// The set's folder, named after `pszName` and the process; "" when it could not be written (the
// reason is printed). Written on the first call only.
inline const std::string& TemporarySampleSet(const char* pszName) {
  // At namespace scope in effect (a function's static), so it outlives the exit handler.
  static std::string s_strDir;
  static const bool bWritten = [pszName] {
    const auto path = std::filesystem::temp_directory_path() /
                      (std::string("dravolen-bench-") + pszName + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
    std::string error;
    if (!sampledata::WriteSampleData(path.string(), &error)) {
      std::fprintf(stderr, "sample data: %s\n", error.c_str());
      return false;
    }
    s_strDir = path.string();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(s_strDir, ec);
    });
    return true;
  }();
  static const std::string kNone;
  return bWritten ? s_strDir : kNone;
}

}  // namespace bench
