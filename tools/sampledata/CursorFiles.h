// Sample cursors: the fifteen animated cursors of the cursor styles, drawn by the tool (pointers,
// an hourglass, destination rings, swords and the eight scroll arrows), at the paths of their
// file ids.
#pragma once

#include <string>

namespace sampledata {

// Writes them for the Brask build under `dir`.
bool WriteCursorFiles(const std::string& dir, std::string* error);
// Writes them for the variant the game-flags word selects now (nothing for Irda, whose table
// names no cursor files).
bool WriteCursorFilesOfRunningVariant(const std::string& dir, std::string* error);

}  // namespace sampledata
