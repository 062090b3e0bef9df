// Writes the sample data set: a small, complete set of the files the game reads, in their own
// formats, drawn and composed by this tool.
#pragma once

#include <string>

namespace sampledata {

// Writes the whole set under `dir` (created when missing). False when a file could not be written;
// `error` then names it.
bool WriteSampleData(const std::string& dir, std::string* error = nullptr);

}  // namespace sampledata
