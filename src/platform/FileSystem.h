// Files and folders for game code written against Windows paths.
// Paths may use '\' and any letter case: each component is matched against what exists,
// ignoring case, because data sets made on Windows mix "Data\" and "data\", ".BMP" and ".bmp".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace plat {

// Maps a game path to the file system: '\' becomes '/', doubled separators collapse, and every
// component that exists under another letter case is replaced by the existing name. Components
// that do not exist keep their spelling (so a file about to be created gets the name asked for).
std::string ResolvePath(const char* path);

enum class OpenMode { Read, Write };

struct FileHandle;  // opaque
using HFILE = FileHandle*;
// The invalid handle: what a failed open leaves behind (distinct from "no file", which is null).
HFILE InvalidFile();

// Opens for reading (existing file, offset 0) or writing (created or truncated).
// `temporary` only hints that the file is short-lived. Returns InvalidFile() on failure.
[[nodiscard]] HFILE OpenFile(const char* path, OpenMode mode, bool temporary = false);
// Hands the written bytes still held to the system and closes; false when either fails (the
// handle is gone either way).
bool CloseFile(HFILE h);
// Reads or writes up to n bytes; returns the count transferred (0 on error or end of file).
// Writes are held in the handle's buffer and handed to the system when it fills, at a seek, a
// size or time query, a flush and the close; a write that cannot hand them on fails.
[[nodiscard]] size_t ReadFile(HFILE h, void* buffer, size_t n);
size_t WriteFile(HFILE h, const void* buffer, size_t n);
// Hands the written bytes still held to the system (true when there were none).
[[nodiscard]] bool WritePending(HFILE h);
// Hands what was written to the disk before returning (so that a file renamed into place after
// it is whole even after a crash). False on failure.
[[nodiscard]] bool FlushFile(HFILE h);
enum class SeekFrom { Begin, Current, End };
// Returns the new position, or -1 on failure.
int64_t SeekFile(HFILE h, int64_t offset, SeekFrom from);
int64_t GetFileSize(HFILE h);
bool GetFileTimes(HFILE h, FILETIME* creation, FILETIME* access, FILETIME* write);

bool DeleteFile(const char* path);
bool FileExists(const char* path);
[[nodiscard]] bool CreateDirectory(const char* path);
// Creates every missing folder of the path.
[[nodiscard]] bool CreateDirectories(const char* path);

// Directory listing for a pattern such as "data\\saves\\*.ste" ('*' and '?' match,
// case-insensitively). Results come in name order so that every machine walks a folder the same
// way.
struct FindData {
  std::string name;  // the file name without its folder
  bool isDirectory = false;
  uint64_t size = 0;
};
std::vector<FindData> FindFiles(const char* pattern);

// A temporary-file name in `folder` from a prefix (first three characters used) and a number:
// "<folder>/<prefix><pid>_<hex number>.tmp". The process id keeps two games in one folder apart.
std::string TempFileName(const char* folder, const char* prefix, unsigned number);

}  // namespace plat
