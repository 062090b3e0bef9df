#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

void EnterOwnFolder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::filesystem::path dir = base / ("dravolen-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
}

}  // namespace

std::string PutInput(const uint8_t* data, size_t size, const char* name) {
  EnterOwnFolder();
  std::remove(name);
  if (FILE* f = std::fopen(name, "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return name;
}

void Check(const robustness::Outcome& outcome, const char* reader) {
  if (outcome.fault.empty()) return;
  std::fprintf(stderr, "%s: %s\n", reader, outcome.fault.c_str());
  std::abort();
}

}  // namespace fuzz
