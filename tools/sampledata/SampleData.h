// Writes the sample data set: a small, complete set of the files the game reads, in their own
// formats, drawn and composed by this tool.
#pragma once

#include <string>
#include <vector>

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

// Makes `to` a working copy of the data set at `from` that never changes it: folders are made
// anew, pictures (.bmp, .jpg; nearly all of a set's bytes, and only ever read by the game) are
// linked to the set, every other file is copied. The picture writers and the tool's writers
// replace a link rather than write through it. `linked` (when given) receives the pictures
// linked, by their path in `from`.
bool MirrorDataSet(const std::string& from, const std::string& to,
                   std::vector<std::string>* linked, std::string* error);

}  // namespace sampledata
