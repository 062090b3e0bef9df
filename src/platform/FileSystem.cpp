#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace plat {

// A file read or written through a buffer of its own: the game's records are read and written
// field by field, a few bytes at a time, and a system call for each was most of what loading a
// battle or saving a campaign cost. A handle is opened for one or the other, so one buffer
// serves: a reader's bytes not yet taken, or a writer's bytes not yet handed to the system.
struct FileHandle {
  static constexpr size_t kBufferSize = 32 * 1024;
  int fd = -1;
  bool writing = false;
  std::unique_ptr<char[]> buffer;  // made on the first read or write
  size_t pos = 0;                  // reading: the next unread byte of the buffer
  size_t len = 0;                  // bytes held in the buffer
  int64_t fdPos = 0;               // where the descriptor stands: just past the buffer's bytes

  // Where a reader of the handle stands.
  int64_t Position() const { return fdPos - static_cast<int64_t>(len - pos); }
  void DropBuffer() { pos = len = 0; }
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
  // A path that names an entry as it is spelt needs no lookup of its components (most paths the
  // game opens); otherwise each component is looked up until one is missing, after which the rest
  // cannot exist either.
  struct stat st;
  bool lookUp = p.empty() || ::stat(p.c_str(), &st) != 0;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    if (j > i) {  // empty components come from doubled separators
      std::string comp = p.substr(i, j - i);
      if (lookUp && comp != "." && comp != "..") {
        std::string found = FindCaseInsensitive(out, comp);
        if (found.empty())
          lookUp = false;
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
  h->writing = mode == OpenMode::Write;
  return h;
}

bool CloseFile(HFILE h) {
  if (!h || h == InvalidFile()) return false;
  const bool written = WritePending(h);
  const bool closed = ::close(h->fd) == 0;
  delete h;
  return written && closed;
}

namespace {

// The whole of n bytes through write(2), past interrupted and short calls; the bytes written.
size_t WriteRaw(int fd, const char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

// One read(2) into the buffer, past interrupted calls; the bytes read, 0 at the end or on error.
size_t ReadRaw(int fd, char* p, size_t n) {
  for (;;) {
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 ? static_cast<size_t>(r) : 0;
  }
}

}  // namespace

size_t ReadFile(HFILE h, void* buffer, size_t n) {
  if (!h || h == InvalidFile() || (!buffer && n) || h->writing) return 0;
  size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < n) {
    if (h->pos < h->len) {
      const size_t take = std::min(h->len - h->pos, n - done);
      std::memcpy(p + done, h->buffer.get() + h->pos, take);
      h->pos += take;
      done += take;
      continue;
    }
    // The buffer is spent: a large read goes straight to the caller, a small one refills it.
    if (n - done >= FileHandle::kBufferSize) {
      const size_t r = ReadRaw(h->fd, p + done, n - done);
      if (r == 0) break;
      h->fdPos += static_cast<int64_t>(r);
      done += r;
      continue;
    }
    if (!h->buffer) h->buffer = std::make_unique<char[]>(FileHandle::kBufferSize);
    const size_t r = ReadRaw(h->fd, h->buffer.get(), FileHandle::kBufferSize);
    h->pos = 0;
    h->len = r;
    if (r == 0) break;
    h->fdPos += static_cast<int64_t>(r);
  }
  return done;
}

bool WritePending(HFILE h) {
  if (!h || h == InvalidFile()) return false;
  if (!h->writing || h->len == 0) return true;
  const size_t n = h->len;
  const size_t r = WriteRaw(h->fd, h->buffer.get(), n);
  h->fdPos += static_cast<int64_t>(r);
  h->len = 0;
  return r == n;
}

bool FlushFile(HFILE h) {
  if (!h || h == InvalidFile() || !WritePending(h)) return false;
  for (;;) {
    if (::fdatasync(h->fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

size_t WriteFile(HFILE h, const void* buffer, size_t n) {
  if (!h || h == InvalidFile() || (!buffer && n) || !h->writing) return 0;
  auto* p = static_cast<const char*>(buffer);
  // Bytes that do not fit beside those held send them on first; a write of a buffer's size or
  // more then goes straight to the system. A failure to send is this write's failure.
  if (h->len + n > FileHandle::kBufferSize && !WritePending(h)) return 0;
  if (n >= FileHandle::kBufferSize) {
    const size_t r = WriteRaw(h->fd, p, n);
    h->fdPos += static_cast<int64_t>(r);
    return r;
  }
  if (!h->buffer) h->buffer = std::make_unique<char[]>(FileHandle::kBufferSize);
  std::memcpy(h->buffer.get() + h->len, p, n);
  h->len += n;
  return n;
}

int64_t SeekFile(HFILE h, int64_t offset, SeekFrom from) {
  if (!h || h == InvalidFile() || !WritePending(h)) return -1;
  if (h->len > 0 && from != SeekFrom::End) {
    // A seek within the buffered bytes moves in the buffer; any other drops it.
    const int64_t target = from == SeekFrom::Begin ? offset : h->Position() + offset;
    if (target < 0) return -1;
    const int64_t first = h->fdPos - static_cast<int64_t>(h->len);
    if (target >= first && target <= h->fdPos) {
      h->pos = static_cast<size_t>(target - first);
      return target;
    }
    const off_t r = ::lseek(h->fd, static_cast<off_t>(target), SEEK_SET);
    if (r < 0) return -1;
    h->DropBuffer();
    h->fdPos = r;
    return r;
  }
  // Nothing buffered (the descriptor stands where the reader does), or a move from the end.
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(h->fd, static_cast<off_t>(offset), whence);
  if (r < 0) return -1;
  h->DropBuffer();
  h->fdPos = r;
  return static_cast<int64_t>(r);
}

int64_t GetFileSize(HFILE h) {
  if (!h || h == InvalidFile() || !WritePending(h)) return -1;
  struct stat st;
  if (::fstat(h->fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool GetFileTimes(HFILE h, FILETIME* creation, FILETIME* access, FILETIME* write) {
  if (!h || h == InvalidFile() || !WritePending(h)) return false;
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
