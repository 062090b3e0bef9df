// Writes the sample data set: a small, complete set of the files the game reads, in their own
// formats, drawn and composed by this tool.
#pragma once

#include <string>

class CFileStream;

namespace sampledata {

// Writes the whole set under `dir` (created when missing). False when a file could not be written;
// `error` then names it.
bool WriteSampleData(const std::string& dir, std::string* error = nullptr);

// The real path of the game's relative path (any case, '\\' separators) under `dir`, with its
// folder created.
std::string PrepareSamplePath(const std::string& dir, const std::string& relative);

// Opens the game's relative path under `dir` for writing, creating its folder; on failure names
// the path in `error`.
bool OpenInDir(CFileStream& fs, const std::string& dir, const char* relative, std::string* error);

}  // namespace sampledata
