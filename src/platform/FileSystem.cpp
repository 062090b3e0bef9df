#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace plat {

struct FileHandle {
  int fd = -1;
};

namespace {

FileHandle g_invalid;

// The entry of `dir` whose name equals `name` ignoring case (an exact match preferred);
// empty when there is none.
std::string FindCaseInsensitive(const std::string& dir, const std::string& name) {
  std::string probe = dir.empty() ? name : (dir.back() == '/' ? dir + name : dir + "/" + name);
  struct stat st;
  if (::lstat(probe.c_str(), &st) == 0) return name;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string();
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) matches.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return std::string();
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

bool WildcardMatch(const char* pat, const char* s) {
  // Iterative '*' / '?' matcher, case-insensitive.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*s) {
    if (*pat == '?' || (*pat && *pat != '*' &&
                        ::tolower(static_cast<unsigned char>(*pat)) ==
                            ::tolower(static_cast<unsigned char>(*s)))) {
      ++pat;
      ++s;
    } else if (*pat == '*') {
      star = pat++;
      resume = s;
    } else if (star) {
      pat = star + 1;
      s = ++resume;
    } else {
      return false;
    }
  }
  while (*pat == '*') ++pat;
  return *pat == 0;
}

FILETIME ToFileTime(const struct timespec& ts) {
  // 100 ns ticks between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kEpochDelta = 116444736000000000ull;
  uint64_t ticks = kEpochDelta + static_cast<uint64_t>(ts.tv_sec) * 10000000ull +
                   static_cast<uint64_t>(ts.tv_nsec) / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path) return std::string();
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  const bool absolute = !p.empty() && p[0] == '/';
  std::string out = absolute ? "/" : "";  // "" stands for the working folder
  bool exists = true;  // once a component is missing, the rest cannot exist either
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) {  // empty components come from doubled separators
      std::string comp = p.substr(i, j - i);
      if (exists && comp != "." && comp != "..") {
        std::string found = FindCaseInsensitive(out, comp);
        if (found.empty())
          exists = false;
        else
          comp = std::move(found);
      }
      if (!out.empty() && out.back() != '/') out += '/';
      out += comp;
    }
    i = j + 1;
  }
  return out;
}

HFILE InvalidFile() { return &g_invalid; }

HFILE OpenFile(const char* path, OpenMode mode, bool /*temporary*/) {
  if (!path || !*path) return InvalidFile();
  std::string real = ResolvePath(path);
  int flags = mode == OpenMode::Read ? O_RDONLY : (O_WRONLY | O_CREAT | O_TRUNC);
  int fd = ::open(real.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return InvalidFile();
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return InvalidFile();
  }
  auto* h = new FileHandle;
  h->fd = fd;
  return h;
}

void CloseFile(HFILE h) {
  if (!h || h == InvalidFile()) return;
  ::close(h->fd);
  delete h;
}

size_t ReadFile(HFILE h, void* buffer, size_t n) {
  if (!h || h == InvalidFile() || (!buffer && n)) return 0;
  size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < n) {
    ssize_t r = ::read(h->fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

size_t WriteFile(HFILE h, const void* buffer, size_t n) {
  if (!h || h == InvalidFile() || (!buffer && n)) return 0;
  size_t done = 0;
  auto* p = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t r = ::write(h->fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

int64_t SeekFile(HFILE h, int64_t offset, SeekFrom from) {
  if (!h || h == InvalidFile()) return -1;
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(h->fd, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t GetFileSize(HFILE h) {
  if (!h || h == InvalidFile()) return -1;
  struct stat st;
  if (::fstat(h->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool GetFileTimes(HFILE h, FILETIME* creation, FILETIME* access, FILETIME* write) {
  if (!h || h == InvalidFile()) return false;
  struct stat st;
  if (::fstat(h->fd, &st) != 0) return false;
  // Linux keeps no creation time in stat; the status-change time stands in for it.
  if (creation) *creation = ToFileTime(st.st_ctim);
  if (access) *access = ToFileTime(st.st_atim);
  if (write) *write = ToFileTime(st.st_mtim);
  return true;
}

bool DeleteFile(const char* path) {
  if (!path || !*path) return false;
  return ::unlink(ResolvePath(path).c_str()) == 0;
}

bool FileExists(const char* path) {
  if (!path || !*path) return false;
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0;
}

bool CreateDirectory(const char* path) {
  if (!path || !*path) return false;
  return ::mkdir(ResolvePath(path).c_str(), 0755) == 0;
}

bool CreateDirectories(const char* path) {
  if (!path || !*path) return false;
  std::string real = ResolvePath(path);
  for (size_t i = 1; i <= real.size(); ++i) {
    if (i == real.size() || real[i] == '/') {
      std::string part = real.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return false;
        continue;
      }
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::vector<FindData> FindFiles(const char* pattern) {
  std::vector<FindData> out;
  if (!pattern || !*pattern) return out;
  std::string p(pattern);
  std::replace(p.begin(), p.end(), '\\', '/');
  size_t slash = p.rfind('/');
  std::string dir = slash == std::string::npos ? "." : p.substr(0, slash);
  std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
  if (dir.empty()) dir = "/";
  std::string realDir = ResolvePath(dir.c_str());
  DIR* d = ::opendir(realDir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    if (!WildcardMatch(mask.c_str(), e->d_name)) continue;
    FindData fd;
    fd.name = e->d_name;
    struct stat st;
    std::string full = realDir + "/" + fd.name;
    if (::stat(full.c_str(), &st) == 0) {
      fd.isDirectory = S_ISDIR(st.st_mode);
      fd.size = static_cast<uint64_t>(st.st_size);
    }
    out.push_back(std::move(fd));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(),
            [](const FindData& a, const FindData& b) { return a.name < b.name; });
  return out;
}

std::string TempFileName(const char* folder, const char* prefix, unsigned number) {
  std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
  char tail[64];
  std::snprintf(tail, sizeof tail, "%ld_%X.tmp", static_cast<long>(::getpid()), number);
  std::string dir = (folder && *folder) ? ResolvePath(folder) : std::string(".");
  return dir + "/" + pre + tail;
}

}  // namespace plat
