// dravolen-sampledata DIR: writes the sample data set into DIR.
#include <cstdio>
#include <string>

#include "sampledata/SampleData.h"

int main(int argc, char** argv) {
  // An argument that starts with a dash is an option this tool does not have (--help, say), not a
  // folder to fill with a whole data set.
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: dravolen-sampledata DIR\n");
    return 2;
  }
  std::string error;
  if (!sampledata::WriteSampleData(argv[1], &error)) {
    std::fprintf(stderr, "dravolen-sampledata: cannot write %s\n", error.c_str());
    return 1;
  }
  return 0;
}
