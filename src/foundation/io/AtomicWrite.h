// Writing a file whole or not at all: the bytes go into a temporary file beside the target, are
// put on the disk, and only then is the temporary renamed over the target. A reader, or a game
// that stops half-way, sees the old file or the new one, never a part of either.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CFileStream;

// Writes what the function writes into the file at the path (resolved as the game resolves
// paths). The function answers false when it could not write everything. On any failure (the
// function's, the stream's, the disk's, the rename's) the old file stays as it was, the temporary
// is removed, and false is answered. The folder must exist.
bool WriteFileAtomically(const std::string& strPath,
                         const std::function<bool(CFileStream&)>& fnWrite);

// Several files that belong together, each written as above: every one is written beside its
// target before any is put in place, and when one cannot be put in place those already put back
// get their old files again, so the group changes whole or not at all.
struct SAtomicFile {
  std::string strPath;
  std::function<bool(CFileStream&)> fnWrite;
};
bool WriteFileAtomically(const std::vector<SAtomicFile>& files);

// The temporary name a write into the path would use next: beside the target, unique to this
// process and this write, so two writes of one file (or two games in one folder) never share one.
std::string AtomicWrite_NextTemporaryName(const std::string& strResolvedPath);
