#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

std::filesystem::path g_ownFolder;

// The folder goes with a process that ends normally (a run over a corpus); one that a fault
// stops keeps it, with the input that stopped it.
void RemoveOwnFolder() {
  std::error_code ec;
  std::filesystem::current_path(g_ownFolder.parent_path(), ec);
  std::filesystem::remove_all(g_ownFolder, ec);
}

void EnterOwnFolder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  g_ownFolder = base / ("dravolen-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_ownFolder);
  std::filesystem::current_path(g_ownFolder);
  std::atexit(RemoveOwnFolder);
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
