// The main of a fuzz target built without libFuzzer: it feeds each file it is given (or each file
// of each folder it is given, in name order) to the target once, so the normal build runs every
// target over its seeds and over inputs a fuzzing run kept. A target that finds a fault aborts,
// and the program with it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
namespace fs = std::filesystem;

bool Feed(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  (void)LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE|FOLDER ...\n", argv[0]);
    return 2;
  }
  int nFed = 0;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const fs::directory_entry& e : fs::directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(fs::absolute(e.path()));
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(fs::absolute(argv[i]));
    }
    for (const fs::path& f : files) {
      if (!Feed(f)) return 1;
      ++nFed;
    }
  }
  std::printf("%s: %d inputs read\n", argv[0], nFed);
  // No input at all is a corpus that was never written: a run that read nothing proves nothing.
  return nFed > 0 ? 0 : 1;
}
