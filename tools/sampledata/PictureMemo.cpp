/*
 * Keeps one file per picture description and copies it out when that description comes again. The
 * file's presence is the only record, with no index in memory, so processes sharing a folder find
 * each other's copies. CopyTo and Remember both get the file's name from CopyPath, which settles
 * the folder on first use.
 */
#include "sampledata/PictureMemo.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace sampledata {

namespace {

uint64_t Fnv1a(const std::string& s, uint64_t h) {
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

}  // namespace

CPictureMemo& CPictureMemo::Instance() {
  static CPictureMemo memo;
  return memo;
}

CPictureMemo::~CPictureMemo() { Clear(); }

// A shared folder is only forgotten, since other processes may still use it. The error code keeps
// a failed removal from throwing, which matters because the destructor calls this.
void CPictureMemo::Clear() {
  std::error_code ec;
  if (m_bOwnFolder && !m_strFolder.empty()) fs::remove_all(m_strFolder, ec);
  m_strFolder.clear();
  m_bOwnFolder = false;
}

void CPictureMemo::SetEnabled(bool bEnabled) {
  CPictureMemo& memo = Instance();
  if (!bEnabled) memo.Clear();
  memo.m_bEnabled = bEnabled;
}

bool CPictureMemo::IsEnabled() { return Instance().m_bEnabled; }

std::string CPictureMemo::CopyPath(const std::string& key) {
  // After a failure the folder stays empty, so the next call tries again. A variable set to an
  // empty text counts as unset.
  if (m_strFolder.empty()) {
    const char* shared = std::getenv("DRAVOLEN_PICTURE_CACHE");
    if (shared && *shared) {
      std::error_code ec;
      fs::create_directories(shared, ec);
      if (ec) return {};
      m_strFolder = shared;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dravolen-pictures-XXXXXX";
      // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name.
      if (!mkdtemp(pattern.data())) return {};
      m_strFolder = pattern;
      m_bOwnFolder = true;
    }
  }
  // Two independent hashes of the description name the copy.
  char name[40];
  std::snprintf(name, sizeof name, "%016" PRIx64 "%016" PRIx64, Fnv1a(key, 0xcbf29ce484222325ull),
                Fnv1a(key, 0x84222325cbf29ce4ull));
  return m_strFolder + "/" + name;
}

bool CPictureMemo::CopyTo(const std::string& key, const std::string& path) {
  CPictureMemo& memo = Instance();
  if (!memo.m_bEnabled) return false;
  const std::string copy = memo.CopyPath(key);
  std::error_code ec;
  if (copy.empty() || !fs::exists(copy, ec)) return false;
  // A link to a shared picture is replaced, never written through.
  fs::remove(path, ec);
  ec.clear();
  return fs::copy_file(copy, path, ec) && !ec;
}

void CPictureMemo::Remember(const std::string& key, const std::string& path) {
  CPictureMemo& memo = Instance();
  if (!memo.m_bEnabled) return;
  const std::string copy = memo.CopyPath(key);
  std::error_code ec;
  if (copy.empty() || fs::exists(copy, ec)) return;
  // Written beside and renamed: another process may look for the same copy meanwhile.
  const std::string temp = copy + "." + std::to_string(getpid());
  // The process id keeps two processes from writing the same temporary file.
  if (fs::copy_file(path, temp, fs::copy_options::overwrite_existing, ec) && !ec)
    fs::rename(temp, copy, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace sampledata
