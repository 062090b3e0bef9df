// dravolen-sampledata DIR: writes the sample data set into DIR.
// dravolen-sampledata --mirror SET DIR: makes DIR a working copy of a written set that never
// changes it (pictures linked, every other file copied), for runs that each need a set of their own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "sampledata/SampleData.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--mirror") == 0) {
    std::string error;
    if (!sampledata::MirrorDataSet(argv[2], argv[3], nullptr, &error)) {
      std::fprintf(stderr, "dravolen-sampledata: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  // An argument that starts with a dash is an option this tool does not have (--help, say), not a
  // folder to fill with a whole data set.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: dravolen-sampledata DIR\n       dravolen-sampledata --mirror SET DIR\n");
    return 2;
  }
  std::string error;
  errno = 0;
  if (!sampledata::WriteSampleData(argv[1], &error)) {
    // The system's reason (a full disk, say) is what a reader of a build log needs to act on.
    const int why = errno;
    std::fprintf(stderr, "dravolen-sampledata: cannot write %s%s%s%s\n", error.c_str(),
                 why ? " (" : "", why ? std::strerror(why) : "", why ? ")" : "");
    return 1;
  }
  return 0;
}
