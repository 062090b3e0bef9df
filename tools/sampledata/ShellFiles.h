// Sample files of the game shell: the options file, the input-parameter file and (where the
// variant's table names it) the player profile list.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the Brask build under `dir`.
bool WriteShellFiles(const std::string& dir, std::string* error);
// Writes them for the variant the game-flags word selects now.
bool WriteShellFilesOfRunningVariant(const std::string& dir, std::string* error);

}  // namespace sampledata
